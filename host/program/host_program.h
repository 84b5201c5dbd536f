// host_program.h — the SDL2 program around the machine: start-up, the frame loop, picture,
// sound, controllers and the launcher hand-off.
//
// Library corvane_host; this header names what it offers and includes it all.
//   options.h           the command line and the automated-run rule
//   startup.h           start-up up to the identified ROM (host_main), the launcher records it
//                       fills, "debug.ini" and the choices it feeds
//   sdl_startup.h       start-up after the ROM: SDL, window, renderer, audio device, overlay,
//                       machine, colour model, save RAM, logs; then the frame loop
//   frame_loop.h        one machine frame per host frame, pacing, the benchmark line, shutdown
//   video.h             framebuffer, scanline callback, presentation, screenshots, frame hashes
//   colour_model.h      display colour models applied at presentation time only
//   fixed_widescreen.h  fixed cell widening and the 16:9 window
//   audio_out.h         the machine's sound to the device and to WAV files
//   rab.h               the resampling bridge between the mix and the device's audio thread
//   controllers.h       keyboard and SDL game controllers as the console's pads
//   overlay_host.h      the host's side of the in-game settings overlay
//   mod_provider.h      the launcher's Mods page for this program
// Uses: host/files, host/tools, the launcher (launcher.h, launcher_overlay.h,
//   launcher_mods.h), the widescreen scene renderer and the machine.
#pragma once

#include "audio_out.h"
#include "colour_model.h"
#include "controllers.h"
#include "fixed_widescreen.h"
#include "frame_loop.h"
#include "mod_provider.h"
#include "options.h"
#include "overlay_host.h"
#include "rab.h"
#include "sdl_startup.h"
#include "startup.h"
#include "video.h"

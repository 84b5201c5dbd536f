// host_files.h — the files the host keeps for the user and the files it reads.
//
// Library corvane_host_files; this header names what it offers and includes it all.
//   host_paths.h   where the files live: the executable's directory and paths relative to it
//   rom.h          the user's cartridge image: read whole, size and CRC-32 checked
//   settings.h     "settings.ini" (video, audio, launcher, widescreen-mod and input
//                  sections) and the remembered-ROM file
//   input_config.h the two controller ports' devices, pad types, dead zones and bindings
//   savestate.h    the nine save-state slots "native_save_%d.bin"
//   sram.h         the cartridge save RAM's ".srm" file, written 30 frames after a change
// Every file the user would miss is written whole through platform_write_file_atomic.
// Uses: the platform layer and the machine (save states and save RAM read and restore it).
// Not here: SDL, the window, the frame loop (host/program), scripts and dumps (host/tools).
#pragma once

#include "host_paths.h"
#include "input_config.h"
#include "rom.h"
#include "savestate.h"
#include "settings.h"
#include "sram.h"

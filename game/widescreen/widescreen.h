// widescreen.h — this game's widescreen view and its tool probes, as the game's record
// (game_spec_pelko, game.h) hands them to the runtime and the host.
//
// The scene renderer composes output lines wider than the console's 320 pixels from the
// game's own level layout, chunk and block buffers and from a per-frame capture of the
// sprites the game builds (scene_renderer.h, frame_capture.h). The scene hook keeps the
// game's object logic in step with the wider view at the hook points of the translated
// routines: it streams objects into slots 32-127, widens the on-screen and range tests,
// collects the rings the renderer draws itself and stores the captures. The probes are
// read-only JSON views and a state snapshot for tools (probes.h).
//
// Record fields filled from here: scene_renderer, scene_hook, state_snapshot, probes and
//   probe_count.
// Memory: game RAM and ROM are read directly in 68000 byte order; every write to game RAM
//   goes through the bus, and a bus access can end the game fiber's slice, so the state
//   here is consistent at each of them.
// Not here: the host's fixed cell widening and the framebuffer, and the width it gives the
//   translated routines (extra_width.h); the launcher's Mods page
//   (host/program/mod_provider.h) drives the renderer through the record's interface only.
#pragma once

#include <cstdint>

#include "game_spec.h"

// The renderer's operations, for GameSpec.scene_renderer (the object itself, for a constant
// initialiser, or through the function).
extern const SceneRendererIface pelko_scene_renderer_iface;
const SceneRendererIface* pelko_scene_renderer();

// The hook at a 68000 hook point, for GameSpec.scene_hook: 1 = the routine returns at once.
int scene_hook(std::uint32_t addr);

// The JSON probes "custom_video", "pelko_state" and "object_table" (GameSpec.probes).
inline constexpr std::uint32_t probe_entry_count = 3;
extern const ProbeEntry pelko_probes[probe_entry_count];

// The 32-byte state snapshot (GameSpec.state_snapshot).
void probe_state_snapshot(std::uint8_t* record);

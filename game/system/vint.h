// vint.h — the game's V-interrupt handler with its V-blank routines, and the
// H-interrupt handler of the split line.
//
// Translated 68000 routines (one native function per entry; see kit.h and routines.h).
// The runtime's interrupt service runs the handlers through GameSpec.vint_entry
// ($000B10) and GameSpec.hint_entry ($001126) with A7 on the interrupt stack: on the
// main fiber while the game fiber is suspended (or on the game fiber itself in the
// interleave mode), with the interrupted registers restored after the handler's RTE.
//
// V-interrupt: vint_handler saves D0-D7/A0-A6, writes the vertical scroll, clears vbl and
//   calls the V-blank routine that the ROM's table at $000B6E gives for vbl & $3E; vbl = 0
//   is a lag frame (loc_B88: only the split-line palette in the level of zone 1). Every
//   frame ends in VBla_Music (the sound driver's frame) and VBla_Exit (fcnt += 1, RTE).
// V-blank routines: DMA of palette, sprite table, H-scroll table and player art with the
//   Z80 held off the bus, the pad read, the camera snapshot and the plane, art, HUD and
//   cue work. vint_level hands its second half to the H-interrupt when the split line is
//   above row $60.
// H-interrupt: at the split line, the alternate palette by the processor, the line
//   register to 223, and the deferred half of the level V-blank with the sound frame.
// Counters: vint_entry_counts, how often VBla_Music, VBla_Exit and loc_B88 were entered
//   (diagnostics only; the record's exit_report prints them at exit).
#pragma once

#include <cstdint>
#include <cstdio>

#include "routines.h"

// ---- Entry counters -----------------------------------------------------------------------

struct VintEntryCounts {
    std::uint32_t vbla_music_count;
    std::uint32_t vbla_exit_count;
    std::uint32_t loc_b88_count;
};
extern VintEntryCounts vint_entry_counts;

// The "[VBLA]" statistics line with the three counters (GameSpec.exit_report).
void vint_exit_report(std::FILE* out);

// The V-interrupt handler and its exits.
#define SYSTEM_VINT_ROUTINES(X, ALSO) \
    X(0x000B10, vint_handler)         \
    X(0x000B5E, VBla_Music)           \
    X(0x000B64, VBla_Exit)            \
    X(0x000B88, loc_B88)              \
    X(0x000BB0, vint_lag_palette)
GAME_ROUTINES(SYSTEM_VINT_ROUTINES)

// The V-blank routines, reached through vint_routine_table.
#define SYSTEM_VBLANK_ROUTINES(X, ALSO)  \
    X(0x000C32, vint_transfer_timer)     \
    X(0x000C36, vint_timer_only)         \
    X(0x000C44, vint_transfer_bg_cues)   \
    X(0x000C5E, vint_transfer_only)      \
    X(0x000C64, vint_routine_level)      \
    X(0x000C6E, vint_level)              \
    X(0x000D84, vint_level_draw)         \
    X(0x000DA6, vint_bonus)              \
    X(0x000E72, vint_level_cues)         \
    X(0x000F8A, vint_transfer_tick)      \
    X(0x000F9A, vint_transfer_hint_cues) \
    X(0x000FA6, vint_transfer_art_timer) \
    X(0x00106E, vint_transfer_common)
GAME_ROUTINES(SYSTEM_VBLANK_ROUTINES)

// The H-interrupt handler.
#define SYSTEM_HINT_ROUTINES(X, ALSO) X(0x001126, hint_handler)
GAME_ROUTINES(SYSTEM_HINT_ROUTINES)

// palettes.h — the game's palette machinery: the four palette buffers, the loaders that
// copy a palette of the ROM's palette table into one of them, the fades to and from black
// and white, and the palette cycles of the zones and of the title screen.
//
// Buffers: four PaletteBuffers of 64 colour words, back to back in work RAM
//   (pal_alt_target, pal_alt_current, pal_current, pal_target). The V-interrupt sends
//   pal_current to colour RAM once a frame (pal_alt_current while split_active is set,
//   and from the split line down), so a colour written now shows from the next frame.
// Colour word: red in bits 1-3, green in 5-7, blue in 9-11; one level is +2, +$20 and
//   +$200, black $0000, white $0EEE.
// Loaders (pal_load.cpp): palette id in D0.w; each copies one PaletteEntry row's colour
//   longs to the row's destination in pal_current moved to the chosen buffer. Nothing
//   bounds the copy: the row's count decides.
// Fades (pal_fade.cpp): the range word fade_start:fade_count chooses the colours; a full
//   fade is 22 passes of one frame each (vbl $12, wait, one step, the cue step) and
//   returns with D4.w = $FFFF; a step moves each colour of the range one level of one
//   channel toward its goal. All comparisons are of whole colour words.
// Cycles (pal_cycle.cpp): pal_cycle_zone runs the current zone's routine through the
//   ROM's zone table; pal_cycle_title the title's. They share one timer and one index
//   and copy colour words from ROM tables into fixed colours of pal_current (routine B
//   also of pal_alt_current).
// Rows: palettes_rows, one per 68000 entry of the lists below (routines.h), handed to the
//   dispatch table by game_register_dispatch.
// Every table is read through the bus from the user's image; its contents are the image's.
// Not here: the V-interrupt's palette transfer (vint.h), the screens that call these.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // pal_alt_current, pal_current
#include "routines.h"
#include "system/startup.h"   // game_shared_rts

// ---- Palette buffers ------------------------------------------------------------------------

inline constexpr std::uint32_t pal_alt_target = 0xFFFA00;   // PaletteBuffer: fade target of alt
inline constexpr std::uint32_t pal_buffer_size = 0x80;      // 64 colour words
inline constexpr std::uint32_t pal_buffer_colours = 64;
static_assert(pal_alt_current == pal_alt_target + pal_buffer_size);
static_assert(pal_current == pal_alt_current + pal_buffer_size);
static_assert(pal_target == pal_current + pal_buffer_size);

// The address of colour n (0-63) of a buffer.
constexpr std::uint32_t pal_colour(std::uint32_t buffer, std::uint32_t n) {
    return buffer + 2 * n;
}

inline constexpr std::uint16_t colour_black = 0x0000;
inline constexpr std::uint16_t colour_white = 0x0EEE;

// ---- Fades ------------------------------------------------------------------------------------

// The range word: fade_start (byte offset of the first colour) and fade_count (colours - 1).
inline constexpr std::uint32_t fade_count = 0xFFF627;           // byte
inline constexpr std::uint16_t fade_range_all = 0x003F;         // colours 0-63
inline constexpr std::uint16_t fade_range_lines_1_3 = 0x202F;   // colours 16-63 (the level's)
inline constexpr std::uint8_t vbl_fade = 0x12;                  // the V-blank request of every fade pass
inline constexpr std::uint16_t fade_passes = 22;                // D4.w runs 21 down to $FFFF

// ---- Palette table -----------------------------------------------------------------------------

// PaletteEntry: 8 bytes per palette id.
inline constexpr std::uint32_t pal_table = 0x002168;
inline constexpr std::uint32_t pal_entry_size = 8;
inline constexpr std::uint32_t pal_entry_source = 0;   // long: colour words in the ROM
inline constexpr std::uint32_t pal_entry_dest = 4;     // word: short address inside pal_current
inline constexpr std::uint32_t pal_entry_longs = 6;    // word: longs to copy - 1

// ---- Palette cycles -----------------------------------------------------------------------------

inline constexpr std::uint32_t pal_cycle_index = 0xFFF632;   // word: phase of the timed cycles
inline constexpr std::uint32_t pal_cycle_timer = 0xFFF634;   // word: frames to the next step
inline constexpr std::uint32_t pal_cycle_slots = 0xFFF650;   // B: word phase; E: {timer, phase}s

// ROM tables.
inline constexpr std::uint32_t pal_cycle_zone_table = 0x00194E;           // 7 words: offsets from here
inline constexpr std::uint32_t pal_cycle_title_frames = 0x001B66;         // 4 frames x 4 words
inline constexpr std::uint32_t pal_cycle_a_frames = 0x001B86;             // 4 frames x 4 words
inline constexpr std::uint32_t pal_cycle_b_frames = 0x001BA6;             // 4 frames x 4 words
inline constexpr std::uint32_t pal_cycle_b_frames_act3 = 0x001BEA;        // 4 frames x 4 words
inline constexpr std::uint32_t pal_cycle_b_flow_mask = 0x001A3C;          // 8 bytes by level_frames & 7
inline constexpr std::uint32_t pal_cycle_b_flow_colours = 0x001BC6;       // 3 phases x 3 words
inline constexpr std::uint32_t pal_cycle_b_flow_alt_colours = 0x001BD8;   // 3 x 3, alt palette
inline constexpr std::uint32_t pal_cycle_c_colours = 0x001C52;            // 6 phases x 3 words
inline constexpr std::uint32_t pal_cycle_d_colours = 0x001C76;            // 4 phases x 4 words
inline constexpr std::uint32_t pal_cycle_d_pair_colours = 0x001C96;       // 4 phases x 2 words
inline constexpr std::uint32_t pal_cycle_e_list_act0 = 0x001CA6;          // cycle list
inline constexpr std::uint32_t pal_cycle_e_list = 0x001CDE;               // cycle list, acts 1-3
inline constexpr std::uint32_t pal_cycle_e_rotation_act0 = 0x001D3A;      // 5 words
inline constexpr std::uint32_t pal_cycle_e_rotation = 0x001DA0;           // 5 words, acts 1-3

// Routine E's cycle list: a word (entries - 1), then 6-byte entries.
inline constexpr std::uint32_t cycle_entry_reload = 0;   // byte: timer reload
inline constexpr std::uint32_t cycle_entry_phases = 1;   // byte: number of phases
inline constexpr std::uint32_t cycle_entry_table = 2;    // word: colour table (sign-extended)
inline constexpr std::uint32_t cycle_entry_dest = 4;     // word: colour written (sign-extended)
inline constexpr std::uint32_t cycle_entry_size = 6;

// ---- Routines ---------------------------------------------------------------------------------

// Zone and title palette cycles; the bare returns that pal_cycle_quad and routine B's
// second cycle end in, and the one that a zone without a cycle is led to.
#define SCREENS_PALETTES_CYCLE_ROUTINES(X, ALSO)            \
    X(0x00193C, pal_cycle_zone)                             \
    X(0x00195C, pal_cycle_title)                            \
    X(0x001964, pal_cycle_zone_a)                           \
    X(0x00196A, pal_cycle_quad)                             \
    ALSO(0x001990, game_shared_rts_001990, game_shared_rts) \
    X(0x001992, pal_cycle_zone_b)                           \
    X(0x0019C0, pal_cycle_zone_b_copy)                      \
    X(0x0019D8, pal_cycle_zone_b_flow)                      \
    X(0x0019F0, pal_cycle_zone_b_flow_step)                 \
    ALSO(0x001A3A, game_shared_rts_001A3A, game_shared_rts) \
    ALSO(0x001A44, game_shared_rts_001A44, game_shared_rts) \
    X(0x001A46, pal_cycle_zone_c)                           \
    X(0x001A82, pal_cycle_zone_d)                           \
    X(0x001AC8, pal_cycle_zone_e)
GAME_ROUTINES(SCREENS_PALETTES_CYCLE_ROUTINES)

// Fades.
#define SCREENS_PALETTES_FADE_ROUTINES(X, ALSO) \
    X(0x001DAC, pal_fade_in_from_black)         \
    X(0x001DB2, pal_fade_in_range)              \
    X(0x001DE4, pal_fade_in_step)               \
    X(0x001E26, pal_fade_in_colour)             \
    X(0x001E52, pal_fade_out_to_black)          \
    X(0x001E72, pal_fade_out_step)              \
    X(0x001EA0, pal_fade_out_colour)            \
    X(0x001ED0, pal_fade_in_from_white)         \
    X(0x001F0A, pal_fade_in_white_step)         \
    X(0x001F4C, pal_fade_in_white_colour)       \
    X(0x001F7C, pal_fade_out_to_white)          \
    X(0x001F9C, pal_fade_out_white_step)        \
    X(0x001FCA, pal_fade_out_white_colour)
GAME_ROUTINES(SCREENS_PALETTES_FADE_ROUTINES)

// Loaders.
#define SCREENS_PALETTES_LOAD_ROUTINES(X, ALSO) \
    X(0x0020FC, pal_load_target)                \
    X(0x002118, pal_load_now)                   \
    X(0x002130, pal_load_alt_now)               \
    X(0x00214C, pal_load_alt_target)
GAME_ROUTINES(SCREENS_PALETTES_LOAD_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry palettes_rows[] = {GAME_ROWS(SCREENS_PALETTES_CYCLE_ROUTINES) GAME_ROWS(SCREENS_PALETTES_FADE_ROUTINES)
                                                      GAME_ROWS(SCREENS_PALETTES_LOAD_ROUTINES)};

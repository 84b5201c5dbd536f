// osc_platform.h — the oscillator platforms and their trail.
//
// Oscillator platform (obj_oscillator_platform): a solid platform whose top follows a
//   ROM heightmap; variant bits 0-2 choose its movement (none, one of oscillators 0-3,
//   or sinking while ridden), bit 3 reverses the oscillator movements, bits 4-6 the size
//   entry. The sinking type creates one trail hazard at half depth and keeps the trail in
//   its child list (count at +$36, slot numbers from +$37), writes its sink offset into
//   every child each frame and deletes them all when it was not drawn.
//
// Trail hazard (obj_trail_hazard, type $35): the first object runs right over the
//   heightmap a pixel a frame and leaves a copy every 16 pixels; copies stay on their
//   surface line and follow only the sink offset.
//
// Neighbours: obj_display_or_despawn (objects/display_or_despawn.h).
//
// Overruns kept as the game has them: child_list_add never checks the list's capacity
//   (9 bytes, +$37-$3F; one trail needs at most 9), so a tenth entry would land in the
//   next slot's obj_id; the trail hazard reads the heightmap at any column its x gives.
//   Both stay inside work RAM and ROM.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t osc_plat_base_x = 0x2A;       // word: x at init (range test)
inline constexpr std::uint32_t osc_plat_base_y = 0x2C;       // word: y at init
inline constexpr std::uint32_t osc_plat_heightmap = 0x30;    // long: ROM heightmap
inline constexpr std::uint32_t osc_plat_sink_angle = 0x34;   // byte: 0-$40
inline constexpr std::uint32_t osc_plat_trail_made = 0x35;   // byte: 1 once the trail was tried
inline constexpr std::uint32_t child_count = 0x36;           // byte: entries of the child list
inline constexpr std::uint32_t trail_start_x = 0x2A;         // word: x at init
inline constexpr std::uint32_t trail_base_y = 0x2C;          // word: surface y before the sink
inline constexpr std::uint32_t trail_heightmap = 0x30;       // long: the platform's heightmap
inline constexpr std::uint32_t trail_owner = 0x38;           // long: the owning platform
inline constexpr std::uint32_t trail_sink_offset = 0x3C;     // word: written by the platform
inline constexpr std::uint32_t osc_plat_routines = 0x00AEC6;

// Size entries, 4 bytes each: word heightmap offset from this table, map_frame,
// draw_width.
inline constexpr std::uint32_t osc_plat_sizes = 0x00AECA;
inline constexpr std::uint32_t osc_plat_moves = 0x00AFB2;   // movement types 0-5
inline constexpr std::uint32_t osc_plat_map = 0x00B2D4;
inline constexpr std::uint32_t trail_routines = 0x00B1EA;
inline constexpr std::uint32_t trail_anims = 0x00B2CC;
inline constexpr std::uint32_t trail_map = 0x00B36E;
inline constexpr std::uint16_t osc_plat_tile_base = 0xC000;
inline constexpr std::uint16_t trail_tile_base = 0x0345;
inline constexpr std::uint8_t obj_id_trail_hazard = 0x35;
inline constexpr std::uint8_t sound_trail_hazard = 0xC8;

// Scene-hook point at the oscillator platform's range test.
inline constexpr std::uint32_t osc_plat_range_hook = 0x00B0DC;

// Movement type 0 is the bare return $00AFBE (system/startup.h).
#define PLATFORMS_OSC_PLATFORM_ROUTINES(X, ALSO) \
    X(0x00AEB8, obj_oscillator_platform)         \
    X(0x00AED6, osc_platform_init)               \
    X(0x00AF34, osc_platform_main)               \
    X(0x00AF5C, osc_platform_carry)              \
    X(0x00AF74, osc_platform_solid)              \
    X(0x00AF96, osc_platform_display)            \
    X(0x00AF9E, osc_platform_move)               \
    X(0x00AFC0, osc_platform_move_osc0)          \
    X(0x00AFCA, osc_platform_move_osc1)          \
    X(0x00AFD4, osc_platform_move_osc2)          \
    X(0x00AFDE, osc_platform_move_osc3)          \
    X(0x00AFE6, osc_platform_move_osc)           \
    X(0x00AFFE, osc_platform_move_sink)          \
    X(0x00B09C, child_list_add)                  \
    X(0x00B0BA, osc_platform_despawn)            \
    X(0x00B0E6, child_list_delete_all)
GAME_ROUTINES(PLATFORMS_OSC_PLATFORM_ROUTINES)

#define PLATFORMS_TRAIL_ROUTINES(X, ALSO) \
    X(0x00B1DC, obj_trail_hazard)         \
    X(0x00B1F0, trail_init)               \
    X(0x00B238, trail_run)                \
    X(0x00B2B2, trail_stay)               \
    X(0x00B2BE, trail_display)
GAME_ROUTINES(PLATFORMS_TRAIL_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry osc_platform_rows[] = {GAME_ROWS(PLATFORMS_OSC_PLATFORM_ROUTINES) GAME_ROWS(PLATFORMS_TRAIL_ROUTINES)};

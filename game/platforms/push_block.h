// push_block.h — the push block.
//
// Reached through the object loop with A0 = its record; the main jumps
// through its ROM routine word table; the routine bodies are the 68000 entries listed
// below, one native function each.
//
// RAM: crusher_y (the y of the vertical crusher that ran last; bit 15 set by a push block
//   resting on it).
//
// Neighbours: the object system (obj_move, obj_queue_display, obj_delete, the free-slot
//   searches, obj_solid_contact), the player's terrain probes, snd_request_b,
//   obj_display_or_despawn (objects/display_or_despawn.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/obj_record.h"
#include "routines.h"

inline constexpr std::uint32_t push_block_routines = 0x00BEE0;
inline constexpr std::uint32_t push_block_sizes = 0x00BEE6;   // {draw_width, map_frame}
inline constexpr std::uint32_t push_block_map = 0x00C2E6;
inline constexpr std::uint16_t push_block_tile_base = 0x42B8;
inline constexpr std::uint16_t push_block_tile_base_zone1 = 0x43DE;
inline constexpr std::uint16_t push_block_tile_base_variant = 0xC2B8;
inline constexpr std::uint32_t push_saved_xvel = 0x30;        // word: xvel when it reached the grid
inline constexpr std::uint32_t push_sliding = 0x32;           // byte: 1 while sliding
inline constexpr std::uint32_t push_home_x = 0x34;            // word
inline constexpr std::uint32_t push_home_y = 0x36;            // word
inline constexpr std::uint32_t push_y_fraction = obj_y + 2;   // word: cleared on sliding ground
inline constexpr std::uint32_t push_sink_count = obj_y + 3;   // byte: then counts the sinking
inline constexpr std::uint16_t zone_act_crusher = 0x0200;
inline constexpr std::uint16_t zone_act_spawn_a = 0x0201;
inline constexpr std::uint16_t zone_act_spawn_b = 0x0202;
inline constexpr std::uint16_t sliding_ground_block = 0x16A;   // block numbers from here slide
inline constexpr std::uint8_t obj_id_push_spawn = 0x4C;
inline constexpr std::uint8_t sound_push = 0xA7;
inline constexpr std::uint16_t push_gravity = 0x18;

#define PLATFORMS_PUSH_ROUTINES(X, ALSO)  \
    X(0x00BED2, obj_push_block)           \
    X(0x00BEEA, push_block_init)          \
    X(0x00BF6E, push_block_main)          \
    X(0x00BFC6, push_block_check_range)   \
    X(0x00BFE6, push_block_leave_range)   \
    X(0x00C02C, push_block_wait_home)     \
    X(0x00C046, push_block_slide)         \
    X(0x00C0D0, push_block_slide_stop)    \
    X(0x00C0D6, push_block_sink)          \
    X(0x00C0E6, push_block_slide_contact) \
    X(0x00C104, push_block_sink_end)      \
    X(0x00C11A, push_block_spawn_test)    \
    X(0x00C140, push_block_spawn_test_b)  \
    X(0x00C15E, push_block_spawn)         \
    X(0x00C186, push_block_interact)
GAME_ROUTINES(PLATFORMS_PUSH_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry push_block_rows[] = {GAME_ROWS(PLATFORMS_PUSH_ROUTINES)};

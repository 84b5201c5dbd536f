// boss1.h — the first boss.
//
// First boss (boss1.cpp): type $3D, jump-style main through boss1_routines. The set-up
//   makes the body and two parts of its own type (routines 2, 4 and 6 from
//   boss1_setup_table); the body runs its phase through boss1_phases (descend, approach,
//   wait, move, explode, drop and rise, escape), waves about its base, flashes for $20
//   frames per hit, is beaten at the eighth hit (100 points) and escapes to the right,
//   widening bound_right to $2AC0. The parts follow the body and pick their animation
//   from its phase, speed and touch state.
//
// Changed from the cartridge's behaviour: the body's escape deletes the body inside its
// phase handler; the body routine then ends the frame there instead of animating and
// queueing the cleared record.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t boss1_routines = 0x01770E;      // 4 word offsets
inline constexpr std::uint32_t boss1_setup_table = 0x017716;   // 3 x {routine, anim_id}
inline constexpr std::uint32_t boss1_phases = 0x0177BC;        // 7 word offsets
inline constexpr std::uint32_t boss1_anims = 0x017CBC;
inline constexpr std::uint32_t boss1_map = 0x017D0C;
inline constexpr std::uint8_t obj_id_boss_swing_ball = 0x48;
inline constexpr std::uint16_t boss1_tile_base = 0x0400;
inline constexpr std::uint16_t boss1_base_bottom = 0x338;
inline constexpr std::uint16_t boss1_base_arena_x = 0x2A00;
inline constexpr std::uint16_t boss1_final_bound = 0x2AC0;
inline constexpr std::uint16_t boss1_zone_music = 0x81;

// First boss; the update's and flash's return is the bare return game_shared_rts_01784A, the
// escape's and the parts' deletions the stubs obj_goto_delete_017A1E, obj_goto_delete_017A70 and
// obj_goto_delete_017AA4.
#define BOSSES_BOSS1_ROUTINES(X, ALSO)                              \
    X(0x017700, obj_boss1)                                          \
    X(0x01771C, obj_boss1_init)                                     \
    X(0x017728, obj_boss1_init_next)                                \
    X(0x017730, obj_boss1_init_piece)                               \
    X(0x017772, obj_boss1_init_body)                                \
    X(0x01778A, obj_boss1_body)                                     \
    X(0x0177CA, obj_boss1_descend)                                  \
    X(0x0177E6, obj_boss1_update)                                   \
    X(0x01782E, obj_boss1_flash)                                    \
    X(0x01784C, obj_boss1_defeat)                                   \
    X(0x0178CA, obj_boss1_approach)                                 \
    X(0x01791A, obj_boss1_wait)                                     \
    X(0x017944, obj_boss1_wait_turn)                                \
    X(0x017954, obj_boss1_move)                                     \
    X(0x01797A, obj_boss1_explode)                                  \
    X(0x0179AC, obj_boss1_drop_rise)                                \
    X(0x0179F6, obj_boss1_escape)                                   \
    X(0x017A24, obj_boss1_reaction_part)                            \
    X(0x017A6E, obj_boss1_part_join)                                \
    ALSO(0x017AA2, obj_boss1_part_join_017AA2, obj_boss1_part_join) \
    X(0x017A76, obj_boss1_motion_part)                              \
    X(0x017AAA, obj_boss1_part_follow)
GAME_ROUTINES(BOSSES_BOSS1_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry boss1_rows[] = {GAME_ROWS(BOSSES_BOSS1_ROUTINES)};

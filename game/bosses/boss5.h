// boss5.h — the fifth boss over the arena blocks, type $75 (boss5.cpp: the body;
// boss5_parts.cpp: the face, the motion part and the extender).
//
// The level event makes the body; its set-up places it at ($2DB0, $04DA) and fills the
// body and up to three parts of its own type from boss5_part_bytes. The body comes in at
// one pixel a frame to below base x $2D38, then patrols between $2C08 and $2D38 at 1.25
// pixels a frame, bobbing. In a 2-pixel window beside a column centre over the player's
// column (32-pixel columns from $2C00) it stops on the centre, looks for the arena block
// of that column and sinks onto it: with a block it grips it for 50 frames, shaking in
// the last 31, lifts it to $04C2, settles to $04DA and lets it go (the block breaks up);
// without one it rises straight back. After an attack it does not attack again before its
// next turn. Hits flash for $20 frames; the eighth scores 100 and starts 180 frames of
// explosions, after which the body rises, restarts the zone music and flies off to the
// right while bound_right grows to $2D40.
//
// The parts take the body's position, status and flip bits. The face picks its animation
// by the body's state through boss5_face_table; the motion part shows 7 at rest, 8 while
// the body moves sideways and 11 while it leaves; the extender slides out below the body
// while it sinks and back after the block is let go, and hurts while the body is
// touchable and holds nothing.
//
// The body that deletes itself at the end of its flight is still animated and queued in
// that frame, like on the cartridge: the sprite builder skips the cleared record.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t boss5_attack_step = 0x28;   // byte: 0, 2, 4, 6 in the attack
inline constexpr std::uint32_t boss5_holding = 0x29;       // byte: $FF while a block is held
inline constexpr std::uint32_t boss5_column = 0x34;        // byte: (x - $2C00) >> 5
inline constexpr std::uint32_t boss5_block_slot = 0x36;    // word: low address word, 0 = none
inline constexpr std::uint32_t boss5_no_attack = 0x3D;     // byte: no attack before the turn
inline constexpr std::uint32_t boss5_extension = 0x3C;     // extender word: quarter pixels

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t boss5_routine_table = 0x0190FC;     // 5 word offsets
inline constexpr std::uint32_t boss5_part_bytes = 0x019106;        // 4 x {routine, anim, level}
inline constexpr std::uint32_t boss5_state_table = 0x0191C0;       // 6 word offsets
inline constexpr std::uint32_t boss5_step_table = 0x0192FA;        // 4 word offsets
inline constexpr std::uint32_t boss5_face_table = 0x019546;        // 6 word offsets
inline constexpr std::uint32_t boss5_face_step_table = 0x019568;   // 4 word offsets

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t boss5_start_x = 0x2DB0;
inline constexpr std::uint16_t boss5_top_y = 0x04DA;
inline constexpr std::uint16_t boss5_patrol_x = 0x2D38;   // arrival ends, right turn
inline constexpr std::uint16_t boss5_patrol_left = 0x2C08;
inline constexpr std::uint16_t boss5_patrol_speed = 0x140;
inline constexpr std::uint16_t boss5_column_origin = 0x2C00;
inline constexpr std::uint16_t boss5_column_centre = 0x2C10;
inline constexpr std::uint16_t boss5_floor_y = 0x0556;
inline constexpr std::uint16_t boss5_sink_speed = 0x180;
inline constexpr std::uint16_t boss5_grip_time = 50;
inline constexpr std::uint16_t boss5_lift_speed = 0xF800;   // -$800
inline constexpr std::uint16_t boss5_held_top_y = 0x04C2;
inline constexpr std::uint16_t boss5_settle_time = 45;
inline constexpr std::uint16_t boss5_explode_time = 180;
inline constexpr std::uint16_t boss5_final_bound = 0x2D40;
inline constexpr std::uint16_t boss5_zone_music = 0x85;
inline constexpr std::uint8_t boss5_block_release = 10;   // the block's mode: break up
inline constexpr std::uint16_t boss5_extender_tile_base = 0x246C;
inline constexpr std::uint8_t boss5_extender_touch = 0x84;

// ---- Routines ---------------------------------------------------------------------------------

// The flight off deletes through obj_goto_delete_01951A, the parts through obj_goto_delete_019540,
// obj_goto_delete_0195B8 and obj_goto_delete_01968C (objects/endings.h).
#define BOSSES_BOSS5_ROUTINES(X, ALSO)  \
    X(0x0190EE, obj_boss5)              \
    X(0x019112, boss5_init)             \
    X(0x019140, boss5_init_next)        \
    X(0x019158, boss5_init_record)      \
    X(0x019190, boss5_body)             \
    X(0x0191CC, boss5_arrive)           \
    X(0x0191DE, boss5_bob)              \
    X(0x0191F2, boss5_move)             \
    X(0x019202, boss5_check_hit)        \
    X(0x019270, boss5_patrol)           \
    X(0x0192EC, boss5_attack)           \
    X(0x019302, boss5_descend)          \
    X(0x019348, boss5_grip)             \
    X(0x01938E, boss5_lift)             \
    X(0x0193D0, boss5_release)          \
    X(0x01944A, boss5_find_block)       \
    X(0x01945A, boss5_find_block_loop)  \
    X(0x019474, boss5_explode)          \
    X(0x0194AC, boss5_recover)          \
    X(0x0194F2, boss5_leave)            \
    X(0x019520, boss5_face)             \
    X(0x019552, boss5_face_anim10)      \
    X(0x019556, boss5_face_anim6)       \
    X(0x01955A, boss5_face_by_step)     \
    X(0x019570, boss5_face_plain)       \
    X(0x019572, boss5_face_anim6_react) \
    X(0x019574, boss5_face_react)       \
    X(0x01958A, boss5_motion_part)      \
    X(0x0195BE, boss5_part_follow)      \
    X(0x0195DA, boss5_part_show)        \
    X(0x0195F6, boss5_extender)
GAME_ROUTINES(BOSSES_BOSS5_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry boss5_rows[] = {
    GAME_ROWS(BOSSES_BOSS5_ROUTINES)   // fifth boss body and parts
};

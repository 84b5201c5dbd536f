// boss4.h — the fourth boss over the seesaws, type $7A (boss4.cpp).
//
// The level event makes the body; its set-up places it at ($2188, $228) and fills the body
// and up to three parts of its own type from boss4_part_table (routines 2, 4, 6, 8), then
// lists the arena's seesaws (type $5E with a non-zero variant). The body comes in from the
// right at one pixel a frame to below base x $2120, then patrols between $2008 and $2138 at
// two pixels a frame, bobbing. When its x comes exactly over the end of a seesaw that the
// player does not stand on (seesaw x -$28 moving left, +$28 moving right), it stops for 40
// frames and drops a weight ball (type $7B) onto that end, unless the seesaw already has
// one. Hits flash for $20 frames; the eighth scores 100 and starts 120 frames of
// explosions, after which the body sinks, rises, restarts the zone music and flies off to
// the right while bound_right grows to $2160. The parts take the body's position, status
// and flip bits and pick their animation from its phase and touch state.
//
// Changed from the cartridge's behaviour:
// - boss4_seesaws holds three entries: the set-up lists at most three seesaws (a fourth
//   would overwrite boss_base_x), and the patrol skips empty entries (with fewer seesaws
//   the cartridge read the zero words as records at $FF0000).
// - The flight off deletes the body inside its phase handler; the body routine then ends
//   the frame there instead of animating and queueing the cleared record.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

// The body's variant byte: 2, 1 or 0 = the entry of boss4_seesaws over whose end it stopped
// (+$2A, +$2C, +$2E in that order); $FF = none.
inline constexpr std::uint32_t boss4_drop_index = 0x28;
// Three words: the low address words of the arena's seesaws ($FFFF0000 + the word).
inline constexpr std::uint32_t boss4_seesaws = 0x2A;
inline constexpr std::uint32_t boss4_seesaw_count = 3;

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t boss4_routines = 0x0188C6;     // 5 word offsets
inline constexpr std::uint32_t boss4_part_table = 0x0188D0;   // 4 x {routine, anim_id, level}
inline constexpr std::uint32_t boss4_phases = 0x0189AC;       // 6 word offsets

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t boss4_start_x = 0x2188;
inline constexpr std::uint16_t boss4_start_y = 0x0228;
inline constexpr std::uint16_t boss4_patrol_x = 0x2120;
inline constexpr std::uint16_t boss4_patrol_left = 0x2008;
inline constexpr std::uint16_t boss4_patrol_right = 0x2138;
inline constexpr std::uint16_t boss4_seesaw_end = 0x28;
inline constexpr std::uint8_t boss4_drop_time = 0x28;
inline constexpr std::uint16_t boss4_ball_below = 0x20;
inline constexpr std::uint8_t boss4_explode_time = 0x78;
inline constexpr std::uint16_t boss4_final_bound = 0x2160;
inline constexpr std::uint16_t boss4_zone_music = 0x84;
inline constexpr std::uint16_t boss4_still_tile_base = 0x246C;

// ---- Routines ---------------------------------------------------------------------------------

// The flight off and the still part delete through obj_goto_delete_0188B2
// (objects/endings.h); the other two parts through their own JMP obj_delete at
// $018C2E, which their routines reach by branches alone: it has no row and is called directly.
#define BOSSES_BOSS4_ROUTINES(X, ALSO)  \
    X(0x0188B8, obj_boss4)              \
    X(0x0188DC, obj_boss4_init)         \
    X(0x01890A, obj_boss4_add_part)     \
    X(0x018924, obj_boss4_setup_part)   \
    X(0x01895C, obj_boss4_find_seesaws) \
    X(0x01897C, obj_boss4_body)         \
    X(0x0189B8, obj_boss4_approach)     \
    X(0x0189CA, obj_boss4_wave_move)    \
    X(0x0189EE, obj_boss4_plain_move)   \
    X(0x0189FE, obj_boss4_check_hit)    \
    X(0x018A5E, obj_boss4_patrol)       \
    X(0x018AD2, obj_boss4_drop)         \
    X(0x018B48, obj_boss4_explode)      \
    X(0x018B80, obj_boss4_recover)      \
    X(0x018BC6, obj_boss4_leave)        \
    X(0x018BF0, obj_boss4_part_react)   \
    X(0x018C34, obj_boss4_part_phase)   \
    X(0x018C6C, obj_boss4_part_animate) \
    X(0x018CA4, obj_boss4_part_still)
GAME_ROUTINES(BOSSES_BOSS4_ROUTINES)
void obj_boss4_part_delete();

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry boss4_rows[] = {
    GAME_ROWS(BOSSES_BOSS4_ROUTINES)   // fourth boss body and parts
};

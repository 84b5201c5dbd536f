// weight_ball.h — the fourth boss's weight ball, type $7B (weight_ball.cpp).
//
// The boss writes the type id, x, y, status and the seesaw's address (+$3C) into a slot
// after the seesaw's. The ball falls onto the seesaw end below it; landing, it tilts the
// seesaw toward its end and throws a player who stands on it up, rolled, with the ball's
// falling speed (half of it off a level seesaw). It then rests on that end and blinks,
// every 10, then 5, then 2 frames, for 240 frames; when the seesaw tilts away from its end
// it flies up in an arc toward the other end at one of three speeds. A flight whose box
// meets the boss body's costs the boss a hit (the last one sets its defeat bit and stops
// the ball); a flight that misses lands on the other end, tilts the seesaw and bursts.
// A fuse that runs out on the end bursts the ball into an explosion and four harmful
// fragments (records of the same type, routine 10) that fly with gravity until they are
// no longer drawn. The main routine's range test reads the seesaw's x (a fragment's own).
//
// Changed from the cartridge's behaviour:
// - A fragment that its routine deletes ends its frame there: the cleared record is
//   neither range-tested nor queued for display.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // fcnt
#include "routines.h"

// ---- Game RAM ---------------------------------------------------------------------------------

inline constexpr std::uint32_t fcnt_low_word = fcnt + 2;   // word: frame counter, low word

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t weight_ball_blink_period = 0x1F;   // byte: 10, 5, then 2
inline constexpr std::uint32_t weight_ball_fuse = 0x28;           // word: resting frames left
inline constexpr std::uint32_t weight_ball_seesaw_x = 0x30;       // word; fragments: own x
inline constexpr std::uint32_t weight_ball_seesaw_y = 0x34;       // word; fragments: own y
inline constexpr std::uint32_t weight_ball_side = 0x3A;           // byte: 0 right end, 2 left
inline constexpr std::uint32_t weight_ball_seesaw = 0x3C;         // long: the seesaw's record

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t weight_ball_routines = 0x018D04;          // 6 word offsets
inline constexpr std::uint32_t weight_ball_rest_table = 0x019018;        // 5 signed words
inline constexpr std::uint32_t boss4_box_table = 0x019022;               // 4 signed bytes
inline constexpr std::uint32_t weight_ball_box_table = 0x019026;         // 4 signed bytes
inline constexpr std::uint32_t weight_ball_fragment_speeds = 0x0190A0;   // 4 x {xvel, yvel}
inline constexpr std::uint32_t weight_ball_fragment_map = 0x0190DE;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_boss_weight_ball = 0x7B;
inline constexpr std::uint16_t weight_ball_tile_base = 0x0518;
inline constexpr std::uint8_t weight_ball_touch = 0x8B;            // harmful, size $0B
inline constexpr std::uint8_t weight_ball_fragment_touch = 0x98;   // harmful, size $18
inline constexpr std::uint16_t weight_ball_fuse_frames = 0xF0;
inline constexpr std::uint16_t weight_ball_fuse_burst = 0x20;   // the burst releases fragments
inline constexpr std::uint16_t weight_ball_fuse_faster = 0x78;
inline constexpr std::uint16_t weight_ball_fuse_fastest = 0x3C;
inline constexpr std::uint16_t weight_ball_end_dx = 0x28;        // a seesaw end from its centre
inline constexpr std::uint16_t weight_ball_double_step = 0x2F;   // pixels above the seesaw
inline constexpr std::uint16_t weight_ball_strong_rider = 0x9C0;
inline constexpr std::uint16_t weight_ball_fragment_gravity = 0x18;
inline constexpr std::uint8_t weight_ball_boss_slots = 63;   // slots 1-63 hold the boss body

// ---- Routines ---------------------------------------------------------------------------------

// The range test's and the fragment's deletions are the stub obj_goto_delete_0188B2.
#define BOSSES_WEIGHT_BALL_ROUTINES(X, ALSO)          \
    X(0x018CCE, obj_boss_weight_ball)                 \
    X(0x018D10, obj_boss_weight_ball_init)            \
    X(0x018D6C, obj_boss_weight_ball_drop)            \
    X(0x018DC6, obj_boss_weight_ball_rest)            \
    X(0x018E7A, obj_boss_weight_ball_blink)           \
    X(0x018EAA, obj_boss_weight_ball_fly)             \
    X(0x018FA2, obj_boss_weight_ball_land)            \
    X(0x01902A, obj_boss_weight_ball_burst)           \
    X(0x01903C, obj_boss_weight_ball_fragments)       \
    X(0x019048, obj_boss_weight_ball_spawn_fragments) \
    X(0x0190B0, obj_boss_weight_ball_fragment)
GAME_ROUTINES(BOSSES_WEIGHT_BALL_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry weight_ball_rows[] = {
    GAME_ROWS(BOSSES_WEIGHT_BALL_ROUTINES)   // the fourth boss's weight ball and its fragments
};

// seesaw.h — the seesaw and its weight ball.
//
// Seesaw (seesaw.cpp): type $5E, the board (routines 0-4) and its weight ball (6-10).
//
// Changed from the cartridge's behaviour, where it would act on a record it no longer
// owns: a seesaw ball skips its routine in the frame in which its board has gone out of
// range (and been deleted), so it never reads or writes the board's slot then.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Seesaw board and ball.
inline constexpr std::uint32_t seesaw_centre_x = 0x30;             // word (board and ball)
inline constexpr std::uint32_t seesaw_rider_yvel = 0x38;           // word: board, the player's yvel
inline constexpr std::uint32_t seesaw_tilt = 0x3A;                 // byte: board target, ball's end
inline constexpr std::uint32_t seesaw_board_y = 0x34;              // word: ball
inline constexpr std::uint32_t seesaw_board = 0x3C;                // long: ball, its board's address
inline constexpr std::uint32_t seesaw_routines = 0x011670;         // 6 word offsets
inline constexpr std::uint32_t seesaw_ball_offsets = 0x01193A;     // 5 signed words
inline constexpr std::uint32_t seesaw_heights_tilted = 0x011944;   // 48 bytes
inline constexpr std::uint32_t seesaw_heights_level = 0x011974;    // 48 bytes
inline constexpr std::uint32_t seesaw_map = 0x0119A4;
inline constexpr std::uint32_t seesaw_ball_map = 0x0119E6;
inline constexpr std::uint16_t seesaw_tile_base = 0x0374;
inline constexpr std::uint16_t seesaw_ball_tile_base = 0x04F0;
inline constexpr std::uint8_t obj_id_seesaw = 0x5E;
inline constexpr std::uint8_t seesaw_anim_launch = 0x10;
inline constexpr std::uint8_t sound_seesaw_launch = 0xCC;

// Seesaw; the ball's landing ends at the bare return $011938.
#define PLATFORMS_SEESAW_ROUTINES(X, ALSO) \
    X(0x01163C, obj_seesaw)                \
    X(0x01167C, obj_seesaw_init)           \
    X(0x0116E6, obj_seesaw_idle)           \
    X(0x011718, obj_seesaw_ridden)         \
    X(0x01174A, obj_seesaw_tilt_to_player) \
    X(0x011766, obj_seesaw_step_frame)     \
    X(0x011792, obj_seesaw_ball_init)      \
    X(0x0117E8, obj_seesaw_ball_rest)      \
    X(0x01187C, obj_seesaw_ball_flight)    \
    X(0x0118D8, obj_seesaw_ball_land)
GAME_ROUTINES(PLATFORMS_SEESAW_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry seesaw_rows[] = {GAME_ROWS(PLATFORMS_SEESAW_ROUTINES)};

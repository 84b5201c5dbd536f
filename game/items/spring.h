// spring.h — the springs.
//
// Spring (spring.cpp): a solid object in three kinds by its variant (bit 5 downward,
//   else bit 4 sideways, else upward); each launches the player only from its own
//   contact (standing on it, pushing against it on the ground, hitting it from below)
//   with the speed word it took at set-up from spring_speeds (variant bits 0-3 a byte
//   offset; variant bit 1 the next palette line), plays sound $CC and its launch
//   animation, whose script's next-routine command leads to the re-arm. The three
//   animation entries run one body, and so do the two upward/downward re-arm entries.
//   Far from the camera it is deleted without giving its layout entry back.
//
// Overrun kept: a spring whose variant's low nibble is above 2 reads its speed from the
// bytes after spring_speeds (the init's own code), and an odd nibble reads that word at
// an odd address, a plain bus read as any other.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t spring_speed = 0x30;          // word, signed: launch speed
inline constexpr std::uint32_t spring_routines = 0x00DAF0;   // 10 word offsets
inline constexpr std::uint32_t spring_speeds = 0x00DB04;     // 2 words: the launch speeds
inline constexpr std::uint32_t spring_anims = 0x00DCFE;      // 0 up/down, 1 sideways
inline constexpr std::uint32_t spring_map = 0x00DD1A;
inline constexpr std::uint16_t spring_tile_base = 0x0523;
inline constexpr std::uint16_t spring_tile_base_side = 0x0533;
inline constexpr std::uint8_t spring_variant_side = 4;       // variant bit: sideways
inline constexpr std::uint8_t spring_variant_down = 5;       // variant bit: downward
inline constexpr std::uint8_t spring_variant_palette = 1;    // variant bit: next palette line
inline constexpr std::uint8_t spring_tile_palette_bit = 5;   // tile_base high byte: palette + 1
inline constexpr std::uint8_t spring_routine_side = 8;
inline constexpr std::uint8_t spring_routine_down = 0x0E;
inline constexpr std::uint8_t spring_player_anim_up = 0x10;   // the player's launch pose
inline constexpr std::uint16_t spring_input_lock = 0x0F;      // frames the sideways launch locks
inline constexpr std::uint8_t sound_spring = 0xCC;

// Spring. $00DB54 and $00DB66 continue the init, $00DC36 the sideways launch; the
// animation and the up/down re-arm each run one body from several entries.
#define ITEMS_SPRING_ROUTINES(X, ALSO)                            \
    X(0x00DABE, obj_spring)                                       \
    X(0x00DB08, obj_spring_init)                                  \
    X(0x00DB54, obj_spring_init_down)                             \
    X(0x00DB66, obj_spring_init_palette_speed)                    \
    X(0x00DB7E, obj_spring_up)                                    \
    X(0x00DB9A, obj_spring_launch_up)                             \
    X(0x00DBD4, obj_spring_animate)                               \
    X(0x00DBDE, obj_spring_rearm)                                 \
    X(0x00DBEA, obj_spring_side)                                  \
    X(0x00DC16, obj_spring_launch_side)                           \
    X(0x00DC36, obj_spring_launch_side_turn)                      \
    ALSO(0x00DC6C, obj_spring_animate_00DC6C, obj_spring_animate) \
    X(0x00DC76, obj_spring_rearm_side)                            \
    X(0x00DC82, obj_spring_down)                                  \
    X(0x00DCB0, obj_spring_launch_down)                           \
    ALSO(0x00DCE8, obj_spring_animate_00DCE8, obj_spring_animate) \
    ALSO(0x00DCF2, obj_spring_rearm_00DCF2, obj_spring_rearm)
GAME_ROUTINES(ITEMS_SPRING_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry spring_rows[] = {GAME_ROWS(ITEMS_SPRING_ROUTINES)};

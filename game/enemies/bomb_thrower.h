// bomb_thrower.h — the bomb-throwing enemy and its bouncing bomb.
//
// Bomb thrower (obj_enemy_bomb_thrower) and its bouncing bomb (obj_bouncing_bomb).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t thrower_latch = 0x32;   // byte: 1 once this stretch of frame 1 threw
inline constexpr std::uint32_t bomb_fuse = 0x30;       // word: frames left, counted below 0
inline constexpr std::uint32_t thrower_routines = 0x008B5A;
inline constexpr std::uint32_t bomb_routines = 0x008C2A;
inline constexpr std::uint32_t thrower_anims = 0x008E48;
inline constexpr std::uint32_t bomb_map = 0x008E62;   // the thrower's and the bomb's frames
inline constexpr std::uint16_t bomb_tile_base = 0x2302;
inline constexpr std::uint8_t thrower_touch = 0x05;   // touch_cat_enemy
inline constexpr std::uint8_t bomb_touch = 0x87;      // touch_cat_harm
inline constexpr std::uint8_t obj_id_bomb = 0x20;
inline constexpr std::uint16_t bomb_xvel = 0x100;
inline constexpr std::uint16_t bomb_bounce = 0x300;

#define ENEMIES_BOMB_ROUTINES(X, ALSO)       \
    X(0x008B4C, obj_enemy_bomb_thrower)      \
    X(0x008B5E, obj_enemy_bomb_thrower_init) \
    X(0x008BAE, obj_enemy_bomb_thrower_main) \
    X(0x008C1C, obj_bouncing_bomb)           \
    X(0x008C2E, obj_bouncing_bomb_init)      \
    X(0x008C72, obj_bouncing_bomb_move)      \
    X(0x008CAE, obj_bouncing_bomb_timer)     \
    X(0x008CB4, obj_bouncing_bomb_explode)   \
    X(0x008CCA, obj_bouncing_bomb_flash)     \
    X(0x008CDC, obj_bouncing_bomb_display)
GAME_ROUTINES(ENEMIES_BOMB_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bomb_thrower_rows[] = {GAME_ROWS(ENEMIES_BOMB_ROUTINES)};

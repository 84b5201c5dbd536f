// bonus_screen_sprite.h — the hidden proximity bonus and the screen-fixed title and credits
// sprite (bonus_screen_sprite.cpp).
//
// Proximity bonus: invisible while it waits; when the player's x and y each lie from 16
//   pixels before to 15 pixels after its own (and neither the placement mode nor the
//   large ring is on), it adds the points of proximity_bonus_points[variant], sounds $C9
//   and shows points frame `variant` for 119 frames, then deletes itself. Out of the
//   camera range it is deleted without touching its respawn_flags byte.
// Screen sprite (type $8A): drawn in screen coordinates at x $120, y $F0; frame $0A with
//   its own patterns on the title screen, else the credits entry's number. On the title
//   screen, with title_code_flag3 set and pad 1 holding exactly A, B, C and down at its
//   set-up, it recolours the first two colours of the fade target's line 2 and removes
//   itself undrawn. It has no range test.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t proximity_bonus_timer = 0x30;   // word, signed: display frames

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t proximity_bonus_routines = 0x01716C;   // 2 word offsets
inline constexpr std::uint32_t proximity_bonus_points = 0x017212;     // 4 words by variant
inline constexpr std::uint32_t proximity_bonus_map = 0x017248;
inline constexpr std::uint32_t screen_sprite_routines = 0x017272;   // 2 word offsets
inline constexpr std::uint32_t screen_sprite_map = 0x0172E2;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t proximity_bonus_reach = 0x10;   // pixels before the bonus
inline constexpr std::uint16_t proximity_bonus_span = 0x20;
inline constexpr std::uint16_t proximity_bonus_tile_base = 0x84B6;
inline constexpr std::uint16_t proximity_bonus_show_frames = 119;
inline constexpr std::uint8_t sound_proximity_bonus = 0xC9;
inline constexpr std::uint16_t screen_sprite_x = 0x120;
inline constexpr std::uint16_t screen_sprite_y = 0xF0;
inline constexpr std::uint16_t screen_sprite_tile_base = 0x05A0;
inline constexpr std::uint16_t screen_sprite_title_tile_base = 0x00A6;
inline constexpr std::uint8_t screen_sprite_title_frame = 0x0A;
inline constexpr std::uint8_t screen_sprite_title_buttons = 0x72;   // A, C, B and down
inline constexpr std::uint16_t screen_sprite_title_colour0 = 0x0EEE;
inline constexpr std::uint16_t screen_sprite_title_colour1 = 0x0880;

// ---- Routines ---------------------------------------------------------------------------------

// Proximity bonus; its deletion in the show routine is the stub obj_goto_delete_017242.
#define ITEMS_PROXIMITY_BONUS_ROUTINES(X, ALSO) \
    X(0x01715E, obj_proximity_bonus)            \
    X(0x017170, obj_proximity_bonus_wait)       \
    X(0x01721A, obj_proximity_bonus_show)
GAME_ROUTINES(ITEMS_PROXIMITY_BONUS_ROUTINES)

// Screen sprite; routine 2 is the display stub obj_goto_display_a_0172DC.
#define ITEMS_SCREEN_SPRITE_ROUTINES(X, ALSO) \
    X(0x017264, obj_screen_sprite)            \
    X(0x017276, obj_screen_sprite_init)
GAME_ROUTINES(ITEMS_SCREEN_SPRITE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bonus_screen_sprite_rows[] = {
    GAME_ROWS(ITEMS_PROXIMITY_BONUS_ROUTINES)   // hidden proximity bonus
    GAME_ROWS(ITEMS_SCREEN_SPRITE_ROUTINES)     // screen-fixed title and credits sprite
};

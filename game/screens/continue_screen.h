// continue_screen.h — game mode $14, the continue screen: the set-up, its frame loop and
// the return to play, and its two object families.
//
// Mode (continue_screen.cpp): continue_mode fades out, clears the screen and the objects,
//   loads three packed art blocks, draws the countdown, sets palette $12 and the music,
//   places the character (type $81) and three fixed parts (type $80) and fades in;
//   continue_loop redraws the seconds left while the character waits, and the screen ends
//   when the character has run off to the right (play resumes in mode $0C with 3 lives, no
//   score and one continue less) or when the countdown runs out first (mode 0).
// Parts (type $80): routine 0 the two fixed sprites, 2 their display, 4 the icon maker
//   (one icon per continue beyond the first, at most 15), 6 an icon, which blinks every 16
//   frames; the last icon is marked and vanishes once the character runs.
// Character (type $81): routine 0 set-up, 2 falling in, 4 waiting for Start, 6 revving up
//   and running; it uses the player's mappings, animation and tile loader.
// Rows: continue_screen_rows, one per 68000 entry of the lists below.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint8_t obj_id_continue_parts = 0x80;
inline constexpr std::uint8_t obj_id_continue_player = 0x81;
inline constexpr std::uint8_t vbl_continue = 0x16;
inline constexpr std::uint8_t pal_id_continue = 0x12;
inline constexpr std::uint8_t music_continue = 0x90;
inline constexpr std::uint16_t continue_countdown_frames = 659;        // "10" down to "0"
inline constexpr std::uint32_t continue_camera_y = 0x01000000;         // y 256
inline constexpr std::uint32_t continue_clear_objects_longs = 0x7FF;   // $FFD000-$FFEFFF
inline constexpr std::uint16_t vdp_continue_hint_off = 0x8004;
inline constexpr std::uint16_t vdp_continue_backdrop = 0x8700;          // line 0, colour 0
inline constexpr std::uint32_t vdp_continue_art_1_write = 0x70000002;   // VRAM $B000
inline constexpr std::uint32_t vdp_continue_art_2_write = 0x60000002;   // VRAM $A000
inline constexpr std::uint32_t vdp_continue_art_3_write = 0x6A200002;   // VRAM $AA20
inline constexpr std::uint8_t continue_seconds = 10;
inline constexpr std::uint16_t continue_frames_per_second = 60;
inline constexpr std::uint8_t continue_lives = 3;

// The fixed parts and the icons.
inline constexpr std::uint16_t continue_parts_tile_base = 0x8500;
inline constexpr std::uint16_t continue_icon_tile_base = 0x8551;
inline constexpr std::uint8_t continue_parts_width = 0x3C;
inline constexpr std::uint16_t continue_parts_x = 0x0120;
inline constexpr std::uint16_t continue_parts_y = 0x00C0;
inline constexpr std::uint8_t continue_parts_level = 3;   // slot 2's draw level
inline constexpr std::uint8_t continue_parts_frame = 4;   // slot 2's frame
inline constexpr std::uint8_t continue_routine_icons = 4;
inline constexpr std::uint8_t continue_routine_icon = 6;
inline constexpr std::uint8_t continue_icons_max = 14;   // icons - 1
inline constexpr std::uint16_t continue_icon_y = 0x00D0;
inline constexpr std::uint8_t continue_icon_frame = 6;   // 6 and 7 alternate
inline constexpr std::uint16_t continue_icon_even_shift = 10;

// The character.
inline constexpr std::uint16_t continue_player_x = 0x00A0;
inline constexpr std::uint16_t continue_player_y = 0x00C0;
inline constexpr std::uint16_t continue_player_ground = 0x01A0;
inline constexpr std::uint16_t continue_player_exit_x = 0x0180;
inline constexpr std::uint16_t continue_player_tile_base = 0x0780;
inline constexpr std::uint8_t continue_player_level = 2;
inline constexpr std::uint8_t continue_player_draw_flags = 4;   // through the camera
inline constexpr std::uint8_t continue_anim_fall = 0x1D;
inline constexpr std::uint8_t continue_anim_run = 0x1E;
inline constexpr std::uint16_t continue_fall_yvel = 0x0400;
inline constexpr std::uint16_t continue_run_inertia = 0x0800;
inline constexpr std::uint16_t continue_inertia_step = 0x20;
inline constexpr std::uint16_t continue_run_xvel = 0x1000;
inline constexpr std::uint8_t continue_routine_running = 6;

// ROM.
inline constexpr std::uint32_t continue_art_1 = 0x038D5A;             // PackedTiles
inline constexpr std::uint32_t continue_art_2 = 0x03AEF0;             // PackedTiles
inline constexpr std::uint32_t continue_art_3 = 0x03B1A0;             // PackedTiles
inline constexpr std::uint32_t continue_parts_routines = 0x004E50;    // 4 word offsets
inline constexpr std::uint32_t continue_icon_x = 0x004E8E;            // 15 words
inline constexpr std::uint32_t continue_player_routines = 0x004F70;   // 4 word offsets
inline constexpr std::uint32_t continue_anims = 0x005048;             // AnimScriptTable
inline constexpr std::uint32_t continue_maps = 0x005056;              // SpriteMapTable

// The mode's set-up, loop and return to play.
#define SCREENS_CONTINUE_MODE_ROUTINES(X, ALSO) \
    X(0x004CE0, continue_mode)                  \
    X(0x004DC4, continue_loop)                  \
    X(0x004DF2, continue_loop_objects)          \
    X(0x004E1E, continue_resume)
GAME_ROUTINES(SCREENS_CONTINUE_MODE_ROUTINES)

// The fixed parts and the icons (type $80).
#define SCREENS_CONTINUE_PARTS_ROUTINES(X, ALSO) \
    X(0x004E42, obj_continue_parts)              \
    X(0x004E58, continue_parts_init)             \
    X(0x004EAC, continue_icons_make)             \
    X(0x004EC4, continue_icons_cap)              \
    X(0x004ED0, continue_icons_parity)           \
    X(0x004ED6, continue_icons_place)            \
    X(0x004EEA, continue_icons_fill)             \
    X(0x004F20, continue_icon)                   \
    X(0x004F40, continue_icon_show)
GAME_ROUTINES(SCREENS_CONTINUE_PARTS_ROUTINES)

// The character (type $81).
#define SCREENS_CONTINUE_PLAYER_ROUTINES(X, ALSO) \
    X(0x004F5C, obj_continue_player)              \
    X(0x004F78, continue_player_init)             \
    X(0x004FAE, continue_player_fall)             \
    X(0x004FD4, continue_player_move)             \
    X(0x004FE6, continue_player_wait)             \
    X(0x004FF8, continue_player_start)            \
    X(0x005020, continue_player_run)              \
    X(0x005030, continue_player_rev)              \
    X(0x005036, continue_player_move_b)
GAME_ROUTINES(SCREENS_CONTINUE_PLAYER_ROUTINES)

inline constexpr DispatchEntry continue_screen_rows[] = {
    GAME_ROWS(SCREENS_CONTINUE_MODE_ROUTINES)     // set-up, frame loop, return to play
    GAME_ROWS(SCREENS_CONTINUE_PARTS_ROUTINES)    // fixed parts and icons
    GAME_ROWS(SCREENS_CONTINUE_PLAYER_ROUTINES)   // the character
};

// ending.h — game mode $18, the ending sequence: a short scene on zone 6 in which the
// player runs in under scripted input, stops and becomes the ending figure; a white
// flash with a layout change when the figure asks for it; the credits after the banner.
//
// Set-up (ending.cpp): ending_mode stops the sound, fades out, clears the objects, the
//   frame variables, the camera block and the oscillators, sets up the VDP as the level
//   screen and picks act 0 of zone 6 when all six special items were won (act 1
//   otherwise); ending_load_data loads art, HUD, camera, level data, planes, the extra
//   art into the animated-art buffer, palette 3 and the music; ending_place_player puts
//   the player and the HUD sprite in, clears the per-life counters and fades in.
// Loop: ending_loop runs one level frame with the script; a mode other than $18 at its
//   end starts the credits (mode $1C, music $91). ending_check_flash starts the flash
//   when the figure sets level_restart; the flash loop steps the palette toward white
//   every third frame until level_restart is set again, then a layout cell changes,
//   plane A is redrawn and palette $13 fades in from white.
// Script: ending_script, called once a frame before the objects, writes the held buttons
//   (the word $FFF602) by ending_script_step: left until x < $90, right until x >= $A0,
//   then a stop and, one frame later, the swap to the ending figure (type $87).
// Rows: ending_rows, one per 68000 entry of the list below; the bare return $0053E0 is
//   the system's (startup.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // layout_rows, layout_row_size
#include "objects/obj_record.h"
#include "routines.h"

inline constexpr std::uint32_t ending_script_step = 0xFFF7D7;               // byte: 0, 2, 4, 6 (done)
inline constexpr std::uint32_t player_map_frame = obj0 + obj_map_frame;     // byte
inline constexpr std::uint32_t player_anim_timer = obj0 + obj_anim_timer;   // byte
// Row 1 of the foreground layout, its first two cells.
inline constexpr std::uint32_t ending_layout_cells = layout_rows + layout_row_size;   // word

// The areas the set-up clears, one long at a time from the low address up (longs - 1).
inline constexpr std::uint32_t ending_clear_objects_longs = 0x7FF;   // $FFD000-$FFEFFF
inline constexpr std::uint32_t ending_clear_vars = 0xFFF628;         // $FFF628-$FFF67F
inline constexpr std::uint32_t ending_clear_vars_longs = 0x15;
inline constexpr std::uint32_t ending_clear_camera_longs = 0x3F;   // $FFF700-$FFF7FF
inline constexpr std::uint32_t ending_clear_osc = 0xFFFE60;        // $FFFE60-$FFFF7F
inline constexpr std::uint32_t ending_clear_osc_longs = 0x47;

inline constexpr std::uint8_t music_ending = 0x8B;
inline constexpr std::uint8_t music_credits = 0x91;
inline constexpr std::uint8_t plc_id_ending = 0x1C;
inline constexpr std::uint8_t pal_id_ending = 3;
inline constexpr std::uint8_t pal_id_ending_flash = 0x13;
inline constexpr std::uint8_t vbl_ending = 0x18;
inline constexpr std::uint16_t ending_air = 30;
inline constexpr std::uint16_t zone_act_ending_all_items = 0x0600;
inline constexpr std::uint16_t zone_act_ending_items_missing = 0x0601;
inline constexpr std::uint8_t ending_items_all = 6;
inline constexpr std::uint16_t ending_timer = 1800;
inline constexpr std::uint16_t ending_flash_step_frames = 2;   // frames between two steps - 1
inline constexpr std::uint16_t ending_layout_chunks = 0x2E2F;
inline constexpr std::uint16_t ending_plane_a_write = 0x4000;
inline constexpr std::uint8_t ending_placement_button = 6;   // A, in pad1_held

// The script.
inline constexpr std::uint16_t ending_hold_left = 0x0400;    // joy_held left, joy_press 0
inline constexpr std::uint16_t ending_hold_right = 0x0800;   // joy_held right, joy_press 0
inline constexpr std::uint16_t ending_start_inertia = 0xF800;
inline constexpr std::uint16_t ending_turn_x = 0x0090;
inline constexpr std::uint16_t ending_stop_x = 0x00A0;
inline constexpr std::uint8_t ending_stop_ctrl_lock = 0x81;   // no movement, no touch
inline constexpr std::uint8_t ending_stop_frame = 3;
inline constexpr std::uint16_t ending_stop_anim = 0x0505;   // anim_id 5, anim_prev 5
inline constexpr std::uint8_t ending_stop_anim_timer = 3;
inline constexpr std::uint8_t obj_id_ending_figure = 0x87;

// ROM.
inline constexpr std::uint32_t ending_terrain_index = 0x064A00;   // collision index
inline constexpr std::uint32_t ending_extra_art = 0x06175E;       // packed bytes

#define SCREENS_ENDING_ROUTINES(X, ALSO) \
    X(0x0050E6, ending_mode)             \
    X(0x00518E, ending_load_data)        \
    X(0x0051E6, ending_place_player)     \
    X(0x005284, ending_loop)             \
    X(0x0052DA, ending_check_flash)      \
    X(0x0052F0, ending_flash_loop)       \
    X(0x005328, ending_flash_step)       \
    X(0x005334, ending_flash_end_check)  \
    X(0x005370, ending_script)           \
    X(0x005390, ending_script_stop)      \
    X(0x0053C8, ending_script_swap)
GAME_ROUTINES(SCREENS_ENDING_ROUTINES)

inline constexpr DispatchEntry ending_rows[] = {
    GAME_ROWS(SCREENS_ENDING_ROUTINES)   // set-up, loops, flash, scripted input
};

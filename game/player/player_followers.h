// player_followers.h — the objects bound to the player, and the object placement mode.
//
// Air countdown ($0A, air_countdown.cpp): one family. The countdown object (variant $80
//   + interval, slot 13, never drawn) counts air_left down once a second while the player
//   is under water, requests the warnings and the countdown music, releases bursts of
//   bubbles in front of the player and, when the air is gone, drowns him. Its bubbles
//   (variant 0-5 numbers, 6 small, $E drowning) wobble up to the water line and burst.
//   player_air_reset refills the air (D0 changes when it requests the zone music).
// Shield and stars ($38), the player double and the water splash (followers.cpp): the
//   shield sits on the player, the four stars trail along player_history, the double
//   takes the player out of the object loop for its animation and $78 frames more, the
//   splash plays at the water line where the player crossed it.
// Placement mode (placement.cpp): while placement_mode is set, slot 0 is a cursor that
//   the d-pad moves, A and C step through the zone's item list, C places an object of the
//   item shown, B ends the mode and gives the record its player sprite back.
// The delete entries of these families ($013D92, $013DCA, $01424E, $014346) are rows of
//   obj_goto_delete (objects/endings.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // placement_mode
#include "objects/obj_record.h"
#include "player/player_frame.h"   // obj_slot_air_count
#include "routines.h"

// ======== Air countdown, bubbles and drowning ====================================================

inline constexpr std::uint16_t air_full = 0x1E;

// Work fields of the countdown object.
inline constexpr std::uint32_t obj_drown_timer = 0x2C;       // word
inline constexpr std::uint32_t obj_number_wait = 0x32;       // byte, signed
inline constexpr std::uint32_t obj_number_interval = 0x33;   // byte
inline constexpr std::uint32_t obj_burst_left = 0x34;        // byte, signed
inline constexpr std::uint32_t obj_burst_flags = 0x36;       // word: bit 15 number due, 14 placed
inline constexpr std::uint32_t obj_second_timer = 0x38;      // word, signed
inline constexpr std::uint32_t obj_bubble_wait = 0x3A;       // word, signed
inline constexpr std::uint8_t burst_bit_number_due = 15;
inline constexpr std::uint8_t burst_bit_number_placed = 14;
inline constexpr std::uint32_t air_number_wait_slot13 = obj_slot_air_count + obj_number_wait;

// Work fields of a bubble.
inline constexpr std::uint32_t obj_wobble_phase = obj_angle;   // byte
inline constexpr std::uint32_t obj_bubble_base_x = 0x30;       // word
inline constexpr std::uint32_t obj_number_timer = 0x38;        // word: number bubbles only

inline constexpr std::uint8_t bubble_variant_small = 6;
inline constexpr std::uint8_t bubble_variant_drowning = 0x0E;
inline constexpr std::uint8_t bubble_burst_anim_step = 7;   // anim_id + 7: the burst script
inline constexpr std::int16_t bubble_rise_speed = -0x88;
inline constexpr std::uint16_t number_rise_frames = 0x1C;
inline constexpr std::uint16_t number_show_frames = 0x0F;
inline constexpr std::uint8_t bubble_routine_pop = 6;
inline constexpr std::uint8_t bubble_routine_show = 0x0C;
inline constexpr std::uint8_t bubble_routine_number_pop = 0x0E;

inline constexpr std::uint16_t air_second_reload = 0x3B;   // a tick every 60 frames
inline constexpr std::uint16_t drown_frames = 0x78;
inline constexpr std::uint8_t drown_bubbles_after_first = 0x0A;
inline constexpr std::uint8_t drown_player_anim = 0x17;
inline constexpr std::uint8_t drown_ctrl_lock = 0x81;   // no movement handler, no touch response
inline constexpr std::uint16_t drown_sink_gravity = 0x10;
inline constexpr std::int16_t bubble_side_offset = 6;
inline constexpr std::uint16_t drown_bubble_rise = 0x0C;   // above player_y
inline constexpr std::uint8_t wobble_phase_left = 0x40;

inline constexpr std::uint16_t sound_air_warning = 0xC2;
inline constexpr std::uint16_t sound_drowning = 0xB2;
inline constexpr std::uint16_t music_countdown = 0x92;
inline constexpr std::uint16_t music_water_zone = 0x82;
inline constexpr std::uint16_t music_water_zone_b = 0x86;   // in zone:act $0103 (zone_act_music_5)

// ROM tables (the user's image).
inline constexpr std::uint32_t air_countdown_routine_table = 0x013CA6;
inline constexpr std::uint32_t air_anim_table = 0x0140B8;
inline constexpr std::uint32_t bubble_map_table = 0x0129CC;
inline constexpr std::uint32_t air_countdown_map = 0x014150;
inline constexpr std::uint32_t air_wobble_table = 0x013E1C;   // 128 signed bytes
inline constexpr std::uint16_t bubble_tile_base = 0x8348;
inline constexpr std::uint16_t air_countdown_tile_base = 0x0440;
inline constexpr std::uint8_t bubble_draw_flags = 0x84;         // a level position; bit 7 set
inline constexpr std::uint8_t number_draw_flags = 0x80;         // a screen position; bit 7 set
inline constexpr std::uint16_t sprite_screen_origin = 0x80;     // screen position + $80
inline constexpr std::uint8_t air_countdown_routine_step = 8;   // 2 + 8: air_countdown_run
inline constexpr std::uint8_t air_interval_mask = 0x7F;
inline constexpr std::uint16_t air_wobble_mask = 0x7F;
inline constexpr std::uint16_t zone_push_drift = 4;
inline constexpr std::uint8_t air_warning_first = 0x19;
inline constexpr std::uint8_t air_warning_second = 0x14;
inline constexpr std::uint8_t air_warning_third = 0x0F;
inline constexpr std::uint16_t bubble_wait_mask = 0x0F;
inline constexpr std::uint16_t drown_bubble_wait_mask = 7;

#define PLAYER_AIR_COUNT_ROUTINES(X, ALSO) \
    X(0x013C98, obj_air_countdown)         \
    X(0x013CB8, air_countdown_init)        \
    X(0x013D10, air_bubble_animate)        \
    X(0x013D1C, air_bubble_rise)           \
    X(0x013D7E, air_bubble_pop)            \
    X(0x013D98, air_number_show)           \
    X(0x013DD0, air_number_fix)            \
    X(0x013E9C, air_countdown_run)         \
    X(0x01408E, player_air_reset)
GAME_ROUTINES(PLAYER_AIR_COUNT_ROUTINES)

// ======== Shield, invincibility stars, player double and splash ==================================

inline constexpr std::uint32_t obj_star_phase = 0x30;      // byte: 0, 4 ... $14
inline constexpr std::uint32_t obj_restore_timer = 0x30;   // word: the double's wait
inline constexpr std::uint8_t star_phase_end = 0x18;
inline constexpr std::uint8_t star_history_spacing = 0x18;   // bytes (6 entries) per star

inline constexpr std::uint16_t shield_tile_base = 0x0541;   // also the double's
inline constexpr std::uint16_t star_tile_base = 0x055C;
inline constexpr std::uint16_t splash_tile_base = 0x4259;   // palette line 2
inline constexpr std::uint8_t follower_draw_flags = 4;      // camera frame 1: a level position
inline constexpr std::uint8_t double_draw_width = 0x38;
inline constexpr std::uint16_t double_restore_frames = 0x78;
inline constexpr std::uint8_t double_vanish_frame = 2;
inline constexpr std::uint16_t sound_player_vanish = 0xA8;

// ROM tables (the user's image).
inline constexpr std::uint32_t shield_stars_routine_table = 0x014166;
inline constexpr std::uint32_t shield_stars_anim_table = 0x01434C;
inline constexpr std::uint32_t shield_stars_map_table = 0x0143B2;
inline constexpr std::uint32_t player_double_routine_table = 0x014262;
inline constexpr std::uint32_t player_double_anim_table = 0x014456;
inline constexpr std::uint32_t player_double_map_table = 0x01446C;
inline constexpr std::uint32_t water_splash_routine_table = 0x0142FE;
inline constexpr std::uint32_t water_splash_anim_table = 0x0145C4;
inline constexpr std::uint32_t water_splash_map_table = 0x0145CC;

#define PLAYER_FOLLOWER_ROUTINES(X, ALSO) \
    X(0x014158, obj_shield_stars)         \
    X(0x01416C, shield_stars_init)        \
    X(0x0141A4, shield_follow)            \
    X(0x0141DC, stars_follow)             \
    X(0x014254, obj_player_double)        \
    X(0x014268, player_double_init)       \
    X(0x01429A, player_double_follow)     \
    X(0x0142DC, player_double_restore)    \
    X(0x0142F0, obj_water_splash)         \
    X(0x014304, water_splash_init)        \
    X(0x01432E, water_splash_follow)
GAME_ROUTINES(PLAYER_FOLLOWER_ROUTINES)

// ======== Object placement mode ==================================================================

inline constexpr std::uint32_t obj_y_fraction = obj_y + 2;           // word: y's 1/65536 pixels
inline constexpr std::uint32_t placement_routine = placement_mode;   // byte: 0 init, 2 frame
inline constexpr std::uint32_t placement_item = 0xFFFE06;            // byte
inline constexpr std::uint32_t placement_delay = 0xFFFE0A;           // byte
inline constexpr std::uint32_t placement_speed = 0xFFFE0B;           // byte
inline constexpr std::uint32_t placement_saved_top = 0xFFFEF0;       // word
inline constexpr std::uint32_t placement_saved_bottom = 0xFFFEF2;    // word

inline constexpr std::uint16_t placement_bottom = 0x720;
inline constexpr std::uint16_t placement_y_mask = 0x7FF;
inline constexpr std::uint16_t placement_bg_y_mask = 0x3FF;
inline constexpr std::uint8_t placement_delay_start = 0x0C;
inline constexpr std::uint8_t placement_speed_rest = 0x0F;
inline constexpr std::uint32_t placement_y_limit = 0x07FF0000;
inline constexpr std::uint8_t placement_bonus_list = 6;
inline constexpr std::uint16_t bonus_spin_restart = 0x40;

// PlacementItem (8 bytes): the cursor's sprite_map (obj_id in the top byte), the placed
// object's variant, the cursor's map_frame and tile_base.
inline constexpr std::uint32_t item_sprite_map = 0;
inline constexpr std::uint32_t item_variant = 4;
inline constexpr std::uint32_t item_map_frame = 5;
inline constexpr std::uint32_t item_tile_base = 6;
inline constexpr std::uint32_t placement_item_size = 8;

// Pad bits of pad1_held / pad1_press (A, B, C: game_ram.h).
inline constexpr std::uint8_t pad_dirs = 0x0F;
inline constexpr std::uint8_t pad_bit_up = 0;
inline constexpr std::uint8_t pad_bit_down = 1;
inline constexpr std::uint8_t pad_bit_left = 2;
inline constexpr std::uint8_t pad_bit_right = 3;

// ROM tables (the user's image).
inline constexpr std::uint32_t placement_routine_table = 0x01CF28;
inline constexpr std::uint32_t placement_lists = 0x01D16E;

#define PLAYER_PLACEMENT_ROUTINES(X, ALSO) \
    X(0x01CF1A, placement_main)            \
    X(0x01CF2C, placement_init)            \
    X(0x01CFAE, placement_frame)           \
    X(0x01CFD6, placement_move_cursor)     \
    X(0x01D06E, placement_buttons)         \
    X(0x01D152, placement_set_item)
GAME_ROUTINES(PLAYER_PLACEMENT_ROUTINES)

// ======== Dispatch rows ==========================================================================

inline constexpr DispatchEntry player_air_count_rows[] = {
    GAME_ROWS(PLAYER_AIR_COUNT_ROUTINES)   // air countdown, bubbles, drowning, air reset
};

inline constexpr DispatchEntry player_follower_rows[] = {
    GAME_ROWS(PLAYER_FOLLOWER_ROUTINES)    // shield, stars, player double, water splash
    GAME_ROWS(PLAYER_PLACEMENT_ROUTINES)   // object placement mode
};

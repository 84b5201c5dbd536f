// player_frame.h — the player's per-frame upkeep after the movement: display and the
// power-up timers, the position history, the water line, the animation interpreter and
// the frame tiles; the knock-back, death and restart routines (routines 4, 6 and 8);
// and the loop-plane switch of loops and tunnels.
//
// Register contract: every routine takes an object record in A0 (the player's slot, or
// the continue screen's and the bonus stage's own player records for player_animate and
// player_load_frame_tiles) and leaves it there.
// Timers and water (player_timers.cpp): player_timers queues the player for display
//   (blinking while blink_timer runs) and ends invincibility and the speed bonus;
//   player_record_history writes {x, y} into a 64-entry ring; player_water switches the
//   speed constants, scales the speeds and starts the splash and the air countdown when
//   y crosses split_height in zone 1. D0 and A1 change.
// Animation (player_anim.cpp): player_animate runs the script of anim_id from
//   player_anim_table; a script's byte 0 is the frame time, or $FF walk/run, $FE roll,
//   $80-$FD push, whose frames and time come from the ground speed. D0-D3 and A1 change.
// Frame tiles (player_anim.cpp): player_load_frame_tiles copies the runs of tiles that
//   player_tile_lists names for map_frame into player_art_buffer and raises
//   player_art_pending, once per change of frame; D0-D6 and A1-A6 change.
// Hurt, death and restart (player_hurt.cpp): the knock-back falls until it lands (or
//   dies below the level), the dead player falls off the screen and costs a life, and
//   the restart waits death_wait frames before it asks for the level reload.
// Loops (player_loops.cpp): player_loop_tunnel sets or clears the loop plane bit of
//   draw_flags on the zone's loop cells and rolls the player up on its tunnel cells.
// Overruns kept as the game has them: a tile list whose runs hold more than 23 tiles
//   writes past player_art_buffer into the work RAM behind it (the position history
//   first); the animation reads script bytes and steps wherever anim_step points.
#pragma once

#include <cstdint>

#include "game_ram.h"
#include "objects/obj_record.h"
#include "routines.h"

// ======== Timers, position history and water =====================================================

// Game RAM.
inline constexpr std::uint32_t player_history = 0xFFCB00;                        // 64 x {word x, word y}
inline constexpr std::uint32_t player_history_index = 0xFFF7A8;                  // word: next entry's offset
inline constexpr std::uint32_t player_history_step = player_history_index + 1;   // byte: += 4

// The fixed slots the water line starts.
inline constexpr std::uint32_t obj_slot_splash = 0xFFD300;      // slot 12
inline constexpr std::uint32_t obj_slot_air_count = 0xFFD340;   // slot 13
static_assert(obj_slot_splash == obj_slot_addr(12) && obj_slot_air_count == obj_slot_addr(13));
inline constexpr std::uint8_t obj_id_splash = 0x08;
inline constexpr std::uint8_t obj_id_air_count = 0x0A;
inline constexpr std::uint8_t air_count_variant_start = 0x81;   // the countdown from the mouth

// Zone 1 has water; zone:act $0103 plays entry 5 of the zone music.
inline constexpr std::uint8_t zone_with_water = 1;
inline constexpr std::uint16_t zone_act_music_5 = 0x0103;
inline constexpr std::uint8_t zone_music_index_5 = 5;
inline constexpr std::uint16_t air_music_threshold = 12;   // below: the countdown music plays

// The speed constants under water.
inline constexpr std::uint16_t player_top_speed_water = 0x300;
inline constexpr std::uint16_t player_accel_water = 6;
inline constexpr std::uint16_t player_decel_water = 0x40;
inline constexpr std::int16_t water_exit_yvel_limit = -0x1000;

// Sounds.
inline constexpr std::uint8_t sound_speed_end = 0xE3;   // the driver's normal tempo
inline constexpr std::uint8_t sfx_splash = 0xAA;

// ROM: one music id per zone (index 5 for zone:act $0103).
inline constexpr std::uint32_t zone_music_table = 0x012CC8;

#define PLAYER_TIMER_ROUTINES(X, ALSO) \
    X(0x012CCE, player_timers)         \
    X(0x012D5E, player_record_history) \
    X(0x012D78, player_water)
GAME_ROUTINES(PLAYER_TIMER_ROUTINES)

// ======== Hurt, death and restart ================================================================

// Player record field.
inline constexpr std::uint32_t obj_death_wait = 0x3A;   // word: frames before the restart

// The game-over and time-over text object in slots 2 and 3, and the words it shows.
inline constexpr std::uint32_t obj_slot_2_frame = obj_slot_2 + obj_map_frame;
inline constexpr std::uint32_t obj_slot_3_frame = obj_slot_3 + obj_map_frame;
inline constexpr std::uint8_t obj_id_game_over_text = 0x39;
inline constexpr std::uint8_t game_over_frame_game = 1;   // slot 3: "game over"
inline constexpr std::uint8_t game_over_frame_time = 2;   // slot 2: "time" of "time over"
inline constexpr std::uint8_t game_over_frame_over = 3;   // slot 3: "over" of "time over"

inline constexpr std::uint16_t hurt_gravity = 0x30;
inline constexpr std::uint16_t hurt_water_lift = 0x20;      // under water the gravity is $10
inline constexpr std::uint16_t death_fall_margin = 0x100;   // below bound_bottom: off the screen
inline constexpr std::uint16_t death_rest_yvel = 0xFFC8;    // -$38: obj_move_fall holds him still
inline constexpr std::uint16_t death_restart_frames = 0x3C;
inline constexpr std::uint8_t music_game_over = 0x8F;
inline constexpr std::uint8_t plc_game_over = 3;

#define PLAYER_HURT_ROUTINES(X, ALSO)  \
    X(0x0137F2, player_hurt)           \
    X(0x013826, player_hurt_collision) \
    X(0x013862, player_death)          \
    X(0x01387E, player_death_fall)     \
    X(0x013902, player_restart_wait)
GAME_ROUTINES(PLAYER_HURT_ROUTINES)

// ======== Loops and tunnels ======================================================================

// Only zones 0 and 3 have loops. special_chunk_ids (camera.h) holds the two loop cells
// and the two tunnel cells.
inline constexpr std::uint8_t zone_loops_a = 0;
inline constexpr std::uint8_t zone_loops_b = 3;
inline constexpr std::uint32_t loop_cell_first = special_chunk_ids;
inline constexpr std::uint32_t loop_cell_second = special_chunk_ids + 1;
inline constexpr std::uint32_t tunnel_cell_first = special_chunk_ids + 2;
inline constexpr std::uint32_t tunnel_cell_second = special_chunk_ids + 3;
inline constexpr std::uint16_t layout_row_bits = 0x380;   // (y >> 1) & $380: the row times 128
inline constexpr std::uint8_t loop_left_edge = 0x2C;      // x within the cell below: plane 0
inline constexpr std::uint8_t loop_right_edge = 0xE0;     // at or above: plane 1
inline constexpr std::uint8_t loop_angle_upside = 0x80;

#define PLAYER_LOOP_ROUTINES(X, ALSO) X(0x013916, player_loop_tunnel)
GAME_ROUTINES(PLAYER_LOOP_ROUTINES)

// ======== Animation ==============================================================================

// ROM: signed word offsets from the table, one per anim_id; the speed modes' scripts.
inline constexpr std::uint32_t player_anim_table = 0x013B48;
inline constexpr std::uint32_t player_script_walk = 0x013B86;
inline constexpr std::uint32_t player_script_run = 0x013B8E;
inline constexpr std::uint32_t player_script_roll = 0x013B96;
inline constexpr std::uint32_t player_script_roll_fast = 0x013B9E;
inline constexpr std::uint32_t player_script_push = 0x013BA6;

inline constexpr std::uint16_t anim_run_speed = 0x600;   // walk below, run from here
inline constexpr std::uint16_t anim_walk_time = 0x800;   // frame time ($800 - s) >> 8
inline constexpr std::uint16_t anim_roll_time = 0x400;   // frame time ($400 - s) >> 8
inline constexpr std::uint8_t anim_flip_mask = 0xFC;     // draw_flags without the flips
inline constexpr std::uint8_t anim_angle_round = 0x10;   // half a frame set of the angle
inline constexpr std::uint8_t anim_frame_set_mask = 6;   // (a >> 4) & 6: twice the set
inline constexpr std::uint8_t anim_flip_both = 3;        // upside down: both flips toggled

#define PLAYER_ANIM_ROUTINES(X, ALSO) \
    X(0x0139C4, player_animate)       \
    X(0x013A0C, player_anim_step)     \
    X(0x013A18, player_anim_show)     \
    X(0x013A22, player_anim_command)  \
    X(0x013A52, player_anim_by_speed)
GAME_ROUTINES(PLAYER_ANIM_ROUTINES)

// ======== Frame tiles ============================================================================

inline constexpr std::uint32_t player_tiles_frame = 0xFFF766;   // byte: frame last loaded
// ROM: signed word offsets from the table, one per map_frame; the tiles, 32 bytes each.
inline constexpr std::uint32_t player_tile_lists = 0x0217FE;
inline constexpr std::uint32_t player_art = 0x021AFE;
inline constexpr std::uint32_t tile_bytes = 0x20;

#define PLAYER_TILE_ROUTINES(X, ALSO)      \
    X(0x013C3E, player_load_frame_tiles)   \
    X(0x013C5A, player_tiles_read_count)   \
    X(0x013C5E, player_tiles_check_count)  \
    X(0x013C62, player_tiles_set_dest)     \
    X(0x013C66, player_tiles_mark_pending) \
    X(0x013C6C, player_tiles_next_entry)   \
    X(0x013C6E, player_tiles_copy_entry)
GAME_ROUTINES(PLAYER_TILE_ROUTINES)

// ======== Dispatch rows ==========================================================================

inline constexpr DispatchEntry player_frame_rows[] = {
    GAME_ROWS(PLAYER_TIMER_ROUTINES)   // display, power-up timers, history, water
    GAME_ROWS(PLAYER_HURT_ROUTINES)    // routines 4, 6 and 8
    GAME_ROWS(PLAYER_LOOP_ROUTINES)    // loops and tunnels
    GAME_ROWS(PLAYER_ANIM_ROUTINES)    // the animation interpreter
    GAME_ROWS(PLAYER_TILE_ROUTINES)    // the frame tiles
};

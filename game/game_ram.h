// game_ram.h — the game's shared work RAM: the variables that several parts of the game
// read and write (the mode, start-up and the V-interrupt's shadows, the frame counters,
// the pads, zone, act and the player's tallies, the HUD and the results counters, the
// player's controls, the camera, its bounds and the split line, the buffers the
// V-interrupt sends to the VDP, the objects' queues, placement and switches, the cues
// and sound requests, the level data, the oscillators and the shared animation counters,
// the bonus stage's grid). Every RAM name that code of two folders uses is here
// (scripts/structure/ram_home.py checks it).
//
// Every name is the 68000 address the routines use (full 24-bit addresses; work RAM is
// reached through the bus, or as m68k_work_ram[addr & 0xFFFF] by code outside the game and
// by tests). Widths are given beside each name. Variables that one family keeps for itself
// stay in that family's header; the object record's fields are in objects/obj_record.h.
#pragma once

#include <cstdint>

// ---- Game mode -----------------------------------------------------------------------------

inline constexpr std::uint32_t game_mode = 0xFFF600;       // byte: GameMode (bit 7 set while a level loads)
inline constexpr std::uint32_t demo_mode = 0xFFFFF0;       // word: $8001 a credits demo
inline constexpr std::uint32_t credits_index = 0xFFFFF4;   // word: the credits page; 0 as the credits start, one more per page (1-8 during its demo)
inline constexpr std::uint32_t level_restart = 0xFFFE02;   // word: non-zero reloads the level
inline constexpr std::uint32_t pause_flag = 0xFFF63A;      // word: 1 while paused
// Object placement mode, and the title screen's button sequences that allow it.
inline constexpr std::uint32_t placement_mode = 0xFFFE08;         // word: object placement mode on
inline constexpr std::uint32_t placement_enabled = 0xFFFFFA;      // word: placement mode allowed
inline constexpr std::uint32_t title_code_placement = 0xFFFFE2;   // byte: flag 2
inline constexpr std::uint32_t title_code_flag3 = 0xFFFFE3;       // byte: flag 3

// GameMode: the values of game_mode.
inline constexpr std::uint8_t gm_splash = 0x00;
inline constexpr std::uint8_t gm_title = 0x04;
inline constexpr std::uint8_t gm_demo = 0x08;
inline constexpr std::uint8_t gm_level = 0x0C;
inline constexpr std::uint8_t gm_bonus = 0x10;
inline constexpr std::uint8_t gm_continue = 0x14;
inline constexpr std::uint8_t gm_ending = 0x18;
inline constexpr std::uint8_t gm_credits = 0x1C;
inline constexpr std::uint8_t game_mode_loading_flag = 0x80;   // set while a level loads

// ---- Start-up, the V-interrupt and the VDP's shadows ----------------------------------------

inline constexpr std::uint32_t work_area = 0xFF0000;            // $FF0000-$FFFDFF, cleared at every start
inline constexpr std::uint32_t game_stack_top = 0xFFFE00;       // A7 of the game at start-up (the system area's start)
inline constexpr std::uint32_t console_version = 0xFFFFF8;      // byte: version register & $C0
inline constexpr std::uint32_t vint_tick_count = 0xFFF628;      // byte
inline constexpr std::uint32_t vdp_reg1_shadow = 0xFFF60C;      // word: the register 1 command
inline constexpr std::uint32_t hscroll_fg_base = 0xFFF61A;      // word; with hscroll_bg_base one long
inline constexpr std::uint32_t hscroll_bg_base = 0xFFF61C;      // word
inline constexpr std::uint32_t hint_reg_shadow = 0xFFF624;      // word: $8Axx H-interrupt line command
inline constexpr std::uint32_t hint_line = 0xFFF625;            // byte: low byte of hint_reg_shadow
inline constexpr std::uint32_t split_active = 0xFFF64E;         // byte: send pal_alt_current instead
inline constexpr std::uint32_t player_art_buffer = 0xFFC800;    // $2E0 bytes
inline constexpr std::uint32_t player_art_pending = 0xFFF767;   // byte: player_art_buffer waits to be sent
inline constexpr std::uint32_t random_seed = 0xFFF636;          // long

// ---- Frame counters ------------------------------------------------------------------------

inline constexpr std::uint32_t vbl = 0xFFF62A;                       // byte: V-blank request, 0 = lag frame
inline constexpr std::uint32_t fcnt = 0xFFFE0C;                      // long: frames, lag frames included
inline constexpr std::uint32_t frame_timer = 0xFFF614;               // word: counted down to 0
inline constexpr std::uint32_t level_frames = 0xFFFE04;              // word: counted once a level frame
inline constexpr std::uint32_t fcnt_low_byte = fcnt + 3;             // byte: frame counter, low byte
inline constexpr std::uint32_t level_frames_lo = level_frames + 1;   // byte: low byte of the count

// ---- Pads ----------------------------------------------------------------------------------

inline constexpr std::uint32_t joy_held = 0xFFF602;           // byte: the buttons the player's code reads
inline constexpr std::uint32_t joy_press = 0xFFF603;          // byte: ... newly pressed
inline constexpr std::uint32_t pad1_held = 0xFFF604;          // byte: bit 7 Start, 6 A, 5 C, 4 B, 3-0 RLDU
inline constexpr std::uint32_t pad1_press = 0xFFF605;         // byte: newly pressed
inline constexpr std::uint32_t pad2_held = 0xFFF606;          // byte
inline constexpr std::uint32_t pad2_press = 0xFFF607;         // byte
inline constexpr std::uint32_t joy_lock = 0xFFF7CC;           // byte: a script writes joy_held itself
inline constexpr std::uint32_t demo_input_index = 0xFFF790;   // word: byte offset of the pair
inline constexpr std::uint32_t demo_input_timer = 0xFFF792;   // byte: frames left of the pair

inline constexpr std::uint8_t pad_bit_start = 7;
inline constexpr std::uint8_t pad_bit_a = 6;
inline constexpr std::uint8_t pad_bit_c = 5;
inline constexpr std::uint8_t pad_bit_b = 4;

// ---- Zone, act and the player's tallies ----------------------------------------------------

inline constexpr std::uint32_t zone = 0xFFFE10;                      // byte
inline constexpr std::uint32_t act = 0xFFFE11;                       // byte: 0-3 (the word at zone is zone:act)
inline constexpr std::uint32_t lives = 0xFFFE12;                     // byte: 0 blocks pausing
inline constexpr std::uint32_t continues = 0xFFFE18;                 // byte
inline constexpr std::uint32_t rings = 0xFFFE20;                     // word
inline constexpr std::uint32_t score = 0xFFFE26;                     // long: at most 999999
inline constexpr std::uint32_t collected_count = 0xFFFE57;           // byte: special items won, 0-6
inline constexpr std::uint32_t zone_act = zone;                      // word: zone:act
inline constexpr std::uint32_t bonus_stage_number = 0xFFFE16;        // byte
inline constexpr std::uint32_t collected_list = 0xFFFE58;            // 8 bytes cleared
inline constexpr std::uint32_t air_left = 0xFFFE14;                  // word: seconds of air left
inline constexpr std::uint32_t ring_life_flags = 0xFFFE1B;           // byte: bit 1 life at 100, 2 at 200
inline constexpr std::uint32_t power_shield = 0xFFFE2C;              // byte
inline constexpr std::uint32_t power_invincible = 0xFFFE2D;          // byte
inline constexpr std::uint32_t power_speed = 0xFFFE2E;               // byte: the speed item runs
inline constexpr std::uint32_t power_spare = 0xFFFE2F;               // byte
inline constexpr std::uint32_t checkpoint_number = 0xFFFE30;         // byte: non-zero restores
inline constexpr std::uint32_t checkpoint_split_active = 0xFFFE53;   // byte: saved split_active
inline constexpr std::uint32_t chain_counter = 0xFFF7D0;             // word: +2 per enemy destroyed
inline constexpr std::uint32_t boss_clear_state = 0xFFF7A7;          // byte: non-zero after a boss
inline constexpr std::uint32_t large_ring_entered = 0xFFF7CD;        // byte: 1 = bonus stage next

// ---- The HUD's clock and requests, and the results counters ---------------------------------

inline constexpr std::uint32_t time_over_flag = 0xFFFE1A;             // byte: 1 after a time over
inline constexpr std::uint32_t hud_lives_dirty = 0xFFFE1C;            // byte: redraw the lives
inline constexpr std::uint32_t hud_rings_dirty = 0xFFFE1D;            // byte: bit 7 = reset the ring cells
inline constexpr std::uint32_t hud_time_running = 0xFFFE1E;           // byte: the clock advances
inline constexpr std::uint32_t hud_score_dirty = 0xFFFE1F;            // byte: redraw the score
inline constexpr std::uint32_t level_time = 0xFFFE22;                 // long: 0, minutes, seconds, frames
inline constexpr std::uint32_t level_time_seconds = level_time + 2;   // byte: 0-59
inline constexpr std::uint32_t level_time_frames = level_time + 3;    // byte: 0-59
inline constexpr std::uint32_t time_bonus = 0xFFF7D2;                 // word: first results counter
inline constexpr std::uint32_t ring_bonus = 0xFFF7D4;                 // word: second results counter
inline constexpr std::uint32_t results_tally_flag = 0xFFF7D6;         // byte: draw both results counters

// ---- The player's controls -------------------------------------------------------------------

inline constexpr std::uint32_t player_ctrl_lock = 0xFFF7C8;    // byte: bit 7 = no contact
inline constexpr std::uint32_t player_top_speed = 0xFFF760;    // word: $600 normally
inline constexpr std::uint32_t player_accel = 0xFFF762;        // word: $C normally
inline constexpr std::uint32_t player_decel = 0xFFF764;        // word: $80 normally
inline constexpr std::uint32_t zone_push_active = 0xFFF7C7;    // byte: a zone push moves him
inline constexpr std::uint32_t zone_push_block = 0xFFF7C9;     // byte: objects hold the player
inline constexpr std::uint32_t zone_slide_active = 0xFFF7CA;   // byte: the zone's slide drives
inline constexpr std::uint32_t terrain_index_ptr = 0xFFF796;   // long: the zone's collision index
inline constexpr std::uint32_t bonus_spin_speed = 0xFFF782;    // word

// ---- Camera --------------------------------------------------------------------------------

inline constexpr std::uint32_t camera_block = 0xFFF700;       // 8 longs: scrl, camera_y, bg1-bg3 x/y
inline constexpr std::uint32_t scrl = camera_block;           // word: camera x
inline constexpr std::uint32_t camera_y = camera_block + 4;   // word
// The background layers of camera_block (16.16 longs, the pixel word first).
inline constexpr std::uint32_t bg1_x = 0xFFF708;
inline constexpr std::uint32_t bg1_y = 0xFFF70C;
inline constexpr std::uint32_t bg2_x = 0xFFF710;
inline constexpr std::uint32_t bg2_y = 0xFFF714;
inline constexpr std::uint32_t bg3_x = 0xFFF718;
inline constexpr std::uint32_t bg3_y = 0xFFF71C;
// The background y at which the background drawing switches from layer 1's x to layer 2's.
inline constexpr std::uint32_t bg_split_y = 0xFFF7F0;               // word
inline constexpr std::uint32_t redraw_block = 0xFFF754;             // 2 longs: the redraw bits
inline constexpr std::uint32_t redraw_fg = redraw_block;            // byte: bits 0-3 top/bottom/left/right
inline constexpr std::uint32_t camera_snapshot = 0xFFFF10;          // CameraSnapshot: copy of camera_block
inline constexpr std::uint32_t camera_snapshot_redraw = 0xFFFF30;   // ... and of redraw_block

// The level's bounds, the camera's state and the level events.
inline constexpr std::uint32_t bound_target_bottom = 0xFFF726;   // word: bound_bottom eases to it
inline constexpr std::uint32_t bound_left = 0xFFF728;            // word: smallest camera x
inline constexpr std::uint32_t bound_right = 0xFFF72A;           // word: largest camera x
inline constexpr std::uint32_t bound_top = 0xFFF72C;             // word: smallest camera y
inline constexpr std::uint32_t bound_bottom = 0xFFF72E;          // word: largest camera y
inline constexpr std::uint32_t bound_bottom_moving = 0xFFF75C;   // byte
inline constexpr std::uint32_t cam_y_offset = 0xFFF73E;          // word: screen y the player is held at
inline constexpr std::uint32_t event_routine = 0xFFF742;         // byte: level-event state
inline constexpr std::uint32_t scroll_lock = 0xFFF744;           // byte: non-zero stops scrolling
inline constexpr std::uint32_t event_boss_active = 0xFFF7AA;     // byte: a boss fight runs
inline constexpr std::uint32_t special_chunk_ids = 0xFFF7AC;     // 4 bytes
// The split line (the water line).
inline constexpr std::uint32_t split_height = 0xFFF646;        // word: the water line's level y
inline constexpr std::uint32_t split_mean_height = 0xFFF648;   // word: ... without the wave
inline constexpr std::uint32_t split_flags = 0xFFF64D;         // byte: act routine state

// A camera_block variable's copy in camera_snapshot.
constexpr std::uint32_t camera_snapshot_of(std::uint32_t camera_var) {
    return camera_snapshot + (camera_var - camera_block);
}

// ---- Buffers the V-interrupt sends to the VDP ----------------------------------------------

inline constexpr std::uint32_t pal_current = 0xFFFB00;                 // PaletteBuffer: 64 words
inline constexpr std::uint32_t pal_alt_current = 0xFFFA80;             // PaletteBuffer: 64 words
inline constexpr std::uint32_t pal_target = 0xFFFB80;                  // PaletteBuffer: fade target
inline constexpr std::uint32_t pal_target_line2 = pal_target + 0x40;   // word: its first colour
inline constexpr std::uint32_t fade_start = 0xFFF626;                  // byte; with fade_count the range word
inline constexpr std::uint32_t fade_step_delay = 0xFFF794;             // word: frames to the next fade step
inline constexpr std::uint32_t hscroll_buffer = 0xFFCC00;              // $380 bytes
inline constexpr std::uint32_t sprite_attr_buffer = 0xFFF800;          // $280 bytes
inline constexpr std::uint32_t vscroll_fg = 0xFFF616;                  // word; with vscroll_bg one long
inline constexpr std::uint32_t vscroll_bg = 0xFFF618;                  // word

// ---- Objects: the display queue, the sprite count, placement and switches --------------------

inline constexpr std::uint32_t display_queue = 0xFFAC00;   // 8 levels of $80 bytes
inline constexpr std::uint32_t sprite_count = 0xFFF62C;    // byte: entries of the last build
inline constexpr std::uint32_t respawn_flags = 0xFFFC00;
inline constexpr std::uint32_t respawn_count_right = respawn_flags;      // byte
inline constexpr std::uint32_t respawn_count_left = respawn_flags + 1;   // byte
inline constexpr std::uint32_t respawn_bytes = respawn_flags + 2;        // byte n: respawn number n
inline constexpr std::uint32_t objlayout_routine = 0xFFF76C;             // byte: 0 initialise, 2 update
inline constexpr std::uint32_t objlayout_last_chunk = 0xFFF76E;          // word: camera x & $FF80
inline constexpr std::uint32_t objlayout_right = 0xFFF770;               // long: right cursor
inline constexpr std::uint32_t objlayout_left = 0xFFF774;                // long: left cursor
// 16 bytes, one per switch number; the press switch writes the word at the first two.
inline constexpr std::uint32_t switch_flags = 0xFFF7E0;
inline constexpr std::uint32_t switch_flags_0f = switch_flags + 0x0F;   // byte: the last switch
// word: y of the vertical crusher's main block after its move; bit 15 is set by a push
// block resting on it.
inline constexpr std::uint32_t crusher_y = 0xFFF7A4;

// ---- Pattern-load cues and sound requests ----------------------------------------------------

inline constexpr std::uint32_t plc = 0xFFF680;                // 16 PlcEntry records
inline constexpr std::uint32_t plc_tiles_left = 0xFFF6F8;     // word: 0 = no cue running
inline constexpr std::uint32_t tiles_code_table = 0xFFAA00;   // 256 words: L << 8 | n << 4 | colour
inline constexpr std::uint32_t snd_pause_state = 0xFFF003;    // byte: 1 pause, $80 resume
inline constexpr std::uint32_t snd_next_id = 0xFFF009;        // byte: the sound chosen to start next
inline constexpr std::uint32_t snd_queue = 0xFFF00A;          // three request bytes
inline constexpr std::uint32_t snd_queue_a = snd_queue;

// ---- Level data ----------------------------------------------------------------------------

// The level layout: 8 rows of 128 chunk ids, the foreground at +0..+$3F, the background at
// +$40..+$7F; id 0 is empty.
inline constexpr std::uint32_t layout_rows = 0xFFA400;
inline constexpr std::uint32_t layout_row_count = 8;
inline constexpr std::uint32_t layout_row_size = 0x80;
inline constexpr std::uint32_t layout_background = 0x40;   // offset of the background half
inline constexpr std::uint32_t layout_columns = 0x40;      // columns of each half
// Chunks of 256 x 256 pixels, 16 x 16 block words each: chunk n at (n - 1) x chunk_size.
inline constexpr std::uint32_t chunk_buffer = 0xFF0000;
inline constexpr std::uint32_t chunk_size = 0x200;
// Block definitions: four pattern words each (two rows of two 8 x 8 cells).
inline constexpr std::uint32_t block_buffer = 0xFFB000;
inline constexpr std::uint32_t block_size = 8;
inline constexpr std::uint32_t layout_fg_r2c6 = layout_rows + 2 * layout_row_size + 6;   // byte

// The shared animation counters the level loop steps each frame: a timer and a frame
// each (the fourth: the thrown rings' lifetime and frame, and an accumulator).
inline constexpr std::uint32_t sync_anim0_timer = 0xFFFEC0;   // byte
inline constexpr std::uint32_t sync_anim0_frame = 0xFFFEC1;   // byte: 0-7 every 12 frames
inline constexpr std::uint32_t sync_anim1_timer = 0xFFFEC2;   // byte
inline constexpr std::uint32_t sync_anim1_frame = 0xFFFEC3;   // byte: the rings' frame 0-3
inline constexpr std::uint32_t sync_anim2_timer = 0xFFFEC4;   // byte
inline constexpr std::uint32_t sync_anim2_frame = 0xFFFEC5;   // byte: 0-5 every 8 frames
inline constexpr std::uint32_t sync_anim3_timer = 0xFFFEC6;   // byte: runs down from $FF
inline constexpr std::uint32_t sync_anim3_frame = 0xFFFEC7;   // byte: 0-3, slowing down
inline constexpr std::uint32_t sync_anim3_accum = 0xFFFEC8;   // word

// The oscillators: oscillator n's value word is at osc_table + 4 n, its velocity word 2
// bytes on; objects read the value's high byte as an offset of 0-255.
inline constexpr std::uint32_t osc_table = 0xFFFE60;        // 16 x {word value, word velocity}
inline constexpr std::uint32_t osc0_value_hi = osc_table;   // byte: oscillator 0's wave
inline constexpr std::uint32_t osc1_value = osc_table + 1 * 4;
inline constexpr std::uint32_t osc2_value = osc_table + 2 * 4;
inline constexpr std::uint32_t osc3_value = osc_table + 3 * 4;
inline constexpr std::uint32_t osc4_value = osc_table + 4 * 4;
inline constexpr std::uint32_t osc5_value = osc_table + 5 * 4;
inline constexpr std::uint32_t osc7_value = osc_table + 7 * 4;
inline constexpr std::uint32_t osc8_value = osc_table + 8 * 4;
inline constexpr std::uint32_t osc9_value = osc_table + 9 * 4;
inline constexpr std::uint32_t osc10_value = osc_table + 10 * 4;
inline constexpr std::uint32_t osc10_velocity = osc10_value + 2;
inline constexpr std::uint32_t osc11_value = osc_table + 11 * 4;
inline constexpr std::uint32_t osc11_velocity = osc11_value + 2;
inline constexpr std::uint32_t osc12_value = osc_table + 12 * 4;
inline constexpr std::uint32_t osc12_velocity = osc12_value + 2;
inline constexpr std::uint32_t osc13_value = osc_table + 13 * 4;
inline constexpr std::uint32_t osc13_velocity = osc13_value + 2;
// Animated art: the art buffer in RAM, the one-shot's countdown and the path group.
inline constexpr std::uint32_t artanim_ram_d1 = 0xFF9400;      // 2 frames of 16 tiles
inline constexpr std::uint32_t artanim_countdown = 0xFFF7BE;   // word: one-shot art bytes left
inline constexpr std::uint32_t path_group_active = 0xFFF7C0;   // byte: reverses B's and E's turns

// ---- The bonus stage -----------------------------------------------------------------------

// Rotation angle, 128 x 128 cell grid and the table of 8-byte cell types (+0 long sprite
// map, +5 byte frame, +6 word tile base).
inline constexpr std::uint32_t bonus_angle = 0xFFF780;   // word; its byte & $FC is the angle
inline constexpr std::uint32_t bonus_cell_grid = 0xFF0000;
inline constexpr std::uint32_t bonus_cell_grid_size = 128;
inline constexpr std::uint32_t bonus_cell_table = 0xFF4000;
inline constexpr std::uint32_t bonus_cell_type_size = 8;
// BonusCellType fields (bonus_cell_table + 8 v for cell value v).
inline constexpr std::uint32_t bonus_celltype_map = 0;          // long: SpriteMapTable (24 bits)
inline constexpr std::uint32_t bonus_celltype_frame = 4;        // word: mapping frame
inline constexpr std::uint32_t bonus_celltype_frame_byte = 5;   // byte: its low byte
inline constexpr std::uint32_t bonus_celltype_art = 6;          // word: added to each piece

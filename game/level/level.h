// level.h — the level mode: the level load and the level frame loop with the end of a
// demo, demo input playback, the oscillators, the shared animation counters and the
// end-of-act check, the split line of zone 1 and zone 1's two effects on the player.
//
// Load (level_load.cpp): level_mode fades out, queues the art, clears the level's RAM,
//   sets up the VDP, palettes, music and title card, the camera, level data and planes,
//   places the fixed objects, clears the per-life counters, prepares demo input, fades
//   lines 1-3 in and falls into level_loop. Its pieces are entries of their own
//   (loc_XXXXXX), each going on into the next. demo_mode tells the three kinds of run:
//   0 play, 1 title demo, negative ($8001) credits demo (no music, title card, HUD sprite).
// Loop (level_loop.cpp): one frame per pass; level_restart reloads the level in play and
//   ends a demo; a demo's end fades the whole palette out over 60 frames and goes to mode
//   0 (mode $1C in a credits demo); any other mode change returns to the main loop.
// Demo input (demo_input.cpp): demo_input_update overwrites pad1_held/pad1_press with the
//   recorded stream ({buttons, duration} pairs) and lets a real Start end a title demo;
//   demo_recorder (called by nothing) keeps such a list in cartridge space.
// Oscillators and counters (oscillators.cpp): 16 oscillators {value, velocity} swing
//   around their centres unless the player is dying; four shared animation counters; the
//   end-of-act check locks bound_left 256 px short of bound_right and replaces the cues.
// Split line (split_line.cpp): zone 1's line between the normal and the alternate
//   palette: the act routine sets a target height, the mean eases toward it by split_step,
//   oscillator 0 adds a wave; the line's screen row goes to hint_line, and split_active
//   says the whole screen lies below it.
// Zone effects (zone_effects.cpp): zone 1's push rectangles carry the player right; its
//   slide chunks set his ground speed from a table.
// Rows: level_mode_rows, one per 68000 entry of the lists below (routines.h).
// Every table is read through the bus from the user's image; its contents are the image's.
// Not here: the HUD (hud.h), the camera and scroll update, the player's own code, the
//   title card and water surface objects, the V-interrupt that shows the split.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // layout_rows, layout_row_size
#include "objects/obj_record.h"
#include "routines.h"

// ---- Level load -------------------------------------------------------------------------------

// The areas the load clears, one long at a time from the low address up (longs - 1).
inline constexpr std::uint32_t level_clear_objects_longs = 0x7FF;    // $FFD000-$FFEFFF
inline constexpr std::uint32_t level_clear_vars = vint_tick_count;   // $FFF628-$FFF67F
inline constexpr std::uint32_t level_clear_vars_longs = 21;
inline constexpr std::uint32_t level_clear_camera_longs = 63;   // $FFF700-$FFF7FF
inline constexpr std::uint32_t level_clear_osc = 0xFFFE60;      // $FFFE60-$FFFF7F
inline constexpr std::uint32_t level_clear_osc_longs = 71;

inline constexpr std::uint32_t obj_slot_30 = obj_table + 30 * obj_record_size;   // water surfaces
inline constexpr std::uint32_t obj_slot_31 = obj_table + 31 * obj_record_size;
inline constexpr std::uint32_t title_card_target_x = 0x30;   // word: a title-card part's goal x
inline constexpr std::uint8_t obj_id_title_card = 0x34;
inline constexpr std::uint8_t obj_id_water_surface = 0x1B;
inline constexpr std::uint16_t water_surface_x_left = 0x0060;
inline constexpr std::uint16_t water_surface_x_right = 0x0120;

// VDP register commands of the level screen.
inline constexpr std::uint16_t vdp_level_scroll_mode = 0x8B03;   // per-line H, whole-screen V
inline constexpr std::uint16_t vdp_level_plane_a = 0x8230;       // plane A at $C000
inline constexpr std::uint16_t vdp_level_plane_b = 0x8407;       // plane B at $E000
inline constexpr std::uint16_t vdp_level_sprites = 0x857C;       // sprite table at $F800
inline constexpr std::uint16_t vdp_level_plane_size = 0x9001;    // 64 x 32 cells
inline constexpr std::uint16_t vdp_level_hint_off = 0x8004;
inline constexpr std::uint16_t vdp_level_backdrop = 0x8720;    // line 2, colour 0
inline constexpr std::uint16_t vdp_level_hint_line = 0x8ADF;   // H-interrupt counter 223
inline constexpr std::uint16_t vdp_level_hint_on = 0x8014;
inline constexpr std::uint32_t vdp_title_card_art_write = 0x70000002;   // VRAM $B000

inline constexpr std::uint8_t sound_music_fade = 0xE0;
inline constexpr std::uint8_t zone_split = 1;               // the zone with the split line
inline constexpr std::uint16_t zone_act_music_6 = 0x0502;   // zone:act with music entry 6
inline constexpr std::uint8_t pal_id_level = 3;
inline constexpr std::uint8_t pal_id_split_alt = 0x0F;
inline constexpr std::uint8_t pal_id_split_alt_act3 = 0x10;
inline constexpr std::uint8_t pal_id_split_alt_target = 0x0B;
inline constexpr std::uint8_t pal_id_split_alt_target_act3 = 0x0D;
inline constexpr std::uint16_t demo_length_play = 1800;
inline constexpr std::uint16_t demo_length_credits = 540;
inline constexpr std::uint16_t demo_length_credits_4 = 510;   // credits entry 4
inline constexpr std::uint8_t plc_id_level = 1;
inline constexpr std::uint8_t plc_id_title_card_leave = 2;
inline constexpr std::uint8_t plc_id_zone_art_base = 0x15;   // + zone

// ROM.
inline constexpr std::uint32_t zone_music_ids = 0x00379A;         // 8 bytes: music id by index
inline constexpr std::uint32_t title_card_art = 0x038D5A;         // PackedTiles
inline constexpr std::uint32_t demo_streams = 0x004080;           // longs by zone; entry 6 bonus
inline constexpr std::uint32_t credits_demo_streams = 0x0040A0;   // longs by credits_index - 1
inline constexpr std::uint32_t terrain_index_table = 0x004100;    // 6 longs by zone

// ---- Level frame loop and demo end ------------------------------------------------------------

inline constexpr std::uint8_t vbl_level = 0x08;
inline constexpr std::uint8_t vbl_level_cues = 0x0C;
inline constexpr std::uint16_t demo_fade_frames = 60;
inline constexpr std::uint16_t demo_fade_step_frames = 2;   // frames between two steps - 1

// ---- Demo input -----------------------------------------------------------------------------

inline constexpr std::uint32_t demo_record_buffer = 0x080000;   // cartridge space
inline constexpr std::uint16_t demo_record_wrap = 0x3FF;
inline constexpr std::uint32_t demo_pair_duration = 1;   // byte offset in a DemoInput pair
inline constexpr std::uint32_t demo_next_duration = 3;   // ... of the next pair's duration
inline constexpr std::uint8_t demo_stream_bonus = 6;     // demo_streams entry of the bonus stage

// ---- Oscillators --------------------------------------------------------------------------------

inline constexpr std::uint32_t osc_control = 0xFFFE5E;      // word: bit 15 - n = oscillator n shrinks
inline constexpr std::uint32_t osc_init_block = 0x00412C;   // ROM: 33 words
inline constexpr std::uint32_t osc_params = 0x0041C6;       // ROM: 16 x {accel, centre}
inline constexpr std::uint32_t osc_count = 16;
inline constexpr std::uint32_t osc_block_words = 33;

// ---- Shared animation counters and the end of an act --------------------------------------------

inline constexpr std::uint16_t act_end_margin = 0x100;
inline constexpr std::uint8_t act_no_end_lock = 2;
inline constexpr std::uint8_t plc_id_act_end = 0x12;

// ---- Split line ---------------------------------------------------------------------------------

inline constexpr std::uint32_t split_target_height = 0xFFF64A;      // word: where the act wants it
inline constexpr std::uint32_t split_step = 0xFFF64C;               // byte: pixels per frame
inline constexpr std::uint32_t split_switch_a = switch_flags + 5;   // byte
inline constexpr std::uint32_t split_switch_b = switch_flags + 8;   // byte
inline constexpr std::uint16_t split_row_off_screen = 223;
inline constexpr std::uint8_t split_chunk_act2 = 0x4B;
inline constexpr std::uint8_t sound_split_act2 = 0xB7;
inline constexpr std::uint32_t split_start_heights = 0x003C2A;   // ROM: 4 words by act
inline constexpr std::uint32_t split_act_table = 0x003C5C;       // ROM: 4 offsets from here

// ---- Zone effects -------------------------------------------------------------------------------

inline constexpr std::uint32_t push_rect_table = 0x003F0C;   // ROM: 5 PushRects
inline constexpr std::uint32_t push_rect_size = 8;
inline constexpr std::uint32_t push_rect_left = 0;
inline constexpr std::uint32_t push_rect_top = 2;
inline constexpr std::uint32_t push_rect_right = 4;
inline constexpr std::uint32_t push_rect_bottom = 6;
inline constexpr std::uint32_t slide_speeds = 0x003FC0;      // ROM: 7 signed bytes
inline constexpr std::uint32_t slide_chunk_ids = 0x003FC8;   // ROM: 7 bytes
inline constexpr std::uint32_t slide_entries = 7;
inline constexpr std::uint8_t sound_zone_effect = 0xD0;
inline constexpr std::uint8_t push_anim = 0x0F;
inline constexpr std::uint8_t slide_anim = 0x1B;
inline constexpr std::uint16_t push_xvel = 0x0400;
inline constexpr std::uint16_t slide_input_lock = 5;

// ---- Routines -----------------------------------------------------------------------------------

// The level load, its pieces, and the collision index step.
#define LEVEL_MODE_LOAD_ROUTINES(X, ALSO)   \
    X(0x0037A2, level_mode)                 \
    X(0x0037B6, level_mode_clear_cues)      \
    X(0x0037FC, level_mode_queue_cues)      \
    X(0x003802, level_mode_clear_ram)       \
    X(0x0038AE, level_mode_air)             \
    X(0x0038D2, level_mode_alt_palette)     \
    X(0x0038E2, level_mode_music_check)     \
    X(0x0038F8, level_mode_music_0502)      \
    X(0x003902, level_mode_music_request)   \
    X(0x003916, level_mode_card_wait)       \
    X(0x003946, level_mode_target_palette)  \
    X(0x003982, level_mode_placement)       \
    X(0x003996, level_mode_pad_clear)       \
    X(0x0039C2, level_mode_first_run)       \
    X(0x0039E8, level_mode_life_clear)      \
    X(0x003A4E, level_mode_demo_timer)      \
    X(0x003A78, level_mode_alt_target)      \
    X(0x003A8C, level_mode_alt_target_load) \
    X(0x003A90, level_mode_wait_count)      \
    X(0x003A94, level_mode_wait_frames)     \
    X(0x003AC4, level_mode_credits_cues)    \
    X(0x003ADC, level_mode_enter_loop)      \
    X(0x0040F0, terrain_index_load)
GAME_ROUTINES(LEVEL_MODE_LOAD_ROUTINES)

// The level frame loop and the end of a demo.
#define LEVEL_MODE_LOOP_ROUTINES(X, ALSO) \
    X(0x003AE2, level_loop)               \
    X(0x003B10, level_loop_scroll)        \
    X(0x003B14, level_loop_frame_rest)    \
    X(0x003B50, level_loop_demo_check)    \
    X(0x003B6E, level_loop_demo_end)      \
    X(0x003B88, level_loop_fade_setup)    \
    X(0x003B98, level_loop_fade_frame)    \
    X(0x003BC8, level_loop_fade_check)
GAME_ROUTINES(LEVEL_MODE_LOOP_ROUTINES)

// Demo input.
#define LEVEL_MODE_DEMO_ROUTINES(X, ALSO) \
    X(0x003FD0, demo_input_update)        \
    X(0x003FD8, demo_recorder)            \
    X(0x004010, demo_input_play)
GAME_ROUTINES(LEVEL_MODE_DEMO_ROUTINES)

// Oscillators, the shared animation counters (ending at the bare return $004272) and the
// end-of-act check.
#define LEVEL_MODE_OSC_ROUTINES(X, ALSO) \
    X(0x004118, osc_init)                \
    X(0x00416E, osc_update)              \
    X(0x004206, sync_anims_update)       \
    X(0x00421C, sync_anim1_update)       \
    X(0x004232, sync_anim2_update)       \
    X(0x004250, sync_anim3_update)       \
    X(0x004274, act_end_check)
GAME_ROUTINES(LEVEL_MODE_OSC_ROUTINES)

// The split line and zone 1's effects.
#define LEVEL_MODE_SPLIT_ROUTINES(X, ALSO) \
    X(0x003BD0, split_line_update)         \
    X(0x003C32, split_act_dispatch)        \
    X(0x003C64, split_act0)                \
    X(0x003CF6, split_act1)                \
    X(0x003D18, split_act2)                \
    X(0x003E1C, split_act3)                \
    X(0x003E32, zone_effect_push)          \
    X(0x003F34, zone_effect_slide)         \
    X(0x003F7C, zone_slide_apply)
GAME_ROUTINES(LEVEL_MODE_SPLIT_ROUTINES)

inline constexpr DispatchEntry level_mode_rows[] = {
    GAME_ROWS(LEVEL_MODE_LOAD_ROUTINES)    // level load, its pieces, the collision index
    GAME_ROWS(LEVEL_MODE_LOOP_ROUTINES)    // frame loop, demo end and closing fade
    GAME_ROWS(LEVEL_MODE_DEMO_ROUTINES)    // demo input playback and recorder
    GAME_ROWS(LEVEL_MODE_OSC_ROUTINES)     // oscillators, shared counters, end of act
    GAME_ROWS(LEVEL_MODE_SPLIT_ROUTINES)   // split line, zone effects
};

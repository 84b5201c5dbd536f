// credits.h — the credits sequence (game mode $1C), the objects of its final screen and
// the objects of the ending scene (game mode $18).
//
// Credits (credits.cpp): each call of credits_mode shows one page of text (the screen
//   sprite, type $8A, in slot 2), prepares the demo of that page (credits_next_entry:
//   zone:act, demo_mode $8001, game_mode $08) and waits at least 120 frames for the
//   demo's art; after the ninth page the final screen runs until Start, its 1800-frame
//   timer or a change of game_mode, then game_mode 0.
// Final screen objects (credits_objects.cpp): the figure (type $8B, slot 2) animates and
//   at each routine advance of its script sends the icons of the special items not won
//   (type $8C, slots 32 on) half way round a circle, the next send back again.
// Ending objects (ending_objects.cpp): the ending figure (type $87, slot 0) replaces the
//   player, calls the six items (type $88, slots 16-21) that circle it when all were
//   won, starts and ends the white flash through level_restart and calls the banner
//   (type $89, slot 16), which sets game_mode $1C two seconds after it stops.
// Rows: credits_rows, one per 68000 entry of the lists below (routines.h); the bare
//   returns of these routines are game_shared_rts's entries (system/startup.h).
// Every table, script and mapping is read through the bus from the user's image.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // checkpoint_number
#include "objects/obj_record.h"
#include "routines.h"
#include "screens/screens.h"   // title_intro_text_tiles

// ---- Credits sequence ------------------------------------------------------------------------

inline constexpr std::uint32_t checkpoint_block = checkpoint_number;   // 9 longs from here

inline constexpr std::uint32_t credits_demo_zones = 0x0058F8;                 // ROM: zone:act words by page
inline constexpr std::uint32_t credits_demo_checkpoint = 0x005908;            // ROM: 9 longs
inline constexpr std::uint32_t credits_font_tiles = title_intro_text_tiles;   // PackedTiles
inline constexpr std::uint32_t vdp_credits_font_write = 0x74000002;           // VRAM $B400

inline constexpr std::uint16_t credits_pages = 9;             // credits_index of the final screen
inline constexpr std::uint16_t credits_page_checkpoint = 4;   // the demo started at a checkpoint
inline constexpr std::uint16_t credits_demo_mode = 0x8001;
inline constexpr std::uint16_t credits_page_frames = 120;
inline constexpr std::uint16_t credits_final_frames = 1800;
inline constexpr std::uint16_t credits_demo_lives = 3;
inline constexpr std::uint8_t vbl_credits = 4;
inline constexpr std::uint8_t plc_id_objects = 1;
inline constexpr std::uint8_t plc_id_final_screen = 0x1D;
inline constexpr std::uint8_t pal_id_credits = 3;
inline constexpr std::uint8_t pal_id_final_screen = 0x13;
inline constexpr std::uint8_t obj_id_screen_sprite = 0x8A;
inline constexpr std::uint8_t obj_id_final_figure = 0x8B;
inline constexpr std::uint8_t obj_id_final_item = 0x8C;

// VDP register commands of the credits screens.
inline constexpr std::uint16_t vdp_credits_hint_off = 0x8004;
inline constexpr std::uint16_t vdp_credits_plane_a = 0x8230;      // plane A at $C000
inline constexpr std::uint16_t vdp_credits_plane_b = 0x8407;      // plane B at $E000
inline constexpr std::uint16_t vdp_credits_plane_size = 0x9001;   // 64 x 32 cells
inline constexpr std::uint16_t vdp_credits_window = 0x9200;       // window vertical position 0
inline constexpr std::uint16_t vdp_credits_scroll_mode = 0x8B03;
inline constexpr std::uint16_t vdp_credits_backdrop = 0x8720;   // line 2, colour 0

// Longs - 1 of the two clears.
inline constexpr std::uint16_t credits_clear_objects_longs = 0x7FF;
inline constexpr std::uint16_t credits_clear_palette_longs = 0x1F;

// ---- Final screen objects --------------------------------------------------------------------

inline constexpr std::uint32_t obj_slot_32 = 0xFFD800;   // the first item icon
static_assert(obj_slot_32 == obj_slot_addr(32));
inline constexpr std::uint32_t final_figure_routines = 0x0059F6;   // ROM: 4 offsets from here
inline constexpr std::uint32_t final_figure_anims = 0x005AA2;      // ROM: AnimScriptTable
inline constexpr std::uint32_t final_figure_mappings = 0x005BBC;   // ROM: SpriteMapTable
inline constexpr std::uint32_t final_item_routines = 0x005AD6;     // ROM: 2 offsets from here
inline constexpr std::uint32_t final_item_mappings = 0x00577A;     // ROM: SpriteMapTable

inline constexpr std::uint32_t final_figure_wait = 0x30;   // word: frames left of the wait
inline constexpr std::uint16_t final_figure_x = 0x120;
inline constexpr std::uint16_t final_figure_y = 0xF4;
inline constexpr std::uint16_t final_figure_tile_base = 0x03E1;
inline constexpr std::uint16_t final_figure_wait_frames = 112;
inline constexpr std::uint8_t final_figure_step = 2;   // angle units per frame of a send

// Item icon (and the ending's circling items): the circle's words.
inline constexpr std::uint32_t item_delay_reload = 0x1F;   // byte: the icon's delay
inline constexpr std::uint32_t item_centre_x = 0x38;       // word
inline constexpr std::uint32_t item_centre_y = 0x3A;       // word
inline constexpr std::uint32_t item_radius = 0x3C;         // byte (icon) / 8.8 word (ending)
inline constexpr std::uint32_t item_speed = 0x3E;          // word: angle units << 8 per frame
inline constexpr std::uint16_t final_item_tile_base = 0x03C5;
inline constexpr std::uint16_t final_item_x = 0x104;
inline constexpr std::uint16_t final_item_centre_x = 0x120;
inline constexpr std::uint16_t final_item_y = 0xEC;
inline constexpr std::uint8_t final_item_radius = 0x1C;
inline constexpr std::uint8_t final_item_rest_angle = 0x80;
inline constexpr std::uint16_t final_item_delay_step = 10;
inline constexpr std::uint8_t special_items = 6;

// ---- Ending objects --------------------------------------------------------------------------

inline constexpr std::uint32_t obj_slot_16 = 0xFFD400;          // the items, then the banner
inline constexpr std::uint32_t obj_slot_16_radius = 0xFFD43C;   // word: its item_radius
static_assert(obj_slot_16 == obj_slot_addr(16) && obj_slot_16_radius == obj_slot_16 + item_radius);
inline constexpr std::uint32_t ending_figure_frame = obj0 + obj_map_frame;   // byte
inline constexpr std::uint32_t ending_player_routines = 0x0053F6;            // ROM: 10 offsets from here
inline constexpr std::uint32_t ending_player_anims = 0x005516;               // ROM: AnimScriptTable
inline constexpr std::uint32_t ending_player_mappings = 0x005680;            // ROM: SpriteMapTable
inline constexpr std::uint32_t ending_items_routines = 0x005550;             // ROM: 2 offsets from here
inline constexpr std::uint32_t ending_items_mappings = final_item_mappings;
inline constexpr std::uint32_t ending_banner_routines = 0x005624;   // ROM: 3 offsets from here
inline constexpr std::uint32_t ending_banner_mappings = 0x0057B2;   // ROM: SpriteMapTable

inline constexpr std::uint32_t ending_wait = 0x30;   // word: frames left of a wait
inline constexpr std::uint16_t ending_player_tile_base = 0x03E1;
inline constexpr std::uint16_t ending_pose_frames = 80;
inline constexpr std::uint16_t ending_flash_frames = 90;
inline constexpr std::uint16_t ending_banner_call_frames = 60;
inline constexpr std::uint16_t ending_show_frames = 180;
inline constexpr std::uint16_t ending_no_items_frames = 216;
inline constexpr std::uint8_t ending_no_items_routine = 0x10;   // added to routine2
inline constexpr std::uint8_t ending_show_frame = 5;
inline constexpr std::uint16_t ending_clear_longs = 0xFF;    // slots 16-31, longs - 1
inline constexpr std::uint16_t ending_items_full = 0x2000;   // radius and speed at their ends
inline constexpr std::uint16_t ending_items_step = 0x20;
inline constexpr std::uint16_t ending_items_top = 0x140;   // the centre y they rise to
inline constexpr std::uint8_t ending_items_gap = 0x2A;
inline constexpr std::uint8_t ending_items_call_frame = 2;   // the figure's frame that spreads them
inline constexpr std::uint8_t obj_id_ending_items = 0x88;
inline constexpr std::uint8_t obj_id_ending_banner = 0x89;
inline constexpr std::uint16_t ending_banner_x = 0xFFE0;   // -32
inline constexpr std::uint16_t ending_banner_stop_x = 0xC0;
inline constexpr std::uint16_t ending_banner_y = 0xD8;
inline constexpr std::uint16_t ending_banner_tile_base = 0x05C5;
inline constexpr std::uint16_t ending_banner_step = 0x10;
inline constexpr std::uint16_t ending_banner_wait_frames = 120;

// ---- Routines --------------------------------------------------------------------------------

// The credits sequence ($0059DA is also the bonus stage's $004894).
#define SCREENS_CREDITS_SEQUENCE_ROUTINES(X, ALSO) \
    X(0x0057C4, credits_mode)                      \
    X(0x005862, credits_load_art)                  \
    X(0x005872, credits_wait)                      \
    X(0x005898, credits_next_entry)                \
    X(0x0058F0, credits_copy_checkpoint)           \
    X(0x00592C, credits_final_screen)              \
    X(0x0059AA, credits_final_loop)                \
    X(0x0059DA, game_mode_to_splash)
GAME_ROUTINES(SCREENS_CREDITS_SEQUENCE_ROUTINES)

// The final screen's figure and item icons.
#define SCREENS_CREDITS_OBJECTS_ROUTINES(X, ALSO) \
    X(0x0059E2, obj_final_screen_figure)          \
    X(0x0059FE, obj_final_screen_figure_init)     \
    X(0x005A4E, obj_final_screen_figure_animate)  \
    X(0x005A5A, obj_final_screen_figure_throw)    \
    X(0x005A8E, obj_final_screen_figure_wait)     \
    X(0x005AC2, obj_final_screen_item)            \
    X(0x005ADA, obj_final_screen_item_init)       \
    X(0x005B66, obj_final_screen_item_move)
GAME_ROUTINES(SCREENS_CREDITS_OBJECTS_ROUTINES)

// The ending figure, the circling items and the banner.
#define SCREENS_ENDING_OBJECTS_ROUTINES(X, ALSO) \
    X(0x0053E2, obj_ending_player)               \
    X(0x00540A, ending_player_start)             \
    X(0x005420, ending_player_setup)             \
    X(0x00544E, ending_player_call_items)        \
    X(0x005466, ending_player_wait_circle)       \
    X(0x005482, ending_player_clear_slots)       \
    X(0x005490, ending_player_clear_loop)        \
    X(0x0054AE, ending_player_wait_banner)       \
    X(0x0054CC, ending_player_animate)           \
    X(0x0054D8, ending_player_show)              \
    X(0x00553C, obj_ending_special_items)        \
    X(0x005554, ending_items_wait)               \
    X(0x005560, ending_items_create)             \
    X(0x005574, ending_items_create_loop)        \
    X(0x0055BC, ending_items_orbit)              \
    X(0x0055EC, ending_items_grow_radius)        \
    X(0x0055FA, ending_items_speed_up)           \
    X(0x005608, ending_items_rise)               \
    X(0x005616, obj_ending_banner)               \
    X(0x00562A, ending_banner_init)              \
    X(0x005654, ending_banner_slide)             \
    X(0x005666, ending_banner_arrive)            \
    X(0x005670, ending_banner_wait)
GAME_ROUTINES(SCREENS_ENDING_OBJECTS_ROUTINES)

inline constexpr DispatchEntry credits_rows[] = {
    GAME_ROWS(SCREENS_CREDITS_SEQUENCE_ROUTINES)   // credits pages, demo set-up, final screen
    GAME_ROWS(SCREENS_CREDITS_OBJECTS_ROUTINES)    // final screen figure and item icons
    GAME_ROWS(SCREENS_ENDING_OBJECTS_ROUTINES)     // ending figure, circling items, banner
};

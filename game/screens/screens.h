// screens.h — the game's two front screens: the splash screen (game mode $00) and the
// title screen (game mode $04) with its hidden button sequences, its level-select menu
// and the start of a new game or of a title demo.
//
// Splash (splash.cpp): splash_mode builds one picture, pal_cycle_splash animates it by
//   palette (a band swept over lines 1-3, then four fills), a sample plays, then 30
//   frames or a new Start lead to the title.
// Title (title.cpp): title_mode shows a first picture while the title art decompresses,
//   title_setup_level loads zone 0 act 0 as the background and places the title
//   objects, title_loop runs one frame: objects, scroll, sprites, palette cycle, cues,
//   and the invisible slot 0 moving 2 pixels right; at x $1C00 the splash follows.
// Button sequences (title_code.cpp): the directions newly pressed are matched against
//   a ROM string; a completed string sets one of four flags chosen by the C presses
//   counted; then the end-of-frame checks: demo on timer 0, Start, next frame.
// Menu (menu.cpp): 21 text lines in plane B, cursor with auto-repeat, a sound line;
//   a choice starts a level, the bonus stage, a sound, the ending or the credits.
// Start (title_start.cpp): a new game's counters; the demo start's 30-frame wait and
//   its choice of the next of four demo levels.
//
// Every screen is one 68000 routine cut at its loop heads and branch targets; only the
// first piece is called, the pieces go on into one another by jumps, and the chain
// returns to the main loop only after it has written a new game_mode.
// Rows: screens_rows, one per 68000 entry of the lists below.
// Every table is read through the bus from the user's image; its contents are the image's.
// Not here: the V-blank routines that count frame_timer and read the pads (vint.h), the
// objects of the title (screens/title_sprites.cpp), the level and bonus modes that follow.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/obj_record.h"
#include "routines.h"
#include "system/system_ram.h"

// ---- Sound requests of the front screens (second request slot) -------------------------------

inline constexpr std::uint8_t sound_stop_all = 0xE4;
inline constexpr std::uint8_t sound_sample = 0xE1;     // DAC sample $88
inline constexpr std::uint8_t sound_fade_out = 0xE0;   // the music fades out
inline constexpr std::uint8_t song_title = 0x8A;
inline constexpr std::uint8_t song_credits = 0x91;
inline constexpr std::uint8_t sound_title_code = 0xB5;   // a completed button sequence

// ---- Splash screen ---------------------------------------------------------------------------

// The cycle's state: pal_cycle_index and pal_cycle_timer (palettes.h); in the fill phase
// the timer's high byte (pal_cycle_timer read as a byte) counts down and its low byte is
// non-zero.
inline constexpr std::uint32_t pal_cycle_fill_phase = 0xFFF635;   // byte
inline constexpr std::uint32_t pal_cycle_work_a = 0xFFF660;       // word, cleared by the splash
inline constexpr std::uint32_t pal_cycle_work_b = 0xFFF662;       // word, cleared by the splash
inline constexpr std::uint16_t pal_cycle_fill_armed = 0x0401;     // countdown 4, fill phase on
inline constexpr std::uint32_t splash_band_colours = 0xFFFB20;    // colour 0 of line 1
inline constexpr std::uint32_t splash_fill_line0 = 0xFFFB04;      // colours 2-6 of line 0

inline constexpr std::uint32_t splash_band_table = 0x0020C0;    // 6 colour words
inline constexpr std::uint32_t splash_fill_table = 0x0020CC;    // 4 entries of 6 colour words
inline constexpr std::uint32_t splash_tiles = 0x01DC00;         // PackedTiles, to VRAM $0000
inline constexpr std::uint32_t splash_maps = 0x01E062;          // PackedTilemap: 24 x 8, 40 x 28
inline constexpr std::uint32_t splash_map_plane_a = 0xFF0180;   // the second block's words
inline constexpr std::uint8_t vbl_splash = 0x02;
inline constexpr std::uint8_t vbl_splash_sample = 0x14;
inline constexpr std::uint16_t splash_wait_frames = 30;

// ---- Title screen ----------------------------------------------------------------------------

inline constexpr std::uint32_t title_intro_tiles = 0x020D3A;          // PackedTiles, VRAM $0000
inline constexpr std::uint32_t title_intro_text_tiles = 0x061F76;     // PackedTiles, VRAM $14C0
inline constexpr std::uint32_t title_intro_map = 0x020C7C;            // PackedTilemap, 40 x 28
inline constexpr std::uint32_t title_art_4000 = 0x01E26E;             // PackedTiles, VRAM $4000
inline constexpr std::uint32_t title_art_6000 = 0x01F27A;             // PackedTiles, VRAM $6000
inline constexpr std::uint32_t title_art_a200 = 0x020C48;             // PackedTiles, VRAM $A200
inline constexpr std::uint32_t title_text_tiles = error_font_tiles;   // plain words, VRAM $D000
inline constexpr std::uint32_t title_text_words = 656;                // 41 tiles
inline constexpr std::uint32_t title_zone0_blocks = 0x03BCF2;         // PackedTilemap
inline constexpr std::uint32_t title_zone0_chunks = 0x03F09A;         // PackedBytes
inline constexpr std::uint32_t title_map = 0x01E15A;                  // PackedTilemap, 34 x 22
inline constexpr std::uint32_t title_tiles = 0x03C692;                // PackedTiles, VRAM $0000
inline constexpr std::uint32_t title_unused_word = 0xFFFFEA;          // word, cleared
inline constexpr std::uint32_t title_slot_emblem = 0xFFD040;          // slot 1
inline constexpr std::uint32_t title_slot_text = 0xFFD080;            // slot 2
inline constexpr std::uint32_t title_slot_label_a = 0xFFD0C0;         // slot 3
inline constexpr std::uint32_t title_slot_label_b = 0xFFD100;         // slot 4
static_assert(title_slot_emblem == obj_slot_addr(1) && title_slot_text == obj_slot_addr(2));
static_assert(title_slot_label_a == obj_slot_addr(3) && title_slot_label_b == obj_slot_addr(4));
inline constexpr std::uint32_t title_text_clear_longs = 8;   // half of slot 2 cleared
inline constexpr std::uint8_t obj_id_title_text = 0x8A;      // slot 2 in the first stage
inline constexpr std::uint8_t obj_id_title_label = 0x0F;     // slots 2-4 in the second
inline constexpr std::uint8_t vbl_title = 0x04;
inline constexpr std::uint16_t title_demo_frames = 0x178;
inline constexpr std::uint16_t title_end_x = 0x1C00;   // slot 0's x that ends the title

// ---- Button sequences ------------------------------------------------------------------------

inline constexpr std::uint32_t title_code_menu = 0xFFFFE0;           // byte: flag 0
inline constexpr std::uint32_t title_code_progress = 0xFFFFE4;       // word: bytes matched
inline constexpr std::uint32_t title_code_c_count = 0xFFFFE6;        // word: C presses
inline constexpr std::uint32_t title_code_seq_domestic = 0x0033A4;   // bytes, 0 ends
inline constexpr std::uint32_t title_code_seq_overseas = 0x0033AA;   // bytes, 0 ends
inline constexpr std::uint16_t title_code_progress_kept = 9;         // a wrong press keeps it

// ---- Level-select menu -----------------------------------------------------------------------

inline constexpr std::uint32_t menu_repeat_timer = 0xFFFF80;   // word
inline constexpr std::uint32_t menu_line = 0xFFFF82;           // word: 0-20
inline constexpr std::uint32_t menu_value = 0xFFFF84;          // word: 0-$4F
inline constexpr std::uint32_t menu_level_table = 0x00337A;    // 20 words
inline constexpr std::uint32_t menu_text_table = 0x0035A2;     // 21 rows of 24 bytes
inline constexpr std::uint32_t menu_text_row = 24;
inline constexpr std::uint16_t menu_sound_line = 20;
inline constexpr std::uint16_t menu_line_count = 21;
inline constexpr std::uint16_t menu_value_count = 0x50;
inline constexpr std::uint16_t menu_sound_base = 0x80;   // the id shown is menu_value + $80
inline constexpr std::uint16_t menu_repeat_frames = 11;
inline constexpr std::uint16_t menu_level_bonus = 0x0700;   // the table word of the bonus stage
inline constexpr std::uint16_t menu_id_ending = 0x9F;
inline constexpr std::uint16_t menu_id_credits = 0x9E;
inline constexpr std::uint16_t menu_cell_text = 0xE680;       // priority, line 3, tile $680
inline constexpr std::uint16_t menu_cell_cursor = 0xC680;     // priority, line 2, tile $680
inline constexpr std::uint32_t menu_vram_text = 0xE210;       // line 0: row 4, column 8
inline constexpr std::uint32_t menu_vram_sound_id = 0xEC30;   // row 24, column 24
inline constexpr std::uint32_t menu_vram_plane_b = 0xE000;

// ---- Game and demo start ---------------------------------------------------------------------

inline constexpr std::uint32_t demo_number = 0xFFFFF2;        // word: 0-3
inline constexpr std::uint32_t demo_level_table = 0x003458;   // 4 words: zone:act
inline constexpr std::uint16_t demo_level_bonus = 0x0600;     // the bonus-stage demo
inline constexpr std::uint16_t demo_count = 4;
inline constexpr std::uint16_t demo_wait_frames = 30;
inline constexpr std::uint8_t new_game_lives = 3;
inline constexpr std::uint16_t zone_act_ending = 0x0600;

// ---- Routines --------------------------------------------------------------------------------

// The splash screen and its palette cycle.
#define SCREENS_SPLASH_ROUTINES(X, ALSO) \
    X(0x00200A, pal_cycle_splash)        \
    X(0x00206A, pal_cycle_splash_fill)   \
    X(0x002E10, splash_mode)             \
    X(0x002ED0, splash_cycle_loop)       \
    X(0x002EF8, splash_wait_loop)        \
    X(0x002F10, splash_to_title)
GAME_ROUTINES(SCREENS_SPLASH_ROUTINES)

// The title set-up and frame loop.
#define SCREENS_TITLE_ROUTINES(X, ALSO) \
    X(0x002F18, title_mode)             \
    X(0x00303E, title_setup_level)      \
    X(0x00317C, title_loop)
GAME_ROUTINES(SCREENS_TITLE_ROUTINES)

// The button-sequence detector and the end-of-frame checks.
#define SCREENS_TITLE_CODE_ROUTINES(X, ALSO) \
    X(0x0031B6, title_code_select)           \
    X(0x0031C4, title_code_domestic)         \
    X(0x0031CA, title_code_compare)          \
    X(0x0031E4, title_code_success)          \
    X(0x003200, title_code_set_flag)         \
    X(0x003210, title_code_mismatch)         \
    X(0x003222, title_code_count_c)          \
    X(0x003230, title_check_timer_start)     \
    X(0x003242, title_start_pressed)
GAME_ROUTINES(SCREENS_TITLE_CODE_ROUTINES)

// The level-select menu.
#define SCREENS_MENU_ROUTINES(X, ALSO) \
    X(0x003254, menu_init)             \
    X(0x003290, menu_loop)             \
    X(0x0032B0, menu_choose)           \
    X(0x0032D4, menu_sound_filter)     \
    X(0x0032E0, menu_play_sound)       \
    X(0x0032E6, menu_start_ending)     \
    X(0x0032F4, menu_start_credits)    \
    X(0x00330A, menu_start_level)      \
    X(0x00333A, menu_set_level)        \
    X(0x003460, menu_controls)         \
    X(0x003470, menu_cursor_move)      \
    X(0x003490, menu_cursor_down)      \
    X(0x0034A0, menu_cursor_store)     \
    X(0x0034AA, menu_sound_adjust)     \
    X(0x0034CC, menu_sound_right)      \
    X(0x0034DC, menu_sound_store)      \
    X(0x0034E6, menu_draw)             \
    X(0x003550, menu_draw_sound_value) \
    X(0x003572, menu_draw_hex_digit)   \
    X(0x003586, menu_draw_line)
GAME_ROUTINES(SCREENS_MENU_ROUTINES)

// The new game and the demo start.
#define SCREENS_START_ROUTINES(X, ALSO) \
    X(0x003342, title_start_game)       \
    X(0x0033B0, demo_start)             \
    X(0x0033B6, demo_start_wait)        \
    X(0x0033E4, demo_start_check)       \
    X(0x003422, demo_start_mode)        \
    X(0x003442, demo_start_counters)
GAME_ROUTINES(SCREENS_START_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry screens_rows[] = {GAME_ROWS(SCREENS_SPLASH_ROUTINES) GAME_ROWS(SCREENS_TITLE_ROUTINES) GAME_ROWS(SCREENS_TITLE_CODE_ROUTINES)
                                                     GAME_ROWS(SCREENS_MENU_ROUTINES) GAME_ROWS(SCREENS_START_ROUTINES)};

// screen_texts.h — the texts a level shows in screen coordinates: the title card at the
// start of an act, the game-over and time-over text, the act results with their tally
// and the choice of the next act, the bonus results after the bonus stage, and the row
// of special items won.
//
// Entry: each family's main takes the record in A0 and jumps through its ROM word table
//   by the routine byte. Every text part is drawn in screen coordinates (draw_flags 0,
//   x word and screen_y) at draw level 0.
// Creation: the level mode writes type $34 into slot 2; the player's death routine type
//   $39 into slots 2 and 3; the act-clear set-up type $3A and the bonus-stage set-up type
//   $7E into slot 23; the bonus results' tally part type $7F into slot 32. The first part
//   of each screen writes the others into the fixed slots after its own, by address.
// Slides: a part moves by 16 pixels a frame toward its target x (+$30) and, where it
//   leaves again, by 32 toward its start x (+$32); arrival is exact equality.
//   text_slide_display queues the part only while its x lies in 0..$1FF;
//   text_slide_move adds D1 to x first. Both serve all three screens.
// Waits: the game-over text and both result screens stay invisible in routine 0 until the
//   pattern-load cue queue is empty; timers are the word at +$1E.
// Tallies: the act results count time_bonus and ring_bonus down by 10 a frame each into
//   the score, the bonus results ring_bonus alone; results_tally_flag asks the HUD to
//   redraw both counters.
// Overruns kept as the game has them (all inside the console's memory map): the card
//   reads its position row at any zone number (16 bytes a row, past the table from zone
//   7 on); the act results read level_order_table at the masked zone and act, so zones
//   6 and 7 read the code after the table; the special item display writes one icon
//   from slot 32 on for every item collected_count names, reading collected_list and the
//   x table as far (the bonus stage keeps the count at 6 or less; a larger one would
//   write records past the object table into the RAM above it).
// Not here: the code that creates the screens (level mode, player, act-clear and bonus
//   stage set-ups) and the HUD's drawing of the counters.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/obj_record.h"
#include "routines.h"

// ---- Record fields of the text parts ------------------------------------------------------------

// +$30 (title_card_target_x, level.h): the x a part slides in to.
inline constexpr std::uint32_t text_start_x = 0x32;   // word: the x a part slides back out to
inline constexpr std::uint32_t text_timer = 0x1E;     // word: frames left of a hold or a wait

// ---- Fixed slots --------------------------------------------------------------------------------

// The act results' tally part, whose routine the other parts follow.
inline constexpr std::uint32_t act_results_tally_slot = obj_table + 28 * obj_record_size;
inline constexpr std::uint32_t act_results_tally_routine = act_results_tally_slot + obj_routine;
// The bonus results' fifth part, changed to the blinking text after the tally.
inline constexpr std::uint32_t bonus_results_fifth_slot = obj_table + 27 * obj_record_size;
inline constexpr std::uint32_t bonus_results_fifth_frame = bonus_results_fifth_slot + obj_map_frame;
inline constexpr std::uint32_t bonus_results_fifth_routine = bonus_results_fifth_slot + obj_routine;
// The special item display: the first dynamic slot, in a cleared table.
inline constexpr std::uint32_t special_items_slot = obj_slots_dynamic;   // $FFD800
inline constexpr std::uint32_t special_items_slot_id = special_items_slot + obj_id;

// ---- Values -------------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_act_results = 0x3A;
inline constexpr std::uint8_t obj_id_bonus_results = 0x7E;
inline constexpr std::uint8_t obj_id_special_items = 0x7F;

inline constexpr std::uint16_t text_tile_base = 0x8580;            // priority, tile $580
inline constexpr std::uint16_t game_over_tile_base = 0x855E;       // priority, tile $55E
inline constexpr std::uint16_t special_items_tile_base = 0x8541;   // priority, tile $541
inline constexpr std::uint8_t title_card_draw_width = 0x78;
inline constexpr std::uint16_t title_card_hold_frames = 0x3C;   // 60 frames
inline constexpr std::int16_t text_step_in = 0x10;              // pixels a frame
inline constexpr std::int16_t text_step_out = 0x20;
inline constexpr std::uint16_t text_visible_limit = 0x200;   // drawn while x is below

// Title card: the two acts with a card of their own, and the act-number frame.
inline constexpr std::uint16_t zone_act_card_5 = 0x0103;   // card 5, name frame 5
inline constexpr std::uint16_t zone_act_card_6 = 0x0502;   // card 6, name frame $B
inline constexpr std::uint8_t title_card_number_5 = 5;
inline constexpr std::uint8_t title_card_number_6 = 6;
inline constexpr std::uint8_t title_card_name_frame_6 = 0x0B;
inline constexpr std::uint8_t title_card_frame_act = 7;   // the part-table frame + act
inline constexpr std::uint8_t title_card_act_3 = 3;       // shows act 2's frame
inline constexpr std::uint32_t title_card_parts = 4;
inline constexpr std::uint8_t title_card_first_leaving = 4;   // routine of the first part out

// Game-over text.
inline constexpr std::uint16_t game_over_x_left = 0x50;     // even frames start here
inline constexpr std::uint16_t game_over_x_right = 0x1F0;   // odd frames start here
inline constexpr std::uint16_t game_over_x_centre = 0x120;
inline constexpr std::uint16_t game_over_screen_y = 0xF0;
inline constexpr std::uint16_t game_over_wait_frames = 720;
inline constexpr std::uint8_t game_over_buttons = 0x70;   // A, C and B

// Act and bonus results.
inline constexpr std::uint8_t act_results_frame_act = 6;     // the part-table frame + act
inline constexpr std::uint8_t act_results_frame_tally = 4;   // the tally part's frame
inline constexpr std::uint32_t act_results_parts = 7;
inline constexpr std::uint16_t results_wait_frames = 180;
inline constexpr std::uint16_t results_points_step = 10;
inline constexpr std::uint16_t zone_act_results_go_on = 0x0501;   // the act goes on after them
inline constexpr std::uint16_t results_bound_right_open = 0x2100;
inline constexpr std::uint8_t act_results_routine_leave = 0x0E;
inline constexpr std::uint8_t bonus_results_frame_tally = 2;
inline constexpr std::uint16_t bonus_results_continue_rings = 50;   // a fifth part from here
inline constexpr std::uint16_t bonus_results_short_wait = 60;
inline constexpr std::uint16_t bonus_results_continue_wait = 360;
inline constexpr std::uint8_t bonus_results_heading_none = 7;   // no special item
inline constexpr std::uint8_t bonus_results_heading_all = 8;    // all six
inline constexpr std::uint8_t special_items_all = 6;
inline constexpr std::uint16_t bonus_results_heading_all_x = 0x18;
inline constexpr std::uint16_t bonus_results_heading_all_target = 0x118;
inline constexpr std::uint8_t bonus_results_fifth_new_frame = 4;   // then 4 and 5 in turn
inline constexpr std::uint8_t bonus_results_routine_blink = 0x14;
inline constexpr std::uint16_t special_items_screen_y = 0xF0;
inline constexpr std::uint8_t special_items_frame_blank = 6;

// Sounds.
inline constexpr std::uint8_t sfx_tally_tick = 0xCD;
inline constexpr std::uint8_t sfx_tally_end = 0xC5;
inline constexpr std::uint8_t sfx_continue_won = 0xBF;
inline constexpr std::uint8_t music_act_goes_on = 0x8D;

// ---- ROM tables (the user's image) --------------------------------------------------------------

// Routine tables: signed word offsets from the table, one per routine index.
inline constexpr std::uint32_t title_card_routines = 0x00C314;      // 4 entries
inline constexpr std::uint32_t game_over_routines = 0x00C4C6;       // 3 entries
inline constexpr std::uint32_t act_results_routines = 0x00C580;     // 9 entries
inline constexpr std::uint32_t bonus_results_routines = 0x00C7BC;   // 11 entries
inline constexpr std::uint32_t special_items_routines = 0x00C964;   // 2 entries
// Title card: 4 x {word screen y, byte routine, byte frame}; 7 rows of 4 x {word start x,
// word target x}, one row per card number.
inline constexpr std::uint32_t title_card_part_table = 0x00C438;
inline constexpr std::uint32_t title_card_position_table = 0x00C448;
inline constexpr std::uint32_t title_card_row_shift = 4;   // 16 bytes a row
// Next zone:act by zone and act: the word at (zone & 7) x 8 + (act & 3) x 2; 0 = none.
inline constexpr std::uint32_t level_order_table = 0x00C6F4;
// Result parts: {word start x, word target x, word screen y, byte routine, byte frame}.
inline constexpr std::uint32_t act_results_part_table = 0x00C776;     // 7 entries
inline constexpr std::uint32_t bonus_results_part_table = 0x00C92E;   // 5 entries
// Screen x of the first to the sixth special item icon.
inline constexpr std::uint32_t special_item_x_table = 0x00C968;
// Mapping tables.
inline constexpr std::uint32_t title_card_sprite_map = 0x00C9E6;
inline constexpr std::uint32_t game_over_sprite_map = 0x00CBA4;
inline constexpr std::uint32_t act_results_sprite_map = 0x00CBD8;
inline constexpr std::uint32_t bonus_results_sprite_map = 0x00CC9A;
inline constexpr std::uint32_t special_items_sprite_map = 0x00CDF4;

// ---- Title card and the shared slides -----------------------------------------------------------

#define SCREENS_TITLE_CARD_ROUTINES(X, ALSO) \
    X(0x00C306, obj_title_card)              \
    X(0x00C31C, title_card_init)             \
    X(0x00C32E, title_card_init_final)       \
    X(0x00C33C, title_card_init_tables)      \
    X(0x00C34E, title_card_init_part)        \
    X(0x00C36E, title_card_act_frame)        \
    X(0x00C382, title_card_init_fields)      \
    X(0x00C3B4, title_card_slide_in)         \
    X(0x00C3C4, title_card_slide_in_step)    \
    X(0x00C3C8, text_slide_display)          \
    X(0x00C3DA, title_card_hold)             \
    X(0x00C3E8, title_card_slide_out)        \
    X(0x00C3FE, text_slide_move)             \
    X(0x00C414, title_card_finish)
GAME_ROUTINES(SCREENS_TITLE_CARD_ROUTINES)

// ---- Game-over text -----------------------------------------------------------------------------

#define SCREENS_GAME_OVER_ROUTINES(X, ALSO) \
    X(0x00C4B8, obj_game_over_text)         \
    X(0x00C4CC, game_over_wait_art)         \
    X(0x00C4D4, game_over_init)             \
    X(0x00C4EC, game_over_init_fields)      \
    X(0x00C50C, game_over_slide)            \
    X(0x00C51A, game_over_slide_step)       \
    X(0x00C522, game_over_arrive)           \
    X(0x00C52E, game_over_wait)             \
    X(0x00C54E, game_over_decide)           \
    X(0x00C568, game_over_restart)
GAME_ROUTINES(SCREENS_GAME_OVER_ROUTINES)

// ---- Act results --------------------------------------------------------------------------------

#define SCREENS_ACT_RESULTS_ROUTINES(X, ALSO)                     \
    X(0x00C572, obj_act_results)                                  \
    X(0x00C592, act_results_wait_art)                             \
    X(0x00C59A, act_results_init)                                 \
    X(0x00C5A4, act_results_init_part)                            \
    X(0x00C5EA, act_results_slide_in)                             \
    X(0x00C5FA, act_results_slide_in_step)                        \
    ALSO(0x00C5FE, text_slide_display_00C5FE, text_slide_display) \
    X(0x00C610, act_results_leave)                                \
    X(0x00C61A, act_results_arrive)                               \
    X(0x00C634, act_results_wait)                                 \
    X(0x00C642, act_results_tally)                                \
    X(0x00C65E, act_results_tally_rings)                          \
    X(0x00C66E, act_results_tally_end)                            \
    X(0x00C68C, act_results_tally_wait)                           \
    X(0x00C694, act_results_tally_add)                            \
    X(0x00C6AE, act_results_next_act)                             \
    X(0x00C6D8, act_results_next_level)                           \
    X(0x00C724, act_results_slide_out)                            \
    ALSO(0x00C734, text_slide_move_00C734, text_slide_move)       \
    X(0x00C74A, act_results_slide_out_done)                       \
    X(0x00C766, act_results_open_camera)
GAME_ROUTINES(SCREENS_ACT_RESULTS_ROUTINES)

// ---- Bonus results ------------------------------------------------------------------------------

#define SCREENS_BONUS_RESULTS_ROUTINES(X, ALSO)                   \
    X(0x00C7AE, obj_bonus_results)                                \
    X(0x00C7D2, bonus_results_wait_art)                           \
    X(0x00C7DA, bonus_results_init)                               \
    X(0x00C7EE, bonus_results_init_parts)                         \
    X(0x00C846, bonus_results_slide_in)                           \
    X(0x00C856, bonus_results_slide_in_step)                      \
    ALSO(0x00C85A, text_slide_display_00C85A, text_slide_display) \
    X(0x00C86C, bonus_results_arrive)                             \
    X(0x00C884, bonus_results_wait)                               \
    X(0x00C892, bonus_results_tally)                              \
    X(0x00C8EC, bonus_results_restart)                            \
    X(0x00C8F6, bonus_results_continue_won)                       \
    X(0x00C91A, bonus_results_blink)
GAME_ROUTINES(SCREENS_BONUS_RESULTS_ROUTINES)

// ---- Special item display -----------------------------------------------------------------------

#define SCREENS_SPECIAL_ITEMS_ROUTINES(X, ALSO) \
    X(0x00C956, obj_special_item_display)       \
    X(0x00C974, special_items_init)             \
    X(0x00C98A, special_items_init_icons)       \
    X(0x00C9CC, special_items_flicker)
GAME_ROUTINES(SCREENS_SPECIAL_ITEMS_ROUTINES)

// ---- Dispatch rows ------------------------------------------------------------------------------

inline constexpr DispatchEntry screen_texts_rows[] = {
    GAME_ROWS(SCREENS_TITLE_CARD_ROUTINES)      // title card, text slides
    GAME_ROWS(SCREENS_GAME_OVER_ROUTINES)       // game-over text
    GAME_ROWS(SCREENS_ACT_RESULTS_ROUTINES)     // act results
    GAME_ROWS(SCREENS_BONUS_RESULTS_ROUTINES)   // bonus results
    GAME_ROWS(SCREENS_SPECIAL_ITEMS_ROUTINES)   // special item display
};

// scenarios_modes.cpp — the scenarios of the game's modes and of the player's life (see
// scenarios.h): the act clear and the bonus stage with their result screens. Addresses
// and values in the scripts are hexadecimal.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bonus_stage/bonus_layout.h"
#include "bonus_stage/bonus_mode.h"
#include "bonus_stage/bonus_player.h"
#include "bonus_stage/cell_animations.h"
#include "bonus_stage/cell_handlers.h"
#include "camera/camera.h"
#include "cart_run.h"
#include "game_ram.h"   // bonus_cell_grid, game_mode, gm_level, gm_bonus, ...
#include "items/goal_sign.h"
#include "items/rewards.h"
#include "level/hud.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player_followers.h"
#include "scenarios.h"
#include "screens/continue_screen.h"
#include "screens/credits.h"
#include "screens/ending.h"
#include "screens/screen_texts.h"
#include "screens/screens.h"
#include "sound/sound_start.h"
#include "system/startup.h"
#include "system/system_ram.h"
#include "test_memory.h"

using namespace memory_test;

namespace cart {

namespace {

void expect_ran(std::initializer_list<std::pair<void (*)(), const char*>> routines) {
    for (auto [routine, name] : routines) EXPECT_TRUE(cart_routine_ran(routine)) << name;
}

// The title's button sequence, then A held with Start: the menu.
#define MODES_MENU_OPEN                                                                            \
    "WAIT_RAM8 FFD040 0E\nWAIT 20\nPRESS UP 2\nWAIT 2\nPRESS DOWN 2\nWAIT 2\nPRESS LEFT 2\n"       \
    "WAIT 2\nPRESS RIGHT 2\nWAIT 4\nHOLD A\nPRESS START 2\nWAIT 4\nRELEASE A\n"                    \
    "WAIT_RAM16 FFFF82 0000\nWAIT 10\n"

// ---- The act clear into the bonus stage --------------------------------------------------

// What the run watches, by the modes and the objects it met.
struct ActClear {
    bool sign_spun = false;        // the goal sign in its spin (slot 100, routine 4)
    bool act_results = false;      // the act results in slot 23
    bool bonus_player = false;     // the stage player in slot 0, game mode $10
    bool gate_closed = false;      // the room's gate cell turned into a wall
    bool bonus_exit = false;       // the stage player's exit routine
    bool bonus_results = false;    // the bonus results in slot 23
    std::uint16_t angle_max = 0;   // the maze's angle while the player rolls
    std::uint32_t score_before_bonus_results = 0;
} act_clear;

// The room's gate cell in the bonus stage's grid: layout cell (22, 22).
constexpr std::uint32_t room_gate_cell = bonus_cell_grid + 128 * (32 + 22) + 32 + 22;

void act_clear_reset(const Scenario&) {
    act_clear = ActClear{};
}

void act_clear_watch(const Scenario&, int) {
    ActClear& w = act_clear;
    const std::uint8_t mode = ram8(game_mode);
    w.sign_spun = w.sign_spun || (ram8(0xFFE900) == 0x65 && ram8(0xFFE924) == 4);
    if (mode == gm_level && ram8(obj_slot_23) == 0x3A) w.act_results = true;
    if (mode == gm_bonus && ram8(obj0) == 0x09) {
        w.bonus_player = true;
        if (ram8(obj0 + 0x24) == 2) w.angle_max = std::max(w.angle_max, ram16(bonus_angle));
        w.bonus_exit = w.bonus_exit || ram8(obj0 + 0x24) == 4;
        w.gate_closed = w.gate_closed || ram8(room_gate_cell) == 0x2C;
    }
    if (ram8(obj_slot_23) == 0x7E) {
        if (!w.bonus_results) w.score_before_bonus_results = ram32(score);
        w.bonus_results = true;
    }
}

// The act ended at the sign, its results led into the bonus stage (the large ring
// entered), the stage was played to its goal and its results counted the rings into the
// score; then the next act of the order (zone 2 act 0) plays.
void act_clear_check(const Scenario&) {
    const ActClear& w = act_clear;
    EXPECT_TRUE(w.sign_spun);
    EXPECT_TRUE(w.act_results);
    EXPECT_TRUE(w.bonus_player);
    EXPECT_TRUE(w.gate_closed);
    EXPECT_GT(w.angle_max, 0x0400u);
    EXPECT_TRUE(w.bonus_exit);
    EXPECT_TRUE(w.bonus_results);
    EXPECT_GT(ram32(score), w.score_before_bonus_results);
    EXPECT_EQ(ram8(game_mode), gm_level);
    EXPECT_EQ(ram16(zone), 0x0200);
    expect_ran({{&obj_goal_sign_run_off, "obj_goal_sign_run_off"},
                {&act_results_tally, "act_results_tally"},
                {&act_results_next_act, "act_results_next_act"},
                {&large_ring_touched, "large_ring_touched"},
                {&bonus_cell_bumper, "bonus_cell_bumper"},
                {&bonus_cell_goal, "bonus_cell_goal"},
                {&bonus_results_tally, "bonus_results_tally"}});
}

// From the menu's last level line (zone 1 act 3): the goal sign at x $180 and the large
// ring at $240 brought into the act ahead of the player, 50 rings; he runs right past the
// sign into the ring. The results; the bonus stage; the stage's results; the next act.
const char* const act_clear_script = MODES_MENU_OPEN
    "PRESS UP 2\nWAIT 4\nPRESS UP 2\nWAIT 4\nASSERT_RAM16 FFFF82 0013\nPRESS START 2\n"
    "WAIT_RAM8 FFF600 0C\nASSERT_RAM16 FFFE10 0103\nWAIT 20\nWRITE_RAM16 FFFE20 0032\n"
    "HOLD RIGHT\nWAIT_RAM16 FFF700 06C0\n"
    "WRITE_RAM16 FFE908 0780\nWRITE_RAM16 FFE90C 00A0\nWRITE_RAM8 FFE900 65\n"
    "WRITE_RAM16 FFE948 07C0\nWRITE_RAM16 FFE94C 00A0\nWRITE_RAM8 FFE940 0D\n"
    "WAIT_RAM8 FFF600 10\nRELEASE RIGHT\nWAIT 60\nWRITE_RAM16 FFFE20 0032\nWAIT_RAM8 FFF600 "
    "0C\nWAIT_RAM8 FFF600 8C\n"
    "WAIT_RAM8 FFF600 0C\nASSERT_RAM16 FFFE10 0200\nWAIT 10\n"
    "EXIT 0\n";

// ---- Pause, quit, and the continue screen with its icons ---------------------------------

// What the run watches: the pause, the continue screen's icons.
struct PauseRun {
    bool paused = false;          // pause_flag seen set in the level
    bool quit_to_title = false;   // the title's mode after the pause's quit
    bool continue_screen = false;
} pause_run;

void pause_reset(const Scenario&) {
    pause_run = PauseRun{};
}

void pause_watch(const Scenario&, int) {
    PauseRun& w = pause_run;
    if (ram8(game_mode) == gm_level && ram16(pause_flag) == 1) w.paused = true;
    if (w.paused && ram8(game_mode) == gm_title) w.quit_to_title = true;
    if (ram8(game_mode) == gm_continue) w.continue_screen = true;
}

void pause_check(const Scenario&) {
    const PauseRun& w = pause_run;
    EXPECT_TRUE(w.paused);
    EXPECT_TRUE(w.quit_to_title);
    EXPECT_TRUE(w.continue_screen);
    // The continue taken: one of the three used, the level again.
    EXPECT_EQ(ram8(continues), 2);
    EXPECT_EQ(ram8(game_mode), gm_level);
    EXPECT_EQ(ram16(pause_flag), 0);
    expect_ran({{&pause_frame_step, "pause_frame_step"},
                {&pause_resume, "pause_resume"},
                {&continue_icons_fill, "continue_icons_fill"}});
}

// Zone 0 act 0 with the pause's quit and frame step allowed (the title's sequence flag):
// Start pauses, C and then B held step a frame each, Start resumes; paused again, A
// quits to the title. A new game; with one life and three continues the clock at 9:59
// runs out: the game-over text, the continue screen with its icons; Start: the level.
const char* const pause_script =
    "WAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\nWAIT_RAM8 FFF600 0C\nWAIT 20\n"
    "WRITE_RAM8 FFFFE1 01\nPRESS START 2\nWAIT 10\nASSERT_RAM16 FFF63A 0001\n"
    "PRESS C 2\nWAIT 6\nHOLD B\nWAIT 6\nRELEASE B\nWAIT 4\nPRESS START 2\nWAIT 10\n"
    "ASSERT_RAM16 FFF63A 0000\nHOLD RIGHT\nWAIT 30\nRELEASE RIGHT\nPRESS START 2\nWAIT 6\n"
    "PRESS A 2\nWAIT_RAM8 FFF600 04\nWAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\n"
    "WAIT_RAM8 FFF600 0C\nWRITE_RAM8 FFFE12 01\nWRITE_RAM8 FFFE18 03\n"
    "WRITE_RAM16 FFFE22 0009\nWRITE_RAM16 FFFE24 3B00\nWAIT_RAM8 FFF600 14\n"
    "WAIT_RAM8 FFD024 04\nWAIT 10\nPRESS START 4\nWAIT_RAM8 FFF600 0C\nWAIT 20\nEXIT 0\n";

// ---- The ending with the six special items, the credits to their final screen ----------

// The menu's sound line, one step right, eight steps.
#define MODES_SOUND_RIGHT "PRESS RIGHT 3\nWAIT 5\n"
#define MODES_SOUND_RIGHT_8                                                                        \
    MODES_SOUND_RIGHT MODES_SOUND_RIGHT MODES_SOUND_RIGHT MODES_SOUND_RIGHT MODES_SOUND_RIGHT      \
        MODES_SOUND_RIGHT MODES_SOUND_RIGHT MODES_SOUND_RIGHT

struct EndingRun {
    bool figure = false;         // the ending figure in slot 0
    bool items = false;          // the six items circling it (slots 16-21)
    bool banner = false;         // the banner in slot 16
    bool final_screen = false;   // the credits' final figure in slot 2
} ending_run;

void ending_reset(const Scenario&) {
    ending_run = EndingRun{};
}

void ending_watch(const Scenario&, int) {
    EndingRun& w = ending_run;
    if (ram8(game_mode) == gm_ending) {
        w.figure = w.figure || ram8(obj0) == 0x87;
        bool six = true;
        for (std::uint32_t k = 0; k < 6; ++k) six = six && ram8(0xFFD400 + 0x40 * k) == 0x88;
        w.items = w.items || six;
        w.banner = w.banner || ram8(0xFFD400) == 0x89;
    }
    if (ram8(game_mode) == gm_credits && ram8(0xFFD080) == 0x8B) w.final_screen = true;
}

void ending_check(const Scenario&) {
    const EndingRun& w = ending_run;
    EXPECT_TRUE(w.figure);
    EXPECT_TRUE(w.items);
    EXPECT_TRUE(w.banner);
    EXPECT_TRUE(w.final_screen);
    EXPECT_EQ(ram16(0xFFFFF4), 9);
    expect_ran({{&ending_items_orbit, "ending_items_orbit"},
                {&ending_player_clear_loop, "ending_player_clear_loop"},
                {&credits_copy_checkpoint, "credits_copy_checkpoint"},
                {&credits_final_loop, "credits_final_loop"},
                {&obj_final_screen_figure_throw, "obj_final_screen_figure_throw"},
                {&obj_final_screen_item_move, "obj_final_screen_item_move"}});
}

// The menu with the flag that lets its sound line start the ending, all six special
// items won: id $9F, the ending at zone:act $0600. Its credits page 0; then the page
// counter moved on to 3 (the page whose demo starts from the checkpoint state comes
// next) and after it to 8 (the last page, then the final screen, shown as for five items
// won: the figure throws the item icons); each demo cut short through its timer.
const char* const ending_script = MODES_MENU_OPEN
    "WRITE_RAM8 FFFFE3 01\nWRITE_RAM8 FFFE57 06\nPRESS UP 2\nWAIT 4\n" MODES_SOUND_RIGHT_8
        MODES_SOUND_RIGHT_8 MODES_SOUND_RIGHT_8 MODES_SOUND_RIGHT MODES_SOUND_RIGHT
            MODES_SOUND_RIGHT MODES_SOUND_RIGHT MODES_SOUND_RIGHT MODES_SOUND_RIGHT
                MODES_SOUND_RIGHT
    "ASSERT_RAM16 FFFF84 001F\nPRESS START 2\nWAIT_RAM8 FFF600 18\nASSERT_RAM16 FFFE10 0600\n"
    "WAIT_RAM8 FFD000 87\nWAIT_RAM16 FFFFF4 0001\nWRITE_RAM16 FFFFF4 0003\n"
    "WAIT_RAM8 FFF600 88\nWAIT_RAM8 FFF600 08\nWAIT 20\nWRITE_RAM16 FFF614 0002\nWAIT_RAM16 FFFFF4 "
    "0004\n"
    "WRITE_RAM16 FFFFF4 0008\nWRITE_RAM8 FFFE57 05\nWAIT_RAM8 FFF600 88\nWAIT_RAM8 FFF600 08\nWAIT "
    "20\nWRITE_RAM16 "
    "FFF614 0002\n"
    "WAIT_RAM16 FFFFF4 0009\nWAIT 300\nEXIT 0\n";

// ---- The object placement mode ------------------------------------------------------------

struct PlacementRun {
    bool on = false;   // the placement mode's frame routine running
    std::uint16_t cursor_x = 0;
} placement_run;

void placement_reset(const Scenario&) {
    placement_run = PlacementRun{};
}

void placement_watch(const Scenario&, int) {
    if (ram8(placement_mode) == 2) {
        placement_run.on = true;
        placement_run.cursor_x = std::max(placement_run.cursor_x, ram16(player_x));
    }
}

// The mode ran, the cursor moved right of the start, the player came back where it left
// the cursor, and a ring of the first item was placed there.
void placement_check(const Scenario&) {
    EXPECT_TRUE(placement_run.on);
    EXPECT_GT(placement_run.cursor_x, start_x + 0x10);
    EXPECT_EQ(ram16(placement_mode), 0);
    expect_ran({{&placement_move_cursor, "placement_move_cursor"},
                {&placement_set_item, "placement_set_item"},
                {&hud_update_placement, "hud_update_placement"},
                {&hud_draw_hex8, "hud_draw_hex8"},
                {&snd_tempo_fast, "snd_tempo_fast"},
                {&snd_tempo_normal, "snd_tempo_normal"}});
}

// Zone 0 act 0, the music's tempo raised and set back by the sound requests $E2 and $E3;
// then the placement mode allowed: B starts it; the d-pad moves the cursor
// (right held until the repeat speeds it up, then up, left and down); A the next item,
// A held (the next again) with C the one before; C places one; B ends the mode.
const char* const placement_script =
    "WAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\nWAIT_RAM8 FFF600 0C\nWAIT 20\n"
    "WRITE_RAM8 FFF00A E2\nWAIT 20\nWRITE_RAM8 FFF00A E3\nWAIT 4\n"
    "WRITE_RAM8 FFFFFA 01\nPRESS B 2\nWAIT 4\nASSERT_RAM8 FFFE08 02\nHOLD RIGHT\nWAIT 40\n"
    "RELEASE RIGHT\nHOLD UP\nWAIT 10\nRELEASE UP\nPRESS A 2\nWAIT 4\nASSERT_RAM8 FFFE06 01\n"
    "HOLD A\nWAIT 2\nPRESS C 2\nWAIT 4\nRELEASE A\nWAIT 2\nASSERT_RAM8 FFFE06 01\nHOLD LEFT\n"
    "WAIT 8\nRELEASE LEFT\nHOLD DOWN\nWAIT 10\nRELEASE DOWN\nPRESS C 2\nWAIT 4\nPRESS B 2\n"
    "WAIT 4\nASSERT_RAM16 FFFE08 0000\nWAIT 30\nEXIT 0\n";

// ---- The bonus stage from the menu ---------------------------------------------------------

struct MenuBonus {
    bool stage = false;      // the stage player in slot 0, game mode $10
    bool reversed = false;   // the spin speed negative
    std::uint16_t rings = 0;
} menu_bonus;

void menu_bonus_reset(const Scenario&) {
    menu_bonus = MenuBonus{};
}

void menu_bonus_watch(const Scenario&, int) {
    MenuBonus& w = menu_bonus;
    if (ram8(game_mode) == gm_bonus && ram8(obj0) == 0x09) {
        w.stage = true;
        w.reversed = w.reversed || (ram16(bonus_spin_speed) & 0x8000) != 0;
        w.rings = std::max(w.rings, ram16(rings));
    }
}

// Stage 2 was played (the stage number moved on to 3): its ring and life taken, the
// breakable floor broken, the spin reversed by the pit's floor, its item won; then zone 0
// act 0.
void menu_bonus_check(const Scenario&) {
    const MenuBonus& w = menu_bonus;
    EXPECT_TRUE(w.stage);
    EXPECT_TRUE(w.reversed);
    EXPECT_EQ(w.rings, 1);
    EXPECT_EQ(ram8(bonus_stage_number), 3);
    // Its special item won: the third of the list.
    EXPECT_EQ(ram8(collected_count), 3);
    EXPECT_EQ(ram8(collected_list + 2), 2);
    EXPECT_EQ(ram8(lives), 4);
    EXPECT_EQ(ram8(game_mode), gm_level);
    EXPECT_EQ(ram16(zone), 0x0000);
    expect_ran({{&bonus_choose_compare, "bonus_choose_compare"},
                {&bonus_cellanim_breakable, "bonus_cellanim_breakable"},
                {&bonus_cell_reverse_spin, "bonus_cell_reverse_spin"},
                {&bonus_cell_extra_life, "bonus_cell_extra_life"},
                {&bonus_cell_ring, "bonus_cell_ring"}});
}

// The menu's bonus-stage line, with the items of stages 0 and 1 won: stage 2 is played.
const char* const menu_bonus_script = MODES_MENU_OPEN
    "WRITE_RAM8 FFFE57 02\nWRITE_RAM8 FFFE58 00\nWRITE_RAM8 FFFE59 01\n"
    "PRESS UP 2\nWAIT 4\nPRESS UP 2\nWAIT 4\nPRESS UP 2\nWAIT 4\nASSERT_RAM16 FFFF82 0012\n"
    "PRESS START 2\nWAIT_RAM8 FFF600 10\nWAIT 30\nHOLD LEFT\nWAIT 30\nRELEASE LEFT\n"
    "WAIT_RAM8 FFF600 0C\nWAIT_RAM8 FFF600 8C\nWAIT_RAM8 FFF600 0C\nWAIT 10\nEXIT 0\n";

const Scenario table[] = {
    {"act_clear_bonus_stage", cart_rom, act_clear_script, 3000, 1600, act_clear_watch,
     act_clear_check, act_clear_reset, nullptr},
    {"pause_quit_continue", cart_rom, pause_script, 3000, 1000, pause_watch, pause_check,
     pause_reset, nullptr},
    {"ending_items_credits", cart_rom, ending_script, 3000, 1867, ending_watch, ending_check,
     ending_reset, nullptr},
    {"placement_mode", cart_rom, placement_script, 1200, 560, placement_watch, placement_check,
     placement_reset, nullptr},
    {"menu_bonus_stage", cart_rom, menu_bonus_script, 3000, 700, menu_bonus_watch, menu_bonus_check,
     menu_bonus_reset, nullptr},
};

}   // namespace

std::span<const Scenario> modes_scenarios() {
    return table;
}

}   // namespace cart

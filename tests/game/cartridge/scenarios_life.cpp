// scenarios_life.cpp — the scenarios of the player's life away from the flat run (see
// scenarios.h): a checkpoint passed and the act restarted from it after a fall,
// the springs of every direction, the item boxes the other runs leave, the player double;
// the bubbles and the water-line decoration; the animated strip and the event machine of
// the third zone, a creature freed after a boss; the results of the act that goes on; the
// domestic title and the bonus stage's demo. Addresses and values in the scripts are
// hexadecimal.
#include "scenarios_life.h"
#include "game_ram.h"   // game_mode, gm_level, rings, lives, ...
#include "objects/obj_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bonus_stage/bonus_mode.h"
#include "bonus_stage/bonus_player.h"
#include "camera/camera.h"
#include "cart_run.h"
#include "cart_script.h"
#include "items/checkpoint.h"
#include "items/rewards.h"
#include "items/spring.h"
#include "level/level.h"
#include "level/level_events.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "player/player.h"
#include "player/player_followers.h"
#include "player/player_move.h"
#include "scenery/bubble_source.h"
#include "scenery/water_line_decor.h"
#include "screens/palettes.h"
#include "screens/screen_texts.h"
#include "screens/screens.h"
#include "sound/sound_start.h"
#include "sound/tracks.h"
#include "system/services.h"
#include "test_memory.h"

using namespace memory_test;

namespace cart {

namespace {

void expect_ran(std::initializer_list<std::pair<void (*)(), const char*>> routines) {
    for (auto [routine, name] : routines) EXPECT_TRUE(cart_routine_ran(routine)) << name;
}

std::string line(const char* format, std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// From the title, Start with zone and act set before the level loads, then the level.
std::string level_start(std::uint32_t zone_id, std::uint32_t act_id) {
    return line("WAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\nWRITE_RAM8 FFFE10 %02X\n"
                "WRITE_RAM8 FFFE11 %02X\nWAIT_RAM8 FFF600 0C\nWAIT 20\n",
                zone_id, act_id);
}

// An object written into slot `slot` (the type last, so that the object loop sees a
// whole record).
std::string put(std::uint32_t slot, std::uint32_t type, std::uint32_t variant, std::uint32_t x,
                std::uint32_t y) {
    const std::uint32_t at = obj_table + obj_record_size * slot;
    return line("WRITE_RAM16 %06X %04X\n", at + obj_x, x) +
           line("WRITE_RAM16 %06X %04X\n", at + obj_y, y) +
           line("WRITE_RAM8 %06X %02X\n", at + obj_variant, variant) +
           line("WRITE_RAM8 %06X %02X\n", at + obj_id, type);
}

// The player put at (x, y), still.
std::string player_at(std::uint32_t x, std::uint32_t y) {
    return line("WRITE_RAM16 FFD010 0000\nWRITE_RAM16 FFD012 0000\nWRITE_RAM16 FFD014 0000\n"
                "WRITE_RAM16 FFD008 %04X\nWRITE_RAM16 FFD00C %04X\n",
                x, y);
}

// The height of the player's centre standing on the ground.
constexpr std::uint32_t standing_y = ground_y - 0x14;

// ---- A checkpoint, the springs and the restart from the checkpoint ------------------------

struct Checkpoint {
    std::uint16_t launched_up_y = 0xFFFF;   // the player's highest point after the up spring
    bool side_launched = false;             // pushed away by the sideways spring
    bool vanished = false;                  // the double took the player out of the loop
    std::uint16_t rings_before_box = 0, rings_after_box = 0;
    bool died = false;   // the player's death routine
    std::uint8_t lives_before = 0;
} checkpoint_run;

void checkpoint_reset(const Scenario&) {
    checkpoint_run = Checkpoint{};
}

void checkpoint_watch(const Scenario&, int) {
    Checkpoint& w = checkpoint_run;
    if (ram8(game_mode) != gm_level) return;
    const std::uint16_t x = ram16(player_x);
    if (x >= 0x1C0 && x < 0x240) w.launched_up_y = std::min(w.launched_up_y, ram16(player_y));
    const int xvel = static_cast<std::int16_t>(ram16(obj0 + obj_xvel));
    if (x >= 0x280 && x < 0x380 && (xvel > 0x400 || xvel < -0x400)) w.side_launched = true;
    if (ram8(obj0 + obj_id) == 0) w.vanished = true;
    if (x == 0x500 && w.rings_before_box == 0) w.rings_before_box = ram16(rings) | 0x8000;
    if (x == 0x580 && w.rings_after_box == 0) w.rings_after_box = ram16(rings) | 0x8000;
    if (!w.died && ram8(player_routine) >= 6) {
        w.died = true;
        w.lives_before = ram8(lives);
    }
}

// The post saved checkpoint 1; the up spring threw the player high, the sideways one
// away; the shield followed him, the ring box gave ten rings, the life's jingle gave the
// song back, fading it in; the double hid him (drawn flipped) and gave him back; he fell
// out of the act, and it began again at the post with a life less.
void checkpoint_check(const Scenario&) {
    const Checkpoint& w = checkpoint_run;
    EXPECT_LT(w.launched_up_y, standing_y - 0x40);
    EXPECT_TRUE(w.side_launched);
    EXPECT_TRUE(w.vanished);
    EXPECT_EQ(w.rings_after_box, w.rings_before_box + 10);
    EXPECT_TRUE(w.died);
    EXPECT_EQ(ram8(lives), w.lives_before - 1);
    EXPECT_EQ(ram8(checkpoint_number), 1);
    EXPECT_EQ(ram8(game_mode), gm_level);
    expect_ran({{&obj_checkpoint_watch, "obj_checkpoint_watch"},
                {&obj_checkpoint_spin, "obj_checkpoint_spin"},
                {&checkpoint_save, "checkpoint_save"},
                {&checkpoint_restore, "checkpoint_restore"},
                {&obj_spring_rearm, "obj_spring_rearm"},
                {&obj_spring_launch_side, "obj_spring_launch_side"},
                {&obj_spring_rearm_side, "obj_spring_rearm_side"},
                {&obj_spring_launch_down, "obj_spring_launch_down"},
                {&obj_solid_bottom, "obj_solid_bottom"},
                {&shield_follow, "shield_follow"},
                {&item_icon_rings, "item_icon_rings"},
                {&item_icon_kind_7, "item_icon_kind_7"},
                {&trk_cmd_restore_music, "trk_cmd_restore_music"},
                {&snd_fade_in_step, "snd_fade_in_step"},
                {&player_double_restore, "player_double_restore"},
                {&sprites_write_pieces_yflip, "sprites_write_pieces_yflip"},
                {&sprites_write_pieces_xyflip, "sprites_write_pieces_xyflip"}});
}

// Zone 4's boss act (no layout objects), each object put down once the camera has come to
// the player (an object far from it is deleted at once): the post (checkpoint 1) at $100
// with the player dropped on it; an up spring at $200 landed on; a sideways spring at $300
// walked into from the left; a downward one hanging at $400 hit by a jump from under it;
// the boxes of kinds 4 (the shield), 6 (ten rings), 7 and 2 (a life, whose jingle brings
// the song back when it ends) from $480 on, broken from above; the double in slot 110 on
// the player; then the player put below the ground, where he falls out of the act. After
// the death the act loads again and he starts at the post.
std::string checkpoint_script() {
    const std::uint32_t box_kinds[] = {4, 6, 7, 2};
    std::string s = level_start(4, 2);
    s += put(100, 0x79, 1, 0x100, 0xA0) + player_at(0x100, standing_y - 0x30) + "WAIT 40\n";
    s += "ASSERT_RAM8 FFFE30 01\n";
    s += player_at(0x1C0, standing_y) + "WAIT 30\n" + put(101, 0x67, 0x00, 0x200, 0xB0) +
         player_at(0x200, 0x70) + "WAIT 80\n";
    s += player_at(0x2C0, standing_y) + "WAIT 30\n" + put(102, 0x67, 0x10, 0x300, 0xB0) +
         "HOLD RIGHT\nWAIT 40\nRELEASE RIGHT\nWAIT 30\n";
    s += player_at(0x400, standing_y) + "WAIT 30\n" + put(103, 0x67, 0x20, 0x400, 0x70) +
         "WAIT 4\nPRESS B 10\nWAIT 60\n";
    // (The post's passed mark sits in the respawn byte of slot 0, which the boxes share: a
    // box that finds it set shows itself broken.)
    for (std::uint32_t k = 0; k < 4; ++k) {
        const std::uint32_t x = 0x480 + 0x80 * k;
        s += player_at(x, standing_y) + "WAIT 30\nWRITE_RAM8 FFFC02 00\n" +
             put(104 + k, 0x0B, box_kinds[k], x, 0xB0) + "PRESS B 4\nWAIT 6\n" +
             player_at(x, 0x78) + "WRITE_RAM16 FFD012 0200\nWAIT 60\n";
    }
    s += player_at(0x680, standing_y) + "WAIT 30\n" + put(110, 0x58, 0, 0x680, standing_y) +
         "WAIT_RAM8 FFD000 00\nWAIT_RAM8 FFD000 01\nWAIT 10\n";
    s += player_at(0x680, 0x120);
    s += "WAIT_RAM8 FFF600 8C\nWAIT_RAM8 FFF600 0C\nWAIT 20\nASSERT_RAM16 FFD008 0100\n";
    return s + "EXIT 0\n";
}

// ---- Under water: a bubble source and the water-line decoration ----------------------------

// The source let a bubble go, which burst above the line; the decoration ran its three ways;
// the zone's palette cycle moved its flowing colours on.
void water_check(const Scenario&) {
    EXPECT_EQ(ram8(game_mode), gm_level);
    const std::uint16_t flowing = ram16(pal_current + 2 * 59);
    EXPECT_TRUE(flowing == 0x0200 || flowing == 0x0400 || flowing == 0x0600) << flowing;
    expect_ran({{&obj_bubble_source_emit, "obj_bubble_source_emit"},
                {&obj_bubble_source_burst, "obj_bubble_source_burst"},
                {&obj_water_line_decor_animate, "obj_water_line_decor_animate"},
                {&obj_water_line_decor_follow, "obj_water_line_decor_follow"},
                {&obj_water_line_decor_priority, "obj_water_line_decor_priority"},
                {&pal_cycle_zone_b_flow_step, "pal_cycle_zone_b_flow_step"}});
}

// Zone 1's boss act, its water line set above the source for a frame (the act then puts it
// back below the ground): a source of breathable bubbles at the player's feet, whose
// bubble of that frame then lies above the line and bursts; the animated decoration where it was
// placed, on the water line and with its priority from the layout; the player stays by the source.
// All of it by the act's start, where the camera is (an object far from it is deleted at once).
std::string water_script() {
    const std::uint32_t x = act_of(1, 2).from_x;
    std::string s = level_start(1, 2) + "WRITE_RAM16 FFF646 0060\n";
    s += put(100, 0x64, 0x81, x, 0xB8) + put(101, 0x6A, 0x09, x + 0x80, 0x80) +
         put(102, 0x6A, 0x49, x + 0xC0, 0x80) + put(103, 0x6A, 0x29, x + 0x100, 0x80);
    s += player_at(x, standing_y) + "WAIT 300\n";
    return s + "EXIT 0\n";
}

// ---- Zone 2: the rotating strip and the event machine ------------------------------------

void zone2_check(const Scenario&) {
    EXPECT_EQ(ram8(zone), 2);
    expect_ran({{&artanim_strip_copy_1, "artanim_strip_copy_1"},
                {&artanim_strip_copy_2, "artanim_strip_copy_2"},
                {&artanim_strip_copy_3, "artanim_strip_copy_3"},
                {&artanim_strip_copy_14, "artanim_strip_copy_14"},
                {&artanim_strip_copy_15, "artanim_strip_copy_15"},
                {&events_zone_2_act_0_s2, "events_zone_2_act_0_s2"},
                {&events_zone_2_act_0_s4, "events_zone_2_act_0_s4"},
                {&events_zone_2_act_0_s6, "events_zone_2_act_0_s6"},
                {&freed_creature_init_boss, "freed_creature_init_boss"},
                {&freed_creature_wait, "freed_creature_wait"},
                {&plane_draw_block_xflip, "plane_draw_block_xflip"}});
}

// Zone 2 act 0: the oscillator that turns the strip set to each of the rotations 1-3 in
// turn (each held for a few frames, as the strip is sent every other frame: the four
// columns start at every byte of a row); then the event machine put in each later state:
// with the camera at the top, the second and the third go back to the first, the last
// stays; then a creature as a boss's capsule frees it.
// (The ground's mirrored blocks are drawn here as everywhere.)
std::string zone2_script() {
    std::string s = level_start(2, 0);
    for (std::uint32_t r = 1; r < 4; ++r) s += line("WRITE_RAM8 FFFE68 %02X\nWAIT 4\n", r);
    s += "WRITE_RAM8 FFF742 02\nWAIT 3\nASSERT_RAM8 FFF742 00\n"
         "WRITE_RAM8 FFF742 04\nWAIT 4\nASSERT_RAM8 FFF742 00\n"
         "WRITE_RAM8 FFF742 06\nWAIT 3\nASSERT_RAM8 FFF742 06\n";
    // A creature freed after a boss (the boss-cleared state set): it hangs still for its
    // delay of 16 frames, then falls.
    const std::uint32_t creature = obj_table + obj_record_size * 100;
    s += "WRITE_RAM8 FFF7A7 01\n" + line("WRITE_RAM16 %06X 0010\n", creature + creature_delay) +
         put(100, 0x28, 0, 0x100, 0x60) + "WAIT 30\nWRITE_RAM8 FFF7A7 00\n";
    return s + "EXIT 0\n";
}

// ---- The player's angle off the flat: the sensors of every quadrant ----------------------

void angles_check(const Scenario&) {
    EXPECT_EQ(ram8(game_mode), gm_level);
    expect_ran({{&terrain_player_left_wall, "terrain_player_left_wall"},
                {&terrain_player_ceiling, "terrain_player_ceiling"},
                {&terrain_player_right_wall, "terrain_player_right_wall"},
                {&player_probe_down, "player_probe_down"},
                {&player_probe_up, "player_probe_up"},
                {&terrain_wall_second_solid, "terrain_wall_second_solid"},
                {&terrain_wall_second_width, "terrain_wall_second_width"},
                {&player_roll_left, "player_roll_left"}});
}

// Zone 4's boss act, the player standing: his angle set to each quadrant off the floor (a
// wall on his left, the ceiling, a wall on his right); a run right and one left on the
// right-hand wall's angle, so that the wall ahead is looked for above and below him; a
// roll to the right braked by left held; last a run with his centre low in the ground,
// where the wall probe meets the ground's full blocks and looks on to the next ones:
// pushed out sideways he leaves the act and dies, and the act starts again.
std::string angles_script() {
    // Each step from the player standing still at (x, the ground) with no input lock; the
    // angle written over three frames in a row, as the sensors set it back each frame.
    const auto from = [](std::uint32_t x) {
        return player_at(x, standing_y) +
               "WRITE_RAM8 FFD022 00\nWRITE_RAM16 FFD03E 0000\nWAIT 10\n";
    };
    const auto angle = [](std::uint32_t a) {
        std::string w;
        for (int k = 0; k < 3; ++k) w += line("WRITE_RAM8 FFD026 %02X\nWAIT 1\n", a);
        return w;
    };
    std::string s = level_start(4, 2);
    for (std::uint32_t a : {0x40u, 0x80u, 0xC0u}) s += from(0x100) + angle(a) + "WAIT 40\n";
    for (const char* d : {"RIGHT", "LEFT"})
        s += from(0x200) + "HOLD " + d + "\nWAIT 20\n" + angle(0xC0) + "WAIT 30\nRELEASE " + d +
             "\nWAIT 30\n";
    s += from(0x200) + "HOLD RIGHT\nWAIT 40\nRELEASE RIGHT\nHOLD DOWN\nWAIT 4\nRELEASE DOWN\n"
                       "HOLD LEFT\nWAIT 20\nRELEASE LEFT\nWAIT 20\n";
    s += from(0x200) + "HOLD RIGHT\nWAIT 20\nWRITE_RAM16 FFD00C 00BC\nWAIT 30\nRELEASE RIGHT\n"
                       "WAIT_RAM8 FFF600 8C\nWAIT_RAM8 FFF600 0C\nWAIT 10\n";
    return s + "EXIT 0\n";
}

// ---- The act results of the act that goes on --------------------------------------------

struct ResultsRun {
    bool tallied = false;   // the tally part (slot 28) reached its slide-out
} results_run;

void results_reset(const Scenario&) {
    results_run = ResultsRun{};
}

void results_watch(const Scenario&, int) {
    const std::uint32_t tally = obj_slot_23 + 5 * obj_record_size;
    if (ram8(tally) == 0x3A && ram8(tally + obj_routine) == 0x0E) results_run.tallied = true;
}

// The parts slid in and out again, the act went on (the same act, level play) and the
// camera's right limit opened past the act's own.
void results_check(const Scenario& s) {
    EXPECT_TRUE(results_run.tallied);
    EXPECT_EQ(ram8(game_mode), gm_level);
    EXPECT_EQ(ram16(zone), 0x0501);
    EXPECT_GT(ram16(bound_right), s.act->width - 320);
    expect_ran({{&act_results_leave, "act_results_leave"},
                {&act_results_slide_out, "act_results_slide_out"},
                {&act_results_slide_out_done, "act_results_slide_out_done"},
                {&act_results_open_camera, "act_results_open_camera"}});
}

// Zone 5 act 1, where the act goes on past its results: the results put into slot 23 as
// the goal sign puts them, with the clock at 8 minutes (no time bonus to count).
std::string results_script() {
    return level_start(5, 1) + "WRITE_RAM16 FFFE22 0008\nWRITE_RAM8 FFD5C0 3A\nWAIT 450\nEXIT 0\n";
}

// ---- The bonus stage left by the exit wait -----------------------------------------------

void bonus_exit_check(const Scenario&) {
    EXPECT_EQ(ram8(game_mode), gm_level);
    EXPECT_EQ(ram8(bonus_stage_number), 3);
    expect_ran({{&bonus_player_exit_wait, "bonus_player_exit_wait"}});
}

// The menu's bonus-stage line with the items of stages 0 and 1 won: stage 2, its goal in
// the left wall. As the goal's spin-up starts, the spin speed is put off the steps that
// meet the switch to level play exactly: the spin runs on to its stop, the stage player
// waits out its timer, and level play follows.
std::string bonus_exit_script() {
    return std::string(menu_open_script) +
           "WRITE_RAM8 FFFE57 02\nWRITE_RAM8 FFFE58 00\nWRITE_RAM8 FFFE59 01\n"
           "PRESS UP 2\nWAIT 4\nPRESS UP 2\nWAIT 4\nPRESS UP 2\nWAIT 4\n"
           "ASSERT_RAM16 FFFF82 0012\nPRESS START 2\nWAIT_RAM8 FFF600 10\nWAIT 30\nHOLD LEFT\n"
           "WAIT_RAM8 FFD024 04\nRELEASE LEFT\nWRITE_RAM16 FFF782 0001\nWAIT_RAM8 FFD024 06\n"
           "WAIT_RAM8 FFF600 0C\nWAIT_RAM8 FFF600 8C\nWAIT_RAM8 FFF600 0C\nWAIT 10\nEXIT 0\n";
}

// ---- The domestic title and the bonus stage's demo ----------------------------------------

// (The title's first picture, which every run shows, is packed with a row of each kind
// of run field.)
void title_demo_check(const Scenario&) {
    EXPECT_EQ(ram8(game_mode), gm_title);
    expect_ran({{&map_mode_branch_0, "map_mode_branch_0"},
                {&map_mode_branch_1, "map_mode_branch_1"},
                {&map_mode_increment, "map_mode_increment"},
                {&map_mode_branch_2, "map_mode_branch_2"},
                {&map_mode_branch_3, "map_mode_branch_3"},
                {&map_mode_constant, "map_mode_constant"},
                {&map_mode_branch_5, "map_mode_branch_5"},
                {&map_mode_ascend, "map_mode_ascend"},
                {&map_mode_branch_6, "map_mode_branch_6"},
                {&map_mode_descend, "map_mode_descend"},
                {&title_code_domestic, "title_code_domestic"},
                {&bonus_mode, "bonus_mode"},
                {&demo_input_play, "demo_input_play"}});
}

// The title on a domestic console (the version register's region bit clear), its demo
// counter at the third demo and its timer cut short: the bonus stage's demo, from its
// recorded input, cut short too; then the splash screen and the title again.
const char* const title_demo_script =
    "WAIT_RAM8 FFD040 0E\nWRITE_RAM8 FFFFF8 00\nWAIT 10\nWRITE_RAM16 FFFFF2 0002\n"
    "WRITE_RAM16 FFF614 0001\nWAIT_RAM8 FFF600 10\nWAIT 60\nWRITE_RAM16 FFF614 0002\n"
    "WAIT_RAM8 FFF600 00\nWAIT_RAM8 FFF600 04\nWAIT 10\nEXIT 0\n";

}   // namespace

std::vector<Scenario> life_scenarios() {
    static const std::string checkpoint = checkpoint_script(), water = water_script(),
                             zone2 = zone2_script(), results = results_script(),
                             angles = angles_script(), bonus_exit = bonus_exit_script();
    return {
        {"checkpoint_springs_restart", cart_rom, checkpoint.c_str(), 2500, 700, checkpoint_watch,
         checkpoint_check, checkpoint_reset, &act_of(4, 2)},
        {"water_bubbles_decor", cart_rom, water.c_str(), 1200, 500, nullptr, water_check, nullptr,
         &act_of(1, 2)},
        {"zone2_strip_events", cart_rom, zone2.c_str(), 800, 490, nullptr, zone2_check, nullptr,
         &act_of(2, 0)},
        {"terrain_angles", cart_rom, angles.c_str(), 2000, 700, nullptr, angles_check, nullptr,
         &act_of(4, 2)},
        {"results_act_goes_on", cart_rom, results.c_str(), 1500, 700, results_watch, results_check,
         results_reset, &act_of(5, 1)},
        {"bonus_exit_wait", cart_rom, bonus_exit.c_str(), 3000, 700, nullptr, bonus_exit_check,
         nullptr, nullptr},
        {"title_domestic_bonus_demo", cart_rom, title_demo_script, 1500, 397, nullptr,
         title_demo_check, nullptr, nullptr},
    };
}

}   // namespace cart

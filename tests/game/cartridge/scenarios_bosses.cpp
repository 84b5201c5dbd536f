// scenarios_bosses.cpp — the scenarios that fight the later bosses in their arenas at the
// game's coordinates (see scenarios.h): each act's level events bring the boss (and what
// the fight stands on) as the camera reaches its trigger, the player meets it there, and
// the fight runs through its phases to the boss's defeat; after the fifth boss, the
// act's capsule is opened. Every boss record lies in the slot the level events give it in
// that run: the first free dynamic slots, in the order the events and the set-ups take
// them. Addresses and values in the scripts are hexadecimal.
#include "scenarios_bosses.h"
#include "game_ram.h"   // zone, rings, scrl, camera_y, ...
#include "objects/obj_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bosses/arena_blocks.h"
#include "bosses/boss1.h"
#include "bosses/boss2.h"
#include "bosses/boss3.h"
#include "bosses/boss4.h"
#include "bosses/boss5.h"
#include "bosses/boss6.h"
#include "bosses/capsule.h"
#include "bosses/falling_floor.h"
#include "bosses/final_boss.h"
#include "bosses/final_boss_defeat.h"
#include "bosses/final_boss_fight.h"
#include "bosses/final_emitter.h"
#include "bosses/final_pistons.h"
#include "bosses/splitting_hazard.h"
#include "bosses/swing_ball.h"
#include "bosses/weight_ball.h"
#include "camera/camera.h"
#include "cart_run.h"
#include "items/rewards.h"
#include "level/level_events.h"
#include "test_memory.h"

using namespace memory_test;

namespace cart {

namespace {

using u32 = std::uint32_t;

constexpr u32 slot(u32 k) {
    return obj_table + obj_record_size * k;
}

// Script lines.
std::string line(const char* format, u32 a, u32 b = 0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}
std::string write8(u32 addr, u32 v) {
    return line("WRITE_RAM8 %06X %02X\n", addr, v);
}
std::string write16(u32 addr, u32 v) {
    return line("WRITE_RAM16 %06X %04X\n", addr, v);
}
std::string wait8(u32 addr, u32 v) {
    return line("WAIT_RAM8 %06X %02X\n", addr, v);
}
std::string wait(u32 frames) {
    return line("WAIT %u\n", frames);
}

// From the title, Start with the zone and act set before the level loads; once it plays,
// 20 rings, so that what hurts the player does not kill him.
std::string start(u32 zone_id, u32 act_id) {
    return "WAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\n" + write8(zone, zone_id) +
           write8(zone + 1, act_id) + "WAIT_RAM8 FFF600 0C\nWAIT 10\n" + write16(rings, 0x14);
}

// The player put at (x, y), still.
std::string put_player(u32 x, u32 y) {
    return write16(player_x, x) + write16(player_y, y) + write16(obj0 + obj_xvel, 0) +
           write16(obj0 + obj_yvel, 0) + write16(obj0 + obj_inertia, 0);
}

// The player and the camera taken down from the common start to an arena that lies
// deep in its act: the player put at (x, y), still, the camera over him.
std::string take_down(u32 x, u32 y) {
    return put_player(x, y) + write16(scrl, x - 0xA0) + write16(camera_y, y - 0xA0);
}

// The player, rolling, put at (x, y) on his way up, frame after frame, with 20 rings.
std::string roll_into(u32 x, u32 y, int frames) {
    std::string s = write16(rings, 0x14) + "PRESS B 4\n";
    for (int k = 0; k < frames; ++k)
        s += write16(player_x, x) + write16(player_y, y) + write16(obj0 + obj_yvel, 0xFC00) +
             wait(1);
    return s;
}

// ---- The fifth boss, over the row of blocks, and the act's capsule --------------------------

// The blocks take slots 32-41 (block n in slot 32 + n), the body 42, its parts 43-45.
constexpr u32 boss5_body = slot(42);
constexpr u32 boss5_block_9 = slot(41);
// The capsule's switch the script brings once the boss has gone, on blocks 7 and 8.
constexpr u32 capsule_slot = slot(100);
constexpr u32 capsule_x = 0x2D00, capsule_y = 0x056A;

std::string boss5_script() {
    return
        // Down into the arena, right until the events have made the blocks; then the player stands
        // in column 9 (x $2D30), on the ground under the blocks (the camera's bottom limit kept
        // where the ground is not at the level's lower edge, once the events have set theirs): the
        // arriving body attacks there at once, sinks onto block 9 and grips it, lifts it and
        // lets it go, and the block breaks up.
        start(4, 2) + take_down(0x2B00, 0x05A0) + wait(2) + "HOLD RIGHT\n" +
        wait8(event_routine, 2) + "RELEASE RIGHT\n" + put_player(0x2D30, 0x05A0) +
        wait8(event_routine, 4) + write16(bound_target_bottom, 0x0500) +
        wait8(boss5_body + obj_routine2, 4) +
        // While it grips, a hit (the flash); back onto the ground.
        wait8(boss5_body + boss5_attack_step, 2) + wait(5) + roll_into(0x2D30, 0x0556, 10) +
        put_player(0x2D30, 0x05A0) +
        // Once the block has gone, with one hit left, the last hit: the body explodes,
        // recovers and leaves.
        wait8(boss5_body + boss5_attack_step, 6) + wait(50) +
        write8(boss5_body + obj_touch_count, 1) + roll_into(0x2D30, 0x04DA, 20) +
        put_player(0x2D30, 0x05A0) + wait8(boss5_body + obj_routine2, 0x0A) +
        wait8(boss5_body + obj_id, 0) +
        // The capsule's switch on blocks 7 and 8, the player dropped onto it; once the switch has
        // taken the controls, no button held (so that he does not walk off the arena's
        // end); the explosions, the creatures, the wait for the results.
        write16(capsule_slot + obj_x, capsule_x) + write16(capsule_slot + obj_y, capsule_y) +
        write8(capsule_slot + obj_variant, 1) + write8(capsule_slot + obj_id, 0x5C) + wait(2) +
        put_player(capsule_x, 0x0520) + wait8(capsule_slot + obj_routine, 0x0A) + wait(1) +
        write16(joy_held, 0) + wait8(capsule_slot + obj_routine, 0x0E) + wait(10) + "EXIT 0\n";
}

void boss5_check(const Scenario&) {
    // Block 9 broke up (its slot reused or freed), block 8 rests in place.
    EXPECT_NE(ram16(boss5_block_9 + obj_x), 0x2D30);
    EXPECT_EQ(ram8(boss5_block_9 - obj_record_size + obj_id), 0x76);
    EXPECT_EQ(ram16(boss5_block_9 - obj_record_size + obj_y), 0x0582);
    // The boss is gone; the capsule opened and waits for the creatures to leave.
    EXPECT_NE(ram8(boss5_body + obj_id), 0x75);
    EXPECT_EQ(ram8(boss_clear_state), 2);
    EXPECT_EQ(ram8(capsule_slot + obj_routine), 0x0E);
}

// ---- The sixth boss and the falling floor row ------------------------------------------------

// The floor row's controller in slot 32, its blocks 33-40; the body 41, its button 42.
constexpr u32 floor_row = slot(32);
constexpr u32 boss6_body = slot(41), boss6_button = slot(42);

std::string boss6_script() {
    return
        // The player past the act's objects (the camera with him): the events make the floor
        // row and the boss. With the camera's bottom limit where the events take it, the player
        // onto the floor row's right end, within 128 pixels of the boss: the boss waits, jumps
        // onto its button and releases the floor, whose blocks fall one by one.
        start(5, 1) + write16(player_x, 0x2080) + write16(scrl, 0x1FE0) + wait(30) +
        write16(bound_bottom, 0x0510) + write16(player_x, 0x20F0) + write16(player_y, 0x05A0) +
        wait8(boss6_body + obj_routine2, 6) + wait8(floor_row + obj_id, 0) + "EXIT 0\n";
}

void boss6_check(const Scenario&) {
    EXPECT_EQ(ram16(boss6_body + obj_x), 0x2132);
    EXPECT_EQ(ram16(boss6_body + obj_y), 0x059B);
    EXPECT_EQ(ram8(boss6_button + obj_map_frame), 1);
    // No block of the row is left whole.
    for (u32 k = 33; k <= 40; ++k) EXPECT_NE(ram8(slot(k) + obj_routine), 8) << k;
}

// ---- The final boss, its pistons and emitter, to the ending -----------------------------------

// The body in slot 32, its parts 33-37, the emitter 38, the pistons 39-42.
constexpr u32 final_body = slot(32);

std::string final_script() {
    return
        // Down into the arena, where the camera starts the fight: a piston attack, the
        // emitter's volley, a piston attack during which the script leaves the body no hit
        // (as its eighth hit would: the count is tested only when the attack ends); then its
        // drop and flight, which the player follows to the right, until the ending starts.
        start(5, 2) + take_down(0x2530, 0x05A0) + wait8(final_body + final_boss_state, 4) +
        wait8(final_body + final_boss_state, 2) + write8(final_body + obj_touch_count, 0) +
        wait8(final_body + final_boss_state, 6) + "HOLD RIGHT\n" + wait8(game_mode, 0x18) +
        "EXIT 0\n";
}

void final_check(const Scenario&) {
    EXPECT_EQ(ram8(game_mode), 0x18);
}

// ---- The second boss's climb -------------------------------------------------------------------

constexpr u32 boss2_body = slot(32);

std::string boss2_script() {
    return
        // Right past x $1DA0: the boss climbs from below to its resting point; there, with one
        // hit left, the player rolls into it: it leaves at once.
        start(1, 2) + "HOLD RIGHT\n" + wait(80) + "RELEASE RIGHT\n" +
        wait8(boss2_body + obj_routine2, 0x0A) + wait(20) +
        write8(boss2_body + obj_touch_count, 1) + roll_into(0x1F4C, 0x00C0, 20) +
        wait8(boss2_body + obj_id, 0) + wait(10) + "EXIT 0\n";
}

void boss2_check(const Scenario&) {
    EXPECT_NE(ram8(boss2_body + obj_id), 0x77);
}

// ---- The first three bosses' later phases --------------------------------------------------

// Each body in slot 32.
constexpr u32 first_bosses_body = slot(32);

std::string boss1_script() {
    return
        // The first boss waits after its approach, then starts to shuttle with its ball
        // swinging; during its first move, a hit that it survives (the flash).
        start(0, 2) + "HOLD RIGHT\n" + wait(50) + "RELEASE RIGHT\n" +
        wait8(first_bosses_body + obj_routine2, 6) + wait(20) + roll_into(0x29FB, 0x0330, 15) +
        wait(40) + "EXIT 0\n";
}

// Hit, not beaten: still shuttling.
void boss1_check(const Scenario&) {
    EXPECT_LT(ram8(first_bosses_body + obj_touch_count), 8);
    EXPECT_GT(ram8(first_bosses_body + obj_touch_count), 0);
    EXPECT_LT(ram8(first_bosses_body + obj_routine2), 8);
}

std::string boss3_script() {
    return
        // The third boss sweeps the arena, dropping its hazards, settles at the other end
        // and drops a splitting hazard, which falls, splits in two on the ground and runs
        // both ways leaving flames; the half that runs left falls into the pit there.
        start(2, 2) + "HOLD RIGHT\n" + wait(30) + "RELEASE RIGHT\n" +
        wait8(first_bosses_body + obj_variant, 2) + wait(260) + "EXIT 0\n";
}

void boss3_check(const Scenario&) {
    EXPECT_EQ(ram8(first_bosses_body + obj_routine2), 2);
}

// Two seesaws the script puts into slots 60 and 61 (the fourth boss looks for its arena's
// seesaws in slots 1-63 when it sets up), each with a variant, so that they carry no weight
// of their own; their left ends at x $2018 and $2098, where the patrolling boss stops.
constexpr u32 seesaw_a = slot(60), seesaw_b = slot(61);

std::string put_seesaw(u32 at, u32 x) {
    return write16(at + obj_x, x) + write16(at + obj_y, 0x02B0) + write8(at + obj_variant, 1) +
           write8(at + obj_id, 0x5E);
}

std::string boss4_script() {
    return
        // The fourth boss patrols, stops over the second seesaw's left end and drops a
        // weight ball onto it; the player lands on that seesaw's other end and throws the
        // ball up. The boss goes on to the first seesaw and drops a ball there, which rests
        // until its fuse burns out and it bursts into fragments.
        start(3, 2) + put_seesaw(seesaw_a, 0x2040) + put_seesaw(seesaw_b, 0x20C0) + "HOLD RIGHT\n" +
        wait(30) + "RELEASE RIGHT\n" + wait8(first_bosses_body + obj_routine2, 4) + wait(30) +
        put_player(0x20E8, 0x0260) + wait8(first_bosses_body + obj_routine2, 2) +
        wait8(first_bosses_body + obj_routine2, 4) + wait(320) + "EXIT 0\n";
}

void boss4_check(const Scenario&) {
    EXPECT_EQ(ram8(seesaw_a + obj_id), 0x5E);
    EXPECT_EQ(ram8(seesaw_b + obj_id), 0x5E);
}

struct ArenaScenario {
    const char* name;
    u32 zone, act;
    std::string script;
    int frame_limit, save_frame;
    void (*check)(const Scenario&);
    // Routines of the phases the fight has to reach.
    std::vector<void (*)()> phases;
};

const std::vector<ArenaScenario>& arena_scenarios() {
    static const std::vector<ArenaScenario> list = {
        {"boss5_arena",
         4,
         2,
         boss5_script(),
         2500,
         900,
         boss5_check,
         {&events_zone_4_act_2_s2, &boss5_descend, &boss5_grip, &boss5_lift, &boss5_release,
          &boss5_find_block_loop, &boss5_explode, &boss5_recover, &boss5_leave, &boss5_face_by_step,
          &boss5_face_anim6_react, &boss5_face_anim10, &boss5_face_anim6, &arena_blocks_break,
          &arena_blocks_piece, &capsule_explode, &capsule_release, &capsule_wait_results}},
        {"boss6_arena",
         5,
         1,
         boss6_script(),
         1500,
         700,
         boss6_check,
         {&events_zone_5_act_1_s2, &events_zone_5_act_1_s4, &events_zone_5_act_1_s6,
          &boss6_wait_crouch, &boss6_jump, &boss6_signal_floor, &boss6_button_wait,
          &floor_row_release, &floor_row_break, &floor_row_piece, &floor_row_finish}},
        {"final_arena",
         5,
         2,
         final_script(),
         2500,
         520,
         final_check,
         {&events_zone_5_act_2_s2, &events_zone_5_act_2_s4, &events_zone_5_act_2_s8,
          &final_boss_piston_attack, &final_boss_emitter_attack, &piston_move_up, &piston_move_down,
          &emitter_spawn_balls, &emitter_ball_drop, &emitter_wait_gone, &final_boss_drop,
          &final_boss_flee, &final_boss_leap, &final_boss_rise, &final_boss_escape,
          &final_boss_part_breakaway, &final_boss_part_fading}},
        {"boss1_swing",
         0,
         2,
         boss1_script(),
         1500,
         697,
         boss1_check,
         {&obj_boss1_move, &obj_boss_swing_ball_swing, &obj_boss1_flash}},
        {"boss3_hazard",
         2,
         2,
         boss3_script(),
         1500,
         700,
         boss3_check,
         {&obj_boss3_sweep_tail, &obj_boss3_settle, &obj_splitting_hazard_active,
          &obj_splitting_hazard_drop, &obj_splitting_hazard_split, &obj_splitting_hazard_copy,
          &obj_splitting_hazard_split_done, &obj_splitting_hazard_run,
          &obj_splitting_hazard_spawn_trail, &obj_splitting_hazard_fall}},
        {"boss4_seesaw",
         3,
         2,
         boss4_script(),
         1500,
         700,
         boss4_check,
         {&obj_boss4_drop, &obj_boss_weight_ball_rest, &obj_boss_weight_ball_fly,
          &obj_boss_weight_ball_burst, &obj_boss_weight_ball_fragments,
          &obj_boss_weight_ball_spawn_fragments, &obj_boss_weight_ball_fragment}},
        {"boss2_arena",
         1,
         2,
         boss2_script(),
         2500,
         700,
         boss2_check,
         {&obj_boss2_lift, &obj_boss2_lift_fast, &obj_boss2_ascend, &obj_boss2_to_exit,
          &obj_boss2_wait_exit, &obj_boss2_linger, &obj_boss2_leave}},
    };
    return list;
}

// The fight went through its phases, and the scenario's own checks.
void arena_check(const Scenario& s) {
    for (const ArenaScenario& a : arena_scenarios()) {
        if (std::string(a.name) != s.name) continue;
        for (std::size_t k = 0; k < a.phases.size(); ++k)
            EXPECT_TRUE(cart_routine_ran(a.phases[k])) << s.name << ": phase " << k;
        a.check(s);
    }
}

}   // namespace

std::vector<Scenario> boss_arena_scenarios() {
    std::vector<Scenario> v;
    for (const ArenaScenario& a : arena_scenarios())
        v.push_back({a.name, cart_rom, a.script.c_str(), a.frame_limit, a.save_frame, nullptr,
                     arena_check, nullptr, &act_of(a.zone, a.act)});
    return v;
}

}   // namespace cart

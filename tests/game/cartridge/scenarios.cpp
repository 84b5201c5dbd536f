// scenarios.cpp — the scenario table (see scenarios.h). Each scenario's script, its
// watch and its checks sit together; addresses and values in the scripts are
// hexadecimal.
#include "scenarios.h"
#include "game_ram.h"   // game_mode, gm_level, rings, scrl, ...
#include "objects/obj_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "cart_run.h"
#include "cart_script.h"
#include "dispatch.h"
#include "items/rewards.h"
#include "level/hud.h"
#include "level/level.h"
#include "machine.h"
#include "objects/contact.h"
#include "player/player_move.h"
#include "scenarios_bosses.h"
#include "scenarios_life.h"
#include "scenarios_objects.h"
#include "scenarios_world.h"
#include "screens/credits.h"
#include "screens/ending.h"
#include "screens/screen_texts.h"
#include "screens/screens.h"
#include "sound/sound_start.h"
#include "test_memory.h"

using namespace memory_test;

namespace cart {

namespace {

std::vector<std::uint8_t> vram_bytes(std::uint32_t addr, std::uint32_t n) {
    return std::vector<std::uint8_t>(machine.vdp.vram + addr, machine.vdp.vram + addr + n);
}

// The road a run took, by some of the routines on it.
void expect_ran(std::initializer_list<std::pair<void (*)(), const char*>> routines) {
    for (auto [routine, name] : routines) EXPECT_TRUE(cart_routine_ran(routine)) << name;
}

// ---- First level: the front screens, then the player runs through a ring group -------------

// The script the whole-run lockstep also plays (cart_script.h).
const char* const first_level_script = play_script;

// What the first level's run watches.
struct FirstLevel {
    int level_frame = -1;   // first frame of play (game mode $0C)
    int ring_frame = -1;    // the frame the ring counter became 1
    std::vector<std::uint8_t> hud_rings_before, hud_rings_after, hud_rings_last;
    std::uint16_t camera_at_ring = 0, player_x_at_ring = 0;
    std::uint16_t highest_y = 0xFFFF;   // after the ring: the jump's top
    bool airborne = false;              // the player's in-air status bit seen after the ring
} first_level;

// The HUD's three ring-counter glyphs (two cells each) in VRAM.
std::vector<std::uint8_t> hud_ring_cells() {
    return vram_bytes(hud_vram_rings, 3 * 64);
}

void first_level_reset(const Scenario&) {
    first_level = FirstLevel{};
    first_level.hud_rings_last = hud_ring_cells();
}

void first_level_watch(const Scenario&, int frame) {
    FirstLevel& w = first_level;
    if (w.level_frame < 0 && ram8(game_mode) == gm_level) w.level_frame = frame;
    if (w.ring_frame < 0 && ram16(rings) == 1) {
        w.ring_frame = frame;
        w.hud_rings_before = w.hud_rings_last;
        w.camera_at_ring = ram16(scrl);
        w.player_x_at_ring = ram16(player_x);
    }
    if (w.ring_frame >= 0 && frame == w.ring_frame + 4) w.hud_rings_after = hud_ring_cells();
    if (w.ring_frame >= 0) {
        w.highest_y = std::min(w.highest_y, ram16(player_y));
        w.airborne = w.airborne || (ram8(player_status) & (1u << player_status_in_air)) != 0;
    }
    w.hud_rings_last = hud_ring_cells();
}

void first_level_check(const Scenario&) {
    const FirstLevel& w = first_level;
    // The rings: counted, and the HUD's counter cells redrawn at the first.
    ASSERT_GE(w.ring_frame, 0);
    EXPECT_GT(w.ring_frame, w.level_frame);
    EXPECT_EQ(ram16(rings), ring_count);
    EXPECT_NE(w.hud_rings_before, w.hud_rings_after);
    // The camera followed: it has moved right and keeps the player in its window (which
    // a running player may lead by up to the camera's step of a frame).
    EXPECT_GT(w.camera_at_ring, 0u);
    const int screen_x = w.player_x_at_ring - w.camera_at_ring;
    EXPECT_GE(screen_x, cam_x_window_left);
    EXPECT_LE(screen_x, cam_x_window_left + cam_x_window_width + cam_x_step_max);
    EXPECT_GT(ram16(scrl), w.camera_at_ring);
    // The jump: in the air, well above the ground, and back on it.
    EXPECT_TRUE(w.airborne);
    EXPECT_LT(w.highest_y, ground_y - 0x14 - 0x20);
    EXPECT_EQ(ram16(player_y), ground_y - 0x14);
    expect_ran({{&splash_mode, "splash_mode"},
                {&title_loop, "title_loop"},
                {&title_card_slide_in, "title_card_slide_in"},
                {&level_loop, "level_loop"},
                {&player_jump, "player_jump"},
                {&cam_follow_x, "cam_follow_x"},
                {&ring_collect, "ring_collect"},
                {&hud_update, "hud_update"},
                {&snd_play_music, "snd_play_music"}});
}

// ---- The acts with many objects: the player runs right through them, jumping -------------

// From the title, Start with zone and act set before the level loads; the level plays
// once the title card has gone; then the run: right held, a jump every 50 frames, and the
// ring counter kept at 20 so that the hazards hurt him (scattering rings) but do not kill
// him: a dying player freezes the objects of the dynamic slots.
std::string act_script(std::uint32_t zone_id, std::uint32_t act_id, int jumps) {
    char head[512];
    std::snprintf(head, sizeof head,
                  "WAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\nWRITE_RAM8 FFFE10 %02X\n"
                  "WRITE_RAM8 FFFE11 %02X\nWAIT_RAM8 FFF600 0C\nASSERT_RAM8 FFFE10 %02X\n"
                  "ASSERT_RAM8 FFFE11 %02X\nHOLD RIGHT\n",
                  zone_id, act_id, zone_id, act_id);
    std::string s = head;
    for (int k = 0; k < jumps; ++k)
        s += "WRITE_RAM16 FFFE20 0014\nPRESS B 10\nHOLD RIGHT\nWAIT 50\n";
    return s + "EXIT 0\n";
}

// Every placed type's main routine ran: the object was placed, and run by the object loop.
void act_check(const Scenario& s) {
    // (A run that lost every life has left for the front screens.)
    if (ram8(game_mode) == gm_level) {
        EXPECT_EQ(ram8(zone), s.act->zone);
    }
    for (const Placed& o : s.act->objects) {
        std::uint32_t main = 0;
        for (const ObjType& t : obj_types())
            if (t.id == o.id) main = t.main;
        EXPECT_TRUE(cart_routine_ran(dispatch_lookup(main)))
            << "type $" << std::hex << o.id << " (main $" << main << ") never ran";
    }
}

// ---- The bosses: each brought into its zone's boss act ahead of the player --------------

// The boss in slot 100 at ($140, $60) once the act plays; then the run of the acts
// above, with the boss's hit counter set to one hit left now and then, so that the hits
// the player lands defeat it.
std::string boss_script(std::uint32_t zone_id, std::uint32_t type) {
    char head[512];
    std::snprintf(head, sizeof head,
                  "WAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\nWRITE_RAM8 FFFE10 %02X\n"
                  "WRITE_RAM8 FFFE11 02\nWAIT_RAM8 FFF600 0C\nWAIT 20\nWRITE_RAM16 FFE908 0140\n"
                  "WRITE_RAM16 FFE90C 0060\nWRITE_RAM8 FFE900 %02X\nHOLD RIGHT\n",
                  zone_id, type);
    std::string s = head;
    for (int k = 0; k < 14; ++k)
        s += "WRITE_RAM16 FFFE20 0014\nPRESS B 10\nHOLD RIGHT\nWAIT 30\nPRESS B 10\nHOLD LEFT\n"
             "WAIT 30\nWRITE_RAM8 FFE921 01\n";
    return s + "EXIT 0\n";
}

// The boss ran in its act, and is gone from its slot or still fighting there.
void boss_check(const Scenario& s) {
    EXPECT_EQ(ram8(zone), s.act->zone);
    std::uint32_t main = 0;
    for (const ObjType& t : obj_types())
        if (t.id == s.type) main = t.main;
    EXPECT_TRUE(cart_routine_ran(dispatch_lookup(main))) << "type $" << std::hex << s.type;
}

// ---- The front screens: the demo, the hidden menu and what it starts -------------------

// The title's button sequence, then A held with Start: the menu.
#define MENU_OPEN                                                                                  \
    "WAIT_RAM8 FFD040 0E\nWAIT 20\nPRESS UP 2\nWAIT 2\nPRESS DOWN 2\nWAIT 2\nPRESS LEFT 2\n"       \
    "WAIT 2\nPRESS RIGHT 2\nWAIT 4\nHOLD A\nPRESS START 2\nWAIT 4\nRELEASE A\n"                    \
    "WAIT_RAM16 FFFF82 0000\nWAIT 10\n"
// The flag of the title's third sequence, which lets the sound line start the ending and
// the credits, set as that sequence would.
#define MENU_FLAG3 "WRITE_RAM8 FFFFE3 01\n"

// The sound line (up from line 0), one step right.
#define SOUND_RIGHT "PRESS RIGHT 3\nWAIT 5\n"
#define SOUND_RIGHT_8                                                                              \
    SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT
#define MENU_DOWN "PRESS DOWN 3\nWAIT 5\n"
#define MENU_DOWN_6 MENU_DOWN MENU_DOWN MENU_DOWN MENU_DOWN MENU_DOWN MENU_DOWN

struct FrontScenario {
    const char* name;
    const char* script;
    int frame_limit, save_frame;
    void (*check)(const Scenario&);
};

const FrontScenario front_scenarios[] = {
    // Zone 0 act 0 run through, rolling into the item boxes (the shield, the stars,
    // rings, a life...) and jumping, to its end, where the ground stops: with one life left and one
    // continue, the fall ends the game: the game-over text, the continue screen, Start:
    // the level again.
    {"fall_game_over_continue",
     "WAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\nWAIT_RAM8 FFF600 0C\n"
     "WRITE_RAM8 FFFE12 01\nWRITE_RAM8 FFFE18 01\nHOLD RIGHT\n"
     "WAIT 50\nRELEASE RIGHT\nPRESS DOWN 30\nWAIT 40\nHOLD RIGHT\nWAIT 30\nRELEASE RIGHT\n"
     "PRESS DOWN 30\nWAIT 40\nHOLD RIGHT\nWAIT 30\n"
     "PRESS B 10\nHOLD RIGHT\nWAIT 40\nPRESS B 10\nHOLD RIGHT\nWAIT 40\n"
     "PRESS B 10\nHOLD RIGHT\nWAIT 40\nPRESS B 10\nHOLD RIGHT\nWAIT 40\n"
     "WAIT_RAM8 FFF600 14\nRELEASE\nWAIT_RAM8 FFD024 04\nWAIT 10\nPRESS START 4\n"
     "WAIT_RAM8 FFF600 0C\nWAIT 30\n"
     "EXIT 0\n",
     3500, 700, [](const Scenario&) {}},
    // Zone 1 (a zone with water) act 0 under water from the start, with 3 seconds of air:
    // the countdown, the bubbles, the drowning; the act again with a life less.
    {"zone1_drown",
     "WAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\nWRITE_RAM8 FFFE10 01\nWRITE_RAM8 FFFE11 00\n"
     "WAIT_RAM8 FFF600 0C\nWAIT 30\nWRITE_RAM16 FFFE14 0003\nWAIT_RAM8 FFF600 8C\n"
     "WAIT_RAM8 FFF600 0C\nASSERT_RAM8 FFFE12 02\nWAIT 30\nEXIT 0\n",
     3000, 700, [](const Scenario&) {}},
    // The clock at 9:59: the time runs out, the time-over text, the act again with a
    // life less.
    {"time_over",
     "WAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\nWAIT_RAM8 FFF600 0C\n"
     "WRITE_RAM16 FFFE22 0009\nWRITE_RAM16 FFFE24 3B00\nWAIT_RAM8 FFF600 8C\n"
     "WAIT_RAM8 FFF600 0C\nASSERT_RAM8 FFFE12 02\nWAIT 30\nEXIT 0\n",
     3000, 700, [](const Scenario&) {}},
    // The title left alone: its timer starts the first demo level (zone 1 act 0) from
    // the recorded input; at the demo's end the title again.
    {"title_demo",
     "WAIT_RAM8 FFD040 0E\nWAIT_RAM8 FFF600 08\nASSERT_RAM8 FFFE10 01\nWAIT 60\n"
     "WAIT_RAM8 FFF600 04\nWAIT 30\nEXIT 0\n",
     4000, 900,
     [](const Scenario&) {
         expect_ran({{&demo_input_play, "demo_input_play"}});
     }},
    // The menu's sound line: a song and an effect, then id $9E: the credits.
    {"menu_sound_credits",
     MENU_OPEN MENU_FLAG3
     "PRESS UP 2\nWAIT 4\nASSERT_RAM16 FFFF82 0014\n" SOUND_RIGHT
     "PRESS START 2\nWAIT 30\n" SOUND_RIGHT_8 SOUND_RIGHT_8 SOUND_RIGHT_8
     "PRESS START 2\nWAIT 30\n" SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT
     "ASSERT_RAM16 FFFF84 001E\nPRESS START 2\n"
     "WAIT_RAM8 FFF600 1C\nWAIT 1500\nEXIT 0\n",
     3000, 700,
     [](const Scenario&) {
         expect_ran({{&menu_play_sound, "menu_play_sound"},
                     {&credits_mode, "credits_mode"},
                     {&credits_next_entry, "credits_next_entry"},
                     {&demo_input_play, "demo_input_play"}});
     }},
    // The sound line's id $9F: the ending.
    {"menu_ending",
     MENU_OPEN MENU_FLAG3 "PRESS UP 2\nWAIT 4\n" SOUND_RIGHT_8 SOUND_RIGHT_8 SOUND_RIGHT_8
         SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT SOUND_RIGHT
                          "ASSERT_RAM16 FFFF84 001F\nPRESS START 2\n"
                          "WAIT_RAM8 FFF600 18\nWAIT 1500\nEXIT 0\n",
     3000, 700,
     [](const Scenario&) {
         expect_ran({{&ending_mode, "ending_mode"}, {&ending_loop, "ending_loop"}});
     }},
};

// ---- The table ---------------------------------------------------------------------------------

std::vector<Scenario> build_table() {
    std::vector<Scenario> v;
    // Splash, title, Start, title card; the player lands, runs through a ring group
    // (mid-run: the state is taken while he runs towards it) and jumps.
    v.push_back({"first_level", cart_rom, first_level_script, 1500, 520, first_level_watch,
                 first_level_check, first_level_reset, &act_of(0, 0)});
    static std::vector<std::string> names, scripts;
    names.reserve(64);
    scripts.reserve(64);
    for (const Act& a : acts()) {
        if (a.objects.empty() || (a.zone == 0 && a.act == 0)) continue;
        names.push_back("zone" + std::to_string(a.zone) + "_act" + std::to_string(a.act));
        scripts.push_back(act_script(a.zone, a.act, 14));
        v.push_back({names.back().c_str(), cart_rom, scripts.back().c_str(), 1600, 700, nullptr,
                     act_check, nullptr, &a});
    }
    const std::pair<std::uint32_t, std::uint32_t> bosses[] = {{1, 0x77}, {4, 0x75}, {4, 0x76},
                                                              {5, 0x82}, {5, 0x83}, {5, 0x85}};
    for (const auto& [zone_id, type] : bosses) {
        char name[32];
        std::snprintf(name, sizeof name, "boss_%02X_zone%u", type, zone_id);
        names.push_back(name);
        scripts.push_back(boss_script(zone_id, type));
        v.push_back({names.back().c_str(), cart_rom, scripts.back().c_str(), 1600, 600, nullptr,
                     boss_check, nullptr, &act_of(zone_id, 2), type});
    }
    for (const auto& [name, script, limit, save, check] : front_scenarios) {
        v.push_back({name, cart_rom, script, limit, save, nullptr, check, nullptr, nullptr});
    }
    for (const Scenario& s : modes_scenarios()) v.push_back(s);
    for (const Scenario& s : object_scenarios()) v.push_back(s);
    for (const Scenario& s : boss_arena_scenarios()) v.push_back(s);
    for (const Scenario& s : life_scenarios()) v.push_back(s);
    for (const Scenario& s : world_scenarios()) v.push_back(s);
    return v;
}

const std::vector<Scenario>& table() {
    static const std::vector<Scenario> t = build_table();
    return t;
}

}   // namespace

std::span<const Scenario> scenarios() {
    return table();
}

const Scenario* scenario_named(const char* name) {
    for (const Scenario& s : table())
        if (std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

}   // namespace cart

// scenarios_objects.cpp — the scenarios that meet the object families one by one: each
// object put into a free slot of an act with no layout objects, ahead of the player, who
// is then dropped onto it, walks into it or jumps on it (see scenarios.h).
#include "scenarios_objects.h"
#include "game_ram.h"   // rings, zone, act
#include "objects/obj_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bosses/boss1.h"
#include "bosses/boss3.h"
#include "bosses/boss4.h"
#include "cart_run.h"
#include "dispatch.h"
#include "test_memory.h"

using namespace memory_test;

namespace cart {

namespace {

// What the player does with one object.
enum class Meet {
    stand,   // dropped onto it from above, and left standing
    walk,    // dropped onto it, then walks right off it
    jump,    // dropped onto it, then jumps from it
    hit,     // jumps, and comes down on it rolling
};

// One object the script puts down: its type and variant, its height, what the player does.
struct Put {
    std::uint32_t type, variant;
    Meet meet = Meet::stand;
    std::uint32_t y = 0x98;
    std::uint32_t rings = 0x14;
};

// The slots the script writes its objects into: the last 28 of the table, which the
// level's own objects do not reach in these acts.
constexpr std::uint32_t first_slot = 100;
constexpr std::uint32_t slot_count = 28;
// The first object's x, and the distance between two.
constexpr std::uint32_t put_x = 0x100;
constexpr std::uint32_t put_step = 0x80;

std::string line(const char* format, std::uint32_t a, std::uint32_t b = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// From the title, Start with zone and act set before the level loads; once the level
// plays, the objects one after the other: each written into its slot (the type last, so
// that the object loop sees a whole record), then the player dropped onto it from $38
// above, still, with 20 rings so that what hurts him does not kill him.
std::string meet_script(std::uint32_t zone_id, std::uint32_t act_id, const std::vector<Put>& puts,
                        int wait) {
    std::string s = line("WAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\nWRITE_RAM8 FFFE10 %02X\n"
                         "WRITE_RAM8 FFFE11 %02X\nWAIT_RAM8 FFF600 0C\nWAIT 20\n",
                         zone_id, act_id);
    for (std::size_t k = 0; k < puts.size() && k < slot_count; ++k) {
        const Put& p = puts[k];
        const std::uint32_t slot = obj_table + obj_record_size * (first_slot + k);
        const std::uint32_t x = put_x + put_step * static_cast<std::uint32_t>(k);
        s += line("WRITE_RAM16 %06X %04X\n", slot + obj_x, x);
        s += line("WRITE_RAM16 %06X %04X\n", slot + obj_y, p.y);
        s += line("WRITE_RAM8 %06X %02X\n", slot + obj_variant, p.variant);
        s += line("WRITE_RAM8 %06X %02X\n", slot + obj_id, p.type);
        s += line("WRITE_RAM16 FFFE20 %04X\n", p.rings);
        if (p.meet == Meet::hit) s += "PRESS B 4\nWAIT 6\n";
        s += line("WRITE_RAM16 FFD010 0000\nWRITE_RAM16 FFD012 %04X\nWRITE_RAM16 FFD014 0000\n",
                  p.meet == Meet::hit ? 0x200 : 0);
        s += line("WRITE_RAM16 FFD008 %04X\nWRITE_RAM16 FFD00C %04X\n", x, p.y - 0x38);
        s += line("WAIT %d\n", static_cast<std::uint32_t>(wait));
        if (p.meet == Meet::walk) s += "HOLD RIGHT\nWAIT 24\nRELEASE RIGHT\nWAIT 10\n";
        if (p.meet == Meet::jump) s += "PRESS B 8\nWAIT 30\n";
    }
    return s + "EXIT 0\n";
}

struct MeetScenario {
    const char* name;
    std::uint32_t zone, act;
    std::vector<Put> puts;
    int wait;
};

std::vector<Put> variants(std::uint32_t type, std::initializer_list<std::uint32_t> vs,
                          Meet meet = Meet::stand, std::uint32_t y = 0x98) {
    std::vector<Put> v;
    for (std::uint32_t x : vs) v.push_back({type, x, meet, y});
    return v;
}

std::vector<Put> join(std::initializer_list<std::vector<Put>> parts) {
    std::vector<Put> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

const std::vector<MeetScenario>& meet_scenarios() {
    static const std::vector<MeetScenario> list = {
        // Platforms ridden: the moving platform's movement types, the swing platform, the
        // bridge, the collapsing ledge and floor, the seesaw, the orbiting platform, the
        // dropping platform's travels.
        {"ride_platforms_a", 5, 2,
         join({variants(0x0C, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), variants(0x12, {0, 1}),
               variants(0x5A, {8}, Meet::walk), variants(0x04, {0}), variants(0x05, {0}),
               variants(0x5E, {0, 1}, Meet::walk), variants(0x46, {0, 1}),
               variants(0x5D, {0x01, 0x02, 0x03, 0x04})}),
         40},
        // The sliding platform's and the zone platform's movement types.
        {"ride_platforms_b", 4, 2,
         join({variants(0x3B, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
               variants(0x4F, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})}),
         40},
        // Platform B's types, the floor-and-ceiling platform's, the oscillating platform's,
        // the harmful platform's, the path platforms, the transport.
        {"ride_platforms_c", 5, 2,
         join({variants(0x57, {0, 1, 2, 3, 4, 5, 6, 7, 0x80, 0x81, 0x82, 0x83}),
               variants(0x43, {0, 1, 2, 3}), variants(0x18, {1, 2, 3, 4, 5}),
               variants(0x17, {0, 1, 2}), variants(0x63, {0}), variants(0x6F, {0}),
               variants(0x69, {0})}),
         40},
        // The push block, springs, doors, crushers (these last: their parts take free slots
        // after their own, which are those the script writes the later objects into).
        {"meet_blocks", 5, 2,
         join({variants(0x45, {0, 1}), variants(0x33, {0, 1}, Meet::walk),
               variants(0x67, {0x00, 0x02, 0x10, 0x12, 0x20, 0x22, 0x30}, Meet::walk),
               variants(0x30, {0, 1, 2, 3, 4, 0x09, 0x0A, 0x0C}), variants(0x31, {0, 1, 2, 3, 4})}),
         40},
        // The item boxes of every kind broken from above, the freed creatures that fall and
        // hop and those placed with a kind, a small explosion, the third boss's splitting
        // hazard and the fourth's weight ball on their own; the large ring touched with 50
        // rings.
        {"meet_items", 4, 2,
         join(
             {variants(0x0B, {1, 2, 3, 4, 5, 6, 7, 8, 9}, Meet::hit, 0xB0),
              variants(0x28, {0, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14}),
              variants(0x24, {0}),
              variants(0x74, {0}),
              variants(0x7B, {0}),
              {{0x0D, 0, Meet::stand, 0xA0, 0x32}}}),
         40},
    };
    return list;
}

// Every type the scenario puts down ran its main routine.
void meet_check(const Scenario& s) {
    // (The large ring's scenario leaves for the bonus stage.)
    if (std::string(s.name) != "meet_items") {
        EXPECT_EQ(ram8(0xFFF600), 0x0C) << s.name;
    }
    for (const MeetScenario& m : meet_scenarios()) {
        if (std::string(m.name) != s.name) continue;
        for (const Put& p : m.puts) {
            std::uint32_t main = 0;
            for (const ObjType& t : obj_types())
                if (t.id == p.type) main = t.main;
            EXPECT_TRUE(cart_routine_ran(dispatch_lookup(main)))
                << "type $" << std::hex << p.type << " never ran";
        }
    }
}

// ---- The bosses, each met in its act's arena ----------------------------------------------

struct BossScenario {
    const char* name;
    std::uint32_t zone, type;
    const char* script;
    int frame_limit;
    // Routines of the phases the fight has to reach.
    std::vector<void (*)()> phases;
};

// A jump under the boss, and a step towards it.
#define BOSS_JUMP "PRESS B 12\nWAIT 30\n"
#define BOSS_JUMP_4 BOSS_JUMP BOSS_JUMP BOSS_JUMP BOSS_JUMP
#define BOSS_START(zone)                                                                           \
    "WAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\nWRITE_RAM8 FFFE10 " zone                         \
    "\nWRITE_RAM8 FFFE11 02\nWAIT_RAM8 FFF600 0C\nWAIT 10\n"

// The player, rolling, put at (x, y) on his way up, frame after frame.
std::string roll_into(std::uint32_t x, std::uint32_t y, int frames) {
    std::string s = "WRITE_RAM16 FFFE20 0014\nPRESS B 4\n";
    for (int k = 0; k < frames; ++k)
        s += line("WRITE_RAM16 FFD008 %04X\nWRITE_RAM16 FFD00C %04X\nWRITE_RAM16 FFD012 FC00\n"
                  "WAIT 1\n",
                  x, y);
    return s;
}

const std::string boss1_script =
    // The camera passes the arena's start: the boss comes down (in slot 32), moves to the
    // arena, swings its ball. Once it waits there, with one hit left, the player rolls
    // into it: it is beaten, explodes, drops, rises and escapes.
    BOSS_START("00") "HOLD RIGHT\nWAIT 50\nRELEASE RIGHT\nWAIT_RAM8 FFD825 04\n"
                     "WRITE_RAM8 FFD821 01\n" +
    roll_into(0x2A00, 0x0330, 40) + "WAIT 20\nASSERT_RAM8 FFD825 08\nWAIT 500\nEXIT 0\n";

const std::string boss3_script =
    // The camera passes $17F0: the boss comes in from the right to the arena and starts
    // its sweeps; with one hit left, the player rolls into it at the sweep's start.
    BOSS_START("02") "HOLD RIGHT\nWAIT 30\nRELEASE RIGHT\nWAIT_RAM8 FFD825 02\n"
                     "WRITE_RAM8 FFD821 01\n" +
    roll_into(0x1910, 0x022C, 30) + "WAIT 20\nASSERT_RAM8 FFD825 04\nWAIT 500\nEXIT 0\n";

const std::string boss4_script =
    // The camera passes $2000: the boss comes in from the right and patrols; with one hit
    // left, the player rolls into it as the patrol starts.
    BOSS_START("03") "HOLD RIGHT\nWAIT 30\nRELEASE RIGHT\nWAIT_RAM8 FFD825 02\n"
                     "WRITE_RAM8 FFD821 01\n" +
    roll_into(0x2120, 0x0228, 30) + "WAIT 20\nASSERT_RAM8 FFD825 06\nWAIT 500\nEXIT 0\n";

const BossScenario boss_scenarios[] = {
    {"boss1_fight",
     0,
     0x3D,
     boss1_script.c_str(),
     2500,
     {&obj_boss1_approach, &obj_boss1_wait, &obj_boss1_defeat, &obj_boss1_explode,
      &obj_boss1_drop_rise, &obj_boss1_escape}},
    {"boss3_fight", 2, 0x73, boss3_script.c_str(), 2500, {&obj_boss3_attack, &obj_boss3_explode}},
    {"boss4_fight", 3, 0x7A, boss4_script.c_str(), 2500, {&obj_boss4_patrol, &obj_boss4_explode}},
};

// The fight went through its phases to the boss's defeat and escape.
void boss_fight_check(const Scenario& s) {
    EXPECT_EQ(ram8(0xFFFE10), s.act->zone);
    for (const BossScenario& b : boss_scenarios) {
        if (std::string(b.name) != s.name) continue;
        for (std::size_t k = 0; k < b.phases.size(); ++k)
            EXPECT_TRUE(cart_routine_ran(b.phases[k])) << s.name << ": phase " << k;
    }
}

}   // namespace

std::vector<Scenario> object_scenarios() {
    static std::vector<std::string> scripts = [] {
        std::vector<std::string> v;
        for (const MeetScenario& m : meet_scenarios())
            v.push_back(meet_script(m.zone, m.act, m.puts, m.wait));
        return v;
    }();
    std::vector<Scenario> v;
    for (std::size_t k = 0; k < meet_scenarios().size(); ++k) {
        const MeetScenario& m = meet_scenarios()[k];
        v.push_back({m.name, cart_rom, scripts[k].c_str(), 3000, 600, nullptr, meet_check, nullptr,
                     &act_of(m.zone, m.act)});
    }
    for (const BossScenario& b : boss_scenarios)
        v.push_back({b.name, cart_rom, b.script, b.frame_limit, 697, nullptr, boss_fight_check,
                     nullptr, &act_of(b.zone, 2), b.type});
    return v;
}

}   // namespace cart

// scenarios_world.cpp — the platforms, hazards and enemies met in the ways each allows
// (see scenarios.h): every object written into a free slot of an act with no layout
// objects, the player put beside it, on it or under it, and then left to stand, walk,
// jump or roll; the object's later states come from that meeting (a platform ridden
// then left, a block pushed, an enemy that turns on the player, a row deleted once the
// camera has left it). Addresses and values in the scripts are hexadecimal.
#include "scenarios_world.h"
#include "game_ram.h"   // zone, act
#include "objects/obj_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cart_run.h"
#include "dispatch.h"
#include "enemies/ceiling_diver.h"
#include "enemies/charger.h"
#include "enemies/flyer_missile.h"
#include "enemies/guarded_walker.h"
#include "enemies/leaper_patroller_hopper.h"
#include "enemies/segmented_enemy.h"
#include "enemies/trail_walker.h"
#include "enemies/twin_shooter.h"
#include "enemies/walker_shooter.h"
#include "hazards/charging_hazard.h"
#include "hazards/circling_hazard.h"
#include "hazards/crushers.h"
#include "hazards/cycling_hazard.h"
#include "hazards/harmful_platform.h"
#include "hazards/hazard_balls.h"
#include "hazards/hazard_column.h"
#include "hazards/shot_spawner.h"
#include "hazards/timed_hazard.h"
#include "platforms/block_door.h"
#include "platforms/breakable_block.h"
#include "platforms/breakable_wall.h"
#include "platforms/button.h"
#include "platforms/catch_launcher.h"
#include "platforms/circling_carrier.h"
#include "platforms/collapse.h"
#include "platforms/dropping_platform.h"
#include "platforms/orbiting_platform.h"
#include "platforms/oscillating_block.h"
#include "platforms/path_platform.h"
#include "platforms/path_platform_b.h"
#include "platforms/push_block.h"
#include "platforms/scripted_block.h"
#include "platforms/seesaw.h"
#include "platforms/sliding_platform.h"
#include "platforms/step_blocks.h"
#include "platforms/timed_platform.h"
#include "platforms/toggle_platform.h"
#include "screens/title_sprites.h"
#include "test_memory.h"

using namespace memory_test;

namespace cart {

namespace {

// A field of the object written before its type: offset, width in bytes (1 or 2), value.
struct Field {
    std::uint32_t offset, width, value;
};

// One object the script puts down, and how the player meets it. The player is put at
// (object x + px, object y + py), still; then `play` runs, where "@hh" stands for the
// address of the object's field $hh.
struct Put {
    std::uint32_t type, variant, y;
    int px, py;
    const char* play;
    std::vector<Field> fields = {};
};

// The slots the script writes its objects into: every fourth of the last 28 of the table,
// which the acts without layout objects leave free, so that the three slots after each
// take what the object creates in the slots after its own; the eighth object takes the
// first object's slot again, long since deleted with what it made.
constexpr std::uint32_t first_slot = 100;
constexpr std::uint32_t slot_stride = 4;
constexpr std::uint32_t slot_places = 7;
// The first object's x, and the distance between two: far enough for the camera to
// leave an object two places behind, so that what it deletes out of range goes.
constexpr std::uint32_t put_x = 0x100;
constexpr std::uint32_t put_step = 0x100;

// The player's y standing on the ground, and an object's y resting on it by its half
// height.
constexpr std::uint32_t stand_y = 0xAC;
constexpr std::uint32_t rest_y(std::uint32_t half_height) {
    return 0xC0 - half_height;
}

std::string hex(const char* format, std::uint32_t a, std::uint32_t b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// `play` with each "@hh" made the slot's address of field $hh, and "@X" the object's x.
std::string fill(const char* play, std::uint32_t slot, std::uint32_t x) {
    std::string s;
    for (const char* p = play; *p; ++p) {
        if (*p == '@' && p[1] == 'X') {
            s += hex("%04X", x);
            ++p;
        } else if (*p == '@' && p[1] && p[2]) {
            s += hex("%06X", slot + static_cast<std::uint32_t>(
                                        std::stoul(std::string(p + 1, 2), nullptr, 16)));
            p += 2;
        } else {
            s += *p;
        }
    }
    return s;
}

// From the title, Start with zone and act set before the level loads; once the level
// plays, the objects one after the other, each written into its slot (the type last, so
// that the object loop sees a whole record), with 20 rings so that what hurts the player
// does not kill him; at the end the player goes far right, out of range of them all.
std::string world_script(std::uint32_t zone_id, std::uint32_t act_id,
                         const std::vector<Put>& puts) {
    std::string s = hex("WAIT_RAM8 FFD040 0E\nWAIT 30\nPRESS START 4\nWRITE_RAM8 FFFE10 %02X\n"
                        "WRITE_RAM8 FFFE11 %02X\nWAIT_RAM8 FFF600 0C\nWAIT 20\n",
                        zone_id, act_id);
    for (std::size_t k = 0; k < puts.size(); ++k) {
        const Put& p = puts[k];
        const std::uint32_t slot =
            obj_table + obj_record_size * (first_slot + slot_stride * static_cast<std::uint32_t>(
                                                                          k % slot_places));
        const std::uint32_t x = put_x + put_step * static_cast<std::uint32_t>(k);
        s += "RELEASE\nWRITE_RAM16 FFFE20 0014\n";
        for (std::uint32_t at = 0; at < obj_record_size; at += 4)
            s += hex("WRITE_RAM32 %06X 00000000\n", slot + at);
        s += hex("WRITE_RAM16 %06X %04X\n", slot + obj_x, x);
        s += hex("WRITE_RAM16 %06X %04X\n", slot + obj_y, p.y);
        s += hex("WRITE_RAM8 %06X %02X\n", slot + obj_variant, p.variant);
        for (const Field& f : p.fields)
            s += hex(f.width == 1 ? "WRITE_RAM8 %06X %02X\n" : "WRITE_RAM16 %06X %04X\n",
                     slot + f.offset, f.value);
        s += hex("WRITE_RAM8 %06X %02X\n", slot + obj_id, p.type);
        s += "WRITE_RAM16 FFD010 0000\nWRITE_RAM16 FFD012 0000\nWRITE_RAM16 FFD014 0000\n";
        s += hex("WRITE_RAM16 FFD008 %04X\nWRITE_RAM16 FFD00C %04X\n",
                 static_cast<std::uint32_t>(static_cast<int>(x) + p.px),
                 static_cast<std::uint32_t>(static_cast<int>(p.y) + p.py));
        s += fill(p.play, slot, x);
    }
    return s + "RELEASE\nWRITE_RAM16 FFD008 0F00\nWRITE_RAM16 FFD00C 0080\nWAIT 60\nEXIT 0\n";
}

struct Ran {
    void (*routine)();
    const char* name;
};
#define RAN(r)                                                                                     \
    Ran {                                                                                          \
        &r, #r                                                                                     \
    }

struct WorldScenario {
    const char* name;
    std::uint32_t zone, act;
    std::vector<Put> puts;
    // Routines of the states the meetings have to reach.
    std::vector<Ran> reached;
    // What the run leaves in RAM (may be null).
    void (*left)() = nullptr;
};

// The slots of the object table that hold type `id`.
int objects_of(std::uint32_t id) {
    int n = 0;
    for (std::uint32_t k = 0; k < obj_slot_count; ++k)
        n += ram8(obj_table + obj_record_size * k + obj_id) == id;
    return n;
}

const std::vector<WorldScenario>& world_list() {
    static const std::vector<WorldScenario> list = {
        {"world_enemies",
         4,
         2,
         {
             // The hopper waits; the player 1 pixel higher within $60: it jumps at him,
             // lands facing him and walks.
             {0x16, 0, rest_y(0x13), -0x40, static_cast<int>(stand_y - rest_y(0x13)), "WAIT 90\n"},
             // The ceiling diver hangs (inside the ground, below the player, who does not
             // draw it); its flight set going, it flies while he is near, and once he has
             // gone it rises back into hanging.
             {0x26, 0, 0xD0, 0x40, -0x24,
              "WAIT 4\nWRITE_RAM8 @25 04\nWRITE_RAM16 @10 0080\nWAIT 30\n"},
             // The charger waits until the player is $100 right of it, charges, stops
             // beside him, winds up and charges on.
             {0x2A, 0, 0x90, 0x110, -0x20, "WAIT 200\nWRITE_RAM16 @0C 00A0\nWAIT 80\n"},
             // The twin shooter walks and stops, and throws its two shots.
             {0x1F, 0, 0x90, -0x60, -0x20, "WAIT 420\n"},
             // The missile flyer and its missiles.
             {0x07, 0, 0x60, -0x60, 0x4C, "WAIT 120\n"},
             // The guarded walker, the trail walker, the walker shooter, the orbiter.
             {0x2C, 0, 0x90, -0x50, 0x1C, "WAIT 120\n"},
             {0x40, 0, 0x90, -0x50, 0x1C, "WAIT 120\n"},
             {0x3C, 0, 0x60, -0x20, 0x4C, "WAIT 60\nWRITE_RAM16 @0C 00A0\nWAIT 40\n"},
             {0x60, 0, 0x90, -0x50, 0x1C, "WAIT 120\n"},
             // The segmented enemy, walked into from behind, at its last segment; the
             // turret rolled into.
             {0x78, 0, 0x90, 0x70, 0x1C, "WAIT 30\nHOLD LEFT\nWAIT 30\nRELEASE\nWAIT 60\n"},
             {0x5F, 0, 0x90, -0x50, 0x1C, "WAIT 60\nHOLD RIGHT\nWAIT 20\nPRESS DOWN 10\nWAIT 30\n"},
         },
         {RAN(hopper_watch_player), RAN(hopper_jump), RAN(hopper_fall), RAN(hopper_walk),
          RAN(obj_enemy_ceiling_diver_fly), RAN(obj_enemy_ceiling_diver_return),
          RAN(obj_enemy_charger_leave_floor), RAN(obj_enemy_charger_air),
          RAN(obj_enemy_charger_despawn)},
         // The charger ran off out of range and is gone.
         [] { EXPECT_EQ(objects_of(0x2A), 0); }},
        {"world_platforms",
         4,
         2,
         {
             // The path platforms' groups (laid out at x $100) and the wheel.
             {0x63, 0x80, 0x98, 0x20, -0x40, "WAIT 60\n"},
             {0x6F, 0x81, 0x98, 0x20, -0x40, "WAIT 60\n"},
             {0x63, 0x7F, 0x98, 0x20, -0x40, "WAIT 20\n"},
             // The swing platform (two links): the player jumps from under it until he
             // comes down on it.
             {0x12, 2, 0x60, 0, 0x4C,
              "PRESS B 20\nWAIT 30\nPRESS B 20\nWAIT 30\nPRESS B 20\nWAIT 30\nPRESS B 20\nWAIT "
              "30\n"},
             // The collapsing ledge and floor stood on and left at once.
             {0x04, 0, 0x98, 0, -0x38, "WAIT_RAM8 @24 04\nPRESS B 10\nWAIT 60\n"},
             {0x05, 0, 0x98, 0, -0x38, "WAIT_RAM8 @24 04\nPRESS B 10\nWAIT 60\n"},
         },
         {RAN(obj_path_platform_group_loop), RAN(obj_path_platform_b_group_loop),
          RAN(obj_path_platform_ridden), RAN(obj_path_platform_wheel),
          RAN(collapsing_ledge_break_alone), RAN(collapsing_floor_break_alone)}},
        {"world_rides",
         4,
         2,
         {
             // The timed hazard's row of five.
             {0x68, 5, 0xB0, -0x60, -4, "WAIT 40\n"},
             // The oscillator platform ridden; the sinking one.
             {0x18, 0, 0x98, 0, -0x60, "WAIT 60\n"},
             {0x18, 5, 0x98, 0, -0x60, "WAIT 60\n"},
             // The seesaw stood on at its raised end.
             {0x5E, 0, 0xA0, -0x20, -0x40, "WAIT 60\nHOLD RIGHT\nWAIT 20\nRELEASE\nWAIT 60\n"},
             // The orbiting platform of the second kind: jumped at from under it.
             {0x46, 4, 0x70, 0, 0x3C,
              "PRESS B 20\nWAIT 30\nPRESS B 20\nWAIT 30\nPRESS B 20\nWAIT 30\nPRESS B 20\nWAIT "
              "30\n"},
             // The dropping platform: ridden, still, waiting for a rider; its spawner.
             {0x5D, 1, 0x98, 0, -0x38, "WAIT 60\n"},
             {0x5D, 4, 0x98, 0, -0x38, "WAIT 60\n"},
             {0x5D, 5, 0x98, 0, -0x38, "WAIT 60\n"},
             {0x5D, 0x81, 0x98, -0x80, 0x14, "WAIT 60\n"},
             // The step blocks hit from below.
             {0x5B, 2, 0x80, 0x10, 0x2C, "PRESS B 10\nWAIT 40\nWAIT 80\n"},
             // The sliding platform's slides into the ground, and its shuttle.
             {0x3B, 2, 0xC8, 0, -0x60, "WAIT 30\n"},
             {0x3B, 3, 0xC8, 0, -0x60, "WAIT 30\n"},
             {0x3B, 8, 0x98, 0x60, 0x14, "WAIT 360\n"},
         },
         {RAN(timed_hazard_spawn_next), RAN(timed_hazard_member), RAN(timed_hazard_delete_loop),
          RAN(obj_seesaw_ridden), RAN(obj_seesaw_ball_land), RAN(obj_orbiting_platform_kind_b),
          RAN(obj_dropping_platform_ridden), RAN(obj_dropping_platform_still),
          RAN(obj_dropping_platform_next_type), RAN(obj_dropping_platform_spawner),
          RAN(obj_step_blocks_wait_hit), RAN(obj_sliding_platform_clear_type),
          RAN(obj_sliding_platform_next_type), RAN(obj_sliding_platform_shuttle_done)}},
        {"world_blocks",
         4,
         2,
         {
             // The block door of each form, the vertical crusher.
             {0x30, 0, 0x60, -0x60, 0x4C, "WAIT 30\n"},
             {0x30, 4, 0x60, -0x60, 0x4C, "WAIT 30\n"},
             {0x31, 0, 0x60, -0x60, 0x4C, "WAIT 30\n"},
             // The button pressed by a push block.
             {0x13, 0x80, 0xB8, -0x60, -0xC, "WAIT 30\n"},
             // The push block pushed right; one sliding into the ground, stopped, sunk.
             {0x33, 0, 0xB1, -0x30, -5, "HOLD RIGHT\nWAIT 60\nRELEASE\nWAIT 10\n"},
             {0x33, 0, 0xC8, -0x60, -0x1C,
              "WAIT 2\nWRITE_RAM8 @32 01\nWRITE_RAM16 @10 0080\nWAIT 200\n"},
             // The harmful platform harming from the side, walked into.
             {0x17, 0x10, 0xA8, -0x40, 4, "HOLD RIGHT\nWAIT 40\nRELEASE\nWAIT 30\n"},
             {0x17, 0x00, 0x98, 0, -0x38, "WAIT 40\n"},
             // The breakable wall rolled into at speed; the breakable block landed on
             // rolling.
             {0x59, 0, 0xA0, -0x60, 0xC,
              "WRITE_RAM16 FFD014 0800\nWRITE_RAM16 FFD010 0800\nHOLD RIGHT\nWAIT 2\nPRESS DOWN 4\n"
              "WAIT 40\nRELEASE\nWAIT 30\n"},
             {0x1E, 0, 0xB0, -0x60, -0x4,
              "PRESS B 4\nWAIT 6\nWRITE_RAM16 FFD008 @X\nWRITE_RAM16 FFD00C 0080\n"
              "WRITE_RAM16 FFD010 0000\nWRITE_RAM16 FFD012 0200\nWAIT 40\n"},
             // The hazard balls sent up, down, left, right.
             {0x14, 2, 0x80, -0x60, 0x2C, "WAIT 30\n"},
             {0x14, 3, 0x80, -0x60, 0x2C, "WAIT 30\n"},
             {0x14, 6, 0x80, -0x60, 0x2C, "WAIT 30\n"},
             {0x14, 7, 0x80, -0x60, 0x2C, "WAIT 30\n"},
         },
         {RAN(block_door_narrow), RAN(block_door_short), RAN(block_door_narrow_follow),
          RAN(vertical_crusher_stretch), RAN(vertical_crusher_follow), RAN(vertical_crusher_fixed),
          RAN(button_push_object_loop), RAN(push_block_slide_stop), RAN(push_block_sink_end),
          RAN(push_block_wait_home), RAN(harmful_platform_side_box), RAN(harmful_platform_hurt),
          RAN(obj_break_into_pieces), RAN(obj_breakable_block_fragment), RAN(obj_hazard_ball_rise),
          RAN(obj_hazard_ball_drop), RAN(obj_hazard_ball_go_left), RAN(obj_hazard_ball_go_right)}},
        {"world_push_spawn",
         2,
         1,
         {
             // The player goes to x $0D80 and the camera follows; then a push block at
             // $0DD8 sliding left over $0DD0, where in this act it makes a ball launcher
             // on each frame it stands there.
             {0x5D, 4, 0x98, 0xC80, 0x14, "WAIT 200\n"},
             {0x33,
              0,
              0xB1,
              0xB80,
              -5,
              "WAIT 2\nWRITE_RAM8 @32 01\nWRITE_RAM16 @10 FF80\nWAIT 120\n",
              {{obj_x, 2, 0x0DD8}}},
         },
         {RAN(push_block_spawn)},
         // The launchers it made stand where it slid, $20 left of $0DD0.
         [] {
             EXPECT_GE(objects_of(0x4C), 1);
             bool at = false;
             for (std::uint32_t k = 0; k < obj_slot_count; ++k) {
                 const std::uint32_t a = obj_table + obj_record_size * k;
                 at = at || (ram8(a + obj_id) == 0x4C && ram16(a + obj_x) == 0x0DB0);
             }
             EXPECT_TRUE(at);
         }},
        {"world_hazards",
         4,
         2,
         {
             {0x2F, 4, 0x80, -0x60, 0x2C, "WAIT 30\n"},
             {0x41, 1, 0x80, -0x60, 0x2C, "WAIT 30\n"},
             {0x4C, 1, 0x1C0, -0x60, -0x114, "WAIT 120\n"},
             {0x50, 3, 0x80, -0x60, 0x2C, "WAIT 60\n"},
             {0x50, 4, 0x80, 0x60, 0x2C, "WAIT 60\n"},
             {0x42, 0, 0x80, -0x60, 0x2C, "WAIT 120\n"},
             // The shot launchers, facing left and right, low enough that their shots
             // fly into the ground.
             {0x62, 0, 0xB8, -0x60, -0xC, "WAIT 40\n"},
             {0x62, 0, 0xB8, -0x60, -0xC, "WAIT 40\n", {{obj_status, 1, 1}}},
             {0x56, 1, 0x98, 0, -0x38, "WAIT 60\n"},
             {0x66, 0, 0x98, 0, -0x38, "WAIT 60\n"},
         },
         {RAN(obj_oscillating_block_sway), RAN(obj_circling_hazard_orbit),
          RAN(obj_ball_launcher_fire), RAN(obj_ball_launcher_reset), RAN(obj_hazard_column_fall_b),
          RAN(obj_charging_hazard_charge_right), RAN(obj_charging_hazard_charge_left),
          RAN(obj_cycling_hazard_rest), RAN(obj_shot_spawner_shot_fly),
          RAN(obj_shot_spawner_shot_hit_right)}},
    };
    return list;
}

void world_check(const Scenario& s) {
    EXPECT_EQ(ram8(0xFFF600), 0x0C) << s.name;
    for (const WorldScenario& w : world_list()) {
        if (std::string(w.name) != s.name) continue;
        for (const Ran& r : w.reached) EXPECT_TRUE(cart_routine_ran(r.routine)) << r.name;
        if (w.left) w.left();
    }
}

}   // namespace

std::vector<Scenario> world_scenarios() {
    static std::vector<std::string> scripts = [] {
        std::vector<std::string> v;
        for (const WorldScenario& w : world_list())
            v.push_back(world_script(w.zone, w.act, w.puts));
        return v;
    }();
    std::vector<Scenario> v;
    for (std::size_t k = 0; k < world_list().size(); ++k) {
        const WorldScenario& w = world_list()[k];
        v.push_back({w.name, cart_rom, scripts[k].c_str(), 4000, 600, nullptr, world_check, nullptr,
                     &act_of(w.zone, w.act)});
    }
    return v;
}

}   // namespace cart

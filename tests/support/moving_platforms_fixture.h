// moving_platforms_fixture.h — the level-object machine of rewards_fixture.h with the chained and
// moving platforms, the timed hazard and the bomb thrower: their rows, their ROM routine
// tables pointing at their own entries, a sine table in the image for math_sine_cosine,
// and stand-ins (moving_platforms_fixture.cpp) for the floor probe (D1 distance and D3 angle from a
// queue) and the animation interpreter (map_frame from a queue).
#pragma once

#include <cmath>
#include <deque>
#include <utility>

#include "camera/camera.h"
#include "enemies/bomb_thrower.h"
#include "game_ram.h"
#include "hazards/timed_hazard.h"
#include "objects/obj_record.h"
#include "platforms/bridge.h"
#include "platforms/collapse.h"
#include "platforms/moving_platform.h"
#include "platforms/swing_platform.h"
#include "rewards_fixture.h"
#include "sine_table.h"

namespace objects_land_test {

using namespace sine_table_test;

struct FloorAnswer {
    u16 distance;
    u8 angle;
};
inline std::deque<FloorAnswer> floor_angle_answers;   // the next probes; empty = in the air (1)
inline std::deque<u8> anim_frames;                    // map_frame after each obj_animate
inline std::vector<u32> anim_tables;                  // A1 at each obj_animate

inline void floor_and_angle_probe(u32) {
    FloorAnswer a{1, 0};
    if (!floor_angle_answers.empty()) {
        a = floor_angle_answers.front();
        floor_angle_answers.pop_front();
    }
    m68k.d[1] = (m68k.d[1] & 0xFFFF0000u) | a.distance;
    m68k.d[3] = (m68k.d[3] & 0xFFFFFF00u) | a.angle;
    kit::rts();
}
inline void frame_queue_animate(u32) {
    anim_tables.push_back(areg(1));
    if (!anim_frames.empty()) {
        set_ram8(areg(0) + obj_map_frame, anim_frames.front());
        anim_frames.pop_front();
    }
    kit::rts();
}

// Occupies every dynamic slot except the listed ones.
inline void fill_dynamic_slots(std::initializer_list<u32> keep) {
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s) {
        bool skip = false;
        for (u32 k : keep) skip = skip || k == s;
        if (!skip) set_ram8(obj_slot_addr(s), 0x7F);
    }
}
inline u32 slot_of(u32 addr) {
    return (addr - obj_table) / obj_record_size;
}

struct MovingPlatformsFixture : RewardsFixture {
    void SetUp() override {
        RewardsFixture::SetUp();
        floor_angle_answers.clear();
        anim_frames.clear();
        anim_tables.clear();
        dispatch_add_list(bridge_rows);
        dispatch_add_list(swing_platform_rows);
        dispatch_add_list(timed_hazard_rows);
        dispatch_add_list(moving_platform_rows);
        dispatch_add_list(collapse_rows);
        dispatch_add_list(bomb_thrower_rows);
        set_ram16(bound_bottom, 0x700);   // falling objects stay above the level's bottom
        load_sine_table();
        routine_table(thrower_routines, {entry::obj_enemy_bomb_thrower_init.addr,
                                         entry::obj_enemy_bomb_thrower_main.addr});
        routine_table(bomb_routines,
                      {entry::obj_bouncing_bomb_init.addr, entry::obj_bouncing_bomb_move.addr});
        routine_table(swing_routines,
                      {entry::swing_platform_init.addr, entry::swing_platform_wait.addr,
                       entry::swing_platform_ridden.addr, entry::swing_platform_delete.addr,
                       entry::swing_platform_delete.addr, entry::obj_goto_display_b_007C44.addr,
                       entry::swing_platform_swing.addr});
        routine_table(moving_platform_routines,
                      {entry::moving_platform_init.addr, entry::moving_platform_wait.addr,
                       entry::moving_platform_ridden.addr, entry::obj_goto_delete_b.addr,
                       entry::moving_platform_step.addr});
        // Types 0-12 as the tests number them.
        routine_table(moving_platform_types,
                      {0x007F74, entry::moving_platform_sway_x_rev.addr,
                       entry::moving_platform_sway_x.addr, entry::moving_platform_bob.addr,
                       entry::moving_platform_bob_rev.addr, entry::moving_platform_wait_stand.addr,
                       entry::moving_platform_fall.addr, entry::moving_platform_wait_switch.addr,
                       entry::moving_platform_rise_end.addr, entry::moving_platform_bob_half.addr,
                       entry::moving_platform_bob_osc.addr, 0x007F74, 0x007F74});
    }
    // One object-loop pass over the given object: its main through the dispatch table.
    // A0 as the object loop loads it: sign-extended from a short address.
    static void run(u32 obj, kit::Routine main) {
        m68k.a[0] = obj | 0xFF000000u;
        call(main);
    }
};

}   // namespace objects_land_test

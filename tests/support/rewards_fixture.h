// rewards_fixture.h — the level-object machine of objects_land_fixture.h with the reward
// families' rows, the sound requests, the math routines, and a stand-in for the floor
// probe (obj_floor_distance, rewards_fixture.cpp) that answers D1 from a queue of
// distances the test sets (0, "on the floor", when the queue is empty). The families'
// ROM routine tables point at their own entries, so a main runs the translated routine
// its routine byte selects.
#pragma once

#include <deque>
#include <initializer_list>

#include "game_ram.h"   // scrl
#include "items/rewards.h"
#include "objects/obj.h"
#include "objects_land_fixture.h"
#include "system/services.h"

namespace objects_land_test {

inline std::deque<u16> floor_answers;   // D1 of the next probes
inline std::vector<u32> floor_calls;    // A0 at each probe

inline void stub_floor_distance(u32) {
    floor_calls.push_back(areg(0));
    u16 d = 0;
    if (!floor_answers.empty()) {
        d = floor_answers.front();
        floor_answers.pop_front();
    }
    m68k.d[1] = (m68k.d[1] & 0xFFFF0000u) | d;
    kit::rts();
}

inline u16 queued_total() {
    u16 n = 0;
    for (u32 l = 0; l < display_queue_levels; ++l) n += queued(l);
    return n;
}
inline void clear_display_queue() {
    for (u32 i = 0; i < display_queue_levels * display_queue_level_size; ++i)
        set_ram8(display_queue + i, 0);
}

struct RewardsFixture : ObjectsLandFixture {
    void SetUp() override {
        ObjectsLandFixture::SetUp();
        floor_answers.clear();
        floor_calls.clear();
        static constexpr DispatchEntry sound_rows[] = {GAME_ROWS(SYSTEM_SOUND_ROUTINES)};
        static constexpr DispatchEntry math_rows[] = {GAME_ROWS(SYSTEM_MATH_ROUTINES)};
        dispatch_add_list(sound_rows);
        dispatch_add_list(math_rows);
        dispatch_add_list(rewards_rows);
        routine_table(explosion_small_routines, {entry::obj_explosion_small_init.addr,
                                                 entry::obj_explosion_small_animate.addr});
        routine_table(enemy_explosion_routines, {entry::obj_enemy_explosion_release.addr,
                                                 entry::obj_enemy_explosion_init.addr,
                                                 entry::obj_enemy_explosion_animate.addr});
        routine_table(explosion_routines,
                      {entry::obj_explosion_init.addr, entry::obj_explosion_small_animate.addr});
        // Creature: even kinds hop, odd kinds use the light gravity (kind 5 is routine $0E);
        // the placed variants $0A-$14 take the eight bodies in order, then the first three.
        routine_table(creature_routine_table, {entry::freed_creature_init.addr,
                                               entry::freed_creature_fall.addr,
                                               entry::freed_creature_hop.addr,
                                               entry::freed_creature_hop_light.addr,
                                               entry::freed_creature_hop.addr,
                                               entry::freed_creature_hop_light.addr,
                                               entry::freed_creature_hop.addr,
                                               entry::freed_creature_hop_light.addr,
                                               entry::freed_creature_hop.addr,
                                               entry::freed_creature_wait.addr,
                                               entry::freed_creature_placed_start_light.addr,
                                               entry::freed_creature_placed_bob.addr,
                                               entry::freed_creature_placed_start_hop.addr,
                                               entry::freed_creature_placed_pace.addr,
                                               entry::freed_creature_placed_stand.addr,
                                               entry::freed_creature_placed_jump.addr,
                                               entry::freed_creature_placed_bounce.addr,
                                               entry::freed_creature_placed_flutter.addr,
                                               entry::freed_creature_placed_start_light.addr,
                                               entry::freed_creature_placed_bob.addr,
                                               entry::freed_creature_placed_start_hop.addr});
        routine_table(points_routines,
                      {entry::obj_points_popup_init.addr, entry::obj_points_popup_rise.addr});
        routine_table(ring_routines,
                      {entry::ring_layout.addr, entry::ring_spin.addr, entry::ring_collected.addr,
                       entry::ring_sparkle.addr, entry::obj_goto_delete_b_009C72.addr});
        routine_table(scattered_ring_routines,
                      {entry::scattered_rings_throw.addr, entry::scattered_rings_fly.addr,
                       entry::scattered_rings_collected.addr, entry::scattered_rings_sparkle.addr,
                       entry::obj_goto_delete_b_009E02.addr});
        routine_table(large_ring_routines,
                      {entry::large_ring_wait.addr, entry::large_ring_spin.addr,
                       entry::large_ring_touched.addr, entry::obj_goto_delete_b_009ED2.addr});
        routine_table(large_ring_flash_routines,
                      {entry::large_ring_flash_init.addr, entry::large_ring_flash_show.addr,
                       entry::obj_goto_delete_b_009F86.addr});
        routine_table(item_box_routines, {entry::item_box_init.addr, entry::item_box_solid.addr,
                                          entry::item_box_break.addr, entry::item_box_animate.addr,
                                          entry::item_box_display.addr});
        routine_table(item_icon_routines, {entry::item_icon_init.addr, entry::item_icon_rise.addr,
                                           entry::item_icon_wait.addr});
        // The sparkle: two frames of one pass each, then the next-routine command.
        set_rom16(ring_anim_table, 2);
        set_rom_bytes(ring_anim_table + 2, {0, 4, 5, anim_cmd_next_routine});
        // The camera far from every object's column: range tests keep what they test.
        set_ram16(scrl, 0x0100);
    }
    // One frame of the object at A0 as the object loop runs it.
    static void run(u32 obj, u32 main) {
        m68k.a[0] = obj;
        call(main);
    }
};

}   // namespace objects_land_test

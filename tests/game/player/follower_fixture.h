// follower_fixture.h — the objects bound to the player (air countdown and bubbles,
// shield and stars, player double, splash) on the player fixture's clean machine, with
// their own rows, the object system's, the shared delete entries and the routine tables
// written into the ROM image. The neighbours they call directly (the sound requests,
// math_random, player_land and obj_animate) are stand-ins
// (follower_stand_ins.cpp) that record their 68000 address and D0.w; math_random hands
// out the values the test queued (0 when none is left), obj_animate runs the test's
// effect. The display queue, obj_move, obj_find_free and obj_delete run for real.
#pragma once

#include <deque>
#include <vector>

#include "game_ram.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/door_push.h"
#include "platforms/platform_ride.h"
#include "player/player_followers.h"
#include "player_fixture.h"
#include "scenery/scenery_switch.h"

namespace follower_test {

using namespace player_test;

struct Call {
    u32 addr;
    u16 d0;
    bool operator==(const Call&) const = default;
};
inline std::vector<Call> neighbour_calls;
inline std::deque<u32> random_values;
inline void (*animate_effect)() = nullptr;   // runs inside the obj_animate stand-in

void neighbour_stub(u32 addr);

// A routine table of word offsets from its first byte, one per routine value.
inline void set_routine_table(u32 table, std::initializer_list<u32> entries) {
    u32 at = table;
    for (u32 e : entries) {
        set_rom16(at, e - table);
        at += 2;
    }
}

// Whether the record at `obj` is in its display queue level.
inline bool queued(u32 obj) {
    const u32 level = display_queue + (ram8(obj + obj_draw_level) & 7u) * display_queue_level_size;
    for (u32 off = 2; off <= ram16(level); off += 2)
        if (ram16(level + off) == (obj & 0xFFFF)) return true;
    return false;
}
inline bool record_clear(u32 obj) {
    for (u32 i = 0; i < obj_record_size; ++i)
        if (ram8(obj + i) != 0) return false;
    return true;
}
inline std::vector<u16> sounds(u32 request) {
    std::vector<u16> v;
    for (const Call& c : neighbour_calls)
        if (c.addr == request) v.push_back(c.d0);
    return v;
}
inline std::size_t count_calls(u32 addr) {
    std::size_t n = 0;
    for (const Call& c : neighbour_calls) n += c.addr == addr;
    return n;
}

struct FollowerFixture : PlayerFixture {
    void SetUp() override {
        PlayerFixture::SetUp();
        neighbour_calls.clear();
        random_values.clear();
        animate_effect = nullptr;
        dispatch_clear_table();
        dispatch_add_list(objects_rows);
        dispatch_add_list(endings_rows);   // the shared delete entries
        dispatch_add_list(platform_ride_rows);
        dispatch_add_list(scenery_switch_rows);
        dispatch_add_list(door_push_rows);
        dispatch_add_list(player_follower_rows);
        dispatch_add_list(player_air_count_rows);
        set_routine_table(air_countdown_routine_table,
                          {entry::air_countdown_init.addr, entry::air_bubble_animate.addr,
                           entry::air_bubble_rise.addr, entry::air_bubble_pop.addr,
                           entry::obj_goto_delete_013D92.addr, entry::air_countdown_run.addr,
                           entry::air_number_show.addr, entry::air_bubble_pop.addr,
                           entry::obj_goto_delete_013DCA.addr});
        set_routine_table(
            shield_stars_routine_table,
            {entry::shield_stars_init.addr, entry::shield_follow.addr, entry::stars_follow.addr});
        set_routine_table(player_double_routine_table,
                          {entry::player_double_init.addr, entry::player_double_follow.addr,
                           entry::player_double_restore.addr});
        set_routine_table(water_splash_routine_table,
                          {entry::water_splash_init.addr, entry::water_splash_follow.addr,
                           entry::obj_goto_delete_014346.addr});
    }
    // One run of the object at `obj` through its family's main routine.
    static void run(u32 obj, kit::Routine main) {
        m68k.a[0] = obj;
        call(main);
    }
};

}   // namespace follower_test

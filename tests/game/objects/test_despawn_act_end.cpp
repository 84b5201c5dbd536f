// The display-or-despawn column test (kept, removed, camera wrap, only bit 7 released)
// and the act-clear results (slot 23 guard, time-bonus steps, ring bonus).
#include <gtest/gtest.h>

#include "camera/camera.h"
#include "game_ram.h"   // scrl, rings
#include "level/act_end.h"
#include "level/hud.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_scene_fixture.h"
#include "screens/screen_texts.h"
#include "system/services.h"

using namespace objects_scene_test;

namespace {

// Plants inputs in work RAM, calls one routine through its entry and reads memory back to see what
// it left. Both tests walk a table of boundary values, then check the side effects as well as the
// main result: the respawn byte in one, the clock, level bound and sound request in the other.
constexpr u32 slot = 40;

struct DespawnCase {
    const char* name;
    u16 x, camera;
    bool kept;
};

TEST_F(ObjectsSceneFixture, DisplayOrDespawnByColumn) {
    // The cases fit an unsigned 16-bit test: x & $FF80 minus (camera - $80) & $FF80 is kept up to
    // $280. Camera $0040 gives column $FF80, so x $27F yields $0200 - $FF80 = $0280 and stays,
    // while x $280 yields $0300 and goes.
    const DespawnCase cases[] = {
        {"difference $280 kept", 0x0480, 0x0280, true},
        {"difference $300 removed", 0x0500, 0x0280, false},
        {"column left of the range removed ($FF80)", 0x0100, 0x0280, false},
        {"column of the range kept", 0x0200, 0x0280, true},
        {"low bits ignored", 0x027F, 0x02FF, true},
        {"camera below $80: x $27F kept", 0x027F, 0x0040, true},
        {"camera below $80: x $280 removed", 0x0280, 0x0040, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = make_obj(slot, 0x50);
        set_ram16(o + obj_x, c.x);
        set_ram16(scrl, c.camera);
        set_ram8(o + obj_respawn_slot, 5);
        set_ram8(respawn_bytes + 5, 0x83);
        m68k.a[0] = o;
        call(entry::obj_display_or_despawn);
        EXPECT_EQ(ram8(o + obj_id), c.kept ? 0x50 : 0);
        EXPECT_EQ(ram8(respawn_bytes + 5), c.kept ? 0x83 : 0x03);   // bits 0-6 stay
    }
}

TEST_F(ObjectsSceneFixture, ActClearResultsGuardAndBonuses) {
    // Entry n holds 1000 + n, so the bonus read back names the entry used: one per 15 seconds,
    // held at 20. 4:59 is 299 / 15 = 19; 9:59 would be 39.
    for (u32 n = 0; n <= 20; ++n) set_rom16(time_bonus_table + 2 * n, 1000 + n);
    struct {
        u8 min, sec;
        u16 entry;
    } const clocks[] = {{0, 14, 0}, {0, 15, 1}, {4, 59, 19}, {5, 0, 20}, {9, 59, 20}};
    for (const auto& c : clocks) {
        SCOPED_TRACE(c.sec + 60 * c.min);
        // The call before left its results object here, and a taken slot would turn this call into
        // a no-op.
        set_ram8(obj_slot_23, 0);
        set_ram8(level_time_minutes, c.min);
        set_ram8(level_time_seconds, c.sec);
        set_ram16(rings, 100);
        set_ram16(bound_right, 0x1234);
        set_ram8(hud_time_running, 1);
        call(entry::act_clear_results);
        EXPECT_EQ(ram16(time_bonus), 1000 + c.entry);
        EXPECT_EQ(ram16(ring_bonus), 1000);
        EXPECT_EQ(ram16(bound_left), 0x1234);
        EXPECT_EQ(ram8(obj_slot_23), obj_id_act_results);
        EXPECT_EQ(ram8(hud_time_running), 0);
        EXPECT_EQ(ram8(snd_queue_b), 0x8E);
    }
    // Slot 23 taken: nothing changes.
    set_ram8(snd_queue_b, 0);
    set_ram16(time_bonus, 7);
    set_ram8(hud_time_running, 1);
    call(entry::act_clear_results);
    EXPECT_EQ(ram16(time_bonus), 7);
    EXPECT_EQ(ram8(hud_time_running), 1);
    EXPECT_EQ(ram8(snd_queue_b), 0);
}

}   // namespace

// The bridge and the timed hazard as the object loop runs them: a bridge laid out round
// its parent that sags under the player (segment by segment from the ROM tables, the
// player kept on the segment under him) and eases back after he leaves; a hazard row
// whose members take their frames from the shared counter, harmful on frame 0 only.
#include "game_ram.h"   // scrl, sync_anim0_frame
#include "moving_platforms_fixture.h"
#include "objects/contact.h"
#include "objects/obj_record.h"

using namespace objects_land_test;

namespace {

constexpr u32 parent_slot = 60;
constexpr u16 bx = 0x400, by = 0x300;

struct BridgeHazard : MovingPlatformsFixture {
    void SetUp() override {
        MovingPlatformsFixture::SetUp();
        set_ram16(scrl, 0x300);
        routine_table(bridge_routines, {entry::bridge_init.addr, entry::bridge_idle.addr,
                                        entry::bridge_ridden.addr, entry::bridge_delete.addr,
                                        entry::bridge_delete.addr, entry::bridge_display.addr});
        routine_table(hazard_routines,
                      {entry::timed_hazard_init.addr, entry::timed_hazard_run.addr,
                       entry::timed_hazard_delete.addr, entry::timed_hazard_delete.addr,
                       entry::timed_hazard_member.addr});
        // Depth 16 for every place of every count; profile bytes $7F: at full sag each
        // segment of a row hangs (128 x 16 x 256) >> 16 = 8 pixels low.
        for (u32 i = 0; i < 17 * 16; ++i) set_rom8(bridge_depth_table + i, 16);
        for (u32 i = 0; i < 16 * 16; ++i) set_rom8(bridge_profile_table + i, 0x7F);
    }
};
u32 placed(u8 id, u8 variant) {
    const u32 o = make_obj(parent_slot, id);
    set_ram16(o + obj_x, bx);
    set_ram16(o + obj_y, by);
    set_ram8(o + obj_variant, variant);
    return o;
}
std::vector<u32> row(u32 o) {
    std::vector<u32> v;
    for (u32 i = 0; i < ram8(o + row_count); ++i)
        v.push_back(obj_slot_addr(ram8(o + row_slots + i)));
    return v;
}

// Variant 5: segments at x - 32 .. x + 32, the parent in the middle. A player landing on
// it makes the sag grow by 4 a frame to $40 (8 pixels here) and rides the segment under
// his feet; once he has left, the sag eases back to the rest line.
TEST_F(BridgeHazard, BridgeSagsUnderThePlayer) {
    const u32 o = placed(0x11, 5);
    run(o, entry::obj_bridge);
    const auto r = row(o);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[2], o);
    for (u32 k = 0; k < 5; ++k) EXPECT_EQ(ram16(r[k] + obj_x), bx - 32 + 16 * k) << k;
    make_obj(0, obj_id_player);
    set_ram16(player_x, bx + 20);   // over the fourth segment
    set_ram16(player_y, by - 8 - 0x13 + 2);
    set_ram16(obj0 + obj_yvel, 0x100);
    set_ram8(obj0 + obj_status, 1 << player_status_in_air);
    set_ram8(obj0 + obj_half_height, 0x13);
    set_ram8(obj0 + obj_routine, 2);
    run(o, entry::obj_bridge);
    ASSERT_EQ(ram8(o + obj_routine), 4u);
    for (int f = 1; f <= 17; ++f) run(o, entry::obj_bridge);
    EXPECT_EQ(ram8(o + bridge_sag), bridge_sag_full);
    EXPECT_EQ(ram8(o + bridge_stand_index), 4u);   // counted from x - 48, 8 left of the row
    for (u32 k = 0; k < 5; ++k) EXPECT_EQ(ram16(r[k] + obj_y), by + 8u) << k;
    EXPECT_EQ(ram16(player_y), by + 8u - 8 - 0x13);
    set_ram16(player_x, bx + 0x100);   // walks off the end
    run(o, entry::obj_bridge);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    for (int f = 1; f <= 16; ++f) run(o, entry::obj_bridge);
    EXPECT_EQ(ram8(o + bridge_sag), 0u);
    for (u32 k = 0; k < 5; ++k) EXPECT_EQ(ram16(r[k] + obj_y), by) << k;
}

// Variant 3: members at x - 16 (phase 0), the parent (phase 1) and x + 16 (phase 2); each
// shows (counter + phase) & 7 and is harmful ($84) on frame 0 only. The list holds the
// copies only: count - 1 slot numbers.
TEST_F(BridgeHazard, HazardRowTakesTurns) {
    const u32 o = placed(0x16, 3);
    run(o, entry::obj_timed_hazard);
    ASSERT_EQ(ram8(o + row_count), 3u);
    const std::vector<u32> r = {obj_slot_addr(ram8(o + row_slots)), o,
                                obj_slot_addr(ram8(o + row_slots + 1))};
    for (u8 counter = 0; counter < 8; ++counter) {
        SCOPED_TRACE(int(counter));
        set_ram8(sync_anim0_frame, counter);
        run(r[0], entry::obj_timed_hazard);
        run(o, entry::obj_timed_hazard);
        run(r[2], entry::obj_timed_hazard);
        for (u32 k = 0; k < 3; ++k) {
            const u8 frame = (counter + k) & 7;
            EXPECT_EQ(ram16(r[k] + obj_x), bx - 16 + 16 * k);
            EXPECT_EQ(ram8(r[k] + obj_map_frame), frame) << k;
            EXPECT_EQ(ram8(r[k] + obj_touch_type), frame == 0 ? hazard_touch_harm : 0u) << k;
        }
    }
    set_ram16(scrl, 0x700);   // out of range: the whole row goes
    run(o, entry::obj_timed_hazard);
    for (u32 p : r) EXPECT_EQ(ram8(p + obj_id), 0u);
}

}   // namespace

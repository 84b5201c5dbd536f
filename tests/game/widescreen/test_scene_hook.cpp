/*
 * Drives scene_hook with the ROM addresses at which the game would call it and checks what it does
 * to work RAM and the 68000 registers. A result of 1 means the hook did the routine's work, while
 * 0 lets the game's own code go on, in some cases after the hook has changed a register or
 * collected a ring. The tests share one order: build the level and its layout list, set the mode
 * and width, then call the streaming hook, which loads the placements that the ring and
 * live-object checks depend on.
 */
#include <array>
#include <vector>

#include "dispatch.h"
#include "game_ram.h"        // scrl, camera_y, game_mode
#include "items/rewards.h"   // ring_collect
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "scene_fixture.h"
#include "widescreen/widescreen.h"

using namespace scene_test;

namespace {

constexpr std::uint32_t list_addr = 0x06B008;

// Zone 0 act 0's layout list at $6B008 (the table's first word is the offset 8).
void make_layout_list(const std::vector<std::array<std::uint16_t, 4>>& entries) {
    // An entry is six bytes: x word, y word, type byte and variant byte. Bit 7 of the type asks
    // for a respawn byte, and y carries flip bits above the position. An x of $FFFF ends the list.
    set_rom16(objlayout_table, 8);
    std::uint32_t a = list_addr;
    for (const auto& e : entries) {
        set_rom16(a, e[0]);
        set_rom16(a + 2, e[1]);
        set_rom8(a + 4, static_cast<std::uint8_t>(e[2]));
        set_rom8(a + 5, static_cast<std::uint8_t>(e[3]));
        a += 6;
    }
    set_rom16(a, 0xFFFF);
}

void make_wide_level(std::uint16_t camera) {
    make_level_scene();
    make_layout_columns(64);
    set_ram16(scrl, camera);
}

void set_width(const char* mode) {
    // The mode has to be set before the output width, which is worked out from it. A failed
    // assertion leaves only this helper, so the calling test still runs on.
    ASSERT_EQ(scene_parse_mode(mode), 1);
    scene_output_width(0, 0, 320, 224);
}

int ring_collect_calls = 0;
void fake_ring_collect() {
    ++ring_collect_calls;
    // The registers are spoiled on purpose, so that a caller that does not save and restore them
    // is caught by the comparison in the collection test.
    m68k.d[0] = 0xDEAD;
    m68k.a[0] = 0xBEEF;
    m68k.sr = 0x2700;
    set_ram16(0xFFFE20, static_cast<std::uint16_t>(ram16(0xFFFE20) + 1));
}
constexpr DispatchEntry ring_rows[] = {{entry::ring_collect.addr, 0, fake_ring_collect}};

TEST_F(SceneTest, ModeOffHooksReturnZeroAndChangeNothing) {
    make_wide_level(1024);
    make_layout_list({{1100, 0x100, 0x22, 0}});
    set_ram8(objlayout_routine, 2);
    m68k.d[0] = 0x12345678;
    // Whole copies of work RAM and the registers are compared afterwards, so a stray write by one
    // of the hooks shows up wherever it lands.
    std::vector<std::uint8_t> before(m68k_work_ram, m68k_work_ram + m68k_work_ram_size);
    const M68kState regs = m68k;
    for (std::uint32_t addr :
         {0x00D8DAu, 0x00D980u, 0x00D65Eu, 0x00D746u, 0x00D74Eu, 0x01B286u, 0x01B28Eu, 0x01B156u,
          0x00D87Eu, 0x00D8A6u, 0x01ADE4u, 0x0078F2u, 0x01AB46u}) {
        EXPECT_EQ(scene_hook(addr), 0) << std::hex << addr;
    }
    EXPECT_EQ(std::memcmp(before.data(), m68k_work_ram, m68k_work_ram_size), 0);
    EXPECT_EQ(std::memcmp(&regs, &m68k, sizeof regs), 0);
    EXPECT_FALSE(scene.streaming);
}

TEST_F(SceneTest, OnScreenTestUsesTheWideView) {
    make_wide_level(1024);
    set_ram16(camera_y, 300);
    set_width("16:9");   // 398: view left = 1024 - 39 = 985
    struct Case {
        const char* name;
        std::uint32_t hook;
        std::int16_t x, y;
        std::uint8_t draw_width;
        bool on;
    };
    // The view covers x from 985 to 1382 and y from 300 to 523, and the cases sit on both sides of
    // these edges. An object at 980 with a draw width of 8 reaches 988 and counts as visible.
    const Case cases[] = {
        {"at the camera", 0x00D87E, 1024, 300, 0, true},
        {"left of native, inside wide", 0x00D87E, 990, 300, 0, true},
        {"left of wide view", 0x00D87E, 984, 300, 0, false},
        {"left, saved by its width", 0x00D8A6, 980, 300, 8, true},
        {"right edge", 0x00D87E, 985 + 397, 300, 0, true},
        {"right of wide view", 0x00D87E, 985 + 398, 300, 0, false},
        {"below", 0x00D87E, 1024, 300 + 224, 0, false},
        {"above", 0x00D87E, 1024, 299, 0, false},
    };
    for (const Case& c : cases) {
        const std::uint32_t obj = obj_slot_addr(40);
        set_ram16(obj + obj_x, static_cast<std::uint16_t>(c.x));
        set_ram16(obj + obj_y, static_cast<std::uint16_t>(c.y));
        set_ram8(obj + obj_draw_width, c.draw_width);
        m68k.a[0] = obj;
        m68k.d[0] = 0xFFFFFFFF;
        // All five condition flags start set, and D0 starts as all ones, so each bit the hook must
        // change is visible. X is kept, N, V and C are cleared, and Z follows the result: $2714
        // for zero, $2710 for one.
        m68k.sr = 0x271F;
        EXPECT_EQ(scene_hook(c.hook), 1) << c.name;
        EXPECT_EQ(m68k.d[0], c.on ? 0u : 1u) << c.name;
        EXPECT_EQ(m68k.sr, c.on ? 0x2714 : 0x2710) << c.name;
    }
    // Outside a stage scene the game decides.
    set_ram8(game_mode, 0x04);
    EXPECT_EQ(scene_hook(0x00D87E), 0);
}

TEST_F(SceneTest, RangeTestKeepsObjectsInTheWideView) {
    make_wide_level(1024);
    // The game's D0.w for an object at 1724: (1724 & $FF80) - ((1024 - 128) & $FF80) = 768.
    struct Case {
        const char* name;
        const char* mode;
        std::uint16_t word;
    };
    const Case cases[] = {{"640 wide keeps it", "640:224", 320},
                          {"320 wide deletes it", "fit", 641}};
    for (const Case& c : cases) {
        set_width(c.mode);
        // The hook leaves its verdict in D0.w for the game's own code and returns 0. The high word
        // $ABCD must survive, because only the low word belongs to the test.
        m68k.d[0] = 0xABCD0000u | 768;
        EXPECT_EQ(scene_hook(0x00BE12), 0) << c.name;
        EXPECT_EQ(m68k.d[0], 0xABCD0000u | c.word) << c.name;
    }
}

TEST_F(SceneTest, StreamingPlacesNearestFirstWithRespawnFlags) {
    make_wide_level(1024);
    set_ram16(obj0 + obj_x, 1210);
    make_layout_list({
        {1100, 0x4100, 0x80 | 0x40, 3},   // remembered (1), x-flipped
        {1150, 0x0100, 0x80 | 0x41, 0},   // remembered (2), already destroyed
        {1200, 0x0200, 0x22, 7},
        {5000, 0x0200, 0x23, 0},   // far out of range
    });
    // Respawn bytes are numbered over the remembered entries in list order, so byte 2 belongs to
    // the entry at 1150, and its bit 7 keeps that entry from being placed.
    set_ram8(respawn_bytes + 2, 0x80);
    set_width("16:9");
    EXPECT_EQ(scene_hook(0x00D980), 1);

    const std::uint32_t a = obj_slot_addr(32), b = obj_slot_addr(33);
    // The player at 1210 is 10 away from the entry at 1200 and 110 from the one at 1100, so the
    // later list entry takes the first dynamic slot, 32.
    EXPECT_EQ(ram8(a + obj_id), 0x22);   // nearest to the player first
    EXPECT_EQ(ram16(a + obj_x), 1200);
    EXPECT_EQ(ram16(a + obj_y), 0x200);
    EXPECT_EQ(ram8(a + obj_variant), 7);
    EXPECT_EQ(ram8(a + obj_respawn_slot), 0);
    EXPECT_EQ(ram8(b + obj_id), 0x40);
    EXPECT_EQ(ram16(b + obj_x), 1100);
    // In the y word $4100 the flip bit is split off: $100 becomes the position, and the flip goes
    // into both the draw flags and the status.
    EXPECT_EQ(ram16(b + obj_y), 0x100);
    EXPECT_EQ(ram8(b + obj_draw_flags), 1);
    EXPECT_EQ(ram8(b + obj_status), 1);
    EXPECT_EQ(ram8(b + obj_respawn_slot), 1);
    EXPECT_EQ(ram8(respawn_bytes + 1), 0x80);
    EXPECT_EQ(ram8(obj_slot_addr(34) + obj_id), 0);   // the destroyed one and the far one wait
    EXPECT_EQ(scene.spawned, 2u);
    // The game's own cursors: 3 entries below 1664 (2 remembered), none below 896.
    EXPECT_EQ(ram32(objlayout_right), list_addr + 18);
    // The right cursor has passed three entries of six bytes, hence 18. The respawn counters start
    // at 1, so two remembered entries make the right one 3 while the left one stays at 1.
    EXPECT_EQ(ram32(objlayout_left), list_addr);
    EXPECT_EQ(ram8(respawn_flags), 3);
    EXPECT_EQ(ram8(respawn_flags + 1), 1);
    EXPECT_EQ(ram16(objlayout_last_chunk), 1024);

    // A second frame places nothing twice.
    EXPECT_EQ(scene_hook(0x00D980), 1);
    EXPECT_EQ(scene.spawned, 2u);
    EXPECT_EQ(ram8(obj_slot_addr(34) + obj_id), 0);
}

TEST_F(SceneTest, StreamingWaitsWhenThePoolIsFull) {
    make_wide_level(1024);
    make_layout_list({{1100, 0x100, 0x22, 0}});
    for (std::uint32_t s = 32; s < 128; ++s) {
        set_ram8(obj_slot_addr(s) + obj_id, 0x50);
        // The fillers differ from the placement in type and x, so none of them can be taken for
        // its live object.
        set_ram16(obj_slot_addr(s) + obj_x, 9000);
    }
    set_width("16:9");
    scene_hook(0x00D980);
    scene_hook(0x00D980);
    // The count goes up once for each frame in which a due object finds no slot. The placement is
    // not lost and is tried again on the next frame, even with a slot as far back as 90.
    EXPECT_EQ(scene.pool_pressure, 2u);
    EXPECT_EQ(scene.spawned, 0u);
    set_ram8(obj_slot_addr(90) + obj_id, 0);   // a slot frees up
    scene_hook(0x00D980);
    EXPECT_EQ(ram8(obj_slot_addr(90) + obj_id), 0x22);
    EXPECT_EQ(scene.pool_pressure, 2u);
}

TEST_F(SceneTest, RingsAreRemovedOnceAndReturnWhenTheModeGoesOff) {
    make_wide_level(1024);
    make_layout_list({{1100, 0x100, 0x80 | 0x25, 2}});
    set_ram8(obj_slot_addr(40) + obj_id, 0x25);
    set_ram16(obj_slot_addr(40) + obj_x, 1100);
    set_ram8(obj_slot_addr(40) + obj_variant, 2);
    set_width("16:9");
    scene_hook(0x00D980);
    EXPECT_EQ(ram32(obj_slot_addr(40)), 0u);
    EXPECT_EQ(ram8(obj_slot_addr(40) + obj_variant), 0);
    EXPECT_TRUE(scene.rings_removed);
    EXPECT_EQ(ram8(obj_slot_addr(32) + obj_id), 0);   // the host draws rings itself
    // "fit" after "16:9" does not restart; "off" does, and rings are placed again.
    scene_parse_mode("fit");
    EXPECT_TRUE(scene.rings_removed);
    scene_parse_mode("off");
    EXPECT_FALSE(scene.rings_removed);
    // With the mode off this hook still returns to streaming once it has started, because the
    // game's rings have to be put back. Only the level start below ends it.
    scene_hook(0x00D980);   // streaming goes on with the mode off
    EXPECT_EQ(ram8(obj_slot_addr(32) + obj_id), 0x25);
    // The level start forgets everything.
    set_ram8(objlayout_routine, 0);
    EXPECT_EQ(scene_hook(0x00D8DA), 0);
    EXPECT_EQ(scene.placement_count, 0u);
    EXPECT_FALSE(scene.streaming);
    EXPECT_EQ(scene_hook(0x00D980), 0);   // mode off, streaming not started: the game's own
}

TEST_F(SceneTest, HostRingCollectionTakesOneRingPerFrame) {
    dispatch_add_list(ring_rows);
    ring_collect_calls = 0;
    make_wide_level(1024);
    // Two rings 16 apart (variant 1: 2 rings, spacing 0) and the player touching both.
    make_layout_list({{1100, 0x100, 0x80 | 0x25, 0x01}});
    // The rings are at 1100 and 1116, so a player at 1108 is 8 away from each, and taking only one
    // has to come from the limit per frame.
    set_ram16(obj0 + obj_x, 1108);
    set_ram16(obj0 + obj_y, 0x100 + 10);
    set_ram8(obj0 + obj_half_height, 0x13);
    set_width("16:9");
    scene_hook(0x00D980);   // loads the placements
    m68k.d[0] = 1;
    m68k.a[0] = obj_slot_addr(0);
    m68k.a[7] = 0xFFFE00;
    m68k.sr = 0x2304;
    const M68kState before = m68k;
    EXPECT_EQ(scene_hook(0x01ADE4), 0);
    EXPECT_EQ(ring_collect_calls, 1);
    EXPECT_EQ(std::memcmp(&before, &m68k, sizeof before), 0);   // registers restored
    EXPECT_EQ(ram8(respawn_bytes + 1), 0x01);                   // ring 0's bit
    EXPECT_EQ(scene.host_rings, 1u);
    EXPECT_EQ(scene_capture.sparkles[0].x, 1100);
    EXPECT_EQ(scene_capture.sparkles[0].stamp, scene_capture.clock + 1);
    EXPECT_EQ(scene_hook(0x01ADE4), 0);   // the next frame takes the second
    EXPECT_EQ(ram8(respawn_bytes + 1), 0x03);
    EXPECT_EQ(ring_collect_calls, 2);
    EXPECT_EQ(scene_hook(0x01ADE4), 0);
    EXPECT_EQ(ring_collect_calls, 2);
    // A blinking player collects nothing.
    set_ram8(respawn_bytes + 1, 0);
    set_ram16(obj0 + obj_blink_timer, 90);
    scene_hook(0x01ADE4);
    EXPECT_EQ(ring_collect_calls, 2);
}

// The native walks over the object slots 32-127 (the free-slot search, the ring removal,
// the live-object test), each with the object of the case in the first dynamic slot, in
// one between and in the last.
class SceneSlotWalk : public SceneTest, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(SceneSlotWalk, TheOnlyFreeSlotTakesTheStreamedObject) {
    const std::uint32_t free = GetParam();
    make_wide_level(1024);
    make_layout_list({{1100, 0x100, 0x22, 0}});
    for (std::uint32_t s = obj_fixed_slot_count; s < obj_slot_count; ++s) {
        if (s == free) continue;
        set_ram8(obj_slot_addr(s) + obj_id, 0x50);
        set_ram16(obj_slot_addr(s) + obj_x, 9000);
    }
    set_width("16:9");
    scene_hook(0x00D980);
    EXPECT_EQ(ram8(obj_slot_addr(free) + obj_id), 0x22);
    EXPECT_EQ(ram16(obj_slot_addr(free) + obj_x), 1100);
    EXPECT_EQ(scene.spawned, 1u);
    EXPECT_EQ(scene.pool_pressure, 0u);
}

TEST_P(SceneSlotWalk, AGameRingThereIsRemovedAndOneInAFixedSlotStays) {
    const std::uint32_t slot = GetParam();
    make_wide_level(1024);
    make_layout_list({{1100, 0x100, 0x80 | 0x25, 2}});
    // The same ring is put in the last fixed slot, 31, and in the slot under test, so a walk that
    // starts one slot early would wrongly clear the first.
    for (const std::uint32_t s : {obj_fixed_slot_count - 1, slot}) {
        set_ram8(obj_slot_addr(s) + obj_id, 0x25);
        set_ram16(obj_slot_addr(s) + obj_x, 1100);
    }
    set_width("16:9");
    scene_hook(0x00D980);
    EXPECT_EQ(ram8(obj_slot_addr(slot) + obj_id), 0);
    EXPECT_EQ(ram16(obj_slot_addr(slot) + obj_x), 0);
    EXPECT_EQ(ram8(obj_slot_addr(obj_fixed_slot_count - 1) + obj_id), 0x25);
}

// A live object there stands for its placement, which is not placed again: a remembered
// one by its respawn slot, another by its type and x.
TEST_P(SceneSlotWalk, ALiveRememberedObjectThereIsNotPlacedAgain) {
    const std::uint32_t o = obj_slot_addr(GetParam());
    make_wide_level(1024);
    make_layout_list({{1100, 0x100, 0x80 | 0x41, 0}});
    set_ram8(o + obj_id, 0x41);
    // The object's x is not set to 1100, so a match by type and x cannot hide a failure to compare
    // the respawn slot.
    set_ram8(o + obj_respawn_slot, 1);
    set_width("16:9");
    scene_hook(0x00D980);
    EXPECT_EQ(scene.spawned, 0u);
}

TEST_P(SceneSlotWalk, ALiveObjectOfTheTypeAndXThereIsNotPlacedAgain) {
    const std::uint32_t o = obj_slot_addr(GetParam());
    make_wide_level(1024);
    make_layout_list({{1200, 0x200, 0x22, 0}});
    // Type $22 is listed without bit 7 and so has no respawn byte, which leaves type and x as the
    // only way to recognise the object.
    set_ram8(o + obj_id, 0x22);
    set_ram16(o + obj_x, 1200);
    set_width("16:9");
    scene_hook(0x00D980);
    EXPECT_EQ(scene.spawned, 0u);
}

INSTANTIATE_TEST_SUITE_P(Slots, SceneSlotWalk, testing::Values(32u, 79u, 127u),
                         [](const testing::TestParamInfo<std::uint32_t>& p) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return "slot_" + std::to_string(p.param);
                         });

}   // namespace

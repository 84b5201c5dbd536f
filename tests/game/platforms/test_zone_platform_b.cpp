// Zone platform B: the init's size entry and switch variants, the zone-1 rules (one at a
// time, the x $A80 platform after its slide), the update's movement call, solid contact
// while drawn and range test by zone, and the four movements entered with the Z of their
// zpb_moving test. obj_solid_contact is a recorder stand-in.
#include "game_ram.h"   // zone, scrl
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/zone_platform_b.h"
#include "system/startup.h"

#include <vector>

#include "objects/contact.h"
#include "objects_jsr_fixture.h"
#include "scenery/scenery_switch.h"
#include "stand_in.h"

using namespace objects_jsr_test;

namespace {

constexpr u32 slot = 40;
constexpr u16 home_x = 0x1040;
constexpr u16 base_y = 0x0300;
constexpr u8 rslot = 6;   // respawn number of a remembered platform

struct SizeEntry {
    u8 width, height, travel, type;
};
constexpr SizeEntry sizes[5] = {
    {0x20, 0x08, 0x18, 0x01}, {0x28, 0x0C, 0x20, 0x02}, {0x30, 0x10, 0x28, 0x05},
    {0x18, 0x0A, 0x30, 0x03}, {0x40, 0x14, 0x38, 0x04},
};

struct SolidCall {
    u16 d1, d2, d3, d4;
};
std::vector<SolidCall> solid_calls;
void record_solid(u32) {
    solid_calls.push_back({static_cast<u16>(m68k.d[1]), static_cast<u16>(m68k.d[2]),
                           static_cast<u16>(m68k.d[3]), static_cast<u16>(m68k.d[4])});
    kit::rts();
}

struct ZonePlatformB : ObjectsJsrFixture {
    void SetUp() override {
        ObjectsJsrFixture::SetUp();
        solid_calls.clear();
        routine_table(zpb_routines, {entry::obj_zone_platform_b_init.addr,
                                     entry::obj_zone_platform_b_update.addr});
        for (u32 n = 0; n < 5; ++n) {
            const SizeEntry& e = sizes[n];
            set_rom_bytes(zpb_size_table + 4 * n, {e.width, e.height, e.travel, e.type});
        }
        for (u32 t = 0; t < 16; ++t) move_type(t, entry::game_shared_rts_015A12);   // still
        set_ram8(zone, 2);
        set_ram16(scrl, home_x - 0xA0);
    }
    static void move_type(u32 type, kit::Routine r) {
        set_rom16(zpb_move_table + 2 * type, static_cast<u16>(r.addr - zpb_move_table));
    }
    static u32 platform(u8 variant, u16 x = home_x, u8 respawn = 0, u8 status = 0) {
        const u32 o = make_obj(slot, 0x6B);
        set_ram16(o + obj_x, x);
        set_ram16(o + obj_y, base_y);
        set_ram8(o + obj_variant, variant);
        set_ram8(o + obj_respawn_slot, respawn);
        set_ram8(o + obj_status, status);
        return o;
    }
    static void run(u32 o) {
        m68k.a[0] = o;
        call(entry::obj_zone_platform_b);
    }
    // A movement as the bytes before its entry leave it: Z set while zpb_moving is 0.
    static void step(u32 o, kit::Routine r) {
        m68k.a[0] = o;
        m68k.sr = static_cast<u16>((m68k.sr & ~0x04u) | (ram8(o + zpb_moving) == 0 ? 0x04 : 0));
        call(r);
    }
    // A platform set up in place for a movement, at offset 0 and waiting.
    static u32 placed(u8 type, u8 status = 0, u8 respawn = 0) {
        const u32 o = platform(type, home_x, respawn, status);
        set_ram16(o + zpb_home_x, home_x);
        set_ram16(o + zpb_base_y, base_y);
        set_ram16(o + zpb_travel, 0x18);
        set_ram8(o + obj_routine, 2);
        return o;
    }
};

TEST_F(ZonePlatformB, InitTakesTheSizeEntryAndTheSwitchVariants) {
    struct Case {
        u8 variant;
        u8 size;
        u8 variant_after, switch_no, respawn_after, draw_flags;
    } cases[] = {
        {0x05, 0, 0x05, 0, 0x81, 0x04},    // type from the variant, respawn byte kept
        {0x93, 1, 0x02, 3, 0x01, 0x04},    // size 1, switch 3, type from the entry
        {0xAF, 2, 0x05, 15, 0x01, 0x14},   // type 5: clipped by half_height
        {0x4C, 4, 0x4C, 0, 0x81, 0x04},  {0xB0, 3, 0x03, 0, 0x01, 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.variant);
        SetUp();
        set_ram8(respawn_bytes + rslot, 0x81);
        const u32 o = platform(c.variant, home_x, rslot);
        set_ram8(o + obj_draw_flags, 0x03);   // the layout's flip bits stay
        run(o);
        const SizeEntry& e = sizes[c.size];
        EXPECT_EQ(ram8(o + obj_routine), 2);
        EXPECT_EQ(ram8(o + obj_draw_width), e.width);
        EXPECT_EQ(ram8(o + obj_half_height), e.height);
        EXPECT_EQ(ram8(o + obj_map_frame), c.size);
        EXPECT_EQ(ram16(o + zpb_travel), e.travel);
        EXPECT_EQ(ram8(o + obj_variant), c.variant_after);
        EXPECT_EQ(ram8(o + zpb_switch), c.switch_no);
        EXPECT_EQ(ram8(respawn_bytes + rslot), c.respawn_after);
        EXPECT_EQ(ram8(o + obj_draw_flags), c.draw_flags | 0x03);
        EXPECT_EQ(ram8(o + obj_draw_level), 4);
        EXPECT_EQ(ram32(o + obj_sprite_map), zpb_map);
        EXPECT_EQ(ram16(o + obj_tile_base), zpb_tile_base);
        EXPECT_EQ(ram16(o + zpb_home_x), home_x);
        EXPECT_EQ(ram16(o + zpb_base_y), base_y);
        EXPECT_EQ(ram8(zpb_zone1_flag), 0);   // only zone 1 uses it
        EXPECT_EQ(queued(4), 1);              // the update ran in the same frame
    }
}

// Zone 1: the first platform takes the flag and the zone's art; a second one, and the
// one at x $A80 whose slide has started, delete themselves and free their respawn entry.
TEST_F(ZonePlatformB, ZoneOneKeepsOnePlatformAndDropsTheStartedOneAtA80) {
    struct Case {
        const char* name;
        u8 flag_before;
        u16 x;
        u8 respawn, respawn_byte;
        bool kept;
        u8 flag_after, respawn_after;
    } cases[] = {
        {"first", 0, home_x, rslot, 0x80, true, 1, 0x80},
        {"second", 1, home_x, rslot, 0x80, false, 1, 0x00},
        {"second, not remembered", 1, home_x, 0, 0x80, false, 1, 0x80},
        {"at $A80, slide started", 0, zpb_kept_x, rslot, 0x81, false, 0, 0x01},
        {"at $A80, not started", 0, zpb_kept_x, rslot, 0x80, true, 1, 0x80},
        {"at $A80, not remembered", 0, zpb_kept_x, 0, 0x81, true, 1, 0x81},
        {"started, not at $A80", 0, zpb_kept_x + 1, rslot, 0x81, true, 1, 0x81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram8(zone, 1);
        set_ram16(scrl, c.x - 0xA0);
        set_ram8(zpb_zone1_flag, c.flag_before);
        set_ram8(respawn_bytes + c.respawn, c.respawn_byte);
        const u32 o = platform(0x01, c.x, c.respawn);
        run(o);
        EXPECT_EQ(ram8(o + obj_id), c.kept ? 0x6B : 0);
        EXPECT_EQ(ram8(zpb_zone1_flag), c.flag_after);
        EXPECT_EQ(ram8(respawn_bytes + c.respawn), c.respawn_after);
        EXPECT_EQ(queued(4), c.kept ? 1 : 0);
        if (c.kept) {
            EXPECT_EQ(ram16(o + obj_tile_base), zpb_tile_base_zone1);
        }
    }
}

// The movement of variant & $F runs first; a platform drawn in the last build is solid
// with the frame's starting x, an undrawn one is not.
TEST_F(ZonePlatformB, UpdateMovesThenIsSolidOnlyWhileDrawn) {
    for (bool drawn : {true, false}) {
        SCOPED_TRACE(drawn);
        SetUp();
        move_type(3, entry::obj_zone_platform_b_switch_slide);   // from the table: moving
        const u32 o = platform(0x13);                            // size 1, type 3
        run(o);                                                  // the first frame moves already
        EXPECT_EQ(ram16(o + obj_x), home_x - 1);
        solid_calls.clear();
        set_ram8(o + obj_draw_flags, drawn ? 0x84 : 0x04);
        run(o);
        EXPECT_EQ(ram16(o + obj_x), home_x - 2);
        ASSERT_EQ(solid_calls.size(), drawn ? 1u : 0u);
        if (drawn) {
            EXPECT_EQ(solid_calls[0].d1, sizes[1].width + 0x0B);
            EXPECT_EQ(solid_calls[0].d2, sizes[1].height);
            EXPECT_EQ(solid_calls[0].d3, sizes[1].height + 1);
            EXPECT_EQ(solid_calls[0].d4, home_x - 1);
        }
    }
}

// Out of range, zone 1 frees the flag and the respawn entry; elsewhere the respawn byte
// stays, so a remembered variant $05 is not placed again and a variant $85 (its bit 7
// cleared by the init) is. The test uses the home x, not x.
TEST_F(ZonePlatformB, RangeTestOnTheHomeXByZone) {
    struct Case {
        u8 zone_no, variant;
        u8 respawn_after, flag_after;
    } cases[] = {
        {2, 0x05, 0x80, 0},
        {2, 0x85, 0x00, 0},
        {1, 0x05, 0x00, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << +c.zone_no << " " << std::hex << +c.variant);
        SetUp();
        set_ram8(zone, c.zone_no);
        set_ram8(respawn_bytes + rslot, 0x80);
        const u32 o = platform(c.variant, home_x, rslot);
        run(o);
        ASSERT_EQ(ram8(o + obj_id), 0x6B);
        set_ram16(o + obj_x, home_x - 0x300);   // x itself is never tested
        run(o);
        EXPECT_EQ(ram8(o + obj_id), 0x6B);
        set_ram16(scrl, home_x + 0x300);
        run(o);
        EXPECT_EQ(ram8(o + obj_id), 0);
        EXPECT_EQ(ram8(respawn_bytes + rslot), c.respawn_after);
        EXPECT_EQ(ram8(zpb_zone1_flag), c.flag_after);
    }
}

// Waiting, the slide starts only when the counter reaches exactly 0: from 1 at once, from
// 0 after 65,536 frames. Moving, 2 px a frame back home, where the type steps back and
// respawn bit 0 is cleared.
TEST_F(ZonePlatformB, SlideHomeWaitsForExactlyZeroThenSlidesBack) {
    u32 o = placed(0x06, 0, rslot);
    set_ram8(respawn_bytes + rslot, 0x81);
    set_ram16(o + zpb_offset, 0x80);
    step(o, entry::obj_zone_platform_b_slide_home);
    EXPECT_EQ(ram16(o + zpb_wait), 0xFFFF);
    EXPECT_EQ(ram8(o + zpb_moving), 0);
    EXPECT_EQ(ram16(o + obj_x), home_x - 0x80);   // placed, not moved
    for (int f = 0; f < 0xFFFE; ++f) step(o, entry::obj_zone_platform_b_slide_home);
    EXPECT_EQ(ram16(o + zpb_wait), 1);
    EXPECT_EQ(ram16(o + zpb_offset), 0x80);
    step(o, entry::obj_zone_platform_b_slide_home);   // reaches 0: moves in this frame
    EXPECT_EQ(ram8(o + zpb_moving), 1);
    EXPECT_EQ(ram16(o + zpb_offset), 0x7E);
    EXPECT_EQ(ram16(o + obj_x), home_x - 0x7E);
    for (int f = 0; f < 0x3F; ++f) step(o, entry::obj_zone_platform_b_slide_home);
    EXPECT_EQ(ram16(o + obj_x), home_x);
    EXPECT_EQ(ram8(o + obj_variant), 0x06);
    step(o, entry::obj_zone_platform_b_slide_home);   // arrived
    EXPECT_EQ(ram8(o + obj_variant), 0x05);
    EXPECT_EQ(ram8(o + zpb_moving), 0);
    EXPECT_EQ(ram8(respawn_bytes + rslot), 0x80);
    EXPECT_EQ(ram16(o + obj_x), home_x);

    o = placed(0x06, 1);   // mirrored: x = home x - ($80 - offset)
    set_ram16(o + zpb_offset, 0x20);
    set_ram16(o + zpb_wait, 5);
    step(o, entry::obj_zone_platform_b_slide_home);
    EXPECT_EQ(ram16(o + obj_x), home_x - 0x60);
}

// The frames spent at each offset over one cycle of the slow-return drop (travel $18):
// out 8 px a frame, back 1 px a frame, 61 frames at home before the next drop.
TEST_F(ZonePlatformB, DropSlowReturnCycle) {
    const u32 o = placed(0x07);
    std::vector<u16> ys;
    for (int f = 0; f < 3 + 24 + 61 + 1; ++f) {
        step(o, entry::obj_zone_platform_b_drop_slow_return);
        ys.push_back(ram16(o + obj_y));
    }
    std::vector<u16> expected = {base_y + 8, base_y + 16, base_y + 24};   // starts at once
    for (int d = 23; d >= 0; --d) expected.push_back(static_cast<u16>(base_y + d));
    for (int f = 0; f < 60; ++f) expected.push_back(base_y);   // wait 59 .. 0
    expected.push_back(base_y + 8);                            // the 61st starts again
    expected.push_back(base_y + 16);
    EXPECT_EQ(ys, expected);
    EXPECT_EQ(ram16(o + zpb_wait), 60);
}

// The full-speed drop rests 61 frames at the far end, returns at 8 px a frame and rests
// 60 frames at home; the mirrored one starts 56 px below its base y and moves up.
TEST_F(ZonePlatformB, DropAndReturnRestsAtBothEnds) {
    std::vector<u16> expected = {8, 16, 24};
    for (int f = 0; f < 61; ++f) expected.push_back(24);
    for (u16 v : {16, 8, 0}) expected.push_back(v);
    for (int f = 0; f < 60; ++f) expected.push_back(0);
    expected.push_back(8);
    for (u8 status : {0, 1}) {
        SCOPED_TRACE(+status);
        const u32 o = placed(0x08, status);
        std::vector<u16> offsets;
        for (std::size_t f = 0; f < expected.size(); ++f) {
            step(o, entry::obj_zone_platform_b_drop_and_return);
            offsets.push_back(ram16(o + zpb_offset));
            const u16 d =
                status ? static_cast<u16>(0x38 - ram16(o + zpb_offset)) : ram16(o + zpb_offset);
            EXPECT_EQ(ram16(o + obj_y), static_cast<u16>(base_y + d));
        }
        EXPECT_EQ(offsets, expected);
    }
}

// Nothing moves until bit 0 of its switch byte is set; then respawn bit 0 records the
// start, and 1 px left and half a pixel down a frame bring a platform from x $A80 to $980
// in 256 frames, where it becomes type 0. From x $980 the first step already passes it.
TEST_F(ZonePlatformB, SwitchSlideFromItsSwitchToX980) {
    u32 o = placed(0x0A, 0, rslot);
    set_ram16(o + obj_x, zpb_kept_x);
    set_ram8(o + zpb_switch, 3);
    set_ram8(respawn_bytes + rslot, 0x80);
    set_ram8(switch_flags + 3, 0x80);   // bit 7 does not count
    step(o, entry::obj_zone_platform_b_switch_slide);
    EXPECT_EQ(ram16(o + obj_x), zpb_kept_x);
    EXPECT_EQ(ram8(o + zpb_moving), 0);
    EXPECT_EQ(ram8(respawn_bytes + rslot), 0x80);
    set_ram8(switch_flags + 3, 0x01);
    int frames = 0;
    do {
        step(o, entry::obj_zone_platform_b_switch_slide);
        ++frames;
        EXPECT_EQ(ram16(o + zpb_home_x), ram16(o + obj_x));
    } while (ram8(o + zpb_moving) != 0 && frames < 300);
    EXPECT_EQ(frames, 256);
    EXPECT_EQ(ram16(o + obj_x), zpb_slide_end);
    EXPECT_EQ(ram32(o + obj_y), (u32{base_y} << 16) + 256 * 0x8000u);   // 128 px down
    EXPECT_EQ(ram8(o + obj_variant), 0);
    EXPECT_EQ(ram8(respawn_bytes + rslot), 0x81);

    o = placed(0x0A);
    set_ram16(o + obj_x, zpb_slide_end);
    set_ram8(o + zpb_moving, 1);
    step(o, entry::obj_zone_platform_b_switch_slide);
    step(o, entry::obj_zone_platform_b_switch_slide);
    EXPECT_EQ(ram16(o + obj_x), zpb_slide_end - 2);
    EXPECT_EQ(ram8(o + zpb_moving), 1);
    EXPECT_EQ(ram8(o + obj_variant), 0x0A);
}

}   // namespace

GAME_STAND_IN(obj_solid_contact, record_solid)

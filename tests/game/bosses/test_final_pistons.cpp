// test_final_pistons.cpp — the final arena's pistons: set-up, the command at rest, the
// full moves of a floor and a ceiling piston with their frame counts and the carried
// body's offsets, the report to the body, the retraction with debris after the last hit,
// the frame thresholds and the delete test.
#include "boss_fixture.h"
#include "bosses/boss_framework.h"
#include "bosses/final_boss.h"
#include "bosses/final_pistons.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "stand_in.h"

#include <vector>

namespace {
using namespace boss_test;
using s16 = std::int16_t;

struct SolidCall {
    u32 obj, d1, d2, d3, d4;
};
std::vector<SolidCall> solid_calls;
std::vector<u32> debris_calls;

void solid_stand_in(u32) {
    solid_calls.push_back({m68k.a[0], m68k.d[1] & 0xFFFF, m68k.d[2] & 0xFFFF, m68k.d[3] & 0xFFFF,
                           m68k.d[4] & 0xFFFF});
    kit::rts();
}
void debris_stand_in(u32) {
    debris_calls.push_back(m68k.a[0]);
    kit::rts();
}

constexpr u8 piston_id = 0x84;
constexpr u8 body_id = 0x85;
constexpr u16 positions[4][2] = {
    {0x2310, 0x0580}, {0x2390, 0x0580}, {0x2330, 0x0400}, {0x23B0, 0x0400}};

struct FinalPistonsTest : BossFixture {
    u32 body = 0;

    void SetUp() override {
        BossFixture::SetUp();
        solid_calls.clear();
        debris_calls.clear();
        routine_table(piston_routine_table,
                      {entry::piston_init.addr, entry::piston_idle.addr, entry::piston_move.addr});
        for (u32 v = 0; v < 4; ++v) {
            set_rom16(piston_position_table + 4 * v, positions[v][0]);
            set_rom16(piston_position_table + 4 * v + 2, positions[v][1]);
        }
        routine_table(piston_motion_table,
                      {entry::piston_move_up.addr, entry::piston_move_up.addr,
                       entry::piston_move_down.addr, entry::piston_move_down.addr});
        set_ram16(player_x, 0x2300);
        body = make_obj(10, body_id);
        set_ram16(body + obj_x, 0x2350);
        set_ram16(body + obj_y, 0x0500);
        set_ram8(body + obj_touch_count, 8);
        set_ram16(body + final_boss_busy, 1);
    }
    static void frame(u32 a) {
        m68k.a[0] = a;
        call(entry::obj_final_boss_piston);
    }
    // Piston `variant` after its set-up frame, in `slot`.
    u32 piston(u32 slot, u8 variant) {
        const u32 p = make_obj(slot, piston_id);
        set_ram8(p + obj_variant, variant);
        set_ram32(p + boss_parent, body);
        frame(p);
        return p;
    }
    static void command(u32 p, u8 cmd, bool carrier) {
        set_ram8(p + piston_command, cmd);
        set_ram16(p + piston_carrier, carrier ? 0xFFFF : 0);
    }
    static s16 offset(u32 p) { return static_cast<s16>(ram16(p + piston_offset)); }
    // Frames until `done` holds, at most `limit`.
    template <class F> static int frames_until(u32 p, F done, int limit = 400) {
        for (int n = 1; n <= limit; ++n) {
            frame(p);
            if (done()) return n;
        }
        return -1;
    }
};

// The set-up takes x and y from the variant's record (4 bytes apart), keeps the base's
// fraction word, runs the rest state and the update in the same frame: solid with the
// piston's box, frame 0, shown; the ceiling variants are y-flipped.
TEST_F(FinalPistonsTest, SetUpByVariant) {
    for (u8 v : {0, 2, 4, 6}) {
        SetUp();
        const u32 p = make_obj(40, piston_id);
        set_ram8(p + obj_variant, v);
        set_ram32(p + boss_parent, body);
        set_ram16(p + piston_base_y + 2, 0x1234);
        set_ram32(p + piston_offset, 0xFFF00000);   // cleared at rest
        frame(p);
        EXPECT_EQ(ram16(p + obj_x), positions[v / 2][0]) << int(v);
        EXPECT_EQ(ram16(p + obj_y), positions[v / 2][1]) << int(v);
        EXPECT_EQ(ram32(p + piston_base_y), (u32{positions[v / 2][1]} << 16) | 0x1234) << int(v);
        EXPECT_EQ(ram32(p + piston_offset), 0u);
        EXPECT_EQ(ram8(p + obj_draw_flags), v > 2 ? 0x96 : 0x94) << int(v);
        EXPECT_EQ(ram16(p + obj_tile_base), piston_tile_base);
        EXPECT_EQ(ram32(p + obj_sprite_map), piston_map);
        EXPECT_EQ(ram8(p + obj_half_width), 0x60);
        EXPECT_EQ(ram8(p + obj_half_height), 0x60);
        EXPECT_EQ(ram8(p + obj_draw_width), 0x20);
        EXPECT_EQ(ram8(p + obj_draw_level), 3);
        EXPECT_EQ(ram8(p + obj_routine), 2);
        EXPECT_EQ(ram8(p + obj_map_frame), 0);
        ASSERT_EQ(solid_calls.size(), 1u);
        EXPECT_EQ(solid_calls[0].obj, p);
        EXPECT_EQ(solid_calls[0].d1, 0x2Bu);
        EXPECT_EQ(solid_calls[0].d2, 0x60u);
        EXPECT_EQ(solid_calls[0].d3, 0x61u);
        EXPECT_EQ(solid_calls[0].d4, positions[v / 2][0]);
        EXPECT_EQ(queued(3), 1);
        EXPECT_EQ(ram16(body + obj_y), 0x0500);   // not carried at rest
    }
}

// A floor piston: the command at rest turns it to moving in that frame (the carrier
// already places the body) without moving it; it is fully out at -160 on its 81st frame
// of motion, clears its command, and carries the body 10 pixels above itself all along;
// back at 2 pixels a frame it reports on the 80th frame (busy - 1, cue 0) and the body
// stays 2 pixels above its rest carry place.
TEST_F(FinalPistonsTest, FloorPistonMoveAndCarry) {
    const u32 p = piston(40, 2);
    const u16 rest_y = positions[1][1];
    set_ram16(body + final_boss_cue, 0x0004);
    command(p, 0xFF, true);
    frame(p);
    EXPECT_EQ(ram8(p + obj_routine), 4);
    EXPECT_EQ(ram32(p + piston_offset), 0u);
    EXPECT_EQ(ram16(body + obj_y), rest_y - 10);
    EXPECT_EQ(ram16(body + obj_x), positions[1][0]);

    const int out = frames_until(p, [&] {
        EXPECT_EQ(ram16(body + obj_y), static_cast<u16>(ram16(p + obj_y) - 10));
        return ram8(p + piston_command) == 0;
    });
    EXPECT_EQ(out, 81);
    EXPECT_EQ(ram32(p + piston_offset), 0xFF600000u);
    EXPECT_EQ(ram16(p + obj_y), rest_y - 160);
    EXPECT_EQ(ram8(p + obj_map_frame), 10);
    EXPECT_TRUE(debris_calls.empty());

    const int back = frames_until(p, [&] { return ram8(p + obj_routine) == 2; });
    EXPECT_EQ(back, 80);
    EXPECT_EQ(ram32(p + piston_offset), 0u);
    EXPECT_EQ(ram16(body + final_boss_busy), 0);
    EXPECT_EQ(ram16(body + final_boss_cue), 0);
    EXPECT_EQ(ram16(body + obj_y), rest_y - 2 - 10);
    EXPECT_EQ(ram8(p + obj_map_frame), 0);
    frame(p);   // at rest again, no carrying
    EXPECT_EQ(ram8(p + obj_routine), 2);
    EXPECT_EQ(ram16(body + obj_y), rest_y - 2 - 10);
}

// A ceiling piston: out at +160 on its 80th frame (frame 8), the body carried 14 pixels
// below it; back on the 81st frame, with the body left exactly at the rest carry place.
// The second piston of a pair (command $01, not the carrier) moves alike and never
// places the body; both reports take busy from 1 to -1.
TEST_F(FinalPistonsTest, CeilingPistonsCarrierAndSecond) {
    const u32 a = piston(40, 4);
    const u32 b = piston(41, 6);
    const u16 rest_y = positions[2][1];
    command(a, 0xFF, true);
    command(b, 0x01, false);
    frame(a);
    frame(b);
    const int out = frames_until(a, [&] {
        frame(b);
        EXPECT_EQ(ram16(body + obj_y), static_cast<u16>(ram16(a + obj_y) + 14));
        EXPECT_EQ(ram16(body + obj_x), positions[2][0]);
        EXPECT_EQ(ram8(a + piston_command) == 0, ram8(b + piston_command) == 0);
        return ram8(a + piston_command) == 0;
    });
    EXPECT_EQ(out, 80);
    EXPECT_EQ(ram16(a + obj_y), rest_y + 160);
    EXPECT_EQ(ram32(b + piston_offset), 0x00A00000u);
    EXPECT_EQ(ram8(a + obj_map_frame), 8);
    EXPECT_EQ(ram8(a + obj_draw_flags) & 2, 2);

    const int back = frames_until(a, [&] {
        frame(b);
        return ram8(a + obj_routine) == 2;
    });
    EXPECT_EQ(back, 81);
    EXPECT_EQ(ram8(b + obj_routine), 2);
    EXPECT_EQ(static_cast<s16>(ram16(body + final_boss_busy)), -1);
    EXPECT_EQ(ram16(body + obj_y), rest_y + 14);
}

// After the body's last hit (touch_count 0) the extension is as before, but every
// retracting frame throws off debris and moves 1 pixel: 160 frames back for a floor
// piston, 161 for a ceiling piston; the body is left 1 pixel above (floor) or at (ceiling)
// the rest carry place.
TEST_F(FinalPistonsTest, RetractWithDebrisAfterLastHit) {
    struct Case {
        u8 variant;
        int out, back;
        s16 carry, left;
    } cases[] = {{0, 81, 160, -10, -1}, {6, 80, 161, 14, 0}};
    for (const Case& c : cases) {
        SetUp();
        set_ram8(body + obj_touch_count, 0);
        const u32 p = piston(40, c.variant);
        command(p, 0x01, true);
        frame(p);
        EXPECT_EQ(frames_until(p, [&] { return ram8(p + piston_command) == 0; }), c.out);
        EXPECT_TRUE(debris_calls.empty());
        EXPECT_EQ(frames_until(p, [&] { return ram8(p + obj_routine) == 2; }), c.back);
        EXPECT_EQ(debris_calls.size(), static_cast<size_t>(c.back));
        for (u32 a : debris_calls) EXPECT_EQ(a, p);
        const u16 rest_y = positions[c.variant / 2][1];
        EXPECT_EQ(ram16(body + obj_y), static_cast<u16>(rest_y + c.left + c.carry));
    }
}

// The frame from the extension, and the speed thresholds: upward frame 1 from 8 pixels,
// downward from 39, one more every 16; the floor piston speeds up only below -16, the
// ceiling piston from +16 on.
TEST_F(FinalPistonsTest, FramesAndThresholds) {
    const u32 p = piston(40, 0);
    struct Frame {
        u32 offset;
        u8 frame;
    } frames[] = {{0xFFF90000, 0},  {0xFFF80000, 1}, {0xFFE90000, 1}, {0xFFE80000, 2},
                  {0xFF600000, 10}, {0x00260000, 0}, {0x00270000, 1}, {0x00360000, 1},
                  {0x00370000, 2},  {0x00A00000, 8}};
    for (const Frame& f : frames) {
        set_ram32(p + piston_offset, f.offset);
        m68k.a[0] = p;
        call(entry::piston_update);
        EXPECT_EQ(ram8(p + obj_map_frame), f.frame) << std::hex << f.offset;
    }

    struct Step {
        u8 variant;
        u32 from, to;
    } steps[] = {{0, 0xFFF00000, 0xFFEF8000}, {0, 0xFFEF8000, 0xFFEC8000},
                 {0, 0xFF628000, 0xFF600000}, {4, 0x000F8000, 0x00100000},
                 {4, 0x00100000, 0x00130000}, {4, 0x009E0000, 0x00A00000}};
    for (const Step& s : steps) {
        set_ram8(p + obj_variant, s.variant);
        set_ram8(p + piston_command, 0xFF);
        set_ram32(p + piston_offset, s.from);
        m68k.a[0] = p;
        call(s.variant ? entry::piston_move_down : entry::piston_move_up);
        EXPECT_EQ(ram32(p + piston_offset), s.to) << std::hex << s.from;
    }
}

// Deleted only when the player is 320 or more pixels to the right and the piston was not
// drawn by the last build.
TEST_F(FinalPistonsTest, DeletedOnlyFarBehindAndUndrawn) {
    struct Case {
        s16 dx;
        bool drawn, deleted;
    } cases[] = {{320, false, true},
                 {319, false, false},
                 {320, true, false},
                 {-200, false, false},
                 {600, false, true}};
    for (const Case& c : cases) {
        SetUp();
        const u32 p = piston(40, 2);
        set_ram16(player_x, static_cast<u16>(positions[1][0] + c.dx));
        set_ram8(p + obj_draw_flags, c.drawn ? 0x94 : 0x14);
        frame(p);
        EXPECT_EQ(ram8(p + obj_id) == 0, c.deleted) << c.dx << " " << c.drawn;
    }
}

}   // namespace

GAME_STAND_IN(obj_solid_contact, solid_stand_in)
GAME_STAND_IN(boss_spawn_explosions, debris_stand_in)

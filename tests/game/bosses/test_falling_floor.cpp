// test_falling_floor.cpp — the sixth boss's falling floor row: the set-up (and short of
// slots), the solid area while waiting, the release frames with the shrinking area and
// the end, a release for a block that was never made, and the blocks' break-ups (short
// of slots too) with their falling pieces.
#include "boss_fixture.h"
#include "bosses/falling_floor.h"
#include "camera/camera.h"
#include "level/level_events.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "stand_in.h"

#include <algorithm>
#include <vector>

namespace {
using namespace boss_test;
using s16 = std::int16_t;

struct SolidCall {
    u32 obj, d1, d2, d3, d4;
};
std::vector<SolidCall> solid_calls;

void solid_stand_in(u32) {
    solid_calls.push_back({m68k.a[0], m68k.d[1] & 0xFFFF, m68k.d[2] & 0xFFFF, m68k.d[3] & 0xFFFF,
                           m68k.d[4] & 0xFFFF});
    kit::rts();
}

constexpr s16 speeds[4] = {-0x200, -0x180, -0x100, -0x80};
constexpr s16 offsets[4][2] = {{-8, -8}, {8, -8}, {-8, 8}, {8, 8}};
constexpr u32 controller_slot = 40;

struct FallingFloorTest : BossFixture {
    void SetUp() override {
        BossFixture::SetUp();
        solid_calls.clear();
        routine_table(floor_row_routine_table,
                      {entry::floor_row_init.addr, entry::floor_row_wait.addr,
                       entry::floor_row_release.addr, entry::floor_row_init.addr,
                       entry::floor_row_block.addr, entry::floor_row_piece.addr});
        for (u32 k = 0; k < 4; ++k) {
            set_rom16(floor_row_piece_speeds + 2 * k, static_cast<u16>(speeds[k]));
            set_rom16(floor_row_piece_offsets + 4 * k, static_cast<u16>(offsets[k][0]));
            set_rom16(floor_row_piece_offsets + 4 * k + 2, static_cast<u16>(offsets[k][1]));
        }
    }
    static void frame(u32 a) {
        m68k.a[0] = a;
        call(entry::obj_falling_floor_row);
    }
    static std::vector<u32> records() {
        std::vector<u32> out;
        for (u32 slot = 1; slot < obj_slot_count; ++slot)
            if (ram8(obj_slot_addr(slot) + obj_id) == obj_type_falling_floor_row)
                out.push_back(obj_slot_addr(slot));
        return out;
    }
    static u32 slot_of(u32 controller, u32 n) {
        const u16 w = ram16(controller + floor_row_slots + 2 * n);
        return w ? 0xFF0000u | w : 0;
    }
    static void fill_dynamic_slots_but(const std::vector<u32>& free_slots) {
        for (u32 slot = 32; slot < obj_slot_count; ++slot)
            if (ram8(obj_slot_addr(slot) + obj_id) == 0 &&
                std::find(free_slots.begin(), free_slots.end(), slot) == free_slots.end())
                make_obj(slot, 0x10);
    }
    // The controller after its set-up frame, its blocks made.
    static u32 controller() {
        const u32 c = make_obj(controller_slot, obj_type_falling_floor_row);
        frame(c);
        return c;
    }
    // Block n as the set-up leaves it, drawn in the last build.
    static u32 block(u32 slot, u32 n) {
        const u32 b = make_obj(slot, obj_type_falling_floor_row);
        set_ram8(b + obj_routine, floor_row_routine_block);
        set_ram8(b + obj_draw_flags, 0x84);
        set_ram8(b + obj_draw_width, 0x10);
        set_ram8(b + obj_half_height, 0x10);
        set_ram8(b + obj_draw_level, 3);
        set_ram16(b + obj_x, static_cast<u16>(floor_row_first_x + 0x20 * n));
        set_ram16(b + obj_y, floor_row_y);
        return b;
    }
};

// The level event's record becomes the controller (spanning $2000-$2100, always taken as
// drawn); eight blocks from x $2010 on, 32 apart, their slots kept in order. Nothing is
// solid or shown in that frame; waiting, the area is 256 wide around $2080 (D1 $8B) and
// the blocks are shown, not solid.
TEST_F(FallingFloorTest, SetUpAndWaiting) {
    const u32 c = controller();
    EXPECT_EQ(ram16(c + obj_x), 0x2080);
    EXPECT_EQ(ram16(c + obj_y), 0x05D0);
    EXPECT_EQ(ram8(c + obj_draw_width), 0x80);
    EXPECT_EQ(ram8(c + obj_half_height), 0x10);
    EXPECT_EQ(ram8(c + obj_draw_flags), 0x84);
    EXPECT_EQ(ram8(c + obj_routine), 2);
    for (u32 n = 0; n < 8; ++n) {
        const u32 b = slot_of(c, n);
        ASSERT_NE(b, 0u) << n;
        EXPECT_NE(b, c) << n;
        EXPECT_EQ(ram8(b + obj_id), 0x83) << n;
        EXPECT_EQ(ram16(b + obj_x), 0x2010 + 0x20 * n) << n;
        EXPECT_EQ(ram16(b + obj_y), 0x05D0) << n;
        EXPECT_EQ(ram8(b + obj_routine), 8) << n;
        EXPECT_EQ(ram32(b + obj_sprite_map), floor_row_map) << n;
        EXPECT_EQ(ram16(b + obj_tile_base), 0x4518) << n;
        EXPECT_EQ(ram8(b + obj_draw_flags), 4) << n;
        EXPECT_EQ(ram8(b + obj_draw_width), 0x10) << n;
        EXPECT_EQ(ram8(b + obj_half_height), 0x10) << n;
        EXPECT_EQ(ram8(b + obj_draw_level), 3) << n;
    }
    EXPECT_EQ(records().size(), 9u);
    EXPECT_TRUE(solid_calls.empty());
    EXPECT_EQ(queued(3), 0);

    frame(c);
    ASSERT_EQ(solid_calls.size(), 1u);
    EXPECT_EQ(solid_calls[0].obj, c);
    EXPECT_EQ(solid_calls[0].d1, 0x8Bu);
    EXPECT_EQ(solid_calls[0].d2, 0x10u);
    EXPECT_EQ(solid_calls[0].d3, 0x11u);
    EXPECT_EQ(solid_calls[0].d4, 0x2080u);
    EXPECT_EQ(ram8(c + obj_routine), 2);
    for (u32 n = 0; n < 8; ++n) frame(slot_of(c, n));
    EXPECT_EQ(solid_calls.size(), 1u);
    EXPECT_EQ(queued(3), 8);
}

// Three free slots: three blocks (the leftmost), the other entries of the list 0; the
// solid area still covers all eight places.
TEST_F(FallingFloorTest, SetUpShortOfSlots) {
    fill_dynamic_slots_but({controller_slot, 33, 90, 127});
    const u32 c = controller();
    EXPECT_EQ(records().size(), 4u);
    const u32 expect[3] = {obj_slot_addr(33), obj_slot_addr(90), obj_slot_addr(127)};
    for (u32 n = 0; n < 3; ++n) {
        EXPECT_EQ(slot_of(c, n), expect[n]) << n;
        EXPECT_EQ(ram16(expect[n] + obj_x), 0x2010 + 0x20 * n) << n;
    }
    for (u32 n = 3; n < 8; ++n) EXPECT_EQ(slot_of(c, n), 0u) << n;
    frame(c);
    ASSERT_EQ(solid_calls.size(), 1u);
    EXPECT_EQ(solid_calls[0].d1, 0x8Bu);
    EXPECT_EQ(solid_calls[0].d4, 0x2080u);
}

// After the signal the blocks get theirs, from the left, in frames 1, 19, 37, 55, 74, 92,
// 110 and 129 of the release; after n releases the area is (8 - n) * 16 wide each side
// of $2100 - (8 - n) * 16. In the eighth frame there is no contact, the player's standing
// bit is cleared (whatever it stands on) and the controller is deleted.
TEST_F(FallingFloorTest, ReleaseFramesAndShrinkingArea) {
    const u32 c = controller();
    frame(c);   // waiting
    set_ram16(c + floor_row_signal, floor_row_go);
    set_ram8(player_status, 0x0A);   // in the air and on an object
    u32 blocks[8];
    for (u32 n = 0; n < 8; ++n) blocks[n] = slot_of(c, n);
    std::vector<u32> release_frames;
    u32 released = 0;
    for (u32 f = 0; f <= 129 && ram8(c + obj_id) != 0; ++f) {
        solid_calls.clear();
        frame(c);   // f 0 is the waiting frame that sees the signal
        while (released < 8 && ram16(blocks[released] + floor_row_signal) == floor_row_go) {
            release_frames.push_back(f);
            ++released;
        }
        for (u32 n = released; n < 8; ++n)
            EXPECT_EQ(ram16(blocks[n] + floor_row_signal), 0) << f << " " << n;
        if (released == 8) break;
        ASSERT_EQ(solid_calls.size(), 1u) << f;
        const u32 w = (8 - released) * 16;
        EXPECT_EQ(solid_calls[0].d1, w + 11) << f;
        EXPECT_EQ(solid_calls[0].d4, 0x2100 - w) << f;
        EXPECT_EQ(ram16(c + obj_x), 0x2100 - w) << f;
        EXPECT_EQ(ram8(c + obj_draw_width), w) << f;
        EXPECT_EQ(ram8(c + obj_map_frame), released) << f;
    }
    EXPECT_EQ(release_frames, (std::vector<u32>{1, 19, 37, 55, 74, 92, 110, 129}));
    EXPECT_TRUE(solid_calls.empty());
    EXPECT_EQ(ram8(c + obj_id), 0);
    EXPECT_EQ(ram8(player_status), 0x02);
}

// Releases for places where no block was made signal nothing (the start of work RAM,
// where the slot word 0 would point, stays as it was), but they still count: the area
// shrinks on the same schedule and the controller ends after the eighth.
TEST_F(FallingFloorTest, ReleaseOfBlocksNeverMade) {
    fill_dynamic_slots_but({controller_slot, 33, 34});
    const u32 c = controller();
    set_ram16(0xFF0000 + floor_row_signal, 0x1234);
    set_ram16(c + floor_row_signal, floor_row_go);
    frame(c);   // sees the signal
    u32 frames = 0;
    while (ram8(c + obj_id) != 0 && frames < 200) {
        solid_calls.clear();
        frame(c);
        ++frames;
        if (frames == 37) {
            EXPECT_EQ(ram8(c + obj_map_frame), 3);
            ASSERT_EQ(solid_calls.size(), 1u);
            EXPECT_EQ(solid_calls[0].d4, 0x2100 - 5 * 16);
        }
    }
    EXPECT_EQ(frames, 129u);
    EXPECT_EQ(ram16(obj_slot_addr(33) + floor_row_signal), floor_row_go);
    EXPECT_EQ(ram16(obj_slot_addr(34) + floor_row_signal), floor_row_go);
    EXPECT_EQ(ram16(0xFF0000 + floor_row_signal), 0x1234);
}

// A signalled block (from the controller or written directly) becomes piece 0, and three
// later slots the other pieces: each a copy of the moved block plus its own offset, with
// its fall speed and frame; routine 10, half size 8; sound $CB; piece 0 shown at once.
TEST_F(FallingFloorTest, BreakUp) {
    const u32 b = block(50, 3);
    frame(b);
    EXPECT_EQ(ram8(b + obj_routine), 8);
    EXPECT_EQ(queued(3), 1);
    set_ram16(b + floor_row_signal, floor_row_go);
    frame(b);
    const auto pieces = records();
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0], b);
    for (u32 k = 0; k < 4; ++k) {
        const u32 p = pieces[k];
        if (k) {
            EXPECT_GT(p, b) << k;
        }
        const int dx = offsets[0][0] + (k ? offsets[k][0] : 0);
        const int dy = offsets[0][1] + (k ? offsets[k][1] : 0);
        EXPECT_EQ(ram16(p + obj_x), static_cast<u16>(0x2070 + dx)) << k;
        EXPECT_EQ(ram16(p + obj_y), static_cast<u16>(0x05D0 + dy)) << k;
        EXPECT_EQ(ram16(p + obj_xvel), 0) << k;
        EXPECT_EQ(ram16(p + obj_yvel), static_cast<u16>(speeds[k])) << k;
        EXPECT_EQ(ram8(p + obj_map_frame), k + 1) << k;
        EXPECT_EQ(ram8(p + obj_routine), 10) << k;
        EXPECT_EQ(ram8(p + obj_draw_width), 8) << k;
        EXPECT_EQ(ram8(p + obj_half_height), 8) << k;
    }
    EXPECT_EQ(ram8(snd_queue_b), sound_floor_row_break);
    EXPECT_EQ(queued(3), 2);
    EXPECT_TRUE(solid_calls.empty());
}

// Short of slots after the block: fewer pieces (none besides the block in the last slot);
// the block is always piece 0 and the sound is still requested.
TEST_F(FallingFloorTest, BreakUpShortOfSlots) {
    struct Case {
        u32 slot;
        std::vector<u32> free;
        u32 pieces;
    } cases[] = {{100, {40, 41, 120}, 2}, {127, {40, 41, 42}, 1}, {60, {61, 62}, 3}};
    for (const Case& c : cases) {
        SetUp();
        const u32 b = block(c.slot, 0);
        set_ram16(b + floor_row_signal, floor_row_go);
        fill_dynamic_slots_but(c.free);
        frame(b);
        EXPECT_EQ(records().size(), c.pieces) << c.slot;
        EXPECT_EQ(ram8(b + obj_routine), 10) << c.slot;
        EXPECT_EQ(ram8(b + obj_map_frame), 1) << c.slot;
        EXPECT_EQ(ram8(snd_queue_b), sound_floor_row_break) << c.slot;
        for (u32 s : c.free)
            if (s < c.slot) {
                EXPECT_EQ(ram8(obj_slot_addr(s) + obj_id), 0) << s;
            }
    }
}

// A drawn piece falls (gravity $38) and is shown; one not drawn in the last build is
// deleted. Copies of a block that was not drawn when it broke are deleted when they run.
TEST_F(FallingFloorTest, PiecesFallUntilNotDrawn) {
    const u32 b = block(50, 0);
    set_ram16(b + floor_row_signal, floor_row_go);
    frame(b);
    const auto pieces = records();
    ASSERT_EQ(pieces.size(), 4u);
    const u32 p = pieces[2];
    const u16 y = ram16(p + obj_y);
    frame(p);
    EXPECT_EQ(ram16(p + obj_yvel), static_cast<u16>(speeds[2] + 0x38));
    EXPECT_EQ(ram16(p + obj_y), static_cast<u16>(y + (speeds[2] >> 8)));
    EXPECT_EQ(queued(3), 2);
    set_ram8(p + obj_draw_flags, 4);
    frame(p);
    EXPECT_EQ(ram8(p + obj_id), 0);

    SetUp();
    const u32 hidden = block(50, 0);
    set_ram8(hidden + obj_draw_flags, 4);
    set_ram16(hidden + floor_row_signal, floor_row_go);
    frame(hidden);
    const auto copies = records();
    ASSERT_EQ(copies.size(), 4u);
    for (u32 k = 1; k < 4; ++k) {
        frame(copies[k]);
        EXPECT_EQ(ram8(copies[k] + obj_id), 0) << k;
    }
}

}   // namespace

GAME_STAND_IN(obj_solid_contact, solid_stand_in)

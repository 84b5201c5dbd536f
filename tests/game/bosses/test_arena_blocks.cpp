// test_arena_blocks.cpp — the fifth boss's arena blocks: the row's set-up (and short of
// slots), resting and solid, carried below a carrier that runs before or after the
// block, the break-ups (by mode and by a beaten carrier) with their pieces and sound,
// short of slots, and the pieces that fall until they are no longer drawn.
#include "boss_fixture.h"
#include "bosses/arena_blocks.h"
#include "game_ram.h"   // scrl
#include "level/level_events.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/breakable_wall.h"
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

constexpr u8 carrier_id = 0x75;
constexpr s16 speeds[4][2] = {{-0x180, -0x200}, {0x180, -0x200}, {-0x100, -0x100}, {0x100, -0x100}};
constexpr s16 offsets[4][2] = {{-8, -8}, {8, -8}, {-8, 8}, {8, 8}};

struct ArenaBlocksTest : BossFixture {
    void SetUp() override {
        BossFixture::SetUp();
        solid_calls.clear();
        routine_table(arena_blocks_routine_table,
                      {entry::arena_blocks_init.addr, entry::arena_blocks_update.addr,
                       entry::arena_blocks_piece.addr});
        for (u32 k = 0; k < 4; ++k)
            for (u32 i = 0; i < 2; ++i) {
                set_rom16(arena_blocks_piece_speeds + 4 * k + 2 * i,
                          static_cast<u16>(speeds[k][i]));
                set_rom16(arena_blocks_piece_offsets + 4 * k + 2 * i,
                          static_cast<u16>(offsets[k][i]));
            }
        set_ram16(scrl, 0x2C00);
    }
    static void frame(u32 a) {
        m68k.a[0] = a;
        call(entry::obj_boss_arena_blocks);
    }
    static std::vector<u32> blocks() {
        std::vector<u32> out;
        for (u32 slot = 1; slot < obj_slot_count; ++slot)
            if (ram8(obj_slot_addr(slot) + obj_id) == obj_type_boss_arena_blocks)
                out.push_back(obj_slot_addr(slot));
        return out;
    }
    // Block n as the set-up leaves it, in `slot`.
    static u32 block(u32 slot, u8 n) {
        const u32 a = make_obj(slot, obj_type_boss_arena_blocks);
        set_ram8(a + obj_routine, 2);
        set_ram8(a + obj_draw_flags, 0x84);   // drawn in the last build
        set_ram8(a + obj_draw_width, arena_blocks_half);
        set_ram8(a + obj_half_height, arena_blocks_half);
        set_ram8(a + obj_draw_level, 3);
        set_ram16(a + obj_x, arena_blocks_first_x + arena_blocks_spacing * n);
        set_ram16(a + obj_y, arena_blocks_row_y);
        set_ram16(a + arena_blocks_index, static_cast<u16>(n * arena_blocks_number_step));
        return a;
    }
    static u32 carrier(u32 slot, u16 x, u16 y, s16 yvel, u8 touch_count) {
        const u32 c = make_obj(slot, carrier_id);
        set_ram16(c + obj_x, x);
        set_ram16(c + obj_y, y);
        set_ram16(c + obj_yvel, static_cast<u16>(yvel));
        set_ram8(c + obj_touch_count, touch_count);
        return c;
    }
    static void take(u32 b, u32 c) {
        set_ram32(b + arena_blocks_carrier, c);
        set_ram8(b + arena_blocks_mode, 0xFF);
    }
    static void fill_dynamic_slots_but(const std::vector<u32>& free_slots) {
        for (u32 slot = 32; slot < obj_slot_count; ++slot)
            if (ram8(obj_slot_addr(slot) + obj_id) == 0 &&
                std::find(free_slots.begin(), free_slots.end(), slot) == free_slots.end())
                make_obj(slot, 0x10);
    }
};

// The level event's record becomes block 0; blocks 1-9 take free slots: x $2C10 to
// $2D30, y $0582, index and mode both the number; nothing is shown or solid yet.
TEST_F(ArenaBlocksTest, SetUpMakesTheRowOfTen) {
    const u32 first = make_obj(40, obj_type_boss_arena_blocks);
    frame(first);
    auto row = blocks();
    ASSERT_EQ(row.size(), 10u);
    std::sort(row.begin(), row.end(),
              [](u32 a, u32 b) { return ram16(a + obj_x) < ram16(b + obj_x); });
    EXPECT_EQ(row[0], first);
    for (u32 n = 0; n < 10; ++n) {
        const u32 b = row[n];
        EXPECT_EQ(ram16(b + obj_x), 0x2C10 + 0x20 * n) << n;
        EXPECT_EQ(ram16(b + obj_y), 0x0582) << n;
        EXPECT_EQ(ram8(b + arena_blocks_index), n) << n;
        EXPECT_EQ(ram8(b + arena_blocks_mode), n) << n;
        EXPECT_EQ(ram8(b + obj_routine), 2) << n;
        EXPECT_EQ(ram32(b + obj_sprite_map), arena_blocks_map) << n;
        EXPECT_EQ(ram16(b + obj_tile_base), arena_blocks_tile_base) << n;
        EXPECT_EQ(ram8(b + obj_draw_flags), 4) << n;
        EXPECT_EQ(ram8(b + obj_draw_width), 0x10) << n;
        EXPECT_EQ(ram8(b + obj_half_height), 0x10) << n;
        EXPECT_EQ(ram8(b + obj_draw_level), 3) << n;
    }
    EXPECT_EQ(queued(3), 0);
    EXPECT_TRUE(solid_calls.empty());
}

// With three free slots the row ends after block 3.
TEST_F(ArenaBlocksTest, SetUpShortOfSlots) {
    const u32 first = make_obj(40, obj_type_boss_arena_blocks);
    fill_dynamic_slots_but({33, 90, 127});
    frame(first);
    auto row = blocks();
    ASSERT_EQ(row.size(), 4u);
    for (u32 b : row) EXPECT_LT(ram16(b + obj_x), 0x2C80u);
    EXPECT_EQ(ram16(obj_slot_addr(127) + obj_x), 0x2C70);
}

// A resting block is solid (box $1B, $10, $11 at its x) and shown; carried, it hangs $2C
// below the carrier, is not solid, and meets a carrier that runs later by yvel >> 8
// (arithmetic: -$180 gives -2); set back to its own number it rests where it is.
TEST_F(ArenaBlocksTest, RestingCarriedAndPutDown) {
    const u32 b = block(50, 4);
    frame(b);
    ASSERT_EQ(solid_calls.size(), 1u);
    EXPECT_EQ(solid_calls[0].obj, b);
    EXPECT_EQ(solid_calls[0].d1, 0x1Bu);
    EXPECT_EQ(solid_calls[0].d2, 0x10u);
    EXPECT_EQ(solid_calls[0].d3, 0x11u);
    EXPECT_EQ(solid_calls[0].d4, 0x2C90u);
    EXPECT_EQ(queued(3), 1);

    struct Case {
        u32 carrier_slot;
        s16 yvel;
        s16 dy;
    } cases[] = {
        {60, 0x0280, 2}, {60, -0x0180, -2}, {60, 0x00FF, 0}, {40, 0x0280, 0}, {40, -0x0180, 0}};
    for (const Case& c : cases) {
        SetUp();
        const u32 blk = block(50, 4);
        const u32 car = carrier(c.carrier_slot, 0x2CA0, 0x0500, c.yvel, 8);
        take(blk, car);
        frame(blk);
        EXPECT_TRUE(solid_calls.empty());
        EXPECT_EQ(ram16(blk + obj_x), 0x2CA0);
        EXPECT_EQ(ram16(blk + obj_y), static_cast<u16>(0x0500 + 0x2C + c.dy))
            << c.carrier_slot << " " << c.yvel;
        EXPECT_EQ(ram8(blk + obj_routine), 2);
        EXPECT_EQ(queued(3), 1);
    }

    const u32 blk = obj_slot_addr(50);
    set_ram8(blk + arena_blocks_mode, 4);   // put down where it hangs
    frame(blk);
    ASSERT_EQ(solid_calls.size(), 1u);
    EXPECT_EQ(solid_calls[0].d4, 0x2CA0u);
    EXPECT_EQ(ram16(blk + obj_y), 0x0500 + 0x2C);
}

// A break-up, by mode 10 or by a carrier whose touch_count is 0 (the mode still $FF):
// the block becomes piece 0 and three later slots the other pieces, each a copy of the
// moved block plus its own offset, with its speeds and frame; sound $CB; piece 0 shown.
TEST_F(ArenaBlocksTest, BreakUp) {
    for (int how = 0; how < 3; ++how) {
        SetUp();
        const u32 b = block(50, 2);
        const u16 x0 = ram16(b + obj_x);
        if (how == 0) {
            set_ram8(b + arena_blocks_mode, 10);
        } else if (how == 1) {
            take(b, carrier(40, 0x2D00, 0x0400, 0, 0));   // taken from a beaten carrier
        } else {
            const u32 c = carrier(40, 0x2D00, 0x0400, 0, 1);
            take(b, c);
            frame(b);   // carried
            EXPECT_EQ(ram8(b + obj_routine), 2);
            set_ram8(c + obj_touch_count, 0);   // the carrier is beaten
            set_ram16(b + obj_x, x0);
            set_ram16(b + obj_y, arena_blocks_row_y);
            for (u32 l = 0; l < display_queue_levels; ++l)
                set_ram16(display_queue + l * display_queue_level_size, 0);
        }
        frame(b);
        const auto pieces = blocks();
        ASSERT_EQ(pieces.size(), 4u) << how;
        EXPECT_EQ(pieces[0], b) << how;
        for (u32 k = 0; k < 4; ++k) {
            const u32 p = pieces[k];
            EXPECT_GT(p, k == 0 ? 0u : b) << how << k;
            const int dx = offsets[0][0] + (k ? offsets[k][0] : 0);
            const int dy = offsets[0][1] + (k ? offsets[k][1] : 0);
            EXPECT_EQ(ram16(p + obj_x), static_cast<u16>(x0 + dx)) << how << k;
            EXPECT_EQ(ram16(p + obj_y), static_cast<u16>(arena_blocks_row_y + dy)) << how << k;
            EXPECT_EQ(ram16(p + obj_xvel), static_cast<u16>(speeds[k][0])) << how << k;
            EXPECT_EQ(ram16(p + obj_yvel), static_cast<u16>(speeds[k][1])) << how << k;
            EXPECT_EQ(ram8(p + obj_map_frame), k + 1) << how << k;
            EXPECT_EQ(ram8(p + obj_routine), 4) << how << k;
            EXPECT_EQ(ram8(p + obj_draw_width), 8) << how << k;
            EXPECT_EQ(ram8(p + obj_half_height), 8) << how << k;
        }
        EXPECT_EQ(ram8(snd_queue_b), sound_break) << how;
        EXPECT_EQ(queued(3), 1) << how;
        EXPECT_TRUE(solid_calls.empty()) << how;
    }
}

// Short of slots after the block: fewer pieces (none for the last slot); the block is
// always piece 0 and the sound is still requested.
TEST_F(ArenaBlocksTest, BreakUpShortOfSlots) {
    struct Case {
        u32 slot;
        std::vector<u32> free;
        u32 pieces;
    } cases[] = {{100, {40, 41, 120}, 2}, {127, {40, 41, 42}, 1}};
    for (const Case& c : cases) {
        SetUp();
        const u32 b = block(c.slot, 0);
        set_ram8(b + arena_blocks_mode, 10);
        fill_dynamic_slots_but(c.free);
        frame(b);
        EXPECT_EQ(blocks().size(), c.pieces) << c.slot;
        EXPECT_EQ(ram8(b + obj_routine), 4) << c.slot;
        EXPECT_EQ(ram8(b + obj_map_frame), 1) << c.slot;
        EXPECT_EQ(ram8(snd_queue_b), sound_break) << c.slot;
        for (u32 s : c.free)
            if (s < c.slot) {
                EXPECT_EQ(ram8(obj_slot_addr(s) + obj_id), 0) << s;
            }
    }
}

// A drawn piece falls with gravity and is shown; one not drawn in the last build is
// deleted. A block that breaks while not drawn makes copies that are deleted when they
// run later in the same frame.
TEST_F(ArenaBlocksTest, PiecesFallUntilNotDrawn) {
    const u32 b = block(50, 0);
    set_ram8(b + arena_blocks_mode, 10);
    frame(b);
    const auto pieces = blocks();
    ASSERT_EQ(pieces.size(), 4u);
    const u32 p = pieces[1];
    const u16 y = ram16(p + obj_y);
    frame(p);   // the copy is still marked drawn
    EXPECT_EQ(ram16(p + obj_yvel), static_cast<u16>(speeds[1][1] + 0x38));
    EXPECT_EQ(ram16(p + obj_y), static_cast<u16>(y + (speeds[1][1] >> 8)));   // the old speed
    EXPECT_EQ(queued(3), 2);
    set_ram8(p + obj_draw_flags, 4);
    frame(p);
    EXPECT_EQ(ram8(p + obj_id), 0);

    SetUp();
    const u32 hidden = block(50, 0);
    set_ram8(hidden + obj_draw_flags, 4);
    set_ram8(hidden + arena_blocks_mode, 10);
    frame(hidden);
    const auto copies = blocks();
    ASSERT_EQ(copies.size(), 4u);
    for (u32 k = 1; k < 4; ++k) {
        frame(copies[k]);
        EXPECT_EQ(ram8(copies[k] + obj_id), 0) << k;
    }
}

}   // namespace

GAME_STAND_IN(obj_solid_contact, solid_stand_in)

// Breakable block: an ordinary solid block for a player who is not rolled; the rolled
// landing (or stand) that breaks it, the bounce, the fragments and the chain points with
// their popup; the break without a free slot; the fragments' end.
#include "balls_fixture.h"
#include "game_ram.h"   // scrl, score
#include "items/rewards.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace balls_test;

namespace {

constexpr u32 block_slot = 40;
constexpr u8 block_type = 0x51;
constexpr u16 bx = 0x0800, by = 0x0200;
constexpr u16 points[4] = {10, 20, 50, 100};
// Speed pairs (x, y) of the four fragments.
constexpr u16 speeds[8] = {0xFE00, 0xFE00, 0x0200, 0xFE00, 0xFF00, 0xFF00, 0x0100, 0xFF00};
constexpr u32 frame1 = bblock_map + 4;   // frame 0 at +4 (unused), frame 1 at +4 too

struct BreakableBlock : BallsFixture {
    u32 b = 0;
    void SetUp() override {
        BallsFixture::SetUp();
        routine_table(bblock_routines,
                      {entry::obj_breakable_block_init.addr, entry::obj_breakable_block_solid.addr,
                       entry::obj_breakable_block_fragment.addr});
        u32 at = bblock_fragment_speeds;
        for (u16 s : speeds) {
            set_rom16(at, s);
            at += 2;
        }
        for (int i = 0; i < 4; ++i) set_rom16(bblock_points + 2 * i, points[i]);
        // Frames 0 and 1: one list of four 5-byte pieces.
        set_rom16(bblock_map, 4);
        set_rom16(bblock_map + 2, 4);
        set_rom8(frame1, 4);
        set_ram16(scrl, bx - 0x80);
        player(bx, by - 0x20);
        b = make_obj(block_slot, block_type);
        set_ram16(b + obj_x, bx);
        set_ram16(b + obj_y, by);
        set_ram8(b + obj_variant, 0);
        frame();   // the set-up frame
    }
    void frame() {
        set_ram8(b + obj_draw_flags, ram8(b + obj_draw_flags) | 0x80);   // drawn last frame
        m68k.a[0] = a0_of(b);
        call(entry::obj_breakable_block);
    }
    // The player arrives rolled (animation 2) with the chain at `chain`.
    void rolled(u16 chain) {
        set_ram8(obj0 + obj_anim_id, player_anim_rolled);
        set_ram8(obj0 + obj_status, 0x06);
        set_ram16(obj0 + obj_xvel, 0x0480);
        set_ram16(obj0 + obj_inertia, 0x0480);
        set_ram16(chain_counter, chain);
    }
};

TEST_F(BreakableBlock, SetUpAndOrdinaryContact) {
    EXPECT_EQ(ram8(b + obj_routine), 2u);
    EXPECT_EQ(ram32(b + obj_sprite_map), bblock_map);
    EXPECT_EQ(ram16(b + obj_tile_base), 0x42B8u);
    EXPECT_EQ(ram8(b + obj_draw_width), 0x10u);
    EXPECT_EQ(ram8(b + obj_draw_level), 4u);
    EXPECT_EQ(ram8(b + obj_map_frame), 0u);
    ASSERT_EQ(contact_calls.size(), 1u);   // the init ran into the solid routine
    EXPECT_EQ(contact_calls[0].d1 & 0xFFFF, 0x1Bu);
    EXPECT_EQ(contact_calls[0].d2 & 0xFFFF, 0x10u);
    EXPECT_EQ(contact_calls[0].d3 & 0xFFFF, 0x11u);
    EXPECT_EQ(contact_calls[0].d4 & 0xFFFF, bx);
    // Walking or falling on it unrolled (animation 0 or 1), or standing on it: no break.
    for (const Contact c : {Contact::land, Contact::stand}) {
        for (const u8 anim : {u8{0}, u8{1}}) {
            set_ram8(obj0 + obj_anim_id, anim);
            set_ram16(chain_counter, 4);
            contact = c;
            frame();
            EXPECT_EQ(ram8(b + obj_routine), 2u);
            EXPECT_EQ(ram8(b + obj_id), block_type);
        }
    }
    EXPECT_EQ(ram32(score), 0u);
}

TEST_F(BreakableBlock, RolledLandingBreaksIt) {
    rolled(2);
    contact = Contact::land;
    frame();
    // The player bounces up rolled, his horizontal speed kept.
    EXPECT_EQ(ram8(obj0 + obj_status) & 0x0E, 0x06u);
    EXPECT_EQ(ram8(obj0 + obj_half_height), 0x0Eu);
    EXPECT_EQ(ram8(obj0 + obj_half_width), 7u);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), 2u);
    EXPECT_EQ(ram16(obj0 + obj_yvel), 0xFD00u);
    EXPECT_EQ(ram8(obj0 + obj_routine), 2u);
    EXPECT_EQ(ram16(obj0 + obj_xvel), 0x0480u);
    EXPECT_EQ(ram16(obj0 + obj_inertia), 0x0480u);
    // The block is the first fragment; it ran the fragment routine in the same frame.
    EXPECT_EQ(ram8(b + obj_status) & 0x08, 0u);
    EXPECT_EQ(ram8(b + obj_routine2), 0u);
    EXPECT_EQ(ram8(b + obj_routine), 4u);
    EXPECT_EQ(ram8(b + obj_map_frame), 1u);
    EXPECT_EQ(ram8(b + obj_draw_flags) & 0x20, 0x20u);
    EXPECT_EQ(ram32(b + obj_sprite_map), frame1 + 1);
    EXPECT_EQ(ram16(b + obj_xvel), speeds[0]);
    EXPECT_EQ(ram16(b + obj_yvel), static_cast<u16>(speeds[1] + 0x38));
    EXPECT_EQ(ram16(b + obj_x), bx - 2u);
    EXPECT_EQ(ram16(b + obj_y), by - 2u);
    // Three more fragments in slots 32-34 (before the block's: moved and fallen once).
    for (u32 k = 1; k < 4; ++k) {
        SCOPED_TRACE(k);
        const u32 f = obj_slot_addr(31 + k);
        EXPECT_EQ(ram8(f + obj_id), block_type);
        EXPECT_EQ(ram8(f + obj_routine), 4u);
        EXPECT_EQ(ram32(f + obj_sprite_map), frame1 + 1 + 5 * k);
        EXPECT_EQ(ram16(f + obj_xvel), speeds[2 * k]);
        EXPECT_EQ(ram16(f + obj_yvel), static_cast<u16>(speeds[2 * k + 1] + 0x38));
    }
    // The popup in the next free slot: chain step 2, the second value.
    const u32 popup = obj_slot_addr(35);
    EXPECT_EQ(ram8(popup + obj_id), obj_id_points_popup);
    EXPECT_EQ(ram16(popup + obj_x), bx);
    EXPECT_EQ(ram16(popup + obj_y), by);
    EXPECT_EQ(ram8(popup + obj_map_frame), 1u);
    EXPECT_EQ(ram32(score), points[1]);
    EXPECT_EQ(ram16(chain_counter), 4u);
    EXPECT_EQ(ram8(snd_queue_b), 0xCBu);
}

// The chain before the landing picks the points: the table by step, the fourth from step
// 6 on, 1000 (popup frame 5) once the raised chain reaches 32.
TEST_F(BreakableBlock, ChainPoints) {
    struct Case {
        u16 chain;
        u32 points;
        u8 frame;
    };
    for (const Case c : {Case{0, 10, 0}, Case{2, 20, 1}, Case{4, 50, 2}, Case{6, 100, 3},
                         Case{8, 100, 3}, Case{28, 100, 3}, Case{30, 1000, 5}, Case{40, 1000, 5}}) {
        SCOPED_TRACE(c.chain);
        SetUp();
        rolled(c.chain);
        contact = Contact::stand;   // a rolled player already standing on it breaks it too
        frame();
        EXPECT_EQ(ram8(b + obj_routine), 4u);
        EXPECT_EQ(ram32(score), c.points);
        EXPECT_EQ(ram16(chain_counter), c.chain + 2u);
        EXPECT_EQ(ram8(obj_slot_addr(35) + obj_map_frame), c.frame);
    }
}

// With no free slot the block still breaks (only itself as a fragment), but nothing is
// scored and the chain is as it was before the landing; two free slots give two more
// fragments and still no popup.
TEST_F(BreakableBlock, BreakWithoutFreeSlots) {
    for (const u32 free_slots : {0u, 2u}) {
        SCOPED_TRACE(free_slots);
        SetUp();
        for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s)
            if (s != block_slot) make_obj(s, 0x70);
        for (u32 k = 0; k < free_slots; ++k) set_ram8(obj_slot_addr(100 + k) + obj_id, 0);
        rolled(6);
        contact = Contact::land;
        frame();
        EXPECT_EQ(ram8(b + obj_routine), 4u);
        EXPECT_EQ(ram16(obj0 + obj_yvel), 0xFD00u);
        EXPECT_EQ(ram32(score), 0u);
        EXPECT_EQ(ram16(chain_counter), 6u);
        for (u32 k = 0; k < free_slots; ++k) {
            const u32 f = obj_slot_addr(100 + k);
            EXPECT_EQ(ram8(f + obj_id), block_type);
            EXPECT_EQ(ram8(f + obj_routine), 4u);
        }
    }
}

// A fragment falls while it was drawn; the first frame after one in which it was not
// drawn deletes it, and its frame ends there: with the camera below $100, where the cleared
// record's x of 0 would be in range, nothing is queued for it at level 0. The deleted slot
// is not given a layout entry back.
TEST_F(BreakableBlock, FragmentsEndWhenNoLongerDrawn) {
    set_ram8(b + obj_respawn_slot, 3);
    set_ram8(respawn_bytes + 3, 0x80);
    rolled(0);
    contact = Contact::land;
    frame();
    const u16 y1 = ram16(b + obj_y);
    frame();   // still drawn
    EXPECT_EQ(ram8(b + obj_id), block_type);
    EXPECT_GT(ram16(b + obj_yvel), static_cast<u16>(speeds[1] + 0x38));
    EXPECT_NE(ram16(b + obj_y), y1);
    set_ram8(b + obj_draw_flags, ram8(b + obj_draw_flags) & 0x7F);
    set_ram16(scrl, 0x40);
    const u16 level0 = queued(0);
    m68k.a[0] = a0_of(b);
    call(entry::obj_breakable_block);
    EXPECT_EQ(ram8(b + obj_id), 0u);
    EXPECT_EQ(queued(0), level0);
    EXPECT_EQ(ram8(respawn_bytes + 3), 0x80u);
}

}   // namespace

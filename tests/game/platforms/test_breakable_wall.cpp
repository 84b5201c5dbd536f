// The breakable wall: the break by a rolled player at $480 from either side, the speeds
// kept and the 4-pixel step, the eight fragments with their pieces and speeds, the full
// table, fragments in earlier slots moved at once, and a fragment's end.
#include "blocks_fixture.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "system/services.h"

using namespace blocks_test;

namespace {

constexpr u8 drawn = 1 << draw_flag_drawn;
constexpr u16 wx = 0x300, wy = 0x200;
constexpr u32 frame_data = breakable_wall_map + 2;   // frame 0: count, then 5-byte pieces

struct Wall : BlockFixture {
    void SetUp() override {
        BlockFixture::SetUp();
        routine_table(breakable_wall_routines,
                      {entry::breakable_wall_init.addr, entry::breakable_wall_main.addr,
                       entry::wall_fragment.addr});
        set_rom16(breakable_wall_map, 2);
        set_rom8(frame_data, 8);
        for (u32 i = 0; i < 8; ++i) {
            set_rom16(wall_fragment_speeds_right + 4 * i, 0x100 + i);
            set_rom16(wall_fragment_speeds_right + 4 * i + 2, 0xF800 + i);
            set_rom16(wall_fragment_speeds_left + 4 * i, 0xFF00 - i);
            set_rom16(wall_fragment_speeds_left + 4 * i + 2, 0xF000 + i);
        }
        player(0x100, 0x100);
    }
    static u32 place(u32 slot) {
        const u32 o = make_obj(slot, 0x3C);
        set_ram16(o + obj_x, wx);
        set_ram16(o + obj_y, wy);
        run(o, entry::obj_breakable_wall);   // set-up frame
        set_ram8(o + obj_draw_flags, 4 | drawn);
        return o;
    }
    // The player running into the wall's right (or left) side at xvel, rolled or not.
    static void hit(u32 o, bool from_right, u16 xvel, u8 anim) {
        player(from_right ? wx + 0x1B - 2 : wx - 0x1B + 2, wy);
        set_ram16(obj0 + obj_xvel, xvel);
        set_ram16(obj0 + obj_inertia, xvel);
        set_ram8(obj0 + obj_anim_id, anim);
        set_ram8(snd_queue_b, 0);
        run(o, entry::obj_breakable_wall);
    }
};

// From the right at -$480 rolled: eight fragments (the wall first), table $D276, the
// player 4 pixels farther right with his speed; from the left, table $D296, 4 farther
// left. Every frame ends at obj_display_or_despawn.
TEST_F(Wall, BreaksIntoEightFragments) {
    for (bool from_right : {true, false}) {
        SCOPED_TRACE(from_right ? "from the right" : "from the left");
        SetUp();
        const u32 o = place(32);   // the other fragments come after it
        const u16 v = from_right ? 0xFB80 : 0x0480;
        hit(o, from_right, v, 2);
        EXPECT_EQ(ram16(obj0 + obj_xvel), v);
        EXPECT_EQ(ram16(obj0 + obj_inertia), v);
        // The contact puts him at the edge ($1B), the break 4 farther.
        EXPECT_EQ(ram16(obj0 + obj_x), from_right ? wx + 0x1B + 4 : wx - 0x1B - 4);
        EXPECT_FALSE(bit(obj0 + obj_status, player_status_pushing));
        EXPECT_EQ(ram8(snd_queue_b), sound_break);
        const u32 table = from_right ? wall_fragment_speeds_right : wall_fragment_speeds_left;
        std::vector<u32> frags = {o};
        for (u32 s = 33; s < 40; ++s) frags.push_back(obj_slot_addr(s));
        for (u32 i = 0; i < 8; ++i) {
            const u32 f = frags[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(ram8(f), 0x3Cu);
            EXPECT_EQ(ram8(f + obj_routine), fragment_routine);
            EXPECT_EQ(ram32(f + obj_sprite_map), frame_data + 1 + 5 * i);
            EXPECT_TRUE(bit(f + obj_draw_flags, draw_flag_single_piece));
            EXPECT_EQ(ram16(f + obj_tile_base), breakable_wall_tile_base);
            EXPECT_EQ(ram8(f + obj_draw_width), 0x10u);
            EXPECT_EQ(ram16(f + obj_xvel), rom16(table + 4 * i));
        }
        // Fragments in later slots have not moved yet; the wall (routine 4 at once) has,
        // with gravity added after its move.
        EXPECT_EQ(ram16(frags[1] + obj_yvel), rom16(table + 6));
        EXPECT_EQ(ram16(frags[1] + obj_y), wy);
        EXPECT_EQ(ram16(o + obj_yvel), u16(rom16(table + 2) + 0x70));
        EXPECT_EQ(ram32(o + obj_y), (u32(wy) << 16) + (u32(i32(int16_t(rom16(table + 2)))) << 8));
        EXPECT_EQ(recorder.calls_to(entry::obj_display_or_despawn.addr).size(), 2u);
    }
}

// No break at $47F, unrolled, or in the air: the wall only stops him.
TEST_F(Wall, StaysWhole) {
    struct Case {
        u16 xvel;
        u8 anim;
        bool air;
    } cases[] = {{0xFB81, 2, false}, {0x047F, 2, false}, {0xFB80, 0, false}, {0xFB80, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.xvel << " " << unsigned(c.anim));
        SetUp();
        const u32 o = place(40);
        player(c.xvel & 0x8000 ? wx + 0x1B - 2 : wx - 0x1B + 2, wy);
        set_ram16(obj0 + obj_xvel, c.xvel);
        set_ram8(obj0 + obj_anim_id, c.anim);
        if (c.air) set_ram8(obj0 + obj_status, 1 << player_status_in_air);
        run(o, entry::obj_breakable_wall);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram8(obj_slot_addr(32)), 0u);
        EXPECT_EQ(ram16(obj0 + obj_xvel), 0u);   // stopped by the side
    }
}

// With every dynamic slot taken the wall alone becomes a falling fragment with the
// first entry's speeds, and $CB still plays. A fragment in a slot before the wall's is
// moved and queued in the break frame.
TEST_F(Wall, FullTableAndEarlierSlots) {
    const u32 o = place(40);
    fill_dynamic_slots({40});
    hit(o, true, 0xFB80, 2);
    EXPECT_EQ(ram8(o + obj_routine), fragment_routine);
    EXPECT_EQ(ram16(o + obj_xvel), 0x100u);
    EXPECT_EQ(ram8(snd_queue_b), sound_break);

    SetUp();
    const u32 w = place(100);
    fill_dynamic_slots({100, 33});   // one free slot, before the wall's
    hit(w, true, 0xFB80, 2);
    const u32 f = obj_slot_addr(33);
    EXPECT_EQ(ram8(f + obj_routine), fragment_routine);
    EXPECT_EQ(ram16(f + obj_yvel), u16(0xF801 + 0x70));
    EXPECT_EQ(ram16(f + obj_x), wx + 1u);   // xvel $101: one pixel and a fraction
    EXPECT_EQ(ram16(f + obj_y), u16(wy - 8));
    EXPECT_EQ(queued(4), 2u);   // the early fragment and the wall's own fragment frame
}

// A fragment is deleted on the first frame after one in which it was not drawn.
TEST_F(Wall, FragmentEnds) {
    const u32 o = place(40);
    hit(o, true, 0xFB80, 2);
    const u32 f = obj_slot_addr(32);   // before the wall's slot: moved once already
    set_ram8(f + obj_draw_flags, ram8(f + obj_draw_flags) | drawn);
    run(f, entry::obj_breakable_wall);
    EXPECT_EQ(ram8(f), 0x3Cu);
    set_ram8(f + obj_draw_flags, ram8(f + obj_draw_flags) & 0x7F);
    run(f, entry::obj_breakable_wall);
    EXPECT_EQ(ram8(f), 0u);
}

}   // namespace

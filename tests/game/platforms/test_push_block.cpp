// The push block: push steps by a player facing it (one pixel, his x, speed and the
// sound), the guards (facing away, a wall), following the floor or dropping onto the
// grid and falling, landing on sliding ground and the slide, the sinking and the way
// home, the duplicate placement, the crusher rule of $0200 and the spawns of $0201.
#include "blocks_fixture.h"
#include "game_ram.h"   // scrl, camera_block
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "system/services.h"

using namespace blocks_test;

namespace {

constexpr u32 slot = 40;
constexpr u8 drawn = 1 << draw_flag_drawn;
constexpr u16 bx = 0x100, by = 0x200;

struct Push : BlockFixture {
    void SetUp() override {
        BlockFixture::SetUp();
        routine_table(push_block_routines,
                      {entry::push_block_init.addr, entry::push_block_main.addr,
                       entry::push_block_wait_home.addr});
        set_rom_bytes(push_block_sizes, {0x10, 0, 0x20, 1});
        set_ram16(scrl, 0x80);
        set_ram16(camera_block + 4, by - 0x80);   // camera y: the block is on screen
        player(0x40, 0x100);
    }
    static u32 block(u8 variant = 0) {
        const u32 o = make_obj(slot, 0x33);
        set_ram16(o + obj_x, bx);
        set_ram16(o + obj_y, by);
        set_ram8(o + obj_variant, variant);
        run(o, entry::obj_push_block);   // init frame
        set_ram8(o + obj_draw_flags, 4 | drawn);
        return o;
    }
    // The player on the ground against the block's left (right) side, facing it or not.
    static void against(u32 o, bool left_side, bool facing) {
        const u16 x = ram16(o + obj_x);
        player(left_side ? x - 0x1B + 2 : x + 0x1B - 2, ram16(o + obj_y));
        const bool faces_left = left_side != facing;
        set_ram8(obj0 + obj_status, faces_left ? 1 : 0);
    }
    static void frame(u32 o) {
        set_ram8(snd_queue_b, 0);
        set_ram8(o + obj_draw_flags, ram8(o + obj_draw_flags) | drawn);
        run(o, entry::obj_push_block);
    }
};

// Facing right at the left side: the block and the player move one pixel right, the
// player's xvel 0 and inertia $40, sound $A7; a floor 4 pixels lower is followed. From
// the right side facing left: one pixel left, inertia -$40.
TEST_F(Push, PushSteps) {
    const u32 o = block();
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram16(o + push_home_x), bx);
    against(o, true, true);
    const u16 px = ram16(obj0 + obj_x);
    probe_answers = {0x10, 4};   // wall distance, then floor distance
    frame(o);
    EXPECT_EQ(ram16(o + obj_x), bx + 1u);
    EXPECT_EQ(ram16(obj0 + obj_x), px - 2u + 1u);   // the contact's 2, then the step
    EXPECT_EQ(ram16(obj0 + obj_xvel), 0u);
    EXPECT_EQ(ram16(obj0 + obj_inertia), 0x40u);
    EXPECT_EQ(ram8(snd_queue_b), sound_push);
    EXPECT_EQ(ram16(o + obj_y), by + 4u);
    EXPECT_EQ(recorder.calls_to(entry::obj_wall_distance_right.addr).size(), 1u);

    against(o, false, true);
    probe_answers = {0x10, 0};
    frame(o);
    EXPECT_EQ(ram16(o + obj_x), bx);
    EXPECT_EQ(ram16(obj0 + obj_inertia), 0xFFC0u);
    EXPECT_EQ(recorder.calls_to(entry::obj_wall_distance_left.addr).size(), 1u);
}

// Facing away, or with a wall at the leading side, the block stays and nothing plays;
// the contact still stops the player.
TEST_F(Push, NoPush) {
    for (bool wall : {false, true}) {
        SetUp();
        const u32 o = block();
        against(o, true, !wall);
        set_ram16(obj0 + obj_xvel, 0x100);
        probe_answers = {0xFFFF};
        frame(o);
        EXPECT_EQ(ram16(o + obj_x), bx) << wall;
        EXPECT_EQ(ram8(snd_queue_b), 0u);
        EXPECT_EQ(ram16(obj0 + obj_xvel), 0u);
    }
}

// Air of 5 pixels after a step: xvel $400, state 6; it moves to the grid ($0105 ->
// $0109, $010D, $0111, snapped to $0110), then falls and lands back in state 0. Landing
// on block $016A starts the slide at the saved speed / 8; $0169 does not.
TEST_F(Push, DropsOntoTheGridAndLands) {
    for (u16 block_number : {u16(0x0169), u16(0x016A)}) {
        SCOPED_TRACE(block_number);
        SetUp();
        const u32 o = block();
        set_ram16(o + obj_x, 0x0104);
        against(o, true, true);
        probe_answers = {0x10, 5};
        frame(o);
        EXPECT_EQ(ram16(o + obj_x), 0x0105u);
        EXPECT_EQ(ram16(o + obj_xvel), 0x400u);
        EXPECT_EQ(ram8(o + obj_routine2), 6u);
        player(0x40, 0x100);
        std::vector<u16> xs;
        for (int f = 0; f < 3; ++f) {
            frame(o);
            xs.push_back(ram16(o + obj_x));
        }
        EXPECT_EQ(xs, (std::vector<u16>{0x0109, 0x010D, 0x0110}));
        EXPECT_EQ(ram8(o + obj_routine2), 4u);
        EXPECT_EQ(ram16(o + push_saved_xvel), 0x400u);
        EXPECT_EQ(ram16(o + obj_xvel), 0u);
        // Falling: yvel grows by $18; then the floor is 3 pixels inside.
        set_ram32(0xFF8000, 0);
        set_ram16(0xFF8000, block_number);
        probe_block_word = 0xFF8000;
        probe_answers = {8};
        frame(o);
        EXPECT_EQ(ram16(o + obj_yvel), 0x18u);
        const u16 y = ram16(o + obj_y);
        probe_answers = {0xFFFD};
        frame(o);
        EXPECT_EQ(ram16(o + obj_y), u16(y - 3));
        EXPECT_EQ(ram8(o + obj_routine2), 0u);
        EXPECT_EQ(ram16(o + obj_yvel), 0u);
        const bool slides = block_number == 0x016A;
        EXPECT_EQ(ram8(o + push_sliding), slides ? 1u : 0u);
        EXPECT_EQ(ram16(o + obj_xvel), slides ? 0x80u : 0u);
    }
}

// Variant bit 7: no floor probe after a step, so it neither drops nor follows.
TEST_F(Push, Bit7VariantNeverDrops) {
    const u32 o = block(0x80);
    against(o, true, true);
    probe_answers = {0x10, 0x20};
    frame(o);
    EXPECT_EQ(ram16(o + obj_x), bx + 1u);
    EXPECT_EQ(ram8(o + obj_routine2), 0u);
    EXPECT_TRUE(recorder.calls_to(entry::obj_floor_distance.addr).empty());
    EXPECT_EQ(ram16(o + obj_tile_base), push_block_tile_base_variant);
}

// Sliding into a wall: xvel 0, then 160 sinking frames of $2001 (20 pixels), the
// standing bits cleared, and home: invisible in routine 4 until the home position is off
// screen, then routine 2 at home, still.
TEST_F(Push, SlideSinkAndHome) {
    const u32 o = block();
    set_ram8(o + push_sliding, 1);
    set_ram16(o + obj_xvel, 0x80);
    set_ram16(o + obj_x, 0x140);
    set_ram16(o + obj_y + 2, 0);
    probe_answers = {0x10};
    frame(o);
    EXPECT_EQ(ram32(o + obj_x), 0x01408000u);   // half a pixel
    probe_answers = {0xFFFF};                   // the wall
    frame(o);
    EXPECT_EQ(ram16(o + obj_xvel), 0u);
    const u16 y0 = ram16(o + obj_y);
    int sinking = 0;
    u16 last_y = y0;
    while (ram8(o + obj_routine) == 2 && sinking < 200) {
        last_y = ram16(o + obj_y);
        frame(o);
        ++sinking;
    }
    EXPECT_EQ(last_y, u16(y0 + 19));   // 159 frames of $2001; the 160th goes home
    EXPECT_EQ(sinking, 160);
    EXPECT_EQ(ram8(o + obj_routine), 4u);
    EXPECT_EQ(ram16(o + obj_x), bx);
    EXPECT_EQ(ram16(o + obj_y), by);
    const u16 before = queued_total();
    frame(o);   // home on screen: waits, not queued
    EXPECT_EQ(ram8(o + obj_routine), 4u);
    EXPECT_EQ(queued_total(), before);
    set_ram16(scrl, 0x400);   // home off screen (still within range)
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram8(o + push_sliding), 0u);
}

// A second placement of an entry whose block exists deletes itself; after the block has
// gone out of range (respawn bit 0 cleared) the next placement works.
TEST_F(Push, DuplicatePlacementAndRespawn) {
    set_ram8(respawn_bytes + 5, 0x80);
    const u32 o = make_obj(slot, 0x33);
    set_ram16(o + obj_x, bx);
    set_ram16(o + obj_y, by);
    set_ram8(o + obj_respawn_slot, 5);
    run(o, entry::obj_push_block);
    EXPECT_EQ(ram8(respawn_bytes + 5), 0x01u);
    const u32 d = make_obj(slot + 1, 0x33);
    set_ram8(d + obj_respawn_slot, 5);
    run(d, entry::obj_push_block);
    EXPECT_EQ(ram8(d), 0u);
    EXPECT_EQ(queued_total(), 1u);
    // Out of range with the home out of range too: deleted, bit 0 cleared.
    set_ram16(scrl, 0x1000);
    frame(o);
    EXPECT_EQ(ram8(o), 0u);
    EXPECT_EQ(ram8(respawn_bytes + 5), 0x00u);
    const u32 n = make_obj(slot + 2, 0x33);
    set_ram8(n + obj_respawn_slot, 5);
    set_ram16(n + obj_x, 0x1100);
    run(n, entry::obj_push_block);
    EXPECT_EQ(ram8(n + obj_routine), 2u);
}

// Zone:act $0200: from x $0A20 to $0AA0 the block sits $1C above crusher_y and sets its
// bit 15 (and variant bit 7); at $0AA1 it does not.
TEST_F(Push, RestsOnTheCrusher) {
    for (u16 x : {u16(0x0A20), u16(0x0AA0), u16(0x0AA1), u16(0x0A1F)}) {
        SetUp();
        set_ram16(zone_act, zone_act_crusher);
        const u32 o = block();
        set_ram16(scrl, x - 0x40);
        set_ram16(o + obj_x, x);
        set_ram16(crusher_y, 0x0300);
        frame(o);
        const bool on = x >= 0x0A20 && x <= 0x0AA0;
        EXPECT_EQ(ram16(o + obj_y), on ? 0x0300u - 0x1C : by) << std::hex << x;
        EXPECT_EQ(ram16(crusher_y), on ? 0x8300u : 0x0300u);
        EXPECT_EQ(bit(o + obj_variant, 7), on);
    }
}

// Zone:act $0201: a block sliding right through x $0DD0 creates a type $4C object at
// x - $20, y + $10 with its address, on each frame its whole x is $0DD0; without a free
// slot nothing is created.
TEST_F(Push, SpawnsWhileSliding) {
    set_ram16(zone_act, zone_act_spawn_a);
    const u32 o = block();
    set_ram16(scrl, 0x0D00);
    set_ram8(o + push_sliding, 1);
    set_ram16(o + obj_x, 0x0DCF);
    set_ram16(o + obj_xvel, 0x80);
    int made = 0;
    for (int f = 0; f < 6; ++f) {
        probe_answers = {0x10};
        frame(o);
        for (u32 s = 32; s < obj_slot_count; ++s) {
            const u32 a = obj_slot_addr(s);
            if (ram8(a) == obj_id_push_spawn) {
                ++made;
                EXPECT_EQ(ram16(a + obj_x), 0x0DB0u);
                EXPECT_EQ(ram16(a + obj_y), by + 0x10u);
                EXPECT_EQ(ram32(a + obj_parent) & 0xFFFFFF, o);
                make_obj(s, 0);
            }
        }
    }
    EXPECT_EQ(made, 2);
    fill_dynamic_slots({slot});
    set_ram16(o + obj_x, 0x0DD0);
    probe_answers = {0x10};
    frame(o);   // no slot: goes on
    EXPECT_EQ(ram8(o), 0x33u);
}

}   // namespace

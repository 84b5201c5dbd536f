// The block doors: both parts from the ROM part tables, the narrow part's variant and
// drawing, a block without a free slot, and the movement types: still, the oscillator
// with both forms, the landing pushes and the switch latch.
#include "blocks_fixture.h"
#include "game_ram.h"   // scrl
#include "level/level.h"
#include "objects/obj_record.h"
#include "scenery/scenery_switch.h"
#include "system/startup.h"

using namespace blocks_test;

namespace {

constexpr u32 slot = 40;
constexpr u16 dx = 0x300, dy = 0x200;

struct Door : BlockFixture {
    void SetUp() override {
        BlockFixture::SetUp();
        routine_table(block_door_routines,
                      {entry::block_door_init.addr, entry::block_door_tall.addr,
                       entry::block_door_narrow.addr, entry::block_door_short.addr,
                       entry::block_door_narrow_follow.addr});
        routine_table(block_door_moves,
                      {entry::game_shared_rts_00B4FC.addr, entry::block_door_move_osc.addr,
                       entry::block_door_move_osc_reverse.addr, entry::block_door_move_push.addr,
                       entry::block_door_move_switch.addr});
        // Tall: block routine 2 at +0 frame 0, narrow routine 4 at -$10 frame 1. Short:
        // block routine 6 at +8 frame 2, narrow routine 8 at -$20 frame 3.
        set_rom_bytes(block_door_parts_tall, {2, 0x00, 0, 4, 0xF0, 1});
        set_rom_bytes(block_door_parts_short, {6, 0x08, 2, 8, 0xE0, 3});
        set_ram16(scrl, 0x280);
        player(0, 0);
    }
    static u32 place(u8 variant) {
        const u32 o = make_obj(slot, obj_id_block_door);
        set_ram16(o + obj_x, dx);
        set_ram16(o + obj_y, dy);
        set_ram8(o + obj_variant, variant);
        return o;
    }
    // One frame of the object loop over both parts.
    static void frame(u32 block) {
        run(block, entry::obj_block_door);
        const u32 narrow = block + obj_record_size;
        if (ram8(narrow + obj_id) == obj_id_block_door) run(narrow, entry::obj_block_door);
    }
};

// Variant $00: the block and its narrow part as the tables and init give them; neither
// moves. Variant $03 uses the short table and half height $38.
TEST_F(Door, BuildsBothParts) {
    const u32 b = place(0x00);
    frame(b);
    const u32 n = b + obj_record_size;
    EXPECT_EQ(ram8(b + obj_routine), 2u);
    EXPECT_EQ(ram8(n + obj_routine), 4u);
    EXPECT_EQ(ram8(n + obj_id), obj_id_block_door);
    EXPECT_EQ(ram16(b + obj_y), dy);
    EXPECT_EQ(ram16(n + obj_y), dy - 0x10u);
    EXPECT_EQ(ram16(n + obj_x), dx);
    EXPECT_EQ(ram8(b + obj_half_height), 0x48u);
    EXPECT_EQ(ram8(b + obj_draw_flags) & 0x7F, 0x14u);
    EXPECT_EQ(ram8(n + obj_draw_flags), 4u);
    EXPECT_EQ(ram8(b + obj_draw_width), 0x20u);
    EXPECT_EQ(ram8(n + obj_draw_width), 0x10u);
    EXPECT_EQ(ram8(b + obj_draw_level), 4u);
    EXPECT_EQ(ram8(n + obj_draw_level), 3u);
    EXPECT_EQ(ram8(n + obj_variant), 0x08u);
    EXPECT_EQ(ram8(n + obj_map_frame), 1u);
    EXPECT_EQ(ram16(b + obj_tile_base), block_door_tile_base);
    EXPECT_EQ(ram32(b + obj_sprite_map), block_door_map);
    EXPECT_EQ(ram32(b + obj_parent) & 0xFFFFFF, b);
    EXPECT_EQ(ram32(n + obj_parent) & 0xFFFFFF, b);
    EXPECT_EQ(ram16(b + door_raise), 0x90u);
    EXPECT_EQ(ram16(n + door_base_y), dy - 0x10u);
    EXPECT_EQ(queued(4), 1u);
    EXPECT_EQ(queued(3), 1u);
    for (int f = 0; f < 3; ++f) frame(b);
    EXPECT_EQ(ram16(b + obj_y), dy);
    EXPECT_EQ(ram16(n + obj_y), dy - 0x10u);

    SetUp();
    const u32 s = place(0x03);
    frame(s);
    EXPECT_EQ(ram8(s + obj_half_height), 0x38u);
    EXPECT_EQ(ram8(s + obj_routine), 6u);
    EXPECT_EQ(ram16(s + door_base_y), dy + 8u);
    EXPECT_EQ(ram16(s + obj_y), dy + 8u - 0x90u);   // type 3 starts $90 up
    const u32 sn = s + obj_record_size;
    EXPECT_EQ(ram8(sn + obj_routine), 8u);
    EXPECT_EQ(ram8(sn + obj_variant), 0x0Bu);
    // Routine 8 takes the block's y as its base and rides the oscillator $10 lower.
    EXPECT_EQ(ram16(sn + door_base_y), ram16(s + obj_y));
    EXPECT_EQ(ram16(sn + obj_y), u16(ram16(s + obj_y) + 0x10));
}

// With no free slot after the block it stands alone, complete, and still runs.
TEST_F(Door, NoFreeSlotForTheNarrowPart) {
    fill_dynamic_slots({slot});
    const u32 b = place(0x00);
    frame(b);
    EXPECT_EQ(ram8(b + obj_routine), 2u);
    EXPECT_EQ(ram16(b + door_raise), 0x90u);
    EXPECT_EQ(ram8(b + obj_draw_width), 0x20u);
    EXPECT_EQ(ram8(b + obj_draw_level), 4u);
    EXPECT_EQ(ram8(b + obj_record_size + obj_id), 0x7Fu);
}

// Types 1 and 2 on oscillator 4; the narrow part's second form moves half as far, $20
// to $40 above its base.
TEST_F(Door, OscillatorForms) {
    struct Case {
        u8 variant, osc;
        u16 block_raise, narrow_raise;
    } cases[] = {
        {0x01, 0x00, 0x00, 0x40}, {0x01, 0x40, 0x40, 0x20}, {0x01, 0x10, 0x10, 0x38},
        {0x02, 0x00, 0x40, 0x20}, {0x02, 0x40, 0x00, 0x40}, {0x02, 0x10, 0x30, 0x28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << unsigned(c.variant) << " osc " << unsigned(c.osc));
        SetUp();
        set_ram8(osc4_value, c.osc);
        const u32 b = place(c.variant);
        frame(b);
        EXPECT_EQ(ram16(b + obj_y), u16(dy - c.block_raise));
        EXPECT_EQ(ram16(b + obj_record_size + obj_y), u16(dy - 0x10 - c.narrow_raise));
    }
}

// Type 4 waits at $90 above its base; switch byte variant >> 4 latches it, and it lowers
// 2 pixels per frame to the base (72 frames), also after the byte is cleared again. Its
// narrow part ($0C) rides the oscillator $10 lower, on the block's y as base (routine 8).
TEST_F(Door, SwitchLatchLowers) {
    for (u8 variant : {u8(0x04), u8(0x34)}) {
        SCOPED_TRACE(testing::Message() << std::hex << unsigned(variant));
        SetUp();
        const u32 sw = switch_flags + (variant >> 4);
        set_ram8(osc4_value, 0x30);
        const u32 b = place(variant);
        frame(b);
        const u16 base = ram16(b + door_base_y);
        EXPECT_EQ(base, dy + 8u);   // variant 3 or more: the short table
        EXPECT_EQ(ram16(b + obj_y), base - 0x90u);
        set_ram8(switch_flags + (variant >> 4 ^ 1), 1);   // another switch: no effect
        for (int f = 0; f < 5; ++f) frame(b);
        EXPECT_EQ(ram16(b + obj_y), base - 0x90u);
        set_ram8(sw, 1);
        frame(b);
        EXPECT_EQ(ram16(b + obj_y), base - 0x8Eu);
        EXPECT_EQ(ram8(b + door_latch), 1u);
        set_ram8(sw, 0);
        for (int f = 1; f < 72; ++f) frame(b);
        EXPECT_EQ(ram16(b + obj_y), base);
        frame(b);
        EXPECT_EQ(ram16(b + obj_y), base);
        EXPECT_EQ(ram8(b + obj_record_size + obj_variant), (variant + 8) & 0x0F);
    }
    // The narrow part of variant $04 ($0C, routine 8) rides the oscillator $10 lower on
    // the block's y.
    SetUp();
    set_ram8(osc4_value, 0x30);
    const u32 b = place(0x04);
    frame(b);
    frame(b);
    const u32 n = b + obj_record_size;
    EXPECT_EQ(ram8(n + obj_routine), 8u);
    EXPECT_EQ(ram8(n + obj_variant), 0x0Cu);
    EXPECT_EQ(ram16(n + door_base_y), ram16(b + obj_y));
    EXPECT_EQ(ram16(n + obj_y), u16(ram16(b + obj_y) - (0x30 - 0x10)));
}

// Type 3: the first landing arms it; each later landing (after the player left) lowers
// it $10 pixels one per frame from the tenth frame; at exactly $40 one push takes it all;
// a landing during a push starts nothing; standing on at the end counts as a new landing.
TEST_F(Door, LandingPushes) {
    const u32 b = place(0x03);
    set_ram8(b + obj_variant, 0x03);
    set_ram16(b + door_base_y, dy);
    set_ram16(b + door_raise, 0x90);
    m68k.a[0] = b;
    auto step = [&](bool on) {
        set_ram8(b + obj_status, on ? 1 << status_player_standing : 0);
        m68k.a[0] = b;
        call(entry::block_door_move);
        return u16(dy - ram16(b + obj_y));
    };
    EXPECT_EQ(step(true), 0x90u);   // arming landing
    EXPECT_EQ(step(true), 0x90u);
    EXPECT_EQ(step(false), 0x90u);
    // A push: the landing frame and eight more wait, the tenth frame moves.
    std::vector<u16> raise;
    for (int f = 0; f < 12; ++f) raise.push_back(step(f < 2));
    EXPECT_EQ(raise[8], 0x90u);
    EXPECT_EQ(raise[9], 0x8Fu);
    EXPECT_EQ(raise[11], 0x8Du);
    // Standing on again while it runs starts no new push; it ends after $10 pixels, and
    // as the player is still on it with +$34 back to 0, the next frame is a new landing.
    for (int f = 0; f < 20; ++f) step(true);
    EXPECT_EQ(step(true), 0x80u);
    EXPECT_EQ(ram8(b + door_latch), 0x81u);
    for (int f = 0; f < 30; ++f) step(false);
    EXPECT_EQ(step(false), 0x70u);
    for (u16 want : {u16(0x60), u16(0x50), u16(0x40)}) {
        for (int f = 0; f < 30; ++f) step(f == 0);
        EXPECT_EQ(step(false), want);
    }
    // At exactly $40: one landing moves it the whole $40.
    step(false);
    for (int f = 0; f < 80; ++f) step(f == 0);
    EXPECT_EQ(step(false), 0u);
    step(false);
    for (int f = 0; f < 30; ++f) step(f == 0);
    EXPECT_EQ(step(false), 0u);   // stays at its base
}

}   // namespace

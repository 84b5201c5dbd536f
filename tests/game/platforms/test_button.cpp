// The floor button: the switch bit it holds while pressed (by the player, or by a drawn
// type-$33 object for variants with bit 7), the sound on a byte at zero, the guard on
// the last frame's drawing, the blink, and the pushed-object box at its edges.
#include "blocks_fixture.h"
#include "game_ram.h"   // scrl, zone
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "scenery/scenery_switch.h"
#include "system/services.h"

using namespace blocks_test;

namespace {

constexpr u32 slot = 40;
constexpr u8 drawn = 1 << draw_flag_drawn;
constexpr u16 bx = 0x300, by = 0x200;   // placed position; the button sits at by + 3

struct Button : BlockFixture {
    void SetUp() override {
        BlockFixture::SetUp();
        routine_table(button_routines, {entry::button_init.addr, entry::button_main.addr});
        set_rom_bytes(button_push_size, {0x10, 0x08});
        set_ram16(scrl, 0x280);
        player(0, 0);
    }
    static u32 place(u32 s, u8 variant) {
        const u32 o = make_obj(s, 0x32);
        set_ram16(o + obj_x, bx);
        set_ram16(o + obj_y, by);
        set_ram8(o + obj_variant, variant);
        run(o, entry::obj_button);   // init frame: nothing tested
        return o;
    }
    // One drawn frame, with or without the player standing on the button.
    static void frame(u32 o, bool standing, bool was_drawn = true) {
        if (standing) {
            player(bx, by + 3 - 5 - 0x13);
            set_ram8(obj0 + obj_status, 1 << player_status_on_object);
            set_ram8(o + obj_status, 1 << status_player_standing);
            set_ram8(o + obj_routine2, 2);
        } else {
            player(0x200, 0x100);
            set_ram8(o + obj_status, 0);
            set_ram8(o + obj_routine2, 0);
        }
        set_ram8(o + obj_draw_flags, 4 | (was_drawn ? drawn : 0));
        set_ram8(snd_queue_b, 0);
        run(o, entry::obj_button);
    }
};

// Variant $00 holds bit 0 of switch byte 0 while stood on, with the sound once and frame
// bit 0; variant $43 holds bit 7 of byte 3. The bit clears on the first frame off it.
TEST_F(Button, HoldsItsSwitchBit) {
    struct Case {
        u8 variant;
        u32 byte;
        u8 mask;
    } cases[] = {{0x00, 0, 0x01}, {0x43, 3, 0x80}, {0x0F, 15, 0x01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << unsigned(c.variant));
        SetUp();
        const u32 o = place(slot, c.variant);
        EXPECT_EQ(ram16(o + obj_y), by + 3u);
        EXPECT_EQ(ram16(o + obj_tile_base), button_tile_base);
        EXPECT_EQ(ram8(switch_flags + c.byte), 0u);
        frame(o, true);
        EXPECT_EQ(ram8(switch_flags + c.byte), c.mask);
        EXPECT_EQ(ram8(snd_queue_b), sound_button);
        EXPECT_EQ(ram8(o + obj_map_frame), 1u);
        frame(o, true);
        EXPECT_EQ(ram8(switch_flags + c.byte), c.mask);
        EXPECT_EQ(ram8(snd_queue_b), 0u);   // the byte is already non-zero
        frame(o, false);
        EXPECT_EQ(ram8(switch_flags + c.byte), 0u);
        EXPECT_EQ(ram8(o + obj_map_frame), 0u);
        for (u32 i = 0; i < 16; ++i) {
            if (i != c.byte) {
                EXPECT_EQ(ram8(switch_flags + i), 0u) << i;
            }
        }
    }
}

// Zone 2 uses palette line 2. A second button on the same byte with the other bit plays
// no sound. A button not drawn last frame neither sets nor clears its bit.
TEST_F(Button, SharedByteAndUndrawnFrames) {
    set_ram8(zone, 2);
    const u32 a = place(slot, 0x00);
    const u32 b = place(slot + 1, 0x40);
    EXPECT_EQ(ram16(a + obj_tile_base), button_tile_base_zone2);
    frame(a, true);
    EXPECT_EQ(ram8(snd_queue_b), sound_button);
    frame(b, true);
    EXPECT_EQ(ram8(snd_queue_b), 0u);
    EXPECT_EQ(ram8(switch_flags), 0x81u);
    frame(a, false, false);   // not drawn: bit 0 stays
    EXPECT_EQ(ram8(switch_flags), 0x81u);
    frame(a, false);
    EXPECT_EQ(ram8(switch_flags), 0x80u);
    set_ram8(switch_flags, 0);
    frame(b, true, false);   // not drawn: not set either
    EXPECT_EQ(ram8(switch_flags), 0u);
    EXPECT_EQ(queued(4), 2u + 5u);   // every frame queues the button
}

// Variant with bit 5: frame bit 1 flips on the first drawn frame, then every 8th.
TEST_F(Button, Blinks) {
    const u32 o = place(slot, 0x20);
    EXPECT_EQ(ram8(o + obj_map_frame), 0u);   // init frame: nothing tested
    std::vector<int> flips;
    u8 last = 0;
    for (int f = 0; f < 20; ++f) {
        frame(o, false);
        const u8 now = ram8(o + obj_map_frame) & 2;
        if (now != last) flips.push_back(f);
        last = now;
    }
    EXPECT_EQ(flips, (std::vector<int>{0, 8, 16}));
}

// A drawn type-$33 object (box +-$10 x +-8) touching x - $10..x + $10, y - 8..y + 8 of
// the button presses a bit-7 variant; one just beyond, one not drawn, or one of another
// type does not; a variant without bit 7 ignores it. D3 survives the scan.
TEST_F(Button, PushedObjectPresses) {
    const u16 cy = by + 3;
    struct Case {
        u8 variant;
        u8 id;
        bool obj_drawn;
        i32 dx, dy;
        bool pressed;
    } cases[] = {
        {0x80, 0x33, true, 0, 0, true},      {0x80, 0x33, true, 0x20, 0, true},
        {0x80, 0x33, true, -0x20, 0, true},  {0x80, 0x33, true, 0x21, 0, false},
        {0x80, 0x33, true, -0x21, 0, false}, {0x80, 0x33, true, 0, 0x10, true},
        {0x80, 0x33, true, 0, -0x11, false}, {0x80, 0x33, false, 0, 0, false},
        {0x80, 0x34, true, 0, 0, false},     {0x00, 0x33, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << unsigned(c.variant) << " id "
                                        << unsigned(c.id) << " " << c.dx << "," << c.dy);
        SetUp();
        const u32 o = place(slot, c.variant);
        const u32 p = make_obj(100, c.id);
        set_ram16(p + obj_x, static_cast<u16>(bx + c.dx));
        set_ram16(p + obj_y, static_cast<u16>(cy + c.dy));
        set_ram8(p + obj_draw_flags, c.obj_drawn ? drawn : 0);
        frame(o, false);
        EXPECT_EQ(ram8(switch_flags), c.pressed ? 0x01u : 0u);
        EXPECT_EQ(ram8(o + obj_map_frame), c.pressed ? 1u : 0u);
    }
    // D3 (the bit number) is kept across the scan.
    SetUp();
    const u32 o = place(slot, 0xC2);
    const u32 p = make_obj(127, 0x33);
    set_ram16(p + obj_x, bx);
    set_ram16(p + obj_y, cy);
    set_ram8(p + obj_draw_flags, drawn);
    frame(o, false);
    EXPECT_EQ(ram8(switch_flags + 2), 0x80u);
}

}   // namespace

// The placement mode's cursor: the repeat delay and speed of a held d-pad, the limits of
// y and x, and the item copied into the cursor record.
#include "player/player_followers.h"
#include "player_fixture.h"

using namespace playertest;

namespace {

struct Placement : PlayerFixture {
    void SetUp() override {
        PlayerFixture::SetUp();
        // The fixture's recorder at placement_main gives way to the translation.
        dispatch_clear_table();
        dispatch_add_list(player_terrain_rows);
        dispatch_add_list(objects_rows);
        dispatch_add_list(bare_return_rows);
        dispatch_add_list(player_follower_rows);
    }
    static void pad(u8 held, u8 press) {
        set_ram8(pad1_held, held);
        set_ram8(pad1_press, press);
    }
};

TEST_F(Placement, HeldDirectionRepeatsAfterTheDelay) {
    set_ram8(placement_delay, placement_delay_start);
    set_ram8(placement_speed, placement_speed_rest);
    set_ram32(obj0 + obj_x, 0x01000000);
    pad(1u << pad_bit_right, 1u << pad_bit_right);   // the press frame: 1 pixel
    call(entry::placement_move_cursor);
    EXPECT_EQ(ram32(obj0 + obj_x), 0x01010000u);
    pad(1u << pad_bit_right, 0);
    for (int f = 1; f <= 11; ++f) call(entry::placement_move_cursor);   // waiting
    EXPECT_EQ(ram32(obj0 + obj_x), 0x01010000u);
    call(entry::placement_move_cursor);   // 12th frame: speed $10, 17/16 pixel
    EXPECT_EQ(ram32(obj0 + obj_x), 0x01010000u + 0x11000u);
    EXPECT_EQ(ram8(placement_speed), 0x10);
    EXPECT_EQ(ram8(placement_delay), 1);
    pad(0, 0);   // released: delay and speed back to rest
    call(entry::placement_move_cursor);
    EXPECT_EQ(ram8(placement_delay), placement_delay_start);
    EXPECT_EQ(ram8(placement_speed), placement_speed_rest);
}

TEST_F(Placement, LimitsOfTheCursor) {
    struct Row {
        const char* name;
        u8 dir;
        u32 x, y, x_after, y_after;
    } rows[] = {
        {"up at y 0 stays", 1u << pad_bit_up, 0x100000, 0x8000, 0x100000, 0},
        {"left at x 0 stays", 1u << pad_bit_left, 0x8000, 0x100000, 0, 0x100000},
        {"down stops at $7FF0000", 1u << pad_bit_down, 0, 0x07FF8000, 0, 0x07FF0000},
        {"right has no limit", 1u << pad_bit_right, 0xFFFFF000, 0, 0xFFFFF000u + 0x10000u, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_ram8(placement_speed, placement_speed_rest);   // one pixel a step
        set_ram32(obj0 + obj_x, r.x);
        set_ram32(obj0 + obj_y, r.y);
        pad(r.dir, r.dir);
        call(entry::placement_move_cursor);
        EXPECT_EQ(ram32(obj0 + obj_x), r.x_after);
        EXPECT_EQ(ram32(obj0 + obj_y), r.y_after);
    }
}

TEST_F(Placement, SetItemCopiesTheShownItem) {
    constexpr u32 list = 0x060000;
    m68k.a[2] = list;
    set_rom32(list + 8 + item_sprite_map, 0x25012345);
    set_rom8(list + 8 + item_variant, 7);
    set_rom8(list + 8 + item_map_frame, 3);
    set_rom16(list + 8 + item_tile_base, 0x0680);
    set_ram8(placement_item, 1);
    call(entry::placement_set_item);
    EXPECT_EQ(ram32(obj0 + obj_sprite_map), 0x25012345u);
    EXPECT_EQ(ram16(obj0 + obj_tile_base), 0x0680);
    EXPECT_EQ(ram8(obj0 + obj_map_frame), 3);
}

}   // namespace

// The placement mode's cursor: the repeat delay and speed of a held d-pad, the limits of
// y and x, and the item copied into the cursor record.
#include "camera/camera.h"
#include "game_ram.h"   // pad1_held, pad1_press, zone, game_mode, ...
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player_followers.h"
#include "player_fixture.h"

using namespace player_test;

namespace {

// Drives the placement mode on emulated memory: a test writes the pad bytes, the cursor in obj0
// and the mode's variables, calls a routine and compares memory afterwards. Placement calls the
// cursor and item routines directly, while PlacementMode adds the ROM tables that placement_main
// needs to go from the mode word to its init and frame code. Delay, speed and item number persist
// in RAM between calls, so they are set before the call being judged.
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
    // The press byte is not worked out from the held one: a first frame passes the bit in both, a
    // later frame of the same hold passes 0 for the press.
    static void pad(u8 held, u8 press) {
        set_ram8(pad1_held, held);
        set_ram8(pad1_press, press);
    }
};

TEST_F(Placement, HeldDirectionRepeatsAfterTheDelay) {
    set_ram8(placement_delay, placement_delay_start);
    set_ram8(placement_speed, placement_speed_rest);
    // Positions are 16.16 fixed point, here pixel $100 with fraction 0, so one pixel is $10000.
    set_ram32(obj0 + obj_x, 0x01000000);
    pad(1u << pad_bit_right, 1u << pad_bit_right);   // the press frame: 1 pixel
    call(entry::placement_move_cursor);
    EXPECT_EQ(ram32(obj0 + obj_x), 0x01010000u);
    pad(1u << pad_bit_right, 0);
    // Each held frame without a press takes one from the delay; eleven leave it one short of
    // running out.
    for (int f = 1; f <= 11; ++f) call(entry::placement_move_cursor);   // waiting
    EXPECT_EQ(ram32(obj0 + obj_x), 0x01010000u);
    call(entry::placement_move_cursor);   // 12th frame: speed $10, 17/16 pixel
    // Speed $10 gives a step of ($10 + 1) * $1000 = $11000.
    EXPECT_EQ(ram32(obj0 + obj_x), 0x01010000u + 0x11000u);
    EXPECT_EQ(ram8(placement_speed), 0x10);
    // The reload is 1, not the starting delay, so the next held frame steps again without a wait.
    EXPECT_EQ(ram8(placement_delay), 1);
    pad(0, 0);   // released: delay and speed back to rest
    call(entry::placement_move_cursor);
    EXPECT_EQ(ram8(placement_delay), placement_delay_start);
    EXPECT_EQ(ram8(placement_speed), placement_speed_rest);
}

// Three rows start less than one step from a limit: up from y $8000 would give -$8000 and is held
// at 0, down from $7FF8000 would give $8008000 and is held at $7FF0000. To the right the sum wraps
// in 32 bits: $FFFFF000 + $10000 = $F000.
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
        // With the press bit set the step is taken at once, without waiting for the delay.
        pad(r.dir, r.dir);
        call(entry::placement_move_cursor);
        EXPECT_EQ(ram32(obj0 + obj_x), r.x_after);
        EXPECT_EQ(ram32(obj0 + obj_y), r.y_after);
    }
}

// A2 points straight at the first item, with no count word before it; item 1 therefore lies 8
// bytes in.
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

// The lists must lie behind the offset words, of which those at 4 and $C are used, and must not
// overlap: four items of 8 bytes after the count word end at $20 + 2 + $20 = $42, before $60.
constexpr u32 zone_list = placement_lists + 0x20;    // zone 2: four items
constexpr u32 bonus_list = placement_lists + 0x60;   // list 6: two items

// Item k of a list: obj_id $25 + k in the top byte, variant $10 + k, frame k, tile $600 + k.
void set_list(u32 list, u32 count) {
    set_rom16(list, count);
    for (u32 k = 0; k < count; ++k) {
        const u32 item = list + 2 + k * placement_item_size;
        // The list's low address word goes into the long, so equal item numbers of the two lists
        // still differ and a copy from the wrong list shows up.
        set_rom32(item + item_sprite_map, ((0x25u + k) << 24) | 0x030000u | (list & 0xFFFF));
        set_rom8(item + item_variant, 0x10 + k);
        set_rom8(item + item_map_frame, k);
        set_rom16(item + item_tile_base, 0x0600 + k);
    }
}

struct PlacementMode : Placement {
    void SetUp() override {
        Placement::SetUp();
        // The high byte of placement_mode is the offset into this table, 0 for init and 2 for the
        // frame, so the order of the two words matters.
        set_rom16(placement_routine_table, entry::placement_init.addr - placement_routine_table);
        set_rom16(placement_routine_table + 2,
                  entry::placement_frame.addr - placement_routine_table);
        set_rom16(placement_lists + 2 * 2, zone_list - placement_lists);
        set_rom16(placement_lists + placement_bonus_list * 2, bonus_list - placement_lists);
        set_list(zone_list, 4);
        set_list(bonus_list, 2);
        set_ram8(zone, 2);
    }
    // The buttons with the zone's list in A2 and D6, as placement_frame leaves them.
    static void buttons(u8 held, u8 press) {
        pad(held, press);
        // A2 skips the count word, and D6 must agree with the count given to set_list, because the
        // item number wraps there.
        m68k.a[2] = zone_list + 2;
        m68k.d[6] = 4;
        call(entry::placement_buttons);
    }
};

// One call does both the entry and the first frame: the mode word goes from $0001 to $0201, and
// the held direction has already taken one off the delay. An item number is kept only below the
// list's count, so 3 stays in the list of four but becomes 0 in the bonus list of two.
TEST_F(PlacementMode, EntryOpensTheLimitsAndKeepsTheItemInTheList) {
    struct Row {
        const char* name;
        bool bonus;
        u8 item, item_after;
    } rows[] = {
        {"item 5 of 4 starts again at 0", false, 5, 0},
        {"item 3 of 4 stays", false, 3, 3},
        {"the bonus stage uses list 6", true, 3, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        set_ram8(game_mode, r.bonus ? gm_bonus : 0);
        set_ram16(bonus_angle, 0x1234);
        set_ram16(bonus_spin_speed, 0x40);
        set_ram16(bound_top, 0x0123);
        set_ram16(bound_target_bottom, 0x0456);
        // With all bits set, what remains after the masking is the mask itself.
        set_ram16(player_y, 0xFFFF);
        set_ram16(camera_y, 0xFFFF);
        set_ram16(bg1_y, 0xFFFF);
        set_ram8(obj0 + obj_anim_id, 9);
        set_ram8(placement_item, r.item);
        set_ram16(placement_mode, 1);
        pad(1u << pad_bit_right, 0);   // held from before: the cursor waits
        call(entry::placement_main);
        EXPECT_EQ(ram16(placement_mode), 0x0201);
        // The old limits have to be saved before they are opened, since leaving the mode restores
        // them from here.
        EXPECT_EQ(ram16(placement_saved_top), 0x0123);
        EXPECT_EQ(ram16(placement_saved_bottom), 0x0456);
        EXPECT_EQ(ram16(bound_top), 0);
        EXPECT_EQ(ram16(bound_target_bottom), placement_bottom);
        EXPECT_EQ(ram16(player_y), placement_y_mask);
        EXPECT_EQ(ram16(camera_y), placement_y_mask);
        EXPECT_EQ(ram16(bg1_y), placement_bg_y_mask);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), 0);
        EXPECT_EQ(ram8(placement_item), r.item_after);
        const u32 list = r.bonus ? bonus_list : zone_list;
        EXPECT_EQ(ram32(obj0 + obj_sprite_map),
                  rom32(list + 2 + r.item_after * placement_item_size));
        EXPECT_EQ(ram8(obj0 + obj_map_frame), r.item_after);
        EXPECT_EQ(ram16(obj0 + obj_tile_base), 0x0600 + r.item_after);
        EXPECT_EQ(ram8(placement_delay), placement_delay_start - 1);
        EXPECT_EQ(ram8(placement_speed), 1);
        EXPECT_EQ(ram16(bonus_angle), r.bonus ? 0 : 0x1234);
        EXPECT_EQ(ram16(bonus_spin_speed), r.bonus ? 0 : 0x40);
    }
}

// Stepping back needs A held and C pressed. C is decided before A, so both pressed in one frame
// give 2 - 1 = 1, not 3.
TEST_F(PlacementMode, ItemSteps) {
    constexpr u8 a = 1u << pad_bit_a, c = 1u << pad_bit_c;
    struct Row {
        const char* name;
        u8 held, press, item, item_after;
    } rows[] = {
        {"next", a, a, 1, 2},
        {"next from count - 1 gives 0", a, a, 3, 0},
        {"previous from 0 gives count - 1", a, c, 0, 3},
        {"A and C pressed together step back", a | c, a | c, 2, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_ram8(placement_item, r.item);
        buttons(r.held, r.press);
        EXPECT_EQ(ram8(placement_item), r.item_after);
        EXPECT_EQ(ram16(obj0 + obj_tile_base), 0x0600 + r.item_after);
    }
}

TEST_F(PlacementMode, CPlacesTheItemShownAtTheCursor) {
    set_ram8(placement_item, 1);
    set_ram32(obj0 + obj_sprite_map, 0x26012345);
    set_ram32(obj0 + obj_x, 0x01238000);
    set_ram32(obj0 + obj_y, 0x04564000);
    set_ram8(obj0 + obj_draw_flags, 0x85);
    set_ram16(placement_mode, 0x0200);
    buttons(0, 1u << pad_bit_c | 1u << pad_bit_b);   // placed: B waits for a later frame
    const u32 placed = obj_slots_dynamic;
    EXPECT_EQ(ram8(placed + obj_id), 0x26);
    // Only the pixel word is copied: $0123.8000 becomes $0123.0000.
    EXPECT_EQ(ram32(placed + obj_x), 0x01230000u);
    EXPECT_EQ(ram32(placed + obj_y), 0x04560000u);
    EXPECT_EQ(ram8(placed + obj_draw_flags), 0x85);
    // The status is taken from the cursor's draw flags without bit 7: $85 & $7F = $05.
    EXPECT_EQ(ram8(placed + obj_status), 0x05);
    EXPECT_EQ(ram8(placed + obj_variant), 0x11);
    EXPECT_EQ(ram32(placed + obj_sprite_map), 0u);
    EXPECT_EQ(ram16(placement_mode), 0x0200);
}

// With the dynamic slots all taken, C cannot place its item and control goes on to the B test in
// the same frame, unlike after a successful placing.
TEST_F(PlacementMode, BLeavesEvenWhenNoSlotIsFree) {
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "bonus stage" : "level");
        SetUp();
        for (u32 s = obj_slots_dynamic; s < obj_table_end; s += obj_record_size)
            set_ram8(s + obj_id, 0x40);
        set_ram8(game_mode, bonus ? gm_bonus : 0);
        set_ram16(placement_mode, 0x0200);
        set_ram16(placement_saved_top, 0x0111);
        set_ram16(placement_saved_bottom, 0x0222);
        set_ram32(obj0 + obj_x, 0x01238000);
        set_ram32(obj0 + obj_y, 0x04564000);
        set_ram8(obj0 + obj_anim_id, 5);
        set_ram8(obj0 + obj_status, 0);
        buttons(0, 1u << pad_bit_c | 1u << pad_bit_b);
        EXPECT_EQ(ram16(placement_mode), 0);
        EXPECT_EQ(ram32(obj0 + obj_sprite_map), player_map_table);
        EXPECT_EQ(ram16(obj0 + obj_tile_base), player_tile_base);
        EXPECT_EQ(ram32(obj0 + obj_x), 0x01230000u);
        EXPECT_EQ(ram32(obj0 + obj_y), 0x04560000u);
        EXPECT_EQ(ram16(bound_top), 0x0111);
        EXPECT_EQ(ram16(bound_target_bottom), 0x0222);
        // The bonus stage resumes with the player rolled and in the air. The 5 written above makes
        // the level's 0 a real change.
        EXPECT_EQ(ram8(obj0 + obj_anim_id), bonus ? player_anim_rolled : 0);
        EXPECT_EQ(ram8(obj0 + obj_status),
                  bonus ? (1u << player_status_rolled | 1u << player_status_in_air) : 0);
        EXPECT_EQ(ram16(bonus_spin_speed), bonus ? bonus_spin_restart : 0);
    }
}

}   // namespace

// The player's touch response: the box test with its edges, the first-hit rule, and each
// category's handler.
#include "contact_fixture.h"
#include "game_ram.h"   // score, rings
#include "level/hud.h"
#include "objects/contact.h"
#include "objects/obj_record.h"

using namespace contact_test;

namespace {

constexpr u8 rolled = player_anim_rolled;

// Size table: index 1 = 8 x 8, index 6 (item box) = 8 x 8, index $0C = 16 x 8; the points
// table 10, 20, 50, 100.
void write_tables() {
    for (u32 i = 0; i < 64; ++i) {
        set_rom8(touch_size_table + 2 * i, 8);
        set_rom8(touch_size_table + 2 * i + 1, 8);
    }
    set_rom8(touch_size_table + 2 * 0x0C, 16);
    const u16 pts[4] = {10, 20, 50, 100};
    for (u32 i = 0; i < 4; ++i) set_rom16(touch_points_table + 2 * i, pts[i]);
}

// The player at (100, 100), half_height 19: box x 92-108, y 84-116.
void setup_player(u8 anim = 0) {
    set_ram16(obj0 + obj_x, 100);
    set_ram16(obj0 + obj_y, 100);
    set_ram8(obj0 + obj_half_height, 19);
    set_ram8(obj0 + obj_anim_id, anim);
    set_ram16(obj0 + obj_blink_timer, 0);
    m68k.a[0] = obj0;
}

u32 touchable(u32 slot, u8 touch_type, u16 x, u16 y) {
    const u32 o = make_obj(slot, 0x22);
    set_ram8(o + obj_draw_flags, 0x80);
    set_ram8(o + obj_touch_type, touch_type);
    set_ram16(o + obj_x, x);
    set_ram16(o + obj_y, y);
    return o;
}

struct TouchFixture : ContactFixture {
    void SetUp() override {
        ContactFixture::SetUp();
        write_tables();
        setup_player();
    }
};

// An item of size 8 x 8 (collected when touched) at the edges of the touch box.
TEST_F(TouchFixture, BoxEdgesTouchOnBothAxes) {
    struct Row {
        const char* name;
        u16 x, y;
        bool touched;
    } rows[] = {
        {"overlapping at (116, 120)", 116, 120, true},
        {"a = 17 at x 117", 117, 120, false},
        {"right edge meets the box's left edge at x 84", 84, 120, true},
        {"x 83", 83, 120, false},
        {"top edge on the box's bottom line at y 124", 100, 124, true},
        {"y 125", 100, 125, false},
        {"bottom edge on the box's top line at y 76", 100, 76, true},
        {"y 75", 100, 75, false},
        {"16-bit wrap below y 0 is not above the box", 100, 0xFFF0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const u32 o = touchable(40, touch_cat_item | 1, r.x, r.y);
        m68k.d[6] = 0x12340000;
        call(entry::player_touch_objects);
        EXPECT_EQ(ram8(o + obj_routine), r.touched ? 2 : 0);
        if (!r.touched) {
            EXPECT_EQ(m68k.d[0], 0u);
            EXPECT_EQ(areg(1), obj_table_end);
            EXPECT_EQ(m68k.d[6], 0x1234FFFFu);
        }
    }
}

TEST_F(TouchFixture, DuckingFrameMovesTheBoxTopDown) {
    set_ram8(obj0 + obj_map_frame, player_frame_ducking);   // box y 96-116
    struct Row {
        const char* name;
        u16 y;
        bool touched;
    } rows[] = {
        {"y 80 touches only the full box", 80, false},
        {"bottom edge on the new top line at y 88", 88, true},
        {"y 124 still touches the bottom", 124, true},
        {"y 125", 125, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const u32 o = touchable(40, touch_cat_item | 1, 100, r.y);
        call(entry::player_touch_objects);
        EXPECT_EQ(ram8(o + obj_routine), r.touched ? 2 : 0);
    }
}

TEST_F(TouchFixture, UndrawnOrUntouchableObjectsAreSkipped) {
    const u32 undrawn = touchable(40, touch_cat_item | 1, 100, 100);
    set_ram8(undrawn + obj_draw_flags, 0x7F);
    const u32 untouchable = touchable(41, 0, 100, 100);
    touchable(10, touch_cat_item | 1, 100, 100);   // a fixed slot is never scanned
    call(entry::player_touch_objects);
    EXPECT_EQ(ram8(undrawn + obj_routine), 0);
    EXPECT_EQ(ram8(untouchable + obj_routine), 0);
    EXPECT_EQ(ram8(obj_slot_addr(10) + obj_routine), 0);
    EXPECT_EQ(m68k.d[0], 0u);
}

// Only the lowest overlapping slot is handled: an item in slot 40 shields an enemy in 41,
// also while the item is not collected (blinking).
TEST_F(TouchFixture, FirstOverlapInSlotOrderWins) {
    for (u16 blink : {u16{0}, u16{100}}) {
        SCOPED_TRACE(blink);
        set_ram16(obj0 + obj_blink_timer, blink);
        const u32 item = touchable(40, touch_cat_item | 1, 100, 100);
        const u32 enemy = touchable(41, touch_cat_enemy | 1, 100, 100);
        call(entry::player_touch_objects);
        EXPECT_EQ(ram8(item + obj_routine), blink ? 0 : 2);
        EXPECT_EQ(areg(1), item);
        EXPECT_EQ(ram8(enemy + obj_status), 0);
        EXPECT_EQ(ram8(player_routine), 0);   // not hurt
    }
}

TEST_F(TouchFixture, ItemsWaitWhileBlinking) {
    for (auto [blink, collected] : {std::pair{89, true}, std::pair{90, false}}) {
        SCOPED_TRACE(blink);
        set_ram16(obj0 + obj_blink_timer, blink);
        const u32 o = touchable(40, touch_cat_item | 3, 100, 100);
        call(entry::player_touch_objects);
        EXPECT_EQ(ram8(o + obj_routine), collected ? 2 : 0);
    }
}

// Enemies destroyed one after another in a chain: points from the table, then 1000.
TEST_F(TouchFixture, ChainPointsAndScore) {
    struct Row {
        u16 chain_before;
        u16 points_index;
        u32 points;
    } rows[] = {
        {0, 0, 10},   {2, 2, 20},     {4, 4, 50},     {6, 6, 100},
        {28, 6, 100}, {30, 10, 1000}, {40, 10, 1000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.chain_before);
        set_ram32(score, 0);
        setup_player(rolled);
        set_ram16(chain_counter, r.chain_before);
        const u32 e = touchable(45, touch_cat_enemy | 1, 100, 110);
        set_ram8(e + obj_routine, 6);
        m68k.d[0] = 0xFFFF0000;
        call(entry::player_touch_objects);
        EXPECT_EQ(ram16(chain_counter), r.chain_before + 2);
        EXPECT_EQ(ram16(e + obj_points_index), r.points_index);
        EXPECT_EQ(ram32(score), r.points);   // added as a long, upper word 0
        EXPECT_EQ(ram8(hud_score_dirty), 1);
        EXPECT_EQ(ram8(e + obj_id), obj_id_explosion);
        EXPECT_EQ(ram8(e + obj_routine), 0);
        EXPECT_TRUE(bit(e + obj_status, status_touched));
        EXPECT_EQ(ram8(e + obj_touch_type), touch_cat_enemy | 1);   // kept
    }
}

TEST_F(TouchFixture, DestroyedEnemyBouncesThePlayer) {
    struct Row {
        const char* name;
        u16 yvel;
        u16 enemy_y;
        u16 e_yvel;
    } rows[] = {
        {"rising: slowed by $100", 0xFC00, 100, 0xFD00},
        {"falling onto it from above: reversed", 0x0300, 110, 0xFD00},
        {"falling, level with it: $100 less", 0x0300, 100, 0x0200},
        {"falling, below it: $100 less", 0x0300, 90, 0x0200},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setup_player(rolled);
        set_ram16(obj0 + obj_yvel, r.yvel);
        touchable(45, touch_cat_enemy | 1, 100, r.enemy_y);
        call(entry::player_touch_objects);
        EXPECT_EQ(ram16(obj0 + obj_yvel), r.e_yvel);
    }
}

TEST_F(TouchFixture, EnemyHurtsUnlessRolledOrInvincible) {
    struct Row {
        const char* name;
        u8 anim, invincible;
        u16 blink;
        bool destroyed, hurt;
    } rows[] = {
        {"walking player is hurt", 0, 0, 0, false, true},
        {"rolled player destroys it", rolled, 0, 0, true, false},
        {"invincible player destroys it", 0, 1, 0, true, false},
        {"blinking player is neither", 0, 0, 5, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setup_player(r.anim);
        set_ram8(player_routine, 2);
        set_ram8(power_invincible, r.invincible);
        set_ram16(obj0 + obj_blink_timer, r.blink);
        set_ram16(rings, 3);
        const u32 e = touchable(45, touch_cat_enemy | 1, 100, 100);
        call(entry::player_touch_objects);
        EXPECT_EQ(ram8(e + obj_id), r.destroyed ? obj_id_explosion : 0x22);
        EXPECT_EQ(ram8(player_routine), r.hurt ? player_routine_hurt : 2);
        if (r.hurt) {
            EXPECT_EQ(areg(2), e);
        }
        if (!r.destroyed && !r.hurt) {
            EXPECT_EQ(m68k.d[0], 0xFFFFFFFFu);
        }
    }
}

TEST_F(TouchFixture, MultiHitEnemy) {
    struct Row {
        u8 count;
        bool marked;
    } rows[] = {{1, true}, {2, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        setup_player(rolled);
        set_ram16(obj0 + obj_xvel, 3);
        set_ram16(obj0 + obj_yvel, 0xFFFD);   // -3
        const u32 e = touchable(45, touch_cat_enemy | 1, 100, 100);
        set_ram8(e + obj_touch_count, r.count);
        call(entry::player_touch_objects);
        EXPECT_EQ(ram16(obj0 + obj_xvel), 0xFFFE);   // -3 >> 1 = -2
        EXPECT_EQ(ram16(obj0 + obj_yvel), 1);        // 3 >> 1 = 1
        EXPECT_EQ(ram8(e + obj_touch_type), 0);
        EXPECT_EQ(ram8(e + obj_touch_count), r.count - 1);
        EXPECT_EQ(bit(e + obj_status, status_touched), r.marked);
        EXPECT_EQ(ram8(e + obj_id), 0x22);
        EXPECT_EQ(ram32(score), 0u);
        EXPECT_EQ(ram8(hud_score_dirty), 0);
        EXPECT_EQ(ram16(chain_counter), chain_sentinel);   // no chain counted
    }
}

TEST_F(TouchFixture, HarmfulObjects) {
    struct Row {
        const char* name;
        u8 invincible;
        u16 blink;
        bool hurt;
    } rows[] = {
        {"hurts a rolled player", 0, 0, true},
        {"not while invincible", 1, 0, false},
        {"not while blinking", 0, 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setup_player(rolled);
        set_ram8(player_routine, 2);
        set_ram8(power_invincible, r.invincible);
        set_ram16(obj0 + obj_blink_timer, r.blink);
        set_ram16(rings, 1);
        const u32 h = touchable(45, touch_cat_harm | 1, 100, 100);
        call(entry::player_touch_objects);
        EXPECT_EQ(ram8(player_routine), r.hurt ? player_routine_hurt : 2);
        EXPECT_EQ(ram8(h + obj_status), 0);   // no mark on the object
        EXPECT_EQ(m68k.d[0], 0xFFFFFFFFu);
    }
}

TEST_F(TouchFixture, ItemBox) {
    struct Row {
        const char* name;
        u16 yvel;
        u8 anim;
        u16 box_y;
        u8 routine2;
        u16 e_yvel, e_box_yvel;
        u8 e_routine, e_routine2;
    } rows[] = {
        {"bumped from below", 0xFC00, 0, 84, 0, 0x0400, 0xFE80, 0, 4},
        {"bumped again: speed set, routine2 kept", 0xFC00, 0, 84, 4, 0x0400, 0xFE80, 0, 4},
        {"from below, less than 16 lower: nothing", 0xFC00, 0, 85, 0, 0xFC00, 0, 0, 0},
        {"rolled from above breaks it", 0x0200, rolled, 110, 0, 0xFE00, 0, 2, 0},
        {"rolled with yvel 0 breaks it", 0, rolled, 110, 0, 0, 0, 2, 0},
        {"from above not rolled: nothing", 0x0200, 0, 110, 0, 0x0200, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setup_player(r.anim);
        set_ram16(obj0 + obj_yvel, r.yvel);
        const u32 box = touchable(45, touch_cat_item | touch_size_item_box, 100, r.box_y);
        set_ram8(box + obj_routine2, r.routine2);
        call(entry::player_touch_objects);
        EXPECT_EQ(ram16(obj0 + obj_yvel), r.e_yvel);
        EXPECT_EQ(ram16(box + obj_yvel), r.e_box_yvel);
        EXPECT_EQ(ram8(box + obj_routine), r.e_routine);
        EXPECT_EQ(ram8(box + obj_routine2), r.e_routine2);
    }
}

TEST_F(TouchFixture, SpecialCounterAndMark) {
    struct Row {
        const char* name;
        u8 index, count;
        u8 e_count, e_status;
        bool hurt;
    } rows[] = {
        {"$17 counts", 0x17, 4, 5, 0, false},
        {"$21 counts and wraps", 0x21, 0xFF, 0, 0, false},
        {"$0B marks and hurts", 0x0B, 0, 0, 0x80, true},
        {"other index: nothing", 0x05, 0, 0, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setup_player(rolled);
        set_ram8(player_routine, 2);
        set_ram16(rings, 1);
        const u32 o = touchable(45, touch_cat_special | r.index, 100, 100);
        set_ram8(o + obj_touch_count, r.count);
        call(entry::player_touch_objects);
        EXPECT_EQ(ram8(o + obj_touch_count), r.e_count);
        EXPECT_EQ(ram8(o + obj_status), r.e_status);
        EXPECT_EQ(ram8(player_routine), r.hurt ? player_routine_hurt : 2);
    }
}

// Special index $0C (16 x 8): the top 8 pixels hurt within a 24-pixel zone from x - 4
// (x - 20 when flipped), even a rolled player; elsewhere it is an enemy.
TEST_F(TouchFixture, SpecialTopZone) {
    struct Row {
        const char* name;
        u16 x, y;
        u8 status;
        bool hurt;
    } rows[] = {
        {"feet 4 into the top, zone over the box", 100, 120, 0, true},
        {"zone right of the box (D0 20)", 116, 120, 0, false},
        {"flipped: the zone moves 16 left", 116, 120, 1, true},
        {"zone left, still reaching the box", 90, 120, 0, true},
        {"flipped, zone left short of the box", 76, 120, 1, false},
        {"feet 14 into the body: an enemy", 100, 110, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setup_player(rolled);
        set_ram8(player_routine, 2);
        set_ram16(rings, 1);
        const u32 o = touchable(45, touch_cat_special | touch_special_top_zone, r.x, r.y);
        set_ram8(o + obj_status, r.status);
        call(entry::player_touch_objects);
        EXPECT_EQ(ram8(player_routine), r.hurt ? player_routine_hurt : 2);
        EXPECT_EQ(ram8(o + obj_id), r.hurt ? 0x22 : obj_id_explosion);
    }
}

}   // namespace

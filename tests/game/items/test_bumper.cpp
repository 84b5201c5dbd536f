// Bumper: the throw away from the centre in each direction, the payout limit of a
// remembered bumper (kept across a despawn), the payout without a free slot, and the
// display or despawn at the end of the update.
#include <gtest/gtest.h>

#include <cmath>

#include "game_ram.h"   // scrl, score
#include "items/bumper.h"
#include "items/rewards.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_scene_fixture.h"
#include "system/services.h"

using namespace objects_scene_test;

namespace {

constexpr u32 bumper_slot = 40;
constexpr u16 bx = 0x0C00;
constexpr u16 by = 0x0400;
constexpr u32 popup_slot = 32;   // the first free dynamic slot

struct BumperFixture : ObjectsSceneFixture {
    u32 b = 0;
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        routine_table(bumper_routines,
                      {entry::obj_bumper_init.addr, entry::obj_bumper_update.addr});
        // The arctangent's table: entry i = the angle of the ratio i / 256, 256 steps a turn.
        for (u32 i = 0; i <= 256; ++i)
            set_rom8(atan_table + i,
                     static_cast<u8>(std::lround(std::atan(i / 256.0) * 128 / 3.141592653589793)));
        set_ram16(scrl, bx - 0x80);
        player(bx, by - 0x20);
        b = make_obj(bumper_slot, 0x47);
        set_ram16(b + obj_x, bx);
        set_ram16(b + obj_y, by);
        m68k.a[0] = b;
        call(entry::obj_bumper);   // set-up frame
    }
    // One frame with a contact counted by the touch response.
    void bounce() {
        set_ram8(b + obj_touch_count, 1);
        m68k.a[0] = b;
        call(entry::obj_bumper);
    }
    void place_again() {   // the layout placement creates it afresh
        b = make_obj(bumper_slot, 0x47);
        set_ram16(b + obj_x, bx);
        set_ram16(b + obj_y, by);
        set_ram8(b + obj_respawn_slot, 6);
        set_ram8(respawn_bytes + 6, ram8(respawn_bytes + 6) | 0x80);
        m68k.a[0] = b;
        call(entry::obj_bumper);
    }
    // Bounces that paid (score up by one, a popup made), of n.
    int paid_of(int n) {
        int paid = 0;
        for (int i = 0; i < n; ++i) {
            const u32 before = ram32(score);
            bounce();
            const u32 popup = obj_slot_addr(popup_slot);
            const bool made = ram8(popup + obj_id) == obj_id_points_popup;
            EXPECT_EQ(ram32(score) - before, made ? 1u : 0u);
            EXPECT_EQ(ram16(obj0 + obj_yvel), 0xF900);   // thrown every time
            paid += made;
            make_obj(popup_slot, 0);
        }
        return paid;
    }
};

// The fixture's sine word of an angle, as math_sine_cosine reads it.
std::int32_t sine_of(u32 angle) {
    return static_cast<std::int16_t>(rom16(sine_table + 2 * (angle & 0xFF)));
}
u16 thrown(std::int32_t trig) {
    return static_cast<u16>((trig * -0x700) >> 8);
}

TEST_F(BumperFixture, SetUp) {
    EXPECT_EQ(ram8(b + obj_routine), 2);
    EXPECT_EQ(ram32(b + obj_sprite_map), bumper_map);
    EXPECT_EQ(ram16(b + obj_tile_base), bumper_tile_base);
    EXPECT_EQ(ram8(b + obj_draw_flags), 4);
    EXPECT_EQ(ram8(b + obj_draw_width), 0x10);
    EXPECT_EQ(ram8(b + obj_touch_type), bumper_touch);
    EXPECT_EQ(queued(1), 1u);               // the update ran in the set-up frame
    EXPECT_EQ(ram16(obj0 + obj_yvel), 0);   // no contact counted: nothing thrown
}

// Away from the centre, whatever the player's speed was before.
TEST_F(BumperFixture, ThrowDirection) {
    struct Case {
        const char* name;
        int dx, dy;   // player - bumper
        u16 xvel, yvel;
    };
    const std::int32_t diag = sine_of(0xA0 + 0x40);   // cosine of $A0
    const Case cases[] = {
        {"above: straight up", 0, -0x20, 0, 0xF900},
        {"right: straight right", 0x20, 0, 0x0700, 0},
        {"left: straight left", -0x20, 0, 0xF900, 0},
        {"below: straight down", 0, 0x20, 0, 0x0700},
        {"lower right: angle $A0", 0x18, 0x18, thrown(diag), thrown(sine_of(0xA0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram16(obj0 + obj_x, static_cast<u16>(bx + c.dx));
        set_ram16(obj0 + obj_y, static_cast<u16>(by + c.dy));
        set_ram16(obj0 + obj_xvel, 0x1234);
        set_ram16(obj0 + obj_yvel, 0x0800);
        set_ram8(obj0 + obj_status, 0x30);   // roll-jump and pushing
        set_ram8(obj0 + obj_jump_flag, 1);
        bounce();
        EXPECT_EQ(ram16(obj0 + obj_xvel), c.xvel);
        EXPECT_EQ(ram16(obj0 + obj_yvel), c.yvel);
        EXPECT_EQ(ram8(obj0 + obj_status), 0x02);
        EXPECT_EQ(ram8(obj0 + obj_jump_flag), 0);
        EXPECT_EQ(ram8(b + obj_touch_count), 0);
        EXPECT_EQ(ram8(b + obj_anim_id), 1);
        EXPECT_EQ(ram8(snd_queue_b), sound_bumper);
    }
    EXPECT_EQ(thrown(diag), 0x04F3u);   // cos $A0 = -181/256: $4F3 right and down
}

TEST_F(BumperFixture, PaysEveryBounceWhenNotRemembered) {
    EXPECT_EQ(paid_of(12), 12);
    EXPECT_EQ(ram32(score), 12u);
    bounce();
    const u32 popup = obj_slot_addr(popup_slot);
    EXPECT_EQ(ram8(popup + obj_id), obj_id_points_popup);
    EXPECT_EQ(ram16(popup + obj_x), bx);
    EXPECT_EQ(ram16(popup + obj_y), by);
    EXPECT_EQ(ram8(popup + obj_map_frame), bumper_popup_frame);
}

// Ten payouts in all for a remembered bumper, the count surviving a despawn.
TEST_F(BumperFixture, RememberedBumperPaysTenTimes) {
    place_again();
    EXPECT_EQ(paid_of(3), 3);
    EXPECT_EQ(ram8(respawn_bytes + 6), 0x83);
    set_ram16(scrl, bx + 0x400);   // far away: despawned, bit 7 released
    bounce();                      // that frame still pays
    EXPECT_EQ(ram8(b + obj_id), 0);
    EXPECT_EQ(ram8(respawn_bytes + 6), 0x04);
    make_obj(popup_slot, 0);
    set_ram16(scrl, bx - 0x80);
    place_again();
    EXPECT_EQ(paid_of(8), 6);
    EXPECT_EQ(ram8(respawn_bytes + 6), 0x8A);
    EXPECT_EQ(ram32(score), 10u);
    set_ram8(snd_queue_b, 0);
    bounce();   // no pay, but still the sound and the bounce
    EXPECT_EQ(ram8(snd_queue_b), sound_bumper);
    EXPECT_EQ(ram8(b + obj_anim_id), 1);
    EXPECT_EQ(ram8(respawn_bytes + 6), 0x8A);
}

// Every dynamic slot taken: the score is still added, without a popup.
TEST_F(BumperFixture, PayoutWithoutAFreeSlot) {
    for (u32 slot = 32; slot < 128; ++slot)
        if (slot != bumper_slot) make_obj(slot, 0x50);
    bounce();
    EXPECT_EQ(ram32(score), 1u);
    EXPECT_EQ(ram8(obj_slot_addr(popup_slot) + obj_id), 0x50);
}

// In range it is queued at level 1; the hook point ends the update with neither display
// nor delete.
TEST_F(BumperFixture, DisplayOrDespawn) {
    set_ram16(scrl, bx - 0x280 + 0x80);
    bounce();
    EXPECT_EQ(queued(1), 2u);
    EXPECT_EQ(ram8(b + obj_id), 0x47);
    set_ram16(scrl, bx + 0x400);
    hook_skip_point = 0x00EAD0;
    bounce();
    EXPECT_EQ(queued(1), 2u);
    EXPECT_EQ(ram8(b + obj_id), 0x47);
}

}   // namespace

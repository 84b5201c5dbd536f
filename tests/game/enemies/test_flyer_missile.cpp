// Missile-firing flyer and missile: the flyer's first flight, its attack test, the
// missile it fires (also when it has to wait for a free slot) and a flight-attack-turn
// cycle through the object loop; the missile's delay, launch, flight and removal below
// the camera, its parent check, its explosion when touched, and the other variant.
#include "camera/camera.h"
#include "game_ram.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "twin_shooter_flyer_fixture.h"

using namespace objects_land_test;

namespace {

constexpr u32 flyer_slot = 40;
constexpr u32 first_free = obj_slots_dynamic;   // slot 32

u32 flyer(u8 status) {
    const u32 o = object_at(flyer_slot, obj_id_flyer, 0x0300, 0x0180);
    set_ram8(o + obj_status, status);
    return o;
}
u32 flyer_running(u8 state, u16 timer, u8 status) {
    const u32 o = flyer(status);
    set_ram8(o + obj_routine, 2);
    set_ram8(o + obj_routine2, state);
    set_ram16(o + flyer_timer, timer);
    set_ram8(o + obj_draw_flags, 4);
    return o;
}

// The first frame sets the flyer up and starts a flight at once, toward the side of its
// flip bit, and hands it to the range test.
TEST_F(EnemiesFixture, FlyerStartsFlyingInItsFirstFrame) {
    for (u8 status : {u8(0), u8(1)}) {
        SCOPED_TRACE(int(status));
        SetUp();
        const u32 o = flyer(status);
        run(o, entry::obj_enemy_missile_flyer.addr);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram32(o + obj_sprite_map), flyer_map);
        EXPECT_EQ(ram16(o + obj_tile_base), flyer_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_flags), 4u | status);   // the script's frame, flipped
        EXPECT_EQ(ram8(o + obj_draw_level), 3u);
        EXPECT_EQ(ram8(o + obj_touch_type), 0x08u);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x18u);
        EXPECT_EQ(ram8(o + obj_routine2), 2u);
        EXPECT_EQ(ram16(o + flyer_timer), 0x7Fu);
        EXPECT_EQ(ram16(o + obj_xvel), status ? 0x0400u : 0xFC00u);
        EXPECT_EQ(ram16(o + obj_yvel), 0u);
        EXPECT_EQ(ram8(o + obj_anim_id), 1u);
        EXPECT_EQ(ram16(o + obj_x), 0x0300u);   // no move in the first frame
        EXPECT_EQ(despawn_calls, std::vector<u32>{o});
    }
}

// In flight, with no attack yet, a flyer that was drawn stops within $5F pixels of the
// player in x, on either side: it hovers 30 frames with the attack pending. $60 away,
// not drawn, or with this flight's attack done, it flies on.
TEST_F(EnemiesFixture, FlyerAttackNeedsThePlayerCloseAndTheFlyerDrawn) {
    struct Case {
        const char* name;
        int dx;   // player x - the flyer's x after its move
        bool drawn;
        u8 attack;
        bool stops;
    } cases[] = {
        {"$5F right", 0x5F, true, 0, true},  {"$5F left", -0x5F, true, 0, true},
        {"$60 right", 0x60, true, 0, false}, {"$60 left", -0x60, true, 0, false},
        {"not drawn", 0, false, 0, false},   {"attack done", 0, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = flyer_running(2, 0x50, 1);
        set_ram16(o + obj_xvel, 0x0400);
        set_ram8(o + obj_anim_id, 1);
        set_ram8(o + flyer_attack, c.attack);
        set_drawn(o, c.drawn);
        set_ram16(player_x, static_cast<u16>(0x0304 + c.dx));
        run(o, entry::obj_enemy_missile_flyer.addr);
        EXPECT_EQ(ram16(o + obj_x), 0x0304u);
        EXPECT_EQ(ram8(o + obj_routine2), c.stops ? 0u : 2u);
        EXPECT_EQ(ram16(o + flyer_timer), c.stops ? 0x1Du : 0x4Fu);
        EXPECT_EQ(ram8(o + flyer_attack), c.stops ? 2u : c.attack);
        EXPECT_EQ(ram16(o + obj_xvel), c.stops ? 0u : 0x0400u);
        EXPECT_EQ(ram8(o + obj_anim_id), c.stops ? 0u : 1u);
    }
}

// The pending attack fires when the hover ends: the missile starts $18 ahead on the
// flight side and $1C below, at ($200, $200) or (-$200, $200), with the flyer's whole
// status byte, a start delay of $E and the flyer as its parent; the flyer hovers 60
// frames more showing animation 2.
TEST_F(EnemiesFixture, FlyerFiresOneMissile) {
    for (u8 status : {u8(0x00), u8(0x81)}) {
        SCOPED_TRACE(int(status));
        SetUp();
        const u32 o = flyer_running(0, 0, status);
        set_ram32(o + obj_x, 0x0300ABCD);
        set_ram8(o + flyer_attack, 2);
        run(o, entry::obj_enemy_missile_flyer.addr);
        const u32 m = first_free;
        EXPECT_EQ(ram8(m + obj_id), obj_id_missile);
        EXPECT_EQ(ram32(m + obj_x), (status ? 0x0318u : 0x02E8u) << 16);
        EXPECT_EQ(ram32(m + obj_y), 0x019Cu << 16);
        EXPECT_EQ(ram16(m + obj_xvel), status ? 0x0200u : 0xFE00u);
        EXPECT_EQ(ram16(m + obj_yvel), 0x0200u);
        EXPECT_EQ(ram8(m + obj_status), status);
        EXPECT_EQ(ram16(m + missile_delay), 0x0Eu);
        EXPECT_EQ(ram32(m + missile_parent), o);
        EXPECT_EQ(ram8(m + obj_routine), 0u);
        EXPECT_EQ(ram8(m + obj_variant), 0u);
        EXPECT_EQ(ram8(o + flyer_attack), 1u);
        EXPECT_EQ(ram16(o + flyer_timer), 0x3Bu);
        EXPECT_EQ(ram8(o + obj_anim_id), 2u);
        EXPECT_EQ(ram8(o + obj_routine2), 0u);
    }
}

// Without a free slot the fire waits: the flyer keeps hovering with its timer negative
// and tries again every frame; once a slot is free the missile goes out.
TEST_F(EnemiesFixture, FlyerFireWaitsForAFreeSlot) {
    fill_dynamic_slots();
    const u32 o = flyer_running(0, 0, 1);
    set_ram8(o + flyer_attack, 2);
    run(o, entry::obj_enemy_missile_flyer.addr);
    run(o, entry::obj_enemy_missile_flyer.addr);
    EXPECT_EQ(ram16(o + flyer_timer), 0xFFFEu);
    EXPECT_EQ(ram8(o + flyer_attack), 2u);
    EXPECT_EQ(ram8(o + obj_anim_id), 0u);
    EXPECT_EQ(ram8(o + obj_routine2), 0u);
    const u32 freed = obj_slot_addr(90);
    set_ram8(freed, 0);
    run(o, entry::obj_enemy_missile_flyer.addr);
    EXPECT_EQ(ram8(freed + obj_id), obj_id_missile);
    EXPECT_EQ(ram16(freed + missile_delay), 0x0Eu);
    EXPECT_EQ(ram8(o + flyer_attack), 1u);
    EXPECT_EQ(ram16(o + flyer_timer), 0x3Bu);
}

// Through the object loop, a flyer drawn in every frame with the player $40 ahead: it
// flies, stops at once, fires 30 frames later, flies on the same way 60 frames later for
// a full flight without a second attack, hovers 60 frames and flies back. Its missile
// (in an earlier slot, so it runs from the next pass) waits 15 frames, launches for 5
// and flies.
TEST_F(EnemiesFixture, FlyerFlightAttackTurnCycle) {
    const u32 o = flyer(1);
    set_ram16(player_x, 0x0340);
    set_ram16(bound_bottom, 0x0400);
    const u32 m = first_free;
    std::vector<std::pair<int, std::string>> events;
    u8 state = 0xFF;
    for (int frame = 1; frame <= 300; ++frame) {
        set_drawn(o, true);
        if (ram8(m + obj_id) == obj_id_missile) set_drawn(m, true);
        clear_display_queue();
        run_all();
        if (ram8(o + obj_routine2) != state) {
            state = ram8(o + obj_routine2);
            const u16 v = ram16(o + obj_xvel);
            events.push_back({frame, state ? (v == 0x0400 ? "fly right" : "fly left") : "hover"});
        }
        if (frame == 32) {
            EXPECT_EQ(ram8(m + obj_id), obj_id_missile);
            EXPECT_EQ(ram16(m + obj_x), 0x031Cu);   // $304 + $18
            EXPECT_EQ(ram8(o + obj_anim_id), 2u);
        }
        if (frame == 46) {
            EXPECT_EQ(ram8(m + obj_routine), 0u);
        }
        if (frame == 47) {
            EXPECT_EQ(ram8(m + obj_routine), 2u);
            EXPECT_TRUE(is_queued(3, m));
        }
        if (frame == 51) {
            EXPECT_EQ(ram8(m + obj_routine), 4u);
            EXPECT_EQ(ram8(m + obj_touch_type), 0u);
            EXPECT_EQ(ram16(m + obj_x), 0x031Cu);
        }
        if (frame == 52) {
            EXPECT_EQ(ram8(m + obj_touch_type), 0x87u);
            EXPECT_EQ(ram16(m + obj_x), 0x031Eu);
        }
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "fly right"}, {2, "hover"}, {92, "fly right"}, {220, "hover"}, {280, "fly left"}};
    EXPECT_EQ(events, expected);
    u32 missiles = 0;
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s)
        missiles += ram8(obj_slot_addr(s)) == obj_id_missile;
    EXPECT_EQ(missiles, 1u);
    EXPECT_EQ(ram16(o + obj_x), 0x04B0u);
}

// A variant 0 missile is unseen for its delay + 1 frames, then shows its launch in place
// (untouchable, the creator's flip bits kept and bits 2-7 cleared, so a set touch mark
// does not count), flies 2 pixels per frame on both axes, harmful, and is deleted on the
// frame its y word passes bound_bottom + $E0; the frame at exactly that y keeps it.
TEST_F(EnemiesFixture, MissileWaitsLaunchesFliesAndFallsOut) {
    struct Case {
        u16 delay;
        int first_seen;
    } cases[] = {{0x0E, 15}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        SetUp();
        const u32 parent = object_at(20, obj_id_flyer, 0x0300, 0x00A4);
        const u32 m = object_at(flyer_slot, obj_id_missile, 0x0318, 0x00C0);
        set_ram16(m + obj_xvel, 0x0200);
        set_ram16(m + obj_yvel, 0x0200);
        set_ram8(m + obj_status, 0x81);
        set_ram16(m + missile_delay, c.delay);
        set_ram32(m + missile_parent, parent);
        int frame = 0;
        for (; frame < c.first_seen - 1; ++frame) {
            clear_display_queue();
            run(m, entry::obj_missile.addr);
        }
        EXPECT_EQ(ram8(m + obj_routine), 0u);
        EXPECT_EQ(ram32(m + obj_sprite_map), 0u);
        EXPECT_EQ(queued_total(), 0u);
        // The launch: five frames in place.
        for (int i = 0; i < 5; ++i, ++frame) {
            clear_display_queue();
            run(m, entry::obj_missile.addr);
            EXPECT_TRUE(is_queued(3, m)) << i;
            EXPECT_EQ(ram8(m + obj_touch_type), 0u) << i;
            EXPECT_EQ(ram32(m + obj_x), 0x03180000u) << i;
        }
        EXPECT_EQ(ram32(m + obj_sprite_map), missile_map);
        EXPECT_EQ(ram16(m + obj_tile_base), missile_tile_base);
        EXPECT_EQ(ram8(m + obj_draw_level), 3u);
        EXPECT_EQ(ram8(m + obj_draw_width), 8u);
        EXPECT_EQ(ram8(m + obj_status), 1u);
        EXPECT_EQ(ram8(m + obj_routine), 4u);   // the launch script's last command
        // The flight: y from $C0 by 2 per frame; $E0 stays, $E2 is gone.
        for (int f = 1; f <= 17; ++f) {
            clear_display_queue();
            run(m, entry::obj_missile.addr);
            EXPECT_TRUE(is_queued(3, m)) << f;
            if (f == 17) break;
            EXPECT_EQ(ram8(m + obj_id), obj_id_missile) << f;
            EXPECT_EQ(ram16(m + obj_y), 0x00C0u + 2 * f) << f;
            EXPECT_EQ(ram16(m + obj_x), 0x0318u + 2 * f) << f;
            EXPECT_EQ(ram8(m + obj_touch_type), 0x87u);
            EXPECT_EQ(ram8(m + obj_anim_id), 1u);
        }
        EXPECT_EQ(ram8(m + obj_id), 0u);
    }
}

// A parent that has become an enemy explosion deletes a waiting missile at once (not
// shown), and a launching one too, whose emptied slot is then still animated and queued
// (at level 0, as it is all zeros); a flying missile no longer looks at its parent.
TEST_F(EnemiesFixture, MissileParentCheck) {
    struct Case {
        const char* name;
        u8 routine;
        u8 parent_id;
        bool deleted;
    } cases[] = {
        {"waiting, parent alive", 0, obj_id_flyer, false},
        {"waiting, parent exploded", 0, obj_id_explosion, true},
        {"launching, parent exploded", 2, obj_id_explosion, true},
        {"flying, parent exploded", 4, obj_id_explosion, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 parent = object_at(20, c.parent_id, 0x0300, 0x00A4);
        const u32 m = object_at(flyer_slot, obj_id_missile, 0x0318, 0x00C0);
        set_ram8(m + obj_routine, c.routine);
        set_ram16(m + missile_delay, 5);
        set_ram32(m + missile_parent, parent);
        set_ram8(m + obj_draw_level, 3);
        set_ram8(m + obj_anim_prev, 0x33);   // the live missile's animation fields
        set_ram8(m + obj_anim_step, 0x44);
        run(m, entry::obj_missile.addr);
        EXPECT_EQ(ram8(m + obj_id), c.deleted ? 0u : obj_id_missile);
        if (!c.deleted) {
            EXPECT_EQ(ram8(parent + obj_id), c.parent_id);
            continue;
        }
        if (c.routine == 0) {
            for (u32 i = 0; i < obj_record_size; ++i) EXPECT_EQ(ram8(m + i), 0u) << i;
            EXPECT_EQ(queued_total(), 0u);
        } else {
            EXPECT_EQ(ram8(m + obj_anim_timer), 1u);   // launch script: duration 1
            EXPECT_EQ(ram8(m + obj_anim_step), 1u);
            EXPECT_EQ(queued(0), 1u);
            EXPECT_EQ(queued_at(0, 1), m & 0xFFFF);
        }
    }
}

// A flying missile whose touch mark is set becomes a small explosion where it is, in the
// same frame: the cloud's fields and sound, the missile's position and speeds kept.
TEST_F(EnemiesFixture, TouchedMissileExplodes) {
    const u32 m = object_at(flyer_slot, obj_id_missile, 0x0318, 0x0100);
    set_ram8(m + obj_routine, 4);
    set_ram8(m + obj_status, 0x81);
    set_ram16(m + obj_xvel, 0x0200);
    set_ram16(m + obj_yvel, 0x0200);
    set_ram8(m + obj_touch_type, 0x87);
    run(m, entry::obj_missile.addr);
    EXPECT_EQ(ram8(m + obj_id), obj_id_explosion_small);
    EXPECT_EQ(ram8(m + obj_routine), 2u);
    EXPECT_EQ(ram32(m + obj_sprite_map), explosion_small_map);
    EXPECT_EQ(ram8(m + obj_touch_type), 0u);
    EXPECT_EQ(ram8(snd_queue_b), sound_explosion_small);
    EXPECT_EQ(ram32(m + obj_x), 0x03180000u);
    EXPECT_EQ(ram32(m + obj_y), 0x01000000u);
    EXPECT_EQ(ram16(m + obj_xvel), 0x0200u);
    EXPECT_TRUE(is_queued(1, m));
}

// A non-zero variant with no delay is set up and shown in its first frame without
// moving, harmful at once; after a build that did not draw it, it is deleted without
// being shown; after one that drew it, it moves on.
TEST_F(EnemiesFixture, OtherVariantMissileGoesWhenNotDrawn) {
    for (bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "drawn" : "not drawn");
        SetUp();
        const u32 m = object_at(flyer_slot, obj_id_missile, 0x0318, 0x0100);
        set_ram8(m + obj_variant, 1);
        set_ram16(m + obj_xvel, 0x0200);
        run(m, entry::obj_missile.addr);
        EXPECT_EQ(ram8(m + obj_routine), 8u);
        EXPECT_EQ(ram8(m + obj_touch_type), 0x87u);
        EXPECT_EQ(ram8(m + obj_anim_id), 1u);
        EXPECT_EQ(ram8(m + obj_map_frame), 2u);   // the flight script's first frame
        EXPECT_EQ(ram16(m + obj_x), 0x0318u);
        EXPECT_TRUE(is_queued(3, m));
        clear_display_queue();
        set_drawn(m, drawn);
        run(m, entry::obj_missile.addr);
        EXPECT_EQ(ram8(m + obj_id), drawn ? obj_id_missile : 0u);
        EXPECT_EQ(queued_total(), drawn ? 1u : 0u);
        if (drawn) {
            EXPECT_EQ(ram16(m + obj_x), 0x031Au);
        }
    }
}

}   // namespace

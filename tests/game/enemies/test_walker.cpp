// Twin-shot walker: the fall onto the floor, the ends of the standing phase (throw or
// walk), the walk's floor snap and look-ahead, the slope animation, the projectiles'
// flight and bottom limit, and a stand-throw-walk cycle through the object loop.
#include "camera/camera.h"
#include "game.h"
#include "game_ram.h"
#include "objects/obj_record.h"
#include "twin_shooter_flyer_fixture.h"

using namespace objects_land_test;

namespace {

constexpr u32 walker_slot = 40;
constexpr u32 first_free = obj_slots_dynamic;   // slot 32
constexpr u32 second_free = first_free + obj_record_size;

// A walker on the floor at routine 2 in the state given, its timer about to run out.
u32 walker_on_floor(u8 state, u16 timer = 0) {
    const u32 o = object_at(walker_slot, obj_id_twin_shooter, 0x0200, 0x0100);
    set_ram8(o + obj_routine, 2);
    set_ram8(o + obj_routine2, state);
    set_ram16(o + twin_shooter_timer, timer);
    set_ram8(o + obj_draw_flags, 4);
    return o;
}

// Every entry of the walker, the flyer, the missile and the title sprites is a row of
// the game's dispatch table with a body.
TEST(EnemyEntries, AreDispatchRows) {
    dispatch_clear_table();
    game_register_dispatch();
    for (u32 a :
         {0x0094F0u, 0x009508u, 0x00955Cu, 0x00957Cu, 0x00961Au, 0x009688u, 0x0096B8u, 0x0096BEu,
          0x0096F4u, 0x0097DEu, 0x0097F2u, 0x00981Cu, 0x00983Cu, 0x0098D2u, 0x00992Cu, 0x009932u,
          0x00994Au, 0x009994u, 0x0099A4u, 0x0099B2u, 0x0099F8u, 0x0099FEu, 0x009A08u, 0x00A61Cu,
          0x00A632u, 0x00A666u, 0x00A676u, 0x00A68Cu, 0x00A69Cu, 0x00A6B4u, 0x00A6F8u, 0x00A6FAu})
        EXPECT_NE(dispatch_lookup(a), nullptr) << std::hex << a;
    dispatch_clear_table();
}

// Placed above the floor it falls unseen (no display, no range test) with gravity until
// the probe finds its bottom inside the floor; it is put on the surface, takes the angle
// and stops falling, and is first handed to the range test in the next frame, where its
// first standing end starts a walk at once, turned round and not drawn yet.
TEST_F(EnemiesFixture, WalkerFallsUnseenOntoTheFloor) {
    const u32 o = object_at(walker_slot, obj_id_twin_shooter, 0x0200, 0x0100);
    probe_answers = {{5, 0}, {2, 0}, {0xFFFD, 0x04}};
    run(o, entry::obj_enemy_twin_shooter.addr);
    EXPECT_EQ(ram8(o + obj_half_height), 0x10u);
    EXPECT_EQ(ram8(o + obj_half_width), 8u);
    EXPECT_EQ(ram32(o + obj_sprite_map), twin_shooter_map);
    EXPECT_EQ(ram16(o + obj_tile_base), twin_shooter_tile_base);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4u);
    EXPECT_EQ(ram8(o + obj_draw_level), 3u);
    EXPECT_EQ(ram8(o + obj_touch_type), 0x06u);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x15u);
    EXPECT_EQ(ram16(o + obj_yvel), 0x38u);
    EXPECT_EQ(ram8(o + obj_routine), 0u);
    run(o, entry::obj_enemy_twin_shooter.addr);
    EXPECT_EQ(ram32(o + obj_y), 0x01003800u);
    EXPECT_EQ(ram8(o + obj_routine), 0u);
    run(o, entry::obj_enemy_twin_shooter.addr);
    EXPECT_EQ(ram32(o + obj_y), 0x00FDA800u);   // $0100.A800 moved by -3 whole pixels
    EXPECT_EQ(ram8(o + obj_angle), 4u);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(probes.size(), 3u);
    EXPECT_TRUE(despawn_calls.empty());
    EXPECT_EQ(queued_total(), 0u);

    run(o, entry::obj_enemy_twin_shooter.addr);
    EXPECT_EQ(despawn_calls, std::vector<u32>{o});
    EXPECT_EQ(ram8(o + obj_routine2), 2u);
    EXPECT_EQ(ram16(o + twin_shooter_timer), 0x7Fu);
    EXPECT_EQ(ram16(o + obj_xvel), 0xFF80u);   // status bit 0 was clear: toward smaller x
    EXPECT_TRUE(bit(o + obj_status, 0));
    EXPECT_EQ(ram8(o + obj_anim_id), 3u);     // flat floor (angle 4)
    EXPECT_EQ(ram8(o + obj_map_frame), 3u);   // script 3 shows frame 3
    EXPECT_EQ(ram8(o + twin_shooter_toggles), 0u);
}

// The standing end: a walker that was not drawn walks and leaves the throw bit alone;
// one that was drawn toggles the bit and walks when it was clear, throws when it was
// set. A walk starts turned round, at $80 toward the new side. A throw stands 60 more
// frames with animation 6 and puts two projectiles at the walker's y, 16 pixels to
// either side, with only the whole-pixel words written.
TEST_F(EnemiesFixture, WalkerStandingEndThrowsOrWalks) {
    struct Case {
        const char* name;
        bool drawn;
        u8 toggles, status;
        bool throws;
        u8 toggles_after, status_after;
        u16 xvel_after;
    } cases[] = {
        {"not drawn", false, 2, 0, false, 2, 1, 0xFF80},
        {"not drawn, facing right", false, 0, 1, false, 0, 0, 0x0080},
        {"drawn, bit clear", true, 0, 0, false, 2, 1, 0xFF80},
        {"drawn, bit set", true, 2, 0, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = walker_on_floor(0);
        set_drawn(o, c.drawn);
        set_ram8(o + twin_shooter_toggles, c.toggles);
        set_ram8(o + obj_status, c.status);
        set_ram32(o + obj_x, 0x0200ABCD);
        set_ram32(o + obj_y, 0x01001234);
        run(o, entry::obj_enemy_twin_shooter.addr);
        EXPECT_EQ(ram8(o + twin_shooter_toggles), c.toggles_after);
        EXPECT_EQ(ram8(o + obj_status), c.status_after);
        EXPECT_EQ(ram16(o + obj_xvel), c.xvel_after);
        if (!c.throws) {
            EXPECT_EQ(ram8(o + obj_routine2), 2u);
            EXPECT_EQ(ram16(o + twin_shooter_timer), 0x7Fu);
            EXPECT_EQ(ram8(first_free + obj_id), 0u);
            continue;
        }
        EXPECT_EQ(ram8(o + obj_routine2), 0u);
        EXPECT_EQ(ram16(o + twin_shooter_timer), 0x3Bu);
        EXPECT_EQ(ram8(o + obj_anim_id), 6u);
        const struct {
            u32 slot;
            u16 x, xvel;
        } shots[] = {{first_free, 0x01F0, 0xFF00}, {second_free, 0x0210, 0x0100}};
        for (const auto& s : shots) {
            EXPECT_EQ(ram8(s.slot + obj_id), obj_id_twin_shooter);
            EXPECT_EQ(ram8(s.slot + obj_routine), 6u);
            EXPECT_EQ(ram32(s.slot + obj_x), u32{s.x} << 16);
            EXPECT_EQ(ram32(s.slot + obj_y), 0x01000000u);
            EXPECT_EQ(ram16(s.slot + obj_xvel), s.xvel);
            EXPECT_EQ(ram16(s.slot + obj_yvel), 0u);
        }
    }
}

// With every dynamic slot taken the walker still shows the throw and stands 60 frames;
// with one slot free only the first (left) projectile is made.
TEST_F(EnemiesFixture, WalkerThrowWithoutFreeSlots) {
    for (bool one_free : {false, true}) {
        SCOPED_TRACE(one_free ? "one slot free" : "no slot free");
        SetUp();
        fill_dynamic_slots();
        const u32 free_slot = obj_slot_addr(50);
        if (one_free) set_ram8(free_slot, 0);
        const u32 o = walker_on_floor(0);
        set_drawn(o, true);
        set_ram8(o + twin_shooter_toggles, 2);
        run(o, entry::obj_enemy_twin_shooter.addr);
        EXPECT_EQ(ram8(o + obj_anim_id), 6u);
        EXPECT_EQ(ram16(o + twin_shooter_timer), 0x3Bu);
        EXPECT_EQ(ram8(o + obj_routine2), 0u);
        EXPECT_EQ(ram8(free_slot + obj_id), one_free ? obj_id_twin_shooter : 0x7F);
        if (one_free) {
            EXPECT_EQ(ram16(free_slot + obj_x), 0x01F0u);
            EXPECT_EQ(ram16(free_slot + obj_xvel), 0xFF00u);
        }
    }
}

// A look-ahead frame probes 16 pixels ahead on the walking side, after the move: rises
// up to 8 pixels and falls up to $B keep the walker going, -9 and $C stop it (standing
// 60 frames, speed 0, the standing animation of the slope).
TEST_F(EnemiesFixture, WalkerLookAheadStopsAtWallsAndLedges) {
    struct Case {
        u8 status;
        u16 distance;
        bool stops;
    } cases[] = {
        {0, 0xFFF8, false}, {0, 0x000B, false}, {0, 0xFFF7, true},
        {0, 0x000C, true},  {1, 0x000B, false}, {1, 0x000C, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "status " << int(c.status) << " distance $" << std::hex << c.distance);
        SetUp();
        const u32 o = walker_on_floor(2, 0x40);
        set_ram8(o + obj_status, c.status);
        set_ram16(o + obj_xvel, c.status ? 0xFF80 : 0x0080);
        probe_answers = {{c.distance, 0}};
        run(o, entry::obj_enemy_twin_shooter.addr);
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_TRUE(probes[0].at);
        // x moved by half a pixel first: $0200.8000 or $01FF.8000.
        EXPECT_EQ(probes[0].x, c.status ? 0x01FF - 0x10 : 0x0200 + 0x10);
        EXPECT_TRUE(bit(o + twin_shooter_toggles, 0));
        EXPECT_EQ(ram8(o + obj_routine2), c.stops ? 0u : 2u);
        EXPECT_EQ(ram16(o + twin_shooter_timer), c.stops ? 0x3Bu : 0x3Fu);
        EXPECT_EQ(ram16(o + obj_xvel), c.stops ? 0u : (c.status ? 0xFF80u : 0x0080u));
        if (c.stops) {
            EXPECT_EQ(ram8(o + obj_anim_id), 0u);
        }
    }
}

// A snap frame puts the walker on the floor under it and takes the slope's animation;
// a walking timer that runs out stops it before it moves or probes.
TEST_F(EnemiesFixture, WalkerSnapsToTheFloorAndStopsWhenTheTimerRunsOut) {
    const u32 o = walker_on_floor(2, 0x40);
    set_ram16(o + obj_xvel, 0x0080);
    set_ram8(o + twin_shooter_toggles, 1);
    probe_answers = {{0xFFFE, 0x10}};
    run(o, entry::obj_enemy_twin_shooter.addr);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_FALSE(probes[0].at);
    EXPECT_EQ(ram16(o + obj_y), 0x00FEu);
    EXPECT_EQ(ram8(o + obj_angle), 0x10u);
    EXPECT_EQ(ram8(o + obj_anim_id), 5u);   // rising ahead toward larger x: 2, + 3
    EXPECT_FALSE(bit(o + twin_shooter_toggles, 0));
    EXPECT_EQ(ram8(o + obj_routine2), 2u);

    SetUp();
    const u32 w = walker_on_floor(2, 0);
    set_ram16(w + obj_xvel, 0x0080);
    set_ram8(w + obj_angle, 0xF0);
    run(w, entry::obj_enemy_twin_shooter.addr);
    EXPECT_TRUE(probes.empty());
    EXPECT_EQ(ram32(w + obj_x), 0x02000000u);
    EXPECT_EQ(ram8(w + obj_routine2), 0u);
    EXPECT_EQ(ram16(w + twin_shooter_timer), 0x3Bu);
    EXPECT_EQ(ram16(w + obj_xvel), 0u);
    EXPECT_EQ(ram8(w + obj_anim_id), 1u);   // falling ahead toward larger x
}

// Flat floor is $FB-$05; other angles give 1 or 2 by the walking side.
TEST_F(EnemiesFixture, WalkerSlopeAnimation) {
    struct Case {
        u8 angle, status;
        u32 d0;
    } cases[] = {
        {0x00, 0, 0}, {0x05, 1, 0}, {0x06, 1, 1}, {0x06, 0, 2}, {0x7F, 1, 1}, {0x7F, 0, 2},
        {0x80, 1, 2}, {0x80, 0, 1}, {0xFA, 1, 2}, {0xFA, 0, 1}, {0xFB, 1, 0}, {0xFF, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "angle $" << std::hex << int(c.angle) << " status " << int(c.status));
        const u32 o = walker_on_floor(0);
        set_ram8(o + obj_angle, c.angle);
        set_ram8(o + obj_status, c.status);
        m68k.d[0] = 0xFFFFFFFF;
        m68k.d[3] = 0x12345678;
        m68k.a[0] = o;
        call(entry::twin_shooter_slope_anim);
        EXPECT_EQ(m68k.d[0], c.d0);
        EXPECT_EQ(m68k.d[3], 0x12345600u | c.angle);
    }
}

// A projectile's first frame sets it up and flies it: 4 pixels up and 1 sideways, then
// gravity; it is queued at level 3 every frame, the frame that deletes it included, and
// deleted once its y word is past bound_bottom + $E0.
TEST_F(EnemiesFixture, ProjectileFliesAndFallsOutBelowTheCamera) {
    const u32 p = object_at(32, obj_id_twin_shooter, 0x01F0, 0x0100);
    set_ram8(p + obj_routine, 6);
    set_ram16(p + obj_xvel, 0xFF00);
    set_ram16(bound_bottom, 0x0300);
    run(p, entry::obj_enemy_twin_shooter.addr);
    EXPECT_EQ(ram8(p + obj_routine), 8u);
    EXPECT_EQ(ram32(p + obj_sprite_map), twin_shooter_map);
    EXPECT_EQ(ram16(p + obj_tile_base), twin_shooter_tile_base);
    EXPECT_EQ(ram8(p + obj_draw_flags), 4u);
    EXPECT_EQ(ram8(p + obj_touch_type), 0x87u);
    EXPECT_EQ(ram8(p + obj_draw_width), 8u);
    EXPECT_EQ(ram8(p + obj_anim_id), 7u);
    EXPECT_EQ(ram8(p + obj_map_frame), 7u);
    EXPECT_EQ(ram16(p + obj_x), 0x01EFu);
    EXPECT_EQ(ram16(p + obj_y), 0x00FCu);
    EXPECT_EQ(ram16(p + obj_yvel), u16(0xFC00 + 0x38));
    EXPECT_TRUE(is_queued(3, p));

    for (u16 y : {u16(0x03E0), u16(0x03E1)}) {
        SCOPED_TRACE(y);
        clear_display_queue();
        set_ram16(p + obj_y, y);
        set_ram16(p + obj_yvel, 0);
        run(p, entry::obj_enemy_twin_shooter.addr);
        EXPECT_TRUE(is_queued(3, p));
        EXPECT_EQ(ram8(p + obj_id), y == 0x03E0 ? obj_id_twin_shooter : 0u);
    }
}

// Through the object loop, a walker drawn in every frame: the first standing end walks
// (toward smaller x), 128 frames later it stops, 60 frames later it throws (the two
// projectiles in later slots are set up and fly in that same pass), and 60 frames after
// that it walks the other way.
TEST_F(EnemiesFixture, WalkerStandThrowWalkCycle) {
    const u32 o = object_at(32, obj_id_twin_shooter, 0x0200, 0x0100);
    set_ram8(o + obj_routine, 2);
    set_ram8(o + obj_draw_flags, 4);
    const u32 shot = o + obj_record_size;   // slot 33, then slot 34
    set_ram16(bound_bottom, 0x0400);
    std::vector<std::pair<int, const char*>> events;
    u8 state = 0xFF;
    for (int frame = 1; frame <= 260; ++frame) {
        set_drawn(o, true);
        clear_display_queue();
        run_all();
        if (ram8(o + obj_routine2) != state) {
            state = ram8(o + obj_routine2);
            events.push_back({frame, state ? "walk" : "stand"});
            if (state) {
                EXPECT_EQ(ram16(o + obj_xvel), frame == 1 ? 0xFF80u : 0x0080u) << frame;
            }
        }
        if (ram8(shot + obj_id) == obj_id_twin_shooter && ram16(shot + obj_yvel) == 0xFC38) {
            events.push_back({frame, "throw"});
            EXPECT_EQ(ram8(o + obj_anim_id), 6u);
            EXPECT_EQ(ram8(shot + obj_routine), 8u);
            EXPECT_EQ(ram8(shot + 2 * obj_record_size), 0u);   // only two
            EXPECT_TRUE(is_queued(3, shot));
            EXPECT_TRUE(is_queued(3, shot + obj_record_size));
        }
    }
    const std::vector<std::pair<int, const char*>> expected = {
        {1, "walk"}, {129, "stand"}, {189, "throw"}, {249, "walk"}};
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].first, expected[i].first) << i;
        EXPECT_STREQ(events[i].second, expected[i].second) << i;
    }
    EXPECT_EQ(despawn_calls.size(), 260u);
}

}   // namespace

// Explosions, points popup and freed creature: the clouds' fields, sounds and lifetimes,
// the creature released with the enemy's points, the popup's rise, the creature's kinds
// and landings, its wait after a boss, its delete test and the placed creatures.
#include "game_ram.h"   // zone
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "rewards_fixture.h"

using namespace objects_land_test;

namespace {

constexpr u32 slot = 40;
constexpr u32 first_free = obj_slots_dynamic;   // slot 32

u32 object(u32 slot_n, u8 id, u16 x = 0x180, u16 y = 0x100) {
    const u32 o = make_obj(slot_n, id);
    set_ram16(o + obj_x, x);
    set_ram16(o + obj_y, y);
    return o;
}
void fill_dynamic_slots() {
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s) set_ram8(obj_slot_addr(s), 0x7F);
}

// An enemy turned into type $27 at routine 0 frees a creature with its x, y and
// points_index, writes the cloud's fields, requests $C1 and is shown at level 1 with
// frame 0; without a free slot the cloud is the same and frees nothing.
TEST_F(RewardsFixture, EnemyExplosionReleasesACreature) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "no free slot" : "free slot");
        SetUp();
        if (full) fill_dynamic_slots();
        const u32 o = object(20, obj_id_explosion, 0x1234, 0x0567);
        set_ram16(o + obj_points_index, 0x0A);
        set_ram16(o + obj_xvel, 0x0111);
        set_ram8(o + obj_draw_flags, 0x87);
        run(o, entry::obj_enemy_explosion.addr);
        EXPECT_EQ(ram8(o + obj_routine), 4u);
        EXPECT_EQ(ram32(o + obj_sprite_map), enemy_explosion_map);
        EXPECT_EQ(ram16(o + obj_tile_base), explosion_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_flags), 4u);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x0Cu);
        EXPECT_EQ(ram8(o + obj_anim_timer), 6u);   // the animation ran once: 7 - 1, no step
        EXPECT_EQ(ram8(o + obj_map_frame), 0u);
        EXPECT_EQ(ram16(o + obj_xvel), 0x0111u);   // kept
        EXPECT_EQ(ram8(snd_queue_b), sound_enemy_explosion);
        EXPECT_EQ(queued(1), 1u);
        if (full) continue;
        EXPECT_EQ(ram8(first_free + obj_id), obj_id_freed_creature);
        EXPECT_EQ(ram16(first_free + obj_x), 0x1234u);
        EXPECT_EQ(ram16(first_free + obj_y), 0x0567u);
        EXPECT_EQ(ram16(first_free + obj_points_index), 0x0Au);
        EXPECT_EQ(ram8(first_free + obj_variant), 0u);
    }
    // Started at routine 2 (the item box's explosion), it frees nothing.
    SetUp();
    const u32 o = object(20, obj_id_explosion);
    set_ram8(o + obj_routine, 2);
    run(o, entry::obj_enemy_explosion.addr);
    EXPECT_EQ(ram8(first_free + obj_id), 0u);
    EXPECT_EQ(ram8(o + obj_routine), 4u);
}

// Both animated clouds live 40 frames, the creation frame included: the small one shows
// frame 0 for 9 frames and 1-3 for 10, the enemy one frame 0 for 7 and 1-4 for 8; the
// frame that reaches the end frame deletes it without queueing it.
TEST_F(RewardsFixture, CloudLifetimes) {
    struct Case {
        u8 id;
        u32 main;
        std::vector<int> frames;   // frames shown of each map_frame
    } cases[] = {
        {obj_id_explosion_small, entry::obj_explosion_small.addr, {9, 10, 10, 10}},
        {obj_id_explosion, entry::obj_enemy_explosion.addr, {7, 8, 8, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.id));
        SetUp();
        const u32 o = object(20, c.id);
        if (c.id == obj_id_explosion) set_ram8(o + obj_routine, 2);
        std::vector<int> shown(c.frames.size(), 0);
        int frame = 0;
        while (ram8(o + obj_id) != 0 && frame < 100) {
            clear_display_queue();
            run(o, c.main);
            ++frame;
            if (ram8(o + obj_id) != 0) {
                ASSERT_EQ(queued(1), 1u);
                ++shown.at(ram8(o + obj_map_frame));
            } else {
                EXPECT_EQ(queued_total(), 0u);
            }
        }
        EXPECT_EQ(frame, 40);
        EXPECT_EQ(shown, c.frames);
    }
}

// The small cloud requests $A5; the general one $C4 with nothing shown in its first
// frame. Both keep what the object they replace had (position, speed, work bytes).
TEST_F(RewardsFixture, SmallAndGeneralClouds) {
    const u32 o = object(20, obj_id_explosion_small);
    set_ram16(o + obj_yvel, 0x0222);
    set_ram8(o + 0x30, 0x5A);
    run(o, entry::obj_explosion_small.addr);
    EXPECT_EQ(ram8(snd_queue_b), sound_explosion_small);
    EXPECT_EQ(ram16(o + obj_tile_base), explosion_small_tile_base);
    EXPECT_EQ(ram8(o + obj_anim_timer), 8u);
    EXPECT_EQ(ram16(o + obj_yvel), 0x0222u);
    EXPECT_EQ(ram8(o + 0x30), 0x5Au);
    EXPECT_EQ(queued(1), 1u);

    SetUp();
    const u32 b = object(20, obj_id_explosion_big);
    set_ram8(b + obj_draw_flags, 3);   // flipped: the init writes 4
    run(b, entry::obj_explosion.addr);
    EXPECT_EQ(ram8(snd_queue_b), sound_explosion);
    EXPECT_EQ(ram8(b + obj_routine), 2u);
    EXPECT_EQ(ram8(b + obj_draw_flags), 4u);
    EXPECT_EQ(ram32(b + obj_sprite_map), explosion_map);
    EXPECT_EQ(ram8(b + obj_anim_timer), 7u);
    EXPECT_EQ(queued_total(), 0u);
}

// The popup rises from yvel -$300 by $18 a frame: queued in frames 1-32, 49.5 pixels up
// in all, and deleted in frame 33, when the cleared slot is still queued at level 0.
TEST_F(RewardsFixture, PointsPopupRises) {
    const u32 o = object(slot, obj_id_points_popup, 0x200, 0x300);
    set_ram8(o + obj_map_frame, 5);
    for (int f = 1; f <= 32; ++f) {
        clear_display_queue();
        run(o, entry::obj_points_popup.addr);
        ASSERT_EQ(queued(1), 1u) << f;
        ASSERT_EQ(ram8(o + obj_map_frame), 5u);
    }
    EXPECT_EQ(ram32(o + obj_y), 0x03000000u - 12672u * 256u);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    EXPECT_EQ(ram16(o + obj_tile_base), points_tile_base);
    clear_display_queue();
    run(o, entry::obj_points_popup.addr);
    EXPECT_EQ(ram8(o + obj_id), 0u);
    EXPECT_EQ(queued(0), 1u);
}

// ---- Freed creature ---------------------------------------------------------------------------

constexpr u32 kind_record(u32 kind) {
    return creature_kind_table + 8 * kind;
}
void kind_tables() {
    for (u32 i = 0; i < 12; ++i) set_rom8(creature_kind_by_zone + i, i % 7);
    for (u32 k = 0; k < 7; ++k) {
        set_rom16(kind_record(k), 0x0100 + k);           // hop xvel
        set_rom16(kind_record(k) + 2, 0xFC00 + k);       // hop yvel
        set_rom32(kind_record(k) + 4, 0x00050000 + k);   // sprite_map
    }
}
// The random bit the released creature's init will draw.
u32 next_random_bit() {
    const u32 seed = ram32(random_seed);
    ObjectsLandFixture::call(entry::math_random);
    const u32 bit = m68k.d[0] & 1;
    set_ram32(random_seed, seed);
    return bit;
}

// A released creature takes its kind by zone and random bit, that kind's record and the
// tile base by the kind's parity, jumps with yvel -$400 and creates the popup with
// points_index / 2 as its frame.
TEST_F(RewardsFixture, ReleasedCreatureInit) {
    kind_tables();
    for (u8 zone_n : {0, 1, 2, 5}) {
        for (u16 points : {0, 2, 6, 0x0A}) {
            SCOPED_TRACE(testing::Message() << "zone " << int(zone_n) << " points " << points);
            SetUp();
            kind_tables();
            set_ram8(zone, zone_n);
            set_ram32(random_seed, 0x12345678u + zone_n * 77 + points);
            const u32 o = object(20, obj_id_freed_creature, 0x400, 0x280);
            set_ram16(o + obj_points_index, points);
            const u32 kind = (zone_n * 2 + next_random_bit()) % 7;
            run(o, entry::obj_freed_creature.addr);
            EXPECT_EQ(ram8(o + obj_routine), 2u);
            EXPECT_EQ(ram8(o + creature_kind), kind);
            EXPECT_EQ(ram16(o + creature_hop_xvel), 0x0100 + kind);
            EXPECT_EQ(ram16(o + creature_hop_yvel), 0xFC00 + kind);
            EXPECT_EQ(ram32(o + obj_sprite_map), 0x00050000 + kind);
            EXPECT_EQ(ram16(o + obj_tile_base),
                      kind & 1 ? creature_tile_base_odd : creature_tile_base);
            EXPECT_EQ(ram8(o + obj_draw_flags), 5u);
            EXPECT_EQ(ram8(o + obj_map_frame), 2u);
            EXPECT_EQ(ram16(o + obj_yvel), 0xFC00u);
            EXPECT_EQ(ram16(o + obj_xvel), 0u);
            EXPECT_EQ(ram8(o + obj_half_height), 0x0Cu);
            EXPECT_EQ(queued(6), 1u);
            EXPECT_EQ(ram8(first_free + obj_id), obj_id_points_popup);
            EXPECT_EQ(ram16(first_free + obj_x), 0x400u);
            EXPECT_EQ(ram16(first_free + obj_y), 0x280u);
            EXPECT_EQ(ram8(first_free + obj_map_frame), points / 2);
        }
    }
}

// After a boss: no popup, routine $12 with xvel 0; the wait counts creature_delay down
// (0 wraps to $FFFF), then falls with draw_level 3; not drawn, it is deleted.
TEST_F(RewardsFixture, CreatureAfterABoss) {
    kind_tables();
    set_ram8(boss_clear_state, 2);
    const u32 o = object(20, obj_id_freed_creature);
    set_ram16(o + obj_xvel, 0x0300);
    set_ram16(o + obj_points_index, 4);
    run(o, entry::obj_freed_creature.addr);
    EXPECT_EQ(ram8(o + obj_routine), 0x12u);
    EXPECT_EQ(ram16(o + obj_xvel), 0u);
    EXPECT_EQ(ram8(first_free + obj_id), 0u);
    EXPECT_EQ(queued(6), 1u);

    set_ram8(o + obj_draw_flags, 0x85);       // drawn
    run(o, entry::obj_freed_creature.addr);   // delay 0 wraps
    EXPECT_EQ(ram16(o + creature_delay), 0xFFFFu);
    EXPECT_EQ(ram8(o + obj_routine), 0x12u);
    set_ram16(o + creature_delay, 2);
    run(o, entry::obj_freed_creature.addr);
    EXPECT_EQ(ram8(o + obj_routine), 0x12u);
    run(o, entry::obj_freed_creature.addr);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram8(o + obj_draw_level), 3u);
    set_ram8(o + obj_routine, 0x12);
    set_ram8(o + obj_draw_flags, 0x05);   // not drawn
    run(o, entry::obj_freed_creature.addr);
    EXPECT_EQ(ram8(o + obj_id), 0u);
}

// Routine 2: rising, no probe; falling onto the floor (D1 < 0): y corrected, the kind's
// hop and routine 4 + 2 x kind; after a boss, reversed when bit 4 of the frame counter is
// set; not drawn in the last build, deleted.
TEST_F(RewardsFixture, CreatureFirstLanding) {
    struct Case {
        const char* name;
        u8 boss, fcnt_byte;
        bool reversed;
    } cases[] = {
        {"no boss", 0, 0x10, false},
        {"boss, bit 4 clear", 1, 0x0F, false},
        {"boss, bit 4 set", 1, 0x10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram8(boss_clear_state, c.boss);
        set_ram8(fcnt_low_byte, c.fcnt_byte);
        const u32 o = object(20, obj_id_freed_creature, 0x100, 0x200);
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_draw_flags, 0x85);
        set_ram8(o + creature_kind, 3);
        set_ram16(o + creature_hop_xvel, 0xFE00);
        set_ram16(o + creature_hop_yvel, 0xFD00);
        set_ram16(o + obj_yvel, 0xFFC0);   // rising: -$40 + $38 stays negative
        run(o, entry::obj_freed_creature.addr);
        EXPECT_TRUE(floor_calls.empty());
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        set_ram16(o + obj_yvel, 0x0100);
        floor_answers = {0xFFFD};
        run(o, entry::obj_freed_creature.addr);
        EXPECT_EQ(floor_calls.size(), 1u);
        EXPECT_EQ(ram16(o + obj_y), 0x200u - 3);   // up $40/256, down $100/256, then -3
        EXPECT_EQ(ram16(o + obj_yvel), 0xFD00u);
        EXPECT_EQ(ram16(o + obj_xvel), c.reversed ? 0x0200u : 0xFE00u);
        EXPECT_EQ(ram8(o + obj_draw_flags), c.reversed ? 0x84u : 0x85u);
        EXPECT_EQ(ram8(o + obj_map_frame), 1u);
        EXPECT_EQ(ram8(o + obj_routine), 4u + 2 * 3);
        EXPECT_EQ(queued(0), 2u);
    }
    SetUp();
    const u32 o = object(20, obj_id_freed_creature);
    set_ram8(o + obj_routine, 2);
    run(o, entry::obj_freed_creature.addr);
    EXPECT_EQ(ram8(o + obj_id), 0u);
}

// The light-gravity routine turns at a landing only for placed variants other than $0A;
// map_frame flips every second frame.
TEST_F(RewardsFixture, LightGravityLanding) {
    for (u8 variant : {0, 0x0A, 0x0B}) {
        SCOPED_TRACE(int(variant));
        SetUp();
        set_ram16(player_x, 0x100);
        const u32 o = object(20, obj_id_freed_creature, 0x100, 0x200);
        set_ram8(o + obj_routine, 0x0E);
        set_ram8(o + obj_variant, variant);
        set_ram8(o + obj_draw_flags, 0x84);
        set_ram16(o + obj_xvel, 0x0080);
        set_ram16(o + obj_yvel, 0x0040);
        set_ram16(o + creature_hop_yvel, 0xFE80);
        floor_answers = {0xFFFE};
        run(o, entry::obj_freed_creature.addr);
        EXPECT_EQ(ram16(o + obj_yvel), 0xFE80u);
        const bool turns = variant == 0x0B;
        EXPECT_EQ(ram16(o + obj_xvel), turns ? 0xFF80u : 0x0080u);
        EXPECT_EQ(ram8(o + obj_draw_flags) & 1, turns ? 1u : 0u);
        // The first pass took the timer below 0: frame 1; then a flip every second frame.
        std::vector<u8> frames{ram8(o + obj_map_frame)};
        for (int i = 0; i < 4; ++i) {
            run(o, entry::obj_freed_creature.addr);
            frames.push_back(ram8(o + obj_map_frame));
        }
        EXPECT_EQ(frames, (std::vector<u8>{1, 1, 0, 0, 1}));
    }
}

// freed_creature_check_delete: left of the player, or $180 or more right of him, it
// stays drawn or not; 0 to $17F right of him it goes only when not drawn.
TEST_F(RewardsFixture, PlacedCreatureDeleteTest) {
    struct Case {
        int dx;   // creature x - player x
        bool drawn, stays;
    } cases[] = {
        {-1, false, true}, {0, false, false},    {0x17F, false, false},
        {0, true, true},   {0x180, false, true}, {0x817F, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << (c.drawn ? " drawn" : ""));
        SetUp();
        set_ram16(player_x, 0x1000);
        const u32 o = object(20, obj_id_freed_creature, static_cast<u16>(0x1000 + c.dx));
        set_ram8(o + obj_draw_flags, c.drawn ? 0x84 : 0x04);
        run(o, entry::freed_creature_check_delete.addr);
        EXPECT_EQ(ram8(o + obj_id) != 0, c.stays);
    }
}

// A placed creature of variant $0C: routine $18, its tables' entry 2, xvel = hop xvel,
// x-flipped; freed_creature_player_dx's flags decide when a body starts.
TEST_F(RewardsFixture, PlacedCreature) {
    set_rom16(creature_placed_tile_table + 4, 0x1234);
    set_rom32(creature_placed_map_table + 8, 0x00061234);
    set_rom16(creature_placed_speed_table + 8, 0xFF40);
    set_rom16(creature_placed_speed_table + 10, 0xFC80);
    const u32 o = object(20, obj_id_freed_creature, 0x300);
    set_ram8(o + obj_variant, 0x0C);
    run(o, entry::obj_freed_creature.addr);
    EXPECT_EQ(ram8(o + obj_routine), 0x18u);
    EXPECT_EQ(ram16(o + obj_tile_base), 0x1234u);
    EXPECT_EQ(ram32(o + obj_sprite_map), 0x00061234u);
    EXPECT_EQ(ram16(o + creature_hop_xvel), 0xFF40u);
    EXPECT_EQ(ram16(o + obj_xvel), 0xFF40u);
    EXPECT_EQ(ram16(o + creature_hop_yvel), 0xFC80u);
    EXPECT_EQ(ram16(o + obj_yvel), 0xFC80u);
    EXPECT_EQ(ram8(o + obj_draw_flags), 5u);
    EXPECT_EQ(ram8(o + obj_map_frame), 0u);
    EXPECT_EQ(queued(6), 1u);

    struct Dx {
        u16 player;
        bool carry, negative;
    } dxs[] = {{0x300, true, true},
               {0x3B7, true, true},
               {0x3B8, false, false},
               {0x2FF, false, true},
               {0x200, false, true}};
    for (const Dx& d : dxs) {
        SCOPED_TRACE(d.player);
        set_ram16(player_x, d.player);
        call(entry::freed_creature_player_dx);
        EXPECT_EQ(c_flag(), d.carry);
        EXPECT_EQ(n_flag(), d.negative);
        EXPECT_EQ(m68k.d[0] & 0xFFFF, static_cast<u16>(d.player - 0x300 - 0xB8));
    }
    // The start body for the light gravity switches to routine $0E with the player close
    // on its right, and only waits otherwise.
    for (u16 px : {0x3C0, 0x310}) {
        set_ram16(player_x, px);
        set_ram8(o + obj_routine, 0x14);
        set_ram8(o + obj_draw_flags, 0x84);
        set_ram16(o + obj_xvel, 0);
        run(o, entry::freed_creature_placed_start_light.addr);
        EXPECT_EQ(ram8(o + obj_routine), px == 0x310 ? 0x0Eu : 0x14u);
        EXPECT_EQ(ram16(o + obj_xvel), px == 0x310 ? 0xFF40u : 0u);
    }
}

// The pacing body turns at every second landing by creature_turn_toggle; the facing
// subroutine flips the creature to face the player.
TEST_F(RewardsFixture, PacingAndFacing) {
    const u32 o = object(20, obj_id_freed_creature, 0x300, 0x200);
    set_ram8(o + obj_draw_flags, 0x84);
    set_ram16(o + obj_xvel, 0x0100);
    set_ram16(player_x, 0x100);   // left of it: kept by the delete test
    std::vector<u16> xvels;
    for (int landing = 0; landing < 4; ++landing) {
        set_ram16(o + obj_yvel, 0x0010);
        floor_answers = {0xFFFF};
        run(o, entry::freed_creature_placed_pace.addr);
        xvels.push_back(ram16(o + obj_xvel));
    }
    EXPECT_EQ(xvels, (std::vector<u16>{0x0100, 0xFF00, 0xFF00, 0x0100}));

    set_ram16(o + obj_x, 0x300);
    for (u16 px : {0x2FF, 0x300, 0x301}) {
        set_ram16(player_x, px);
        call(entry::freed_creature_face_player);
        EXPECT_EQ(ram8(o + obj_draw_flags) & 1, px > 0x300 ? 0u : 1u) << px;
    }
}

// The bodies that wait for the player: with him far (player x - x - $B8 not negative)
// only the delete test runs; near, bob and jump stand still (xvel and hop xvel cleared)
// under the light and the normal gravity, bounce and flutter keep moving; landing,
// bounce turns every time, flutter every second time.
TEST_F(RewardsFixture, PlacedBodiesNearThePlayer) {
    struct Case {
        const char* name;
        u32 body;
        u16 gravity;
        bool stands_still;
        std::vector<u16> xvels;   // after each of three landings
    } cases[] = {
        {"bob", entry::freed_creature_placed_bob.addr, 0x18, true, {0, 0, 0}},
        {"jump", entry::freed_creature_placed_jump.addr, 0x38, true, {0, 0, 0}},
        {"bounce", entry::freed_creature_placed_bounce.addr, 0x38, false, {0xFF00, 0x0100, 0xFF00}},
        {"flutter",
         entry::freed_creature_placed_flutter.addr,
         0x18,
         false,
         {0x0100, 0xFF00, 0xFF00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool near : {false, true}) {
            SetUp();
            set_ram16(player_x, near ? 0x320 : 0x3B8);
            const u32 o = object(20, obj_id_freed_creature, 0x300, 0x200);
            set_ram8(o + obj_draw_flags, 0x84);
            set_ram16(o + obj_xvel, 0x0100);
            set_ram16(o + creature_hop_xvel, 0x0100);
            set_ram16(o + obj_yvel, 0xF000);
            run(o, c.body);
            if (!near) {
                EXPECT_EQ(ram16(o + obj_xvel), 0x0100u);
                EXPECT_EQ(ram16(o + obj_yvel), 0xF000u);
                EXPECT_EQ(ram32(o + obj_y), 0x02000000u);
                EXPECT_EQ(queued(0), 1u);
                continue;
            }
            EXPECT_EQ(ram16(o + obj_yvel), 0xF000u + c.gravity);
            EXPECT_EQ(ram16(o + obj_xvel), c.stands_still ? 0u : 0x0100u);
            std::vector<u16> xvels;
            for (int landing = 0; landing < 3; ++landing) {
                set_ram16(o + obj_x, 0x300);
                set_ram16(o + obj_yvel, 0x0010);
                floor_answers = {0xFFFF};
                run(o, c.body);
                xvels.push_back(ram16(o + obj_xvel));
            }
            EXPECT_EQ(xvels, c.xvels);
        }
    }
}

}   // namespace

// Rings, thrown rings and the large ring: a group's layout with collected rings skipped,
// its range test on the group's x, collection and ring_collect's lives, the throw's
// speeds and the flight, and the large ring's wait, activation, flash and exit.
#include "camera/camera.h"
#include "game_ram.h"   // scrl, sync_anim1_frame, rings, lives, ...
#include "level/hud.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "rewards_fixture.h"
#include "system/system_ram.h"

using namespace objects_land_test;

namespace {

constexpr u32 entry_slot = 33;
constexpr u32 respawn_n = 5;
constexpr u32 group_byte = respawn_bytes + respawn_n;

u32 ring_entry(u8 variant, u16 x = 0x180, u16 y = 0x100) {
    const u32 o = make_obj(entry_slot, obj_id_ring);
    set_ram16(o + obj_x, x);
    set_ram16(o + obj_y, y);
    set_ram8(o + obj_variant, variant);
    set_ram8(o + obj_respawn_slot, respawn_n);
    set_ram8(o + obj_draw_flags, 4);
    return o;
}
// The ring records in slot order, from the entry's slot on.
std::vector<u32> rings_in_table() {
    std::vector<u32> out;
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s)
        if (ram8(obj_slot_addr(s) + obj_id) == obj_id_ring) out.push_back(obj_slot_addr(s));
    return out;
}

// Spacing entry 9 is (-16, +16). A group of variant $92 (3 rings) with ring 1 collected
// keeps ring 0 in the entry object and puts ring 2 in the first free slot at 2 steps
// along; the byte's bit 7 is cleared.
TEST_F(RewardsFixture, RingGroupLayout) {
    set_rom_bytes(ring_spacing_table + 2 * 9, {0xF0, 0x10});
    struct Case {
        const char* name;
        u8 variant, collected;
        std::vector<u32> numbers;   // ring numbers shown, in slot order
        bool entry_stays;
    } cases[] = {
        {"one ring", 0x90, 0x00, {0}, true},
        {"three, ring 1 taken", 0x92, 0x02, {2, 0}, true},
        {"three, ring 0 taken", 0x92, 0x01, {1, 2}, false},
        {"count 7 is 7 rings", 0x97, 0x00, {1, 0, 2, 3, 4, 5, 6}, true},
        {"count 6 is 7 rings", 0x96, 0x00, {1, 0, 2, 3, 4, 5, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_rom_bytes(ring_spacing_table + 2 * 9, {0xF0, 0x10});
        set_ram8(group_byte, 0x80 | c.collected);
        const u32 o = ring_entry(c.variant, 0x200, 0x200);
        run(o, entry::obj_ring.addr);
        EXPECT_EQ(ram8(group_byte), c.collected);
        EXPECT_EQ(ram8(o + obj_id) != 0, c.entry_stays);
        std::vector<u32> numbers;
        for (u32 r : rings_in_table()) {
            const u32 n = ram8(r + ring_number);
            numbers.push_back(n);
            EXPECT_EQ(ram16(r + obj_x), 0x200u - 16 * n) << n;
            EXPECT_EQ(ram16(r + obj_y), 0x200u + 16 * n) << n;
            EXPECT_EQ(ram16(r + ring_group_x), 0x200u);
            EXPECT_EQ(ram8(r + obj_routine), 2u);
            EXPECT_EQ(ram8(r + obj_touch_type), ring_touch_type);
            EXPECT_EQ(ram8(r + obj_respawn_slot), respawn_n);
            EXPECT_EQ(ram32(r + obj_sprite_map), ring_sprite_map);
            EXPECT_EQ(ram16(r + obj_tile_base), ring_tile_base);
        }
        EXPECT_EQ(numbers, c.numbers);
        // Only the entry object spins in this frame (slot 32 ran before it).
        EXPECT_EQ(queued(2), c.entry_stays ? 1u : 0u);
    }
}

// All rings taken: the entry object deletes itself and bit 7 stays set. No free slot:
// the group stops at the rings it has, with bit 7 cleared so it is placed again.
TEST_F(RewardsFixture, RingGroupEdges) {
    set_ram8(group_byte, 0x87);
    u32 o = ring_entry(0x02);
    run(o, entry::obj_ring.addr);
    EXPECT_EQ(ram8(o + obj_id), 0u);
    EXPECT_EQ(ram8(group_byte), 0x87u);
    EXPECT_TRUE(rings_in_table().empty());

    SetUp();
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s)
        if (s != entry_slot) set_ram8(obj_slot_addr(s), 0x7F);
    set_ram8(group_byte, 0x80);
    o = ring_entry(0x03);
    run(o, entry::obj_ring.addr);
    EXPECT_EQ(rings_in_table(), std::vector<u32>{o});
    EXPECT_EQ(ram8(group_byte), 0x00u);
}

// The spin shows the shared frame, is queued, then leaves by the group's x (+$32), not
// its own; the respawn byte stays; a hook answering 1 ends the routine.
TEST_F(RewardsFixture, RingRangeTestUsesTheGroupX) {
    set_ram16(scrl, 0x1000);
    set_ram8(sync_anim1_frame, 3);
    struct Case {
        u16 group_x;
        bool stays;
    } cases[] = {{0x0F80, true}, {0x1200, true}, {0x1280, false}, {0x0F00, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group_x);
        const u32 o = make_obj(40, obj_id_ring);
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_draw_level, 2);
        set_ram16(o + obj_x, 0x1000);   // its own x always in range
        set_ram16(o + ring_group_x, c.group_x);
        set_ram8(group_byte, 0x80);
        clear_display_queue();
        hook_points.clear();
        run(o, entry::obj_ring.addr);
        EXPECT_EQ(ram8(o + obj_id) != 0, c.stays);
        EXPECT_EQ(queued(2), 1u);
        EXPECT_EQ(hook_points, std::vector<u32>{ring_range_hook});
        EXPECT_EQ(ram8(group_byte), 0x80u);
        if (c.stays) {
            EXPECT_EQ(ram8(o + obj_map_frame), 3u);
        }
    }
    hook_skip_point = ring_range_hook;
    const u32 o = make_obj(40, obj_id_ring);
    set_ram8(o + obj_routine, 2);
    set_ram16(o + ring_group_x, 0x1280);
    run(o, entry::obj_ring.addr);
    EXPECT_EQ(ram8(o + obj_id), obj_id_ring);
}

// A touched ring (routine 4) is counted, sets its bit, sparkles through the script and
// is deleted by routine 8.
TEST_F(RewardsFixture, RingCollectedAndSparkles) {
    const u32 o = make_obj(40, obj_id_ring);
    set_ram8(o + obj_routine, 4);
    set_ram8(o + obj_touch_type, ring_touch_type);
    set_ram8(o + obj_respawn_slot, respawn_n);
    set_ram8(o + ring_number, 3);
    set_ram16(rings, 7);
    run(o, entry::obj_ring.addr);
    EXPECT_EQ(ram16(rings), 8u);
    EXPECT_EQ(ram8(group_byte), 0x08u);
    EXPECT_EQ(ram8(o + obj_touch_type), 0u);
    EXPECT_EQ(ram8(o + obj_routine), 6u);
    EXPECT_EQ(ram8(o + obj_map_frame), 4u);
    EXPECT_EQ(queued(1), 1u);
    run(o, entry::obj_ring.addr);
    EXPECT_EQ(ram8(o + obj_map_frame), 5u);
    run(o, entry::obj_ring.addr);   // the next-routine command
    EXPECT_EQ(ram8(o + obj_routine), 8u);
    run(o, entry::obj_ring.addr);
    EXPECT_EQ(ram8(o + obj_id), 0u);
}

// ring_collect: +1, the HUD's bit 0, and sound $B5, or a life with $88 the first time
// the count is 100 or more (bit 1) and 200 or more (bit 2); one life per call.
TEST_F(RewardsFixture, RingCollectLives) {
    struct Case {
        const char* name;
        u16 before;
        u8 flags_before;
        u8 flags_after, sound;
        bool life;
    } cases[] = {
        {"98 to 99", 98, 0, 0, sound_ring, false},
        {"99 to 100", 99, 0, 2, sound_extra_life, true},
        {"100 to 101, bit 1 set", 100, 2, 2, sound_ring, false},
        {"199 to 200", 199, 2, 6, sound_extra_life, true},
        {"250, flags clear", 250, 0, 2, sound_extra_life, true},
        {"251, bit 1 set", 251, 2, 6, sound_extra_life, true},
        {"252, both set", 252, 6, 6, sound_ring, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram16(rings, c.before);
        set_ram8(ring_life_flags, c.flags_before);
        set_ram8(lives, 3);
        set_ram8(hud_rings_dirty, 0x80);
        m68k.d[1] = 0x11111111;
        call(entry::ring_collect);
        EXPECT_EQ(ram16(rings), c.before + 1u);
        EXPECT_EQ(ram8(hud_rings_dirty), 0x81u);
        EXPECT_EQ(ram8(ring_life_flags), c.flags_after);
        EXPECT_EQ(ram8(snd_queue_b), c.sound);
        EXPECT_EQ(ram8(lives), c.life ? 4u : 3u);
        EXPECT_EQ(ram8(hud_lives_dirty), c.life ? 1u : 0u);
        EXPECT_EQ(m68k.d[1], 0x11111111u);
    }
}

// ---- Thrown rings -----------------------------------------------------------------------------

// A ramp for a sine table: sine(a) = a, cosine(a) = a + $40.
void sine_table_rom() {
    for (u32 a = 0; a < 0x140; ++a) set_rom16(sine_table + 2 * a, a);
}
std::vector<u32> thrown() {
    std::vector<u32> out;
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s)
        if (ram8(obj_slot_addr(s) + obj_id) == obj_id_ring_scatter) out.push_back(obj_slot_addr(s));
    return out;
}

// The throw: min(rings, 32) rings, this object first; pairs with the same y speed and
// mirrored x speed; angles $88..$F8 with shift 2 for rings 0-15, shift 1 for 16-31; the
// count emptied, the HUD reset, the life flags cleared, sound $C6.
TEST_F(RewardsFixture, ThrowSpeeds) {
    struct Case {
        u16 rings_before;
        u32 thrown;
    } cases[] = {{1, 1}, {2, 2}, {32, 32}, {40, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rings_before);
        SetUp();
        sine_table_rom();
        set_ram16(rings, c.rings_before);
        set_ram8(ring_life_flags, 6);
        set_ram16(bound_bottom, 0x400);
        const u32 o = make_obj(32, obj_id_ring_scatter);
        set_ram16(o + obj_x, 0x500);
        set_ram16(o + obj_y, 0x300);
        m68k.d[7] = 127 - 32;
        run(o, entry::obj_scattered_rings.addr);
        EXPECT_EQ(ram16(rings), 0u);
        EXPECT_EQ(ram8(hud_rings_dirty), 0x80u);
        EXPECT_EQ(ram8(ring_life_flags), 0u);
        EXPECT_EQ(ram8(snd_queue_b), sound_ring_loss);
        EXPECT_EQ(ram8(sync_anim3_timer), 0xFFu);
        const std::vector<u32> r = thrown();
        ASSERT_EQ(r.size(), c.thrown);
        for (u32 i = 0; i < r.size(); ++i) {
            SCOPED_TRACE(i);
            const u32 angle = 0x88 + 0x10 * ((i / 2) % 8);
            const u32 shift = i < 16 ? 2 : 1;
            const u16 sx = static_cast<u16>(angle << shift);
            const u16 cy = static_cast<u16>((angle + 0x40) << shift);
            EXPECT_EQ(ram16(r[i] + obj_xvel), i % 2 ? static_cast<u16>(-sx) : sx);
            if (i == 0) continue;   // ring 0 has flown one frame already
            EXPECT_EQ(ram16(r[i] + obj_yvel), cy);
            EXPECT_EQ(ram8(r[i] + obj_routine), 2u);
            EXPECT_EQ(ram16(r[i] + obj_x), 0x500u);
            EXPECT_EQ(ram8(r[i] + obj_half_height), 8u);
            EXPECT_EQ(ram8(r[i] + obj_touch_type), ring_touch_type);
            EXPECT_EQ(ram8(r[i] + obj_draw_level), 3u);
        }
    }
}

// In flight: gravity $18; a falling ring probes only when (frame counter + D7) & 3 is 0
// and bounces with -(v - v/4); it goes when the lifetime is 0 or it is more than $E0
// below the bottom limit.
TEST_F(RewardsFixture, ThrownRingFlight) {
    struct Case {
        const char* name;
        u16 yvel;
        u8 fcnt_byte, d7;
        u16 floor;
        u16 yvel_after;
        bool probed;
    } cases[] = {
        {"rising", 0xFF00, 0, 0, 0xFFFF, 0xFF18, false},
        {"falling, other frame", 0x0200, 1, 0, 0xFFFF, 0x0218, false},
        {"falling, its frame", 0x0200, 1, 3, 0xFFFC, static_cast<u16>(-(0x218 - 0x86)), true},
        {"falling, in the air", 0x0200, 2, 2, 0x0004, 0x0218, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram8(sync_anim3_timer, 0x40);
        set_ram8(sync_anim3_frame, 2);
        set_ram16(bound_bottom, 0x400);
        set_ram8(fcnt_low_byte, c.fcnt_byte);
        const u32 o = make_obj(40, obj_id_ring_scatter);
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_draw_level, 3);
        set_ram16(o + obj_y, 0x300);
        set_ram16(o + obj_yvel, c.yvel);
        m68k.d[7] = 0x100 | c.d7;
        floor_answers = {c.floor};
        run(o, entry::obj_scattered_rings.addr);
        EXPECT_EQ(floor_calls.size(), c.probed ? 1u : 0u);
        EXPECT_EQ(ram16(o + obj_yvel), c.yvel_after);
        EXPECT_EQ(ram8(o + obj_map_frame), 2u);
        EXPECT_EQ(queued(3), 1u);
    }
    struct Gone {
        u8 timer;
        u16 y;
        bool stays;
    } gones[] = {{0, 0x300, false}, {1, 0x4E0, true}, {1, 0x4E1, false}};
    for (const Gone& g : gones) {
        SCOPED_TRACE(testing::Message() << int(g.timer) << " " << g.y);
        SetUp();
        set_ram8(sync_anim3_timer, g.timer);
        set_ram16(bound_bottom, 0x400);
        const u32 o = make_obj(40, obj_id_ring_scatter);
        set_ram8(o + obj_routine, 2);
        set_ram16(o + obj_yvel, 0xFFE8);   // -$18: the gravity makes it 0
        set_ram32(o + obj_y, u32{g.y} << 16 | 0x1800);
        run(o, entry::obj_scattered_rings.addr);
        EXPECT_EQ(ram8(o + obj_id) != 0, g.stays);
    }
}

// A touched thrown ring is counted through ring_collect and sparkles.
TEST_F(RewardsFixture, ThrownRingCollected) {
    const u32 o = make_obj(40, obj_id_ring_scatter);
    set_ram8(o + obj_routine, 4);
    set_ram16(rings, 99);
    run(o, entry::obj_scattered_rings.addr);
    EXPECT_EQ(ram16(rings), 100u);
    EXPECT_EQ(ram8(lives), 1u);
    EXPECT_EQ(ram8(o + obj_routine), 6u);
    EXPECT_EQ(ram8(o + obj_touch_type), 0u);
    EXPECT_EQ(ram8(o + obj_map_frame), 4u);
    EXPECT_EQ(queued(1), 1u);
}

// ---- Large ring -------------------------------------------------------------------------------

// Routine 0: not yet drawn, it spins at routine 0; drawn: 49 rings keep it hidden (not
// queued, not range-tested), 50 activate it, six special items remove it.
TEST_F(RewardsFixture, LargeRingWaits) {
    struct Case {
        const char* name;
        bool drawn;
        u16 rings_n;
        u8 items;
        u8 routine;
        bool queued_now, exists;
    } cases[] = {
        {"not drawn yet", false, 0, 0, 0, true, true}, {"49 rings", true, 49, 0, 0, false, true},
        {"50 rings", true, 50, 0, 2, true, true},      {"six items", true, 50, 6, 0, false, false},
        {"seven items", true, 50, 7, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram16(rings, c.rings_n);
        set_ram8(collected_count, c.items);
        const u32 o = make_obj(40, 0x7D);
        set_ram16(o + obj_x, 0x180);
        set_ram8(o + obj_draw_flags, c.drawn ? 0x80 : 0);
        hook_points.clear();
        run(o, entry::obj_large_ring.addr);
        EXPECT_EQ(ram8(o + obj_id) != 0, c.exists);
        if (!c.exists) continue;
        EXPECT_EQ(ram8(o + obj_routine), c.routine);
        EXPECT_EQ(queued_total(), c.queued_now ? 1u : 0u);
        EXPECT_EQ(ram32(o + obj_sprite_map), large_ring_map);
        EXPECT_EQ(ram16(o + obj_tile_base), large_ring_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x40u);
        EXPECT_EQ(ram8(o + obj_draw_flags) & 4, 4u);
        const bool active = c.routine == 2;
        EXPECT_EQ(ram8(o + obj_touch_type), active ? large_ring_touch_type : 0u);
        EXPECT_EQ(ram16(artanim_countdown), active ? large_ring_art_bytes : 0u);
        EXPECT_EQ(queued(2), active ? 1u : 0u);
        EXPECT_EQ(hook_points.size(), c.queued_now ? 1u : 0u);
    }
}

// Touched: untouchable again, the flash at its place with its address, x-flipped with the
// player at or right of its x, sound $C3; without a free slot only the sound.
TEST_F(RewardsFixture, LargeRingTouched) {
    struct Case {
        u16 px;
        bool slot_free, flipped;
    } cases[] = {
        {0x17F, true, false}, {0x180, true, true}, {0x200, true, true}, {0x200, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << (c.slot_free ? "" : " full"));
        SetUp();
        if (!c.slot_free)
            for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s)
                set_ram8(obj_slot_addr(s), 0x7F);
        set_ram16(player_x, c.px);
        const u32 o = make_obj(20, 0x7D);
        set_ram16(o + obj_x, 0x180);
        set_ram16(o + obj_y, 0x240);
        set_ram8(o + obj_routine, 4);
        set_ram8(o + obj_touch_type, large_ring_touch_type);
        run(o, entry::obj_large_ring.addr);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram8(o + obj_touch_type), 0u);
        EXPECT_EQ(ram8(snd_queue_b), sound_large_ring);
        EXPECT_EQ(queued_total(), 1u);
        if (!c.slot_free) continue;
        const u32 f = obj_slots_dynamic;
        EXPECT_EQ(ram8(f + obj_id), obj_id_large_ring_flash);
        EXPECT_EQ(ram16(f + obj_x), 0x180u);
        EXPECT_EQ(ram16(f + obj_y), 0x240u);
        EXPECT_EQ(ram32(f + flash_parent) & 0xFFFFFF, o);
        EXPECT_EQ(ram8(f + obj_draw_flags), c.flipped ? 1u : 0u);
    }
}

// The flash: frames 0-7, two passes each; at frame 3 the large ring is sent to routine
// 6, the player gets animation $1C, large_ring_entered is set and both powers end; the
// pass that reaches frame 8 empties the player's slot and queues nothing.
TEST_F(RewardsFixture, LargeRingFlash) {
    const u32 ring = make_obj(20, 0x7D);
    set_ram8(ring + obj_routine, 2);
    make_obj(0, obj_id_player);
    set_ram8(obj0 + obj_draw_flags, 4);
    set_ram8(power_shield, 1);
    set_ram8(power_invincible, 1);
    const u32 f = make_obj(40, obj_id_large_ring_flash);
    set_ram16(f + obj_x, 0x180);
    set_ram32(f + flash_parent, ring);
    std::vector<u8> frames;
    int pass = 0;
    while (ram8(f + obj_routine) != 4 && pass < 40) {
        clear_display_queue();
        run(f, entry::obj_large_ring_flash.addr);
        ++pass;
        if (ram8(f + obj_routine) == 4) break;
        EXPECT_EQ(queued(0), 1u);
        frames.push_back(ram8(f + obj_map_frame));
        const bool entered = ram8(f + obj_map_frame) >= 3;
        ASSERT_EQ(ram8(large_ring_entered), entered ? 1u : 0u) << pass;
        ASSERT_EQ(ram8(ring + obj_routine), entered ? 6u : 2u);
        ASSERT_EQ(ram8(power_shield), entered ? 0u : 1u);
    }
    EXPECT_EQ(frames, (std::vector<u8>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
    EXPECT_EQ(pass, 17);
    EXPECT_EQ(ram8(player_anim_id), player_anim_large_ring);
    EXPECT_EQ(ram16(obj0), 0u);
    EXPECT_EQ(queued_total(), 0u);
    EXPECT_EQ(ram32(f + obj_sprite_map), large_ring_flash_map);
    EXPECT_EQ(ram16(f + obj_tile_base), large_ring_flash_tile_base);
    run(f, entry::obj_large_ring_flash.addr);
    EXPECT_EQ(ram8(f + obj_id), 0u);
}

}   // namespace

// The player hurt and killed: shield, rings, the placement switches, the knock-back
// direction, the sounds.
#include "contact_fixture.h"
#include "game_ram.h"   // rings
#include "objects/contact.h"
#include "objects/obj_record.h"

using namespace contact_test;

namespace {

// Drives player_hit and player_kill with the player in A0 and the causing object in A2, then
// checks the player's record, the power flags, the sound queue and D0. The fixture builds one
// standard collision, each test changes the few bytes that select its branch, and two shared
// helpers check the complete hurt or dead state. A landing is seen only through chain_counter,
// which SetUp must preset before each call.
constexpr u8 air = 1 << player_status_in_air;
constexpr u8 underwater = 1 << player_status_underwater;

struct HurtFixture : ContactFixture {
    u32 cause = 0;
    void SetUp() override {
        ContactFixture::SetUp();
        set_ram16(obj0 + obj_x, 100);
        set_ram16(obj0 + obj_y, 150);
        // The speeds start nonzero and unlike any expected result, so a routine that leaves one
        // unwritten fails the checks.
        set_ram16(obj0 + obj_xvel, 0x0333);
        set_ram16(obj0 + obj_yvel, 0x0444);
        set_ram16(obj0 + obj_inertia, 0x0555);
        set_ram8(obj0 + obj_routine, 2);
        set_ram16(obj0 + obj_tile_base, 0x0780);
        cause = make_obj(60, 0x22);
        // 20 pixels to the player's right, so by default the knock-back goes left, xvel $FE00
        // (-$200).
        set_ram16(cause + obj_x, 120);
        m68k.a[0] = obj0;
        m68k.a[2] = cause;
    }
};

void expect_knocked_back(u16 xvel, u16 yvel) {
    EXPECT_EQ(ram8(player_routine), player_routine_hurt);
    EXPECT_TRUE(bit(obj0 + obj_status, player_status_in_air));
    EXPECT_EQ(ram16(obj0 + obj_xvel), xvel);
    EXPECT_EQ(ram16(obj0 + obj_yvel), yvel);
    EXPECT_EQ(ram16(obj0 + obj_inertia), 0);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), player_anim_hurt);
    EXPECT_EQ(ram16(obj0 + obj_blink_timer), player_blink_frames);
    EXPECT_EQ(ram8(power_shield), 0);
    EXPECT_EQ(ram8(snd_queue_b), sound_hurt);
    EXPECT_EQ(m68k.d[0], 0xFFFFFFFFu);
    // Guards the index below. A fatal assertion leaves only this helper, so the calling test still
    // runs on.
    ASSERT_EQ(landings().size(), 1u);
    EXPECT_EQ(landings()[0].a0, obj0);
    EXPECT_EQ(landings()[0].routine, player_routine_hurt);   // routine set before landing
}

// Counts scatter objects over slots 32 to 127, the same range the full-table test fills.
u32 ring_objects() {
    u32 n = 0;
    for (u32 s = 32; s < 128; ++s) n += ram8(obj_slot_addr(s)) == obj_id_ring_scatter;
    return n;
}

TEST_F(HurtFixture, ShieldGoesFirstAndKeepsTheRings) {
    set_ram8(power_shield, 1);
    set_ram16(rings, 12);
    // With both a shield and rings, only the shield is spent: the count stays 12 and no scatter
    // object appears.
    call(entry::player_hit);
    expect_knocked_back(0xFE00, 0xFC00);
    EXPECT_EQ(ram16(rings), 12);
    EXPECT_EQ(ring_objects(), 0u);
}

TEST_F(HurtFixture, RingsAreThrownOutAtThePlayer) {
    set_ram16(rings, 12);
    make_obj(32, 0x11);   // the first free dynamic slot is 33
    call(entry::player_hit);
    expect_knocked_back(0xFE00, 0xFC00);
    const u32 r = obj_slot_addr(33);
    EXPECT_EQ(ram8(r + obj_id), obj_id_ring_scatter);
    EXPECT_EQ(ram16(r + obj_x), 100);
    EXPECT_EQ(ram16(r + obj_y), 150);
    // A1 is left on the new scatter object.
    EXPECT_EQ(areg(1), r);
    EXPECT_EQ(ram16(rings), 12);   // the scatter object takes them
}

TEST_F(HurtFixture, NoFreeSlotThrowsNoRings) {
    set_ram16(rings, 12);
    for (u32 s = 32; s < 128; ++s) make_obj(s, 0x11);
    // Filling the slots also rebuilt slot 60, the cause, with a cleared record. Without its x back
    // at 120 it would lie at 0, left of the player, and the throw would go right.
    set_ram16(cause + obj_x, 120);
    call(entry::player_hit);
    expect_knocked_back(0xFE00, 0xFC00);
    EXPECT_EQ(ring_objects(), 0u);
}

TEST_F(HurtFixture, PlacementEnabledHurtsWithoutDeath) {
    // No shield or rings are given here, which is otherwise death; the nonzero switch alone turns
    // it into a hurt.
    set_ram16(placement_enabled, 1);
    call(entry::player_hit);
    expect_knocked_back(0xFE00, 0xFC00);
}

TEST_F(HurtFixture, KnockBackDirectionAndWater) {
    struct Row {
        const char* name;
        u16 cause_x;
        u8 status;
        u16 xvel, yvel;
    } rows[] = {
        {"object to the right: thrown left", 120, 0, 0xFE00, 0xFC00},
        {"exactly at the object's x: thrown right", 100, 0, 0x0200, 0xFC00},
        {"object to the left: thrown right", 60, 0, 0x0200, 0xFC00},
        {"under water, at the object's x", 100, underwater, 0x0100, 0xFE00},
        {"under water, object to the right", 120, underwater, 0xFF00, 0xFE00},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Presets chain_counter again; left cleared by the row before, it would report a landing
        // even if this call made none.
        SetUp();
        // One ring keeps the hit a hurt instead of a death.
        set_ram16(rings, 1);
        set_ram8(obj0 + obj_status, r.status);
        set_ram16(cause + obj_x, r.cause_x);
        call(entry::player_hit);
        expect_knocked_back(r.xvel, r.yvel);
    }
}

void expect_dead(u8 sound) {
    EXPECT_EQ(ram8(player_routine), player_routine_dying);
    EXPECT_TRUE(bit(obj0 + obj_status, player_status_in_air));
    EXPECT_EQ(ram16(obj0 + obj_yvel), 0xF900);
    EXPECT_EQ(ram16(obj0 + obj_xvel), 0);
    EXPECT_EQ(ram16(obj0 + obj_inertia), 0);
    EXPECT_EQ(ram16(obj0 + obj_death_y), 150);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), player_anim_death);
    // The fixture's $0780 with bit 15 set and the other bits kept.
    EXPECT_EQ(ram16(obj0 + obj_tile_base), 0x8780);
    EXPECT_EQ(ram8(power_invincible), 0);
    EXPECT_EQ(ram8(snd_queue_b), sound);
    EXPECT_EQ(m68k.d[0], 0xFFFFFFFFu);
    ASSERT_EQ(landings().size(), 1u);
    EXPECT_EQ(landings()[0].routine, player_routine_dying);
}

TEST_F(HurtFixture, NoShieldNoRingsIsDeath) {
    set_ram8(power_invincible, 0);
    call(entry::player_hit);
    expect_dead(sound_hurt);
    // The blink time belongs to a survived hit; death leaves it at zero.
    EXPECT_EQ(ram16(obj0 + obj_blink_timer), 0);
}

// A hit always requests $A3, even from an object $36 (the second compare can never hold);
// a death requests $A6 for an object $36 in A2 and $A3 for the player itself (time over).
TEST_F(HurtFixture, Sounds) {
    struct Row {
        const char* name;
        u32 entry;
        u8 cause_id;
        bool cause_is_player;
        u8 sound;
    } rows[] = {
        {"hit by object $36", entry::player_hit.addr, 0x36, false, sound_hurt},
        {"hit by object $16", entry::player_hit.addr, 0x16, false, sound_hurt},
        {"killed by object $36", entry::player_kill.addr, 0x36, false, sound_death_special},
        {"killed by object $16", entry::player_kill.addr, 0x16, false, sound_hurt},
        {"time over: A2 is the player", entry::player_kill.addr, 0, true, sound_hurt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        // Lets the player_hit rows survive; the player_kill rows die with the ring still held.
        set_ram16(rings, 1);
        set_ram8(cause + obj_id, r.cause_id);
        if (r.cause_is_player) m68k.a[2] = obj0;
        call(r.entry);
        EXPECT_EQ(ram8(snd_queue_b), r.sound);
    }
}

TEST_F(HurtFixture, KillEndsInvincibility) {
    set_ram8(power_invincible, 1);
    // Already in the air, and invincible: neither prevents the death.
    set_ram8(obj0 + obj_status, air);
    call(entry::player_kill);
    expect_dead(sound_hurt);
}

TEST_F(HurtFixture, KillDuringPlacementModeChangesNothing) {
    set_ram16(placement_mode, 1);
    set_ram8(power_invincible, 1);
    // A value other than -1, so the D0 check proves the call wrote it even though it changed
    // nothing else checked here.
    m68k.d[0] = 0x1234;
    call(entry::player_kill);
    EXPECT_EQ(m68k.d[0], 0xFFFFFFFFu);
    EXPECT_EQ(ram8(player_routine), 2);
    EXPECT_EQ(ram16(obj0 + obj_yvel), 0x0444);
    EXPECT_EQ(ram8(power_invincible), 1);
    EXPECT_EQ(ram8(snd_queue_b), 0);
    EXPECT_TRUE(landings().empty());
}

}   // namespace

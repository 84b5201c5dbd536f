// The ceiling-diving enemy's translated phases: set-up, the hang with its sighting test
// and eight-frame phase, the flight, the return to the ceiling and the horizontal test,
// and a routine2 phase without a translated routine (a dispatch miss, or the fallback
// interpreter running the image's code), on the real bus with a ceiling-probe stand-in.
#include <gtest/gtest.h>

#include "enemies/ceiling_diver.h"
#include "enemies_fixture.h"
#include "game_ram.h"   // fcnt
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

namespace enemies_test {
namespace {

constexpr u32 slot = 48;
constexpr u16 home_x = 0x0300, home_y = 0x0100;
constexpr u8 diver_id = 0x55;         // any type: the tests call the main routine
constexpr u32 gap_phase = 0x01014A;   // cartridge code after the hang, not translated

struct CeilingDiver : EnemiesFixture {
    void SetUp() override {
        EnemiesFixture::SetUp();
        dispatch_add_list(ceiling_diver_rows);
        routine_table(ceiling_diver_routines, {entry::obj_enemy_ceiling_diver_init.addr,
                                               entry::obj_enemy_ceiling_diver_update.addr});
        // The test image's phases: 0 hang, 2 the untranslated code, 4 flight, 6 return.
        routine_table(ceiling_diver_states, {entry::obj_enemy_ceiling_diver_hang.addr, gap_phase,
                                             entry::obj_enemy_ceiling_diver_fly.addr,
                                             entry::obj_enemy_ceiling_diver_return.addr});
        set_rom16(ceiling_diver_anims, 4);
        set_rom16(ceiling_diver_anims + 2, 7);
        set_rom_bytes(ceiling_diver_anims + 4, {0, 0, anim_cmd_restart, 0, 1, anim_cmd_restart});
        set_ram16(player_x, home_x + 0x200);
        set_ram16(player_y, home_y);
    }
    static u32 hanging() {
        const u32 o = make_obj(slot, diver_id);
        set_ram8(o + obj_routine, 2);
        set_ram16(o + obj_x, home_x);
        set_ram16(o + obj_y, home_y);
        return o;
    }
    static u32 in_state(u8 state) {
        const u32 o = hanging();
        set_ram8(o + obj_routine2, state);
        set_ram8(o + obj_anim_id, 1);
        return o;
    }
    // One frame with fcnt_low_byte at `fcnt`, for the object in `s`.
    static void frame(u32 o, u8 fcnt = 0, u32 s = slot) {
        set_ram8(fcnt_low_byte, fcnt);
        m68k.d[7] = 127 - s;
        run(o, entry::obj_enemy_ceiling_diver.addr);
    }
    // The fcnt_low_byte at which (fcnt + D7) AND 7 is 0 for slot s.
    static u8 phase_of(u32 s) { return static_cast<u8>((8 - (127 - s) % 8) % 8); }
};

TEST_F(CeilingDiver, InitSetsUpAndHangsInTheSameFrame) {
    const u32 o = make_obj(slot, diver_id);
    set_ram16(o + obj_x, home_x);
    set_ram16(o + obj_y, home_y);
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram32(o + obj_sprite_map), ceiling_diver_map);
    EXPECT_EQ(ram16(o + obj_tile_base), 0x84B8);
    EXPECT_EQ(ram8(o + obj_draw_flags) & 0x7C, 4);
    EXPECT_EQ(ram8(o + obj_half_height), 0x0C);
    EXPECT_EQ(ram8(o + obj_draw_level), 2);
    EXPECT_EQ(ram8(o + obj_touch_type), 0x0B);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x10);
    EXPECT_EQ(ram8(o + obj_status) & 1, 1);   // the hang ran: facing the player
    EXPECT_EQ(despawn_calls, std::vector<u32>{o});
}

TEST_F(CeilingDiver, SeesThePlayerCloseInXAndJustBelow) {
    struct Case {
        const char* name;
        int dx, dy;
        bool placement, sees;
        u8 facing;
        bool notes_y;
    } cases[] = {
        {"level", 0, 0, false, true, 1, true},
        {"one above", 0, -1, false, false, 1, true},
        {"$7F below", 0x10, 0x7F, false, true, 1, true},
        {"$80 below", 0x10, 0x80, false, false, 1, true},
        {"$7F right", 0x7F, 0x20, false, true, 1, true},
        {"$80 right", 0x80, 0x20, false, false, 1, false},
        {"$7F left", -0x7F, 0x20, false, true, 0, true},
        {"$80 left", -0x80, 0x20, false, false, 0, false},
        {"far left", -0x300, 0x20, false, false, 0, false},
        {"placement mode", 0, 0x20, true, false, 1, true},
    };
    const u8 phase = phase_of(slot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 o = hanging();
        set_ram8(o + obj_status, c.facing ^ 1);
        set_ram16(player_x, static_cast<u16>(home_x + c.dx));
        set_ram16(player_y, static_cast<u16>(home_y + c.dy));
        set_ram16(placement_mode, c.placement ? 1 : 0);
        frame(o, phase);
        EXPECT_EQ(ram8(o + obj_status) & 1, c.facing);   // turned every frame
        EXPECT_EQ(ram8(o + obj_routine2), c.sees ? 2 : 0);
        EXPECT_EQ(ram8(o + obj_anim_id), c.sees ? 1 : 0);
        EXPECT_EQ(ram16(o + ceiling_diver_seen_y), c.notes_y ? static_cast<u16>(home_y + c.dy) : 0);
    }
}

TEST_F(CeilingDiver, ReactsOnlyOnItsFrameOfEight) {
    set_ram16(player_x, home_x + 8);
    set_ram16(player_y, home_y + 0x20);
    for (u32 s : {slot, slot + 1}) {
        SCOPED_TRACE(s);
        const u32 o = obj_slot_addr(s);
        make_obj(s, diver_id);
        set_ram8(o + obj_routine, 2);
        set_ram16(o + obj_x, home_x);
        set_ram16(o + obj_y, home_y);
        int seen_at = -1;
        for (int f = 0; f < 8 && seen_at < 0; ++f) {
            frame(o, static_cast<u8>(0xF8 + f), s);
            if (ram8(o + obj_routine2) == 2) seen_at = f;
        }
        EXPECT_EQ(seen_at, phase_of(s));
    }
}

TEST_F(CeilingDiver, FlightMovesUntilThePlayerIsFarOnItsPhase) {
    struct Case {
        const char* name;
        int dx;
        bool on_phase, ends;
    } cases[] = {
        {"near", 0x7F, true, false},
        {"far right", 0x80, true, true},
        {"far left", -0x80, true, true},
        {"far, off phase", 0x80, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 o = in_state(4);
        set_ram16(o + obj_xvel, 0x0100);
        set_ram16(o + obj_yvel, 0x0200);
        set_ram16(player_x, static_cast<u16>(home_x + 1 + c.dx));   // from the moved x
        set_ram16(player_y, home_y + 0x400);   // the vertical distance does not count
        set_ram8(snd_queue_b, 0);
        frame(o, c.on_phase ? phase_of(slot) : static_cast<u8>(phase_of(slot) + 1));
        EXPECT_EQ(ram16(o + obj_x), home_x + 1);
        EXPECT_EQ(ram16(o + obj_y), home_y + 2);
        EXPECT_EQ(ram8(o + obj_routine2), c.ends ? 6 : 4);
        EXPECT_EQ(ram8(snd_queue_b), 0);   // D0 = routine2 = 4 on entry: no sound
    }
}

TEST_F(CeilingDiver, FlightSoundFollowsTheLowBitsOfD0OnEntry) {
    for (u32 d0 : {0x10u, 0x02u, 0x00u}) {
        SCOPED_TRACE(d0);
        const u32 o = in_state(4);
        set_ram8(snd_queue_b, 0);
        m68k.a[0] = o;
        m68k.d[0] = d0;
        m68k.d[7] = 127 - slot;
        call(entry::obj_enemy_ceiling_diver_fly);
        EXPECT_EQ(ram8(snd_queue_b), (d0 & 0x0F) == 0 ? snd_ceiling_diver : 0);
    }
}

TEST_F(CeilingDiver, ReturnSlowsTheRiseAndHangsAgainAtTheCeiling) {
    struct Case {
        const char* name;
        u16 d1;
        bool hangs;
    } cases[] = {
        {"below the ceiling", 4, false},
        {"touching", 0, false},
        {"3 pixels in", 0xFFFD, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 o = in_state(6);
        set_ram16(o + obj_x, home_x + 0x0D);
        set_ram16(o + obj_xvel, 0x0040);
        set_ram16(o + obj_yvel, 0xFF00);
        probes.clear();
        probe_answers = {c.d1};
        frame(o);
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0].entry, entry::obj_ceiling_distance.addr);
        EXPECT_EQ(ram16(o + obj_y), c.hangs ? home_y + 3 : home_y);   // not moved by yvel
        EXPECT_EQ(ram16(o + obj_x), c.hangs ? home_x + 8 : home_x + 0x0D);
        EXPECT_EQ(ram16(o + obj_xvel), c.hangs ? 0 : 0x0040);
        EXPECT_EQ(ram16(o + obj_yvel), c.hangs ? 0 : 0xFEE8);
        EXPECT_EQ(ram8(o + obj_routine2), c.hangs ? 0 : 6);
        EXPECT_EQ(ram8(o + obj_anim_id), c.hangs ? 0 : 1);
    }
}

TEST_F(CeilingDiver, HorizontalTestReturnsDistanceDirectionAndCarry) {
    struct Case {
        int dx;
        u16 range, d0, d1;
        bool carry;
        u8 facing;
    } cases[] = {
        {0, 0x80, 0, 0x0100, true, 1},         {0x7F, 0x80, 0x7F, 0x0100, true, 1},
        {0x80, 0x80, 0x80, 0x0100, false, 1},  {-1, 0x80, 1, 0xFF00, true, 0},
        {-0x90, 0x100, 0x90, 0xFF00, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        const u32 o = hanging();
        set_ram16(player_x, static_cast<u16>(home_x + c.dx));
        m68k.a[0] = o;
        m68k.d[2] = c.range;
        call(entry::obj_enemy_ceiling_diver_near_x);
        EXPECT_EQ(m68k.d[0] & 0xFFFF, c.d0);
        EXPECT_EQ(m68k.d[1] & 0xFFFF, c.d1);
        EXPECT_EQ(c_flag(), c.carry);
        EXPECT_EQ(ram8(o + obj_status) & 1, c.facing);
    }
}

// The phase after the hang has no translated routine: without the interpreter the call
// is a miss and nothing changes but the animation and the display; with it, the image's
// code at that address runs (here it counts the word at +$30 up).
TEST_F(CeilingDiver, UntranslatedPhaseIsADispatchMissOrRunsOnTheInterpreter) {
    set_rom_words(gap_phase, {0x5268, 0x0030, 0x4E75});   // ADDQ.W #1,$30(A0); RTS
    for (bool floor : {false, true}) {
        SCOPED_TRACE(floor ? "interpreter on" : "interpreter off");
        if (floor) floor_on();
        const u32 o = in_state(2);
        despawn_calls.clear();
        const u32 misses = dispatch_stat_miss_events();
        frame(o);
        frame(o);
        EXPECT_EQ(ram8(o + obj_routine2), 2);
        EXPECT_EQ(ram16(o + 0x30), floor ? 2 : 0);
        EXPECT_EQ(ram16(o + obj_x), home_x);
        if (!floor) {
            EXPECT_EQ(dispatch_stat_miss_events(), misses + 2);
        }
        EXPECT_EQ(despawn_calls.size(), 2u);
        EXPECT_EQ(areg(7), stack_top);
    }
}

}   // namespace
}   // namespace enemies_test

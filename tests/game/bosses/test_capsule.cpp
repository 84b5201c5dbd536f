// test_capsule.cpp — the end-of-act capsule: the parts' set-up from the variant table,
// the range test, the body before and after the opening, and the switch from the press
// through the explosions, the burst, the release and the wait over slots 1-63 to the
// results and its own deletion.
#include "boss_fixture.h"
#include "bosses/capsule.h"
#include "camera/camera.h"
#include "game_ram.h"   // scrl, joy_held
#include "items/rewards.h"
#include "level/act_end.h"
#include "level/hud.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "stand_in.h"

#include <vector>

namespace {
using namespace boss_test;
using s16 = std::int16_t;

struct SolidCall {
    u32 obj, d1, d2, d3, d4;
};
std::vector<SolidCall> solid_calls;
u32 press_obj = 0;   // the part the player lands on in the next solid contact
std::vector<u32> anim_tables;
u32 random_d0 = 0, random_d1 = 0;
int results_calls = 0;

void solid_stand_in(u32) {
    solid_calls.push_back({m68k.a[0], m68k.d[1] & 0xFFFF, m68k.d[2] & 0xFFFF, m68k.d[3] & 0xFFFF,
                           m68k.d[4] & 0xFFFF});
    if (press_obj != 0 && m68k.a[0] == press_obj) set_ram8(press_obj + obj_routine2, 1);
    kit::rts();
}
void animate_stand_in(u32) {
    anim_tables.push_back(m68k.a[1]);
    kit::rts();
}
// Not the fixture's random_stand_in: the release reads D1 on its own, so a case sets both
// words.
void random_words_stand_in(u32) {
    m68k.d[0] = random_d0;
    m68k.d[1] = random_d1;
    kit::rts();
}
void results_stand_in(u32) {
    ++results_calls;
    kit::rts();
}

constexpr u8 capsule_id = 0x3E;   // the records' type id (the family does not read it)
constexpr u16 switch_x = 0x2C80;
constexpr u16 switch_y = 0x04A0;
constexpr u32 body_slot = 40;
constexpr u32 switch_slot = 41;
// The image's variant records {routine, draw_width, draw_level, map_frame}.
constexpr u8 variants[4][4] = {{2, 0x2C, 4, 0}, {4, 0x0C, 5, 5}, {6, 0x10, 4, 3}, {8, 0x08, 3, 4}};

struct CapsuleTest : BossFixture {
    void SetUp() override {
        BossFixture::SetUp();
        solid_calls.clear();
        anim_tables.clear();
        press_obj = 0;
        random_d0 = random_d1 = 0;
        results_calls = 0;
        routine_table(capsule_routine_table,
                      {entry::capsule_init.addr, entry::capsule_body.addr,
                       entry::capsule_switch.addr, entry::capsule_body.addr,
                       entry::capsule_switch.addr, entry::capsule_explode.addr,
                       entry::capsule_release.addr, entry::capsule_wait_results.addr});
        for (u32 v = 0; v < 4; ++v)
            for (u32 i = 0; i < 4; ++i) set_rom8(capsule_variant_table + 4 * v + i, variants[v][i]);
        set_ram16(scrl, switch_x - 0xA0);
    }
    static u32 part(u32 slot, u8 variant, u16 x = switch_x, u16 y = switch_y) {
        const u32 a = make_obj(slot, capsule_id);
        set_ram8(a + obj_variant, variant);
        set_ram16(a + obj_x, x);
        set_ram16(a + obj_y, y);
        return a;
    }
    // A part after its set-up, running `routine`.
    static u32 ready(u32 slot, u8 variant, u8 routine) {
        const u32 a = part(slot, variant);
        frame(a);
        set_ram8(a + obj_routine, routine);
        return a;
    }
    static void frame(u32 a) {
        m68k.a[0] = a;
        call(entry::obj_capsule);
    }
    static std::vector<u32> records_of(u8 id) {
        std::vector<u32> out;
        for (u32 slot = 1; slot < obj_slot_count; ++slot)
            if (ram8(obj_slot_addr(slot) + obj_id) == id) out.push_back(obj_slot_addr(slot));
        return out;
    }
    static void fill_dynamic_slots_but(u32 free_count) {
        for (u32 slot = 32; slot < obj_slot_count - free_count; ++slot)
            if (ram8(obj_slot_addr(slot) + obj_id) == 0) make_obj(slot, 0x10);
    }
};

// Each variant takes routine, width, level and frame from its record; only variant 2
// gets the touch class; the part is displayed in its set-up frame without contact.
TEST_F(CapsuleTest, SetUpFromTheVariantTable) {
    for (u8 v = 0; v < 4; ++v) {
        SetUp();
        const u32 a = part(body_slot, v);
        frame(a);
        EXPECT_EQ(ram32(a + obj_sprite_map), capsule_map) << int(v);
        EXPECT_EQ(ram16(a + obj_tile_base), capsule_tile_base) << int(v);
        EXPECT_EQ(ram8(a + obj_draw_flags), 4) << int(v);
        EXPECT_EQ(ram16(a + capsule_base_y), switch_y) << int(v);
        EXPECT_EQ(ram8(a + obj_routine), variants[v][0]) << int(v);
        EXPECT_EQ(ram8(a + obj_draw_width), variants[v][1]) << int(v);
        EXPECT_EQ(ram8(a + obj_draw_level), variants[v][2]) << int(v);
        EXPECT_EQ(ram8(a + obj_map_frame), variants[v][3]) << int(v);
        EXPECT_EQ(ram8(a + obj_touch_type), v == 2 ? capsule_touch_type : 0) << int(v);
        EXPECT_EQ(ram8(a + obj_touch_count), v == 2 ? capsule_touch_count : 0) << int(v);
        EXPECT_EQ(queued(variants[v][2]), 1) << int(v);
        EXPECT_TRUE(solid_calls.empty()) << int(v);
    }
}

// Kept from the column of scrl - $80 up to $280 pixels right of it; left of that column
// the difference wraps and the part is deleted too.
TEST_F(CapsuleTest, RangeTestKeepsOrDeletes) {
    struct Case {
        u16 x;
        bool kept;
    } cases[] = {{0x1F80, true}, {0x1F7F, false}, {0x2200, true},
                 {0x227F, true}, {0x2280, false}, {0x0100, false}};
    for (const Case& c : cases) {
        SetUp();
        set_ram8(boss_clear_state, capsule_open_state);   // the open body touches nothing
        set_ram16(scrl, 0x2000);
        const u32 a = part(body_slot, 0, c.x);
        set_ram8(a + obj_routine, 2);
        set_ram8(a + obj_draw_level, 4);
        frame(a);
        EXPECT_EQ(ram8(a + obj_id), c.kept ? capsule_id : 0) << std::hex << c.x;
        EXPECT_EQ(queued(4), c.kept ? 1 : 0) << std::hex << c.x;
    }
}

// The body is solid (box $2B, $18, $18 at its x) until boss_clear_state is 2, whether
// the boss was beaten (1) or not (0); open, it lets go of a standing player and shows
// frame 2.
TEST_F(CapsuleTest, BodySolidUntilOpenThenReleasesTheRider) {
    for (u8 state : {0, 1}) {
        SetUp();
        const u32 body = ready(body_slot, 0, 2);
        set_ram8(boss_clear_state, state);
        solid_calls.clear();
        frame(body);
        ASSERT_EQ(solid_calls.size(), 1u) << int(state);
        EXPECT_EQ(solid_calls[0].obj, body);
        EXPECT_EQ(solid_calls[0].d1, 0x2Bu);
        EXPECT_EQ(solid_calls[0].d2, 0x18u);
        EXPECT_EQ(solid_calls[0].d3, 0x18u);
        EXPECT_EQ(solid_calls[0].d4, switch_x);
        EXPECT_EQ(ram8(body + obj_map_frame), 0);
        EXPECT_EQ(ram8(body + obj_id), capsule_id);
    }
    for (u8 standing : {1, 0}) {
        SetUp();
        const u32 body = ready(body_slot, 0, 2);
        set_ram8(boss_clear_state, capsule_open_state);
        set_ram8(body + obj_routine2, standing);
        set_ram8(player_status, 1u << player_status_on_object);
        solid_calls.clear();
        frame(body);
        EXPECT_TRUE(solid_calls.empty());
        EXPECT_EQ(ram8(body + obj_routine2), 0);
        EXPECT_EQ(ram8(body + obj_map_frame), capsule_open_frame);
        EXPECT_EQ(ram8(player_status),
                  standing ? 1u << player_status_in_air : 1u << player_status_on_object)
            << int(standing);
    }
}

// The explosions' offsets: x (random bits 0-7 >> 2) - 32, y bits 8-15 >> 3.
TEST_F(CapsuleTest, ExplosionOffsets) {
    struct Case {
        u32 random;
        s16 dx, dy;
    } cases[] = {{0x0000, -32, 0}, {0xFFFF, 31, 31}, {0x1234, 13 - 32, 2}};
    for (const Case& c : cases) {
        SetUp();
        const u32 sw = ready(switch_slot, 1, capsule_routine_explode);
        set_ram16(sw + capsule_timer, 5);
        set_ram8(fcnt_low_byte, 0x18);
        random_d0 = c.random;
        frame(sw);
        const auto ex = records_of(obj_id_explosion_big);
        ASSERT_EQ(ex.size(), 1u) << std::hex << c.random;
        EXPECT_EQ(ram16(ex[0] + obj_x), static_cast<u16>(switch_x + c.dx)) << std::hex << c.random;
        EXPECT_EQ(ram16(ex[0] + obj_y), static_cast<u16>(switch_y + c.dy)) << std::hex << c.random;
        EXPECT_EQ(ram16(sw + capsule_timer), 4);
        EXPECT_EQ(ram8(sw + obj_routine), capsule_routine_explode);
    }
}

// The whole sequence from the press: 60 frames of explosions, the burst of eight
// creatures (x - 28 to + 21, delays 154 down to 98), 150 frames of release (a creature
// every 8th frame, delay 12), then the wait: creatures in slots 1-63 hold the results,
// one above slot 63 does not; the results start once, and the switch deletes itself.
TEST_F(CapsuleTest, FromThePressToTheResults) {
    const u32 body = ready(body_slot, 0, 2);
    const u32 sw = ready(switch_slot, 1, 4);
    set_ram8(hud_time_running, 1);
    set_ram8(event_boss_active, 1);
    set_ram8(player_status, 1u << player_status_on_object);
    set_ram8(boss_clear_state, 0);   // not beaten: the switch does not care

    // Not pressed: solid (box $17, 8, 8), animated, at its base.
    solid_calls.clear();
    set_ram16(sw + obj_y, switch_y + 3);
    frame(sw);
    ASSERT_EQ(solid_calls.size(), 1u);
    EXPECT_EQ(solid_calls[0].d1, 0x17u);
    EXPECT_EQ(solid_calls[0].d2, 8u);
    EXPECT_EQ(solid_calls[0].d3, 8u);
    EXPECT_EQ(solid_calls[0].d4, switch_x);
    ASSERT_EQ(anim_tables.size(), 1u);
    EXPECT_EQ(anim_tables[0], capsule_anims);
    EXPECT_EQ(ram16(sw + obj_y), switch_y);
    EXPECT_EQ(ram8(sw + obj_routine), 4);
    EXPECT_EQ(ram8(joy_lock), 0);

    // The press.
    press_obj = sw;
    frame(sw);
    press_obj = 0;
    EXPECT_EQ(ram16(sw + obj_y), switch_y + 8);
    EXPECT_EQ(ram8(sw + obj_routine), capsule_routine_explode);
    EXPECT_EQ(ram16(sw + capsule_timer), capsule_explode_frames);
    EXPECT_EQ(ram8(hud_time_running), 0);
    EXPECT_EQ(ram8(event_boss_active), 0);
    EXPECT_EQ(ram8(joy_lock), 1);
    EXPECT_EQ(ram16(joy_held), capsule_joy_right);
    EXPECT_EQ(ram8(sw + obj_routine2), 0);
    EXPECT_EQ(ram8(player_status), 1u << player_status_in_air);

    // 59 frames of explosions (frame counter 1-59: seven multiples of 8).
    random_d0 = 0xFFFF;
    u32 fc = 0;
    for (int f = 1; f < 60; ++f) {
        set_ram8(fcnt_low_byte, ++fc);
        frame(sw);
        ASSERT_EQ(ram8(sw + obj_routine), capsule_routine_explode) << f;
    }
    EXPECT_EQ(records_of(obj_id_explosion_big).size(), 7u);
    EXPECT_EQ(ram8(boss_clear_state), 0);
    EXPECT_EQ(ram16(sw + obj_y), switch_y + 8);   // no longer reset from the base

    // The 60th: the burst.
    set_ram8(fcnt_low_byte, ++fc);
    frame(sw);
    EXPECT_EQ(ram8(boss_clear_state), capsule_open_state);
    EXPECT_EQ(ram8(sw + obj_routine), capsule_routine_release);
    EXPECT_EQ(ram8(sw + obj_map_frame), capsule_burst_frame);
    EXPECT_EQ(ram16(sw + capsule_timer), capsule_release_frames);
    EXPECT_EQ(ram16(sw + obj_y), switch_y + 40);
    auto creatures = records_of(obj_id_freed_creature);
    ASSERT_EQ(creatures.size(), 8u);
    for (u32 k = 0; k < 8; ++k) {
        EXPECT_EQ(ram16(creatures[k] + obj_x), switch_x - 28 + 7 * k) << k;
        EXPECT_EQ(ram16(creatures[k] + obj_y), switch_y + 40) << k;
        EXPECT_EQ(ram16(creatures[k] + creature_delay), 154 - 8 * k) << k;
    }
    // The body sees the opening in its next frame.
    frame(body);
    EXPECT_EQ(ram8(body + obj_map_frame), capsule_open_frame);

    // 150 frames of release (frame counter 61-210: 19 multiples of 8); the random words
    // give x - 6.
    random_d0 = 0;
    random_d1 = 0;
    for (int f = 1; f <= 150; ++f) {
        set_ram8(fcnt_low_byte, ++fc);
        frame(sw);
        ASSERT_EQ(ram8(sw + obj_routine), f < 150 ? capsule_routine_release : 0x0E) << f;
    }
    EXPECT_EQ(ram16(sw + capsule_timer), capsule_wait_frames);
    creatures = records_of(obj_id_freed_creature);
    ASSERT_EQ(creatures.size(), 8u + 19u);
    u32 released = 0;
    for (u32 c : creatures) {
        if (ram16(c + creature_delay) != capsule_release_delay) continue;
        ++released;
        EXPECT_EQ(ram16(c + obj_x), switch_x - 6);
        EXPECT_EQ(ram16(c + obj_y), switch_y + 40);
    }
    EXPECT_EQ(released, 19u);

    // The wait: creatures are taken away as they would leave the screen; one in a fixed
    // slot counts too, those above slot 63 do not.
    make_obj(5, obj_id_freed_creature);
    u32 above = 0;
    for (u32 c : creatures)
        if (c >= obj_slot_addr(64)) ++above;
    ASSERT_GT(above, 0u);   // the table is full enough to reach past slot 63
    frame(sw);
    EXPECT_EQ(results_calls, 0);
    for (u32 c : creatures)
        if (c < obj_slot_addr(64)) set_ram8(c + obj_id, 0);
    frame(sw);
    EXPECT_EQ(results_calls, 0);   // the one in slot 5
    set_ram8(obj_slot_addr(5) + obj_id, 0);
    make_obj(63, obj_id_freed_creature);
    frame(sw);
    EXPECT_EQ(results_calls, 0);   // slot 63 is the last one scanned
    EXPECT_EQ(ram8(sw + obj_id), capsule_id);
    set_ram8(obj_slot_addr(63) + obj_id, 0);
    frame(sw);
    EXPECT_EQ(results_calls, 1);
    EXPECT_EQ(ram8(sw + obj_id), 0);
    EXPECT_EQ(records_of(obj_id_freed_creature).size(), above);
}

// After the switch has deleted itself the main routine goes on with the cleared record
// (x 0): near the left edge of the level it queues the empty record, which the sprite
// builder skips; the slot stays free.
TEST_F(CapsuleTest, DeletedSwitchIsQueuedEmptyAndSkipped) {
    set_ram16(scrl, 0);
    const u32 sw = part(switch_slot, 1, 0x0100, 0x0080);
    frame(sw);
    set_ram8(sw + obj_routine, 0x0E);
    for (u32 l = 0; l < display_queue_levels; ++l)
        set_ram16(display_queue + l * display_queue_level_size, 0);
    frame(sw);
    EXPECT_EQ(results_calls, 1);
    EXPECT_EQ(ram8(sw + obj_id), 0);
    EXPECT_EQ(queued(0), 1);   // the cleared record's draw_level is 0
    call(entry::sprites_build_table);
    EXPECT_EQ(ram8(sprite_count), 0);
    EXPECT_EQ(ram8(sw + obj_id), 0);
    EXPECT_EQ(ram8(sw + obj_draw_flags), 0);
}

// Short of slots: the burst ends with the creatures it could make, its other changes
// made; the release and the explosions skip a frame without a slot, the timer runs on.
TEST_F(CapsuleTest, ShortOfSlots) {
    const u32 sw = ready(switch_slot, 1, capsule_routine_explode);
    set_ram16(sw + capsule_timer, 1);
    fill_dynamic_slots_but(3);
    set_ram8(fcnt_low_byte, 1);
    frame(sw);
    EXPECT_EQ(records_of(obj_id_freed_creature).size(), 3u);
    EXPECT_EQ(ram8(boss_clear_state), capsule_open_state);
    EXPECT_EQ(ram8(sw + obj_routine), capsule_routine_release);
    EXPECT_EQ(ram16(sw + capsule_timer), capsule_release_frames);
    EXPECT_EQ(ram16(sw + obj_y), switch_y + 32);

    set_ram8(fcnt_low_byte, 8);
    frame(sw);   // release: no slot
    EXPECT_EQ(records_of(obj_id_freed_creature).size(), 3u);
    EXPECT_EQ(ram16(sw + capsule_timer), capsule_release_frames - 1);
    set_ram8(sw + obj_routine, capsule_routine_explode);
    set_ram16(sw + capsule_timer, 9);
    frame(sw);   // explosion: no slot
    EXPECT_TRUE(records_of(obj_id_explosion_big).empty());
    EXPECT_EQ(ram16(sw + capsule_timer), 8);
}

// The release's offsets: -6 to +25 with the second random word positive, negated when it
// is negative.
TEST_F(CapsuleTest, ReleaseOffsets) {
    struct Case {
        u32 d0, d1;
        s16 dx;
    } cases[] = {{0x0000, 0x0000, -6}, {0x001F, 0x7FFF, 25},  {0xFFE0, 0x0001, -6},
                 {0x0000, 0x8000, 6},  {0x001F, 0xFFFF, -25}, {0x0006, 0x8000, 0}};
    for (const Case& c : cases) {
        SetUp();
        const u32 sw = ready(switch_slot, 1, capsule_routine_release);
        set_ram16(sw + capsule_timer, 20);
        set_ram8(fcnt_low_byte, 0x10);
        random_d0 = c.d0;
        random_d1 = c.d1;
        frame(sw);
        const auto cr = records_of(obj_id_freed_creature);
        ASSERT_EQ(cr.size(), 1u);
        EXPECT_EQ(ram16(cr[0] + obj_x), static_cast<u16>(switch_x + c.dx))
            << std::hex << c.d0 << " " << c.d1;
        EXPECT_EQ(ram16(cr[0] + creature_delay), capsule_release_delay);
    }
}

}   // namespace

GAME_STAND_IN(obj_solid_contact, solid_stand_in)
GAME_STAND_IN(obj_animate, animate_stand_in)
GAME_STAND_IN(math_random, random_words_stand_in)
GAME_STAND_IN(act_clear_results, results_stand_in)

// Floor-and-ceiling platform, shot spawner and shots, bubble source and bubbles, water-line
// decoration: set-up from their tables, the per-frame routines' timing and edges, on the
// real bus and the game's dispatch table. Terrain probes, the on-screen test, the random
// numbers, the animation step, solid contact and the display-or-despawn stub are recorder
// stand-ins; the display queue, delete, free-slot search, movement, sine, the air refill
// and sound run as translated.
#include <deque>

#include "camera/camera.h"
#include "game_ram.h"   // scrl, level_frames
#include "hazards/shot_spawner.h"
#include "level/level.h"
#include "objects/contact.h"
#include "objects/display_or_despawn.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_scene_fixture.h"
#include "platforms/floor_ceiling_platform.h"
#include "player/player.h"
#include "player/player_frame.h"
#include "player/player_move.h"
#include "scenery/bubble_source.h"
#include "scenery/water_line_decor.h"
#include "stand_in.h"

using namespace objects_scene_test;

namespace {

using i16 = std::int16_t;

// What the stand-ins answer and what they saw.
struct Stubs {
    int contact_calls = 0;
    u32 contact_d[5] = {};   // D1-D4 at the call (index 1-4)
    u32 contact_result = 0;
    i16 floor = 0x40, ceiling = 0x40, wall = 0x40;   // D1 the probes answer
    int floor_calls = 0, ceiling_calls = 0, left_calls = 0, right_calls = 0;
    u32 wall_d3 = 0;
    bool on_screen = true;
    std::deque<u32> random;   // math_random's results, 0 once used up
    int random_calls = 0;
    int animate_calls = 0;
    u32 animate_table = 0;
};
Stubs stubs;

void solid_contact_stub(u32) {
    ++stubs.contact_calls;
    for (int r = 1; r <= 4; ++r) stubs.contact_d[r] = m68k.d[r];
    m68k.d[4] = stubs.contact_result;
    kit::rts();
}
void floor_stub(u32) {
    ++stubs.floor_calls;
    m68k.d[1] = static_cast<u16>(stubs.floor);
    kit::rts();
}
void ceiling_stub(u32) {
    ++stubs.ceiling_calls;
    m68k.d[1] = static_cast<u16>(stubs.ceiling);
    kit::rts();
}
void wall_left_stub(u32) {
    ++stubs.left_calls;
    stubs.wall_d3 = m68k.d[3];
    m68k.d[1] = static_cast<u16>(stubs.wall);
    kit::rts();
}
void wall_right_stub(u32) {
    ++stubs.right_calls;
    stubs.wall_d3 = m68k.d[3];
    m68k.d[1] = static_cast<u16>(stubs.wall);
    kit::rts();
}
// Z set (D0 = 0) on screen, as the translated test answers.
void on_screen_stub(u32) {
    kit::moveq(kit::D0, stubs.on_screen ? 0 : 1, 0);
    kit::rts();
}
void random_stub(u32) {
    ++stubs.random_calls;
    u32 v = 0;
    if (!stubs.random.empty()) {
        v = stubs.random.front();
        stubs.random.pop_front();
    }
    m68k.d[0] = v;
    kit::rts();
}
void animate_stub(u32) {
    ++stubs.animate_calls;
    stubs.animate_table = areg(1);
    kit::rts();
}

}   // namespace

GAME_STAND_IN(obj_goto_display_or_despawn, objects_scene_test::stub_display_or_despawn)
GAME_STAND_IN(obj_solid_contact, solid_contact_stub)
GAME_STAND_IN(obj_floor_distance, floor_stub)
GAME_STAND_IN(obj_ceiling_distance, ceiling_stub)
GAME_STAND_IN(obj_wall_distance_left, wall_left_stub)
GAME_STAND_IN(obj_wall_distance_right, wall_right_stub)
GAME_STAND_IN(obj_check_on_screen, on_screen_stub)
GAME_STAND_IN(math_random, random_stub)
GAME_STAND_IN(obj_animate, animate_stub)

namespace {

constexpr u32 slot = 40;

struct FamilyFixture : ObjectsSceneFixture {
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        stubs = Stubs{};
        routine_table(fcp_routines, {entry::obj_floor_ceiling_platform_init.addr,
                                     entry::obj_floor_ceiling_platform_main.addr});
        routine_table(shot_routines,
                      {entry::obj_shot_spawner_init.addr, entry::obj_shot_spawner_fire.addr,
                       entry::obj_shot_spawner_shot_init.addr,
                       entry::obj_shot_spawner_shot_fly.addr});
        routine_table(bubble_routines,
                      {entry::obj_bubble_source_init.addr, entry::obj_bubble_source_grow.addr,
                       entry::obj_bubble_source_rise.addr, entry::obj_bubble_source_burst.addr,
                       entry::obj_goto_delete_b_01280E.addr, entry::obj_bubble_source_emit.addr});
        routine_table(decor_routines, {entry::obj_water_line_decor_init.addr,
                                       entry::obj_water_line_decor_animate.addr,
                                       entry::obj_goto_display_or_despawn_012B24.addr,
                                       entry::obj_water_line_decor_follow.addr,
                                       entry::obj_water_line_decor_priority.addr});
        // Every platform type is the bare return unless a test says otherwise.
        for (u32 t = 0; t < 16; ++t) fcp_type(t, entry::obj_dropping_platform_still);
        set_ram16(scrl, 0x1000);
        player(0, 0);
    }
    static void fcp_type(u32 t, kit::Routine r) {
        set_rom16(fcp_type_table + 2 * t, r.addr - fcp_type_table);
    }
    static u32 object(u8 id, u16 x, u16 y, u8 variant, u32 at = slot) {
        const u32 o = make_obj(at, id);
        set_ram16(o + obj_x, x);
        set_ram16(o + obj_y, y);
        set_ram8(o + obj_variant, variant);
        m68k.a[0] = o;
        return o;
    }
    static void run(u32 o, kit::Routine main) {
        m68k.a[0] = o;
        call(main);
    }
    // Slots 32-127 other than `except` that hold an object of type `id`.
    static std::vector<u32> objects_of(u8 id, u32 except) {
        std::vector<u32> found;
        for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s) {
            const u32 a = obj_slot_addr(s);
            if (a != except && ram8(a + obj_id) == id) found.push_back(a);
        }
        return found;
    }
    static void fill_dynamic_slots(u32 except) {
        for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s)
            if (obj_slot_addr(s) != except) set_ram8(obj_slot_addr(s) + obj_id, 0x7F);
    }
};

// ---- Floor-and-ceiling platform ------------------------------------------------------------

constexpr u16 px = 0x1100, py = 0x0200;

// Size entry (variant >> 4) & 7 and the dip for every type but 0 and 7; routine 2 runs in
// the set-up frame (the platform is queued, and solid at once: draw_flags bit 7 is not set
// by the set-up, so no contact yet).
TEST_F(FamilyFixture, PlatformInitFromVariant) {
    struct Case {
        const char* name;
        u8 variant;
        u8 frame, dip;
    };
    const Case cases[] = {
        {"type 5 size 3", 0x35, 3, 1},
        {"type 0", 0x20, 2, 0},
        {"type 7", 0x17, 1, 0},
        {"type 15 size 0", 0x0F, 0, 1},
    };
    set_rom_bytes(fcp_size_table, {0x10, 0x08, 0x18, 0x0C, 0x20, 0x10, 0x28, 0x14});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 o = object(0x56, px, py, c.variant);
        const u16 q = queued(3);
        call(entry::obj_floor_ceiling_platform);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram8(o + obj_map_frame), c.frame);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x10u + 8 * c.frame);
        EXPECT_EQ(ram8(o + obj_half_height), 0x08u + 4 * c.frame);
        EXPECT_EQ(ram8(o + fcp_dip), c.dip);
        EXPECT_EQ(ram16(o + fcp_base_x), px);
        EXPECT_EQ(ram16(o + fcp_base_y), py);
        EXPECT_EQ(ram16(o + obj_tile_base), fcp_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_flags), 4u);
        EXPECT_EQ(ram32(o + obj_sprite_map), fcp_map);
        EXPECT_EQ(queued(3), q + 1);
    }
    EXPECT_EQ(stubs.contact_calls, 0);
}

// Drawn: contact with D1 = draw_width + $B, D2 = half_height, D3 = half_height + 1, D4 =
// the x before the type routine (here the fall part, which moves nothing), and
// fcp_contact = the low byte of the result. Not drawn: no contact and no dip, but the
// type routine runs.
TEST_F(FamilyFixture, PlatformSolidOnlyWhileDrawn) {
    fcp_type(1, entry::obj_floor_ceiling_platform_fall);
    const u32 o = object(0x56, px, py, 0x01);
    call(entry::obj_floor_ceiling_platform);
    set_ram8(o + obj_draw_width, 0x20);
    set_ram8(o + obj_half_height, 0x0C);
    set_ram8(o + obj_status, 1u << status_player_standing);
    stubs.contact_result = 0x1234FFFF;
    run(o, entry::obj_floor_ceiling_platform);   // not drawn
    EXPECT_EQ(stubs.contact_calls, 0);
    EXPECT_EQ(ram8(o + fcp_dip_angle), 0u);
    EXPECT_EQ(ram16(o + obj_yvel), 16u);   // the set-up frame and this one
    set_ram8(o + obj_draw_flags, 0x84);
    run(o, entry::obj_floor_ceiling_platform);
    EXPECT_EQ(stubs.contact_calls, 1);
    EXPECT_EQ(stubs.contact_d[1] & 0xFFFF, 0x2Bu);
    EXPECT_EQ(stubs.contact_d[2] & 0xFFFF, 0x0Cu);
    EXPECT_EQ(stubs.contact_d[3] & 0xFFFF, 0x0Du);
    EXPECT_EQ(stubs.contact_d[4] & 0xFFFF, px);
    EXPECT_EQ(ram8(o + fcp_contact), 0xFFu);
    EXPECT_EQ(ram8(o + fcp_dip_angle), 4u);
}

// The dip: 16 standing frames take the angle to $40 and y to base + 4 (sine $100 x $400
// = $40000); further frames leave y alone; 16 frames after the player leaves it is back.
TEST_F(FamilyFixture, PlatformDipsUnderThePlayerAndReturns) {
    const u32 o = object(0x56, px, py, 0x02);
    call(entry::obj_floor_ceiling_platform);
    set_ram8(o + obj_draw_flags, 0x84);
    set_ram8(o + obj_status, 1u << status_player_standing);
    for (int f = 0; f < 16; ++f) run(o, entry::obj_floor_ceiling_platform);
    EXPECT_EQ(ram8(o + fcp_dip_angle), 0x40u);
    EXPECT_EQ(ram16(o + obj_y), py + 4);
    set_ram16(o + obj_y, py + 9);   // the angle does not move: y is not written
    run(o, entry::obj_floor_ceiling_platform);
    EXPECT_EQ(ram16(o + obj_y), py + 9);
    set_ram8(o + obj_status, 0);
    for (int f = 0; f < 15; ++f) run(o, entry::obj_floor_ceiling_platform);
    EXPECT_EQ(ram8(o + fcp_dip_angle), 4u);
    run(o, entry::obj_floor_ceiling_platform);
    EXPECT_EQ(ram8(o + fcp_dip_angle), 0u);
    EXPECT_EQ(ram16(o + obj_y), py);
}

// The range test uses the start x: a platform whose x is on screen but whose start x is
// out of range is deleted, its respawn byte untouched; the scene hook can end the routine
// before it.
TEST_F(FamilyFixture, PlatformRangeOnStartX) {
    const u32 o = object(0x56, px, py, 0x00);
    set_ram8(o + obj_respawn_slot, 5);
    set_ram8(respawn_flags + 2 + 5, 0x80);
    call(entry::obj_floor_ceiling_platform);
    set_ram16(o + fcp_base_x, 0x1800);
    hook_skip_point = 0x0120A2;
    run(o, entry::obj_floor_ceiling_platform);
    EXPECT_EQ(ram8(o + obj_id), 0x56u);
    hook_skip_point = 0;
    run(o, entry::obj_floor_ceiling_platform);
    EXPECT_EQ(ram8(o + obj_id), 0u);
    EXPECT_EQ(ram8(respawn_flags + 2 + 5), 0x80u);
}

// The type parts on their own, as the type routines reach them.
TEST_F(FamilyFixture, PlatformFallRiseAndCreep) {
    // Fall with the bottom 3 pixels inside the floor: y up by 2, stopped, type 0.
    u32 o = object(0x56, px, py, 0x31);
    set_ram16(o + obj_yvel, 0x100);
    stubs.floor = -3;
    call(entry::obj_floor_ceiling_platform_fall);
    EXPECT_EQ(ram16(o + obj_y), py - 2);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    EXPECT_EQ(ram8(o + obj_variant), 0u);
    // Not yet on the floor: only the speed.
    o = object(0x56, px, py, 0x31);
    stubs.floor = 0;
    call(entry::obj_floor_ceiling_platform_fall);
    EXPECT_EQ(ram16(o + obj_y), py);
    EXPECT_EQ(ram16(o + obj_yvel), 8u);
    EXPECT_EQ(ram8(o + obj_variant), 0x31u);
    // Rise with the top 3 pixels inside the ceiling: y down by 3, stopped, type 0.
    o = object(0x56, px, py, 0x32);
    stubs.ceiling = -3;
    call(entry::obj_floor_ceiling_platform_rise);
    EXPECT_EQ(ram16(o + obj_y), py + 3);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    EXPECT_EQ(ram8(o + obj_variant), 0u);
    o = object(0x56, px, py, 0x32);
    stubs.ceiling = 1;
    call(entry::obj_floor_ceiling_platform_rise);
    EXPECT_EQ(ram16(o + obj_yvel), 0xFFF8u);
    EXPECT_EQ(ram8(o + obj_variant), 0x32u);
    // Creep: the step is limited to 2 pixels up; a ceiling overlap pushes it back down.
    struct Creep {
        const char* name;
        i16 step, ceiling;
        u16 y;
    };
    const Creep creeps[] = {
        {"step -5", -5, 4, py - 2},
        {"step -2", -2, 4, py - 2},
        {"step +1", 1, 4, py + 1},
        {"into the ceiling", -2, -1, py - 1},
    };
    for (const Creep& c : creeps) {
        SCOPED_TRACE(c.name);
        o = object(0x56, px, py, 0x33);
        stubs.ceiling = c.ceiling;
        m68k.d[0] = static_cast<u16>(c.step);
        call(entry::obj_floor_ceiling_platform_creep);
        EXPECT_EQ(ram16(o + obj_y), c.y);
        EXPECT_EQ(ram8(o + obj_variant), 0x33u);
        EXPECT_EQ(ram16(o + obj_yvel), 0u);
    }
}

// The delay part decides on the Z flag it is entered with.
TEST_F(FamilyFixture, PlatformDelayPart) {
    struct Case {
        const char* name;
        bool z, standing;
        u16 delay_in, delay_out;
        u8 variant_out, dip_out;
    };
    const Case cases[] = {
        {"armed while standing", true, true, 0, 30, 0x24, 1},
        {"not armed without the player", true, false, 0, 0, 0x24, 1},
        {"counting", false, false, 5, 4, 0x24, 1},
        {"runs out", false, true, 1, 0, 0x25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 o = object(0x56, px, py, 0x24);
        set_ram8(o + fcp_dip, 1);
        set_ram16(o + fcp_delay, c.delay_in);
        set_ram8(o + obj_status, c.standing ? 1u << status_player_standing : 0);
        call_with_z(entry::obj_floor_ceiling_platform_delay, c.z);
        EXPECT_EQ(ram16(o + fcp_delay), c.delay_out);
        EXPECT_EQ(ram8(o + obj_variant), c.variant_out);
        EXPECT_EQ(ram8(o + fcp_dip), c.dip_out);
    }
}

// ---- Shot spawner and shots -----------------------------------------------------------------

constexpr u16 sx = 0x1100, sy = 0x0300;

struct ShotFixture : FamilyFixture {
    // Frames (the start-up frame is 1) in which the launcher made a shot, over `frames`
    // frames; every shot is removed again at once.
    std::vector<int> shot_frames(u32 launcher, int frames) {
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            run(launcher, entry::obj_shot_spawner);
            for (u32 s : objects_of(obj_id_shot_spawner, launcher)) {
                out.push_back(f);
                make_obj((s - obj_table) / obj_record_size, 0);
            }
        }
        return out;
    }
};

// Period P: the first shot in frame P counted from the start-up frame, then every P; a
// period byte of 0 counts 256 frames.
TEST_F(ShotFixture, PeriodFromTheTable) {
    set_rom_bytes(shot_period_table, {0x05, 0x00, 0x03});
    const u32 o = object(obj_id_shot_spawner, sx, sy, 0xF2);
    EXPECT_EQ(shot_frames(o, 10), (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(ram8(o + obj_variant), 2u);
    EXPECT_EQ(ram8(o + shot_period), 3u);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    const u32 p = object(obj_id_shot_spawner, sx, sy, 0x01);
    EXPECT_EQ(shot_frames(p, 513), (std::vector<int>{256, 512}));
}

// A countdown that runs out off screen or with no free slot loses that shot and starts
// again from the period.
TEST_F(ShotFixture, LostShotsRestartTheCountdown) {
    set_rom_bytes(shot_period_table, {0x04});
    const u32 o = object(obj_id_shot_spawner, sx, sy, 0x00);
    stubs.on_screen = false;
    EXPECT_TRUE(shot_frames(o, 4).empty());
    stubs.on_screen = true;
    fill_dynamic_slots(o);
    for (int f = 0; f < 4; ++f) run(o, entry::obj_shot_spawner);
    EXPECT_EQ(ram8(o + obj_anim_timer), 4u);
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s)
        if (obj_slot_addr(s) != o) set_ram8(obj_slot_addr(s) + obj_id, 0);
    EXPECT_EQ(shot_frames(o, 4), (std::vector<int>{4}));
}

// The new shot: type $62 with routine 4 at the launcher's place with its draw flags and
// status; run once it sets itself up 8 pixels lower, flies toward the launcher's facing
// (left without x-flip) and has moved 2 pixels in that frame; the firing sound is $AE.
TEST_F(ShotFixture, ShotSetUpAndDirection) {
    set_rom_bytes(shot_period_table, {0x01});
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "x-flipped" : "not flipped");
        const u32 o = object(obj_id_shot_spawner, sx, sy, 0x00);
        set_ram8(o + obj_status, flip ? 1 : 0);
        set_ram8(o + obj_draw_flags, flip ? 0x85 : 0x84);
        call(entry::obj_shot_spawner);
        const std::vector<u32> shots = objects_of(obj_id_shot_spawner, o);
        ASSERT_EQ(shots.size(), 1u);
        const u32 s = shots[0];
        EXPECT_EQ(ram8(s + obj_routine), 4u);
        EXPECT_EQ(ram16(s + obj_x), sx);
        EXPECT_EQ(ram16(s + obj_y), sy);
        EXPECT_EQ(ram8(s + obj_status), flip ? 1u : 0u);
        set_ram8(snd_queue_b, 0);
        set_ram16(level_frames, 1);   // no picture change in this frame
        run(s, entry::obj_shot_spawner);
        EXPECT_EQ(ram8(s + obj_routine), 6u);
        EXPECT_EQ(ram16(s + obj_xvel), flip ? 0x200u : 0xFE00u);
        EXPECT_EQ(ram16(s + obj_x), flip ? sx + 2 : sx - 2);
        EXPECT_EQ(ram16(s + obj_y), sy + 8);
        EXPECT_EQ(ram8(s + obj_touch_type), shot_touch_type);
        EXPECT_EQ(ram8(s + obj_map_frame), 2u);
        EXPECT_EQ(ram16(s + obj_tile_base), shot_tile_base);
        EXPECT_EQ(ram8(s + obj_half_width), 8u);
        EXPECT_EQ(ram8(snd_queue_b), sound_shot);
        EXPECT_EQ(stubs.wall_d3 & 0xFFFF, flip ? 8u : 0xFFF8u);
        make_obj((o - obj_table) / obj_record_size, 0);
        make_obj((s - obj_table) / obj_record_size, 0);
    }
}

// Flight: the picture alternates in frames whose level_frames low bits are 0; a probe
// inside a wall deletes the shot and its frame ends there: the cleared slot is neither
// queued nor tested again (with the camera near x 0 the test would queue it).
TEST_F(ShotFixture, ShotFlightAndWallHit) {
    set_ram16(scrl, 0x0080);
    const u32 s = object(obj_id_shot_spawner, 0x0100, sy, 0);
    set_ram8(s + obj_routine, 6);
    set_ram8(s + obj_map_frame, 2);
    set_ram16(s + obj_xvel, 0xFE00);
    set_ram16(level_frames, 0x0107);
    run(s, entry::obj_shot_spawner);
    EXPECT_EQ(ram8(s + obj_map_frame), 2u);
    set_ram16(level_frames, 0x0108);
    run(s, entry::obj_shot_spawner);
    EXPECT_EQ(ram8(s + obj_map_frame), 3u);
    EXPECT_EQ(stubs.left_calls, 2);
    const u16 q = queued(0);
    stubs.wall = -1;
    run(s, entry::obj_shot_spawner);
    EXPECT_EQ(ram8(s + obj_id), 0u);
    EXPECT_EQ(queued(0), q);
    // The right-hand probe's result: inside a wall deletes, else nothing.
    const u32 r = object(obj_id_shot_spawner, 0x0100, sy, 0);
    m68k.d[1] = 0;
    call(entry::obj_shot_spawner_shot_hit_right);
    EXPECT_EQ(ram8(r + obj_id), obj_id_shot_spawner);
    m68k.d[1] = 0xFFFF;
    call(entry::obj_shot_spawner_shot_hit_right);
    EXPECT_EQ(ram8(r + obj_id), 0u);
}

// ---- Bubble source and bubbles --------------------------------------------------------------

constexpr u16 bx = 0x1100, by = 0x0400, water = 0x0300;

struct BubbleFixture : FamilyFixture {
    void SetUp() override {
        FamilyFixture::SetUp();
        set_ram16(split_height, water);
        // Four overlapping lists: byte i = $10 + i.
        std::vector<u8> lists;
        for (u8 i = 0; i < 18; ++i) lists.push_back(0x10 + i);
        set_rom_bytes(bubble_size_lists, lists);
        for (u32 i = 0; i < 128; ++i) set_rom8(bubble_wobble_table + i, i - 64);
    }
    // Bubbles made this frame (slots other than the source), cleared again.
    std::vector<u8> take_bubbles(u32 source) {
        std::vector<u8> kinds;
        for (u32 b : objects_of(obj_id_bubble_source, source)) {
            kinds.push_back(ram8(b + obj_variant));
            make_obj((b - obj_table) / obj_record_size, 0);
        }
        return kinds;
    }
};

// A source of period 0 starts its first burst in its first frame below the water line
// (a redraw while v & 7 is 6 or 7); v = $0A gives 3 bubbles from the list at +8, read
// backwards from index 2; every burst is marked, and a draw with low bits 0 makes the
// first bubble the breathable one. Gaps: the timer takes the drawn value & $1F.
TEST_F(BubbleFixture, SourceBurstAndBreathableChoice) {
    const u32 o = object(obj_id_bubble_source, bx, by, 0x80);
    stubs.random = {0x0E, 0x0A,          // the burst: redraw, then size 2 and list 8
                    0x23, 0x05, 0x04};   // gap 3, x offset 5 - 8, breathable draw 0
    call(entry::obj_bubble_source);
    EXPECT_EQ(ram8(o + obj_routine), 10u);
    EXPECT_EQ(ram8(o + obj_anim_id), bubble_anim_source);
    EXPECT_EQ(ram32(o + bubble_size_list), bubble_size_lists + 8);
    EXPECT_EQ(ram8(o + bubble_burst_left), 1u);
    EXPECT_EQ(ram16(o + bubble_burst_flags), 0xC001u);
    EXPECT_EQ(ram16(o + bubble_timer), 3u);
    const std::vector<u32> made = objects_of(obj_id_bubble_source, o);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(ram8(made[0] + obj_variant), bubble_variant_breathable);
    EXPECT_EQ(ram16(made[0] + obj_x), bx - 3);
    EXPECT_EQ(ram16(made[0] + obj_y), by);
    EXPECT_EQ(queued(1), 1u);   // below the water line
    EXPECT_EQ(stubs.animate_calls, 1);
    EXPECT_EQ(stubs.animate_table, bubble_anims);
    take_bubbles(o);
    // Three frames of gap, then the next bubble: its breathable draw is not made again.
    stubs.random = {0x00, 0x08};
    for (int f = 0; f < 3; ++f) run(o, entry::obj_bubble_source);
    EXPECT_TRUE(take_bubbles(o).empty());
    run(o, entry::obj_bubble_source);
    EXPECT_EQ(take_bubbles(o), (std::vector<u8>{0x10 + 8 + 1}));
    // The last one ends the burst: the pause is $80 + (v & $7F) on top of its gap 2.
    stubs.random = {0x02, 0x08, 0x01, 0x15};
    run(o, entry::obj_bubble_source);
    EXPECT_EQ(take_bubbles(o), (std::vector<u8>{0x10 + 8}));
    EXPECT_EQ(ram16(o + bubble_burst_flags), 0u);
    EXPECT_EQ(ram16(o + bubble_timer), 2u + 0x80 + 0x15);
}

// A marked burst whose last bubble finds no slot ends without a breathable bubble; the
// lost bubble draws no x and no breathable choice, and the burst's timing is unchanged.
TEST_F(BubbleFixture, MarkedBurstLosesItsLastBubble) {
    const u32 o = object(obj_id_bubble_source, bx, by, 0x81);
    set_ram8(o + obj_routine, 10);
    set_ram8(o + obj_draw_flags, 0x84);
    set_ram8(o + bubble_large_period, 1);
    set_ram8(o + bubble_large_countdown, 0);   // this burst is marked
    set_ram16(o + bubble_timer, 0);
    stubs.random = {0x01,                // two bubbles from list 0
                    0x00, 0x00, 0x01};   // gap 0, x offset, not breathable
    run(o, entry::obj_bubble_source);
    EXPECT_EQ(take_bubbles(o), (std::vector<u8>{0x11}));
    EXPECT_EQ(ram16(o + bubble_burst_flags), 0x8001u);
    EXPECT_EQ(ram8(o + bubble_large_countdown), 1u);
    fill_dynamic_slots(o);
    stubs.random = {0x04, 0x10};   // gap 4, pause $80 + $10
    const int calls = stubs.random_calls;
    run(o, entry::obj_bubble_source);
    EXPECT_EQ(stubs.random_calls - calls, 2);
    EXPECT_EQ(ram16(o + bubble_burst_flags), 0u);
    EXPECT_EQ(ram16(o + bubble_timer), 4u + 0x80 + 0x10);
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s)
        if (obj_slot_addr(s) != o) {
            EXPECT_NE(ram8(obj_slot_addr(s) + obj_variant), 2u);
        }
}

// An idle source at or above the water line neither counts, animates nor is drawn; one
// not drawn in the last build does not count; a running burst goes on above the line.
TEST_F(BubbleFixture, IdleSourceWaits) {
    const u32 o = object(obj_id_bubble_source, bx, water, 0x80);
    set_ram8(o + obj_routine, 10);
    set_ram8(o + obj_draw_flags, 0x84);
    set_ram16(o + bubble_timer, 5);   // draw_level 0: queued at level 0
    run(o, entry::obj_bubble_source);
    EXPECT_EQ(ram16(o + bubble_timer), 5u);
    EXPECT_EQ(stubs.animate_calls, 0);
    EXPECT_EQ(queued(0), 0u);
    set_ram16(o + obj_y, water + 1);
    set_ram8(o + obj_draw_flags, 0x04);
    run(o, entry::obj_bubble_source);
    EXPECT_EQ(ram16(o + bubble_timer), 5u);
    EXPECT_EQ(queued(0), 1u);
    // A burst under way at the water line makes its bubble.
    set_ram16(o + obj_y, water);
    set_ram16(o + bubble_burst_flags, 1);
    set_ram8(o + bubble_burst_left, 3);
    set_ram32(o + bubble_size_list, bubble_size_lists);
    set_ram16(o + bubble_timer, 0);
    run(o, entry::obj_bubble_source);
    EXPECT_EQ(take_bubbles(o), (std::vector<u8>{0x13}));
    EXPECT_EQ(stubs.animate_calls, 1);
}

// A bubble: set up from its variant with the rise speed and a random wobble phase; it
// wobbles about its base x, rises, turns breathable at frame 6 and bursts at the water
// line (animation + 3); not drawn in the last build it is deleted.
TEST_F(BubbleFixture, BubbleRisesWobblesAndBursts) {
    const u32 b = object(obj_id_bubble_source, bx, water + 2, 0x01);
    stubs.random = {0x47};
    call(entry::obj_bubble_source);
    EXPECT_EQ(ram8(b + obj_routine), 2u);
    EXPECT_EQ(ram8(b + obj_anim_id), 1u);
    EXPECT_EQ(ram8(b + obj_angle), 0x48u);
    EXPECT_EQ(ram16(b + obj_x), bx + 0x47 - 64);
    EXPECT_EQ(ram16(b + bubble_base_x), bx);
    EXPECT_EQ(ram16(b + obj_yvel), 0xFF78u);
    EXPECT_EQ(ram8(b + bubble_breathable), 0u);
    EXPECT_EQ(queued(1), 1u);
    set_ram8(b + obj_map_frame, 6);
    run(b, entry::obj_bubble_source);
    EXPECT_EQ(ram8(b + bubble_breathable), 1u);
    set_ram8(b + obj_map_frame, 7);
    run(b, entry::obj_bubble_source);   // y is now at the water line
    EXPECT_EQ(ram8(b + bubble_breathable), 1u);
    EXPECT_EQ(ram8(b + obj_routine), 6u);
    EXPECT_EQ(ram8(b + obj_anim_id), 4u);
    set_ram8(b + obj_draw_flags, 0x04);
    run(b, entry::obj_bubble_source);
    EXPECT_EQ(ram8(b + obj_id), 0u);
}

// The touch box of a breathable bubble: 1 to 16 pixels below it, 15 left to 16 right of
// it; nothing while the player's touch response is locked or before frame 6.
TEST_F(BubbleFixture, BreathTouchEdges) {
    struct Case {
        const char* name;
        int dx, dy;
        u8 lock, breathable;
        bool breath;
    };
    const Case cases[] = {
        {"16 below", 0, 16, 0, 1, true},
        {"level with it", 0, 0, 0, 1, false},
        {"1 below", 0, 1, 0, 1, true},
        {"17 below", 0, 17, 0, 1, false},
        {"15 left", -15, 8, 0, 1, true},
        {"16 left", -16, 8, 0, 1, false},
        {"16 right", 16, 8, 0, 1, true},
        {"17 right", 17, 8, 0, 1, false},
        {"locked", 0, 8, 0x80, 1, false},
        {"not yet breathable", 0, 8, 0, 0, false},
        {"lock bit 0 only", 0, 8, 0x01, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player(static_cast<u16>(bx + c.dx), static_cast<u16>(by + c.dy));
        set_ram16(obj0 + obj_xvel, 0x300);
        set_ram8(player_ctrl_lock, c.lock);
        set_ram16(air_left, 5);
        const u32 b = object(obj_id_bubble_source, bx, by, 0x01);
        set_ram8(b + obj_routine, 4);
        set_ram8(b + obj_draw_flags, 0x84);
        set_ram16(b + bubble_base_x, bx);
        set_ram8(b + obj_angle, 0x40);   // wobble 0
        set_ram8(b + bubble_breathable, c.breathable);
        run(b, entry::obj_bubble_source);
        EXPECT_EQ(ram8(b + obj_routine), c.breath ? 6u : 4u);
        EXPECT_EQ(ram16(air_left), c.breath ? 30u : 5u);
        EXPECT_EQ(ram16(obj0 + obj_xvel), c.breath ? 0u : 0x300u);
    }
}

// A breath stops the player in the air-intake pose with 35 frames of input lock and sound
// $AD; rolled up he stands again, 5 pixels higher.
TEST_F(BubbleFixture, BreathEffectsOnThePlayer) {
    for (bool rolled : {false, true}) {
        SCOPED_TRACE(rolled ? "rolled" : "standing");
        player(bx, by + 8, rolled ? player_roll_half_height : player_stand_half_height);
        set_ram8(obj0 + obj_half_width, rolled ? player_roll_half_width : 9);
        set_ram16(obj0 + obj_yvel, 0x123);
        set_ram16(obj0 + obj_inertia, 0x456);
        set_ram8(obj0 + obj_jump_flag, 1);
        set_ram8(obj0 + obj_status, rolled ? 0x37 : 0x33);
        set_ram8(snd_queue_b, 0);
        const u32 b = object(obj_id_bubble_source, bx, by, 0x02);
        set_ram8(b + obj_routine, 4);
        set_ram8(b + obj_anim_id, 2);
        set_ram8(b + obj_draw_flags, 0x84);
        set_ram16(b + bubble_base_x, bx);
        set_ram8(b + obj_angle, 0x40);
        set_ram8(b + bubble_breathable, 1);
        run(b, entry::obj_bubble_source);
        EXPECT_EQ(ram16(obj0 + obj_yvel), 0u);
        EXPECT_EQ(ram16(obj0 + obj_inertia), 0u);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), player_anim_air_intake);
        EXPECT_EQ(ram16(obj0 + obj_input_lock), breath_input_lock);
        EXPECT_EQ(ram8(obj0 + obj_jump_flag), 0u);
        EXPECT_EQ(ram8(obj0 + obj_status), 0x03u);
        EXPECT_EQ(ram8(obj0 + obj_half_height), player_stand_half_height);
        EXPECT_EQ(ram8(obj0 + obj_half_width), player_stand_half_width);
        EXPECT_EQ(ram16(obj0 + obj_y), rolled ? by + 3 : by + 8);
        EXPECT_EQ(ram8(snd_queue_b), sound_breath);
        EXPECT_EQ(ram8(b + obj_anim_id), 5u);
    }
}

// ---- Water-line decoration ------------------------------------------------------------------

// The kind from the variant: still frames are routine 4 on draw level 1; frame 9 animates
// on level 0 as routine 2, 6 (bit 6) or 8 (bit 5, also with bit 6); bit 7 the priority.
TEST_F(FamilyFixture, DecorKindFromVariant) {
    struct Case {
        const char* name;
        u8 variant, routine, level, frame;
        bool animates;
    };
    const Case cases[] = {
        {"still frame 3", 0x03, 4, 1, 3, false},
        {"still with bits 5 and 6", 0x65, 4, 1, 5, false},
        {"animated", 0x09, 2, 0, 9, true},
        {"on the water line", 0x49, 6, 0, 9, true},
        {"priority from the layout", 0x29, 8, 0, 9, true},
        {"both bits: priority", 0x69, 8, 0, 9, true},
        {"high priority animated", 0x89, 2, 0, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 o = object(0x7A, 0x1100, 0x0200, c.variant);
        const int anim = stubs.animate_calls;
        despawn_calls.clear();
        call(entry::obj_water_line_decor);
        EXPECT_EQ(ram8(o + obj_routine), c.routine);
        EXPECT_EQ(ram8(o + obj_draw_level), c.level);
        EXPECT_EQ(ram8(o + obj_map_frame), c.frame);
        EXPECT_EQ(ram16(o + obj_tile_base), (c.variant & 0x80) ? 0xC259u : decor_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_flags), 4u);
        EXPECT_EQ(ram16(o + obj_y), 0x0200u);
        EXPECT_EQ(stubs.animate_calls - anim, c.animates ? 1 : 0);
        EXPECT_EQ(despawn_calls, (std::vector<u32>{o}));
    }
    EXPECT_EQ(stubs.animate_table, decor_anims);
}

// The water-line kind follows the water line each frame, up and down; the priority kind is
// high exactly while the layout cell holds chunk 7.
TEST_F(FamilyFixture, DecorFollowsTheWaterLineAndTheLayoutCell) {
    const u32 w = object(0x7A, 0x1100, 0x0200, 0x49);
    call(entry::obj_water_line_decor);
    for (u16 h : {0x0300, 0x0280, 0x0310}) {
        set_ram16(split_height, h);
        run(w, entry::obj_water_line_decor);
        EXPECT_EQ(ram16(w + obj_y), h - 0x10);
        EXPECT_EQ(ram16(w + obj_x), 0x1100u);
    }
    const u32 p = object(0x7A, 0x1100, 0x0200, 0xA9, slot + 1);
    call(entry::obj_water_line_decor);
    set_ram8(layout_fg_r2c6, 7);
    run(p, entry::obj_water_line_decor);
    EXPECT_EQ(ram16(p + obj_tile_base), 0xC259u);
    set_ram8(layout_fg_r2c6, 0x4B);
    run(p, entry::obj_water_line_decor);
    EXPECT_EQ(ram16(p + obj_tile_base), decor_tile_base);
    EXPECT_EQ(stubs.animate_calls, 7);
}

}   // namespace

// The solid pillar, the sound emitter and the harmful platform: set-up through the ROM
// routine tables, the emitter's cadence, the platform's travel cycle with its sound, its
// harmful faces by frame, the hurt's guards and y correction, and the range tests.
#include "blocks_fixture.h"
#include "game_ram.h"   // scrl, fcnt
#include "items/rewards.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"
#include "system/startup.h"

using namespace blocks_test;

namespace {

constexpr u32 slot = 40;
constexpr u8 drawn = 1 << draw_flag_drawn;

void pillar_tables() {
    routine_table(solid_pillar_routines,
                  {entry::solid_pillar_init.addr, entry::solid_pillar_main.addr});
    routine_table(sound_emitter_routines,
                  {entry::sound_emitter_init.addr, entry::sound_emitter_main.addr});
}
void harmful_tables() {
    routine_table(harmful_platform_routines,
                  {entry::harmful_platform_init.addr, entry::harmful_platform_main.addr});
    routine_table(harmful_platform_moves,
                  {entry::game_shared_rts_00CF5C.addr, entry::harmful_platform_move_down.addr,
                   entry::harmful_platform_move_right.addr});
    // Shapes {map_frame, draw_width}: 0 {0,$10}, 1 {1,$20}, 2 {2,$18}, 3 {5,$08}.
    set_rom_bytes(harmful_platform_shape_table, {0, 0x10, 1, 0x20, 2, 0x18, 5, 0x08});
    set_ram16(scrl, 0x280);   // blocks at x $300 stay in range
}

// A pillar placed flipped is set up unflipped, lands a player on its top ($10 above the
// centre) and is queued; the emitter draws nothing.
TEST_F(BlockFixture, PillarIsSolidAndUnflipped) {
    pillar_tables();
    set_ram16(scrl, 0x180);
    const u32 o = make_obj(slot, 0x50);
    set_ram16(o + obj_x, 0x200);
    set_ram16(o + obj_y, 0x100);
    set_ram8(o + obj_draw_flags, 3);
    run(o, entry::obj_solid_pillar);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram32(o + obj_sprite_map), solid_pillar_map);
    EXPECT_EQ(ram16(o + obj_tile_base), 0x63D0u);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4u);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x13u);
    EXPECT_EQ(queued(4), 1u);
    // Next frame, drawn: a player falling onto the top lands on it.
    player(0x210, 0x100 - 0x10 - 0x13 - 2);
    set_ram16(obj0 + obj_yvel, 0x100);
    set_ram8(obj0 + obj_status, 1 << player_status_in_air);
    set_ram8(o + obj_draw_flags, 4 | drawn);
    run(o, entry::obj_solid_pillar);
    EXPECT_TRUE(bit(o + obj_status, status_player_standing));
    EXPECT_EQ(ram8(o + obj_routine2), 2u);
}

// The emitter requests $D0 only on frames whose counter's low 6 bits are 0, from its
// creation frame on, and is never queued for display.
TEST_F(BlockFixture, EmitterCadence) {
    pillar_tables();
    struct Case {
        u8 fcnt;
        bool sound;
    } cases[] = {{0x00, true},  {0x40, true},  {0xC0, true},
                 {0x01, false}, {0x3F, false}, {0x20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << unsigned(c.fcnt));
        SetUp();
        pillar_tables();
        const u32 o = make_obj(slot, 0x51);
        set_ram8(fcnt_low_byte, c.fcnt);
        run(o, entry::obj_sound_emitter);
        EXPECT_EQ(ram8(snd_queue_b), c.sound ? 0xD0u : 0u);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(queued_total(), 0u);
        EXPECT_EQ(ram8(o + obj_id), 0x51u);
    }
}

// Both families delete themselves beyond the range ($280 in 128-pixel columns from the
// camera's column - 1), leave respawn_flags alone, and ask the hook at their own points.
TEST_F(BlockFixture, PillarAndEmitterRange) {
    for (bool emitter : {false, true}) {
        for (u16 x : {u16(0x0F80), u16(0x1200), u16(0x1280), u16(0x0F00)}) {
            SCOPED_TRACE(testing::Message() << std::hex << x << (emitter ? " emitter" : " pillar"));
            SetUp();
            pillar_tables();
            set_ram8(fcnt_low_byte, 1);
            set_ram16(scrl, 0x1000);
            const u32 o = make_obj(slot, 0x50);
            set_ram16(o + obj_x, x);
            set_ram8(o + obj_respawn_slot, 3);
            set_ram8(respawn_bytes + 3, 0x80);
            run(o, emitter ? entry::obj_sound_emitter : entry::obj_solid_pillar);
            const bool stays = x == 0x0F80 || x == 0x1200;
            EXPECT_EQ(ram8(o + obj_id), stays ? 0x50u : 0u);
            EXPECT_EQ(ram8(respawn_bytes + 3), 0x80u);
            EXPECT_EQ(hook_points, std::vector<u32>{emitter ? 0x00D104u : 0x00D0B4u});
        }
    }
    // A non-zero hook answer ends the routine before the compare: nothing is deleted.
    SetUp();
    pillar_tables();
    set_ram16(scrl, 0x1000);
    const u32 o = make_obj(slot, 0x50);
    set_ram16(o + obj_x, 0x3000);
    hook_skip_point = 0x00D0B4;
    run(o, entry::obj_solid_pillar);
    EXPECT_EQ(ram8(o + obj_id), 0x50u);
}

// Set-up: $21 is shape 2 with vertical travel, $12 shape 1 horizontal, $30 shape 3 still.
TEST_F(BlockFixture, HarmfulPlatformSetUp) {
    struct Case {
        u8 variant, kind, frame, width;
    } cases[] = {{0x21, 1, 2, 0x18}, {0x12, 2, 1, 0x20}, {0x30, 0, 5, 0x08}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << unsigned(c.variant));
        SetUp();
        harmful_tables();
        player(0, 0);
        const u32 o = make_obj(slot, 0x6F);
        set_ram16(o + obj_x, 0x300);
        set_ram16(o + obj_y, 0x200);
        set_ram8(o + obj_variant, c.variant);
        run(o, entry::obj_harmful_platform);
        EXPECT_EQ(ram8(o + obj_variant), c.kind);
        EXPECT_EQ(ram8(o + obj_map_frame), c.frame);
        EXPECT_EQ(ram8(o + obj_draw_width), c.width);
        EXPECT_EQ(ram16(o + harm_base_x), 0x300u);
        EXPECT_EQ(ram16(o + harm_base_y), 0x200u);
        EXPECT_EQ(ram16(o + obj_tile_base), 0x051Bu);
        EXPECT_EQ(ram32(o + obj_sprite_map), harmful_platform_map);
        // The first travel step runs on the creation frame.
        EXPECT_EQ(ram16(o + obj_y), c.kind == 1 ? 0x208u : 0x200u);
        EXPECT_EQ(ram16(o + obj_x), c.kind == 2 ? 0x308u : 0x300u);
    }
}

// One cycle of 129 frames: out 8, 16, 24, 32; 60 frames still, $B6 on the last while
// drawn; back 24, 16, 8, 0, 0; 60 frames still; then out again. Off screen, no sound.
TEST_F(BlockFixture, HarmfulPlatformCycle) {
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "drawn" : "not drawn");
        SetUp();
        harmful_tables();
        player(0, 0);
        const u32 o = make_obj(slot, 0x6F);
        set_ram16(o + obj_x, 0x300);
        set_ram16(o + obj_y, 0x200);
        set_ram8(o + obj_variant, 0x01);
        std::vector<u16> offsets;
        std::vector<int> sound_frames;
        for (int f = 0; f < 131; ++f) {
            if (f > 0) set_ram8(o + obj_draw_flags, 4 | (visible ? drawn : 0));
            set_ram8(snd_queue_b, 0);
            run(o, entry::obj_harmful_platform);
            offsets.push_back(ram16(o + obj_y) - 0x200);
            if (ram8(snd_queue_b) == 0xB6) sound_frames.push_back(f);
        }
        const std::vector<u16> start = {8, 16, 24, 32, 32};
        EXPECT_EQ(std::vector<u16>(offsets.begin(), offsets.begin() + 5), start);
        EXPECT_EQ(offsets[63], 32u);   // the pause's last frame
        const std::vector<u16> back = {24, 16, 8, 0, 0};
        EXPECT_EQ(std::vector<u16>(offsets.begin() + 64, offsets.begin() + 69), back);
        EXPECT_EQ(offsets[128], 0u);
        EXPECT_EQ(offsets[129], 8u);   // out again
        const std::vector<int> want = visible ? std::vector<int>{63, 128} : std::vector<int>{};
        EXPECT_EQ(sound_frames, want);
    }
}

enum class Touch { side, land, stand, below };

// Puts the player against block `o` (at $300,$200): side contact from the left, falling
// onto the top, standing on it, or rising into its underside.
void touch(u32 o, Touch t, u16 half_h) {
    const u16 hh = 0x13;
    switch (t) {
    case Touch::side:
        player(0x300 - 27 + 2, 0x200);
        set_ram16(obj0 + obj_xvel, 0x200);
        break;
    case Touch::land:
        player(0x300, 0x200 - half_h - hh - 2);
        set_ram16(obj0 + obj_yvel, 0x300);
        set_ram8(obj0 + obj_status, 1 << player_status_in_air);
        break;
    case Touch::stand:
        player(0x300, 0x200 - half_h - 1 - hh);
        set_ram8(obj0 + obj_status, 1 << player_status_on_object);
        set_ram8(obj0 + obj_ride_slot, slot);
        set_ram8(o + obj_status, 1 << status_player_standing);
        set_ram8(o + obj_routine2, 2);
        break;
    case Touch::below:
        player(0x300, 0x200 + half_h + hh - 6);
        set_ram16(obj0 + obj_yvel, 0xFC00);
        set_ram8(obj0 + obj_status, 1 << player_status_in_air);
        break;
    }
}

// Frames 1 and 5 hurt only on side contact while not stood on; other frames hurt on
// landing, standing and from below, never from the side. A2 = the block at the hurt.
TEST_F(BlockFixture, HarmfulPlatformFaces) {
    struct Case {
        u8 shape;   // index into the test's shape table
        Touch touch;
        bool hurts;
    } cases[] = {
        {1, Touch::side, true},   {1, Touch::land, false}, {1, Touch::stand, false},
        {1, Touch::below, false}, {3, Touch::side, true},  {3, Touch::stand, false},
        {0, Touch::side, false},  {0, Touch::land, true},  {0, Touch::stand, true},
        {0, Touch::below, true},  {2, Touch::land, true},  {2, Touch::side, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "shape " << unsigned(c.shape) << " touch " << static_cast<int>(c.touch));
        SetUp();
        harmful_tables();
        const u32 o = make_obj(slot, 0x6F);
        set_ram16(o + obj_x, 0x300);
        set_ram16(o + obj_y, 0x200);
        set_ram8(o + obj_variant, c.shape << 4);
        player(0, 0);
        run(o, entry::obj_harmful_platform);   // set-up frame
        const u8 frame = ram8(o + obj_map_frame);
        const u16 half_h = frame == 1 ? 20 : frame == 5 ? 4 : 16;
        touch(o, c.touch, half_h);
        set_ram8(o + obj_draw_flags, 4 | drawn);
        run(o, entry::obj_harmful_platform);
        const auto hits = recorder.calls_to(entry::player_hit.addr);
        ASSERT_EQ(hits.size(), c.hurts ? 1u : 0u);
        if (c.hurts) {
            EXPECT_EQ(hits[0].a0, obj0);
            EXPECT_EQ(hits[0].a2, o);
        }
        EXPECT_EQ(areg(0), o);
    }
}

// No hurt while invincible or while the player's routine is 4 or more; the hurt takes
// back one frame of yvel from the player's y (fraction included).
TEST_F(BlockFixture, HarmfulPlatformHurtGuards) {
    struct Case {
        u8 invincible, routine;
        bool hurts;
    } cases[] = {{1, 2, false}, {0, 4, false}, {0, 8, false}, {0, 2, true}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << unsigned(c.invincible) << " " << unsigned(c.routine));
        SetUp();
        harmful_tables();
        const u32 o = make_obj(slot, 0x6F);
        set_ram16(o + obj_x, 0x300);
        set_ram16(o + obj_y, 0x200);
        set_ram8(o + obj_map_frame, 0);
        set_ram8(o + obj_routine, 2);
        touch(o, Touch::stand, 16);
        set_ram8(obj0 + obj_routine, c.routine);
        set_ram8(power_invincible, c.invincible);
        set_ram16(obj0 + obj_yvel, 0x0180);
        set_ram8(o + obj_draw_flags, 4 | drawn);
        run(o, entry::obj_harmful_platform);
        EXPECT_EQ(recorder.calls_to(entry::player_hit.addr).size(), c.hurts ? 1u : 0u);
        // Carried onto the top (y = $200 - 17 - $13), then y -= $0180 << 8 when hurt.
        const u32 top = u32(0x200 - 17 - 0x13) << 16;
        EXPECT_EQ(ram32(obj0 + obj_y), c.hurts ? top - 0x018000u : top);
    }
}

// The despawn test of a travelling block uses its base x: a block placed at $1200 and
// moved right stays; one placed at $1280 goes, whatever its x; respawn bytes untouched.
TEST_F(BlockFixture, HarmfulPlatformRangeUsesBaseX) {
    for (u16 base : {u16(0x1200), u16(0x1280)}) {
        SetUp();
        harmful_tables();
        player(0, 0);
        set_ram16(scrl, 0x1000);
        const u32 o = make_obj(slot, 0x6F);
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_variant, 2);
        set_ram16(o + harm_base_x, base);
        set_ram16(o + obj_x, 0x1100);
        set_ram8(o + obj_respawn_slot, 2);
        set_ram8(respawn_bytes + 2, 0x80);
        run(o, entry::obj_harmful_platform);
        EXPECT_EQ(ram8(o + obj_id), base == 0x1200 ? 0x6Fu : 0u) << std::hex << base;
        EXPECT_EQ(ram8(respawn_bytes + 2), 0x80u);
        EXPECT_EQ(hook_points, std::vector<u32>{0x00CF3C});
    }
}

}   // namespace

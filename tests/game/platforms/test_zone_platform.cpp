// Zone platform: the init's sizes, switch types and remembered travel, the status flip of
// the square types, the per-frame routine's type call, solid contact and range test; the
// movement types entered at their own entries with the D0, D1 and Z they expect.
#include "game_ram.h"   // zone, scrl
#include "level/level.h"
#include "objects/contact.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_scene_fixture.h"
#include "scenery/scenery_switch.h"
#include "system/startup.h"

using namespace objects_scene_test;

namespace {

constexpr u32 slot = 40;
constexpr u16 base_x = 0x1040;
constexpr u16 base_y = 0x0300;

// The routine table, a size table whose pair n is {8 + n, 4 + 2 n}, and every type word
// naming the still return (types with a cartridge lead-in would be dispatch misses).
void zone_platform_rom() {
    routine_table(zone_platform_routines,
                  {entry::obj_zone_platform_init.addr, entry::obj_zone_platform_update.addr});
    for (u32 n = 0; n < 8; ++n) set_rom_bytes(zone_platform_sizes + 2 * n, {8 + n, 4 + 2 * n});
    for (u32 n = 0; n < 14; ++n)
        set_rom16(zone_platform_types + 2 * n,
                  entry::game_shared_rts_0103F2.addr - zone_platform_types);
}
void type_word(u32 type, kit::Routine r) {
    set_rom16(zone_platform_types + 2 * type, r.addr - zone_platform_types);
}

u32 block(u8 variant, u8 respawn_slot = 0) {
    const u32 o = make_obj(slot, 0x4A);
    set_ram16(o + obj_x, base_x);
    set_ram16(o + obj_y, base_y);
    set_ram8(o + obj_variant, variant);
    set_ram8(o + obj_respawn_slot, respawn_slot);
    m68k.a[0] = o;
    return o;
}

struct ZoneFixture : ObjectsSceneFixture {
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        zone_platform_rom();
        set_ram8(zone, 2);
        set_ram16(scrl, 0x1000);
        player(0, 0);
    }
};

// The placed variant picks size, type and the switch travel; a remembered switch block's
// respawn byte loses bit 7 and, with bit 0 set, starts it moved (type + 1, travel 0).
TEST_F(ZoneFixture, InitSizesTypesAndRememberedTravel) {
    struct Case {
        u8 variant, respawn_slot, byte;
        u8 type, map_frame;
        u16 travel;
        u8 byte_after, switch_no;
    } cases[] = {
        {0x37, 0, 0, 0x37, 3, 2 * 10, 0, 0},     // size 3 (half height 10), type 7
        {0x85, 0, 0, 5, 0, 2 * 4, 0, 5},         // switch 5, vertical travel 2 x 4
        {0xF5, 0, 0, 12, 7, 0x80, 0, 5},         // size 7: horizontal, travel $80
        {0x85, 4, 0x80, 5, 0, 2 * 4, 0x00, 5},   // remembered, not moved yet
        {0x85, 4, 0x81, 6, 0, 0, 0x01, 5},       // remembered as moved: extend, travel 0
        {0xF5, 4, 0x81, 13, 7, 0, 0x01, 5},      // the horizontal pair
        {0x85, 0, 0x81, 5, 0, 2 * 4, 0x81, 5},   // no respawn slot: byte 0 is not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "variant " << +c.variant << " slot "
                                        << +c.respawn_slot << " byte " << +c.byte);
        SetUp();
        set_ram8(respawn_bytes + 4, c.byte);
        set_ram8(respawn_bytes + 0, c.byte);
        const u32 o = block(c.variant, c.respawn_slot);
        call(entry::obj_zone_platform);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram8(o + obj_variant), c.type);
        EXPECT_EQ(ram8(o + obj_map_frame), c.map_frame);
        EXPECT_EQ(ram8(o + obj_draw_width), 8u + c.map_frame);
        EXPECT_EQ(ram8(o + obj_half_height), 4u + 2 * c.map_frame);
        EXPECT_EQ(ram16(o + zone_platform_travel), c.travel);
        EXPECT_EQ(ram8(o + zone_platform_switch), c.switch_no);
        EXPECT_EQ(ram8(respawn_bytes + c.respawn_slot), c.respawn_slot ? c.byte_after : c.byte);
        EXPECT_EQ(ram16(o + zone_platform_base_x), base_x);
        EXPECT_EQ(ram16(o + zone_platform_base_y), base_y);
        EXPECT_EQ(ram32(o + obj_sprite_map), zone_platform_map);
        EXPECT_EQ(ram16(o + obj_tile_base), zone_platform_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_flags), 4u);
        EXPECT_EQ(queued(3), 1u);   // the per-frame routine ran in the same frame
    }
}

// Outside zone 1 the placed type (or switch number) 8-15 flips status bit 0 while the
// velocity of oscillator n + 2 is negative; zero keeps it; zone 1 never looks.
TEST_F(ZoneFixture, InitFlipsTheSquareStartByTheOscillator) {
    struct Case {
        u8 zone_no, variant;
        u16 velocity;
        bool flipped;
    } cases[] = {
        {2, 0x0A, 0xFFFF, true},  {2, 0x0A, 0, false},     {2, 0x0A, 1, false},
        {1, 0x0A, 0xFFFF, false}, {2, 0x8A, 0xFFFF, true}, {2, 0x07, 0xFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.zone_no << " " << +c.variant);
        SetUp();
        set_ram8(zone, c.zone_no);
        set_ram16(osc12_velocity, c.velocity);   // oscillator 10 + 2 for n = 10
        if (c.variant == 0x07) set_ram16(osc_table + 4 * 9 + 2, 0xFFFF);
        const u32 o = block(c.variant);
        set_ram8(o + obj_status, 0x02);
        call(entry::obj_zone_platform);
        EXPECT_EQ(ram8(o + obj_status), c.flipped ? 0x03u : 0x02u);
        EXPECT_EQ(ram16(o + obj_tile_base),
                  c.zone_no == 1 ? zone_platform_tile_base_z1 : zone_platform_tile_base);
    }
}

// The per-frame routine calls the type its table names with D0 = type x 2 and D1 = the
// word; a drawn block carries its standing player by its x change, an undrawn one not.
TEST_F(ZoneFixture, UpdateCallsTheTypeAndCarriesOnlyWhenDrawn) {
    type_word(1, entry::obj_zone_platform_osc2_x);
    for (bool drawn : {true, false}) {
        SCOPED_TRACE(drawn);
        SetUp();
        type_word(1, entry::obj_zone_platform_osc2_x);
        const u32 o = block(1);
        call(entry::obj_zone_platform);   // init: placed at base x - 0
        set_ram8(osc2_value, 0x10);
        set_ram8(o + obj_routine2, 2);
        set_ram8(o + obj_status, 1 << status_player_standing);
        player(base_x - 8, 0x100);
        set_ram8(obj0 + obj_status, 1 << player_status_on_object);
        if (drawn) set_ram8(o + obj_draw_flags, 0x84);
        call(entry::obj_zone_platform);
        EXPECT_EQ(ram16(o + obj_x), base_x - 0x10);
        if (drawn) {
            EXPECT_EQ(ram16(obj0 + obj_x), base_x - 8 - 0x10);
            EXPECT_EQ(ram16(obj0 + obj_y), base_y - 5u - 0x13);   // on the top (half height 4 + 1)
        } else {
            EXPECT_EQ(ram16(obj0 + obj_x), base_x - 8u);
            EXPECT_EQ(ram16(obj0 + obj_y), 0x100u);
        }
    }
}

// The range test is on the base x, unsigned: the block stays in the six columns from
// ((scrl - $80) & $FF80) and is deleted elsewhere without touching its respawn byte; a
// non-zero scene hook leaves it alone.
TEST_F(ZoneFixture, RangeTestOnTheBaseColumn) {
    struct Case {
        u16 base;
        bool stays;
    } cases[] = {{0x0F80, true}, {0x1200, true}, {0x127F, true}, {0x1280, false}, {0x0F7F, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.base);
        SetUp();
        const u32 o = block(0, 4);
        set_ram8(respawn_bytes + 4, 0x80);
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_draw_level, 3);
        set_ram16(o + zone_platform_base_x, c.base);
        call(entry::obj_zone_platform);
        EXPECT_EQ(ram8(o + obj_id), c.stays ? 0x4Au : 0u);
        EXPECT_EQ(queued(3), c.stays ? 1u : 0u);
        EXPECT_EQ(ram8(respawn_bytes + 4), 0x80u);
    }
    SetUp();
    const u32 o = block(0);
    set_ram8(o + obj_routine, 2);
    set_ram16(o + zone_platform_base_x, 0x2000);
    hook_skip_point = 0x0103CA;
    call(entry::obj_zone_platform);
    EXPECT_EQ(ram8(o + obj_id), 0x4Au);
    EXPECT_EQ(queued(3), 0u);
}

// ---- Movement types ----------------------------------------------------------------------

struct TypeFixture : ZoneFixture {
    u32 o = 0;
    void SetUp() override {
        ZoneFixture::SetUp();
        o = block(0);
        set_ram16(o + zone_platform_base_x, base_x);
        set_ram16(o + zone_platform_base_y, base_y);
        set_ram8(o + obj_half_height, 0x10);
    }
};

// Oscillation: D0 pixels from the base, mirrored within the band when x-flipped.
TEST_F(TypeFixture, OscillationAlongXAndY) {
    struct Case {
        kit::Routine r;
        u8 osc2, osc7, status;
        u16 d1_in;   // for the y oscillation on oscillator 7, whose lead-in sets D1
        u16 x, y;
    } cases[] = {
        {entry::obj_zone_platform_osc2_x, 0, 0, 0, 0, base_x, base_y},
        {entry::obj_zone_platform_osc2_x, 0, 0, 1, 0, base_x - 0x40, base_y},
        {entry::obj_zone_platform_osc2_x, 0x30, 0, 1, 0, base_x - 0x10, base_y},
        {entry::obj_zone_platform_osc7_x, 0, 0x50, 0, 0, base_x - 0x50, base_y},
        {entry::obj_zone_platform_osc7_x, 0, 0x50, 1, 0, base_x - 0x30, base_y},
        {entry::obj_zone_platform_osc2_y, 0x20, 0, 0, 0, base_x, base_y - 0x20},
        {entry::obj_zone_platform_osc2_y, 0, 0, 1, 0, base_x, base_y - 0x40},
        {entry::obj_zone_platform_osc7_y, 0, 0x20, 1, 0x60, base_x, base_y - 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.r.addr << " " << +c.status);
        SetUp();
        set_ram8(osc2_value, c.osc2);
        set_ram8(osc7_value, c.osc7);
        set_ram8(o + obj_status, c.status);
        m68k.d[1] = c.d1_in;
        call(c.r);
        EXPECT_EQ(ram16(o + obj_x), c.x);
        EXPECT_EQ(ram16(o + obj_y), c.y);
    }
}

// Switch hand-over on y: waiting (Z set) it keeps its offset; set off by switch bit 0 it
// retracts 2 a frame, hands over at 0 with the respawn bit set; the extend type then
// waits for bit 7 and grows back to 2 x half_height in half_height frames.
TEST_F(TypeFixture, SwitchHandOverOnY) {
    set_ram8(o + obj_respawn_slot, 6);
    set_ram8(o + zone_platform_switch, 2);
    set_ram8(o + obj_variant, 5);
    set_ram16(o + zone_platform_travel, 0x20);
    set_ram8(o + obj_status, 1);   // x-flipped: the offset is negated
    call_with_z(entry::obj_zone_platform_retract_y, true);
    EXPECT_EQ(ram16(o + zone_platform_travel), 0x20u);
    EXPECT_EQ(ram16(o + obj_y), base_y - 0x20);
    EXPECT_EQ(ram8(o + zone_platform_started), 0u);
    set_ram8(switch_flags + 2, 0x01);
    int frames = 0;
    while (ram8(o + obj_variant) == 5 && frames < 100) {
        call_with_z(entry::obj_zone_platform_retract_y, ram8(o + zone_platform_started) == 0);
        ++frames;
    }
    EXPECT_EQ(frames, 17);   // 16 frames of travel, one more at 0
    EXPECT_EQ(ram16(o + obj_y), base_y);
    EXPECT_EQ(ram8(o + zone_platform_started), 0u);
    EXPECT_EQ(ram8(respawn_bytes + 6), 0x01u);
    // Extend: bit 7 of the switch byte.
    call_with_z(entry::obj_zone_platform_extend_y, true);
    EXPECT_EQ(ram16(o + zone_platform_travel), 0u);
    set_ram8(switch_flags + 2, 0x80);
    frames = 0;
    while (ram8(o + obj_variant) == 6 && frames < 100) {
        call_with_z(entry::obj_zone_platform_extend_y, ram8(o + zone_platform_started) == 0);
        ++frames;
    }
    EXPECT_EQ(frames, 0x10 + 1);   // half_height frames up to $20, one more to hand back
    EXPECT_EQ(ram16(o + zone_platform_travel), 0x20u);
    EXPECT_EQ(ram16(o + obj_y), base_y - 0x20);
    EXPECT_EQ(ram8(respawn_bytes + 6), 0x00u);
}

// The horizontal pair: retract from $80 to the base, mirrored to base + $80 - travel
// when x-flipped; without a respawn slot no byte is written.
TEST_F(TypeFixture, SwitchTravelOnX) {
    set_ram8(o + zone_platform_switch, 0);
    set_ram8(o + obj_variant, 12);
    set_ram16(o + zone_platform_travel, 0x80);
    set_ram8(switch_flags, 0x01);
    set_ram8(respawn_bytes + 0, 0x55);
    call_with_z(entry::obj_zone_platform_retract_x, true);
    EXPECT_EQ(ram16(o + obj_x), base_x + 0x7E);
    for (int i = 0; i < 0x40; ++i) call_with_z(entry::obj_zone_platform_retract_x, false);
    EXPECT_EQ(ram8(o + obj_variant), 13u);
    EXPECT_EQ(ram16(o + obj_x), base_x);
    EXPECT_EQ(ram8(respawn_bytes + 0), 0x55u);
    set_ram8(o + obj_status, 1);
    set_ram8(switch_flags, 0x80);
    call_with_z(entry::obj_zone_platform_extend_x, true);
    EXPECT_EQ(ram16(o + zone_platform_travel), 2u);
    EXPECT_EQ(ram16(o + obj_x), base_x + 0x7E);
}

// Zone 1 act 0, switch 3: before its switch the block writes zone_push_block each frame
// (1 while the player is left of it); it clears it in the frame the switch is found set
// and no longer writes it.
TEST_F(TypeFixture, ZonePushBlockBeforeTheSwitch) {
    set_ram16(zone, zone_zero_act_zero);
    set_ram8(o + zone_platform_switch, 3);
    set_ram16(o + obj_x, base_x);
    set_ram16(o + zone_platform_travel, 8);
    set_ram16(player_x, base_x - 1);
    call_with_z(entry::obj_zone_platform_retract_y, true);
    EXPECT_EQ(ram8(zone_push_block), 1u);
    set_ram16(player_x, base_x);
    call_with_z(entry::obj_zone_platform_retract_y, true);
    EXPECT_EQ(ram8(zone_push_block), 0u);
    set_ram16(player_x, base_x - 1);
    set_ram8(switch_flags + 3, 1);
    call_with_z(entry::obj_zone_platform_retract_y, true);
    EXPECT_EQ(ram8(zone_push_block), 0u);
    set_ram8(zone_push_block, 0x77);
    call_with_z(entry::obj_zone_platform_retract_y, false);
    EXPECT_EQ(ram8(zone_push_block), 0x77u);
    // Act 1 never writes it.
    SetUp();
    set_ram16(zone, zone_zero_act_zero + 1);
    set_ram8(o + zone_platform_switch, 3);
    set_ram16(player_x, base_x - 1);
    set_ram8(zone_push_block, 0x77);
    call_with_z(entry::obj_zone_platform_retract_y, true);
    EXPECT_EQ(ram8(zone_push_block), 0x77u);
}

// The slide waits for switch_flags_0f, then moves x and the base x right one pixel a
// frame; after $380 frames the block is the still type.
TEST_F(TypeFixture, SlideRunsFor380Frames) {
    set_ram8(o + obj_variant, 7);
    set_ram16(o + obj_x, base_x);
    call_with_z(entry::obj_zone_platform_slide, true);
    EXPECT_EQ(ram16(o + obj_x), base_x);
    set_ram8(switch_flags_0f, 1);
    int frames = 0;
    while (ram8(o + obj_variant) == 7 && frames < 0x1000) {
        call_with_z(entry::obj_zone_platform_slide, ram8(o + zone_platform_started) == 0);
        ++frames;
    }
    EXPECT_EQ(frames, 0x380);
    EXPECT_EQ(ram16(o + obj_x), base_x + 0x380u);
    EXPECT_EQ(ram16(o + zone_platform_base_x), base_x + 0x380u);
}

// The square: each side's placement, and a zero velocity turning the corner each time it
// is seen, clearing the other status bits.
TEST_F(TypeFixture, SquarePathSidesAndCorners) {
    struct Case {
        u8 side, v;
        u16 x, y;
    } cases[] = {
        {0, 0, base_x - 0x20, base_y - 0x20},    {0, 0x40, base_x + 0x20, base_y - 0x20},
        {1, 0, base_x + 0x20, base_y + 0x1F},    {1, 0x40, base_x + 0x20, base_y - 0x21},
        {2, 0, base_x + 0x1F, base_y + 0x20},    {3, 0, base_x - 0x20, base_y - 0x20},
        {3, 0x40, base_x - 0x20, base_y + 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << +c.side << " " << +c.v);
        SetUp();
        set_ram8(o + obj_status, c.side | 0x08);
        set_ram8(osc11_value, c.v);
        set_ram16(osc11_velocity, 5);
        m68k.d[1] = 0x20;
        call(entry::obj_zone_platform_square_osc11);
        EXPECT_EQ(ram16(o + obj_x), c.x);
        EXPECT_EQ(ram16(o + obj_y), c.y);
        EXPECT_EQ(ram8(o + obj_status), c.side | 0x08u);   // kept while moving
    }
    SetUp();
    set_ram8(o + obj_status, 0x0B);
    set_ram8(osc10_value, 0x40);   // halved: v = $20
    set_ram16(osc10_velocity, 0);
    m68k.d[1] = 0x20;
    call(entry::obj_zone_platform_square_osc10);
    EXPECT_EQ(ram8(o + obj_status), 0u);   // 3 + 1, only the side bits left
    EXPECT_EQ(ram16(o + obj_x), base_x);
    m68k.d[1] = 0x20;
    call(entry::obj_zone_platform_square_osc10);
    EXPECT_EQ(ram8(o + obj_status), 1u);   // zero again: the next corner
    set_ram8(osc13_value, 0);
    set_ram16(osc13_velocity, 0);
    m68k.d[1] = 0x20;
    call(entry::obj_zone_platform_square_osc13);
    EXPECT_EQ(ram8(o + obj_status), 2u);
    set_ram16(osc12_velocity, 0);
    m68k.d[1] = 0x20;
    call(entry::obj_zone_platform_square_osc12);
    EXPECT_EQ(ram8(o + obj_status), 3u);
}

// The single cartridge instructions ahead of ten movement types, and the bytes ahead of
// the dropping platform's movement bodies, belong to no translated routine: no rows.
TEST_F(ZoneFixture, LeadInsHaveNoRows) {
    for (u32 a : {0x01042Eu, 0x010450u, 0x0104E4u, 0x010548u, 0x01057Au, 0x0105DCu, 0x010640u,
                  0x010652u, 0x010662u, 0x010672u, 0x010C0Eu, 0x010C34u, 0x010C56u, 0x010C78u}) {
        EXPECT_EQ(dispatch_lookup(a), nullptr) << std::hex << a;
    }
    EXPECT_EQ(dispatch_lookup(entry::obj_zone_platform_osc7_y.addr), &obj_zone_platform_osc7_y);
    EXPECT_EQ(dispatch_lookup(entry::obj_dropping_platform_travel.addr),
              &obj_dropping_platform_travel);
}

}   // namespace

// The level start's camera set-up: limits, phases and cleared bytes from the act's
// boundary entry; the start position from the act's table, a checkpoint or the credits
// table; the camera clamps (to 0, to bound_right unsigned, to bound_bottom signed); the
// zones' background set-ups; the zone constants.
#include <vector>

#include "camera/camera.h"
#include "camera_fixture.h"
#include "game_ram.h"   // zone, act, bg3_y, scrl, ...
#include "items/checkpoint.h"
#include "objects/obj_record.h"
#include "stand_in.h"
#include "system/startup.h"

namespace {

using namespace camera_test;

struct Bounds {
    u16 first, left, right, top, bottom, y_offset;
};

void put_bounds(u32 zone_n, u32 act_n, const Bounds& b) {
    set_rom_words(cam_bounds_table + zone_n * 48 + (act_n & 3) * cam_bounds_entry_size,
                  {b.first, b.left, b.right, b.top, b.bottom, b.y_offset});
}
void put_start(u32 zone_n, u32 act_n, u16 x, u16 y) {
    set_rom_words(cam_start_table + zone_n * 16 + (act_n & 3) * 4, {x, y});
}

// The zone set-up table, the zones' constants and RAM that the set-up must overwrite.
void build_zone_tables() {
    const u32 targets[7] = {entry::bg_init_zone_deform.addr,
                            entry::bg_init_half.addr,
                            entry::game_shared_rts_006230.addr,
                            entry::bg_init_half_plus.addr,
                            entry::bg_init_three_sixteenths.addr,
                            entry::bg_init_eighth.addr,
                            entry::bg_init_fixed.addr};
    for (u32 z = 0; z < 7; ++z) {
        set_rom16(bg_init_table + 2 * z, targets[z] - bg_init_table);
        set_rom32(special_chunk_table + 4 * z, 0xA0B0C000 + z);
        set_rom32(bg_params_table + 8 * z, 0x11110000 + z);
        set_rom32(bg_params_table + 8 * z + 4, 0x22220000 + z);
    }
    for (u32 a : {cam_cleared_0, cam_cleared_1, cam_cleared_2, cam_cleared_3, event_routine})
        set_ram8(a, 0x5A);
}

std::vector<u32> deform_calls;   // D0 and D1 when zone 0's deformation routine ran
void deform_stand_in() {
    deform_calls = {m68k.d[0], m68k.d[1]};
    kit::rts();
}

void setup_level(u32 zone_n, u32 act_n) {
    set_ram8(zone, zone_n);
    set_ram8(act, act_n);
    build_zone_tables();
    stand_in_at(entry::deform_zone_0.addr, deform_stand_in);
    deform_calls.clear();
}

struct StartCase {
    const char* name;
    u32 zone_n, act_n;
    u16 x, y;
    Bounds b;
    u16 want_scrl, want_camera_y, want_bg1_y, want_bg2_y;
};

constexpr Bounds open_bounds{0x0123, 0x0000, 0x1000, 0x0000, 0x0800, 0x0060};

const StartCase start_cases[] = {
    {"middle", 2, 1, 0x0400, 0x0300, open_bounds, 0x0360, 0x02A0, 0x02A0, 0x02A0},
    {"x below 160 ignores bound_left",
     2,
     0,
     0x0050,
     0x0200,
     {0, 0x0100, 0x1000, 0, 0x0800, 0x60},
     0x0000,
     0x01A0,
     0x01A0,
     0x01A0},
    {"y below 96 ignores bound_top",
     2,
     0,
     0x0200,
     0x0040,
     {0, 0, 0x1000, 0x0100, 0x0800, 0x60},
     0x0160,
     0x0000,
     0x0000,
     0x0000},
    {"x at bound_right exactly", 2, 2, 0x10A0, 0x0200, open_bounds, 0x1000, 0x01A0, 0x01A0, 0x01A0},
    {"x past bound_right compared unsigned",
     2,
     2,
     0x9100,
     0x0200,
     {0, 0, 0x8000, 0, 0x0800, 0x60},
     0x8000,
     0x01A0,
     0x01A0,
     0x01A0},
    {"y past bound_bottom compared signed",
     2,
     3,
     0x0200,
     0x0160,
     {0, 0, 0x1000, 0, 0xFF00, 0x60},
     0x0160,
     0xFF00,
     0xFF00,
     0xFF00},
    {"zone 0 runs its deformation routine", 0, 0, 0x0400, 0x0300, open_bounds, 0x0360, 0x02A0,
     0x02A0, 0x02A0},
    {"zone 1 halves layer 1", 1, 0, 0x0400, 0x0300, open_bounds, 0x0360, 0x02A0, 0x0150, 0x02A0},
    {"zone 3 halves and adds $C0", 3, 0, 0x0400, 0x0300, open_bounds, 0x0360, 0x02A0, 0x0210,
     0x02A0},
    {"zone 4 takes 3/16", 4, 0, 0x0400, 0x0300, open_bounds, 0x0360, 0x02A0, 0x007E, 0x007E},
    {"zone 5 takes 1/8", 5, 0, 0x0400, 0x0300, open_bounds, 0x0360, 0x02A0, 0x0054, 0x02A0},
    {"zone 6 is fixed", 6, 0, 0x0400, 0x0300, open_bounds, 0x0360, 0x02A0, 30, 30},
    {"act 4 reads act 0", 6, 4, 0x0400, 0x0300, open_bounds, 0x0360, 0x02A0, 30, 30},
};

TEST_F(Camera, LevelStartFromTheStartTable) {
    for (const StartCase& c : start_cases) {
        SCOPED_TRACE(c.name);
        palettes_test::reset();
        setup_level(c.zone_n, c.act_n);
        put_bounds(c.zone_n, c.act_n, c.b);
        put_start(c.zone_n, c.act_n, c.x, c.y);
        set_ram16(player_x + 2, 0xBEEF);   // the fraction words stay
        set_ram16(bg3_y, 0x4321);          // bg3_y is not set
        call(entry::cam_level_init.addr);

        EXPECT_EQ(ram16(player_x), c.x);
        EXPECT_EQ(ram16(player_y), c.y);
        EXPECT_EQ(ram16(player_x + 2), 0xBEEF);
        EXPECT_EQ(ram16(scrl), c.want_scrl);
        EXPECT_EQ(ram16(camera_y), c.want_camera_y);
        EXPECT_EQ(ram16(bg1_y), c.want_bg1_y);
        EXPECT_EQ(ram16(bg2_y), c.want_bg2_y);
        for (u32 a : {bg1_x, bg2_x, bg3_x}) EXPECT_EQ(ram16(a), c.want_scrl);
        EXPECT_EQ(ram16(bg3_y), 0x4321);

        EXPECT_EQ(ram16(bound_entry_first), c.b.first);
        for (u32 base : {bound_target_left, bound_left}) {
            EXPECT_EQ(ram16(base), c.b.left);
            EXPECT_EQ(ram16(base + 2), c.b.right);
            EXPECT_EQ(ram16(base + 4), c.b.top);
            EXPECT_EQ(ram16(base + 6), c.b.bottom);
        }
        EXPECT_EQ(ram16(bound_left_plus), static_cast<u16>(c.b.left + 0x240));
        EXPECT_EQ(ram16(cam_y_offset), c.b.y_offset);
        EXPECT_EQ(ram8(fg_x_phase), 0x10);
        EXPECT_EQ(ram8(fg_y_phase), 0x10);
        for (u32 a : {cam_cleared_0, cam_cleared_1, cam_cleared_2, cam_cleared_3, event_routine})
            EXPECT_EQ(ram8(a), 0);
        EXPECT_EQ(ram32(special_chunk_ids), 0xA0B0C000 + c.zone_n);
        EXPECT_EQ(ram32(bg_zone_params), 0x11110000 + c.zone_n);
        EXPECT_EQ(ram32(bg_zone_params + 4), 0x22220000 + c.zone_n);
        if (c.zone_n == 0)
            EXPECT_EQ(deform_calls, (std::vector<u32>{c.want_camera_y, c.want_scrl}));
        else
            EXPECT_TRUE(deform_calls.empty());
    }
}

// A start that clamps nothing runs every piece once: the published cost of the path.
TEST_F(Camera, LevelStartCycles) {
    setup_level(6, 0);
    put_bounds(6, 0, open_bounds);
    put_start(6, 0, 0x0400, 0x0300);
    EXPECT_EQ(cycles_of(entry::cam_level_init.addr), 960u);
}

// A credits demo takes the credits table's entry credits_index - 1 whatever zone:act
// holds; the limits still come from zone:act.
TEST_F(Camera, CreditsDemoStart) {
    setup_level(2, 1);
    put_bounds(2, 1, open_bounds);
    put_start(2, 1, 0x0700, 0x0700);
    set_rom_words(cam_credits_start_table + 2 * 4, {0x0300, 0x0200});
    set_ram16(demo_mode, 0x8001);
    set_ram16(credits_index, 3);
    call(entry::cam_level_init.addr);
    EXPECT_EQ(ram16(player_x), 0x0300);
    EXPECT_EQ(ram16(player_y), 0x0200);
    EXPECT_EQ(ram16(scrl), 0x0260);
    EXPECT_EQ(ram16(camera_y), 0x01A0);
    EXPECT_EQ(ram16(bound_right), open_bounds.right);
}

// The checkpoint's restore puts back the player, the camera and the background words;
// the camera is computed again from the restored player, the restored background words
// stay except bg1_y, which zone 1 computes from the whole D0, whose high word still holds
// the top limit.
void checkpoint_stand_in(u32) {
    set_ram16(player_x, 0x0500);
    set_ram16(player_y, 0x0400);
    const u16 restored[8] = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888};
    for (u32 k = 0; k < 8; ++k) set_ram16(camera_block + 4 * k, restored[k]);
    kit::rts();
}

TEST_F(Camera, CheckpointStart) {
    setup_level(1, 0);
    put_bounds(1, 0, {0, 0, 0x1000, 0x0001, 0x0800, 0x60});
    put_start(1, 0, 0x0900, 0x0900);
    set_ram8(checkpoint_number, 1);
    call(entry::cam_level_init.addr);
    EXPECT_EQ(ram16(player_x), 0x0500);
    EXPECT_EQ(ram16(player_y), 0x0400);
    EXPECT_EQ(ram16(scrl), 0x0460);
    EXPECT_EQ(ram16(camera_y), 0x03A0);
    EXPECT_EQ(ram16(bg1_x), 0x3333);
    EXPECT_EQ(ram16(bg1_y), 0x81D0);   // ($0001 << 16 | $03A0) >> 1
    EXPECT_EQ(ram16(bg2_x), 0x5555);
    EXPECT_EQ(ram16(bg2_y), 0x6666);
    EXPECT_EQ(ram16(bg3_x), 0x7777);
    EXPECT_EQ(ram16(bg3_y), 0x8888);
}

}   // namespace

// The level set-up calls the translated restore directly: the stand-in replaces it.
GAME_STAND_IN(checkpoint_restore, checkpoint_stand_in)

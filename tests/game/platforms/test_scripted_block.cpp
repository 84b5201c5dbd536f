// Scripted block: set-up and the first step, the frame-exact timing of pauses and moves
// over the whole four-step script (a one-frame step, a zero-speed step), the index wrap,
// solidity only while drawn with the x from before the move, and the home-x range test.
#include <vector>

#include "game_ram.h"   // scrl
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "toggle_timed_block_fixture.h"

using namespace toggle_timed_block_test;

namespace {

constexpr u32 slot = 42;
constexpr u16 hx = 0x2000;
constexpr u16 hy = 0x0300;

struct ScriptedBlock : ToggleTimedBlockFixture {
    void SetUp() override {
        ToggleTimedBlockFixture::SetUp();
        routine_table(block_routines,
                      {entry::obj_scripted_block_init.addr, entry::obj_scripted_block_run.addr});
        // xvel, yvel, frames, unused
        set_rom_words(block_script, {0x0100, 0x0000, 1, 0xAAAA,     //
                                     0x0000, 0x0000, 3, 0xAAAA,     //
                                     0x0000, 0xFE00, 2, 0xAAAA,     //
                                     0xFF00, 0x0000, 4, 0xAAAA});   //
        set_ram16(scrl, hx - 0xA0);
    }
    static u32 block() {
        const u32 o = make_obj(slot, 0x6C);
        set_ram16(o + obj_x, hx);
        set_ram16(o + obj_y, hy);
        set_ram8(o + obj_variant, 0x37);   // not read
        return o;
    }
    static void run(u32 o) { frame(o, entry::obj_scripted_block); }
};

TEST_F(ScriptedBlock, SetUpLoadsTheFirstStepAndRunsInTheSameFrame) {
    const u32 o = block();
    run(o);
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram32(o + obj_sprite_map), block_map);
    EXPECT_EQ(ram16(o + obj_tile_base), block_tile_base);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4);
    EXPECT_EQ(ram8(o + obj_draw_level), 4);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x60);
    EXPECT_EQ(ram8(o + obj_half_height), 0x18);
    EXPECT_EQ(ram16(o + block_home_x), hx);
    EXPECT_EQ(ram16(o + obj_xvel), 0x0100);
    EXPECT_EQ(ram16(o + obj_yvel), 0);
    EXPECT_EQ(ram16(o + block_step_frames), 1);
    EXPECT_EQ(ram8(o + block_step_index), 8);
    EXPECT_EQ(ram16(o + block_step_delay), 6);   // the set-up frame already counted
    EXPECT_EQ(queued(4), 1);
}

TEST_F(ScriptedBlock, EachStepPausesSixFramesThenMovesItsFrameCount) {
    const u32 o = block();
    std::vector<int> dx, dy;
    u16 x = hx, y = hy;
    for (int f = 0; f < 68; ++f) {
        run(o);
        dx.push_back(static_cast<int16_t>(ram16(o + obj_x) - x));
        dy.push_back(static_cast<int16_t>(ram16(o + obj_y) - y));
        x = ram16(o + obj_x);
        y = ram16(o + obj_y);
    }
    // Step 0 (1 frame right) moves in frame 6; step 1 (3 frames at 0) ends in frame 15;
    // step 2 (2 frames up 2) moves in 22-23; step 3 (4 frames left) in 30-33; then the
    // script repeats from entry 0: its move in frame 40.
    std::vector<int> want_dx(68, 0), want_dy(68, 0);
    want_dx[6] = 1;
    want_dy[22] = want_dy[23] = -2;
    for (int f = 30; f <= 33; ++f) want_dx[f] = -1;
    want_dx[40] = 1;
    want_dy[56] = want_dy[57] = -2;
    for (int f = 64; f <= 67; ++f) want_dx[f] = -1;
    EXPECT_EQ(dx, want_dx);
    EXPECT_EQ(dy, want_dy);
    EXPECT_EQ(ram16(o + block_home_x), hx);
}

TEST_F(ScriptedBlock, StepIndexWrapsFromF8ToTheFirstEntry) {
    const u32 o = block();
    run(o);
    set_ram8(o + block_step_index, 0xF8);
    m68k.a[0] = o;
    call(entry::obj_scripted_block_next_step);
    EXPECT_EQ(ram8(o + block_step_index), 0);
    EXPECT_EQ(ram16(o + obj_xvel), 0xFF00);   // entry $18
    EXPECT_EQ(ram16(o + block_step_frames), 4);
    call(entry::obj_scripted_block_next_step);
    EXPECT_EQ(ram16(o + obj_xvel), 0x0100);   // entry 0
    EXPECT_EQ(ram16(o + block_step_delay), block_pause);
}

TEST_F(ScriptedBlock, SolidOnlyWhileDrawnWithTheXBeforeTheMove) {
    const u32 o = block();
    for (int f = 0; f < 6; ++f) run(o);   // the next frame moves it right by 1
    EXPECT_TRUE(calls_of(entry::obj_solid_contact).empty());
    set_ram8(o + obj_draw_flags, ram8(o + obj_draw_flags) | 0x80);
    run(o);
    const auto solid = calls_of(entry::obj_solid_contact);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0].d1, 0x6B);
    EXPECT_EQ(solid[0].d2, 0x18);
    EXPECT_EQ(solid[0].d3, 0x19);
    EXPECT_EQ(solid[0].d4, hx);
    EXPECT_EQ(ram16(o + obj_x), hx + 1);
}

TEST_F(ScriptedBlock, KeptOrDeletedByItsHomeXAlone) {
    const u32 o = block();
    run(o);
    // Moved far out of the window: still kept while the home x is in range.
    set_ram16(o + obj_x, hx + 0x800);
    run(o);
    EXPECT_EQ(queued(4), 2);
    EXPECT_EQ(ram8(o + obj_id), 0x6C);
    // Back in the window, but the home x is out of range: deleted.
    set_ram16(o + obj_x, hx);
    set_ram16(scrl, hx + 0x300);
    run(o);
    EXPECT_EQ(ram8(o + obj_id), 0);
    EXPECT_EQ(ram16(o + block_home_x), 0);
    EXPECT_EQ(queued(4), 2);
}

}   // namespace

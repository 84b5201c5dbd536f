// Ball launcher: its first look, the look period and the height window; the column it
// sets off, its cycle through the animation script back to waiting; the companion
// (variant 0) that throws its creator once and deletes itself, and that throws only a
// creator still in its slot.
#include "balls_fixture.h"
#include "hazards/hazard_column.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/push_block.h"

using namespace balls_test;

namespace {

constexpr u32 launcher_slot = 40;
constexpr u16 lx = 0x0900, ly = 0x0400;
constexpr u32 creator_slot = 36;
constexpr u8 push_block_type = 0x6A;

struct Launcher : BallsFixture {
    u32 l = 0;
    void SetUp() override {
        BallsFixture::SetUp();
        routine_table(blauncher_routines,
                      {entry::obj_ball_launcher_init.addr, entry::obj_ball_launcher_wait.addr,
                       entry::obj_ball_launcher_fire.addr, entry::obj_ball_launcher_after_fire.addr,
                       entry::obj_ball_launcher_animate.addr, entry::obj_ball_launcher_reset.addr});
        // Scripts 0-4: one frame, then the next routine.
        set_rom_words(launcher_column_anims, {10, 13, 16, 19, 22});
        set_rom_bytes(launcher_column_anims + 10,
                      {0, 0, anim_cmd_next_routine, 0, 1, anim_cmd_next_routine, 0, 2,
                       anim_cmd_next_routine, 0, 3, anim_cmd_next_routine, 0, 4,
                       anim_cmd_next_routine});
        set_rom32(obj_code_table + 4 * push_block_type, entry::obj_push_block.addr);
        player(lx, ly + 0x40);   // below: no look fires
        l = make_obj(launcher_slot, obj_id_push_spawn);
        set_ram16(l + obj_x, lx);
        set_ram16(l + obj_y, ly);
    }
    void frame() {
        m68k.a[0] = a0_of(l);
        call(entry::obj_ball_launcher);
    }
    // Frames until the launcher is back at routine 2 (or gone); the frames run.
    int cycle() {
        int n = 0;
        do {
            frame();
            ++n;
        } while (ram8(l + obj_id) != 0 && ram8(l + obj_routine) != 2 && n < 20);
        return n;
    }
    u32 creator() {
        const u32 c = make_obj(creator_slot, push_block_type);
        set_ram32(l + blauncher_creator, c);
        return c;
    }
};

// The first look comes in the set-up frame; a player exactly level does not trigger it,
// one pixel above to $170 above does, $171 above does not.
TEST_F(Launcher, HeightWindowAtTheFirstLook) {
    struct Case {
        int above;
        bool fires;
    };
    for (const Case c :
         {Case{0, false}, Case{-1, false}, Case{1, true}, Case{0x170, true}, Case{0x171, false}}) {
        SCOPED_TRACE(c.above);
        SetUp();
        set_ram16(player_y, static_cast<u16>(ly - c.above));
        frame();
        EXPECT_EQ(ram32(l + obj_sprite_map), launcher_column_map);
        EXPECT_EQ(ram16(l + obj_tile_base), 0xE3A8u);
        EXPECT_EQ(ram8(l + obj_draw_flags), 4u);
        EXPECT_EQ(ram8(l + obj_draw_level), 1u);
        EXPECT_EQ(ram8(l + obj_draw_width), 0x38u);
        EXPECT_EQ(ram16(l + blauncher_reload), 120u);
        EXPECT_EQ(ram16(l + blauncher_timer), 120u);
        EXPECT_EQ(ram8(l + obj_routine), c.fires ? 4u : 2u);
        EXPECT_EQ(queued_total(), 0u);   // invisible while waiting
        EXPECT_EQ(column_range_calls, std::vector<u32>{l});
    }
}

// Placed with y below $170 its window wraps: a player far above never triggers it.
TEST_F(Launcher, LowLauncherNeverFires) {
    set_ram16(l + obj_y, 0x0100);
    set_ram16(player_y, 0x0080);
    for (int f = 0; f < 250; ++f) frame();
    EXPECT_EQ(ram8(l + obj_routine), 2u);
}

// A look that does not fire waits 121 frames for the next one: a player who comes into
// the window after it is seen only then.
TEST_F(Launcher, LooksEvery121Frames) {
    frame();
    set_ram16(player_y, ly - 0x20);
    for (int f = 0; f < 120; ++f) frame();
    EXPECT_EQ(ram8(l + obj_routine), 2u);
    frame();
    EXPECT_EQ(ram8(l + obj_routine), 4u);
}

// A repeating launcher fires a column after its own slot with its position, variant and
// address; animation 4; it is drawn only while it animates, and its script takes it back
// to waiting, with the countdown from the look that fired.
TEST_F(Launcher, RepeatingCycle) {
    set_ram8(l + obj_variant, 1);
    set_ram16(player_y, ly - 0x20);
    frame();
    ASSERT_EQ(ram8(l + obj_routine), 4u);
    frame();   // fire
    const u32 col = obj_slot_addr(launcher_slot + 1);
    EXPECT_EQ(ram8(col + obj_id), obj_id_hazard_column);
    EXPECT_EQ(ram16(col + obj_x), lx);
    EXPECT_EQ(ram16(col + obj_y), ly);
    EXPECT_EQ(ram8(col + obj_variant), 1u);
    EXPECT_EQ(ram32(col + obj_parent), a0_of(l));
    EXPECT_EQ(ram8(l + obj_routine), 6u);
    EXPECT_EQ(ram8(l + obj_anim_id), 4u);
    EXPECT_EQ(queued(1), 1u);
    frame();   // after the fire: on to routine 8, not drawn
    EXPECT_EQ(ram8(l + obj_routine), 8u);
    EXPECT_EQ(queued(1), 1u);
    frame();   // animates: the script's command
    EXPECT_EQ(ram8(l + obj_routine), 10u);
    EXPECT_EQ(queued(1), 2u);
    frame();   // reset
    EXPECT_EQ(ram8(l + obj_routine), 2u);
    EXPECT_EQ(ram8(l + obj_anim_id), 0u);
    EXPECT_EQ(ram8(l + obj_id), obj_id_push_spawn);
    EXPECT_EQ(ram16(l + blauncher_timer), 120u);
    for (int f = 0; f < 120; ++f) frame();
    EXPECT_EQ(ram8(l + obj_routine), 2u);
    frame();
    EXPECT_EQ(ram8(l + obj_routine), 4u);
}

// The companion throws its creator in the firing frame (also without a free slot for the
// column), animates with script 1 and deletes itself after the one cycle.
TEST_F(Launcher, CompanionThrowsItsCreatorOnce) {
    for (const bool table_full : {false, true}) {
        SCOPED_TRACE(table_full);
        SetUp();
        const u32 c = creator();
        set_ram16(player_y, ly - 0x20);
        frame();
        if (table_full)
            for (u32 n = launcher_slot + 1; n < obj_slot_count; ++n) make_obj(n, 0x70);
        frame();   // fire
        EXPECT_EQ(ram8(c + obj_status) & 0x02, 0x02u);
        EXPECT_EQ(ram16(c + obj_yvel), 0xFA80u);
        EXPECT_EQ(ram8(l + obj_anim_id), 1u);
        EXPECT_EQ(ram8(obj_slot_addr(launcher_slot + 1) + obj_id),
                  table_full ? 0x70u : obj_id_hazard_column);
        EXPECT_LT(cycle(), 20);
        EXPECT_EQ(ram8(l + obj_id), 0u);
    }
}

// The throw reaches only a creator still in its slot: a freed slot or one given to an
// object of another type is left as it is.
TEST_F(Launcher, CompanionLeavesAFreedOrReusedSlotAlone) {
    for (const u8 now : {u8{0}, u8{0x70}}) {
        SCOPED_TRACE(now);
        SetUp();
        const u32 c = creator();
        set_ram16(player_y, ly - 0x20);
        frame();
        make_obj(creator_slot, now);
        frame();   // fire
        EXPECT_EQ(ram8(c + obj_status), 0u);
        EXPECT_EQ(ram16(c + obj_yvel), 0u);
        EXPECT_EQ(ram8(obj_slot_addr(launcher_slot + 1) + obj_id), obj_id_hazard_column);
        EXPECT_EQ(ram8(l + obj_routine), 6u);
    }
}

}   // namespace

// Cell handlers: the cell under the player's centre (rings with the stage's continue,
// extra lives, special items, gates and their close) and the wall cell of the frame (the
// locks, goal, speed and reverse cells, breakable stages, cells without a handler), with
// the cell-animation list free and full.
#include <vector>

#include "bonus_stage/bonus_layout.h"
#include "cell_fixture.h"
#include "game_ram.h"   // bonus_cell_grid_size, bonus_cell_grid, rings, continues, ...
#include "items/rewards.h"
#include "level/hud.h"
#include "objects/obj_record.h"
#include "player/player_followers.h"   // sound_player_vanish
#include "screens/screen_texts.h"
#include "screens/screens.h"

using namespace cell_test;

namespace {

constexpr u32 here_c = 47;
constexpr u32 here_r = 53;
constexpr u32 here = cell_at(here_c, here_r);

struct UnderPlayer : CellFixture {
    void SetUp() override {
        CellFixture::SetUp();
        place(here_c, here_r);
    }
    // One frame on the cell under the player; D4 as the chain leaves it.
    static u32 step() {
        m68k.a[0] = player;
        m68k.d[4] = 0x12345678;
        call(entry::bonus_cell_under_player);
        return m68k.d[4];
    }
    static u32 step_on(u32 cell) {
        set_ram16(player + obj_x, centre_x(cell % bonus_cell_grid_size));
        set_ram16(player + obj_y, centre_y((cell - bonus_cell_grid) / bonus_cell_grid_size));
        return step();
    }
};

// The cell is the one holding grid pixel (x + $20, y + $50); A1 ends on it. A value without
// a handler does nothing and leaves D4 = -1; an empty cell leaves D4 = 0.
TEST_F(UnderPlayer, FindsTheCellUnderTheCentre) {
    struct Case {
        const char* name;
        int dx, dy;   // from the centre of cell `here`
        int dc, dr;   // the cell expected
    } cases[] = {
        {"centre", 0, 0, 0, 0},
        {"left edge", -12, 0, 0, 0},
        {"past the left edge", -13, 0, -1, 0},
        {"right edge", 11, 0, 0, 0},
        {"past the right edge", 12, 0, 1, 0},
        {"top edge", 0, -12, 0, 0},
        {"past the bottom edge", 0, 12, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 expected = cell_at(here_c + c.dc, here_r + c.dr);
        set_ram8(expected, 0x45);
        set_ram16(player + obj_x, static_cast<u16>(centre_x(here_c) + c.dx));
        set_ram16(player + obj_y, static_cast<u16>(centre_y(here_r) + c.dy));
        clear_sounds();
        EXPECT_EQ(step(), 0xFFFFFFFFu);
        EXPECT_EQ(m68k.a[1], expected);
        EXPECT_EQ(ram8(expected), 0x45u);
        EXPECT_EQ(ram8(anim_entry(0)), 0u);
        EXPECT_EQ(ram16(snd_queue), 0u);
        set_ram8(expected, 0);
        EXPECT_EQ(step(), 0u);
    }
    place(here_c, here_r);
    for (u8 v = 0x42; v <= 0x49; ++v) {
        SCOPED_TRACE(v);
        set_ram8(here, v);
        EXPECT_EQ(step(), 0xFFFFFFFFu);
        EXPECT_EQ(ram8(player + bonus_gate_state), 0u);
        EXPECT_EQ(ram16(snd_queue), 0u);
    }
}

// A ring: its animation on the cell, one ring through ring_collect (its sound in the second
// slot); the first ring that leaves 50 or more gives the stage's continue, once.
TEST_F(UnderPlayer, RingAndTheContinue) {
    struct Case {
        const char* name;
        u16 rings;
        u8 flags;
        bool continue_given;
    } cases[] = {
        {"below 50", 48, 0x00, false},
        {"reaching 50", 49, 0x00, true},
        {"past 50, none given yet", 70, 0x06, true},
        {"already given", 49, 0x01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_ram8(here, bonus_cell_value_ring);
        set_ram32(anim_entry(0), 0);
        set_ram32(anim_entry(0) + bonus_cellanim_cell, 0);
        set_ram16(rings, c.rings);
        set_ram8(ring_life_flags, c.flags);
        set_ram8(continues, 2);
        clear_sounds();
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(ram16(rings), c.rings + 1u);
        EXPECT_EQ(ram8(snd_queue_b), sound_ring);
        EXPECT_EQ(ram8(anim_entry(0) + bonus_cellanim_type), bonus_cellanim_type_ring);
        EXPECT_EQ(ram32(anim_entry(0) + bonus_cellanim_cell), here);
        EXPECT_EQ(ram8(continues), c.continue_given ? 3u : 2u);
        EXPECT_EQ(ram8(snd_queue_a), c.continue_given ? sfx_continue_won : 0u);
        EXPECT_EQ(ram8(ring_life_flags), c.flags | (c.continue_given ? 1u : 0u));
    }
    // The next ring after the continue gives none.
    set_ram8(here, bonus_cell_value_ring);
    clear_sounds();
    step();
    EXPECT_EQ(ram16(rings), 51u);
    EXPECT_EQ(ram8(continues), 2u);
    EXPECT_EQ(ram8(snd_queue_a), 0u);
}

// An extra life: lives and the HUD request up by one, sound $88 in the first slot, its
// animation on the cell.
TEST_F(UnderPlayer, ExtraLife) {
    set_ram8(here, bonus_cell_value_life);
    set_ram8(lives, 3);
    set_ram8(hud_lives_dirty, 0);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(ram8(lives), 4u);
    EXPECT_EQ(ram8(hud_lives_dirty), 1u);
    EXPECT_EQ(ram8(snd_queue_a), sound_extra_life);
    EXPECT_EQ(ram8(snd_queue_b), 0u);
    EXPECT_EQ(ram8(anim_entry(0) + bonus_cellanim_type), bonus_cellanim_type_life);
    EXPECT_EQ(ram32(anim_entry(0) + bonus_cellanim_cell), here);
}

// Special items $3B-$40: item number value - $3B appended, sound $93, its animation; with
// six items listed nothing is appended, the sound and animation still happen.
TEST_F(UnderPlayer, SpecialItems) {
    for (u8 item = 0; item < 6; ++item) {
        SCOPED_TRACE(int{item});
        set_ram8(here, bonus_cell_value_item + item);
        set_ram32(anim_entry(0), 0);
        set_ram8(collected_count, 2);
        set_ram16(collected_list, 0x0606);   // two stand-in entries, not item numbers
        set_ram8(collected_list + 2, 0xEE);
        clear_sounds();
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(ram8(collected_count), 3u);
        EXPECT_EQ(ram8(collected_list + 2), item);
        EXPECT_EQ(ram8(snd_queue_b), sound_bonus_item);
        EXPECT_EQ(ram8(anim_entry(0) + bonus_cellanim_type), bonus_cellanim_type_item);
        EXPECT_EQ(ram32(anim_entry(0) + bonus_cellanim_cell), here);
        EXPECT_EQ(m68k.a[1], here);
    }
    const std::vector<u8> full = {5, 4, 3, 2, 1, 0};
    for (u32 k = 0; k < 6; ++k) set_ram8(collected_list + k, full[k]);
    set_ram8(collected_count, 6);
    set_ram8(here, bonus_cell_value_item + 3);
    set_ram32(anim_entry(0), 0);
    clear_sounds();
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(ram8(collected_count), 6u);
    for (u32 k = 0; k < 6; ++k) EXPECT_EQ(ram8(collected_list + k), full[k]);
    EXPECT_EQ(ram8(collected_list + 6), 0u);
    EXPECT_EQ(ram8(snd_queue_b), sound_bonus_item);
    EXPECT_EQ(ram8(anim_entry(0) + bonus_cellanim_type), bonus_cellanim_type_item);
}

// With every animation entry busy a cell keeps its value and acts again on each frame the
// centre stays on it: rings and lives repeat, and a special item is appended again on each
// frame until the list holds six (the sound plays on every frame, the sixth one too).
TEST_F(UnderPlayer, FullAnimationListRepeatsTheCell) {
    fill_animations();
    set_ram8(here, bonus_cell_value_item + 4);
    set_ram8(collected_count, 1);
    set_ram8(collected_list, 2);
    for (u32 frame = 0; frame < 7; ++frame) {
        SCOPED_TRACE(frame);
        clear_sounds();
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(ram8(here), bonus_cell_value_item + 4u);
        const u32 listed = frame + 2 < 6 ? frame + 2 : 6;
        EXPECT_EQ(ram8(collected_count), listed);
        EXPECT_EQ(ram8(collected_list), 2u);
        for (u32 k = 1; k < listed; ++k) EXPECT_EQ(ram8(collected_list + k), 4u) << k;
        EXPECT_EQ(ram8(collected_list + listed), 0u);
        EXPECT_EQ(ram8(snd_queue_b), sound_bonus_item);
    }
    set_ram8(here, bonus_cell_value_ring);
    set_ram16(rings, 10);
    step();
    step();
    EXPECT_EQ(ram16(rings), 12u);
    set_ram8(here, bonus_cell_value_life);
    set_ram8(lives, 1);
    step();
    step();
    EXPECT_EQ(ram8(lives), 3u);
    EXPECT_TRUE(animations_untouched());
}

// Gates: gate, trigger, then empty ground turns every gate cell of the layout into the wall
// $2C (the grid outside the layout is left alone); a gate entered again after the trigger
// disarms it, and empty ground then only clears the state.
TEST_F(UnderPlayer, GatesCloseAfterTheTrigger) {
    const u32 gate = cell_at(47, 52);
    const u32 trigger = cell_at(47, 51);
    const u32 empty = cell_at(47, 50);
    const std::vector<u32> far_gates = {bonus_grid_layout, cell_at(95, 32), cell_at(32, 95),
                                        cell_at(95, 95), cell_at(70, 40)};
    const u32 outside = cell_at(96, 60);
    auto build = [&] {
        set_ram8(gate, bonus_cell_value_gate);
        set_ram8(trigger, bonus_cell_value_gate_trigger);
        for (u32 g : far_gates) set_ram8(g, bonus_cell_value_gate);
        set_ram8(outside, bonus_cell_value_gate);
        set_ram8(player + bonus_gate_state, 0);
    };

    build();
    EXPECT_EQ(step_on(trigger), 0xFFFFFFFFu);   // a trigger without a gate first
    EXPECT_EQ(ram8(player + bonus_gate_state), 0u);
    EXPECT_EQ(step_on(gate), 0xFFFFFFFFu);
    EXPECT_EQ(ram8(player + bonus_gate_state), bonus_gate_entered);
    set_ram8(here, 0x45);   // other values leave the state alone
    EXPECT_EQ(step_on(here), 0xFFFFFFFFu);
    EXPECT_EQ(ram8(player + bonus_gate_state), bonus_gate_entered);
    EXPECT_EQ(step_on(trigger), 0xFFFFFFFFu);
    EXPECT_EQ(ram8(player + bonus_gate_state), bonus_gate_triggered);
    EXPECT_EQ(step_on(trigger), 0xFFFFFFFFu);
    EXPECT_EQ(ram8(player + bonus_gate_state), bonus_gate_triggered);
    EXPECT_EQ(step_on(empty), 0u);
    EXPECT_EQ(ram8(player + bonus_gate_state), 0u);
    EXPECT_EQ(ram8(gate), bonus_cell_value_closed_gate);
    for (u32 g : far_gates) EXPECT_EQ(ram8(g), bonus_cell_value_closed_gate);
    EXPECT_EQ(ram8(outside), bonus_cell_value_gate);
    EXPECT_EQ(ram8(trigger), bonus_cell_value_gate_trigger);

    build();
    step_on(gate);
    step_on(trigger);
    step_on(gate);
    EXPECT_EQ(ram8(player + bonus_gate_state), bonus_gate_entered);
    EXPECT_EQ(step_on(empty), 0u);
    EXPECT_EQ(ram8(player + bonus_gate_state), 0u);
    EXPECT_EQ(ram8(gate), bonus_cell_value_gate);
    for (u32 g : far_gates) EXPECT_EQ(ram8(g), bonus_cell_value_gate);
}

// ---- Wall cells -----------------------------------------------------------------------------

constexpr u32 wall = cell_at(52, 47);

struct WallCell : CellFixture {
    void SetUp() override {
        CellFixture::SetUp();
        place(50, 47);
        set_ram16(bonus_spin_speed, 0x0040);
    }
    static void hit(u8 value) {
        set_ram8(wall, value);
        wall_frame(wall);
    }
};

// Without wall contact each lock counts down by one and stops at 0; with contact the locks
// stay, whatever cell was met.
TEST_F(WallCell, LocksCountDownOnlyWithoutContact) {
    struct Case {
        u8 before, after;
    } cases[] = {{30, 29}, {1, 0}, {0, 0}, {0x81, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.before});
        set_ram8(player + bonus_spin_lock, c.before);
        set_ram8(player + bonus_reverse_lock, c.before);
        wall_frame(0);
        EXPECT_EQ(ram8(player + bonus_spin_lock), c.after);
        EXPECT_EQ(ram8(player + bonus_reverse_lock), c.after);
    }
    set_ram8(player + bonus_spin_lock, 5);
    set_ram8(player + bonus_reverse_lock, 7);
    hit(0x01);
    EXPECT_EQ(ram8(player + bonus_spin_lock), 5u);
    EXPECT_EQ(ram8(player + bonus_reverse_lock), 7u);
}

// The goal: routine 2 becomes 4 (the exit), sound $A8 in the second slot.
TEST_F(WallCell, Goal) {
    hit(bonus_cell_value_goal);
    EXPECT_EQ(ram8(player + obj_routine), 4u);
    EXPECT_EQ(ram8(snd_queue_b), sound_player_vanish);
    EXPECT_EQ(ram8(wall), bonus_cell_value_goal);
}

// Speed cells: at the matching speed the speed doubles or halves (sign kept) and the cell
// becomes the other one; at the other speed only the lock and the sound. Locked: nothing.
TEST_F(WallCell, SpeedCells) {
    struct Case {
        const char* name;
        u8 cell;
        u16 speed_before, speed_after;
        u8 cell_after;
    } cases[] = {
        {"speed-up at +$40", bonus_cell_value_speed_up, 0x0040, 0x0080, bonus_cell_value_slow_down},
        {"speed-up at -$40", bonus_cell_value_speed_up, 0xFFC0, 0xFF80, bonus_cell_value_slow_down},
        {"speed-up at +$80", bonus_cell_value_speed_up, 0x0080, 0x0080, bonus_cell_value_speed_up},
        {"speed-up at -$80", bonus_cell_value_speed_up, 0xFF80, 0xFF80, bonus_cell_value_speed_up},
        {"slow-down at +$80", bonus_cell_value_slow_down, 0x0080, 0x0040,
         bonus_cell_value_speed_up},
        {"slow-down at -$80", bonus_cell_value_slow_down, 0xFF80, 0xFFC0,
         bonus_cell_value_speed_up},
        {"slow-down at +$40", bonus_cell_value_slow_down, 0x0040, 0x0040,
         bonus_cell_value_slow_down},
        {"slow-down at -$40", bonus_cell_value_slow_down, 0xFFC0, 0xFFC0,
         bonus_cell_value_slow_down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_ram16(bonus_spin_speed, c.speed_before);
        set_ram8(player + bonus_spin_lock, 0);
        set_ram8(player + bonus_reverse_lock, 0);
        clear_sounds();
        hit(c.cell);
        EXPECT_EQ(ram16(bonus_spin_speed), c.speed_after);
        EXPECT_EQ(ram8(wall), c.cell_after);
        EXPECT_EQ(ram8(player + bonus_spin_lock), bonus_cell_lock_frames);
        EXPECT_EQ(ram8(player + bonus_reverse_lock), 0u);
        EXPECT_EQ(ram8(snd_queue_b), sound_bonus_spin);

        // Locked: the cell does nothing at all.
        set_ram8(player + bonus_spin_lock, 3);
        set_ram16(bonus_spin_speed, c.speed_before);
        clear_sounds();
        hit(c.cell);
        EXPECT_EQ(ram16(bonus_spin_speed), c.speed_before);
        EXPECT_EQ(ram8(wall), c.cell);
        EXPECT_EQ(ram8(player + bonus_spin_lock), 3u);
        EXPECT_EQ(ram8(snd_queue_b), 0u);
    }
}

// Pressed against a reverse cell: it acts on the first frame; blocked frames do not count
// the lock down, so it acts again only after 30 frames without contact.
TEST_F(WallCell, ReverseLockCountsOnlyFreeFrames) {
    set_ram8(wall, bonus_cell_value_reverse);
    wall_frame(wall);
    EXPECT_EQ(ram16(bonus_spin_speed), 0xFFC0u);
    EXPECT_EQ(ram8(player + bonus_reverse_lock), bonus_cell_lock_frames);
    EXPECT_EQ(ram8(anim_entry(0) + bonus_cellanim_type), bonus_cellanim_type_reverse);
    EXPECT_EQ(ram32(anim_entry(0) + bonus_cellanim_cell), wall);
    EXPECT_EQ(ram8(snd_queue_b), sound_bonus_spin);
    set_ram32(anim_entry(0), 0);
    for (int f = 0; f < 40; ++f) wall_frame(wall);
    EXPECT_EQ(ram16(bonus_spin_speed), 0xFFC0u);
    EXPECT_EQ(ram8(player + bonus_reverse_lock), bonus_cell_lock_frames);
    for (int f = 0; f < 29; ++f) wall_frame(0);
    EXPECT_EQ(ram8(player + bonus_reverse_lock), 1u);
    clear_sounds();
    wall_frame(wall);
    EXPECT_EQ(ram16(bonus_spin_speed), 0xFFC0u);
    EXPECT_EQ(ram8(snd_queue_b), 0u);
    wall_frame(0);
    wall_frame(wall);
    EXPECT_EQ(ram16(bonus_spin_speed), 0x0040u);
    EXPECT_EQ(ram8(player + bonus_reverse_lock), bonus_cell_lock_frames);
    EXPECT_EQ(ram8(snd_queue_b), sound_bonus_spin);
}

// The reverse cell flips the sign at either speed, also with the animation list full (the
// cell then shows no animation).
TEST_F(WallCell, ReverseAtEitherSpeed) {
    for (u16 speed : {u16{0x0080}, u16{0xFF80}, u16{0xFFC0}}) {
        SCOPED_TRACE(speed);
        set_ram16(bonus_spin_speed, speed);
        set_ram8(player + bonus_reverse_lock, 0);
        hit(bonus_cell_value_reverse);
        EXPECT_EQ(ram16(bonus_spin_speed), static_cast<u16>(-speed));
    }
    fill_animations();
    set_ram8(player + bonus_reverse_lock, 0);
    set_ram16(bonus_spin_speed, 0x0040);
    hit(bonus_cell_value_reverse);
    EXPECT_EQ(ram16(bonus_spin_speed), 0xFFC0u);
    EXPECT_EQ(ram8(player + bonus_reverse_lock), bonus_cell_lock_frames);
    EXPECT_TRUE(animations_untouched());
}

// Breakable stages: animation 6 on the cell keeping the next stage ($30: empty) in the top
// byte of its address; with the list full only the sound.
TEST_F(WallCell, BreakableStages) {
    struct Case {
        u8 cell, next;
    } cases[] = {{0x2D, 0x2E}, {0x2E, 0x2F}, {0x2F, 0x30}, {0x30, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.cell});
        set_ram32(anim_entry(0), 0);
        clear_sounds();
        hit(c.cell);
        EXPECT_EQ(ram8(anim_entry(0) + bonus_cellanim_type), bonus_cellanim_type_breakable);
        EXPECT_EQ(ram32(anim_entry(0) + bonus_cellanim_cell),
                  static_cast<u32>(c.next) << 24 | wall);
        EXPECT_EQ(ram8(wall), c.cell);
        EXPECT_EQ(ram8(snd_queue_b), sound_bonus_breakable);
    }
    fill_animations();
    clear_sounds();
    hit(0x2D);
    EXPECT_EQ(ram8(wall), 0x2Du);
    EXPECT_EQ(ram8(snd_queue_b), sound_bonus_breakable);
    EXPECT_TRUE(animations_untouched());
}

// Four hits, each after the animation of the previous one has ended, leave an empty cell
// (the real animation runner, with a frame table of one value).
TEST_F(WallCell, FourHitsBreakTheBlock) {
    set_rom32(bonus_cellanim_routines + 4 * bonus_cellanim_type_breakable,
              entry::bonus_cellanim_breakable.addr);
    set_rom_bytes(bonus_cellanim_breakable_frames, {0x45, 0x00});
    const std::vector<u8> stages = {0x2E, 0x2F, 0x30, 0x00};
    set_ram8(wall, 0x2D);
    for (u8 stage : stages) {
        SCOPED_TRACE(int{stage});
        wall_frame(wall);
        for (int f = 0; f < 4; ++f) call(entry::bonus_cellanim_run);
        EXPECT_EQ(ram8(anim_entry(0)), 0u);
        EXPECT_EQ(ram8(wall), stage);
    }
}

// Solid cells without a handler only block: no sound, no speed, routine or lock change.
TEST_F(WallCell, CellsWithoutHandler) {
    for (u8 v : {u8{0x01}, u8{0x24}, u8{0x26}, u8{0x2C}, u8{0x31}, u8{0x39}, u8{0x4B}, u8{0xFF}}) {
        SCOPED_TRACE(int{v});
        set_ram8(player + bonus_spin_lock, 0);
        set_ram8(player + bonus_reverse_lock, 0);
        clear_sounds();
        hit(v);
        EXPECT_EQ(ram8(wall), v);
        EXPECT_EQ(ram16(snd_queue), 0u);
        EXPECT_EQ(ram16(bonus_spin_speed), 0x0040u);
        EXPECT_EQ(ram8(player + obj_routine), player_routine_play);
        EXPECT_EQ(ram8(player + bonus_spin_lock), 0u);
        EXPECT_EQ(ram8(player + bonus_reverse_lock), 0u);
        EXPECT_EQ(ram8(anim_entry(0)), 0u);
    }
}

}   // namespace

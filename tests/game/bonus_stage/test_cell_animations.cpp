// Cell animations: the free-entry search, each type's run of values with its pace and end
// value, the special item's exit and sound, the breakable's kept value, and the runner
// over a list with gaps.
#include <vector>

#include "game_ram.h"
#include "maze_fixture.h"
#include "objects/obj_record.h"
#include "player/player_followers.h"

using namespace maze_test;

namespace {

constexpr u32 cell = cell_at(40, 50);

struct TypeCase {
    const char* name;
    u8 type;
    kit::Routine routine;
    u32 frames;               // the type's frame table
    std::vector<u8> values;   // its values before the 0
    u32 pace;                 // frames per step
    u8 end_value;             // the cell at the end
};

const TypeCase type_cases[] = {
    {"ring", 1, entry::bonus_cellanim_ring, bonus_cellanim_ring_frames, {0x4B, 0x4C, 0x4D}, 6, 0},
    {"bumper",
     2,
     entry::bonus_cellanim_bumper,
     bonus_cellanim_bumper_frames,
     {0x32, 0x33},
     8,
     0x25},
    {"life",
     3,
     entry::bonus_cellanim_life,
     bonus_cellanim_life_frames,
     {0x41, 0x42, 0x43, 0x44},
     6,
     0},
    {"reverse",
     4,
     entry::bonus_cellanim_reverse,
     bonus_cellanim_reverse_frames,
     {0x2B, 0x31, 0x2B, 0x31, 0x2B},
     8,
     0x2B},
    {"item", 5, entry::bonus_cellanim_item, bonus_cellanim_item_frames, {0x4B, 0x4C, 0x4D}, 6, 0},
    {"breakable",
     6,
     entry::bonus_cellanim_breakable,
     bonus_cellanim_breakable_frames,
     {0x45, 0x46, 0x47, 0x48, 0x45, 0x46, 0x47, 0x48, 0x49},
     2,
     0x2E},
};

struct CellAnimations : MazeFixture {
    void SetUp() override {
        MazeFixture::SetUp();
        for (const TypeCase& c : type_cases) {
            set_rom32(bonus_cellanim_routines + 4 * c.type, c.routine.addr);
            set_rom_bytes(c.frames, c.values);
            set_rom8(c.frames + static_cast<u32>(c.values.size()), 0);
        }
    }
    static void start(u32 n, u8 type, u32 cell_long) {
        set_ram8(anim_entry(n) + bonus_cellanim_type, type);
        set_ram32(anim_entry(n) + bonus_cellanim_cell, cell_long);
    }
    static void run_frame() { call(entry::bonus_cellanim_run); }
};

// Entries 0 to n - 1 and the listed others busy.
std::vector<u32> busy_entries(u32 n, std::vector<u32> others = {}) {
    for (u32 k = 0; k < n; ++k) others.push_back(k);
    return others;
}

// The first free entry, lowest first; with all 32 busy Z is clear and A2 past the list.
TEST_F(CellAnimations, AllocFindsTheFirstFreeEntry) {
    struct Case {
        const char* name;
        std::vector<u32> busy;
        bool found;
        u32 a2;
    } cases[] = {
        {"empty list", {}, true, anim_entry(0)},
        {"first taken", busy_entries(1), true, anim_entry(1)},
        {"a gap", busy_entries(2, {3}), true, anim_entry(2)},
        {"only the last free", busy_entries(31), true, anim_entry(31)},
        {"all busy", busy_entries(32), false, anim_entry(32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (u32 n = 0; n < bonus_cellanim_entries; ++n) set_ram8(anim_entry(n), 0);
        for (u32 n : c.busy) set_ram8(anim_entry(n), 3);
        m68k.d[0] = 0x12340000;
        m68k.a[2] = 0;
        call(entry::bonus_cellanim_alloc);
        EXPECT_EQ((m68k.sr & sr_z) != 0, c.found);
        EXPECT_EQ(m68k.a[2], c.a2);
        EXPECT_EQ(m68k.d[0] >> 16, 0x1234u);                       // only D0.w is used
        for (u32 n : c.busy) EXPECT_EQ(ram8(anim_entry(n)), 3u);   // nothing marked
    }
}

// Each type: the first value in the frame of its start, the next one every `pace` frames,
// then its end value on the step that reads the table's 0, and the entry free again.
TEST_F(CellAnimations, EachTypeRunsItsValuesAndEnds) {
    for (const TypeCase& c : type_cases) {
        SCOPED_TRACE(c.name);
        set_ram8(cell, 0x3A);
        set_ram8(player_routine, 2);
        set_ram8(snd_queue + 1, 0);
        start(0, c.type, static_cast<u32>(c.end_value) << 24 | cell);
        const u32 k = static_cast<u32>(c.values.size());
        const u32 last_frame = k * c.pace;   // the step that reads the 0
        for (u32 f = 0; f <= last_frame; ++f) {
            SCOPED_TRACE(f);
            run_frame();
            const u32 step = f / c.pace;
            const u8 expected = step < k ? c.values[step] : c.end_value;
            ASSERT_EQ(ram8(cell), expected);
            if (f < last_frame) {
                EXPECT_EQ(ram8(anim_entry(0) + bonus_cellanim_type), c.type);
                EXPECT_EQ(ram8(anim_entry(0) + bonus_cellanim_step), step + 1);
                EXPECT_EQ(ram8(anim_entry(0) + bonus_cellanim_timer), c.pace - 1 - f % c.pace);
            }
        }
        EXPECT_EQ(ram32(anim_entry(0)), 0u);
        EXPECT_EQ(ram32(anim_entry(0) + bonus_cellanim_cell), 0u);
        // Only the special item sends the player to its exit and plays the vanish sound.
        const bool item = c.type == 5;
        EXPECT_EQ(ram8(player_routine), item ? bonus_player_routine_exit : 2u);
        EXPECT_EQ(ram8(snd_queue + 1), item ? sound_player_vanish : 0u);
        // A further frame changes nothing, and the entry can be taken again.
        set_ram8(cell, 0x11);
        run_frame();
        EXPECT_EQ(ram8(cell), 0x11u);
        call(entry::bonus_cellanim_alloc);
        EXPECT_EQ(m68k.a[2], anim_entry(0));
    }
}

// The item's exit and sound wait for its last step.
TEST_F(CellAnimations, ItemExitsOnlyAtItsEnd) {
    start(0, 5, cell);
    for (u32 f = 0; f < 3 * 6; ++f) run_frame();
    EXPECT_EQ(ram8(player_routine), 0u);
    EXPECT_EQ(ram8(snd_queue + 1), 0u);
    EXPECT_EQ(ram8(cell), 0x4Du);
    run_frame();
    EXPECT_EQ(ram8(cell), 0u);
    EXPECT_EQ(ram8(player_routine), bonus_player_routine_exit);
    EXPECT_EQ(ram8(snd_queue + 1), sound_player_vanish);
}

// A breakable cell ends as the value kept in the top byte of the address long: 0 empties
// it. The address itself uses only its low 24 bits.
TEST_F(CellAnimations, BreakableEndsAsItsKeptValue) {
    for (u8 kept : {u8{0x00}, u8{0x2E}, u8{0x30}}) {
        SCOPED_TRACE(kept);
        set_ram8(cell, 0x2D);
        start(0, 6, static_cast<u32>(kept) << 24 | cell);
        for (u32 f = 0; f <= 9 * 2; ++f) run_frame();
        EXPECT_EQ(ram8(cell), kept);
        EXPECT_EQ(ram8(anim_entry(0)), 0u);
    }
}

// A routine never reads the cell: what someone else wrote is overwritten by the next step,
// and a bumper still ends as a bumper.
TEST_F(CellAnimations, StepsOverwriteTheCell) {
    start(0, 2, cell);
    run_frame();
    EXPECT_EQ(ram8(cell), 0x32u);
    set_ram8(cell, 0x00);
    for (u32 f = 1; f < 8; ++f) run_frame();
    EXPECT_EQ(ram8(cell), 0x00u);
    run_frame();
    EXPECT_EQ(ram8(cell), 0x33u);
    set_ram8(cell, 0x4E);
    for (u32 f = 0; f < 8; ++f) run_frame();
    EXPECT_EQ(ram8(cell), 0x25u);
}

// The runner steps every busy entry in one frame and skips free ones; a type routine keeps
// A0 and D7, and the runner ends with A0 past the list and D7.w at -1.
TEST_F(CellAnimations, RunnerStepsEveryBusyEntry) {
    const u32 other = cell_at(41, 50);
    const u32 last = cell_at(42, 50);
    start(0, 1, cell);
    start(2, 4, other);
    start(31, 3, last);
    m68k.d[7] = 0xABCD0000;
    run_frame();
    EXPECT_EQ(ram8(cell), 0x4Bu);
    EXPECT_EQ(ram8(other), 0x2Bu);
    EXPECT_EQ(ram8(last), 0x41u);
    EXPECT_EQ(ram8(anim_entry(1)), 0u);
    EXPECT_EQ(m68k.a[0], anim_entry(32));
    EXPECT_EQ(m68k.d[7], 0xABCDFFFFu);

    m68k.a[0] = anim_entry(2);
    m68k.d[7] = 0x55667788;
    call(entry::bonus_cellanim_reverse);
    EXPECT_EQ(m68k.a[0], anim_entry(2));
    EXPECT_EQ(m68k.d[7], 0x55667788u);
}

}   // namespace

// Object placement from the level layout: a sweep right then left through a fixture list,
// checking slots, respawn numbers and both cursors at every step, and the two ways a full
// object table is handled.
#include "game_ram.h"   // zone, act, scrl
#include "obj_fixture.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace obj_test;

namespace {

constexpr u32 list = 0x06B100;         // the zone 1 act 2 list
constexpr u32 list2 = 0x06B400;        // its second list
constexpr u32 wrong_list = 0x06B300;   // what act 6 would select without the & 3
constexpr u32 entry_at(u32 i) {
    return list + layout_entry_size * i;
}

struct LayoutEntry {
    u32 x, y, type, variant;
};

void write_list(u32 at, std::initializer_list<LayoutEntry> entries) {
    for (const LayoutEntry& e : entries) {
        set_rom16(at, e.x);
        set_rom16(at + 2, e.y);
        set_rom8(at + 4, e.type);
        set_rom8(at + 5, e.variant);
        at += layout_entry_size;
    }
    set_rom16(at, 0xFFFF);
}

struct Layout : ObjFixture {
    void SetUp() override {
        ObjFixture::SetUp();
        set_rom_words(objlayout_routine_table,
                      {entry::objlayout_init.addr - objlayout_routine_table,
                       entry::objlayout_update.addr - objlayout_routine_table});
        // zone 1, act 2 at 1 x 16 + 2 x 4; act 6 without the mask would read zone 1 + 24.
        set_rom16(objlayout_table + 24, list - objlayout_table);
        set_rom16(objlayout_table + 26, list2 - objlayout_table);
        set_rom16(objlayout_table + 40, wrong_list - objlayout_table);
        write_list(wrong_list, {{0x0010, 0x0010, 0x7E, 0}});
        set_ram8(zone, 1);
        set_ram8(act, 6);
    }
    static void run_at(u32 camera_x) {
        set_ram16(scrl, camera_x);
        call(entry::objlayout_run);
    }
    static u32 right() { return ram32(objlayout_right); }
    static u32 left() { return ram32(objlayout_left); }
    static u32 count_right() { return ram8(respawn_count_right); }
    static u32 count_left() { return ram8(respawn_count_left); }
    static bool respawn_set(u32 n) { return ram8(respawn_bytes + n) & 0x80; }
};

struct Placed {
    u32 slot, id, x, y, flags, respawn, variant;
};

void expect_slot(const Placed& p) {
    SCOPED_TRACE(p.slot);
    const u32 a = obj_slot_addr(p.slot);
    EXPECT_EQ(ram8(a + obj_id), p.id);
    EXPECT_EQ(ram16(a + obj_x), p.x);
    EXPECT_EQ(ram16(a + obj_y), p.y);
    EXPECT_EQ(ram8(a + obj_draw_flags), p.flags);
    EXPECT_EQ(ram8(a + obj_status), p.flags);
    EXPECT_EQ(ram8(a + obj_respawn_slot), p.respawn);
    EXPECT_EQ(ram8(a + obj_variant), p.variant);
    EXPECT_EQ(ram8(a + obj_routine), 0);
}

bool slot_free(u32 slot) {
    return ram8(obj_slot_addr(slot)) == 0;
}

TEST_F(Layout, SweepRightThenLeft) {
    write_list(list, {
                         {0x0050, 0x0100, 0x01, 0x10},   // E0
                         {0x0120, 0x4200, 0x81, 0x11},   // E1 remembered, x-flip
                         {0x0200, 0xB300, 0x82, 0x12},   // E2 remembered, y-flip, y bits 12-13 set
                         {0x037F, 0x0400, 0x03, 0x13},   // E3 at C + $27F for C = $100
                         {0x0380, 0xC500, 0x84, 0x14},   // E4 remembered, both flips, at C + $280
                         {0x0500, 0x0600, 0x85, 0x15},   // E5 remembered
                         {0x0600, 0x0700, 0x06, 0x16},   // E6
                     });
    set_rom16(list - 6, 0);   // the x word before the first entry

    // Level start at camera x 0: initialise, then place the start window [-$80, $280).
    run_at(0x0000);
    EXPECT_EQ(ram8(objlayout_routine), 2);
    EXPECT_EQ(ram32(objlayout_right2), list2);
    EXPECT_EQ(ram32(objlayout_left2), list2);
    EXPECT_EQ(ram16(objlayout_last_chunk), 0x0000u);
    expect_slot({32, 0x01, 0x0050, 0x0100, 0, 0, 0x10});
    expect_slot({33, 0x01, 0x0120, 0x0200, 1, 1, 0x11});
    expect_slot({34, 0x02, 0x0200, 0x0300, 2, 2, 0x12});
    EXPECT_TRUE(slot_free(35));
    EXPECT_EQ(right(), entry_at(3));
    EXPECT_EQ(left(), entry_at(0));
    EXPECT_EQ(count_right(), 3u);
    EXPECT_EQ(count_left(), 1u);
    EXPECT_FALSE(respawn_set(0));
    EXPECT_TRUE(respawn_set(1));
    EXPECT_TRUE(respawn_set(2));

    // Same column: nothing happens.
    run_at(0x007F);
    EXPECT_TRUE(slot_free(35));
    EXPECT_EQ(right(), entry_at(3));

    // Chunk $100: E3 at C + $27F is placed, E4 at C + $280 is not; the left cursor passes E0.
    run_at(0x0100);
    expect_slot({35, 0x03, 0x037F, 0x0400, 0, 0, 0x13});
    EXPECT_TRUE(slot_free(36));
    EXPECT_EQ(right(), entry_at(4));
    EXPECT_EQ(left(), entry_at(1));
    EXPECT_EQ(count_left(), 1u);

    // Chunk $180: E4 gets respawn number 3.
    run_at(0x01A0);
    expect_slot({36, 0x04, 0x0380, 0x0500, 3, 3, 0x14});
    EXPECT_EQ(right(), entry_at(5));
    EXPECT_EQ(count_right(), 4u);

    // E0's object left the range; E1's was destroyed for good (its respawn bit stays set).
    make_obj(32, 0);
    make_obj(33, 0);

    // Chunk $300 (two columns at once): E5 into the first free slot; the left cursor passes
    // E1 and E2, counting both.
    run_at(0x0300);
    expect_slot({32, 0x05, 0x0500, 0x0600, 0, 4, 0x15});
    EXPECT_TRUE(slot_free(33));
    EXPECT_EQ(right(), entry_at(6));
    EXPECT_EQ(left(), entry_at(3));
    EXPECT_EQ(count_right(), 5u);
    EXPECT_EQ(count_left(), 3u);

    // E2's object leaves the range and clears its respawn bit.
    make_obj(34, 0);
    set_ram8(respawn_bytes + 2, 0);

    // Back to chunk $100: E2 is placed again at the left edge with its old number; E1 is
    // skipped (bit set) without a slot; the right cursor is taken back over E5 and E4.
    run_at(0x0100);
    expect_slot({33, 0x02, 0x0200, 0x0300, 2, 2, 0x12});
    EXPECT_TRUE(slot_free(34));
    EXPECT_EQ(left(), entry_at(1));
    EXPECT_EQ(count_left(), 1u);
    EXPECT_EQ(right(), entry_at(4));
    EXPECT_EQ(count_right(), 3u);

    // Chunk $080: E0 enters the window [$000, $300) at the left edge again.
    run_at(0x0080);
    expect_slot({34, 0x01, 0x0050, 0x0100, 0, 0, 0x10});
    EXPECT_EQ(left(), entry_at(0));
    EXPECT_EQ(right(), entry_at(3));
    EXPECT_EQ(count_right(), 3u);

    // Chunk $080 to $000: the left scan is skipped (C - $80 borrows), so the word before
    // the list is never read as an entry; the right cursor stays on E3 (x >= $280).
    run_at(0x0000);
    EXPECT_TRUE(slot_free(37));
    EXPECT_EQ(left(), entry_at(0));
    EXPECT_EQ(right(), entry_at(3));
    EXPECT_EQ(count_left(), 1u);
    EXPECT_EQ(count_right(), 3u);

    // Right again to chunk $180: E3 is placed a second time (it is not remembered); E4 takes
    // number 3 again, finds its bit set (its object still exists) and uses no slot.
    run_at(0x0180);
    expect_slot({37, 0x03, 0x037F, 0x0400, 0, 0, 0x13});
    EXPECT_TRUE(slot_free(38));
    EXPECT_EQ(right(), entry_at(5));
    EXPECT_EQ(left(), entry_at(1));
    EXPECT_EQ(count_right(), 4u);
}

TEST_F(Layout, StartWindowFarIntoTheLevel) {
    write_list(list, {
                         {0x0100, 0x0010, 0x81, 0},   // left of the start window
                         {0x0480, 0x0020, 0x82, 0},   // left of the start window
                         {0x0500, 0x0030, 0x83, 0},   // in it
                         {0x0700, 0x0040, 0x04, 0},   // in it
                         {0x0800, 0x0050, 0x85, 0},   // ahead
                     });
    run_at(0x0590);   // chunk $580: window [$500, $800)
    expect_slot({32, 0x03, 0x0500, 0x0030, 0, 3, 0});
    expect_slot({33, 0x04, 0x0700, 0x0040, 0, 0, 0});
    EXPECT_TRUE(slot_free(34));
    EXPECT_EQ(right(), entry_at(4));
    EXPECT_EQ(left(), entry_at(2));
    EXPECT_EQ(count_right(), 4u);
    EXPECT_EQ(count_left(), 3u);
    EXPECT_FALSE(respawn_set(1));
    EXPECT_FALSE(respawn_set(2));
    EXPECT_TRUE(respawn_set(3));
}

TEST_F(Layout, InitialisationClearsTheRespawnBytes) {
    write_list(list, {});
    for (u32 a = respawn_flags; a < 0xFFFD80; ++a) set_ram8(a, 0xFF);
    run_at(0x0000);
    EXPECT_EQ(ram16(respawn_flags), 0x0101u);
    for (u32 a = respawn_bytes; a < 0xFFFD7E; ++a) ASSERT_EQ(ram8(a), 0) << std::hex << a;
    EXPECT_EQ(ram8(0xFFFD7E), 0xFF);
    EXPECT_EQ(ram16(objlayout_last_chunk), 0x0000u);   // the first update took the right case
}

TEST_F(Layout, FullTableAtTheRightEdge) {
    write_list(list, {{0x0100, 0x0010, 0x81, 0}, {0x0300, 0x0010, 0x02, 0}});
    for (u32 s = 32; s < 128; ++s) make_obj(s, 0x40);
    run_at(0x0000);
    // The number was taken and its bit set, but nothing was placed: the cursor stays.
    EXPECT_EQ(right(), entry_at(0));
    EXPECT_EQ(count_right(), 2u);
    EXPECT_TRUE(respawn_set(1));
    // A slot frees up; the next column retries with the next number.
    make_obj(50, 0);
    run_at(0x0080);
    expect_slot({50, 0x01, 0x0100, 0x0010, 0, 2, 0});
    EXPECT_EQ(count_right(), 3u);
    EXPECT_TRUE(respawn_set(1));
    EXPECT_TRUE(respawn_set(2));
    EXPECT_EQ(right(), entry_at(1));
}

TEST_F(Layout, FullTableAtTheLeftEdge) {
    write_list(list, {{0x0180, 0x0010, 0x81, 0}, {0x0600, 0x0010, 0x02, 0}});
    run_at(0x0500);   // E0 lies left of the window, E1 is placed in slot 32
    expect_slot({32, 0x02, 0x0600, 0x0010, 0, 0, 0});
    EXPECT_EQ(count_left(), 2u);
    for (u32 s = 33; s < 128; ++s) make_obj(s, 0x40);
    run_at(0x0180);   // E0 enters at the left edge, but no slot is free
    EXPECT_EQ(left(), entry_at(1));
    EXPECT_EQ(count_left(), 2u);   // given back
    EXPECT_TRUE(respawn_set(1));   // but its bit stays set
    EXPECT_EQ(right(), entry_at(1));
    make_obj(40, 0);
    run_at(0x0100);   // further left: E0 is skipped as if its object existed
    EXPECT_TRUE(slot_free(40));
    EXPECT_EQ(left(), entry_at(0));
    EXPECT_EQ(count_left(), 1u);
}

TEST_F(Layout, SpawnEntryRegisters) {
    write_list(list, {{0x1234, 0x7ABC, 0x9F, 0x42}});
    m68k.a[0] = list;
    m68k.d[2] = 0x77;
    call(entry::objlayout_spawn_entry);
    EXPECT_TRUE(z_flag());
    EXPECT_EQ(m68k.d[0], 0u);
    EXPECT_EQ(areg(0), list + 6);
    EXPECT_EQ(areg(1), obj_slots_dynamic);
    expect_slot({32, 0x1F, 0x1234, 0x0ABC, 1, 0x77, 0x42});

    for (u32 s = 32; s < 128; ++s) make_obj(s, 0x40);
    m68k.a[0] = list;
    call(entry::objlayout_spawn_entry);
    EXPECT_FALSE(z_flag());
    EXPECT_EQ(areg(0), list);
    EXPECT_EQ(areg(1), obj_table_end);
    EXPECT_EQ(m68k.d[0] & 0xFFFF, 0xFFFFu);
}

TEST_F(Layout, CheckRespawnPassesOverARememberedEntry) {
    write_list(list, {{0x0100, 0x0010, 0x85, 0}});
    set_ram8(respawn_bytes + 9, 0x80);
    m68k.a[0] = list;
    m68k.a[2] = respawn_flags;
    m68k.d[2] = 9;
    call(entry::objlayout_check_respawn);
    EXPECT_TRUE(z_flag());
    EXPECT_EQ(areg(0), list + 6);
    EXPECT_EQ(m68k.d[0], 0u);
    EXPECT_TRUE(slot_free(32));
}

TEST_F(Layout, SceneHookCanTakeOverTheUpdate) {
    write_list(list, {{0x0100, 0x0010, 0x01, 0}});
    hook_skip_point = entry::objlayout_update.addr;
    run_at(0x0000);
    EXPECT_EQ(ram8(objlayout_routine), 2);   // initialised, then the hook took over
    EXPECT_TRUE(slot_free(32));
    EXPECT_EQ(hook_points,
              (std::vector<u32>{entry::objlayout_run.addr, entry::objlayout_update.addr}));
    hook_skip_point = entry::objlayout_run.addr;
    run_at(0x0000);
    EXPECT_EQ(hook_points.back(), entry::objlayout_run.addr);
    EXPECT_TRUE(slot_free(32));
}

}   // namespace

// The object loop with the frozen-player rule, movement and gravity, deletion and the
// display queue.
#include "game_ram.h"
#include "obj_fixture.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace obj_test;

namespace {

// ---- Recorder object routines, reached through a fixture obj_code_table -----------------

constexpr u32 stub_base = 0x020000;
// Gives each type a 0x100-byte block of its own: type 3 starts at 0x020300, so the addresses
// 0x020310 and 0x020314 passed to its JSR fall inside its block.
constexpr u32 stub_addr(u32 id) {
    return stub_base + 0x100 * id;
}

struct ObjRun {
    u32 a0, a1, d0;
};
// Shared by the stubs, which are plain functions with no fixture to write to; a test that runs two
// frames has to clear it in between.
std::vector<ObjRun> runs;

// Must come first in a stub, since it saves the entry registers before overwriting them. The junk
// in D0's high half shows up if the loop loads the next type without clearing D0: 0xDEAD0004
// instead of 4.
void note_run() {
    runs.push_back({areg(0), areg(1), m68k.d[0]});
    // Everything but A0 and D7 may be changed by an object routine.
    m68k.d[0] = 0xDEAD0000;
    // The comma keeps both assignments in the loop body. Stopping at 6 also spares the stack
    // pointer, A7.
    for (int r = 1; r <= 6; ++r) m68k.d[r] = 0x11111111u * r, m68k.a[r] = 0x00C00000u + r;
}

// Type 1: records its call.
void stub_record() {
    note_run();
    kit::rts();
}
// Type 2: records its call, then deletes itself by a tail jump.
void stub_delete_self() {
    note_run();
    m68k.a[1] = 0;
    // No RTS follows: the delete routine's own return leads straight back to the object loop.
    kit::jmp(entry::obj_delete, 10);
}
// Type 3: records its call and creates a type-1 object after itself.
void stub_spawn_after() {
    note_run();
    if (kit::jsr(entry::obj_find_free_after, 0x020310, 0x020314, 18)) return;
    // Z set means a free slot was found and A1 points at it; with Z clear nothing is written.
    if (kit::beq()) kit::move_b(kit::mem_b(kit::A1), 1, 12);
    kit::rts();
}
// Type 4: records its call and writes a type-1 object into fixed slot 3.
void stub_fill_slot3() {
    note_run();
    set_ram8(obj_slot_addr(3), 1);
    kit::rts();
}

// These addresses have to match the ones SetUp stores in obj_code_table: the loop reads an address
// there, and the dispatch table turns it into the function to run.
constexpr DispatchEntry stub_rows[] = {
    {stub_addr(1), 0, stub_record},
    {stub_addr(2), 0, stub_delete_self},
    {stub_addr(3), 0, stub_spawn_after},
    {stub_addr(4), 0, stub_fill_slot3},
};

struct ObjLoop : ObjFixture {
    void SetUp() override {
        ObjFixture::SetUp();
        runs.clear();
        dispatch_add_list(stub_rows);
        // Entries are longs indexed by type, so type 4 sits at offset 16. Offset 0 is left alone
        // because id 0 marks a free slot.
        for (u32 id = 1; id <= 4; ++id) set_rom32(obj_code_table + 4 * id, stub_addr(id));
    }
    static std::vector<u32> slots_run() {
        std::vector<u32> s;
        for (const ObjRun& r : runs) s.push_back((r.a0 - obj_table) / obj_record_size);
        return s;
    }
};

TEST_F(ObjLoop, RunsEveryOccupiedSlotInOrderWithTheRoutineContract) {
    for (u32 slot : {0u, 7u, 31u, 32u, 100u, 127u}) make_obj(slot, 1);
    make_obj(64, 2);
    // The highest value that still lets slots 32 and up run; the freeze starts at 6.
    set_ram8(player_routine, 5);
    call(entry::obj_run_all);
    EXPECT_EQ(slots_run(), (std::vector<u32>{0, 7, 31, 32, 64, 100, 127}));
    for (const ObjRun& r : runs) {
        const u32 id = ram8(r.a0) ? ram8(r.a0) : 2;   // slot 64 deleted itself
        EXPECT_EQ(r.a1, stub_addr(id));
        EXPECT_EQ(r.d0, 4 * id) << "D0 = 4 x obj_id, cleared before each load";
    }
    EXPECT_EQ(ram8(obj_slot_addr(64)), 0);    // the self-deleting object is gone
    EXPECT_EQ(ram8(obj_slot_addr(100)), 1);   // and the loop went on after it
    EXPECT_EQ(areg(0), obj_table_end);
    EXPECT_EQ(m68k.d[7] & 0xFFFF, 0xFFFFu);
    // Slot 127's routine left 0xDEAD0000 in D0, so a zero here shows that the loop clears D0 after
    // the last call too.
    EXPECT_EQ(m68k.d[0], 0u);
}

TEST_F(ObjLoop, EmptyTableCallsNothing) {
    call(entry::obj_run_all);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(areg(0), obj_table_end);
    EXPECT_EQ(m68k.d[7] & 0xFFFF, 0xFFFFu);
}

TEST_F(ObjLoop, DyingPlayerFreezesTheDynamicSlots) {
    // 6 is the first freezing value. 0x80 and 0xFF are negative as signed bytes, so they fail
    // unless the comparison is unsigned.
    for (u32 player : {6u, 0x80u, 0xFFu}) {
        SCOPED_TRACE(player);
        // GoogleTest runs SetUp once per test, so it is repeated here; otherwise the calls
        // recorded for one player value would still be in the list for the next.
        SetUp();
        for (u32 slot : {0u, 5u, 31u}) make_obj(slot, 1);
        const u32 drawn = make_obj(40, 1);   // drawn in the last build: queued again
        set_ram8(drawn + obj_draw_flags, 0x80);
        set_ram8(drawn + obj_draw_level, 2);
        make_obj(41, 1);   // not drawn: neither run nor queued
        const u32 drawn2 = make_obj(127, 1);
        // Another flag is set beside bit 7, so the drawn mark has to be tested as a bit, not as
        // the value 0x80.
        set_ram8(drawn2 + obj_draw_flags, 0x84);
        set_ram8(drawn2 + obj_draw_level, 2);
        set_ram8(obj_slot_addr(50) + obj_draw_flags, 0x80);   // a free slot with the bit: skipped
        set_ram8(player_routine, player);
        call(entry::obj_run_all);
        EXPECT_EQ(slots_run(), (std::vector<u32>{0, 5, 31}));
        const u32 level2 = display_queue + 2 * display_queue_level_size;
        // A level starts with its fill count in bytes, so two queued address words give 4.
        EXPECT_EQ(ram16(level2), 4u);
        EXPECT_EQ(ram16(level2 + 2), drawn & 0xFFFF);
        EXPECT_EQ(ram16(level2 + 4), drawn2 & 0xFFFF);
        for (u32 l = 0; l < 8; ++l)
            if (l != 2) {
                EXPECT_EQ(ram16(display_queue + l * display_queue_level_size), 0u) << l;
            }
        EXPECT_EQ(areg(0), obj_table_end);
        EXPECT_EQ(m68k.d[7] & 0xFFFF, 0xFFFFu);
    }
}

TEST_F(ObjLoop, ObjectsCreatedLaterInTheTableRunInTheSameFrame) {
    make_obj(40, 3);   // creates a type-1 object in slot 41, which runs this frame
    make_obj(50, 4);   // writes slot 3, which runs only in the next frame
    call(entry::obj_run_all);
    EXPECT_EQ(slots_run(), (std::vector<u32>{40, 41, 50}));
    runs.clear();
    call(entry::obj_run_all);
    // Slot 41 is now taken, so slot 40 creates its object in 42, which runs at once. Slot 3,
    // written after the loop had passed it, gets its first turn.
    EXPECT_EQ(slots_run(), (std::vector<u32>{3, 40, 41, 42, 50}));
}

// ---- Movement ----------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    u32 entry;
    u32 x, y;
    // Speeds count 1/256 pixel and positions 1/65536 pixel, so a speed is sign-extended and
    // shifted left by 8 before it is added: 0xFFFE becomes 0xFFFFFE00 and takes y from 0x00050000
    // to 0x0004FE00.
    u16 xvel, yvel;
    u32 x_after, y_after;
    u16 yvel_after;
    u32 d0_after;
};

// The fall routine moves by the old y speed and then adds 0x38 to it, with no upper limit: 0x7FC8
// moves y by 0x007FC800 and is stored as 0x8000.
TEST_F(ObjFixture, MoveAndFallEdgeCases) {
    const MoveCase cases[] = {
        {"fall from rest", entry::obj_move_fall.addr, 0x00100000, 0x00200000, 0, 0, 0x00100000,
         0x00200000, 0x38, 0},
        {"fall: speed before gravity", entry::obj_move_fall.addr, 0x00100000, 0x00200000, 0, 0x38,
         0x00100000, 0x00203800, 0x70, 0x3800},
        {"fall: yvel wraps to -32768", entry::obj_move_fall.addr, 0, 0, 0, 0x7FC8, 0, 0x007FC800,
         0x8000, 0x007FC800},
        {"xvel -1 is 1/256 pixel left", entry::obj_move.addr, 0x00100000, 0, 0xFFFF, 0, 0x000FFF00,
         0, 0, 0},
        {"move: negative yvel", entry::obj_move.addr, 0, 0x00050000, 0, 0xFFFE, 0, 0x0004FE00,
         0xFFFE, 0xFFFFFE00},
        {"x wraps modulo 2^32", entry::obj_move.addr, 0xFFFFFF00, 0x7FFFFF00, 1, 1, 0, 0x80000000,
         1, 0x100},
        {"fall: most negative speed", entry::obj_move_fall.addr, 0, 0, 0x8000, 0x8000, 0xFF800000,
         0xFF800000, 0x8038, 0xFF800000},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 a = make_obj(40, 1);
        set_ram32(a + obj_x, c.x);
        set_ram32(a + obj_y, c.y);
        set_ram16(a + obj_xvel, c.xvel);
        set_ram16(a + obj_yvel, c.yvel);
        m68k.a[0] = a;
        call(c.entry);
        EXPECT_EQ(ram32(a + obj_x), c.x_after);
        EXPECT_EQ(ram32(a + obj_y), c.y_after);
        EXPECT_EQ(ram16(a + obj_yvel), c.yvel_after);
        EXPECT_EQ(ram16(a + obj_xvel), c.xvel);
        EXPECT_EQ(m68k.d[2], c.x_after);
        EXPECT_EQ(m68k.d[3], c.y_after);
        EXPECT_EQ(m68k.d[0], c.d0_after);
        EXPECT_EQ(areg(0), a);
    }
}

TEST_F(ObjFixture, DeleteClearsExactlyTheRecord) {
    for (u32 routine : {entry::obj_delete.addr, entry::obj_delete_a1.addr}) {
        SCOPED_TRACE(routine);
        // Fills records 39 to 41, so a clear that runs past either end of record 40 shows in a
        // neighbour.
        for (u32 i = 0; i < 3 * obj_record_size; ++i) set_ram8(obj_slot_addr(39) + i, 0xA5);
        const u32 rec = obj_slot_addr(40);
        m68k.d[0] = 0x12345678;
        // For the A1 entry, A0 is zeroed so that using the wrong register would miss the record.
        if (routine == entry::obj_delete.addr)
            m68k.a[0] = rec;
        else
            m68k.a[0] = 0, m68k.a[1] = rec;
        call(routine);
        for (u32 i = 0; i < obj_record_size; ++i) ASSERT_EQ(ram8(rec + i), 0) << i;
        EXPECT_EQ(ram8(rec - 1), 0xA5);
        EXPECT_EQ(ram8(rec + obj_record_size), 0xA5);
        EXPECT_EQ(areg(1), rec + obj_record_size);
        EXPECT_EQ(m68k.d[0], 0x0000FFFFu);   // MOVEQ #$F, then DBF down to -1
        EXPECT_EQ(m68k.d[1], 0u);
    }
}

TEST_F(ObjFixture, DeletedSlotIsFoundFree) {
    for (u32 s = 32; s < 128; ++s) make_obj(s, 9);
    m68k.a[0] = obj_slot_addr(70);
    call(entry::obj_delete);
    call(entry::obj_find_free);
    EXPECT_TRUE(z_flag());
    EXPECT_EQ(areg(1), obj_slot_addr(70));
}

// ---- Display queue -----------------------------------------------------------------------

TEST_F(ObjFixture, QueueLevelFromDrawLevel) {
    // Only the low three bits of draw_level select the level: 9 gives 1 and 0xFC gives 4. The
    // varied widths must have no effect on it.
    struct Row {
        u8 draw_level, draw_width;
        u32 level;
    } rows[] = {{0, 0xFF, 0}, {1, 0, 1}, {7, 0x10, 7}, {9, 0, 1}, {0xFC, 0xFF, 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.draw_level));
        // Draw levels 1 and 9 share level 1, so without this clear the second of them would find a
        // count of 4, not 2.
        std::memset(m68k_work_ram + (display_queue & 0xFFFF), 0, 0x400);
        const u32 a = make_obj(33, 1);
        set_ram8(a + obj_draw_level, r.draw_level);
        set_ram8(a + obj_draw_width, r.draw_width);
        m68k.a[0] = a;
        call(entry::obj_queue_display);
        const u32 q = display_queue + r.level * display_queue_level_size;
        EXPECT_EQ(ram16(q), 2u);
        EXPECT_EQ(ram16(q + 2), a & 0xFFFF);
        EXPECT_EQ(m68k.d[0] & 0xFFFF, r.level * display_queue_level_size);
        EXPECT_EQ(areg(1), q + 2);
    }
}

TEST_F(ObjFixture, QueueHoldsSixtyThreePerLevel) {
    const u32 q = display_queue + 3 * display_queue_level_size;
    for (u32 n = 1; n <= 64; ++n) {
        const u32 a = make_obj(32 + n, 1);
        set_ram8(a + obj_draw_level, 3);
        if (n % 2) {
            m68k.a[0] = a;
            call(entry::obj_queue_display);
        } else {
            m68k.a[1] = a;
            call(entry::obj_queue_display_a1);
        }
        // The A0 entry leaves its queue pointer in A1; the A1 entry, whose A1 holds the object,
        // leaves it in A2.
        const u32 pointer = areg(n % 2 ? 1 : 2);
        if (n <= 63) {
            EXPECT_EQ(ram16(q), 2 * n);
            EXPECT_EQ(pointer, q + 2 * n);
            EXPECT_EQ(ram16(q + 2 * n), a & 0xFFFF);
        } else {
            EXPECT_EQ(ram16(q), display_queue_full);   // the 64th is dropped
            EXPECT_EQ(pointer, q);
            EXPECT_EQ(ram16(q + display_queue_level_size), 0u);   // level 4 untouched
        }
    }
}

TEST_F(ObjFixture, QueueStoresTheLowAddressWord) {
    const u32 a = make_obj(127, 1);
    m68k.a[1] = a;
    call(entry::obj_queue_display_a1);
    EXPECT_EQ(ram16(display_queue + 2), 0xEFC0u);
    EXPECT_EQ(areg(2), display_queue + 2);
}

}   // namespace

// The free-slot searches.
#include "obj_fixture.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace obj_test;

namespace {

// Both ends are included. The nonzero id 0x40 is what makes a slot count as taken, since a slot
// whose first byte is 0 counts as free.
void fill(u32 from, u32 to) {
    for (u32 s = from; s <= to; ++s) make_obj(s, 0x40);
}

// The search covers slots 32 to 127 and returns 127 - slot in the low word of D0: slot 100 gives
// 27, which is 0x5F - 68. When none is free, A1 ends just past the table and the low word is
// 0xFFFF.
TEST_F(ObjFixture, FindFreeSearchesTheDynamicSlots) {
    struct Row {
        const char* name;
        u32 occupied_to;   // slots 0..occupied_to taken
        bool found;
        u32 a1, d0;
    } rows[] = {
        {"slot 32 free", 31, true, 0xFFD800, 0x5F},
        {"fixed slots do not count", 0, true, 0xFFD800, 0x5F},
        {"slot 100 the first free", 99, true, obj_slot_addr(100), 0x5F - 68},
        {"last slot free", 126, true, 0xFFEFC0, 0},
        {"all 96 occupied", 127, false, 0xFFF000, 0xFFFF},
    };
    // Clearing 0x2000 bytes empties all 128 records of 0x40 bytes, so no row sees objects left by
    // the one before.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::memset(m68k_work_ram + (obj_table & 0xFFFF), 0, 0x2000);
        fill(0, r.occupied_to);
        m68k.d[0] = 0x12340000;
        call(entry::obj_find_free);
        EXPECT_EQ(z_flag(), r.found);
        EXPECT_EQ(areg(1), r.a1);
        EXPECT_EQ(m68k.d[0], 0x12340000 | r.d0);   // only the low word
    }
}

// The caller's own slot is tested first, so a freed caller gets its own record back.
TEST_F(ObjFixture, FindFreeAfterStartsAtTheCaller) {
    struct Row {
        const char* name;
        u32 caller, occupied_from, occupied_to;
        bool caller_free;
        bool found;
        u32 a1;
    } rows[] = {
        {"caller in slot 5: a fixed slot is found", 5, 0, 5, false, true, obj_slot_addr(6)},
        {"skips occupied slots", 40, 40, 60, false, true, obj_slot_addr(61)},
        {"caller in the last slot", 127, 0, 127, false, false, 0xFFF000},
        {"last slot occupied, caller before it", 120, 120, 127, false, false, 0xFFF000},
        {"caller's own record freed", 50, 51, 60, true, true, obj_slot_addr(50)},
        {"never looks before the caller", 90, 90, 127, false, false, 0xFFF000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::memset(m68k_work_ram + (obj_table & 0xFFFF), 0, 0x2000);
        fill(r.occupied_from, r.occupied_to);
        if (r.caller_free) set_ram8(obj_slot_addr(r.caller), 0);
        m68k.a[0] = obj_slot_addr(r.caller);
        call(entry::obj_find_free_after);
        EXPECT_EQ(z_flag(), r.found);
        EXPECT_EQ(areg(1), r.a1);
        EXPECT_EQ(areg(0), obj_slot_addr(r.caller));
        // D0 is checked on success only. Slot 61 gives 127 - 61 = 66.
        if (r.found) {
            EXPECT_EQ(m68k.d[0] & 0xFFFF, 127 - (r.a1 - obj_table) / obj_record_size);
        }
    }
}

}   // namespace

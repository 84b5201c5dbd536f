// The shared stubs: every one of the 64 entries reaches its body's target with all
// registers and flags unchanged, charging 12 cycles for a jump and 10 for a branch.
#include <vector>

#include "game_ram.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_land_fixture.h"
#include "scenery/scenery_switch.h"

using namespace objects_land_test;

namespace {

struct Stub {
    const char* name;
    u32 addr;
    NativeRoutine body;
};
#define STUB_ROW(addr, name) {#name, addr, ::name},
#define STUB_ALSO(addr, name, body) {#name, addr, ::body},

const Stub display_a[] = {OBJECTS_DISPLAY_STUBS(STUB_ROW, STUB_ALSO)};
const Stub delete_a[] = {OBJECTS_DELETE_STUBS(STUB_ROW, STUB_ALSO)};
const Stub display_b[] = {OBJECTS_DISPLAY_BRANCH_STUBS(STUB_ROW, STUB_ALSO)};
const Stub delete_b[] = {OBJECTS_DELETE_BRANCH_STUBS(STUB_ROW, STUB_ALSO)};

// What the target saw when the stub jumped there.
struct Arrival {
    u32 target;
    M68kState regs;
    decltype(glue.frame_cycles) cycles;
};
std::vector<Arrival> arrivals;
void record_display() {
    arrivals.push_back({entry::obj_queue_display.addr, m68k, glue.frame_cycles});
    kit::rts();
}
void record_delete() {
    arrivals.push_back({entry::obj_delete.addr, m68k, glue.frame_cycles});
    kit::rts();
}

struct StubFixture : ObjectsLandFixture {
    void SetUp() override {
        ObjectsLandFixture::SetUp();
        arrivals.clear();
        // Only the stubs and the two recorders at the targets.
        dispatch_clear_table();
        dispatch_add_list(endings_rows);
        dispatch_add_list(platform_ride_rows);
        dispatch_add_list(scenery_switch_rows);
        dispatch_add_list(door_push_rows);
        static constexpr DispatchEntry targets[] = {
            {0x00D604, 0, record_display},
            {0x00D640, 0, record_delete},
        };
        dispatch_add_list(targets);
    }
};

TEST_F(StubFixture, EveryStubJumpsToItsTargetUnchanged) {
    EXPECT_EQ(std::size(display_a), 8u);
    EXPECT_EQ(std::size(delete_a), 30u);
    EXPECT_EQ(std::size(display_b), 11u);
    EXPECT_EQ(std::size(delete_b), 15u);
    struct Kind {
        const char* body;
        const Stub* rows;
        std::size_t count;
        u32 target, cost;
    } kinds[] = {
        {"obj_goto_display_a", display_a, std::size(display_a), 0x00D604, 12},
        {"obj_goto_delete", delete_a, std::size(delete_a), 0x00D640, 12},
        {"obj_goto_display_b", display_b, std::size(display_b), 0x00D604, 10},
        {"obj_goto_delete_b", delete_b, std::size(delete_b), 0x00D640, 10},
    };
    for (const Kind& k : kinds) {
        for (std::size_t i = 0; i < k.count; ++i) {
            const Stub& s = k.rows[i];
            SCOPED_TRACE(s.name);
            EXPECT_EQ(dispatch_lookup(s.addr), s.body);
            EXPECT_EQ(s.body, k.rows[0].body) << "one body per kind (" << k.body << ")";
            for (int r = 0; r < 8; ++r) {
                m68k.d[r] = 0x11111111u * (r + 1) + s.addr;
                m68k.a[r] = r == 7 ? stack_top : 0x00FF0000u + 0x100u * r + (s.addr & 0xFF);
            }
            m68k.sr = 0x2700 | (s.addr & 0x1F);
            const M68kState before = m68k;
            arrivals.clear();
            glue.frame_cycles = 0;
            call(s.addr);
            ASSERT_EQ(arrivals.size(), 1u);
            EXPECT_EQ(arrivals[0].target, k.target);
            // The test's own JSR is charged before the stub runs.
            EXPECT_EQ(arrivals[0].cycles, game_call_rom.cycles + k.cost);
            for (int r = 0; r < 8; ++r) {
                EXPECT_EQ(arrivals[0].regs.d[r], before.d[r]) << "D" << r;
            }
            for (int r = 0; r < 7; ++r) {
                EXPECT_EQ(arrivals[0].regs.a[r], before.a[r]) << "A" << r;
            }
            EXPECT_EQ(arrivals[0].regs.a[7], before.a[7] - 4);   // only the test's return
            EXPECT_EQ(arrivals[0].regs.sr, before.sr);
        }
    }
}

// The real targets: a display stub queues the record, a delete stub clears it.
TEST_F(ObjectsLandFixture, StubsReachTheRealQueueAndDelete) {
    const u32 o = make_obj(40, 0x44);
    set_ram8(o + obj_draw_level, 3);
    m68k.a[0] = o;
    call(entry::obj_goto_display_a_0199FC);
    call(entry::obj_goto_delete_b_00F77E);   // a branch stub to obj_delete
    EXPECT_EQ(ram16(display_queue + 3 * display_queue_level_size), 2u);
    EXPECT_EQ(ram16(display_queue + 3 * display_queue_level_size + 2), o & 0xFFFF);
    EXPECT_EQ(ram8(o + obj_id), 0u);
}

}   // namespace

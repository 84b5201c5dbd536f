// A stand-in reaches every call of its routine: obj_animate, in the same source file as
// obj_animate_tick, hands over to it by a tail jump, and a test's stand-in for the tick
// takes that call (as it takes the entry's body pointer and the dispatch row).
#include "obj_fixture.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "stand_in.h"

using namespace obj_test;

namespace {

std::vector<u32> stood_in;

void record_tick(u32 addr) {
    stood_in.push_back(addr);
    kit::rts();
}

}   // namespace

GAME_STAND_IN(obj_animate_tick, record_tick)

namespace {

struct StandInReach : ObjFixture {
    void SetUp() override {
        ObjFixture::SetUp();
        stood_in.clear();
    }
};

TEST_F(StandInReach, CallFromTheRoutinesOwnFileReachesTheStandIn) {
    const u32 obj = make_obj(40, 1);
    set_ram8(obj + obj_anim_id, 2);
    set_ram8(obj + obj_anim_prev, 0xEE);
    m68k.a[0] = obj;
    call(entry::obj_animate);
    // The changed anim_id was taken (the restart), then the tick ran as the stand-in.
    EXPECT_EQ(ram8(obj + obj_anim_prev), 2u);
    EXPECT_EQ(stood_in, (std::vector<u32>{entry::obj_animate_tick.addr}));
}

TEST_F(StandInReach, CallByAddressReachesTheStandIn) {
    m68k.a[0] = make_obj(40, 1);
    call(entry::obj_animate_tick);
    EXPECT_EQ(stood_in, (std::vector<u32>{entry::obj_animate_tick.addr}));
}

}   // namespace

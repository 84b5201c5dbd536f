// A planted fault: a copy of obj_move whose store of the new y is written as a word where
// the 68000 code stores a long. The routine lockstep catches it and names the routine and
// the address of the instruction the copy gets wrong; the routine as translated passes on
// the same states.
#include <gtest/gtest.h>

#include "code_image.h"
#include "dispatch.h"
#include "kit.h"
#include "row_lockstep.h"

using namespace kit;

namespace {

// obj_move, with one kit call's operand size changed.
void planted_obj_move() {
    move_l(D2, mem_l(A0 + 0x08), 16);   // MOVE.L  8(A0),D2
    move_l(D3, mem_l(A0 + 0x0C), 16);   // MOVE.L  $C(A0),D3
    move_w(D0, mem_w(A0 + 0x10), 12);   // MOVE.W  $10(A0),D0
    ext_l(D0, 4);                       // EXT.L   D0
    asl_l(D0, 8, 24);                   // ASL.L   #8,D0
    add_l(D2, D0, 8);                   // ADD.L   D0,D2
    move_w(D0, mem_w(A0 + 0x12), 12);   // MOVE.W  $12(A0),D0
    ext_l(D0, 4);                       // EXT.L   D0
    asl_l(D0, 8, 24);                   // ASL.L   #8,D0
    add_l(D3, D0, 8);                   // ADD.L   D0,D3
    move_l(mem_l(A0 + 0x08), D2, 16);   // MOVE.L  D2,8(A0)
    move_w(mem_w(A0 + 0x0C), D3, 12);   // the fault: MOVE.W where the game has MOVE.L D3,$C(A0)
    return rts();                       // RTS
}

TEST(PlantedFault, TheLockstepNamesTheRoutineAndTheInstruction) {
    const lockstep::CodeImage& code = lockstep::code_image();
    ASSERT_EQ(code.error, "");
    lockstep::row_setup();
    std::uint32_t entry = 0, store = 0;
    for (const lockstep::Range& r : code.ranges)
        if (r.routine == "obj_move" && r.kind == lockstep::Kind::code) {
            if (!entry) entry = r.start;
            if (r.insn.rfind("MOVE.L  D3,$C(A0)", 0) == 0) store = r.start;
        }
    ASSERT_NE(entry, 0u);
    ASSERT_NE(store, 0u);
    const NativeRoutine translated = dispatch_lookup(entry);
    ASSERT_NE(translated, nullptr);

    int caught = 0;
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        EXPECT_TRUE(lockstep::row_run(entry, translated, seed).equal) << "seed " << seed;
        const lockstep::RowResult r = lockstep::row_run(entry, planted_obj_move, seed);
        if (r.equal) continue;   // a state where the word and the long store agree
        ++caught;
        EXPECT_NE(r.report.find("obj_move"), std::string::npos) << r.report;
        EXPECT_NE(r.report.find(lockstep::code_describe(code, store)), std::string::npos)
            << r.report;
    }
    EXPECT_GT(caught, 15);
}

}   // namespace

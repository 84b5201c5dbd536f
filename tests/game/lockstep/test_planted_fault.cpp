// Planted faults. A copy of obj_move whose store of the new y is written as a word where
// the 68000 code stores a long: the routine lockstep catches it and names the routine and
// the address of the instruction the copy gets wrong; the routine as translated passes on
// the same states. A row whose every divergence is excused is compared by nothing, and
// fails; a departure from the game's code excuses only what its changes list names.
//
// Each planted routine copied from game/ is held to its original line for line (white space
// aside) by EveryCopyIsItsOriginalLineForLine, but for the lines that carry the fault: each
// ends in a "// planted fault" comment and stands for one line of the original. A copy
// that drifted would prove the rule on code the game no longer has. The copies keep the
// original's layout (clang-format is off around them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bosses/boss1.h"
#include "bosses/boss4.h"
#include "bosses/final_boss.h"
#include "bosses/final_emitter.h"
#include "bosses/splitting_hazard.h"
#include "bosses/swing_ball.h"
#include "code_image.h"
#include "dispatch.h"
#include "enemies/enemy_orbiter.h"
#include "game_ram.h"
#include "kit.h"
#include "m68k_memory.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "row_lockstep.h"
#include "row_verdict.h"
#include "screens/credits.h"
#include "sound/tracks.h"
#include "system/services.h"
#include "test_files.h"
#include "vdp.h"
#include "widescreen/extra_width.h"

using namespace kit;

namespace {

// obj_move, with one kit call's operand size changed.
// clang-format off
void planted_obj_move() {
    move_l(D2, mem_l(A0 + obj_x), 16);      // MOVE.L  8(A0),D2
    move_l(D3, mem_l(A0 + obj_y), 16);      // MOVE.L  $C(A0),D3
    move_w(D0, mem_w(A0 + obj_xvel), 12);   // MOVE.W  $10(A0),D0
    ext_l(D0, 4);                           // EXT.L   D0
    asl_l(D0, 8, 24);                       // ASL.L   #8,D0
    add_l(D2, D0, 8);                       // ADD.L   D0,D2
    move_w(D0, mem_w(A0 + obj_yvel), 12);   // MOVE.W  $12(A0),D0
    ext_l(D0, 4);                           // EXT.L   D0
    asl_l(D0, 8, 24);                       // ASL.L   #8,D0
    add_l(D3, D0, 8);                       // ADD.L   D0,D3
    move_l(mem_l(A0 + obj_x), D2, 16);      // MOVE.L  D2,8(A0)
    move_w(mem_w(A0 + obj_y), D3, 12);      // planted fault: MOVE.W where the game has MOVE.L D3,$C(A0)
    return rts();                           // RTS
}
// clang-format on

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

NativeRoutine g_body = nullptr;   // the translated body a stand-in wraps

// The translated body, then D7 changed: a fault past the routine's own code.
void planted_d7_changed() {
    g_body();
    m68k.d[7] ^= 0x100;
}

std::uint32_t first_code_of(const char* routine) {
    for (const lockstep::Range& r : lockstep::code_image().ranges)
        if (r.routine == routine && r.kind == lockstep::Kind::code) return r.start;
    return 0;
}

TEST(PlantedFault, ARowWhoseDivergencesAreAllExcusedIsComparedByNothing) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const std::uint32_t entry = first_code_of("obj_move");
    ASSERT_NE(entry, 0u);
    g_body = dispatch_lookup(entry);
    const std::vector<lockstep::Allowed> all = {{"obj_move", "", "planted: any divergence"}};
    const lockstep::RowVerdict planted = lockstep::row_verdict(entry, planted_d7_changed, 10, all);
    EXPECT_EQ(planted.first, "");
    EXPECT_EQ(planted.excused, 10);
    EXPECT_TRUE(planted.compared_by_nothing());
    // Without the excuse the same stand-in fails; the translated body is compared.
    EXPECT_NE(lockstep::row_verdict(entry, planted_d7_changed, 10, {}).first, "");
    const lockstep::RowVerdict translated = lockstep::row_verdict(entry, g_body, 10, all);
    EXPECT_FALSE(translated.compared_by_nothing());
    EXPECT_EQ(translated.equal, 10);
}

// The translated body, then a work-RAM byte changed: a native statement past the routine's
// own code that writes memory.
void planted_ram_changed() {
    g_body();
    m68k_work_ram[0x0010] ^= 0x5A;
}

TEST(PlantedFault, ADepartureExcusesOnlyWhatItsChangesListNames) {
    // The track command dispatcher's row: its states hold the 26 command bytes. Restore
    // music ($E4) passes a departure whose list names flow and A7 (an FM or PSG track's
    // pass ends there, past one caller more than on the 68000): excused, and the state
    // the runs end in still compared. Every run passes the dispatcher's own departure at
    // its JMP, whose list does not name D7.
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const std::uint32_t entry = entry::snd_track_command.addr;
    g_body = dispatch_lookup(entry);
    ASSERT_NE(g_body, nullptr);
    int excused = 0, refused = 0, flow_refused = 0;
    for (std::uint64_t seed = 0; seed < 64; ++seed) {
        const lockstep::RowResult t = lockstep::row_run(entry, g_body, seed);
        if (t.left || t.runaway) continue;
        if (!t.equal) {
            EXPECT_NE(t.departure, "") << t.report;
            ++excused;
            if (t.departure.find("trk_cmd_restore_music") == std::string::npos) continue;
            // Past a `flow` departure a change of the native side the list does not name
            // is refused: flow excuses where the run ends, not what it leaves.
            const lockstep::RowResult p = lockstep::row_run(entry, planted_d7_changed, seed);
            EXPECT_EQ(p.departure, "") << p.report;
            EXPECT_NE(p.report.find("changes lists do not name"), std::string::npos) << p.report;
            ++flow_refused;
            continue;
        }
        // D7 changed past the routine's own code: the departures passed do not name it.
        const lockstep::RowResult p = lockstep::row_run(entry, planted_d7_changed, seed);
        EXPECT_FALSE(p.equal);
        EXPECT_EQ(p.departure, "") << p.report;
        EXPECT_NE(p.report.find("changes lists do not name D7"), std::string::npos) << p.report;
        ++refused;
    }
    EXPECT_GT(excused, 0);
    EXPECT_GT(flow_refused, 0);
    EXPECT_GT(refused, 30);
}

TEST(PlantedFault, AMemoryRangeExcusesNoByteOutsideIt) {
    // A swing ball's new link passes a departure whose list names the object table and
    // the record past it ($FFD000-$FFF03F) as the memory it changes. A run that only
    // this departure excuses, with a work-RAM byte changed outside that range ($FF0010),
    // is refused, and the report names the byte.
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const std::uint32_t entry = entry::obj_boss_swing_ball_add_link.addr;
    g_body = dispatch_lookup(entry);
    ASSERT_NE(g_body, nullptr);
    const std::string ranged = "memory $FFD000-$FFF03F, A1, cycles (obj_boss_swing_ball_add_link";
    int checked = 0;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        const lockstep::RowResult t = lockstep::row_run(entry, g_body, seed);
        if (t.left || t.runaway || t.equal) continue;
        if (t.departure.find(ranged) == std::string::npos ||
            t.departure.find('\n') != std::string::npos)
            continue;
        const lockstep::RowResult p = lockstep::row_run(entry, planted_ram_changed, seed);
        EXPECT_EQ(p.departure, "") << p.report;
        EXPECT_NE(p.report.find("memory at $FF0010"), std::string::npos) << p.report;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// A fault that fires only on an entry state of one kind: the translated body, then D7
// changed when `g_when` held for the state the row was entered with. Each seeded input
// of the states has one, so that seeds narrowed to leave that kind out fail here.
bool (*g_when)() = nullptr;
bool g_when_after = false;   // `g_when` holds for the state the body leaves
void planted_on_entry() {
    bool fire = !g_when_after && g_when();
    g_body();
    fire = fire || (g_when_after && g_when());
    if (fire) m68k.d[7] ^= 0x100;
}

std::uint32_t ram_word(std::uint32_t at) {
    return static_cast<std::uint32_t>(m68k_work_ram[at & 0xFFFF] << 8 |
                                      m68k_work_ram[(at + 1) & 0xFFFF]);
}

struct SeededInput {
    const char* what;
    std::uint32_t row;
    bool (*when)();
    bool after = false;
};

TEST(PlantedFault, EverySeededInputReachesAFaultOfItsOwn) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const SeededInput inputs[] = {
        {"a data register of 0", entry::obj_move.addr, [] { return m68k.d[1] == 0; }},
        {"a data register of 1-15", entry::obj_move.addr,
         [] { return m68k.d[1] >= 1 && m68k.d[1] < 16; }},
        {"a data register near -1", entry::obj_move.addr, [] { return m68k.d[1] >= 0xFFFFFFFCu; }},
        {"a data register past a word", entry::obj_move.addr,
         [] { return m68k.d[1] > 0xFFFFu && m68k.d[1] < 0xFFFFFFFCu; }},
        {"an address register into the ROM", entry::obj_move.addr,
         [] { return m68k.a[1] < 0x080000u; }},
        {"an address register into work RAM", entry::obj_move.addr,
         [] { return m68k.a[1] >= 0xFF0000u; }},
        {"the X flag set", entry::obj_move.addr, [] { return (m68k.sr & 0x10) != 0; }},
        {"a work-RAM byte set", entry::obj_move.addr, [] { return m68k_work_ram[0x1234] != 0; }},
        {"a work-RAM byte clear", entry::obj_move.addr, [] { return m68k_work_ram[0x1234] == 0; }},
        // obj_boss1_descend's CMPI.W #$338,$38(A0): the base y at the bottom.
        {"a compared word at its immediate", entry::obj_boss1_descend.addr,
         [] { return ram_word(m68k.a[0] + 0x38) == 0x338; }},
        // sys_pad_read's last read: pad 2 answers with Start pressed (D0 bit 7 once negated).
        {"a port's answer", entry::sys_pad_read.addr, [] { return (m68k.d[0] & 0x80) != 0; }, true},
    };
    for (const SeededInput& in : inputs) {
        g_body = dispatch_lookup(in.row);
        g_when = in.when;
        g_when_after = in.after;
        ASSERT_NE(g_body, nullptr) << in.what;
        int caught = 0;
        for (std::uint64_t seed = 0; seed < 200 && caught == 0; ++seed)
            caught += !lockstep::row_run(in.row, planted_on_entry, seed).equal;
        EXPECT_GT(caught, 0) << in.what << ": no state of 200 reaches the fault";
    }
}

// emitter_ball_drop (and its owner test) as translated (g_drop_fault 0), with its
// departure's test negated (1), its own native code after the departure changing a
// register (2), the memory operand after the departure through A2 where the game's is A1
// (3), or that SUBQ.W charged 12 where the 68000 takes 16 (4).
int g_drop_fault = 0;
// clang-format off
bool planted_owner_present() {
    return bus_read8(A1.l()) == obj_type_final_boss_emitter;
}
void planted_emitter_ball_drop() {
    if (jsr(entry::obj_move, 0x01AA1E, 0x01AA24, 20)) return;   // JSR     (obj_move).L
    cmp_w(mem_w(A0 + obj_y), emitter_ball_floor_y, 16);         // CMPI.W  #$5E0,$0C(A0)
    if (bcc()) goto l_01AA34;                                   // BCC.S   l_01AA34
    sub_w(mem_w(A0 + emitter_ball_timer), 1, 16);               // SUBQ.W  #1,$28(A0)
    if (beq()) goto l_01AA34;                                   // BEQ.S   l_01AA34
    return rts();                                               // RTS
l_01AA34:
    movea_l(A1, mem_l(A0 + emitter_ball_owner), 16);   // MOVEA.L $34(A0),A1
    // (native only, not in the game: a ball whose owner's slot no longer holds the emitter leaves that record alone; the game counts down a word of whatever
    // object is there; changes: flow -> l_01AA3C, flags, memory $FFD000-$FFEFFF, cycles)
    if (kit_departs(g_drop_fault == 1 ? planted_owner_present() : !planted_owner_present())) { if (g_drop_fault == 2) D3.set_l(D3.l() + 1); goto l_01AA3C; }   // planted fault: (1) the test negated, (2) a statement past the departure
    sub_w(mem_w((g_drop_fault == 3 ? A2 : A1) + emitter_balls_live), 1, g_drop_fault == 4 ? 12 : 16);   // planted fault: (3) A2 where the game has A1, (4) 12 cycles where the 68000 takes 16
l_01AA3C:
    return jmp(entry::obj_goto_delete_01A448, 10);   // BRA.W   obj_goto_delete_01A448
}
// clang-format on

TEST(PlantedFault, AWriteThroughARegisterOutsideTheNamedRangesFails) {
    // The ball's count-down of its owner's word, under the departure that names the object
    // table, written through A2 (seeded anywhere) where the game writes through A1 (the
    // owner, in the table): the address is a register's, which the translation check
    // cannot evaluate; the lockstep refuses the bytes outside the table.
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const std::uint32_t drop = entry::emitter_ball_drop.addr;
    lockstep::row_stand_in_departure(planted_emitter_ball_drop, 0x01AA38);
    g_drop_fault = 0;
    EXPECT_EQ(lockstep::row_verdict(drop, planted_emitter_ball_drop, 40, {}).first, "");
    g_drop_fault = 3;
    int refused = 0, excused = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        const lockstep::RowResult r = lockstep::row_run(drop, planted_emitter_ball_drop, seed);
        excused += !r.equal && r.departure != "";
        refused += r.report.find("do not name memory at") != std::string::npos ||
                   r.report.find("do not name port accesses") != std::string::npos;
    }
    g_drop_fault = 0;
    EXPECT_GT(refused, 3);
    // (What the departure does name still excuses the states that took it.)
    EXPECT_GT(excused, 0);
}

// snd_track_command with its departure's bound one branch short: the last command ($F9)
// taken as past the table.
// clang-format off
void planted_track_command_bound() {
    sub_w(D5, trk_byte_first_command, 8);   // SUBI.W  #$E0,D5
    lsl_w(D5, 2, 10);                       // LSL.W   #2,D5
    // (native only, not in the game: a command byte $FA-$FF is past the branch table; the game jumps into the pan command's code with a stray offset. The
    // memory named is the whole space: the stray offset lands inside the pan command, whose code then runs on the track's bytes wherever they send it; changes:
    // flow -> return, flags, memory $000000-$FFFFFF, D0-D5, A0, A4, A7, cycles)
    if (kit_departs(D5.w() >= trk_command_count * trk_command_branch_size - 4)) return rts(0);   // planted fault: the bound one branch short
    return jmp_dyn(addr(idx_w(entry::trk_cmd_branch_pan.addr, D5)), 14);   // JMP     trk_cmd_branch_pan(PC,D5.W)
}
// clang-format on

TEST(PlantedFault, ADeparturesOwnCodeAndItsCountOfStatesAreCompared) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const std::vector<lockstep::ExcusePin> pins =
        lockstep::excuse_pins_read(LOCKSTEP_DEPARTURE_EXCUSES).records;
    const auto verdict = [&](std::uint32_t row, NativeRoutine body) {
        return lockstep::row_verdict(row, body, lockstep::pinned_states, {});
    };
    // The copy as translated: the pinned count, nothing unexcused.
    g_drop_fault = 0;
    const std::uint32_t drop = entry::emitter_ball_drop.addr;
    lockstep::row_stand_in_departure(planted_emitter_ball_drop, 0x01AA38);
    lockstep::row_stand_in_departure(planted_track_command_bound, 0x072A60);
    lockstep::RowVerdict v = verdict(drop, planted_emitter_ball_drop);
    EXPECT_EQ(v.first, "");
    EXPECT_TRUE(lockstep::pin_faults(pins, v, lockstep::pinned_states).empty());
    EXPECT_GT(v.forced_alike, 0);
    // A negated test: its states all pass (each excused, or alike), but it excuses the
    // states it should not: its count is off the pin.
    g_drop_fault = 1;
    v = verdict(drop, planted_emitter_ball_drop);
    EXPECT_FALSE(lockstep::pin_faults(pins, v, lockstep::pinned_states).empty());
    // A native statement in the departure's own path: its change is named by no list.
    g_drop_fault = 2;
    v = verdict(drop, planted_emitter_ball_drop);
    EXPECT_NE(v.first.find("do not name D3"), std::string::npos) << v.first;
    g_drop_fault = 0;
    // A bound off by one: the departure excuses more states than pinned.
    const std::uint32_t command = entry::snd_track_command.addr;
    v = verdict(command, planted_track_command_bound);
    const auto faults = lockstep::pin_faults(pins, v, lockstep::pinned_states);
    EXPECT_FALSE(faults.empty() && v.first.empty());
}

// The translated body, then its RTS charged 4 cycles more than the 68000's 16.
void planted_rts_late() {
    g_body();
    charge(4);
}

TEST(PlantedFault, ACycleDifferenceFailsUnlessADepartureNamesIt) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    // An RTS that charges 4 more: every state that returns differs in its cycles alone.
    const std::uint32_t move = entry::obj_move.addr;
    g_body = dispatch_lookup(move);
    for (std::uint64_t seed = 0; seed < 10; ++seed) {
        const lockstep::RowResult r = lockstep::row_run(move, planted_rts_late, seed);
        EXPECT_FALSE(r.equal) << "seed " << seed;
        EXPECT_NE(r.report.find("cycles native "), std::string::npos) << r.report;
    }
    // A charge wrong on one path only: the states that take it fail, the others compare.
    lockstep::row_stand_in_departure(planted_emitter_ball_drop, 0x01AA38);
    g_drop_fault = 4;
    lockstep::RowVerdict v =
        lockstep::row_verdict(entry::emitter_ball_drop.addr, planted_emitter_ball_drop, 100, {});
    g_drop_fault = 0;
    EXPECT_NE(v.first.find("cycles native "), std::string::npos) << v.first;
    EXPECT_GT(v.equal, 0);
    // The seesaw patrol's departure (a seesaw word of 0) leaves out the game's tests of the
    // record it would name, and its list names `cycles`: those states are excused, and
    // their run with the departure forced to the game's choice takes the game's time.
    const std::uint32_t patrol = entry::obj_boss4_patrol.addr;
    g_body = dispatch_lookup(patrol);
    v = lockstep::row_verdict(patrol, g_body, 100, {});
    EXPECT_EQ(v.first, "");
    EXPECT_GT(v.excused, 0);
    EXPECT_EQ(v.forced_alike, v.excused);
    // The same RTS charged 4 more is caught there too: the forced run shows it.
    v = lockstep::row_verdict(patrol, planted_rts_late, 100, {});
    EXPECT_EQ(v.excused, 0);
    EXPECT_NE(v.first.find("cycles native "), std::string::npos) << v.first;
}

// ---- What a departure's test reads and what decides it ------------------------------

// obj_splitting_hazard (and its removal test) with its departure's test as translated, or
// with a frame counter term added (a read of RAM its list does not name).
bool g_split_fault = false;
// clang-format off
bool planted_split_removed() {
    return bus_read8(A0.l() + obj_id) == 0;
}
void planted_splitting_hazard() {
    moveq(D0, 0, 4);                                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                        // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(split_routines, D0)), 14);                               // MOVE.W  split_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(split_routines, D1)), 0x0186AE, 0x0186B2, 22)) return;   // JSR     split_routines(PC,D1.W)
    // (native only, not in the game: the cleared record is not queued; changes: flow -> return, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFEFFF, D0, A1,
    // cycles)
    if (kit_departs(planted_split_removed() || (g_split_fault && bus_read8(fcnt_low_byte) == 7))) return rts(0);   // planted fault: a read of the frame counter
    return jmp(entry::obj_queue_display, 12);   // JMP     (obj_queue_display).L
}
// clang-format on

TEST(PlantedFault, ADeparturesTestReadsOnlyWhatItsListNames) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const std::uint32_t row = entry::obj_splitting_hazard.addr;
    lockstep::row_stand_in_departure(planted_splitting_hazard, 0x0186B2);
    for (const bool fault : {false, true}) {
        g_split_fault = fault;
        const lockstep::RowVerdict v = lockstep::row_verdict(row, planted_splitting_hazard, 20, {});
        if (!fault) {
            EXPECT_EQ(v.first, "");
            continue;
        }
        // Every state whose test gets past the id byte reads the frame counter, whatever
        // the answer: the read fails the row.
        EXPECT_NE(v.first.find("reads $FFFE0F, which its changes list does not name"),
                  std::string::npos)
            << v.first;
    }
    g_split_fault = false;
}

// obj_enemy_orbiter_offscreen with its ball test as translated, or without the owner check
// (a ball of another orbiter deleted too).
bool g_orbiter_fault = false;
// clang-format off
bool planted_own_ball(u32 ball, u32 enemy) {
    return bus_read8(ball + obj_id) == obj_id_orbiter && bus_read8(ball + obj_routine) == 6 &&
           (g_orbiter_fault || (bus_read32(ball + orbiter_owner) & 0xFFFFFFu) == (enemy & 0xFFFFFFu));   // planted fault: the owner check dropped
}
void planted_orbiter_offscreen() {
    move_w(D0, mem_w(A0 + obj_x), 12);              // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                           // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);             // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                             // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                           // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                               // SUB.W   D1,D0
    if (scene_hook(0x011E16)) return;               // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);             // CMPI.W  #$280,D0
    if (bhi()) goto l_out;                          // BHI.S   l_out
    return jmp(entry::obj_queue_display, 12);       // JMP     (obj_queue_display).L
l_out:                                              // $011E22
    lea(A2, abs_w(respawn_flags), 8);               // LEA     (respawn_flags).W,A2
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);   // MOVE.B  $23(A0),D0
    if (beq()) goto l_balls;                        // BEQ.S   l_balls
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);           // BCLR    #7,2(A2,D0.W)
l_balls:                                            // $011E34
    lea(A2, A0 + orbiter_ball_count, 8);            // LEA     $37(A0),A2
    moveq(D2, 0, 4);                                // MOVEQ   #0,D2
    move_b(D2, mem_b(postinc(A2)), 8);              // MOVE.B  (A2)+,D2
    sub_w(D2, 1, 4);                                // SUBQ.W  #1,D2
    if (bcs()) goto l_enemy;                        // BCS.S   l_enemy
l_ball:                                             // $011E40
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A2)), 8);              // MOVE.B  (A2)+,D0
    lsl_w(D0, 6, 18);                               // LSL.W   #6,D0
    add_l(D0, obj_table, 16);                       // ADDI.L  #obj_table,D0
    movea_l(A1, D0, 4);                             // MOVEA.L D0,A1
    // (native only, not in the game: only a ball of this orbiter's own is deleted; the game deletes whatever record the slot byte names; changes: flow ->
    // l_next, memory $000000-$000FFF, memory $FFD000-$FFFFFF, D0-D1, cycles)
    if (kit_departs(!planted_own_ball(A1.l(), A0.l()))) goto l_next;
    if (jsr(entry::obj_delete_a1, 0x011E4E, 0x011E52, 18)) return;   // BSR.W   obj_delete_a1
l_next:                                                              // $011E52
    if (dbf(D2)) goto l_ball;                                        // DBF     D2,l_ball
l_enemy:                                                             // $011E56
    return tail(entry::obj_goto_delete_b_011E56);                    // (falls into the delete stub)
}
// clang-format on

TEST(PlantedFault, ADroppedClauseOfADeparturesTestMovesItsPins) {
    // The orbiter's seeds give its ball test states where each of its three clauses
    // decides; without the owner check no state decides after the third read, and the
    // pins of departure_tests.txt fail.
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const auto pins = lockstep::decision_pins_read(LOCKSTEP_DEPARTURE_TESTS).records;
    const std::uint32_t row = entry::obj_enemy_orbiter_offscreen.addr, departure = 0x011E4E;
    lockstep::row_stand_in_departure(planted_orbiter_offscreen, departure);
    for (const bool fault : {false, true}) {
        g_orbiter_fault = fault;
        const auto tally = lockstep::routine_decisions(
            "obj_enemy_orbiter_offscreen", lockstep::pinned_states, row, planted_orbiter_offscreen);
        const auto faults =
            lockstep::decision_faults(pins, departure, "obj_enemy_orbiter_offscreen", tally);
        if (!fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults.front().find("after 2 reads, not taken; departure_tests.txt pins 0"),
                  std::string::npos)
            << faults.front();
    }
    g_orbiter_fault = false;
}

// A departure test that stands where the code image holds no departure's statement (as
// kit_departs( on the second line of its statement does, or a test whose source the
// image's builder could not read): an error, never a departure left unforced.
void planted_unmarked_test() {
    g_body();
    if (kit_departs(m68k.d[0] == 0x12345678)) m68k.d[0] = 0;
}

TEST(PlantedFault, ADepartureTestWhereTheImageHoldsNoneIsAnError) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const std::uint32_t entry = entry::obj_move.addr;
    g_body = dispatch_lookup(entry);
    const lockstep::RowResult r = lockstep::row_run(entry, planted_unmarked_test, 1);
    EXPECT_NE(r.test_fault.find("stands where the code image holds no departure's statement"),
              std::string::npos)
        << r.test_fault;
    EXPECT_NE(lockstep::row_verdict(entry, planted_unmarked_test, 3, {})
                  .first.find("test_planted_fault.cpp"),
              std::string::npos);
}

// ---- The rules of the forced rerun and the pins -----------------------------------------

// The translated body, then D1 changed: a register the departure of obj_boss1_body names,
// changed on the game's path too.
void planted_d1_changed() {
    g_body();
    m68k.d[1] ^= 0x100;
}

TEST(PlantedFault, AForcedRunThatChangesANamedRegisterDiffers) {
    // obj_boss1_body's departure ends the frame of a body its phase deleted; its list names
    // D0-D1. A change of D1 that the game's path makes too is excused by the list on the
    // run that took the departure, and shown by the run with the departure forced to the
    // game's choice, which compares every register.
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const std::uint32_t entry = entry::obj_boss1_body.addr;
    g_body = dispatch_lookup(entry);
    int checked = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        const lockstep::RowResult t = lockstep::row_run(entry, g_body, seed);
        if (t.forced != lockstep::Forced::alike) continue;
        const lockstep::RowResult p = lockstep::row_run(entry, planted_d1_changed, seed);
        EXPECT_EQ(p.forced, lockstep::Forced::differs) << p.report;
        EXPECT_EQ(p.departure, "") << p.report;
        EXPECT_NE(p.report.find("the native run still differs"), std::string::npos) << p.report;
        EXPECT_NE(p.report.find("D1 native"), std::string::npos) << p.report;
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

// The translated body, then a write of a port: the VDP's data port ($C00000, in the ports
// $C00000-$C00007 that the departure of plc_replace names) or $C00008 past them.
std::uint32_t g_port = 0;
void planted_port_write() {
    g_body();
    bus_write16(g_port, 0x1234);
}

TEST(PlantedFault, APortAccessOutsideANamedRangeIsRefused) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const std::uint32_t entry = entry::plc_replace.addr;
    g_body = dispatch_lookup(entry);
    int checked = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        const lockstep::RowResult t = lockstep::row_run(entry, g_body, seed);
        if (t.departure.find("(plc_replace,") == std::string::npos) continue;
        for (const std::uint32_t port : {0xC00000u, 0xC00008u}) {
            g_port = port;
            const lockstep::RowResult p = lockstep::row_run(entry, planted_port_write, seed);
            if (port == 0xC00000u) {
                EXPECT_NE(p.departure, "") << p.report;
            } else {
                EXPECT_EQ(p.departure, "") << p.report;
                EXPECT_NE(p.report.find("port accesses"), std::string::npos) << p.report;
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

TEST(PlantedFault, AWrongForcedPinFails) {
    // credits_load_art's excused states with the departures forced compare nothing in a
    // pinned count of them: one more, one fewer, or no pin at all fails.
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const std::uint32_t entry = entry::credits_load_art.addr;
    const lockstep::RowVerdict v =
        lockstep::row_verdict(entry, dispatch_lookup(entry), lockstep::pinned_states, {});
    ASSERT_GT(v.forced_not_comparable, 0);
    std::vector<lockstep::ExcusePin> pins =
        lockstep::excuse_pins_read(LOCKSTEP_DEPARTURE_EXCUSES).records;
    EXPECT_TRUE(lockstep::pin_faults(pins, v, lockstep::pinned_states).empty());
    const auto forced = std::find_if(pins.begin(), pins.end(), [&](const lockstep::ExcusePin& p) {
        return p.row == v.routine && p.forced;
    });
    ASSERT_NE(forced, pins.end());
    for (const int off : {1, -1}) {
        forced->states += off;
        const auto faults = lockstep::pin_faults(pins, v, lockstep::pinned_states);
        ASSERT_EQ(faults.size(), 1u) << off;
        EXPECT_NE(faults[0].find("forced is not comparable"), std::string::npos) << faults[0];
        forced->states -= off;
    }
    pins.erase(forced);
    EXPECT_EQ(lockstep::pin_faults(pins, v, lockstep::pinned_states).size(), 1u);
}

TEST(PlantedFault, AListedUncomparedRowThatComparesFails) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const std::uint32_t compared = entry::obj_move.addr;
    const lockstep::RowVerdict v =
        lockstep::row_verdict(compared, dispatch_lookup(compared), 5, {});
    EXPECT_NE(lockstep::listed_row_fault(v, compared).find("the line goes"), std::string::npos);
    // A row every state of which runs to the cap stays listed.
    const std::uint32_t capped = entry::game_clear_work_ram.addr;
    EXPECT_EQ(lockstep::listed_row_fault(
                  lockstep::row_verdict(capped, dispatch_lookup(capped), 3, {}), capped),
              "");
}

// The translated body, then a widened-only line: `if (w) D1 += w` does nothing on the
// normal screen; its fault, `D1 += w + 1`, fires there too.
bool g_widened_fault = false;
void planted_widened_line() {
    g_body();
    const int w = ws_extra_width();
    if (w || g_widened_fault) D1.set_l(D1.l() + static_cast<u32>(w) + (g_widened_fault ? 1 : 0));
}

TEST(PlantedFault, AWidenedLineIsComparedOnTheNormalScreen) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const std::uint32_t entry = entry::obj_move.addr;
    g_body = dispatch_lookup(entry);
    for (const bool fault : {false, true}) {
        g_widened_fault = fault;
        int equal = 0;
        for (std::uint64_t seed = 0; seed < 10; ++seed) {
            vdp_extra_width = 40;   // a host's widening left on
            equal += lockstep::row_run(entry, planted_widened_line, seed).equal;
        }
        EXPECT_EQ(equal, fault ? 0 : 10) << (fault ? "the fault" : "the widened line");
    }
    g_widened_fault = false;
    vdp_extra_width = 0;
}

// ---- The copies held to their originals --------------------------------------------------

// A planted routine of this file and the routine of game/ it copies.
struct HeldCopy {
    const char* copy;
    const char* file;   // under game/
    const char* original;
};
const HeldCopy held_copies[] = {
    {"planted_obj_move", "objects/obj_loop.cpp", "obj_move"},
    {"planted_owner_present", "bosses/final_emitter.cpp", "ball_owner_present"},
    {"planted_emitter_ball_drop", "bosses/final_emitter.cpp", "emitter_ball_drop"},
    {"planted_track_command_bound", "sound/track_commands.cpp", "snd_track_command"},
    {"planted_split_removed", "bosses/splitting_hazard.cpp", "split_removed"},
    {"planted_splitting_hazard", "bosses/splitting_hazard.cpp", "obj_splitting_hazard"},
    {"planted_own_ball", "enemies/enemy_orbiter.cpp", "orbiter_own_ball"},
    {"planted_orbiter_offscreen", "enemies/enemy_orbiter.cpp", "obj_enemy_orbiter_offscreen"},
};

// The lines between the opening line of the function `name` ("<type> name(...) {" at the
// start of a line) and its closing brace (a line of its own); none when `text` has no such
// function.
std::vector<std::string> function_body(const std::string& text, const std::string& name) {
    const std::regex opening("(static )?[A-Za-z_][A-Za-z0-9_:<>]* " + name + "\\(.*\\) \\{");
    std::vector<std::string> body;
    std::istringstream in(text);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!inside) {
            inside = std::regex_match(line, opening);
        } else if (line == "}") {
            return body;
        } else {
            body.push_back(line);
        }
    }
    return {};
}

// The line with each run of white space as one space and none at either end.
std::string squeezed(const std::string& line) {
    std::string out;
    for (const char c : line) {
        const bool space = c == ' ' || c == '\t';
        if (!space)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Where a copy's lines leave its original's: "" when each line is the original's line at
// the same place, white space aside, or marked "// planted fault"; else the first
// difference. The names of the held copies the copy calls count as their originals'.
std::string copy_drift(const std::vector<std::string>& original, std::vector<std::string> copy) {
    for (std::string& line : copy)
        for (const HeldCopy& h : held_copies)
            for (std::size_t at; (at = line.find(std::string(h.copy) + "(")) != std::string::npos;)
                line.replace(at, std::string(h.copy).size(), h.original);
    for (std::size_t i = 0; i < std::min(original.size(), copy.size()); ++i) {
        if (copy[i].find("// planted fault") != std::string::npos) continue;
        if (squeezed(copy[i]) != squeezed(original[i]))
            return "line " + std::to_string(i + 1) + " of the body is\n  " + squeezed(copy[i]) +
                   "\nwhere the original has\n  " + squeezed(original[i]);
    }
    if (copy.size() != original.size())
        return "the copy's body has " + std::to_string(copy.size()) + " lines, the original's " +
               std::to_string(original.size());
    return "";
}

TEST(PlantedFault, EveryCopyIsItsOriginalLineForLine) {
    const std::string copies = files_test::read_file(PLANTED_FAULT_COPIES);
    ASSERT_NE(copies, "") << PLANTED_FAULT_COPIES << ": cannot be read";
    for (const HeldCopy& h : held_copies) {
        SCOPED_TRACE(h.copy);
        const std::string path = std::string(GAME_SOURCE_DIR) + "/" + h.file;
        const std::vector<std::string> original =
            function_body(files_test::read_file(path), h.original);
        ASSERT_FALSE(original.empty()) << path << " has no routine " << h.original;
        const std::vector<std::string> copy = function_body(copies, h.copy);
        ASSERT_FALSE(copy.empty()) << PLANTED_FAULT_COPIES << " has no routine " << h.copy;
        EXPECT_EQ(copy_drift(original, copy), "")
            << h.copy << " is no longer a copy of " << h.original << " in " << path;
    }
}

TEST(PlantedFault, ACopyThatDriftsFromItsOriginalIsFound) {
    const std::vector<std::string> original = {
        "    move_l(D2, mem_l(A0 + obj_x), 16);   // MOVE.L  8(A0),D2",
        "    if (kit_departs(!orbiter_own_ball(A1.l(), A0.l()))) goto l_next;",
        "    return rts();   // RTS"};
    // The original with line `at` (from 0) replaced by `line`.
    const auto with = [&](std::size_t at, const char* line) {
        std::vector<std::string> copy = original;
        copy[at] = line;
        return copy;
    };
    std::vector<std::string> shorter = original, longer = original;
    shorter.erase(shorter.begin() + 1);
    longer.push_back("    charge(4);");
    const struct {
        const char* what;
        std::vector<std::string> copy;
        const char* drift;   // a part of the report; "" for none
    } cases[] = {
        {"aligned otherwise", with(0, "  move_l(D2, mem_l(A0 + obj_x), 16); // MOVE.L  8(A0),D2 "),
         ""},
        {"a held copy called",
         with(1, "    if (kit_departs(!planted_own_ball(A1.l(), A0.l()))) goto l_next;"), ""},
        {"a marked fault", with(2, "    return rts(4);   // planted fault: late"), ""},
        {"an operand changed",
         with(0, "    move_l(D2, mem_l(A0 + 0x08), 16);   // MOVE.L  8(A0),D2"),
         "line 1 of the body is"},
        {"a comment changed", with(2, "    return rts();   // RTS (the end)"), "line 3"},
        {"a line left out", shorter, "line 2"},
        {"a line more", longer, "has 4 lines, the original's 3"},
    };
    for (const auto& c : cases) {
        const std::string drift = copy_drift(original, c.copy);
        if (c.drift[0] == '\0') {
            EXPECT_EQ(drift, "") << c.what;
        } else {
            EXPECT_NE(drift.find(c.drift), std::string::npos) << c.what << ": " << drift;
        }
    }
}

}   // namespace

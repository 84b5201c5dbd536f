// Routine lockstep over every dispatch row: each row's native body against the interpreter
// on the assembled cartridge, from LOCKSTEP_STATES seeded states a row (200 by default, 25
// in the sanitizer build), in eight shards. A divergence fails the shard unless
// allow_list.txt lists it or the departures from the game's code that its run passed name
// everything that differs; the states each departure excuses are pinned in
// departure_excuses.txt, what decides each departure's test in departure_tests.txt (lists.h
// says how to remake the pins: LOCKSTEP_PRINT_PINS=1).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "code_image.h"
#include "dispatch.h"
#include "game.h"
#include "row_lockstep.h"
#include "row_verdict.h"

namespace {

using namespace lockstep;

constexpr int shards = 8;

#ifndef LOCKSTEP_DEFAULT_STATES
#define LOCKSTEP_DEFAULT_STATES 200
#endif

int states_a_row() {
    const char* v = std::getenv("LOCKSTEP_STATES");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : LOCKSTEP_DEFAULT_STATES;
}

// allow_list.txt (row_verdict.h) lists divergences settled without a change. A divergence
// whose interpreted run passed departures from the game's code (`(native only, not in the
// game: ...; changes: ...)` markers in the source, which the code image carries) is
// allowed for their reason when their changes lists name everything that differs.
//
// The rows are the code image's entries, which the build takes from the routines' own
// address lines: an entry the dispatch table holds no row for fails. A row that no state
// compares equal (every state ran to the cap, left the code or was excused) is compared by
// nothing: it fails (its states are to reach its own code, row_lockstep.cpp's row_inputs).

// The routine of the departure at `addr`.
std::string routine_at(std::uint32_t addr) {
    for (const Departure& d : code_image().departures)
        if (d.addr == addr) return d.routine;
    return "?";
}

// One line of a pin file as the runs find it (LOCKSTEP_PRINT_PINS), written whole: the
// runtime's own messages on stderr do not land inside it.
void print_pin(const std::string& line) {
    std::fflush(stdout);
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

class RowLockstep : public testing::TestWithParam<int> {};

TEST_P(RowLockstep, EveryRowMatchesItsOwnCode) {
    ASSERT_EQ(code_image().error, "");
    row_setup();
    // (RowLockstepLists fails on a line these leave out.)
    const std::vector<Allowed> list = allow_list_read(LOCKSTEP_ALLOW_LIST).records;
    std::set<std::string> uncompared;
    for (const Uncompared& u : uncompared_read(LOCKSTEP_UNCOMPARED_ROWS).records)
        uncompared.insert(u.routine);
    std::uint32_t listed_rows = 0;
    const std::vector<ExcusePin> pins = excuse_pins_read(LOCKSTEP_DEPARTURE_EXCUSES).records;
    std::uint64_t excused_states = 0, forced_alike = 0, forced_not_comparable = 0;
    const int states = states_a_row();
    // The rows: the code image's entries (RowLockstepLists below), each with its row.
    std::vector<std::uint32_t> entries;
    for (const Entry& e : code_image().entries)
        if (!entry_without_row(e.routine)) entries.push_back(e.addr);
    const auto rows = static_cast<std::uint32_t>(entries.size());
    ASSERT_GT(rows, 0u);
    std::uint32_t run_rows = 0;
    std::uint32_t compared = 0, diverging = 0, allowed_rows = 0, past_wait_rows = 0,
                  excused_rows = 0;
    std::uint64_t runs = 0, runaways = 0, waits = 0, past_wait = 0;
    std::map<std::string, int> by_reason;
    // LOCKSTEP_ROW=<hex address>: that row alone, its allowed divergences printed too.
    const char* only_text = std::getenv("LOCKSTEP_ROW");
    const std::uint32_t only =
        only_text ? static_cast<std::uint32_t>(std::strtoul(only_text, nullptr, 16)) : 0;
    for (std::uint32_t r = static_cast<std::uint32_t>(GetParam()); r < rows; r += shards) {
        const std::uint32_t addr = entries[r];
        if (only_text && addr != only) continue;
        ++run_rows;
        if (!dispatch_lookup(addr)) {
            ADD_FAILURE() << "row " << hex(addr) << " " << code_describe(code_image(), addr)
                          << ": the dispatch table holds no row for the entry: not compared";
            continue;
        }
        const RowVerdict v =
            row_verdict(addr, dispatch_lookup(addr), states, list, only_text != nullptr);
        compared += v.equal > 0;
        const std::string& routine = v.routine;
        for (const auto& [k, n] : v.allowed_uses)
            if (states <= pinned_states && n > list[k].cap)
                ADD_FAILURE() << "row " << hex(addr) << " " << routine
                              << ": allow_list.txt's entry `" << list[k].routine << " | "
                              << list[k].match << "` allows " << n << " states, more than its "
                              << list[k].cap;
        // The states each departure excuses, against departure_excuses.txt.
        for (const auto& [d, n] : v.departure_uses) excused_states += n;
        for (const std::string& fault : pin_faults(pins, v, states))
            ADD_FAILURE() << "row " << hex(addr) << " " << fault;
        forced_alike += v.forced_alike;
        forced_not_comparable += v.forced_not_comparable;
        if (std::getenv("LOCKSTEP_PRINT_PINS")) {
            for (const auto& [d, n] : v.departure_uses)
                print_pin("[pin] " + routine + " | " + hex(d) + " | " + std::to_string(n) + " | " +
                          routine_at(d));
            if (v.forced_not_comparable)
                print_pin("[pin] " + routine + " | forced | " +
                          std::to_string(v.forced_not_comparable) + " | not comparable");
        }
        if (only_text)
            std::printf("[lockstep] row %s %s: %d states, %d equal (%d past a wait), %d excused, "
                        "%d ran to the cap, %d left the code\n",
                        hex(addr).c_str(), routine.c_str(), v.runs, v.equal, v.equal_past_wait,
                        v.excused, v.runaways, v.lefts);
        runs += static_cast<std::uint64_t>(v.runs);
        runaways += static_cast<std::uint64_t>(v.runaways);
        waits += static_cast<std::uint64_t>(v.waits);
        const std::string& first = v.first;
        const std::string& why = v.why;
        if (!why.empty()) {
            ++allowed_rows;
            ++by_reason[why];
        }
        if (!first.empty()) {
            ++diverging;
            ADD_FAILURE() << first;
        }
        past_wait += static_cast<std::uint64_t>(v.equal_past_wait);
        past_wait_rows += v.equal_past_wait > 0;
        const bool listed = uncompared.count(routine) > 0;
        if (listed) {
            ++listed_rows;
            const std::string fault = listed_row_fault(v, addr);
            if (!fault.empty()) ADD_FAILURE() << fault;
        } else if (v.compared_by_nothing() &&
                   (states >= pinned_states ||
                    row_verdict(addr, dispatch_lookup(addr), pinned_states, list)
                        .compared_by_nothing())) {
            // (With fewer states than the pinned count, a row none of them compares is run on
            // the pinned count before it is judged: a rarely compared row passes.)
            ++excused_rows;
            ADD_FAILURE() << "row " << hex(addr) << " " << routine << ": no state compares equal ("
                          << v.runaways << " ran to the cap, " << v.lefts << " left the code, "
                          << v.excused << " divergences excused" << (why.empty() ? "" : ": " + why)
                          << "): the row is compared by nothing";
        }
        if (v.cycles != 0 && v.returns > 0)
            std::printf("[lockstep] cycles %s $%06X: interpreted - native %+.1f a return\n",
                        routine.c_str(), addr, static_cast<double>(v.cycles) / v.returns);
    }
    std::printf(
        "[lockstep] shard %d: %u rows compared of the %u it runs, %llu states run (%llu ran to the "
        "cap, %llu stopped at a wait, %llu in %u rows compared equal past one of the %d "
        "waits a run passes), %u rows diverging, %u rows allowed, %u rows compared by nothing, "
        "%u rows that uncompared_rows.txt lists, %llu states excused by departures (run again "
        "with the departures forced to the game's choice: %llu alike, %llu not comparable)\n",
        GetParam(), compared, run_rows, static_cast<unsigned long long>(runs),
        static_cast<unsigned long long>(runaways), static_cast<unsigned long long>(waits),
        static_cast<unsigned long long>(past_wait), past_wait_rows, row_waits_passed, diverging,
        allowed_rows, excused_rows, listed_rows, static_cast<unsigned long long>(excused_states),
        static_cast<unsigned long long>(forced_alike),
        static_cast<unsigned long long>(forced_not_comparable));
    for (const auto& [reason, n] : by_reason)
        std::printf("[lockstep] allowed: %d rows: %s\n", n, reason.c_str());
}

INSTANTIATE_TEST_SUITE_P(Shards, RowLockstep, testing::Range(0, shards),
                         [](const testing::TestParamInfo<int>& p) {
                             return "shard_" + std::to_string(p.param);
                         });

}   // namespace

namespace {

// The rows the lockstep runs are the code image's entries, which the build takes from the
// routines' own address lines, not from the dispatch table: a row list left out of the
// table leaves entries without a row, and fails here and in the shards.
std::vector<std::string> row_table_faults() {
    std::vector<std::string> out;
    std::vector<std::uint32_t> entries;
    for (const lockstep::Entry& e : lockstep::code_image().entries) {
        entries.push_back(e.addr);
        const bool known = lockstep::entry_without_row(e.routine);
        if ((dispatch_lookup(e.addr) != nullptr) == known)
            out.push_back(lockstep::hex(e.addr) + " " + e.routine +
                          (known ? ": listed as an entry without a dispatch row, and has one"
                                 : ": an entry without a dispatch row"));
    }
    for (std::uint32_t r = 0; r < dispatch_entry_count(); ++r)
        if (std::find(entries.begin(), entries.end(), dispatch_entry_addr(r)) == entries.end())
            out.push_back(lockstep::hex(dispatch_entry_addr(r)) +
                          ": a dispatch row that is no entry of the code");
    return out;
}

TEST(RowLockstepLists, EveryEntryOfTheCodeIsADispatchRow) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    for (const std::string& fault : row_table_faults()) ADD_FAILURE() << fault;
}

TEST(PlantedFault, ADroppedRowListLeavesEntriesWithoutRows) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    ASSERT_GT(game_row_list_count, 1u);
    for (std::size_t drop : {std::size_t{0}, game_row_list_count - 1}) {
        dispatch_clear_table();
        for (std::size_t k = 0; k < game_row_list_count; ++k)
            if (k != drop) dispatch_add_list(game_row_lists[k].rows, game_row_lists[k].count);
        EXPECT_EQ(row_table_faults().size(), game_row_lists[drop].count)
            << "without " << game_row_lists[drop].name;
    }
    dispatch_clear_table();
    game_register_dispatch();
    EXPECT_TRUE(row_table_faults().empty());
}

// What is wrong with the allow list's lines: one that allows more states of a row than its
// cap, or none of its own routine's rows.
std::vector<std::string> allow_list_faults(const std::vector<lockstep::Allowed>& list) {
    std::vector<std::string> out;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const lockstep::Allowed& a = list[k];
        const std::string line = "allow_list.txt: `" + a.routine + " | " + a.match + "`";
        int used = 0;
        for (const lockstep::Entry& e : lockstep::code_image().entries) {
            if (e.routine != a.routine) continue;
            const lockstep::RowVerdict v = lockstep::row_verdict(e.addr, dispatch_lookup(e.addr),
                                                                 lockstep::pinned_states, list);
            const auto it = v.allowed_uses.find(k);
            const int n = it == v.allowed_uses.end() ? 0 : it->second;
            if (n > a.cap)
                out.push_back(line + " allows " + std::to_string(n) + " states of row " +
                              lockstep::hex(e.addr) + ", more than its " + std::to_string(a.cap));
            used += n;
        }
        if (used == 0) out.push_back(line + " allows no state of its routine's rows");
    }
    return out;
}

// The pins and the list of uncompared rows, as read.
struct Lists {
    lockstep::ListFile<lockstep::Uncompared> uncompared;
    lockstep::ListFile<lockstep::ExcusePin> excuses;
    lockstep::ListFile<lockstep::DecisionPin> tests;
};
Lists lists_read() {
    return {lockstep::uncompared_read(LOCKSTEP_UNCOMPARED_ROWS),
            lockstep::excuse_pins_read(LOCKSTEP_DEPARTURE_EXCUSES),
            lockstep::decision_pins_read(LOCKSTEP_DEPARTURE_TESTS)};
}

// The lines of the lists that name what the code has not: a row routine no row has, a
// departure the code image does not hold, or holds in another routine (or, for a test's
// pin, as one that cannot be forced).
std::vector<std::string> list_line_faults(const Lists& lists) {
    std::vector<std::string> out;
    std::set<std::string> rows;
    for (const lockstep::Entry& e : lockstep::code_image().entries)
        if (const lockstep::Range* r = lockstep::code_range(lockstep::code_image(), e.addr))
            if (!lockstep::entry_without_row(e.routine)) rows.insert(r->routine);
    const auto departure = [](std::uint32_t addr, const std::string& routine, bool forcible) {
        for (const lockstep::Departure& d : lockstep::code_image().departures)
            if (d.addr == addr && d.routine == routine && (d.forcible || !forcible)) return true;
        return false;
    };
    for (const lockstep::Uncompared& u : lists.uncompared.records)
        if (!rows.count(u.routine))
            out.push_back("uncompared_rows.txt: `" + u.routine + "` names no row");
    for (const lockstep::ExcusePin& p : lists.excuses.records) {
        const std::string line = "departure_excuses.txt: `" + p.row + " | " +
                                 (p.forced ? "forced" : lockstep::hex(p.departure)) + "`";
        if (!rows.count(p.row)) out.push_back(line + " names no row");
        if (!p.forced && !departure(p.departure, p.departure_routine, false))
            out.push_back(line + " names no departure of " + p.departure_routine);
    }
    for (const lockstep::DecisionPin& p : lists.tests.records)
        if (!departure(p.departure, p.routine, true))
            out.push_back("departure_tests.txt: `" + p.routine + " | " +
                          lockstep::hex(p.departure) + "` names no departure test of " + p.routine);
    return out;
}

// Every line of the lists and pins is of its file's form and names what the code has, and
// every line of allow_list.txt is used, within its cap, by its routine's own rows.
TEST(RowLockstepLists, EveryListLineIsOfItsFormAndNamesARow) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const auto list = lockstep::allow_list_read(LOCKSTEP_ALLOW_LIST);
    const Lists lists = lists_read();
    for (const auto* refused :
         {&list.refused, &lists.uncompared.refused, &lists.excuses.refused, &lists.tests.refused})
        for (const std::string& line : *refused) ADD_FAILURE() << line;
    ASSERT_FALSE(list.records.empty());
    for (const std::string& fault : allow_list_faults(list.records)) ADD_FAILURE() << fault;
    for (const std::string& fault : list_line_faults(lists)) ADD_FAILURE() << fault;
}

TEST(PlantedFault, AnUnusedOrOverrunAllowListLineFails) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    std::vector<lockstep::Allowed> list = lockstep::allow_list_read(LOCKSTEP_ALLOW_LIST).records;
    ASSERT_FALSE(list.empty());
    ASSERT_TRUE(allow_list_faults(list).empty());
    // A line that allows nothing.
    list.push_back({"obj_move", "a piece no report holds", "planted: never used", 1});
    EXPECT_EQ(allow_list_faults(list).size(), 1u);
    list.pop_back();
    // A line whose cap is one state short.
    list[0].cap = 1;
    const auto faults = allow_list_faults(list);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("more than its 1"), std::string::npos) << faults[0];
}

TEST(PlantedFault, AListLineThatNamesNoRowOrIsNotOfItsFormIsRefused) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    Lists lists = lists_read();
    ASSERT_TRUE(list_line_faults(lists).empty());
    // Lines that name no row, no departure, or a departure of another routine.
    lists.uncompared.records.push_back({"no_such_row", "planted"});
    lists.excuses.records.push_back({"no_such_row", true, 0, 1, "not comparable"});
    lists.excuses.records.push_back({"plc_add", false, 0x001599, 1, "plc_add"});
    lists.excuses.records.push_back({"plc_add", false, 0x001598, 1, "obj_move"});
    lists.tests.records.push_back({"plc_add", 0x001599, 0, true, 1, ""});
    const auto faults = list_line_faults(lists);
    ASSERT_EQ(faults.size(), 5u);
    EXPECT_NE(faults[0].find("`no_such_row` names no row"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("names no row"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("names no departure of plc_add"), std::string::npos) << faults[2];
    EXPECT_NE(faults[3].find("names no departure of obj_move"), std::string::npos) << faults[3];
    EXPECT_NE(faults[4].find("names no departure test"), std::string::npos) << faults[4];
    // Lines not of their file's form are refused, never skipped.
    const std::string path = testing::TempDir() + "lockstep_lists_" + std::to_string(::getpid());
    const auto refused = [&](int file) {
        switch (file) {
        case 0: return lockstep::uncompared_read(path).refused;
        case 1: return lockstep::excuse_pins_read(path).refused;
        case 2: return lockstep::decision_pins_read(path).refused;
        default: return lockstep::allow_list_read(path).refused;
        }
    };
    const struct {
        int file;
        const char* line;
    } cases[] = {
        {0, "obj_move runs to the cycle cap"},         // no field for why
        {1, "obj_move | $01234 | 3 | obj_move"},       // an address of five digits
        {1, "obj_move | forced | 3 | obj_move"},       // a forced pin is `not comparable`
        {1, "obj_move | $001598 | 0 | plc_add"},       // no states
        {2, "plc_add | $001598 | 0 | maybe | 3"},      // neither taken nor not taken
        {2, "plc_add | $001598 | some | taken | 3"},   // no count of reads
        {3, "obj_move | a piece | 0 | a cap below 1"},
    };
    for (const auto& c : cases) {
        {
            std::ofstream out(path);
            out << "# a comment\n" << c.line << "\n";
        }
        const auto lines = refused(c.file);
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_NE(lines[0].find(path + ":2: "), std::string::npos) << lines[0];
    }
    std::remove(path.c_str());
    EXPECT_EQ(lockstep::uncompared_read(path).refused.size(), 1u) << "a file that cannot be read";
}

// Every departure's test is decided as departure_tests.txt pins, over the rows of the
// departure's own routine: each clause of it decides some state, so that a clause dropped
// or added moves a count.
TEST(RowLockstepDepartures, EveryTestDecidesAsPinned) {
    ASSERT_EQ(lockstep::code_image().error, "");
    lockstep::row_setup();
    const Lists lists = lists_read();
    std::map<std::string, std::map<lockstep::Decision, int>> by_routine;
    for (const lockstep::Departure& d : lockstep::code_image().departures) {
        if (!d.forcible) continue;
        auto it = by_routine.find(d.routine);
        if (it == by_routine.end())
            it = by_routine
                     .emplace(d.routine,
                              lockstep::routine_decisions(d.routine, lockstep::pinned_states))
                     .first;
        for (const std::string& fault :
             lockstep::decision_faults(lists.tests.records, d.addr, d.routine, it->second))
            ADD_FAILURE() << fault;
        if (std::getenv("LOCKSTEP_PRINT_PINS"))
            for (const auto& [k, n] : it->second)
                if (k.departure == d.addr)
                    print_pin("[test] " + d.routine + " | " + lockstep::hex(d.addr) + " | " +
                              std::to_string(k.reads) + " | " + (k.taken ? "taken" : "not taken") +
                              " | " + std::to_string(n));
    }
}

}   // namespace

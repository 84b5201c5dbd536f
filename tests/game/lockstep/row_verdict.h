// row_verdict.h — one row's states under the routine lockstep, judged: which divergences
// the allow list or the departures from the game's code excuse, and whether anything of
// the row is compared at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dispatch.h"
#include "lists.h"
#include "row_lockstep.h"

namespace lockstep {

struct RowVerdict {
    std::string routine;
    int runs = 0, runaways = 0, waits = 0, lefts = 0;
    int equal = 0;                   // states compared and equal
    int equal_past_wait = 0;         // of them, states that passed a wait first
    int excused = 0;                 // divergences the allow list or the departures excuse
    int returns = 0;                 // states without a divergence (cycles counted over them)
    int forced_alike = 0;            // excused states whose forced run compared alike
    int forced_not_comparable = 0;   // excused states whose forced run was not comparable
    std::int64_t cycles = 0;         // interpreted - native, summed over the returns
    std::string first;               // the first fault nothing excuses, "" when none
    std::string why;                 // the reason of the last excused divergence
    std::map<std::size_t, int> allowed_uses;       // allow-list entry (index) -> states
    std::map<std::uint32_t, int> departure_uses;   // departure (address) -> states excused
    std::map<Decision, int> decisions;             // what decided a test -> states
    // No state compares equal (each ran to the cap, left the code, or diverged with an
    // excuse): nothing of the row is compared.
    bool compared_by_nothing() const { return runs > 0 && equal == 0 && first.empty(); }
};

// The count of states the pinned figures (allow_list.txt's caps, departure_excuses.txt) are
// for: with fewer a row may excuse fewer, never more; with more they are not checked.
inline constexpr int pinned_states = 200;

// What the verdict's departures excuse against departure_excuses.txt's pins, of `states`
// states: a departure that excuses more states than pinned (or more forced runs not
// comparable), and at pinned_states one that excuses fewer.
std::vector<std::string> pin_faults(const std::vector<ExcusePin>& pins, const RowVerdict& v,
                                    int states);

// What decides the tests of the departures of `routine` (code_image.h), over `states`
// states of each of the routine's own rows (with `stand_in` as the body of the row at
// `stand_in_row`): decision -> states.
std::map<Decision, int> routine_decisions(const std::string& routine, int states,
                                          std::uint32_t stand_in_row = 0,
                                          NativeRoutine stand_in = nullptr);

// The tests of the departure at `departure` (of `routine`) against departure_tests.txt's
// pins, `tally` from routine_decisions over pinned_states states: a count of states off
// its pin, a pin that no state shows; and a test that no state takes, or that every state
// takes (but `kit_departs(true)`, which tests nothing): every clause of a test is to
// decide some state, so that a clause dropped or added changes a count.
std::vector<std::string> decision_faults(const std::vector<DecisionPin>& pins,
                                         std::uint32_t departure, const std::string& routine,
                                         const std::map<Decision, int>& tally);

// The fault of a row that uncompared_rows.txt lists: some state compares it equal (its
// seeds now reach its code: the line goes); "" when none does.
std::string listed_row_fault(const RowVerdict& v, std::uint32_t addr);

// Runs `states` states of the row at `addr` with the body `native`; with `print_allowed`
// the excused divergences are printed.
RowVerdict row_verdict(std::uint32_t addr, NativeRoutine native, int states,
                       const std::vector<Allowed>& list, bool print_allowed = false);

}   // namespace lockstep

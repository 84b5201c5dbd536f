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

namespace lockstep {

// allow_list.txt: `routine | a piece of the divergence's text | states | reason`, one a
// line; `#` starts a comment. A divergence is allowed when the report names the routine
// (as the row or as the instruction it blames) and holds the piece; `states` caps the
// states of one row it allows, of the default 200 a row.
struct Allowed {
    std::string routine, match, reason;
    int cap = 0;
};
// `fields`: 4, or 2 for a list of `routine | why` lines (the why in `reason`).
std::vector<Allowed> allow_list_read(const std::string& path, int fields = 4);

struct RowVerdict {
    std::string routine;
    int runs = 0, runaways = 0, waits = 0, lefts = 0;
    int equal = 0;                   // states compared and equal
    int equal_past_wait = 0;         // of them, states that passed a wait first
    int excused = 0;                 // divergences the allow list or the departures excuse
    int forced_alike = 0;            // excused states whose forced run compared alike
    int forced_not_comparable = 0;   // excused states whose forced run was not comparable
    std::string first;               // the first divergence nothing excuses, "" when none
    std::string why;                 // the reason of the last excused divergence
    std::map<std::size_t, int> allowed_uses;       // allow-list entry (index) -> states
    std::map<std::uint32_t, int> departure_uses;   // departure (address) -> states excused
    // No state compares equal (each ran to the cap, left the code, or diverged with an
    // excuse): nothing of the row is compared.
    bool compared_by_nothing() const { return runs > 0 && equal == 0 && first.empty(); }
};

// The count of states the pinned figures (allow_list.txt's caps, departure_excuses.txt) are
// for: with fewer a row may excuse fewer, never more; with more they are not checked.
inline constexpr int pinned_states = 200;

// departure_excuses.txt read as Allowed lines: `row routine | $XXXXXX | states | the
// departure's routine` (routine, match, cap, reason), and `row routine | forced | states |
// not comparable` for the excused states whose forced run compares nothing.
// What the verdict's departures excuse against those pins, of `states` states: a departure
// that excuses more states than pinned (or more forced runs not comparable), and at
// pinned_states one that excuses fewer.
std::vector<std::string> pin_faults(const std::vector<Allowed>& pins, const RowVerdict& v,
                                    int states);

// Runs `states` states of the row at `addr` with the body `native`; with `print_allowed`
// the excused divergences are printed.
RowVerdict row_verdict(std::uint32_t addr, NativeRoutine native, int states,
                       const std::vector<Allowed>& list, bool print_allowed = false);

}   // namespace lockstep

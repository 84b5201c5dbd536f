// row_verdict.cpp — one row's states judged (see row_verdict.h).
#include "row_verdict.h"

#include <cstdio>
#include <map>

#include "code_image.h"
#include "row_lockstep.h"

namespace lockstep {

namespace {

// Searches in list order and returns the first entry that fits, so an earlier entry takes the use
// count of a later one that fits too. The pointer aims into `list` itself, which lets row_verdict
// turn it into an index by subtracting list.data(); a copy of the entry would break that.
const Allowed* allowed(const std::vector<Allowed>& list, const std::string& routine,
                       const std::string& report) {
    // The routine is the row's, or the one the report blames (a callee's divergence shows
    // in every row that calls it).
    for (const Allowed& a : list)
        if ((a.routine == routine || report.find(a.routine + " at $") != std::string::npos) &&
            report.find(a.match) != std::string::npos)
            return &a;
    return nullptr;
}

}   // namespace

// Compares counts in two ways. Up to pinned_states a count above its pin is a fault; at exactly
// pinned_states one below it is a fault too. With a pin of 12, 9 excused states pass in a run of
// 50 and fail in a run of 200, while 13 fail in both. Past 200 states neither test applies.
std::vector<std::string> pin_faults(const std::vector<ExcusePin>& pins, const RowVerdict& v,
                                    int states) {
    std::vector<std::string> out;
    std::map<std::uint32_t, int> pinned;
    int not_comparable = 0;
    // A forced pin holds the row's count of runs not comparable, so it is kept apart from the pins
    // by departure. A row without one is held to zero.
    for (const ExcusePin& p : pins)
        if (p.row == v.routine && p.forced)
            not_comparable = p.states;
        else if (p.row == v.routine)
            pinned[p.departure] = p.states;
    const int n = v.forced_not_comparable;
    if ((states <= pinned_states && n > not_comparable) ||
        (states == pinned_states && n != not_comparable))
        out.push_back(v.routine + ": " + std::to_string(n) +
                      " excused states whose run with the departures forced is not comparable, "
                      "departure_excuses.txt pins " +
                      std::to_string(not_comparable));
    for (const auto& [d, n] : v.departure_uses) {
        // A departure without a pin counts as pinned at 0, so the first state it excuses is
        // already a fault.
        const auto it = pinned.find(d);
        const int pin = it == pinned.end() ? 0 : it->second;
        if ((states <= pinned_states && n > pin) || (states == pinned_states && n != pin))
            out.push_back(v.routine + ": the departure at " + hex(d) + " excuses " +
                          std::to_string(n) + " states, departure_excuses.txt pins " +
                          std::to_string(pin));
    }
    // The loop above sees only departures that excused some state; this one finds the pinned ones
    // that excused none. A pin of 0 agrees with that and is passed over.
    for (const auto& [d, n] : pinned)
        if (states == pinned_states && n > 0 && !v.departure_uses.count(d))
            out.push_back(v.routine + ": the departure at " + hex(d) +
                          " excuses no state, departure_excuses.txt pins " + std::to_string(n));
    return out;
}

// Sums over the rows whose address lies in the routine's range, so a count can exceed `states`:
// two rows of 200 states that all decide a test alike give 400. The allow list can be empty,
// because row_verdict tallies decisions before it looks for an excuse.
std::map<Decision, int> routine_decisions(const std::string& routine, int states,
                                          std::uint32_t stand_in_row, NativeRoutine stand_in) {
    std::map<Decision, int> out;
    for (const Entry& e : code_image().entries) {
        const Range* r = code_range(code_image(), e.addr);
        if (!r || r->routine != routine || entry_without_row(e.routine)) continue;
        const NativeRoutine body = e.addr == stand_in_row ? stand_in : dispatch_lookup(e.addr);
        if (!body) continue;
        for (const auto& [d, n] : row_verdict(e.addr, body, states, {}).decisions) out[d] += n;
    }
    return out;
}

std::vector<std::string> decision_faults(const std::vector<DecisionPin>& pins,
                                         std::uint32_t departure, const std::string& routine,
                                         const std::map<Decision, int>& tally) {
    std::vector<std::string> out;
    const std::string which = "the departure at " + hex(departure) + " (" + routine + ")";
    const auto answer = [](bool taken) { return taken ? "taken" : "not taken"; };
    bool taken = false, not_taken = false;
    for (const auto& [d, n] : tally) {
        // The tally also holds tests of other departures that the rows ran through, such as those
        // in called routines.
        if (d.departure != departure) continue;
        (d.taken ? taken : not_taken) = true;
        int pin = 0;
        for (const DecisionPin& p : pins)
            if (p.departure == departure && p.reads == d.reads && p.taken == d.taken)
                pin = p.states;
        // A decision without a pin has pin 0, and a tallied count is at least 1, so it is reported
        // here.
        if (n != pin)
            out.push_back(which + ": " + std::to_string(n) + " states decide its test after " +
                          std::to_string(d.reads) + " reads, " + answer(d.taken) +
                          "; departure_tests.txt pins " + std::to_string(pin));
    }
    // Negative `reads` marks a test pinned as decided one way, not a count, so it has no tally
    // entry to look for.
    for (const DecisionPin& p : pins)
        if (p.departure == departure && p.reads >= 0 && !tally.count({departure, p.reads, p.taken}))
            out.push_back(which + ": no state decides its test after " + std::to_string(p.reads) +
                          " reads, " + answer(p.taken) + "; departure_tests.txt pins " +
                          std::to_string(p.states));
    const std::string cond = departure_condition(departure);
    bool one_way = false;
    for (const DecisionPin& p : pins)
        one_way = one_way || (p.departure == departure && p.reads < 0);
    // Must come before the checks below, which would report a one-sided test even where a pin
    // accepts it.
    if (one_way && !(taken && not_taken)) return out;
    if (one_way)
        out.push_back(which + ": departure_tests.txt pins its test as decided one way, and "
                              "states of its routine's rows decide it both ways: the line goes");
    else if (cond.empty())
        out.push_back(which + ": no state of its routine's rows makes its test");
    else if (cond != "true" && !(taken && not_taken))
        out.push_back(which + ": its test `" + cond + "` is " +
                      (taken ? "taken in every state" : "taken in no state") +
                      " of its routine's rows: no state shows what decides it");
    return out;
}

std::string listed_row_fault(const RowVerdict& v, std::uint32_t addr) {
    if (v.compared_by_nothing()) return "";
    return "row " + hex(addr) + " " + v.routine + ": uncompared_rows.txt lists it, and " +
           std::to_string(v.equal) + " states compare equal: the line goes";
}

RowVerdict row_verdict(std::uint32_t addr, NativeRoutine native, int states,
                       const std::vector<Allowed>& list, bool print_allowed) {
    RowVerdict v;
    const Range* range = code_range(code_image(), addr);
    v.routine = range ? range->routine : "?";
    // The seeds are 0 to states - 1, so a shorter run judges the first states of a longer one.
    // That is why its counts can be held to the same pins as upper limits.
    for (int k = 0; k < states; ++k) {
        const RowResult res = row_run(addr, native, static_cast<std::uint64_t>(k));
        ++v.runs;
        for (const Decision& d : res.decisions) ++v.decisions[d];
        // Checked before the equality test and the excuses, so a broken test rule fails the row
        // even when the state compares equal or its divergence is excused.
        if (!res.test_fault.empty() && v.first.empty())
            v.first = "row " + hex(addr) + " " + v.routine + ", seed " + std::to_string(k) + ":\n" +
                      res.test_fault;
        v.runaways += res.runaway;
        v.lefts += res.left;
        v.waits += res.waited;
        // Narrower than res.equal: a state where both sides ran to the cap can have no divergence
        // and count in `returns`, yet it adds nothing here.
        v.equal += res.compared();
        v.equal_past_wait += res.compared() && res.waits > 0;
        if (res.equal) {
            v.cycles += res.cycle_difference;
            ++v.returns;
            continue;
        }
        // The allow list goes before the departures: a state it excuses adds nothing to
        // departure_uses or the forced counts, and so does not weigh on the departure pins.
        const Allowed* a = allowed(list, v.routine, res.report);
        const std::string reason = a ? a->reason : res.departure;
        if (a) {
            ++v.allowed_uses[static_cast<std::size_t>(a - list.data())];
        } else {
            for (std::uint32_t d : res.departures) ++v.departure_uses[d];
            v.forced_alike += res.forced == Forced::alike;
            v.forced_not_comparable += res.forced == Forced::not_comparable;
        }
        // An empty reason means that nothing excuses the state, so an allow-list entry needs a
        // reason text to take effect.
        if (!reason.empty()) {
            if (print_allowed)
                std::printf("[lockstep] allowed (%s):\n%s", reason.c_str(), res.report.c_str());
            v.why = reason;
            ++v.excused;
            continue;
        }
        // Only the first fault is kept, but the loop goes on so that the counts cover every state.
        if (v.first.empty()) v.first = res.report;
    }
    return v;
}

}   // namespace lockstep

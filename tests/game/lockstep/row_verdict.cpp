// row_verdict.cpp — one row's states judged (see row_verdict.h).
#include "row_verdict.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "code_image.h"
#include "row_lockstep.h"

namespace lockstep {

namespace {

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

std::vector<Allowed> allow_list_read(const std::string& path, int fields) {
    std::vector<Allowed> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto a = line.find(" | ");
        if (fields == 2) {
            if (a != std::string::npos) out.push_back({line.substr(0, a), "", line.substr(a + 3)});
            continue;
        }
        const auto b = line.find(" | ", a == std::string::npos ? 0 : a + 3);
        const auto c = line.find(" | ", b == std::string::npos ? 0 : b + 3);
        if (a == std::string::npos || b == std::string::npos || c == std::string::npos) {
            out.push_back(
                {line, "", "not a line of the form routine | piece | states | reason", -1});
            continue;
        }
        out.push_back({line.substr(0, a), line.substr(a + 3, b - a - 3), line.substr(c + 3),
                       std::atoi(line.substr(b + 3, c - b - 3).c_str())});
    }
    return out;
}

std::vector<std::string> pin_faults(const std::vector<Allowed>& pins, const RowVerdict& v,
                                    int states) {
    std::vector<std::string> out;
    std::map<std::uint32_t, int> pinned;
    int not_comparable = 0;
    for (const Allowed& p : pins)
        if (p.routine == v.routine && p.match == "forced")
            not_comparable = p.cap;
        else if (p.routine == v.routine)
            pinned[static_cast<std::uint32_t>(
                std::strtoul(p.match.c_str() + (p.match.empty() ? 0 : 1), nullptr, 16))] = p.cap;
    const int n = v.forced_not_comparable;
    if ((states <= pinned_states && n > not_comparable) ||
        (states == pinned_states && n != not_comparable))
        out.push_back(v.routine + ": " + std::to_string(n) +
                      " excused states whose run with the departures forced is not comparable, "
                      "departure_excuses.txt pins " +
                      std::to_string(not_comparable));
    for (const auto& [d, n] : v.departure_uses) {
        const auto it = pinned.find(d);
        const int pin = it == pinned.end() ? 0 : it->second;
        if ((states <= pinned_states && n > pin) || (states == pinned_states && n != pin))
            out.push_back(v.routine + ": the departure at " + hex(d) + " excuses " +
                          std::to_string(n) + " states, departure_excuses.txt pins " +
                          std::to_string(pin));
    }
    for (const auto& [d, n] : pinned)
        if (states == pinned_states && n > 0 && !v.departure_uses.count(d))
            out.push_back(v.routine + ": the departure at " + hex(d) +
                          " excuses no state, departure_excuses.txt pins " + std::to_string(n));
    return out;
}

RowVerdict row_verdict(std::uint32_t addr, NativeRoutine native, int states,
                       const std::vector<Allowed>& list, bool print_allowed) {
    RowVerdict v;
    const Range* range = code_range(code_image(), addr);
    v.routine = range ? range->routine : "?";
    for (int k = 0; k < states; ++k) {
        const RowResult res = row_run(addr, native, static_cast<std::uint64_t>(k));
        ++v.runs;
        v.runaways += res.runaway;
        v.lefts += res.left;
        v.waits += res.waited;
        v.equal += res.compared();
        v.equal_past_wait += res.compared() && res.waits > 0;
        if (res.equal) continue;
        const Allowed* a = allowed(list, v.routine, res.report);
        const std::string reason = a ? a->reason : res.departure;
        if (a) {
            ++v.allowed_uses[static_cast<std::size_t>(a - list.data())];
        } else {
            for (std::uint32_t d : res.departures) ++v.departure_uses[d];
            v.forced_alike += res.forced == 1;
            v.forced_not_comparable += res.forced == 2;
        }
        if (!reason.empty()) {
            if (print_allowed)
                std::printf("[lockstep] allowed (%s):\n%s", reason.c_str(), res.report.c_str());
            v.why = reason;
            ++v.excused;
            continue;
        }
        if (v.first.empty()) v.first = res.report;
    }
    return v;
}

}   // namespace lockstep

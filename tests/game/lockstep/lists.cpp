// lists.cpp — reading the lockstep's lists and pins (see lists.h).
#include "lists.h"

#include <fstream>

namespace lockstep {

namespace {

// Each record line of `path` as its fields (the last takes the rest of the line), with its
// line number; a line of fewer than `least` or more than `count` fields is refused with
// `form` named.
struct Line {
    int number;
    std::vector<std::string> fields;
};
// With `least` left at 0, a line needs exactly `count` fields after splitting; a reader whose file
// has a shorter form passes its smaller number. Only `out.refused` is written here, and the
// records are left to the caller.
template <class Record>
std::vector<Line> lines_of(const std::string& path, std::size_t count, const char* form,
                           ListFile<Record>& out, std::size_t least = 0) {
    std::vector<Line> lines;
    std::ifstream in(path);
    if (!in) {
        // Reported as a refusal, so that an unreadable file is not taken for an empty list.
        out.refused.push_back(path + ": cannot be read");
        return lines;
    }
    std::string text;
    // Counted in the loop header, so skipped and refused lines advance the number too and it stays
    // the line's place in the file.
    for (int n = 1; std::getline(in, text); ++n) {
        if (text.empty() || text[0] == '#') continue;
        Line line{n, {}};
        std::size_t from = 0;
        // Splits at most `count` - 1 times, which leaves later separators in the last field: with
        // `count` 2, "a | b | c" gives "a" and "b | c".
        while (line.fields.size() + 1 < count) {
            const auto bar = text.find(" | ", from);
            if (bar == std::string::npos) break;
            line.fields.push_back(text.substr(from, bar - from));
            from = bar + 3;
        }
        line.fields.push_back(text.substr(from));
        if (line.fields.size() < (least ? least : count)) {
            out.refused.push_back(path + ":" + std::to_string(n) + ": not a line of the form " +
                                  form);
            continue;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A whole decimal count of at least `least`, or -1.
int count_of(const std::string& t, int least) {
    // Nine digits reach at most 999999999, which fits an int, so std::stoi cannot throw; signs and
    // spaces are refused.
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int n = std::stoi(t);
    return n >= least ? n : -1;
}

// "$XXXXXX" as its address, or false.
bool address_of(const std::string& t, std::uint32_t& out) {
    // Exactly six upper-case hex digits must follow the `$`; on failure `out` keeps its value.
    if (t.size() != 7 || t[0] != '$' ||
        t.find_first_not_of("0123456789ABCDEF", 1) != std::string::npos)
        return false;
    out = static_cast<std::uint32_t>(std::stoul(t.substr(1), nullptr, 16));
    return true;
}

template <class Record>
void refuse(ListFile<Record>& out, const std::string& path, const Line& line,
            const std::string& why) {
    out.refused.push_back(path + ":" + std::to_string(line.number) + ": " + why);
}

}   // namespace

ListFile<Allowed> allow_list_read(const std::string& path) {
    ListFile<Allowed> out;
    // The whole file is split before the first record is checked, so refusals of form come ahead
    // of refusals of content in `refused`, whatever their line order.
    for (const Line& l : lines_of(path, 4, "routine | piece | states | reason", out)) {
        const int cap = count_of(l.fields[2], 1);
        if (l.fields[0].empty() || cap < 0 || l.fields[3].empty())
            refuse(out, path, l, "a routine, a count of states of at least 1 and a reason");
        else
            out.records.push_back({l.fields[0], l.fields[1], l.fields[3], cap});
    }
    return out;
}

ListFile<Uncompared> uncompared_read(const std::string& path) {
    ListFile<Uncompared> out;
    for (const Line& l : lines_of(path, 2, "routine | why", out)) {
        if (l.fields[0].empty() || l.fields[1].empty())
            refuse(out, path, l, "a routine and why no state compares it");
        else
            out.records.push_back({l.fields[0], l.fields[1]});
    }
    return out;
}

ListFile<ExcusePin> excuse_pins_read(const std::string& path) {
    ListFile<ExcusePin> out;
    for (const Line& l : lines_of(path, 4, "row | $XXXXXX or forced | states | routine", out)) {
        ExcusePin p{l.fields[0], l.fields[1] == "forced", 0, count_of(l.fields[2], 1), l.fields[3]};
        // For a pin that is not forced, this test also fills `p.departure` through address_of; a
        // forced one keeps 0 there.
        if (p.row.empty() || p.states < 0 ||
            (p.forced ? p.departure_routine != "not comparable"
                      : !address_of(l.fields[1], p.departure) || p.departure_routine.empty()))
            refuse(out, path, l,
                   "a row, a departure's address and routine (or `forced` and `not "
                   "comparable`) and a count of states of at least 1");
        else
            out.records.push_back(std::move(p));
    }
    return out;
}

ListFile<DecisionPin> decision_pins_read(const std::string& path) {
    ListFile<DecisionPin> out;
    // Four fields are let through for the `one way` form. Its reason cannot hold " | ": that would
    // make five fields, and `one way` would then be read as a count and refused.
    for (const Line& l : lines_of(
             path, 5, "routine | $XXXXXX | reads | taken or not taken | states (or one way | why)",
             out, 4)) {
        // `reads` starts at -1 and `why` empty, so a line that fits neither form below is refused
        // by the final test.
        DecisionPin p{l.fields[0], 0, -1, false, 0, ""};
        const bool address = address_of(l.fields[1], p.departure);
        if (l.fields.size() == 4 && l.fields[2] == "one way") {
            p.why = l.fields[3];
        } else if (l.fields.size() == 5) {
            p.reads = count_of(l.fields[2], 0);
            p.taken = l.fields[3] == "taken";
            p.states = count_of(l.fields[4], 1);
        }
        // A bad count of reads also gives -1, but with `why` empty it is refused rather than taken
        // for `one way`. The text of field 3 is tested again because `taken` is false for a
        // misspelt word as well as for `not taken`.
        if (p.routine.empty() || !address ||
            (p.reads < 0 ? p.why.empty()
                         : (l.fields[3] != "taken" && l.fields[3] != "not taken") || p.states < 0))
            refuse(out, path, l,
                   "a routine, a departure's address, a count of reads, `taken` or `not taken` "
                   "and a count of states of at least 1 (or `one way` and why)");
        else
            out.records.push_back(std::move(p));
    }
    return out;
}

}   // namespace lockstep

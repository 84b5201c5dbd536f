// lists.h — the routine lockstep's lists and pins: text files of fields between ` | `, one
// record a line, `#` starting a comment line. Each file opens with its form. A reader gives
// the records and the lines it refuses (not of the file's form) as "file:line: why"; the
// lockstep fails on a refused line rather than skip it.
//
// The pins (departure_excuses.txt, departure_tests.txt) hold exact counts of the default 200
// states a row. A change that moves them (new seeds, a new departure) is remade by running
// the shards with LOCKSTEP_PRINT_PINS=1 (`LOCKSTEP_PRINT_PINS=1 ctest --test-dir build -R
// RowLockstep -V`): each pin is printed as a line of its file, `[pin]` for
// departure_excuses.txt, `[test]` for departure_tests.txt, to be read against the change
// before it replaces the file's lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lockstep {

template <class Record> struct ListFile {
    std::vector<Record> records;
    std::vector<std::string> refused;
};

// allow_list.txt: `routine | a piece of the divergence's text | states | reason`. A
// divergence is allowed when the report names the routine (as the row or as the
// instruction it blames) and holds the piece; `states` (at least 1) caps the states of one
// row it allows.
struct Allowed {
    std::string routine, match, reason;
    int cap = 0;
};
ListFile<Allowed> allow_list_read(const std::string& path);

// uncompared_rows.txt: `routine | why`: a row that no seeded state compares.
struct Uncompared {
    std::string routine, why;
};
ListFile<Uncompared> uncompared_read(const std::string& path);

// departure_excuses.txt: `row routine | $XXXXXX | states | the departure's routine`: the
// states of the row that the departure at $XXXXXX excuses; `row routine | forced | states |
// not comparable`: the row's excused states whose run with the departures forced to the
// game's choice compares nothing.
struct ExcusePin {
    std::string row;
    bool forced = false;
    std::uint32_t departure = 0;   // when not `forced`
    int states = 0;
    std::string departure_routine;   // when not `forced`
};
ListFile<ExcusePin> excuse_pins_read(const std::string& path);

// departure_tests.txt: `the departure's routine | $XXXXXX | reads | taken or not taken |
// states`: over the rows of the departure's own routine, the states in which its test was
// decided after that many bus reads of its condition with that answer; `the departure's
// routine | $XXXXXX | one way | why`: a test that no seeded state of those rows makes, or
// all make with one answer, and why their seeds cannot do better.
struct DecisionPin {
    std::string routine;
    std::uint32_t departure = 0;
    int reads = 0;   // -1: one way (`why` says why)
    bool taken = false;
    int states = 0;
    std::string why;
};
ListFile<DecisionPin> decision_pins_read(const std::string& path);

}   // namespace lockstep

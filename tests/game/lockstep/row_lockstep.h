// row_lockstep.h — routine lockstep: one dispatch row's native body against the
// interpreter on the assembled cartridge's bytes, from the same seeded state.
//
// A state (seed_state, from a seed): the registers (data registers from a spread of
// small and wide values, address registers into work RAM, the condition codes), the whole
// work RAM, and the values the I/O ports answer, on the assembled cartridge's ROM. The
// stack pointer leaves room above it for return addresses that stop a run: the one the
// call pushes, and those a routine that returns past its caller meets.
//
// A run calls the row as a JSR would (the return address pushed), natively through the
// dispatch loop, and interpreted from the row's address, each until it returns to one of
// the stop addresses, reaches the wait for the V-interrupt (WaitForVint's entry) after it
// passed row_waits_passed of them (both sides stop there), or has charged row_cycle_cap
// cycles (a runaway; both sides stop). A state whose run past a wait comes to nothing
// comparable (the next frame's code calls no entry, or runs to the cap) is run again to
// the first wait. The I/O
// ports (everything past work RAM and ROM) are a recorder: a read answers from the state's
// seed and its place in the sequence, a write is kept.
//
// Compared: the outcome (return, wait, runaway, a stop of the interpreter at code the image
// does not hold or an instruction it refuses), the registers with the condition codes,
// every work-RAM byte, the port accesses in order; the cycles charged at a return are
// counted apart (the two cycle tables differ, and a call is charged at its return by the
// translation, at the call by the interpreter, so only whole runs are comparable).
//
// A divergence names the row, the seed, what differs, and the interpreted instruction that
// last changed the first differing value: its routine, address, instruction comment and
// source line; and the departures from the game's code that the run passed, where the
// translation does on purpose what the 68000 code does not. A departure excuses only what
// its marker's changes list names.
//
// The native run's departure tests (kit.h's kit_departs) are watched as they are made: each
// is matched to its departure by the statement's file and line, and the bus reads of its
// condition are kept with its answer. In a row of the departure's own routine a read of
// RAM or a port that its list does not name fails the state, whatever else it compares;
// a test where the code image holds no departure that can be forced fails in every row.
//
// The runs are on the normal screen (the widening's extra width 0): a widened-only line
// of the translation is compared with the game's code as it stands on that screen.
//
// A few rows take a register from their callers' narrow range (a command byte): their
// states hold it there (row_inputs in row_lockstep.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dispatch.h"

namespace lockstep {

inline constexpr std::uint32_t row_cycle_cap = 120000;

// Prepares the machine for row runs on the assembled cartridge (once per process).
void row_setup();

// Waits a run passes before it stops at the next: at each, both sides go on as after a
// V-interrupt that only cleared the request byte (vbl), the pattern-load step included.
inline constexpr int row_waits_passed = 2;

// The run with every departure's choice forced to the game's (kit.h's kit_departs), when a
// departure passed can be: alike (compared, and equal but for what the departures that
// cannot be forced name), not comparable (either side called no entry, left the image's
// code or ran to the cap), or differs (the divergence then stands unexcused).
enum class Forced : std::uint8_t { not_run, alike, not_comparable, differs };

// What decided one departure test of a state's native run: the departure, the bus reads
// its condition made, its answer. A clause of a compound test that reads memory decides
// after its own count of reads; one of registers, by the answer alone.
struct Decision {
    std::uint32_t departure;
    int reads;
    bool taken;
    auto operator<=>(const Decision&) const = default;
};

struct RowResult {
    bool equal = true;
    bool runaway = false;   // both sides reached the cycle cap
    bool waited = false;    // both sides reached the wait (past row_waits_passed of them)
    bool left = false;   // the native side called or jumped to no entry, or lost its return address
    int waits = 0;       // waits both sides passed before they stopped
    std::int64_t cycle_difference = 0;   // interpreted - native, at a return
    std::string report;                  // the divergence, "" when equal
    // The departures from the game's code (code_image.h) that excuse the divergence: the
    // interpreted run passed them and their changes lists together name every value that
    // differs (registers, flags, memory bytes and port accesses, the outcome as `flow`);
    // "" when they do not (the report then names the departures passed and what they leave
    // unnamed).
    std::string departure;
    std::vector<std::uint32_t> departures;   // their addresses, when they excuse it
    Forced forced = Forced::not_run;
    // The departure tests of the native run (kit_departs), each kind once.
    std::vector<Decision> decisions;
    // A departure test that broke a rule, "" when none: its condition read RAM or a port
    // its departure's changes list does not name, or it stands where the code image holds
    // no departure that can be forced (kit_departs( on a later line of its statement). No
    // list excuses it.
    std::string test_fault;
    // Compared and equal: a return or a wait, with every register and byte the same.
    bool compared() const { return equal && !runaway && !left; }
};

// The code image's entries that have no dispatch row on purpose: routines that only a
// branch inside their own file reaches (no call by address can), run by the rows of the
// routines that branch there.
bool entry_without_row(const std::string& routine);

// The departure tests that a stand-in body makes in its own code (not in a body of the
// game's it calls) stand for the game's departure at `departure`: a copy of a routine
// keeps its departure.
void row_stand_in_departure(NativeRoutine stand_in, std::uint32_t departure);

// The condition of the departure's test (kit_departs's argument as written), once a run
// has made it; "" before.
std::string departure_condition(std::uint32_t departure);

// One state of one row: `native` (the row's body, or a stand-in for it) against the bytes
// at `addr`.
RowResult row_run(std::uint32_t addr, NativeRoutine native, std::uint64_t seed);

}   // namespace lockstep

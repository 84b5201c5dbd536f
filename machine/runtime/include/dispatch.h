// dispatch.h — the dispatch table and calls by 68000 address.
//
// Translated routines call each other directly when the 68000 target is fixed; jumps
// and calls through computed addresses (jump tables, object routine pointers, code in
// RAM) go through the dispatch table, which maps each 68000 entry address to its
// translated routine. Routines run under a DispatchFrame that collects tail-jump
// requests, so a jump from one routine into another never deepens the native stack:
// the routine returns and the loop that ran it runs the target.
//
// Table: built at start-up from per-subsystem lists of rows. Each subsystem keeps its
//   rows beside its code, in any order:
//       inline constexpr DispatchEntry system_core_rows[] = {
//           {0x000206, 0, game_reset_entry},
//           {0x000B10, 0, vint_handler},
//       };
//   and the game hands every list over once, before the first call:
//       dispatch_add_list(system_core_rows);
//   Each addition merges the list into the sorted table; an address listed twice
//   (within a list or across lists) or a null routine stops the program with a message
//   naming the address. dispatch_entry_count() is the real row count.
// Lookup: bisection over the sorted addresses (at most 12 probes for up to 4,096 rows).
// Misses: an address without a row goes to GameSpec.miss_override, then dispatch_miss
//   (the miss handling with the fallback interpreter and the evidence files, below).
// Fatal: more than 1,000,000 steps in one loop ("recompiled tail-dispatch runaway") and
//   a tail call outside every frame print one line and exit with code 2.
#pragma once

#include <cstddef>
#include <cstdint>

#include "glue_state.h"

using NativeRoutine = void (*)();

// One row of the dispatch table.
struct DispatchEntry {
    std::uint32_t addr;       // 68000 entry address (24 bits)
    std::uint32_t reserved;   // always 0
    NativeRoutine routine;    // never null
};
static_assert(sizeof(DispatchEntry) == 16);
static_assert(offsetof(DispatchEntry, addr) == 0);
static_assert(offsetof(DispatchEntry, reserved) == 4);
static_assert(offsetof(DispatchEntry, routine) == 8);

// One per running dispatch loop, on the loop's native stack; chained through
// glue.dispatch_frame (innermost first).
struct DispatchFrame {
    std::uint32_t tail_requested;   // 1 when the routine just run asked for a tail jump
    std::uint32_t tail_addr;        // its 68000 target (24 bits)
    DispatchFrame* prev;            // the frame that was innermost before this one
};
static_assert(sizeof(DispatchFrame) == 16);
static_assert(offsetof(DispatchFrame, tail_requested) == 0);
static_assert(offsetof(DispatchFrame, tail_addr) == 4);
static_assert(offsetof(DispatchFrame, prev) == 8);

inline constexpr std::uint32_t dispatch_step_limit = 1000000;

// ---- The table ---------------------------------------------------------------------

// Merges `count` rows into the table (copied; the list may be temporary).
void dispatch_add_list(const DispatchEntry* rows, std::size_t count);
template <std::size_t N> void dispatch_add_list(const DispatchEntry (&rows)[N]) {
    dispatch_add_list(rows, N);
}
// Empties the table (tests).
void dispatch_clear_table();

std::uint32_t dispatch_entry_count();
// The addr of row i, or 0 when i is beyond the last row.
std::uint32_t dispatch_entry_addr(std::uint32_t i);
// The routine at exactly `addr`, or null.
NativeRoutine dispatch_lookup(std::uint32_t addr);

// ---- Calls by address ----------------------------------------------------------------

// Runs the routine at `addr` and every tail jump it requests.
void call_by_address(std::uint32_t addr);
// Runs a known routine and the tail jumps it requests; null does nothing (inline below).
inline void dispatch_run_native(NativeRoutine routine);
// Records a tail jump in the innermost frame; the caller must return right after it.
void dispatch_tail_call(std::uint32_t addr);
// A JMP through a computed address: counts it, then call_by_address.
void hybrid_jmp(std::uint32_t addr);

// ---- Statistics ----------------------------------------------------------------------

std::uint32_t dispatch_stat_hybrid_calls();
std::uint32_t dispatch_stat_unique_misses();   // dispatch_miss.cpp
std::uint32_t dispatch_stat_miss_events();     // dispatch_miss.cpp

// ---- Miss handling (dispatch_miss.cpp) ---------------------------------------------
//
// When a call by address meets a 68000 address without a translated routine, the
// runtime follows the jump stubs the game keeps in RAM, runs RAM code in the fallback
// interpreter, optionally runs whole missing subroutines there (the "floor",
// dispatch_set_floor or GameSpec.floor_default), and otherwise reports the address once and
// goes on as if the routine had returned. Every such address is written to small
// evidence files: a record, for the developer who completes the translation, of where a
// run met 68000 code without a translated routine, each address to be checked against the
// ROM's code before a routine is written for it (the TOML files say so in their header).
// No part of the program or its tools reads them back (only tests check what they hold):
//   "dispatch_misses.toml" (kind "dispatch_miss"), "floor_coverage.toml" (kind
//   "tier3_floor"), both rewritten whole on every addition; "floor_unsafe.log" and
//   "interior_label_misses.log", appended one line at a time (at most
//   evidence_log_line_limit lines per run each, so that a miss repeated every frame
//   cannot grow them without bound).
// Files resolve against the executable's directory (evidence_set_directory for tests).
// Not modelled: nothing of a failed floor run is undone in work RAM or I/O; save RAM
// is put back as it was (a failed run must not corrupt the player's saves).

void dispatch_miss(std::uint32_t addr);
// A RAM jump stub followed to its target (at most four hops).
std::uint32_t dispatch_follow_ram_jumps(std::uint32_t addr);
// Returns 1 when `addr` is RAM code that the interpreter ran to its return.
int dispatch_check_ram_code(std::uint32_t addr);

inline constexpr std::uint32_t miss_reported_capacity = 64;
inline constexpr std::uint32_t miss_toml_capacity = 64;
inline constexpr std::uint32_t floor_blacklist_capacity = 2048;
inline constexpr std::uint32_t floor_coverage_capacity = 8192;
inline constexpr std::uint32_t evidence_log_line_limit = 4096;

// Writes one evidence file (name relative to the evidence directory) with `count`
// addresses; returns count, or 0 when the file cannot be opened.
std::uint32_t evidence_write_toml(const char* file_name, const char* kind,
                                  const std::uint32_t* addrs, std::uint32_t count);

// Adds an address below the ROM limit to the floor coverage list and rewrites
// "floor_coverage.toml".
void floor_coverage_add(std::uint32_t addr);

// The directory evidence files go to, ending with '/'; null = the executable's own.
void evidence_set_directory(const char* dir);

// The floor asked for (MachineSettings.floor): -1 leaves it to GameSpec.floor_default,
// 0 switches it off, 1 on; `text` is the CORVANE_FLOOR value that asked, shown in the
// message of the first miss (kept, not copied). Takes effect at the next miss.
void dispatch_set_floor(int setting, const char* text);

// Forgets every list, counter and the evaluated floor setting, not the one asked for by
// dispatch_set_floor (tests; the program never resets).
void dispatch_miss_reset();

// Returns 1 while a floor run is in progress.
int dispatch_floor_active();

// ---- Run observer ----------------------------------------------------------------------

// Called with every translated routine as it starts, by a direct call or through the
// table (whole-game tests count the routines a run executes); null = none.
using DispatchRunObserver = void (*)(void* ctx, NativeRoutine routine);
extern DispatchRunObserver dispatch_run_observer;
extern void* dispatch_run_observer_ctx;

// ---- Inline parts ----------------------------------------------------------------------

// The tail jumps requested in `frame` after its first routine returned.
void dispatch_run_tails(DispatchFrame& frame);

inline void dispatch_run_native(NativeRoutine routine) {
    if (!routine) return;
    if (dispatch_run_observer) [[unlikely]]
        dispatch_run_observer(dispatch_run_observer_ctx, routine);
    DispatchFrame frame{0, 0, glue.dispatch_frame};
    glue.dispatch_frame = &frame;
    routine();
    if (frame.tail_requested) [[unlikely]]
        dispatch_run_tails(frame);
    glue.dispatch_frame = frame.prev;
}

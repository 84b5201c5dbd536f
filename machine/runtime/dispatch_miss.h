// dispatch_miss.h — dispatch misses, the interpreter floor and the evidence files.
//
// When a call by address meets a 68000 address without a translated routine, the
// runtime follows the jump stubs the game keeps in RAM, runs RAM code in the fallback
// interpreter, optionally runs whole missing subroutines there (the "floor",
// CORVANE_FLOOR or GameSpec.floor_default), and otherwise reports the address once and
// goes on as if the routine had returned. Every such address is written to small
// evidence files that the translation process reads back:
//   "dispatch_misses.toml" (kind "dispatch_miss"), "floor_coverage.toml" (kind
//   "tier3_floor"), both rewritten whole on every addition; "floor_unsafe.log" and
//   "interior_label_misses.log", appended one line at a time (at most
//   evidence_log_line_limit lines per run each, so that a miss repeated every frame
//   cannot grow them without bound).
// The entry points dispatch_miss, dispatch_follow_ram_jumps and dispatch_check_ram_code
// are declared in dispatch.h; this header adds the evidence files and the statistics.
// Files resolve against the executable's directory (evidence_set_directory for tests).
// Not modelled: nothing of a failed floor run is undone in work RAM or I/O; save RAM
// is put back as it was (a failed run must not corrupt the player's saves).
#pragma once

#include <cstdint>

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

// Forgets every list, counter and the floor setting (tests; the program never resets).
void dispatch_miss_reset();

// 1 while a floor run is in progress.
int dispatch_floor_active();

// crash_report.h — the plain-text report written when the run meets a fatal fault.
//
// The report names the reason, the last bus access, the 68000 registers and the plausible
// return addresses found in the top 256 bytes of the 68000 stack (named from the game's
// optional symbol file "annotations_from_disasm.csv"). crash_report prints it to stderr
// and appends it, with a time stamp, to "last_error.log" in the current directory; the
// caller exits afterwards (2 for runtime faults, 3 for failed script assertions).
// State: the symbol table (address, name), sorted by address.
// Not here: a trace of recent execution (the report says it is empty).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct M68kState;

void crash_report(const char* reason, const M68kState* registers, std::uint32_t address, int write,
                  std::uint64_t frame);
void crash_report_print(std::FILE* stream, const char* reason, const M68kState* registers,
                        std::uint32_t address, int write, std::uint64_t frame);

// Replaces the symbol table with the file's symbols; 0 (table unchanged) when the path is
// null or the file cannot be opened. Returns the number of symbols.
int crash_report_load_symbols(const char* path);
int crash_report_symbol_count();
// Drops every symbol.
void crash_report_clear_symbols();

// "$%06X name", "$%06X name+offset" (nearest symbol at most 512 bytes below) or "$%06X".
void crash_report_symbolize(char* buffer, std::size_t size, std::uint32_t address);

// Where the symbol file is looked for: the ROM path's directory part followed by the
// file name, or the bare file name when the ROM path has none.
void crash_report_symbols_path(const char* rom_path, char* out, std::size_t size);

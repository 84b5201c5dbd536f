/*
 * Writes a report on a crash of the emulated 68000 to stderr and to a log file, with names for
 * code addresses where a symbol file was loaded. The symbol path is built from the ROM's path, the
 * loader parses that file into a sorted table, and the stack walk looks up each likely return
 * address in it. The table is the state these functions share. Loading is optional: with an empty
 * table the report shows bare addresses.
 */
#include "crash_report.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bytes.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "platform.h"

namespace {

// The name is a heap copy owned by the table and released by free_table.
struct CrashSymbol {
    std::uint32_t address;
    char* name;
};

// Kept sorted by address, which the binary search in crash_report_symbolize relies on. A load
// replaces the table as a whole.
CrashSymbol* symbols = nullptr;
int symbol_count = 0;

constexpr char rule[] = "=========================================================================";
static_assert(sizeof rule == 73 + 1);

void free_table(CrashSymbol* table, int count) {
    for (int i = 0; i < count; ++i) std::free(table[i].name);
    std::free(table);
}

bool crash_symbol_less(const CrashSymbol& a, const CrashSymbol& b) {
    return a.address < b.address;
}

}   // namespace

// The sort order of the symbol table, by address as unsigned (qsort form).
int crash_symbol_compare(const void* a, const void* b) {
    const auto* x = static_cast<const CrashSymbol*>(a);
    const auto* y = static_cast<const CrashSymbol*>(b);
    // Compares instead of subtracting: $FF000000 minus 0, turned into an int, would be negative
    // and sort the higher address first.
    return x->address < y->address ? -1 : (x->address > y->address ? 1 : 0);
}

void crash_report_clear_symbols() {
    free_table(symbols, symbol_count);
    // Cleared so that a repeated call frees nothing and lookups find an empty table.
    symbols = nullptr;
    symbol_count = 0;
}

int crash_report_symbol_count() {
    return symbol_count;
}

// Reads lines of the form "hex address,name", with further columns ignored: "000200,Start,code"
// gives Start at $200. Returns the number of symbols loaded. When the file cannot be opened or the
// first allocation fails, it returns 0 and the earlier table stays.
int crash_report_load_symbols(const char* path) {
    bool not_regular = false;
    std::FILE* f = platform_open_regular_file(path, &not_regular);
    if (not_regular)
        std::fprintf(stderr, "[crash_report] %s is not a regular file; ignored\n", path);
    if (!f) return 0;
    int capacity = 1024;
    int count = 0;
    auto* table = static_cast<CrashSymbol*>(std::malloc(sizeof(CrashSymbol) * capacity));
    char line[512];
    bool in_long_line = false;
    while (table && std::fgets(line, sizeof line, f)) {
        const std::size_t n = std::strlen(line);
        // fgets takes at most 511 characters at a time, so a piece without a newline is either the
        // start of a longer line or the last line of the file. Of a 1000-character line only the
        // first piece is parsed.
        const bool complete = (n > 0 && line[n - 1] == '\n') || std::feof(f);
        // The tail of an over-long line is not a line of its own.
        const bool tail = in_long_line;
        in_long_line = !complete;
        if (tail) continue;
        char* p = line;
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '\0' || *p == '\n' || *p == '\r' || *p == '#') continue;
        // Skips the column header. It has to be caught by name, since "addr" would otherwise parse
        // as the hex number $ADD.
        if (std::strncmp(p, "addr,", 5) == 0 || std::strncmp(p, "address,", 8) == 0) continue;
        char* comma = std::strchr(p, ',');
        if (!comma) continue;
        *comma = '\0';
        const unsigned long value = std::strtoul(p, nullptr, 16);
        // strtoul also returns 0 when it finds no digits. "0,Name" is kept, while "xyz,Name" or an
        // address written with a leading $ is dropped.
        if (value == 0 && p[0] != '0') continue;
        char* name = comma + 1;
        char* end = std::strchr(name, ',');
        if (end) *end = '\0';
        std::size_t len = std::strlen(name);
        // Trims the line end, including the carriage return of a CRLF file, and trailing blanks;
        // blanks before the name stay.
        while (len > 0 && (name[len - 1] == ' ' || name[len - 1] == '\t' || name[len - 1] == '\r' ||
                           name[len - 1] == '\n'))
            --len;
        if (len == 0) continue;
        if (count == capacity) {
            auto* grown = static_cast<CrashSymbol*>(
                std::realloc(table, sizeof(CrashSymbol) * static_cast<std::size_t>(capacity) * 2));
            if (!grown) break;   // keep what was read
            table = grown;
            capacity *= 2;
        }
        char* copy = static_cast<char*>(std::malloc(len + 1));
        // Out of memory ends the reading, but the symbols gathered so far are still sorted and
        // used.
        if (!copy) break;
        std::memcpy(copy, name, len);
        copy[len] = '\0';
        table[count++] = CrashSymbol{static_cast<std::uint32_t>(value), copy};
    }
    std::fclose(f);
    if (!table) return 0;
    // Stable, so symbols with the same address keep their file order, and the lookup then finds
    // the last of them.
    std::stable_sort(table, table + count, crash_symbol_less);
    // The old table is released only once the new one is ready. A file that opens but holds no
    // usable line still replaces it, with an empty table.
    crash_report_clear_symbols();
    symbols = table;
    symbol_count = count;
    return count;
}

void crash_report_symbolize(char* buffer, std::size_t size, std::uint32_t address) {
    if (!buffer || size == 0) return;
    const CrashSymbol key{address, nullptr};
    const CrashSymbol* begin = symbols;
    const CrashSymbol* end = symbols + symbol_count;
    // The last symbol at or below the address.
    const CrashSymbol* it = std::upper_bound(begin, end, key, crash_symbol_less);
    // The search returns the first symbol above the address, so the one before it is the match.
    // With symbols at $200 and $300, address $210 finds $200 and prints "+16", the offset being
    // decimal.
    if (it != begin && symbol_count > 0) {
        const CrashSymbol& s = *(it - 1);
        const std::uint32_t offset = address - s.address;
        if (offset == 0) {
            std::snprintf(buffer, size, "$%06X %s", address, s.name);
            return;
        }
        // A symbol more than 512 bytes below is too far off to be a useful name, so the bare
        // address is printed instead.
        if (offset <= 512) {
            std::snprintf(buffer, size, "$%06X %s+%u", address, s.name, offset);
            return;
        }
    }
    std::snprintf(buffer, size, "$%06X", address);
}

void crash_report_print(std::FILE* out, const char* reason, const M68kState* r,
                        std::uint32_t address, int write, std::uint64_t frame) {
    std::fprintf(out, "\n%s\n  CRASH REPORT  frame=%llu  reason: %s\n%s\n", rule,
                 static_cast<unsigned long long>(frame), reason ? reason : "(unspecified)", rule);
    // The 68000 has 24 address lines, so the top byte is masked off.
    std::fprintf(out, "  Last access: %s $%06X\n", write ? "WRITE" : "READ", address & 0xFFFFFF);
    // Without registers both the register dump and the stack walk are left out.
    if (r) {
        std::fprintf(out, "\n  Registers:\n");
        std::fprintf(out, "    D0=$%08X D1=$%08X D2=$%08X D3=$%08X\n", r->d[0], r->d[1], r->d[2],
                     r->d[3]);
        std::fprintf(out, "    D4=$%08X D5=$%08X D6=$%08X D7=$%08X\n", r->d[4], r->d[5], r->d[6],
                     r->d[7]);
        std::fprintf(out, "    A0=$%08X A1=$%08X A2=$%08X A3=$%08X\n", r->a[0], r->a[1], r->a[2],
                     r->a[3]);
        std::fprintf(out, "    A4=$%08X A5=$%08X A6=$%08X A7=$%08X (SP)\n", r->a[4], r->a[5],
                     r->a[6], r->a[7]);
        std::fprintf(out, "    SR=$%04X\n", r->sr);
        std::fprintf(out, "\n  Stack walk (A7=$%06X, scanning for return addresses):\n",
                     r->a[7] & 0xFFFFFF);
        // The low 16 bits of A7 serve as the offset into work RAM: $FFFE00 gives $FE00.
        const std::uint32_t base = r->a[7] & 0xFFFF;
        int found = 0;
        // Steps by words, because a return address can start at any even stack offset. The second
        // condition ends the walk where a long would run past work RAM.
        for (std::uint32_t i = 0; i <= 254 && base + i + 4 <= m68k_work_ram_size; i += 2) {
            const std::uint32_t v = load_be32(m68k_work_ram + base + i);
            const std::uint32_t a = v & 0xFFFFFF;
            // A return address must be even and lie in cartridge space after the vectors and
            // header, which fill the first $200 bytes. This is only a guess by value: data that
            // looks alike is listed too.
            if (v == 0 || v == 0xFFFFFFFFu || (v & 1) || a < 0x000200 || a > 0x3FFFFF) continue;
            char name[160];
            crash_report_symbolize(name, sizeof name, a);
            std::fprintf(out, "    [SP+$%03X] %s\n", i, name);
            // Twelve entries at most, counted after filtering.
            if (++found == 12) break;
        }
        if (found == 0)
            std::fprintf(out, "    (no plausible return addresses found in top 256 bytes)\n");
    }
    std::fprintf(out, "\n  Recent execution trail: (empty — rdb_on_block hooks not firing;\n"
                      "                            regen with --reverse-debug to populate)\n");
    std::fprintf(out, "\n  Symbol table: %d entries loaded%s\n%s\n", symbol_count,
                 symbol_count == 0 ? "  (call crash_report_load_symbols at startup)" : "", rule);
}

void crash_report(const char* reason, const M68kState* registers, std::uint32_t address, int write,
                  std::uint64_t frame) {
    // The stderr report goes out and is flushed first, so it does not depend on the log being
    // opened.
    crash_report_print(stderr, reason, registers, address, write, frame);
    std::fflush(stderr);
    // A FIFO or device in the log's place is neither waited on nor written to.
    bool special = false;
    std::FILE* log = platform_open_regular_for_writing("last_error.log", true, &special);
    if (!log) {
        if (special)
            std::fprintf(stderr, "[crash] last_error.log is not a regular file; the report is "
                                 "on stderr only\n");
        return;
    }
    char stamp[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the clock, the conversion or the formatting fails, stamp holds nothing usable, so a fixed
    // text takes its place.
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local) ||
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local) == 0)
        std::snprintf(stamp, sizeof stamp, "(no time)");
    std::fprintf(log, "\n\n========== crash @ %s ==========\n", stamp);
    crash_report_print(log, reason, registers, address, write, frame);
    std::fclose(log);
}

void crash_report_symbols_path(const char* rom_path, char* out, std::size_t size) {
    if (!out || size == 0) return;
    const char* name = "annotations_from_disasm.csv";
    const char* slash = rom_path ? std::strrchr(rom_path, '/') : nullptr;
    const char* back = rom_path ? std::strrchr(rom_path, '\\') : nullptr;
    const char* cut = slash > back ? slash : back;
    // A ROM path without a directory, or none at all, gives the bare file name, which is relative
    // to the current directory.
    if (!cut) {
        std::snprintf(out, size, "%s", name);
        return;
    }
    // The length includes the separator: "roms/game.bin" gives 5 characters and so
    // "roms/annotations_from_disasm.csv".
    const int dir_len = static_cast<int>(cut - rom_path) + 1;
    const int n = std::snprintf(out, size, "%.*s%s", dir_len, rom_path, name);
    // A path cut short could name some other file, so it is turned into an empty string.
    if (n < 0 || static_cast<std::size_t>(n) >= size) out[0] = '\0';
}

// dispatch_miss.cpp — dispatch misses, RAM jump stubs, RAM code, the interpreter floor
// and the evidence files.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bus.h"
#include "bytes.h"
#include "dispatch.h"
#include "game_spec.h"
#include "glue.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "platform.h"

namespace {

// An address list in order of first appearance, never cleared during a run.
template <std::uint32_t N> struct AddrList {
    std::uint32_t addr[N];
    std::uint32_t count = 0;

    bool contains(std::uint32_t a) const {
        for (std::uint32_t i = 0; i < count; ++i)
            if (addr[i] == a) return true;
        return false;
    }
    // Appends when there is room; false when full.
    bool add(std::uint32_t a) {
        if (count >= N) return false;
        addr[count++] = a;
        return true;
    }
};

AddrList<miss_reported_capacity> g_reported;
AddrList<miss_toml_capacity> g_toml;
AddrList<floor_blacklist_capacity> g_blacklist;
AddrList<floor_coverage_capacity> g_coverage;

std::uint32_t g_miss_events = 0;
int g_floor_request = -1;             // dispatch_set_floor: -1 the game's default, 0 off, 1 on
const char* g_floor_text = nullptr;   // the text that asked for it, for the message
int g_floor_setting = -1;             // -1 unset until the first miss, then 0 off / 1 on
int g_floor_active = 0;
bool g_ram_reported_valid = false;
std::uint32_t g_ram_reported = 0;   // the last RAM address reported as unrunnable
std::uint32_t g_interior_lines = 0;
std::uint32_t g_unsafe_lines = 0;

char g_dir_override[4096];
bool g_dir_overridden = false;

const char* const evidence_header =
    "# Runtime evidence only. Validate every address against disassembly before adding this file "
    "to "
    "game.discovery_files.\nformat_version = 1\nevidence_kind = \"%s\"\n\n[functions]\nextra = [\n";

void evidence_path(char* out, std::size_t size, const char* name) {
    if (g_dir_overridden)
        std::snprintf(out, size, "%s%s", g_dir_override, name);
    else {
        char dir[4096];
        platform_exe_dir(dir, sizeof dir);
        std::snprintf(out, size, "%s%s", dir, name);
    }
}

std::uint32_t rom_limit() {
    return game_spec->rom_size ? game_spec->rom_size : 0x400000u;
}

bool runnable(std::uint32_t a) {
    return (a & 1u) == 0 && (a < rom_limit() || a >= 0xFF0000u);
}

// Opens an evidence file: regular files only, never waiting on a FIFO or writing into a
// device in its place (said once per file and run).
std::FILE* evidence_open(const char* path, bool append) {
    static std::vector<std::string> refused;
    bool not_regular = false;
    std::FILE* f = platform_open_regular_for_writing(path, append, &not_regular);
    if (!f && not_regular && std::find(refused.begin(), refused.end(), path) == refused.end()) {
        refused.push_back(path);
        std::fprintf(stderr, "[dispatch] %s is not a regular file; not written\n", path);
    }
    return f;
}

// Appends one line to a log; at most evidence_log_line_limit lines per run and file.
void append_log(const char* name, std::uint32_t& lines, const char* text) {
    if (lines >= evidence_log_line_limit) return;
    if (++lines == evidence_log_line_limit)
        std::fprintf(stderr,
                     "[dispatch] %s: %u lines written this run; further lines are dropped\n", name,
                     evidence_log_line_limit);
    char path[4200];
    evidence_path(path, sizeof path, name);
    std::FILE* f = evidence_open(path, true);
    if (!f) return;
    std::fputs(text, f);
    std::fclose(f);
}

std::uint16_t rom_word(std::uint32_t a) {
    if (a + 1u >= m68k_rom_image_capacity) return 0xFFFF;
    return load_be16(m68k_rom_image + a);
}

bool floor_enabled() {
    if (g_floor_setting >= 0) return g_floor_setting == 1;
    if (g_floor_request >= 0) {
        g_floor_setting = g_floor_request;
        std::fprintf(stderr, "[FLOOR] %s via CORVANE_FLOOR=%s\n",
                     g_floor_setting ? "ENABLED" : "DISABLED", g_floor_text ? g_floor_text : "");
    } else {
        g_floor_setting = game_spec->floor_default != 0 ? 1 : 0;
        if (g_floor_setting) std::fprintf(stderr, "[FLOOR] ENABLED by game spec default\n");
    }
    return g_floor_setting == 1;
}

// The save RAM of the machine, put back after a floor run that fails: the interpreter
// may have run into data and written through the save-RAM window.
struct SramSnapshot {
    std::uint8_t data[bus_save_ram_capacity];
    std::uint32_t size = 0;

    void take() {
        const std::uint8_t* sram = bus_memory_map.save_ram(&size);
        if (size > bus_save_ram_capacity) size = bus_save_ram_capacity;
        if (size) std::memcpy(data, sram, size);
    }
    void put_back() const {
        std::uint32_t current = 0;
        std::uint8_t* sram = bus_memory_map.save_ram(&current);
        if (size) std::memcpy(sram, data, size);
    }
};

SramSnapshot g_sram_snapshot;

// The floor's part of a miss: 1 when the floor ran the miss to its expected return.
bool floor_run(std::uint32_t miss) {
    if (!floor_enabled() || g_floor_active || g_blacklist.contains(miss)) return false;
    const std::uint32_t expected_ret = bus_read32(m68k.a[7]) & 0xFFFFFFu;
    std::uint32_t run_at = miss;
    if (miss >= 0xFF0000u) {
        run_at = dispatch_follow_ram_jumps(miss);
        if (!runnable(run_at)) run_at = miss;
    }
    if (run_at == 0 || !runnable(run_at)) return false;

    const M68kState saved = m68k;
    g_sram_snapshot.take();
    std::uint32_t exit_pc = 0;
    g_floor_active = 1;
    const int status = m68k_interp_run_subroutine(run_at, &exit_pc);
    g_floor_active = 0;

    if (status != 0) {
        m68k = saved;
        g_sram_snapshot.put_back();
        g_blacklist.add(miss);
        std::fprintf(stderr,
                     "[FLOOR] declined miss $%06X (ran $%06X, status %d, opcode $%04X at $%06X) — "
                     "target not "
                     "runnable code; blacklisted\n",
                     miss, run_at, status, interp_fault_opcode, interp_fault_pc & 0xFFFFFFu);
        return false;
    }
    const bool bad_exit = exit_pc == 0 || (exit_pc & 1u) ||
                          (exit_pc >= rom_limit() && exit_pc <= 0xFEFFFFu) ||
                          exit_pc != expected_ret;
    if (bad_exit) {
        const char* why = "capsule exit_pc != native loose-A7 return";
        const unsigned long long frame = glue.frame_counter;
        std::fprintf(stderr,
                     "[FLOOR][UNSAFE] miss $%06X (ran $%06X): %s — exit_pc=$%06X "
                     "expected_ret=$%06X A7=$%06X "
                     "frame=%llu — declined\n",
                     miss, run_at, why, exit_pc, expected_ret, m68k.a[7] & 0xFFFFFFu, frame);
        char line[512];
        std::snprintf(
            line, sizeof line,
            "miss=0x%06X run_at=0x%06X exit_pc=0x%06X expected_ret=0x%06X A7=0x%06X D0=0x%08X "
            "D1=0x%08X A0=0x%08X A1=0x%08X SR=0x%04X frame=%llu why=\"%s\"\n",
            miss, run_at, exit_pc, expected_ret, m68k.a[7] & 0xFFFFFFu, m68k.d[0], m68k.d[1],
            m68k.a[0], m68k.a[1], m68k.sr, frame, why);
        append_log("floor_unsafe.log", g_unsafe_lines, line);
        m68k = saved;
        g_sram_snapshot.put_back();
        g_blacklist.add(miss);
        return false;
    }
    floor_coverage_add(miss);
    for (int i = 0; i < interp_taken_target_count; ++i) floor_coverage_add(interp_taken_targets[i]);
    return true;
}

// The routine whose entry is the last one not above `a` (the first row when none).
std::uint32_t enclosing_entry(std::uint32_t a) {
    std::uint32_t low = 0, high = dispatch_entry_count();
    while (low < high) {   // first row above a
        const std::uint32_t mid = low + (high - low) / 2;
        if (dispatch_entry_addr(mid) <= a)
            low = mid + 1;
        else
            high = mid;
    }
    return dispatch_entry_addr(low == 0 ? 0 : low - 1);
}

}   // namespace

// ---- Evidence files ---------------------------------------------------------------------

std::uint32_t evidence_write_toml(const char* file_name, const char* kind,
                                  const std::uint32_t* addrs, std::uint32_t count) {
    char path[4200];
    evidence_path(path, sizeof path, file_name);
    std::FILE* f = evidence_open(path, false);
    if (!f) return 0;
    std::fprintf(f, evidence_header, kind);
    for (std::uint32_t i = 0; i < count; ++i)
        std::fprintf(f, "  0x%06X%s\n", addrs[i] & 0xFFFFFFu, i + 1 < count ? "," : "");
    std::fputs("]\n", f);
    std::fclose(f);
    return count;
}

void floor_coverage_add(std::uint32_t addr) {
    const std::uint32_t a = addr & 0xFFFFFFu;
    if (a >= rom_limit() || g_coverage.contains(a)) return;
    if (!g_coverage.add(a)) return;
    evidence_write_toml("floor_coverage.toml", "tier3_floor", g_coverage.addr, g_coverage.count);
}

void evidence_set_directory(const char* dir) {
    g_dir_overridden = dir != nullptr;
    if (dir) std::snprintf(g_dir_override, sizeof g_dir_override, "%s", dir);
}

void dispatch_set_floor(int setting, const char* text) {
    g_floor_request = setting < 0 ? -1 : (setting ? 1 : 0);
    g_floor_text = text;
    g_floor_setting = -1;
}

void dispatch_miss_reset() {
    g_reported.count = 0;
    g_toml.count = 0;
    g_blacklist.count = 0;
    g_coverage.count = 0;
    g_miss_events = 0;
    g_floor_setting = -1;
    g_floor_active = 0;
    g_ram_reported_valid = false;
    g_ram_reported = 0;
    g_interior_lines = 0;
    g_unsafe_lines = 0;
}

int dispatch_floor_active() {
    return g_floor_active;
}

std::uint32_t dispatch_stat_unique_misses() {
    return g_toml.count;
}
std::uint32_t dispatch_stat_miss_events() {
    return g_miss_events;
}

// ---- RAM stubs and RAM code ---------------------------------------------------------------

std::uint32_t dispatch_follow_ram_jumps(std::uint32_t addr) {
    std::uint32_t a = addr & 0xFFFFFFu;
    for (int hop = 0; hop < 4 && a >= 0xFF0000u; ++hop) {
        const std::uint16_t op = m68k_work_ram_word(a);
        std::uint32_t target;
        if (op == 0x4EF8 || op == 0x4EB8) {   // JMP / JSR abs.w
            const std::uint32_t w = m68k_work_ram_word(a + 2u);
            target = (w - ((w & 0x8000u) << 1)) & 0xFFFFFFu;
        } else if (op == 0x4EF9 || op == 0x4EB9) {   // JMP / JSR abs.l
            target = ((static_cast<std::uint32_t>(m68k_work_ram_word(a + 2u)) << 16) |
                      m68k_work_ram_word(a + 4u)) &
                     0xFFFFFFu;
        } else {
            break;
        }
        if (target == a) break;
        a = target;
    }
    return a;
}

int dispatch_check_ram_code(std::uint32_t addr) {
    const std::uint32_t a = addr & 0xFFFFFFu;
    if (a < 0xFF0000u) return 0;
    // A run that fails leaves the registers as they were, as a failed floor run does,
    // so that the miss handling that follows sees the caller's stack.
    const M68kState saved = m68k;
    std::uint32_t exit_pc = 0;
    const int status = m68k_interp_run_ram_code(a, &exit_pc);
    if (status == 0) return 1;
    m68k = saved;
    if (!g_ram_reported_valid || g_ram_reported != a) {
        g_ram_reported_valid = true;
        g_ram_reported = a;
        std::fprintf(stderr,
                     "[dispatch][RAM] unrunnable RAM code $%06X status=%d words=%04X %04X %04X "
                     "%04X bad_pc=$%06X "
                     "bad_op=$%04X\n",
                     a, status, m68k_work_ram_word(a), m68k_work_ram_word(a + 2u),
                     m68k_work_ram_word(a + 4u), m68k_work_ram_word(a + 6u),
                     interp_fault_pc & 0xFFFFFFu, interp_fault_opcode);
    }
    return 0;
}

// ---- Misses ---------------------------------------------------------------------------------

void dispatch_miss(std::uint32_t addr) {
    const std::uint32_t miss = addr & 0xFFFFFFu;
    ++g_miss_events;
    if (floor_run(miss)) return;

    // Addresses at or above the ROM limit (RAM, I/O, unmapped) are not reported. This
    // runs before the interior test, which only makes sense inside the ROM.
    if (miss >= rom_limit()) return;

    // Interior address: an even address inside a translated routine that does not start
    // with a BRA.W. An odd address cannot start an instruction and is a plain miss.
    if ((miss & 1u) == 0 && dispatch_entry_count() != 0) {
        const std::uint32_t entry = enclosing_entry(miss);
        if (entry < miss && rom_word(miss) != 0x6000) {
            if (g_reported.contains(miss)) return;
            g_reported.add(miss);
            const unsigned long long frame = glue.frame_counter;
            std::fprintf(
                stderr,
                "[dispatch] interior-label miss: $%06X inside func $%06X at frame %llu — likely "
                "JMP-table "
                "into uniform instruction sequence (e.g. Duff's device). Recompiler should emit an "
                "in-function switch, not call_by_address.\n",
                miss, entry, frame);
            char line[128];
            std::snprintf(line, sizeof line, "addr=0x%06X in_func=0x%06X frame=%llu\n", miss, entry,
                          frame);
            append_log("interior_label_misses.log", g_interior_lines, line);
            return;
        }
    }

    if (g_reported.contains(miss)) return;
    std::fprintf(stderr, "dispatch miss: $%06X (frame %llu)\n", miss,
                 static_cast<unsigned long long>(glue.frame_counter));
    g_reported.add(miss);
    if (g_toml.contains(miss)) return;
    if (!g_toml.add(miss)) return;
    evidence_write_toml("dispatch_misses.toml", "dispatch_miss", g_toml.addr, g_toml.count);
}

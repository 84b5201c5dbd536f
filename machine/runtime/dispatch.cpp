// dispatch.cpp — the dispatch table, the dispatch loops and tail calls.
#include "dispatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "exit_code.h"
#include "game_spec.h"
#include "glue.h"

namespace {

std::vector<DispatchEntry> g_rows;            // sorted by addr, strictly ascending
std::vector<std::uint32_t> g_addrs;           // the addr column, for the bisection
const std::uint32_t* g_addr_base = nullptr;   // g_addrs.data() (null when empty)
std::uint32_t g_count = 0;
std::uint32_t g_hybrid_calls = 0;

// The one-line message, then the crash report and the fatal exit: the run's save RAM and
// "last_error.log" are written as on every other fatal fault.
[[noreturn]] void dispatch_fatal(const char* what, std::uint32_t addr) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s at $%06X\n", what, addr & 0xFFFFFFu);
    char reason[96];
    std::snprintf(reason, sizeof reason, "%s at $%06X", what, addr & 0xFFFFFFu);
    glue_fatal_report(reason, addr & 0xFFFFFFu, 0);
    glue_fatal_exit(exit_code_runtime_fault);
}

[[noreturn]] void dispatch_fatal_runaway(std::uint32_t addr) {
    dispatch_fatal("recompiled tail-dispatch runaway", addr);
}

// Index of the first row whose addr is not below t (g_count when none).
inline std::uint32_t lower_bound_index(std::uint32_t t) {
    const std::uint32_t* base = g_addr_base;
    std::uint32_t len = g_count;
    if (len == 0) return 0;
    while (len > 1) {   // branch-free: the comparison becomes a mask, not a jump
        const std::uint32_t half = len / 2;
        const std::uint32_t below = 0u - static_cast<std::uint32_t>(base[half - 1] < t);
        base += half & below;
        len -= half;
    }
    return static_cast<std::uint32_t>(base - g_addr_base) + (*base < t ? 1u : 0u);
}

// The rows the bisection last found, by address: a routine is called through the same
// few addresses frame after frame. A slot with a null routine is empty; the table's
// changes empty them all.
constexpr std::uint32_t found_slots = 512;
DispatchEntry g_found[found_slots];

inline DispatchEntry& found_slot(std::uint32_t t) {
    return g_found[((t >> 1) ^ (t >> 10)) & (found_slots - 1)];
}

void forget_found() {
    for (DispatchEntry& e : g_found) e = DispatchEntry{};
}

// The routine at t in the table, or null.
inline NativeRoutine find_routine(std::uint32_t t) {
    DispatchEntry& slot = found_slot(t);
    if (slot.routine && slot.addr == t) return slot.routine;
    const std::uint32_t i = lower_bound_index(t);
    if (i < g_count && g_addr_base[i] == t) {
        slot = DispatchEntry{t, 0, g_rows[i].routine};
        return slot.routine;
    }
    return nullptr;
}

// Runs whatever the 68000 address t stands for: RAM code, a translated routine, the
// game's miss override or the miss handling.
void dispatch_resolve(std::uint32_t t) {
    if (t >= 0xFF0000u) {   // only RAM addresses can be jump stubs or RAM code
        t = dispatch_follow_ram_jumps(t);
        if (t >= 0xFF0000u && dispatch_check_ram_code(t)) return;
    }
    if (const NativeRoutine routine = find_routine(t)) {
        if (dispatch_run_observer) [[unlikely]]
            dispatch_run_observer(dispatch_run_observer_ctx, routine);
        routine();
        return;
    }
    if (game_spec->miss_override && game_spec->miss_override(t)) return;
    dispatch_miss(t);
}

}   // namespace

DispatchRunObserver dispatch_run_observer = nullptr;
void* dispatch_run_observer_ctx = nullptr;

void dispatch_add_list(const DispatchEntry* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (rows[i].addr > 0xFFFFFFu || !rows[i].routine) {
            std::fprintf(stderr, "dispatch table: bad row $%08X (%s)\n", rows[i].addr,
                         rows[i].routine ? "address above 24 bits" : "null routine");
            std::exit(exit_code_runtime_fault);
        }
    }
    g_rows.insert(g_rows.end(), rows, rows + count);
    std::stable_sort(
        g_rows.begin(), g_rows.end(),
        [](const DispatchEntry& a, const DispatchEntry& b) { return a.addr < b.addr; });
    for (std::size_t i = 1; i < g_rows.size(); ++i) {
        if (g_rows[i].addr <= g_rows[i - 1].addr) {
            std::fprintf(stderr, "dispatch table: $%06X has more than one row\n", g_rows[i].addr);
            std::exit(exit_code_runtime_fault);
        }
    }
    g_addrs.resize(g_rows.size());
    for (std::size_t i = 0; i < g_rows.size(); ++i) {
        g_rows[i].reserved = 0;
        g_addrs[i] = g_rows[i].addr;
    }
    g_count = static_cast<std::uint32_t>(g_rows.size());
    g_addr_base = g_count ? g_addrs.data() : nullptr;
    forget_found();
}

void dispatch_clear_table() {
    g_rows.clear();
    g_addrs.clear();
    g_count = 0;
    g_addr_base = nullptr;
    forget_found();
}

std::uint32_t dispatch_entry_count() {
    return g_count;
}

std::uint32_t dispatch_entry_addr(std::uint32_t i) {
    return i < g_count ? g_addr_base[i] : 0;
}

NativeRoutine dispatch_lookup(std::uint32_t addr) {
    return find_routine(addr);
}

void call_by_address(std::uint32_t addr) {
    DispatchFrame frame{0, addr & 0xFFFFFFu, glue.dispatch_frame};
    glue.dispatch_frame = &frame;
    std::uint32_t steps = 0;
    for (;;) {
        frame.tail_requested = 0;
        const std::uint32_t target = frame.tail_addr;
        dispatch_resolve(target);
        if (*glue.unwind_active != 0) break;   // an RTE, or a return past this level
        if (++steps > dispatch_step_limit) dispatch_fatal_runaway(target);
        if (!frame.tail_requested) break;
    }
    glue.dispatch_frame = frame.prev;
}

void dispatch_run_tails(DispatchFrame& frame) {
    std::uint32_t steps = 0;
    while (frame.tail_requested) {
        frame.tail_requested = 0;
        const std::uint32_t target = frame.tail_addr;
        dispatch_resolve(target);
        if (*glue.unwind_active != 0) break;
        if (++steps > dispatch_step_limit) dispatch_fatal_runaway(target);
    }
}

void dispatch_tail_call(std::uint32_t addr) {
    DispatchFrame* frame = glue.dispatch_frame;
    if (!frame) dispatch_fatal("recompiled tail call without dispatch frame", addr);
    frame->tail_addr = addr & 0xFFFFFFu;
    frame->tail_requested = 1;
}

void hybrid_jmp(std::uint32_t addr) {
    ++g_hybrid_calls;
    call_by_address(addr);
}

std::uint32_t dispatch_stat_hybrid_calls() {
    return g_hybrid_calls;
}

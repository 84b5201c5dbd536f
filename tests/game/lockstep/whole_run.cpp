// whole_run.cpp — the whole-run lockstep (see whole_run.h).
#include "whole_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "bus.h"
#include "cart_run.h"
#include "code_image.h"
#include "dispatch.h"
#include "force_interp.h"
#include "game_ram.h"
#include "game_spec.h"
#include "glue.h"
#include "input_script.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "system/services.h"

namespace lockstep {

namespace {

struct Write {
    std::uint32_t addr;
    std::uint16_t value;
    std::uint8_t size;
    std::uint8_t handler;   // 1 when an interrupt handler made it
    bool operator==(const Write&) const = default;
};

struct Snap {
    std::vector<std::uint8_t> ram, vram;
    std::uint16_t cram[64], vsram[40];
    std::vector<Write> writes;   // since the wait before
    std::uint32_t caller;        // the return address on the stack
    int frame;
};

struct Run {
    std::vector<Snap> snaps;
    std::vector<Write> writes;
    int frame = 0;
    // The input script's work RAM (script_write8 ...): what it reads, and its writes not
    // yet made.
    std::vector<std::uint8_t> script_view;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> held;
    // The interpreted run: the translated run's waits, and where it stopped.
    const std::vector<Snap>* against = nullptr;
    std::string stop;
    const CodeImage* code = nullptr;
};

Run* g_run = nullptr;
BusMemoryMap g_map;   // the console's, which the recorder passes every access on to

std::uint8_t in_handler() {
    return glue.in_service || glue.in_fiber_service ? 1 : 0;
}
// A write that lands on the cartridge's ROM bytes (outside the save RAM) changes nothing
// and is no chip's: not kept. The translation leaves out some the game makes (a mended
// write through an object pointer of a slot that has been freed).
bool kept(std::uint32_t addr) {
    const std::uint32_t a = addr & 0xFFFFFFu;
    const bool save_ram = a >= machine.bus.sram_start && a <= machine.bus.sram_end;
    return g_run && (a >= m68k_rom_size || save_ram);
}
void record8(std::uint32_t addr, std::uint8_t value) {
    if (kept(addr)) g_run->writes.push_back({addr, value, 1, in_handler()});
    g_map.write8(addr, value);
}
void record16(std::uint32_t addr, std::uint16_t value) {
    if (kept(addr)) g_run->writes.push_back({addr, value, 2, in_handler()});
    g_map.write16(addr, value);
}

// The writes of the game's code, or of the interrupt handlers: each stream keeps its
// order, but where an interrupt comes between two writes of the game depends on the
// cycles charged, which the two runs count by different tables.
std::vector<Write> stream(const std::vector<Write>& all, std::uint8_t handler) {
    std::vector<Write> out;
    for (const Write& w : all)
        if (w.handler == handler) out.push_back(w);
    return out;
}

// Bytes as hexadecimal pairs, each after a space.
std::string byte_row(const std::uint8_t* p, std::size_t from, std::size_t to) {
    std::string s;
    char t[8];
    for (std::size_t i = from; i < to; ++i) {
        std::snprintf(t, sizeof t, " %02X", p[i]);
        s += t;
    }
    return s;
}

// The first difference of two byte areas: offset, count and the bytes around it.
std::string bytes_diff(const char* area, std::uint32_t base, const std::uint8_t* want,
                       const std::uint8_t* got, std::size_t n) {
    std::size_t first = n, count = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (want[i] != got[i]) {
            if (first == n) first = i;
            ++count;
        }
    if (first == n) return "";
    std::string s = std::string("  ") + area + ": " + std::to_string(count) +
                    " bytes differ, the first at " + hex(base + static_cast<std::uint32_t>(first)) +
                    "\n";
    const std::size_t from = first & ~std::size_t{7}, to = std::min(n, from + 16);
    s += "    from " + hex(base + static_cast<std::uint32_t>(from)) + " translated: ";
    s += byte_row(want, from, to);
    s += "\n    from " + hex(base + static_cast<std::uint32_t>(from)) + " interpreted:";
    s += byte_row(got, from, to);
    s += "\n";
    return s;
}

// Below the stack pointer at a wait: bytes no code reads again, where the interpreted
// run's wait (its call of the pattern-load step, the registers it keeps) leaves what the
// translated run's native wait does not.
constexpr std::uint32_t dead_stack_window = 0x100;

Snap take(Run& run) {
    Snap s;
    s.ram.assign(m68k_work_ram, m68k_work_ram + m68k_work_ram_size);
    const std::uint32_t sp = m68k.a[7] & 0xFFFFu;
    for (std::uint32_t a = sp >= dead_stack_window ? sp - dead_stack_window : 0; a < sp; ++a)
        s.ram[a] = 0;
    s.vram.assign(machine.vdp.vram, machine.vdp.vram + sizeof machine.vdp.vram);
    std::memcpy(s.cram, machine.vdp.cram, sizeof s.cram);
    std::memcpy(s.vsram, machine.vdp.vsram, sizeof s.vsram);
    s.writes.swap(run.writes);
    s.caller = bus_peek32(m68k.a[7] & 0xFFFFFFu) & 0xFFFFFFu;
    s.frame = run.frame;
    return s;
}

std::string compare(const Snap& want, const Snap& got, std::size_t k) {
    std::string d;
    d += bytes_diff("work RAM", 0xFF0000, want.ram.data(), got.ram.data(), want.ram.size());
    d += bytes_diff("VRAM", 0, want.vram.data(), got.vram.data(), want.vram.size());
    d += bytes_diff("CRAM", 0, reinterpret_cast<const std::uint8_t*>(want.cram),
                    reinterpret_cast<const std::uint8_t*>(got.cram), sizeof want.cram);
    d += bytes_diff("VSRAM", 0, reinterpret_cast<const std::uint8_t*>(want.vsram),
                    reinterpret_cast<const std::uint8_t*>(got.vsram), sizeof want.vsram);
    for (std::uint8_t handler = 0; handler < 2; ++handler) {
        const std::vector<Write> a = stream(want.writes, handler), b = stream(got.writes, handler);
        if (a == b) continue;
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        const auto show = [](const std::vector<Write>& w, std::size_t i) {
            if (i >= w.size()) return std::string("none");
            return hex(w[i].addr) + (w[i].size == 1 ? ".b = " : ".w = ") +
                   hex(w[i].value, w[i].size * 2);
        };
        d += std::string("  chip writes of ") +
             (handler ? "the interrupt handlers: " : "the game: ") + std::to_string(a.size()) +
             " translated, " + std::to_string(b.size()) + " interpreted; write " +
             std::to_string(i) + " is " + show(a, i) + " translated, " + show(b, i) +
             " interpreted\n";
    }
    if (d.empty()) return d;
    return "wait " + std::to_string(k) + " (translated frame " + std::to_string(want.frame) +
           ", interpreted frame " + std::to_string(got.frame) + ", called from " +
           hex(want.caller) + " / " + hex(got.caller) + ") differs:\n" + d;
}

// The input script steps at the end of each frame, where the game, which runs its loop
// past the frame's end, is somewhere in its object pass: the two runs do not reach it at
// the same instruction, as they end their slices at different bus accesses (the
// interpreter reads a return address off the stack, translated code does not). A write of
// the player's position would land before his update in one run and after it in the other,
// and a value the script waits for could be seen a frame apart. So the script sees work RAM
// as it was at the game's last wait, with its own writes laid over, and a write made while
// the game is not waiting is held back to its next wait: both runs reach those at the same
// point of the game's code. Other addresses are read and written at once.
bool in_work_ram(std::uint32_t addr) {
    return (addr & 0xFFFFFFu) >= 0xFF0000u;
}
void script_byte(std::uint32_t addr, std::uint8_t value) {
    const std::uint16_t a = static_cast<std::uint16_t>(addr);
    g_run->script_view[a] = value;
    if (glue.waiting)
        m68k_work_ram[a] = value;
    else
        g_run->held.push_back({a, value});
}
std::uint8_t script_read8(std::uint32_t addr) {
    return in_work_ram(addr) ? g_run->script_view[addr & 0xFFFFu] : bus_read8(addr);
}
std::uint16_t script_read16(std::uint32_t addr) {
    if (!in_work_ram(addr)) return bus_read16(addr);
    return static_cast<std::uint16_t>(script_read8(addr) << 8 | script_read8(addr + 1));
}
void script_write8(std::uint32_t addr, std::uint8_t value) {
    if (!in_work_ram(addr)) return bus_write8(addr, value);
    script_byte(addr, value);
}
void script_write16(std::uint32_t addr, std::uint16_t value) {
    if (!in_work_ram(addr)) return bus_write16(addr, value);
    script_byte(addr, static_cast<std::uint8_t>(value >> 8));
    script_byte(addr + 1, static_cast<std::uint8_t>(value));
}
void script_write32(std::uint32_t addr, std::uint32_t value) {
    if (!in_work_ram(addr)) return bus_write32(addr, value);
    for (int k = 0; k < 4; ++k)
        script_byte(addr + static_cast<std::uint32_t>(k),
                    static_cast<std::uint8_t>(value >> (24 - 8 * k)));
}
// At a wait, after its snapshot: the held writes made, and the script's view brought up to
// the game's RAM.
void script_release(Run& run) {
    for (const auto& [a, value] : run.held) m68k_work_ram[a] = value;
    run.held.clear();
    std::memcpy(run.script_view.data(), m68k_work_ram, m68k_work_ram_size);
}

[[noreturn]] void park() {
    for (;;) fiber_switch(glue.main_fiber);
}

void on_translated_routine(void* ctx, NativeRoutine routine) {
    if (routine == &WaitForVint) {
        Run& run = *static_cast<Run*>(ctx);
        run.snaps.push_back(take(run));
        script_release(run);
    }
}

// The interpreted run's wait, as the translated run's native one (kit wait_for_vint):
// the runtime's wait for the V-interrupt, which gives the rest of the frame up and starts
// the next frame's count afresh, then the pattern-load step with every register kept when
// its word is set, interpreted (the game's spec, swapped for the run, leaves it to this
// wait), then the return, uncharged. Run as 68000 code that spins until the interrupt
// instead, the game would keep its slices and the handlers' cycles would be paid off
// while it spins, and a long stretch after the wait would part from the translated run's.
void interpreted_wait() {
    m68k.sr = 0x2300;
    glue_wait_for_vint();
    if (bus_read16(plc_tiles_left) != 0) {
        const M68kState saved = m68k;
        std::uint32_t exit_pc = 0;
        m68k_interp_run_subroutine(entry::plc_step_9_tiles.addr, &exit_pc);
        glue_account(16);   // its RTS, which the run stops at
        m68k = saved;
    }
    m68k.pc = bus_read32(m68k.a[7]) & 0xFFFFFFu;
    m68k.a[7] += 4;
}

// Before every interpreted instruction: the waits, the tails the translation falls through,
// and code the image does not hold.
void on_interpreted_step(void* ctx) {
    Run& run = *static_cast<Run*>(ctx);
    const std::uint32_t pc = m68k.pc & 0xFFFFFFu;
    if (pc == entry::WaitForVint.addr) {
        const std::size_t k = run.snaps.size();
        run.snaps.push_back(take(run));
        if (k >= run.against->size()) {
            run.stop = "the interpreted run waits more often than the translated run's " +
                       std::to_string(run.against->size()) + " waits";
            park();
        }
        run.stop = compare((*run.against)[k], run.snaps.back(), k);
        if (!run.stop.empty()) park();
        run.snaps.back().ram.clear();   // only the last one is kept whole
        run.snaps.back().vram.clear();
        script_release(run);
        interpreted_wait();
        return;
    }
    if (pc >= 0xFF0000u || (pc >= wait_code_addr && pc < wait_code_addr + 0x40)) return;
    const Range* r = code_range(*run.code, pc);
    if (r && r->kind == Kind::code) return;
    if (r && r->kind == Kind::skip && r->start == pc) {
        m68k.pc = r->end;   // nothing there, and nothing charged, as translated
        return;
    }
    run.stop = "the interpreter reached " + code_describe(*run.code, pc);
    park();
}

int play(Run& run, const cart::Rom& rom, const std::filesystem::path& dir, int frame_limit) {
    cart::cart_boot(rom, (dir.string() + "/").c_str());
    const GameSpec* spec = game_spec;
    GameSpec interpreted_spec = *spec;
    if (!run.against) {   // the translated run
        dispatch_run_observer = on_translated_routine;
        dispatch_run_observer_ctx = &run;
    } else {   // its wait runs the pattern-load step itself (interpreted_wait)
        interpreted_spec.deferred_work_entry = nullptr;
        interpreted_spec.deferred_work_addr = 0;
        game_spec_set(&interpreted_spec);
    }
    g_map = bus_memory_map;
    BusMemoryMap recording = g_map;
    recording.write8 = record8;
    recording.write16 = record16;
    bus_set_memory_map(recording);
    g_run = &run;
    run.script_view.assign(m68k_work_ram, m68k_work_ram + m68k_work_ram_size);
    const bool loaded = input_script_load((dir / "script.txt").c_str()) == 1;
    int frame = 0;
    for (; loaded && frame < frame_limit && !input_script_exit_requested() && run.stop.empty();
         ++frame) {
        run.frame = frame;
        cart::cart_frame(input_script_held());
        input_script_step(static_cast<std::uint64_t>(frame), script_read8, script_read16,
                          script_write8, script_write16, script_write32);
    }
    g_run = nullptr;
    dispatch_run_observer = nullptr;
    game_spec_set(spec);
    bus_set_memory_map(g_map);
    return loaded ? frame : -1;
}

}   // namespace

WholeRun whole_run_lockstep(const std::string& script, const cart::Rom& translated,
                            const cart::Rom& assembled, int frame_limit) {
    WholeRun out;
    const CodeImage& code = code_image();
    if (!code.error.empty()) {
        out.report = code.error;
        return out;
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("lockstep_whole_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    if (std::FILE* f = std::fopen((dir / "script.txt").c_str(), "w")) {
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }

    Run t;
    out.frames = play(t, translated, dir, frame_limit);
    out.waits = static_cast<int>(t.snaps.size());

    Run i;
    i.against = &t.snaps;
    i.code = &code;
    force_interp_set_enabled(1);
    force_interp_step_hook = on_interpreted_step;
    force_interp_step_hook_ctx = &i;
    play(i, assembled, dir, frame_limit);
    force_interp_step_hook = nullptr;
    force_interp_set_enabled(0);
    // The game fiber may be parked inside the interpreter: a fresh boot replaces it.
    std::filesystem::remove_all(dir);

    out.waits_compared = static_cast<int>(i.snaps.size());
    out.report = i.stop;
    if (out.report.empty() && i.snaps.size() != t.snaps.size())
        out.report = "the interpreted run waited " + std::to_string(i.snaps.size()) +
                     " times, the translated run " + std::to_string(t.snaps.size());
    out.equal = out.report.empty() && out.frames > 0;
    return out;
}

WholeRun whole_run_lockstep(const std::string& script, int frame_limit) {
    // Both runs on the assembled cartridge: translated code reads the same ROM bytes as the
    // interpreter (the synthetic cartridge's code area is otherwise empty).
    const cart::Rom& rom = assembled_cart().rom;
    return whole_run_lockstep(script, rom, rom, frame_limit);
}

}   // namespace lockstep

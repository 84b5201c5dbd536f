// cart_run.cpp — the whole game on the real machine frame (see cart_run.h).
#include "cart_run.h"

#include <string>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "audio.h"
#include "bus.h"
#include "bytes.h"
#include "dispatch.h"
#include "game.h"
#include "glue.h"
#include "input_script.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "savestate.h"
#include "scenarios.h"

namespace cart {

// Plays a script against the emulated machine and reduces the run to hashes. scenario_play boots
// with cart_boot, then alternates cart_frame with one step of the input script; the machine hands
// its lines to keep_line, which fills the framebuffer that both hash functions read. The
// framebuffer, the sample buffers and the set of routines are shared by the whole process, so runs
// go one after another, and cart_boot comes before the first cart_frame.
Screen screen;

namespace {

std::unordered_set<NativeRoutine> routines_run;
// While this is true the set outlives a boot, so cart_routine_ran can also answer true for a
// routine that only an earlier scenario ran.
bool keep_count = false;

void observe(void* ctx, NativeRoutine routine) {
    static_cast<std::unordered_set<NativeRoutine>*>(ctx)->insert(routine);
}

void keep_line(void*, int line, const std::uint32_t* pixels, int width) {
    if (line < 0 || line >= screen_height) return;
    // A line narrower than the framebuffer leaves the pixels to its right as they were; a wider
    // one is cut at 320.
    const int n = std::min(width, screen_width);
    std::memcpy(screen.pixels[line], pixels, sizeof(std::uint32_t) * static_cast<std::size_t>(n));
    screen.lines = std::max(screen.lines, line + 1);
}

std::int16_t fm_samples[8192];
std::int16_t psg_samples[8192];

// A quick digest of the picture for the run's chain of frames: FNV-style over whole
// pixels.
std::uint64_t screen_digest() {
    // One multiply per pixel instead of four, so the value differs from cart_screen_hash for the
    // same picture.
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) h = (h ^ screen.pixels[y][x]) * 0x100000001B3ull;
    return h;
}

}   // namespace

void cart_keep_count(bool keep) {
    keep_count = keep;
}

void cart_boot(const std::vector<std::uint8_t>& rom, const char* evidence_dir) {
    // On a second boot the fiber of the previous run is still held here; it is deleted before the
    // glue state is reset.
    if (glue.game_fiber) fiber_delete(glue.game_fiber);
    glue_reset();
    m68k = M68kState{};
    std::memset(m68k_work_ram, 0, m68k_work_ram_size);
    bus_state = BusState{};
    dispatch_miss_reset();
    evidence_set_directory(evidence_dir);
    irq_interleave = 0;
    irq_stamp_correction = 0;
    machine_frame = 0;
    audio_queue_clear();
    std::memset(&screen, 0, sizeof screen);
    if (!keep_count) routines_run.clear();
    dispatch_run_observer = observe;
    dispatch_run_observer_ctx = &routines_run;

    // The program after the identity check: the game's record, the machine, the image
    // and the game fiber, the sound chips, the save-RAM window.
    game_install();
    machine_reset();
    runtime_init(rom.data(), rom.size());
    audio_chips_init();
    sysbus_sram_from_header(sysbus_main);
    sysbus_sram_set_range(sysbus_main, game_spec->sram_start, game_spec->sram_end);
}

void cart_frame(std::uint16_t pad_buttons) {
    pad_set_six_button(0, 0);
    pad_set_buttons(0, pad_buttons);
    pad_set_buttons(1, 0);
    machine_run_frame(keep_line, nullptr);
    std::size_t fm_count = 0, psg_count = 0;
    mixer_run_frame(mixer_frame_clocks, fm_samples, std::size(fm_samples), &fm_count, psg_samples,
                    std::size(psg_samples), &psg_count);
    glue_end_frame();
}

std::uint64_t cart_screen_hash() {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) {
            std::uint32_t p = screen.pixels[y][x];
            // Bytes go in low first by shifting, so the hash doesn't depend on the host's byte
            // order: 0x00112233 gives 33, 22, 11, 00.
            for (int k = 0; k < 4; ++k, p >>= 8) {
                h ^= p & 0xFF;
                h *= 0x100000001B3ull;
            }
        }
    return h;
}

RunResult scenario_play(const Scenario& s, const char* evidence_dir, int save_at,
                        const char* state_path, bool load) {
    RunResult r;
    const std::string dir = std::string(evidence_dir) + "/";
    cart_boot(s.rom(), dir.c_str());
    // Runs after the boot because a reset may read the machine: first_level_reset takes its first
    // HUD cells from VRAM.
    if (s.reset) s.reset(s);
    // The script goes through a file, as the program's --input-script takes it.
    const std::string script = dir + "script.txt";
    if (std::FILE* f = std::fopen(script.c_str(), "w")) {
        std::fputs(s.script, f);
        std::fclose(f);
    }
    if (input_script_load(script.c_str()) != 1) return r;
    std::uint64_t chain = 0xCBF29CE484222325ull;
    int frame = 0;
    for (; frame < s.frame_limit && !input_script_exit_requested(); ++frame) {
        // The buttons are read before the script's step, so a press made in the step of frame 9
        // reaches the pad in frame 10.
        cart_frame(input_script_held());
        input_script_step(static_cast<std::uint64_t>(frame), bus_read8, bus_read16, bus_write8,
                          bus_write16, bus_write32);
        // The chain and the frame number are locals outside the savestate, so a loading run also
        // plays the frames up to save_at itself.
        if (frame == save_at && state_path) {
            const int ok = load ? savestate_load(state_path) : savestate_save(state_path);
            if (ok != 1) return r;
        }
        // Frames 0, 4, 8 and so on are folded in, and their order matters to the result.
        if (frame % 4 == 0) chain = (chain ^ screen_digest()) * 0x100000001B3ull;
        if (s.watch) s.watch(s, frame);
    }
    // The increment runs before the exit test, so an exit requested in frame 9 gives 10 frames.
    r.frames = frame;
    r.exited = input_script_exit_requested();
    r.exit_code = r.exited ? input_script_exit_code() : -1;
    r.screen_hash = cart_screen_hash();
    r.state_hash = state_hash(nullptr);
    r.frame_hash = chain;
    return r;
}

std::uint32_t cart_routines_run() {
    return static_cast<std::uint32_t>(routines_run.size());
}

bool cart_routine_ran(void (*routine)()) {
    return routines_run.count(routine) != 0;
}

std::vector<void (*)()> cart_routines_seen() {
    // The set has no defined order; sort the result where a stable listing is needed.
    return {routines_run.begin(), routines_run.end()};
}

}   // namespace cart

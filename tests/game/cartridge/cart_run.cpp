// cart_run.cpp — the whole game on the real machine frame (see cart_run.h).
#include "cart_run.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "audio.h"
#include "bus.h"
#include "bytes.h"
#include "dispatch.h"
#include "game.h"
#include "glue.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"

namespace cart {

Screen screen;

namespace {

std::unordered_set<NativeRoutine> routines_run;

void observe(void* ctx, NativeRoutine routine) {
    static_cast<std::unordered_set<NativeRoutine>*>(ctx)->insert(routine);
}

void keep_line(void*, int line, const std::uint32_t* pixels, int width) {
    if (line < 0 || line >= screen_height) return;
    const int n = std::min(width, screen_width);
    std::memcpy(screen.pixels[line], pixels, sizeof(std::uint32_t) * static_cast<std::size_t>(n));
    screen.lines = std::max(screen.lines, line + 1);
}

std::int16_t fm_samples[8192];
std::int16_t psg_samples[8192];

}   // namespace

void cart_boot(const std::vector<std::uint8_t>& rom, const char* evidence_dir) {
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
    routines_run.clear();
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
            for (int k = 0; k < 4; ++k, p >>= 8) {
                h ^= p & 0xFF;
                h *= 0x100000001B3ull;
            }
        }
    return h;
}

std::uint32_t cart_routines_run() {
    return static_cast<std::uint32_t>(routines_run.size());
}

bool cart_routine_ran(void (*routine)()) {
    return routines_run.count(routine) != 0;
}

std::uint8_t cart_ram8(std::uint32_t addr) {
    return m68k_work_ram[addr & 0xFFFF];
}
std::uint16_t cart_ram16(std::uint32_t addr) {
    return load_be16(m68k_work_ram + (addr & 0xFFFF));
}
std::uint32_t cart_ram32(std::uint32_t addr) {
    return load_be32(m68k_work_ram + (addr & 0xFFFF));
}

}   // namespace cart

// The program with the runtime's test game in place of the real game: the test game's
// routines and ROM image, its GameSpec with the identity of that image, and a reset entry
// that first sets up the VDP with a small test card (colour bars and a checkerboard on
// plane A, display and V-interrupt on), as a game's own start-up would. The cartridge has
// 16 KiB of save RAM at $200000, and a script can provoke a dispatch runaway (below).
#include <algorithm>
#include <iterator>

#include "bus.h"
#include "dispatch.h"
#include "game_spec.h"
#include "launcher.h"
#include "m68k_memory.h"
#include "platform.h"
#include "rom.h"
#include "startup.h"
#include "testgame.h"

using namespace testgame;

namespace {

constexpr std::uint32_t runaway_flag = 0xFFF0F0;

void vdp_reg(std::uint8_t reg, std::uint8_t value) {
    bus_write16(0xC00004, static_cast<std::uint16_t>(0x8000 | reg << 8 | value));
}

void vdp_address(std::uint16_t code_high, std::uint16_t address) {
    bus_write16(0xC00004, static_cast<std::uint16_t>(code_high | (address & 0x3FFF)));
    bus_write16(0xC00004, static_cast<std::uint16_t>((address >> 14) & 3));
}

void test_card() {
    vdp_reg(0, 0x04);
    vdp_reg(2, 0x30);   // plane A at $C000
    vdp_reg(4, 0x07);   // plane B at $E000
    vdp_reg(7, 0x00);   // backdrop: palette 0, colour 0
    vdp_reg(11, 0x00);
    vdp_reg(12, 0x81);   // 40 cells
    vdp_reg(15, 0x02);   // auto-increment 2
    vdp_reg(16, 0x01);   // 64 x 32 cells
    // Colours 0-5: dark blue, white, red, green, blue, yellow.
    static const std::uint16_t colours[6] = {0x0200, 0x0EEE, 0x000E, 0x00E0, 0x0E00, 0x00EE};
    vdp_address(0xC000, 0);
    for (std::uint16_t c : colours) bus_write16(0xC00000, c);
    // Tiles 1-5 filled with colours 1-5; tile 6 a checker of colours 1 and 2.
    vdp_address(0x4000, 0x20);
    for (int t = 1; t <= 5; ++t)
        for (int w = 0; w < 16; ++w) bus_write16(0xC00000, static_cast<std::uint16_t>(0x1111 * t));
    for (int row = 0; row < 8; ++row)
        for (int w = 0; w < 2; ++w) bus_write16(0xC00000, row < 4 ? 0x1111 : 0x2222);
    // Plane A: rows 4-7 colour bars (8 cells per tile), rows 12-15 the checker tile.
    for (int row = 4; row < 8; ++row) {
        vdp_address(0x4000, static_cast<std::uint16_t>(0xC000 + row * 128));
        for (int col = 0; col < 40; ++col)
            bus_write16(0xC00000, static_cast<std::uint16_t>(1 + col / 8));
    }
    for (int row = 12; row < 16; ++row) {
        vdp_address(0x4000, static_cast<std::uint16_t>(0xC000 + row * 128));
        for (int col = 0; col < 40; ++col) bus_write16(0xC00000, 6);
    }
    vdp_reg(1, 0x64);   // display on, V-interrupt on, mode 5
}

void reset_entry() {
    test_card();
    call_by_address(tg_reset_addr);
}

// The deferred work, or, with $EE at $FFF0F0, a routine that tail-calls itself for ever
// (the dispatch runaway a script can provoke).
void deferred_or_runaway() {
    if (m68k_work_ram[runaway_flag & 0xFFFFu] == 0xEE) return dispatch_tail_call(tg_deferred_addr);
    tg_deferred();
}

}   // namespace

int main(int argc, char** argv) {
    static GameSpec spec = testgame_spec;
    spec.rom_size = static_cast<std::uint32_t>(testgame_rom_size());
    spec.rom_crc32 = rom_crc32(testgame_rom(), testgame_rom_size());
    spec.game_mode_addr = tg_ram_mode + 1;   // the low byte of the mode word
    spec.reset_entry = reset_entry;
    // 16 KiB of save RAM at $200000 (enabled by a write of 1 to $A130F1).
    spec.sram_start = 0x200000;
    spec.sram_end = 0x203FFF;
    game_spec_set(&spec);
    dispatch_clear_table();
    DispatchEntry rows[std::size(testgame_dispatch_rows)];
    std::copy(std::begin(testgame_dispatch_rows), std::end(testgame_dispatch_rows), rows);
    for (DispatchEntry& row : rows)
        if (row.addr == tg_deferred_addr) row.routine = deferred_or_runaway;
    dispatch_add_list(rows);
    const StartupHooks hooks{run_window, platform_file_dialog};
    return host_main(argc, argv, hooks);
}

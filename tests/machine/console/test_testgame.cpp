// The test game on the real machine frame: repeatable over 1,000 frames, and its
// V-interrupt handler's stack stays inside the saved window below $FFD000.
#include <algorithm>
#include <cstring>

#include "audio.h"
#include "glue.h"
#include "machine.h"
#include "system_fixture.h"
#include "test_memory.h"
#include "testgame.h"

using namespace testgame;
using namespace system_test;
using namespace memory_test;

namespace {

void boot(const GameSpec* spec) {
    machine_reset();
    audio_queue_clear();
    machine_frame = 0;
    irq_stamp_correction = 0;
    testgame_boot(spec);
    sysbus_write16(0xC00004, 0x8164);   // display and V-interrupt on
}

void frame() {
    machine_run_frame(nullptr, nullptr);
    audio_queue_clear();   // what the mixer would have drained
    glue_end_frame();
}

TEST(SystemTestGame, ThousandFramesTwiceGiveIdenticalMachineStateHashes) {
    std::uint64_t hashes[2];
    StateHashRecord records[2];
    for (int run = 0; run < 2; ++run) {
        boot(nullptr);
        frame();
        set_ram16(tg_ram_busy, 300);
        set_ram16(tg_ram_mode, 2);
        for (int i = 1; i < 1000; ++i) frame();
        EXPECT_EQ(ram32(tg_ram_vints), 1000u) << "run " << run;
        EXPECT_GE(ram32(tg_ram_frames), 999u) << "run " << run;
        hashes[run] = state_hash(&records[run]);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(std::memcmp(&records[0], &records[1], sizeof records[0]), 0);
}

// Lowest work-RAM address the handler wrote, found by poisoning the RAM below the
// interrupt stack around the real handler.
std::uint32_t lowest_write = 0xFFFFFFFF;
constexpr std::uint32_t probe_low = 0xC000, probe_high = 0xD000;

void probing_vint_entry() {
    static std::uint8_t keep[probe_high - probe_low];
    std::memcpy(keep, m68k_work_ram + probe_low, sizeof keep);
    std::memset(m68k_work_ram + probe_low, 0xA5, sizeof keep);
    testgame_spec.vint_entry();
    for (std::uint32_t o = probe_low; o < probe_high; ++o)
        if (m68k_work_ram[o] != 0xA5) {
            lowest_write = std::min(lowest_write, 0xFF0000u | o);
            break;
        }
    std::memcpy(m68k_work_ram + probe_low, keep, sizeof keep);
}

TEST(SystemTestGame, HandlerStackStaysInsideTheSavedWindow) {
    GameSpec spec = testgame_spec;
    spec.vint_entry = probing_vint_entry;
    boot(&spec);
    for (std::uint32_t o = 0xCE00; o < 0xD000; ++o) m68k_work_ram[o] = static_cast<std::uint8_t>(o);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(ram32(tg_ram_vints), 10u);
    // MOVEM.L of 15 registers from A7 = $FFD000: 60 bytes, well inside $FFCF00-$FFCFFF.
    EXPECT_EQ(lowest_write, 0xFFD000u - 60u);
    EXPECT_GE(lowest_write, 0xFFD000u - irq_ram_window);
    for (std::uint32_t o = 0xCE00; o < 0xD000; ++o)
        ASSERT_EQ(m68k_work_ram[o], static_cast<std::uint8_t>(o)) << std::hex << o;
    game_spec_set(nullptr);
}

}   // namespace

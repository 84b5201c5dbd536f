// Frames make no heap allocation: a machine frame with the display rendered, the Z80
// running and sound written, then the mixer's frame; and the synthetic cartridge's level
// played translated, frame by frame as the program runs it. Counted by a replaced global
// operator new. Its own program, so that the count sees nothing but these frames.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "bus.h"
#include "cart_builder.h"
#include "cart_run.h"
#include "dispatch.h"
#include "input_script.h"
#include "system_fixture.h"

using namespace system_test;

namespace {

std::atomic<long> allocations{0};

}   // namespace

__attribute__((noinline)) void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined into a caller, GCC pairs the free with that caller's new
// expression and takes it for a mismatched deallocation.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void empty_vint_handler() {
    *glue.unwind_active = 1;
}

const GameSpec parked_spec = [] {
    GameSpec s{};
    s.irq_stack_top = 0xFFD000;
    s.vint_entry = empty_vint_handler;
    return s;
}();

void count_line(void*, int, const std::uint32_t*, int) {}

TEST_F(SystemTest, FramesWithVideoZ80AndSoundAllocateNothing) {
    game_spec_set(&parked_spec);
    audio_chips_init();
    glue.fiber_ok = 1;   // a game exists and waits for the V-interrupt
    glue.waiting = 1;
    m68k.sr = 0x2300;
    sysbus_write16(0xC00004, 0x8164);   // display and V-interrupt on
    std::uint8_t* ram = machine.bus.z80_ram;
    std::memset(ram, 0x00, 64);   // 64 x NOP, then JP $0000
    ram[64] = 0xC3;
    machine.bus.z80_reset_off = 1;

    static std::int16_t fm[2 * 4096];
    static std::int16_t psg[16384];
    auto frame = [&](int i) {
        glue.waiting = 1;
        machine_run_frame(count_line, nullptr);
        glue.frame_cycles = 0;
        audio_queue_push(1000, chip_port_psg, static_cast<std::uint8_t>(0x90 | (i & 15)));
        audio_queue_push(2000, chip_port_ym_addr0, 0x28);
        audio_queue_push(2010, chip_port_ym_data0, 0xF0);
        std::size_t h = 0, n = 0;
        mixer_run_frame(895780, fm, 4096, &h, psg, 16384, &n);
    };
    for (int i = 0; i < 3; ++i) frame(i);   // first use of lazily built tables
    const long before = allocations.load();
    for (int i = 0; i < 60; ++i) frame(i);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(machine_frame, 63u);
}

// Into the level through the front screens, with the game's own input script.
const char* const to_the_level = R"(
WAIT_RAM16 FFFB02 0EEE
WAIT_RAM8 FFD040 0E
WAIT 30
PRESS START 4
WAIT_RAM8 FFF600 0C
WAIT_RAM16 FFD00C 00AC
EXIT 0
)";

TEST(CartridgeFrames, LevelFramesAllocateNothing) {
    const std::string path = ::testing::TempDir() + "frame_alloc_level.txt";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(to_the_level, f);
    std::fclose(f);
    cart::cart_boot(cart::cart_rom(), ::testing::TempDir().c_str());
    dispatch_run_observer = nullptr;   // the cartridge test's census of routines: not a frame's
    ASSERT_EQ(input_script_load(path.c_str()), 1);
    for (int frame = 0; frame < 3000 && !input_script_exit_requested(); ++frame) {
        cart::cart_frame(input_script_held());
        input_script_step(static_cast<std::uint64_t>(frame), bus_read8, bus_read16, bus_write8,
                          bus_write16, bus_write32);
    }
    ASSERT_TRUE(input_script_exit_requested());
    input_script_reset();
    // Running right, then back left with a jump: the camera scrolls, art and sound change.
    const long before = allocations.load();
    for (int i = 0; i < 180; ++i) {
        std::uint16_t pad = i < 90 ? pad_btn_right : pad_btn_left;
        if (i >= 40 && i < 48) pad |= pad_btn_b;
        cart::cart_frame(pad);
    }
    EXPECT_EQ(allocations.load() - before, 0);
    std::remove(path.c_str());
}

}   // namespace

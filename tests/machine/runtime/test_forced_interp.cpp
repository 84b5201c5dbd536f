// test_forced_interp.cpp — the test game's assembly version, driven from its reset
// vector by the forced-interpreter mode for 600 frames, ends with the work RAM of its
// translated twin.
//
// The interpreted run never returns from the game fiber, so it happens in a child process
// that switches the mode on and sends its work RAM back through a pipe. Both runs use the
// runtime's own interrupt service (glue_raise_irq after line 224) and the runtime's wait
// for the V-interrupt (force_interp_set_wait_routine names the assembly's wait routine).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bus.h"
#include "force_interp.h"
#include "glue.h"
#include "m68k_memory.h"
#include "machine.h"
#include "test_memory.h"
#include "testgame.h"

using namespace testgame;
using namespace memory_test;

namespace {

constexpr int frames = 600;

// Boots the test game and runs `frames` frames with the interrupt service of the runtime.
void run_game() {
    testgame_boot();
    machine_reset();
    bus_sync_rom_limit();
    set_ram16(tg_ram_busy, 40);
    set_ram16(tg_ram_mode, 2);
    for (int f = 0; f < frames; ++f) {
        for (int line = 0; line < 262; ++line) {
            glue_run_slice(488);
            glue_deliver_pending_vint(&machine);
            if (line == 224) glue_raise_irq(6, &machine);
        }
        glue_end_frame();
        if (f == frames / 2) set_ram16(tg_ram_mode, 0);
    }
}

bool write_all(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool read_all(int fd, std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t r = read(fd, p, n);
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

// Runs the interpreted game in a child process; false when it sent nothing back.
bool interpreted_run(bool emulate_wait, std::uint8_t* ram, std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(fds[0]);
        force_interp_set_enabled(1);
        if (emulate_wait) force_interp_set_wait_routine(0x300);
        run_game();
        const std::uint8_t ok = force_interp_enabled() ? 1 : 0;
        const bool sent =
            write_all(fds[1], &ok, 1) && write_all(fds[1], m68k_work_ram, sizeof m68k_work_ram);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    std::uint8_t forced = 0;
    const bool got = read_all(fds[0], &forced, 1) && read_all(fds[0], ram, m68k_work_ram_size);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got)
        why = "the interpreted run sent no work RAM (child status " + std::to_string(status) + ")";
    if (got && forced != 1) why = "the child did not run in forced-interpreter mode";
    return got && forced == 1;
}

TEST(ForcedInterpreter, TestGameEndsWithTheWorkRamOfItsTranslatedTwin) {
    ASSERT_FALSE(force_interp_enabled()) << "the forced-interpreter mode is off by default";
    static std::uint8_t interpreted[2][m68k_work_ram_size];
    // With the wait routine replaced by the runtime's wait, and with the assembly's own
    // polling loop interpreted across the slices.
    for (int emulate_wait = 1; emulate_wait >= 0; --emulate_wait) {
        std::string why;
        ASSERT_TRUE(interpreted_run(emulate_wait != 0, interpreted[emulate_wait], why)) << why;
    }

    run_game();   // the translated twin
    ASSERT_FALSE(force_interp_enabled());
    EXPECT_EQ(ram32(tg_ram_frames), static_cast<std::uint32_t>(frames));
    EXPECT_EQ(ram32(tg_ram_vints), static_cast<std::uint32_t>(frames));
    EXPECT_GT(ram16(tg_ram_acc), 0u);
    for (int emulate_wait = 1; emulate_wait >= 0; --emulate_wait) {
        const std::uint8_t* ram = interpreted[emulate_wait];
        std::uint32_t first_difference = m68k_work_ram_size;
        for (std::uint32_t i = 0; i < m68k_work_ram_size; ++i)
            if (ram[i] != m68k_work_ram[i]) {
                first_difference = i;
                break;
            }
        EXPECT_EQ(first_difference, m68k_work_ram_size)
            << std::hex << (emulate_wait ? "wait emulated" : "wait interpreted")
            << ": first difference at $FF" << first_difference << ": interpreted "
            << unsigned(ram[first_difference & 0xFFFF]) << ", translated "
            << unsigned(m68k_work_ram[first_difference & 0xFFFF]);
    }
}

}   // namespace

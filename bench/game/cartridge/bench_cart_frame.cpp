// The synthetic cartridge's level played translated on the real machine frame: one frame
// as the program's main loop runs it (the machine frame with its lines kept, the frame's
// sound mixed), while the player runs right and left and jumps. BM_CartLevelFrame is the
// plain frame; BM_CartLevelFrameParts the same frame measured by parts: the game (the
// 68000's slices and interrupt handlers), the VDP's lines, the Z80, the FM chip, the PSG
// and the rest of the mixer. Both report the process's resident memory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "audio.h"
#include "bus.h"
#include "cart_builder.h"
#include "cart_run.h"
#include "dispatch.h"
#include "glue.h"
#include "input_script.h"
#include "machine.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "test_memory.h"

using namespace memory_test;

namespace {

// From reset through the front screens to the player standing in the level.
const char* const to_the_level = R"(
WAIT_RAM16 FFFB02 0EEE
WAIT_RAM8 FFD040 0E
WAIT 30
PRESS START 4
WAIT_RAM8 FFF600 0C
WAIT_RAM16 FFD00C 00AC
EXIT 0
)";

constexpr int boot_frame_limit = 3000;

std::filesystem::path scratch_dir() {
    return std::filesystem::temp_directory_path() / ("bench_cart_" + std::to_string(::getpid()));
}

// Boots the cartridge and plays into the level once per process.
bool reach_level() {
    static const bool ready = [] {
        const auto dir = scratch_dir();
        std::filesystem::create_directories(dir);
        const auto script = dir / "to_level.txt";
        if (std::FILE* f = std::fopen(script.c_str(), "w")) {
            std::fputs(to_the_level, f);
            std::fclose(f);
        }
        cart::cart_boot(cart::cart_rom(), (dir.string() + "/").c_str());
        dispatch_run_observer = nullptr;   // the test's routine census: not the program's work
        if (input_script_load(script.c_str()) != 1) return false;
        for (int frame = 0; frame < boot_frame_limit && !input_script_exit_requested(); ++frame) {
            cart::cart_frame(input_script_held());
            input_script_step(static_cast<std::uint64_t>(frame), bus_read8, bus_read16, bus_write8,
                              bus_write16, bus_write32);
        }
        const bool ok = input_script_exit_requested() && input_script_exit_code() == 0;
        input_script_reset();
        std::filesystem::remove_all(dir);
        return ok;
    }();
    return ready;
}

// Before the first run of each benchmark (so that the boot is not part of the function
// that runs the frames, which a profiler can then be pointed at).
bool level_ready = false;
void boot(const benchmark::State&) {
    level_ready = reach_level();
}

// The player's pad on frame i: he runs right until x $300, then left until x $100, and so
// on, jumping for eight frames in every hundred.
int run_direction = 1;
std::uint16_t pad_of(std::uint64_t i) {
    const std::uint16_t x = memory_test::ram16(player_x);
    if (x >= 0x300) run_direction = -1;
    if (x <= 0x100) run_direction = 1;
    std::uint16_t pad = run_direction > 0 ? pad_btn_right : pad_btn_left;
    if (i % 100 >= 50 && i % 100 < 58) pad |= pad_btn_b;
    return pad;
}

double rss_mib(const char* field) {
    double kib = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, n) == 0) kib = std::atof(line + n);
        std::fclose(f);
    }
    return kib / 1024.0;
}

void report_memory(benchmark::State& state) {
    state.counters["rss_MiB"] = rss_mib("VmRSS:");
    state.counters["peak_rss_MiB"] = rss_mib("VmHWM:");
}

std::uint64_t frame_round = 0;

void BM_CartLevelFrame(benchmark::State& state) {
    if (!level_ready) {
        state.SkipWithError("the cartridge did not reach its level");
        return;
    }
    for (auto _ : state) cart::cart_frame(pad_of(frame_round++));
    state.SetItemsProcessed(state.iterations());
    report_memory(state);
}
BENCHMARK(BM_CartLevelFrame)->Setup(boot)->Unit(benchmark::kMicrosecond);

std::uint64_t now_ns() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

double process_cpu_ns() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

// The parts are timed on the steady clock (the processor-time clocks cost a system call
// each); on a shared machine that time includes the time other processes took, so each
// part is given as its share of the frame's steady time applied to the frame's processor
// time. The timing itself adds about 30 ns per part and line.
void BM_CartLevelFrameParts(benchmark::State& state) {
    if (!level_ready) {
        state.SkipWithError("the cartridge did not reach its level");
        return;
    }
    machine_profile = MachineProfile{};
    mixer_profile = MixerProfile{};
    machine_profile_clock = now_ns;
    mixer_profile_clock = now_ns;
    std::uint64_t frame_ns = 0;
    const std::uint64_t insns0 = glue.insn_count, accesses0 = bus_state.access_count;
    const double cpu0 = process_cpu_ns();
    for (auto _ : state) {
        const std::uint64_t t0 = now_ns();
        cart::cart_frame(pad_of(frame_round++));
        frame_ns += now_ns() - t0;
    }
    const double cpu_ns = process_cpu_ns() - cpu0;
    machine_profile_clock = nullptr;
    mixer_profile_clock = nullptr;
    // The frame less the machine frame's parts and the FM and PSG is the rest of the
    // mixer's frame (draining, ordering and handing over the writes and samples) and the
    // frame's end.
    const double frames = static_cast<double>(state.iterations());
    const double scale = frame_ns ? cpu_ns / static_cast<double>(frame_ns) / frames / 1000.0 : 0;
    auto part = [&](std::uint64_t ns) { return static_cast<double>(ns) * scale; };
    const std::uint64_t known = machine_profile.game + machine_profile.z80 + machine_profile.video +
                                mixer_profile.fm + mixer_profile.psg;
    state.counters["game_us"] = part(machine_profile.game);
    state.counters["vdp_us"] = part(machine_profile.video);
    state.counters["z80_us"] = part(machine_profile.z80);
    state.counters["fm_us"] = part(mixer_profile.fm);
    state.counters["psg_us"] = part(mixer_profile.psg);
    state.counters["mixer_us"] = part(frame_ns > known ? frame_ns - known : 0);
    state.counters["frame_cpu_us"] = cpu_ns / frames / 1000.0;
    // The game's work per frame: 68000 instructions and bus accesses.
    state.counters["insns"] = static_cast<double>(glue.insn_count - insns0) / frames;
    state.counters["bus"] = static_cast<double>(bus_state.access_count - accesses0) / frames;
    report_memory(state);
}
BENCHMARK(BM_CartLevelFrameParts)->Setup(boot)->Unit(benchmark::kMicrosecond);

}   // namespace

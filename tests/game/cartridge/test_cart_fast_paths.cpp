// The machine's fast paths over the whole game: the synthetic cartridge played from reset
// into its level twice, once with every fast path off (each Z80 instruction run) and once
// with them on, must give the same machine state, picture and FM and PSG samples after
// every frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio.h"
#include "bus.h"
#include "bytes.h"
#include "cart_builder.h"
#include "cart_run.h"
#include "glue.h"
#include "input_script.h"
#include "machine.h"

namespace {

// Into the level, then right, a jump, left.
const char* const script = R"(
WAIT_RAM16 FFFB02 0EEE
WAIT_RAM8 FFD040 0E
WAIT 30
PRESS START 4
WAIT_RAM8 FFF600 0C
WAIT_RAM16 FFD00C 00AC
HOLD RIGHT
WAIT 90
PRESS B 8
WAIT 40
RELEASE RIGHT
HOLD LEFT
WAIT 60
EXIT 0
)";

// One frame's evidence: the hashed machine state, a running hash of the drawn lines, and the
// samples themselves, so two runs can be compared frame by frame and a difference traced to its
// part.
struct Frame {
    StateHashRecord state;
    std::uint64_t picture;
    std::vector<std::int16_t> fm, psg;
};

// Called by machine_run_frame for a line of the picture; ctx points to the frame's hash. The line
// number is folded in before the pixels, so the same pixels on another line give another hash.
void hash_line(void* ctx, int line, const std::uint32_t* pixels, int width) {
    auto* h = static_cast<std::uint64_t*>(ctx);
    *h = fnv1a64_le(*h, static_cast<std::uint32_t>(line), 4);
    *h = fnv1a64_bytes(*h, pixels, sizeof(std::uint32_t) * static_cast<std::size_t>(width));
}

// Plays the script from a fresh boot and returns one Frame per frame run; z80_idle_skip 0 is the
// exact run, 1 the fast one.
std::vector<Frame> play(const std::filesystem::path& dir, int z80_idle_skip) {
    const auto path = dir / "play.txt";
    std::FILE* f = std::fopen(path.c_str(), "w");
    EXPECT_NE(f, nullptr);
    // EXPECT_NE does not leave the function, so this does; the empty result then fails the test's
    // length check.
    if (!f) return {};
    std::fputs(script, f);
    std::fclose(f);
    cart::cart_boot(cart::cart_rom(), (dir.string() + "/").c_str());
    EXPECT_EQ(input_script_load(path.c_str()), 1);
    machine_z80_idle_skip = z80_idle_skip;
    std::vector<Frame> frames;
    static std::int16_t fm[2 * 4096], psg[16384];
    // The cap of 2000 frames ends a run whose WAIT_RAM condition never comes true.
    for (int frame = 0; frame < 2000 && !input_script_exit_requested(); ++frame) {
        pad_set_six_button(0, 0);
        pad_set_buttons(0, input_script_held());
        pad_set_buttons(1, 0);
        Frame r{};
        // Started anew each frame, so one wrong picture does not mark the frames after it.
        r.picture = fnv1a64_basis;
        machine_run_frame(hash_line, &r.picture);
        std::size_t h = 0, n = 0;
        mixer_run_frame(mixer_frame_clocks, fm, 4096, &h, psg, 16384, &n);
        glue_end_frame();
        state_hash(&r.state);
        // h counts stereo pairs and n single samples, hence 2 * h here; only what this frame
        // produced is copied, not leftovers in the static buffers.
        r.fm.assign(fm, fm + 2 * h);
        r.psg.assign(psg, psg + n);
        frames.push_back(std::move(r));
        // Stepped after the state is hashed: a button it presses now reaches the pad on the next
        // frame.
        input_script_step(static_cast<std::uint64_t>(frame), bus_read8, bus_read16, bus_write8,
                          bus_write16, bus_write32);
    }
    EXPECT_TRUE(input_script_exit_requested());
    // The switch is global, so it is put back on for whatever runs next in this process.
    machine_z80_idle_skip = 1;
    return frames;
}

std::string differences(const Frame& a, const Frame& b) {
    std::string d;
    auto field = [&](const char* name, bool same) {
        if (!same) d += std::string(" ") + name;
    };
    field("cpu", a.state.cpu == b.state.cpu);
    field("timing", a.state.timing == b.state.timing);
    field("ram", a.state.ram == b.state.ram);
    field("z80", a.state.z80_cpu == b.state.z80_cpu);
    field("z80 ram", a.state.z80_ram == b.state.z80_ram);
    field("bus", a.state.bus == b.state.bus);
    field("vdp", a.state.vdp == b.state.vdp);
    field("fm", a.state.fm == b.state.fm);
    field("psg", a.state.psg == b.state.psg);
    field("queue", a.state.queue == b.state.queue);
    field("picture", a.picture == b.picture);
    field("fm samples", a.fm == b.fm);
    field("psg samples", a.psg == b.psg);
    return d;
}

TEST(CartridgeFastPaths, SameFramesWithAndWithoutThem) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("cart_fast_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<Frame> exact = play(dir, 0);
    const std::vector<Frame> fast = play(dir, 1);
    ASSERT_EQ(exact.size(), fast.size());
    // Two runs that both stopped early would match in size; this floor rejects them.
    ASSERT_GT(exact.size(), 300u);
    int reported = 0;
    // Stops after five differing frames, since one divergence usually carries into those that
    // follow.
    for (std::size_t i = 0; i < exact.size() && reported < 5; ++i) {
        const std::string d = differences(exact[i], fast[i]);
        if (!d.empty()) ++reported;
        EXPECT_EQ(d, "") << "frame " << i << ":" << d;
    }
    std::filesystem::remove_all(dir);
}

}   // namespace

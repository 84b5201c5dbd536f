// The V-interrupts of the synthetic cartridge's start: where each one is taken, from reset
// through the splash screen's sample request, as the console takes them. At start-up the
// game enables V-interrupts after V-blanks have passed with them disabled: the request
// those V-blanks left is taken at the game's first wait. The splash's sample request
// waits about 16.5 million cycles inside the V-interrupt handler: no V-interrupt is taken
// while it waits (the game's own count stands still), and exactly one, the one that came
// meanwhile, when it ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cart_builder.h"
#include "cart_run.h"
#include "dispatch.h"
#include "game_ram.h"   // fcnt
#include "glue_state.h"
#include "machine.h"
#include "sound/sound.h"
#include "system/services.h"
#include "system/vint.h"
#include "test_memory.h"

using namespace memory_test;

namespace {

using namespace cart;

struct At {
    std::uint32_t frame, line;
    bool operator==(const At&) const = default;
};

// What the run met, by the routines' starts.
struct Seen {
    std::vector<At> vints;         // each V-interrupt handler
    std::vector<At> waits;         // each wait for the V-interrupt
    std::size_t sample_vint = 0;   // the V-interrupt in which the sample request ran (1-based)
    DispatchRunObserver next = nullptr;
    void* next_ctx = nullptr;
} seen;

void observe(void* ctx, NativeRoutine routine) {
    const At at{machine_frame, current_line};
    if (routine == vint_handler) seen.vints.push_back(at);
    if (routine == WaitForVint) seen.waits.push_back(at);
    if (routine == snd_cmd_dac_sample && seen.sample_vint == 0)
        seen.sample_vint = seen.vints.size();
    if (seen.next) seen.next(ctx, routine);
}

TEST(CartInterrupts, BootAndSplashSampleTakeVintsAsTheConsole) {
    const auto evidence =
        std::filesystem::temp_directory_path() / ("cart_interrupts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(evidence);
    cart_boot(cart_rom(), (evidence.string() + "/").c_str());
    seen = Seen{};
    seen.next = dispatch_run_observer;
    seen.next_ctx = dispatch_run_observer_ctx;
    dispatch_run_observer = observe;

    bool held_before_first_wait = false;    // a V-blank's request held at a frame's end
    std::vector<std::uint32_t> counts;      // fcnt at each frame's end
    std::vector<std::uint32_t> time_left;   // the handler's time still running then
    for (int frame = 0; frame < 600; ++frame) {
        cart_frame(0);
        if (seen.waits.empty() && machine.vdp.vint_request) held_before_first_wait = true;
        counts.push_back(ram32(fcnt));
        time_left.push_back(glue.handler_time);
    }
    dispatch_run_observer = seen.next;
    std::filesystem::remove_all(evidence);

    // Start-up: the request held through the disabled V-blanks is taken right after the
    // slice in which the game begins its first wait, not at the next V-blank line.
    EXPECT_TRUE(held_before_first_wait);
    ASSERT_FALSE(seen.waits.empty());
    ASSERT_FALSE(seen.vints.empty());
    EXPECT_EQ(seen.vints[0], seen.waits[0])
        << "first wait at frame " << seen.waits[0].frame << " line " << seen.waits[0].line
        << ", first V-interrupt at frame " << seen.vints[0].frame << " line " << seen.vints[0].line;
    EXPECT_NE(seen.vints[0].line, 224u);
    std::printf("[cartridge] first wait and first V-interrupt at frame %u line %u\n",
                seen.vints[0].frame, seen.vints[0].line);

    // The sample request: 18 x 65,536 passes of NOP and DBF (14 cycles) are 16,515,072
    // cycles, 129.17 frames of 127,856 cycles from its V-interrupt's line.
    ASSERT_GT(seen.sample_vint, 0u) << "the splash's sample request did not run";
    const std::size_t k = seen.sample_vint - 1;
    ASSERT_GE(seen.vints.size(), k + 6);
    const At sample = seen.vints[k];
    const At after = seen.vints[k + 1];
    std::printf("[cartridge] sample request in the V-interrupt of frame %u line %u; the next "
                "V-interrupt at frame %u line %u\n",
                sample.frame, sample.line, after.frame, after.line);
    EXPECT_GE(after.frame - sample.frame, 129u);
    EXPECT_LE(after.frame - sample.frame, 130u);
    // No V-interrupt while it waits: the game's count stands still, frame after frame.
    for (std::uint32_t f = sample.frame + 1; f < after.frame; ++f) {
        EXPECT_EQ(counts[f], counts[sample.frame]) << "frame " << f;
        EXPECT_GT(time_left[f], 0u) << "frame " << f;
    }
    // Exactly one when it ends (the one that came meanwhile); then one a frame at the
    // V-blank line, starting in that frame when the wait ended before its V-blank.
    const std::uint32_t first_regular = after.line < 224 ? after.frame : after.frame + 1;
    for (std::size_t j = k + 2; j < k + 6; ++j) {
        EXPECT_EQ(seen.vints[j].line, 224u) << "V-interrupt " << j;
        EXPECT_EQ(seen.vints[j].frame, first_regular + (j - k - 2)) << "V-interrupt " << j;
    }
    const std::uint32_t in_that_frame = after.line < 224 ? 2 : 1;
    EXPECT_EQ(counts[after.frame], counts[sample.frame] + in_that_frame);
}

}   // namespace

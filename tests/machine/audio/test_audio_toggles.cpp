// The mixer's diagnostic toggles, taken on the first frame after they are set: without the pair
// guard, without the carry of late writes and without dropping the PSG's leftover clocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio.h"
#include "fm_standin.h"

using namespace fm_standin_test;

namespace {

TEST(MixerToggles, EachToggleSwitchesItsRuleOff) {
    MixerToggles toggles;
    toggles.no_spread = true;
    toggles.no_pairguard = true;
    toggles.no_leftover = true;
    mixer_set_diagnostics(toggles, nullptr);
    audio_queue_clear();
    psg_reset();
    std::vector<std::int16_t> psg_out(16384);
    std::size_t h = 0, n = 0;
    auto frame = [&] {
        fm_standin_reset();
        mixer_run_frame(895780, nullptr, 4096, &h, psg_out.data(), 16384, &n);
    };

    // No pair guard: the address write stays at its own time. No spread: the write
    // stamped past the frame is applied now and runs the FM chip past the frame's end.
    audio_queue_push(100, chip_port_ym_addr0, 0x28);
    audio_queue_push(900, chip_port_ym_data0, 0xF0);
    audio_queue_push(895900, chip_port_ym_data0, 0x01);
    testing::internal::CaptureStderr();
    frame();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[MIXER-TOGGLE] no_spread=1 no_pairguard=1 no_leftover=1 no_clamp=0\n");
    ASSERT_EQ(fm_standin.writes.size(), 3u);
    EXPECT_EQ(fm_standin.writes[0].at, 100u);
    EXPECT_EQ(fm_standin.writes[1].at, 900u);
    EXPECT_EQ(fm_standin.writes[2].at, 895900u);
    EXPECT_EQ(fm_standin.clocks, 895900u);
    EXPECT_EQ(audio_queue.head, audio_queue.tail);
    // No leftover rule: the PSG's remainder carries, 895,780 / 240 = 3732 rest 100.
    EXPECT_EQ(n, 3732u);
    EXPECT_EQ(psg.remainder, 100u);

    // The toggle line is printed once; the remainder keeps carrying.
    testing::internal::CaptureStderr();
    frame();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(n, 3732u);   // 895,880 clocks
    frame();
    EXPECT_EQ(n, 3733u);   // 895,980 clocks
    EXPECT_EQ(psg.remainder, 60u);
}

}   // namespace

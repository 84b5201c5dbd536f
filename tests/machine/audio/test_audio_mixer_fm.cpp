// The mixer with the real FM chip: samples per frame with the FM remainder carried and the
// PSG remainder dropped, PSG writes taking effect at their stamped time, and hand-over.
#include <gtest/gtest.h>

#include <vector>

#include "audio.h"
#include "fm_chip.h"

namespace {

class MixerFm : public ::testing::Test {
  protected:
    void SetUp() override {
        audio_queue_clear();
        audio_chips_init();
    }
    std::vector<std::int16_t> fm = std::vector<std::int16_t>(4096 * 2);
    std::vector<std::int16_t> psg_out = std::vector<std::int16_t>(16384);
    std::size_t h = 0, n = 0;
    void frame() { mixer_run_frame(895780, fm.data(), 4096, &h, psg_out.data(), 16384, &n); }
};

TEST_F(MixerFm, FmFramesCarryTheRemainderPsgGetsExactly3732) {
    // After k frames the FM chip has produced floor(k * 895,780 / 1008) samples.
    std::vector<std::size_t> counts;
    for (std::uint64_t k = 1; k <= 300; ++k) {
        frame();
        const std::uint64_t expected = k * 895780 / 1008 - (k - 1) * 895780 / 1008;
        ASSERT_EQ(h, expected) << "frame " << k;
        ASSERT_EQ(n, 3732u) << "frame " << k;
        EXPECT_EQ(psg.remainder, 0u);
        counts.push_back(h);
    }
    EXPECT_EQ(counts[0], 888u);
    EXPECT_EQ(counts[1], 889u);
    EXPECT_EQ(counts[2], 889u);
    EXPECT_EQ(counts[3], 888u);
    EXPECT_EQ(fm_chip.remainder, 300ull * 895780 % 1008);
}

TEST_F(MixerFm, PsgWriteSoundsFromItsStampedSample) {
    audio_queue_push(0, chip_port_psg, 0x8A);   // channel 0 period $2A
    audio_queue_push(10, chip_port_psg, 0x02);
    audio_queue_push(24000, chip_port_psg, 0x90);   // full volume after exactly 100 samples
    frame();
    ASSERT_EQ(n, 3732u);
    for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(psg_out[i], 0) << "sample " << i;
    EXPECT_NE(psg_out[100], 0);
    EXPECT_EQ(psg.regs.period[0], 0x2A);
}

TEST_F(MixerFm, UntakenSamplesStayBufferedForTheNextFrame) {
    mixer_run_frame(895780, nullptr, 4096, &h, nullptr, 16384, &n);
    EXPECT_EQ(h, 888u);   // reported, not taken
    EXPECT_EQ(n, 3732u);
    EXPECT_EQ(fm_samples_available(), 888u);
    EXPECT_EQ(psg_samples_available(), 3732u);

    mixer_run_frame(895780, fm.data(), 1000, &h, psg_out.data(), 5000, &n);
    EXPECT_EQ(h, 1000u);
    EXPECT_EQ(n, 5000u);
    EXPECT_EQ(fm_samples_available(), 888u + 889u - 1000u);
    EXPECT_EQ(psg_samples_available(), 2u * 3732u - 5000u);

    // The PSG buffer is only rewound once it has been read empty, so of the third frame's
    // samples only those that fit behind the 7,464 still counted are generated.
    frame();
    EXPECT_EQ(h, 888u + 889u - 1000u + 889u);
    EXPECT_EQ(n, 2u * 3732u - 5000u + (8192u - 2u * 3732u));
    EXPECT_EQ(fm_samples_available(), 0u);
    EXPECT_EQ(psg_samples_available(), 0u);
}

}   // namespace

// Tests of the FM shadow: arming and the model choice, clocking, the window analysis,
// calibration, substitution and the fallback with its message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fm_chip.h"
#include "fm_shadow.h"

namespace {

constexpr int window = 65536;   // frames per analysis window (1024 points x 64)

class FmShadowTest : public ::testing::Test {
  protected:
    // The shadow is one global shared by the tests, so it is zeroed before the options are set and
    // applied. The arming message is captured here to keep it out of the test output.
    void SetUp() override {
        std::memset(&fm_shadow, 0, sizeof fm_shadow);
        fm_shadow_set_options(true, false);
        ::testing::internal::CaptureStderr();
        fm_shadow_config();
        ::testing::internal::GetCapturedStderr();
    }
    // The options outlive the test, so the shadow is disarmed for whatever runs next.
    void TearDown() override { fm_shadow_set_options(false, false); }

    // Runs frames through fm_shadow_mix in blocks of 889, as the mixer would: canon(i)
    // gives the canonical sample, shadow(i) the shadow's. Returns what was printed.
    std::string run(int frames, const std::function<double(int)>& canon,
                    const std::function<double(int)>& shadow) {
        ::testing::internal::CaptureStderr();
        std::vector<std::int16_t> block(889 * 2);
        for (int done = 0; done < frames;) {
            // A whole window is 73 blocks of 889 frames and one of 639, so run(window) ends
            // exactly 65,536 frames after it began.
            const int n = std::min(889, frames - done);
            for (int i = 0; i < n; ++i) {
                const std::int16_t c = static_cast<std::int16_t>(std::lround(canon(frame + i)));
                block[2 * i] = block[2 * i + 1] = c;
                // The shadow's samples go straight into its buffer, past its core and filter, so a
                // test decides exactly what the analysis sees.
                fm_shadow.buffer[2 * i] = fm_shadow.buffer[2 * i + 1] =
                    static_cast<float>(shadow(frame + i));
            }
            fm_shadow.buffered = static_cast<std::uint64_t>(n);
            fm_shadow_mix(block.data(), static_cast<std::size_t>(n));
            // Read back after the mix, which overwrites the block when the shadow is substituting.
            // Comparing it with last_in tells which of the two was heard.
            last_out = block[2 * (n - 1)];
            last_in = canon(frame + n - 1);
            frame += n;
            done += n;
        }
        return ::testing::internal::GetCapturedStderr();
    }

    // Carries on over successive runs, so the waveforms continue without a jump unless a test sets
    // it back to 0.
    int frame = 0;
    std::int16_t last_out = 0;
    double last_in = 0;
};

// Music-like level: a slow swell between about 2,000 and 14,000, four swells a window,
// alternating in sign.
double music(int i) {
    // One swell lasts 16,384 frames: 14,000 at frame 4,096 and 2,000 at frame 12,288. A window
    // thus holds whole swells wherever it starts, and its mean level stays the same.
    const double env = 8000 + 6000 * std::sin(i * 2 * 3.14159265358979 / 16384.0);
    return (i & 1) ? env : -env;
}

TEST(FmShadowConfig, ArmingAndModelChoice) {
    struct Case {
        bool armed, ladder_free;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.armed ? "armed" : "unarmed") + " / " +
                     (k.ladder_free ? "ladder-free" : "ladder"));
        std::memset(&fm_shadow, 0, sizeof fm_shadow);
        fm_shadow_set_options(k.armed, k.ladder_free);
        ::testing::internal::CaptureStderr();
        fm_shadow_config();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(fm_shadow.armed, k.armed);
        EXPECT_EQ(fm_shadow.ladder_free, k.ladder_free);
        if (!k.armed) {
            EXPECT_EQ(err, "");
            continue;
        }
        EXPECT_EQ(fm_shadow.core.variant, k.ladder_free ? FmVariant::ym3438 : FmVariant::ym2612);
        EXPECT_EQ(err, std::string("[AUDIO-SHADOW] FM shadow ARMED (DAC=") +
                           (k.ladder_free ? "ym3438 ladder-free" : "ym2612 (authentic ladder)") +
                           "). Canon FM remains authoritative + oracle; substitution only after "
                           "a proven window.\n");
    }
    fm_shadow_set_options(false, false);
}

TEST(FmShadowConfig, UnarmedShadowDoesNothing) {
    std::memset(&fm_shadow, 0, sizeof fm_shadow);
    fm_shadow_set_options(false, false);
    fm_shadow_config();
    // Neither a register write nor enough clocks for 99 frames may start the core or fill the
    // buffer.
    fm_shadow_write(0, 0x28);
    fm_shadow_clock(100000);
    EXPECT_EQ(fm_shadow.buffered, 0u);
    EXPECT_EQ(fm_shadow.initialised, 0);
    std::int16_t frames[4] = {1, 2, 3, 4};
    // Pretends that two frames are waiting: the mix has to discard them and leave the canonical
    // samples alone.
    fm_shadow.buffered = 2;
    fm_shadow_mix(frames, 2);
    EXPECT_EQ(fm_shadow.buffered, 0u);
    EXPECT_EQ(frames[3], 4);
}

TEST_F(FmShadowTest, ClocksLikeTheCanonicalChipWithItsOwnFilter) {
    // A frame takes 1,008 clocks (144 x 7), so this stops one short. The next call supplies the
    // missing clock and one more frame, which shows that the remainder carries over between calls.
    fm_shadow_clock(1007);
    EXPECT_EQ(fm_shadow.buffered, 0u);
    fm_shadow_clock(1 + 1008);
    ASSERT_EQ(fm_shadow.buffered, 2u);
    // Silence of the discrete chip: 504 x 195 / 256 = 383; y = 383 x 58982 / 65536 = 344,
    // then (383 x 58982 + 344 x 6554) / 65536 = 379.
    EXPECT_EQ(fm_shadow.buffer[0], 344.0f);
    EXPECT_EQ(fm_shadow.buffer[2], 379.0f);
    // The filter remembers its unfiltered input, 383, and not the 379 it put out.
    EXPECT_EQ(fm_shadow.last_in[0], 383);
    // Two frames are already waiting, so this would make 8,194; the buffer stops at 8,192.
    fm_shadow_clock(8192 * 1008);
    EXPECT_EQ(fm_shadow.buffered, 8192u);
}

// Canonical chip and shadow driven as the mixer drives them: the same writes, the same
// clocks, the canonical frames read and handed to the shadow frame by frame.
void both(int part, std::uint8_t reg, std::uint8_t value) {
    // Even ports take the register number and odd ports the value, so the address has to go first.
    // Part 0 uses ports 0 and 1, part 1 uses 2 and 3.
    for (std::uint32_t port :
         {static_cast<std::uint32_t>(part * 2), static_cast<std::uint32_t>(part * 2 + 1)}) {
        const std::uint8_t v = (port & 1) ? value : reg;
        fm_write(port, v);
        fm_shadow_write(port, v);
    }
}

// Sends the patches again and restarts the chord pattern on each call, but does not reset either
// chip, so successive calls add up towards the same window.
void run_song(int frames) {
    static std::int16_t out[4096 * 2];
    const int slots[4] = {0, 8, 4, 12};
    for (int ch = 0; ch < 3; ++ch) {
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t r = static_cast<std::uint8_t>(ch + slots[i]);
            both(0, 0x30 + r, 0x01);
            // Operator 4 sounds at full level; the other three are turned down to the minimum.
            both(0, 0x40 + r, i == 3 ? 0x00 : 0x7F);
            both(0, 0x50 + r, 0x1F);
            both(0, 0x60 + r, 0x06);
            both(0, 0x80 + r, 0x28);
        }
        both(0, static_cast<std::uint8_t>(0xB0 + ch), 0x07);
        both(0, static_cast<std::uint8_t>(0xB4 + ch), 0xC0);
    }
    for (int f = 0; f < frames; ++f) {
        if (f % 12 == 0) {   // a new chord every 12 frames
            // One channel changes at a time, in turn. It is keyed off first because an envelope
            // restarts only on a change from off to on. At f = 24, channel 2 gets 0x22 and 0x84:
            // block 4, F-number 644.
            const int ch = (f / 12) % 3;
            both(0, 0x28, static_cast<std::uint8_t>(ch));
            both(0, static_cast<std::uint8_t>(0xA4 + ch),
                 static_cast<std::uint8_t>(0x20 + (f / 12) % 5));
            both(0, static_cast<std::uint8_t>(0xA0 + ch), 0x84);
            both(0, 0x28, static_cast<std::uint8_t>(0xF0 | ch));
        }
        // 895,780 clocks are about 888.7 frames, so a step yields 888 or 889 and the fraction
        // stays in the chips. Both must get the same count to deliver equal numbers of frames to
        // the mix.
        fm_clock(895780);
        fm_shadow_clock(895780);
        const std::size_t n = fm_read_samples(out, 4096);
        fm_shadow_mix(out, n);
    }
}

TEST(FmShadowChips, IdenticalAndLadderFreeModelsSubstituteAfterOneWindow) {
    for (const bool ladder_free : {false, true}) {
        SCOPED_TRACE(ladder_free ? "ladder-free" : "ladder");
        std::memset(&fm_shadow, 0, sizeof fm_shadow);
        fm_shadow_set_options(true, ladder_free);
        ::testing::internal::CaptureStderr();
        fm_shadow_config();
        fm_init();
        run_song(70);   // 62,230 frames: not yet a whole window
        EXPECT_EQ(fm_shadow.analysis.substituting, 0u);
        // Together 78 steps give about 69,300 frames, past the 65,536 of the first window.
        run_song(8);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(fm_shadow.analysis.substituting, 1u);
        EXPECT_GT(fm_shadow.analysis.last_correlation, 0.9f);
        EXPECT_NEAR(fm_shadow.analysis.last_ratio, 1.0, 0.1);
        // The captured text also holds the arming message, so it is searched for the fallback and
        // not compared with an empty string.
        EXPECT_EQ(err.find("DEGRADED"), std::string::npos);
    }
    fm_shadow_set_options(false, false);
}

TEST_F(FmShadowTest, LadderFreeSilenceIsZero) {
    // Repeats the fixture's setup with the other model, since SetUp has already armed the shadow
    // with the ladder.
    std::memset(&fm_shadow, 0, sizeof fm_shadow);
    fm_shadow_set_options(true, true);
    ::testing::internal::CaptureStderr();
    fm_shadow_config();
    ::testing::internal::GetCapturedStderr();
    fm_shadow_clock(5 * 1008);
    ASSERT_EQ(fm_shadow.buffered, 5u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(fm_shadow.buffer[i], 0.0f);
}

TEST_F(FmShadowTest, IdenticalModelsSubstituteAfterOneWindowAndThreeBadWindowsFallBack) {
    // The offset of 1 marks the shadow's samples, so the output shows which source was heard,
    // while being far too small to disturb correlation or level.
    const auto same_plus_one = [](int i) { return std::round(music(i)) + 1; };
    std::string err = run(window - 889, music, same_plus_one);
    EXPECT_EQ(fm_shadow.analysis.substituting, 0u);
    EXPECT_EQ(last_out, static_cast<std::int16_t>(std::lround(last_in)));   // canonical heard
    // Completes the window exactly. The switch is decided here, and the output is checked after
    // the following block.
    err += run(889, music, same_plus_one);
    EXPECT_EQ(fm_shadow.analysis.substituting, 1u);
    EXPECT_NEAR(fm_shadow.analysis.last_correlation, 1.0, 0.01);
    EXPECT_NEAR(fm_shadow.analysis.last_ratio, 1.0, 0.01);
    run(889, music, same_plus_one);
    EXPECT_EQ(last_out, static_cast<std::int16_t>(std::lround(last_in) + 1));   // shadow heard
    EXPECT_EQ(err, "");

    // The shadow goes silent: three bad windows while substituting.
    const auto silent = [](int) { return 0.0; };
    frame = 0;
    // The last run left 889 frames in the current window, so two windows close during this run and
    // another 889 frames remain for the third.
    err = run(2 * window, music, silent);
    EXPECT_EQ(fm_shadow.analysis.substituting, 1u);
    EXPECT_EQ(fm_shadow.analysis.bad_windows, 2u);
    EXPECT_EQ(err, "");
    err = run(window, music, silent);
    EXPECT_EQ(fm_shadow.analysis.substituting, 0u);
    // The third bad window triggers the fallback. The bytes before "reverting" are a UTF-8 dash,
    // and both figures are zero because the shadow was silent.
    EXPECT_EQ(err, "[AUDIO-SHADOW] DEGRADED \xE2\x80\x94 reverting to canon FM: shadow/canon "
                   "correlation 0.00, level ratio 0.00 (driver variant or unsupported feature)\n");
    EXPECT_EQ(fm_shadow.analysis.degrade_count, 1u);
    // After a fallback the shadow must earn its place again with more good windows than the one
    // that sufficed at first, and both counters start from zero.
    EXPECT_EQ(fm_shadow.analysis.required_good, 2u);
    EXPECT_EQ(fm_shadow.analysis.good_windows, 0u);
    EXPECT_EQ(fm_shadow.analysis.bad_windows, 0u);
    EXPECT_EQ(fm_shadow.analysis.pending_message[0], '\0');
    // Printed once: more bad windows while listening say nothing.
    EXPECT_EQ(run(window, music, silent), "");

    // Now two good windows in a row are needed.
    frame = 0;
    // This window still opens with 889 frames of the silent shadow, about 1.4% of it, and must
    // count as good all the same.
    run(window, music, same_plus_one);
    EXPECT_EQ(fm_shadow.analysis.substituting, 0u);
    EXPECT_EQ(fm_shadow.analysis.good_windows, 1u);
    run(window, music, same_plus_one);
    EXPECT_EQ(fm_shadow.analysis.substituting, 1u);
}

TEST_F(FmShadowTest, OneGoodWindowOffsetsOneBadOne) {
    run(window, music, music);
    ASSERT_EQ(fm_shadow.analysis.substituting, 1u);
    const auto silent = [](int) { return 0.0; };
    run(2 * window, music, silent);
    // Takes the bad count from 2 back to 1 and not to 0. The next bad window makes it 2, still
    // substituting, and the one after reaches 3 and falls back.
    run(window, music, music);
    EXPECT_EQ(fm_shadow.analysis.bad_windows, 1u);
    run(window, music, silent);
    EXPECT_EQ(fm_shadow.analysis.substituting, 1u);
    run(window, music, silent);
    EXPECT_EQ(fm_shadow.analysis.substituting, 0u);
}

TEST_F(FmShadowTest, TwoToOneLevelCalibratesTheGainToOneHalf) {
    // The shape matches perfectly and only the level is off, which is the case calibration can
    // correct. The peak of 28,000 still fits 16 bits.
    const auto twice = [](int i) { return 2 * music(i); };
    for (int w = 1; w <= 3; ++w) {
        run(window, music, twice);
        EXPECT_NEAR(fm_shadow.analysis.last_ratio, 2.0, 0.02);
        EXPECT_EQ(fm_shadow.analysis.cal_attempts, static_cast<std::uint32_t>(w));
        EXPECT_EQ(fm_shadow.analysis.substituting, 0u);
    }
    // Three windows with the same ratio settle the gain at its inverse, 1 / 2.0 = 0.5. Until then
    // the doubled level keeps the shadow out.
    EXPECT_EQ(fm_shadow.analysis.calibrated, 1);
    EXPECT_NEAR(fm_shadow.analysis.gain, 0.5, 0.005);
    // With the gain applied the next window agrees and substitution starts.
    run(window, music, twice);
    EXPECT_NEAR(fm_shadow.analysis.last_ratio, 1.0, 0.02);
    EXPECT_EQ(fm_shadow.analysis.substituting, 1u);
    run(889, music, twice);
    EXPECT_NEAR(last_out, last_in, 1.0);   // 2 x shadow x 0.5
}

TEST_F(FmShadowTest, SilenceNeverDecides) {
    const auto quiet = [](int i) { return (i & 1) ? 30.0 : -30.0; };   // level 0.0009
    for (int w = 0; w < 3; ++w) run(window, quiet, quiet);
    EXPECT_EQ(fm_shadow.analysis.substituting, 0u);
    EXPECT_EQ(fm_shadow.analysis.good_windows, 0u);
    // The two signals are identical, so a scored window would have shown a high correlation. The
    // value still at its reset zero means that none was scored.
    EXPECT_EQ(fm_shadow.analysis.last_correlation, 0.0f);
    EXPECT_EQ(fm_shadow.analysis.write_index, 0u);
}

TEST_F(FmShadowTest, UncorrelatedShapeAtTheRightLevelIsBad) {
    // The shadow swells while the canonical output fades, at the same mean level.
    const auto opposite = [](int i) {
        // Mirrors music() about 8,000: at frame 4,096 the shadow is at 2,000 while the canonical
        // output is at 14,000. Over whole swells both average 8,000, so the level ratio cannot
        // give the mismatch away.
        const double env = 8000 - 6000 * std::sin(i * 2 * 3.14159265358979 / 16384.0);
        return (i & 1) ? env : -env;
    };
    run(window, music, opposite);
    EXPECT_LT(fm_shadow.analysis.last_correlation, 0.5);
    EXPECT_NEAR(fm_shadow.analysis.last_ratio, 1.0, 0.05);
    EXPECT_EQ(fm_shadow.analysis.uncorrelated, 1);
    EXPECT_EQ(fm_shadow.analysis.substituting, 0u);
}

TEST_F(FmShadowTest, ConstantCanonicalEnvelopeCountsAsCorrelationOne) {
    // Followers already settled on a steady tone; the shadow's shape does not matter.
    FmShadowAnalysis& a = fm_shadow.analysis;
    // Starting the followers at the level of the input avoids a rise at the beginning. The
    // canonical envelope then has no variation, and a plain correlation would divide by zero; the
    // analysis has to report 1 instead.
    a.env_canon[0] = a.env_canon[1] = 0.25f;
    a.env_shadow[0] = a.env_shadow[1] = 0.25f;
    // Values the analysis should not return here, so the checks below prove that both results were
    // written.
    float c = -1, r = -1;
    int completed = 0;
    for (int i = 0; i < window; ++i) {
        // The shadow drifts between 0.20 and 0.30, about three times per window, so its mean stays
        // close enough to 0.25 for the ratio check.
        const float s = 0.25f + 0.05f * std::sin(i * 0.0003f);
        completed += fm_shadow_analyse(0.25f, -0.25f, s, s, &c, &r);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(c, 1.0f);
    EXPECT_NEAR(r, 1.0, 0.05);
}

}   // namespace

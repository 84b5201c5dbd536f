// The PSG: register writes, tone pitch (also against libgme's independent SN76489 model),
// the noise generator, clocking and the buffer, the save-state block and the sub-hash.
#include <gme/gme.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "audio.h"
#include "audio_test_util.h"
#include "bytes.h"

using namespace audio_test;

namespace {

constexpr double psg_rate = 223721.0;   // samples a second: the master clock / 240

class Psg : public ::testing::Test {
  protected:
    void SetUp() override { psg_reset(); }
};

void write_bytes(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) psg_write(b);
}

// Tone channel 0 at full volume with the given 10-bit period, by latch and data byte.
void set_tone0(std::uint16_t period) {
    write_bytes({static_cast<std::uint8_t>(0x80 | (period & 0x0F)),
                 static_cast<std::uint8_t>((period >> 4) & 0x3F), 0x90});
}

std::vector<std::int16_t> run_samples(std::size_t n) {
    std::vector<std::int16_t> out(n);
    for (auto& s : out) s = psg_sample();
    return out;
}

TEST_F(Psg, PowerOnState) {
    const PsgState& s = psg.regs;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.period[i], 1);
        EXPECT_EQ(s.counter[i], 1);
        EXPECT_EQ(s.flip_flop[i], 0);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.attenuation[i], 15);
    EXPECT_EQ(s.noise_control, 0);
    EXPECT_EQ(s.noise_counter, 16);
    EXPECT_EQ(s.noise_shift, 0x8000);
    EXPECT_EQ(s.latched, 0);
    EXPECT_EQ(s.filter_out, 0);
    EXPECT_EQ(s.filter_in, 0);
    EXPECT_EQ(psg.remainder, 0u);
    EXPECT_EQ(psg_samples_available(), 0u);
}

TEST_F(Psg, LatchAndDataBytes) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint16_t period[3];
        std::uint8_t attenuation[4];
        std::uint8_t noise_control;
        std::uint8_t latched;
    };
    const Case cases[] = {
        {"$9F silences channel 0", {0x90, 0x9F}, {1, 1, 1}, {15, 15, 15, 15}, 0, 1},
        {"tone latch sets the low four bits", {0x8A}, {0x00A, 1, 1}, {15, 15, 15, 15}, 0, 0},
        {"data after a tone latch sets the upper six",
         {0x8A, 0x3F},
         {0x3FA, 1, 1},
         {15, 15, 15, 15},
         0,
         0},
        {"data byte bit 6 is ignored", {0x85, 0x7F}, {0x3F5, 1, 1}, {15, 15, 15, 15}, 0, 0},
        {"a later latch keeps the upper bits",
         {0x8F, 0x3F, 0x81},
         {0x3F1, 1, 1},
         {15, 15, 15, 15},
         0,
         0},
        {"channel 2 period", {0xC5, 0x12}, {1, 1, 0x125}, {15, 15, 15, 15}, 0, 4},
        {"data after an attenuation latch", {0xB0, 0x07}, {1, 1, 1}, {15, 7, 15, 15}, 0, 3},
        {"noise attenuation", {0xF3}, {1, 1, 1}, {15, 15, 15, 3}, 0, 7},
        {"$E4 white noise rate 0", {0xE4}, {1, 1, 1}, {15, 15, 15, 15}, 4, 6},
        {"data byte to the noise register", {0xE0, 0x05}, {1, 1, 1}, {15, 15, 15, 15}, 5, 6},
    };
    for (const Case& c : cases) {
        psg_reset();
        psg.regs.noise_shift = 0x1234;   // shows whether the write reset the register
        for (std::uint8_t b : c.bytes) psg_write(b);
        const PsgState& s = psg.regs;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.period[i], c.period[i]) << c.name << " ch" << i;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s.attenuation[i], c.attenuation[i]) << c.name << " ch" << i;
        EXPECT_EQ(s.noise_control, c.noise_control) << c.name;
        EXPECT_EQ(s.latched, c.latched) << c.name;
        const bool touches_noise = (c.latched >> 1) == 3 && (c.latched & 1) == 0;
        EXPECT_EQ(s.noise_shift, touches_noise ? 0x8000 : 0x1234) << c.name;
    }
}

TEST_F(Psg, ToneFrequencyFollowsThePeriod) {
    for (std::uint16_t period : {2, 4, 16, 64, 127, 254, 500, 1023}) {
        psg_reset();
        set_tone0(period);
        const auto out = run_samples(static_cast<std::size_t>(psg_rate));   // one second
        const double expected = psg_rate / (2.0 * period);
        const double measured = measure_frequency(out.data(), out.size(), psg_rate, 2000);
        EXPECT_NEAR(measured / expected, 1.0, 0.001) << "period " << period;
    }
}

// libgme's SN76489 as a reference: play the same register bytes through a VGM stream at
// the PSG's clock (3,579,536 Hz, the master clock / 15) and compare the pitch.
double gme_tone_frequency(std::uint16_t period) {
    const int rate = 44100;
    const std::uint32_t total = 2 * rate;
    std::vector<std::uint8_t> vgm(0x40, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) { store_le32(vgm.data() + at, v); };
    std::memcpy(vgm.data(), "Vgm ", 4);
    put32(0x08, 0x110);
    put32(0x0C, 3579536);
    put32(0x18, total);
    vgm[0x28] = 0x09;   // noise feedback taps and register width, as the console's
    vgm[0x2A] = 16;
    for (std::uint8_t b :
         {static_cast<std::uint8_t>(0x80 | (period & 0x0F)),
          static_cast<std::uint8_t>((period >> 4) & 0x3F), static_cast<std::uint8_t>(0x90)}) {
        vgm.push_back(0x50);
        vgm.push_back(b);
    }
    for (std::uint32_t left = total; left > 0;) {
        const std::uint32_t n = left > 60000 ? 60000 : left;
        vgm.push_back(0x61);
        vgm.push_back(static_cast<std::uint8_t>(n));
        vgm.push_back(static_cast<std::uint8_t>(n >> 8));
        left -= n;
    }
    vgm.push_back(0x66);
    put32(0x04, static_cast<std::uint32_t>(vgm.size() - 4));

    Music_Emu* emu = nullptr;
    if (gme_open_data(vgm.data(), static_cast<long>(vgm.size()), &emu, rate) != nullptr) return 0;
    gme_ignore_silence(emu, 1);
    double f = 0;
    if (gme_start_track(emu, 0) == nullptr) {
        std::vector<short> stereo(2 * (total - rate / 10));
        if (gme_play(emu, static_cast<int>(stereo.size()), stereo.data()) == nullptr) {
            std::vector<std::int16_t> left(stereo.size() / 2);
            for (std::size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
            f = measure_frequency(left.data(), left.size(), rate, rate / 5);
        }
    }
    gme_delete(emu);
    return f;
}

TEST_F(Psg, PitchAgreesWithLibgme) {
    for (std::uint16_t period : {16, 64, 254, 1023}) {
        psg_reset();
        set_tone0(period);
        const auto out = run_samples(static_cast<std::size_t>(psg_rate));
        const double ours = measure_frequency(out.data(), out.size(), psg_rate, 2000);
        const double theirs = gme_tone_frequency(period);
        ASSERT_GT(theirs, 0) << "libgme did not play the VGM stream";
        EXPECT_NEAR(ours / theirs, 1.0, 0.001) << "period " << period;
    }
}

TEST_F(Psg, PeriodZeroActsAsOne) {
    // The tones and the rate-3 noise (which reloads from channel 2) must step exactly as
    // with a period of 1.
    auto trace = [](std::initializer_list<std::uint8_t> setup) {
        psg_reset();
        write_bytes(setup);
        std::vector<std::uint32_t> t;
        for (int i = 0; i < 400; ++i) {
            psg_sample();
            const PsgState& s = psg.regs;
            t.push_back(s.flip_flop[0] | s.flip_flop[1] << 1 | s.flip_flop[2] << 2 |
                        static_cast<std::uint32_t>(s.noise_shift) << 8);
            t.push_back(static_cast<std::uint32_t>(s.counter[2] + s.noise_counter * 4096));
        }
        return t;
    };
    const auto one = trace({0x81, 0x00, 0xA1, 0x00, 0xC1, 0x00, 0xE7});
    const auto zero = trace({0x80, 0x00, 0xA0, 0x00, 0xC0, 0x00, 0xE7});
    ASSERT_EQ(psg.regs.period[2], 0);
    EXPECT_EQ(zero, one);
}

// Sample numbers (1-based) at which the noise register shifted within the first n samples.
std::vector<std::size_t> noise_shift_times(std::size_t n, std::size_t change_at = 0,
                                           std::initializer_list<std::uint8_t> change = {}) {
    std::vector<std::size_t> times;
    std::uint16_t last = psg.regs.noise_shift;
    for (std::size_t i = 1; i <= n; ++i) {
        psg_sample();
        if (psg.regs.noise_shift != last) times.push_back(i);
        last = psg.regs.noise_shift;
        if (i == change_at)
            for (std::uint8_t b : change) psg_write(b);
    }
    return times;
}

TEST_F(Psg, NoiseShiftsOnEverySecondReload) {
    struct Case {
        const char* name;
        std::uint8_t control_byte;
        std::vector<std::size_t> shifts;   // the power-on counter of 16 runs out first
    };
    const Case cases[] = {
        {"rate 0", 0xE4, {16, 48, 80, 112}},
        {"rate 1", 0xE5, {16, 80, 144, 208}},
        {"rate 2", 0xE6, {16, 144, 272, 400}},
    };
    for (const Case& c : cases) {
        psg_reset();
        psg_write(c.control_byte);
        EXPECT_EQ(noise_shift_times(c.shifts.back()), c.shifts) << c.name;
    }
}

TEST_F(Psg, NoiseRate3ReadsChannel2PeriodAtEachReload) {
    write_bytes({0xC4, 0x06, 0xE7});   // channel 2 period 100, white noise at rate 3
    EXPECT_EQ(noise_shift_times(420), (std::vector<std::size_t>{16, 216, 416}));
    // Reloads at 16, 116, 216, ...; a new period written at sample 150 takes effect at the
    // reload of sample 216.
    psg_reset();
    write_bytes({0xC4, 0x06, 0xE7});
    EXPECT_EQ(noise_shift_times(420, 150, {0xC2, 0x03}),
              (std::vector<std::size_t>{16, 216, 316, 416}));
}

TEST_F(Psg, WhiteNoiseRegisterSequence) {
    // From 0x8000 the single bit walks down untouched until it reaches bit 3; from then on
    // bit 0 XOR bit 3 feeds bit 15.
    struct Step {
        int shifts;
        std::uint16_t reg;
        std::uint8_t out;
    };
    const Step steps[] = {{1, 0x4000, 0},  {12, 0x0008, 0}, {13, 0x8004, 0}, {14, 0x4002, 0},
                          {15, 0x2001, 1}, {16, 0x9000, 0}, {25, 0x0048, 0}, {26, 0x8024, 0}};
    psg_write(0xE4);
    int done = 0;
    std::size_t sample = 0;
    for (const Step& s : steps) {
        // Shift k happens at sample 16 + 32 (k - 1) at rate 0.
        const std::size_t target = 16 + 32 * static_cast<std::size_t>(s.shifts - 1);
        while (sample < target) {
            psg_sample();
            ++sample;
        }
        done = s.shifts;
        EXPECT_EQ(psg.regs.noise_shift, s.reg) << "after " << done << " shifts";
        EXPECT_EQ(psg.regs.noise_output, s.out) << "after " << done << " shifts";
    }
}

TEST_F(Psg, PeriodicNoiseIsOneShiftInSixteen) {
    psg_write(0xE0);   // periodic, rate 0
    std::vector<std::uint8_t> outs;
    std::uint16_t last = psg.regs.noise_shift;
    while (outs.size() < 64) {
        psg_sample();
        if (psg.regs.noise_shift != last) outs.push_back(psg.regs.noise_output);
        last = psg.regs.noise_shift;
    }
    for (std::size_t k = 1; k <= outs.size(); ++k)
        EXPECT_EQ(outs[k - 1], k % 16 == 15 ? 1 : 0) << "shift " << k;
}

TEST_F(Psg, SilenceDecaysToZeroAndStays) {
    write_bytes({0x90, 0xB0, 0xD0, 0xF0, 0x85, 0x01});
    run_samples(3000);
    write_bytes({0x9F, 0xBF, 0xDF, 0xFF});
    const auto out = run_samples(3000);
    EXPECT_EQ(out.back(), 0);
    for (std::size_t i = 2000; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "sample " << i;
}

// While every channel is muted psg_clock moves the generators without mixing; the
// samples, the record and what the chip plays once un-muted must be exactly those of
// running psg_sample one sample at a time.
TEST_F(Psg, MutedRunsMatchSampleBySampleAndUnmuteInPhase) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> setup;   // written before the muted run
    };
    const Case cases[] = {
        {"power-on state", {}},
        {"tones 0, 1 and 1023, white noise at rate 0", {0x80, 0x00, 0xA1, 0x00, 0xCF, 0x3F, 0xE4}},
        {"short periods, white noise from channel 2", {0x85, 0x00, 0xA3, 0x01, 0xC7, 0x00, 0xE7}},
        {"periodic noise at rate 2", {0x8A, 0x12, 0xA0, 0x05, 0xC9, 0x20, 0xE2}},
        {"periodic noise from channel 2", {0x81, 0x00, 0xA2, 0x00, 0xC3, 0x00, 0xE3}},
        // Loud first, then muted: the low-pass decays inside the muted run.
        {"muted after playing", {0x90, 0xB0, 0xD0, 0xF0, 0x8C, 0x0A, 0xA7, 0x02, 0xC1, 0x01, 0xE5}},
    };
    constexpr std::uint32_t muted_clocks = 3 * 895780 + 1234;
    constexpr std::size_t muted_samples = muted_clocks / 240;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto prepare = [&] {
            psg_reset();
            for (std::uint8_t b : c.setup) psg_write(b);
            run_samples(500);
            write_bytes({0x9F, 0xBF, 0xDF, 0xFF});
        };
        std::vector<std::int16_t> muted(psg_buffer_samples), loud(psg_buffer_samples);

        // Through psg_clock, in three pieces of different lengths.
        prepare();
        std::vector<std::int16_t> clocked;
        for (std::uint32_t n : {895780u, 17u, muted_clocks - 895780u - 17u}) {
            psg_clock(n);
            const std::size_t got = psg_read_samples(muted.data(), muted.size());
            clocked.insert(clocked.end(), muted.begin(), muted.begin() + got);
        }
        const PsgState clocked_state = psg.regs;
        const std::uint64_t clocked_hash = psg_state_hash();
        write_bytes({0x90, 0xB4, 0xD8, 0xF2});
        psg_clock(240 * 6000);
        const std::size_t clocked_loud = psg_read_samples(loud.data(), loud.size());
        const std::vector<std::int16_t> clocked_after(loud.begin(), loud.begin() + clocked_loud);

        // One sample at a time.
        prepare();
        const std::vector<std::int16_t> stepped = run_samples(muted_samples);
        psg.remainder = muted_clocks % 240;
        ASSERT_EQ(clocked.size(), stepped.size());
        EXPECT_EQ(clocked, stepped);
        EXPECT_EQ(std::memcmp(&clocked_state, &psg.regs, sizeof clocked_state), 0);
        EXPECT_EQ(clocked_hash, psg_state_hash());
        write_bytes({0x90, 0xB4, 0xD8, 0xF2});
        const std::vector<std::int16_t> stepped_after = run_samples(clocked_loud);
        EXPECT_EQ(clocked_after, stepped_after);
        EXPECT_NE(std::count(stepped_after.begin(), stepped_after.end(), 0),
                  static_cast<std::ptrdiff_t>(stepped_after.size()));
    }
}

// psg_clock runs the stretches between counter expiries as the low-pass alone: the
// samples and the record must be exactly those of psg_sample one sample at a time, with
// long and short periods, noise of every kind, and outputs that change in mid-run.
TEST_F(Psg, PlayingRunsMatchSampleBySample) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> setup;
    };
    const Case cases[] = {
        {"one long tone", {0x8E, 0x3F, 0x90}},
        {"three tones, white noise at rate 1",
         {0x8C, 0x0A, 0x92, 0xA7, 0x02, 0xB5, 0xC1, 0x01, 0xD3, 0xE5, 0xF4}},
        {"periods 0 and 1 beside a long one",
         {0x80, 0x00, 0x90, 0xA1, 0x00, 0xB0, 0xCF, 0x3F, 0xD0}},
        {"white noise from channel 2", {0xC7, 0x00, 0xDF, 0xE7, 0xF0}},
        {"periodic noise at rate 2, loud", {0xE2, 0xF0}},
        {"tone at the loudest, the rest muted", {0x85, 0x10, 0x90, 0xBF, 0xDF, 0xFF}},
    };
    const std::uint32_t runs[] = {895780, 17, 240 * 3, 895780 + 1234};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto prepare = [&] {
            psg_reset();
            for (std::uint8_t b : c.setup) psg_write(b);
        };
        prepare();
        std::vector<std::int16_t> clocked, sink(psg_buffer_samples);
        for (std::uint32_t n : runs) {
            psg_clock(n);
            const std::size_t got = psg_read_samples(sink.data(), sink.size());
            clocked.insert(clocked.end(), sink.begin(), sink.begin() + got);
            psg_write(0x9A);   // channel 0 quieter from here on, between calls
        }
        const PsgState clocked_state = psg.regs;

        prepare();
        std::vector<std::int16_t> stepped;
        std::uint32_t remainder = 0;
        for (std::uint32_t n : runs) {
            const std::uint32_t samples = (n + remainder) / 240;
            remainder = (n + remainder) % 240;
            const auto part = run_samples(samples);
            stepped.insert(stepped.end(), part.begin(), part.end());
            psg_write(0x9A);
        }
        ASSERT_EQ(clocked.size(), stepped.size());
        EXPECT_EQ(clocked, stepped);
        EXPECT_EQ(std::memcmp(&clocked_state, &psg.regs, sizeof clocked_state), 0);
        EXPECT_GT(
            std::count_if(stepped.begin(), stepped.end(), [](std::int16_t v) { return v > 0; }),
            100);
    }
}

// A held note brings the low-pass back to the same state at each flip, and psg_clock
// reuses the runs it has worked out: runs cut short by the calls, then the same note in
// whole runs (the kept runs extended), then a louder note over the first one's states,
// must each give exactly the samples of psg_sample one sample at a time.
TEST_F(Psg, HeldNotesMatchSampleBySampleHoweverTheRunsAreCut) {
    struct Pass {
        const char* name;
        std::uint16_t period;
        std::uint8_t volume;             // attenuation byte of channel 0
        std::uint32_t clocks_per_call;   // 0 = the whole stretch in one call
    };
    const Pass passes[] = {
        {"cut into calls of 7 samples", 40, 0x92, 240 * 7},
        {"whole runs over the kept ones", 40, 0x92, 0},
        {"a louder note", 40, 0x90, 240 * 13 + 5},
        {"a note longer than a kept run", 700, 0x90, 0},
    };
    constexpr std::uint32_t stretch = 240 * 6000;
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.name);
        const auto prepare = [&] {
            psg_reset();
            set_tone0(p.period);
            psg_write(p.volume);
        };
        prepare();
        std::vector<std::int16_t> clocked, sink(psg_buffer_samples);
        const std::uint32_t step = p.clocks_per_call ? p.clocks_per_call : stretch;
        for (std::uint32_t done = 0; done < stretch; done += step) {
            psg_clock(std::min(step, stretch - done));
            const std::size_t got = psg_read_samples(sink.data(), sink.size());
            clocked.insert(clocked.end(), sink.begin(), sink.begin() + got);
        }
        const PsgState clocked_state = psg.regs;

        prepare();
        const std::vector<std::int16_t> stepped = run_samples(clocked.size());
        EXPECT_EQ(clocked, stepped);
        EXPECT_EQ(std::memcmp(&clocked_state, &psg.regs, sizeof clocked_state), 0);
    }
}

TEST_F(Psg, ClockingAndTheRemainder) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> runs;
        std::size_t samples;
        std::uint32_t remainder;
    };
    const Case cases[] = {
        {"239 clocks", {239}, 0, 239},
        {"240 clocks", {240}, 1, 0},
        {"239 then 1", {239, 1}, 1, 0},
        {"zero clocks", {0}, 0, 0},
        {"a frame", {895780}, 3732, 100},
        {"a frame in runs of 7", std::vector<std::uint32_t>(127968, 7), 3732, 96},
        {"two frames", {895780, 895780}, 7464, 200},
    };
    for (const Case& c : cases) {
        psg_reset();
        std::size_t total = 0;
        std::vector<std::int16_t> sink(psg_buffer_samples);
        for (std::uint32_t n : c.runs) {
            psg_clock(n);
            total += psg_read_samples(sink.data(), sink.size());
        }
        EXPECT_EQ(total, c.samples) << c.name;
        EXPECT_EQ(psg.remainder, c.remainder) << c.name;
    }
}

TEST_F(Psg, FullBufferStopsTheGeneratorsButNotTime) {
    set_tone0(300);
    psg_clock(240 * 8000 + 17);
    EXPECT_EQ(psg_samples_available(), 8000u);
    psg_clock(240 * 500);   // only 192 fit
    EXPECT_EQ(psg_samples_available(), 8192u);
    const PsgState before = psg.regs;
    psg_clock(240 * 10 + 100);
    EXPECT_EQ(std::memcmp(&before, &psg.regs, sizeof before), 0);
    EXPECT_EQ(psg.remainder, 117u);

    // Reading everything resets the count and the read index.
    std::vector<std::int16_t> dst(9000);
    EXPECT_EQ(psg_read_samples(dst.data(), 100), 100u);
    EXPECT_EQ(psg_samples_available(), 8092u);
    EXPECT_EQ(psg_read_samples(nullptr, 100), 0u);
    EXPECT_EQ(psg_read_samples(dst.data(), 0), 0u);
    EXPECT_EQ(psg_read_samples(dst.data(), dst.size()), 8092u);
    EXPECT_EQ(psg.buffered, 0u);
    EXPECT_EQ(psg.read_index, 0u);
}

TEST_F(Psg, HashOfThePowerOnState) {
    std::vector<std::uint8_t> b;
    for (int i = 0; i < 3; ++i) append_le(b, 1, 2);   // periods
    for (int i = 0; i < 3; ++i) append_le(b, 1, 4);   // tone counters
    append_le(b, 0, 3);                               // flip-flops
    append_le(b, 0x0F0F0F0F, 4);                      // attenuations
    append_le(b, 0, 1);                               // noise control
    append_le(b, 16, 4);                              // noise counter
    append_le(b, 0x8000, 2);                          // shift register
    append_le(b, 0, 3);                               // toggle, output bit, latched register
    append_le(b, 0, 8);                               // filter output, input
    append_le(b, 0, 4);                               // clock remainder
    EXPECT_EQ(psg_state_hash(), reference_fnv(b));

    // Padding is not hashed; every field and the remainder are.
    psg.regs.pad0[1] = 0x55;
    psg.regs.pad1[2] = 0xAA;
    EXPECT_EQ(psg_state_hash(), reference_fnv(b));
    psg.remainder = 1;
    EXPECT_NE(psg_state_hash(), reference_fnv(b));
}

// A scratch file holding what psg_state_write produced, editable before reading back.
struct Block {
    std::uint8_t bytes[psg_state_block_bytes];
};

Block save_block() {
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    EXPECT_EQ(psg_state_write(f), 1);
    EXPECT_EQ(std::ftell(f), static_cast<long>(psg_state_block_bytes));
    std::rewind(f);
    Block b{};
    EXPECT_EQ(std::fread(b.bytes, 1, sizeof b.bytes, f), sizeof b.bytes);
    std::fclose(f);
    return b;
}

int load_block(const std::uint8_t* bytes, std::size_t n) {
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes, 1, n, f);
    std::rewind(f);
    const int ok = psg_state_read(f);
    std::fclose(f);
    return ok;
}

void set_busy_state() {
    write_bytes({0x8D, 0x1A, 0x93, 0xA7, 0x02, 0xB9, 0xC1, 0x3F, 0xD5, 0xE6, 0xF2});
    psg_clock(240 * 777 + 51);
}

TEST_F(Psg, SaveStateRoundTripContinuesIdentically) {
    set_busy_state();
    const Block saved = save_block();
    // The block is the record byte for byte, then the remainder little-endian.
    EXPECT_EQ(std::memcmp(saved.bytes, &psg.regs, sizeof(PsgState)), 0);
    EXPECT_EQ(saved.bytes[48], 51);
    EXPECT_EQ(saved.bytes[49] | saved.bytes[50] | saved.bytes[51], 0);
    const std::uint64_t hash = psg_state_hash();
    const auto expected = run_samples(5000);

    psg_reset();
    write_bytes({0x9F, 0x80, 0x00, 0x90});
    psg_clock(240 * 30);
    ASSERT_EQ(load_block(saved.bytes, sizeof saved.bytes), 1);
    EXPECT_EQ(psg_state_hash(), hash);
    EXPECT_EQ(psg.remainder, 51u);
    EXPECT_EQ(psg_samples_available(), 0u);   // the buffer is emptied, not saved
    EXPECT_EQ(run_samples(5000), expected);
}

TEST_F(Psg, LoadRefusesShortOrImpossibleBlocksAndChangesNothing) {
    set_busy_state();
    const Block good = save_block();
    auto with = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        Block b = good;
        std::size_t i = at;
        for (std::uint8_t v : bytes) b.bytes[i++] = v;
        return b;
    };
    struct Case {
        const char* name;
        Block block;
        std::size_t length;
    };
    const Case cases[] = {
        {"one byte short", good, psg_state_block_bytes - 1},
        {"empty", good, 0},
        {"attenuation 16 on channel 0", with(23, {16}), psg_state_block_bytes},
        {"attenuation $FF on the noise", with(26, {0xFF}), psg_state_block_bytes},
        {"tone counter 0", with(8, {0, 0, 0, 0}), psg_state_block_bytes},
        {"tone counter at the bottom of its range", with(12, {0, 0, 0, 0x80}),
         psg_state_block_bytes},
        {"noise counter negative", with(28, {0xFF, 0xFF, 0xFF, 0xFF}), psg_state_block_bytes},
        {"period above 10 bits", with(0, {0x00, 0x04}), psg_state_block_bytes},
        {"flip-flop 2", with(21, {2}), psg_state_block_bytes},
        {"remainder 240", with(48, {240, 0, 0, 0}), psg_state_block_bytes},
    };
    // Some samples stay buffered, to show a failed load does not empty the buffer either.
    const std::size_t buffered = psg_samples_available();
    ASSERT_GT(buffered, 0u);
    for (const Case& c : cases) {
        const PsgState before = psg.regs;
        const std::uint32_t remainder = psg.remainder;
        testing::internal::CaptureStderr();
        EXPECT_EQ(load_block(c.block.bytes, c.length), 0) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.length == psg_state_block_bytes) {
            EXPECT_NE(err.find("[LOAD] PSG block refused"), std::string::npos) << c.name;
        }
        EXPECT_EQ(std::memcmp(&before, &psg.regs, sizeof before), 0) << c.name;
        EXPECT_EQ(psg.remainder, remainder) << c.name;
        EXPECT_EQ(psg_samples_available(), buffered) << c.name;
    }
    // The unedited block loads.
    EXPECT_EQ(load_block(good.bytes, sizeof good.bytes), 1);
}

}   // namespace

// Tests of the FM synthesis core against the chip's published behaviour: pitch from
// fnum/block/multiple/detune, envelope rates, SSG-EG shapes, LFO depths, channel-3
// special mode, the DAC, output offsets of both variants, register addressing, and the
// state format.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fm_core.h"
#include "fm_reference_core.h"
#include "fm_test_util.h"

using namespace fm_test;

namespace {

struct Core {
    FmCore c;
    explicit Core(FmVariant v = FmVariant::ym2612) { fm_core_init(&c, v); }
    void gen(int n = 1) {
        std::int32_t o[2];
        for (int i = 0; i < n; ++i) fm_core_generate(&c, o);
    }
};

// Frequency of a signal from its rising zero crossings (linearly interpolated).
double measure_frequency(const std::vector<std::int32_t>& s) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double t = static_cast<double>(i - 1) +
                             static_cast<double>(-s[i - 1]) / static_cast<double>(s[i] - s[i - 1]);
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * fm_sample_rate / (last - first);
}

TEST(FmCore, PitchFollowsFnumBlockMultipleAndDetune) {
    // Phase increment per sample = ((fnum << block) >> 1 + detune) x multiple (x1/2 for
    // 0) on a 20-bit accumulator; detune from the datasheet table by key code.
    struct Case {
        const char* name;
        std::uint16_t fnum;
        std::uint8_t block, mul, dt;
        double inc;
    } cases[] = {
        {"middle C, block 4", 644, 4, 1, 0, 5152},
        {"block 0 halves", 300, 0, 1, 0, 150},
        {"multiple 0 is x1/2", 1000, 2, 0, 0, 1000},
        {"multiple 3", 700, 5, 3, 0, 33600},
        {"detune +3 at key code 31 adds 22", 1200, 7, 1, 3, 76822},
        {"detune -3 at key code 31 takes 22", 1200, 7, 1, 7, 76778},
        {"detune +1 at key code 18 adds 3", 1100, 4, 1, 1, 8803},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Core core;
        ChannelPatch p = sine_patch();
        p.op[3].mul = k.mul;
        p.op[3].dt = k.dt;
        fm_patch(&core.c, 0, p);
        fm_freq(&core.c, 0, k.fnum, k.block);
        fm_key(&core.c, 0, 0xF);
        std::vector<std::int32_t> s;
        for (int i = 0; i < 53267; ++i) {
            core.gen();
            s.push_back(fm_core_channel_output(&core.c, 0));
        }
        const double expected = k.inc * fm_sample_rate / 1048576.0;
        EXPECT_NEAR(measure_frequency(s), expected, expected * 0.0005);
    }
}

// Samples an envelope needs to move by `amount` at a rate, from the published rate
// table: an update every 2^(11 - rate/4) envelope ticks (shift 0 from rate 48), one tick
// every 3 samples, the increments of the rate's 8-step pattern (average 4/8, 5/8, 6/8
// and 7/8 for rate & 3 below 48; 1, 1.25, 1.5, 1.75 times 1, 2, 4 from 48).
double eg_samples(int rate, double amount, double factor, double* tolerance) {
    double avg, shift;
    if (rate < 48) {
        avg = (rate < 4 ? 4 : 4 + (rate & 3)) / 8.0;
        shift = 11 - rate / 4;
    } else {
        avg = (1 + (rate & 3) / 4.0) * std::pow(2.0, (rate - 48) / 4);
        shift = 0;
    }
    const double tick = std::pow(2.0, shift) * 3;
    *tolerance = 8 * tick + 3;   // one pattern cycle, whatever the counter's phase
    return amount / (avg * factor) * tick;
}

int samples_until(Core& core, int op, bool (*done)(const FmOperator&), int limit) {
    for (int n = 0; n < limit; ++n) {
        if (done(core.c.ch[0].op[op])) return n;
        core.gen();
    }
    return -1;
}

TEST(FmCore, DecaySustainAndReleaseFollowTheRateTable) {
    struct Case {
        const char* name;
        std::uint8_t dr, sr, sl, rr, ks;
        std::uint16_t fnum;
        std::uint8_t block;
        bool release;
        int rate;
    } cases[] = {
        {"decay 10 at key code 0", 10, 0, 15, 15, 0, 100, 0, false, 20},
        {"decay 14, key code 19, KS 0 adds 2", 14, 0, 15, 15, 0, 1200, 4, false, 30},
        {"decay 14, key code 19, KS 3 adds 19", 14, 0, 15, 15, 3, 1200, 4, false, 47},
        {"decay 25 at key code 0 (fast table)", 25, 0, 15, 15, 0, 100, 0, false, 50},
        {"sustain rate 12 after SL 0", 0, 12, 0, 15, 0, 100, 0, false, 24},
        {"release 9 is rate 4 x 9 + 2", 0, 0, 0, 9, 0, 100, 0, true, 38},
        {"release 5 is rate 4 x 5 + 2", 0, 0, 0, 5, 0, 100, 0, true, 22},
        {"release 13 is rate 4 x 13 + 2", 0, 0, 0, 13, 0, 100, 0, true, 54},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Core core;
        ChannelPatch p = sine_patch();
        OpPatch& o = p.op[3];
        o.ar = 31;
        o.dr = k.dr;
        o.sr = k.sr;
        o.sl = k.sl;
        o.rr = k.rr;
        o.ks = k.ks;
        fm_patch(&core.c, 0, p);
        fm_freq(&core.c, 0, k.fnum, k.block);
        fm_key(&core.c, 0, 0xF);
        EXPECT_EQ(core.c.ch[0].op[3].att, 0) << "attack rate 62 and above starts at full level";
        if (k.release) {
            core.gen(100);
            ASSERT_EQ(core.c.ch[0].op[3].att, 0);
            fm_key(&core.c, 0, 0);
        }
        double tol;
        const double expected = eg_samples(k.rate, 512, 1, &tol);
        const int n = samples_until(
            core, 3, [](const FmOperator& op) { return op.att >= 512; },
            static_cast<int>(expected * 2) + 1000);
        EXPECT_NEAR(n, expected, tol);
    }
}

TEST(FmCore, AttackTimeHalvesEveryFourRateStepsAndIsInstantAt62) {
    // Attack from full attenuation to 0; each +4 in rate halves the update interval.
    auto attack_samples = [](std::uint8_t ar) {
        Core core;
        ChannelPatch p = sine_patch();
        p.op[3].ar = ar;
        p.op[3].dr = 0;
        fm_patch(&core.c, 0, p);
        fm_freq(&core.c, 0, 100, 0);   // key code 0: rate = 2 x AR
        fm_key(&core.c, 0, 0xF);
        return samples_until(
            core, 3, [](const FmOperator& op) { return op.att == 0; }, 2000000);
    };
    const int t8 = attack_samples(8), t10 = attack_samples(10), t12 = attack_samples(12);
    ASSERT_GT(t8, 0);
    EXPECT_NEAR(static_cast<double>(t8) / t10, 2.0, 0.2);
    EXPECT_NEAR(static_cast<double>(t10) / t12, 2.0, 0.2);
    EXPECT_EQ(attack_samples(31), 0);
}

// Peak operator-4 output over a window of samples.
int peak(Core& core, int samples) {
    int m = 0;
    for (int i = 0; i < samples; ++i) {
        core.gen();
        m = std::max(m, std::abs(static_cast<int>(core.c.ch[0].op[3].out)));
    }
    return m;
}

TEST(FmCore, SsgEgShapes) {
    // Each cycle runs the attenuation 0 -> 0x200 at four times the decay increments; the
    // level is read at a quarter and at three quarters of each of three cycles:
    // L = about -12 dB, q = about -36 dB, H = full level, _ = off.
    struct Case {
        std::uint8_t ssg;
        const char* shape;
    } cases[] = {
        {0x8, "LqLqLq"}, {0x9, "Lq____"}, {0xA, "LqqLLq"}, {0xB, "LqHHHH"},
        {0xC, "qLqLqL"}, {0xD, "qLHHHH"}, {0xE, "qLLqqL"}, {0xF, "qL____"},
    };
    // DR = SR = 20 at key code 24 (block 6), KS 0: rate 43.
    double tol;
    const double cycle = eg_samples(43, 512, 4, &tol);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ssg);
        Core core;
        ChannelPatch p = sine_patch();
        OpPatch& o = p.op[3];
        o.ar = 31;
        o.dr = 20;
        o.sr = 20;
        o.sl = 15;
        o.ssg = k.ssg;
        fm_patch(&core.c, 0, p);
        fm_freq(&core.c, 0, 644, 6);   // about 1 kHz: 51 samples a period
        fm_key(&core.c, 0, 0xF);
        std::string shape;
        int pos = 0;
        for (int seg = 0; seg < 3; ++seg) {
            for (double frac : {0.25, 0.75}) {
                const int start = static_cast<int>((seg + frac) * cycle) - 32;
                core.gen(start - pos);
                const int m = peak(core, 64);
                pos = start + 64;
                shape += m >= 5700 ? 'H' : m >= 800 ? 'L' : m >= 48 ? 'q' : '_';
            }
        }
        EXPECT_EQ(shape, k.shape);
    }
}

TEST(FmCore, SsgEgRepeatRestartsThePhaseOnlyWithoutAlternate) {
    // At 0x200 and above (checked every sample, on the attenuation the envelope reached by
    // the previous one) a repeating shape without alternate ($08, $0C) restarts the
    // operator's phase from 0, as a key-on does; with alternate ($0A, $0E) it flips the
    // inversion and the wave runs on, and so it does where a hold mode stops. During an
    // attack that has not yet come below 0x200 the restart repeats every sample.
    struct Case {
        std::uint8_t ssg, ar;
        bool restarts;
    } cases[] = {
        {0x8, 31, true},  {0xC, 31, true},  {0xA, 31, false}, {0xE, 31, false},
        {0x9, 31, false}, {0xB, 31, false}, {0xD, 31, false}, {0xF, 31, false},
        {0x8, 16, true},  {0xC, 16, true},  {0xA, 16, false}, {0xB, 16, false},
    };
    // One row; an ASSERT ends the row, not the table.
    auto run = [](const Case& k) {
        Core core;
        ChannelPatch p = sine_patch();
        OpPatch& o = p.op[3];
        o.ar = k.ar;
        o.dr = 20;   // rate 43 at key code 24: about 880 samples a cycle
        o.sr = 20;
        o.sl = 15;
        o.ssg = k.ssg;
        fm_patch(&core.c, 0, p);
        fm_freq(&core.c, 0, 644, 6);
        fm_key(&core.c, 0, 0xF);
        const FmOperator& op = core.c.ch[0].op[3];
        constexpr std::uint32_t inc = 20608;   // fnum 644, block 6: (1288 << 6) >> 2
        std::uint32_t phase = 0;               // the phase this sample's output should use
        int at_limit = 0, restarts = 0;
        std::uint16_t att = op.att;
        for (int n = 0; n < 12000; ++n) {
            if (att >= 0x200) {
                ++at_limit;
                if (k.restarts) phase = 0;
            }
            const std::uint16_t before = att;
            core.gen();
            att = op.att;
            ASSERT_EQ(op.phase, (phase + inc) & 0xFFFFF) << "sample " << n;
            phase = (phase + inc) & 0xFFFFF;
            if (before >= 0x200 && att < 0x200) ++restarts;
            // With instant attack a repeat leaves 0x200 in the very next sample.
            if (k.ar == 31 && !(k.ssg & 1) && before >= 0x200) {
                ASSERT_EQ(att, 0) << "sample " << n;
            }
        }
        if (k.ssg & 1) {
            EXPECT_GE(att, 0x200) << "the hold was reached";
        } else {
            EXPECT_GE(restarts, k.ar == 31 ? 10 : 3);
        }
        EXPECT_GT(at_limit, 0);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "SSG " << int(k.ssg) << ", AR " << int(k.ar));
        run(k);
    }
}

TEST(FmCore, LfoAmplitudeModulationDepths) {
    // AMS 1, 2, 3: 1.4, 5.9 and 11.8 dB.
    const double depth_db[4] = {0, 1.4, 5.9, 11.8};
    for (int ams = 0; ams < 4; ++ams) {
        SCOPED_TRACE(ams);
        Core core;
        ChannelPatch p = sine_patch();
        p.op[3].am = 1;
        p.ams = static_cast<std::uint8_t>(ams);
        fm_patch(&core.c, 0, p);
        fm_reg(&core.c, 0, 0x22, 0x08);   // LFO on, 3.98 Hz: 13,824 samples a cycle
        fm_freq(&core.c, 0, 1000, 5);     // about 800 Hz
        fm_key(&core.c, 0, 0xF);
        int hi = 0, lo = 1 << 20;
        for (int w = 0; w < 13824 / 128; ++w) {
            const int m = peak(core, 128);
            hi = std::max(hi, m);
            lo = std::min(lo, m);
        }
        EXPECT_NEAR(20 * std::log10(static_cast<double>(hi) / lo), depth_db[ams], 0.3);
    }
}

// Attenuation an operator applies, in envelope steps (1/64 octave, 0.09375 dB), from its
// crest: the log-sine is 0 there and full level gives 8168.
int crest_steps(int peak) {
    return static_cast<int>(std::lround(-64.0 * std::log2(peak / 8168.0)));
}

TEST(FmCore, TremoloStartsAtItsDeepestPointAndIsATriangle) {
    // The LFO step counts 0-127 from 0 when the LFO starts; the AM attenuation is
    // 2 x (63 - step) for steps 0-63 and 2 x (step - 64) for 64-127 (126 steps = 11.8 dB
    // at AMS 3), so a tremolo begins at its quietest point. AMS 2 and 1 divide it by 2 and
    // 8 (5.9 and 1.4 dB).
    auto triangle = [](int step) { return step < 64 ? 2 * (63 - step) : 2 * (step - 64); };
    struct Case {
        std::uint8_t ams;
        int divisor;
    } cases[] = {{3, 1}, {2, 2}, {1, 8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.ams));
        Core core;
        ChannelPatch p = sine_patch();
        p.op[3].am = 1;
        p.ams = k.ams;
        fm_patch(&core.c, 0, p);
        fm_freq(&core.c, 0, 1024, 7);   // increment 65536: a crest every 16 samples
        fm_key(&core.c, 0, 0xF);
        // Off, the LFO rests at step 0: the full depth applies before it starts.
        EXPECT_EQ(crest_steps(peak(core, 64)), triangle(0) / k.divisor);
        fm_reg(&core.c, 0, 0x22, 0x08);   // on, rate 0: a step every 108 samples
        std::vector<int> expected, measured;
        for (int step = 0; step < 128; ++step) {
            core.gen(22);   // the middle 64 samples of each step
            measured.push_back(crest_steps(peak(core, 64)));
            core.gen(22);
            expected.push_back(triangle(step) / k.divisor);
        }
        EXPECT_EQ(measured, expected);
        // Switched off at the loudest point, the LFO returns to step 0 at once.
        core.gen(64 * 108);
        EXPECT_EQ(crest_steps(peak(core, 64)), 0);
        fm_reg(&core.c, 0, 0x22, 0x00);
        EXPECT_EQ(crest_steps(peak(core, 64)), triangle(0) / k.divisor);
    }
}

TEST(FmCore, LfoPhaseModulationDepths) {
    // PMS 1-7: +-3.4, 6.7, 10, 14, 20, 40 and 80 cents at the triangle's peaks.
    const double cents[8] = {0, 3.4, 6.7, 10, 14, 20, 40, 80};
    for (int pms = 1; pms < 8; ++pms) {
        SCOPED_TRACE(pms);
        Core core;
        ChannelPatch p = sine_patch();
        p.pms = static_cast<std::uint8_t>(pms);
        fm_patch(&core.c, 0, p);
        fm_reg(&core.c, 0, 0x22, 0x08);
        fm_freq(&core.c, 0, 2047, 4);
        fm_key(&core.c, 0, 0xF);
        const double base = (2047 << 4) >> 1;
        std::uint32_t hi = 0, lo = 0xFFFFFFFF, prev = core.c.ch[0].op[3].phase;
        for (int i = 0; i < 13824; ++i) {
            core.gen();
            const std::uint32_t ph = core.c.ch[0].op[3].phase;
            const std::uint32_t d = (ph - prev) & 0xFFFFF;
            prev = ph;
            hi = std::max(hi, d);
            lo = std::min(lo, d);
        }
        const double up = 1200 * std::log2(hi / base), down = 1200 * std::log2(base / lo);
        const double tol = std::max(0.6, cents[pms] * 0.05);
        EXPECT_NEAR(up, cents[pms], tol);
        EXPECT_NEAR(down, cents[pms], tol);
    }
}

TEST(FmCore, Channel3SpecialModeGivesOperatorsTheirOwnFrequencies) {
    Core core;
    ChannelPatch p;
    for (OpPatch& o : p.op) o.tl = 0;
    fm_patch(&core.c, 2, p);
    fm_freq(&core.c, 2, 400, 4);   // $A2/$A6: operator 4, and all four in normal mode
    auto freq3 = [&](std::uint8_t reg_lo, std::uint16_t fnum, std::uint8_t block) {
        fm_reg(&core.c, 0, static_cast<std::uint8_t>(reg_lo + 4),
               static_cast<std::uint8_t>((block << 3) | (fnum >> 8)));
        fm_reg(&core.c, 0, reg_lo, static_cast<std::uint8_t>(fnum & 0xFF));
    };
    freq3(0xA9, 500, 4);   // operator 1
    freq3(0xAA, 600, 4);   // operator 2
    freq3(0xA8, 700, 4);   // operator 3
    fm_key(&core.c, 2, 0xF);
    auto increments = [&]() {
        std::vector<std::uint32_t> d;
        std::uint32_t before[4];
        for (int i = 0; i < 4; ++i) before[i] = core.c.ch[2].op[i].phase;
        core.gen();
        for (int i = 0; i < 4; ++i) d.push_back((core.c.ch[2].op[i].phase - before[i]) & 0xFFFFF);
        return d;
    };
    EXPECT_EQ(increments(), (std::vector<std::uint32_t>{3200, 3200, 3200, 3200}));
    fm_reg(&core.c, 0, 0x27, 0x40);
    EXPECT_EQ(increments(), (std::vector<std::uint32_t>{4000, 4800, 5600, 3200}));
    fm_reg(&core.c, 0, 0x27, 0x00);
    EXPECT_EQ(increments(), (std::vector<std::uint32_t>{3200, 3200, 3200, 3200}));
}

TEST(FmCore, DacReplacesChannel6) {
    // 9-bit value = (data - 128) x 2 + the $2C bit; the other five channels give +4 each.
    struct Case {
        std::uint8_t data, lsb;
        std::int32_t value;
    } cases[] = {{0x80, 0, 0}, {0xFF, 0, 254}, {0xFF, 1, 255}, {0x00, 0, -256}, {0x7F, 1, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.data));
        Core core;
        fm_reg(&core.c, 0, 0x2B, 0x80);
        fm_reg(&core.c, 0, 0x2A, k.data);
        fm_reg(&core.c, 0, 0x2C, static_cast<std::uint8_t>(k.lsb << 3));
        std::int32_t o[2];
        fm_core_generate(&core.c, o);
        EXPECT_EQ(fm_core_channel_output(&core.c, 5), k.value);
        const std::int32_t side = 5 * 4 + k.value + (k.value >= 0 ? 4 : -3);
        EXPECT_EQ(o[0], side * 21);
        EXPECT_EQ(o[1], side * 21);
        // Panned to the left only: the right side keeps the offset alone.
        fm_reg(&core.c, 1, 0xB6, 0x80);
        fm_core_generate(&core.c, o);
        EXPECT_EQ(o[0], side * 21);
        EXPECT_EQ(o[1], (5 * 4 + (k.value >= 0 ? 4 : -3)) * 21);
    }
}

// The DAC register resets to the centre: a DAC switched on before its first sample plays
// silence, and a save state taken before and after the first sample keeps what it held.
TEST(FmCore, DacStartsAtTheCentreAndSaveStatesKeepIt) {
    Core core;
    fm_reg(&core.c, 0, 0x2B, 0x80);
    std::int32_t o[2];
    fm_core_generate(&core.c, o);
    EXPECT_EQ(fm_core_channel_output(&core.c, 5), 0);
    EXPECT_EQ(o[0], (6 * 4) * 21);   // six channels at rest, each with the +4 offset
    std::vector<std::uint8_t> before, after;
    fm_core_save(&core.c, &before);
    fm_reg(&core.c, 0, 0x2A, 0x20);
    fm_core_save(&core.c, &after);
    for (const auto* blob : {&before, &after}) {
        Core other;
        fm_reg(&other.c, 0, 0x2A, 0xFF);   // overwritten by the restore
        ASSERT_TRUE(fm_core_restore(&other.c, blob->data(), blob->size()));
        fm_core_generate(&other.c, o);
        EXPECT_EQ(fm_core_channel_output(&other.c, 5), blob == &before ? 0 : (0x20 - 128) * 2);
    }
    // A reset brings the centre back.
    fm_core_reset(&core.c);
    fm_reg(&core.c, 0, 0x2B, 0x80);
    fm_core_generate(&core.c, o);
    EXPECT_EQ(fm_core_channel_output(&core.c, 5), 0);
}

TEST(FmCore, SilentLevelOfEachVariant) {
    Core ym2612(FmVariant::ym2612), ym3438(FmVariant::ym3438);
    std::int32_t a[2], b[2];
    for (int i = 0; i < 100; ++i) {
        fm_core_generate(&ym2612.c, a);
        fm_core_generate(&ym3438.c, b);
        ASSERT_EQ(a[0], 6 * 4 * 21);
        ASSERT_EQ(a[1], 6 * 4 * 21);
        ASSERT_EQ(b[0], 0);
        ASSERT_EQ(b[1], 0);
    }
}

TEST(FmCore, FullScaleSineStaysWithin16Bits) {
    // All six channels at full level, in phase, on the discrete chip.
    Core core;
    for (int ch = 0; ch < 6; ++ch) {
        fm_patch(&core.c, ch, sine_patch());
        fm_freq(&core.c, ch, 644, 4);
        fm_key(&core.c, ch, 0xF);
    }
    std::int32_t o[2], hi = 0, lo = 0, op_hi = 0, op_lo = 0;
    for (int i = 0; i < 2000; ++i) {
        fm_core_generate(&core.c, o);
        hi = std::max(hi, o[0]);
        lo = std::min(lo, o[0]);
        op_hi = std::max<std::int32_t>(op_hi, core.c.ch[0].op[3].out);
        op_lo = std::min<std::int32_t>(op_lo, core.c.ch[0].op[3].out);
    }
    // Operator peak: log-sine 0 at the crest, exponent (2^(255/256) - 1) x 1024 = 1018:
    // (1018 + 1024) x 4 = 8168.
    EXPECT_EQ(op_hi, 8168);
    EXPECT_EQ(op_lo, -8168);
    EXPECT_EQ(hi, 6 * (255 + 4) * 21);
    EXPECT_EQ(lo, 6 * (-256 - 3) * 21);   // the negative peak -8168 >> 5 rounds down to -256
}

TEST(FmCore, RegisterAddressingAndKeySelection) {
    Core core;
    // Part II addresses channels 4-6; the data port takes the latched part.
    fm_reg(&core.c, 1, 0xB0, 0x3D);
    EXPECT_EQ(core.c.ch[3].alg, 5);
    EXPECT_EQ(core.c.ch[3].fb, 7);
    EXPECT_EQ(core.c.ch[0].alg, 0);
    fm_core_write(&core.c, 0, 0xB1);   // address in part I
    fm_core_write(&core.c, 3, 0x02);   // data through part II's port: still part I
    EXPECT_EQ(core.c.ch[1].alg, 2);
    EXPECT_EQ(core.c.ch[4].alg, 0);
    // Global registers exist only in part I.
    fm_reg(&core.c, 1, 0x2B, 0x80);
    EXPECT_EQ(core.c.dac_on, 0);
    // Key selection 0-2 and 4-6; 3 and 7 select nothing.
    fm_reg(&core.c, 0, 0x28, 0xF6);
    EXPECT_EQ(core.c.ch[5].op[0].key, 1);
    fm_reg(&core.c, 0, 0x28, 0x13);
    fm_reg(&core.c, 0, 0x28, 0x17);
    for (int ch = 0; ch < 5; ++ch)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(core.c.ch[ch].op[i].key, 0);
    // Operator bits 4-7 are operators 1-4 (slots at offsets 0, 8, 4, 12).
    fm_reg(&core.c, 0, 0x28, 0x41);   // operator 3 of channel 2
    EXPECT_EQ(core.c.ch[1].op[2].key, 1);
    EXPECT_EQ(core.c.ch[1].op[1].key, 0);
    fm_reg(&core.c, 0, 0x34, 0x07);   // slot offset 4: operator 3
    EXPECT_EQ(core.c.ch[0].op[2].mul, 7);
    // The frequency high byte waits in its latch for the low byte.
    fm_reg(&core.c, 0, 0xA4, 0x22);
    EXPECT_EQ(core.c.ch[0].fnum, 0);
    fm_reg(&core.c, 0, 0xA0, 0x81);
    EXPECT_EQ(core.c.ch[0].fnum, 0x281);
    EXPECT_EQ(core.c.ch[0].block, 4);
}

TEST(FmCore, FeedbackAddsHarmonics) {
    // A lone operator 1 with feedback 7 no longer crosses zero once per period only.
    auto crossings = [](std::uint8_t fb) {
        Core core;
        ChannelPatch p;
        p.op[0].tl = 0;
        p.fb = fb;
        fm_patch(&core.c, 0, p);
        fm_freq(&core.c, 0, 644, 4);
        fm_key(&core.c, 0, 0xF);
        int n = 0, prev = 0;
        for (int i = 0; i < 53267; ++i) {
            core.gen();
            const int v = fm_core_channel_output(&core.c, 0);
            if (prev < 0 && v >= 0) ++n;
            prev = v;
        }
        return n;
    };
    EXPECT_NEAR(crossings(0), 262, 1);
    EXPECT_GT(crossings(7), 300);
}

// A busy chip: LFO, SSG-EG, feedback, channel-3 mode, DAC.
void busy_patch(FmCore* c) {
    fm_reg(c, 0, 0x22, 0x0B);
    fm_reg(c, 0, 0x27, 0x40);
    for (int ch = 0; ch < 6; ++ch) {
        ChannelPatch p;
        p.alg = static_cast<std::uint8_t>(ch + 1);
        p.fb = 5;
        p.ams = 2;
        p.pms = 5;
        for (int i = 0; i < 4; ++i) {
            p.op[i].tl = static_cast<std::uint8_t>(10 * i);
            p.op[i].mul = static_cast<std::uint8_t>(i + 1);
            p.op[i].dt = static_cast<std::uint8_t>(i);
            p.op[i].ar = 25;
            p.op[i].dr = 12;
            p.op[i].sr = 5;
            p.op[i].sl = 6;
            p.op[i].am = 1;
            p.op[i].ssg = i == 2 ? 0xA : 0;
        }
        fm_patch(c, ch, p);
        fm_freq(c, ch, static_cast<std::uint16_t>(500 + 97 * ch), 4);
        fm_key(c, ch, 0xF);
    }
    fm_reg(c, 0, 0xAD, 0x22);
    fm_reg(c, 0, 0xA9, 0x55);
}

TEST(FmCore, SaveRestoreRegeneratesIdenticalOutput) {
    Core core;
    busy_patch(&core.c);
    core.gen(5000);
    std::vector<std::uint8_t> blob;
    fm_core_save(&core.c, &blob);

    std::vector<std::int32_t> first, second;
    std::int32_t o[2];
    for (int i = 0; i < 20000; ++i) {
        if (i == 7000) fm_key(&core.c, 1, 0);
        fm_core_generate(&core.c, o);
        first.push_back(o[0]);
        first.push_back(o[1]);
    }
    Core other;   // a fresh chip takes the whole state from the blob
    ASSERT_TRUE(fm_core_restore(&other.c, blob.data(), blob.size()));
    std::vector<std::uint8_t> again;
    fm_core_save(&other.c, &again);
    EXPECT_EQ(again, blob);
    for (int i = 0; i < 20000; ++i) {
        if (i == 7000) fm_key(&other.c, 1, 0);
        fm_core_generate(&other.c, o);
        second.push_back(o[0]);
        second.push_back(o[1]);
    }
    EXPECT_EQ(first, second);
}

TEST(FmCore, RestoreRefusesShortLongOrInconsistentBlobs) {
    Core core;
    busy_patch(&core.c);
    core.gen(1000);
    std::vector<std::uint8_t> blob;
    fm_core_save(&core.c, &blob);

    Core target;
    fm_patch(&target.c, 0, sine_patch());
    std::vector<std::uint8_t> before;
    fm_core_save(&target.c, &before);
    auto refused = [&](std::vector<std::uint8_t> b) {
        const bool ok = fm_core_restore(&target.c, b.data(), b.size());
        std::vector<std::uint8_t> now;
        fm_core_save(&target.c, &now);
        return !ok && now == before;   // refused, and the chip is as it was
    };
    // Field order: tag (4), variant, address, part, two latches, LFO on, rate, step,
    // divider, channel-3 mode, DAC on, data, bit, envelope divider (13 bytes), envelope
    // counter (2), three channel-3 frequencies (2 + 1 each), then channel 1: fnum (2),
    // block, algorithm at offset 32.
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint8_t value;
    } corrupt[] = {
        {"tag", 0, 'X'},
        {"variant", 4, 2},
        {"address part", 6, 2},
        {"LFO step", 11, 128},
        {"LFO divider", 12, 108},
        {"envelope divider", 17, 3},
        {"envelope counter", 19, 0x80},
        {"algorithm", 32, 8},
        // After algorithm: feedback, pan, AMS, PMS, two feedback outputs and the result
        // (2 bytes each), then operator 1: eleven register bytes from offset 43, key at
        // 54, envelope phase at 55, SSG toggle, SSG hold, attenuation (2) at 58.
        {"keyed operator in release", 55, 3},
        {"attenuation above 10 bits", 59, 0x04},
    };
    for (const Case& k : corrupt) {
        SCOPED_TRACE(k.name);
        std::vector<std::uint8_t> b = blob;
        b[k.offset] = k.value;
        EXPECT_TRUE(refused(b));
    }
    EXPECT_TRUE(refused({}));
    EXPECT_TRUE(refused(std::vector<std::uint8_t>(blob.begin(), blob.end() - 1)));
    std::vector<std::uint8_t> longer = blob;
    longer.push_back(0);
    EXPECT_TRUE(refused(longer));
    // A state of the other variant belongs to another chip.
    Core ym3438(FmVariant::ym3438);
    std::vector<std::uint8_t> other;
    fm_core_save(&ym3438.c, &other);
    EXPECT_EQ(other.size(), blob.size());
    EXPECT_TRUE(refused(other));
    // Whatever single byte is damaged, a restore either refuses or yields a chip that
    // runs (the sanitizer build checks that nothing reads out of bounds).
    int refusals = 0;
    for (std::size_t i = 0; i < blob.size(); ++i) {
        std::vector<std::uint8_t> b = blob;
        b[i] = 0xFF;
        Core t;
        if (!fm_core_restore(&t.c, b.data(), b.size()))
            ++refusals;
        else
            t.gen(50);
    }
    EXPECT_GT(refusals, static_cast<int>(blob.size() / 2));
    EXPECT_TRUE(fm_core_restore(&target.c, blob.data(), blob.size()));
}

// ---------------------------------------------------------------------------------
// Differential test: fm_core_generate against the plain one-sample step of
// fm_reference_core.h, sample by sample, under random register traffic.

struct Rng {
    std::uint32_t s;
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    std::uint8_t byte() { return static_cast<std::uint8_t>(next() >> 24); }
};

// One register write, the same to both records: operator and channel registers of
// either part, key on/off, the LFO, channel-3 mode, the DAC.
void random_write(Rng& rng, FmCore* a, FmCore* b) {
    auto both = [&](int part, std::uint8_t reg, std::uint8_t data) {
        fm_reg(a, part, reg, data);
        fm_reg(b, part, reg, data);
    };
    const int part = rng.below(2);
    const int kind = rng.below(100);
    if (kind < 45) {
        // Operator registers; total levels mostly audible, attack rates mostly fast.
        const std::uint8_t reg = static_cast<std::uint8_t>(0x30 + rng.below(0x70));
        std::uint8_t data = rng.byte();
        if ((reg & 0xF0) == 0x40 && rng.chance(70)) data &= 0x3F;
        if ((reg & 0xF0) == 0x50 && rng.chance(70)) data |= 0x18;
        if ((reg & 0xF0) == 0x90 && rng.chance(60)) data = 0;
        both(part, reg, data);
    } else if (kind < 70) {
        const int ch = rng.below(3);
        switch (rng.below(5)) {
        case 0:
            both(part, static_cast<std::uint8_t>(0xA4 + ch), rng.byte());
            both(part, static_cast<std::uint8_t>(0xA0 + ch), rng.byte());
            break;
        case 1:
            both(0, static_cast<std::uint8_t>(0xAC + ch), rng.byte());
            both(0, static_cast<std::uint8_t>(0xA8 + ch), rng.byte());
            break;
        case 2: both(part, static_cast<std::uint8_t>(0xB0 + ch), rng.byte()); break;
        case 3: both(part, static_cast<std::uint8_t>(0xB4 + ch), rng.byte()); break;
        default: both(part, static_cast<std::uint8_t>(0xA0 + rng.below(0x18)), rng.byte()); break;
        }
    } else if (kind < 88) {
        both(0, 0x28, rng.byte());
    } else {
        static const std::uint8_t globals[] = {0x22, 0x27, 0x2A, 0x2B, 0x2C, 0x24, 0x2F};
        both(0, globals[rng.below(7)], rng.byte());
    }
}

TEST(FmCoreDifferential, MatchesThePlainStepUnderRandomRegisterTraffic) {
    Rng rng{0x2545F491u};
    for (int run = 0; run < 60; ++run) {
        FmCore real;
        fm_core_init(&real, run % 2 ? FmVariant::ym3438 : FmVariant::ym2612);
        FmCore ref = real;
        // Every channel patched and keyed, then traffic: writes come in bursts, with
        // stretches of plain playing between them.
        for (int i = 0; i < 300; ++i) random_write(rng, &real, &ref);
        for (int ch = 0; ch < 6; ++ch) {
            fm_key(&real, ch, 0xF);
            fm_key(&ref, ch, 0xF);
        }
        const int write_percent = rng.chance(50) ? 2 : 20;
        for (int n = 0; n < 6000; ++n) {
            if (rng.chance(write_percent)) random_write(rng, &real, &ref);
            if (n == 3000) {
                // Halfway, the chip carries on from its saved state in a fresh record:
                // everything derived must come back as it was.
                std::vector<std::uint8_t> blob;
                fm_core_save(&real, &blob);
                FmCore fresh;
                fm_core_init(&fresh, real.variant);
                ASSERT_TRUE(fm_core_restore(&fresh, blob.data(), blob.size()));
                real = fresh;
            }
            std::int32_t got[2], want[2];
            fm_core_generate(&real, got);
            fm_reference::generate(&ref, want);
            ASSERT_EQ(got[0], want[0]) << "run " << run << " sample " << n;
            ASSERT_EQ(got[1], want[1]) << "run " << run << " sample " << n;
            for (int ch = 0; ch < 6; ++ch)
                ASSERT_EQ(fm_core_channel_output(&real, ch), fm_core_channel_output(&ref, ch))
                    << "run " << run << " sample " << n << " channel " << ch;
            if (n % 500 == 499) {
                std::vector<std::uint8_t> a, b;
                fm_core_save(&real, &a);
                fm_core_save(&ref, &b);
                ASSERT_EQ(a, b) << "run " << run << " sample " << n;
            }
        }
    }
}

// fm_core_generate_run against as many single steps, under the same traffic with runs of
// every length between the writes. Channels are keyed off often and released fast, so that
// many of them come to rest (silent at full attenuation) for long stretches, with the DAC,
// the LFO and SSG-EG switched on and off around them.
TEST(FmCoreDifferential, RunsMatchSingleSteps) {
    Rng rng{0x9E3779B9u};
    std::vector<std::int32_t> got, want;
    int rest_runs = 0;
    for (int run = 0; run < 16; ++run) {
        FmCore steps;
        fm_core_init(&steps, run % 2 ? FmVariant::ym3438 : FmVariant::ym2612);
        FmCore runs = steps;
        for (int i = 0; i < 200; ++i) random_write(rng, &steps, &runs);
        for (int event = 0; event < 100; ++event) {
            const int k = rng.below(100);
            if (k < 25) {
                // Release rate 15 on every operator of a channel, then key it off.
                const int ch = rng.below(6), part = ch / 3, base = ch % 3;
                for (int slot = 0; slot < 4; ++slot) {
                    const auto reg = static_cast<std::uint8_t>(0x80 + base + 4 * slot);
                    const auto data = static_cast<std::uint8_t>(rng.byte() | 0x0F);
                    fm_reg(&steps, part, reg, data);
                    fm_reg(&runs, part, reg, data);
                }
                fm_key(&steps, ch, 0);
                fm_key(&runs, ch, 0);
            } else if (k < 35) {
                const int ch = rng.below(6), ops = rng.below(16);
                fm_key(&steps, ch, ops);
                fm_key(&runs, ch, ops);
            } else {
                random_write(rng, &steps, &runs);
            }
            const int n =
                rng.chance(30) ? 1 + rng.below(4) : 1 + rng.below(rng.chance(50) ? 600 : 9000);
            got.assign(2 * static_cast<std::size_t>(n), 0);
            want.assign(2 * static_cast<std::size_t>(n), 0);
            for (int i = 0; i < n; ++i) fm_core_generate(&steps, &want[2 * i]);
            fm_core_generate_run(&runs, got.data(), static_cast<std::size_t>(n));
            ASSERT_EQ(got, want) << "run " << run << " event " << event << ", " << n << " samples";
            for (int ch = 0; ch < 6; ++ch)
                ASSERT_EQ(fm_core_channel_output(&runs, ch), fm_core_channel_output(&steps, ch))
                    << "run " << run << " event " << event << " channel " << ch;
            std::vector<std::uint8_t> a, b;
            fm_core_save(&runs, &a);
            fm_core_save(&steps, &b);
            ASSERT_EQ(a, b) << "run " << run << " event " << event;
            // Keep on with a single sample from each, which also uses what is derived.
            std::int32_t x[2], y[2];
            fm_core_generate(&runs, x);
            fm_core_generate(&steps, y);
            ASSERT_EQ(x[0], y[0]);
            ASSERT_EQ(x[1], y[1]);
            bool resting = true;
            for (const FmOperator& op : runs.ch[rng.below(6)].op)
                resting = resting && op.att == 0x3FF;
            rest_runs += resting;
        }
    }
    // The traffic did bring channels to rest.
    EXPECT_GT(rest_runs, 200);
}

}   // namespace

// Comparison with an independent YM2612 model: the same register writes go into a small
// VGM file played by libgme and into our core; pitch, relative level and envelope timing
// of the two renderings must agree (single samples are not compared: the models differ
// in output scale, filtering and rate).
#include <gme/gme.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bytes.h"
#include "fm_core.h"
#include "fm_test_util.h"

using namespace fm_test;

namespace {

constexpr double chip_clock = 53693175.0 / 7;   // the YM2612's input clock
// The core yields one stereo frame per 144 input clocks, so about 53,267 frames a second. Event
// times are rounded to this rate in render_ours and to 44,100 in render_gme, which puts the key-on
// at 10 ms on frame 533 here and frame 441 there.
constexpr double our_rate = chip_clock / 144;
constexpr int gme_rate = 44100;

struct Write {
    double time;   // seconds
    int part;
    std::uint8_t reg, value;
};

// Writes are played in the order they were added, not sorted by time. One added with an earlier
// time than its predecessor goes out straight after that predecessor.
struct Script {
    std::vector<Write> writes;
    double length = 1.0;
    void at(double t, int part, std::uint8_t reg, std::uint8_t value) {
        writes.push_back({t, part, reg, value});
    }
};

// Renders the left channel through libgme from a VGM 1.50 file of the writes.
std::vector<double> render_gme(const Script& s) {
    // The header stays zero until the commands are appended, because the file size and sample
    // count are known only then.
    std::vector<std::uint8_t> d(0x100, 0);
    long now = 0;
    auto wait_until = [&](double t) {
        // The target is an absolute sample position, so rounding does not build up from one write
        // to the next. A time already passed gives a target at or below `now` and emits no wait.
        long target = std::lround(t * gme_rate);
        while (now < target) {
            // The wait command carries a 16-bit count, so long waits are split: 3 s is 132,300
            // samples, sent as 65,535 + 65,535 + 1,230.
            const long k = std::min(65535L, target - now);
            d.push_back(0x61);
            d.push_back(static_cast<std::uint8_t>(k & 0xFF));
            d.push_back(static_cast<std::uint8_t>(k >> 8));
            now += k;
        }
    };
    for (const Write& w : s.writes) {
        wait_until(w.time);
        d.push_back(w.part ? 0x53 : 0x52);
        d.push_back(w.reg);
        d.push_back(w.value);
    }
    wait_until(s.length);
    d.push_back(0x66);
    auto put = [&](std::size_t at, std::uint32_t v) { store_le32(d.data() + at, v); };
    std::memcpy(d.data(), "Vgm ", 4);
    // VGM offsets count from the position of their own field, hence the 4 taken off here and the
    // 0x34 taken off the data offset below.
    put(0x04, static_cast<std::uint32_t>(d.size() - 4));
    put(0x08, 0x150);
    put(0x18, static_cast<std::uint32_t>(now));
    put(0x2C, static_cast<std::uint32_t>(std::lround(chip_clock)));
    put(0x34, 0x100 - 0x34);

    Music_Emu* emu = nullptr;
    const char* err = gme_open_data(d.data(), static_cast<long>(d.size()), &emu, gme_rate);
    EXPECT_EQ(err, nullptr);
    if (err) return {};
    // Without this libgme would skip the silence before the key-on and could end the track early,
    // and the two time axes would no longer match.
    gme_ignore_silence(emu, 1);
    gme_start_track(emu, 0);
    // `now` counts stereo frames, while gme_play takes its length in single 16-bit samples, two
    // per frame.
    std::vector<short> buf(static_cast<std::size_t>(now) * 2);
    gme_play(emu, static_cast<int>(buf.size()), buf.data());
    gme_delete(emu);
    std::vector<double> left(static_cast<std::size_t>(now));
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = buf[2 * i];
    return left;
}

// Renders the left channel through our ladder-free core (no DC offset to remove).
std::vector<double> render_ours(const Script& s) {
    FmCore c;
    fm_core_init(&c, FmVariant::ym3438);
    const long total = std::lround(s.length * our_rate);
    std::vector<double> out(static_cast<std::size_t>(total));
    std::size_t next = 0;
    for (long i = 0; i < total; ++i) {
        // A write due at frame i reaches the core before frame i is generated. The loop stops at
        // the first write still in the future, even if a later entry is already due.
        while (next < s.writes.size() && std::lround(s.writes[next].time * our_rate) <= i) {
            fm_reg(&c, s.writes[next].part, s.writes[next].reg, s.writes[next].value);
            ++next;
        }
        std::int32_t o[2];
        fm_core_generate(&c, o);
        out[static_cast<std::size_t>(i)] = o[0];
    }
    return out;
}

// Averages over the whole signal: n rising zero crossings span n - 1 periods. Fewer than two
// crossings give 0.
double frequency(const std::vector<double>& s, double rate) {
    double first = -1, last = -1;
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            // Linear interpolation places the crossing between two samples: from -1 to 3 it lies a
            // quarter of a sample after the first.
            const double t = static_cast<double>(i - 1) + -s[i - 1] / (s[i] - s[i - 1]);
            if (first < 0) first = t;
            last = t;
            ++n;
        }
    }
    return n < 2 ? 0 : (n - 1) * rate / (last - first);
}

// RMS level in dB over 5 ms windows.
std::vector<double> envelope_db(const std::vector<double>& s, double rate) {
    // Rounded down to whole samples: 266 at our rate, 220 at libgme's. The time functions below
    // still count 5 ms per window, an error of about 0.2% at most. A partial window at the end is
    // dropped.
    const std::size_t w = static_cast<std::size_t>(rate * 0.005);
    std::vector<double> e;
    for (std::size_t i = 0; i + w <= s.size(); i += w) {
        double ss = 0;
        for (std::size_t k = i; k < i + w; ++k) ss += s[k] * s[k];
        // The small constant keeps the logarithm finite; a fully silent window reads -90 dB.
        e.push_back(10 * std::log10(ss / static_cast<double>(w) + 1e-9));
    }
    return e;
}

// Covers samples from `from` up to but not including `to`; the range must not be empty, or the
// mean divides by zero.
double rms_db(const std::vector<double>& s, std::size_t from, std::size_t to) {
    double ss = 0;
    for (std::size_t k = from; k < to; ++k) ss += s[k] * s[k];
    return 10 * std::log10(ss / static_cast<double>(to - from) + 1e-9);
}

// Seconds from `start` until the envelope has fallen `drop` dB below its level there.
double time_to_fall(const std::vector<double>& env, double start, double drop) {
    // Takes the window after the one holding `start`, so the reference level is not measured
    // across the key event itself. The envelope must reach beyond this index. The result counts
    // from this window, which shifts both renderings alike.
    const std::size_t s = static_cast<std::size_t>(start / 0.005) + 1;
    const double ref = env[s];
    for (std::size_t i = s; i < env.size(); ++i)
        if (env[i] < ref - drop) return (static_cast<double>(i - s)) * 0.005;
    return -1;
}

// Seconds from the start until the envelope comes within `within` dB of its peak.
double time_to_rise(const std::vector<double>& env, double within) {
    // The peak is taken over the whole rendering, so the level has to hold after the attack for
    // the result to mean attack time.
    const double peak = *std::max_element(env.begin(), env.end());
    for (std::size_t i = 0; i < env.size(); ++i)
        if (env[i] > peak - within) return static_cast<double>(i) * 0.005;
    return -1;
}

// One sine carrier on channel 1 (operator 4), keyed on at 10 ms.
Script sine_script(std::uint16_t fnum, std::uint8_t block, const OpPatch& o, double length) {
    Script s;
    s.length = length;
    // Register offsets of operators 1 to 4: the chip's register map swaps the middle two. Index 3
    // is therefore offset 12, operator 4, which gets the patch `o`.
    const int slots[4] = {0, 8, 4, 12};
    for (int i = 0; i < 4; ++i) {
        const OpPatch q = i == 3 ? o : OpPatch{};
        const std::uint8_t r = static_cast<std::uint8_t>(slots[i]);
        s.at(0, 0, 0x30 + r, static_cast<std::uint8_t>((q.dt << 4) | q.mul));
        s.at(0, 0, 0x40 + r, q.tl);
        s.at(0, 0, 0x50 + r, static_cast<std::uint8_t>((q.ks << 6) | q.ar));
        s.at(0, 0, 0x60 + r, static_cast<std::uint8_t>((q.am << 7) | q.dr));
        s.at(0, 0, 0x70 + r, q.sr);
        s.at(0, 0, 0x80 + r, static_cast<std::uint8_t>((q.sl << 4) | q.rr));
        s.at(0, 0, 0x90 + r, 0);
    }
    // Algorithm 7 without feedback sends the operators straight to the output, so none modulates
    // the carrier.
    s.at(0, 0, 0xB0, 0x07);
    // Enables left and right output; both renderers read the left channel.
    s.at(0, 0, 0xB4, 0xC0);
    // The high byte must come first: the chip holds it until the low byte is written. F-number 644
    // (0x284) in block 4 gives 0x22 here and 0x84 next.
    s.at(0, 0, 0xA4, static_cast<std::uint8_t>((block << 3) | (fnum >> 8)));
    s.at(0, 0, 0xA0, static_cast<std::uint8_t>(fnum & 0xFF));
    s.at(0.01, 0, 0x28, 0xF0);
    return s;
}

TEST(FmReference, PitchAgreesWithLibgme) {
    // The cases include multiplier 0, which means one half, and detune in both directions: 3
    // raises the pitch, 6 lowers it.
    struct Case {
        std::uint16_t fnum;
        std::uint8_t block, mul, dt;
    } cases[] = {{644, 4, 1, 0}, {1200, 7, 1, 3}, {300, 2, 0, 0}, {1000, 3, 5, 0}, {900, 5, 2, 6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.fnum << "/" << int(k.block) << " mul " << int(k.mul)
                                          << " dt " << int(k.dt));
        OpPatch o;
        o.tl = 0;
        o.mul = k.mul;
        o.dt = k.dt;
        const Script s = sine_script(k.fnum, k.block, o, 1.0);
        const double ours = frequency(render_ours(s), our_rate);
        const double ref = frequency(render_gme(s), gme_rate);
        // Zero means libgme's rendering had fewer than two crossings; stopping here avoids
        // dividing by it.
        ASSERT_GT(ref, 0);
        EXPECT_NEAR(ours / ref, 1.0, 0.002) << ours << " Hz against " << ref << " Hz";
    }
}

TEST(FmReference, TotalLevelStepsAgreeWithLibgme) {
    // Level 0 must stay first, because the later levels are measured against it.
    const std::uint8_t tls[] = {0, 8, 16, 32, 48};
    double ours0 = 0, ref0 = 0;
    for (std::uint8_t tl : tls) {
        SCOPED_TRACE(int(tl));
        OpPatch o;
        o.tl = tl;
        const Script s = sine_script(644, 4, o, 0.5);
        const std::vector<double> a = render_ours(s), b = render_gme(s);
        // Uses the second half, 0.25 to 0.5 s, well clear of the key-on at 10 ms.
        const double la = rms_db(a, a.size() / 2, a.size()), lb = rms_db(b, b.size() / 2, b.size());
        if (tl == 0) {
            ours0 = la;
            ref0 = lb;
        }
        EXPECT_NEAR(ours0 - la, 0.75 * tl, 0.5);   // 0.75 dB per step
        // Both sides are differences from their own level 0, so the models' output scales cancel
        // out.
        EXPECT_NEAR(ours0 - la, ref0 - lb, 1.0);
    }
}

TEST(FmReference, EnvelopeTimingAgreesWithLibgme) {
    struct Case {
        const char* name;
        std::uint8_t ar, dr, rr;
        double key_off;   // seconds; 0 = never
        int kind;         // 0 attack, 1 decay, 2 release
    } cases[] = {
        {"attack 10", 10, 0, 15, 0, 0},  {"attack 14", 14, 0, 15, 0, 0},
        {"decay 8", 31, 8, 15, 0, 1},    {"decay 14", 31, 14, 15, 0, 1},
        {"release 5", 31, 0, 5, 0.3, 2}, {"release 9", 31, 0, 9, 0.3, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OpPatch o;
        o.tl = 0;
        o.ar = k.ar;
        o.dr = k.dr;
        // The lowest sustain level lets a decay run far past the 24 dB measured below. Where the
        // decay rate is 0 the level stays at its peak, as the attack and release cases need.
        o.sl = 15;
        o.rr = k.rr;
        Script s = sine_script(644, 4, o, 3.0);
        if (k.key_off > 0) s.at(k.key_off, 0, 0x28, 0x00);
        const std::vector<double> ea = envelope_db(render_ours(s), our_rate);
        const std::vector<double> eb = envelope_db(render_gme(s), gme_rate);
        double ta, tb;
        if (k.kind == 0) {
            ta = time_to_rise(ea, 1.0) - 0.01;   // from the key-on at 10 ms
            tb = time_to_rise(eb, 1.0) - 0.01;
        } else {
            const double from = k.kind == 1 ? 0.01 : k.key_off;
            ta = time_to_fall(ea, from, 24);
            tb = time_to_fall(eb, from, 24);
        }
        // Also catches the -1 of a fall that was not found; with -1 on both sides the comparison
        // would pass without having measured anything.
        ASSERT_GT(tb, 0.02);
        // Within 10%, or two of the 5 ms analysis windows for short times.
        EXPECT_NEAR(ta, tb, std::max(0.1 * tb, 0.0101)) << ta << " s against " << tb << " s";
    }
}

TEST(FmReference, AmplitudeModulationDepthAgreesWithLibgme) {
    OpPatch o;
    o.tl = 0;
    o.am = 1;
    Script s = sine_script(1000, 5, o, 1.0);
    // These two come after the key-on in the list, so they take effect at 10 ms despite their time
    // of 0. The second replaces the 0xC0 that sine_script wrote to the same register, keeping both
    // outputs enabled.
    s.at(0, 0, 0x22, 0x08);   // LFO on, slowest rate
    s.at(0, 0, 0xB4, 0xF0);   // AMS 3
    const std::vector<double> ea = envelope_db(render_ours(s), our_rate);
    const std::vector<double> eb = envelope_db(render_gme(s), gme_rate);
    auto depth = [](const std::vector<double>& e) {
        // Skips the first 50 ms, where the silence before the key-on would count as the minimum.
        const auto [lo, hi] = std::minmax_element(e.begin() + 10, e.end());
        return *hi - *lo;
    };
    EXPECT_NEAR(depth(ea), 11.8, 0.5);
    EXPECT_NEAR(depth(ea), depth(eb), 1.0);
}

}   // namespace

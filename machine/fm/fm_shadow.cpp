// fm_shadow.cpp — the shadow FM chip, its envelope comparison over analysis windows,
// level calibration, substitution and fallback.
#include "fm_shadow.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Runs a second FM chip beside the canonical one, compares the loudness envelopes of the two, and
// replaces the canonical output while they agree. Register writes and elapsed clocks drive the
// core, whose filtered samples collect in a buffer. Mixing a block feeds each frame pair to the
// check, which turns every finished analysis window into a calibration, substitution or fallback
// step. It all works on one global record with no locking, so calls must come one at a time.
FmShadow fm_shadow;

namespace {

// Set by fm_shadow_set_options, taken by fm_shadow_config.
bool asked_armed = false;
bool asked_ladder_free = false;

// 7 x 144: the core's 144 chip clocks per sample, counted in master clocks.
constexpr std::uint32_t clocks_per_sample = 1008;
constexpr std::uint64_t buffer_frames = 8192;
constexpr std::uint32_t decimation_step = 64;   // frames per history point
// Also the largest lag tried, so the lowest shadow index, lag_skip - lag, never drops below 0.
constexpr int lag_skip = 56;                    // history points left out at the start
constexpr int lag_points = static_cast<int>(fm_shadow_history) - lag_skip;   // 968

void ensure_init() {
    if (!fm_shadow.initialised) fm_shadow_init();
}

float clampf(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// One-pole low-pass with state per channel. The weights add up to 65536, so a steady level passes
// almost unchanged: for x = 1000 from rest the output runs 899, 989, 998, 999, the division
// cutting off fractions. The products need 64 bits.
std::int32_t shadow_filter(int c, std::int32_t x) {
    const std::int64_t y = (static_cast<std::int64_t>(x) * 58982 +
                            static_cast<std::int64_t>(fm_shadow.prev_out[c]) * 6554) /
                           65536;
    fm_shadow.prev_out[c] = static_cast<std::int32_t>(y);
    return fm_shadow.prev_out[c];
}

// Pearson correlation of canonical points lag_skip.. against shadow points lagging by
// lag, for one channel; false when either series is (almost) flat.
bool correlate(const FmShadowAnalysis& a, int ch, int lag, double* r) {
    double mx = 0, my = 0;
    for (int i = 0; i < lag_points; ++i) {
        mx += a.hist_canon[lag_skip + i][ch];
        my += a.hist_shadow[lag_skip - lag + i][ch];
    }
    mx /= lag_points;
    my /= lag_points;
    double sxx = 0, syy = 0, sxy = 0;
    for (int i = 0; i < lag_points; ++i) {
        const double dx = a.hist_canon[lag_skip + i][ch] - mx;
        const double dy = a.hist_shadow[lag_skip - lag + i][ch] - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    // A flat series would make the divisor zero or nearly so; *r is then left unwritten.
    if (sxx <= 1e-12 || syy <= 1e-12) return false;
    *r = sxy / std::sqrt(sxx * syy);
    return true;
}

}   // namespace

void fm_shadow_set_options(bool armed, bool ladder_free) {
    asked_armed = armed;
    asked_ladder_free = ladder_free;
}

// Copies the requested options into the live state. ladder_free must be set before fm_shadow_init,
// which reads it to pick the chip variant.
void fm_shadow_config() {
    fm_shadow.armed = asked_armed ? 1 : 0;
    fm_shadow.ladder_free = asked_ladder_free ? 1 : 0;
    if (!fm_shadow.armed) return;
    fm_shadow_init();
    std::fprintf(stderr,
                 "[AUDIO-SHADOW] FM shadow ARMED (DAC=%s). Canon FM remains authoritative + "
                 "oracle; substitution only after a proven window.\n",
                 fm_shadow.ladder_free ? "ym3438 ladder-free" : "ym2612 (authentic ladder)");
}

void fm_shadow_init() {
    // The variant is chosen only on the first pass; later calls just reset the existing core.
    if (!fm_shadow.has_chip) {
        fm_core_init(&fm_shadow.core,
                     fm_shadow.ladder_free ? FmVariant::ym3438 : FmVariant::ym2612);
        fm_shadow.has_chip = 1;
    }
    fm_core_reset(&fm_shadow.core);
    fm_shadow.remainder = 0;
    fm_shadow.buffered = 0;
    fm_shadow.read_index = 0;
    fm_shadow.last_in[0] = fm_shadow.last_in[1] = 0;
    fm_shadow.prev_out[0] = fm_shadow.prev_out[1] = 0;
    fm_shadow_reset_analysis();
    fm_shadow.initialised = 1;
}

// Discards calibration and substitution too, so the shadow has to prove itself again. gain must
// not stay 0, which would silence the shadow, and required_good must not, because a fallback
// doubles it.
void fm_shadow_reset_analysis() {
    std::memset(&fm_shadow.analysis, 0, sizeof fm_shadow.analysis);
    fm_shadow.analysis.gain = 1.0f;
    fm_shadow.analysis.required_good = 1;
}

// The write reaches the core at once and is heard from the next generated sample, so the clocks
// before it must be passed to fm_shadow_clock first.
void fm_shadow_write(std::uint32_t port, std::uint8_t value) {
    if (!fm_shadow.armed) return;
    ensure_init();
    if (port > 3) return;
    fm_core_write(&fm_shadow.core, port, value);
}

void fm_shadow_clock(std::uint32_t master_clocks) {
    if (!fm_shadow.armed) return;
    ensure_init();
    if (master_clocks == 0) return;
    // Clocks short of a sample carry over to the next call: 500 left plus 1600 new gives 2100, so
    // two samples and 84 left. The sum is 64-bit because two 32-bit values could overflow.
    std::uint64_t rem = static_cast<std::uint64_t>(fm_shadow.remainder) + master_clocks;
    while (rem >= clocks_per_sample) {
        rem -= clocks_per_sample;
        if (fm_shadow.buffered >= buffer_frames) continue;   // full: time passes, chip does not
        std::int32_t out[2];
        fm_core_generate(&fm_shadow.core, out);
        float* dst = &fm_shadow.buffer[fm_shadow.buffered * 2];
        for (int c = 0; c < 2; ++c) {
            const std::int32_t x =
                static_cast<std::int32_t>(static_cast<std::int64_t>(out[c]) * 195 / 256);
            fm_shadow.last_in[c] = x;
            dst[c] = static_cast<float>(shadow_filter(c, x));
        }
        ++fm_shadow.buffered;
    }
    fm_shadow.remainder = static_cast<std::uint32_t>(rem);
}

void fm_shadow_mix(std::int16_t* frames, std::size_t count) {
    if (!fm_shadow.armed || frames == nullptr || count == 0) {
        fm_shadow.buffered = 0;
        fm_shadow.read_index = 0;
        return;
    }
    FmShadowAnalysis& a = fm_shadow.analysis;
    // Only frames present on both sides are compared or replaced; canonical frames past n stay as
    // they are, and surplus shadow frames are dropped at the end.
    std::size_t n = static_cast<std::size_t>(fm_shadow.buffered - fm_shadow.read_index);
    if (n > count) n = count;
    const float* sh = &fm_shadow.buffer[fm_shadow.read_index * 2];
    // Must run before the replacement below, so that the check sees canonical sound and not the
    // shadow's own. The state after the last frame decides for the whole block.
    for (std::size_t i = 0; i < n; ++i) {
        fm_shadow_check(frames[2 * i] / 32768.0f, frames[2 * i + 1] / 32768.0f,
                        sh[2 * i] * a.gain / 32768.0f, sh[2 * i + 1] * a.gain / 32768.0f);
    }
    if (a.pending_message[0] != '\0') {
        std::fprintf(stderr, "[AUDIO-SHADOW] DEGRADED \xE2\x80\x94 reverting to canon FM: %s\n",
                     a.pending_message);
        a.pending_message[0] = '\0';
    }
    if (a.substituting) {
        for (std::size_t i = 0; i < 2 * n; ++i) {
            const float v = sh[i] * a.gain;
            // Clamp before converting: a float outside the int32 range would not convert.
            const float c = clampf(v, -32768.0f, 32767.0f);
            frames[i] = static_cast<std::int16_t>(static_cast<std::int32_t>(c));
        }
    }
    fm_shadow.buffered = 0;
    fm_shadow.read_index = 0;
}

int fm_shadow_analyse(float canon_left, float canon_right, float shadow_left, float shadow_right,
                      float* correlation, float* level_ratio) {
    FmShadowAnalysis& a = fm_shadow.analysis;
    const float in[4] = {canon_left, canon_right, shadow_left, shadow_right};
    float* env[4] = {&a.env_canon[0], &a.env_canon[1], &a.env_shadow[0], &a.env_shadow[1]};
    // Envelope follower: each step closes 0.75% of the gap to the rectified sample, a time
    // constant of about 133 frames. It runs on across windows.
    for (int i = 0; i < 4; ++i) *env[i] += (std::fabs(in[i]) - *env[i]) * 0.0075f;

    if (++a.decimation < decimation_step) return 0;
    a.decimation = 0;
    if (a.write_index >= fm_shadow_history) a.write_index = 0;
    a.hist_canon[a.write_index][0] = a.env_canon[0];
    a.hist_canon[a.write_index][1] = a.env_canon[1];
    a.hist_shadow[a.write_index][0] = a.env_shadow[0];
    a.hist_shadow[a.write_index][1] = a.env_shadow[1];
    // A window is complete after 1024 points of 64 frames, 65,536 calls; until then the outputs
    // are not written.
    if (++a.write_index < fm_shadow_history) return 0;

    double mean[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < fm_shadow_history; ++i) {
        mean[0] += a.hist_canon[i][0];
        mean[1] += a.hist_canon[i][1];
        mean[2] += a.hist_shadow[i][0];
        mean[3] += a.hist_shadow[i][1];
    }
    for (double& m : mean) m /= static_cast<double>(fm_shadow_history);
    const double canon_level = (mean[0] + mean[1]) / 2;
    a.write_index = 0;
    if (canon_level < 0.002) return 0;   // silence: no decision
    const double ratio = ((mean[2] + mean[3]) / 2) / canon_level;

    double ss = 0;
    for (std::size_t i = 0; i < fm_shadow_history; ++i) {
        const double d0 = a.hist_canon[i][0] - mean[0], d1 = a.hist_canon[i][1] - mean[1];
        ss += d0 * d0 + d1 * d1;
    }
    double best = 0;
    if (ss / static_cast<double>(fm_shadow_history) <= 1e-10) {
        best = 1;   // a steady canonical envelope has nothing to disagree with
    } else {
        bool any = false;
        // Pairs canonical point 56 + i with shadow point 56 - lag + i, so it finds a canonical
        // signal trailing the shadow by up to 56 points, or 3584 frames. The best lag wins.
        for (int lag = 0; lag <= lag_skip; lag += 2) {
            double sum = 0;
            int counted = 0;
            for (int ch = 0; ch < 2; ++ch) {
                double r;
                if (correlate(a, ch, lag, &r)) {
                    sum += r;
                    ++counted;
                }
            }
            // A flat channel is left out of the average. If no lag gives a result, as with a flat
            // shadow against a moving canonical envelope, the score is 0 and the window fails.
            if (counted == 0) continue;
            const double v = sum / counted;
            if (!any || v > best) best = v;
            any = true;
        }
        if (!any) best = 0;
    }
    *correlation = static_cast<float>(best);
    *level_ratio = static_cast<float>(ratio);
    return 1;
}

// Returns 0 for no verdict, 1 for a good window and 2 for a bad one.
int fm_shadow_check(float canon_left, float canon_right, float shadow_left, float shadow_right) {
    float c = 0, r = 0;
    if (!fm_shadow_analyse(canon_left, canon_right, shadow_left, shadow_right, &c, &r)) return 0;
    FmShadowAnalysis& a = fm_shadow.analysis;
    a.last_correlation = c;
    a.last_ratio = r;

    // Calibration: a consistent level difference on a well-correlated shadow.
    if (!a.calibrated && a.cal_attempts < 6 && c >= 0.7f && (r < 0.85f || r > 1.15f) && r >= 0.2f &&
        r <= 5.0f) {
        // Keeps the latest three ratios. Such windows give no verdict, even at a ratio of 0.6 that
        // would pass below, until calibration succeeds or six attempts are used up.
        a.cal_ratio[a.cal_attempts % 3] = r;
        ++a.cal_attempts;
        if (a.cal_attempts >= 3) {
            const float m = (a.cal_ratio[0] + a.cal_ratio[1] + a.cal_ratio[2]) / 3.0f;
            bool consistent = m > 0.0f;
            for (int i = 0; i < 3 && consistent; ++i)
                consistent = std::fabs(a.cal_ratio[i] / m - 1.0f) < 0.1f;
            if (consistent) {
                // Ratios 0.50, 0.52 and 0.48 average 0.5 and lie within 10% of it, so a gain of 1
                // becomes 2 and later ratios come out near 1.
                a.gain = clampf(a.gain / m, 0.25f, 4.0f);
                a.calibrated = 1;
                a.bad_windows = 0;
            }
        }
        return 0;
    }

    const bool good = c >= 0.5f && r >= 0.55f && r <= 1.6f;
    if (a.substituting) {
        if (good) {
            // A good window takes back one bad one, so bad, bad, good, bad counts 1, 2, 1, 2 and
            // substitution holds; one more bad window ends it.
            if (a.bad_windows > 0) --a.bad_windows;
        } else if (++a.bad_windows >= 3) {
            std::snprintf(a.pending_message, sizeof a.pending_message,
                          "shadow/canon correlation %.2f, level ratio %.2f (driver variant or "
                          "unsupported feature)",
                          static_cast<double>(c), static_cast<double>(r));
            a.substituting = 0;
            a.good_windows = 0;
            a.bad_windows = 0;
            ++a.degrade_count;
            // Each fallback makes the return harder: 1, 2, 4, 8, then at most 16 good windows in a
            // row.
            a.required_good = a.required_good * 2 > 16 ? 16 : a.required_good * 2;
        }
    } else if (good) {
        if (++a.good_windows >= a.required_good) {
            a.substituting = 1;
            a.bad_windows = 0;
        }
    } else {
        // One bad window breaks the run, so the good ones must be consecutive.
        a.good_windows = 0;
    }
    // Set when the level fits but the shape does not; a bad window with the level out of range
    // leaves the flag unchanged.
    if (good)
        a.uncorrelated = 0;
    else if (c < 0.5f && r >= 0.55f && r <= 1.6f)
        a.uncorrelated = 1;
    return good ? 1 : 2;
}

/*
 * Carries audio from one sample rate to another through a ring of float frames. rab_init builds
 * the filter table and the ring and ends in rab_reset; after that rab_push writes at write_pos and
 * rab_pull filters around the fractional read_pos. Both positions count frames since the reset and
 * are wrapped only when the ring is indexed, so their difference is the amount buffered. rab_pull
 * steers its step from that difference, and when frames run short it loops recent audio over the
 * period that rab_find_conceal_period picks.
 */
#include "rab.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

// The remainder keeps the sign of the frame number, so negative frames need the capacity added.
// With a capacity of 100, frame 205 maps to 5 and frame -3 to 97.
inline std::int64_t ring_index(const RabBridge* b, std::int64_t frame) {
    std::int64_t i = frame % b->capacity;
    return i < 0 ? i + b->capacity : i;
}

// The filter sum at `position` for every channel; `clamp_low` reads indices below 0 as 0.
inline void filter_at(const RabBridge* b, double position, float* out, bool clamp_low) {
    const std::int32_t taps = b->config.taps;
    const std::int32_t phases = b->config.phases;
    const std::int32_t channels = b->config.channels;
    const double fl = std::floor(position);
    const auto base = static_cast<std::int64_t>(fl);
    // Picks the table row for the fractional part, rounding down: position 10.25 with 512 phases
    // gives base 10 and row 128. The clamps below keep the row inside the table should the product
    // round up.
    int phase = static_cast<int>((position - fl) * phases);
    if (phase > phases - 1) phase = phases - 1;
    if (phase < 0) phase = 0;
    const float* coef = b->table + static_cast<std::size_t>(phase) * taps;
    float acc[2] = {0.0f, 0.0f};
    // The taps reach from half - 1 frames before the base to half frames after it. With 32 taps
    // and base 10 that is frames -5 to 26.
    std::int64_t idx = base - b->half + 1;
    for (std::int32_t k = 0; k < taps; ++k, ++idx) {
        std::int64_t i = idx;
        if (clamp_low && i < 0) i = 0;
        const float* s = b->ring + ring_index(b, i) * channels;
        acc[0] += coef[k] * s[0];
        if (channels == 2) acc[1] += coef[k] * s[1];
    }
    out[0] = acc[0];
    if (channels == 2) out[1] = acc[1];
}

// The period search listens to the first channel only, so stereo channels share one loop length
// and stay aligned.
inline float first_channel(const RabBridge* b, std::int64_t frame) {
    return b->ring[ring_index(b, frame) * b->config.channels];
}

}   // namespace

RabConfig rab_default_config(double input_rate, double output_rate) {
    RabConfig c{};
    c.channels = 2;
    c.input_rate = input_rate;
    c.output_rate = output_rate;
    c.taps = 32;
    c.phases = 512;
    c.target_ms = 50;
    c.upper_ms = 150;
    // With these values the deviation limit is reached at a smoothed error of 0.25, which is 62.5
    // ms buffered against the 50 ms target.
    c.gain = 0.02;
    c.max_deviation = 0.005;
    c.smoothing = 75;
    c.slew = 0.75;
    c.deadband_ms = 1;
    c.preroll_ms = 200;
    c.conceal = 1;
    c.conceal_min_ms = 5;
    c.conceal_max_ms = 25;
    c.crossfade_ms = 4;
    return c;
}

// Clears the pointers and the capacity, so a second call does no harm, push and reset return early
// and pull gives silence. The RabBridge itself stays with the caller.
void rab_free(RabBridge* bridge) {
    if (!bridge) return;
    std::free(bridge->table);
    std::free(bridge->ring);
    bridge->table = nullptr;
    bridge->ring = nullptr;
    bridge->capacity = 0;
}

// The configuration is checked before the old buffers are freed, so a refused one leaves a working
// bridge as it was. The bridge must be zeroed or already initialised, because its pointers are
// passed to free.
int rab_init(RabBridge* bridge, const RabConfig* config) {
    if (!bridge || !config) return rab_error_null;
    const RabConfig& c = *config;
    if (c.channels != 1 && c.channels != 2) return rab_error_channels;
    if (c.taps < 4 || (c.taps & 1)) return rab_error_taps;
    if (c.phases < 16) return rab_error_phases;
    // Written as negated comparisons so that NaN is refused too.
    if (!(c.input_rate > 0) || !(c.output_rate > 0)) return rab_error_rate;
    rab_free(bridge);
    bridge->config = c;
    bridge->half = c.taps / 2;
    const std::size_t table_size = static_cast<std::size_t>(c.phases) * c.taps;
    bridge->table = static_cast<float*>(std::malloc(table_size * sizeof(float)));
    if (!bridge->table) return rab_error_table;
    const double half = bridge->half;
    // When the output rate is lower, the cutoff shrinks with it to hold back aliasing: 223,721 Hz
    // to 48,000 Hz gives about 0.197. When it is higher, the ratio is capped at 1 and the cutoff
    // stays 0.92.
    const double cutoff = 0.92 * std::min(c.output_rate / c.input_rate, 1.0);
    std::vector<double> row(static_cast<std::size_t>(c.taps));
    for (std::int32_t p = 0; p < c.phases; ++p) {
        double sum = 0;
        for (std::int32_t j = 0; j < c.taps; ++j) {
            // Distance in input frames from the read position to tap j. In row 0, tap half - 1 has
            // distance 0 and falls on the base frame, matching the first index in filter_at.
            const double t = j - half + 1 - static_cast<double>(p) / c.phases;
            const double r = t / half;
            const double w = (r > -1 && r < 1) ? 0.42 - 0.5 * std::cos(pi * (r + 1)) +
                                                     0.08 * std::cos(2 * pi * (r + 1))
                                               : 0.0;
            const double x = t * cutoff;
            const double sinc = std::fabs(x) < 1e-9 ? 1.0 : std::sin(pi * x) / (pi * x);
            row[static_cast<std::size_t>(j)] = sinc * cutoff * w;
            sum += row[static_cast<std::size_t>(j)];
        }
        // Each row is scaled to a sum of 1, so a steady level comes out the same whatever the
        // phase; otherwise the gain would ripple as the position moves.
        for (std::int32_t j = 0; j < c.taps; ++j) {
            double v = row[static_cast<std::size_t>(j)];
            if (sum > 1e-12) v /= sum;
            bridge->table[static_cast<std::size_t>(p) * c.taps + j] = static_cast<float>(v);
        }
    }
    // The ring must hold more than the preroll and the target, or playback could never start. The
    // defaults give 240 ms, which at 223,721 Hz is 53,693 frames, plus 32 taps and 2 spare.
    const double span_ms = std::max(c.preroll_ms + 40, std::max(c.target_ms + 40, c.upper_ms));
    bridge->capacity =
        c.taps + static_cast<std::int64_t>(std::floor(span_ms * c.input_rate / 1000.0)) + 2;
    bridge->ring = static_cast<float*>(
        std::malloc(static_cast<std::size_t>(bridge->capacity) * c.channels * sizeof(float)));
    if (!bridge->ring) {
        std::free(bridge->table);
        bridge->table = nullptr;
        bridge->capacity = 0;
        return rab_error_ring;
    }
    rab_reset(bridge);
    return rab_ok;
}

void rab_reset(RabBridge* b) {
    if (!b || !b->ring) return;
    std::memset(b->ring, 0,
                static_cast<std::size_t>(b->capacity) * b->config.channels * sizeof(float));
    b->write_pos = 0;
    // The first position whose oldest tap is frame 0, so no tap falls before the start of the
    // stream.
    b->read_pos = b->half - 1;
    b->step = b->config.input_rate / b->config.output_rate;
    b->smoothed_error = 0;
    b->adjustment = 0;
    b->output_gain = 0;
    b->started = false;
    b->conceal_active = false;
    b->conceal_start = b->conceal_period = b->conceal_pos = 0;
    b->last[0] = b->last[1] = 0;
    // Raised to at least the target, so playback does not begin below the level the control steers
    // to.
    b->preroll_threshold = std::max(b->config.preroll_ms, b->config.target_ms);
    b->frames_pushed = b->frames_pulled = b->underruns = b->overflows = 0;
    b->concealed_frames = b->conceal_events = 0;
    b->last_latency_ms = 0;
    b->last_adjustment = 0;
}

// Takes every frame offered; a full ring gives up old audio by moving read_pos on one whole frame,
// which keeps its fraction.
void rab_push(RabBridge* b, const std::int16_t* frames, std::size_t count) {
    if (!b || !b->ring || !frames) return;
    const std::int32_t ch = b->config.channels;
    for (std::size_t i = 0; i < count; ++i) {
        if (static_cast<double>(b->write_pos) - b->read_pos >=
            static_cast<double>(b->capacity - 1)) {
            ++b->overflows;   // the oldest frame is given up
            b->read_pos += 1;
        }
        float* dst = b->ring + ring_index(b, b->write_pos) * ch;
        for (std::int32_t c = 0; c < ch; ++c) dst[c] = frames[i * ch + c] / 32768.0f;
        ++b->write_pos;
    }
    b->frames_pushed += count;
}

double rab_latency_ms(const RabBridge* b) {
    // After a reset read_pos starts ahead of write_pos, so the difference is negative until enough
    // frames arrive and counts as 0.
    const double buffered = std::max(0.0, static_cast<double>(b->write_pos) - b->read_pos);
    return buffered * 1000.0 / b->config.input_rate;
}

void rab_interpolate(const RabBridge* b, double position, float* out) {
    filter_at(b, position, out, true);
}

// Compares the last d frames up to `end` with the equally long block p frames earlier, for each p
// from d to the longest period, and returns the p with the highest normalised correlation. The
// shortest period doubles as the window length: at 48,000 Hz, 5 and 25 ms give d = 240 and periods
// up to 1,200.
double rab_find_conceal_period(const RabBridge* b, std::int64_t end) {
    const double in = b->config.input_rate;
    const std::int64_t d = std::max<std::int64_t>(
        1, static_cast<std::int64_t>(std::floor(in * b->config.conceal_min_ms / 1000)));
    const std::int64_t h =
        static_cast<std::int64_t>(std::floor(in * b->config.conceal_max_ms / 1000));
    // Oldest frame the search may rely on: it leaves room for the filter's taps and stays clear of
    // frames already overwritten in the ring.
    const std::int64_t g =
        std::max<std::int64_t>(b->half, b->write_pos - b->capacity + b->half + 2);
    std::int64_t longest = std::max(h, d);
    // Lower the longest period until its oldest sample is still in the ring.
    if (end - d - longest < g) longest = std::max(d, end - d - g);
    // Too little history for even one comparison, so the shortest period is used without a search.
    if (end - d - longest < g) return static_cast<double>(d);
    double e2 = 0;
    for (std::int64_t u = end - d + 1; u <= end; ++u) {
        const double x = first_channel(b, u);
        e2 += x * x;
    }
    double e1 = 0;
    for (std::int64_t u = end - d + 1; u <= end; ++u) {
        const double x = first_channel(b, u - d);
        e1 += x * x;
    }
    std::int64_t best = d;
    double best_value = -1e30;
    for (std::int64_t p = d; p <= longest; ++p) {
        if (p > d) {   // slide the lagged window one frame further back
            const double in_x = first_channel(b, end - d + 1 - p);
            const double out_x = first_channel(b, end + 1 - p);
            e1 += in_x * in_x - out_x * out_x;
            // Rounding in the running sum could leave it slightly negative, and the square root
            // below would then give NaN.
            if (e1 < 0) e1 = 0;
        }
        double num = 0;
        for (std::int64_t u = end - d + 1; u <= end; ++u)
            num += static_cast<double>(first_channel(b, u - p)) * first_channel(b, u);
        // The small constant avoids a division by zero on silence. All scores are then 0, and
        // since only a strictly better score replaces the best, the shortest period wins.
        const double v = num / (std::sqrt(e1 * e2) + 1e-9);
        if (v > best_value) {
            best_value = v;
            best = p;
        }
    }
    return static_cast<double>(best);
}

// Fills all `count` frames whatever is buffered. The rate control runs once per call, so its
// smoothing and slew depend on the number of calls and not on elapsed time.
void rab_pull(RabBridge* b, std::int16_t* out, std::size_t count) {
    if (!b || !out) return;
    const std::int32_t ch = b->config.channels;
    if (!b->ring) {
        std::memset(out, 0, count * ch * sizeof(std::int16_t));
        return;
    }
    const RabConfig& c = b->config;
    const double latency = rab_latency_ms(b);
    b->last_latency_ms = latency;
    // Stays set until rab_reset, so running short later does not cause a second preroll.
    if (!b->started && latency >= b->preroll_threshold) b->started = true;
    // The error is relative to the target: 75 ms against 50 ms gives 0.5. Within the dead band it
    // counts as 0.
    double e = (latency - c.target_ms) / c.target_ms;
    if (latency > c.target_ms - c.deadband_ms && latency < c.target_ms + c.deadband_ms) e = 0;
    b->smoothed_error += (12.0 / (c.smoothing + 12.0)) * (e - b->smoothed_error);
    const double wanted = std::clamp(b->smoothed_error * c.gain, -c.max_deviation, c.max_deviation);
    // Limits the change per call. With a slew of 0.75 this is 0.00009, so going from 0 to the full
    // 0.005 takes 56 calls.
    const double max_move = c.slew / 100.0 * 0.012;
    b->adjustment += std::clamp(wanted - b->adjustment, -max_move, max_move);
    b->last_adjustment = b->adjustment;
    // More audio buffered than wanted makes the adjustment positive, and the longer step drains
    // the ring faster.
    b->step = (1.0 + b->adjustment) * c.input_rate / c.output_rate;
    const double ramp = 1.0 / (c.output_rate * 0.003);
    const double crossfade = std::max(1.0, c.input_rate * c.crossfade_ms / 1000.0);

    for (std::size_t i = 0; i < count; ++i) {
        // Starts from the last output frame, so when no branch supplies audio that value is held
        // while the gain fades, which avoids a click.
        float frame[2] = {b->last[0], b->last[1]};
        double gain_target;
        const auto fl = static_cast<std::int64_t>(std::floor(b->read_pos));
        // Normal playback needs the newest tap already written and the oldest one not before frame
        // 0.
        if (b->started && fl + b->half < b->write_pos && fl - b->half + 1 >= 0) {
            b->conceal_active = false;
            filter_at(b, b->read_pos, frame, false);
            b->read_pos += b->step;
            gain_target = 1;
        } else if (b->started && c.conceal && b->write_pos > 2 * b->half + 4) {
            if (!b->conceal_active) {
                // Kept half + 1 frames behind the write position so that the taps around it read
                // written audio. read_pos does not move while concealing, so playback resumes
                // where it stopped.
                const std::int64_t end =
                    std::max<std::int64_t>(b->write_pos - b->half - 1, b->half + 2);
                b->conceal_period = rab_find_conceal_period(b, end);
                b->conceal_start = std::max(static_cast<double>(end) - b->conceal_period,
                                            static_cast<double>(b->half));
                b->conceal_pos = b->conceal_start;
                b->conceal_active = true;
                ++b->conceal_events;
            }
            const double S = b->conceal_start, P = b->conceal_period, K = b->conceal_pos;
            filter_at(b, K, frame, true);
            // Near the end of the loop the sound is blended into the audio one period earlier, so
            // the jump back by P joins smoothly. With a quarter of the crossfade left, m is 0.75.
            // Periods no longer than the crossfade loop without a blend.
            if (K > S + P - crossfade && P > crossfade) {
                float earlier[2] = {0, 0};
                filter_at(b, K - P, earlier, true);
                const float m =
                    static_cast<float>(std::min(1.0, (K - (S + P - crossfade)) / crossfade));
                for (std::int32_t k = 0; k < ch; ++k)
                    frame[k] = frame[k] * (1 - m) + earlier[k] * m;
            }
            b->conceal_pos += b->step;
            // Subtracting the period instead of returning to the start keeps the fractional
            // position.
            if (b->conceal_pos >= S + P) b->conceal_pos -= P;
            ++b->concealed_frames;
            gain_target = 1;
        } else {
            // Counts output frames, not events, and leaves out the wait before the preroll is
            // reached.
            if (b->started && fl + b->half >= b->write_pos) ++b->underruns;
            gain_target = 0;
        }
        b->last[0] = frame[0];
        if (ch == 2) b->last[1] = frame[1];
        if (b->output_gain < gain_target)
            b->output_gain = std::min(gain_target, b->output_gain + ramp);
        else if (b->output_gain > gain_target)
            b->output_gain = std::max(gain_target, b->output_gain - ramp);
        for (std::int32_t k = 0; k < ch; ++k) {
            // Clamped before the conversion because a sample of 1.0 scales to 32768, one more than
            // 16 bits can hold.
            const double v = std::clamp(frame[k] * b->output_gain * 32768.0, -32768.0, 32767.0);
            out[i * ch + k] = static_cast<std::int16_t>(std::lrint(v));
        }
    }
    b->frames_pulled += count;
}

// rab.h — the resampling audio bridge between the machine's mix and the sound device.
//
// The main thread pushes interleaved 16-bit frames at the internal rate (the PSG's
// 223,721 Hz); the device's audio thread pulls frames at the device rate. The bridge
// resamples with a polyphase windowed-sinc filter (Blackman window, cutoff 0.92 of the
// lower Nyquist rate), steers its ratio by at most a small deviation so that the buffered
// audio stays near the target latency (a smoothed, slew-limited proportional control with a
// dead band), waits for a preroll before it starts, and conceals an underrun by looping the
// last pitch period of the signal with a crossfade instead of going silent. Its output gain
// fades in and out over 3 ms.
// State: RabBridge (configuration copy, filter table and ring, both owned; positions,
//        control values, counters). Not thread-safe by itself: the caller keeps push,
//        reset and pull apart (the audio output locks the device around push and reset).
// Pull allocates nothing and takes no lock: it runs on the real-time audio thread.
#pragma once

#include <cstddef>
#include <cstdint>

struct RabConfig {
    std::int32_t channels;   // 1 or 2
    double input_rate;       // Hz
    double output_rate;      // Hz
    std::int32_t taps;       // even, at least 4
    std::int32_t phases;     // at least 16
    double target_ms;
    double upper_ms;   // only sizes the ring
    double gain;       // controller gain
    double max_deviation;
    double smoothing;
    double slew;
    double deadband_ms;
    double preroll_ms;
    std::uint32_t conceal;   // 1 = on
    double conceal_min_ms;
    double conceal_max_ms;
    double crossfade_ms;
};

struct RabBridge {
    RabConfig config;
    std::int32_t half;        // taps / 2
    float* table;             // phases x taps
    float* ring;              // capacity x channels
    std::int64_t capacity;    // frames
    std::int64_t write_pos;   // frames written since the last reset
    double read_pos;          // fractional, same count
    double step;              // input frames per output frame
    double smoothed_error;
    double adjustment;
    double output_gain;         // 0..1
    bool started;               // preroll reached
    double preroll_threshold;   // ms
    float last[2];              // last output frame
    bool conceal_active;
    double conceal_start;
    double conceal_period;
    double conceal_pos;
    std::uint64_t frames_pushed;
    std::uint64_t frames_pulled;
    std::uint64_t underruns;
    std::uint64_t overflows;
    std::uint64_t concealed_frames;
    std::uint64_t conceal_events;
    double last_latency_ms;
    double last_adjustment;
};

enum RabError : int {
    rab_ok = 0,
    rab_error_null = 1,
    rab_error_channels = 2,
    rab_error_taps = 3,
    rab_error_phases = 4,
    rab_error_rate = 5,
    rab_error_table = 6,
    rab_error_ring = 7,
};

// The configuration the audio output uses (target 50 ms, preroll 200 ms, concealment on).
RabConfig rab_default_config(double input_rate, double output_rate);

// Builds the table and the ring (freeing any the bridge held) and resets; 0 or a RabError.
int rab_init(RabBridge* bridge, const RabConfig* config);
// Frees the table and the ring.
void rab_free(RabBridge* bridge);
void rab_reset(RabBridge* bridge);
void rab_push(RabBridge* bridge, const std::int16_t* frames, std::size_t count);
void rab_pull(RabBridge* bridge, std::int16_t* out, std::size_t count);
// The filter at an arbitrary input position (indices below 0 read as 0); channels values.
void rab_interpolate(const RabBridge* bridge, double position, float* out);
// The pitch period (in input frames) ending at `end` that concealment loops.
double rab_find_conceal_period(const RabBridge* bridge, std::int64_t end);
// Buffered audio in milliseconds (write position minus read position).
double rab_latency_ms(const RabBridge* bridge);

// fm_shadow.h — the optional second FM chip that may replace the canonical output.
//
// The shadow receives the same writes and clocks as fm_chip and renders them through the
// YM2612 model again or, when asked for ladder-free, through the ladder-free YM3438
// model. Its output replaces the canonical frames only after whole analysis windows
// (65,536 frames) show that it follows the canonical output in envelope shape and level;
// after three bad windows it reverts and says why. Off unless fm_shadow_set_options arms it.
// State: FmShadow fm_shadow (not saved in save states, not hashed).
// Not modelled: anything beyond the comparison; the canonical chip stays authoritative.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fm_core.h"

inline constexpr std::size_t fm_shadow_history = 1024;

struct FmShadowAnalysis {
    float env_canon[2];    // envelope followers, canonical left/right
    float env_shadow[2];   // envelope followers, shadow left/right
    float hist_canon[fm_shadow_history][2];
    float hist_shadow[fm_shadow_history][2];
    std::uint32_t write_index;
    std::uint32_t decimation;
    std::uint32_t bad_windows;
    float gain;   // applied to the shadow's samples, 0.25..4.0
    std::uint8_t calibrated;
    float cal_ratio[3];
    std::uint32_t cal_attempts;
    std::uint32_t substituting;
    std::uint32_t required_good;   // 1, doubling up to 16
    std::uint32_t good_windows;
    std::uint64_t degrade_count;
    char pending_message[160];   // empty when none
    float last_correlation;
    float last_ratio;
    std::uint8_t uncorrelated;   // level in range but shape uncorrelated
};

struct FmShadow {
    std::uint8_t armed;
    std::uint8_t ladder_free;
    std::uint8_t initialised;
    std::uint8_t has_chip;
    FmCore core;
    std::uint32_t remainder;
    float buffer[8192 * 2];   // interleaved left, right
    std::uint64_t buffered;
    std::uint64_t read_index;
    std::int32_t last_in[2];
    std::int32_t prev_out[2];
    FmShadowAnalysis analysis;
};

extern FmShadow fm_shadow;

// What the next fm_shadow_config sets up (MachineSettings.fm_shadow and .fm_ladder_free;
// both off by default).
void fm_shadow_set_options(bool armed, bool ladder_free);

// Takes the options into fm_shadow; when armed, fm_shadow_init and the "[AUDIO-SHADOW]"
// line. Called by audio_chips_init.
void fm_shadow_config();
void fm_shadow_init();
void fm_shadow_write(std::uint32_t port, std::uint8_t value);
void fm_shadow_clock(std::uint32_t master_clocks);
// Compares the count canonical frames (left, right interleaved) just taken from fm_chip
// with the shadow's and replaces them while substituting.
void fm_shadow_mix(std::int16_t* frames, std::size_t count);
// Returns 0 while no window completed, 1 after a good window, 2 after a bad one.
int fm_shadow_check(float canon_left, float canon_right, float shadow_left, float shadow_right);
// Feeds one frame to the envelope analysis; returns 1 when a window completed.
int fm_shadow_analyse(float canon_left, float canon_right, float shadow_left, float shadow_right,
                      float* correlation, float* level_ratio);
void fm_shadow_reset_analysis();

// fm_chip.h — the machine's canonical FM chip (YM2612) as the mixer drives it.
//
// State: FmChip fm_chip, one global record: the FM core, the master-clock remainder,
//        a one-pole low-pass per side and a buffer of 8192 stereo 16-bit frames at the
//        chip's own rate (one frame per 1008 master clocks).
// Functions: fm_init, fm_write (ports 0-3), fm_clock (master clocks), fm_samples_available,
//        fm_read_samples (interleaved left/right), fm_output_filter, fm_state_write /
//        fm_state_read (the FM block of a save state), fm_state_hash.
// Every function initialises the chip first when that has not happened yet.
// Output: each sample is the core's stereo value x 195 / 256, then the one-pole low-pass
//        y = ((x + x') x 9484 + y' x 46568) / 65536 clamped to 16 bits.
// Save block: u32 engine length N (at most 1 MiB), N bytes of core state, u32 remainder,
//        i32 previous inputs left/right, i32 previous outputs left/right, little-endian.
//        fm_state_read reads the whole block before it changes anything: a short,
//        oversized or refused block leaves chip and wrapper as they were; a loaded one
//        empties the sample buffer (which is not saved).
// Hash: FNV-1a 64 from the machine-state basis over the block's bytes after N.
// Not modelled: timers and status reads (nothing reads them back).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fm_core.h"

inline constexpr std::uint32_t fm_master_clocks_per_sample = 1008;
inline constexpr std::size_t fm_buffer_frames = 8192;
// Largest engine state a save-state FM block may carry.
inline constexpr std::uint32_t fm_state_max_engine_bytes = 1048576;

struct FmChip {
    FmCore core;
    std::uint8_t initialised;
    std::uint32_t remainder;                     // master clocks not yet turned into a sample
    std::int16_t buffer[fm_buffer_frames * 2];   // interleaved left, right
    std::uint64_t buffered;
    std::uint64_t read_index;
    std::int32_t prev_in[2];    // filter: previous input, 0 = left, 1 = right
    std::int32_t prev_out[2];   // filter: previous output
};

extern FmChip fm_chip;

void fm_init();
void fm_write(std::uint32_t port, std::uint8_t value);
void fm_clock(std::uint32_t master_clocks);
std::size_t fm_samples_available();
// Copies up to max_frames stereo frames (left, right interleaved) to dst.
std::size_t fm_read_samples(std::int16_t* dst, std::size_t max_frames);
std::int16_t fm_output_filter(int channel, std::int32_t input);
int fm_state_write(std::FILE* file);
int fm_state_read(std::FILE* file);
std::uint64_t fm_state_hash();

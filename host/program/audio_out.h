// audio_out.h — the machine's sound to the speakers and to WAV files.
//
// Each frame the main loop hands over the mixer's FM frames (stereo, ~889 a frame) and
// PSG samples (mono, ~3,732 a frame). audio_deliver_frame turns them into interleaved
// stereo 16-bit frames at the PSG rate (the internal rate, 223,721 Hz): the PSG sample
// divided by the PSG divisor plus the FM frame held over the PSG samples, clamped. The
// frames go to the WAV capture (before the volume), get the volume, and are pushed into
// the resampling bridge (rab.h) under the SDL device lock. SDL's audio thread pulls from
// the bridge at the device rate (48,000 Hz asked for).
// State: AudioOutput audio_out (device id, ready and running flags, PSG divisor, volume
//        scale, the mix buffer, the bridge, the WAV capture and delivery diagnostics).
// Threads: audio_sdl_callback runs on SDL's audio thread (SDL holds the device lock
//        while it runs); the main thread locks around push, reset and close.
// WAV: the header is written with 0 data bytes at the start and rewritten with the real
//        count when the capture stops; the frame loop stops it on every exit path, and a
//        failed final rewrite is reported.
// Not here: the mixer (machine/audio).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "rab.h"

inline constexpr std::size_t audio_mix_capacity = 16384;   // stereo frames per delivery
inline constexpr int audio_internal_rate = 223721;

struct AudioOutput {
    std::uint32_t device;   // SDL audio device id, 0 = closed
    volatile int ready;     // the callback may pull
    bool running;           // deliveries are pushed
    std::int32_t psg_divisor = 8;
    std::int32_t volume_scale = 256;   // 0..256, 256 = unity
    std::int16_t mix[audio_mix_capacity * 2];
    RabBridge bridge;
    int device_rate;
    std::FILE* wav;
    std::uint32_t wav_bytes;
    bool wav_write_failed;
    std::uint64_t last_delivery_counter;   // 0 = none since the last reset
    std::uint32_t deliveries;
    std::uint64_t last_underruns;
    std::uint32_t underrun_events;
};

extern AudioOutput audio_out;

// Back to the closed state with divisor 8 and unity volume (tests; never with a device open).
void audio_out_reset();

// Opens the default device asking for `output_rate` Hz (48000 when not above 0; SDL may
// give another rate, which the bridge then converts to) and the bridge from internal_rate.
int audio_open(int internal_rate, int output_rate);
void audio_close();
void audio_deliver_frame(std::uint32_t frame_number, int push, const std::int16_t* fm_frames,
                         std::size_t fm_count, const std::int16_t* psg_samples,
                         std::size_t psg_count);
void audio_set_running(int on);
void audio_set_volume(int percent);
void audio_set_psg_divisor(int divisor);
std::uint32_t audio_queued_bytes();
void audio_sdl_callback(void* user, std::uint8_t* buffer, int bytes);

// The mixing step of a delivery: n = min(psg_count, 16,384) stereo frames into `out`.
std::size_t audio_mix_frame(const std::int16_t* fm_frames, std::size_t fm_count,
                            const std::int16_t* psg_samples, std::size_t psg_count,
                            std::int32_t divisor, std::int16_t* out);
// scale x sample / 256 (truncating towards zero) for 2n samples; nothing at 256.
void audio_apply_volume(std::int16_t* frames, std::size_t n, std::int32_t scale);

int wav_capture_start(const char* path);
void wav_capture_stop();
bool wav_capture_active();
void wav_write_header(std::FILE* file, std::uint32_t rate, std::uint32_t data_bytes);

void devtrace_chip_ring_stub(const char* path);

#include "audio_out.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bytes.h"
#include "platform.h"

// Constant-initialised: built at run time, the record (its 64 KiB mix buffer with it)
// would be written whole at start-up and stay resident in runs that never sound.
constinit AudioOutput audio_out{};

namespace {

bool wav_atexit_registered = false;
constexpr std::uint64_t wav_data_limit = 0xFFFFFFFFull - 36;

}   // namespace

void audio_out_reset() {
    rab_free(&audio_out.bridge);
    if (audio_out.wav) std::fclose(audio_out.wav);
    std::memset(static_cast<void*>(&audio_out), 0, sizeof audio_out);
    audio_out.psg_divisor = 8;
    audio_out.volume_scale = 256;
}

void audio_sdl_callback(void*, std::uint8_t* buffer, int bytes) {
    if (bytes <= 0) return;
    if (audio_out.ready)
        rab_pull(&audio_out.bridge, reinterpret_cast<std::int16_t*>(buffer),
                 static_cast<std::size_t>(bytes) / 4);
    else
        std::memset(buffer, 0, static_cast<std::size_t>(bytes));
}

int audio_open(int internal_rate, int output_rate) {
    if (audio_out.psg_divisor == 0) audio_out.psg_divisor = 8;
    SDL_AudioSpec want{};
    want.freq = output_rate > 0 ? output_rate : 48000;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audio_sdl_callback;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID dev =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        std::fprintf(stderr,
                     "audio: SDL_OpenAudioDevice failed: %s; the game goes on without sound\n",
                     SDL_GetError());
        return -1;
    }
    const RabConfig config = rab_default_config(internal_rate, have.freq);
    if (rab_init(&audio_out.bridge, &config) != rab_ok) {
        std::fprintf(stderr,
                     "audio: rab_init (DRC bridge) failed; the game goes on without sound\n");
        SDL_CloseAudioDevice(dev);
        return -1;
    }
    audio_out.device = dev;
    audio_out.device_rate = have.freq;
    audio_out.ready = 1;
    audio_out.running = true;
    audio_out.last_underruns = 0;
    audio_out.last_delivery_counter = 0;
    SDL_PauseAudioDevice(dev, 0);
    std::printf(
        "[audio] DRC bridge: %d Hz internal -> %d Hz device (preroll %.0f ms, conceal %s)\n",
        internal_rate, have.freq, 200.0, "on");
    return 0;
}

void audio_close() {
    if (audio_out.device) {
        SDL_LockAudioDevice(audio_out.device);
        audio_out.ready = 0;
        SDL_UnlockAudioDevice(audio_out.device);
        SDL_CloseAudioDevice(audio_out.device);
    }
    audio_out.ready = 0;
    rab_free(&audio_out.bridge);
    audio_out.device = 0;
    audio_out.running = false;
}

void audio_set_running(int on) {
    const bool want = on != 0;
    if (!audio_out.device || want == audio_out.running) return;
    if (!want) SDL_PauseAudioDevice(audio_out.device, 1);
    SDL_LockAudioDevice(audio_out.device);
    rab_reset(&audio_out.bridge);
    SDL_UnlockAudioDevice(audio_out.device);
    audio_out.last_underruns = 0;
    audio_out.last_delivery_counter = 0;
    audio_out.running = want;
    if (want) SDL_PauseAudioDevice(audio_out.device, 0);
}

void audio_set_volume(int percent) {
    percent = std::clamp(percent, 0, 100);
    audio_out.volume_scale = percent * 256 / 100;
}

void audio_set_psg_divisor(int divisor) {
    if (divisor >= 1 && divisor <= 64) audio_out.psg_divisor = divisor;
}

std::uint32_t audio_queued_bytes() {
    return audio_out.device ? SDL_GetQueuedAudioSize(audio_out.device) : 0;
}

std::size_t audio_mix_frame(const std::int16_t* fm, std::size_t fm_count, const std::int16_t* psg,
                            std::size_t psg_count, std::int32_t divisor, std::int16_t* out) {
    const std::size_t n = std::min(psg_count, audio_mix_capacity);
    if (divisor < 1) divisor = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t p = psg[i] / divisor;
        std::int32_t l = p, r = p;
        if (fm && fm_count > 0) {
            const std::size_t k = i * fm_count / n;
            l += fm[2 * k];
            r += fm[2 * k + 1];
        }
        out[2 * i] = static_cast<std::int16_t>(std::clamp(l, -32768, 32767));
        out[2 * i + 1] = static_cast<std::int16_t>(std::clamp(r, -32768, 32767));
    }
    return n;
}

void audio_apply_volume(std::int16_t* frames, std::size_t n, std::int32_t scale) {
    if (scale == 256) return;
    for (std::size_t i = 0; i < 2 * n; ++i)
        frames[i] = static_cast<std::int16_t>(scale * frames[i] / 256);
}

void audio_deliver_frame(std::uint32_t frame_number, int push, const std::int16_t* fm_frames,
                         std::size_t fm_count, const std::int16_t* psg_samples,
                         std::size_t psg_count) {
    // The WAV capture records the mix even without a device (benchmark and silent runs).
    if ((!audio_out.device && !audio_out.wav) || psg_count == 0 || !psg_samples) return;
    if (push && audio_out.device) {
        const std::uint64_t now = platform_perf_counter();
        std::uint64_t dt_us = 0;
        if (audio_out.last_delivery_counter != 0) {
            const std::uint64_t f = platform_perf_frequency();
            dt_us = f ? (now - audio_out.last_delivery_counter) * 1000000ull / f : 0;
        }
        audio_out.last_delivery_counter = now;
        const std::uint64_t under = audio_out.bridge.underruns;
        if (audio_out.deliveries > 29 && under != audio_out.last_underruns) {
            const std::uint32_t ev = ++audio_out.underrun_events;
            if (ev <= 20 || ev % 100 == 0)
                std::fprintf(stderr, "[AUDIO-DELIVERY] %s frame=%u flush=%u %s=%u (event %u)\n",
                             "UNDERRUN", frame_number, audio_out.deliveries, "dt_us",
                             static_cast<unsigned>(dt_us), ev);
        }
        audio_out.last_underruns = under;
    }
    const std::size_t n = audio_mix_frame(fm_frames, fm_count, psg_samples, psg_count,
                                          audio_out.psg_divisor, audio_out.mix);
    if (audio_out.wav && audio_out.wav_bytes + 4ull * n > wav_data_limit) {
        // A WAV file cannot describe more data; finish this one rather than corrupt it.
        std::fprintf(stderr, "[audio] WAV capture reached the format's 4 GiB limit\n");
        wav_capture_stop();
    }
    if (audio_out.wav) {
        if (std::fwrite(audio_out.mix, 4, n, audio_out.wav) != n) audio_out.wav_write_failed = true;
        audio_out.wav_bytes += static_cast<std::uint32_t>(4 * n);
    }
    audio_apply_volume(audio_out.mix, n, audio_out.volume_scale);
    if (push && audio_out.device && audio_out.ready && audio_out.running) {
        SDL_LockAudioDevice(audio_out.device);
        rab_push(&audio_out.bridge, audio_out.mix, n);
        SDL_UnlockAudioDevice(audio_out.device);
    }
    ++audio_out.deliveries;
}

void wav_write_header(std::FILE* file, std::uint32_t rate, std::uint32_t data_bytes) {
    std::uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    store_le32(h + 4, data_bytes + 36);
    std::memcpy(h + 8, "WAVE", 4);
    std::memcpy(h + 12, "fmt ", 4);
    store_le32(h + 16, 16);
    store_le16(h + 20, 1);   // PCM
    store_le16(h + 22, 2);   // channels
    store_le32(h + 24, rate);
    store_le32(h + 28, rate * 4);
    store_le16(h + 32, 4);
    store_le16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    store_le32(h + 40, data_bytes);
    std::fwrite(h, 1, sizeof h, file);
}

int wav_capture_start(const char* path) {
    if (audio_out.wav) wav_capture_stop();
    std::FILE* f = path ? std::fopen(path, "wb") : nullptr;
    if (!f) return -1;
    audio_out.wav = f;
    audio_out.wav_bytes = 0;
    audio_out.wav_write_failed = false;
    wav_write_header(f, audio_internal_rate, 0);
    // Fatal runtime faults end the process with exit(); the header is finished then too.
    if (!wav_atexit_registered) {
        wav_atexit_registered = true;
        std::atexit(wav_capture_stop);
    }
    std::printf("[audio] WAV capture started: %s\n", path);
    return 0;
}

void wav_capture_stop() {
    std::FILE* f = audio_out.wav;
    if (!f) return;
    audio_out.wav = nullptr;
    bool ok = std::fflush(f) == 0 && !audio_out.wav_write_failed;
    ok = std::fseek(f, 0, SEEK_SET) == 0 && ok;
    wav_write_header(f, audio_internal_rate, audio_out.wav_bytes);
    ok = std::ferror(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::printf("[audio] WAV capture stopped: %u bytes\n", audio_out.wav_bytes);
    if (!ok)
        std::fprintf(stderr,
                     "[audio] WAV capture: writing the file failed; it may be incomplete\n");
}

bool wav_capture_active() {
    return audio_out.wav != nullptr;
}

void devtrace_chip_ring_stub(const char* path) {
    std::fprintf(stderr,
                 "[CHIP] chip-ring trace not in this program (no build option adds it): "
                 "%s not written\n",
                 path);
}

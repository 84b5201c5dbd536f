// fm_chip.cpp — clocking, output scaling and filtering, the sample buffer, the FM block
// of a save state and the FM sub-hash of the machine-state hash.
#include "fm_chip.h"

#include <cstring>
#include <vector>

#include "bytes.h"

FmChip fm_chip;

namespace {

void ensure_init() {
    if (!fm_chip.initialised) fm_init();
}

// The 20 bytes that follow the engine state: remainder, previous inputs, previous outputs.
void put_tail(std::uint8_t tail[20]) {
    store_le32(tail, fm_chip.remainder);
    store_le32(tail + 4, static_cast<std::uint32_t>(fm_chip.prev_in[0]));
    store_le32(tail + 8, static_cast<std::uint32_t>(fm_chip.prev_in[1]));
    store_le32(tail + 12, static_cast<std::uint32_t>(fm_chip.prev_out[0]));
    store_le32(tail + 16, static_cast<std::uint32_t>(fm_chip.prev_out[1]));
}

// One output sample through the channel's low-pass: fm_output_filter without the
// initialisation test, for the clock's loop.
inline std::int16_t filter_step(int c, std::int32_t input) {
    std::int64_t y = ((static_cast<std::int64_t>(input) + fm_chip.prev_in[c]) * 9484 +
                      static_cast<std::int64_t>(fm_chip.prev_out[c]) * 46568) /
                     65536;
    if (y < -32768) y = -32768;
    if (y > 32767) y = 32767;
    fm_chip.prev_in[c] = input;
    fm_chip.prev_out[c] = static_cast<std::int32_t>(y);
    return static_cast<std::int16_t>(y);
}

}   // namespace

void fm_init() {
    if (!fm_chip.initialised) fm_core_init(&fm_chip.core, FmVariant::ym2612);
    fm_core_reset(&fm_chip.core);
    fm_chip.remainder = 0;
    fm_chip.buffered = 0;
    fm_chip.read_index = 0;
    fm_chip.prev_in[0] = fm_chip.prev_in[1] = 0;
    fm_chip.prev_out[0] = fm_chip.prev_out[1] = 0;
    fm_chip.initialised = 1;
}

void fm_write(std::uint32_t port, std::uint8_t value) {
    ensure_init();
    if (port > 3) return;
    fm_core_write(&fm_chip.core, port, value);
}

void fm_clock(std::uint32_t master_clocks) {
    ensure_init();
    if (master_clocks == 0) return;
    // 64-bit sum: a caller may pass a whole frame or more at once.
    const std::uint64_t rem = static_cast<std::uint64_t>(fm_chip.remainder) + master_clocks;
    fm_chip.remainder = static_cast<std::uint32_t>(rem % fm_master_clocks_per_sample);
    // Samples past a full buffer are not made: time passes, the chip does not.
    const std::uint64_t room =
        fm_chip.buffered < fm_buffer_frames ? fm_buffer_frames - fm_chip.buffered : 0;
    std::uint64_t due = rem / fm_master_clocks_per_sample;
    if (due > room) due = room;
    constexpr std::size_t chunk = 256;
    std::int32_t raw[2 * chunk];
    while (due > 0) {
        const std::size_t n = due < chunk ? static_cast<std::size_t>(due) : chunk;
        fm_core_generate_run(&fm_chip.core, raw, n);
        std::int16_t* dst = &fm_chip.buffer[fm_chip.buffered * 2];
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t l =
                static_cast<std::int32_t>(static_cast<std::int64_t>(raw[2 * i]) * 195 / 256);
            const std::int32_t r =
                static_cast<std::int32_t>(static_cast<std::int64_t>(raw[2 * i + 1]) * 195 / 256);
            dst[2 * i] = filter_step(0, l);
            dst[2 * i + 1] = filter_step(1, r);
        }
        fm_chip.buffered += n;
        due -= n;
    }
}

std::size_t fm_samples_available() {
    ensure_init();
    return static_cast<std::size_t>(fm_chip.buffered - fm_chip.read_index);
}

std::size_t fm_read_samples(std::int16_t* dst, std::size_t max_frames) {
    ensure_init();
    if (dst == nullptr || max_frames == 0) return 0;
    std::size_t n = static_cast<std::size_t>(fm_chip.buffered - fm_chip.read_index);
    if (n > max_frames) n = max_frames;
    std::memcpy(dst, &fm_chip.buffer[fm_chip.read_index * 2], n * 2 * sizeof(std::int16_t));
    fm_chip.read_index += n;
    if (fm_chip.read_index == fm_chip.buffered) fm_chip.read_index = fm_chip.buffered = 0;
    return n;
}

std::int16_t fm_output_filter(int channel, std::int32_t input) {
    ensure_init();
    return filter_step(channel & 1, input);
}

int fm_state_write(std::FILE* file) {
    ensure_init();
    if (file == nullptr) return 0;
    std::vector<std::uint8_t> engine;
    fm_core_save(&fm_chip.core, &engine);
    std::uint8_t len[4];
    store_le32(len, static_cast<std::uint32_t>(engine.size()));
    std::uint8_t tail[20];
    put_tail(tail);
    if (std::fwrite(len, 1, 4, file) != 4) return 0;
    if (!engine.empty() && std::fwrite(engine.data(), 1, engine.size(), file) != engine.size())
        return 0;
    if (std::fwrite(tail, 1, sizeof tail, file) != sizeof tail) return 0;
    return 1;
}

int fm_state_read(std::FILE* file) {
    ensure_init();
    if (file == nullptr) return 0;
    std::uint8_t len[4];
    if (std::fread(len, 1, 4, file) != 4) return 0;
    const std::uint32_t n = load_le32(len);
    if (n > fm_state_max_engine_bytes) return 0;
    std::vector<std::uint8_t> engine(n);
    if (n != 0 && std::fread(engine.data(), 1, n, file) != n) return 0;
    std::uint8_t tail[20];
    if (std::fread(tail, 1, sizeof tail, file) != sizeof tail) return 0;
    const std::uint32_t remainder = load_le32(tail);
    if (remainder >= fm_master_clocks_per_sample) return 0;   // never between two calls
    // Everything has been read; the engine restore is the last step that can fail and it
    // leaves the chip untouched when it refuses, so a refused block changes nothing.
    if (!fm_core_restore(&fm_chip.core, engine.data(), engine.size())) return 0;
    fm_chip.remainder = remainder;
    fm_chip.prev_in[0] = static_cast<std::int32_t>(load_le32(tail + 4));
    fm_chip.prev_in[1] = static_cast<std::int32_t>(load_le32(tail + 8));
    fm_chip.prev_out[0] = static_cast<std::int32_t>(load_le32(tail + 12));
    fm_chip.prev_out[1] = static_cast<std::int32_t>(load_le32(tail + 16));
    fm_chip.buffered = 0;
    fm_chip.read_index = 0;
    return 1;
}

std::uint64_t fm_state_hash() {
    ensure_init();
    std::vector<std::uint8_t> engine;
    fm_core_save(&fm_chip.core, &engine);
    std::uint8_t tail[20];
    put_tail(tail);
    std::uint64_t h = fnv1a64_bytes(state_hash_basis, engine.data(), engine.size());
    return fnv1a64_bytes(h, tail, sizeof tail);
}

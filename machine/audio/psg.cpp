// psg.cpp — the SN76489-compatible PSG: register writes, the tone and noise generators,
// the output low-pass, the sample buffer, the save-state block and the PSG sub-hash.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "audio.h"
#include "audio_internal.h"

PsgChip psg;

namespace {

void ensure_init() {
    if (!psg.initialised) psg_reset();
}

// A period of 0 counts as 1.
std::int32_t reload_of(std::uint16_t period) {
    return period == 0 ? 1 : period;
}

std::int32_t contribution(std::uint8_t high, std::uint8_t attenuation) {
    const std::int32_t a = psg_volume_table[attenuation & 0x0F];
    return high ? a : -a;
}

// Largest counter the chip can hold: a reload takes at most a 10-bit period.
constexpr std::int32_t max_counter = 0x3FF;
// Largest magnitude of the mixed sum of four channels.
constexpr std::int32_t max_sum = 4 * 8191;

// Checks a loaded record against what the chip itself can reach; names the first field
// that is out of range, or returns null when the record is acceptable. An attenuation
// above 15 would index past the volume table, a counter at the bottom of its range would
// overflow when decremented.
const char* psg_block_problem(const PsgState& s, std::uint32_t remainder) {
    for (int i = 0; i < 3; ++i) {
        if (s.period[i] > 0x3FF) return "tone period above 10 bits";
        if (s.counter[i] < 1 || s.counter[i] > max_counter) return "tone counter out of range";
        if (s.flip_flop[i] > 1) return "tone output not 0 or 1";
    }
    for (int i = 0; i < 4; ++i)
        if (s.attenuation[i] > 15) return "attenuation above 15";
    if (s.noise_control > 7) return "noise control above 7";
    if (s.noise_counter < 1 || s.noise_counter > max_counter) return "noise counter out of range";
    if (s.noise_toggle > 1 || s.noise_output > 1) return "noise toggle or output not 0 or 1";
    if (s.latched > 7) return "latched register above 7";
    if (s.filter_out < -32768 || s.filter_out > 32767) return "filter output out of range";
    if (s.filter_in < -max_sum || s.filter_in > max_sum) return "filter input out of range";
    if (remainder >= psg_master_clocks_per_sample) return "clock remainder of 240 or more";
    return nullptr;
}

// A tone counter run for n samples in one go: the counter expires after `counter`
// samples, reloads to `reload` and then expires every `reload` samples; each expiry
// flips the output. Returns the number of expiries; the counter ends where n single
// steps would leave it.
std::uint64_t advance_counter(std::int32_t& counter, std::int32_t reload, std::uint64_t n) {
    const auto first = static_cast<std::uint64_t>(counter);
    if (n < first) {
        counter -= static_cast<std::int32_t>(n);
        return 0;
    }
    const std::uint64_t rest = n - first;
    const auto period = static_cast<std::uint64_t>(reload);
    // Most runs end before a second expiry or count periods of 1 (the power-on period
    // of a channel left muted), and the runs of one call are at most a buffer long: no
    // 64-bit division for any of these.
    if (rest < period) {
        counter = static_cast<std::int32_t>(period - rest);
        return 1;
    }
    if (period == 1) {   // a period of 0 or 1: an expiry on every sample
        counter = 1;
        return 1 + rest;
    }
    if (rest <= UINT32_MAX) {
        const auto r = static_cast<std::uint32_t>(rest), p = static_cast<std::uint32_t>(period);
        counter = static_cast<std::int32_t>(p - r % p);
        return 1 + r / p;
    }
    counter = static_cast<std::int32_t>(period - rest % period);
    return 1 + rest / period;
}

// The generators of n samples without the mix: the counters, the tone outputs and the
// noise register move to exactly where psg_sample would leave them.
void advance_generators(PsgState& s, std::uint64_t n) {
    for (int i = 0; i < 3; ++i)
        s.flip_flop[i] ^= advance_counter(s.counter[i], reload_of(s.period[i]), n) & 1;
    const unsigned rate = s.noise_control & 3;
    const std::int32_t noise_reload = rate == 3 ? reload_of(s.period[2]) : (16 << rate);
    const std::uint64_t reloads = advance_counter(s.noise_counter, noise_reload, n);
    // The register shifts on the reloads that set the toggle to 1.
    const std::uint64_t shifts = s.noise_toggle ? reloads / 2 : (reloads + 1) / 2;
    s.noise_toggle ^= reloads & 1;
    if (shifts == 0) return;
    std::uint16_t r = s.noise_shift;
    if (s.noise_control & 4) {
        for (std::uint64_t k = 0; k < shifts; ++k) {
            const unsigned feedback = (r ^ (r >> 3)) & 1;
            r = static_cast<std::uint16_t>((r >> 1) | (feedback << 15));
        }
    } else {
        // Periodic noise feeds bit 0 back into bit 15: a rotation of the 16 bits.
        const unsigned k = static_cast<unsigned>(shifts % 16);
        r = static_cast<std::uint16_t>((r >> k) | (r << ((16 - k) % 16)));
    }
    s.noise_shift = r;
    s.noise_output = r & 1;
}

// The mixed sum of the four channels as their outputs stand.
std::int32_t mixed_sum(const PsgState& s) {
    std::int32_t sum = 0;
    for (int i = 0; i < 3; ++i) sum += contribution(s.flip_flop[i] == 1, s.attenuation[i]);
    return sum + contribution(s.noise_output == 1, s.attenuation[3]);
}

// One step of the one-pole low-pass; the coefficients add up to 65,538.
std::int32_t low_pass(std::int32_t in, std::int32_t sum, std::int32_t out) {
    std::int64_t y =
        ((static_cast<std::int64_t>(in) + sum) * 2517 + static_cast<std::int64_t>(out) * 60504) /
        65536;
    if (y < -32768) y = -32768;
    if (y > 32767) y = 32767;
    return static_cast<std::int32_t>(y);
}

// The low-pass alone for n samples with its input held at `sum`, from the state (in, y);
// the state is left where the last sample leaves it. Once a step leaves the filter where
// it was (its input already the sum), every further step would too, and the rest of the
// run is that value.
void hold_filter(std::int32_t& in, std::int32_t& y, std::int32_t sum, std::int16_t* out,
                 std::uint64_t n) {
    for (std::uint64_t j = 0; j < n; ++j) {
        const std::int32_t next = low_pass(in, sum, y);
        if (in == sum && next == y) {
            std::fill(out + j, out + n, static_cast<std::int16_t>(y));
            break;
        }
        in = sum;
        y = next;
        out[j] = static_cast<std::int16_t>(y);
    }
}

// The course of the low-pass from one state under one held sum, worked out once and kept:
// a note that holds brings the filter back to the same state at each flip of its output,
// so the runs between the flips repeat sample for sample, and a kept course serves them
// by copying. A course is a pure function of its key (the sum, the input and the output
// before the run), so a kept one is never out of date and nothing needs clearing.
constexpr std::size_t course_length = 512;   // longer runs go on step by step past this
constexpr std::size_t course_slots = 8;
struct FilterCourse {
    std::int32_t sum;
    std::int32_t in;
    std::int32_t y;
    std::uint32_t known;   // samples of the course worked out so far
    bool settled;          // the step after the `known` samples leaves the filter as it was
    std::int16_t out[course_length];
};
FilterCourse courses[course_slots];

FilterCourse& course_of(std::int32_t in, std::int32_t y, std::int32_t sum) {
    const std::uint32_t h = (static_cast<std::uint32_t>(sum) * 0x9E3779B1u) ^
                            (static_cast<std::uint32_t>(y) * 0x85EBCA77u) ^
                            static_cast<std::uint32_t>(in);
    FilterCourse& c = courses[(h ^ h >> 16) % course_slots];
    if (c.sum != sum || c.in != in || c.y != y) {
        c.sum = sum;
        c.in = in;
        c.y = y;
        c.known = 0;
        c.settled = false;
    }
    return c;
}

// hold_filter through the kept course of (in, y, sum), worked out further as far as the
// run needs.
void hold_filter_kept(std::int32_t& in, std::int32_t& y, std::int32_t sum, std::int16_t* out,
                      std::uint64_t n) {
    FilterCourse& c = course_of(in, y, sum);
    const std::uint64_t want = std::min<std::uint64_t>(n, course_length);
    std::int32_t cin = c.known ? sum : c.in;
    std::int32_t cy = c.known ? c.out[c.known - 1] : c.y;
    while (c.known < want && !c.settled) {
        const std::int32_t next = low_pass(cin, sum, cy);
        if (cin == sum && next == cy) {
            c.settled = true;
            break;
        }
        cin = sum;
        cy = next;
        c.out[c.known++] = static_cast<std::int16_t>(cy);
    }
    const std::uint64_t copied = std::min<std::uint64_t>(n, c.known);
    std::copy(c.out, c.out + copied, out);
    if (copied == n) {
        if (n > 0) {
            in = sum;
            y = c.out[n - 1];
        }
        return;
    }
    in = cin;
    y = cy;
    if (c.settled)
        std::fill(out + copied, out + n, static_cast<std::int16_t>(y));
    else
        hold_filter(in, y, sum, out + copied, n - copied);
}

// The samples before the next counter of a channel that sounds expires (n of them, n
// below each such counter): the outputs that are heard hold, so the sum holds and only
// the low-pass moves, while the generators of the muted channels, which add 0 whatever
// their outputs, run on.
static_assert(psg_volume_table[15] == 0);
void steady_samples(PsgState& s, std::int16_t* out, std::uint64_t n) {
    const std::int32_t sum = mixed_sum(s);
    advance_generators(s, n);
    hold_filter_kept(s.filter_in, s.filter_out, sum, out, n);
}

}   // namespace

void psg_reset() {
    PsgState& s = psg.regs;
    std::memset(&s, 0, sizeof s);
    for (int i = 0; i < 3; ++i) {
        s.period[i] = 1;
        s.counter[i] = 1;
    }
    for (int i = 0; i < 4; ++i) s.attenuation[i] = 15;
    s.noise_counter = 16;
    s.noise_shift = 0x8000;
    psg.remainder = 0;
    psg.buffered = 0;
    psg.read_index = 0;
    psg.initialised = 1;
}

void psg_write(std::uint8_t b) {
    ensure_init();
    PsgState& s = psg.regs;
    if (b & 0x80) {
        // Latch byte: selects the register and writes its low bits.
        s.latched = (b >> 4) & 7;
        const unsigned channel = (b >> 5) & 3;
        if (b & 0x10) {
            s.attenuation[channel] = b & 0x0F;
        } else if (channel < 3) {
            s.period[channel] =
                static_cast<std::uint16_t>((s.period[channel] & 0x3F0) | (b & 0x0F));
        } else {
            s.noise_shift = 0x8000;
            s.noise_control = b & 7;
        }
        return;
    }
    // Data byte: goes to the latched register.
    const unsigned channel = (s.latched >> 1) & 3;
    if (s.latched & 1) {
        s.attenuation[channel] = b & 0x0F;
    } else if (channel < 3) {
        s.period[channel] =
            static_cast<std::uint16_t>(((b & 0x3F) << 4) | (s.period[channel] & 0x0F));
    } else {
        s.noise_shift = 0x8000;
        s.noise_control = b & 7;
    }
}

std::int16_t psg_sample() {
    ensure_init();
    PsgState& s = psg.regs;
    std::int32_t sum = 0;
    for (int i = 0; i < 3; ++i) {
        if (--s.counter[i] <= 0) {
            s.counter[i] = reload_of(s.period[i]);
            s.flip_flop[i] ^= 1;
        }
        sum += contribution(s.flip_flop[i] == 1, s.attenuation[i]);
    }
    if (--s.noise_counter <= 0) {
        const unsigned rate = s.noise_control & 3;
        s.noise_counter = rate == 3 ? reload_of(s.period[2]) : (16 << rate);
        s.noise_toggle ^= 1;
        if (s.noise_toggle == 1) {
            unsigned feedback = s.noise_shift & 1;
            if (s.noise_control & 4) feedback ^= (s.noise_shift >> 3) & 1;
            s.noise_shift = static_cast<std::uint16_t>((s.noise_shift >> 1) | (feedback << 15));
            s.noise_output = s.noise_shift & 1;
        }
    }
    sum += contribution(s.noise_output == 1, s.attenuation[3]);
    s.filter_out = low_pass(s.filter_in, sum, s.filter_out);
    s.filter_in = sum;
    return static_cast<std::int16_t>(s.filter_out);
}

void psg_clock(std::uint32_t master_clocks) {
    ensure_init();
    if (master_clocks == 0) return;
    const std::uint64_t total = static_cast<std::uint64_t>(master_clocks) + psg.remainder;
    psg.remainder = static_cast<std::uint32_t>(total % psg_master_clocks_per_sample);
    std::uint64_t due = total / psg_master_clocks_per_sample;
    const std::uint64_t room = psg_buffer_samples - psg.buffered;
    if (due > room) due = room;   // no room: these samples are not generated at all
    // Between the samples on which a channel that sounds has its counter expire, the mix
    // holds: those runs are the low-pass alone (steady_samples), the samples with an
    // expiry psg_sample's. Nothing writes the chip inside one call, so the attenuations
    // hold throughout. With every channel muted the whole call is one run, which ends in
    // zeros once the low-pass has settled.
    PsgState& s = psg.regs;
    for (std::uint64_t i = 0; i < due;) {
        std::uint64_t steady = due - i;
        for (int c = 0; c < 3; ++c)
            if (s.attenuation[c] != 15)
                steady = std::min(steady, static_cast<std::uint64_t>(s.counter[c] - 1));
        if (s.attenuation[3] != 15)
            steady = std::min(steady, static_cast<std::uint64_t>(s.noise_counter - 1));
        if (steady > 0) {
            steady_samples(s, &psg.buffer[psg.buffered], steady);
            psg.buffered += steady;
            i += steady;
            continue;
        }
        psg.buffer[psg.buffered++] = psg_sample();
        ++i;
    }
}

std::size_t psg_samples_available() {
    return static_cast<std::size_t>(psg.buffered - psg.read_index);
}

std::size_t psg_read_samples(std::int16_t* dst, std::size_t max_samples) {
    if (dst == nullptr || max_samples == 0) return 0;
    std::size_t n = static_cast<std::size_t>(psg.buffered - psg.read_index);
    if (n > max_samples) n = max_samples;
    std::memcpy(dst, &psg.buffer[psg.read_index], n * sizeof(std::int16_t));
    psg.read_index += n;
    if (psg.read_index == psg.buffered) psg.read_index = psg.buffered = 0;
    return n;
}

void psg_clear_remainder() {
    ensure_init();
    psg.remainder = 0;
}

int psg_state_write(std::FILE* file) {
    ensure_init();
    if (file == nullptr) return 0;
    std::uint8_t block[psg_state_block_bytes];
    std::memcpy(block, &psg.regs, sizeof(PsgState));
    store_le32(block + sizeof(PsgState), psg.remainder);
    return std::fwrite(block, 1, sizeof block, file) == sizeof block ? 1 : 0;
}

int psg_state_read(std::FILE* file) {
    ensure_init();
    if (file == nullptr) return 0;
    // Read into a scratch copy and commit only a whole, plausible block.
    std::uint8_t block[psg_state_block_bytes];
    if (std::fread(block, 1, sizeof block, file) != sizeof block) return 0;
    PsgState loaded;
    std::memcpy(&loaded, block, sizeof loaded);
    const std::uint32_t remainder = load_le32(block + sizeof(PsgState));
    if (const char* problem = psg_block_problem(loaded, remainder)) {
        std::fprintf(stderr, "[LOAD] PSG block refused: %s\n", problem);
        return 0;
    }
    psg.regs = loaded;
    psg.remainder = remainder;
    psg.buffered = 0;
    psg.read_index = 0;
    return 1;
}

std::uint64_t psg_state_hash() {
    ensure_init();
    const PsgState& s = psg.regs;
    std::uint64_t h = state_hash_basis;
    for (int i = 0; i < 3; ++i) h = fnv1a64_le(h, s.period[i], 2);
    for (int i = 0; i < 3; ++i) h = fnv1a64_le(h, static_cast<std::uint32_t>(s.counter[i]), 4);
    h = fnv1a64_bytes(h, s.flip_flop, 3);
    h = fnv1a64_bytes(h, s.attenuation, 4);
    h = fnv1a64_le(h, s.noise_control, 1);
    h = fnv1a64_le(h, static_cast<std::uint32_t>(s.noise_counter), 4);
    h = fnv1a64_le(h, s.noise_shift, 2);
    h = fnv1a64_le(h, s.noise_toggle, 1);
    h = fnv1a64_le(h, s.noise_output, 1);
    h = fnv1a64_le(h, s.latched, 1);
    h = fnv1a64_le(h, static_cast<std::uint32_t>(s.filter_out), 4);
    h = fnv1a64_le(h, static_cast<std::uint32_t>(s.filter_in), 4);
    return fnv1a64_le(h, psg.remainder, 4);
}

// mixer.cpp — one frame of sound: drain the chip-write queue, order the writes, carry the
// late ones to the next frame, apply the rest at their times while clocking the FM chip,
// its shadow and the PSG, and hand the frame's samples over. Also the pop detector.
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio.h"
#include "audio_internal.h"
#include "fm_chip.h"
#include "fm_shadow.h"
#include "platform.h"

namespace {

MixerEntry work[audio_queue_capacity];
MixerEntry sort_scratch[audio_queue_capacity];
ChipWrite carry[audio_queue_capacity];

// Asked for by mixer_set_diagnostics, taken on the next frame.
MixerToggles asked;
const char* applied_dump_path = nullptr;

// Fixed on the first frame.
bool configured = false;
bool no_spread = false;
bool no_pairguard = false;
bool no_leftover = false;
bool no_clamp = false;   // reported only
std::FILE* applied_dump = nullptr;

// Closes the applied dump; a write that failed (a full disk) is said, not lost without a
// word.
void close_applied_dump() {
    std::FILE* f = applied_dump;
    applied_dump = nullptr;
    if (f && !platform_close_output(f))
        std::fprintf(stderr, "audio: writing the applied dump %s failed: %s; it is incomplete\n",
                     applied_dump_path ? applied_dump_path : "", std::strerror(errno));
}

void configure() {
    configured = true;
    no_spread = asked.no_spread;
    no_pairguard = asked.no_pairguard;
    no_leftover = asked.no_leftover;
    no_clamp = asked.no_clamp;
    if (no_spread || no_pairguard || no_leftover || no_clamp)
        std::fprintf(
            stderr, "[MIXER-TOGGLE] no_spread=%d no_pairguard=%d no_leftover=%d no_clamp=%d\n",
            no_spread ? 1 : 0, no_pairguard ? 1 : 0, no_leftover ? 1 : 0, no_clamp ? 1 : 0);
    const char* path = applied_dump_path;
    if (path != nullptr && path[0] != '\0') {
        applied_dump = std::fopen(path, "w");
        if (applied_dump == nullptr) {
            std::fprintf(stderr, "audio: cannot open the applied dump %s; writing none\n", path);
        } else {
            // Every end of the run (a fatal fault's exit too) finishes the dump.
            static bool at_exit = false;
            if (!at_exit) at_exit = std::atexit(close_applied_dump) == 0;
        }
    }
}

bool is_address_port(ChipPort port) {
    return port == chip_port_ym_addr0 || port == chip_port_ym_addr1;
}

// An address write takes the time of the data write that follows it on the same part, so
// that sorting keeps the pair together. Walking backwards, remember per part whether the
// nearest later write of that part is a data write and its clock; an address write in
// between ends the search for the ones before it.
void pair_guard(std::size_t count) {
    bool data_next[2] = {false, false};
    std::uint32_t data_clock[2] = {0, 0};
    for (std::size_t i = count; i-- > 0;) {
        ChipWrite& w = work[i].write;
        if (w.port > chip_port_ym_data1) continue;
        const unsigned part = w.port >> 1;
        if (w.port & 1) {
            data_next[part] = true;
            data_clock[part] = w.clock;
        } else {
            if (data_next[part]) w.clock = data_clock[part];
            data_next[part] = false;
        }
    }
}

bool entry_before(const MixerEntry& a, const MixerEntry& b) {
    return mixer_write_compare(&a, &b) < 0;
}

// The batch as the machine frame produces it: per line a rising run of 68000 writes, then a
// rising run of Z80 writes stamped among them, and the lines in order. Each new run is
// merged into the sorted prefix only from the first entry that it overlaps, so such a
// batch sorts in a few linear passes. Returns false, leaving a partly merged batch, when
// the merging grows beyond a few passes (a batch in no such order).
bool merge_runs(std::size_t count) {
    std::size_t budget = 8 * count;
    std::size_t p = 1;
    while (p < count) {
        if (!entry_before(work[p], work[p - 1])) {
            ++p;
            continue;
        }
        std::size_t q = p + 1;
        while (q < count && !entry_before(work[q], work[q - 1])) ++q;
        const std::size_t s = static_cast<std::size_t>(
            std::upper_bound(work, work + p, work[p], entry_before) - work);
        if (q - s > budget) return false;
        budget -= q - s;
        // Merge [s, p) (moved aside) with [p, q) back into [s, q).
        const std::size_t a = p - s;
        std::memcpy(sort_scratch, work + s, a * sizeof(MixerEntry));
        std::size_t i = 0, j = p, w = s;
        while (i < a && j < q)
            work[w++] = entry_before(work[j], sort_scratch[i]) ? work[j++] : sort_scratch[i++];
        while (i < a) work[w++] = sort_scratch[i++];
        p = q;
    }
    return true;
}

// Sorts by (clock, sequence). Keys are unique, and entries with equal clocks stay in
// sequence order through the merging above, so where that gives up a stable sort by clock
// alone finishes the job: an LSD radix sort in 11-bit digits of the clock, skipping digits
// that are the same for every entry (the top one, for stamps within a frame).
void sort_entries(std::size_t count) {
    if (count < 64) {
        std::sort(work, work + count, entry_before);
        return;
    }
    if (merge_runs(count)) return;
    constexpr int digit_bits = 11;
    constexpr std::uint32_t buckets = 1u << digit_bits;
    static std::uint32_t histogram[3][buckets];
    std::memset(histogram, 0, sizeof histogram);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t c = work[i].write.clock;
        ++histogram[0][c & (buckets - 1)];
        ++histogram[1][(c >> digit_bits) & (buckets - 1)];
        ++histogram[2][c >> (2 * digit_bits)];
    }
    MixerEntry* from = work;
    MixerEntry* to = sort_scratch;
    for (int d = 0; d < 3; ++d) {
        std::uint32_t* h = histogram[d];
        const int shift = d * digit_bits;
        if (h[(from[0].write.clock >> shift) & (buckets - 1)] == count) continue;   // constant
        std::uint32_t at = 0;
        for (std::uint32_t b = 0; b < buckets; ++b) {
            const std::uint32_t n = h[b];
            h[b] = at;
            at += n;
        }
        for (std::size_t i = 0; i < count; ++i)
            to[h[(from[i].write.clock >> shift) & (buckets - 1)]++] = from[i];
        std::swap(from, to);
    }
    if (from != work) std::memcpy(work, from, count * sizeof(MixerEntry));
}

// Hands the entries from `first` on back to the queue, re-stamped against the next frame.
void carry_over(std::size_t first, std::size_t count, std::uint32_t frame_clocks) {
    std::size_t n = 0;
    for (std::size_t i = first; i < count; ++i) {
        ChipWrite w = work[i].write;
        w.clock = w.clock > frame_clocks ? w.clock - frame_clocks : 0;
        carry[n++] = w;
    }
    audio_queue_requeue(carry, n);
}

void dump_applied(const MixerEntry& e, std::uint32_t t) {
    if (e.write.port == chip_port_psg)
        std::fprintf(applied_dump, "f=%" PRIu32 " APP PSG $%02X cyc=%" PRIu32 " pi=%" PRIu32 "\n",
                     audio_current_frame(), static_cast<unsigned>(e.write.value), t, e.sequence);
    else
        std::fprintf(applied_dump,
                     "f=%" PRIu32 " APP FM  p%u $%02X cyc=%" PRIu32 " pi=%" PRIu32 "\n",
                     audio_current_frame(), static_cast<unsigned>(e.write.port),
                     static_cast<unsigned>(e.write.value), t, e.sequence);
}

// The chips' work of the frame: the writes applied at their times, the chips clocked
// between them and to the frame's end. Profile adds the FM and PSG times to mixer_profile.
template <bool Profile> void apply_writes(std::size_t apply, std::uint32_t frame_clocks) {
    std::uint64_t t0 = 0;
    auto lap = [&](std::uint64_t& part) {
        if constexpr (Profile) {
            const std::uint64_t t1 = mixer_profile_clock();
            part += t1 - t0;
            t0 = t1;
        }
    };
    std::uint64_t mixer_time = 0;
    lap(mixer_time);
    std::uint32_t fm_pos = 0;
    std::uint32_t psg_pos = 0;
    for (std::size_t i = 0; i < apply; ++i) {
        const MixerEntry& e = work[i];
        std::uint32_t t;
        if (e.write.port == chip_port_psg) {
            t = std::max(e.write.clock, psg_pos);
            if (t > psg_pos) psg_clock(t - psg_pos);
            psg_write(e.write.value);
            psg_pos = t;
            lap(mixer_profile.psg);
        } else {
            t = std::max(e.write.clock, fm_pos);
            if (t > fm_pos) {
                fm_clock(t - fm_pos);
                fm_shadow_clock(t - fm_pos);
            }
            fm_write(e.write.port, e.write.value);
            fm_shadow_write(e.write.port, e.write.value);
            fm_pos = t;
            lap(mixer_profile.fm);
        }
        if (applied_dump != nullptr) {
            dump_applied(e, t);
            if (std::ferror(applied_dump)) close_applied_dump();   // said once
        }
    }

    if (fm_pos < frame_clocks) {
        fm_clock(frame_clocks - fm_pos);
        fm_shadow_clock(frame_clocks - fm_pos);
    }
    lap(mixer_profile.fm);
    if (psg_pos < frame_clocks) psg_clock(frame_clocks - psg_pos);
    lap(mixer_profile.psg);
}

// ---- pop detector ----

// The detector's switch; nothing turns it on.
constexpr bool boop_enabled = false;

struct BoopFrame {
    std::int32_t peak;
    double sum_squares;
    std::uint64_t count;
};

BoopFrame boop_fm;
BoopFrame boop_psg;

void boop_take(BoopFrame& f, std::int32_t v) {
    const std::int32_t a = v < 0 ? -v : v;
    if (a > f.peak) f.peak = a;
    f.sum_squares += static_cast<double>(v) * v;
    ++f.count;
}

}   // namespace

std::uint64_t (*mixer_profile_clock)() = nullptr;
MixerProfile mixer_profile{};

void audio_chips_init() {
    fm_init();
    psg_reset();
    fm_shadow_config();
}

void mixer_set_diagnostics(const MixerToggles& toggles, const char* path) {
    close_applied_dump();
    asked = toggles;
    applied_dump_path = path;
    configured = false;
}

int mixer_write_compare(const MixerEntry* a, const MixerEntry* b) {
    if (a->write.clock != b->write.clock) return a->write.clock < b->write.clock ? -1 : 1;
    if (a->sequence != b->sequence) return a->sequence < b->sequence ? -1 : 1;
    return 0;
}

void mixer_run_frame(std::uint32_t frame_clocks, std::int16_t* fm_dst, std::size_t fm_capacity,
                     std::size_t* fm_count, std::int16_t* psg_dst, std::size_t psg_capacity,
                     std::size_t* psg_count) {
    if (!configured) configure();

    // Take the frame's writes, numbered in the order they arrived.
    std::size_t count = 0;
    while (count < audio_queue_capacity && audio_queue_pop(&work[count].write)) {
        work[count].sequence = static_cast<std::uint32_t>(count);
        ++count;
    }

    if (!no_pairguard) pair_guard(count);
    sort_entries(count);

    // Writes stamped past the frame belong to the next one; so does an address write left
    // last in the frame, whose data write has not been queued yet.
    std::size_t apply = count;
    if (!no_spread && count > 0) {
        apply = 0;
        for (std::size_t i = count; i-- > 0;) {
            if (work[i].write.clock <= frame_clocks) {
                apply = is_address_port(work[i].write.port) ? i : i + 1;
                break;
            }
        }
        carry_over(apply, count, frame_clocks);
    }

    if (mixer_profile_clock)
        apply_writes<true>(apply, frame_clocks);
    else
        apply_writes<false>(apply, frame_clocks);
    // Every frame yields the same number of PSG samples; the leftover clocks are dropped.
    if (!no_leftover) psg_clear_remainder();

    std::size_t h = std::min(fm_samples_available(), fm_capacity);
    if (fm_dst != nullptr && h > 0) fm_read_samples(fm_dst, h);
    std::size_t n = std::min(psg_samples_available(), psg_capacity);
    if (psg_dst != nullptr && n > 0) psg_read_samples(psg_dst, n);
    if (fm_dst != nullptr && h > 0) fm_shadow_mix(fm_dst, h);
    if (fm_count != nullptr) *fm_count = h;
    if (psg_count != nullptr) *psg_count = n;
}

void boop_reset() {
    boop_fm = BoopFrame{};
    boop_psg = BoopFrame{};
}

void boop_scan_fm(const std::int16_t* frames, std::size_t count) {
    if (!boop_enabled || frames == nullptr) return;
    for (std::size_t i = 0; i < count * 2; ++i) boop_take(boop_fm, frames[i]);
}

void boop_scan_psg(const std::int16_t* samples, std::size_t count) {
    if (!boop_enabled || samples == nullptr) return;
    for (std::size_t i = 0; i < count; ++i) boop_take(boop_psg, samples[i]);
}

void boop_end_frame(std::uint32_t, std::uint32_t, std::uint8_t) {
    boop_fm = BoopFrame{};
    boop_psg = BoopFrame{};
}

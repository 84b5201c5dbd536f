// audio.h — the sound road inside the machine: the timed chip-write queue, the PSG and the
// per-frame mixer.
//
// Queue: ChipWriteQueue audio_queue, a ring of 2^18 ChipWrite slots (one always stays free,
//        so it holds 262,143 writes). The bus stamps every sound-chip write of either CPU
//        with its master-clock time within the machine frame and calls audio_queue_push;
//        the mixer drains the ring once per frame and hands late writes back with
//        audio_queue_requeue. A ring drained empty starts again at slot 0. A full ring
//        drops and counts. Not saved; hashed.
// PSG:   PsgChip psg, the SN76489-compatible generator: three square-wave tone channels and
//        a noise channel with a 16-bit shift register, one sample per 240 master clocks,
//        a one-pole low-pass and a buffer of 8192 mono 16-bit samples. Its PsgState record
//        is stored raw in save states (layout fixed, see the static_asserts).
// Mixer: mixer_run_frame drains the queue, puts each YM2612 address write at the time of its
//        data write, sorts by (clock, arrival), carries writes stamped past the frame to the
//        next frame, applies the rest to the FM chip (mirrored to the FM shadow) and to the
//        PSG at their times while clocking the chips in runs, and hands over the samples.
// Diagnostics: the write dump (audio_set_write_dump), the applied-write dump and the
//        mixer toggles (mixer_set_diagnostics), all off unless the machine's settings ask
//        for them, and the pop detector ("boop"), built in and switched off.
// Not modelled: the PSG's analogue stage beyond the low-pass, its stereo register (the
//        console has none), chip-side write latency.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- Timed chip-write queue ------------------------------------------------------------

// ChipWrite.port: the sound-chip port a write goes to. The YM2612's ports are numbered
// part * 2 + (1 for data), the order of its four addresses on the bus.
enum ChipPort : std::uint8_t {
    chip_port_ym_addr0 = 0,   // YM2612 address port, part I
    chip_port_ym_data0 = 1,   // YM2612 data port, part I
    chip_port_ym_addr1 = 2,   // YM2612 address port, part II
    chip_port_ym_data1 = 3,   // YM2612 data port, part II
    chip_port_psg = 4,
};

struct ChipWrite {
    std::uint32_t clock;   // master clocks since the start of the machine frame
    ChipPort port;
    std::uint8_t value;
};

inline constexpr std::size_t audio_queue_capacity = 262144;   // slots; one stays free
inline constexpr std::uint64_t audio_queue_mask = audio_queue_capacity - 1;

struct ChipWriteQueue {
    ChipWrite slots[audio_queue_capacity];
    std::uint64_t head;       // next slot to fill
    std::uint64_t tail;       // next slot to take
    std::uint64_t overflow;   // writes dropped because the ring was full; never reset
};

extern ChipWriteQueue audio_queue;

// Who made the write now being pushed, for the write dump: the Z80's PC, or $FFFF for the
// 68000. The bus sets it before every push.
extern std::uint16_t audio_writer_mark;

// The machine's frame counter as the write dump and the applied dump print it. The machine
// points this at its counter once at start-up; while it is null the dumps print 0.
void audio_set_frame_counter(const std::uint32_t* machine_frame);

// The file every push is written to as one text line (MachineSettings.audio_write_dump;
// kept, not copied); null or empty = none, the default. The file is opened for writing at
// the next push and stays open; a new call closes the one open.
void audio_set_write_dump(const char* path);

void audio_queue_push(std::uint32_t clock, ChipPort port, std::uint8_t value);
// Takes the oldest write into *out and returns 1; returns 0 when the ring is empty.
int audio_queue_pop(ChipWrite* out);
// Appends count writes in order; when the ring fills, counts one overflow and drops the rest.
void audio_queue_requeue(const ChipWrite* writes, std::size_t count);
// Empties the ring; the overflow count stays.
void audio_queue_clear();
std::uint64_t audio_queue_hash();

// ---- PSG -------------------------------------------------------------------------------

inline constexpr std::uint32_t psg_master_clocks_per_sample = 240;
inline constexpr std::size_t psg_buffer_samples = 8192;

// The chip record; written to save states byte for byte (little-endian).
struct PsgState {
    std::uint16_t period[3];   // tone periods, 10 bits used
    std::uint8_t pad0[2];
    std::int32_t counter[3];       // tone counters
    std::uint8_t flip_flop[3];     // tone outputs, 0 or 1
    std::uint8_t attenuation[4];   // channels 0-2 and noise; 0 loudest .. 15 silent
    std::uint8_t noise_control;    // bit 2 white noise, bits 0-1 rate
    std::int32_t noise_counter;
    std::uint16_t noise_shift;   // the 16-bit shift register
    std::uint8_t noise_toggle;   // the register shifts on every second reload
    std::uint8_t noise_output;   // bit 0 of the register after the last shift
    std::uint8_t latched;        // channel * 2 + type (1 = attenuation)
    std::uint8_t pad1[3];
    std::int32_t filter_out;   // low-pass: previous output
    std::int32_t filter_in;    // low-pass: previous input (the last mixed sum)
};

static_assert(std::endian::native == std::endian::little,
              "PsgState is stored raw in save states as little-endian");
static_assert(sizeof(PsgState) == 48);
static_assert(offsetof(PsgState, period) == 0);
static_assert(offsetof(PsgState, pad0) == 6);
static_assert(offsetof(PsgState, counter) == 8);
static_assert(offsetof(PsgState, flip_flop) == 20);
static_assert(offsetof(PsgState, attenuation) == 23);
static_assert(offsetof(PsgState, noise_control) == 27);
static_assert(offsetof(PsgState, noise_counter) == 28);
static_assert(offsetof(PsgState, noise_shift) == 32);
static_assert(offsetof(PsgState, noise_toggle) == 34);
static_assert(offsetof(PsgState, noise_output) == 35);
static_assert(offsetof(PsgState, latched) == 36);
static_assert(offsetof(PsgState, pad1) == 37);
static_assert(offsetof(PsgState, filter_out) == 40);
static_assert(offsetof(PsgState, filter_in) == 44);

inline constexpr std::size_t psg_state_block_bytes = sizeof(PsgState) + 4;   // + remainder

// Amplitude per attenuation step, 2 dB apart; step 15 is silent.
inline constexpr std::int32_t psg_volume_table[16] = {
    8191, 6506, 5168, 4105, 3261, 2590, 2057, 1634, 1298, 1031, 819, 650, 516, 410, 326, 0};

struct PsgChip {
    PsgState regs;
    std::uint8_t initialised;
    std::uint32_t remainder;   // master clocks not yet turned into a sample (0..239)
    std::int16_t buffer[psg_buffer_samples];
    std::uint64_t buffered;
    std::uint64_t read_index;
};

extern PsgChip psg;

// Power-on state; empties the buffer.
void psg_reset();
// One byte written to the PSG port.
void psg_write(std::uint8_t value);
// Advances the PSG by master clocks and buffers the samples that fall due.
void psg_clock(std::uint32_t master_clocks);
// Runs the generators for one sample and returns it.
std::int16_t psg_sample();
std::size_t psg_samples_available();
std::size_t psg_read_samples(std::int16_t* dst, std::size_t max_samples);
void psg_clear_remainder();
// The PSG block of a save state: the 48-byte record and the u32 remainder. Reading refuses
// a block the chip could not have written and leaves the PSG unchanged on any failure.
int psg_state_write(std::FILE* file);
int psg_state_read(std::FILE* file);
std::uint64_t psg_state_hash();

// ---- Per-frame mixer -------------------------------------------------------------------

inline constexpr std::uint32_t mixer_frame_clocks = 895780;   // what the main loop mixes

// One write taken from the queue, numbered in the order it was taken.
struct MixerEntry {
    ChipWrite write;
    std::uint32_t sequence;
};

// fm_init, psg_reset, then the FM shadow's configuration. Once at start-up.
void audio_chips_init();

// The mixer's diagnostic toggles, each switching one of its rules off (no_clamp is only
// reported). All off by default.
struct MixerToggles {
    bool no_spread = false;      // writes stamped past the frame are applied in this frame
    bool no_pairguard = false;   // an address write keeps its own time
    bool no_leftover = false;    // the PSG's leftover clocks carry over
    bool no_clamp = false;
};

// The toggles and the applied-write dump's file (null or empty = none; kept, not copied),
// taken at the next frame, which prints the toggles when any is on and opens the dump; a
// new call closes the dump open.
void mixer_set_diagnostics(const MixerToggles& toggles, const char* applied_dump_path);

// Runs one frame of frame_clocks master clocks. The FM destination receives interleaved
// stereo frames, the PSG destination mono samples; a null destination leaves its samples
// buffered in the chip. Counts are stored where their pointers are non-null.
void mixer_run_frame(std::uint32_t frame_clocks, std::int16_t* fm_dst, std::size_t fm_capacity,
                     std::size_t* fm_count, std::int16_t* psg_dst, std::size_t psg_capacity,
                     std::size_t* psg_count);

// Where the mixer's time goes, for the frame benchmark: while mixer_profile_clock is set,
// mixer_run_frame adds its ticks of clocking and writing the FM chip (with its shadow) and
// the PSG to mixer_profile. Null by default, and then nothing is measured.
struct MixerProfile {
    std::uint64_t fm;
    std::uint64_t psg;
};
extern std::uint64_t (*mixer_profile_clock)();
extern MixerProfile mixer_profile;

// Order of the mixer's work entries: by clock, then by sequence number; -1, 0 or 1.
int mixer_write_compare(const MixerEntry* a, const MixerEntry* b);

// Pop detector, switched off: the scans return at once and the frame end only clears the
// frame's figures.
void boop_reset();
void boop_scan_fm(const std::int16_t* frames, std::size_t count);
void boop_scan_psg(const std::int16_t* samples, std::size_t count);
void boop_end_frame(std::uint32_t frame, std::uint32_t frame_counter, std::uint8_t game_mode);

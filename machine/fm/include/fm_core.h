// fm_core.h — a YM2612 / YM3438 FM synthesis core, one output sample at a time.
//
// Models: 6 channels x 4 operators, the 8 algorithms, operator-1 feedback, detune and
//         multiple, key scaling, the envelope generator (TL, AR, DR, SR, SL, RR, SSG-EG)
//         with the chip's rate and increment tables, the LFO (AM and PM), channel-3
//         special mode, key on/off, panning, the DAC on channel 6 ($2A/$2B, $2C bit 3)
//         and the single address latch shared by both register parts.
// State: FmCore, a plain record (no pointers); fm_core_save / fm_core_restore turn it
//        into a fixed, padding-free little-endian byte format that restore checks field
//        by field.
// Output: fm_core_generate advances the chip by one sample (144 chip clocks) and gives
//         the stereo sum of the six 9-bit channel results, scaled by 21 so that six
//         channels at full scale reach about +-32,634. FmVariant::ym2612 adds the
//         discrete chip's output-stage offset ("ladder": +4 for a channel value >= 0,
//         -3 below, on both sides even when panned off); FmVariant::ym3438 adds none.
// Arithmetic: integer only, through the log-sine and exponent tables that
//         fm_core_init computes from their definitions, so output repeats bit for bit.
// Operators are evaluated in the data-flow order of the algorithm diagrams (1, 2, 3,
// 4), every connection using the current sample's output.
// LFO: a 7-bit step counter, held at 0 while $22 bit 3 is clear. The tremolo is a
//         triangle of attenuation that starts at its deepest point at step 0, so an AM
//         operator is at its quietest when the LFO starts (and while it is off).
// SSG-EG: evaluated every sample; a repeat without alternate ($08, $0C) restarts the
//         operator's phase from 0, an alternating one ($0A, $0E) flips the inversion and
//         keeps the phase, the hold modes keep it too.
// Not modelled: timers, status reads, the busy flag, CSM key-on, test registers other
//         than the DAC bit of $2C.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class FmVariant : std::uint8_t { ym2612 = 0, ym3438 = 1 };

enum FmEgPhase : std::uint8_t { fm_eg_attack = 0, fm_eg_decay, fm_eg_sustain, fm_eg_release };

struct FmOperator {
    // Registers.
    std::uint8_t dt;    // $30 bits 6-4: detune (bit 2 = negative)
    std::uint8_t mul;   // $30 bits 3-0: multiple (0 = x1/2)
    std::uint8_t tl;    // $40 bits 6-0: total level, 0.75 dB steps
    std::uint8_t ks;    // $50 bits 7-6: key scale
    std::uint8_t ar;    // $50 bits 4-0: attack rate
    std::uint8_t am;    // $60 bit 7: LFO amplitude modulation on
    std::uint8_t dr;    // $60 bits 4-0: first decay rate
    std::uint8_t sr;    // $70 bits 4-0: second decay (sustain) rate
    std::uint8_t sl;    // $80 bits 7-4: sustain level, 3 dB steps (15 = 93 dB)
    std::uint8_t rr;    // $80 bits 3-0: release rate
    std::uint8_t ssg;   // $90 bits 3-0: SSG-EG (bit 3 on, 2 attack, 1 alternate, 0 hold)
    // Dynamic state.
    std::uint8_t key;   // 1 while keyed on
    FmEgPhase eg_phase;
    std::uint8_t ssg_inv;    // SSG-EG alternate toggle
    std::uint8_t ssg_held;   // SSG-EG hold reached
    std::uint16_t att;       // envelope attenuation, 10 bits, 0.09375 dB steps
    std::uint32_t phase;     // 20-bit phase accumulator
    std::int16_t out;        // last output, 14-bit signed
    // Derived from registers and the channel's frequency (recomputed, never saved).
    std::uint8_t rate[4];   // effective 6-bit envelope rate per phase
    std::uint16_t eg_out;   // attenuation with SSG-EG inversion and TL, before AM
    std::uint32_t inc;      // phase increment without the LFO
    std::uint8_t kc;        // key code of this operator's frequency
    std::uint16_t fnum;     // frequency this operator uses (channel 3 special mode)
    std::uint8_t block;
    std::uint16_t eg_mask;   // envelope ticks skipped between updates in this phase:
                             // (1 << shift) - 1; 0 once a decay reaches sustain level;
                             // 0x7FFF resting at full attenuation in sustain or release
    std::uint16_t am_add;    // tremolo attenuation x 4 at the LFO step am_step (0 if AM off)
    std::uint16_t att4;      // eg_out x 4 + am_add: what the operator step adds to the sine
};

struct FmChannel {
    std::uint16_t fnum;        // 11 bits
    std::uint8_t block;        // 3 bits
    std::uint8_t alg;          // $B0 bits 2-0
    std::uint8_t fb;           // $B0 bits 5-3
    std::uint8_t pan;          // $B4 bits 7-6 (bit 1 left, bit 0 right)
    std::uint8_t ams;          // $B4 bits 5-4
    std::uint8_t pms;          // $B4 bits 2-0
    std::int16_t fb_out[2];    // operator 1's last two outputs, for feedback
    std::int16_t result;       // 9-bit channel result of the last sample
    std::uint8_t pm_cache;     // LFO PM step pm_inc was computed for (0xFF: none,
                               // 0x80: no vibrato, pm_inc holds the plain increments)
    std::uint8_t ssg_on;       // some operator has SSG-EG on (derived, never saved)
    std::uint32_t pm_inc[4];   // phase increments at that step (derived, never saved)
    FmOperator op[4];          // operators 1, 2, 3, 4 (register slots 0, 2, 1, 3)
};

struct FmCore {
    FmVariant variant;
    std::uint8_t addr;           // address latch, shared by both parts
    std::uint8_t addr_part;      // part (0 or 1) of the latched address
    std::uint8_t fnum_latch;     // $A4-$A6 written, waiting for $A0-$A2
    std::uint8_t fnum3_latch;    // $AC-$AE written, waiting for $A8-$AA
    std::uint8_t lfo_on;         // $22 bit 3
    std::uint8_t lfo_rate;       // $22 bits 2-0
    std::uint8_t lfo_cnt;        // 7-bit LFO step
    std::uint8_t lfo_div;        // samples since the last LFO step
    std::uint8_t ch3_mode;       // $27 bits 7-6
    std::uint8_t dac_on;         // $2B bit 7
    std::uint8_t dac_data;       // $2A as written ($80, the centre, after reset)
    std::uint8_t dac_lsb;        // $2C bit 3
    std::uint8_t eg_div;         // samples since the last envelope tick (0..2)
    std::uint16_t eg_cnt;        // envelope tick counter, 15 bits
    std::uint16_t ch3_fnum[3];   // special mode: $A8, $A9, $AA (operators 3, 1, 2)
    std::uint8_t ch3_block[3];
    std::uint8_t am_step;   // LFO step the operators' am_add was taken at (derived)
    FmChannel ch[6];
};

// Must be called once on a record before anything else (also builds the tables).
void fm_core_init(FmCore* core, FmVariant variant);
// Power-on state: all registers 0 except pans on, envelopes at maximum attenuation.
void fm_core_reset(FmCore* core);
// offset 0/2: address of part I/II; 1/3: data for the latched address.
void fm_core_write(FmCore* core, std::uint32_t offset, std::uint8_t data);
// Advances one sample; out[0] left, out[1] right.
void fm_core_generate(FmCore* core, std::int32_t out[2]);
// Advances `samples` samples with no register write between them: the same samples (left,
// right pairs into out) and the same state as that many fm_core_generate calls. A channel
// at rest (every operator silent at full attenuation in sustain or release, without
// SSG-EG in sustain or vibrato) costs nothing per sample: its phases move once at the end.
void fm_core_generate_run(FmCore* core, std::int32_t* out, std::size_t samples);
// Appends the core's state to out.
void fm_core_save(const FmCore* core, std::vector<std::uint8_t>* out);
// Restores a state written by fm_core_save; refuses (false, core unchanged) a blob that
// is short, long, of another variant or holds a value out of range.
bool fm_core_restore(FmCore* core, const std::uint8_t* data, std::size_t size);

// The 9-bit result of channel ch (0-5) of the last generated sample, before panning
// and output offset; for tests and diagnostics.
std::int32_t fm_core_channel_output(const FmCore* core, int ch);

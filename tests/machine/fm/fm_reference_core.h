// A plain one-sample step of the FM core kept beside the tests: every operator of every
// channel is evaluated through the log-sine and exponent tables each sample, the
// algorithms are a switch, the LFO's pitch deviation is worked out afresh every sample
// and every operator's envelope is stepped on every envelope tick. It works on the same
// record as fm_core_generate (registers and their derived values come from
// fm_core_write), so the differential test can hold the core to it sample by sample.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "fm_core.h"

namespace fm_reference {

// The constructor computes both wave tables and the per-rate envelope schedule. Log-sine entries
// count 256 to each halving of amplitude, so attenuation can simply be added to them before the
// exponent lookup.
struct Tables {
    std::uint16_t logsin[512];   // round(-log2(sin((i + 0.5) pi / 512)) * 256), half wave
    std::uint16_t exp[256];      // round((2^(i / 256) - 1) * 1024)
    std::uint8_t shift[64];      // envelope rate: update every 2^shift ticks
    std::uint8_t inc[64][8];     // increments by (tick >> shift) & 7
    Tables() {
        const double pi = 3.14159265358979323846;
        for (int i = 0; i < 256; ++i) {
            const double s = std::sin((2.0 * i + 1.0) * pi / 1024.0);
            // The quarter wave is mirrored into the second half, so both middle entries are 0, the
            // peak, and entry 0 is 2137, the quietest.
            logsin[i] = logsin[511 - i] =
                static_cast<std::uint16_t>(std::lround(-std::log2(s) * 256.0));
            exp[i] = static_cast<std::uint16_t>(std::lround((std::exp2(i / 256.0) - 1.0) * 1024.0));
        }
        static const std::uint8_t patterns[18][8] = {
            {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 1, 0, 1},
            {0, 1, 1, 1, 0, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1},
            {1, 1, 1, 2, 1, 1, 1, 2}, {1, 2, 1, 2, 1, 2, 1, 2}, {1, 2, 2, 2, 1, 2, 2, 2},
            {2, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 4, 2, 2, 2, 4}, {2, 4, 2, 4, 2, 4, 2, 4},
            {2, 4, 4, 4, 2, 4, 4, 4}, {4, 4, 4, 4, 4, 4, 4, 4}, {4, 4, 4, 8, 4, 4, 4, 8},
            {4, 8, 4, 8, 4, 8, 4, 8}, {4, 8, 8, 8, 4, 8, 8, 8}, {8, 8, 8, 8, 8, 8, 8, 8},
        };
        for (int r = 0; r < 64; ++r) {
            // Rates 0 and 1 never step. Rates up to 47 cycle through patterns 1 to 4 while the
            // shift slows them; from 48 the shift stays 0 and the patterns themselves grow. Rate
            // 30 takes pattern 3 with shift 4: six increments in every eight updates, one update
            // per 16 ticks.
            const int p = r < 2 ? 0 : r < 4 ? 1 : r < 48 ? 1 + (r & 3) : r < 60 ? 5 + (r - 48) : 17;
            shift[r] = static_cast<std::uint8_t>(r < 48 ? 11 - r / 4 : 0);
            std::memcpy(inc[r], patterns[p], 8);
        }
    }
};

// Built on the first call, then shared by eg_step and operator_output.
inline const Tables& tables() {
    static const Tables t;
    return t;
}

// Attenuation is 10 bits with 0 loudest; SSG envelopes turn round at half of that range.
constexpr unsigned att_max = 0x3FF;
constexpr unsigned ssg_limit = 0x200;

// Bit 3 of ssg enables the mode, and bit 2 is the starting direction, which ssg_inv flips. A
// released operator is never inverted.
inline bool ssg_inverted(const FmOperator& op) {
    return (op.ssg & 8) && op.eg_phase != fm_eg_release && (((op.ssg >> 2) & 1) ^ op.ssg_inv);
}

// Caches the level generate reads, so it must run after att or the inversion state changes. An
// inverted att of 0x080 gives 0x180; tl then adds 8 per step and the sum is clamped. Tremolo is
// added later, per sample.
inline void refresh(FmOperator& op) {
    unsigned a = op.att;
    if (ssg_inverted(op)) a = (ssg_limit - a) & att_max;
    a += static_cast<unsigned>(op.tl) << 3;
    op.eg_out = static_cast<std::uint16_t>(a > att_max ? att_max : a);
}

inline void start_attack(FmOperator& op) {
    op.eg_phase = fm_eg_attack;
    if (op.rate[fm_eg_attack] >= 62) op.att = 0;
    // An attack must not stay at 0: the step formula in eg_step would take att to -1, which wraps
    // in 16 bits.
    if (op.att == 0) op.eg_phase = fm_eg_decay;
}

// Acts once att has reached the SSG limit, and on every sample rather than only on envelope ticks.
// Release drops straight to silence, bit 0 holds the final level, and otherwise the envelope
// repeats.
inline void ssg_step(FmOperator& op) {
    if (op.att < ssg_limit) return;
    if (op.eg_phase == fm_eg_release) {
        if (op.att == att_max) return;
        op.att = att_max;
    } else if (op.ssg & 1) {
        // Set before ssg_inverted is asked below, since the held level depends on it: 0x200
        // inverts to 0, full level, while att_max is silent.
        op.ssg_inv = (op.ssg >> 1) & 1;
        if (op.eg_phase != fm_eg_attack) {
            op.ssg_held = 1;
            op.att = static_cast<std::uint16_t>(ssg_inverted(op) ? ssg_limit : att_max);
        }
    } else {
        // Bit 1 alternates the direction on each repeat; without it the wave restarts from phase
        // 0. This also happens on each sample of an attack that is still at or above the limit.
        if (op.ssg & 2)
            op.ssg_inv ^= 1;
        else
            op.phase = 0;
        if (op.eg_phase != fm_eg_attack) start_attack(op);
    }
    refresh(op);
}

// Moves one operator by one envelope tick. The change from decay to sustain comes before the rate
// is read, so the sustain rate applies in the same tick.
inline void eg_step(FmOperator& op, std::uint32_t counter) {
    const Tables& t = tables();
    if (op.eg_phase == fm_eg_decay) {
        const unsigned sl = op.sl == 15 ? 0x3E0u : op.sl * 32u;
        if (op.att >= sl) op.eg_phase = fm_eg_sustain;
    }
    const unsigned rate = op.rate[op.eg_phase];
    const unsigned shift = t.shift[rate];
    // The low bits of the counter gate the update and the next three choose the increment. At rate
    // 30, counter 48 passes the 16-tick gate and takes entry 3, which is 1.
    if ((counter & ((1u << shift) - 1)) == 0) {
        const unsigned inc = t.inc[rate][(counter >> shift) & 7];
        if (op.eg_phase == fm_eg_attack) {
            if (rate >= 62) {
                op.att = 0;
            } else if (inc) {
                const int a = op.att;
                // The step is proportional to the remaining attenuation: from 1023 with inc 1,
                // -1024 >> 4 gives -64, so 959. The arithmetic shift rounds down, so even att 1
                // reaches 0.
                op.att = static_cast<std::uint16_t>(a + ((~a * static_cast<int>(inc)) >> 4));
            }
            if (op.att == 0) op.eg_phase = fm_eg_decay;
        } else {
            unsigned a = op.att;
            if (op.ssg & 8) {
                // SSG envelopes fall four times as fast and stop once past the limit, leaving the
                // turn to ssg_step.
                if (a < ssg_limit) a += 4 * inc;
            } else {
                a += inc;
            }
            op.att = static_cast<std::uint16_t>(a > att_max ? att_max : a);
        }
    }
    refresh(op);
}

// 14-bit signed output for a 10-bit phase and a 10-bit attenuation.
inline std::int32_t operator_output(std::uint32_t phase10, unsigned att) {
    const Tables& t = tables();
    const std::uint32_t p = phase10 & 0x3FF;
    // An attenuation step is 4 log units, so 64 steps halve the output.
    const std::uint32_t a = t.logsin[p & 0x1FF] + (att << 2);
    // The complemented fraction turns the rising exponent table into a falling one, and 0x400
    // restores the leading 1 it omits. With a = 0 this is 2042 << 2 = 8168, the peak; a = 256
    // gives 4084.
    const std::int32_t m =
        static_cast<std::int32_t>(((t.exp[~a & 0xFF] | 0x400u) << 2) >> (a >> 8));
    return (p & 0x200) ? -m : m;
}

// Phase step per sample from twice the F-number, the extra bit leaving room for vibrato. F-number
// 644 in block 4 gives (1288 << 4) >> 2 = 5152. Bit 2 of dt subtracts the detune, wrapping at 17
// bits, and mul 0 means one half.
inline std::uint32_t increment(std::uint32_t fn2, const FmOperator& op) {
    static const std::uint8_t detune[4][32] = {
        {0},
        {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2,
         2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8},
        {1, 1, 1, 1, 2, 2, 2, 2,  2,  3,  3,  3,  4,  4,  4,  5,
         5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16},
        {2, 2, 2, 2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  6,  6,  7,
         8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22},
    };
    const std::uint32_t base = (fn2 << op.block) >> 2;
    const std::uint32_t d = detune[op.dt & 3][op.kc];
    const std::uint32_t v = ((op.dt & 4) ? base - d : base + d) & 0x1FFFF;
    return (op.mul ? v * op.mul : v >> 1) & 0xFFFFF;
}

// One sample, as fm_core_generate.
inline void generate(FmCore* c, std::int32_t out[2]) {
    static const std::uint8_t lfo_period[8] = {108, 77, 71, 67, 62, 44, 8, 5};
    static const std::uint8_t am_shift[4] = {8, 3, 1, 0};
    static const std::uint16_t pm_depth[8] = {0, 9, 18, 27, 38, 54, 109, 221};
    if (c->lfo_on) {
        if (++c->lfo_div >= lfo_period[c->lfo_rate]) {
            c->lfo_div = 0;
            c->lfo_cnt = (c->lfo_cnt + 1) & 127;
        }
    } else {
        c->lfo_cnt = 0;
        c->lfo_div = 0;
    }
    const unsigned lfo = c->lfo_cnt;
    // Falls from 126 at count 0 to 0 at 63, then climbs back to 126. With the LFO off the count
    // stays 0, so operators with am set keep the full 126, scaled by ams.
    const unsigned am_level = ((lfo & 64) ? (lfo & 63) : (~lfo & 63)) << 1;
    const unsigned pm_step = lfo >> 2;
    // A triangle from 0 to 7 and back; bit 4 of pm_step later picks the sign. Count 40 is step 10,
    // level 5.
    const unsigned pm_level = (pm_step & 8) ? 7 - (pm_step & 7) : (pm_step & 7);
    // Envelopes tick on every third sample, with one counter for all 24 operators.
    const bool tick = ++c->eg_div >= 3;
    if (tick) {
        c->eg_div = 0;
        c->eg_cnt = (c->eg_cnt + 1) & 0x7FFF;
    }
    std::int32_t left = 0, right = 0;
    for (int n = 0; n < 6; ++n) {
        FmChannel& ch = c->ch[n];
        for (FmOperator& op : ch.op)
            if (op.ssg & 8) ssg_step(op);
        if (tick)
            for (FmOperator& op : ch.op) eg_step(op, c->eg_cnt);
        const unsigned am = am_level >> am_shift[ch.ams];
        std::uint32_t inc[4];
        for (int i = 0; i < 4; ++i) {
            const FmOperator& op = ch.op[i];
            inc[i] = op.inc;
            if (ch.pms != 0 && pm_level != 0) {
                // F-number 644 at level 7 and pms 7 deviates by (40 * 7 * 221) >> 10 = 60, against
                // a doubled F-number of 1288.
                const std::uint32_t dev = ((op.fnum >> 4) * pm_level * pm_depth[ch.pms]) >> 10;
                const std::uint32_t fn2 = static_cast<std::uint32_t>(op.fnum) << 1;
                inc[i] = increment((pm_step & 16) ? fn2 - dev : fn2 + dev, op);
            }
        }
        FmOperator* op = ch.op;
        auto att = [&](int i) {
            const unsigned a = op[i].eg_out + (op[i].am ? am : 0u);
            return a > att_max ? att_max : a;
        };
        // Feedback averages operator 1's last two outputs, so it must be read before the history
        // shifts below.
        const std::int32_t fb = ch.fb ? (ch.fb_out[0] + ch.fb_out[1]) >> (10 - ch.fb) : 0;
        const std::int32_t o1 =
            operator_output((op[0].phase >> 10) + static_cast<std::uint32_t>(fb), att(0));
        ch.fb_out[1] = ch.fb_out[0];
        ch.fb_out[0] = static_cast<std::int16_t>(o1);
        // Modulation is halved into phase units of 1024 per cycle, so a peak of 8168 shifts the
        // phase by almost four cycles.
        auto run = [&](int i, std::int32_t mod) {
            return operator_output((op[i].phase >> 10) + static_cast<std::uint32_t>(mod >> 1),
                                   att(i));
        };
        std::int32_t o2, o3, o4, sum;
        switch (ch.alg) {
        case 0:
            o2 = run(1, o1);
            o3 = run(2, o2);
            o4 = run(3, o3);
            sum = o4 >> 5;
            break;
        case 1:
            o2 = run(1, 0);
            o3 = run(2, o1 + o2);
            o4 = run(3, o3);
            sum = o4 >> 5;
            break;
        case 2:
            o2 = run(1, 0);
            o3 = run(2, o2);
            o4 = run(3, o1 + o3);
            sum = o4 >> 5;
            break;
        case 3:
            o2 = run(1, o1);
            o3 = run(2, 0);
            o4 = run(3, o2 + o3);
            sum = o4 >> 5;
            break;
        case 4:
            o2 = run(1, o1);
            o3 = run(2, 0);
            o4 = run(3, o3);
            // Each carrier is cut to 9 bits before adding; two outputs of 16 give 0 here, not 1.
            sum = (o2 >> 5) + (o4 >> 5);
            break;
        case 5:
            o2 = run(1, o1);
            o3 = run(2, o1);
            o4 = run(3, o1);
            sum = (o2 >> 5) + (o3 >> 5) + (o4 >> 5);
            break;
        case 6:
            o2 = run(1, o1);
            o3 = run(2, 0);
            o4 = run(3, 0);
            sum = (o2 >> 5) + (o3 >> 5) + (o4 >> 5);
            break;
        default:
            o2 = run(1, 0);
            o3 = run(2, 0);
            o4 = run(3, 0);
            sum = (o1 >> 5) + (o2 >> 5) + (o3 >> 5) + (o4 >> 5);
            break;
        }
        op[0].out = static_cast<std::int16_t>(o1);
        op[1].out = static_cast<std::int16_t>(o2);
        op[2].out = static_cast<std::int16_t>(o3);
        op[3].out = static_cast<std::int16_t>(o4);
        // Phases advance only after all four operators have used the old values.
        for (int i = 0; i < 4; ++i) op[i].phase = (op[i].phase + inc[i]) & 0xFFFFF;
        std::int32_t v = sum < -256 ? -256 : (sum > 255 ? 255 : sum);
        // The DAC replaces only the sixth channel's sample; its operators have still run and moved
        // on.
        if (n == 5 && c->dac_on)
            v = (static_cast<std::int32_t>(c->dac_data) - 128) * 2 + c->dac_lsb;
        ch.result = static_cast<std::int16_t>(v);
        std::int32_t l = (ch.pan & 2) ? v : 0;
        std::int32_t r = (ch.pan & 1) ? v : 0;
        // The offset follows the sign of v and is added after panning, so a muted side receives it
        // too.
        if (c->variant == FmVariant::ym2612) {
            l += v >= 0 ? 4 : -3;
            r += v >= 0 ? 4 : -3;
        }
        left += l;
        right += r;
    }
    // Six channels at the extreme of 259 give 259 * 6 * 21 = 32634, which still fits 16 bits.
    out[0] = left * 21;
    out[1] = right * 21;
}

}   // namespace fm_reference

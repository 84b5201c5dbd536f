// fm_core.cpp — the YM2612 / YM3438 synthesis: register decoding, phase generator,
// envelope generator, LFO, operator evaluation through log-sine and exponent tables,
// the eight algorithms, the channel accumulator and the output stage.
#include "fm_core.h"

#include <cmath>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------------
// Tables. The log-sine and exponent tables are computed from their definitions:
//   logsin[i] = round(-log2(sin((i + 0.5) * pi / 512)) * 256)   quarter sine, 4.8 log
//   exp[i]    = round((2^(i / 256) - 1) * 1024)                 10-bit mantissa
// An operator's attenuation a (4.8 fixed point, log2 units) becomes the linear
// magnitude ((exp[255 - (a & 255)] | 1024) << 2) >> (a >> 8), a 13-bit value.
std::uint16_t logsin_tab[512];   // the half wave: the quarter table and its mirror
std::uint16_t exp_tab[256];
// The same two, shaped for the operator's inner step. The sine table is indexed by the whole
// 10-bit phase: the log-sine value, plus 8192 on the negative half wave. An operator's
// log-sine value plus its attenuation x 4 stays below 8192 (at most 2137 + 1149 x 4), so
// that sum indexes the output table directly: the signed linear output
// +-((exp[255 - (a & 255)] | 1024) << 2) >> (a >> 8) for a = index & 8191, negative from
// 8192 on. 32 KiB, of which a loud operator touches a few KiB.
// Both in one record, so that the operator step reaches them from one base address.
struct OperatorTables {
    std::uint16_t sine[1024];
    std::int16_t output[16384];
};
OperatorTables op_tab;

// Envelope rate tables: every 2^shift envelope ticks an operator's attenuation moves by
// the increment at step (tick >> shift) & 7 of its rate's pattern.
std::uint8_t eg_shift_tab[64];
std::uint16_t eg_mask_tab[64];   // (1 << shift) - 1: the ticks between updates
std::uint8_t eg_inc_tab[64][8];

// Sustain level of $80 bits 7-4 as an attenuation: 3 dB steps, 15 meaning 93 dB.
constexpr std::uint16_t sustain_level_tab[16] = {0,   32,  64,  96,  128, 160, 192, 224,
                                                 256, 288, 320, 352, 384, 416, 448, 0x3E0};

constexpr std::uint8_t eg_patterns[18][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},   // rates 0-1: no movement
    {0, 1, 0, 1, 0, 1, 0, 1},   // rates 2-47 by rate & 3 (rates 2-3 use the first)
    {0, 1, 0, 1, 1, 1, 0, 1}, {0, 1, 1, 1, 0, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1},   // rates 48-51
    {1, 1, 1, 2, 1, 1, 1, 2}, {1, 2, 1, 2, 1, 2, 1, 2},
    {1, 2, 2, 2, 1, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2},   // rates 52-55
    {2, 2, 2, 4, 2, 2, 2, 4}, {2, 4, 2, 4, 2, 4, 2, 4},
    {2, 4, 4, 4, 2, 4, 4, 4}, {4, 4, 4, 4, 4, 4, 4, 4},   // rates 56-59
    {4, 4, 4, 8, 4, 4, 4, 8}, {4, 8, 4, 8, 4, 8, 4, 8},
    {4, 8, 8, 8, 4, 8, 8, 8}, {8, 8, 8, 8, 8, 8, 8, 8},   // rates 60-63
};

// Detune in phase-increment steps by key code, for DT 1-3 (DT 0 adds nothing; DT 4-7
// subtract the values of DT 0-3).
constexpr std::uint8_t detune_tab[4][32] = {
    {0},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2,
     2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8},
    {1, 1, 1, 1, 2, 2, 2, 2,  2,  3,  3,  3,  4,  4,  4,  5,
     5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16},
    {2, 2, 2, 2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  6,  6,  7,
     8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22},
};

// LFO: samples per step of its 128-step cycle, for the eight rates of $22 (3.98 Hz to
// 72.2 Hz at the nominal 8 MHz clock).
constexpr std::uint8_t lfo_period_tab[8] = {108, 77, 71, 67, 62, 44, 8, 5};

// AM: the attenuation the LFO adds, in envelope steps of 0.09375 dB, is a triangle over
// the 7-bit step: 2 x (63 - step) over the first half (126 at step 0, the quietest point),
// 2 x (step - 64) over the second. It is shifted right by this amount for AMS 0-3, giving
// 0, 1.4, 5.9 and 11.8 dB of depth.
constexpr std::uint8_t am_shift_tab[4] = {8, 3, 1, 0};

constexpr unsigned am_attenuation(unsigned lfo_step) {
    return ((lfo_step & 64) ? (lfo_step & 63) : (~lfo_step & 63)) << 1;
}

// PM: frequency deviation at the triangle's peak (level 7) for PMS 0-7, as k in
//   deviation of (2 x fnum) = ((fnum >> 4) x level x k) >> 10,
// chosen so the peak deviation is 0, 3.4, 6.7, 10, 14, 20, 40 and 80 cents.
constexpr std::uint16_t pm_depth_tab[8] = {0, 9, 18, 27, 38, 54, 109, 221};

// Register slot (offset bits 3-2) to operator number - 1: slots are S1, S3, S2, S4.
constexpr int slot_to_op[4] = {0, 2, 1, 3};

// Channel-3 special mode: operator 1 uses $A9, operator 2 $AA, operator 3 $A8.
constexpr int ch3_index_of_op[3] = {1, 2, 0};

bool tables_ready = false;

// No table value lies within 3e-4 of a rounding boundary, so every conforming libm
// yields the same tables.
void build_tables() {
    if (tables_ready) return;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < 256; ++i) {
        const double s = std::sin((2.0 * i + 1.0) * pi / 1024.0);
        logsin_tab[i] = static_cast<std::uint16_t>(std::lround(-std::log2(s) * 256.0));
        logsin_tab[511 - i] = logsin_tab[i];
        exp_tab[i] = static_cast<std::uint16_t>(std::lround((std::exp2(i / 256.0) - 1.0) * 1024.0));
    }
    for (int p = 0; p < 1024; ++p)
        op_tab.sine[p] =
            static_cast<std::uint16_t>(logsin_tab[p & 0x1FF] + ((p & 0x200) ? 8192 : 0));
    for (std::uint32_t a = 0; a < 8192; ++a) {
        const std::uint32_t mag = ((exp_tab[~a & 0xFF] | 0x400u) << 2) >> (a >> 8);
        op_tab.output[a] = static_cast<std::int16_t>(mag);
        op_tab.output[a + 8192] = static_cast<std::int16_t>(-static_cast<std::int32_t>(mag));
    }
    for (int r = 0; r < 64; ++r) {
        int pattern;
        if (r < 2)
            pattern = 0;
        else if (r < 4)
            pattern = 1;
        else if (r < 48)
            pattern = 1 + (r & 3);
        else if (r < 60)
            pattern = 5 + (r - 48);
        else
            pattern = 17;
        eg_shift_tab[r] = static_cast<std::uint8_t>(r < 48 ? 11 - r / 4 : 0);
        eg_mask_tab[r] = static_cast<std::uint16_t>((1u << eg_shift_tab[r]) - 1);
        std::memcpy(eg_inc_tab[r], eg_patterns[pattern], 8);
    }
    tables_ready = true;
}

// ---------------------------------------------------------------------------------
// Frequency.

std::uint8_t key_code(std::uint16_t fnum, std::uint8_t block) {
    const unsigned f11 = (fnum >> 10) & 1, f10 = (fnum >> 9) & 1, f9 = (fnum >> 8) & 1,
                   f8 = (fnum >> 7) & 1;
    const unsigned n3 = (f11 & (f10 | f9 | f8)) | ((f11 ^ 1) & f10 & f9 & f8);
    return static_cast<std::uint8_t>((block << 2) | (f11 << 1) | n3);
}

// fn2 is twice the frequency number, plus the LFO's deviation in the same units.
std::uint32_t phase_increment(std::uint32_t fn2, std::uint8_t block, std::uint8_t kc,
                              std::uint8_t dt, std::uint8_t mul) {
    const std::uint32_t base = (fn2 << block) >> 2;
    const std::uint32_t d = detune_tab[dt & 3][kc];
    const std::uint32_t v = ((dt & 4) ? base - d : base + d) & 0x1FFFF;
    return (mul ? v * mul : v >> 1) & 0xFFFFF;
}

std::uint8_t eg_rate(unsigned r, unsigned ksr) {
    if (r == 0) return 0;
    const unsigned rate = 2 * r + ksr;
    return static_cast<std::uint8_t>(rate > 63 ? 63 : rate);
}

void refresh_eg_out(FmOperator& op);
void set_eg_mask(FmOperator& op);

void update_operator(FmCore* c, int chn, int opn) {
    FmChannel& ch = c->ch[chn];
    FmOperator& op = ch.op[opn];
    if (chn == 2 && c->ch3_mode != 0 && opn < 3) {
        op.fnum = c->ch3_fnum[ch3_index_of_op[opn]];
        op.block = c->ch3_block[ch3_index_of_op[opn]];
    } else {
        op.fnum = ch.fnum;
        op.block = ch.block;
    }
    op.kc = key_code(op.fnum, op.block);
    op.inc =
        phase_increment(static_cast<std::uint32_t>(op.fnum) << 1, op.block, op.kc, op.dt, op.mul);
    const unsigned ksr = op.kc >> (3 - op.ks);
    op.rate[fm_eg_attack] = eg_rate(op.ar, ksr);
    op.rate[fm_eg_decay] = eg_rate(op.dr, ksr);
    op.rate[fm_eg_sustain] = eg_rate(op.sr, ksr);
    op.rate[fm_eg_release] = eg_rate(op.rr * 2u + 1u, ksr);
    set_eg_mask(op);
    op.am_add = static_cast<std::uint16_t>(
        op.am ? (am_attenuation(c->am_step) >> am_shift_tab[ch.ams]) << 2 : 0);
    refresh_eg_out(op);
    ch.pm_cache = 0xFF;
}

// The tremolo each operator of a channel takes at LFO step `step`, and its sum with
// the envelope.
void update_tremolo(FmChannel& ch, unsigned step) {
    const unsigned am4 = (am_attenuation(step) >> am_shift_tab[ch.ams]) << 2;
    for (FmOperator& op : ch.op) {
        op.am_add = static_cast<std::uint16_t>(op.am ? am4 : 0);
        op.att4 = static_cast<std::uint16_t>((op.eg_out << 2) + op.am_add);
    }
}

void update_ssg_on(FmChannel& ch) {
    ch.ssg_on = static_cast<std::uint8_t>(
        ((ch.op[0].ssg | ch.op[1].ssg | ch.op[2].ssg | ch.op[3].ssg) & 8) != 0);
}

void update_channel(FmCore* c, int chn) {
    for (int i = 0; i < 4; ++i) update_operator(c, chn, i);
    update_ssg_on(c->ch[chn]);
}

// ---------------------------------------------------------------------------------
// Envelope generator.

constexpr std::uint16_t att_max = 0x3FF;
constexpr std::uint16_t ssg_limit = 0x200;

bool ssg_inverted(const FmOperator& op) {
    return (op.ssg & 8) && op.eg_phase != fm_eg_release && (((op.ssg >> 2) & 1) ^ op.ssg_inv);
}

// The envelope's contribution between envelope ticks: SSG-EG inversion and total level.
void refresh_eg_out(FmOperator& op) {
    unsigned a = op.att;
    if (ssg_inverted(op)) a = (ssg_limit - a) & att_max;
    a += static_cast<unsigned>(op.tl) << 3;
    op.eg_out = static_cast<std::uint16_t>(a > att_max ? att_max : a);
    op.att4 = static_cast<std::uint16_t>((op.eg_out << 2) + op.am_add);
}

// Whenever the envelope phase, its rate, the sustain level or (in decay) the attenuation
// changes: the ticks on which the envelope can move. A decay that has reached the
// sustain level moves to sustain on the next tick, whatever its rate.
void set_eg_mask(FmOperator& op) {
    if (op.eg_phase == fm_eg_decay && op.att >= sustain_level_tab[op.sl])
        op.eg_mask = 0;
    else if (op.eg_phase >= fm_eg_sustain && op.att == att_max)
        op.eg_mask = 0x7FFF;   // at the floor: a tick changes nothing (tick 0 looks anyway)
    else
        op.eg_mask = eg_mask_tab[op.rate[op.eg_phase]];
}

// The attack phase, as at key-on: rates 62 and 63 reach full level at once, and an
// envelope already at full level goes on to decay.
void start_attack(FmOperator& op) {
    op.eg_phase = fm_eg_attack;
    if (op.rate[fm_eg_attack] >= 62) op.att = 0;
    if (op.att == 0) op.eg_phase = fm_eg_decay;
    set_eg_mask(op);
}

void key_on(FmOperator& op) {
    if (op.key) return;
    op.key = 1;
    op.phase = 0;
    op.ssg_inv = 0;
    op.ssg_held = 0;
    start_attack(op);
    refresh_eg_out(op);
}

void key_off(FmOperator& op) {
    if (!op.key) return;
    op.key = 0;
    // An inverted SSG-EG output continues from the level it showed.
    if (ssg_inverted(op)) op.att = static_cast<std::uint16_t>((ssg_limit - op.att) & att_max);
    op.eg_phase = fm_eg_release;
    set_eg_mask(op);
    op.ssg_inv = 0;
    refresh_eg_out(op);
}

// SSG-EG, evaluated every sample (not only on envelope ticks) for an operator with $90
// bit 3 set, on the attenuation the envelope reached by the previous sample. Nothing
// happens below 0x200. From 0x200 on:
// - in release the attenuation goes to maximum;
// - hold (bit 0): the inversion takes its end state (attack bit XOR alternate bit), and
//   outside the attack the level is held there: full level when inverted, off otherwise;
// - repeat: alternate (bit 1) flips the inversion, otherwise the operator's phase
//   restarts from 0 as at key-on; from decay or sustain the envelope restarts its attack.
//   Both also act while an attack is still at 0x200 or above, every sample.
void ssg_update(FmOperator& op) {
    if (op.att < ssg_limit) return;
    if (op.eg_phase == fm_eg_release) {
        if (op.att == att_max) return;
        op.att = att_max;
    } else if (op.ssg & 1) {
        op.ssg_inv = (op.ssg >> 1) & 1;
        if (op.eg_phase != fm_eg_attack) {
            op.ssg_held = 1;
            op.att = ssg_inverted(op) ? ssg_limit : att_max;
        }
    } else {
        if (op.ssg & 2)
            op.ssg_inv ^= 1;
        else
            op.phase = 0;
        if (op.eg_phase != fm_eg_attack) start_attack(op);
    }
    set_eg_mask(op);
    refresh_eg_out(op);
}

// One envelope tick. With SSG-EG on, the decay phases and the release move four times as
// fast and stop at 0x200, where ssg_update takes over.
void eg_step(FmOperator& op, std::uint32_t counter) {
    if (counter & op.eg_mask) return;   // nothing moves on this tick
    if (op.eg_phase == fm_eg_decay && op.att >= sustain_level_tab[op.sl]) {
        op.eg_phase = fm_eg_sustain;
        set_eg_mask(op);
        if (counter & op.eg_mask) return;
    }
    const unsigned rate = op.rate[op.eg_phase];
    const unsigned shift = eg_shift_tab[rate];
    const unsigned inc = eg_inc_tab[rate][(counter >> shift) & 7];
    if (op.eg_phase == fm_eg_attack) {
        if (rate >= 62) {
            op.att = 0;
        } else if (inc) {
            const int a = op.att;
            op.att = static_cast<std::uint16_t>(a + ((~a * static_cast<int>(inc)) >> 4));
        }
        if (op.att == 0) {
            op.eg_phase = fm_eg_decay;
            set_eg_mask(op);
        }
        return;
    }
    unsigned a = op.att;
    if (op.ssg & 8) {
        if (a < ssg_limit) a += 4 * inc;
    } else {
        a += inc;
    }
    op.att = static_cast<std::uint16_t>(a > att_max ? att_max : a);
    set_eg_mask(op);
}

// The envelope's output changes with the attenuation only: a phase change on a tick
// (attack to decay, decay to sustain) leaves the SSG-EG inversion as it was.
inline void eg_tick(FmOperator& op, std::uint32_t counter) {
    const std::uint16_t before = op.att;
    eg_step(op, counter);
    if (op.att != before) refresh_eg_out(op);
}

// ---------------------------------------------------------------------------------
// Operator: 10-bit phase plus modulation, through the tables, 14-bit signed result.
//
// `att4` is the attenuation (envelope plus tremolo) times 4. It is not clamped to 10
// bits: from 832 on (a shift of 13 or more) the output is 0 anyway, and the table
// holds those zeros for every attenuation the envelope and tremolo can sum to.
inline std::int32_t operator_output(std::uint32_t phase10, std::uint32_t att4) {
    return op_tab.output[op_tab.sine[phase10 & 0x3FF] + att4];
}

inline std::int32_t clamp9(std::int32_t v) {
    return v < -256 ? -256 : (v > 255 ? 255 : v);
}

// The LFO's values for one sample, shared by the channels.
struct LfoNow {
    unsigned pm_step;    // 5-bit vibrato step
    unsigned pm_level;   // its depth, 0-7
    unsigned pm_key;     // pm_cache of a channel with vibrato: pm_step, or no_vibrato at depth 0
};

// pm_cache value while a channel has no vibrato (the LFO steps are 0-31).
constexpr unsigned no_vibrato = 0x80;

// An operator whose attenuation x 4 is 3328 or more gives 0 whatever its phase and
// modulation (the output's shift is 13 or more).
constexpr unsigned silent_att4 = 3328;

// The increments of a channel's operators for this sample into pm_inc.
[[gnu::noinline]] void refill_increments(FmChannel& ch, const LfoNow& lfo) {
    if (ch.pms == 0 || lfo.pm_level == 0) {
        for (int i = 0; i < 4; ++i) ch.pm_inc[i] = ch.op[i].inc;
        ch.pm_cache = no_vibrato;
        return;
    }
    // The deviation changes only with the LFO's step: computed once per step.
    const bool negative = lfo.pm_step & 16;
    for (int i = 0; i < 4; ++i) {
        const FmOperator& o = ch.op[i];
        const std::uint32_t dev = ((o.fnum >> 4) * lfo.pm_level * pm_depth_tab[ch.pms]) >> 10;
        const std::uint32_t fn2 = (static_cast<std::uint32_t>(o.fnum) << 1);
        ch.pm_inc[i] =
            phase_increment(negative ? fn2 - dev : fn2 + dev, o.block, o.kc, o.dt, o.mul);
    }
    ch.pm_cache = static_cast<std::uint8_t>(lfo.pm_step);
}

[[gnu::always_inline]] inline std::int32_t channel_sample(FmCore* c, int chn, const LfoNow& lfo) {
    FmChannel& ch = c->ch[chn];
    FmOperator* op = ch.op;
    // pm_inc holds this sample's increments: with the LFO's deviation at its step, or
    // the plain ones (marked no_vibrato) while there is none; refilled when that changes.
    if (ch.pm_cache != (ch.pms != 0 ? lfo.pm_key : no_vibrato)) refill_increments(ch, lfo);
    if (op[0].att4 >= silent_att4 && op[1].att4 >= silent_att4 && op[2].att4 >= silent_att4 &&
        op[3].att4 >= silent_att4) {
        // Every operator silent: outputs 0, only the phases and the feedback history move.
        ch.fb_out[1] = ch.fb_out[0];
        ch.fb_out[0] = 0;
        for (int i = 0; i < 4; ++i) {
            op[i].out = 0;
            op[i].phase = (op[i].phase + ch.pm_inc[i]) & 0xFFFFF;
        }
        return 0;
    }
    auto att4 = [&](int i) { return static_cast<std::uint32_t>(op[i].att4); };

    std::int32_t fb_mod = 0;
    if (ch.fb) fb_mod = (ch.fb_out[0] + ch.fb_out[1]) >> (10 - ch.fb);
    const std::int32_t o1 =
        operator_output((op[0].phase >> 10) + static_cast<std::uint32_t>(fb_mod), att4(0));
    auto run = [&](int i, std::int32_t mod) {
        return operator_output((op[i].phase >> 10) + static_cast<std::uint32_t>(mod >> 1), att4(i));
    };
    // A switch rather than masks: an operator that the algorithm leaves unmodulated
    // must not wait for the others' results.
    std::int32_t o2, o3, o4, sum;
    switch (ch.alg) {
    case 0:   // 1 -> 2 -> 3 -> 4
        o2 = run(1, o1);
        o3 = run(2, o2);
        o4 = run(3, o3);
        sum = o4 >> 5;
        break;
    case 1:   // (1 + 2) -> 3 -> 4
        o2 = run(1, 0);
        o3 = run(2, o1 + o2);
        o4 = run(3, o3);
        sum = o4 >> 5;
        break;
    case 2:   // (1 + (2 -> 3)) -> 4
        o2 = run(1, 0);
        o3 = run(2, o2);
        o4 = run(3, o1 + o3);
        sum = o4 >> 5;
        break;
    case 3:   // ((1 -> 2) + 3) -> 4
        o2 = run(1, o1);
        o3 = run(2, 0);
        o4 = run(3, o2 + o3);
        sum = o4 >> 5;
        break;
    case 4:   // (1 -> 2) + (3 -> 4)
        o2 = run(1, o1);
        o3 = run(2, 0);
        o4 = run(3, o3);
        sum = (o2 >> 5) + (o4 >> 5);
        break;
    case 5:   // 1 -> 2, 3, 4
        o2 = run(1, o1);
        o3 = run(2, o1);
        o4 = run(3, o1);
        sum = (o2 >> 5) + (o3 >> 5) + (o4 >> 5);
        break;
    case 6:   // (1 -> 2) + 3 + 4
        o2 = run(1, o1);
        o3 = run(2, 0);
        o4 = run(3, 0);
        sum = (o2 >> 5) + (o3 >> 5) + (o4 >> 5);
        break;
    default:   // 1 + 2 + 3 + 4
        o2 = run(1, 0);
        o3 = run(2, 0);
        o4 = run(3, 0);
        sum = (o1 >> 5) + (o2 >> 5) + (o3 >> 5) + (o4 >> 5);
        break;
    }
    ch.fb_out[1] = ch.fb_out[0];
    ch.fb_out[0] = static_cast<std::int16_t>(o1);
    op[0].out = static_cast<std::int16_t>(o1);
    op[1].out = static_cast<std::int16_t>(o2);
    op[2].out = static_cast<std::int16_t>(o3);
    op[3].out = static_cast<std::int16_t>(o4);
    for (int i = 0; i < 4; ++i) op[i].phase = (op[i].phase + ch.pm_inc[i]) & 0xFFFFF;
    return clamp9(sum);
}

// ---------------------------------------------------------------------------------
// Registers.

void write_global(FmCore* c, std::uint8_t reg, std::uint8_t data) {
    switch (reg) {
    case 0x22:
        c->lfo_on = (data >> 3) & 1;
        c->lfo_rate = data & 7;
        break;
    case 0x27: {
        const std::uint8_t mode = data >> 6;
        if (mode != c->ch3_mode) {
            c->ch3_mode = mode;
            update_channel(c, 2);
        }
        break;
    }
    case 0x28: {
        const int sel = data & 7;
        if ((sel & 3) == 3) break;
        const int chn = (sel & 3) + ((sel & 4) ? 3 : 0);
        for (int i = 0; i < 4; ++i) {
            FmOperator& op = c->ch[chn].op[i];
            if (data & (0x10 << i))
                key_on(op);
            else
                key_off(op);
        }
        break;
    }
    case 0x2A: c->dac_data = data; break;
    case 0x2B: c->dac_on = data >> 7; break;
    case 0x2C: c->dac_lsb = (data >> 3) & 1; break;
    default: break;   // timers, test registers: not modelled
    }
}

void write_operator(FmCore* c, std::uint8_t reg, int part, std::uint8_t data) {
    const int cin = reg & 3;
    if (cin == 3) return;
    const int chn = cin + 3 * part;
    const int opn = slot_to_op[(reg >> 2) & 3];
    FmOperator& op = c->ch[chn].op[opn];
    switch (reg & 0xF0) {
    case 0x30:
        op.dt = (data >> 4) & 7;
        op.mul = data & 15;
        break;
    case 0x40:
        op.tl = data & 0x7F;
        refresh_eg_out(op);
        return;
    case 0x50:
        op.ks = data >> 6;
        op.ar = data & 31;
        break;
    case 0x60:
        op.am = data >> 7;
        op.dr = data & 31;
        break;
    case 0x70: op.sr = data & 31; break;
    case 0x80:
        op.sl = data >> 4;
        op.rr = data & 15;
        break;
    case 0x90:
        op.ssg = data & 15;
        refresh_eg_out(op);
        update_ssg_on(c->ch[chn]);
        return;
    default: return;
    }
    update_operator(c, chn, opn);
}

void write_channel(FmCore* c, std::uint8_t reg, int part, std::uint8_t data) {
    const int cin = reg & 3;
    if (cin == 3) return;
    const int chn = cin + 3 * part;
    FmChannel& ch = c->ch[chn];
    switch (reg & 0xFC) {
    case 0xA0:
        ch.fnum = static_cast<std::uint16_t>(((c->fnum_latch & 7) << 8) | data);
        ch.block = (c->fnum_latch >> 3) & 7;
        update_channel(c, chn);
        break;
    case 0xA4: c->fnum_latch = data & 0x3F; break;
    case 0xA8:
        if (part != 0) break;
        c->ch3_fnum[cin] = static_cast<std::uint16_t>(((c->fnum3_latch & 7) << 8) | data);
        c->ch3_block[cin] = (c->fnum3_latch >> 3) & 7;
        update_channel(c, 2);
        break;
    case 0xAC:
        if (part == 0) c->fnum3_latch = data & 0x3F;
        break;
    case 0xB0:
        ch.alg = data & 7;
        ch.fb = (data >> 3) & 7;
        break;
    case 0xB4:
        ch.pan = data >> 6;
        ch.ams = (data >> 4) & 3;
        ch.pms = data & 7;
        ch.pm_cache = 0xFF;
        update_tremolo(ch, c->am_step);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------
// Save format: every field in a fixed order at its own width, little-endian, after a
// four-byte tag and the variant. The same walk writes and reads, so the two cannot
// disagree; reading checks each value against the field's range.

constexpr std::uint8_t state_tag[4] = {'F', 'M', 'C', '1'};

struct Writer {
    std::vector<std::uint8_t>* out;
    bool ok = true;
    template <class T> void u(T& v, std::uint32_t /*max*/) {
        const std::uint32_t x = static_cast<std::uint32_t>(v);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            out->push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    }
    void s16(std::int16_t& v, std::int32_t, std::int32_t) {
        const std::uint16_t x = static_cast<std::uint16_t>(v);
        out->push_back(static_cast<std::uint8_t>(x));
        out->push_back(static_cast<std::uint8_t>(x >> 8));
    }
    void tag() {
        for (std::uint8_t b : state_tag) out->push_back(b);
    }
};

struct Reader {
    const std::uint8_t* p;
    std::size_t left;
    bool ok = true;
    bool take(std::size_t n, std::uint32_t* x) {
        if (!ok || left < n) return ok = false;
        *x = 0;
        for (std::size_t i = 0; i < n; ++i) *x |= static_cast<std::uint32_t>(p[i]) << (8 * i);
        p += n;
        left -= n;
        return true;
    }
    template <class T> void u(T& v, std::uint32_t max) {
        std::uint32_t x;
        if (!take(sizeof(T), &x)) return;
        if (x > max) {
            ok = false;
            return;
        }
        v = static_cast<T>(x);
    }
    void s16(std::int16_t& v, std::int32_t lo, std::int32_t hi) {
        std::uint32_t x;
        if (!take(2, &x)) return;
        const std::int16_t s = static_cast<std::int16_t>(static_cast<std::uint16_t>(x));
        if (s < lo || s > hi) {
            ok = false;
            return;
        }
        v = s;
    }
    void tag() {
        for (std::uint8_t b : state_tag) {
            std::uint32_t x;
            if (!take(1, &x)) return;
            if (x != b) ok = false;
        }
    }
};

template <class Io> void walk_state(Io& io, FmCore& c) {
    io.tag();
    std::uint8_t variant = static_cast<std::uint8_t>(c.variant);
    io.u(variant, 1);
    c.variant = static_cast<FmVariant>(variant);
    io.u(c.addr, 0xFF);
    io.u(c.addr_part, 1);
    io.u(c.fnum_latch, 0x3F);
    io.u(c.fnum3_latch, 0x3F);
    io.u(c.lfo_on, 1);
    io.u(c.lfo_rate, 7);
    io.u(c.lfo_cnt, 127);
    io.u(c.lfo_div, 107);
    io.u(c.ch3_mode, 3);
    io.u(c.dac_on, 1);
    io.u(c.dac_data, 0xFF);
    io.u(c.dac_lsb, 1);
    io.u(c.eg_div, 2);
    io.u(c.eg_cnt, 0x7FFF);
    for (int i = 0; i < 3; ++i) {
        io.u(c.ch3_fnum[i], 0x7FF);
        io.u(c.ch3_block[i], 7);
    }
    for (FmChannel& ch : c.ch) {
        io.u(ch.fnum, 0x7FF);
        io.u(ch.block, 7);
        io.u(ch.alg, 7);
        io.u(ch.fb, 7);
        io.u(ch.pan, 3);
        io.u(ch.ams, 3);
        io.u(ch.pms, 7);
        io.s16(ch.fb_out[0], -8192, 8191);
        io.s16(ch.fb_out[1], -8192, 8191);
        io.s16(ch.result, -256, 255);
        for (FmOperator& op : ch.op) {
            io.u(op.dt, 7);
            io.u(op.mul, 15);
            io.u(op.tl, 127);
            io.u(op.ks, 3);
            io.u(op.ar, 31);
            io.u(op.am, 1);
            io.u(op.dr, 31);
            io.u(op.sr, 31);
            io.u(op.sl, 15);
            io.u(op.rr, 15);
            io.u(op.ssg, 15);
            io.u(op.key, 1);
            io.u(op.eg_phase, fm_eg_release);
            io.u(op.ssg_inv, 1);
            io.u(op.ssg_held, 1);
            io.u(op.att, 0x3FF);
            io.u(op.phase, 0xFFFFF);
            io.s16(op.out, -8192, 8191);
        }
    }
}

}   // namespace

void fm_core_init(FmCore* core, FmVariant variant) {
    build_tables();
    std::memset(core, 0, sizeof(*core));
    core->variant = variant;
    fm_core_reset(core);
}

void fm_core_reset(FmCore* core) {
    const FmVariant variant = core->variant;
    std::memset(core, 0, sizeof(*core));
    core->variant = variant;
    // The chip holds the DAC sample as written XOR $80, cleared at reset: the centre, as if
    // $80 had been written. A DAC enabled before its first sample is silent, not a step
    // to the most negative value.
    core->dac_data = 0x80;
    for (int c = 0; c < 6; ++c) {
        core->ch[c].pan = 3;
        for (FmOperator& op : core->ch[c].op) {
            op.att = att_max;
            op.eg_phase = fm_eg_release;
        }
        update_channel(core, c);
    }
}

void fm_core_write(FmCore* core, std::uint32_t offset, std::uint8_t data) {
    if ((offset & 1) == 0) {
        core->addr = data;
        core->addr_part = (offset >> 1) & 1;
        return;
    }
    const std::uint8_t reg = core->addr;
    const int part = core->addr_part;
    if (reg < 0x30) {
        if (part == 0) write_global(core, reg, data);
    } else if (reg < 0xA0) {
        write_operator(core, reg, part, data);
    } else if (reg < 0xB8) {
        write_channel(core, reg, part, data);
    }
}

namespace {

// The LFO's step for the next sample (held at 0 while it is off, so that an AM operator
// then sits at the triangle's full attenuation), the operators' tremolo when the step
// moved, and the values the channels share.
inline LfoNow lfo_advance(FmCore* core) {
    if (core->lfo_on) {
        if (++core->lfo_div >= lfo_period_tab[core->lfo_rate]) {
            core->lfo_div = 0;
            core->lfo_cnt = (core->lfo_cnt + 1) & 127;
        }
    } else {
        core->lfo_cnt = 0;
        core->lfo_div = 0;
    }
    if (core->lfo_cnt != core->am_step) {
        core->am_step = core->lfo_cnt;
        for (FmChannel& ch : core->ch) update_tremolo(ch, core->am_step);
    }
    LfoNow lfo;
    lfo.pm_step = core->lfo_cnt >> 2u;
    lfo.pm_level = (lfo.pm_step & 8) ? 7 - (lfo.pm_step & 7) : (lfo.pm_step & 7);
    lfo.pm_key = lfo.pm_level != 0 ? lfo.pm_step : no_vibrato;
    return lfo;
}

// The envelope generator's clock: one tick every three samples. True on a tick.
inline bool eg_advance(FmCore* core) {
    if (++core->eg_div < 3) return false;
    core->eg_div = 0;
    core->eg_cnt = (core->eg_cnt + 1) & 0x7FFF;
    return true;
}

// One channel's sample: SSG-EG on last sample's attenuation, the envelope tick, then the
// output (the DAC's value on channel 6 while it is on). Operators do not interact here,
// so going channel by channel is the same as each stage for all operators in turn.
[[gnu::always_inline]] inline std::int32_t channel_step(FmCore* core, int c, bool eg_tick_now,
                                                        const LfoNow& lfo) {
    FmOperator* ops = core->ch[c].op;
    if (core->ch[c].ssg_on)
        for (int i = 0; i < 4; ++i)
            if (ops[i].ssg & 8) ssg_update(ops[i]);
    if (eg_tick_now)
        for (int i = 0; i < 4; ++i) eg_tick(ops[i], core->eg_cnt);
    std::int32_t v = channel_sample(core, c, lfo);
    if (c == 5 && core->dac_on)
        v = (static_cast<std::int32_t>(core->dac_data) - 128) * 2 + core->dac_lsb;
    core->ch[c].result = static_cast<std::int16_t>(v);
    return v;
}

// A channel's result on the two sides; `negatives` counts a negative result.
inline void pan_add(const FmChannel& ch, std::int32_t v, std::int32_t& left, std::int32_t& right,
                    std::int32_t& negatives) {
    if (ch.pan == 3) {   // both sides, the usual case
        left += v;
        right += v;
    } else {
        left += v & -static_cast<std::int32_t>(ch.pan >> 1);
        right += v & -static_cast<std::int32_t>(ch.pan & 1);
    }
    negatives += v >> 31;   // -1 for a negative result
}

// The discrete chip's output stage adds +4 for a channel result of 0 or more and -3 below,
// to both sides: 6 x 4, less 7 for each negative result.
inline void output_stage(const FmCore* core, std::int32_t left, std::int32_t right,
                         std::int32_t negatives, std::int32_t out[2]) {
    if (core->variant == FmVariant::ym2612) {
        left += 24 + 7 * negatives;
        right += 24 + 7 * negatives;
    }
    out[0] = left * 21;
    out[1] = right * 21;
}

// A channel at rest: every operator at full attenuation in sustain or release, with
// neither SSG-EG (in sustain) nor vibrato to move it. Until a register write, its
// envelopes stay where they are on every tick (a tick adds to an attenuation already at
// its maximum), its operators give 0, and its phases move by their plain increments.
bool channel_at_rest(const FmCore* core, const FmChannel& ch) {
    if (ch.pms != 0 && core->lfo_on) return false;
    for (const FmOperator& op : ch.op) {
        if (op.att != att_max) return false;
        if (op.eg_phase == fm_eg_release) continue;
        if (op.eg_phase != fm_eg_sustain || (op.ssg & 8)) return false;
    }
    return true;
}

}   // namespace

void fm_core_generate(FmCore* core, std::int32_t out[2]) {
    const LfoNow lfo = lfo_advance(core);
    const bool eg_tick_now = eg_advance(core);
    std::int32_t left = 0, right = 0, negatives = 0;
    for (int c = 0; c < 6; ++c)
        pan_add(core->ch[c], channel_step(core, c, eg_tick_now, lfo), left, right, negatives);
    output_stage(core, left, right, negatives, out);
}

void fm_core_generate_run(FmCore* core, std::int32_t* out, std::size_t samples) {
    if (samples == 0) return;
    // The channels at rest give the same result on every sample of the run (0, or the
    // DAC's value): they are summed once and brought up to date at the end.
    bool rest[6];
    std::int32_t rest_left = 0, rest_right = 0, rest_negatives = 0;
    for (int c = 0; c < 6; ++c) {
        rest[c] = channel_at_rest(core, core->ch[c]);
        if (!rest[c]) continue;
        const std::int32_t v =
            c == 5 && core->dac_on
                ? (static_cast<std::int32_t>(core->dac_data) - 128) * 2 + core->dac_lsb
                : 0;
        pan_add(core->ch[c], v, rest_left, rest_right, rest_negatives);
    }
    for (std::size_t i = 0; i < samples; ++i) {
        const LfoNow lfo = lfo_advance(core);
        const bool eg_tick_now = eg_advance(core);
        std::int32_t left = rest_left, right = rest_right, negatives = rest_negatives;
        for (int c = 0; c < 6; ++c)
            if (!rest[c])
                pan_add(core->ch[c], channel_step(core, c, eg_tick_now, lfo), left, right,
                        negatives);
        output_stage(core, left, right, negatives, out + 2 * i);
    }
    // What the samples of the run did to the channels at rest.
    const LfoNow lfo_now{0, 0, no_vibrato};
    for (int c = 0; c < 6; ++c) {
        if (!rest[c]) continue;
        FmChannel& ch = core->ch[c];
        if (ch.pm_cache != no_vibrato) refill_increments(ch, lfo_now);
        const std::uint32_t n = static_cast<std::uint32_t>(samples & 0xFFFFF);
        for (int i = 0; i < 4; ++i) {
            ch.op[i].out = 0;
            ch.op[i].phase = (ch.op[i].phase + n * ch.pm_inc[i]) & 0xFFFFF;
        }
        ch.fb_out[1] = samples == 1 ? ch.fb_out[0] : 0;
        ch.fb_out[0] = 0;
        ch.result = static_cast<std::int16_t>(
            c == 5 && core->dac_on
                ? (static_cast<std::int32_t>(core->dac_data) - 128) * 2 + core->dac_lsb
                : 0);
    }
}

void fm_core_save(const FmCore* core, std::vector<std::uint8_t>* out) {
    FmCore copy = *core;
    Writer w{out};
    walk_state(w, copy);
}

bool fm_core_restore(FmCore* core, const std::uint8_t* data, std::size_t size) {
    if (data == nullptr && size != 0) return false;
    FmCore scratch = *core;
    Reader r{data, size};
    walk_state(r, scratch);
    if (!r.ok || r.left != 0 || scratch.variant != core->variant) return false;
    if (scratch.lfo_on && scratch.lfo_div >= lfo_period_tab[scratch.lfo_rate]) return false;
    // A keyed operator is never in release, a released one always is.
    for (const FmChannel& ch : scratch.ch)
        for (const FmOperator& op : ch.op)
            if ((op.key != 0) == (op.eg_phase == fm_eg_release)) return false;
    scratch.am_step = scratch.lfo_cnt;
    for (int c = 0; c < 6; ++c) update_channel(&scratch, c);
    *core = scratch;
    return true;
}

std::int32_t fm_core_channel_output(const FmCore* core, int ch) {
    if (ch < 0 || ch > 5) return 0;
    return core->ch[ch].result;
}

// fm_test_util.h — small builders for FM core tests: register writes and patches.
#pragma once

#include <cstdint>

#include "fm_core.h"

namespace fm_test {

// One operator's registers, in the form they are written.
struct OpPatch {
    std::uint8_t dt = 0, mul = 1, tl = 127, ks = 0, ar = 31, am = 0, dr = 0, sr = 0, sl = 0,
                 rr = 15, ssg = 0;
};

struct ChannelPatch {
    std::uint8_t alg = 7, fb = 0, pan = 3, ams = 0, pms = 0;
    OpPatch op[4];   // operators 1, 2, 3, 4
};

inline void fm_reg(FmCore* c, int part, std::uint8_t reg, std::uint8_t data) {
    fm_core_write(c, static_cast<std::uint32_t>(part * 2), reg);
    fm_core_write(c, static_cast<std::uint32_t>(part * 2 + 1), data);
}

// Channel 0-5; operator n's registers sit at slot offsets 0, 8, 4, 12 for n = 1..4.
inline void fm_patch(FmCore* c, int ch, const ChannelPatch& p) {
    const int part = ch / 3, base = ch % 3;
    const int slot_offset[4] = {0, 8, 4, 12};
    for (int i = 0; i < 4; ++i) {
        const OpPatch& o = p.op[i];
        const std::uint8_t r = static_cast<std::uint8_t>(base + slot_offset[i]);
        fm_reg(c, part, 0x30 + r, static_cast<std::uint8_t>((o.dt << 4) | o.mul));
        fm_reg(c, part, 0x40 + r, o.tl);
        fm_reg(c, part, 0x50 + r, static_cast<std::uint8_t>((o.ks << 6) | o.ar));
        fm_reg(c, part, 0x60 + r, static_cast<std::uint8_t>((o.am << 7) | o.dr));
        fm_reg(c, part, 0x70 + r, o.sr);
        fm_reg(c, part, 0x80 + r, static_cast<std::uint8_t>((o.sl << 4) | o.rr));
        fm_reg(c, part, 0x90 + r, o.ssg);
    }
    fm_reg(c, part, static_cast<std::uint8_t>(0xB0 + base),
           static_cast<std::uint8_t>((p.fb << 3) | p.alg));
    fm_reg(c, part, static_cast<std::uint8_t>(0xB4 + base),
           static_cast<std::uint8_t>((p.pan << 6) | (p.ams << 4) | p.pms));
}

inline void fm_freq(FmCore* c, int ch, std::uint16_t fnum, std::uint8_t block) {
    const int part = ch / 3, base = ch % 3;
    fm_reg(c, part, static_cast<std::uint8_t>(0xA4 + base),
           static_cast<std::uint8_t>((block << 3) | (fnum >> 8)));
    fm_reg(c, part, static_cast<std::uint8_t>(0xA0 + base), static_cast<std::uint8_t>(fnum & 0xFF));
}

// Key register $28: ops is a mask of operators 1-4 in bits 0-3.
inline void fm_key(FmCore* c, int ch, int ops) {
    const int sel = (ch % 3) | (ch >= 3 ? 4 : 0);
    fm_reg(c, 0, 0x28, static_cast<std::uint8_t>((ops << 4) | sel));
}

// A single sine carrier: operator 4 only, in algorithm 7, at full level.
inline ChannelPatch sine_patch() {
    ChannelPatch p;
    p.op[3].tl = 0;
    return p;
}

// Output sample rate for the NTSC master clock (53,693,175 Hz / 1008).
inline constexpr double fm_sample_rate = 53693175.0 / 1008.0;

}   // namespace fm_test

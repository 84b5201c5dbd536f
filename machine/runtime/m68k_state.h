// m68k_state.h — the one 68000 register record.
//
// Shared by translated code, the fallback interpreter, interrupt service, save
// states, the machine-state hash and crash reports. Its bytes are written raw into
// save states, so the layout is fixed (see the static_asserts).
#pragma once

#include <cstddef>
#include <cstdint>

struct M68kState {
    std::uint32_t d[8];   // D0-D7
    std::uint32_t a[8];   // A0-A7; A7 is the only stack pointer
    std::uint16_t sr;     // C0 V1 Z2 N3 X4, interrupt mask 8-10, S13, T15
    std::uint16_t pad;    // written and read with the record
    std::uint32_t pc;     // kept by the interpreter and by RTE only
    std::uint32_t usp;    // as MOVE USP sees it; no stack switching
};

static_assert(sizeof(M68kState) == 76);
static_assert(offsetof(M68kState, d) == 0);
static_assert(offsetof(M68kState, a) == 32);
static_assert(offsetof(M68kState, sr) == 64);
static_assert(offsetof(M68kState, pc) == 68);
static_assert(offsetof(M68kState, usp) == 72);

// Condition-code and status bits of M68kState::sr.
enum : std::uint16_t {
    sr_c = 1u << 0,
    sr_v = 1u << 1,
    sr_z = 1u << 2,
    sr_n = 1u << 3,
    sr_x = 1u << 4,
    sr_ccr_mask = 0x1F,
    sr_int_mask = 0x0700,
    sr_s = 1u << 13,
    sr_t = 1u << 15,
};

extern M68kState m68k;   // the single instance

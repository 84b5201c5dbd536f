// contact_fixture.h — a clean machine for solid contact, touch response and hurt: work RAM,
// a zeroed ROM image, the contact rows and the object system's rows, the real sound
// request, and recorder stubs at the neighbour routines (platform_carry_player_h,
// player_land, score_add_points). Routines are called as a JSR from the test would call
// them, with the strict stack check on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bus.h"
#include "dispatch.h"
#include "game_spec.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "system/services.h"

namespace contacttest {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

inline u8 ram8(u32 a) {
    return m68k_work_ram[a & 0xFFFF];
}
inline u16 ram16(u32 a) {
    return static_cast<u16>(ram8(a) << 8 | ram8(a + 1));
}
inline void set8(u32 a, u32 v) {
    m68k_work_ram[a & 0xFFFF] = static_cast<u8>(v);
}
inline void set16(u32 a, u32 v) {
    set8(a, v >> 8);
    set8(a + 1, v);
}
inline void rom8(u32 a, u32 v) {
    m68k_rom_image[a] = static_cast<u8>(v);
}
inline void rom16(u32 a, u32 v) {
    rom8(a, v >> 8);
    rom8(a + 1, v);
}
inline u32 areg(int n) {
    return m68k.a[n] & 0xFFFFFF;
}
inline bool bit(u32 a, int b) {
    return (ram8(a) >> b & 1) != 0;
}

// A cleared record at `slot` with the given type.
inline u32 make_obj(u32 slot, u32 id) {
    const u32 a = obj_slot_addr(slot);
    for (u32 i = 0; i < obj_record_size; ++i) set8(a + i, 0);
    set8(a + obj_id, id);
    return a;
}

// ---- Recorder stubs --------------------------------------------------------------------

struct CarryCall {
    u32 a0;
    u16 d2, d3;
};
struct LandCall {
    u32 a0;
    u8 routine;   // the player's routine when it was called
    u8 status;
};
struct ScoreCall {
    u32 d0, a1;
};
inline std::vector<CarryCall> carry_calls;
inline std::vector<LandCall> land_calls;
inline std::vector<ScoreCall> score_calls;

// platform_carry_player_h as its subsystem describes it: y = oy - D3 - hh, x -= D2 - ox.
inline void stub_platform_carry() {
    carry_calls.push_back({areg(0), static_cast<u16>(m68k.d[2]), static_cast<u16>(m68k.d[3])});
    const u32 o = areg(0);
    m68k.a[1] = obj0;
    set16(obj0 + obj_y, ram16(o + obj_y) - (m68k.d[3] & 0xFFFF) - ram8(obj0 + obj_half_height));
    set16(obj0 + obj_x, ram16(obj0 + obj_x) - ((m68k.d[2] & 0xFFFF) - ram16(o + obj_x)));
    kit::rts();
}
// player_land: records, then takes the player out of the air and clears the chain.
inline void stub_player_land() {
    const u32 p = areg(0);
    land_calls.push_back({p, ram8(p + obj_routine), ram8(p + obj_status)});
    set8(p + obj_status, ram8(p + obj_status) & ~0x32u);
    set16(chain_counter, 0);
    kit::rts();
}
inline void stub_score_add_points() {
    score_calls.push_back({m68k.d[0], areg(1)});
    kit::rts();
}
inline void shared_rts_stand_in() {
    kit::rts();
}

inline constexpr DispatchEntry neighbour_rows[] = {
    {platform_carry_player_h_addr, 0, stub_platform_carry},
    {player_land_addr, 0, stub_player_land},
    {score_add_points_addr, 0, stub_score_add_points},
    {obj_find_free_ret_addr, 0, shared_rts_stand_in},
    {snd_request_b_addr, 0, snd_request_b},
};

inline GameSpec make_spec() {
    GameSpec s{};
    s.stack_top = 0xFFFE00;
    s.irq_stack_top = 0xFFD000;
    s.short_id = "ContactTest";
    return s;
}
inline const GameSpec test_spec = make_spec();

inline constexpr u32 stack_top = 0xFFFE00;
inline constexpr u32 test_call_site = 0x000100;

struct ContactFixture : ::testing::Test {
    void SetUp() override {
        setenv("CORVANE_STRICT_JSR_STACK", "1", 1);
        PlatformFiber* main_fiber = glue.main_fiber;
        glue_reset();
        glue.main_fiber = main_fiber;
        m68k = M68kState{};
        m68k.sr = 0x2700;
        m68k.a[7] = stack_top;
        std::memset(m68k_work_ram, 0, sizeof m68k_work_ram);
        std::memset(m68k_rom_image, 0, m68k_rom_image_capacity);
        m68k_rom_size = 0x080000;
        bus_state = BusState{};
        bus_sync_rom_limit();
        carry_calls.clear();
        land_calls.clear();
        score_calls.clear();
        game_spec_set(&test_spec);
        dispatch_clear_table();
        sys4_core_register();
        sys4_contact_register();
        dispatch_add_list(neighbour_rows);
    }
    void TearDown() override { game_spec_set(nullptr); }

    // JSR to `addr` from the test; the stack must come back balanced and A7 intact.
    static void call(u32 addr) {
        const u32 sp = m68k.a[7];
        const bool unwound = kit::jsr_dyn(addr, test_call_site, test_call_site + 4, 18);
        EXPECT_FALSE(unwound);
        EXPECT_EQ(m68k.a[7], sp) << "stack after the call of $" << std::hex << addr;
    }
    static bool z_flag() { return (m68k.sr & 4) != 0; }
    static bool n_flag() { return (m68k.sr & 8) != 0; }
};

}   // namespace contacttest

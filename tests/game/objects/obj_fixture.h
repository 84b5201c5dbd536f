// obj_fixture.h — a clean machine for the object system's routines: registers, glue state,
// work RAM and a zeroed ROM image with tables written by small builders, the object
// system's dispatch rows plus stand-ins for the shared bare returns, and a test GameSpec
// whose scene hook records every hook point. Routines are called as a JSR from the test
// would call them, with the strict stack check on.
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
#include "objects/obj.h"
#include "vdp.h"

namespace objtest {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

// ---- Work RAM and ROM image ------------------------------------------------------------

inline u8 ram8(u32 a) {
    return m68k_work_ram[a & 0xFFFF];
}
inline u16 ram16(u32 a) {
    return static_cast<u16>(ram8(a) << 8 | ram8(a + 1));
}
inline u32 ram32(u32 a) {
    return static_cast<u32>(ram16(a)) << 16 | ram16(a + 2);
}
inline void set8(u32 a, u32 v) {
    m68k_work_ram[a & 0xFFFF] = static_cast<u8>(v);
}
inline void set16(u32 a, u32 v) {
    set8(a, v >> 8);
    set8(a + 1, v);
}
inline void set32(u32 a, u32 v) {
    set16(a, v >> 16);
    set16(a + 2, v);
}

// An address register as the 24-bit address the bus uses (LEA of an absolute short
// address leaves $FFFF in the upper word).
inline u32 areg(int n) {
    return m68k.a[n] & 0xFFFFFF;
}

inline void rom8(u32 a, u32 v) {
    m68k_rom_image[a] = static_cast<u8>(v);
}
inline void rom16(u32 a, u32 v) {
    rom8(a, v >> 8);
    rom8(a + 1, v);
}
inline void rom32(u32 a, u32 v) {
    rom16(a, v >> 16);
    rom16(a + 2, v);
}
inline void rom_bytes(u32 a, std::initializer_list<u32> bytes) {
    for (u32 b : bytes) rom8(a++, b);
}

// An object record at slot `slot` with the given type (other fields zero).
inline u32 make_obj(u32 slot, u32 id) {
    const u32 a = obj_slot_addr(slot);
    for (u32 i = 0; i < obj_record_size; ++i) set8(a + i, 0);
    set8(a + obj_id, id);
    return a;
}

// ---- Scene hook ----------------------------------------------------------------------------

inline std::vector<u32> hook_points;
inline u32 hook_skip_point = 0;   // the hook answers 1 at this point (0 = never)
inline void (*hook_effect)() = nullptr;

inline int test_scene_hook(u32 point) {
    hook_points.push_back(point);
    if (point != hook_skip_point) return 0;
    if (hook_effect) hook_effect();
    return 1;
}

inline GameSpec make_spec() {
    GameSpec s{};
    s.stack_top = 0xFFFE00;
    s.irq_stack_top = 0xFFD000;
    s.scene_hook = test_scene_hook;
    s.short_id = "ObjTest";
    return s;
}
inline const GameSpec test_spec = make_spec();

// The shared bare return ($00D620 and the others these routines end at) as the start-up
// code provides it: one RTS.
inline void shared_rts_stand_in() {
    kit::rts();
}
inline constexpr DispatchEntry shared_rts_rows[] = {
    {obj_animate_ret_addr, 0, shared_rts_stand_in},
    {obj_animate_cmd_ret_addr, 0, shared_rts_stand_in},
    {obj_queue_display_ret_addr, 0, shared_rts_stand_in},
    {obj_queue_display_a1_ret_addr, 0, shared_rts_stand_in},
    {obj_find_free_ret_addr, 0, shared_rts_stand_in},
    {obj_find_free_after_ret_addr, 0, shared_rts_stand_in},
};

inline constexpr u32 stack_top = 0xFFFE00;
inline constexpr u32 test_call_site = 0x000100;

// ---- The fixture -----------------------------------------------------------------------------

struct ObjFixture : ::testing::Test {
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
        vdp_extra_width = 0;
        hook_points.clear();
        hook_skip_point = 0;
        hook_effect = nullptr;
        game_spec_set(&test_spec);
        dispatch_clear_table();
        sys4_core_register();
        dispatch_add_list(shared_rts_rows);
    }
    void TearDown() override {
        game_spec_set(nullptr);
        vdp_extra_width = 0;
    }

    // JSR to `addr` from the test; the stack must come back balanced.
    static void call(u32 addr) {
        const u32 sp = m68k.a[7];
        const bool unwound = kit::jsr_dyn(addr, test_call_site, test_call_site + 4, 18);
        EXPECT_FALSE(unwound);
        EXPECT_EQ(m68k.a[7], sp) << "stack after the call of $" << std::hex << addr;
    }
    static bool z_flag() { return (m68k.sr & 4) != 0; }
};

}   // namespace objtest

// core_fixture.cpp — the fixture of the start-up, interrupt and pause tests.
#include "core_fixture.h"
#include "camera/camera.h"
#include "level/hud.h"
#include "screens/screens.h"
#include "system/system_ram.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iomanip>

#include "bonus_stage/bonus_background.h"   // bonus_bg_anim
#include "bonus_stage/bonus_mode.h"
#include "bus.h"
#include "dispatch.h"
#include "game.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "level/level.h"
#include "level/level_events.h"   // artanim_update
#include "m68k_memory.h"
#include "machine.h"
#include "screens/continue_screen.h"
#include "screens/credits.h"
#include "screens/ending.h"
#include "stand_in.h"
#include "system/core_dispatch.h"

using namespace core_test;
using namespace game_test;

// The linker sends the bus entry points' calls of the memory map here (see CMakeLists).
extern "C" void __real__Z14sysbus_write16jt(std::uint32_t addr, std::uint16_t value);
extern "C" void __real__Z13sysbus_write8jh(std::uint32_t addr, std::uint8_t value);
extern "C" void __wrap__Z14sysbus_write16jt(std::uint32_t addr, std::uint16_t value) {
    if (log_io) events.push_back(ev_w16(addr & 0xFFFFFF, value));
    __real__Z14sysbus_write16jt(addr, value);
}
extern "C" void __wrap__Z13sysbus_write8jh(std::uint32_t addr, std::uint8_t value) {
    if (log_io) events.push_back(ev_w8(addr & 0xFFFFFF, value));
    __real__Z13sysbus_write8jh(addr, value);
}

namespace core_test {

std::ostream& operator<<(std::ostream& os, const Event& e) {
    const char* k = e.kind == Event::call ? "call" : e.kind == Event::w8 ? "w8" : "w16";
    os << k << " $" << std::hex << std::uppercase << std::setw(6) << std::setfill('0') << e.addr;
    if (e.kind != Event::call) os << " = $" << std::setw(4) << e.value;
    return os << std::dec;
}

void add_long(Events& out, u32 addr, u32 value) {
    out.push_back(ev_w16(addr, value >> 16));
    out.push_back(ev_w16(addr + 2, value & 0xFFFF));
}

Events cat(std::initializer_list<Events> parts) {
    Events out;
    for (const Events& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

namespace {

void record_call(u32 addr) {
    recorder.log(ev_call(addr));
    kit::rts();
}

}   // namespace

}   // namespace core_test

// The system services, the sound driver's frame and the V-blank plane redraws, which the
// core routines call directly, not through the table: their stand-ins take
// those calls (stand_in.h).
GAME_STAND_IN(sys_pad_init, record_call)
GAME_STAND_IN(sys_pad_read, record_call)
GAME_STAND_IN(sys_vdp_setup, record_call)
GAME_STAND_IN(snd_load_z80_program, record_call)
GAME_STAND_IN(plc_step_9_tiles, record_call)
GAME_STAND_IN(plc_step_3_tiles, record_call)
GAME_STAND_IN(WaitForVint, record_call)
GAME_STAND_IN(snd_update_frame, record_call)
GAME_STAND_IN(hud_update, record_call)
GAME_STAND_IN(plane_draw_bg, record_call)
GAME_STAND_IN(plane_draw_update, record_call)
GAME_STAND_IN(artanim_update, record_call)
GAME_STAND_IN(bonus_bg_anim, record_call)

namespace core_test {

namespace {

constexpr u32 neighbours[] = {
    entry::sys_pad_init.addr,         entry::sys_pad_read.addr,      entry::sys_vdp_setup.addr,
    entry::snd_load_z80_program.addr, entry::plc_step_9_tiles.addr,  entry::plc_step_3_tiles.addr,
    entry::WaitForVint.addr,          entry::splash_mode.addr,       entry::title_mode.addr,
    entry::level_mode.addr,           entry::bonus_mode.addr,        entry::continue_mode.addr,
    entry::ending_mode.addr,          entry::credits_mode.addr,      entry::bonus_bg_anim.addr,
    entry::plane_draw_bg.addr,        entry::plane_draw_update.addr, entry::artanim_update.addr,
    entry::snd_update_frame.addr,
};

}   // namespace

void delete_game_fiber() {
    if (glue.game_fiber && fiber_current() != glue.game_fiber) fiber_delete(glue.game_fiber);
    glue.game_fiber = nullptr;
    glue.fiber_ok = 0;
}

void core_reset(std::initializer_list<u32> replaced, std::initializer_list<u32> extra_stubs) {
    log_io = false;
    recorder.reset();
    machine_reset();
    delete_game_fiber();
    // The start-up, interrupt and pause routines run under the glue record's own budget,
    // as the program runs them.
    game_test_reset(&game_spec_pelko, 0xFFFE00, GameTestBudget::frame);
    irq_interleave = 0;

    dispatch_clear_table();
    std::vector<DispatchEntry> rows;
    for (const DispatchEntry& r : system_core_rows)
        if (std::find(replaced.begin(), replaced.end(), r.addr) == replaced.end())
            rows.push_back(r);
    for (u32 a : replaced) rows.push_back({a, 0, recorder_row<record_call>});
    for (u32 a : neighbours) rows.push_back({a, 0, recorder_row<record_call>});
    for (u32 a : extra_stubs) rows.push_back({a, 0, recorder_row<record_call>});
    dispatch_add_list(rows.data(), rows.size());
}

void CoreTest::TearDown() {
    log_io = false;
    recorder.hook = nullptr;
    game_spec_set(nullptr);
}

void rom_vint_entry(u32 index, u32 target) {
    set_rom16(vint_routine_table + index, static_cast<u16>(target - vint_routine_table));
}

void run_exception_entry(u32 addr) {
    glue.unwind_active = &glue.unwind_irq;
    glue.unwind_irq = 0;
    m68k.pc = 0;
    call_by_address(addr);
    // The RTE sets the counter to 1; when it ends a routine entered by a call (the level
    // V-blank leaving through VBla_Exit), that call site takes the 1 back.
    EXPECT_LE(glue.unwind_irq, 1);
    glue.unwind_irq = 0;
    glue.unwind_active = &glue.unwind_main;
}

void serve_vint() {
    glue.fiber_ok = 1;
    glue_service_vint(&machine);
}

void serve_hint() {
    glue.fiber_ok = 1;
    // The H-interrupt comes at its line, when the time of a V-interrupt served before it
    // has run out.
    glue.handler_time = 0;
    glue.handler_mask = 0;
    const u16 sr = m68k.sr;
    m68k.sr = 0x2300;
    glue_raise_irq(4, &machine);
    m68k.sr = sr;
}

Events dma(u32 length_regs, u32 source_regs, u16 first, u16 second) {
    Events out;
    add_long(out, 0xC00004, length_regs);
    add_long(out, 0xC00004, source_regs);
    out.push_back(ev_w16(0xC00004, 0x977F));
    out.push_back(ev_w16(0xC00004, first));
    out.push_back(ev_w16(0xC00004, second));
    return out;
}
Events z80_hold() {
    return {ev_w16(0xA11100, 0x0100)};
}
Events z80_release() {
    return {ev_w16(0xA11100, 0x0000)};
}
Events dma_palette() {
    return dma(0x94009340, 0x96FD9580, 0xC000, 0x0080);
}
Events dma_palette_alt() {
    return dma(0x94009340, 0x96FD9540, 0xC000, 0x0080);
}
Events dma_hscroll() {
    return dma(0x940193C0, 0x96E69500, 0x7C00, 0x0083);
}
Events dma_sprites() {
    return dma(0x94019340, 0x96FC9500, 0x7800, 0x0083);
}
Events dma_player_art() {
    return dma(0x94019370, 0x96E49500, 0x7000, 0x0083);
}

}   // namespace core_test

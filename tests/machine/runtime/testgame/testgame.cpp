// testgame.cpp — the test game's routines, written with the translation kit, and the
// fixture around them.
#include "testgame.h"

#include <cstring>

#include "bus.h"
#include "glue.h"
#include "kit.h"
#include "m68k_memory.h"

// The ROM image, embedded by embed_rom.cmake.
extern const std::uint8_t testgame_rom_bytes[];
extern const std::size_t testgame_rom_bytes_size;

namespace testgame {

using namespace kit;

namespace {
constexpr std::uint16_t saved_regs =
    regs(D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6);
}   // namespace

// $000200 tg_reset: clear the counters, then the frame loop.
void tg_reset() {
    move_to_sr(0x2700, 16);                 // MOVE.W  #$2700,SR
    moveq(D0, 0, 4);                        // MOVEQ   #0,D0
    move_l(mem_l(tg_ram_frames), D0, 16);   // MOVE.L  D0,(RAM_FRAMES).W
    move_l(mem_l(tg_ram_vints), D0, 16);    // MOVE.L  D0,(RAM_VINTS).W
    move_to_sr(0x2300, 16);                 // MOVE.W  #$2300,SR
l_main_loop:
    move_b(mem_b(tg_ram_vbl), 2, 16);   // MOVE.B  #2,(RAM_VBL).W
    if (jsr({tg_wait_vint, tg_wait_vint_addr}, 0x000218, 0x00021C, 18)) return;
    add_l(mem_l(tg_ram_frames), 1, 24);   // ADDQ.L  #1,(RAM_FRAMES).W
    if (jsr({tg_mode_dispatch, tg_mode_dispatch_addr}, 0x000220, 0x000224, 18)) return;
    if (jsr({tg_busy, tg_busy_addr}, 0x000224, 0x000228, 18)) return;
    bra();   // BRA.S   tg_main_loop
    goto l_main_loop;
}

// $000300 tg_wait_vint: the wait for the V-interrupt, the runtime's wait whole.
void tg_wait_vint() {
    wait_for_vint();
}

// $000340 tg_mode_dispatch: jump through the word-offset table at $000350.
void tg_mode_dispatch() {
    move_w(D0, mem_w(tg_ram_mode), 12);                        // MOVE.W  (RAM_MODE).W,D0
    move_w(D0, mem_w(idx_w(tg_mode_table_addr, D0)), 14);      // MOVE.W  tbl(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(tg_mode_table_addr, D0)), 14);   // JMP     tbl(PC,D0.W)
}

// $000360 tg_mode0
void tg_mode0() {
    add_w(mem_w(tg_ram_mode_hits), 1, 16);   // ADDQ.W  #1,(RAM_MODE_HITS).W
    return rts();                            // RTS
}

// $000370 tg_mode1: counts 2, then continues in tg_mode0.
void tg_mode1() {
    add_w(mem_w(tg_ram_mode_hits), 2, 16);   // ADDQ.W  #2,(RAM_MODE_HITS).W
    return jmp(tg_mode0_addr, 10);           // BRA.W   tg_mode0
}

// $000400 tg_vint: the V-interrupt handler's entry.
void tg_vint() {
    movem_store_l(predec(A7), saved_regs, 128);   // MOVEM.L D0-D7/A0-A6,-(SP)
    return jmp(tg_vint_tail_addr, 10);            // BRA.W   tg_vint_tail
}

// $000420 tg_vint_tail
void tg_vint_tail() {
    add_l(mem_l(tg_ram_vints), 1, 24);            // ADDQ.L  #1,(RAM_VINTS).W
    clr_b(mem_b(tg_ram_vbl), 16);                 // CLR.B   (RAM_VBL).W
    movem_load_l(saved_regs, postinc(A7), 132);   // MOVEM.L (SP)+,D0-D7/A0-A6
    return rte();                                 // RTE
}

// $000500 tg_busy: (RAM_BUSY) iterations adding 1 to two RAM words.
void tg_busy() {
    move_w(D1, mem_w(tg_ram_busy), 12);   // MOVE.W  (RAM_BUSY).W,D1
    if (beq()) goto l_done;               // BEQ.S   2f
    sub_w(D1, 1, 4);                      // SUBQ.W  #1,D1
    lea(A0, abs_w(tg_ram_acc), 8);        // LEA     (RAM_ACC).W,A0
l_loop:
    add_w(mem_w(A0), 1, 12);       // ADDQ.W  #1,(A0)
    add_w(mem_w(A0 + 2), 1, 16);   // ADDQ.W  #1,2(A0)
    if (dbf(D1)) goto l_loop;      // DBF     D1,1b
l_done:
    return rts();   // RTS
}

// $000580 tg_deferred
void tg_deferred() {
    clr_w(mem_w(tg_ram_defer), 16);           // CLR.W   (RAM_DEFER).W
    add_w(mem_w(tg_ram_defer_runs), 1, 16);   // ADDQ.W  #1,(RAM_DEFER_RUNS).W
    return rts();                             // RTS
}

const DispatchEntry testgame_dispatch_rows[9] = {
    {tg_vint_tail_addr, 0, tg_vint_tail},   // deliberately out of order: the table sorts
    {tg_reset_addr, 0, tg_reset},
    {tg_wait_vint_addr, 0, tg_wait_vint},
    {tg_mode_dispatch_addr, 0, tg_mode_dispatch},
    {tg_mode0_addr, 0, tg_mode0},
    {tg_mode1_addr, 0, tg_mode1},
    {tg_vint_addr, 0, tg_vint},
    {tg_busy_addr, 0, tg_busy},
    {tg_deferred_addr, 0, tg_deferred},
};

namespace {

void tg_reset_entry() {
    call_by_address(tg_reset_addr);
}
void tg_vint_entry() {
    call_by_address(tg_vint_addr);
}
void tg_deferred_entry() {
    call_by_address(tg_deferred_addr);
}
std::uint32_t tg_resume_for_mode(std::uint8_t) {
    return 0;
}

GameSpec make_spec() {
    GameSpec s{};
    s.game_mode_addr = tg_ram_mode;
    s.vint_counter_addr = tg_ram_vints;
    s.vint_routine_addr = tg_ram_vbl;
    s.deferred_work_addr = tg_ram_defer;
    s.stack_top = tg_stack_top;
    s.irq_stack_low = tg_irq_stack_top;
    s.irq_stack_top = tg_irq_stack_top;
    s.player_obj_addr = 0xFFD000;
    s.title = "Runtime test game";
    s.short_id = "TestGame";
    s.rom_size = 0x600;
    s.reset_entry = tg_reset_entry;
    s.vint_entry = tg_vint_entry;
    s.default_resume_addr = tg_reset_addr;
    s.resume_addr_for_mode = tg_resume_for_mode;
    s.deferred_work_entry = tg_deferred_entry;
    return s;
}

}   // namespace

const GameSpec testgame_spec = make_spec();

const std::uint8_t* testgame_rom() {
    return testgame_rom_bytes;
}
std::size_t testgame_rom_size() {
    return testgame_rom_bytes_size;
}

void testgame_reset(const GameSpec* spec) {
    if (glue.game_fiber && fiber_current() != glue.game_fiber) fiber_delete(glue.game_fiber);
    std::FILE* framelog = glue.framelog_step2;
    PlatformFiber* main_fiber = glue.main_fiber;
    glue_reset();
    glue.framelog_step2 = framelog;
    glue.main_fiber = main_fiber;
    m68k = M68kState{};
    std::memset(m68k_work_ram, 0, sizeof m68k_work_ram);
    bus_state = BusState{};
    game_spec_set(spec ? spec : &testgame_spec);
    dispatch_clear_table();
    dispatch_add_list(testgame_dispatch_rows);
    std::memset(m68k_rom_image, 0, m68k_rom_image_capacity);
    std::memcpy(m68k_rom_image, testgame_rom_bytes, testgame_rom_bytes_size);
    m68k_rom_size = static_cast<std::uint32_t>(testgame_rom_bytes_size);
    bus_sync_rom_limit();
}

void testgame_boot(const GameSpec* spec) {
    testgame_reset(spec);
    glue.main_fiber = fiber_convert_thread();
    glue_create_game_fiber(0);
}

void testgame_vint() {
    const M68kState saved = m68k;
    const std::int32_t balance = glue.unwind_balance;
    glue.unwind_balance = 0;
    m68k.a[7] = game_spec->irq_stack_top;
    glue.in_service = 1;
    *glue.unwind_active = 0;
    glue.unwind_active = &glue.unwind_irq;
    glue.unwind_irq = 0;
    const std::uint32_t before = glue.frame_cycles;
    if (game_spec->vint_entry) game_spec->vint_entry();
    glue.irq_debt += glue.frame_cycles - before;
    glue.unwind_active = &glue.unwind_main;
    glue.unwind_main = 0;
    glue.in_service = 0;
    m68k = saved;
    glue.unwind_balance = balance;
    glue.waiting = 0;
}

void testgame_run_frame() {
    for (int line = 0; line < 262; ++line) {
        glue_run_slice(488);
        if (line == 224 && ((m68k.sr >> 8) & 7) < 6) testgame_vint();
    }
    glue_end_frame();
}

}   // namespace testgame

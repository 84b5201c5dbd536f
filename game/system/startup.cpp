// startup.cpp — the reset routine ($000200-$000387) and the main loop over game modes
// ($000388-$0003B5).
#include "system/startup.h"
#include "game_ram.h"   // game_mode

#include "bonus_stage/bonus_mode.h"   // bonus_mode
#include "kit.h"
#include "level/level.h"   // level_mode
#include "screens/continue_screen.h"
#include "screens/credits.h"   // credits_mode
#include "screens/ending.h"
#include "screens/screens.h"   // splash_mode, title_mode
#include "system/services.h"
#include "system/system_ram.h"

using namespace kit;

namespace {
constexpr std::uint16_t all_but_a7 = regs(D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6);
// The main loop's branch table is code: eight entries of 4 bytes, the first at $000396.
constexpr u32 game_mode_branch_table = entry::game_mode_branch_splash.addr;
}   // namespace

// ---- Reset and start-up ------------------------------------------------------------------

// $000200 game_trap_loop: an endless loop; under the runtime it only spends cycles.
void game_trap_loop() {
l_loop:       // $000200
    nop(4);   // NOP
    nop(4);   // NOP
    bra();    // BRA.S   game_trap_loop
    goto l_loop;
}

// $000206 game_reset_entry: skip the hardware set-up when an I/O control register is
// already set (a reset of a running console); else load the set-up list into registers.
// short by 16 bytes: $000224-$000233, after these instructions, are not translated; nothing
// runs in their place. Longer forms of these instructions (a word branch for the second
// test, an absolute address for the list) would make up 4 of those bytes at most, so the
// game's code here holds more than the two port tests and the register loads.
void game_reset_entry() {
    tst_l(mem_l(0xA10008), 20);                                // TST.L   ($A10008).l
    if (bne()) return tail(entry::game_reset_setup_end);       // BNE.W   game_reset_setup_end
    tst_w(mem_w(0xA1000C), 16);                                // TST.W   ($A1000C).l
    if (bne()) return tail(entry::game_reset_setup_end);       // BNE.S   game_reset_setup_end
    lea(A5, reset_setup_list, 8);                              // LEA     reset_setup_list(PC),A5
    movem_load_w(regs(D5, D6, D7), postinc(A5), 24);           // MOVEM.W (A5)+,D5-D7
    movem_load_l(regs(A0, A1, A2, A3, A4), postinc(A5), 52);   // MOVEM.L (A5)+,A0-A4
    return tail(entry::game_reset_clear_usp);                  // (falls into game_reset_clear_usp)
}

// $000234: clear a pending VDP command; D0, A6 and USP = 0; D1 = 23.
void game_reset_clear_usp() {
    move_w(D0, mem_w(A4), 8);                  // MOVE.W  (A4),D0
    moveq(D0, 0, 4);                           // MOVEQ   #0,D0
    movea_l(A6, D0, 4);                        // MOVEA.L D0,A6
    move_to_usp(A6, 4);                        // MOVE.L  A6,USP
    moveq(D1, 23, 4);                          // MOVEQ   #23,D1
    return tail(entry::game_reset_vdp_regs);   // (falls into game_reset_vdp_regs)
}

// $00023E: VDP registers 0-23 from the list, the first VDP command, then the Z80 bus
// request and the Z80 reset release.
void game_reset_vdp_regs() {
l_reg:                                             // $00023E
    move_b(D5, mem_b(postinc(A5)), 8);             // MOVE.B  (A5)+,D5
    move_w(mem_w(A4), D5, 8);                      // MOVE.W  D5,(A4)
    add_w(D5, D7, 4);                              // ADD.W   D7,D5
    if (dbf(D1)) goto l_reg;                       // DBF     D1,game_reset_vdp_regs
    move_l(mem_l(A4), mem_l(postinc(A5)), 20);     // MOVE.L  (A5)+,(A4)
    move_w(mem_w(A3), D0, 8);                      // MOVE.W  D0,(A3)
    move_w(mem_w(A1), D7, 8);                      // MOVE.W  D7,(A1)
    move_w(mem_w(A2), D7, 8);                      // MOVE.W  D7,(A2)
    return tail(entry::game_reset_wait_z80_bus);   // (falls into game_reset_wait_z80_bus)
}

// $000250: wait until the Z80 bus is granted.
void game_reset_wait_z80_bus() {
l_wait:                                                // $000250
    btst(mem_b(A1), D0, 8);                            // BTST    D0,(A1)
    if (bne()) goto l_wait;                            // BNE.S   game_reset_wait_z80_bus
    moveq(D2, 37, 4);                                  // MOVEQ   #37,D2
    return tail(entry::game_reset_copy_z80_program);   // (falls into game_reset_copy_z80_program)
}

// $000256: copy the Z80 start-up program, then restart the Z80 on it.
void game_reset_copy_z80_program() {
l_copy:                                                   // $000256
    move_b(mem_b(postinc(A0)), mem_b(postinc(A5)), 12);   // MOVE.B  (A5)+,(A0)+
    if (dbf(D2)) goto l_copy;                             // DBF     D2,game_reset_copy_z80_program
    move_w(mem_w(A2), D0, 8);                             // MOVE.W  D0,(A2)
    move_w(mem_w(A1), D0, 8);                             // MOVE.W  D0,(A1)
    move_w(mem_w(A2), D7, 8);                             // MOVE.W  D7,(A2)
    return tail(entry::game_reset_clear_ram);             // (falls into game_reset_clear_ram)
}

// $000262: clear D6 + 1 longs of RAM downwards from the top (A6 = 0 wraps to
// $FFFFFC), then two VDP commands.
void game_reset_clear_ram() {
l_clear:                                         // $000262
    move_l(mem_l(predec(A6)), D0, 12);           // MOVE.L  D0,-(A6)
    if (dbf(D6)) goto l_clear;                   // DBF     D6,game_reset_clear_ram
    move_l(mem_l(A4), mem_l(postinc(A5)), 20);   // MOVE.L  (A5)+,(A4)
    move_l(mem_l(A4), mem_l(postinc(A5)), 20);   // MOVE.L  (A5)+,(A4)
    moveq(D3, 31, 4);                            // MOVEQ   #31,D3
    return tail(entry::game_reset_clear_cram);   // (falls into game_reset_clear_cram)
}

// $00026E: the 64 colours to 0, then the vertical-scroll command.
void game_reset_clear_cram() {
l_colour:                                         // $00026E
    move_l(mem_l(A3), D0, 12);                    // MOVE.L  D0,(A3)
    if (dbf(D3)) goto l_colour;                   // DBF     D3,game_reset_clear_cram
    move_l(mem_l(A4), mem_l(postinc(A5)), 20);    // MOVE.L  (A5)+,(A4)
    moveq(D4, 19, 4);                             // MOVEQ   #19,D4
    return tail(entry::game_reset_clear_vsram);   // (falls into game_reset_clear_vsram)
}

// $000278: the 40 vertical-scroll words to 0.
void game_reset_clear_vsram() {
l_vscroll:                                          // $000278
    move_l(mem_l(A3), D0, 12);                      // MOVE.L  D0,(A3)
    if (dbf(D4)) goto l_vscroll;                    // DBF     D4,game_reset_clear_vsram
    moveq(D5, 3, 4);                                // MOVEQ   #3,D5
    return tail(entry::game_reset_psg_zero_regs);   // (falls into game_reset_psg_zero_regs)
}

// $000280: the four PSG bytes, the Z80 back into reset, all registers from the cleared
// RAM (so all 0), interrupts masked.
void game_reset_psg_zero_regs() {
l_psg:                                                  // $000280
    move_b(mem_b(A3 + 0x11), mem_b(postinc(A5)), 16);   // MOVE.B  (A5)+,$11(A3)
    if (dbf(D5)) goto l_psg;                            // DBF     D5,game_reset_psg_zero_regs
    move_w(mem_w(A2), D0, 8);                           // MOVE.W  D0,(A2)
    movem_load_l(all_but_a7, A6, 132);                  // MOVEM.L (A6),D0-A6
    move_to_sr(0x2700, 16);                             // MOVE.W  #$2700,SR
    return tail(entry::game_reset_setup_end);           // (falls into game_reset_setup_end)
}

// $000292: end of the hardware set-up.
void game_reset_setup_end() {
    return jmp(entry::game_check_warm_start, 10);   // BRA.S   game_check_warm_start
}

// $000300 game_check_warm_start: a warm start (port 3 control bit 6 and the mark in
// place) skips the checksum and the system-area clear.
void game_check_warm_start() {
    tst_w(mem_w(0xC00004), 16);                                 // TST.W   ($C00004).l
    btst(mem_b(0xA1000D), 6, 20);                               // BTST    #6,($A1000D).l
    if (beq()) return tail(entry::game_rom_checksum);           // BEQ.S   game_rom_checksum
    cmp_l(mem_l(warm_start_mark), warm_start_mark_value, 28);   // CMPI.L  #'init',(warm_start_mark).l
    if (beq()) return tail(entry::game_clear_work_ram);         // BEQ.S   game_clear_work_ram
    return tail(entry::game_rom_checksum);                      // (falls into game_rom_checksum)
}

// $00031C game_rom_checksum: the word sum from $000200 to the header's end address
// against the header's checksum word.
void game_rom_checksum() {
    movea_l(A0, rom_checksum_start, 12);                        // MOVEA.L #$200,A0
    movea_l(A1, rom_checksum_end, 12);                          // MOVEA.L #$1A4,A1
    move_l(D0, mem_l(A1), 12);                                  // MOVE.L  (A1),D0
    moveq(D1, 0, 4);                                            // MOVEQ   #0,D1
l_sum:                                                          // $00032C
    add_w(D1, mem_w(postinc(A0)), 8);                           // ADD.W   (A0)+,D1
    cmp_l(D0, A0, 6);                                           // CMP.L   A0,D0
    if (bcc()) goto l_sum;                                      // BCC.S   l_sum
    movea_l(A1, rom_checksum_word, 12);                         // MOVEA.L #$18E,A1
    cmp_w(D1, mem_w(A1), 8);                                    // CMP.W   (A1),D1
    if (bne()) return tail(entry::game_checksum_fail_screen);   // BNE.W   game_checksum_fail_screen
    return tail(entry::game_clear_system_ram);                  // (falls into game_clear_system_ram)
}

// $00033E game_clear_system_ram: clear $FFFE00-$FFFFFF, note the console version,
// set the warm-start mark.
void game_clear_system_ram() {
    lea(A6, system_area, 8);                                     // LEA     ($FE00).w,A6
    moveq(D7, 0, 4);                                             // MOVEQ   #0,D7
    move_w(D6, system_area_longs - 1, 8);                        // MOVE.W  #$7F,D6
l_clear:                                                         // $000348
    move_l(mem_l(postinc(A6)), D7, 12);                          // MOVE.L  D7,(A6)+
    if (dbf(D6)) goto l_clear;                                   // DBF     D6,l_clear
    move_b(D0, mem_b(0xA10001), 16);                             // MOVE.B  ($A10001).l,D0
    and_b(D0, 0xC0, 8);                                          // ANDI.B  #$C0,D0
    move_b(mem_b(console_version), D0, 12);                      // MOVE.B  D0,(console_version).w
    move_l(mem_l(warm_start_mark), warm_start_mark_value, 24);   // MOVE.L  #'init',(warm_start_mark).w
    return tail(entry::game_clear_work_ram);                     // (falls into game_clear_work_ram)
}

// $000364 game_clear_work_ram: the loop registers for the work-area clear.
void game_clear_work_ram() {
    lea(A6, work_area, 12);               // LEA     ($FF0000).l,A6
    moveq(D7, 0, 4);                      // MOVEQ   #0,D7
    move_w(D6, work_area_longs - 1, 8);   // MOVE.W  #$3F7F,D6
    return tail(entry::game_init);        // (falls into game_init)
}

// $000370 game_init: clear $FF0000-$FFFDFF, run the three set-up services, start in the
// splash mode.
void game_init() {
l_clear:                                                                    // $000370
    move_l(mem_l(postinc(A6)), D7, 12);                                     // MOVE.L  D7,(A6)+
    if (dbf(D6)) goto l_clear;                                              // DBF     D6,game_init
    if (jsr(entry::sys_vdp_setup, 0x000376, 0x00037A, 18)) return;          // BSR.W sys_vdp_setup
    if (jsr(entry::snd_load_z80_program, 0x00037A, 0x00037E, 18)) return;   // BSR.W snd_load_z80_program
    if (jsr(entry::sys_pad_init, 0x00037E, 0x000382, 18)) return;           // BSR.W sys_pad_init
    clr_b(mem_b(game_mode), 20);                                            // CLR.B   (game_mode).l
    return tail(entry::game_main_loop);                                     // (falls into game_main_loop)
}

// ---- Main loop ------------------------------------------------------------------------------

// $000388 game_main_loop: run the routine of the current game mode, forever.
void game_main_loop() {
l_loop:                                                                                     // $000388
    move_b(D0, mem_b(game_mode), 12);                                                       // MOVE.B  (game_mode).w,D0
    and_w(D0, 0x1C, 8);                                                                     // ANDI.W  #$1C,D0
    if (jsr_dyn(addr(idx_w(game_mode_branch_table, D0)), 0x000390, 0x000394, 22)) return;   // JSR     game_mode_branch_table(PC,D0.W) (returns to $000394)
    bra();                                                                                  // BRA.S   game_main_loop
    goto l_loop;
}

// game_mode_branch_table: one BRA.W per game mode; the mode routine returns to the main
// loop.

// $000396 game_mode_branch_splash: game mode $00.
void game_mode_branch_splash() {
    return jmp(entry::splash_mode, 10);   // BRA.W   splash_mode
}

// $00039A game_mode_branch_title: game mode $04.
void game_mode_branch_title() {
    return jmp(entry::title_mode, 10);   // BRA.W   title_mode
}

// $00039E game_mode_branch_level: game modes $08 (the demo) and $0C (play); the branch
// at $0003A2 is the same instruction and runs this body too.
void game_mode_branch_level() {
    return jmp(entry::level_mode, 10);   // BRA.W   level_mode
}

// $0003A6 game_mode_branch_bonus: game mode $10.
void game_mode_branch_bonus() {
    return jmp(entry::bonus_mode, 10);   // BRA.W   bonus_mode
}

// $0003AA game_mode_branch_continue: game mode $14.
void game_mode_branch_continue() {
    return jmp(entry::continue_mode, 10);   // BRA.W   continue_mode
}

// $0003AE game_mode_branch_ending: game mode $18.
void game_mode_branch_ending() {
    return jmp(entry::ending_mode, 10);   // BRA.W   ending_mode
}

// $0003B2 game_mode_branch_credits: game mode $1C.
void game_mode_branch_credits() {
    return jmp(entry::credits_mode, 10);   // BRA.W   credits_mode
    // The table's eight branches end at $0003B6; no path reaches the word between them
    // and the checksum-failure screen.
    // followed by: untranslated code at $0003B6
}

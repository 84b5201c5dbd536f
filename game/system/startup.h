// startup.h — the game's reset routine, its main loop over game modes, the
// checksum-failure and exception screens, pause, and the shared bare return.
//
// Translated 68000 routines (one native function per entry; see kit.h). None takes
// arguments: they work on the shared M68kState and 68000 memory.
//
// Reset ($000206): entered once per machine reset on the game fiber, through
//   GameSpec.reset_entry. Hardware set-up from the list at $000294 (skipped when the
//   I/O control registers are already set), checksum test (skipped on a warm start),
//   RAM clears, the three set-up services, game_mode = 0, then the main loop. Each step
//   ends in a tail jump to the next entry; nothing here returns.
// Main loop ($000388): calls the routine of game_mode & $1C through the branch table at
//   $000396, forever.
// Screens: the red checksum-failure screen halts for good; the exception entries
//   ($0003D6-$000432) show a message and the stacked PC, wait for C and return (RTE).
// Pause ($0013A8): called once per frame by the play loops; runs paused frames of its
//   own until Start (or, with the title screen's code, A quits and B/C step frames).
// game_shared_rts: the one body of the 74 entries whose code is a bare RTS.
#pragma once

// ---- Reset and start-up ----------------------------------------------------------------
void game_trap_loop();          // $000200
void game_reset_entry();        // $000206
void loc_000234();              // hardware set-up: D0, A6, USP, D1
void loc_00023E();              // VDP registers, Z80 bus request and reset release
void loc_000250();              // wait for the Z80 bus
void loc_000256();              // Z80 start-up program
void loc_000262();              // RAM clear, two VDP commands
void loc_00026E();              // colour clear
void loc_000278();              // vertical-scroll clear
void loc_000280();              // PSG, Z80 reset, registers zeroed, SR $2700
void loc_000292();              // end of the hardware set-up
void game_check_warm_start();   // $000300
void game_rom_checksum();       // $00031C
void game_clear_system_ram();   // $00033E
void game_clear_work_ram();     // $000364
void game_init();               // $000370

// ---- Main loop -----------------------------------------------------------------------------
void game_main_loop();   // $000388
void loc_000396();       // mode $00: splash_mode
void loc_00039A();       // mode $04: title_mode
void loc_00039E();       // modes $08 and $0C (also $0003A2): level_mode
void loc_0003A6();       // mode $10: bonus_mode
void loc_0003AA();       // mode $14: continue_mode
void loc_0003AE();       // mode $18: ending_mode
void loc_0003B2();       // mode $1C: credits_mode

// ---- Checksum-failure and exception screens -------------------------------------------------
void game_checksum_fail_screen();   // $0003B8
void game_exception_stub_02();      // $0003D6 (access-address frame)
void game_exception_stub_04();      // $0003DE (access-address frame)
void game_exception_stub_06();      // $0003E6 (return address + 2)
void game_exception_stub_08();      // $0003F2
void game_exception_stub_0A();      // $0003FA
void game_exception_stub_0C();      // $000402
void game_exception_stub_0E();      // $00040A
void game_exception_stub_10();      // $000412
void game_exception_stub_12();      // $00041A (return address + 2)
void game_exception_stub_14();      // $000426 (return address + 2)
void game_exception_stub_00();      // $000432
void game_error_entry_addr();       // $00043A
void game_error_screen_addr();      // $000440
void game_error_screen_plain();     // $000462
void game_error_return();           // $000478
void game_error_show_message();     // $000488
void game_error_print_hex();        // $0005BA
void game_error_print_digit();      // $0005CA
void game_error_wait_button();      // $0005E0

// ---- Pause and the shared return --------------------------------------------------------------
void sys_pause_check();     // $0013A8
void pause_enter();         // $0013BE
void pause_loop();          // $0013CA
void pause_step_check();    // $0013EC
void pause_start_check();   // $0013FC
void pause_resume();        // $001404
void pause_clear();         // $00140A
void game_shared_rts();     // $001410 and 73 more entries
void pause_frame_step();    // $001412

// startup.h — the game's reset routine, its main loop over game modes, the
// checksum-failure and exception screens, pause, and the shared bare return.
//
// Translated 68000 routines (one native function per entry; see kit.h and routines.h).
// None takes arguments: they work on the shared M68kState and 68000 memory.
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
// game_shared_rts: the one body of every entry of the game whose code is a bare RTS;
//   some inside other families' code are listed here (SYSTEM_BARE_RETURNS), the others
//   in the lists of the subsystems they are in.
#pragma once

#include "routines.h"

// Reset and start-up.
#define SYSTEM_STARTUP_ROUTINES(X, ALSO)     \
    X(0x000200, game_trap_loop)              \
    X(0x000206, game_reset_entry)            \
    X(0x000234, game_reset_clear_usp)        \
    X(0x00023E, game_reset_vdp_regs)         \
    X(0x000250, game_reset_wait_z80_bus)     \
    X(0x000256, game_reset_copy_z80_program) \
    X(0x000262, game_reset_clear_ram)        \
    X(0x00026E, game_reset_clear_cram)       \
    X(0x000278, game_reset_clear_vsram)      \
    X(0x000280, game_reset_psg_zero_regs)    \
    X(0x000292, game_reset_setup_end)        \
    X(0x000300, game_check_warm_start)       \
    X(0x00031C, game_rom_checksum)           \
    X(0x00033E, game_clear_system_ram)       \
    X(0x000364, game_clear_work_ram)         \
    X(0x000370, game_init)
GAME_ROUTINES(SYSTEM_STARTUP_ROUTINES)

// The main loop and its branch table (one entry per game mode).
#define SYSTEM_MAIN_LOOP_ROUTINES(X, ALSO)                                \
    X(0x000388, game_main_loop)                                           \
    X(0x000396, game_mode_branch_splash)                                  \
    X(0x00039A, game_mode_branch_title)                                   \
    X(0x00039E, game_mode_branch_level)                                   \
    ALSO(0x0003A2, game_mode_branch_level_0003A2, game_mode_branch_level) \
    X(0x0003A6, game_mode_branch_bonus)                                   \
    X(0x0003AA, game_mode_branch_continue)                                \
    X(0x0003AE, game_mode_branch_ending)                                  \
    X(0x0003B2, game_mode_branch_credits)
GAME_ROUTINES(SYSTEM_MAIN_LOOP_ROUTINES)

// The checksum-failure screen and the exception screens.
#define SYSTEM_SCREEN_ROUTINES(X, ALSO)    \
    X(0x0003B8, game_checksum_fail_screen) \
    X(0x0003D6, game_exception_stub_02)    \
    X(0x0003DE, game_exception_stub_04)    \
    X(0x0003E6, game_exception_stub_06)    \
    X(0x0003F2, game_exception_stub_08)    \
    X(0x0003FA, game_exception_stub_0A)    \
    X(0x000402, game_exception_stub_0C)    \
    X(0x00040A, game_exception_stub_0E)    \
    X(0x000412, game_exception_stub_10)    \
    X(0x00041A, game_exception_stub_12)    \
    X(0x000426, game_exception_stub_14)    \
    X(0x000432, game_exception_stub_00)    \
    X(0x00043A, game_error_entry_addr)     \
    X(0x000440, game_error_screen_addr)    \
    X(0x000462, game_error_screen_plain)   \
    X(0x000478, game_error_return)         \
    X(0x000488, game_error_show_message)   \
    X(0x0005BA, game_error_print_hex)      \
    X(0x0005CA, game_error_print_digit)    \
    X(0x0005E0, game_error_wait_button)
GAME_ROUTINES(SYSTEM_SCREEN_ROUTINES)

// Pause, and the shared bare return that follows it in the 68000 code.
#define SYSTEM_PAUSE_ROUTINES(X, ALSO) \
    X(0x0013A8, sys_pause_check)       \
    X(0x0013BE, pause_enter)           \
    X(0x0013CA, pause_loop)            \
    X(0x0013EC, pause_step_check)      \
    X(0x0013FC, pause_start_check)     \
    X(0x001404, pause_resume)          \
    X(0x00140A, pause_clear)           \
    X(0x001410, game_shared_rts)       \
    X(0x001412, pause_frame_step)
GAME_ROUTINES(SYSTEM_PAUSE_ROUTINES)

// Bare returns inside the code of other families, kept in this one list rather than theirs.
#define SYSTEM_BARE_RETURNS(X, ALSO)                        \
    ALSO(0x0034E4, game_shared_rts_0034E4, game_shared_rts) \
    ALSO(0x004272, game_shared_rts_004272, game_shared_rts) \
    ALSO(0x0053E0, game_shared_rts_0053E0, game_shared_rts) \
    ALSO(0x005464, game_shared_rts_005464, game_shared_rts) \
    ALSO(0x0054AC, game_shared_rts_0054AC, game_shared_rts) \
    ALSO(0x0054CA, game_shared_rts_0054CA, game_shared_rts) \
    ALSO(0x005514, game_shared_rts_005514, game_shared_rts) \
    ALSO(0x005614, game_shared_rts_005614, game_shared_rts) \
    ALSO(0x0058F6, game_shared_rts_0058F6, game_shared_rts) \
    ALSO(0x006230, game_shared_rts_006230, game_shared_rts) \
    ALSO(0x0065B0, game_shared_rts_0065B0, game_shared_rts) \
    ALSO(0x006DAA, game_shared_rts_006DAA, game_shared_rts) \
    ALSO(0x006F0A, game_shared_rts_006F0A, game_shared_rts) \
    ALSO(0x0070E8, game_shared_rts_0070E8, game_shared_rts) \
    ALSO(0x007108, game_shared_rts_007108, game_shared_rts) \
    ALSO(0x00717E, game_shared_rts_00717E, game_shared_rts) \
    ALSO(0x007322, game_shared_rts_007322, game_shared_rts) \
    ALSO(0x007326, game_shared_rts_007326, game_shared_rts) \
    ALSO(0x00751E, game_shared_rts_00751E, game_shared_rts) \
    ALSO(0x007F74, game_shared_rts_007F74, game_shared_rts) \
    ALSO(0x0081A8, game_shared_rts_0081A8, game_shared_rts) \
    ALSO(0x00856E, game_shared_rts_00856E, game_shared_rts) \
    ALSO(0x00A438, game_shared_rts_00A438, game_shared_rts) \
    ALSO(0x00A482, game_shared_rts_00A482, game_shared_rts) \
    ALSO(0x00A6F8, game_shared_rts_00A6F8, game_shared_rts) \
    ALSO(0x00AFBE, game_shared_rts_00AFBE, game_shared_rts) \
    ALSO(0x00B4FC, game_shared_rts_00B4FC, game_shared_rts) \
    ALSO(0x00C15C, game_shared_rts_00C15C, game_shared_rts) \
    ALSO(0x00C692, game_shared_rts_00C692, game_shared_rts) \
    ALSO(0x00CF5C, game_shared_rts_00CF5C, game_shared_rts) \
    ALSO(0x00DEAC, game_shared_rts_00DEAC, game_shared_rts) \
    ALSO(0x00E302, game_shared_rts_00E302, game_shared_rts) \
    ALSO(0x00E4BE, game_shared_rts_00E4BE, game_shared_rts) \
    ALSO(0x00E87A, game_shared_rts_00E87A, game_shared_rts) \
    ALSO(0x00ECEE, game_shared_rts_00ECEE, game_shared_rts) \
    ALSO(0x00ED1A, game_shared_rts_00ED1A, game_shared_rts) \
    ALSO(0x00F806, game_shared_rts_00F806, game_shared_rts) \
    ALSO(0x00FF10, game_shared_rts_00FF10, game_shared_rts) \
    ALSO(0x00FF3E, game_shared_rts_00FF3E, game_shared_rts) \
    ALSO(0x0103F2, game_shared_rts_0103F2, game_shared_rts) \
    ALSO(0x010C0C, game_shared_rts_010C0C, game_shared_rts) \
    ALSO(0x011938, game_shared_rts_011938, game_shared_rts) \
    ALSO(0x013A20, game_shared_rts_013A20, game_shared_rts) \
    ALSO(0x013C96, game_shared_rts_013C96, game_shared_rts) \
    ALSO(0x0146E6, game_shared_rts_0146E6, game_shared_rts) \
    ALSO(0x01470A, game_shared_rts_01470A, game_shared_rts) \
    ALSO(0x014C4C, game_shared_rts_014C4C, game_shared_rts) \
    ALSO(0x015A12, game_shared_rts_015A12, game_shared_rts) \
    ALSO(0x016950, game_shared_rts_016950, game_shared_rts) \
    ALSO(0x016F92, game_shared_rts_016F92, game_shared_rts) \
    ALSO(0x01784A, game_shared_rts_01784A, game_shared_rts) \
    ALSO(0x019702, game_shared_rts_019702, game_shared_rts) \
    ALSO(0x01BB98, game_shared_rts_01BB98, game_shared_rts) \
    ALSO(0x01BB9A, game_shared_rts_01BB9A, game_shared_rts) \
    ALSO(0x01C020, game_shared_rts_01C020, game_shared_rts) \
    ALSO(0x01C022, game_shared_rts_01C022, game_shared_rts) \
    ALSO(0x01C3B6, game_shared_rts_01C3B6, game_shared_rts)

GAME_ROUTINES(SYSTEM_BARE_RETURNS)

// Every 68000 entry of the start-up, interrupt and pause routines resolves to its
// translated routine, in the core rows alone and in the whole game's table.
#include "core_fixture.h"
#include "dispatch.h"
#include "game.h"
#include "system/core_dispatch.h"

namespace {

struct Entry {
    u32 addr;
    NativeRoutine fn;
};

const Entry part_entries[] = {
    // Reset and start-up.
    {0x000200, game_trap_loop},
    {0x000206, game_reset_entry},
    {0x000234, loc_000234},
    {0x00023E, loc_00023E},
    {0x000250, loc_000250},
    {0x000256, loc_000256},
    {0x000262, loc_000262},
    {0x00026E, loc_00026E},
    {0x000278, loc_000278},
    {0x000280, loc_000280},
    {0x000292, loc_000292},
    {0x000300, game_check_warm_start},
    {0x00031C, game_rom_checksum},
    {0x00033E, game_clear_system_ram},
    {0x000364, game_clear_work_ram},
    {0x000370, game_init},
    // Main loop and the branch entries ($00039E and $0003A2 share one body).
    {0x000388, game_main_loop},
    {0x000396, loc_000396},
    {0x00039A, loc_00039A},
    {0x00039E, loc_00039E},
    {0x0003A2, loc_00039E},
    {0x0003A6, loc_0003A6},
    {0x0003AA, loc_0003AA},
    {0x0003AE, loc_0003AE},
    {0x0003B2, loc_0003B2},
    // Checksum-failure and exception screens.
    {0x0003B8, game_checksum_fail_screen},
    {0x0003D6, game_exception_stub_02},
    {0x0003DE, game_exception_stub_04},
    {0x0003E6, game_exception_stub_06},
    {0x0003F2, game_exception_stub_08},
    {0x0003FA, game_exception_stub_0A},
    {0x000402, game_exception_stub_0C},
    {0x00040A, game_exception_stub_0E},
    {0x000412, game_exception_stub_10},
    {0x00041A, game_exception_stub_12},
    {0x000426, game_exception_stub_14},
    {0x000432, game_exception_stub_00},
    {0x00043A, game_error_entry_addr},
    {0x000440, game_error_screen_addr},
    {0x000462, game_error_screen_plain},
    {0x000478, game_error_return},
    {0x000488, game_error_show_message},
    {0x0005BA, game_error_print_hex},
    {0x0005CA, game_error_print_digit},
    {0x0005E0, game_error_wait_button},
    // V-interrupt handler.
    {0x000B10, vint_handler},
    {0x000B5E, VBla_Music},
    {0x000B64, VBla_Exit},
    {0x000B88, loc_B88},
    {0x000BB0, vint_lag_palette},
    // V-blank routines.
    {0x000C32, vint_transfer_timer},
    {0x000C36, vint_timer_only},
    {0x000C44, vint_transfer_bg_cues},
    {0x000C5E, vint_transfer_only},
    {0x000C64, vint_routine_level},
    {0x000C6E, vint_level},
    {0x000D84, vint_level_draw},
    {0x000DA6, vint_bonus},
    {0x000E72, vint_level_cues},
    {0x000F8A, vint_transfer_tick},
    {0x000F9A, vint_transfer_hint_cues},
    {0x000FA6, vint_transfer_art_timer},
    {0x00106E, vint_transfer_common},
    // H-interrupt handler.
    {0x001126, hint_handler},
    // Pause.
    {0x0013A8, sys_pause_check},
    {0x0013BE, pause_enter},
    {0x0013CA, pause_loop},
    {0x0013EC, pause_step_check},
    {0x0013FC, pause_start_check},
    {0x001404, pause_resume},
    {0x00140A, pause_clear},
    {0x001412, pause_frame_step},
};

// The 74 entries whose code is a bare return.
const u32 shared_rts_entries[] = {
    0x001410, 0x0016DA, 0x001990, 0x001A3A, 0x001A44, 0x0034E4, 0x004272, 0x0053E0, 0x005464,
    0x0054AC, 0x0054CA, 0x005514, 0x005614, 0x0058F6, 0x006230, 0x0065B0, 0x006DAA, 0x006F0A,
    0x0070E8, 0x007108, 0x00717E, 0x007322, 0x007326, 0x00751E, 0x007F74, 0x0081A8, 0x00856E,
    0x00A438, 0x00A482, 0x00A6F8, 0x00A774, 0x00A7C2, 0x00AFBE, 0x00B4FC, 0x00C15C, 0x00C692,
    0x00CF5C, 0x00D620, 0x00D63E, 0x00DAA0, 0x00DABC, 0x00DEAC, 0x00E302, 0x00E4BE, 0x00E87A,
    0x00ECEE, 0x00ED1A, 0x00F806, 0x00FF10, 0x00FF3E, 0x0103F2, 0x010C0C, 0x011938, 0x013A20,
    0x013C96, 0x0146E6, 0x01470A, 0x014C4C, 0x015A12, 0x016950, 0x016F92, 0x01784A, 0x019702,
    0x01BB98, 0x01BB9A, 0x01C020, 0x01C022, 0x01C3B6, 0x071E48, 0x072714, 0x07298A, 0x0729B4,
    0x072AEA, 0x072CAA,
};

void expect_all_resolve() {
    for (const Entry& e : part_entries)
        EXPECT_EQ(dispatch_lookup(e.addr), e.fn) << "entry $" << std::hex << e.addr;
    for (u32 a : shared_rts_entries)
        EXPECT_EQ(dispatch_lookup(a), &game_shared_rts) << "bare return $" << std::hex << a;
}

}   // namespace

TEST(CoreDispatch, EveryEntryOfTheCoreRowsResolves) {
    static_assert(std::size(shared_rts_entries) == 74);
    dispatch_clear_table();
    sys3_core_register();
    expect_all_resolve();
    // Nothing beyond the listed entries.
    EXPECT_EQ(dispatch_entry_count(), std::size(part_entries) + std::size(shared_rts_entries));
}

TEST(CoreDispatch, EveryEntryResolvesInTheWholeGame) {
    // The game's registration merges every subsystem's rows; an address claimed twice
    // would stop the program here.
    dispatch_clear_table();
    game_register_dispatch();
    expect_all_resolve();
}

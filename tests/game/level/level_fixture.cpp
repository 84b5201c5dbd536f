/*
 * Runs the level mode's routines on a reset machine while the routines around them only leave a
 * trace. Table jumps and direct calls to those neighbours both end in one stub, which logs the
 * address and D0 and returns to the caller. The fixture's set-up rebuilds the machine and dispatch
 * table through the reset, and its tear-down drops the state that outlives a test.
 */
#include "level_fixture.h"
#include "objects/obj.h"
#include "system/startup.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>

#include "bus.h"
#include "camera/camera.h"
#include "dispatch.h"
#include "game.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "level/hud.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "screens/palettes.h"
#include "stand_in.h"
#include "system/services.h"

using namespace game_test;

namespace level_test {

// Found by GoogleTest through the argument's namespace, so it must stay beside Call. Address $4272
// with D0 $1F prints as "$004272 D0=$001F"; the width is set twice because each output clears it,
// while the zero fill persists.
void PrintTo(const Call& c, std::ostream* os) {
    *os << "$" << std::hex << std::uppercase << std::setw(6) << std::setfill('0') << c.addr
        << " D0=$" << std::setw(4) << c.d0 << std::dec;
}

namespace {

void record_call(u32 addr) {
    const Call c{addr, static_cast<u16>(m68k.d[0])};
    // Counted before logging, so a hook run by the log already sees the new frame.
    if (addr == entry::WaitForVint.addr) recorder.count_frame();
    recorder.log(c);
    // Takes the return address off the emulated stack; without it the caller's stack would not
    // balance.
    kit::rts();
}

// Neighbours reached through the table: jumps and untranslated routines.
constexpr u32 table_stubs[] = {entry::plc_replace.addr};

}   // namespace

// The neighbours called directly (see CMakeLists.txt).
}   // namespace level_test

// None of these does the real routine's work, so a test that needs an effect must produce it in
// the recorder's hook.
GAME_STAND_IN(WaitForVint, level_test::record_call)
GAME_STAND_IN(sys_pause_check, level_test::record_call)
GAME_STAND_IN(snd_request_a, level_test::record_call)
GAME_STAND_IN(snd_request_b, level_test::record_call)
GAME_STAND_IN(plc_clear, level_test::record_call)
GAME_STAND_IN(plc_add, level_test::record_call)
GAME_STAND_IN(plc_run, level_test::record_call)
GAME_STAND_IN(pal_fade_out_to_black, level_test::record_call)
GAME_STAND_IN(pal_fade_in_range, level_test::record_call)
GAME_STAND_IN(pal_fade_out_step, level_test::record_call)
GAME_STAND_IN(pal_load_now, level_test::record_call)
GAME_STAND_IN(pal_load_target, level_test::record_call)
GAME_STAND_IN(pal_load_alt_now, level_test::record_call)
GAME_STAND_IN(pal_load_alt_target, level_test::record_call)
GAME_STAND_IN(tiles_decompress_vram, level_test::record_call)
GAME_STAND_IN(sys_clear_screen, level_test::record_call)
GAME_STAND_IN(obj_run_all, level_test::record_call)
GAME_STAND_IN(sprites_build_table, level_test::record_call)
GAME_STAND_IN(objlayout_run, level_test::record_call)
GAME_STAND_IN(hud_draw_initial, level_test::record_call)
GAME_STAND_IN(cam_level_init, level_test::record_call)
GAME_STAND_IN(level_load_data, level_test::record_call)
GAME_STAND_IN(plane_draw_full, level_test::record_call)
GAME_STAND_IN(pal_cycle_zone, level_test::record_call)
GAME_STAND_IN(scroll_update, level_test::record_call)

namespace level_test {

void reset() {
    recorder.reset();
    machine_reset();
    game_test_reset(&game_spec_pelko, 0xFFFE00);
    std::vector<DispatchEntry> rows(std::begin(level_mode_rows), std::end(level_mode_rows));
    rows.push_back({entry::game_shared_rts_004272.addr, 0, game_shared_rts});
    rows.push_back({entry::game_shared_rts_014C4C.addr, 0, game_shared_rts});
    for (u32 a : table_stubs) rows.push_back({a, 0, recorder_row<record_call>});
    // The added rows sit at the end whatever their addresses, so the list is put in ascending
    // order before it is handed over.
    std::sort(rows.begin(), rows.end(),
              [](const DispatchEntry& a, const DispatchEntry& b) { return a.addr < b.addr; });
    dispatch_add_list(rows.data(), rows.size());
}

}   // namespace level_test

void Level::TearDown() {
    // The recorder is global, and a hook left set could refer to locals of a finished test.
    level_test::recorder.hook = nullptr;
    dispatch_clear_table();
    game_spec_set(nullptr);
}

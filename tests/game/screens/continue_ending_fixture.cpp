#include "continue_ending_fixture.h"
#include "game_ram.h"   // fcnt
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/startup.h"

#include <algorithm>
#include <cstdlib>

#include "bus.h"
#include "camera/camera.h"
#include "dispatch.h"
#include "game.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "level/hud.h"
#include "level/level.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "objects/endings.h"
#include "player/player_frame.h"
#include "screens/palettes.h"
#include "stand_in.h"
#include "system/services.h"

using namespace game_test;

namespace continue_ending_test {

// reset() turns this off again, so a test sets it after the fixture's SetUp; while it is false,
// obj_run_all is logged and no object moves.
bool run_objects = false;

namespace {

// The registers are copied first, so the log holds them as the caller passed them.
void log_call(u32 addr) {
    const Call c{addr, static_cast<u16>(m68k.d[0]), m68k.a[0], static_cast<u16>(m68k.d[1])};
    if (addr == entry::WaitForVint.addr) {
        recorder.count_frame();
        set_ram32(fcnt, ram32(fcnt) + 1);
    }
    recorder.log(c);
}

// Logs, then returns as a 68000 routine would; the registers the caller reads afterwards are the
// ones it passed in.
void record_call(u32 addr) {
    log_call(addr);
    kit::rts();
}

// The object loop: slots 0-31 while the character runs, all 128 otherwise, each type of
// the continue screen through its main routine.
void object_loop(u32 addr) {
    // Logged before the objects run, so the calls they make stand after obj_run_all in the log.
    log_call(addr);
    if (run_objects) {
        // Read once per pass: an object that moves player_routine to 6 shortens the next pass, not
        // the current one.
        const int last = ram8(player_routine) >= 6 ? 32 : 128;
        for (int i = 0; i < last; ++i) {
            const u32 slot = obj_table + static_cast<u32>(i) * obj_record_size;
            // The id is read when the slot's turn comes, so an object made in a higher slot during
            // the pass still runs in it. Other ids leave routine at 0 and are skipped.
            u32 routine = 0;
            if (ram8(slot) == obj_id_continue_parts) routine = entry::obj_continue_parts.addr;
            if (ram8(slot) == obj_id_continue_player) routine = entry::obj_continue_player.addr;
            if (routine == 0) continue;
            // Set anew for each slot, since the routine before may have left another address in
            // A0.
            m68k.a[0] = slot;
            (void)kit::jsr_dyn(routine, 0x7FFE00, 0x7FFE04, 0);
        }
    }
    kit::rts();
}

// Clears the record at A0, id byte included, so that object_loop does not run the deleted object
// again. It takes no address, as a dispatch row holds a plain function, and therefore logs a fixed
// one.
void delete_stub() {
    log_call(entry::obj_delete.addr);
    for (u32 i = 0; i < obj_record_size; ++i) set_ram8(m68k.a[0] + i, 0);
    kit::rts();
}

// Neighbours reached by address: jumps.
constexpr u32 table_stubs[] = {entry::obj_queue_display.addr, entry::obj_animate.addr,
                               entry::player_load_frame_tiles.addr};

}   // namespace

}   // namespace continue_ending_test

// The macros stand at file scope, hence the qualified names, and in the same source as the stubs,
// which an unnamed namespace hides from others.
GAME_STAND_IN(WaitForVint, continue_ending_test::record_call)
GAME_STAND_IN(snd_request_a, continue_ending_test::record_call)
GAME_STAND_IN(snd_request_b, continue_ending_test::record_call)
GAME_STAND_IN(pal_fade_out_to_black, continue_ending_test::record_call)
GAME_STAND_IN(pal_fade_in_from_black, continue_ending_test::record_call)
GAME_STAND_IN(pal_load_target, continue_ending_test::record_call)
GAME_STAND_IN(tiles_decompress_vram, continue_ending_test::record_call)
GAME_STAND_IN(sys_clear_screen, continue_ending_test::record_call)
GAME_STAND_IN(hud_draw_countdown, continue_ending_test::record_call)
GAME_STAND_IN(obj_run_all, continue_ending_test::object_loop)
GAME_STAND_IN(sprites_build_table, continue_ending_test::record_call)
GAME_STAND_IN(player_animate, continue_ending_test::record_call)
GAME_STAND_IN(sys_pause_check, continue_ending_test::record_call)
GAME_STAND_IN(plc_load_now, continue_ending_test::record_call)
GAME_STAND_IN(hud_draw_initial, continue_ending_test::record_call)
GAME_STAND_IN(cam_level_init, continue_ending_test::record_call)
GAME_STAND_IN(scroll_update, continue_ending_test::record_call)
GAME_STAND_IN(level_load_data, continue_ending_test::record_call)
GAME_STAND_IN(plane_draw_full, continue_ending_test::record_call)
GAME_STAND_IN(plane_draw_full_one, continue_ending_test::record_call)
GAME_STAND_IN(bytes_decompress, continue_ending_test::record_call)
GAME_STAND_IN(objlayout_run, continue_ending_test::record_call)
GAME_STAND_IN(osc_init, continue_ending_test::record_call)
GAME_STAND_IN(osc_update, continue_ending_test::record_call)
GAME_STAND_IN(sync_anims_update, continue_ending_test::record_call)
GAME_STAND_IN(pal_cycle_zone, continue_ending_test::record_call)
GAME_STAND_IN(pal_fade_out_white_step, continue_ending_test::record_call)
GAME_STAND_IN(pal_fade_in_from_white, continue_ending_test::record_call)

namespace continue_ending_test {

void reset() {
    recorder.reset();
    run_objects = false;
    machine_reset();
    game_test_reset(&game_spec_pelko, 0xFFFE00);
    std::vector<DispatchEntry> rows(std::begin(continue_screen_rows),
                                    std::end(continue_screen_rows));
    rows.insert(rows.end(), std::begin(ending_rows), std::end(ending_rows));
    // Code that jumps to one of these shared endings by address needs a row for it;
    // obj_goto_display_a has two addresses, and both rows lead to the one function.
    rows.push_back({entry::game_shared_rts_0053E0.addr, 0, game_shared_rts});
    rows.push_back({entry::obj_goto_display_a.addr, 0, entry::obj_goto_display_a.fn});
    rows.push_back({entry::obj_goto_display_a_004F50.addr, 0, entry::obj_goto_display_a.fn});
    rows.push_back({entry::obj_goto_delete.addr, 0, entry::obj_goto_delete.fn});
    rows.push_back({entry::obj_delete.addr, 0, delete_stub});
    for (u32 a : table_stubs) rows.push_back({a, 0, recorder_row<record_call>});
    // The rows come from several lists, so they are put in address order before they are added.
    std::sort(rows.begin(), rows.end(),
              [](const DispatchEntry& a, const DispatchEntry& b) { return a.addr < b.addr; });
    dispatch_add_list(rows.data(), rows.size());
}

// Each word is a routine's distance from the table's first byte.
void load_continue_rom() {
    set_rom_words(continue_parts_routines,
                  {entry::continue_parts_init.addr - continue_parts_routines,
                   entry::obj_goto_display_a.addr - continue_parts_routines,
                   entry::continue_icons_make.addr - continue_parts_routines,
                   entry::continue_icon.addr - continue_parts_routines});
    // Routine numbers go up in twos: 6 picks the fourth word, continue_player_run, the value from
    // which object_loop stops after slot 31.
    set_rom_words(continue_player_routines,
                  {entry::continue_player_init.addr - continue_player_routines,
                   entry::continue_player_fall.addr - continue_player_routines,
                   entry::continue_player_wait.addr - continue_player_routines,
                   entry::continue_player_run.addr - continue_player_routines});
    // Fifteen different values, $100 to $1E0 in steps of $10, so an icon's x tells which entry it
    // read.
    for (u32 i = 0; i < 15; ++i) set_rom16(continue_icon_x + 2 * i, 0x0100 + 0x10 * i);
}

}   // namespace continue_ending_test

// The recorder, the dispatch table and the game spec are global and outlive the fixture; a hook
// left in place could reach into a test that has ended.
void ContinueEnding::TearDown() {
    continue_ending_test::recorder.hook = nullptr;
    dispatch_clear_table();
    game_spec_set(nullptr);
}

#include "credits_fixture.h"
#include "objects/obj.h"
#include "screens/palettes.h"
#include "system/startup.h"

#include <algorithm>
#include <cstdlib>

#include "bus.h"
#include "dispatch.h"
#include "game.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "objects/endings.h"
#include "stand_in.h"
#include "system/services.h"

using namespace game_test;

namespace credits_test {

namespace {

// The call is copied before the sine case changes D0 and D1, so the log keeps the angle that was
// asked for.
void record_call(u32 addr) {
    const Call c{addr, static_cast<u16>(m68k.d[0]), m68k.a[0]};
    if (addr == entry::WaitForVint.addr) recorder.count_frame();
    // Every angle gets the same answer, $0080 in D0 and $FF00 (-$100) in D1, which keeps expected
    // positions simple. Only the low words change: D0 $12345678 comes back as $12340080.
    if (addr == entry::math_sine_cosine.addr) {
        m68k.d[0] = (m68k.d[0] & 0xFFFF0000u) | 0x0080u;
        m68k.d[1] = (m68k.d[1] & 0xFFFF0000u) | 0xFF00u;
    }
    recorder.log(c);
    kit::rts();
}

// Neighbours reached through the table: jumps.
constexpr u32 table_stubs[] = {entry::obj_queue_display.addr, entry::obj_animate.addr};
// The bare returns the credits rows reach.
constexpr u32 bare_returns[] = {
    entry::game_shared_rts_0058F6.addr, entry::game_shared_rts_005464.addr,
    entry::game_shared_rts_0054AC.addr, entry::game_shared_rts_0054CA.addr,
    entry::game_shared_rts_005514.addr, entry::game_shared_rts_005614.addr};

// The objects' routine tables of the image: offsets from each table's first byte.
void set_routine_table(u32 table, std::initializer_list<u32> targets) {
    // A target $24 bytes past the table's start is stored as $0024, and the next word goes two
    // bytes further on.
    u32 at = table;
    for (u32 t : targets) {
        set_rom16(at, t - table);
        at += 2;
    }
}

// The order of each list is the order of the routine numbers, 0, 2, 4 and so on.
// ending_player_animate is listed at 4, $A, $E and $12 because each place is a separate step of
// the sequence; dropping a repeat would shift the steps after it.
void set_routine_tables() {
    set_routine_table(ending_player_routines,
                      {entry::ending_player_start.addr, entry::ending_player_call_items.addr,
                       entry::ending_player_animate.addr, entry::ending_player_wait_circle.addr,
                       entry::ending_player_clear_slots.addr, entry::ending_player_animate.addr,
                       entry::ending_player_wait_banner.addr, entry::ending_player_animate.addr,
                       entry::ending_player_show.addr, entry::ending_player_animate.addr});
    set_routine_table(ending_items_routines,
                      {entry::ending_items_wait.addr, entry::ending_items_orbit.addr});
    set_routine_table(ending_banner_routines,
                      {entry::ending_banner_init.addr, entry::ending_banner_slide.addr,
                       entry::ending_banner_wait.addr});
    // Init is 0, animate 2, throw 4 and wait 6.
    set_routine_table(final_figure_routines, {entry::obj_final_screen_figure_init.addr,
                                              entry::obj_final_screen_figure_animate.addr,
                                              entry::obj_final_screen_figure_throw.addr,
                                              entry::obj_final_screen_figure_wait.addr});
    set_routine_table(final_item_routines, {entry::obj_final_screen_item_init.addr,
                                            entry::obj_final_screen_item_move.addr});
}

}   // namespace

}   // namespace credits_test

GAME_STAND_IN(WaitForVint, credits_test::record_call)
GAME_STAND_IN(sys_pause_check, credits_test::record_call)
GAME_STAND_IN(plc_clear, credits_test::record_call)
GAME_STAND_IN(plc_add, credits_test::record_call)
GAME_STAND_IN(plc_run, credits_test::record_call)
GAME_STAND_IN(plc_load_now, credits_test::record_call)
GAME_STAND_IN(pal_fade_out_to_black, credits_test::record_call)
GAME_STAND_IN(pal_fade_in_from_black, credits_test::record_call)
GAME_STAND_IN(pal_load_target, credits_test::record_call)
GAME_STAND_IN(tiles_decompress_vram, credits_test::record_call)
GAME_STAND_IN(sys_clear_screen, credits_test::record_call)
GAME_STAND_IN(obj_run_all, credits_test::record_call)
GAME_STAND_IN(sprites_build_table, credits_test::record_call)
GAME_STAND_IN(math_sine_cosine, credits_test::record_call)

namespace credits_test {

// The routine tables are written after the two resets, so that they go into the fresh image.
void reset() {
    recorder.reset();
    machine_reset();
    game_test_reset(&game_spec_pelko, 0xFFFE00);
    set_routine_tables();
    std::vector<DispatchEntry> rows(std::begin(credits_rows), std::end(credits_rows));
    // Each bare return keeps its own address in the table, though one function serves them all.
    for (u32 a : bare_returns) rows.push_back({a, 0, game_shared_rts});
    rows.push_back({entry::obj_goto_display_b.addr, 0, obj_goto_display_b});
    for (u32 a : table_stubs) rows.push_back({a, 0, recorder_row<record_call>});
    // Sorted last, once every row is in, because the lists are not in address order between them.
    std::sort(rows.begin(), rows.end(),
              [](const DispatchEntry& a, const DispatchEntry& b) { return a.addr < b.addr; });
    dispatch_add_list(rows.data(), rows.size());
}

}   // namespace credits_test

// Undoes the global state that reset() and the test set up, so the next fixture does not find this
// table, spec or hook.
void Credits::TearDown() {
    credits_test::recorder.hook = nullptr;
    dispatch_clear_table();
    game_spec_set(nullptr);
}

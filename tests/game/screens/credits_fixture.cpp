#include "credits_fixture.h"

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
#include "stand_in.h"

namespace creditstest {

std::vector<Call> calls;
std::function<void(u32)> stub_hook;
u32 frames = 0;

namespace {

void record_call(u32 addr) {
    calls.push_back({addr, static_cast<u16>(m68k.d[0]), m68k.a[0]});
    if (addr == entry::WaitForVint.addr) {
        ++frames;
        set_ram8(vbl, 0);
        if (ram16(frame_timer) != 0) set_ram16(frame_timer, ram16(frame_timer) - 1);
    }
    if (addr == entry::math_sine_cosine.addr) {
        m68k.d[0] = (m68k.d[0] & 0xFFFF0000u) | 0x0080u;
        m68k.d[1] = (m68k.d[1] & 0xFFFF0000u) | 0xFF00u;
    }
    if (stub_hook) stub_hook(addr);
    kit::rts();
}

void recorder_stub() {
    record_call(glue.dispatch_frame ? glue.dispatch_frame->tail_addr : 0);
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
    u32 at = table;
    for (u32 t : targets) {
        set_rom16(at, t - table);
        at += 2;
    }
}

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
    set_routine_table(final_figure_routines, {entry::obj_final_screen_figure_init.addr,
                                              entry::obj_final_screen_figure_animate.addr,
                                              entry::obj_final_screen_figure_throw.addr,
                                              entry::obj_final_screen_figure_wait.addr});
    set_routine_table(final_item_routines, {entry::obj_final_screen_item_init.addr,
                                            entry::obj_final_screen_item_move.addr});
}

}   // namespace

}   // namespace creditstest

GAME_STAND_IN(WaitForVint, creditstest::record_call)
GAME_STAND_IN(sys_pause_check, creditstest::record_call)
GAME_STAND_IN(plc_clear, creditstest::record_call)
GAME_STAND_IN(plc_add, creditstest::record_call)
GAME_STAND_IN(plc_run, creditstest::record_call)
GAME_STAND_IN(plc_load_now, creditstest::record_call)
GAME_STAND_IN(pal_fade_out_to_black, creditstest::record_call)
GAME_STAND_IN(pal_fade_in_from_black, creditstest::record_call)
GAME_STAND_IN(pal_load_target, creditstest::record_call)
GAME_STAND_IN(tiles_decompress_vram, creditstest::record_call)
GAME_STAND_IN(sys_clear_screen, creditstest::record_call)
GAME_STAND_IN(obj_run_all, creditstest::record_call)
GAME_STAND_IN(sprites_build_table, creditstest::record_call)
GAME_STAND_IN(math_sine_cosine, creditstest::record_call)

namespace creditstest {

void reset() {
    calls.clear();
    stub_hook = nullptr;
    frames = 0;
    machine_reset();
    game_test_reset(&game_spec_pelko, 0xFFFE00);
    set_routine_tables();
    std::vector<DispatchEntry> rows(std::begin(credits_rows), std::end(credits_rows));
    for (u32 a : bare_returns) rows.push_back({a, 0, game_shared_rts});
    rows.push_back({entry::obj_goto_display_b.addr, 0, obj_goto_display_b});
    for (u32 a : table_stubs) rows.push_back({a, 0, recorder_stub});
    std::sort(rows.begin(), rows.end(),
              [](const DispatchEntry& a, const DispatchEntry& b) { return a.addr < b.addr; });
    dispatch_add_list(rows.data(), rows.size());
}

void call(u32 addr) {
    const u32 a7 = m68k.a[7];
    (void)kit::jsr_dyn(addr, 0x7FFF00, 0x7FFF04, 0);
    EXPECT_EQ(m68k.a[7], a7) << "stack not balanced after the call";
    EXPECT_EQ(*glue.unwind_active, 0);
}

int count_of(u32 addr) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [addr](const Call& c) { return c.addr == addr; }));
}

std::vector<u32> call_addrs() {
    std::vector<u32> out;
    for (const Call& c : calls) out.push_back(c.addr);
    return out;
}

}   // namespace creditstest

void Credits::TearDown() {
    creditstest::stub_hook = nullptr;
    dispatch_clear_table();
    game_spec_set(nullptr);
}

#include "bonus_mode_fixture.h"
#include "game_ram.h"   // vbl
#include "objects/obj.h"
#include "screens/palettes.h"
#include "system/startup.h"

#include <algorithm>
#include <cstdlib>

#include "bonus_stage/bonus_background.h"
#include "bonus_stage/bonus_layout.h"
#include "bonus_stage/maze_renderer.h"
#include "bus.h"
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
#include "stand_in.h"
#include "system/services.h"

using namespace game_test;

namespace bonus_mode_test {

namespace {

void log_call(u32 addr) {
    const Call c{addr,      static_cast<u16>(m68k.d[0]), m68k.a[0], m68k.a[1],
                 ram8(vbl), static_cast<u16>(m68k.sr)};
    if (addr == entry::WaitForVint.addr) recorder.count_frame();
    recorder.log(c);
}

void record_call(u32 addr) {
    log_call(addr);
    kit::rts();
}

// The map decoder: a known map at A1, chosen by the stream in A0.
void map_decompress_stub(u32 addr) {
    log_call(addr);
    const u32 at = m68k.a[1];
    if (m68k.a[0] == bonus_bg_frames_map) {
        for (u32 block = 0; block < 8; ++block)
            for (u32 k = 0; k < 64; ++k)
                set_ram16(at + 2 * (64 * block + k), frames_map_word(block, k));
    } else if (m68k.a[0] == bonus_bg_scenery_map) {
        for (u32 row = 0; row < 64; ++row)
            for (u32 column = 0; column < 64; ++column)
                set_ram16(at + 2 * (64 * row + column), scenery_map_word(row, column));
    }
    kit::rts();
}

// The stage's routines that other lists hold, registered in place of whatever the table
// has at their addresses (they are called through the table while untranslated).
constexpr u32 table_stubs[] = {entry::bonus_choose_stage.addr, entry::bonus_render.addr,
                               entry::bonus_bg_scroll.addr, entry::bonus_bg_anim.addr};

}   // namespace

}   // namespace bonus_mode_test

GAME_STAND_IN(WaitForVint, bonus_mode_test::record_call)
GAME_STAND_IN(sys_pause_check, bonus_mode_test::record_call)
GAME_STAND_IN(snd_request_a, bonus_mode_test::record_call)
GAME_STAND_IN(snd_request_b, bonus_mode_test::record_call)
GAME_STAND_IN(pal_fade_out_to_white, bonus_mode_test::record_call)
GAME_STAND_IN(pal_fade_in_from_white, bonus_mode_test::record_call)
GAME_STAND_IN(pal_fade_out_white_step, bonus_mode_test::record_call)
GAME_STAND_IN(pal_load_target, bonus_mode_test::record_call)
GAME_STAND_IN(pal_load_now, bonus_mode_test::record_call)
GAME_STAND_IN(sys_clear_screen, bonus_mode_test::record_call)
GAME_STAND_IN(plc_load_now, bonus_mode_test::record_call)
GAME_STAND_IN(plc_replace, bonus_mode_test::record_call)
GAME_STAND_IN(plc_add, bonus_mode_test::record_call)
GAME_STAND_IN(plc_run, bonus_mode_test::record_call)
GAME_STAND_IN(map_decompress, bonus_mode_test::map_decompress_stub)
GAME_STAND_IN(tiles_decompress_vram, bonus_mode_test::record_call)
GAME_STAND_IN(demo_input_update, bonus_mode_test::record_call)
GAME_STAND_IN(obj_run_all, bonus_mode_test::record_call)
GAME_STAND_IN(sprites_build_table, bonus_mode_test::record_call)
GAME_STAND_IN(hud_draw_initial, bonus_mode_test::record_call)
GAME_STAND_IN(bonus_choose_stage, bonus_mode_test::record_call)
GAME_STAND_IN(bonus_render, bonus_mode_test::record_call)
GAME_STAND_IN(bonus_bg_scroll, bonus_mode_test::record_call)
GAME_STAND_IN(bonus_bg_anim, bonus_mode_test::record_call)

namespace bonus_mode_test {

void reset() {
    recorder.reset();
    machine_reset();
    game_test_reset(&game_spec_pelko, 0xFFFE00);
    game_register_dispatch();
    std::vector<DispatchEntry> rows;
    for (u32 i = 0; i < dispatch_entry_count(); ++i) {
        const u32 a = dispatch_entry_addr(i);
        if (std::find(std::begin(table_stubs), std::end(table_stubs), a) == std::end(table_stubs))
            rows.push_back({a, 0, dispatch_lookup(a)});
    }
    for (u32 a : table_stubs) rows.push_back({a, 0, recorder_row<record_call>});
    std::sort(rows.begin(), rows.end(),
              [](const DispatchEntry& a, const DispatchEntry& b) { return a.addr < b.addr; });
    dispatch_clear_table();
    dispatch_add_list(rows.data(), rows.size());
}

std::vector<u32> frames_of(u32 addr) {
    std::vector<u32> out;
    u32 frame = 0;
    for (const Call& c : recorder.calls) {
        if (c.addr == entry::WaitForVint.addr) ++frame;
        if (c.addr == addr) out.push_back(frame);
    }
    return out;
}

u16 frames_map_word(u32 block, u32 k) {
    return static_cast<u16>(0x1000 + 0x100 * block + k);
}
u16 scenery_map_word(u32 row, u32 column) {
    return static_cast<u16>(0x8000 + 0x40 * row + column);
}

u16 vram16(u32 a) {
    return static_cast<u16>(machine.vdp.vram[a & 0xFFFF] << 8 | machine.vdp.vram[(a + 1) & 0xFFFF]);
}
void set_vram16(u32 a, u16 v) {
    machine.vdp.vram[a & 0xFFFF] = static_cast<u8>(v >> 8);
    machine.vdp.vram[(a + 1) & 0xFFFF] = static_cast<u8>(v);
}

void load_demo_stream(u8 duration) {
    constexpr u32 stream = 0x030000;
    set_rom32(demo_streams + 4 * bonus_demo_stream, stream);
    set_rom_bytes(stream, {0x08, duration, 0x00, 0x20});
}

}   // namespace bonus_mode_test

void BonusMode::TearDown() {
    bonus_mode_test::recorder.hook = nullptr;
    dispatch_clear_table();
    game_spec_set(nullptr);
}

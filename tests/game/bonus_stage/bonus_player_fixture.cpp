// The player object's fixture and the stand-ins of its neighbours (stand-ins,
// stand_in.h), the layout collision and the two cell handlers among them.
#include "bonus_player_fixture.h"
#include "game_ram.h"   // game_mode, gm_bonus
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/system_ram.h"

#include <cmath>
#include <cstdlib>

#include "bonus_stage/cell_collision.h"
#include "bonus_stage/cell_handlers.h"
#include "dispatch.h"
#include "game.h"
#include "game_call.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "player/player_followers.h"
#include "player/player_frame.h"
#include "sine_table.h"
#include "stand_in.h"

using namespace sine_table_test;
using namespace game_test;
using namespace game_call_test;

namespace bonus_player_test {

std::vector<u32> calls;
std::vector<Probe> probes;
std::function<bool(u32, u32)> blocked;
std::function<void(u32)> on_call;

namespace {

constexpr u32 stack_top = game_stack_top;

const GameSpec test_spec = game_test_spec(stack_top, "BonusPlayerTest");

void record(u32 addr) {
    calls.push_back(addr);
    if (on_call) on_call(addr);
    kit::rts();
}

// The layout collision's contract: D5 = -1 and Z clear when blocked, D5 = 0 and Z set
// when free; D0-D3 unchanged.
void collision(u32 addr) {
    calls.push_back(addr);
    probes.push_back({m68k.d[2], m68k.d[3], ram8(player + bonus_hit_cell)});
    const bool solid = blocked && blocked(m68k.d[2], m68k.d[3]);
    kit::moveq(kit::D5, solid ? -1 : 0, 4);
    kit::rts();
}

}   // namespace

i32 sine(u8 angle) {
    return static_cast<std::int16_t>(rom16(sine_table + 2u * angle));
}
i32 cosine(u8 angle) {
    return static_cast<std::int16_t>(rom16(sine_table + 2u * angle + 0x80));
}

void BonusPlayerFixture::SetUp() {
    game_test_reset(&test_spec, stack_top);
    game_register_dispatch();
    load_sine_table();
    const u32 routines[] = {entry::bonus_player_init.addr, entry::bonus_player_run.addr,
                            entry::bonus_player_exit.addr, entry::bonus_player_exit_wait.addr};
    for (u32 i = 0; i < 4; ++i)
        set_rom16(bonus_player_routines + 2 * i, routines[i] - bonus_player_routines);
    set_rom16(bonus_player_modes, entry::bonus_player_on_surface.addr - bonus_player_modes);
    set_rom16(bonus_player_modes + 2, entry::bonus_player_in_air.addr - bonus_player_modes);
    set_ram8(player + obj_id, obj_id_bonus_player);
    set_ram8(game_mode, gm_bonus);
    calls.clear();
    probes.clear();
    blocked = nullptr;
    on_call = nullptr;
}

void BonusPlayerFixture::TearDown() {
    blocked = nullptr;
    on_call = nullptr;
    dispatch_clear_table();
    game_spec_set(nullptr);
}

void BonusPlayerFixture::call(kit::Routine r) {
    m68k.a[0] = player;
    game_call(r);
}

void BonusPlayerFixture::run_frame() {
    call(entry::bonus_player_main);
}

}   // namespace bonus_player_test

using namespace bonus_player_test;

GAME_STAND_IN(player_animate, record)
GAME_STAND_IN(player_load_frame_tiles, record)
GAME_STAND_IN(placement_main, record)
GAME_STAND_IN(obj_queue_display, record)
GAME_STAND_IN(bonus_layout_collision, collision)
GAME_STAND_IN(bonus_cell_under_player, record)
GAME_STAND_IN(bonus_wall_cell, record)

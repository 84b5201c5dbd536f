// The block tests' stand-ins for the hurt, kill and terrain routines the families call
// directly (stand-ins, stand_in.h): each records its call, the probes
// answer D1 from the script and leave A1 at the scripted block word.
#include "blocks_fixture.h"
#include "objects/contact.h"
#include "player/player.h"
#include "stand_in.h"

namespace blocks_test {

void record_call(u32 addr) {
    recorder.log({addr, areg(0), areg(2)});
}

}   // namespace blocks_test

namespace {

using namespace blocks_test;

void stub_hurt(u32 addr) {
    record_call(addr);
    m68k.d[0] = 0xFFFFFFFFu;
    kit::rts();
}
void stub_probe(u32 addr) {
    record_call(addr);
    u16 d1 = 0;
    if (!probe_answers.empty()) {
        d1 = probe_answers.front();
        probe_answers.pop_front();
    }
    m68k.d[1] = (m68k.d[1] & 0xFFFF0000u) | d1;
    m68k.a[1] = probe_block_word;
    kit::rts();
}

}   // namespace

GAME_STAND_IN(player_hit, stub_hurt)
GAME_STAND_IN(obj_display_or_despawn, stub_display_or_despawn)
GAME_STAND_IN(player_kill, stub_hurt)
GAME_STAND_IN(obj_floor_distance, stub_probe)
GAME_STAND_IN(obj_wall_distance_right, stub_probe)
GAME_STAND_IN(obj_wall_distance_left, stub_probe)

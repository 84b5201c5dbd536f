// The followers' stand-ins for the neighbours they call directly (stand-ins,
// stand_in.h).
#include "follower_fixture.h"
#include "objects/obj.h"
#include "stand_in.h"
#include "system/services.h"

namespace follower_test {

void neighbour_stub(u32 addr) {
    // Logged before anything else, because the math_random branch overwrites D0 and the entry must
    // hold the value the caller passed in.
    neighbour_calls.push_back({addr, static_cast<u16>(m68k.d[0])});
    if (addr == entry::math_random.addr) {
        m68k.d[0] = random_values.empty() ? 0 : random_values.front();
        if (!random_values.empty()) random_values.pop_front();
    }
    // The effect runs before the RTS, so its changes to RAM or registers are in place when the
    // caller resumes.
    if (addr == entry::obj_animate.addr && animate_effect) animate_effect();
    kit::rts();
}

}   // namespace follower_test

using follower_test::neighbour_stub;

GAME_STAND_IN(snd_request_a, neighbour_stub)
GAME_STAND_IN(snd_request_b, neighbour_stub)
GAME_STAND_IN(math_random, neighbour_stub)
GAME_STAND_IN(player_land, neighbour_stub)
GAME_STAND_IN(obj_animate, neighbour_stub)

// guarded_walker_fixture.h — the guarded walker tests' stand-in for the trail walker's
// wall check: it records D7 at each call and answers D0 = 1 (Z clear) while wall_ahead is
// set, D0 = 0 (Z set) otherwise.
#pragma once

#include <vector>

#include "enemies/trail_walker.h"   // obj_enemy_trail_walker_check_wall
#include "enemies_fixture.h"

namespace enemies_test {

inline bool wall_ahead = false;
inline std::vector<u32> wall_checks;   // D7 at each call

inline void stub_wall_check(u32) {
    wall_checks.push_back(m68k.d[7]);
    kit::moveq(kit::D0, wall_ahead ? 1 : 0, 4);
    kit::rts();
}

}   // namespace enemies_test

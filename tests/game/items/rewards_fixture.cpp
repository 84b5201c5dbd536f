// The reward tests' stand-in for the floor probe the families call directly
// (CMakeLists.txt names it to the linker).
#include "rewards_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(18, obj_floor_distance, lo1test::stub_floor_distance)

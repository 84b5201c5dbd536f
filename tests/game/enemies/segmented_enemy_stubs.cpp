// The segmented enemy tests' stand-in for the floor probe, which the family calls directly
// (CMakeLists.txt names it to the linker).
#include "segmented_enemy_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(18, obj_floor_distance, segtest::stub_floor_distance)

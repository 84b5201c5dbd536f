// The guarded walker tests' stand-in for the floor probe the walker calls directly
// (CMakeLists.txt names it to the linker).
#include "../level_objects_2/enemies_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(18, obj_floor_distance, lo2test::stub_floor_probe)

// The movement tests' stand-ins, in place of the probes the movement calls directly
// (CMakeLists.txt names them to the linker).
#include "move_fixture.h"
#include "stand_in.h"

using namespace movetest;

GAME_STAND_IN(18, terrain_find_floor, stub_find_floor)
GAME_STAND_IN(17, terrain_find_wall, stub_find_wall)
GAME_STAND_IN(18, obj_floor_distance, stub_obj_floor_distance)

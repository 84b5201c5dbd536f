// The movement tests' stand-ins, in place of the probes the movement calls directly
// (stand-ins, stand_in.h).
#include "move_fixture.h"
#include "stand_in.h"

using namespace move_test;

GAME_STAND_IN(terrain_find_floor, stub_find_floor)
GAME_STAND_IN(terrain_find_wall, stub_find_wall)
GAME_STAND_IN(obj_floor_distance, stub_obj_floor_distance)

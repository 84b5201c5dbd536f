// The charger tests' stand-in for the floor probe, which the family calls directly
// (stand-ins, stand_in.h); it answers D1 from the test's queue.
#include "enemies_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(obj_floor_distance, enemies_test::stub_floor_probe)

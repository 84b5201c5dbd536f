// The trail walker tests' stand-ins for the floor and wall probes and the off-screen test,
// which the family calls directly (stand-ins, stand_in.h). The probes
// record (entry, A0, D3) and answer D1 from the test's queue.
#include "enemies_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(obj_floor_distance, enemies_test::stub_floor_probe)
GAME_STAND_IN(obj_wall_distance_right, enemies_test::stub_floor_probe)
GAME_STAND_IN(obj_wall_distance_left, enemies_test::stub_floor_probe)
GAME_STAND_IN(obj_display_or_despawn, objects_land_test::stub_display_or_despawn)

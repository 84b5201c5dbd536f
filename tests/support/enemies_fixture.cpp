// The enemy tests' stand-ins for the floor probes the hopper calls directly
// (stand-ins, stand_in.h).
#include "enemies_fixture.h"
#include "stand_in.h"
GAME_STAND_IN(obj_display_or_despawn, objects_land_test::stub_display_or_despawn)

GAME_STAND_IN(obj_floor_distance, enemies_test::stub_floor_probe)
GAME_STAND_IN(obj_floor_distance_at, enemies_test::stub_floor_probe)

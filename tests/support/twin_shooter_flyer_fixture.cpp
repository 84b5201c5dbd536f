// The enemy tests' stand-ins for the two floor probes the families call directly
// (stand-ins, stand_in.h).
#include "twin_shooter_flyer_fixture.h"
#include "stand_in.h"
GAME_STAND_IN(obj_display_or_despawn, objects_land_test::stub_display_or_despawn)

GAME_STAND_IN(obj_floor_distance, objects_land_test::stub_floor_probe)
GAME_STAND_IN(obj_floor_distance_at, objects_land_test::stub_floor_probe)

// The enemy tests' stand-ins for the two floor probes the families call directly
// (stand-ins, stand_in.h).
#include "twin_shooter_flyer_fixture.h"
#include "stand_in.h"
GAME_STAND_IN(obj_display_or_despawn, lo1test::stub_display_or_despawn)

GAME_STAND_IN(obj_floor_distance, lo1test::stub_floor_probe)
GAME_STAND_IN(obj_floor_distance_at, lo1test::stub_floor_probe)

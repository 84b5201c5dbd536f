// The enemy tests' stand-ins for the floor probes the hopper calls directly
// (stand-ins, stand_in.h).
#include "leaper_hopper_fixture.h"
#include "stand_in.h"
GAME_STAND_IN(obj_display_or_despawn, lo1test::stub_display_or_despawn)

GAME_STAND_IN(obj_floor_distance, lo2test::stub_floor_probe)
GAME_STAND_IN(obj_floor_distance_at, lo2test::stub_floor_probe)

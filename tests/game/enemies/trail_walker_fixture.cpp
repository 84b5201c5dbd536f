// The trail walker tests' stand-ins for the floor and wall probes and the off-screen test,
// which the family calls directly (stand-ins, stand_in.h). The probes
// record (entry, A0, D3) and answer D1 from the test's queue.
#include "leaper_hopper_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(obj_floor_distance, lo2test::stub_floor_probe)
GAME_STAND_IN(obj_wall_distance_right, lo2test::stub_floor_probe)
GAME_STAND_IN(obj_wall_distance_left, lo2test::stub_floor_probe)
GAME_STAND_IN(obj_display_or_despawn, lo1test::stub_display_or_despawn)

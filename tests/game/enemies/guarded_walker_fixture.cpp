// The guarded walker tests' stand-ins for the floor probe, the off-screen test and the
// trail walker's wall check, which the walker calls directly (stand-ins,
// stand_in.h).
#include "guarded_walker_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(obj_floor_distance, lo2test::stub_floor_probe)
GAME_STAND_IN(obj_display_or_despawn, lo1test::stub_display_or_despawn)
GAME_STAND_IN(obj_enemy_trail_walker_check_wall, lo2test::stub_wall_check)

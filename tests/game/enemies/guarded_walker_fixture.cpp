// The guarded walker tests' stand-ins for the floor probe, the off-screen test and the
// trail walker's wall check, which the walker calls directly (stand-ins,
// stand_in.h).
#include "guarded_walker_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(obj_floor_distance, enemies_test::stub_floor_probe)
GAME_STAND_IN(obj_display_or_despawn, objects_land_test::stub_display_or_despawn)
GAME_STAND_IN(obj_enemy_trail_walker_check_wall, enemies_test::stub_wall_check)

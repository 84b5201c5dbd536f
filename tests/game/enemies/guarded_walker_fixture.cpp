// The guarded walker tests' stand-ins for the floor probe, the off-screen test and the
// trail walker's wall check, which the walker calls directly (CMakeLists.txt names them
// to the linker).
#include "guarded_walker_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(18, obj_floor_distance, lo2test::stub_floor_probe)
GAME_STAND_IN(22, obj_display_or_despawn, lo1test::stub_display_or_despawn)
GAME_STAND_IN(33, obj_enemy_trail_walker_check_wall, lo2test::stub_wall_check)

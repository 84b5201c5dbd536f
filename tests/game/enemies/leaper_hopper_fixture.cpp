// The enemy tests' stand-ins for the floor probes the hopper calls directly
// (CMakeLists.txt names them to the linker).
#include "leaper_hopper_fixture.h"
#include "stand_in.h"
GAME_STAND_IN(22, obj_display_or_despawn, lo1test::stub_display_or_despawn)

GAME_STAND_IN(18, obj_floor_distance, lo2test::stub_floor_probe)
GAME_STAND_IN(21, obj_floor_distance_at, lo2test::stub_floor_probe)

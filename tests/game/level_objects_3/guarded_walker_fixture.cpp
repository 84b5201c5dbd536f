// The guarded walker tests' stand-ins for the floor probe and the off-screen test, which
// the walker calls directly (CMakeLists.txt names them to the linker).
#include "../level_objects_2/enemies_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(18, obj_floor_distance, lo2test::stub_floor_probe)
GAME_STAND_IN(22, obj_display_or_despawn, lo1test::stub_display_or_despawn)

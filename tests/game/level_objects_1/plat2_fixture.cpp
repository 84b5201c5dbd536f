// The platform tests' stand-ins for the floor probe and the animation interpreter
// (CMakeLists.txt names them to the linker).
#include "plat2_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(18, obj_floor_distance, lo1test::plat2_floor_distance)
GAME_STAND_IN(11, obj_animate, lo1test::plat2_animate)

// The walking shooter tests' stand-ins for the floor probe and the animation, which the
// family calls directly (CMakeLists.txt names them to the linker).
#include "stand_in.h"
#include "walker_shooter_fixture.h"

GAME_STAND_IN(18, obj_floor_distance, lo1test::stub_floor_distance)
GAME_STAND_IN(11, obj_animate, lo3test::stub_animate)

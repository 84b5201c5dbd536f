// The ceiling diver tests' stand-ins for the ceiling probe and the off-screen test, which
// the family calls directly (CMakeLists.txt names them to the linker); the probe answers
// D1 from the test's queue.
#include "leaper_hopper_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(20, obj_ceiling_distance, lo2test::stub_floor_probe)
GAME_STAND_IN(22, obj_display_or_despawn, lo1test::stub_display_or_despawn)

// The ceiling diver tests' stand-ins for the ceiling probe and the off-screen test, which
// the family calls directly (stand-ins, stand_in.h); the probe answers
// D1 from the test's queue.
#include "enemies_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(obj_ceiling_distance, enemies_test::stub_floor_probe)
GAME_STAND_IN(obj_display_or_despawn, objects_land_test::stub_display_or_despawn)

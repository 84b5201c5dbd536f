// The walking shooter tests' stand-ins for the floor probe, the animation and the
// off-screen test, which the family calls directly (stand-ins, stand_in.h).
#include "walker_shooter_fixture.h"
#include "objects/obj.h"
#include "player/player.h"
#include "stand_in.h"

GAME_STAND_IN(obj_floor_distance, objects_land_test::stub_floor_distance)
GAME_STAND_IN(obj_animate, walker_shooter_test::stub_animate)
GAME_STAND_IN(obj_display_or_despawn, objects_land_test::stub_display_or_despawn)

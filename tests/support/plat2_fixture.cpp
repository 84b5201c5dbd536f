// The platform tests' stand-ins for the floor probe, the animation interpreter and the
// off-screen test (stand-ins, stand_in.h).
#include "plat2_fixture.h"
#include "player/player.h"
#include "stand_in.h"

GAME_STAND_IN(obj_floor_distance, lo1test::plat2_floor_distance)
GAME_STAND_IN(obj_animate, lo1test::plat2_animate)
GAME_STAND_IN(obj_display_or_despawn, lo1test::stub_display_or_despawn)

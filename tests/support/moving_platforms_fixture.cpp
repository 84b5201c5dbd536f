// The platform tests' stand-ins for the floor probe, the animation interpreter and the
// off-screen test (stand-ins, stand_in.h).
#include "moving_platforms_fixture.h"
#include "objects/obj.h"
#include "player/player.h"
#include "stand_in.h"

GAME_STAND_IN(obj_floor_distance, objects_land_test::floor_and_angle_probe)
GAME_STAND_IN(obj_animate, objects_land_test::frame_queue_animate)
GAME_STAND_IN(obj_display_or_despawn, objects_land_test::stub_display_or_despawn)

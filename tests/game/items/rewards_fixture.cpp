// The reward tests' stand-in for the floor probe the families call directly
// (stand-ins, stand_in.h).
#include "rewards_fixture.h"
#include "player/player.h"
#include "stand_in.h"

GAME_STAND_IN(obj_floor_distance, objects_land_test::stub_floor_distance)

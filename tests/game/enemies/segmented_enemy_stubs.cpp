// The segmented enemy tests' stand-in for the floor probe, which the family calls directly
// (stand-ins, stand_in.h).
#include "player/player.h"
#include "segmented_enemy_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(obj_floor_distance, segmented_enemy_test::stub_floor_distance)

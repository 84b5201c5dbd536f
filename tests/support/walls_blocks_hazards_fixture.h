// walls_blocks_hazards_fixture.h — the walls, blocks and hazards run on the machine of
// objects_scene_fixture.h: zeroed work RAM and ROM image with the sine
// table, the game's whole dispatch table, a scene hook that answers 1 at a chosen point, and
// routines called as a JSR from the test would call them, with the strict stack check on.
#pragma once

#include "hazards/extending_hazard.h"
#include "hazards/invisible_hazard.h"
#include "objects_scene_fixture.h"
#include "platforms/oscillating_block.h"
#include "platforms/push_wall.h"
#include "scenery/animated_scenery.h"

namespace walls_blocks_hazards_test {

using namespace objects_scene_test;
using WallsBlocksHazardsFixture = objects_scene_test::ObjectsSceneFixture;

}   // namespace walls_blocks_hazards_test

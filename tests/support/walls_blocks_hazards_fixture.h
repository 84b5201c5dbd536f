// walls_blocks_hazards_fixture.h — the walls, blocks and hazards of level objects III run on the
// level objects IV machine (objects_scene_fixture.h): zeroed work RAM and ROM image with the sine
// table, the game's whole dispatch table, a scene hook that answers 1 at a chosen point, and
// routines called as a JSR from the test would call them, with the strict stack check on.
#pragma once

#include "hazards/extending_hazard.h"
#include "hazards/invisible_hazard.h"
#include "objects_scene_fixture.h"
#include "platforms/oscillating_block.h"
#include "platforms/push_wall.h"
#include "scenery/animated_scenery.h"

namespace wbhtest {

using namespace lo4test;
using WbhFixture = lo4test::Lo4Fixture;

}   // namespace wbhtest

// wbh_fixture.h — the walls, blocks and hazards of level objects III run on the level
// objects IV machine (lo4_fixture.h): zeroed work RAM and ROM image with the sine table,
// the game's whole dispatch table, a scene hook that answers 1 at a chosen point, and
// routines called as a JSR from the test would call them, with the strict stack check on.
#pragma once

#include "../level_objects_4/lo4_fixture.h"
#include "level_objects_3/walls_blocks_hazards.h"

namespace wbhtest {

using namespace lo4test;
using WbhFixture = lo4test::Lo4Fixture;

}   // namespace wbhtest

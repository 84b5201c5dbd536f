// The front screens' stand-in for the camera's scroll update, which the screens call
// directly (CMakeLists.txt names it to the linker).
#include "screens_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(13, scroll_update, scrtest::stand_in_at)

// The front screens' stand-in for the camera's scroll update, which the screens call
// directly (stand-ins, stand_in.h).
#include "screens_fixture.h"
#include "camera/camera.h"
#include "stand_in.h"

GAME_STAND_IN(scroll_update, screens_test::stand_in_at)

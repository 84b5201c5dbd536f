#include "lo4_fixture.h"

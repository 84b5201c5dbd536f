// invisible_hazard.h — the invisible hazard.
//
// Invisible hazard (invisible_hazard.cpp): an undrawn touch box that marks itself drawn.
//
// Overrun kept (it stays in the cartridge image): an invisible hazard of variant 4 or more
// reads its touch byte from the code after its four-byte table.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "hazards/crushers.h"
#include "hazards/harmful_platform.h"
#include "hazards/pillar_emitter.h"
#include "level/level.h"       // osc_table
#include "objects/contact.h"   // obj_solid_contact, touch_cat_harm
#include "objects/endings.h"
#include "objects/obj.h"
#include "platforms/block_door.h"
#include "platforms/breakable_wall.h"
#include "platforms/button.h"
#include "platforms/door_push.h"
#include "platforms/platform_ride.h"
#include "platforms/push_block.h"
#include "player/player.h"   // obj_floor_distance
#include "routines.h"
#include "scenery/scenery_switch.h"
#include "system/services.h"   // snd_request_b
#include "system/startup.h"    // game_shared_rts

inline constexpr std::uint32_t invis_hazard_routines = 0x00F1C6;   // 2 word offsets
inline constexpr std::uint32_t invis_hazard_touch = 0x00F1CA;      // 4 touch bytes
inline constexpr std::uint32_t invis_hazard_map = 0x00F210;
inline constexpr std::uint8_t invis_hazard_draw_flags = 0x84;

#define LEVEL_OBJECTS_INVIS_HAZARD_ROUTINES(X, ALSO) \
    X(0x00F1B8, obj_invisible_hazard)                \
    X(0x00F1CE, obj_invisible_hazard_init)           \
    X(0x00F1EC, obj_invisible_hazard_range)
GAME_ROUTINES(LEVEL_OBJECTS_INVIS_HAZARD_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry invisible_hazard_rows[] = {GAME_ROWS(LEVEL_OBJECTS_INVIS_HAZARD_ROUTINES)};

// sized_solid.h — the sized solid.
//
// Sized solid (sized_solid.cpp): an invisible box sized by the variant's nibbles, solid
//   while its point is on screen; drawn only in the object placement mode.
#pragma once

#include <cstdint>

#include "camera/camera.h"   // split_height
#include "dispatch.h"
#include "level/act_end.h"
#include "level/hud.h"         // level_frames_lo
#include "level/level.h"       // zone_push_block, obj_id_water_surface
#include "objects/contact.h"   // obj_solid_contact, placement_mode
#include "objects/display_or_despawn.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "platforms/door_push.h"
#include "platforms/platform_ride.h"
#include "routines.h"
#include "scenery/scenery_switch.h"
#include "system/services.h"     // snd_request_b
#include "system/system_ram.h"   // pad1_press, pad_bit_start, pause_flag

inline constexpr std::uint32_t sized_solid_routines = 0x011428;   // 2 word offsets
inline constexpr std::uint32_t sized_solid_map = 0x0114B6;
inline constexpr std::uint16_t sized_solid_tile_base = 0x8680;

#define LEVEL_OBJECTS_SIZED_SOLID_ROUTINES(X, ALSO) \
    X(0x01141A, obj_sized_solid)                    \
    X(0x01142C, obj_sized_solid_init)               \
    X(0x011464, obj_sized_solid_update)
GAME_ROUTINES(LEVEL_OBJECTS_SIZED_SOLID_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry sized_solid_rows[] = {GAME_ROWS(LEVEL_OBJECTS_SIZED_SOLID_ROUTINES)};

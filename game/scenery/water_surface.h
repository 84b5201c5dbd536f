// water_surface.h — the water surface sprite.
//
// Water surface (water_surface.cpp), type $1B: the sprite on the water line, following
//   the camera in 32-pixel columns; a Start press holds the pause frames while paused.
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

// Water surface.
inline constexpr std::uint32_t water_column_x = 0x30;               // word: offset from the 32-pixel column
inline constexpr std::uint32_t water_held = 0x32;                   // byte: 1 while the pause frames show
inline constexpr std::uint32_t water_surface_routines = 0x0110D4;   // 2 word offsets
inline constexpr std::uint32_t water_surface_map = 0x01116C;
inline constexpr std::uint16_t water_surface_tile_base = 0xC300;

#define LEVEL_OBJECTS_WATER_SURFACE_ROUTINES(X, ALSO) \
    X(0x0110C6, obj_water_surface)                    \
    X(0x0110D8, obj_water_surface_init)               \
    X(0x0110FC, obj_water_surface_update)
GAME_ROUTINES(LEVEL_OBJECTS_WATER_SURFACE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry water_surface_rows[] = {GAME_ROWS(LEVEL_OBJECTS_WATER_SURFACE_ROUTINES)};

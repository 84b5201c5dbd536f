// button.h — the button.
//
// Reached through the object loop with A0 = its record; the main jumps
// through its ROM routine word table; the routine bodies are the 68000 entries listed
// below, one native function each.
//
// RAM: switch_flags (scenery/scenery_switch.h), the switch byte the button drives.
//
// Neighbours: the object system (obj_move, obj_queue_display, obj_delete, the free-slot
//   searches, obj_solid_contact), obj_display_or_despawn (objects/display_or_despawn.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t button_routines = 0x00BD3C;
inline constexpr std::uint32_t button_push_size = 0x00BE5C;   // bytes: half width, half height
inline constexpr std::uint32_t button_map = 0x00BEA4;
inline constexpr std::uint16_t button_tile_base_zone2 = 0x4513;   // palette line 2
inline constexpr std::uint16_t button_tile_base = 0x0513;
inline constexpr std::uint8_t button_zone_line2 = 2;
inline constexpr std::uint8_t obj_id_pushed_object = 0x33;   // presses a button of variant bit 7
inline constexpr std::uint8_t sound_button = 0xCD;
inline constexpr std::uint8_t button_variant_push = 7;    // a pushed object presses it too
inline constexpr std::uint8_t button_variant_bit7 = 6;    // writes bit 7 (else bit 0)
inline constexpr std::uint8_t button_variant_blink = 5;   // map_frame bit 1 blinks

// The scan of the pushed-object test runs on past its size table ($00BE5A) at
// button_push_object_check, which branches back to button_push_object_next; the scan
// reaches both by branches alone, so they have no rows and are called directly.
#define PLATFORMS_BUTTON_ROUTINES(X, ALSO) \
    X(0x00BD2E, obj_button)                \
    X(0x00BD40, button_init)               \
    X(0x00BD60, button_init_draw)          \
    X(0x00BD76, button_main)               \
    X(0x00BDF8, button_display)            \
    X(0x00BE1C, button_delete)             \
    X(0x00BE22, button_push_object_test)   \
    X(0x00BE42, button_push_object_loop)
GAME_ROUTINES(PLATFORMS_BUTTON_ROUTINES)

void button_push_object_next();
void button_push_object_check();

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry button_rows[] = {GAME_ROWS(PLATFORMS_BUTTON_ROUTINES)};

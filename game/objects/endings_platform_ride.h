// endings_platform_ride.h — the shared stubs through which object
// families end their routines, the platform routines every platform of the game lands,
// stands and rides the player with, the scenery sprite, the press switch, the proximity
// door and the push contact of push walls.
//
// Stubs: four bodies, each one jump to obj_queue_display or obj_delete (12 cycles by
//   JMP, 10 by BRA), reached through 64 entries in the code of many families.
// Platforms (A0 = the platform, the player always slot 0): the landing routines add 2
//   to the platform's routine and make the player stand (status bit 3 of both records,
//   the player's ride_slot); platform_check_leave releases him (routine back to 2) and
//   answers C set while he still stands; the carry routines put his feet on the top and
//   move him by the platform's x change since D2 was taken.
// Families: obj_scenery (one ROM SceneryEntry per variant), obj_press_switch (writes the
//   word $0001 at switch_flags while the player's feet are on it), obj_proximity_door
//   (opens while the player is within 64 pixels on its open side, solid on frame 0).
//   Each main jumps by routine through its ROM word table.
// Push contact: obj_push_contact with D1/D2 the half width and height of a box the
//   player pushes against but never stands on; the pushing state is status bit 5 of both
//   records.
// Neighbours: player_land (player/player_move.h), obj_display_or_despawn
//   (objects/display_or_despawn.h).
// Overruns kept as the game has them (all stay inside the console's memory map):
//   platform_attach_player decodes any ride_slot byte, so a value above $7F names a
//   "record" past obj_table, up to $FFFFC0, and clears bits in the system variables
//   there; the sloped landing and carry read the height table at whatever column the
//   player's x gives (callers keep him inside the span); the scenery reads its entry at
//   any variant x 10 past the table, from ROM.
// Not here: the bridge, swinging, moving and collapsing platforms, the timed hazard and
//   the bomb thrower (their own families).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/contact.h"              // player_ctrl_lock, placement_mode, player status bits
#include "objects/display_or_despawn.h"   // obj_display_or_despawn
#include "objects/obj.h"
#include "routines.h"
#include "system/startup.h"   // game_shared_rts and its entries at $00751E and $00856E

// ---- Game RAM -------------------------------------------------------------------------------

// 16 bytes, one per switch number; the press switch writes the word at the first two.
inline constexpr std::uint32_t switch_flags = 0xFFF7E0;
inline constexpr std::uint32_t switch_flags_0f = switch_flags + 0x0F;   // byte: the last switch

// ---- Record fields of these families -----------------------------------------------------------

inline constexpr std::uint32_t press_switch_base_y = 0x30;   // word: y at placement

// ---- ROM tables (the user's image)
// ---------------------------------------------------------------

// Routine tables: signed word offsets from the table, one per routine index.
inline constexpr std::uint32_t scenery_routines = 0x0087D8;
inline constexpr std::uint32_t switch_routines = 0x00886C;
inline constexpr std::uint32_t door_routines = 0x008942;
// SceneryEntry, 10 bytes per variant: long sprite_map, word tile_base, bytes map_frame,
// draw_width, draw_level, touch_type.
inline constexpr std::uint32_t scenery_table = 0x00882E;
inline constexpr std::uint32_t scenery_entry_size = 10;
inline constexpr std::uint32_t press_switch_map = 0x00891C;
inline constexpr std::uint32_t door_anims = 0x0089D0;
inline constexpr std::uint32_t door_map = 0x0089EC;

// Values the families set.
inline constexpr std::uint16_t press_switch_tile_base = 0x4000;   // tile 0, palette line 2
inline constexpr std::uint16_t door_tile_base = 0x42E8;           // tile $2E8, palette line 2
inline constexpr std::uint16_t obj_despawn_distance = 0x280;      // range test: farther = delete

// Scene-hook points at the range tests' comparisons.
inline constexpr std::uint32_t scenery_range_hook_offset = 0x16;        // from the range check
inline constexpr std::uint32_t press_switch_range_hook_offset = 0x1A;   // from the display

// ---- Shared stubs -----------------------------------------------------------------------------

// obj_goto_display_a: JMP obj_queue_display (12 cycles).
#define LEVEL_OBJECTS_DISPLAY_STUBS(X, ALSO)                                                       \
    X(0x004E88, obj_goto_display_a)                                                                \
    ALSO(0x004F50, obj_goto_display_a_004F50, obj_goto_display_a)                                  \
    ALSO(0x016294, obj_goto_display_a_016294, obj_goto_display_a)                                  \
    ALSO(0x0172DC, obj_goto_display_a_0172DC, obj_goto_display_a)                                  \
    ALSO(0x017C7E, obj_goto_display_a_017C7E, obj_goto_display_a)                                  \
    ALSO(0x017CB6, obj_goto_display_a_017CB6, obj_goto_display_a)                                  \
    ALSO(0x01975C, obj_goto_display_a_01975C, obj_goto_display_a)                                  \
    ALSO(0x0199FC, obj_goto_display_a_0199FC, obj_goto_display_a)
GAME_ROUTINES(LEVEL_OBJECTS_DISPLAY_STUBS)

// obj_goto_delete: JMP obj_delete (12 cycles).
#define LEVEL_OBJECTS_DELETE_STUBS(X, ALSO)                                                        \
    X(0x004F56, obj_goto_delete)                                                                   \
    ALSO(0x013D92, obj_goto_delete_013D92, obj_goto_delete)                                        \
    ALSO(0x013DCA, obj_goto_delete_013DCA, obj_goto_delete)                                        \
    ALSO(0x01424E, obj_goto_delete_01424E, obj_goto_delete)                                        \
    ALSO(0x014346, obj_goto_delete_014346, obj_goto_delete)                                        \
    ALSO(0x0162BC, obj_goto_delete_0162BC, obj_goto_delete)                                        \
    ALSO(0x016AC4, obj_goto_delete_016AC4, obj_goto_delete)                                        \
    ALSO(0x017242, obj_goto_delete_017242, obj_goto_delete)                                        \
    ALSO(0x017A1E, obj_goto_delete_017A1E, obj_goto_delete)                                        \
    ALSO(0x017A70, obj_goto_delete_017A70, obj_goto_delete)                                        \
    ALSO(0x017AA4, obj_goto_delete_017AA4, obj_goto_delete)                                        \
    ALSO(0x01816A, obj_goto_delete_01816A, obj_goto_delete)                                        \
    ALSO(0x0181B8, obj_goto_delete_0181B8, obj_goto_delete)                                        \
    ALSO(0x0181F2, obj_goto_delete_0181F2, obj_goto_delete)                                        \
    ALSO(0x0185AA, obj_goto_delete_0185AA, obj_goto_delete)                                        \
    ALSO(0x018604, obj_goto_delete_018604, obj_goto_delete)                                        \
    ALSO(0x018638, obj_goto_delete_018638, obj_goto_delete)                                        \
    ALSO(0x01869E, obj_goto_delete_01869E, obj_goto_delete)                                        \
    ALSO(0x018744, obj_goto_delete_018744, obj_goto_delete)                                        \
    ALSO(0x018880, obj_goto_delete_018880, obj_goto_delete)                                        \
    ALSO(0x0188AC, obj_goto_delete_0188AC, obj_goto_delete)                                        \
    ALSO(0x0188B2, obj_goto_delete_0188B2, obj_goto_delete)                                        \
    ALSO(0x01951A, obj_goto_delete_01951A, obj_goto_delete)                                        \
    ALSO(0x019540, obj_goto_delete_019540, obj_goto_delete)                                        \
    ALSO(0x0195B8, obj_goto_delete_0195B8, obj_goto_delete)                                        \
    ALSO(0x01968C, obj_goto_delete_01968C, obj_goto_delete)                                        \
    ALSO(0x019774, obj_goto_delete_019774, obj_goto_delete)                                        \
    ALSO(0x01982C, obj_goto_delete_01982C, obj_goto_delete)                                        \
    ALSO(0x019D52, obj_goto_delete_019D52, obj_goto_delete)                                        \
    ALSO(0x01A448, obj_goto_delete_01A448, obj_goto_delete)
GAME_ROUTINES(LEVEL_OBJECTS_DELETE_STUBS)

// obj_goto_display_b: BRA.W obj_queue_display (10 cycles).
#define LEVEL_OBJECTS_DISPLAY_BRANCH_STUBS(X, ALSO)                                                \
    X(0x00567C, obj_goto_display_b)                                                                \
    ALSO(0x007C44, obj_goto_display_b_007C44, obj_goto_display_b)                                  \
    ALSO(0x009118, obj_goto_display_b_009118, obj_goto_display_b)                                  \
    ALSO(0x00C56E, obj_goto_display_b_00C56E, obj_goto_display_b)                                  \
    ALSO(0x00C63E, obj_goto_display_b_00C63E, obj_goto_display_b)                                  \
    ALSO(0x00C6F0, obj_goto_display_b_00C6F0, obj_goto_display_b)                                  \
    ALSO(0x00C88E, obj_goto_display_b_00C88E, obj_goto_display_b)                                  \
    ALSO(0x00C92A, obj_goto_display_b_00C92A, obj_goto_display_b)                                  \
    ALSO(0x00C9E2, obj_goto_display_b_00C9E2, obj_goto_display_b)                                  \
    ALSO(0x010952, obj_goto_display_b_010952, obj_goto_display_b)                                  \
    ALSO(0x012366, obj_goto_display_b_012366, obj_goto_display_b)
GAME_ROUTINES(LEVEL_OBJECTS_DISPLAY_BRANCH_STUBS)

// obj_goto_delete_b: BRA.W obj_delete (10 cycles).
#define LEVEL_OBJECTS_DELETE_BRANCH_STUBS(X, ALSO)                                                 \
    X(0x0080F6, obj_goto_delete_b)                                                                 \
    ALSO(0x009C72, obj_goto_delete_b_009C72, obj_goto_delete_b)                                    \
    ALSO(0x009E02, obj_goto_delete_b_009E02, obj_goto_delete_b)                                    \
    ALSO(0x009ED2, obj_goto_delete_b_009ED2, obj_goto_delete_b)                                    \
    ALSO(0x009F86, obj_goto_delete_b_009F86, obj_goto_delete_b)                                    \
    ALSO(0x00B3CE, obj_goto_delete_b_00B3CE, obj_goto_delete_b)                                    \
    ALSO(0x00C434, obj_goto_delete_b_00C434, obj_goto_delete_b)                                    \
    ALSO(0x00DF16, obj_goto_delete_b_00DF16, obj_goto_delete_b)                                    \
    ALSO(0x00E0A0, obj_goto_delete_b_00E0A0, obj_goto_delete_b)                                    \
    ALSO(0x00E4C0, obj_goto_delete_b_00E4C0, obj_goto_delete_b)                                    \
    ALSO(0x00F05A, obj_goto_delete_b_00F05A, obj_goto_delete_b)                                    \
    ALSO(0x00F1B4, obj_goto_delete_b_00F1B4, obj_goto_delete_b)                                    \
    ALSO(0x00F77E, obj_goto_delete_b_00F77E, obj_goto_delete_b)                                    \
    ALSO(0x011E56, obj_goto_delete_b_011E56, obj_goto_delete_b)                                    \
    ALSO(0x01280E, obj_goto_delete_b_01280E, obj_goto_delete_b)
GAME_ROUTINES(LEVEL_OBJECTS_DELETE_BRANCH_STUBS)

// ---- Platform landing, standing and leaving -------------------------------------------------

// Failed landing tests and platform_attach_player end at the bare return $00751E.
#define LEVEL_OBJECTS_PLATFORM_RIDE_ROUTINES(X, ALSO)                                              \
    X(0x00744C, platform_check_land)                                                               \
    X(0x00746E, platform_check_land_no_x)                                                          \
    X(0x007474, platform_check_land_top)                                                           \
    X(0x0074AE, platform_attach_player)                                                            \
    X(0x007520, platform_check_land_sloped)                                                        \
    X(0x00755C, platform_check_land_height)                                                        \
    X(0x0075C0, platform_check_leave)                                                              \
    X(0x0075C2, platform_check_leave_range)
GAME_ROUTINES(LEVEL_OBJECTS_PLATFORM_RIDE_ROUTINES)

// ---- Carrying a standing player ----------------------------------------------------------------

// The sloped carry returns through the bare return $00856E.
#define LEVEL_OBJECTS_PLATFORM_CARRY_ROUTINES(X, ALSO)                                             \
    X(0x007B22, platform_carry_player_h)                                                           \
    X(0x007B2E, platform_carry_player)                                                             \
    X(0x007B3A, platform_carry_common)                                                             \
    X(0x00852A, platform_carry_player_sloped)
GAME_ROUTINES(LEVEL_OBJECTS_PLATFORM_CARRY_ROUTINES)

// ---- Scenery and press switch
// ---------------------------------------------------------------------

#define LEVEL_OBJECTS_SCENERY_ROUTINES(X, ALSO)                                                    \
    X(0x0087CA, obj_scenery)                                                                       \
    X(0x0087DC, obj_scenery_init)                                                                  \
    X(0x00880C, obj_scenery_range_check)                                                           \
    X(0x00885E, obj_press_switch)                                                                  \
    X(0x008872, obj_press_switch_init)                                                             \
    X(0x00889C, obj_press_switch_main)                                                             \
    X(0x0088B6, obj_press_switch_display)                                                          \
    X(0x0088DA, obj_press_switch_delete)                                                           \
    X(0x0088E0, press_switch_test_player)                                                          \
    X(0x008918, press_switch_none)
GAME_ROUTINES(LEVEL_OBJECTS_SCENERY_ROUTINES)

// ---- Proximity door and push contact
// ----------------------------------------------------------------

#define LEVEL_OBJECTS_DOOR_ROUTINES(X, ALSO)                                                       \
    X(0x008934, obj_proximity_door)                                                                \
    X(0x008946, obj_proximity_door_init)                                                           \
    X(0x00896A, obj_proximity_door_main)                                                           \
    X(0x0089A2, obj_proximity_door_open)                                                           \
    X(0x0089A8, obj_proximity_door_solid)                                                          \
    X(0x008A62, obj_push_contact)                                                                  \
    X(0x008ADA, obj_push_contact_test)
GAME_ROUTINES(LEVEL_OBJECTS_DOOR_ROUTINES)

// ---- Dispatch rows ------------------------------------------------------------------------------

inline constexpr DispatchEntry level_objects_1_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_DISPLAY_STUBS)             // jumps to obj_queue_display
    GAME_ROWS(LEVEL_OBJECTS_DELETE_STUBS)              // jumps to obj_delete
    GAME_ROWS(LEVEL_OBJECTS_DISPLAY_BRANCH_STUBS)      // branches to obj_queue_display
    GAME_ROWS(LEVEL_OBJECTS_DELETE_BRANCH_STUBS)       // branches to obj_delete
    GAME_ROWS(LEVEL_OBJECTS_PLATFORM_RIDE_ROUTINES)    // landing and leaving
    GAME_ROWS(LEVEL_OBJECTS_PLATFORM_CARRY_ROUTINES)   // carrying
    GAME_ROWS(LEVEL_OBJECTS_SCENERY_ROUTINES)          // scenery and press switch
    GAME_ROWS(LEVEL_OBJECTS_DOOR_ROUTINES)             // door and push contact
};

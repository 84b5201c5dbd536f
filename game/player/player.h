// player.h — the player character (object type 1 in slot 0) and the level terrain as the
// game's code sees it: the player's record fields and status bits, its per-frame control
// and movement-mode handlers, the terrain block lookup and height-map probes, the
// player's ground sensors, the probes that level objects use, and the level bounds.
//
// Record: the player is an ObjRecord (objects/obj_record.h) at obj0 ($FFD000); its own meaning
//   of status (PlayerStatusBits, objects/contact.h) and of the work bytes +$30..+$3E is
//   named below.
// Entry and control frame (player_entry.cpp): player_entry hands the slot to the
//   placement mode or dispatches by routine through player_routine_table; player_init
//   sets the drawing fields and the speed constants; player_control runs the placement
//   key, the controller copy, one movement-mode handler chosen by status & 6 through
//   player_mode_table, and the per-frame steps in their fixed order.
// Terrain (terrain_probe.cpp): terrain_get_block turns a level position (D2 y, D3 x) into
//   the address of its BlockWord in A1; terrain_find_floor / terrain_find_wall measure
//   the signed distance to the surface (D1) in the direction A3 and D6 give, read at most
//   two blocks and write the surface angle to the byte at A4. D5 names the BlockWord
//   solidity bit. D2, D3, D5, D6, A3, A4 come back unchanged.
// Ground sensors (terrain_sensors.cpp): terrain_player_sensors picks one of four
//   quadrants by the player's angle, probes with two sensors, keeps the nearer surface
//   (terrain_pick_sensor writes angle) and moves the player onto it, or lets him leave
//   the ground where it drops away by more than 14 pixels.
// Object probes (obj_terrain.cpp): floor, ceiling and wall distance of any object in A0,
//   D1 the distance and D3.b the angle (an odd angle snaps to the probe's own quarter).
// Bounds (player_bounds.cpp): player_bounds holds the next x inside the camera limits and
//   kills the player below the bottom limit (one zone and act leaves into another act).
// Neighbours: movement, timers, water, animation, frame tiles, loops and the placement
//   mode, each in its own header.
// Overruns kept as the game has them (all inside the console's memory map): the lookup
//   takes any chunk number of the layout without a bounds test, and a loop cell byte of
//   exactly $80 on loop plane 0 yields an odd address in the system area ($FFFExx);
//   a word read there reads the two bytes from that address on.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/obj_record.h"
#include "routines.h"

// ======== Shared by every player routine =========================================================

// ---- Player record fields (the work bytes of slot 0) --------------------------------------------

inline constexpr std::uint32_t obj_x_fraction = obj_x + 2;   // word: x's 1/65536 pixels

// Movement mode: status & 6 (0 ground, 2 air, 4 rolled on the ground, 6 rolled in the air).
inline constexpr std::uint8_t player_mode_mask = 0x06;

// ---- Values player_init sets --------------------------------------------------------------------

inline constexpr std::uint8_t player_half_height = 0x13;
inline constexpr std::uint8_t player_half_width = 9;
inline constexpr std::uint16_t player_tile_base = 0x0780;   // tile $780 (VRAM $F000), palette 0
inline constexpr std::uint8_t player_draw_level = 2;
inline constexpr std::uint8_t player_draw_width = 0x18;
inline constexpr std::uint8_t player_draw_flags = 4;   // camera frame 1, no flips, loop plane 0

// ---- Game RAM -----------------------------------------------------------------------------------

// The normal values of the speed words (player_move.h).
inline constexpr std::uint16_t player_top_speed_normal = 0x600;
inline constexpr std::uint16_t player_accel_normal = 0xC;
inline constexpr std::uint16_t player_decel_normal = 0x80;

// ---- ROM tables (the user's image) --------------------------------------------------------------

// Signed word offsets from the table: routine 0, 2, 4, 6, 8.
inline constexpr std::uint32_t player_routine_table = 0x012BF2;
// Signed word offsets from the table, indexed by status & 6.
inline constexpr std::uint32_t player_mode_table = 0x012CC0;
// The player's SpriteMapTable.
inline constexpr std::uint32_t player_map_table = 0x0211E2;

// ======== Entry and control frame ================================================================

#define PLAYER_ENTRY_ROUTINES(X, ALSO) \
    X(0x012BD8, player_entry)          \
    X(0x012BE4, player_dispatch)       \
    X(0x012BFC, player_init)           \
    X(0x012C3E, player_control)        \
    X(0x012E18, player_mode_ground)    \
    X(0x012E3C, player_mode_air)       \
    X(0x012E66, player_mode_roll)      \
    X(0x012E86, player_mode_air_roll)
GAME_ROUTINES(PLAYER_ENTRY_ROUTINES)

// Gravity under water: the air handlers take this off yvel after obj_move_fall.
inline constexpr std::uint16_t player_water_lift = 0x28;

// ======== Level bounds ===========================================================================

inline constexpr std::uint16_t player_bound_left_margin = 0x10;     // from bound_left
inline constexpr std::uint16_t player_bound_right_boss = 0x128;     // from bound_right in a fight
inline constexpr std::uint16_t player_bound_right_extra = 0x40;     // ... and the more without one
inline constexpr std::uint16_t player_bound_bottom_margin = 0xE0;   // from bound_bottom: 224 lines
// Falling out of the bottom of zone:act $0501 at x $2000 or more goes on in $0103.
inline constexpr std::uint16_t zone_act_bottom_exit = 0x0501;
inline constexpr std::uint16_t zone_act_bottom_exit_x = 0x2000;
inline constexpr std::uint16_t zone_act_bottom_exit_target = 0x0103;

#define PLAYER_BOUNDS_ROUTINES(X, ALSO) X(0x013304, player_bounds)
GAME_ROUTINES(PLAYER_BOUNDS_ROUTINES)

// ======== Terrain block lookup and height-map probes =============================================

// BlockWord: bits 0-10 block number, 11 x-flip, 12 y-flip, 13 and 14 the solidity bits
// that probes with D5 = $D or $E test.
inline constexpr std::uint16_t block_number_mask = 0x07FF;
inline constexpr std::uint8_t block_bit_xflip = 11;
inline constexpr std::uint8_t block_bit_yflip = 12;
inline constexpr std::uint8_t block_bit_solid_top = 13;     // floors (D5 = $D)
inline constexpr std::uint8_t block_bit_solid_sides = 14;   // walls and ceilings (D5 = $E)

// Probe set-up: the step to the next block (A3) and the flip mask (D6).
inline constexpr std::int16_t probe_step_forward = 0x10;   // down or right
inline constexpr std::int16_t probe_step_back = -0x10;     // up or left
inline constexpr std::uint16_t probe_flip_none = 0x0000;
inline constexpr std::uint16_t probe_flip_up = 0x1000;
inline constexpr std::uint16_t probe_flip_left = 0x0800;
inline constexpr std::uint16_t probe_mirror_mask = 0x000F;   // coordinate ^ $F: from the far side

// Game RAM.
inline constexpr std::uint32_t terrain_empty_word = 0xFFFF00;   // word: the lookup of an empty cell

// Layout cells: a byte of $80 and above is a loop cell; on loop plane 1 its chunk is the
// next one, except that chunk $29 becomes $51.
inline constexpr std::uint8_t layout_cell_chunk_mask = 0x7F;
inline constexpr std::uint8_t loop_chunk_skipped = 0x29;
inline constexpr std::uint8_t loop_chunk_instead = 0x51;

// ROM tables (the user's image), indexed by the collision index c.
inline constexpr std::uint32_t terrain_angle_table = 0x062900;    // byte c: surface angle
inline constexpr std::uint32_t terrain_height_table = 0x062A00;   // 16 signed bytes: columns
inline constexpr std::uint32_t terrain_width_table = 0x063A00;    // 16 signed bytes: rows
inline constexpr std::uint8_t terrain_full_column = 0x10;

// The second-block routine of the horizontal probe is one piece of 68000 code reached at
// four places; passages between them are tail jumps by address.
#define PLAYER_TERRAIN_ROUTINES(X, ALSO)    \
    X(0x01495C, terrain_get_block)          \
    X(0x0149CE, terrain_find_floor)         \
    X(0x014A74, terrain_floor_second_block) \
    X(0x014B0C, terrain_find_wall)          \
    X(0x014BB4, terrain_wall_second_block)  \
    X(0x014BC6, terrain_wall_second_empty)  \
    X(0x014BD4, terrain_wall_second_solid)  \
    X(0x014C26, terrain_wall_second_width)
GAME_ROUTINES(PLAYER_TERRAIN_ROUTINES)

// ======== Player ground sensors ==================================================================

// The settle step: a surface farther than this (either way) is not followed.
inline constexpr std::int16_t sensor_follow_limit = 0xE;
inline constexpr std::uint8_t sensor_angle_preset = 3;   // odd: "no surface met"

// The floor case and the ceiling end at game_shared_rts_0146E6, the walls at game_shared_rts_01470A
// (game_shared_rts, system/startup.h) when the surface lies deeper than the limit.
#define PLAYER_GROUND_SENSOR_ROUTINES(X, ALSO) \
    X(0x0145EE, terrain_player_sensors)        \
    X(0x014750, terrain_pick_sensor)           \
    X(0x01477C, terrain_player_right_wall)     \
    X(0x014818, terrain_player_ceiling)        \
    X(0x0148BA, terrain_player_left_wall)
GAME_ROUTINES(PLAYER_GROUND_SENSOR_ROUTINES)

// ======== Object terrain probes ==================================================================

// The angle an odd probe angle snaps to.
inline constexpr std::uint8_t probe_snap_floor = 0x00;
inline constexpr std::uint8_t probe_snap_right = 0xC0;
inline constexpr std::uint8_t probe_snap_ceiling = 0x80;
inline constexpr std::uint8_t probe_snap_left = 0x40;

#define PLAYER_OBJECT_PROBE_ROUTINES(X, ALSO) \
    X(0x014E18, obj_floor_distance)           \
    X(0x014E1C, obj_floor_distance_at)        \
    X(0x014EDA, obj_wall_distance_right)      \
    X(0x014F9E, obj_ceiling_distance)         \
    X(0x01506C, obj_wall_distance_left)
GAME_ROUTINES(PLAYER_OBJECT_PROBE_ROUTINES)

// ======== Dispatch rows ==========================================================================

inline constexpr DispatchEntry player_terrain_rows[] = {
    GAME_ROWS(PLAYER_ENTRY_ROUTINES)           // entry, init, control frame, mode handlers
    GAME_ROWS(PLAYER_BOUNDS_ROUTINES)          // level bounds
    GAME_ROWS(PLAYER_TERRAIN_ROUTINES)         // block lookup and height-map probes
    GAME_ROWS(PLAYER_GROUND_SENSOR_ROUTINES)   // the player's ground sensors
    GAME_ROWS(PLAYER_OBJECT_PROBE_ROUTINES)    // the level objects' probes
};

// The per-frame upkeep, animation, frame tiles, hurt and death, and loops.

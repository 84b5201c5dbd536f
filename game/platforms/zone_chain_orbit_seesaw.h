// zone_chain_orbit_seesaw.h — the zone platform and its movement types, the
// rotating chain, the dropping and orbiting platforms, the grab handle and the seesaw.
//
// Zone platform (zone_platform.cpp): a solid block of eight sizes; its per-frame routine
//   calls one of fourteen movement types through zone_platform_types (A0 the block, D0 the
//   type x 2, D1 the table word), then makes it solid while it was drawn and tests its base
//   x against the camera. Switch-driven blocks keep their finished travel in bit 0 of their
//   respawn_flags byte. Ten of the types are entered through one cartridge instruction
//   ahead of their translated entry (D1 for the y oscillation and the squares, the flags
//   of a TST.B $38(A0) for the switch types and the slide); that instruction belongs to no
//   translated routine, so a call through the table to it goes to the dispatch miss.
// Rotating chain (rotating_chain.cpp): the placed object is the outer piece and creates up
//   to seven links of its own type, listing their slot numbers from +$2A; it places every
//   piece on the spoke each frame and deletes them all when its centre leaves the range.
// Dropping platform (dropping_platform.cpp): size and travel from ROM tables, movements
//   through dropping_platform_moves; the bodies' inputs come from the travel profile and
//   bytes ahead of each body that no translated routine covers. Variant bit 7 makes an
//   invisible spawner of type $59.
// Orbiting platform (orbiting_platform.cpp): x and y offsets from oscillators 8 and 9.
// Grab handle (grab_handle.cpp): catches the player 20 pixels to its right and holds him
//   until A, B or C or its hold time; ends every frame at obj_goto_display_or_despawn.
// Seesaw (seesaw.cpp): type $5E, the board (routines 0-4) and its weight ball (6-10).
//
// Changed from the cartridge's behaviour, where it would act on a record it no longer
// owns: a dropping platform that its upward body deleted goes the delete way of the
// range test (the cleared record is never queued for display), and a seesaw ball skips
// its routine in the frame in which its board has gone out of range (and been deleted),
// so it never reads or writes the board's slot then.
// Overruns kept (they stay in the cartridge image): a zone platform type above 13, a
// dropping-platform movement type above 9 and an orbiting-platform variant with bit 3 set
// read their word past the type table (code of the first type) and jump there.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "level/level.h"                     // osc_* values, zone_push_block
#include "objects/contact.h"                 // player_ctrl_lock, obj_solid_contact
#include "objects/display_or_despawn.h"      // obj_display_or_despawn
#include "objects/display_or_despawn.h"      // obj_goto_display_or_despawn
#include "objects/endings_platform_ride.h"   // switch_flags, the platform routines
#include "objects/obj.h"
#include "routines.h"
#include "system/services.h"     // math_sine_cosine, snd_request_b
#include "system/startup.h"      // game_shared_rts
#include "system/system_ram.h"   // zone, joy_press, pad1_held

// ---- Game RAM ---------------------------------------------------------------------------------

inline constexpr std::uint32_t player_yvel = obj0 + obj_yvel;   // word

// ---- Record fields ----------------------------------------------------------------------------

// Zone platform.
inline constexpr std::uint32_t zone_platform_base_y = 0x30;    // word
inline constexpr std::uint32_t zone_platform_base_x = 0x34;    // word; the range test's x
inline constexpr std::uint32_t zone_platform_started = 0x38;   // byte: switch travel under way
inline constexpr std::uint32_t zone_platform_travel = 0x3A;    // word: offset, or slide count
inline constexpr std::uint32_t zone_platform_switch = 0x3C;    // byte: switch number 0-15
// Rotating chain.
inline constexpr std::uint32_t chain_link_count = 0x29;   // byte: links created
inline constexpr std::uint32_t chain_slots = 0x2A;        // bytes: links' slots, then its own
inline constexpr std::uint32_t chain_centre_y = 0x38;     // word
inline constexpr std::uint32_t chain_centre_x = 0x3A;     // word
inline constexpr std::uint32_t chain_distance = 0x3C;     // byte: pixels from the centre
inline constexpr std::uint32_t chain_speed = 0x3E;        // word: 1/256 angle step per frame
// Dropping platform.
inline constexpr std::uint32_t drop_base_y = 0x30;      // word
inline constexpr std::uint32_t drop_base_x = 0x32;      // word; the range test's x
inline constexpr std::uint32_t drop_offset = 0x34;      // long 16.16
inline constexpr std::uint32_t drop_speed = 0x38;       // word
inline constexpr std::uint32_t drop_braking = 0x3A;     // byte
inline constexpr std::uint32_t drop_distance = 0x3C;    // word; the spawner's countdown
inline constexpr std::uint32_t spawner_period = 0x3E;   // word
// Orbiting platform.
inline constexpr std::uint32_t orbit_base_y = 0x30;   // word
inline constexpr std::uint32_t orbit_base_x = 0x32;   // word; the range test's x
// Grab handle.
inline constexpr std::uint32_t grab_timer = 0x30;     // word: frames left while holding
inline constexpr std::uint32_t grab_holding = 0x32;   // byte
// Seesaw board and ball.
inline constexpr std::uint32_t seesaw_centre_x = 0x30;     // word (board and ball)
inline constexpr std::uint32_t seesaw_land_speed = 0x38;   // word: board, the player's yvel
inline constexpr std::uint32_t seesaw_target = 0x3A;       // byte: board target, ball's end
inline constexpr std::uint32_t seesaw_board_y = 0x34;      // word: ball
inline constexpr std::uint32_t seesaw_board = 0x3C;        // long: ball, its board's address

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t zone_platform_routines = 0x010294;   // 2 word offsets
inline constexpr std::uint32_t zone_platform_sizes = 0x010298;      // 8 x {draw_width, half_height}
inline constexpr std::uint32_t zone_platform_types = 0x0103D6;      // 14 word offsets
inline constexpr std::uint32_t zone_platform_map = 0x010700;
inline constexpr std::uint32_t chain_routines = 0x010790;   // 3 word offsets
inline constexpr std::uint32_t chain_map = 0x010956;
inline constexpr std::uint32_t chain_map_ball = 0x01095E;   // zone 1
inline constexpr std::uint32_t drop_routines = 0x010B02;    // 4 word offsets
inline constexpr std::uint32_t drop_sizes = 0x010B0A;       // {draw_width, map_frame}
inline constexpr std::uint32_t drop_travels = 0x010B0C;     // {distance / 4, type}
inline constexpr std::uint32_t drop_moves = 0x010BEA;       // word offsets by type
inline constexpr std::uint32_t drop_map = 0x010D48;
inline constexpr std::uint32_t orbit_routines = 0x010D8A;   // 3 word offsets
inline constexpr std::uint32_t orbit_kinds = 0x010E00;      // 2 word offsets
inline constexpr std::uint32_t orbit_map = 0x010E82;
inline constexpr std::uint32_t grab_routines = 0x011214;   // 3 word offsets
inline constexpr std::uint32_t grab_map = 0x011322;
inline constexpr std::uint32_t seesaw_routines = 0x011670;         // 6 word offsets
inline constexpr std::uint32_t seesaw_ball_offsets = 0x01193A;     // 5 signed words
inline constexpr std::uint32_t seesaw_heights_tilted = 0x011944;   // 48 bytes
inline constexpr std::uint32_t seesaw_heights_level = 0x011974;    // 48 bytes
inline constexpr std::uint32_t seesaw_map = 0x0119A4;
inline constexpr std::uint32_t seesaw_ball_map = 0x0119E6;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t zone_platform_tile_base = 0x4000;
inline constexpr std::uint16_t zone_platform_tile_base_z1 = 0x43C4;
inline constexpr std::uint16_t zone_platform_slide_length = 0x380;
inline constexpr std::uint16_t zone_platform_x_travel = 0x80;
inline constexpr std::uint16_t zone_zero_act_zero = 0x0100;   // zone:act word of zone 1, act 0
inline constexpr std::uint16_t chain_tile_base = 0x03BA;
inline constexpr std::uint16_t chain_tile_base_z1 = 0x0310;
inline constexpr std::uint16_t drop_tile_base = 0x4000;
inline constexpr std::uint16_t drop_top_speed = 0x800;
inline constexpr std::uint8_t drop_spawn_type = 0x59;
inline constexpr std::uint16_t orbit_tile_base = 0x4000;
inline constexpr std::uint16_t grab_tile_base = 0x43DE;
inline constexpr std::uint8_t grab_anim_hang = 0x11;
inline constexpr std::uint16_t seesaw_tile_base = 0x0374;
inline constexpr std::uint16_t seesaw_ball_tile_base = 0x04F0;
inline constexpr std::uint8_t obj_id_seesaw = 0x5E;
inline constexpr std::uint8_t seesaw_anim_launch = 0x10;
inline constexpr std::uint8_t sound_seesaw_launch = 0xCC;

// ---- Routines ---------------------------------------------------------------------------------

// Zone platform; the still type is the bare return $0103F2 (system/startup.h).
#define LEVEL_OBJECTS_ZONE_PLATFORM_ROUTINES(X, ALSO)                                              \
    X(0x010286, obj_zone_platform)                                                                 \
    X(0x0102A8, obj_zone_platform_init)                                                            \
    X(0x01037C, obj_zone_platform_update)                                                          \
    X(0x0103F4, obj_zone_platform_osc2_x)                                                          \
    X(0x010400, obj_zone_platform_osc7_x)                                                          \
    X(0x010404, obj_zone_platform_osc7_x_load)                                                     \
    X(0x01040A, obj_zone_platform_osc_x)                                                           \
    X(0x010422, obj_zone_platform_osc2_y)                                                          \
    X(0x010426, obj_zone_platform_osc2_y_load)                                                     \
    X(0x010432, obj_zone_platform_osc7_y)                                                          \
    X(0x010438, obj_zone_platform_osc_y)                                                           \
    X(0x010454, obj_zone_platform_retract_y)                                                       \
    X(0x0104E8, obj_zone_platform_extend_y)                                                        \
    X(0x01054C, obj_zone_platform_slide)                                                           \
    X(0x01057E, obj_zone_platform_retract_x)                                                       \
    X(0x0105E0, obj_zone_platform_extend_x)                                                        \
    X(0x010644, obj_zone_platform_square_osc10)                                                    \
    X(0x010656, obj_zone_platform_square_osc11)                                                    \
    X(0x010666, obj_zone_platform_square_osc12)                                                    \
    X(0x010676, obj_zone_platform_square_osc13)                                                    \
    X(0x010680, obj_zone_platform_square)
GAME_ROUTINES(LEVEL_OBJECTS_ZONE_PLATFORM_ROUTINES)

// Rotating chain; the links' routine is the display branch $010952
// (objects/endings_platform_ride.h).
#define LEVEL_OBJECTS_CHAIN_ROUTINES(X, ALSO)                                                      \
    X(0x010782, obj_rotating_chain)                                                                \
    X(0x010796, obj_rotating_chain_init)                                                           \
    X(0x0108B6, obj_rotating_chain_update)                                                         \
    X(0x0108BE, obj_rotating_chain_place)                                                          \
    X(0x010910, obj_rotating_chain_despawn)
GAME_ROUTINES(LEVEL_OBJECTS_CHAIN_ROUTINES)

// Dropping platform; the waiting kind's return is the bare return $010C0C.
#define LEVEL_OBJECTS_DROPPING_ROUTINES(X, ALSO)                                                   \
    X(0x010AD2, obj_dropping_platform)                                                             \
    X(0x010B2A, obj_dropping_platform_init)                                                        \
    X(0x010BA2, obj_dropping_platform_idle)                                                        \
    X(0x010BB2, obj_dropping_platform_ridden)                                                      \
    X(0x010BD6, obj_dropping_platform_move)                                                        \
    X(0x010BFE, obj_dropping_platform_still)                                                       \
    X(0x010C00, obj_dropping_platform_wait)                                                        \
    X(0x010C08, obj_dropping_platform_next_type)                                                   \
    X(0x010C2A, obj_dropping_platform_place_down)                                                  \
    X(0x010C3C, obj_dropping_platform_place_up_right)                                              \
    X(0x010C5E, obj_dropping_platform_place_down_left)                                             \
    X(0x010C80, obj_dropping_platform_place_up)                                                    \
    X(0x010CB2, obj_dropping_platform_travel)                                                      \
    X(0x010CFC, obj_dropping_platform_spawner)
GAME_ROUTINES(LEVEL_OBJECTS_DROPPING_ROUTINES)

#define LEVEL_OBJECTS_ORBITING_ROUTINES(X, ALSO)                                                   \
    X(0x010D5A, obj_orbiting_platform)                                                             \
    X(0x010D90, obj_orbiting_platform_init)                                                        \
    X(0x010DC0, obj_orbiting_platform_idle)                                                        \
    X(0x010DD0, obj_orbiting_platform_ridden)                                                      \
    X(0x010DEC, obj_orbiting_platform_move)                                                        \
    X(0x010E04, obj_orbiting_platform_kind_a)                                                      \
    X(0x010E42, obj_orbiting_platform_kind_b)
GAME_ROUTINES(LEVEL_OBJECTS_ORBITING_ROUTINES)

// Grab handle; the spent routine is obj_goto_display_or_despawn ($01131E).
#define LEVEL_OBJECTS_GRAB_HANDLE_ROUTINES(X, ALSO)                                                \
    X(0x011206, obj_grab_handle)                                                                   \
    X(0x01121A, obj_grab_handle_init)                                                              \
    X(0x011252, obj_grab_handle_update)
GAME_ROUTINES(LEVEL_OBJECTS_GRAB_HANDLE_ROUTINES)

// Seesaw; the ball's landing ends at the bare return $011938.
#define LEVEL_OBJECTS_SEESAW_ROUTINES(X, ALSO)                                                     \
    X(0x01163C, obj_seesaw)                                                                        \
    X(0x01167C, obj_seesaw_init)                                                                   \
    X(0x0116E6, obj_seesaw_idle)                                                                   \
    X(0x011718, obj_seesaw_ridden)                                                                 \
    X(0x01174A, obj_seesaw_tilt_to_player)                                                         \
    X(0x011766, obj_seesaw_step_frame)                                                             \
    X(0x011792, obj_seesaw_ball_init)                                                              \
    X(0x0117E8, obj_seesaw_ball_rest)                                                              \
    X(0x01187C, obj_seesaw_ball_flight)                                                            \
    X(0x0118D8, obj_seesaw_ball_land)
GAME_ROUTINES(LEVEL_OBJECTS_SEESAW_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry level_objects_4_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_ZONE_PLATFORM_ROUTINES)   // zone platform and its movement types
    GAME_ROWS(LEVEL_OBJECTS_CHAIN_ROUTINES)           // rotating chain
    GAME_ROWS(LEVEL_OBJECTS_DROPPING_ROUTINES)        // dropping platform and spawner
    GAME_ROWS(LEVEL_OBJECTS_ORBITING_ROUTINES)        // orbiting platform
    GAME_ROWS(LEVEL_OBJECTS_GRAB_HANDLE_ROUTINES)     // grab handle
    GAME_ROWS(LEVEL_OBJECTS_SEESAW_ROUTINES)          // seesaw board and ball
};

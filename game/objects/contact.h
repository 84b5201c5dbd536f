// contact.h — how objects meet the player: solid-object contact (landing on, standing on
// and being carried by an object, pushing against its sides, bumping or being crushed by
// its underside), the player's touch response against touchable objects, and the
// player's hurt and death.
//
// Solid contact: obj_solid_contact / _always / _heightmap with A0 = the object and the
//   box in D1 (half width) and D2 (half height); D4 returns 0 (nothing, or standing),
//   1 (side) or -1 (top, bottom, crush), set last by MOVEQ so the flags match. The
//   contact state lives in the two records (status bits 3 and 5 of both, the object's
//   routine2, the player's ride_slot). The chain from $00F9D6 to $00FC92 is one piece of
//   68000 code cut at its branch targets: every entry below is a routine of its own and
//   passages between them are tail jumps by address. result_d4_zero also serves the
//   landing's failure exit ($00FC28), and the bonus stage ends two of its routines with
//   copies of result_d4_zero and result_d4_minus1 ($01BDC4, $01BE58): each is one body
//   with several entries.
// Touch response: player_touch_objects with A0 = the player scans slots 32-127 and hands
//   the first overlapping touchable object (A1) to its category's handler.
// Hurt and death: player_hit (A2 = the object that hurts) and player_kill.
// Neighbours: platform_carry_player_h (platforms/platform_ride.h), score_add_points
//   (level/hud.h), player_land (player/player_move.h).
// Faithful oddities kept on purpose: the no-contact path of the drawn test writes
//   through whatever A1 holds on entry; player_hit's second compare of the hurting
//   object's obj_id can never hold, so a hit always requests sound $A3.
// Not here: what the player's routines 4 and 6 do afterwards, and each object family's
//   reaction to the fields the handlers change.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Player record fields and status bits --------------------------------------------------

inline constexpr std::uint32_t obj_death_y = 0x38;   // word: the player's y when it died

// PlayerStatusBits: the player's own status bits.
inline constexpr std::uint8_t player_status_in_air = 1;
inline constexpr std::uint8_t player_status_rolled = 2;
inline constexpr std::uint8_t player_status_on_object = 3;
inline constexpr std::uint8_t player_status_pushing = 5;
inline constexpr std::uint8_t player_status_underwater = 6;

inline constexpr std::uint8_t player_anim_rolled = 2;   // anim_id of the rolled-up player
inline constexpr std::uint8_t player_anim_hurt = 0x1A;
inline constexpr std::uint8_t player_anim_death = 0x18;
inline constexpr std::uint8_t player_routine_hurt = 4;
inline constexpr std::uint8_t player_frame_ducking = 0x39;   // map_frame that shrinks the touch box
inline constexpr std::uint16_t player_blink_frames = 0x78;
inline constexpr std::uint16_t player_blink_no_collect = 90;   // items wait while blink_timer >= 90

// tile_base's high byte: bit 7 is the sprite priority bit.
inline constexpr std::uint8_t tile_base_priority_bit = 7;

// ---- Touch categories (touch_type bits 7-6; bits 5-0 the size index) -------------------------

inline constexpr std::uint8_t touch_cat_enemy = 0x00;
inline constexpr std::uint8_t touch_cat_item = 0x40;
inline constexpr std::uint8_t touch_cat_harm = 0x80;
inline constexpr std::uint8_t touch_cat_special = 0xC0;
inline constexpr std::uint8_t touch_cat_mask = 0xC0;
inline constexpr std::uint8_t touch_size_mask = 0x3F;
inline constexpr std::uint8_t touch_size_item_box = 0x06;
inline constexpr std::uint8_t touch_special_mark = 0x0B;
inline constexpr std::uint8_t touch_special_top_zone = 0x0C;
inline constexpr std::uint8_t touch_special_count_a = 0x17;
inline constexpr std::uint8_t touch_special_count_b = 0x21;

// ROM tables.
inline constexpr std::uint32_t touch_size_table = 0x01AE2C;     // per size index: half w, half h
inline constexpr std::uint32_t touch_points_table = 0x01AFD2;   // 4 words: chain points

inline constexpr std::uint8_t obj_id_explosion = 0x27;      // a destroyed enemy turns into it
inline constexpr std::uint8_t obj_id_ring_scatter = 0x37;   // created by a hit with rings
inline constexpr std::uint8_t obj_id_death_sound = 0x36;    // its kill requests sound $A6
inline constexpr std::uint8_t sound_hurt = 0xA3;
inline constexpr std::uint8_t sound_death_special = 0xA6;

// ---- Solid-object contact ---------------------------------------------------------------------

#define OBJECTS_SOLID_ROUTINES(X, ALSO)                   \
    X(0x00F9D6, obj_solid_contact)                        \
    X(0x00FA1C, obj_solid_contact_always)                 \
    X(0x00FA62, obj_solid_contact_heightmap)              \
    X(0x00FAC8, obj_solid_test_drawn)                     \
    X(0x00FAD0, obj_solid_test_overlap)                   \
    X(0x00FB0E, obj_solid_resolve)                        \
    X(0x00FB5E, obj_solid_side_right)                     \
    X(0x00FB64, obj_solid_side_stop)                      \
    X(0x00FB70, obj_solid_side_push)                      \
    X(0x00FB8C, obj_solid_side_nopush)                    \
    X(0x00FB92, obj_solid_no_contact)                     \
    X(0x00FBA0, obj_solid_clear_push)                     \
    X(0x00FBAC, result_d4_zero)                           \
    X(0x00FBB0, obj_solid_vertical)                       \
    X(0x00FBBC, obj_solid_bottom)                         \
    X(0x00FBD2, result_d4_minus1)                         \
    X(0x00FBD6, obj_solid_crush)                          \
    X(0x00FBEE, obj_solid_land)                           \
    ALSO(0x00FC28, result_d4_zero_00FC28, result_d4_zero) \
    X(0x00FC2C, obj_solid_attach_player)                  \
    ALSO(0x01BDC4, result_d4_zero_01BDC4, result_d4_zero) \
    ALSO(0x01BE58, result_d4_minus1_01BE58, result_d4_minus1)
GAME_ROUTINES(OBJECTS_SOLID_ROUTINES)

// ---- Touch response ---------------------------------------------------------------------------

#define OBJECTS_TOUCH_ROUTINES(X, ALSO) \
    X(0x01ADE4, player_touch_objects)   \
    X(0x01AEF4, touch_item_box)         \
    X(0x01AF30, touch_enemy)            \
    X(0x01AFDA, touch_mark_object)      \
    X(0x01AFE0, touch_harm)             \
    X(0x01B0F0, touch_special)
GAME_ROUTINES(OBJECTS_TOUCH_ROUTINES)

// ---- Hurt and death ---------------------------------------------------------------------------

#define OBJECTS_HURT_ROUTINES(X, ALSO) \
    X(0x01AFF4, player_hit)            \
    X(0x01B098, player_kill)
GAME_ROUTINES(OBJECTS_HURT_ROUTINES)

// ---- Dispatch rows ------------------------------------------------------------------------------

inline constexpr DispatchEntry objects_contact_rows[] = {
    GAME_ROWS(OBJECTS_SOLID_ROUTINES)   // solid contact
    GAME_ROWS(OBJECTS_TOUCH_ROUTINES)   // touch response
    GAME_ROWS(OBJECTS_HURT_ROUTINES)    // hurt and death
};

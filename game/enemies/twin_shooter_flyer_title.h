// twin_shooter_flyer_title.h — the first enemies of the levels and the title screen's sprites: the
// twin-shot walker ($1F) with its two projectiles, the missile-firing flyer and the
// missile ($23) it fires, the title emblem ($0E) and the title labels ($0F).
//
// Entry: every main takes the record in A0 and runs the routine its routine byte selects
//   from the family's ROM word table, by a computed jump (the label: a computed call,
//   then obj_queue_display). The walker and the flyer run their state (routine2) by a
//   computed call through a second table, animate and end in obj_display_or_despawn.
// Walker: falls onto the floor unseen, then stands (timer +$30) and walks at $80 per
//   frame, following the floor on every second frame and looking 16 pixels ahead on the
//   others; at every second end of a standing phase in which it was drawn it throws two
//   projectiles (type $1F started at routine 6, -$100 and +$100 sideways, -$400 up, with
//   gravity) instead of walking, and stands 60 frames more.
// Flyer: flies 128 frames at 4 pixels per frame, hovers 60, turns; once per flight, with
//   the player within $5F pixels in x while it is drawn, it hovers 30 frames, fires one
//   missile ($18 ahead, $1C below, diagonally down; start delay $E, parent = the flyer)
//   and hovers 60 more before it flies on.
// Missile: variant 0 waits out its start delay unseen, shows its launch until the
//   animation script moves it to the flight, and deletes itself while its parent has
//   become an enemy explosion ($27); in flight it turns into a small explosion once its
//   touch mark (status bit 7) is set. A non-zero variant flies at once and is deleted
//   after a sprite build that did not draw it. Both are deleted $E0 pixels below
//   bound_bottom (variant 0) or off screen (the other).
// Title sprites: in screen coordinates; the emblem waits 29 frames unseen, slides up 8
//   pixels per frame from y $DE to $96 and animates; a label animates (frames 0-1) or
//   stays still at one of two places (frame 2, frame 3).
// Neighbours: obj_floor_distance and obj_floor_distance_at (player/player.h),
//   obj_explosion_small (rewards.h), obj_display_or_despawn (objects/display_or_despawn.h).
// Overruns kept as the game has them (all inside the console's memory map): the missile
//   reads its parent's type at whatever address +$3C holds (a creator that leaves it 0
//   has it read the ROM's first byte); a title label with a routine byte its creator
//   left above 4 runs whatever the ROM word past its table names.
#pragma once

#include <cstdint>

#include "camera/camera.h"   // bound_bottom
#include "dispatch.h"
#include "items/rewards.h"                // obj_explosion_small, obj_id_explosion_small
#include "objects/contact.h"              // obj_id_explosion
#include "objects/display_or_despawn.h"   // obj_display_or_despawn
#include "objects/obj.h"
#include "player/player.h"   // obj_floor_distance, obj_floor_distance_at
#include "routines.h"
#include "system/startup.h"   // game_shared_rts_00A6F8

// ---- Record fields of these families ---------------------------------------------------------

// Twin-shot walker.
inline constexpr std::uint32_t twin_shooter_timer = 0x30;     // word: the state's frames left
inline constexpr std::uint32_t twin_shooter_toggles = 0x32;   // byte: bit 0 snap, bit 1 throw
inline constexpr std::uint8_t twin_shooter_toggle_snap = 0;
inline constexpr std::uint8_t twin_shooter_toggle_throw = 1;
// Missile-firing flyer.
inline constexpr std::uint32_t flyer_timer = 0x32;        // word: the state's frames left
inline constexpr std::uint32_t flyer_attack = 0x34;       // byte: 0 free, 2 pending, 1 done
inline constexpr std::uint8_t flyer_attack_pending = 1;   // the bit of the pending attack
// Missile.
inline constexpr std::uint32_t missile_delay = 0x32;    // word: frames before the launch
inline constexpr std::uint32_t missile_parent = 0x3C;   // long: the object that fired it
// Title emblem.
inline constexpr std::uint32_t title_emblem_delay = obj_type_byte_1f;   // byte

// ---- Object types -------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_twin_shooter = 0x1F;   // the walker and its projectiles
inline constexpr std::uint8_t obj_id_missile = 0x23;

// ---- ROM tables (the user's image) -------------------------------------------------------------

// Routine and state tables: signed word offsets from the table, one per index.
inline constexpr std::uint32_t twin_shooter_routines = 0x0094FE;
inline constexpr std::uint32_t twin_shooter_states = 0x009578;
inline constexpr std::uint32_t twin_shooter_anims = 0x00971A;
inline constexpr std::uint32_t twin_shooter_map = 0x009750;
inline constexpr std::uint32_t flyer_routines = 0x0097EC;
inline constexpr std::uint32_t flyer_states = 0x009838;
inline constexpr std::uint32_t missile_routines = 0x009940;
inline constexpr std::uint32_t flyer_anims = 0x009A18;
inline constexpr std::uint32_t missile_anims = 0x009A2A;
inline constexpr std::uint32_t flyer_map = 0x009A36;
inline constexpr std::uint32_t missile_map = 0x009B06;
inline constexpr std::uint32_t title_emblem_routines = 0x00A62A;
inline constexpr std::uint32_t title_label_routines = 0x00A6AE;
inline constexpr std::uint32_t title_emblem_anims = 0x00A704;
inline constexpr std::uint32_t title_label_anims = 0x00A712;
inline constexpr std::uint32_t title_label_map = 0x00A7C4;
inline constexpr std::uint32_t title_emblem_map = 0x00A888;

// ---- Values the families set -------------------------------------------------------------------

inline constexpr std::uint16_t twin_shooter_tile_base = 0x0400;
inline constexpr std::uint8_t twin_shooter_touch_type = 0x06;   // enemy, size 6
inline constexpr std::uint8_t twin_shooter_anim_throw = 6;
inline constexpr std::uint8_t twin_shooter_anim_walk = 3;   // + the slope animation
inline constexpr std::uint8_t twin_shooter_anim_shot = 7;
inline constexpr std::uint16_t twin_shooter_walk_speed = 0x80;
inline constexpr std::uint16_t twin_shooter_walk_frames = 0x7F;    // 128 frames
inline constexpr std::uint16_t twin_shooter_stand_frames = 0x3B;   // 60 frames
inline constexpr std::uint16_t twin_shooter_shot_xvel = 0x0100;
inline constexpr std::uint16_t twin_shooter_shot_yvel = 0xFC00;   // -$400
inline constexpr std::uint8_t projectile_touch_type = 0x87;       // harmful, size 7
inline constexpr std::uint16_t projectile_fall_limit = 0xE0;      // below bound_bottom

inline constexpr std::uint16_t flyer_tile_base = 0x0444;
inline constexpr std::uint8_t flyer_touch_type = 0x08;   // enemy, size 8
inline constexpr std::uint16_t flyer_speed = 0x400;
inline constexpr std::uint16_t flyer_flight_frames = 0x7F;   // 128 frames
inline constexpr std::uint16_t flyer_hover_frames = 0x3B;    // 60 frames
inline constexpr std::uint16_t flyer_aim_frames = 0x1D;      // 30 frames
inline constexpr std::uint16_t flyer_range = 0x60;           // player x distance that attacks
inline constexpr std::uint16_t flyer_missile_speed = 0x200;
inline constexpr std::uint16_t flyer_missile_dx = 0x18;
inline constexpr std::uint16_t flyer_missile_dy = 0x1C;
inline constexpr std::uint16_t flyer_missile_delay = 0x0E;   // 15 frames unseen

inline constexpr std::uint16_t missile_tile_base = 0x2444;
inline constexpr std::uint8_t missile_routine_flight_other = 8;   // a non-zero variant's flight

inline constexpr std::uint16_t title_emblem_x = 0xF0;
inline constexpr std::uint16_t title_emblem_start_y = 0xDE;
inline constexpr std::uint16_t title_emblem_end_y = 0x96;
inline constexpr std::uint16_t title_emblem_tile_base = 0x2300;
inline constexpr std::uint8_t title_emblem_wait_frames = 0x1D;
inline constexpr std::uint16_t title_label_x = 0xD0;
inline constexpr std::uint16_t title_label_y = 0x130;
inline constexpr std::uint16_t title_label_tile_base = 0x0200;
inline constexpr std::uint16_t title_label_b_x = 0x170;
inline constexpr std::uint16_t title_label_b_y = 0xF8;
inline constexpr std::uint16_t title_label_b_tile_base = 0x2510;

// ---- Twin-shot walker
// ----------------------------------------------------------------------------

#define LEVEL_OBJECTS_TWIN_SHOOTER_ROUTINES(X, ALSO)                                               \
    X(0x0094F0, obj_enemy_twin_shooter)                                                            \
    X(0x009508, twin_shooter_fall)                                                                 \
    X(0x00955C, twin_shooter_main)                                                                 \
    X(0x00957C, twin_shooter_stand)                                                                \
    X(0x00961A, twin_shooter_walk)                                                                 \
    X(0x009688, twin_shooter_slope_anim)                                                           \
    X(0x0096B8, twin_shooter_delete)                                                               \
    X(0x0096BE, twin_shooter_shot_init)                                                            \
    X(0x0096F4, twin_shooter_shot_fly)
GAME_ROUTINES(LEVEL_OBJECTS_TWIN_SHOOTER_ROUTINES)

// ---- Missile-firing flyer and missile
// ------------------------------------------------------------

#define LEVEL_OBJECTS_FLYER_ROUTINES(X, ALSO)                                                      \
    X(0x0097DE, obj_enemy_missile_flyer)                                                           \
    X(0x0097F2, flyer_init)                                                                        \
    X(0x00981C, flyer_main)                                                                        \
    X(0x00983C, flyer_hover)                                                                       \
    X(0x0098D2, flyer_fly)                                                                         \
    X(0x00992C, flyer_delete)                                                                      \
    X(0x009932, obj_missile)                                                                       \
    X(0x00994A, missile_wait)                                                                      \
    X(0x009994, missile_launch)                                                                    \
    X(0x0099A4, missile_check_parent)                                                              \
    X(0x0099B2, missile_fly)                                                                       \
    X(0x0099F8, missile_delete)                                                                    \
    X(0x0099FE, missile_fly_other)                                                                 \
    X(0x009A08, missile_show)
GAME_ROUTINES(LEVEL_OBJECTS_FLYER_ROUTINES)

// ---- Title emblem and labels (the still label's routine is the bare return $00A6F8) ------------

#define LEVEL_OBJECTS_TITLE_ROUTINES(X, ALSO)                                                      \
    X(0x00A61C, obj_title_emblem)                                                                  \
    X(0x00A632, title_emblem_init)                                                                 \
    X(0x00A666, title_emblem_wait)                                                                 \
    X(0x00A676, title_emblem_slide)                                                                \
    X(0x00A68C, title_emblem_animate)                                                              \
    X(0x00A69C, obj_title_label)                                                                   \
    X(0x00A6B4, title_label_init)                                                                  \
    X(0x00A6FA, title_label_animate)
GAME_ROUTINES(LEVEL_OBJECTS_TITLE_ROUTINES)

// ---- Dispatch rows ------------------------------------------------------------------------------

inline constexpr DispatchEntry level_objects_1_enemy_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_TWIN_SHOOTER_ROUTINES)   // twin-shot walker and its projectiles
    GAME_ROWS(LEVEL_OBJECTS_FLYER_ROUTINES)          // missile-firing flyer and missile
    GAME_ROWS(LEVEL_OBJECTS_TITLE_ROUTINES)          // title emblem and labels
};

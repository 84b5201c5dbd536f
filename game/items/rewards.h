// rewards.h — what a level hands the player: the explosions of destroyed objects, the
// freed creature with its points popup, the placed rings, the rings thrown out by a hit,
// the large ring with its flash, and the item box with its rising icon.
//
// Entry: every family's main takes the record in A0 and runs the routine that its
//   routine byte selects from the family's ROM word table: by a computed jump, or, for
//   the points popup and the item icon, by a computed call followed by obj_queue_display.
// Creation chain: touch_enemy turns an enemy into obj_enemy_explosion at routine 0,
//   which releases a freed creature ($28), whose init creates the points popup ($29)
//   unless a boss has been beaten; a broken item box creates its icon ($2E) and an
//   enemy explosion started at routine 2, which frees nothing.
// Rings: one layout entry lays out a group of 1-7 rings and remembers the collected
//   ones in its respawn_flags byte (bit n = ring n, bit 7 the layout's placed mark);
//   ring_collect counts one ring and gives the lives at 100 and 200 rings.
// Shared state: sync_anim1_frame spins the placed rings and the large ring,
//   sync_anim3_timer is the common lifetime of all thrown rings, large_ring_entered tells
//   the act results to start the bonus stage.
// Neighbours: obj_floor_distance (player/player.h).
// Overruns kept as the game has them (all inside the console's memory map): the
//   creature's per-variant tables are read at any variant from $0A up and the kind
//   tables at any zone and kind byte, from ROM; the item icon reads its mapping offset
//   at any kind; the large ring's flash writes the routine of whatever record its +$3C
//   names.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/obj_record.h"
#include "routines.h"

// Player record fields the item icon sets.
inline constexpr std::uint32_t obj_invinc_timer = 0x32;   // word: frames of invincibility
inline constexpr std::uint32_t obj_boost_timer = 0x34;    // word: frames of the speed bonus

// Fixed slots the item icon writes.
inline constexpr std::uint32_t obj_slot_shield = 0xFFD180;   // slot 6
inline constexpr std::uint32_t obj_slot_star1 = 0xFFD200;    // slots 8-11: stars 1-4
inline constexpr std::uint32_t obj_slot_star2 = 0xFFD240;
inline constexpr std::uint32_t obj_slot_star3 = 0xFFD280;
inline constexpr std::uint32_t obj_slot_star4 = 0xFFD2C0;
static_assert(obj_slot_shield == obj_slot_addr(6) && obj_slot_star1 == obj_slot_addr(8));

// ---- Record fields of these families ---------------------------------------------------------

// Freed creature.
inline constexpr std::uint32_t creature_turn_toggle = 0x29;   // byte: inverted at each landing
inline constexpr std::uint32_t creature_kind = 0x30;          // byte
inline constexpr std::uint32_t creature_hop_xvel = 0x32;      // word
inline constexpr std::uint32_t creature_hop_yvel = 0x34;      // word
inline constexpr std::uint32_t creature_delay = 0x36;         // word: frames to hang still
// Rings.
inline constexpr std::uint32_t ring_group_x = 0x32;   // word: x of the group's layout entry
inline constexpr std::uint32_t ring_number = 0x34;    // byte: 0-6, its bit in the respawn byte
// Large ring's flash.
inline constexpr std::uint32_t flash_parent = 0x3C;   // long: the large ring
// Item icon.
inline constexpr std::uint32_t icon_wait = 0x1E;   // word: frames left after the effect

// ---- Object types and sounds -------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_explosion_small = 0x24;
inline constexpr std::uint8_t obj_id_freed_creature = 0x28;
inline constexpr std::uint8_t obj_id_points_popup = 0x29;
inline constexpr std::uint8_t obj_id_item_icon = 0x2E;
inline constexpr std::uint8_t obj_id_shield_star = 0x38;
inline constexpr std::uint8_t obj_id_explosion_big = 0x3F;
inline constexpr std::uint8_t obj_id_large_ring_flash = 0x7C;

inline constexpr std::uint8_t sound_explosion_small = 0xA5;
inline constexpr std::uint8_t sound_enemy_explosion = 0xC1;
inline constexpr std::uint8_t sound_explosion = 0xC4;
inline constexpr std::uint8_t sound_ring = 0xB5;
inline constexpr std::uint8_t sound_extra_life = 0x88;
inline constexpr std::uint8_t sound_ring_loss = 0xC6;
inline constexpr std::uint8_t sound_large_ring = 0xC3;
inline constexpr std::uint8_t sound_tempo_fast = 0xE2;
inline constexpr std::uint8_t sound_shield = 0xAF;
inline constexpr std::uint8_t sound_invincible = 0x87;

// ---- ROM tables (the user's image) -------------------------------------------------------------

// Routine tables: signed word offsets from the table, one per routine index.
inline constexpr std::uint32_t explosion_small_routines = 0x008D00;
inline constexpr std::uint32_t enemy_explosion_routines = 0x008D70;
inline constexpr std::uint32_t explosion_routines = 0x008E04;
inline constexpr std::uint32_t explosion_small_map = 0x008EA6;
inline constexpr std::uint32_t enemy_explosion_map = 0x008EC6;
inline constexpr std::uint32_t explosion_map = 0x008F0C;

inline constexpr std::uint32_t creature_routine_table = 0x008F30;
inline constexpr std::uint32_t creature_kind_by_zone = 0x008F5A;         // byte per zone x 2 + random bit
inline constexpr std::uint32_t creature_kind_table = 0x008F66;           // 8 bytes per kind
inline constexpr std::uint32_t creature_placed_speed_table = 0x008F9E;   // xvel, yvel per variant
inline constexpr std::uint32_t creature_placed_map_table = 0x008FCA;     // long per variant
inline constexpr std::uint32_t creature_placed_tile_table = 0x008FF6;    // word per variant

inline constexpr std::uint32_t points_routines = 0x009424;
inline constexpr std::uint32_t points_map = 0x0094AE;

inline constexpr std::uint32_t ring_routines = 0x009B34;
inline constexpr std::uint32_t ring_spacing_table = 0x009B3E;   // 16 x {x step, y step} bytes
inline constexpr std::uint32_t scattered_ring_routines = 0x009CC4;
inline constexpr std::uint32_t large_ring_routines = 0x009E14;
inline constexpr std::uint32_t large_ring_flash_routines = 0x009EE4;
inline constexpr std::uint32_t ring_anim_table = 0x009F8A;
inline constexpr std::uint32_t large_ring_map = 0x009FD2;
inline constexpr std::uint32_t large_ring_flash_map = 0x00A074;

inline constexpr std::uint32_t item_box_routines = 0x00A126;
inline constexpr std::uint32_t item_icon_routines = 0x00A314;
inline constexpr std::uint32_t item_box_anim_table = 0x00A508;
inline constexpr std::uint32_t item_box_sprite_map = 0x00A58A;

// ---- Values the families set -------------------------------------------------------------------

inline constexpr std::uint16_t explosion_small_tile_base = 0x041C;
inline constexpr std::uint16_t explosion_tile_base = 0x05A0;
inline constexpr std::uint16_t creature_tile_base = 0x0580;       // even kinds
inline constexpr std::uint16_t creature_tile_base_odd = 0x0592;   // odd kinds
inline constexpr std::uint16_t points_tile_base = 0x2797;
inline constexpr std::uint16_t large_ring_tile_base = 0x2400;
inline constexpr std::uint16_t large_ring_flash_tile_base = 0x2462;
inline constexpr std::uint16_t item_box_tile_base = 0x0680;
inline constexpr std::uint16_t large_ring_art_bytes = 0x0C40;
inline constexpr std::uint16_t power_frames = 0x04B0;    // speed bonus and invincibility
inline constexpr std::uint16_t scatter_start = 0x0288;   // shift 2, angle $88
inline constexpr std::uint8_t ring_touch_type = 0x47;
inline constexpr std::uint8_t large_ring_touch_type = 0x52;
inline constexpr std::uint8_t item_box_touch_type = 0x46;
inline constexpr std::uint8_t item_box_frame_broken = 0x0B;
inline constexpr std::uint8_t item_box_anim_broken = 9;
inline constexpr std::uint8_t player_anim_large_ring = 0x1C;

// Scene-hook points at the range tests' comparisons.
inline constexpr std::uint32_t ring_range_hook = 0x009C36;
inline constexpr std::uint32_t large_ring_range_hook = 0x009E82;
inline constexpr std::uint32_t large_ring_flash_range_hook = 0x009F2C;
inline constexpr std::uint32_t item_box_range_hook = 0x00A29A;

// ---- Explosions and points popup -------------------------------------------------------------

#define ITEMS_EXPLOSION_ROUTINES(X, ALSO)    \
    X(0x008CF2, obj_explosion_small)         \
    X(0x008D04, obj_explosion_small_init)    \
    X(0x008D44, obj_explosion_small_animate) \
    X(0x008D62, obj_enemy_explosion)         \
    X(0x008D76, obj_enemy_explosion_release) \
    X(0x008D98, obj_enemy_explosion_init)    \
    X(0x008DD8, obj_enemy_explosion_animate) \
    X(0x008DF6, obj_explosion)               \
    X(0x008E08, obj_explosion_init)          \
    X(0x009412, obj_points_popup)            \
    X(0x009428, obj_points_popup_init)       \
    X(0x009452, obj_points_popup_rise)
GAME_ROUTINES(ITEMS_EXPLOSION_ROUTINES)

// ---- Freed creature (its display stub $009118 is obj_goto_display_b's) -------------------------

#define ITEMS_CREATURE_ROUTINES(X, ALSO)           \
    X(0x008F22, obj_freed_creature)                \
    X(0x00900C, freed_creature_init)               \
    X(0x009076, freed_creature_init_released)      \
    X(0x00911C, freed_creature_init_boss)          \
    X(0x00912A, freed_creature_fall)               \
    X(0x009184, freed_creature_hop)                \
    X(0x0091C0, freed_creature_hop_light)          \
    X(0x009224, freed_creature_check_delete)       \
    X(0x009240, freed_creature_wait)               \
    X(0x009260, freed_creature_placed_start_light) \
    X(0x009280, freed_creature_placed_bob)         \
    X(0x0092BA, freed_creature_placed_start_hop)   \
    X(0x0092D6, freed_creature_placed_pace)        \
    X(0x009310, freed_creature_placed_stand)       \
    X(0x009314, freed_creature_placed_jump)        \
    X(0x009332, freed_creature_placed_bounce)      \
    X(0x009370, freed_creature_placed_flutter)     \
    X(0x0093C4, freed_creature_land)               \
    X(0x0093EC, freed_creature_face_player)        \
    X(0x009404, freed_creature_player_dx)
GAME_ROUTINES(ITEMS_CREATURE_ROUTINES)

// ---- Rings, scattered rings, large ring and flash (delete stubs are obj_goto_delete_b's) -------

#define ITEMS_RING_ROUTINES(X, ALSO)       \
    X(0x009B26, obj_ring)                  \
    X(0x009B5E, ring_layout)               \
    X(0x009BAA, ring_layout_next)          \
    X(0x009BBA, ring_layout_fill)          \
    X(0x009C02, ring_layout_step)          \
    X(0x009C0E, ring_layout_end)           \
    X(0x009C16, ring_spin)                 \
    X(0x009C3E, ring_collected)            \
    X(0x009C64, ring_sparkle)              \
    X(0x009C76, ring_collect)              \
    X(0x009CB6, obj_scattered_rings)       \
    X(0x009CCE, scattered_rings_throw)     \
    X(0x009D8E, scattered_rings_fly)       \
    X(0x009DE0, scattered_rings_collected) \
    X(0x009DF4, scattered_rings_sparkle)   \
    X(0x009E06, obj_large_ring)            \
    X(0x009E1C, large_ring_wait)           \
    X(0x009E50, large_ring_activate)       \
    X(0x009E66, large_ring_spin)           \
    X(0x009E8E, large_ring_touched)        \
    X(0x009EC6, large_ring_sound)          \
    X(0x009ED6, obj_large_ring_flash)      \
    X(0x009EEA, large_ring_flash_init)     \
    X(0x009F14, large_ring_flash_show)     \
    X(0x009F38, large_ring_flash_step)     \
    X(0x009F78, large_ring_flash_end)
GAME_ROUTINES(ITEMS_RING_ROUTINES)

// ---- Item box and item icon ---------------------------------------------------------------------

#define ITEMS_ITEM_BOX_ROUTINES(X, ALSO) \
    X(0x00A118, obj_item_box)            \
    X(0x00A130, item_box_init)           \
    X(0x00A192, item_box_solid)          \
    X(0x00A276, item_box_animate)        \
    X(0x00A280, item_box_display)        \
    X(0x00A2A4, item_box_break)          \
    X(0x00A2CC, item_box_break_explode)  \
    X(0x00A302, obj_item_icon)           \
    X(0x00A31A, item_icon_init)          \
    X(0x00A35A, item_icon_rise)          \
    X(0x00A36E, item_icon_effect)        \
    X(0x00A378, item_icon_kind_1)        \
    X(0x00A384, item_icon_kind_2)        \
    X(0x00A38A, item_icon_extra_life)    \
    X(0x00A39C, item_icon_speed)         \
    X(0x00A3CA, item_icon_shield)        \
    X(0x00A3E6, item_icon_invincible)    \
    X(0x00A43A, item_icon_rings)         \
    X(0x00A470, item_icon_ring_sound)    \
    X(0x00A47A, item_icon_kind_7)        \
    X(0x00A484, item_icon_wait)          \
    X(0x00A48E, item_box_contact)
GAME_ROUTINES(ITEMS_ITEM_BOX_ROUTINES)

// ---- Dispatch rows ------------------------------------------------------------------------------

inline constexpr DispatchEntry rewards_rows[] = {
    GAME_ROWS(ITEMS_EXPLOSION_ROUTINES)   // explosions and points popup
    GAME_ROWS(ITEMS_CREATURE_ROUTINES)    // freed creature
    GAME_ROWS(ITEMS_RING_ROUTINES)        // rings, thrown rings, large ring
    GAME_ROWS(ITEMS_ITEM_BOX_ROUTINES)    // item box and icon
};

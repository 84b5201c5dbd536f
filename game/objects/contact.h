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
//   passages between them are tail jumps by address.
// Touch response: player_touch_objects with A0 = the player scans slots 32-127 and hands
//   the first overlapping touchable object (A1) to its category's handler.
// Hurt and death: player_hit (A2 = the object that hurts) and player_kill.
// Neighbours called by 68000 address: platform_carry_player_h, player_land,
//   score_add_points (their subsystems own them).
// Faithful oddities kept on purpose: the no-contact path of the drawn test writes
//   through whatever A1 holds on entry; player_hit's second compare of the hurting
//   object's obj_id can never hold, so a hit always requests sound $A3.
// Not here: what the player's routines 4 and 6 do afterwards, and each object family's
//   reaction to the fields the handlers change.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/obj.h"

// ---- Game RAM read or written here ---------------------------------------------------------

inline constexpr std::uint32_t player_ctrl_lock = 0xFFF7C8;    // byte: bit 7 = no contact
inline constexpr std::uint32_t chain_counter = 0xFFF7D0;       // word: +2 per enemy destroyed
inline constexpr std::uint32_t placement_mode = 0xFFFE08;      // word: object placement mode on
inline constexpr std::uint32_t rings = 0xFFFE20;               // word
inline constexpr std::uint32_t power_shield = 0xFFFE2C;        // byte
inline constexpr std::uint32_t power_invincible = 0xFFFE2D;    // byte
inline constexpr std::uint32_t placement_enabled = 0xFFFFFA;   // word: placement mode allowed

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

// ---- Neighbour routines called by address -------------------------------------------------

inline constexpr std::uint32_t platform_carry_player_h_addr = 0x007B22;
inline constexpr std::uint32_t player_land_addr = 0x0137A0;
inline constexpr std::uint32_t score_add_points_addr = 0x01C68C;
inline constexpr std::uint32_t snd_request_b_addr = 0x00139C;

// ---- Solid-object contact ---------------------------------------------------------------------

inline constexpr std::uint32_t obj_solid_contact_addr = 0x00F9D6;
inline constexpr std::uint32_t obj_solid_contact_always_addr = 0x00FA1C;
inline constexpr std::uint32_t obj_solid_contact_heightmap_addr = 0x00FA62;
inline constexpr std::uint32_t obj_solid_test_drawn_addr = 0x00FAC8;
inline constexpr std::uint32_t obj_solid_test_overlap_addr = 0x00FAD0;
inline constexpr std::uint32_t obj_solid_resolve_addr = 0x00FB0E;
inline constexpr std::uint32_t obj_solid_side_right_addr = 0x00FB5E;
inline constexpr std::uint32_t obj_solid_side_stop_addr = 0x00FB64;
inline constexpr std::uint32_t obj_solid_side_push_addr = 0x00FB70;
inline constexpr std::uint32_t obj_solid_side_nopush_addr = 0x00FB8C;
inline constexpr std::uint32_t obj_solid_no_contact_addr = 0x00FB92;
inline constexpr std::uint32_t obj_solid_clear_push_addr = 0x00FBA0;
inline constexpr std::uint32_t result_d4_zero_addr = 0x00FBAC;
inline constexpr std::uint32_t obj_solid_land_fail_addr = 0x00FC28;    // result_d4_zero
inline constexpr std::uint32_t bonus_result_d4_zero_addr = 0x01BDC4;   // result_d4_zero
inline constexpr std::uint32_t obj_solid_vertical_addr = 0x00FBB0;
inline constexpr std::uint32_t obj_solid_bottom_addr = 0x00FBBC;
inline constexpr std::uint32_t result_d4_minus1_addr = 0x00FBD2;
inline constexpr std::uint32_t bonus_result_d4_minus1_addr = 0x01BE58;   // result_d4_minus1
inline constexpr std::uint32_t obj_solid_crush_addr = 0x00FBD6;
inline constexpr std::uint32_t obj_solid_land_addr = 0x00FBEE;
inline constexpr std::uint32_t obj_solid_attach_player_addr = 0x00FC2C;

void obj_solid_contact();
void obj_solid_contact_always();
void obj_solid_contact_heightmap();
void obj_solid_test_drawn();
void obj_solid_test_overlap();
void obj_solid_resolve();
void obj_solid_side_right();
void obj_solid_side_stop();
void obj_solid_side_push();
void obj_solid_side_nopush();
void obj_solid_no_contact();
void obj_solid_clear_push();
void result_d4_zero();
void obj_solid_vertical();
void obj_solid_bottom();
void result_d4_minus1();
void obj_solid_crush();
void obj_solid_land();
void obj_solid_attach_player();

// ---- Touch response ---------------------------------------------------------------------------

inline constexpr std::uint32_t player_touch_objects_addr = 0x01ADE4;
inline constexpr std::uint32_t touch_item_box_addr = 0x01AEF4;
inline constexpr std::uint32_t touch_enemy_addr = 0x01AF30;
inline constexpr std::uint32_t touch_mark_object_addr = 0x01AFDA;
inline constexpr std::uint32_t touch_harm_addr = 0x01AFE0;
inline constexpr std::uint32_t touch_special_addr = 0x01B0F0;

void player_touch_objects();
void touch_item_box();
void touch_enemy();
void touch_mark_object();
void touch_harm();
void touch_special();

// ---- Hurt and death ---------------------------------------------------------------------------

inline constexpr std::uint32_t player_hit_addr = 0x01AFF4;
inline constexpr std::uint32_t player_kill_addr = 0x01B098;

void player_hit();
void player_kill();

// ---- Dispatch rows ------------------------------------------------------------------------------

inline constexpr DispatchEntry sys4_contact_dispatch_rows[] = {
    {obj_solid_contact_addr, 0, obj_solid_contact},
    {obj_solid_contact_always_addr, 0, obj_solid_contact_always},
    {obj_solid_contact_heightmap_addr, 0, obj_solid_contact_heightmap},
    {obj_solid_test_drawn_addr, 0, obj_solid_test_drawn},
    {obj_solid_test_overlap_addr, 0, obj_solid_test_overlap},
    {obj_solid_resolve_addr, 0, obj_solid_resolve},
    {obj_solid_side_right_addr, 0, obj_solid_side_right},
    {obj_solid_side_stop_addr, 0, obj_solid_side_stop},
    {obj_solid_side_push_addr, 0, obj_solid_side_push},
    {obj_solid_side_nopush_addr, 0, obj_solid_side_nopush},
    {obj_solid_no_contact_addr, 0, obj_solid_no_contact},
    {obj_solid_clear_push_addr, 0, obj_solid_clear_push},
    {result_d4_zero_addr, 0, result_d4_zero},
    {obj_solid_land_fail_addr, 0, result_d4_zero},
    {bonus_result_d4_zero_addr, 0, result_d4_zero},
    {obj_solid_vertical_addr, 0, obj_solid_vertical},
    {obj_solid_bottom_addr, 0, obj_solid_bottom},
    {result_d4_minus1_addr, 0, result_d4_minus1},
    {bonus_result_d4_minus1_addr, 0, result_d4_minus1},
    {obj_solid_crush_addr, 0, obj_solid_crush},
    {obj_solid_land_addr, 0, obj_solid_land},
    {obj_solid_attach_player_addr, 0, obj_solid_attach_player},
    {player_touch_objects_addr, 0, player_touch_objects},
    {touch_item_box_addr, 0, touch_item_box},
    {touch_enemy_addr, 0, touch_enemy},
    {touch_mark_object_addr, 0, touch_mark_object},
    {touch_harm_addr, 0, touch_harm},
    {touch_special_addr, 0, touch_special},
    {player_hit_addr, 0, player_hit},
    {player_kill_addr, 0, player_kill},
};

// Merges sys4_contact_dispatch_rows into the dispatch table (once, at start-up).
void sys4_contact_register();

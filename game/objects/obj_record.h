// obj_record.h — the object record: ObjRecord's field offsets and bits, the object table
// and its slots, and the constants every object family shares.
//
// Record: ObjRecord, 64 bytes per slot in 68000 byte order, reached through the bus. Its
//   fields are named here by their offsets (obj_id, obj_x, obj_y, ...); every game
//   subsystem names fields by these constants, never by raw offsets. Fields that only one
//   family's code uses (the player's, the bosses') are named in that family's header.
// Table: obj_table, 128 slots at $FFD000 (slot 0 the player, 1-31 fixed-purpose, 32-127
//   handed out by the free-slot search).
// The routines that run, move, queue and draw objects are in objects/obj.h.
#pragma once

#include <cstdint>

// ---- ObjRecord field offsets -------------------------------------------------------------

inline constexpr std::uint32_t obj_id = 0x00;             // byte: type, 0 = free slot
inline constexpr std::uint32_t obj_draw_flags = 0x01;     // byte: see draw_flag_* below
inline constexpr std::uint32_t obj_tile_base = 0x02;      // word: added to every piece's pattern word
inline constexpr std::uint32_t obj_sprite_map = 0x04;     // long: SpriteMapTable (or one SpritePiece)
inline constexpr std::uint32_t obj_x = 0x08;              // long 16.16: whole pixel in the word at +8
inline constexpr std::uint32_t obj_screen_y = 0x0A;       // word: sprite y of a screen-frame object
inline constexpr std::uint32_t obj_y = 0x0C;              // long 16.16
inline constexpr std::uint32_t obj_xvel = 0x10;           // word, signed, 1/256 pixel per frame
inline constexpr std::uint32_t obj_yvel = 0x12;           // word, signed, positive = down
inline constexpr std::uint32_t obj_inertia = 0x14;        // word, signed: speed along the ground
inline constexpr std::uint32_t obj_half_height = 0x16;    // byte
inline constexpr std::uint32_t obj_half_width = 0x17;     // byte
inline constexpr std::uint32_t obj_draw_level = 0x18;     // byte: & 7 = display-queue level
inline constexpr std::uint32_t obj_draw_width = 0x19;     // byte: horizontal half width for clipping
inline constexpr std::uint32_t obj_map_frame = 0x1A;      // byte
inline constexpr std::uint32_t obj_anim_step = 0x1B;      // byte
inline constexpr std::uint32_t obj_anim_id = 0x1C;        // byte
inline constexpr std::uint32_t obj_anim_prev = 0x1D;      // byte
inline constexpr std::uint32_t obj_anim_timer = 0x1E;     // byte
inline constexpr std::uint32_t obj_type_byte_1f = 0x1F;   // byte: per-type use
inline constexpr std::uint32_t obj_touch_type = 0x20;     // byte: category bits 7-6, size bits 5-0
inline constexpr std::uint32_t obj_touch_count = 0x21;    // byte
inline constexpr std::uint32_t obj_status = 0x22;         // byte: see status_* below
inline constexpr std::uint32_t obj_respawn_slot = 0x23;   // byte: respawn number, 0 = not remembered
inline constexpr std::uint32_t obj_routine = 0x24;        // byte: even routine index
inline constexpr std::uint32_t obj_routine2 = 0x25;       // byte
inline constexpr std::uint32_t obj_angle = 0x26;          // byte: 256 steps per turn
inline constexpr std::uint32_t obj_type_byte_27 = 0x27;   // byte: per-type use
inline constexpr std::uint32_t obj_variant = 0x28;        // byte: from the layout entry
inline constexpr std::uint32_t obj_work = 0x29;           // 23 bytes ($29-$3F): per-type work
inline constexpr std::uint32_t obj_record_size = 0x40;
static_assert(obj_work + 23 == obj_record_size);

// obj_work fields that several subsystems share: the player's record and the explosion
// an enemy turns into.
inline constexpr std::uint32_t obj_blink_timer = 0x30;    // word: player, frames it cannot be hurt
inline constexpr std::uint32_t obj_jump_flag = 0x3C;      // byte: player
inline constexpr std::uint32_t obj_ride_slot = 0x3D;      // byte: player, the object it stands on
inline constexpr std::uint32_t obj_points_index = 0x3E;   // word: explosion, chain points index

// draw_flags bits.
inline constexpr std::uint8_t draw_flag_xflip = 0;            // mirror horizontally
inline constexpr std::uint8_t draw_flag_yflip = 1;            // mirror vertically
inline constexpr std::uint8_t draw_flags_frame_mask = 0x0C;   // bits 2-3: 0 screen, 1-3 camera
inline constexpr std::uint8_t draw_flag_clip_height = 4;      // clip vertically with half_height
inline constexpr std::uint8_t draw_flag_single_piece = 5;     // sprite_map is one SpritePiece
inline constexpr std::uint8_t draw_flag_loop_plane = 6;       // the player's terrain code only
inline constexpr std::uint8_t draw_flag_drawn = 7;            // passed clipping in the last build

// status bits shared by the object system.
inline constexpr std::uint8_t status_xflip = 0;
inline constexpr std::uint8_t status_yflip = 1;
inline constexpr std::uint8_t status_player_standing = 3;
inline constexpr std::uint8_t status_player_pushing = 5;
inline constexpr std::uint8_t status_touched = 7;

// ---- The object table ----------------------------------------------------------------------

inline constexpr std::uint32_t obj_table = 0xFFD000;   // 128 ObjRecord slots
// A7 of the interrupt handlers while the runtime serves them on its main fiber: their
// stack grows down from the start of the object table.
inline constexpr std::uint32_t interrupt_stack_top = obj_table;
inline constexpr std::uint32_t obj_slot_count = 128;
inline constexpr std::uint32_t obj_fixed_slot_count = 32;
inline constexpr std::uint32_t obj_dynamic_slot_count = 96;
inline constexpr std::uint32_t obj_table_end = obj_table + obj_slot_count * obj_record_size;
inline constexpr std::uint32_t obj0 = obj_table;                                                         // the player
inline constexpr std::uint32_t player_x = obj0 + obj_x;                                                  // word: the player's whole-pixel x
inline constexpr std::uint32_t player_y = obj0 + obj_y;                                                  // word: the player's whole-pixel y
inline constexpr std::uint32_t obj_slots_fixed = obj_table + obj_record_size;                            // slots 1-31
inline constexpr std::uint32_t obj_slots_dynamic = obj_table + obj_fixed_slot_count * obj_record_size;   // slots 32-127
inline constexpr std::uint32_t player_routine = obj0 + obj_routine;                                      // byte: $FFD024
inline constexpr std::uint32_t player_status = obj0 + obj_status;                                        // byte: PlayerStatusBits
inline constexpr std::uint32_t player_anim_id = obj0 + obj_anim_id;                                      // byte
inline constexpr std::uint32_t player_inertia = obj0 + obj_inertia;                                      // word, signed: ground speed
inline constexpr std::uint32_t player_xvel = obj0 + obj_xvel;                                            // word
inline constexpr std::uint32_t player_yvel = obj0 + obj_yvel;                                            // word
inline constexpr std::uint8_t player_routine_dying = 6;                                                  // 6 or more freezes slots 32-127

constexpr std::uint32_t obj_slot_addr(std::uint32_t slot) {
    return obj_table + obj_record_size * slot;
}
// Fixed slots the level load fills: the HUD sprite (1), the title card or the game-over
// and time-over text (2, 3), and the rest of the title card (4, 5).
inline constexpr std::uint32_t obj_slot_1 = obj_table + 1 * obj_record_size;
inline constexpr std::uint32_t obj_slot_2 = obj_table + 2 * obj_record_size;
inline constexpr std::uint32_t obj_slot_3 = obj_table + 3 * obj_record_size;
inline constexpr std::uint32_t obj_slot_4 = obj_table + 4 * obj_record_size;
inline constexpr std::uint32_t obj_slot_5 = obj_table + 5 * obj_record_size;
// The result screens' first part; the other parts follow it by address.
inline constexpr std::uint32_t obj_slot_23 = obj_table + 23 * obj_record_size;   // $FFD5C0

// Object types that code outside their own families tests for.
inline constexpr std::uint8_t obj_id_player = 0x01;         // the player, in slot 0
inline constexpr std::uint8_t obj_id_bonus_player = 0x09;   // the player in the bonus stage
inline constexpr std::uint8_t obj_id_title_emblem = 0x0E;   // slot 1 on the title screen
inline constexpr std::uint8_t obj_id_hud_sprite = 0x21;     // slot 1 in a level: the HUD
inline constexpr std::uint8_t obj_id_ring = 0x25;           // a placed ring group

// ---- Constants every object family shares --------------------------------------------------

// Gravity: added to yvel each frame by obj_move_fall.
inline constexpr std::uint16_t obj_gravity = 0x38;
// The range test of obj_display_or_despawn and of the families that make it themselves: an
// object whose 128-pixel column lies farther than this from the column 128 pixels left of
// the camera's is deleted.
inline constexpr std::uint16_t obj_despawn_distance = 0x280;   // range test: farther = delete

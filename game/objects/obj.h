// obj.h — the game's object system: the structures around the object table, and the
// translated routines that run, move, delete, queue, draw, place and animate objects.
//
// Record and table: ObjRecord's fields, obj_table and its slots are in objects/obj_record.h.
// RAM: display_queue, respawn_flags, the layout loader's cursors and sprite_count (the
//   sprite_attr_buffer they fill is in game_ram.h). ROM (the user's image): obj_code_table, sprite_camera_table,
//   objlayout_table and objlayout_routine_table; the record formats ObjLayoutEntry,
//   SpriteMapTable / SpritePiece and AnimScriptTable as offsets below.
// Routines: one native function per 68000 entry, listed below (routines.h); all take the
//   record in A0 (A1 for the _a1 variants) and report through Z where they report at
//   all. The bare returns they end at are entries of game_shared_rts. objects_rows
//   holds their rows for the dispatch table.
// Widescreen: the sprite builder and the on-screen tests widen their horizontal window
//   by the widened picture's extra width per side (ws_extra_width, widescreen/extra_width.h).
// Not here: solid contact, touch response and hurt (other files of this directory), and
//   what each object family does with its per-type bytes.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"
#include "system/startup.h"   // game_shared_rts

// ---- Display queue ---------------------------------------------------------------------------

inline constexpr std::uint32_t display_queue_level_size = 0x80;   // +0 word bytes used, +2.. 63 words
inline constexpr std::uint32_t display_queue_levels = 8;
inline constexpr std::uint32_t display_queue_full = 0x7E;   // bytes used when 63 are queued

// ---- Sprite table ----------------------------------------------------------------------------

// sprite_attr_buffer ($FFF800, game_ram.h): 80 SpriteAttrEntry records.
inline constexpr std::uint32_t sprite_attr_entries = 80;
inline constexpr std::uint32_t sprite_attr_entry_size = 8;
inline constexpr std::uint32_t sprite_attr_y = 0;         // word, sprite-table coordinates
inline constexpr std::uint32_t sprite_attr_size = 2;      // byte: bits 0-1 height - 1, 2-3 width - 1
inline constexpr std::uint32_t sprite_attr_link = 3;      // byte: next entry, 0 ends the list
inline constexpr std::uint32_t sprite_attr_pattern = 4;   // word
inline constexpr std::uint32_t sprite_attr_x = 6;         // word, & $3FF, 0 written as 1

// ---- Respawn flags and the layout loader -------------------------------------------------------

inline constexpr std::uint32_t respawn_clear_longs = 95;   // $FFFC02-$FFFD7D

inline constexpr std::uint32_t objlayout_right2 = 0xFFF778;   // long: second list
inline constexpr std::uint32_t objlayout_left2 = 0xFFF77C;    // long: second list

// ---- Cartridge tables --------------------------------------------------------------------------

// The routine of type n is the long at obj_code_table + 4 n (types $01-$8C).
inline constexpr std::uint32_t obj_code_table = 0x00D37E;
// 4 longs; entry k (draw_flags bits 2-3) = address of a camera x word, its y word at +4.
inline constexpr std::uint32_t sprite_camera_table = 0x00D64E;
// 4 bytes per zone and act at zone x 16 + act x 4: two word offsets from the table.
inline constexpr std::uint32_t objlayout_table = 0x06B000;
// Two word offsets from the table: objlayout_init, objlayout_update.
inline constexpr std::uint32_t objlayout_routine_table = 0x00D8E8;

// ObjLayoutEntry (6 bytes, sorted by x; the list ends with an x of $FFFF).
inline constexpr std::uint32_t layout_x = 0;         // word
inline constexpr std::uint32_t layout_y = 2;         // word: bits 0-11 y, 14 x-flip, 15 y-flip
inline constexpr std::uint32_t layout_type = 4;      // byte: bits 0-6 obj_id, bit 7 remember
inline constexpr std::uint32_t layout_variant = 5;   // byte
inline constexpr std::uint32_t layout_entry_size = 6;

// SpriteMapTable: frame n at table + the signed word at (2 n) & $FF; a frame is a piece
// count byte and that many SpritePiece records.
inline constexpr std::uint32_t piece_y = 0;         // byte, signed
inline constexpr std::uint32_t piece_size = 1;      // byte: VDP size
inline constexpr std::uint32_t piece_pattern = 2;   // word
inline constexpr std::uint32_t piece_x = 4;         // byte, signed
inline constexpr std::uint32_t piece_record_size = 5;

// AnimScriptTable: signed word offsets per anim_id; a script is a duration byte, then
// frame bytes (bits 0-4 frame, bit 5 x-flip, bit 6 y-flip) and commands.
inline constexpr std::uint8_t anim_cmd_restart = 0xFF;
inline constexpr std::uint8_t anim_cmd_back = 0xFE;
inline constexpr std::uint8_t anim_cmd_switch = 0xFD;
inline constexpr std::uint8_t anim_cmd_next_routine = 0xFC;
inline constexpr std::uint8_t anim_cmd_reset_routine2 = 0xFB;
inline constexpr std::uint8_t anim_cmd_next_routine2 = 0xFA;

// ---- Routines -----------------------------------------------------------------------------

// Object loop.
#define OBJECTS_LOOP_ROUTINES(X, ALSO) \
    X(0x00D338, obj_run_all)           \
    X(0x00D348, obj_run_loop)          \
    X(0x00D362, obj_run_frozen)
GAME_ROUTINES(OBJECTS_LOOP_ROUTINES)

// Movement and deletion.
#define OBJECTS_MOVE_ROUTINES(X, ALSO) \
    X(0x00D5B2, obj_move_fall)         \
    X(0x00D5DE, obj_move)              \
    X(0x00D640, obj_delete)            \
    X(0x00D642, obj_delete_a1)         \
    X(0x00D646, obj_delete_loop)
GAME_ROUTINES(OBJECTS_MOVE_ROUTINES)

// Display queue.
#define OBJECTS_DISPLAY_ROUTINES(X, ALSO)                   \
    X(0x00D604, obj_queue_display)                          \
    ALSO(0x00D620, game_shared_rts_00D620, game_shared_rts) \
    X(0x00D622, obj_queue_display_a1)                       \
    ALSO(0x00D63E, game_shared_rts_00D63E, game_shared_rts)
GAME_ROUTINES(OBJECTS_DISPLAY_ROUTINES)

// Sprite table builder; its two closing paths are hook points of their own.
inline constexpr std::uint32_t sprites_build_exit_addr = 0x00D746;        // the closing entry
inline constexpr std::uint32_t sprites_build_exit_full_addr = 0x00D74E;   // all 80 entries used
#define OBJECTS_SPRITE_ROUTINES(X, ALSO)    \
    X(0x00D65E, sprites_build_table)        \
    X(0x00D750, sprites_draw_mapping)       \
    X(0x00D762, sprites_write_pieces)       \
    X(0x00D796, sprites_write_pieces_xflip) \
    X(0x00D7E4, sprites_write_pieces_yflip) \
    X(0x00D82A, sprites_write_pieces_xyflip)
GAME_ROUTINES(OBJECTS_SPRITE_ROUTINES)

// On-screen tests: Z set (D0 = 0) on screen, Z clear (D0 = 1) off screen.
#define OBJECTS_ON_SCREEN_ROUTINES(X, ALSO) \
    X(0x00D87E, obj_check_on_screen)        \
    X(0x00D8A6, obj_check_on_screen_width)
GAME_ROUTINES(OBJECTS_ON_SCREEN_ROUTINES)

// Object placement from the level layout.
#define OBJECTS_LAYOUT_ROUTINES(X, ALSO) \
    X(0x00D8DA, objlayout_run)           \
    X(0x00D8EC, objlayout_init)          \
    X(0x00D924, objlayout_init_cursors)  \
    X(0x00D980, objlayout_update)        \
    X(0x00DA3C, objlayout_check_respawn) \
    X(0x00DA50, objlayout_spawn_entry)
GAME_ROUTINES(OBJECTS_LAYOUT_ROUTINES)

// Free-slot search: Z set with the record in A1, or Z clear with A1 = $FFF000.
#define OBJECTS_SLOT_ROUTINES(X, ALSO)                      \
    X(0x00DA8C, obj_find_free)                              \
    X(0x00DA94, obj_find_free_loop)                         \
    ALSO(0x00DAA0, game_shared_rts_00DAA0, game_shared_rts) \
    X(0x00DAA2, obj_find_free_after)                        \
    X(0x00DAB0, obj_find_free_after_loop)                   \
    ALSO(0x00DABC, game_shared_rts_00DABC, game_shared_rts)
GAME_ROUTINES(OBJECTS_SLOT_ROUTINES)

// Animation script interpreter (A0 = record, A1 = AnimScriptTable).
#define OBJECTS_ANIMATE_ROUTINES(X, ALSO)                   \
    X(0x00A718, obj_animate)                                \
    X(0x00A734, obj_animate_tick)                           \
    X(0x00A750, obj_animate_frame)                          \
    ALSO(0x00A774, game_shared_rts_00A774, game_shared_rts) \
    X(0x00A776, obj_animate_cmd_ff)                         \
    X(0x00A786, obj_animate_cmd_fe)                         \
    X(0x00A79A, obj_animate_cmd_fd)                         \
    X(0x00A7A4, obj_animate_cmd_fc)                         \
    X(0x00A7AC, obj_animate_cmd_fb)                         \
    X(0x00A7BA, obj_animate_cmd_fa)                         \
    ALSO(0x00A7C2, game_shared_rts_00A7C2, game_shared_rts)
GAME_ROUTINES(OBJECTS_ANIMATE_ROUTINES)

// ---- Dispatch rows ------------------------------------------------------------------------------

inline constexpr DispatchEntry objects_rows[] = {
    GAME_ROWS(OBJECTS_LOOP_ROUTINES)        // object loop
    GAME_ROWS(OBJECTS_MOVE_ROUTINES)        // movement and deletion
    GAME_ROWS(OBJECTS_DISPLAY_ROUTINES)     // display queue
    GAME_ROWS(OBJECTS_SPRITE_ROUTINES)      // sprite table builder
    GAME_ROWS(OBJECTS_ON_SCREEN_ROUTINES)   // on-screen tests
    GAME_ROWS(OBJECTS_LAYOUT_ROUTINES)      // placement from the layout
    GAME_ROWS(OBJECTS_SLOT_ROUTINES)        // free-slot search
    GAME_ROWS(OBJECTS_ANIMATE_ROUTINES)     // animation scripts
};

// game_ram.h — the game's shared work RAM: the variables that several parts of the game
// read and write (the mode, the frame counters, the pads, zone, act and the player's
// tallies, the camera, the buffers the V-interrupt sends to the VDP, the level data and
// the shared animation counters, the bonus stage's grid).
//
// Every name is the 68000 address the routines use (full 24-bit addresses; work RAM is
// reached through the bus, or as m68k_work_ram[addr & 0xFFFF] by code outside the game and
// by tests). Widths are given beside each name. Variables that one family keeps for itself
// stay in that family's header; the object record's fields are in objects/obj_record.h.
#pragma once

#include <cstdint>

// ---- Game mode -----------------------------------------------------------------------------

inline constexpr std::uint32_t game_mode = 0xFFF600;   // byte: GameMode (bit 7 set while a level loads)
inline constexpr std::uint32_t demo_mode = 0xFFFFF0;   // word: $8001 a credits demo

// GameMode: the values of game_mode.
inline constexpr std::uint8_t gm_splash = 0x00;
inline constexpr std::uint8_t gm_title = 0x04;
inline constexpr std::uint8_t gm_demo = 0x08;
inline constexpr std::uint8_t gm_level = 0x0C;
inline constexpr std::uint8_t gm_bonus = 0x10;
inline constexpr std::uint8_t gm_continue = 0x14;
inline constexpr std::uint8_t gm_ending = 0x18;
inline constexpr std::uint8_t gm_credits = 0x1C;
inline constexpr std::uint8_t game_mode_loading_flag = 0x80;   // set while a level loads

// ---- Frame counters ------------------------------------------------------------------------

inline constexpr std::uint32_t vbl = 0xFFF62A;            // byte: V-blank request, 0 = lag frame
inline constexpr std::uint32_t fcnt = 0xFFFE0C;           // long: frames, lag frames included
inline constexpr std::uint32_t frame_timer = 0xFFF614;    // word: counted down to 0
inline constexpr std::uint32_t level_frames = 0xFFFE04;   // word: counted once a level frame

// ---- Pads ----------------------------------------------------------------------------------

inline constexpr std::uint32_t joy_held = 0xFFF602;     // byte: the buttons the player's code reads
inline constexpr std::uint32_t joy_press = 0xFFF603;    // byte: ... newly pressed
inline constexpr std::uint32_t pad1_held = 0xFFF604;    // byte: bit 7 Start, 6 A, 5 C, 4 B, 3-0 RLDU
inline constexpr std::uint32_t pad1_press = 0xFFF605;   // byte: newly pressed
inline constexpr std::uint32_t pad2_held = 0xFFF606;    // byte
inline constexpr std::uint32_t pad2_press = 0xFFF607;   // byte

inline constexpr std::uint8_t pad_bit_start = 7;
inline constexpr std::uint8_t pad_bit_a = 6;
inline constexpr std::uint8_t pad_bit_c = 5;
inline constexpr std::uint8_t pad_bit_b = 4;

// ---- Zone, act and the player's tallies ----------------------------------------------------

inline constexpr std::uint32_t zone = 0xFFFE10;              // byte
inline constexpr std::uint32_t act = 0xFFFE11;               // byte: 0-3 (the word at zone is zone:act)
inline constexpr std::uint32_t lives = 0xFFFE12;             // byte: 0 blocks pausing
inline constexpr std::uint32_t continues = 0xFFFE18;         // byte
inline constexpr std::uint32_t rings = 0xFFFE20;             // word
inline constexpr std::uint32_t score = 0xFFFE26;             // long: at most 999999
inline constexpr std::uint32_t collected_count = 0xFFFE57;   // byte: special items won, 0-6

// ---- Camera --------------------------------------------------------------------------------

inline constexpr std::uint32_t camera_block = 0xFFF700;       // 8 longs: scrl, camera_y, bg1-bg3 x/y
inline constexpr std::uint32_t scrl = camera_block;           // word: camera x
inline constexpr std::uint32_t camera_y = camera_block + 4;   // word
// The background layers of camera_block (16.16 longs, the pixel word first).
inline constexpr std::uint32_t bg1_x = 0xFFF708;
inline constexpr std::uint32_t bg1_y = 0xFFF70C;
inline constexpr std::uint32_t bg2_x = 0xFFF710;
inline constexpr std::uint32_t bg2_y = 0xFFF714;
inline constexpr std::uint32_t bg3_x = 0xFFF718;
inline constexpr std::uint32_t bg3_y = 0xFFF71C;
// The background y at which the background drawing switches from layer 1's x to layer 2's.
inline constexpr std::uint32_t bg_split_y = 0xFFF7F0;               // word
inline constexpr std::uint32_t redraw_block = 0xFFF754;             // 2 longs: the redraw bits
inline constexpr std::uint32_t camera_snapshot = 0xFFFF10;          // CameraSnapshot: copy of camera_block
inline constexpr std::uint32_t camera_snapshot_redraw = 0xFFFF30;   // ... and of redraw_block

// A camera_block variable's copy in camera_snapshot.
constexpr std::uint32_t camera_snapshot_of(std::uint32_t camera_var) {
    return camera_snapshot + (camera_var - camera_block);
}

// ---- Buffers the V-interrupt sends to the VDP ----------------------------------------------

inline constexpr std::uint32_t pal_current = 0xFFFB00;          // PaletteBuffer: 64 words
inline constexpr std::uint32_t pal_alt_current = 0xFFFA80;      // PaletteBuffer: 64 words
inline constexpr std::uint32_t hscroll_buffer = 0xFFCC00;       // $380 bytes
inline constexpr std::uint32_t sprite_attr_buffer = 0xFFF800;   // $280 bytes
inline constexpr std::uint32_t vscroll_fg = 0xFFF616;           // word; with vscroll_bg one long
inline constexpr std::uint32_t vscroll_bg = 0xFFF618;           // word

// ---- Level data ----------------------------------------------------------------------------

// The level layout: 8 rows of 128 chunk ids, the foreground at +0..+$3F, the background at
// +$40..+$7F; id 0 is empty.
inline constexpr std::uint32_t layout_rows = 0xFFA400;
inline constexpr std::uint32_t layout_row_count = 8;
inline constexpr std::uint32_t layout_row_size = 0x80;
inline constexpr std::uint32_t layout_background = 0x40;   // offset of the background half
inline constexpr std::uint32_t layout_columns = 0x40;      // columns of each half
// Chunks of 256 x 256 pixels, 16 x 16 block words each: chunk n at (n - 1) x chunk_size.
inline constexpr std::uint32_t chunk_buffer = 0xFF0000;
inline constexpr std::uint32_t chunk_size = 0x200;
// Block definitions: four pattern words each (two rows of two 8 x 8 cells).
inline constexpr std::uint32_t block_buffer = 0xFFB000;
inline constexpr std::uint32_t block_size = 8;

// The shared animation counters the level loop steps each frame: a timer and a frame
// each (the fourth: the thrown rings' lifetime and frame, and an accumulator).
inline constexpr std::uint32_t sync_anim0_timer = 0xFFFEC0;   // byte
inline constexpr std::uint32_t sync_anim0_frame = 0xFFFEC1;   // byte: 0-7 every 12 frames
inline constexpr std::uint32_t sync_anim1_timer = 0xFFFEC2;   // byte
inline constexpr std::uint32_t sync_anim1_frame = 0xFFFEC3;   // byte: the rings' frame 0-3
inline constexpr std::uint32_t sync_anim2_timer = 0xFFFEC4;   // byte
inline constexpr std::uint32_t sync_anim2_frame = 0xFFFEC5;   // byte: 0-5 every 8 frames
inline constexpr std::uint32_t sync_anim3_timer = 0xFFFEC6;   // byte: runs down from $FF
inline constexpr std::uint32_t sync_anim3_frame = 0xFFFEC7;   // byte: 0-3, slowing down
inline constexpr std::uint32_t sync_anim3_accum = 0xFFFEC8;   // word

// ---- The bonus stage -----------------------------------------------------------------------

// Rotation angle, 128 x 128 cell grid and the table of 8-byte cell types (+0 long sprite
// map, +5 byte frame, +6 word tile base).
inline constexpr std::uint32_t bonus_angle = 0xFFF780;   // word; its byte & $FC is the angle
inline constexpr std::uint32_t bonus_cell_grid = 0xFF0000;
inline constexpr std::uint32_t bonus_cell_grid_size = 128;
inline constexpr std::uint32_t bonus_cell_table = 0xFF4000;
inline constexpr std::uint32_t bonus_cell_type_size = 8;
// BonusCellType fields (bonus_cell_table + 8 v for cell value v).
inline constexpr std::uint32_t bonus_celltype_map = 0;          // long: SpriteMapTable (24 bits)
inline constexpr std::uint32_t bonus_celltype_frame = 4;        // word: mapping frame
inline constexpr std::uint32_t bonus_celltype_frame_byte = 5;   // byte: its low byte
inline constexpr std::uint32_t bonus_celltype_art = 6;          // word: added to each piece

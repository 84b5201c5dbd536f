// system_ram.h — game RAM variables and cartridge tables of the start-up, interrupt and
// pause routines.
//
// The last section names data of the level, ring and bonus-stage code that code outside
// those subsystems reads.
//
// Every name is the 68000 address the routines use (full 24-bit addresses; work RAM is
// reached through the bus, or as m68k_work_ram[addr & 0xFFFF] by code outside the game).
// Widths are given beside each name. ROM tables are read through the bus from the user's
// image; their contents are the image's.
#pragma once

#include <cstdint>

// ---- Game modes ----------------------------------------------------------------------

inline constexpr std::uint32_t game_mode = 0xFFF600;   // byte: GameMode (bit 7 set while a level loads)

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

// ---- Start-up ------------------------------------------------------------------------

inline constexpr std::uint32_t work_area = 0xFF0000;                 // $FF0000-$FFFDFF, cleared at every start
inline constexpr std::uint32_t work_area_longs = 0x3F80;             // 65,024 bytes
inline constexpr std::uint32_t system_area = 0xFFFE00;               // $FFFE00-$FFFFFF, cleared at a cold start only
inline constexpr std::uint32_t system_area_longs = 0x80;             // 512 bytes
inline constexpr std::uint32_t game_stack_top = system_area;         // A7 of the game at start-up
inline constexpr std::uint32_t console_version = 0xFFFFF8;           // byte: version register & $C0
inline constexpr std::uint32_t warm_start_mark = 0xFFFFFC;           // long: 'init' after a cold start
inline constexpr std::uint32_t warm_start_mark_value = 0x696E6974;   // 'init'

// Cartridge header and the start-up value list.
inline constexpr std::uint32_t rom_checksum_start = 0x000200;        // first word summed
inline constexpr std::uint32_t rom_checksum_word = 0x00018E;         // header word: expected sum
inline constexpr std::uint32_t rom_checksum_end = 0x0001A4;          // header long: last address summed
inline constexpr std::uint32_t reset_setup_list = 0x000294;          // $000294-$0002FF, read in order:
inline constexpr std::uint32_t reset_setup_vdp_regs = 0x0002AE;      //   24 VDP register values
inline constexpr std::uint32_t reset_setup_z80_program = 0x0002CA;   //   38 bytes of Z80 code
inline constexpr std::uint32_t reset_setup_psg = 0x0002FC;           //   4 PSG bytes
inline constexpr std::uint32_t reset_setup_vdp_reg_count = 24;
inline constexpr std::uint32_t reset_setup_z80_program_size = 38;

// ---- V-interrupt and V-blank routines ----------------------------------------------------

inline constexpr std::uint32_t vbl = 0xFFF62A;                   // byte: V-blank request, 0 = lag frame
inline constexpr std::uint32_t vint_routine_table = 0x000B6E;    // 13 words: offsets from the table
inline constexpr std::uint32_t vscroll_fg = 0xFFF616;            // word; with vscroll_bg one long
inline constexpr std::uint32_t vscroll_bg = 0xFFF618;            // word
inline constexpr std::uint32_t frame_timer = 0xFFF614;           // word: counted down to 0
inline constexpr std::uint32_t hint_reg_shadow = 0xFFF624;       // word: $8Axx H-interrupt line command
inline constexpr std::uint32_t hint_line = 0xFFF625;             // byte: low byte of hint_reg_shadow
inline constexpr std::uint32_t vint_tick_count = 0xFFF628;       // byte
inline constexpr std::uint32_t dma_cmd_scratch = 0xFFF640;       // word: last word of each DMA command
inline constexpr std::uint32_t hint_pal_request = 0xFFF644;      // word: 1 = switch palette at the split
inline constexpr std::uint32_t split_active = 0xFFF64E;          // byte: send pal_alt_current instead
inline constexpr std::uint32_t hint_deferred_frame = 0xFFF64F;   // byte: second half of the level V-blank deferred
inline constexpr std::uint32_t player_art_pending = 0xFFF767;    // byte: player_art_buffer waits to be sent
inline constexpr std::uint32_t fcnt = 0xFFFE0C;                  // long: frames, lag frames included
inline constexpr std::uint32_t zone = 0xFFFE10;                  // byte

inline constexpr std::uint32_t pal_current = 0xFFFB00;          // PaletteBuffer: 64 words
inline constexpr std::uint32_t pal_alt_current = 0xFFFA80;      // PaletteBuffer: 64 words
inline constexpr std::uint32_t hscroll_buffer = 0xFFCC00;       // $380 bytes
inline constexpr std::uint32_t sprite_attr_buffer = 0xFFF800;   // $280 bytes
inline constexpr std::uint32_t player_art_buffer = 0xFFC800;    // $2E0 bytes

inline constexpr std::uint32_t camera_block = 0xFFF700;             // 8 longs: scrl, camera_y, bg1-bg3 x/y
inline constexpr std::uint32_t redraw_block = 0xFFF754;             // 2 longs: the redraw bits
inline constexpr std::uint32_t camera_snapshot = 0xFFFF10;          // CameraSnapshot: copy of camera_block
inline constexpr std::uint32_t camera_snapshot_redraw = 0xFFFF30;   // ... and of redraw_block

// The background layers of camera_block (16.16 longs, the pixel word first).
inline constexpr std::uint32_t bg1_x = 0xFFF708;
inline constexpr std::uint32_t bg1_y = 0xFFF70C;
inline constexpr std::uint32_t bg2_x = 0xFFF710;
inline constexpr std::uint32_t bg2_y = 0xFFF714;
inline constexpr std::uint32_t bg3_x = 0xFFF718;
inline constexpr std::uint32_t bg3_y = 0xFFF71C;
// The background y at which the background drawing switches from layer 1's x to layer 2's.
inline constexpr std::uint32_t bg_split_y = 0xFFF7F0;   // word

// A camera_block variable's copy in camera_snapshot.
constexpr std::uint32_t camera_snapshot_of(std::uint32_t camera_var) {
    return camera_snapshot + (camera_var - camera_block);
}

// ---- Exception screens -------------------------------------------------------------------

inline constexpr std::uint32_t error_register_dump = 0xFFFC00;    // 16 longs: D0-D7, A0-A7
inline constexpr std::uint32_t error_access_address = 0xFFFC40;   // long
inline constexpr std::uint32_t error_number = 0xFFFC44;           // byte: even, 0-$14
inline constexpr std::uint32_t error_message_table = 0x0004D2;    // words: offsets of 19-byte texts
inline constexpr std::uint32_t error_font_tiles = 0x0005F0;       // 640 words, sent to VRAM $F800
inline constexpr std::uint32_t error_message_length = 19;
inline constexpr std::uint32_t error_font_words = 640;

// ---- Pads and pause ----------------------------------------------------------------------

inline constexpr std::uint32_t joy_held = 0xFFF602;           // byte: the buttons the player's code reads
inline constexpr std::uint32_t joy_press = 0xFFF603;          // byte: ... newly pressed
inline constexpr std::uint32_t pad1_held = 0xFFF604;          // byte: bit 7 Start, 6 A, 5 C, 4 B, 3-0 RLDU
inline constexpr std::uint32_t pad1_press = 0xFFF605;         // byte: newly pressed
inline constexpr std::uint32_t pad2_held = 0xFFF606;          // byte
inline constexpr std::uint32_t pad2_press = 0xFFF607;         // byte
inline constexpr std::uint32_t pause_flag = 0xFFF63A;         // word: 1 while paused
inline constexpr std::uint32_t lives = 0xFFFE12;              // byte: 0 blocks pausing
inline constexpr std::uint32_t collected_count = 0xFFFE57;    // byte: special items won, 0-6
inline constexpr std::uint32_t snd_pause_state = 0xFFF003;    // byte: 1 pause, $80 resume
inline constexpr std::uint32_t title_code_pause = 0xFFFFE1;   // byte: quit and frame step allowed

inline constexpr std::uint8_t pad_bit_start = 7;
inline constexpr std::uint8_t pad_bit_a = 6;
inline constexpr std::uint8_t pad_bit_c = 5;
inline constexpr std::uint8_t pad_bit_b = 4;

// ---- Level data, rings and the bonus stage ---------------------------------------------------
// Owned by the level, ring and bonus-stage code; named here for the code that reads them
// (the widescreen view).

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

inline constexpr std::uint32_t ring_sprite_map = 0x009F92;   // ROM: the ring's mapping frames
inline constexpr std::uint16_t ring_tile_base = 0x27B2;      // the rings' tile_base

// The bonus stage: rotation angle, 128 x 128 cell grid and the table of 8-byte cell types
// (+0 long sprite map, +5 byte frame, +6 word tile base).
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
// Hook points in bonus_render: where it draws the cells, and its two ends.
inline constexpr std::uint32_t bonus_render_cells_addr = 0x01B156;
inline constexpr std::uint32_t bonus_render_exit_addr = 0x01B286;
inline constexpr std::uint32_t bonus_render_exit2_addr = 0x01B28E;

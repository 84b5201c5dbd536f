// system_ram.h — game RAM variables and cartridge tables of the start-up, interrupt,
// exception and pause routines. The game's shared RAM (mode, pads, zone, the camera, the
// buffers the V-interrupt sends) is in game_ram.h.
//
// The last section names ROM data of the ring and bonus-stage code that the widescreen
// view reads.
//
// Every name is the 68000 address the routines use (full 24-bit addresses; work RAM is
// reached through the bus, or as m68k_work_ram[addr & 0xFFFF] by code outside the game).
// Widths are given beside each name. ROM tables are read through the bus from the user's
// image; their contents are the image's.
#pragma once

#include <cstdint>

// ---- Start-up ------------------------------------------------------------------------

inline constexpr std::uint32_t work_area_longs = 0x3F80;             // 65,024 bytes
inline constexpr std::uint32_t system_area = 0xFFFE00;               // $FFFE00-$FFFFFF, cleared at a cold start only
inline constexpr std::uint32_t system_area_longs = 0x80;             // 512 bytes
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

inline constexpr std::uint32_t vint_routine_table = 0x000B6E;    // 13 words: offsets from the table
inline constexpr std::uint32_t dma_cmd_scratch = 0xFFF640;       // word: last word of each DMA command
inline constexpr std::uint32_t hint_pal_request = 0xFFF644;      // word: 1 = switch palette at the split
inline constexpr std::uint32_t hint_deferred_frame = 0xFFF64F;   // byte: second half of the level V-blank deferred

// ---- Exception screens -------------------------------------------------------------------

inline constexpr std::uint32_t error_register_dump = 0xFFFC00;    // 16 longs: D0-D7, A0-A7
inline constexpr std::uint32_t error_access_address = 0xFFFC40;   // long
inline constexpr std::uint32_t error_number = 0xFFFC44;           // byte: even, 0-$14
inline constexpr std::uint32_t error_message_table = 0x0004D2;    // words: offsets of 19-byte texts
inline constexpr std::uint32_t error_font_tiles = 0x0005F0;       // 640 words, sent to VRAM $F800
inline constexpr std::uint32_t error_message_length = 19;
inline constexpr std::uint32_t error_font_words = 640;

// ---- Pause -----------------------------------------------------------------------------

inline constexpr std::uint32_t title_code_pause = 0xFFFFE1;   // byte: quit and frame step allowed

// ---- Rings and the bonus stage (ROM) ---------------------------------------------------------
// Owned by the ring and bonus-stage code; named here for the code that reads them (the
// widescreen view).

inline constexpr std::uint32_t ring_sprite_map = 0x009F92;   // ROM: the ring's mapping frames
inline constexpr std::uint16_t ring_tile_base = 0x27B2;      // the rings' tile_base

// Hook points in bonus_render: where it draws the cells, and its two ends.
inline constexpr std::uint32_t bonus_render_cells_addr = 0x01B156;
inline constexpr std::uint32_t bonus_render_exit_addr = 0x01B286;
inline constexpr std::uint32_t bonus_render_exit2_addr = 0x01B28E;

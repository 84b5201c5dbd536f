// services.h — the game's system services: controller reading, VDP set-up, screen clear
// and tile-map copy, the Z80 sound-program load and sound requests, the three
// decompressors (PackedTiles, PackedTilemap, PackedBytes), the pattern-load cue queue,
// the frame wait and the math routines.
//
// Every routine is a translated 68000 routine: a native function without parameters that
// works on the shared register record and reaches memory through the bus (kit.h). Each
// 68000 entry, internal entries included, is a row of sys3_services_dispatch_rows;
// sys3_services_register() hands the rows to the dispatch table once at start-up.
//
// Names shared with the start-up and interrupt routines (pad bytes, scroll words,
// hint_reg_shadow, the sprite and scroll buffers) are in system_ram.h; the names below
// are the services' own. RAM addresses are full 24-bit 68000 addresses; ROM tables are
// read through the bus from the user's image, their contents are the image's.
//
// Decoder register roles are fixed (the cue queue keeps the PackedTiles decoder's
// registers in RAM between frames): see the comments at each routine.
// Not here: the V-blank routines that call the pad read and the cue steps (vint.h),
// the sound driver that takes the request slots.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "system_ram.h"

// ---- I/O ports ---------------------------------------------------------------------------

namespace port {
inline constexpr std::uint32_t vdp_data = 0xC00000;      // word
inline constexpr std::uint32_t vdp_control = 0xC00004;   // word/long written, status word read
inline constexpr std::uint32_t pad1_data = 0xA10003;     // byte: TH is bit 6
inline constexpr std::uint32_t pad2_data = 0xA10005;
inline constexpr std::uint32_t pad1_ctrl = 0xA10009;
inline constexpr std::uint32_t pad2_ctrl = 0xA1000B;
inline constexpr std::uint32_t exp_ctrl = 0xA1000D;
inline constexpr std::uint32_t z80_busreq = 0xA11100;   // word $0100 request / $0000 release
inline constexpr std::uint32_t z80_reset = 0xA11200;    // word $0000 hold / $0100 run
inline constexpr std::uint32_t z80_ram = 0xA00000;      // $A00000-$A01FFF
}   // namespace port

// ---- VDP set-up and screen clear -----------------------------------------------------------

inline constexpr std::uint32_t vdp_reg1_shadow = 0xFFF60C;   // word: the register 1 command
inline constexpr std::uint32_t hscroll_fg_base = 0xFFF61A;   // word; with hscroll_bg_base one long
inline constexpr std::uint32_t hscroll_bg_base = 0xFFF61C;   // word
inline constexpr std::uint32_t vdp_init_registers = 0x00129E;   // ROM: 19 register command words
inline constexpr std::uint32_t vdp_init_register_count = 19;

// ---- Sound ---------------------------------------------------------------------------------

inline constexpr std::uint32_t snd_queue = 0xFFF00A;   // three request bytes
inline constexpr std::uint32_t snd_queue_a = 0xFFF00A;
inline constexpr std::uint32_t snd_queue_b = 0xFFF00B;
inline constexpr std::uint32_t snd_queue_c = 0xFFF00C;
inline constexpr std::uint32_t z80_sound_program = 0x072E7C;   // ROM: PackedBytes

// ---- PackedTiles and the cue queue -------------------------------------------------------

inline constexpr std::uint32_t tiles_code_table = 0xFFAA00;   // 256 words: L << 8 | n << 4 | colour

// PlcEntry: 6 bytes; plc: 16 entries.
inline constexpr std::uint32_t plc = 0xFFF680;
inline constexpr std::uint32_t plc_entry_size = 6;
inline constexpr std::uint32_t plc_entry_count = 16;
inline constexpr std::uint32_t plc_art = 0;    // long: stream (or stream position of entry 0)
inline constexpr std::uint32_t plc_vram = 4;   // word: VRAM byte address
// PlcDecoder: the decode loop's registers between steps.
inline constexpr std::uint32_t plc_row_writer = 0xFFF6E0;   // long: A3
inline constexpr std::uint32_t plc_run_count = 0xFFF6E4;    // long: D0
inline constexpr std::uint32_t plc_run_colour = 0xFFF6E8;   // long: D1
inline constexpr std::uint32_t plc_xor_row = 0xFFF6EC;      // long: D2
inline constexpr std::uint32_t plc_bit_buffer = 0xFFF6F0;   // long: D5
inline constexpr std::uint32_t plc_bit_count = 0xFFF6F4;    // long: D6
inline constexpr std::uint32_t plc_tiles_left = 0xFFF6F8;   // word: 0 = no cue running
inline constexpr std::uint32_t plc_batch = 0xFFF6FA;        // word
inline constexpr std::uint32_t plc_area_end = 0xFFF700;     // plc_clear clears up to here
inline constexpr std::uint32_t plc_list_table = 0x01D612;   // ROM: signed word offsets per list id

// Row writers of the PackedTiles decode loop (targets of the computed jump through A3).
inline constexpr std::uint32_t tiles_row_vram_addr = 0x001502;
inline constexpr std::uint32_t tiles_row_vram_xor_addr = 0x00150C;
inline constexpr std::uint32_t tiles_row_ram_addr = 0x001518;
inline constexpr std::uint32_t tiles_row_ram_xor_addr = 0x001522;

// ---- PackedTilemap ------------------------------------------------------------------------

inline constexpr std::uint32_t map_mask_table = 0x00186C;   // ROM: word k-1 keeps the k low bits

// ---- Math -----------------------------------------------------------------------------------

inline constexpr std::uint32_t random_seed = 0xFFF636;   // long
inline constexpr std::uint32_t random_seed_default = 0x2A6D365A;
inline constexpr std::uint32_t sine_table = 0x0029F2;   // ROM: 320 signed words
inline constexpr std::uint32_t atan_table = 0x002D0E;   // ROM: 257 bytes

// ---- Routines (68000 entry in the comment) ------------------------------------------------------

// Controller reading.
void sys_pad_init();        // $0011B6
void sys_pad_read();        // $0011E6
void sys_pad_read_port();   // $0011F4
// VDP set-up, screen clear, tile-map copy.
void sys_vdp_setup();          // $001222
void sys_clear_screen();       // $0012C4
void tilemap_to_vram();        // $001420
void tilemap_to_vram_row();    // $00142C
void tilemap_to_vram_cell();   // $001432
// Sound program load and requests.
void snd_load_z80_program();   // $001352
void snd_request_a();          // $001396
void snd_request_b();          // $00139C
void snd_request_c();          // $0013A2
// PackedTiles.
void tiles_decompress_vram();    // $001440
void tiles_decompress_ram();     // $001452
void tiles_decompress();         // $00145C
void tiles_decode_loop();        // $00148A
void tiles_run_start();          // $0014C0
void tiles_run_pixel();          // $0014C2
void tiles_row_restart();        // $0014CC
void tiles_run_next();           // $0014D0
void tiles_decode_escape();      // $0014D6
void tiles_row_vram();           // $001502
void tiles_row_vram_xor();       // $00150C
void tiles_row_ram();            // $001518
void tiles_row_ram_xor();        // $001522
void tiles_build_code_table();   // $00152E
void tiles_table_check_end();    // $001530
void tiles_table_set_colour();   // $001538
void tiles_table_next();         // $00153A
void tiles_table_fill();         // $001568
void tiles_table_fill_loop();    // $001574
// Pattern-load cue queue.
void plc_add();            // $001580
void plc_replace();        // $0015B2
void plc_clear();          // $0015DE
void plc_run();            // $0015EC
void plc_step_9_tiles();   // $001642
void plc_step_3_tiles();   // $00165E
void plc_step_tiles();     // $001676
void plc_shift();          // $0016DC
void plc_load_now();       // $0016EC
// PackedTilemap.
void map_decompress();       // $00171E
void map_decode_loop();      // $00173E
void map_mode_increment();   // $001768
void map_mode_constant();    // $001772
void map_mode_repeat();      // $00177A
void map_mode_ascend();      // $001786
void map_mode_descend();     // $001794
void map_mode_literal();     // $0017A2
void loc_0017B4();           // map_mode_table, entries 0-7
void loc_0017B6();
void loc_0017B8();
void loc_0017BA();
void loc_0017BC();
void loc_0017BE();
void loc_0017C0();
void loc_0017C2();
void map_finish();         // $0017C4
void map_read_inline();    // $0017DC
void map_consume_bits();   // $00188C
// PackedBytes.
void bytes_decompress();      // $00189C
void bytes_next_item();       // $0018A8
void bytes_copy_code();       // $0018C2
void bytes_long_copy();       // $001906
void bytes_copy_loop();       // $00191C
void bytes_long_copy_ext();   // $001928
void bytes_finish();          // $001938
// Frame wait and math.
void WaitForVint();            // $0029A8
void math_random();            // $0029B4
void math_sine_cosine();       // $0029DA
void math_square_root();       // $002C72
void math_arctangent();        // $002CA8
void math_arctangent_zero();   // $002D04

inline constexpr DispatchEntry sys3_services_dispatch_rows[] = {
    {0x0011B6, 0, sys_pad_init},
    {0x0011E6, 0, sys_pad_read},
    {0x0011F4, 0, sys_pad_read_port},
    {0x001222, 0, sys_vdp_setup},
    {0x0012C4, 0, sys_clear_screen},
    {0x001420, 0, tilemap_to_vram},
    {0x00142C, 0, tilemap_to_vram_row},
    {0x001432, 0, tilemap_to_vram_cell},
    {0x001352, 0, snd_load_z80_program},
    {0x001396, 0, snd_request_a},
    {0x00139C, 0, snd_request_b},
    {0x0013A2, 0, snd_request_c},
    {0x001440, 0, tiles_decompress_vram},
    {0x001452, 0, tiles_decompress_ram},
    {0x00145C, 0, tiles_decompress},
    {0x00148A, 0, tiles_decode_loop},
    {0x0014C0, 0, tiles_run_start},
    {0x0014C2, 0, tiles_run_pixel},
    {0x0014CC, 0, tiles_row_restart},
    {0x0014D0, 0, tiles_run_next},
    {0x0014D6, 0, tiles_decode_escape},
    {0x001502, 0, tiles_row_vram},
    {0x00150C, 0, tiles_row_vram_xor},
    {0x001518, 0, tiles_row_ram},
    {0x001522, 0, tiles_row_ram_xor},
    {0x00152E, 0, tiles_build_code_table},
    {0x001530, 0, tiles_table_check_end},
    {0x001538, 0, tiles_table_set_colour},
    {0x00153A, 0, tiles_table_next},
    {0x001568, 0, tiles_table_fill},
    {0x001574, 0, tiles_table_fill_loop},
    {0x001580, 0, plc_add},
    {0x0015B2, 0, plc_replace},
    {0x0015DE, 0, plc_clear},
    {0x0015EC, 0, plc_run},
    {0x001642, 0, plc_step_9_tiles},
    {0x00165E, 0, plc_step_3_tiles},
    {0x001676, 0, plc_step_tiles},
    {0x0016DC, 0, plc_shift},
    {0x0016EC, 0, plc_load_now},
    {0x00171E, 0, map_decompress},
    {0x00173E, 0, map_decode_loop},
    {0x001768, 0, map_mode_increment},
    {0x001772, 0, map_mode_constant},
    {0x00177A, 0, map_mode_repeat},
    {0x001786, 0, map_mode_ascend},
    {0x001794, 0, map_mode_descend},
    {0x0017A2, 0, map_mode_literal},
    {0x0017B4, 0, loc_0017B4},
    {0x0017B6, 0, loc_0017B6},
    {0x0017B8, 0, loc_0017B8},
    {0x0017BA, 0, loc_0017BA},
    {0x0017BC, 0, loc_0017BC},
    {0x0017BE, 0, loc_0017BE},
    {0x0017C0, 0, loc_0017C0},
    {0x0017C2, 0, loc_0017C2},
    {0x0017C4, 0, map_finish},
    {0x0017DC, 0, map_read_inline},
    {0x00188C, 0, map_consume_bits},
    {0x00189C, 0, bytes_decompress},
    {0x0018A8, 0, bytes_next_item},
    {0x0018C2, 0, bytes_copy_code},
    {0x001906, 0, bytes_long_copy},
    {0x00191C, 0, bytes_copy_loop},
    {0x001928, 0, bytes_long_copy_ext},
    {0x001938, 0, bytes_finish},
    {0x0029A8, 0, WaitForVint},
    {0x0029B4, 0, math_random},
    {0x0029DA, 0, math_sine_cosine},
    {0x002C72, 0, math_square_root},
    {0x002CA8, 0, math_arctangent},
    {0x002D04, 0, math_arctangent_zero},
};

void sys3_services_register();

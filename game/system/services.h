// services.h — the game's system services: controller reading, VDP set-up, screen clear
// and tile-map copy, the Z80 sound-program load and sound requests, the three
// decompressors (PackedTiles, PackedTilemap, PackedBytes), the pattern-load cue queue,
// the frame wait and the math routines.
//
// Every routine is a translated 68000 routine: a native function without parameters that
// works on the shared register record and reaches memory through the bus (kit.h). Each
// 68000 entry, internal entries included, is a line of the lists below (routines.h) and
// a row of system_services_rows, which the game hands to the dispatch table once at
// start-up.
//
// Names shared with the start-up and interrupt routines (pad bytes, scroll words, the
// sprite and scroll buffers) are in game_ram.h, hint_reg_shadow in system_ram.h; the names below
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
#include "game_ram.h"   // camera_block
#include "routines.h"
#include "system/startup.h"   // game_shared_rts, the cue steps' bare return

// ---- I/O ports ---------------------------------------------------------------------------

namespace port {
inline constexpr std::uint32_t vdp_data_port = 0xC00000;   // word
inline constexpr std::uint32_t vdp_ctrl_port = 0xC00004;   // word/long written, status word read
inline constexpr std::uint32_t pad1_data = 0xA10003;       // byte: TH is bit 6
inline constexpr std::uint32_t pad2_data = 0xA10005;
inline constexpr std::uint32_t pad1_ctrl = 0xA10009;
inline constexpr std::uint32_t pad2_ctrl = 0xA1000B;
inline constexpr std::uint32_t exp_ctrl = 0xA1000D;
inline constexpr std::uint32_t z80_busreq = 0xA11100;   // word $0100 request / $0000 release
inline constexpr std::uint32_t z80_reset = 0xA11200;    // word $0000 hold / $0100 run
inline constexpr std::uint32_t z80_ram = 0xA00000;      // $A00000-$A01FFF
}   // namespace port

// ---- VDP set-up and screen clear -----------------------------------------------------------

inline constexpr std::uint32_t vdp_init_registers = 0x00129E;   // ROM: 19 register command words
inline constexpr std::uint32_t vdp_init_register_count = 19;

// ---- Sound ---------------------------------------------------------------------------------

inline constexpr std::uint8_t snd_next_id_none = 0x80;   // ... no sound waiting
inline constexpr std::uint32_t snd_queue_b = snd_queue + 1;
inline constexpr std::uint32_t snd_queue_c = snd_queue + 2;
inline constexpr std::uint32_t z80_sound_program = 0x072E7C;   // ROM: PackedBytes

// ---- PackedTiles and the cue queue -------------------------------------------------------

// PlcEntry: 6 bytes; plc: 16 entries.
inline constexpr std::uint32_t plc_entry_size = 6;
inline constexpr std::uint32_t plc_entry_count = 16;
inline constexpr std::uint32_t plc_art = 0;    // long: stream (or stream position of entry 0)
inline constexpr std::uint32_t plc_vram = 4;   // word: VRAM byte address
// PlcDecoder: the decode loop's registers between steps.
inline constexpr std::uint32_t plc_row_writer = 0xFFF6E0;     // long: A3
inline constexpr std::uint32_t plc_run_count = 0xFFF6E4;      // long: D0
inline constexpr std::uint32_t plc_run_colour = 0xFFF6E8;     // long: D1
inline constexpr std::uint32_t plc_xor_row = 0xFFF6EC;        // long: D2
inline constexpr std::uint32_t plc_bit_buffer = 0xFFF6F0;     // long: D5
inline constexpr std::uint32_t plc_bit_count = 0xFFF6F4;      // long: D6
inline constexpr std::uint32_t plc_batch = 0xFFF6FA;          // word
inline constexpr std::uint32_t plc_area_end = camera_block;   // plc_clear clears up to here
// PlcList (ROM): a word holding the number of cues minus 1, then that many PlcEntry records;
// plc_list_table holds one signed word offset to a PlcList per list id.
inline constexpr std::uint32_t plc_list_table = 0x01D612;

// ---- PackedTilemap ------------------------------------------------------------------------

inline constexpr std::uint32_t map_mask_table = 0x00186C;   // ROM: word k-1 keeps the k low bits

// ---- Math -----------------------------------------------------------------------------------

inline constexpr std::uint32_t random_seed_default = 0x2A6D365A;
inline constexpr std::uint32_t sine_table = 0x0029F2;   // ROM: 320 signed words
inline constexpr std::uint32_t atan_table = 0x002D0E;   // ROM: 257 bytes

// ---- Routines -----------------------------------------------------------------------------

// Controller reading.
#define SYSTEM_PAD_ROUTINES(X, ALSO) \
    X(0x0011B6, sys_pad_init)        \
    X(0x0011E6, sys_pad_read)        \
    X(0x0011F4, sys_pad_read_port)
GAME_ROUTINES(SYSTEM_PAD_ROUTINES)

// VDP set-up, screen clear, tile-map copy.
#define SYSTEM_VDP_ROUTINES(X, ALSO) \
    X(0x001222, sys_vdp_setup)       \
    X(0x0012C4, sys_clear_screen)    \
    X(0x001420, tilemap_to_vram)     \
    X(0x00142C, tilemap_to_vram_row) \
    X(0x001432, tilemap_to_vram_cell)
GAME_ROUTINES(SYSTEM_VDP_ROUTINES)

// Sound program load and requests.
#define SYSTEM_SOUND_ROUTINES(X, ALSO) \
    X(0x001352, snd_load_z80_program)  \
    X(0x001396, snd_request_a)         \
    X(0x00139C, snd_request_b)         \
    X(0x0013A2, snd_request_c)
GAME_ROUTINES(SYSTEM_SOUND_ROUTINES)

// PackedTiles. The four row writers are the targets of the decode loop's jump through A3.
#define SYSTEM_PACKED_TILES_ROUTINES(X, ALSO) \
    X(0x001440, tiles_decompress_vram)        \
    X(0x001452, tiles_decompress_ram)         \
    X(0x00145C, tiles_decompress)             \
    X(0x00148A, tiles_decode_loop)            \
    X(0x0014C0, tiles_run_start)              \
    X(0x0014C2, tiles_run_pixel)              \
    X(0x0014CC, tiles_row_restart)            \
    X(0x0014D0, tiles_run_next)               \
    X(0x0014D6, tiles_decode_escape)          \
    X(0x001502, tiles_row_vram)               \
    X(0x00150C, tiles_row_vram_xor)           \
    X(0x001518, tiles_row_ram)                \
    X(0x001522, tiles_row_ram_xor)            \
    X(0x00152E, tiles_build_code_table)       \
    X(0x001530, tiles_table_check_end)        \
    X(0x001538, tiles_table_set_colour)       \
    X(0x00153A, tiles_table_next)             \
    X(0x001568, tiles_table_fill)             \
    X(0x001574, tiles_table_fill_loop)
GAME_ROUTINES(SYSTEM_PACKED_TILES_ROUTINES)

// Pattern-load cue queue; the cue steps end at the bare return $0016DA.
#define SYSTEM_PLC_ROUTINES(X, ALSO)                        \
    X(0x001580, plc_add)                                    \
    X(0x0015B2, plc_replace)                                \
    X(0x0015DE, plc_clear)                                  \
    X(0x0015EC, plc_run)                                    \
    X(0x001642, plc_step_9_tiles)                           \
    X(0x00165E, plc_step_3_tiles)                           \
    X(0x001676, plc_step_tiles)                             \
    ALSO(0x0016DA, game_shared_rts_0016DA, game_shared_rts) \
    X(0x0016DC, plc_shift)                                  \
    X(0x0016EC, plc_load_now)
GAME_ROUTINES(SYSTEM_PLC_ROUTINES)

// PackedTilemap; map_mode_branch_0-map_mode_branch_7 are map_mode_table, one branch per mode.
// map_mode_table: eight two-byte branches, the decode loop's computed jump by mode index.
inline constexpr std::uint32_t map_mode_table = 0x0017B4;
#define SYSTEM_PACKED_TILEMAP_ROUTINES(X, ALSO) \
    X(0x00171E, map_decompress)                 \
    X(0x00173E, map_decode_loop)                \
    X(0x001768, map_mode_increment)             \
    X(0x001772, map_mode_constant)              \
    X(0x00177A, map_mode_repeat)                \
    X(0x001786, map_mode_ascend)                \
    X(0x001794, map_mode_descend)               \
    X(0x0017A2, map_mode_literal)               \
    X(0x0017B4, map_mode_branch_0)              \
    X(0x0017B6, map_mode_branch_1)              \
    X(0x0017B8, map_mode_branch_2)              \
    X(0x0017BA, map_mode_branch_3)              \
    X(0x0017BC, map_mode_branch_4)              \
    X(0x0017BE, map_mode_branch_5)              \
    X(0x0017C0, map_mode_branch_6)              \
    X(0x0017C2, map_mode_branch_7)              \
    X(0x0017C4, map_finish)                     \
    X(0x0017DC, map_read_inline)                \
    X(0x00188C, map_consume_bits)
GAME_ROUTINES(SYSTEM_PACKED_TILEMAP_ROUTINES)

// PackedBytes.
#define SYSTEM_PACKED_BYTES_ROUTINES(X, ALSO) \
    X(0x00189C, bytes_decompress)             \
    X(0x0018A8, bytes_next_item)              \
    X(0x0018C2, bytes_copy_code)              \
    X(0x001906, bytes_long_copy)              \
    X(0x00191C, bytes_copy_loop)              \
    X(0x001928, bytes_long_copy_ext)          \
    X(0x001938, bytes_finish)
GAME_ROUTINES(SYSTEM_PACKED_BYTES_ROUTINES)

// Frame wait and math.
#define SYSTEM_MATH_ROUTINES(X, ALSO) \
    X(0x0029A8, WaitForVint)          \
    X(0x0029B4, math_random)          \
    X(0x0029DA, math_sine_cosine)     \
    X(0x002C72, math_square_root)     \
    X(0x002CA8, math_arctangent)      \
    X(0x002D04, math_arctangent_zero)
GAME_ROUTINES(SYSTEM_MATH_ROUTINES)

inline constexpr DispatchEntry system_services_rows[] = {
    GAME_ROWS(SYSTEM_PAD_ROUTINES)              // controllers
    GAME_ROWS(SYSTEM_VDP_ROUTINES)              // VDP set-up, screen clear, tile maps
    GAME_ROWS(SYSTEM_SOUND_ROUTINES)            // sound program and requests
    GAME_ROWS(SYSTEM_PACKED_TILES_ROUTINES)     // PackedTiles
    GAME_ROWS(SYSTEM_PLC_ROUTINES)              // pattern-load cues
    GAME_ROWS(SYSTEM_PACKED_TILEMAP_ROUTINES)   // PackedTilemap
    GAME_ROWS(SYSTEM_PACKED_BYTES_ROUTINES)     // PackedBytes
    GAME_ROWS(SYSTEM_MATH_ROUTINES)             // frame wait and math
};

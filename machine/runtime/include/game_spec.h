// game_spec.h — the game description record.
//
// The runtime and the host are game-independent; everything they must know about the
// one translated game comes from a single constant GameSpec: the game's RAM variables
// that the runtime reads, its entry points, where a restored game resumes, the
// widescreen knobs and scene renderer, the identity of the ROM, the save-RAM range,
// where the diagnostic logs find the game's values, and a few hooks. Code reads the
// fields, never hard-coded copies; a field that is 0 or null switches its feature off.
//
// `game_spec` is the current record. It is never null: until the game (or a test)
// installs its own with game_spec_set, it points to game_spec_none, all zero, which
// switches every feature off.
//
// ROM identity: the build passes the CMake options CORVANE_ROM_CRC32 (hex) and
// CORVANE_ROM_SIZE as game_rom_crc32 / game_rom_size below, for the game's own
// GameSpec to use in its rom_crc32 / rom_size fields.
//
// Not here: the game's own instance, its widescreen renderer and its probes (game/); this
// header only declares their shapes.
#pragma once

#include <cstdint>
#include <cstdio>

struct MachineState;

// The widescreen scene renderer, four operations in this order.
struct SceneRendererIface {
    int (*parse_mode)(const char* mode);   // 1 when the mode text is accepted
    int (*is_enabled)();
    int (*output_width)(int window_width, int window_height, int native_width, int native_height);
    void (*render_line)(MachineState* machine, int line, const std::uint32_t* vdp_pixels,
                        int vdp_width, std::uint32_t* out_row, int out_width);
    void (*release)();   // frees the renderer's buffers at shutdown; null = nothing to free
};

// Where the diagnostic logs find the game's values: the host's --framelog line, the
// runtime's framelog_step2.txt and the instruction watchdog's diagnosis. Each address is a
// work-RAM address named after the key the logs print it under; an address of 0 prints 0.
// The player's fields are offsets into the record at GameSpec.player_obj_addr.
struct GameLogAddrs {
    std::uint32_t cnt_word;          // "cnt": a word the V-blank routines count in
    std::uint32_t scrl_word;         // "scrl": camera x
    std::uint32_t plc_word;          // "plc": the first word of the pattern-load queue
    std::uint32_t log_pad;           // "log": the pad the player's code reads, held then pressed
    std::uint32_t phys_pad;          // "phys": controller 1 as read, held then pressed
    std::uint32_t tc_bytes[2];       // "tc": two bytes
    std::uint32_t x_word;            // "x"
    std::uint32_t tgt_word;          // "tgt"
    std::uint32_t dur_byte;          // "dur"
    std::uint32_t bg_bytes[2];       // "bg": two bytes
    std::uint32_t left_bytes[2];     // "left": two bytes
    std::uint32_t bottom_bytes[2];   // "bottom": two bytes
    std::uint32_t tf_byte;           // "tf"
    std::uint32_t sound_byte;        // watchdog diagnosis: a sound-driver byte ("ram_XXXX")
    std::uint32_t sound_pair;        // watchdog diagnosis: two sound-driver bytes, printed as one
    std::uint32_t player_x;          // "xpos": word offset in the player's record
    std::uint32_t player_y;          // "ypos": word offset
    std::uint32_t player_xvel;       // "xvel": word offset
    std::uint32_t player_yvel;       // "yvel": word offset
    std::uint32_t player_inertia;    // "inrt": word offset
    std::uint32_t player_routine;    // "rtn": byte offset
    std::uint32_t player_status;     // "st": byte offset
};

// One JSON probe: a name and the function that answers a request.
struct ProbeEntry {
    const char* name;
    void (*fn)(int id, const char* request);
};

struct GameSpec {
    std::uint32_t game_mode_addr;       // byte: the game mode
    std::uint32_t vint_counter_addr;    // long: V-interrupts served (yield log, framelog)
    std::uint32_t vint_routine_addr;    // byte: the V-blank request
    std::uint32_t deferred_work_addr;   // word: non-zero = run deferred_work_entry after a wait
    std::uint32_t stack_top;            // resume A7 and the A7 clamp; 0 = no clamp
    std::uint32_t irq_stack_low;
    std::uint32_t irq_stack_top;   // A7 of interrupt handlers
    std::uint32_t player_obj_addr;
    std::uint8_t gameplay_modes[16];
    std::uint32_t gameplay_mode_count;
    std::uint8_t widescreen_supported;
    std::uint32_t ws_width_word_addr;
    std::int32_t ws_max_cells;
    std::uint8_t ws_modes[16];
    std::uint32_t ws_mode_count;
    std::uint32_t ws_gate_byte_addr;
    std::uint32_t ws_block_word_addr;
    std::uint32_t ws_start_flag_addr;
    const SceneRendererIface* scene_renderer;
    const char* title;
    const char* short_id;   // null reads as "game" (game_spec_short_id)
    const char* cover_image;
    std::uint32_t rom_crc32;
    std::uint32_t rom_size;   // also the interpreter's ROM limit; 0 = 4 MiB
    std::uint32_t floor_default;
    std::uint32_t sram_start;
    std::uint32_t sram_end;   // inclusive
    void (*reset_entry)();
    void (*vint_entry)();
    void (*hint_entry)();
    std::uint32_t default_resume_addr;
    std::uint32_t (*resume_addr_for_mode)(std::uint8_t mode);
    std::uint32_t dispatcher_addr;   // run after a resumed routine returns; 0 = none
    void (*deferred_work_entry)();
    void (*sound_clear_entry)();
    int (*miss_override)(std::uint32_t addr);   // non-zero = handled
    int (*scene_hook)(std::uint32_t addr);      // non-zero = the routine returns at once
    void (*state_snapshot)(std::uint8_t* record);
    const ProbeEntry* probes;
    std::uint32_t probe_count;
    const GameLogAddrs* log_addrs;         // the diagnostic logs' game values; null = they print 0
    std::uint8_t player_obj_id;            // obj type at player_obj_addr in play; 0 = no RAM dump
    void (*exit_report)(std::FILE* out);   // the game's statistics line at exit; null = none
};

// ROM identity from the build (CMake cache options CORVANE_ROM_CRC32, CORVANE_ROM_SIZE).
#ifndef CORVANE_ROM_CRC32_VALUE
#define CORVANE_ROM_CRC32_VALUE 0x00000000u
#endif
#ifndef CORVANE_ROM_SIZE_VALUE
#define CORVANE_ROM_SIZE_VALUE 0u
#endif
inline constexpr std::uint32_t game_rom_crc32 = CORVANE_ROM_CRC32_VALUE;
inline constexpr std::uint32_t game_rom_size = CORVANE_ROM_SIZE_VALUE;

extern const GameSpec game_spec_none;   // all zero: every feature off
extern const GameSpec* game_spec;       // the current record; never null

// Installs `spec` as the current record (null restores game_spec_none).
void game_spec_set(const GameSpec* spec);

// The short id, or "game" when the record has none.
const char* game_spec_short_id();
// The record's log table, or an all-zero one when it has none.
const GameLogAddrs& game_spec_log_addrs();

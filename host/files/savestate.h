// savestate.h — save-state files ("native_save_%d.bin" for the nine slots).
//
// SaveStateFile, the file's layout (all multi-byte values little-endian), in this order:
//   magic      8 bytes  "CROWNS2" and a zero byte
//   glue      93 bytes  M68kState (76), frame counter (u64), cycle accumulator (u32),
//                       budget (u32), pending-V-interrupt flag (u8)
//   work RAM  65,536    as held (68000 byte order)
//   machine   90,576    MachineState byte for byte (VDP, bus and I/O with the save RAM, Z80)
//   FM        4+N+20    u32 N, N bytes of engine state, u32 clock remainder, i32 x2 filter
//                       inputs, i32 x2 filter outputs
//   PSG       52        PsgState (48) and the u32 clock remainder
// So a file is exactly 156,289 + N bytes. Not saved: the chip-write queue, the chips'
// sample buffers, the FM shadow.
//
// Loading never half-applies a file: the whole file is read and its size checked against
// the layout, the machine block is checked in a scratch copy (its save-RAM window must be
// the running cartridge's, its indices in range), the running state is kept in memory,
// and only then the blocks are taken one by one; if any is refused, the kept state is put
// back. A refused, foreign or truncated file leaves the running game as it was.
// Saving builds the file in memory and writes it atomically: a failed save never
// destroys the previous file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr char savestate_magic[8] = {'C', 'R', 'O', 'W', 'N', 'S', '2', '\0'};
inline constexpr std::size_t savestate_magic_bytes = 8;
inline constexpr std::size_t savestate_glue_bytes = 93;
inline constexpr std::size_t savestate_work_ram_bytes = 65536;
inline constexpr std::size_t savestate_machine_bytes = 90576;
inline constexpr std::size_t savestate_fm_fixed_bytes = 4 + 20;   // length field and tail
inline constexpr std::size_t savestate_psg_bytes = 52;
inline constexpr std::uint32_t savestate_fm_engine_max = 1048576;
inline constexpr std::size_t savestate_fixed_bytes =
    savestate_magic_bytes + savestate_glue_bytes + savestate_work_ram_bytes +
    savestate_machine_bytes + savestate_fm_fixed_bytes + savestate_psg_bytes;
static_assert(savestate_fixed_bytes == 156289);

// Where each block lies in a file held in memory.
struct SaveStateLayout {
    const std::uint8_t* glue;
    const std::uint8_t* work_ram;
    const std::uint8_t* machine;
    const std::uint8_t* fm;   // the whole FM block, length field included
    std::size_t fm_bytes;     // 24 + N
    const std::uint8_t* psg;
};

enum SaveStateCheck {
    savestate_ok = 0,
    savestate_bad_magic,       // not a save state of this program
    savestate_bad_size,        // truncated, or longer than its own layout
    savestate_bad_fm_length,   // FM engine length above 1 MiB
};

// Checks the magic and the exact size against the layout and fills `layout`.
SaveStateCheck savestate_parse(const std::uint8_t* data, std::size_t size, SaveStateLayout* layout);

// The machine's side of a save state: how each block is written and taken, and what
// happens after a successful load. Writers and readers work on a stream holding exactly
// their block and return 1 on success.
struct SaveStateMachine {
    int (*write_glue)(std::FILE* f);
    int (*write_machine)(std::FILE* f);
    int (*write_fm)(std::FILE* f);
    int (*write_psg)(std::FILE* f);
    int (*read_glue)(std::FILE* f);
    int (*read_machine)(std::FILE* f);
    int (*read_fm)(std::FILE* f);
    int (*read_psg)(std::FILE* f);
    std::uint8_t* work_ram;   // 65,536 bytes
    // Checks a machine block from a file before anything is taken; 1 = usable. On refusal
    // writes a short reason into `why`.
    int (*check_machine)(const std::uint8_t* block, char* why, std::size_t why_size);
    // After a complete load (empty the chip-write queue, restart the game fiber).
    void (*after_load)();
};

// The running state as a save-state file, malloc'ed into *data; false when a block could
// not be written or has the wrong size.
bool savestate_encode(const SaveStateMachine& m, std::uint8_t** data, std::size_t* size);

// Save and load by path through a machine description (the program uses the real one).
// Relative paths are taken from the executable's directory. Both return 1 or 0.
int savestate_save_with(const SaveStateMachine& m, const char* path);
int savestate_load_with(const SaveStateMachine& m, const char* path);
// Why the last save failed, naming the file (the part of the stderr line in brackets for a
// failed write); emptied by a save that worked.
extern char savestate_save_error[800];

// The real machine (savestate_machine.cpp).
extern const SaveStateMachine savestate_machine;
int savestate_save(const char* path);
int savestate_load(const char* path);
// The game's resume routine after a load: GameSpec.resume_addr_for_mode of the game-mode
// byte, or GameSpec.default_resume_addr when that gives 0.
std::uint32_t savestate_resume_addr(std::uint8_t game_mode);

// "native_save_%d.bin" for a slot 1-9.
void savestate_slot_name(int slot, char* out, std::size_t size);

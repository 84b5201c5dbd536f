// code_image.h — the game's code as 68000 bytes (scripts/transcheck/asmimage.py) and the
// assembled cartridge: those bytes laid over the synthetic cartridge's tables.
//
// The code image comes as game_code.bin (bytes by address) and game_code.map (one line a
// range: C an instruction, S a tail the translation falls through and charges nothing
// for, U code the game leaves untranslated; E an entry, D a departure from the game's
// code, with its changes as parsed and whether it can be forced), both in the build
// folder's lockstep/.
//
// The assembled cartridge fills each kind of byte the code image does not give:
//   - S ranges with NOP words: the lockstep runs skip them uncharged (code_skip_end), as
//     the translation falls through them;
//   - U ranges, where no table lies, with ILLEGAL words: the interpreter stops there, and
//     the runs report the address (code_describe);
//   - WaitForVint, native by design, with 68000 code doing what the runtime does for it:
//     SR = $2300, the wait for the V-interrupt (the handler clears the request byte), then
//     the pattern-load step with every register kept when its word is set. Its own bytes
//     jump to that code, which lies in a free part of the image (wait_code_addr).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cart_builder.h"

namespace lockstep {

enum class Kind : std::uint8_t { none, code, skip, untranslated };

struct Range {
    Kind kind;
    std::uint32_t start, end;   // end exclusive
    std::string routine, file;
    int line;
    std::string insn;   // the instruction comment (code ranges)
};

// What a departure changes against the game's code: its marker's `changes:` list (kit.h's
// header comment gives the form), as the translation check's parser gives it in the map
// (scripts/transcheck/changes.py). A marker without a list changes nothing.
struct Changes {
    std::uint16_t regs = 0;   // bit n: D0-D7 (0-7), A0-A7 (8-15)
    bool flags = false, cycles = false, flow = false;
    // Inclusive address ranges (24-bit) that `memory $XXXXXX-$XXXXXX` names.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
};

// A departure from the game's code (`(native only, not in the game: ...)` in the source):
// the native statement stands before the instruction at `addr`.
struct Departure {
    std::uint32_t addr;
    std::string routine, file;
    int line;
    std::string text;   // "native only, not in the game: <the fault it mends>[; changes: ...]"
    Changes changes;
    // Its statement tests kit_departs (kit.h): its choice can be forced to the game's.
    bool forcible = false;
};

// A departure's changes as the map writes them (`D0,A1,flags,flow->return,$FF0000-$FF000F`,
// `none`);
// false (and `error` says why) for a word the map's form does not have.
bool changes_read(const std::string& form, Changes& out, std::string& error);

// An entry: a 68000 address the game's code is entered at (a routine's own, or an ALSO's),
// one a dispatch row.
struct Entry {
    std::uint32_t addr;
    std::string routine;
};

struct CodeImage {
    std::vector<std::uint8_t> bytes;   // by 68000 address
    std::vector<Range> ranges;         // by start address
    std::vector<Departure> departures;
    std::vector<Entry> entries;   // by address
    std::string error;            // why loading failed ("" when it did not)
};

// Reads the code image from `dir` (the build folder's lockstep/ by default).
CodeImage code_load(const std::string& dir = LOCKSTEP_CODE_DIR);
// The image loaded once.
const CodeImage& code_image();

// The range holding `addr`, or null.
const Range* code_range(const CodeImage& code, std::uint32_t addr);
// The end of the S range `addr` starts, or 0 when it starts none.
std::uint32_t code_skip_end(const CodeImage& code, std::uint32_t addr);
// "routine at $XXXXXX: INSN (file:line)" or what lies there.
std::string code_describe(const CodeImage& code, std::uint32_t addr);

// "$" and `digits` hexadecimal digits.
std::string hex(std::uint32_t v, int digits = 6);

// Where the assembled cartridge keeps WaitForVint's 68000 code.
inline constexpr std::uint32_t wait_code_addr = 0x07FF00;

struct AssembledCart {
    cart::Rom rom;
    std::vector<std::uint32_t> clashes;   // code bytes that land on table bytes
    std::uint32_t code_bytes = 0;
};
AssembledCart assembled_build(const CodeImage& code);
// Built once from code_image().
const AssembledCart& assembled_cart();

}   // namespace lockstep

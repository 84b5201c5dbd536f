// code_image.cpp — loading the code image and laying out the assembled cartridge.
#include "code_image.h"
#include "game_ram.h"   // vbl

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "system/services.h"

namespace lockstep {

namespace {

// Reads the code image's two files into a CodeImage, answers questions about its addresses and
// lays its bytes out as a cartridge. code_load parses the map and sorts the ranges by start, the
// order that code_range's binary search needs and that code_skip_end and code_describe rely on
// through it. assembled_build marks each address as code or filler and passes bytes and marks to
// cart_build_over, which also reports the clashes. A failed load shows only in the error field, so
// callers test that before using the rest.
bool read_file(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// High byte first, the 68000's order; both at and at + 1 must lie inside v.
void put16(std::vector<std::uint8_t>& v, std::uint32_t at, std::uint16_t w) {
    v[at] = static_cast<std::uint8_t>(w >> 8);
    v[at + 1] = static_cast<std::uint8_t>(w);
}

// WaitForVint's 68000 code, at wait_code_addr.
std::vector<std::uint16_t> wait_code() {
    // The 68000 sign-extends a (xxx).W operand, so vbl and plc_tiles_left must lie where 16 bits
    // can reach them. For step this is just the low half of a long address.
    const auto lo = [](std::uint32_t a) { return static_cast<std::uint16_t>(a & 0xFFFF); };
    const std::uint32_t step = entry::plc_step_9_tiles.addr;
    // Branch displacements count from the word after the branch: $FA goes back 6 bytes to l_w, and
    // $0E goes forward 14, over MOVEM, JSR and MOVEM (4 + 6 + 4), to the RTS. Adding or removing a
    // word inside either span means changing its displacement.
    return {
        0x46FC,   0x2300,               //       MOVE    #$2300,SR
        0x4A38,   lo(vbl),              // l_w:  TST.B   (vbl).W
        0x66FA,                         //       BNE.S   l_w
        0x4A78,   lo(plc_tiles_left),   //       TST.W   (plc_tiles_left).W
        0x670E,                         //       BEQ.S   l_done
        0x48E7,   0xFFFE,               //       MOVEM.L D0-A6,-(SP)
        0x4EB9,   static_cast<std::uint16_t>(step >> 16),
        lo(step),           // JSR plc_step_9_tiles
        0x4CDF,   0x7FFF,   //       MOVEM.L (SP)+,D0-A6
        0x4E75,             // l_done: RTS
    };
}

// Six hexadecimal digits.
bool hex6(const std::string& t) {
    return t.size() == 6 && t.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
}

// D0-D7 as 0-7, A0-A7 (SP) as 8-15; -1 for anything else.
int reg_index(const std::string& t) {
    if (t == "SP") return 15;
    if (t.size() != 2 || (t[0] != 'D' && t[0] != 'A') || t[1] < '0' || t[1] > '7') return -1;
    return (t[0] == 'A' ? 8 : 0) + (t[1] - '0');
}

}   // namespace

bool changes_read(const std::string& form, Changes& out, std::string& error) {
    out = Changes{};
    if (form == "none") return true;
    // The pass that finds no further comma handles the last word and ends the loop. `D0,A1,flags`
    // sets regs to $0201 (bits 0 and 9) and flags. An empty word, as after a trailing comma,
    // matches no form and ends in the error.
    for (std::size_t from = 0, comma = 0; comma != std::string::npos; from = comma + 1) {
        comma = form.find(',', from);
        const std::string word =
            form.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const int reg = reg_index(word);
        if (reg >= 0) {
            out.regs |= static_cast<std::uint16_t>(1u << reg);
        } else if (word == "flags") {
            out.flags = true;
        } else if (word == "cycles") {
            out.cycles = true;
        } else if (word.rfind("flow->", 0) == 0 && word.size() > 6) {
            out.flow = true;   // where the code goes instead: the check holds it there
        } else if (word.size() == 15 && word[0] == '$' && word[7] == '-' && word[8] == '$' &&
                   hex6(word.substr(1, 6)) && hex6(word.substr(9, 6))) {
            // The tests above fix the layout at 1 + 6 + 1 + 1 + 6 = 15 characters and check the
            // digits, so stoul gets two valid numbers.
            out.ranges.emplace_back(
                static_cast<std::uint32_t>(std::stoul(word.substr(1, 6), nullptr, 16)),
                static_cast<std::uint32_t>(std::stoul(word.substr(9, 6), nullptr, 16)));
        } else {
            error =
                "a departure's changes `" + form + "`: `" + word +
                "` is none of D0-D7, A0-A7, flags, cycles, flow-><target>, $XXXXXX-$XXXXXX, none";
            return false;
        }
    }
    return true;
}

CodeImage code_load(const std::string& dir) {
    CodeImage c;
    if (!read_file(dir + "/game_code.bin", c.bytes)) {
        c.error = dir + "/game_code.bin: cannot be read (build the lockstep_code target)";
        return c;
    }
    std::ifstream map(dir + "/game_code.map");
    if (!map) {
        c.error = dir + "/game_code.map: cannot be read";
        return c;
    }
    std::string line;
    int n = 0;
    while (std::getline(map, line)) {
        // Blank lines count too, so the number in an error message is the line's place in the map.
        ++n;
        if (line.empty()) continue;
        std::istringstream in(line);
        std::string kind, start, end;
        Range r{};
        in >> kind >> start >> end >> r.routine >> r.file >> r.line;
        // Departure and entry lines carry an end address like the ranges do, but only their start
        // is kept.
        if (in && kind == "D") {
            Departure d{static_cast<std::uint32_t>(std::stoul(start, nullptr, 16)),
                        r.routine,
                        r.file,
                        r.line,
                        {},
                        {}};
            std::string force, form, why;
            in >> force >> form;
            // The text is required: with nothing left after the changes word, getline fails and
            // the line is rejected.
            std::getline(in >> std::ws, d.text);
            if (!in || (force != "forcible" && force != "fixed")) {
                why = "not a departure line (D addr addr routine file line forcible|fixed "
                      "changes text)";
            } else {
                changes_read(form, d.changes, why);
            }
            if (!why.empty()) {
                c.error = dir + "/game_code.map:" + std::to_string(n) + ": " + why;
                return c;
            }
            d.forcible = force == "forcible";
            c.departures.push_back(std::move(d));
            continue;
        }
        if (in && kind == "E") {
            c.entries.push_back(
                {static_cast<std::uint32_t>(std::stoul(start, nullptr, 16)), r.routine});
            continue;
        }
        if (!in || kind.size() != 1 || std::string("CSU").find(kind[0]) == std::string::npos) {
            c.error = dir + "/game_code.map:" + std::to_string(n) + ": not a range line";
            return c;
        }
        r.kind = kind[0] == 'C' ? Kind::code : kind[0] == 'S' ? Kind::skip : Kind::untranslated;
        r.start = static_cast<std::uint32_t>(std::stoul(start, nullptr, 16));
        r.end = static_cast<std::uint32_t>(std::stoul(end, nullptr, 16));
        // Here the rest of the line may be missing; insn then stays empty and code_describe leaves
        // it out.
        std::getline(in >> std::ws, r.insn);
        c.ranges.push_back(std::move(r));
    }
    std::stable_sort(c.ranges.begin(), c.ranges.end(),
                     [](const Range& a, const Range& b) { return a.start < b.start; });
    return c;
}

const CodeImage& code_image() {
    static const CodeImage c = code_load();
    return c;
}

const Range* code_range(const CodeImage& code, std::uint32_t addr) {
    // Finds the first range starting after addr, then steps back. With ranges $100-$110 and
    // $104-$106, address $108 first meets $104, which ends too early, then $100, which holds it.
    // For $105 the inner range is met first and wins.
    auto it = std::upper_bound(code.ranges.begin(), code.ranges.end(), addr,
                               [](std::uint32_t a, const Range& r) { return a < r.start; });
    // Code ranges do not overlap, but an S or U range may start inside the one before.
    for (int back = 0; back < 4 && it != code.ranges.begin(); ++back) {
        --it;
        if (addr >= it->start && addr < it->end) return &*it;
    }
    return nullptr;
}

// Only the first address of a skip range counts; one further inside gives 0. Zero cannot be a real
// end, as the end is exclusive and lies above addr.
std::uint32_t code_skip_end(const CodeImage& code, std::uint32_t addr) {
    const Range* r = code_range(code, addr);
    return r && r->kind == Kind::skip && r->start == addr ? r->end : 0;
}

std::string hex(std::uint32_t v, int digits) {
    char t[16];
    std::snprintf(t, sizeof t, "$%0*X", digits, v);
    return t;
}

std::string code_describe(const CodeImage& code, std::uint32_t addr) {
    const std::string where = hex(addr & 0xFFFFFFu);
    const Range* r = code_range(code, addr);
    if (!r) return std::string("no routine's code at ") + where;
    const char* what = r->kind == Kind::code   ? ""
                       : r->kind == Kind::skip ? "a tail its instructions leave out, "
                                               : "code it leaves untranslated, ";
    return r->routine + " at " + where + ": " + what + (r->insn.empty() ? "" : r->insn + " ") +
           "(" + r->file + ":" + std::to_string(r->line) + ")";
}

AssembledCart assembled_build(const CodeImage& code) {
    AssembledCart out;
    cart::Rom overlay(cart::rom_size, 0);
    std::vector<std::uint8_t> kind(cart::rom_size, cart::overlay_none);
    const auto in_rom = [](std::uint32_t a) { return a < cart::rom_size; };
    for (const Range& r : code.ranges)
        for (std::uint32_t a = r.start; a < r.end && in_rom(a); ++a) {
            // Code overwrites filler, while filler goes only where nothing has been placed, so
            // where they overlap code wins whichever range comes first.
            if (r.kind == Kind::code) {
                overlay[a] = a < code.bytes.size() ? code.bytes[a] : 0;
                kind[a] = cart::overlay_code;
                ++out.code_bytes;
            } else if (kind[a] == cart::overlay_none) {
                // The high or low half is chosen by distance from the range's start, so the filler
                // words stay in step even where code has taken some of the bytes.
                const bool high = ((a - r.start) & 1) == 0;
                const std::uint16_t word = r.kind == Kind::skip ? 0x4E71 : 0x4AFC;
                overlay[a] = static_cast<std::uint8_t>(high ? word >> 8 : word);
                kind[a] = cart::overlay_fill;
            }
        }
    // WaitForVint: its own bytes jump to the wait's code.
    const std::uint32_t at = entry::WaitForVint.addr;
    // This comes after the range loop so that the jump replaces whatever the ranges put in these
    // six bytes. It is a JMP and not a JSR, so the RTS ending the wait's code returns straight to
    // WaitForVint's caller.
    for (std::uint32_t a = at; a < at + 6; ++a) kind[a] = cart::overlay_code;
    put16(overlay, at, 0x4EF9);   // JMP wait_code_addr
    put16(overlay, at + 2, static_cast<std::uint16_t>(wait_code_addr >> 16));
    put16(overlay, at + 4, static_cast<std::uint16_t>(wait_code_addr));
    std::uint32_t a = wait_code_addr;
    for (std::uint16_t w : wait_code()) {
        put16(overlay, a, w);
        // Both bytes of the word are marked, as the marks go by byte; these bytes are not added to
        // code_bytes.
        kind[a] = kind[a + 1] = cart::overlay_code;
        a += 2;
    }
    out.rom = cart::cart_build_over(overlay, kind, out.clashes);
    return out;
}

const AssembledCart& assembled_cart() {
    // Built on the first call and kept, so later calls return the same object.
    static const AssembledCart c = assembled_build(code_image());
    return c;
}

}   // namespace lockstep

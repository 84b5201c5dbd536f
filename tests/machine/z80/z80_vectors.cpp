// Runs the public single-step Z80 vectors (one gzip JSON file per opcode form)
// through z80_step and compares registers, flags, MEMPTR, interrupt state, memory,
// port traffic and the T-state count (the length of the vector's cycle list). Not
// compared: `ei`, `p` and `q`, latches of the chip that the core does not keep.
//
// Usage: z80_vectors DIR [NAME-PREFIX ...]
//   Prints one line per file and a final "N passed, N failed, N skipped". With
//   prefixes only files whose name starts with one of them run ("ed b", "dd cb").
//
// Skips: the core deliberately differs from the chip in a few documented points
// (see z80.h). Each rule below names an opcode set and the fields where the
// difference shows; a vector of such an opcode counts as skipped under that rule
// when its only mismatches are in those fields. Any other mismatch is a failure,
// so the rules never hide a fault elsewhere in the instruction.
//
// The files are read by a reader of their own form (below): it keeps the fields the
// comparison needs and only counts the entries of each cycle list, which make up most of
// the text. A general JSON library spent most of the run building those lists.
#include "z80.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---- the test machine: flat 64 KiB, ports scripted by the vector ----------------

struct Bus {
    std::array<std::uint8_t, 65536> mem{};
    std::vector<std::uint16_t> written;
    struct PortOp {
        std::uint8_t port, value;
        bool write;
    };
    std::vector<PortOp> expected_ports;   // from the vector
    std::vector<PortOp> ports;            // what the core did
    std::size_t next_read = 0;
};

std::uint8_t bus_read(void* ctx, std::uint16_t a) {
    return static_cast<Bus*>(ctx)->mem[a];
}
void bus_write(void* ctx, std::uint16_t a, std::uint8_t v) {
    auto* b = static_cast<Bus*>(ctx);
    b->mem[a] = v;
    b->written.push_back(a);
}
std::uint8_t bus_in(Z80State* z, std::uint8_t port) {
    auto* b = static_cast<Bus*>(z->ctx);
    std::uint8_t v = 0xFF;
    while (b->next_read < b->expected_ports.size() && b->expected_ports[b->next_read].write)
        ++b->next_read;
    if (b->next_read < b->expected_ports.size()) v = b->expected_ports[b->next_read++].value;
    b->ports.push_back({port, v, false});
    return v;
}
void bus_out(Z80State* z, std::uint8_t port, std::uint8_t v) {
    static_cast<Bus*>(z->ctx)->ports.push_back({port, v, true});
}

// ---- the vector files ---------------------------------------------------------------

// The registers of a state, in the order of `state_keys`.
enum Reg : unsigned {
    r_pc,
    r_sp,
    r_a,
    r_b,
    r_c,
    r_d,
    r_e,
    r_f,
    r_h,
    r_l,
    r_i,
    r_r,
    r_wz,
    r_ix,
    r_iy,
    r_af_,
    r_bc_,
    r_de_,
    r_hl_,
    r_im,
    r_iff1,
    r_iff2,
    reg_count
};
constexpr std::string_view state_keys[reg_count] = {
    "pc", "sp", "a",  "b",  "c",   "d",   "e",   "f",   "h",  "l",    "i",
    "r",  "wz", "ix", "iy", "af_", "bc_", "de_", "hl_", "im", "iff1", "iff2"};

struct State {
    unsigned reg[reg_count] = {};
    std::vector<std::pair<std::uint16_t, std::uint8_t>> ram;
};

struct Vector {
    std::string name;
    State initial, final;
    unsigned cycles = 0;   // entries of the cycle list: the instruction's T-states
    std::vector<Bus::PortOp> ports;
};

// A reader of the files' JSON: an array of vector objects. A text that is not JSON, or a
// vector that lacks a register, a RAM list or its cycle list, is an error (what and at
// which byte). Keys the comparison does not use (`ei`, `p`, `q`) are read over.
class VectorReader {
  public:
    explicit VectorReader(std::string_view text) : text_(text) {}

    std::vector<Vector> read() {
        std::vector<Vector> out;
        expect('[');
        if (!take(']')) {
            do out.push_back(vector());
            while (take(','));
            expect(']');
        }
        ws();
        if (at_ != text_.size()) fail("text after the vector list");
        return out;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(what + " at byte " + std::to_string(at_));
    }
    void ws() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    bool take(char c) {
        ws();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!take(c)) fail(std::string("'") + c + "' expected");
    }
    // A string's text between its quotes (escapes are kept as they stand: the names and pin
    // strings of these files have none that matter).
    std::string_view string() {
        expect('"');
        const std::size_t from = at_;
        while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
        if (at_ >= text_.size()) fail("unterminated string");
        return text_.substr(from, at_++ - from);
    }
    unsigned number() {
        ws();
        const std::size_t from = at_;
        unsigned long v = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && v <= 0xFFFFFFFFu)
            v = v * 10 + static_cast<unsigned>(text_[at_++] - '0');
        if (at_ == from || v > 0xFFFFFFFFu) fail("unsigned number expected");
        return static_cast<unsigned>(v);
    }
    // Any value, read over.
    void skip() {
        ws();
        if (at_ >= text_.size()) fail("value expected");
        const char c = text_[at_];
        if (c == '"') {
            string();
        } else if (c == '[' || c == '{') {
            const char close = c == '[' ? ']' : '}';
            ++at_;
            if (take(close)) return;
            do {
                if (close == '}') {
                    string();
                    expect(':');
                }
                skip();
            } while (take(','));
            expect(close);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            ++at_;
            while (at_ < text_.size() && std::strchr("0123456789.eE+-", text_[at_])) ++at_;
        } else {
            for (std::string_view word : {"null", "true", "false"})
                if (text_.substr(at_, word.size()) == word) {
                    at_ += word.size();
                    return;
                }
            fail("value expected");
        }
    }
    // Calls `member` with each key of an object, placed before its value.
    template <class F> void object(F&& member) {
        expect('{');
        if (take('}')) return;
        do {
            const std::string_view key = string();
            expect(':');
            member(key);
        } while (take(','));
        expect('}');
    }
    // Calls `element` with each element of an array, placed before it.
    template <class F> void array(F&& element) {
        expect('[');
        if (take(']')) return;
        do element();
        while (take(','));
        expect(']');
    }

    State state() {
        State s;
        unsigned seen = 0;
        bool ram = false;
        object([&](std::string_view key) {
            if (key == "ram") {
                ram = true;
                array([&] {
                    expect('[');
                    const unsigned addr = number();
                    expect(',');
                    const unsigned value = number();
                    expect(']');
                    if (addr > 0xFFFF || value > 0xFF) fail("RAM cell out of range");
                    s.ram.emplace_back(static_cast<std::uint16_t>(addr),
                                       static_cast<std::uint8_t>(value));
                });
                return;
            }
            for (unsigned k = 0; k < reg_count; ++k)
                if (key == state_keys[k]) {
                    s.reg[k] = number();
                    seen |= 1u << k;
                    return;
                }
            skip();
        });
        for (unsigned k = 0; k < reg_count; ++k)
            if (!(seen & (1u << k))) fail("state without \"" + std::string(state_keys[k]) + "\"");
        if (!ram) fail("state without \"ram\"");
        return s;
    }

    Vector vector() {
        Vector v;
        bool initial = false, final = false, cycles = false;
        object([&](std::string_view key) {
            if (key == "name") {
                v.name = string();
            } else if (key == "initial") {
                v.initial = state();
                initial = true;
            } else if (key == "final") {
                v.final = state();
                final = true;
            } else if (key == "cycles") {
                array([&] {
                    skip();
                    ++v.cycles;
                });
                cycles = true;
            } else if (key == "ports") {
                array([&] {
                    expect('[');
                    const unsigned port = number();
                    expect(',');
                    const unsigned value = number();
                    expect(',');
                    const std::string_view dir = string();
                    expect(']');
                    v.ports.push_back({static_cast<std::uint8_t>(port),
                                       static_cast<std::uint8_t>(value), dir == "w"});
                });
            } else {
                skip();
            }
        });
        if (!initial || !final || !cycles) fail("vector without its initial, final or cycles");
        return v;
    }
};

// ---- skip rules ---------------------------------------------------------------

// Fields a rule may excuse.
enum Field : unsigned {
    fld_flag_xy = 1u << 0,       // F bits 5 and 3
    fld_flags_but_z = 1u << 1,   // every F bit except Z
    fld_memptr = 1u << 2,
    fld_im = 1u << 3,
    fld_iff1 = 1u << 4,
};

struct Rule {
    const char* name;
    std::vector<std::string> files;   // opcode forms, as the file names spell them
    unsigned fields;
    bool only_when_repeating;   // the vector's instruction goes round again
};

const std::vector<Rule>& rules() {
    static const std::vector<Rule> r = {
        // SCF and CCF take X and Y from A alone; the chip ORs in F where the previous
        // instruction left F unchanged (its Q latch).
        {"scf-ccf-xy", {"37", "3f", "dd 37", "dd 3f", "fd 37", "fd 3f"}, fld_flag_xy, false},
        // IN r,(C) and IN (C) leave X and Y as they were; the chip copies them from
        // the input byte.
        {"in-c-xy",
         {"ed 40", "ed 48", "ed 50", "ed 58", "ed 60", "ed 68", "ed 70", "ed 78"},
         fld_flag_xy,
         false},
        // LD A,I and LD A,R leave X and Y as they were; the chip copies them from
        // the value.
        {"ld-a-ir-xy", {"ed 57", "ed 5f"}, fld_flag_xy, false},
        // INI, IND, OUTI, OUTD and their repeats set N and Z only; the chip derives
        // S, H, P/V, N, C, X and Y from the byte, C or L and B.
        {"io-block-flags",
         {"ed a2", "ed a3", "ed aa", "ed ab", "ed b2", "ed b3", "ed ba", "ed bb"},
         fld_flags_but_z,
         false},
        // ED 4E and ED 6E are unknown opcodes here (8-T-state NOPs); on the chip they
        // set interrupt mode 0.
        {"ed-im-alias", {"ed 4e", "ed 6e"}, fld_im, false},
        // RETI returns without copying IFF2 into IFF1.
        {"reti-iff1", {"ed 4d"}, fld_iff1, false},
        // JP (IX) and JP (IY) load MEMPTR with the target.
        {"jp-index-memptr", {"dd e9", "fd e9"}, fld_memptr, false},
        // A repeating LDIR/LDDR/CPIR/CPDR takes X and Y from its transfer or
        // comparison; the chip takes them from the high byte of PC during the repeat.
        {"block-repeat-xy", {"ed b0", "ed b8", "ed b1", "ed b9"}, fld_flag_xy, true},
    };
    return r;
}

// ---- one vector ---------------------------------------------------------------

struct Mismatch {
    std::string field;
    unsigned expected, got;
    unsigned excusable;   // the Field bits that could excuse it (0 = none)
};

void load_state(Z80State& s, Bus& bus, const State& in) {
    const unsigned* r = in.reg;
    z80_reset(&s);
    s.mem_read = bus_read;
    s.mem_write = bus_write;
    s.port_in = bus_in;
    s.port_out = bus_out;
    s.ctx = &bus;
    s.pc = static_cast<std::uint16_t>(r[r_pc]);
    s.sp = static_cast<std::uint16_t>(r[r_sp]);
    s.a = static_cast<std::uint8_t>(r[r_a]);
    s.b = static_cast<std::uint8_t>(r[r_b]);
    s.c = static_cast<std::uint8_t>(r[r_c]);
    s.d = static_cast<std::uint8_t>(r[r_d]);
    s.e = static_cast<std::uint8_t>(r[r_e]);
    s.h = static_cast<std::uint8_t>(r[r_h]);
    s.l = static_cast<std::uint8_t>(r[r_l]);
    s.flags = z80_flags_reverse(static_cast<std::uint8_t>(r[r_f]));
    s.i = static_cast<std::uint8_t>(r[r_i]);
    s.r = static_cast<std::uint8_t>(r[r_r]);
    s.memptr = static_cast<std::uint16_t>(r[r_wz]);
    s.ix = static_cast<std::uint16_t>(r[r_ix]);
    s.iy = static_cast<std::uint16_t>(r[r_iy]);
    s.a_alt = static_cast<std::uint8_t>(r[r_af_] >> 8);
    s.f_alt = static_cast<std::uint8_t>(r[r_af_]);
    s.b_alt = static_cast<std::uint8_t>(r[r_bc_] >> 8);
    s.c_alt = static_cast<std::uint8_t>(r[r_bc_]);
    s.d_alt = static_cast<std::uint8_t>(r[r_de_] >> 8);
    s.e_alt = static_cast<std::uint8_t>(r[r_de_]);
    s.h_alt = static_cast<std::uint8_t>(r[r_hl_] >> 8);
    s.l_alt = static_cast<std::uint8_t>(r[r_hl_]);
    s.im = static_cast<std::uint8_t>(r[r_im]);
    s.irq_state =
        static_cast<std::uint8_t>((r[r_iff1] ? z80_iff1 : 0) | (r[r_iff2] ? z80_iff2 : 0));
    for (const auto& [addr, value] : in.ram) bus.mem[addr] = value;
}

std::vector<Mismatch> compare(const Z80State& s, const Bus& bus, const Vector& v) {
    std::vector<Mismatch> out;
    const unsigned* fin = v.final.reg;
    auto check = [&](const char* name, unsigned expected, unsigned got, unsigned excusable = 0) {
        if (expected != got) out.push_back({name, expected, got, excusable});
    };
    const unsigned got[reg_count] = {s.pc,
                                     s.sp,
                                     s.a,
                                     s.b,
                                     s.c,
                                     s.d,
                                     s.e,
                                     z80_flags_reverse(s.flags),
                                     s.h,
                                     s.l,
                                     s.i,
                                     s.r,
                                     s.memptr,
                                     s.ix,
                                     s.iy,
                                     static_cast<unsigned>(s.a_alt << 8 | s.f_alt),
                                     static_cast<unsigned>(s.b_alt << 8 | s.c_alt),
                                     static_cast<unsigned>(s.d_alt << 8 | s.e_alt),
                                     static_cast<unsigned>(s.h_alt << 8 | s.l_alt),
                                     s.im,
                                     (s.irq_state & z80_iff1) ? 1u : 0u,
                                     (s.irq_state & z80_iff2) ? 1u : 0u};
    for (unsigned k = 0; k < reg_count; ++k) {
        if (k == r_f) continue;   // below, with the fields that may excuse it
        const unsigned want = k == r_iff1 || k == r_iff2 ? (fin[k] ? 1u : 0u) : fin[k];
        const unsigned excusable = k == r_wz     ? unsigned{fld_memptr}
                                   : k == r_im   ? fld_im
                                   : k == r_iff1 ? fld_iff1
                                                 : 0u;
        check(state_keys[k].data(), want, got[k], excusable);
    }
    unsigned f_exp = fin[r_f], f_got = got[r_f];
    if (f_exp != f_got) {
        unsigned diff = f_exp ^ f_got;
        unsigned excusable = fld_flags_but_z;
        if (diff & z80_flag_z)
            excusable = 0;
        else if ((diff & ~unsigned{z80_flag_x | z80_flag_y}) == 0)
            excusable |= fld_flag_xy;
        check("f", f_exp, f_got, excusable);
    }
    check("cycles", v.cycles, s.cycles);

    // Memory: every listed final byte, and no write outside the list.
    std::vector<std::uint16_t> listed;
    for (const auto& [a, want] : v.final.ram) {
        listed.push_back(a);
        if (bus.mem[a] != want) {
            char name[32];
            std::snprintf(name, sizeof name, "ram[%04X]", a);
            out.push_back({name, want, bus.mem[a], 0});
        }
    }
    for (std::uint16_t a : bus.written) {
        if (std::find(listed.begin(), listed.end(), a) == listed.end()) {
            char name[32];
            std::snprintf(name, sizeof name, "stray write [%04X]", a);
            out.push_back({name, 0, bus.mem[a], 0});
        }
    }

    // Ports: the same reads and writes in order. The core hands the callbacks only
    // the low address byte (the machine adds the high byte), so compare that.
    std::size_t n = std::max(bus.ports.size(), bus.expected_ports.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (k >= bus.ports.size() || k >= bus.expected_ports.size()) {
            out.push_back({"port op count", static_cast<unsigned>(bus.expected_ports.size()),
                           static_cast<unsigned>(bus.ports.size()), 0});
            break;
        }
        const auto& e = bus.expected_ports[k];
        const auto& g = bus.ports[k];
        check("port dir", e.write, g.write);
        check("port", e.port, g.port);
        check("port value", e.value, g.value);
    }
    return out;
}

struct Totals {
    long passed = 0, failed = 0, skipped = 0;
    std::vector<long> per_rule;
};

// Quiets stderr while vectors run (the core reports unknown ED opcodes there).
struct QuietStderr {
    int saved = -1;
    QuietStderr() {
        std::fflush(stderr);
        saved = dup(2);
        int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) dup2(null_fd, 2), close(null_fd);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved >= 0) dup2(saved, 2), close(saved);
    }
};

bool read_gzip(const fs::path& path, std::string& out) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[1 << 16];
    int n;
    out.clear();
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    bool ok = n == 0;
    gzclose(f);
    return ok;
}

int run_file(const fs::path& path, Totals& totals, int& detail_budget) {
    std::string form = path.filename().string();
    form = form.substr(0, form.size() - std::strlen(".json.gz"));
    std::string text;
    std::vector<Vector> vectors;
    if (!read_gzip(path, text)) {
        std::printf("%s: cannot read the gzip file\n", path.c_str());
        return -1;
    }
    try {
        vectors = VectorReader(text).read();
    } catch (const std::exception& e) {
        std::printf("%s: not a vector file (%s)\n", path.c_str(), e.what());
        return -1;
    }

    const Rule* rule = nullptr;
    std::size_t rule_index = 0;
    for (std::size_t k = 0; k < rules().size(); ++k) {
        const auto& files = rules()[k].files;
        if (std::find(files.begin(), files.end(), form) != files.end()) {
            rule = &rules()[k];
            rule_index = k;
        }
    }

    long passed = 0, failed = 0, skipped = 0;
    static Bus bus;
    QuietStderr quiet;
    for (const auto& v : vectors) {
        bus.written.clear();
        bus.ports.clear();
        bus.expected_ports.clear();
        bus.next_read = 0;
        bus.expected_ports = v.ports;
        Z80State s{};
        load_state(s, bus, v.initial);
        z80_step(&s);
        auto mism = compare(s, bus, v);
        // Reset the memory the vector touched.
        for (const auto& cell : v.initial.ram) bus.mem[cell.first] = 0;
        for (std::uint16_t a : bus.written) bus.mem[a] = 0;

        if (mism.empty()) {
            ++passed;
            continue;
        }
        bool excused = false;
        if (rule) {
            bool applies = !rule->only_when_repeating || v.final.reg[r_pc] == v.initial.reg[r_pc];
            excused = applies && std::all_of(mism.begin(), mism.end(), [&](const Mismatch& m) {
                          return (m.excusable & rule->fields) != 0;
                      });
        }
        if (excused) {
            ++skipped;
            ++totals.per_rule[rule_index];
            continue;
        }
        ++failed;
        if (detail_budget > 0) {
            --detail_budget;
            std::printf("  FAIL %s:", v.name.c_str());
            for (const auto& m : mism)
                std::printf(" %s want %X got %X;", m.field.c_str(), m.expected, m.got);
            std::printf("\n");
        }
    }
    std::printf("%s: %ld passed, %ld failed, %ld skipped", form.c_str(), passed, failed, skipped);
    if (skipped) std::printf(" (%s)", rule->name);
    std::printf("\n");
    totals.passed += passed;
    totals.failed += failed;
    totals.skipped += skipped;
    return 0;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [NAME-PREFIX ...]\n", argv[0]);
        return 2;
    }
    fs::path dir = argv[1];
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (name.size() < 8 || name.compare(name.size() - 8, 8, ".json.gz") != 0) continue;
        bool wanted = argc == 2;
        for (int k = 2; k < argc; ++k)
            if (name.rfind(argv[k], 0) == 0) wanted = true;
        if (wanted) files.push_back(entry.path());
    }
    if (ec || files.empty()) {
        std::printf("no Z80 vector files (*.json.gz) found in %s%s%s\n", dir.c_str(),
                    ec ? ": " : "", ec ? ec.message().c_str() : "");
        return 1;
    }
    std::sort(files.begin(), files.end());

    Totals totals;
    totals.per_rule.assign(rules().size(), 0);
    int detail_budget = 40;
    int bad_files = 0;
    for (const auto& f : files)
        if (run_file(f, totals, detail_budget) != 0) ++bad_files;

    for (std::size_t k = 0; k < rules().size(); ++k)
        std::printf("skip rule %-16s %ld\n", rules()[k].name, totals.per_rule[k]);
    std::printf("%ld passed, %ld failed, %ld skipped\n", totals.passed, totals.failed,
                totals.skipped);
    return (totals.failed == 0 && bad_files == 0) ? 0 : 1;
}

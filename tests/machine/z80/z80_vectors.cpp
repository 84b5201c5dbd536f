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
#include "z80.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using json = nlohmann::json;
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

void load_state(Z80State& s, Bus& bus, const json& in) {
    z80_reset(&s);
    s.mem_read = bus_read;
    s.mem_write = bus_write;
    s.port_in = bus_in;
    s.port_out = bus_out;
    s.ctx = &bus;
    s.pc = in["pc"];
    s.sp = in["sp"];
    s.a = in["a"];
    s.b = in["b"];
    s.c = in["c"];
    s.d = in["d"];
    s.e = in["e"];
    s.h = in["h"];
    s.l = in["l"];
    s.flags = z80_flags_reverse(in["f"].get<std::uint8_t>());
    s.i = in["i"];
    s.r = in["r"];
    s.memptr = in["wz"];
    s.ix = in["ix"];
    s.iy = in["iy"];
    unsigned af = in["af_"], bc = in["bc_"], de = in["de_"], hl = in["hl_"];
    s.a_alt = static_cast<std::uint8_t>(af >> 8);
    s.f_alt = static_cast<std::uint8_t>(af);
    s.b_alt = static_cast<std::uint8_t>(bc >> 8);
    s.c_alt = static_cast<std::uint8_t>(bc);
    s.d_alt = static_cast<std::uint8_t>(de >> 8);
    s.e_alt = static_cast<std::uint8_t>(de);
    s.h_alt = static_cast<std::uint8_t>(hl >> 8);
    s.l_alt = static_cast<std::uint8_t>(hl);
    s.im = in["im"];
    s.irq_state = static_cast<std::uint8_t>((in["iff1"].get<int>() ? z80_iff1 : 0) |
                                            (in["iff2"].get<int>() ? z80_iff2 : 0));
    for (const auto& cell : in["ram"]) bus.mem[cell[0].get<std::uint16_t>()] = cell[1];
}

std::vector<Mismatch> compare(const Z80State& s, const Bus& bus, const json& v) {
    std::vector<Mismatch> out;
    const json& fin = v["final"];
    auto check = [&](const char* name, unsigned expected, unsigned got, unsigned excusable = 0) {
        if (expected != got) out.push_back({name, expected, got, excusable});
    };
    check("pc", fin["pc"], s.pc);
    check("sp", fin["sp"], s.sp);
    check("a", fin["a"], s.a);
    check("b", fin["b"], s.b);
    check("c", fin["c"], s.c);
    check("d", fin["d"], s.d);
    check("e", fin["e"], s.e);
    check("h", fin["h"], s.h);
    check("l", fin["l"], s.l);
    check("i", fin["i"], s.i);
    check("r", fin["r"], s.r);
    check("ix", fin["ix"], s.ix);
    check("iy", fin["iy"], s.iy);
    check("af_", fin["af_"], static_cast<unsigned>(s.a_alt << 8 | s.f_alt));
    check("bc_", fin["bc_"], static_cast<unsigned>(s.b_alt << 8 | s.c_alt));
    check("de_", fin["de_"], static_cast<unsigned>(s.d_alt << 8 | s.e_alt));
    check("hl_", fin["hl_"], static_cast<unsigned>(s.h_alt << 8 | s.l_alt));
    check("wz", fin["wz"], s.memptr, fld_memptr);
    check("im", fin["im"], s.im, fld_im);
    check("iff1", fin["iff1"].get<int>() ? 1u : 0u, (s.irq_state & z80_iff1) ? 1u : 0u, fld_iff1);
    check("iff2", fin["iff2"].get<int>() ? 1u : 0u, (s.irq_state & z80_iff2) ? 1u : 0u);
    unsigned f_exp = fin["f"], f_got = z80_flags_reverse(s.flags);
    if (f_exp != f_got) {
        unsigned diff = f_exp ^ f_got;
        unsigned excusable = fld_flags_but_z;
        if (diff & z80_flag_z)
            excusable = 0;
        else if ((diff & ~unsigned{z80_flag_x | z80_flag_y}) == 0)
            excusable |= fld_flag_xy;
        check("f", f_exp, f_got, excusable);
    }
    check("cycles", static_cast<unsigned>(v["cycles"].size()), s.cycles);

    // Memory: every listed final byte, and no write outside the list.
    std::vector<std::uint16_t> listed;
    for (const auto& cell : fin["ram"]) {
        std::uint16_t a = cell[0];
        listed.push_back(a);
        unsigned want = cell[1];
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
    json vectors;
    if (!read_gzip(path, text)) {
        std::printf("%s: cannot read the gzip file\n", path.c_str());
        return -1;
    }
    try {
        vectors = json::parse(text);
    } catch (const std::exception& e) {
        std::printf("%s: not valid JSON (%s)\n", path.c_str(), e.what());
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
        if (v.contains("ports")) {
            for (const auto& p : v["ports"]) {
                unsigned port = p[0];
                bus.expected_ports.push_back({static_cast<std::uint8_t>(port),
                                              p[1].get<std::uint8_t>(),
                                              p[2].get<std::string>() == "w"});
            }
        }
        Z80State s{};
        load_state(s, bus, v["initial"]);
        z80_step(&s);
        auto mism = compare(s, bus, v);
        // Reset the memory the vector touched.
        for (const auto& cell : v["initial"]["ram"]) bus.mem[cell[0].get<std::uint16_t>()] = 0;
        for (std::uint16_t a : bus.written) bus.mem[a] = 0;

        if (mism.empty()) {
            ++passed;
            continue;
        }
        bool excused = false;
        if (rule) {
            bool applies = !rule->only_when_repeating ||
                           v["final"]["pc"].get<unsigned>() == v["initial"]["pc"].get<unsigned>();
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
            std::printf("  FAIL %s:", v["name"].get<std::string>().c_str());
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

// m68k_vectors.cpp — runs the public single-step 68000 vectors on the interpreter.
//
// Usage: m68k_vectors <directory of *.json.bin.gz> [name filter]
// Each vector's instruction is decoded and executed once on a flat 16 MiB memory; the
// registers, SR, PC and every listed memory word are compared with the final state.
// One line per file, then "N passed, N failed, N skipped". Exit code 1 on any failure
// (or when the directory holds no vector files).
//
// The vectors model the whole chip; the interpreter deliberately does not model
// exceptions, the supervisor stack switch, the instructions it refuses or the exact bus
// timing. Vectors that exercise those are skipped by the rules in skip_reason(), each
// counted on its own. Cycle counts are never compared (the interpreter has its own
// table).

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bytes.h"
#include "glue_state.h"
#include "m68k.h"

namespace {

struct MemWord {
    std::uint32_t addr;
    std::uint16_t value;
};

struct CpuState {
    std::uint32_t d[8], a[7], usp, ssp, sr, pc;
    std::uint32_t prefetch[2];
    std::vector<MemWord> mem;
};

struct Transaction {
    std::uint8_t
        kind;   // 0 idle, 1 write, 2 read, 3 rmw, 4 read address error, 5 write address error
    std::uint32_t fc, addr;
};

struct Vector {
    std::string name;
    CpuState initial, final;
    std::vector<Transaction> transactions;
};

struct Reader {
    const std::uint8_t* p;
    const std::uint8_t* end;
    bool ok = true;

    std::uint32_t u32() {
        if (end - p < 4) {
            ok = false;
            return 0;
        }
        const std::uint32_t v = load_le32(p);
        p += 4;
        return v;
    }
    std::uint16_t u16() {
        if (end - p < 2) {
            ok = false;
            return 0;
        }
        const std::uint16_t v = load_le16(p);
        p += 2;
        return v;
    }
    std::uint8_t u8() {
        if (end - p < 1) {
            ok = false;
            return 0;
        }
        return *p++;
    }
};

bool read_gz(const std::string& path, std::vector<std::uint8_t>& out) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    std::uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    const bool ok = n == 0;
    gzclose(f);
    return ok;
}

bool parse_state(Reader& r, CpuState& s) {
    const std::uint8_t* start = r.p;
    const std::uint32_t size = r.u32();
    if (r.u32() != 0x01234567u) return false;
    for (auto& v : s.d) v = r.u32();
    for (auto& v : s.a) v = r.u32();
    s.usp = r.u32();
    s.ssp = r.u32();
    s.sr = r.u32();
    s.pc = r.u32();
    s.prefetch[0] = r.u32();
    s.prefetch[1] = r.u32();
    const std::uint32_t count = r.u32();
    for (std::uint32_t i = 0; i < count && r.ok; ++i) {
        const std::uint32_t addr = r.u32();
        s.mem.push_back({addr, r.u16()});
    }
    r.p = start + size;
    return r.ok;
}

bool parse_file(const std::vector<std::uint8_t>& data, std::vector<Vector>& out) {
    Reader r{data.data(), data.data() + data.size()};
    if (r.u32() != 0x1A3F5D71u) return false;
    const std::uint32_t count = r.u32();
    for (std::uint32_t i = 0; i < count && r.ok; ++i) {
        const std::uint8_t* vstart = r.p;
        const std::uint32_t vsize = r.u32();
        if (r.u32() != 0xABC12367u) return false;
        Vector v;
        const std::uint8_t* nstart = r.p;
        const std::uint32_t nsize = r.u32();
        if (r.u32() != 0x89ABCDEFu) return false;
        const std::uint32_t len = r.u32();
        if (static_cast<std::size_t>(r.end - r.p) < len) return false;
        v.name.assign(reinterpret_cast<const char*>(r.p), len);
        r.p = nstart + nsize;
        if (!parse_state(r, v.initial) || !parse_state(r, v.final)) return false;
        r.u32();   // block size
        if (r.u32() != 0x456789ABu) return false;
        r.u32();   // total cycles: not compared
        const std::uint32_t tcount = r.u32();
        for (std::uint32_t t = 0; t < tcount && r.ok; ++t) {
            Transaction tr{r.u8(), 0, 0};
            r.u32();   // cycles
            if (tr.kind != 0) {
                tr.fc = r.u32();
                tr.addr = r.u32();
                r.u32();   // data
                r.u32();   // upper strobe
                r.u32();   // lower strobe
            }
            v.transactions.push_back(tr);
        }
        r.p = vstart + vsize;
        out.push_back(std::move(v));
    }
    return r.ok;
}

// ---- Skip rules -------------------------------------------------------------------------

enum SkipRule {
    skip_none = -1,
    skip_address_error,   // the chip raised an address error (odd word or long access)
    skip_refused_kind,    // an instruction kind the interpreter refuses
    skip_privilege,       // a privileged instruction in user mode: privilege violation
    skip_exception,       // any other exception (division by zero, ...)
    skip_stack_switch,    // S changed: the chip switched between USP and SSP
    skip_long_branch,     // branch displacement byte $FF: the decoder reads the 32-bit
                          // displacement form, the 68000 a displacement of -1
    skip_rule_count,
};

const char* const skip_names[skip_rule_count] = {
    "address error", "refused kind", "privilege", "exception", "stack switch", "long branch form"};

bool is_refused(M68kKind kind) {
    switch (kind) {
    case m68k_kind_invalid:
    case m68k_kind_stop:
    case m68k_kind_trap:
    case m68k_kind_movep:
    case m68k_kind_chk:
    case m68k_kind_movec:
    case m68k_kind_reset:
    case m68k_kind_trapv:
    case m68k_kind_illegal: return true;
    default: return false;
    }
}

bool is_privileged(const M68kDecoded& d) {
    switch (d.kind) {
    case m68k_kind_ori_sr:
    case m68k_kind_andi_sr:
    case m68k_kind_eori_sr:
    case m68k_kind_move_usp:
    case m68k_kind_rte:
    case m68k_kind_stop:
    case m68k_kind_reset: return true;
    case m68k_kind_move_sr: return d.from_sr == 0;   // MOVE from SR is not privileged on the 68000
    default: return false;
    }
}

std::uint32_t initial_word(const Vector& v, std::uint32_t addr, bool* found) {
    for (const MemWord& m : v.initial.mem)
        if ((m.addr & 0xFFFFFFu) == (addr & 0xFFFFFFu)) {
            *found = true;
            return m.value;
        }
    *found = false;
    return 0;
}

// The chip took an exception when it read a vector (the long at 4 x n) and continued
// at the handler it read (its final PC is the handler plus the prefetch).
bool took_exception(const Vector& v) {
    for (const Transaction& t : v.transactions) {
        if (t.kind != 2 || t.addr >= 0x100u || (t.addr & 3u) != 0) continue;
        bool f0, f1;
        const std::uint32_t hi = initial_word(v, t.addr, &f0);
        const std::uint32_t lo = initial_word(v, t.addr + 2u, &f1);
        if (f0 && f1 && ((hi << 16) | lo) + 4u == v.final.pc) return true;
    }
    return false;
}

SkipRule skip_reason(const Vector& v, const M68kDecoded& d) {
    for (const Transaction& t : v.transactions)
        if (t.kind == 4 || t.kind == 5) return skip_address_error;
    if (is_refused(d.kind)) return skip_refused_kind;
    if (is_privileged(d) && !(v.initial.sr & 0x2000u)) return skip_privilege;
    if (took_exception(v)) return skip_exception;
    if ((v.initial.sr ^ v.final.sr) & 0x2000u) return skip_stack_switch;
    if ((d.kind == m68k_kind_bra || d.kind == m68k_kind_bsr || d.kind == m68k_kind_bcc) &&
        (d.words[0] & 0xFF) == 0xFF)
        return skip_long_branch;
    return skip_none;
}

// ---- Running one vector -----------------------------------------------------------------

std::vector<std::uint8_t> g_memory(0x1000000u, 0);

void load_state(const CpuState& s) {
    M68kState st{};
    for (int i = 0; i < 8; ++i) st.d[i] = s.d[i];
    for (int i = 0; i < 7; ++i) st.a[i] = s.a[i];
    st.a[7] = (s.sr & 0x2000u) ? s.ssp : s.usp;   // the one A7 is the active stack pointer
    st.usp = s.usp;
    st.sr = static_cast<std::uint16_t>(s.sr);
    st.pc = (s.pc - 4u) & 0xFFFFFFu;
    m68k = st;
    for (const MemWord& m : s.mem) {
        g_memory[m.addr & 0xFFFFFFu] = static_cast<std::uint8_t>(m.value >> 8);
        g_memory[(m.addr + 1u) & 0xFFFFFFu] = static_cast<std::uint8_t>(m.value);
    }
}

// Compares; appends a description of each difference to `why`.
bool compare(const Vector& v, std::uint32_t next_pc, std::string& why) {
    const CpuState& f = v.final;
    char buf[160];
    bool ok = true;
    auto diff = [&](const char* what, std::uint32_t got, std::uint32_t want) {
        if (got == want) return;
        std::snprintf(buf, sizeof buf, " %s=%08X(want %08X)", what, got, want);
        why += buf;
        ok = false;
    };
    static const char* const dn[8] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};
    static const char* const an[7] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6"};
    for (int i = 0; i < 8; ++i) diff(dn[i], m68k.d[i], f.d[i]);
    for (int i = 0; i < 7; ++i) diff(an[i], m68k.a[i], f.a[i]);
    diff("A7", m68k.a[7], (f.sr & 0x2000u) ? f.ssp : f.usp);
    // In user mode the chip's USP is A7 itself; the separate register is MOVE USP's.
    if (f.sr & 0x2000u) diff("USP", m68k.usp, f.usp);
    diff("SR", m68k.sr, f.sr);
    // The interpreter's PC is 24 bits wide.
    diff("PC", next_pc & 0xFFFFFFu, (f.pc - 4u) & 0xFFFFFFu);
    for (const MemWord& m : f.mem) {
        const std::uint32_t a = m.addr & 0xFFFFFFu;
        const std::uint32_t got = (g_memory[a] << 8) | g_memory[(a + 1u) & 0xFFFFFFu];
        if (got != m.value) {
            std::snprintf(buf, sizeof buf, " [%06X]=%04X(want %04X)", a, got, m.value);
            why += buf;
            ok = false;
        }
    }
    return ok;
}

void clear_memory(const Vector& v) {
    for (const CpuState* s : {&v.initial, &v.final})
        for (const MemWord& m : s->mem) {
            g_memory[m.addr & 0xFFFFFFu] = 0;
            g_memory[(m.addr + 1u) & 0xFFFFFFu] = 0;
        }
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <m68000 vector directory> [file name filter]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::string filter = argc > 2 ? argv[2] : "";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().ends_with(".json.bin.gz") &&
            e.path().filename().string().find(filter) != std::string::npos)
            files.push_back(e.path());
    if (ec || files.empty()) {
        std::fprintf(stderr, "no 68000 vector files (*.json.bin.gz) found in %s\n",
                     dir.string().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());

    m68k_interp_use_flat_memory(g_memory.data());
    glue.budget = 0xFFFFFFFFu;   // no budget calls: there is no game fiber here

    std::uint64_t total_pass = 0, total_fail = 0, total_skip = 0;
    std::uint64_t skip_totals[skip_rule_count] = {};
    for (const auto& path : files) {
        std::vector<std::uint8_t> data;
        std::vector<Vector> vectors;
        if (!read_gz(path.string(), data) || !parse_file(data, vectors)) {
            std::printf("%s: cannot read the vector file\n", path.filename().string().c_str());
            ++total_fail;
            continue;
        }
        std::uint64_t pass = 0, fail = 0;
        std::uint64_t skips[skip_rule_count] = {};
        int reported = 0;
        for (const Vector& v : vectors) {
            load_state(v.initial);
            M68kDecoded d;
            m68k_decode(m68k_interp_decoder(), m68k.pc, &d);
            const SkipRule rule = skip_reason(v, d);
            if (rule != skip_none) {
                ++skips[rule];
                clear_memory(v);
                continue;
            }
            glue.cycle_acc = 0;
            interp_invalid_ea = false;
            std::uint32_t next = 0;
            const int st = m68k_interp_execute(&d, &next);
            std::string why;
            if (st != 0) why += " refused";
            if (interp_invalid_ea) why += " invalid-operand";
            const bool ok = compare(v, next, why) && st == 0 && !interp_invalid_ea;
            if (ok) {
                ++pass;
            } else {
                ++fail;
                if (reported++ < 3) std::printf("  FAIL %s:%s\n", v.name.c_str(), why.c_str());
            }
            clear_memory(v);
        }
        std::uint64_t skipped = 0;
        std::string detail;
        for (int r = 0; r < skip_rule_count; ++r) {
            skipped += skips[r];
            skip_totals[r] += skips[r];
            if (skips[r])
                detail += std::string(detail.empty() ? " (" : ", ") + skip_names[r] + " " +
                          std::to_string(skips[r]);
        }
        if (!detail.empty()) detail += ")";
        std::printf("%s: %llu passed, %llu failed, %llu skipped%s\n",
                    path.filename().string().c_str(), static_cast<unsigned long long>(pass),
                    static_cast<unsigned long long>(fail), static_cast<unsigned long long>(skipped),
                    detail.c_str());
        total_pass += pass;
        total_fail += fail;
        total_skip += skipped;
    }
    std::string detail;
    for (int r = 0; r < skip_rule_count; ++r)
        detail += std::string(r ? ", " : "") + skip_names[r] + " " + std::to_string(skip_totals[r]);
    std::printf("skips by rule: %s\n", detail.c_str());
    std::printf(
        "%llu passed, %llu failed, %llu skipped\n", static_cast<unsigned long long>(total_pass),
        static_cast<unsigned long long>(total_fail), static_cast<unsigned long long>(total_skip));
    m68k_interp_use_flat_memory(nullptr);
    return total_fail == 0 ? 0 : 1;
}

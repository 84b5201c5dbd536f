// Runs a CP/M-80 instruction exerciser (zexdoc.com / zexall.com) on the Z80 core in
// a minimal CP/M environment and checks that every group reports OK.
//
// Usage: z80_exerciser FILE.com [--groups N] [--max-tstates N]
//   --groups N       stop after N groups have reported (for quick checks)
//   --max-tstates N  stop after N T-states
// Exit status 0 when every group that ran reported OK (and, for a full run, the
// program reached "Tests complete"); the run time and T-state count are printed.
//
// The environment: the program at $0100; $0005 holds a RET and the word at $0006
// gives the top of memory ($F000); a call to $0005 is the system call, answered in
// the runner before the RET runs (C = 2: print E, C = 9: print the text at DE up to
// '$'); reaching $0000 ends the run.
#include "z80.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::uint8_t mem[65536];

std::uint8_t mem_read(void*, std::uint16_t a) {
    return mem[a];
}
void mem_write(void*, std::uint16_t a, std::uint8_t v) {
    mem[a] = v;
}
std::uint8_t port_in(Z80State*, std::uint8_t) {
    return 0xFF;
}
void port_out(Z80State*, std::uint8_t, std::uint8_t) {}

struct Output {
    std::string line;
    long ok = 0, error = 0;
    bool complete = false;

    void put(char ch) {
        std::fputc(ch, stdout);
        if (ch == '\n' || ch == '\r') {
            if (!line.empty()) finish_line();
            return;
        }
        line += ch;
    }
    void finish_line() {
        if (line.find("ERROR") != std::string::npos)
            ++error;
        else if (line.find("OK") != std::string::npos)
            ++ok;
        if (line.find("Tests complete") != std::string::npos) complete = true;
        std::fflush(stdout);
        line.clear();
    }
};

}   // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.com [--groups N] [--max-tstates N]\n", argv[0]);
        return 2;
    }
    long max_groups = -1;
    unsigned long long max_tstates = 0;
    for (int k = 2; k + 1 < argc; k += 2) {
        if (std::strcmp(argv[k], "--groups") == 0)
            max_groups = std::atol(argv[k + 1]);
        else if (std::strcmp(argv[k], "--max-tstates") == 0)
            max_tstates = std::strtoull(argv[k + 1], nullptr, 10);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[k]);
            return 2;
        }
    }

    std::FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::printf("cannot open the exerciser %s\n", argv[1]);
        return 1;
    }
    std::size_t size = std::fread(mem + 0x100, 1, sizeof mem - 0x100 - 0x1000, f);
    std::fclose(f);
    if (size == 0) {
        std::printf("the exerciser %s is empty\n", argv[1]);
        return 1;
    }
    mem[0x0000] = 0x76;   // HALT: never reached, the run ends when PC gets here
    mem[0x0005] = 0xC9;   // RET: the system call returns
    mem[0x0006] = 0x00;   // top of memory $F000
    mem[0x0007] = 0xF0;

    Z80State z{};
    z80_reset(&z);
    z.mem_read = mem_read;
    z.mem_write = mem_write;
    z.port_in = port_in;
    z.port_out = port_out;
    z.pc = 0x0100;
    z.sp = 0xF000;

    Output out;
    unsigned long long tstates = 0, instructions = 0;
    auto start = std::chrono::steady_clock::now();
    bool stopped_early = false;
    for (;;) {
        if (z.pc == 0x0005) {
            if (z.c == 2) {
                out.put(static_cast<char>(z.e));
            } else if (z.c == 9) {
                for (std::uint16_t a = static_cast<std::uint16_t>(z.d << 8 | z.e); mem[a] != '$';
                     a = static_cast<std::uint16_t>(a + 1))
                    out.put(static_cast<char>(mem[a]));
            }
            if (max_groups >= 0 && out.ok + out.error >= max_groups) {
                stopped_early = true;
                break;
            }
        }
        if (z.pc == 0x0000) break;
        std::uint32_t before = z.cycles;
        z80_step(&z);
        tstates += static_cast<std::uint32_t>(z.cycles - before);
        ++instructions;
        if (max_tstates && tstates >= max_tstates) {
            stopped_early = true;
            break;
        }
    }
    if (!out.line.empty()) out.finish_line();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("\n%s: %ld groups OK, %ld ERROR; %llu T-states, %llu instructions, %.1f s "
                "(%.1f million instructions/s)%s\n",
                argv[1], out.ok, out.error, tstates, instructions, seconds,
                static_cast<double>(instructions) / seconds / 1e6,
                stopped_early ? " [stopped early]" : "");
    if (out.error != 0 || out.ok == 0) return 1;
    if (!stopped_early && !out.complete) {
        std::printf("the exerciser ended without \"Tests complete\"\n");
        return 1;
    }
    return 0;
}

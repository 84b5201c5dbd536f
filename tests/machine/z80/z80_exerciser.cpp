// Runs a CP/M-80 instruction exerciser (zexdoc.com / zexall.com) on the Z80 core in
// a minimal CP/M environment and checks that every group reports OK.
//
// Usage: z80_exerciser FILE.com [--groups N] [--max-tstates N] [--memory KIND]
//   --groups N       stop after N groups have reported (for quick checks)
//   --max-tstates N  stop after N T-states
//   --memory KIND    "direct" (the default): the memory is plain RAM reached by
//                    z80_step_ram, as the console runs the core; "callbacks": every
//                    access goes through the record's callbacks (z80_step)
// Exit status 0 when every group that ran reported OK (and, for a full run, the
// program reached "Tests complete"); the run time and T-state count are printed.
//
// The environment is the CP/M harness of z80_cpm.h.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "z80_cpm.h"

using namespace z80_cpm;

namespace {

Z80CpmMachine machine;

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
        std::fprintf(stderr, "usage: %s FILE.com [--groups N] [--max-tstates N] [--memory KIND]\n",
                     argv[0]);
        return 2;
    }
    long max_groups = -1;
    unsigned long long max_tstates = 0;
    bool direct = true;
    for (int k = 2; k + 1 < argc; k += 2) {
        if (std::strcmp(argv[k], "--groups") == 0)
            max_groups = std::atol(argv[k + 1]);
        else if (std::strcmp(argv[k], "--max-tstates") == 0)
            max_tstates = std::strtoull(argv[k + 1], nullptr, 10);
        else if (std::strcmp(argv[k], "--memory") == 0 && std::strcmp(argv[k + 1], "direct") == 0)
            direct = true;
        else if (std::strcmp(argv[k], "--memory") == 0 &&
                 std::strcmp(argv[k + 1], "callbacks") == 0)
            direct = false;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[k]);
            return 2;
        }
    }

    const long size = z80_cpm_load(machine, argv[1]);
    if (size < 0) {
        std::printf("cannot open the exerciser %s\n", argv[1]);
        return 1;
    }
    if (size == 0) {
        std::printf("the exerciser %s is empty\n", argv[1]);
        return 1;
    }
    Z80State& z = machine.z;
    const Z80Ram ram = z80_flat_ram(machine);

    Output out;
    unsigned long long tstates = 0, instructions = 0;
    auto start = std::chrono::steady_clock::now();
    bool stopped_early = false;
    for (;;) {
        if (z.pc == z80_cpm_system_call) {
            z80_cpm_print(machine, [&](char ch) { out.put(ch); });
            if (max_groups >= 0 && out.ok + out.error >= max_groups) {
                stopped_early = true;
                break;
            }
        }
        if (z.pc == 0x0000) break;
        std::uint32_t before = z.cycles;
        if (direct)
            z80_step_ram(&z, ram);
        else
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

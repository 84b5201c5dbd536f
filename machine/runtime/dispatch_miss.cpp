// dispatch_miss.cpp — dispatch misses, RAM-stub following and RAM code (placeholder).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m68k_memory.h"

// Temporary declarations until dispatch.h lands.
void dispatch_miss(std::uint32_t addr);
std::uint32_t dispatch_follow_ram_jumps(std::uint32_t addr);
int dispatch_check_ram_code(std::uint32_t addr);

void dispatch_miss(std::uint32_t addr)
{
    std::fprintf(stderr, "[dispatch] miss at $%06X\n", addr & 0xFFFFFFu);
    std::exit(2);
}

std::uint32_t dispatch_follow_ram_jumps(std::uint32_t addr) { return addr & 0xFFFFFFu; }

int dispatch_check_ram_code(std::uint32_t) { return 0; }

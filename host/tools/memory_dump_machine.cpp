// Dumps of the running machine's memories.
#include "m68k_memory.h"
#include "machine.h"
#include "memory_dump.h"

int dump_ram(const char* path) {
    return dump_ram_bytes(path, m68k_work_ram);
}
int dump_vram(const char* path) {
    return dump_vram_bytes(path, machine.vdp.vram, machine.vdp.regs);
}

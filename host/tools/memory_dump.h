// memory_dump.h — raw dumps of work RAM and VRAM for tools and input scripts.
//
// dump_ram writes the 65,536 bytes of work RAM; dump_vram the VDP's 65,536 bytes of VRAM
// as the VDP holds them and prints the table bases its registers select. Relative paths are
// taken from the executable's directory. Both return 1 or 0 and print one line. Dumps are
// written whole through platform_write_file_atomic: a failed one keeps the previous file.
#pragma once

#include <cstdint>

int dump_ram(const char* path);
int dump_vram(const char* path);

// The same on given bytes (the program passes the machine's; tests their own).
int dump_ram_bytes(const char* path, const std::uint8_t* ram);
int dump_vram_bytes(const char* path, const std::uint8_t* vram, const std::uint8_t* regs);

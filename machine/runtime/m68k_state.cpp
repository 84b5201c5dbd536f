/*
 * Defines the storage for the runtime's shared records and memory buffers.
 */
#include "m68k_state.h"
#include "glue_state.h"
#include "m68k_memory.h"

M68kState m68k{};
GlueState glue{};
// Static storage zeroes both buffers before any constructor runs.
alignas(64) std::uint8_t m68k_work_ram[m68k_work_ram_size];
alignas(64) std::uint8_t m68k_rom_image[m68k_rom_image_capacity];
std::uint32_t m68k_rom_size = 0;

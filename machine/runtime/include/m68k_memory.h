// m68k_memory.h — the two memories that translated code reaches most: 64 KiB of
// work RAM ($FF0000-$FFFFFF, mapped by the low 16 bits of every address from $FF0000
// up) and the user's cartridge image (up to 4 MiB). Both are kept in 68000 byte order
// (big-endian), so a word at an even offset is image[o] << 8 | image[o + 1].
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t m68k_work_ram_size = 0x10000;
inline constexpr std::size_t m68k_rom_image_capacity = 0x400000;

alignas(64) extern std::uint8_t m68k_work_ram[m68k_work_ram_size];
alignas(64) extern std::uint8_t m68k_rom_image[m68k_rom_image_capacity];
extern std::uint32_t m68k_rom_size;   // bytes of the image that came from the ROM file

// The big-endian word at a work-RAM address (its low 16 bits); the second byte of the
// word at $FFFF is the one at $0000.
inline std::uint16_t m68k_work_ram_word(std::uint32_t addr) {
    return static_cast<std::uint16_t>(m68k_work_ram[addr & 0xFFFFu] << 8 |
                                      m68k_work_ram[(addr + 1u) & 0xFFFFu]);
}

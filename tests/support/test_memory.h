// test_memory.h — reading and writing the 68000's work RAM and the ROM image from tests,
// and reading its registers.
//
// Types: u8, u16, u32, the widths every test and fixture uses.
// Work RAM: ram8/16/32 read and set_ram8/16/32 write at a 68000 address ($FF0000-$FFFFFF,
//   or any address whose low 16 bits select the byte, as the memory map does).
// ROM image: rom8/16/32 read and set_rom8/16/32 write at an image offset; set_rom_bytes
//   and set_rom_words build a table at a given address.
// clear_memory: both memories zeroed and the size of the image's ROM part set.
// Registers: areg(n) is An as a 24-bit address, dw(n) the low word of Dn; bit(a, b) is
//   bit b of the work-RAM byte at a.
// Values are in 68000 byte order (big-endian); a word or long must not run past the end
// of work RAM. Everything is in namespace memory_test.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "bytes.h"
#include "m68k.h"
#include "m68k_memory.h"

namespace memory_test {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

inline u8* work_ram_at(u32 a) {
    return m68k_work_ram + (a & 0xFFFF);
}

inline u8 ram8(u32 a) {
    return *work_ram_at(a);
}
inline u16 ram16(u32 a) {
    return load_be16(work_ram_at(a));
}
inline u32 ram32(u32 a) {
    return load_be32(work_ram_at(a));
}
inline void set_ram8(u32 a, u32 v) {
    *work_ram_at(a) = static_cast<u8>(v);
}
inline void set_ram16(u32 a, u32 v) {
    store_be16(work_ram_at(a), v);
}
inline void set_ram32(u32 a, u32 v) {
    store_be32(work_ram_at(a), v);
}

inline u8 rom8(u32 a) {
    return m68k_rom_image[a];
}
inline u16 rom16(u32 a) {
    return load_be16(m68k_rom_image + a);
}
inline u32 rom32(u32 a) {
    return load_be32(m68k_rom_image + a);
}
inline void set_rom8(u32 a, u32 v) {
    m68k_rom_image[a] = static_cast<u8>(v);
}
inline void set_rom16(u32 a, u32 v) {
    store_be16(m68k_rom_image + a, v);
}
inline void set_rom32(u32 a, u32 v) {
    store_be32(m68k_rom_image + a, v);
}

// A table of bytes or words from `at` on.
inline void set_rom_bytes(u32 at, const std::vector<u8>& bytes) {
    std::memcpy(m68k_rom_image + at, bytes.data(), bytes.size());
}
inline void set_rom_bytes(u32 at, std::initializer_list<u32> bytes) {
    for (u32 b : bytes) set_rom8(at++, b);
}
inline void set_rom_words(u32 at, std::initializer_list<u32> words) {
    for (u32 w : words) {
        set_rom16(at, w);
        at += 2;
    }
}

// The registers as the tests read them: An as a 24-bit address, the low word of Dn.
inline u32 areg(int n) {
    return m68k.a[n] & 0xFFFFFF;
}
inline u16 dw(int n) {
    return static_cast<u16>(m68k.d[n]);
}
// Bit b of the work-RAM byte at a.
inline bool bit(u32 a, int b) {
    return (ram8(a) >> b & 1) != 0;
}

// Work RAM and the whole image zeroed; the image holds `rom_size` bytes from the ROM.
inline void clear_memory(u32 rom_size = 0x80000) {
    std::memset(m68k_work_ram, 0, m68k_work_ram_size);
    std::memset(m68k_rom_image, 0, m68k_rom_image_capacity);
    m68k_rom_size = rom_size;
}

}   // namespace memory_test

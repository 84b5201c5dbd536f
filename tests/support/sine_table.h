// sine_table.h — the ROM's sine table as the tests build it.
//
// test_sine(angle): 256 sin(2 pi angle / 256), rounded, the word the table holds for an
// angle of 256 steps per turn.
// load_sine_table(): the table's 320 words at sine_table, a quarter turn beyond a full turn
// so that the cosine reads 64 entries further on.
#pragma once

#include <cmath>
#include <cstdint>

#include "system/services.h"
#include "test_memory.h"

namespace sine_table_test {

inline std::int16_t test_sine(std::uint32_t angle) {
    return static_cast<std::int16_t>(std::lround(256.0 * std::sin((angle & 0xFF) * M_PI / 128.0)));
}

inline void load_sine_table() {
    for (std::uint32_t i = 0; i < 320; ++i)
        memory_test::set_rom16(sine_table + 2 * i, static_cast<std::uint16_t>(test_sine(i)));
}

}   // namespace sine_table_test

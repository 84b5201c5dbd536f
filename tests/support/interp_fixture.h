// interp_fixture.h — small builders for the interpreter tests: code words placed at
// given addresses of a flat 16 MiB memory or of the ROM image, and a clean register
// record and counter set.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "bytes.h"
#include "glue.h"
#include "m68k.h"
#include "m68k_memory.h"

namespace interp_test {

inline void put_words(std::uint8_t* mem, std::uint32_t addr,
                      std::initializer_list<std::uint16_t> words) {
    for (std::uint16_t w : words) {
        mem[addr & 0xFFFFFFu] = static_cast<std::uint8_t>(w >> 8);
        mem[(addr + 1u) & 0xFFFFFFu] = static_cast<std::uint8_t>(w);
        addr += 2;
    }
}

inline std::uint32_t get_long(const std::uint8_t* mem, std::uint32_t a) {
    return load_be32(mem + a);
}

inline void reset_cpu_and_counters() {
    m68k = M68kState{};
    m68k.sr = 0x2700;
    m68k.a[7] = 0xFFFE00;
    glue_reset();
    glue.budget = 0xFFFFFFFFu;   // no budget call: no game fiber in these tests
}

// Runs the interpreter on its own flat 16 MiB memory.
class FlatMemoryTest : public ::testing::Test {
  protected:
    static std::vector<std::uint8_t>& memory() {
        static std::vector<std::uint8_t> mem(0x1000000u);
        return mem;
    }
    std::uint8_t* mem = nullptr;

    void SetUp() override {
        mem = memory().data();
        std::memset(mem, 0, memory().size());
        m68k_interp_use_flat_memory(mem);
        reset_cpu_and_counters();
    }
    void TearDown() override { m68k_interp_use_flat_memory(nullptr); }

    void code(std::uint32_t addr, std::initializer_list<std::uint16_t> words) {
        put_words(mem, addr, words);
    }
    void put_long(std::uint32_t addr, std::uint32_t v) {
        put_words(mem, addr, {static_cast<std::uint16_t>(v >> 16), static_cast<std::uint16_t>(v)});
    }
};

}   // namespace interp_test

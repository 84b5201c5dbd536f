// test_bus_memory_map.cpp — the bus entry points before and after a memory map is
// installed. The program links the runtime without the console, so it also shows that
// the runtime stands without it.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bus.h"
#include "m68k_memory.h"

namespace {

struct MapCall {
    char kind;   // 'r' read16, 'b' write8, 'w' write16
    std::uint32_t addr;
    std::uint32_t value;
};

std::vector<MapCall> g_calls;
std::uint32_t g_limit = 0x400000u;

const BusMemoryMap recording_map{
    [](std::uint32_t a) -> std::uint16_t {
        g_calls.push_back({'r', a, 0});
        return 0xA55A;
    },
    [](std::uint32_t a, std::uint8_t v) {
        g_calls.push_back({'b', a, v});
    },
    [](std::uint32_t a, std::uint16_t v) {
        g_calls.push_back({'w', a, v});
    },
    []() { return g_limit; },
    [](std::uint32_t* size) -> std::uint8_t* {
        *size = 0;
        return nullptr;
    },
};

TEST(BusMemoryMap, WithoutAConsoleEverythingBeyondRamAndRomIsUnmapped) {
    m68k_rom_image[0x000100] = 0x12;
    m68k_rom_image[0x000101] = 0x34;
    bus_sync_rom_limit();
    EXPECT_EQ(bus_rom_limit, 0x400000u);
    EXPECT_EQ(bus_read16(0x000100), 0x1234);   // ROM and RAM are the runtime's own
    EXPECT_EQ(bus_read16(0xC00004), 0xFFFF);
    EXPECT_EQ(bus_read8(0xA10003), 0xFF);
    EXPECT_EQ(bus_read32(0xA10000), 0xFFFFFFFFu);
    bus_write16(0xC00000, 0x8F02);   // dropped
    bus_write8(0xFF0010, 0x77);
    EXPECT_EQ(m68k_work_ram[0x0010], 0x77);
}

TEST(BusMemoryMap, AnInstalledMapServesTheRestAndSetsTheRomLimit) {
    g_limit = 0x200000u;
    bus_set_memory_map(recording_map);
    EXPECT_EQ(bus_rom_limit, 0x200000u);   // taken at once

    EXPECT_EQ(bus_read16(0x01C00004), 0xA55A);   // 24-bit address
    EXPECT_EQ(bus_read8(0xA10003), 0x5A);        // the low half of the word at $A10002
    EXPECT_EQ(bus_read16(0x200000), 0xA55A);     // ROM at and past the limit is the map's
    bus_write16(0xC00000, 0x8F02);
    g_limit = 0x300000u;
    bus_write8(0xA130F1, 0x01);
    EXPECT_EQ(bus_rom_limit, 0x300000u);   // asked again after every write to the map

    const std::vector<MapCall> expected = {
        {'r', 0xC00004, 0},      {'r', 0xA10002, 0},    {'r', 0x200000, 0},
        {'w', 0xC00000, 0x8F02}, {'b', 0xA130F1, 0x01},
    };
    ASSERT_EQ(g_calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(g_calls[i].kind, expected[i].kind) << i;
        EXPECT_EQ(g_calls[i].addr, expected[i].addr) << i;
        EXPECT_EQ(g_calls[i].value, expected[i].value) << i;
    }
}

}   // namespace

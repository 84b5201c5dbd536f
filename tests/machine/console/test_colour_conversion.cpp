// The line conversion from colour indices to ARGB pixels: the fast form (byte permutes,
// where the processor has them) gives what looking every index up in the colour table
// gives, for every index, at every width and after every counted change of the table.
#include <random>
#include <vector>

#include "machine.h"
#include "system_fixture.h"

using namespace system_test;

namespace {

using ColourConversion = SystemTest;

std::vector<std::uint32_t> looked_up(const std::vector<std::uint8_t>& indices, int width) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width));
    for (int j = 0; j < width; ++j) out[j] = sysbus_colours[indices[j]];
    return out;
}

std::vector<std::uint32_t> converted(const std::vector<std::uint8_t>& indices, int width,
                                     int fast) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) + 1, 0xDEADBEEFu);
    machine_colour_fast = fast;
    machine_convert_line(indices.data(), out.data(), width);
    machine_colour_fast = 1;
    EXPECT_EQ(out.back(), 0xDEADBEEFu) << "written past the width";
    out.pop_back();
    return out;
}

TEST_F(ColourConversion, FastAndPlainGiveTheTablesColours) {
    std::mt19937 rng(7);
    std::vector<std::uint8_t> indices(2048);
    for (int round = 0; round < 40; ++round) {
        // The table changed: from the CRAM path, or written directly (whole or one entry)
        // and counted as its writers must.
        if (round % 3 == 0) {
            for (int i = 0; i < 64; ++i)
                sysbus_cram_changed(&machine.bus, i, static_cast<std::uint16_t>(rng() & 0x0EEE));
        } else {
            if (round % 3 == 1)
                for (std::uint32_t& c : sysbus_colours) c = static_cast<std::uint32_t>(rng());
            else
                sysbus_colours[rng() & 0xFF] ^= 1u << (rng() & 31);
            ++sysbus_colour_changes;
        }
        for (std::size_t j = 0; j < indices.size(); ++j)
            indices[j] =
                round < 2 ? static_cast<std::uint8_t>(j) : static_cast<std::uint8_t>(rng());
        for (int width : {0, 1, 63, 64, 65, 127, 256, 320, 399, 512, 2048}) {
            const std::vector<std::uint32_t> want = looked_up(indices, width);
            EXPECT_EQ(converted(indices, width, 1), want)
                << "round " << round << " width " << width;
            EXPECT_EQ(converted(indices, width, 0), want)
                << "round " << round << " width " << width;
        }
    }
}

}   // namespace

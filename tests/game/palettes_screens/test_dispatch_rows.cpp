// Every 68000 entry of the palette loaders, fades and cycles resolves in the dispatch
// table as the game registers it, the bare returns the cycles use included.
#include "palettes_fixture.h"

namespace {

// The entries as the routines' interface tables list them.
constexpr std::uint32_t entries[] = {
    0x0020FC, 0x002118, 0x002130, 0x00214C,                                 // loaders
    0x001DAC, 0x001DB2, 0x001DE4, 0x001E26, 0x001E52, 0x001E72, 0x001EA0,   // fades
    0x001ED0, 0x001F0A, 0x001F4C, 0x001F7C, 0x001F9C, 0x001FCA, 0x00193C,
    0x00195C, 0x001964, 0x00196A, 0x001992, 0x0019C0, 0x0019D8,   // cycles
    0x0019F0, 0x001A44, 0x001A46, 0x001A82, 0x001AC8,
};
// The shared returns that pal_cycle_quad and routine B end in.
constexpr std::uint32_t shared_returns[] = {0x001990, 0x001A3A};

TEST_F(Palettes, EveryEntryHasARow) {
    for (std::uint32_t a : entries) EXPECT_NE(dispatch_lookup(a), nullptr) << std::hex << a;
    for (std::uint32_t a : shared_returns) EXPECT_NE(dispatch_lookup(a), nullptr) << std::hex << a;
    EXPECT_EQ(std::size(palettes_rows), std::size(entries) + std::size(shared_returns));
}

}   // namespace

// Every 68000 entry of the palette loaders, fades and cycles and of the front screens
// resolves in the dispatch table as the game registers it, the bare returns the cycles
// and the menu use included.
#include "palettes_fixture.h"
#include "screens/palettes.h"
#include "screens/screens.h"

namespace {

// The entries as the routines' interface tables list them.
constexpr std::uint32_t entries[] = {
    0x0020FC, 0x002118, 0x002130, 0x00214C,                                 // loaders
    0x001DAC, 0x001DB2, 0x001DE4, 0x001E26, 0x001E52, 0x001E72, 0x001EA0,   // fades
    0x001ED0, 0x001F0A, 0x001F4C, 0x001F7C, 0x001F9C, 0x001FCA, 0x00193C,
    0x00195C, 0x001964, 0x00196A, 0x001992, 0x0019C0, 0x0019D8,   // cycles
    0x0019F0, 0x001A44, 0x001A46, 0x001A82, 0x001AC8, 0x00200A, 0x00206A,
    0x002E10, 0x002ED0, 0x002EF8, 0x002F10,                                 // splash
    0x002F18, 0x00303E, 0x00317C,                                           // title
    0x0031B6, 0x0031C4, 0x0031CA, 0x0031E4, 0x003200, 0x003210, 0x003222,   // sequences
    0x003230, 0x003242, 0x003254, 0x003290, 0x0032B0, 0x0032D4, 0x0032E0,
    0x0032E6, 0x0032F4,   // menu
    0x00330A, 0x00333A, 0x003460, 0x003470, 0x003490, 0x0034A0, 0x0034AA,
    0x0034CC, 0x0034DC, 0x0034E6, 0x003550, 0x003572, 0x003586, 0x003342,
    0x0033B0, 0x0033B6, 0x0033E4, 0x003422, 0x003442,   // game and demo start
};
// The menu's bare return (a row of the start-up code's list).
constexpr std::uint32_t menu_return = 0x0034E4;
// The shared returns that pal_cycle_quad and routine B end in.
constexpr std::uint32_t shared_returns[] = {0x001990, 0x001A3A};

TEST_F(Palettes, EveryEntryHasARow) {
    for (std::uint32_t a : entries) EXPECT_NE(dispatch_lookup(a), nullptr) << std::hex << a;
    for (std::uint32_t a : shared_returns) EXPECT_NE(dispatch_lookup(a), nullptr) << std::hex << a;
    EXPECT_NE(dispatch_lookup(menu_return), nullptr);
    EXPECT_EQ(std::size(palettes_rows) + std::size(screens_rows),
              std::size(entries) + std::size(shared_returns));
}

}   // namespace

// Every 68000 entry of the system services resolves in the dispatch table, both with
// the services' own rows and through the game's registration of all subsystems.
#include "game.h"
#include "services_fixture.h"

namespace {

// The entries as the routines' interface tables list them.
constexpr std::uint32_t entries[] = {
    0x0011B6, 0x0011E6, 0x0011F4,                                           // pads
    0x001222, 0x0012C4, 0x001420, 0x00142C, 0x001432,                       // VDP
    0x001352, 0x001396, 0x00139C, 0x0013A2,                                 // sound
    0x001440, 0x001452, 0x00145C, 0x00148A, 0x00152E, 0x0014C0, 0x0014C2,   // PackedTiles
    0x0014CC, 0x0014D0, 0x0014D6, 0x001502, 0x00150C, 0x001518, 0x001522,
    0x001530, 0x001538, 0x00153A, 0x001568, 0x001574, 0x001580, 0x0015B2,
    0x0015DE, 0x0015EC, 0x001642, 0x00165E, 0x001676,   // cue queue
    0x0016DC, 0x0016EC, 0x00171E, 0x00173E, 0x0017B4, 0x0017B6, 0x0017B8,
    0x0017BA, 0x0017BC,   // PackedTilemap
    0x0017BE, 0x0017C0, 0x0017C2, 0x001768, 0x001772, 0x00177A, 0x001786,
    0x001794, 0x0017A2, 0x0017C4, 0x0017DC, 0x00188C, 0x00189C, 0x0018A8,
    0x0018C2, 0x001906, 0x00191C, 0x001928, 0x001938,             // PackedBytes
    0x0029A8, 0x0029B4, 0x0029DA, 0x002C72, 0x002CA8, 0x002D04,   // wait, math
};

TEST_F(Services, EveryEntryHasARow) {
    EXPECT_EQ(std::size(sys3_services_dispatch_rows), std::size(entries));
    for (std::uint32_t a : entries) EXPECT_NE(dispatch_lookup(a), nullptr) << std::hex << a;
}

TEST_F(Services, GameRegistrationIncludesTheServices) {
    dispatch_clear_table();
    game_register_dispatch();
    for (std::uint32_t a : entries) EXPECT_NE(dispatch_lookup(a), nullptr) << std::hex << a;
    // The cue steps end in the shared return, which the start-up rows provide.
    EXPECT_NE(dispatch_lookup(0x0016DA), nullptr);
}

}   // namespace

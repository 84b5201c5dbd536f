// cart_script.h — the input script the synthetic cartridge is played with: through the
// front screens into the level, the rings, a jump.
#pragma once

namespace cart {

// The run, as a player would make it. Addresses and values are hexadecimal.
inline constexpr const char* play_script = R"(
# Splash: the reset routine has cleared RAM and set the warm-start mark; the splash has
# built its picture and loaded its palette (colour 1 of palette 0).
WAIT_RAM16 FFFB02 0EEE
ASSERT_RAM8 FFF600 00
ASSERT_RAM16 FFFFFC 696E
ASSERT_RAM16 FFFFFE 6974
# Title: the emblem in slot 1 once the picture is up; then Start begins a game.
WAIT_RAM8 FFD040 0E
ASSERT_RAM8 FFF600 04
WAIT 30
PRESS START 4
# The level loads (bit 7 of the mode set) with the title card in slot 2, then plays.
WAIT_RAM8 FFF600 8C
WAIT_RAM8 FFD080 34
ASSERT_RAM8 FFFE12 03
WAIT_RAM8 FFF600 0C
# The player lands on the ground (its top at y $C0, his centre $14 above) and stands.
WAIT_RAM16 FFD00C 00AC
WAIT 20
ASSERT_RAM16 FFD00C 00AC
ASSERT_RAM16 FFD008 0050
ASSERT_RAM16 FFF700 0000
ASSERT_RAM16 FFFE20 0000
# Right: he runs through the three rings from x $100.
HOLD RIGHT
WAIT_RAM16 FFFE20 0003
WAIT 10
RELEASE RIGHT
# A jump.
PRESS B 8
WAIT 60
EXIT 0
)";

// From the title: its button sequence, then A held with Start: the menu, on its first line.
inline constexpr const char* menu_open_script =
    "WAIT_RAM8 FFD040 0E\nWAIT 20\nPRESS UP 2\nWAIT 2\nPRESS DOWN 2\nWAIT 2\nPRESS LEFT 2\n"
    "WAIT 2\nPRESS RIGHT 2\nWAIT 4\nHOLD A\nPRESS START 2\nWAIT 4\nRELEASE A\n"
    "WAIT_RAM16 FFFF82 0000\nWAIT 10\n";

}   // namespace cart

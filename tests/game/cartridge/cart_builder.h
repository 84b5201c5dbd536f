// cart_builder.h — a small synthetic cartridge for the whole game: vectors and header,
// and the tables the translated routines read from the image, each at the address the
// game's code reads it from, with just enough content to boot through the front screens
// into one short act and play it.
//
// The code area of the image stays zero: the game's routines run translated, and the
// image only has to hold what they read as data (branch and routine tables, palettes,
// compressed art, level data, the sound program and a song). Compressed data goes
// through the reference encoders of the decompressor tests.
//
// cart_build() lays every table out (one function per table in cart_builder.cpp), then
// the header checksum; cart_rom() is the finished image, built once.
#pragma once

#include <cstdint>
#include <vector>

namespace cart {

using Rom = std::vector<std::uint8_t>;

inline constexpr std::uint32_t rom_size = 0x80000;   // 512 KiB

// The level the cartridge plays: zone 0, act 0.
inline constexpr std::uint32_t level_width = 0x800;   // pixels: 8 chunks of 256
inline constexpr std::uint16_t start_x = 0x0050;      // the player's start position
inline constexpr std::uint16_t start_y = 0x0080;
inline constexpr std::uint16_t ground_y = 0x00C0;    // top of the ground (chunk row 0)
inline constexpr std::uint16_t ring_x = 0x0100;      // a group of rings on the ground:
inline constexpr std::uint16_t ring_y = 0x00B0;      //   the first one here,
inline constexpr std::uint16_t ring_step = 0x0018;   //   the others this far apart
inline constexpr std::uint16_t ring_count = 3;

Rom cart_build();
const Rom& cart_rom();

// The cartridge with the game's own code laid over its tables (the assembled cartridge):
// where kind[a] is overlay_code, overlay[a] is a code byte, and a table byte there is a
// clash (its address goes to `clashes`, the table's byte stays); where it is
// overlay_fill, overlay[a] goes wherever no table lies. The checksum covers the whole.
enum : std::uint8_t { overlay_none = 0, overlay_code = 1, overlay_fill = 2 };
Rom cart_build_over(const Rom& overlay, const std::vector<std::uint8_t>& kind,
                    std::vector<std::uint32_t>& clashes);

}   // namespace cart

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

#include "game_ram.h"   // zone, act

namespace cart {

using Rom = std::vector<std::uint8_t>;

inline constexpr std::uint32_t rom_size = 0x80000;   // 512 KiB

// The level the cartridge plays: zone 0, act 0.
inline constexpr std::uint32_t level_width = 0x800;   // pixels: 8 chunks of 256
inline constexpr std::uint32_t zoo_width = 0x1000;    // the acts with many objects
inline constexpr std::uint16_t start_x = 0x0050;      // the player's start position
inline constexpr std::uint16_t start_y = 0x0080;
inline constexpr std::uint16_t ground_y = 0x00C0;    // top of the ground (chunk row 0)
inline constexpr std::uint16_t ring_x = 0x0100;      // a group of rings on the ground:
inline constexpr std::uint16_t ring_y = 0x00B0;      //   the first one here,
inline constexpr std::uint16_t ring_step = 0x0018;   //   the others this far apart
inline constexpr std::uint16_t ring_count = 3;
inline constexpr std::uint32_t item_box_x = 0x0280;   // then one item box of each kind
inline constexpr std::uint32_t item_kinds = 9;        //   every $30 pixels

// The zones the level tables describe, and the acts the cartridge lays out: each act one
// row of ground chunks `width` pixels wide with its objects (layout entries: x, y, type,
// variant), the player starting at (start_x, start_y).
inline constexpr std::uint32_t zone_count = 7;
struct Placed {
    std::uint32_t x, y, id, variant;
};
struct Act {
    std::uint32_t zone, act, width;
    std::vector<Placed> objects;
    // A boss act's arena: the ground in this chunk row (its top at ground_y + $100 x the row), the
    // player starting at (from_x, from_y) (0: at the common start).
    std::uint32_t ground_row = 0;
    std::uint32_t from_x = 0, from_y = 0;
    // A boss act whose arena lies deep: the ground also in chunk row 0, where the player
    // starts (and where the scenarios that meet objects one by one play).
    bool top_ground = false;
    // A chunk column of the arena's ground row left without ground, a pit (0 for none).
    std::uint32_t pit_column = 0;
};
const std::vector<Act>& acts();
const Act& act_of(std::uint32_t zone, std::uint32_t act);

// The object types of the cartridge's object-type table: the type id and the 68000
// address of its main routine. Types that the game's code creates have the id the code
// writes; the families that only a level layout places have ids of the cartridge's own.
struct ObjType {
    std::uint32_t id, main;
};
const std::vector<ObjType>& obj_types();
std::uint32_t obj_type_id(std::uint32_t main);   // 0 when the table has no such type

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

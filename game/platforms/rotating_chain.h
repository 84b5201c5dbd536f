// rotating_chain.h — the rotating chain.
//
// Rotating chain (rotating_chain.cpp): the placed object is the outer piece and creates up
//   to seven links of its own type, listing their slot numbers from +$2A; it places every
//   piece on the spoke each frame and deletes them all when its centre leaves the range.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Rotating chain.
inline constexpr std::uint32_t chain_link_count = 0x29;     // byte: links created
inline constexpr std::uint32_t chain_centre_y = 0x38;       // word
inline constexpr std::uint32_t chain_centre_x = 0x3A;       // word
inline constexpr std::uint32_t chain_distance = 0x3C;       // byte: pixels from the centre
inline constexpr std::uint32_t chain_speed = 0x3E;          // word: 1/256 angle step per frame
inline constexpr std::uint32_t chain_routines = 0x010790;   // 3 word offsets
inline constexpr std::uint32_t chain_map = 0x010956;
inline constexpr std::uint32_t chain_map_ball = 0x01095E;   // zone 1
inline constexpr std::uint16_t chain_tile_base = 0x03BA;
inline constexpr std::uint16_t chain_tile_base_z1 = 0x0310;

// Rotating chain; the links' routine is the display branch $010952
// (objects/endings.h).
#define PLATFORMS_CHAIN_ROUTINES(X, ALSO)  \
    X(0x010782, obj_rotating_chain)        \
    X(0x010796, obj_rotating_chain_init)   \
    X(0x0108B6, obj_rotating_chain_update) \
    X(0x0108BE, obj_rotating_chain_place)  \
    X(0x010910, obj_rotating_chain_despawn)
GAME_ROUTINES(PLATFORMS_CHAIN_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry rotating_chain_rows[] = {GAME_ROWS(PLATFORMS_CHAIN_ROUTINES)};

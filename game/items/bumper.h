// bumper.h — the bumper.
//
// Bumper (bumper.cpp): the player's touch response counts contacts in touch_count; each
//   counted contact throws the player away from the bumper's centre at speed $700 and
//   plays the bounce. A bumper the layout remembers adds one to its respawn_flags byte
//   per payout and pays (one point and a points popup) only while the byte is below
//   $8A: ten payouts, kept across despawns, which release only bit 7.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t bumper_routines = 0x00E9DE;   // 2 word offsets
inline constexpr std::uint32_t bumper_anims = 0x00EAF0;
inline constexpr std::uint32_t bumper_map = 0x00EB00;
inline constexpr std::uint16_t bumper_tile_base = 0x0380;
inline constexpr std::uint8_t bumper_touch = 0xD7;        // special, size $17: counts contacts
inline constexpr std::uint16_t bumper_speed = 0xF900;     // -$700: away from the centre
inline constexpr std::uint8_t bumper_payout_end = 0x8A;   // respawn byte $80 + ten payouts
inline constexpr std::uint8_t bumper_popup_frame = 4;     // points popup mapping frame
inline constexpr std::uint8_t sound_bumper = 0xB4;

// Bumper.
#define ITEMS_BUMPER_ROUTINES(X, ALSO) \
    X(0x00E9D0, obj_bumper)            \
    X(0x00E9E2, obj_bumper_init)       \
    X(0x00EA0C, obj_bumper_update)
GAME_ROUTINES(ITEMS_BUMPER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bumper_rows[] = {GAME_ROWS(ITEMS_BUMPER_ROUTINES)};

// bubble_source.h — the bubble source and its bubbles.
//
// Bubble source (bubble_source.cpp): type $64; a source (variant bit 7) releases bursts of
//   one to six bubbles below the water line, every period-th burst with one breathable
//   bubble; a bubble rises and wobbles to the water line, and gives the player air when he
//   touches it once it has shown frame 6.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Bubble (bubble_base_x) and bubble source (the rest).
inline constexpr std::uint32_t bubble_breathable = 0x2E;        // byte: frame 6 shown
inline constexpr std::uint32_t bubble_base_x = 0x30;            // word: x at creation
inline constexpr std::uint32_t bubble_large_countdown = 0x32;   // byte, signed
inline constexpr std::uint32_t bubble_large_period = 0x33;      // byte
inline constexpr std::uint32_t bubble_burst_left = 0x34;        // byte, signed
inline constexpr std::uint32_t bubble_burst_flags = 0x36;       // word: 1 running, bits 15, 14
inline constexpr std::uint32_t bubble_timer = 0x38;             // word, signed
inline constexpr std::uint32_t bubble_size_list = 0x3C;         // long: the burst's list

// Bits of the byte at bubble_burst_flags (bits 15 and 14 of the word).
inline constexpr std::uint8_t bubble_burst_marked = 7;         // this burst gets a breathable bubble
inline constexpr std::uint8_t bubble_burst_made = 6;           // and it has been made
inline constexpr std::uint32_t bubble_routines = 0x0126B2;     // 6 word offsets
inline constexpr std::uint32_t bubble_size_lists = 0x01294C;   // 18 bytes, four overlapping lists
inline constexpr std::uint32_t bubble_anims = 0x01299C;
inline constexpr std::uint32_t bubble_map = 0x0129CC;
inline constexpr std::uint32_t bubble_wobble_table = 0x013E1C;   // 128 signed bytes
inline constexpr std::uint8_t obj_id_bubble_source = 0x64;
inline constexpr std::uint8_t bubble_anim_source = 6;
inline constexpr std::uint8_t bubble_variant_breathable = 2;
inline constexpr std::uint8_t sound_breath = 0xAD;
inline constexpr std::uint8_t player_anim_air_intake = 0x15;
inline constexpr std::uint16_t breath_input_lock = 0x23;

// Bubble source; its delete routine is the stub $01280E (objects/endings.h).
#define SCENERY_BUBBLE_SOURCE_ROUTINES(X, ALSO) \
    X(0x0126A4, obj_bubble_source)              \
    X(0x0126BE, obj_bubble_source_init)         \
    X(0x01271C, obj_bubble_source_grow)         \
    X(0x012736, obj_bubble_source_rise)         \
    X(0x0127F0, obj_bubble_source_burst)        \
    X(0x012812, obj_bubble_source_emit)         \
    X(0x01295E, obj_bubble_source_touch)
GAME_ROUTINES(SCENERY_BUBBLE_SOURCE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bubble_source_rows[] = {GAME_ROWS(SCENERY_BUBBLE_SOURCE_ROUTINES)};

// step_blocks.h — the step blocks.
//
// Step blocks (step_blocks.cpp), type $5B: the placed lead block makes three followers of
//   its own type 32 pixels apart; every block stands at the base y plus a displacement
//   byte that the lead keeps for it (+$38-+$3B), is solid and reports standing (1) or a
//   contact from below ($FF) into the lead's +$36. The lead's variant picks a step through
//   step_blocks_steps: wait for standing, wait for a hit (shaking), or fall into a
//   staircase. All blocks test the lead's initial x against the camera.
//
// Changed from the cartridge's behaviour, where it would write into another object: a
// step block's contact report goes to its lead even when the solid contact has left A2
// pointing to the object the player stood on before landing (the release of that object
// uses A2); A2 itself is left as the contact left it.
//
// Overruns kept (they stay in the cartridge image): a lead variant with (variant AND 7)
// of 4 to 7 reads its step offset from the code after the step table and calls there.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Step blocks (every block unless marked lead).
inline constexpr std::uint32_t step_base_x = 0x30;                // word: the lead's x at the init
inline constexpr std::uint32_t step_base_y = 0x32;                // word: the lead's y at the init
inline constexpr std::uint32_t step_timer = 0x34;                 // word, lead: step timer
inline constexpr std::uint32_t step_contact = 0x36;               // byte, lead: 1 stood on, $FF hit below
inline constexpr std::uint32_t step_offset_field = 0x37;          // byte: this block's byte, $38-$3B
inline constexpr std::uint32_t step_offsets = 0x38;               // 4 bytes, lead: displacements
inline constexpr std::uint32_t step_lead = 0x3C;                  // long: the lead's address
inline constexpr std::uint32_t step_blocks_routines = 0x010EC0;   // 3 word offsets
inline constexpr std::uint32_t step_blocks_steps = 0x010FA2;      // 4 word offsets
inline constexpr std::uint32_t step_blocks_map = 0x01103C;
inline constexpr std::uint8_t obj_id_step_blocks = 0x5B;
inline constexpr std::uint16_t step_blocks_tile_base = 0x4000;
inline constexpr std::uint16_t step_blocks_spacing = 0x20;
inline constexpr std::uint16_t step_stand_wait = 30;
inline constexpr std::uint16_t step_hit_wait = 60;
inline constexpr std::uint8_t step_fall_depth = 0x80;

#define PLATFORMS_STEP_BLOCKS_ROUTINES(X, ALSO) \
    X(0x010E90, obj_step_blocks)                \
    X(0x010EC6, obj_step_blocks_init)           \
    X(0x010F46, obj_step_blocks_lead)           \
    X(0x010F5A, obj_step_blocks_block)          \
    X(0x010FAA, obj_step_blocks_wait_stand)     \
    X(0x010FCC, obj_step_blocks_wait_hit)       \
    X(0x011010, obj_step_blocks_fall)
GAME_ROUTINES(PLATFORMS_STEP_BLOCKS_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry step_blocks_rows[] = {GAME_ROWS(PLATFORMS_STEP_BLOCKS_ROUTINES)};

// boss_framework.h — what every boss shares: the record fields and values the bosses have
// in common, and the framework routines.
//
// Framework (boss_framework.cpp): boss_move_base moves boss_base_x/boss_base_y by
//   xvel/yvel x 256; boss_spawn_explosions makes an explosion (type $3F) in every 8th
//   frame at a random spot from 32 px left to 31 px right of the object and 0-31 px below
//   it. Both are shared with the later bosses.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // pal_current
#include "routines.h"

// ---- Record fields every boss uses -----------------------------------------------------------

inline constexpr std::uint32_t boss_base_x = 0x30;   // long 16.16
inline constexpr std::uint32_t boss_base_y = 0x38;   // long 16.16
inline constexpr std::uint32_t swing_slots = 0x29;   // bytes: the pieces' slot numbers
inline constexpr std::uint32_t boss_parent = 0x34;   // long: the body's record
// The first four bosses' routines name +$34 boss_part_parent and the later ones boss_parent;
// the fifth boss names +$3F boss_bob_angle. Both names stay, each where its routines use it.
inline constexpr std::uint32_t boss_part_parent = boss_parent;
inline constexpr std::uint32_t boss_timer = 0x3C;         // word, signed: phase countdown
inline constexpr std::uint32_t boss_flash_timer = 0x3E;   // byte: hit-flash frames left
inline constexpr std::uint32_t boss_wave_angle = 0x3F;    // byte: angle of the vertical bob
inline constexpr std::uint32_t boss_bob_angle = boss_wave_angle;

// ---- Values every boss shares ------------------------------------------------------------------

inline constexpr std::uint32_t boss_flash_colour = pal_current + 0x22;   // word: line 1 colour 1
inline constexpr std::uint8_t boss_touch_type = 0x0F;
inline constexpr std::uint8_t boss_hits = 8;
inline constexpr std::uint8_t boss_flash_time = 0x20;
inline constexpr std::uint16_t sound_boss_hit = 0xAC;
inline constexpr std::uint16_t boss_points = 100;

#define BOSSES_FRAMEWORK_ROUTINES(X, ALSO) \
    X(0x017860, boss_spawn_explosions)     \
    X(0x0178A4, boss_move_base)
GAME_ROUTINES(BOSSES_FRAMEWORK_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry boss_framework_rows[] = {GAME_ROWS(BOSSES_FRAMEWORK_ROUTINES)};

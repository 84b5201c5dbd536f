// final_boss_fight.h — the final boss's body and its first three fight states
// (final_boss_fight.cpp): the wait for the arena, the piston attack and the emitter attack.
//
// The body runs its state (final_boss_state, not `routine`) through a ROM table and is then
// queued for display. State 0 waits until no pattern-load cue is pending and the camera has
// reached the arena, moving the random sequence on every frame. State 2 commands a pair of
// pistons (bits 2-3 of a new random word pick the pair, the seed's top bit which of the two
// carries the body) and is solid while they move: a rolled-up player touching its side is
// thrown back and, outside the 100 frames of protection after a hit, takes one of its
// touches. When both pistons have reported, the body goes on to the emitter attack, or to the
// defeat (state 6) when no touch is left: defeat is decided only at the end of an attack.
// State 4 fires the emitter and waits for its report.
//
// Where the game goes wrong: a piece that found no free slot at set-up keeps a slot word of
// 0 or a stale one, and the game's routines address whatever record that word names; a hit after
// the eighth in the same attack takes touch_count from 0 to $FF, so the fight goes on. Here a piece
// whose slot word is final_boss_no_piece gets no command and counts as having reported at once, so
// that an attack without it still ends, and touch_count stops at 0.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t final_boss_state_table = 0x019E80;   // 8 word offsets
inline constexpr std::uint32_t final_boss_pair_table = 0x019FD6;    // 4 pairs of slot offsets

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t final_boss_arena_x = 0x2450;     // camera x that starts the fight
inline constexpr std::uint16_t final_boss_pair_bits = 0x000C;   // random bits 2-3: the pair
inline constexpr std::uint8_t final_boss_fire = 0xFF;           // command: carrier / emitter
inline constexpr std::uint8_t final_boss_push = 0x01;           // command: the other piston
inline constexpr std::uint16_t final_boss_carries = 0xFFFF;     // piston_carrier of the carrier
inline constexpr std::uint16_t final_boss_solid_half_width = 0x2B;
inline constexpr std::uint16_t final_boss_solid_height = 0x14;   // above and below the centre
inline constexpr std::uint16_t final_boss_contact_seed_step = 7;
inline constexpr std::uint16_t final_boss_throw_xvel = 0x0300;
inline constexpr std::uint8_t final_boss_protect_frames = 100;
inline constexpr std::uint8_t final_boss_anim_normal = 1;
inline constexpr std::uint8_t final_boss_anim_hurt = 3;
inline constexpr std::uint8_t final_boss_defeat_state = 6;
inline constexpr std::uint16_t final_boss_defeat_x = 0x25C0;
inline constexpr std::uint16_t final_boss_defeat_y = 0x053C;
inline constexpr std::uint8_t final_boss_defeat_half_height = 20;
inline constexpr std::uint16_t final_boss_sound_pistons = 0xB7;
inline constexpr std::uint16_t final_boss_sound_emitter = 0xB1;
inline constexpr std::uint16_t final_boss_emitter_sound_mask = 0x000F;   // every 16th frame

// ---- Routines ---------------------------------------------------------------------------------

#define BOSSES_FINAL_BOSS_FIGHT_ROUTINES(X, ALSO) \
    X(0x019E6C, final_boss_body)                  \
    X(0x019E90, final_boss_wait)                  \
    X(0x019EA8, final_boss_piston_attack)         \
    X(0x019FE6, final_boss_emitter_attack)        \
    X(0x01A020, final_boss_emitter_sound)
GAME_ROUTINES(BOSSES_FINAL_BOSS_FIGHT_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry final_boss_fight_rows[] = {
    GAME_ROWS(BOSSES_FINAL_BOSS_FIGHT_ROUTINES)   // the final boss's body and fight states 0-4
};

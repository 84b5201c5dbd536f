// capsule.h — the end-of-act capsule (capsule.cpp): one object family whose parts are
// records of their own, each picked by `variant` from capsule_variant_table.
//
// The body is a large solid box until boss_clear_state is 2; then it lets go of a player
// standing on it and shows its open frame. The switch is a small solid box: once the
// player stands on it, it takes the controls (the player walks right), stops the clock
// and sets off explosions on the capsule for 60 frames; then it opens the capsule
// (boss_clear_state 2), frees eight creatures in a row and one every 8th frame for 150
// frames, waits until no freed creature is left in slots 1-63, starts the act's results
// and deletes itself. The main routine keeps or deletes every part by its distance from
// the camera.
//
// As on the cartridge, the main routine's range test and display run on the record that
// the switch has just deleted; the sprite builder skips the empty slot.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t capsule_timer = 0x1E;    // word: the switch's phase timer
inline constexpr std::uint32_t capsule_base_y = 0x30;   // word: y at set-up

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t capsule_routine_table = 0x01AB58;   // 8 word offsets
inline constexpr std::uint32_t capsule_variant_table = 0x01AB68;   // 4 x {routine, width,
                                                                   //  level, frame}
inline constexpr std::uint32_t capsule_anims = 0x01AD6C;           // the switch's scripts
inline constexpr std::uint32_t capsule_map = 0x01AD74;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t capsule_tile_base = 0x049D;
inline constexpr std::uint8_t capsule_touch_variant_offset = 8;   // variant 2's table offset
inline constexpr std::uint8_t capsule_touch_type = 6;
inline constexpr std::uint8_t capsule_touch_count = 8;
inline constexpr std::uint8_t capsule_open_state = 2;    // boss_clear_state once opened
inline constexpr std::uint8_t capsule_open_frame = 2;    // the body's open frame
inline constexpr std::uint8_t capsule_burst_frame = 6;   // the switch from the burst on
inline constexpr std::uint8_t capsule_routine_explode = 0x0A;
inline constexpr std::uint8_t capsule_routine_release = 0x0C;
inline constexpr std::uint16_t capsule_explode_frames = 60;
inline constexpr std::uint16_t capsule_release_frames = 150;
inline constexpr std::uint16_t capsule_wait_frames = 180;
inline constexpr std::uint16_t capsule_joy_right = 0x0800;   // joy_held right, joy_press 0
inline constexpr std::uint16_t capsule_burst_first_delay = 0x9A;
inline constexpr std::uint16_t capsule_release_delay = 12;
inline constexpr std::uint8_t capsule_wait_slots = 63;   // slots 1-63

// ---- Routines ---------------------------------------------------------------------------------

#define BOSSES_CAPSULE_ROUTINES(X, ALSO) \
    X(0x01AB22, obj_capsule)             \
    X(0x01AB78, capsule_init)            \
    X(0x01ABC2, capsule_body)            \
    X(0x01ABFE, capsule_switch)          \
    X(0x01AC62, capsule_explode)         \
    X(0x01ACFA, capsule_release)         \
    X(0x01AD4A, capsule_wait_results)
GAME_ROUTINES(BOSSES_CAPSULE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry capsule_rows[] = {
    GAME_ROWS(BOSSES_CAPSULE_ROUTINES)   // the end-of-act capsule's body and switch
};

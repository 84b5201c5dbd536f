// checkpoint.h — the checkpoint post and the level state it saves.
//
// Checkpoint state (checkpoint_state.cpp): checkpoint_save copies the post's variant and
//   position and the level's clock, rings, event state, bottom limit, camera, background
//   and split-line words into checkpoint_state ($FFFE31-$FFFE54); checkpoint_restore,
//   called by the level set-up while checkpoint_number is non-zero, writes them back:
//   rings and ring lives cleared, the clock one second back with 59 frames, both bottom
//   limits equal, the split line's mean and flag only in zone 1, and with variant bit 7
//   the left limit 160 pixels left of the post.
// Checkpoint post (checkpoint.cpp): type $79, call-style main through checkpoint_routines
//   and obj_display_or_despawn. The post waits for the player within -8..+7 px in x and
//   -64..+39 px in y, then plays sound $A1, makes the circling sprite (a second $79 with
//   routine 6) and saves. A post whose number is not above the last one passed, or whose
//   respawn_flags bit 0 says it was passed, shows frame 3 at once.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Game RAM: checkpoint_state ---------------------------------------------------------------

// checkpoint_number ($FFFE30, camera.h) and checkpoint_split_active ($FFFE53, level.h)
// belong to the same block.
inline constexpr std::uint32_t checkpoint_saved_number = 0xFFFE31;      // byte
inline constexpr std::uint32_t checkpoint_x = 0xFFFE32;                 // word: the post's x
inline constexpr std::uint32_t checkpoint_y = 0xFFFE34;                 // word: the post's y
inline constexpr std::uint32_t checkpoint_rings = 0xFFFE36;             // word
inline constexpr std::uint32_t checkpoint_time = 0xFFFE38;              // long: level_time
inline constexpr std::uint32_t checkpoint_event_routine = 0xFFFE3C;     // byte
inline constexpr std::uint32_t checkpoint_bound_bottom = 0xFFFE3E;      // word
inline constexpr std::uint32_t checkpoint_camera_x = 0xFFFE40;          // word: scrl
inline constexpr std::uint32_t checkpoint_camera_y = 0xFFFE42;          // word
inline constexpr std::uint32_t checkpoint_bg1_x = 0xFFFE44;             // word
inline constexpr std::uint32_t checkpoint_bg1_y = 0xFFFE46;             // word
inline constexpr std::uint32_t checkpoint_bg2_x = 0xFFFE48;             // word
inline constexpr std::uint32_t checkpoint_bg2_y = 0xFFFE4A;             // word
inline constexpr std::uint32_t checkpoint_bg3_x = 0xFFFE4C;             // word
inline constexpr std::uint32_t checkpoint_bg3_y = 0xFFFE4E;             // word
inline constexpr std::uint32_t checkpoint_split_mean = 0xFFFE50;        // word
inline constexpr std::uint32_t checkpoint_split_flags = 0xFFFE52;       // byte
inline constexpr std::uint32_t checkpoint_ring_life_flags = 0xFFFE54;   // byte

// ---- Record fields: the circling sprite -------------------------------------------------------

inline constexpr std::uint32_t checkpoint_spin_x = 0x30;       // word: circle centre x
inline constexpr std::uint32_t checkpoint_spin_y = 0x32;       // word: circle centre y
inline constexpr std::uint32_t checkpoint_spin_timer = 0x36;   // word, signed

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t checkpoint_routines = 0x016E42;   // 4 word offsets
inline constexpr std::uint32_t checkpoint_map = 0x0170F8;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_checkpoint = 0x79;
inline constexpr std::uint16_t checkpoint_tile_base = 0x07A0;
inline constexpr std::uint16_t sound_checkpoint = 0xA1;
inline constexpr std::uint8_t checkpoint_bound_left_lock = 7;   // checkpoint_number bit
inline constexpr std::uint16_t checkpoint_bound_left_back = 0xA0;
inline constexpr std::uint8_t checkpoint_restore_frames = 59;
inline constexpr std::uint16_t checkpoint_spin_radius = 0xC00;   // 12 px in 8.8, x 256
inline constexpr std::uint16_t checkpoint_spin_time = 0x20;

// ---- Routines ---------------------------------------------------------------------------------

// Checkpoint post; routine 4 is the bare return game_shared_rts_016F92 (system/startup.h).
#define ITEMS_CHECKPOINT_ROUTINES(X, ALSO) \
    X(0x016E2E, obj_checkpoint)            \
    X(0x016E34, obj_checkpoint_run)        \
    X(0x016E4A, obj_checkpoint_init)       \
    X(0x016EAE, obj_checkpoint_watch)      \
    X(0x016F94, obj_checkpoint_spin)
GAME_ROUTINES(ITEMS_CHECKPOINT_ROUTINES)

#define ITEMS_CHECKPOINT_STATE_ROUTINES(X, ALSO) \
    X(0x016FD2, checkpoint_save)                 \
    X(0x01704C, checkpoint_restore)
GAME_ROUTINES(ITEMS_CHECKPOINT_STATE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry checkpoint_rows[] = {
    GAME_ROWS(ITEMS_CHECKPOINT_ROUTINES)         // checkpoint post and circling sprite
    GAME_ROWS(ITEMS_CHECKPOINT_STATE_ROUTINES)   // level-state save and restore
};

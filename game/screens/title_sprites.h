// title_sprites.h — the title screen's sprites.
//
// Entry: the main takes the record in A0 and runs the routine its routine byte selects
//   from the family's ROM word table (a computed call, then obj_queue_display).
//
// Title sprites: in screen coordinates; the emblem waits 29 frames unseen, slides up 8
//   pixels per frame from y $DE to $96 and animates; a label animates (frames 0-1) or
//   stays still at one of two places (frame 2, frame 3).
//
// Overrun kept as the game has it (inside the console's memory map): a title label with a
//   routine byte its creator left above 4 runs whatever the ROM word past its table
//   names.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/obj_record.h"
#include "routines.h"

// Title emblem.
inline constexpr std::uint32_t title_emblem_delay = obj_type_byte_1f;   // byte
inline constexpr std::uint32_t title_emblem_routines = 0x00A62A;
inline constexpr std::uint32_t title_label_routines = 0x00A6AE;
inline constexpr std::uint32_t title_emblem_anims = 0x00A704;
inline constexpr std::uint32_t title_label_anims = 0x00A712;
inline constexpr std::uint32_t title_label_map = 0x00A7C4;
inline constexpr std::uint32_t title_emblem_map = 0x00A888;
inline constexpr std::uint16_t title_emblem_x = 0xF0;
inline constexpr std::uint16_t title_emblem_start_y = 0xDE;
inline constexpr std::uint16_t title_emblem_end_y = 0x96;
inline constexpr std::uint16_t title_emblem_tile_base = 0x2300;
inline constexpr std::uint8_t title_emblem_wait_frames = 0x1D;
inline constexpr std::uint16_t title_label_x = 0xD0;
inline constexpr std::uint16_t title_label_y = 0x130;
inline constexpr std::uint16_t title_label_tile_base = 0x0200;
inline constexpr std::uint16_t title_label_b_x = 0x170;
inline constexpr std::uint16_t title_label_b_y = 0xF8;
inline constexpr std::uint16_t title_label_b_tile_base = 0x2510;

#define SCREENS_TITLE_SPRITES_ROUTINES(X, ALSO) \
    X(0x00A61C, obj_title_emblem)               \
    X(0x00A632, title_emblem_init)              \
    X(0x00A666, title_emblem_wait)              \
    X(0x00A676, title_emblem_slide)             \
    X(0x00A68C, title_emblem_animate)           \
    X(0x00A69C, obj_title_label)                \
    X(0x00A6B4, title_label_init)               \
    X(0x00A6FA, title_label_animate)
GAME_ROUTINES(SCREENS_TITLE_SPRITES_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry title_sprites_rows[] = {GAME_ROWS(SCREENS_TITLE_SPRITES_ROUTINES)};

// core_calls.h — 68000 entries of the routines that the start-up, interrupt and pause
// routines call or jump to in other game subsystems (and among the system services).
//
// These are reached by 68000 address through the dispatch table (kit::jsr_dyn / jmp),
// so each call runs whatever translated routine is registered there, or the fallback
// interpreter until one is.
#pragma once

#include <cstdint>

namespace callee {

// System services (controller reading, VDP set-up, sound load, cue queue, frame wait).
inline constexpr std::uint32_t sys_pad_init = 0x0011B6;
inline constexpr std::uint32_t sys_pad_read = 0x0011E6;
inline constexpr std::uint32_t sys_vdp_setup = 0x001222;
inline constexpr std::uint32_t snd_load_z80_program = 0x001352;
inline constexpr std::uint32_t plc_step_9_tiles = 0x001642;
inline constexpr std::uint32_t plc_step_3_tiles = 0x00165E;
inline constexpr std::uint32_t WaitForVint = 0x0029A8;

// Game modes.
inline constexpr std::uint32_t splash_mode = 0x002E10;
inline constexpr std::uint32_t title_mode = 0x002F18;
inline constexpr std::uint32_t level_mode = 0x0037A2;
inline constexpr std::uint32_t bonus_mode = 0x0045DC;
inline constexpr std::uint32_t continue_mode = 0x004CE0;
inline constexpr std::uint32_t ending_mode = 0x0050E6;
inline constexpr std::uint32_t credits_mode = 0x0057C4;

// Work done in V-blank by the camera, level-mode, bonus-stage and sound subsystems.
inline constexpr std::uint32_t bonus_bg_anim = 0x004962;
inline constexpr std::uint32_t plane_draw_bg = 0x006886;
inline constexpr std::uint32_t plane_draw_update = 0x0068B2;
inline constexpr std::uint32_t artanim_update = 0x01C024;
inline constexpr std::uint32_t hud_update = 0x01C6B8;
inline constexpr std::uint32_t snd_update_frame = 0x071B4C;

}   // namespace callee

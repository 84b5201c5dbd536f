// level_events.h — the per-act level events, the boss-act event machines and the animated
// level art.
//
// Level events (level_events.cpp): once per frame from scroll_update, level_events runs
//   the zone's routine, which picks the act's routine through the zone's act table; an act
//   with stages keeps its stage in event_routine (0, 2, 4 ...) and picks it through a state
//   table. The act routines write bound_target_bottom (and in one act bound_top); then
//   bound_bottom moves one step toward the target (2, or 8 down while the player is in the
//   air near the limit; up it first jumps to the camera).
// Boss acts (level_boss_events.cpp): the last act of zones 0-4 and acts 1 and 2 of zone 5
//   take a free slot for the boss, switch to the boss music, set event_boss_active, queue a
//   pattern-load cue list and then keep bound_left at the camera (events_lock_left).
// Animated art (level_artanim.cpp): artanim_update in the level V-blank sends the one-shot
//   98-tile block (14 tiles a frame while artanim_countdown runs) and then the zone's
//   animator: a chain of parts, each with a timer and frame counter in artanim_vars, that
//   rewrite groups of tiles in VRAM.
// Every jump table, frame script and art block is read through the bus from the image.
// Rows: level_events_rows, one per 68000 entry of the lists below.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // layout_rows
#include "routines.h"

// ---- Level events ---------------------------------------------------------------------------

inline constexpr std::uint32_t events_layout_cell = layout_rows + 0x106;   // row 2, column 6
inline constexpr std::uint8_t events_layout_chunk = 7;                     // the chunk the switch puts there
inline constexpr std::uint16_t events_zone_act_exit = 0x0502;              // zone 5 act 2

inline constexpr std::uint16_t sndreq_boss_music = 0x8C;
inline constexpr std::uint16_t sndreq_rumble = 0xB7;
inline constexpr std::uint8_t plc_boss = 0x11;            // cue list of the boss art
inline constexpr std::uint8_t plc_falling_floor = 0x1E;   // zone 5 act 1's floor
inline constexpr std::uint8_t plc_final_boss = 0x1F;      // zone 5 act 2's arena

// Object types the boss acts create.
inline constexpr std::uint8_t obj_type_boss1 = 0x3D;
inline constexpr std::uint8_t obj_type_boss2 = 0x77;
inline constexpr std::uint8_t obj_type_boss3 = 0x73;
inline constexpr std::uint8_t obj_type_boss4 = 0x7A;
inline constexpr std::uint8_t obj_type_boss_arena_blocks = 0x76;
inline constexpr std::uint8_t obj_type_boss5 = 0x75;
inline constexpr std::uint8_t obj_type_falling_floor_row = 0x83;
inline constexpr std::uint8_t obj_type_boss6 = 0x82;
inline constexpr std::uint8_t obj_type_final_boss = 0x85;

// Jump tables: word offsets from the table's own start.
inline constexpr std::uint32_t events_zone_table = 0x006DD0;     // by zone x 2
inline constexpr std::uint32_t events_z0_act_table = 0x006DEE;   // by act x 2
inline constexpr std::uint32_t events_z1_act_table = 0x006F02;
inline constexpr std::uint32_t events_z2_act_table = 0x006F9E;
inline constexpr std::uint32_t events_z3_act_table = 0x007102;
inline constexpr std::uint32_t events_z4_act_table = 0x007178;
inline constexpr std::uint32_t events_z5_act_table = 0x00721A;
// State tables: by event_routine.
inline constexpr std::uint32_t events_z0a2_state_table = 0x006E4A;
inline constexpr std::uint32_t events_z2a0_state_table = 0x006FB2;
inline constexpr std::uint32_t events_z2a2_state_table = 0x007098;
inline constexpr std::uint32_t events_z3a2_state_table = 0x007118;
inline constexpr std::uint32_t events_z4a2_state_table = 0x0071B2;
inline constexpr std::uint32_t events_z5a1_state_table = 0x007252;
inline constexpr std::uint32_t events_z5a2_state_table = 0x0072D8;

// The driver, the zone routines, the limit-only act routines and zone 2 act 0's machine.
// events_lock_left's four further entries run its one body.
#define LEVEL_EVENTS_ROUTINES(X, ALSO)                        \
    X(0x006D6C, level_events)                                 \
    X(0x006DAC, level_events_lower_bottom)                    \
    X(0x006DDE, events_zone_0)                                \
    X(0x006DF4, events_zone_0_act_0)                          \
    X(0x006E0A, events_zone_0_act_1)                          \
    X(0x006EEA, events_lock_left)                             \
    X(0x006EF2, events_zone_1)                                \
    X(0x006F66, events_zone_1_act_3)                          \
    X(0x006F8E, events_zone_2)                                \
    X(0x006FA4, events_zone_2_act_0)                          \
    X(0x006FBA, events_zone_2_act_0_s0)                       \
    X(0x006FEA, events_zone_2_act_0_s2)                       \
    X(0x00702E, events_zone_2_act_0_s4)                       \
    X(0x007050, events_zone_2_act_0_s6)                       \
    X(0x007074, events_zone_2_act_1)                          \
    ALSO(0x0070EA, events_lock_left_0070EA, events_lock_left) \
    X(0x0070F2, events_zone_3)                                \
    ALSO(0x00715E, events_lock_left_00715E, events_lock_left) \
    X(0x007168, events_zone_4)                                \
    X(0x007180, events_zone_4_act_1)                          \
    ALSO(0x007202, events_lock_left_007202, events_lock_left) \
    X(0x00720A, events_zone_5)                                \
    X(0x007220, events_zone_5_act_0)                          \
    ALSO(0x0072C2, events_lock_left_0072C2, events_lock_left)
GAME_ROUTINES(LEVEL_EVENTS_ROUTINES)

// The boss acts' machines and their states; zone 1 act 2 has no state table.
#define LEVEL_BOSS_EVENTS_ROUTINES(X, ALSO)   \
    X(0x006E3C, events_zone_0_act_2)          \
    X(0x006E50, events_zone_0_act_2_s0)       \
    X(0x006EA4, events_zone_0_act_2_s2)       \
    X(0x006F0C, events_zone_1_act_2)          \
    X(0x00708A, events_zone_2_act_2)          \
    X(0x00709C, events_zone_2_act_2_s0)       \
    X(0x0070D0, events_zone_2_act_2_s0_start) \
    X(0x00710A, events_zone_3_act_2)          \
    X(0x00711E, events_zone_3_act_2_s0)       \
    X(0x007132, events_zone_3_act_2_s2)       \
    X(0x0071A4, events_zone_4_act_2)          \
    X(0x0071B8, events_zone_4_act_2_s0)       \
    X(0x0071D0, events_zone_4_act_2_s2)       \
    X(0x007244, events_zone_5_act_1)          \
    X(0x00725A, events_zone_5_act_1_s0)       \
    X(0x00727C, events_zone_5_act_1_s2)       \
    X(0x00729A, events_zone_5_act_1_s4)       \
    X(0x0072B8, events_zone_5_act_1_s6)       \
    X(0x0072CA, events_zone_5_act_2)          \
    X(0x0072E2, events_zone_5_act_2_s0)       \
    X(0x0072F6, events_zone_5_act_2_s2)       \
    X(0x007314, events_zone_5_act_2_s4)       \
    X(0x007324, events_zone_5_act_2_s8)
GAME_ROUTINES(LEVEL_BOSS_EVENTS_ROUTINES)

// ---- Animated level art ---------------------------------------------------------------------

// artanim_vars: timers and frame counters of the zone animators (roles per animator; in
// animator C the bytes at +4 and +5 are the hold counters of its parts 1 and 2).
inline constexpr std::uint32_t artanim_vars = 0xFFF7B0;
inline constexpr std::uint32_t artanim_frame_0 = artanim_vars + 0;   // byte
inline constexpr std::uint32_t artanim_timer_0 = artanim_vars + 1;   // byte: fires below 0
inline constexpr std::uint32_t artanim_frame_1 = artanim_vars + 2;
inline constexpr std::uint32_t artanim_timer_1 = artanim_vars + 3;
inline constexpr std::uint32_t artanim_frame_2 = artanim_vars + 4;
inline constexpr std::uint32_t artanim_timer_2 = artanim_vars + 5;
inline constexpr std::uint32_t artanim_frame_3 = artanim_vars + 6;
inline constexpr std::uint32_t artanim_frame_4 = artanim_vars + 8;
inline constexpr std::uint32_t artanim_timer_4 = artanim_vars + 9;
inline constexpr std::uint32_t artanim_frame_5 = artanim_vars + 10;
inline constexpr std::uint32_t artanim_timer_5 = artanim_vars + 11;

// ROM tables and art.
inline constexpr std::uint32_t artanim_zone_table = 0x01C046;    // 7 words: offsets from here
inline constexpr std::uint32_t artanim_script_a3 = 0x01C10E;     // 4 frame bytes
inline constexpr std::uint32_t artanim_script_d2 = 0x01C334;     // 8 frame bytes
inline constexpr std::uint32_t artanim_script_d3 = 0x01C376;     // 4 frame bytes
inline constexpr std::uint32_t artanim_strip_table = 0x01C3CE;   // 16 words: offsets from here
inline constexpr std::uint32_t artanim_art_a1 = 0x066AD6;        // 2 frames of 8 tiles
inline constexpr std::uint32_t artanim_art_a2 = 0x066CD6;        // 2 frames of 16 tiles
inline constexpr std::uint32_t artanim_art_a3 = 0x0670D6;        // frames of 12 tiles
inline constexpr std::uint32_t artanim_art_b1 = 0x067556;        // 3 frames of 8 tiles
inline constexpr std::uint32_t artanim_art_b2 = 0x067856;        // 3 strips of 32 rows x 16 bytes
inline constexpr std::uint32_t artanim_art_b3 = 0x067E56;        // 4 frames of 6 tiles
inline constexpr std::uint32_t artanim_art_c = 0x068156;         // 7 frames of 12 tiles
inline constexpr std::uint32_t artanim_art_oneshot = 0x06A324;   // 98 tiles
inline constexpr std::uint32_t artanim_ram_d3 = 0xFF9800;        // frames of 16 tiles
inline constexpr std::uint32_t artanim_ram_d4 = 0xFF9E00;        // frames of 16 tiles
inline constexpr std::uint16_t artanim_oneshot_part = 0x1C0;     // 14 tiles a frame
inline constexpr std::uint16_t artanim_oneshot_vram = 0x8000;

// The V-blank entry, the one-shot transfer, the tile copier, the strip-column copiers and
// the zone animators A to D.
#define LEVEL_ARTANIM_ROUTINES(X, ALSO) \
    X(0x01C024, artanim_update)         \
    X(0x01C054, artanim_zone_a)         \
    X(0x01C08A, artanim_zone_a_part2)   \
    X(0x01C0C0, artanim_zone_a_part3)   \
    X(0x01C112, artanim_zone_b)         \
    X(0x01C150, artanim_zone_b_strip)   \
    X(0x01C1AE, artanim_zone_b_part3)   \
    X(0x01C1EC, artanim_zone_c)         \
    X(0x01C2A2, artanim_zone_d)         \
    X(0x01C2F4, artanim_zone_d_part2)   \
    X(0x01C33C, artanim_zone_d_part3)   \
    X(0x01C37A, artanim_zone_d_part4)   \
    X(0x01C3B8, artanim_copy_tiles)     \
    X(0x01C3EE, artanim_strip_copy_0)   \
    X(0x01C3FA, artanim_strip_copy_1)   \
    X(0x01C410, artanim_strip_copy_2)   \
    X(0x01C41E, artanim_strip_copy_3)   \
    X(0x01C434, artanim_strip_copy_4)   \
    X(0x01C442, artanim_strip_copy_5)   \
    X(0x01C458, artanim_strip_copy_6)   \
    X(0x01C466, artanim_strip_copy_7)   \
    X(0x01C47C, artanim_strip_copy_8)   \
    X(0x01C48A, artanim_strip_copy_9)   \
    X(0x01C4A0, artanim_strip_copy_10)  \
    X(0x01C4AE, artanim_strip_copy_11)  \
    X(0x01C4C4, artanim_strip_copy_12)  \
    X(0x01C4D2, artanim_strip_copy_13)  \
    X(0x01C4E8, artanim_strip_copy_14)  \
    X(0x01C4FA, artanim_strip_copy_15)  \
    X(0x01C510, artanim_common)
GAME_ROUTINES(LEVEL_ARTANIM_ROUTINES)

inline constexpr DispatchEntry level_events_rows[] = {
    GAME_ROWS(LEVEL_EVENTS_ROUTINES)        // driver, zones, limit-only acts, zone 2 act 0
    GAME_ROWS(LEVEL_BOSS_EVENTS_ROUTINES)   // the boss acts' machines
    GAME_ROWS(LEVEL_ARTANIM_ROUTINES)       // animated level art
};

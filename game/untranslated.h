// untranslated.h — the 68000 routines that translated code calls, jumps to or names but
// whose subsystem is not translated yet, grouped by the subsystem that will own them.
//
// Each is a named entry with a null body: kit::jsr calls it by address and jumps go by
// address anyway, so it runs on the fallback interpreter until it has a translation.
// When its subsystem is translated, its line moves unchanged into that subsystem's list
// (GAME_ROUTINES); the call sites stay as they are.
#pragma once

#include "routines.h"

// Camera, scrolling and level art: plane drawing and animated art in V-blank.
#define UNTRANSLATED_CAMERA(X, ALSO)                                                               \
    X(0x006286, scroll_update)                                                                     \
    X(0x0062EC, deform_zone_0)                                                                     \
    X(0x006886, plane_draw_bg)                                                                     \
    X(0x0068B2, plane_draw_update)
GAME_UNTRANSLATED(UNTRANSLATED_CAMERA)

// Player character: the per-frame steps after the movement, and the placement mode.
#define UNTRANSLATED_PLAYER_FRAME(X, ALSO)                                                         \
    X(0x012CCE, player_timers)                                                                     \
    X(0x012D5E, player_record_history)                                                             \
    X(0x012D78, player_water)                                                                      \
    X(0x013916, player_loop_tunnel)                                                                \
    X(0x0139C4, player_animate)                                                                    \
    X(0x013C3E, player_load_frame_tiles)                                                           \
    X(0x01CF1A, placement_main)
GAME_UNTRANSLATED(UNTRANSLATED_PLAYER_FRAME)

// Level mode, ending sequences and HUD.
#define UNTRANSLATED_LEVEL_MODE(X, ALSO)                                                           \
    X(0x0037A2, level_mode)                                                                        \
    X(0x003AE2, level_loop)                                                                        \
    X(0x004CE0, continue_mode)                                                                     \
    X(0x004DC4, continue_loop)                                                                     \
    X(0x0050E6, ending_mode)                                                                       \
    X(0x0057C4, credits_mode)
GAME_UNTRANSLATED(UNTRANSLATED_LEVEL_MODE)

// Level objects III: the shared off-screen test that queues or deletes an object.
#define UNTRANSLATED_LEVEL_OBJECTS_3(X, ALSO) X(0x00F6AC, obj_display_or_despawn)
GAME_UNTRANSLATED(UNTRANSLATED_LEVEL_OBJECTS_3)
// Level objects: the checkpoint's restore of the saved level state.
#define UNTRANSLATED_CHECKPOINT(X, ALSO) X(0x01704C, checkpoint_restore)
GAME_UNTRANSLATED(UNTRANSLATED_CHECKPOINT)

// Bonus stage.
#define UNTRANSLATED_BONUS_STAGE(X, ALSO)                                                          \
    X(0x0045DC, bonus_mode)                                                                        \
    X(0x00472A, bonus_loop)                                                                        \
    X(0x004962, bonus_bg_anim)
GAME_UNTRANSLATED(UNTRANSLATED_BONUS_STAGE)

// Sound driver: track stepping, song and effect start, stop, fades and tempo, PSG tracks.
#define UNTRANSLATED_SOUND_DRIVER(X, ALSO)                                                         \
    X(0x071C4E, snd_update_dac_track)                                                              \
    X(0x071CCA, snd_update_fm_track)                                                               \
    X(0x071FD2, snd_play_music)                                                                    \
    X(0x0721C6, snd_play_effect)                                                                   \
    X(0x07230C, snd_play_special_effect)                                                           \
    X(0x0724E6, snd_fade_out_start)                                                                \
    X(0x072504, snd_fade_out_step)                                                                 \
    X(0x07259E, snd_stop_all)                                                                      \
    X(0x07260C, snd_tempo_step)                                                                    \
    X(0x072624, snd_tempo_fast)                                                                    \
    X(0x072652, snd_tempo_normal)                                                                  \
    X(0x07267C, snd_fade_in_step)                                                                  \
    X(0x072850, snd_update_psg_track)                                                              \
    X(0x0729B6, snd_psg_silence_all)
GAME_UNTRANSLATED(UNTRANSLATED_SOUND_DRIVER)

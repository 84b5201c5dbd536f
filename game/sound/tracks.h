// tracks.h — the sound driver's track stepping: the once-a-frame steps of the DAC, FM and
// PSG tracks, their data readers, the note, duration, gate and modulation steps they
// share, everything a PSG track writes to the PSG, and the track command set.
//
// Data: a track's byte stream at trk_data_ptr: $00-$7F a duration (times trk_tick_scale,
//        an 8-bit product), $80 a rest, $81-$DF a note (a sample id on the DAC track),
//        $E0-$F9 a command with its operands. A note followed by a byte of $80 or more
//        keeps trk_dur_last; a duration that follows no note replays the last one.
// Registers: A5 = the track, A6 = snd_state; while a track's data is read A4 is the data
//        pointer and D5 the byte just read; D6 carries the frequency word (FM) or tone
//        divider (PSG), then the PSG attenuation.
// Ending an update early: the gate and the modulation step drop their own return address
//        (the track's update ends for this frame); the commands that end a track ($E4,
//        $EE, $F2) drop two (the reader's and its caller's). Read by the DAC track, whose
//        update is its own reader, that returns past the frame update itself.
// Tables in the image read here: snd_fm_freq_table, snd_psg_freq_table, snd_dac_rate_table,
//        the PSG envelopes (snd_psg_envelope_table), snd_music_track_by_channel and the
//        command branch table (one BRA.W per command byte, a routine each).
#pragma once

#include <cstdint>

#include "routines.h"
#include "sound/sound.h"
#include "system/startup.h"   // game_shared_rts

// ---- Track data ------------------------------------------------------------------------------

inline constexpr std::uint8_t trk_byte_rest = 0x80;             // also the DAC track's silent id
inline constexpr std::uint8_t trk_byte_first_command = 0xE0;    // $E0-$F9: commands
inline constexpr std::uint32_t trk_command_count = 26;          // branches in the command table
inline constexpr std::uint32_t trk_command_branch_size = 4;     // one BRA.W each
inline constexpr std::uint32_t trk_psg_rest_divider = 0xFFFF;   // trk_freq of a resting PSG note
inline constexpr std::uint8_t trk_note_mask = 0x7F;             // note index after transposition

// The DAC track's byte at trk_freq: the sample id of its current note.
inline constexpr std::uint32_t trk_dac_sample = trk_freq;
// DAC ids with this bit set are played at a rate from snd_dac_rate_table, as request $83.
inline constexpr std::uint8_t snd_dac_rate_bit = 3;
inline constexpr std::uint8_t snd_dac_rate_first_id = 0x88;
inline constexpr std::uint8_t snd_dac_rated_request = 0x83;

// FM frequency registers: + channel; the high byte (block) is written first.
inline constexpr std::uint8_t ym_freq_high_register = 0xA4;
inline constexpr std::uint8_t ym_freq_low_register = 0xA0;

// ---- PSG ---------------------------------------------------------------------------------------
// A latch byte: bit 7 set, bits 6-5 the channel (trk_channel holds them), bit 4 volume (1)
// or tone (0), bits 3-0 the data; a tone's second byte carries the divider's high bits.

inline constexpr std::uint8_t psg_channel_tone1 = 0x80;
inline constexpr std::uint8_t psg_channel_tone2 = 0xA0;
inline constexpr std::uint8_t psg_channel_tone3 = 0xC0;
inline constexpr std::uint8_t psg_channel_noise = 0xE0;   // its notes set tone channel 3
inline constexpr std::uint8_t psg_volume_bit = 0x10;      // added to channel | attenuation
inline constexpr std::uint8_t psg_silence = 0x1F;         // volume latch, attenuation 15
inline constexpr std::uint8_t psg_attenuation_limit = 0x10;
inline constexpr std::uint8_t psg_attenuation_max = 0x0F;
inline constexpr std::uint8_t psg_tone_low_mask = 0x0F;
inline constexpr std::uint8_t psg_tone_high_mask = 0x3F;
inline constexpr std::uint8_t psg_envelope_end = 0x80;   // the step stays on this byte

// ---- Track commands -----------------------------------------------------------------------------

inline constexpr std::uint8_t trk_pan_keep_mask = 0x37;         // AMS and FMS stay, outputs change
inline constexpr std::uint8_t trk_restore_volume = 0x28;        // attenuation steps of a restore
inline constexpr std::uint8_t ym_release_op1_register = 0x88;   // channel 1, operator 1
inline constexpr std::uint8_t ym_release_op4_register = 0x8C;   // channel 1, operator 4
inline constexpr std::uint8_t ym_fastest_release = 0x0F;
inline constexpr std::uint8_t ym_shared_channel = 4;        // the FM channel of the special track
inline constexpr std::uint8_t snd_fade_in_running = 0x80;   // snd_fade_in while a fade-in runs

// The slots a stop hands a channel back to, and the ten music tracks from the DAC one.
inline constexpr std::uint32_t snd_music_fm4 = snd_music_fm1 + 3 * snd_track_size;
inline constexpr std::uint32_t snd_effect_fm2 = snd_effect_fm1 + snd_track_size;
inline constexpr std::uint32_t snd_music_track_count = 1 + snd_music_fm_count + snd_music_psg_count;

// ---- Routines -----------------------------------------------------------------------------------

// DAC and FM track stepping, and the steps the PSG tracks share. Returns that other
// routines branch to have rows of their own.
#define SOUND_TRACK_STEP_ROUTINES(X, ALSO)                  \
    X(0x071C4E, snd_update_dac_track)                       \
    X(0x071CCA, snd_update_fm_track)                        \
    X(0x071CEC, snd_fetch_note)                             \
    X(0x071D22, snd_fm_set_note)                            \
    X(0x071D40, snd_set_duration)                           \
    X(0x071D58, snd_fm_rest)                                \
    X(0x071D60, snd_note_finish)                            \
    X(0x071D9E, snd_gate_step)                              \
    X(0x071DC6, snd_mod_step)                               \
    X(0x071E18, snd_fm_note_freq)                           \
    X(0x071E24, snd_fm_freq_out)                            \
    ALSO(0x071E48, game_shared_rts_071E48, game_shared_rts) \
    X(0x071E4A, snd_set_rest)
GAME_ROUTINES(SOUND_TRACK_STEP_ROUTINES)

// PSG tracks. snd_set_rest_072920 is snd_set_rest's second copy, where the PSG note reaches it.
#define SOUND_PSG_ROUTINES(X, ALSO)                         \
    X(0x072850, snd_update_psg_track)                       \
    X(0x072878, snd_psg_fetch_note)                         \
    X(0x0728AC, snd_psg_set_note)                           \
    X(0x0728DC, snd_psg_note_freq)                          \
    X(0x0728E2, snd_psg_write_freq)                         \
    ALSO(0x072920, snd_set_rest_072920, snd_set_rest)       \
    X(0x072926, snd_psg_envelope_step)                      \
    X(0x07292E, snd_psg_update_volume)                      \
    X(0x07296A, snd_psg_write_volume)                       \
    X(0x07297C, snd_psg_write_volume_byte)                  \
    ALSO(0x07298A, game_shared_rts_07298A, game_shared_rts) \
    X(0x07298C, snd_psg_volume_tied)                        \
    X(0x07299A, snd_psg_envelope_hold)                      \
    X(0x0729A0, snd_psg_note_off)                           \
    X(0x0729A6, snd_psg_silence_channel)                    \
    ALSO(0x0729B4, game_shared_rts_0729B4, game_shared_rts) \
    X(0x0729B6, snd_psg_silence_all)
GAME_ROUTINES(SOUND_PSG_ROUTINES)

// The command dispatcher and its branch table (trk_cmd_branch_pan + 4 x (byte - $E0), one BRA.W
// each), then the handlers. The pan command runs on through trk_cmd_pan_fm and trk_cmd_pan_write.
#define SOUND_COMMAND_ROUTINES(X, ALSO)                     \
    X(0x072A5A, snd_track_command)                          \
    X(0x072A64, trk_cmd_branch_pan)                         \
    X(0x072A68, trk_cmd_branch_detune)                      \
    X(0x072A6C, trk_cmd_branch_set_marker)                  \
    X(0x072A70, trk_cmd_branch_return)                      \
    X(0x072A74, trk_cmd_branch_restore_music)               \
    X(0x072A78, trk_cmd_branch_tick_scale)                  \
    X(0x072A7C, trk_cmd_branch_volume_fm)                   \
    X(0x072A80, trk_cmd_branch_tie)                         \
    X(0x072A84, trk_cmd_branch_gate)                        \
    X(0x072A88, trk_cmd_branch_transpose)                   \
    X(0x072A8C, trk_cmd_branch_tempo)                       \
    X(0x072A90, trk_cmd_branch_tick_scale_all)              \
    X(0x072A94, trk_cmd_branch_volume_psg)                  \
    X(0x072A98, trk_cmd_branch_unlock_effect)               \
    X(0x072A9C, trk_cmd_branch_stop_special)                \
    X(0x072AA0, trk_cmd_branch_set_voice)                   \
    X(0x072AA4, trk_cmd_branch_mod_setup)                   \
    X(0x072AA8, trk_cmd_branch_mod_on)                      \
    X(0x072AAC, trk_cmd_branch_stop)                        \
    X(0x072AB0, trk_cmd_branch_psg_noise)                   \
    X(0x072AB4, trk_cmd_branch_mod_off)                     \
    X(0x072AB8, trk_cmd_branch_psg_envelope)                \
    X(0x072ABC, trk_cmd_branch_jump)                        \
    X(0x072AC0, trk_cmd_branch_loop)                        \
    X(0x072AC4, trk_cmd_branch_call)                        \
    X(0x072AC8, trk_cmd_branch_fast_release)                \
    X(0x072ACC, trk_cmd_pan)                                \
    X(0x072AD4, trk_cmd_pan_fm)                             \
    X(0x072AD8, trk_cmd_pan_write)                          \
    ALSO(0x072AEA, game_shared_rts_072AEA, game_shared_rts) \
    X(0x072AEC, trk_cmd_detune)                             \
    X(0x072AF2, trk_cmd_set_marker)                         \
    X(0x072AF8, trk_cmd_return)                             \
    X(0x072B14, trk_cmd_restore_music)                      \
    X(0x072B9E, trk_cmd_tick_scale)                         \
    X(0x072BA4, trk_cmd_volume_fm)                          \
    X(0x072BAE, trk_cmd_tie)                                \
    X(0x072BB4, trk_cmd_gate)                               \
    X(0x072BBE, trk_cmd_transpose)                          \
    X(0x072BC6, trk_cmd_tempo)                              \
    X(0x072BD0, trk_cmd_tick_scale_all)                     \
    X(0x072BE6, trk_cmd_volume_psg)                         \
    X(0x072BEE, trk_cmd_unlock_effect)                      \
    X(0x072BF4, trk_cmd_stop_special)                       \
    X(0x072C26, trk_cmd_set_voice)                          \
    X(0x072D30, trk_cmd_mod_setup)                          \
    X(0x072D52, trk_cmd_mod_on)                             \
    X(0x072D58, trk_cmd_stop)                               \
    X(0x072E06, trk_cmd_psg_noise)                          \
    X(0x072E20, trk_cmd_mod_off)                            \
    X(0x072E26, trk_cmd_psg_envelope)                       \
    X(0x072E2C, trk_cmd_jump)                               \
    X(0x072E38, trk_cmd_loop)                               \
    X(0x072E52, trk_cmd_call)                               \
    X(0x072E64, trk_cmd_fast_release)
GAME_ROUTINES(SOUND_COMMAND_ROUTINES)

inline constexpr DispatchEntry sound_tracks_rows[] = {
    GAME_ROWS(SOUND_TRACK_STEP_ROUTINES)   // DAC and FM stepping, shared steps
    GAME_ROWS(SOUND_PSG_ROUTINES)          // PSG tracks
    GAME_ROWS(SOUND_COMMAND_ROUTINES)      // track commands
};

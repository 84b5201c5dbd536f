// sound_start.h — the sound driver's starters and global controls: the song start with
// its reset, the sound-effect and special-effect starts and the stops that give their
// channels back, stopping all sound, the fade-out and fade-in steps and the tempo.
//
// Formats read from the image: SongHeader (a voice-table offset, the FM/DAC and PSG track
//        counts, tick scale, tempo, then one entry per track) and EffectHeader (a
//        voice-table offset, tick scale, track count, then one entry per track). Every
//        offset in them is an unsigned word from the header's first byte.
// Channels: an effect takes the channels it plays on away from the music (bit 2 of the
//        music track, trk_bit_taken), the special effect takes music FM 4 and PSG 3, and
//        an effect outranks the special effect on those two. The stops give a channel
//        back to its next holder, resting (bit 1) until its next note, with its FM voice
//        or noise mode sent again.
// Ends of a pass: the song start drops the return address into the frame update, so
//        no track is stepped in the frame that starts (or drops) a song; the effect
//        starts return normally.
// Not here: the frame update and requests, FM output (sound.h), track stepping and the
//        PSG routines (tracks.h).
#pragma once

#include <cstdint>

#include "routines.h"
#include "sound/sound.h"

// ---- Sound ids with a rule of their own ---------------------------------------------------------

inline constexpr std::uint8_t snd_id_saving_song = 0x88;        // saves the song that plays
inline constexpr std::uint8_t snd_id_alt_effect = 0xB5;         // alternates with the next one
inline constexpr std::uint8_t snd_id_alt_effect_2 = 0xCE;       // ... played by every other $B5
inline constexpr std::uint8_t snd_id_once_effect = 0xA7;        // not restarted while it plays
inline constexpr std::uint8_t snd_song_saved = 0x80;            // snd_music_saved while saved
inline constexpr std::uint8_t snd_once_effect_locked = 0x80;    // snd_once_effect_lock
inline constexpr std::uint8_t snd_fast_tempo_selected = 0x80;   // snd_fast_tempo_on

// ---- SongHeader and its track entries (offsets from the header) ---------------------------------

inline constexpr std::uint32_t song_voices = 0;        // word: voice table offset
inline constexpr std::uint32_t song_fm_count = 2;      // byte: FM/DAC tracks, the DAC first
inline constexpr std::uint32_t song_psg_count = 3;     // byte: PSG tracks
inline constexpr std::uint32_t song_tick_scale = 4;    // byte
inline constexpr std::uint32_t song_tempo = 5;         // byte: the normal tempo
inline constexpr std::uint32_t song_fm_entries = 6;    // 4 bytes each, then the PSG entries
inline constexpr std::uint8_t song_fm_count_all = 7;   // the DAC and all six FM channels
// SongFmEntry: data offset (word), transpose, volume. SongPsgEntry: the same, a byte that
// is skipped, and the volume envelope.

// ---- EffectHeader and its track entries -------------------------------------------------------

inline constexpr std::uint32_t effect_voices = 0;   // word: voice table offset
// EffectTrackEntry, 6 bytes: flags, channel, data offset (word), transpose, volume.
inline constexpr std::uint32_t effect_entry_channel = 1;

// ---- Track start values -------------------------------------------------------------------------

inline constexpr std::uint8_t trk_start_pan = 0xC0;     // both outputs
inline constexpr std::uint8_t trk_start_duration = 1;   // reads its data in the next step
inline constexpr std::uint32_t snd_track_longs = snd_track_size / 4;
inline constexpr std::uint32_t snd_song_area_longs = snd_song_area_size / 4;   // 136
// Stopping all sound clears the block up to the special PSG track's last 16 bytes.
inline constexpr std::uint32_t snd_stop_clear_longs = (snd_special_psg + 0x20 - snd_state) / 4;
static_assert(snd_stop_clear_longs == 228);

// The music track that an FM track uses the channel of: (channel code - 2) x 4 into
// snd_music_track_by_channel; for a PSG channel byte the byte shifted right by 3.
inline constexpr std::uint8_t snd_first_effect_fm_channel = 2;
inline constexpr std::uint8_t snd_special_fm_channel = 4;   // the FM channel of music FM 4
inline constexpr std::uint32_t snd_music_psg3 = snd_music_psg1 + 2 * snd_track_size;
inline constexpr std::uint32_t snd_effect_psg3 = snd_effect_psg1 + 2 * snd_track_size;
inline constexpr std::uint8_t psg_channel_high_bit = 6;   // set for $C0 and $E0

// ---- Chip values --------------------------------------------------------------------------------

inline constexpr std::uint8_t ym_mode_register = 0x27;   // channel 3 mode, timers
inline constexpr std::uint8_t ym_dac_register = 0x2B;    // bit 7: FM 6 plays the DAC
inline constexpr std::uint8_t ym_dac_on = 0x80;
inline constexpr std::uint8_t ym_total_level_register = 0x40;   // + operator slot + channel
inline constexpr std::uint8_t ym_total_level_min = 0x7F;        // the quietest level
inline constexpr std::uint8_t ym_fm6_key_code = 6;
inline constexpr std::uint8_t psg_noise_channel = 0xE0;
inline constexpr std::uint8_t psg_tone3_channel = 0xC0;
inline constexpr std::uint8_t psg_channel_select_bit = 5;   // $C0 <-> $E0
inline constexpr std::uint8_t psg_volume_limit = 16;        // attenuations are 0-15

// ---- Fades --------------------------------------------------------------------------------------

inline constexpr std::uint8_t snd_fade_out_steps = 40;
inline constexpr std::uint8_t snd_fade_out_period = 3;   // a step every 4 frames
inline constexpr std::uint8_t snd_fade_in_period = 2;    // a step every 3 frames

// While song $88 plays over a saved song, the saved copy of a header field.
constexpr std::uint32_t snd_saved(std::uint32_t field) {
    return field + (snd_backup - snd_state);
}

// ---- Routines -----------------------------------------------------------------------------------

// Song start, its reset and the FM silencing that stopping all sound shares.
#define SOUND_SONG_START_ROUTINES(X, ALSO) \
    X(0x071FD2, snd_play_music)            \
    X(0x07256A, snd_fm_silence_all)        \
    X(0x0725CA, snd_reset_keep_state)
GAME_ROUTINES(SOUND_SONG_START_ROUTINES)

// Sound effects and special effects: the starts, and the stops of the fade-out start.
#define SOUND_EFFECT_ROUTINES(X, ALSO)   \
    X(0x0721C6, snd_play_effect)         \
    X(0x07230C, snd_play_special_effect) \
    X(0x0723E0, snd_stop_effects)        \
    X(0x07247C, snd_stop_special_effects)
GAME_ROUTINES(SOUND_EFFECT_ROUTINES)

// Stopping all sound, the fades and the tempo.
#define SOUND_STOP_FADE_ROUTINES(X, ALSO) \
    X(0x0724E6, snd_fade_out_start)       \
    X(0x072504, snd_fade_out_step)        \
    X(0x07259E, snd_stop_all)             \
    X(0x07260C, snd_tempo_step)           \
    X(0x072624, snd_tempo_fast)           \
    X(0x072652, snd_tempo_normal)         \
    X(0x07267C, snd_fade_in_step)
GAME_ROUTINES(SOUND_STOP_FADE_ROUTINES)

inline constexpr DispatchEntry sound_start_rows[] = {
    GAME_ROWS(SOUND_SONG_START_ROUTINES)   // song start, reset, FM silencing
    GAME_ROWS(SOUND_EFFECT_ROUTINES)       // effect and special-effect starts and stops
    GAME_ROWS(SOUND_STOP_FADE_ROUTINES)    // stop all, fades, tempo
};

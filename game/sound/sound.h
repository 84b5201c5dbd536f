// sound.h — the game's sound driver: its working block in work RAM, the pointer block
// and fixed tables in the cartridge image, the Z80 mailbox, and the translated 68000
// routines of the frame update, the request queue and the FM channel output.
//
// State: SndState at $FFF000-$FFF39F (a 64-byte header and eighteen SndTrack records of
//        $30 bytes), the song save area snd_backup behind it. Nothing is allocated; the
//        game's start-up clears the block, so snd_next_id starts at 0, which makes the
//        first pass stop all sound. The game itself writes only the request slots
//        (snd_queue, services.h) and snd_pause_state (system_ram.h).
// Registers: A6 = snd_state for the whole pass (set by snd_update_frame), A5 = the track
//        being worked on, D0.b/D1.b = register and value of a YM2612 write.
// Entry: snd_update_frame, once per frame from the V-interrupt tail or the H-interrupt
//        handler, with all registers saved by the caller. It holds the Z80 bus for the
//        whole pass; request $E1 and the song start end the pass early by dropping
//        return addresses (the runtime's return unwinding takes them past the caller).
// Chip output: every YM2612 access goes through snd_ym_write_part1/2, which wait on the
//        busy flag before the register number and before the value; the channel
//        writers pick the part from trk_channel (bit 2 = part II).
// Not here: song and effect starts, stop, fades, tempo (sound_start.h).
// Tables in the image (priorities, voices, register list, carrier table, ...) are read
// through the bus at the addresses below; their contents are the user's cartridge's.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // snd_next_id, snd_queue, snd_pause_state
#include "kit.h"
#include "routines.h"
#include "system/startup.h"   // game_shared_rts

// ---- Ports ----------------------------------------------------------------------------------

namespace port {
inline constexpr std::uint32_t ym_addr_part1 = 0xA04000;   // write: register; read: status
inline constexpr std::uint32_t ym_data_part1 = 0xA04001;
inline constexpr std::uint32_t ym_addr_part2 = 0xA04002;
inline constexpr std::uint32_t ym_data_part2 = 0xA04003;
inline constexpr std::uint32_t psg = 0xC00011;
}   // namespace port

inline constexpr std::uint8_t ym_status_busy_bit = 7;
inline constexpr std::uint8_t ym_key_register = 0x28;   // part I: channel code | operator bits
inline constexpr std::uint8_t ym_key_all_operators = 0xF0;
inline constexpr std::uint8_t ym_algorithm_register = 0xB0;   // + channel: feedback/algorithm
inline constexpr std::uint8_t ym_pan_register = 0xB4;         // + channel: outputs, AMS, FMS
inline constexpr std::uint8_t ym_channel_part2_bit = 2;       // of a channel code

// ---- Z80 mailbox (Z80 RAM, reached only while the bus is held) ------------------------------

inline constexpr std::uint32_t snd_z80_rate = 0xA000EA;      // byte written: sample rate
inline constexpr std::uint32_t snd_z80_status = 0xA01FFD;    // byte read: bit 7 = Z80 busy
inline constexpr std::uint32_t snd_z80_request = 0xA01FFF;   // byte written: sample id
inline constexpr std::uint8_t snd_z80_busy_bit = 7;
inline constexpr std::uint8_t snd_sample_request_id = 0x88;   // the sample of request $E1

// ---- SndState header ($FFF000-$FFF03F) -------------------------------------------------------
// Full addresses, as the game's other headers name RAM; the driver reaches them through
// A6 (via_a6). snd_pause_state is system_ram.h's, snd_next_id and snd_queue services.h's.

inline constexpr std::uint32_t snd_state = 0xFFF000;
inline constexpr std::uint32_t snd_cur_priority = snd_state + 0x00;        // byte, unsigned
inline constexpr std::uint32_t snd_tempo_count = snd_state + 0x01;         // byte: frames to a step
inline constexpr std::uint32_t snd_tempo = snd_state + 0x02;               // byte: reload, 0 = 256
inline constexpr std::uint32_t snd_fade_out_count = snd_state + 0x04;      // byte: steps left
inline constexpr std::uint32_t snd_fade_out_timer = snd_state + 0x06;      // byte
inline constexpr std::uint32_t snd_marker = snd_state + 0x07;              // byte: command $E2's operand
inline constexpr std::uint32_t snd_dac_updated = snd_state + 0x08;         // byte: $80 in the DAC step
inline constexpr std::uint32_t snd_update_mode = snd_state + 0x0E;         // byte: SndUpdateMode
inline constexpr std::uint32_t snd_music_voices = snd_state + 0x18;        // long: FM voice table
inline constexpr std::uint32_t snd_special_voices = snd_state + 0x20;      // long: FM voice table
inline constexpr std::uint32_t snd_fade_in = snd_state + 0x24;             // byte: $80 while fading
inline constexpr std::uint32_t snd_fade_in_timer = snd_state + 0x25;       // byte
inline constexpr std::uint32_t snd_fade_in_count = snd_state + 0x26;       // byte
inline constexpr std::uint32_t snd_music_saved = snd_state + 0x27;         // byte: $80 = song saved
inline constexpr std::uint32_t snd_song_tempo = snd_state + 0x28;          // byte
inline constexpr std::uint32_t snd_song_tempo_fast = snd_state + 0x29;     // byte
inline constexpr std::uint32_t snd_fast_tempo_on = snd_state + 0x2A;       // byte: $80 = fast
inline constexpr std::uint32_t snd_alt_effect_toggle = snd_state + 0x2B;   // byte: bit 0
inline constexpr std::uint32_t snd_once_effect_lock = snd_state + 0x2C;    // byte
static_assert(snd_pause_state == snd_state + 0x03);
static_assert(snd_next_id == snd_state + 0x09 && snd_queue == snd_state + 0x0A);

// snd_pause_state values: 0 running, 1-$7F pause requested, 2 paused, $80-$FF resume.
inline constexpr std::uint8_t snd_paused = 2;
// SndUpdateMode: which class of track is being stepped (zero, negative, positive).
inline constexpr std::uint8_t snd_mode_music = 0x00;
inline constexpr std::uint8_t snd_mode_effect = 0x80;
inline constexpr std::uint8_t snd_mode_special = 0x40;
inline constexpr std::uint8_t snd_dac_updating = 0x80;

// Sound ids as the queue and the dispatch take them.
inline constexpr std::uint8_t snd_id_first = 0x81;   // lower ids are dropped by the queue
inline constexpr std::uint8_t snd_id_music_last = 0x9F;
inline constexpr std::uint8_t snd_id_effect_first = 0xA0;
inline constexpr std::uint8_t snd_id_effect_last = 0xCF;
inline constexpr std::uint8_t snd_id_special_first = 0xD0;
inline constexpr std::uint8_t snd_id_request_first = 0xE0;   // $E0-$E4: driver requests
inline constexpr std::uint8_t snd_id_request_last = 0xE4;
inline constexpr std::uint8_t snd_priority_index_mask = 0x7F;

// ---- Track slots -----------------------------------------------------------------------------
// Eighteen SndTrack records in the order the frame update steps them.

inline constexpr std::uint32_t snd_track_size = 0x30;
inline constexpr std::uint32_t snd_music_dac = snd_state + 0x040;
inline constexpr std::uint32_t snd_music_fm1 = snd_state + 0x070;     // FM 1-6 follow
inline constexpr std::uint32_t snd_music_psg1 = snd_state + 0x190;    // PSG 1-3 follow
inline constexpr std::uint32_t snd_effect_fm1 = snd_state + 0x220;    // FM 1-3 follow
inline constexpr std::uint32_t snd_effect_psg1 = snd_state + 0x2B0;   // PSG 1-3 follow
inline constexpr std::uint32_t snd_special_fm = snd_state + 0x340;
inline constexpr std::uint32_t snd_special_psg = snd_state + 0x370;
inline constexpr std::uint32_t snd_state_end = snd_state + 0x3A0;
inline constexpr std::uint32_t snd_music_fm_count = 6;
inline constexpr std::uint32_t snd_music_psg_count = 3;
inline constexpr std::uint32_t snd_effect_fm_count = 3;
inline constexpr std::uint32_t snd_effect_psg_count = 3;
static_assert(snd_music_fm1 == snd_music_dac + snd_track_size);
static_assert(snd_music_psg1 == snd_music_fm1 + snd_music_fm_count * snd_track_size);
static_assert(snd_effect_fm1 == snd_music_psg1 + snd_music_psg_count * snd_track_size);
static_assert(snd_effect_psg1 == snd_effect_fm1 + snd_effect_fm_count * snd_track_size);
static_assert(snd_special_fm == snd_effect_psg1 + snd_effect_psg_count * snd_track_size);
static_assert(snd_special_psg + snd_track_size == snd_state_end);

// snd_backup: a copy of the header and the ten music tracks while song $88 plays over them.
inline constexpr std::uint32_t snd_backup = snd_state_end;
inline constexpr std::uint32_t snd_song_area_size = snd_effect_fm1 - snd_state;   // $220
inline constexpr std::uint32_t snd_backup_end = snd_backup + snd_song_area_size;

// ---- SndTrack, $30 bytes (offsets from A5) -----------------------------------------------------

inline constexpr std::uint32_t trk_flags = 0x00;            // byte: trk_bit_*
inline constexpr std::uint32_t trk_channel = 0x01;          // byte: YM key code 0-2/4-6, PSG $80-$E0
inline constexpr std::uint32_t trk_tick_scale = 0x02;       // byte: duration multiplier
inline constexpr std::uint32_t trk_data_ptr = 0x04;         // long: next data byte
inline constexpr std::uint32_t trk_transpose = 0x08;        // signed byte
inline constexpr std::uint32_t trk_volume = 0x09;           // byte: attenuation added
inline constexpr std::uint32_t trk_pan = 0x0A;              // byte: register $B4 value
inline constexpr std::uint32_t trk_voice = 0x0B;            // byte: FM voice (0-based), PSG envelope
inline constexpr std::uint32_t trk_env_step = 0x0C;         // byte: PSG envelope position
inline constexpr std::uint32_t trk_call_sp = 0x0D;          // byte: call stack top, $30 = empty
inline constexpr std::uint32_t trk_dur_left = 0x0E;         // byte: frames left of the note
inline constexpr std::uint32_t trk_dur_last = 0x0F;         // byte: last scaled duration
inline constexpr std::uint32_t trk_freq = 0x10;             // word: FM block/frequency, PSG divider
inline constexpr std::uint32_t trk_gate_left = 0x12;        // byte
inline constexpr std::uint32_t trk_gate_reload = 0x13;      // byte
inline constexpr std::uint32_t trk_mod_ptr = 0x14;          // long: wait, speed, step, count bytes
inline constexpr std::uint32_t trk_mod_wait = 0x18;         // byte
inline constexpr std::uint32_t trk_mod_speed = 0x19;        // byte
inline constexpr std::uint32_t trk_mod_step = 0x1A;         // signed byte
inline constexpr std::uint32_t trk_mod_count = 0x1B;        // byte
inline constexpr std::uint32_t trk_mod_offset = 0x1C;       // signed word
inline constexpr std::uint32_t trk_detune = 0x1E;           // signed byte
inline constexpr std::uint32_t trk_algo_noise = 0x1F;       // byte: FM voice byte 0, PSG noise mode
inline constexpr std::uint32_t trk_voice_table = 0x20;      // long: effect FM tracks' voice table
inline constexpr std::uint32_t trk_loop_counters = 0x24;    // bytes: command $F7's counter n
inline constexpr std::uint32_t trk_call_stack_top = 0x30;   // longs grow down from here

inline constexpr std::uint8_t trk_bit_playing = 7;
inline constexpr std::uint8_t trk_bit_tie = 4;
inline constexpr std::uint8_t trk_bit_modulation = 3;
inline constexpr std::uint8_t trk_bit_taken = 2;   // channel held by a higher class
inline constexpr std::uint8_t trk_bit_resting = 1;

// ---- ROM: the pointer block and the driver's fixed tables ---------------------------------------

// snd_table_block: six longs, each the address of a table in the image and named after
// that table (the long at snd_music_table holds the address of the songs' table).
inline constexpr std::uint32_t snd_table_block = 0x071990;
inline constexpr std::uint32_t snd_priority_table = snd_table_block + 0;        // bytes by id - $81
inline constexpr std::uint32_t snd_special_table = snd_table_block + 4;         // EffectHeader*
inline constexpr std::uint32_t snd_music_table = snd_table_block + 8;           // SongHeader*
inline constexpr std::uint32_t snd_effect_table = snd_table_block + 12;         // EffectHeader*
inline constexpr std::uint32_t snd_fast_tempo_table = snd_table_block + 16;     // bytes
inline constexpr std::uint32_t snd_psg_envelope_table = snd_table_block + 20;   // PsgEnvelope*

inline constexpr std::uint32_t snd_dac_rate_table = 0x071CC4;            // 6 bytes, ids $88-$8D
inline constexpr std::uint32_t snd_fm_channel_table = 0x0721BA;          // 8 bytes
inline constexpr std::uint32_t snd_psg_channel_table = 0x0721C2;         // 4 bytes
inline constexpr std::uint32_t snd_music_track_by_channel = 0x0722CC;    // 8 longs
inline constexpr std::uint32_t snd_effect_track_by_channel = 0x0722EC;   // 8 longs
inline constexpr std::uint32_t snd_fm_freq_table = 0x072790;             // 96 words
inline constexpr std::uint32_t snd_psg_freq_table = 0x0729CE;            // words
inline constexpr std::uint32_t snd_command_table = 0x072A64;             // a branch per command $E0-$F9
inline constexpr std::uint32_t snd_carrier_table = 0x072CAC;             // 8 bytes: carrier bits by algorithm
inline constexpr std::uint32_t snd_fm_op_regs = 0x072D18;                // 24 register bases of an FmVoice
inline constexpr std::uint32_t snd_fm_tl_regs = snd_fm_op_regs + 20;     // its last 4: total levels

// FmVoice, 25 bytes: feedback/algorithm, 20 operator bytes, 4 total levels.
inline constexpr std::uint32_t fm_voice_size = 25;
inline constexpr std::uint32_t fm_voice_op_count = 20;
inline constexpr std::uint32_t fm_voice_tl = 21;   // offset of the first total level
inline constexpr std::uint32_t fm_voice_tl_count = 4;
inline constexpr std::uint8_t fm_algorithm_mask = 7;

// A SndState field through A6 (which holds snd_state during a pass): A6 + (field - snd_state).
constexpr kit::EaDisp via_a6(std::uint32_t field) {
    return kit::A6 + static_cast<std::int32_t>(field - snd_state);
}

// ---- Routines -----------------------------------------------------------------------------------

// Frame update and requests. sndreq_* are the request branch table, one BRA.W per id
// $E0-$E4.
#define SOUND_FRAME_ROUTINES(X, ALSO) \
    X(0x071B4C, snd_update_frame)     \
    X(0x071C44, snd_release_z80_bus)  \
    X(0x071E50, snd_pause_resume)     \
    X(0x071F02, snd_process_queue)    \
    X(0x071F4C, snd_play_request)     \
    X(0x071F8E, snd_request_dispatch) \
    X(0x071F98, sndreq_fade_out)      \
    X(0x071F9C, sndreq_sample)        \
    X(0x071FA0, sndreq_tempo_fast)    \
    X(0x071FA4, sndreq_tempo_normal)  \
    X(0x071FA8, sndreq_stop)          \
    X(0x071FAC, snd_cmd_dac_sample)
GAME_ROUTINES(SOUND_FRAME_ROUTINES)

// FM channel output. The returns of key-off and of the voice load are branch targets
// of other routines (note-off's among them): bare returns of their own.
#define SOUND_FM_OUTPUT_ROUTINES(X, ALSO)                   \
    X(0x0726E2, snd_fm_key_on)                              \
    X(0x0726FE, snd_fm_note_off)                            \
    X(0x07270A, snd_fm_key_off)                             \
    ALSO(0x072714, game_shared_rts_072714, game_shared_rts) \
    X(0x072716, snd_fm_write_unless_taken)                  \
    X(0x072722, snd_fm_write_channel)                       \
    X(0x07272E, snd_ym_write_part1)                         \
    X(0x07275A, snd_fm_write_part2_channel)                 \
    X(0x072764, snd_ym_write_part2)                         \
    X(0x072C4E, snd_load_fm_voice)                          \
    ALSO(0x072CAA, game_shared_rts_072CAA, game_shared_rts) \
    X(0x072CB4, snd_send_fm_volume)
GAME_ROUTINES(SOUND_FM_OUTPUT_ROUTINES)

inline constexpr DispatchEntry sound_rows[] = {
    GAME_ROWS(SOUND_FRAME_ROUTINES)       // frame update, queue, requests
    GAME_ROWS(SOUND_FM_OUTPUT_ROUTINES)   // FM channel output
};

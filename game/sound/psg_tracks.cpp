// psg_tracks.cpp — the PSG tracks: the once-a-frame step, the PSG data reader, notes to
// tone dividers, the tone and volume writes with the volume envelopes, and the routines
// that silence one channel or all four.
#include "kit.h"
#include "sound/sound.h"
#include "sound/tracks.h"

using namespace kit;

// $072850 snd_update_psg_track: a new note when the current one runs out (fetch, first
// divider, first volume); otherwise the gate, the envelope step, then the modulation,
// whose step is written.
void snd_update_psg_track() {
    sub_b(mem_b(A5 + trk_dur_left), 1, 16);                                  // SUBQ.B  #1,$0E(A5)
    if (bne()) goto l_note_goes_on;                                          // BNE.S   l_note_goes_on
    bclr(mem_b(A5), trk_bit_tie, 16);                                        // BCLR    #4,(A5)
    if (jsr(entry::snd_psg_fetch_note, 0x07285A, 0x07285E, 18)) return;      // BSR.W   snd_psg_fetch_note
    if (jsr(entry::snd_psg_note_freq, 0x07285E, 0x072862, 18)) return;       // BSR.W   snd_psg_note_freq
    return jmp(entry::snd_psg_update_volume, 10);                            // BRA.W   snd_psg_update_volume
l_note_goes_on:                                                              // $072866
    if (jsr(entry::snd_gate_step, 0x072866, 0x07286A, 18)) return;           // BSR.W   snd_gate_step
    if (jsr(entry::snd_psg_envelope_step, 0x07286A, 0x07286E, 18)) return;   // BSR.W   snd_psg_envelope_step
    if (jsr(entry::snd_mod_step, 0x07286E, 0x072872, 18)) return;            // BSR.W   snd_mod_step
    if (jsr(entry::snd_psg_write_freq, 0x072872, 0x072876, 18)) return;      // BSR.W   snd_psg_write_freq
    return rts();                                                            // RTS
}

// $072878 snd_psg_fetch_note: the PSG data reader; as the FM one, without a key-off.
void snd_psg_fetch_note() {
    bclr(mem_b(A5), trk_bit_resting, 16);                                // BCLR    #1,(A5)
    movea_l(A4, mem_l(A5 + trk_data_ptr), 16);                           // MOVEA.L $04(A5),A4
l_read:                                                                  // $072880
    moveq(D5, 0, 4);                                                     // MOVEQ   #0,D5
    move_b(D5, mem_b(postinc(A4)), 8);                                   // MOVE.B  (A4)+,D5
    cmp_b(D5, trk_byte_first_command, 8);                                // CMPI.B  #$E0,D5
    if (bcs()) goto l_not_command;                                       // BCS.S   l_not_command
    if (jsr(entry::snd_track_command, 0x07288A, 0x07288E, 18)) return;   // BSR.W   snd_track_command
    bra();                                                               // BRA.S   l_read
    goto l_read;
l_not_command:                                                          // $072890
    tst_b(D5, 4);                                                       // TST.B   D5
    if (bpl()) goto l_duration;                                         // BPL.S   l_duration
    if (jsr(entry::snd_psg_set_note, 0x072894, 0x072898, 18)) return;   // BSR.W   snd_psg_set_note
    move_b(D5, mem_b(postinc(A4)), 8);                                  // MOVE.B  (A4)+,D5
    tst_b(D5, 4);                                                       // TST.B   D5
    if (bpl()) goto l_duration;                                         // BPL.S   l_duration
    sub_w(A4, 1, 8);                                                    // SUBQ.W  #1,A4
    return jmp(entry::snd_note_finish, 10);                             // BRA.W   snd_note_finish
l_duration:                                                             // $0728A4
    if (jsr(entry::snd_set_duration, 0x0728A4, 0x0728A8, 18)) return;   // BSR.W   snd_set_duration
    return jmp(entry::snd_note_finish, 10);                             // BRA.W   snd_note_finish
}

// $0728AC snd_psg_set_note: D5.b = a note or rest byte. A note becomes its table divider
// in trk_freq: index ((note - $81) + trk_transpose) & $7F. A rest ($FFFF) finishes the
// fetch at once and silences the channel.
void snd_psg_set_note() {
    sub_b(D5, trk_byte_rest + 1, 8);                                   // SUBI.B  #$81,D5
    if (bcs()) goto l_rest;                                            // BCS.S   l_rest
    add_b(D5, mem_b(A5 + trk_transpose), 12);                          // ADD.B   $08(A5),D5
    and_w(D5, trk_note_mask, 8);                                       // ANDI.W  #$7F,D5
    lsl_w(D5, 1, 8);                                                   // LSL.W   #1,D5
    lea(A0, snd_psg_freq_table, 8);                                    // LEA     snd_psg_freq_table(PC),A0
    move_w(mem_w(A5 + trk_freq), mem_w(idx_w(A0, D5)), 22);            // MOVE.W  (A0,D5.W),$10(A5)
    return jmp(entry::snd_note_finish, 10);                            // BRA.W   snd_note_finish
l_rest:                                                                // $0728CA
    bset(mem_b(A5), trk_bit_resting, 16);                              // BSET    #1,(A5)
    move_w(mem_w(A5 + trk_freq), trk_psg_rest_divider, 16);            // MOVE.W  #$FFFF,$10(A5)
    if (jsr(entry::snd_note_finish, 0x0728D4, 0x0728D8, 18)) return;   // BSR.W   snd_note_finish
    return jmp(entry::snd_psg_note_off, 10);                           // BRA.W   snd_psg_note_off
}

// $0728DC snd_psg_note_freq: after a fetch, a rest marks the track resting; a note's
// divider is written.
void snd_psg_note_freq() {
    move_w(D6, mem_w(A5 + trk_freq), 12);                 // MOVE.W  $10(A5),D6
    if (bmi()) return tail(entry::snd_set_rest_072920);   // BMI.S   snd_set_rest_072920
    return tail(entry::snd_psg_write_freq);               // (falls into snd_psg_write_freq)
}

// $0728E2 snd_psg_write_freq: D6.w = a tone divider; adds the detune and writes the two
// tone bytes, unless the channel is taken or the track rests. The noise track's notes
// set tone channel 3.
void snd_psg_write_freq() {
    move_b(D0, mem_b(A5 + trk_detune), 12);    // MOVE.B  $1E(A5),D0
    ext_w(D0, 4);                              // EXT.W   D0
    add_w(D6, D0, 4);                          // ADD.W   D0,D6
    btst(mem_b(A5), trk_bit_taken, 12);        // BTST    #2,(A5)
    if (bne()) goto l_rts;                     // BNE.S   l_rts
    btst(mem_b(A5), trk_bit_resting, 12);      // BTST    #1,(A5)
    if (bne()) goto l_rts;                     // BNE.S   l_rts
    move_b(D0, mem_b(A5 + trk_channel), 12);   // MOVE.B  $01(A5),D0
    cmp_b(D0, psg_channel_noise, 8);           // CMPI.B  #$E0,D0
    if (bne()) goto l_tone;                    // BNE.S   l_tone
    move_b(D0, psg_channel_tone3, 8);          // MOVE.B  #$C0,D0
l_tone:                                        // $072904
    move_w(D1, D6, 4);                         // MOVE.W  D6,D1
    and_b(D1, psg_tone_low_mask, 8);           // ANDI.B  #$F,D1
    or_b(D0, D1, 4);                           // OR.B    D1,D0
    lsr_w(D6, 4, 14);                          // LSR.W   #4,D6
    and_b(D6, psg_tone_high_mask, 8);          // ANDI.B  #$3F,D6
    move_b(mem_b(port::psg), D0, 16);          // MOVE.B  D0,($C00011).L
    move_b(mem_b(port::psg), D6, 16);          // MOVE.B  D6,($C00011).L
l_rts:                                         // $07291E
    return rts();                              // RTS
}

// $072926 snd_psg_envelope_step: the envelope's next step, for a track that has one.
void snd_psg_envelope_step() {
    tst_b(mem_b(A5 + trk_voice), 12);                        // TST.B   $0B(A5)
    if (beq()) return tail(entry::game_shared_rts_07298A);   // BEQ.W   game_shared_rts_07298A
    return tail(entry::snd_psg_update_volume);               // (falls into snd_psg_update_volume)
}

// $07292E snd_psg_update_volume: this frame's attenuation: trk_volume, plus the envelope
// byte of this step (an 8-bit sum, 16 or more sent as 15). The envelope's end byte $80
// holds the step on itself and writes nothing. Without an envelope trk_volume goes out
// as it is. The envelope number and the step share D0.w (number - 1 times 4 above, the
// step in the low byte), so numbers run from 1 to 64.
void snd_psg_update_volume() {
    move_b(D6, mem_b(A5 + trk_volume), 12);                 // MOVE.B  $09(A5),D6
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A5 + trk_voice), 12);                  // MOVE.B  $0B(A5),D0
    if (beq()) return tail(entry::snd_psg_write_volume);    // BEQ.S   snd_psg_write_volume
    movea_l(A0, mem_l(snd_psg_envelope_table), 20);         // MOVEA.L (snd_psg_envelope_table).L,A0
    sub_w(D0, 1, 4);                                        // SUBQ.W  #1,D0
    lsl_w(D0, 2, 10);                                       // LSL.W   #2,D0
    movea_l(A0, mem_l(idx_w(A0, D0)), 18);                  // MOVEA.L (A0,D0.W),A0
    move_b(D0, mem_b(A5 + trk_env_step), 12);               // MOVE.B  $0C(A5),D0
    move_b(D0, mem_b(idx_w(A0, D0)), 14);                   // MOVE.B  (A0,D0.W),D0
    add_b(mem_b(A5 + trk_env_step), 1, 16);                 // ADDQ.B  #1,$0C(A5)
    btst(D0, 7, 10);                                        // BTST    #7,D0
    if (beq()) goto l_add;                                  // BEQ.S   l_add
    cmp_b(D0, psg_envelope_end, 8);                         // CMPI.B  #$80,D0
    if (beq()) return tail(entry::snd_psg_envelope_hold);   // BEQ.S   snd_psg_envelope_hold
l_add:                                                      // $072960
    add_b(D6, D0, 4);                                       // ADD.B   D0,D6
    cmp_b(D6, psg_attenuation_limit, 8);                    // CMPI.B  #$10,D6
    if (bcs()) return tail(entry::snd_psg_write_volume);    // BCS.S   snd_psg_write_volume
    moveq(D6, psg_attenuation_max, 4);                      // MOVEQ   #$F,D6
    return tail(entry::snd_psg_write_volume);               // (falls into snd_psg_write_volume)
}

// $07296A snd_psg_write_volume: D6.b = an attenuation; written unless the track rests or
// its channel is taken. A tied note goes through snd_psg_volume_tied.
void snd_psg_write_volume() {
    btst(mem_b(A5), trk_bit_resting, 12);                    // BTST    #1,(A5)
    if (bne()) return tail(entry::game_shared_rts_07298A);   // BNE.S   game_shared_rts_07298A
    btst(mem_b(A5), trk_bit_taken, 12);                      // BTST    #2,(A5)
    if (bne()) return tail(entry::game_shared_rts_07298A);   // BNE.S   game_shared_rts_07298A
    btst(mem_b(A5), trk_bit_tie, 12);                        // BTST    #4,(A5)
    if (bne()) return tail(entry::snd_psg_volume_tied);      // BNE.S   snd_psg_volume_tied
    return tail(entry::snd_psg_write_volume_byte);           // (falls into snd_psg_write_volume_byte)
}

// $07297C snd_psg_write_volume_byte: the volume latch (channel | D6.b) + $10, no tests.
void snd_psg_write_volume_byte() {
    or_b(D6, mem_b(A5 + trk_channel), 12);        // OR.B    $01(A5),D6
    add_b(D6, psg_volume_bit, 8);                 // ADDI.B  #$10,D6
    move_b(mem_b(port::psg), D6, 16);             // MOVE.B  D6,($C00011).L
    return tail(entry::game_shared_rts_07298A);   // (falls into game_shared_rts_07298A)
}

// $07298C snd_psg_volume_tied: a tied note whose gate has run out stays silent.
void snd_psg_volume_tied() {
    tst_b(mem_b(A5 + trk_gate_reload), 12);                     // TST.B   $13(A5)
    if (beq()) return tail(entry::snd_psg_write_volume_byte);   // BEQ.S   snd_psg_write_volume_byte
    tst_b(mem_b(A5 + trk_gate_left), 12);                       // TST.B   $12(A5)
    if (bne()) return tail(entry::snd_psg_write_volume_byte);   // BNE.S   snd_psg_write_volume_byte
    return rts();                                               // RTS
}

// $07299A snd_psg_envelope_hold: steps the envelope back onto its end byte.
void snd_psg_envelope_hold() {
    sub_b(mem_b(A5 + trk_env_step), 1, 16);   // SUBQ.B  #1,$0C(A5)
    return rts();                             // RTS
}

// $0729A0 snd_psg_note_off: silences the track's channel unless it is taken.
void snd_psg_note_off() {
    btst(mem_b(A5), trk_bit_taken, 12);                      // BTST    #2,(A5)
    if (bne()) return tail(entry::game_shared_rts_0729B4);   // BNE.S   game_shared_rts_0729B4
    return tail(entry::snd_psg_silence_channel);             // (falls into snd_psg_silence_channel)
}

// $0729A6 snd_psg_silence_channel: attenuation 15 on the track's channel, no tests.
void snd_psg_silence_channel() {
    move_b(D0, mem_b(A5 + trk_channel), 12);      // MOVE.B  $01(A5),D0
    or_b(D0, psg_silence, 8);                     // ORI.B   #$1F,D0
    move_b(mem_b(port::psg), D0, 16);             // MOVE.B  D0,($C00011).L
    return tail(entry::game_shared_rts_0729B4);   // (falls into game_shared_rts_0729B4)
}

// $0729B6 snd_psg_silence_all: attenuation 15 on tone channels 1-3 and on noise.
void snd_psg_silence_all() {
    lea(A0, port::psg, 12);                                   // LEA     ($C00011).L,A0
    move_b(mem_b(A0), psg_channel_tone1 | psg_silence, 12);   // MOVE.B  #$9F,(A0)
    move_b(mem_b(A0), psg_channel_tone2 | psg_silence, 12);   // MOVE.B  #$BF,(A0)
    move_b(mem_b(A0), psg_channel_tone3 | psg_silence, 12);   // MOVE.B  #$DF,(A0)
    move_b(mem_b(A0), psg_channel_noise | psg_silence, 12);   // MOVE.B  #$FF,(A0)
    return rts();                                             // RTS
}

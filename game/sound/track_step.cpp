// track_step.cpp — the once-a-frame steps of the DAC track and the FM tracks: counting
// down a note, reading the next stretch of data, notes to frequencies, durations, the
// fetch's finish, the gate (early release), the pitch modulation and the frequency
// output. The duration, finish, gate and modulation steps serve the PSG tracks too.
#include "kit.h"
#include "sound/sound.h"
#include "sound/tracks.h"

using namespace kit;

// $071C4E snd_update_dac_track: when the note runs out, reads commands, a sample id or
// rest and a duration, then asks the Z80 for the sample: an id with bit 3 clear as it
// is, one with bit 3 set as request $83 after its rate byte. A held track or a rest asks
// for nothing.
void snd_update_dac_track() {
    sub_b(mem_b(A5 + trk_dur_left), 1, 16);                              // SUBQ.B  #1,$0E(A5)
    if (bne()) goto l_rts;                                               // BNE.S   l_rts
    move_b(mem_b(via_a6(snd_dac_updated)), snd_dac_updating, 16);        // MOVE.B  #$80,$08(A6)
    movea_l(A4, mem_l(A5 + trk_data_ptr), 16);                           // MOVEA.L $04(A5),A4
l_read:                                                                  // $071C5E
    moveq(D5, 0, 4);                                                     // MOVEQ   #0,D5
    move_b(D5, mem_b(postinc(A4)), 8);                                   // MOVE.B  (A4)+,D5
    cmp_b(D5, trk_byte_first_command, 8);                                // CMPI.B  #$E0,D5
    if (bcs()) goto l_not_command;                                       // BCS.S   l_not_command
    if (jsr(entry::snd_track_command, 0x071C68, 0x071C6C, 18)) return;   // BSR.W   snd_track_command
    bra();                                                               // BRA.S   l_read
    goto l_read;
l_not_command:                                                        // $071C6E
    tst_b(D5, 4);                                                     // TST.B   D5
    if (bpl()) goto l_duration;                                       // BPL.S   l_duration
    move_b(mem_b(A5 + trk_dac_sample), D5, 12);                       // MOVE.B  D5,$10(A5)
    move_b(D5, mem_b(postinc(A4)), 8);                                // MOVE.B  (A4)+,D5
    if (bpl()) goto l_duration;                                       // BPL.S   l_duration
    sub_w(A4, 1, 8);                                                  // SUBQ.W  #1,A4
    move_b(mem_b(A5 + trk_dur_left), mem_b(A5 + trk_dur_last), 20);   // MOVE.B  $0F(A5),$0E(A5)
    bra();                                                            // BRA.S   l_stored
    goto l_stored;
l_duration:                                                             // $071C84
    if (jsr(entry::snd_set_duration, 0x071C84, 0x071C88, 18)) return;   // BSR.W   snd_set_duration
l_stored:                                                               // $071C88
    move_l(mem_l(A5 + trk_data_ptr), A4, 16);                           // MOVE.L  A4,$04(A5)
    btst(mem_b(A5), trk_bit_taken, 12);                                 // BTST    #2,(A5)
    if (bne()) goto l_rts;                                              // BNE.S   l_rts
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A5 + trk_dac_sample), 12);                         // MOVE.B  $10(A5),D0
    cmp_b(D0, trk_byte_rest, 8);                                        // CMPI.B  #$80,D0
    if (beq()) goto l_rts;                                              // BEQ.S   l_rts
    btst(D0, snd_dac_rate_bit, 10);                                     // BTST    #3,D0
    if (bne()) goto l_rated;                                            // BNE.S   l_rated
    move_b(mem_b(snd_z80_request), D0, 16);                             // MOVE.B  D0,($A01FFF).L
l_rts:                                                                  // $071CAA
    return rts();                                                       // RTS
l_rated:                                                                // $071CAC
    sub_b(D0, snd_dac_rate_first_id, 8);                                // SUBI.B  #$88,D0
    move_b(D0, mem_b(idx_w(snd_dac_rate_table, D0)), 14);               // MOVE.B snd_dac_rate_table(PC,D0.W),D0
    move_b(mem_b(snd_z80_rate), D0, 16);                                // MOVE.B  D0,($A000EA).L
    move_b(mem_b(snd_z80_request), snd_dac_rated_request, 20);          // MOVE.B  #$83,($A01FFF).L
    return rts();                                                       // RTS
}

// $071CCA snd_update_fm_track: a new note when the current one runs out (fetch, first
// frequency, key-on); otherwise the gate, then the modulation, whose step is written.
void snd_update_fm_track() {
    sub_b(mem_b(A5 + trk_dur_left), 1, 16);                             // SUBQ.B  #1,$0E(A5)
    if (bne()) goto l_note_goes_on;                                     // BNE.S   l_note_goes_on
    bclr(mem_b(A5), trk_bit_tie, 16);                                   // BCLR    #4,(A5)
    if (jsr(entry::snd_fetch_note, 0x071CD4, 0x071CD8, 18)) return;     // BSR.W   snd_fetch_note
    if (jsr(entry::snd_fm_note_freq, 0x071CD8, 0x071CDC, 18)) return;   // BSR.W   snd_fm_note_freq
    return jmp(entry::snd_fm_key_on, 10);                               // BRA.W   snd_fm_key_on
l_note_goes_on:                                                         // $071CE0
    if (jsr(entry::snd_gate_step, 0x071CE0, 0x071CE4, 18)) return;      // BSR.W   snd_gate_step
    if (jsr(entry::snd_mod_step, 0x071CE4, 0x071CE8, 18)) return;       // BSR.W   snd_mod_step
    return jmp(entry::snd_fm_freq_out, 10);                             // BRA.W   snd_fm_freq_out
}

// $071CEC snd_fetch_note: the FM data reader. Commands first, then the channel is keyed
// off (unless tied or held) before the note, rest or bare duration; a note takes the
// following byte as its duration when it is below $80, else keeps trk_dur_last.
void snd_fetch_note() {
    movea_l(A4, mem_l(A5 + trk_data_ptr), 16);                           // MOVEA.L $04(A5),A4
    bclr(mem_b(A5), trk_bit_resting, 16);                                // BCLR    #1,(A5)
l_read:                                                                  // $071CF4
    moveq(D5, 0, 4);                                                     // MOVEQ   #0,D5
    move_b(D5, mem_b(postinc(A4)), 8);                                   // MOVE.B  (A4)+,D5
    cmp_b(D5, trk_byte_first_command, 8);                                // CMPI.B  #$E0,D5
    if (bcs()) goto l_not_command;                                       // BCS.S   l_not_command
    if (jsr(entry::snd_track_command, 0x071CFE, 0x071D02, 18)) return;   // BSR.W   snd_track_command
    bra();                                                               // BRA.S   l_read
    goto l_read;
l_not_command:                                                          // $071D04
    if (jsr(entry::snd_fm_note_off, 0x071D04, 0x071D08, 18)) return;    // BSR.W   snd_fm_note_off
    tst_b(D5, 4);                                                       // TST.B   D5
    if (bpl()) goto l_duration;                                         // BPL.S   l_duration
    if (jsr(entry::snd_fm_set_note, 0x071D0C, 0x071D10, 18)) return;    // BSR.W   snd_fm_set_note
    move_b(D5, mem_b(postinc(A4)), 8);                                  // MOVE.B  (A4)+,D5
    if (bpl()) goto l_duration;                                         // BPL.S   l_duration
    sub_w(A4, 1, 8);                                                    // SUBQ.W  #1,A4
    return jmp(entry::snd_note_finish, 10);                             // BRA.W   snd_note_finish
l_duration:                                                             // $071D1A
    if (jsr(entry::snd_set_duration, 0x071D1A, 0x071D1E, 18)) return;   // BSR.W   snd_set_duration
    return jmp(entry::snd_note_finish, 10);                             // BRA.W   snd_note_finish
}

// $071D22 snd_fm_set_note: D5.b = a note or rest byte. A note becomes its table
// frequency in trk_freq and D6: index ((note - $80) + trk_transpose) & $7F.
void snd_fm_set_note() {
    sub_b(D5, trk_byte_rest, 8);                  // SUBI.B  #$80,D5
    if (beq()) return tail(entry::snd_fm_rest);   // BEQ.S   snd_fm_rest
    add_b(D5, mem_b(A5 + trk_transpose), 12);     // ADD.B   $08(A5),D5
    and_w(D5, trk_note_mask, 8);                  // ANDI.W  #$7F,D5
    lsl_w(D5, 1, 8);                              // LSL.W   #1,D5
    lea(A0, snd_fm_freq_table, 8);                // LEA     snd_fm_freq_table(PC),A0
    move_w(D6, mem_w(idx_w(A0, D5)), 14);         // MOVE.W  (A0,D5.W),D6
    move_w(mem_w(A5 + trk_freq), D6, 12);         // MOVE.W  D6,$10(A5)
    return rts();                                 // RTS
}

// $071D40 snd_set_duration: D5 = a duration byte; trk_dur_last = trk_dur_left = D5 times
// trk_tick_scale in 8 bits, by repeated addition (a scale of 0 runs 255 additions).
void snd_set_duration() {
    move_b(D0, D5, 4);                            // MOVE.B  D5,D0
    move_b(D1, mem_b(A5 + trk_tick_scale), 12);   // MOVE.B  $02(A5),D1
l_scale:                                          // $071D46
    sub_b(D1, 1, 4);                              // SUBQ.B  #1,D1
    if (beq()) goto l_done;                       // BEQ.S   l_done
    add_b(D0, D5, 4);                             // ADD.B   D5,D0
    bra();                                        // BRA.S   l_scale
    goto l_scale;
l_done:                                         // $071D4E
    move_b(mem_b(A5 + trk_dur_last), D0, 12);   // MOVE.B  D0,$0F(A5)
    move_b(mem_b(A5 + trk_dur_left), D0, 12);   // MOVE.B  D0,$0E(A5)
    return rts();                               // RTS
}

// $071D58 snd_fm_rest: the track rests (frequency 0) until its next note.
void snd_fm_rest() {
    bset(mem_b(A5), trk_bit_resting, 16);   // BSET    #1,(A5)
    clr_w(mem_w(A5 + trk_freq), 16);        // CLR.W   $10(A5)
    return tail(entry::snd_note_finish);    // (falls into snd_note_finish)
}

// $071D60 snd_note_finish: the end of every FM and PSG fetch. Stores the data pointer,
// restarts the note's countdown and, unless the note is tied, its gate, its envelope and
// its modulation (the parameters again, half the count for the first sweep).
void snd_note_finish() {
    move_l(mem_l(A5 + trk_data_ptr), A4, 16);                             // MOVE.L  A4,$04(A5)
    move_b(mem_b(A5 + trk_dur_left), mem_b(A5 + trk_dur_last), 20);       // MOVE.B  $0F(A5),$0E(A5)
    btst(mem_b(A5), trk_bit_tie, 12);                                     // BTST    #4,(A5)
    if (bne()) goto l_rts;                                                // BNE.S   l_rts
    move_b(mem_b(A5 + trk_gate_left), mem_b(A5 + trk_gate_reload), 20);   // MOVE.B  $13(A5),$12(A5)
    clr_b(mem_b(A5 + trk_env_step), 16);                                  // CLR.B   $0C(A5)
    btst(mem_b(A5), trk_bit_modulation, 12);                              // BTST    #3,(A5)
    if (beq()) goto l_rts;                                                // BEQ.S   l_rts
    movea_l(A0, mem_l(A5 + trk_mod_ptr), 16);                             // MOVEA.L $14(A5),A0
    move_b(mem_b(A5 + trk_mod_wait), mem_b(postinc(A0)), 16);             // MOVE.B  (A0)+,$18(A5)
    move_b(mem_b(A5 + trk_mod_speed), mem_b(postinc(A0)), 16);            // MOVE.B  (A0)+,$19(A5)
    move_b(mem_b(A5 + trk_mod_step), mem_b(postinc(A0)), 16);             // MOVE.B  (A0)+,$1A(A5)
    move_b(D0, mem_b(postinc(A0)), 8);                                    // MOVE.B  (A0)+,D0
    lsr_b(D0, 1, 8);                                                      // LSR.B   #1,D0
    move_b(mem_b(A5 + trk_mod_count), D0, 12);                            // MOVE.B  D0,$1B(A5)
    clr_w(mem_w(A5 + trk_mod_offset), 16);                                // CLR.W   $1C(A5)
l_rts:                                                                    // $071D9C
    return rts();                                                         // RTS
}

// $071D9E snd_gate_step: counts the gate down; when it runs out the note is released
// (resting; key-off or PSG silence) and the track's update ends for this frame.
void snd_gate_step() {
    tst_b(mem_b(A5 + trk_gate_left), 12);                               // TST.B   $12(A5)
    if (beq()) goto l_rts;                                              // BEQ.S   l_rts
    sub_b(mem_b(A5 + trk_gate_left), 1, 16);                            // SUBQ.B  #1,$12(A5)
    if (bne()) goto l_rts;                                              // BNE.S   l_rts
    bset(mem_b(A5), trk_bit_resting, 16);                               // BSET    #1,(A5)
    tst_b(mem_b(A5 + trk_channel), 12);                                 // TST.B   $01(A5)
    if (bmi()) goto l_psg;                                              // BMI.W   l_psg
    if (jsr(entry::snd_fm_note_off, 0x071DB6, 0x071DBA, 18)) return;    // BSR.W   snd_fm_note_off
    add_w(A7, 4, 8);                                                    // ADDQ.W  #4,SP
    return rts();                                                       // RTS
l_psg:                                                                  // $071DBE
    if (jsr(entry::snd_psg_note_off, 0x071DBE, 0x071DC2, 18)) return;   // BSR.W   snd_psg_note_off
    add_w(A7, 4, 8);                                                    // ADDQ.W  #4,SP
l_rts:                                                                  // $071DC4
    return rts();                                                       // RTS
}

// $071DC6 snd_mod_step: drops its return address first, so that every frame without a
// modulation step ends the track's update; a step puts the address back and returns
// D6 = trk_freq + the new trk_mod_offset for the caller to write. After the wait, one
// step per trk_mod_speed frames; when a sweep's count is used up, one idle tick reverses
// the step and reloads the full count.
void snd_mod_step() {
    add_w(A7, 4, 8);                                        // ADDQ.W  #4,SP
    btst(mem_b(A5), trk_bit_modulation, 12);                // BTST    #3,(A5)
    if (beq()) goto l_rts;                                  // BEQ.S   l_rts
    tst_b(mem_b(A5 + trk_mod_wait), 12);                    // TST.B   $18(A5)
    if (beq()) goto l_waited;                               // BEQ.S   l_waited
    sub_b(mem_b(A5 + trk_mod_wait), 1, 16);                 // SUBQ.B  #1,$18(A5)
    return rts();                                           // RTS
l_waited:                                                   // $071DDA
    sub_b(mem_b(A5 + trk_mod_speed), 1, 16);                // SUBQ.B  #1,$19(A5)
    if (beq()) goto l_step;                                 // BEQ.S   l_step
    return rts();                                           // RTS
l_step:                                                     // $071DE2
    movea_l(A0, mem_l(A5 + trk_mod_ptr), 16);               // MOVEA.L $14(A5),A0
    move_b(mem_b(A5 + trk_mod_speed), mem_b(A0 + 1), 20);   // MOVE.B  $01(A0),$19(A5)
    tst_b(mem_b(A5 + trk_mod_count), 12);                   // TST.B   $1B(A5)
    if (bne()) goto l_count;                                // BNE.S   l_count
    move_b(mem_b(A5 + trk_mod_count), mem_b(A0 + 3), 20);   // MOVE.B  $03(A0),$1B(A5)
    neg_b(mem_b(A5 + trk_mod_step), 16);                    // NEG.B   $1A(A5)
    return rts();                                           // RTS
l_count:                                                    // $071DFE
    sub_b(mem_b(A5 + trk_mod_count), 1, 16);                // SUBQ.B  #1,$1B(A5)
    move_b(D6, mem_b(A5 + trk_mod_step), 12);               // MOVE.B  $1A(A5),D6
    ext_w(D6, 4);                                           // EXT.W   D6
    add_w(D6, mem_w(A5 + trk_mod_offset), 12);              // ADD.W   $1C(A5),D6
    move_w(mem_w(A5 + trk_mod_offset), D6, 12);             // MOVE.W  D6,$1C(A5)
    add_w(D6, mem_w(A5 + trk_freq), 12);                    // ADD.W   $10(A5),D6
    sub_w(A7, 4, 8);                                        // SUBQ.W  #4,SP
l_rts:                                                      // $071E16
    return rts();                                           // RTS
}

// $071E18 snd_fm_note_freq: the first frequency of a new FM note; a frequency of 0 makes
// the track rest. Nothing while the track rests already.
void snd_fm_note_freq() {
    btst(mem_b(A5), trk_bit_resting, 12);                    // BTST    #1,(A5)
    if (bne()) return tail(entry::game_shared_rts_071E48);   // BNE.S   game_shared_rts_071E48
    move_w(D6, mem_w(A5 + trk_freq), 12);                    // MOVE.W  $10(A5),D6
    if (beq()) return tail(entry::snd_set_rest);             // BEQ.S   snd_set_rest
    return tail(entry::snd_fm_freq_out);                     // (falls into snd_fm_freq_out)
}

// $071E24 snd_fm_freq_out: D6 = a frequency word; adds the detune and writes the block
// and frequency registers of the channel, unless it is held by a higher class.
void snd_fm_freq_out() {
    move_b(D0, mem_b(A5 + trk_detune), 12);                                 // MOVE.B  $1E(A5),D0
    ext_w(D0, 4);                                                           // EXT.W   D0
    add_w(D6, D0, 4);                                                       // ADD.W   D0,D6
    btst(mem_b(A5), trk_bit_taken, 12);                                     // BTST    #2,(A5)
    if (bne()) return tail(entry::game_shared_rts_071E48);                  // BNE.S   game_shared_rts_071E48
    move_w(D1, D6, 4);                                                      // MOVE.W  D6,D1
    lsr_w(D1, 8, 22);                                                       // LSR.W   #8,D1
    move_b(D0, ym_freq_high_register, 8);                                   // MOVE.B  #$A4,D0
    if (jsr(entry::snd_fm_write_channel, 0x071E3A, 0x071E3E, 18)) return;   // BSR.W   snd_fm_write_channel
    move_b(D1, D6, 4);                                                      // MOVE.B  D6,D1
    move_b(D0, ym_freq_low_register, 8);                                    // MOVE.B  #$A0,D0
    if (jsr(entry::snd_fm_write_channel, 0x071E44, 0x071E48, 18)) return;   // BSR.W   snd_fm_write_channel
    return tail(entry::game_shared_rts_071E48);                             // (falls into game_shared_rts_071E48)
}

// $071E4A, $072920 snd_set_rest: the track rests. Two copies of the same code; the PSG
// note reaches the second.
void snd_set_rest() {
    bset(mem_b(A5), trk_bit_resting, 16);   // BSET    #1,(A5)
    return rts();                           // RTS
}

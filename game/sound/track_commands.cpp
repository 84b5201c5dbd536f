// track_commands.cpp — the track command set: the dispatcher with its branch table (one
// routine per command byte $E0-$F9) and the handlers. A handler reads its operands at A4
// and returns to the data reader, which reads on at A4; restore music ($E4), stop special
// ($EE) and stop ($F2) drop two return addresses and so end the track's update.
#include "kit.h"
#include "sound/sound.h"
#include "sound/tracks.h"
#include "system/services.h"   // port::z80_busreq

using namespace kit;

// $072A5A snd_track_command: D5.w = a command byte; jumps to its branch in the table.
// Bytes $FA-$FF lie past the table's 26 branches; the reader skips them as commands
// without operands.
void snd_track_command() {
    sub_w(D5, trk_byte_first_command, 8);   // SUBI.W  #$E0,D5
    lsl_w(D5, 2, 10);                       // LSL.W   #2,D5
    // (native only, not in the game: a command byte $FA-$FF is past the branch table; the game jumps into the pan command's code with a stray offset. The
    // memory named is the whole space: the stray offset lands inside the pan command, whose code then runs on the track's bytes wherever they send it; changes:
    // flow -> return, flags, memory $000000-$FFFFFF, D0-D5, A0, A4, A7)
    if (kit_departs(D5.w() >= trk_command_count * trk_command_branch_size)) return rts(0);
    return jmp_dyn(addr(idx_w(entry::trk_cmd_branch_pan.addr, D5)), 14);   // JMP     trk_cmd_branch_pan(PC,D5.W)
}

// $072A64 trk_cmd_branch_pan: command $E0.
void trk_cmd_branch_pan() {
    return jmp(entry::trk_cmd_pan, 10);   // BRA.W   trk_cmd_pan
}

// $072A68 trk_cmd_branch_detune: command $E1.
void trk_cmd_branch_detune() {
    return jmp(entry::trk_cmd_detune, 10);   // BRA.W   trk_cmd_detune
}

// $072A6C trk_cmd_branch_set_marker: command $E2.
void trk_cmd_branch_set_marker() {
    return jmp(entry::trk_cmd_set_marker, 10);   // BRA.W   trk_cmd_set_marker
}

// $072A70 trk_cmd_branch_return: command $E3.
void trk_cmd_branch_return() {
    return jmp(entry::trk_cmd_return, 10);   // BRA.W   trk_cmd_return
}

// $072A74 trk_cmd_branch_restore_music: command $E4.
void trk_cmd_branch_restore_music() {
    return jmp(entry::trk_cmd_restore_music, 10);   // BRA.W   trk_cmd_restore_music
}

// $072A78 trk_cmd_branch_tick_scale: command $E5.
void trk_cmd_branch_tick_scale() {
    return jmp(entry::trk_cmd_tick_scale, 10);   // BRA.W   trk_cmd_tick_scale
}

// $072A7C trk_cmd_branch_volume_fm: command $E6.
void trk_cmd_branch_volume_fm() {
    return jmp(entry::trk_cmd_volume_fm, 10);   // BRA.W   trk_cmd_volume_fm
}

// $072A80 trk_cmd_branch_tie: command $E7.
void trk_cmd_branch_tie() {
    return jmp(entry::trk_cmd_tie, 10);   // BRA.W   trk_cmd_tie
}

// $072A84 trk_cmd_branch_gate: command $E8.
void trk_cmd_branch_gate() {
    return jmp(entry::trk_cmd_gate, 10);   // BRA.W   trk_cmd_gate
}

// $072A88 trk_cmd_branch_transpose: command $E9.
void trk_cmd_branch_transpose() {
    return jmp(entry::trk_cmd_transpose, 10);   // BRA.W   trk_cmd_transpose
}

// $072A8C trk_cmd_branch_tempo: command $EA.
void trk_cmd_branch_tempo() {
    return jmp(entry::trk_cmd_tempo, 10);   // BRA.W   trk_cmd_tempo
}

// $072A90 trk_cmd_branch_tick_scale_all: command $EB.
void trk_cmd_branch_tick_scale_all() {
    return jmp(entry::trk_cmd_tick_scale_all, 10);   // BRA.W   trk_cmd_tick_scale_all
}

// $072A94 trk_cmd_branch_volume_psg: command $EC.
void trk_cmd_branch_volume_psg() {
    return jmp(entry::trk_cmd_volume_psg, 10);   // BRA.W   trk_cmd_volume_psg
}

// $072A98 trk_cmd_branch_unlock_effect: command $ED.
void trk_cmd_branch_unlock_effect() {
    return jmp(entry::trk_cmd_unlock_effect, 10);   // BRA.W   trk_cmd_unlock_effect
}

// $072A9C trk_cmd_branch_stop_special: command $EE.
void trk_cmd_branch_stop_special() {
    return jmp(entry::trk_cmd_stop_special, 10);   // BRA.W   trk_cmd_stop_special
}

// $072AA0 trk_cmd_branch_set_voice: command $EF.
void trk_cmd_branch_set_voice() {
    return jmp(entry::trk_cmd_set_voice, 10);   // BRA.W   trk_cmd_set_voice
}

// $072AA4 trk_cmd_branch_mod_setup: command $F0.
void trk_cmd_branch_mod_setup() {
    return jmp(entry::trk_cmd_mod_setup, 10);   // BRA.W   trk_cmd_mod_setup
}

// $072AA8 trk_cmd_branch_mod_on: command $F1.
void trk_cmd_branch_mod_on() {
    return jmp(entry::trk_cmd_mod_on, 10);   // BRA.W   trk_cmd_mod_on
}

// $072AAC trk_cmd_branch_stop: command $F2.
void trk_cmd_branch_stop() {
    return jmp(entry::trk_cmd_stop, 10);   // BRA.W   trk_cmd_stop
}

// $072AB0 trk_cmd_branch_psg_noise: command $F3.
void trk_cmd_branch_psg_noise() {
    return jmp(entry::trk_cmd_psg_noise, 10);   // BRA.W   trk_cmd_psg_noise
}

// $072AB4 trk_cmd_branch_mod_off: command $F4.
void trk_cmd_branch_mod_off() {
    return jmp(entry::trk_cmd_mod_off, 10);   // BRA.W   trk_cmd_mod_off
}

// $072AB8 trk_cmd_branch_psg_envelope: command $F5.
void trk_cmd_branch_psg_envelope() {
    return jmp(entry::trk_cmd_psg_envelope, 10);   // BRA.W   trk_cmd_psg_envelope
}

// $072ABC trk_cmd_branch_jump: command $F6.
void trk_cmd_branch_jump() {
    return jmp(entry::trk_cmd_jump, 10);   // BRA.W   trk_cmd_jump
}

// $072AC0 trk_cmd_branch_loop: command $F7.
void trk_cmd_branch_loop() {
    return jmp(entry::trk_cmd_loop, 10);   // BRA.W   trk_cmd_loop
}

// $072AC4 trk_cmd_branch_call: command $F8.
void trk_cmd_branch_call() {
    return jmp(entry::trk_cmd_call, 10);   // BRA.W   trk_cmd_call
}

// $072AC8 trk_cmd_branch_fast_release: command $F9.
void trk_cmd_branch_fast_release() {
    return jmp(entry::trk_cmd_fast_release, 10);   // BRA.W   trk_cmd_fast_release
}

// $072ACC trk_cmd_pan: operand b, the outputs of register $B4 (bits 7-6). A PSG track
// takes the operand and changes nothing.
void trk_cmd_pan() {
    move_b(D1, mem_b(postinc(A4)), 8);                       // MOVE.B  (A4)+,D1
    tst_b(mem_b(A5 + trk_channel), 12);                      // TST.B   $01(A5)
    if (bmi()) return tail(entry::game_shared_rts_072AEA);   // BMI.S   game_shared_rts_072AEA
    return tail(entry::trk_cmd_pan_fm);                      // (falls into trk_cmd_pan_fm)
}

// $072AD4 trk_cmd_pan_fm: the pan command goes on: D0 = the track's pan.
void trk_cmd_pan_fm() {
    move_b(D0, mem_b(A5 + trk_pan), 12);     // MOVE.B  $0A(A5),D0
    return tail(entry::trk_cmd_pan_write);   // (falls into trk_cmd_pan_write)
}

// $072AD8 trk_cmd_pan_write: the pan command ends: the new outputs over the kept AMS and FMS
// bits, stored and written unless the channel is taken (then sent with the next voice).
void trk_cmd_pan_write() {
    and_b(D0, trk_pan_keep_mask, 8);                    // ANDI.B  #$37,D0
    or_b(D1, D0, 4);                                    // OR.B    D0,D1
    move_b(mem_b(A5 + trk_pan), D1, 12);                // MOVE.B  D1,$0A(A5)
    move_b(D0, ym_pan_register, 8);                     // MOVE.B  #$B4,D0
    return jmp(entry::snd_fm_write_unless_taken, 10);   // BRA.W   snd_fm_write_unless_taken
}

// $072AEC trk_cmd_detune: operand s, the signed frequency offset.
void trk_cmd_detune() {
    move_b(mem_b(A5 + trk_detune), mem_b(postinc(A4)), 16);   // MOVE.B  (A4)+,$1E(A5)
    return rts();                                             // RTS
}

// $072AF2 trk_cmd_set_marker: operand b into snd_marker, which nothing reads.
void trk_cmd_set_marker() {
    move_b(mem_b(via_a6(snd_marker)), mem_b(postinc(A4)), 16);   // MOVE.B  (A4)+,$07(A6)
    return rts();                                                // RTS
}

// $072AF8 trk_cmd_return: pops the call stack (clearing the slot) and goes on after the
// call's word operand.
void trk_cmd_return() {
    moveq(D0, 0, 4);                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A5 + trk_call_sp), 12);   // MOVE.B  $0D(A5),D0
    movea_l(A4, mem_l(idx_w(A5, D0)), 18);     // MOVEA.L (A5,D0.W),A4
    move_l(mem_l(idx_w(A5, D0)), 0, 26);       // MOVE.L  #0,(A5,D0.W)
    add_w(A4, 2, 8);                           // ADDQ.W  #2,A4
    add_b(D0, 4, 4);                           // ADDQ.B  #4,D0
    move_b(mem_b(A5 + trk_call_sp), D0, 12);   // MOVE.B  D0,$0D(A5)
    return rts();                              // RTS
}

// $072B14 trk_cmd_restore_music: the song saved when song $88 started comes back: the
// header and the music tracks from snd_backup, the DAC track held, every playing FM track
// resting and its voice re-sent $28 - snd_fade_in_count steps quieter, every playing PSG
// track silenced and as much quieter; then a fade-in from $28 steps, the Z80 bus released
// and the update ended.
void trk_cmd_restore_music() {
    lea(A0, via_a6(snd_backup), 8);                                      // LEA     $3A0(A6),A0
    movea_l(A1, A6, 4);                                                  // MOVEA.L A6,A1
    move_w(D0, snd_song_area_size / 4 - 1, 8);                           // MOVE.W  #$87,D0
l_copy:                                                                  // $072B1E
    move_l(mem_l(postinc(A1)), mem_l(postinc(A0)), 20);                  // MOVE.L  (A0)+,(A1)+
    if (dbf(D0)) goto l_copy;                                            // DBF     D0,l_copy
    bset(mem_b(via_a6(snd_music_dac)), trk_bit_taken, 20);               // BSET    #2,$40(A6)
    movea_l(A3, A5, 4);                                                  // MOVEA.L A5,A3
    move_b(D6, trk_restore_volume, 8);                                   // MOVE.B  #$28,D6
    sub_b(D6, mem_b(via_a6(snd_fade_in_count)), 12);                     // SUB.B   $26(A6),D6
    moveq(D7, snd_music_fm_count - 1, 4);                                // MOVEQ   #5,D7
    lea(A5, via_a6(snd_music_fm1), 8);                                   // LEA     $70(A6),A5
l_fm:                                                                    // $072B3A
    btst(mem_b(A5), trk_bit_playing, 12);                                // BTST    #7,(A5)
    if (beq()) goto l_fm_next;                                           // BEQ.S   l_fm_next
    bset(mem_b(A5), trk_bit_resting, 16);                                // BSET    #1,(A5)
    add_b(mem_b(A5 + trk_volume), D6, 16);                               // ADD.B   D6,$09(A5)
    btst(mem_b(A5), trk_bit_taken, 12);                                  // BTST    #2,(A5)
    if (bne()) goto l_fm_next;                                           // BNE.S   l_fm_next
    moveq(D0, 0, 4);                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A5 + trk_voice), 12);                               // MOVE.B  $0B(A5),D0
    movea_l(A1, mem_l(via_a6(snd_music_voices)), 16);                    // MOVEA.L $18(A6),A1
    if (jsr(entry::snd_load_fm_voice, 0x072B58, 0x072B5C, 18)) return;   // BSR.W   snd_load_fm_voice
l_fm_next:                                                               // $072B5C
    add_w(A5, snd_track_size, 12);                                       // ADDA.W  #$30,A5
    if (dbf(D7)) goto l_fm;                                              // DBF     D7,l_fm
    moveq(D7, snd_music_psg_count - 1, 4);                               // MOVEQ   #2,D7
l_psg:                                                                   // $072B66
    btst(mem_b(A5), trk_bit_playing, 12);                                // BTST    #7,(A5)
    if (beq()) goto l_psg_next;                                          // BEQ.S   l_psg_next
    bset(mem_b(A5), trk_bit_resting, 16);                                // BSET    #1,(A5)
    if (jsr(entry::snd_psg_note_off, 0x072B70, 0x072B74, 18)) return;    // BSR.W   snd_psg_note_off
    add_b(mem_b(A5 + trk_volume), D6, 16);                               // ADD.B   D6,$09(A5)
l_psg_next:                                                              // $072B78
    add_w(A5, snd_track_size, 12);                                       // ADDA.W  #$30,A5
    if (dbf(D7)) goto l_psg;                                             // DBF     D7,l_psg
    movea_l(A5, A3, 4);                                                  // MOVEA.L A3,A5
    move_b(mem_b(via_a6(snd_fade_in)), snd_fade_in_running, 16);         // MOVE.B  #$80,$24(A6)
    move_b(mem_b(via_a6(snd_fade_in_count)), trk_restore_volume, 16);    // MOVE.B  #$28,$26(A6)
    clr_b(mem_b(via_a6(snd_music_saved)), 16);                           // CLR.B   $27(A6)
    move_w(mem_w(port::z80_busreq), 0, 20);                              // MOVE.W  #0,($A11100).L
    add_w(A7, 8, 8);                                                     // ADDQ.W  #8,SP
    // (native only, not in the game: read by an FM or PSG track, the two addresses dropped lead back into the frame update's track loop, whose count in D7 the
    // loops above leave at $FFFF: the loop would run on through RAM. The pass ends here instead, as when the DAC track reads the command: the frame update's
    // own return address goes too; changes: flow -> return, A7)
    if (kit_departs((A5.l() & 0xFFFFFF) != snd_music_dac)) add_w(A7, 4, 0);
    return rts();   // RTS
}

// $072B9E trk_cmd_tick_scale: operand b, the track's duration multiplier.
void trk_cmd_tick_scale() {
    move_b(mem_b(A5 + trk_tick_scale), mem_b(postinc(A4)), 16);   // MOVE.B  (A4)+,$02(A5)
    return rts();                                                 // RTS
}

// $072BA4 trk_cmd_volume_fm: operand s added to trk_volume, then the carriers re-sent.
void trk_cmd_volume_fm() {
    move_b(D0, mem_b(postinc(A4)), 8);           // MOVE.B  (A4)+,D0
    add_b(mem_b(A5 + trk_volume), D0, 16);       // ADD.B   D0,$09(A5)
    return jmp(entry::snd_send_fm_volume, 10);   // BRA.W   snd_send_fm_volume
}

// $072BAE trk_cmd_tie: the next note continues the sounding one.
void trk_cmd_tie() {
    bset(mem_b(A5), trk_bit_tie, 16);   // BSET    #4,(A5)
    return rts();                       // RTS
}

// $072BB4 trk_cmd_gate: operand b, frames until each note is released (0 = no gate).
void trk_cmd_gate() {
    move_b(mem_b(A5 + trk_gate_left), mem_b(A4), 16);              // MOVE.B  (A4),$12(A5)
    move_b(mem_b(A5 + trk_gate_reload), mem_b(postinc(A4)), 16);   // MOVE.B  (A4)+,$13(A5)
    return rts();                                                  // RTS
}

// $072BBE trk_cmd_transpose: operand s added to trk_transpose.
void trk_cmd_transpose() {
    move_b(D0, mem_b(postinc(A4)), 8);          // MOVE.B  (A4)+,D0
    add_b(mem_b(A5 + trk_transpose), D0, 16);   // ADD.B   D0,$08(A5)
    return rts();                               // RTS
}

// $072BC6 trk_cmd_tempo: operand b, the tempo and its count.
void trk_cmd_tempo() {
    move_b(mem_b(via_a6(snd_tempo)), mem_b(A4), 16);                  // MOVE.B  (A4),$02(A6)
    move_b(mem_b(via_a6(snd_tempo_count)), mem_b(postinc(A4)), 16);   // MOVE.B  (A4)+,$01(A6)
    return rts();                                                     // RTS
}

// $072BD0 trk_cmd_tick_scale_all: operand b, the duration multiplier of all ten music
// tracks, playing or not.
void trk_cmd_tick_scale_all() {
    lea(A0, via_a6(snd_music_dac), 8);            // LEA     $40(A6),A0
    move_b(D0, mem_b(postinc(A4)), 8);            // MOVE.B  (A4)+,D0
    moveq(D1, snd_track_size, 4);                 // MOVEQ   #$30,D1
    moveq(D2, snd_music_track_count - 1, 4);      // MOVEQ   #9,D2
l_track:                                          // $072BDA
    move_b(mem_b(A0 + trk_tick_scale), D0, 12);   // MOVE.B  D0,$02(A0)
    add_w(A0, D1, 8);                             // ADDA.W  D1,A0
    if (dbf(D2)) goto l_track;                    // DBF     D2,l_track
    return rts();                                 // RTS
}

// $072BE6 trk_cmd_volume_psg: operand s added to trk_volume; nothing is sent.
void trk_cmd_volume_psg() {
    move_b(D0, mem_b(postinc(A4)), 8);       // MOVE.B  (A4)+,D0
    add_b(mem_b(A5 + trk_volume), D0, 16);   // ADD.B   D0,$09(A5)
    return rts();                            // RTS
}

// $072BEE trk_cmd_unlock_effect: the lockable effect may start again.
void trk_cmd_unlock_effect() {
    clr_b(mem_b(via_a6(snd_once_effect_lock)), 16);   // CLR.B   $2C(A6)
    return rts();                                     // RTS
}

// $072BF4 trk_cmd_stop_special: the special FM track ends and keys off; its channel goes
// back to music FM 4 (resting, its voice re-sent) unless effect FM 2 holds it. Ends the
// update. D0.w of the voice load is the key-off's $28 with trk_voice in its low byte.
void trk_cmd_stop_special() {
    bclr(mem_b(A5), trk_bit_playing, 16);                                // BCLR    #7,(A5)
    bclr(mem_b(A5), trk_bit_tie, 16);                                    // BCLR    #4,(A5)
    if (jsr(entry::snd_fm_note_off, 0x072BFC, 0x072C00, 18)) return;     // BSR.W   snd_fm_note_off
    tst_b(mem_b(via_a6(snd_effect_fm2)), 12);                            // TST.B   $250(A6)
    if (bmi()) goto l_end;                                               // BMI.S   l_end
    movea_l(A3, A5, 4);                                                  // MOVEA.L A5,A3
    lea(A5, via_a6(snd_music_fm4), 8);                                   // LEA     $100(A6),A5
    movea_l(A1, mem_l(via_a6(snd_music_voices)), 16);                    // MOVEA.L $18(A6),A1
    bclr(mem_b(A5), trk_bit_taken, 16);                                  // BCLR    #2,(A5)
    bset(mem_b(A5), trk_bit_resting, 16);                                // BSET    #1,(A5)
    move_b(D0, mem_b(A5 + trk_voice), 12);                               // MOVE.B  $0B(A5),D0
    if (jsr(entry::snd_load_fm_voice, 0x072C1C, 0x072C20, 18)) return;   // BSR.W   snd_load_fm_voice
    movea_l(A5, A3, 4);                                                  // MOVEA.L A3,A5
l_end:                                                                   // $072C22
    add_w(A7, 8, 8);                                                     // ADDQ.W  #8,SP
    return rts();                                                        // RTS
}

// $072C26 trk_cmd_set_voice: operand b, the FM voice; loaded from the voice table of the
// track's class (the song's, the effect track's own, the special effect's) unless the
// channel is taken.
void trk_cmd_set_voice() {
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A4)), 8);                       // MOVE.B  (A4)+,D0
    move_b(mem_b(A5 + trk_voice), D0, 12);                   // MOVE.B  D0,$0B(A5)
    btst(mem_b(A5), trk_bit_taken, 12);                      // BTST    #2,(A5)
    if (bne()) return tail(entry::game_shared_rts_072CAA);   // BNE.W   game_shared_rts_072CAA
    movea_l(A1, mem_l(via_a6(snd_music_voices)), 16);        // MOVEA.L $18(A6),A1
    tst_b(mem_b(via_a6(snd_update_mode)), 12);               // TST.B   $0E(A6)
    if (beq()) return tail(entry::snd_load_fm_voice);        // BEQ.S   snd_load_fm_voice
    movea_l(A1, mem_l(A5 + trk_voice_table), 16);            // MOVEA.L $20(A5),A1
    tst_b(mem_b(via_a6(snd_update_mode)), 12);               // TST.B   $0E(A6)
    if (bmi()) return tail(entry::snd_load_fm_voice);        // BMI.S   snd_load_fm_voice
    movea_l(A1, mem_l(via_a6(snd_special_voices)), 16);      // MOVEA.L $20(A6),A1
    return tail(entry::snd_load_fm_voice);                   // (falls into snd_load_fm_voice)
}

// $072D30 trk_cmd_mod_setup: operands wait, speed, step, count; modulation on, the block
// remembered for each later note start.
void trk_cmd_mod_setup() {
    bset(mem_b(A5), trk_bit_modulation, 16);                     // BSET    #3,(A5)
    move_l(mem_l(A5 + trk_mod_ptr), A4, 16);                     // MOVE.L  A4,$14(A5)
    move_b(mem_b(A5 + trk_mod_wait), mem_b(postinc(A4)), 16);    // MOVE.B  (A4)+,$18(A5)
    move_b(mem_b(A5 + trk_mod_speed), mem_b(postinc(A4)), 16);   // MOVE.B  (A4)+,$19(A5)
    move_b(mem_b(A5 + trk_mod_step), mem_b(postinc(A4)), 16);    // MOVE.B  (A4)+,$1A(A5)
    move_b(D0, mem_b(postinc(A4)), 8);                           // MOVE.B  (A4)+,D0
    lsr_b(D0, 1, 8);                                             // LSR.B   #1,D0
    move_b(mem_b(A5 + trk_mod_count), D0, 12);                   // MOVE.B  D0,$1B(A5)
    clr_w(mem_w(A5 + trk_mod_offset), 16);                       // CLR.W   $1C(A5)
    return rts();                                                // RTS
}

// $072D52 trk_cmd_mod_on: modulation on, with the parameters already set.
void trk_cmd_mod_on() {
    bset(mem_b(A5), trk_bit_modulation, 16);   // BSET    #3,(A5)
    return rts();                              // RTS
}

// $072D58 trk_cmd_stop: the track ends: key-off (not from the DAC track) or PSG silence.
// An effect track also clears the effect priority and hands its channel back: FM channel
// 4 to the playing special FM track, another FM channel to its music track if that plays
// (resting, voice re-sent); a PSG channel to the playing special PSG track on $C0 or $E0,
// else to its music track, playing or not (resting; the noise mode written again on
// $E0). Ends the update.
void trk_cmd_stop() {
    bclr(mem_b(A5), trk_bit_playing, 16);                              // BCLR    #7,(A5)
    bclr(mem_b(A5), trk_bit_tie, 16);                                  // BCLR    #4,(A5)
    tst_b(mem_b(A5 + trk_channel), 12);                                // TST.B   $01(A5)
    if (bmi()) goto l_psg_off;                                         // BMI.S   l_psg_off
    tst_b(mem_b(via_a6(snd_dac_updated)), 12);                         // TST.B   $08(A6)
    if (bmi()) goto l_end;                                             // BMI.W   l_end
    if (jsr(entry::snd_fm_note_off, 0x072D6E, 0x072D72, 18)) return;   // BSR.W   snd_fm_note_off
    bra();                                                             // BRA.S   l_silenced
    goto l_silenced;
l_psg_off:                                                              // $072D74
    if (jsr(entry::snd_psg_note_off, 0x072D74, 0x072D78, 18)) return;   // BSR.W   snd_psg_note_off
l_silenced:                                                             // $072D78
    tst_b(mem_b(via_a6(snd_update_mode)), 12);                          // TST.B   $0E(A6)
    if (bpl()) goto l_end;                                              // BPL.W   l_end
    clr_b(mem_b(via_a6(snd_cur_priority)), 16);                         // CLR.B   $00(A6)
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A5 + trk_channel), 12);                            // MOVE.B  $01(A5),D0
    if (bmi()) goto l_psg;                                              // BMI.S   l_psg
    lea(A0, snd_music_track_by_channel, 8);                             // LEA     snd_music_track_by_channel(PC),A0
    movea_l(A3, A5, 4);                                                 // MOVEA.L A5,A3
    cmp_b(D0, ym_shared_channel, 8);                                    // CMPI.B  #4,D0
    if (bne()) goto l_music_fm;                                         // BNE.S   l_music_fm
    tst_b(mem_b(via_a6(snd_special_fm)), 12);                           // TST.B   $340(A6)
    if (bpl()) goto l_music_fm;                                         // BPL.S   l_music_fm
    lea(A5, via_a6(snd_special_fm), 8);                                 // LEA     $340(A6),A5
    movea_l(A1, mem_l(via_a6(snd_special_voices)), 16);                 // MOVEA.L $20(A6),A1
    bra();                                                              // BRA.S   l_fm_receiver
    goto l_fm_receiver;
l_music_fm:                                                              // $072DA8
    sub_b(D0, 2, 4);                                                     // SUBQ.B  #2,D0
    lsl_b(D0, 2, 10);                                                    // LSL.B   #2,D0
    movea_l(A5, mem_l(idx_w(A0, D0)), 18);                               // MOVEA.L (A0,D0.W),A5
    tst_b(mem_b(A5), 8);                                                 // TST.B   (A5)
    if (bpl()) goto l_back;                                              // BPL.S   l_back
    movea_l(A1, mem_l(via_a6(snd_music_voices)), 16);                    // MOVEA.L $18(A6),A1
l_fm_receiver:                                                           // $072DB8
    bclr(mem_b(A5), trk_bit_taken, 16);                                  // BCLR    #2,(A5)
    bset(mem_b(A5), trk_bit_resting, 16);                                // BSET    #1,(A5)
    move_b(D0, mem_b(A5 + trk_voice), 12);                               // MOVE.B  $0B(A5),D0
    if (jsr(entry::snd_load_fm_voice, 0x072DC4, 0x072DC8, 18)) return;   // BSR.W   snd_load_fm_voice
l_back:                                                                  // $072DC8
    movea_l(A5, A3, 4);                                                  // MOVEA.L A3,A5
    bra();                                                               // BRA.S   l_end
    goto l_end;
l_psg:                                                          // $072DCC
    lea(A0, via_a6(snd_special_psg), 8);                        // LEA     $370(A6),A0
    tst_b(mem_b(A0), 8);                                        // TST.B   (A0)
    if (bpl()) goto l_music_psg;                                // BPL.S   l_music_psg
    cmp_b(D0, psg_channel_noise, 8);                            // CMPI.B  #$E0,D0
    if (beq()) goto l_psg_receiver;                             // BEQ.S   l_psg_receiver
    cmp_b(D0, psg_channel_tone3, 8);                            // CMPI.B  #$C0,D0
    if (beq()) goto l_psg_receiver;                             // BEQ.S   l_psg_receiver
l_music_psg:                                                    // $072DE0
    lea(A0, snd_music_track_by_channel, 8);                     // LEA     snd_music_track_by_channel(PC),A0
    lsr_b(D0, 3, 12);                                           // LSR.B   #3,D0
    movea_l(A0, mem_l(idx_w(A0, D0)), 18);                      // MOVEA.L (A0,D0.W),A0
l_psg_receiver:                                                 // $072DEA
    bclr(mem_b(A0), trk_bit_taken, 16);                         // BCLR    #2,(A0)
    bset(mem_b(A0), trk_bit_resting, 16);                       // BSET    #1,(A0)
    cmp_b(mem_b(A0 + trk_channel), psg_channel_noise, 16);      // CMPI.B  #$E0,$01(A0)
    if (bne()) goto l_end;                                      // BNE.S   l_end
    move_b(mem_b(port::psg), mem_b(A0 + trk_algo_noise), 24);   // MOVE.B  $1F(A0),($C00011).L
l_end:                                                          // $072E02
    add_w(A7, 8, 8);                                            // ADDQ.W  #8,SP
    return rts();                                               // RTS
}

// $072E06 trk_cmd_psg_noise: operand b, the noise mode: the track moves to the noise
// channel and writes the mode unless the channel is taken.
void trk_cmd_psg_noise() {
    move_b(mem_b(A5 + trk_channel), psg_channel_noise, 16);       // MOVE.B  #$E0,$01(A5)
    move_b(mem_b(A5 + trk_algo_noise), mem_b(postinc(A4)), 16);   // MOVE.B  (A4)+,$1F(A5)
    btst(mem_b(A5), trk_bit_taken, 12);                           // BTST    #2,(A5)
    if (bne()) goto l_rts;                                        // BNE.S   l_rts
    move_b(mem_b(port::psg), mem_b(A4 - 1), 24);                  // MOVE.B  -1(A4),($C00011).L
l_rts:                                                            // $072E1E
    return rts();                                                 // RTS
}

// $072E20 trk_cmd_mod_off: modulation off.
void trk_cmd_mod_off() {
    bclr(mem_b(A5), trk_bit_modulation, 16);   // BCLR    #3,(A5)
    return rts();                              // RTS
}

// $072E26 trk_cmd_psg_envelope: operand b, the PSG volume envelope (0 = none).
void trk_cmd_psg_envelope() {
    move_b(mem_b(A5 + trk_voice), mem_b(postinc(A4)), 16);   // MOVE.B  (A4)+,$0B(A5)
    return rts();                                            // RTS
}

// $072E2C trk_cmd_jump: operand w, a signed offset read byte by byte; the data goes on at
// the offset's address + 1 + offset.
void trk_cmd_jump() {
    move_b(D0, mem_b(postinc(A4)), 8);   // MOVE.B  (A4)+,D0
    lsl_w(D0, 8, 22);                    // LSL.W   #8,D0
    move_b(D0, mem_b(postinc(A4)), 8);   // MOVE.B  (A4)+,D0
    lea(A4, idx_w(A4, D0, -1), 12);      // LEA     -1(A4,D0.W),A4
    return rts();                        // RTS
}

// $072E38 trk_cmd_loop: operands n, c, w. Loop counter n starts at c when it is 0 and
// counts down once per pass; the data jumps by w until it reaches 0 (c passes in all),
// then goes on after w.
void trk_cmd_loop() {
    moveq(D0, 0, 4);                                           // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A4)), 8);                         // MOVE.B  (A4)+,D0
    move_b(D1, mem_b(postinc(A4)), 8);                         // MOVE.B  (A4)+,D1
    tst_b(mem_b(idx_w(A5, D0, trk_loop_counters)), 14);        // TST.B   $24(A5,D0.W)
    if (bne()) goto l_counting;                                // BNE.S   l_counting
    move_b(mem_b(idx_w(A5, D0, trk_loop_counters)), D1, 14);   // MOVE.B  D1,$24(A5,D0.W)
l_counting:                                                    // $072E48
    sub_b(mem_b(idx_w(A5, D0, trk_loop_counters)), 1, 18);     // SUBQ.B  #1,$24(A5,D0.W)
    if (bne()) return tail(entry::trk_cmd_jump);               // BNE.S   trk_cmd_jump
    add_w(A4, 2, 8);                                           // ADDQ.W  #2,A4
    return rts();                                              // RTS
}

// $072E52 trk_cmd_call: operand w; pushes the address of w on the track's call stack and
// jumps by it.
void trk_cmd_call() {
    moveq(D0, 0, 4);                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A5 + trk_call_sp), 12);   // MOVE.B  $0D(A5),D0
    sub_b(D0, 4, 4);                           // SUBQ.B  #4,D0
    move_l(mem_l(idx_w(A5, D0)), A4, 18);      // MOVE.L  A4,(A5,D0.W)
    move_b(mem_b(A5 + trk_call_sp), D0, 12);   // MOVE.B  D0,$0D(A5)
    return jmp(entry::trk_cmd_jump, 10);       // BRA.S   trk_cmd_jump
}

// $072E64 trk_cmd_fast_release: the fastest release on operators 1 and 4 of the first FM
// channel (part I registers $88 and $8C), whichever track reads it.
// followed by: data
void trk_cmd_fast_release() {
    move_b(D0, ym_release_op1_register, 8);                               // MOVE.B  #$88,D0
    move_b(D1, ym_fastest_release, 8);                                    // MOVE.B  #$F,D1
    if (jsr(entry::snd_ym_write_part1, 0x072E6C, 0x072E70, 18)) return;   // BSR.W   snd_ym_write_part1
    move_b(D0, ym_release_op4_register, 8);                               // MOVE.B  #$8C,D0
    move_b(D1, ym_fastest_release, 8);                                    // MOVE.B  #$F,D1
    return jmp(entry::snd_ym_write_part1, 10);                            // BRA.W   snd_ym_write_part1
}

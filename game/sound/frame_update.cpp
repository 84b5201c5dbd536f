// frame_update.cpp — the sound driver's pass of one frame: the Z80 bus hand-over, pause
// and resume, tempo and fades, the request queue with its priority rule, the dispatch
// of the chosen id, the track steps in slot order, and request $E1 (a sample played by
// the Z80 while the driver waits).
#include "game_ram.h"   // snd_next_id, snd_queue, snd_pause_state
#include "kit.h"
#include "sound/sound.h"
#include "sound/sound_start.h"
#include "sound/tracks.h"
#include "system/services.h"   // port::z80_busreq

using namespace kit;

// $071B4C snd_update_frame: take the Z80 bus (giving it back and asking again while the
// Z80 reports busy), then either the pause handling or tempo, fades, the queue, the
// chosen sound's start and every playing track, music first, then the effects, then
// the special effects. Ends in snd_release_z80_bus.
void snd_update_frame() {
l_request:                                               // $071B4C
    move_w(mem_w(port::z80_busreq), 0x0100, 20);         // MOVE.W  #$100,($A11100).L
    nop();                                               // NOP
    nop();                                               // NOP
    nop();                                               // NOP
l_wait_grant:                                            // $071B5A
    btst(mem_b(port::z80_busreq), 0, 20);                // BTST    #0,($A11100).L
    if (bne()) goto l_wait_grant;                        // BNE.S   l_wait_grant
    btst(mem_b(snd_z80_status), snd_z80_busy_bit, 20);   // BTST    #7,($A01FFD).L
    if (beq()) goto l_ready;                             // BEQ.S   l_ready
    move_w(mem_w(port::z80_busreq), 0, 20);              // MOVE.W  #0,($A11100).L
    nop();                                               // NOP
    nop();                                               // NOP
    nop();                                               // NOP
    nop();                                               // NOP
    nop();                                               // NOP
    bra();                                               // BRA.S   l_request
    goto l_request;
l_ready:                                                                 // $071B82
    lea(A6, snd_state, 12);                                              // LEA     ($FFF000).L,A6
    clr_b(mem_b(via_a6(snd_update_mode)), 16);                           // CLR.B   $0E(A6)
    tst_b(mem_b(via_a6(snd_pause_state)), 12);                           // TST.B   $03(A6)
    if (bne()) return tail(entry::snd_pause_resume);                     // BNE.W   snd_pause_resume
    sub_b(mem_b(via_a6(snd_tempo_count)), 1, 16);                        // SUBQ.B  #1,$01(A6)
    if (bne()) goto l_no_tempo_step;                                     // BNE.S   l_no_tempo_step
    if (jsr(entry::snd_tempo_step, 0x071B9A, 0x071B9E, 18)) return;      // BSR.W   snd_tempo_step
l_no_tempo_step:                                                         // $071B9E
    tst_b(mem_b(via_a6(snd_fade_out_count)), 12);                        // TST.B   $04(A6)
    if (beq()) goto l_no_fade_out;                                       // BEQ.S   l_no_fade_out
    if (jsr(entry::snd_fade_out_step, 0x071BA4, 0x071BA8, 18)) return;   // BSR.W   snd_fade_out_step
l_no_fade_out:                                                           // $071BA8
    tst_b(mem_b(via_a6(snd_fade_in)), 12);                               // TST.B   $24(A6)
    if (beq()) goto l_no_fade_in;                                        // BEQ.S   l_no_fade_in
    if (jsr(entry::snd_fade_in_step, 0x071BAE, 0x071BB2, 18)) return;    // BSR.W   snd_fade_in_step
l_no_fade_in:                                                            // $071BB2
    // Slots A and B as one word: a request in slot C alone waits.
    tst_w(mem_w(via_a6(snd_queue)), 12);                                    // TST.W   $0A(A6)
    if (beq()) goto l_queue_empty;                                          // BEQ.S   l_queue_empty
    if (jsr(entry::snd_process_queue, 0x071BB8, 0x071BBC, 18)) return;      // BSR.W   snd_process_queue
l_queue_empty:                                                              // $071BBC
    cmp_b(mem_b(via_a6(snd_next_id)), snd_next_id_none, 16);                // CMPI.B  #$80,$09(A6)
    if (beq()) goto l_nothing_chosen;                                       // BEQ.S   l_nothing_chosen
    if (jsr(entry::snd_play_request, 0x071BC4, 0x071BC8, 18)) return;       // BSR.W   snd_play_request
l_nothing_chosen:                                                           // $071BC8
    lea(A5, via_a6(snd_music_dac), 8);                                      // LEA     $40(A6),A5
    tst_b(mem_b(A5), 8);                                                    // TST.B   (A5)
    if (bpl()) goto l_dac_done;                                             // BPL.S   l_dac_done
    if (jsr(entry::snd_update_dac_track, 0x071BD0, 0x071BD4, 18)) return;   // BSR.W   snd_update_dac_track
l_dac_done:                                                                 // $071BD4
    clr_b(mem_b(via_a6(snd_dac_updated)), 16);                              // CLR.B   $08(A6)
    moveq(D7, snd_music_fm_count - 1, 4);                                   // MOVEQ   #5,D7
l_music_fm:                                                                 // $071BDA
    add_w(A5, snd_track_size, 12);                                          // ADDA.W  #$30,A5
    tst_b(mem_b(A5), 8);                                                    // TST.B   (A5)
    if (bpl()) goto l_music_fm_next;                                        // BPL.S   l_music_fm_next
    if (jsr(entry::snd_update_fm_track, 0x071BE2, 0x071BE6, 18)) return;    // BSR.W   snd_update_fm_track
l_music_fm_next:                                                            // $071BE6
    if (dbf(D7)) goto l_music_fm;                                           // DBF     D7,l_music_fm
    moveq(D7, snd_music_psg_count - 1, 4);                                  // MOVEQ   #2,D7
l_music_psg:                                                                // $071BEC
    add_w(A5, snd_track_size, 12);                                          // ADDA.W  #$30,A5
    tst_b(mem_b(A5), 8);                                                    // TST.B   (A5)
    if (bpl()) goto l_music_psg_next;                                       // BPL.S   l_music_psg_next
    if (jsr(entry::snd_update_psg_track, 0x071BF4, 0x071BF8, 18)) return;   // BSR.W   snd_update_psg_track
l_music_psg_next:                                                           // $071BF8
    if (dbf(D7)) goto l_music_psg;                                          // DBF     D7,l_music_psg
    move_b(mem_b(via_a6(snd_update_mode)), snd_mode_effect, 16);            // MOVE.B  #$80,$0E(A6)
    moveq(D7, snd_effect_fm_count - 1, 4);                                  // MOVEQ   #2,D7
l_effect_fm:                                                                // $071C04
    add_w(A5, snd_track_size, 12);                                          // ADDA.W  #$30,A5
    tst_b(mem_b(A5), 8);                                                    // TST.B   (A5)
    if (bpl()) goto l_effect_fm_next;                                       // BPL.S   l_effect_fm_next
    if (jsr(entry::snd_update_fm_track, 0x071C0C, 0x071C10, 18)) return;    // BSR.W   snd_update_fm_track
l_effect_fm_next:                                                           // $071C10
    if (dbf(D7)) goto l_effect_fm;                                          // DBF     D7,l_effect_fm
    moveq(D7, snd_effect_psg_count - 1, 4);                                 // MOVEQ   #2,D7
l_effect_psg:                                                               // $071C16
    add_w(A5, snd_track_size, 12);                                          // ADDA.W  #$30,A5
    tst_b(mem_b(A5), 8);                                                    // TST.B   (A5)
    if (bpl()) goto l_effect_psg_next;                                      // BPL.S   l_effect_psg_next
    if (jsr(entry::snd_update_psg_track, 0x071C1E, 0x071C22, 18)) return;   // BSR.W   snd_update_psg_track
l_effect_psg_next:                                                          // $071C22
    if (dbf(D7)) goto l_effect_psg;                                         // DBF     D7,l_effect_psg
    move_b(mem_b(via_a6(snd_update_mode)), snd_mode_special, 16);           // MOVE.B  #$40,$0E(A6)
    add_w(A5, snd_track_size, 12);                                          // ADDA.W  #$30,A5
    tst_b(mem_b(A5), 8);                                                    // TST.B   (A5)
    if (bpl()) goto l_special_fm_done;                                      // BPL.S   l_special_fm_done
    if (jsr(entry::snd_update_fm_track, 0x071C34, 0x071C38, 18)) return;    // BSR.W   snd_update_fm_track
l_special_fm_done:                                                          // $071C38
    add_w(A5, snd_track_size, 12);                                          // ADDA.W  #$30,A5
    tst_b(mem_b(A5), 8);                                                    // TST.B   (A5)
    if (bpl()) goto l_special_psg_done;                                     // BPL.S   l_special_psg_done
    if (jsr(entry::snd_update_psg_track, 0x071C40, 0x071C44, 18)) return;   // BSR.W   snd_update_psg_track
l_special_psg_done:                                                         // $071C44
    return tail(entry::snd_release_z80_bus);                                // (falls into snd_release_z80_bus)
}

// $071C44 snd_release_z80_bus: the end of every pass.
void snd_release_z80_bus() {
    move_w(mem_w(port::z80_busreq), 0, 20);   // MOVE.W  #0,($A11100).L
    return rts();                             // RTS
}

// $071E50 snd_pause_resume: entered with the flags of the pause byte's test. A resume
// request (negative) gives the playing FM tracks whose channel is their own their pan
// back; a new pause request silences all six FM channels (outputs off, then every
// operator keyed off) and the PSG; while paused, nothing. The pass ends here.
void snd_pause_resume() {
    if (bmi()) goto l_resume;                                             // BMI.S   l_resume
    cmp_b(mem_b(via_a6(snd_pause_state)), snd_paused, 16);                // CMPI.B  #2,$03(A6)
    if (beq()) goto l_done;                                               // BEQ.S   l_done
    move_b(mem_b(via_a6(snd_pause_state)), snd_paused, 16);               // MOVE.B  #2,$03(A6)
    moveq(D1, 0, 4);                                                      // MOVEQ   #0,D1
    move_b(D0, ym_pan_register, 8);                                       // MOVE.B  #$B4,D0
    moveq(D3, 2, 4);                                                      // MOVEQ   #2,D3
l_outputs:                                                                // $071E68
    if (jsr(entry::snd_ym_write_part1, 0x071E68, 0x071E6C, 18)) return;   // BSR.W   snd_ym_write_part1
    if (jsr(entry::snd_ym_write_part2, 0x071E6C, 0x071E70, 18)) return;   // BSR.W   snd_ym_write_part2
    add_b(D0, 1, 4);                                                      // ADDQ.B  #1,D0
    if (dbf(D3)) goto l_outputs;                                          // DBF     D3,l_outputs
    moveq(D0, ym_key_register, 4);                                        // MOVEQ   #$28,D0
    moveq(D3, 2, 4);                                                      // MOVEQ   #2,D3
l_keys:                                                                   // $071E7A
    // Channel D3 of part I, then the same channel of part II.
    move_b(D1, D3, 4);                                                      // MOVE.B  D3,D1
    if (jsr(entry::snd_ym_write_part1, 0x071E7C, 0x071E80, 18)) return;     // BSR.W   snd_ym_write_part1
    add_b(D1, 4, 4);                                                        // ADDQ.B  #4,D1
    if (jsr(entry::snd_ym_write_part1, 0x071E82, 0x071E86, 18)) return;     // BSR.W   snd_ym_write_part1
    if (dbf(D3)) goto l_keys;                                               // DBF     D3,l_keys
    if (jsr(entry::snd_psg_silence_all, 0x071E8A, 0x071E8E, 18)) return;    // BSR.W   snd_psg_silence_all
l_done:                                                                     // $071E8E
    return jmp(entry::snd_release_z80_bus, 10);                             // BRA.W   snd_release_z80_bus
l_resume:                                                                   // $071E92
    clr_b(mem_b(via_a6(snd_pause_state)), 16);                              // CLR.B   $03(A6)
    lea(A5, via_a6(snd_music_dac), 8);                                      // LEA     $40(A6),A5
    moveq(D4, snd_music_fm_count, 4);                                       // MOVEQ   #6,D4
l_music:                                                                    // $071E9C
    btst(mem_b(A5), trk_bit_playing, 12);                                   // BTST    #7,(A5)
    if (beq()) goto l_music_next;                                           // BEQ.S   l_music_next
    btst(mem_b(A5), trk_bit_taken, 12);                                     // BTST    #2,(A5)
    if (bne()) goto l_music_next;                                           // BNE.S   l_music_next
    move_b(D0, ym_pan_register, 8);                                         // MOVE.B  #$B4,D0
    move_b(D1, mem_b(A5 + trk_pan), 12);                                    // MOVE.B  $0A(A5),D1
    if (jsr(entry::snd_fm_write_channel, 0x071EB0, 0x071EB4, 18)) return;   // BSR.W   snd_fm_write_channel
l_music_next:                                                               // $071EB4
    add_w(A5, snd_track_size, 12);                                          // ADDA.W  #$30,A5
    if (dbf(D4)) goto l_music;                                              // DBF     D4,l_music
    lea(A5, via_a6(snd_effect_fm1), 8);                                     // LEA     $220(A6),A5
    moveq(D4, snd_effect_fm_count - 1, 4);                                  // MOVEQ   #2,D4
l_effects:                                                                  // $071EC2
    btst(mem_b(A5), trk_bit_playing, 12);                                   // BTST    #7,(A5)
    if (beq()) goto l_effects_next;                                         // BEQ.S   l_effects_next
    btst(mem_b(A5), trk_bit_taken, 12);                                     // BTST    #2,(A5)
    if (bne()) goto l_effects_next;                                         // BNE.S   l_effects_next
    move_b(D0, ym_pan_register, 8);                                         // MOVE.B  #$B4,D0
    move_b(D1, mem_b(A5 + trk_pan), 12);                                    // MOVE.B  $0A(A5),D1
    if (jsr(entry::snd_fm_write_channel, 0x071ED6, 0x071EDA, 18)) return;   // BSR.W   snd_fm_write_channel
l_effects_next:                                                             // $071EDA
    add_w(A5, snd_track_size, 12);                                          // ADDA.W  #$30,A5
    if (dbf(D4)) goto l_effects;                                            // DBF     D4,l_effects
    lea(A5, via_a6(snd_special_fm), 8);                                     // LEA     $340(A6),A5
    btst(mem_b(A5), trk_bit_playing, 12);                                   // BTST    #7,(A5)
    if (beq()) goto l_special_done;                                         // BEQ.S   l_special_done
    btst(mem_b(A5), trk_bit_taken, 12);                                     // BTST    #2,(A5)
    if (bne()) goto l_special_done;                                         // BNE.S   l_special_done
    move_b(D0, ym_pan_register, 8);                                         // MOVE.B  #$B4,D0
    move_b(D1, mem_b(A5 + trk_pan), 12);                                    // MOVE.B  $0A(A5),D1
    if (jsr(entry::snd_fm_write_channel, 0x071EFA, 0x071EFE, 18)) return;   // BSR.W   snd_fm_write_channel
l_special_done:                                                             // $071EFE
    return jmp(entry::snd_release_z80_bus, 10);                             // BRA.W   snd_release_z80_bus
}

// $071F02 snd_process_queue: slots A, B, C in turn, each read and cleared. An id of $81
// or more whose priority (priority table, index (id - $81) & $7F) reaches the current
// one is chosen when nothing is chosen yet; once one is, the later ones go back into
// slot A for the next frame. D3 carries the priority; it is kept when below $80.
void snd_process_queue() {
    movea_l(A0, mem_l(snd_priority_table), 20);                // MOVEA.L (snd_priority_table).L,A0
    lea(A1, via_a6(snd_queue), 8);                             // LEA     $0A(A6),A1
    move_b(D3, mem_b(A6), 8);                                  // MOVE.B  (A6),D3
    moveq(D4, 2, 4);                                           // MOVEQ   #2,D4
l_slot:                                                        // $071F10
    move_b(D0, mem_b(A1), 8);                                  // MOVE.B  (A1),D0
    move_b(D1, D0, 4);                                         // MOVE.B  D0,D1
    clr_b(mem_b(postinc(A1)), 12);                             // CLR.B   (A1)+
    cmp_b(D0, snd_id_first, 8);                                // CMPI.B  #$81,D0
    if (bcs()) goto l_next;                                    // BCS.S   l_next
    cmp_b(mem_b(via_a6(snd_next_id)), snd_next_id_none, 16);   // CMPI.B  #$80,$09(A6)
    if (beq()) goto l_choose;                                  // BEQ.S   l_choose
    move_b(mem_b(via_a6(snd_queue_a)), D0, 12);                // MOVE.B  D0,$0A(A6)
    bra();                                                     // BRA.S   l_next
    goto l_next;
l_choose:                                         // $071F2A
    sub_b(D1, snd_id_first, 8);                   // SUBI.B  #$81,D1
    and_w(D1, snd_priority_index_mask, 8);        // ANDI.W  #$7F,D1
    move_b(D2, mem_b(idx_w(A0, D1)), 14);         // MOVE.B  (A0,D1.W),D2
    cmp_b(D2, D3, 4);                             // CMP.B   D3,D2
    if (bcs()) goto l_next;                       // BCS.S   l_next
    move_b(D3, D2, 4);                            // MOVE.B  D2,D3
    move_b(mem_b(via_a6(snd_next_id)), D0, 12);   // MOVE.B  D0,$09(A6)
l_next:                                           // $071F40
    if (dbf(D4)) goto l_slot;                     // DBF     D4,l_slot
    tst_b(D3, 4);                                 // TST.B   D3
    if (bmi()) goto l_done;                       // BMI.S   l_done
    move_b(mem_b(A6), D3, 8);                     // MOVE.B  D3,(A6)
l_done:                                           // $071F4A
    return rts();                                 // RTS
}

// $071F4C snd_play_request: D7 = the chosen id; 0 stops all sound, $01-$7F start
// nothing and stay chosen, every other id is taken ($80 again) and started by its range:
// songs, effects, special effects, driver requests; $E5-$FF start nothing.
void snd_play_request() {
    moveq(D7, 0, 4);                                            // MOVEQ   #0,D7
    move_b(D7, mem_b(via_a6(snd_next_id)), 12);                 // MOVE.B  $09(A6),D7
    if (beq()) return tail(entry::snd_stop_all);                // BEQ.W   snd_stop_all
    if (bpl()) goto l_rts;                                      // BPL.S   l_rts
    move_b(mem_b(via_a6(snd_next_id)), snd_next_id_none, 16);   // MOVE.B  #$80,$09(A6)
    cmp_b(D7, snd_id_music_last, 8);                            // CMPI.B  #$9F,D7
    if (bls()) return tail(entry::snd_play_music);              // BLS.W   snd_play_music
    cmp_b(D7, snd_id_effect_first, 8);                          // CMPI.B  #$A0,D7
    if (bcs()) goto l_rts;                                      // BCS.S   l_rts
    cmp_b(D7, snd_id_effect_last, 8);                           // CMPI.B  #$CF,D7
    if (bls()) return tail(entry::snd_play_effect);             // BLS.W   snd_play_effect
    cmp_b(D7, snd_id_special_first, 8);                         // CMPI.B  #$D0,D7
    if (bcs()) goto l_rts;                                      // BCS.S   l_rts
    cmp_b(D7, snd_id_request_first, 8);                         // CMPI.B  #$E0,D7
    if (bcs()) return tail(entry::snd_play_special_effect);     // BCS.W   snd_play_special_effect
    cmp_b(D7, snd_id_request_last, 8);                          // CMPI.B  #$E4,D7
    if (bhi()) goto l_rts;                                      // BHI.S   l_rts
    return jmp(entry::snd_request_dispatch, 10);                // BRA.W   snd_request_dispatch
l_rts:                                                          // $071F8C
    return rts();                                               // RTS
}

// $071F8E snd_request_dispatch: D7 = id $E0-$E4; one branch per id in the table behind.
void snd_request_dispatch() {
    sub_b(D7, snd_id_request_first, 8);                                 // SUBI.B  #$E0,D7
    lsl_w(D7, 2, 10);                                                   // LSL.W   #2,D7
    return jmp_dyn(addr(idx_w(entry::sndreq_fade_out.addr, D7)), 14);   // JMP     sndreq_fade_out(PC,D7.W)
}

// $071F98 sndreq_fade_out: request $E0.
void sndreq_fade_out() {
    return jmp(entry::snd_fade_out_start, 10);   // BRA.W   snd_fade_out_start
}

// $071F9C sndreq_sample: request $E1.
void sndreq_sample() {
    return jmp(entry::snd_cmd_dac_sample, 10);   // BRA.W   snd_cmd_dac_sample
}

// $071FA0 sndreq_tempo_fast: request $E2.
void sndreq_tempo_fast() {
    return jmp(entry::snd_tempo_fast, 10);   // BRA.W   snd_tempo_fast
}

// $071FA4 sndreq_tempo_normal: request $E3.
void sndreq_tempo_normal() {
    return jmp(entry::snd_tempo_normal, 10);   // BRA.W   snd_tempo_normal
}

// $071FA8 sndreq_stop: request $E4.
void sndreq_stop() {
    return jmp(entry::snd_stop_all, 10);   // BRA.W   snd_stop_all
}

// $071FAC snd_cmd_dac_sample: request $E1. Asks the Z80 for sample $88, lets it have the
// bus and waits about 2.2 seconds (18 x 65,536 passes); then drops the return address
// into the frame update, so the pass ends here and goes straight back to its caller.
void snd_cmd_dac_sample() {
    move_b(mem_b(snd_z80_request), snd_sample_request_id, 20);   // MOVE.B  #$88,($A01FFF).L
    move_w(mem_w(port::z80_busreq), 0, 20);                      // MOVE.W  #0,($A11100).L
    move_w(D1, 0x11, 8);                                         // MOVE.W  #$11,D1
l_outer:                                                         // $071FC0
    move_w(D0, 0xFFFF, 8);                                       // MOVE.W  #$FFFF,D0
l_inner:                                                         // $071FC4
    nop();                                                       // NOP
    if (dbf(D0)) goto l_inner;                                   // DBF     D0,l_inner
    if (dbf(D1)) goto l_outer;                                   // DBF     D1,l_outer
    add_w(A7, 4, 8);                                             // ADDQ.W  #4,SP
    return rts();                                                // RTS
}

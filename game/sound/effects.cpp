// effects.cpp — sound effects and special effects: their starts, which fill the effect
// or special tracks from the EffectHeader and take the channels they play on away from
// the tracks of lower classes, and the two stops of the fade-out start, which give the
// channels back.
#include "kit.h"
#include "sound/sound.h"
#include "sound/sound_start.h"
#include "sound/tracks.h"   // the PSG routines, track slots and psg_silence

using namespace kit;

// $0721C6 snd_play_effect: D7 = effect id $A0-$CF. Dropped (priority cleared) while a
// song is saved or a fade runs; $B5 alternates with $CE; $A7 is not restarted while its
// lock is set. Each track of the header takes its channel from the music track on it and
// fills the effect slot for that channel; a track on PSG tone 3 silences tone 3 and the
// noise channel first. Then the special tracks lose the channels that effects now hold.
void snd_play_effect() {
    tst_b(mem_b(via_a6(snd_music_saved)), 12);                                 // TST.B   $27(A6)
    if (bne()) goto l_drop;                                                    // BNE.W   l_drop
    tst_b(mem_b(via_a6(snd_fade_out_count)), 12);                              // TST.B   4(A6)
    if (bne()) goto l_drop;                                                    // BNE.W   l_drop
    tst_b(mem_b(via_a6(snd_fade_in)), 12);                                     // TST.B   $24(A6)
    if (bne()) goto l_drop;                                                    // BNE.W   l_drop
    cmp_b(D7, snd_id_alt_effect, 8);                                           // CMPI.B  #$B5,D7
    if (bne()) goto l_not_alternating;                                         // BNE.S   l_not_alternating
    tst_b(mem_b(via_a6(snd_alt_effect_toggle)), 12);                           // TST.B   $2B(A6)
    if (bne()) goto l_toggle;                                                  // BNE.S   l_toggle
    move_b(D7, snd_id_alt_effect_2, 8);                                        // MOVE.B  #$CE,D7
l_toggle:                                                                      // $0721EE
    bchg(mem_b(via_a6(snd_alt_effect_toggle)), 0, 20);                         // BCHG    #0,$2B(A6)
l_not_alternating:                                                             // $0721F4
    cmp_b(D7, snd_id_once_effect, 8);                                          // CMPI.B  #$A7,D7
    if (bne()) goto l_not_locked;                                              // BNE.S   l_not_locked
    tst_b(mem_b(via_a6(snd_once_effect_lock)), 12);                            // TST.B   $2C(A6)
    if (bne()) goto l_rts;                                                     // BNE.W   l_rts
    move_b(mem_b(via_a6(snd_once_effect_lock)), snd_once_effect_locked, 16);   // MOVE.B  #$80,$2C(A6)
l_not_locked:                                                                  // $072208
    movea_l(A0, mem_l(snd_effect_table), 20);                                  // MOVEA.L (snd_effect_table).L,A0
    sub_b(D7, snd_id_effect_first, 8);                                         // SUBI.B  #$A0,D7
    lsl_w(D7, 2, 10);                                                          // LSL.W   #2,D7
    movea_l(A3, mem_l(idx_w(A0, D7)), 18);                                     // MOVEA.L (A0,D7.W),A3
    // D1 voice table, D5 tick scale, D7 tracks left, D6 call-stack top.
    movea_l(A1, A3, 4);                  // MOVEA.L A3,A1
    moveq(D1, 0, 4);                     // MOVEQ   #0,D1
    move_w(D1, mem_w(postinc(A1)), 8);   // MOVE.W  (A1)+,D1
    add_l(D1, A3, 8);                    // ADD.L   A3,D1
    move_b(D5, mem_b(postinc(A1)), 8);   // MOVE.B  (A1)+,D5
    moveq(D7, 0, 4);                     // MOVEQ   #0,D7
    move_b(D7, mem_b(postinc(A1)), 8);   // MOVE.B  (A1)+,D7
    sub_b(D7, 1, 4);                     // SUBQ.B  #1,D7
    moveq(D6, trk_call_stack_top, 4);    // MOVEQ   #$30,D6
l_track:                                 // $07222A
    // D3 = the channel's index into the two channel tables.
    moveq(D3, 0, 4);                                    // MOVEQ   #0,D3
    move_b(D3, mem_b(A1 + effect_entry_channel), 12);   // MOVE.B  1(A1),D3
    move_b(D4, D3, 4);                                  // MOVE.B  D3,D4
    if (bmi()) goto l_psg;                              // BMI.S   l_psg
    sub_w(D3, snd_first_effect_fm_channel, 4);          // SUBQ.W  #2,D3
    lsl_w(D3, 2, 10);                                   // LSL.W   #2,D3
    lea(A5, snd_music_track_by_channel, 8);             // LEA     snd_music_track_by_channel(PC),A5
    movea_l(A5, mem_l(idx_w(A5, D3)), 18);              // MOVEA.L (A5,D3.W),A5
    bset(mem_b(A5), trk_bit_taken, 16);                 // BSET    #2,(A5)
    bra();                                              // BRA.S   l_fill
    goto l_fill;
l_psg:                                                               // $072246
    lsr_w(D3, 3, 12);                                                // LSR.W   #3,D3
    lea(A5, snd_music_track_by_channel, 8);                          // LEA     snd_music_track_by_channel(PC),A5
    movea_l(A5, mem_l(idx_w(A5, D3)), 18);                           // MOVEA.L (A5,D3.W),A5
    bset(mem_b(A5), trk_bit_taken, 16);                              // BSET    #2,(A5)
    cmp_b(D4, psg_tone3_channel, 8);                                 // CMPI.B  #$C0,D4
    if (bne()) goto l_fill;                                          // BNE.S   l_fill
    move_b(mem_b(port::psg), psg_tone3_channel | psg_silence, 20);   // MOVE.B  #$DF,($C00011).L
    move_b(mem_b(port::psg), psg_noise_channel | psg_silence, 20);   // MOVE.B  #$FF,($C00011).L
l_fill:                                                              // $07226A
    lea(A5, snd_effect_track_by_channel, 8);                         // LEA     snd_effect_track_by_channel(PC),A5
    movea_l(A5, mem_l(idx_w(A5, D3)), 18);                           // MOVEA.L (A5,D3.W),A5
    movea_l(A2, A5, 4);                                              // MOVEA.L A5,A2
    moveq(D0, snd_track_longs - 1, 4);                               // MOVEQ   #$B,D0
l_clear:                                                             // $072276
    clr_l(mem_l(postinc(A2)), 20);                                   // CLR.L   (A2)+
    if (dbf(D0)) goto l_clear;                                       // DBF     D0,l_clear
    move_w(mem_w(A5), mem_w(postinc(A1)), 12);                       // MOVE.W  (A1)+,(A5)
    move_b(mem_b(A5 + trk_tick_scale), D5, 12);                      // MOVE.B  D5,2(A5)
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_w(D0, mem_w(postinc(A1)), 8);                               // MOVE.W  (A1)+,D0
    add_l(D0, A3, 8);                                                // ADD.L   A3,D0
    move_l(mem_l(A5 + trk_data_ptr), D0, 16);                        // MOVE.L  D0,4(A5)
    move_w(mem_w(A5 + trk_transpose), mem_w(postinc(A1)), 16);       // MOVE.W  (A1)+,8(A5)
    move_b(mem_b(A5 + trk_dur_left), trk_start_duration, 16);        // MOVE.B  #1,$E(A5)
    move_b(mem_b(A5 + trk_call_sp), D6, 12);                         // MOVE.B  D6,$D(A5)
    tst_b(mem_b(A5 + trk_channel), 12);                              // TST.B   1(A5)
    if (bmi()) goto l_next;                                          // BMI.S   l_next
    move_b(mem_b(A5 + trk_pan), trk_start_pan, 16);                  // MOVE.B  #$C0,$A(A5)
    move_l(mem_l(A5 + trk_voice_table), D1, 16);                     // MOVE.L  D1,$20(A5)
l_next:                                                              // $0722AA
    if (dbf(D7)) goto l_track;                                       // DBF     D7,l_track
    tst_b(mem_b(via_a6(snd_effect_fm2)), 12);                        // TST.B   $250(A6)
    if (bpl()) goto l_fm2_free;                                      // BPL.S   l_fm2_free
    bset(mem_b(via_a6(snd_special_fm)), trk_bit_taken, 20);          // BSET    #2,$340(A6)
l_fm2_free:                                                          // $0722BA
    tst_b(mem_b(via_a6(snd_effect_psg3)), 12);                       // TST.B   $310(A6)
    if (bpl()) goto l_psg3_free;                                     // BPL.S   l_psg3_free
    bset(mem_b(via_a6(snd_special_psg)), trk_bit_taken, 20);         // BSET    #2,$370(A6)
l_psg3_free:                                                         // $0722C6
    return rts();                                                    // RTS
l_drop:                                                              // $0722C8
    clr_b(mem_b(A6), 12);                                            // CLR.B   (A6)
l_rts:                                                               // $0722CA
    return rts();                                                    // RTS
}

// $07230C snd_play_special_effect: D7 = special id $D0-$DF. Dropped (priority kept)
// while a song is saved or a fade runs. An FM entry fills the special FM track and takes
// music FM 4, a PSG entry the special PSG track and music PSG 3. The special tracks are
// held at once when an effect plays on their channels; then the PSG gets the last
// entry's channel silenced, on that channel and the one its bit 5 pairs it with.
void snd_play_special_effect() {
    tst_b(mem_b(via_a6(snd_music_saved)), 12);               // TST.B   $27(A6)
    if (bne()) goto l_rts;                                   // BNE.W   l_rts
    tst_b(mem_b(via_a6(snd_fade_out_count)), 12);            // TST.B   4(A6)
    if (bne()) goto l_rts;                                   // BNE.W   l_rts
    tst_b(mem_b(via_a6(snd_fade_in)), 12);                   // TST.B   $24(A6)
    if (bne()) goto l_rts;                                   // BNE.W   l_rts
    movea_l(A0, mem_l(snd_special_table), 20);               // MOVEA.L (snd_special_table).L,A0
    sub_b(D7, snd_id_special_first, 8);                      // SUBI.B  #$D0,D7
    lsl_w(D7, 2, 10);                                        // LSL.W   #2,D7
    movea_l(A3, mem_l(idx_w(A0, D7)), 18);                   // MOVEA.L (A0,D7.W),A3
    movea_l(A1, A3, 4);                                      // MOVEA.L A3,A1
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_w(D0, mem_w(postinc(A1)), 8);                       // MOVE.W  (A1)+,D0
    add_l(D0, A3, 8);                                        // ADD.L   A3,D0
    move_l(mem_l(via_a6(snd_special_voices)), D0, 16);       // MOVE.L  D0,$20(A6)
    move_b(D5, mem_b(postinc(A1)), 8);                       // MOVE.B  (A1)+,D5
    moveq(D7, 0, 4);                                         // MOVEQ   #0,D7
    move_b(D7, mem_b(postinc(A1)), 8);                       // MOVE.B  (A1)+,D7
    sub_b(D7, 1, 4);                                         // SUBQ.B  #1,D7
    moveq(D6, trk_call_stack_top, 4);                        // MOVEQ   #$30,D6
l_track:                                                     // $07234A
    move_b(D4, mem_b(A1 + effect_entry_channel), 12);        // MOVE.B  1(A1),D4
    if (bmi()) goto l_psg;                                   // BMI.S   l_psg
    bset(mem_b(via_a6(snd_music_fm4)), trk_bit_taken, 20);   // BSET    #2,$100(A6)
    lea(A5, via_a6(snd_special_fm), 8);                      // LEA     $340(A6),A5
    bra();                                                   // BRA.S   l_fill
    goto l_fill;
l_psg:                                                           // $07235C
    bset(mem_b(via_a6(snd_music_psg3)), trk_bit_taken, 20);      // BSET    #2,$1F0(A6)
    lea(A5, via_a6(snd_special_psg), 8);                         // LEA     $370(A6),A5
l_fill:                                                          // $072366
    movea_l(A2, A5, 4);                                          // MOVEA.L A5,A2
    moveq(D0, snd_track_longs - 1, 4);                           // MOVEQ   #$B,D0
l_clear:                                                         // $07236A
    clr_l(mem_l(postinc(A2)), 20);                               // CLR.L   (A2)+
    if (dbf(D0)) goto l_clear;                                   // DBF     D0,l_clear
    move_w(mem_w(A5), mem_w(postinc(A1)), 12);                   // MOVE.W  (A1)+,(A5)
    move_b(mem_b(A5 + trk_tick_scale), D5, 12);                  // MOVE.B  D5,2(A5)
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_w(D0, mem_w(postinc(A1)), 8);                           // MOVE.W  (A1)+,D0
    add_l(D0, A3, 8);                                            // ADD.L   A3,D0
    move_l(mem_l(A5 + trk_data_ptr), D0, 16);                    // MOVE.L  D0,4(A5)
    move_w(mem_w(A5 + trk_transpose), mem_w(postinc(A1)), 16);   // MOVE.W  (A1)+,8(A5)
    move_b(mem_b(A5 + trk_dur_left), trk_start_duration, 16);    // MOVE.B  #1,$E(A5)
    move_b(mem_b(A5 + trk_call_sp), D6, 12);                     // MOVE.B  D6,$D(A5)
    tst_b(D4, 4);                                                // TST.B   D4
    if (bmi()) goto l_next;                                      // BMI.S   l_next
    move_b(mem_b(A5 + trk_pan), trk_start_pan, 16);              // MOVE.B  #$C0,$A(A5)
l_next:                                                          // $072398
    if (dbf(D7)) goto l_track;                                   // DBF     D7,l_track
    tst_b(mem_b(via_a6(snd_effect_fm2)), 12);                    // TST.B   $250(A6)
    if (bpl()) goto l_fm2_free;                                  // BPL.S   l_fm2_free
    bset(mem_b(via_a6(snd_special_fm)), trk_bit_taken, 20);      // BSET    #2,$340(A6)
l_fm2_free:                                                      // $0723A8
    tst_b(mem_b(via_a6(snd_effect_psg3)), 12);                   // TST.B   $310(A6)
    if (bpl()) goto l_rts;                                       // BPL.S   l_rts
    bset(mem_b(via_a6(snd_special_psg)), trk_bit_taken, 20);     // BSET    #2,$370(A6)
    or_b(D4, psg_silence, 8);                                    // ORI.B   #$1F,D4
    move_b(mem_b(port::psg), D4, 16);                            // MOVE.B  D4,($C00011).L
    bchg(D4, psg_channel_select_bit, 12);                        // BCHG    #5,D4
    move_b(mem_b(port::psg), D4, 16);                            // MOVE.B  D4,($C00011).L
l_rts:                                                           // $0723C8
    return rts();                                                // RTS
    // followed by: untranslated code (22 bytes that no entry reaches, up to
    // snd_stop_effects)
}

// $0723E0 snd_stop_effects: every effect track stopped, its channel keyed off or
// silenced and given to its next holder: FM channel 4 and PSG tone 3 / noise to the
// special track when it plays, else to the music track on the channel. The holder rests
// until its next note; an FM holder gets its voice again, a noise holder its noise mode.
void snd_stop_effects() {
    clr_b(mem_b(A6), 12);                                              // CLR.B   (A6)
    lea(A3, via_a6(snd_effect_fm1), 8);                                // LEA     $220(A6),A3
    moveq(D7, snd_effect_fm_count + snd_effect_psg_count - 1, 4);      // MOVEQ   #5,D7
l_track:                                                               // $0723E8
    movea_l(A5, A3, 4);                                                // MOVEA.L A3,A5
    tst_b(mem_b(A5), 8);                                               // TST.B   (A5)
    if (bpl()) goto l_next;                                            // BPL.W   l_next
    bclr(mem_b(A5), trk_bit_playing, 16);                              // BCLR    #7,(A5)
    moveq(D3, 0, 4);                                                   // MOVEQ   #0,D3
    move_b(D3, mem_b(A5 + trk_channel), 12);                           // MOVE.B  1(A5),D3
    if (bmi()) goto l_psg;                                             // BMI.S   l_psg
    if (jsr(entry::snd_fm_note_off, 0x0723FC, 0x072400, 18)) return;   // BSR.W   snd_fm_note_off
    movea_l(A1, mem_l(via_a6(snd_music_voices)), 16);                  // MOVEA.L $18(A6),A1
    cmp_b(D3, snd_special_fm_channel, 8);                              // CMPI.B  #4,D3
    if (bne()) goto l_fm_music;                                        // BNE.S   l_fm_music
    tst_b(mem_b(via_a6(snd_special_fm)), 12);                          // TST.B   $340(A6)
    if (bpl()) goto l_fm_music;                                        // BPL.S   l_fm_music
    lea(A5, via_a6(snd_special_fm), 8);                                // LEA     $340(A6),A5
    movea_l(A1, mem_l(via_a6(snd_special_voices)), 16);                // MOVEA.L $20(A6),A1
    bra();                                                             // BRA.S   l_fm_give
    goto l_fm_give;
l_fm_music:                                                              // $07241A
    sub_b(D3, snd_first_effect_fm_channel, 4);                           // SUBQ.B  #2,D3
    lsl_b(D3, 2, 10);                                                    // LSL.B   #2,D3
    lea(A0, snd_music_track_by_channel, 8);                              // LEA     snd_music_track_by_channel(PC),A0
    movea_l(A5, mem_l(idx_w(A0, D3)), 18);                               // MOVEA.L (A0,D3.W),A5
l_fm_give:                                                               // $072426
    bclr(mem_b(A5), trk_bit_taken, 16);                                  // BCLR    #2,(A5)
    bset(mem_b(A5), trk_bit_resting, 16);                                // BSET    #1,(A5)
    moveq(D0, 0, 4);                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A5 + trk_voice), 12);                               // MOVE.B  $B(A5),D0
    if (jsr(entry::snd_load_fm_voice, 0x072434, 0x072438, 18)) return;   // BSR.W   snd_load_fm_voice
    bra();                                                               // BRA.S   l_next
    goto l_next;
l_psg:                                                                  // $07243A
    if (jsr(entry::snd_psg_note_off, 0x07243A, 0x07243E, 18)) return;   // BSR.W   snd_psg_note_off
    // Tone 3 and noise ($C0, $E0: bit 6 set) go to the special PSG track when it plays.
    btst(D3, psg_channel_high_bit, 10);          // BTST    #6,D3
    if (beq()) goto l_psg_music;                 // BEQ.S   l_psg_music
    tst_b(mem_b(via_a6(snd_special_psg)), 12);   // TST.B   $370(A6)
    if (bpl()) goto l_psg_music;                 // BPL.S   l_psg_music
    lea(A5, via_a6(snd_special_psg), 8);         // LEA     $370(A6),A5
    bra();                                       // BRA.S   l_psg_give
    goto l_psg_give;
l_psg_music:                                                    // $072450
    lsr_b(D3, 3, 12);                                           // LSR.B   #3,D3
    lea(A0, snd_music_track_by_channel, 8);                     // LEA     snd_music_track_by_channel(PC),A0
    movea_l(A5, mem_l(idx_w(A0, D3)), 18);                      // MOVEA.L (A0,D3.W),A5
l_psg_give:                                                     // $07245A
    bclr(mem_b(A5), trk_bit_taken, 16);                         // BCLR    #2,(A5)
    bset(mem_b(A5), trk_bit_resting, 16);                       // BSET    #1,(A5)
    cmp_b(mem_b(A5 + trk_channel), psg_noise_channel, 16);      // CMPI.B  #$E0,1(A5)
    if (bne()) goto l_next;                                     // BNE.S   l_next
    move_b(mem_b(port::psg), mem_b(A5 + trk_algo_noise), 24);   // MOVE.B  $1F(A5),($C00011).L
l_next:                                                         // $072472
    add_w(A3, snd_track_size, 12);                              // ADDA.W  #$30,A3
    if (dbf(D7)) goto l_track;                                  // DBF     D7,l_track
    return rts();                                               // RTS
}

// $07247C snd_stop_special_effects: each special track that plays is stopped; unless an
// effect holds its channel, the channel is keyed off or silenced and music FM 4 or PSG 3
// gets it back, resting, with its voice or (on the noise channel) its noise mode again.
void snd_stop_special_effects() {
    lea(A5, via_a6(snd_special_fm), 8);                               // LEA     $340(A6),A5
    tst_b(mem_b(A5), 8);                                              // TST.B   (A5)
    if (bpl()) goto l_psg;                                            // BPL.S   l_psg
    bclr(mem_b(A5), trk_bit_playing, 16);                             // BCLR    #7,(A5)
    btst(mem_b(A5), trk_bit_taken, 12);                               // BTST    #2,(A5)
    if (bne()) goto l_psg;                                            // BNE.S   l_psg
    if (jsr(entry::snd_fm_key_off, 0x07248E, 0x072492, 18)) return;   // BSR.W   snd_fm_key_off
    lea(A5, via_a6(snd_music_fm4), 8);                                // LEA     $100(A6),A5
    bclr(mem_b(A5), trk_bit_taken, 16);                               // BCLR    #2,(A5)
    bset(mem_b(A5), trk_bit_resting, 16);                             // BSET    #1,(A5)
    tst_b(mem_b(A5), 8);                                              // TST.B   (A5)
    if (bpl()) goto l_psg;                                            // BPL.S   l_psg
    movea_l(A1, mem_l(via_a6(snd_music_voices)), 16);                 // MOVEA.L $18(A6),A1
    // The key-off left D0 = $28: its upper bytes are clear for the voice number.
    move_b(D0, mem_b(A5 + trk_voice), 12);                                     // MOVE.B  $B(A5),D0
    if (jsr(entry::snd_load_fm_voice, 0x0724AA, 0x0724AE, 18)) return;         // BSR.W   snd_load_fm_voice
l_psg:                                                                         // $0724AE
    lea(A5, via_a6(snd_special_psg), 8);                                       // LEA     $370(A6),A5
    tst_b(mem_b(A5), 8);                                                       // TST.B   (A5)
    if (bpl()) goto l_done;                                                    // BPL.S   l_done
    bclr(mem_b(A5), trk_bit_playing, 16);                                      // BCLR    #7,(A5)
    btst(mem_b(A5), trk_bit_taken, 12);                                        // BTST    #2,(A5)
    if (bne()) goto l_done;                                                    // BNE.S   l_done
    if (jsr(entry::snd_psg_silence_channel, 0x0724C0, 0x0724C4, 18)) return;   // BSR.W   snd_psg_silence_channel
    lea(A5, via_a6(snd_music_psg3), 8);                                        // LEA     $1F0(A6),A5
    bclr(mem_b(A5), trk_bit_taken, 16);                                        // BCLR    #2,(A5)
    bset(mem_b(A5), trk_bit_resting, 16);                                      // BSET    #1,(A5)
    tst_b(mem_b(A5), 8);                                                       // TST.B   (A5)
    if (bpl()) goto l_done;                                                    // BPL.S   l_done
    cmp_b(mem_b(A5 + trk_channel), psg_noise_channel, 16);                     // CMPI.B  #$E0,1(A5)
    if (bne()) goto l_done;                                                    // BNE.S   l_done
    move_b(mem_b(port::psg), mem_b(A5 + trk_algo_noise), 24);                  // MOVE.B  $1F(A5),($C00011).L
l_done:                                                                        // $0724E4
    return rts();                                                              // RTS
}

// song_start.cpp — starting a song: song $88 saving the song that plays, the reset of
// the song's part of the block, the tracks filled from the SongHeader, the sixth FM
// channel set up for FM or for the DAC, the music channels that effects hold marked,
// and the channels the new song owns keyed off. Also the FM silencing shared with
// stopping all sound.
#include "game_ram.h"
#include "kit.h"
#include "sound/sound.h"
#include "sound/sound_start.h"
#include "sound/tracks.h"   // the PSG routines
#include "system/services.h"

using namespace kit;

// $071FD2 snd_play_music: D7 = song id $81-$9F. Song $88 first saves the song that
// plays (unless one is saved already, when the request is dropped); any other song
// abandons a saved one. Then the reset, the tempo, one SndTrack per track of the header,
// the sixth FM channel, the held bits, and a key-off of every music channel it may use.
// Ends by dropping the return address into the frame update: the pass ends here.
void snd_play_music() {
    cmp_b(D7, snd_id_saving_song, 8);            // CMPI.B  #$88,D7
    if (bne()) goto l_other_song;                // BNE.S   l_other_song
    tst_b(mem_b(via_a6(snd_music_saved)), 12);   // TST.B   $27(A6)
    if (bne()) goto l_end;                       // BNE.W   l_end
    // The song that plays gives its channels back before it is saved, and the effects
    // end at once.
    lea(A5, via_a6(snd_music_dac), 8);                            // LEA     $40(A6),A5
    moveq(D0, 9, 4);                                              // MOVEQ   #9,D0
l_unhold_music:                                                   // $071FE6
    bclr(mem_b(A5), trk_bit_taken, 16);                           // BCLR    #2,(A5)
    add_w(A5, snd_track_size, 12);                                // ADDA.W  #$30,A5
    if (dbf(D0)) goto l_unhold_music;                             // DBF     D0,l_unhold_music
    lea(A5, via_a6(snd_effect_fm1), 8);                           // LEA     $220(A6),A5
    moveq(D0, 5, 4);                                              // MOVEQ   #5,D0
l_stop_effects:                                                   // $071FF8
    bclr(mem_b(A5), trk_bit_playing, 16);                         // BCLR    #7,(A5)
    add_w(A5, snd_track_size, 12);                                // ADDA.W  #$30,A5
    if (dbf(D0)) goto l_stop_effects;                             // DBF     D0,l_stop_effects
    clr_b(mem_b(A6), 12);                                         // CLR.B   (A6)
    movea_l(A0, A6, 4);                                           // MOVEA.L A6,A0
    lea(A1, via_a6(snd_backup), 8);                               // LEA     $3A0(A6),A1
    move_w(D0, snd_song_area_longs - 1, 8);                       // MOVE.W  #$87,D0
l_save:                                                           // $072010
    move_l(mem_l(postinc(A1)), mem_l(postinc(A0)), 20);           // MOVE.L  (A0)+,(A1)+
    if (dbf(D0)) goto l_save;                                     // DBF     D0,l_save
    move_b(mem_b(via_a6(snd_music_saved)), snd_song_saved, 16);   // MOVE.B  #$80,$27(A6)
    clr_b(mem_b(A6), 12);                                         // CLR.B   (A6)
    bra();                                                        // BRA.S   l_reset
    goto l_reset;
l_other_song:                                                               // $072020
    clr_b(mem_b(via_a6(snd_music_saved)), 16);                              // CLR.B   $27(A6)
    clr_b(mem_b(via_a6(snd_fade_in_count)), 16);                            // CLR.B   $26(A6)
l_reset:                                                                    // $072028
    if (jsr(entry::snd_reset_keep_state, 0x072028, 0x07202C, 18)) return;   // BSR.W   snd_reset_keep_state
    movea_l(A4, mem_l(snd_fast_tempo_table), 20);                           // MOVEA.L (snd_fast_tempo_table).L,A4
    sub_b(D7, snd_id_first, 8);                                             // SUBI.B  #$81,D7
    move_b(mem_b(via_a6(snd_song_tempo_fast)), mem_b(idx_w(A4, D7)), 22);   // MOVE.B (A4,D7.W),$29(A6)
    movea_l(A4, mem_l(snd_music_table), 20);                                // MOVEA.L (snd_music_table).L,A4
    lsl_w(D7, 2, 10);                                                       // LSL.W   #2,D7
    movea_l(A4, mem_l(idx_w(A4, D7)), 18);                                  // MOVEA.L (A4,D7.W),A4
    moveq(D0, 0, 4);                                                        // MOVEQ   #0,D0
    move_w(D0, mem_w(A4 + song_voices), 8);                                 // MOVE.W  (A4),D0
    add_l(D0, A4, 8);                                                       // ADD.L   A4,D0
    move_l(mem_l(via_a6(snd_music_voices)), D0, 16);                        // MOVE.L  D0,$18(A6)
    move_b(D0, mem_b(A4 + song_tempo), 12);                                 // MOVE.B  5(A4),D0
    move_b(mem_b(via_a6(snd_song_tempo)), D0, 12);                          // MOVE.B  D0,$28(A6)
    tst_b(mem_b(via_a6(snd_fast_tempo_on)), 12);                            // TST.B   $2A(A6)
    if (beq()) goto l_tempo;                                                // BEQ.S   l_tempo
    move_b(D0, mem_b(via_a6(snd_song_tempo_fast)), 12);                     // MOVE.B  $29(A6),D0
l_tempo:                                                                    // $072064
    move_b(mem_b(via_a6(snd_tempo)), D0, 12);                               // MOVE.B  D0,2(A6)
    move_b(mem_b(via_a6(snd_tempo_count)), D0, 12);                         // MOVE.B  D0,1(A6)
    // What every track of the song starts with: D4 tick scale, D5 first duration, D6
    // call-stack top (the PSG tracks too, also when the song has no FM track), D1 pan.
    movea_l(A3, A4, 4);                                          // MOVEA.L A4,A3
    add_w(A4, song_fm_entries, 8);                               // ADDQ.W  #6,A4
    move_b(D4, mem_b(A3 + song_tick_scale), 12);                 // MOVE.B  4(A3),D4
    moveq(D5, trk_start_duration, 4);                            // MOVEQ   #1,D5
    moveq(D6, trk_call_stack_top, 4);                            // MOVEQ   #$30,D6
    moveq(D7, 0, 4);                                             // MOVEQ   #0,D7
    move_b(D7, mem_b(A3 + song_fm_count), 12);                   // MOVE.B  2(A3),D7
    if (beq()) goto l_psg_tracks;                                // BEQ.W   l_psg_tracks
    sub_b(D7, 1, 4);                                             // SUBQ.B  #1,D7
    move_b(D1, trk_start_pan, 8);                                // MOVE.B  #$C0,D1
    lea(A1, via_a6(snd_music_dac), 8);                           // LEA     $40(A6),A1
    lea(A2, snd_fm_channel_table, 8);                            // LEA     snd_fm_channel_table(PC),A2
l_fm_track:                                                      // $072090
    bset(mem_b(A1), trk_bit_playing, 16);                        // BSET    #7,(A1)
    move_b(mem_b(A1 + trk_channel), mem_b(postinc(A2)), 16);     // MOVE.B  (A2)+,1(A1)
    move_b(mem_b(A1 + trk_tick_scale), D4, 12);                  // MOVE.B  D4,2(A1)
    move_b(mem_b(A1 + trk_call_sp), D6, 12);                     // MOVE.B  D6,$D(A1)
    move_b(mem_b(A1 + trk_pan), D1, 12);                         // MOVE.B  D1,$A(A1)
    move_b(mem_b(A1 + trk_dur_left), D5, 12);                    // MOVE.B  D5,$E(A1)
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_w(D0, mem_w(postinc(A4)), 8);                           // MOVE.W  (A4)+,D0
    add_l(D0, A3, 8);                                            // ADD.L   A3,D0
    move_l(mem_l(A1 + trk_data_ptr), D0, 16);                    // MOVE.L  D0,4(A1)
    move_w(mem_w(A1 + trk_transpose), mem_w(postinc(A4)), 16);   // MOVE.W  (A4)+,8(A1)
    add_w(A1, snd_track_size, 12);                               // ADDA.W  #$30,A1
    if (dbf(D7)) goto l_fm_track;                                // DBF     D7,l_fm_track
    // The sixth FM channel: an FM channel of its own in a song of seven FM/DAC tracks,
    // else the DAC's, keyed off and at its quietest, to both speakers.
    cmp_b(mem_b(A3 + song_fm_count), song_fm_count_all, 16);              // CMPI.B  #7,2(A3)
    if (bne()) goto l_dac_channel;                                        // BNE.S   l_dac_channel
    moveq(D0, ym_dac_register, 4);                                        // MOVEQ   #$2B,D0
    moveq(D1, 0, 4);                                                      // MOVEQ   #0,D1
    if (jsr(entry::snd_ym_write_part1, 0x0720CA, 0x0720CE, 18)) return;   // BSR.W   snd_ym_write_part1
    bra();                                                                // BRA.W   l_psg_tracks
    goto l_psg_tracks;
l_dac_channel:                                                            // $0720D2
    moveq(D0, ym_key_register, 4);                                        // MOVEQ   #$28,D0
    moveq(D1, ym_fm6_key_code, 4);                                        // MOVEQ   #6,D1
    if (jsr(entry::snd_ym_write_part1, 0x0720D6, 0x0720DA, 18)) return;   // BSR.W   snd_ym_write_part1
    move_b(D0, ym_total_level_register + 2, 8);                           // MOVE.B  #$42,D0
    moveq(D1, ym_total_level_min, 4);                                     // MOVEQ   #$7F,D1
    if (jsr(entry::snd_ym_write_part2, 0x0720E0, 0x0720E4, 18)) return;   // BSR.W   snd_ym_write_part2
    move_b(D0, ym_total_level_register + 0x0A, 8);                        // MOVE.B  #$4A,D0
    moveq(D1, ym_total_level_min, 4);                                     // MOVEQ   #$7F,D1
    if (jsr(entry::snd_ym_write_part2, 0x0720EA, 0x0720EE, 18)) return;   // BSR.W   snd_ym_write_part2
    move_b(D0, ym_total_level_register + 6, 8);                           // MOVE.B  #$46,D0
    moveq(D1, ym_total_level_min, 4);                                     // MOVEQ   #$7F,D1
    if (jsr(entry::snd_ym_write_part2, 0x0720F4, 0x0720F8, 18)) return;   // BSR.W   snd_ym_write_part2
    move_b(D0, ym_total_level_register + 0x0E, 8);                        // MOVE.B  #$4E,D0
    moveq(D1, ym_total_level_min, 4);                                     // MOVEQ   #$7F,D1
    if (jsr(entry::snd_ym_write_part2, 0x0720FE, 0x072102, 18)) return;   // BSR.W   snd_ym_write_part2
    move_b(D0, ym_pan_register + 2, 8);                                   // MOVE.B  #$B6,D0
    move_b(D1, trk_start_pan, 8);                                         // MOVE.B  #$C0,D1
    if (jsr(entry::snd_ym_write_part2, 0x07210A, 0x07210E, 18)) return;   // BSR.W   snd_ym_write_part2
l_psg_tracks:                                                             // $07210E
    moveq(D7, 0, 4);                                                      // MOVEQ   #0,D7
    move_b(D7, mem_b(A3 + song_psg_count), 12);                           // MOVE.B  3(A3),D7
    if (beq()) goto l_held;                                               // BEQ.S   l_held
    sub_b(D7, 1, 4);                                                      // SUBQ.B  #1,D7
    lea(A1, via_a6(snd_music_psg1), 8);                                   // LEA     $190(A6),A1
    lea(A2, snd_psg_channel_table, 8);                                    // LEA     snd_psg_channel_table(PC),A2
l_psg_track:                                                              // $072120
    bset(mem_b(A1), trk_bit_playing, 16);                                 // BSET    #7,(A1)
    move_b(mem_b(A1 + trk_channel), mem_b(postinc(A2)), 16);              // MOVE.B  (A2)+,1(A1)
    move_b(mem_b(A1 + trk_tick_scale), D4, 12);                           // MOVE.B  D4,2(A1)
    move_b(mem_b(A1 + trk_call_sp), D6, 12);                              // MOVE.B  D6,$D(A1)
    move_b(mem_b(A1 + trk_dur_left), D5, 12);                             // MOVE.B  D5,$E(A1)
    moveq(D0, 0, 4);                                                      // MOVEQ   #0,D0
    move_w(D0, mem_w(postinc(A4)), 8);                                    // MOVE.W  (A4)+,D0
    add_l(D0, A3, 8);                                                     // ADD.L   A3,D0
    move_l(mem_l(A1 + trk_data_ptr), D0, 16);                             // MOVE.L  D0,4(A1)
    move_w(mem_w(A1 + trk_transpose), mem_w(postinc(A4)), 16);            // MOVE.W  (A4)+,8(A1)
    move_b(D0, mem_b(postinc(A4)), 8);                                    // MOVE.B  (A4)+,D0
    move_b(mem_b(A1 + trk_voice), mem_b(postinc(A4)), 16);                // MOVE.B  (A4)+,$B(A1)
    add_w(A1, snd_track_size, 12);                                        // ADDA.W  #$30,A1
    if (dbf(D7)) goto l_psg_track;                                        // DBF     D7,l_psg_track
l_held:                                                                   // $072150
    // The music tracks on the channels of the effects that play keep stepping unheard.
    lea(A0, via_a6(snd_effect_fm1), 8);                             // LEA     $220(A6),A0
    moveq(D7, snd_effect_fm_count + snd_effect_psg_count - 1, 4);   // MOVEQ   #5,D7
l_effect_track:                                                     // $072156
    tst_b(mem_b(A0), 8);                                            // TST.B   (A0)
    if (bpl()) goto l_effect_next;                                  // BPL.S   l_effect_next
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + trk_channel), 12);                        // MOVE.B  1(A0),D0
    if (bmi()) goto l_effect_psg;                                   // BMI.S   l_effect_psg
    sub_b(D0, snd_first_effect_fm_channel, 4);                      // SUBQ.B  #2,D0
    lsl_b(D0, 2, 10);                                               // LSL.B   #2,D0
    bra();                                                          // BRA.S   l_effect_hold
    goto l_effect_hold;
l_effect_psg:                                                 // $072168
    lsr_b(D0, 3, 12);                                         // LSR.B   #3,D0
l_effect_hold:                                                // $07216A
    lea(A1, snd_music_track_by_channel, 8);                   // LEA     snd_music_track_by_channel(PC),A1
    movea_l(A1, mem_l(idx_w(A1, D0)), 18);                    // MOVEA.L (A1,D0.W),A1
    bset(mem_b(A1), trk_bit_taken, 16);                       // BSET    #2,(A1)
l_effect_next:                                                // $072176
    add_w(A0, snd_track_size, 12);                            // ADDA.W  #$30,A0
    if (dbf(D7)) goto l_effect_track;                         // DBF     D7,l_effect_track
    tst_b(mem_b(via_a6(snd_special_fm)), 12);                 // TST.B   $340(A6)
    if (bpl()) goto l_no_special_fm;                          // BPL.S   l_no_special_fm
    bset(mem_b(via_a6(snd_music_fm4)), trk_bit_taken, 20);    // BSET    #2,$100(A6)
l_no_special_fm:                                              // $07218A
    tst_b(mem_b(via_a6(snd_special_psg)), 12);                // TST.B   $370(A6)
    if (bpl()) goto l_no_special_psg;                         // BPL.S   l_no_special_psg
    bset(mem_b(via_a6(snd_music_psg3)), trk_bit_taken, 20);   // BSET    #2,$1F0(A6)
l_no_special_psg:                                             // $072196
    // Key-off of every FM and silence of every PSG music channel the song may use.
    lea(A5, via_a6(snd_music_fm1), 8);                                  // LEA     $70(A6),A5
    moveq(D4, snd_music_fm_count - 1, 4);                               // MOVEQ   #5,D4
l_fm_off:                                                               // $07219C
    if (jsr(entry::snd_fm_note_off, 0x07219C, 0x0721A0, 18)) return;    // BSR.W   snd_fm_note_off
    add_w(A5, snd_track_size, 12);                                      // ADDA.W  #$30,A5
    if (dbf(D4)) goto l_fm_off;                                         // DBF     D4,l_fm_off
    moveq(D4, snd_music_psg_count - 1, 4);                              // MOVEQ   #2,D4
l_psg_off:                                                              // $0721AA
    if (jsr(entry::snd_psg_note_off, 0x0721AA, 0x0721AE, 18)) return;   // BSR.W   snd_psg_note_off
    add_w(A5, snd_track_size, 12);                                      // ADDA.W  #$30,A5
    if (dbf(D4)) goto l_psg_off;                                        // DBF     D4,l_psg_off
l_end:                                                                  // $0721B6
    add_w(A7, 4, 8);                                                    // ADDQ.W  #4,SP
    return rts();                                                       // RTS
}

// $07256A snd_fm_silence_all: every FM channel keyed off (2, 6, 1, 5, 0, 4), then every
// operator's total level of both parts at its quietest, register by register.
void snd_fm_silence_all() {
    moveq(D0, ym_key_register, 4);                                        // MOVEQ   #$28,D0
    moveq(D3, 2, 4);                                                      // MOVEQ   #2,D3
l_key_off:                                                                // $07256E
    move_b(D1, D3, 4);                                                    // MOVE.B  D3,D1
    if (jsr(entry::snd_ym_write_part1, 0x072570, 0x072574, 18)) return;   // BSR.W   snd_ym_write_part1
    add_b(D1, 4, 4);                                                      // ADDQ.B  #4,D1
    if (jsr(entry::snd_ym_write_part1, 0x072576, 0x07257A, 18)) return;   // BSR.W   snd_ym_write_part1
    if (dbf(D3)) goto l_key_off;                                          // DBF     D3,l_key_off
    // Registers $40, $44, $48, $4C, then $41 ... of one channel code in both parts.
    moveq(D0, ym_total_level_register, 4);                                // MOVEQ   #$40,D0
    moveq(D1, ym_total_level_min, 4);                                     // MOVEQ   #$7F,D1
    moveq(D4, 2, 4);                                                      // MOVEQ   #2,D4
l_channel:                                                                // $072584
    moveq(D3, 3, 4);                                                      // MOVEQ   #3,D3
l_operator:                                                               // $072586
    if (jsr(entry::snd_ym_write_part1, 0x072586, 0x07258A, 18)) return;   // BSR.W   snd_ym_write_part1
    if (jsr(entry::snd_ym_write_part2, 0x07258A, 0x07258E, 18)) return;   // BSR.W   snd_ym_write_part2
    add_w(D0, 4, 4);                                                      // ADDQ.W  #4,D0
    if (dbf(D3)) goto l_operator;                                         // DBF     D3,l_operator
    sub_b(D0, 0x0F, 8);                                                   // SUBI.B  #$F,D0
    if (dbf(D4)) goto l_channel;                                          // DBF     D4,l_channel
    return rts();                                                         // RTS
}

// $0725CA snd_reset_keep_state: the header and the ten music tracks cleared, except the
// current priority, the saved-song flag, the tempo choice, the fade-in count and queue
// slots A and B; no id waits; both chips silent.
void snd_reset_keep_state() {
    move_b(D1, mem_b(A6), 8);                                              // MOVE.B  (A6),D1
    move_b(D2, mem_b(via_a6(snd_music_saved)), 12);                        // MOVE.B  $27(A6),D2
    move_b(D3, mem_b(via_a6(snd_fast_tempo_on)), 12);                      // MOVE.B  $2A(A6),D3
    move_b(D4, mem_b(via_a6(snd_fade_in_count)), 12);                      // MOVE.B  $26(A6),D4
    move_w(D5, mem_w(via_a6(snd_queue)), 12);                              // MOVE.W  $0A(A6),D5
    lea(A0, abs_w(snd_state), 8);                                          // LEA     (snd_state).W,A0
    move_w(D0, snd_song_area_longs - 1, 8);                                // MOVE.W  #$87,D0
l_clear:                                                                   // $0725E4
    clr_l(mem_l(postinc(A0)), 20);                                         // CLR.L   (A0)+
    if (dbf(D0)) goto l_clear;                                             // DBF     D0,l_clear
    move_b(mem_b(A6), D1, 8);                                              // MOVE.B  D1,(A6)
    move_b(mem_b(via_a6(snd_music_saved)), D2, 12);                        // MOVE.B  D2,$27(A6)
    move_b(mem_b(via_a6(snd_fast_tempo_on)), D3, 12);                      // MOVE.B  D3,$2A(A6)
    move_b(mem_b(via_a6(snd_fade_in_count)), D4, 12);                      // MOVE.B  D4,$26(A6)
    move_w(mem_w(via_a6(snd_queue)), D5, 12);                              // MOVE.W  D5,$0A(A6)
    move_b(mem_b(via_a6(snd_next_id)), snd_next_id_none, 16);              // MOVE.B  #$80,9(A6)
    if (jsr(entry::snd_fm_silence_all, 0x072602, 0x072606, 18)) return;    // BSR.W   snd_fm_silence_all
    if (jsr(entry::snd_psg_silence_all, 0x072606, 0x07260A, 18)) return;   // BSR.W   snd_psg_silence_all
    return rts();                                                          // RTS
}

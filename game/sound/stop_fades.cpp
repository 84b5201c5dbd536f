// stop_fades.cpp — the driver's global controls of the music: stopping all sound, the
// fade-out (request $E0) and its steps, the fade-in steps after a saved song comes back,
// the tempo step that holds the music tracks for a frame, and the two tempo requests.
#include "game_ram.h"
#include "kit.h"
#include "sound/sound.h"
#include "sound/sound_start.h"
#include "sound/tracks.h"   // the PSG routines
#include "system/services.h"

using namespace kit;

// $0724E6 snd_fade_out_start: the effects' channels back to the music, then 40 steps of
// one every 4 frames; the DAC track stops at once and the next song starts at its
// normal tempo.
void snd_fade_out_start() {
    if (jsr(entry::snd_stop_effects, 0x0724E6, 0x0724EA, 18)) return;           // BSR.W   snd_stop_effects
    if (jsr(entry::snd_stop_special_effects, 0x0724EA, 0x0724EE, 18)) return;   // BSR.W   snd_stop_special_effects
    move_b(mem_b(via_a6(snd_fade_out_timer)), snd_fade_out_period, 16);         // MOVE.B  #3,6(A6)
    move_b(mem_b(via_a6(snd_fade_out_count)), snd_fade_out_steps, 16);          // MOVE.B  #$28,4(A6)
    clr_b(mem_b(via_a6(snd_music_dac)), 16);                                    // CLR.B   $40(A6)
    clr_b(mem_b(via_a6(snd_fast_tempo_on)), 16);                                // CLR.B   $2A(A6)
    return rts();                                                               // RTS
}

// $072504 snd_fade_out_step: every 4th frame one step quieter on every playing FM and
// PSG music track; an FM track that reaches $80 or a PSG track that reaches 16 stops
// without a sound. The last step stops all sound.
void snd_fade_out_step() {
    tst_b(mem_b(via_a6(snd_fade_out_timer)), 12);                         // TST.B   6(A6)
    if (beq()) goto l_step;                                               // BEQ.S   l_step
    sub_b(mem_b(via_a6(snd_fade_out_timer)), 1, 16);                      // SUBQ.B  #1,6(A6)
    return rts();                                                         // RTS
l_step:                                                                   // $072510
    sub_b(mem_b(via_a6(snd_fade_out_count)), 1, 16);                      // SUBQ.B  #1,4(A6)
    if (beq()) return tail(entry::snd_stop_all);                          // BEQ.W   snd_stop_all
    move_b(mem_b(via_a6(snd_fade_out_timer)), snd_fade_out_period, 16);   // MOVE.B  #3,6(A6)
    lea(A5, via_a6(snd_music_fm1), 8);                                    // LEA     $70(A6),A5
    moveq(D7, snd_music_fm_count - 1, 4);                                 // MOVEQ   #5,D7
l_fm:                                                                     // $072524
    tst_b(mem_b(A5), 8);                                                  // TST.B   (A5)
    if (bpl()) goto l_fm_next;                                            // BPL.S   l_fm_next
    add_b(mem_b(A5 + trk_volume), 1, 16);                                 // ADDQ.B  #1,9(A5)
    if (bpl()) goto l_fm_volume;                                          // BPL.S   l_fm_volume
    bclr(mem_b(A5), trk_bit_playing, 16);                                 // BCLR    #7,(A5)
    bra();                                                                // BRA.S   l_fm_next
    goto l_fm_next;
l_fm_volume:                                                              // $072534
    if (jsr(entry::snd_send_fm_volume, 0x072534, 0x072538, 18)) return;   // BSR.W   snd_send_fm_volume
l_fm_next:                                                                // $072538
    add_w(A5, snd_track_size, 12);                                        // ADDA.W  #$30,A5
    if (dbf(D7)) goto l_fm;                                               // DBF     D7,l_fm
    moveq(D7, snd_music_psg_count - 1, 4);                                // MOVEQ   #2,D7
l_psg:                                                                    // $072542
    tst_b(mem_b(A5), 8);                                                  // TST.B   (A5)
    if (bpl()) goto l_psg_next;                                           // BPL.S   l_psg_next
    add_b(mem_b(A5 + trk_volume), 1, 16);                                 // ADDQ.B  #1,9(A5)
    cmp_b(mem_b(A5 + trk_volume), psg_volume_limit, 16);                  // CMPI.B  #$10,9(A5)
    if (bcs()) goto l_psg_volume;                                         // BCS.S   l_psg_volume
    bclr(mem_b(A5), trk_bit_playing, 16);                                 // BCLR    #7,(A5)
    bra();                                                                // BRA.S   l_psg_next
    goto l_psg_next;
l_psg_volume:                                                               // $072558
    move_b(D6, mem_b(A5 + trk_volume), 12);                                 // MOVE.B  9(A5),D6
    if (jsr(entry::snd_psg_write_volume, 0x07255C, 0x072560, 18)) return;   // BSR.W   snd_psg_write_volume
l_psg_next:                                                                 // $072560
    add_w(A5, snd_track_size, 12);                                          // ADDA.W  #$30,A5
    if (dbf(D7)) goto l_psg;                                                // DBF     D7,l_psg
    return rts();                                                           // RTS
}

// $07259E snd_stop_all: the DAC back on FM 6, channel 3 mode and timers off, the whole
// block but the special PSG track's last 16 bytes cleared, no id waiting, both chips
// silent.
void snd_stop_all() {
    moveq(D0, ym_dac_register, 4);                                        // MOVEQ   #$2B,D0
    move_b(D1, ym_dac_on, 8);                                             // MOVE.B  #$80,D1
    if (jsr(entry::snd_ym_write_part1, 0x0725A4, 0x0725A8, 18)) return;   // BSR.W   snd_ym_write_part1
    moveq(D0, ym_mode_register, 4);                                       // MOVEQ   #$27,D0
    moveq(D1, 0, 4);                                                      // MOVEQ   #0,D1
    if (jsr(entry::snd_ym_write_part1, 0x0725AC, 0x0725B0, 18)) return;   // BSR.W   snd_ym_write_part1
    movea_l(A0, A6, 4);                                                   // MOVEA.L A6,A0
    move_w(D0, snd_stop_clear_longs - 1, 8);                              // MOVE.W  #$E3,D0
l_clear:                                                                  // $0725B6
    clr_l(mem_l(postinc(A0)), 20);                                        // CLR.L   (A0)+
    if (dbf(D0)) goto l_clear;                                            // DBF     D0,l_clear
    move_b(mem_b(via_a6(snd_next_id)), snd_next_id_none, 16);             // MOVE.B  #$80,9(A6)
    if (jsr(entry::snd_fm_silence_all, 0x0725C2, 0x0725C6, 18)) return;   // BSR.W   snd_fm_silence_all
    return jmp(entry::snd_psg_silence_all, 10);                           // BRA.W   snd_psg_silence_all
}

// $07260C snd_tempo_step: the count reloaded, and one frame more for every music track
// (8 bits, playing or not), which its own step takes off again.
void snd_tempo_step() {
    move_b(mem_b(via_a6(snd_tempo_count)), mem_b(via_a6(snd_tempo)), 20);   // MOVE.B  2(A6),1(A6)
    lea(A0, via_a6(snd_music_dac + trk_dur_left), 8);                       // LEA     $4E(A6),A0
    moveq(D0, snd_track_size, 4);                                           // MOVEQ   #$30,D0
    moveq(D1, 1 + snd_music_fm_count + snd_music_psg_count - 1, 4);         // MOVEQ   #9,D1
l_track:                                                                    // $07261A
    add_b(mem_b(A0), 1, 12);                                                // ADDQ.B  #1,(A0)
    add_w(A0, D0, 8);                                                       // ADDA.W  D0,A0
    if (dbf(D1)) goto l_track;                                              // DBF     D1,l_track
    return rts();                                                           // RTS
}

// $072624 snd_tempo_fast: request $E2, the song's fast tempo, at once; while song $88
// plays over a saved song, for the saved one.
void snd_tempo_fast() {
    tst_b(mem_b(via_a6(snd_music_saved)), 12);                                                              // TST.B   $27(A6)
    if (bne()) goto l_saved;                                                                                // BNE.S   l_saved
    move_b(mem_b(via_a6(snd_tempo)), mem_b(via_a6(snd_song_tempo_fast)), 20);                               // MOVE.B  $29(A6),2(A6)
    move_b(mem_b(via_a6(snd_tempo_count)), mem_b(via_a6(snd_song_tempo_fast)), 20);                         // MOVE.B  $29(A6),1(A6)
    move_b(mem_b(via_a6(snd_fast_tempo_on)), snd_fast_tempo_selected, 16);                                  // MOVE.B  #$80,$2A(A6)
    return rts();                                                                                           // RTS
l_saved:                                                                                                    // $07263E
    move_b(mem_b(via_a6(snd_saved(snd_tempo))), mem_b(via_a6(snd_saved(snd_song_tempo_fast))), 20);         // MOVE.B  $3C9(A6),$3A2(A6)
    move_b(mem_b(via_a6(snd_saved(snd_tempo_count))), mem_b(via_a6(snd_saved(snd_song_tempo_fast))), 20);   // MOVE.B  $3C9(A6),$3A1(A6)
    move_b(mem_b(via_a6(snd_saved(snd_fast_tempo_on))), snd_fast_tempo_selected, 16);                       // MOVE.B  #$80,$3CA(A6)
    return rts();                                                                                           // RTS
}

// $072652 snd_tempo_normal: request $E3, the song's normal tempo, at once; while song
// $88 plays over a saved song, for the saved one.
void snd_tempo_normal() {
    tst_b(mem_b(via_a6(snd_music_saved)), 12);                                                         // TST.B   $27(A6)
    if (bne()) goto l_saved;                                                                           // BNE.S   l_saved
    move_b(mem_b(via_a6(snd_tempo)), mem_b(via_a6(snd_song_tempo)), 20);                               // MOVE.B  $28(A6),2(A6)
    move_b(mem_b(via_a6(snd_tempo_count)), mem_b(via_a6(snd_song_tempo)), 20);                         // MOVE.B  $28(A6),1(A6)
    clr_b(mem_b(via_a6(snd_fast_tempo_on)), 16);                                                       // CLR.B   $2A(A6)
    return rts();                                                                                      // RTS
l_saved:                                                                                               // $07266A
    move_b(mem_b(via_a6(snd_saved(snd_tempo))), mem_b(via_a6(snd_saved(snd_song_tempo))), 20);         // MOVE.B  $3C8(A6),$3A2(A6)
    move_b(mem_b(via_a6(snd_saved(snd_tempo_count))), mem_b(via_a6(snd_saved(snd_song_tempo))), 20);   // MOVE.B  $3C8(A6),$3A1(A6)
    clr_b(mem_b(via_a6(snd_saved(snd_fast_tempo_on))), 16);                                            // CLR.B   $3CA(A6)
    return rts();                                                                                      // RTS
}

// $07267C snd_fade_in_step: every 3rd frame one step louder on every playing FM and PSG
// music track (a PSG attenuation of 16 or more sent as 15); when the steps are used up,
// the DAC track plays again and the fade-in ends.
void snd_fade_in_step() {
    tst_b(mem_b(via_a6(snd_fade_in_timer)), 12);                            // TST.B   $25(A6)
    if (beq()) goto l_step;                                                 // BEQ.S   l_step
    sub_b(mem_b(via_a6(snd_fade_in_timer)), 1, 16);                         // SUBQ.B  #1,$25(A6)
    return rts();                                                           // RTS
l_step:                                                                     // $072688
    tst_b(mem_b(via_a6(snd_fade_in_count)), 12);                            // TST.B   $26(A6)
    if (beq()) goto l_end;                                                  // BEQ.S   l_end
    sub_b(mem_b(via_a6(snd_fade_in_count)), 1, 16);                         // SUBQ.B  #1,$26(A6)
    move_b(mem_b(via_a6(snd_fade_in_timer)), snd_fade_in_period, 16);       // MOVE.B  #2,$25(A6)
    lea(A5, via_a6(snd_music_fm1), 8);                                      // LEA     $70(A6),A5
    moveq(D7, snd_music_fm_count - 1, 4);                                   // MOVEQ   #5,D7
l_fm:                                                                       // $07269E
    tst_b(mem_b(A5), 8);                                                    // TST.B   (A5)
    if (bpl()) goto l_fm_next;                                              // BPL.S   l_fm_next
    sub_b(mem_b(A5 + trk_volume), 1, 16);                                   // SUBQ.B  #1,9(A5)
    if (jsr(entry::snd_send_fm_volume, 0x0726A6, 0x0726AA, 18)) return;     // BSR.W   snd_send_fm_volume
l_fm_next:                                                                  // $0726AA
    add_w(A5, snd_track_size, 12);                                          // ADDA.W  #$30,A5
    if (dbf(D7)) goto l_fm;                                                 // DBF     D7,l_fm
    moveq(D7, snd_music_psg_count - 1, 4);                                  // MOVEQ   #2,D7
l_psg:                                                                      // $0726B4
    tst_b(mem_b(A5), 8);                                                    // TST.B   (A5)
    if (bpl()) goto l_psg_next;                                             // BPL.S   l_psg_next
    sub_b(mem_b(A5 + trk_volume), 1, 16);                                   // SUBQ.B  #1,9(A5)
    move_b(D6, mem_b(A5 + trk_volume), 12);                                 // MOVE.B  9(A5),D6
    cmp_b(D6, psg_volume_limit, 8);                                         // CMPI.B  #$10,D6
    if (bcs()) goto l_psg_volume;                                           // BCS.S   l_psg_volume
    moveq(D6, psg_volume_limit - 1, 4);                                     // MOVEQ   #$F,D6
l_psg_volume:                                                               // $0726C8
    if (jsr(entry::snd_psg_write_volume, 0x0726C8, 0x0726CC, 18)) return;   // BSR.W   snd_psg_write_volume
l_psg_next:                                                                 // $0726CC
    add_w(A5, snd_track_size, 12);                                          // ADDA.W  #$30,A5
    if (dbf(D7)) goto l_psg;                                                // DBF     D7,l_psg
    return rts();                                                           // RTS
l_end:                                                                      // $0726D6
    bclr(mem_b(via_a6(snd_music_dac)), trk_bit_taken, 20);                  // BCLR    #2,$40(A6)
    clr_b(mem_b(via_a6(snd_fade_in)), 16);                                  // CLR.B   $24(A6)
    return rts();                                                           // RTS
}

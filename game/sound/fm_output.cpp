// fm_output.cpp — every YM2612 access of the sound driver: the two port writers with
// their busy waits, the channel writers that pick the part from trk_channel, key-on,
// note-off and key-off, and the voice load and total-level re-send.
#include "kit.h"
#include "sound/sound.h"

using namespace kit;

// $0726E2 snd_fm_key_on: all four operators of the track's channel on, unless the track
// rests or its channel is held by a higher class.
void snd_fm_key_on() {
    btst(mem_b(A5), trk_bit_resting, 12);                                 // BTST    #1,(A5)
    if (bne()) goto l_done;                                               // BNE.S   l_done
    btst(mem_b(A5), trk_bit_taken, 12);                                   // BTST    #2,(A5)
    if (bne()) goto l_done;                                               // BNE.S   l_done
    moveq(D0, ym_key_register, 4);                                        // MOVEQ   #$28,D0
    move_b(D1, mem_b(A5 + trk_channel), 12);                              // MOVE.B  $01(A5),D1
    or_b(D1, ym_key_all_operators, 8);                                    // ORI.B   #$F0,D1
    if (jsr(entry::snd_ym_write_part1, 0x0726F8, 0x0726FC, 18)) return;   // BSR.W   snd_ym_write_part1
l_done:                                                                   // $0726FC
    return rts();                                                         // RTS
}

// $0726FE snd_fm_note_off: key-off, unless the note is tied to the next one or the
// channel is held by a higher class.
void snd_fm_note_off() {
    btst(mem_b(A5), trk_bit_tie, 12);                        // BTST    #4,(A5)
    if (bne()) return tail(entry::game_shared_rts_072714);   // BNE.S   game_shared_rts_072714
    btst(mem_b(A5), trk_bit_taken, 12);                      // BTST    #2,(A5)
    if (bne()) return tail(entry::game_shared_rts_072714);   // BNE.S   game_shared_rts_072714
    return tail(entry::snd_fm_key_off);                      // (falls into snd_fm_key_off)
}

// $07270A snd_fm_key_off: all four operators of the track's channel off, no tests.
void snd_fm_key_off() {
    moveq(D0, ym_key_register, 4);                                        // MOVEQ   #$28,D0
    move_b(D1, mem_b(A5 + trk_channel), 12);                              // MOVE.B  $01(A5),D1
    if (jsr(entry::snd_ym_write_part1, 0x072710, 0x072714, 18)) return;   // BSR.W   snd_ym_write_part1
    return tail(entry::game_shared_rts_072714);                           // (falls into game_shared_rts_072714)
}

// $072716 snd_fm_write_unless_taken: the channel write, unless the channel is held by a
// higher class.
void snd_fm_write_unless_taken() {
    btst(mem_b(A5), trk_bit_taken, 12);            // BTST    #2,(A5)
    if (bne()) goto l_taken;                       // BNE.S   l_taken
    return jmp(entry::snd_fm_write_channel, 10);   // BRA.W   snd_fm_write_channel
l_taken:                                           // $072720
    return rts();                                  // RTS
}

// $072722 snd_fm_write_channel: D0.b = register base, D1.b = value; the register of the
// track's channel (base + channel code, an 8-bit sum) in the part the code selects.
void snd_fm_write_channel() {
    btst(mem_b(A5 + trk_channel), ym_channel_part2_bit, 16);     // BTST    #2,$01(A5)
    if (bne()) return tail(entry::snd_fm_write_part2_channel);   // BNE.S   snd_fm_write_part2_channel
    add_b(D0, mem_b(A5 + trk_channel), 12);                      // ADD.B   $01(A5),D0
    return tail(entry::snd_ym_write_part1);                      // (falls into snd_ym_write_part1)
}

// $07272E snd_ym_write_part1: D0.b into the part I address port, D1.b into its data port,
// each after the status (D2.b) reads not busy.
void snd_ym_write_part1() {
l_wait_register:                                  // $07272E
    move_b(D2, mem_b(port::ym_addr_part1), 16);   // MOVE.B  ($A04000).L,D2
    btst(D2, ym_status_busy_bit, 10);             // BTST    #7,D2
    if (bne()) goto l_wait_register;              // BNE.S   l_wait_register
    move_b(mem_b(port::ym_addr_part1), D0, 16);   // MOVE.B  D0,($A04000).L
    nop();                                        // NOP
    nop();                                        // NOP
    nop();                                        // NOP
l_wait_value:                                     // $072746
    move_b(D2, mem_b(port::ym_addr_part1), 16);   // MOVE.B  ($A04000).L,D2
    btst(D2, ym_status_busy_bit, 10);             // BTST    #7,D2
    if (bne()) goto l_wait_value;                 // BNE.S   l_wait_value
    move_b(mem_b(port::ym_data_part1), D1, 16);   // MOVE.B  D1,($A04001).L
    return rts();                                 // RTS
}

// $07275A snd_fm_write_part2_channel: the part II half of the channel write; the channel
// code less its part bit is added to the register base.
void snd_fm_write_part2_channel() {
    move_b(D2, mem_b(A5 + trk_channel), 12);   // MOVE.B  $01(A5),D2
    bclr(D2, ym_channel_part2_bit, 14);        // BCLR    #2,D2
    add_b(D0, D2, 4);                          // ADD.B   D2,D0
    return tail(entry::snd_ym_write_part2);    // (falls into snd_ym_write_part2)
}

// $072764 snd_ym_write_part2: as snd_ym_write_part1 through the part II ports; the
// status is read at the part I address.
void snd_ym_write_part2() {
l_wait_register:                                  // $072764
    move_b(D2, mem_b(port::ym_addr_part1), 16);   // MOVE.B  ($A04000).L,D2
    btst(D2, ym_status_busy_bit, 10);             // BTST    #7,D2
    if (bne()) goto l_wait_register;              // BNE.S   l_wait_register
    move_b(mem_b(port::ym_addr_part2), D0, 16);   // MOVE.B  D0,($A04002).L
    nop();                                        // NOP
    nop();                                        // NOP
    nop();                                        // NOP
l_wait_value:                                     // $07277C
    move_b(D2, mem_b(port::ym_addr_part1), 16);   // MOVE.B  ($A04000).L,D2
    btst(D2, ym_status_busy_bit, 10);             // BTST    #7,D2
    if (bne()) goto l_wait_value;                 // BNE.S   l_wait_value
    move_b(mem_b(port::ym_data_part2), D1, 16);   // MOVE.B  D1,($A04003).L
    return rts();                                 // RTS
}

// $072C4E snd_load_fm_voice: A1 = voice table, D0.w = voice number. Sends the voice's
// feedback/algorithm byte (kept in trk_algo_noise), its 20 operator bytes, its four total
// levels with trk_volume added to the carriers of its algorithm (an 8-bit sum), and the
// track's pan. D6, D7 and A3-A6 are kept.
void snd_load_fm_voice() {
    sub_w(D0, 1, 4);                                                        // SUBQ.W  #1,D0
    if (bmi()) goto l_found;                                                // BMI.S   l_found
l_step:                                                                     // $072C52
    add_w(A1, fm_voice_size, 12);                                           // ADDA.W  #25,A1
    if (dbf(D0)) goto l_step;                                               // DBF     D0,l_step
l_found:                                                                    // $072C5A
    move_b(D1, mem_b(postinc(A1)), 8);                                      // MOVE.B  (A1)+,D1
    move_b(mem_b(A5 + trk_algo_noise), D1, 12);                             // MOVE.B  D1,$1F(A5)
    moveq(D4, 0, 4);                                                        // MOVEQ   #0,D4
    move_b(D4, D1, 4);                                                      // MOVE.B  D1,D4
    move_b(D0, ym_algorithm_register, 8);                                   // MOVE.B  #$B0,D0
    if (jsr(entry::snd_fm_write_channel, 0x072C68, 0x072C6C, 18)) return;   // BSR.W   snd_fm_write_channel
    lea(A2, snd_fm_op_regs, 8);                                             // LEA     snd_fm_op_regs(PC),A2
    moveq(D5, fm_voice_op_count - 1, 4);                                    // MOVEQ   #19,D5
l_operator:                                                                 // $072C72
    move_b(D0, mem_b(postinc(A2)), 8);                                      // MOVE.B  (A2)+,D0
    move_b(D1, mem_b(postinc(A1)), 8);                                      // MOVE.B  (A1)+,D1
    if (jsr(entry::snd_fm_write_channel, 0x072C76, 0x072C7A, 18)) return;   // BSR.W   snd_fm_write_channel
    if (dbf(D5)) goto l_operator;                                           // DBF     D5,l_operator
    and_b(D4, fm_algorithm_mask, 8);                                        // ANDI.B  #7,D4
    move_b(D4, mem_b(idx_w(snd_carrier_table, D4)), 14);                    // MOVE.B  snd_carrier_table(PC,D4.W),D4
    move_b(D3, mem_b(A5 + trk_volume), 12);                                 // MOVE.B  $09(A5),D3
    moveq(D5, fm_voice_tl_count - 1, 4);                                    // MOVEQ   #3,D5
l_total_level:                                                              // $072C8C
    // Bit 0 of D4 tells whether this operator is a carrier.
    move_b(D0, mem_b(postinc(A2)), 8);                                      // MOVE.B  (A2)+,D0
    move_b(D1, mem_b(postinc(A1)), 8);                                      // MOVE.B  (A1)+,D1
    lsr_b(D4, 1, 8);                                                        // LSR.B   #1,D4
    if (bcc()) goto l_send_level;                                           // BCC.S   l_send_level
    add_b(D1, D3, 4);                                                       // ADD.B   D3,D1
l_send_level:                                                               // $072C96
    if (jsr(entry::snd_fm_write_channel, 0x072C96, 0x072C9A, 18)) return;   // BSR.W   snd_fm_write_channel
    if (dbf(D5)) goto l_total_level;                                        // DBF     D5,l_total_level
    move_b(D0, ym_pan_register, 8);                                         // MOVE.B  #$B4,D0
    move_b(D1, mem_b(A5 + trk_pan), 12);                                    // MOVE.B  $0A(A5),D1
    if (jsr(entry::snd_fm_write_channel, 0x072CA6, 0x072CAA, 18)) return;   // BSR.W   snd_fm_write_channel
    return tail(entry::game_shared_rts_072CAA);                             // (falls into game_shared_rts_072CAA)
}

// $072CB4 snd_send_fm_volume: after a change of trk_volume, the carriers' total levels
// again (voice byte + volume), from the voice table of the track's class: the song's,
// the effect track's own, or the special effect's. Nothing for a channel held by a
// higher class or a volume of $80 or more; a carrier whose sum passes $FF keeps its
// register as it was.
void snd_send_fm_volume() {
    btst(mem_b(A5), trk_bit_taken, 12);                   // BTST    #2,(A5)
    if (beq()) goto l_own_channel;                        // BEQ.S   l_own_channel
    return rts();                                         // RTS
l_own_channel:                                            // $072CBC
    moveq(D0, 0, 4);                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(A5 + trk_voice), 12);                // MOVE.B  $0B(A5),D0
    movea_l(A1, mem_l(via_a6(snd_music_voices)), 16);     // MOVEA.L $18(A6),A1
    tst_b(mem_b(via_a6(snd_update_mode)), 12);            // TST.B   $0E(A6)
    if (beq()) goto l_table;                              // BEQ.S   l_table
    if (bmi()) goto l_effect;                             // BMI.S   l_effect
    movea_l(A1, mem_l(via_a6(snd_special_voices)), 16);   // MOVEA.L $20(A6),A1
    bra();                                                // BRA.S   l_table
    goto l_table;
l_effect:                                                                   // $072CD4
    movea_l(A1, mem_l(A5 + trk_voice_table), 16);                           // MOVEA.L $20(A5),A1
l_table:                                                                    // $072CD8
    sub_w(D0, 1, 4);                                                        // SUBQ.W  #1,D0
    if (bmi()) goto l_found;                                                // BMI.S   l_found
l_step:                                                                     // $072CDC
    add_w(A1, fm_voice_size, 12);                                           // ADDA.W  #25,A1
    if (dbf(D0)) goto l_step;                                               // DBF     D0,l_step
l_found:                                                                    // $072CE4
    add_w(A1, fm_voice_tl, 12);                                             // ADDA.W  #21,A1
    lea(A2, snd_fm_tl_regs, 8);                                             // LEA     snd_fm_tl_regs(PC),A2
    moveq(D4, 0, 4);                                                        // MOVEQ   #0,D4
    move_b(D4, mem_b(A5 + trk_algo_noise), 12);                             // MOVE.B  $1F(A5),D4
    and_b(D4, fm_algorithm_mask, 8);                                        // ANDI.B  #7,D4
    move_b(D4, mem_b(idx_w(snd_carrier_table, D4)), 14);                    // MOVE.B  snd_carrier_table(PC,D4.W),D4
    move_b(D3, mem_b(A5 + trk_volume), 12);                                 // MOVE.B  $09(A5),D3
    if (bmi()) goto l_done;                                                 // BMI.S   l_done
    moveq(D5, fm_voice_tl_count - 1, 4);                                    // MOVEQ   #3,D5
l_operator:                                                                 // $072D02
    move_b(D0, mem_b(postinc(A2)), 8);                                      // MOVE.B  (A2)+,D0
    move_b(D1, mem_b(postinc(A1)), 8);                                      // MOVE.B  (A1)+,D1
    lsr_b(D4, 1, 8);                                                        // LSR.B   #1,D4
    if (bcc()) goto l_next;                                                 // BCC.S   l_next
    add_b(D1, D3, 4);                                                       // ADD.B   D3,D1
    if (bcs()) goto l_next;                                                 // BCS.S   l_next
    if (jsr(entry::snd_fm_write_channel, 0x072D0E, 0x072D12, 18)) return;   // BSR.W   snd_fm_write_channel
l_next:                                                                     // $072D12
    if (dbf(D5)) goto l_operator;                                           // DBF     D5,l_operator
l_done:                                                                     // $072D16
    return rts();                                                           // RTS
}

// split_line.cpp — zone 1's split line ($003BD0-$003E31): where the line lies in the level
// (the act routine's target, the mean easing toward it, oscillator 0's wave), its screen
// row for the H-interrupt, and whether the whole screen lies below it.
//
// Every comparison of heights and positions is an unsigned word compare; C is the camera
// x (D0 in the act routines), P the player's y. The act routines choose the height in D1.
#include "game_ram.h"   // zone, camera_y, act, scrl
#include "kit.h"
#include "level/level.h"
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_*

using namespace kit;

// $003BD0 split_line_update: zone 1 only. While the player is not dying the zone's
// effects and the act routine run first; then the line's height and screen row.
void split_line_update() {
    cmp_b(mem_b(abs_w(zone)), zone_split, 16);                            // CMPI.B  #zone_split,(zone).w
    if (bne()) goto l_003C28;                                             // BNE.S   l_003C28
    cmp_b(mem_b(abs_w(player_routine)), player_routine_dying, 16);        // CMPI.B  #player_routine_dying,(player_routine).w
    if (bcc()) goto l_003BF2;                                             // BCC.S   l_003BF2
    if (jsr(entry::zone_effect_push, 0x003BE0, 0x003BE6, 20)) return;     // JSR     (zone_effect_push).l
    if (jsr(entry::zone_effect_slide, 0x003BE6, 0x003BEC, 20)) return;    // JSR     (zone_effect_slide).l
    if (jsr(entry::split_act_dispatch, 0x003BEC, 0x003BF2, 20)) return;   // JSR     (split_act_dispatch).l
l_003BF2:
    clr_b(mem_b(abs_w(split_active)), 16);                       // CLR.B   (split_active).w
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc0_value_hi)), 12);                 // MOVE.B  (osc0_value_hi).w,D0
    lsr_w(D0, 1, 8);                                             // LSR.W   #1,D0
    add_w(D0, mem_w(abs_w(split_mean_height)), 12);              // ADD.W   (split_mean_height).w,D0
    move_w(mem_w(abs_w(split_height)), D0, 12);                  // MOVE.W  D0,(split_height).w
    sub_w(D0, mem_w(abs_w(camera_y)), 12);                       // SUB.W   (camera_y).w,D0
    if (bcc()) goto l_003C1A;                                    // BCC.S   l_003C1A
    if (bpl()) goto l_003C1A;                                    // BPL.S   l_003C1A
    move_b(mem_b(abs_w(hint_line)), split_row_off_screen, 16);   // MOVE.B  #split_row_off_screen,(hint_line).w
    move_b(mem_b(abs_w(split_active)), 1, 16);                   // MOVE.B  #1,(split_active).w
l_003C1A:
    cmp_w(D0, split_row_off_screen, 8);    // CMPI.W  #split_row_off_screen,D0
    if (bcs()) goto l_003C24;              // BCS.S   l_003C24
    move_w(D0, split_row_off_screen, 8);   // MOVE.W  #split_row_off_screen,D0
l_003C24:
    move_b(mem_b(abs_w(hint_line)), D0, 12);   // MOVE.B  D0,(hint_line).w
l_003C28:
    return rts();   // RTS
}

// $003C32 split_act_dispatch: the act's routine through split_act_table, then the mean
// moves split_step toward the target.
void split_act_dispatch() {
    moveq(D0, 0, 4);                                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(act)), 12);                                               // MOVE.B  (act).w,D0
    add_w(D0, D0, 4);                                                                // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(split_act_table, D0)), 14);                               // MOVE.W  split_act_table(PC,D0.W),D0
    if (jsr_dyn(addr(idx_w(split_act_table, D0)), 0x003C3E, 0x003C42, 22)) return;   // JSR     split_act_table(PC,D0.W)
    moveq(D1, 0, 4);                                                                 // MOVEQ   #0,D1
    move_b(D1, mem_b(abs_w(split_step)), 12);                                        // MOVE.B  (split_step).w,D1
    move_w(D0, mem_w(abs_w(split_target_height)), 12);                               // MOVE.W  (split_target_height).w,D0
    sub_w(D0, mem_w(abs_w(split_mean_height)), 12);                                  // SUB.W   (split_mean_height).w,D0
    if (beq()) goto l_003C5A;                                                        // BEQ.S   l_003C5A
    if (bcc()) goto l_003C56;                                                        // BCC.S   l_003C56
    neg_w(D1, 4);                                                                    // NEG.W   D1
l_003C56:
    add_w(mem_w(abs_w(split_mean_height)), D1, 16);   // ADD.W   D1,(split_mean_height).w
l_003C5A:
    return rts();   // RTS
}

// $003C64 split_act0: state 0 follows the player's height and the camera (the player's
// height only from C = $0600 on); state 1 takes the line up from C = $1300 while the
// player is above $02E0; from state 2 on nothing changes.
void split_act0() {
    move_w(D0, mem_w(abs_w(scrl)), 12);               // MOVE.W  (scrl).w,D0
    move_b(D2, mem_b(abs_w(split_flags)), 12);        // MOVE.B  (split_flags).w,D2
    if (bne()) goto l_003CD0;                         // BNE.S   l_003CD0
    move_w(D1, 0x00B8, 8);                            // MOVE.W  #$00B8,D1
    cmp_w(D0, 0x0600, 8);                             // CMPI.W  #$0600,D0
    if (bcs()) goto l_003CCA;                         // BCS.S   l_003CCA
    move_w(D1, 0x0108, 8);                            // MOVE.W  #$0108,D1
    cmp_w(mem_w(abs_w(player_y)), 0x0200, 16);        // CMPI.W  #$0200,(player_y).w
    if (bcs()) goto l_003CB6;                         // BCS.S   l_003CB6
    cmp_w(D0, 0x0C00, 8);                             // CMPI.W  #$0C00,D0
    if (bcs()) goto l_003CCA;                         // BCS.S   l_003CCA
    move_w(D1, 0x0318, 8);                            // MOVE.W  #$0318,D1
    cmp_w(D0, 0x1080, 8);                             // CMPI.W  #$1080,D0
    if (bcs()) goto l_003CCA;                         // BCS.S   l_003CCA
    move_b(mem_b(abs_w(split_switch_a)), 0x80, 16);   // MOVE.B  #$80,(split_switch_a).w
    move_w(D1, 0x05C8, 8);                            // MOVE.W  #$05C8,D1
    cmp_w(D0, 0x1380, 8);                             // CMPI.W  #$1380,D0
    if (bcs()) goto l_003CCA;                         // BCS.S   l_003CCA
    move_w(D1, 0x03A8, 8);                            // MOVE.W  #$03A8,D1
    cmp_w(D1, mem_w(abs_w(split_mean_height)), 12);   // CMP.W   (split_mean_height).w,D1
    if (bne()) goto l_003CCA;                         // BNE.S   l_003CCA
    move_b(mem_b(abs_w(split_flags)), 1, 16);         // MOVE.B  #1,(split_flags).w
    bra();                                            // BRA.S   l_003CCA
    goto l_003CCA;
l_003CB6:
    cmp_w(D0, 0x0C80, 8);       // CMPI.W  #$0C80,D0
    if (bcs()) goto l_003CCA;   // BCS.S   l_003CCA
    move_w(D1, 0x00E8, 8);      // MOVE.W  #$00E8,D1
    cmp_w(D0, 0x1500, 8);       // CMPI.W  #$1500,D0
    if (bcs()) goto l_003CCA;   // BCS.S   l_003CCA
    move_w(D1, 0x0108, 8);      // MOVE.W  #$0108,D1
l_003CCA:
    move_w(mem_w(abs_w(split_target_height)), D1, 12);   // MOVE.W  D1,(split_target_height).w
    return rts();                                        // RTS
l_003CD0:
    sub_b(D2, 1, 4);                             // SUBQ.B  #1,D2
    if (bne()) goto l_003CF4;                    // BNE.S   l_003CF4
    cmp_w(mem_w(abs_w(player_y)), 0x02E0, 16);   // CMPI.W  #$02E0,(player_y).w
    if (bcc()) goto l_003CF4;                    // BCC.S   l_003CF4
    move_w(D1, 0x03A8, 8);                       // MOVE.W  #$03A8,D1
    cmp_w(D0, 0x1300, 8);                        // CMPI.W  #$1300,D0
    if (bcs()) goto l_003CF0;                    // BCS.S   l_003CF0
    move_w(D1, 0x0108, 8);                       // MOVE.W  #$0108,D1
    move_b(mem_b(abs_w(split_flags)), 2, 16);    // MOVE.B  #2,(split_flags).w
l_003CF0:
    move_w(mem_w(abs_w(split_target_height)), D1, 12);   // MOVE.W  D1,(split_target_height).w
l_003CF4:
    return rts();   // RTS
}

// $003CF6 split_act1: three heights by the camera x.
void split_act1() {
    move_w(D0, mem_w(abs_w(scrl)), 12);   // MOVE.W  (scrl).w,D0
    move_w(D1, 0x0328, 8);                // MOVE.W  #$0328,D1
    cmp_w(D0, 0x0500, 8);                 // CMPI.W  #$0500,D0
    if (bcs()) goto l_003D12;             // BCS.S   l_003D12
    move_w(D1, 0x03C8, 8);                // MOVE.W  #$03C8,D1
    cmp_w(D0, 0x0B00, 8);                 // CMPI.W  #$0B00,D0
    if (bcs()) goto l_003D12;             // BCS.S   l_003D12
    move_w(D1, 0x0428, 8);                // MOVE.W  #$0428,D1
l_003D12:
    move_w(mem_w(abs_w(split_target_height)), D1, 12);   // MOVE.W  D1,(split_target_height).w
    return rts();                                        // RTS
}

// $003D18 split_act2: five states. State 0 jumps the line (mean with the target) and
// switches once to $04C8 with a chunk change and a sound; states 1-4 follow the camera.
void split_act2() {
    move_w(D0, mem_w(abs_w(scrl)), 12);                              // MOVE.W  (scrl).w,D0
    move_b(D2, mem_b(abs_w(split_flags)), 12);                       // MOVE.B  (split_flags).w,D2
    if (bne()) goto l_003D5E;                                        // BNE.S   l_003D5E
    move_w(D1, 0x0900, 8);                                           // MOVE.W  #$0900,D1
    cmp_w(D0, 0x0600, 8);                                            // CMPI.W  #$0600,D0
    if (bcs()) goto l_003D54;                                        // BCS.S   l_003D54
    cmp_w(mem_w(abs_w(player_y)), 0x03C0, 16);                       // CMPI.W  #$03C0,(player_y).w
    if (bcs()) goto l_003D54;                                        // BCS.S   l_003D54
    cmp_w(mem_w(abs_w(player_y)), 0x0600, 16);                       // CMPI.W  #$0600,(player_y).w
    if (bcc()) goto l_003D54;                                        // BCC.S   l_003D54
    move_w(D1, 0x04C8, 8);                                           // MOVE.W  #$04C8,D1
    move_b(mem_b(abs_w(layout_fg_r2c6)), split_chunk_act2, 16);      // MOVE.B  #split_chunk_act2,(layout_fg_r2c6).w
    move_b(mem_b(abs_w(split_flags)), 1, 16);                        // MOVE.B  #1,(split_flags).w
    move_w(D0, sound_split_act2, 8);                                 // MOVE.W  #sound_split_act2,D0
    if (jsr(entry::snd_request_b, 0x003D50, 0x003D54, 18)) return;   // BSR.W   snd_request_b
l_003D54:
    move_w(mem_w(abs_w(split_target_height)), D1, 12);   // MOVE.W  D1,(split_target_height).w
    move_w(mem_w(abs_w(split_mean_height)), D1, 12);     // MOVE.W  D1,(split_mean_height).w
    return rts();                                        // RTS
l_003D5E:
    sub_b(D2, 1, 4);                                        // SUBQ.B  #1,D2
    if (bne()) goto l_003DA8;                               // BNE.S   l_003DA8
    move_w(D1, 0x04C8, 8);                                  // MOVE.W  #$04C8,D1
    cmp_w(D0, 0x0770, 8);                                   // CMPI.W  #$0770,D0
    if (bcs()) goto l_003DA2;                               // BCS.S   l_003DA2
    move_w(D1, 0x0308, 8);                                  // MOVE.W  #$0308,D1
    cmp_w(D0, 0x1400, 8);                                   // CMPI.W  #$1400,D0
    if (bcs()) goto l_003DA2;                               // BCS.S   l_003DA2
    cmp_w(mem_w(abs_w(split_target_height)), 0x0508, 16);   // CMPI.W #$0508,(split_target_height).w
    if (beq()) goto l_003D8E;                               // BEQ.S   l_003D8E
    cmp_w(mem_w(abs_w(player_y)), 0x0280, 16);              // CMPI.W  #$0280,(player_y).w
    if (bcs()) goto l_003D8E;                               // BCS.S   l_003D8E
    cmp_w(mem_w(abs_w(player_y)), 0x0600, 16);              // CMPI.W  #$0600,(player_y).w
    if (bcs()) goto l_003DA2;                               // BCS.S   l_003DA2
l_003D8E:
    move_w(D1, 0x0508, 8);                             // MOVE.W  #$0508,D1
    move_w(mem_w(abs_w(split_mean_height)), D1, 12);   // MOVE.W  D1,(split_mean_height).w
    cmp_w(D0, 0x1770, 8);                              // CMPI.W  #$1770,D0
    if (bcs()) goto l_003DA2;                          // BCS.S   l_003DA2
    move_b(mem_b(abs_w(split_flags)), 2, 16);          // MOVE.B  #2,(split_flags).w
l_003DA2:
    move_w(mem_w(abs_w(split_target_height)), D1, 12);   // MOVE.W  D1,(split_target_height).w
    return rts();                                        // RTS
l_003DA8:
    sub_b(D2, 1, 4);                                  // SUBQ.B  #1,D2
    if (bne()) goto l_003DD2;                         // BNE.S   l_003DD2
    move_w(D1, 0x0508, 8);                            // MOVE.W  #$0508,D1
    cmp_w(D0, 0x1860, 8);                             // CMPI.W  #$1860,D0
    if (bcs()) goto l_003DCC;                         // BCS.S   l_003DCC
    move_w(D1, 0x0188, 8);                            // MOVE.W  #$0188,D1
    cmp_w(D0, 0x1AF0, 8);                             // CMPI.W  #$1AF0,D0
    if (bcc()) goto l_003DC6;                         // BCC.S   l_003DC6
    cmp_w(D1, mem_w(abs_w(split_mean_height)), 12);   // CMP.W   (split_mean_height).w,D1
    if (bne()) goto l_003DCC;                         // BNE.S   l_003DCC
l_003DC6:
    move_b(mem_b(abs_w(split_flags)), 3, 16);   // MOVE.B  #3,(split_flags).w
l_003DCC:
    move_w(mem_w(abs_w(split_target_height)), D1, 12);   // MOVE.W  D1,(split_target_height).w
    return rts();                                        // RTS
l_003DD2:
    sub_b(D2, 1, 4);                                         // SUBQ.B  #1,D2
    if (bne()) goto l_003E0E;                                // BNE.S   l_003E0E
    move_w(D1, 0x0188, 8);                                   // MOVE.W  #$0188,D1
    cmp_w(D0, 0x1AF0, 8);                                    // CMPI.W  #$1AF0,D0
    if (bcs()) goto l_003E04;                                // BCS.S   l_003E04
    move_w(D1, 0x0900, 8);                                   // MOVE.W  #$0900,D1
    cmp_w(D0, 0x1BC0, 8);                                    // CMPI.W  #$1BC0,D0
    if (bcs()) goto l_003E04;                                // BCS.S   l_003E04
    move_b(mem_b(abs_w(split_flags)), 4, 16);                // MOVE.B  #4,(split_flags).w
    move_w(mem_w(abs_w(split_target_height)), 0x0608, 16);   // MOVE.W  #$0608,(split_target_height).w
    move_w(mem_w(abs_w(split_mean_height)), 0x07C0, 16);     // MOVE.W  #$07C0,(split_mean_height).w
    move_b(mem_b(abs_w(split_switch_b)), 1, 16);             // MOVE.B  #1,(split_switch_b).w
    return rts();                                            // RTS
l_003E04:
    move_w(mem_w(abs_w(split_target_height)), D1, 12);   // MOVE.W  D1,(split_target_height).w
    move_w(mem_w(abs_w(split_mean_height)), D1, 12);     // MOVE.W  D1,(split_mean_height).w
    return rts();                                        // RTS
l_003E0E:
    cmp_w(D0, 0x1E00, 8);                                    // CMPI.W  #$1E00,D0
    if (bcs()) goto l_003E1A;                                // BCS.S   l_003E1A
    move_w(mem_w(abs_w(split_target_height)), 0x0128, 16);   // MOVE.W  #$0128,(split_target_height).w
l_003E1A:
    return rts();   // RTS
}

// $003E1C split_act3: two heights by the camera x.
void split_act3() {
    move_w(D1, 0x0228, 8);                   // MOVE.W  #$0228,D1
    cmp_w(mem_w(abs_w(scrl)), 0x0F00, 16);   // CMPI.W  #$0F00,(scrl).w
    if (bcs()) goto l_003E2C;                // BCS.S   l_003E2C
    move_w(D1, 0x04C8, 8);                   // MOVE.W  #$04C8,D1
l_003E2C:
    move_w(mem_w(abs_w(split_target_height)), D1, 12);   // MOVE.W  D1,(split_target_height).w
    return rts();                                        // RTS
}

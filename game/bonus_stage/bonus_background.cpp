// bonus_background.cpp — the bonus stage background: the script step ($004962-$004A3B; its
// step, frame and colour tables follow up to $004BE3) and the per-frame motion
// ($004BE4-$004CB7; the band layouts and wave parameters follow).
#include "bonus_stage/bonus_background.h"
#include "game_ram.h"   // vscroll_fg, bg1_y, vscroll_bg, bg3_x, ...

#include "kit.h"
#include "system/services.h"   // port::vdp_ctrl_port, port::vdp_data_port, math_sine_cosine

using namespace kit;

// $004962 bonus_bg_anim: when the hold runs out, the next script step: its hold, plane A
// frame and scroll, plane B table, VSRAM, and the step's colours.
void bonus_bg_anim() {
    tst_w(mem_w(abs_w(pause_flag)), 12);                                // TST.W   (pause_flag).W
    if (bne()) goto l_rts;                                              // BNE.S   l_rts
    sub_w(mem_w(abs_w(bonus_bg_step_timer)), 1, 16);                    // SUBQ.W  #1,(bonus_bg_step_timer).W
    if (bpl()) goto l_rts;                                              // BPL.S   l_rts
    move_w(D0, mem_w(abs_w(bonus_bg_step)), 12);                        // MOVE.W  (bonus_bg_step).W,D0
    add_w(mem_w(abs_w(bonus_bg_step)), 1, 16);                          // ADDQ.W  #1,(bonus_bg_step).W
    and_w(D0, bonus_bg_step_mask, 8);                                   // ANDI.W  #$1F,D0
    lsl_w(D0, 2, 10);                                                   // LSL.W   #2,D0
    lea(A0, bonus_bg_step_table, 12);                                   // LEA     (bonus_bg_step_table).L,A0
    add_w(A0, D0, 8);                                                   // ADDA.W  D0,A0
    move_b(D0, mem_b(postinc(A0)), 8);                                  // MOVE.B  (A0)+,D0
    if (bpl()) goto l_hold;                                             // BPL.S   l_hold
    move_w(D0, bonus_bg_long_hold, 8);                                  // MOVE.W  #$1FF,D0
l_hold:                                                                 // $00498C
    move_w(mem_w(abs_w(bonus_bg_step_timer)), D0, 12);                  // MOVE.W  D0,(bonus_bg_step_timer).W
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A0)), 8);                                  // MOVE.B  (A0)+,D0
    move_w(mem_w(abs_w(bonus_bg_frame)), D0, 12);                       // MOVE.W  D0,(bonus_bg_frame).W
    lea(A1, bonus_bg_frame_table, 12);                                  // LEA     (bonus_bg_frame_table).L,A1
    add_w(A1, D0, 8);                                                   // ADDA.W  D0,A1
    move_w(D0, bonus_bg_reg2, 8);                                       // MOVE.W  #$8200,D0
    move_b(D0, mem_b(postinc(A1)), 8);                                  // MOVE.B  (A1)+,D0
    move_w(mem_w(port::vdp_ctrl_port), D0, 16);                         // MOVE.W  D0,(vdp_ctrl_port).L
    move_b(mem_b(abs_w(vscroll_fg)), mem_b(A1), 16);                    // MOVE.B  (A1),(vscroll_fg).W
    move_w(D0, bonus_bg_reg4, 8);                                       // MOVE.W  #$8400,D0
    move_b(D0, mem_b(postinc(A0)), 8);                                  // MOVE.B  (A0)+,D0
    move_w(mem_w(port::vdp_ctrl_port), D0, 16);                         // MOVE.W  D0,(vdp_ctrl_port).L
    move_l(mem_l(port::vdp_ctrl_port), bonus_bg_vsram_write, 28);       // MOVE.L  #$40000010,(vdp_ctrl_port).L
    move_l(mem_l(port::vdp_data_port), mem_l(abs_w(vscroll_fg)), 32);   // MOVE.L  (vscroll_fg).W,(vdp_data_port).L
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0), 8);                                           // MOVE.B  (A0),D0
    if (bmi()) goto l_bank;                                             // BMI.S   l_bank
    lea(A1, bonus_bg_colour_sets, 12);                                  // LEA     (bonus_bg_colour_sets).L,A1
    add_w(A1, D0, 8);                                                   // ADDA.W  D0,A1
    lea(A2, abs_w(bonus_bg_colours_set), 8);                            // LEA     (bonus_bg_colours_set).W,A2
    move_l(mem_l(postinc(A2)), mem_l(postinc(A1)), 20);                 // MOVE.L  (A1)+,(A2)+
    move_l(mem_l(postinc(A2)), mem_l(postinc(A1)), 20);                 // MOVE.L  (A1)+,(A2)+
    move_l(mem_l(postinc(A2)), mem_l(postinc(A1)), 20);                 // MOVE.L  (A1)+,(A2)+
l_rts:                                                                  // $0049E6
    return rts();                                                       // RTS
l_bank:                                                                 // $0049E8
    move_w(D1, mem_w(abs_w(bonus_bg_colour_bank)), 12);                 // MOVE.W  (bonus_bg_colour_bank).W,D1
    cmp_w(D0, bonus_bg_bank_next, 8);                                   // CMPI.W  #$8A,D0
    if (bcs()) goto l_record;                                           // BCS.S   l_record
    add_w(D1, 1, 4);                                                    // ADDQ.W  #1,D1
l_record:                                                               // $0049F4
    mulu(D1, bonus_bg_colour_bank_size, 42);                            // MULU.W  #42,D1
    lea(A1, bonus_bg_colour_banks, 12);                                 // LEA     (bonus_bg_colour_banks).L,A1
    add_w(A1, D1, 8);                                                   // ADDA.W  D1,A1
    and_w(D0, 0x7F, 8);                                                 // ANDI.W  #$7F,D0
    bclr(D0, 0, 14);                                                    // BCLR    #0,D0
    if (beq()) goto l_group;                                            // BEQ.S   l_group
    lea(A2, abs_w(bonus_bg_colours_bank), 8);                           // LEA     (bonus_bg_colours_bank).W,A2
    move_l(mem_l(postinc(A2)), mem_l(A1), 20);                          // MOVE.L  (A1),(A2)+
    move_l(mem_l(postinc(A2)), mem_l(A1 + 4), 24);                      // MOVE.L  4(A1),(A2)+
    move_l(mem_l(postinc(A2)), mem_l(A1 + 8), 24);                      // MOVE.L  8(A1),(A2)+
l_group:                                                                // $004A18
    lea(A1, A1 + bonus_bg_colour_bank_groups, 8);                       // LEA     12(A1),A1
    lea(A2, abs_w(bonus_bg_colours_group), 8);                          // LEA     (bonus_bg_colours_group).W,A2
    cmp_w(D0, bonus_bg_high_group, 8);                                  // CMPI.W  #10,D0
    if (bcs()) goto l_copy;                                             // BCS.S   l_copy
    sub_w(D0, bonus_bg_high_group, 8);                                  // SUBI.W  #10,D0
    lea(A2, abs_w(bonus_bg_colours_high), 8);                           // LEA     (bonus_bg_colours_high).W,A2
l_copy:                                                                 // $004A2E
    move_w(D1, D0, 4);                                                  // MOVE.W  D0,D1
    add_w(D0, D0, 4);                                                   // ADD.W   D0,D0
    add_w(D0, D1, 4);                                                   // ADD.W   D1,D0
    add_w(A1, D0, 8);                                                   // ADDA.W  D0,A1
    move_l(mem_l(postinc(A2)), mem_l(postinc(A1)), 20);                 // MOVE.L  (A1)+,(A2)+
    move_w(mem_w(postinc(A2)), mem_w(postinc(A1)), 12);                 // MOVE.W  (A1)+,(A2)+
    return rts();                                                       // RTS
}

// $004BE4 bonus_bg_scroll: the motion of the current frame offset, then every band written
// into hscroll_buffer from the line that keeps the pattern in place on plane B.
void bonus_bg_scroll() {
    tst_w(mem_w(abs_w(bonus_bg_frame)), 12);                            // TST.W   (bonus_bg_frame).W
    if (bne()) goto l_moving;                                           // BNE.S   l_moving
    clr_w(mem_w(abs_w(bg1_y)), 16);                                     // CLR.W   (bg1_y).W
    move_w(mem_w(abs_w(vscroll_bg)), mem_w(abs_w(bg1_y)), 20);          // MOVE.W  (bg1_y).W,(vscroll_bg).W
l_moving:                                                               // $004BF4
    cmp_w(mem_w(abs_w(bonus_bg_frame)), bonus_bg_frame_drift, 16);      // CMPI.W #8,(bonus_bg_frame).W
    if (bcc()) goto l_drift;                                            // BCC.S   l_drift
    cmp_w(mem_w(abs_w(bonus_bg_frame)), bonus_bg_frame_scroll, 16);     // CMPI.W  #6,(bonus_bg_frame).W
    if (bne()) goto l_wave;                                             // BNE.S   l_wave
    add_w(mem_w(abs_w(bg3_x)), 1, 16);                                  // ADDQ.W  #1,(bg3_x).W
    add_w(mem_w(abs_w(bg1_y)), 1, 16);                                  // ADDQ.W  #1,(bg1_y).W
    move_w(mem_w(abs_w(vscroll_bg)), mem_w(abs_w(bg1_y)), 20);          // MOVE.W  (bg1_y).W,(vscroll_bg).W
l_wave:                                                                 // $004C12
    lea(A1, bonus_bg_wave_bands, 12);                                   // LEA     (bonus_bg_wave_bands).L,A1
    lea(A2, bonus_bg_wave_params, 12);                                  // LEA     (bonus_bg_wave_params).L,A2
    moveq(D3, bonus_bg_wave_band_count - 1, 4);                         // MOVEQ   #9,D3
l_wave_band:                                                            // $004C20
    move_w(D0, mem_w(A1 + 2), 12);                                      // MOVE.W  2(A1),D0
    if (jsr(entry::math_sine_cosine, 0x004C24, 0x004C2A, 20)) return;   // JSR     (math_sine_cosine).L
    moveq(D2, 0, 4);                                                    // MOVEQ   #0,D2
    move_b(D2, mem_b(postinc(A2)), 8);                                  // MOVE.B  (A2)+,D2
    muls(D0, D2, 38);                                                   // MULS.W  D2,D0
    asr_l(D0, 8, 24);                                                   // ASR.L   #8,D0
    move_w(mem_w(postinc(A1)), D0, 8);                                  // MOVE.W  D0,(A1)+
    move_b(D2, mem_b(postinc(A2)), 8);                                  // MOVE.B  (A2)+,D2
    ext_w(D2, 4);                                                       // EXT.W   D2
    add_w(mem_w(postinc(A1)), D2, 12);                                  // ADD.W   D2,(A1)+
    if (dbf(D3)) goto l_wave_band;                                      // DBF     D3,l_wave_band
    lea(A3, bonus_bg_wave_bands, 12);                                   // LEA     (bonus_bg_wave_bands).L,A3
    lea(A2, bonus_bg_wave_layout, 12);                                  // LEA     (bonus_bg_wave_layout).L,A2
    bra();                                                              // BRA.S   l_fill
    goto l_fill;
l_drift:                                                                // $004C4C
    cmp_w(mem_w(abs_w(bonus_bg_frame)), bonus_bg_frame_drifting, 16);   // CMPI.W  #$C,(bonus_bg_frame).W
    if (bne()) goto l_drift_set;                                        // BNE.S   l_drift_set
    sub_w(mem_w(abs_w(bg3_x)), 1, 16);                                  // SUBQ.W  #1,(bg3_x).W
    lea(A1, bonus_bg_drift_bands, 12);                                  // LEA     (bonus_bg_drift_bands).L,A1
    move_l(D2, bonus_bg_drift_first_step, 12);                          // MOVE.L  #$18000,D2
    moveq(D0, bonus_bg_drift_band_count - 1, 4);                        // MOVEQ   #6,D0
l_drift_band:                                                           // $004C66
    sub_l(mem_l(postinc(A1)), D2, 20);                                  // SUB.L   D2,(A1)+
    sub_l(D2, bonus_bg_drift_step_less, 16);                            // SUBI.L  #$2000,D2
    if (dbf(D0)) goto l_drift_band;                                     // DBF     D0,l_drift_band
l_drift_set:                                                            // $004C72
    lea(A3, bonus_bg_drift_bands, 12);                                  // LEA     (bonus_bg_drift_bands).L,A3
    lea(A2, bonus_bg_drift_layout, 12);                                 // LEA     (bonus_bg_drift_layout).L,A2
l_fill:                                                                 // $004C7E
    lea(A1, abs_w(hscroll_buffer), 8);                                  // LEA     (hscroll_buffer).W,A1
    move_w(D0, mem_w(abs_w(bg3_x)), 12);                                // MOVE.W  (bg3_x).W,D0
    neg_w(D0, 4);                                                       // NEG.W   D0
    swap(D0, 4);                                                        // SWAP    D0
    move_w(D3, mem_w(abs_w(bg1_y)), 12);                                // MOVE.W  (bg1_y).W,D3
    neg_w(D3, 4);                                                       // NEG.W   D3
    and_w(D3, 0xFF, 8);                                                 // ANDI.W  #$FF,D3
    lsl_w(D3, 2, 10);                                                   // LSL.W   #2,D3
    moveq(D2, 0, 4);                                                    // MOVEQ   #0,D2
    move_b(D2, mem_b(postinc(A2)), 8);                                  // MOVE.B  (A2)+,D2
l_band:                                                                 // $004C9A
    move_w(D0, mem_w(A3), 8);                                           // MOVE.W  (A3),D0
    add_w(A3, 4, 8);                                                    // ADDQ.W  #4,A3
    moveq(D1, 0, 4);                                                    // MOVEQ   #0,D1
    move_b(D1, mem_b(postinc(A2)), 8);                                  // MOVE.B  (A2)+,D1
    sub_w(D1, 1, 4);                                                    // SUBQ.W  #1,D1
l_line:                                                                 // $004CA4
    move_l(mem_l(idx_w(A1, D3)), D0, 18);                               // MOVE.L  D0,(A1,D3.W)
    add_w(D3, 4, 4);                                                    // ADDQ.W  #4,D3
    and_w(D3, bonus_bg_line_mask, 8);                                   // ANDI.W  #$3FC,D3
    if (dbf(D1)) goto l_line;                                           // DBF     D1,l_line
    if (dbf(D2)) goto l_band;                                           // DBF     D2,l_band
    return rts();                                                       // RTS
}

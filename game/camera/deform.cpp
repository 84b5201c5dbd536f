// deform.cpp — the zones' deformation routines ($0062EC-$00657D): each moves the zone's
// background layers by this frame's camera_dx / camera_dy through the layer movers, sets
// plane B's vertical scroll and fills the 224 lines of hscroll_buffer ({plane A word,
// plane B word}, each the negated scroll position): one value for every line in zones 1,
// 2, 4 and 5, three bands with a ramp in zone 0, and 16-line bands from deform_bands in
// zone 3. scroll_update jumps here; the return ends it.
//
// Zone 3's band run is one unrolled loop whose every store is an entry: the first, partial
// band enters it part-way. Its 1-16 lines past line 223 fall in the unused rest of
// hscroll_buffer's area ($FFCF80-$FFCFBF).
#include "camera/camera.h"
#include "game_ram.h"   // vscroll_bg, bg1_y, hscroll_buffer, scrl, ...
#include "kit.h"

using namespace kit;

namespace {

// plane B's vertical scroll from layer 1, then every line {-camera x, -bg1_x}.
void fill_one_value() {
    move_w(mem_w(vscroll_bg), mem_w(bg1_y), 20);   // MOVE.W  (bg1_y).w,(vscroll_bg).w
    lea(A1, abs_w(hscroll_buffer), 8);             // LEA     (hscroll_buffer).w,A1
    move_w(D1, hscroll_lines - 1, 8);              // MOVE.W  #hscroll_lines-1,D1
    move_w(D0, mem_w(scrl), 12);                   // MOVE.W  (scrl).w,D0
    neg_w(D0, 4);                                  // NEG.W   D0
    swap(D0, 4);                                   // SWAP    D0
    move_w(D0, mem_w(bg1_x), 12);                  // MOVE.W  (bg1_x).w,D0
    neg_w(D0, 4);                                  // NEG.W   D0
l_fill:                                            // +$1C
    move_l(mem_l(postinc(A1)), D0, 12);            // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_fill;                      // DBF     D1,l_fill
}

}   // namespace

// $0062EC deform_zone_0: layer 1 across at 3/8 of the camera (camera_dx x 96), layer 2 at
// half; then the lines.
void deform_zone_0() {
    move_w(D4, mem_w(camera_dx), 12);                                   // MOVE.W  (camera_dx).w,D4
    ext_l(D4, 4);                                                       // EXT.L   D4
    asl_l(D4, 5, 18);                                                   // ASL.L   #5,D4
    move_l(D1, D4, 4);                                                  // MOVE.L  D4,D1
    asl_l(D4, 1, 10);                                                   // ASL.L   #1,D4
    add_l(D4, D1, 8);                                                   // ADD.L   D1,D4
    moveq(D5, 0, 4);                                                    // MOVEQ   #0,D5
    if (jsr(entry::bg_move_layers, 0x0062FC, 0x006300, 18)) return;     // BSR.W   bg_move_layers
    if (jsr(entry::bg2_move_half_dx, 0x006300, 0x006304, 18)) return;   // BSR.W   bg2_move_half_dx
    return tail(entry::deform_zone_0_lines);                            // (falls into deform_zone_0_lines)
}

// $006304 deform_zone_0_lines: V = 38 - (camera y & $7FF) / 32 is plane B's y (layers 1
// and 2); band A (112 - V lines) shows layer 1, band B (40) layer 2, band C (72 + V) a
// ramp from layer 2's x toward camera x - 512 in steps of 1/104. On the title screen
// plane A's word is 0.
// short by 4 bytes: $006392-$006395, after these instructions, are not translated; nothing
// runs in their place.
void deform_zone_0_lines() {
    lea(A1, abs_w(hscroll_buffer), 8);                           // LEA     (hscroll_buffer).w,A1
    move_w(D0, mem_w(camera_y), 12);                             // MOVE.W  (camera_y).w,D0
    and_w(D0, cam_y_wrap_mask, 8);                               // ANDI.W  #cam_y_wrap_mask,D0
    lsr_w(D0, 5, 16);                                            // LSR.W   #5,D0
    neg_w(D0, 4);                                                // NEG.W   D0
    add_w(D0, deform_0_v_base, 8);                               // ADDI.W  #deform_0_v_base,D0
    move_w(mem_w(bg2_y), D0, 12);                                // MOVE.W  D0,(bg2_y).w
    move_w(D4, D0, 4);                                           // MOVE.W  D0,D4
    if (jsr(entry::bg1_set_y, 0x00631E, 0x006322, 18)) return;   // BSR.W   bg1_set_y
    move_w(mem_w(vscroll_bg), mem_w(bg1_y), 20);                 // MOVE.W  (bg1_y).w,(vscroll_bg).w
    move_w(D1, deform_0_band_a_rows - 1, 8);                     // MOVE.W  #deform_0_band_a_rows-1,D1
    sub_w(D1, D4, 4);                                            // SUB.W   D4,D1
    move_w(D0, mem_w(scrl), 12);                                 // MOVE.W  (scrl).w,D0
    cmp_b(mem_b(game_mode), gm_title, 16);                       // CMPI.B  #gm_title,(game_mode).w
    if (bne()) goto l_plane_a;                                   // BNE.S   l_plane_a
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
l_plane_a:                                                       // $00633C
    neg_w(D0, 4);                                                // NEG.W   D0
    swap(D0, 4);                                                 // SWAP    D0
    move_w(D0, mem_w(bg1_x), 12);                                // MOVE.W  (bg1_x).w,D0
    neg_w(D0, 4);                                                // NEG.W   D0
l_band_a:                                                        // $006346
    move_l(mem_l(postinc(A1)), D0, 12);                          // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_band_a;                                  // DBF     D1,l_band_a
    move_w(D1, deform_0_band_b_lines - 1, 8);                    // MOVE.W  #deform_0_band_b_lines-1,D1
    move_w(D0, mem_w(bg2_x), 12);                                // MOVE.W  (bg2_x).w,D0
    neg_w(D0, 4);                                                // NEG.W   D0
l_band_b:                                                        // $006356
    move_l(mem_l(postinc(A1)), D0, 12);                          // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_band_b;                                  // DBF     D1,l_band_b
    move_w(D0, mem_w(bg2_x), 12);                                // MOVE.W  (bg2_x).w,D0
    move_w(D2, mem_w(scrl), 12);                                 // MOVE.W  (scrl).w,D2
    add_w(D2, deform_0_ramp_offset, 8);                          // ADDI.W  #deform_0_ramp_offset,D2
    sub_w(D2, D0, 4);                                            // SUB.W   D0,D2
    ext_l(D2, 4);                                                // EXT.L   D2
    asl_l(D2, 8, 24);                                            // ASL.L   #8,D2
    divs(D2, deform_0_ramp_divisor, 162);                        // DIVS    #deform_0_ramp_divisor,D2
    ext_l(D2, 4);                                                // EXT.L   D2
    asl_l(D2, 8, 24);                                            // ASL.L   #8,D2
    moveq(D3, 0, 4);                                             // MOVEQ   #0,D3
    move_w(D3, D0, 4);                                           // MOVE.W  D0,D3
    move_w(D1, deform_0_band_c_lines - 1, 8);                    // MOVE.W  #deform_0_band_c_lines-1,D1
    add_w(D1, D4, 4);                                            // ADD.W   D4,D1
l_ramp_line:                                                     // $006380
    move_w(D0, D3, 4);                                           // MOVE.W  D3,D0
    neg_w(D0, 4);                                                // NEG.W   D0
    move_l(mem_l(postinc(A1)), D0, 12);                          // MOVE.L  D0,(A1)+
    swap(D3, 4);                                                 // SWAP    D3
    add_l(D3, D2, 8);                                            // ADD.L   D2,D3
    swap(D3, 4);                                                 // SWAP    D3
    if (dbf(D1)) goto l_ramp_line;                               // DBF     D1,l_ramp_line
    return rts();                                                // RTS
}

// $006396 deform_zone_1: layer 1 at half the camera's speed both ways.
// short by 8 bytes: $0063CE-$0063D5, after these instructions, are not translated; nothing
// runs in their place.
void deform_zone_1() {
    move_w(D4, mem_w(camera_dx), 12);                                 // MOVE.W  (camera_dx).w,D4
    ext_l(D4, 4);                                                     // EXT.L   D4
    asl_l(D4, 7, 22);                                                 // ASL.L   #7,D4
    move_w(D5, mem_w(camera_dy), 12);                                 // MOVE.W  (camera_dy).w,D5
    ext_l(D5, 4);                                                     // EXT.L   D5
    asl_l(D5, 7, 22);                                                 // ASL.L   #7,D5
    if (jsr(entry::bg_move_layers, 0x0063A6, 0x0063AA, 18)) return;   // BSR.W   bg_move_layers
    fill_one_value();
    return rts();   // RTS
}

// $0063D6 deform_zone_2: layer 1 across at 3/4; plane B's y (layers 1 and 2) 512, plus
// 3/4 of the camera's distance below line 456.
void deform_zone_2() {
    move_w(D4, mem_w(camera_dx), 12);                                 // MOVE.W  (camera_dx).w,D4
    ext_l(D4, 4);                                                     // EXT.L   D4
    asl_l(D4, 6, 20);                                                 // ASL.L   #6,D4
    move_l(D1, D4, 4);                                                // MOVE.L  D4,D1
    asl_l(D4, 1, 10);                                                 // ASL.L   #1,D4
    add_l(D4, D1, 8);                                                 // ADD.L   D1,D4
    moveq(D5, 0, 4);                                                  // MOVEQ   #0,D5
    if (jsr(entry::bg_move_layers, 0x0063E6, 0x0063EA, 18)) return;   // BSR.W   bg_move_layers
    move_w(D0, deform_2_height_base, 8);                              // MOVE.W  #deform_2_height_base,D0
    move_w(D1, mem_w(camera_y), 12);                                  // MOVE.W  (camera_y).w,D1
    sub_w(D1, deform_2_height_line, 8);                               // SUBI.W  #deform_2_height_line,D1
    if (bcs()) goto l_store_y;                                        // BCS.S   l_store_y
    move_w(D2, D1, 4);                                                // MOVE.W  D1,D2
    add_w(D1, D1, 4);                                                 // ADD.W   D1,D1
    add_w(D1, D2, 4);                                                 // ADD.W   D2,D1
    asr_w(D1, 2, 10);                                                 // ASR.W   #2,D1
    add_w(D0, D1, 4);                                                 // ADD.W   D1,D0
l_store_y:                                                            // $006402
    move_w(mem_w(bg2_y), D0, 12);                                     // MOVE.W  D0,(bg2_y).w
    if (jsr(entry::bg1_set_y, 0x006406, 0x00640A, 18)) return;        // BSR.W   bg1_set_y
    fill_one_value();
    return rts();   // RTS
}

// $00642E deform_zone_3: layer 1 at half speed both ways (rows only); the bands, then
// plane B row 192 + 16k shows band k ((bg1_y - 192) / 16 & 63), the first band cut to
// the lines left of its 16-row block.
void deform_zone_3() {
    move_w(D4, mem_w(camera_dx), 12);                                      // MOVE.W  (camera_dx).w,D4
    ext_l(D4, 4);                                                          // EXT.L   D4
    asl_l(D4, 7, 22);                                                      // ASL.L   #7,D4
    move_w(D5, mem_w(camera_dy), 12);                                      // MOVE.W  (camera_dy).w,D5
    ext_l(D5, 4);                                                          // EXT.L   D5
    asl_l(D5, 7, 22);                                                      // ASL.L   #7,D5
    if (jsr(entry::bg_move_layers_rows, 0x00643E, 0x006442, 18)) return;   // BSR.W   bg_move_layers_rows
    move_w(mem_w(vscroll_bg), mem_w(bg1_y), 20);                           // MOVE.W  (bg1_y).w,(vscroll_bg).w
    if (jsr(entry::deform_zone_3_bands, 0x006448, 0x00644C, 18)) return;   // BSR.W   deform_zone_3_bands
    lea(A2, abs_w(deform_bands), 8);                                       // LEA     (deform_bands).w,A2
    move_w(D0, mem_w(bg1_y), 12);                                          // MOVE.W  (bg1_y).w,D0
    move_w(D2, D0, 4);                                                     // MOVE.W  D0,D2
    sub_w(D0, deform_3_band_top, 8);                                       // SUBI.W  #deform_3_band_top,D0
    and_w(D0, deform_3_band_mask, 8);                                      // ANDI.W  #deform_3_band_mask,D0
    lsr_w(D0, 3, 12);                                                      // LSR.W   #3,D0
    lea(A2, idx_w(A2, D0), 12);                                            // LEA     (A2,D0.W),A2
    lea(A1, abs_w(hscroll_buffer), 8);                                     // LEA     (hscroll_buffer).w,A1
    move_w(D1, deform_3_full_bands - 1, 8);                                // MOVE.W  #deform_3_full_bands-1,D1
    move_w(D0, mem_w(scrl), 12);                                           // MOVE.W  (scrl).w,D0
    neg_w(D0, 4);                                                          // NEG.W   D0
    swap(D0, 4);                                                           // SWAP    D0
    and_w(D2, 0xF, 8);                                                     // ANDI.W  #$F,D2
    add_w(D2, D2, 4);                                                      // ADD.W   D2,D2
    move_w(D0, mem_w(postinc(A2)), 8);                                     // MOVE.W  (A2)+,D0
    return jmp_dyn(addr(idx_w(entry::deform_band_line_1.addr, D2)), 14);   // JMP     deform_band_line_1(PC,D2.W)
}

// $006480 deform_band_run: the next band's word, then its 16 lines.
void deform_band_run() {
    move_w(D0, mem_w(postinc(A2)), 8);        // MOVE.W  (A2)+,D0
    return tail(entry::deform_band_line_1);   // (falls into deform_band_line_1)
}

// $006482 deform_band_line_1: band line 1 of 16.
void deform_band_line_1() {
    move_l(mem_l(postinc(A1)), D0, 12);       // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_2);   // (falls into deform_band_line_2)
}

// $006484 deform_band_line_2: band line 2 of 16.
void deform_band_line_2() {
    move_l(mem_l(postinc(A1)), D0, 12);       // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_3);   // (falls into deform_band_line_3)
}

// $006486 deform_band_line_3: band line 3 of 16.
void deform_band_line_3() {
    move_l(mem_l(postinc(A1)), D0, 12);       // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_4);   // (falls into deform_band_line_4)
}

// $006488 deform_band_line_4: band line 4 of 16.
void deform_band_line_4() {
    move_l(mem_l(postinc(A1)), D0, 12);       // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_5);   // (falls into deform_band_line_5)
}

// $00648A deform_band_line_5: band line 5 of 16.
void deform_band_line_5() {
    move_l(mem_l(postinc(A1)), D0, 12);       // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_6);   // (falls into deform_band_line_6)
}

// $00648C deform_band_line_6: band line 6 of 16.
void deform_band_line_6() {
    move_l(mem_l(postinc(A1)), D0, 12);       // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_7);   // (falls into deform_band_line_7)
}

// $00648E deform_band_line_7: band line 7 of 16.
void deform_band_line_7() {
    move_l(mem_l(postinc(A1)), D0, 12);       // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_8);   // (falls into deform_band_line_8)
}

// $006490 deform_band_line_8: band line 8 of 16.
void deform_band_line_8() {
    move_l(mem_l(postinc(A1)), D0, 12);       // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_9);   // (falls into deform_band_line_9)
}

// $006492 deform_band_line_9: band line 9 of 16.
void deform_band_line_9() {
    move_l(mem_l(postinc(A1)), D0, 12);        // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_10);   // (falls into deform_band_line_10)
}

// $006494 deform_band_line_10: band line 10 of 16.
void deform_band_line_10() {
    move_l(mem_l(postinc(A1)), D0, 12);        // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_11);   // (falls into deform_band_line_11)
}

// $006496 deform_band_line_11: band line 11 of 16.
void deform_band_line_11() {
    move_l(mem_l(postinc(A1)), D0, 12);        // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_12);   // (falls into deform_band_line_12)
}

// $006498 deform_band_line_12: band line 12 of 16.
void deform_band_line_12() {
    move_l(mem_l(postinc(A1)), D0, 12);        // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_13);   // (falls into deform_band_line_13)
}

// $00649A deform_band_line_13: band line 13 of 16.
void deform_band_line_13() {
    move_l(mem_l(postinc(A1)), D0, 12);        // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_14);   // (falls into deform_band_line_14)
}

// $00649C deform_band_line_14: band line 14 of 16.
void deform_band_line_14() {
    move_l(mem_l(postinc(A1)), D0, 12);        // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_15);   // (falls into deform_band_line_15)
}

// $00649E deform_band_line_15: band line 15 of 16.
void deform_band_line_15() {
    move_l(mem_l(postinc(A1)), D0, 12);        // MOVE.L  D0,(A1)+
    return tail(entry::deform_band_line_16);   // (falls into deform_band_line_16)
}

// $0064A0 deform_band_line_16: band line 16 of 16; the next band while D1 has not run out.
void deform_band_line_16() {
    move_l(mem_l(postinc(A1)), D0, 12);                 // MOVE.L  D0,(A1)+
    if (dbf(D1)) return tail(entry::deform_band_run);   // DBF     D1,deform_band_run
    return rts();                                       // RTS
}

// $0064A8 deform_zone_3_bands: with N = -camera x, bands 0-27 ramp from N by steps of
// about (N / 8 - N) / 28, then 5 bands of N / 8, 5 of N / 4 and 30 of N / 2.
void deform_zone_3_bands() {
    lea(A1, abs_w(deform_bands), 8);             // LEA     (deform_bands).w,A1
    move_w(D2, mem_w(scrl), 12);                 // MOVE.W  (scrl).w,D2
    neg_w(D2, 4);                                // NEG.W   D2
    move_w(D0, D2, 4);                           // MOVE.W  D2,D0
    asr_w(D0, 3, 12);                            // ASR.W   #3,D0
    sub_w(D0, D2, 4);                            // SUB.W   D2,D0
    ext_l(D0, 4);                                // EXT.L   D0
    asl_l(D0, 4, 16);                            // ASL.L   #4,D0
    divs(D0, deform_3_ramp_divisor, 162);        // DIVS    #deform_3_ramp_divisor,D0
    ext_l(D0, 4);                                // EXT.L   D0
    asl_l(D0, 4, 16);                            // ASL.L   #4,D0
    asl_l(D0, 8, 24);                            // ASL.L   #8,D0
    moveq(D3, 0, 4);                             // MOVEQ   #0,D3
    move_w(D3, D2, 4);                           // MOVE.W  D2,D3
    move_w(D1, deform_3_ramp_bands - 1, 8);      // MOVE.W  #deform_3_ramp_bands-1,D1
l_ramp:                                          // $0064CE
    move_w(mem_w(postinc(A1)), D3, 8);           // MOVE.W  D3,(A1)+
    swap(D3, 4);                                 // SWAP    D3
    add_l(D3, D0, 8);                            // ADD.L   D0,D3
    swap(D3, 4);                                 // SWAP    D3
    if (dbf(D1)) goto l_ramp;                    // DBF     D1,l_ramp
    move_w(D0, D2, 4);                           // MOVE.W  D2,D0
    asr_w(D0, 3, 12);                            // ASR.W   #3,D0
    move_w(D1, deform_3_eighth_bands - 1, 8);    // MOVE.W  #deform_3_eighth_bands-1,D1
l_eighth:                                        // $0064E2
    move_w(mem_w(postinc(A1)), D0, 8);           // MOVE.W  D0,(A1)+
    if (dbf(D1)) goto l_eighth;                  // DBF     D1,l_eighth
    move_w(D0, D2, 4);                           // MOVE.W  D2,D0
    asr_w(D0, 2, 10);                            // ASR.W   #2,D0
    move_w(D1, deform_3_quarter_bands - 1, 8);   // MOVE.W  #deform_3_quarter_bands-1,D1
l_quarter:                                       // $0064F0
    move_w(mem_w(postinc(A1)), D0, 8);           // MOVE.W  D0,(A1)+
    if (dbf(D1)) goto l_quarter;                 // DBF     D1,l_quarter
    move_w(D0, D2, 4);                           // MOVE.W  D2,D0
    asr_w(D0, 1, 8);                             // ASR.W   #1,D0
    move_w(D1, deform_3_half_bands - 1, 8);      // MOVE.W  #deform_3_half_bands-1,D1
l_half:                                          // $0064FE
    move_w(mem_w(postinc(A1)), D0, 8);           // MOVE.W  D0,(A1)+
    if (dbf(D1)) goto l_half;                    // DBF     D1,l_half
    return rts();                                // RTS
}

// $006506 deform_zone_4: layer 1 across at 1/4 and down at 3/16 (camera_dy x 48).
void deform_zone_4() {
    move_w(D4, mem_w(camera_dx), 12);                                 // MOVE.W  (camera_dx).w,D4
    ext_l(D4, 4);                                                     // EXT.L   D4
    asl_l(D4, 6, 20);                                                 // ASL.L   #6,D4
    move_w(D5, mem_w(camera_dy), 12);                                 // MOVE.W  (camera_dy).w,D5
    ext_l(D5, 4);                                                     // EXT.L   D5
    asl_l(D5, 4, 16);                                                 // ASL.L   #4,D5
    move_l(D1, D5, 4);                                                // MOVE.L  D5,D1
    asl_l(D5, 1, 10);                                                 // ASL.L   #1,D5
    add_l(D5, D1, 8);                                                 // ADD.L   D1,D5
    if (jsr(entry::bg_move_layers, 0x00651C, 0x006520, 18)) return;   // BSR.W   bg_move_layers
    fill_one_value();
    return rts();   // RTS
}

// $006544 deform_zone_5: layer 1 across at 1/4 and down at 1/8.
void deform_zone_5() {
    move_w(D4, mem_w(camera_dx), 12);                                 // MOVE.W  (camera_dx).w,D4
    ext_l(D4, 4);                                                     // EXT.L   D4
    asl_l(D4, 6, 20);                                                 // ASL.L   #6,D4
    move_w(D5, mem_w(camera_dy), 12);                                 // MOVE.W  (camera_dy).w,D5
    ext_l(D5, 4);                                                     // EXT.L   D5
    asl_l(D5, 4, 16);                                                 // ASL.L   #4,D5
    asl_l(D5, 1, 10);                                                 // ASL.L   #1,D5
    if (jsr(entry::bg_move_layers, 0x006556, 0x00655A, 18)) return;   // BSR.W   bg_move_layers
    fill_one_value();
    return rts();   // RTS
}

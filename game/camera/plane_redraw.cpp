// plane_redraw.cpp — the V-blank redraw of the strips that the camera and layer moves
// asked for ($006886-$006AD9): per redraw bit the row just above or below the screen or
// the column just left or right of it, one strip of 16 x 16 blocks through the plane
// writers. Levels work from CameraSnapshot (plane B's two layers, then plane A), the
// title screen from the live layer 1 and 2 bytes. Plane B's columns come from layer 1
// above bg_split_y and from layer 2 below it; its rows from layer 1 across the plane.
//
// Each served bit is cleared in the byte at A2, also when nothing is drawn. The widescreen
// widening (ws_extra_width, w) starts plane A's rows and every left column w px further
// left, plane A's rows w >> 3 blocks longer and the right columns w px further right; the
// game's own offsets are those with w = 0. An instruction that the widening changes keeps
// the game's operand in its comment and names the widened one after it.
#include "camera/camera.h"
#include "game_ram.h"   // bg1_x, bg2_x, bg_split_y
#include "kit.h"
#include "system/services.h"   // port::vdp_data_port, port::vdp_ctrl_port
#include "widescreen/extra_width.h"

using namespace kit;

// $006886 plane_draw_bg: plane B's two layers from the live positions and redraw bytes.
void plane_draw_bg() {
    lea(A5, port::vdp_ctrl_port, 12);                                   // LEA     (port::vdp_ctrl_port).l,A5
    lea(A6, port::vdp_data_port, 12);                                   // LEA     (port::vdp_data_port).l,A6
    lea(A2, abs_w(redraw_bg1), 8);                                      // LEA     (redraw_bg1).w,A2
    lea(A3, abs_w(bg1_x), 8);                                           // LEA     (bg1_x).w,A3
    lea(A4, abs_w(layout_bg_base), 8);                                  // LEA     (layout_bg_base).w,A4
    move_w(D2, plane_b_cmd_bits, 8);                                    // MOVE.W  #plane_b_cmd_bits,D2
    if (jsr(entry::plane_redraw_bg1, 0x0068A2, 0x0068A6, 18)) return;   // BSR.W   plane_redraw_bg1
    lea(A2, abs_w(redraw_bg2), 8);                                      // LEA     (redraw_bg2).w,A2
    lea(A3, abs_w(bg2_x), 8);                                           // LEA     (bg2_x).w,A3
    return jmp(entry::plane_redraw_bg2, 10);                            // BRA.W   plane_redraw_bg2
}

// $0068B2 plane_draw_update: the level's redraw from CameraSnapshot: plane B's layers 1
// and 2, then plane A's row above, row below, left and right column, in that order.
void plane_draw_update() {
    // (widened only, not in the game: the extra width of the widened picture; changes: none)
    const int w = ws_extra_width();
    lea(A5, port::vdp_ctrl_port, 12);                                   // LEA     (port::vdp_ctrl_port).l,A5
    lea(A6, port::vdp_data_port, 12);                                   // LEA     (port::vdp_data_port).l,A6
    lea(A2, abs_w(snap_redraw_bg1), 8);                                 // LEA     (snap_redraw_bg1).w,A2
    lea(A3, abs_w(snap_bg1_x), 8);                                      // LEA     (snap_bg1_x).w,A3
    lea(A4, abs_w(layout_bg_base), 8);                                  // LEA     (layout_bg_base).w,A4
    move_w(D2, plane_b_cmd_bits, 8);                                    // MOVE.W  #plane_b_cmd_bits,D2
    if (jsr(entry::plane_redraw_bg1, 0x0068CE, 0x0068D2, 18)) return;   // BSR.W   plane_redraw_bg1
    lea(A2, abs_w(snap_redraw_bg2), 8);                                 // LEA     (snap_redraw_bg2).w,A2
    lea(A3, abs_w(snap_bg2_x), 8);                                      // LEA     (snap_bg2_x).w,A3
    if (jsr(entry::plane_redraw_bg2, 0x0068DA, 0x0068DE, 18)) return;   // BSR.W   plane_redraw_bg2
    lea(A2, abs_w(snap_redraw_fg), 8);                                  // LEA     (snap_redraw_fg).w,A2
    lea(A3, abs_w(snap_scrl), 8);                                       // LEA     (snap_scrl).w,A3
    lea(A4, abs_w(layout_fg_base), 8);                                  // LEA     (layout_fg_base).w,A4
    move_w(D2, plane_a_cmd_bits, 8);                                    // MOVE.W  #plane_a_cmd_bits,D2
    tst_b(mem_b(A2), 8);                                                // TST.B   (A2)
    if (beq()) goto l_006952;                                           // BEQ.S   l_006952
    bclr(mem_b(A2), redraw_top, 16);                                    // BCLR    #redraw_top,(A2)
    if (beq()) goto l_006908;                                           // BEQ.S   l_006908
    moveq(D4, strip_above, 4);                                          // MOVEQ   #strip_above,D4
    moveq(D5, strip_above - w, 4);                                      // MOVEQ   #strip_above,D5 (widened only, not in the game: #strip_above-w; changes: D5)
    if (jsr(entry::plane_vram_cmd, 0x0068FC, 0x006900, 18)) return;     // BSR.W   plane_vram_cmd
    moveq(D4, strip_above, 4);                                          // MOVEQ   #strip_above,D4
    moveq(D5, strip_above - w, 4);                                      // MOVEQ   #strip_above,D5 (widened only, not in the game: #strip_above-w; changes: D5)
    if (jsr(entry::plane_draw_row_screen, 0x006904, 0x006908, 18)) return;   // BSR.W   plane_draw_row_screen
l_006908:
    bclr(mem_b(A2), redraw_bottom, 16);                               // BCLR    #redraw_bottom,(A2)
    if (beq()) goto l_006922;                                         // BEQ.S   l_006922
    move_w(D4, strip_below, 8);                                       // MOVE.W  #strip_below,D4
    moveq(D5, strip_above - w, 4);                                    // MOVEQ   #strip_above,D5 (widened only, not in the game: #strip_above-w; changes: D5)
    if (jsr(entry::plane_vram_cmd, 0x006914, 0x006918, 18)) return;   // BSR.W   plane_vram_cmd
    move_w(D4, strip_below, 8);                                       // MOVE.W  #strip_below,D4
    moveq(D5, strip_above - w, 4);                                    // MOVEQ   #strip_above,D5 (widened only, not in the game: #strip_above-w; changes: D5)
    if (jsr(entry::plane_draw_row_screen, 0x00691E, 0x006922, 18)) return;   // BSR.W   plane_draw_row_screen
l_006922:
    bclr(mem_b(A2), redraw_left, 16);                                 // BCLR    #redraw_left,(A2)
    if (beq()) goto l_006938;                                         // BEQ.S   l_006938
    moveq(D4, strip_above, 4);                                        // MOVEQ   #strip_above,D4
    moveq(D5, strip_above - w, 4);                                    // MOVEQ   #strip_above,D5 (widened only, not in the game: #strip_above-w; changes: D5)
    if (jsr(entry::plane_vram_cmd, 0x00692C, 0x006930, 18)) return;   // BSR.W   plane_vram_cmd
    moveq(D4, strip_above, 4);                                        // MOVEQ   #strip_above,D4
    moveq(D5, strip_above - w, 4);                                    // MOVEQ   #strip_above,D5 (widened only, not in the game: #strip_above-w; changes: D5)
    if (jsr(entry::plane_draw_column_full, 0x006934, 0x006938, 18)) return;   // BSR.W   plane_draw_column_full
l_006938:
    bclr(mem_b(A2), redraw_right, 16);                                // BCLR    #redraw_right,(A2)
    if (beq()) goto l_006952;                                         // BEQ.S   l_006952
    moveq(D4, strip_above, 4);                                        // MOVEQ   #strip_above,D4
    move_w(D5, strip_right + w, 8);                                   // MOVE.W  #strip_right,D5 (widened only, not in the game: #strip_right+w; changes: D5)
    if (jsr(entry::plane_vram_cmd, 0x006944, 0x006948, 18)) return;   // BSR.W   plane_vram_cmd
    moveq(D4, strip_above, 4);                                        // MOVEQ   #strip_above,D4
    move_w(D5, strip_right + w, 8);                                   // MOVE.W  #strip_right,D5 (widened only, not in the game: #strip_right+w; changes: D5)
    if (jsr(entry::plane_draw_column_full, 0x00694E, 0x006952, 18)) return;   // BSR.W   plane_draw_column_full
l_006952:
    return rts();   // RTS
}

// $006954 plane_redraw_bg1: layer 1's rows across the whole plane (32 blocks) and its
// columns from 16 px above the screen down to the last block row above bg_split_y (n + 1
// blocks, at most 16; none when the split is above the layer's row).
void plane_redraw_bg1() {
    // (widened only, not in the game: the extra width of the widened picture; changes: none)
    const int w = ws_extra_width();
    tst_b(mem_b(A2), 8);                                              // TST.B   (A2)
    if (beq()) goto l_0069F2;                                         // BEQ.W   l_0069F2
    bclr(mem_b(A2), redraw_top, 16);                                  // BCLR    #redraw_top,(A2)
    if (beq()) goto l_006972;                                         // BEQ.S   l_006972
    moveq(D4, strip_above, 4);                                        // MOVEQ   #strip_above,D4
    moveq(D5, strip_above, 4);                                        // MOVEQ   #strip_above,D5
    if (jsr(entry::plane_vram_cmd, 0x006964, 0x006968, 18)) return;   // BSR.W   plane_vram_cmd
    moveq(D4, strip_above, 4);                                        // MOVEQ   #strip_above,D4
    moveq(D5, strip_above, 4);                                        // MOVEQ   #strip_above,D5
    moveq(D6, plane_full_blocks - 1, 4);                              // MOVEQ   #plane_full_blocks-1,D6
    if (jsr(entry::plane_draw_row, 0x00696E, 0x006972, 18)) return;   // BSR.W   plane_draw_row
l_006972:
    bclr(mem_b(A2), redraw_bottom, 16);                               // BCLR    #redraw_bottom,(A2)
    if (beq()) goto l_00698E;                                         // BEQ.S   l_00698E
    move_w(D4, strip_below, 8);                                       // MOVE.W  #strip_below,D4
    moveq(D5, strip_above, 4);                                        // MOVEQ   #strip_above,D5
    if (jsr(entry::plane_vram_cmd, 0x00697E, 0x006982, 18)) return;   // BSR.W   plane_vram_cmd
    move_w(D4, strip_below, 8);                                       // MOVE.W  #strip_below,D4
    moveq(D5, strip_above, 4);                                        // MOVEQ   #strip_above,D5
    moveq(D6, plane_full_blocks - 1, 4);                              // MOVEQ   #plane_full_blocks-1,D6
    if (jsr(entry::plane_draw_row, 0x00698A, 0x00698E, 18)) return;   // BSR.W   plane_draw_row
l_00698E:
    bclr(mem_b(A2), redraw_left, 16);                                 // BCLR    #redraw_left,(A2)
    if (beq()) goto l_0069BE;                                         // BEQ.S   l_0069BE
    moveq(D4, strip_above, 4);                                        // MOVEQ   #strip_above,D4
    moveq(D5, strip_above - w, 4);                                    // MOVEQ   #strip_above,D5 (widened only, not in the game: #strip_above-w; changes: D5)
    if (jsr(entry::plane_vram_cmd, 0x006998, 0x00699C, 18)) return;   // BSR.W   plane_vram_cmd
    moveq(D4, strip_above, 4);                                        // MOVEQ   #strip_above,D4
    moveq(D5, strip_above - w, 4);                                    // MOVEQ   #strip_above,D5 (widened only, not in the game: #strip_above-w; changes: D5)
    move_w(D6, mem_w(bg_split_y), 12);                                // MOVE.W  (bg_split_y).w,D6
    move_w(D1, mem_w(A3 + 4), 12);                                    // MOVE.W  4(A3),D1
    and_w(D1, strip_y_mask, 8);                                       // ANDI.W  #strip_y_mask,D1
    sub_w(D6, D1, 4);                                                 // SUB.W   D1,D6
    if (blt()) goto l_0069BE;                                         // BLT.S   l_0069BE
    lsr_w(D6, 4, 14);                                                 // LSR.W   #4,D6
    cmp_w(D6, plane_full_rows - 1, 8);                                // CMPI.W  #plane_full_rows-1,D6
    if (bcs()) goto l_0069BA;                                         // BCS.S   l_0069BA
    moveq(D6, plane_full_rows - 1, 4);                                // MOVEQ   #plane_full_rows-1,D6
l_0069BA:
    if (jsr(entry::plane_draw_column, 0x0069BA, 0x0069BE, 18)) return;   // BSR.W   plane_draw_column
l_0069BE:
    bclr(mem_b(A2), redraw_right, 16);                                // BCLR    #redraw_right,(A2)
    if (beq()) goto l_0069F2;                                         // BEQ.S   l_0069F2
    moveq(D4, strip_above, 4);                                        // MOVEQ   #strip_above,D4
    move_w(D5, strip_right + w, 8);                                   // MOVE.W  #strip_right,D5 (widened only, not in the game: #strip_right+w; changes: D5)
    if (jsr(entry::plane_vram_cmd, 0x0069CA, 0x0069CE, 18)) return;   // BSR.W   plane_vram_cmd
    moveq(D4, strip_above, 4);                                        // MOVEQ   #strip_above,D4
    move_w(D5, strip_right + w, 8);                                   // MOVE.W  #strip_right,D5 (widened only, not in the game: #strip_right+w; changes: D5)
    move_w(D6, mem_w(bg_split_y), 12);                                // MOVE.W  (bg_split_y).w,D6
    move_w(D1, mem_w(A3 + 4), 12);                                    // MOVE.W  4(A3),D1
    and_w(D1, strip_y_mask, 8);                                       // ANDI.W  #strip_y_mask,D1
    sub_w(D6, D1, 4);                                                 // SUB.W   D1,D6
    if (blt()) goto l_0069F2;                                         // BLT.S   l_0069F2
    lsr_w(D6, 4, 14);                                                 // LSR.W   #4,D6
    cmp_w(D6, plane_full_rows - 1, 8);                                // CMPI.W  #plane_full_rows-1,D6
    if (bcs()) goto l_0069EE;                                         // BCS.S   l_0069EE
    moveq(D6, plane_full_rows - 1, 4);                                // MOVEQ   #plane_full_rows-1,D6
l_0069EE:
    if (jsr(entry::plane_draw_column, 0x0069EE, 0x0069F2, 18)) return;   // BSR.W   plane_draw_column
l_0069F2:
    return rts();   // RTS
}

// $0069F4 plane_redraw_bg2: layer 2's columns from the block row of bg_split_y down (14 -
// n + 1 blocks; none when the split is above or n >= 14), the left one only from layer x
// 16 on. The row bits are neither served nor cleared.
void plane_redraw_bg2() {
    // (widened only, not in the game: the extra width of the widened picture; changes: none)
    const int w = ws_extra_width();
    tst_b(mem_b(A2), 8);                                                 // TST.B   (A2)
    if (beq()) goto l_006A80;                                            // BEQ.W   l_006A80
    bclr(mem_b(A2), redraw_left, 16);                                    // BCLR    #redraw_left,(A2)
    if (beq()) goto l_006A3E;                                            // BEQ.S   l_006A3E
    cmp_w(mem_w(A3), layer_2_min_x, 12);                                 // CMPI.W  #layer_2_min_x,(A3)
    if (bcs()) goto l_006A3E;                                            // BCS.S   l_006A3E
    move_w(D4, mem_w(bg_split_y), 12);                                   // MOVE.W  (bg_split_y).w,D4
    move_w(D1, mem_w(A3 + 4), 12);                                       // MOVE.W  4(A3),D1
    and_w(D1, strip_y_mask, 8);                                          // ANDI.W  #strip_y_mask,D1
    sub_w(D4, D1, 4);                                                    // SUB.W   D1,D4
    push_w(D4, 8);                                                       // MOVE.W  D4,-(SP)
    moveq(D5, strip_above - w, 4);                                       // MOVEQ   #strip_above,D5 (widened only, not in the game: #strip_above-w; changes: D5)
    if (jsr(entry::plane_vram_cmd, 0x006A18, 0x006A1C, 18)) return;      // BSR.W   plane_vram_cmd
    pop_w(D4, 8);                                                        // MOVE.W  (SP)+,D4
    moveq(D5, strip_above - w, 4);                                       // MOVEQ   #strip_above,D5 (widened only, not in the game: #strip_above-w; changes: D5)
    move_w(D6, mem_w(bg_split_y), 12);                                   // MOVE.W  (bg_split_y).w,D6
    move_w(D1, mem_w(A3 + 4), 12);                                       // MOVE.W  4(A3),D1
    and_w(D1, strip_y_mask, 8);                                          // ANDI.W  #strip_y_mask,D1
    sub_w(D6, D1, 4);                                                    // SUB.W   D1,D6
    if (blt()) goto l_006A3E;                                            // BLT.S   l_006A3E
    lsr_w(D6, 4, 14);                                                    // LSR.W   #4,D6
    sub_w(D6, layer_2_max_rows, 8);                                      // SUBI.W  #layer_2_max_rows,D6
    if (bcc()) goto l_006A3E;                                            // BCC.S   l_006A3E
    neg_w(D6, 4);                                                        // NEG.W   D6
    if (jsr(entry::plane_draw_column, 0x006A3A, 0x006A3E, 18)) return;   // BSR.W   plane_draw_column
l_006A3E:
    bclr(mem_b(A2), redraw_right, 16);                                   // BCLR    #redraw_right,(A2)
    if (beq()) goto l_006A80;                                            // BEQ.S   l_006A80
    move_w(D4, mem_w(bg_split_y), 12);                                   // MOVE.W  (bg_split_y).w,D4
    move_w(D1, mem_w(A3 + 4), 12);                                       // MOVE.W  4(A3),D1
    and_w(D1, strip_y_mask, 8);                                          // ANDI.W  #strip_y_mask,D1
    sub_w(D4, D1, 4);                                                    // SUB.W   D1,D4
    push_w(D4, 8);                                                       // MOVE.W  D4,-(SP)
    move_w(D5, strip_right + w, 8);                                      // MOVE.W  #strip_right,D5 (widened only, not in the game: #strip_right+w; changes: D5)
    if (jsr(entry::plane_vram_cmd, 0x006A58, 0x006A5C, 18)) return;      // BSR.W   plane_vram_cmd
    pop_w(D4, 8);                                                        // MOVE.W  (SP)+,D4
    move_w(D5, strip_right + w, 8);                                      // MOVE.W  #strip_right,D5 (widened only, not in the game: #strip_right+w; changes: D5)
    move_w(D6, mem_w(bg_split_y), 12);                                   // MOVE.W  (bg_split_y).w,D6
    move_w(D1, mem_w(A3 + 4), 12);                                       // MOVE.W  4(A3),D1
    and_w(D1, strip_y_mask, 8);                                          // ANDI.W  #strip_y_mask,D1
    sub_w(D6, D1, 4);                                                    // SUB.W   D1,D6
    if (blt()) goto l_006A80;                                            // BLT.S   l_006A80
    lsr_w(D6, 4, 14);                                                    // LSR.W   #4,D6
    sub_w(D6, layer_2_max_rows, 8);                                      // SUBI.W  #layer_2_max_rows,D6
    if (bcc()) goto l_006A80;                                            // BCC.S   l_006A80
    neg_w(D6, 4);                                                        // NEG.W   D6
    if (jsr(entry::plane_draw_column, 0x006A7C, 0x006A80, 18)) return;   // BSR.W   plane_draw_column
l_006A80:
    return rts();   // RTS
}

// $006A82 plane_redraw_band: 3-block columns from layer y $D0 down, left at -16 and right
// at 320 px, into VRAM $8000-$BFFF (plane_vram_cmd_b). No routine of the game calls it;
// it stays reachable by its address. It is not widened.
void plane_redraw_band() {
    tst_b(mem_b(A2), 8);                                                 // TST.B   (A2)
    if (beq()) goto l_006AD6;                                            // BEQ.S   l_006AD6
    bclr(mem_b(A2), redraw_left, 16);                                    // BCLR    #redraw_left,(A2)
    if (beq()) goto l_006AAC;                                            // BEQ.S   l_006AAC
    move_w(D4, band_column_top, 8);                                      // MOVE.W  #band_column_top,D4
    move_w(D1, mem_w(A3 + 4), 12);                                       // MOVE.W  4(A3),D1
    and_w(D1, strip_y_mask, 8);                                          // ANDI.W  #strip_y_mask,D1
    sub_w(D4, D1, 4);                                                    // SUB.W   D1,D4
    push_w(D4, 8);                                                       // MOVE.W  D4,-(SP)
    moveq(D5, strip_above, 4);                                           // MOVEQ   #strip_above,D5
    if (jsr(entry::plane_vram_cmd_b, 0x006A9E, 0x006AA2, 18)) return;    // BSR.W   plane_vram_cmd_b
    pop_w(D4, 8);                                                        // MOVE.W  (SP)+,D4
    moveq(D5, strip_above, 4);                                           // MOVEQ   #strip_above,D5
    moveq(D6, 2, 4);                                                     // MOVEQ   #2,D6
    if (jsr(entry::plane_draw_column, 0x006AA8, 0x006AAC, 18)) return;   // BSR.W   plane_draw_column
l_006AAC:
    bclr(mem_b(A2), redraw_right, 16);                                   // BCLR    #redraw_right,(A2)
    if (beq()) goto l_006AD6;                                            // BEQ.S   l_006AD6
    move_w(D4, band_column_top, 8);                                      // MOVE.W  #band_column_top,D4
    move_w(D1, mem_w(A3 + 4), 12);                                       // MOVE.W  4(A3),D1
    and_w(D1, strip_y_mask, 8);                                          // ANDI.W  #strip_y_mask,D1
    sub_w(D4, D1, 4);                                                    // SUB.W   D1,D4
    push_w(D4, 8);                                                       // MOVE.W  D4,-(SP)
    move_w(D5, strip_right, 8);                                          // MOVE.W  #strip_right,D5
    if (jsr(entry::plane_vram_cmd_b, 0x006AC6, 0x006ACA, 18)) return;    // BSR.W   plane_vram_cmd_b
    pop_w(D4, 8);                                                        // MOVE.W  (SP)+,D4
    move_w(D5, strip_right, 8);                                          // MOVE.W  #strip_right,D5
    moveq(D6, 2, 4);                                                     // MOVEQ   #2,D6
    if (jsr(entry::plane_draw_column, 0x006AD2, 0x006AD6, 18)) return;   // BSR.W   plane_draw_column
l_006AD6:
    return rts();   // RTS
}

// $006AD8 plane_draw_row_screen: a row the screen's width plus the two strips beside it
// (22 blocks, w >> 3 more when widened by w = ws_extra_width), then plane_draw_row.
void plane_draw_row_screen() {
    // (widened only, not in the game: the extra width of the widened picture; changes: none)
    const int w = ws_extra_width();
    moveq(D6, row_screen_blocks - 1 + (w >> 3),
          4);                             // MOVEQ   #row_screen_blocks-1,D6 (widened only, not in the game: #row_screen_blocks-1+(w>>3); changes: D6)
    return tail(entry::plane_draw_row);   // (falls into plane_draw_row)
}

// layer_move.cpp — the background layer movers ($006768-$006885): layer 1 by 16.16 deltas
// (with or without its column requests), layer 1's y set outright, layer 2's x by half of
// the camera's x movement. Each axis has the camera follow's phase test: when bit 4 of
// the new pixel word meets the phase byte, the byte toggles and one redraw_bg1 /
// redraw_bg2 bit asks for the row or column on the side the layer moved to (a move of 0
// counts as forward).
#include "camera/camera.h"
#include "game_ram.h"   // bg1_x, bg1_y, bg2_x, bg2_y
#include "kit.h"

using namespace kit;

namespace {

// bg1_x += D4 (32-bit); D2 = the old long, D0 = the new one.
void bg1_add_x() {
    move_l(D2, mem_l(bg1_x), 16);   // MOVE.L  (bg1_x).w,D2
    move_l(D0, D2, 4);              // MOVE.L  D2,D0
    add_l(D0, D4, 8);               // ADD.L   D4,D0
    move_l(mem_l(bg1_x), D0, 16);   // MOVE.L  D0,(bg1_x).w
}

// bg1_y += D5 (32-bit) with the row test; D3 = the old long. Returns to the caller.
void bg1_move_y() {
    move_l(D3, mem_l(bg1_y), 16);                 // MOVE.L  (bg1_y).w,D3
    move_l(D0, D3, 4);                            // MOVE.L  D3,D0
    add_l(D0, D5, 8);                             // ADD.L   D5,D0
    move_l(mem_l(bg1_y), D0, 16);                 // MOVE.L  D0,(bg1_y).w
    move_l(D1, D0, 4);                            // MOVE.L  D0,D1
    swap(D1, 4);                                  // SWAP    D1
    and_w(D1, phase_bit, 8);                      // ANDI.W  #phase_bit,D1
    move_b(D2, mem_b(bg1_y_phase), 12);           // MOVE.B  (bg1_y_phase).w,D2
    eor_b(D1, D2, 4);                             // EOR.B   D2,D1
    if (bne()) goto l_done;                       // BNE.S   l_done
    eor_b(mem_b(bg1_y_phase), phase_bit, 20);     // EORI.B  #phase_bit,(bg1_y_phase).w
    sub_l(D0, D3, 8);                             // SUB.L   D3,D0
    if (bpl()) goto l_bottom;                     // BPL.S   l_bottom
    bset(mem_b(redraw_bg1), redraw_top, 20);      // BSET    #redraw_top,(redraw_bg1).w
    return rts();                                 // RTS
l_bottom:                                         // +$2E
    bset(mem_b(redraw_bg1), redraw_bottom, 20);   // BSET    #redraw_bottom,(redraw_bg1).w
l_done:                                           // +$34
    return rts();                                 // RTS
}

}   // namespace

// $006768 bg_move_layers: layer 1 by D4 across with the column test, then by D5 down.
void bg_move_layers() {
    bg1_add_x();
    move_l(D1, D0, 4);                          // MOVE.L  D0,D1
    swap(D1, 4);                                // SWAP    D1
    and_w(D1, phase_bit, 8);                    // ANDI.W  #phase_bit,D1
    move_b(D3, mem_b(bg1_x_phase), 12);         // MOVE.B  (bg1_x_phase).w,D3
    eor_b(D1, D3, 4);                           // EOR.B   D3,D1
    if (bne()) goto l_00679C;                   // BNE.S   l_00679C
    eor_b(mem_b(bg1_x_phase), phase_bit, 20);   // EORI.B  #phase_bit,(bg1_x_phase).w
    sub_l(D0, D2, 8);                           // SUB.L   D2,D0
    if (bpl()) goto l_006796;                   // BPL.S   l_006796
    bset(mem_b(redraw_bg1), redraw_left, 20);   // BSET    #redraw_left,(redraw_bg1).w
    bra();                                      // BRA.S   l_00679C
    goto l_00679C;
l_006796:
    bset(mem_b(redraw_bg1), redraw_right, 20);   // BSET    #redraw_right,(redraw_bg1).w
l_00679C:
    return bg1_move_y();
}

// $0067D2 bg_move_layers_rows: layer 1 by D4 across without a column test, then by D5
// down.
void bg_move_layers_rows() {
    bg1_add_x();
    return bg1_move_y();
}

// $006814 bg1_set_y: layer 1's y word = D0.w (the fraction stays); D3.w = the old word.
void bg1_set_y() {
    move_w(D3, mem_w(bg1_y), 12);               // MOVE.W  (bg1_y).w,D3
    move_w(mem_w(bg1_y), D0, 12);               // MOVE.W  D0,(bg1_y).w
    move_w(D1, D0, 4);                          // MOVE.W  D0,D1
    and_w(D1, phase_bit, 8);                    // ANDI.W  #phase_bit,D1
    move_b(D2, mem_b(bg1_y_phase), 12);         // MOVE.B  (bg1_y_phase).w,D2
    eor_b(D1, D2, 4);                           // EOR.B   D2,D1
    if (bne()) goto l_006842;                   // BNE.S   l_006842
    eor_b(mem_b(bg1_y_phase), phase_bit, 20);   // EORI.B  #phase_bit,(bg1_y_phase).w
    sub_w(D0, D3, 4);                           // SUB.W   D3,D0
    if (bpl()) goto l_00683C;                   // BPL.S   l_00683C
    bset(mem_b(redraw_bg1), redraw_top, 20);    // BSET    #redraw_top,(redraw_bg1).w
    return rts();                               // RTS
l_00683C:
    bset(mem_b(redraw_bg1), redraw_bottom, 20);   // BSET    #redraw_bottom,(redraw_bg1).w
l_006842:
    return rts();   // RTS
}

// $006844 bg2_move_half_dx: bg2_x += camera_dx << 7 (half the camera's move) with the
// column test on redraw_bg2; D2.w = the old x word, D3.w = the bg2_y word.
void bg2_move_half_dx() {
    move_w(D2, mem_w(bg2_x), 12);               // MOVE.W  (bg2_x).w,D2
    move_w(D3, mem_w(bg2_y), 12);               // MOVE.W  (bg2_y).w,D3
    move_w(D0, mem_w(camera_dx), 12);           // MOVE.W  (camera_dx).w,D0
    ext_l(D0, 4);                               // EXT.L   D0
    asl_l(D0, 7, 22);                           // ASL.L   #7,D0
    add_l(mem_l(bg2_x), D0, 24);                // ADD.L   D0,(bg2_x).w
    move_w(D0, mem_w(bg2_x), 12);               // MOVE.W  (bg2_x).w,D0
    and_w(D0, phase_bit, 8);                    // ANDI.W  #phase_bit,D0
    move_b(D1, mem_b(bg2_x_phase), 12);         // MOVE.B  (bg2_x_phase).w,D1
    eor_b(D0, D1, 4);                           // EOR.B   D1,D0
    if (bne()) goto l_006884;                   // BNE.S   l_006884
    eor_b(mem_b(bg2_x_phase), phase_bit, 20);   // EORI.B  #phase_bit,(bg2_x_phase).w
    move_w(D0, mem_w(bg2_x), 12);               // MOVE.W  (bg2_x).w,D0
    sub_w(D0, D2, 4);                           // SUB.W   D2,D0
    if (bpl()) goto l_00687E;                   // BPL.S   l_00687E
    bset(mem_b(redraw_bg2), redraw_left, 20);   // BSET    #redraw_left,(redraw_bg2).w
    return rts();                               // RTS
l_00687E:
    bset(mem_b(redraw_bg2), redraw_right, 20);   // BSET    #redraw_right,(redraw_bg2).w
l_006884:
    return rts();   // RTS
}

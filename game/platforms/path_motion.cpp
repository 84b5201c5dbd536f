// path_motion.cpp — the path motion routine ($012570-$0125E7, the path platform's list
// table follows): aims an object at its path target with a whole pixel a frame on the
// longer axis and the proportional speed on the other.
#include "kit.h"
#include "objects/obj_record.h"
#include "platforms/path_platform.h"
#include "player/player.h"             // obj_x_fraction
#include "player/player_followers.h"   // obj_y_fraction

using namespace kit;

// $012570 path_speed_to_target: D0/D1 the horizontal and vertical distances, D2/D3 the
// unit speeds toward the target (-$100 when the target is not right of or below the
// object). The longer axis (y on a tie) gets its unit speed and a zero fraction; the other
// gets (target - position) x 256 / the longer distance and the DIVS remainder as its
// fraction word.
void path_speed_to_target() {
    moveq(D0, 0, 4);                            // MOVEQ   #0,D0
    move_w(D2, -0x100, 8);                      // MOVE.W  #-$100,D2
    move_w(D0, mem_w(A0 + obj_x), 12);          // MOVE.W  $08(A0),D0
    sub_w(D0, mem_w(A0 + path_target_x), 12);   // SUB.W   $34(A0),D0
    if (bcc()) goto l_012584;                   // BCC.S   l_012584
    neg_w(D0, 4);                               // NEG.W   D0
    neg_w(D2, 4);                               // NEG.W   D2
l_012584:
    moveq(D1, 0, 4);                            // MOVEQ   #0,D1
    move_w(D3, -0x100, 8);                      // MOVE.W  #-$100,D3
    move_w(D1, mem_w(A0 + obj_y), 12);          // MOVE.W  $0C(A0),D1
    sub_w(D1, mem_w(A0 + path_target_y), 12);   // SUB.W   $36(A0),D1
    if (bcc()) goto l_012598;                   // BCC.S   l_012598
    neg_w(D1, 4);                               // NEG.W   D1
    neg_w(D3, 4);                               // NEG.W   D3
l_012598:
    cmp_w(D1, D0, 4);                           // CMP.W   D0,D1
    if (bcs()) goto l_0125C2;                   // BCS.S   l_0125C2
    move_w(D0, mem_w(A0 + obj_x), 12);          // MOVE.W  $08(A0),D0
    sub_w(D0, mem_w(A0 + path_target_x), 12);   // SUB.W   $34(A0),D0
    if (beq()) goto l_0125AE;                   // BEQ.S   l_0125AE
    ext_l(D0, 4);                               // EXT.L   D0
    asl_l(D0, 8, 24);                           // ASL.L   #8,D0
    divs(D0, D1, 158);                          // DIVS.W  D1,D0
    neg_w(D0, 4);                               // NEG.W   D0
l_0125AE:
    move_w(mem_w(A0 + obj_xvel), D0, 12);         // MOVE.W  D0,$10(A0)
    move_w(mem_w(A0 + obj_yvel), D3, 12);         // MOVE.W  D3,$12(A0)
    swap(D0, 4);                                  // SWAP    D0
    move_w(mem_w(A0 + obj_x_fraction), D0, 12);   // MOVE.W  D0,$0A(A0)
    clr_w(mem_w(A0 + obj_y_fraction), 16);        // CLR.W   $0E(A0)
    return rts();                                 // RTS
l_0125C2:
    move_w(D1, mem_w(A0 + obj_y), 12);          // MOVE.W  $0C(A0),D1
    sub_w(D1, mem_w(A0 + path_target_y), 12);   // SUB.W   $36(A0),D1
    if (beq()) goto l_0125D4;                   // BEQ.S   l_0125D4
    ext_l(D1, 4);                               // EXT.L   D1
    asl_l(D1, 8, 24);                           // ASL.L   #8,D1
    divs(D1, D0, 158);                          // DIVS.W  D0,D1
    neg_w(D1, 4);                               // NEG.W   D1
l_0125D4:
    move_w(mem_w(A0 + obj_yvel), D1, 12);         // MOVE.W  D1,$12(A0)
    move_w(mem_w(A0 + obj_xvel), D2, 12);         // MOVE.W  D2,$10(A0)
    swap(D1, 4);                                  // SWAP    D1
    move_w(mem_w(A0 + obj_y_fraction), D1, 12);   // MOVE.W  D1,$0E(A0)
    clr_w(mem_w(A0 + obj_x_fraction), 16);        // CLR.W   $0A(A0)
    return rts();                                 // RTS
}

// pal_load.cpp — the four palette loaders ($0020FC-$002167): palette id D0.w selects a
// PaletteEntry row of pal_table; its count + 1 colour longs go from the row's source to
// the row's destination moved into the chosen buffer.
//
// Each loader is its own copy of the same code, differing only in the add to the
// destination. On return: D0.w = id << 3, A1 = row + 8, A2 and A3 just past the longs
// read and written, D7.w = $FFFF.
#include "game_ram.h"   // pal_current, pal_alt_current
#include "kit.h"
#include "screens/palettes.h"

using namespace kit;

// $0020FC pal_load_target: into pal_target (row destination + $80).
void pal_load_target() {
    lea(A1, pal_table, 12);                               // LEA     (pal_table).l,A1
    lsl_w(D0, 3, 12);                                     // LSL.W   #3,D0
    add_w(A1, D0, 8);                                     // ADDA.W  D0,A1
    move_l(A2, mem_l(postinc(A1)), 12);                   // MOVEA.L (A1)+,A2
    move_w(A3, mem_w(postinc(A1)), 8);                    // MOVEA.W (A1)+,A3
    add_w(A3, pal_target - pal_current, 12);              // ADDA.W  #$80,A3
    move_w(D7, mem_w(postinc(A1)), 8);                    // MOVE.W  (A1)+,D7
l_copy:                                                   // $002110
    move_l(mem_l(postinc(A3)), mem_l(postinc(A2)), 20);   // MOVE.L  (A2)+,(A3)+
    if (dbf(D7)) goto l_copy;                             // DBF     D7,l_copy
    return rts();                                         // RTS
}

// $002118 pal_load_now: into pal_current (the row destination as it stands).
void pal_load_now() {
    lea(A1, pal_table, 12);                               // LEA     (pal_table).l,A1
    lsl_w(D0, 3, 12);                                     // LSL.W   #3,D0
    add_w(A1, D0, 8);                                     // ADDA.W  D0,A1
    move_l(A2, mem_l(postinc(A1)), 12);                   // MOVEA.L (A1)+,A2
    move_w(A3, mem_w(postinc(A1)), 8);                    // MOVEA.W (A1)+,A3
    move_w(D7, mem_w(postinc(A1)), 8);                    // MOVE.W  (A1)+,D7
l_copy:                                                   // $002128
    move_l(mem_l(postinc(A3)), mem_l(postinc(A2)), 20);   // MOVE.L  (A2)+,(A3)+
    if (dbf(D7)) goto l_copy;                             // DBF     D7,l_copy
    return rts();                                         // RTS
}

// $002130 pal_load_alt_now: into pal_alt_current (row destination - $80).
void pal_load_alt_now() {
    lea(A1, pal_table, 12);                               // LEA     (pal_table).l,A1
    lsl_w(D0, 3, 12);                                     // LSL.W   #3,D0
    add_w(A1, D0, 8);                                     // ADDA.W  D0,A1
    move_l(A2, mem_l(postinc(A1)), 12);                   // MOVEA.L (A1)+,A2
    move_w(A3, mem_w(postinc(A1)), 8);                    // MOVEA.W (A1)+,A3
    sub_w(A3, pal_current - pal_alt_current, 12);         // SUBA.W  #$80,A3
    move_w(D7, mem_w(postinc(A1)), 8);                    // MOVE.W  (A1)+,D7
l_copy:                                                   // $002144
    move_l(mem_l(postinc(A3)), mem_l(postinc(A2)), 20);   // MOVE.L  (A2)+,(A3)+
    if (dbf(D7)) goto l_copy;                             // DBF     D7,l_copy
    return rts();                                         // RTS
}

// $00214C pal_load_alt_target: into pal_alt_target (row destination - $100).
void pal_load_alt_target() {
    lea(A1, pal_table, 12);                               // LEA     (pal_table).l,A1
    lsl_w(D0, 3, 12);                                     // LSL.W   #3,D0
    add_w(A1, D0, 8);                                     // ADDA.W  D0,A1
    move_l(A2, mem_l(postinc(A1)), 12);                   // MOVEA.L (A1)+,A2
    move_w(A3, mem_w(postinc(A1)), 8);                    // MOVEA.W (A1)+,A3
    sub_w(A3, pal_current - pal_alt_target, 12);          // SUBA.W  #$100,A3
    move_w(D7, mem_w(postinc(A1)), 8);                    // MOVE.W  (A1)+,D7
l_copy:                                                   // $002160
    move_l(mem_l(postinc(A3)), mem_l(postinc(A2)), 20);   // MOVE.L  (A2)+,(A3)+
    if (dbf(D7)) goto l_copy;                             // DBF     D7,l_copy
    return rts();                                         // RTS
}

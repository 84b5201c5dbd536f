// math.cpp — the frame wait and the math services: random numbers, sine and cosine of a
// byte angle, integer square root, and the byte angle of a vector.
#include "game_ram.h"
#include "kit.h"
#include "system/services.h"

using namespace kit;

// $0029A8 WaitForVint: no translated body; the runtime serves the frame's V-interrupt.
void WaitForVint() {
    wait_for_vint();
    // The game's own wait loop is replaced as a whole by the runtime's wait; its bytes
    // up to math_random are not translated.
    // followed by: untranslated code
}

// $0029B4 math_random: seed s (the built-in one when 0); 41 s = hi:lo; the new seed is
// (lo + hi) : lo; D0 = s.hi : (lo + hi).
void math_random() {
    move_l(D1, mem_l(random_seed), 16);    // MOVE.L  (random_seed).W,D1
    if (bne()) goto l_seeded;              // BNE.S   l_seeded
    move_l(D1, random_seed_default, 12);   // MOVE.L  #$2A6D365A,D1
l_seeded:                                  // $0029C0
    move_l(D0, D1, 4);                     // MOVE.L  D1,D0
    asl_l(D1, 2, 12);                      // ASL.L   #2,D1
    add_l(D1, D0, 8);                      // ADD.L   D0,D1
    asl_l(D1, 3, 14);                      // ASL.L   #3,D1
    add_l(D1, D0, 8);                      // ADD.L   D0,D1
    move_w(D0, D1, 4);                     // MOVE.W  D1,D0
    swap(D1, 4);                           // SWAP    D1
    add_w(D0, D1, 4);                      // ADD.W   D1,D0
    move_w(D1, D0, 4);                     // MOVE.W  D0,D1
    swap(D1, 4);                           // SWAP    D1
    move_l(mem_l(random_seed), D1, 16);    // MOVE.L  D1,(random_seed).W
    return rts();                          // RTS
}

// $0029DA math_sine_cosine: D0.b = angle; D0.w = sine, D1.w = cosine (entry + 64).
void math_sine_cosine() {
    and_w(D0, 0xFF, 8);                             // ANDI.W  #$FF,D0
    add_w(D0, D0, 4);                               // ADD.W   D0,D0
    add_w(D0, 0x80, 8);                             // ADDI.W  #$80,D0
    move_w(D1, mem_w(idx_w(sine_table, D0)), 14);   // MOVE.W  sine_table(PC,D0.W),D1
    sub_w(D0, 0x80, 8);                             // SUBI.W  #$80,D0
    move_w(D0, mem_w(idx_w(sine_table, D0)), 14);   // MOVE.W  sine_table(PC,D0.W),D0
    return rts();                                   // RTS
}

// $002C72 math_square_root: D0 = floor(sqrt(D0.w)) by the bit-pair method, eight passes.
// D0 holds twice the root found so far; D1's low word the remainder.
// short by 10 bytes: $002C9E-$002CA7, after the RTS, are not translated; no path of the
// routine reaches them, and nothing runs in their place.
void math_square_root() {
    movem_store_l(predec(A7), regs(D1, D2), 24);   // MOVEM.L D1-D2,-(SP)
    move_w(D1, D0, 4);                             // MOVE.W  D0,D1
    swap(D1, 4);                                   // SWAP    D1
    clr_w(D1, 4);                                  // CLR.W   D1
    moveq(D0, 0, 4);                               // MOVEQ   #0,D0
    moveq(D2, 7, 4);                               // MOVEQ   #7,D2
l_pass:                                            // $002C80
    rol_l(D1, 2, 12);                              // ROL.L   #2,D1
    add_w(D0, D0, 4);                              // ADD.W   D0,D0
    add_w(D0, 1, 4);                               // ADDQ.W  #1,D0
    sub_w(D1, D0, 4);                              // SUB.W   D0,D1
    if (bcc()) goto l_fits;                        // BCC.S   l_fits
    add_w(D1, D0, 4);                              // ADD.W   D0,D1
    sub_w(D0, 1, 4);                               // SUBQ.W  #1,D0
    bra();                                         // BRA.S   l_next
    goto l_next;
l_fits:                                            // $002C90
    add_w(D0, 1, 4);                               // ADDQ.W  #1,D0
l_next:                                            // $002C92
    if (dbf(D2)) goto l_pass;                      // DBF     D2,l_pass
    lsr_w(D0, 1, 8);                               // LSR.W   #1,D0
    movem_load_l(regs(D1, D2), postinc(A7), 28);   // MOVEM.L (SP)+,D1-D2
    return rts();                                  // RTS
}

// $002CA8 math_arctangent: D1.w = x, D2.w = y; D0.w = the byte angle (a word: x >= 0,
// y < 0 with a first-octant angle of 0 gives $100). x = y = 0 ends in
// math_arctangent_zero, which also pops the registers pushed here.
// short by 10 bytes: $002CFA-$002D03, after the RTS, are not translated; no path of the
// routine reaches them, and nothing runs in their place.
void math_arctangent() {
    movem_store_l(predec(A7), regs(D3, D4), 24);           // MOVEM.L D3-D4,-(SP)
    moveq(D3, 0, 4);                                       // MOVEQ   #0,D3
    moveq(D4, 0, 4);                                       // MOVEQ   #0,D4
    move_w(D3, D1, 4);                                     // MOVE.W  D1,D3
    move_w(D4, D2, 4);                                     // MOVE.W  D2,D4
    or_w(D4, D3, 4);                                       // OR.W    D3,D4
    if (beq()) return tail(entry::math_arctangent_zero);   // BEQ.S   math_arctangent_zero
    move_w(D4, D2, 4);                                     // MOVE.W  D2,D4
    tst_w(D3, 4);                                          // TST.W   D3
    if (bpl()) goto l_x_abs;                               // BPL.S   l_x_abs
    neg_w(D3, 4);                                          // NEG.W   D3
l_x_abs:                                                   // $002CC0
    tst_w(D4, 4);                                          // TST.W   D4
    if (bpl()) goto l_y_abs;                               // BPL.S   l_y_abs
    neg_w(D4, 4);                                          // NEG.W   D4
l_y_abs:                                                   // $002CC6
    cmp_w(D4, D3, 4);                                      // CMP.W   D3,D4
    if (bcc()) goto l_steep;                               // BCC.S   l_steep
    lsl_l(D4, 8, 24);                                      // LSL.L   #8,D4
    divu(D4, D3, 140);                                     // DIVU    D3,D4
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(idx_w(atan_table, D4)), 14);          // MOVE.B  atan_table(PC,D4.W),D0
    bra();                                                 // BRA.S   l_signs
    goto l_signs;
l_steep:                                           // $002CD6
    lsl_l(D3, 8, 24);                              // LSL.L   #8,D3
    divu(D3, D4, 140);                             // DIVU    D4,D3
    moveq(D0, 0x40, 4);                            // MOVEQ   #$40,D0
    sub_b(D0, mem_b(idx_w(atan_table, D3)), 14);   // SUB.B   atan_table(PC,D3.W),D0
l_signs:                                           // $002CE0
    tst_w(D1, 4);                                  // TST.W   D1
    if (bpl()) goto l_x_pos;                       // BPL.S   l_x_pos
    neg_w(D0, 4);                                  // NEG.W   D0
    add_w(D0, 0x80, 8);                            // ADDI.W  #$80,D0
l_x_pos:                                           // $002CEA
    tst_w(D2, 4);                                  // TST.W   D2
    if (bpl()) goto l_y_pos;                       // BPL.S   l_y_pos
    neg_w(D0, 4);                                  // NEG.W   D0
    add_w(D0, 0x100, 8);                           // ADDI.W  #$100,D0
l_y_pos:                                           // $002CF4
    movem_load_l(regs(D3, D4), postinc(A7), 28);   // MOVEM.L (SP)+,D3-D4
    return rts();                                  // RTS
}

// $002D04 math_arctangent_zero: the angle of the zero vector is $40.
void math_arctangent_zero() {
    move_w(D0, 0x40, 8);                           // MOVE.W  #$40,D0
    movem_load_l(regs(D3, D4), postinc(A7), 28);   // MOVEM.L (SP)+,D3-D4
    return rts();                                  // RTS
}

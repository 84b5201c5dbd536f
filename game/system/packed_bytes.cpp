// packed_bytes.cpp — the PackedBytes decompressor: literal bytes and back-references,
// steered by 16-bit descriptor words whose bits are taken from bit 0 upward. Each
// descriptor is assembled in a scratch word on the 68000 stack (first stream byte the
// low half). Copies read the bytes already written back through the bus, so decoding
// into Z80 RAM works like decoding into work RAM.
//
// Registers: A0 stream, A1 output, D5 descriptor, D4 bits left - 1, D3 copy count - 1,
// D2 copy offset (a negative word), D6 a copy of SR that carries a code bit across a
// descriptor load, D0/D1 scratch.
#include "kit.h"
#include "system/services.h"

using namespace kit;

// $00189C bytes_decompress: A0 = stream, A1 = output.
void bytes_decompress() {
    sub_l(A7, 2, 8);                                 // SUBQ.L  #2,SP          scratch word
    move_b(mem_b(A7 + 1), mem_b(postinc(A0)), 16);   // MOVE.B  (A0)+,1(SP)
    move_b(mem_b(A7), mem_b(postinc(A0)), 12);       // MOVE.B  (A0)+,(SP)
    move_w(D5, mem_w(A7), 8);                        // MOVE.W  (SP),D5
    moveq(D4, 15, 4);                                // MOVEQ   #15,D4
    return tail(entry::bytes_next_item);             // (falls into bytes_next_item)
}

// $0018A8 bytes_next_item: 1-bits copy literal bytes; a 0-bit starts a copy code.
void bytes_next_item() {
l_item:                                                   // $0018A8
    lsr_w(D5, 1, 8);                                      // LSR.W   #1,D5
    move_from_sr(D6, 6);                                  // MOVE    SR,D6
    if (dbf(D4)) goto l_have;                             // DBF     D4,l_have
    move_b(mem_b(A7 + 1), mem_b(postinc(A0)), 16);        // MOVE.B  (A0)+,1(SP)
    move_b(mem_b(A7), mem_b(postinc(A0)), 12);            // MOVE.B  (A0)+,(SP)
    move_w(D5, mem_w(A7), 8);                             // MOVE.W  (SP),D5
    moveq(D4, 15, 4);                                     // MOVEQ   #15,D4
l_have:                                                   // $0018BA
    move_to_ccr(D6, 12);                                  // MOVE    D6,CCR
    if (bcc()) return tail(entry::bytes_copy_code);       // BCC.S   bytes_copy_code
    move_b(mem_b(postinc(A1)), mem_b(postinc(A0)), 12);   // MOVE.B  (A0)+,(A1)+
    bra();                                                // BRA.S   bytes_next_item
    goto l_item;
}

// $0018C2 bytes_copy_code: 0 = short copy (two count bits, offset byte), 1 = long copy.
void bytes_copy_code() {
    moveq(D3, 0, 4);                                  // MOVEQ   #0,D3
    lsr_w(D5, 1, 8);                                  // LSR.W   #1,D5
    move_from_sr(D6, 6);                              // MOVE    SR,D6
    if (dbf(D4)) goto l_have;                         // DBF     D4,l_have
    move_b(mem_b(A7 + 1), mem_b(postinc(A0)), 16);    // MOVE.B  (A0)+,1(SP)
    move_b(mem_b(A7), mem_b(postinc(A0)), 12);        // MOVE.B  (A0)+,(SP)
    move_w(D5, mem_w(A7), 8);                         // MOVE.W  (SP),D5
    moveq(D4, 15, 4);                                 // MOVEQ   #15,D4
l_have:                                               // $0018D6
    move_to_ccr(D6, 12);                              // MOVE    D6,CCR
    if (bcs()) return tail(entry::bytes_long_copy);   // BCS.S   bytes_long_copy
    lsr_w(D5, 1, 8);                                  // LSR.W   #1,D5          h (in X)
    if (dbf(D4)) goto l_have_h;                       // DBF     D4,l_have_h
    move_b(mem_b(A7 + 1), mem_b(postinc(A0)), 16);    // MOVE.B  (A0)+,1(SP)
    move_b(mem_b(A7), mem_b(postinc(A0)), 12);        // MOVE.B  (A0)+,(SP)
    move_w(D5, mem_w(A7), 8);                         // MOVE.W  (SP),D5
    moveq(D4, 15, 4);                                 // MOVEQ   #15,D4
l_have_h:                                             // $0018EA
    roxl_w(D3, 1, 8);                                 // ROXL.W  #1,D3
    lsr_w(D5, 1, 8);                                  // LSR.W   #1,D5          l (in X)
    if (dbf(D4)) goto l_have_l;                       // DBF     D4,l_have_l
    move_b(mem_b(A7 + 1), mem_b(postinc(A0)), 16);    // MOVE.B  (A0)+,1(SP)
    move_b(mem_b(A7), mem_b(postinc(A0)), 12);        // MOVE.B  (A0)+,(SP)
    move_w(D5, mem_w(A7), 8);                         // MOVE.W  (SP),D5
    moveq(D4, 15, 4);                                 // MOVEQ   #15,D4
l_have_l:                                             // $0018FC
    roxl_w(D3, 1, 8);                                 // ROXL.W  #1,D3
    add_w(D3, 1, 4);                                  // ADDQ.W  #1,D3
    moveq(D2, -1, 4);                                 // MOVEQ   #-1,D2
    move_b(D2, mem_b(postinc(A0)), 8);                // MOVE.B  (A0)+,D2       offset b - 256
    return jmp(entry::bytes_copy_loop, 10);           // BRA.S   bytes_copy_loop
}

// $001906 bytes_long_copy: bytes L, H; offset $E000 | (H & $F8) << 5 | L, count H & 7.
void bytes_long_copy() {
    move_b(D0, mem_b(postinc(A0)), 8);                    // MOVE.B  (A0)+,D0       L
    move_b(D1, mem_b(postinc(A0)), 8);                    // MOVE.B  (A0)+,D1       H
    moveq(D2, -1, 4);                                     // MOVEQ   #-1,D2
    move_b(D2, D1, 4);                                    // MOVE.B  D1,D2
    lsl_w(D2, 5, 16);                                     // LSL.W   #5,D2
    move_b(D2, D0, 4);                                    // MOVE.B  D0,D2
    and_w(D1, 7, 8);                                      // ANDI.W  #7,D1
    if (beq()) return tail(entry::bytes_long_copy_ext);   // BEQ.S   bytes_long_copy_ext
    move_b(D3, D1, 4);                                    // MOVE.B  D1,D3
    add_w(D3, 1, 4);                                      // ADDQ.W  #1,D3
    return tail(entry::bytes_copy_loop);                  // (falls into bytes_copy_loop)
}

// $00191C bytes_copy_loop: D3 + 1 bytes from A1 + D2.w, one at a time.
void bytes_copy_loop() {
l_copy:                                       // $00191C
    move_b(D0, mem_b(idx_w(A1, D2)), 14);     // MOVE.B  (A1,D2.W),D0
    move_b(mem_b(postinc(A1)), D0, 8);        // MOVE.B  D0,(A1)+
    if (dbf(D3)) goto l_copy;                 // DBF     D3,l_copy
    return jmp(entry::bytes_next_item, 10);   // BRA.S   bytes_next_item
}

// $001928 bytes_long_copy_ext: e = 0 ends the stream, 1 copies nothing, else e + 1 bytes.
void bytes_long_copy_ext() {
    move_b(D1, mem_b(postinc(A0)), 8);                // MOVE.B  (A0)+,D1
    if (beq()) return tail(entry::bytes_finish);      // BEQ.S   bytes_finish
    cmp_b(D1, 1, 8);                                  // CMPI.B  #1,D1
    if (beq()) return tail(entry::bytes_next_item);   // BEQ.W   bytes_next_item
    move_b(D3, D1, 4);                                // MOVE.B  D1,D3
    return jmp(entry::bytes_copy_loop, 10);           // BRA.S   bytes_copy_loop
}

// $001938 bytes_finish: release the scratch word.
void bytes_finish() {
    add_l(A7, 2, 8);   // ADDQ.L  #2,SP
    return rts();      // RTS
    // The zone palette cycle's dispatcher begins here, code of another subsystem.
}

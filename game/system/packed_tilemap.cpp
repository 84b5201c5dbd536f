// packed_tilemap.cpp — the PackedTilemap decompressor: tile-map words from a bit stream
// of fields (incrementing runs, constant runs, inline values repeated, ascending,
// descending or listed), every value offset by the base word in D0.
//
// Registers: A0 next byte for the window, A1 output, A2 incrementing value, A3 base,
// A4 constant value, A5 N (index width), D4 flag mask << 3, D5 bit window, D6 unread
// bits in D5, D0 bits to consume, D1 field / inline value, D2 count, D3 flagged base,
// D7 shift amounts. The caller's D0-D7 and A1-A5 are saved for the whole decode.
#include "kit.h"
#include "system/services.h"

using namespace kit;

namespace {

constexpr u16 saved_regs = regs(D0, D1, D2, D3, D4, D5, D6, D7, A1, A2, A3, A4, A5);
constexpr u32 mask_base = map_mask_table - 2;   // word k of the table at mask_base + 2k

u32 shift_w_cycles(DReg count) {
    return 6 + 2 * (count.l() & 63);
}

}   // namespace

// $00171E map_decompress: A0 = header, A1 = output, D0.w = base.
void map_decompress() {
    movem_store_l(predec(A7), saved_regs, 112);   // MOVEM.L D0-D7/A1-A5,-(SP)
    movea_w(A3, D0, 4);                           // MOVEA.W D0,A3          base
    move_b(D0, mem_b(postinc(A0)), 8);            // MOVE.B  (A0)+,D0
    ext_w(D0, 4);                                 // EXT.W   D0
    movea_w(A5, D0, 4);                           // MOVEA.W D0,A5          N
    move_b(D4, mem_b(postinc(A0)), 8);            // MOVE.B  (A0)+,D4
    lsl_b(D4, 3, 12);                             // LSL.B   #3,D4          flag mask
    movea_w(A2, mem_w(postinc(A0)), 8);           // MOVEA.W (A0)+,A2
    adda_w(A2, A3, 8);                            // ADDA.W  A3,A2          incrementing
    movea_w(A4, mem_w(postinc(A0)), 8);           // MOVEA.W (A0)+,A4
    adda_w(A4, A3, 8);                            // ADDA.W  A3,A4          constant
    move_b(D5, mem_b(postinc(A0)), 8);            // MOVE.B  (A0)+,D5
    asl_w(D5, 8, 22);                             // ASL.W   #8,D5
    move_b(D5, mem_b(postinc(A0)), 8);            // MOVE.B  (A0)+,D5
    moveq(D6, 16, 4);                             // MOVEQ   #16,D6
    return tail(entry::map_decode_loop);          // (falls into map_decode_loop)
}

// $00173E map_decode_loop: one field (6 bits when it starts with 0, else 7), then the
// mode routine through the branch table.
void map_decode_loop() {
    move_w(D7, D6, 4);                                                  // MOVE.W  D6,D7
    sub_w(D7, 7, 4);                                                    // SUBQ.W  #7,D7
    move_w(D1, D5, 4);                                                  // MOVE.W  D5,D1
    lsr_w(D1, D7, shift_w_cycles(D7));                                  // LSR.W   D7,D1
    and_w(D1, 0x7F, 8);                                                 // ANDI.W  #$7F,D1
    move_w(D2, D1, 4);                                                  // MOVE.W  D1,D2
    moveq(D0, 7, 4);                                                    // MOVEQ   #7,D0
    cmp_w(D1, 0x40, 8);                                                 // CMPI.W  #$40,D1
    if (bcc()) goto l_long;                                             // BCC.S   l_long
    moveq(D0, 6, 4);                                                    // MOVEQ   #6,D0
    lsr_w(D2, 1, 8);                                                    // LSR.W   #1,D2
l_long:                                                                 // $001758
    if (bsr(entry::map_consume_bits, 0x001758, 0x00175C, 18)) return;   // BSR.W   map_consume_bits
    and_w(D2, 0xF, 8);                                                  // ANDI.W  #$F,D2         count
    lsr_w(D1, 4, 14);                                                   // LSR.W   #4,D1          mode
    add_w(D1, D1, 4);                                                   // ADD.W   D1,D1
    // The computed jump runs as a tail jump in the same dispatch loop (flat native
    // stack for streams of any length).
    return jmp(addr(idx_w(map_mode_table, D1)), 14);   // JMP     map_mode_table(PC,D1.W)
}

// map_mode_table: one BRA.S per mode index (D1 / 2).

// $0017B4 map_mode_branch_0: mode index 0.
void map_mode_branch_0() {
    return jmp(entry::map_mode_increment, 10);   // BRA.S   map_mode_increment
}

// $0017B6 map_mode_branch_1: mode index 1.
void map_mode_branch_1() {
    return jmp(entry::map_mode_increment, 10);   // BRA.S   map_mode_increment
}

// $0017B8 map_mode_branch_2: mode index 2.
void map_mode_branch_2() {
    return jmp(entry::map_mode_constant, 10);   // BRA.S   map_mode_constant
}

// $0017BA map_mode_branch_3: mode index 3.
void map_mode_branch_3() {
    return jmp(entry::map_mode_constant, 10);   // BRA.S   map_mode_constant
}

// $0017BC map_mode_branch_4: mode index 4.
void map_mode_branch_4() {
    return jmp(entry::map_mode_repeat, 10);   // BRA.S   map_mode_repeat
}

// $0017BE map_mode_branch_5: mode index 5.
void map_mode_branch_5() {
    return jmp(entry::map_mode_ascend, 10);   // BRA.S   map_mode_ascend
}

// $0017C0 map_mode_branch_6: mode index 6.
void map_mode_branch_6() {
    return jmp(entry::map_mode_descend, 10);   // BRA.S   map_mode_descend
}

// $0017C2 map_mode_branch_7: mode index 7.
void map_mode_branch_7() {
    return jmp(entry::map_mode_literal, 10);   // BRA.S   map_mode_literal
}

// $001768 map_mode_increment (00): c + 1 words of the incrementing value.
void map_mode_increment() {
l_word:                                       // $001768
    move_w(mem_w(postinc(A1)), A2, 8);        // MOVE.W  A2,(A1)+
    add_w(A2, 1, 8);                          // ADDQ.W  #1,A2
    if (dbf(D2)) goto l_word;                 // DBF     D2,map_mode_increment
    return jmp(entry::map_decode_loop, 10);   // BRA.S   map_decode_loop
}

// $001772 map_mode_constant (01): c + 1 copies of the constant value.
void map_mode_constant() {
l_word:                                       // $001772
    move_w(mem_w(postinc(A1)), A4, 8);        // MOVE.W  A4,(A1)+
    if (dbf(D2)) goto l_word;                 // DBF     D2,map_mode_constant
    return jmp(entry::map_decode_loop, 10);   // BRA.S   map_decode_loop
}

// $00177A map_mode_repeat (100): one inline value, c + 1 times.
void map_mode_repeat() {
    if (bsr(entry::map_read_inline, 0x00177A, 0x00177E, 18)) return;   // BSR.W   map_read_inline
l_word:                                                                // $00177E
    move_w(mem_w(postinc(A1)), D1, 8);                                 // MOVE.W  D1,(A1)+
    if (dbf(D2)) goto l_word;                                          // DBF     D2,l_word
    return jmp(entry::map_decode_loop, 10);                            // BRA.S   map_decode_loop
}

// $001786 map_mode_ascend (101): v, v + 1, ..., v + c.
void map_mode_ascend() {
    if (bsr(entry::map_read_inline, 0x001786, 0x00178A, 18)) return;   // BSR.W   map_read_inline
l_word:                                                                // $00178A
    move_w(mem_w(postinc(A1)), D1, 8);                                 // MOVE.W  D1,(A1)+
    add_w(D1, 1, 4);                                                   // ADDQ.W  #1,D1
    if (dbf(D2)) goto l_word;                                          // DBF     D2,l_word
    return jmp(entry::map_decode_loop, 10);                            // BRA.S   map_decode_loop
}

// $001794 map_mode_descend (110): v, v - 1, ..., v - c.
void map_mode_descend() {
    if (bsr(entry::map_read_inline, 0x001794, 0x001798, 18)) return;   // BSR.W   map_read_inline
l_word:                                                                // $001798
    move_w(mem_w(postinc(A1)), D1, 8);                                 // MOVE.W  D1,(A1)+
    sub_w(D1, 1, 4);                                                   // SUBQ.W  #1,D1
    if (dbf(D2)) goto l_word;                                          // DBF     D2,l_word
    return jmp(entry::map_decode_loop, 10);                            // BRA.S   map_decode_loop
}

// $0017A2 map_mode_literal (111): c + 1 inline values; c = 15 ends the stream.
void map_mode_literal() {
    cmp_w(D2, 0xF, 8);                                                 // CMPI.W  #$F,D2
    if (beq()) return tail(entry::map_finish);                         // BEQ.S   map_finish
l_word:                                                                // $0017A8
    if (bsr(entry::map_read_inline, 0x0017A8, 0x0017AC, 18)) return;   // BSR.W   map_read_inline
    move_w(mem_w(postinc(A1)), D1, 8);                                 // MOVE.W  D1,(A1)+
    if (dbf(D2)) goto l_word;                                          // DBF     D2,l_word
    return jmp(entry::map_decode_loop, 10);                            // BRA.S   map_decode_loop
}

// $0017C4 map_finish: A0 to the even address after the stream's last byte.
void map_finish() {
    sub_w(A0, 1, 8);                              // SUBQ.W  #1,A0
    cmp_w(D6, 16, 8);                             // CMPI.W  #16,D6
    if (bne()) goto l_even;                       // BNE.S   l_even
    sub_w(A0, 1, 8);                              // SUBQ.W  #1,A0
l_even:                                           // $0017CE
    move_w(D0, A0, 4);                            // MOVE.W  A0,D0
    lsr_w(D0, 1, 8);                              // LSR.W   #1,D0
    if (bcc()) goto l_done;                       // BCC.S   l_done
    add_w(A0, 1, 8);                              // ADDQ.W  #1,A0
l_done:                                           // $0017D6
    movem_load_l(saved_regs, postinc(A7), 116);   // MOVEM.L (SP)+,D0-D7/A1-A5
    return rts();                                 // RTS
}

// $0017DC map_read_inline: the flag bits selected by the mask (no refill between them),
// then N index bits; D1 = base + flags + index.
void map_read_inline() {
    move_w(D3, A3, 4);                            // MOVE.W  A3,D3
    move_b(D1, D4, 4);                            // MOVE.B  D4,D1
    add_b(D1, D1, 4);                             // ADD.B   D1,D1          $8000 selected?
    if (bcc()) goto l_flag_4000;                  // BCC.S   l_flag_4000
    sub_w(D6, 1, 4);                              // SUBQ.W  #1,D6
    btst(D5, D6, 6);                              // BTST    D6,D5
    if (beq()) goto l_flag_4000;                  // BEQ.S   l_flag_4000
    or_w(D3, 0x8000, 8);                          // ORI.W   #$8000,D3
l_flag_4000:                                      // $0017EE
    add_b(D1, D1, 4);                             // ADD.B   D1,D1
    if (bcc()) goto l_flag_2000;                  // BCC.S   l_flag_2000
    sub_w(D6, 1, 4);                              // SUBQ.W  #1,D6
    btst(D5, D6, 6);                              // BTST    D6,D5
    if (beq()) goto l_flag_2000;                  // BEQ.S   l_flag_2000
    add_w(D3, 0x4000, 8);                         // ADDI.W  #$4000,D3
l_flag_2000:                                      // $0017FC
    add_b(D1, D1, 4);                             // ADD.B   D1,D1
    if (bcc()) goto l_flag_1000;                  // BCC.S   l_flag_1000
    sub_w(D6, 1, 4);                              // SUBQ.W  #1,D6
    btst(D5, D6, 6);                              // BTST    D6,D5
    if (beq()) goto l_flag_1000;                  // BEQ.S   l_flag_1000
    add_w(D3, 0x2000, 8);                         // ADDI.W  #$2000,D3
l_flag_1000:                                      // $00180A
    add_b(D1, D1, 4);                             // ADD.B   D1,D1
    if (bcc()) goto l_flag_0800;                  // BCC.S   l_flag_0800
    sub_w(D6, 1, 4);                              // SUBQ.W  #1,D6
    btst(D5, D6, 6);                              // BTST    D6,D5
    if (beq()) goto l_flag_0800;                  // BEQ.S   l_flag_0800
    or_w(D3, 0x1000, 8);                          // ORI.W   #$1000,D3
l_flag_0800:                                      // $001818
    add_b(D1, D1, 4);                             // ADD.B   D1,D1
    if (bcc()) goto l_index;                      // BCC.S   l_index
    sub_w(D6, 1, 4);                              // SUBQ.W  #1,D6
    btst(D5, D6, 6);                              // BTST    D6,D5
    if (beq()) goto l_index;                      // BEQ.S   l_index
    or_w(D3, 0x0800, 8);                          // ORI.W   #$800,D3
l_index:                                          // $001826
    move_w(D1, D5, 4);                            // MOVE.W  D5,D1
    move_w(D7, D6, 4);                            // MOVE.W  D6,D7
    sub_w(D7, A5, 4);                             // SUB.W   A5,D7          D6 - N
    if (bcs()) goto l_short;                      // BCS.S   l_short
    if (beq()) goto l_exact;                      // BEQ.S   l_exact
    lsr_w(D1, D7, shift_w_cycles(D7));            // LSR.W   D7,D1
    move_w(D7, A5, 4);                            // MOVE.W  A5,D7
    add_w(D7, D7, 4);                             // ADD.W   D7,D7
    and_w(D1, mem_w(idx_w(mask_base, D7)), 14);   // AND.W   map_mask_table-2(PC,D7.W),D1
    add_w(D1, D3, 4);                             // ADD.W   D3,D1
    move_w(D0, A5, 4);                            // MOVE.W  A5,D0
    return jmp(entry::map_consume_bits, 10);      // BRA.S   map_consume_bits
l_exact:                                          // $001840
    moveq(D6, 16, 4);                             // MOVEQ   #16,D6
    bra();                                        // BRA.S   l_reload
    goto l_reload;
l_short:                                          // $001844
    move_w(D6, D7, 4);                            // MOVE.W  D7,D6
    add_w(D6, 16, 8);                             // ADDI.W  #16,D6         16 - m
    neg_w(D7, 4);                                 // NEG.W   D7             m
    lsl_w(D1, D7, shift_w_cycles(D7));            // LSL.W   D7,D1
    move_b(D5, mem_b(A0), 8);                     // MOVE.B  (A0),D5
    rol_b(D5, D7, shift_w_cycles(D7));            // ROL.B   D7,D5
    add_w(D7, D7, 4);                             // ADD.W   D7,D7
    and_w(D5, mem_w(idx_w(mask_base, D7)), 14);   // AND.W   map_mask_table-2(PC,D7.W),D5
    add_w(D1, D5, 4);                             // ADD.W   D5,D1
l_reload:                                         // $00185A
    move_w(D7, A5, 4);                            // MOVE.W  A5,D7
    add_w(D7, D7, 4);                             // ADD.W   D7,D7
    and_w(D1, mem_w(idx_w(mask_base, D7)), 14);   // AND.W   map_mask_table-2(PC,D7.W),D1
    add_w(D1, D3, 4);                             // ADD.W   D3,D1
    move_b(D5, mem_b(postinc(A0)), 8);            // MOVE.B  (A0)+,D5
    asl_w(D5, 8, 22);                             // ASL.W   #8,D5
    move_b(D5, mem_b(postinc(A0)), 8);            // MOVE.B  (A0)+,D5
    return rts();                                 // RTS
}

// $00188C map_consume_bits: drop D0 bits; below 9 unread bits the window takes a byte.
void map_consume_bits() {
    sub_w(D6, D0, 4);                    // SUB.W   D0,D6
    cmp_w(D6, 9, 8);                     // CMPI.W  #9,D6
    if (bcc()) goto l_done;              // BCC.S   l_done
    add_w(D6, 8, 4);                     // ADDQ.W  #8,D6
    asl_w(D5, 8, 22);                    // ASL.W   #8,D5
    move_b(D5, mem_b(postinc(A0)), 8);   // MOVE.B  (A0)+,D5
l_done:                                  // $00189A
    return rts();                        // RTS
}

// plane_write.cpp — the block lookup and plane writers ($006ADA-$006C57): a layer
// position plus the offsets D5 (x) and D4 (y) selects a layout cell, a chunk's block word
// and the block's four tile words; the writers send blocks to a plane as two-word VRAM
// commands and tile longs, along a row or down a column, with the block's flips.
//
// Layer context: A3 position record (x word at +0, y at +4), A4 layout base, D2 the
// plane's command bits, D6 blocks - 1, D7 one cell row, A5/A6 the VDP control/data ports.
#include "camera/camera.h"
#include "game_ram.h"   // block_buffer
#include "kit.h"

using namespace kit;

// $006ADA plane_draw_row: D6 + 1 blocks left to right from the command in D0; the next
// block's cells are two to the right, wrapping in the 64-cell plane row.
void plane_draw_row() {
    move_l(D7, plane_cell_row_step, 12);   // MOVE.L  #plane_cell_row_step,D7
    move_l(D1, D0, 4);                     // MOVE.L  D0,D1
l_006AE2:
    movem_store_l(predec(SP), regs(D4, D5), 24);                        // MOVEM.L D4-D5,-(SP)
    if (jsr(entry::plane_find_block, 0x006AE6, 0x006AEA, 18)) return;   // BSR.W   plane_find_block
    move_l(D0, D1, 4);                                                  // MOVE.L  D1,D0
    if (jsr(entry::plane_draw_block, 0x006AEC, 0x006AF0, 18)) return;   // BSR.W   plane_draw_block
    add_b(D1, 4, 4);                                                    // ADDQ.B  #4,D1
    and_b(D1, 0x7F, 8);                                                 // ANDI.B  #$7F,D1
    movem_load_l(regs(D4, D5), postinc(SP), 28);                        // MOVEM.L (SP)+,D4-D5
    add_w(D5, 16, 8);                                                   // ADDI.W  #16,D5
    if (dbf(D6)) goto l_006AE2;                                         // DBF     D6,l_006AE2
    return rts();                                                       // RTS
}

// $006B04 plane_draw_column_full: a column of the plane's full height, 16 blocks.
void plane_draw_column_full() {
    moveq(D6, 15, 4);                        // MOVEQ   #15,D6
    return tail(entry::plane_draw_column);   // (falls into plane_draw_column)
}

// $006B06 plane_draw_column: D6 + 1 blocks top to bottom from the command in D0; the next
// block's cells are two rows down, wrapping in the 32 cell rows.
void plane_draw_column() {
    move_l(D7, plane_cell_row_step, 12);   // MOVE.L  #plane_cell_row_step,D7
    move_l(D1, D0, 4);                     // MOVE.L  D0,D1
l_006B0E:
    movem_store_l(predec(SP), regs(D4, D5), 24);                        // MOVEM.L D4-D5,-(SP)
    if (jsr(entry::plane_find_block, 0x006B12, 0x006B16, 18)) return;   // BSR.W   plane_find_block
    move_l(D0, D1, 4);                                                  // MOVE.L  D1,D0
    if (jsr(entry::plane_draw_block, 0x006B18, 0x006B1C, 18)) return;   // BSR.W   plane_draw_block
    add_w(D1, 0x100, 8);                                                // ADDI.W  #$100,D1
    and_w(D1, 0xFFF, 8);                                                // ANDI.W  #$FFF,D1
    movem_load_l(regs(D4, D5), postinc(SP), 28);                        // MOVEM.L (SP)+,D4-D5
    add_w(D4, 16, 8);                                                   // ADDI.W  #16,D4
    if (dbf(D6)) goto l_006B0E;                                         // DBF     D6,l_006B0E
    return rts();                                                       // RTS
}

// $006B32 plane_draw_block: D0 becomes the upper cell row's command; the flip bits of the
// block word at A0 choose the variant; unflipped, words 0, 1 above and 2, 3 below.
void plane_draw_block() {
    or_w(D0, D2, 4);                                         // OR.W    D2,D0
    swap(D0, 4);                                             // SWAP    D0
    btst(mem_b(A0), block_word_byte_yflip, 12);              // BTST    #block_word_byte_yflip,(A0)
    if (bne()) return tail(entry::plane_draw_block_yflip);   // BNE.S   plane_draw_block_yflip
    btst(mem_b(A0), block_word_byte_xflip, 12);              // BTST    #block_word_byte_xflip,(A0)
    if (bne()) return tail(entry::plane_draw_block_xflip);   // BNE.S   plane_draw_block_xflip
    move_l(mem_l(A5), D0, 12);                               // MOVE.L  D0,(A5)
    move_l(mem_l(A6), mem_l(postinc(A1)), 20);               // MOVE.L  (A1)+,(A6)
    add_l(D0, D7, 8);                                        // ADD.L   D7,D0
    move_l(mem_l(A5), D0, 12);                               // MOVE.L  D0,(A5)
    move_l(mem_l(A6), mem_l(postinc(A1)), 20);               // MOVE.L  (A1)+,(A6)
    return rts();                                            // RTS
}

// $006B4E plane_draw_block_xflip: words 1, 0 above and 3, 2 below, each with bit 11
// turned over.
void plane_draw_block_xflip() {
    move_l(mem_l(A5), D0, 12);            // MOVE.L  D0,(A5)
    move_l(D4, mem_l(postinc(A1)), 12);   // MOVE.L  (A1)+,D4
    eor_l(D4, tile_pair_xflip, 16);       // EORI.L  #tile_pair_xflip,D4
    swap(D4, 4);                          // SWAP    D4
    move_l(mem_l(A6), D4, 12);            // MOVE.L  D4,(A6)
    add_l(D0, D7, 8);                     // ADD.L   D7,D0
    move_l(mem_l(A5), D0, 12);            // MOVE.L  D0,(A5)
    move_l(D4, mem_l(postinc(A1)), 12);   // MOVE.L  (A1)+,D4
    eor_l(D4, tile_pair_xflip, 16);       // EORI.L  #tile_pair_xflip,D4
    swap(D4, 4);                          // SWAP    D4
    move_l(mem_l(A6), D4, 12);            // MOVE.L  D4,(A6)
    return rts();                         // RTS
}

// $006B6E plane_draw_block_yflip: words 2, 3 above and 0, 1 below, each with bit 12
// turned over; with bit 11 set too, the xy variant.
void plane_draw_block_yflip() {
    btst(mem_b(A0), block_word_byte_xflip, 12);               // BTST    #block_word_byte_xflip,(A0)
    if (bne()) return tail(entry::plane_draw_block_xyflip);   // BNE.S   plane_draw_block_xyflip
    move_l(mem_l(A5), D0, 12);                                // MOVE.L  D0,(A5)
    move_l(D5, mem_l(postinc(A1)), 12);                       // MOVE.L  (A1)+,D5
    move_l(D4, mem_l(postinc(A1)), 12);                       // MOVE.L  (A1)+,D4
    eor_l(D4, tile_pair_yflip, 16);                           // EORI.L  #tile_pair_yflip,D4
    move_l(mem_l(A6), D4, 12);                                // MOVE.L  D4,(A6)
    add_l(D0, D7, 8);                                         // ADD.L   D7,D0
    move_l(mem_l(A5), D0, 12);                                // MOVE.L  D0,(A5)
    eor_l(D5, tile_pair_yflip, 16);                           // EORI.L  #tile_pair_yflip,D5
    move_l(mem_l(A6), D5, 12);                                // MOVE.L  D5,(A6)
    return rts();                                             // RTS
}

// $006B90 plane_draw_block_xyflip: words 3, 2 above and 1, 0 below, each with bits 11
// and 12 turned over.
void plane_draw_block_xyflip() {
    move_l(mem_l(A5), D0, 12);            // MOVE.L  D0,(A5)
    move_l(D5, mem_l(postinc(A1)), 12);   // MOVE.L  (A1)+,D5
    move_l(D4, mem_l(postinc(A1)), 12);   // MOVE.L  (A1)+,D4
    eor_l(D4, tile_pair_xyflip, 16);      // EORI.L  #tile_pair_xyflip,D4
    swap(D4, 4);                          // SWAP    D4
    move_l(mem_l(A6), D4, 12);            // MOVE.L  D4,(A6)
    add_l(D0, D7, 8);                     // ADD.L   D7,D0
    move_l(mem_l(A5), D0, 12);            // MOVE.L  D0,(A5)
    eor_l(D5, tile_pair_xyflip, 16);      // EORI.L  #tile_pair_xyflip,D5
    swap(D5, 4);                          // SWAP    D5
    move_l(mem_l(A6), D5, 12);            // MOVE.L  D5,(A6)
    return rts();                         // RTS
    // followed by: untranslated code
}

// $006BD6 plane_find_block: A1 = the block definition under the layer position plus
// (D5, D4), A0 = its block word in chunk_buffer, D0.w = the layout offset; an empty cell
// leaves A1 at block 0 and A0 as it was. D3's high word stays all ones, so the chunk
// address lands in work RAM.
void plane_find_block() {
    lea(A1, abs_w(block_buffer), 8);        // LEA     (block_buffer).w,A1
    add_w(D4, mem_w(A3 + 4), 12);           // ADD.W   4(A3),D4
    add_w(D5, mem_w(A3), 8);                // ADD.W   (A3),D5
    move_w(D3, D4, 4);                      // MOVE.W  D4,D3
    lsr_w(D3, 1, 8);                        // LSR.W   #1,D3
    and_w(D3, 0x380, 8);                    // ANDI.W  #$380,D3
    move_w(D0, D5, 4);                      // MOVE.W  D5,D0
    lsr_w(D0, 8, 22);                       // LSR.W   #8,D0
    and_w(D0, 0x7F, 8);                     // ANDI.W  #$7F,D0
    add_w(D0, D3, 4);                       // ADD.W   D3,D0
    moveq(D3, -1, 4);                       // MOVEQ   #-1,D3
    move_b(D3, mem_b(idx_w(A4, D0)), 14);   // MOVE.B  (A4,D0.W),D3
    if (beq()) goto l_006C1E;               // BEQ.S   l_006C1E
    sub_b(D3, 1, 4);                        // SUBQ.B  #1,D3
    and_w(D3, 0x7F, 8);                     // ANDI.W  #$7F,D3
    ror_w(D3, 7, 20);                       // ROR.W   #7,D3
    add_w(D4, D4, 4);                       // ADD.W   D4,D4
    and_w(D4, 0x1E0, 8);                    // ANDI.W  #$1E0,D4
    add_w(D3, D4, 4);                       // ADD.W   D4,D3
    lsr_w(D5, 3, 12);                       // LSR.W   #3,D5
    and_w(D5, 0x1E, 8);                     // ANDI.W  #$1E,D5
    add_w(D3, D5, 4);                       // ADD.W   D5,D3
    move_l(A0, D3, 4);                      // MOVEA.L D3,A0
    move_w(D3, mem_w(A0), 8);               // MOVE.W  (A0),D3
    and_w(D3, block_word_number_mask, 8);   // ANDI.W  #block_word_number_mask,D3
    lsl_w(D3, 3, 12);                       // LSL.W   #3,D3
    add_w(A1, D3, 8);                       // ADDA.W  D3,A1
l_006C1E:
    return rts();   // RTS
}

// $006C20 plane_vram_cmd: D4.w = the plane cell offset of the block under the position
// plus (D5, D4); D0 = $0003 << 16 plus it (VRAM $C000-$FFFF once D2 is ORed in).
void plane_vram_cmd() {
    add_w(D4, mem_w(A3 + 4), 12);   // ADD.W   4(A3),D4
    add_w(D5, mem_w(A3), 8);        // ADD.W   (A3),D5
    and_w(D4, 0xF0, 8);             // ANDI.W  #$F0,D4
    and_w(D5, 0x1F0, 8);            // ANDI.W  #$1F0,D5
    lsl_w(D4, 4, 14);               // LSL.W   #4,D4
    lsr_w(D5, 2, 10);               // LSR.W   #2,D5
    add_w(D4, D5, 4);               // ADD.W   D5,D4
    moveq(D0, 3, 4);                // MOVEQ   #3,D0
    swap(D0, 4);                    // SWAP    D0
    move_w(D0, D4, 4);              // MOVE.W  D4,D0
    return rts();                   // RTS
}

// $006C3C plane_vram_cmd_b: the same with $0002 << 16 (VRAM $8000-$BFFF).
void plane_vram_cmd_b() {
    add_w(D4, mem_w(A3 + 4), 12);   // ADD.W   4(A3),D4
    add_w(D5, mem_w(A3), 8);        // ADD.W   (A3),D5
    and_w(D4, 0xF0, 8);             // ANDI.W  #$F0,D4
    and_w(D5, 0x1F0, 8);            // ANDI.W  #$1F0,D5
    lsl_w(D4, 4, 14);               // LSL.W   #4,D4
    lsr_w(D5, 2, 10);               // LSR.W   #2,D5
    add_w(D4, D5, 4);               // ADD.W   D5,D4
    moveq(D0, 2, 4);                // MOVEQ   #2,D0
    swap(D0, 4);                    // SWAP    D0
    move_w(D0, D4, 4);              // MOVE.W  D4,D0
    return rts();                   // RTS
}

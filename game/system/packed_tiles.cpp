// packed_tiles.cpp — the PackedTiles decompressor: a code table built from the stream's
// section (8-bit prefix -> code length, run length, colour), then a bit stream of codes
// and 13-bit escapes that produces runs of 4-bit pixels, written a row (8 pixels, one
// long) at a time by one of four row writers (VDP port or RAM, plain or XOR with the
// previous output row).
//
// Registers while decoding (the cue queue keeps the starred ones between frames):
//   A0* stream   A1 tiles_code_table   A3* row writer   A4 output   A5 rows left
//   D0* run pixels left   D1* run colour   D2* previous output row (XOR)
//   D3 pixels missing in the row   D4 row being built   D5* bit buffer
//   D6* unread bits in D5   D7 shift count
// Every transfer between the entries is a tail jump by 68000 address; the row writer is
// reached by the computed jump through A3, and its return ends the whole decode loop.
#include "game_ram.h"
#include "kit.h"
#include "system/services.h"

using namespace kit;

namespace {

constexpr u16 decoder_regs = regs(D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A3, A4, A5);

// Cycles of a shift by a register count: 6 + 2n (word), 8 + 2n (long).
u32 shift_w_cycles(DReg count) {
    return 6 + 2 * (count.l() & 63);
}

}   // namespace

// $001440 tiles_decompress_vram: A0 = stream; the VDP already holds the VRAM write
// command of the first tile. Every register is as on entry afterwards.
void tiles_decompress_vram() {
    movem_store_l(predec(A7), decoder_regs, 112);   // MOVEM.L D0-D7/A0-A1/A3-A5,-(SP)
    lea(A3, entry::tiles_row_vram.addr, 8);         // LEA     (tiles_row_vram).W,A3
    lea(A4, port::vdp_data_port, 12);               // LEA     ($C00000).L,A4
    return jmp(entry::tiles_decompress, 10);        // BRA.W   tiles_decompress
}

// $001452 tiles_decompress_ram: A0 = stream, A4 = RAM destination (not advanced).
void tiles_decompress_ram() {
    movem_store_l(predec(A7), decoder_regs, 112);   // MOVEM.L D0-D7/A0-A1/A3-A5,-(SP)
    lea(A3, entry::tiles_row_ram.addr, 12);         // LEA     (tiles_row_ram).L,A3
    return tail(entry::tiles_decompress);           // (falls into tiles_decompress)
}

// $00145C tiles_decompress: header, code table, bit buffer, then the decode loop.
void tiles_decompress() {
    lea(A1, abs_w(tiles_code_table), 8);                                      // LEA     (tiles_code_table).W,A1
    move_w(D2, mem_w(postinc(A0)), 8);                                        // MOVE.W  (A0)+,D2
    add_w(D2, D2, 4);                                                         // ADD.W   D2,D2          XOR bit out
    if (bcc()) goto l_plain;                                                  // BCC.S   l_plain
    lea(A3, A3 + 10, 8);                                                      // LEA     $A(A3),A3      XOR writer
l_plain:                                                                      // $00146A
    lsl_w(D2, 2, 10);                                                         // LSL.W   #2,D2          tiles x 8
    movea_w(A5, D2, 4);                                                       // MOVEA.W D2,A5
    moveq(D3, 8, 4);                                                          // MOVEQ   #8,D3
    moveq(D2, 0, 4);                                                          // MOVEQ   #0,D2
    moveq(D4, 0, 4);                                                          // MOVEQ   #0,D4
    if (bsr(entry::tiles_build_code_table, 0x001474, 0x001478, 18)) return;   // BSR.W   tiles_build_code_table
    // (native only, not in the game: a tile count of 0 is outside the format: the row counter would run through all 65,536 values and write far past the
    // destination, so nothing is decoded; changes: flow -> l_done, flags, memory $FF0000-$FFFFFF, memory $C00000-$C00003, D0-D7, A0-A5)
    if (kit_departs(A5.w() == 0)) goto l_done;
    move_b(D5, mem_b(postinc(A0)), 8);                                   // MOVE.B  (A0)+,D5
    asl_w(D5, 8, 22);                                                    // ASL.W   #8,D5
    move_b(D5, mem_b(postinc(A0)), 8);                                   // MOVE.B  (A0)+,D5
    move_w(D6, 16, 8);                                                   // MOVE.W  #16,D6
    if (bsr(entry::tiles_decode_loop, 0x001482, 0x001484, 18)) return;   // BSR.S   tiles_decode_loop
l_done:                                                                  // $001484
    movem_load_l(decoder_regs, postinc(A7), 116);                        // MOVEM.L (SP)+,D0-D7/A0-A1/A3-A5
    return rts();                                                        // RTS
}

// $00148A tiles_decode_loop: look up the next 8 bits; refill below 9 bits.
void tiles_decode_loop() {
    move_w(D7, D6, 4);                                    // MOVE.W  D6,D7
    sub_w(D7, 8, 4);                                      // SUBQ.W  #8,D7
    move_w(D1, D5, 4);                                    // MOVE.W  D5,D1
    lsr_w(D1, D7, shift_w_cycles(D7));                    // LSR.W   D7,D1
    cmp_b(D1, 0xFC, 8);                                   // CMPI.B  #$FC,D1
    if (bcc()) return tail(entry::tiles_decode_escape);   // BCC.S   tiles_decode_escape
    and_w(D1, 0xFF, 8);                                   // ANDI.W  #$FF,D1
    add_w(D1, D1, 4);                                     // ADD.W   D1,D1
    move_b(D0, mem_b(idx_w(A1, D1)), 14);                 // MOVE.B  (A1,D1.W),D0   code length
    ext_w(D0, 4);                                         // EXT.W   D0
    sub_w(D6, D0, 4);                                     // SUB.W   D0,D6
    cmp_w(D6, 9, 8);                                      // CMPI.W  #9,D6
    if (bcc()) goto l_enough;                             // BCC.S   l_enough
    add_w(D6, 8, 4);                                      // ADDQ.W  #8,D6
    asl_w(D5, 8, 22);                                     // ASL.W   #8,D5
    move_b(D5, mem_b(postinc(A0)), 8);                    // MOVE.B  (A0)+,D5
l_enough:                                                 // $0014B2
    move_b(D1, mem_b(idx_w(A1, D1, 1)), 14);              // MOVE.B  1(A1,D1.W),D1
    move_w(D0, D1, 4);                                    // MOVE.W  D1,D0
    and_w(D1, 0xF, 8);                                    // ANDI.W  #$F,D1         colour
    and_w(D0, 0xF0, 8);                                   // ANDI.W  #$F0,D0        n << 4
    return tail(entry::tiles_run_start);                  // (falls into tiles_run_start)
}

// $0014C0 tiles_run_start
void tiles_run_start() {
    lsr_w(D0, 4, 14);                      // LSR.W   #4,D0
    return tail(entry::tiles_run_pixel);   // (falls into tiles_run_pixel)
}

// $0014C2 tiles_run_pixel: one pixel of the run into the row; a full row goes to the
// row writer.
void tiles_run_pixel() {
    lsl_l(D4, 4, 16);                                // LSL.L   #4,D4
    or_b(D4, D1, 4);                                 // OR.B    D1,D4
    sub_w(D3, 1, 4);                                 // SUBQ.W  #1,D3
    if (bne()) return tail(entry::tiles_run_next);   // BNE.S   tiles_run_next
    // JMP (A3): the row writer runs as a tail jump in the same dispatch loop, so the
    // native stack stays flat however many rows a stream has.
    return jmp(A3.l(), 8);   // JMP     (A3)
}

// $0014CC tiles_row_restart
void tiles_row_restart() {
    moveq(D4, 0, 4);                      // MOVEQ   #0,D4
    moveq(D3, 8, 4);                      // MOVEQ   #8,D3
    return tail(entry::tiles_run_next);   // (falls into tiles_run_next)
}

// $0014D0 tiles_run_next
void tiles_run_next() {
    if (dbf(D0)) return tail(entry::tiles_run_pixel);   // DBF     D0,tiles_run_pixel
    return jmp(entry::tiles_decode_loop, 10);           // BRA.S   tiles_decode_loop
}

// $0014D6 tiles_decode_escape: six 1-bits, then 3 bits run length, 4 bits colour.
void tiles_decode_escape() {
    sub_w(D6, 6, 4);                                  // SUBQ.W  #6,D6
    cmp_w(D6, 9, 8);                                  // CMPI.W  #9,D6
    if (bcc()) goto l_enough;                         // BCC.S   l_enough
    add_w(D6, 8, 4);                                  // ADDQ.W  #8,D6
    asl_w(D5, 8, 22);                                 // ASL.W   #8,D5
    move_b(D5, mem_b(postinc(A0)), 8);                // MOVE.B  (A0)+,D5
l_enough:                                             // $0014E4
    sub_w(D6, 7, 4);                                  // SUBQ.W  #7,D6
    move_w(D1, D5, 4);                                // MOVE.W  D5,D1
    lsr_w(D1, D6, shift_w_cycles(D6));                // LSR.W   D6,D1
    move_w(D0, D1, 4);                                // MOVE.W  D1,D0
    and_w(D1, 0xF, 8);                                // ANDI.W  #$F,D1
    and_w(D0, 0x70, 8);                               // ANDI.W  #$70,D0
    cmp_w(D6, 9, 8);                                  // CMPI.W  #9,D6
    if (bcc()) return tail(entry::tiles_run_start);   // BCC.S   tiles_run_start
    add_w(D6, 8, 4);                                  // ADDQ.W  #8,D6
    asl_w(D5, 8, 22);                                 // ASL.W   #8,D5
    move_b(D5, mem_b(postinc(A0)), 8);                // MOVE.B  (A0)+,D5
    return jmp(entry::tiles_run_start, 10);           // BRA.S   tiles_run_start
}

// $001502 tiles_row_vram: the row to the VDP port; the last row returns from the loop.
void tiles_row_vram() {
    move_l(mem_l(A4), D4, 12);                          // MOVE.L  D4,(A4)
    sub_w(A5, 1, 8);                                    // SUBQ.W  #1,A5
    move_w(D4, A5, 4);                                  // MOVE.W  A5,D4
    if (bne()) return tail(entry::tiles_row_restart);   // BNE.S   tiles_row_restart
    return rts();                                       // RTS
}

// $00150C tiles_row_vram_xor
void tiles_row_vram_xor() {
    eor_l(D2, D4, 8);                                   // EOR.L   D4,D2
    move_l(mem_l(A4), D2, 12);                          // MOVE.L  D2,(A4)
    sub_w(A5, 1, 8);                                    // SUBQ.W  #1,A5
    move_w(D4, A5, 4);                                  // MOVE.W  A5,D4
    if (bne()) return tail(entry::tiles_row_restart);   // BNE.S   tiles_row_restart
    return rts();                                       // RTS
}

// $001518 tiles_row_ram
void tiles_row_ram() {
    move_l(mem_l(postinc(A4)), D4, 12);                 // MOVE.L  D4,(A4)+
    sub_w(A5, 1, 8);                                    // SUBQ.W  #1,A5
    move_w(D4, A5, 4);                                  // MOVE.W  A5,D4
    if (bne()) return tail(entry::tiles_row_restart);   // BNE.S   tiles_row_restart
    return rts();                                       // RTS
}

// $001522 tiles_row_ram_xor
void tiles_row_ram_xor() {
    eor_l(D2, D4, 8);                                   // EOR.L   D4,D2
    move_l(mem_l(postinc(A4)), D2, 12);                 // MOVE.L  D2,(A4)+
    sub_w(A5, 1, 8);                                    // SUBQ.W  #1,A5
    move_w(D4, A5, 4);                                  // MOVE.W  A5,D4
    if (bne()) return tail(entry::tiles_row_restart);   // BNE.S   tiles_row_restart
    return rts();                                       // RTS
}

// $00152E tiles_build_code_table: A0 = section, A1 = tiles_code_table; A0 ends on the
// first byte of the bit stream.
void tiles_build_code_table() {
    move_b(D0, mem_b(postinc(A0)), 8);           // MOVE.B  (A0)+,D0
    return tail(entry::tiles_table_check_end);   // (falls into tiles_table_check_end)
}

// $001530 tiles_table_check_end
void tiles_table_check_end() {
    cmp_b(D0, 0xFF, 8);                                      // CMPI.B  #$FF,D0
    if (bne()) return tail(entry::tiles_table_set_colour);   // BNE.S   tiles_table_set_colour
    return rts();                                            // RTS
}

// $001538 tiles_table_set_colour
void tiles_table_set_colour() {
    move_w(D7, D0, 4);                      // MOVE.W  D0,D7
    return tail(entry::tiles_table_next);   // (falls into tiles_table_next)
}

// $00153A tiles_table_next: a descriptor (below $80) and its code, or a colour / end.
void tiles_table_next() {
    move_b(D0, mem_b(postinc(A0)), 8);                      // MOVE.B  (A0)+,D0
    cmp_b(D0, 0x80, 8);                                     // CMPI.B  #$80,D0
    if (bcc()) return tail(entry::tiles_table_check_end);   // BCC.S   tiles_table_check_end
    move_b(D1, D0, 4);                                      // MOVE.B  D0,D1
    and_w(D7, 0xF, 8);                                      // ANDI.W  #$F,D7
    and_w(D1, 0x70, 8);                                     // ANDI.W  #$70,D1
    or_w(D7, D1, 4);                                        // OR.W    D1,D7
    and_w(D0, 0xF, 8);                                      // ANDI.W  #$F,D0
    move_b(D1, D0, 4);                                      // MOVE.B  D0,D1
    lsl_w(D1, 8, 22);                                       // LSL.W   #8,D1
    or_w(D7, D1, 4);                                        // OR.W    D1,D7
    moveq(D1, 8, 4);                                        // MOVEQ   #8,D1
    sub_w(D1, D0, 4);                                       // SUB.W   D0,D1
    if (bne()) return tail(entry::tiles_table_fill);        // BNE.S   tiles_table_fill
    move_b(D0, mem_b(postinc(A0)), 8);                      // MOVE.B  (A0)+,D0
    add_w(D0, D0, 4);                                       // ADD.W   D0,D0
    move_w(mem_w(idx_w(A1, D0)), D7, 14);                   // MOVE.W  D7,(A1,D0.W)
    return jmp(entry::tiles_table_next, 10);                // BRA.S   tiles_table_next
}

// $001568 tiles_table_fill: a code of L < 8 bits fills 2^(8-L) entries from code << (8-L).
void tiles_table_fill() {
    move_b(D0, mem_b(postinc(A0)), 8);           // MOVE.B  (A0)+,D0
    lsl_w(D0, D1, shift_w_cycles(D1));           // LSL.W   D1,D0
    add_w(D0, D0, 4);                            // ADD.W   D0,D0
    moveq(D5, 0, 4);                             // MOVEQ   #0,D5
    bset(D5, D1, 8);                             // BSET    D1,D5
    sub_w(D5, 1, 4);                             // SUBQ.W  #1,D5
    return tail(entry::tiles_table_fill_loop);   // (falls into tiles_table_fill_loop)
}

// $001574 tiles_table_fill_loop. The slot offset is kept inside the table: a code with
// bits above its length, or a length of 0 or above 8 (outside the format), would
// otherwise write past the table's 512 bytes; offsets of valid codes are unchanged.
void tiles_table_fill_loop() {
l_slot:   // $001574
    // (native only, not in the game: the slot offset is kept inside the 512-byte code table; a code outside the format would write past it. The memory named is
    // the whole space: the table at A1 is the caller's, and the rows that reach the fill give A1 and the offset from their own registers; changes: memory
    // $000000-$FFFFFF)
    move_w(mem_w(A1 + (D0.w() & 0x1FE)), D7, 14);   // MOVE.W  D7,(A1,D0.W)
    add_w(D0, 2, 4);                                // ADDQ.W  #2,D0
    if (dbf(D5)) goto l_slot;                       // DBF     D5,tiles_table_fill_loop
    return jmp(entry::tiles_table_next, 10);        // BRA.S   tiles_table_next
}

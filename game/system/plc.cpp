// plc.cpp — the pattern-load cue queue: cue lists from ROM queued in plc, the first cue
// started once per frame and decoded to VRAM a few tiles per step (the PackedTiles
// decode loop entered tile by tile, its registers kept in PlcDecoder between steps),
// the queue moved up when a cue is done; and the whole-list load without the queue.
#include "game_ram.h"
#include "kit.h"
#include "system/services.h"

using namespace kit;

namespace {
constexpr u32 plc_queue_end = plc + plc_entry_count * plc_entry_size;   // $FFF6E0
}   // namespace

// $001580 plc_add: D0.w = list id; the list's cues go to the first free entries.
void plc_add() {
    movem_store_l(predec(A7), regs(A1, A2), 24);   // MOVEM.L A1-A2,-(SP)
    lea(A1, plc_list_table, 12);                   // LEA     (plc_list_table).L,A1
    add_w(D0, D0, 4);                              // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(A1, D0)), 14);          // MOVE.W  (A1,D0.W),D0
    lea(A1, idx_w(A1, D0), 12);                    // LEA     (A1,D0.W),A1
    lea(A2, abs_w(plc), 8);                        // LEA     (plc).W,A2
l_find:                                            // $001598
    // (native only, not in the game: the queue holds 16 cues. With every entry taken the 68000 scan would run on into the decoder variables and beyond; the
    // list is dropped instead. The memory named is the whole space: the scan reads on through all of RAM, and the decoder then runs on whatever it took for a
    // cue; changes: flow -> l_done, flags, memory $000000-$FFFFFF, D0-D7, A0, A3-A5)
    if (kit_departs((A2.l() & 0xFFFFFF) >= plc_queue_end)) goto l_done;
    tst_l(mem_l(A2), 12);           // TST.L   (A2)
    if (beq()) goto l_found;        // BEQ.S   l_found
    add_w(A2, plc_entry_size, 8);   // ADDQ.W  #6,A2
    bra();                          // BRA.S   l_find
    goto l_find;
l_found:                                 // $0015A0
    move_w(D0, mem_w(postinc(A1)), 8);   // MOVE.W  (A1)+,D0
    if (bmi()) goto l_done;              // BMI.S   l_done
l_copy:                                  // $0015A4
    // (native only, not in the game: cues that would not fit into the 16 entries are dropped; the game's copy would run past the queue. The memory named is the
    // whole space: the copy writes on past the queue for as many cues as the list at A1 holds, and that list is the caller's; changes: flow -> l_done, flags,
    // memory $000000-$FFFFFF, D0)
    if (kit_departs((A2.l() & 0xFFFFFF) >= plc_queue_end)) goto l_done;
    move_l(mem_l(postinc(A2)), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A2)+
    move_w(mem_w(postinc(A2)), mem_w(postinc(A1)), 12);   // MOVE.W  (A1)+,(A2)+
    if (dbf(D0)) goto l_copy;                             // DBF     D0,l_copy
l_done:                                                   // $0015AC
    movem_load_l(regs(A1, A2), postinc(A7), 28);          // MOVEM.L (SP)+,A1-A2
    return rts();                                         // RTS
}

// $0015B2 plc_replace: the list is looked up, the queue cleared, the list copied from
// entry 0.
void plc_replace() {
    movem_store_l(predec(A7), regs(A1, A2), 24);                 // MOVEM.L A1-A2,-(SP)
    lea(A1, plc_list_table, 12);                                 // LEA     (plc_list_table).L,A1
    add_w(D0, D0, 4);                                            // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(A1, D0)), 14);                        // MOVE.W  (A1,D0.W),D0
    lea(A1, idx_w(A1, D0), 12);                                  // LEA     (A1,D0.W),A1
    if (bsr(entry::plc_clear, 0x0015C6, 0x0015C8, 18)) return;   // BSR.S plc_clear
    lea(A2, abs_w(plc), 8);                                      // LEA     (plc).W,A2
    move_w(D0, mem_w(postinc(A1)), 8);                           // MOVE.W  (A1)+,D0
    if (bmi()) goto l_done;                                      // BMI.S   l_done
l_copy:                                                          // $0015D0
    // (native only, not in the game: cues that would not fit into the 16 entries are dropped; the game's copy would run past the queue; changes: flow ->
    // l_done, flags, memory $FFF680-$FFFFFF, memory $C00000-$C00007, D0)
    if (kit_departs((A2.l() & 0xFFFFFF) >= plc_queue_end)) goto l_done;
    move_l(mem_l(postinc(A2)), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A2)+
    move_w(mem_w(postinc(A2)), mem_w(postinc(A1)), 12);   // MOVE.W  (A1)+,(A2)+
    if (dbf(D0)) goto l_copy;                             // DBF     D0,l_copy
l_done:                                                   // $0015D8
    movem_load_l(regs(A1, A2), postinc(A7), 28);          // MOVEM.L (SP)+,A1-A2
    return rts();                                         // RTS
}

// $0015DE plc_clear: the queue, the decoder variables and the 4 bytes behind them.
void plc_clear() {
    lea(A2, abs_w(plc), 8);          // LEA     (plc).W,A2
    moveq(D0, 0x1F, 4);              // MOVEQ   #$1F,D0
l_clear:                             // $0015E4
    clr_l(mem_l(postinc(A2)), 20);   // CLR.L   (A2)+
    if (dbf(D0)) goto l_clear;       // DBF     D0,l_clear
    return rts();                    // RTS
}

// $0015EC plc_run: starts the cue of entry 0 when one waits and none runs.
void plc_run() {
    tst_l(mem_l(plc + plc_art), 16);                                          // TST.L   (plc).W
    if (beq()) goto l_return;                                                 // BEQ.S   l_return
    tst_w(mem_w(plc_tiles_left), 12);                                         // TST.W   (plc_tiles_left).W
    if (bne()) goto l_return;                                                 // BNE.S   l_return
    movea_l(A0, mem_l(plc + plc_art), 16);                                    // MOVEA.L (plc).W,A0
    lea(A3, entry::tiles_row_vram.addr, 12);                                  // LEA     (tiles_row_vram).L,A3
    lea(A1, abs_w(tiles_code_table), 8);                                      // LEA     (tiles_code_table).W,A1
    move_w(D2, mem_w(postinc(A0)), 8);                                        // MOVE.W  (A0)+,D2
    if (bpl()) goto l_plain;                                                  // BPL.S   l_plain
    lea(A3, A3 + 10, 8);                                                      // LEA     $A(A3),A3
l_plain:                                                                      // $00160E
    and_w(D2, 0x7FFF, 8);                                                     // ANDI.W  #$7FFF,D2
    move_w(mem_w(plc_tiles_left), D2, 12);                                    // MOVE.W  D2,(plc_tiles_left).W
    if (bsr(entry::tiles_build_code_table, 0x001616, 0x00161A, 18)) return;   // BSR.W   tiles_build_code_table
    move_b(D5, mem_b(postinc(A0)), 8);                                        // MOVE.B  (A0)+,D5
    asl_w(D5, 8, 22);                                                         // ASL.W   #8,D5
    move_b(D5, mem_b(postinc(A0)), 8);                                        // MOVE.B  (A0)+,D5
    moveq(D6, 16, 4);                                                         // MOVEQ   #16,D6
    moveq(D0, 0, 4);                                                          // MOVEQ   #0,D0
    move_l(mem_l(plc + plc_art), A0, 16);                                     // MOVE.L  A0,(plc).W
    move_l(mem_l(plc_row_writer), A3, 16);                                    // MOVE.L  A3,(plc_row_writer).W
    move_l(mem_l(plc_run_count), D0, 16);                                     // MOVE.L  D0,(plc_run_count).W
    move_l(mem_l(plc_run_colour), D0, 16);                                    // MOVE.L  D0,(plc_run_colour).W
    move_l(mem_l(plc_xor_row), D0, 16);                                       // MOVE.L  D0,(plc_xor_row).W
    move_l(mem_l(plc_bit_buffer), D5, 16);                                    // MOVE.L  D5,(plc_bit_buffer).W
    move_l(mem_l(plc_bit_count), D6, 16);                                     // MOVE.L  D6,(plc_bit_count).W
l_return:                                                                     // $001640
    return rts();                                                             // RTS
}

// $001642 plc_step_9_tiles: up to 9 tiles of the running cue.
void plc_step_9_tiles() {
    tst_w(mem_w(plc_tiles_left), 12);                        // TST.W   (plc_tiles_left).W
    if (beq()) return tail(entry::game_shared_rts_0016DA);   // BEQ.W   game_shared_rts
    move_w(mem_w(plc_batch), 9, 16);                         // MOVE.W  #9,(plc_batch).W
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_w(D0, mem_w(plc + plc_vram), 12);                   // MOVE.W  (plc+4).W,D0
    add_w(mem_w(plc + plc_vram), 9 * 32, 20);                // ADDI.W  #$120,(plc+4).W
    return jmp(entry::plc_step_tiles, 10);                   // BRA.S   plc_step_tiles
}

// $00165E plc_step_3_tiles: up to 3 tiles of the running cue.
void plc_step_3_tiles() {
    tst_w(mem_w(plc_tiles_left), 12);                        // TST.W   (plc_tiles_left).W
    if (beq()) return tail(entry::game_shared_rts_0016DA);   // BEQ.S   game_shared_rts
    move_w(mem_w(plc_batch), 3, 16);                         // MOVE.W  #3,(plc_batch).W
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_w(D0, mem_w(plc + plc_vram), 12);                   // MOVE.W  (plc+4).W,D0
    add_w(mem_w(plc + plc_vram), 3 * 32, 20);                // ADDI.W  #$60,(plc+4).W
    return tail(entry::plc_step_tiles);                      // (falls into plc_step_tiles)
}

// $001676 plc_step_tiles: D0 = VRAM byte address of the step's first tile; decodes
// plc_batch tiles, or the rest of the cue, which then retires (plc_shift).
void plc_step_tiles() {
    lea(A4, port::vdp_ctrl_port, 12);                                    // LEA     ($C00004).L,A4
    lsl_l(D0, 2, 12);                                                    // LSL.L   #2,D0
    lsr_w(D0, 2, 10);                                                    // LSR.W   #2,D0
    or_w(D0, 0x4000, 8);                                                 // ORI.W   #$4000,D0
    swap(D0, 4);                                                         // SWAP    D0
    move_l(mem_l(A4), D0, 12);                                           // MOVE.L  D0,(A4)
    sub_l(A4, 4, 8);                                                     // SUBQ.L  #4,A4
    movea_l(A0, mem_l(plc + plc_art), 16);                               // MOVEA.L (plc).W,A0
    movea_l(A3, mem_l(plc_row_writer), 16);                              // MOVEA.L (plc_row_writer).W,A3
    move_l(D0, mem_l(plc_run_count), 16);                                // MOVE.L  (plc_run_count).W,D0
    move_l(D1, mem_l(plc_run_colour), 16);                               // MOVE.L  (plc_run_colour).W,D1
    move_l(D2, mem_l(plc_xor_row), 16);                                  // MOVE.L  (plc_xor_row).W,D2
    move_l(D5, mem_l(plc_bit_buffer), 16);                               // MOVE.L  (plc_bit_buffer).W,D5
    move_l(D6, mem_l(plc_bit_count), 16);                                // MOVE.L  (plc_bit_count).W,D6
    lea(A1, abs_w(tiles_code_table), 8);                                 // LEA     (tiles_code_table).W,A1
l_tile:                                                                  // $0016AA
    movea_w(A5, 8, 8);                                                   // MOVEA.W #8,A5
    if (bsr(entry::tiles_row_restart, 0x0016AE, 0x0016B2, 18)) return;   // BSR.W   tiles_row_restart
    sub_w(mem_w(plc_tiles_left), 1, 16);                                 // SUBQ.W  #1,(plc_tiles_left).W
    if (beq()) return tail(entry::plc_shift);                            // BEQ.S   plc_shift
    sub_w(mem_w(plc_batch), 1, 16);                                      // SUBQ.W  #1,(plc_batch).W
    if (bne()) goto l_tile;                                              // BNE.S   l_tile
    move_l(mem_l(plc + plc_art), A0, 16);                                // MOVE.L  A0,(plc).W
    move_l(mem_l(plc_row_writer), A3, 16);                               // MOVE.L  A3,(plc_row_writer).W
    move_l(mem_l(plc_run_count), D0, 16);                                // MOVE.L  D0,(plc_run_count).W
    move_l(mem_l(plc_run_colour), D1, 16);                               // MOVE.L  D1,(plc_run_colour).W
    move_l(mem_l(plc_xor_row), D2, 16);                                  // MOVE.L  D2,(plc_xor_row).W
    move_l(mem_l(plc_bit_buffer), D5, 16);                               // MOVE.L  D5,(plc_bit_buffer).W
    move_l(mem_l(plc_bit_count), D6, 16);                                // MOVE.L  D6,(plc_bit_count).W
    return tail(entry::game_shared_rts_0016DA);                          // (falls into game_shared_rts)
}

// $0016DC plc_shift: 22 longs (88 bytes) move down by one entry. Entry 14 receives the
// old plc_art of entry 15 and keeps its own plc_vram word; entry 15 is left as it was.
void plc_shift() {
    lea(A0, abs_w(plc), 8);                          // LEA     (plc).W,A0
    moveq(D0, 21, 4);                                // MOVEQ   #21,D0
l_move:                                              // $0016E2
    move_l(mem_l(postinc(A0)), mem_l(A0 + 6), 24);   // MOVE.L  6(A0),(A0)+
    if (dbf(D0)) goto l_move;                        // DBF     D0,l_move
    return rts();                                    // RTS
}

// $0016EC plc_load_now: D0.w = list id; every cue decoded to VRAM at once.
void plc_load_now() {
    lea(A1, plc_list_table, 12);                                             // LEA     (plc_list_table).L,A1
    add_w(D0, D0, 4);                                                        // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(A1, D0)), 14);                                    // MOVE.W  (A1,D0.W),D0
    lea(A1, idx_w(A1, D0), 12);                                              // LEA     (A1,D0.W),A1
    move_w(D1, mem_w(postinc(A1)), 8);                                       // MOVE.W  (A1)+,D1
l_cue:                                                                       // $0016FE
    movea_l(A0, mem_l(postinc(A1)), 12);                                     // MOVEA.L (A1)+,A0
    moveq(D0, 0, 4);                                                         // MOVEQ   #0,D0
    move_w(D0, mem_w(postinc(A1)), 8);                                       // MOVE.W  (A1)+,D0
    lsl_l(D0, 2, 12);                                                        // LSL.L   #2,D0
    lsr_w(D0, 2, 10);                                                        // LSR.W   #2,D0
    or_w(D0, 0x4000, 8);                                                     // ORI.W   #$4000,D0
    swap(D0, 4);                                                             // SWAP    D0
    move_l(mem_l(port::vdp_ctrl_port), D0, 20);                              // MOVE.L  D0,($C00004).L
    if (bsr(entry::tiles_decompress_vram, 0x001714, 0x001718, 18)) return;   // BSR.W   tiles_decompress_vram
    if (dbf(D1)) goto l_cue;                                                 // DBF     D1,l_cue
    return rts();                                                            // RTS
}

// plane_full.cpp — the full-plane draw and the level data load ($006C58-$006D6B): both
// planes painted whole, plane A from the camera and plane B from background layer 1; the
// zone's blocks and chunks decompressed into work RAM, the act's two layouts copied into
// the cleared layout rows, the zone's palette and second cue list.
//
// The loops of the layout load are entries of their own and go on from the registers as
// they stand. A layout larger than the 16 cleared rows is cut off at their end: the game
// would write on into display_queue.
#include "camera/camera.h"
#include "game_ram.h"   // camera_block, bg1_x, zone, block_buffer, ...
#include "kit.h"
#include "screens/palettes.h"   // pal_load_target
#include "system/services.h"    // port::vdp_data_port, port::vdp_ctrl_port
#include "widescreen/extra_width.h"

using namespace kit;

namespace {

// The MOVE.B (A1)+,(A0)+ of a layout byte bound past the cleared rows: both pointers and
// the cycles move on, nothing is written.
void layout_skip_byte() {
    A1.set_l(A1.l() + 1);
    A0.set_l(A0.l() + 1);
    charge(12);   // stands for: MOVE.B (A1)+,(A0)+
}

}   // namespace

// $006C58 plane_draw_full: plane A from the live camera and the foreground layout, then
// (falling through) plane B from layer 1 and the background layout.
void plane_draw_full() {
    lea(A5, port::vdp_ctrl_port, 12);                                      // LEA     (port::vdp_ctrl_port).l,A5
    lea(A6, port::vdp_data_port, 12);                                      // LEA     (port::vdp_data_port).l,A6
    lea(A3, abs_w(camera_block), 8);                                       // LEA     (camera_block).w,A3
    lea(A4, abs_w(layout_fg_base), 8);                                     // LEA     (layout_fg_base).w,A4
    move_w(D2, plane_a_cmd_bits, 8);                                       // MOVE.W  #plane_a_cmd_bits,D2
    if (jsr(entry::plane_draw_full_one, 0x006C70, 0x006C72, 18)) return;   // BSR.S   plane_draw_full_one
    lea(A3, abs_w(bg1_x), 8);                                              // LEA     (bg1_x).w,A3
    lea(A4, abs_w(layout_bg_base), 8);                                     // LEA     (layout_bg_base).w,A4
    move_w(D2, plane_b_cmd_bits, 8);                                       // MOVE.W  #plane_b_cmd_bits,D2
    return tail(entry::plane_draw_full_one);                               // (falls into plane_draw_full_one)
}

// $006C7E plane_draw_full_one: 16 rows of 32 blocks from layer y - 16 down, each row
// starting ws_extra_width pixels left of the layer's x (the game's own start is 0).
void plane_draw_full_one() {
    // (widened only, not in the game: the extra width of the widened picture; changes: none)
    const int w = ws_extra_width();
    moveq(D4, plane_full_top, 4);                                     // MOVEQ   #plane_full_top,D4
    moveq(D6, plane_full_rows - 1, 4);                                // MOVEQ   #plane_full_rows-1,D6
l_row:                                                                // $006C82
    movem_store_l(predec(SP), regs(D4, D5, D6), 32);                  // MOVEM.L D4-D6,-(SP)
    moveq(D5, -w, 4);                                                 // MOVEQ   #0,D5 (widened only, not in the game: #-w; changes: D5)
    move_w(D1, D4, 4);                                                // MOVE.W  D4,D1
    if (jsr(entry::plane_vram_cmd, 0x006C8A, 0x006C8E, 18)) return;   // BSR.W   plane_vram_cmd
    move_w(D4, D1, 4);                                                // MOVE.W  D1,D4
    moveq(D5, -w, 4);                                                 // MOVEQ   #0,D5 (widened only, not in the game: #-w; changes: D5)
    moveq(D6, plane_full_blocks - 1, 4);                              // MOVEQ   #plane_full_blocks-1,D6
    if (jsr(entry::plane_draw_row, 0x006C94, 0x006C98, 18)) return;   // BSR.W   plane_draw_row
    movem_load_l(regs(D4, D5, D6), postinc(SP), 36);                  // MOVEM.L (SP)+,D4-D6
    add_w(D4, 16, 8);                                                 // ADDI.W  #16,D4
    if (dbf(D6)) goto l_row;                                          // DBF     D6,l_row
    return rts();                                                     // RTS
}

// $006CA6 level_load_data: the zone's ZoneHeader (A2, kept on the stack for the end):
// blocks, chunks, both layouts, the palette (fixed for three acts), the second cue list.
void level_load_data() {
    lea(A2, zone_header_table, 12);                                      // LEA     (zone_header_table).l,A2
    moveq(D0, 0, 4);                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(zone), 12);                                         // MOVE.B  (zone).w,D0
    lsl_w(D0, 4, 14);                                                    // LSL.W   #4,D0
    add_w(A2, D0, 8);                                                    // ADDA.W  D0,A2
    move_l(mem_l(predec(SP)), A2, 12);                                   // MOVE.L  A2,-(SP)
    add_w(A2, zone_header_blocks, 8);                                    // ADDQ.W  #zone_header_blocks,A2
    move_l(A0, mem_l(postinc(A2)), 12);                                  // MOVEA.L (A2)+,A0
    lea(A1, abs_w(block_buffer), 8);                                     // LEA     (block_buffer).w,A1
    moveq(D0, 0, 4);                                                     // MOVEQ   #0,D0
    if (jsr(entry::map_decompress, 0x006CC2, 0x006CC8, 20)) return;      // JSR     (map_decompress).l
    move_l(A0, mem_l(postinc(A2)), 12);                                  // MOVEA.L (A2)+,A0
    lea(A1, chunk_buffer, 12);                                           // LEA     (chunk_buffer).l,A1
    if (jsr(entry::bytes_decompress, 0x006CD0, 0x006CD6, 20)) return;    // JSR     (bytes_decompress).l
    if (jsr(entry::level_load_layout, 0x006CD6, 0x006CDA, 18)) return;   // BSR.W   level_load_layout
    move_w(D0, mem_w(postinc(A2)), 8);                                   // MOVE.W  (A2)+,D0
    move_w(D0, mem_w(A2), 8);                                            // MOVE.W  (A2),D0
    and_w(D0, 0xFF, 8);                                                  // ANDI.W  #$FF,D0
    cmp_w(mem_w(zone), zone_act_palette_c, 16);                          // CMPI.W  #zone_act_palette_c,(zone).w
    if (bne()) goto l_palette_e_test;                                    // BNE.S   l_palette_e_test
    moveq(D0, palette_id_c, 4);                                          // MOVEQ   #palette_id_c,D0
l_palette_e_test:                                                        // $006CEC
    cmp_w(mem_w(zone), zone_act_palette_e_first, 16);                    // CMPI.W #zone_act_palette_e_first,(zone).w
    if (beq()) goto l_palette_e;                                         // BEQ.S   l_palette_e
    cmp_w(mem_w(zone), zone_act_palette_e_second, 16);                   // CMPI.W  #zone_act_palette_e_second,(zone).w
    if (bne()) goto l_load_palette;                                      // BNE.S   l_load_palette
l_palette_e:                                                             // $006CFC
    moveq(D0, palette_id_e, 4);                                          // MOVEQ   #palette_id_e,D0
l_load_palette:                                                          // $006CFE
    if (jsr(entry::pal_load_target, 0x006CFE, 0x006D02, 18)) return;     // BSR.W   pal_load_target
    move_l(A2, mem_l(postinc(SP)), 12);                                  // MOVEA.L (SP)+,A2
    moveq(D0, 0, 4);                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A2 + zone_header_blocks), 12);                      // MOVE.B  zone_header_blocks(A2),D0
    if (beq()) goto l_done;                                              // BEQ.S   l_done
    if (jsr(entry::plc_add, 0x006D0C, 0x006D10, 18)) return;             // BSR.W   plc_add
l_done:                                                                  // $006D10
    return rts();                                                        // RTS
}

// $006D12 level_load_layout: clears the 512 longs of layout_rows, then loads both layers.
void level_load_layout() {
    lea(A3, abs_w(layout_rows), 8);                // LEA     (layout_rows).w,A3
    move_w(D1, layout_rows_longs - 1, 8);          // MOVE.W  #layout_rows_longs-1,D1
    moveq(D0, 0, 4);                               // MOVEQ   #0,D0
    return tail(entry::level_layout_clear_loop);   // (falls into level_layout_clear_loop)
}

// $006D1C level_layout_clear_loop: the rest of the clear; the foreground layer by a call,
// then the background by falling into the layer load.
void level_layout_clear_loop() {
l_clear:                                                                       // $006D1C
    move_l(mem_l(postinc(A3)), D0, 12);                                        // MOVE.L  D0,(A3)+
    if (dbf(D1)) goto l_clear;                                                 // DBF     D1,l_clear
    lea(A3, abs_w(layout_fg_base), 8);                                         // LEA     (layout_fg_base).w,A3
    moveq(D1, 0, 4);                                                           // MOVEQ   #0,D1
    if (jsr(entry::level_layout_load_layer, 0x006D28, 0x006D2C, 18)) return;   // BSR.W   level_layout_load_layer
    lea(A3, abs_w(layout_bg_base), 8);                                         // LEA     (layout_bg_base).w,A3
    moveq(D1, 2, 4);                                                           // MOVEQ   #2,D1
    return tail(entry::level_layout_load_layer);                               // (falls into level_layout_load_layer)
}

// $006D32 level_layout_load_layer: A1 = the layer's layout of zone:act (act & 3), D1 = W
// and D2 = H from its first two bytes; then the rows.
void level_layout_load_layer() {
    move_w(D0, mem_w(zone), 12);                 // MOVE.W  (zone).w,D0
    lsl_b(D0, 6, 18);                            // LSL.B   #6,D0
    lsr_w(D0, 5, 16);                            // LSR.W   #5,D0
    move_w(D2, D0, 4);                           // MOVE.W  D0,D2
    add_w(D0, D0, 4);                            // ADD.W   D0,D0
    add_w(D0, D2, 4);                            // ADD.W   D2,D0
    add_w(D0, D1, 4);                            // ADD.W   D1,D0
    lea(A1, layout_index, 12);                   // LEA     (layout_index).l,A1
    move_w(D0, mem_w(idx_w(A1, D0)), 14);        // MOVE.W  (A1,D0.W),D0
    lea(A1, idx_w(A1, D0), 12);                  // LEA     (A1,D0.W),A1
    moveq(D1, 0, 4);                             // MOVEQ   #0,D1
    move_b(D1, mem_b(postinc(A1)), 8);           // MOVE.B  (A1)+,D1
    moveq(D2, 0, 4);                             // MOVEQ   #0,D2
    move_b(D2, mem_b(postinc(A1)), 8);           // MOVE.B  (A1)+,D2
    return tail(entry::level_layout_copy_row);   // (falls into level_layout_copy_row)
}

// $006D58 level_layout_copy_row: A0 = the row's start, D0 = W.
void level_layout_copy_row() {
    move_l(A0, A3, 4);                             // MOVEA.L A3,A0
    move_w(D0, D1, 4);                             // MOVE.W  D1,D0
    return tail(entry::level_layout_copy_bytes);   // (falls into level_layout_copy_bytes)
}

// $006D5C level_layout_copy_bytes: the rest of the row, then the next layout row (A3 +
// 128) while rows are left. A byte bound past the cleared rows is not written.
void level_layout_copy_bytes() {
l_byte:   // $006D5C
    // (native only, not in the game: a layout byte bound past the cleared rows is not written; the game's copy runs on past the layout buffer. The memory named
    // is the whole space: the copy's destination runs on through RAM past the buffer and wraps past its end; changes: flow -> l_cut, flags, memory
    // $000000-$FFFFFF, D0)
    if (kit_departs(!layout_dest_in_rows(A0.l()))) goto l_cut;
    move_b(mem_b(postinc(A0)), mem_b(postinc(A1)), 12);       // MOVE.B  (A1)+,(A0)+
l_count:                                                      // $006D5E
    if (dbf(D0)) goto l_byte;                                 // DBF     D0,l_byte
    lea(A3, A3 + layout_row_size, 8);                         // LEA     $80(A3),A3
    if (dbf(D2)) return tail(entry::level_layout_copy_row);   // DBF     D2,level_layout_copy_row
    return rts();                                             // RTS
l_cut:
    // (native only, not in the game: the skipped byte's pointers and cycles move on without the write; changes: flow -> l_count)
    layout_skip_byte();
    goto l_count;
}

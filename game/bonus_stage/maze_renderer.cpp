// maze_renderer.cpp — the bonus stage's maze renderer and cell-type update ($01B14E-$01B439;
// the art cycle table follows at $01B43A).
#include "bonus_stage/maze_renderer.h"
#include "game_ram.h"   // bonus_cell_table, bonus_cell_type_size, bonus_celltype_frame, bonus_celltype_frame_byte, ...

#include "bonus_stage/cell_animations.h"   // bonus_cellanim_run
#include "kit.h"
#include "objects/obj.h"       // sprites_write_pieces
#include "system/services.h"   // math_sine_cosine
#include "system/system_ram.h"

using namespace kit;

namespace {

// Where the update writes in bonus_cell_table: the frame word of value 1, the frame bytes
// (value v at + 8 v) and the art word of value 2.
constexpr u32 turning_frames = bonus_cell_table + bonus_cell_type_size + bonus_celltype_frame;
constexpr u32 frame_bytes = bonus_cell_table + bonus_celltype_frame_byte;
constexpr u32 cycled_art = bonus_cell_table + 2 * bonus_cell_type_size + bonus_celltype_art;

// One group of the art cycle: the eight words of the window at A0 into the art words of
// eight consecutive cell values from A1; then A0 to the next group's window and A1 past
// the group's nine values.
void art_cycle_group() {
    move_w(mem_w(A1), mem_w(A0), 12);                // MOVE.W  (A0),(A1)
    move_w(mem_w(A1 + 8), mem_w(A0 + 2), 20);        // MOVE.W  2(A0),8(A1)
    move_w(mem_w(A1 + 0x10), mem_w(A0 + 4), 20);     // MOVE.W  4(A0),$10(A1)
    move_w(mem_w(A1 + 0x18), mem_w(A0 + 6), 20);     // MOVE.W  6(A0),$18(A1)
    move_w(mem_w(A1 + 0x20), mem_w(A0 + 8), 20);     // MOVE.W  8(A0),$20(A1)
    move_w(mem_w(A1 + 0x28), mem_w(A0 + 0xA), 20);   // MOVE.W  $A(A0),$28(A1)
    move_w(mem_w(A1 + 0x30), mem_w(A0 + 0xC), 20);   // MOVE.W  $C(A0),$30(A1)
    move_w(mem_w(A1 + 0x38), mem_w(A0 + 0xE), 20);   // MOVE.W  $E(A0),$38(A1)
    adda_w(A0, bonus_art_cycle_group_size, 12);      // ADDA.W  #$20,A0
    adda_w(A1, 9 * bonus_cell_type_size, 12);        // ADDA.W  #$48,A1
}

}   // namespace

// $01B14E bonus_render: the cell types and animations of this frame, the turned offsets of
// the 16 x 16 window around the camera, then the sprites of its visible cells after the
// objects' (D5.b = sprites so far, A2 = next entry, both left by sprites_build_table).
void bonus_render() {
    if (bsr(entry::bonus_update_cell_types, 0x01B14E, 0x01B152, 18)) return;   // BSR.W   bonus_update_cell_types
    if (bsr(entry::bonus_cellanim_run, 0x01B152, 0x01B156, 18)) return;        // BSR.W   bonus_cellanim_run
    if (scene_hook(bonus_render_cells_addr)) return;                    // (widened only, not in the game: the scene renderer's hook; changes: flow -> return)
    push_w(D5, 8);                                                      // MOVE.W  D5,-(SP)
    lea(A1, abs_w(bonus_cell_positions), 8);                            // LEA     (bonus_cell_positions).W,A1
    move_b(D0, mem_b(abs_w(bonus_angle)), 12);                          // MOVE.B  (bonus_angle).W,D0
    and_b(D0, 0xFC, 8);                                                 // ANDI.B  #$FC,D0
    if (jsr(entry::math_sine_cosine, 0x01B164, 0x01B16A, 20)) return;   // JSR     (math_sine_cosine).L
    move_w(D4, D0, 4);                                                  // MOVE.W  D0,D4
    move_w(D5, D1, 4);                                                  // MOVE.W  D1,D5
    muls(D4, bonus_cell_pixels, 42);                                    // MULS.W  #24,D4
    muls(D5, bonus_cell_pixels, 42);                                    // MULS.W  #24,D5
    moveq(D2, 0, 4);                                                    // MOVEQ   #0,D2
    move_w(D2, mem_w(abs_w(scrl)), 12);                                 // MOVE.W  (scrl).W,D2
    (void)divu(D2, bonus_cell_pixels, 144);                             // DIVU.W  #24,D2
    swap(D2, 4);                                                        // SWAP    D2
    neg_w(D2, 4);                                                       // NEG.W   D2
    add_w(D2, bonus_window_origin, 8);                                  // ADDI.W  #-180,D2
    moveq(D3, 0, 4);                                                    // MOVEQ   #0,D3
    move_w(D3, mem_w(abs_w(camera_y)), 12);                             // MOVE.W  (camera_y).W,D3
    (void)divu(D3, bonus_cell_pixels, 144);                             // DIVU.W  #24,D3
    swap(D3, 4);                                                        // SWAP    D3
    neg_w(D3, 4);                                                       // NEG.W   D3
    add_w(D3, bonus_window_origin, 8);                                  // ADDI.W  #-180,D3
    move_w(D7, bonus_window_cells - 1, 8);                              // MOVE.W  #15,D7
    // Each row: D2 = X0 cos - Y sin and D1 = X0 sin + Y cos, then across the row one cell's
    // step (24 cos, 24 sin) added per column.
l_turn_row:                                            // $01B19E
    movem_store_w(predec(SP), regs(D0, D1, D2), 20);   // MOVEM.W D0-D2,-(SP)
    movem_store_w(predec(SP), regs(D0, D1), 16);       // MOVEM.W D0-D1,-(SP)
    neg_w(D0, 4);                                      // NEG.W   D0
    muls(D1, D2, 38);                                  // MULS.W  D2,D1
    muls(D0, D3, 38);                                  // MULS.W  D3,D0
    move_l(D6, D0, 4);                                 // MOVE.L  D0,D6
    add_l(D6, D1, 8);                                  // ADD.L   D1,D6
    movem_load_w(regs(D0, D1), postinc(SP), 20);       // MOVEM.W (SP)+,D0-D1
    muls(D0, D2, 38);                                  // MULS.W  D2,D0
    muls(D1, D3, 38);                                  // MULS.W  D3,D1
    add_l(D1, D0, 8);                                  // ADD.L   D0,D1
    move_l(D2, D6, 4);                                 // MOVE.L  D6,D2
    move_w(D6, bonus_window_cells - 1, 8);             // MOVE.W  #15,D6
l_turn_cell:                                           // $01B1C0
    move_l(D0, D2, 4);                                 // MOVE.L  D2,D0
    asr_l(D0, 8, 24);                                  // ASR.L   #8,D0
    move_w(mem_w(postinc(A1)), D0, 8);                 // MOVE.W  D0,(A1)+
    move_l(D0, D1, 4);                                 // MOVE.L  D1,D0
    asr_l(D0, 8, 24);                                  // ASR.L   #8,D0
    move_w(mem_w(postinc(A1)), D0, 8);                 // MOVE.W  D0,(A1)+
    add_l(D2, D5, 8);                                  // ADD.L   D5,D2
    add_l(D1, D4, 8);                                  // ADD.L   D4,D1
    if (dbf(D6)) goto l_turn_cell;                     // DBF     D6,l_turn_cell
    movem_load_w(regs(D0, D1, D2), postinc(SP), 24);   // MOVEM.W (SP)+,D0-D2
    add_w(D3, bonus_cell_pixels, 8);                   // ADDI.W  #24,D3
    if (dbf(D7)) goto l_turn_row;                      // DBF     D7,l_turn_row
    pop_w(D5, 8);                                      // MOVE.W  (SP)+,D5
    // The window's top-left cell: (scrl / 24, camera_y / 24) of the grid.
    lea(A0, bonus_cell_grid, 12);                                           // LEA     (bonus_cell_grid).L,A0
    moveq(D0, 0, 4);                                                        // MOVEQ   #0,D0
    move_w(D0, mem_w(abs_w(camera_y)), 12);                                 // MOVE.W  (camera_y).W,D0
    (void)divu(D0, bonus_cell_pixels, 144);                                 // DIVU.W  #24,D0
    mulu(D0, bonus_cell_grid_size, 42);                                     // MULU.W  #$80,D0
    adda_l(A0, D0, 8);                                                      // ADDA.L  D0,A0
    moveq(D0, 0, 4);                                                        // MOVEQ   #0,D0
    move_w(D0, mem_w(abs_w(scrl)), 12);                                     // MOVE.W  (scrl).W,D0
    (void)divu(D0, bonus_cell_pixels, 144);                                 // DIVU.W  #24,D0
    adda_w(A0, D0, 8);                                                      // ADDA.W  D0,A0
    lea(A4, abs_w(bonus_cell_positions), 8);                                // LEA     (bonus_cell_positions).W,A4
    move_w(D7, bonus_window_cells - 1, 8);                                  // MOVE.W  #15,D7
l_draw_row:                                                                 // $01B20C
    move_w(D6, bonus_window_cells - 1, 8);                                  // MOVE.W  #15,D6
l_draw_cell:                                                                // $01B210
    moveq(D0, 0, 4);                                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A0)), 8);                                      // MOVE.B  (A0)+,D0
    if (beq()) goto l_next_cell;                                            // BEQ.S   l_next_cell
    cmp_b(D0, bonus_cell_last_value, 8);                                    // CMPI.B  #$4E,D0
    if (bhi()) goto l_next_cell;                                            // BHI.S   l_next_cell
    move_w(D3, mem_w(A4), 8);                                               // MOVE.W  (A4),D3
    add_w(D3, bonus_screen_centre_x, 8);                                    // ADDI.W  #$120,D3
    cmp_w(D3, bonus_visible_left, 8);                                       // CMPI.W  #$70,D3
    if (bcs()) goto l_next_cell;                                            // BCS.S   l_next_cell
    cmp_w(D3, bonus_visible_right, 8);                                      // CMPI.W  #$1D0,D3
    if (bcc()) goto l_next_cell;                                            // BCC.S   l_next_cell
    move_w(D2, mem_w(A4 + 2), 12);                                          // MOVE.W  2(A4),D2
    add_w(D2, bonus_screen_centre_y, 8);                                    // ADDI.W  #$F0,D2
    cmp_w(D2, bonus_visible_top, 8);                                        // CMPI.W  #$70,D2
    if (bcs()) goto l_next_cell;                                            // BCS.S   l_next_cell
    cmp_w(D2, bonus_visible_bottom, 8);                                     // CMPI.W  #$170,D2
    if (bcc()) goto l_next_cell;                                            // BCC.S   l_next_cell
    lea(A5, bonus_cell_table, 12);                                          // LEA     (bonus_cell_table).L,A5
    lsl_w(D0, 3, 12);                                                       // LSL.W   #3,D0
    lea(A5, idx_w(A5, D0), 12);                                             // LEA     (A5,D0.W),A5
    movea_l(A1, mem_l(postinc(A5)), 12);                                    // MOVEA.L (A5)+,A1
    move_w(D1, mem_w(postinc(A5)), 8);                                      // MOVE.W  (A5)+,D1
    add_w(D1, D1, 4);                                                       // ADD.W   D1,D1
    adda_w(A1, mem_w(idx_w(A1, D1)), 18);                                   // ADDA.W  (A1,D1.W),A1
    movea_w(A3, mem_w(postinc(A5)), 8);                                     // MOVEA.W (A5)+,A3
    moveq(D1, 0, 4);                                                        // MOVEQ   #0,D1
    move_b(D1, mem_b(postinc(A1)), 8);                                      // MOVE.B  (A1)+,D1
    sub_b(D1, 1, 4);                                                        // SUBQ.B  #1,D1
    if (bmi()) goto l_next_cell;                                            // BMI.S   l_next_cell
    if (jsr(entry::sprites_write_pieces, 0x01B262, 0x01B268, 20)) return;   // JSR     (sprites_write_pieces).L
l_next_cell:                                                                // $01B268
    add_w(A4, 4, 8);                                                        // ADDQ.W  #4,A4
    if (dbf(D6)) goto l_draw_cell;                                          // DBF     D6,l_draw_cell
    lea(A0, A0 + (bonus_cell_grid_size - bonus_window_cells), 8);           // LEA     $70(A0),A0
    if (dbf(D7)) goto l_draw_row;                                           // DBF     D7,l_draw_row
    move_b(mem_b(abs_w(sprite_count)), D5, 12);                             // MOVE.B  D5,(sprite_count).W
    cmp_b(D5, sprite_attr_entries, 8);                                      // CMPI.B  #80,D5
    if (beq()) goto l_full;                                                 // BEQ.S   l_full
    move_l(mem_l(A2), 0, 20);                                               // MOVE.L  #0,(A2)
    scene_hook(bonus_render_exit_addr);    // (widened only, not in the game: the scene renderer's hook; changes: memory $FFD000-$FFEFFF)
    return rts();                          // RTS
l_full:                                    // $01B288
    move_b(mem_b(A2 - 5), 0, 16);          // MOVE.B  #0,-5(A2)
    scene_hook(bonus_render_exit2_addr);   // (widened only, not in the game: the scene renderer's hook; changes: memory $FFD000-$FFEFFF)
    return rts();                          // RTS
}

// $01B290 bonus_update_cell_types: this frame's frame and art words of the animated cell
// values in bonus_cell_table, and the four shared counters stepped with the stage's reloads.
void bonus_update_cell_types() {
    // Values 1-36 show one of 16 frames per quarter turn of the angle.
    lea(A1, turning_frames, 12);                 // LEA     (turning_frames).L,A1
    moveq(D0, 0, 4);                             // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(bonus_angle)), 12);   // MOVE.B  (bonus_angle).W,D0
    lsr_b(D0, 2, 10);                            // LSR.B   #2,D0
    and_w(D0, 0xF, 8);                           // ANDI.W  #$F,D0
    moveq(D1, bonus_turning_cells - 1, 4);       // MOVEQ   #$23,D1
l_turning:                                       // $01B2A4
    move_w(mem_w(A1), D0, 8);                    // MOVE.W  D0,(A1)
    add_w(A1, bonus_cell_type_size, 8);          // ADDQ.W  #8,A1
    if (dbf(D1)) goto l_turning;                 // DBF     D1,l_turning
    // Counter 1, a step every 8 frames through 0-3: the ring.
    lea(A1, frame_bytes, 12);                                           // LEA     (frame_bytes).L,A1
    sub_b(mem_b(abs_w(sync_anim1_timer)), 1, 16);                       // SUBQ.B  #1,(sync_anim1_timer).W
    if (bpl()) goto l_ring;                                             // BPL.S   l_ring
    move_b(mem_b(abs_w(sync_anim1_timer)), bonus_sync_reload, 16);      // MOVE.B  #7,(sync_anim1_timer).W
    add_b(mem_b(abs_w(sync_anim1_frame)), 1, 16);                       // ADDQ.B  #1,(sync_anim1_frame).W
    and_b(mem_b(abs_w(sync_anim1_frame)), 3, 20);                       // ANDI.B  #3,(sync_anim1_frame).W
l_ring:                                                                 // $01B2C8
    move_b(mem_b(A1 + 8 * 0x3A), mem_b(abs_w(sync_anim1_frame)), 20);   // MOVE.B  (sync_anim1_frame).W,8*$3A(A1)
    // Counter 2, every 8 frames through 0-1.
    sub_b(mem_b(abs_w(sync_anim2_timer)), 1, 16);                    // SUBQ.B  #1,(sync_anim2_timer).W
    if (bpl()) goto l_blink;                                         // BPL.S   l_blink
    move_b(mem_b(abs_w(sync_anim2_timer)), bonus_sync_reload, 16);   // MOVE.B  #7,(sync_anim2_timer).W
    add_b(mem_b(abs_w(sync_anim2_frame)), 1, 16);                    // ADDQ.B  #1,(sync_anim2_frame).W
    and_b(mem_b(abs_w(sync_anim2_frame)), 1, 20);                    // ANDI.B  #1,(sync_anim2_frame).W
l_blink:                                                             // $01B2E4
    move_b(D0, mem_b(abs_w(sync_anim2_frame)), 12);                  // MOVE.B  (sync_anim2_frame).W,D0
    move_b(mem_b(A1 + 8 * 0x27), D0, 12);                            // MOVE.B  D0,8*$27(A1)
    move_b(mem_b(A1 + 8 * 0x2C), D0, 12);                            // MOVE.B  D0,8*$2C(A1)
    move_b(mem_b(A1 + 8 * 0x29), D0, 12);                            // MOVE.B  D0,8*$29(A1)
    move_b(mem_b(A1 + 8 * 0x2A), D0, 12);                            // MOVE.B  D0,8*$2A(A1)
    move_b(mem_b(A1 + 8 * 0x3B), D0, 12);                            // MOVE.B  D0,8*$3B(A1)
    move_b(mem_b(A1 + 8 * 0x3C), D0, 12);                            // MOVE.B  D0,8*$3C(A1)
    move_b(mem_b(A1 + 8 * 0x3D), D0, 12);                            // MOVE.B  D0,8*$3D(A1)
    move_b(mem_b(A1 + 8 * 0x3E), D0, 12);                            // MOVE.B  D0,8*$3E(A1)
    move_b(mem_b(A1 + 8 * 0x3F), D0, 12);                            // MOVE.B  D0,8*$3F(A1)
    move_b(mem_b(A1 + 8 * 0x40), D0, 12);                            // MOVE.B  D0,8*$40(A1)
    // Counter 3, every 5 frames through 0-3: the breakable cells.
    sub_b(mem_b(abs_w(sync_anim3_timer)), 1, 16);                     // SUBQ.B  #1,(sync_anim3_timer).W
    if (bpl()) goto l_breakable;                                      // BPL.S   l_breakable
    move_b(mem_b(abs_w(sync_anim3_timer)), bonus_sync3_reload, 16);   // MOVE.B  #4,(sync_anim3_timer).W
    add_b(mem_b(abs_w(sync_anim3_frame)), 1, 16);                     // ADDQ.B  #1,(sync_anim3_frame).W
    and_b(mem_b(abs_w(sync_anim3_frame)), 3, 20);                     // ANDI.B  #3,(sync_anim3_frame).W
l_breakable:                                                          // $01B326
    move_b(D0, mem_b(abs_w(sync_anim3_frame)), 12);                   // MOVE.B  (sync_anim3_frame).W,D0
    move_b(mem_b(A1 + 8 * 0x2D), D0, 12);                             // MOVE.B  D0,8*$2D(A1)
    move_b(mem_b(A1 + 8 * 0x2E), D0, 12);                             // MOVE.B  D0,8*$2E(A1)
    move_b(mem_b(A1 + 8 * 0x2F), D0, 12);                             // MOVE.B  D0,8*$2F(A1)
    move_b(mem_b(A1 + 8 * 0x30), D0, 12);                             // MOVE.B  D0,8*$30(A1)
    // Counter 0, every 8 frames counting down 7, 6, ..., 0, 7: the art cycle's window.
    sub_b(mem_b(abs_w(sync_anim0_timer)), 1, 16);                    // SUBQ.B  #1,(sync_anim0_timer).W
    if (bpl()) goto l_art;                                           // BPL.S   l_art
    move_b(mem_b(abs_w(sync_anim0_timer)), bonus_sync_reload, 16);   // MOVE.B  #7,(sync_anim0_timer).W
    sub_b(mem_b(abs_w(sync_anim0_frame)), 1, 16);                    // SUBQ.B  #1,(sync_anim0_frame).W
    and_b(mem_b(abs_w(sync_anim0_frame)), 7, 20);                    // ANDI.B  #7,(sync_anim0_frame).W
l_art:                                                               // $01B350
    lea(A1, cycled_art, 12);                                         // LEA     (cycled_art).L,A1
    lea(A0, bonus_art_cycle_table, 12);                              // LEA     (bonus_art_cycle_table).L,A0
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(sync_anim0_frame)), 12);                  // MOVE.B  (sync_anim0_frame).W,D0
    add_w(D0, D0, 4);                                                // ADD.W   D0,D0
    lea(A0, idx_w(A0, D0), 12);                                      // LEA     (A0,D0.W),A0
    art_cycle_group();
    art_cycle_group();
    art_cycle_group();
    art_cycle_group();
    return rts();   // RTS
}

// obj_sprites.cpp — the sprite table builder: the display queue becomes the sprite
// attribute table, level 0 first, with clipping and the four piece writers.
#include "game_ram.h"   // sprite_attr_buffer
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "widescreen/extra_width.h"

using namespace kit;

// $00D65E sprites_build_table
void sprites_build_table() {
    if (scene_hook(entry::sprites_build_table.addr)) return;   // (widened only, not in the game: the scene renderer's hook; changes: flow -> return)
    // (widened only, not in the game: the extra width of the widened picture; changes: none)
    const int m = ws_extra_width();                           // the widened margin per side, 0 when off
    lea(A2, abs_w(sprite_attr_buffer), 8);                    // LEA     (sprite_attr_buffer).w,A2
    moveq(D5, 0, 4);                                          // MOVEQ   #0,D5
    lea(A4, abs_w(display_queue), 8);                         // LEA     (display_queue).w,A4
    moveq(D7, display_queue_levels - 1, 4);                   // MOVEQ   #7,D7
l_level:                                                      // $00D66A
    tst_w(mem_w(A4), 8);                                      // TST.W   (A4)
    if (beq()) goto l_next_level;                             // BEQ.W   l_next_level
    moveq(D6, 2, 4);                                          // MOVEQ   #2,D6
l_object:                                                     // $00D672
    movea_w(A0, mem_w(idx_w(A4, D6)), 14);                    // MOVEA.W (A4,D6.W),A0
    tst_b(mem_b(A0), 8);                                      // TST.B   (A0)
    if (beq()) goto l_taken;                                  // BEQ.W   l_taken
    bclr(mem_b(A0 + obj_draw_flags), draw_flag_drawn, 20);    // BCLR    #7,1(A0)
    move_b(D0, mem_b(A0 + obj_draw_flags), 12);               // MOVE.B  1(A0),D0
    move_b(D4, D0, 4);                                        // MOVE.B  D0,D4
    and_w(D0, draw_flags_frame_mask, 8);                      // ANDI.W  #$C,D0
    if (beq()) goto l_screen;                                 // BEQ.S   l_screen
    movea_l(A1, mem_l(idx_w(sprite_camera_table, D0)), 18);   // MOVEA.L sprite_camera_table(PC,D0.W),A1
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_draw_width), 12);               // MOVE.B  $19(A0),D0
    move_w(D3, mem_w(A0 + obj_x), 12);                        // MOVE.W  8(A0),D3
    sub_w(D3, mem_w(A1), 8);                                  // SUB.W   (A1),D3
    move_w(D1, D3, 4);                                        // MOVE.W  D3,D1
    add_w(D1, D0, 4);                                         // ADD.W   D0,D1
    if (m) add_w(D1, m, 8);                                   // (widened only, not in the game: ADDI.W #m,D1; changes: D1, flags)
    if (bmi()) goto l_taken;                                  // BMI.W   l_taken
    move_w(D1, D3, 4);                                        // MOVE.W  D3,D1
    sub_w(D1, D0, 4);                                         // SUB.W   D0,D1
    cmp_w(D1, 320 + m, 8);                                    // CMPI.W  #320,D1 (widened only, not in the game: #320+m; changes: flags)
    if (bge()) goto l_taken;                                  // BGE.S   l_taken
    add_w(D3, 128, 8);                                        // ADDI.W  #128,D3
    btst(D4, draw_flag_clip_height, 10);                      // BTST    #4,D4
    if (beq()) goto l_fixed_window;                           // BEQ.S   l_fixed_window
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_half_height), 12);              // MOVE.B  $16(A0),D0
    move_w(D2, mem_w(A0 + obj_y), 12);                        // MOVE.W  $C(A0),D2
    sub_w(D2, mem_w(A1 + 4), 12);                             // SUB.W   4(A1),D2
    move_w(D1, D2, 4);                                        // MOVE.W  D2,D1
    add_w(D1, D0, 4);                                         // ADD.W   D0,D1
    if (bmi()) goto l_taken;                                  // BMI.S   l_taken
    move_w(D1, D2, 4);                                        // MOVE.W  D2,D1
    sub_w(D1, D0, 4);                                         // SUB.W   D0,D1
    cmp_w(D1, 224, 8);                                        // CMPI.W  #224,D1
    if (bge()) goto l_taken;                                  // BGE.S   l_taken
    add_w(D2, 128, 8);                                        // ADDI.W  #128,D2
    bra();                                                    // BRA.S   l_draw
    goto l_draw;
l_screen:                                       // $00D6DE
    move_w(D2, mem_w(A0 + obj_screen_y), 12);   // MOVE.W  $A(A0),D2
    move_w(D3, mem_w(A0 + obj_x), 12);          // MOVE.W  8(A0),D3
    bra();                                      // BRA.S   l_draw
    goto l_draw;
l_fixed_window:                                                             // $00D6E8
    move_w(D2, mem_w(A0 + obj_y), 12);                                      // MOVE.W  $C(A0),D2
    sub_w(D2, mem_w(A1 + 4), 12);                                           // SUB.W   4(A1),D2
    add_w(D2, 128, 8);                                                      // ADDI.W  #128,D2
    cmp_w(D2, 0x60, 8);                                                     // CMPI.W  #$60,D2
    if (blo()) goto l_taken;                                                // BLO.S   l_taken
    cmp_w(D2, 0x180, 8);                                                    // CMPI.W  #$180,D2
    if (bhs()) goto l_taken;                                                // BHS.S   l_taken
l_draw:                                                                     // $00D700
    movea_l(A1, mem_l(A0 + obj_sprite_map), 16);                            // MOVEA.L 4(A0),A1
    moveq(D1, 0, 4);                                                        // MOVEQ   #0,D1
    btst(D4, draw_flag_single_piece, 10);                                   // BTST    #5,D4
    if (bne()) goto l_call;                                                 // BNE.S   l_call
    move_b(D1, mem_b(A0 + obj_map_frame), 12);                              // MOVE.B  $1A(A0),D1
    add_b(D1, D1, 4);                                                       // ADD.B   D1,D1
    adda_w(A1, mem_w(idx_w(A1, D1)), 18);                                   // ADDA.W  (A1,D1.W),A1
    move_b(D1, mem_b(postinc(A1)), 8);                                      // MOVE.B  (A1)+,D1
    sub_b(D1, 1, 4);                                                        // SUBQ.B  #1,D1
    if (bmi()) goto l_drawn;                                                // BMI.S   l_drawn
l_call:                                                                     // $00D71C
    if (bsr(entry::sprites_draw_mapping, 0x00D71C, 0x00D720, 18)) return;   // BSR.W sprites_draw_mapping
l_drawn:                                                                    // $00D720
    bset(mem_b(A0 + obj_draw_flags), draw_flag_drawn, 20);                  // BSET    #7,1(A0)
l_taken:                                                                    // $00D726
    add_w(D6, 2, 4);                                                        // ADDQ.W  #2,D6
    sub_w(mem_w(A4), 2, 12);                                                // SUBQ.W  #2,(A4)
    if (bne()) goto l_object;                                               // BNE.W   l_object
l_next_level:                                                               // $00D72E
    lea(A4, A4 + display_queue_level_size, 8);                              // LEA     $80(A4),A4
    if (dbf(D7)) goto l_level;                                              // DBF     D7,l_level
    move_b(mem_b(abs_w(sprite_count)), D5, 12);                             // MOVE.B  D5,(sprite_count).w
    cmp_b(D5, sprite_attr_entries, 8);                                      // CMPI.B  #80,D5
    if (beq()) goto l_full;                                                 // BEQ.S   l_full
    move_l(mem_l(A2), 0, 20);                                               // MOVE.L  #0,(A2)
    scene_hook(sprites_build_exit_addr);        // (widened only, not in the game: the scene renderer's hook; changes: memory $FFD000-$FFEFFF)
    return rts();                               // RTS
l_full:                                         // $00D748
    move_b(mem_b(A2 - 5), 0, 16);               // MOVE.B  #0,-5(A2)
    scene_hook(sprites_build_exit_full_addr);   // (widened only, not in the game: the scene renderer's hook; changes: memory $FFD000-$FFEFFF)
    return rts();                               // RTS
}

// $00D750 sprites_draw_mapping: A3 = tile_base; the writer for the flip bits in D4.
void sprites_draw_mapping() {
    movea_w(A3, mem_w(A0 + obj_tile_base), 12);                  // MOVEA.W 2(A0),A3
    btst(D4, draw_flag_xflip, 10);                               // BTST    #0,D4
    if (bne()) return tail(entry::sprites_write_pieces_xflip);   // BNE.S sprites_write_pieces_xflip
    btst(D4, draw_flag_yflip, 10);                               // BTST    #1,D4
    if (bne()) return tail(entry::sprites_write_pieces_yflip);   // BNE.W sprites_write_pieces_yflip
    return tail(entry::sprites_write_pieces);                    // (falls into sprites_write_pieces)
}

// $00D762 sprites_write_pieces: D1.w + 1 pieces from A1 to the entries at A2.
void sprites_write_pieces() {
l_piece:                                                  // $00D762
    cmp_b(D5, sprite_attr_entries, 8);                    // CMPI.B  #80,D5
    if (beq()) goto l_done;                               // BEQ.S   l_done
    move_b(D0, mem_b(postinc(A1)), 8);                    // MOVE.B  (A1)+,D0
    ext_w(D0, 4);                                         // EXT.W   D0
    add_w(D0, D2, 4);                                     // ADD.W   D2,D0
    move_w(mem_w(postinc(A2)), D0, 8);                    // MOVE.W  D0,(A2)+
    move_b(mem_b(postinc(A2)), mem_b(postinc(A1)), 12);   // MOVE.B  (A1)+,(A2)+
    add_b(D5, 1, 4);                                      // ADDQ.B  #1,D5
    move_b(mem_b(postinc(A2)), D5, 8);                    // MOVE.B  D5,(A2)+
    move_b(D0, mem_b(postinc(A1)), 8);                    // MOVE.B  (A1)+,D0
    lsl_w(D0, 8, 22);                                     // LSL.W   #8,D0
    move_b(D0, mem_b(postinc(A1)), 8);                    // MOVE.B  (A1)+,D0
    add_w(D0, A3, 4);                                     // ADD.W   A3,D0
    move_w(mem_w(postinc(A2)), D0, 8);                    // MOVE.W  D0,(A2)+
    move_b(D0, mem_b(postinc(A1)), 8);                    // MOVE.B  (A1)+,D0
    ext_w(D0, 4);                                         // EXT.W   D0
    add_w(D0, D3, 4);                                     // ADD.W   D3,D0
    and_w(D0, 0x3FF, 8);                                  // ANDI.W  #$3FF,D0
    if (bne()) goto l_store_x;                            // BNE.S   l_store_x
    add_w(D0, 1, 4);                                      // ADDQ.W  #1,D0
l_store_x:                                                // $00D78E
    move_w(mem_w(postinc(A2)), D0, 8);                    // MOVE.W  D0,(A2)+
    if (dbf(D1)) goto l_piece;                            // DBF     D1,l_piece
l_done:                                                   // $00D794
    return rts();                                         // RTS
}

// $00D796 sprites_write_pieces_xflip: x mirrored about the origin, pattern x-flip toggled.
void sprites_write_pieces_xflip() {
    btst(D4, draw_flag_yflip, 10);                                // BTST    #1,D4
    if (bne()) return tail(entry::sprites_write_pieces_xyflip);   // BNE.W sprites_write_pieces_xyflip
l_piece:                                                          // $00D79E
    cmp_b(D5, sprite_attr_entries, 8);                            // CMPI.B  #80,D5
    if (beq()) goto l_done;                                       // BEQ.S   l_done
    move_b(D0, mem_b(postinc(A1)), 8);                            // MOVE.B  (A1)+,D0
    ext_w(D0, 4);                                                 // EXT.W   D0
    add_w(D0, D2, 4);                                             // ADD.W   D2,D0
    move_w(mem_w(postinc(A2)), D0, 8);                            // MOVE.W  D0,(A2)+
    move_b(D4, mem_b(postinc(A1)), 8);                            // MOVE.B  (A1)+,D4
    move_b(mem_b(postinc(A2)), D4, 8);                            // MOVE.B  D4,(A2)+
    add_b(D5, 1, 4);                                              // ADDQ.B  #1,D5
    move_b(mem_b(postinc(A2)), D5, 8);                            // MOVE.B  D5,(A2)+
    move_b(D0, mem_b(postinc(A1)), 8);                            // MOVE.B  (A1)+,D0
    lsl_w(D0, 8, 22);                                             // LSL.W   #8,D0
    move_b(D0, mem_b(postinc(A1)), 8);                            // MOVE.B  (A1)+,D0
    add_w(D0, A3, 4);                                             // ADD.W   A3,D0
    eor_w(D0, 0x0800, 8);                                         // EORI.W  #$800,D0
    move_w(mem_w(postinc(A2)), D0, 8);                            // MOVE.W  D0,(A2)+
    move_b(D0, mem_b(postinc(A1)), 8);                            // MOVE.B  (A1)+,D0
    ext_w(D0, 4);                                                 // EXT.W   D0
    neg_w(D0, 4);                                                 // NEG.W   D0
    add_b(D4, D4, 4);                                             // ADD.B   D4,D4
    and_w(D4, 0x18, 8);                                           // ANDI.W  #$18,D4
    add_w(D4, 8, 4);                                              // ADDQ.W  #8,D4
    sub_w(D0, D4, 4);                                             // SUB.W   D4,D0
    add_w(D0, D3, 4);                                             // ADD.W   D3,D0
    and_w(D0, 0x3FF, 8);                                          // ANDI.W  #$3FF,D0
    if (bne()) goto l_store_x;                                    // BNE.S   l_store_x
    add_w(D0, 1, 4);                                              // ADDQ.W  #1,D0
l_store_x:                                                        // $00D7DC
    move_w(mem_w(postinc(A2)), D0, 8);                            // MOVE.W  D0,(A2)+
    if (dbf(D1)) goto l_piece;                                    // DBF     D1,l_piece
l_done:                                                           // $00D7E2
    return rts();                                                 // RTS
}

// $00D7E4 sprites_write_pieces_yflip: y mirrored about the origin, pattern y-flip toggled.
void sprites_write_pieces_yflip() {
l_piece:                                                  // $00D7E4
    cmp_b(D5, sprite_attr_entries, 8);                    // CMPI.B  #80,D5
    if (beq()) goto l_done;                               // BEQ.S   l_done
    move_b(D0, mem_b(postinc(A1)), 8);                    // MOVE.B  (A1)+,D0
    move_b(D4, mem_b(A1), 8);                             // MOVE.B  (A1),D4
    ext_w(D0, 4);                                         // EXT.W   D0
    neg_w(D0, 4);                                         // NEG.W   D0
    lsl_b(D4, 3, 12);                                     // LSL.B   #3,D4
    and_w(D4, 0x18, 8);                                   // ANDI.W  #$18,D4
    add_w(D4, 8, 4);                                      // ADDQ.W  #8,D4
    sub_w(D0, D4, 4);                                     // SUB.W   D4,D0
    add_w(D0, D2, 4);                                     // ADD.W   D2,D0
    move_w(mem_w(postinc(A2)), D0, 8);                    // MOVE.W  D0,(A2)+
    move_b(mem_b(postinc(A2)), mem_b(postinc(A1)), 12);   // MOVE.B  (A1)+,(A2)+
    add_b(D5, 1, 4);                                      // ADDQ.B  #1,D5
    move_b(mem_b(postinc(A2)), D5, 8);                    // MOVE.B  D5,(A2)+
    move_b(D0, mem_b(postinc(A1)), 8);                    // MOVE.B  (A1)+,D0
    lsl_w(D0, 8, 22);                                     // LSL.W   #8,D0
    move_b(D0, mem_b(postinc(A1)), 8);                    // MOVE.B  (A1)+,D0
    add_w(D0, A3, 4);                                     // ADD.W   A3,D0
    eor_w(D0, 0x1000, 8);                                 // EORI.W  #$1000,D0
    move_w(mem_w(postinc(A2)), D0, 8);                    // MOVE.W  D0,(A2)+
    move_b(D0, mem_b(postinc(A1)), 8);                    // MOVE.B  (A1)+,D0
    ext_w(D0, 4);                                         // EXT.W   D0
    add_w(D0, D3, 4);                                     // ADD.W   D3,D0
    and_w(D0, 0x3FF, 8);                                  // ANDI.W  #$3FF,D0
    if (bne()) goto l_store_x;                            // BNE.S   l_store_x
    add_w(D0, 1, 4);                                      // ADDQ.W  #1,D0
l_store_x:                                                // $00D822
    move_w(mem_w(postinc(A2)), D0, 8);                    // MOVE.W  D0,(A2)+
    if (dbf(D1)) goto l_piece;                            // DBF     D1,l_piece
l_done:                                                   // $00D828
    return rts();                                         // RTS
}

// $00D82A sprites_write_pieces_xyflip: both axes mirrored, both pattern flips toggled.
void sprites_write_pieces_xyflip() {
l_piece:                                 // $00D82A
    cmp_b(D5, sprite_attr_entries, 8);   // CMPI.B  #80,D5
    if (beq()) goto l_done;              // BEQ.S   l_done
    move_b(D0, mem_b(postinc(A1)), 8);   // MOVE.B  (A1)+,D0
    move_b(D4, mem_b(A1), 8);            // MOVE.B  (A1),D4
    ext_w(D0, 4);                        // EXT.W   D0
    neg_w(D0, 4);                        // NEG.W   D0
    lsl_b(D4, 3, 12);                    // LSL.B   #3,D4
    and_w(D4, 0x18, 8);                  // ANDI.W  #$18,D4
    add_w(D4, 8, 4);                     // ADDQ.W  #8,D4
    sub_w(D0, D4, 4);                    // SUB.W   D4,D0
    add_w(D0, D2, 4);                    // ADD.W   D2,D0
    move_w(mem_w(postinc(A2)), D0, 8);   // MOVE.W  D0,(A2)+
    move_b(D4, mem_b(postinc(A1)), 8);   // MOVE.B  (A1)+,D4
    move_b(mem_b(postinc(A2)), D4, 8);   // MOVE.B  D4,(A2)+
    add_b(D5, 1, 4);                     // ADDQ.B  #1,D5
    move_b(mem_b(postinc(A2)), D5, 8);   // MOVE.B  D5,(A2)+
    move_b(D0, mem_b(postinc(A1)), 8);   // MOVE.B  (A1)+,D0
    lsl_w(D0, 8, 22);                    // LSL.W   #8,D0
    move_b(D0, mem_b(postinc(A1)), 8);   // MOVE.B  (A1)+,D0
    add_w(D0, A3, 4);                    // ADD.W   A3,D0
    eor_w(D0, 0x1800, 8);                // EORI.W  #$1800,D0
    move_w(mem_w(postinc(A2)), D0, 8);   // MOVE.W  D0,(A2)+
    move_b(D0, mem_b(postinc(A1)), 8);   // MOVE.B  (A1)+,D0
    ext_w(D0, 4);                        // EXT.W   D0
    neg_w(D0, 4);                        // NEG.W   D0
    add_b(D4, D4, 4);                    // ADD.B   D4,D4
    and_w(D4, 0x18, 8);                  // ANDI.W  #$18,D4
    add_w(D4, 8, 4);                     // ADDQ.W  #8,D4
    sub_w(D0, D4, 4);                    // SUB.W   D4,D0
    add_w(D0, D3, 4);                    // ADD.W   D3,D0
    and_w(D0, 0x3FF, 8);                 // ANDI.W  #$3FF,D0
    if (bne()) goto l_store_x;           // BNE.S   l_store_x
    add_w(D0, 1, 4);                     // ADDQ.W  #1,D0
l_store_x:                               // $00D876
    move_w(mem_w(postinc(A2)), D0, 8);   // MOVE.W  D0,(A2)+
    if (dbf(D1)) goto l_piece;           // DBF     D1,l_piece
l_done:                                  // $00D87C
    return rts();                        // RTS
}

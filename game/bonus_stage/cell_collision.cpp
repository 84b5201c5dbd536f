// cell_collision.cpp — the bonus stage's maze collision ($01BCE8-$01BD51: the 2 x 2 block
// test and the per-cell class test) and the bumper cell ($01BEAE-$01BF25), the first link
// of the wall-cell chain whose other links are in cell_handlers.cpp.
#include "bonus_stage/cell_collision.h"
#include "game_ram.h"   // bonus_cell_grid, bonus_cell_grid_size
#include "objects/obj_record.h"

#include "bonus_stage/cell_animations.h"   // bonus_cellanim_alloc, bonus_cell_value_bumper
#include "bonus_stage/cell_handlers.h"     // bonus_cell_goal
#include "bonus_stage/maze_renderer.h"     // bonus_cell_pixels
#include "items/bumper.h"
#include "kit.h"
#include "objects/contact.h"   // player_status_in_air
#include "system/services.h"   // math_arctangent, math_sine_cosine, snd_request_b

using namespace kit;

// $01BCE8 bonus_layout_collision: D2 = y, D3 = x (16.16 longs, given back unchanged). The
// four cells from the one holding grid pixel (x + $14, y + $44), row by row, through
// bonus_cell_test_solid; D5 = -1 when one is solid, else 0, and the flags of D5's byte.
void bonus_layout_collision() {
    lea(A1, bonus_cell_grid, 12);                                            // LEA     (bonus_cell_grid).L,A1
    moveq(D4, 0, 4);                                                         // MOVEQ   #0,D4
    swap(D2, 4);                                                             // SWAP    D2
    move_w(D4, D2, 4);                                                       // MOVE.W  D2,D4
    swap(D2, 4);                                                             // SWAP    D2
    add_w(D4, bonus_block_dy, 8);                                            // ADDI.W  #$44,D4
    divu(D4, bonus_cell_pixels, 144);                                        // DIVU.W  #24,D4
    mulu(D4, bonus_cell_grid_size, 42);                                      // MULU.W  #$80,D4
    add_l(A1, D4, 8);                                                        // ADDA.L  D4,A1
    moveq(D4, 0, 4);                                                         // MOVEQ   #0,D4
    swap(D3, 4);                                                             // SWAP    D3
    move_w(D4, D3, 4);                                                       // MOVE.W  D3,D4
    swap(D3, 4);                                                             // SWAP    D3
    add_w(D4, bonus_block_dx, 8);                                            // ADDI.W  #$14,D4
    divu(D4, bonus_cell_pixels, 144);                                        // DIVU.W  #24,D4
    add_w(A1, D4, 8);                                                        // ADDA.W  D4,A1
    moveq(D5, 0, 4);                                                         // MOVEQ   #0,D5
    move_b(D4, mem_b(postinc(A1)), 8);                                       // MOVE.B  (A1)+,D4
    if (jsr(entry::bonus_cell_test_solid, 0x01BD1A, 0x01BD1C, 18)) return;   // BSR.S   bonus_cell_test_solid
    move_b(D4, mem_b(postinc(A1)), 8);                                       // MOVE.B  (A1)+,D4
    if (jsr(entry::bonus_cell_test_solid, 0x01BD1E, 0x01BD20, 18)) return;   // BSR.S   bonus_cell_test_solid
    add_w(A1, bonus_block_next_row, 12);                                     // ADDA.W  #$7E,A1
    move_b(D4, mem_b(postinc(A1)), 8);                                       // MOVE.B  (A1)+,D4
    if (jsr(entry::bonus_cell_test_solid, 0x01BD26, 0x01BD28, 18)) return;   // BSR.S   bonus_cell_test_solid
    move_b(D4, mem_b(postinc(A1)), 8);                                       // MOVE.B  (A1)+,D4
    if (jsr(entry::bonus_cell_test_solid, 0x01BD2A, 0x01BD2C, 18)) return;   // BSR.S   bonus_cell_test_solid
    tst_b(D5, 4);                                                            // TST.B   D5
    return rts();                                                            // RTS
}

// $01BD30 bonus_cell_test_solid: D4.b = the cell just loaded (Z set for 0), A1 = the address
// after it. A solid value goes into the hit record with A1, and D5 = -1.
void bonus_cell_test_solid() {
    if (beq()) goto l_free;                            // BEQ.S   l_free
    cmp_b(D4, bonus_cell_value_life, 8);               // CMPI.B  #$28,D4
    if (beq()) goto l_free;                            // BEQ.S   l_free
    cmp_b(D4, bonus_cell_passable_first, 8);           // CMPI.B  #$3A,D4
    if (bcs()) goto l_solid;                           // BCS.S   l_solid
    cmp_b(D4, bonus_cell_passable_end, 8);             // CMPI.B  #$4B,D4
    if (bcc()) goto l_solid;                           // BCC.S   l_solid
l_free:                                                // $01BD44
    return rts();                                      // RTS
l_solid:                                               // $01BD46
    move_b(mem_b(A0 + bonus_hit_cell), D4, 12);        // MOVE.B  D4,$30(A0)
    move_l(mem_l(A0 + bonus_hit_cell_addr), A1, 16);   // MOVE.L  A1,$32(A0)
    moveq(D5, -1, 4);                                  // MOVEQ   #-1,D5
    return rts();                                      // RTS
}

// $01BEAE bonus_cell_bumper: D0.b = the hit cell. A bumper ($25) sends the player off at
// -$700 times the unit vector towards its centre, in the air, starts its animation when an
// entry is free and plays its sound; any other value goes on to the goal link.
void bonus_cell_bumper() {
    cmp_b(D0, bonus_cell_value_bumper, 8);                                     // CMPI.B  #$25,D0
    if (bne()) return tail(entry::bonus_cell_goal);                            // BNE.S   bonus_cell_goal
    move_l(D1, mem_l(A0 + bonus_hit_cell_addr), 16);                           // MOVE.L  $32(A0),D1
    sub_l(D1, bonus_cell_grid + 1, 16);                                        // SUBI.L  #bonus_cell_grid+1,D1
    move_w(D2, D1, 4);                                                         // MOVE.W  D1,D2
    and_w(D1, bonus_grid_column_mask, 8);                                      // ANDI.W  #$7F,D1
    mulu(D1, bonus_cell_pixels, 42);                                           // MULU.W  #24,D1
    sub_w(D1, bonus_block_dx, 8);                                              // SUBI.W  #$14,D1
    lsr_w(D2, bonus_grid_row_shift, 20);                                       // LSR.W   #7,D2
    and_w(D2, bonus_grid_column_mask, 8);                                      // ANDI.W  #$7F,D2
    mulu(D2, bonus_cell_pixels, 42);                                           // MULU.W  #24,D2
    sub_w(D2, bonus_block_dy, 8);                                              // SUBI.W  #$44,D2
    sub_w(D1, mem_w(A0 + obj_x), 12);                                          // SUB.W   $08(A0),D1
    sub_w(D2, mem_w(A0 + obj_y), 12);                                          // SUB.W   $0C(A0),D2
    if (jsr(entry::math_arctangent, 0x01BEE2, 0x01BEE8, 20)) return;           // JSR     (math_arctangent).L
    if (jsr(entry::math_sine_cosine, 0x01BEE8, 0x01BEEE, 20)) return;          // JSR     (math_sine_cosine).L
    muls(D1, bonus_bumper_speed, 42);                                          // MULS.W  #-$700,D1
    asr_l(D1, 8, 24);                                                          // ASR.L   #8,D1
    move_w(mem_w(A0 + obj_xvel), D1, 12);                                      // MOVE.W  D1,$10(A0)
    muls(D0, bonus_bumper_speed, 42);                                          // MULS.W  #-$700,D0
    asr_l(D0, 8, 24);                                                          // ASR.L   #8,D0
    move_w(mem_w(A0 + obj_yvel), D0, 12);                                      // MOVE.W  D0,$12(A0)
    bset(mem_b(A0 + obj_status), player_status_in_air, 20);                    // BSET    #1,$22(A0)
    if (jsr(entry::bonus_cellanim_alloc, 0x01BF08, 0x01BF0C, 18)) return;      // BSR.W   bonus_cellanim_alloc
    if (bne()) return tail(entry::bonus_cell_bumper_sound);                    // BNE.S   bonus_cell_bumper_sound
    move_b(mem_b(A2 + bonus_cellanim_type), bonus_cellanim_type_bumper, 12);   // MOVE.B  #2,(A2)
    move_l(D0, mem_l(A0 + bonus_hit_cell_addr), 16);                           // MOVE.L  $32(A0),D0
    sub_l(D0, 1, 8);                                                           // SUBQ.L  #1,D0
    move_l(mem_l(A2 + bonus_cellanim_cell), D0, 16);                           // MOVE.L  D0,4(A2)
    return tail(entry::bonus_cell_bumper_sound);                               // (falls into the sound)
}

// $01BF1C bonus_cell_bumper_sound: the bumper's sound in the second slot; returns through
// snd_request_b.
void bonus_cell_bumper_sound() {
    move_w(D0, sound_bumper, 8);            // MOVE.W  #$B4,D0
    return jmp(entry::snd_request_b, 12);   // JMP     (snd_request_b).L
}

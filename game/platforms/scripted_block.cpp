// scripted_block.cpp — the scripted block ($01652A-$016607 with its routine table at
// $016538; the script and the mappings follow): a large solid block that repeats a
// four-step script of pauses and moves, kept or deleted by the x where it was placed.
#include "platforms/scripted_block.h"
#include "game_ram.h"   // scrl
#include "objects/obj_record.h"

#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/obj.h"

using namespace kit;

// $01652A obj_scripted_block: routine 0 init, 2 run.
void obj_scripted_block() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(block_routines, D0)), 14);      // MOVE.W  block_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(block_routines, D1)), 14);   // JMP     block_routines(PC,D1.W)
}

// $01653C obj_scripted_block_init: drawing and box fields, the home x, the first script
// step; then the run in the same frame.
void obj_scripted_block_init() {
    move_b(mem_b(A0 + obj_routine), 2, 16);                                         // MOVE.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), block_map, 24);                              // MOVE.L  #block_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), block_tile_base, 16);                         // MOVE.W  #$42F0,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                                        // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                                      // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x60, 16);                                   // MOVE.B  #$60,$19(A0)
    move_b(mem_b(A0 + obj_half_height), 0x18, 16);                                  // MOVE.B  #$18,$16(A0)
    move_w(D0, mem_w(A0 + obj_x), 12);                                              // MOVE.W  $08(A0),D0
    move_w(mem_w(A0 + block_home_x), D0, 12);                                       // MOVE.W  D0,$32(A0)
    if (jsr(entry::obj_scripted_block_next_step, 0x016570, 0x016576, 20)) return;   // JSR     (obj_scripted_block_next_step).L
    return tail(entry::obj_scripted_block_run);                                     // (falls into the run)
}

// $016576 obj_scripted_block_run: the pause counts down, then the block moves each frame
// until the step's frames are used and the next step is loaded; solid only while drawn,
// with the x from before the move; the range test on the home x.
void obj_scripted_block_run() {
    push_w(mem_w(A0 + obj_x), 16);                                                  // MOVE.W  $08(A0),-(A7)
    tst_w(mem_w(A0 + block_step_delay), 12);                                        // TST.W   $3A(A0)
    if (beq()) goto l_move;                                                         // BEQ.S   l_move
    sub_w(mem_w(A0 + block_step_delay), 1, 16);                                     // SUBQ.W  #1,$3A(A0)
    if (bne()) goto l_solid;                                                        // BNE.S   l_solid
l_move:                                                                             // $016586
    if (jsr(entry::obj_move, 0x016586, 0x01658C, 20)) return;                       // JSR     (obj_move).L
    sub_w(mem_w(A0 + block_step_frames), 1, 16);                                    // SUBQ.W  #1,$34(A0)
    if (bne()) goto l_solid;                                                        // BNE.S   l_solid
    if (bsr(entry::obj_scripted_block_next_step, 0x016592, 0x016594, 18)) return;   // BSR.S   obj_scripted_block_next_step
l_solid:                                                                            // $016594
    pop_w(D4, 8);                                                                   // MOVE.W  (A7)+,D4
    tst_b(mem_b(A0 + obj_draw_flags), 12);                                          // TST.B   $01(A0)
    if (bpl()) goto l_range;                                                        // BPL.S   l_range
    moveq(D1, 0, 4);                                                                // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                     // MOVE.B  $19(A0),D1
    add_w(D1, 0xB, 8);                                                              // ADDI.W  #$B,D1
    moveq(D2, 0, 4);                                                                // MOVEQ   #0,D2
    move_b(D2, mem_b(A0 + obj_half_height), 12);                                    // MOVE.B  $16(A0),D2
    move_w(D3, D2, 4);                                                              // MOVE.W  D2,D3
    add_w(D3, 1, 4);                                                                // ADDQ.W  #1,D3
    if (jsr(entry::obj_solid_contact, 0x0165B0, 0x0165B6, 20)) return;              // JSR     (obj_solid_contact).L
l_range:                                                                            // $0165B6
    move_w(D0, mem_w(A0 + block_home_x), 12);                                       // MOVE.W  $32(A0),D0
    and_w(D0, 0xFF80, 8);                                                           // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                             // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                             // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                           // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                               // SUB.W   D1,D0
    if (scene_hook(0x0165CC)) return;           // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);         // CMPI.W  #$280,D0
    if (bhi()) goto l_delete;                   // BHI.S   l_delete
    return jmp(entry::obj_queue_display, 12);   // JMP     (obj_queue_display).L
l_delete:                                       // $0165D8
    return jmp(entry::obj_delete, 12);          // JMP     (obj_delete).L
}

// $0165DE obj_scripted_block_next_step: xvel, yvel and the step's frame count from the
// script entry at (index & $18); the index moves on by 8 and the pause starts at 7.
void obj_scripted_block_next_step() {
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + block_step_index), 12);                    // MOVE.B  $38(A0),D0
    and_w(D0, block_entry_mask, 8);                                  // ANDI.W  #$18,D0
    lea(A1, block_script, 8);                                        // LEA     block_script(PC),A1
    lea(A1, idx_w(A1, D0), 12);                                      // LEA     (A1,D0.W),A1
    move_w(mem_w(A0 + obj_xvel), mem_w(postinc(A1)), 16);            // MOVE.W  (A1)+,$10(A0)
    move_w(mem_w(A0 + obj_yvel), mem_w(postinc(A1)), 16);            // MOVE.W  (A1)+,$12(A0)
    move_w(mem_w(A0 + block_step_frames), mem_w(postinc(A1)), 16);   // MOVE.W  (A1)+,$34(A0)
    add_b(mem_b(A0 + block_step_index), 8, 16);                      // ADDQ.B  #8,$38(A0)
    move_w(mem_w(A0 + block_step_delay), block_pause, 16);           // MOVE.W  #7,$3A(A0)
    return rts();                                                    // RTS
}

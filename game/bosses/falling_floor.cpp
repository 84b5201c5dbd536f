// falling_floor.cpp — the sixth boss's falling floor row, type $83 ($019B60-$019CF9; the
// piece tables and the mapping table follow): the controller's set-up, wait and release,
// its solid area, the blocks, their break-up and the falling pieces.
#include "bosses/falling_floor.h"
#include "kit.h"
#include "level/level_events.h"   // obj_type_falling_floor_row
#include "objects/contact.h"      // obj_solid_contact
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

// $019B60 obj_falling_floor_row: jumps to the routine of `routine`.
void obj_falling_floor_row() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                        // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(floor_row_routine_table, D0)), 14);      // MOVE.W  floor_row_routine_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(floor_row_routine_table, D1)), 14);   // JMP     floor_row_routine_table(PC,D1.W)
}

// $019B7A floor_row_init: the controller spans all eight blocks (centre $2080, half
// width $80) and is always taken as drawn, so its solid contact is tested every frame.
// short by 2 bytes: $019BA8-$019BA9, after these instructions, are not translated (one
// set-up instruction); nothing runs in their place.
void floor_row_init() {
    move_w(mem_w(A0 + obj_x), floor_row_centre_x, 16);               // MOVE.W  #$2080,$08(A0)
    move_w(mem_w(A0 + obj_y), floor_row_y, 16);                      // MOVE.W  #$5D0,$0C(A0)
    move_b(mem_b(A0 + obj_draw_width), floor_row_half_width, 16);    // MOVE.B  #$80,$19(A0)
    move_b(mem_b(A0 + obj_half_height), floor_row_block_half, 16);   // MOVE.B  #$10,$16(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                       // MOVE.B  #4,$01(A0)
    bset(mem_b(A0 + obj_draw_flags), 7, 20);                         // BSET    #7,$01(A0)
    move_w(D5, floor_row_first_x, 8);                                // MOVE.W  #$2010,D5
    moveq(D6, floor_row_blocks - 1, 4);                              // MOVEQ   #7,D6
    lea(A2, A0 + floor_row_slots, 8);                                // LEA     $30(A0),A2
    return tail(entry::floor_row_init_block);                        // (falls into floor_row_init_block)
}

// $019BAA floor_row_init_block: block D5 in a free slot, its slot kept in the list; the
// next one 32 pixels to the right while D6 counts. Without a free slot the row ends.
void floor_row_init_block() {
    if (jsr(entry::obj_find_free, 0x019BAA, 0x019BB0, 20)) return;   // JSR     (obj_find_free).L
    if (bne()) return tail(entry::floor_row_init_done);              // BNE.S   floor_row_init_done
    move_w(mem_w(postinc(A2)), A1, 8);                               // MOVE.W  A1,(A2)+
    move_b(mem_b(A1), obj_type_falling_floor_row, 12);               // MOVE.B  #$83,(A1)
    move_l(mem_l(A1 + obj_sprite_map), floor_row_map, 24);           // MOVE.L  #floor_row_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), floor_row_tile_base, 16);      // MOVE.W  #$4518,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                       // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), floor_row_block_half, 16);    // MOVE.B  #$10,$19(A1)
    move_b(mem_b(A1 + obj_half_height), floor_row_block_half, 16);   // MOVE.B  #$10,$16(A1)
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                       // MOVE.B  #3,$18(A1)
    move_w(mem_w(A1 + obj_x), D5, 12);                               // MOVE.W  D5,$08(A1)
    move_w(mem_w(A1 + obj_y), floor_row_y, 16);                      // MOVE.W  #$5D0,$0C(A1)
    move_b(mem_b(A1 + obj_routine), floor_row_routine_block, 16);    // MOVE.B  #8,$24(A1)
    add_w(D5, floor_row_spacing, 8);                                 // ADDI.W  #$20,D5
    if (dbf(D6)) return tail(entry::floor_row_init_block);           // DBF     D6,floor_row_init_block
    return tail(entry::floor_row_init_done);                         // (falls into floor_row_init_done)
}

// $019BF6 floor_row_init_done: on to waiting; no contact in the set-up frame.
void floor_row_init_done() {
    add_b(mem_b(A0 + obj_routine), 2, 16);   // ADDQ.B  #2,$24(A0)
    return rts();                            // RTS
}

// $019BFC floor_row_wait: the signal starts the release with no block released yet.
void floor_row_wait() {
    cmp_w(mem_w(A0 + floor_row_signal), floor_row_go, 16);   // CMPI.W  #$474F,$28(A0)
    if (bne()) return tail(entry::floor_row_solid);          // BNE.S   floor_row_solid
    clr_b(mem_b(A0 + obj_map_frame), 16);                    // CLR.B   $1A(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                   // ADDQ.B  #2,$24(A0)
    return tail(entry::floor_row_solid);                     // (falls into floor_row_solid)
}

// $019C0C floor_row_solid: the solid area covers the blocks still in place, from the
// right end $2100; D4 is the new x, so a standing player is not carried sideways.
void floor_row_solid() {
    move_b(D0, mem_b(A0 + obj_map_frame), 12);    // MOVE.B  $1A(A0),D0
    moveq(D1, floor_row_blocks, 4);               // MOVEQ   #8,D1
    sub_b(D1, D0, 4);                             // SUB.B   D0,D1
    lsl_w(D1, 4, 14);                             // LSL.W   #4,D1
    move_b(mem_b(A0 + obj_draw_width), D1, 12);   // MOVE.B  D1,$19(A0)
    move_w(D4, floor_row_right_x, 8);             // MOVE.W  #$2100,D4
    sub_w(D4, D1, 4);                             // SUB.W   D1,D4
    move_w(mem_w(A0 + obj_x), D4, 12);            // MOVE.W  D4,$08(A0)
    add_w(D1, 0x0B, 8);                           // ADDI.W  #$B,D1
    move_w(D2, floor_row_block_half, 8);          // MOVE.W  #$10,D2
    move_w(D3, floor_row_block_half + 1, 8);      // MOVE.W  #$11,D3
    return jmp(entry::obj_solid_contact, 12);     // JMP     (obj_solid_contact).L
}

// $019C36 floor_row_release: 14 off the timer each frame; on a borrow (every 18 or 19
// frames, at once the first time) the next block from the left gets the signal. A block
// that was never made (its slot word 0) has nothing to signal: the write is left out, as
// the address would be the start of work RAM, but the count still advances.
void floor_row_release() {
    sub_b(mem_b(A0 + obj_anim_timer), floor_row_release_step, 20);   // SUBI.B  #14,$1E(A0)
    if (bcc()) return tail(entry::floor_row_release_exit);           // BCC.S   floor_row_release_exit
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_map_frame), 12);                       // MOVE.B  $1A(A0),D0
    add_w(D0, D0, 4);                                                // ADD.W   D0,D0
    moveq(D1, -1, 4);                                                // MOVEQ   #-1,D1
    move_w(D1, mem_w(idx_w(A0, D0, floor_row_slots)), 14);           // MOVE.W  $30(A0,D0.W),D1
    movea_l(A1, D1, 4);                                              // MOVEA.L D1,A1
    // (native only, not in the game: no block was made in this place: nothing to signal; changes: flow -> l_counted, memory $FF0000-$FF003F)
    if (kit_departs((m68k.d[1] & 0xFFFF) == 0)) goto l_counted;
    move_w(mem_w(A1 + floor_row_signal), floor_row_go, 16);   // MOVE.W  #$474F,$28(A1)
l_counted:                                                    // $019C54
    add_b(mem_b(A0 + obj_map_frame), 1, 16);                  // ADDQ.B  #1,$1A(A0)
    cmp_b(mem_b(A0 + obj_map_frame), floor_row_blocks, 16);   // CMPI.B  #8,$1A(A0)
    if (beq()) return tail(entry::floor_row_finish);          // BEQ.S   floor_row_finish
    return tail(entry::floor_row_release_exit);               // (falls into floor_row_release_exit)
}

// $019C60 floor_row_release_exit: the frame's solid contact.
void floor_row_release_exit() {
    return jmp(entry::floor_row_solid, 10);   // BRA.S   floor_row_solid
}

// $019C62 floor_row_finish: the last block is gone; the player no longer stands on an
// object, whatever it stands on, and the controller is deleted without contact.
void floor_row_finish() {
    bclr(mem_b(A0 + obj_status), 3, 20);             // BCLR    #3,$22(A0)
    bclr(mem_b(abs_w(player_status)), 3, 20);        // BCLR    #3,(player_status).W
    return jmp(entry::obj_goto_delete_01982C, 10);   // BRA.W   obj_goto_delete_01982C
}

// $019C72 floor_row_block: a whole block is only shown until its signal breaks it.
void floor_row_block() {
    cmp_w(mem_w(A0 + floor_row_signal), floor_row_go, 16);   // CMPI.W  #$474F,$28(A0)
    if (beq()) return tail(entry::floor_row_break);          // BEQ.S   floor_row_break
    return jmp(entry::obj_queue_display, 12);                // JMP     (obj_queue_display).L
}

// $019C80 floor_row_piece: a piece that the last sprite-table build did not draw is
// deleted; otherwise it falls and is shown.
void floor_row_piece() {
    tst_b(mem_b(A0 + obj_draw_flags), 12);                           // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_01982C);           // BPL.W   obj_goto_delete_01982C
    if (jsr(entry::obj_move_fall, 0x019C88, 0x019C8E, 20)) return;   // JSR     (obj_move_fall).L
    return jmp(entry::obj_queue_display, 12);                        // JMP     (obj_queue_display).L
}

// $019C94 floor_row_break: the block turns into piece 0 (routine 10, half size) and
// makes the other pieces from the speed and offset tables.
void floor_row_break() {
    lea(A4, floor_row_piece_speeds, 12);                             // LEA     (floor_row_piece_speeds).L,A4
    lea(A5, floor_row_piece_offsets, 8);                             // LEA     floor_row_piece_offsets(PC),A5
    moveq(D4, 1, 4);                                                 // MOVEQ   #1,D4
    moveq(D1, floor_row_pieces - 1, 4);                              // MOVEQ   #3,D1
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_draw_width), floor_row_piece_half, 16);    // MOVE.B  #8,$19(A0)
    move_b(mem_b(A0 + obj_half_height), floor_row_piece_half, 16);   // MOVE.B  #8,$16(A0)
    movea_l(A1, A0, 4);                                              // MOVEA.L A0,A1
    return jmp(entry::floor_row_break_piece, 10);                    // BRA.S   floor_row_break_piece
}

// $019CB6 floor_row_break_next: a free slot after the block for the next piece; without
// one the pieces end there.
void floor_row_break_next() {
    if (jsr(entry::obj_find_free_after, 0x019CB6, 0x019CBC, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) return tail(entry::floor_row_break_sound);                  // BNE.S   floor_row_break_sound
    return tail(entry::floor_row_break_piece);                             // (falls into floor_row_break_piece)
}

// $019CBE floor_row_break_piece: piece A1 as a copy of the block's record, with its
// fall speed, its offset added to the copied position and its frame D4.
// short by 6 bytes: $019CE4-$019CE9, after these instructions, are not translated; nothing
// runs in their place.
void floor_row_break_piece() {
    movea_l(A2, A0, 4);                                      // MOVEA.L A0,A2
    movea_l(A3, A1, 4);                                      // MOVEA.L A1,A3
    moveq(D3, obj_record_size / 4 - 1, 4);                   // MOVEQ   #$F,D3
l_copy:                                                      // $019CC4
    move_l(mem_l(postinc(A3)), mem_l(postinc(A2)), 20);      // MOVE.L  (A2)+,(A3)+
    if (dbf(D3)) goto l_copy;                                // DBF     D3,l_copy
    move_w(mem_w(A1 + obj_yvel), mem_w(postinc(A4)), 16);    // MOVE.W  (A4)+,$12(A1)
    move_w(D3, mem_w(postinc(A5)), 8);                       // MOVE.W  (A5)+,D3
    add_w(mem_w(A1 + obj_x), D3, 16);                        // ADD.W   D3,$08(A1)
    move_w(D3, mem_w(postinc(A5)), 8);                       // MOVE.W  (A5)+,D3
    add_w(mem_w(A1 + obj_y), D3, 16);                        // ADD.W   D3,$0C(A1)
    move_b(mem_b(A1 + obj_map_frame), D4, 12);               // MOVE.B  D4,$1A(A1)
    add_b(D4, 1, 4);                                         // ADDQ.B  #1,D4
    if (dbf(D1)) return tail(entry::floor_row_break_next);   // DBF     D1,floor_row_break_next
    return tail(entry::floor_row_break_sound);               // (falls into floor_row_break_sound)
}

// $019CEA floor_row_break_sound: sound $CB, then piece 0 is shown in this frame.
void floor_row_break_sound() {
    move_w(D0, sound_floor_row_break, 8);                            // MOVE.W  #$CB,D0
    if (jsr(entry::snd_request_b, 0x019CEE, 0x019CF4, 20)) return;   // JSR     (snd_request_b).L
    return jmp(entry::obj_queue_display, 12);                        // JMP     (obj_queue_display).L
}

// arena_blocks.cpp — the fifth boss's arena blocks, type $76 ($019692-$0197DD; the piece
// tables and the mapping table follow): the row's set-up, resting, carried and breaking
// blocks, and the falling pieces.
#include "bosses/arena_blocks.h"
#include "kit.h"
#include "level/level_events.h"   // obj_type_boss_arena_blocks
#include "objects/contact.h"      // obj_solid_contact
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/breakable_wall.h"
#include "system/services.h"   // snd_request_b
#include "system/startup.h"    // game_shared_rts_019702

using namespace kit;

// $019692 obj_boss_arena_blocks: jumps to the routine of `routine`.
void obj_boss_arena_blocks() {
    moveq(D0, 0, 4);                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                           // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(arena_blocks_routine_table, D0)), 14);      // MOVE.W  arena_blocks_routine_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(arena_blocks_routine_table, D1)), 14);   // JMP     arena_blocks_routine_table(PC,D1.W)
}

// $0196A6 arena_blocks_init: the record itself becomes block 0 of ten, at x $2C10.
void arena_blocks_init() {
    moveq(D4, 0, 4);                                  // MOVEQ   #0,D4
    move_w(D5, arena_blocks_first_x, 8);              // MOVE.W  #$2C10,D5
    moveq(D6, arena_blocks_count - 1, 4);             // MOVEQ   #9,D6
    movea_l(A1, A0, 4);                               // MOVEA.L A0,A1
    return jmp(entry::arena_blocks_init_block, 10);   // BRA.S   arena_blocks_init_block
}

// $0196B2 arena_blocks_init_next: a free slot for the next block; without one the row
// ends with the blocks made so far.
void arena_blocks_init_next() {
    if (jsr(entry::obj_find_free, 0x0196B2, 0x0196B8, 20)) return;   // JSR     (obj_find_free).L
    if (bne()) return tail(entry::game_shared_rts_019702);           // BNE.S   game_shared_rts_019702
    return tail(entry::arena_blocks_init_block);                     // (falls into arena_blocks_init_block)
}

// $0196BA arena_blocks_init_block: block A1 with number D4 (index and mode in one word,
// so it rests) at x D5; the next one 32 pixels to the right while D6 counts.
void arena_blocks_init_block() {
    move_b(mem_b(A1), obj_type_boss_arena_blocks, 12);               // MOVE.B  #$76,(A1)
    move_l(mem_l(A1 + obj_sprite_map), arena_blocks_map, 24);        // MOVE.L  #arena_blocks_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), arena_blocks_tile_base, 16);   // MOVE.W  #$4000,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                       // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), arena_blocks_half, 16);       // MOVE.B  #$10,$19(A1)
    move_b(mem_b(A1 + obj_half_height), arena_blocks_half, 16);      // MOVE.B  #$10,$16(A1)
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                       // MOVE.B  #3,$18(A1)
    move_w(mem_w(A1 + obj_x), D5, 12);                               // MOVE.W  D5,$08(A1)
    move_w(mem_w(A1 + obj_y), arena_blocks_row_y, 16);               // MOVE.W  #$582,$0C(A1)
    move_w(mem_w(A1 + arena_blocks_index), D4, 12);                  // MOVE.W  D4,$28(A1)
    add_b(mem_b(A1 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A1)
    add_w(D4, arena_blocks_number_step, 8);                          // ADDI.W  #$101,D4
    add_w(D5, arena_blocks_spacing, 8);                              // ADDI.W  #$20,D5
    if (dbf(D6)) return tail(entry::arena_blocks_init_next);         // DBF     D6,arena_blocks_init_next
    return tail(entry::game_shared_rts_019702);                      // (falls into game_shared_rts_019702)
}

// $019704 arena_blocks_update: resting (mode = number) is solid; mode 0-$7F breaks the
// block, and so does a carrier without touch_count left; carried, the block hangs $2C
// below the carrier, and when the carrier runs later in this frame it meets the
// carrier's coming move by yvel >> 8.
void arena_blocks_update() {
    move_b(D0, mem_b(A0 + arena_blocks_mode), 12);                        // MOVE.B  $29(A0),D0
    cmp_b(D0, mem_b(A0 + arena_blocks_index), 12);                        // CMP.B   $28(A0),D0
    if (beq()) return tail(entry::arena_blocks_solid);                    // BEQ.S   arena_blocks_solid
    tst_b(D0, 4);                                                         // TST.B   D0
    if (bmi()) goto l_carrier_test;                                       // BMI.S   l_carrier_test
l_break:                                                                  // $019712
    if (jsr(entry::arena_blocks_break, 0x019712, 0x019716, 18)) return;   // BSR.W   arena_blocks_break
    return jmp(entry::obj_goto_display_a_01975C, 10);                     // BRA.S   obj_goto_display_a_01975C
l_carrier_test:                                                           // $019718
    movea_l(A1, mem_l(A0 + arena_blocks_carrier), 16);                    // MOVEA.L $34(A0),A1
    tst_b(mem_b(A1 + obj_touch_count), 12);                               // TST.B   $21(A1)
    if (beq()) goto l_break;                                              // BEQ.S   l_break
    move_w(mem_w(A0 + obj_x), mem_w(A1 + obj_x), 20);                     // MOVE.W  $08(A1),$08(A0)
    move_w(mem_w(A0 + obj_y), mem_w(A1 + obj_y), 20);                     // MOVE.W  $0C(A1),$0C(A0)
    add_w(mem_w(A0 + obj_y), arena_blocks_carry_dy, 20);                  // ADDI.W  #$2C,$0C(A0)
    cmpa_l(A1, A0, 6);                                                    // CMPA.L  A0,A1
    if (bls()) goto l_display;                                            // BLS.S   l_display
    move_w(D0, mem_w(A1 + obj_yvel), 12);                                 // MOVE.W  $12(A1),D0
    ext_l(D0, 4);                                                         // EXT.L   D0
    asr_l(D0, 8, 24);                                                     // ASR.L   #8,D0
    add_w(mem_w(A0 + obj_y), D0, 16);                                     // ADD.W   D0,$0C(A0)
l_display:                                                                // $019744
    return jmp(entry::obj_goto_display_a_01975C, 10);                     // BRA.S   obj_goto_display_a_01975C
}

// $019746 arena_blocks_solid: a resting block is solid, then displayed.
void arena_blocks_solid() {
    move_w(D1, 0x1B, 8);                                                 // MOVE.W  #$1B,D1
    move_w(D2, 0x10, 8);                                                 // MOVE.W  #$10,D2
    move_w(D3, 0x11, 8);                                                 // MOVE.W  #$11,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x019756, 0x01975C, 20)) return;   // JSR     (obj_solid_contact).L
    return tail(entry::obj_goto_display_a_01975C);                       // (falls into obj_goto_display_a_01975C)
}

// $019762 arena_blocks_piece: a piece that the last sprite-table build did not draw is
// deleted; otherwise it falls and is displayed.
void arena_blocks_piece() {
    tst_b(mem_b(A0 + obj_draw_flags), 12);                           // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_019774);           // BPL.S   obj_goto_delete_019774
    if (jsr(entry::obj_move_fall, 0x019768, 0x01976E, 20)) return;   // JSR     (obj_move_fall).L
    return jmp(entry::obj_queue_display, 12);                        // JMP     (obj_queue_display).L
}

// $01977A arena_blocks_break: the block turns into piece 0 (routine 4, half size) and
// makes the other pieces from the speed and offset tables.
void arena_blocks_break() {
    lea(A4, arena_blocks_piece_speeds, 12);                             // LEA     (arena_blocks_piece_speeds).L,A4
    lea(A5, arena_blocks_piece_offsets, 8);                             // LEA     arena_blocks_piece_offsets(PC),A5
    moveq(D4, 1, 4);                                                    // MOVEQ   #1,D4
    moveq(D1, arena_blocks_pieces - 1, 4);                              // MOVEQ   #3,D1
    add_b(mem_b(A0 + obj_routine), 2, 16);                              // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_draw_width), arena_blocks_piece_half, 16);    // MOVE.B  #8,$19(A0)
    move_b(mem_b(A0 + obj_half_height), arena_blocks_piece_half, 16);   // MOVE.B  #8,$16(A0)
    movea_l(A1, A0, 4);                                                 // MOVEA.L A0,A1
    return jmp(entry::arena_blocks_break_piece, 10);                    // BRA.S   arena_blocks_break_piece
}

// $01979C arena_blocks_break_next: a free slot after the block for the next piece;
// without one the pieces end there.
void arena_blocks_break_next() {
    if (jsr(entry::obj_find_free_after, 0x01979C, 0x0197A2, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) return tail(entry::arena_blocks_break_sound);               // BNE.S   arena_blocks_break_sound
    return tail(entry::arena_blocks_break_piece);                          // (falls into arena_blocks_break_piece)
}

// $0197A4 arena_blocks_break_piece: piece A1 as a copy of the block's record, with its
// speeds, its offset added to the copied position and its frame D4.
// short by 6 bytes: $0197CE-$0197D3, after these instructions, are not translated; nothing
// runs in their place.
void arena_blocks_break_piece() {
    movea_l(A2, A0, 4);                                         // MOVEA.L A0,A2
    movea_l(A3, A1, 4);                                         // MOVEA.L A1,A3
    moveq(D3, obj_record_size / 4 - 1, 4);                      // MOVEQ   #$F,D3
l_copy:                                                         // $0197AA
    move_l(mem_l(postinc(A3)), mem_l(postinc(A2)), 20);         // MOVE.L  (A2)+,(A3)+
    if (dbf(D3)) goto l_copy;                                   // DBF     D3,l_copy
    move_w(mem_w(A1 + obj_xvel), mem_w(postinc(A4)), 16);       // MOVE.W  (A4)+,$10(A1)
    move_w(mem_w(A1 + obj_yvel), mem_w(postinc(A4)), 16);       // MOVE.W  (A4)+,$12(A1)
    move_w(D3, mem_w(postinc(A5)), 8);                          // MOVE.W  (A5)+,D3
    add_w(mem_w(A1 + obj_x), D3, 16);                           // ADD.W   D3,$08(A1)
    move_w(D3, mem_w(postinc(A5)), 8);                          // MOVE.W  (A5)+,D3
    add_w(mem_w(A1 + obj_y), D3, 16);                           // ADD.W   D3,$0C(A1)
    move_b(mem_b(A1 + obj_map_frame), D4, 12);                  // MOVE.B  D4,$1A(A1)
    add_b(D4, 1, 4);                                            // ADDQ.B  #1,D4
    if (dbf(D1)) return tail(entry::arena_blocks_break_next);   // DBF     D1,arena_blocks_break_next
    return tail(entry::arena_blocks_break_sound);               // (falls into arena_blocks_break_sound)
}

// $0197D4 arena_blocks_break_sound: sound $CB; the request returns to the breaker's
// caller.
void arena_blocks_break_sound() {
    move_w(D0, sound_break, 8);             // MOVE.W  #$CB,D0
    return jmp(entry::snd_request_b, 12);   // JMP     (snd_request_b).L
}

// hazard_column.cpp — the hazard column ($00EE70-$00F059; the delete stub at $00F05A
// follows): a head, the harmful body $60 below it and, for variant 1, a flipped piece,
// all of type $4D, all queued for display by the main routine every frame.
#include "hazards/hazard_column.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/block_door.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

namespace {

// The slot a falling piece names by +$3C (in A1) still holds a launcher.
bool launcher_at_a1() {
    return hazard_piece_in_table() && bus_read8(m68k.a[1]) == obj_id_ball_launcher;
}

}   // namespace

// $00EE70 obj_hazard_column: the routine of `routine` (0 init, 2 move, 4 body, 6 delete),
// then the display queue, also for a piece that has just deleted itself (the sprite
// builder skips a free slot).
void obj_hazard_column() {
    moveq(D0, 0, 4);                                                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                                // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(hazard_column_routines, D0)), 14);                               // MOVE.W hazard_column_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(hazard_column_routines, D1)), 0x00EE7A, 0x00EE7E, 22)) return;   // JSR     hazard_column_routines(PC,D1.W)
    return jmp(entry::obj_queue_display, 10);                                               // BRA.W   obj_queue_display
}

// $00EE8E obj_hazard_column_init: the head keeps its start line, starts $250 higher with a
// non-zero variant and takes the variant's start speed; it sets itself up and makes the
// body-to-be in the piece loop, then the pieces are linked up.
void obj_hazard_column_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                       // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + column_start_y), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$30(A0)
    tst_b(mem_b(A0 + obj_variant), 12);                          // TST.B   $28(A0)
    if (beq()) goto l_00EEA4;                                    // BEQ.S   l_00EEA4
    sub_w(mem_w(A0 + obj_y), hazard_column_high_start, 20);      // SUBI.W  #$250,$0C(A0)
l_00EEA4:
    moveq(D0, 0, 4);                                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                      // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                                             // ADD.W   D0,D0
    move_w(mem_w(A0 + obj_yvel), mem_w(idx_w(hazard_column_speeds, D0)), 22);     // MOVE.W  hazard_column_speeds(PC,D0.W),$12(A0)
    movea_l(A1, A0, 4);                                                           // MOVEA.L A0,A1
    moveq(D1, 1, 4);                                                              // MOVEQ   #1,D1
    if (jsr(entry::obj_hazard_column_set_part, 0x00EEB6, 0x00EEB8, 18)) return;   // BSR.S   obj_hazard_column_set_part
    return jmp(entry::obj_hazard_column_link_parts, 10);                          // BRA.S   obj_hazard_column_link_parts
}

// $00EEBA obj_hazard_column_new_part: a free slot after the head for the next piece; none
// free skips the set-up.
void obj_hazard_column_new_part() {
    if (jsr(entry::obj_find_free_after, 0x00EEBA, 0x00EEBE, 18)) return;   // BSR.W   obj_find_free_after
    if (bne()) return obj_hazard_column_count_part();                      // BNE.S   obj_hazard_column_count_part
    return tail(entry::obj_hazard_column_set_part);                        // (falls into the set-up)
}

// $00EEC0 obj_hazard_column_set_part: A1 becomes a piece of the column with the head's
// art, position and variant (animation 2 for a non-zero variant, else 5).
void obj_hazard_column_set_part() {
    move_b(mem_b(A1 + 0), obj_id_hazard_column, 16);                  // MOVE.B  #$4D,0(A1)
    move_l(mem_l(A1 + obj_sprite_map), launcher_column_map, 24);      // MOVE.L  #launcher_column_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), hazard_column_tile_base, 16);   // MOVE.W  #$63A8,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                        // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), 0x20, 16);                     // MOVE.B  #$20,$19(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                 // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                 // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_variant), mem_b(A0 + obj_variant), 20);     // MOVE.B  $28(A0),$28(A1)
    move_b(mem_b(A1 + obj_draw_level), 1, 16);                        // MOVE.B  #1,$18(A1)
    move_b(mem_b(A1 + obj_anim_id), 5, 16);                           // MOVE.B  #5,$1C(A1)
    tst_b(mem_b(A0 + obj_variant), 12);                               // TST.B   $28(A0)
    if (beq()) return obj_hazard_column_count_part();                 // BEQ.S   obj_hazard_column_count_part
    move_b(mem_b(A1 + obj_anim_id), 2, 16);                           // MOVE.B  #2,$1C(A1)
    return obj_hazard_column_count_part();                            // (falls into the count)
}

// $00EF0A obj_hazard_column_count_part: D1 + 1 pieces in all.
void obj_hazard_column_count_part() {
    if (dbf(D1)) return tail(entry::obj_hazard_column_new_part);   // DBF     D1,obj_hazard_column_new_part
    return rts();                                                  // RTS
}

// $00EF10 obj_hazard_column_link_parts: the last piece becomes the harmful body $60 below
// the head; a non-zero variant adds the flipped piece $100 below the head (and the head's
// variant is cleared); the column's sound; then the head's first move.
void obj_hazard_column_link_parts() {
    // (native only, not in the game: a piece made past the object table (no free slot) is not set up; the game writes into the RAM after the table; changes:
    // flow -> l_00EF3C, flags, memory $FFCFC0-$FFF03F, D3)
    if (kit_departs(!hazard_piece_in_table())) goto l_00EF3C;
    add_w(mem_w(A1 + obj_y), hazard_column_body_drop, 20);                // ADDI.W  #$60,$0C(A1)
    move_w(mem_w(A1 + column_start_y), mem_w(A0 + column_start_y), 20);   // MOVE.W  $30(A0),$30(A1)
    add_w(mem_w(A1 + column_start_y), hazard_column_body_drop, 20);       // ADDI.W  #$60,$30(A1)
    move_b(mem_b(A1 + obj_touch_type), hazard_column_touch, 16);          // MOVE.B  #$93,$20(A1)
    move_b(mem_b(A1 + obj_half_height), 0x80, 16);                        // MOVE.B  #$80,$16(A1)
    bset(mem_b(A1 + obj_draw_flags), draw_flag_clip_height, 20);          // BSET    #4,$01(A1)
    add_b(mem_b(A1 + obj_routine), 4, 16);                                // ADDQ.B  #4,$24(A1)
    move_l(mem_l(A1 + obj_parent), A0, 16);                               // MOVE.L  A0,$3C(A1)
l_00EF3C:
    tst_b(mem_b(A0 + obj_variant), 12);                                           // TST.B   $28(A0)
    if (beq()) goto l_00EF70;                                                     // BEQ.S   l_00EF70
    moveq(D1, 0, 4);                                                              // MOVEQ   #0,D1
    if (jsr(entry::obj_hazard_column_new_part, 0x00EF44, 0x00EF48, 18)) return;   // BSR.W   obj_hazard_column_new_part
    // (native only, not in the game: a piece made past the object table (no free slot) is not set up; the game writes into the RAM after the table; changes:
    // flow -> l_00EF6A, flags, memory $FFD000-$FFF03F, D3)
    if (kit_departs(!hazard_piece_in_table())) goto l_00EF6A;
    add_b(mem_b(A1 + obj_routine), 2, 16);                                // ADDQ.B  #2,$24(A1)
    bset(mem_b(A1 + obj_tile_base), 4, 20);                               // BSET    #4,$02(A1)
    add_w(mem_w(A1 + obj_y), hazard_column_flipped_drop, 20);             // ADDI.W  #$100,$0C(A1)
    move_b(mem_b(A1 + obj_draw_level), 0, 16);                            // MOVE.B  #0,$18(A1)
    move_w(mem_w(A1 + column_start_y), mem_w(A0 + column_start_y), 20);   // MOVE.W  $30(A0),$30(A1)
    move_l(mem_l(A1 + obj_parent), mem_l(A0 + obj_parent), 28);           // MOVE.L  $3C(A0),$3C(A1)
l_00EF6A:
    move_b(mem_b(A0 + obj_variant), 0, 16);   // MOVE.B  #0,$28(A0)
l_00EF70:
    move_w(D0, sound_hazard_column, 8);                              // MOVE.W  #$C8,D0
    if (jsr(entry::snd_request_b, 0x00EF74, 0x00EF7A, 20)) return;   // JSR     (snd_request_b).L
    return tail(entry::obj_hazard_column_move);                      // (falls into the move)
}

// $00EF7A obj_hazard_column_move: the movement routine of the variant, the move, the
// animation, then the range test.
void obj_hazard_column_move() {
    moveq(D0, 0, 4);                                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                             // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                                                    // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(hazard_column_moves, D0)), 14);                               // MOVE.W  hazard_column_moves(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(hazard_column_moves, D1)), 0x00EF86, 0x00EF8A, 22)) return;   // JSR     hazard_column_moves(PC,D1.W)
    if (jsr(entry::obj_move, 0x00EF8A, 0x00EF8E, 18)) return;                            // BSR.W   obj_move
    lea(A1, launcher_column_anims, 12);                                                  // LEA     (launcher_column_anims).L,A1
    if (jsr(entry::obj_animate, 0x00EF94, 0x00EF98, 18)) return;                         // BSR.W   obj_animate
    return tail(entry::obj_hazard_column_range);                                         // (falls into the range test)
}

// $00EF98 obj_hazard_column_range: deleted far from the camera (respawn_flags untouched).
void obj_hazard_column_range() {
    move_w(D0, mem_w(A0 + obj_x), 12);           // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                        // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);          // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                          // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                        // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                            // SUB.W   D1,D0
    if (scene_hook(0x00EFAE)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

// $00EFBC obj_hazard_column_fall_a: gravity; once the piece starts a frame below its start
// line it ends (routine 6) and gives the launcher animation 3.
void obj_hazard_column_fall_a() {
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);        // ADDI.W  #$18,$12(A0)
    move_w(D0, mem_w(A0 + column_start_y), 12);   // MOVE.W  $30(A0),D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);             // CMP.W   $0C(A0),D0
    if (bcc()) goto l_00EFDA;                     // BCC.S   l_00EFDA
    add_b(mem_b(A0 + obj_routine), 4, 16);        // ADDQ.B  #4,$24(A0)
    movea_l(A1, mem_l(A0 + obj_parent), 16);      // MOVEA.L $3C(A0),A1
    // (native only, not in the game: only a launcher in the object table is animated; the game writes into whatever record its parent pointer names; changes:
    // flow -> l_00EFDA, flags, memory $FFCFC0-$FFF03F, D3)
    if (kit_departs(!launcher_at_a1())) goto l_00EFDA;
    move_b(mem_b(A1 + obj_anim_id), 3, 16);   // MOVE.B  #3,$1C(A1)
l_00EFDA:
    return rts();   // RTS
}

// $00EFDC obj_hazard_column_fall_b: the same, giving the launcher animation 1.
void obj_hazard_column_fall_b() {
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);        // ADDI.W  #$18,$12(A0)
    move_w(D0, mem_w(A0 + column_start_y), 12);   // MOVE.W  $30(A0),D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);             // CMP.W   $0C(A0),D0
    if (bcc()) goto l_00EFFA;                     // BCC.S   l_00EFFA
    add_b(mem_b(A0 + obj_routine), 4, 16);        // ADDQ.B  #4,$24(A0)
    movea_l(A1, mem_l(A0 + obj_parent), 16);      // MOVEA.L $3C(A0),A1
    // (native only, not in the game: only a launcher in the object table is animated; the game writes into whatever record its parent pointer names; changes:
    // flow -> l_00EFFA, flags, memory $FFCFC0-$FFF03F, D3)
    if (kit_departs(!launcher_at_a1())) goto l_00EFFA;
    move_b(mem_b(A1 + obj_anim_id), 1, 16);   // MOVE.B  #1,$1C(A1)
l_00EFFA:
    return rts();   // RTS
}

// $00EFFC obj_hazard_column_body: ends with the head; hangs $60 below it; base frame $E
// while the head is more than $80 above its start line, 8 from $40 to $80, $B below $40,
// alternating with the next frame every 8 frames; then the range test.
void obj_hazard_column_body() {
    movea_l(A1, mem_l(A0 + obj_parent), 16);                         // MOVEA.L $3C(A0),A1
    cmp_b(mem_b(A1 + obj_routine), hazard_column_routine_end, 16);   // CMPI.B  #6,$24(A1)
    if (beq()) return tail(entry::obj_goto_delete_b_00F05A);         // BEQ.S   obj_goto_delete_b_00F05A
    move_w(D0, mem_w(A1 + obj_y), 12);                               // MOVE.W  $0C(A1),D0
    add_w(D0, hazard_column_body_drop, 8);                           // ADDI.W  #$60,D0
    move_w(mem_w(A0 + obj_y), D0, 12);                               // MOVE.W  D0,$0C(A0)
    move_w(D0, mem_w(A0 + column_start_y), 12);                      // MOVE.W  $30(A0),D0
    sub_w(D0, mem_w(A0 + obj_y), 12);                                // SUB.W   $0C(A0),D0
    moveq(D1, 8, 4);                                                 // MOVEQ   #8,D1
    cmp_w(D0, 0x40, 8);                                              // CMPI.W  #$40,D0
    if (bge()) goto l_00F026;                                        // BGE.S   l_00F026
    moveq(D1, 0x0B, 4);                                              // MOVEQ   #$B,D1
l_00F026:
    cmp_w(D0, 0x80, 8);         // CMPI.W  #$80,D0
    if (ble()) goto l_00F02E;   // BLE.S   l_00F02E
    moveq(D1, 0x0E, 4);         // MOVEQ   #$E,D1
l_00F02E:
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);    // SUBQ.B  #1,$1E(A0)
    if (bpl()) goto l_00F04C;                    // BPL.S   l_00F04C
    move_b(mem_b(A0 + obj_anim_timer), 7, 16);   // MOVE.B  #7,$1E(A0)
    add_b(mem_b(A0 + obj_anim_step), 1, 16);     // ADDQ.B  #1,$1B(A0)
    cmp_b(mem_b(A0 + obj_anim_step), 2, 16);     // CMPI.B  #2,$1B(A0)
    if (bcs()) goto l_00F04C;                    // BCS.S   l_00F04C
    move_b(mem_b(A0 + obj_anim_step), 0, 16);    // MOVE.B  #0,$1B(A0)
l_00F04C:
    move_b(D0, mem_b(A0 + obj_anim_step), 12);        // MOVE.B  $1B(A0),D0
    add_b(D0, D1, 4);                                 // ADD.B   D1,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);        // MOVE.B  D0,$1A(A0)
    return jmp(entry::obj_hazard_column_range, 10);   // BRA.W   obj_hazard_column_range
}

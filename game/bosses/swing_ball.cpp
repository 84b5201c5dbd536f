// swing_ball.cpp — the first boss's chain with its ball, type $48 ($017AE4-$017CBB; the
// first boss's scripts follow): the anchor makes four links and the ball in later slots,
// lists them with itself, lets them down from the body and swings them once the body has
// begun to move; the pieces turn into explosions when the body is beaten.
#include "bosses/swing_ball.h"
#include "bosses/boss1.h"
#include "bosses/boss_framework.h"
#include "items/rewards.h"   // obj_id_explosion_big
#include "kit.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/swing_platform.h"

using namespace kit;

// $017AE4 obj_boss_swing_ball: jumps to the routine of `routine`.
void obj_boss_swing_ball() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                    // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(swing_ball_routines, D0)), 14);      // MOVE.W  swing_ball_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(swing_ball_routines, D1)), 14);   // JMP swing_ball_routines(PC,D1.W)
}

// $017AFC obj_boss_swing_ball_init: the anchor hangs straight down, swinging to the right
// first; the piece loop starts with the anchor itself (five more pieces).
void obj_boss_swing_ball_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_angle), swing_ball_start_angle, 16);            // MOVE.W  #$4080,$26(A0)
    move_w(mem_w(A0 + swing_speed), 0xFE00, 16);                          // MOVE.W  #-$200,$3E(A0)
    move_l(mem_l(A0 + obj_sprite_map), swing_ball_anchor_map, 24);        // MOVE.L  #swing_ball_anchor_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), swing_ball_anchor_tile_base, 16);   // MOVE.W  #$46C,$02(A0)
    lea(A2, A0 + swing_link_count, 8);                                    // LEA     $28(A0),A2
    move_b(mem_b(postinc(A2)), 0, 12);                                    // MOVE.B  #0,(A2)+
    moveq(D1, 5, 4);                                                      // MOVEQ   #5,D1
    movea_l(A1, A0, 4);                                                   // MOVEA.L A0,A1
    return jmp(entry::obj_boss_swing_ball_list_piece, 10);                // BRA.S obj_boss_swing_ball_list_piece
}

// The set-up has found no slot for the next link: A1 is the end of the object table
// ($FFF000, sound RAM), not a piece. The last link listed becomes the ball instead; with
// no link made there is none and the set-up ends.
static void swing_ball_out_of_slots() {
    if (bus_read8(A0.l() + swing_link_count) == 0) return kit::rts();
    A1.set_l(obj_table + bus_read8(A2.l() - 1) * obj_record_size);
    return tail(entry::obj_boss_swing_ball_make_ball);
}

// $017B28 obj_boss_swing_ball_add_link: a link in a later slot at the anchor's position;
// without a free slot the chain ends and gets its ball.
void obj_boss_swing_ball_add_link() {
    if (jsr(entry::obj_find_free_after, 0x017B28, 0x017B2E, 20)) return;   // JSR     (obj_find_free_after).L
    // (native only, not in the game: without a free slot A1 is the end of the object table
    // ($FFF000, sound RAM), of which the game's branch would make the ball; the last link
    // made becomes the ball instead, and with no link made there is none; changes: flow -> swing_ball_out_of_slots, flags, memory $FFD000-$FFF03F, A1, cycles)
    if (bne()) return swing_ball_out_of_slots();                        // BNE.S   obj_boss_swing_ball_make_ball
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                   // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                   // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_id), obj_id_boss_swing_ball, 16);             // MOVE.B  #$48,0(A1)
    move_b(mem_b(A1 + obj_routine), 6, 16);                             // MOVE.B  #6,$24(A1)
    move_l(mem_l(A1 + obj_sprite_map), swing_map, 24);                  // MOVE.L  #swing_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), swing_ball_link_tile_base, 16);   // MOVE.W  #$380,$02(A1)
    move_b(mem_b(A1 + obj_map_frame), 1, 16);                           // MOVE.B  #1,$1A(A1)
    add_b(mem_b(A0 + swing_link_count), 1, 16);                         // ADDQ.B  #1,$28(A0)
    return tail(entry::obj_boss_swing_ball_list_piece);                 // (falls into obj_boss_swing_ball_list_piece)
}

// $017B60 obj_boss_swing_ball_list_piece: the piece's slot number into the list, its
// drawing fields and the body as its parent; then the next link while the count lasts.
void obj_boss_swing_ball_list_piece() {
    move_w(D5, A1, 4);                                                        // MOVE.W  A1,D5
    sub_w(D5, obj_table & 0xFFFF, 8);                                         // SUBI.W  #$D000,D5
    lsr_w(D5, 6, 18);                                                         // LSR.W   #6,D5
    and_w(D5, 0x7F, 8);                                                       // ANDI.W  #$7F,D5
    move_b(mem_b(postinc(A2)), D5, 8);                                        // MOVE.B  D5,(A2)+
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                                // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), 8, 16);                                // MOVE.B  #8,$19(A1)
    move_b(mem_b(A1 + obj_draw_level), 6, 16);                                // MOVE.B  #6,$18(A1)
    move_l(mem_l(A1 + boss_part_parent), mem_l(A0 + boss_part_parent), 28);   // MOVE.L  $34(A0),$34(A1)
    if (dbf(D1)) return tail(entry::obj_boss_swing_ball_add_link);            // DBF D1,obj_boss_swing_ball_add_link
    return tail(entry::obj_boss_swing_ball_make_ball);                        // (falls into obj_boss_swing_ball_make_ball)
}

// $017B8A obj_boss_swing_ball_make_ball: the last piece made (A1) becomes the harmful
// ball.
void obj_boss_swing_ball_make_ball() {
    move_b(mem_b(A1 + obj_routine), 8, 16);                        // MOVE.B  #8,$24(A1)
    move_l(mem_l(A1 + obj_sprite_map), swing_map_ball, 24);        // MOVE.L  #swing_map_ball,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), swing_tile_base_ball, 16);   // MOVE.W  #$43AA,$02(A1)
    move_b(mem_b(A1 + obj_map_frame), 1, 16);                      // MOVE.B  #1,$1A(A1)
    move_b(mem_b(A1 + obj_draw_level), 5, 16);                     // MOVE.B  #5,$18(A1)
    move_b(mem_b(A1 + obj_touch_type), swing_touch_ball, 16);      // MOVE.B  #$81,$20(A1)
    return rts();                                                  // RTS
}

// $017BB8 obj_boss_swing_ball_lower: each listed piece one pixel further from the pivot
// until it reaches its distance; the swing starts once the last piece has reached its
// distance while the body moves; the pivot drops to $20 below the body.
void obj_boss_swing_ball_lower() {
    lea(A3, swing_ball_distances, 12);   // LEA     (swing_ball_distances).L,A3
    lea(A2, A0 + swing_link_count, 8);   // LEA     $28(A0),A2
    moveq(D0, 0, 4);                     // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A2)), 8);   // MOVE.B  (A2)+,D0
l_017BC6:
    moveq(D4, 0, 4);                             // MOVEQ   #0,D4
    move_b(D4, mem_b(postinc(A2)), 8);           // MOVE.B  (A2)+,D4
    lsl_w(D4, 6, 18);                            // LSL.W   #6,D4
    add_l(D4, obj_table, 16);                    // ADDI.L  #obj_table,D4
    movea_l(A1, D4, 4);                          // MOVEA.L D4,A1
    move_b(D2, mem_b(postinc(A3)), 8);           // MOVE.B  (A3)+,D2
    cmp_b(D2, mem_b(A1 + swing_distance), 12);   // CMP.B   $3C(A1),D2
    if (beq()) goto l_017BE0;                    // BEQ.S   l_017BE0
    add_b(mem_b(A1 + swing_distance), 1, 16);    // ADDQ.B  #1,$3C(A1)
l_017BE0:
    if (dbf(D0)) goto l_017BC6;                      // DBF     D0,l_017BC6
    cmp_b(D2, mem_b(A1 + swing_distance), 12);       // CMP.B   $3C(A1),D2
    if (bne()) goto l_017BFA;                        // BNE.S   l_017BFA
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);   // MOVEA.L $34(A0),A1
    cmp_b(mem_b(A1 + obj_routine2), 6, 16);          // CMPI.B  #6,$25(A1)
    if (bne()) goto l_017BFA;                        // BNE.S   l_017BFA
    add_b(mem_b(A0 + obj_routine), 2, 16);           // ADDQ.B  #2,$24(A0)
l_017BFA:
    cmp_w(mem_w(A0 + swing_pivot_drop), swing_ball_pivot_drop_max, 16);   // CMPI.W  #$20,$32(A0)
    if (beq()) return tail(entry::obj_boss_swing_ball_place);             // BEQ.S   obj_boss_swing_ball_place
    add_w(mem_w(A0 + swing_pivot_drop), 1, 16);                           // ADDQ.W  #1,$32(A0)
    return tail(entry::obj_boss_swing_ball_place);                        // (falls into obj_boss_swing_ball_place)
}

// $017C06 obj_boss_swing_ball_place: the pivot from the body, every listed piece on the
// chain at the angle, and the anchor queued for display.
void obj_boss_swing_ball_place() {
    if (jsr(entry::obj_boss_swing_ball_follow, 0x017C06, 0x017C0A, 18)) return;   // BSR.W   obj_boss_swing_ball_follow
    move_b(D0, mem_b(A0 + obj_angle), 12);                                        // MOVE.B  $26(A0),D0
    if (jsr(entry::swing_place_links, 0x017C0E, 0x017C14, 20)) return;            // JSR     (swing_place_links).L
    return jmp(entry::obj_queue_display, 12);                                     // JMP     (obj_queue_display).L
}

// $017C1A obj_boss_swing_ball_swing: the pivot from the body, one swing step (which places
// the pieces), and the anchor queued for display.
void obj_boss_swing_ball_swing() {
    if (jsr(entry::obj_boss_swing_ball_follow, 0x017C1A, 0x017C1E, 18)) return;   // BSR.W   obj_boss_swing_ball_follow
    if (jsr(entry::swing_update_angle, 0x017C1E, 0x017C24, 20)) return;           // JSR     (swing_update_angle).L
    return jmp(entry::obj_queue_display, 12);                                     // JMP     (obj_queue_display).L
}

// $017C2A obj_boss_swing_ball_follow: the anchor's frame toggles every 8 frames; the pivot
// under the body; the body's status; a beaten body turns the anchor into an explosion.
void obj_boss_swing_ball_follow() {
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);   // MOVEA.L $34(A0),A1
    add_b(mem_b(A0 + obj_anim_step), 0x20, 20);      // ADDI.B  #$20,$1B(A0)
    if (bcc()) goto l_017C3C;                        // BCC.S   l_017C3C
    bchg(mem_b(A0 + obj_map_frame), 0, 20);          // BCHG    #0,$1A(A0)
l_017C3C:
    move_w(mem_w(A0 + swing_pivot_x), mem_w(A1 + obj_x), 20);     // MOVE.W  $08(A1),$3A(A0)
    move_w(D0, mem_w(A1 + obj_y), 12);                            // MOVE.W  $0C(A1),D0
    add_w(D0, mem_w(A0 + swing_pivot_drop), 12);                  // ADD.W   $32(A0),D0
    move_w(mem_w(A0 + swing_pivot_y), D0, 12);                    // MOVE.W  D0,$38(A0)
    move_b(mem_b(A0 + obj_status), mem_b(A1 + obj_status), 20);   // MOVE.B  $22(A1),$22(A0)
    tst_b(mem_b(A1 + obj_status), 12);                            // TST.B   $22(A1)
    if (bpl()) goto l_017C66;                                     // BPL.S   l_017C66
    move_b(mem_b(A0 + obj_id), obj_id_explosion_big, 16);         // MOVE.B  #$3F,0(A0)
    move_b(mem_b(A0 + obj_routine), 0, 16);                       // MOVE.B  #0,$24(A0)
l_017C66:
    return rts();   // RTS
}

// $017C68 obj_boss_swing_ball_link: a link becomes an explosion when the body is beaten.
void obj_boss_swing_ball_link() {
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);              // MOVEA.L $34(A0),A1
    tst_b(mem_b(A1 + obj_status), 12);                          // TST.B   $22(A1)
    if (bpl()) return tail(entry::obj_goto_display_a_017C7E);   // BPL.S   obj_goto_display_a_017C7E
    move_b(mem_b(A0 + obj_id), obj_id_explosion_big, 16);       // MOVE.B  #$3F,0(A0)
    move_b(mem_b(A0 + obj_routine), 0, 16);                     // MOVE.B  #0,$24(A0)
    return tail(entry::obj_goto_display_a_017C7E);              // (falls into obj_goto_display_a_017C7E)
}

// $017C84 obj_boss_swing_ball_ball: A1 = the body; the ball alternates its two frames.
void obj_boss_swing_ball_ball() {
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);         // MOVEA.L $34(A0),A1
    bchg(mem_b(A0 + obj_map_frame), 0, 20);                // BCHG    #0,$1A(A0)
    return tail(entry::obj_boss_swing_ball_ball_update);   // (falls into obj_boss_swing_ball_ball_update)
}

// $017C8E obj_boss_swing_ball_ball_update: once the body is beaten the ball is harmless,
// sends out explosions and after its distance + 1 frames becomes an explosion itself.
void obj_boss_swing_ball_ball_update() {
    btst(mem_b(A1 + obj_status), status_touched, 16);                        // BTST    #7,$22(A1)
    if (beq()) return tail(entry::obj_goto_display_a_017CB6);                // BEQ.S   obj_goto_display_a_017CB6
    move_b(mem_b(A0 + obj_touch_type), 0, 16);                               // MOVE.B  #0,$20(A0)
    if (jsr(entry::boss_spawn_explosions, 0x017C9C, 0x017CA2, 20)) return;   // JSR     (boss_spawn_explosions).L
    sub_b(mem_b(A0 + swing_distance), 1, 16);                                // SUBQ.B  #1,$3C(A0)
    if (bpl()) return tail(entry::obj_goto_display_a_017CB6);                // BPL.W   obj_goto_display_a_017CB6
    move_b(mem_b(A0 + obj_id), obj_id_explosion_big, 16);                    // MOVE.B  #$3F,0(A0)
    move_b(mem_b(A0 + obj_routine), 0, 16);                                  // MOVE.B  #0,$24(A0)
    return tail(entry::obj_goto_display_a_017CB6);                           // (falls into obj_goto_display_a_017CB6)
}

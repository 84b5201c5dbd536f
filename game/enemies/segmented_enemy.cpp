// segmented_enemy.cpp — the segmented crawling enemy ($016934-$016CED with its routine
// table at $016942, phase table at $016ACA and break-up speeds at $016C86; the animation
// table and the mappings follow): the head's drop and set-up, the segments it makes, the
// inchworm crawl with its trail of floor steps, the segments that replay it, and the
// break-up into bouncing pieces.
#include "enemies/segmented_enemy.h"
#include "game_ram.h"   // zone, scrl
#include "objects/obj_record.h"

#include "kit.h"
#include "objects/contact.h"   // obj_id_explosion
#include "objects/obj.h"
#include "player/player.h"    // obj_floor_distance
#include "system/startup.h"   // game_shared_rts_016950

using namespace kit;

namespace {

// One crawl frame's move: x += xvel x 256, the speed negated while status bit 0 is set
// (crawling right). D4 keeps the x from before.
void seg_step_x() {
    move_l(D4, mem_l(A0 + obj_x), 16);                // MOVE.L  $08(A0),D4
    move_w(D0, mem_w(A0 + obj_xvel), 12);             // MOVE.W  $10(A0),D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (beq()) goto l_add;                            // BEQ.S   l_add
    neg_w(D0, 4);                                     // NEG.W   D0
l_add:                                                // +$12
    ext_l(D0, 4);                                     // EXT.L   D0
    asl_l(D0, 8, 24);                                 // ASL.L   #8,D0
    add_l(mem_l(A0 + obj_x), D0, 24);                 // ADD.L   D0,$08(A0)
}

// segment_trail[D0] = D1 (D0 = the object's trail index), and the index one on in the
// ring of 16.
void seg_trail_record() {
    move_b(mem_b(idx_w(A0, D0, segment_trail)), D1, 14);   // MOVE.B  D1,$2C(A0,D0.W)
    add_b(D0, 1, 4);                                       // ADDQ.B  #1,D0
    and_b(D0, segment_trail_size - 1, 8);                  // ANDI.B  #$F,D0
    move_b(mem_b(A0 + segment_trail_index), D0, 12);       // MOVE.B  D0,$3C(A0)
}

// The address in the leader long (its high byte, the trail index, is ignored by the bus).
void seg_load_leader() {
    movea_l(A1, mem_l(A0 + segment_leader), 16);   // MOVEA.L $3C(A0),A1
}

}   // namespace

// $016934 obj_enemy_segmented: routine 0 init, 2 head, 4-8 segments, $A delete, $C fall.
void obj_enemy_segmented() {
    moveq(D0, 0, 4);                                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                   // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(segmented_routines, D0)), 14);      // MOVE.W segmented_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(segmented_routines, D1)), 14);   // JMP segmented_routines(PC,D1.W)
}

// $016952 obj_enemy_segmented_init: the head falls, undrawn, until the floor probe finds
// its bottom inside the floor; then it stands on the surface, takes its drawing and touch
// fields (the layout's flip bits kept) and sets up the segment loop that follows: x
// spaced 12 px behind it, routines from 4, trail indices from 4, the head as the first
// leader.
void obj_enemy_segmented_init() {
    move_b(mem_b(A0 + obj_half_height), 7, 16);                           // MOVE.B  #7,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 8, 16);                            // MOVE.B  #8,$17(A0)
    if (jsr(entry::obj_move_fall, 0x01695E, 0x016964, 20)) return;        // JSR     (obj_move_fall).L
    if (jsr(entry::obj_floor_distance, 0x016964, 0x01696A, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) return tail(entry::game_shared_rts_016950);                // BPL.S   game_shared_rts_016950
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                  // MOVE.W  #0,$12(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                                // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), segmented_map, 24);                // MOVE.L  #segmented_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), segmented_tile_base, 16);           // MOVE.W  #$24FF,$02(A0)
    cmp_b(mem_b(abs_w(zone)), 5, 16);                                     // CMPI.B  #5,(zone).W
    if (bne()) goto l_drawing;                                            // BNE.S   l_drawing
    move_w(mem_w(A0 + obj_tile_base), segmented_tile_base_zone5, 16);     // MOVE.W  #$22B0,$02(A0)
l_drawing:                                                                // $016998
    move_b(D0, mem_b(A0 + obj_draw_flags), 12);                           // MOVE.B  $01(A0),D0
    and_b(D0, 3, 8);                                                      // ANDI.B  #3,D0
    or_b(D0, 4, 8);                                                       // ORI.B   #4,D0
    move_b(mem_b(A0 + obj_draw_flags), D0, 12);                           // MOVE.B  D0,$01(A0)
    move_b(mem_b(A0 + obj_status), D0, 12);                               // MOVE.B  D0,$22(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                            // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                            // MOVE.B  #8,$19(A0)
    move_b(mem_b(A0 + obj_touch_type), segmented_touch_head, 16);         // MOVE.B  #$B,$20(A0)
    move_w(D2, mem_w(A0 + obj_x), 12);                                    // MOVE.W  $08(A0),D2
    moveq(D3, segmented_spacing, 4);                                      // MOVEQ   #12,D3
    btst(mem_b(A0 + obj_status), status_xflip, 16);                       // BTST    #0,$22(A0)
    if (beq()) goto l_loop;                                               // BEQ.S   l_loop
    moveq(D3, -segmented_spacing, 4);                                     // MOVEQ   #-12,D3
l_loop:                                                                   // $0169CE
    moveq(D4, segmented_routine_body, 4);                                 // MOVEQ   #4,D4
    moveq(D5, 4, 4);                                                      // MOVEQ   #4,D5
    movea_l(A2, A0, 4);                                                   // MOVEA.L A0,A2
    moveq(D6, 2, 4);                                                      // MOVEQ   #2,D6
    return tail(entry::obj_enemy_segmented_spawn);                        // (falls into obj_enemy_segmented_spawn)
}

// $0169D6 obj_enemy_segmented_spawn: D6 + 1 segments, each in the first free slot after
// the head, so that each runs after its leader; a search that finds none skips that
// segment and leaves the spacing, routine, index and leader as they are. Then the head's
// first pause and its trail index, and on into the head routine.
void obj_enemy_segmented_spawn() {
l_loop:                                                                    // $0169D6
    if (jsr(entry::obj_find_free_after, 0x0169D6, 0x0169DC, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) goto l_next;                                                // BNE.S   l_next
    move_b(mem_b(A1 + obj_id), obj_id_segmented, 12);                      // MOVE.B  #$78,(A1)
    move_b(mem_b(A1 + obj_routine), D4, 12);                               // MOVE.B  D4,$24(A1)
    add_b(D4, 2, 4);                                                       // ADDQ.B  #2,D4
    move_l(mem_l(A1 + obj_sprite_map), mem_l(A0 + obj_sprite_map), 28);    // MOVE.L  $04(A0),$04(A1)
    move_w(mem_w(A1 + obj_tile_base), mem_w(A0 + obj_tile_base), 20);      // MOVE.W  $02(A0),$02(A1)
    move_b(mem_b(A1 + obj_draw_level), 5, 16);                             // MOVE.B  #5,$18(A1)
    move_b(mem_b(A1 + obj_draw_width), 8, 16);                             // MOVE.B  #8,$19(A1)
    move_b(mem_b(A1 + obj_touch_type), segmented_touch_body, 16);          // MOVE.B  #$CB,$20(A1)
    add_w(D2, D3, 4);                                                      // ADD.W   D3,D2
    move_w(mem_w(A1 + obj_x), D2, 12);                                     // MOVE.W  D2,$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_status), mem_b(A0 + obj_status), 20);            // MOVE.B  $22(A0),$22(A1)
    move_b(mem_b(A1 + obj_draw_flags), mem_b(A0 + obj_status), 20);        // MOVE.B  $22(A0),$01(A1)
    move_b(mem_b(A1 + obj_map_frame), segmented_body_frame, 16);           // MOVE.B  #8,$1A(A1)
    move_l(mem_l(A1 + segment_leader), A2, 16);                            // MOVE.L  A2,$3C(A1)
    move_b(mem_b(A1 + segment_trail_index), D5, 12);                       // MOVE.B  D5,$3C(A1)
    add_b(D5, 4, 4);                                                       // ADDQ.B  #4,D5
    movea_l(A2, A1, 4);                                                    // MOVEA.L A1,A2
l_next:                                                                    // $016A30
    if (dbf(D6)) goto l_loop;                                              // DBF     D6,l_loop
    move_b(mem_b(A0 + segment_phase_timer), segmented_pause_frames, 16);   // MOVE.B  #7,$2A(A0)
    move_b(mem_b(A0 + segment_trail_index), 0, 16);                        // MOVE.B  #0,$3C(A0)
    return tail(entry::obj_enemy_segmented_head);                          // (falls into obj_enemy_segmented_head)
}

// $016A40 obj_enemy_segmented_head: a marked head breaks up; otherwise the phase routine
// by a computed call, the animation step (head frames add the crawl kind's $10), and the
// range test on its x.
void obj_enemy_segmented_head() {
    tst_b(mem_b(A0 + obj_status), 12);                                                // TST.B   $22(A0)
    if (bmi()) return tail(entry::obj_enemy_segmented_break);                         // BMI.W   obj_enemy_segmented_break
    moveq(D0, 0, 4);                                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                         // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(segmented_phases, D0)), 14);                               // MOVE.W  segmented_phases(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(segmented_phases, D1)), 0x016A52, 0x016A56, 22)) return;   // JSR     segmented_phases(PC,D1.W)
    tst_b(mem_b(A0 + segment_flags), 12);                                             // TST.B   $2B(A0)
    if (bpl()) goto l_range;                                                          // BPL.S   l_range
    move_b(D0, mem_b(A0 + obj_angle), 12);                                            // MOVE.B  $26(A0),D0
    and_w(D0, 0x7F, 8);                                                               // ANDI.W  #$7F,D0
    add_b(mem_b(A0 + obj_angle), 4, 16);                                              // ADDQ.B  #4,$26(A0)
    lea(A1, segmented_anims, 8);                                                      // LEA     segmented_anims(PC),A1
    move_b(D1, mem_b(idx_w(A1, D0)), 14);                                             // MOVE.B  (A1,D0.W),D1
    if (bpl()) goto l_frame;                                                          // BPL.S   l_frame
    bclr(mem_b(A0 + segment_flags), segment_flag_animating, 20);                      // BCLR    #7,$2B(A0)
    bra();                                                                            // BRA.S   l_range
    goto l_range;
l_frame:                                                        // $016A7A
    moveq(D0, 1 << segment_flag_kind, 4);                       // MOVEQ   #$10,D0
    and_b(D0, mem_b(A0 + segment_flags), 12);                   // AND.B   $2B(A0),D0
    add_b(D1, D0, 4);                                           // ADD.B   D0,D1
    move_b(mem_b(A0 + obj_map_frame), D1, 12);                  // MOVE.B  D1,$1A(A0)
l_range:                                                        // $016A86
    move_w(D0, mem_w(A0 + obj_x), 12);                          // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                       // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                         // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                         // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                       // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                           // SUB.W   D1,D0
    if (scene_hook(0x016A9C)) return;                           // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                         // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_enemy_segmented_leave);   // BHI.W   obj_enemy_segmented_leave
    return jmp(entry::obj_queue_display, 12);                   // JMP     (obj_queue_display).L
}

// $016AAA obj_enemy_segmented_leave: out of range (or a piece no longer drawn): the layout
// may place the enemy again; routine $A deletes the object in its next frame. No display.
void obj_enemy_segmented_leave() {
    lea(A2, abs_w(respawn_flags), 8);                              // LEA     (respawn_flags).W,A2
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);                  // MOVE.B  $23(A0),D0
    if (beq()) goto l_gone;                                        // BEQ.S   l_gone
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);                          // BCLR    #7,2(A2,D0.W)
l_gone:                                                            // $016ABC
    move_b(mem_b(A0 + obj_routine), segmented_routine_gone, 16);   // MOVE.B  #$A,$24(A0)
    return rts();                                                  // RTS
}

// $016ACE obj_enemy_segmented_pause: routine2 0. When the pause runs out a crawl starts:
// the crawl kind toggles; the first kind stands the head still (xvel 0) and hands -$40
// down the body, the second moves the head at -$C0 and hands +$40 down. The animation
// starts and the crawl's first frame runs at once.
void obj_enemy_segmented_pause() {
    sub_b(mem_b(A0 + segment_phase_timer), 1, 16);                         // SUBQ.B  #1,$2A(A0)
    if (bmi()) goto l_crawl;                                               // BMI.S   l_crawl
    return rts();                                                          // RTS
l_crawl:                                                                   // $016AD6
    add_b(mem_b(A0 + obj_routine2), 2, 16);                                // ADDQ.B  #2,$25(A0)
    move_b(mem_b(A0 + segment_phase_timer), segmented_crawl_frames, 16);   // MOVE.B  #$10,$2A(A0)
    move_w(mem_w(A0 + obj_xvel), segmented_crawl_xvel, 16);                // MOVE.W  #-$C0,$10(A0)
    move_w(mem_w(A0 + obj_inertia), segmented_crawl_inertia, 16);          // MOVE.W  #$40,$14(A0)
    bchg(mem_b(A0 + segment_flags), segment_flag_kind, 20);                // BCHG    #4,$2B(A0)
    if (bne()) goto l_anim;                                                // BNE.S   l_anim
    clr_w(mem_w(A0 + obj_xvel), 16);                                       // CLR.W   $10(A0)
    neg_w(mem_w(A0 + obj_inertia), 16);                                    // NEG.W   $14(A0)
l_anim:                                                                    // $016AFC
    bset(mem_b(A0 + segment_flags), segment_flag_animating, 20);           // BSET    #7,$2B(A0)
    return tail(entry::obj_enemy_segmented_crawl);                         // (falls into obj_enemy_segmented_crawl)
}

// $016B02 obj_enemy_segmented_crawl: routine2 2. The frame after the crawl's last starts
// the pause without moving. Otherwise the head moves, follows the floor within -8..11 px
// and records each whole-pixel step's correction; a larger step turns it back where it
// stood, recorded as $80.
void obj_enemy_segmented_crawl() {
    sub_b(mem_b(A0 + segment_phase_timer), 1, 16);                         // SUBQ.B  #1,$2A(A0)
    if (bpl()) goto l_move;                                                // BPL.S   l_move
    sub_b(mem_b(A0 + obj_routine2), 2, 16);                                // SUBQ.B  #2,$25(A0)
    move_b(mem_b(A0 + segment_phase_timer), segmented_pause_frames, 16);   // MOVE.B  #7,$2A(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                                   // MOVE.W  #0,$10(A0)
    return rts();                                                          // RTS
l_move:                                                                    // $016B1A
    seg_step_x();
    if (jsr(entry::obj_floor_distance, 0x016B34, 0x016B3A, 20)) return;   // JSR     (obj_floor_distance).L
    cmp_w(D1, 0xFFF8, 8);                                                 // CMPI.W  #-8,D1
    if (blt()) goto l_turn;                                               // BLT.S   l_turn
    cmp_w(D1, 0x0C, 8);                                                   // CMPI.W  #$C,D1
    if (bge()) goto l_turn;                                               // BGE.S   l_turn
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(D0, mem_w(A0 + obj_x), 12);                                    // MOVE.W  $08(A0),D0
    swap(D4, 4);                                                          // SWAP    D4
    cmp_w(D0, D4, 4);                                                     // CMP.W   D4,D0
    if (beq()) goto l_ret;                                                // BEQ.S   l_ret
    move_b(D0, mem_b(A0 + segment_trail_index), 12);                      // MOVE.B  $3C(A0),D0
    and_w(D0, segment_trail_size - 1, 8);                                 // ANDI.W  #$F,D0
    seg_trail_record();
l_ret:                                                                // $016B6A
    return rts();                                                     // RTS
l_turn:                                                               // $016B6C
    move_l(mem_l(A0 + obj_x), D4, 16);                                // MOVE.L  D4,$08(A0)
    bchg(mem_b(A0 + obj_status), status_xflip, 20);                   // BCHG    #0,$22(A0)
    move_b(mem_b(A0 + obj_draw_flags), mem_b(A0 + obj_status), 20);   // MOVE.B  $22(A0),$01(A0)
    move_b(D0, mem_b(A0 + segment_trail_index), 12);                  // MOVE.B  $3C(A0),D0
    and_w(D0, segment_trail_size - 1, 8);                             // ANDI.W  #$F,D0
    move_b(D1, segment_trail_turn, 8);                                // MOVE.B  #$80,D1
    seg_trail_record();
    return rts();   // RTS
}

// $016B98 obj_enemy_segmented_body_anim: a segment's animation step while its leader
// animates: the frame one table entry behind the leader's, skipping the end mark that the
// leader reaches first.
void obj_enemy_segmented_body_anim() {
    seg_load_leader();
    move_b(mem_b(A0 + segment_flags), mem_b(A1 + segment_flags), 20);   // MOVE.B  $2B(A1),$2B(A0)
    if (bpl()) return tail(entry::obj_enemy_segmented_body);            // BPL.S   obj_enemy_segmented_body
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_angle), 12);                              // MOVE.B  $26(A0),D0
    and_b(D0, 0x7F, 8);                                                 // ANDI.B  #$7F,D0
    add_b(mem_b(A0 + obj_angle), 4, 16);                                // ADDQ.B  #4,$26(A0)
    lea(A1, segmented_anims, 8);                                        // LEA     segmented_anims(PC),A1
    tst_b(mem_b(idx_w(A1, D0, 4)), 14);                                 // TST.B   4(A1,D0.W)
    if (bpl()) return tail(entry::obj_enemy_segmented_body_frame);      // BPL.S   obj_enemy_segmented_body_frame
    add_b(mem_b(A0 + obj_angle), 4, 16);                                // ADDQ.B  #4,$26(A0)
    return tail(entry::obj_enemy_segmented_body_frame);                 // (falls into obj_enemy_segmented_body_frame)
}

// $016BC0 obj_enemy_segmented_body_frame: map_frame = the animation byte at D0 + 8 (A1 =
// the animation table), then on into the segment routine.
void obj_enemy_segmented_body_frame() {
    move_b(D1, mem_b(idx_w(A1, D0)), 14);           // MOVE.B  (A1,D0.W),D1
    add_b(D1, segmented_body_frame, 4);             // ADDQ.B  #8,D1
    move_b(mem_b(A0 + obj_map_frame), D1, 12);      // MOVE.B  D1,$1A(A0)
    return tail(entry::obj_enemy_segmented_body);   // (falls into obj_enemy_segmented_body)
}

// $016BCA obj_enemy_segmented_body: a marked segment marks its leader and breaks up.
// Otherwise it takes its leader's phase and flags; while crawling its speed is the
// leader's plus the leader's step, and each whole-pixel step replays the leader's trail
// entry at its own index (a floor correction, or $80: back to where it stood and turn
// round) and records it for the segment behind. Then the leader checks (breaking up:
// mark it and break up too; destroyed or gone: go too) and the display, with no range
// test of its own.
void obj_enemy_segmented_body() {
    tst_b(mem_b(A0 + obj_status), 12);   // TST.B   $22(A0)
    if (bpl()) goto l_follow;            // BPL.S   l_follow
    seg_load_leader();
    bset(mem_b(A1 + obj_status), status_touched, 20);   // BSET    #7,$22(A1)
    return jmp(entry::obj_enemy_segmented_break, 10);   // BRA.W   obj_enemy_segmented_break
l_follow:                                               // $016BDE
    seg_load_leader();
    move_b(mem_b(A0 + segment_flags), mem_b(A1 + segment_flags), 20);   // MOVE.B  $2B(A1),$2B(A0)
    move_b(mem_b(A0 + obj_routine2), mem_b(A1 + obj_routine2), 20);     // MOVE.B  $25(A1),$25(A0)
    if (beq()) goto l_checks;                                           // BEQ.S   l_checks
    move_w(D0, mem_w(A1 + obj_inertia), 12);                            // MOVE.W  $14(A1),D0
    move_w(mem_w(A0 + obj_inertia), D0, 12);                            // MOVE.W  D0,$14(A0)
    add_w(D0, mem_w(A1 + obj_xvel), 12);                                // ADD.W   $10(A1),D0
    move_w(mem_w(A0 + obj_xvel), D0, 12);                               // MOVE.W  D0,$10(A0)
    seg_step_x();
    swap(D4, 4);                                                      // SWAP    D4
    cmp_w(D4, mem_w(A0 + obj_x), 12);                                 // CMP.W   $08(A0),D4
    if (beq()) goto l_checks;                                         // BEQ.S   l_checks
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + segment_trail_index), 12);                  // MOVE.B  $3C(A0),D0
    move_b(D1, mem_b(idx_w(A1, D0, segment_trail)), 14);              // MOVE.B  $2C(A1,D0.W),D1
    cmp_b(D1, segment_trail_turn, 8);                                 // CMPI.B  #$80,D1
    if (bne()) goto l_slope;                                          // BNE.S   l_slope
    swap(D4, 4);                                                      // SWAP    D4
    move_l(mem_l(A0 + obj_x), D4, 16);                                // MOVE.L  D4,$08(A0)
    bchg(mem_b(A0 + obj_status), status_xflip, 20);                   // BCHG    #0,$22(A0)
    move_b(mem_b(A0 + obj_draw_flags), mem_b(A0 + obj_status), 20);   // MOVE.B  $22(A0),$01(A0)
    bra();                                                            // BRA.S   l_record
    goto l_record;
l_slope:                                // $016C46
    ext_w(D1, 4);                       // EXT.W   D1
    add_w(mem_w(A0 + obj_y), D1, 16);   // ADD.W   D1,$0C(A0)
l_record:                               // $016C4C
    seg_trail_record();
l_checks:                                                          // $016C5A
    cmp_b(mem_b(A1 + obj_routine), segmented_routine_fall, 16);    // CMPI.B  #$C,$24(A1)
    if (bne()) goto l_gone;                                        // BNE.S   l_gone
    bset(mem_b(A1 + obj_status), status_touched, 20);              // BSET    #7,$22(A1)
    return jmp(entry::obj_enemy_segmented_break, 10);              // BRA.W   obj_enemy_segmented_break
l_gone:                                                            // $016C6C
    cmp_b(mem_b(A1 + obj_id), obj_id_explosion, 12);               // CMPI.B  #$27,(A1)
    if (beq()) goto l_delete;                                      // BEQ.S   l_delete
    cmp_b(mem_b(A1 + obj_routine), segmented_routine_gone, 16);    // CMPI.B  #$A,$24(A1)
    if (bne()) goto l_show;                                        // BNE.S   l_show
l_delete:                                                          // $016C7A
    move_b(mem_b(A0 + obj_routine), segmented_routine_gone, 16);   // MOVE.B  #$A,$24(A0)
l_show:                                                            // $016C80
    return jmp(entry::obj_queue_display, 12);                      // JMP     (obj_queue_display).L
}

// $016C96 obj_enemy_segmented_break: a head or segment starts to fall apart: xvel from
// the break-up speed of its routine (mirrored when it crawls right), thrown up at -$400,
// the frame's low three bits cleared; the fall runs at once.
void obj_enemy_segmented_break() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                       // MOVE.B  $24(A0),D0
    move_w(D0, mem_w(idx_w(segmented_break_speeds, D0)), 14);      // MOVE.W  segmented_break_speeds(PC,D0.W),D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);                // BTST    #0,$22(A0)
    if (beq()) goto l_throw;                                       // BEQ.S   l_throw
    neg_w(D0, 4);                                                  // NEG.W   D0
l_throw:                                                           // $016CAA
    move_w(mem_w(A0 + obj_xvel), D0, 12);                          // MOVE.W  D0,$10(A0)
    move_w(mem_w(A0 + obj_yvel), segmented_bounce_yvel, 16);       // MOVE.W  #-$400,$12(A0)
    move_b(mem_b(A0 + obj_routine), segmented_routine_fall, 16);   // MOVE.B  #$C,$24(A0)
    and_b(mem_b(A0 + obj_map_frame), 0xF8, 20);                    // ANDI.B  #$F8,$1A(A0)
    return tail(entry::obj_enemy_segmented_fall);                  // (falls into obj_enemy_segmented_fall)
}

// $016CC0 obj_enemy_segmented_fall: routine $C, a piece under gravity that bounces off the
// floor at -$400 while it comes down; drawn while the last sprite build drew it, else it
// leaves.
void obj_enemy_segmented_fall() {
    if (jsr(entry::obj_move_fall, 0x016CC0, 0x016CC6, 20)) return;        // JSR     (obj_move_fall).L
    tst_w(mem_w(A0 + obj_yvel), 12);                                      // TST.W   $12(A0)
    if (bmi()) goto l_drawn;                                              // BMI.S   l_drawn
    if (jsr(entry::obj_floor_distance, 0x016CCC, 0x016CD2, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_drawn;                                              // BPL.S   l_drawn
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), segmented_bounce_yvel, 16);              // MOVE.W  #-$400,$12(A0)
l_drawn:                                                                  // $016CE0
    tst_b(mem_b(A0 + obj_draw_flags), 12);                                // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_enemy_segmented_leave);             // BPL.W   obj_enemy_segmented_leave
    return jmp(entry::obj_queue_display, 12);                             // JMP     (obj_queue_display).L
}

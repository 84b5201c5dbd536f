// path_platform_b.cpp — the second path platform ($01626A-$016489 with its routine table at
// $0162C2; the animation scripts and the point-list table follow): a small animated
// platform that walks a closed loop of points, solid in animation frame 0, laid out in
// groups by a leader placement.
#include "platforms/path_platform_b.h"
#include "game_ram.h"   // scrl, act, path_group_active
#include "objects/obj_record.h"

#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact, player status bits
#include "objects/endings.h"
#include "objects/obj.h"
#include "platforms/path_platform.h"   // path fields, path_group_spawned, path_speed_to_target
#include "platforms/toggle_platform.h"

using namespace kit;

namespace {

// The next point by path_step (D1 = the current offset): past the end wraps to the first
// point, below the start (a negative byte) to the last.
void path_b_advance() {
    add_b(D1, mem_b(A0 + path_step), 12);            // ADD.B   $3A(A0),D1
    cmp_b(D1, mem_b(A0 + path_list_size), 12);       // CMP.B   $39(A0),D1
    if (bcs()) goto l_store;                         // BCS.S   l_store
    move_b(D0, D1, 4);                               // MOVE.B  D1,D0
    moveq(D1, 0, 4);                                 // MOVEQ   #0,D1
    tst_b(D0, 4);                                    // TST.B   D0
    if (bpl()) goto l_store;                         // BPL.S   l_store
    move_b(D1, mem_b(A0 + path_list_size), 12);      // MOVE.B  $39(A0),D1
    sub_b(D1, 4, 4);                                 // SUBQ.B  #4,D1
l_store:                                             // +$18
    move_b(mem_b(A0 + path_point_offset), D1, 12);   // MOVE.B  D1,$38(A0)
}

// The point at offset D1 becomes the target; offset 0 starts animation 1, offset 8
// animation 0.
void path_b_take_point() {
    movea_l(A1, mem_l(A0 + path_points), 16);                         // MOVEA.L $3C(A0),A1
    move_w(mem_w(A0 + path_target_x), mem_w(idx_w(A1, D1)), 22);      // MOVE.W  (A1,D1.W),$34(A0)
    move_w(mem_w(A0 + path_target_y), mem_w(idx_w(A1, D1, 2)), 22);   // MOVE.W  2(A1,D1.W),$36(A0)
    tst_b(D1, 4);                                                     // TST.B   D1
    if (bne()) goto l_not_first;                                      // BNE.S   l_not_first
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                           // MOVE.B  #1,$1C(A0)
l_not_first:                                                          // +$1A
    cmp_b(D1, 8, 8);                                                  // CMPI.B  #8,D1
    if (bne()) return;                                                // BNE.S   l_done
    clr_b(mem_b(A0 + obj_anim_id), 16);                               // CLR.B   $1C(A0)
}

// Outside frame 0 a standing player is let go: the standing bits of both records and the
// contact state cleared.
void path_b_drop_rider() {
    btst(mem_b(A0 + obj_status), status_player_standing, 16);   // BTST    #3,$22(A0)
    if (beq()) return;                                          // BEQ.S   l_done
    lea(A1, abs_w(obj0), 8);                                    // LEA     (obj0).W,A1
    bclr(mem_b(A1 + obj_status), status_player_standing, 20);   // BCLR    #3,$22(A1)
    bclr(mem_b(A0 + obj_status), status_player_standing, 20);   // BCLR    #3,$22(A0)
    clr_b(mem_b(A0 + obj_routine2), 16);                        // CLR.B   $25(A0)
}

}   // namespace

// $01626A obj_path_platform_b: routine 0 init, 2 ride; then the range test on the list's
// reference x (the group layout returns past it).
void obj_path_platform_b() {
    moveq(D0, 0, 4);                                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                         // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(path_b_routines, D0)), 14);                               // MOVE.W  path_b_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(path_b_routines, D1)), 0x016274, 0x016278, 22)) return;   // JSR     path_b_routines(PC,D1.W)
    move_w(D0, mem_w(A0 + path_range_x), 12);                                        // MOVE.W  $30(A0),D0
    and_w(D0, 0xFF80, 8);                                                            // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                              // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                              // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                            // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                                // SUB.W   D1,D0
    if (scene_hook(0x01628E)) return;                               // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                             // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_path_platform_b_offscreen);   // BHI.S obj_path_platform_b_offscreen
    return tail(entry::obj_goto_display_a_016294);                  // (falls into obj_goto_display_a)
}

// $01629A obj_path_platform_b_offscreen: in act 2 a platform whose reference column is the
// one just left of the range is still drawn.
void obj_path_platform_b_offscreen() {
    cmp_b(mem_b(abs_w(act)), 2, 16);                              // CMPI.B  #2,(act).W
    if (bne()) return tail(entry::obj_path_platform_b_despawn);   // BNE.S   obj_path_platform_b_despawn
    cmp_w(D0, 0xFF80, 8);                                         // CMPI.W  #$FF80,D0
    if (bcc()) return tail(entry::obj_goto_display_a_016294);     // BCC.S   obj_goto_display_a_016294
    return tail(entry::obj_path_platform_b_despawn);              // (falls into the despawn)
}

// $0162A8 obj_path_platform_b_despawn: the group's first platform frees its group bit; then
// the slot is freed (its respawn_flags byte left as it is).
void obj_path_platform_b_despawn() {
    move_b(D0, mem_b(A0 + path_group_id), 12);               // MOVE.B  $2F(A0),D0
    if (bpl()) return tail(entry::obj_goto_delete_0162BC);   // BPL.S   obj_goto_delete_0162BC
    and_w(D0, 0x7F, 8);                                      // ANDI.W  #$7F,D0
    lea(A2, abs_w(path_group_spawned), 8);                   // LEA     (path_group_spawned).W,A2
    bclr(mem_b(idx_w(A2, D0)), 0, 22);                       // BCLR    #0,(A2,D0.W)
    return tail(entry::obj_goto_delete_0162BC);              // (falls into obj_goto_delete)
}

// $0162C6 obj_path_platform_b_init: a leader (variant bit 7) lays out its group; one
// platform takes its art and its point list, starts at point (variant & $F) forward, or
// one point back and backward while path_group_active is set, and rides at once.
void obj_path_platform_b_init() {
    move_b(D0, mem_b(A0 + obj_variant), 12);                         // MOVE.B  $28(A0),D0
    if (bmi()) goto l_leader;                                        // BMI.W   l_leader
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), tgp_map_synced, 24);          // MOVE.L  #tgp_map_synced,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), path_b_tile_base, 16);         // MOVE.W  #$04DF,$02(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                    // MOVE.B  #$10,$19(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                         // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                       // MOVE.B  #4,$18(A0)
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                         // MOVE.B  $28(A0),D0
    lsr_w(D0, 3, 12);                                                // LSR.W   #3,D0
    and_w(D0, 0x1E, 8);                                              // ANDI.W  #$1E,D0
    lea(A2, path_b_list_table, 8);                                   // LEA     path_b_list_table(PC),A2
    adda_w(A2, mem_w(idx_w(A2, D0)), 18);                            // ADDA.W  (A2,D0.W),A2
    move_w(mem_w(A0 + path_point_offset), mem_w(postinc(A2)), 16);   // MOVE.W  (A2)+,$38(A0)
    move_w(mem_w(A0 + path_range_x), mem_w(postinc(A2)), 16);        // MOVE.W  (A2)+,$30(A0)
    move_l(mem_l(A0 + path_points), A2, 16);                         // MOVE.L  A2,$3C(A0)
    moveq(D1, 0, 4);                                                 // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_variant), 12);                         // MOVE.B  $28(A0),D1
    and_w(D1, 0xF, 8);                                               // ANDI.W  #$F,D1
    lsl_w(D1, 2, 10);                                                // LSL.W   #2,D1
    move_b(mem_b(A0 + path_point_offset), D1, 12);                   // MOVE.B  D1,$38(A0)
    move_b(mem_b(A0 + path_step), 4, 16);                            // MOVE.B  #4,$3A(A0)
    tst_b(mem_b(abs_w(path_group_active)), 12);                      // TST.B   (path_group_active).W
    if (beq()) goto l_target;                                        // BEQ.S   l_target
    move_b(mem_b(A0 + path_reversed), 1, 16);                        // MOVE.B  #1,$3B(A0)
    neg_b(mem_b(A0 + path_step), 16);                                // NEG.B   $3A(A0)
    path_b_advance();
l_target:   // $016354
    path_b_take_point();
    if (jsr(entry::path_speed_to_target, 0x016378, 0x01637E, 20)) return;   // JSR     (path_speed_to_target).L
    return jmp(entry::obj_path_platform_b_ride, 10);                        // BRA.S   obj_path_platform_b_ride
l_leader:                                                                   // $016380
    move_b(mem_b(A0 + path_group_id), D0, 12);                              // MOVE.B  D0,$2F(A0)
    and_w(D0, 0x7F, 8);                                                     // ANDI.W  #$7F,D0
    lea(A2, abs_w(path_group_spawned), 8);                                  // LEA     (path_group_spawned).W,A2
    bset(mem_b(idx_w(A2, D0)), 0, 22);                                      // BSET    #0,(A2,D0.W)
    if (beq()) goto l_layout;                                               // BEQ.S   l_layout
    add_l(A7, 4, 8);                                                        // ADDQ.L  #4,A7
    return jmp(entry::obj_goto_delete_0162BC, 10);                          // BRA.W   obj_goto_delete_0162BC
l_layout:                                                                   // $01639A
    add_w(D0, D0, 4);                                                       // ADD.W   D0,D0
    and_w(D0, 0x1E, 8);                                                     // ANDI.W  #$1E,D0
    add_w(D0, path_b_member_lists, 8);                                      // ADDI.W  #$80,D0
    lea(A2, objlayout_table, 12);                                           // LEA     (objlayout_table).L,A2
    adda_w(A2, mem_w(idx_w(A2, D0)), 18);                                   // ADDA.W  (A2,D0.W),A2
    move_w(D1, mem_w(postinc(A2)), 8);                                      // MOVE.W  (A2)+,D1
    movea_l(A1, A0, 4);                                                     // MOVEA.L A0,A1
    return jmp(entry::obj_path_platform_b_fill_member, 10);                 // BRA.S   obj_path_platform_b_fill_member
}

// $0163B4 obj_path_platform_b_spawn_next: a free slot for the next member; without one this
// pass writes nothing and the member is tried again in the next pass.
void obj_path_platform_b_spawn_next() {
    if (jsr(entry::obj_find_free, 0x0163B4, 0x0163BA, 20)) return;   // JSR     (obj_find_free).L
    if (bne()) return tail(entry::obj_path_platform_b_group_loop);   // BNE.S   obj_path_platform_b_group_loop
    return tail(entry::obj_path_platform_b_fill_member);             // (falls into the fill)
}

// $0163BC obj_path_platform_b_fill_member: the record at A1 becomes a platform of the
// member at A2 (x, y, variant).
void obj_path_platform_b_fill_member() {
    move_b(mem_b(A1 + obj_id), obj_id_path_platform_b, 16);   // MOVE.B  #$6F,$00(A1)
    move_w(mem_w(A1 + obj_x), mem_w(postinc(A2)), 16);        // MOVE.W  (A2)+,$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(postinc(A2)), 16);        // MOVE.W  (A2)+,$0C(A1)
    move_w(D0, mem_w(postinc(A2)), 8);                        // MOVE.W  (A2)+,D0
    move_b(mem_b(A1 + obj_variant), D0, 12);                  // MOVE.B  D0,$28(A1)
    return tail(entry::obj_path_platform_b_group_loop);       // (falls into the loop end)
}

// $0163D0 obj_path_platform_b_group_loop: D1 more passes; then the return goes past the main
// routine, so the leader is neither range-tested nor drawn in this frame.
void obj_path_platform_b_group_loop() {
    if (dbf(D1)) return tail(entry::obj_path_platform_b_spawn_next);   // DBF     D1,obj_path_platform_b_spawn_next
    add_l(A7, 4, 8);                                                   // ADDQ.L  #4,A7
    return rts();                                                      // RTS
}

// $0163D8 obj_path_platform_b_ride: the animation; in frame 0 the move and solid contact
// with the x from before the move; in other frames a standing player is dropped and the
// platform only moves.
void obj_path_platform_b_ride() {
    lea(A1, path_b_anims, 8);                                      // LEA     path_b_anims(PC),A1
    if (jsr(entry::obj_animate, 0x0163DC, 0x0163E2, 20)) return;   // JSR     (obj_animate).L
    tst_b(mem_b(A0 + obj_map_frame), 12);                          // TST.B   $1A(A0)
    if (beq()) goto l_solid;                                       // BEQ.S   l_solid
    path_b_drop_rider();
    return jmp(entry::obj_path_platform_b_move, 10);                            // BRA.W   obj_path_platform_b_move
l_solid:                                                                        // $016408
    push_w(mem_w(A0 + obj_x), 16);                                              // MOVE.W  $08(A0),-(A7)
    if (bsr(entry::obj_path_platform_b_move, 0x01640C, 0x016410, 18)) return;   // BSR.W   obj_path_platform_b_move
    move_w(D1, path_b_half_width, 8);                                           // MOVE.W  #$1B,D1
    move_w(D2, path_b_half_height, 8);                                          // MOVE.W  #7,D2
    move_w(D3, path_b_top, 8);                                                  // MOVE.W  #8,D3
    pop_w(D4, 8);                                                               // MOVE.W  (A7)+,D4
    return jmp(entry::obj_solid_contact, 12);                                   // JMP     (obj_solid_contact).L
}

// $016424 obj_path_platform_b_move: on the target point the platform takes the next one and
// is aimed at it; then it moves.
void obj_path_platform_b_move() {
    move_w(D0, mem_w(A0 + obj_x), 12);               // MOVE.W  $08(A0),D0
    cmp_w(D0, mem_w(A0 + path_target_x), 12);        // CMP.W   $34(A0),D0
    if (bne()) goto l_move;                          // BNE.S   l_move
    move_w(D0, mem_w(A0 + obj_y), 12);               // MOVE.W  $0C(A0),D0
    cmp_w(D0, mem_w(A0 + path_target_y), 12);        // CMP.W   $36(A0),D0
    if (bne()) goto l_move;                          // BNE.S   l_move
    moveq(D1, 0, 4);                                 // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + path_point_offset), 12);   // MOVE.B  $38(A0),D1
    path_b_advance();
    path_b_take_point();
    if (jsr(entry::path_speed_to_target, 0x01647E, 0x016484, 20)) return;   // JSR     (path_speed_to_target).L
l_move:                                                                     // $016484
    return jmp(entry::obj_move, 12);                                        // JMP     (obj_move).L
}

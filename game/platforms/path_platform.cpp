// path_platform.cpp — the path platform, type $63 ($01233C-$01256F with its routine table
// at $012392; the path motion routine follows): a group leader that lays out its group, a
// platform that walks its point list and carries a standing player, and a turning wheel.
#include "platforms/path_platform.h"
#include "bus.h"
#include "game_ram.h"   // scrl, act, level_frames, path_group_active
#include "kit.h"
#include "m68k.h"
#include "objects/display_or_despawn.h"
#include "objects/endings.h"
#include "objects/obj.h"   // objlayout_table
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"

using namespace kit;

// $01233C obj_path_platform: the routine for `routine` (0 start-up, 2 idle, 4 ridden,
// 6 wheel), then the range test on the list's reference x.
void obj_path_platform() {
    moveq(D0, 0, 4);                                                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                                // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(path_platform_routines, D0)), 14);                               // MOVE.W  path_platform_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(path_platform_routines, D1)), 0x012346, 0x01234A, 22)) return;   // JSR     path_platform_routines(PC,D1.W)
    // (native only, not in the game: a leader that deleted itself (its group is out already) ends its frame here: the cleared slot is not tested against the
    // camera; changes: flow -> return, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFEFFF, memory $FFF7C0-$FFF83F, D0-D1, A1-A2)
    if (kit_departs(bus_read8(A0.l() + obj_id) == 0)) return rts(0);
    move_w(D0, mem_w(A0 + path_range_x), 12);                   // MOVE.W  $30(A0),D0
    and_w(D0, 0xFF80, 8);                                       // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                         // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                         // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                       // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                           // SUB.W   D1,D0
    if (scene_hook(0x012360)) return;                           // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                         // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_path_platform_despawn);   // BHI.S   obj_path_platform_despawn
    return tail(entry::obj_goto_display_b_012366);              // (falls into the display stub)
}

// $01236A obj_path_platform_despawn: out of range. In act 2 the column just left of the
// camera's margin column (D0 $FF80) is still displayed; otherwise the group's first
// platform frees its group bit, and the platform is deleted (respawn_flags untouched).
void obj_path_platform_despawn() {
    cmp_b(mem_b(abs_w(act)), 2, 16);                            // CMPI.B  #2,(act).W
    if (bne()) goto l_012378;                                   // BNE.S   l_012378
    cmp_w(D0, -0x80, 8);                                        // CMPI.W  #-$80,D0
    if (bcc()) return tail(entry::obj_goto_display_b_012366);   // BCC.S   obj_goto_display_b_012366
l_012378:
    move_b(D0, mem_b(A0 + path_group_id), 12);   // MOVE.B  $2F(A0),D0
    if (bpl()) return tail(entry::obj_delete);   // BPL.W   obj_delete
    and_w(D0, 0x7F, 8);                          // ANDI.W  #$7F,D0
    lea(A2, abs_w(path_group_spawned), 8);       // LEA     (path_group_spawned).W,A2
    bclr(mem_b(idx_w(A2, D0)), 0, 22);           // BCLR    #0,(A2,D0.W)
    return jmp(entry::obj_delete, 10);           // BRA.W   obj_delete
}

// $01239A obj_path_platform_init: a negative variant lays out its group; $7F becomes a
// wheel and turns at once; any other variant takes its point list and start point (one
// step backward when the group is started already), aims at that point and runs the
// idle routine at once.
void obj_path_platform_init() {
    move_b(D0, mem_b(A0 + obj_variant), 12);                          // MOVE.B  $28(A0),D0
    if (bmi()) goto l_012460;                                         // BMI.W   l_012460
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), path_platform_map, 24);        // MOVE.L  #path_platform_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), path_platform_tile_base, 16);   // MOVE.W  #$43F6,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                          // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                     // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                        // MOVE.B  #4,$18(A0)
    cmp_b(mem_b(A0 + obj_variant), path_variant_wheel, 16);           // CMPI.B  #$7F,$28(A0)
    if (bne()) goto l_0123E2;                                         // BNE.S   l_0123E2
    add_b(mem_b(A0 + obj_routine), 4, 16);                            // ADDQ.B  #4,$24(A0)
    move_w(mem_w(A0 + obj_tile_base), path_wheel_tile_base, 16);      // MOVE.W  #$3F6,$02(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                        // MOVE.B  #1,$18(A0)
    return jmp(entry::obj_path_platform_wheel, 10);                   // BRA.W   obj_path_platform_wheel
l_0123E2:
    move_b(mem_b(A0 + obj_map_frame), path_platform_frame, 16);      // MOVE.B  #4,$1A(A0)
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                         // MOVE.B  $28(A0),D0
    move_w(D1, D0, 4);                                               // MOVE.W  D0,D1
    lsr_w(D0, 3, 12);                                                // LSR.W   #3,D0
    and_w(D0, 0x1E, 8);                                              // ANDI.W  #$1E,D0
    lea(A2, path_list_table, 8);                                     // LEA     path_list_table(PC),A2
    add_w(A2, mem_w(idx_w(A2, D0)), 18);                             // ADDA.W  (A2,D0.W),A2
    move_w(mem_w(A0 + path_point_offset), mem_w(postinc(A2)), 16);   // MOVE.W  (A2)+,$38(A0)
    move_w(mem_w(A0 + path_range_x), mem_w(postinc(A2)), 16);        // MOVE.W  (A2)+,$30(A0)
    move_l(mem_l(A0 + path_points), A2, 16);                         // MOVE.L  A2,$3C(A0)
    and_w(D1, 0x0F, 8);                                              // ANDI.W  #$F,D1
    lsl_w(D1, 2, 10);                                                // LSL.W   #2,D1
    move_b(mem_b(A0 + path_point_offset), D1, 12);                   // MOVE.B  D1,$38(A0)
    move_b(mem_b(A0 + path_step), path_step_forward, 16);            // MOVE.B  #4,$3A(A0)
    tst_b(mem_b(abs_w(path_group_active)), 12);                      // TST.B   (path_group_active).W
    if (beq()) goto l_01244C;                                        // BEQ.S   l_01244C
    move_b(mem_b(A0 + path_reversed), 1, 16);                        // MOVE.B  #1,$3B(A0)
    neg_b(mem_b(A0 + path_step), 16);                                // NEG.B   $3A(A0)
    moveq(D1, 0, 4);                                                 // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + path_point_offset), 12);                   // MOVE.B  $38(A0),D1
    add_b(D1, mem_b(A0 + path_step), 12);                            // ADD.B   $3A(A0),D1
    cmp_b(D1, mem_b(A0 + path_list_size), 12);                       // CMP.B   $39(A0),D1
    if (bcs()) goto l_012448;                                        // BCS.S   l_012448
    move_b(D0, D1, 4);                                               // MOVE.B  D1,D0
    moveq(D1, 0, 4);                                                 // MOVEQ   #0,D1
    tst_b(D0, 4);                                                    // TST.B   D0
    if (bpl()) goto l_012448;                                        // BPL.S   l_012448
    move_b(D1, mem_b(A0 + path_list_size), 12);                      // MOVE.B  $39(A0),D1
    sub_b(D1, 4, 4);                                                 // SUBQ.B  #4,D1
l_012448:
    move_b(mem_b(A0 + path_point_offset), D1, 12);   // MOVE.B  D1,$38(A0)
l_01244C:
    move_w(mem_w(A0 + path_target_x), mem_w(idx_w(A2, D1)), 22);            // MOVE.W  (A2,D1.W),$34(A0)
    move_w(mem_w(A0 + path_target_y), mem_w(idx_w(A2, D1, 2)), 22);         // MOVE.W  2(A2,D1.W),$36(A0)
    if (jsr(entry::path_speed_to_target, 0x012458, 0x01245C, 18)) return;   // BSR.W   path_speed_to_target
    return jmp(entry::obj_path_platform_idle, 10);                          // BRA.W   obj_path_platform_idle
    // The group leader: take the group's bit (already set: the group is out, delete),
    // find the member list and become its first member.
l_012460:
    move_b(mem_b(A0 + path_group_id), D0, 12);              // MOVE.B  D0,$2F(A0)
    and_w(D0, 0x7F, 8);                                     // ANDI.W  #$7F,D0
    lea(A2, abs_w(path_group_spawned), 8);                  // LEA     (path_group_spawned).W,A2
    bset(mem_b(idx_w(A2, D0)), 0, 22);                      // BSET    #0,(A2,D0.W)
    if (bne()) return tail(entry::obj_delete);              // BNE.W   obj_delete
    add_w(D0, D0, 4);                                       // ADD.W   D0,D0
    and_w(D0, 0x1E, 8);                                     // ANDI.W  #$1E,D0
    add_w(D0, path_group_layout, 8);                        // ADDI.W  #$70,D0
    lea(A2, objlayout_table, 12);                           // LEA     (objlayout_table).L,A2
    add_w(A2, mem_w(idx_w(A2, D0)), 18);                    // ADDA.W  (A2,D0.W),A2
    move_w(D1, mem_w(postinc(A2)), 8);                      // MOVE.W  (A2)+,D1
    movea_l(A1, A0, 4);                                     // MOVEA.L A0,A1
    return jmp(entry::obj_path_platform_fill_member, 10);   // BRA.S   obj_path_platform_fill_member
}

// $012490 obj_path_platform_spawn_next: a free dynamic slot for the next member; none
// leaves the member for the next pass.
void obj_path_platform_spawn_next() {
    if (bsr(entry::obj_find_free, 0x012490, 0x012494, 18)) return;   // BSR.W   obj_find_free
    if (bne()) return tail(entry::obj_path_platform_group_loop);     // BNE.S   obj_path_platform_group_loop
    return tail(entry::obj_path_platform_fill_member);               // (falls into the member's fill)
}

// $012496 obj_path_platform_fill_member: A1 becomes a path platform at the member's x and
// y with its variant (the low byte of its third word); A2 moves to the next member.
void obj_path_platform_fill_member() {
    move_b(mem_b(A1 + obj_id), obj_id_path_platform, 16);   // MOVE.B  #$63,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(postinc(A2)), 16);      // MOVE.W  (A2)+,$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(postinc(A2)), 16);      // MOVE.W  (A2)+,$0C(A1)
    move_w(D0, mem_w(postinc(A2)), 8);                      // MOVE.W  (A2)+,D0
    move_b(mem_b(A1 + obj_variant), D0, 12);                // MOVE.B  D0,$28(A1)
    return tail(entry::obj_path_platform_group_loop);       // (falls into the loop's end)
}

// $0124AA obj_path_platform_group_loop: D1 more passes; then return past the main
// routine, so the leader is neither range-tested nor displayed in this frame.
void obj_path_platform_group_loop() {
    if (dbf(D1)) return tail(entry::obj_path_platform_spawn_next);   // DBF D1,obj_path_platform_spawn_next
    add_l(A7, 4, 8);                                                 // ADDQ.L  #4,A7
    return rts();                                                    // RTS
}

// $0124B2 obj_path_platform_idle: the landing test on the draw width, then the move.
void obj_path_platform_idle() {
    moveq(D1, 0, 4);                                                       // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                            // MOVE.B  $19(A0),D1
    if (jsr(entry::platform_check_land, 0x0124B8, 0x0124BE, 20)) return;   // JSR     (platform_check_land).L
    return jmp(entry::obj_path_platform_move, 10);                         // BRA.W   obj_path_platform_move
}

// $0124C2 obj_path_platform_ridden: the leaving test, the move, and the player carried by
// the platform's x change (also in the frame in which he was let go).
void obj_path_platform_ridden() {
    moveq(D1, 0, 4);                                                          // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                               // MOVE.B  $19(A0),D1
    if (jsr(entry::platform_check_leave, 0x0124C8, 0x0124CE, 20)) return;     // JSR     (platform_check_leave).L
    push_w(mem_w(A0 + obj_x), 16);                                            // MOVE.W  $08(A0),-(A7)
    if (bsr(entry::obj_path_platform_move, 0x0124D2, 0x0124D6, 18)) return;   // BSR.W   obj_path_platform_move
    pop_w(D2, 8);                                                             // MOVE.W  (A7)+,D2
    return jmp(entry::platform_carry_player, 12);                             // JMP     (platform_carry_player).L
}

// $0124DE obj_path_platform_wheel: every fourth level frame the frame steps through 0-3,
// backward once the group is started; then display or despawn on the wheel's own x,
// past the main routine.
void obj_path_platform_wheel() {
    move_w(D0, mem_w(abs_w(level_frames)), 12);   // MOVE.W  (level_frames).W,D0
    and_w(D0, 3, 8);                              // ANDI.W  #3,D0
    if (bne()) goto l_0124FC;                     // BNE.S   l_0124FC
    moveq(D1, 1, 4);                              // MOVEQ   #1,D1
    tst_b(mem_b(abs_w(path_group_active)), 12);   // TST.B   (path_group_active).W
    if (beq()) goto l_0124F2;                     // BEQ.S   l_0124F2
    neg_b(D1, 4);                                 // NEG.B   D1
l_0124F2:
    add_b(mem_b(A0 + obj_map_frame), D1, 16);   // ADD.B   D1,$1A(A0)
    and_b(mem_b(A0 + obj_map_frame), 3, 20);    // ANDI.B  #3,$1A(A0)
l_0124FC:
    add_l(A7, 4, 8);                                 // ADDQ.L  #4,A7
    return jmp(entry::obj_display_or_despawn, 10);   // BRA.W   obj_display_or_despawn
}

// $012502 obj_path_platform_move: the first frame that sees switch byte $E turns the
// platform back toward the point it came from and starts the group's reversal; otherwise
// a platform on its target steps to the next point (wrapping at both ends) and is aimed
// at it; then obj_move.
void obj_path_platform_move() {
    tst_b(mem_b(abs_w(switch_flags_0e)), 12);         // TST.B   (switch_flags_0e).W
    if (beq()) goto l_012520;                         // BEQ.S   l_012520
    tst_b(mem_b(A0 + path_reversed), 12);             // TST.B   $3B(A0)
    if (bne()) goto l_012520;                         // BNE.S   l_012520
    move_b(mem_b(A0 + path_reversed), 1, 16);         // MOVE.B  #1,$3B(A0)
    move_b(mem_b(abs_w(path_group_active)), 1, 16);   // MOVE.B  #1,(path_group_active).W
    neg_b(mem_b(A0 + path_step), 16);                 // NEG.B   $3A(A0)
    bra();                                            // BRA.S   l_012534
    goto l_012534;
l_012520:
    move_w(D0, mem_w(A0 + obj_x), 12);          // MOVE.W  $08(A0),D0
    cmp_w(D0, mem_w(A0 + path_target_x), 12);   // CMP.W   $34(A0),D0
    if (bne()) goto l_01256A;                   // BNE.S   l_01256A
    move_w(D0, mem_w(A0 + obj_y), 12);          // MOVE.W  $0C(A0),D0
    cmp_w(D0, mem_w(A0 + path_target_y), 12);   // CMP.W   $36(A0),D0
    if (bne()) goto l_01256A;                   // BNE.S   l_01256A
l_012534:
    moveq(D1, 0, 4);                                 // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + path_point_offset), 12);   // MOVE.B  $38(A0),D1
    add_b(D1, mem_b(A0 + path_step), 12);            // ADD.B   $3A(A0),D1
    cmp_b(D1, mem_b(A0 + path_list_size), 12);       // CMP.B   $39(A0),D1
    if (bcs()) goto l_012552;                        // BCS.S   l_012552
    move_b(D0, D1, 4);                               // MOVE.B  D1,D0
    moveq(D1, 0, 4);                                 // MOVEQ   #0,D1
    tst_b(D0, 4);                                    // TST.B   D0
    if (bpl()) goto l_012552;                        // BPL.S   l_012552
    move_b(D1, mem_b(A0 + path_list_size), 12);      // MOVE.B  $39(A0),D1
    sub_b(D1, 4, 4);                                 // SUBQ.B  #4,D1
l_012552:
    move_b(mem_b(A0 + path_point_offset), D1, 12);                          // MOVE.B  D1,$38(A0)
    movea_l(A1, mem_l(A0 + path_points), 16);                               // MOVEA.L $3C(A0),A1
    move_w(mem_w(A0 + path_target_x), mem_w(idx_w(A1, D1)), 22);            // MOVE.W  (A1,D1.W),$34(A0)
    move_w(mem_w(A0 + path_target_y), mem_w(idx_w(A1, D1, 2)), 22);         // MOVE.W  2(A1,D1.W),$36(A0)
    if (bsr(entry::path_speed_to_target, 0x012566, 0x01256A, 18)) return;   // BSR.W   path_speed_to_target
l_01256A:
    return jmp(entry::obj_move, 12);   // JMP     (obj_move).L
}

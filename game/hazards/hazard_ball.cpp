// hazard_ball.cpp — the hazard ball ($00E304-$00E4C3, its animation scripts follow): a
// harmful ball thrown up to fall back, or sent up, down, left or right until the terrain
// stops it; the range test at its end also ends the ball spawner's frame.
#include "game_ram.h"   // zone, scrl
#include "hazards/hazard_balls.h"
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/osc_platform.h"
#include "player/player.h"     // the terrain probes
#include "system/services.h"   // snd_request_b

using namespace kit;

// $00E304 obj_hazard_ball: the routine through the table, then queued for display (also
// in a frame in which the routine deleted the ball).
void obj_hazard_ball() {
    moveq(D0, 0, 4);                                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                        // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(hball_routines, D0)), 14);                               // MOVE.W  hball_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(hball_routines, D1)), 0x00E30E, 0x00E312, 22)) return;   // JSR     hball_routines(PC,D1.W)
    return jmp(entry::obj_queue_display, 10);                                       // BRA.W   obj_queue_display
}

// $00E32E obj_hazard_ball_init: drawing and touch fields, the start height and the speed
// of the variant (horizontal from variant 6 on); sound $AE, then the move routine.
void obj_hazard_ball_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_half_height), 8, 16);                      // MOVE.B  #8,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 8, 16);                       // MOVE.B  #8,$17(A0)
    move_l(mem_l(A0 + obj_sprite_map), trail_map, 24);               // MOVE.L  #trail_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), hball_tile_base, 16);          // MOVE.W  #$0345,$02(A0)
    cmp_b(mem_b(abs_w(zone)), hball_zone_alt_tiles, 16);             // CMPI.B  #3,(zone).W
    if (bne()) goto l_00E35A;                                        // BNE.S   l_00E35A
    move_w(mem_w(A0 + obj_tile_base), hball_tile_base_zone_3, 16);   // MOVE.W  #$0480,$02(A0)
l_00E35A:
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                  // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                  // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), hball_touch, 16);        // MOVE.B  #$8B,$20(A0)
    move_w(mem_w(A0 + hball_start_y), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$30(A0)
    tst_b(mem_b(A0 + hball_high_level), 12);                    // TST.B   $29(A0)
    if (beq()) goto l_00E37C;                                   // BEQ.S   l_00E37C
    add_b(mem_b(A0 + obj_draw_level), 2, 16);                   // ADDQ.B  #2,$18(A0)
l_00E37C:
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                            // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                                   // ADD.W   D0,D0
    move_w(mem_w(A0 + obj_yvel), mem_w(idx_w(hball_speeds, D0)), 22);   // MOVE.W  hball_speeds(PC,D0.W),$12(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                          // MOVE.B  #8,$19(A0)
    cmp_b(mem_b(A0 + obj_variant), hball_first_horizontal, 16);         // CMPI.B  #6,$28(A0)
    if (bcs()) goto l_00E3B0;                                           // BCS.S   l_00E3B0
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                       // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_anim_id), 2, 16);                             // MOVE.B  #2,$1C(A0)
    move_w(mem_w(A0 + obj_xvel), mem_w(A0 + obj_yvel), 20);             // MOVE.W  $12(A0),$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                // MOVE.W  #0,$12(A0)
l_00E3B0:
    move_w(D0, sound_hazard_ball, 8);                                // MOVE.W  #$AE,D0
    if (jsr(entry::snd_request_b, 0x00E3B4, 0x00E3BA, 20)) return;   // JSR     (snd_request_b).L
    return tail(entry::obj_hazard_ball_move);                        // (falls into the move routine)
}

// $00E3BA obj_hazard_ball_move: the variant's movement, the move and the animation, then
// the range test.
void obj_hazard_ball_move() {
    moveq(D0, 0, 4);                                                             // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                     // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                                            // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(hball_moves, D0)), 14);                               // MOVE.W  hball_moves(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(hball_moves, D1)), 0x00E3C6, 0x00E3CA, 22)) return;   // JSR     hball_moves(PC,D1.W)
    if (jsr(entry::obj_move, 0x00E3CA, 0x00E3CE, 18)) return;                    // BSR.W   obj_move
    lea(A1, hball_anims, 8);                                                     // LEA     hball_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00E3D2, 0x00E3D8, 20)) return;                 // JSR     (obj_animate).L
    return tail(entry::obj_hazard_ball_range);                                   // (falls into the range test)
}

// $00E3D8 obj_hazard_ball_range: deleted when its 128-pixel column is more than $280 from
// the one 128 pixels left of the camera's; its layout entry stays taken.
void obj_hazard_ball_range() {
    move_w(D0, mem_w(A0 + obj_x), 12);           // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                        // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);          // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                          // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                        // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                            // SUB.W   D1,D0
    if (scene_hook(0x00E3EE)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

// $00E40A obj_hazard_ball_arc: gravity; lower than where it started, routine 4 (the end).
// Drawn y-flipped while rising.
void obj_hazard_ball_arc() {
    add_w(mem_w(A0 + obj_yvel), hball_gravity, 20);   // ADDI.W  #$18,$12(A0)
    move_w(D0, mem_w(A0 + hball_start_y), 12);        // MOVE.W  $30(A0),D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                 // CMP.W   $0C(A0),D0
    if (bcc()) goto l_00E41E;                         // BCC.S   l_00E41E
    add_b(mem_b(A0 + obj_routine), 2, 16);            // ADDQ.B  #2,$24(A0)
l_00E41E:
    bclr(mem_b(A0 + obj_status), status_yflip, 20);   // BCLR    #1,$22(A0)
    tst_w(mem_w(A0 + obj_yvel), 12);                  // TST.W   $12(A0)
    if (bpl()) goto l_00E430;                         // BPL.S   l_00E430
    bset(mem_b(A0 + obj_status), status_yflip, 20);   // BSET    #1,$22(A0)
l_00E430:
    return rts();   // RTS
}

// $00E432 obj_hazard_ball_rise: drawn y-flipped; inside the ceiling it stops with the
// burst animation 1.
void obj_hazard_ball_rise() {
    bset(mem_b(A0 + obj_status), status_yflip, 20);                         // BSET    #1,$22(A0)
    if (jsr(entry::obj_ceiling_distance, 0x00E438, 0x00E43E, 20)) return;   // JSR     (obj_ceiling_distance).L
    tst_w(D1, 4);                                                           // TST.W   D1
    if (bpl()) goto l_00E452;                                               // BPL.S   l_00E452
    move_b(mem_b(A0 + obj_variant), hball_stopped, 16);                     // MOVE.B  #8,$28(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                                 // MOVE.B  #1,$1C(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                        // CLR.W   $12(A0)
l_00E452:
    return rts();   // RTS
}

// $00E454 obj_hazard_ball_drop: upright; inside the floor it stops with the burst
// animation 1.
void obj_hazard_ball_drop() {
    bclr(mem_b(A0 + obj_status), status_yflip, 20);                       // BCLR    #1,$22(A0)
    if (jsr(entry::obj_floor_distance, 0x00E45A, 0x00E460, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_00E474;                                             // BPL.S   l_00E474
    move_b(mem_b(A0 + obj_variant), hball_stopped, 16);                   // MOVE.B  #8,$28(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                               // MOVE.B  #1,$1C(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                      // CLR.W   $12(A0)
l_00E474:
    return rts();   // RTS
}

// $00E476 obj_hazard_ball_go_left: x-flipped; a wall 8 pixels left of its centre stops it
// with the burst animation 3.
void obj_hazard_ball_go_left() {
    bset(mem_b(A0 + obj_status), status_xflip, 20);                           // BSET    #0,$22(A0)
    moveq(D3, -8, 4);                                                         // MOVEQ   #-8,D3
    if (jsr(entry::obj_wall_distance_left, 0x00E47E, 0x00E484, 20)) return;   // JSR     (obj_wall_distance_left).L
    tst_w(D1, 4);                                                             // TST.W   D1
    if (bpl()) goto l_00E498;                                                 // BPL.S   l_00E498
    move_b(mem_b(A0 + obj_variant), hball_stopped, 16);                       // MOVE.B  #8,$28(A0)
    move_b(mem_b(A0 + obj_anim_id), 3, 16);                                   // MOVE.B  #3,$1C(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                                          // CLR.W   $10(A0)
l_00E498:
    return rts();   // RTS
}

// $00E49A obj_hazard_ball_go_right: unflipped; a wall 8 pixels right of its centre stops
// it with the burst animation 3.
void obj_hazard_ball_go_right() {
    bclr(mem_b(A0 + obj_status), status_xflip, 20);                            // BCLR    #0,$22(A0)
    moveq(D3, 8, 4);                                                           // MOVEQ   #8,D3
    if (jsr(entry::obj_wall_distance_right, 0x00E4A2, 0x00E4A8, 20)) return;   // JSR     (obj_wall_distance_right).L
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) goto l_00E4BC;                                                  // BPL.S   l_00E4BC
    move_b(mem_b(A0 + obj_variant), hball_stopped, 16);                        // MOVE.B  #8,$28(A0)
    move_b(mem_b(A0 + obj_anim_id), 3, 16);                                    // MOVE.B  #3,$1C(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                                           // CLR.W   $10(A0)
l_00E4BC:
    return rts();   // RTS
}

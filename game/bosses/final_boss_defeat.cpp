// final_boss_defeat.cpp — the beaten final boss, states 6 to 14 of its body
// ($01A02A-$01A263; the parts' routines follow). Each state is called by the body's
// routine with the body in A0.
#include "bosses/final_boss_defeat.h"
#include "bosses/boss1.h"
#include "bosses/boss6.h"   // boss6_anim_table
#include "bosses/boss_framework.h"
#include "bosses/final_boss.h"   // final_boss_cue, final_boss_state
#include "game_ram.h"            // joy_held, game_mode, gm_ending, bound_right, event_routine, joy_lock
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/endings.h"
#include "objects/obj.h"   // obj_move, obj_animate
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

// $01A02A final_boss_drop: falls from the arena under gravity; on the floor it bounces
// up and right, and the level events go on to their next step.
void final_boss_drop() {
    move_b(mem_b(A0 + obj_half_width), final_boss_drop_half_width, 16);   // MOVE.B  #$30,$17(A0)
    bset(mem_b(A0 + obj_status), status_xflip, 20);                       // BSET    #0,$22(A0)
    if (jsr(entry::obj_move, 0x01A036, 0x01A03C, 20)) return;             // JSR     (obj_move).L
    move_b(mem_b(A0 + obj_map_frame), final_boss_drop_frame, 16);         // MOVE.B  #6,$1A(A0)
    add_w(mem_w(A0 + obj_yvel), final_boss_gravity, 20);                  // ADDI.W  #$10,$12(A0)
    cmp_w(mem_w(A0 + obj_y), final_boss_floor_y, 16);                     // CMPI.W  #$59C,$0C(A0)
    if (bcs()) goto l_01A070;                                             // BCS.S   l_01A070
    move_w(mem_w(A0 + obj_y), final_boss_floor_y, 16);                    // MOVE.W  #$59C,$0C(A0)
    add_b(mem_b(A0 + final_boss_state), 2, 16);                           // ADDQ.B  #2,$34(A0)
    move_b(mem_b(A0 + obj_half_width), final_boss_half_width, 16);        // MOVE.B  #$20,$17(A0)
    move_w(mem_w(A0 + obj_xvel), final_boss_bounce_xvel, 16);             // MOVE.W  #$100,$10(A0)
    move_w(mem_w(A0 + obj_yvel), final_boss_bounce_yvel, 16);             // MOVE.W  #-$100,$12(A0)
    add_b(mem_b(abs_w(event_routine)), 2, 16);                            // ADDQ.B  #2,(event_routine).W
l_01A070:
    return jmp(entry::final_boss_arena_tail, 10);   // BRA.W   final_boss_arena_tail
}

// $01A074 final_boss_flee: hops along the floor to the right, faster when behind the
// player and slower the further it leads (standing still from $C8 pixels on), until it
// reaches x $26A0 and leaps.
void final_boss_flee() {
    bset(mem_b(A0 + obj_status), status_xflip, 20);              // BSET    #0,$22(A0)
    move_b(mem_b(A0 + obj_anim_id), final_boss_flee_anim, 16);   // MOVE.B  #4,$1C(A0)
    if (jsr(entry::obj_move, 0x01A080, 0x01A086, 20)) return;    // JSR     (obj_move).L
    add_w(mem_w(A0 + obj_yvel), final_boss_gravity, 20);         // ADDI.W  #$10,$12(A0)
    cmp_w(mem_w(A0 + obj_y), final_boss_hop_y, 16);              // CMPI.W  #$5A3,$0C(A0)
    if (bcs()) goto l_01A09A;                                    // BCS.S   l_01A09A
    move_w(mem_w(A0 + obj_yvel), final_boss_hop_yvel, 16);       // MOVE.W  #-$40,$12(A0)
l_01A09A:
    move_w(mem_w(A0 + obj_xvel), final_boss_flee_xvel, 16);       // MOVE.W  #$400,$10(A0)
    move_w(D0, mem_w(A0 + obj_x), 12);                            // MOVE.W  $08(A0),D0
    sub_w(D0, mem_w(abs_w(player_x)), 12);                        // SUB.W   (player_x).W,D0
    if (bpl()) goto l_01A0B2;                                     // BPL.S   l_01A0B2
    move_w(mem_w(A0 + obj_xvel), final_boss_catch_up_xvel, 16);   // MOVE.W  #$500,$10(A0)
    bra();                                                        // BRA.S   l_01A0F0
    goto l_01A0F0;
l_01A0B2:
    sub_w(D0, final_boss_lead_near, 8);                       // SUBI.W  #$70,D0
    if (bcs()) goto l_01A0F0;                                 // BCS.S   l_01A0F0
    sub_w(mem_w(A0 + obj_xvel), final_boss_slow_big, 20);     // SUBI.W  #$100,$10(A0)
    sub_w(D0, final_boss_lead_band, 4);                       // SUBQ.W  #8,D0
    if (bcs()) goto l_01A0F0;                                 // BCS.S   l_01A0F0
    sub_w(mem_w(A0 + obj_xvel), final_boss_slow_big, 20);     // SUBI.W  #$100,$10(A0)
    sub_w(D0, final_boss_lead_band, 4);                       // SUBQ.W  #8,D0
    if (bcs()) goto l_01A0F0;                                 // BCS.S   l_01A0F0
    sub_w(mem_w(A0 + obj_xvel), final_boss_slow_small, 20);   // SUBI.W  #$80,$10(A0)
    sub_w(D0, final_boss_lead_band, 4);                       // SUBQ.W  #8,D0
    if (bcs()) goto l_01A0F0;                                 // BCS.S   l_01A0F0
    sub_w(mem_w(A0 + obj_xvel), final_boss_slow_small, 20);   // SUBI.W  #$80,$10(A0)
    sub_w(D0, final_boss_lead_band, 4);                       // SUBQ.W  #8,D0
    if (bcs()) goto l_01A0F0;                                 // BCS.S   l_01A0F0
    sub_w(mem_w(A0 + obj_xvel), final_boss_slow_small, 20);   // SUBI.W  #$80,$10(A0)
    sub_w(D0, final_boss_lead_far, 8);                        // SUBI.W  #$38,D0
    if (bcs()) goto l_01A0F0;                                 // BCS.S   l_01A0F0
    clr_w(mem_w(A0 + obj_xvel), 16);                          // CLR.W   $10(A0)
l_01A0F0:
    cmp_w(mem_w(A0 + obj_x), final_boss_leap_x, 16);          // CMPI.W  #$26A0,$08(A0)
    if (bcs()) goto l_01A10E;                                 // BCS.S   l_01A10E
    move_w(mem_w(A0 + obj_x), final_boss_leap_x, 16);         // MOVE.W  #$26A0,$08(A0)
    move_w(mem_w(A0 + obj_xvel), final_boss_leap_xvel, 16);   // MOVE.W  #$240,$10(A0)
    move_w(mem_w(A0 + obj_yvel), final_boss_leap_yvel, 16);   // MOVE.W  #-$4C0,$12(A0)
    add_b(mem_b(A0 + final_boss_state), 2, 16);               // ADDQ.B  #2,$34(A0)
l_01A10E:
    return jmp(entry::final_boss_animate, 10);   // BRA.W   final_boss_animate
}

// $01A112 final_boss_leap: flies under strong gravity; stops moving right at x $26E0
// and lands at y $0592, in either order; once both speeds are 0 it starts to rise with
// one touch left.
void final_boss_leap() {
    if (jsr(entry::obj_move, 0x01A112, 0x01A118, 20)) return;   // JSR     (obj_move).L
    cmp_w(mem_w(A0 + obj_x), final_boss_stop_x, 16);            // CMPI.W  #$26E0,$08(A0)
    if (bcs()) goto l_01A124;                                   // BCS.S   l_01A124
    clr_w(mem_w(A0 + obj_xvel), 16);                            // CLR.W   $10(A0)
l_01A124:
    add_w(mem_w(A0 + obj_yvel), final_boss_leap_gravity, 20);   // ADDI.W  #$34,$12(A0)
    tst_w(mem_w(A0 + obj_yvel), 12);                            // TST.W   $12(A0)
    if (bmi()) goto l_01A142;                                   // BMI.S   l_01A142
    cmp_w(mem_w(A0 + obj_y), final_boss_land_y, 16);            // CMPI.W  #$592,$0C(A0)
    if (bcs()) goto l_01A142;                                   // BCS.S   l_01A142
    move_w(mem_w(A0 + obj_y), final_boss_land_y, 16);           // MOVE.W  #$592,$0C(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                            // CLR.W   $12(A0)
l_01A142:
    move_w(D0, mem_w(A0 + obj_xvel), 12);                               // MOVE.W  $10(A0),D0
    or_w(D0, mem_w(A0 + obj_yvel), 12);                                 // OR.W    $12(A0),D0
    if (bne()) return tail(entry::final_boss_animate);                  // BNE.S   final_boss_animate
    add_b(mem_b(A0 + final_boss_state), 2, 16);                         // ADDQ.B  #2,$34(A0)
    move_w(mem_w(A0 + obj_yvel), final_boss_rise_yvel, 16);             // MOVE.W  #-$180,$12(A0)
    move_b(mem_b(A0 + obj_touch_count), final_boss_last_touches, 16);   // MOVE.B  #1,$21(A0)
    return tail(entry::final_boss_animate);                             // (falls into final_boss_animate)
}

// $01A15C final_boss_animate: steps the body's animation, then the arena tail.
void final_boss_animate() {
    lea(A1, boss6_anim_table, 8);                                  // LEA     boss6_anim_table(PC),A1
    if (jsr(entry::obj_animate, 0x01A160, 0x01A166, 20)) return;   // JSR     (obj_animate).L
    return tail(entry::final_boss_arena_tail);                     // (falls into final_boss_arena_tail)
}

// $01A166 final_boss_arena_tail: widens the camera's right limit by 2 up to $2700; below
// state 12 the body is solid (its return ends the state routine).
void final_boss_arena_tail() {
    cmp_w(mem_w(abs_w(bound_right)), final_boss_bound_right_max, 16);   // CMPI.W  #$2700,(bound_right).W
    if (bge()) goto l_01A172;                                           // BGE.S   l_01A172
    add_w(mem_w(abs_w(bound_right)), 2, 16);                            // ADDQ.W  #2,(bound_right).W
l_01A172:
    cmp_b(mem_b(A0 + final_boss_state), final_boss_last_state, 16);   // CMPI.B  #12,$34(A0)
    if (bge()) goto l_01A190;                                         // BGE.S   l_01A190
    move_w(D1, final_boss_escape_half_width, 8);                      // MOVE.W  #$1B,D1
    move_w(D2, final_boss_escape_above, 8);                           // MOVE.W  #$70,D2
    move_w(D3, final_boss_escape_below, 8);                           // MOVE.W  #$71,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                // MOVE.W  $08(A0),D4
    return jmp(entry::obj_solid_contact, 12);                         // JMP     (obj_solid_contact).L
l_01A190:
    return rts();   // RTS
}

// $01A192 final_boss_rise: the earlier bosses' art and animation 0; rises 1.5 pixels a
// frame until it is above y $0544, then drifts up and right and can be touched.
void final_boss_rise() {
    move_l(mem_l(A0 + obj_sprite_map), boss1_map, 24);               // MOVE.L  #boss1_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), boss1_tile_base, 16);          // MOVE.W  #$400,$02(A0)
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                          // MOVE.B  #0,$1C(A0)
    bset(mem_b(A0 + obj_status), status_xflip, 20);                  // BSET    #0,$22(A0)
    if (jsr(entry::obj_move, 0x01A1AC, 0x01A1B2, 20)) return;        // JSR     (obj_move).L
    cmp_w(mem_w(A0 + obj_y), final_boss_rise_top_y, 16);             // CMPI.W  #$544,$0C(A0)
    if (bcc()) goto l_01A1D0;                                        // BCC.S   l_01A1D0
    move_w(mem_w(A0 + obj_xvel), final_boss_drift_xvel, 16);         // MOVE.W  #$180,$10(A0)
    move_w(mem_w(A0 + obj_yvel), final_boss_drift_yvel, 16);         // MOVE.W  #-$18,$12(A0)
    move_b(mem_b(A0 + obj_touch_type), final_boss_touch_type, 16);   // MOVE.B  #$F,$20(A0)
    add_b(mem_b(A0 + final_boss_state), 2, 16);                      // ADDQ.B  #2,$34(A0)
l_01A1D0:
    return jmp(entry::final_boss_animate, 10);   // BRA.W   final_boss_animate
}

// $01A1D4 final_boss_escape: drifts away. A touch makes it untouchable for 30 frames
// (with the hit sound); after the last touch it sinks instead. From x $2790 on the
// player's controls are cleared (up held while the body still rises, the player kept at
// x $27E0); at x $2900 or more and not drawn, the ending starts and the body is deleted.
void final_boss_escape() {
    bset(mem_b(A0 + obj_status), status_xflip, 20);                   // BSET    #0,$22(A0)
    if (jsr(entry::obj_move, 0x01A1DA, 0x01A1E0, 20)) return;         // JSR     (obj_move).L
    tst_w(mem_w(A0 + final_boss_cue), 12);                            // TST.W   $30(A0)
    if (bne()) goto l_01A1FC;                                         // BNE.S   l_01A1FC
    tst_b(mem_b(A0 + obj_touch_type), 12);                            // TST.B   $20(A0)
    if (bne()) goto l_01A218;                                         // BNE.S   l_01A218
    move_w(mem_w(A0 + final_boss_cue), final_boss_touch_pause, 16);   // MOVE.W  #30,$30(A0)
    move_w(D0, sound_boss_hit, 8);                                    // MOVE.W  #$AC,D0
    if (jsr(entry::snd_request_b, 0x01A1F6, 0x01A1FC, 20)) return;    // JSR     (snd_request_b).L
l_01A1FC:
    sub_w(mem_w(A0 + final_boss_cue), 1, 16);                 // SUBQ.W  #1,$30(A0)
    if (bne()) goto l_01A218;                                 // BNE.S   l_01A218
    btst(mem_b(A0 + obj_status), status_touched, 16);         // BTST    #7,$22(A0)
    if (beq()) goto l_01A212;                                 // BEQ.S   l_01A212
    move_w(mem_w(A0 + obj_yvel), final_boss_sink_yvel, 16);   // MOVE.W  #$60,$12(A0)
    bra();                                                    // BRA.S   l_01A218
    goto l_01A218;
l_01A212:
    move_b(mem_b(A0 + obj_touch_type), final_boss_touch_type, 16);   // MOVE.B  #$F,$20(A0)
l_01A218:
    cmp_w(mem_w(abs_w(player_x)), final_boss_lock_x, 16);    // CMPI.W  #$2790,(player_x).W
    if (blt()) goto l_01A23A;                                // BLT.S   l_01A23A
    move_b(mem_b(abs_w(joy_lock)), 1, 16);                   // MOVE.B  #1,(joy_lock).W
    clr_w(mem_w(abs_w(joy_held)), 16);                       // CLR.W   (joy_held).W
    clr_w(mem_w(abs_w(player_inertia)), 16);                 // CLR.W   (player_inertia).W
    tst_w(mem_w(A0 + obj_yvel), 12);                         // TST.W   $12(A0)
    if (bpl()) goto l_01A248;                                // BPL.S   l_01A248
    move_w(mem_w(abs_w(joy_held)), final_boss_joy_up, 16);   // MOVE.W  #$100,(joy_held).W
l_01A23A:
    cmp_w(mem_w(abs_w(player_x)), final_boss_player_stop_x, 16);    // CMPI.W  #$27E0,(player_x).W
    if (blt()) goto l_01A248;                                       // BLT.S   l_01A248
    move_w(mem_w(abs_w(player_x)), final_boss_player_stop_x, 16);   // MOVE.W  #$27E0,(player_x).W
l_01A248:
    cmp_w(mem_w(A0 + obj_x), final_boss_ending_x, 16);   // CMPI.W  #$2900,$08(A0)
    if (bcs()) goto l_01A260;                            // BCS.S   l_01A260
    tst_b(mem_b(A0 + obj_draw_flags), 12);               // TST.B   $01(A0)
    if (bmi()) goto l_01A260;                            // BMI.S   l_01A260
    move_b(mem_b(abs_w(game_mode)), gm_ending, 16);      // MOVE.B  #$18,(game_mode).W
    return jmp(entry::obj_goto_delete_019D52, 10);       // BRA.W   obj_goto_delete_019D52
l_01A260:
    return jmp(entry::final_boss_animate, 10);   // BRA.W   final_boss_animate
}

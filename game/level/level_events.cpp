// level_events.cpp — the level events' driver ($006D6C-$006DCF), the zone routines with
// their act selection, the act routines that only move limits or change the act, zone 2
// act 0's machine and the shared left-limit lock. Every threshold is an unsigned word
// compare with scrl (or camera_y, player_y); a camera below the threshold returns.
#include "level/level_events.h"
#include "game_ram.h"   // zone, camera_y, act, scrl, bound_*, event_routine, checkpoint_number, ...
#include "kit.h"
#include "objects/contact.h"   // player_status_in_air
#include "objects/obj_record.h"
#include "system/startup.h"

using namespace kit;

// $006D6C level_events: the zone's routine, then bound_bottom one step toward
// bound_target_bottom; up, a camera below the target pulls the limit up to it first.
void level_events() {
    moveq(D0, 0, 4);                                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(zone), 12);                                                       // MOVE.B  (zone).w,D0
    add_w(D0, D0, 4);                                                                  // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(events_zone_table, D0)), 14);                               // MOVE.W  events_zone_table(PC,D0.W),D0
    if (jsr_dyn(addr(idx_w(events_zone_table, D0)), 0x006D78, 0x006D7C, 22)) return;   // JSR     events_zone_table(PC,D0.W)
    moveq(D1, 2, 4);                                                                   // MOVEQ   #2,D1
    move_w(D0, mem_w(bound_target_bottom), 12);                                        // MOVE.W  (bound_target_bottom).w,D0
    sub_w(D0, mem_w(bound_bottom), 12);                                                // SUB.W   (bound_bottom).w,D0
    if (beq()) return tail(entry::game_shared_rts_006DAA);                             // BEQ.S   game_shared_rts_006DAA
    if (bcc()) return tail(entry::level_events_lower_bottom);                          // BCC.S   level_events_lower_bottom
    neg_w(D1, 4);                                                                      // NEG.W   D1
    move_w(D0, mem_w(camera_y), 12);                                                   // MOVE.W  (camera_y).w,D0
    cmp_w(D0, mem_w(bound_target_bottom), 12);                                         // CMP.W   (bound_target_bottom).w,D0
    if (bls()) goto l_step;                                                            // BLS.S   l_step
    move_w(mem_w(bound_bottom), D0, 12);                                               // MOVE.W  D0,(bound_bottom).w
    and_w(mem_w(bound_bottom), 0xFFFE, 20);                                            // ANDI.W  #$FFFE,(bound_bottom).w
l_step:                                                                                // $006DA0
    add_w(mem_w(bound_bottom), D1, 16);                                                // ADD.W   D1,(bound_bottom).w
    move_b(mem_b(bound_bottom_moving), 1, 16);                                         // MOVE.B  #1,(bound_bottom_moving).w
    return tail(entry::game_shared_rts_006DAA);                                        // (falls into the return at $006DAA)
}

// $006DAC level_events_lower_bottom: bound_bottom += 2, or 8 when the camera's y + 8 has
// reached the limit and the player is in the air.
void level_events_lower_bottom() {
    move_w(D0, mem_w(camera_y), 12);                        // MOVE.W  (camera_y).w,D0
    add_w(D0, 8, 4);                                        // ADDQ.W  #8,D0
    cmp_w(D0, mem_w(bound_bottom), 12);                     // CMP.W   (bound_bottom).w,D0
    if (bcs()) goto l_step;                                 // BCS.S   l_step
    btst(mem_b(player_status), player_status_in_air, 16);   // BTST    #player_status_in_air,(player_status).w
    if (beq()) goto l_step;                                 // BEQ.S   l_step
    add_w(D1, D1, 4);                                       // ADD.W   D1,D1
    add_w(D1, D1, 4);                                       // ADD.W   D1,D1
l_step:                                                     // $006DC4
    add_w(mem_w(bound_bottom), D1, 16);                     // ADD.W   D1,(bound_bottom).w
    move_b(mem_b(bound_bottom_moving), 1, 16);              // MOVE.B  #1,(bound_bottom_moving).w
    return rts();                                           // RTS
}

// $006DDE events_zone_0.
void events_zone_0() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(act), 12);                                 // MOVE.B  (act).w,D0
    add_w(D0, D0, 4);                                           // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(events_z0_act_table, D0)), 14);      // MOVE.W  events_z0_act_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z0_act_table, D0)), 14);   // JMP events_z0_act_table(PC,D0.W)
}

// $006DF4 events_zone_0_act_0: $300; from $1780 $400.
void events_zone_0_act_0() {
    move_w(mem_w(bound_target_bottom), 0x300, 16);   // MOVE.W  #$300,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x1780, 16);                  // CMPI.W  #$1780,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x400, 16);   // MOVE.W  #$400,(bound_target_bottom).w
l_ret:                                               // $006E08
    return rts();                                    // RTS
}

// $006E0A events_zone_0_act_1: $300; from $ED0 $200; from $1600 $400; from $1D60 $300.
void events_zone_0_act_1() {
    move_w(mem_w(bound_target_bottom), 0x300, 16);   // MOVE.W  #$300,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0xED0, 16);                   // CMPI.W  #$ED0,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x200, 16);   // MOVE.W  #$200,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x1600, 16);                  // CMPI.W  #$1600,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x400, 16);   // MOVE.W  #$400,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x1D60, 16);                  // CMPI.W  #$1D60,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x300, 16);   // MOVE.W  #$300,(bound_target_bottom).w
l_ret:                                               // $006E3A
    return rts();                                    // RTS
}

// $006EEA events_lock_left: the camera cannot go back left of where it is.
void events_lock_left() {
    move_w(mem_w(bound_left), mem_w(scrl), 20);   // MOVE.W  (scrl).w,(bound_left).w
    return rts();                                 // RTS
}

// $006EF2 events_zone_1.
void events_zone_1() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(act), 12);                                 // MOVE.B  (act).w,D0
    add_w(D0, D0, 4);                                           // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(events_z1_act_table, D0)), 14);      // MOVE.W  events_z1_act_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z1_act_table, D0)), 14);   // JMP events_z1_act_table(PC,D0.W)
}

// $006F66 events_zone_1_act_3: from $D00 with the player above y $18, the act ends and
// zone 5 act 2 starts from its start position.
void events_zone_1_act_3() {
    cmp_w(mem_w(scrl), 0xD00, 16);                   // CMPI.W  #$D00,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    cmp_w(mem_w(player_y), 0x18, 16);                // CMPI.W  #$18,(player_y).w
    if (bcc()) goto l_ret;                           // BCC.S   l_ret
    clr_b(mem_b(checkpoint_number), 16);             // CLR.B   (checkpoint_number).w
    move_w(mem_w(level_restart), 1, 16);             // MOVE.W  #1,(level_restart).w
    move_w(mem_w(zone), events_zone_act_exit, 16);   // MOVE.W  #events_zone_act_exit,(zone).w
    move_b(mem_b(player_ctrl_lock), 1, 16);          // MOVE.B  #1,(player_ctrl_lock).w
l_ret:                                               // $006F8C
    return rts();                                    // RTS
}

// $006F8E events_zone_2.
void events_zone_2() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(act), 12);                                 // MOVE.B  (act).w,D0
    add_w(D0, D0, 4);                                           // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(events_z2_act_table, D0)), 14);      // MOVE.W  events_z2_act_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z2_act_table, D0)), 14);   // JMP events_z2_act_table(PC,D0.W)
}

// $006FA4 events_zone_2_act_0: the four-state machine that follows the camera's height.
void events_zone_2_act_0() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(event_routine), 12);                           // MOVE.B  (event_routine).w,D0
    move_w(D0, mem_w(idx_w(events_z2a0_state_table, D0)), 14);      // MOVE.W  events_z2a0_state_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z2a0_state_table, D0)), 14);   // JMP     events_z2a0_state_table(PC,D0.W)
}

// $006FBA events_zone_2_act_0_s0: $1D0; from $700 $220; from $D00 $340, and with the
// camera at y $340 or lower, state 2.
void events_zone_2_act_0_s0() {
    move_w(mem_w(bound_target_bottom), 0x1D0, 16);   // MOVE.W  #$1D0,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x700, 16);                   // CMPI.W  #$700,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x220, 16);   // MOVE.W  #$220,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0xD00, 16);                   // CMPI.W  #$D00,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x340, 16);   // MOVE.W  #$340,(bound_target_bottom).w
    cmp_w(mem_w(camera_y), 0x340, 16);               // CMPI.W  #$340,(camera_y).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    add_b(mem_b(event_routine), 2, 16);              // ADDQ.B  #2,(event_routine).w
l_ret:                                               // $006FE8
    return rts();                                    // RTS
}

// $006FEA events_zone_2_act_0_s2: back to state 0 above y $340; else the top limit and
// target by x, and state 4 at y $370 or lower left of $A90.
void events_zone_2_act_0_s2() {
    cmp_w(mem_w(camera_y), 0x340, 16);               // CMPI.W  #$340,(camera_y).w
    if (bcc()) goto l_low;                           // BCC.S   l_low
    sub_b(mem_b(event_routine), 2, 16);              // SUBQ.B  #2,(event_routine).w
    return rts();                                    // RTS
l_low:                                               // $006FF8
    move_w(mem_w(bound_top), 0, 16);                 // MOVE.W  #0,(bound_top).w
    cmp_w(mem_w(scrl), 0xE00, 16);                   // CMPI.W  #$E00,(scrl).w
    if (bcc()) goto l_ret;                           // BCC.S   l_ret
    move_w(mem_w(bound_top), 0x340, 16);             // MOVE.W  #$340,(bound_top).w
    move_w(mem_w(bound_target_bottom), 0x340, 16);   // MOVE.W  #$340,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0xA90, 16);                   // CMPI.W  #$A90,(scrl).w
    if (bcc()) goto l_ret;                           // BCC.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x500, 16);   // MOVE.W  #$500,(bound_target_bottom).w
    cmp_w(mem_w(camera_y), 0x370, 16);               // CMPI.W  #$370,(camera_y).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    add_b(mem_b(event_routine), 2, 16);              // ADDQ.B  #2,(event_routine).w
l_ret:                                               // $00702C
    return rts();                                    // RTS
}

// $00702E events_zone_2_act_0_s4: back to state 2 above y $370; at y $500 the top limit
// closes there and state 6.
void events_zone_2_act_0_s4() {
    cmp_w(mem_w(camera_y), 0x370, 16);     // CMPI.W  #$370,(camera_y).w
    if (bcc()) goto l_low;                 // BCC.S   l_low
    sub_b(mem_b(event_routine), 2, 16);    // SUBQ.B  #2,(event_routine).w
    return rts();                          // RTS
l_low:                                     // $00703C
    cmp_w(mem_w(camera_y), 0x500, 16);     // CMPI.W  #$500,(camera_y).w
    if (bcs()) goto l_ret;                 // BCS.S   l_ret
    move_w(mem_w(bound_top), 0x500, 16);   // MOVE.W  #$500,(bound_top).w
    add_b(mem_b(event_routine), 2, 16);    // ADDQ.B  #2,(event_routine).w
l_ret:                                     // $00704E
    return rts();                          // RTS
}

// $007050 events_zone_2_act_0_s6: from $E70 the top opens again, $500; from $1430 $210.
void events_zone_2_act_0_s6() {
    cmp_w(mem_w(scrl), 0xE70, 16);                   // CMPI.W  #$E70,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_top), 0, 16);                 // MOVE.W  #0,(bound_top).w
    move_w(mem_w(bound_target_bottom), 0x500, 16);   // MOVE.W  #$500,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x1430, 16);                  // CMPI.W  #$1430,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x210, 16);   // MOVE.W  #$210,(bound_target_bottom).w
l_ret:                                               // $007072
    return rts();                                    // RTS
}

// $007074 events_zone_2_act_1: $520; from $1700 $200.
void events_zone_2_act_1() {
    move_w(mem_w(bound_target_bottom), 0x520, 16);   // MOVE.W  #$520,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x1700, 16);                  // CMPI.W  #$1700,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x200, 16);   // MOVE.W  #$200,(bound_target_bottom).w
l_ret:                                               // $007088
    return rts();                                    // RTS
}

// $0070F2 events_zone_3.
void events_zone_3() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(act), 12);                                 // MOVE.B  (act).w,D0
    add_w(D0, D0, 4);                                           // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(events_z3_act_table, D0)), 14);      // MOVE.W  events_z3_act_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z3_act_table, D0)), 14);   // JMP events_z3_act_table(PC,D0.W)
}

// $007168 events_zone_4.
void events_zone_4() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(act), 12);                                 // MOVE.B  (act).w,D0
    add_w(D0, D0, 4);                                           // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(events_z4_act_table, D0)), 14);      // MOVE.W  events_z4_act_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z4_act_table, D0)), 14);   // JMP events_z4_act_table(PC,D0.W)
}

// $007180 events_zone_4_act_1: $520; from $25A0 $420, back to $520 with the player at y
// $4D0 or lower.
void events_zone_4_act_1() {
    move_w(mem_w(bound_target_bottom), 0x520, 16);   // MOVE.W  #$520,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x25A0, 16);                  // CMPI.W  #$25A0,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x420, 16);   // MOVE.W  #$420,(bound_target_bottom).w
    cmp_w(mem_w(player_y), 0x4D0, 16);               // CMPI.W  #$4D0,(player_y).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x520, 16);   // MOVE.W  #$520,(bound_target_bottom).w
l_ret:                                               // $0071A2
    return rts();                                    // RTS
}

// $00720A events_zone_5.
void events_zone_5() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(act), 12);                                 // MOVE.B  (act).w,D0
    add_w(D0, D0, 4);                                           // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(events_z5_act_table, D0)), 14);      // MOVE.W  events_z5_act_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z5_act_table, D0)), 14);   // JMP events_z5_act_table(PC,D0.W)
}

// $007220 events_zone_5_act_0: $720; from $1880 $620; from $2000 $2A0.
void events_zone_5_act_0() {
    move_w(mem_w(bound_target_bottom), 0x720, 16);   // MOVE.W  #$720,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x1880, 16);                  // CMPI.W  #$1880,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x620, 16);   // MOVE.W  #$620,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x2000, 16);                  // CMPI.W  #$2000,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x2A0, 16);   // MOVE.W  #$2A0,(bound_target_bottom).w
l_ret:                                               // $007242
    return rts();                                    // RTS
}

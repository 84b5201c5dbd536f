// level_boss_events.cpp — the event machines of the boss acts. A boss start takes a free
// slot for the boss, asks for the boss music, sets event_boss_active, advances the state
// and queues the boss art's cue list; plc_add then returns to level_events. Zones 0-3
// advance even without a free slot (the boss is then never made); zones 4 and 5 try again
// next frame.
#include "game_ram.h"   // scrl, camera_y, bound_*, event_routine
#include "kit.h"
#include "level/level_events.h"
#include "objects/obj.h"   // obj_find_free
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_a, snd_request_b, plc_add, port::vdp_*
#include "system/startup.h"

using namespace kit;

// $006E3C events_zone_0_act_2.
void events_zone_0_act_2() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(event_routine), 12);                           // MOVE.B  (event_routine).w,D0
    move_w(D0, mem_w(idx_w(events_z0a2_state_table, D0)), 14);      // MOVE.W  events_z0a2_state_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z0a2_state_table, D0)), 14);   // JMP     events_z0a2_state_table(PC,D0.W)
}

// $006E50 events_zone_0_act_2_s0: $300, from $380 $310; from $960 either state 2 (camera
// above y $280) or $400, with the limit set at once to $4C0 left of $1380, and state 2
// from $1700.
void events_zone_0_act_2_s0() {
    move_w(mem_w(bound_target_bottom), 0x300, 16);   // MOVE.W  #$300,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x380, 16);                   // CMPI.W  #$380,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x310, 16);   // MOVE.W  #$310,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x960, 16);                   // CMPI.W  #$960,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    cmp_w(mem_w(camera_y), 0x280, 16);               // CMPI.W  #$280,(camera_y).w
    if (bcs()) goto l_next;                          // BCS.S   l_next
    move_w(mem_w(bound_target_bottom), 0x400, 16);   // MOVE.W  #$400,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x1380, 16);                  // CMPI.W  #$1380,(scrl).w
    if (bcc()) goto l_far;                           // BCC.S   l_far
    move_w(mem_w(bound_target_bottom), 0x4C0, 16);   // MOVE.W  #$4C0,(bound_target_bottom).w
    move_w(mem_w(bound_bottom), 0x4C0, 16);          // MOVE.W  #$4C0,(bound_bottom).w
l_far:                                               // $006E8E
    cmp_w(mem_w(scrl), 0x1700, 16);                  // CMPI.W  #$1700,(scrl).w
    if (bcc()) goto l_next;                          // BCC.S   l_next
l_ret:                                               // $006E96
    return rts();                                    // RTS
l_next:                                              // $006E98
    move_w(mem_w(bound_target_bottom), 0x300, 16);   // MOVE.W  #$300,(bound_target_bottom).w
    add_b(mem_b(event_routine), 2, 16);              // ADDQ.B  #2,(event_routine).w
    return rts();                                    // RTS
}

// $006EA4 events_zone_0_act_2_s2: back to state 0 left of $960; from $2960 the boss at
// ($2A60, $280).
void events_zone_0_act_2_s2() {
    cmp_w(mem_w(scrl), 0x960, 16);                                   // CMPI.W  #$960,(scrl).w
    if (bcc()) goto l_on;                                            // BCC.S   l_on
    sub_b(mem_b(event_routine), 2, 16);                              // SUBQ.B  #2,(event_routine).w
l_on:                                                                // $006EB0
    cmp_w(mem_w(scrl), 0x2960, 16);                                  // CMPI.W  #$2960,(scrl).w
    if (bcs()) goto l_ret;                                           // BCS.S   l_ret
    if (jsr(entry::obj_find_free, 0x006EB8, 0x006EBC, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_music;                                         // BNE.S   l_music
    move_b(mem_b(A1 + obj_id), obj_type_boss1, 16);                  // MOVE.B  #obj_type_boss1,obj_id(A1)
    move_w(mem_w(A1 + obj_x), 0x2A60, 16);                           // MOVE.W  #$2A60,obj_x(A1)
    move_w(mem_w(A1 + obj_y), 0x280, 16);                            // MOVE.W  #$280,obj_y(A1)
l_music:                                                             // $006ED0
    move_w(D0, sndreq_boss_music, 8);                                // MOVE.W  #sndreq_boss_music,D0
    if (jsr(entry::snd_request_a, 0x006ED4, 0x006ED8, 18)) return;   // BSR.W   snd_request_a
    move_b(mem_b(event_boss_active), 1, 16);                         // MOVE.B  #1,(event_boss_active).w
    add_b(mem_b(event_routine), 2, 16);                              // ADDQ.B  #2,(event_routine).w
    moveq(D0, plc_boss, 4);                                          // MOVEQ   #plc_boss,D0
    return jmp(entry::plc_add, 10);                                  // BRA.W   plc_add
l_ret:                                                               // $006EE8
    return rts();                                                    // RTS
}

// $006F0C events_zone_1_act_2: switch $0F puts chunk 7 into the layout (with a rumble);
// from $1CA0 above y $600 the boss, once.
void events_zone_1_act_2() {
    tst_b(mem_b(switch_flags_0f), 12);                               // TST.B   (switch_flags_0f).w
    if (beq()) goto l_boss;                                          // BEQ.S   l_boss
    lea(A1, abs_w(events_layout_cell), 8);                           // LEA     (events_layout_cell).w,A1
    cmp_b(mem_b(A1), events_layout_chunk, 12);                       // CMPI.B  #events_layout_chunk,(A1)
    if (beq()) goto l_boss;                                          // BEQ.S   l_boss
    move_b(mem_b(A1), events_layout_chunk, 12);                      // MOVE.B  #events_layout_chunk,(A1)
    move_w(D0, sndreq_rumble, 8);                                    // MOVE.W  #sndreq_rumble,D0
    if (jsr(entry::snd_request_b, 0x006F24, 0x006F28, 18)) return;   // BSR.W   snd_request_b
l_boss:                                                              // $006F28
    tst_b(mem_b(event_routine), 12);                                 // TST.B   (event_routine).w
    if (bne()) goto l_started;                                       // BNE.S   l_started
    cmp_w(mem_w(scrl), 0x1CA0, 16);                                  // CMPI.W  #$1CA0,(scrl).w
    if (bcs()) goto l_ret;                                           // BCS.S   l_ret
    cmp_w(mem_w(camera_y), 0x600, 16);                               // CMPI.W  #$600,(camera_y).w
    if (bcc()) goto l_ret;                                           // BCC.S   l_ret
    if (jsr(entry::obj_find_free, 0x006F3E, 0x006F42, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_music;                                         // BNE.S   l_music
    move_b(mem_b(A1 + obj_id), obj_type_boss2, 16);                  // MOVE.B  #obj_type_boss2,obj_id(A1)
l_music:                                                             // $006F4A
    move_w(D0, sndreq_boss_music, 8);                                // MOVE.W  #sndreq_boss_music,D0
    if (jsr(entry::snd_request_a, 0x006F4E, 0x006F52, 18)) return;   // BSR.W   snd_request_a
    move_b(mem_b(event_boss_active), 1, 16);                         // MOVE.B  #1,(event_boss_active).w
    add_b(mem_b(event_routine), 2, 16);                              // ADDQ.B  #2,(event_routine).w
    moveq(D0, plc_boss, 4);                                          // MOVEQ   #plc_boss,D0
    return jmp(entry::plc_add, 10);                                  // BRA.W   plc_add
l_ret:                                                               // $006F62
    return rts();                                                    // RTS
l_started:                                                           // $006F64
    return rts();                                                    // RTS
}

// $00708A events_zone_2_act_2.
void events_zone_2_act_2() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(event_routine), 12);                           // MOVE.B  (event_routine).w,D0
    move_w(D0, mem_w(idx_w(events_z2a2_state_table, D0)), 14);      // MOVE.W  events_z2a2_state_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z2a2_state_table, D0)), 14);   // JMP     events_z2a2_state_table(PC,D0.W)
}

// $00709C events_zone_2_act_2_s0: $720; from $1560 $210; from $17F0 the boss at ($19F0,
// $22C).
void events_zone_2_act_2_s0() {
    move_w(mem_w(bound_target_bottom), 0x720, 16);                   // MOVE.W  #$720,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x1560, 16);                                  // CMPI.W  #$1560,(scrl).w
    if (bcs()) return tail(entry::game_shared_rts_0070E8);           // BCS.S   game_shared_rts_0070E8
    move_w(mem_w(bound_target_bottom), 0x210, 16);                   // MOVE.W  #$210,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x17F0, 16);                                  // CMPI.W  #$17F0,(scrl).w
    if (bcs()) return tail(entry::game_shared_rts_0070E8);           // BCS.S   game_shared_rts_0070E8
    if (jsr(entry::obj_find_free, 0x0070B8, 0x0070BC, 18)) return;   // BSR.W   obj_find_free
    if (bne()) return tail(entry::events_zone_2_act_2_s0_start);     // BNE.S   events_zone_2_act_2_s0_start
    move_b(mem_b(A1 + obj_id), obj_type_boss3, 16);                  // MOVE.B  #obj_type_boss3,obj_id(A1)
    move_w(mem_w(A1 + obj_x), 0x19F0, 16);                           // MOVE.W  #$19F0,obj_x(A1)
    move_w(mem_w(A1 + obj_y), 0x22C, 16);                            // MOVE.W  #$22C,obj_y(A1)
    return tail(entry::events_zone_2_act_2_s0_start);                // (falls into events_zone_2_act_2_s0_start)
}

// $0070D0 events_zone_2_act_2_s0_start: the boss music, the fight and the boss art.
void events_zone_2_act_2_s0_start() {
    move_w(D0, sndreq_boss_music, 8);                                // MOVE.W  #sndreq_boss_music,D0
    if (jsr(entry::snd_request_a, 0x0070D4, 0x0070D8, 18)) return;   // BSR.W   snd_request_a
    move_b(mem_b(event_boss_active), 1, 16);                         // MOVE.B  #1,(event_boss_active).w
    add_b(mem_b(event_routine), 2, 16);                              // ADDQ.B  #2,(event_routine).w
    moveq(D0, plc_boss, 4);                                          // MOVEQ   #plc_boss,D0
    return jmp(entry::plc_add, 10);                                  // BRA.W   plc_add
}

// $00710A events_zone_3_act_2.
void events_zone_3_act_2() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(event_routine), 12);                           // MOVE.B  (event_routine).w,D0
    move_w(D0, mem_w(idx_w(events_z3a2_state_table, D0)), 14);      // MOVE.W  events_z3a2_state_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z3a2_state_table, D0)), 14);   // JMP     events_z3a2_state_table(PC,D0.W)
}

// $00711E events_zone_3_act_2_s0: from $1E70 $210 and state 2.
void events_zone_3_act_2_s0() {
    cmp_w(mem_w(scrl), 0x1E70, 16);                  // CMPI.W  #$1E70,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x210, 16);   // MOVE.W  #$210,(bound_target_bottom).w
    add_b(mem_b(event_routine), 2, 16);              // ADDQ.B  #2,(event_routine).w
l_ret:                                               // $007130
    return rts();                                    // RTS
}

// $007132 events_zone_3_act_2_s2: from $2000 the boss.
void events_zone_3_act_2_s2() {
    cmp_w(mem_w(scrl), 0x2000, 16);                                  // CMPI.W  #$2000,(scrl).w
    if (bcs()) goto l_ret;                                           // BCS.S   l_ret
    if (jsr(entry::obj_find_free, 0x00713A, 0x00713E, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_music;                                         // BNE.S   l_music
    move_b(mem_b(A1), obj_type_boss4, 12);                           // MOVE.B  #obj_type_boss4,(A1)
l_music:                                                             // $007144
    move_w(D0, sndreq_boss_music, 8);                                // MOVE.W  #sndreq_boss_music,D0
    if (jsr(entry::snd_request_a, 0x007148, 0x00714C, 18)) return;   // BSR.W   snd_request_a
    move_b(mem_b(event_boss_active), 1, 16);                         // MOVE.B  #1,(event_boss_active).w
    add_b(mem_b(event_routine), 2, 16);                              // ADDQ.B  #2,(event_routine).w
    moveq(D0, plc_boss, 4);                                          // MOVEQ   #plc_boss,D0
    return jmp(entry::plc_add, 10);                                  // BRA.W   plc_add
l_ret:                                                               // $00715C
    return rts();                                                    // RTS
}

// $0071A4 events_zone_4_act_2.
void events_zone_4_act_2() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(event_routine), 12);                           // MOVE.B  (event_routine).w,D0
    move_w(D0, mem_w(idx_w(events_z4a2_state_table, D0)), 14);      // MOVE.W  events_z4a2_state_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z4a2_state_table, D0)), 14);   // JMP     events_z4a2_state_table(PC,D0.W)
}

// $0071B8 events_zone_4_act_2_s0: from $2AC0 the arena blocks, once a slot is free.
void events_zone_4_act_2_s0() {
    cmp_w(mem_w(scrl), 0x2AC0, 16);                                  // CMPI.W  #$2AC0,(scrl).w
    if (bcs()) goto l_ret;                                           // BCS.S   l_ret
    if (jsr(entry::obj_find_free, 0x0071C0, 0x0071C4, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_ret;                                           // BNE.S   l_ret
    move_b(mem_b(A1), obj_type_boss_arena_blocks, 12);               // MOVE.B  #obj_type_boss_arena_blocks,(A1)
    add_b(mem_b(event_routine), 2, 16);                              // ADDQ.B  #2,(event_routine).w
l_ret:                                                               // $0071CE
    return rts();                                                    // RTS
}

// $0071D0 events_zone_4_act_2_s2: from $2C00 $4CC and the boss; the music, the fight and
// the boss art are asked for again every frame until a slot is free.
void events_zone_4_act_2_s2() {
    cmp_w(mem_w(scrl), 0x2C00, 16);                                  // CMPI.W  #$2C00,(scrl).w
    if (bcs()) goto l_ret;                                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x4CC, 16);                   // MOVE.W  #$4CC,(bound_target_bottom).w
    if (jsr(entry::obj_find_free, 0x0071DE, 0x0071E2, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_music;                                         // BNE.S   l_music
    move_b(mem_b(A1), obj_type_boss5, 12);                           // MOVE.B  #obj_type_boss5,(A1)
    add_b(mem_b(event_routine), 2, 16);                              // ADDQ.B  #2,(event_routine).w
l_music:                                                             // $0071EC
    move_w(D0, sndreq_boss_music, 8);                                // MOVE.W  #sndreq_boss_music,D0
    if (jsr(entry::snd_request_a, 0x0071F0, 0x0071F4, 18)) return;   // BSR.W   snd_request_a
    move_b(mem_b(event_boss_active), 1, 16);                         // MOVE.B  #1,(event_boss_active).w
    moveq(D0, plc_boss, 4);                                          // MOVEQ   #plc_boss,D0
    return jmp(entry::plc_add, 10);                                  // BRA.W   plc_add
l_ret:                                                               // $007200
    return rts();                                                    // RTS
}

// $007244 events_zone_5_act_1.
void events_zone_5_act_1() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(event_routine), 12);                           // MOVE.B  (event_routine).w,D0
    move_w(D0, mem_w(idx_w(events_z5a1_state_table, D0)), 14);      // MOVE.W  events_z5a1_state_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z5a1_state_table, D0)), 14);   // JMP     events_z5a1_state_table(PC,D0.W)
}

// $00725A events_zone_5_act_1_s0: $800; from $1800 $510; from $1E00 state 2.
void events_zone_5_act_1_s0() {
    move_w(mem_w(bound_target_bottom), 0x800, 16);   // MOVE.W  #$800,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x1800, 16);                  // CMPI.W  #$1800,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    move_w(mem_w(bound_target_bottom), 0x510, 16);   // MOVE.W  #$510,(bound_target_bottom).w
    cmp_w(mem_w(scrl), 0x1E00, 16);                  // CMPI.W  #$1E00,(scrl).w
    if (bcs()) goto l_ret;                           // BCS.S   l_ret
    add_b(mem_b(event_routine), 2, 16);              // ADDQ.B  #2,(event_routine).w
l_ret:                                               // $00727A
    return rts();                                    // RTS
}

// $00727C events_zone_5_act_1_s2: from $1EB0 the falling floor and its art, once a slot
// is free.
void events_zone_5_act_1_s2() {
    cmp_w(mem_w(scrl), 0x1EB0, 16);                                  // CMPI.W  #$1EB0,(scrl).w
    if (bcs()) goto l_ret;                                           // BCS.S   l_ret
    if (jsr(entry::obj_find_free, 0x007284, 0x007288, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_ret;                                           // BNE.S   l_ret
    move_b(mem_b(A1), obj_type_falling_floor_row, 12);               // MOVE.B  #obj_type_falling_floor_row,(A1)
    add_b(mem_b(event_routine), 2, 16);                              // ADDQ.B  #2,(event_routine).w
    moveq(D0, plc_falling_floor, 4);                                 // MOVEQ   #plc_falling_floor,D0
    return jmp(entry::plc_add, 10);                                  // BRA.W   plc_add
l_ret:                                                               // $007298
    return rts();                                                    // RTS
}

// $00729A events_zone_5_act_1_s4: from $1F60 the boss (state 6 once made) and the fight;
// the left limit follows the camera every frame.
void events_zone_5_act_1_s4() {
    cmp_w(mem_w(scrl), 0x1F60, 16);                                  // CMPI.W  #$1F60,(scrl).w
    if (bcs()) goto l_lock;                                          // BCS.S   l_lock
    if (jsr(entry::obj_find_free, 0x0072A2, 0x0072A6, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_fight;                                         // BNE.S   l_fight
    move_b(mem_b(A1), obj_type_boss6, 12);                           // MOVE.B  #obj_type_boss6,(A1)
    add_b(mem_b(event_routine), 2, 16);                              // ADDQ.B  #2,(event_routine).w
l_fight:                                                             // $0072B0
    move_b(mem_b(event_boss_active), 1, 16);                         // MOVE.B  #1,(event_boss_active).w
l_lock:                                                              // $0072B6
    return jmp(entry::events_lock_left_0072C2, 10);                  // BRA.S   events_lock_left_0072C2
}

// $0072B8 events_zone_5_act_1_s6: the left lock holds only left of $2050.
void events_zone_5_act_1_s6() {
    cmp_w(mem_w(scrl), 0x2050, 16);                           // CMPI.W  #$2050,(scrl).w
    if (bcs()) return tail(entry::events_lock_left_0072C2);   // BCS.S   events_lock_left_0072C2
    return rts();                                             // RTS
}

// $0072CA events_zone_5_act_2.
void events_zone_5_act_2() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(event_routine), 12);                           // MOVE.B  (event_routine).w,D0
    move_w(D0, mem_w(idx_w(events_z5a2_state_table, D0)), 14);      // MOVE.W  events_z5a2_state_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(events_z5a2_state_table, D0)), 14);   // JMP     events_z5a2_state_table(PC,D0.W)
}

// $0072E2 events_zone_5_act_2_s0: from $2148 state 2 and the arena's art; then the lock.
void events_zone_5_act_2_s0() {
    cmp_w(mem_w(scrl), 0x2148, 16);                            // CMPI.W  #$2148,(scrl).w
    if (bcs()) goto l_lock;                                    // BCS.S   l_lock
    add_b(mem_b(event_routine), 2, 16);                        // ADDQ.B  #2,(event_routine).w
    moveq(D0, plc_final_boss, 4);                              // MOVEQ   #plc_final_boss,D0
    if (jsr(entry::plc_add, 0x0072F0, 0x0072F4, 18)) return;   // BSR.W   plc_add
l_lock:                                                        // $0072F4
    return jmp(entry::events_lock_left_0072C2, 10);            // BRA.S   events_lock_left_0072C2
}

// $0072F6 events_zone_5_act_2_s2: from $2300 the final boss and the fight, once a slot is
// free; then the lock.
void events_zone_5_act_2_s2() {
    cmp_w(mem_w(scrl), 0x2300, 16);                                  // CMPI.W  #$2300,(scrl).w
    if (bcs()) goto l_lock;                                          // BCS.S   l_lock
    if (jsr(entry::obj_find_free, 0x0072FE, 0x007302, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_lock;                                          // BNE.S   l_lock
    move_b(mem_b(A1), obj_type_final_boss, 12);                      // MOVE.B  #obj_type_final_boss,(A1)
    add_b(mem_b(event_routine), 2, 16);                              // ADDQ.B  #2,(event_routine).w
    move_b(mem_b(event_boss_active), 1, 16);                         // MOVE.B  #1,(event_boss_active).w
l_lock:                                                              // $007312
    return jmp(entry::events_lock_left_0072C2, 10);                  // BRA.S   events_lock_left_0072C2
}

// $007314 events_zone_5_act_2_s4: from $2450 state 6; then the lock.
void events_zone_5_act_2_s4() {
    cmp_w(mem_w(scrl), 0x2450, 16);                   // CMPI.W  #$2450,(scrl).w
    if (bcs()) goto l_lock;                           // BCS.S   l_lock
    add_b(mem_b(event_routine), 2, 16);               // ADDQ.B  #2,(event_routine).w
l_lock:                                               // $007320
    return jmp(entry::events_lock_left_0072C2, 10);   // BRA.S   events_lock_left_0072C2
}

// $007324 events_zone_5_act_2_s8: the lock, after the final boss moved the state on.
void events_zone_5_act_2_s8() {
    return jmp(entry::events_lock_left_0072C2, 10);   // BRA.S   events_lock_left_0072C2
}

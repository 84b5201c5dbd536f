// pal_cycle.cpp — the zone and title palette cycles ($00193C-$001B65): the zone
// dispatcher and zone routines A to E, the title's cycle and the four-frame cycle it
// shares with routine A.
//
// A timed cycle counts pal_cycle_timer down each call and steps when it goes negative,
// reloading it (reload r: a step every r + 1 calls). The three-phase turns of routine
// B's second cycle and of routine E's rotation: p = (phase & 3) + direction; a negative
// sum becomes 2, any other sum of 3 or more 0 (forward 0, 1, 2, 0; backward 0, 2, 1, 0).
// Colour n of a buffer is written at pal_colour(buffer, n).
#include "game_ram.h"   // zone, pal_current, act, pal_alt_current, ...
#include "kit.h"
#include "screens/palettes.h"

using namespace kit;

// $00193C pal_cycle_zone: jumps to the routine of `zone` through pal_cycle_zone_table.
void pal_cycle_zone() {
    moveq(D2, 0, 4);                                             // MOVEQ   #0,D2
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_b(D0, mem_b(zone), 12);                                 // MOVE.B  (zone).w,D0
    add_w(D0, D0, 4);                                            // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(pal_cycle_zone_table, D0)), 14);      // MOVE.W  pal_cycle_zone_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(pal_cycle_zone_table, D0)), 14);   // JMP     pal_cycle_zone_table(PC,D0.W)
}

// $00195C pal_cycle_title: the title's four frames into colours 40-43.
void pal_cycle_title() {
    lea(A0, pal_cycle_title_frames, 12);     // LEA     (pal_cycle_title_frames).l,A0
    return jmp(entry::pal_cycle_quad, 10);   // BRA.S   pal_cycle_quad
}

// $001964 pal_cycle_zone_a: routine A's four frames into colours 40-43.
void pal_cycle_zone_a() {
    lea(A0, pal_cycle_a_frames, 12);      // LEA     (pal_cycle_a_frames).l,A0
    return tail(entry::pal_cycle_quad);   // (falls into pal_cycle_quad)
}

// $00196A pal_cycle_quad: every 6th call the frame (pal_cycle_index & 3) of the table at
// A0, 4 words, into colours 40-43 of pal_current; the index counts on as a word.
void pal_cycle_quad() {
    sub_w(mem_w(pal_cycle_timer), 1, 16);                    // SUBQ.W  #1,(pal_cycle_timer).w
    if (bpl()) return tail(entry::game_shared_rts_001990);   // BPL.S   game_shared_rts_001990
    move_w(mem_w(pal_cycle_timer), 5, 16);                   // MOVE.W  #5,(pal_cycle_timer).w
    move_w(D0, mem_w(pal_cycle_index), 12);                  // MOVE.W  (pal_cycle_index).w,D0
    add_w(mem_w(pal_cycle_index), 1, 16);                    // ADDQ.W  #1,(pal_cycle_index).w
    and_w(D0, 3, 8);                                         // ANDI.W  #3,D0
    lsl_w(D0, 3, 12);                                        // LSL.W   #3,D0
    lea(A1, abs_w(pal_colour(pal_current, 40)), 8);          // LEA     (pal_current+$50).w,A1
    move_l(mem_l(postinc(A1)), mem_l(idx_w(A0, D0)), 26);    // MOVE.L  (A0,D0.W),(A1)+
    move_l(mem_l(A1), mem_l(idx_w(A0, D0, 4)), 26);          // MOVE.L  4(A0,D0.W),(A1)
    return tail(entry::game_shared_rts_001990);              // (falls into game_shared_rts_001990)
}

// $001992 pal_cycle_zone_b: routine B's first cycle, every 3rd call: frame
// (pal_cycle_index & 3) of the act's table; then the second cycle.
void pal_cycle_zone_b() {
    sub_w(mem_w(pal_cycle_timer), 1, 16);                   // SUBQ.W  #1,(pal_cycle_timer).w
    if (bpl()) return tail(entry::pal_cycle_zone_b_flow);   // BPL.S   pal_cycle_zone_b_flow
    move_w(mem_w(pal_cycle_timer), 2, 16);                  // MOVE.W  #2,(pal_cycle_timer).w
    lea(A0, pal_cycle_b_frames, 12);                        // LEA     (pal_cycle_b_frames).l,A0
    cmp_b(mem_b(act), 3, 16);                               // CMPI.B  #3,(act).w
    if (bne()) goto l_table;                                // BNE.S   l_table
    lea(A0, pal_cycle_b_frames_act3, 12);                   // LEA     (pal_cycle_b_frames_act3).l,A0
l_table:                                                    // $0019B2
    move_w(D0, mem_w(pal_cycle_index), 12);                 // MOVE.W  (pal_cycle_index).w,D0
    add_w(mem_w(pal_cycle_index), 1, 16);                   // ADDQ.W  #1,(pal_cycle_index).w
    and_w(D0, 3, 8);                                        // ANDI.W  #3,D0
    lsl_w(D0, 3, 12);                                       // LSL.W   #3,D0
    return tail(entry::pal_cycle_zone_b_copy);              // (falls into pal_cycle_zone_b_copy)
}

// $0019C0 pal_cycle_zone_b_copy: the 4 words at A0 + D0.w into colours 43-46 of
// pal_current and of pal_alt_current.
void pal_cycle_zone_b_copy() {
    lea(A1, abs_w(pal_colour(pal_current, 43)), 8);         // LEA     (pal_current+$56).w,A1
    move_l(mem_l(postinc(A1)), mem_l(idx_w(A0, D0)), 26);   // MOVE.L  (A0,D0.W),(A1)+
    move_l(mem_l(A1), mem_l(idx_w(A0, D0, 4)), 26);         // MOVE.L  4(A0,D0.W),(A1)
    lea(A1, abs_w(pal_colour(pal_alt_current, 43)), 8);     // LEA     (pal_alt_current+$56).w,A1
    move_l(mem_l(postinc(A1)), mem_l(idx_w(A0, D0)), 26);   // MOVE.L  (A0,D0.W),(A1)+
    move_l(mem_l(A1), mem_l(idx_w(A0, D0, 4)), 26);         // MOVE.L  4(A0,D0.W),(A1)
    return tail(entry::pal_cycle_zone_b_flow);              // (falls into pal_cycle_zone_b_flow)
}

// $0019D8 pal_cycle_zone_b_flow: routine B's second cycle steps on the frames whose
// mask byte is non-zero; D1 = +1, or -1 while path_group_active is set.
void pal_cycle_zone_b_flow() {
    move_w(D0, mem_w(level_frames), 12);                         // MOVE.W  (level_frames).w,D0
    and_w(D0, 7, 8);                                             // ANDI.W  #7,D0
    move_b(D0, mem_b(idx_w(pal_cycle_b_flow_mask, D0)), 14);     // MOVE.B  pal_cycle_b_flow_mask(PC,D0.W),D0
    if (beq()) return tail(entry::game_shared_rts_001A3A);       // BEQ.S   game_shared_rts_001A3A
    moveq(D1, 1, 4);                                             // MOVEQ   #1,D1
    tst_b(mem_b(path_group_active), 12);                         // TST.B   (path_group_active).w
    if (beq()) return tail(entry::pal_cycle_zone_b_flow_step);   // BEQ.S   pal_cycle_zone_b_flow_step
    moveq(D1, -1, 4);                                            // MOVEQ   #-1,D1
    return tail(entry::pal_cycle_zone_b_flow_step);              // (falls into pal_cycle_zone_b_flow_step)
}

// $0019F0 pal_cycle_zone_b_flow_step: the word phase at pal_cycle_slots turned by D1.w,
// then its 3 words into colours 59-61 of pal_current and of pal_alt_current.
void pal_cycle_zone_b_flow_step() {
    move_w(D0, mem_w(pal_cycle_slots), 12);                 // MOVE.W  (pal_cycle_slots).w,D0
    and_w(D0, 3, 8);                                        // ANDI.W  #3,D0
    add_w(D0, D1, 4);                                       // ADD.W   D1,D0
    cmp_w(D0, 3, 8);                                        // CMPI.W  #3,D0
    if (bcs()) goto l_phase;                                // BCS.S   l_phase
    move_w(D1, D0, 4);                                      // MOVE.W  D0,D1
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    tst_w(D1, 4);                                           // TST.W   D1
    if (bpl()) goto l_phase;                                // BPL.S   l_phase
    moveq(D0, 2, 4);                                        // MOVEQ   #2,D0
l_phase:                                                    // $001A0A
    move_w(mem_w(pal_cycle_slots), D0, 12);                 // MOVE.W  D0,(pal_cycle_slots).w
    add_w(D0, D0, 4);                                       // ADD.W   D0,D0
    move_w(D1, D0, 4);                                      // MOVE.W  D0,D1
    add_w(D0, D0, 4);                                       // ADD.W   D0,D0
    add_w(D0, D1, 4);                                       // ADD.W   D1,D0
    lea(A0, pal_cycle_b_flow_colours, 12);                  // LEA     (pal_cycle_b_flow_colours).l,A0
    lea(A1, abs_w(pal_colour(pal_current, 59)), 8);         // LEA     (pal_current+$76).w,A1
    move_l(mem_l(postinc(A1)), mem_l(idx_w(A0, D0)), 26);   // MOVE.L  (A0,D0.W),(A1)+
    move_w(mem_w(A1), mem_w(idx_w(A0, D0, 4)), 18);         // MOVE.W  4(A0,D0.W),(A1)
    lea(A0, pal_cycle_b_flow_alt_colours, 12);              // LEA     (pal_cycle_b_flow_alt_colours).l,A0
    lea(A1, abs_w(pal_colour(pal_alt_current, 59)), 8);     // LEA     (pal_alt_current+$76).w,A1
    move_l(mem_l(postinc(A1)), mem_l(idx_w(A0, D0)), 26);   // MOVE.L  (A0,D0.W),(A1)+
    move_w(mem_w(A1), mem_w(idx_w(A0, D0, 4)), 18);         // MOVE.W  4(A0,D0.W),(A1)
    return tail(entry::game_shared_rts_001A3A);             // (falls into game_shared_rts_001A3A)
}

// $001A46 pal_cycle_zone_c: every 8th call phase p = index + 1 (0 from 6 on): its first
// word into colour 43, its other two into colours 45 and 46.
void pal_cycle_zone_c() {
    sub_w(mem_w(pal_cycle_timer), 1, 16);                 // SUBQ.W  #1,(pal_cycle_timer).w
    if (bpl()) goto l_done;                               // BPL.S   l_done
    move_w(mem_w(pal_cycle_timer), 7, 16);                // MOVE.W  #7,(pal_cycle_timer).w
    move_w(D0, mem_w(pal_cycle_index), 12);               // MOVE.W  (pal_cycle_index).w,D0
    add_w(D0, 1, 4);                                      // ADDQ.W  #1,D0
    cmp_w(D0, 6, 8);                                      // CMPI.W  #6,D0
    if (bcs()) goto l_phase;                              // BCS.S   l_phase
    moveq(D0, 0, 4);                                      // MOVEQ   #0,D0
l_phase:                                                  // $001A60
    move_w(mem_w(pal_cycle_index), D0, 12);               // MOVE.W  D0,(pal_cycle_index).w
    move_w(D1, D0, 4);                                    // MOVE.W  D0,D1
    add_w(D1, D1, 4);                                     // ADD.W   D1,D1
    add_w(D0, D1, 4);                                     // ADD.W   D1,D0
    add_w(D0, D0, 4);                                     // ADD.W   D0,D0
    lea(A0, pal_cycle_c_colours, 12);                     // LEA     (pal_cycle_c_colours).l,A0
    lea(A1, abs_w(pal_colour(pal_current, 43)), 8);       // LEA     (pal_current+$56).w,A1
    move_w(mem_w(A1), mem_w(idx_w(A0, D0)), 18);          // MOVE.W  (A0,D0.W),(A1)
    move_l(mem_l(A1 + 4), mem_l(idx_w(A0, D0, 2)), 30);   // MOVE.L  2(A0,D0.W),4(A1)
l_done:                                                   // $001A80
    return rts();                                         // RTS
}

// $001A82 pal_cycle_zone_d: every 6th call frame p = index & 3: 4 words into colours
// 55-58, then a pair into colours 59 and 61.
void pal_cycle_zone_d() {
    sub_w(mem_w(pal_cycle_timer), 1, 16);                   // SUBQ.W  #1,(pal_cycle_timer).w
    if (bpl()) goto l_done;                                 // BPL.S   l_done
    move_w(mem_w(pal_cycle_timer), 5, 16);                  // MOVE.W  #5,(pal_cycle_timer).w
    move_w(D0, mem_w(pal_cycle_index), 12);                 // MOVE.W  (pal_cycle_index).w,D0
    add_w(mem_w(pal_cycle_index), 1, 16);                   // ADDQ.W  #1,(pal_cycle_index).w
    and_w(D0, 3, 8);                                        // ANDI.W  #3,D0
    move_w(D1, D0, 4);                                      // MOVE.W  D0,D1
    lsl_w(D0, 3, 12);                                       // LSL.W   #3,D0
    lea(A0, pal_cycle_d_colours, 12);                       // LEA     (pal_cycle_d_colours).l,A0
    lea(A1, abs_w(pal_colour(pal_current, 55)), 8);         // LEA     (pal_current+$6E).w,A1
    move_l(mem_l(postinc(A1)), mem_l(idx_w(A0, D0)), 26);   // MOVE.L  (A0,D0.W),(A1)+
    move_l(mem_l(A1), mem_l(idx_w(A0, D0, 4)), 26);         // MOVE.L  4(A0,D0.W),(A1)
    lsl_w(D1, 2, 10);                                       // LSL.W   #2,D1
    lea(A0, pal_cycle_d_pair_colours, 12);                  // LEA     (pal_cycle_d_pair_colours).l,A0
    lea(A1, abs_w(pal_colour(pal_current, 59)), 8);         // LEA     (pal_current+$76).w,A1
    move_w(mem_w(A1), mem_w(idx_w(A0, D1)), 18);            // MOVE.W  (A0,D1.W),(A1)
    move_w(mem_w(A1 + 4), mem_w(idx_w(A0, D1, 2)), 22);     // MOVE.W  2(A0,D1.W),4(A1)
l_done:                                                     // $001AC6
    return rts();                                           // RTS
}

// $001AC8 pal_cycle_zone_e: the act's cycle list, one {timer, phase} pair of
// pal_cycle_slots per entry; then the rotation of colours 44-46 (every 2nd call in
// act 0, every call in the other acts), backward unless path_group_active is set.
void pal_cycle_zone_e() {
    lea(A0, pal_cycle_e_list_act0, 12);                     // LEA     (pal_cycle_e_list_act0).l,A0
    tst_b(mem_b(act), 12);                                  // TST.B   (act).w
    if (beq()) goto l_list;                                 // BEQ.S   l_list
    lea(A0, pal_cycle_e_list, 12);                          // LEA     (pal_cycle_e_list).l,A0
l_list:                                                     // $001ADA
    lea(A1, abs_w(pal_cycle_slots), 8);                     // LEA     (pal_cycle_slots).w,A1
    move_w(D1, mem_w(postinc(A0)), 8);                      // MOVE.W  (A0)+,D1
l_entry:                                                    // $001AE0
    sub_b(mem_b(A1), 1, 12);                                // SUBQ.B  #1,(A1)
    if (bpl()) goto l_next;                                 // BPL.S   l_next
    move_b(mem_b(A1), mem_b(A0), 12);                       // MOVE.B  (A0),(A1)
    move_b(D0, mem_b(A1 + 1), 12);                          // MOVE.B  1(A1),D0
    add_b(D0, 1, 4);                                        // ADDQ.B  #1,D0
    cmp_b(D0, mem_b(A0 + cycle_entry_phases), 12);          // CMP.B   1(A0),D0
    if (bcs()) goto l_phase;                                // BCS.S   l_phase
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
l_phase:                                                    // $001AF4
    move_b(mem_b(A1 + 1), D0, 12);                          // MOVE.B  D0,1(A1)
    and_w(D0, 0x0F, 8);                                     // ANDI.W  #$F,D0
    add_w(D0, D0, 4);                                       // ADD.W   D0,D0
    move_w(A2, mem_w(A0 + cycle_entry_table), 12);          // MOVEA.W 2(A0),A2
    move_w(A3, mem_w(A0 + cycle_entry_dest), 12);           // MOVEA.W 4(A0),A3
    move_w(mem_w(A3), mem_w(idx_w(A2, D0)), 18);            // MOVE.W  (A2,D0.W),(A3)
l_next:                                                     // $001B0A
    add_w(A0, cycle_entry_size, 8);                         // ADDQ.W  #6,A0
    add_w(A1, 2, 8);                                        // ADDQ.W  #2,A1
    if (dbf(D1)) goto l_entry;                              // DBF     D1,l_entry
    sub_w(mem_w(pal_cycle_timer), 1, 16);                   // SUBQ.W  #1,(pal_cycle_timer).w
    if (bpl()) goto l_done;                                 // BPL.S   l_done
    lea(A0, pal_cycle_e_rotation, 12);                      // LEA     (pal_cycle_e_rotation).l,A0
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    tst_b(mem_b(act), 12);                                  // TST.B   (act).w
    if (bne()) goto l_reload;                               // BNE.S   l_reload
    lea(A0, pal_cycle_e_rotation_act0, 12);                 // LEA     (pal_cycle_e_rotation_act0).l,A0
    moveq(D0, 1, 4);                                        // MOVEQ   #1,D0
l_reload:                                                   // $001B2E
    move_w(mem_w(pal_cycle_timer), D0, 12);                 // MOVE.W  D0,(pal_cycle_timer).w
    moveq(D1, -1, 4);                                       // MOVEQ   #-1,D1
    tst_b(mem_b(path_group_active), 12);                    // TST.B   (path_group_active).w
    if (beq()) goto l_turn;                                 // BEQ.S   l_turn
    moveq(D1, 1, 4);                                        // MOVEQ   #1,D1
l_turn:                                                     // $001B3C
    move_w(D0, mem_w(pal_cycle_index), 12);                 // MOVE.W  (pal_cycle_index).w,D0
    and_w(D0, 3, 8);                                        // ANDI.W  #3,D0
    add_w(D0, D1, 4);                                       // ADD.W   D1,D0
    if (bpl()) goto l_range;                                // BPL.S   l_range
    moveq(D0, 2, 4);                                        // MOVEQ   #2,D0
l_range:                                                    // $001B4A
    cmp_w(D0, 3, 8);                                        // CMPI.W  #3,D0
    if (bcs()) goto l_phase_set;                            // BCS.S   l_phase_set
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
l_phase_set:                                                // $001B52
    move_w(mem_w(pal_cycle_index), D0, 12);                 // MOVE.W  D0,(pal_cycle_index).w
    add_w(D0, D0, 4);                                       // ADD.W   D0,D0
    lea(A1, abs_w(pal_colour(pal_current, 44)), 8);         // LEA     (pal_current+$58).w,A1
    move_l(mem_l(postinc(A1)), mem_l(idx_w(A0, D0)), 26);   // MOVE.L  (A0,D0.W),(A1)+
    move_w(mem_w(A1), mem_w(idx_w(A0, D0, 4)), 18);         // MOVE.W  4(A0,D0.W),(A1)
l_done:                                                     // $001B64
    return rts();                                           // RTS
}

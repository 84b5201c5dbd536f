// obj_layout.cpp — object placement from the level layout: two cursors into the zone and
// act's list follow the camera's 128-pixel column, and every entry that enters the window
// C - $80 <= x < C + $280 is created in a free dynamic slot.
//
// Registers in the scans: A0 cursor, A2 = respawn_flags, D2.b respawn number of the entry
// being placed, D6.w scan limit.
#include "game_ram.h"   // zone, scrl
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $00D8DA objlayout_run: objlayout_init or objlayout_update through the routine table.
void objlayout_run() {
    if (scene_hook(entry::objlayout_run.addr)) return;              // (widened only, not in the game: the scene renderer's hook; changes: flow -> return)
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(objlayout_routine)), 12);                // MOVE.B  (objlayout_routine).w,D0
    move_w(D0, mem_w(idx_w(objlayout_routine_table, D0)), 14);      // MOVE.W  objlayout_routine_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(objlayout_routine_table, D0)), 14);   // JMP     objlayout_routine_table(PC,D0.W)
}

// $00D8EC objlayout_init: the cursors of the zone and act's lists, both counts 1.
void objlayout_init() {
    add_b(mem_b(abs_w(objlayout_routine)), 2, 16);     // ADDQ.B  #2,(objlayout_routine).w
    move_w(D0, mem_w(abs_w(zone)), 12);                // MOVE.W  (zone).w,D0
    lsl_b(D0, 6, 18);                                  // LSL.B   #6,D0
    lsr_w(D0, 4, 14);                                  // LSR.W   #4,D0
    lea(A0, objlayout_table, 12);                      // LEA     (objlayout_table).l,A0
    movea_l(A1, A0, 4);                                // MOVEA.L A0,A1
    adda_w(A0, mem_w(idx_w(A0, D0)), 18);              // ADDA.W  (A0,D0.W),A0
    move_l(mem_l(abs_w(objlayout_right)), A0, 16);     // MOVE.L  A0,(objlayout_right).w
    move_l(mem_l(abs_w(objlayout_left)), A0, 16);      // MOVE.L  A0,(objlayout_left).w
    adda_w(A1, mem_w(idx_w(A1, D0, 2)), 18);           // ADDA.W  2(A1,D0.W),A1
    move_l(mem_l(abs_w(objlayout_right2)), A1, 16);    // MOVE.L  A1,(objlayout_right2).w
    move_l(mem_l(abs_w(objlayout_left2)), A1, 16);     // MOVE.L  A1,(objlayout_left2).w
    move_w(mem_w(abs_w(respawn_flags)), 0x0101, 16);   // MOVE.W  #$101,(respawn_flags).w
    lea(A2, abs_w(respawn_bytes), 8);                  // LEA     (respawn_bytes).w,A2
    moveq(D0, respawn_clear_longs - 1, 4);             // MOVEQ   #$5E,D0
    return tail(entry::objlayout_init_cursors);        // (falls into objlayout_init_cursors)
}

// $00D924 objlayout_init_cursors: clears the respawn bytes, then moves both cursors over
// what lies left of the start window (nothing is placed here).
// short by 4 bytes: $00D97C-$00D97F, after these instructions, are not translated; nothing
// runs in their place.
void objlayout_init_cursors() {
l_clear:                                              // $00D924
    clr_l(mem_l(postinc(A2)), 20);                    // CLR.L   (A2)+
    if (dbf(D0)) goto l_clear;                        // DBF     D0,l_clear
    lea(A2, abs_w(respawn_flags), 8);                 // LEA     (respawn_flags).w,A2
    move_w(D6, mem_w(abs_w(scrl)), 12);               // MOVE.W  (scrl).w,D6
    sub_w(D6, 0x80, 8);                               // SUBI.W  #$80,D6
    if (bhs()) goto l_chunk;                          // BHS.S   l_chunk
    moveq(D6, 0, 4);                                  // MOVEQ   #0,D6
l_chunk:                                              // $00D93A
    and_w(D6, 0xFF80, 8);                             // ANDI.W  #$FF80,D6
    movea_l(A0, mem_l(abs_w(objlayout_right)), 16);   // MOVEA.L (objlayout_right).w,A0
l_right:                                              // $00D942
    cmp_w(D6, mem_w(A0), 8);                          // CMP.W   (A0),D6
    if (bls()) goto l_right_done;                     // BLS.S   l_right_done
    tst_b(mem_b(A0 + layout_type), 12);               // TST.B   4(A0)
    if (bpl()) goto l_right_skip;                     // BPL.S   l_right_skip
    add_b(mem_b(A2), 1, 12);                          // ADDQ.B  #1,(A2)
l_right_skip:                                         // $00D94E
    add_w(A0, layout_entry_size, 8);                  // ADDQ.W  #6,A0
    bra();                                            // BRA.S   l_right
    goto l_right;
l_right_done:                                        // $00D952
    move_l(mem_l(abs_w(objlayout_right)), A0, 16);   // MOVE.L  A0,(objlayout_right).w
    movea_l(A0, mem_l(abs_w(objlayout_left)), 16);   // MOVEA.L (objlayout_left).w,A0
    sub_w(D6, 0x80, 8);                              // SUBI.W  #$80,D6
    if (blo()) goto l_left_done;                     // BLO.S   l_left_done
l_left:                                              // $00D960
    cmp_w(D6, mem_w(A0), 8);                         // CMP.W   (A0),D6
    if (bls()) goto l_left_done;                     // BLS.S   l_left_done
    tst_b(mem_b(A0 + layout_type), 12);              // TST.B   4(A0)
    if (bpl()) goto l_left_skip;                     // BPL.S   l_left_skip
    add_b(mem_b(A2 + 1), 1, 16);                     // ADDQ.B  #1,1(A2)
l_left_skip:                                         // $00D96E
    add_w(A0, layout_entry_size, 8);                 // ADDQ.W  #6,A0
    bra();                                           // BRA.S   l_left
    goto l_left;
l_left_done:                                                  // $00D972
    move_l(mem_l(abs_w(objlayout_left)), A0, 16);             // MOVE.L  A0,(objlayout_left).w
    move_w(mem_w(abs_w(objlayout_last_chunk)), 0xFFFF, 16);   // MOVE.W  #$FFFF,(objlayout_last_chunk).w
    return tail(entry::objlayout_update);                     // (falls into objlayout_update)
}

// $00D980 objlayout_update: one scan pair when the camera's 128-pixel column changed.
void objlayout_update() {
    // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, memory $FFD800-$FFEFFF, memory $FFF76E-$FFF777, memory
    // $FFFC00-$FFFCFF)
    if (scene_hook(entry::objlayout_update.addr)) return;
    lea(A2, abs_w(respawn_flags), 8);                    // LEA     (respawn_flags).w,A2
    moveq(D2, 0, 4);                                     // MOVEQ   #0,D2
    move_w(D6, mem_w(abs_w(scrl)), 12);                  // MOVE.W  (scrl).w,D6
    and_w(D6, 0xFF80, 8);                                // ANDI.W  #$FF80,D6
    cmp_w(D6, mem_w(abs_w(objlayout_last_chunk)), 12);   // CMP.W   (objlayout_last_chunk).w,D6
    if (beq()) goto l_return;                            // BEQ.W   l_return
    if (bge()) goto l_right_case;                        // BGE.S   l_right_case

    // Camera moved left: place at the left edge, take the right cursor back.
    move_w(mem_w(abs_w(objlayout_last_chunk)), D6, 12);                        // MOVE.W  D6,(objlayout_last_chunk).w
    movea_l(A0, mem_l(abs_w(objlayout_left)), 16);                             // MOVEA.L (objlayout_left).w,A0
    sub_w(D6, 0x80, 8);                                                        // SUBI.W  #$80,D6
    if (blo()) goto l_left_store;                                              // BLO.S   l_left_store
l_left_scan:                                                                   // $00D9A6
    cmp_w(D6, mem_w(A0 - layout_entry_size), 12);                              // CMP.W   -6(A0),D6
    if (bge()) goto l_left_store;                                              // BGE.S   l_left_store
    sub_w(A0, layout_entry_size, 8);                                           // SUBQ.W  #6,A0
    tst_b(mem_b(A0 + layout_type), 12);                                        // TST.B   4(A0)
    if (bpl()) goto l_left_spawn;                                              // BPL.S   l_left_spawn
    sub_b(mem_b(A2 + 1), 1, 16);                                               // SUBQ.B  #1,1(A2)
    move_b(D2, mem_b(A2 + 1), 12);                                             // MOVE.B  1(A2),D2
l_left_spawn:                                                                  // $00D9BC
    if (bsr(entry::objlayout_check_respawn, 0x00D9BC, 0x00D9C0, 18)) return;   // BSR.W objlayout_check_respawn
    if (bne()) goto l_left_no_slot;                                            // BNE.S   l_left_no_slot
    sub_w(A0, layout_entry_size, 8);                                           // SUBQ.W  #6,A0
    bra();                                                                     // BRA.S   l_left_scan
    goto l_left_scan;
l_left_no_slot:                                                 // $00D9C6
    tst_b(mem_b(A0 + layout_type), 12);                         // TST.B   4(A0)
    if (bpl()) goto l_left_give_back;                           // BPL.S   l_left_give_back
    add_b(mem_b(A2 + 1), 1, 16);                                // ADDQ.B  #1,1(A2)
l_left_give_back:                                               // $00D9D0
    add_w(A0, layout_entry_size, 8);                            // ADDQ.W  #6,A0
l_left_store:                                                   // $00D9D2
    move_l(mem_l(abs_w(objlayout_left)), A0, 16);               // MOVE.L  A0,(objlayout_left).w
    movea_l(A0, mem_l(abs_w(objlayout_right)), 16);             // MOVEA.L (objlayout_right).w,A0
    add_w(D6, 0x300, 8);                                        // ADDI.W  #$300,D6
l_right_back:                                                   // $00D9DE
    cmp_w(D6, mem_w(A0 - layout_entry_size), 12);               // CMP.W   -6(A0),D6
    if (bgt()) goto l_right_back_done;                          // BGT.S   l_right_back_done
    tst_b(mem_b(A0 - (layout_entry_size - layout_type)), 12);   // TST.B   -2(A0)
    if (bpl()) goto l_right_back_step;                          // BPL.S   l_right_back_step
    sub_b(mem_b(A2), 1, 12);                                    // SUBQ.B  #1,(A2)
l_right_back_step:                                              // $00D9EC
    sub_w(A0, layout_entry_size, 8);                            // SUBQ.W  #6,A0
    bra();                                                      // BRA.S   l_right_back
    goto l_right_back;
l_right_back_done:                                   // $00D9F0
    move_l(mem_l(abs_w(objlayout_right)), A0, 16);   // MOVE.L  A0,(objlayout_right).w
    return rts();                                    // RTS

    // Camera moved right: place at the right edge, let the left cursor pass behind.
l_right_case:                                                                  // $00D9F6
    move_w(mem_w(abs_w(objlayout_last_chunk)), D6, 12);                        // MOVE.W  D6,(objlayout_last_chunk).w
    movea_l(A0, mem_l(abs_w(objlayout_right)), 16);                            // MOVEA.L (objlayout_right).w,A0
    add_w(D6, 0x280, 8);                                                       // ADDI.W  #$280,D6
l_right_scan:                                                                  // $00DA02
    cmp_w(D6, mem_w(A0), 8);                                                   // CMP.W   (A0),D6
    if (bls()) goto l_right_store;                                             // BLS.S   l_right_store
    tst_b(mem_b(A0 + layout_type), 12);                                        // TST.B   4(A0)
    if (bpl()) goto l_right_spawn;                                             // BPL.S   l_right_spawn
    move_b(D2, mem_b(A2), 8);                                                  // MOVE.B  (A2),D2
    add_b(mem_b(A2), 1, 12);                                                   // ADDQ.B  #1,(A2)
l_right_spawn:                                                                 // $00DA10
    if (bsr(entry::objlayout_check_respawn, 0x00DA10, 0x00DA14, 18)) return;   // BSR.W objlayout_check_respawn
    if (beq()) goto l_right_scan;                                              // BEQ.S   l_right_scan
l_right_store:                                                                 // $00DA16
    move_l(mem_l(abs_w(objlayout_right)), A0, 16);                             // MOVE.L  A0,(objlayout_right).w
    movea_l(A0, mem_l(abs_w(objlayout_left)), 16);                             // MOVEA.L (objlayout_left).w,A0
    sub_w(D6, 0x300, 8);                                                       // SUBI.W  #$300,D6
    if (blo()) goto l_left_pass_done;                                          // BLO.S   l_left_pass_done
l_left_pass:                                                                   // $00DA24
    cmp_w(D6, mem_w(A0), 8);                                                   // CMP.W   (A0),D6
    if (bls()) goto l_left_pass_done;                                          // BLS.S   l_left_pass_done
    tst_b(mem_b(A0 + layout_type), 12);                                        // TST.B   4(A0)
    if (bpl()) goto l_left_pass_step;                                          // BPL.S   l_left_pass_step
    add_b(mem_b(A2 + 1), 1, 16);                                               // ADDQ.B  #1,1(A2)
l_left_pass_step:                                                              // $00DA32
    add_w(A0, layout_entry_size, 8);                                           // ADDQ.W  #6,A0
    bra();                                                                     // BRA.S   l_left_pass
    goto l_left_pass;
l_left_pass_done:                                   // $00DA36
    move_l(mem_l(abs_w(objlayout_left)), A0, 16);   // MOVE.L  A0,(objlayout_left).w
l_return:                                           // $00DA3A
    return rts();                                   // RTS
}

// $00DA3C objlayout_check_respawn: a remembered entry whose respawn bit is already set is
// passed over (A0 advanced, Z set); otherwise the bit is set and the entry placed.
void objlayout_check_respawn() {
    tst_b(mem_b(A0 + layout_type), 12);                     // TST.B   4(A0)
    if (bpl()) return tail(entry::objlayout_spawn_entry);   // BPL.S   objlayout_spawn_entry
    bset(mem_b(idx_w(A2, D2, 2)), 7, 22);                   // BSET    #7,2(A2,D2.W)
    if (beq()) return tail(entry::objlayout_spawn_entry);   // BEQ.S   objlayout_spawn_entry
    add_w(A0, layout_entry_size, 8);                        // ADDQ.W  #6,A0
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    return rts();                                           // RTS
}

// $00DA50 objlayout_spawn_entry: the entry at A0 becomes a new object in a free dynamic
// slot (Z set, A0 advanced), or nothing happens (Z clear, A0 unchanged).
// short by 2 bytes: $00DA8A-$00DA8B, after these instructions, are not translated; nothing
// runs in their place.
void objlayout_spawn_entry() {
    if (bsr(entry::obj_find_free, 0x00DA50, 0x00DA54, 18)) return;   // BSR.W obj_find_free
    if (bne()) goto l_return;                                        // BNE.S   l_return
    move_w(mem_w(A1 + obj_x), mem_w(postinc(A0)), 16);               // MOVE.W  (A0)+,8(A1)
    move_w(D0, mem_w(postinc(A0)), 8);                               // MOVE.W  (A0)+,D0
    move_w(D1, D0, 4);                                               // MOVE.W  D0,D1
    and_w(D0, 0x0FFF, 8);                                            // ANDI.W  #$FFF,D0
    move_w(mem_w(A1 + obj_y), D0, 12);                               // MOVE.W  D0,$C(A1)
    rol_w(D1, 2, 10);                                                // ROL.W   #2,D1
    and_b(D1, 3, 8);                                                 // ANDI.B  #3,D1
    move_b(mem_b(A1 + obj_draw_flags), D1, 12);                      // MOVE.B  D1,1(A1)
    move_b(mem_b(A1 + obj_status), D1, 12);                          // MOVE.B  D1,$22(A1)
    move_b(D0, mem_b(postinc(A0)), 8);                               // MOVE.B  (A0)+,D0
    if (bpl()) goto l_store_id;                                      // BPL.S   l_store_id
    and_b(D0, 0x7F, 8);                                              // ANDI.B  #$7F,D0
    move_b(mem_b(A1 + obj_respawn_slot), D2, 12);                    // MOVE.B  D2,$23(A1)
l_store_id:                                                          // $00DA80
    move_b(mem_b(A1 + obj_id), D0, 8);                               // MOVE.B  D0,(A1)
    move_b(mem_b(A1 + obj_variant), mem_b(postinc(A0)), 16);         // MOVE.B  (A0)+,$28(A1)
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
l_return:                                                            // $00DA88
    return rts();                                                    // RTS
}

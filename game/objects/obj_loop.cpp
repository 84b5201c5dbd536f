// obj_loop.cpp — the object loop, movement with and without gravity, deletion and the
// display queue.
#include "game_ram.h"
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// ---- Object loop ---------------------------------------------------------------------------

// $00D338 obj_run_all: every slot in order, or only the fixed slots while the player dies.
void obj_run_all() {
    lea(A0, abs_w(obj_table), 8);                    // LEA     (obj_table).w,A0
    moveq(D7, 0x7F, 4);                              // MOVEQ   #$7F,D7
    moveq(D0, 0, 4);                                 // MOVEQ   #0,D0
    cmp_b(mem_b(abs_w(player_routine)), 6, 16);      // CMPI.B  #6,(player_routine).w
    if (bhs()) return tail(entry::obj_run_frozen);   // BHS.S   obj_run_frozen
    return tail(entry::obj_run_loop);                // (falls into obj_run_loop)
}

// $00D348 obj_run_loop: D7.w + 1 slots from A0; each type's routine from obj_code_table.
void obj_run_loop() {
l_slot:                                                    // $00D348
    move_b(D0, mem_b(A0), 8);                              // MOVE.B  (A0),D0
    if (beq()) goto l_next;                                // BEQ.S   l_next
    add_w(D0, D0, 4);                                      // ADD.W   D0,D0
    add_w(D0, D0, 4);                                      // ADD.W   D0,D0
    movea_l(A1, mem_l(idx_w(obj_code_table, D0)), 18);     // MOVEA.L obj_code_table(PC,D0.W),A1
    if (jsr_dyn(A1.l(), 0x00D354, 0x00D356, 16)) return;   // JSR     (A1)
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
l_next:                                                    // $00D358
    lea(A0, A0 + obj_record_size, 8);                      // LEA     $40(A0),A0
    if (dbf(D7)) goto l_slot;                              // DBF     D7,l_slot
    return rts();                                          // RTS
}

// $00D362 obj_run_frozen: slots 0-31 run; slots 32-127 are only queued again when they
// were drawn in the last build.
void obj_run_frozen() {
    moveq(D7, 0x1F, 4);                                                  // MOVEQ   #$1F,D7
    if (bsr(entry::obj_run_loop, 0x00D364, 0x00D366, 18)) return;        // BSR.S obj_run_loop
    moveq(D7, 0x5F, 4);                                                  // MOVEQ   #$5F,D7
l_slot:                                                                  // $00D368
    moveq(D0, 0, 4);                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0), 8);                                            // MOVE.B  (A0),D0
    if (beq()) goto l_next;                                              // BEQ.S   l_next
    tst_b(mem_b(A0 + obj_draw_flags), 12);                               // TST.B   1(A0)
    if (bpl()) goto l_next;                                              // BPL.S   l_next
    if (bsr(entry::obj_queue_display, 0x00D374, 0x00D378, 18)) return;   // BSR.W obj_queue_display
l_next:                                                                  // $00D378
    lea(A0, A0 + obj_record_size, 8);                                    // LEA     $40(A0),A0
    if (dbf(D7)) goto l_slot;                                            // DBF     D7,l_slot
    return rts();                                                        // RTS
    // obj_code_table is indexed from $00D37E, inside this routine's last instructions: type
    // 0 has no entry, and type 1's long is the first one after the RTS.
    // followed by: data at $00D382
}

// ---- Movement ------------------------------------------------------------------------------

// $00D5B2 obj_move_fall: x += xvel << 8, y += yvel << 8 with the speed before gravity,
// then yvel += $38.
void obj_move_fall() {
    move_l(D2, mem_l(A0 + obj_x), 16);              // MOVE.L  8(A0),D2
    move_l(D3, mem_l(A0 + obj_y), 16);              // MOVE.L  $C(A0),D3
    move_w(D0, mem_w(A0 + obj_xvel), 12);           // MOVE.W  $10(A0),D0
    ext_l(D0, 4);                                   // EXT.L   D0
    asl_l(D0, 8, 24);                               // ASL.L   #8,D0
    add_l(D2, D0, 8);                               // ADD.L   D0,D2
    move_w(D0, mem_w(A0 + obj_yvel), 12);           // MOVE.W  $12(A0),D0
    add_w(mem_w(A0 + obj_yvel), obj_gravity, 20);   // ADDI.W  #$38,$12(A0)
    ext_l(D0, 4);                                   // EXT.L   D0
    asl_l(D0, 8, 24);                               // ASL.L   #8,D0
    add_l(D3, D0, 8);                               // ADD.L   D0,D3
    move_l(mem_l(A0 + obj_x), D2, 16);              // MOVE.L  D2,8(A0)
    move_l(mem_l(A0 + obj_y), D3, 16);              // MOVE.L  D3,$C(A0)
    return rts();                                   // RTS
}

// $00D5DE obj_move: x += xvel << 8, y += yvel << 8.
void obj_move() {
    move_l(D2, mem_l(A0 + obj_x), 16);      // MOVE.L  8(A0),D2
    move_l(D3, mem_l(A0 + obj_y), 16);      // MOVE.L  $C(A0),D3
    move_w(D0, mem_w(A0 + obj_xvel), 12);   // MOVE.W  $10(A0),D0
    ext_l(D0, 4);                           // EXT.L   D0
    asl_l(D0, 8, 24);                       // ASL.L   #8,D0
    add_l(D2, D0, 8);                       // ADD.L   D0,D2
    move_w(D0, mem_w(A0 + obj_yvel), 12);   // MOVE.W  $12(A0),D0
    ext_l(D0, 4);                           // EXT.L   D0
    asl_l(D0, 8, 24);                       // ASL.L   #8,D0
    add_l(D3, D0, 8);                       // ADD.L   D0,D3
    move_l(mem_l(A0 + obj_x), D2, 16);      // MOVE.L  D2,8(A0)
    move_l(mem_l(A0 + obj_y), D3, 16);      // MOVE.L  D3,$C(A0)
    return rts();                           // RTS
}

// ---- Display queue -------------------------------------------------------------------------

// $00D604 obj_queue_display: appends A0 to its draw level's queue unless that is full.
void obj_queue_display() {
    lea(A1, abs_w(display_queue), 8);                        // LEA     (display_queue).w,A1
    move_w(D0, mem_w(A0 + obj_draw_level), 12);              // MOVE.W  $18(A0),D0
    lsr_w(D0, 1, 8);                                         // LSR.W   #1,D0
    and_w(D0, 0x380, 8);                                     // ANDI.W  #$380,D0
    adda_w(A1, D0, 8);                                       // ADDA.W  D0,A1
    cmp_w(mem_w(A1), display_queue_full, 12);                // CMPI.W  #$7E,(A1)
    if (bhs()) return tail(entry::game_shared_rts_00D620);   // BHS.S   game_shared_rts_00D620
    add_w(mem_w(A1), 2, 12);                                 // ADDQ.W  #2,(A1)
    adda_w(A1, mem_w(A1), 12);                               // ADDA.W  (A1),A1
    move_w(mem_w(A1), A0, 8);                                // MOVE.W  A0,(A1)
    return tail(entry::game_shared_rts_00D620);              // (falls into the return at $00D620)
}

// $00D622 obj_queue_display_a1: the same for the record at A1, with A2 as the pointer.
void obj_queue_display_a1() {
    lea(A2, abs_w(display_queue), 8);                        // LEA     (display_queue).w,A2
    move_w(D0, mem_w(A1 + obj_draw_level), 12);              // MOVE.W  $18(A1),D0
    lsr_w(D0, 1, 8);                                         // LSR.W   #1,D0
    and_w(D0, 0x380, 8);                                     // ANDI.W  #$380,D0
    adda_w(A2, D0, 8);                                       // ADDA.W  D0,A2
    cmp_w(mem_w(A2), display_queue_full, 12);                // CMPI.W  #$7E,(A2)
    if (bhs()) return tail(entry::game_shared_rts_00D63E);   // BHS.S   game_shared_rts_00D63E
    add_w(mem_w(A2), 2, 12);                                 // ADDQ.W  #2,(A2)
    adda_w(A2, mem_w(A2), 12);                               // ADDA.W  (A2),A2
    move_w(mem_w(A2), A1, 8);                                // MOVE.W  A1,(A2)
    return tail(entry::game_shared_rts_00D63E);              // (falls into the return at $00D63E)
}

// ---- Deletion ------------------------------------------------------------------------------

// $00D640 obj_delete: clears the record at A0.
void obj_delete() {
    movea_l(A1, A0, 4);                  // MOVEA.L A0,A1
    return tail(entry::obj_delete_a1);   // (falls into obj_delete_a1)
}

// $00D642 obj_delete_a1: clears the record at A1.
void obj_delete_a1() {
    moveq(D1, 0, 4);                         // MOVEQ   #0,D1
    moveq(D0, obj_record_size / 4 - 1, 4);   // MOVEQ   #$F,D0
    return tail(entry::obj_delete_loop);     // (falls into obj_delete_loop)
}

// $00D646 obj_delete_loop: D1 to (A1)+, D0.w + 1 longs.
void obj_delete_loop() {
l_long:                                   // $00D646
    move_l(mem_l(postinc(A1)), D1, 12);   // MOVE.L  D1,(A1)+
    if (dbf(D0)) goto l_long;             // DBF     D0,l_long
    return rts();                         // RTS
}

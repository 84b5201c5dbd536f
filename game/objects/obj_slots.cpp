// obj_slots.cpp — the free-slot searches: Z set with the free record in A1, or Z clear
// with A1 = $FFF000 when none is free.
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $00DA8C obj_find_free: the first free dynamic slot (32-127).
void obj_find_free() {
    lea(A1, abs_w(obj_slots_dynamic), 8);        // LEA     (obj_slots_dynamic).w,A1
    move_w(D0, obj_dynamic_slot_count - 1, 8);   // MOVE.W  #$5F,D0
    return tail(entry::obj_find_free_loop);      // (falls into obj_find_free_loop)
}

// $00DA94 obj_find_free_loop: D0.w + 1 records from A1.
void obj_find_free_loop() {
l_test:                                                      // $00DA94
    tst_b(mem_b(A1), 8);                                     // TST.B   (A1)
    if (beq()) return tail(entry::game_shared_rts_00DAA0);   // BEQ.S   game_shared_rts_00DAA0
    lea(A1, A1 + obj_record_size, 8);                        // LEA     $40(A1),A1
    if (dbf(D0)) goto l_test;                                // DBF     D0,l_test
    return tail(entry::game_shared_rts_00DAA0);              // (falls into the return at $00DAA0)
}

// $00DAA2 obj_find_free_after: the first free record from the caller's own to the end of
// the table (fixed slots included).
void obj_find_free_after() {
    movea_l(A1, A0, 4);                                      // MOVEA.L A0,A1
    move_w(D0, obj_table_end & 0xFFFF, 8);                   // MOVE.W  #$F000,D0
    sub_w(D0, A0, 4);                                        // SUB.W   A0,D0
    lsr_w(D0, 6, 18);                                        // LSR.W   #6,D0
    sub_w(D0, 1, 4);                                         // SUBQ.W  #1,D0
    if (bcs()) return tail(entry::game_shared_rts_00DABC);   // BCS.S   game_shared_rts_00DABC
    return tail(entry::obj_find_free_after_loop);            // (falls into obj_find_free_after_loop)
}

// $00DAB0 obj_find_free_after_loop: the same loop, ending at its own return.
void obj_find_free_after_loop() {
l_test:                                                      // $00DAB0
    tst_b(mem_b(A1), 8);                                     // TST.B   (A1)
    if (beq()) return tail(entry::game_shared_rts_00DABC);   // BEQ.S   game_shared_rts_00DABC
    lea(A1, A1 + obj_record_size, 8);                        // LEA     $40(A1),A1
    if (dbf(D0)) goto l_test;                                // DBF     D0,l_test
    return tail(entry::game_shared_rts_00DABC);              // (falls into the return at $00DABC)
}

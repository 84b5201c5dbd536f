// timed_hazard.cpp — a row of hazards 16 pixels apart, each a phase later than its
// left neighbour, that take their frame from sync_anim0_frame and hurt only on frame 0.
// The placed object (the parent) spawns the copies and removes the row out of range.
#include "hazards/timed_hazard.h"
#include "game_ram.h"   // sync_anim0_frame, scrl
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/bridge.h"

using namespace kit;

// $007CA2 obj_timed_hazard: routine 0 timed_hazard_init, 2 timed_hazard_run, 8
// timed_hazard_member.
void obj_timed_hazard() {
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(hazard_routines, D0)), 14);      // MOVE.W  hazard_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(hazard_routines, D1)), 14);   // JMP     hazard_routines(PC,D1.W)
}

// $007CBA timed_hazard_init: the parent's fields; with a variant of 2 or more the row
// starts (variant >> 1) x 16 pixels to its left.
void timed_hazard_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                     // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), hazard_map, 24);        // MOVE.L  #hazard_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), hazard_tile_base, 16);   // MOVE.W  #$4398,$02(A0)
    move_b(mem_b(A0 + obj_status), 7, 16);                     // MOVE.B  #7,$22(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                 // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                 // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                 // MOVE.B  #8,$19(A0)
    move_w(D2, mem_w(A0 + obj_y), 12);                         // MOVE.W  $0C(A0),D2
    move_w(D3, mem_w(A0 + obj_x), 12);                         // MOVE.W  $08(A0),D3
    move_b(D4, mem_b(A0 + obj_id), 12);                        // MOVE.B  0(A0),D4
    lea(A2, A0 + row_count, 8);                                // LEA     $28(A0),A2
    moveq(D1, 0, 4);                                           // MOVEQ   #0,D1
    move_b(D1, mem_b(A2), 8);                                  // MOVE.B  (A2),D1
    move_b(mem_b(postinc(A2)), 0, 12);                         // MOVE.B  #0,(A2)+
    move_w(D0, D1, 4);                                         // MOVE.W  D1,D0
    lsr_w(D0, 1, 8);                                           // LSR.W   #1,D0
    lsl_w(D0, 4, 14);                                          // LSL.W   #4,D0
    sub_w(D3, D0, 4);                                          // SUB.W   D0,D3
    sub_b(D1, 2, 4);                                           // SUBQ.B  #2,D1
    if (bcs()) return tail(entry::timed_hazard_run);           // BCS.S   timed_hazard_run
    moveq(D6, 0, 4);                                           // MOVEQ   #0,D6
    return tail(entry::timed_hazard_spawn);                    // (falls into the spawn loop)
}

// $007D0A timed_hazard_spawn: one copy at D3 with phase D6; the parent takes the next
// place when it is its own.
void timed_hazard_spawn() {
    if (bsr(entry::obj_find_free, 0x007D0A, 0x007D0E, 18)) return;        // BSR.W   obj_find_free
    if (bne()) return tail(entry::timed_hazard_run);                      // BNE.S   timed_hazard_run
    add_b(mem_b(A0 + row_count), 1, 16);                                  // ADDQ.B  #1,$28(A0)
    move_w(D5, A1, 4);                                                    // MOVE.W  A1,D5
    sub_w(D5, slot_base_low, 8);                                          // SUBI.W  #$D000,D5
    lsr_w(D5, 6, 18);                                                     // LSR.W   #6,D5
    and_w(D5, 0x7F, 8);                                                   // ANDI.W  #$7F,D5
    move_b(mem_b(postinc(A2)), D5, 8);                                    // MOVE.B  D5,(A2)+
    move_b(mem_b(A1 + obj_routine), hazard_routine_copy, 16);             // MOVE.B  #8,$24(A1)
    move_b(mem_b(A1 + obj_id), D4, 12);                                   // MOVE.B  D4,0(A1)
    move_w(mem_w(A1 + obj_y), D2, 12);                                    // MOVE.W  D2,$0C(A1)
    move_w(mem_w(A1 + obj_x), D3, 12);                                    // MOVE.W  D3,$08(A1)
    move_l(mem_l(A1 + obj_sprite_map), mem_l(A0 + obj_sprite_map), 28);   // MOVE.L  $04(A0),$04(A1)
    move_w(mem_w(A1 + obj_tile_base), hazard_tile_base, 16);              // MOVE.W  #$4398,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                            // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                            // MOVE.B  #3,$18(A1)
    move_b(mem_b(A1 + obj_draw_width), 8, 16);                            // MOVE.B  #8,$19(A1)
    move_b(mem_b(A1 + hazard_phase), D6, 12);                             // MOVE.B  D6,$3E(A1)
    add_b(D6, 1, 4);                                                      // ADDQ.B  #1,D6
    and_b(D6, 7, 8);                                                      // ANDI.B  #7,D6
    add_w(D3, 0x10, 8);                                                   // ADDI.W  #$10,D3
    cmp_w(D3, mem_w(A0 + obj_x), 12);                                     // CMP.W   $08(A0),D3
    if (bne()) return tail(entry::timed_hazard_spawn_next);               // BNE.S   timed_hazard_spawn_next
    move_b(mem_b(A0 + hazard_phase), D6, 12);                             // MOVE.B  D6,$3E(A0)
    add_b(D6, 1, 4);                                                      // ADDQ.B  #1,D6
    and_b(D6, 7, 8);                                                      // ANDI.B  #7,D6
    add_w(D3, 0x10, 8);                                                   // ADDI.W  #$10,D3
    add_b(mem_b(A0 + row_count), 1, 16);                                  // ADDQ.B  #1,$28(A0)
    return tail(entry::timed_hazard_spawn_next);                          // (falls into the loop's end)
}

// $007D78 timed_hazard_spawn_next: the next copy while the count lasts.
void timed_hazard_spawn_next() {
    if (dbf(D1)) return tail(entry::timed_hazard_spawn);   // DBF     D1,timed_hazard_spawn
    return tail(entry::timed_hazard_run);                  // (falls into the parent's frame)
}

// $007D7C timed_hazard_run: the parent's frame and touch, display, range.
void timed_hazard_run() {
    if (bsr(entry::timed_hazard_phase, 0x007D7C, 0x007D80, 18)) return;   // BSR.W   timed_hazard_phase
    if (bsr(entry::obj_queue_display, 0x007D80, 0x007D84, 18)) return;    // BSR.W   obj_queue_display
    return jmp(entry::timed_hazard_check_range, 10);                      // BRA.W   timed_hazard_check_range
}

// $007D88 timed_hazard_phase: map_frame = (sync_anim0_frame + phase) & 7, harmful
// (touch_type $84) on frame 0 only.
void timed_hazard_phase() {
    move_b(mem_b(A0 + obj_touch_type), 0, 16);                   // MOVE.B  #0,$20(A0)
    move_b(D0, mem_b(abs_w(sync_anim0_frame)), 12);              // MOVE.B  (sync_anim0_frame).W,D0
    add_b(D0, mem_b(A0 + hazard_phase), 12);                     // ADD.B   $3E(A0),D0
    and_b(D0, 7, 8);                                             // ANDI.B  #7,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);                   // MOVE.B  D0,$1A(A0)
    if (bne()) goto l_done;                                      // BNE.S   l_done
    move_b(mem_b(A0 + obj_touch_type), hazard_touch_harm, 16);   // MOVE.B  #$84,$20(A0)
l_done:                                                          // $007DA6
    return rts();                                                // RTS
}

// $007DA8 timed_hazard_check_range: out of camera range, remove the row.
void timed_hazard_check_range() {
    move_w(D0, mem_w(A0 + obj_x), 12);    // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                 // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);   // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                   // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                 // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                     // SUB.W   D1,D0
    if (scene_hook(entry::timed_hazard_check_range.addr + row_range_hook_offset))
        return;                                               // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                       // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::timed_hazard_delete_row);   // BHI.W   timed_hazard_delete_row
    return rts();                                             // RTS
}

// $007DC8 timed_hazard_delete_row: count - 1 listed copies (none below a count of 2),
// then the parent.
void timed_hazard_delete_row() {
    moveq(D2, 0, 4);                                      // MOVEQ   #0,D2
    lea(A2, A0 + row_count, 8);                           // LEA     $28(A0),A2
    move_b(D2, mem_b(postinc(A2)), 8);                    // MOVE.B  (A2)+,D2
    sub_b(D2, 2, 4);                                      // SUBQ.B  #2,D2
    if (bcs()) return tail(entry::timed_hazard_delete);   // BCS.S   timed_hazard_delete
    return tail(entry::timed_hazard_delete_loop);         // (falls into the loop)
}

// $007DD4 timed_hazard_delete_loop: clear the record of the next listed slot.
void timed_hazard_delete_loop() {
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A2)), 8);                               // MOVE.B  (A2)+,D0
    lsl_w(D0, 6, 18);                                                // LSL.W   #6,D0
    add_l(D0, obj_table, 16);                                        // ADDI.L  #$FFD000,D0
    move_l(A1, D0, 4);                                               // MOVEA.L D0,A1
    if (bsr(entry::obj_delete_a1, 0x007DE2, 0x007DE6, 18)) return;   // BSR.W   obj_delete_a1
    if (dbf(D2)) return tail(entry::timed_hazard_delete_loop);       // DBF     D2,timed_hazard_delete_loop
    return tail(entry::timed_hazard_delete);                         // (falls into the delete)
}

// $007DEA timed_hazard_delete: obj_delete, and return.
void timed_hazard_delete() {
    if (bsr(entry::obj_delete, 0x007DEA, 0x007DEE, 18)) return;   // BSR.W   obj_delete
    return rts();                                                 // RTS
}

// $007DF0 timed_hazard_member: a copy's frame and touch, then display.
// followed by: data
void timed_hazard_member() {
    if (bsr(entry::timed_hazard_phase, 0x007DF0, 0x007DF4, 18)) return;   // BSR.W   timed_hazard_phase
    return jmp(entry::obj_queue_display, 10);                             // BRA.W   obj_queue_display
}

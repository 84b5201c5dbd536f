// cell_animations.cpp — the bonus stage's cell animations ($01B4BA-$01B64B: the free-entry
// search, the runner with its routine table at $01B4F0, and the six type routines, each
// followed by its frame table).
#include "bonus_stage/cell_animations.h"
#include "objects/obj_record.h"

#include "kit.h"
#include "player/player_followers.h"   // sound_player_vanish
#include "system/services.h"           // snd_request_b

using namespace kit;

namespace {

// A step is due (the timer went below 0): the timer reloaded, the step read into D0 and
// advanced, A1 = the cell.
void cellanim_next_step(u32 reload) {
    move_b(mem_b(A0 + bonus_cellanim_timer), reload, 16);   // MOVE.B  #reload,2(A0)
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + bonus_cellanim_step), 12);        // MOVE.B  3(A0),D0
    add_b(mem_b(A0 + bonus_cellanim_step), 1, 16);          // ADDQ.B  #1,3(A0)
    movea_l(A1, mem_l(A0 + bonus_cellanim_cell), 16);       // MOVEA.L 4(A0),A1
}

// The animation is over: both longs of the entry cleared, so it is free.
void cellanim_free() {
    clr_l(mem_l(A0), 20);                         // CLR.L   (A0)
    clr_l(mem_l(A0 + bonus_cellanim_cell), 24);   // CLR.L   4(A0)
}

}   // namespace

// $01B4BA bonus_cellanim_alloc: Z set and A2 = the first free entry; Z clear when all 32
// are busy (A2 past the list).
void bonus_cellanim_alloc() {
    lea(A2, bonus_cellanim_list, 12);            // LEA     (bonus_cellanim_list).L,A2
    move_w(D0, bonus_cellanim_entries - 1, 8);   // MOVE.W  #$1F,D0
l_entry:                                         // $01B4C4
    tst_b(mem_b(A2), 8);                         // TST.B   (A2)
    if (beq()) goto l_done;                      // BEQ.S   l_done
    add_w(A2, bonus_cellanim_entry_size, 8);     // ADDQ.W  #8,A2
    if (dbf(D0)) goto l_entry;                   // DBF     D0,l_entry
l_done:                                          // $01B4CE
    return rts();                                // RTS
}

// $01B4D0 bonus_cellanim_run: the routine of every busy entry, in list order, with A0 =
// the entry.
void bonus_cellanim_run() {
    lea(A0, bonus_cellanim_list, 12);                             // LEA     (bonus_cellanim_list).L,A0
    move_w(D7, bonus_cellanim_entries - 1, 8);                    // MOVE.W  #$1F,D7
l_entry:                                                          // $01B4DA
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + bonus_cellanim_type), 8);               // MOVE.B  (A0),D0
    if (beq()) goto l_next;                                       // BEQ.S   l_next
    lsl_w(D0, 2, 10);                                             // LSL.W   #2,D0
    movea_l(A1, mem_l(idx_w(bonus_cellanim_routines, D0)), 18);   // MOVEA.L bonus_cellanim_routines(PC,D0.W),A1
    if (jsr_dyn(A1.l(), 0x01B4E6, 0x01B4E8, 16)) return;          // JSR     (A1)
l_next:                                                           // $01B4E8
    add_w(A0, bonus_cellanim_entry_size, 8);                      // ADDQ.W  #8,A0
    if (dbf(D7)) goto l_entry;                                    // DBF     D7,l_entry
    return rts();                                                 // RTS
}

// $01B508 bonus_cellanim_ring: a collected ring sparkles and leaves the cell empty.
void bonus_cellanim_ring() {
    sub_b(mem_b(A0 + bonus_cellanim_timer), 1, 16);                 // SUBQ.B  #1,2(A0)
    if (bpl()) goto l_done;                                         // BPL.S   l_done
    cellanim_next_step(bonus_cellanim_reload);                      // with reload = $5
    move_b(D0, mem_b(idx_w(bonus_cellanim_ring_frames, D0)), 14);   // MOVE.B  bonus_cellanim_ring_frames(PC,D0.W),D0
    move_b(mem_b(A1), D0, 8);                                       // MOVE.B  D0,(A1)
    if (bne()) goto l_done;                                         // BNE.S   l_done
    cellanim_free();
l_done:             // $01B530
    return rts();   // RTS
}

// $01B538 bonus_cellanim_bumper: a hit bumper flashes and becomes a bumper again.
void bonus_cellanim_bumper() {
    sub_b(mem_b(A0 + bonus_cellanim_timer), 1, 16);                   // SUBQ.B  #1,2(A0)
    if (bpl()) goto l_done;                                           // BPL.S   l_done
    cellanim_next_step(bonus_cellanim_reload_slow);                   // with reload = $7
    move_b(D0, mem_b(idx_w(bonus_cellanim_bumper_frames, D0)), 14);   // MOVE.B  bonus_cellanim_bumper_frames(PC,D0.W),D0
    if (beq()) goto l_end;                                            // BEQ.S   l_end
    move_b(mem_b(A1), D0, 8);                                         // MOVE.B  D0,(A1)
    return rts();                                                     // RTS
l_end:                                                                // $01B55C
    cellanim_free();
    move_b(mem_b(A1), bonus_cell_value_bumper, 12);   // MOVE.B  #$25,(A1)
l_done:                                               // $01B566
    return rts();                                     // RTS
}

// $01B56E bonus_cellanim_life: a collected extra life sparkles and leaves the cell empty.
void bonus_cellanim_life() {
    sub_b(mem_b(A0 + bonus_cellanim_timer), 1, 16);                 // SUBQ.B  #1,2(A0)
    if (bpl()) goto l_done;                                         // BPL.S   l_done
    cellanim_next_step(bonus_cellanim_reload);                      // with reload = $5
    move_b(D0, mem_b(idx_w(bonus_cellanim_life_frames, D0)), 14);   // MOVE.B  bonus_cellanim_life_frames(PC,D0.W),D0
    move_b(mem_b(A1), D0, 8);                                       // MOVE.B  D0,(A1)
    if (bne()) goto l_done;                                         // BNE.S   l_done
    cellanim_free();
l_done:             // $01B596
    return rts();   // RTS
}

// $01B59E bonus_cellanim_reverse: a touched reverse cell flashes and becomes one again.
void bonus_cellanim_reverse() {
    sub_b(mem_b(A0 + bonus_cellanim_timer), 1, 16);                    // SUBQ.B  #1,2(A0)
    if (bpl()) goto l_done;                                            // BPL.S   l_done
    cellanim_next_step(bonus_cellanim_reload_slow);                    // with reload = $7
    move_b(D0, mem_b(idx_w(bonus_cellanim_reverse_frames, D0)), 14);   // MOVE.B  bonus_cellanim_reverse_frames(PC,D0.W),D0
    if (beq()) goto l_end;                                             // BEQ.S   l_end
    move_b(mem_b(A1), D0, 8);                                          // MOVE.B  D0,(A1)
    return rts();                                                      // RTS
l_end:                                                                 // $01B5C2
    cellanim_free();
    move_b(mem_b(A1), bonus_cell_value_reverse, 12);   // MOVE.B  #$2B,(A1)
l_done:                                                // $01B5CC
    return rts();                                      // RTS
}

// $01B5D4 bonus_cellanim_item: a collected special item sparkles and leaves the cell
// empty; then the stage player goes to its exit routine and the vanish sound plays.
void bonus_cellanim_item() {
    sub_b(mem_b(A0 + bonus_cellanim_timer), 1, 16);                 // SUBQ.B  #1,2(A0)
    if (bpl()) goto l_done;                                         // BPL.S   l_done
    cellanim_next_step(bonus_cellanim_reload);                      // with reload = $5
    move_b(D0, mem_b(idx_w(bonus_cellanim_item_frames, D0)), 14);   // MOVE.B  bonus_cellanim_item_frames(PC,D0.W),D0
    move_b(mem_b(A1), D0, 8);                                       // MOVE.B  D0,(A1)
    if (bne()) goto l_done;                                         // BNE.S   l_done
    cellanim_free();
    move_b(mem_b(abs_w(player_routine)), bonus_player_routine_exit, 16);   // MOVE.B  #4,(player_routine).W
    move_w(D0, sound_player_vanish, 8);                                    // MOVE.W  #$A8,D0
    if (jsr(entry::snd_request_b, 0x01B606, 0x01B60C, 20)) return;         // JSR     (snd_request_b).L
l_done:                                                                    // $01B60C
    return rts();                                                          // RTS
}

// $01B614 bonus_cellanim_breakable: a struck breakable cell crumbles and then shows the
// value kept in the top byte of the entry's address long.
void bonus_cellanim_breakable() {
    sub_b(mem_b(A0 + bonus_cellanim_timer), 1, 16);                      // SUBQ.B  #1,2(A0)
    if (bpl()) goto l_done;                                              // BPL.S   l_done
    cellanim_next_step(bonus_cellanim_reload_fast);                      // with reload = $1
    move_b(D0, mem_b(idx_w(bonus_cellanim_breakable_frames, D0)), 14);   // MOVE.B  bonus_cellanim_breakable_frames(PC,D0.W),D0
    move_b(mem_b(A1), D0, 8);                                            // MOVE.B  D0,(A1)
    if (bne()) goto l_done;                                              // BNE.S   l_done
    move_b(mem_b(A1), mem_b(A0 + bonus_cellanim_cell), 16);              // MOVE.B  4(A0),(A1)
    cellanim_free();
l_done:             // $01B640
    return rts();   // RTS
}

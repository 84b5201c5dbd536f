// cell_handlers.cpp — the bonus stage's cell handlers ($01BD52-$01C01F): the chain of the
// cell under the player, with the gate close, and the chain of the wall cell that blocked a
// move (its first link, the bumper, is in cell_collision.cpp). Each link tests one value and
// acts, or passes the value on by a branch or by falling into the next link.
#include "bonus_stage/cell_handlers.h"
#include "game_ram.h"   // bonus_cell_grid, bonus_cell_grid_size, rings, continues, ...
#include "objects/obj_record.h"

#include "bonus_stage/bonus_layout.h"      // bonus_grid_layout, bonus_layout_side
#include "bonus_stage/cell_animations.h"   // bonus_cellanim_alloc, bonus_cell_value_reverse
#include "bonus_stage/cell_collision.h"    // the hit record, bonus_cell_bumper
#include "bonus_stage/maze_renderer.h"
#include "items/rewards.h"   // ring_collect, sound_extra_life
#include "kit.h"
#include "objects/contact.h"           // result_d4_zero_01BDC4, result_d4_minus1_01BE58
#include "player/player_followers.h"   // sound_player_vanish
#include "screens/screen_texts.h"      // sfx_continue_won
#include "system/services.h"           // snd_request_a, snd_request_b
#include "system/startup.h"            // game_shared_rts_01C020

using namespace kit;

// ---- The cell under the player ------------------------------------------------------------------

// $01BD52 bonus_cell_under_player: A1 = the cell holding grid pixel (x + $20, y + $50), D4.b
// = its value. A value goes to the chain; an empty cell closes or clears a pending gate.
void bonus_cell_under_player() {
    lea(A1, bonus_cell_grid, 12);                          // LEA     (bonus_cell_grid).L,A1
    moveq(D4, 0, 4);                                       // MOVEQ   #0,D4
    move_w(D4, mem_w(A0 + obj_y), 12);                     // MOVE.W  $0C(A0),D4
    add_w(D4, bonus_centre_dy, 8);                         // ADDI.W  #$50,D4
    divu(D4, bonus_cell_pixels, 144);                      // DIVU.W  #24,D4
    mulu(D4, bonus_cell_grid_size, 42);                    // MULU.W  #$80,D4
    add_l(A1, D4, 8);                                      // ADDA.L  D4,A1
    moveq(D4, 0, 4);                                       // MOVEQ   #0,D4
    move_w(D4, mem_w(A0 + obj_x), 12);                     // MOVE.W  $08(A0),D4
    add_w(D4, bonus_centre_dx, 8);                         // ADDI.W  #$20,D4
    divu(D4, bonus_cell_pixels, 144);                      // DIVU.W  #24,D4
    add_w(A1, D4, 8);                                      // ADDA.W  D4,A1
    move_b(D4, mem_b(A1), 8);                              // MOVE.B  (A1),D4
    if (bne()) return tail(entry::bonus_cell_ring_anim);   // BNE.S   bonus_cell_ring_anim
    tst_b(mem_b(A0 + bonus_gate_state), 12);               // TST.B   $3A(A0)
    if (bne()) return tail(entry::bonus_gate_close);       // BNE.W   bonus_gate_close
    moveq(D4, 0, 4);                                       // MOVEQ   #0,D4
    return rts();                                          // RTS
}

// $01BD8C bonus_cell_ring_anim: a ring starts its animation when an entry is free.
void bonus_cell_ring_anim() {
    cmp_b(D4, bonus_cell_value_ring, 8);                                     // CMPI.B  #$3A,D4
    if (bne()) return tail(entry::bonus_cell_life_anim);                     // BNE.S   bonus_cell_life_anim
    if (jsr(entry::bonus_cellanim_alloc, 0x01BD92, 0x01BD96, 18)) return;    // BSR.W   bonus_cellanim_alloc
    if (bne()) return tail(entry::bonus_cell_ring);                          // BNE.S   bonus_cell_ring
    move_b(mem_b(A2 + bonus_cellanim_type), bonus_cellanim_type_ring, 12);   // MOVE.B  #1,(A2)
    move_l(mem_l(A2 + bonus_cellanim_cell), A1, 16);                         // MOVE.L  A1,4(A2)
    return tail(entry::bonus_cell_ring);                                     // (falls into the ring)
}

// $01BDA0 bonus_cell_ring: one ring; the first time in the stage that the count is 50 or
// more, a continue as well.
void bonus_cell_ring() {
    if (jsr(entry::ring_collect, 0x01BDA0, 0x01BDA6, 20)) return;             // JSR     (ring_collect).L
    cmp_w(mem_w(abs_w(rings)), bonus_continue_rings, 16);                     // CMPI.W  #50,(rings).W
    if (bcs()) return tail(entry::result_d4_zero_01BDC4);                     // BCS.S   result_d4_zero_01BDC4
    bset(mem_b(abs_w(ring_life_flags)), ring_life_flag_bonus_continue, 20);   // BSET    #0,(ring_life_flags).W
    if (bne()) return tail(entry::result_d4_zero_01BDC4);                     // BNE.S   result_d4_zero_01BDC4
    add_b(mem_b(abs_w(continues)), 1, 16);                                    // ADDQ.B  #1,(continues).W
    move_w(D0, sfx_continue_won, 8);                                          // MOVE.W  #$BF,D0
    if (jsr(entry::snd_request_a, 0x01BDBE, 0x01BDC4, 20)) return;            // JSR     (snd_request_a).L
    return tail(entry::result_d4_zero_01BDC4);                                // (falls into D4 = 0)
}

// $01BDC8 bonus_cell_life_anim: an extra life starts its animation when an entry is free.
void bonus_cell_life_anim() {
    cmp_b(D4, bonus_cell_value_life, 8);                                     // CMPI.B  #$28,D4
    if (bne()) return tail(entry::bonus_cell_item_anim);                     // BNE.S   bonus_cell_item_anim
    if (jsr(entry::bonus_cellanim_alloc, 0x01BDCE, 0x01BDD2, 18)) return;    // BSR.W   bonus_cellanim_alloc
    if (bne()) return tail(entry::bonus_cell_extra_life);                    // BNE.S   bonus_cell_extra_life
    move_b(mem_b(A2 + bonus_cellanim_type), bonus_cellanim_type_life, 12);   // MOVE.B  #3,(A2)
    move_l(mem_l(A2 + bonus_cellanim_cell), A1, 16);                         // MOVE.L  A1,4(A2)
    return tail(entry::bonus_cell_extra_life);                               // (falls into the life)
}

// $01BDDC bonus_cell_extra_life: one life, with its HUD request and sound.
void bonus_cell_extra_life() {
    add_b(mem_b(abs_w(lives)), 1, 16);                               // ADDQ.B  #1,(lives).W
    add_b(mem_b(abs_w(hud_lives_dirty)), 1, 16);                     // ADDQ.B  #1,(hud_lives_dirty).W
    move_w(D0, sound_extra_life, 8);                                 // MOVE.W  #$88,D0
    if (jsr(entry::snd_request_a, 0x01BDE8, 0x01BDEE, 20)) return;   // JSR     (snd_request_a).L
    moveq(D4, 0, 4);                                                 // MOVEQ   #0,D4
    return rts();                                                    // RTS
}

// $01BDF2 bonus_cell_item_anim: a special item ($3B-$40) starts its animation when an entry
// is free.
void bonus_cell_item_anim() {
    cmp_b(D4, bonus_cell_value_item, 8);                                     // CMPI.B  #$3B,D4
    if (bcs()) return tail(entry::bonus_cell_gate);                          // BCS.S   bonus_cell_gate
    cmp_b(D4, bonus_cell_value_item_last, 8);                                // CMPI.B  #$40,D4
    if (bhi()) return tail(entry::bonus_cell_gate);                          // BHI.S   bonus_cell_gate
    if (jsr(entry::bonus_cellanim_alloc, 0x01BDFE, 0x01BE02, 18)) return;    // BSR.W   bonus_cellanim_alloc
    if (bne()) return tail(entry::bonus_list_append);                        // BNE.S   bonus_list_append
    move_b(mem_b(A2 + bonus_cellanim_type), bonus_cellanim_type_item, 12);   // MOVE.B  #5,(A2)
    move_l(mem_l(A2 + bonus_cellanim_cell), A1, 16);                         // MOVE.L  A1,4(A2)
    return tail(entry::bonus_list_append);                                   // (falls into the list)
}

// $01BE0C bonus_list_append: the item's number (value - $3B) appended to collected_list,
// unless the list is full. With every cell animation entry busy the cell keeps its value,
// so the item is appended again in every frame the player's centre stays on it, until the
// list holds 6.
void bonus_list_append() {
    cmp_b(mem_b(abs_w(collected_count)), bonus_collected_max, 16);   // CMPI.B  #6,(collected_count).W
    if (beq()) return tail(entry::bonus_cell_item_sound);            // BEQ.S   bonus_cell_item_sound
    sub_b(D4, bonus_cell_value_item, 8);                             // SUBI.B  #$3B,D4
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(collected_count)), 12);                   // MOVE.B  (collected_count).W,D0
    lea(A2, abs_w(collected_list), 8);                               // LEA     (collected_list).W,A2
    move_b(mem_b(idx_w(A2, D0)), D4, 14);                            // MOVE.B  D4,(A2,D0.W)
    add_b(mem_b(abs_w(collected_count)), 1, 16);                     // ADDQ.B  #1,(collected_count).W
    return tail(entry::bonus_cell_item_sound);                       // (falls into the sound)
}

// $01BE2A bonus_cell_item_sound: the item's sound in the second slot; D4 = 0.
void bonus_cell_item_sound() {
    move_w(D0, sound_bonus_item, 8);                                 // MOVE.W  #$93,D0
    if (jsr(entry::snd_request_b, 0x01BE2E, 0x01BE34, 20)) return;   // JSR     (snd_request_b).L
    moveq(D4, 0, 4);                                                 // MOVEQ   #0,D4
    return rts();                                                    // RTS
}

// $01BE38 bonus_cell_gate: on a gate cell a gate is pending (state 1, also from 2).
void bonus_cell_gate() {
    cmp_b(D4, bonus_cell_value_gate, 8);                            // CMPI.B  #$41,D4
    if (bne()) return tail(entry::bonus_cell_gate_trigger);         // BNE.S   bonus_cell_gate_trigger
    move_b(mem_b(A0 + bonus_gate_state), bonus_gate_entered, 16);   // MOVE.B  #1,$3A(A0)
    return tail(entry::bonus_cell_gate_trigger);                    // (falls into the trigger)
}

// $01BE44 bonus_cell_gate_trigger: a trigger cell after a gate cell arms the gates (state
// 2). Every value that reaches this link ends with D4 = -1.
void bonus_cell_gate_trigger() {
    cmp_b(D4, bonus_cell_value_gate_trigger, 8);                      // CMPI.B  #$4A,D4
    if (bne()) return tail(entry::result_d4_minus1_01BE58);           // BNE.S   result_d4_minus1_01BE58
    cmp_b(mem_b(A0 + bonus_gate_state), bonus_gate_entered, 16);      // CMPI.B  #1,$3A(A0)
    if (bne()) return tail(entry::result_d4_minus1_01BE58);           // BNE.S   result_d4_minus1_01BE58
    move_b(mem_b(A0 + bonus_gate_state), bonus_gate_triggered, 16);   // MOVE.B  #2,$3A(A0)
    return tail(entry::result_d4_minus1_01BE58);                      // (falls into D4 = -1)
}

// $01BE5C bonus_gate_close: the player's centre reached an empty cell with a gate pending.
// When armed, every gate cell of the 64 x 64 layout becomes a closed gate (the loop below);
// the state is cleared either way.
void bonus_gate_close() {
    cmp_b(mem_b(A0 + bonus_gate_state), bonus_gate_triggered, 16);   // CMPI.B  #2,$3A(A0)
    if (bne()) return tail(entry::bonus_gate_reset);                 // BNE.S   bonus_gate_reset
    lea(A1, bonus_grid_layout, 12);                                  // LEA     (bonus_grid_layout).L,A1
    moveq(D1, bonus_layout_side - 1, 4);                             // MOVEQ   #$3F,D1
    return tail(entry::bonus_gate_close_row);                        // (falls into the rows)
}

// $01BE6C bonus_gate_close_row: D2 = the cells of a row - 1.
void bonus_gate_close_row() {
    moveq(D2, bonus_layout_side - 1, 4);         // MOVEQ   #$3F,D2
    return tail(entry::bonus_gate_close_cell);   // (falls into the cell)
}

// $01BE6E bonus_gate_close_cell: a gate cell becomes a closed gate.
void bonus_gate_close_cell() {
    cmp_b(mem_b(A1), bonus_cell_value_gate, 12);            // CMPI.B  #$41,(A1)
    if (bne()) return tail(entry::bonus_gate_close_next);   // BNE.S   bonus_gate_close_next
    move_b(mem_b(A1), bonus_cell_value_closed_gate, 12);    // MOVE.B  #$2C,(A1)
    return tail(entry::bonus_gate_close_next);              // (falls into the next cell)
}

// $01BE78 bonus_gate_close_next: the next cell of the row, then the next row's column 32.
void bonus_gate_close_next() {
    add_w(A1, 1, 8);                                               // ADDQ.W  #1,A1
    if (dbf(D2)) return tail(entry::bonus_gate_close_cell);        // DBF     D2,bonus_gate_close_cell
    lea(A1, A1 + (bonus_cell_grid_size - bonus_layout_side), 8);   // LEA     $40(A1),A1
    if (dbf(D1)) return tail(entry::bonus_gate_close_row);         // DBF     D1,bonus_gate_close_row
    return tail(entry::bonus_gate_reset);                          // (falls into the reset)
}

// $01BE86 bonus_gate_reset: no gate pending; D4 = 0.
void bonus_gate_reset() {
    clr_b(mem_b(A0 + bonus_gate_state), 16);   // CLR.B   $3A(A0)
    moveq(D4, 0, 4);                           // MOVEQ   #0,D4
    return rts();                              // RTS
}

// ---- The wall cell ------------------------------------------------------------------------------

// $01BE8E bonus_wall_cell: a solid cell met this frame goes to the chain; without one both
// locks count down, stopping at 0.
void bonus_wall_cell() {
    move_b(D0, mem_b(A0 + bonus_hit_cell), 12);         // MOVE.B  $30(A0),D0
    if (bne()) return tail(entry::bonus_cell_bumper);   // BNE.S   bonus_cell_bumper
    sub_b(mem_b(A0 + bonus_spin_lock), 1, 16);          // SUBQ.B  #1,$36(A0)
    if (bpl()) goto l_reverse_lock;                     // BPL.S   l_reverse_lock
    move_b(mem_b(A0 + bonus_spin_lock), 0, 16);         // MOVE.B  #0,$36(A0)
l_reverse_lock:                                         // $01BEA0
    sub_b(mem_b(A0 + bonus_reverse_lock), 1, 16);       // SUBQ.B  #1,$37(A0)
    if (bpl()) goto l_done;                             // BPL.S   l_done
    move_b(mem_b(A0 + bonus_reverse_lock), 0, 16);      // MOVE.B  #0,$37(A0)
l_done:                                                 // $01BEAC
    return rts();                                       // RTS
}

// $01BF26 bonus_cell_goal: the goal sends the player to its exit routine.
void bonus_cell_goal() {
    cmp_b(D0, bonus_cell_value_goal, 8);                             // CMPI.B  #$27,D0
    if (bne()) return tail(entry::bonus_cell_speed_up);              // BNE.S   bonus_cell_speed_up
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    move_w(D0, sound_player_vanish, 8);                              // MOVE.W  #$A8,D0
    if (jsr(entry::snd_request_b, 0x01BF34, 0x01BF3A, 20)) return;   // JSR     (snd_request_b).L
    return rts();                                                    // RTS
}

// $01BF3C bonus_cell_speed_up: unless locked: the lock set, and at the normal speed (+-$40)
// the spin speed doubled and the cell turned into a slow-down cell; the sound either way.
void bonus_cell_speed_up() {
    cmp_b(D0, bonus_cell_value_speed_up, 8);                               // CMPI.B  #$29,D0
    if (bne()) return tail(entry::bonus_cell_slow_down);                   // BNE.S   bonus_cell_slow_down
    tst_b(mem_b(A0 + bonus_spin_lock), 12);                                // TST.B   $36(A0)
    if (bne()) return tail(entry::game_shared_rts_01C020);                 // BNE.W   game_shared_rts_01C020
    move_b(mem_b(A0 + bonus_spin_lock), bonus_cell_lock_frames, 16);       // MOVE.B  #30,$36(A0)
    btst(mem_b(abs_w(bonus_spin_speed_low)), bonus_spin_normal_bit, 16);   // BTST    #6,(bonus_spin_speed_low).W
    if (beq()) return tail(entry::bonus_cell_spin_sound);                  // BEQ.S   bonus_cell_spin_sound
    asl_w(mem_w(abs_w(bonus_spin_speed)), 1, 16);                          // ASL.W   (bonus_spin_speed).W
    movea_l(A1, mem_l(A0 + bonus_hit_cell_addr), 16);                      // MOVEA.L $32(A0),A1
    move_b(mem_b(A1 - 1), bonus_cell_value_slow_down, 16);                 // MOVE.B  #$2A,-1(A1)
    return tail(entry::bonus_cell_spin_sound);                             // (falls into the sound)
}

// $01BF66 bonus_cell_spin_sound: the speed cells' sound in the second slot; returns through
// snd_request_b.
void bonus_cell_spin_sound() {
    move_w(D0, sound_bonus_spin, 8);        // MOVE.W  #$A9,D0
    return jmp(entry::snd_request_b, 12);   // JMP     (snd_request_b).L
}

// $01BF70 bonus_cell_slow_down: unless locked: the lock set, and at double speed (+-$80) the
// spin speed halved and the cell turned into a speed-up cell; the sound either way (its own
// copy of the sound tail).
void bonus_cell_slow_down() {
    cmp_b(D0, bonus_cell_value_slow_down, 8);                              // CMPI.B  #$2A,D0
    if (bne()) return tail(entry::bonus_cell_reverse);                     // BNE.S   bonus_cell_reverse
    tst_b(mem_b(A0 + bonus_spin_lock), 12);                                // TST.B   $36(A0)
    if (bne()) return tail(entry::game_shared_rts_01C020);                 // BNE.W   game_shared_rts_01C020
    move_b(mem_b(A0 + bonus_spin_lock), bonus_cell_lock_frames, 16);       // MOVE.B  #30,$36(A0)
    btst(mem_b(abs_w(bonus_spin_speed_low)), bonus_spin_normal_bit, 16);   // BTST    #6,(bonus_spin_speed_low).W
    if (bne()) goto l_sound;                                               // BNE.S   l_sound
    asr_w(mem_w(abs_w(bonus_spin_speed)), 1, 16);                          // ASR.W   (bonus_spin_speed).W
    movea_l(A1, mem_l(A0 + bonus_hit_cell_addr), 16);                      // MOVEA.L $32(A0),A1
    move_b(mem_b(A1 - 1), bonus_cell_value_speed_up, 16);                  // MOVE.B  #$29,-1(A1)
l_sound:                                                                   // $01BF9A
    move_w(D0, sound_bonus_spin, 8);                                       // MOVE.W  #$A9,D0
    return jmp(entry::snd_request_b, 12);                                  // JMP     (snd_request_b).L
}

// $01BFA4 bonus_cell_reverse: unless locked: the lock set, the reverse animation started
// when an entry is free, then the spin reversed.
void bonus_cell_reverse() {
    cmp_b(D0, bonus_cell_value_reverse, 8);                                     // CMPI.B  #$2B,D0
    if (bne()) return tail(entry::bonus_cell_breakable_test);                   // BNE.S   bonus_cell_breakable_test
    tst_b(mem_b(A0 + bonus_reverse_lock), 12);                                  // TST.B   $37(A0)
    if (bne()) return tail(entry::game_shared_rts_01C020);                      // BNE.W   game_shared_rts_01C020
    move_b(mem_b(A0 + bonus_reverse_lock), bonus_cell_lock_frames, 16);         // MOVE.B  #30,$37(A0)
    if (jsr(entry::bonus_cellanim_alloc, 0x01BFB8, 0x01BFBC, 18)) return;       // BSR.W   bonus_cellanim_alloc
    if (bne()) return tail(entry::bonus_cell_reverse_spin);                     // BNE.S   bonus_cell_reverse_spin
    move_b(mem_b(A2 + bonus_cellanim_type), bonus_cellanim_type_reverse, 12);   // MOVE.B  #4,(A2)
    move_l(D0, mem_l(A0 + bonus_hit_cell_addr), 16);                            // MOVE.L  $32(A0),D0
    sub_l(D0, 1, 8);                                                            // SUBQ.L  #1,D0
    move_l(mem_l(A2 + bonus_cellanim_cell), D0, 16);                            // MOVE.L  D0,4(A2)
    return tail(entry::bonus_cell_reverse_spin);                                // (falls into the spin)
}

// $01BFCC bonus_cell_reverse_spin: the spin speed negated; the sound, returning through
// snd_request_b.
void bonus_cell_reverse_spin() {
    neg_w(mem_w(abs_w(bonus_spin_speed)), 16);   // NEG.W   (bonus_spin_speed).W
    move_w(D0, sound_bonus_spin, 8);             // MOVE.W  #$A9,D0
    return jmp(entry::snd_request_b, 12);        // JMP     (snd_request_b).L
}

// $01BFDA bonus_cell_breakable_test: the four stages of a breakable block, $2D-$30; every
// other value has no handler.
void bonus_cell_breakable_test() {
    cmp_b(D0, bonus_cell_value_breakable, 8);                // CMPI.B  #$2D,D0
    if (beq()) return tail(entry::bonus_cell_breakable);     // BEQ.S   bonus_cell_breakable
    cmp_b(D0, bonus_cell_value_breakable + 1, 8);            // CMPI.B  #$2E,D0
    if (beq()) return tail(entry::bonus_cell_breakable);     // BEQ.S   bonus_cell_breakable
    cmp_b(D0, bonus_cell_value_breakable + 2, 8);            // CMPI.B  #$2F,D0
    if (beq()) return tail(entry::bonus_cell_breakable);     // BEQ.S   bonus_cell_breakable
    cmp_b(D0, bonus_cell_value_breakable_last, 8);           // CMPI.B  #$30,D0
    if (bne()) return tail(entry::game_shared_rts_01C020);   // BNE.S   game_shared_rts_01C020
    return tail(entry::bonus_cell_breakable);                // (falls into the block)
}

// $01BFF2 bonus_cell_breakable: with an entry free, the breakable animation on the cell,
// to end as the next stage (past the last: empty); the sound either way.
void bonus_cell_breakable() {
    if (jsr(entry::bonus_cellanim_alloc, 0x01BFF2, 0x01BFF6, 18)) return;         // BSR.W   bonus_cellanim_alloc
    if (bne()) return tail(entry::bonus_cell_breakable_sound);                    // BNE.S   bonus_cell_breakable_sound
    move_b(mem_b(A2 + bonus_cellanim_type), bonus_cellanim_type_breakable, 12);   // MOVE.B  #6,(A2)
    movea_l(A1, mem_l(A0 + bonus_hit_cell_addr), 16);                             // MOVEA.L $32(A0),A1
    sub_l(A1, 1, 8);                                                              // SUBQ.L  #1,A1
    move_l(mem_l(A2 + bonus_cellanim_cell), A1, 16);                              // MOVE.L  A1,4(A2)
    move_b(D0, mem_b(A1), 8);                                                     // MOVE.B  (A1),D0
    add_b(D0, 1, 4);                                                              // ADDQ.B  #1,D0
    cmp_b(D0, bonus_cell_value_breakable_last, 8);                                // CMPI.B  #$30,D0
    if (bls()) return tail(entry::bonus_cell_breakable_store);                    // BLS.S   bonus_cell_breakable_store
    clr_b(D0, 4);                                                                 // CLR.B   D0
    return tail(entry::bonus_cell_breakable_store);                               // (falls into the store)
}

// $01C012 bonus_cell_breakable_store: the value the cell takes at the animation's end, in
// the top byte of the entry's cell address.
void bonus_cell_breakable_store() {
    move_b(mem_b(A2 + bonus_cellanim_cell), D0, 12);   // MOVE.B  D0,4(A2)
    return tail(entry::bonus_cell_breakable_sound);    // (falls into the sound)
}

// $01C016 bonus_cell_breakable_sound: the block's sound in the second slot; returns through
// snd_request_b.
void bonus_cell_breakable_sound() {
    move_w(D0, sound_bonus_breakable, 8);   // MOVE.W  #$BA,D0
    return jmp(entry::snd_request_b, 12);   // JMP     (snd_request_b).L
}

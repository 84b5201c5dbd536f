// enemy_turret.cpp — the turret enemy, type $5F ($0119F6-$011BF7; its fragment speeds,
// animations and mappings follow): a harmful enemy whose states run through the routine2
// table at turret_states; close to the player it fires a shell of its own type that
// drifts for 143 frames and then bursts into up to four harmful fragments. Only the
// firing test of the routine2 handlers is translated: the table and the other handlers
// ($011A64-$011AD1) are called by address.
#include "enemies/enemy_turret.h"
#include "game_ram.h"   // placement_mode
#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $0119F6 obj_enemy_turret: routine 0 init, 2 turret, 4 shell, 6 fragment.
void obj_enemy_turret() {
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(turret_routines, D0)), 14);      // MOVE.W  turret_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(turret_routines, D1)), 14);   // JMP     turret_routines(PC,D1.W)
}

// $011A0C obj_enemy_turret_init: the drawing fields of all three kinds; the turret
// (variant 0) becomes harmful, turns its placed facing round and runs its first frame;
// a shell or a fragment takes its variant as its routine and waits for the next frame.
void obj_enemy_turret_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                     // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), turret_map, 24);        // MOVE.L  #turret_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), turret_tile_base, 16);   // MOVE.W  #$400,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                   // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                 // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x0C, 16);              // MOVE.B  #$C,$19(A0)
    move_b(D0, mem_b(A0 + obj_variant), 12);                   // MOVE.B  $28(A0),D0
    if (beq()) goto l_turret;                                  // BEQ.S   l_turret
    move_b(mem_b(A0 + obj_routine), D0, 12);                   // MOVE.B  D0,$24(A0)
    return rts();                                              // RTS
l_turret:                                                      // $011A3C
    move_b(mem_b(A0 + obj_touch_type), 0x9A, 16);              // MOVE.B  #$9A,$20(A0)
    bchg(mem_b(A0 + obj_status), 0, 20);                       // BCHG    #0,$22(A0)
    return tail(entry::obj_enemy_turret_body);                 // (falls into the turret's frame)
}

// $011A48 obj_enemy_turret_body: the handler of routine2 (by address), animate, then
// display or despawn.
void obj_enemy_turret_body() {
    moveq(D0, 0, 4);                                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                      // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(turret_states, D0)), 14);                               // MOVE.W  turret_states(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(turret_states, D1)), 0x011A52, 0x011A56, 22)) return;   // JSR     turret_states(PC,D1.W)
    lea(A1, turret_anims, 8);                                                      // LEA     turret_anims(PC),A1
    if (jsr(entry::obj_animate, 0x011A5A, 0x011A60, 20)) return;                   // JSR     (obj_animate).L
    return jmp(entry::obj_display_or_despawn, 10);                                 // BRA.W   obj_display_or_despawn
}

// $011AD2 obj_enemy_turret_fire: with the player within $5F pixels on both axes (and
// outside the placement mode) the turret stops, plays its firing animation and goes to
// state 4; a shell is made in a slot after its own when one is free, at its position,
// drifting down at 1/16 pixel per frame (up when the turret is upside down).
void obj_enemy_turret_fire() {
    move_w(D0, mem_w(abs_w(player_x)), 12);                                // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                      // SUB.W   $08(A0),D0
    if (bcc()) goto l_x;                                                   // BCC.S   l_x
    neg_w(D0, 4);                                                          // NEG.W   D0
l_x:                                                                       // $011ADE
    cmp_w(D0, 0x60, 8);                                                    // CMPI.W  #$60,D0
    if (bcc()) goto l_end;                                                 // BCC.S   l_end
    move_w(D0, mem_w(abs_w(player_y)), 12);                                // MOVE.W  (player_y).W,D0
    sub_w(D0, mem_w(A0 + obj_y), 12);                                      // SUB.W   $0C(A0),D0
    if (bcc()) goto l_y;                                                   // BCC.S   l_y
    neg_w(D0, 4);                                                          // NEG.W   D0
l_y:                                                                       // $011AF0
    cmp_w(D0, 0x60, 8);                                                    // CMPI.W  #$60,D0
    if (bcc()) goto l_end;                                                 // BCC.S   l_end
    tst_w(mem_w(abs_w(placement_mode)), 12);                               // TST.W   (placement_mode).W
    if (bne()) goto l_end;                                                 // BNE.S   l_end
    move_b(mem_b(A0 + obj_routine2), 4, 16);                               // MOVE.B  #4,$25(A0)
    move_w(mem_w(A0 + turret_fuse), turret_fuse_frames, 16);               // MOVE.W  #$8F,$30(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                                       // CLR.W   $10(A0)
    move_b(mem_b(A0 + obj_anim_id), 2, 16);                                // MOVE.B  #2,$1C(A0)
    if (jsr(entry::obj_find_free_after, 0x011B12, 0x011B16, 18)) return;   // BSR.W   obj_find_free_after
    if (bne()) goto l_end;                                                 // BNE.S   l_end
    move_b(mem_b(A1 + obj_id), obj_id_turret, 16);                         // MOVE.B  #$5F,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    move_w(mem_w(A1 + turret_fire_y), mem_w(A0 + obj_y), 20);              // MOVE.W  $0C(A0),$34(A1)
    move_b(mem_b(A1 + obj_status), mem_b(A0 + obj_status), 20);            // MOVE.B  $22(A0),$22(A1)
    move_b(mem_b(A1 + obj_variant), 4, 16);                                // MOVE.B  #4,$28(A1)
    move_b(mem_b(A1 + obj_anim_id), 3, 16);                                // MOVE.B  #3,$1C(A1)
    move_w(mem_w(A1 + obj_yvel), 0x10, 16);                                // MOVE.W  #$10,$12(A1)
    btst(mem_b(A0 + obj_status), status_yflip, 16);                        // BTST    #1,$22(A0)
    if (beq()) goto l_drift;                                               // BEQ.S   l_drift
    neg_w(mem_w(A1 + obj_yvel), 16);                                       // NEG.W   $12(A1)
l_drift:                                                                   // $011B54
    move_w(mem_w(A1 + turret_fuse), turret_fuse_frames, 16);               // MOVE.W  #$8F,$30(A1)
    move_l(mem_l(A1 + turret_owner), A0, 16);                              // MOVE.L  A0,$3C(A1)
l_end:                                                                     // $011B5E
    return rts();                                                          // RTS
}

// $011B60 obj_enemy_turret_shell: the fuse and drift, animate, display or despawn (after
// the burst the shell's frame ends as a fragment's instead).
void obj_enemy_turret_shell() {
    if (jsr(entry::obj_enemy_turret_shell_timer, 0x011B60, 0x011B62, 18)) return;   // BSR.S   obj_enemy_turret_shell_timer
    lea(A1, turret_anims, 8);                                                       // LEA     turret_anims(PC),A1
    if (jsr(entry::obj_animate, 0x011B66, 0x011B6C, 20)) return;                    // JSR     (obj_animate).L
    return jmp(entry::obj_display_or_despawn, 10);                                  // BRA.W   obj_display_or_despawn
}

// $011B70 obj_enemy_turret_shell_timer: the shell drifts while its fuse lasts; when the
// fuse runs out it goes back to the height it was fired at and bursts: the shell becomes
// the first fragment and each free slot after it one more (a failed search uses up a
// fragment but not its speed pair); then the caller's frame is dropped and the shell
// flies on as a fragment at once.
void obj_enemy_turret_shell_timer() {
    sub_w(mem_w(A0 + turret_fuse), 1, 16);                      // SUBQ.W  #1,$30(A0)
    if (bmi()) goto l_burst;                                    // BMI.S   l_burst
    if (jsr(entry::obj_move, 0x011B76, 0x011B7A, 18)) return;   // BSR.W   obj_move
    return rts();                                               // RTS
l_burst:                                                        // $011B7C
    clr_w(mem_w(A0 + turret_fuse), 16);                         // CLR.W   $30(A0)
    clr_b(mem_b(A0 + obj_routine), 16);                         // CLR.B   $24(A0)
    move_w(mem_w(A0 + obj_y), mem_w(A0 + turret_fire_y), 20);   // MOVE.W  $34(A0),$0C(A0)
    movea_l(A1, A0, 4);                                         // MOVEA.L A0,A1
    lea(A2, turret_fragment_speeds, 8);                         // LEA     turret_fragment_speeds(PC),A2
    moveq(D1, 3, 4);                                            // MOVEQ   #3,D1
    bra();                                                      // BRA.S   l_fill
    goto l_fill;
l_find:                                                                    // $011B94
    if (jsr(entry::obj_find_free_after, 0x011B94, 0x011B98, 18)) return;   // BSR.W   obj_find_free_after
    if (bne()) goto l_count;                                               // BNE.S   l_count
l_fill:                                                                    // $011B9A
    move_b(mem_b(A1 + obj_id), obj_id_turret, 16);                         // MOVE.B  #$5F,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_variant), 6, 16);                                // MOVE.B  #6,$28(A1)
    move_b(mem_b(A1 + obj_anim_id), 4, 16);                                // MOVE.B  #4,$1C(A1)
    move_w(mem_w(A1 + obj_xvel), mem_w(postinc(A2)), 16);                  // MOVE.W  (A2)+,$10(A1)
    move_w(mem_w(A1 + obj_yvel), mem_w(postinc(A2)), 16);                  // MOVE.W  (A2)+,$12(A1)
    move_b(mem_b(A1 + obj_touch_type), 0x98, 16);                          // MOVE.B  #$98,$20(A1)
    bset(mem_b(A1 + obj_draw_flags), draw_flag_drawn, 20);                 // BSET    #7,$01(A1)
l_count:                                                                   // $011BCC
    if (dbf(D1)) goto l_find;                                              // DBF     D1,l_find
    move_b(mem_b(A0 + obj_routine), 6, 16);                                // MOVE.B  #6,$24(A0)
    add_l(A7, 4, 8);                                                       // ADDQ.L  #4,A7
    return tail(entry::obj_enemy_turret_fragment);                         // (falls into the fragment's frame)
}

// $011BD8 obj_enemy_turret_fragment: flies under its own gravity while it is drawn (or
// was just made), and is deleted once it was not.
void obj_enemy_turret_fragment() {
    if (jsr(entry::obj_move, 0x011BD8, 0x011BDC, 18)) return;      // BSR.W   obj_move
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);                         // ADDI.W  #$18,$12(A0)
    lea(A1, turret_anims, 8);                                      // LEA     turret_anims(PC),A1
    if (jsr(entry::obj_animate, 0x011BE6, 0x011BEC, 20)) return;   // JSR     (obj_animate).L
    tst_b(mem_b(A0 + obj_draw_flags), 12);                         // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_delete);                     // BPL.W   obj_delete
    return jmp(entry::obj_queue_display, 10);                      // BRA.W   obj_queue_display
}

// goal_sign.cpp — the goal sign ($00EB28-$00EC89, with its sparkle positions at
// $00EC44): set-up, the wait for the player, the spin with its sparkles and the run-off,
// which falls into act_clear_results.
#include "items/goal_sign.h"
#include "game_ram.h"   // scrl, joy_held, bound_left, bound_right, hud_time_running, ...
#include "kit.h"
#include "level/act_end.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"     // snd_request_a, math_*
#include "system/startup.h"      // game_shared_rts_00ECEE
#include "system/system_ram.h"   // ring_sprite_map, ring_tile_base

using namespace kit;

// $00EB28 obj_goal_sign: the routine of `routine`, animate, display, then the range test
// (deleted without releasing its layout entry).
void obj_goal_sign() {
    moveq(D0, 0, 4);                                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(sign_routines, D0)), 14);                               // MOVE.W  sign_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(sign_routines, D1)), 0x00EB32, 0x00EB36, 22)) return;   // JSR     sign_routines(PC,D1.W)
    lea(A1, sign_anims, 8);                                                        // LEA     sign_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00EB3A, 0x00EB40, 20)) return;                   // JSR     (obj_animate).L
    if (jsr(entry::obj_queue_display, 0x00EB40, 0x00EB44, 18)) return;             // BSR.W   obj_queue_display
    move_w(D0, mem_w(A0 + obj_x), 12);                                             // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                          // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                            // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                            // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                          // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                              // SUB.W   D1,D0
    if (scene_hook(0x00EB5A)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

// $00EB6E obj_goal_sign_init: drawing fields, then the wait in the same frame.
void obj_goal_sign_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                   // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), sign_map, 24);        // MOVE.L  #sign_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), sign_tile_base, 16);   // MOVE.W  #$0680,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);               // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x18, 16);            // MOVE.B  #$18,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);               // MOVE.B  #4,$18(A0)
    return tail(entry::obj_goal_sign_wait);                  // (falls into the wait)
}

// $00EB92 obj_goal_sign_wait: once the player is 0-31 pixels right of the sign, its sound,
// the clock stops, the camera's left limit closes on the right one, and the spin begins.
void obj_goal_sign_wait() {
    move_w(D0, mem_w(abs_w(player_x)), 12);                            // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                  // SUB.W   $08(A0),D0
    if (bcs()) goto l_00EBBA;                                          // BCS.S   l_00EBBA
    cmp_w(D0, sign_trigger_width, 8);                                  // CMPI.W  #$20,D0
    if (bcc()) goto l_00EBBA;                                          // BCC.S   l_00EBBA
    move_w(D0, sound_goal_sign, 8);                                    // MOVE.W  #$CF,D0
    if (jsr(entry::snd_request_a, 0x00EBA6, 0x00EBAC, 20)) return;     // JSR     (snd_request_a).L
    clr_b(mem_b(abs_w(hud_time_running)), 16);                         // CLR.B   (hud_time_running).W
    move_w(mem_w(abs_w(bound_left)), mem_w(abs_w(bound_right)), 20);   // MOVE.W  (bound_right).W,(bound_left).W
    add_b(mem_b(A0 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A0)
l_00EBBA:
    return rts();   // RTS
}

// $00EBBC obj_goal_sign_spin: every 61 frames the next animation, moving on to the run-off
// with animation 3; every 12 frames a ring sparkle at the next of the eight positions
// around the sign's centre (skipped, the position still moving on, with no free slot).
void obj_goal_sign_spin() {
    sub_w(mem_w(A0 + sign_spin_timer), 1, 16);                   // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_00EBD8;                                    // BPL.S   l_00EBD8
    move_w(mem_w(A0 + sign_spin_timer), sign_spin_frames, 16);   // MOVE.W  #60,$30(A0)
    add_b(mem_b(A0 + obj_anim_id), 1, 16);                       // ADDQ.B  #1,$1C(A0)
    cmp_b(mem_b(A0 + obj_anim_id), sign_last_anim, 16);          // CMPI.B  #3,$1C(A0)
    if (bne()) goto l_00EBD8;                                    // BNE.S   l_00EBD8
    add_b(mem_b(A0 + obj_routine), 2, 16);                       // ADDQ.B  #2,$24(A0)
l_00EBD8:
    sub_w(mem_w(A0 + sign_sparkle_timer), 1, 16);                      // SUBQ.W  #1,$32(A0)
    if (bpl()) goto l_00EC42;                                          // BPL.S   l_00EC42
    move_w(mem_w(A0 + sign_sparkle_timer), sign_sparkle_frames, 16);   // MOVE.W  #11,$32(A0)
    moveq(D0, 0, 4);                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + sign_sparkle_index), 12);                    // MOVE.B  $34(A0),D0
    add_b(mem_b(A0 + sign_sparkle_index), 2, 16);                      // ADDQ.B  #2,$34(A0)
    and_b(mem_b(A0 + sign_sparkle_index), sign_sparkle_mask, 20);      // ANDI.B  #$E,$34(A0)
    lea(A2, idx_w(sign_sparkles, D0), 12);                             // LEA     sign_sparkles(PC,D0.W),A2
    if (jsr(entry::obj_find_free, 0x00EBF8, 0x00EBFC, 18)) return;     // BSR.W   obj_find_free
    if (bne()) goto l_00EC42;                                          // BNE.S   l_00EC42
    move_b(mem_b(A1 + obj_id), obj_id_ring, 16);                       // MOVE.B  #$25,$00(A1)
    move_b(mem_b(A1 + obj_routine), sign_sparkle_routine, 16);         // MOVE.B  #6,$24(A1)
    move_b(D0, mem_b(postinc(A2)), 8);                                 // MOVE.B  (A2)+,D0
    ext_w(D0, 4);                                                      // EXT.W   D0
    add_w(D0, mem_w(A0 + obj_x), 12);                                  // ADD.W   $08(A0),D0
    move_w(mem_w(A1 + obj_x), D0, 12);                                 // MOVE.W  D0,$08(A1)
    move_b(D0, mem_b(postinc(A2)), 8);                                 // MOVE.B  (A2)+,D0
    ext_w(D0, 4);                                                      // EXT.W   D0
    add_w(D0, mem_w(A0 + obj_y), 12);                                  // ADD.W   $0C(A0),D0
    move_w(mem_w(A1 + obj_y), D0, 12);                                 // MOVE.W  D0,$0C(A1)
    move_l(mem_l(A1 + obj_sprite_map), ring_sprite_map, 24);           // MOVE.L  #ring_sprite_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), ring_tile_base, 16);             // MOVE.W  #$27B2,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                         // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_level), 2, 16);                         // MOVE.B  #2,$18(A1)
    move_b(mem_b(A1 + obj_draw_width), 8, 16);                         // MOVE.B  #8,$19(A1)
l_00EC42:
    return rts();   // RTS
}

// $00EC54 obj_goal_sign_run_off: outside the placement mode, hold right for a player on
// the ground (and lock its controls); once the player is at the right limit + $128 or
// gone from slot 0, routine 8 and the act-clear results.
void obj_goal_sign_run_off() {
    tst_w(mem_w(abs_w(placement_mode)), 12);                       // TST.W   (placement_mode).W
    if (bne()) return tail(entry::game_shared_rts_00ECEE);         // BNE.W   game_shared_rts_00ECEE
    btst(mem_b(abs_w(player_status)), player_status_in_air, 16);   // BTST    #1,(player_status).W
    if (bne()) goto l_00EC70;                                      // BNE.S   l_00EC70
    move_b(mem_b(abs_w(joy_lock)), 1, 16);                         // MOVE.B  #1,(joy_lock).W
    move_w(mem_w(abs_w(joy_held)), sign_run_right, 16);            // MOVE.W  #$0800,(joy_held).W
l_00EC70:
    tst_b(mem_b(abs_w(obj0)), 12);                           // TST.B   (obj0).W
    if (beq()) goto l_00EC86;                                // BEQ.S   l_00EC86
    move_w(D0, mem_w(abs_w(player_x)), 12);                  // MOVE.W  (player_x).W,D0
    move_w(D1, mem_w(abs_w(bound_right)), 12);               // MOVE.W  (bound_right).W,D1
    add_w(D1, sign_run_off_distance, 8);                     // ADDI.W  #$128,D1
    cmp_w(D0, D1, 4);                                        // CMP.W   D1,D0
    if (bcs()) return tail(entry::game_shared_rts_00ECEE);   // BCS.S   game_shared_rts_00ECEE
l_00EC86:
    add_b(mem_b(A0 + obj_routine), 2, 16);   // ADDQ.B  #2,$24(A0)
    return tail(entry::act_clear_results);   // (falls into act_clear_results)
}

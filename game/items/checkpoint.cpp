// checkpoint.cpp — the checkpoint post, type $79 ($016E2E-$016FD1): the post waits for the
// player, then plays its sound, releases the circling sprite (a second object of its own
// type with routine 6), shows itself as passed and saves the level state. Its respawn_flags
// byte keeps bit 0 set once it has been passed.
#include "items/checkpoint.h"
#include "game_ram.h"
#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // math_sine_cosine, snd_request_b

using namespace kit;

// $016E2E obj_checkpoint: D0 = routine, then the table call and the range test.
void obj_checkpoint() {
    moveq(D0, 0, 4);                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);   // MOVE.B  $24(A0),D0
    return tail(entry::obj_checkpoint_run);    // (falls into obj_checkpoint_run)
}

// $016E34 obj_checkpoint_run: calls the routine of D0, then obj_display_or_despawn.
void obj_checkpoint_run() {
    move_w(D1, mem_w(idx_w(checkpoint_routines, D0)), 14);                               // MOVE.W  checkpoint_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(checkpoint_routines, D1)), 0x016E38, 0x016E3C, 22)) return;   // JSR     checkpoint_routines(PC,D1.W)
    return jmp(entry::obj_display_or_despawn, 12);                                       // JMP     (obj_display_or_despawn).L
}

// $016E4A obj_checkpoint_init: drawing fields; the placed bit cleared; a post already
// passed, or one whose number is not above the last checkpoint's, shows frame 3 and stays
// in routine 4; any other waits from this frame on.
void obj_checkpoint_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                         // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), checkpoint_map, 24);        // MOVE.L  #checkpoint_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), checkpoint_tile_base, 16);   // MOVE.W  #$7A0,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                     // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                     // MOVE.B  #8,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 5, 16);                     // MOVE.B  #5,$18(A0)
    lea(A2, abs_w(respawn_flags), 8);                              // LEA     (respawn_flags).w,A2
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);                  // MOVE.B  $23(A0),D0
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);                          // BCLR    #7,2(A2,D0.W)
    btst(mem_b(idx_w(A2, D0, 2)), 0, 18);                          // BTST    #0,2(A2,D0.W)
    if (bne()) goto l_passed;                                      // BNE.S   l_passed
    move_b(D1, mem_b(checkpoint_number), 12);                      // MOVE.B  (checkpoint_number).w,D1
    and_b(D1, 0x7F, 8);                                            // ANDI.B  #$7F,D1
    move_b(D2, mem_b(A0 + obj_variant), 12);                       // MOVE.B  $28(A0),D2
    and_b(D2, 0x7F, 8);                                            // ANDI.B  #$7F,D2
    cmp_b(D1, D2, 4);                                              // CMP.B   D2,D1
    if (bcs()) return tail(entry::obj_checkpoint_watch);           // BCS.S   obj_checkpoint_watch
l_passed:                                                          // $016E9A
    bset(mem_b(idx_w(A2, D0, 2)), 0, 22);                          // BSET    #0,2(A2,D0.W)
    move_b(mem_b(A0 + obj_routine), 4, 16);                        // MOVE.B  #4,$24(A0)
    move_b(mem_b(A0 + obj_map_frame), 3, 16);                      // MOVE.B  #3,$1A(A0)
    return rts();                                                  // RTS
}

// $016EAE obj_checkpoint_watch: nothing while the placement mode runs or objects hold the
// player; a post outdone by the last checkpoint counts as passed; a post the player stands
// at plays its sound, makes the circling sprite, shows frame 1 and saves.
void obj_checkpoint_watch() {
    tst_w(mem_w(placement_mode), 12);                                      // TST.W   (placement_mode).w
    if (bne()) goto l_done;                                                // BNE.W   l_done
    tst_b(mem_b(player_ctrl_lock), 12);                                    // TST.B   (player_ctrl_lock).w
    if (bmi()) goto l_done;                                                // BMI.W   l_done
    move_b(D1, mem_b(checkpoint_number), 12);                              // MOVE.B  (checkpoint_number).w,D1
    and_b(D1, 0x7F, 8);                                                    // ANDI.B  #$7F,D1
    move_b(D2, mem_b(A0 + obj_variant), 12);                               // MOVE.B  $28(A0),D2
    and_b(D2, 0x7F, 8);                                                    // ANDI.B  #$7F,D2
    cmp_b(D1, D2, 4);                                                      // CMP.B   D2,D1
    if (bcs()) goto l_close;                                               // BCS.S   l_close
    lea(A2, abs_w(respawn_flags), 8);                                      // LEA     (respawn_flags).w,A2
    moveq(D0, 0, 4);                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);                          // MOVE.B  $23(A0),D0
    bset(mem_b(idx_w(A2, D0, 2)), 0, 22);                                  // BSET    #0,2(A2,D0.W)
    move_b(mem_b(A0 + obj_routine), 4, 16);                                // MOVE.B  #4,$24(A0)
    move_b(mem_b(A0 + obj_map_frame), 3, 16);                              // MOVE.B  #3,$1A(A0)
    return rts();                                                          // RTS
l_close:                                                                   // $016EF0
    move_w(D0, mem_w(player_x), 12);                                       // MOVE.W  (player_x).w,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                      // SUB.W   $08(A0),D0
    add_w(D0, 8, 4);                                                       // ADDQ.W  #8,D0
    cmp_w(D0, 0x10, 8);                                                    // CMPI.W  #$10,D0
    if (bcc()) goto l_done;                                                // BCC.W   l_done
    move_w(D0, mem_w(player_y), 12);                                       // MOVE.W  (player_y).w,D0
    sub_w(D0, mem_w(A0 + obj_y), 12);                                      // SUB.W   $0C(A0),D0
    add_w(D0, 0x40, 8);                                                    // ADDI.W  #$40,D0
    cmp_w(D0, 0x68, 8);                                                    // CMPI.W  #$68,D0
    if (bcc()) goto l_done;                                                // BCC.W   l_done
    move_w(D0, sound_checkpoint, 8);                                       // MOVE.W  #$A1,D0
    if (jsr(entry::snd_request_b, 0x016F1A, 0x016F20, 20)) return;         // JSR     (snd_request_b).L
    add_b(mem_b(A0 + obj_routine), 2, 16);                                 // ADDQ.B  #2,$24(A0)
    if (jsr(entry::obj_find_free, 0x016F24, 0x016F2A, 20)) return;         // JSR     (obj_find_free).L
    if (bne()) goto l_save;                                                // BNE.W   l_save
    move_b(mem_b(A1), obj_id_checkpoint, 12);                              // MOVE.B  #$79,(A1)
    move_b(mem_b(A1 + obj_routine), 6, 16);                                // MOVE.B  #6,$24(A1)
    move_w(mem_w(A1 + checkpoint_spin_x), mem_w(A0 + obj_x), 20);          // MOVE.W  $08(A0),$30(A1)
    move_w(mem_w(A1 + checkpoint_spin_y), mem_w(A0 + obj_y), 20);          // MOVE.W  $0C(A0),$32(A1)
    sub_w(mem_w(A1 + checkpoint_spin_y), 0x18, 20);                        // SUBI.W  #$18,$32(A1)
    move_l(mem_l(A1 + obj_sprite_map), checkpoint_map, 24);                // MOVE.L  #checkpoint_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), checkpoint_tile_base, 16);           // MOVE.W  #$7A0,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                             // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), 8, 16);                             // MOVE.B  #8,$19(A1)
    move_b(mem_b(A1 + obj_draw_level), 4, 16);                             // MOVE.B  #4,$18(A1)
    move_b(mem_b(A1 + obj_map_frame), 2, 16);                              // MOVE.B  #2,$1A(A1)
    move_w(mem_w(A1 + checkpoint_spin_timer), checkpoint_spin_time, 16);   // MOVE.W  #$20,$36(A1)
l_save:                                                                    // $016F76
    move_b(mem_b(A0 + obj_map_frame), 1, 16);                              // MOVE.B  #1,$1A(A0)
    if (jsr(entry::checkpoint_save, 0x016F7C, 0x016F80, 18)) return;       // BSR.W   checkpoint_save
    lea(A2, abs_w(respawn_flags), 8);                                      // LEA     (respawn_flags).w,A2
    moveq(D0, 0, 4);                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);                          // MOVE.B  $23(A0),D0
    bset(mem_b(idx_w(A2, D0, 2)), 0, 22);                                  // BSET    #0,2(A2,D0.W)
l_done:                                                                    // $016F90
    return rts();                                                          // RTS
}

// $016F94 obj_checkpoint_spin: the circling sprite, 12 pixels around its centre, the angle
// falling by $10 a frame from $C0; it stops in routine 4 after its timer has run out.
void obj_checkpoint_spin() {
    sub_w(mem_w(A0 + checkpoint_spin_timer), 1, 16);                    // SUBQ.W  #1,$36(A0)
    if (bpl()) goto l_turn;                                             // BPL.S   l_turn
    move_b(mem_b(A0 + obj_routine), 4, 16);                             // MOVE.B  #4,$24(A0)
l_turn:                                                                 // $016FA0
    move_b(D0, mem_b(A0 + obj_angle), 12);                              // MOVE.B  $26(A0),D0
    sub_b(mem_b(A0 + obj_angle), 0x10, 20);                             // SUBI.B  #$10,$26(A0)
    sub_b(D0, 0x40, 8);                                                 // SUBI.B  #$40,D0
    if (jsr(entry::math_sine_cosine, 0x016FAE, 0x016FB4, 20)) return;   // JSR     (math_sine_cosine).L
    muls(D1, checkpoint_spin_radius, 42);                               // MULS.W  #$C00,D1
    swap(D1, 4);                                                        // SWAP    D1
    add_w(D1, mem_w(A0 + checkpoint_spin_x), 12);                       // ADD.W   $30(A0),D1
    move_w(mem_w(A0 + obj_x), D1, 12);                                  // MOVE.W  D1,$08(A0)
    muls(D0, checkpoint_spin_radius, 42);                               // MULS.W  #$C00,D0
    swap(D0, 4);                                                        // SWAP    D0
    add_w(D0, mem_w(A0 + checkpoint_spin_y), 12);                       // ADD.W   $32(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                                  // MOVE.W  D0,$0C(A0)
    return rts();                                                       // RTS
}

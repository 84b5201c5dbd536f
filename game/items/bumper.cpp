// bumper.cpp — the bumper ($00E9D0-$00EAEF; its animation scripts and mappings follow):
// set-up, and the update that throws the player, pays out a limited number of times,
// animates, and displays or despawns.
#include "items/bumper.h"
#include "game_ram.h"        // scrl
#include "items/rewards.h"   // obj_id_points_popup
#include "kit.h"
#include "level/hud.h"   // score_add_points
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player_move.h"
#include "system/services.h"   // snd_request_b, math_*

using namespace kit;

// $00E9D0 obj_bumper: routine 0 init, 2 update.
void obj_bumper() {
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(bumper_routines, D0)), 14);      // MOVE.W  bumper_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(bumper_routines, D1)), 14);   // JMP     bumper_routines(PC,D1.W)
}

// $00E9E2 obj_bumper_init: drawing fields and the counting touch type, then the update.
void obj_bumper_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                     // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), bumper_map, 24);        // MOVE.L  #bumper_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), bumper_tile_base, 16);   // MOVE.W  #$0380,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                 // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);              // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                 // MOVE.B  #1,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), bumper_touch, 16);      // MOVE.B  #$D7,$20(A0)
    return tail(entry::obj_bumper_update);                     // (falls into the update)
}

// $00EA0C obj_bumper_update: a counted contact throws the player along the line from the
// bumper's centre through the player's (the direction to the centre, its cosine and sine
// times -$700 / 256), into the air; then the bounce and its sound. A remembered bumper
// counts its payouts in its respawn byte and stops paying at $8A; a payout is one point
// and a points popup when a slot is free. Display while in range, else release bit 7 of
// the respawn byte (the count stays) and delete.
void obj_bumper_update() {
    tst_b(mem_b(A0 + obj_touch_count), 12);                             // TST.B   $21(A0)
    if (beq()) goto l_00EAB0;                                           // BEQ.W   l_00EAB0
    clr_b(mem_b(A0 + obj_touch_count), 16);                             // CLR.B   $21(A0)
    lea(A1, abs_w(obj0), 8);                                            // LEA     (obj0).W,A1
    move_w(D1, mem_w(A0 + obj_x), 12);                                  // MOVE.W  $08(A0),D1
    move_w(D2, mem_w(A0 + obj_y), 12);                                  // MOVE.W  $0C(A0),D2
    sub_w(D1, mem_w(A1 + obj_x), 12);                                   // SUB.W   $08(A1),D1
    sub_w(D2, mem_w(A1 + obj_y), 12);                                   // SUB.W   $0C(A1),D2
    if (jsr(entry::math_arctangent, 0x00EA2C, 0x00EA32, 20)) return;    // JSR     (math_arctangent).L
    if (jsr(entry::math_sine_cosine, 0x00EA32, 0x00EA38, 20)) return;   // JSR     (math_sine_cosine).L
    muls(D1, bumper_speed, 42);                                         // MULS.W  #-$700,D1
    asr_l(D1, 8, 24);                                                   // ASR.L   #8,D1
    move_w(mem_w(A1 + obj_xvel), D1, 12);                               // MOVE.W  D1,$10(A1)
    muls(D0, bumper_speed, 42);                                         // MULS.W  #-$700,D0
    asr_l(D0, 8, 24);                                                   // ASR.L   #8,D0
    move_w(mem_w(A1 + obj_yvel), D0, 12);                               // MOVE.W  D0,$12(A1)
    bset(mem_b(A1 + obj_status), player_status_in_air, 20);             // BSET    #1,$22(A1)
    bclr(mem_b(A1 + obj_status), player_status_roll_jump, 20);          // BCLR    #4,$22(A1)
    bclr(mem_b(A1 + obj_status), player_status_pushing, 20);            // BCLR    #5,$22(A1)
    clr_b(mem_b(A1 + obj_jump_flag), 16);                               // CLR.B   $3C(A1)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                             // MOVE.B  #1,$1C(A0)
    move_w(D0, sound_bumper, 8);                                        // MOVE.W  #$B4,D0
    if (jsr(entry::snd_request_b, 0x00EA6C, 0x00EA72, 20)) return;      // JSR     (snd_request_b).L
    lea(A2, abs_w(respawn_flags), 8);                                   // LEA     (respawn_flags).W,A2
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);                       // MOVE.B  $23(A0),D0
    if (beq()) goto l_00EA8A;                                           // BEQ.S   l_00EA8A
    cmp_b(mem_b(idx_w(A2, D0, 2)), bumper_payout_end, 18);              // CMPI.B  #$8A,2(A2,D0.W)
    if (bcc()) goto l_00EAB0;                                           // BCC.S   l_00EAB0
    add_b(mem_b(idx_w(A2, D0, 2)), 1, 18);                              // ADDQ.B  #1,2(A2,D0.W)
l_00EA8A:
    moveq(D0, 1, 4);                                                    // MOVEQ   #1,D0
    if (jsr(entry::score_add_points, 0x00EA8C, 0x00EA92, 20)) return;   // JSR     (score_add_points).L
    if (jsr(entry::obj_find_free, 0x00EA92, 0x00EA96, 18)) return;      // BSR.W   obj_find_free
    if (bne()) goto l_00EAB0;                                           // BNE.S   l_00EAB0
    move_b(mem_b(A1 + obj_id), obj_id_points_popup, 16);                // MOVE.B  #$29,$00(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                   // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                   // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_map_frame), bumper_popup_frame, 16);          // MOVE.B  #4,$1A(A1)
l_00EAB0:
    lea(A1, bumper_anims, 8);                                      // LEA     bumper_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00EAB4, 0x00EABA, 20)) return;   // JSR     (obj_animate).L
    move_w(D0, mem_w(A0 + obj_x), 12);                             // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                          // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                            // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                            // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                          // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                              // SUB.W   D1,D0
    if (scene_hook(0x00EAD0)) return;                              // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                            // CMPI.W  #$280,D0
    if (bhi()) goto l_00EADA;                                      // BHI.S   l_00EADA
    return jmp(entry::obj_queue_display, 10);                      // BRA.W   obj_queue_display
l_00EADA:
    lea(A2, abs_w(respawn_flags), 8);               // LEA     (respawn_flags).W,A2
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);   // MOVE.B  $23(A0),D0
    if (beq()) goto l_00EAEC;                       // BEQ.S   l_00EAEC
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);           // BCLR    #7,2(A2,D0.W)
l_00EAEC:
    return jmp(entry::obj_delete, 10);   // BRA.W   obj_delete
}

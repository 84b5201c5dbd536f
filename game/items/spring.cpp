// spring.cpp — the spring ($00DABE-$00DCFD; its animation scripts and mappings follow):
// set-up by kind, the three waiting routines with their launches, the launch animation
// and the re-arms.
#include "items/spring.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player_move.h"   // obj_input_lock
#include "system/services.h"      // snd_request_b, math_*

using namespace kit;

// $00DABE obj_spring: the routine of `routine`, display, then the range test (deleted
// without releasing its layout entry).
void obj_spring() {
    moveq(D0, 0, 4);                                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                         // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(spring_routines, D0)), 14);                               // MOVE.W  spring_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(spring_routines, D1)), 0x00DAC8, 0x00DACC, 22)) return;   // JSR     spring_routines(PC,D1.W)
    if (jsr(entry::obj_queue_display, 0x00DACC, 0x00DAD0, 18)) return;               // BSR.W   obj_queue_display
    move_w(D0, mem_w(A0 + obj_x), 12);                                               // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                            // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                              // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                              // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                            // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                                // SUB.W   D1,D0
    if (scene_hook(0x00DAE6)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

// $00DB08 obj_spring_init: drawing fields of the upward spring; variant bit 4 makes it
// sideways (routine 8, animation 1, frame 3, its own tiles, half the width).
void obj_spring_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                          // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), spring_map, 24);             // MOVE.L  #spring_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), spring_tile_base, 16);        // MOVE.W  #$0523,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                        // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                   // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                      // MOVE.B  #4,$18(A0)
    move_b(D0, mem_b(A0 + obj_variant), 12);                        // MOVE.B  $28(A0),D0
    btst(D0, spring_variant_side, 10);                              // BTST    #4,D0
    if (beq()) return tail(entry::obj_spring_init_down);            // BEQ.S   obj_spring_init_down
    move_b(mem_b(A0 + obj_routine), spring_routine_side, 16);       // MOVE.B  #8,$24(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                         // MOVE.B  #1,$1C(A0)
    move_b(mem_b(A0 + obj_map_frame), 3, 16);                       // MOVE.B  #3,$1A(A0)
    move_w(mem_w(A0 + obj_tile_base), spring_tile_base_side, 16);   // MOVE.W  #$0533,$02(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                      // MOVE.B  #8,$19(A0)
    return tail(entry::obj_spring_init_down);                       // (falls into obj_spring_init_down)
}

// $00DB54 (the init, continued): variant bit 5 makes it a downward spring, drawn upside
// down; it decides the routine over bit 4.
void obj_spring_init_down() {
    btst(D0, spring_variant_down, 10);                              // BTST    #5,D0
    if (beq()) return tail(entry::obj_spring_init_palette_speed);   // BEQ.S obj_spring_init_palette_speed
    move_b(mem_b(A0 + obj_routine), spring_routine_down, 16);       // MOVE.B  #$E,$24(A0)
    bset(mem_b(A0 + obj_status), status_yflip, 20);                 // BSET    #1,$22(A0)
    return tail(entry::obj_spring_init_palette_speed);              // (falls into obj_spring_init_palette_speed)
}

// $00DB66 (the init, continued): variant bit 1 takes the next palette line; the low
// nibble is the byte offset of the launch speed in spring_speeds.
void obj_spring_init_palette_speed() {
    btst(D0, spring_variant_palette, 10);                           // BTST    #1,D0
    if (beq()) goto l_00DB72;                                       // BEQ.S   l_00DB72
    bset(mem_b(A0 + obj_tile_base), spring_tile_palette_bit, 20);   // BSET    #5,$02(A0)
l_00DB72:
    and_w(D0, 0x0F, 8);                                                      // ANDI.W  #$F,D0
    move_w(mem_w(A0 + spring_speed), mem_w(idx_w(spring_speeds, D0)), 22);   // MOVE.W spring_speeds(PC,D0.W),$30(A0)
    return rts();                                                            // RTS
}

// $00DB7E obj_spring_up: solid; a player standing on it (from the landing on) launches.
void obj_spring_up() {
    move_w(D1, 0x1B, 8);                                                 // MOVE.W  #$1B,D1
    move_w(D2, 8, 8);                                                    // MOVE.W  #8,D2
    move_w(D3, 0x10, 8);                                                 // MOVE.W  #$10,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x00DB8E, 0x00DB92, 18)) return;   // BSR.W   obj_solid_contact
    tst_b(mem_b(A0 + obj_routine2), 12);                                 // TST.B   $25(A0)
    if (bne()) return tail(entry::obj_spring_launch_up);                 // BNE.S   obj_spring_launch_up
    return rts();                                                        // RTS
}

// $00DB9A obj_spring_launch_up: the player 8 pixels down, in the air with the launch
// speed as its yvel, its spring pose and routine 2; the spring lets go of it, sounds and
// plays its launch.
void obj_spring_launch_up() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    add_w(mem_w(A1 + obj_y), 8, 16);                                 // ADDQ.W  #8,$0C(A1)
    move_w(mem_w(A1 + obj_yvel), mem_w(A0 + spring_speed), 20);      // MOVE.W  $30(A0),$12(A1)
    bset(mem_b(A1 + obj_status), player_status_in_air, 20);          // BSET    #1,$22(A1)
    bclr(mem_b(A1 + obj_status), player_status_on_object, 20);       // BCLR    #3,$22(A1)
    move_b(mem_b(A1 + obj_anim_id), spring_player_anim_up, 16);      // MOVE.B  #$10,$1C(A1)
    move_b(mem_b(A1 + obj_routine), 2, 16);                          // MOVE.B  #2,$24(A1)
    bclr(mem_b(A0 + obj_status), status_player_standing, 20);        // BCLR    #3,$22(A0)
    clr_b(mem_b(A0 + obj_routine2), 16);                             // CLR.B   $25(A0)
    move_w(D0, sound_spring, 8);                                     // MOVE.W  #$CC,D0
    if (jsr(entry::snd_request_b, 0x00DBCE, 0x00DBD4, 20)) return;   // JSR     (snd_request_b).L
    return tail(entry::obj_spring_animate);                          // (falls into obj_spring_animate)
}

// $00DBD4 obj_spring_animate (also $00DC6C and $00DCE8): the launch script, whose last
// command moves on to the re-arm routine.
void obj_spring_animate() {
    lea(A1, spring_anims, 8);             // LEA     spring_anims(PC),A1
    return jmp(entry::obj_animate, 12);   // JMP     (obj_animate).L
}

// $00DBDE obj_spring_rearm (also $00DCF2): restart the animation at the next launch and
// go back to waiting (routine 2 or $E).
void obj_spring_rearm() {
    move_b(mem_b(A0 + obj_anim_prev), 1, 16);   // MOVE.B  #1,$1D(A0)
    sub_b(mem_b(A0 + obj_routine), 4, 16);      // SUBQ.B  #4,$24(A0)
    return rts();                               // RTS
}

// $00DBEA obj_spring_side: solid; a player pushing against it on the ground launches.
// short by 14 bytes: $00DC08-$00DC15, after these instructions, are not translated; nothing
// runs in their place.
void obj_spring_side() {
    move_w(D1, 0x13, 8);                                                 // MOVE.W  #$13,D1
    move_w(D2, 0x0E, 8);                                                 // MOVE.W  #$E,D2
    move_w(D3, 0x0F, 8);                                                 // MOVE.W  #$F,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x00DBFA, 0x00DBFE, 18)) return;   // BSR.W   obj_solid_contact
    btst(mem_b(A0 + obj_status), status_player_pushing, 16);             // BTST    #5,$22(A0)
    if (bne()) return tail(entry::obj_spring_launch_side);               // BNE.S   obj_spring_launch_side
    return rts();                                                        // RTS
}

// $00DC16 obj_spring_launch_side: the launch speed to the player and 8 pixels right;
// facing left (status bit 0 clear) it goes 8 pixels left with the speed negated instead.
void obj_spring_launch_side() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                        // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A1 + obj_xvel), mem_w(A0 + spring_speed), 20);   // MOVE.W  $30(A0),$10(A1)
    add_w(mem_w(A1 + obj_x), 8, 16);                              // ADDQ.W  #8,$08(A1)
    btst(mem_b(A0 + obj_status), status_xflip, 16);               // BTST    #0,$22(A0)
    if (bne()) return tail(entry::obj_spring_launch_side_turn);   // BNE.S   obj_spring_launch_side_turn
    sub_w(mem_w(A1 + obj_x), 0x10, 20);                           // SUBI.W  #$10,$08(A1)
    neg_w(mem_w(A1 + obj_xvel), 16);                              // NEG.W   $10(A1)
    return tail(entry::obj_spring_launch_side_turn);              // (falls into obj_spring_launch_side_turn)
}

// $00DC36 (the sideways launch, continued): 15 frames of locked steering, the ground
// speed follows, the facing turns; a player not rolled up takes the walking pose. Both
// push bits go, then the sound and the launch animation.
void obj_spring_launch_side_turn() {
    move_w(mem_w(A1 + obj_input_lock), spring_input_lock, 16);   // MOVE.W  #$F,$3E(A1)
    move_w(mem_w(A1 + obj_inertia), mem_w(A1 + obj_xvel), 20);   // MOVE.W  $10(A1),$14(A1)
    bchg(mem_b(A1 + obj_status), status_xflip, 20);              // BCHG    #0,$22(A1)
    btst(mem_b(A1 + obj_status), player_status_rolled, 16);      // BTST    #2,$22(A1)
    if (bne()) goto l_00DC56;                                    // BNE.S   l_00DC56
    move_b(mem_b(A1 + obj_anim_id), player_anim_walk, 16);       // MOVE.B  #0,$1C(A1)
l_00DC56:
    bclr(mem_b(A0 + obj_status), status_player_pushing, 20);         // BCLR    #5,$22(A0)
    bclr(mem_b(A1 + obj_status), player_status_pushing, 20);         // BCLR    #5,$22(A1)
    move_w(D0, sound_spring, 8);                                     // MOVE.W  #$CC,D0
    if (jsr(entry::snd_request_b, 0x00DC66, 0x00DC6C, 20)) return;   // JSR     (snd_request_b).L
    return tail(entry::obj_spring_animate_00DC6C);                   // (falls into obj_spring_animate_00DC6C)
}

// $00DC76 obj_spring_rearm_side: restart the sideways animation at the next launch and
// wait again (routine 8).
void obj_spring_rearm_side() {
    move_b(mem_b(A0 + obj_anim_prev), 2, 16);   // MOVE.B  #2,$1D(A0)
    sub_b(mem_b(A0 + obj_routine), 4, 16);      // SUBQ.B  #4,$24(A0)
    return rts();                               // RTS
}

// $00DC82 obj_spring_down: solid; a player standing on it rides it, and only a hit from
// below (D4 negative without standing) launches.
// short by 14 bytes: $00DCA2-$00DCAF, after these instructions, are not translated; nothing
// runs in their place.
void obj_spring_down() {
    move_w(D1, 0x1B, 8);                                                 // MOVE.W  #$1B,D1
    move_w(D2, 8, 8);                                                    // MOVE.W  #8,D2
    move_w(D3, 0x10, 8);                                                 // MOVE.W  #$10,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x00DC92, 0x00DC96, 18)) return;   // BSR.W   obj_solid_contact
    tst_b(mem_b(A0 + obj_routine2), 12);                                 // TST.B   $25(A0)
    if (bne()) goto done;                                                // BNE.S   done
    tst_w(D4, 4);                                                        // TST.W   D4
    if (bmi()) return tail(entry::obj_spring_launch_down);               // BMI.S   obj_spring_launch_down
done:                                                                    // $00DCA0
    return rts();                                                        // RTS
}

// $00DCB0 obj_spring_launch_down: the player 8 pixels up, in the air with the launch
// speed negated and routine 2, its pose unchanged; then as the upward launch.
void obj_spring_launch_down() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    sub_w(mem_w(A1 + obj_y), 8, 16);                                 // SUBQ.W  #8,$0C(A1)
    move_w(mem_w(A1 + obj_yvel), mem_w(A0 + spring_speed), 20);      // MOVE.W  $30(A0),$12(A1)
    neg_w(mem_w(A1 + obj_yvel), 16);                                 // NEG.W   $12(A1)
    bset(mem_b(A1 + obj_status), player_status_in_air, 20);          // BSET    #1,$22(A1)
    bclr(mem_b(A1 + obj_status), player_status_on_object, 20);       // BCLR    #3,$22(A1)
    move_b(mem_b(A1 + obj_routine), 2, 16);                          // MOVE.B  #2,$24(A1)
    bclr(mem_b(A0 + obj_status), status_player_standing, 20);        // BCLR    #3,$22(A0)
    clr_b(mem_b(A0 + obj_routine2), 16);                             // CLR.B   $25(A0)
    move_w(D0, sound_spring, 8);                                     // MOVE.W  #$CC,D0
    if (jsr(entry::snd_request_b, 0x00DCE2, 0x00DCE8, 20)) return;   // JSR     (snd_request_b).L
    return tail(entry::obj_spring_animate_00DCE8);                   // (falls into obj_spring_animate_00DCE8)
}

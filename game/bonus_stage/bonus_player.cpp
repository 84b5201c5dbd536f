// bonus_player.cpp — the bonus stage's player object ($01B984-$01BCE7, with its routine
// table at $01B9A0 and its movement-mode table at $01BA1C; $01BB98 and $01BB9A are bare
// returns, and the bytes from $01BB9C to the camera follow are never run).
#include "bonus_stage/bonus_player.h"
#include "game_ram.h"   // pad1_press, pad_bit_b, bonus_angle, joy_held, ...
#include "objects/obj_record.h"

#include "bonus_stage/cell_collision.h"   // bonus_layout_collision, the hit record
#include "bonus_stage/cell_handlers.h"    // bonus_cell_under_player, bonus_wall_cell
#include "kit.h"
#include "objects/contact.h"           // player status bits, anim 2
#include "objects/obj.h"               // obj_move, obj_queue_display
#include "player/player.h"             // player_map_table, player_tile_base, the tiles
#include "player/player_followers.h"   // placement_main, pad_bit_left/right
#include "player/player_frame.h"
#include "player/player_move.h"   // sfx_jump, player_roll_half_height/width
#include "system/services.h"      // math_sine_cosine, snd_request_b
#include "system/startup.h"       // game_shared_rts_01BB9A

using namespace kit;

namespace {

// The end of both exit routines: animation, frame tiles, camera, display.
void bonus_player_exit_show(u32 site) {
    if (jsr(entry::player_animate, site, site + 6, 20)) return;                 // JSR     (player_animate).L
    if (jsr(entry::player_load_frame_tiles, site + 6, site + 12, 20)) return;   // JSR     (player_load_frame_tiles).L
    if (bsr(entry::bonus_player_camera, site + 12, site + 16, 18)) return;      // BSR.W   bonus_player_camera
    return jmp(entry::obj_queue_display, 12);                                   // JMP     (obj_queue_display).L
}

// The fall's new velocity: both 16.16 distances down to 1/256 pixel units.
void bonus_fall_store_velocity() {
    asr_l(D0, 8, 24);                       // ASR.L   #8,D0
    asr_l(D1, 8, 24);                       // ASR.L   #8,D1
    move_w(mem_w(A0 + obj_xvel), D0, 12);   // MOVE.W  D0,$10(A0)
    move_w(mem_w(A0 + obj_yvel), D1, 12);   // MOVE.W  D1,$12(A0)
}

}   // namespace

// $01B984 bonus_player_main: in the placement mode the camera still follows the cursor.
void bonus_player_main() {
    tst_w(mem_w(abs_w(placement_mode)), 12);                               // TST.W   (placement_mode).W
    if (beq()) return tail(entry::bonus_player_dispatch);                  // BEQ.S   bonus_player_dispatch
    if (bsr(entry::bonus_player_camera, 0x01B98A, 0x01B98E, 18)) return;   // BSR.W   bonus_player_camera
    return jmp(entry::placement_main, 10);                                 // BRA.W   placement_main
}

// $01B992 bonus_player_dispatch: jump by routine through bonus_player_routines.
void bonus_player_dispatch() {
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                      // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(bonus_player_routines, D0)), 14);      // MOVE.W  bonus_player_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(bonus_player_routines, D1)), 14);   // JMP     bonus_player_routines(PC,D1.W)
}

// $01B9A8 bonus_player_init: routine 0. Rolled up and in the air; play starts in the same
// frame.
void bonus_player_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                              // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_half_height), player_roll_half_height, 16);   // MOVE.B  #$E,$16(A0)
    move_b(mem_b(A0 + obj_half_width), player_roll_half_width, 16);     // MOVE.B  #7,$17(A0)
    move_l(mem_l(A0 + obj_sprite_map), player_map_table, 24);           // MOVE.L  #player_map_table,4(A0)
    move_w(mem_w(A0 + obj_tile_base), player_tile_base, 16);            // MOVE.W  #$780,2(A0)
    move_b(mem_b(A0 + obj_draw_flags), bonus_player_draw_flags, 16);    // MOVE.B  #4,1(A0)
    move_b(mem_b(A0 + obj_draw_level), bonus_player_draw_level, 16);    // MOVE.B  #0,$18(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_rolled, 16);            // MOVE.B  #2,$1C(A0)
    bset(mem_b(A0 + obj_status), player_status_rolled, 20);             // BSET    #2,$22(A0)
    bset(mem_b(A0 + obj_status), player_status_in_air, 20);             // BSET    #1,$22(A0)
    return tail(entry::bonus_player_run);                               // (falls into bonus_player_run)
}

// $01B9E4 bonus_player_run: routine 2. B opens the placement mode from the next frame on;
// this frame still plays.
void bonus_player_run() {
    tst_w(mem_w(abs_w(placement_enabled)), 12);           // TST.W   (placement_enabled).W
    if (beq()) return tail(entry::bonus_player_update);   // BEQ.S   bonus_player_update
    btst(mem_b(abs_w(pad1_press)), pad_bit_b, 16);        // BTST    #4,(pad1_press).W
    if (beq()) return tail(entry::bonus_player_update);   // BEQ.S   bonus_player_update
    move_w(mem_w(abs_w(placement_mode)), 1, 16);          // MOVE.W  #1,(placement_mode).W
    return tail(entry::bonus_player_update);              // (falls into bonus_player_update)
}

// $01B9F8 bonus_player_update: the hit record cleared, the movement mode by status bit 1,
// then frame tiles and display.
void bonus_player_update() {
    move_b(mem_b(A0 + bonus_hit_cell), 0, 16);                                          // MOVE.B  #0,$30(A0)
    moveq(D0, 0, 4);                                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_status), 12);                                             // MOVE.B  $22(A0),D0
    and_w(D0, bonus_player_mode_mask, 8);                                               // ANDI.W  #2,D0
    move_w(D1, mem_w(idx_w(bonus_player_modes, D0)), 14);                               // MOVE.W bonus_player_modes(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(bonus_player_modes, D1)), 0x01BA0C, 0x01BA10, 22)) return;   // JSR     bonus_player_modes(PC,D1.W)
    if (jsr(entry::player_load_frame_tiles, 0x01BA10, 0x01BA16, 20)) return;            // JSR     (player_load_frame_tiles).L
    return jmp(entry::obj_queue_display, 12);                                           // JMP     (obj_queue_display).L
}

// $01BA20 bonus_player_on_surface: status bit 1 clear; only here can the player jump.
void bonus_player_on_surface() {
    if (bsr(entry::bonus_player_jump, 0x01BA20, 0x01BA24, 18)) return;      // BSR.W   bonus_player_jump
    if (bsr(entry::bonus_player_control, 0x01BA24, 0x01BA28, 18)) return;   // BSR.W   bonus_player_control
    if (bsr(entry::bonus_player_fall, 0x01BA28, 0x01BA2C, 18)) return;      // BSR.W   bonus_player_fall
    return jmp(entry::bonus_player_frame, 10);                              // BRA.S   bonus_player_frame
}

// $01BA2E bonus_player_in_air: status bit 1 set.
void bonus_player_in_air() {
    if (bsr(entry::game_shared_rts_01BB9A, 0x01BA2E, 0x01BA32, 18)) return;   // BSR.W   game_shared_rts_01BB9A
    if (bsr(entry::bonus_player_control, 0x01BA32, 0x01BA36, 18)) return;     // BSR.W   bonus_player_control
    if (bsr(entry::bonus_player_fall, 0x01BA36, 0x01BA3A, 18)) return;        // BSR.W   bonus_player_fall
    return tail(entry::bonus_player_frame);                                   // (falls into bonus_player_frame)
}

// $01BA3A bonus_player_frame: the cells touched, the move, the camera, the maze's turn,
// the animation.
void bonus_player_frame() {
    if (bsr(entry::bonus_cell_under_player, 0x01BA3A, 0x01BA3E, 18)) return;   // BSR.W   bonus_cell_under_player
    if (bsr(entry::bonus_wall_cell, 0x01BA3E, 0x01BA42, 18)) return;           // BSR.W   bonus_wall_cell
    if (jsr(entry::obj_move, 0x01BA42, 0x01BA48, 20)) return;                  // JSR     (obj_move).L
    if (bsr(entry::bonus_player_camera, 0x01BA48, 0x01BA4C, 18)) return;       // BSR.W   bonus_player_camera
    move_w(D0, mem_w(abs_w(bonus_angle)), 12);                                 // MOVE.W  (bonus_angle).W,D0
    add_w(D0, mem_w(abs_w(bonus_spin_speed)), 12);                             // ADD.W   (bonus_spin_speed).W,D0
    move_w(mem_w(abs_w(bonus_angle)), D0, 12);                                 // MOVE.W  D0,(bonus_angle).W
    if (jsr(entry::player_animate, 0x01BA58, 0x01BA5E, 20)) return;            // JSR     (player_animate).L
    return rts();                                                              // RTS
}

// $01BA60 bonus_player_control: left; the rest in bonus_player_move.
void bonus_player_control() {
    btst(mem_b(abs_w(joy_held)), pad_bit_left, 16);                      // BTST    #2,(joy_held).W
    if (beq()) return tail(entry::bonus_player_move);                    // BEQ.S   bonus_player_move
    if (bsr(entry::bonus_player_left, 0x01BA68, 0x01BA6C, 18)) return;   // BSR.W   bonus_player_left
    return tail(entry::bonus_player_move);                               // (falls into bonus_player_move)
}

// $01BA6C bonus_player_move: right, friction without input, then the roll along the
// quarter turn nearest to the angle; a roll into a solid cell is taken back and stops.
void bonus_player_move() {
    btst(mem_b(abs_w(joy_held)), pad_bit_right, 16);                      // BTST    #3,(joy_held).W
    if (beq()) goto l_01BA78;                                             // BEQ.S   l_01BA78
    if (bsr(entry::bonus_player_right, 0x01BA74, 0x01BA78, 18)) return;   // BSR.W   bonus_player_right
l_01BA78:
    move_b(D0, mem_b(abs_w(joy_held)), 12);    // MOVE.B  (joy_held).W,D0
    and_b(D0, bonus_player_dirs, 8);           // ANDI.B  #$C,D0
    if (bne()) goto l_01BAA8;                  // BNE.S   l_01BAA8
    move_w(D0, mem_w(A0 + obj_inertia), 12);   // MOVE.W  $14(A0),D0
    if (beq()) goto l_01BAA8;                  // BEQ.S   l_01BAA8
    if (bmi()) goto l_01BA9A;                  // BMI.S   l_01BA9A
    sub_w(D0, bonus_roll_friction, 8);         // SUBI.W  #$C,D0
    if (bcc()) goto l_01BA94;                  // BCC.S   l_01BA94
    move_w(D0, 0, 8);                          // MOVE.W  #0,D0
l_01BA94:
    move_w(mem_w(A0 + obj_inertia), D0, 12);   // MOVE.W  D0,$14(A0)
    bra();                                     // BRA.S   l_01BAA8
    goto l_01BAA8;
l_01BA9A:
    add_w(D0, bonus_roll_friction, 8);   // ADDI.W  #$C,D0
    if (bcc()) goto l_01BAA4;            // BCC.S   l_01BAA4
    move_w(D0, 0, 8);                    // MOVE.W  #0,D0
l_01BAA4:
    move_w(mem_w(A0 + obj_inertia), D0, 12);   // MOVE.W  D0,$14(A0)
l_01BAA8:
    move_b(D0, mem_b(abs_w(bonus_angle)), 12);                                // MOVE.B  (bonus_angle).W,D0
    add_b(D0, bonus_quarter_round, 8);                                        // ADDI.B  #$20,D0
    and_b(D0, bonus_quarter_mask, 8);                                         // ANDI.B  #$C0,D0
    neg_b(D0, 4);                                                             // NEG.B   D0
    if (jsr(entry::math_sine_cosine, 0x01BAB6, 0x01BABC, 20)) return;         // JSR     (math_sine_cosine).L
    muls(D1, mem_w(A0 + obj_inertia), 46);                                    // MULS.W  $14(A0),D1
    add_l(mem_l(A0 + obj_x), D1, 24);                                         // ADD.L   D1,8(A0)
    muls(D0, mem_w(A0 + obj_inertia), 46);                                    // MULS.W  $14(A0),D0
    add_l(mem_l(A0 + obj_y), D0, 24);                                         // ADD.L   D0,$C(A0)
    movem_store_l(predec(SP), regs(D0, D1), 24);                              // MOVEM.L D0-D1,-(SP)
    move_l(D2, mem_l(A0 + obj_y), 16);                                        // MOVE.L  $C(A0),D2
    move_l(D3, mem_l(A0 + obj_x), 16);                                        // MOVE.L  8(A0),D3
    if (bsr(entry::bonus_layout_collision, 0x01BAD8, 0x01BADC, 18)) return;   // BSR.W   bonus_layout_collision
    if (beq()) goto l_01BAF2;                                                 // BEQ.S   l_01BAF2
    movem_load_l(regs(D0, D1), postinc(SP), 28);                              // MOVEM.L (SP)+,D0-D1
    sub_l(mem_l(A0 + obj_x), D1, 24);                                         // SUB.L   D1,8(A0)
    sub_l(mem_l(A0 + obj_y), D0, 24);                                         // SUB.L   D0,$C(A0)
    move_w(mem_w(A0 + obj_inertia), 0, 16);                                   // MOVE.W  #0,$14(A0)
    return rts();                                                             // RTS
l_01BAF2:
    movem_load_l(regs(D0, D1), postinc(SP), 28);   // MOVEM.L (SP)+,D0-D1
    return rts();                                  // RTS
}

// $01BAF8 bonus_player_left: facing left; brake while rolling right (through zero, with no
// stop there), else accelerate to -$800.
void bonus_player_left() {
    bset(mem_b(A0 + obj_status), status_xflip, 20);   // BSET    #0,$22(A0)
    move_w(D0, mem_w(A0 + obj_inertia), 12);          // MOVE.W  $14(A0),D0
    if (beq()) goto l_01BB06;                         // BEQ.S   l_01BB06
    if (bpl()) goto l_01BB1A;                         // BPL.S   l_01BB1A
l_01BB06:
    sub_w(D0, bonus_roll_accel, 8);   // SUBI.W  #$C,D0
    cmp_w(D0, -bonus_roll_top, 8);    // CMPI.W  #-$800,D0
    if (bgt()) goto l_01BB14;         // BGT.S   l_01BB14
    move_w(D0, -bonus_roll_top, 8);   // MOVE.W  #-$800,D0
l_01BB14:
    move_w(mem_w(A0 + obj_inertia), D0, 12);   // MOVE.W  D0,$14(A0)
    return rts();                              // RTS
l_01BB1A:
    sub_w(D0, bonus_roll_brake, 8);   // SUBI.W  #$40,D0
    if (bcc()) goto l_01BB22;         // BCC.S   l_01BB22
    nop();                            // NOP
l_01BB22:
    move_w(mem_w(A0 + obj_inertia), D0, 12);   // MOVE.W  D0,$14(A0)
    return rts();                              // RTS
}

// $01BB28 bonus_player_right: facing right; brake while rolling left, else accelerate to
// $800.
void bonus_player_right() {
    bclr(mem_b(A0 + obj_status), status_xflip, 20);   // BCLR    #0,$22(A0)
    move_w(D0, mem_w(A0 + obj_inertia), 12);          // MOVE.W  $14(A0),D0
    if (bmi()) goto l_01BB48;                         // BMI.S   l_01BB48
    add_w(D0, bonus_roll_accel, 8);                   // ADDI.W  #$C,D0
    cmp_w(D0, bonus_roll_top, 8);                     // CMPI.W  #$800,D0
    if (blt()) goto l_01BB42;                         // BLT.S   l_01BB42
    move_w(D0, bonus_roll_top, 8);                    // MOVE.W  #$800,D0
l_01BB42:
    move_w(mem_w(A0 + obj_inertia), D0, 12);   // MOVE.W  D0,$14(A0)
    return rts();                              // RTS
l_01BB48:
    add_w(D0, bonus_roll_brake, 8);   // ADDI.W  #$40,D0
    if (bcc()) goto l_01BB50;         // BCC.S   l_01BB50
    nop();                            // NOP
l_01BB50:
    move_w(mem_w(A0 + obj_inertia), D0, 12);   // MOVE.W  D0,$14(A0)
    return rts();                              // RTS
}

// $01BB56 bonus_player_jump: A, B or C newly pressed: $680 against the gravity of the fall,
// in the air, the jump sound.
void bonus_player_jump() {
    move_b(D0, mem_b(abs_w(joy_press)), 12);                            // MOVE.B  (joy_press).W,D0
    and_b(D0, bonus_player_jump_buttons, 8);                            // ANDI.B  #$70,D0
    if (beq()) return tail(entry::game_shared_rts_01BB98);              // BEQ.S   game_shared_rts_01BB98
    move_b(D0, mem_b(abs_w(bonus_angle)), 12);                          // MOVE.B  (bonus_angle).W,D0
    and_b(D0, bonus_angle_step_mask, 8);                                // ANDI.B  #$FC,D0
    neg_b(D0, 4);                                                       // NEG.B   D0
    sub_b(D0, bonus_jump_quarter, 8);                                   // SUBI.B  #$40,D0
    if (jsr(entry::math_sine_cosine, 0x01BB6E, 0x01BB74, 20)) return;   // JSR     (math_sine_cosine).L
    muls(D1, bonus_jump_speed, 42);                                     // MULS.W  #$680,D1
    asr_l(D1, 8, 24);                                                   // ASR.L   #8,D1
    move_w(mem_w(A0 + obj_xvel), D1, 12);                               // MOVE.W  D1,$10(A0)
    muls(D0, bonus_jump_speed, 42);                                     // MULS.W  #$680,D0
    asr_l(D0, 8, 24);                                                   // ASR.L   #8,D0
    move_w(mem_w(A0 + obj_yvel), D0, 12);                               // MOVE.W  D0,$12(A0)
    bset(mem_b(A0 + obj_status), player_status_in_air, 20);             // BSET    #1,$22(A0)
    move_w(D0, sfx_jump, 8);                                            // MOVE.W  #$A0,D0
    if (jsr(entry::snd_request_b, 0x01BB92, 0x01BB98, 20)) return;      // JSR     (snd_request_b).L
    return tail(entry::game_shared_rts_01BB98);                         // (falls into game_shared_rts_01BB98)
}

// $01BBB6 bonus_player_camera: the camera at the player's position less (160, 112), each
// axis only when that is not below 0.
void bonus_player_camera() {
    move_w(D2, mem_w(A0 + obj_y), 12);     // MOVE.W  $C(A0),D2
    move_w(D3, mem_w(A0 + obj_x), 12);     // MOVE.W  8(A0),D3
    move_w(D0, mem_w(abs_w(scrl)), 12);    // MOVE.W  (scrl).W,D0
    sub_w(D3, bonus_camera_offset_x, 8);   // SUBI.W  #$A0,D3
    if (bcs()) goto l_01BBCE;              // BCS.S   l_01BBCE
    sub_w(D0, D3, 4);                      // SUB.W   D3,D0
    sub_w(mem_w(abs_w(scrl)), D0, 16);     // SUB.W   D0,(scrl).W
l_01BBCE:
    move_w(D0, mem_w(abs_w(camera_y)), 12);   // MOVE.W  (camera_y).W,D0
    sub_w(D2, bonus_camera_offset_y, 8);      // SUBI.W  #$70,D2
    if (bcs()) goto l_01BBDE;                 // BCS.S   l_01BBDE
    sub_w(D0, D2, 4);                         // SUB.W   D2,D0
    sub_w(mem_w(abs_w(camera_y)), D0, 16);    // SUB.W   D0,(camera_y).W
l_01BBDE:
    return rts();   // RTS
}

// $01BBE0 bonus_player_exit: routine 4. The maze spins up; exactly $1800 switches to level
// play, $3000 or more stops it for the exit wait.
void bonus_player_exit() {
    add_w(mem_w(abs_w(bonus_spin_speed)), bonus_exit_spin_step, 20);     // ADDI.W  #$40,(bonus_spin_speed).W
    cmp_w(mem_w(abs_w(bonus_spin_speed)), bonus_exit_spin_switch, 16);   // CMPI.W  #$1800,(bonus_spin_speed).W
    if (bne()) goto l_01BBF4;                                            // BNE.S   l_01BBF4
    move_b(mem_b(abs_w(game_mode)), gm_level, 16);                       // MOVE.B  #$C,(game_mode).W
l_01BBF4:
    cmp_w(mem_w(abs_w(bonus_spin_speed)), bonus_exit_spin_stop, 16);   // CMPI.W  #$3000,(bonus_spin_speed).W
    if (blt()) goto l_01BC12;                                          // BLT.S   l_01BC12
    move_w(mem_w(abs_w(bonus_spin_speed)), 0, 16);                     // MOVE.W  #0,(bonus_spin_speed).W
    move_w(mem_w(abs_w(bonus_angle)), bonus_exit_angle, 16);           // MOVE.W  #$4000,(bonus_angle).W
    add_b(mem_b(A0 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + bonus_exit_timer), bonus_exit_wait, 16);         // MOVE.W  #60,$38(A0)
l_01BC12:
    move_w(D0, mem_w(abs_w(bonus_angle)), 12);       // MOVE.W  (bonus_angle).W,D0
    add_w(D0, mem_w(abs_w(bonus_spin_speed)), 12);   // ADD.W   (bonus_spin_speed).W,D0
    move_w(mem_w(abs_w(bonus_angle)), D0, 12);       // MOVE.W  D0,(bonus_angle).W
    return bonus_player_exit_show(0x01BC1E);
}

// $01BC34 bonus_player_exit_wait: routine 6. Level play when the timer runs out.
void bonus_player_exit_wait() {
    sub_w(mem_w(A0 + bonus_exit_timer), 1, 16);      // SUBQ.W  #1,$38(A0)
    if (bne()) goto l_01BC40;                        // BNE.S   l_01BC40
    move_b(mem_b(abs_w(game_mode)), gm_level, 16);   // MOVE.B  #$C,(game_mode).W
l_01BC40:
    return bonus_player_exit_show(0x01BC40);
}

// $01BC56 bonus_player_fall: one step of gravity along the angle, tested along x first.
// x blocked: xvel 0 and on a surface, then y alone. x free: both together; blocked, yvel 0
// and on a surface; free, in the air. The move itself is obj_move's, in the frame routine.
void bonus_player_fall() {
    move_l(D2, mem_l(A0 + obj_y), 16);                                        // MOVE.L  $C(A0),D2
    move_l(D3, mem_l(A0 + obj_x), 16);                                        // MOVE.L  8(A0),D3
    move_b(D0, mem_b(abs_w(bonus_angle)), 12);                                // MOVE.B  (bonus_angle).W,D0
    and_b(D0, bonus_angle_step_mask, 8);                                      // ANDI.B  #$FC,D0
    if (jsr(entry::math_sine_cosine, 0x01BC66, 0x01BC6C, 20)) return;         // JSR     (math_sine_cosine).L
    move_w(D4, mem_w(A0 + obj_xvel), 12);                                     // MOVE.W  $10(A0),D4
    ext_l(D4, 4);                                                             // EXT.L   D4
    asl_l(D4, 8, 24);                                                         // ASL.L   #8,D4
    muls(D0, bonus_gravity, 42);                                              // MULS.W  #$2A,D0
    add_l(D0, D4, 8);                                                         // ADD.L   D4,D0
    move_w(D4, mem_w(A0 + obj_yvel), 12);                                     // MOVE.W  $12(A0),D4
    ext_l(D4, 4);                                                             // EXT.L   D4
    asl_l(D4, 8, 24);                                                         // ASL.L   #8,D4
    muls(D1, bonus_gravity, 42);                                              // MULS.W  #$2A,D1
    add_l(D1, D4, 8);                                                         // ADD.L   D4,D1
    add_l(D3, D0, 8);                                                         // ADD.L   D0,D3
    if (bsr(entry::bonus_layout_collision, 0x01BC8A, 0x01BC8E, 18)) return;   // BSR.W   bonus_layout_collision
    if (beq()) goto l_01BCB0;                                                 // BEQ.S   l_01BCB0
    sub_l(D3, D0, 8);                                                         // SUB.L   D0,D3
    moveq(D0, 0, 4);                                                          // MOVEQ   #0,D0
    move_w(mem_w(A0 + obj_xvel), D0, 12);                                     // MOVE.W  D0,$10(A0)
    bclr(mem_b(A0 + obj_status), player_status_in_air, 20);                   // BCLR    #1,$22(A0)
    add_l(D2, D1, 8);                                                         // ADD.L   D1,D2
    if (bsr(entry::bonus_layout_collision, 0x01BCA0, 0x01BCA4, 18)) return;   // BSR.W   bonus_layout_collision
    if (beq()) goto l_01BCC6;                                                 // BEQ.S   l_01BCC6
    sub_l(D2, D1, 8);                                                         // SUB.L   D1,D2
    moveq(D1, 0, 4);                                                          // MOVEQ   #0,D1
    move_w(mem_w(A0 + obj_yvel), D1, 12);                                     // MOVE.W  D1,$12(A0)
    return rts();                                                             // RTS
l_01BCB0:
    add_l(D2, D1, 8);                                                         // ADD.L   D1,D2
    if (bsr(entry::bonus_layout_collision, 0x01BCB2, 0x01BCB6, 18)) return;   // BSR.W   bonus_layout_collision
    if (beq()) goto l_01BCD4;                                                 // BEQ.S   l_01BCD4
    sub_l(D2, D1, 8);                                                         // SUB.L   D1,D2
    moveq(D1, 0, 4);                                                          // MOVEQ   #0,D1
    move_w(mem_w(A0 + obj_yvel), D1, 12);                                     // MOVE.W  D1,$12(A0)
    bclr(mem_b(A0 + obj_status), player_status_in_air, 20);                   // BCLR    #1,$22(A0)
l_01BCC6:
    bonus_fall_store_velocity();
    return rts();   // RTS
l_01BCD4:
    bonus_fall_store_velocity();
    bset(mem_b(A0 + obj_status), player_status_in_air, 20);   // BSET    #1,$22(A0)
    return rts();                                             // RTS
}

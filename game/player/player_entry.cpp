// player_entry.cpp — the player object: its entry from the object loop, the dispatch by
// routine, the initialisation, the control frame that the living player runs every
// frame, and the four movement-mode handlers that the frame picks by status & 6.
#include "game_ram.h"   // pad1_press, pad_bit_b, joy_held, pad1_held, placement_mode, ...
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_followers.h"   // placement_main
#include "player/player_frame.h"       // IWYU pragma: export
#include "player/player_move.h"        // the speed words, sensor angles and the stick flag

using namespace kit;

// $012BD8 player_entry: while the placement mode is on it runs in the player's slot.
void player_entry() {
    tst_w(mem_w(abs_w(placement_mode)), 12);          // TST.W   (placement_mode).W
    if (beq()) return tail(entry::player_dispatch);   // BEQ.S   player_dispatch
    return jmp(entry::placement_main, 12);            // JMP     (placement_main).L
}

// $012BE4 player_dispatch: jump by routine through player_routine_table.
void player_dispatch() {
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                     // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(player_routine_table, D0)), 14);      // MOVE.W  player_routine_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(player_routine_table, D1)), 14);   // JMP     player_routine_table(PC,D1.W)
}

// $012BFC player_init: routine 0. Sensor radii, drawing fields and the speed constants;
// the control frame runs in the same frame.
void player_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                 // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_half_height), player_half_height, 16);           // MOVE.B  #$13,$16(A0)
    move_b(mem_b(A0 + obj_half_width), player_half_width, 16);             // MOVE.B  #9,$17(A0)
    move_l(mem_l(A0 + obj_sprite_map), player_map_table, 24);              // MOVE.L  #player_map_table,4(A0)
    move_w(mem_w(A0 + obj_tile_base), player_tile_base, 16);               // MOVE.W  #$780,2(A0)
    move_b(mem_b(A0 + obj_draw_level), player_draw_level, 16);             // MOVE.B  #2,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), player_draw_width, 16);             // MOVE.B  #$18,$19(A0)
    move_b(mem_b(A0 + obj_draw_flags), player_draw_flags, 16);             // MOVE.B  #4,1(A0)
    move_w(mem_w(abs_w(player_top_speed)), player_top_speed_normal, 16);   // MOVE.W  #$600,(player_top_speed).W
    move_w(mem_w(abs_w(player_accel)), player_accel_normal, 16);           // MOVE.W  #$C,(player_accel).W
    move_w(mem_w(abs_w(player_decel)), player_decel_normal, 16);           // MOVE.W  #$80,(player_decel).W
    return tail(entry::player_control);                                    // (falls into routine 2)
}

// $012C3E player_control: routine 2, the living player's frame. The placement key ends
// the frame at once; otherwise controls, movement (unless the carriers hold him), timers
// and display, history, water, the sensor angles, animation, touch response (unless the
// carriers hold him), loops and tunnels, frame tiles.
void player_control() {
    tst_w(mem_w(abs_w(placement_enabled)), 12);                                        // TST.W   (placement_enabled).W
    if (beq()) goto l_controls;                                                        // BEQ.S   l_controls
    btst(mem_b(abs_w(pad1_press)), pad_bit_b, 16);                                     // BTST    #4,(pad1_press).W
    if (beq()) goto l_controls;                                                        // BEQ.S   l_controls
    move_w(mem_w(abs_w(placement_mode)), 1, 16);                                       // MOVE.W  #1,(placement_mode).W
    clr_b(mem_b(abs_w(joy_lock)), 16);                                                 // CLR.B   (joy_lock).W
    return rts();                                                                      // RTS
l_controls:                                                                            // $012C58
    tst_b(mem_b(abs_w(joy_lock)), 12);                                                 // TST.B   (joy_lock).W
    if (bne()) goto l_movement;                                                        // BNE.S   l_movement
    move_w(mem_w(abs_w(joy_held)), mem_w(abs_w(pad1_held)), 20);                       // MOVE.W  (pad1_held).W,(joy_held).W
l_movement:                                                                            // $012C64
    btst(mem_b(abs_w(player_ctrl_lock)), 0, 16);                                       // BTST    #0,(player_ctrl_lock).W
    if (bne()) goto l_steps;                                                           // BNE.S   l_steps
    moveq(D0, 0, 4);                                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_status), 12);                                            // MOVE.B  $22(A0),D0
    and_w(D0, player_mode_mask, 8);                                                    // ANDI.W  #6,D0
    move_w(D1, mem_w(idx_w(player_mode_table, D0)), 14);                               // MOVE.W  player_mode_table(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(player_mode_table, D1)), 0x012C7A, 0x012C7E, 22)) return;   // JSR     player_mode_table(PC,D1.W)
l_steps:                                                                               // $012C7E
    if (bsr(entry::player_timers, 0x012C7E, 0x012C80, 18)) return;                     // BSR.S   player_timers
    if (bsr(entry::player_record_history, 0x012C80, 0x012C84, 18)) return;             // BSR.W   player_record_history
    if (bsr(entry::player_water, 0x012C84, 0x012C88, 18)) return;                      // BSR.W   player_water
    move_b(mem_b(A0 + obj_sensor_angle_a), mem_b(abs_w(terrain_angle_a)), 20);         // MOVE.B  (terrain_angle_a).W,$36(A0)
    move_b(mem_b(A0 + obj_sensor_angle_b), mem_b(abs_w(terrain_angle_b)), 20);         // MOVE.B  (terrain_angle_b).W,$37(A0)
    tst_b(mem_b(abs_w(zone_push_active)), 12);                                         // TST.B   (zone_push_active).W
    if (beq()) goto l_animate;                                                         // BEQ.S   l_animate
    tst_b(mem_b(A0 + obj_anim_id), 12);                                                // TST.B   $1C(A0)
    if (bne()) goto l_animate;                                                         // BNE.S   l_animate
    move_b(mem_b(A0 + obj_anim_id), mem_b(A0 + obj_anim_prev), 20);                    // MOVE.B  $1D(A0),$1C(A0)
l_animate:                                                                             // $012CA6
    if (bsr(entry::player_animate, 0x012CA6, 0x012CAA, 18)) return;                    // BSR.W   player_animate
    tst_b(mem_b(abs_w(player_ctrl_lock)), 12);                                         // TST.B   (player_ctrl_lock).W
    if (bmi()) goto l_loops;                                                           // BMI.S   l_loops
    if (jsr(entry::player_touch_objects, 0x012CB0, 0x012CB6, 20)) return;              // JSR     (player_touch_objects).L
l_loops:                                                                               // $012CB6
    if (bsr(entry::player_loop_tunnel, 0x012CB6, 0x012CBA, 18)) return;                // BSR.W   player_loop_tunnel
    if (bsr(entry::player_load_frame_tiles, 0x012CBA, 0x012CBE, 18)) return;           // BSR.W   player_load_frame_tiles
    return rts();                                                                      // RTS
}

// $012E18 player_mode_ground: mode 0, on the ground and upright. A jump returns from
// player_jump straight to the control frame, past the rest of this handler.
void player_mode_ground() {
    if (bsr(entry::player_jump, 0x012E18, 0x012E1C, 18)) return;              // BSR.W   player_jump
    if (bsr(entry::player_slope_walk, 0x012E1C, 0x012E20, 18)) return;        // BSR.W   player_slope_walk
    if (bsr(entry::player_ground_move, 0x012E20, 0x012E24, 18)) return;       // BSR.W   player_ground_move
    if (bsr(entry::player_check_roll, 0x012E24, 0x012E28, 18)) return;        // BSR.W   player_check_roll
    if (bsr(entry::player_bounds, 0x012E28, 0x012E2C, 18)) return;            // BSR.W   player_bounds
    if (jsr(entry::obj_move, 0x012E2C, 0x012E32, 20)) return;                 // JSR     (obj_move).L
    if (bsr(entry::terrain_player_sensors, 0x012E32, 0x012E36, 18)) return;   // BSR.W   terrain_player_sensors
    if (bsr(entry::player_fall_off_check, 0x012E36, 0x012E3A, 18)) return;    // BSR.W   player_fall_off_check
    return rts();                                                             // RTS
}

// The air handlers' step after the fall: under water the gravity is $38 - $28.
static void player_water_gravity() {
    btst(mem_b(A0 + obj_status), player_status_underwater, 16);   // BTST    #6,$22(A0)
    if (beq()) return;                                            // BEQ.S   l_dry
    sub_w(mem_w(A0 + obj_yvel), player_water_lift, 20);           // SUBI.W  #$28,$12(A0)
}

// $012E3C player_mode_air: mode 2, in the air.
void player_mode_air() {
    if (bsr(entry::player_jump_height, 0x012E3C, 0x012E40, 18)) return;   // BSR.W   player_jump_height
    if (bsr(entry::player_air_control, 0x012E40, 0x012E44, 18)) return;   // BSR.W   player_air_control
    if (bsr(entry::player_bounds, 0x012E44, 0x012E48, 18)) return;        // BSR.W   player_bounds
    if (jsr(entry::obj_move_fall, 0x012E48, 0x012E4E, 20)) return;        // JSR     (obj_move_fall).L
    player_water_gravity();
    if (bsr(entry::player_air_angle_return, 0x012E5C, 0x012E60, 18)) return;   // BSR.W   player_air_angle_return
    if (bsr(entry::player_air_collision, 0x012E60, 0x012E64, 18)) return;      // BSR.W   player_air_collision
    return rts();                                                              // RTS
}

// $012E66 player_mode_roll: mode 4, rolled up on the ground.
void player_mode_roll() {
    if (bsr(entry::player_jump, 0x012E66, 0x012E6A, 18)) return;              // BSR.W   player_jump
    if (bsr(entry::player_slope_roll, 0x012E6A, 0x012E6E, 18)) return;        // BSR.W   player_slope_roll
    if (bsr(entry::player_roll_move, 0x012E6E, 0x012E72, 18)) return;         // BSR.W   player_roll_move
    if (bsr(entry::player_bounds, 0x012E72, 0x012E76, 18)) return;            // BSR.W   player_bounds
    if (jsr(entry::obj_move, 0x012E76, 0x012E7C, 20)) return;                 // JSR     (obj_move).L
    if (bsr(entry::terrain_player_sensors, 0x012E7C, 0x012E80, 18)) return;   // BSR.W   terrain_player_sensors
    if (bsr(entry::player_fall_off_check, 0x012E80, 0x012E84, 18)) return;    // BSR.W   player_fall_off_check
    return rts();                                                             // RTS
}

// $012E86 player_mode_air_roll: mode 6, rolled up in the air; the same steps as mode 2.
void player_mode_air_roll() {
    if (bsr(entry::player_jump_height, 0x012E86, 0x012E8A, 18)) return;   // BSR.W   player_jump_height
    if (bsr(entry::player_air_control, 0x012E8A, 0x012E8E, 18)) return;   // BSR.W   player_air_control
    if (bsr(entry::player_bounds, 0x012E8E, 0x012E92, 18)) return;        // BSR.W   player_bounds
    if (jsr(entry::obj_move_fall, 0x012E92, 0x012E98, 20)) return;        // JSR     (obj_move_fall).L
    player_water_gravity();
    if (bsr(entry::player_air_angle_return, 0x012EA6, 0x012EAA, 18)) return;   // BSR.W   player_air_angle_return
    if (bsr(entry::player_air_collision, 0x012EAA, 0x012EAE, 18)) return;      // BSR.W   player_air_collision
    return rts();                                                              // RTS
}

// air_countdown.cpp — the air countdown ($0A): the countdown object in slot 13 that
// counts the player's air down under water, warns, starts the countdown music, releases
// bubbles and drowns the player when the air is gone; its bubbles (small, drowning and
// number bubbles) that wobble up to the water line and burst; and the air refill.
//
// Where a routine's bytes are not translated, the routine says so (`short by N bytes`
// where it goes on through them, `followed by: untranslated code` after a branch) and goes
// on at the next translated instruction, whose address its label gives.
#include "game_ram.h"   // scrl, camera_y, zone, scroll_lock, player_ctrl_lock, zone_push_active, ...
#include "kit.h"
#include "objects/contact.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player_followers.h"
#include "player/player_frame.h"   // zone_act_music_5
#include "player/player_move.h"
#include "system/services.h"

using namespace kit;

// $013C98 obj_air_countdown: by routine: 0 init, 2/4 rising, 6/$E bursting, 8/$10
// delete, $A the countdown, $C a number held on the screen.
void obj_air_countdown() {
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                            // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(air_countdown_routine_table, D0)), 14);      // MOVE.W  air_countdown_routine_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(air_countdown_routine_table, D1)), 14);   // JMP     air_countdown_routine_table(PC,D1.W)
}

// $013CB8 air_countdown_init: the drawing fields of a bubble; variant bit 7 makes the
// countdown object instead (routine $A, never drawn), any other variant a bubble with
// that animation, rising from its x.
void air_countdown_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), bubble_map_table, 24);         // MOVE.L  #bubble_map_table,4(A0)
    move_w(mem_w(A0 + obj_tile_base), bubble_tile_base, 16);          // MOVE.W  #$8348,2(A0)
    move_b(mem_b(A0 + obj_draw_flags), bubble_draw_flags, 16);        // MOVE.B  #$84,1(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                     // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                        // MOVE.B  #1,$18(A0)
    move_b(D0, mem_b(A0 + obj_variant), 12);                          // MOVE.B  $28(A0),D0
    if (bpl()) goto l_bubble;                                         // BPL.S   l_bubble
    add_b(mem_b(A0 + obj_routine), air_countdown_routine_step, 16);   // ADDQ.B  #8,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), air_countdown_map, 24);        // MOVE.L  #air_countdown_map,4(A0)
    move_w(mem_w(A0 + obj_tile_base), air_countdown_tile_base, 16);   // MOVE.W  #$440,2(A0)
    and_w(D0, air_interval_mask, 8);                                  // ANDI.W  #$7F,D0
    move_b(mem_b(A0 + obj_number_interval), D0, 12);                  // MOVE.B  D0,$33(A0)
    return jmp(entry::air_countdown_run, 10);                         // BRA.W   air_countdown_run
l_bubble:                                                             // $013D00
    move_b(mem_b(A0 + obj_anim_id), D0, 12);                          // MOVE.B  D0,$1C(A0)
    move_w(mem_w(A0 + obj_bubble_base_x), mem_w(A0 + obj_x), 20);     // MOVE.W  8(A0),$30(A0)
    move_w(mem_w(A0 + obj_yvel), bubble_rise_speed, 16);              // MOVE.W  #-$88,$12(A0)
    return tail(entry::air_bubble_animate);                           // (falls into the animation)
}

// $013D10 air_bubble_animate: the bubble's script (it ends by advancing to routine 4),
// then the rise.
void air_bubble_animate() {
    lea(A1, air_anim_table, 12);                                   // LEA     (air_anim_table).L,A1
    if (jsr(entry::obj_animate, 0x013D16, 0x013D1C, 20)) return;   // JSR     (obj_animate).L
    return tail(entry::air_bubble_rise);                           // (falls into the rise)
}

// $013D1C air_bubble_rise: at or above the water line the bubble bursts (routine 6, the
// burst script anim_id + 7); below it it drifts with a zone push, wobbles about
// bubble_base_x, rises, and is deleted when it was not on the screen in the last frame.
void air_bubble_rise() {
    move_w(D0, mem_w(abs_w(split_height)), 12);                   // MOVE.W  (split_height).W,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                             // CMP.W   $C(A0),D0
    if (bcs()) goto l_rise;                                       // BCS.S   l_rise
    move_b(mem_b(A0 + obj_routine), bubble_routine_pop, 16);      // MOVE.B  #6,$24(A0)
    add_b(mem_b(A0 + obj_anim_id), bubble_burst_anim_step, 16);   // ADDQ.B  #7,$1C(A0)
    return jmp(entry::air_bubble_pop, 10);                        // BRA.S   air_bubble_pop
l_rise:                                                           // $013D32
    tst_b(mem_b(abs_w(zone_push_active)), 12);                    // TST.B   (zone_push_active).W
    if (beq()) goto l_wobble;                                     // BEQ.S   l_wobble
    add_w(mem_w(A0 + obj_bubble_base_x), zone_push_drift, 16);    // ADDQ.W  #4,$30(A0)
l_wobble:                                                         // $013D3C
    move_b(D0, mem_b(A0 + obj_wobble_phase), 12);                 // MOVE.B  $26(A0),D0
    add_b(mem_b(A0 + obj_wobble_phase), 1, 16);                   // ADDQ.B  #1,$26(A0)
    and_w(D0, air_wobble_mask, 8);                                // ANDI.W  #$7F,D0
    lea(A1, air_wobble_table, 12);                                // LEA     (air_wobble_table).L,A1
    move_b(D0, mem_b(idx_w(A1, D0)), 14);                         // MOVE.B  (A1,D0.W),D0
    ext_w(D0, 4);                                                 // EXT.W   D0
    add_w(D0, mem_w(A0 + obj_bubble_base_x), 12);                 // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_x), D0, 12);                            // MOVE.W  D0,8(A0)
    // short by 8 bytes: $013D5C-$013D63, between the steps above and the call of
    // air_number_fix, are not translated; nothing runs in their place
    [[maybe_unused]] l_fix:;                                          // $013D64
    if (bsr(entry::air_number_fix, 0x013D64, 0x013D66, 18)) return;   // BSR.S   air_number_fix
    if (jsr(entry::obj_move, 0x013D66, 0x013D6C, 20)) return;         // JSR     (obj_move).L
    tst_b(mem_b(A0 + obj_draw_flags), 12);                            // TST.B   1(A0)
    if (bpl()) goto l_delete;                                         // BPL.S   l_delete
    return jmp(entry::obj_queue_display, 12);                         // JMP     (obj_queue_display).L
l_delete:                                                             // $013D78
    return jmp(entry::obj_delete, 12);                                // JMP     (obj_delete).L
}

// $013D7E air_bubble_pop: the burst script in place (it ends by advancing to the delete
// routine), queued for display.
void air_bubble_pop() {
    if (bsr(entry::air_number_fix, 0x013D7E, 0x013D80, 18)) return;   // BSR.S   air_number_fix
    lea(A1, air_anim_table, 12);                                      // LEA     (air_anim_table).L,A1
    if (jsr(entry::obj_animate, 0x013D86, 0x013D8C, 20)) return;      // JSR     (obj_animate).L
    return jmp(entry::obj_queue_display, 12);                         // JMP     (obj_queue_display).L
}

// $013D98 air_number_show: a number held on the screen goes at once when the air was
// refilled above 12 seconds; otherwise it shows for number_timer frames, then bursts.
void air_number_show() {
    cmp_w(mem_w(abs_w(air_left)), air_music_threshold, 16);           // CMPI.W  #$C,(air_left).W
    if (bhi()) return tail(entry::obj_goto_delete_013DCA);            // BHI.S   obj_goto_delete_013DCA
    sub_w(mem_w(A0 + obj_number_timer), 1, 16);                       // SUBQ.W  #1,$38(A0)
    if (bne()) goto l_animate;                                        // BNE.S   l_animate
    move_b(mem_b(A0 + obj_routine), bubble_routine_number_pop, 16);   // MOVE.B  #$E,$24(A0)
    add_b(mem_b(A0 + obj_anim_id), bubble_burst_anim_step, 16);       // ADDQ.B  #7,$1C(A0)
    return jmp(entry::air_bubble_pop, 10);                            // BRA.S   air_bubble_pop
l_animate:                                                            // $013DB2
    lea(A1, air_anim_table, 12);                                      // LEA     (air_anim_table).L,A1
    if (jsr(entry::obj_animate, 0x013DB8, 0x013DBE, 20)) return;      // JSR     (obj_animate).L
    tst_b(mem_b(A0 + obj_draw_flags), 12);                            // TST.B   1(A0)
    if (bpl()) return tail(entry::obj_goto_delete_013DCA);            // BPL.S   obj_goto_delete_013DCA
    return jmp(entry::obj_queue_display, 12);                         // JMP     (obj_queue_display).L
}

// $013DD0 air_number_fix: when a number bubble's rising time runs out (and it is not
// bursting already), it stops and stays on the screen: screen coordinates from its level
// position and the camera, routine $C for number_timer = $F frames.
void air_number_fix() {
    tst_w(mem_w(A0 + obj_number_timer), 12);                        // TST.W   $38(A0)
    if (beq()) goto l_rts;                                          // BEQ.S   l_rts
    sub_w(mem_w(A0 + obj_number_timer), 1, 16);                     // SUBQ.W  #1,$38(A0)
    if (bne()) goto l_rts;                                          // BNE.S   l_rts
    cmp_b(mem_b(A0 + obj_anim_id), bubble_burst_anim_step, 16);     // CMPI.B  #7,$1C(A0)
    if (bcc()) goto l_rts;                                          // BCC.S   l_rts
    move_w(mem_w(A0 + obj_number_timer), number_show_frames, 16);   // MOVE.W  #$F,$38(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                // CLR.W   $12(A0)
    move_b(mem_b(A0 + obj_draw_flags), number_draw_flags, 16);      // MOVE.B  #$80,1(A0)
    move_w(D0, mem_w(A0 + obj_x), 12);                              // MOVE.W  8(A0),D0
    sub_w(D0, mem_w(abs_w(scrl)), 12);                              // SUB.W   (scrl).W,D0
    add_w(D0, sprite_screen_origin, 8);                             // ADDI.W  #$80,D0
    move_w(mem_w(A0 + obj_x), D0, 12);                              // MOVE.W  D0,8(A0)
    move_w(D0, mem_w(A0 + obj_y), 12);                              // MOVE.W  $C(A0),D0
    sub_w(D0, mem_w(abs_w(camera_y)), 12);                          // SUB.W   (camera_y).W,D0
    add_w(D0, sprite_screen_origin, 8);                             // ADDI.W  #$80,D0
    move_w(mem_w(A0 + obj_screen_y), D0, 12);                       // MOVE.W  D0,$A(A0)
    move_b(mem_b(A0 + obj_routine), bubble_routine_show, 16);       // MOVE.B  #$C,$24(A0)
l_rts:                                                              // $013E1A
    return rts();                                                   // RTS
}

namespace {

// A0 = the player for the two steps that move him, the object kept on the stack.
void air_take_player() {
    push_l(A0, 12);            // MOVE.L  A0,-(SP)
    lea(A0, abs_w(obj0), 8);   // LEA     (obj0).W,A0
}

}   // namespace

// $013E9C air_countdown_run: under water one second tick every 60 frames: a burst of
// one or two bubbles, the warnings at 25, 20 and 15 seconds, the countdown music at 12,
// from 12 down a number bubble every number_interval + 1 ticks, and air_left counted
// down; the tick that finds it 0 drowns the player. While drowning the player sinks for
// drown_timer frames with eleven bubbles, then enters his death routine.
void air_countdown_run() {
    tst_w(mem_w(A0 + obj_drown_timer), 12);                                     // TST.W   $2C(A0)
    if (bne()) goto l_drowning;                                                 // BNE.W   l_drowning
    cmp_b(mem_b(abs_w(player_routine)), player_routine_dying, 16);              // CMPI.B #6,(player_routine).W
    if (bcc()) goto l_rts;                                                      // BCC.W   l_rts
    btst(mem_b(abs_w(player_status)), player_status_underwater, 16);            // BTST #6,(player_status).W
    if (beq()) goto l_rts;                                                      // BEQ.W   l_rts
    sub_w(mem_w(A0 + obj_second_timer), 1, 16);                                 // SUBQ.W  #1,$38(A0)
    if (bpl()) goto l_burst;                                                    // BPL.W   l_burst
    move_w(mem_w(A0 + obj_second_timer), air_second_reload, 16);                // MOVE.W  #$3B,$38(A0)
    move_w(mem_w(A0 + obj_burst_flags), 1, 16);                                 // MOVE.W  #1,$36(A0)
    if (jsr(entry::math_random, 0x013ECC, 0x013ED2, 20)) return;                // JSR     (math_random).L
    and_w(D0, 1, 8);                                                            // ANDI.W  #1,D0
    move_b(mem_b(A0 + obj_burst_left), D0, 12);                                 // MOVE.B  D0,$34(A0)
    move_w(D0, mem_w(abs_w(air_left)), 12);                                     // MOVE.W  (air_left).W,D0
    cmp_w(D0, air_warning_first, 8);                                            // CMPI.W  #$19,D0
    if (beq()) goto l_warn;                                                     // BEQ.S   l_warn
    cmp_w(D0, air_warning_second, 8);                                           // CMPI.W  #$14,D0
    if (beq()) goto l_warn;                                                     // BEQ.S   l_warn
    cmp_w(D0, air_warning_third, 8);                                            // CMPI.W  #$F,D0
    if (beq()) goto l_warn;                                                     // BEQ.S   l_warn
    cmp_w(D0, air_music_threshold, 8);                                          // CMPI.W  #$C,D0
    if (bhi()) goto l_count_air;                                                // BHI.S   l_count_air
    if (bne()) goto l_number;                                                   // BNE.S   l_number
    move_w(D0, music_countdown, 8);                                             // MOVE.W  #$92,D0
    if (jsr(entry::snd_request_a, 0x013EFC, 0x013F02, 20)) return;              // JSR     (snd_request_a).L
l_number:                                                                       // $013F02
    sub_b(mem_b(A0 + obj_number_wait), 1, 16);                                  // SUBQ.B  #1,$32(A0)
    if (bpl()) goto l_count_air;                                                // BPL.S   l_count_air
    move_b(mem_b(A0 + obj_number_wait), mem_b(A0 + obj_number_interval), 20);   // MOVE.B  $33(A0),$32(A0)
    bset(mem_b(A0 + obj_burst_flags), burst_bit_number_due - 8, 20);            // BSET    #7,$36(A0)
    bra();                                                                      // BRA.S   l_count_air
    goto l_count_air;
l_warn:                                                              // $013F16
    move_w(D0, sound_air_warning, 8);                                // MOVE.W  #$C2,D0
    if (jsr(entry::snd_request_b, 0x013F1A, 0x013F20, 20)) return;   // JSR     (snd_request_b).L
l_count_air:                                                         // $013F20
    sub_w(mem_w(abs_w(air_left)), 1, 16);                            // SUBQ.W  #1,(air_left).W
    if (bcc()) goto l_place;                                         // BCC.W   l_place
    // The air is gone: the player drowns.
    if (bsr(entry::player_air_reset, 0x013F28, 0x013F2C, 18)) return;    // BSR.W   player_air_reset
    move_b(mem_b(abs_w(player_ctrl_lock)), drown_ctrl_lock, 16);         // MOVE.B  #$81,(player_ctrl_lock).W
    move_w(D0, sound_drowning, 8);                                       // MOVE.W  #$B2,D0
    if (jsr(entry::snd_request_b, 0x013F36, 0x013F3C, 20)) return;       // JSR     (snd_request_b).L
    move_b(mem_b(A0 + obj_burst_left), drown_bubbles_after_first, 16);   // MOVE.B  #$A,$34(A0)
    move_w(mem_w(A0 + obj_burst_flags), 1, 16);                          // MOVE.W  #1,$36(A0)
    move_w(mem_w(A0 + obj_drown_timer), drown_frames, 16);               // MOVE.W  #$78,$2C(A0)
    air_take_player();
    if (bsr(entry::player_land, 0x013F54, 0x013F58, 18)) return;      // BSR.W   player_land
    move_b(mem_b(A0 + obj_anim_id), drown_player_anim, 16);           // MOVE.B  #$17,$1C(A0)
    bset(mem_b(A0 + obj_status), player_status_in_air, 20);           // BSET    #1,$22(A0)
    bset(mem_b(A0 + obj_tile_base), tile_base_priority_bit, 20);      // BSET    #7,2(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                              // MOVE.W  #0,$12(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                              // MOVE.W  #0,$10(A0)
    move_w(mem_w(A0 + obj_inertia), 0, 16);                           // MOVE.W  #0,$14(A0)
    move_b(mem_b(abs_w(scroll_lock)), 1, 16);                         // MOVE.B  #1,(scroll_lock).W
    movea_l(A0, mem_l(postinc(SP)), 12);                              // MOVEA.L (SP)+,A0
    return rts();                                                     // RTS
l_drowning:                                                           // $013F86
    sub_w(mem_w(A0 + obj_drown_timer), 1, 16);                        // SUBQ.W  #1,$2C(A0)
    if (bne()) goto l_sink;                                           // BNE.S   l_sink
    move_b(mem_b(abs_w(player_routine)), player_routine_dying, 16);   // MOVE.B  #6,(player_routine).W
    return rts();                                                     // RTS
l_sink:                                                               // $013F94
    air_take_player();
    if (jsr(entry::obj_move, 0x013F9A, 0x013FA0, 20)) return;   // JSR     (obj_move).L
    add_w(mem_w(A0 + obj_yvel), drown_sink_gravity, 20);        // ADDI.W  #$10,$12(A0)
    movea_l(A0, mem_l(postinc(SP)), 12);                        // MOVEA.L (SP)+,A0
l_burst:                                                        // $013FA8
    tst_w(mem_w(A0 + obj_burst_flags), 12);                     // TST.W   $36(A0)
    if (beq()) goto l_rts;                                      // BEQ.W   l_rts
    sub_w(mem_w(A0 + obj_bubble_wait), 1, 16);                  // SUBQ.W  #1,$3A(A0)
    if (bpl()) goto l_rts;                                      // BPL.W   l_rts
    // short by 4 bytes: $013FB8-$013FBB, between the steps above and the bubble's call of
    // math_random, are not translated; nothing runs in their place
l_place:                                                               // $013FBC
    if (jsr(entry::math_random, 0x013FBC, 0x013FC2, 20)) return;       // JSR     (math_random).L
    and_w(D0, bubble_wait_mask, 8);                                    // ANDI.W  #$F,D0
    move_w(mem_w(A0 + obj_bubble_wait), D0, 12);                       // MOVE.W  D0,$3A(A0)
    if (jsr(entry::obj_find_free, 0x013FCA, 0x013FD0, 20)) return;     // JSR     (obj_find_free).L
    if (bne()) goto l_rts;                                             // BNE.W   l_rts
    move_b(mem_b(A1), obj_id_air_count, 12);                           // MOVE.B  #$A,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(abs_w(player_x)), 20);             // MOVE.W  (player_x).W,8(A1)
    moveq(D0, bubble_side_offset, 4);                                  // MOVEQ   #6,D0
    btst(mem_b(abs_w(player_status)), status_xflip, 16);               // BTST    #0,(player_status).W
    if (beq()) goto l_side;                                            // BEQ.S   l_side
    move_w(D0, -bubble_side_offset, 8);                                // MOVE.W  #-6,D0
    move_b(mem_b(A1 + obj_wobble_phase), wobble_phase_left, 16);       // MOVE.B  #$40,$26(A1)
l_side:                                                                // $013FF2
    add_w(mem_w(A1 + obj_x), D0, 16);                                  // ADD.W   D0,8(A1)
    move_w(mem_w(A1 + obj_y), mem_w(abs_w(player_y)), 20);             // MOVE.W  (player_y).W,$C(A1)
    move_b(mem_b(A1 + obj_variant), bubble_variant_small, 16);         // MOVE.B  #6,$28(A1)
    tst_w(mem_w(A0 + obj_drown_timer), 12);                            // TST.W   $2C(A0)
    if (bne()) goto l_drown_bubble;                                    // BNE.S   l_drown_bubble
    btst(mem_b(A0 + obj_burst_flags), burst_bit_number_due - 8, 16);   // BTST    #7,$36(A0)
    if (beq()) goto l_count_burst;                                     // BEQ.S   l_count_burst
    move_w(D2, mem_w(abs_w(air_left)), 12);                            // MOVE.W  (air_left).W,D2
    lsr_w(D2, 1, 8);                                                   // LSR.W   #1,D2
    // short by 12 bytes: $014016-$014021, between the steps above and the number's call of
    // math_random, are not translated; nothing runs in their place
    [[maybe_unused]] l_random_number:;                                    // $014022
    if (jsr(entry::math_random, 0x014022, 0x014028, 20)) return;          // JSR     (math_random).L
    and_w(D0, 3, 8);                                                      // ANDI.W  #3,D0
    if (bne()) goto l_last;                                               // BNE.S   l_last
    bset(mem_b(A0 + obj_burst_flags), burst_bit_number_placed - 8, 20);   // BSET    #6,$36(A0)
    if (bne()) goto l_last;                                               // BNE.S   l_last
    bra();                                                                // BRA.S   l_number_bubble
    goto l_number_bubble;
    // followed by: untranslated code
    // (the drowning bubble's steps start 8 bytes further on, at $014040)
l_drown_bubble:                                                       // $014040
    and_w(mem_w(A0 + obj_bubble_wait), drown_bubble_wait_mask, 20);   // ANDI.W  #7,$3A(A0)
    sub_w(mem_w(A1 + obj_y), drown_bubble_rise, 20);                  // SUBI.W  #$C,$C(A1)
    if (jsr(entry::math_random, 0x01404C, 0x014052, 20)) return;      // JSR     (math_random).L
    move_b(mem_b(A1 + obj_wobble_phase), D0, 12);                     // MOVE.B  D0,$26(A1)
    move_b(D0, mem_b(abs_w(level_frames_lo)), 12);                    // MOVE.B  (level_frames_lo).W,D0
    and_b(D0, 3, 8);                                                  // ANDI.B  #3,D0
    if (bne()) goto l_count_burst;                                    // BNE.S   l_count_burst
    move_b(mem_b(A1 + obj_variant), bubble_variant_drowning, 16);     // MOVE.B  #$E,$28(A1)
    bra();                                                            // BRA.S   l_count_burst
    goto l_count_burst;
l_last:                                                                   // $014068
    tst_b(mem_b(A0 + obj_burst_left), 12);                                // TST.B   $34(A0)
    if (bne()) goto l_count_burst;                                        // BNE.S   l_count_burst
    bset(mem_b(A0 + obj_burst_flags), burst_bit_number_placed - 8, 20);   // BSET    #6,$36(A0)
    if (bne()) goto l_count_burst;                                        // BNE.S   l_count_burst
l_number_bubble:                                                          // $014076
    move_b(mem_b(A1 + obj_variant), D2, 12);                              // MOVE.B  D2,$28(A1)
    move_w(mem_w(A1 + obj_number_timer), number_rise_frames, 16);         // MOVE.W  #$1C,$38(A1)
l_count_burst:                                                            // $014080
    sub_b(mem_b(A0 + obj_burst_left), 1, 16);                             // SUBQ.B  #1,$34(A0)
    if (bpl()) goto l_rts;                                                // BPL.S   l_rts
    move_w(mem_w(A0 + obj_burst_flags), 0, 16);                           // MOVE.W  #0,$36(A0)
l_rts:                                                                    // $01408C
    return rts();                                                         // RTS
}

// $01408E player_air_reset: the air back to 30 seconds and the number wait of the
// countdown object cleared; when the countdown music may be playing (12 seconds or
// less), the water zone's music again ($86 in zone:act $0103, else $82).
void player_air_reset() {
    cmp_w(mem_w(abs_w(air_left)), air_music_threshold, 16);          // CMPI.W  #$C,(air_left).W
    if (bhi()) goto l_refill;                                        // BHI.S   l_refill
    move_w(D0, music_water_zone, 8);                                 // MOVE.W  #$82,D0
    cmp_w(mem_w(abs_w(zone)), zone_act_music_5, 16);                 // CMPI.W  #$103,(zone).W
    if (bne()) goto l_play;                                          // BNE.S   l_play
    move_w(D0, music_water_zone_b, 8);                               // MOVE.W  #$86,D0
l_play:                                                              // $0140A6
    if (jsr(entry::snd_request_a, 0x0140A6, 0x0140AC, 20)) return;   // JSR     (snd_request_a).L
l_refill:                                                            // $0140AC
    move_w(mem_w(abs_w(air_left)), air_full, 16);                    // MOVE.W  #$1E,(air_left).W
    clr_b(mem_b(abs_w(air_number_wait_slot13)), 16);                 // CLR.B   (air_number_wait_slot13).W
    return rts();                                                    // RTS
}

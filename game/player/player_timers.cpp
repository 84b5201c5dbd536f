// player_timers.cpp — the player's display and power-up timers, the ring of past
// positions that the trailing double reads, and the water line of zone 1.
#include "game_ram.h"        // zone, power_speed, power_invincible, event_boss_active
#include "items/rewards.h"   // obj_invinc_timer, obj_boost_timer
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"             // the speed words
#include "player/player_followers.h"   // player_air_reset
#include "player/player_frame.h"
#include "system/services.h"   // snd_request_a, snd_request_b

using namespace kit;

// $012CCE player_timers: drawn every frame, or while blink_timer runs only in the frames
// whose count (before the decrement) has bit 2 set; then the invincibility and the speed
// bonus run down and end (the zone music back, the driver's normal tempo).
void player_timers() {
    move_w(D0, mem_w(A0 + obj_blink_timer), 12);                           // MOVE.W  $30(A0),D0
    if (beq()) goto l_display;                                             // BEQ.S   l_display
    sub_w(mem_w(A0 + obj_blink_timer), 1, 16);                             // SUBQ.W  #1,$30(A0)
    lsr_w(D0, 3, 12);                                                      // LSR.W   #3,D0
    if (bcc()) goto l_invincible;                                          // BCC.S   l_invincible
l_display:                                                                 // $012CDC
    if (jsr(entry::obj_queue_display, 0x012CDC, 0x012CE2, 20)) return;     // JSR     (obj_queue_display).L
l_invincible:                                                              // $012CE2
    tst_b(mem_b(abs_w(power_invincible)), 12);                             // TST.B   (power_invincible).W
    if (beq()) goto l_speed;                                               // BEQ.S   l_speed
    tst_w(mem_w(A0 + obj_invinc_timer), 12);                               // TST.W   $32(A0)
    if (beq()) goto l_speed;                                               // BEQ.S   l_speed
    sub_w(mem_w(A0 + obj_invinc_timer), 1, 16);                            // SUBQ.W  #1,$32(A0)
    if (bne()) goto l_speed;                                               // BNE.S   l_speed
    tst_b(mem_b(abs_w(event_boss_active)), 12);                            // TST.B   (event_boss_active).W
    if (bne()) goto l_end_invincible;                                      // BNE.S   l_end_invincible
    cmp_w(mem_w(abs_w(air_left)), air_music_threshold, 16);                // CMPI.W  #$C,(air_left).W
    if (bcs()) goto l_end_invincible;                                      // BCS.S   l_end_invincible
    moveq(D0, 0, 4);                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(zone)), 12);                                    // MOVE.B  (zone).W,D0
    cmp_w(mem_w(abs_w(zone)), zone_act_music_5, 16);                       // CMPI.W  #$103,(zone).W
    if (bne()) goto l_music;                                               // BNE.S   l_music
    moveq(D0, zone_music_index_5, 4);                                      // MOVEQ   #5,D0
l_music:                                                                   // $012D12
    lea(A1, zone_music_table, 12);                                         // LEA     (zone_music_table).L,A1
    move_b(D0, mem_b(idx_w(A1, D0)), 14);                                  // MOVE.B  0(A1,D0.W),D0
    if (jsr(entry::snd_request_a, 0x012D1C, 0x012D22, 20)) return;         // JSR     (snd_request_a).L
l_end_invincible:                                                          // $012D22
    move_b(mem_b(abs_w(power_invincible)), 0, 16);                         // MOVE.B  #0,(power_invincible).W
l_speed:                                                                   // $012D28
    tst_b(mem_b(abs_w(power_speed)), 12);                                  // TST.B   (power_speed).W
    if (beq()) goto l_done;                                                // BEQ.S   l_done
    tst_w(mem_w(A0 + obj_boost_timer), 12);                                // TST.W   $34(A0)
    if (beq()) goto l_done;                                                // BEQ.S   l_done
    sub_w(mem_w(A0 + obj_boost_timer), 1, 16);                             // SUBQ.W  #1,$34(A0)
    if (bne()) goto l_done;                                                // BNE.S   l_done
    move_w(mem_w(abs_w(player_top_speed)), player_top_speed_normal, 16);   // MOVE.W  #$600,(player_top_speed).W
    move_w(mem_w(abs_w(player_accel)), player_accel_normal, 16);           // MOVE.W  #$C,(player_accel).W
    move_w(mem_w(abs_w(player_decel)), player_decel_normal, 16);           // MOVE.W  #$80,(player_decel).W
    move_b(mem_b(abs_w(power_speed)), 0, 16);                              // MOVE.B  #0,(power_speed).W
    move_w(D0, sound_speed_end, 8);                                        // MOVE.W  #$E3,D0
    return jmp(entry::snd_request_a, 12);                                  // JMP     (snd_request_a).L
l_done:                                                                    // $012D5C
    return rts();                                                          // RTS
}

// $012D5E player_record_history: {x, y} into the ring at player_history_index, then the
// index's low byte steps by 4 (64 entries, wrapping from $FC to 0).
void player_record_history() {
    move_w(D0, mem_w(abs_w(player_history_index)), 12);   // MOVE.W  (player_history_index).W,D0
    lea(A1, abs_w(player_history), 8);                    // LEA     (player_history).W,A1
    lea(A1, idx_w(A1, D0), 12);                           // LEA     0(A1,D0.W),A1
    move_w(mem_w(postinc(A1)), mem_w(A0 + obj_x), 16);    // MOVE.W  8(A0),(A1)+
    move_w(mem_w(postinc(A1)), mem_w(A0 + obj_y), 16);    // MOVE.W  $C(A0),(A1)+
    add_b(mem_b(abs_w(player_history_step)), 4, 16);      // ADDQ.B  #4,(player_history_step).W
    return rts();                                         // RTS
}

// The shared tail of both crossings: the splash sound.
static void player_water_splash_sound() {
    move_w(D0, sfx_splash, 8);              // MOVE.W  #$AA,D0
    return jmp(entry::snd_request_b, 12);   // JMP     (snd_request_b).L
}

// $012D78 player_water: in zone 1, y below split_height (signed) sets status bit 6 and,
// on the crossing, starts the air countdown, slows the constants and the speeds and
// splashes; at or above the line it clears the bit and, on the crossing, restores the
// constants, doubles yvel (limited to -$1000) and splashes. A yvel of 0 after the
// scaling gives no splash.
void player_water() {
    cmp_b(mem_b(abs_w(zone)), zone_with_water, 16);                                        // CMPI.B  #1,(zone).W
    if (beq()) goto l_water;                                                               // BEQ.S   l_water
l_done:                                                                                    // $012D80
    return rts();                                                                          // RTS
l_water:                                                                                   // $012D82
    move_w(D0, mem_w(abs_w(split_height)), 12);                                            // MOVE.W  (split_height).W,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                                      // CMP.W   $C(A0),D0
    if (bge()) goto l_above;                                                               // BGE.S   l_above
    bset(mem_b(A0 + obj_status), player_status_underwater, 20);                            // BSET    #6,$22(A0)
    if (bne()) goto l_done;                                                                // BNE.S   l_done
    if (bsr(entry::player_air_reset, 0x012D94, 0x012D98, 18)) return;                      // BSR.W   player_air_reset
    move_b(mem_b(abs_w(obj_slot_air_count)), obj_id_air_count, 16);                        // MOVE.B  #$A,(obj_slot_air_count).W
    move_b(mem_b(abs_w(obj_slot_air_count + obj_variant)), air_count_variant_start, 16);   // MOVE.B  #$81,(obj_slot_air_count+$28).W
    move_w(mem_w(abs_w(player_top_speed)), player_top_speed_water, 16);                    // MOVE.W  #$300,(player_top_speed).W
    move_w(mem_w(abs_w(player_accel)), player_accel_water, 16);                            // MOVE.W  #6,(player_accel).W
    move_w(mem_w(abs_w(player_decel)), player_decel_water, 16);                            // MOVE.W  #$40,(player_decel).W
    asr_w(mem_w(A0 + obj_xvel), 1, 16);                                                    // ASR.W   $10(A0)
    asr_w(mem_w(A0 + obj_yvel), 1, 16);                                                    // ASR.W   $12(A0)
    asr_w(mem_w(A0 + obj_yvel), 1, 16);                                                    // ASR.W   $12(A0)
    if (beq()) goto l_done;                                                                // BEQ.S   l_done
    move_b(mem_b(abs_w(obj_slot_splash)), obj_id_splash, 16);                              // MOVE.B  #8,(obj_slot_splash).W
    return player_water_splash_sound();
l_above:                                                                   // $012DD4
    bclr(mem_b(A0 + obj_status), player_status_underwater, 20);            // BCLR    #6,$22(A0)
    if (beq()) goto l_done;                                                // BEQ.S   l_done
    if (bsr(entry::player_air_reset, 0x012DDC, 0x012DE0, 18)) return;      // BSR.W   player_air_reset
    move_w(mem_w(abs_w(player_top_speed)), player_top_speed_normal, 16);   // MOVE.W  #$600,(player_top_speed).W
    move_w(mem_w(abs_w(player_accel)), player_accel_normal, 16);           // MOVE.W  #$C,(player_accel).W
    move_w(mem_w(abs_w(player_decel)), player_decel_normal, 16);           // MOVE.W  #$80,(player_decel).W
    asl_w(mem_w(A0 + obj_yvel), 1, 16);                                    // ASL.W   $12(A0)
    if (beq()) goto l_done;                                                // BEQ.W   l_done
    move_b(mem_b(abs_w(obj_slot_splash)), obj_id_splash, 16);              // MOVE.B  #8,(obj_slot_splash).W
    cmp_w(mem_w(A0 + obj_yvel), water_exit_yvel_limit, 16);                // CMPI.W  #-$1000,$12(A0)
    if (bgt()) goto l_sound;                                               // BGT.S   l_sound
    move_w(mem_w(A0 + obj_yvel), water_exit_yvel_limit, 16);               // MOVE.W  #-$1000,$12(A0)
l_sound:                                                                   // $012E0E
    return player_water_splash_sound();
}

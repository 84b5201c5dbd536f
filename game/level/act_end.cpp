// act_end.cpp — the end of a finished act ($00EC8A-$00ECED; the bare return
// game_shared_rts_00ECEE ends it and the time-bonus table follows).
#include "level/act_end.h"
#include "game_ram.h"   // rings, bound_left, bound_right, hud_time_running, level_time, ...
#include "kit.h"
#include "level/hud.h"              // level_time_minutes
#include "objects/obj_record.h"     // obj_slot_23
#include "screens/screen_texts.h"   // obj_id_act_results
#include "system/services.h"        // plc_replace, snd_request_b
#include "system/startup.h"         // game_shared_rts_00ECEE

using namespace kit;

// $00EC8A act_clear_results: unless slot 23 is taken, lock the camera at its right limit,
// stop the clock and invincibility, start the act results in slot 23 with their art cue,
// then the time bonus of each 15 seconds (at most entry 20), ten points a ring, and the
// act-clear music.
void act_clear_results() {
    tst_b(mem_b(abs_w(obj_slot_23)), 12);                              // TST.B   (obj_slot_23).W
    if (bne()) return tail(entry::game_shared_rts_00ECEE);             // BNE.S   game_shared_rts_00ECEE
    move_w(mem_w(abs_w(bound_left)), mem_w(abs_w(bound_right)), 20);   // MOVE.W  (bound_right).W,(bound_left).W
    clr_b(mem_b(abs_w(power_invincible)), 16);                         // CLR.B   (power_invincible).W
    clr_b(mem_b(abs_w(hud_time_running)), 16);                         // CLR.B   (hud_time_running).W
    move_b(mem_b(abs_w(obj_slot_23)), obj_id_act_results, 16);         // MOVE.B  #$3A,(obj_slot_23).W
    moveq(D0, results_plc, 4);                                         // MOVEQ   #$10,D0
    if (jsr(entry::plc_replace, 0x00ECA6, 0x00ECAC, 20)) return;       // JSR     (plc_replace).L
    move_b(mem_b(abs_w(results_tally_flag)), 1, 16);                   // MOVE.B  #1,(results_tally_flag).W
    moveq(D0, 0, 4);                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(level_time_minutes)), 12);                  // MOVE.B  (level_time_minutes).W,D0
    mulu(D0, 60, 42);                                                  // MULU.W  #60,D0
    moveq(D1, 0, 4);                                                   // MOVEQ   #0,D1
    move_b(D1, mem_b(abs_w(level_time_seconds)), 12);                  // MOVE.B  (level_time_seconds).W,D1
    add_w(D0, D1, 4);                                                  // ADD.W   D1,D0
    divu(D0, 15, 144);                                                 // DIVU.W  #15,D0
    cmp_w(D0, time_bonus_last, 8);                                     // CMPI.W  #20,D0
    if (bcs()) goto l_00ECD0;                                          // BCS.S   l_00ECD0
    moveq(D0, time_bonus_last, 4);                                     // MOVEQ   #20,D0
l_00ECD0:
    add_w(D0, D0, 4);                                                           // ADD.W   D0,D0
    move_w(mem_w(abs_w(time_bonus)), mem_w(idx_w(time_bonus_table, D0)), 22);   // MOVE.W  time_bonus_table(PC,D0.W),(time_bonus).W
    move_w(D0, mem_w(abs_w(rings)), 12);                                        // MOVE.W  (rings).W,D0
    mulu(D0, 10, 42);                                                           // MULU.W  #10,D0
    move_w(mem_w(abs_w(ring_bonus)), D0, 12);                                   // MOVE.W  D0,(ring_bonus).W
    move_w(D0, snd_act_clear, 8);                                               // MOVE.W  #$8E,D0
    if (jsr(entry::snd_request_b, 0x00ECE8, 0x00ECEE, 20)) return;              // JSR     (snd_request_b).L
    return tail(entry::game_shared_rts_00ECEE);                                 // (falls into the bare return)
}

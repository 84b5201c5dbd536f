// hud_update.cpp — the HUD's update in the level V-interrupt and the level clock
// ($01C6B8-$01C7A1): pending redraw requests are served in the order score, rings, clock,
// lives, results, each cleared as it is drawn; the clock counts while it runs and the game
// is not paused, and a clock at 9:59 and 59 frames ends the attempt with a time over.
#include "game_ram.h"   // score, rings, placement_enabled, pause_flag
#include "kit.h"
#include "level/hud.h"
#include "objects/contact.h"   // player_kill
#include "objects/obj_record.h"
#include "system/services.h"   // port::vdp_ctrl_port

using namespace kit;

// $01C6B8 hud_update: A6 = the VDP data port, as the V-interrupt's plane drawing left it.
void hud_update() {
    tst_w(mem_w(abs_w(placement_enabled)), 12);                         // TST.W   (placement_enabled).w
    if (bne()) return tail(entry::hud_update_placement);                // BNE.W   hud_update_placement
    tst_b(mem_b(abs_w(hud_score_dirty)), 12);                           // TST.B   (hud_score_dirty).w
    if (beq()) goto l_01C6D8;                                           // BEQ.S   l_01C6D8
    clr_b(mem_b(abs_w(hud_score_dirty)), 16);                           // CLR.B   (hud_score_dirty).w
    move_l(D0, vdp_vram_write(hud_vram_score), 12);                     // MOVE.L  #$5C800003,D0
    move_l(D1, mem_l(abs_w(score)), 16);                                // MOVE.L  (score).w,D1
    if (jsr(entry::hud_score_digits, 0x01C6D4, 0x01C6D8, 18)) return;   // BSR.W hud_score_digits
l_01C6D8:
    tst_b(mem_b(abs_w(hud_rings_dirty)), 12);                          // TST.B   (hud_rings_dirty).w
    if (beq()) goto l_01C6F8;                                          // BEQ.S   l_01C6F8
    if (bpl()) goto l_01C6E4;                                          // BPL.S   l_01C6E4
    if (jsr(entry::hud_rings_reset, 0x01C6E0, 0x01C6E4, 18)) return;   // BSR.W hud_rings_reset
l_01C6E4:
    clr_b(mem_b(abs_w(hud_rings_dirty)), 16);                           // CLR.B   (hud_rings_dirty).w
    move_l(D0, vdp_vram_write(hud_vram_rings), 12);                     // MOVE.L  #$5F400003,D0
    moveq(D1, 0, 4);                                                    // MOVEQ   #0,D1
    move_w(D1, mem_w(abs_w(rings)), 12);                                // MOVE.W  (rings).w,D1
    if (jsr(entry::hud_rings_digits, 0x01C6F4, 0x01C6F8, 18)) return;   // BSR.W hud_rings_digits
l_01C6F8:
    tst_b(mem_b(abs_w(hud_time_running)), 12);              // TST.B   (hud_time_running).w
    if (beq()) goto l_01C754;                               // BEQ.S   l_01C754
    tst_w(mem_w(abs_w(pause_flag)), 12);                    // TST.W   (pause_flag).w
    if (bne()) goto l_01C754;                               // BNE.S   l_01C754
    cmp_l(mem_l(abs_w(level_time)), level_time_last, 24);   // CMPI.L  #$00093B3B,(level_time).w
    if (beq()) return tail(entry::hud_time_over);           // BEQ.W   hud_time_over
    lea(A1, abs_w(level_time_frames), 8);                   // LEA     (level_time_frames).w,A1
    add_b(mem_b(A1), 1, 12);                                // ADDQ.B  #1,(A1)
    cmp_b(mem_b(A1), clock_frames_per_second, 12);          // CMPI.B  #60,(A1)
    if (bcs()) goto l_01C754;                               // BCS.S   l_01C754
    clr_b(mem_b(A1), 12);                                   // CLR.B   (A1)
    add_b(mem_b(predec(A1)), 1, 14);                        // ADDQ.B  #1,-(A1)
    cmp_b(mem_b(A1), clock_seconds_per_minute, 12);         // CMPI.B  #60,(A1)
    if (bcs()) goto l_01C734;                               // BCS.S   l_01C734
    clr_b(mem_b(A1), 12);                                   // CLR.B   (A1)
    add_b(mem_b(predec(A1)), 1, 14);                        // ADDQ.B  #1,-(A1)
    cmp_b(mem_b(A1), clock_minutes_max, 12);                // CMPI.B  #9,(A1)
    if (bcs()) goto l_01C734;                               // BCS.S   l_01C734
    move_b(mem_b(A1), clock_minutes_max, 12);               // MOVE.B  #9,(A1)
l_01C734:
    move_l(D0, vdp_vram_write(hud_vram_minutes), 12);                    // MOVE.L  #$5E400003,D0
    moveq(D1, 0, 4);                                                     // MOVEQ   #0,D1
    move_b(D1, mem_b(abs_w(level_time_minutes)), 12);                    // MOVE.B  (level_time_minutes).w,D1
    if (jsr(entry::hud_time_digits_1, 0x01C740, 0x01C744, 18)) return;   // BSR.W hud_time_digits_1
    move_l(D0, vdp_vram_write(hud_vram_seconds), 12);                    // MOVE.L  #$5EC00003,D0
    moveq(D1, 0, 4);                                                     // MOVEQ   #0,D1
    move_b(D1, mem_b(abs_w(level_time_seconds)), 12);                    // MOVE.B  (level_time_seconds).w,D1
    if (jsr(entry::hud_time_digits_2, 0x01C750, 0x01C754, 18)) return;   // BSR.W hud_time_digits_2
l_01C754:
    tst_b(mem_b(abs_w(hud_lives_dirty)), 12);                           // TST.B   (hud_lives_dirty).w
    if (beq()) goto l_01C762;                                           // BEQ.S   l_01C762
    clr_b(mem_b(abs_w(hud_lives_dirty)), 16);                           // CLR.B   (hud_lives_dirty).w
    if (jsr(entry::hud_lives_digits, 0x01C75E, 0x01C762, 18)) return;   // BSR.W hud_lives_digits
l_01C762:
    tst_b(mem_b(abs_w(results_tally_flag)), 12);                                // TST.B   (results_tally_flag).w
    if (beq()) goto l_01C78A;                                                   // BEQ.S   l_01C78A
    clr_b(mem_b(abs_w(results_tally_flag)), 16);                                // CLR.B   (results_tally_flag).w
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(hud_vram_results), 28);   // MOVE.L #$6E000002,(vdp_ctrl_port).l
    moveq(D1, 0, 4);                                                            // MOVEQ   #0,D1
    move_w(D1, mem_w(abs_w(time_bonus)), 12);                                   // MOVE.W  (time_bonus).w,D1
    if (jsr(entry::hud_bonus_digits, 0x01C77C, 0x01C780, 18)) return;           // BSR.W hud_bonus_digits
    moveq(D1, 0, 4);                                                            // MOVEQ   #0,D1
    move_w(D1, mem_w(abs_w(ring_bonus)), 12);                                   // MOVE.W  (ring_bonus).w,D1
    if (jsr(entry::hud_bonus_digits, 0x01C786, 0x01C78A, 18)) return;           // BSR.W hud_bonus_digits
l_01C78A:
    return rts();   // RTS
}

// $01C78C hud_time_over: the clock stops, the player is killed as if by himself, and
// time_over_flag tells his death handling to show the time-over text.
void hud_time_over() {
    clr_b(mem_b(abs_w(hud_time_running)), 16);                     // CLR.B   (hud_time_running).w
    lea(A0, abs_w(obj0), 8);                                       // LEA     (obj0).w,A0
    move_l(A2, A0, 4);                                             // MOVEA.L A0,A2
    if (jsr(entry::player_kill, 0x01C796, 0x01C79A, 18)) return;   // BSR.W player_kill
    move_b(mem_b(abs_w(time_over_flag)), 1, 16);                   // MOVE.B  #1,(time_over_flag).w
    return rts();                                                  // RTS
}

// bonus_results_screen.cpp — the results screen after a bonus stage ($0047D4-$004893):
// the end test of the closing fade, the screen's set-up and its frame loop.
//
// The closing fade (bonus_mode.cpp) falls into bonus_results every frame; once its timer
// has run out the set-up follows. The loop returns to the main loop, in the game mode
// $0C that the stage's end test left.
#include "bonus_stage/bonus_mode.h"
#include "game_ram.h"   // frame_timer, rings, vbl, ring_bonus, results_tally_flag, ...
#include "kit.h"
#include "level/act_end.h"
#include "level/hud.h"   // hud_draw_initial
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"       // the fades and loaders
#include "screens/screen_texts.h"   // obj_id_bonus_results
#include "system/services.h"        // port::, the services
#include "system/startup.h"         // sys_pause_check

using namespace kit;

// $0047D4 bonus_results: the closing fade's next frame while frame_timer runs; then, with
// interrupts masked, the planes at $C000 and $E000 with 64 x 32 cells, a cleared screen,
// the results art at VRAM $B000 and the HUD digits; with interrupts on, palette 17 at
// once, the main and results cue lists queued, both HUD counters redrawn, the ring bonus,
// the act-clear music, and the results object alone in slot 23.
void bonus_results() {
    tst_w(mem_w(abs_w(frame_timer)), 12);                                    // TST.W   (frame_timer).w
    if (bne()) return tail(entry::bonus_end_loop);                           // BNE.S   bonus_end_loop
    move_to_sr(0x2700, 16);                                                  // MOVE.W  #$2700,SR
    lea(A6, port::vdp_ctrl_port, 12);                                        // LEA     (vdp_ctrl_port).l,A6
    move_w(mem_w(A6), vdp_bonus_results_plane_a, 12);                        // MOVE.W  #vdp_bonus_results_plane_a,(A6)
    move_w(mem_w(A6), vdp_bonus_results_plane_b, 12);                        // MOVE.W  #vdp_bonus_results_plane_b,(A6)
    move_w(mem_w(A6), vdp_bonus_results_plane_size, 12);                     // MOVE.W  #vdp_bonus_results_plane_size,(A6)
    if (jsr(entry::sys_clear_screen, 0x0047F0, 0x0047F4, 18)) return;        // BSR.W   sys_clear_screen
    move_l(mem_l(port::vdp_ctrl_port), vdp_bonus_results_art_write, 28);     // MOVE.L  #vdp_bonus_results_art_write,(vdp_ctrl_port).l
    lea(A0, bonus_results_art, 12);                                          // LEA     (bonus_results_art).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x004804, 0x004808, 18)) return;   // BSR.W   tiles_decompress_vram
    if (jsr(entry::hud_draw_initial, 0x004808, 0x00480E, 20)) return;        // JSR     (hud_draw_initial).l
    move_to_sr(0x2300, 16);                                                  // MOVE.W  #$2300,SR
    moveq(D0, pal_id_bonus_results, 4);                                      // MOVEQ   #pal_id_bonus_results,D0
    if (jsr(entry::pal_load_now, 0x004814, 0x004818, 18)) return;            // BSR.W   pal_load_now
    moveq(D0, plc_id_bonus_results_main, 4);                                 // MOVEQ   #plc_id_bonus_results_main,D0
    if (jsr(entry::plc_replace, 0x00481A, 0x00481E, 18)) return;             // BSR.W   plc_replace
    moveq(D0, plc_id_bonus_results, 4);                                      // MOVEQ   #plc_id_bonus_results,D0
    if (jsr(entry::plc_add, 0x004820, 0x004824, 18)) return;                 // BSR.W   plc_add
    move_b(mem_b(abs_w(hud_score_dirty)), 1, 16);                            // MOVE.B  #1,(hud_score_dirty).w
    move_b(mem_b(abs_w(results_tally_flag)), 1, 16);                         // MOVE.B  #1,(results_tally_flag).w
    move_w(D0, mem_w(abs_w(rings)), 12);                                     // MOVE.W  (rings).w,D0
    mulu(D0, bonus_ring_bonus_per_ring, 42);                                 // MULU.W  #bonus_ring_bonus_per_ring,D0
    move_w(mem_w(abs_w(ring_bonus)), D0, 12);                                // MOVE.W  D0,(ring_bonus).w
    move_w(D0, snd_act_clear, 8);                                            // MOVE.W  #snd_act_clear,D0
    if (jsr(entry::snd_request_b, 0x004840, 0x004846, 20)) return;           // JSR     (snd_request_b).l
    lea(A1, abs_w(obj_table), 8);                                            // LEA     (obj_table).w,A1
    moveq(D0, 0, 4);                                                         // MOVEQ   #0,D0
    move_w(D1, bonus_clear_objects_longs, 8);                                // MOVE.W  #bonus_clear_objects_longs,D1
l_004850:
    move_l(mem_l(postinc(A1)), D0, 12);                            // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_004850;                                    // DBF     D1,l_004850
    move_b(mem_b(abs_w(obj_slot_23)), obj_id_bonus_results, 16);   // MOVE.B  #obj_id_bonus_results,(obj_slot_23).w
    return tail(entry::bonus_results_loop);                        // (falls into bonus_results_loop)
}

// $00485C bonus_results_loop: one frame of the results (pause allowed, the objects, their
// sprites, the cue queue). When the results object has set level_restart and no cue is
// left, the entry sound and a fade to white; then back to the main loop.
void bonus_results_loop() {
    if (jsr(entry::sys_pause_check, 0x00485C, 0x004860, 18)) return;         // BSR.W   sys_pause_check
    move_b(mem_b(abs_w(vbl)), vbl_bonus_results, 16);                        // MOVE.B  #vbl_bonus_results,(vbl).w
    if (jsr(entry::WaitForVint, 0x004866, 0x00486A, 18)) return;             // BSR.W   WaitForVint
    if (jsr(entry::obj_run_all, 0x00486A, 0x004870, 20)) return;             // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x004870, 0x004876, 20)) return;     // JSR     (sprites_build_table).l
    if (jsr(entry::plc_run, 0x004876, 0x00487A, 18)) return;                 // BSR.W   plc_run
    tst_w(mem_w(abs_w(level_restart)), 12);                                  // TST.W   (level_restart).w
    if (beq()) return tail(entry::bonus_results_loop);                       // BEQ.S   bonus_results_loop
    tst_l(mem_l(abs_w(plc)), 16);                                            // TST.L   (plc).w
    if (bne()) return tail(entry::bonus_results_loop);                       // BNE.S   bonus_results_loop
    move_w(D0, snd_bonus_enter, 8);                                          // MOVE.W  #snd_bonus_enter,D0
    if (jsr(entry::snd_request_b, 0x00488A, 0x00488E, 18)) return;           // BSR.W   snd_request_b
    if (jsr(entry::pal_fade_out_to_white, 0x00488E, 0x004892, 18)) return;   // BSR.W   pal_fade_out_to_white
    return rts();                                                            // RTS
}

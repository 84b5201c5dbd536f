// title_start.cpp — the ends of the title screen: a new game ($003342-$003379) and the
// title demo ($0033B0-$003457).
//
// New game: game mode $0C at the zone:act that stands (the title's $0000 or the
// menu's choice), 3 lives, counters, bonus-stage number, collected items and continues
// cleared, then the music fades out.
// Demo: the background keeps scrolling for 30 frames (no objects, no sprites); a new
// Start in any of them goes to the title's start decision, the background's end to the
// splash screen; then the music fades out and the next of the four demo levels starts
// (game mode $08, or $10 for the bonus-stage entry $0600) with demo_mode 1, 3 lives
// and cleared counters. demo_number advances only when a demo starts.
#include "camera/camera.h"   // scroll_update
#include "game_ram.h"        // game_mode, gm_level, lives, rings, ...
#include "kit.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"
#include "screens/screens.h"
#include "system/services.h"   // snd_request_b, plc_run

using namespace kit;

// $003342 title_start_game: a new game's values; leaves D0 = $000000E0.
void title_start_game() {
    move_b(mem_b(game_mode), gm_level, 16);                          // MOVE.B  #$C,(game_mode).w
    move_b(mem_b(lives), new_game_lives, 16);                        // MOVE.B  #3,(lives).w
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_w(mem_w(rings), D0, 12);                                    // MOVE.W  D0,(rings).w
    move_l(mem_l(level_time), D0, 16);                               // MOVE.L  D0,(level_time).w
    move_l(mem_l(score), D0, 16);                                    // MOVE.L  D0,(score).w
    move_b(mem_b(bonus_stage_number), D0, 12);                       // MOVE.B  D0,(bonus_stage_number).w
    move_b(mem_b(collected_count), D0, 12);                          // MOVE.B  D0,(collected_count).w
    move_l(mem_l(collected_list), D0, 16);                           // MOVE.L  D0,(collected_list).w
    move_l(mem_l(collected_list + 4), D0, 16);                       // MOVE.L  D0,(collected_list+4).w
    move_b(mem_b(continues), D0, 12);                                // MOVE.B  D0,(continues).w
    move_b(D0, sound_fade_out, 8);                                   // MOVE.B  #$E0,D0
    if (jsr(entry::snd_request_b, 0x003374, 0x003378, 18)) return;   // BSR.W   snd_request_b
    return rts();                                                    // RTS
}

// $0033B0 demo_start: the 30-frame wait before the demo.
void demo_start() {
    move_w(mem_w(frame_timer), demo_wait_frames, 16);   // MOVE.W  #30,(frame_timer).w
    return tail(entry::demo_start_wait);                // (falls into demo_start_wait)
}

// $0033B6 demo_start_wait: one frame of background; at x $1C00 the splash screen.
void demo_start_wait() {
    move_b(mem_b(vbl), vbl_title, 16);                                // MOVE.B  #4,(vbl).w
    if (jsr(entry::WaitForVint, 0x0033BC, 0x0033C0, 18)) return;      // BSR.W   WaitForVint
    if (jsr(entry::scroll_update, 0x0033C0, 0x0033C4, 18)) return;    // BSR.W   scroll_update
    if (jsr(entry::pal_cycle_zone, 0x0033C4, 0x0033C8, 18)) return;   // BSR.W   pal_cycle_zone
    if (jsr(entry::plc_run, 0x0033C8, 0x0033CC, 18)) return;          // BSR.W   plc_run
    move_w(D0, mem_w(player_x), 12);                                  // MOVE.W  (player_x).w,D0
    add_w(D0, 2, 4);                                                  // ADDQ.W  #2,D0
    move_w(mem_w(player_x), D0, 12);                                  // MOVE.W  D0,(player_x).w
    cmp_w(D0, title_end_x, 8);                                        // CMPI.W  #$1C00,D0
    if (bcs()) return tail(entry::demo_start_check);                  // BCS.S   demo_start_check
    move_b(mem_b(game_mode), gm_splash, 16);                          // MOVE.B  #0,(game_mode).w
    return rts();                                                     // RTS
}

// $0033E4 demo_start_check: Start first, then the timer; then the next demo level.
void demo_start_check() {
    and_b(mem_b(pad1_press), 1u << pad_bit_start, 20);               // ANDI.B  #$80,(pad1_press).w
    if (bne()) return tail(entry::title_start_pressed);              // BNE.W   title_start_pressed
    tst_w(mem_w(frame_timer), 12);                                   // TST.W   (frame_timer).w
    if (bne()) return tail(entry::demo_start_wait);                  // BNE.W   demo_start_wait
    move_b(D0, sound_fade_out, 8);                                   // MOVE.B  #$E0,D0
    if (jsr(entry::snd_request_b, 0x0033FA, 0x0033FE, 18)) return;   // BSR.W   snd_request_b
    move_w(D0, mem_w(demo_number), 12);                              // MOVE.W  (demo_number).w,D0
    and_w(D0, 7, 8);                                                 // ANDI.W  #7,D0
    add_w(D0, D0, 4);                                                // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(demo_level_table, D0)), 14);              // MOVE.W  demo_level_table(PC,D0.W),D0
    move_w(mem_w(zone), D0, 12);                                     // MOVE.W  D0,(zone).w
    add_w(mem_w(demo_number), 1, 16);                                // ADDQ.W  #1,(demo_number).w
    cmp_w(mem_w(demo_number), demo_count, 16);                       // CMPI.W  #4,(demo_number).w
    if (bcs()) return tail(entry::demo_start_mode);                  // BCS.S   demo_start_mode
    move_w(mem_w(demo_number), 0, 16);                               // MOVE.W  #0,(demo_number).w
    return tail(entry::demo_start_mode);                             // (falls into demo_start_mode)
}

// $003422 demo_start_mode: a level demo, or the bonus stage for entry $0600.
void demo_start_mode() {
    move_w(mem_w(demo_mode), 1, 16);                      // MOVE.W  #1,(demo_mode).w
    move_b(mem_b(game_mode), gm_demo, 16);                // MOVE.B  #8,(game_mode).w
    cmp_w(D0, demo_level_bonus, 8);                       // CMPI.W  #$600,D0
    if (bne()) return tail(entry::demo_start_counters);   // BNE.S   demo_start_counters
    move_b(mem_b(game_mode), gm_bonus, 16);               // MOVE.B  #$10,(game_mode).w
    clr_w(mem_w(zone), 16);                               // CLR.W   (zone).w
    clr_b(mem_b(bonus_stage_number), 16);                 // CLR.B   (bonus_stage_number).w
    return tail(entry::demo_start_counters);              // (falls into demo_start_counters)
}

// $003442 demo_start_counters: 3 lives, rings, time and score cleared; leaves D0 = 0.
void demo_start_counters() {
    move_b(mem_b(lives), new_game_lives, 16);   // MOVE.B  #3,(lives).w
    moveq(D0, 0, 4);                            // MOVEQ   #0,D0
    move_w(mem_w(rings), D0, 12);               // MOVE.W  D0,(rings).w
    move_l(mem_l(level_time), D0, 16);          // MOVE.L  D0,(level_time).w
    move_l(mem_l(score), D0, 16);               // MOVE.L  D0,(score).w
    return rts();                               // RTS
}

// credits.cpp — the credits sequence of game mode $1C ($0057C4-$0059E1): one page of
// text per call with the set-up of the next demo, and after the ninth page the final
// screen, which ends in game mode 0.
#include "screens/credits.h"
#include "camera/camera.h"   // zone_header_table
#include "game_ram.h"        // zone, frame_timer, vbl, demo_mode, ...
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"
#include "system/services.h"   // port::vdp_ctrl_port, the cue and decompress routines
#include "system/startup.h"    // sys_pause_check

using namespace kit;

namespace {

// Clears `count` + 1 longs from A1 up, one long at a time.
void clear_longs(u32 count) {
    moveq(D0, 0, 4);                      // MOVEQ   #0,D0
    move_w(D1, count, 8);                 // MOVE.W  #count,D1
l_loop:                                   // +$6
    move_l(mem_l(postinc(A1)), D0, 12);   // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_loop;             // DBF     D1,l_loop
}

// The register set-up of both credits screens: no H-interrupt, the planes at $C000 and
// $E000 of 64 x 32 cells, no window, per-line scrolling and the backdrop colour.
void set_credits_vdp() {
    lea(A6, port::vdp_ctrl_port, 12);                 // LEA     (vdp_ctrl_port).l,A6
    move_w(mem_w(A6), vdp_credits_hint_off, 12);      // MOVE.W  #vdp_credits_hint_off,(A6)
    move_w(mem_w(A6), vdp_credits_plane_a, 12);       // MOVE.W  #vdp_credits_plane_a,(A6)
    move_w(mem_w(A6), vdp_credits_plane_b, 12);       // MOVE.W  #vdp_credits_plane_b,(A6)
    move_w(mem_w(A6), vdp_credits_plane_size, 12);    // MOVE.W  #vdp_credits_plane_size,(A6)
    move_w(mem_w(A6), vdp_credits_window, 12);        // MOVE.W  #vdp_credits_window,(A6)
    move_w(mem_w(A6), vdp_credits_scroll_mode, 12);   // MOVE.W  #vdp_credits_scroll_mode,(A6)
    move_w(mem_w(A6), vdp_credits_backdrop, 12);      // MOVE.W  #vdp_credits_backdrop,(A6)
}

}   // namespace

// $0057C4 credits_mode: a black screen with the credits font, the text sprite of page
// credits_index built once, the next demo set up and its zone's cue list queued.
void credits_mode() {
    if (jsr(entry::plc_clear, 0x0057C4, 0x0057C8, 18)) return;               // BSR.W   plc_clear
    if (jsr(entry::pal_fade_out_to_black, 0x0057C8, 0x0057CC, 18)) return;   // BSR.W   pal_fade_out_to_black
    set_credits_vdp();
    clr_b(mem_b(abs_w(split_active)), 16);                                   // CLR.B   (split_active).w
    if (jsr(entry::sys_clear_screen, 0x0057F2, 0x0057F6, 18)) return;        // BSR.W   sys_clear_screen
    lea(A1, abs_w(obj_table), 8);                                            // LEA     (obj_table).w,A1
    clear_longs(credits_clear_objects_longs);                                // with count = $7FF
    move_l(mem_l(port::vdp_ctrl_port), vdp_credits_font_write, 28);          // MOVE.L  #vdp_credits_font_write,(vdp_ctrl_port).l
    lea(A0, credits_font_tiles, 12);                                         // LEA     (credits_font_tiles).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x005816, 0x00581A, 18)) return;   // BSR.W   tiles_decompress_vram
    lea(A1, abs_w(pal_target), 8);                                           // LEA     (pal_target).w,A1
    clear_longs(credits_clear_palette_longs);                                // with count = $1F
    moveq(D0, pal_id_credits, 4);                                            // MOVEQ   #pal_id_credits,D0
    if (jsr(entry::pal_load_target, 0x00582C, 0x005830, 18)) return;         // BSR.W   pal_load_target
    move_b(mem_b(abs_w(obj_slot_2)), obj_id_screen_sprite, 16);              // MOVE.B  #obj_id_screen_sprite,(obj_slot_2).w
    if (jsr(entry::obj_run_all, 0x005836, 0x00583C, 20)) return;             // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x00583C, 0x005842, 20)) return;     // JSR     (sprites_build_table).l
    if (jsr(entry::credits_next_entry, 0x005842, 0x005846, 18)) return;      // BSR.W   credits_next_entry
    moveq(D0, 0, 4);                                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(zone)), 12);                                      // MOVE.B  (zone).w,D0
    lsl_w(D0, 4, 14);                                                        // LSL.W   #4,D0
    lea(A2, zone_header_table, 12);                                          // LEA     (zone_header_table).l,A2
    lea(A2, idx_w(A2, D0), 12);                                              // LEA     (A2,D0.W),A2
    moveq(D0, 0, 4);                                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A2), 8);                                                // MOVE.B  (A2),D0
    if (beq()) return tail(entry::credits_load_art);                         // BEQ.S   credits_load_art
    if (jsr(entry::plc_add, 0x00585E, 0x005862, 18)) return;                 // BSR.W   plc_add
    return tail(entry::credits_load_art);                                    // (falls into credits_load_art)
}

// $005862 credits_load_art: the common object art, two seconds on the timer, fade in.
void credits_load_art() {
    moveq(D0, plc_id_objects, 4);                                             // MOVEQ   #plc_id_objects,D0
    if (jsr(entry::plc_add, 0x005864, 0x005868, 18)) return;                  // BSR.W   plc_add
    move_w(mem_w(abs_w(frame_timer)), credits_page_frames, 16);               // MOVE.W  #credits_page_frames,(frame_timer).w
    if (jsr(entry::pal_fade_in_from_black, 0x00586E, 0x005872, 18)) return;   // BSR.W   pal_fade_in_from_black
    return tail(entry::credits_wait);                                         // (falls into credits_wait)
}

// $005872 credits_wait: one frame of the page; it stays until the timer has run out and
// the cue queue is empty, then the demo (main loop) or, after the ninth page, the final
// screen.
void credits_wait() {
    move_b(mem_b(abs_w(vbl)), vbl_credits, 16);                    // MOVE.B  #vbl_credits,(vbl).w
    if (jsr(entry::WaitForVint, 0x005878, 0x00587C, 18)) return;   // BSR.W   WaitForVint
    if (jsr(entry::plc_run, 0x00587C, 0x005880, 18)) return;       // BSR.W   plc_run
    tst_w(mem_w(abs_w(frame_timer)), 12);                          // TST.W   (frame_timer).w
    if (bne()) return tail(entry::credits_wait);                   // BNE.S   credits_wait
    tst_l(mem_l(abs_w(plc)), 16);                                  // TST.L   (plc).w
    if (bne()) return tail(entry::credits_wait);                   // BNE.S   credits_wait
    cmp_w(mem_w(abs_w(credits_index)), credits_pages, 16);         // CMPI.W  #credits_pages,(credits_index).w
    if (beq()) return tail(entry::credits_final_screen);           // BEQ.W   credits_final_screen
    return rts();                                                  // RTS
}

// $005898 credits_next_entry: the zone:act of page credits_index, the index moved on, and
// for pages 1-8 a credits demo with 3 lives and cleared counters (page 4 from the
// checkpoint block).
void credits_next_entry() {
    move_w(D0, mem_w(abs_w(credits_index)), 12);                       // MOVE.W  (credits_index).w,D0
    and_w(D0, 0xF, 8);                                                 // ANDI.W  #$F,D0
    add_w(D0, D0, 4);                                                  // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(credits_demo_zones, D0)), 14);              // MOVE.W credits_demo_zones(PC,D0.W),D0
    move_w(mem_w(abs_w(zone)), D0, 12);                                // MOVE.W  D0,(zone).w
    add_w(mem_w(abs_w(credits_index)), 1, 16);                         // ADDQ.W  #1,(credits_index).w
    cmp_w(mem_w(abs_w(credits_index)), credits_pages, 16);             // CMPI.W  #credits_pages,(credits_index).w
    if (bcc()) return tail(entry::game_shared_rts_0058F6);             // BCC.S   game_shared_rts_0058F6
    move_w(mem_w(abs_w(demo_mode)), credits_demo_mode, 16);            // MOVE.W  #credits_demo_mode,(demo_mode).w
    move_b(mem_b(abs_w(game_mode)), gm_demo, 16);                      // MOVE.B  #gm_demo,(game_mode).w
    move_b(mem_b(abs_w(lives)), credits_demo_lives, 16);               // MOVE.B  #credits_demo_lives,(lives).w
    moveq(D0, 0, 4);                                                   // MOVEQ   #0,D0
    move_w(mem_w(abs_w(rings)), D0, 12);                               // MOVE.W  D0,(rings).w
    move_l(mem_l(abs_w(level_time)), D0, 16);                          // MOVE.L  D0,(level_time).w
    move_l(mem_l(abs_w(score)), D0, 16);                               // MOVE.L  D0,(score).w
    move_b(mem_b(abs_w(checkpoint_number)), D0, 12);                   // MOVE.B  D0,(checkpoint_number).w
    cmp_w(mem_w(abs_w(credits_index)), credits_page_checkpoint, 16);   // CMPI.W  #credits_page_checkpoint,(credits_index).w
    if (bne()) return tail(entry::game_shared_rts_0058F6);             // BNE.S   game_shared_rts_0058F6
    lea(A1, credits_demo_checkpoint, 12);                              // LEA     (credits_demo_checkpoint).l,A1
    lea(A2, abs_w(checkpoint_block), 8);                               // LEA     (checkpoint_block).w,A2
    move_w(D0, 8, 8);                                                  // MOVE.W  #8,D0
    return tail(entry::credits_copy_checkpoint);                       // (falls into credits_copy_checkpoint)
}

// $0058F0 credits_copy_checkpoint: D0 + 1 longs from A1 to A2.
void credits_copy_checkpoint() {
l_0058F0:
    move_l(mem_l(postinc(A2)), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A2)+
    if (dbf(D0)) goto l_0058F0;                           // DBF     D0,l_0058F0
    return tail(entry::game_shared_rts_0058F6);           // (falls into game_shared_rts_0058F6)
}

// $00592C credits_final_screen: the final screen's art and palette on a black backdrop,
// its figure placed, 30 seconds on the timer, fade in.
void credits_final_screen() {
    if (jsr(entry::plc_clear, 0x00592C, 0x005930, 18)) return;               // BSR.W   plc_clear
    if (jsr(entry::pal_fade_out_to_black, 0x005930, 0x005934, 18)) return;   // BSR.W   pal_fade_out_to_black
    set_credits_vdp();
    clr_b(mem_b(abs_w(split_active)), 16);                                    // CLR.B   (split_active).w
    if (jsr(entry::sys_clear_screen, 0x00595A, 0x00595E, 18)) return;         // BSR.W   sys_clear_screen
    lea(A1, abs_w(obj_table), 8);                                             // LEA     (obj_table).w,A1
    clear_longs(credits_clear_objects_longs);                                 // with count = $7FF
    moveq(D0, plc_id_final_screen, 4);                                        // MOVEQ   #plc_id_final_screen,D0
    if (jsr(entry::plc_load_now, 0x005970, 0x005974, 18)) return;             // BSR.W   plc_load_now
    lea(A1, abs_w(pal_target), 8);                                            // LEA     (pal_target).w,A1
    clear_longs(credits_clear_palette_longs);                                 // with count = $1F
    moveq(D0, pal_id_final_screen, 4);                                        // MOVEQ   #pal_id_final_screen,D0
    if (jsr(entry::pal_load_target, 0x005986, 0x00598A, 18)) return;          // BSR.W   pal_load_target
    clr_w(mem_w(abs_w(pal_target_line2)), 16);                                // CLR.W   (pal_target_line2).w
    move_b(mem_b(abs_w(obj_slot_2)), obj_id_final_figure, 16);                // MOVE.B  #obj_id_final_figure,(obj_slot_2).w
    if (jsr(entry::obj_run_all, 0x005994, 0x00599A, 20)) return;              // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x00599A, 0x0059A0, 20)) return;      // JSR     (sprites_build_table).l
    move_w(mem_w(abs_w(frame_timer)), credits_final_frames, 16);              // MOVE.W  #credits_final_frames,(frame_timer).w
    if (jsr(entry::pal_fade_in_from_black, 0x0059A6, 0x0059AA, 18)) return;   // BSR.W   pal_fade_in_from_black
    return tail(entry::credits_final_loop);                                   // (falls into credits_final_loop)
}

// $0059AA credits_final_loop: one frame of the final screen; Start, the end of the timer
// or any other game mode ends it.
void credits_final_loop() {
    if (jsr(entry::sys_pause_check, 0x0059AA, 0x0059AE, 18)) return;       // BSR.W   sys_pause_check
    move_b(mem_b(abs_w(vbl)), vbl_credits, 16);                            // MOVE.B  #vbl_credits,(vbl).w
    if (jsr(entry::WaitForVint, 0x0059B4, 0x0059B8, 18)) return;           // BSR.W   WaitForVint
    if (jsr(entry::obj_run_all, 0x0059B8, 0x0059BE, 20)) return;           // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x0059BE, 0x0059C4, 20)) return;   // JSR     (sprites_build_table).l
    and_b(mem_b(abs_w(pad1_press)), 0x80, 20);                             // ANDI.B  #$80,(pad1_press).w
    if (bne()) return tail(entry::game_mode_to_splash);                    // BNE.S   game_mode_to_splash
    tst_w(mem_w(abs_w(frame_timer)), 12);                                  // TST.W   (frame_timer).w
    if (beq()) return tail(entry::game_mode_to_splash);                    // BEQ.S   game_mode_to_splash
    cmp_b(mem_b(abs_w(game_mode)), gm_credits, 16);                        // CMPI.B  #gm_credits,(game_mode).w
    if (beq()) return tail(entry::credits_final_loop);                     // BEQ.S   credits_final_loop
    return tail(entry::game_mode_to_splash);                               // (falls into game_mode_to_splash)
}

// $0059DA game_mode_to_splash: the next mode is the splash screen.
void game_mode_to_splash() {
    move_b(mem_b(abs_w(game_mode)), gm_splash, 16);   // MOVE.B  #gm_splash,(game_mode).w
    return rts();                                     // RTS
}

// level_loop.cpp — the frame loop of game modes $08 and $0C ($003AE2-$003BCF): one game
// frame per pass, then the next frame, a reload of the level, the end of a demo or a
// return to the main loop when the frame changed game_mode. A demo ends with a closing
// fade of 60 frames in which objects move and the recorded input plays, with a fade step
// in every third frame.
#include "camera/camera.h"
#include "game_ram.h"   // vbl, level_frames, game_mode, gm_demo, ...
#include "kit.h"
#include "level/level.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"
#include "system/services.h"   // snd_request_*
#include "system/startup.h"    // sys_pause_check

using namespace kit;

// $003AE2 level_loop: pause, the frame wait, demo input, the split line and the objects;
// the scroll update unless the player is dying (placement mode keeps it).
void level_loop() {
    if (jsr(entry::sys_pause_check, 0x003AE2, 0x003AE6, 18)) return;     // BSR.W   sys_pause_check
    move_b(mem_b(abs_w(vbl)), vbl_level, 16);                            // MOVE.B  #vbl_level,(vbl).w
    if (jsr(entry::WaitForVint, 0x003AEC, 0x003AF0, 18)) return;         // BSR.W   WaitForVint
    add_w(mem_w(abs_w(level_frames)), 1, 16);                            // ADDQ.W  #1,(level_frames).w
    if (jsr(entry::demo_input_update, 0x003AF4, 0x003AF8, 18)) return;   // BSR.W   demo_input_update
    if (jsr(entry::split_line_update, 0x003AF8, 0x003AFC, 18)) return;   // BSR.W   split_line_update
    if (jsr(entry::obj_run_all, 0x003AFC, 0x003B02, 20)) return;         // JSR     (obj_run_all).l
    tst_w(mem_w(abs_w(placement_mode)), 12);                             // TST.W   (placement_mode).w
    if (bne()) return tail(entry::level_loop_scroll);                    // BNE.S   level_loop_scroll
    cmp_b(mem_b(abs_w(player_routine)), player_routine_dying, 16);       // CMPI.B  #player_routine_dying,(player_routine).w
    if (bcc()) return tail(entry::level_loop_frame_rest);                // BCC.S   level_loop_frame_rest
    return tail(entry::level_loop_scroll);                               // (falls into level_loop_scroll)
}

// $003B10 level_loop_scroll: the camera, the level events and the deformation.
void level_loop_scroll() {
    if (jsr(entry::scroll_update, 0x003B10, 0x003B14, 18)) return;   // BSR.W   scroll_update
    return tail(entry::level_loop_frame_rest);                       // (falls into level_loop_frame_rest)
}

// $003B14 level_loop_frame_rest: sprites, layout, palette cycle, cues, oscillators, counters and
// the end of the act; then the end-of-frame tests.
void level_loop_frame_rest() {
    if (jsr(entry::sprites_build_table, 0x003B14, 0x003B1A, 20)) return;   // JSR     (sprites_build_table).l
    if (jsr(entry::objlayout_run, 0x003B1A, 0x003B20, 20)) return;         // JSR     (objlayout_run).l
    if (jsr(entry::pal_cycle_zone, 0x003B20, 0x003B24, 18)) return;        // BSR.W   pal_cycle_zone
    if (jsr(entry::plc_run, 0x003B24, 0x003B28, 18)) return;               // BSR.W   plc_run
    if (jsr(entry::osc_update, 0x003B28, 0x003B2C, 18)) return;            // BSR.W   osc_update
    if (jsr(entry::sync_anims_update, 0x003B2C, 0x003B30, 18)) return;     // BSR.W   sync_anims_update
    if (jsr(entry::act_end_check, 0x003B30, 0x003B34, 18)) return;         // BSR.W   act_end_check
    cmp_b(mem_b(abs_w(game_mode)), gm_demo, 16);                           // CMPI.B  #gm_demo,(game_mode).w
    if (beq()) return tail(entry::level_loop_demo_check);                  // BEQ.S   level_loop_demo_check
    tst_w(mem_w(abs_w(level_restart)), 12);                                // TST.W   (level_restart).w
    if (bne()) return tail(entry::level_mode);                             // BNE.W   level_mode
    cmp_b(mem_b(abs_w(game_mode)), gm_level, 16);                          // CMPI.B  #gm_level,(game_mode).w
    if (beq()) return tail(entry::level_loop);                             // BEQ.W   level_loop
    return rts();                                                          // RTS
}

// $003B50 level_loop_demo_check: a demo goes on while its time lasts and no restart is asked for.
// short by 14 bytes: $003B60-$003B6D, after these instructions, are not translated; nothing
// runs in their place.
void level_loop_demo_check() {
    tst_w(mem_w(abs_w(level_restart)), 12);               // TST.W   (level_restart).w
    if (bne()) return tail(entry::level_loop_demo_end);   // BNE.S   level_loop_demo_end
    tst_w(mem_w(abs_w(frame_timer)), 12);                 // TST.W   (frame_timer).w
    if (beq()) return tail(entry::level_loop_demo_end);   // BEQ.S   level_loop_demo_end
    return jmp(entry::level_loop, 10);                    // BRA.W   level_loop
}

// $003B6E level_loop_demo_end: the demo is over: the next mode is the splash screen, the credits
// after a credits demo.
// short by 8 bytes: $003B80-$003B87, after these instructions, are not translated; nothing
// runs in their place.
void level_loop_demo_end() {
    move_b(mem_b(abs_w(game_mode)), gm_splash, 16);         // MOVE.B  #gm_splash,(game_mode).w
    tst_w(mem_w(abs_w(demo_mode)), 12);                     // TST.W   (demo_mode).w
    if (bpl()) return tail(entry::level_loop_fade_setup);   // BPL.S   level_loop_fade_setup
    move_b(mem_b(abs_w(game_mode)), gm_credits, 16);        // MOVE.B  #gm_credits,(game_mode).w
    return tail(entry::level_loop_fade_setup);              // (falls into level_loop_fade_setup)
}

// $003B88 level_loop_fade_setup: the closing fade: 60 frames, the whole palette, a step in the
// first frame.
void level_loop_fade_setup() {
    move_w(mem_w(abs_w(frame_timer)), demo_fade_frames, 16);   // MOVE.W  #demo_fade_frames,(frame_timer).w
    move_w(mem_w(abs_w(fade_start)), fade_range_all, 16);      // MOVE.W #fade_range_all,(fade_start).w
    clr_w(mem_w(abs_w(fade_step_delay)), 16);                  // CLR.W   (fade_step_delay).w
    return tail(entry::level_loop_fade_frame);                 // (falls into level_loop_fade_frame)
}

// $003B98 level_loop_fade_frame: one frame of the closing fade.
void level_loop_fade_frame() {
    move_b(mem_b(abs_w(vbl)), vbl_level, 16);                              // MOVE.B  #vbl_level,(vbl).w
    if (jsr(entry::WaitForVint, 0x003B9E, 0x003BA2, 18)) return;           // BSR.W   WaitForVint
    if (jsr(entry::demo_input_update, 0x003BA2, 0x003BA6, 18)) return;     // BSR.W   demo_input_update
    if (jsr(entry::obj_run_all, 0x003BA6, 0x003BAC, 20)) return;           // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x003BAC, 0x003BB2, 20)) return;   // JSR     (sprites_build_table).l
    if (jsr(entry::objlayout_run, 0x003BB2, 0x003BB8, 20)) return;         // JSR     (objlayout_run).l
    sub_w(mem_w(abs_w(fade_step_delay)), 1, 16);                           // SUBQ.W  #1,(fade_step_delay).w
    if (bpl()) return tail(entry::level_loop_fade_check);                  // BPL.S   level_loop_fade_check
    move_w(mem_w(abs_w(fade_step_delay)), demo_fade_step_frames, 16);      // MOVE.W  #demo_fade_step_frames,(fade_step_delay).w
    if (jsr(entry::pal_fade_out_step, 0x003BC4, 0x003BC8, 18)) return;     // BSR.W   pal_fade_out_step
    return tail(entry::level_loop_fade_check);                             // (falls into level_loop_fade_check)
}

// $003BC8 level_loop_fade_check: the fade goes on until frame_timer has run out.
void level_loop_fade_check() {
    tst_w(mem_w(abs_w(frame_timer)), 12);                   // TST.W   (frame_timer).w
    if (bne()) return tail(entry::level_loop_fade_frame);   // BNE.S   level_loop_fade_frame
    return rts();                                           // RTS
}

// scroll_update.cpp — the frame's scroll step ($006286-$0062DD): unless scroll_lock is
// set, it clears the four redraw words, moves the camera after the player, runs the
// level events, copies the scroll words that the V-blank sends and jumps to the zone's
// deformation routine through deform_zone_table, whose return ends it.
#include "camera/camera.h"
#include "game_ram.h"   // scrl, vscroll_fg, camera_y, bg1_x, ...
#include "kit.h"
#include "level/level_events.h"   // level_events

using namespace kit;

// $006286 scroll_update.
void scroll_update() {
    tst_b(mem_b(scroll_lock), 12);   // TST.B   (scroll_lock).w
    if (beq()) goto l_00628E;        // BEQ.S   l_00628E
    return rts();                    // RTS
l_00628E:
    clr_w(mem_w(redraw_fg), 16);                                    // CLR.W   (redraw_fg).w
    clr_w(mem_w(redraw_bg1), 16);                                   // CLR.W   (redraw_bg1).w
    clr_w(mem_w(redraw_bg2), 16);                                   // CLR.W   (redraw_bg2).w
    clr_w(mem_w(redraw_bg3), 16);                                   // CLR.W   (redraw_bg3).w
    if (jsr(entry::cam_follow_x, 0x00629E, 0x0062A2, 18)) return;   // BSR.W   cam_follow_x
    if (jsr(entry::cam_follow_y, 0x0062A2, 0x0062A6, 18)) return;   // BSR.W   cam_follow_y
    if (jsr(entry::level_events, 0x0062A6, 0x0062AA, 18)) return;   // BSR.W   level_events
    move_w(mem_w(hscroll_fg_base), mem_w(scrl), 20);                // MOVE.W  (scrl).w,(hscroll_fg_base).w
    move_w(mem_w(vscroll_fg), mem_w(camera_y), 20);                 // MOVE.W  (camera_y).w,(vscroll_fg).w
    move_w(mem_w(hscroll_bg_base), mem_w(bg1_x), 20);               // MOVE.W  (bg1_x).w,(hscroll_bg_base).w
    move_w(mem_w(vscroll_bg), mem_w(bg1_y), 20);                    // MOVE.W  (bg1_y).w,(vscroll_bg).w
    move_w(mem_w(bg3_x_copy), mem_w(bg3_x), 20);                    // MOVE.W  (bg3_x).w,(bg3_x_copy).w
    move_w(mem_w(bg3_y_copy), mem_w(bg3_y), 20);                    // MOVE.W  (bg3_y).w,(bg3_y_copy).w
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(zone), 12);                                    // MOVE.B  (zone).w,D0
    add_w(D0, D0, 4);                                               // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(deform_zone_table, D0)), 14);            // MOVE.W  deform_zone_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(deform_zone_table, D0)), 14);         // JMP     deform_zone_table(PC,D0.W)
}

// hud_sprite.cpp — the HUD sprite object ($01C548-$01C5B3, its mappings follow) and
// score_add_points ($01C68C-$01C6B7).
#include "game_ram.h"   // rings, score
#include "kit.h"
#include "level/hud.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $01C548 obj_hud_sprite: routine dispatch through hud_sprite_routines.
void obj_hud_sprite() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                    // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(hud_sprite_routines, D0)), 14);      // MOVE.W  hud_sprite_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(hud_sprite_routines, D1)), 14);   // JMP hud_sprite_routines(PC,D1.W)
}

// $01C55A hud_sprite_init: a screen-fixed sprite at (144, 264) with the HUD's mappings,
// drawn first of all sprites; then the frame choice in the same frame.
void hud_sprite_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                         // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_x), hud_sprite_x, 16);                   // MOVE.W  #$0090,8(A0)
    move_w(mem_w(A0 + obj_screen_y), hud_sprite_screen_y, 16);     // MOVE.W  #$0108,$A(A0)
    move_l(mem_l(A0 + obj_sprite_map), hud_sprite_mappings, 24);   // MOVE.L  #hud_sprite_mappings,4(A0)
    move_w(mem_w(A0 + obj_tile_base), hud_sprite_tile_base, 16);   // MOVE.W  #$06CA,2(A0)
    move_b(mem_b(A0 + obj_draw_flags), 0, 16);                     // MOVE.B  #0,1(A0)
    move_b(mem_b(A0 + obj_draw_level), 0, 16);                     // MOVE.B  #0,$18(A0)
    return tail(entry::hud_sprite_frame);                          // (falls into hud_sprite_frame)
}

// $01C584 hud_sprite_frame: frame 0 with rings; without, frame 0 while bit 3 of the level
// frame count is set and the blink frame otherwise (3 instead of 1 at nine minutes).
void hud_sprite_frame() {
    tst_w(mem_w(abs_w(rings)), 12);             // TST.W   (rings).w
    if (beq()) goto l_01C594;                   // BEQ.S   l_01C594
    clr_b(mem_b(A0 + obj_map_frame), 16);       // CLR.B   $1A(A0)
    return jmp(entry::obj_queue_display, 12);   // JMP     (obj_queue_display).l
l_01C594:
    moveq(D1, hud_frame_steady, 4);                                   // MOVEQ   #0,D1
    btst(mem_b(abs_w(level_frames_lo)), 3, 16);                       // BTST    #3,(level_frames_lo).w
    if (bne()) goto l_01C5AA;                                         // BNE.S   l_01C5AA
    add_w(D1, 1, 4);                                                  // ADDQ.W  #1,D1
    cmp_b(mem_b(abs_w(level_time_minutes)), clock_minutes_max, 16);   // CMPI.B #9,(level_time_minutes).w
    if (bne()) goto l_01C5AA;                                         // BNE.S   l_01C5AA
    add_w(D1, 2, 4);                                                  // ADDQ.W  #2,D1
l_01C5AA:
    move_b(mem_b(A0 + obj_map_frame), D1, 12);   // MOVE.B  D1,$1A(A0)
    return jmp(entry::obj_queue_display, 12);    // JMP     (obj_queue_display).l
}

// $01C68C score_add_points: score += D0.l, capped at 999999 (best_score with it), and
// best_score raised to the score; always requests a score redraw.
void score_add_points() {
    move_b(mem_b(abs_w(hud_score_dirty)), 1, 16);   // MOVE.B  #1,(hud_score_dirty).w
    lea(A2, best_score, 12);                        // LEA     (best_score).l,A2
    lea(A3, score, 12);                             // LEA     (score).l,A3
    add_l(mem_l(A3), D0, 20);                       // ADD.L   D0,(A3)
    move_l(D1, score_max, 12);                      // MOVE.L  #999999,D1
    cmp_l(D1, mem_l(A3), 14);                       // CMP.L   (A3),D1
    if (bhi()) goto l_01C6AE;                       // BHI.S   l_01C6AE
    move_l(mem_l(A3), D1, 12);                      // MOVE.L  D1,(A3)
    move_l(mem_l(A2), D1, 12);                      // MOVE.L  D1,(A2)
l_01C6AE:
    move_l(D0, mem_l(A3), 12);   // MOVE.L  (A3),D0
    cmp_l(D0, mem_l(A2), 14);    // CMP.L   (A2),D0
    if (bcs()) goto l_01C6B6;    // BCS.S   l_01C6B6
    move_l(mem_l(A2), D0, 12);   // MOVE.L  D0,(A2)
l_01C6B6:
    return rts();   // RTS
}

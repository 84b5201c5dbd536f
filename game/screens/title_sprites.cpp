// title_sprites.cpp — the title screen's sprites, drawn in screen coordinates
// (draw_flags stays 0): the emblem ($0E), hidden for 29 frames, then sliding up 8 pixels
// per frame from y $DE to $96 and animating for good; and the labels ($0F), which
// animate (frames 0 and 1 from the creator) or stand still at ($D0, $130) or, with
// frame 3, at ($170, $F8).
#include "screens/title_sprites.h"
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/startup.h"   // game_shared_rts_00A6F8

using namespace kit;

// $00A61C obj_title_emblem: routine 0 init, 2 delay, 4 slide, 6 animate.
void obj_title_emblem() {
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                      // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(title_emblem_routines, D0)), 14);      // MOVE.W  title_emblem_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(title_emblem_routines, D1)), 14);   // JMP     title_emblem_routines(PC,D1.W)
}

// $00A632 title_emblem_init: place, art and delay; the first animation step sets the
// frame; then the delay in this frame.
void title_emblem_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                  // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_x), title_emblem_x, 16);                          // MOVE.W  #$F0,$08(A0)
    move_w(mem_w(A0 + obj_screen_y), title_emblem_start_y, 16);             // MOVE.W  #$DE,$0A(A0)
    move_l(mem_l(A0 + obj_sprite_map), title_emblem_map, 24);               // MOVE.L  #title_emblem_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), title_emblem_tile_base, 16);          // MOVE.W  #$2300,$02(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                              // MOVE.B  #1,$18(A0)
    move_b(mem_b(A0 + title_emblem_delay), title_emblem_wait_frames, 16);   // MOVE.B  #$1D,$1F(A0)
    lea(A1, title_emblem_anims, 8);                                         // LEA     title_emblem_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00A660, 0x00A666, 20)) return;            // JSR     (obj_animate).L
    return tail(entry::title_emblem_wait);                                  // (falls into the delay)
}

// $00A666 title_emblem_wait: hidden until the delay runs out; the frame it does is
// the first drawn, and the slide follows.
void title_emblem_wait() {
    sub_b(mem_b(A0 + title_emblem_delay), 1, 16);   // SUBQ.B  #1,$1F(A0)
    if (bpl()) goto l_hidden;                       // BPL.S   l_hidden
    add_b(mem_b(A0 + obj_routine), 2, 16);          // ADDQ.B  #2,$24(A0)
    return jmp(entry::obj_queue_display, 10);       // BRA.W   obj_queue_display
l_hidden:                                           // $00A674
    return rts();                                   // RTS
}

// $00A676 title_emblem_slide: 8 pixels up per frame; at y $96 the animation follows.
void title_emblem_slide() {
    sub_w(mem_w(A0 + obj_screen_y), 8, 16);                    // SUBQ.W  #8,$0A(A0)
    cmp_w(mem_w(A0 + obj_screen_y), title_emblem_end_y, 16);   // CMPI.W  #$96,$0A(A0)
    if (bne()) goto l_show;                                    // BNE.S   l_show
    add_b(mem_b(A0 + obj_routine), 2, 16);                     // ADDQ.B  #2,$24(A0)
l_show:                                                        // $00A686
    return jmp(entry::obj_queue_display, 12);                  // JMP     (obj_queue_display).L
}

// $00A68C title_emblem_animate: animated and displayed for as long as the title lasts.
void title_emblem_animate() {
    lea(A1, title_emblem_anims, 8);                                // LEA     title_emblem_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00A690, 0x00A696, 20)) return;   // JSR     (obj_animate).L
    return jmp(entry::obj_queue_display, 12);                      // JMP     (obj_queue_display).L
}

// $00A69C obj_title_label: routine 0 init, 2 animate, 4 still, by a computed call; then
// displayed in every frame.
void obj_title_label() {
    moveq(D0, 0, 4);                                                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                              // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(title_label_routines, D0)), 14);                               // MOVE.W  title_label_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(title_label_routines, D1)), 0x00A6A6, 0x00A6AA, 22)) return;   // JSR     title_label_routines(PC,D1.W)
    return jmp(entry::obj_queue_display, 10);                                             // BRA.W   obj_queue_display
}

// $00A6B4 title_label_init: place and art; frames 0 and 1 animate from this frame on,
// any other frame stays still (frame 3 at the second place with its own tiles).
void title_label_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_x), title_label_x, 16);                     // MOVE.W  #$D0,$08(A0)
    move_w(mem_w(A0 + obj_screen_y), title_label_y, 16);              // MOVE.W  #$130,$0A(A0)
    move_l(mem_l(A0 + obj_sprite_map), title_label_map, 24);          // MOVE.L  #title_label_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), title_label_tile_base, 16);     // MOVE.W  #$200,$02(A0)
    cmp_b(mem_b(A0 + obj_map_frame), 2, 16);                          // CMPI.B  #2,$1A(A0)
    if (bcs()) return tail(entry::title_label_animate);               // BCS.S   title_label_animate
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    cmp_b(mem_b(A0 + obj_map_frame), 3, 16);                          // CMPI.B  #3,$1A(A0)
    if (bne()) return tail(entry::game_shared_rts_00A6F8);            // BNE.S   game_shared_rts_00A6F8
    move_w(mem_w(A0 + obj_tile_base), title_label_b_tile_base, 16);   // MOVE.W  #$2510,$02(A0)
    move_w(mem_w(A0 + obj_x), title_label_b_x, 16);                   // MOVE.W  #$170,$08(A0)
    move_w(mem_w(A0 + obj_screen_y), title_label_b_y, 16);            // MOVE.W  #$F8,$0A(A0)
    return tail(entry::game_shared_rts_00A6F8);                       // (falls into the return)
}

// $00A6FA title_label_animate: the animation step; its return goes back to the main.
void title_label_animate() {
    lea(A1, title_label_anims, 8);        // LEA     title_label_anims(PC),A1
    return jmp(entry::obj_animate, 12);   // JMP     (obj_animate).L
}

// water_line_decor.cpp — the water-line decoration ($012A9E-$012B4B, the animation script
// and mappings follow): a sprite without contact, still on a fixed frame, or animated
// (frame 9) where it was placed, 16 pixels above the water line, or with its priority
// taken from a layout cell.
#include "scenery/water_line_decor.h"
#include "game_ram.h"   // split_height, layout_fg_r2c6
#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $012A9E obj_water_line_decor: routine 0 the set-up, 2 animated, 4 still ($012B24),
// 6 on the water line, 8 priority from the layout.
void obj_water_line_decor() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(decor_routines, D0)), 14);      // MOVE.W  decor_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(decor_routines, D1)), 14);   // JMP     decor_routines(PC,D1.W)
}

// $012AB6 obj_water_line_decor_init: drawing fields, high priority from variant bit 7, the
// frame from variant & $F; a still frame goes on as routine 4; frame 9 animates on draw
// level 0 as routine 2, 6 (bit 6) or 8 (bit 5), and does routine 2's work this frame.
void obj_water_line_decor_init() {
    add_b(mem_b(A0 + obj_routine), 4, 16);                    // ADDQ.B  #4,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), decor_map, 24);        // MOVE.L  #decor_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), decor_tile_base, 16);   // MOVE.W  #$4259,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                  // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x18, 16);             // MOVE.B  #$18,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                // MOVE.B  #1,$18(A0)
    move_b(D0, mem_b(A0 + obj_variant), 12);                  // MOVE.B  $28(A0),D0
    if (bpl()) goto l_012AE6;                                 // BPL.S   l_012AE6
    bset(mem_b(A0 + obj_tile_base), 7, 20);                   // BSET    #7,$02(A0)
l_012AE6:
    and_b(D0, 0x0F, 8);                                                  // ANDI.B  #$F,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);                           // MOVE.B  D0,$1A(A0)
    cmp_b(D0, decor_frame_animated, 8);                                  // CMPI.B  #9,D0
    if (bne()) return tail(entry::obj_goto_display_or_despawn_012B24);   // BNE.S   obj_goto_display_or_despawn_012B24
    clr_b(mem_b(A0 + obj_draw_level), 16);                               // CLR.B   $18(A0)
    sub_b(mem_b(A0 + obj_routine), 2, 16);                               // SUBQ.B  #2,$24(A0)
    btst(mem_b(A0 + obj_variant), 6, 16);                                // BTST    #6,$28(A0)
    if (beq()) goto l_012B0A;                                            // BEQ.S   l_012B0A
    move_b(mem_b(A0 + obj_routine), 6, 16);                              // MOVE.B  #6,$24(A0)
l_012B0A:
    btst(mem_b(A0 + obj_variant), 5, 16);                          // BTST    #5,$28(A0)
    if (beq()) return tail(entry::obj_water_line_decor_animate);   // BEQ.S   obj_water_line_decor_animate
    move_b(mem_b(A0 + obj_routine), 8, 16);                        // MOVE.B  #8,$24(A0)
    return tail(entry::obj_water_line_decor_animate);              // (falls into the animated routine)
}

// $012B18 obj_water_line_decor_animate: one animation step, then display or despawn.
void obj_water_line_decor_animate() {
    lea(A1, decor_anims, 12);                                      // LEA     (decor_anims).L,A1
    if (jsr(entry::obj_animate, 0x012B1E, 0x012B24, 20)) return;   // JSR     (obj_animate).L
    return tail(entry::obj_goto_display_or_despawn_012B24);        // (falls into the display-or-despawn stub)
}

// $012B28 obj_water_line_decor_follow: y 16 pixels above the water line, then animated.
void obj_water_line_decor_follow() {
    move_w(D0, mem_w(abs_w(split_height)), 12);            // MOVE.W  (split_height).W,D0
    sub_w(D0, 0x10, 8);                                    // SUBI.W  #$10,D0
    move_w(mem_w(A0 + obj_y), D0, 12);                     // MOVE.W  D0,$0C(A0)
    return jmp(entry::obj_water_line_decor_animate, 10);   // BRA.S   obj_water_line_decor_animate
}

// $012B36 obj_water_line_decor_priority: high priority exactly while the layout cell holds
// chunk 7, then animated.
void obj_water_line_decor_priority() {
    bclr(mem_b(A0 + obj_tile_base), 7, 20);                      // BCLR    #7,$02(A0)
    cmp_b(mem_b(abs_w(layout_fg_r2c6)), decor_chunk_high, 16);   // CMPI.B  #7,(layout_fg_r2c6).W
    if (bne()) goto l_012B4A;                                    // BNE.S   l_012B4A
    bset(mem_b(A0 + obj_tile_base), 7, 20);                      // BSET    #7,$02(A0)
l_012B4A:
    return jmp(entry::obj_water_line_decor_animate, 10);   // BRA.S   obj_water_line_decor_animate
}

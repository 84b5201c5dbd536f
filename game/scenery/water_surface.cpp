// water_surface.cpp — the water surface, type $1B ($0110C6-$01116B; the mappings follow):
// a wide sprite on the water line that follows the camera in 32-pixel columns, drawn 32
// pixels further right on odd frames, with three running frames advancing every 8
// frames; a Start press shows the pause set (frames 3-5), held while pause_flag is set.
#include "scenery/water_surface.h"
#include "game_ram.h"   // scrl, pad1_press, pad_bit_start, split_height, level_frames_lo, ...
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $0110C6 obj_water_surface: routine 0 the init, 2 the update.
void obj_water_surface() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(water_surface_routines, D0)), 14);      // MOVE.W  water_surface_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(water_surface_routines, D1)), 14);   // JMP     water_surface_routines(PC,D1.W)
}

// $0110D8 obj_water_surface_init: drawing fields; the placed x becomes the offset from
// the camera's 32-pixel column.
void obj_water_surface_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), water_surface_map, 24);        // MOVE.L  #water_surface_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), water_surface_tile_base, 16);   // MOVE.W  #$C300,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                        // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x80, 16);                     // MOVE.B  #$80,$19(A0)
    move_w(mem_w(A0 + water_column_x), mem_w(A0 + obj_x), 20);        // MOVE.W  $08(A0),$30(A0)
    return tail(entry::obj_water_surface_update);                     // (falls into the update)
}

// $0110FC obj_water_surface_update: x and y, the pause hold or the animation, display.
void obj_water_surface_update() {
    move_w(D1, mem_w(abs_w(scrl)), 12);           // MOVE.W  (scrl).W,D1
    and_w(D1, 0xFFE0, 8);                         // ANDI.W  #$FFE0,D1
    add_w(D1, mem_w(A0 + water_column_x), 12);    // ADD.W   $30(A0),D1
    btst(mem_b(abs_w(level_frames_lo)), 0, 16);   // BTST    #0,(level_frames_lo).W
    if (beq()) goto l_011114;                     // BEQ.S   l_011114
    add_w(D1, 0x20, 8);                           // ADDI.W  #$20,D1
l_011114:
    move_w(mem_w(A0 + obj_x), D1, 12);                   // MOVE.W  D1,$08(A0)
    move_w(D1, mem_w(abs_w(split_height)), 12);          // MOVE.W  (split_height).W,D1
    move_w(mem_w(A0 + obj_y), D1, 12);                   // MOVE.W  D1,$0C(A0)
    tst_b(mem_b(A0 + water_held), 12);                   // TST.B   $32(A0)
    if (bne()) goto l_01113A;                            // BNE.S   l_01113A
    btst(mem_b(abs_w(pad1_press)), pad_bit_start, 16);   // BTST    #7,(pad1_press).W
    if (beq()) goto l_01114A;                            // BEQ.S   l_01114A
    add_b(mem_b(A0 + obj_map_frame), 3, 16);             // ADDQ.B  #3,$1A(A0)
    move_b(mem_b(A0 + water_held), 1, 16);               // MOVE.B  #1,$32(A0)
    bra();                                               // BRA.S   l_011168
    goto l_011168;
l_01113A:
    tst_w(mem_w(abs_w(pause_flag)), 12);       // TST.W   (pause_flag).W
    if (bne()) goto l_011168;                  // BNE.S   l_011168
    move_b(mem_b(A0 + water_held), 0, 16);     // MOVE.B  #0,$32(A0)
    sub_b(mem_b(A0 + obj_map_frame), 3, 16);   // SUBQ.B  #3,$1A(A0)
l_01114A:
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);    // SUBQ.B  #1,$1E(A0)
    if (bpl()) goto l_011168;                    // BPL.S   l_011168
    move_b(mem_b(A0 + obj_anim_timer), 7, 16);   // MOVE.B  #7,$1E(A0)
    add_b(mem_b(A0 + obj_map_frame), 1, 16);     // ADDQ.B  #1,$1A(A0)
    cmp_b(mem_b(A0 + obj_map_frame), 3, 16);     // CMPI.B  #3,$1A(A0)
    if (bcs()) goto l_011168;                    // BCS.S   l_011168
    move_b(mem_b(A0 + obj_map_frame), 0, 16);    // MOVE.B  #0,$1A(A0)
l_011168:
    return jmp(entry::obj_queue_display, 10);   // BRA.W   obj_queue_display
}

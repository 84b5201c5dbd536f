// cycling_hazard.cpp — the cycling hazard ($011F04-$011F81 with its touch table at
// $011F62; animations and mappings follow): animated, with the touch type of the frame
// it shows, 0 for frames that cannot be touched; between the two animations of its pair
// (variant, and variant with bit 0 inverted) it rests 61 frames.
#include "hazards/cycling_hazard.h"
#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $011F04 obj_cycling_hazard: routine 0 init, 2 animating, 4 resting.
void obj_cycling_hazard() {
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                 // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(cycling_routines, D0)), 14);      // MOVE.W  cycling_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(cycling_routines, D1)), 14);   // JMP     cycling_routines(PC,D1.W)
}

// $011F18 obj_cycling_hazard_init: drawing fields, the first animation from the variant,
// the rest timer; then the first animation step in the same frame.
void obj_cycling_hazard_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), cycling_map, 24);               // MOVE.L  #cycling_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), cycling_tile_base, 16);          // MOVE.W  #$3CC,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                           // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                         // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_anim_id), mem_b(A0 + obj_variant), 20);      // MOVE.B  $28(A0),$1C(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x14, 16);                      // MOVE.B  #$14,$19(A0)
    move_w(mem_w(A0 + cycling_rest_timer), cycling_rest_frames, 16);   // MOVE.W  #$3C,$30(A0)
    return tail(entry::obj_cycling_hazard_animate);                    // (falls into the animation)
}

// $011F48 obj_cycling_hazard_animate: animate (a script's next-routine command starts
// the rest), take the touch type of the frame now shown, display or despawn. A frame
// above 5 reads past the six-byte table, as the cartridge does.
void obj_cycling_hazard_animate() {
    lea(A1, cycling_anims, 8);                                                       // LEA     cycling_anims(PC),A1
    if (jsr(entry::obj_animate, 0x011F4C, 0x011F52, 20)) return;                     // JSR     (obj_animate).L
    moveq(D0, 0, 4);                                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_map_frame), 12);                                       // MOVE.B  $1A(A0),D0
    move_b(mem_b(A0 + obj_touch_type), mem_b(idx_w(cycling_touch_types, D0)), 22);   // MOVE.B  cycling_touch_types(PC,D0.W),$20(A0)
    return jmp(entry::obj_display_or_despawn, 10);                                   // BRA.W   obj_display_or_despawn
}

// $011F68 obj_cycling_hazard_rest: 60 frames counted down; the 61st reloads the timer,
// goes back to animating and switches to the other animation of the pair.
void obj_cycling_hazard_rest() {
    sub_w(mem_w(A0 + cycling_rest_timer), 1, 16);                      // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_show;                                            // BPL.S   l_show
    move_w(mem_w(A0 + cycling_rest_timer), cycling_rest_frames, 16);   // MOVE.W  #$3C,$30(A0)
    sub_b(mem_b(A0 + obj_routine), 2, 16);                             // SUBQ.B  #2,$24(A0)
    bchg(mem_b(A0 + obj_anim_id), 0, 20);                              // BCHG    #0,$1C(A0)
l_show:                                                                // $011F7E
    return jmp(entry::obj_display_or_despawn, 10);                     // BRA.W   obj_display_or_despawn
}

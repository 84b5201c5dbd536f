// periodic_hazard.cpp — the periodic hazard ($016146-$0161C7 with its routine table at
// $016154; the animation scripts and mappings follow): a stationary hazard that starts
// its animation on the frames its variant's mask selects and hurts only in frame 4.
#include "hazards/periodic_hazard.h"
#include "game_ram.h"   // level_frames
#include "objects/obj_record.h"

#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"       // obj_animate
#include "system/services.h"   // snd_request_b

using namespace kit;

// $016146 obj_periodic_hazard: routine 0 init, 2 run.
void obj_periodic_hazard() {
    moveq(D0, 0, 4);                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);             // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(phz_routines, D0)), 14);      // MOVE.W  phz_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(phz_routines, D1)), 14);   // JMP     phz_routines(PC,D1.W)
}

// $016158 obj_periodic_hazard_init: drawing fields (draw_level stays as placed) and the
// period mask variant x 16 - 1.
void obj_periodic_hazard_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                    // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), phz_map, 24);          // MOVE.L  #phz_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), phz_tile_base, 16);     // MOVE.W  #phz_tile_base,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                  // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), phz_draw_width, 16);   // MOVE.B  #phz_draw_width,$19(A0)
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                  // MOVE.B  $28(A0),D0
    lsl_w(D0, 4, 14);                                         // LSL.W   #4,D0
    sub_w(D0, 1, 4);                                          // SUBQ.W  #1,D0
    move_w(mem_w(A0 + hazard_period_mask), D0, 12);           // MOVE.W  D0,$34(A0)
    return tail(entry::obj_periodic_hazard_run);              // (falls into the run)
}

// $016184 obj_periodic_hazard_run: the trigger (animation 1, and the sound while drawn),
// the animation, harm only in frame 4, then display or despawn.
void obj_periodic_hazard_run() {
    move_w(D0, mem_w(abs_w(level_frames)), 12);                      // MOVE.W  (level_frames).W,D0
    and_w(D0, mem_w(A0 + hazard_period_mask), 12);                   // AND.W   $34(A0),D0
    if (bne()) goto l_animate;                                       // BNE.S   l_animate
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                          // MOVE.B  #1,$1C(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                           // TST.B   $01(A0)
    if (bpl()) goto l_animate;                                       // BPL.S   l_animate
    move_w(D0, phz_sound, 8);                                        // MOVE.W  #phz_sound,D0
    if (jsr(entry::snd_request_b, 0x01619E, 0x0161A4, 20)) return;   // JSR     (snd_request_b).L
l_animate:                                                           // $0161A4
    lea(A1, phz_anims, 12);                                          // LEA     (phz_anims).L,A1
    if (jsr(entry::obj_animate, 0x0161AA, 0x0161B0, 20)) return;     // JSR     (obj_animate).L
    clr_b(mem_b(A0 + obj_touch_type), 16);                           // CLR.B   $20(A0)
    cmp_b(mem_b(A0 + obj_map_frame), phz_harm_frame, 16);            // CMPI.B  #phz_harm_frame,$1A(A0)
    if (bne()) goto l_display;                                       // BNE.S   l_display
    move_b(mem_b(A0 + obj_touch_type), phz_touch, 16);               // MOVE.B  #phz_touch,$20(A0)
l_display:                                                           // $0161C2
    return jmp(entry::obj_display_or_despawn, 12);                   // JMP     (obj_display_or_despawn).L
}

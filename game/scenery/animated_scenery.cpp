// animated_scenery.cpp — the animated scenery ($00E90C-$00E981, its mappings follow): a
// decoration without contact that loops over six mapping frames, eight frames of play
// each, on its own counter.
#include "scenery/animated_scenery.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $00E90C obj_animated_scenery: routine 0 init, 2 update.
void obj_animated_scenery() {
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                      // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(anim_scenery_routines, D0)), 14);      // MOVE.W anim_scenery_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(anim_scenery_routines, D1)), 14);   // JMP anim_scenery_routines(PC,D1.W)
}

// $00E91E obj_animated_scenery_init: drawing fields, then the update.
void obj_animated_scenery_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                      // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), anim_scenery_map, 24);   // MOVE.L  #anim_scenery_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), 0, 16);                   // MOVE.W  #0,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                  // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);               // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 6, 16);                  // MOVE.B  #6,$18(A0)
    return tail(entry::obj_animated_scenery_update);            // (falls into the update)
}

// $00E942 obj_animated_scenery_update: the next frame (5 wraps to 0) when the counter runs
// out; then deleted far from the camera (its layout entry stays taken), else displayed.
void obj_animated_scenery_update() {
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);                    // SUBQ.B  #1,$1E(A0)
    if (bpl()) goto l_00E960;                                    // BPL.S   l_00E960
    move_b(mem_b(A0 + obj_anim_timer), anim_scenery_hold, 16);   // MOVE.B  #7,$1E(A0)
    add_b(mem_b(A0 + obj_map_frame), 1, 16);                     // ADDQ.B  #1,$1A(A0)
    cmp_b(mem_b(A0 + obj_map_frame), anim_scenery_frames, 16);   // CMPI.B  #6,$1A(A0)
    if (bcs()) goto l_00E960;                                    // BCS.S   l_00E960
    move_b(mem_b(A0 + obj_map_frame), 0, 16);                    // MOVE.B  #0,$1A(A0)
l_00E960:
    move_w(D0, mem_w(A0 + obj_x), 12);           // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                        // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);          // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                          // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                        // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                            // SUB.W   D1,D0
    if (scene_hook(0x00E976)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);    // BRA.W   obj_queue_display
}

// push_wall.cpp — the push wall ($00E1D4-$00E24F, its mappings follow): a static wall
// piece that stops the player by the push contact over a box $13 wide and $28 high each
// side of its centre, or with variant bit 4 is drawn only; the other variant bits are its
// mapping frame.
#include "platforms/push_wall.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/door_push.h"

using namespace kit;

// $00E1D4 obj_push_wall: routine 0 init, 2 solid, 4 decoration.
void obj_push_wall() {
    moveq(D0, 0, 4);                                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                   // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(push_wall_routines, D0)), 14);      // MOVE.W push_wall_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(push_wall_routines, D1)), 14);   // JMP push_wall_routines(PC,D1.W)
}

// $00E1E8 obj_push_wall_init: drawing fields and the frame (the variant without bit 4);
// a decoration goes on at routine 4, a solid wall at routine 2, in this frame.
void obj_push_wall_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), push_wall_map, 24);            // MOVE.L  #push_wall_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), push_wall_tile_base, 16);       // MOVE.W  #$434C,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                          // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                        // MOVE.B  #8,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 6, 16);                        // MOVE.B  #6,$18(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(A0 + obj_variant), 20);   // MOVE.B  $28(A0),$1A(A0)
    bclr(mem_b(A0 + obj_map_frame), push_wall_decoration, 20);        // BCLR    #4,$1A(A0)
    if (beq()) return tail(entry::obj_push_wall_solid);               // BEQ.S   obj_push_wall_solid
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    return jmp(entry::obj_push_wall_display, 10);                     // BRA.S   obj_push_wall_display
}

// $00E220 obj_push_wall_solid: the push contact, then the display.
void obj_push_wall_solid() {
    move_w(D1, 0x13, 8);                                                // MOVE.W  #$13,D1
    move_w(D2, 0x28, 8);                                                // MOVE.W  #$28,D2
    if (jsr(entry::obj_push_contact, 0x00E228, 0x00E22C, 18)) return;   // BSR.W   obj_push_contact
    return tail(entry::obj_push_wall_display);                          // (falls into the display)
}

// $00E22C obj_push_wall_display: queued for display, then deleted when far from the camera
// (its layout entry stays taken).
void obj_push_wall_display() {
    if (jsr(entry::obj_queue_display, 0x00E22C, 0x00E230, 18)) return;   // BSR.W   obj_queue_display
    move_w(D0, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                  // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                  // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                    // SUB.W   D1,D0
    if (scene_hook(0x00E246)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

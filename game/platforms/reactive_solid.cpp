// reactive_solid.cpp — the reactive solid ($011346-$0113E1; its scripts and mappings
// follow): an animated object that toggles between two animations every variant x 60 + 1
// frames (with sound $BB when it was drawn) and is solid only at mapping frame 0 and only
// to a player left of it; then it also holds zone_push_block, which it clears otherwise.
#include "platforms/reactive_solid.h"
#include "game_ram.h"   // zone_push_block
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

// $011346 obj_reactive_solid: routine 0 the init, 2 the update.
void obj_reactive_solid() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                        // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(reactive_solid_routines, D0)), 14);      // MOVE.W  reactive_solid_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(reactive_solid_routines, D1)), 14);   // JMP     reactive_solid_routines(PC,D1.W)
}

// $011358 obj_reactive_solid_init: drawing fields and the period of variant seconds.
void obj_reactive_solid_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), reactive_solid_map, 24);        // MOVE.L  #reactive_solid_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), reactive_solid_tile_base, 16);   // MOVE.W  #$4328,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                           // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x28, 16);                      // MOVE.B  #$28,$19(A0)
    moveq(D0, 0, 4);                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                           // MOVE.B  $28(A0),D0
    mulu(D0, 60, 42);                                                  // MULU.W  #60,D0
    move_w(mem_w(A0 + reactive_period), D0, 12);                       // MOVE.W  D0,$32(A0)
    return tail(entry::obj_reactive_solid_update);                     // (falls into the update)
}

// $011384 obj_reactive_solid_update: the period timer toggles the animation, the script
// runs, and at frame 0 a player left of the object meets a solid box (half width $13).
void obj_reactive_solid_update() {
    sub_w(mem_w(A0 + reactive_timer), 1, 16);                              // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_0113A6;                                              // BPL.S   l_0113A6
    move_w(mem_w(A0 + reactive_timer), mem_w(A0 + reactive_period), 20);   // MOVE.W $32(A0),$30(A0)
    bchg(mem_b(A0 + obj_anim_id), 0, 20);                                  // BCHG    #0,$1C(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                                 // TST.B   $01(A0)
    if (bpl()) goto l_0113A6;                                              // BPL.S   l_0113A6
    move_w(D0, sound_reactive_toggle, 8);                                  // MOVE.W  #$BB,D0
    if (jsr(entry::snd_request_b, 0x0113A0, 0x0113A6, 20)) return;         // JSR     (snd_request_b).L
l_0113A6:
    lea(A1, reactive_solid_anims, 12);                                   // LEA     (reactive_solid_anims).L,A1
    if (jsr(entry::obj_animate, 0x0113AC, 0x0113B2, 20)) return;         // JSR     (obj_animate).L
    clr_b(mem_b(abs_w(zone_push_block)), 16);                            // CLR.B   (zone_push_block).W
    tst_b(mem_b(A0 + obj_map_frame), 12);                                // TST.B   $1A(A0)
    if (bne()) goto l_0113DE;                                            // BNE.S   l_0113DE
    move_w(D0, mem_w(abs_w(player_x)), 12);                              // MOVE.W  (player_x).W,D0
    cmp_w(D0, mem_w(A0 + obj_x), 12);                                    // CMP.W   $08(A0),D0
    if (bcc()) goto l_0113DE;                                            // BCC.S   l_0113DE
    move_b(mem_b(abs_w(zone_push_block)), 1, 16);                        // MOVE.B  #1,(zone_push_block).W
    moveq(D1, 0x13, 4);                                                  // MOVEQ   #$13,D1
    move_w(D2, 0x20, 8);                                                 // MOVE.W  #$20,D2
    move_w(D3, 0x21, 8);                                                 // MOVE.W  #$21,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x0113DA, 0x0113DE, 18)) return;   // BSR.W   obj_solid_contact
l_0113DE:
    return jmp(entry::obj_display_or_despawn, 10);   // BRA.W   obj_display_or_despawn
}

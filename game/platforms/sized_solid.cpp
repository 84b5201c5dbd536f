// sized_solid.cpp — the sized solid ($01141A-$0114B5; the mappings follow): an invisible
// box whose half width and half height are the variant's nibbles in steps of 8 pixels
// (8 to 128); solid while its point is on screen, deleted far from the camera, and drawn
// only in the object placement mode.
#include "platforms/sized_solid.h"
#include "game_ram.h"   // scrl, placement_mode
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $01141A obj_sized_solid: routine 0 the init, 2 the update.
void obj_sized_solid() {
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                     // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(sized_solid_routines, D0)), 14);      // MOVE.W  sized_solid_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(sized_solid_routines, D1)), 14);   // JMP     sized_solid_routines(PC,D1.W)
}

// $01142C obj_sized_solid_init: drawing fields; draw_width = ((variant AND $F0) + $10) / 2
// and half_height = ((variant AND $0F) + 1) x 8.
void obj_sized_solid_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                          // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), sized_solid_map, 24);        // MOVE.L  #sized_solid_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), sized_solid_tile_base, 16);   // MOVE.W  #$8680,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                        // ORI.B   #4,$01(A0)
    move_b(D0, mem_b(A0 + obj_variant), 12);                        // MOVE.B  $28(A0),D0
    move_w(D1, D0, 4);                                              // MOVE.W  D0,D1
    and_w(D0, 0xF0, 8);                                             // ANDI.W  #$F0,D0
    add_w(D0, 0x10, 8);                                             // ADDI.W  #$10,D0
    lsr_w(D0, 1, 8);                                                // LSR.W   #1,D0
    move_b(mem_b(A0 + obj_draw_width), D0, 12);                     // MOVE.B  D0,$19(A0)
    and_w(D1, 0x0F, 8);                                             // ANDI.W  #$F,D1
    add_w(D1, 1, 4);                                                // ADDQ.W  #1,D1
    lsl_w(D1, 3, 12);                                               // LSL.W   #3,D1
    move_b(mem_b(A0 + obj_half_height), D1, 12);                    // MOVE.B  D1,$16(A0)
    return tail(entry::obj_sized_solid_update);                     // (falls into the update)
}

// $011464 obj_sized_solid_update: solid (without the drawn test) while the point is on
// screen; the range test; queued for display only while placement_mode is set.
void obj_sized_solid_update() {
    if (jsr(entry::obj_check_on_screen, 0x011464, 0x011468, 18)) return;        // BSR.W   obj_check_on_screen
    if (bne()) goto l_011486;                                                   // BNE.S   l_011486
    moveq(D1, 0, 4);                                                            // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                 // MOVE.B  $19(A0),D1
    add_w(D1, 0x0B, 8);                                                         // ADDI.W  #$B,D1
    moveq(D2, 0, 4);                                                            // MOVEQ   #0,D2
    move_b(D2, mem_b(A0 + obj_half_height), 12);                                // MOVE.B  $16(A0),D2
    move_w(D3, D2, 4);                                                          // MOVE.W  D2,D3
    add_w(D3, 1, 4);                                                            // ADDQ.W  #1,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                          // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact_always, 0x011482, 0x011486, 18)) return;   // BSR.W   obj_solid_contact_always
l_011486:
    move_w(D0, mem_w(A0 + obj_x), 12);          // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                       // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);         // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                         // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                       // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                           // SUB.W   D1,D0
    if (scene_hook(0x01149C)) return;           // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);         // CMPI.W  #$280,D0
    if (bhi()) goto l_0114B0;                   // BHI.S   l_0114B0
    tst_w(mem_w(abs_w(placement_mode)), 12);    // TST.W   (placement_mode).W
    if (beq()) goto l_0114AE;                   // BEQ.S   l_0114AE
    return jmp(entry::obj_queue_display, 12);   // JMP     (obj_queue_display).L
l_0114AE:
    return rts();   // RTS
l_0114B0:
    return jmp(entry::obj_delete, 12);   // JMP     (obj_delete).L
}

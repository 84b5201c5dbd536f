// invisible_hazard.cpp — the invisible hazard ($00F1B8-$00F20F): an undrawn touch box whose
// touch byte the variant picks from a four-byte table. It marks itself drawn (draw_flags
// bit 7) so that the touch response tests it, and is never queued for display, so the
// sprite builder never clears that bit. Its range test has no scene hook.
//
// Overrun kept (it stays in the cartridge image): a variant above 3 reads its touch byte
// past the table, from the code that follows it.
#include "hazards/invisible_hazard.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $00F1B8 obj_invisible_hazard: routine 0 init, 2 range test.
void obj_invisible_hazard() {
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                      // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(invis_hazard_routines, D0)), 14);      // MOVE.W invis_hazard_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(invis_hazard_routines, D1)), 14);   // JMP invis_hazard_routines(PC,D1.W)
}

// $00F1CE obj_invisible_hazard_init: the touch byte of the variant and the drawn flags.
void obj_invisible_hazard_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                          // ADDQ.B  #2,$24(A0)
    moveq(D0, 0, 4);                                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                        // MOVE.B  $28(A0),D0
    move_b(mem_b(A0 + obj_touch_type), mem_b(idx_w(invis_hazard_touch, D0)), 22);   // MOVE.B  invis_hazard_touch(PC,D0.W),$20(A0)
    move_l(mem_l(A0 + obj_sprite_map), invis_hazard_map, 24);                       // MOVE.L  #invis_hazard_map,$04(A0)
    move_b(mem_b(A0 + obj_draw_flags), invis_hazard_draw_flags, 16);                // MOVE.B  #$84,$01(A0)
    return tail(entry::obj_invisible_hazard_range);                                 // (falls into the range test)
}

// $00F1EC obj_invisible_hazard_range: deleted when the column difference is negative or
// above $280 (its layout entry stays taken).
void obj_invisible_hazard_range() {
    move_w(D0, mem_w(A0 + obj_x), 12);           // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                        // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);          // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                          // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                        // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                            // SUB.W   D1,D0
    if (bmi()) return tail(entry::obj_delete);   // BMI.W   obj_delete
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

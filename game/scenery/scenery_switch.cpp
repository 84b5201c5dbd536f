// scenery_switch.cpp — two small families of the level layout: a static sprite drawn from
// its SceneryEntry, and a floor plate that sinks 2 pixels and writes the word $0001 at
// switch_flags while the player's feet are on it. Both delete themselves out of camera
// range without touching respawn_flags.
#include "scenery/scenery_switch.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $0087CA obj_scenery: routine 0 obj_scenery_init, 2 obj_scenery_range_check.
void obj_scenery() {
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                 // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(scenery_routines, D0)), 14);      // MOVE.W  scenery_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(scenery_routines, D1)), 14);   // JMP     scenery_routines(PC,D1.W)
}

// $0087DC obj_scenery_init: copy the variant's SceneryEntry into the record.
void obj_scenery_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                        // ADDQ.B  #2,$24(A0)
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                      // MOVE.B  $28(A0),D0
    mulu(D0, scenery_entry_size, 42);                             // MULU.W  #10,D0
    lea(A1, idx_w(scenery_table, D0), 12);                        // LEA     scenery_table(PC,D0.W),A1
    move_l(mem_l(A0 + obj_sprite_map), mem_l(postinc(A1)), 24);   // MOVE.L  (A1)+,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), mem_w(postinc(A1)), 16);    // MOVE.W  (A1)+,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                      // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(postinc(A1)), 16);    // MOVE.B  (A1)+,$1A(A0)
    move_b(mem_b(A0 + obj_draw_width), mem_b(postinc(A1)), 16);   // MOVE.B  (A1)+,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), mem_b(postinc(A1)), 16);   // MOVE.B  (A1)+,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), mem_b(postinc(A1)), 16);   // MOVE.B  (A1)+,$20(A0)
    return tail(entry::obj_scenery_range_check);                  // (falls into the range check)
}

// $00880C obj_scenery_range_check: delete the object more than $280 pixels (in 128-pixel
// columns) right of the camera's left column - $80, else queue it for display.
void obj_scenery_range_check() {
    move_w(D0, mem_w(A0 + obj_x), 12);    // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                 // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);   // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                   // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                 // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                     // SUB.W   D1,D0
    if (scene_hook(entry::obj_scenery_range_check.addr + scenery_range_hook_offset))
        return;                                  // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);    // BRA.W   obj_queue_display
}

// $00885E obj_press_switch: routine 0 obj_press_switch_init, 2 obj_press_switch_main.
void obj_press_switch() {
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(switch_routines, D0)), 14);      // MOVE.W  switch_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(switch_routines, D1)), 14);   // JMP     switch_routines(PC,D1.W)
}

// $008872 obj_press_switch_init: drawing fields and the base y.
void obj_press_switch_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), press_switch_map, 24);         // MOVE.L  #press_switch_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), press_switch_tile_base, 16);    // MOVE.W  #$4000,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                        // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                     // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 5, 16);                        // MOVE.B  #5,$18(A0)
    move_w(mem_w(A0 + press_switch_base_y), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$30(A0)
    return tail(entry::obj_press_switch_main);                        // (falls into the press test)
}

// $00889C obj_press_switch_main: at base y, or 2 lower with the switch word written
// while pressed.
void obj_press_switch_main() {
    move_w(mem_w(A0 + obj_y), mem_w(A0 + press_switch_base_y), 20);             // MOVE.W  $30(A0),$0C(A0)
    moveq(D1, 0x10, 4);                                                         // MOVEQ   #$10,D1
    if (jsr(entry::press_switch_test_player, 0x0088A4, 0x0088A8, 18)) return;   // BSR.W   press_switch_test_player
    if (beq()) return tail(entry::obj_press_switch_display);                    // BEQ.W   obj_press_switch_display
    add_w(mem_w(A0 + obj_y), 2, 16);                                            // ADDQ.W  #2,$0C(A0)
    moveq(D0, 1, 4);                                                            // MOVEQ   #1,D0
    move_w(mem_w(abs_w(switch_flags)), D0, 12);                                 // MOVE.W  D0,(switch_flags).W
    return tail(entry::obj_press_switch_display);                               // (falls into the display)
}

// $0088B6 obj_press_switch_display: queue for display, then the range test of the
// scenery; out of range the plate deletes itself.
void obj_press_switch_display() {
    if (jsr(entry::obj_queue_display, 0x0088B6, 0x0088BA, 18)) return;   // BSR.W   obj_queue_display
    move_w(D0, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                  // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                  // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                    // SUB.W   D1,D0
    if (scene_hook(entry::obj_press_switch_display.addr + press_switch_range_hook_offset))
        return;                                               // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                       // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_press_switch_delete);   // BHI.W   obj_press_switch_delete
    return rts();                                             // RTS
}

// $0088DA obj_press_switch_delete: obj_delete, and return.
void obj_press_switch_delete() {
    if (jsr(entry::obj_delete, 0x0088DA, 0x0088DE, 18)) return;   // BSR.W   obj_delete
    return rts();                                                 // RTS
}

// $0088E0 press_switch_test_player: D0 = -1 (N set) while the player's x lies within D1
// of the plate's and his feet from 15 pixels above its y down to it; else D0 = 0, Z set.
void press_switch_test_player() {
    lea(A1, abs_w(obj0), 8);                            // LEA     (obj0).W,A1
    move_w(D0, mem_w(A1 + obj_x), 12);                  // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                   // SUB.W   $08(A0),D0
    add_w(D0, D1, 4);                                   // ADD.W   D1,D0
    if (bmi()) return tail(entry::press_switch_none);   // BMI.S   press_switch_none
    add_w(D1, D1, 4);                                   // ADD.W   D1,D1
    cmp_w(D0, D1, 4);                                   // CMP.W   D1,D0
    if (bcc()) return tail(entry::press_switch_none);   // BCC.S   press_switch_none
    move_w(D2, mem_w(A1 + obj_y), 12);                  // MOVE.W  $0C(A1),D2
    move_b(D1, mem_b(A1 + obj_half_height), 12);        // MOVE.B  $16(A1),D1
    ext_w(D1, 4);                                       // EXT.W   D1
    add_w(D1, D2, 4);                                   // ADD.W   D2,D1
    moveq(D0, -0x10, 4);                                // MOVEQ   #-$10,D0
    add_w(D0, mem_w(A0 + obj_y), 12);                   // ADD.W   $0C(A0),D0
    cmp_w(D0, D1, 4);                                   // CMP.W   D1,D0
    if (bhi()) return tail(entry::press_switch_none);   // BHI.S   press_switch_none
    sub_w(D0, D1, 4);                                   // SUB.W   D1,D0
    cmp_w(D0, 0xFFF0, 8);                               // CMPI.W  #$FFF0,D0
    if (bcs()) return tail(entry::press_switch_none);   // BCS.S   press_switch_none
    moveq(D0, -1, 4);                                   // MOVEQ   #-1,D0
    return rts();                                       // RTS
}

// $008918 press_switch_none: D0 = 0, Z set.
void press_switch_none() {
    moveq(D0, 0, 4);   // MOVEQ   #0,D0
    return rts();      // RTS
}

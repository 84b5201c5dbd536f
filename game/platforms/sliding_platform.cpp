// sliding_platform.cpp — the sliding platform ($00FDF8-$010049, its mappings follow): a
// rideable platform that moves by the movement type in its variant's low nibble; the
// types hand over to one another by changing that nibble.
#include "platforms/sliding_platform.h"
#include "game_ram.h"   // zone, scrl, osc3_value, osc7_value
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"
#include "player/player.h"    // obj_floor_distance, obj_wall_distance_right
#include "system/startup.h"   // game_shared_rts_00FF3E

using namespace kit;

// $00FDF8 obj_sliding_platform: the routine of `routine` through the routine table.
void obj_sliding_platform() {
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                          // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(sliding_platform_routines, D0)), 14);      // MOVE.W  sliding_platform_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(sliding_platform_routines, D1)), 14);   // JMP     sliding_platform_routines(PC,D1.W)
}

// $00FE16 obj_sliding_platform_init: art by zone, size and frame from the size table by
// the variant's high nibble, the base position; the variant keeps the movement type only.
void obj_sliding_platform_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                  // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), sliding_platform_map, 24);           // MOVE.L  #sliding_platform_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), sliding_platform_tile_base, 16);      // MOVE.W  #$42B8,$02(A0)
    cmp_b(mem_b(abs_w(zone)), 1, 16);                                       // CMPI.B  #1,(zone).W
    if (bne()) goto l_00FE44;                                               // BNE.S   l_00FE44
    move_l(mem_l(A0 + obj_sprite_map), sliding_platform_map_z1, 24);        // MOVE.L  #sliding_platform_map_z1,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), sliding_platform_tile_base_z1, 16);   // MOVE.W #$43BC,$02(A0)
    move_b(mem_b(A0 + obj_half_height), 7, 16);                             // MOVE.B  #7,$16(A0)
l_00FE44:
    cmp_b(mem_b(abs_w(zone)), 5, 16);                                           // CMPI.B  #5,(zone).W
    if (bne()) goto l_00FE60;                                                   // BNE.S   l_00FE60
    move_w(mem_w(A0 + obj_tile_base), sliding_platform_tile_base_z5_alt, 16);   // MOVE.W  #$22C0,$02(A0)
    cmp_b(mem_b(A0 + obj_variant), sliding_platform_variant_z5_alt, 16);        // CMPI.B  #$28,$28(A0)
    if (beq()) goto l_00FE60;                                                   // BEQ.S   l_00FE60
    move_w(mem_w(A0 + obj_tile_base), sliding_platform_tile_base_z5, 16);       // MOVE.W #$4460,$02(A0)
l_00FE60:
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                    // MOVE.B  #4,$01(A0)
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                      // MOVE.B  $28(A0),D0
    lsr_w(D0, 3, 12);                                             // LSR.W   #3,D0
    and_w(D0, 0x1E, 8);                                           // ANDI.W  #$1E,D0
    lea(A2, idx_w(sliding_platform_sizes, D0), 12);               // LEA     sliding_platform_sizes(PC,D0.W),A2
    move_b(mem_b(A0 + obj_draw_width), mem_b(postinc(A2)), 16);   // MOVE.B  (A2)+,$19(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(postinc(A2)), 16);    // MOVE.B  (A2)+,$1A(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                    // MOVE.B  #4,$18(A0)
    move_w(mem_w(A0 + slide_base_x), mem_w(A0 + obj_x), 20);      // MOVE.W  $08(A0),$30(A0)
    move_w(mem_w(A0 + slide_base_y), mem_w(A0 + obj_y), 20);      // MOVE.W  $0C(A0),$32(A0)
    and_b(mem_b(A0 + obj_variant), 0x0F, 20);                     // ANDI.B  #$F,$28(A0)
    return tail(entry::obj_sliding_platform_unridden);            // (falls into unridden)
}

// $00FE96 obj_sliding_platform_unridden: the movement, then a falling player may land.
void obj_sliding_platform_unridden() {
    if (bsr(entry::obj_sliding_platform_move, 0x00FE96, 0x00FE9A, 18)) return;   // BSR.W   obj_sliding_platform_move
    moveq(D1, 0, 4);                                                             // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                  // MOVE.B  $19(A0),D1
    if (jsr(entry::platform_check_land, 0x00FEA0, 0x00FEA6, 20)) return;         // JSR     (platform_check_land).L
    return jmp(entry::obj_sliding_platform_display, 10);                         // BRA.S   obj_sliding_platform_display
}

// $00FEA8 obj_sliding_platform_ridden: the player may leave; the movement, then the player
// carried by the change of x (also in the frame in which he leaves).
void obj_sliding_platform_ridden() {
    moveq(D1, 0, 4);                                                             // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                  // MOVE.B  $19(A0),D1
    if (jsr(entry::platform_check_leave, 0x00FEAE, 0x00FEB4, 20)) return;        // JSR     (platform_check_leave).L
    push_w(mem_w(A0 + obj_x), 16);                                               // MOVE.W  $08(A0),-(A7)
    if (bsr(entry::obj_sliding_platform_move, 0x00FEB8, 0x00FEBC, 18)) return;   // BSR.W   obj_sliding_platform_move
    pop_w(D2, 8);                                                                // MOVE.W  (A7)+,D2
    if (jsr(entry::platform_carry_player, 0x00FEBE, 0x00FEC4, 20)) return;       // JSR     (platform_carry_player).L
    return tail(entry::obj_sliding_platform_display);                            // (falls into the display)
}

// $00FEC4 obj_sliding_platform_display: far from the camera by the base x, deleted (the
// layout entry stays taken); otherwise queued for display.
void obj_sliding_platform_display() {
    move_w(D0, mem_w(A0 + slide_base_x), 12);    // MOVE.W  $30(A0),D0
    and_w(D0, 0xFF80, 8);                        // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);          // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                          // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                        // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                            // SUB.W   D1,D0
    if (scene_hook(0x00FEDA)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);    // BRA.W   obj_queue_display
}

// $00FEE6 obj_sliding_platform_move: the movement type (variant & $F) through the type
// table; the type is entered with D0 = the type x 2.
void obj_sliding_platform_move() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                       // MOVE.B  $28(A0),D0
    and_w(D0, 0x0F, 8);                                            // ANDI.W  #$F,D0
    add_w(D0, D0, 4);                                              // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(sliding_platform_types, D0)), 14);      // MOVE.W  sliding_platform_types(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(sliding_platform_types, D1)), 14);   // JMP     sliding_platform_types(PC,D1.W)
}

// $00FF12 obj_sliding_platform_osc_x: x = base x - oscillator 3 (mirrored: + value - $60).
void obj_sliding_platform_osc_x() {
    move_b(D0, mem_b(abs_w(osc3_value)), 12);         // MOVE.B  (osc3_value).W,D0
    move_w(D1, 0x60, 8);                              // MOVE.W  #$60,D1
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (beq()) goto l_00FF26;                         // BEQ.S   l_00FF26
    neg_w(D0, 4);                                     // NEG.W   D0
    add_w(D0, D1, 4);                                 // ADD.W   D1,D0
l_00FF26:
    move_w(D1, mem_w(A0 + slide_base_x), 12);   // MOVE.W  $30(A0),D1
    sub_w(D1, D0, 4);                           // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_x), D1, 12);          // MOVE.W  D1,$08(A0)
    return rts();                               // RTS
}

// $00FF32 obj_sliding_platform_wait_rider: once the player stands on it, the next type.
void obj_sliding_platform_wait_rider() {
    cmp_b(mem_b(A0 + obj_routine), 4, 16);                   // CMPI.B  #4,$24(A0)
    if (bne()) return tail(entry::game_shared_rts_00FF3E);   // BNE.S   game_shared_rts_00FF3E
    add_b(mem_b(A0 + obj_variant), 1, 16);                   // ADDQ.B  #1,$28(A0)
    return tail(entry::game_shared_rts_00FF3E);              // (falls into the return)
}

// $00FF40 obj_sliding_platform_slide_stop: one pixel right (the base x with it) until the
// wall sensor at x + draw_width is inside a wall, then type 0.
void obj_sliding_platform_slide_stop() {
    moveq(D3, 0, 4);                                                           // MOVEQ   #0,D3
    move_b(D3, mem_b(A0 + obj_draw_width), 12);                                // MOVE.B  $19(A0),D3
    if (bsr(entry::obj_wall_distance_right, 0x00FF46, 0x00FF4A, 18)) return;   // BSR.W   obj_wall_distance_right
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bmi()) return tail(entry::obj_sliding_platform_clear_type);            // BMI.S   obj_sliding_platform_clear_type
    add_w(mem_w(A0 + obj_x), 1, 16);                                           // ADDQ.W  #1,$08(A0)
    move_w(mem_w(A0 + slide_base_x), mem_w(A0 + obj_x), 20);                   // MOVE.W  $08(A0),$30(A0)
    return rts();                                                              // RTS
}

// $00FF5A obj_sliding_platform_clear_type: movement type 0.
void obj_sliding_platform_clear_type() {
    clr_b(mem_b(A0 + obj_variant), 16);   // CLR.B   $28(A0)
    return rts();                         // RTS
}

// $00FF60 obj_sliding_platform_slide_next: as the slide and stop, but at the wall the
// next type.
void obj_sliding_platform_slide_next() {
    moveq(D3, 0, 4);                                                           // MOVEQ   #0,D3
    move_b(D3, mem_b(A0 + obj_draw_width), 12);                                // MOVE.B  $19(A0),D3
    if (bsr(entry::obj_wall_distance_right, 0x00FF66, 0x00FF6A, 18)) return;   // BSR.W   obj_wall_distance_right
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bmi()) return tail(entry::obj_sliding_platform_next_type);             // BMI.S   obj_sliding_platform_next_type
    add_w(mem_w(A0 + obj_x), 1, 16);                                           // ADDQ.W  #1,$08(A0)
    move_w(mem_w(A0 + slide_base_x), mem_w(A0 + obj_x), 20);                   // MOVE.W  $08(A0),$30(A0)
    return rts();                                                              // RTS
}

// $00FF7A obj_sliding_platform_next_type: movement type + 1.
void obj_sliding_platform_next_type() {
    add_b(mem_b(A0 + obj_variant), 1, 16);   // ADDQ.B  #1,$28(A0)
    return rts();                            // RTS
}

// $00FF80 obj_sliding_platform_fall: moves, gains $18 of yvel, and once the floor sensor
// is inside the floor stands on it with type 0.
void obj_sliding_platform_fall() {
    if (bsr(entry::obj_move, 0x00FF80, 0x00FF84, 18)) return;             // BSR.W   obj_move
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);                                // ADDI.W  #$18,$12(A0)
    if (bsr(entry::obj_floor_distance, 0x00FF8A, 0x00FF8E, 18)) return;   // BSR.W   obj_floor_distance
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_00FFA0;                                             // BPL.S   l_00FFA0
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                  // MOVE.W  #0,$12(A0)
    clr_b(mem_b(A0 + obj_variant), 16);                                   // CLR.B   $28(A0)
l_00FFA0:
    return rts();   // RTS
}

// $00FFA2 obj_sliding_platform_wait_switch: with switch 2 pressed, three types back; hidden
// in this frame either way.
void obj_sliding_platform_wait_switch() {
    tst_b(mem_b(abs_w(switch_flags + 2)), 12);                    // TST.B   (switch_flags+2).W
    if (beq()) return tail(entry::obj_sliding_platform_hidden);   // BEQ.S   obj_sliding_platform_hidden
    sub_b(mem_b(A0 + obj_variant), 3, 16);                        // SUBQ.B  #3,$28(A0)
    return tail(entry::obj_sliding_platform_hidden);              // (falls into the hidden type)
}

// $00FFAC obj_sliding_platform_hidden: ends the object's frame here (no landing, carrying
// or display) by dropping the movement call's return address; far from the camera it is
// deleted. From the ridden routine the x word saved around that call goes too, so the
// stack is left as the object loop's call made it.
void obj_sliding_platform_hidden() {
    // (native only, not in the game: the return address of the ridden routine's call is $00FEBC, for the drop of its x word below; changes: none)
    const bool from_ridden = bus_read32(m68k.a[7]) == 0x00FEBC;
    add_l(A7, 4, 8);   // ADDQ.L  #4,A7
    // (native only, not in the game: the x word that the ridden routine saved around its call goes with the call; the game returns through it; changes: flow ->
    // return, A7)
    if (kit_departs(from_ridden)) m68k.a[7] += 2;   // the saved x word
    move_w(D0, mem_w(A0 + slide_base_x), 12);       // MOVE.W  $30(A0),D0
    and_w(D0, 0xFF80, 8);                           // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);             // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                             // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                           // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                               // SUB.W   D1,D0
    // Taken over by the scene renderer: still end the caller's frame with the dropped call.
    if (scene_hook(0x00FFC4)) return rts(0);     // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

// $00FFCE obj_sliding_platform_osc_y: y = base y - oscillator 7 (mirrored: + value - $80).
void obj_sliding_platform_osc_y() {
    move_b(D0, mem_b(abs_w(osc7_value)), 12);         // MOVE.B  (osc7_value).W,D0
    move_w(D1, 0x80, 8);                              // MOVE.W  #$80,D1
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (beq()) goto l_00FFE2;                         // BEQ.S   l_00FFE2
    neg_w(D0, 4);                                     // NEG.W   D0
    add_w(D0, D1, 4);                                 // ADD.W   D1,D0
l_00FFE2:
    move_w(D1, mem_w(A0 + slide_base_y), 12);   // MOVE.W  $32(A0),D1
    sub_w(D1, D0, 4);                           // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_y), D1, 12);          // MOVE.W  D1,$0C(A0)
    return rts();                               // RTS
}

// $00FFEE obj_sliding_platform_shuttle: out by 2 x draw_width at 8 pixels a frame (left
// when mirrored), the rest timer reloaded on every outward step; the far end is found by
// exact equality only.
void obj_sliding_platform_shuttle() {
    moveq(D3, 0, 4);                                  // MOVEQ   #0,D3
    move_b(D3, mem_b(A0 + obj_draw_width), 12);       // MOVE.B  $19(A0),D3
    add_w(D3, D3, 4);                                 // ADD.W   D3,D3
    moveq(D1, 8, 4);                                  // MOVEQ   #8,D1
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (beq()) goto l_010004;                         // BEQ.S   l_010004
    neg_w(D1, 4);                                     // NEG.W   D1
    neg_w(D3, 4);                                     // NEG.W   D3
l_010004:
    tst_w(mem_w(A0 + slide_returning), 12);                              // TST.W   $36(A0)
    if (bne()) return tail(entry::obj_sliding_platform_shuttle_back);    // BNE.S obj_sliding_platform_shuttle_back
    move_w(D0, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D0
    sub_w(D0, mem_w(A0 + slide_base_x), 12);                             // SUB.W   $30(A0),D0
    cmp_w(D0, D3, 4);                                                    // CMP.W   D3,D0
    if (beq()) return tail(entry::obj_sliding_platform_shuttle_wait);    // BEQ.S obj_sliding_platform_shuttle_wait
    add_w(mem_w(A0 + obj_x), D1, 16);                                    // ADD.W   D1,$08(A0)
    move_w(mem_w(A0 + slide_wait), sliding_platform_shuttle_rest, 16);   // MOVE.W  #300,$34(A0)
    return rts();                                                        // RTS
}

// $010022 obj_sliding_platform_shuttle_wait: the rest at the far end; then the way back.
void obj_sliding_platform_shuttle_wait() {
    sub_w(mem_w(A0 + slide_wait), 1, 16);         // SUBQ.W  #1,$34(A0)
    if (bne()) goto l_01002E;                     // BNE.S   l_01002E
    move_w(mem_w(A0 + slide_returning), 1, 16);   // MOVE.W  #1,$36(A0)
l_01002E:
    return rts();   // RTS
}

// $010030 obj_sliding_platform_shuttle_back: back by D1 until at the base x.
void obj_sliding_platform_shuttle_back() {
    move_w(D0, mem_w(A0 + obj_x), 12);                                  // MOVE.W  $08(A0),D0
    sub_w(D0, mem_w(A0 + slide_base_x), 12);                            // SUB.W   $30(A0),D0
    if (beq()) return tail(entry::obj_sliding_platform_shuttle_done);   // BEQ.S obj_sliding_platform_shuttle_done
    sub_w(mem_w(A0 + obj_x), D1, 16);                                   // SUB.W   D1,$08(A0)
    return rts();                                                       // RTS
}

// $010040 obj_sliding_platform_shuttle_done: outward again next time, the type one lower.
void obj_sliding_platform_shuttle_done() {
    clr_w(mem_w(A0 + slide_returning), 16);   // CLR.W   $36(A0)
    sub_b(mem_b(A0 + obj_variant), 1, 16);    // SUBQ.B  #1,$28(A0)
    return rts();                             // RTS
}

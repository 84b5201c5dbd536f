// orbiting_platform.cpp — the orbiting platform ($010D5A-$010E81, its mappings follow): a
// rideable platform placed around its base point by oscillators 8 and 9, each high byte
// less $50; the variant negates the offsets, turns them a quarter turn, and chooses the
// kind (the second mirrors the x offset).
#include "platforms/orbiting_platform.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"

using namespace kit;

namespace {

// D1 = oscillator 8's offset, D2 = oscillator 9's; both negated with variant bit 0, then
// turned a quarter with bit 1 (D1 = old D2, D2 = -old D1).
void orbit_offsets() {
    move_b(D1, mem_b(abs_w(osc8_value)), 12);   // MOVE.B  (osc8_value).W,D1
    sub_b(D1, 0x50, 8);                         // SUBI.B  #$50,D1
    ext_w(D1, 4);                               // EXT.W   D1
    move_b(D2, mem_b(abs_w(osc9_value)), 12);   // MOVE.B  (osc9_value).W,D2
    sub_b(D2, 0x50, 8);                         // SUBI.B  #$50,D2
    ext_w(D2, 4);                               // EXT.W   D2
    btst(mem_b(A0 + obj_variant), 0, 16);       // BTST    #0,$28(A0)
    if (beq()) goto l_turn;                     // BEQ.S   l_turn
    neg_w(D1, 4);                               // NEG.W   D1
    neg_w(D2, 4);                               // NEG.W   D2
l_turn:                                         // +$20
    btst(mem_b(A0 + obj_variant), 1, 16);       // BTST    #1,$28(A0)
    if (beq()) return;                          // BEQ.S   l_end
    neg_w(D1, 4);                               // NEG.W   D1
    exg(D1, D2, 6);                             // EXG     D1,D2
}

// x = base x + D1, y = base y + D2.
void orbit_place() {
    add_w(D1, mem_w(A0 + orbit_base_x), 12);   // ADD.W   $32(A0),D1
    move_w(mem_w(A0 + obj_x), D1, 12);         // MOVE.W  D1,$08(A0)
    add_w(D2, mem_w(A0 + orbit_base_y), 12);   // ADD.W   $30(A0),D2
    move_w(mem_w(A0 + obj_y), D2, 12);         // MOVE.W  D2,$0C(A0)
}

}   // namespace

// $010D5A obj_orbiting_platform: the routine of `routine`, then the range test on the base x.
void obj_orbiting_platform() {
    moveq(D0, 0, 4);                                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                        // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(orbit_routines, D0)), 14);                               // MOVE.W  orbit_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(orbit_routines, D1)), 0x010D64, 0x010D68, 22)) return;   // JSR     orbit_routines(PC,D1.W)
    move_w(D0, mem_w(A0 + orbit_base_x), 12);                                       // MOVE.W  $32(A0),D0
    and_w(D0, 0xFF80, 8);                                                           // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                             // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                             // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                           // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                               // SUB.W   D1,D0
    if (scene_hook(0x010D7E)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);    // BRA.W   obj_queue_display
}

// $010D90 obj_orbiting_platform_init: drawing fields, a half width of $18 and the base point.
void obj_orbiting_platform_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                     // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), orbit_map, 24);         // MOVE.L  #orbit_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), orbit_tile_base, 16);    // MOVE.W  #$4000,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                 // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                 // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x18, 16);              // MOVE.B  #$18,$19(A0)
    move_w(mem_w(A0 + orbit_base_x), mem_w(A0 + obj_x), 20);   // MOVE.W  $08(A0),$32(A0)
    move_w(mem_w(A0 + orbit_base_y), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$30(A0)
    return tail(entry::obj_orbiting_platform_idle);            // (falls into the free routine)
}

// $010DC0 obj_orbiting_platform_idle: a falling player may land, then the movement.
void obj_orbiting_platform_idle() {
    moveq(D1, 0, 4);                                                       // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                            // MOVE.B  $19(A0),D1
    if (jsr(entry::platform_check_land, 0x010DC6, 0x010DCC, 20)) return;   // JSR     (platform_check_land).L
    return jmp(entry::obj_orbiting_platform_move, 10);                     // BRA.W   obj_orbiting_platform_move
}

// $010DD0 obj_orbiting_platform_ridden: the player may leave; the movement, then the
// player carried by the x change.
void obj_orbiting_platform_ridden() {
    moveq(D1, 0, 4);                                                              // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                   // MOVE.B  $19(A0),D1
    if (jsr(entry::platform_check_leave, 0x010DD6, 0x010DDC, 20)) return;         // JSR     (platform_check_leave).L
    push_w(mem_w(A0 + obj_x), 16);                                                // MOVE.W  $08(A0),-(A7)
    if (jsr(entry::obj_orbiting_platform_move, 0x010DE0, 0x010DE4, 18)) return;   // BSR.W   obj_orbiting_platform_move
    pop_w(D2, 8);                                                                 // MOVE.W  (A7)+,D2
    return jmp(entry::platform_carry_player, 12);                                 // JMP     (platform_carry_player).L
}

// $010DEC obj_orbiting_platform_move: the kind of variant bit 2 through orbit_kinds.
void obj_orbiting_platform_move() {
    moveq(D0, 0, 4);                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);            // MOVE.B  $28(A0),D0
    and_w(D0, 0x0C, 8);                                 // ANDI.W  #$C,D0
    lsr_w(D0, 1, 8);                                    // LSR.W   #1,D0
    move_w(D1, mem_w(idx_w(orbit_kinds, D0)), 14);      // MOVE.W  orbit_kinds(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(orbit_kinds, D1)), 14);   // JMP     orbit_kinds(PC,D1.W)
}

// $010E04 obj_orbiting_platform_kind_a: the base point + the offsets.
void obj_orbiting_platform_kind_a() {
    orbit_offsets();
    orbit_place();
    return rts();   // RTS
}

// $010E42 obj_orbiting_platform_kind_b: the same with the x offset mirrored.
void obj_orbiting_platform_kind_b() {
    orbit_offsets();
    neg_w(D1, 4);   // NEG.W   D1
    orbit_place();
    return rts();   // RTS
}

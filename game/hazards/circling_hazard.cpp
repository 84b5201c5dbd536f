// circling_hazard.cpp — the circling hazard ($010976-$010A17 and $010A48-$010A9F; the
// movement table and 32 untranslated bytes lie between, the mappings follow): a harmful
// object moved around its placed point by the movement of variant bits 0-2, either a
// vertical bob on oscillator 3 or a circle of radius $50 at the speed of the variant's
// high nibble. It ends only when its centre leaves the camera range.
#include "hazards/circling_hazard.h"
#include "game_ram.h"   // scrl, osc3_value
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // math_sine_cosine

using namespace kit;

// $010976 obj_circling_hazard: routine 0 init, 2 update.
void obj_circling_hazard() {
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                  // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(circling_routines, D0)), 14);      // MOVE.W  circling_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(circling_routines, D1)), 14);   // JMP     circling_routines(PC,D1.W)
}

// $010988 obj_circling_hazard_init: drawing and touch fields, the centre, the speed
// (high nibble n of the variant gives n x 128) and the start angle from the flip bits
// (bit 0 a quarter turn, bit 1 half a turn); then the first update in the same frame.
void obj_circling_hazard_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), circling_map, 24);              // MOVE.L  #circling_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), circling_tile_base, 16);         // MOVE.W  #$396,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                         // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                         // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x18, 16);                      // MOVE.B  #$18,$19(A0)
    move_w(mem_w(A0 + circling_centre_x), mem_w(A0 + obj_x), 20);      // MOVE.W  $08(A0),$3A(A0)
    move_w(mem_w(A0 + circling_centre_y), mem_w(A0 + obj_y), 20);      // MOVE.W  $0C(A0),$38(A0)
    move_b(mem_b(A0 + obj_touch_type), 0x86, 16);                      // MOVE.B  #$86,$20(A0)
    move_b(D1, mem_b(A0 + obj_variant), 12);                           // MOVE.B  $28(A0),D1
    and_b(D1, 0xF0, 8);                                                // ANDI.B  #$F0,D1
    ext_w(D1, 4);                                                      // EXT.W   D1
    asl_w(D1, 3, 12);                                                  // ASL.W   #3,D1
    move_w(mem_w(A0 + circling_speed), D1, 12);                        // MOVE.W  D1,$3E(A0)
    move_b(D0, mem_b(A0 + obj_status), 12);                            // MOVE.B  $22(A0),D0
    ror_b(D0, 2, 10);                                                  // ROR.B   #2,D0
    and_b(D0, 0xC0, 8);                                                // ANDI.B  #$C0,D0
    move_b(mem_b(A0 + obj_angle), D0, 12);                             // MOVE.B  D0,$26(A0)
    move_b(mem_b(A0 + circling_radius), circling_radius_pixels, 16);   // MOVE.B  #$50,$3C(A0)
    return tail(entry::obj_circling_hazard_update);                    // (falls into the update)
}

// $0109E2 obj_circling_hazard_update: the movement of variant & 7 (by address), then the
// range test on the centre x (the respawn bit is left as it is).
void obj_circling_hazard_update() {
    moveq(D0, 0, 4);                                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                        // MOVE.B  $28(A0),D0
    and_w(D0, 7, 8);                                                                // ANDI.W  #7,D0
    add_w(D0, D0, 4);                                                               // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(circling_moves, D0)), 14);                               // MOVE.W  circling_moves(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(circling_moves, D1)), 0x0109F2, 0x0109F6, 22)) return;   // JSR     circling_moves(PC,D1.W)
    move_w(D0, mem_w(A0 + circling_centre_x), 12);                                  // MOVE.W  $3A(A0),D0
    and_w(D0, 0xFF80, 8);                                                           // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                             // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                             // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                           // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                               // SUB.W   D1,D0
    if (scene_hook(0x010A0C)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);    // BRA.W   obj_queue_display
}

// $010A48 obj_circling_hazard_bob: y = centre y - oscillator 3's high byte ($80 - it
// with status bit 0, in opposite phase); x stays.
void obj_circling_hazard_bob() {
    moveq(D0, 0, 4);                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc3_value)), 12);         // MOVE.B  (osc3_value).W,D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (beq()) goto l_place;                          // BEQ.S   l_place
    neg_w(D0, 4);                                     // NEG.W   D0
    add_w(D0, 0x80, 8);                               // ADDI.W  #$80,D0
l_place:                                              // $010A5C
    move_w(D1, mem_w(A0 + circling_centre_y), 12);    // MOVE.W  $38(A0),D1
    sub_w(D1, D0, 4);                                 // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_y), D1, 12);                // MOVE.W  D1,$0C(A0)
    return rts();                                     // RTS
}

// $010A68 obj_circling_hazard_circle: D0 = the circling speed, then the orbit step.
void obj_circling_hazard_circle() {
    move_w(D0, mem_w(A0 + circling_speed), 12);      // MOVE.W  $3E(A0),D0
    return tail(entry::obj_circling_hazard_orbit);   // (falls into the orbit step)
}

// $010A6C obj_circling_hazard_orbit: the angle word moves on by D0; the hazard goes to
// the centre + the radius times the cosine (x) and sine (y) of the angle, over 256.
void obj_circling_hazard_orbit() {
    add_w(mem_w(A0 + obj_angle), D0, 16);                               // ADD.W   D0,$26(A0)
    move_b(D0, mem_b(A0 + obj_angle), 12);                              // MOVE.B  $26(A0),D0
    if (jsr(entry::math_sine_cosine, 0x010A74, 0x010A7A, 20)) return;   // JSR     (math_sine_cosine).L
    move_w(D2, mem_w(A0 + circling_centre_y), 12);                      // MOVE.W  $38(A0),D2
    move_w(D3, mem_w(A0 + circling_centre_x), 12);                      // MOVE.W  $3A(A0),D3
    moveq(D4, 0, 4);                                                    // MOVEQ   #0,D4
    move_b(D4, mem_b(A0 + circling_radius), 12);                        // MOVE.B  $3C(A0),D4
    move_l(D5, D4, 4);                                                  // MOVE.L  D4,D5
    muls(D4, D0, 38);                                                   // MULS.W  D0,D4
    asr_l(D4, 8, 24);                                                   // ASR.L   #8,D4
    muls(D5, D1, 38);                                                   // MULS.W  D1,D5
    asr_l(D5, 8, 24);                                                   // ASR.L   #8,D5
    add_w(D4, D2, 4);                                                   // ADD.W   D2,D4
    add_w(D5, D3, 4);                                                   // ADD.W   D3,D5
    move_w(mem_w(A0 + obj_y), D4, 12);                                  // MOVE.W  D4,$0C(A0)
    move_w(mem_w(A0 + obj_x), D5, 12);                                  // MOVE.W  D5,$08(A0)
    return rts();                                                       // RTS
}

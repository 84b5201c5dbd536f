// air_collision.cpp — the player against the terrain while airborne: the direction of
// motion picks one of four handlers, which push the player out of walls and ceilings,
// stop the speed that drove it in, and land it on floors (and sloped ceilings) with a
// ground speed from its air speeds and the surface angle; and the landing itself.
#include "game_ram.h"
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player_move.h"   // player_land
#include "system/services.h"

using namespace kit;

// $0135A4 player_air_collision: the motion angle of (xvel, yvel) less $20, by quadrant:
// 0 down, $40 left, $80 up, $C0 right.
void player_air_collision() {
    move_w(D1, mem_w(A0 + obj_xvel), 12);                              // MOVE.W  $10(A0),D1
    move_w(D2, mem_w(A0 + obj_yvel), 12);                              // MOVE.W  $12(A0),D2
    if (jsr(entry::math_arctangent, 0x0135AC, 0x0135B2, 20)) return;   // JSR     (math_arctangent).L
    move_b(mem_b(abs_w(air_move_angle)), D0, 12);                      // MOVE.B  D0,(air_move_angle).W
    sub_b(D0, 0x20, 8);                                                // SUBI.B  #$20,D0
    move_b(mem_b(abs_w(air_move_offset)), D0, 12);                     // MOVE.B  D0,(air_move_offset).W
    and_b(D0, 0xC0, 8);                                                // ANDI.B  #$C0,D0
    move_b(mem_b(abs_w(air_move_quadrant)), D0, 12);                   // MOVE.B  D0,(air_move_quadrant).W
    cmp_b(D0, 0x40, 8);                                                // CMPI.B  #$40,D0
    if (beq()) return tail(entry::player_air_collide_left);            // BEQ.W   player_air_collide_left
    cmp_b(D0, 0x80, 8);                                                // CMPI.B  #$80,D0
    if (beq()) return tail(entry::player_air_collide_up);              // BEQ.W   player_air_collide_up
    cmp_b(D0, 0xC0, 8);                                                // CMPI.B  #$C0,D0
    if (beq()) return tail(entry::player_air_collide_right);           // BEQ.W   player_air_collide_right
    return tail(entry::player_air_collide_down);                       // (falls into player_air_collide_down)
}

// $0135DE player_air_collide_down: both walls, then the floor; lands when a sensor
// lies no deeper than this frame's fall plus 8, with inertia by the floor's slope.
void player_air_collide_down() {
    if (jsr(entry::player_probe_left_here, 0x0135DE, 0x0135E2, 18)) return;    // BSR.W player_probe_left_here
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) goto l_right_wall;                                              // BPL.S   l_right_wall
    sub_w(mem_w(A0 + obj_x), D1, 16);                                          // SUB.W   D1,$08(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                                       // MOVE.W  #0,$10(A0)
l_right_wall:                                                                  // $0135F0
    if (jsr(entry::player_probe_right_here, 0x0135F0, 0x0135F4, 18)) return;   // BSR.W player_probe_right_here
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) goto l_floor;                                                   // BPL.S   l_floor
    add_w(mem_w(A0 + obj_x), D1, 16);                                          // ADD.W   D1,$08(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                                       // MOVE.W  #0,$10(A0)
l_floor:                                                                       // $013602
    if (jsr(entry::player_distance_down, 0x013602, 0x013606, 18)) return;      // BSR.W player_distance_down
    move_b(mem_b(abs_w(air_floor_distance)), D1, 12);                          // MOVE.B  D1,(air_floor_distance).W
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) goto l_done;                                                    // BPL.S   l_done
    move_b(D2, mem_b(A0 + obj_yvel), 12);                                      // MOVE.B  $12(A0),D2
    add_b(D2, 8, 4);                                                           // ADDQ.B  #8,D2
    neg_b(D2, 4);                                                              // NEG.B   D2
    cmp_b(D1, D2, 4);                                                          // CMP.B   D2,D1
    if (bge()) goto l_land;                                                    // BGE.S   l_land
    cmp_b(D0, D2, 4);                                                          // CMP.B   D2,D0
    if (blt()) goto l_done;                                                    // BLT.S   l_done
l_land:                                                                        // $01361E
    add_w(mem_w(A0 + obj_y), D1, 16);                                          // ADD.W   D1,$0C(A0)
    move_b(mem_b(A0 + obj_angle), D3, 12);                                     // MOVE.B  D3,$26(A0)
    if (jsr(entry::player_land, 0x013626, 0x01362A, 18)) return;               // BSR.W   player_land
    move_b(mem_b(A0 + obj_anim_id), player_anim_walk, 16);                     // MOVE.B  #0,$1C(A0)
    move_b(D0, D3, 4);                                                         // MOVE.B  D3,D0
    add_b(D0, 0x20, 8);                                                        // ADDI.B  #$20,D0
    and_b(D0, 0x40, 8);                                                        // ANDI.B  #$40,D0
    if (bne()) goto l_steep;                                                   // BNE.S   l_steep
    move_b(D0, D3, 4);                                                         // MOVE.B  D3,D0
    add_b(D0, 0x10, 8);                                                        // ADDI.B  #$10,D0
    and_b(D0, 0x20, 8);                                                        // ANDI.B  #$20,D0
    if (beq()) goto l_level;                                                   // BEQ.S   l_level
    asr_w(mem_w(A0 + obj_yvel), 1, 16);                                        // ASR.W   $12(A0)
    bra();                                                                     // BRA.S   l_from_yvel
    goto l_from_yvel;
l_level:                                                         // $01364E
    move_w(mem_w(A0 + obj_yvel), 0, 16);                         // MOVE.W  #0,$12(A0)
    move_w(mem_w(A0 + obj_inertia), mem_w(A0 + obj_xvel), 20);   // MOVE.W  $10(A0),$14(A0)
    return rts();                                                // RTS
l_steep:                                                         // $01365C
    move_w(mem_w(A0 + obj_xvel), 0, 16);                         // MOVE.W  #0,$10(A0)
    cmp_w(mem_w(A0 + obj_yvel), 0xFC0, 16);                      // CMPI.W  #$FC0,$12(A0)
    if (ble()) goto l_from_yvel;                                 // BLE.S   l_from_yvel
    move_w(mem_w(A0 + obj_yvel), 0xFC0, 16);                     // MOVE.W  #$FC0,$12(A0)
l_from_yvel:                                                     // $013670
    move_w(mem_w(A0 + obj_inertia), mem_w(A0 + obj_yvel), 20);   // MOVE.W  $12(A0),$14(A0)
    tst_b(D3, 4);                                                // TST.B   D3
    if (bpl()) goto l_done;                                      // BPL.S   l_done
    neg_w(mem_w(A0 + obj_inertia), 16);                          // NEG.W   $14(A0)
l_done:                                                          // $01367E
    return rts();                                                // RTS
}

// $013680 player_air_collide_left: the left wall ends the frame's collision; else the
// ceiling stops a rise; else a falling player may land.
void player_air_collide_left() {
    if (jsr(entry::player_probe_left_here, 0x013680, 0x013684, 18)) return;   // BSR.W player_probe_left_here
    tst_w(D1, 4);                                                             // TST.W   D1
    if (bpl()) goto l_ceiling;                                                // BPL.S   l_ceiling
    sub_w(mem_w(A0 + obj_x), D1, 16);                                         // SUB.W   D1,$08(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                                      // MOVE.W  #0,$10(A0)
    move_w(mem_w(A0 + obj_inertia), mem_w(A0 + obj_yvel), 20);                // MOVE.W  $12(A0),$14(A0)
    return rts();                                                             // RTS
l_ceiling:                                                                    // $01369A
    if (jsr(entry::player_distance_up, 0x01369A, 0x01369E, 18)) return;       // BSR.W player_distance_up
    tst_w(D1, 4);                                                             // TST.W   D1
    if (bpl()) goto l_floor;                                                  // BPL.S   l_floor
    sub_w(mem_w(A0 + obj_y), D1, 16);                                         // SUB.W   D1,$0C(A0)
    tst_w(mem_w(A0 + obj_yvel), 12);                                          // TST.W   $12(A0)
    if (bpl()) goto l_falling;                                                // BPL.S   l_falling
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                      // MOVE.W  #0,$12(A0)
l_falling:                                                                    // $0136B2
    return rts();                                                             // RTS
l_floor:                                                                      // $0136B4
    tst_w(mem_w(A0 + obj_yvel), 12);                                          // TST.W   $12(A0)
    if (bmi()) goto l_done;                                                   // BMI.S   l_done
    if (jsr(entry::player_distance_down, 0x0136BA, 0x0136BE, 18)) return;     // BSR.W player_distance_down
    tst_w(D1, 4);                                                             // TST.W   D1
    if (bpl()) goto l_done;                                                   // BPL.S   l_done
    add_w(mem_w(A0 + obj_y), D1, 16);                                         // ADD.W   D1,$0C(A0)
    move_b(mem_b(A0 + obj_angle), D3, 12);                                    // MOVE.B  D3,$26(A0)
    if (jsr(entry::player_land, 0x0136CA, 0x0136CE, 18)) return;              // BSR.W   player_land
    move_b(mem_b(A0 + obj_anim_id), player_anim_walk, 16);                    // MOVE.B  #0,$1C(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                      // MOVE.W  #0,$12(A0)
    move_w(mem_w(A0 + obj_inertia), mem_w(A0 + obj_xvel), 20);                // MOVE.W  $10(A0),$14(A0)
l_done:                                                                       // $0136E0
    return rts();                                                             // RTS
}

// $0136E2 player_air_collide_up: both walls, then the ceiling: a level or vertical one
// stops the rise, a sloped one lands the player on it.
void player_air_collide_up() {
    if (jsr(entry::player_probe_left_here, 0x0136E2, 0x0136E6, 18)) return;    // BSR.W player_probe_left_here
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) goto l_right_wall;                                              // BPL.S   l_right_wall
    sub_w(mem_w(A0 + obj_x), D1, 16);                                          // SUB.W   D1,$08(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                                       // MOVE.W  #0,$10(A0)
l_right_wall:                                                                  // $0136F4
    if (jsr(entry::player_probe_right_here, 0x0136F4, 0x0136F8, 18)) return;   // BSR.W player_probe_right_here
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) goto l_ceiling;                                                 // BPL.S   l_ceiling
    add_w(mem_w(A0 + obj_x), D1, 16);                                          // ADD.W   D1,$08(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                                       // MOVE.W  #0,$10(A0)
l_ceiling:                                                                     // $013706
    if (jsr(entry::player_distance_up, 0x013706, 0x01370A, 18)) return;        // BSR.W player_distance_up
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) goto l_done;                                                    // BPL.S   l_done
    sub_w(mem_w(A0 + obj_y), D1, 16);                                          // SUB.W   D1,$0C(A0)
    move_b(D0, D3, 4);                                                         // MOVE.B  D3,D0
    add_b(D0, 0x20, 8);                                                        // ADDI.B  #$20,D0
    and_b(D0, 0x40, 8);                                                        // ANDI.B  #$40,D0
    if (bne()) goto l_sloped;                                                  // BNE.S   l_sloped
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                       // MOVE.W  #0,$12(A0)
    return rts();                                                              // RTS
l_sloped:                                                                      // $013726
    move_b(mem_b(A0 + obj_angle), D3, 12);                                     // MOVE.B  D3,$26(A0)
    if (jsr(entry::player_land, 0x01372A, 0x01372E, 18)) return;               // BSR.W   player_land
    move_w(mem_w(A0 + obj_inertia), mem_w(A0 + obj_yvel), 20);                 // MOVE.W  $12(A0),$14(A0)
    tst_b(D3, 4);                                                              // TST.B   D3
    if (bpl()) goto l_done;                                                    // BPL.S   l_done
    neg_w(mem_w(A0 + obj_inertia), 16);                                        // NEG.W   $14(A0)
l_done:                                                                        // $01373C
    return rts();                                                              // RTS
}

// $01373E player_air_collide_right: the mirror of player_air_collide_left with the
// right wall.
void player_air_collide_right() {
    if (jsr(entry::player_probe_right_here, 0x01373E, 0x013742, 18)) return;   // BSR.W player_probe_right_here
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) goto l_ceiling;                                                 // BPL.S   l_ceiling
    add_w(mem_w(A0 + obj_x), D1, 16);                                          // ADD.W   D1,$08(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                                       // MOVE.W  #0,$10(A0)
    move_w(mem_w(A0 + obj_inertia), mem_w(A0 + obj_yvel), 20);                 // MOVE.W  $12(A0),$14(A0)
    return rts();                                                              // RTS
l_ceiling:                                                                     // $013758
    if (jsr(entry::player_distance_up, 0x013758, 0x01375C, 18)) return;        // BSR.W player_distance_up
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) goto l_floor;                                                   // BPL.S   l_floor
    sub_w(mem_w(A0 + obj_y), D1, 16);                                          // SUB.W   D1,$0C(A0)
    tst_w(mem_w(A0 + obj_yvel), 12);                                           // TST.W   $12(A0)
    if (bpl()) goto l_falling;                                                 // BPL.S   l_falling
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                       // MOVE.W  #0,$12(A0)
l_falling:                                                                     // $013770
    return rts();                                                              // RTS
l_floor:                                                                       // $013772
    tst_w(mem_w(A0 + obj_yvel), 12);                                           // TST.W   $12(A0)
    if (bmi()) goto l_done;                                                    // BMI.S   l_done
    if (jsr(entry::player_distance_down, 0x013778, 0x01377C, 18)) return;      // BSR.W player_distance_down
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) goto l_done;                                                    // BPL.S   l_done
    add_w(mem_w(A0 + obj_y), D1, 16);                                          // ADD.W   D1,$0C(A0)
    move_b(mem_b(A0 + obj_angle), D3, 12);                                     // MOVE.B  D3,$26(A0)
    if (jsr(entry::player_land, 0x013788, 0x01378C, 18)) return;               // BSR.W   player_land
    move_b(mem_b(A0 + obj_anim_id), player_anim_walk, 16);                     // MOVE.B  #0,$1C(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                       // MOVE.W  #0,$12(A0)
    move_w(mem_w(A0 + obj_inertia), mem_w(A0 + obj_xvel), 20);                 // MOVE.W  $10(A0),$14(A0)
l_done:                                                                        // $01379E
    return rts();                                                              // RTS
}

// $0137A0 player_land: grounded and unrolled (standing shape, y - 5 when it was
// rolled), jump_flag and the enemy chain cleared.
// followed by: untranslated code
void player_land() {
    bclr(mem_b(A0 + obj_status), player_status_pushing, 20);             // BCLR    #5,$22(A0)
    bclr(mem_b(A0 + obj_status), player_status_in_air, 20);              // BCLR    #1,$22(A0)
    bclr(mem_b(A0 + obj_status), player_status_roll_jump, 20);           // BCLR    #4,$22(A0)
    btst(mem_b(A0 + obj_status), player_status_rolled, 16);              // BTST    #2,$22(A0)
    if (beq()) goto l_clear;                                             // BEQ.S   l_clear
    bclr(mem_b(A0 + obj_status), player_status_rolled, 20);              // BCLR    #2,$22(A0)
    move_b(mem_b(A0 + obj_half_height), player_stand_half_height, 16);   // MOVE.B  #$13,$16(A0)
    move_b(mem_b(A0 + obj_half_width), player_stand_half_width, 16);     // MOVE.B  #9,$17(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_walk, 16);               // MOVE.B  #0,$1C(A0)
    sub_w(mem_w(A0 + obj_y), 5, 16);                                     // SUBQ.W  #5,$0C(A0)
l_clear:                                                                 // $0137D6
    move_b(mem_b(A0 + obj_jump_flag), 0, 16);                            // MOVE.B  #0,$3C(A0)
    move_w(mem_w(abs_w(chain_counter)), 0, 16);                          // MOVE.W  #0,(chain_counter).W
    return rts();                                                        // RTS
}

// charging_hazard.cpp — the charging hazard ($01597C-$015B97 with its routine table at
// $01598A and movement table at $015A08; the mappings follow): a harmful object that
// stands, swings on an oscillator, or waits hidden for the player and then charges.
#include "hazards/charging_hazard.h"
#include "game_ram.h"   // scrl, level_frames, osc1_value, osc3_value
#include "objects/obj_record.h"

#include "kit.h"
#include "objects/obj.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

namespace {

// Every third frame the other of the two animation frames.
void chz_frame_toggle() {
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);    // SUBQ.B  #1,$1E(A0)
    if (bpl()) return;                           // BPL.S   l_end
    move_b(mem_b(A0 + obj_anim_timer), 2, 16);   // MOVE.B  #2,$1E(A0)
    bchg(mem_b(A0 + obj_map_frame), 0, 20);      // BCHG    #0,$1A(A0)
}
}   // namespace

// $01597C obj_charging_hazard: routine 0 init, 2 update.
void obj_charging_hazard() {
    moveq(D0, 0, 4);                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);             // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(chz_routines, D0)), 14);      // MOVE.W  chz_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(chz_routines, D1)), 14);   // JMP     chz_routines(PC,D1.W)
}

// $01598E obj_charging_hazard_init: drawing fields (the layout's flip bits are dropped from
// draw_flags), the home position, and harm at once for the standing and swinging variants.
void obj_charging_hazard_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                   // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), chz_map, 24);         // MOVE.L  #chz_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), chz_tile_base, 16);    // MOVE.W  #$43B5,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);               // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);               // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x20, 16);            // MOVE.B  #$20,$19(A0)
    move_w(mem_w(A0 + chz_home_x), mem_w(A0 + obj_x), 20);   // MOVE.W  $08(A0),$3A(A0)
    move_w(mem_w(A0 + chz_home_y), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$38(A0)
    cmp_b(mem_b(A0 + obj_variant), 3, 16);                   // CMPI.B  #3,$28(A0)
    if (bcc()) goto l_go;                                    // BCC.S   l_go
    move_b(mem_b(A0 + obj_touch_type), chz_touch, 16);       // MOVE.B  #$A2,$20(A0)
l_go:                                                        // $0159CC
    return tail(entry::obj_charging_hazard_update);          // (falls into the update)
}

// $0159CC obj_charging_hazard_update: the movement of variant & 7 (by address), then the
// range test on the home x (the respawn bit is left as it is). A waiting charge discards
// this routine's return and so skips the range test and the display.
void obj_charging_hazard_update() {
    moveq(D0, 0, 4);                                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                       // MOVE.B  $28(A0),D0
    and_w(D0, 7, 8);                                                               // ANDI.W  #7,D0
    add_w(D0, D0, 4);                                                              // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(chz_movements, D0)), 14);                               // MOVE.W  chz_movements(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(chz_movements, D1)), 0x0159DC, 0x0159E0, 22)) return;   // JSR     chz_movements(PC,D1.W)
    move_w(D0, mem_w(A0 + chz_home_x), 12);                                        // MOVE.W  $3A(A0),D0
    and_w(D0, 0xFF80, 8);                                                          // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                            // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                            // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                          // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                              // SUB.W   D1,D0
    if (scene_hook(0x0159F6)) return;           // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);         // CMPI.W  #$280,D0
    if (bhi()) goto l_delete;                   // BHI.S   l_delete
    return jmp(entry::obj_queue_display, 12);   // JMP     (obj_queue_display).L
l_delete:                                       // $015A02
    return jmp(entry::obj_delete, 12);          // JMP     (obj_delete).L
}

// $015A14 obj_charging_hazard_swing_x: x = home x - oscillator 3's high byte ($60 - it
// when mirrored); the sound every 16 frames while drawn.
void obj_charging_hazard_swing_x() {
    moveq(D0, 0, 4);                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc3_value)), 12);         // MOVE.B  (osc3_value).W,D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (beq()) goto l_place;                          // BEQ.S   l_place
    neg_w(D0, 4);                                     // NEG.W   D0
    add_w(D0, 0x60, 8);                               // ADDI.W  #$60,D0
l_place:                                              // $015A28
    move_w(D1, mem_w(A0 + chz_home_x), 12);           // MOVE.W  $3A(A0),D1
    sub_w(D1, D0, 4);                                 // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_x), D1, 12);                // MOVE.W  D1,$08(A0)
    chz_frame_toggle();
    btst(mem_b(A0 + obj_draw_flags), 7, 16);                         // BTST    #7,$01(A0)
    if (beq()) goto l_done;                                          // BEQ.S   l_done
    move_w(D0, mem_w(abs_w(level_frames)), 12);                      // MOVE.W  (level_frames).W,D0
    and_w(D0, 0xF, 8);                                               // ANDI.W  #$F,D0
    if (bne()) goto l_done;                                          // BNE.S   l_done
    move_w(D0, chz_sound, 8);                                        // MOVE.W  #$B0,D0
    if (jsr(entry::snd_request_b, 0x015A5A, 0x015A60, 20)) return;   // JSR     (snd_request_b).L
l_done:                                                              // $015A60
    return rts();                                                    // RTS
}

// $015A62 obj_charging_hazard_swing_y: y = home y - oscillator 1's high byte ($80 - it
// when mirrored); the sound while drawn when that byte is $18.
void obj_charging_hazard_swing_y() {
    moveq(D0, 0, 4);                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc1_value)), 12);         // MOVE.B  (osc1_value).W,D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (beq()) goto l_place;                          // BEQ.S   l_place
    neg_w(D0, 4);                                     // NEG.W   D0
    add_w(D0, 0x80, 8);                               // ADDI.W  #$80,D0
l_place:                                              // $015A76
    move_w(D1, mem_w(A0 + chz_home_y), 12);           // MOVE.W  $38(A0),D1
    sub_w(D1, D0, 4);                                 // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_y), D1, 12);                // MOVE.W  D1,$0C(A0)
    chz_frame_toggle();
    btst(mem_b(A0 + obj_draw_flags), 7, 16);                         // BTST    #7,$01(A0)
    if (beq()) goto l_done;                                          // BEQ.S   l_done
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc1_value)), 12);                        // MOVE.B  (osc1_value).W,D0
    cmp_b(D0, 0x18, 8);                                              // CMPI.B  #$18,D0
    if (bne()) goto l_done;                                          // BNE.S   l_done
    move_w(D0, chz_sound, 8);                                        // MOVE.W  #$B0,D0
    if (jsr(entry::snd_request_b, 0x015AAA, 0x015AB0, 20)) return;   // JSR     (snd_request_b).L
l_done:                                                              // $015AB0
    return rts();                                                    // RTS
}

// $015AB2 obj_charging_hazard_charge_right: running, it moves and keeps its home x with it;
// waiting, it stays hidden unless the player is 192 px or more to its right, and starts
// the charge when he is also level with it within 128 px.
void obj_charging_hazard_charge_right() {
    tst_b(mem_b(A0 + chz_charging), 12);                        // TST.B   $3D(A0)
    if (beq()) goto l_wait;                                     // BEQ.S   l_wait
    if (jsr(entry::obj_move, 0x015AB8, 0x015ABE, 20)) return;   // JSR     (obj_move).L
    move_w(mem_w(A0 + chz_home_x), mem_w(A0 + obj_x), 20);      // MOVE.W  $08(A0),$3A(A0)
    chz_frame_toggle();
l_ret:                                                               // $015AD6
    return rts();                                                    // RTS
l_wait:                                                              // $015AD8
    move_w(D0, mem_w(abs_w(player_x)), 12);                          // MOVE.W  (player_x).W,D0
    sub_w(D0, 0xC0, 8);                                              // SUBI.W  #$C0,D0
    if (bcs()) goto l_hide;                                          // BCS.S   l_hide
    sub_w(D0, mem_w(A0 + obj_x), 12);                                // SUB.W   $08(A0),D0
    if (bcs()) goto l_hide;                                          // BCS.S   l_hide
    move_w(D0, mem_w(abs_w(player_y)), 12);                          // MOVE.W  (player_y).W,D0
    sub_w(D0, 0x80, 8);                                              // SUBI.W  #$80,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                // CMP.W   $0C(A0),D0
    if (bcc()) goto l_ret;                                           // BCC.S   l_ret
    add_w(D0, 0x100, 8);                                             // ADDI.W  #$100,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                // CMP.W   $0C(A0),D0
    if (bcs()) goto l_ret;                                           // BCS.S   l_ret
    move_b(mem_b(A0 + chz_charging), 1, 16);                         // MOVE.B  #1,$3D(A0)
    move_w(mem_w(A0 + obj_xvel), chz_charge_speed, 16);              // MOVE.W  #$600,$10(A0)
    move_b(mem_b(A0 + obj_touch_type), chz_touch, 16);               // MOVE.B  #$A2,$20(A0)
    move_b(mem_b(A0 + obj_map_frame), 2, 16);                        // MOVE.B  #2,$1A(A0)
    move_w(D0, chz_sound, 8);                                        // MOVE.W  #$B0,D0
    if (jsr(entry::snd_request_b, 0x015B1C, 0x015B22, 20)) return;   // JSR     (snd_request_b).L
l_hide:                                                              // $015B22
    add_l(A7, 4, 8);                                                 // ADDQ.L  #4,A7
    return rts();                                                    // RTS
}

// $015B26 obj_charging_hazard_charge_left: as the right charge, for a player more than
// 224 px to the left, with the speed -6 px a frame.
void obj_charging_hazard_charge_left() {
    tst_b(mem_b(A0 + chz_charging), 12);                        // TST.B   $3D(A0)
    if (beq()) goto l_wait;                                     // BEQ.S   l_wait
    if (jsr(entry::obj_move, 0x015B2C, 0x015B32, 20)) return;   // JSR     (obj_move).L
    move_w(mem_w(A0 + chz_home_x), mem_w(A0 + obj_x), 20);      // MOVE.W  $08(A0),$3A(A0)
    chz_frame_toggle();
l_ret:                                                                       // $015B4A
    return rts();                                                            // RTS
l_wait:                                                                      // $015B4C
    move_w(D0, mem_w(abs_w(player_x)), 12);                                  // MOVE.W  (player_x).W,D0
    add_w(D0, 0xE0, 8);                                                      // ADDI.W  #$E0,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                        // SUB.W   $08(A0),D0
    if (bcc()) goto l_hide;                                                  // BCC.S   l_hide
    move_w(D0, mem_w(abs_w(player_y)), 12);                                  // MOVE.W  (player_y).W,D0
    sub_w(D0, 0x80, 8);                                                      // SUBI.W  #$80,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                        // CMP.W   $0C(A0),D0
    if (bcc()) goto l_ret;                                                   // BCC.S   l_ret
    add_w(D0, 0x100, 8);                                                     // ADDI.W  #$100,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                        // CMP.W   $0C(A0),D0
    if (bcs()) goto l_ret;                                                   // BCS.S   l_ret
    move_b(mem_b(A0 + chz_charging), 1, 16);                                 // MOVE.B  #1,$3D(A0)
    move_w(mem_w(A0 + obj_xvel), static_cast<u16>(-chz_charge_speed), 16);   // MOVE.W  #$FA00,$10(A0)
    move_b(mem_b(A0 + obj_touch_type), chz_touch, 16);                       // MOVE.B  #$A2,$20(A0)
    move_b(mem_b(A0 + obj_map_frame), 2, 16);                                // MOVE.B  #2,$1A(A0)
    move_w(D0, chz_sound, 8);                                                // MOVE.W  #$B0,D0
    if (jsr(entry::snd_request_b, 0x015B8E, 0x015B94, 20)) return;           // JSR     (snd_request_b).L
l_hide:                                                                      // $015B94
    add_l(A7, 4, 8);                                                         // ADDQ.L  #4,A7
    return rts();                                                            // RTS
}

// item_box.cpp — the item box ($2E's creator) and the item icon ($2E).
//
// The box is solid from the sides, carries a player standing on it and hops when hit
// from below; the touch response breaks it for a rolled player. Broken, it leaves its
// shell (frame $B), an icon carrying the kind and an enemy explosion started past its
// creature release, and marks bit 0 of its respawn byte so that it comes back broken.
// The icon rises for 32 frames, gives its kind's power in the 33rd and is deleted 30
// frames later.
#include "game_ram.h"   // scrl, lives, rings, hud_rings_dirty, hud_lives_dirty, power_shield, ...
#include "items/rewards.h"
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"
#include "player/player.h"     // obj_floor_distance, the speed words
#include "system/services.h"   // snd_request_a
#include "system/startup.h"

using namespace kit;

// ---- Item box ---------------------------------------------------------------------------------

// $00A118 obj_item_box: routine 0 init, 2 solid, 4 break, 6 animate, 8 display.
void obj_item_box() {
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                  // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(item_box_routines, D0)), 14);      // MOVE.W  item_box_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(item_box_routines, D1)), 14);   // JMP     item_box_routines(PC,D1.W)
}

// $00A130 item_box_init: its fields; bit 7 of its respawn byte cleared; a box broken
// before shows only its shell from the next frame on.
void item_box_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                          // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_half_height), 0x0E, 16);                  // MOVE.B  #$E,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 0x0E, 16);                   // MOVE.B  #$E,$17(A0)
    move_l(mem_l(A0 + obj_sprite_map), item_box_sprite_map, 24);    // MOVE.L  #item_box_sprite_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), item_box_tile_base, 16);      // MOVE.W  #$680,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                      // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                      // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x0F, 16);                   // MOVE.B  #$F,$19(A0)
    lea(A2, abs_w(respawn_flags), 8);                               // LEA     (respawn_flags).W,A2
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);                   // MOVE.B  $23(A0),D0
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);                           // BCLR    #7,2(A2,D0.W)
    btst(mem_b(idx_w(A2, D0, 2)), 0, 18);                           // BTST    #0,2(A2,D0.W)
    if (beq()) goto l_intact;                                       // BEQ.S   l_intact
    move_b(mem_b(A0 + obj_routine), 8, 16);                         // MOVE.B  #8,$24(A0)
    move_b(mem_b(A0 + obj_map_frame), item_box_frame_broken, 16);   // MOVE.B  #$B,$1A(A0)
    return rts();                                                   // RTS
l_intact:                                                           // $00A186
    move_b(mem_b(A0 + obj_touch_type), item_box_touch_type, 16);    // MOVE.B  #$46,$20(A0)
    move_b(mem_b(A0 + obj_anim_id), mem_b(A0 + obj_variant), 20);   // MOVE.B  $28(A0),$1C(A0)
    return tail(entry::item_box_solid);                             // (falls into the solid routine)
}

// $00A192 item_box_solid: by routine2: 0 the contact test (top: the player lands, side:
// he is stopped and pushes), 2 carrying the standing player, else the hop under gravity
// until the floor.
void item_box_solid() {
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                  // MOVE.B  $25(A0),D0
    if (beq()) goto l_test;                                                    // BEQ.S   l_test
    sub_b(D0, 2, 4);                                                           // SUBQ.B  #2,D0
    if (bne()) goto l_hop;                                                     // BNE.S   l_hop
    moveq(D1, 0, 4);                                                           // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                // MOVE.B  $19(A0),D1
    add_w(D1, 0x0B, 8);                                                        // ADDI.W  #$B,D1
    if (jsr(entry::platform_check_leave, 0x00A1A6, 0x00A1AA, 18)) return;      // BSR.W   platform_check_leave
    btst(mem_b(A1 + obj_status), player_status_on_object, 16);                 // BTST    #3,$22(A1)
    if (bne()) goto l_carry;                                                   // BNE.S   l_carry
    move_b(mem_b(A0 + obj_routine2), 0, 16);                                   // MOVE.B  #0,$25(A0)
    return jmp(entry::item_box_animate, 10);                                   // BRA.W   item_box_animate
l_carry:                                                                       // $00A1BC
    moveq(D3, 0x10, 4);                                                        // MOVEQ   #$10,D3
    move_w(D2, mem_w(A0 + obj_x), 12);                                         // MOVE.W  $08(A0),D2
    if (jsr(entry::platform_carry_player_h, 0x00A1C2, 0x00A1C6, 18)) return;   // BSR.W   platform_carry_player_h
    return jmp(entry::item_box_animate, 10);                                   // BRA.W   item_box_animate
l_hop:                                                                         // $00A1CA
    if (jsr(entry::obj_move_fall, 0x00A1CA, 0x00A1CE, 18)) return;             // BSR.W   obj_move_fall
    if (jsr(entry::obj_floor_distance, 0x00A1CE, 0x00A1D4, 20)) return;        // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) return tail(entry::item_box_animate);                           // BPL.W   item_box_animate
    add_w(mem_w(A0 + obj_y), D1, 16);                                          // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                       // MOVE.W  #0,$12(A0)
    move_b(mem_b(A0 + obj_routine2), 0, 16);                                   // MOVE.B  #0,$25(A0)
    return jmp(entry::item_box_animate, 10);                                   // BRA.W   item_box_animate
l_test:                                                                        // $00A1EE
    move_w(D1, 0x1A, 8);                                                       // MOVE.W  #$1A,D1
    move_w(D2, 0x0F, 8);                                                       // MOVE.W  #$F,D2
    if (jsr(entry::item_box_contact, 0x00A1F6, 0x00A1FA, 18)) return;          // BSR.W   item_box_contact
    if (beq()) goto l_release;                                                 // BEQ.S   l_release
    tst_w(mem_w(A1 + obj_yvel), 12);                                           // TST.W   $12(A1)
    if (bmi()) goto l_solid;                                                   // BMI.S   l_solid
    cmp_b(mem_b(A1 + obj_anim_id), player_anim_rolled, 16);                    // CMPI.B  #2,$1C(A1)
    if (beq()) goto l_release;                                                 // BEQ.S   l_release
l_solid:                                                                       // $00A20A
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) goto l_side;                                                    // BPL.S   l_side
    sub_w(mem_w(A1 + obj_y), D3, 16);                                          // SUB.W   D3,$0C(A1)
    if (jsr(entry::platform_attach_player, 0x00A212, 0x00A216, 18)) return;    // BSR.W   platform_attach_player
    move_b(mem_b(A0 + obj_routine2), 2, 16);                                   // MOVE.B  #2,$25(A0)
    return jmp(entry::item_box_animate, 10);                                   // BRA.S   item_box_animate
l_side:                                                                        // $00A21E
    tst_w(D0, 4);                                                              // TST.W   D0
    if (beq()) goto l_flags;                                                   // BEQ.S   l_flags
    if (bmi()) goto l_right_half;                                              // BMI.S   l_right_half
    tst_w(mem_w(A1 + obj_xvel), 12);                                           // TST.W   $10(A1)
    if (bmi()) goto l_flags;                                                   // BMI.S   l_flags
    bra();                                                                     // BRA.S   l_stop
    goto l_stop;
l_right_half:                                                  // $00A22C
    tst_w(mem_w(A1 + obj_xvel), 12);                           // TST.W   $10(A1)
    if (bpl()) goto l_flags;                                   // BPL.S   l_flags
l_stop:                                                        // $00A232
    sub_w(mem_w(A1 + obj_x), D0, 16);                          // SUB.W   D0,$08(A1)
    move_w(mem_w(A1 + obj_inertia), 0, 16);                    // MOVE.W  #0,$14(A1)
    move_w(mem_w(A1 + obj_xvel), 0, 16);                       // MOVE.W  #0,$10(A1)
l_flags:                                                       // $00A242
    btst(mem_b(A1 + obj_status), player_status_in_air, 16);    // BTST    #1,$22(A1)
    if (bne()) goto l_air;                                     // BNE.S   l_air
    bset(mem_b(A1 + obj_status), player_status_pushing, 20);   // BSET    #5,$22(A1)
    bset(mem_b(A0 + obj_status), status_player_pushing, 20);   // BSET    #5,$22(A0)
    return jmp(entry::item_box_animate, 10);                   // BRA.S   item_box_animate
l_air:                                                         // $00A258
    bclr(mem_b(A0 + obj_status), status_player_pushing, 20);   // BCLR    #5,$22(A0)
    bclr(mem_b(A1 + obj_status), player_status_pushing, 20);   // BCLR    #5,$22(A1)
    return jmp(entry::item_box_animate, 10);                   // BRA.S   item_box_animate
l_release:                                                     // $00A266
    btst(mem_b(A0 + obj_status), status_player_pushing, 16);   // BTST    #5,$22(A0)
    if (beq()) return tail(entry::item_box_animate);           // BEQ.S   item_box_animate
    move_w(mem_w(A1 + obj_anim_id), 1, 16);                    // MOVE.W  #1,$1C(A1)
    bra();                                                     // BRA.S   l_air
    goto l_air;
}

// $00A276 item_box_animate: the box's animation by its kind (9 once broken).
void item_box_animate() {
    lea(A1, item_box_anim_table, 8);                               // LEA     item_box_anim_table(PC),A1
    if (jsr(entry::obj_animate, 0x00A27A, 0x00A280, 20)) return;   // JSR     (obj_animate).L
    return tail(entry::item_box_display);                          // (falls into the display)
}

// $00A280 item_box_display: queued, then deleted out of camera range (respawn_flags
// left alone).
void item_box_display() {
    if (jsr(entry::obj_queue_display, 0x00A280, 0x00A284, 18)) return;   // BSR.W   obj_queue_display
    move_w(D0, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                  // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                  // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                    // SUB.W   D1,D0
    if (scene_hook(item_box_range_hook)) return;   // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);            // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);     // BHI.W   obj_delete
    return rts();                                  // RTS
}

// $00A2A4 item_box_break: no longer touchable; the icon with the box's kind.
void item_box_break() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_touch_type), 0, 16);                       // MOVE.B  #0,$20(A0)
    if (jsr(entry::obj_find_free, 0x00A2AE, 0x00A2B2, 18)) return;   // BSR.W   obj_find_free
    if (bne()) return tail(entry::item_box_break_explode);           // BNE.S   item_box_break_explode
    move_b(mem_b(A1 + obj_id), obj_id_item_icon, 16);                // MOVE.B  #$2E,$00(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_anim_id), mem_b(A0 + obj_anim_id), 20);    // MOVE.B  $1C(A0),$1C(A1)
    return tail(entry::item_box_break_explode);                      // (falls into the explosion)
}

// $00A2CC item_box_break_explode: an enemy explosion started at routine 2, the box
// marked broken, the broken animation asked for, and display (no range test).
void item_box_break_explode() {
    if (jsr(entry::obj_find_free, 0x00A2CC, 0x00A2D0, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_mark;                                          // BNE.S   l_mark
    move_b(mem_b(A1 + obj_id), obj_id_explosion, 16);                // MOVE.B  #$27,$00(A1)
    add_b(mem_b(A1 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$0C(A1)
l_mark:                                                              // $00A2E8
    lea(A2, abs_w(respawn_flags), 8);                                // LEA     (respawn_flags).W,A2
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);                    // MOVE.B  $23(A0),D0
    bset(mem_b(idx_w(A2, D0, 2)), 0, 22);                            // BSET    #0,2(A2,D0.W)
    move_b(mem_b(A0 + obj_anim_id), item_box_anim_broken, 16);       // MOVE.B  #9,$1C(A0)
    return jmp(entry::obj_queue_display, 10);                        // BRA.W   obj_queue_display
}

// ---- Item icon --------------------------------------------------------------------------------

// $00A302 obj_item_icon: the routine by a computed call (0 init, 2 rise, 4 wait), then
// queued for display in every frame.
void obj_item_icon() {
    moveq(D0, 0, 4);                                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                            // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(item_icon_routines, D0)), 14);                               // MOVE.W item_icon_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(item_icon_routines, D1)), 0x00A30C, 0x00A310, 22)) return;   // JSR     item_icon_routines(PC,D1.W)
    return jmp(entry::obj_queue_display, 10);                                           // BRA.W   obj_queue_display
}

// $00A31A item_icon_init: its fields; sprite_map = the first piece of frame kind + 2 of
// the box's mappings, drawn as a single piece.
void item_icon_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                       // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_tile_base), item_box_tile_base, 16);   // MOVE.W  #$680,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 0x24, 16);                // MOVE.B  #$24,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                   // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                   // MOVE.B  #8,$19(A0)
    move_w(mem_w(A0 + obj_yvel), -0x300, 16);                    // MOVE.W  #-$300,$12(A0)
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_anim_id), 12);                     // MOVE.B  $1C(A0),D0
    add_b(D0, 2, 4);                                             // ADDQ.B  #2,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);                   // MOVE.B  D0,$1A(A0)
    movea_l(A1, item_box_sprite_map, 12);                        // MOVEA.L #item_box_sprite_map,A1
    add_w(D0, D0, 4);                                            // ADD.W   D0,D0
    adda_w(A1, mem_w(idx_w(A1, D0)), 18);                        // ADDA.W  (A1,D0.W),A1
    adda_w(A1, 1, 8);                                            // ADDQ.W  #1,A1
    move_l(mem_l(A0 + obj_sprite_map), A1, 16);                  // MOVE.L  A1,$04(A0)
    return tail(entry::item_icon_rise);                          // (falls into the rise)
}

// $00A35A item_icon_rise: up while yvel is negative, slowing by $18 per frame.
void item_icon_rise() {
    tst_w(mem_w(A0 + obj_yvel), 12);                            // TST.W   $12(A0)
    if (bpl()) return tail(entry::item_icon_effect);            // BPL.S   item_icon_effect
    if (jsr(entry::obj_move, 0x00A360, 0x00A366, 20)) return;   // JSR     (obj_move).L
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);                      // ADDI.W  #$18,$12(A0)
    return rts();                                               // RTS
}

// $00A36E item_icon_effect: the wait of 29 more frames, then the power of the kind.
void item_icon_effect() {
    add_b(mem_b(A0 + obj_routine), 2, 16);     // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + icon_wait), 0x1D, 16);   // MOVE.W  #$1D,$1E(A0)
    return tail(entry::item_icon_kind_1);      // (falls into the kind tests)
}

// $00A378 item_icon_kind_1: D0.b = the kind; kind 1 gives nothing.
void item_icon_kind_1() {
    move_b(D0, mem_b(A0 + obj_anim_id), 12);           // MOVE.B  $1C(A0),D0
    cmp_b(D0, 1, 8);                                   // CMPI.B  #1,D0
    if (bne()) return tail(entry::item_icon_kind_2);   // BNE.S   item_icon_kind_2
    return rts();                                      // RTS
}

// $00A384 item_icon_kind_2: kind 2 is the extra life.
void item_icon_kind_2() {
    cmp_b(D0, 2, 8);                                  // CMPI.B  #2,D0
    if (bne()) return tail(entry::item_icon_speed);   // BNE.S   item_icon_speed
    return tail(entry::item_icon_extra_life);         // (falls into the extra life)
}

// $00A38A item_icon_extra_life: a life, the HUD asked to redraw it, music $88.
void item_icon_extra_life() {
    add_b(mem_b(abs_w(lives)), 1, 16);             // ADDQ.B  #1,(lives).W
    add_b(mem_b(abs_w(hud_lives_dirty)), 1, 16);   // ADDQ.B  #1,(hud_lives_dirty).W
    move_w(D0, sound_extra_life, 8);               // MOVE.W  #$88,D0
    return jmp(entry::snd_request_a, 12);          // JMP     (snd_request_a).L
}

// $00A39C item_icon_speed: kind 3: the speed bonus for $4B0 frames, the fast tempo.
void item_icon_speed() {
    cmp_b(D0, 3, 8);                                                  // CMPI.B  #3,D0
    if (bne()) return tail(entry::item_icon_shield);                  // BNE.S   item_icon_shield
    move_b(mem_b(abs_w(power_speed)), 1, 16);                         // MOVE.B  #1,(power_speed).W
    move_w(mem_w(abs_w(obj0 + obj_boost_timer)), power_frames, 16);   // MOVE.W  #$4B0,(obj0+$34).W
    move_w(mem_w(abs_w(player_top_speed)), 0x0C00, 16);               // MOVE.W  #$C00,(player_top_speed).W
    move_w(mem_w(abs_w(player_accel)), 0x18, 16);                     // MOVE.W  #$18,(player_accel).W
    move_w(mem_w(abs_w(player_decel)), 0x80, 16);                     // MOVE.W  #$80,(player_decel).W
    move_w(D0, sound_tempo_fast, 8);                                  // MOVE.W  #$E2,D0
    return jmp(entry::snd_request_a, 12);                             // JMP     (snd_request_a).L
}

// $00A3CA item_icon_shield: kind 4: the shield and its object in slot 6.
void item_icon_shield() {
    cmp_b(D0, 4, 8);                                                 // CMPI.B  #4,D0
    if (bne()) return tail(entry::item_icon_invincible);             // BNE.S   item_icon_invincible
    move_b(mem_b(abs_w(power_shield)), 1, 16);                       // MOVE.B  #1,(power_shield).W
    move_b(mem_b(abs_w(obj_slot_shield)), obj_id_shield_star, 16);   // MOVE.B  #$38,(obj_slot_shield).W
    move_w(D0, sound_shield, 8);                                     // MOVE.W  #$AF,D0
    return jmp(entry::snd_request_a, 12);                            // JMP     (snd_request_a).L
}

// $00A3E6 item_icon_invincible: kind 5: invincibility for $4B0 frames, its four stars in
// slots 8-11, and its music unless a boss fight runs.
void item_icon_invincible() {
    cmp_b(D0, 5, 8);                                                   // CMPI.B  #5,D0
    if (bne()) return tail(entry::item_icon_rings);                    // BNE.S   item_icon_rings
    move_b(mem_b(abs_w(power_invincible)), 1, 16);                     // MOVE.B  #1,(power_invincible).W
    move_w(mem_w(abs_w(obj0 + obj_invinc_timer)), power_frames, 16);   // MOVE.W  #$4B0,(obj0+$32).W
    move_b(mem_b(abs_w(obj_slot_star1)), obj_id_shield_star, 16);      // MOVE.B  #$38,(obj_slot_star1).W
    move_b(mem_b(abs_w(obj_slot_star1 + obj_anim_id)), 1, 16);         // MOVE.B #1,(obj_slot_star1+$1C).W
    move_b(mem_b(abs_w(obj_slot_star2)), obj_id_shield_star, 16);      // MOVE.B  #$38,(obj_slot_star2).W
    move_b(mem_b(abs_w(obj_slot_star2 + obj_anim_id)), 2, 16);         // MOVE.B #2,(obj_slot_star2+$1C).W
    move_b(mem_b(abs_w(obj_slot_star3)), obj_id_shield_star, 16);      // MOVE.B  #$38,(obj_slot_star3).W
    move_b(mem_b(abs_w(obj_slot_star3 + obj_anim_id)), 3, 16);         // MOVE.B #3,(obj_slot_star3+$1C).W
    move_b(mem_b(abs_w(obj_slot_star4)), obj_id_shield_star, 16);      // MOVE.B  #$38,(obj_slot_star4).W
    move_b(mem_b(abs_w(obj_slot_star4 + obj_anim_id)), 4, 16);         // MOVE.B #4,(obj_slot_star4+$1C).W
    tst_b(mem_b(abs_w(event_boss_active)), 12);                        // TST.B   (event_boss_active).W
    if (bne()) return tail(entry::game_shared_rts_00A438);             // BNE.S   game_shared_rts_00A438
    move_w(D0, sound_invincible, 8);                                   // MOVE.W  #$87,D0
    return jmp(entry::snd_request_a, 12);                              // JMP     (snd_request_a).L
}

// $00A43A item_icon_rings: kind 6: ten rings, with the lives at 100 and 200 as
// ring_collect gives them.
void item_icon_rings() {
    cmp_b(D0, 6, 8);                                       // CMPI.B  #6,D0
    if (bne()) return tail(entry::item_icon_kind_7);       // BNE.S   item_icon_kind_7
    add_w(mem_w(abs_w(rings)), 10, 20);                    // ADDI.W  #10,(rings).W
    or_b(mem_b(abs_w(hud_rings_dirty)), 1, 20);            // ORI.B   #1,(hud_rings_dirty).W
    cmp_w(mem_w(abs_w(rings)), 100, 16);                   // CMPI.W  #100,(rings).W
    if (bcs()) return tail(entry::item_icon_ring_sound);   // BCS.S   item_icon_ring_sound
    bset(mem_b(abs_w(ring_life_flags)), 1, 20);            // BSET    #1,(ring_life_flags).W
    if (beq()) return tail(entry::item_icon_extra_life);   // BEQ.W   item_icon_extra_life
    cmp_w(mem_w(abs_w(rings)), 200, 16);                   // CMPI.W  #200,(rings).W
    if (bcs()) return tail(entry::item_icon_ring_sound);   // BCS.S   item_icon_ring_sound
    bset(mem_b(abs_w(ring_life_flags)), 2, 20);            // BSET    #2,(ring_life_flags).W
    if (beq()) return tail(entry::item_icon_extra_life);   // BEQ.W   item_icon_extra_life
    return tail(entry::item_icon_ring_sound);              // (falls into the ring sound)
}

// $00A470 item_icon_ring_sound: sound $B5.
void item_icon_ring_sound() {
    move_w(D0, sound_ring, 8);              // MOVE.W  #$B5,D0
    return jmp(entry::snd_request_a, 12);   // JMP     (snd_request_a).L
}

// $00A47A item_icon_kind_7: kind 7 gives nothing either.
// short by 2 bytes: $00A480-$00A481, after these instructions, are not translated; nothing
// runs in their place.
void item_icon_kind_7() {
    cmp_b(D0, 7, 8);                                         // CMPI.B  #7,D0
    if (bne()) return tail(entry::game_shared_rts_00A482);   // BNE.S   game_shared_rts_00A482
    return tail(entry::game_shared_rts_00A482);              // (falls into the bare return)
}

// $00A484 item_icon_wait: deleted when the wait runs out.
void item_icon_wait() {
    sub_w(mem_w(A0 + icon_wait), 1, 16);         // SUBQ.W  #1,$1E(A0)
    if (bmi()) return tail(entry::obj_delete);   // BMI.W   obj_delete
    return rts();                                // RTS
}

// $00A48E item_box_contact: the player (A1) against the box of half width D1 and half
// height D2: D1 = 0 none, 1 side (D0 = the push distance, positive from the left), -1
// top (D3 = the depth of his feet below the top); the flags are those of D1.
void item_box_contact() {
    lea(A1, abs_w(obj0), 8);                                         // LEA     (obj0).W,A1
    move_w(D0, mem_w(A1 + obj_x), 12);                               // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                // SUB.W   $08(A0),D0
    add_w(D0, D1, 4);                                                // ADD.W   D1,D0
    if (bmi()) goto l_none;                                          // BMI.S   l_none
    move_w(D3, D1, 4);                                               // MOVE.W  D1,D3
    add_w(D3, D3, 4);                                                // ADD.W   D3,D3
    cmp_w(D0, D3, 4);                                                // CMP.W   D3,D0
    if (bhi()) goto l_none;                                          // BHI.S   l_none
    move_b(D3, mem_b(A1 + obj_half_height), 12);                     // MOVE.B  $16(A1),D3
    ext_w(D3, 4);                                                    // EXT.W   D3
    add_w(D2, D3, 4);                                                // ADD.W   D3,D2
    move_w(D3, mem_w(A1 + obj_y), 12);                               // MOVE.W  $0C(A1),D3
    sub_w(D3, mem_w(A0 + obj_y), 12);                                // SUB.W   $0C(A0),D3
    add_w(D3, D2, 4);                                                // ADD.W   D2,D3
    if (bmi()) goto l_none;                                          // BMI.S   l_none
    add_w(D2, D2, 4);                                                // ADD.W   D2,D2
    cmp_w(D3, D2, 4);                                                // CMP.W   D2,D3
    if (bcc()) goto l_none;                                          // BCC.S   l_none
    tst_b(mem_b(abs_w(player_ctrl_lock)), 12);                       // TST.B   (player_ctrl_lock).W
    if (bmi()) goto l_none;                                          // BMI.S   l_none
    cmp_b(mem_b(abs_w(player_routine)), player_routine_dying, 16);   // CMPI.B #6,(player_routine).W
    if (bcc()) goto l_none;                                          // BCC.S   l_none
    tst_w(mem_w(abs_w(placement_mode)), 12);                         // TST.W   (placement_mode).W
    if (bne()) goto l_none;                                          // BNE.S   l_none
    cmp_w(D1, D0, 4);                                                // CMP.W   D0,D1
    if (bcc()) goto l_depth;                                         // BCC.S   l_depth
    add_w(D1, D1, 4);                                                // ADD.W   D1,D1
    sub_w(D0, D1, 4);                                                // SUB.W   D1,D0
l_depth:                                                             // $00A4DC
    cmp_w(D3, 0x10, 8);                                              // CMPI.W  #$10,D3
    if (bcs()) goto l_top;                                           // BCS.S   l_top
l_side:                                                              // $00A4E2
    moveq(D1, 1, 4);                                                 // MOVEQ   #1,D1
    return rts();                                                    // RTS
l_top:                                                               // $00A4E6
    moveq(D1, 0, 4);                                                 // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                      // MOVE.B  $19(A0),D1
    add_w(D1, 4, 4);                                                 // ADDQ.W  #4,D1
    move_w(D2, D1, 4);                                               // MOVE.W  D1,D2
    add_w(D2, D2, 4);                                                // ADD.W   D2,D2
    add_w(D1, mem_w(A1 + obj_x), 12);                                // ADD.W   $08(A1),D1
    sub_w(D1, mem_w(A0 + obj_x), 12);                                // SUB.W   $08(A0),D1
    if (bmi()) goto l_side;                                          // BMI.S   l_side
    cmp_w(D1, D2, 4);                                                // CMP.W   D2,D1
    if (bcc()) goto l_side;                                          // BCC.S   l_side
    moveq(D1, -1, 4);                                                // MOVEQ   #-1,D1
    return rts();                                                    // RTS
l_none:                                                              // $00A504
    moveq(D1, 0, 4);                                                 // MOVEQ   #0,D1
    return rts();                                                    // RTS
}

// placement.cpp — the object placement mode: slot 0 as a cursor that shows one item of
// the zone's placement list (list 6 in the bonus stage), moves through the level with the
// d-pad at a speed that builds up while a direction is held, steps through the items with
// A (and back with A held and C), places an object of the item shown with C and gives the
// record its player sprite back with B.
#include "game_ram.h"   // camera_y, bg1_y, game_mode, gm_bonus, ...
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"   // player_map_table, player_tile_base
#include "player/player_followers.h"

using namespace kit;

namespace {

// A2 = the first item of the list that D0.w indexes, D6 = its count.
void placement_find_list() {
    lea(A2, placement_lists, 12);           // LEA     (placement_lists).L,A2
    add_w(D0, D0, 4);                       // ADD.W   D0,D0
    adda_w(A2, mem_w(idx_w(A2, D0)), 18);   // ADDA.W  (A2,D0.W),A2
    move_w(D6, mem_w(postinc(A2)), 8);      // MOVE.W  (A2)+,D6
}

}   // namespace

// $01CF1A placement_main: routine byte 0 the entry frame, 2 every later frame.
void placement_main() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(placement_routine)), 12);                // MOVE.B  (placement_routine).W,D0
    move_w(D1, mem_w(idx_w(placement_routine_table, D0)), 14);      // MOVE.W  placement_routine_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(placement_routine_table, D1)), 14);   // JMP     placement_routine_table(PC,D1.W)
}

// $01CF2C placement_init: saves and opens the vertical limits, masks the y words, stops
// the bonus stage's rotation, keeps placement_item inside the list, shows the item and
// starts the repeat delay; then the first frame at once.
void placement_init() {
    add_b(mem_b(abs_w(placement_routine)), 2, 16);                                         // ADDQ.B  #2,(placement_routine).W
    move_w(mem_w(abs_w(placement_saved_top)), mem_w(abs_w(bound_top)), 20);                // MOVE.W  (bound_top).W,(placement_saved_top).W
    move_w(mem_w(abs_w(placement_saved_bottom)), mem_w(abs_w(bound_target_bottom)), 20);   // MOVE.W  (bound_target_bottom).W,(placement_saved_bottom).W
    move_w(mem_w(abs_w(bound_top)), 0, 16);                                                // MOVE.W  #0,(bound_top).W
    move_w(mem_w(abs_w(bound_target_bottom)), placement_bottom, 16);                       // MOVE.W  #$720,(bound_target_bottom).W
    and_w(mem_w(abs_w(player_y)), placement_y_mask, 20);                                   // ANDI.W  #$7FF,(player_y).W
    and_w(mem_w(abs_w(camera_y)), placement_y_mask, 20);                                   // ANDI.W  #$7FF,(camera_y).W
    and_w(mem_w(abs_w(bg1_y)), placement_bg_y_mask, 20);                                   // ANDI.W  #$3FF,(bg1_y).W
    move_b(mem_b(A0 + obj_map_frame), 0, 16);                                              // MOVE.B  #0,$1A(A0)
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                                                // MOVE.B  #0,$1C(A0)
    cmp_b(mem_b(abs_w(game_mode)), gm_bonus, 16);                                          // CMPI.B  #$10,(game_mode).W
    if (bne()) goto l_zone;                                                                // BNE.S   l_zone
    move_w(mem_w(abs_w(bonus_spin_speed)), 0, 16);                                         // MOVE.W  #0,(bonus_spin_speed).W
    move_w(mem_w(abs_w(bonus_angle)), 0, 16);                                              // MOVE.W  #0,(bonus_angle).W
    moveq(D0, placement_bonus_list, 4);                                                    // MOVEQ   #6,D0
    bra();                                                                                 // BRA.S   l_list
    goto l_list;
l_zone:                                   // $01CF7E
    moveq(D0, 0, 4);                      // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(zone)), 12);   // MOVE.B  (zone).W,D0
l_list:                                   // $01CF84
    placement_find_list();
    cmp_b(D6, mem_b(abs_w(placement_item)), 12);                          // CMP.B   (placement_item).W,D6
    if (bhi()) goto l_show;                                               // BHI.S   l_show
    move_b(mem_b(abs_w(placement_item)), 0, 16);                          // MOVE.B  #0,(placement_item).W
l_show:                                                                   // $01CF9E
    if (bsr(entry::placement_set_item, 0x01CF9E, 0x01CFA2, 18)) return;   // BSR.W   placement_set_item
    move_b(mem_b(abs_w(placement_delay)), placement_delay_start, 16);     // MOVE.B  #$C,(placement_delay).W
    move_b(mem_b(abs_w(placement_speed)), 1, 16);                         // MOVE.B  #1,(placement_speed).W
    return tail(entry::placement_frame);                                  // (falls into the frame)
}

// $01CFAE placement_frame: the list (A2 its first item, D6 its count), the cursor moved
// and the buttons handled, then the record queued for display.
void placement_frame() {
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(zone)), 12);             // MOVE.B  (zone).W,D0
    cmp_b(mem_b(abs_w(game_mode)), gm_bonus, 16);   // CMPI.B  #$10,(game_mode).W
    if (bne()) goto l_list;                         // BNE.S   l_list
    moveq(D0, placement_bonus_list, 4);             // MOVEQ   #6,D0
l_list:                                             // $01CFBE
    placement_find_list();
    if (bsr(entry::placement_move_cursor, 0x01CFCC, 0x01CFD0, 18)) return;   // BSR.W   placement_move_cursor
    return jmp(entry::obj_queue_display, 12);                                // JMP     (obj_queue_display).L
}

// $01CFD6 placement_move_cursor: a new direction moves at once; a held one waits out
// placement_delay, then repeats every frame one speed step faster (at most $FF). One step
// is (placement_speed + 1) / 16 pixel; y stays within 0-$7FF0000, x at 0 or more.
// short by 2 bytes: $01D06C-$01D06D, after these instructions, are not translated; nothing
// runs in their place.
void placement_move_cursor() {
    moveq(D4, 0, 4);                                                    // MOVEQ   #0,D4
    move_b(D4, mem_b(abs_w(pad1_press)), 12);                           // MOVE.B  (pad1_press).W,D4
    and_w(D4, pad_dirs, 8);                                             // ANDI.W  #$F,D4
    if (bne()) goto l_pressed;                                          // BNE.S   l_pressed
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(pad1_held)), 12);                            // MOVE.B  (pad1_held).W,D0
    and_w(D0, pad_dirs, 8);                                             // ANDI.W  #$F,D0
    if (bne()) goto l_held;                                             // BNE.S   l_held
    move_b(mem_b(abs_w(placement_delay)), placement_delay_start, 16);   // MOVE.B  #$C,(placement_delay).W
    move_b(mem_b(abs_w(placement_speed)), placement_speed_rest, 16);    // MOVE.B  #$F,(placement_speed).W
    return jmp(entry::placement_buttons, 10);                           // BRA.W   placement_buttons
l_held:                                                                 // $01CFFE
    sub_b(mem_b(abs_w(placement_delay)), 1, 16);                        // SUBQ.B  #1,(placement_delay).W
    if (bne()) goto l_step;                                             // BNE.S   l_step
    move_b(mem_b(abs_w(placement_delay)), 1, 16);                       // MOVE.B  #1,(placement_delay).W
    add_b(mem_b(abs_w(placement_speed)), 1, 16);                        // ADDQ.B  #1,(placement_speed).W
    if (bne()) goto l_pressed;                                          // BNE.S   l_pressed
    move_b(mem_b(abs_w(placement_speed)), 0xFF, 16);                    // MOVE.B  #$FF,(placement_speed).W
l_pressed:                                                              // $01D016
    move_b(D4, mem_b(abs_w(pad1_held)), 12);                            // MOVE.B  (pad1_held).W,D4
l_step:                                                                 // $01D01A
    moveq(D1, 0, 4);                                                    // MOVEQ   #0,D1
    move_b(D1, mem_b(abs_w(placement_speed)), 12);                      // MOVE.B  (placement_speed).W,D1
    add_w(D1, 1, 4);                                                    // ADDQ.W  #1,D1
    swap(D1, 4);                                                        // SWAP    D1
    asr_l(D1, 4, 16);                                                   // ASR.L   #4,D1
    move_l(D2, mem_l(A0 + obj_y), 16);                                  // MOVE.L  $C(A0),D2
    move_l(D3, mem_l(A0 + obj_x), 16);                                  // MOVE.L  8(A0),D3
    btst(D4, pad_bit_up, 10);                                           // BTST    #0,D4
    if (beq()) goto l_down;                                             // BEQ.S   l_down
    sub_l(D2, D1, 8);                                                   // SUB.L   D1,D2
    if (bcc()) goto l_down;                                             // BCC.S   l_down
    moveq(D2, 0, 4);                                                    // MOVEQ   #0,D2
l_down:                                                                 // $01D03A
    btst(D4, pad_bit_down, 10);                                         // BTST    #1,D4
    if (beq()) goto l_left;                                             // BEQ.S   l_left
    add_l(D2, D1, 8);                                                   // ADD.L   D1,D2
    cmp_l(D2, placement_y_limit, 14);                                   // CMPI.L  #$7FF0000,D2
    if (bcs()) goto l_left;                                             // BCS.S   l_left
    move_l(D2, placement_y_limit, 12);                                  // MOVE.L  #$7FF0000,D2
l_left:                                                                 // $01D050
    btst(D4, pad_bit_left, 10);                                         // BTST    #2,D4
    if (beq()) goto l_right;                                            // BEQ.S   l_right
    sub_l(D3, D1, 8);                                                   // SUB.L   D1,D3
    if (bcc()) goto l_right;                                            // BCC.S   l_right
    moveq(D3, 0, 4);                                                    // MOVEQ   #0,D3
l_right:                                                                // $01D05C
    btst(D4, pad_bit_right, 10);                                        // BTST    #3,D4
    if (beq()) goto l_store;                                            // BEQ.S   l_store
    add_l(D3, D1, 8);                                                   // ADD.L   D1,D3
l_store:                                                                // $01D064
    move_l(mem_l(A0 + obj_y), D2, 16);                                  // MOVE.L  D2,$C(A0)
    move_l(mem_l(A0 + obj_x), D3, 16);                                  // MOVE.L  D3,8(A0)
    return tail(entry::placement_buttons);                              // (falls into the buttons)
}

// $01D06E placement_buttons: the first case that matches: A held and C pressed the
// previous item, A pressed the next, C pressed places an object of the item shown at the
// cursor (when no slot is free it goes on with B), B pressed leaves the mode.
void placement_buttons() {
    btst(mem_b(abs_w(pad1_held)), pad_bit_a, 16);                                          // BTST    #6,(pad1_held).W
    if (beq()) goto l_next;                                                                // BEQ.S   l_next
    btst(mem_b(abs_w(pad1_press)), pad_bit_c, 16);                                         // BTST    #5,(pad1_press).W
    if (beq()) goto l_next;                                                                // BEQ.S   l_next
    sub_b(mem_b(abs_w(placement_item)), 1, 16);                                            // SUBQ.B  #1,(placement_item).W
    if (bcc()) return tail(entry::placement_set_item);                                     // BCC.W   placement_set_item
    add_b(mem_b(abs_w(placement_item)), D6, 16);                                           // ADD.B   D6,(placement_item).W
    return jmp(entry::placement_set_item, 10);                                             // BRA.W   placement_set_item
l_next:                                                                                    // $01D08E
    btst(mem_b(abs_w(pad1_press)), pad_bit_a, 16);                                         // BTST    #6,(pad1_press).W
    if (beq()) goto l_place;                                                               // BEQ.S   l_place
    add_b(mem_b(abs_w(placement_item)), 1, 16);                                            // ADDQ.B  #1,(placement_item).W
    cmp_b(D6, mem_b(abs_w(placement_item)), 12);                                           // CMP.B   (placement_item).W,D6
    if (bhi()) return tail(entry::placement_set_item);                                     // BHI.W   placement_set_item
    move_b(mem_b(abs_w(placement_item)), 0, 16);                                           // MOVE.B  #0,(placement_item).W
    return jmp(entry::placement_set_item, 10);                                             // BRA.W   placement_set_item
l_place:                                                                                   // $01D0AC
    btst(mem_b(abs_w(pad1_press)), pad_bit_c, 16);                                         // BTST    #5,(pad1_press).W
    if (beq()) goto l_leave;                                                               // BEQ.S   l_leave
    if (jsr(entry::obj_find_free, 0x01D0B4, 0x01D0BA, 20)) return;                         // JSR     (obj_find_free).L
    if (bne()) goto l_leave;                                                               // BNE.S   l_leave
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                                      // MOVE.W  8(A0),8(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                                      // MOVE.W  $C(A0),$C(A1)
    move_b(mem_b(A1 + obj_id), mem_b(A0 + obj_sprite_map), 20);                            // MOVE.B  4(A0),0(A1)
    move_b(mem_b(A1 + obj_draw_flags), mem_b(A0 + obj_draw_flags), 20);                    // MOVE.B  1(A0),1(A1)
    move_b(mem_b(A1 + obj_status), mem_b(A0 + obj_draw_flags), 20);                        // MOVE.B  1(A0),$22(A1)
    and_b(mem_b(A1 + obj_status), 0x7F, 20);                                               // ANDI.B  #$7F,$22(A1)
    moveq(D0, 0, 4);                                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(placement_item)), 12);                                          // MOVE.B  (placement_item).W,D0
    lsl_w(D0, 3, 12);                                                                      // LSL.W   #3,D0
    move_b(mem_b(A1 + obj_variant), mem_b(idx_w(A2, D0, item_variant)), 22);               // MOVE.B  4(A2,D0.W),$28(A1)
    return rts();                                                                          // RTS
l_leave:                                                                                   // $01D0F0
    btst(mem_b(abs_w(pad1_press)), pad_bit_b, 16);                                         // BTST    #4,(pad1_press).W
    if (beq()) goto l_rts;                                                                 // BEQ.S   l_rts
    move_w(mem_w(abs_w(placement_mode)), 0, 16);                                           // MOVE.W  #0,(placement_mode).W
    move_l(mem_l(A0 + obj_sprite_map), player_map_table, 24);                              // MOVE.L  #player_map_table,4(A0)
    move_w(mem_w(A0 + obj_tile_base), player_tile_base, 16);                               // MOVE.W  #$780,2(A0)
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                                                // MOVE.B  #0,$1C(A0)
    move_w(mem_w(A0 + obj_x_fraction), 0, 16);                                             // MOVE.W  #0,$A(A0)
    move_w(mem_w(A0 + obj_y_fraction), 0, 16);                                             // MOVE.W  #0,$E(A0)
    move_w(mem_w(abs_w(bound_top)), mem_w(abs_w(placement_saved_top)), 20);                // MOVE.W  (placement_saved_top).W,(bound_top).W
    move_w(mem_w(abs_w(bound_target_bottom)), mem_w(abs_w(placement_saved_bottom)), 20);   // MOVE.W  (placement_saved_bottom).W,(bound_target_bottom).W
    cmp_b(mem_b(abs_w(game_mode)), gm_bonus, 16);                                          // CMPI.B  #$10,(game_mode).W
    if (bne()) goto l_rts;                                                                 // BNE.S   l_rts
    move_w(mem_w(abs_w(bonus_angle)), 0, 16);                                              // MOVE.W  #0,(bonus_angle).W
    move_w(mem_w(abs_w(bonus_spin_speed)), bonus_spin_restart, 16);                        // MOVE.W  #$40,(bonus_spin_speed).W
    move_b(mem_b(A0 + obj_anim_id), player_anim_rolled, 16);                               // MOVE.B  #2,$1C(A0)
    bset(mem_b(A0 + obj_status), player_status_rolled, 20);                                // BSET    #2,$22(A0)
    bset(mem_b(A0 + obj_status), player_status_in_air, 20);                                // BSET    #1,$22(A0)
l_rts:                                                                                     // $01D150
    return rts();                                                                          // RTS
}

// $01D152 placement_set_item: the item at placement_item (A2 the list's first) into the
// cursor: its sprite_map long (obj_id in the top byte), tile_base and map_frame.
void placement_set_item() {
    moveq(D0, 0, 4);                                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(placement_item)), 12);                                  // MOVE.B  (placement_item).W,D0
    lsl_w(D0, 3, 12);                                                              // LSL.W   #3,D0
    move_l(mem_l(A0 + obj_sprite_map), mem_l(idx_w(A2, D0)), 30);                  // MOVE.L  (A2,D0.W),4(A0)
    move_w(mem_w(A0 + obj_tile_base), mem_w(idx_w(A2, D0, item_tile_base)), 22);   // MOVE.W  6(A2,D0.W),2(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(idx_w(A2, D0, item_map_frame)), 22);   // MOVE.B  5(A2,D0.W),$1A(A0)
    return rts();                                                                  // RTS
}

// advancing_wall.cpp — the advancing hazard wall ($00F05E-$00F1B3; the delete stub at
// $00F1B4 follows): the wall (routines 4 watching, 2 advancing or stopped, 8 ending) and
// its part (routine 6), both of type $4E.
#include "hazards/advancing_wall.h"
#include "game_ram.h"                // scrl
#include "hazards/hazard_column.h"   // hazard_piece_in_table, the column's tiles
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/block_door.h"

using namespace kit;

// $00F05E obj_advancing_hazard_wall: routine 0 init, 2 update, 4 watch, 6 part, 8 delete.
void obj_advancing_hazard_wall() {
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                  // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(adv_wall_routines, D0)), 14);      // MOVE.W  adv_wall_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(adv_wall_routines, D1)), 14);   // JMP     adv_wall_routines(PC,D1.W)
}

// $00F076 obj_advancing_hazard_wall_init: the wall sets itself up and makes its part in a
// slot after it (routine 6, frame 4); then the watch in this frame.
void obj_advancing_hazard_wall_init() {
    add_b(mem_b(A0 + obj_routine), 4, 16);   // ADDQ.B  #4,$24(A0)
    movea_l(A1, A0, 4);                      // MOVEA.L A0,A1
    moveq(D1, 1, 4);                         // MOVEQ   #1,D1
    bra();                                   // BRA.S   l_00F086
    goto l_00F086;
l_00F080:
    if (jsr(entry::obj_find_free_after, 0x00F080, 0x00F084, 18)) return;   // BSR.W   obj_find_free_after
    if (bne()) goto l_00F0C8;                                              // BNE.S   l_00F0C8
l_00F086:
    move_b(mem_b(A1 + 0), obj_id_advancing_wall, 16);                 // MOVE.B  #$4E,0(A1)
    move_l(mem_l(A1 + obj_sprite_map), adv_wall_map, 24);             // MOVE.L  #adv_wall_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), hazard_column_tile_base, 16);   // MOVE.W  #$63A8,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                        // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), 0x50, 16);                     // MOVE.B  #$50,$19(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                 // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                 // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_draw_level), 1, 16);                        // MOVE.B  #1,$18(A1)
    move_b(mem_b(A1 + obj_anim_id), 0, 16);                           // MOVE.B  #0,$1C(A1)
    move_b(mem_b(A1 + obj_touch_type), adv_wall_touch, 16);           // MOVE.B  #$94,$20(A1)
    move_l(mem_l(A1 + obj_parent), A0, 16);                           // MOVE.L  A0,$3C(A1)
l_00F0C8:
    if (dbf(D1)) goto l_00F080;   // DBF     D1,l_00F080
    // (native only, not in the game: a piece made past the object table (no free slot) is not set up; the game writes into the RAM after the table; changes:
    // flow -> obj_advancing_hazard_wall_watch, flags, memory $FFF000-$FFF03F)
    if (kit_departs(!hazard_piece_in_table())) return tail(entry::obj_advancing_hazard_wall_watch);
    add_b(mem_b(A1 + obj_routine), 6, 16);                 // ADDQ.B  #6,$24(A1)
    move_b(mem_b(A1 + obj_map_frame), 4, 16);              // MOVE.B  #4,$1A(A1)
    return tail(entry::obj_advancing_hazard_wall_watch);   // (falls into the watch)
}

// $00F0D6 obj_advancing_hazard_wall_watch: the player within $BF across and $5F up or
// down marks the wall; a marked wall starts to advance in the first frame the player is
// outside that box.
void obj_advancing_hazard_wall_watch() {
    move_w(D0, mem_w(abs_w(player_x)), 12);   // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);         // SUB.W   $08(A0),D0
    if (bcc()) goto l_00F0E2;                 // BCC.S   l_00F0E2
    neg_w(D0, 4);                             // NEG.W   D0
l_00F0E2:
    cmp_w(D0, adv_wall_near_x, 8);            // CMPI.W  #$C0,D0
    if (bcc()) goto l_00F102;                 // BCC.S   l_00F102
    move_w(D0, mem_w(abs_w(player_y)), 12);   // MOVE.W  (player_y).W,D0
    sub_w(D0, mem_w(A0 + obj_y), 12);         // SUB.W   $0C(A0),D0
    if (bcc()) goto l_00F0F4;                 // BCC.S   l_00F0F4
    neg_w(D0, 4);                             // NEG.W   D0
l_00F0F4:
    cmp_w(D0, adv_wall_near_y, 8);                             // CMPI.W  #$60,D0
    if (bcc()) goto l_00F102;                                  // BCC.S   l_00F102
    move_b(mem_b(A0 + adv_wall_near), 1, 16);                  // MOVE.B  #1,$36(A0)
    return jmp(entry::obj_advancing_hazard_wall_update, 10);   // BRA.S   obj_advancing_hazard_wall_update
l_00F102:
    tst_b(mem_b(A0 + adv_wall_near), 12);                              // TST.B   $36(A0)
    if (beq()) return tail(entry::obj_advancing_hazard_wall_update);   // BEQ.S   obj_advancing_hazard_wall_update
    move_w(mem_w(A0 + obj_xvel), adv_wall_speed, 16);                  // MOVE.W  #$180,$10(A0)
    sub_b(mem_b(A0 + obj_routine), 2, 16);                             // SUBQ.B  #2,$24(A0)
    return tail(entry::obj_advancing_hazard_wall_update);              // (falls into the update)
}

// $00F112 obj_advancing_hazard_wall_update: solid (its routine kept across the contact),
// the stop at exactly $6A0, the animation, the move while the player is under control,
// the display; out of range while unmarked it gives its layout entry back and ends next
// frame.
void obj_advancing_hazard_wall_update() {
    move_w(D1, 0x2B, 8);                                                 // MOVE.W  #$2B,D1
    move_w(D2, 0x18, 8);                                                 // MOVE.W  #$18,D2
    move_w(D3, D2, 4);                                                   // MOVE.W  D2,D3
    add_w(D3, 1, 4);                                                     // ADDQ.W  #1,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    move_b(mem_b(predec(SP)), mem_b(A0 + obj_routine), 16);              // MOVE.B  $24(A0),-(SP)
    if (jsr(entry::obj_solid_contact, 0x00F126, 0x00F12A, 18)) return;   // BSR.W   obj_solid_contact
    move_b(mem_b(A0 + obj_routine), mem_b(postinc(SP)), 16);             // MOVE.B  (SP)+,$24(A0)
    cmp_w(mem_w(A0 + obj_x), adv_wall_stop_x, 16);                       // CMPI.W  #$6A0,$08(A0)
    if (bne()) goto l_00F142;                                            // BNE.S   l_00F142
    move_w(mem_w(A0 + obj_xvel), 0, 16);                                 // MOVE.W  #0,$10(A0)
    move_b(mem_b(A0 + adv_wall_near), 0, 16);                            // MOVE.B  #0,$36(A0)
l_00F142:
    lea(A1, adv_wall_anims, 12);                                    // LEA     (adv_wall_anims).L,A1
    if (jsr(entry::obj_animate, 0x00F148, 0x00F14C, 18)) return;    // BSR.W   obj_animate
    cmp_b(mem_b(abs_w(player_routine)), player_routine_hurt, 16);   // CMPI.B  #4,(player_routine).W
    if (bcc()) goto l_00F158;                                       // BCC.S   l_00F158
    if (jsr(entry::obj_move, 0x00F154, 0x00F158, 18)) return;       // BSR.W   obj_move
l_00F158:
    if (jsr(entry::obj_queue_display, 0x00F158, 0x00F15C, 18)) return;   // BSR.W   obj_queue_display
    tst_b(mem_b(A0 + adv_wall_near), 12);                                // TST.B   $36(A0)
    if (bne()) goto l_00F17E;                                            // BNE.S   l_00F17E
    move_w(D0, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                  // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                  // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                    // SUB.W   D1,D0
    if (scene_hook(0x00F178)) return;     // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);   // CMPI.W  #$280,D0
    if (bhi()) goto l_00F180;             // BHI.S   l_00F180
l_00F17E:
    return rts();   // RTS
l_00F180:
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);                // MOVE.B  $23(A0),D0
    lea(A2, abs_w(respawn_flags), 8);                            // LEA     (respawn_flags).W,A2
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);                        // BCLR    #7,2(A2,D0.W)
    move_b(mem_b(A0 + obj_routine), adv_wall_routine_end, 16);   // MOVE.B  #8,$24(A0)
    return rts();                                                // RTS
}

// $00F198 obj_advancing_hazard_wall_part: ends with the wall, else stays 128 pixels to its
// left and is displayed.
void obj_advancing_hazard_wall_part() {
    movea_l(A1, mem_l(A0 + obj_parent), 16);                    // MOVEA.L $3C(A0),A1
    cmp_b(mem_b(A1 + obj_routine), adv_wall_routine_end, 16);   // CMPI.B  #8,$24(A1)
    if (beq()) return tail(entry::obj_goto_delete_b_00F1B4);    // BEQ.S   obj_goto_delete_b_00F1B4
    move_w(D0, mem_w(A1 + obj_x), 12);                          // MOVE.W  $08(A1),D0
    sub_w(D0, adv_wall_part_offset, 8);                         // SUBI.W  #$80,D0
    move_w(mem_w(A0 + obj_x), D0, 12);                          // MOVE.W  D0,$08(A0)
    return jmp(entry::obj_queue_display, 10);                   // BRA.W   obj_queue_display
}

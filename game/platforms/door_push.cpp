// door_push.cpp — the proximity door, which opens while the player is within 64 pixels
// on the side it faces and is solid only on its closed frame, and the push contact of
// objects the player pushes against but never stands on.
#include "platforms/door_push.h"
#include "game_ram.h"   // player_ctrl_lock, placement_mode
#include "kit.h"
#include "objects/contact.h"   // player status bits
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $008934 obj_proximity_door: routine 0 obj_proximity_door_init, 2 obj_proximity_door_main.
void obj_proximity_door() {
    moveq(D0, 0, 4);                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);              // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(door_routines, D0)), 14);      // MOVE.W  door_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(door_routines, D1)), 14);   // JMP     door_routines(PC,D1.W)
}

// $008946 obj_proximity_door_init: drawing fields.
void obj_proximity_door_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                   // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), door_map, 24);        // MOVE.L  #door_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), door_tile_base, 16);   // MOVE.W  #$42E8,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                 // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);               // MOVE.B  #8,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);               // MOVE.B  #4,$18(A0)
    return tail(entry::obj_proximity_door_main);             // (falls into routine 2)
}

// $00896A obj_proximity_door_main: closed, unless the player's x lies from the door's
// x - 64 to its x + 63 on the side its status bit 0 opens to (clear: left, set: right
// or at its x).
void obj_proximity_door_main() {
    moveq(D1, 0x40, 4);                                        // MOVEQ   #$40,D1
    clr_b(mem_b(A0 + obj_anim_id), 16);                        // CLR.B   $1C(A0)
    move_w(D0, mem_w(abs_w(obj0 + obj_x)), 12);                // MOVE.W  (obj0+8).W,D0
    add_w(D0, D1, 4);                                          // ADD.W   D1,D0
    cmp_w(D0, mem_w(A0 + obj_x), 12);                          // CMP.W   $08(A0),D0
    if (bcs()) return tail(entry::obj_proximity_door_solid);   // BCS.S   obj_proximity_door_solid
    sub_w(D0, 0x80, 8);                                        // SUBI.W  #$80,D0
    cmp_w(D0, mem_w(A0 + obj_x), 12);                          // CMP.W   $08(A0),D0
    if (bcc()) return tail(entry::obj_proximity_door_solid);   // BCC.S   obj_proximity_door_solid
    add_w(D0, D1, 4);                                          // ADD.W   D1,D0
    cmp_w(D0, mem_w(A0 + obj_x), 12);                          // CMP.W   $08(A0),D0
    if (bcc()) goto l_right;                                   // BCC.S   l_right
    btst(mem_b(A0 + obj_status), status_xflip, 16);            // BTST    #0,$22(A0)
    if (beq()) return tail(entry::obj_proximity_door_open);    // BEQ.S   obj_proximity_door_open
    return jmp(entry::obj_proximity_door_solid, 10);           // BRA.S   obj_proximity_door_solid
l_right:                                                       // $008998
    btst(mem_b(A0 + obj_status), status_xflip, 16);            // BTST    #0,$22(A0)
    if (bne()) return tail(entry::obj_proximity_door_open);    // BNE.S   obj_proximity_door_open
    return jmp(entry::obj_proximity_door_solid, 10);           // BRA.S   obj_proximity_door_solid
}

// $0089A2 obj_proximity_door_open: the opening animation.
void obj_proximity_door_open() {
    move_b(mem_b(A0 + obj_anim_id), 1, 16);         // MOVE.B  #1,$1C(A0)
    return tail(entry::obj_proximity_door_solid);   // (falls into the animation)
}

// $0089A8 obj_proximity_door_solid: animate; solid with half width 17 on frame 0; then
// shown or despawned by the range test.
void obj_proximity_door_solid() {
    lea(A1, door_anims, 8);                                              // LEA     door_anims(PC),A1
    if (jsr(entry::obj_animate, 0x0089AC, 0x0089B2, 20)) return;         // JSR     (obj_animate).L
    tst_b(mem_b(A0 + obj_map_frame), 12);                                // TST.B   $1A(A0)
    if (bne()) goto l_despawn;                                           // BNE.S   l_despawn
    moveq(D1, 0x11, 4);                                                  // MOVEQ   #$11,D1
    moveq(D2, 0x20, 4);                                                  // MOVEQ   #$20,D2
    move_w(D3, D2, 4);                                                   // MOVE.W  D2,D3
    add_w(D3, 1, 4);                                                     // ADDQ.W  #1,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x0089C4, 0x0089CA, 20)) return;   // JSR     (obj_solid_contact).L
l_despawn:                                                               // $0089CA
    return jmp(entry::obj_display_or_despawn, 12);                       // JMP     (obj_display_or_despawn).L
}

// $008A62 obj_push_contact: stop the player at the box's sides (pushing bits set on the
// ground, cleared in the air), push a rising player out of the lower half, and end a
// push on the first frame without contact.
void obj_push_contact() {
    if (jsr(entry::obj_push_contact_test, 0x008A62, 0x008A66, 18)) return;   // BSR.W   obj_push_contact_test
    if (beq()) goto l_none;                                                  // BEQ.W   l_none
    if (bmi()) goto l_vertical;                                              // BMI.S   l_vertical
    tst_w(D0, 4);                                                            // TST.W   D0
    if (beq()) goto l_flags;                                                 // BEQ.S   l_flags
    if (bmi()) goto l_right_half;                                            // BMI.S   l_right_half
    tst_w(mem_w(A1 + obj_xvel), 12);                                         // TST.W   $10(A1)
    if (bmi()) goto l_flags;                                                 // BMI.S   l_flags
    bra();                                                                   // BRA.S   l_stop
    goto l_stop;
l_right_half:                                                  // $008A7A
    tst_w(mem_w(A1 + obj_xvel), 12);                           // TST.W   $10(A1)
    if (bpl()) goto l_flags;                                   // BPL.S   l_flags
l_stop:                                                        // $008A80
    sub_w(mem_w(A1 + obj_x), D0, 16);                          // SUB.W   D0,$08(A1)
    move_w(mem_w(A1 + obj_inertia), 0, 16);                    // MOVE.W  #0,$14(A1)
    move_w(mem_w(A1 + obj_xvel), 0, 16);                       // MOVE.W  #0,$10(A1)
l_flags:                                                       // $008A90
    btst(mem_b(A1 + obj_status), player_status_in_air, 16);    // BTST    #1,$22(A1)
    if (bne()) goto l_clear;                                   // BNE.S   l_clear
    bset(mem_b(A1 + obj_status), player_status_pushing, 20);   // BSET    #5,$22(A1)
    bset(mem_b(A0 + obj_status), status_player_pushing, 20);   // BSET    #5,$22(A0)
    return rts();                                              // RTS
l_clear:                                                       // $008AA6
    bclr(mem_b(A0 + obj_status), status_player_pushing, 20);   // BCLR    #5,$22(A0)
    bclr(mem_b(A1 + obj_status), player_status_pushing, 20);   // BCLR    #5,$22(A1)
    return rts();                                              // RTS
l_vertical:                                                    // $008AB4
    tst_w(mem_w(A1 + obj_yvel), 12);                           // TST.W   $12(A1)
    if (bpl()) goto l_done;                                    // BPL.S   l_done
    tst_w(D3, 4);                                              // TST.W   D3
    if (bpl()) goto l_done;                                    // BPL.S   l_done
    sub_w(mem_w(A1 + obj_y), D3, 16);                          // SUB.W   D3,$0C(A1)
    move_w(mem_w(A1 + obj_yvel), 0, 16);                       // MOVE.W  #0,$12(A1)
l_done:                                                        // $008AC8
    return rts();                                              // RTS
l_none:                                                        // $008ACA
    btst(mem_b(A0 + obj_status), status_player_pushing, 16);   // BTST    #5,$22(A0)
    if (beq()) goto l_done;                                    // BEQ.S   l_done
    move_w(mem_w(A1 + obj_anim_id), 1, 16);                    // MOVE.W  #1,$1C(A1)
    bra();                                                     // BRA.S   l_clear
    goto l_clear;
}

// $008ADA obj_push_contact_test: D4 = 1 side contact, -1 vertical, 0 none (MOVEQ's
// flags). On a contact D0/D3 are the horizontal/vertical push distances, D5/D1 their
// magnitudes, D2 the box half height plus the player's half_height.
void obj_push_contact_test() {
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
    move_w(D4, D2, 4);                                               // MOVE.W  D2,D4
    add_w(D4, D4, 4);                                                // ADD.W   D4,D4
    cmp_w(D3, D4, 4);                                                // CMP.W   D4,D3
    if (bcc()) goto l_none;                                          // BCC.S   l_none
    tst_b(mem_b(abs_w(player_ctrl_lock)), 12);                       // TST.B   (player_ctrl_lock).W
    if (bmi()) goto l_none;                                          // BMI.S   l_none
    cmp_b(mem_b(abs_w(player_routine)), player_routine_dying, 16);   // CMPI.B #6,(player_routine).W
    if (bcc()) goto l_none;                                          // BCC.S   l_none
    tst_w(mem_w(abs_w(placement_mode)), 12);                         // TST.W   (placement_mode).W
    if (bne()) goto l_none;                                          // BNE.S   l_none
    move_w(D5, D0, 4);                                               // MOVE.W  D0,D5
    cmp_w(D1, D0, 4);                                                // CMP.W   D0,D1
    if (bcc()) goto l_vertical_depth;                                // BCC.S   l_vertical_depth
    add_w(D1, D1, 4);                                                // ADD.W   D1,D1
    sub_w(D0, D1, 4);                                                // SUB.W   D1,D0
    move_w(D5, D0, 4);                                               // MOVE.W  D0,D5
    neg_w(D5, 4);                                                    // NEG.W   D5
l_vertical_depth:                                                    // $008B30
    move_w(D1, D3, 4);                                               // MOVE.W  D3,D1
    cmp_w(D2, D3, 4);                                                // CMP.W   D3,D2
    if (bcc()) goto l_choose;                                        // BCC.S   l_choose
    sub_w(D3, D4, 4);                                                // SUB.W   D4,D3
    move_w(D1, D3, 4);                                               // MOVE.W  D3,D1
    neg_w(D1, 4);                                                    // NEG.W   D1
l_choose:                                                            // $008B3C
    cmp_w(D5, D1, 4);                                                // CMP.W   D1,D5
    if (bhi()) goto l_vertical;                                      // BHI.S   l_vertical
    moveq(D4, 1, 4);                                                 // MOVEQ   #1,D4
    return rts();                                                    // RTS
l_vertical:                                                          // $008B44
    moveq(D4, -1, 4);                                                // MOVEQ   #-1,D4
    return rts();                                                    // RTS
l_none:                                                              // $008B48
    moveq(D4, 0, 4);                                                 // MOVEQ   #0,D4
    return rts();                                                    // RTS
}

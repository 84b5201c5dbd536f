// grab_handle.cpp — the grab handle ($011206-$01131D): once touched, it catches the player
// when he is more than 20 pixels to its right, holds him there with his controls locked
// while he climbs within its range, and lets go on A, B or C or when its hold time runs
// out; then it is only drawn until it leaves the range.
#include "platforms/grab_handle.h"
#include "game_ram.h"   // pad1_held, joy_press, zone_push_block, player_ctrl_lock
#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj_record.h"

using namespace kit;

// $011206 obj_grab_handle: routine 0 the init, 2 the update, 4 spent ($01131E).
void obj_grab_handle() {
    moveq(D0, 0, 4);                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);              // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(grab_routines, D0)), 14);      // MOVE.W  grab_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(grab_routines, D1)), 14);   // JMP     grab_routines(PC,D1.W)
}

// $01121A obj_grab_handle_init: drawing fields, the special touch box $21 and the hold
// time of variant seconds.
void obj_grab_handle_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                   // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), grab_map, 24);        // MOVE.L  #grab_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), grab_tile_base, 16);   // MOVE.W  #$43DE,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);               // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);               // MOVE.B  #8,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);               // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), 0xE1, 16);            // MOVE.B  #$E1,$20(A0)
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                 // MOVE.B  $28(A0),D0
    mulu(D0, 60, 42);                                        // MULU.W  #60,D0
    move_w(mem_w(A0 + grab_timer), D0, 12);                  // MOVE.W  D0,$30(A0)
    return tail(entry::obj_grab_handle_update);              // (falls into the update)
}

// $011252 obj_grab_handle_update: waiting, an armed touch catches a player more than 20
// pixels right (not hurt or dying): stopped, at 20 pixels facing right, animation $11,
// controls and the zone's push locked. Holding: the timer, the climb on the physical pad
// (24 pixels above to 12 below the handle) and the release on A, B or C.
void obj_grab_handle_update() {
    lea(A1, abs_w(obj0), 8);                               // LEA     (obj0).W,A1
    tst_b(mem_b(A0 + grab_holding), 12);                   // TST.B   $32(A0)
    if (bne()) goto l_holding;                             // BNE.S   l_holding
    tst_b(mem_b(A0 + obj_touch_count), 12);                // TST.B   $21(A0)
    if (beq()) goto l_display;                             // BEQ.S   l_display
    move_w(D0, mem_w(A0 + obj_x), 12);                     // MOVE.W  $08(A0),D0
    add_w(D0, 0x14, 8);                                    // ADDI.W  #$14,D0
    cmp_w(D0, mem_w(A1 + obj_x), 12);                      // CMP.W   $08(A1),D0
    if (bcc()) goto l_display;                             // BCC.S   l_display
    clr_b(mem_b(A0 + obj_touch_count), 16);                // CLR.B   $21(A0)
    cmp_b(mem_b(A1 + obj_routine), 4, 16);                 // CMPI.B  #4,$24(A1)
    if (bcc()) goto l_display;                             // BCC.S   l_display
    clr_w(mem_w(A1 + obj_xvel), 16);                       // CLR.W   $10(A1)
    clr_w(mem_w(A1 + obj_yvel), 16);                       // CLR.W   $12(A1)
    move_w(D0, mem_w(A0 + obj_x), 12);                     // MOVE.W  $08(A0),D0
    add_w(D0, 0x14, 8);                                    // ADDI.W  #$14,D0
    move_w(mem_w(A1 + obj_x), D0, 12);                     // MOVE.W  D0,$08(A1)
    bclr(mem_b(A1 + obj_status), status_xflip, 20);        // BCLR    #0,$22(A1)
    move_b(mem_b(A1 + obj_anim_id), grab_anim_hang, 16);   // MOVE.B  #$11,$1C(A1)
    move_b(mem_b(abs_w(player_ctrl_lock)), 1, 16);         // MOVE.B  #1,(player_ctrl_lock).W
    move_b(mem_b(abs_w(zone_push_block)), 1, 16);          // MOVE.B  #1,(zone_push_block).W
    move_b(mem_b(A0 + grab_holding), 1, 16);               // MOVE.B  #1,$32(A0)
l_display:                                                 // $0112AE
    return jmp(entry::obj_goto_display_or_despawn, 10);    // BRA.W   obj_goto_display_or_despawn
l_holding:                                                 // $0112B2
    tst_w(mem_w(A0 + grab_timer), 12);                     // TST.W   $30(A0)
    if (beq()) goto l_climb;                               // BEQ.S   l_climb
    sub_w(mem_w(A0 + grab_timer), 1, 16);                  // SUBQ.W  #1,$30(A0)
    if (bne()) goto l_climb;                               // BNE.S   l_climb
    move_b(mem_b(A0 + obj_map_frame), 1, 16);              // MOVE.B  #1,$1A(A0)
    bra();                                                 // BRA.S   l_release
    goto l_release;
l_climb:                                                  // $0112C6
    move_w(D0, mem_w(A0 + obj_y), 12);                    // MOVE.W  $0C(A0),D0
    sub_w(D0, 0x18, 8);                                   // SUBI.W  #$18,D0
    btst(mem_b(abs_w(pad1_held)), 0, 16);                 // BTST    #0,(pad1_held).W
    if (beq()) goto l_down;                               // BEQ.S   l_down
    sub_w(mem_w(A1 + obj_y), 1, 16);                      // SUBQ.W  #1,$0C(A1)
    cmp_w(D0, mem_w(A1 + obj_y), 12);                     // CMP.W   $0C(A1),D0
    if (bcs()) goto l_down;                               // BCS.S   l_down
    move_w(mem_w(A1 + obj_y), D0, 12);                    // MOVE.W  D0,$0C(A1)
l_down:                                                   // $0112E4
    add_w(D0, 0x24, 8);                                   // ADDI.W  #$24,D0
    btst(mem_b(abs_w(pad1_held)), 1, 16);                 // BTST    #1,(pad1_held).W
    if (beq()) goto l_buttons;                            // BEQ.S   l_buttons
    add_w(mem_w(A1 + obj_y), 1, 16);                      // ADDQ.W  #1,$0C(A1)
    cmp_w(D0, mem_w(A1 + obj_y), 12);                     // CMP.W   $0C(A1),D0
    if (bcc()) goto l_buttons;                            // BCC.S   l_buttons
    move_w(mem_w(A1 + obj_y), D0, 12);                    // MOVE.W  D0,$0C(A1)
l_buttons:                                                // $0112FE
    moveq(D0, 0x70, 4);                                   // MOVEQ   #$70,D0
    and_b(D0, mem_b(abs_w(joy_press)), 12);               // AND.B   (joy_press).W,D0
    if (beq()) goto l_end;                                // BEQ.S   l_end
l_release:                                                // $011306
    clr_b(mem_b(A0 + obj_touch_type), 16);                // CLR.B   $20(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                // ADDQ.B  #2,$24(A0)
    clr_b(mem_b(abs_w(player_ctrl_lock)), 16);            // CLR.B   (player_ctrl_lock).W
    clr_b(mem_b(abs_w(zone_push_block)), 16);             // CLR.B   (zone_push_block).W
    clr_b(mem_b(A0 + grab_holding), 16);                  // CLR.B   $32(A0)
l_end:                                                    // $01131A
    return jmp(entry::obj_goto_display_or_despawn, 10);   // BRA.W   obj_goto_display_or_despawn
}

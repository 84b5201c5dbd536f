// catch_launcher.cpp — the catch launcher ($01509A-$015271 with its routine table at
// $0150A8; the cup offsets at $015272 and the mappings at $015292 follow): a solid launcher
// that turns through 16 directions, catches a player who pushes against its opening and
// throws him out at its firing directions.
#include "platforms/catch_launcher.h"
#include "game_ram.h"   // player_ctrl_lock
#include "objects/obj_record.h"

#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/display_or_despawn.h"
#include "objects/obj.h"

using namespace kit;

// $01509A obj_catch_launcher: routine 0 init, 2 wait, 4 the front sprite, 6 hold.
void obj_catch_launcher() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                        // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(catch_launcher_routines, D0)), 14);      // MOVE.W  catch_launcher_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(catch_launcher_routines, D1)), 14);   // JMP     catch_launcher_routines(PC,D1.W)
}

// $0150B0 obj_catch_launcher_init: one pass of the drawing set-up for the launcher itself,
// then one free-slot search for the front sprite (type $66, routine 4, the launcher's
// position, level 3, frame $10) and the same drawing set-up for it; with no free slot the
// launcher goes on alone. Last the launcher's own width, level, turning and switch.
void obj_catch_launcher_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);   // ADDQ.B  #2,$24(A0)
    move_w(D1, 1, 8);                        // MOVE.W  #1,D1
    movea_l(A1, A0, 4);                      // MOVEA.L A0,A1
    bra();                                   // BRA.W   l_drawing
    goto l_drawing;
l_front:                                                                      // $0150BE
    if (jsr(entry::obj_find_free, 0x0150BE, 0x0150C4, 20)) return;            // JSR     (obj_find_free).L
    if (bne()) goto l_launcher;                                               // BNE.W   l_launcher
    move_b(mem_b(A1 + 0), obj_id_catch_launcher, 16);                         // MOVE.B  #$66,0(A1)
    add_b(mem_b(A1 + obj_routine), 4, 16);                                    // ADDQ.B  #4,$24(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                         // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                         // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                                // MOVE.B  #3,$18(A1)
    move_b(mem_b(A1 + obj_map_frame), launcher_front_frame, 16);              // MOVE.B  #$10,$1A(A1)
l_drawing:                                                                    // $0150EA
    move_l(mem_l(A1 + obj_sprite_map), catch_launcher_map, 24);               // MOVE.L  #catch_launcher_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), catch_launcher_tile_base, 16);          // MOVE.W  #$4348,$02(A1)
    or_b(mem_b(A1 + obj_draw_flags), 4, 20);                                  // ORI.B   #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), 0x38, 16);                             // MOVE.B  #$38,$19(A1)
    if (dbf(D1)) goto l_front;                                                // DBF     D1,l_front
l_launcher:                                                                   // $015108
    move_b(mem_b(A0 + obj_draw_width), 0x30, 16);                             // MOVE.B  #$30,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                                // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + launcher_turn_dir), 1, 16);                             // MOVE.B  #1,$34(A0)
    move_b(mem_b(A0 + launcher_switch_index), mem_b(A0 + obj_variant), 20);   // MOVE.B  $28(A0),$38(A0)
    return tail(entry::obj_catch_launcher_wait);                              // (falls into the wait)
}

// $015120 obj_catch_launcher_wait: the turning step; while drawn, the solid box and the
// catch of a player pushing against it while its opening faces him (direction 14 when he
// is left of it, else 7). The caught player is locked, rolled with speed $800 and put
// halfway between where he was and the cup. Every frame ends in the range test.
void obj_catch_launcher_wait() {
    if (bsr(entry::obj_catch_launcher_turn, 0x015120, 0x015124, 18)) return;           // BSR.W   obj_catch_launcher_turn
    btst(mem_b(A0 + obj_draw_flags), draw_flag_drawn, 16);                             // BTST    #7,$01(A0)
    if (beq()) goto l_display;                                                         // BEQ.W   l_display
    moveq(D1, launcher_half_size, 4);                                                  // MOVEQ   #$30,D1
    move_w(D2, D1, 4);                                                                 // MOVE.W  D1,D2
    move_w(D3, D2, 4);                                                                 // MOVE.W  D2,D3
    add_w(D3, 1, 4);                                                                   // ADDQ.W  #1,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                                 // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x01513A, 0x015140, 20)) return;                 // JSR     (obj_solid_contact).L
    btst(mem_b(A0 + obj_status), status_player_pushing, 16);                           // BTST    #5,$22(A0)
    if (beq()) goto l_display;                                                         // BEQ.S   l_display
    lea(A1, abs_w(obj0), 8);                                                           // LEA     (obj0).W,A1
    moveq(D1, launcher_catch_left, 4);                                                 // MOVEQ   #14,D1
    move_w(D0, mem_w(A1 + obj_x), 12);                                                 // MOVE.W  $08(A1),D0
    cmp_w(D0, mem_w(A0 + obj_x), 12);                                                  // CMP.W   $08(A0),D0
    if (bcs()) goto l_wanted;                                                          // BCS.S   l_wanted
    moveq(D1, launcher_catch_right, 4);                                                // MOVEQ   #7,D1
l_wanted:                                                                              // $01515A
    cmp_b(D1, mem_b(A0 + obj_map_frame), 12);                                          // CMP.B   $1A(A0),D1
    if (bne()) goto l_display;                                                         // BNE.S   l_display
    move_b(mem_b(A0 + launcher_catch_frame), D1, 12);                                  // MOVE.B  D1,$32(A0)
    add_b(mem_b(A0 + obj_routine), 4, 16);                                             // ADDQ.B  #4,$24(A0)
    move_b(mem_b(abs_w(player_ctrl_lock)), 1, 16);                                     // MOVE.B  #1,(player_ctrl_lock).W
    move_b(mem_b(A1 + obj_anim_id), player_anim_rolled, 16);                           // MOVE.B  #2,$1C(A1)
    move_w(mem_w(A1 + obj_inertia), launcher_throw_speed, 16);                         // MOVE.W  #$800,$14(A1)
    move_w(mem_w(A1 + obj_xvel), 0, 16);                                               // MOVE.W  #0,$10(A1)
    move_w(mem_w(A1 + obj_yvel), 0, 16);                                               // MOVE.W  #0,$12(A1)
    bclr(mem_b(A0 + obj_status), status_player_pushing, 20);                           // BCLR    #5,$22(A0)
    bclr(mem_b(A1 + obj_status), player_status_pushing, 20);                           // BCLR    #5,$22(A1)
    bset(mem_b(A1 + obj_status), player_status_in_air, 20);                            // BSET    #1,$22(A1)
    move_w(D2, mem_w(A1 + obj_x), 12);                                                 // MOVE.W  $08(A1),D2
    move_w(D3, mem_w(A1 + obj_y), 12);                                                 // MOVE.W  $0C(A1),D3
    if (bsr(entry::obj_catch_launcher_place_player, 0x0151A0, 0x0151A4, 18)) return;   // BSR.W   obj_catch_launcher_place_player
    add_w(mem_w(A1 + obj_x), D2, 16);                                                  // ADD.W   D2,$08(A1)
    add_w(mem_w(A1 + obj_y), D3, 16);                                                  // ADD.W   D3,$0C(A1)
    asr_w(mem_w(A1 + obj_x), 1, 16);                                                   // ASR     $08(A1)
    asr_w(mem_w(A1 + obj_y), 1, 16);                                                   // ASR     $0C(A1)
l_display:                                                                             // $0151B4
    return tail(entry::obj_goto_display_or_despawn_0151B4);                            // (falls into obj_goto_display_or_despawn)
}

// $0151B8 obj_catch_launcher_hold: at direction 4 or 7, unless it is the direction of the
// catch, the player is let go: straight down at 4, down and right at 7, control given
// back. Then the turning step and the player at the cup (in the frame of the throw too).
void obj_catch_launcher_hold() {
    lea(A1, abs_w(obj0), 8);                                                           // LEA     (obj0).W,A1
    move_b(D0, mem_b(A0 + obj_map_frame), 12);                                         // MOVE.B  $1A(A0),D0
    cmp_b(D0, launcher_fire_down, 8);                                                  // CMPI.B  #4,D0
    if (beq()) goto l_fire;                                                            // BEQ.S   l_fire
    cmp_b(D0, launcher_fire_down_right, 8);                                            // CMPI.B  #7,D0
    if (bne()) goto l_turn;                                                            // BNE.S   l_turn
l_fire:                                                                                // $0151CC
    cmp_b(D0, mem_b(A0 + launcher_catch_frame), 12);                                   // CMP.B   $32(A0),D0
    if (beq()) goto l_turn;                                                            // BEQ.S   l_turn
    clr_w(mem_w(A1 + obj_xvel), 16);                                                   // CLR.W   $10(A1)
    move_w(mem_w(A1 + obj_yvel), launcher_throw_speed, 16);                            // MOVE.W  #$800,$12(A1)
    cmp_b(D0, launcher_fire_down, 8);                                                  // CMPI.B  #4,D0
    if (beq()) goto l_release;                                                         // BEQ.S   l_release
    move_w(mem_w(A1 + obj_xvel), launcher_throw_speed, 16);                            // MOVE.W  #$800,$10(A1)
    move_w(mem_w(A1 + obj_yvel), launcher_throw_speed, 16);                            // MOVE.W  #$800,$12(A1)
l_release:                                                                             // $0151EE
    clr_b(mem_b(abs_w(player_ctrl_lock)), 16);                                         // CLR.B   (player_ctrl_lock).W
    sub_b(mem_b(A0 + obj_routine), 4, 16);                                             // SUBQ.B  #4,$24(A0)
l_turn:                                                                                // $0151F6
    if (bsr(entry::obj_catch_launcher_turn, 0x0151F6, 0x0151F8, 18)) return;           // BSR.S   obj_catch_launcher_turn
    if (bsr(entry::obj_catch_launcher_place_player, 0x0151F8, 0x0151FA, 18)) return;   // BSR.S   obj_catch_launcher_place_player
    return jmp(entry::obj_display_or_despawn, 12);                                     // JMP     (obj_display_or_despawn).L
}

// $015200 obj_catch_launcher_turn: the switch byte reverses the turning once each time it
// becomes non-zero; every 8th frame the direction steps by the turning (modulo 16).
void obj_catch_launcher_turn() {
    moveq(D0, 0, 4);                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + launcher_switch_index), 12);   // MOVE.B  $38(A0),D0
    lea(A2, abs_w(switch_flags), 8);                     // LEA     (switch_flags).W,A2
    tst_b(mem_b(idx_w(A2, D0)), 14);                     // TST.B   0(A2,D0.W)
    if (beq()) goto l_off;                               // BEQ.S   l_off
    tst_b(mem_b(A0 + launcher_switch_seen), 12);         // TST.B   $36(A0)
    if (bne()) goto l_step;                              // BNE.S   l_step
    neg_b(mem_b(A0 + launcher_turn_dir), 16);            // NEG.B   $34(A0)
    move_b(mem_b(A0 + launcher_switch_seen), 1, 16);     // MOVE.B  #1,$36(A0)
    bra();                                               // BRA.W   l_step
    goto l_step;
l_off:                                                              // $015224
    move_b(mem_b(A0 + launcher_switch_seen), 0, 16);                // MOVE.B  #0,$36(A0)
l_step:                                                             // $01522A
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);                       // SUBQ.B  #1,$1E(A0)
    if (bpl()) goto l_ret;                                          // BPL.S   l_ret
    move_b(mem_b(A0 + obj_anim_timer), launcher_turn_frames, 16);   // MOVE.B  #7,$1E(A0)
    move_b(D0, mem_b(A0 + obj_map_frame), 12);                      // MOVE.B  $1A(A0),D0
    add_b(D0, mem_b(A0 + launcher_turn_dir), 12);                   // ADD.B   $34(A0),D0
    and_b(D0, 0x0F, 8);                                             // ANDI.B  #$F,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);                      // MOVE.B  D0,$1A(A0)
l_ret:                                                              // $015246
    return rts();                                                   // RTS
}

// $015248 obj_catch_launcher_place_player: the player's x and y words at the launcher's
// plus the cup offset of its direction (his fractions stay).
void obj_catch_launcher_place_player() {
    lea(A1, abs_w(obj0), 8);                        // LEA     (obj0).W,A1
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_map_frame), 12);      // MOVE.B  $1A(A0),D0
    add_w(D0, D0, 4);                               // ADD.W   D0,D0
    lea(A2, idx_w(launcher_cup_offsets, D0), 12);   // LEA     launcher_cup_offsets(PC,D0.W),A2
    move_b(D0, mem_b(postinc(A2)), 8);              // MOVE.B  (A2)+,D0
    ext_w(D0, 4);                                   // EXT.W   D0
    add_w(D0, mem_w(A0 + obj_x), 12);               // ADD.W   $08(A0),D0
    move_w(mem_w(A1 + obj_x), D0, 12);              // MOVE.W  D0,$08(A1)
    move_b(D0, mem_b(postinc(A2)), 8);              // MOVE.B  (A2)+,D0
    ext_w(D0, 4);                                   // EXT.W   D0
    add_w(D0, mem_w(A0 + obj_y), 12);               // ADD.W   $0C(A0),D0
    move_w(mem_w(A1 + obj_y), D0, 12);              // MOVE.W  D0,$0C(A1)
    return rts();                                   // RTS
}

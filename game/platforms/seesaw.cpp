// seesaw.cpp — the seesaw, type $5E ($01163C-$011937; its tables and mappings follow): a
// board that tilts toward the player standing on it, and the weight ball it creates,
// thrown up when the player lands on the raised end and launching him when it comes
// down on the raised end while he stands on the board.
#include "platforms/seesaw.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"
#include "system/services.h"   // snd_request_b
#include "system/startup.h"

using namespace kit;

namespace {

// Whether the range test of the main routine deletes the ball in A0 this frame: on the
// board's centre x, which a ball not yet set up (routine 6) still has as its own x.
bool seesaw_out_of_range(u32 routine) {
    const u32 field = routine == 6 ? obj_x : seesaw_centre_x;
    const u32 column = bus_read16(A0.l() + field) & 0xFF80u;
    const u32 camera = (bus_read16(scrl) - 0x80u) & 0xFF80u;
    const u32 d = (column - camera) & 0xFFFFu;
    return d > obj_despawn_distance;   // a negative difference is above $280 too
}

// A2 = the height table of the board's frame: the level board for frame 1, else the
// tilted one (mirrored for frame 2 by the x-flip bit).
void seesaw_heights() {
    lea(A2, seesaw_heights_tilted, 12);       // LEA     (seesaw_heights_tilted).L,A2
    btst(mem_b(A0 + obj_map_frame), 0, 16);   // BTST    #0,$1A(A0)
    if (beq()) return;                        // BEQ.S   l_end
    lea(A2, seesaw_heights_level, 12);        // LEA     (seesaw_heights_level).L,A2
}

}   // namespace

// $01163C obj_seesaw: the routine of `routine` for board and ball, then the range test on
// the board's centre x (a negative column difference deletes too). A ball whose board
// has gone out of range in this frame (the board runs first, and was deleted) leaves the
// board's slot alone: it skips its routine and is deleted by the same test.
void obj_seesaw() {
    moveq(D0, 0, 4);                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);             // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(seesaw_routines, D0)), 14);   // MOVE.W  seesaw_routines(PC,D0.W),D1
    // (native only, not in the game: a ball (routine 6 and up) that the range test after its
    // routine deletes skips that routine: its board, on the same centre x, has gone out of
    // range and been deleted before it, and the routine would read and write the board's
    // slot; changes: flow -> l_range, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFF03F, memory $FFF700-$FFF701, memory $FFFB00-$FFFB3F, memory
    // $FFFD00-$FFFE3F, memory $FFFFC0-$FFFFFF, D0-D6, A0-A4, A7)
    if (kit_departs(D0.w() >= 6 && seesaw_out_of_range(D0.w()))) goto l_range;
    if (jsr_dyn(addr(idx_w(seesaw_routines, D1)), 0x011646, 0x01164A, 22)) return;   // JSR     seesaw_routines(PC,D1.W)
l_range:                                                                             // $01164A
    move_w(D0, mem_w(A0 + seesaw_centre_x), 12);                                     // MOVE.W  $30(A0),D0
    and_w(D0, 0xFF80, 8);                                                            // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                              // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                              // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                            // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                                // SUB.W   D1,D0
    if (bmi()) return tail(entry::obj_delete);                                       // BMI.W   obj_delete
    cmp_w(D0, obj_despawn_distance, 8);                                              // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);                                       // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);                                        // BRA.W   obj_queue_display
}

// $01167C obj_seesaw_init: the board's drawing fields and centre; a board of variant 0
// creates its ball in a slot after its own (type $5E, routine 6, the board's position
// and status, the board's address at +$3C); an x-flipped board starts at frame 2.
void obj_seesaw_init() {
    move_b(mem_b(A0 + obj_routine), 2, 16);                                // MOVE.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), seesaw_map, 24);                    // MOVE.L  #seesaw_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), seesaw_tile_base, 16);               // MOVE.W  #$374,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                               // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                             // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x30, 16);                          // MOVE.B  #$30,$19(A0)
    move_w(mem_w(A0 + seesaw_centre_x), mem_w(A0 + obj_x), 20);            // MOVE.W  $08(A0),$30(A0)
    tst_b(mem_b(A0 + obj_variant), 12);                                    // TST.B   $28(A0)
    if (bne()) goto l_board;                                               // BNE.S   l_board
    if (jsr(entry::obj_find_free_after, 0x0116AE, 0x0116B2, 18)) return;   // BSR.W   obj_find_free_after
    if (bne()) goto l_board;                                               // BNE.S   l_board
    move_b(mem_b(A1 + obj_id), obj_id_seesaw, 12);                         // MOVE.B  #$5E,(A1)
    add_b(mem_b(A1 + obj_routine), 6, 16);                                 // ADDQ.B  #6,$24(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_status), mem_b(A0 + obj_status), 20);            // MOVE.B  $22(A0),$22(A1)
    move_l(mem_l(A1 + seesaw_board), A0, 16);                              // MOVE.L  A0,$3C(A1)
l_board:                                                                   // $0116D2
    btst(mem_b(A0 + obj_status), status_xflip, 16);                        // BTST    #0,$22(A0)
    if (beq()) goto l_tilt;                                                // BEQ.S   l_tilt
    move_b(mem_b(A0 + obj_map_frame), 2, 16);                              // MOVE.B  #2,$1A(A0)
l_tilt:                                                                    // $0116E0
    move_b(mem_b(A0 + seesaw_tilt), mem_b(A0 + obj_map_frame), 20);        // MOVE.B  $1A(A0),$3A(A0)
    return tail(entry::obj_seesaw_idle);                                   // (falls into the idle routine)
}

// $0116E6 obj_seesaw_idle: one tilt step toward +$3A, the player's yvel kept as the
// landing speed, then the sloped landing test.
void obj_seesaw_idle() {
    move_b(D1, mem_b(A0 + seesaw_tilt), 12);                                 // MOVE.B  $3A(A0),D1
    if (jsr(entry::obj_seesaw_step_frame, 0x0116EA, 0x0116EE, 18)) return;   // BSR.W   obj_seesaw_step_frame
    seesaw_heights();
    lea(A1, abs_w(obj0), 8);                                                      // LEA     (obj0).W,A1
    move_w(mem_w(A0 + seesaw_rider_yvel), mem_w(A1 + obj_yvel), 20);              // MOVE.W  $12(A1),$38(A0)
    move_w(D1, 0x30, 8);                                                          // MOVE.W  #$30,D1
    if (jsr(entry::platform_check_land_sloped, 0x011710, 0x011716, 20)) return;   // JSR     (platform_check_land_sloped).L
    return rts();                                                                 // RTS
}

// $011718 obj_seesaw_ridden: tilt toward the player's side, the leave test, then the
// player carried on the sloped top.
void obj_seesaw_ridden() {
    if (jsr(entry::obj_seesaw_tilt_to_player, 0x011718, 0x01171C, 18)) return;   // BSR.W   obj_seesaw_tilt_to_player
    seesaw_heights();
    move_w(D1, 0x30, 8);                                                            // MOVE.W  #$30,D1
    if (jsr(entry::platform_check_leave, 0x011734, 0x01173A, 20)) return;           // JSR     (platform_check_leave).L
    move_w(D1, 0x30, 8);                                                            // MOVE.W  #$30,D1
    move_w(D2, mem_w(A0 + obj_x), 12);                                              // MOVE.W  $08(A0),D2
    if (jsr(entry::platform_carry_player_sloped, 0x011742, 0x011748, 20)) return;   // JSR     (platform_carry_player_sloped).L
    return rts();                                                                   // RTS
}

// $01174A obj_seesaw_tilt_to_player: target frame 0 with the player right of the centre,
// 2 left of it, 1 within 8 pixels; then the tilt step.
void obj_seesaw_tilt_to_player() {
    moveq(D1, 2, 4);                                        // MOVEQ   #2,D1
    lea(A1, abs_w(obj0), 8);                                // LEA     (obj0).W,A1
    move_w(D0, mem_w(A0 + obj_x), 12);                      // MOVE.W  $08(A0),D0
    sub_w(D0, mem_w(A1 + obj_x), 12);                       // SUB.W   $08(A1),D0
    if (bcc()) goto l_near_test;                            // BCC.S   l_near_test
    neg_w(D0, 4);                                           // NEG.W   D0
    moveq(D1, 0, 4);                                        // MOVEQ   #0,D1
l_near_test:                                                // $01175E
    cmp_w(D0, 8, 8);                                        // CMPI.W  #8,D0
    if (bcc()) return tail(entry::obj_seesaw_step_frame);   // BCC.S   obj_seesaw_step_frame
    moveq(D1, 1, 4);                                        // MOVEQ   #1,D1
    return tail(entry::obj_seesaw_step_frame);              // (falls into the tilt step)
}

// $011766 obj_seesaw_step_frame: map_frame one step toward D1 (recorded in +$3A), drawn
// x-flipped exactly at frame 2; nothing when it is there already.
void obj_seesaw_step_frame() {
    move_b(D0, mem_b(A0 + obj_map_frame), 12);               // MOVE.B  $1A(A0),D0
    cmp_b(D0, D1, 4);                                        // CMP.B   D1,D0
    if (beq()) goto l_done;                                  // BEQ.S   l_done
    if (bcc()) goto l_step;                                  // BCC.S   l_step
    add_b(D0, 2, 4);                                         // ADDQ.B  #2,D0
l_step:                                                      // $011772
    sub_b(D0, 1, 4);                                         // SUBQ.B  #1,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);               // MOVE.B  D0,$1A(A0)
    move_b(mem_b(A0 + seesaw_tilt), D1, 12);                 // MOVE.B  D1,$3A(A0)
    bclr(mem_b(A0 + obj_draw_flags), draw_flag_xflip, 20);   // BCLR    #0,$01(A0)
    btst(mem_b(A0 + obj_map_frame), 1, 16);                  // BTST    #1,$1A(A0)
    if (beq()) goto l_done;                                  // BEQ.S   l_done
    bset(mem_b(A0 + obj_draw_flags), draw_flag_xflip, 20);   // BSET    #0,$01(A0)
l_done:                                                      // $011790
    return rts();                                            // RTS
}

// $011792 obj_seesaw_ball_init: the ball's drawing fields and harmful touch; it rests on
// the right end, or on the left end (+$3A = 2) for an x-flipped board.
void obj_seesaw_ball_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                          // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), seesaw_ball_map, 24);        // MOVE.L  #seesaw_ball_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), seesaw_ball_tile_base, 16);   // MOVE.W  #$4F0,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                        // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                      // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), 0x8B, 16);                   // MOVE.B  #$8B,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x0C, 16);                   // MOVE.B  #$C,$19(A0)
    move_w(mem_w(A0 + seesaw_centre_x), mem_w(A0 + obj_x), 20);     // MOVE.W  $08(A0),$30(A0)
    add_w(mem_w(A0 + obj_x), 0x28, 20);                             // ADDI.W  #$28,$08(A0)
    move_w(mem_w(A0 + seesaw_board_y), mem_w(A0 + obj_y), 20);      // MOVE.W  $0C(A0),$34(A0)
    move_b(mem_b(A0 + obj_map_frame), 1, 16);                       // MOVE.B  #1,$1A(A0)
    btst(mem_b(A0 + obj_status), status_xflip, 16);                 // BTST    #0,$22(A0)
    if (beq()) return tail(entry::obj_seesaw_ball_rest);            // BEQ.S   obj_seesaw_ball_rest
    sub_w(mem_w(A0 + obj_x), 0x50, 20);                             // SUBI.W  #$50,$08(A0)
    move_b(mem_b(A0 + seesaw_tilt), 2, 16);                         // MOVE.B  #2,$3A(A0)
    return tail(entry::obj_seesaw_ball_rest);                       // (falls into the rest)
}

// $0117E8 obj_seesaw_ball_rest: when the board's target differs from the ball's end, the
// throw (by 1: the weak one; by 2: the strong one, stronger when the player landed at $A00
// or more) toward the other end, and on into the flight; else the ball sits on its end.
void obj_seesaw_ball_rest() {
    movea_l(A1, mem_l(A0 + seesaw_board), 16);         // MOVEA.L $3C(A0),A1
    moveq(D0, 0, 4);                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + seesaw_tilt), 12);           // MOVE.B  $3A(A0),D0
    sub_b(D0, mem_b(A1 + seesaw_tilt), 12);            // SUB.B   $3A(A1),D0
    if (beq()) goto l_on_board;                        // BEQ.S   l_on_board
    if (bcc()) goto l_launch;                          // BCC.S   l_launch
    neg_b(D0, 4);                                      // NEG.B   D0
l_launch:                                              // $0117FC
    move_w(D1, -0x818, 8);                             // MOVE.W  #-$818,D1
    move_w(D2, -0x114, 8);                             // MOVE.W  #-$114,D2
    cmp_b(D0, 1, 8);                                   // CMPI.B  #1,D0
    if (beq()) goto l_speeds;                          // BEQ.S   l_speeds
    move_w(D1, -0xAF0, 8);                             // MOVE.W  #-$AF0,D1
    move_w(D2, -0xCC, 8);                              // MOVE.W  #-$CC,D2
    cmp_w(mem_w(A1 + seesaw_rider_yvel), 0xA00, 16);   // CMPI.W  #$A00,$38(A1)
    if (blt()) goto l_speeds;                          // BLT.S   l_speeds
    move_w(D1, -0xE00, 8);                             // MOVE.W  #-$E00,D1
    move_w(D2, -0xA0, 8);                              // MOVE.W  #-$A0,D2
l_speeds:                                              // $011822
    move_w(mem_w(A0 + obj_yvel), D1, 12);              // MOVE.W  D1,$12(A0)
    move_w(mem_w(A0 + obj_xvel), D2, 12);              // MOVE.W  D2,$10(A0)
    move_w(D0, mem_w(A0 + obj_x), 12);                 // MOVE.W  $08(A0),D0
    sub_w(D0, mem_w(A0 + seesaw_centre_x), 12);        // SUB.W   $30(A0),D0
    if (bcc()) goto l_fly;                             // BCC.S   l_fly
    neg_w(mem_w(A0 + obj_xvel), 16);                   // NEG.W   $10(A0)
l_fly:                                                 // $011838
    add_b(mem_b(A0 + obj_routine), 2, 16);             // ADDQ.B  #2,$24(A0)
    return jmp(entry::obj_seesaw_ball_flight, 10);     // BRA.S   obj_seesaw_ball_flight
l_on_board:                                            // $01183E
    moveq(D0, 0, 4);                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A1 + obj_map_frame), 12);         // MOVE.B  $1A(A1),D0
    move_w(D2, 0x28, 8);                               // MOVE.W  #$28,D2
    move_w(D1, mem_w(A0 + obj_x), 12);                 // MOVE.W  $08(A0),D1
    sub_w(D1, mem_w(A0 + seesaw_centre_x), 12);        // SUB.W   $30(A0),D1
    if (bcc()) goto l_board_side;                      // BCC.S   l_board_side
    neg_w(D2, 4);                                      // NEG.W   D2
    add_w(D0, 2, 4);                                   // ADDQ.W  #2,D0
l_board_side:                                          // $011856
    add_w(D0, D0, 4);                                  // ADD.W   D0,D0
    move_w(D1, mem_w(A0 + seesaw_board_y), 12);        // MOVE.W  $34(A0),D1
    lea(A2, seesaw_ball_offsets, 12);                  // LEA     (seesaw_ball_offsets).L,A2
    add_w(D1, mem_w(idx_w(A2, D0)), 14);               // ADD.W   (A2,D0.W),D1
    move_w(mem_w(A0 + obj_y), D1, 12);                 // MOVE.W  D1,$0C(A0)
    add_w(D2, mem_w(A0 + seesaw_centre_x), 12);        // ADD.W   $30(A0),D2
    move_w(mem_w(A0 + obj_x), D2, 12);                 // MOVE.W  D2,$08(A0)
    clr_w(mem_w(A0 + (obj_y + 2)), 16);                // CLR.W   $0E(A0)
    clr_w(mem_w(A0 + obj_screen_y), 16);               // CLR.W   $0A(A0)
    return rts();                                      // RTS
}

// $01187C obj_seesaw_ball_flight: rising, gravity twice a frame while within $2F pixels
// above the board's y; falling, once, until the ball reaches the rest height of the end
// below it, then the landing with D1 = that end's frame.
void obj_seesaw_ball_flight() {
    tst_w(mem_w(A0 + obj_yvel), 12);                                 // TST.W   $12(A0)
    if (bpl()) goto l_falling;                                       // BPL.S   l_falling
    if (jsr(entry::obj_move_fall, 0x011882, 0x011888, 20)) return;   // JSR     (obj_move_fall).L
    move_w(D0, mem_w(A0 + seesaw_board_y), 12);                      // MOVE.W  $34(A0),D0
    sub_w(D0, 0x2F, 8);                                              // SUBI.W  #$2F,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                // CMP.W   $0C(A0),D0
    if (bgt()) goto l_done;                                          // BGT.S   l_done
    if (jsr(entry::obj_move_fall, 0x011896, 0x01189C, 20)) return;   // JSR     (obj_move_fall).L
l_done:                                                              // $01189C
    return rts();                                                    // RTS
l_falling:                                                           // $01189E
    if (jsr(entry::obj_move_fall, 0x01189E, 0x0118A4, 20)) return;   // JSR     (obj_move_fall).L
    movea_l(A1, mem_l(A0 + seesaw_board), 16);                       // MOVEA.L $3C(A0),A1
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A1 + obj_map_frame), 12);                       // MOVE.B  $1A(A1),D0
    move_w(D1, mem_w(A0 + obj_x), 12);                               // MOVE.W  $08(A0),D1
    sub_w(D1, mem_w(A0 + seesaw_centre_x), 12);                      // SUB.W   $30(A0),D1
    if (bcc()) goto l_board_side;                                    // BCC.S   l_board_side
    add_w(D0, 2, 4);                                                 // ADDQ.W  #2,D0
l_board_side:                                                        // $0118BA
    add_w(D0, D0, 4);                                                // ADD.W   D0,D0
    lea(A2, seesaw_ball_offsets, 8);                                 // LEA     seesaw_ball_offsets(PC),A2
    move_w(D1, mem_w(A0 + seesaw_board_y), 12);                      // MOVE.W  $34(A0),D1
    add_w(D1, mem_w(idx_w(A2, D0)), 14);                             // ADD.W   (A2,D0.W),D1
    cmp_w(D1, mem_w(A0 + obj_y), 12);                                // CMP.W   $0C(A0),D1
    if (bgt()) goto l_done;                                          // BGT.S   l_done
    moveq(D1, 0, 4);                                                 // MOVEQ   #0,D1
    tst_w(mem_w(A0 + obj_xvel), 12);                                 // TST.W   $10(A0)
    if (bpl()) return tail(entry::obj_seesaw_ball_land);             // BPL.S   obj_seesaw_ball_land
    moveq(D1, 2, 4);                                                 // MOVEQ   #2,D1
    return tail(entry::obj_seesaw_ball_land);                        // (falls into the landing)
}

// $0118D8 obj_seesaw_ball_land: board and ball take the landing end D1 as their target;
// when the board was not down at that end and the player stood on it, he is launched
// with minus the ball's falling speed (in the air, animation $10, sound $CC) and the
// board is free again. The ball stops and rests.
void obj_seesaw_ball_land() {
    move_b(mem_b(A1 + seesaw_tilt), D1, 12);                         // MOVE.B  D1,$3A(A1)
    move_b(mem_b(A0 + seesaw_tilt), D1, 12);                         // MOVE.B  D1,$3A(A0)
    cmp_b(D1, mem_b(A1 + obj_map_frame), 12);                        // CMP.B   $1A(A1),D1
    if (beq()) goto l_stop;                                          // BEQ.S   l_stop
    bclr(mem_b(A1 + obj_status), status_player_standing, 20);        // BCLR    #3,$22(A1)
    if (beq()) goto l_stop;                                          // BEQ.S   l_stop
    clr_b(mem_b(A1 + obj_routine2), 16);                             // CLR.B   $25(A1)
    move_b(mem_b(A1 + obj_routine), 2, 16);                          // MOVE.B  #2,$24(A1)
    lea(A2, abs_w(obj0), 8);                                         // LEA     (obj0).W,A2
    move_w(mem_w(A2 + obj_yvel), mem_w(A0 + obj_yvel), 20);          // MOVE.W  $12(A0),$12(A2)
    neg_w(mem_w(A2 + obj_yvel), 16);                                 // NEG.W   $12(A2)
    bset(mem_b(A2 + obj_status), player_status_in_air, 20);          // BSET    #1,$22(A2)
    bclr(mem_b(A2 + obj_status), player_status_on_object, 20);       // BCLR    #3,$22(A2)
    clr_b(mem_b(A2 + obj_jump_flag), 16);                            // CLR.B   $3C(A2)
    move_b(mem_b(A2 + obj_anim_id), seesaw_anim_launch, 16);         // MOVE.B  #$10,$1C(A2)
    move_b(mem_b(A2 + obj_routine), 2, 16);                          // MOVE.B  #2,$24(A2)
    move_w(D0, sound_seesaw_launch, 8);                              // MOVE.W  #$CC,D0
    if (jsr(entry::snd_request_b, 0x011926, 0x01192C, 20)) return;   // JSR     (snd_request_b).L
l_stop:                                                              // $01192C
    clr_w(mem_w(A0 + obj_xvel), 16);                                 // CLR.W   $10(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                 // CLR.W   $12(A0)
    sub_b(mem_b(A0 + obj_routine), 2, 16);                           // SUBQ.B  #2,$24(A0)
    return tail(entry::game_shared_rts_011938);                      // (falls into the return at $011938)
}

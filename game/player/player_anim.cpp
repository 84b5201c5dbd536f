// player_anim.cpp — the player's animation interpreter and the streaming of the frame's
// tiles into the art buffer that the V-interrupt sends to video memory.
#include "game_ram.h"   // player_art_buffer, player_art_pending
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player_frame.h"
#include "system/startup.h"

using namespace kit;

// ---- Animation ----------------------------------------------------------------------------------

// draw_flags bits 0-1 = status bit 0 (x-flip when facing left, no y-flip).
static void player_anim_face() {
    move_b(D1, mem_b(A0 + obj_status), 12);                  // MOVE.B  $22(A0),D1
    and_b(D1, 1, 8);                                         // ANDI.B  #1,D1
    and_b(mem_b(A0 + obj_draw_flags), anim_flip_mask, 20);   // ANDI.B  #$FC,1(A0)
    or_b(mem_b(A0 + obj_draw_flags), D1, 16);                // OR.B    D1,1(A0)
}

// D2 = the ground speed's magnitude (inertia negated when negative).
static void player_anim_speed() {
    move_w(D2, mem_w(A0 + obj_inertia), 12);   // MOVE.W  $14(A0),D2
    if (bpl()) return;                         // BPL.S   l_positive
    neg_w(D2, 4);                              // NEG.W   D2
}

// $0139C4 player_animate: a new anim_id restarts its script (step and timer 0); a
// fixed-time script sets the flips from the facing and steps when its timer runs out,
// a speed-mode script goes on in player_anim_by_speed.
void player_animate() {
    lea(A1, player_anim_table, 12);                        // LEA     (player_anim_table).L,A1
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_anim_id), 12);               // MOVE.B  $1C(A0),D0
    cmp_b(D0, mem_b(A0 + obj_anim_prev), 12);              // CMP.B   $1D(A0),D0
    if (beq()) goto l_script;                              // BEQ.S   l_script
    move_b(mem_b(A0 + obj_anim_prev), D0, 12);             // MOVE.B  D0,$1D(A0)
    move_b(mem_b(A0 + obj_anim_step), 0, 16);              // MOVE.B  #0,$1B(A0)
    move_b(mem_b(A0 + obj_anim_timer), 0, 16);             // MOVE.B  #0,$1E(A0)
l_script:                                                  // $0139E6
    add_w(D0, D0, 4);                                      // ADD.W   D0,D0
    adda_w(A1, mem_w(idx_w(A1, D0)), 18);                  // ADDA.W  0(A1,D0.W),A1
    move_b(D0, mem_b(A1), 8);                              // MOVE.B  (A1),D0
    if (bmi()) return tail(entry::player_anim_by_speed);   // BMI.S   player_anim_by_speed
    player_anim_face();
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);                // SUBQ.B  #1,$1E(A0)
    if (bpl()) return tail(entry::game_shared_rts_013A20);   // BPL.S   game_shared_rts_013A20
    move_b(mem_b(A0 + obj_anim_timer), D0, 12);              // MOVE.B  D0,$1E(A0)
    return tail(entry::player_anim_step);                    // (falls into player_anim_step)
}

// $013A0C player_anim_step: D0 = script[1 + anim_step]; a command byte ($80 and above)
// goes to player_anim_command, a frame to player_anim_show.
void player_anim_step() {
    moveq(D1, 0, 4);                                      // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_anim_step), 12);            // MOVE.B  $1B(A0),D1
    move_b(D0, mem_b(idx_w(A1, D1, 1)), 14);              // MOVE.B  1(A1,D1.W),D0
    if (bmi()) return tail(entry::player_anim_command);   // BMI.S   player_anim_command
    return tail(entry::player_anim_show);                 // (falls into player_anim_show)
}

// $013A18 player_anim_show: map_frame = D0, one step on.
void player_anim_show() {
    move_b(mem_b(A0 + obj_map_frame), D0, 12);    // MOVE.B  D0,$1A(A0)
    add_b(mem_b(A0 + obj_anim_step), 1, 16);      // ADDQ.B  #1,$1B(A0)
    return tail(entry::game_shared_rts_013A20);   // (falls into game_shared_rts_013A20)
}

// $013A22 player_anim_command: $FF restarts the script, $FE n goes back n bytes, $FD a
// switches anim_id to a (shown from the next call); other commands hold the frame.
void player_anim_command() {
    add_b(D0, 1, 4);                                                // ADDQ.B  #1,D0
    if (bne()) goto l_not_restart;                                  // BNE.S   l_not_restart
    move_b(mem_b(A0 + obj_anim_step), 0, 16);                       // MOVE.B  #0,$1B(A0)
    move_b(D0, mem_b(A1 + 1), 12);                                  // MOVE.B  1(A1),D0
    return jmp(entry::player_anim_show, 10);                        // BRA.S   player_anim_show
l_not_restart:                                                      // $013A32
    add_b(D0, 1, 4);                                                // ADDQ.B  #1,D0
    if (bne()) goto l_not_back;                                     // BNE.S   l_not_back
    move_b(D0, mem_b(idx_w(A1, D1, 2)), 14);                        // MOVE.B  2(A1,D1.W),D0
    sub_b(mem_b(A0 + obj_anim_step), D0, 16);                       // SUB.B   D0,$1B(A0)
    sub_b(D1, D0, 4);                                               // SUB.B   D0,D1
    move_b(D0, mem_b(idx_w(A1, D1, 1)), 14);                        // MOVE.B  1(A1,D1.W),D0
    return jmp(entry::player_anim_show, 10);                        // BRA.S   player_anim_show
l_not_back:                                                         // $013A46
    add_b(D0, 1, 4);                                                // ADDQ.B  #1,D0
    if (bne()) goto l_done;                                         // BNE.S   l_done
    move_b(mem_b(A0 + obj_anim_id), mem_b(idx_w(A1, D1, 2)), 22);   // MOVE.B  2(A1,D1.W),$1C(A0)
l_done:                                                             // $013A50
    return rts();                                                   // RTS
}

// $013A52 player_anim_by_speed: when the timer runs out, byte 0 $FF walks or runs (frame
// set and flips by the surface angle, script and time by the ground speed), $FE rolls,
// and any other value pushes (also the walk while status bit 5 is set).
void player_anim_by_speed() {
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);                  // SUBQ.B  #1,$1E(A0)
    if (bpl()) return tail(entry::game_shared_rts_013A20);     // BPL.S   game_shared_rts_013A20
    add_b(D0, 1, 4);                                           // ADDQ.B  #1,D0
    if (bne()) goto l_roll;                                    // BNE.W   l_roll
    moveq(D1, 0, 4);                                           // MOVEQ   #0,D1
    move_b(D0, mem_b(A0 + obj_angle), 12);                     // MOVE.B  $26(A0),D0
    move_b(D2, mem_b(A0 + obj_status), 12);                    // MOVE.B  $22(A0),D2
    and_b(D2, 1, 8);                                           // ANDI.B  #1,D2
    if (bne()) goto l_facing;                                  // BNE.S   l_facing
    not_b(D0, 4);                                              // NOT.B   D0
l_facing:                                                      // $013A70
    add_b(D0, anim_angle_round, 8);                            // ADDI.B  #$10,D0
    if (bpl()) goto l_upright;                                 // BPL.S   l_upright
    moveq(D1, anim_flip_both, 4);                              // MOVEQ   #3,D1
l_upright:                                                     // $013A78
    and_b(mem_b(A0 + obj_draw_flags), anim_flip_mask, 20);     // ANDI.B  #$FC,1(A0)
    eor_b(D2, D1, 4);                                          // EOR.B   D1,D2
    or_b(mem_b(A0 + obj_draw_flags), D2, 16);                  // OR.B    D2,1(A0)
    btst(mem_b(A0 + obj_status), player_status_pushing, 16);   // BTST    #5,$22(A0)
    if (bne()) goto l_push;                                    // BNE.W   l_push
    lsr_b(D0, 4, 14);                                          // LSR.B   #4,D0
    and_b(D0, anim_frame_set_mask, 8);                         // ANDI.B  #6,D0
    player_anim_speed();
    lea(A1, player_script_run, 12);                                     // LEA     (player_script_run).L,A1
    cmp_w(D2, anim_run_speed, 8);                                       // CMPI.W  #$600,D2
    if (bcc()) goto l_running;                                          // BCC.S   l_running
    lea(A1, player_script_walk, 12);                                    // LEA     (player_script_walk).L,A1
    move_b(D1, D0, 4);                                                  // MOVE.B  D0,D1
    lsr_b(D1, 1, 8);                                                    // LSR.B   #1,D1
    add_b(D0, D1, 4);                                                   // ADD.B   D1,D0
l_running:                                                              // $013AB4
    add_b(D0, D0, 4);                                                   // ADD.B   D0,D0
    move_b(D3, D0, 4);                                                  // MOVE.B  D0,D3
    neg_w(D2, 4);                                                       // NEG.W   D2
    add_w(D2, anim_walk_time, 8);                                       // ADDI.W  #$800,D2
    if (bpl()) goto l_walk_time;                                        // BPL.S   l_walk_time
    moveq(D2, 0, 4);                                                    // MOVEQ   #0,D2
l_walk_time:                                                            // $013AC2
    lsr_w(D2, 8, 22);                                                   // LSR.W   #8,D2
    move_b(mem_b(A0 + obj_anim_timer), D2, 12);                         // MOVE.B  D2,$1E(A0)
    if (bsr(entry::player_anim_step, 0x013AC8, 0x013ACC, 18)) return;   // BSR.W   player_anim_step
    add_b(mem_b(A0 + obj_map_frame), D3, 16);                           // ADD.B   D3,$1A(A0)
    return rts();                                                       // RTS
l_roll:                                                                 // $013AD2
    add_b(D0, 1, 4);                                                    // ADDQ.B  #1,D0
    if (bne()) goto l_push;                                             // BNE.S   l_push
    player_anim_speed();
    lea(A1, player_script_roll_fast, 12);         // LEA     (player_script_roll_fast).L,A1
    cmp_w(D2, anim_run_speed, 8);                 // CMPI.W  #$600,D2
    if (bcc()) goto l_roll_fast;                  // BCC.S   l_roll_fast
    lea(A1, player_script_roll, 12);              // LEA     (player_script_roll).L,A1
l_roll_fast:                                      // $013AF0
    neg_w(D2, 4);                                 // NEG.W   D2
    add_w(D2, anim_roll_time, 8);                 // ADDI.W  #$400,D2
    if (bpl()) goto l_roll_time;                  // BPL.S   l_roll_time
    moveq(D2, 0, 4);                              // MOVEQ   #0,D2
l_roll_time:                                      // $013AFA
    lsr_w(D2, 8, 22);                             // LSR.W   #8,D2
    move_b(mem_b(A0 + obj_anim_timer), D2, 12);   // MOVE.B  D2,$1E(A0)
    player_anim_face();
    return jmp(entry::player_anim_step, 10);      // BRA.W   player_anim_step
l_push:                                           // $013B16
    move_w(D2, mem_w(A0 + obj_inertia), 12);      // MOVE.W  $14(A0),D2
    if (bmi()) goto l_push_negative;              // BMI.S   l_push_negative
    neg_w(D2, 4);                                 // NEG.W   D2
l_push_negative:                                  // $013B1E
    add_w(D2, anim_walk_time, 8);                 // ADDI.W  #$800,D2
    if (bpl()) goto l_push_time;                  // BPL.S   l_push_time
    moveq(D2, 0, 4);                              // MOVEQ   #0,D2
l_push_time:                                      // $013B26
    lsr_w(D2, 6, 18);                             // LSR.W   #6,D2
    move_b(mem_b(A0 + obj_anim_timer), D2, 12);   // MOVE.B  D2,$1E(A0)
    lea(A1, player_script_push, 12);              // LEA     (player_script_push).L,A1
    player_anim_face();
    return jmp(entry::player_anim_step, 10);   // BRA.W   player_anim_step
}

// ---- Frame tiles --------------------------------------------------------------------------------

// $013C3E player_load_frame_tiles: on a change of map_frame, remembers the frame and
// looks up its tile list.
void player_load_frame_tiles() {
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_map_frame), 12);               // MOVE.B  $1A(A0),D0
    cmp_b(D0, mem_b(abs_w(player_tiles_frame)), 12);         // CMP.B   (player_tiles_frame).W,D0
    if (beq()) return tail(entry::game_shared_rts_013C96);   // BEQ.S   game_shared_rts_013C96
    move_b(mem_b(abs_w(player_tiles_frame)), D0, 12);        // MOVE.B  D0,(player_tiles_frame).W
    lea(A2, player_tile_lists, 12);                          // LEA     (player_tile_lists).L,A2
    add_w(D0, D0, 4);                                        // ADD.W   D0,D0
    adda_w(A2, mem_w(idx_w(A2, D0)), 18);                    // ADDA.W  0(A2,D0.W),A2
    return tail(entry::player_tiles_read_count);             // (falls into player_tiles_read_count)
}

// $013C5A player_tiles_read_count: D1 = the number of entries.
void player_tiles_read_count() {
    moveq(D1, 0, 4);                                // MOVEQ   #0,D1
    move_b(D1, mem_b(postinc(A2)), 8);              // MOVE.B  (A2)+,D1
    return tail(entry::player_tiles_check_count);   // (falls into player_tiles_check_count)
}

// $013C5E player_tiles_check_count: no entries (or a count of $81 and above) loads
// nothing.
void player_tiles_check_count() {
    sub_b(D1, 1, 4);                                         // SUBQ.B  #1,D1
    if (bmi()) return tail(entry::game_shared_rts_013C96);   // BMI.S   game_shared_rts_013C96
    return tail(entry::player_tiles_set_dest);               // (falls into player_tiles_set_dest)
}

// $013C62 player_tiles_set_dest: A3 = the art buffer.
void player_tiles_set_dest() {
    lea(A3, abs_w(player_art_buffer), 8);            // LEA     (player_art_buffer).W,A3
    return tail(entry::player_tiles_mark_pending);   // (falls into player_tiles_mark_pending)
}

// $013C66 player_tiles_mark_pending: the V-interrupt sends the buffer; raised before
// the copy.
void player_tiles_mark_pending() {
    move_b(mem_b(abs_w(player_art_pending)), 1, 16);   // MOVE.B  #1,(player_art_pending).W
    return tail(entry::player_tiles_next_entry);       // (falls into player_tiles_next_entry)
}

// $013C6C player_tiles_next_entry: the loop over the entries.
void player_tiles_next_entry() {
    moveq(D2, 0, 4);                               // MOVEQ   #0,D2
    return tail(entry::player_tiles_copy_entry);   // (falls into player_tiles_copy_entry)
}

// $013C6E player_tiles_copy_entry: one run of (b0 >> 4) + 1 tiles from tile
// ((b0 << 8 | b1) << 5 in 16 bits) / 32 of player_art, appended at A3.
void player_tiles_copy_entry() {
    move_b(D2, mem_b(postinc(A2)), 8);                                     // MOVE.B  (A2)+,D2
    move_w(D0, D2, 4);                                                     // MOVE.W  D2,D0
    lsr_b(D0, 4, 14);                                                      // LSR.B   #4,D0
    lsl_w(D2, 8, 22);                                                      // LSL.W   #8,D2
    move_b(D2, mem_b(postinc(A2)), 8);                                     // MOVE.B  (A2)+,D2
    lsl_w(D2, 5, 16);                                                      // LSL.W   #5,D2
    lea(A1, player_art, 12);                                               // LEA     (player_art).L,A1
    adda_l(A1, D2, 8);                                                     // ADDA.L  D2,A1
l_tile:                                                                    // $013C82
    movem_load_l(regs(D2, D3, D4, D5, D6, A4, A5, A6), postinc(A1), 76);   // MOVEM.L (A1)+,D2-D6/A4-A6
    movem_store_l(A3, regs(D2, D3, D4, D5, D6, A4, A5, A6), 72);           // MOVEM.L D2-D6/A4-A6,(A3)
    lea(A3, A3 + tile_bytes, 8);                                           // LEA     $20(A3),A3
    if (dbf(D0)) goto l_tile;                                              // DBF     D0,l_tile
    if (dbf(D1)) return tail(entry::player_tiles_next_entry);              // DBF     D1,player_tiles_next_entry
    return tail(entry::game_shared_rts_013C96);                            // (falls into game_shared_rts_013C96)
}

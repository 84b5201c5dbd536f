// oscillators.cpp — the oscillators ($004118-$004205), the shared animation counters
// ($004206-$004273) and the end-of-act check ($004274).
//
// Oscillator n: value at osc_table + 4n, velocity at + 2; bit 15 - n of osc_control
// clear = the velocity grows by the acceleration, set = it shrinks. The bit turns when the
// value's high byte crosses the centre byte (unsigned), so the value overshoots the
// centre until the velocity has run down.
#include "game_ram.h"   // sync_anim0_timer, sync_anim0_frame, sync_anim1_timer, sync_anim1_frame, ...
#include "kit.h"
#include "level/level.h"
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_*
#include "system/startup.h"    // game_shared_rts_004272

using namespace kit;

// $004118 osc_init: the 33 words of osc_init_block to osc_control and osc_table.
void osc_init() {
    lea(A1, abs_w(osc_control), 8);       // LEA     (osc_control).w,A1
    lea(A2, osc_init_block, 8);           // LEA     osc_init_block(PC),A2
    move_w(D1, osc_block_words - 1, 8);   // MOVE.W  #osc_block_words-1,D1
l_004124:
    move_w(mem_w(postinc(A1)), mem_w(postinc(A2)), 12);   // MOVE.W  (A2)+,(A1)+
    if (dbf(D1)) goto l_004124;                           // DBF     D1,l_004124
    return rts();                                         // RTS
}

// $00416E osc_update: one step of all 16 oscillators unless the player is dying. D1 is
// both the loop counter and the oscillator's bit (15 for oscillator 0); D3 the working
// copy of osc_control; D2 the acceleration, D4 the centre, D0 the velocity and then the
// value's high byte.
void osc_update() {
    cmp_b(mem_b(abs_w(player_routine)), player_routine_dying, 16);   // CMPI.B  #player_routine_dying,(player_routine).w
    if (bcs()) goto l_004178;                                        // BCS.S   l_004178
    return rts();                                                    // RTS
l_004178:
    lea(A2, osc_params, 12);                     // LEA     (osc_params).l,A2
    lea(A1, abs_w(osc_table), 8);                // LEA     (osc_table).w,A1
    move_w(D3, mem_w(abs_w(osc_control)), 12);   // MOVE.W  (osc_control).w,D3
    moveq(D1, osc_count - 1, 4);                 // MOVEQ   #osc_count-1,D1
l_004188:
    move_w(D2, mem_w(postinc(A2)), 8);   // MOVE.W  (A2)+,D2
    move_w(D4, mem_w(postinc(A2)), 8);   // MOVE.W  (A2)+,D4
    btst(D3, D1, 6);                     // BTST    D1,D3
    if (bne()) goto l_0041A6;            // BNE.S   l_0041A6
    move_w(D0, mem_w(A1 + 2), 12);       // MOVE.W  2(A1),D0
    add_w(D0, D2, 4);                    // ADD.W   D2,D0
    move_w(mem_w(A1 + 2), D0, 12);       // MOVE.W  D0,2(A1)
    add_w(mem_w(A1), D0, 12);            // ADD.W   D0,(A1)
    move_b(D0, mem_b(A1), 8);            // MOVE.B  (A1),D0
    cmp_b(D0, D4, 4);                    // CMP.B   D4,D0
    if (bcs()) goto l_0041BA;            // BCS.S   l_0041BA
    bset(D3, D1, 8);                     // BSET    D1,D3
    bra();                               // BRA.S   l_0041BA
    goto l_0041BA;
l_0041A6:
    move_w(D0, mem_w(A1 + 2), 12);   // MOVE.W  2(A1),D0
    sub_w(D0, D2, 4);                // SUB.W   D2,D0
    move_w(mem_w(A1 + 2), D0, 12);   // MOVE.W  D0,2(A1)
    add_w(mem_w(A1), D0, 12);        // ADD.W   D0,(A1)
    move_b(D0, mem_b(A1), 8);        // MOVE.B  (A1),D0
    cmp_b(D0, D4, 4);                // CMP.B   D4,D0
    if (bcc()) goto l_0041BA;        // BCC.S   l_0041BA
    bclr(D3, D1, 10);                // BCLR    D1,D3
l_0041BA:
    add_w(A1, 4, 8);                             // ADDQ.W  #4,A1
    if (dbf(D1)) goto l_004188;                  // DBF     D1,l_004188
    move_w(mem_w(abs_w(osc_control)), D3, 12);   // MOVE.W  D3,(osc_control).w
    return rts();                                // RTS
}

// $004206 sync_anims_update: counter 0, frames 0-7, a step every 12 frames.
void sync_anims_update() {
    sub_b(mem_b(abs_w(sync_anim0_timer)), 1, 16);       // SUBQ.B  #1,(sync_anim0_timer).w
    if (bpl()) return tail(entry::sync_anim1_update);   // BPL.S   sync_anim1_update
    move_b(mem_b(abs_w(sync_anim0_timer)), 11, 16);     // MOVE.B  #11,(sync_anim0_timer).w
    add_b(mem_b(abs_w(sync_anim0_frame)), 1, 16);       // ADDQ.B  #1,(sync_anim0_frame).w
    and_b(mem_b(abs_w(sync_anim0_frame)), 7, 20);       // ANDI.B  #7,(sync_anim0_frame).w
    return tail(entry::sync_anim1_update);              // (falls into sync_anim1_update)
}

// $00421C sync_anim1_update: counter 1, frames 0-3, a step every 8 frames.
void sync_anim1_update() {
    sub_b(mem_b(abs_w(sync_anim1_timer)), 1, 16);       // SUBQ.B  #1,(sync_anim1_timer).w
    if (bpl()) return tail(entry::sync_anim2_update);   // BPL.S   sync_anim2_update
    move_b(mem_b(abs_w(sync_anim1_timer)), 7, 16);      // MOVE.B  #7,(sync_anim1_timer).w
    add_b(mem_b(abs_w(sync_anim1_frame)), 1, 16);       // ADDQ.B  #1,(sync_anim1_frame).w
    and_b(mem_b(abs_w(sync_anim1_frame)), 3, 20);       // ANDI.B  #3,(sync_anim1_frame).w
    return tail(entry::sync_anim2_update);              // (falls into sync_anim2_update)
}

// $004232 sync_anim2_update: counter 2, frames 0-5, a step every 8 frames.
void sync_anim2_update() {
    sub_b(mem_b(abs_w(sync_anim2_timer)), 1, 16);       // SUBQ.B  #1,(sync_anim2_timer).w
    if (bpl()) return tail(entry::sync_anim3_update);   // BPL.S   sync_anim3_update
    move_b(mem_b(abs_w(sync_anim2_timer)), 7, 16);      // MOVE.B  #7,(sync_anim2_timer).w
    add_b(mem_b(abs_w(sync_anim2_frame)), 1, 16);       // ADDQ.B  #1,(sync_anim2_frame).w
    cmp_b(mem_b(abs_w(sync_anim2_frame)), 6, 16);       // CMPI.B  #6,(sync_anim2_frame).w
    if (bcs()) return tail(entry::sync_anim3_update);   // BCS.S   sync_anim3_update
    move_b(mem_b(abs_w(sync_anim2_frame)), 0, 16);      // MOVE.B  #0,(sync_anim2_frame).w
    return tail(entry::sync_anim3_update);              // (falls into sync_anim3_update)
}

// $004250 sync_anim3_update: counter 3 runs while its timer is non-zero; the timer adds
// to the accumulator, whose bits 9-10 are the frame, so the frame slows as it runs out.
void sync_anim3_update() {
    tst_b(mem_b(abs_w(sync_anim3_timer)), 12);               // TST.B   (sync_anim3_timer).w
    if (beq()) return tail(entry::game_shared_rts_004272);   // BEQ.S   game_shared_rts_004272
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(sync_anim3_timer)), 12);          // MOVE.B  (sync_anim3_timer).w,D0
    add_w(D0, mem_w(abs_w(sync_anim3_accum)), 12);           // ADD.W   (sync_anim3_accum).w,D0
    move_w(mem_w(abs_w(sync_anim3_accum)), D0, 12);          // MOVE.W  D0,(sync_anim3_accum).w
    rol_w(D0, 7, 20);                                        // ROL.W   #7,D0
    and_w(D0, 3, 8);                                         // ANDI.W  #3,D0
    move_b(mem_b(abs_w(sync_anim3_frame)), D0, 12);          // MOVE.B  D0,(sync_anim3_frame).w
    sub_b(mem_b(abs_w(sync_anim3_timer)), 1, 16);            // SUBQ.B  #1,(sync_anim3_timer).w
    return tail(entry::game_shared_rts_004272);              // (falls into game_shared_rts_004272)
}

// $004274 act_end_check: in acts other than 2, with the clock running and outside the
// placement mode, a camera within 256 px of bound_right locks bound_left there once and
// replaces the cue queue with the act end's list.
void act_end_check() {
    tst_w(mem_w(abs_w(placement_mode)), 12);         // TST.W   (placement_mode).w
    if (bne()) goto l_0042A8;                        // BNE.S   l_0042A8
    cmp_b(mem_b(abs_w(act)), act_no_end_lock, 16);   // CMPI.B  #act_no_end_lock,(act).w
    if (beq()) goto l_0042A8;                        // BEQ.S   l_0042A8
    move_w(D0, mem_w(abs_w(scrl)), 12);              // MOVE.W  (scrl).w,D0
    move_w(D1, mem_w(abs_w(bound_right)), 12);       // MOVE.W  (bound_right).w,D1
    sub_w(D1, act_end_margin, 8);                    // SUBI.W  #act_end_margin,D1
    cmp_w(D0, D1, 4);                                // CMP.W   D1,D0
    if (blt()) goto l_0042A8;                        // BLT.S   l_0042A8
    tst_b(mem_b(abs_w(hud_time_running)), 12);       // TST.B   (hud_time_running).w
    if (beq()) goto l_0042A8;                        // BEQ.S   l_0042A8
    cmp_w(D1, mem_w(abs_w(bound_left)), 12);         // CMP.W   (bound_left).w,D1
    if (beq()) goto l_0042A8;                        // BEQ.S   l_0042A8
    move_w(mem_w(abs_w(bound_left)), D1, 12);        // MOVE.W  D1,(bound_left).w
    moveq(D0, plc_id_act_end, 4);                    // MOVEQ   #plc_id_act_end,D0
    return jmp(entry::plc_replace, 10);              // BRA.W   plc_replace
l_0042A8:
    return rts();   // RTS
    // followed by: untranslated code
}

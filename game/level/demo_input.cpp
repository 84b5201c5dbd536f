// demo_input.cpp — demo input playback and the demo recorder ($003FD0-$00407F).
//
// DemoInput: {buttons held, duration} byte pairs without header or end; the first pair
// lasts `duration` frames (0 = 256), every later one `duration` + 1. The stream is
// chosen again every frame: the zone's entry of demo_streams (entry 6 in the bonus
// stage), or in a credits demo the entry credits_index - 1 of credits_demo_streams.
#include "game_ram.h"   // demo_mode, pad1_held, game_mode, gm_title, ...
#include "kit.h"
#include "level/level.h"

using namespace kit;

// $003FD0 demo_input_update: nothing outside a demo.
void demo_input_update() {
    tst_w(mem_w(abs_w(demo_mode)), 12);               // TST.W   (demo_mode).w
    if (bne()) return tail(entry::demo_input_play);   // BNE.S   demo_input_play
    return rts();                                     // RTS
}

// $003FD8 demo_recorder: lengthens the current pair while pad1_held stays the same (up
// to a duration of $FF), otherwise starts the next pair with duration 0; the list lies in
// cartridge space at demo_record_buffer and wraps after $400 bytes. Nothing calls it.
void demo_recorder() {
    lea(A1, demo_record_buffer, 12);                   // LEA     (demo_record_buffer).l,A1
    move_w(D0, mem_w(abs_w(demo_input_index)), 12);    // MOVE.W  (demo_input_index).w,D0
    add_w(A1, D0, 8);                                  // ADDA.W  D0,A1
    move_b(D0, mem_b(abs_w(pad1_held)), 12);           // MOVE.B  (pad1_held).w,D0
    cmp_b(D0, mem_b(A1), 8);                           // CMP.B   (A1),D0
    if (bne()) goto l_003FFA;                          // BNE.S   l_003FFA
    add_b(mem_b(A1 + demo_pair_duration), 1, 16);      // ADDQ.B  #1,demo_pair_duration(A1)
    cmp_b(mem_b(A1 + demo_pair_duration), 0xFF, 16);   // CMPI.B  #$FF,demo_pair_duration(A1)
    if (beq()) goto l_003FFA;                          // BEQ.S   l_003FFA
    return rts();                                      // RTS
l_003FFA:
    move_b(mem_b(A1 + 2), D0, 12);                                 // MOVE.B  D0,2(A1)
    move_b(mem_b(A1 + demo_next_duration), 0, 16);                 // MOVE.B  #0,demo_next_duration(A1)
    add_w(mem_w(abs_w(demo_input_index)), 2, 16);                  // ADDQ.W  #2,(demo_input_index).w
    and_w(mem_w(abs_w(demo_input_index)), demo_record_wrap, 20);   // ANDI.W  #demo_record_wrap,(demo_input_index).w
    return rts();                                                  // RTS
}

// $004010 demo_input_play: a real Start ends a title demo (game_mode $04 at the end of
// the frame); the recorded buttons replace pad 1's, newly pressed against the real pad;
// the pair's timer runs down and then moves on to the next pair.
void demo_input_play() {
    tst_b(mem_b(abs_w(pad1_held)), 12);              // TST.B   (pad1_held).w
    if (bpl()) goto l_004022;                        // BPL.S   l_004022
    tst_w(mem_w(abs_w(demo_mode)), 12);              // TST.W   (demo_mode).w
    if (bmi()) goto l_004022;                        // BMI.S   l_004022
    move_b(mem_b(abs_w(game_mode)), gm_title, 16);   // MOVE.B #gm_title,(game_mode).w
l_004022:
    lea(A1, demo_streams, 12);                      // LEA     (demo_streams).l,A1
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(zone)), 12);             // MOVE.B  (zone).w,D0
    cmp_b(mem_b(abs_w(game_mode)), gm_bonus, 16);   // CMPI.B  #gm_bonus,(game_mode).w
    if (bne()) goto l_004038;                       // BNE.S   l_004038
    moveq(D0, demo_stream_bonus, 4);                // MOVEQ   #demo_stream_bonus,D0
l_004038:
    lsl_w(D0, 2, 10);                              // LSL.W   #2,D0
    movea_l(A1, mem_l(idx_w(A1, D0)), 18);         // MOVEA.L (A1,D0.W),A1
    tst_w(mem_w(abs_w(demo_mode)), 12);            // TST.W   (demo_mode).w
    if (bpl()) goto l_004056;                      // BPL.S   l_004056
    lea(A1, credits_demo_streams, 12);             // LEA     (credits_demo_streams).l,A1
    move_w(D0, mem_w(abs_w(credits_index)), 12);   // MOVE.W  (credits_index).w,D0
    sub_w(D0, 1, 4);                               // SUBQ.W  #1,D0
    lsl_w(D0, 2, 10);                              // LSL.W   #2,D0
    movea_l(A1, mem_l(idx_w(A1, D0)), 18);         // MOVEA.L (A1,D0.W),A1
l_004056:
    move_w(D0, mem_w(abs_w(demo_input_index)), 12);                               // MOVE.W  (demo_input_index).w,D0
    add_w(A1, D0, 8);                                                             // ADDA.W  D0,A1
    move_b(D0, mem_b(A1), 8);                                                     // MOVE.B  (A1),D0
    lea(A0, abs_w(pad1_held), 8);                                                 // LEA     (pad1_held).w,A0
    move_b(D1, D0, 4);                                                            // MOVE.B  D0,D1
    move_b(D2, mem_b(A0), 8);                                                     // MOVE.B  (A0),D2
    eor_b(D0, D2, 4);                                                             // EOR.B   D2,D0
    move_b(mem_b(postinc(A0)), D1, 8);                                            // MOVE.B  D1,(A0)+
    and_b(D0, D1, 4);                                                             // AND.B   D1,D0
    move_b(mem_b(postinc(A0)), D0, 8);                                            // MOVE.B  D0,(A0)+
    sub_b(mem_b(abs_w(demo_input_timer)), 1, 16);                                 // SUBQ.B  #1,(demo_input_timer).w
    if (bcc()) goto l_00407E;                                                     // BCC.S   l_00407E
    move_b(mem_b(abs_w(demo_input_timer)), mem_b(A1 + demo_next_duration), 20);   // MOVE.B  demo_next_duration(A1),(demo_input_timer).w
    add_w(mem_w(abs_w(demo_input_index)), 2, 16);                                 // ADDQ.W  #2,(demo_input_index).w
l_00407E:
    return rts();   // RTS
}

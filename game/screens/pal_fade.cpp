// pal_fade.cpp — the palette fades ($001DAC-$002009): in from black, out to black, in
// from white and out to white, each as a full fade of 22 frames, a step over the fade
// range and a colour routine.
//
// A full fade: the range word (stored as $003F by all but pal_fade_in_range), for the
// fade-ins the range of pal_current preset to black or white, then 22 passes of
// vbl = $12, WaitForVint, the step, plc_run, counted in D4.w from 21 to $FFFF.
// A step: D0 = 0, A0 (and A1 for the fade-ins) at fade_start in pal_current (and
// pal_target), fade_count + 1 calls of the colour routine; then the same over
// pal_alt_current (and pal_alt_target): always for the fade-outs, only in zone 1 for the
// fade-ins.
// Colour routines: exactly one change per colour, decided on whole words. The fade-ins
// move blue, then green, then red (the red step is not checked against the target);
// the fade-outs move red, then green, then blue.
#include "game_ram.h"   // pal_current, vbl, zone, pal_alt_current
#include "kit.h"
#include "screens/palettes.h"
#include "system/services.h"   // entry::WaitForVint, entry::plc_run

using namespace kit;

// ---- From black -----------------------------------------------------------------------------

// $001DAC pal_fade_in_from_black: all 64 colours, then the fade of the range.
void pal_fade_in_from_black() {
    move_w(mem_w(fade_start), fade_range_all, 16);   // MOVE.W  #$3F,(fade_start).w
    return tail(entry::pal_fade_in_range);           // (falls into pal_fade_in_range)
}

// $001DB2 pal_fade_in_range: the range of pal_current to black, then 22 passes.
void pal_fade_in_range() {
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    lea(A0, abs_w(pal_current), 8);                                     // LEA     (pal_current).w,A0
    move_b(D0, mem_b(fade_start), 12);                                  // MOVE.B  (fade_start).w,D0
    add_w(A0, D0, 8);                                                   // ADDA.W  D0,A0
    moveq(D1, colour_black, 4);                                         // MOVEQ   #0,D1
    move_b(D0, mem_b(fade_count), 12);                                  // MOVE.B  (fade_count).w,D0
l_preset:                                                               // $001DC4
    move_w(mem_w(postinc(A0)), D1, 8);                                  // MOVE.W  D1,(A0)+
    if (dbf(D0)) goto l_preset;                                         // DBF     D0,l_preset
    move_w(D4, fade_passes - 1, 8);                                     // MOVE.W  #21,D4
l_pass:                                                                 // $001DCE
    move_b(mem_b(vbl), vbl_fade, 16);                                   // MOVE.B  #$12,(vbl).w
    if (jsr(entry::WaitForVint, 0x001DD4, 0x001DD8, 18)) return;        // BSR.W   WaitForVint
    if (jsr(entry::pal_fade_in_step, 0x001DD8, 0x001DDA, 18)) return;   // BSR.S   pal_fade_in_step
    if (jsr(entry::plc_run, 0x001DDA, 0x001DDE, 18)) return;            // BSR.W   plc_run
    if (dbf(D4)) goto l_pass;                                           // DBF     D4,l_pass
    return rts();                                                       // RTS
}

// $001DE4 pal_fade_in_step: the range of pal_current one step toward pal_target; in
// zone 1 also pal_alt_current toward pal_alt_target.
void pal_fade_in_step() {
    moveq(D0, 0, 4);                                                      // MOVEQ   #0,D0
    lea(A0, abs_w(pal_current), 8);                                       // LEA     (pal_current).w,A0
    lea(A1, abs_w(pal_target), 8);                                        // LEA     (pal_target).w,A1
    move_b(D0, mem_b(fade_start), 12);                                    // MOVE.B  (fade_start).w,D0
    add_w(A0, D0, 8);                                                     // ADDA.W  D0,A0
    add_w(A1, D0, 8);                                                     // ADDA.W  D0,A1
    move_b(D0, mem_b(fade_count), 12);                                    // MOVE.B  (fade_count).w,D0
l_shown:                                                                  // $001DFA
    if (jsr(entry::pal_fade_in_colour, 0x001DFA, 0x001DFC, 18)) return;   // BSR.S   pal_fade_in_colour
    if (dbf(D0)) goto l_shown;                                            // DBF     D0,l_shown
    cmp_b(mem_b(zone), 1, 16);                                            // CMPI.B  #1,(zone).w
    if (bne()) goto l_done;                                               // BNE.S   l_done
    moveq(D0, 0, 4);                                                      // MOVEQ   #0,D0
    lea(A0, abs_w(pal_alt_current), 8);                                   // LEA     (pal_alt_current).w,A0
    lea(A1, abs_w(pal_alt_target), 8);                                    // LEA     (pal_alt_target).w,A1
    move_b(D0, mem_b(fade_start), 12);                                    // MOVE.B  (fade_start).w,D0
    add_w(A0, D0, 8);                                                     // ADDA.W  D0,A0
    add_w(A1, D0, 8);                                                     // ADDA.W  D0,A1
    move_b(D0, mem_b(fade_count), 12);                                    // MOVE.B  (fade_count).w,D0
l_alt:                                                                    // $001E1E
    if (jsr(entry::pal_fade_in_colour, 0x001E1E, 0x001E20, 18)) return;   // BSR.S   pal_fade_in_colour
    if (dbf(D0)) goto l_alt;                                              // DBF     D0,l_alt
l_done:                                                                   // $001E24
    return rts();                                                         // RTS
}

// $001E26 pal_fade_in_colour: (A0)+ one level toward (A1)+. D2 = target, D3 = colour.
void pal_fade_in_colour() {
    move_w(D2, mem_w(postinc(A1)), 8);   // MOVE.W  (A1)+,D2
    move_w(D3, mem_w(A0), 8);            // MOVE.W  (A0),D3
    cmp_w(D3, D2, 4);                    // CMP.W   D2,D3
    if (beq()) goto l_skip;              // BEQ.S   l_skip
    move_w(D1, D3, 4);                   // MOVE.W  D3,D1
    add_w(D1, 0x200, 8);                 // ADDI.W  #$200,D1
    cmp_w(D1, D2, 4);                    // CMP.W   D2,D1
    if (bhi()) goto l_green;             // BHI.S   l_green
    move_w(mem_w(postinc(A0)), D1, 8);   // MOVE.W  D1,(A0)+
    return rts();                        // RTS
l_green:                                 // $001E3C
    move_w(D1, D3, 4);                   // MOVE.W  D3,D1
    add_w(D1, 0x20, 8);                  // ADDI.W  #$20,D1
    cmp_w(D1, D2, 4);                    // CMP.W   D2,D1
    if (bhi()) goto l_red;               // BHI.S   l_red
    move_w(mem_w(postinc(A0)), D1, 8);   // MOVE.W  D1,(A0)+
    return rts();                        // RTS
l_red:                                   // $001E4A
    add_w(mem_w(postinc(A0)), 2, 12);    // ADDQ.W  #2,(A0)+
    return rts();                        // RTS
l_skip:                                  // $001E4E
    add_w(A0, 2, 8);                     // ADDQ.W  #2,A0
    return rts();                        // RTS
}

// ---- To black ------------------------------------------------------------------------------

// $001E52 pal_fade_out_to_black: all 64 colours of both current buffers, 22 passes.
void pal_fade_out_to_black() {
    move_w(mem_w(fade_start), fade_range_all, 16);                       // MOVE.W  #$3F,(fade_start).w
    move_w(D4, fade_passes - 1, 8);                                      // MOVE.W  #21,D4
l_pass:                                                                  // $001E5C
    move_b(mem_b(vbl), vbl_fade, 16);                                    // MOVE.B  #$12,(vbl).w
    if (jsr(entry::WaitForVint, 0x001E62, 0x001E66, 18)) return;         // BSR.W   WaitForVint
    if (jsr(entry::pal_fade_out_step, 0x001E66, 0x001E68, 18)) return;   // BSR.S   pal_fade_out_step
    if (jsr(entry::plc_run, 0x001E68, 0x001E6C, 18)) return;             // BSR.W   plc_run
    if (dbf(D4)) goto l_pass;                                            // DBF     D4,l_pass
    return rts();                                                        // RTS
}

// $001E72 pal_fade_out_step: the range of pal_current and of pal_alt_current one step
// toward black, in every zone.
void pal_fade_out_step() {
    moveq(D0, 0, 4);                                                       // MOVEQ   #0,D0
    lea(A0, abs_w(pal_current), 8);                                        // LEA     (pal_current).w,A0
    move_b(D0, mem_b(fade_start), 12);                                     // MOVE.B  (fade_start).w,D0
    add_w(A0, D0, 8);                                                      // ADDA.W  D0,A0
    move_b(D0, mem_b(fade_count), 12);                                     // MOVE.B  (fade_count).w,D0
l_shown:                                                                   // $001E82
    if (jsr(entry::pal_fade_out_colour, 0x001E82, 0x001E84, 18)) return;   // BSR.S   pal_fade_out_colour
    if (dbf(D0)) goto l_shown;                                             // DBF     D0,l_shown
    moveq(D0, 0, 4);                                                       // MOVEQ   #0,D0
    lea(A0, abs_w(pal_alt_current), 8);                                    // LEA     (pal_alt_current).w,A0
    move_b(D0, mem_b(fade_start), 12);                                     // MOVE.B  (fade_start).w,D0
    add_w(A0, D0, 8);                                                      // ADDA.W  D0,A0
    move_b(D0, mem_b(fade_count), 12);                                     // MOVE.B  (fade_count).w,D0
l_alt:                                                                     // $001E98
    if (jsr(entry::pal_fade_out_colour, 0x001E98, 0x001E9A, 18)) return;   // BSR.S   pal_fade_out_colour
    if (dbf(D0)) goto l_alt;                                               // DBF     D0,l_alt
    return rts();                                                          // RTS
}

// $001EA0 pal_fade_out_colour: (A0)+ one level toward black: red, else green, else
// blue. D2 = the colour, D1 = the last field masked.
void pal_fade_out_colour() {
    move_w(D2, mem_w(A0), 8);               // MOVE.W  (A0),D2
    if (beq()) goto l_skip;                 // BEQ.S   l_skip
    move_w(D1, D2, 4);                      // MOVE.W  D2,D1
    and_w(D1, 0x000E, 8);                   // ANDI.W  #$E,D1
    if (beq()) goto l_green;                // BEQ.S   l_green
    sub_w(mem_w(postinc(A0)), 2, 12);       // SUBQ.W  #2,(A0)+
    return rts();                           // RTS
l_green:                                    // $001EB0
    move_w(D1, D2, 4);                      // MOVE.W  D2,D1
    and_w(D1, 0x00E0, 8);                   // ANDI.W  #$E0,D1
    if (beq()) goto l_blue;                 // BEQ.S   l_blue
    sub_w(mem_w(postinc(A0)), 0x20, 16);    // SUBI.W  #$20,(A0)+
    return rts();                           // RTS
l_blue:                                     // $001EBE
    move_w(D1, D2, 4);                      // MOVE.W  D2,D1
    and_w(D1, 0x0E00, 8);                   // ANDI.W  #$E00,D1
    if (beq()) goto l_skip;                 // BEQ.S   l_skip
    sub_w(mem_w(postinc(A0)), 0x200, 16);   // SUBI.W  #$200,(A0)+
    return rts();                           // RTS
l_skip:                                     // $001ECC
    add_w(A0, 2, 8);                        // ADDQ.W  #2,A0
    return rts();                           // RTS
}

// ---- From white -----------------------------------------------------------------------------

// $001ED0 pal_fade_in_from_white: all 64 colours of pal_current to white, 22 passes.
void pal_fade_in_from_white() {
    move_w(mem_w(fade_start), fade_range_all, 16);                            // MOVE.W  #$3F,(fade_start).w
    moveq(D0, 0, 4);                                                          // MOVEQ   #0,D0
    lea(A0, abs_w(pal_current), 8);                                           // LEA     (pal_current).w,A0
    move_b(D0, mem_b(fade_start), 12);                                        // MOVE.B  (fade_start).w,D0
    add_w(A0, D0, 8);                                                         // ADDA.W  D0,A0
    move_w(D1, colour_white, 8);                                              // MOVE.W  #$EEE,D1
    move_b(D0, mem_b(fade_count), 12);                                        // MOVE.B  (fade_count).w,D0
l_preset:                                                                     // $001EEA
    move_w(mem_w(postinc(A0)), D1, 8);                                        // MOVE.W  D1,(A0)+
    if (dbf(D0)) goto l_preset;                                               // DBF     D0,l_preset
    move_w(D4, fade_passes - 1, 8);                                           // MOVE.W  #21,D4
l_pass:                                                                       // $001EF4
    move_b(mem_b(vbl), vbl_fade, 16);                                         // MOVE.B  #$12,(vbl).w
    if (jsr(entry::WaitForVint, 0x001EFA, 0x001EFE, 18)) return;              // BSR.W   WaitForVint
    if (jsr(entry::pal_fade_in_white_step, 0x001EFE, 0x001F00, 18)) return;   // BSR.S   pal_fade_in_white_step
    if (jsr(entry::plc_run, 0x001F00, 0x001F04, 18)) return;                  // BSR.W   plc_run
    if (dbf(D4)) goto l_pass;                                                 // DBF     D4,l_pass
    return rts();                                                             // RTS
}

// $001F0A pal_fade_in_white_step: the range of pal_current one step down toward
// pal_target; in zone 1 also pal_alt_current toward pal_alt_target.
void pal_fade_in_white_step() {
    moveq(D0, 0, 4);                                                            // MOVEQ   #0,D0
    lea(A0, abs_w(pal_current), 8);                                             // LEA     (pal_current).w,A0
    lea(A1, abs_w(pal_target), 8);                                              // LEA     (pal_target).w,A1
    move_b(D0, mem_b(fade_start), 12);                                          // MOVE.B  (fade_start).w,D0
    add_w(A0, D0, 8);                                                           // ADDA.W  D0,A0
    add_w(A1, D0, 8);                                                           // ADDA.W  D0,A1
    move_b(D0, mem_b(fade_count), 12);                                          // MOVE.B  (fade_count).w,D0
l_shown:                                                                        // $001F20
    if (jsr(entry::pal_fade_in_white_colour, 0x001F20, 0x001F22, 18)) return;   // BSR.S   pal_fade_in_white_colour
    if (dbf(D0)) goto l_shown;                                                  // DBF     D0,l_shown
    cmp_b(mem_b(zone), 1, 16);                                                  // CMPI.B  #1,(zone).w
    if (bne()) goto l_done;                                                     // BNE.S   l_done
    moveq(D0, 0, 4);                                                            // MOVEQ   #0,D0
    lea(A0, abs_w(pal_alt_current), 8);                                         // LEA     (pal_alt_current).w,A0
    lea(A1, abs_w(pal_alt_target), 8);                                          // LEA     (pal_alt_target).w,A1
    move_b(D0, mem_b(fade_start), 12);                                          // MOVE.B  (fade_start).w,D0
    add_w(A0, D0, 8);                                                           // ADDA.W  D0,A0
    add_w(A1, D0, 8);                                                           // ADDA.W  D0,A1
    move_b(D0, mem_b(fade_count), 12);                                          // MOVE.B  (fade_count).w,D0
l_alt:                                                                          // $001F44
    if (jsr(entry::pal_fade_in_white_colour, 0x001F44, 0x001F46, 18)) return;   // BSR.S   pal_fade_in_white_colour
    if (dbf(D0)) goto l_alt;                                                    // DBF     D0,l_alt
l_done:                                                                         // $001F4A
    return rts();                                                               // RTS
}

// $001F4C pal_fade_in_white_colour: (A0)+ one level down toward (A1)+. A level is taken
// only where the subtraction does not borrow and the result stays at or above the
// target; the red step is unconditional. D2 = target, D3 = colour.
void pal_fade_in_white_colour() {
    move_w(D2, mem_w(postinc(A1)), 8);   // MOVE.W  (A1)+,D2
    move_w(D3, mem_w(A0), 8);            // MOVE.W  (A0),D3
    cmp_w(D3, D2, 4);                    // CMP.W   D2,D3
    if (beq()) goto l_skip;              // BEQ.S   l_skip
    move_w(D1, D3, 4);                   // MOVE.W  D3,D1
    sub_w(D1, 0x200, 8);                 // SUBI.W  #$200,D1
    if (bcs()) goto l_green;             // BCS.S   l_green
    cmp_w(D1, D2, 4);                    // CMP.W   D2,D1
    if (bcs()) goto l_green;             // BCS.S   l_green
    move_w(mem_w(postinc(A0)), D1, 8);   // MOVE.W  D1,(A0)+
    return rts();                        // RTS
l_green:                                 // $001F64
    move_w(D1, D3, 4);                   // MOVE.W  D3,D1
    sub_w(D1, 0x20, 8);                  // SUBI.W  #$20,D1
    if (bcs()) goto l_red;               // BCS.S   l_red
    cmp_w(D1, D2, 4);                    // CMP.W   D2,D1
    if (bcs()) goto l_red;               // BCS.S   l_red
    move_w(mem_w(postinc(A0)), D1, 8);   // MOVE.W  D1,(A0)+
    return rts();                        // RTS
l_red:                                   // $001F74
    sub_w(mem_w(postinc(A0)), 2, 12);    // SUBQ.W  #2,(A0)+
    return rts();                        // RTS
l_skip:                                  // $001F78
    add_w(A0, 2, 8);                     // ADDQ.W  #2,A0
    return rts();                        // RTS
}

// ---- To white ------------------------------------------------------------------------------

// $001F7C pal_fade_out_to_white: all 64 colours of both current buffers, 22 passes.
void pal_fade_out_to_white() {
    move_w(mem_w(fade_start), fade_range_all, 16);                             // MOVE.W  #$3F,(fade_start).w
    move_w(D4, fade_passes - 1, 8);                                            // MOVE.W  #21,D4
l_pass:                                                                        // $001F86
    move_b(mem_b(vbl), vbl_fade, 16);                                          // MOVE.B  #$12,(vbl).w
    if (jsr(entry::WaitForVint, 0x001F8C, 0x001F90, 18)) return;               // BSR.W   WaitForVint
    if (jsr(entry::pal_fade_out_white_step, 0x001F90, 0x001F92, 18)) return;   // BSR.S   pal_fade_out_white_step
    if (jsr(entry::plc_run, 0x001F92, 0x001F96, 18)) return;                   // BSR.W   plc_run
    if (dbf(D4)) goto l_pass;                                                  // DBF     D4,l_pass
    return rts();                                                              // RTS
}

// $001F9C pal_fade_out_white_step: the range of pal_current and of pal_alt_current one
// step toward white, in every zone.
void pal_fade_out_white_step() {
    moveq(D0, 0, 4);                                                             // MOVEQ   #0,D0
    lea(A0, abs_w(pal_current), 8);                                              // LEA     (pal_current).w,A0
    move_b(D0, mem_b(fade_start), 12);                                           // MOVE.B  (fade_start).w,D0
    add_w(A0, D0, 8);                                                            // ADDA.W  D0,A0
    move_b(D0, mem_b(fade_count), 12);                                           // MOVE.B  (fade_count).w,D0
l_shown:                                                                         // $001FAC
    if (jsr(entry::pal_fade_out_white_colour, 0x001FAC, 0x001FAE, 18)) return;   // BSR.S   pal_fade_out_white_colour
    if (dbf(D0)) goto l_shown;                                                   // DBF     D0,l_shown
    moveq(D0, 0, 4);                                                             // MOVEQ   #0,D0
    lea(A0, abs_w(pal_alt_current), 8);                                          // LEA     (pal_alt_current).w,A0
    move_b(D0, mem_b(fade_start), 12);                                           // MOVE.B  (fade_start).w,D0
    add_w(A0, D0, 8);                                                            // ADDA.W  D0,A0
    move_b(D0, mem_b(fade_count), 12);                                           // MOVE.B  (fade_count).w,D0
l_alt:                                                                           // $001FC2
    if (jsr(entry::pal_fade_out_white_colour, 0x001FC2, 0x001FC4, 18)) return;   // BSR.S   pal_fade_out_white_colour
    if (dbf(D0)) goto l_alt;                                                     // DBF     D0,l_alt
    return rts();                                                                // RTS
}

// $001FCA pal_fade_out_white_colour: (A0)+ one level toward white: red, else green,
// else blue. D2 = the colour, D1 = the last field masked.
void pal_fade_out_white_colour() {
    move_w(D2, mem_w(A0), 8);               // MOVE.W  (A0),D2
    cmp_w(D2, colour_white, 8);             // CMPI.W  #$EEE,D2
    if (beq()) goto l_skip;                 // BEQ.S   l_skip
    move_w(D1, D2, 4);                      // MOVE.W  D2,D1
    and_w(D1, 0x000E, 8);                   // ANDI.W  #$E,D1
    cmp_w(D1, 0x000E, 8);                   // CMPI.W  #$E,D1
    if (beq()) goto l_green;                // BEQ.S   l_green
    add_w(mem_w(postinc(A0)), 2, 12);       // ADDQ.W  #2,(A0)+
    return rts();                           // RTS
l_green:                                    // $001FE2
    move_w(D1, D2, 4);                      // MOVE.W  D2,D1
    and_w(D1, 0x00E0, 8);                   // ANDI.W  #$E0,D1
    cmp_w(D1, 0x00E0, 8);                   // CMPI.W  #$E0,D1
    if (beq()) goto l_blue;                 // BEQ.S   l_blue
    add_w(mem_w(postinc(A0)), 0x20, 16);    // ADDI.W  #$20,(A0)+
    return rts();                           // RTS
l_blue:                                     // $001FF4
    move_w(D1, D2, 4);                      // MOVE.W  D2,D1
    and_w(D1, 0x0E00, 8);                   // ANDI.W  #$E00,D1
    cmp_w(D1, 0x0E00, 8);                   // CMPI.W  #$E00,D1
    if (beq()) goto l_skip;                 // BEQ.S   l_skip
    add_w(mem_w(postinc(A0)), 0x200, 16);   // ADDI.W  #$200,(A0)+
    return rts();                           // RTS
l_skip:                                     // $002006
    add_w(A0, 2, 8);                        // ADDQ.W  #2,A0
    return rts();                           // RTS
}

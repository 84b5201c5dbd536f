// hud_digits.cpp — the writers of the HUD's pattern tiles ($01C7A2-$01CAD9): the
// placement readout, the fixed glyph strings, the hexadecimal position readout and the
// decimal digit writers of the score, rings, time, results, lives and the continue
// countdown. Every writer sends pattern longs from the ROM art straight to the VDP data
// port (A6) after a command long at 4(A6) or the control port; the art tables follow
// the code ($01CADA on).
#include "game_ram.h"   // rings, scrl, camera_y, lives, sprite_count
#include "kit.h"
#include "level/hud.h"
#include "objects/obj_record.h"
#include "system/services.h"   // port::vdp_data_port, port::vdp_ctrl_port

using namespace kit;

namespace {

// One 8x8 pattern from A3 to the data port, written out long by long.
void copy_pattern() {
    move_l(mem_l(A6), mem_l(postinc(A3)), 20);   // MOVE.L  (A3)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A3)), 20);   // MOVE.L  (A3)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A3)), 20);   // MOVE.L  (A3)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A3)), 20);   // MOVE.L  (A3)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A3)), 20);   // MOVE.L  (A3)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A3)), 20);   // MOVE.L  (A3)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A3)), 20);   // MOVE.L  (A3)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A3)), 20);   // MOVE.L  (A3)+,(A6)
}

// One large glyph (two patterns, upper then lower) from A3 to the data port.
void copy_glyph() {
    copy_pattern();
    copy_pattern();
}

// One decimal digit of D1: D2 = how often the power of ten at (A2)+ goes into it, D1 the
// remainder.
void extract_digit() {
    moveq(D2, 0, 4);                      // MOVEQ   #0,D2
    move_l(D3, mem_l(postinc(A2)), 12);   // MOVE.L  (A2)+,D3
l_sub:                                    // +$4
    sub_l(D1, D3, 8);                     // SUB.L   D3,D1
    if (bcs()) goto l_undo;               // BCS.S   l_undo
    add_w(D2, 1, 4);                      // ADDQ.W  #1,D2
    bra();                                // BRA.S   l_sub
    goto l_sub;
l_undo:                 // +$C
    add_l(D1, D3, 8);   // ADD.L   D3,D1
}

// D4 = 1 once a digit other than 0 has been seen.
void mark_non_zero() {
    tst_w(D2, 4);             // TST.W   D2
    if (beq()) goto l_zero;   // BEQ.S   l_zero
    move_w(D4, 1, 8);         // MOVE.W  #1,D4
l_zero:;                      // +$8
}

}   // namespace

// $01C7A2 hud_update_placement: in the object placement mode, positions, rings, the
// sprite count in the seconds cells, lives and results; the clock and the score wait.
void hud_update_placement() {
    if (jsr(entry::hud_draw_positions, 0x01C7A2, 0x01C7A6, 18)) return;   // BSR.W hud_draw_positions
    tst_b(mem_b(abs_w(hud_rings_dirty)), 12);                             // TST.B   (hud_rings_dirty).w
    if (beq()) goto l_01C7C6;                                             // BEQ.S   l_01C7C6
    if (bpl()) goto l_01C7B2;                                             // BPL.S   l_01C7B2
    if (jsr(entry::hud_rings_reset, 0x01C7AE, 0x01C7B2, 18)) return;      // BSR.W hud_rings_reset
l_01C7B2:
    clr_b(mem_b(abs_w(hud_rings_dirty)), 16);                           // CLR.B   (hud_rings_dirty).w
    move_l(D0, vdp_vram_write(hud_vram_rings), 12);                     // MOVE.L  #$5F400003,D0
    moveq(D1, 0, 4);                                                    // MOVEQ   #0,D1
    move_w(D1, mem_w(abs_w(rings)), 12);                                // MOVE.W  (rings).w,D1
    if (jsr(entry::hud_rings_digits, 0x01C7C2, 0x01C7C6, 18)) return;   // BSR.W hud_rings_digits
l_01C7C6:
    move_l(D0, vdp_vram_write(hud_vram_seconds), 12);                    // MOVE.L  #$5EC00003,D0
    moveq(D1, 0, 4);                                                     // MOVEQ   #0,D1
    move_b(D1, mem_b(abs_w(sprite_count)), 12);                          // MOVE.B  (sprite_count).w,D1
    if (jsr(entry::hud_time_digits_2, 0x01C7D2, 0x01C7D6, 18)) return;   // BSR.W hud_time_digits_2
    tst_b(mem_b(abs_w(hud_lives_dirty)), 12);                            // TST.B   (hud_lives_dirty).w
    if (beq()) goto l_01C7E4;                                            // BEQ.S   l_01C7E4
    clr_b(mem_b(abs_w(hud_lives_dirty)), 16);                            // CLR.B   (hud_lives_dirty).w
    if (jsr(entry::hud_lives_digits, 0x01C7E0, 0x01C7E4, 18)) return;    // BSR.W hud_lives_digits
l_01C7E4:
    tst_b(mem_b(abs_w(results_tally_flag)), 12);                                // TST.B   (results_tally_flag).w
    if (beq()) goto l_01C80C;                                                   // BEQ.S   l_01C80C
    clr_b(mem_b(abs_w(results_tally_flag)), 16);                                // CLR.B   (results_tally_flag).w
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(hud_vram_results), 28);   // MOVE.L #$6E000002,(vdp_ctrl_port).l
    moveq(D1, 0, 4);                                                            // MOVEQ   #0,D1
    move_w(D1, mem_w(abs_w(time_bonus)), 12);                                   // MOVE.W  (time_bonus).w,D1
    if (jsr(entry::hud_bonus_digits, 0x01C7FE, 0x01C802, 18)) return;           // BSR.W hud_bonus_digits
    moveq(D1, 0, 4);                                                            // MOVEQ   #0,D1
    move_w(D1, mem_w(abs_w(ring_bonus)), 12);                                   // MOVE.W  (ring_bonus).w,D1
    if (jsr(entry::hud_bonus_digits, 0x01C808, 0x01C80C, 18)) return;           // BSR.W hud_bonus_digits
l_01C80C:
    return rts();   // RTS
}

// $01C80E hud_rings_reset: the three ring cells get their fixed glyphs again.
void hud_rings_reset() {
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(hud_vram_rings), 28);   // MOVE.L #$5F400003,(vdp_ctrl_port).l
    lea(A2, hud_ring_glyphs, 12);                                             // LEA     (hud_ring_glyphs).l,A2
    moveq(D2, hud_ring_glyph_count - 1, 4);                                   // MOVEQ   #2,D2
    return jmp(entry::hud_draw_glyph_string, 10);                             // BRA.S   hud_draw_glyph_string
}

// $01C822 hud_draw_initial: the lives, then the fifteen fixed glyphs of cells 0-14.
void hud_draw_initial() {
    lea(A6, port::vdp_data_port, 12);                                         // LEA     (vdp_data_port).l,A6
    if (jsr(entry::hud_lives_digits, 0x01C828, 0x01C82C, 18)) return;         // BSR.W hud_lives_digits
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(hud_glyph_cell), 28);   // MOVE.L #$5C400003,(vdp_ctrl_port).l
    lea(A2, hud_initial_glyphs, 12);                                          // LEA     (hud_initial_glyphs).l,A2
    moveq(D2, hud_initial_glyph_count - 1, 4);                                // MOVEQ   #14,D2
    return tail(entry::hud_draw_glyph_string);                                // (falls into hud_draw_glyph_string)
}

// $01C83E hud_draw_glyph_string: D2 + 1 glyph codes from (A2)+; code c copies the 64
// bytes from hud_glyph_art + 32 c, a code with bit 7 set writes a blank glyph.
void hud_draw_glyph_string() {
    lea(A1, hud_glyph_art, 12);   // LEA     (hud_glyph_art).l,A1
l_01C844:
    moveq(D1, 15, 4);                    // MOVEQ   #15,D1
    move_b(D0, mem_b(postinc(A2)), 8);   // MOVE.B  (A2)+,D0
    if (bmi()) goto l_01C85E;            // BMI.S   l_01C85E
    ext_w(D0, 4);                        // EXT.W   D0
    lsl_w(D0, 5, 16);                    // LSL.W   #5,D0
    lea(A3, idx_w(A1, D0), 12);          // LEA     (A1,D0.W),A3
l_01C852:
    move_l(mem_l(A6), mem_l(postinc(A3)), 20);   // MOVE.L  (A3)+,(A6)
    if (dbf(D1)) goto l_01C852;                  // DBF     D1,l_01C852
l_01C858:
    if (dbf(D2)) goto l_01C844;   // DBF     D2,l_01C844
    return rts();                 // RTS
l_01C85E:
    move_l(mem_l(A6), 0, 20);     // MOVE.L  #0,(A6)
    if (dbf(D1)) goto l_01C85E;   // DBF     D1,l_01C85E
    bra();                        // BRA.S   l_01C858
    goto l_01C858;
}

// $01C87A hud_draw_positions: cells 0-7 show the player's x over the camera's x, then
// the player's y over the camera's y, in hexadecimal.
void hud_draw_positions() {
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(hud_glyph_cell), 28);   // MOVE.L #$5C400003,(vdp_ctrl_port).l
    move_w(D1, mem_w(abs_w(scrl)), 12);                                       // MOVE.W  (scrl).w,D1
    swap(D1, 4);                                                              // SWAP    D1
    move_w(D1, mem_w(abs_w(player_x)), 12);                                   // MOVE.W  (player_x).w,D1
    if (jsr(entry::hud_draw_hex8, 0x01C88E, 0x01C890, 18)) return;            // BSR.S hud_draw_hex8
    move_w(D1, mem_w(abs_w(camera_y)), 12);                                   // MOVE.W  (camera_y).w,D1
    swap(D1, 4);                                                              // SWAP    D1
    move_w(D1, mem_w(abs_w(player_y)), 12);                                   // MOVE.W  (player_y).w,D1
    return tail(entry::hud_draw_hex8);                                        // (falls into hud_draw_hex8)
}

// $01C89A hud_draw_hex8: eight patterns of the exception screen's font.
void hud_draw_hex8() {
    moveq(D6, 7, 4);                          // MOVEQ   #7,D6
    lea(A1, error_font, 12);                  // LEA     (error_font).l,A1
    return tail(entry::hud_hex_digit_loop);   // (falls into hud_hex_digit_loop)
}

// $01C8A2 hud_hex_digit_loop: D6 + 1 patterns, the top nibble of D1's low word each, the
// two words of D1 taking turns; D1 ends as it began after eight passes.
void hud_hex_digit_loop() {
l_01C8A2:
    rol_w(D1, 4, 14);           // ROL.W   #4,D1
    move_w(D2, D1, 4);          // MOVE.W  D1,D2
    and_w(D2, 0xF, 8);          // ANDI.W  #$F,D2
    cmp_w(D2, 10, 8);           // CMPI.W  #10,D2
    if (bcs()) goto l_01C8B2;   // BCS.S   l_01C8B2
    add_w(D2, 7, 4);            // ADDQ.W  #7,D2
l_01C8B2:
    lsl_w(D2, 5, 16);             // LSL.W   #5,D2
    lea(A3, idx_w(A1, D2), 12);   // LEA     (A1,D2.W),A3
    copy_pattern();
    swap(D1, 4);                  // SWAP    D1
    if (dbf(D6)) goto l_01C8A2;   // DBF     D6,l_01C8A2
    return rts();                 // RTS
}

// $01C8D0 hud_rings_digits: three digits from cell D0 on.
void hud_rings_digits() {
    lea(A2, hud_powers_from(3), 12);           // LEA     (hud_powers_of_ten+12).l,A2
    moveq(D6, 2, 4);                           // MOVEQ   #2,D6
    return jmp(entry::hud_digits_start, 10);   // BRA.S   hud_digits_start
}

// $01C8DA hud_score_digits: six digits from cell D0 on.
void hud_score_digits() {
    lea(A2, hud_powers_from(6), 12);        // LEA     (hud_powers_of_ten).l,A2
    moveq(D6, 5, 4);                        // MOVEQ   #5,D6
    return tail(entry::hud_digits_start);   // (falls into hud_digits_start)
}

// $01C8E2 hud_digits_start: no digit seen yet; the large glyphs.
void hud_digits_start() {
    moveq(D4, 0, 4);                       // MOVEQ   #0,D4
    lea(A1, hud_glyph_art, 8);             // LEA     hud_glyph_art(PC),A1
    return tail(entry::hud_digits_loop);   // (falls into hud_digits_loop)
}

// $01C8E8 hud_digits_loop: D6 + 1 digits; leading zeros write nothing and leave their
// cells as they were, every other digit gets its own command D0 first.
void hud_digits_loop() {
l_01C8E8:
    extract_digit();
    mark_non_zero();
    tst_w(D4, 4);                    // TST.W   D4
    if (beq()) goto l_01C92C;        // BEQ.S   l_01C92C
    lsl_w(D2, 6, 18);                // LSL.W   #6,D2
    move_l(mem_l(A6 + 4), D0, 16);   // MOVE.L  D0,4(A6)
    lea(A3, idx_w(A1, D2), 12);      // LEA     (A1,D2.W),A3
    copy_glyph();
l_01C92C:
    add_l(D0, vdp_command_step, 16);   // ADDI.L  #$00400000,D0
    if (dbf(D6)) goto l_01C8E8;        // DBF     D6,l_01C8E8
    return rts();                      // RTS
}

// $01C938 hud_draw_countdown: the continue screen's two cells at $DF80 show D1.
void hud_draw_countdown() {
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(hud_vram_countdown), 28);   // MOVE.L #$5F800003,(vdp_ctrl_port).l
    lea(A6, port::vdp_data_port, 12);                                             // LEA     (vdp_data_port).l,A6
    lea(A2, hud_powers_from(2), 12);                                              // LEA     (hud_powers_of_ten+16).l,A2
    moveq(D6, 1, 4);                                                              // MOVEQ   #1,D6
    moveq(D4, 0, 4);                                                              // MOVEQ   #0,D4
    lea(A1, hud_glyph_art, 8);                                                    // LEA     hud_glyph_art(PC),A1
    return tail(entry::hud_plain_digits_loop);                                    // (falls into hud_plain_digits_loop)
}

// $01C956 hud_plain_digits_loop: D6 + 1 digits into consecutive cells, zeros drawn.
void hud_plain_digits_loop() {
l_01C956:
    extract_digit();
    lsl_w(D2, 6, 18);             // LSL.W   #6,D2
    lea(A3, idx_w(A1, D2), 12);   // LEA     (A1,D2.W),A3
    copy_glyph();
    if (dbf(D6)) goto l_01C956;   // DBF     D6,l_01C956
    return rts();                 // RTS
}

// $01C9A8 hud_time_digits_1: one digit at cell D0.
void hud_time_digits_1() {
    lea(A2, hud_powers_from(1), 12);                // LEA     (hud_powers_of_ten+20).l,A2
    moveq(D6, 0, 4);                                // MOVEQ   #0,D6
    return jmp(entry::hud_time_digits_start, 10);   // BRA.S   hud_time_digits_start
}

// $01C9B2 hud_time_digits_2: two digits from cell D0 on.
void hud_time_digits_2() {
    lea(A2, hud_powers_from(2), 12);             // LEA     (hud_powers_of_ten+16).l,A2
    moveq(D6, 1, 4);                             // MOVEQ   #1,D6
    return tail(entry::hud_time_digits_start);   // (falls into hud_time_digits_start)
}

// $01C9BA hud_time_digits_start: the large glyphs.
void hud_time_digits_start() {
    moveq(D4, 0, 4);                            // MOVEQ   #0,D4
    lea(A1, hud_glyph_art, 8);                  // LEA     hud_glyph_art(PC),A1
    return tail(entry::hud_time_digits_loop);   // (falls into hud_time_digits_loop)
}

// $01C9C0 hud_time_digits_loop: D6 + 1 digits, every one drawn after its own command.
void hud_time_digits_loop() {
l_01C9C0:
    extract_digit();
    mark_non_zero();
    lsl_w(D2, 6, 18);                // LSL.W   #6,D2
    move_l(mem_l(A6 + 4), D0, 16);   // MOVE.L  D0,4(A6)
    lea(A3, idx_w(A1, D2), 12);      // LEA     (A1,D2.W),A3
    copy_glyph();
    add_l(D0, vdp_command_step, 16);   // ADDI.L  #$00400000,D0
    if (dbf(D6)) goto l_01C9C0;        // DBF     D6,l_01C9C0
    return rts();                      // RTS
}

// $01CA0C hud_bonus_digits: four digits of D1 at the address already selected.
void hud_bonus_digits() {
    lea(A2, hud_powers_from(4), 12);       // LEA     (hud_powers_of_ten+8).l,A2
    moveq(D6, 3, 4);                       // MOVEQ   #3,D6
    moveq(D4, 0, 4);                       // MOVEQ   #0,D4
    lea(A1, hud_glyph_art, 8);             // LEA     hud_glyph_art(PC),A1
    return tail(entry::hud_bonus_digit);   // (falls into hud_bonus_digit)
}

// $01CA1A hud_bonus_digit: one digit; a leading zero is a blank cell.
void hud_bonus_digit() {
    extract_digit();
    mark_non_zero();
    tst_w(D4, 4);                                     // TST.W   D4
    if (beq()) return tail(entry::hud_bonus_blank);   // BEQ.S   hud_bonus_blank
    lsl_w(D2, 6, 18);                                 // LSL.W   #6,D2
    lea(A3, idx_w(A1, D2), 12);                       // LEA     (A1,D2.W),A3
    copy_glyph();
    return tail(entry::hud_bonus_next);   // (falls into hud_bonus_next)
}

// $01CA5A hud_bonus_next: the next digit, or return after the last.
void hud_bonus_next() {
    if (dbf(D6)) return tail(entry::hud_bonus_digit);   // DBF     D6,hud_bonus_digit
    return rts();                                       // RTS
}

// $01CA60 hud_bonus_blank: a blank cell of 16 zero longs.
void hud_bonus_blank() {
    moveq(D5, 15, 4);                           // MOVEQ   #15,D5
    return tail(entry::hud_bonus_blank_loop);   // (falls into hud_bonus_blank_loop)
}

// $01CA62 hud_bonus_blank_loop: D5 + 1 zero longs, then the next digit.
void hud_bonus_blank_loop() {
l_01CA62:
    move_l(mem_l(A6), 0, 20);                // MOVE.L  #0,(A6)
    if (dbf(D5)) goto l_01CA62;              // DBF     D5,l_01CA62
    return jmp(entry::hud_bonus_next, 10);   // BRA.S   hud_bonus_next
}

// $01CA6E hud_lives_digits: the lives count as two small digits at $FBA0 and $FBE0.
void hud_lives_digits() {
    move_l(D0, vdp_vram_write(hud_vram_lives), 12);   // MOVE.L  #$7BA00003,D0
    moveq(D1, 0, 4);                                  // MOVEQ   #0,D1
    move_b(D1, mem_b(abs_w(lives)), 12);              // MOVE.B  (lives).w,D1
    lea(A2, hud_powers_from(2), 12);                  // LEA     (hud_powers_of_ten+16).l,A2
    moveq(D6, 1, 4);                                  // MOVEQ   #1,D6
    moveq(D4, 0, 4);                                  // MOVEQ   #0,D4
    lea(A1, hud_small_digit_art, 8);                  // LEA     hud_small_digit_art(PC),A1
    return tail(entry::hud_lives_digit);              // (falls into hud_lives_digit)
}

// $01CA88 hud_lives_digit: the command D0, then one digit; a leading zero is blank.
void hud_lives_digit() {
    move_l(mem_l(A6 + 4), D0, 16);   // MOVE.L  D0,4(A6)
    extract_digit();
    mark_non_zero();
    tst_w(D4, 4);                                     // TST.W   D4
    if (beq()) return tail(entry::hud_lives_blank);   // BEQ.S   hud_lives_blank
    return tail(entry::hud_lives_digit_draw);         // (falls into hud_lives_digit_draw)
}

// $01CAA6 hud_lives_digit_draw: the small digit D2.
void hud_lives_digit_draw() {
    lsl_w(D2, 5, 16);             // LSL.W   #5,D2
    lea(A3, idx_w(A1, D2), 12);   // LEA     (A1,D2.W),A3
    copy_pattern();
    return tail(entry::hud_lives_next);   // (falls into hud_lives_next)
}

// $01CABC hud_lives_next: the next pattern's command, the next digit or return.
void hud_lives_next() {
    add_l(D0, vdp_command_step, 16);                    // ADDI.L  #$00400000,D0
    if (dbf(D6)) return tail(entry::hud_lives_digit);   // DBF     D6,hud_lives_digit
    return rts();                                       // RTS
}

// $01CAC8 hud_lives_blank: a leading zero is blank, but the units digit is always drawn.
void hud_lives_blank() {
    tst_w(D6, 4);                                          // TST.W   D6
    if (beq()) return tail(entry::hud_lives_digit_draw);   // BEQ.S   hud_lives_digit_draw
    moveq(D5, 7, 4);                                       // MOVEQ   #7,D5
    return tail(entry::hud_lives_blank_loop);              // (falls into hud_lives_blank_loop)
}

// $01CACE hud_lives_blank_loop: D5 + 1 zero longs, then the next digit.
void hud_lives_blank_loop() {
l_01CACE:
    move_l(mem_l(A6), 0, 20);                // MOVE.L  #0,(A6)
    if (dbf(D5)) goto l_01CACE;              // DBF     D5,l_01CACE
    return jmp(entry::hud_lives_next, 10);   // BRA.S   hud_lives_next
}

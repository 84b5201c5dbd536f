// menu.cpp — the title's hidden level-select menu ($003254-$00333F, $003460-$0035A1).
//
// Set-up: palette 2, the scroll table and the two scroll words cleared, plane B's name
// table cleared through the data port, every line drawn. Frame: controls, cues, and a
// choice on a new Start, A, B or C once no cue is queued. Lines 0-19 start the level of
// their table word (bit 15: nothing; $0700: the bonus stage); line 20 plays the sound
// menu_value + $80 ($94-$9F never), or with title_code_flag3 set starts the ending ($9F)
// or the credits ($9E).
// Controls: a new up or down moves the cursor at once and reloads the repeat timer;
// held, the cursor moves again when the timer passes below 0 (every 12 frames). Up is
// applied before down, both wrap. On the sound line left and right (new presses only)
// change the value, unless the cursor moved in the same frame.
// Drawing: 21 rows of 24 cells from menu_text_table at row 4 + n, column 8 of plane B
// (bytes $80 and up blank), the cursor row again in palette line 2, then the sound id's
// two hexadecimal digits; straight to the VDP from the frame loop.
#include "camera/camera.h"
#include "game_ram.h"   // hscroll_buffer, vscroll_fg, vbl, pad1_press, ...
#include "kit.h"
#include "level/hud.h"   // vdp_vram_write
#include "screens/palettes.h"
#include "screens/screens.h"
#include "system/services.h"   // port::vdp_*, the services
#include "system/startup.h"    // game_shared_rts_0034E4

using namespace kit;

// ---- Set-up and frame loop ------------------------------------------------------------------

// $003254 menu_init: interrupts stay masked from the plane clear until the first wait.
void menu_init() {
    moveq(D0, 2, 4);                                                             // MOVEQ   #2,D0
    if (jsr(entry::pal_load_now, 0x003256, 0x00325A, 18)) return;                // BSR.W   pal_load_now
    lea(A1, abs_w(hscroll_buffer), 8);                                           // LEA     (hscroll_buffer).w,A1
    moveq(D0, 0, 4);                                                             // MOVEQ   #0,D0
    move_w(D1, 0xDF, 8);                                                         // MOVE.W  #$DF,D1
l_clear_scroll:                                                                  // $003264
    move_l(mem_l(postinc(A1)), D0, 12);                                          // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_clear_scroll;                                            // DBF     D1,l_clear_scroll
    move_l(mem_l(vscroll_fg), D0, 16);                                           // MOVE.L  D0,(vscroll_fg).w
    move_to_sr(0x2700, 16);                                                      // MOVE.W  #$2700,SR
    lea(A6, port::vdp_data_port, 12);                                            // LEA     (port::vdp_data_port).l,A6
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(menu_vram_plane_b), 28);   // MOVE.L  #$60000003,(port::vdp_ctrl_port).l
    move_w(D1, 0x3FF, 8);                                                        // MOVE.W  #$3FF,D1
l_clear_plane:                                                                   // $003286
    move_l(mem_l(A6), D0, 12);                                                   // MOVE.L  D0,(A6)
    if (dbf(D1)) goto l_clear_plane;                                             // DBF     D1,l_clear_plane
    if (jsr(entry::menu_draw, 0x00328C, 0x003290, 18)) return;                   // BSR.W   menu_draw
    return tail(entry::menu_loop);                                               // (falls into menu_loop)
}

// $003290 menu_loop: one menu frame; a choice once no cue is queued.
void menu_loop() {
l_frame:                                                             // $003290
    move_b(mem_b(vbl), vbl_title, 16);                               // MOVE.B  #4,(vbl).w
    if (jsr(entry::WaitForVint, 0x003296, 0x00329A, 18)) return;     // BSR.W   WaitForVint
    if (jsr(entry::menu_controls, 0x00329A, 0x00329E, 18)) return;   // BSR.W   menu_controls
    if (jsr(entry::plc_run, 0x00329E, 0x0032A2, 18)) return;         // BSR.W   plc_run
    tst_l(mem_l(plc), 16);                                           // TST.L   (plc).w
    if (bne()) goto l_frame;                                         // BNE.S   l_frame
    and_b(mem_b(pad1_press), 0xF0, 20);                              // ANDI.B  #$F0,(pad1_press).w
    if (beq()) goto l_frame;                                         // BEQ.S   l_frame
    return tail(entry::menu_choose);                                 // (falls into menu_choose)
}

// ---- Choice ----------------------------------------------------------------------------------

// $0032B0 menu_choose: a level line, or the sound line's id with the ending and the
// credits behind title_code_flag3.
void menu_choose() {
    move_w(D0, mem_w(menu_line), 12);                    // MOVE.W  (menu_line).w,D0
    cmp_w(D0, menu_sound_line, 8);                       // CMPI.W  #20,D0
    if (bne()) return tail(entry::menu_start_level);     // BNE.S   menu_start_level
    move_w(D0, mem_w(menu_value), 12);                   // MOVE.W  (menu_value).w,D0
    add_w(D0, menu_sound_base, 8);                       // ADDI.W  #$80,D0
    tst_b(mem_b(title_code_flag3), 12);                  // TST.B   (title_code_flag3).w
    if (beq()) return tail(entry::menu_sound_filter);    // BEQ.S   menu_sound_filter
    cmp_w(D0, menu_id_ending, 8);                        // CMPI.W  #$9F,D0
    if (beq()) return tail(entry::menu_start_ending);    // BEQ.S   menu_start_ending
    cmp_w(D0, menu_id_credits, 8);                       // CMPI.W  #$9E,D0
    if (beq()) return tail(entry::menu_start_credits);   // BEQ.S   menu_start_credits
    return tail(entry::menu_sound_filter);               // (falls into menu_sound_filter)
}

// $0032D4 menu_sound_filter: ids $94-$9F are not requested.
void menu_sound_filter() {
    cmp_w(D0, 0x94, 8);                               // CMPI.W  #$94,D0
    if (bcs()) return tail(entry::menu_play_sound);   // BCS.S   menu_play_sound
    cmp_w(D0, 0xA0, 8);                               // CMPI.W  #$A0,D0
    if (bcs()) return tail(entry::menu_loop);         // BCS.S   menu_loop
    return tail(entry::menu_play_sound);              // (falls into menu_play_sound)
}

// $0032E0 menu_play_sound: the id requested; the menu goes on.
void menu_play_sound() {
    if (jsr(entry::snd_request_b, 0x0032E0, 0x0032E4, 18)) return;   // BSR.W   snd_request_b
    return jmp(entry::menu_loop, 10);                                // BRA.S   menu_loop
}

// $0032E6 menu_start_ending: game mode $18 at zone:act $0600.
void menu_start_ending() {
    move_b(mem_b(game_mode), gm_ending, 16);    // MOVE.B  #$18,(game_mode).w
    move_w(mem_w(zone), zone_act_ending, 16);   // MOVE.W  #$600,(zone).w
    return rts();                               // RTS
}

// $0032F4 menu_start_credits: game mode $1C with the credits' music from entry 0.
void menu_start_credits() {
    move_b(mem_b(game_mode), gm_credits, 16);                        // MOVE.B  #$1C,(game_mode).w
    move_b(D0, song_credits, 8);                                     // MOVE.B  #$91,D0
    if (jsr(entry::snd_request_b, 0x0032FE, 0x003302, 18)) return;   // BSR.W   snd_request_b
    move_w(mem_w(credits_index), 0, 16);                             // MOVE.W  #0,(credits_index).w
    return rts();                                                    // RTS
}

// $00330A menu_start_level: the line's table word; bit 15 starts nothing, $0700 the
// bonus stage with a new game's lives and counters (the rest kept).
void menu_start_level() {
    add_w(D0, D0, 4);                                     // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(menu_level_table, D0)), 14);   // MOVE.W  menu_level_table(PC,D0.W),D0
    if (bmi()) return tail(entry::menu_loop);             // BMI.W   menu_loop
    cmp_w(D0, menu_level_bonus, 8);                       // CMPI.W  #$700,D0
    if (bne()) return tail(entry::menu_set_level);        // BNE.S   menu_set_level
    move_b(mem_b(game_mode), gm_bonus, 16);               // MOVE.B  #$10,(game_mode).w
    clr_w(mem_w(zone), 16);                               // CLR.W   (zone).w
    move_b(mem_b(lives), new_game_lives, 16);             // MOVE.B  #3,(lives).w
    moveq(D0, 0, 4);                                      // MOVEQ   #0,D0
    move_w(mem_w(rings), D0, 12);                         // MOVE.W  D0,(rings).w
    move_l(mem_l(level_time), D0, 16);                    // MOVE.L  D0,(level_time).w
    move_l(mem_l(score), D0, 16);                         // MOVE.L  D0,(score).w
    return rts();                                         // RTS
}

// $00333A menu_set_level: zone:act without bits 14-15, then a new game there.
void menu_set_level() {
    and_w(D0, 0x3FFF, 8);                   // ANDI.W  #$3FFF,D0
    move_w(mem_w(zone), D0, 12);            // MOVE.W  D0,(zone).w
    return tail(entry::title_start_game);   // (falls into title_start_game)
}

// ---- Controls --------------------------------------------------------------------------------

// $003460 menu_controls: the cursor on a new up or down, or when the repeat timer of a
// held one runs out; else the sound line.
void menu_controls() {
    move_b(D1, mem_b(pad1_press), 12);                  // MOVE.B  (pad1_press).w,D1
    and_b(D1, 0x03, 8);                                 // ANDI.B  #3,D1
    if (bne()) return tail(entry::menu_cursor_move);    // BNE.S   menu_cursor_move
    sub_w(mem_w(menu_repeat_timer), 1, 16);             // SUBQ.W  #1,(menu_repeat_timer).w
    if (bpl()) return tail(entry::menu_sound_adjust);   // BPL.S   menu_sound_adjust
    return tail(entry::menu_cursor_move);               // (falls into menu_cursor_move)
}

// $003470 menu_cursor_move: the timer reloaded; up (held) first, wrapping to line 20.
void menu_cursor_move() {
    move_w(mem_w(menu_repeat_timer), menu_repeat_frames, 16);   // MOVE.W  #11,(menu_repeat_timer).w
    move_b(D1, mem_b(pad1_held), 12);                           // MOVE.B  (pad1_held).w,D1
    and_b(D1, 0x03, 8);                                         // ANDI.B  #3,D1
    if (beq()) return tail(entry::menu_sound_adjust);           // BEQ.S   menu_sound_adjust
    move_w(D0, mem_w(menu_line), 12);                           // MOVE.W  (menu_line).w,D0
    btst(D1, 0, 10);                                            // BTST    #0,D1
    if (beq()) return tail(entry::menu_cursor_down);            // BEQ.S   menu_cursor_down
    sub_w(D0, 1, 4);                                            // SUBQ.W  #1,D0
    if (bcc()) return tail(entry::menu_cursor_down);            // BCC.S   menu_cursor_down
    moveq(D0, menu_sound_line, 4);                              // MOVEQ   #20,D0
    return tail(entry::menu_cursor_down);                       // (falls into menu_cursor_down)
}

// $003490 menu_cursor_down: down (held), wrapping to line 0.
void menu_cursor_down() {
    btst(D1, 1, 10);                                    // BTST    #1,D1
    if (beq()) return tail(entry::menu_cursor_store);   // BEQ.S   menu_cursor_store
    add_w(D0, 1, 4);                                    // ADDQ.W  #1,D0
    cmp_w(D0, menu_line_count, 8);                      // CMPI.W  #21,D0
    if (bcs()) return tail(entry::menu_cursor_store);   // BCS.S   menu_cursor_store
    moveq(D0, 0, 4);                                    // MOVEQ   #0,D0
    return tail(entry::menu_cursor_store);              // (falls into menu_cursor_store)
}

// $0034A0 menu_cursor_store: the new line drawn.
void menu_cursor_store() {
    move_w(mem_w(menu_line), D0, 12);                            // MOVE.W  D0,(menu_line).w
    if (jsr(entry::menu_draw, 0x0034A4, 0x0034A8, 18)) return;   // BSR.W   menu_draw
    return rts();                                                // RTS
}

// $0034AA menu_sound_adjust: on the sound line, left (newly pressed) first, wrapping
// to $4F.
void menu_sound_adjust() {
    cmp_w(mem_w(menu_line), menu_sound_line, 16);            // CMPI.W  #20,(menu_line).w
    if (bne()) return tail(entry::game_shared_rts_0034E4);   // BNE.S   game_shared_rts_0034E4
    move_b(D1, mem_b(pad1_press), 12);                       // MOVE.B  (pad1_press).w,D1
    and_b(D1, 0x0C, 8);                                      // ANDI.B  #$C,D1
    if (beq()) return tail(entry::game_shared_rts_0034E4);   // BEQ.S   game_shared_rts_0034E4
    move_w(D0, mem_w(menu_value), 12);                       // MOVE.W  (menu_value).w,D0
    btst(D1, 2, 10);                                         // BTST    #2,D1
    if (beq()) return tail(entry::menu_sound_right);         // BEQ.S   menu_sound_right
    sub_w(D0, 1, 4);                                         // SUBQ.W  #1,D0
    if (bcc()) return tail(entry::menu_sound_right);         // BCC.S   menu_sound_right
    moveq(D0, menu_value_count - 1, 4);                      // MOVEQ   #$4F,D0
    return tail(entry::menu_sound_right);                    // (falls into menu_sound_right)
}

// $0034CC menu_sound_right: right (newly pressed), wrapping to 0.
void menu_sound_right() {
    btst(D1, 3, 10);                                   // BTST    #3,D1
    if (beq()) return tail(entry::menu_sound_store);   // BEQ.S   menu_sound_store
    add_w(D0, 1, 4);                                   // ADDQ.W  #1,D0
    cmp_w(D0, menu_value_count, 8);                    // CMPI.W  #$50,D0
    if (bcs()) return tail(entry::menu_sound_store);   // BCS.S   menu_sound_store
    moveq(D0, 0, 4);                                   // MOVEQ   #0,D0
    return tail(entry::menu_sound_store);              // (falls into menu_sound_store)
}

// $0034DC menu_sound_store: the new value drawn; the bare return follows.
void menu_sound_store() {
    move_w(mem_w(menu_value), D0, 12);                           // MOVE.W  D0,(menu_value).w
    if (jsr(entry::menu_draw, 0x0034E0, 0x0034E4, 18)) return;   // BSR.W   menu_draw
    return tail(entry::game_shared_rts_0034E4);                  // (falls into game_shared_rts_0034E4)
}

// ---- Drawing ---------------------------------------------------------------------------------

// $0034E6 menu_draw: all 21 lines, the cursor line again, then the sound id in the
// cursor's colours when the cursor is on the sound line.
void menu_draw() {
    lea(A1, menu_text_table, 12);                                     // LEA     (menu_text_table).l,A1
    lea(A6, port::vdp_data_port, 12);                                 // LEA     (port::vdp_data_port).l,A6
    move_l(D4, vdp_vram_write(menu_vram_text), 12);                   // MOVE.L  #$62100003,D4
    move_w(D3, menu_cell_text, 8);                                    // MOVE.W  #$E680,D3
    moveq(D1, menu_line_count - 1, 4);                                // MOVEQ   #20,D1
l_line:                                                               // $0034FE
    move_l(mem_l(port::vdp_ctrl_port), D4, 20);                       // MOVE.L  D4,(port::vdp_ctrl_port).l
    if (jsr(entry::menu_draw_line, 0x003504, 0x003508, 18)) return;   // BSR.W   menu_draw_line
    add_l(D4, plane_cell_row_step, 16);                               // ADDI.L  #$800000,D4
    if (dbf(D1)) goto l_line;                                         // DBF     D1,l_line
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_w(D0, mem_w(menu_line), 12);                                 // MOVE.W  (menu_line).w,D0
    move_w(D1, D0, 4);                                                // MOVE.W  D0,D1
    move_l(D4, vdp_vram_write(menu_vram_text), 12);                   // MOVE.L  #$62100003,D4
    lsl_w(D0, 7, 20);                                                 // LSL.W   #7,D0
    swap(D0, 4);                                                      // SWAP    D0
    add_l(D4, D0, 8);                                                 // ADD.L   D0,D4
    lea(A1, menu_text_table, 12);                                     // LEA     (menu_text_table).l,A1
    mulu(D1, menu_text_row, 42);                                      // MULU    #24,D1
    add_w(A1, D1, 8);                                                 // ADDA.W  D1,A1
    move_w(D3, menu_cell_cursor, 8);                                  // MOVE.W  #$C680,D3
    move_l(mem_l(port::vdp_ctrl_port), D4, 20);                       // MOVE.L  D4,(port::vdp_ctrl_port).l
    if (jsr(entry::menu_draw_line, 0x00353C, 0x003540, 18)) return;   // BSR.W   menu_draw_line
    move_w(D3, menu_cell_text, 8);                                    // MOVE.W  #$E680,D3
    cmp_w(mem_w(menu_line), menu_sound_line, 16);                     // CMPI.W  #20,(menu_line).w
    if (bne()) goto l_value;                                          // BNE.S   l_value
    move_w(D3, menu_cell_cursor, 8);                                  // MOVE.W  #$C680,D3
l_value:                                                              // $003550
    return tail(entry::menu_draw_sound_value);                        // (falls into menu_draw_sound_value)
}

// $003550 menu_draw_sound_value: the two digits of menu_value + $80 at row 24.
void menu_draw_sound_value() {
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(menu_vram_sound_id), 28);   // MOVE.L  #$6C300003,(port::vdp_ctrl_port).l
    move_w(D0, mem_w(menu_value), 12);                                            // MOVE.W  (menu_value).w,D0
    add_w(D0, menu_sound_base, 8);                                                // ADDI.W  #$80,D0
    move_b(D2, D0, 4);                                                            // MOVE.B  D0,D2
    lsr_b(D0, 4, 14);                                                             // LSR.B   #4,D0
    if (jsr(entry::menu_draw_hex_digit, 0x003566, 0x00356A, 18)) return;          // BSR.W   menu_draw_hex_digit
    move_b(D0, D2, 4);                                                            // MOVE.B  D2,D0
    if (jsr(entry::menu_draw_hex_digit, 0x00356C, 0x003570, 18)) return;          // BSR.W   menu_draw_hex_digit
    return rts();                                                                 // RTS
}

// $003572 menu_draw_hex_digit: one digit cell: tiles 0-9, then 17-22 for A-F.
void menu_draw_hex_digit() {
    and_w(D0, 0x000F, 8);       // ANDI.W  #$F,D0
    cmp_b(D0, 10, 8);           // CMPI.B  #$A,D0
    if (bcs()) goto l_digit;    // BCS.S   l_digit
    add_b(D0, 7, 8);            // ADDI.B  #7,D0
l_digit:                        // $003580
    add_w(D0, D3, 4);           // ADD.W   D3,D0
    move_w(mem_w(A6), D0, 8);   // MOVE.W  D0,(A6)
    return rts();               // RTS
}

// $003586 menu_draw_line: 24 cells from A1; bytes $80 and up are blank cells.
void menu_draw_line() {
    moveq(D2, menu_text_row - 1, 4);     // MOVEQ   #23,D2
l_cell:                                  // $003588
    moveq(D0, 0, 4);                     // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A1)), 8);   // MOVE.B  (A1)+,D0
    if (bpl()) goto l_text;              // BPL.S   l_text
    move_w(mem_w(A6), 0, 12);            // MOVE.W  #0,(A6)
    if (dbf(D2)) goto l_cell;            // DBF     D2,l_cell
    return rts();                        // RTS
l_text:                                  // $003598
    add_w(D0, D3, 4);                    // ADD.W   D3,D0
    move_w(mem_w(A6), D0, 8);            // MOVE.W  D0,(A6)
    if (dbf(D2)) goto l_cell;            // DBF     D2,l_cell
    return rts();                        // RTS
}

// title_code.cpp — the title's hidden button sequences and its end-of-frame checks
// ($0031B6-$003253), reached from every title frame that does not end the title.
//
// Sequence: the directions newly pressed this frame (pad1_press & $F) are compared with
// the byte at title_code_progress in the console's string (overseas when bit 7 of
// console_version is set). A match counts one step; a match of a 0 byte (a frame with
// no new direction where the string has ended) completes it: flag (C presses / 2) & 3
// of title_code_menu.. is set (on an overseas console indices 1-3 set both the
// placement and the pause flag) and sound $B5 is requested. A different new direction
// starts the string again, unless progress is exactly 9. The string is read past its
// end as the progress grows.
// Then: C newly pressed counts; frame_timer 0 starts the demo; a new Start starts the
// game, or opens the menu while title_code_menu is set and A is held.
#include "game_ram.h"   // pad1_press, pad_bit_c, frame_timer, pad_bit_start, ...
#include "kit.h"
#include "screens/screens.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

// $0031B6 title_code_select: the overseas string when bit 7 of console_version is set.
void title_code_select() {
    tst_b(mem_b(console_version), 12);                    // TST.B   (console_version).w
    if (bpl()) return tail(entry::title_code_domestic);   // BPL.S   title_code_domestic
    lea(A0, title_code_seq_overseas, 12);                 // LEA     (title_code_seq_overseas).l,A0
    return jmp(entry::title_code_compare, 10);            // BRA.S   title_code_compare
}

// $0031C4 title_code_domestic: the domestic string.
void title_code_domestic() {
    lea(A0, title_code_seq_domestic, 12);     // LEA     (title_code_seq_domestic).l,A0
    return tail(entry::title_code_compare);   // (falls into title_code_compare)
}

// $0031CA title_code_compare: the frame's new directions against the next string byte.
void title_code_compare() {
    move_w(D0, mem_w(title_code_progress), 12);           // MOVE.W  (title_code_progress).w,D0
    add_w(A0, D0, 8);                                     // ADDA.W  D0,A0
    move_b(D0, mem_b(pad1_press), 12);                    // MOVE.B  (pad1_press).w,D0
    and_b(D0, 0x0F, 8);                                   // ANDI.B  #$F,D0
    cmp_b(D0, mem_b(A0), 8);                              // CMP.B   (A0),D0
    if (bne()) return tail(entry::title_code_mismatch);   // BNE.S   title_code_mismatch
    add_w(mem_w(title_code_progress), 1, 16);             // ADDQ.W  #1,(title_code_progress).w
    tst_b(D0, 4);                                         // TST.B   D0
    if (bne()) return tail(entry::title_code_count_c);    // BNE.S   title_code_count_c
    return tail(entry::title_code_success);               // (falls into title_code_success)
}

// $0031E4 title_code_success: the flag index from the C count; overseas, any index but 0
// becomes 1 and sets title_code_placement first.
void title_code_success() {
    lea(A0, abs_w(title_code_menu), 8);                   // LEA     (title_code_menu).w,A0
    move_w(D1, mem_w(title_code_c_count), 12);            // MOVE.W  (title_code_c_count).w,D1
    lsr_w(D1, 1, 8);                                      // LSR.W   #1,D1
    and_w(D1, 3, 8);                                      // ANDI.W  #3,D1
    if (beq()) return tail(entry::title_code_set_flag);   // BEQ.S   title_code_set_flag
    tst_b(mem_b(console_version), 12);                    // TST.B   (console_version).w
    if (bpl()) return tail(entry::title_code_set_flag);   // BPL.S   title_code_set_flag
    moveq(D1, 1, 4);                                      // MOVEQ   #1,D1
    move_b(mem_b(idx_w(A0, D1, 1)), D1, 14);              // MOVE.B  D1,1(A0,D1.W)
    return tail(entry::title_code_set_flag);              // (falls into title_code_set_flag)
}

// $003200 title_code_set_flag: the flag at A0 + D1 set, sound $B5 requested.
void title_code_set_flag() {
    move_b(mem_b(idx_w(A0, D1)), 1, 18);                             // MOVE.B  #1,(A0,D1.W)
    move_b(D0, sound_title_code, 8);                                 // MOVE.B  #$B5,D0
    if (jsr(entry::snd_request_b, 0x00320A, 0x00320E, 18)) return;   // BSR.W   snd_request_b
    return jmp(entry::title_code_count_c, 10);                       // BRA.S   title_code_count_c
}

// $003210 title_code_mismatch: a new direction that does not match starts the string
// again, except at progress 9.
void title_code_mismatch() {
    tst_b(D0, 4);                                                      // TST.B   D0
    if (beq()) return tail(entry::title_code_count_c);                 // BEQ.S   title_code_count_c
    cmp_w(mem_w(title_code_progress), title_code_progress_kept, 16);   // CMPI.W  #9,(title_code_progress).w
    if (beq()) return tail(entry::title_code_count_c);                 // BEQ.S   title_code_count_c
    move_w(mem_w(title_code_progress), 0, 16);                         // MOVE.W  #0,(title_code_progress).w
    return tail(entry::title_code_count_c);                            // (falls into title_code_count_c)
}

// $003222 title_code_count_c: C newly pressed this frame.
void title_code_count_c() {
    move_b(D0, mem_b(pad1_press), 12);                        // MOVE.B  (pad1_press).w,D0
    and_b(D0, 1u << pad_bit_c, 8);                            // ANDI.B  #$20,D0
    if (beq()) return tail(entry::title_check_timer_start);   // BEQ.S   title_check_timer_start
    add_w(mem_w(title_code_c_count), 1, 16);                  // ADDQ.W  #1,(title_code_c_count).w
    return tail(entry::title_check_timer_start);              // (falls into title_check_timer_start)
}

// $003230 title_check_timer_start: the demo when frame_timer has run out (before Start
// is looked at), the next frame without a new Start.
void title_check_timer_start() {
    tst_w(mem_w(frame_timer), 12);                       // TST.W   (frame_timer).w
    if (beq()) return tail(entry::demo_start);           // BEQ.W   demo_start
    and_b(mem_b(pad1_press), 1u << pad_bit_start, 20);   // ANDI.B  #$80,(pad1_press).w
    if (beq()) return tail(entry::title_loop);           // BEQ.W   title_loop
    return tail(entry::title_start_pressed);             // (falls into title_start_pressed)
}

// $003242 title_start_pressed: the menu with title_code_menu set and A held, else a game.
void title_start_pressed() {
    tst_b(mem_b(title_code_menu), 12);                 // TST.B   (title_code_menu).w
    if (beq()) return tail(entry::title_start_game);   // BEQ.W   title_start_game
    btst(mem_b(pad1_held), pad_bit_a, 16);             // BTST    #6,(pad1_held).w
    if (beq()) return tail(entry::title_start_game);   // BEQ.W   title_start_game
    return tail(entry::menu_init);                     // (falls into menu_init)
}

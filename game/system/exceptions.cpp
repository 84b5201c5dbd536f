// exceptions.cpp — the checksum-failure screen ($0003B8) and the exception screens
// ($0003D6-$0005EF).
//
// The exception entries, game_exception_stub ($0003D6-$000432, eleven of them, each
// named game_exception_stub_NN after its error number NN), are reached only through the 68000 exception vectors of the
// image (no translated routine calls them). Each stores its error number and continues
// at a common screen that dumps all registers to $FFFC00, prints the message and the
// stacked PC (and the access address of a bus or address error) in hexadecimal, waits
// for C and returns from the exception.
#include "game_ram.h"   // pad1_press
#include "kit.h"
#include "system/services.h"
#include "system/startup.h"
#include "system/system_ram.h"

using namespace kit;

namespace {
constexpr std::uint16_t all_regs = regs(D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6, A7);
}   // namespace

// $0003B8 game_checksum_fail_screen: every colour red, then halt for good (interrupts
// stay masked from start-up).
void game_checksum_fail_screen() {
    if (jsr(entry::sys_vdp_setup, 0x0003B8, 0x0003BC, 18)) return;   // BSR.W sys_vdp_setup
    move_l(mem_l(0xC00004), 0xC0000000, 28);                         // MOVE.L  #$C0000000,($C00004).l
    moveq(D7, 63, 4);                                                // MOVEQ   #63,D7
l_colour:                                                            // $0003C8
    move_w(mem_w(0xC00000), 0x000E, 20);                             // MOVE.W  #$E,($C00000).l
    if (dbf(D7)) goto l_colour;                                      // DBF     D7,l_colour
l_halt:                                                              // $0003D4
    bra();                                                           // BRA.S   *
    goto l_halt;
}

// ---- The exception entries ----------------------------------------------------------------

// $0003D6 game_exception_stub_02: error number $2; the screen with the access address.
void game_exception_stub_02() {
    move_b(mem_b(error_number), 0x02, 16);          // MOVE.B  #2,(error_number).w
    return jmp(entry::game_error_entry_addr, 10);   // BRA.S   game_error_entry_addr
}

// $0003DE game_exception_stub_04: error number $4; the screen with the access address.
void game_exception_stub_04() {
    move_b(mem_b(error_number), 0x04, 16);          // MOVE.B  #4,(error_number).w
    return jmp(entry::game_error_entry_addr, 10);   // BRA.S   game_error_entry_addr
}

// $0003E6 game_exception_stub_06: error number $6; the return skips one word; the plain screen.
void game_exception_stub_06() {
    move_b(mem_b(error_number), 0x06, 16);            // MOVE.B  #6,(error_number).w
    add_l(mem_l(A7 + 2), 2, 24);                      // ADDQ.L  #2,2(A7)
    return jmp(entry::game_error_screen_plain, 10);   // BRA.S   game_error_screen_plain
}

// $0003F2 game_exception_stub_08: error number $8; the plain screen.
void game_exception_stub_08() {
    move_b(mem_b(error_number), 0x08, 16);            // MOVE.B  #8,(error_number).w
    return jmp(entry::game_error_screen_plain, 10);   // BRA.S   game_error_screen_plain
}

// $0003FA game_exception_stub_0A: error number $A; the plain screen.
void game_exception_stub_0A() {
    move_b(mem_b(error_number), 0x0A, 16);            // MOVE.B  #$A,(error_number).w
    return jmp(entry::game_error_screen_plain, 10);   // BRA.S   game_error_screen_plain
}

// $000402 game_exception_stub_0C: error number $C; the plain screen.
void game_exception_stub_0C() {
    move_b(mem_b(error_number), 0x0C, 16);            // MOVE.B  #$C,(error_number).w
    return jmp(entry::game_error_screen_plain, 10);   // BRA.S   game_error_screen_plain
}

// $00040A game_exception_stub_0E: error number $E; the plain screen.
void game_exception_stub_0E() {
    move_b(mem_b(error_number), 0x0E, 16);            // MOVE.B  #$E,(error_number).w
    return jmp(entry::game_error_screen_plain, 10);   // BRA.S   game_error_screen_plain
}

// $000412 game_exception_stub_10: error number $10; the plain screen.
void game_exception_stub_10() {
    move_b(mem_b(error_number), 0x10, 16);            // MOVE.B  #$10,(error_number).w
    return jmp(entry::game_error_screen_plain, 10);   // BRA.S   game_error_screen_plain
}

// $00041A game_exception_stub_12: error number $12; the return skips one word; the plain screen.
void game_exception_stub_12() {
    move_b(mem_b(error_number), 0x12, 16);            // MOVE.B  #$12,(error_number).w
    add_l(mem_l(A7 + 2), 2, 24);                      // ADDQ.L  #2,2(A7)
    return jmp(entry::game_error_screen_plain, 10);   // BRA.S   game_error_screen_plain
}

// $000426 game_exception_stub_14: error number $14; the return skips one word; the plain screen.
void game_exception_stub_14() {
    move_b(mem_b(error_number), 0x14, 16);            // MOVE.B  #$14,(error_number).w
    add_l(mem_l(A7 + 2), 2, 24);                      // ADDQ.L  #2,2(A7)
    return jmp(entry::game_error_screen_plain, 10);   // BRA.S   game_error_screen_plain
}

// $000432 game_exception_stub_00: error number 0; the plain screen.
void game_exception_stub_00() {
    clr_b(mem_b(error_number), 16);                   // CLR.B   (error_number).w
    return jmp(entry::game_error_screen_plain, 10);   // BRA.W   game_error_screen_plain
}

// ---- The screens ------------------------------------------------------------------------------

// $00043A game_error_entry_addr: a bus or address error frame; drop its first word.
void game_error_entry_addr() {
    move_to_sr(0x2700, 16);                       // MOVE.W  #$2700,SR
    add_l(A7, 2, 8);                              // ADDQ.L  #2,A7
    return tail(entry::game_error_screen_addr);   // (falls into game_error_screen_addr)
}

// $000440 game_error_screen_addr: the screen with the faulting access address.
void game_error_screen_addr() {
    move_l(mem_l(error_access_address), mem_l(postinc(A7)), 24);               // MOVE.L (A7)+,(error_access_address).w
    add_l(A7, 2, 8);                                                           // ADDQ.L  #2,A7
    movem_store_l(error_register_dump, all_regs, 140);                         // MOVEM.L D0-A7,(error_register_dump).w
    if (jsr(entry::game_error_show_message, 0x00044C, 0x000450, 18)) return;   // BSR.W   game_error_show_message
    move_l(D0, mem_l(A7 + 2), 16);                                             // MOVE.L  2(A7),D0
    if (jsr(entry::game_error_print_hex, 0x000454, 0x000458, 18)) return;      // BSR.W   game_error_print_hex
    move_l(D0, mem_l(error_access_address), 16);                               // MOVE.L  (error_access_address).w,D0
    if (jsr(entry::game_error_print_hex, 0x00045C, 0x000460, 18)) return;      // BSR.W   game_error_print_hex
    return jmp(entry::game_error_return, 10);                                  // BRA.S   game_error_return
}

// $000462 game_error_screen_plain: the screen with the stacked PC only.
void game_error_screen_plain() {
    move_to_sr(0x2700, 16);                                                    // MOVE.W  #$2700,SR
    movem_store_l(error_register_dump, all_regs, 140);                         // MOVEM.L D0-A7,(error_register_dump).w
    if (jsr(entry::game_error_show_message, 0x00046C, 0x000470, 18)) return;   // BSR.W   game_error_show_message
    move_l(D0, mem_l(A7 + 2), 16);                                             // MOVE.L  2(A7),D0
    if (jsr(entry::game_error_print_hex, 0x000474, 0x000478, 18)) return;      // BSR.W   game_error_print_hex
    return tail(entry::game_error_return);                                     // (falls into game_error_return)
}

// $000478 game_error_return: wait for C, restore every register, return from the
// exception through its frame.
void game_error_return() {
    if (jsr(entry::game_error_wait_button, 0x000478, 0x00047C, 18)) return;   // BSR.W   game_error_wait_button
    movem_load_l(all_regs, error_register_dump, 144);                         // MOVEM.L (error_register_dump).w,D0-A7
    move_to_sr(0x2300, 16);                                                   // MOVE.W  #$2300,SR
    return rte();                                                             // RTE
}

// $000488 game_error_show_message: the font to VRAM $F800, then the 19 characters of
// message error_number at VRAM $C604. Leaves A6 at the VDP data port.
void game_error_show_message() {
    lea(A6, 0xC00000, 12);                                   // LEA     ($C00000).l,A6
    move_l(mem_l(0xC00004), 0x78000003, 28);                 // MOVE.L  #$78000003,($C00004).l
    lea(A0, error_font_tiles, 12);                           // LEA     (error_font_tiles).l,A0
    move_w(D1, error_font_words - 1, 8);                     // MOVE.W  #$27F,D1
l_font:                                                      // $0004A2
    move_w(mem_w(A6), mem_w(postinc(A0)), 12);               // MOVE.W  (A0)+,(A6)
    if (dbf(D1)) goto l_font;                                // DBF     D1,l_font
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(error_number), 12);                     // MOVE.B  (error_number).w,D0
    move_w(D0, mem_w(idx_w(error_message_table, D0)), 14);   // MOVE.W  error_message_table(PC,D0.W),D0
    lea(A0, idx_w(error_message_table, D0), 12);             // LEA     error_message_table(PC,D0.W),A0
    move_l(mem_l(0xC00004), 0x46040003, 28);                 // MOVE.L  #$46040003,($C00004).l
    moveq(D1, error_message_length - 1, 4);                  // MOVEQ   #18,D1
l_char:                                                      // $0004C2
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A0)), 8);                       // MOVE.B  (A0)+,D0
    add_w(D0, 0x790, 8);                                     // ADDI.W  #$790,D0
    move_w(mem_w(A6), D0, 8);                                // MOVE.W  D0,(A6)
    if (dbf(D1)) goto l_char;                                // DBF     D1,l_char
    return rts();                                            // RTS
}

// $0005BA game_error_print_hex: ':' and D0 as eight hex digits, most significant first.
void game_error_print_hex() {
    move_w(mem_w(A6), 0x07CA, 12);                                            // MOVE.W  #$7CA,(A6)
    moveq(D2, 7, 4);                                                          // MOVEQ   #7,D2
l_digit:                                                                      // $0005C0
    rol_l(D0, 4, 16);                                                         // ROL.L   #4,D0
    if (jsr(entry::game_error_print_digit, 0x0005C2, 0x0005C4, 18)) return;   // BSR.S   game_error_print_digit
    if (dbf(D2)) goto l_digit;                                                // DBF     D2,l_digit
    return rts();                                                             // RTS
}

// $0005CA game_error_print_digit: the low nibble of D0 as the font's '0'-'9'/'A'-'F'.
void game_error_print_digit() {
    move_w(D1, D0, 4);          // MOVE.W  D0,D1
    and_w(D1, 0xF, 8);          // ANDI.W  #$F,D1
    cmp_w(D1, 0xA, 8);          // CMPI.W  #$A,D1
    if (bcs()) goto l_store;    // BCS.S   l_store
    add_w(D1, 7, 4);            // ADDQ.W  #7,D1
l_store:                        // $0005D8
    add_w(D1, 0x7C0, 8);        // ADDI.W  #$7C0,D1
    move_w(mem_w(A6), D1, 8);   // MOVE.W  D1,(A6)
    return rts();               // RTS
}

// $0005E0 game_error_wait_button: read the pads until C alone is newly pressed.
void game_error_wait_button() {
l_read:                                                             // $0005E0
    if (jsr(entry::sys_pad_read, 0x0005E0, 0x0005E4, 18)) return;   // BSR.W sys_pad_read
    cmp_b(mem_b(pad1_press), 0x20, 20);                             // CMPI.B  #$20,(pad1_press).l
    if (bne()) goto l_read;                                         // BNE.S   game_error_wait_button
    return rts();                                                   // RTS
}

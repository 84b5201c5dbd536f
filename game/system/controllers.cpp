// controllers.cpp — the game's side of the control pads: port set-up and the once-per-
// frame read of both pads into a held byte and a newly-pressed byte each.
#include "game_ram.h"   // pad1_held
#include "kit.h"
#include "system/services.h"

using namespace kit;

// $0011B6 sys_pad_init: TH becomes an output on both pads and the expansion port.
void sys_pad_init() {
    move_w(mem_w(port::z80_busreq), 0x0100, 20);   // MOVE.W  #$100,($A11100).L
l_wait:                                            // $0011BE
    btst(mem_b(port::z80_busreq), 0, 20);          // BTST    #0,($A11100).L
    if (bne()) goto l_wait;                        // BNE.S   l_wait
    moveq(D0, 0x40, 4);                            // MOVEQ   #$40,D0
    move_b(mem_b(port::pad1_ctrl), D0, 16);        // MOVE.B  D0,($A10009).L
    move_b(mem_b(port::pad2_ctrl), D0, 16);        // MOVE.B  D0,($A1000B).L
    move_b(mem_b(port::exp_ctrl), D0, 16);         // MOVE.B  D0,($A1000D).L
    move_w(mem_w(port::z80_busreq), 0, 20);        // MOVE.W  #0,($A11100).L
    return rts();                                  // RTS
}

// $0011E6 sys_pad_read: pad 1 into pad1_held/press, then pad 2 (by falling through).
void sys_pad_read() {
    lea(A0, abs_w(pad1_held), 8);                                        // LEA     (pad1_held).W,A0
    lea(A1, port::pad1_data, 12);                                        // LEA     ($A10003).L,A1
    if (bsr(entry::sys_pad_read_port, 0x0011F0, 0x0011F2, 18)) return;   // BSR.S   sys_pad_read_port
    add_w(A1, 2, 8);                                                     // ADDQ.W  #2,A1
    return tail(entry::sys_pad_read_port);                               // (falls into sys_pad_read_port)
}

// $0011F4 sys_pad_read_port: A0 = held/press pair, A1 = data port. 3-button protocol:
// Start and A from the TH-low read (bits 5-4), the rest from the TH-high read.
void sys_pad_read_port() {
    move_b(mem_b(A1), 0, 12);            // MOVE.B  #0,(A1)       TH low
    nop();                               // NOP
    nop();                               // NOP
    move_b(D0, mem_b(A1), 8);            // MOVE.B  (A1),D0
    lsl_b(D0, 2, 10);                    // LSL.B   #2,D0
    and_b(D0, 0xC0, 8);                  // ANDI.B  #$C0,D0
    move_b(mem_b(A1), 0x40, 12);         // MOVE.B  #$40,(A1)     TH high
    nop();                               // NOP
    nop();                               // NOP
    move_b(D1, mem_b(A1), 8);            // MOVE.B  (A1),D1
    and_b(D1, 0x3F, 8);                  // ANDI.B  #$3F,D1
    or_b(D0, D1, 4);                     // OR.B    D1,D0
    not_b(D0, 4);                        // NOT.B   D0             1 = pressed
    move_b(D1, mem_b(A0), 8);            // MOVE.B  (A0),D1        old held
    eor_b(D1, D0, 4);                    // EOR.B   D0,D1
    move_b(mem_b(postinc(A0)), D0, 8);   // MOVE.B  D0,(A0)+
    and_b(D1, D0, 4);                    // AND.B   D0,D1          new and not old
    move_b(mem_b(postinc(A0)), D1, 8);   // MOVE.B  D1,(A0)+
    return rts();                        // RTS
}

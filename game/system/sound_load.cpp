// sound_load.cpp — the Z80 sound program load and the three sound-request slots.
#include "game_ram.h"
#include "kit.h"
#include "system/services.h"

using namespace kit;

// $001352 snd_load_z80_program: unpack the PackedBytes program into Z80 RAM with the
// bus held and the Z80 running, then pulse the Z80's reset so it starts at address 0.
void snd_load_z80_program() {
    nop();                                                              // NOP
    move_w(mem_w(port::z80_busreq), 0x0100, 20);                        // MOVE.W  #$100,($A11100).L
    move_w(mem_w(port::z80_reset), 0x0100, 20);                         // MOVE.W  #$100,($A11200).L
    lea(A0, z80_sound_program, 12);                                     // LEA     (z80_sound_program).L,A0
    lea(A1, port::z80_ram, 12);                                         // LEA     ($A00000).L,A1
    if (bsr(entry::bytes_decompress, 0x001370, 0x001374, 18)) return;   // BSR.W   bytes_decompress
    move_w(mem_w(port::z80_reset), 0, 20);                              // MOVE.W  #0,($A11200).L
    nop();                                                              // NOP
    nop();                                                              // NOP
    nop();                                                              // NOP
    nop();                                                              // NOP
    move_w(mem_w(port::z80_reset), 0x0100, 20);                         // MOVE.W  #$100,($A11200).L
    move_w(mem_w(port::z80_busreq), 0, 20);                             // MOVE.W  #0,($A11100).L
    return rts();                                                       // RTS
}

// $001396 snd_request_a: D0.b into the first request slot (mostly songs).
void snd_request_a() {
    move_b(mem_b(snd_queue_a), D0, 12);   // MOVE.B  D0,($FFF00A).W
    return rts();                         // RTS
}

// $00139C snd_request_b: D0.b into the second slot (mostly effects).
void snd_request_b() {
    move_b(mem_b(snd_queue_b), D0, 12);   // MOVE.B  D0,($FFF00B).W
    return rts();                         // RTS
}

// $0013A2 snd_request_c: D0.b into the third slot.
void snd_request_c() {
    move_b(mem_b(snd_queue_c), D0, 12);   // MOVE.B  D0,($FFF00C).W
    return rts();                         // RTS
}

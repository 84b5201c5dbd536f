// pause.cpp — pause ($0013A8-$00141D) and the shared bare return.
//
// The paused frames loop inside pause_loop's own body: the tests of pause_step_check
// and pause_start_check are repeated there, reached by native branches (each marked), so
// a game left paused for hours never runs into the dispatch loop's step limit (each tail
// jump between the entries would count one step per paused frame). The two entries keep
// bodies of their own for any jump that reaches them by address.
#include "game_ram.h"   // lives, pad1_press, pad_bit_start, vbl, ...
#include "kit.h"
#include "system/services.h"
#include "system/startup.h"
#include "system/system_ram.h"

using namespace kit;

// $0013A8 sys_pause_check: pause on Start (never while no lives are left); a frame step
// pauses again at once.
void sys_pause_check() {
    nop(4);                                           // NOP
    tst_b(mem_b(lives), 12);                          // TST.B   (lives).w
    if (beq()) return tail(entry::pause_clear);       // BEQ.S   pause_clear
    tst_w(mem_w(pause_flag), 12);                     // TST.W   (pause_flag).w
    if (bne()) return tail(entry::pause_enter);       // BNE.S   pause_enter
    btst(mem_b(pad1_press), pad_bit_start, 16);       // BTST    #7,(pad1_press).w
    if (beq()) return tail(entry::game_shared_rts);   // BEQ.S   game_shared_rts
    return tail(entry::pause_enter);                  // (falls into pause_enter)
}

// $0013BE pause_enter
void pause_enter() {
    move_w(mem_w(pause_flag), 1, 16);        // MOVE.W  #1,(pause_flag).w
    move_b(mem_b(snd_pause_state), 1, 16);   // MOVE.B  #1,(snd_pause_state).w
    return tail(entry::pause_loop);          // (falls into pause_loop)
}

// $0013CA pause_loop: one paused frame per pass (V-blank request $10, which refreshes the
// pad bytes), then the quit, frame-step and unpause tests.
void pause_loop() {
l_frame:                                                           // $0013CA
    move_b(mem_b(vbl), 0x10, 16);                                  // MOVE.B  #$10,(vbl).w
    if (jsr(entry::WaitForVint, 0x0013D0, 0x0013D4, 18)) return;   // BSR.W WaitForVint
    tst_b(mem_b(title_code_pause), 12);                            // TST.B   (title_code_pause).w
    // (native only, not in the game: a branch inside this body in place of the tail jump to pause_start_check's entry, so that
    // paused frames do not count against the dispatch loop's step limit; changes: flow -> l_start_check)
    if (beq()) goto l_start_check;            // BEQ.S   pause_start_check
    btst(mem_b(pad1_press), pad_bit_a, 16);   // BTST    #6,(pad1_press).w
    // (native only, not in the game: a branch inside this body in place of the tail jump to pause_step_check's entry, so that
    // paused frames do not count against the dispatch loop's step limit; changes: flow -> l_step_check)
    if (beq()) goto l_step_check;                      // BEQ.S   pause_step_check
    move_b(mem_b(game_mode), gm_title, 16);            // MOVE.B  #4,(game_mode).w
    return jmp(entry::pause_resume, 10);               // BRA.W   pause_resume
l_step_check:                                          // $0013EC pause_step_check
    btst(mem_b(pad1_held), pad_bit_b, 16);             // BTST    #4,(pad1_held).w
    if (bne()) return tail(entry::pause_frame_step);   // BNE.S   pause_frame_step
    btst(mem_b(pad1_press), pad_bit_c, 16);            // BTST    #5,(pad1_press).w
    if (bne()) return tail(entry::pause_frame_step);   // BNE.S   pause_frame_step
l_start_check:                                         // $0013FC pause_start_check
    btst(mem_b(pad1_press), pad_bit_start, 16);        // BTST    #7,(pad1_press).w
    // (native only, not in the game: a branch back to this body's top in place of the tail jump to pause_loop's entry, so that
    // paused frames do not count against the dispatch loop's step limit; changes: flow -> l_frame)
    if (beq()) goto l_frame;            // BEQ.S   pause_loop
    return tail(entry::pause_resume);   // (falls into pause_resume)
}

// $0013EC pause_step_check: B held or C pressed steps one frame.
void pause_step_check() {
    btst(mem_b(pad1_held), pad_bit_b, 16);             // BTST    #4,(pad1_held).w
    if (bne()) return tail(entry::pause_frame_step);   // BNE.S   pause_frame_step
    btst(mem_b(pad1_press), pad_bit_c, 16);            // BTST    #5,(pad1_press).w
    if (bne()) return tail(entry::pause_frame_step);   // BNE.S   pause_frame_step
    return tail(entry::pause_start_check);             // (falls into pause_start_check)
}

// $0013FC pause_start_check: Start unpauses.
void pause_start_check() {
    btst(mem_b(pad1_press), pad_bit_start, 16);   // BTST    #7,(pad1_press).w
    if (beq()) return tail(entry::pause_loop);    // BEQ.S   pause_loop
    return tail(entry::pause_resume);             // (falls into pause_resume)
}

// $001404 pause_resume: ask the sound driver to resume.
void pause_resume() {
    move_b(mem_b(snd_pause_state), 0x80, 16);   // MOVE.B  #$80,(snd_pause_state).w
    return tail(entry::pause_clear);            // (falls into pause_clear)
}

// $00140A pause_clear
void pause_clear() {
    move_w(mem_w(pause_flag), 0, 16);      // MOVE.W  #0,(pause_flag).w
    return tail(entry::game_shared_rts);   // (falls into game_shared_rts)
}

// $001410 game_shared_rts, and every other entry of the game whose code is a bare RTS.
void game_shared_rts() {
    return rts();   // RTS
}

// $001412 pause_frame_step: one game frame with sound, still marked paused.
void pause_frame_step() {
    move_w(mem_w(pause_flag), 1, 16);           // MOVE.W  #1,(pause_flag).w
    move_b(mem_b(snd_pause_state), 0x80, 16);   // MOVE.B  #$80,(snd_pause_state).w
    return rts();                               // RTS
}

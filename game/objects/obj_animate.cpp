// obj_animate.cpp — the animation script interpreter: A0 = the object, A1 = its family's
// AnimScriptTable. Each entry is its own routine; they hand over by tail jumps and end
// at the shared returns $00A774 and $00A7C2.
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $00A718 obj_animate: a changed anim_id restarts its script.
void obj_animate() {
    moveq(D0, 0, 4);                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_anim_id), 12);           // MOVE.B  $1C(A0),D0
    cmp_b(D0, mem_b(A0 + obj_anim_prev), 12);          // CMP.B   $1D(A0),D0
    if (beq()) return tail(entry::obj_animate_tick);   // BEQ.S   obj_animate_tick
    move_b(mem_b(A0 + obj_anim_prev), D0, 12);         // MOVE.B  D0,$1D(A0)
    move_b(mem_b(A0 + obj_anim_step), 0, 16);          // MOVE.B  #0,$1B(A0)
    move_b(mem_b(A0 + obj_anim_timer), 0, 16);         // MOVE.B  #0,$1E(A0)
    return tail(entry::obj_animate_tick);              // (falls into obj_animate_tick)
}

// $00A734 obj_animate_tick: when the timer runs out, reload it and fetch the step byte.
void obj_animate_tick() {
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);                // SUBQ.B  #1,$1E(A0)
    if (bpl()) return tail(entry::game_shared_rts_00A774);   // BPL.S   game_shared_rts_00A774
    add_w(D0, D0, 4);                                        // ADD.W   D0,D0
    adda_w(A1, mem_w(idx_w(A1, D0)), 18);                    // ADDA.W  (A1,D0.W),A1
    move_b(mem_b(A0 + obj_anim_timer), mem_b(A1), 16);       // MOVE.B  (A1),$1E(A0)
    moveq(D1, 0, 4);                                         // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_anim_step), 12);               // MOVE.B  $1B(A0),D1
    move_b(D0, mem_b(idx_w(A1, D1, 1)), 14);                 // MOVE.B  1(A1,D1.W),D0
    if (bmi()) return tail(entry::obj_animate_cmd_ff);       // BMI.S   obj_animate_cmd_ff
    return tail(entry::obj_animate_frame);                   // (falls into obj_animate_frame)
}

// $00A750 obj_animate_frame: the frame byte in D0 becomes map_frame and the flip bits.
void obj_animate_frame() {
    move_b(D1, D0, 4);                             // MOVE.B  D0,D1
    and_b(D0, 0x1F, 8);                            // ANDI.B  #$1F,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);     // MOVE.B  D0,$1A(A0)
    move_b(D0, mem_b(A0 + obj_status), 12);        // MOVE.B  $22(A0),D0
    rol_b(D1, 3, 12);                              // ROL.B   #3,D1
    eor_b(D1, D0, 4);                              // EOR.B   D0,D1
    and_b(D1, 3, 8);                               // ANDI.B  #3,D1
    and_b(mem_b(A0 + obj_draw_flags), 0xFC, 20);   // ANDI.B  #$FC,1(A0)
    or_b(mem_b(A0 + obj_draw_flags), D1, 16);      // OR.B    D1,1(A0)
    add_b(mem_b(A0 + obj_anim_step), 1, 16);       // ADDQ.B  #1,$1B(A0)
    return tail(entry::game_shared_rts_00A774);    // (falls into the return at $00A774)
}

// $00A776 obj_animate_cmd_ff: restart at step 0.
void obj_animate_cmd_ff() {
    add_b(D0, 1, 4);                                     // ADDQ.B  #1,D0
    if (bne()) return tail(entry::obj_animate_cmd_fe);   // BNE.S   obj_animate_cmd_fe
    move_b(mem_b(A0 + obj_anim_step), 0, 16);            // MOVE.B  #0,$1B(A0)
    move_b(D0, mem_b(A1 + 1), 12);                       // MOVE.B  1(A1),D0
    return jmp(entry::obj_animate_frame, 10);            // BRA.S   obj_animate_frame
}

// $00A786 obj_animate_cmd_fe: go back n steps.
void obj_animate_cmd_fe() {
    add_b(D0, 1, 4);                                     // ADDQ.B  #1,D0
    if (bne()) return tail(entry::obj_animate_cmd_fd);   // BNE.S   obj_animate_cmd_fd
    move_b(D0, mem_b(idx_w(A1, D1, 2)), 14);             // MOVE.B  2(A1,D1.W),D0
    sub_b(mem_b(A0 + obj_anim_step), D0, 16);            // SUB.B   D0,$1B(A0)
    sub_b(D1, D0, 4);                                    // SUB.B   D0,D1
    move_b(D0, mem_b(idx_w(A1, D1, 1)), 14);             // MOVE.B  1(A1,D1.W),D0
    return jmp(entry::obj_animate_frame, 10);            // BRA.S   obj_animate_frame
}

// $00A79A obj_animate_cmd_fd: switch to animation a.
void obj_animate_cmd_fd() {
    add_b(D0, 1, 4);                                                // ADDQ.B  #1,D0
    if (bne()) return tail(entry::obj_animate_cmd_fc);              // BNE.S   obj_animate_cmd_fc
    move_b(mem_b(A0 + obj_anim_id), mem_b(idx_w(A1, D1, 2)), 22);   // MOVE.B 2(A1,D1.W),$1C(A0)
    return tail(entry::obj_animate_cmd_fc);                         // (falls into obj_animate_cmd_fc)
}

// $00A7A4 obj_animate_cmd_fc: next routine.
void obj_animate_cmd_fc() {
    add_b(D0, 1, 4);                                     // ADDQ.B  #1,D0
    if (bne()) return tail(entry::obj_animate_cmd_fb);   // BNE.S   obj_animate_cmd_fb
    add_b(mem_b(A0 + obj_routine), 2, 16);               // ADDQ.B  #2,$24(A0)
    return tail(entry::obj_animate_cmd_fb);              // (falls into obj_animate_cmd_fb)
}

// $00A7AC obj_animate_cmd_fb: step 0 and routine2 0.
void obj_animate_cmd_fb() {
    add_b(D0, 1, 4);                                     // ADDQ.B  #1,D0
    if (bne()) return tail(entry::obj_animate_cmd_fa);   // BNE.S   obj_animate_cmd_fa
    move_b(mem_b(A0 + obj_anim_step), 0, 16);            // MOVE.B  #0,$1B(A0)
    clr_b(mem_b(A0 + obj_routine2), 16);                 // CLR.B   $25(A0)
    return tail(entry::obj_animate_cmd_fa);              // (falls into obj_animate_cmd_fa)
}

// $00A7BA obj_animate_cmd_fa: next routine2.
void obj_animate_cmd_fa() {
    add_b(D0, 1, 4);                                         // ADDQ.B  #1,D0
    if (bne()) return tail(entry::game_shared_rts_00A7C2);   // BNE.S   game_shared_rts_00A7C2
    add_b(mem_b(A0 + obj_routine2), 2, 16);                  // ADDQ.B  #2,$25(A0)
    return tail(entry::game_shared_rts_00A7C2);              // (falls into the return at $00A7C2)
}

// timed_pusher.cpp — the timed pusher ($0114FC-$01160F; the mappings follow): while on,
// it shifts the player's x each frame within 160 pixels on its long side and 80 on the
// short one, by up to 10 pixels close to it, and cycles three mapping frames. Its x-flip
// picks the direction and the long side, variant bit 0 reverses the shift (and shows
// frames 2-4); it is off 121 frames and on 181 in turn unless variant bit 1 holds it on.
#include "platforms/timed_pusher.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $0114FC obj_timed_pusher: routine 0 the init, 2 the update.
void obj_timed_pusher() {
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                      // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(timed_pusher_routines, D0)), 14);      // MOVE.W  timed_pusher_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(timed_pusher_routines, D1)), 14);   // JMP     timed_pusher_routines(PC,D1.W)
}

// $01150E obj_timed_pusher_init: drawing fields, then the update in the same frame.
void obj_timed_pusher_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), timed_pusher_map, 24);        // MOVE.L  #timed_pusher_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), timed_pusher_tile_base, 16);   // MOVE.W  #$43A0,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                         // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                    // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                       // MOVE.B  #4,$18(A0)
    return tail(entry::obj_timed_pusher_update);                     // (falls into the update)
}

// $011532 obj_timed_pusher_update: the phase timer (120 off, then 180 on, each one frame
// longer); while on, the push of a player inside the area (-80 to 159 pixels across, 96
// above to 15 below) and the animation; display every frame, then the range test.
void obj_timed_pusher_update() {
    btst(mem_b(A0 + obj_variant), 1, 16);                          // BTST    #1,$28(A0)
    if (bne()) goto l_011554;                                      // BNE.S   l_011554
    sub_w(mem_w(A0 + pusher_timer), 1, 16);                        // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_011554;                                      // BPL.S   l_011554
    move_w(mem_w(A0 + pusher_timer), timed_pusher_off_time, 16);   // MOVE.W  #$78,$30(A0)
    bchg(mem_b(A0 + pusher_off), 0, 20);                           // BCHG    #0,$32(A0)
    if (beq()) goto l_011554;                                      // BEQ.S   l_011554
    move_w(mem_w(A0 + pusher_timer), timed_pusher_on_time, 16);    // MOVE.W  #$B4,$30(A0)
l_011554:
    tst_b(mem_b(A0 + pusher_off), 12);                // TST.B   $32(A0)
    if (bne()) goto l_0115EC;                         // BNE.W   l_0115EC
    lea(A1, abs_w(obj0), 8);                          // LEA     (obj0).W,A1
    move_w(D0, mem_w(A1 + obj_x), 12);                // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                 // SUB.W   $08(A0),D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (bne()) goto l_011572;                         // BNE.S   l_011572
    neg_w(D0, 4);                                     // NEG.W   D0
l_011572:
    add_w(D0, 0x50, 8);                  // ADDI.W  #$50,D0
    cmp_w(D0, 0xF0, 8);                  // CMPI.W  #$F0,D0
    if (bcc()) goto l_0115BA;            // BCC.S   l_0115BA
    move_w(D1, mem_w(A1 + obj_y), 12);   // MOVE.W  $0C(A1),D1
    add_w(D1, 0x60, 8);                  // ADDI.W  #$60,D1
    sub_w(D1, mem_w(A0 + obj_y), 12);    // SUB.W   $0C(A0),D1
    if (bcs()) goto l_0115BA;            // BCS.S   l_0115BA
    cmp_w(D1, 0x70, 8);                  // CMPI.W  #$70,D1
    if (bcc()) goto l_0115BA;            // BCC.S   l_0115BA
    sub_w(D0, 0x50, 8);                  // SUBI.W  #$50,D0
    if (bcc()) goto l_01159A;            // BCC.S   l_01159A
    not_w(D0, 4);                        // NOT.W   D0
    add_w(D0, D0, 4);                    // ADD.W   D0,D0
l_01159A:
    add_w(D0, 0x60, 8);                               // ADDI.W  #$60,D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (bne()) goto l_0115A8;                         // BNE.S   l_0115A8
    neg_w(D0, 4);                                     // NEG.W   D0
l_0115A8:
    neg_b(D0, 4);                           // NEG.B   D0
    asr_w(D0, 4, 14);                       // ASR.W   #4,D0
    btst(mem_b(A0 + obj_variant), 0, 16);   // BTST    #0,$28(A0)
    if (beq()) goto l_0115B6;               // BEQ.S   l_0115B6
    neg_w(D0, 4);                           // NEG.W   D0
l_0115B6:
    add_w(mem_w(A1 + obj_x), D0, 16);   // ADD.W   D0,$08(A1)
l_0115BA:
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);    // SUBQ.B  #1,$1E(A0)
    if (bpl()) goto l_0115EC;                    // BPL.S   l_0115EC
    move_b(mem_b(A0 + obj_anim_timer), 0, 16);   // MOVE.B  #0,$1E(A0)
    add_b(mem_b(A0 + obj_anim_step), 1, 16);     // ADDQ.B  #1,$1B(A0)
    cmp_b(mem_b(A0 + obj_anim_step), 3, 16);     // CMPI.B  #3,$1B(A0)
    if (bcs()) goto l_0115D8;                    // BCS.S   l_0115D8
    move_b(mem_b(A0 + obj_anim_step), 0, 16);    // MOVE.B  #0,$1B(A0)
l_0115D8:
    moveq(D0, 0, 4);                        // MOVEQ   #0,D0
    btst(mem_b(A0 + obj_variant), 0, 16);   // BTST    #0,$28(A0)
    if (beq()) goto l_0115E4;               // BEQ.S   l_0115E4
    moveq(D0, 2, 4);                        // MOVEQ   #2,D0
l_0115E4:
    add_b(D0, mem_b(A0 + obj_anim_step), 12);    // ADD.B   $1B(A0),D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);   // MOVE.B  D0,$1A(A0)
l_0115EC:
    if (jsr(entry::obj_queue_display, 0x0115EC, 0x0115F0, 18)) return;   // BSR.W   obj_queue_display
    move_w(D0, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                  // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                  // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                    // SUB.W   D1,D0
    if (scene_hook(0x011606)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

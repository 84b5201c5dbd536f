// timed_platform.cpp — the timed platform ($015FF8-$016115 with its routine table at
// $016006; the animation scripts and mappings follow): a small platform that waits for its
// phase of level_frames, then alternates between its two animations for ever, solid while
// the frame shown has bit 1 clear.
#include "platforms/timed_platform.h"
#include "game_ram.h"   // level_frames
#include "objects/obj_record.h"

#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "platforms/platform_ride.h"

using namespace kit;

// $015FF8 obj_timed_platform: routine 0 init, 2 and 4 run (free, ridden), 6 wait.
void obj_timed_platform() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(timed_routines, D0)), 14);      // MOVE.W  timed_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(timed_routines, D1)), 14);   // JMP     timed_routines(PC,D1.W)
}

// $01600E obj_timed_platform_init: drawing fields, then from n = variant & $F and the high
// nibble h: counter and period (n + 1) x 128 - 1, phase (variant & $F0) x (n + 2) x 128
// >> 8 (h x (n + 2) x 8) and the cycle mask (n + 2) x 128 - 1; then the wait.
void obj_timed_platform_init() {
    add_b(mem_b(A0 + obj_routine), 6, 16);                    // ADDQ.B  #6,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), timed_map, 24);        // MOVE.L  #timed_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), timed_tile_base, 16);   // MOVE.W  #$44C3,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                  // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);             // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                // MOVE.B  #4,$18(A0)
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                  // MOVE.B  $28(A0),D0
    and_w(D0, 0xF, 8);                                        // ANDI.W  #$F,D0
    add_w(D0, 1, 4);                                          // ADDQ.W  #1,D0
    lsl_w(D0, 7, 20);                                         // LSL.W   #7,D0
    move_w(D1, D0, 4);                                        // MOVE.W  D0,D1
    sub_w(D0, 1, 4);                                          // SUBQ.W  #1,D0
    move_w(mem_w(A0 + timed_counter), D0, 12);                // MOVE.W  D0,$30(A0)
    move_w(mem_w(A0 + timed_period), D0, 12);                 // MOVE.W  D0,$32(A0)
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                  // MOVE.B  $28(A0),D0
    and_w(D0, 0xF0, 8);                                       // ANDI.W  #$F0,D0
    add_w(D1, 0x80, 8);                                       // ADDI.W  #$80,D1
    mulu(D0, D1, 38);                                         // MULU.W  D1,D0
    lsr_l(D0, 8, 24);                                         // LSR.L   #8,D0
    move_w(mem_w(A0 + timed_phase), D0, 12);                  // MOVE.W  D0,$36(A0)
    sub_w(D1, 1, 4);                                          // SUBQ.W  #1,D1
    move_w(mem_w(A0 + timed_sync_mask), D1, 12);              // MOVE.W  D1,$38(A0)
    return tail(entry::obj_timed_platform_wait);              // (falls into the wait)
}

// $016068 obj_timed_platform_wait: the cycle starts in the frame where (level_frames -
// phase) AND the mask is 0; until then the platform animates and is drawn, not solid.
void obj_timed_platform_wait() {
    move_w(D0, mem_w(abs_w(level_frames)), 12);                    // MOVE.W  (level_frames).W,D0
    sub_w(D0, mem_w(A0 + timed_phase), 12);                        // SUB.W   $36(A0),D0
    and_w(D0, mem_w(A0 + timed_sync_mask), 12);                    // AND.W   $38(A0),D0
    if (bne()) goto l_wait;                                        // BNE.S   l_wait
    sub_b(mem_b(A0 + obj_routine), 4, 16);                         // SUBQ.B  #4,$24(A0)
    return jmp(entry::obj_timed_platform_run, 10);                 // BRA.S   obj_timed_platform_run
l_wait:                                                            // $01607C
    lea(A1, timed_anims, 8);                                       // LEA     timed_anims(PC),A1
    if (jsr(entry::obj_animate, 0x016080, 0x016086, 20)) return;   // JSR     (obj_animate).L
    return jmp(entry::obj_display_or_despawn, 12);                 // JMP     (obj_display_or_despawn).L
}

// $01608C obj_timed_platform_run: when the counter runs out, animation 1 gets 128 frames and
// animation 0 period + 1, and the animation switches. In a frame with bit 1 clear routine 2
// lets the player land and routine 4 lets him leave and carries him; a frame with bit 1 set
// drops a standing player (routine back to 2).
void obj_timed_platform_run() {
    sub_w(mem_w(A0 + timed_counter), 1, 16);                               // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_anim;                                                // BPL.S   l_anim
    move_w(mem_w(A0 + timed_counter), timed_anim1_frames, 16);             // MOVE.W  #$7F,$30(A0)
    tst_b(mem_b(A0 + obj_anim_id), 12);                                    // TST.B   $1C(A0)
    if (beq()) goto l_flip;                                                // BEQ.S   l_flip
    move_w(mem_w(A0 + timed_counter), mem_w(A0 + timed_period), 20);       // MOVE.W  $32(A0),$30(A0)
l_flip:                                                                    // $0160A4
    bchg(mem_b(A0 + obj_anim_id), 0, 20);                                  // BCHG    #0,$1C(A0)
l_anim:                                                                    // $0160AA
    lea(A1, timed_anims, 12);                                              // LEA     (timed_anims).L,A1
    if (jsr(entry::obj_animate, 0x0160B0, 0x0160B6, 20)) return;           // JSR     (obj_animate).L
    btst(mem_b(A0 + obj_map_frame), 1, 16);                                // BTST    #1,$1A(A0)
    if (bne()) goto l_drop;                                                // BNE.S   l_drop
    cmp_b(mem_b(A0 + obj_routine), 4, 16);                                 // CMPI.B  #4,$24(A0)
    if (beq()) goto l_ridden;                                              // BEQ.S   l_ridden
    moveq(D1, 0, 4);                                                       // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                            // MOVE.B  $19(A0),D1
    if (jsr(entry::platform_check_land, 0x0160CC, 0x0160D2, 20)) return;   // JSR     (platform_check_land).L
    bra();                                                                 // BRA.S   l_done
    goto l_done;
l_ridden:                                                                    // $0160D4
    moveq(D1, 0, 4);                                                         // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                              // MOVE.B  $19(A0),D1
    if (jsr(entry::platform_check_leave, 0x0160DA, 0x0160E0, 20)) return;    // JSR     (platform_check_leave).L
    move_w(D2, mem_w(A0 + obj_x), 12);                                       // MOVE.W  $08(A0),D2
    if (jsr(entry::platform_carry_player, 0x0160E4, 0x0160EA, 20)) return;   // JSR     (platform_carry_player).L
    bra();                                                                   // BRA.S   l_done
    goto l_done;
l_drop:                                                         // $0160EC
    btst(mem_b(A0 + obj_status), status_player_standing, 16);   // BTST    #3,$22(A0)
    if (beq()) goto l_done;                                     // BEQ.S   l_done
    lea(A1, abs_w(obj0), 8);                                    // LEA     (obj0).W,A1
    bclr(mem_b(A1 + obj_status), status_player_standing, 20);   // BCLR    #3,$22(A1)
    bclr(mem_b(A0 + obj_status), status_player_standing, 20);   // BCLR    #3,$22(A0)
    move_b(mem_b(A0 + obj_routine), 2, 16);                     // MOVE.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_routine2), 0, 16);                    // MOVE.B  #0,$25(A0)
l_done:                                                         // $016110
    return jmp(entry::obj_display_or_despawn, 12);              // JMP     (obj_display_or_despawn).L
}

// extending_hazard.cpp — the extending hazard ($00E4E0-$00E5BB, its scripts and mappings
// follow): a fixed object that alternates between two animations on a phase timer, the
// phase lengths from the variant's two nibbles; it hurts the player only while its
// harmful mapping frame is shown. Placed upside down it plays the second pair.
#include "hazards/extending_hazard.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

// $00E4E0 obj_extending_hazard: routine 0 init, 2 cycle.
void obj_extending_hazard() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                    // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(ext_hazard_routines, D0)), 14);      // MOVE.W ext_hazard_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(ext_hazard_routines, D1)), 14);   // JMP ext_hazard_routines(PC,D1.W)
}

// $00E4F2 obj_extending_hazard_init: drawing fields, the two phase reloads (the first
// phase runs the even one), the harmful frame; upside down, animation 2 and frame $15.
void obj_extending_hazard_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), ext_hazard_map, 24);            // MOVE.L  #ext_hazard_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), ext_hazard_tile_base, 16);       // MOVE.W  #$83D9,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                           // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                         // MOVE.B  #1,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x0C, 16);                      // MOVE.B  #$C,$19(A0)
    moveq(D0, 0, 4);                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                           // MOVE.B  $28(A0),D0
    and_w(D0, 0xF0, 8);                                                // ANDI.W  #$F0,D0
    add_w(D0, D0, 4);                                                  // ADD.W   D0,D0
    move_w(mem_w(A0 + ext_hazard_timer), D0, 12);                      // MOVE.W  D0,$30(A0)
    move_w(mem_w(A0 + ext_hazard_even), D0, 12);                       // MOVE.W  D0,$32(A0)
    moveq(D0, 0, 4);                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                           // MOVE.B  $28(A0),D0
    and_w(D0, 0x0F, 8);                                                // ANDI.W  #$F,D0
    lsl_w(D0, 5, 16);                                                  // LSL.W   #5,D0
    move_w(mem_w(A0 + ext_hazard_odd), D0, 12);                        // MOVE.W  D0,$34(A0)
    move_b(mem_b(A0 + ext_hazard_frame), ext_hazard_frame_up, 16);     // MOVE.B  #$A,$36(A0)
    move_b(D0, mem_b(A0 + obj_status), 12);                            // MOVE.B  $22(A0),D0
    btst(D0, 1, 10);                                                   // BTST    #1,D0
    if (beq()) return tail(entry::obj_extending_hazard_cycle);         // BEQ.S   obj_extending_hazard_cycle
    move_b(mem_b(A0 + obj_anim_id), 2, 16);                            // MOVE.B  #2,$1C(A0)
    move_b(mem_b(A0 + ext_hazard_frame), ext_hazard_frame_down, 16);   // MOVE.B  #$15,$36(A0)
    return tail(entry::obj_extending_hazard_cycle);                    // (falls into the cycle)
}

// $00E556 obj_extending_hazard_cycle: at the end of a phase the other animation starts (an
// even one with its own reload and sound $B3); then the animation and the harm test on
// the frame it shows.
void obj_extending_hazard_cycle() {
    sub_w(mem_w(A0 + ext_hazard_timer), 1, 16);                              // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_00E57A;                                                // BPL.S   l_00E57A
    move_w(mem_w(A0 + ext_hazard_timer), mem_w(A0 + ext_hazard_odd), 20);    // MOVE.W  $34(A0),$30(A0)
    bchg(mem_b(A0 + obj_anim_id), 0, 20);                                    // BCHG    #0,$1C(A0)
    if (beq()) goto l_00E57A;                                                // BEQ.S   l_00E57A
    move_w(mem_w(A0 + ext_hazard_timer), mem_w(A0 + ext_hazard_even), 20);   // MOVE.W $32(A0),$30(A0)
    move_w(D0, sound_ext_hazard, 8);                                         // MOVE.W  #$B3,D0
    if (jsr(entry::snd_request_b, 0x00E574, 0x00E57A, 20)) return;           // JSR     (snd_request_b).L
l_00E57A:
    lea(A1, ext_hazard_anims, 12);                                 // LEA     (ext_hazard_anims).L,A1
    if (jsr(entry::obj_animate, 0x00E580, 0x00E586, 20)) return;   // JSR     (obj_animate).L
    clr_b(mem_b(A0 + obj_touch_type), 16);                         // CLR.B   $20(A0)
    move_b(D0, mem_b(A0 + obj_map_frame), 12);                     // MOVE.B  $1A(A0),D0
    cmp_b(D0, mem_b(A0 + ext_hazard_frame), 12);                   // CMP.B   $36(A0),D0
    if (bne()) return tail(entry::obj_extending_hazard_range);     // BNE.S   obj_extending_hazard_range
    move_b(mem_b(A0 + obj_touch_type), ext_hazard_touch, 16);      // MOVE.B  #$A3,$20(A0)
    return tail(entry::obj_extending_hazard_range);                // (falls into the range test)
}

// $00E59A obj_extending_hazard_range: far from the camera it is deleted (its layout entry
// stays taken), else queued for display.
void obj_extending_hazard_range() {
    move_w(D0, mem_w(A0 + obj_x), 12);           // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                        // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);          // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                          // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                        // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                            // SUB.W   D1,D0
    if (scene_hook(0x00E5B0)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);    // BRA.W   obj_queue_display
}

// toggle_platform.cpp — the toggle platform ($015730-$0158A3 with its routine table at
// $01573E; the animation scripts and mappings follow): a platform that switches between two
// animations on its own timer or in step with level_frames, solid only in frame 0.
#include "platforms/toggle_platform.h"
#include "game_ram.h"   // level_frames
#include "objects/obj_record.h"

#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

namespace {

// Outside frame 0 a standing player is let go: the standing bits of both records and the
// contact state cleared.
void tgp_drop_rider() {
    btst(mem_b(A0 + obj_status), status_player_standing, 16);   // BTST    #3,$22(A0)
    if (beq()) return;                                          // BEQ.S   l_done
    lea(A1, abs_w(obj0), 8);                                    // LEA     (obj0).W,A1
    bclr(mem_b(A1 + obj_status), status_player_standing, 20);   // BCLR    #3,$22(A1)
    bclr(mem_b(A0 + obj_status), status_player_standing, 20);   // BCLR    #3,$22(A0)
    clr_b(mem_b(A0 + obj_routine2), 16);                        // CLR.B   $25(A0)
}
}   // namespace

// $015730 obj_toggle_platform: routine 0 init, 2 free-running, 4 synchronised.
void obj_toggle_platform() {
    moveq(D0, 0, 4);                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);             // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(tgp_routines, D0)), 14);      // MOVE.W  tgp_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(tgp_routines, D1)), 14);   // JMP     tgp_routines(PC,D1.W)
}

// $015744 obj_toggle_platform_init: the wide platform's art and its reload of 60 frames a
// variant step; with variant bit 7 the narrow platform's art, the reload of 6 frames a step
// loaded into the timer as well, and the level_frames mask from variant bits 4-6.
void obj_toggle_platform_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                         // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), tgp_map_timed, 24);         // MOVE.L  #tgp_map_timed,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), tgp_tile_base_timed, 16);    // MOVE.W  #$4492,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                       // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x80, 16);                  // MOVE.B  #$80,$19(A0)
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                       // MOVE.B  $28(A0),D0
    and_w(D0, 0xF, 8);                                             // ANDI.W  #$F,D0
    mulu(D0, 60, 42);                                              // MULU.W  #60,D0
    move_w(mem_w(A0 + tgp_reload), D0, 12);                        // MOVE.W  D0,$32(A0)
    tst_b(mem_b(A0 + obj_variant), 12);                            // TST.B   $28(A0)
    if (bpl()) return tail(entry::obj_toggle_platform_timed);      // BPL.S   obj_toggle_platform_timed
    add_b(mem_b(A0 + obj_routine), 2, 16);                         // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), tgp_map_synced, 24);        // MOVE.L  #tgp_map_synced,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), tgp_tile_base_synced, 16);   // MOVE.W  #$04DF,$02(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                  // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_anim_id), 2, 16);                        // MOVE.B  #2,$1C(A0)
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                       // MOVE.B  $28(A0),D0
    move_w(D1, D0, 4);                                             // MOVE.W  D0,D1
    and_w(D0, 0xF, 8);                                             // ANDI.W  #$F,D0
    mulu(D0, 6, 42);                                               // MULU.W  #6,D0
    move_w(mem_w(A0 + tgp_timer), D0, 12);                         // MOVE.W  D0,$30(A0)
    move_w(mem_w(A0 + tgp_reload), D0, 12);                        // MOVE.W  D0,$32(A0)
    and_w(D1, 0x70, 8);                                            // ANDI.W  #$70,D1
    add_w(D1, 0x10, 8);                                            // ADDI.W  #$10,D1
    lsl_w(D1, 2, 10);                                              // LSL.W   #2,D1
    sub_w(D1, 1, 4);                                               // SUBQ.W  #1,D1
    move_w(mem_w(A0 + tgp_mask), D1, 12);                          // MOVE.W  D1,$36(A0)
    return jmp(entry::obj_toggle_platform_synced, 10);             // BRA.S   obj_toggle_platform_synced
}

// $0157C2 obj_toggle_platform_timed: when the timer runs out it is reloaded and the other
// animation starts, with the sound while the platform was drawn; solid in frame 0.
void obj_toggle_platform_timed() {
    sub_w(mem_w(A0 + tgp_timer), 1, 16);                                 // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_anim;                                              // BPL.S   l_anim
    move_w(mem_w(A0 + tgp_timer), mem_w(A0 + tgp_reload), 20);           // MOVE.W  $32(A0),$30(A0)
    bchg(mem_b(A0 + obj_anim_id), 0, 20);                                // BCHG    #0,$1C(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                               // TST.B   $01(A0)
    if (bpl()) goto l_anim;                                              // BPL.S   l_anim
    move_w(D0, tgp_sound, 8);                                            // MOVE.W  #$BB,D0
    if (jsr(entry::snd_request_b, 0x0157DE, 0x0157E4, 20)) return;       // JSR     (snd_request_b).L
l_anim:                                                                  // $0157E4
    lea(A1, tgp_anims, 8);                                               // LEA     tgp_anims(PC),A1
    if (jsr(entry::obj_animate, 0x0157E8, 0x0157EE, 20)) return;         // JSR     (obj_animate).L
    tst_b(mem_b(A0 + obj_map_frame), 12);                                // TST.B   $1A(A0)
    if (bne()) goto l_drop;                                              // BNE.S   l_drop
    move_w(D1, 0x4B, 8);                                                 // MOVE.W  #$4B,D1
    move_w(D2, 0xC, 8);                                                  // MOVE.W  #$C,D2
    move_w(D3, 0xD, 8);                                                  // MOVE.W  #$D,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x015804, 0x01580A, 20)) return;   // JSR     (obj_solid_contact).L
    bra();                                                               // BRA.S   l_done
    goto l_done;
l_drop:   // $01580C
    tgp_drop_rider();
l_done:                                              // $015828
    return jmp(entry::obj_display_or_despawn, 12);   // JMP     (obj_display_or_despawn).L
}

// $01582E obj_toggle_platform_synced: armed in every frame where level_frames AND the mask
// is 0; while armed the timer counts down, and when it runs out it is reloaded, disarmed and
// the other animation starts (no sound); solid in frame 0.
void obj_toggle_platform_synced() {
    move_w(D0, mem_w(abs_w(level_frames)), 12);                          // MOVE.W  (level_frames).W,D0
    and_w(D0, mem_w(A0 + tgp_mask), 12);                                 // AND.W   $36(A0),D0
    if (bne()) goto l_count;                                             // BNE.S   l_count
    move_b(mem_b(A0 + tgp_armed), 1, 16);                                // MOVE.B  #1,$34(A0)
l_count:                                                                 // $01583E
    tst_b(mem_b(A0 + tgp_armed), 12);                                    // TST.B   $34(A0)
    if (beq()) goto l_anim;                                              // BEQ.S   l_anim
    sub_w(mem_w(A0 + tgp_timer), 1, 16);                                 // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_anim;                                              // BPL.S   l_anim
    move_w(mem_w(A0 + tgp_timer), mem_w(A0 + tgp_reload), 20);           // MOVE.W  $32(A0),$30(A0)
    clr_b(mem_b(A0 + tgp_armed), 16);                                    // CLR.B   $34(A0)
    bchg(mem_b(A0 + obj_anim_id), 0, 20);                                // BCHG    #0,$1C(A0)
l_anim:                                                                  // $01585A
    lea(A1, tgp_anims, 8);                                               // LEA     tgp_anims(PC),A1
    if (jsr(entry::obj_animate, 0x01585E, 0x015864, 20)) return;         // JSR     (obj_animate).L
    tst_b(mem_b(A0 + obj_map_frame), 12);                                // TST.B   $1A(A0)
    if (bne()) goto l_drop;                                              // BNE.S   l_drop
    move_w(D1, 0x1B, 8);                                                 // MOVE.W  #$1B,D1
    move_w(D2, 7, 8);                                                    // MOVE.W  #7,D2
    move_w(D3, 8, 8);                                                    // MOVE.W  #8,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x01587A, 0x015880, 20)) return;   // JSR     (obj_solid_contact).L
    bra();                                                               // BRA.S   l_done
    goto l_done;
l_drop:   // $015882
    tgp_drop_rider();
l_done:                                              // $01589E
    return jmp(entry::obj_display_or_despawn, 12);   // JMP     (obj_display_or_despawn).L
}

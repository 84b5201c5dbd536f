// zone_effects.cpp — zone 1's two effects on the player ($003E32-$003FBF), run from the
// split line update: the push rectangles (PushRect: left, top, right, bottom words,
// inside from left/top up to but not including right/bottom) and the slide chunks.
#include "game_ram.h"   // act, joy_held, layout_rows, fcnt_low_byte, sync_anim3_*, ...
#include "kit.h"
#include "level/level.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player_move.h"
#include "system/services.h"   // snd_request_*

using namespace kit;

// $003E32 zone_effect_push: the act's rectangles (two in act 0) in table order; the
// first that holds the player carries him right by 4 px a frame in the air, with sound
// $D0 every 64 frames. Leaving every rectangle resets his animation once.
void zone_effect_push() {
    tst_w(mem_w(abs_w(placement_mode)), 12);        // TST.W   (placement_mode).w
    if (bne()) goto l_003E8E;                       // BNE.W   l_003E8E
    lea(A1, abs_w(obj0), 8);                        // LEA     (obj0).w,A1
    lea(A2, push_rect_table + push_rect_size, 8);   // LEA     push_rect_table+push_rect_size(PC),A2
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(act)), 12);              // MOVE.B  (act).w,D0
    lsl_w(D0, 3, 12);                               // LSL.W   #3,D0
    add_w(A2, D0, 8);                               // ADDA.W  D0,A2
    moveq(D1, 0, 4);                                // MOVEQ   #0,D1
    tst_b(mem_b(abs_w(act)), 12);                   // TST.B   (act).w
    if (bne()) goto l_003E58;                       // BNE.S   l_003E58
    moveq(D1, 1, 4);                                // MOVEQ   #1,D1
    sub_w(A2, push_rect_size, 8);                   // SUBQ.W  #push_rect_size,A2
l_003E58:
    move_w(D0, mem_w(A1 + obj_x), 12);             // MOVE.W  obj_x(A1),D0
    cmp_w(D0, mem_w(A2), 8);                       // CMP.W   (A2),D0
    if (bcs()) goto l_003E76;                      // BCS.S   l_003E76
    cmp_w(D0, mem_w(A2 + push_rect_right), 12);    // CMP.W   push_rect_right(A2),D0
    if (bcc()) goto l_003E76;                      // BCC.S   l_003E76
    move_w(D2, mem_w(A1 + obj_y), 12);             // MOVE.W  obj_y(A1),D2
    cmp_w(D2, mem_w(A2 + push_rect_top), 12);      // CMP.W   push_rect_top(A2),D2
    if (bcs()) goto l_003E76;                      // BCS.S   l_003E76
    cmp_w(D2, mem_w(A2 + push_rect_bottom), 12);   // CMP.W   push_rect_bottom(A2),D2
    if (bcs()) goto l_003E90;                      // BCS.S   l_003E90
l_003E76:
    add_w(A2, push_rect_size, 8);                    // ADDQ.W  #push_rect_size,A2
    if (dbf(D1)) goto l_003E58;                      // DBF     D1,l_003E58
    tst_b(mem_b(abs_w(zone_push_active)), 12);       // TST.B   (zone_push_active).w
    if (beq()) goto l_003E8E;                        // BEQ.S   l_003E8E
    move_b(mem_b(A1 + obj_anim_id), 0, 16);          // MOVE.B  #0,obj_anim_id(A1)
    move_b(mem_b(abs_w(zone_push_active)), 0, 16);   // MOVE.B  #0,(zone_push_active).w
l_003E8E:
    return rts();   // RTS
l_003E90:
    move_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);                     // MOVE.B  (fcnt_low_byte).w,D0
    and_b(D0, 0x3F, 8);                                              // ANDI.B  #$3F,D0
    if (bne()) goto l_003EA4;                                        // BNE.S   l_003EA4
    move_w(D0, sound_zone_effect, 8);                                // MOVE.W  #sound_zone_effect,D0
    if (jsr(entry::snd_request_b, 0x003E9E, 0x003EA4, 20)) return;   // JSR     (snd_request_b).l
l_003EA4:
    tst_b(mem_b(abs_w(zone_push_block)), 12);                  // TST.B   (zone_push_block).w
    if (bne()) goto l_003F0A;                                  // BNE.S   l_003F0A
    cmp_b(mem_b(A1 + obj_routine), player_routine_hurt, 16);   // CMPI.B  #player_routine_hurt,obj_routine(A1)
    if (bcs()) goto l_003EB8;                                  // BCS.S   l_003EB8
    clr_b(mem_b(abs_w(zone_push_active)), 16);                 // CLR.B   (zone_push_active).w
    return rts();                                              // RTS
l_003EB8:
    move_b(mem_b(abs_w(zone_push_active)), 1, 16);   // MOVE.B  #1,(zone_push_active).w
    sub_w(D0, 0x80, 8);                              // SUBI.W  #$80,D0
    cmp_w(D0, mem_w(A2), 8);                         // CMP.W   (A2),D0
    if (bcc()) goto l_003ED8;                        // BCC.S   l_003ED8
    cmp_b(mem_b(abs_w(act)), 1, 16);                 // CMPI.B  #1,(act).w
    if (beq()) goto l_003ED4;                        // BEQ.S   l_003ED4
    add_w(mem_w(A1 + obj_y), 2, 16);                 // ADDQ.W  #2,obj_y(A1)
    bra();                                           // BRA.S   l_003ED8
    goto l_003ED8;
l_003ED4:
    sub_w(mem_w(A1 + obj_y), 2, 16);   // SUBQ.W  #2,obj_y(A1)
l_003ED8:
    add_w(mem_w(A1 + obj_x), 4, 16);                          // ADDQ.W  #4,obj_x(A1)
    move_w(mem_w(A1 + obj_xvel), push_xvel, 16);              // MOVE.W  #push_xvel,obj_xvel(A1)
    clr_w(mem_w(A1 + obj_yvel), 16);                          // CLR.W   obj_yvel(A1)
    move_b(mem_b(A1 + obj_anim_id), push_anim, 16);           // MOVE.B  #push_anim,obj_anim_id(A1)
    bset(mem_b(A1 + obj_status), player_status_in_air, 20);   // BSET    #player_status_in_air,obj_status(A1)
    btst(mem_b(abs_w(joy_held)), 0, 16);                      // BTST    #0,(joy_held).w
    if (beq()) goto l_003EFE;                                 // BEQ.S   l_003EFE
    sub_w(mem_w(A1 + obj_y), 1, 16);                          // SUBQ.W  #1,obj_y(A1)
l_003EFE:
    btst(mem_b(abs_w(joy_held)), 1, 16);   // BTST    #1,(joy_held).w
    if (beq()) goto l_003F0A;              // BEQ.S   l_003F0A
    add_w(mem_w(A1 + obj_y), 1, 16);       // ADDQ.W  #1,obj_y(A1)
l_003F0A:
    return rts();   // RTS
}

// $003F34 zone_effect_slide: a grounded player whose centre lies on one of the slide
// chunks goes on in zone_slide_apply with D1 = the chunk's entry (the last match of the
// table); otherwise an active slide ends and locks his left/right input for 5 frames.
void zone_effect_slide() {
    lea(A1, abs_w(obj0), 8);                                  // LEA     (obj0).w,A1
    btst(mem_b(A1 + obj_status), player_status_in_air, 16);   // BTST    #player_status_in_air,obj_status(A1)
    if (bne()) goto l_003F6A;                                 // BNE.S   l_003F6A
    move_w(D0, mem_w(A1 + obj_y), 12);                        // MOVE.W  obj_y(A1),D0
    lsr_w(D0, 1, 8);                                          // LSR.W   #1,D0
    and_w(D0, 0x0380, 8);                                     // ANDI.W  #$0380,D0
    move_b(D1, mem_b(A1 + obj_x), 12);                        // MOVE.B  obj_x(A1),D1
    and_w(D1, 0x007F, 8);                                     // ANDI.W  #$007F,D1
    add_w(D0, D1, 4);                                         // ADD.W   D1,D0
    lea(A2, abs_w(layout_rows), 8);                           // LEA     (layout_rows).w,A2
    move_b(D0, mem_b(idx_w(A2, D0)), 14);                     // MOVE.B  (A2,D0.W),D0
    lea(A2, slide_chunk_ids + slide_entries, 8);              // LEA     slide_chunk_ids+slide_entries(PC),A2
    moveq(D1, slide_entries - 1, 4);                          // MOVEQ   #slide_entries-1,D1
l_003F62:
    cmp_b(D0, mem_b(predec(A2)), 10);                  // CMP.B   -(A2),D0
    if (beq()) return tail(entry::zone_slide_apply);   // BEQ.S   zone_slide_apply
    if (dbf(D1)) goto l_003F62;                        // DBF     D1,l_003F62
l_003F6A:
    tst_b(mem_b(abs_w(zone_slide_active)), 12);                 // TST.B   (zone_slide_active).w
    if (beq()) goto l_003F7A;                                   // BEQ.S   l_003F7A
    move_w(mem_w(A1 + obj_input_lock), slide_input_lock, 16);   // MOVE.W  #slide_input_lock,obj_input_lock(A1)
    clr_b(mem_b(abs_w(zone_slide_active)), 16);                 // CLR.B   (zone_slide_active).w
l_003F7A:
    return rts();   // RTS
}

// $003F7C zone_slide_apply: D1 = the slide entry, A1 = the player: his ground speed is
// the entry's speed x 256 and he faces its way; animation $1B; sound $D0 every 32 frames.
void zone_slide_apply() {
    cmp_w(D1, 3, 8);            // CMPI.W  #3,D1
    if (bcc()) goto l_003F84;   // BCC.S   l_003F84
    nop();                      // NOP
l_003F84:
    bclr(mem_b(A1 + obj_status), status_xflip, 20);   // BCLR    #status_xflip,obj_status(A1)
    move_b(D0, mem_b(idx_w(slide_speeds, D1)), 14);   // MOVE.B  slide_speeds(PC,D1.W),D0
    move_b(mem_b(A1 + obj_inertia), D0, 12);          // MOVE.B  D0,obj_inertia(A1)
    if (bpl()) goto l_003F9A;                         // BPL.S   l_003F9A
    bset(mem_b(A1 + obj_status), status_xflip, 20);   // BSET    #status_xflip,obj_status(A1)
l_003F9A:
    clr_b(mem_b(A1 + (obj_inertia + 1)), 16);                        // CLR.B   obj_inertia+1(A1)
    move_b(mem_b(A1 + obj_anim_id), slide_anim, 16);                 // MOVE.B  #slide_anim,obj_anim_id(A1)
    move_b(mem_b(abs_w(zone_slide_active)), 1, 16);                  // MOVE.B  #1,(zone_slide_active).w
    move_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);                     // MOVE.B  (fcnt_low_byte).w,D0
    and_b(D0, 0x1F, 8);                                              // ANDI.B  #$1F,D0
    if (bne()) goto l_003FBE;                                        // BNE.S   l_003FBE
    move_w(D0, sound_zone_effect, 8);                                // MOVE.W  #sound_zone_effect,D0
    if (jsr(entry::snd_request_b, 0x003FB8, 0x003FBE, 20)) return;   // JSR     (snd_request_b).l
l_003FBE:
    return rts();   // RTS
}

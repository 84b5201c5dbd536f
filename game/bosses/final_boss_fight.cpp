// final_boss_fight.cpp — the final boss's body ($019E6C, its state table follows) and fight
// states 0 to 4 ($019E90-$01A029, with the piston pair table after the piston attack): the
// wait for the arena, the piston attack with the body's hits, the emitter attack and its
// sound.
#include "bosses/final_boss_fight.h"
#include "bosses/boss6.h"   // boss6_anim_table (also the body's scripts)
#include "bosses/boss_framework.h"
#include "bosses/final_boss.h"      // the body's fields, final_boss_no_piece
#include "bosses/final_emitter.h"   // emitter_command
#include "bosses/final_pistons.h"   // piston_command, piston_carrier
#include "bosses/weight_ball.h"     // fcnt_low_word
#include "bus.h"
#include "game_ram.h"   // scrl, plc, random_seed
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact, player_anim_rolled
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // math_random, snd_request_b

using namespace kit;

namespace {

// A1 holds a piece's record as its slot word gives it: false when the word names no piece
// (the piece found no free slot at set-up), so that nothing is written there.
bool final_boss_piece_made() {
    return A1.w() != final_boss_no_piece;
}

// After the piston attack has set final_boss_busy to 1: a piston of the pair (slot offsets
// in D0.w and D1.w) that does not exist will never report, so it counts as reported now.
void final_boss_count_missing_pistons() {
    const u32 slots = A0.l() + final_boss_piston_slots;
    u32 busy = bus_read16(A0.l() + final_boss_busy);
    if (bus_read16(slots + D0.sw()) == final_boss_no_piece) --busy;
    if (bus_read16(slots + D1.sw()) == final_boss_no_piece) --busy;
    bus_write16(A0.l() + final_boss_busy, static_cast<u16>(busy));
}

// The emitter attack without an emitter: its volley counts as over at once. True when
// there is no emitter in A1.
bool final_boss_emitter_missing() {
    if (final_boss_piece_made()) return false;
    bus_write16(A0.l() + final_boss_busy, 0xFFFF);
    return true;
}

// True when the body has no touch left to lose.
bool final_boss_no_touch_left() {
    return bus_read8(A0.l() + obj_touch_count) == 0;
}

}   // namespace

// $019E6C final_boss_body: runs the state of final_boss_state, then queues the body for
// display (also on the frame a state deleted it: the sprite builder skips the cleared
// record).
void final_boss_body() {
    moveq(D0, 0, 4);                                                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + final_boss_state), 12);                                           // MOVE.B  $34(A0),D0
    move_w(D0, mem_w(idx_w(final_boss_state_table, D0)), 14);                               // MOVE.W  final_boss_state_table(PC,D0.W),D0
    if (jsr_dyn(addr(idx_w(final_boss_state_table, D0)), 0x019E76, 0x019E7A, 22)) return;   // JSR     final_boss_state_table(PC,D0.W)
    return jmp(entry::obj_queue_display, 12);                                               // JMP     (obj_queue_display).L
}

// $019E90 final_boss_wait: state 0. On to the piston attack once no pattern-load cue is
// pending and the camera x has reached the arena; the random seed moves on every frame.
void final_boss_wait() {
    tst_l(mem_l(plc), 16);                        // TST.L   (plc).W
    if (bne()) goto l_019EA2;                     // BNE.S   l_019EA2
    cmp_w(mem_w(scrl), final_boss_arena_x, 16);   // CMPI.W  #$2450,(scrl).W
    if (bcs()) goto l_019EA2;                     // BCS.S   l_019EA2
    add_b(mem_b(A0 + final_boss_state), 2, 16);   // ADDQ.B  #2,$34(A0)
l_019EA2:
    add_l(mem_l(random_seed), 1, 24);   // ADDQ.L  #1,(random_seed).W
    return rts();                       // RTS
}

// $019EA8 final_boss_piston_attack: state 2. Starts an attack when the cue is negative (a
// pair of pistons from the random word, the carrier by the seed's top bit); ends it once
// both pistons have reported (the defeat when no touch is left, else the emitter attack);
// otherwise the body faces the player, is solid, and a rolled-up player at its side is
// thrown back and hits it unless the protection after the last hit still runs.
void final_boss_piston_attack() {
    tst_w(mem_w(A0 + final_boss_cue), 12);                         // TST.W   $30(A0)
    if (bpl()) goto l_019F0E;                                      // BPL.S   l_019F0E
    move_w(mem_w(A0 + final_boss_cue), 0, 16);                     // MOVE.W  #0,$30(A0)
    if (jsr(entry::math_random, 0x019EB4, 0x019EBA, 20)) return;   // JSR     (math_random).L
    and_w(D0, final_boss_pair_bits, 8);                            // ANDI.W  #$C,D0
    move_w(D1, D0, 4);                                             // MOVE.W  D0,D1
    add_w(D1, 2, 4);                                               // ADDQ.W  #2,D1
    tst_l(D0, 4);                                                  // TST.L   D0
    if (bpl()) goto l_019EC8;                                      // BPL.S   l_019EC8
    exg(D0, D1, 6);                                                // EXG     D0,D1
l_019EC8:
    lea(A1, final_boss_pair_table, 8);                                // LEA     final_boss_pair_table(PC),A1
    move_w(D0, mem_w(idx_w(A1, D0, 0)), 14);                          // MOVE.W  0(A1,D0.W),D0
    move_w(D1, mem_w(idx_w(A1, D1, 0)), 14);                          // MOVE.W  0(A1,D1.W),D1
    move_w(mem_w(A0 + final_boss_cue), D0, 12);                       // MOVE.W  D0,$30(A0)
    movea_w(A1, mem_w(idx_w(A0, D0, final_boss_piston_slots)), 14);   // MOVEA.W $38(A0,D0.W),A1
    // (native only, not in the game: a piston that found no slot at the set-up gets no command; the game writes it into whatever record its slot word names;
    // changes: flow -> no_carrier, flags, memory $000000-$00802F, memory $FF8000-$FFFFFF)
    if (kit_departs(!final_boss_piece_made())) goto no_carrier;
    move_b(mem_b(A1 + piston_command), final_boss_fire, 16);          // MOVE.B  #$FF,$29(A1)
    move_w(mem_w(A1 + piston_carrier), final_boss_carries, 16);       // MOVE.W  #-1,$30(A1)
no_carrier:                                                           // $019EE8
    movea_w(A1, mem_w(idx_w(A0, D1, final_boss_piston_slots)), 14);   // MOVEA.W $38(A0,D1.W),A1
    // (native only, not in the game: a piston that found no slot at the set-up gets no command; the game writes it into whatever record its slot word names;
    // changes: flow -> no_partner, flags, memory $000000-$00802F, memory $FF8000-$FFFFFF)
    if (kit_departs(!final_boss_piece_made())) goto no_partner;
    move_b(mem_b(A1 + piston_command), final_boss_push, 16);   // MOVE.B  #1,$29(A1)
    move_w(mem_w(A1 + piston_carrier), 0, 16);                 // MOVE.W  #0,$30(A1)
no_partner:                                                    // $019EF8
    move_w(mem_w(A0 + final_boss_busy), 1, 16);                // MOVE.W  #1,$32(A0)
    // (native only, not in the game: a piston of the pair that does not exist never reports, so it counts as reported now; the attack would otherwise never
    // end; changes: flags, memory $000000-$00802F, memory $FF8000-$FFFFFF, D0-D4, A1)
    if (kit_departs(true)) final_boss_count_missing_pistons();
    move_b(mem_b(A0 + final_boss_hurt_timer), 0, 16);                // MOVE.B  #0,$35(A0)
    move_w(D0, final_boss_sound_pistons, 8);                         // MOVE.W  #$B7,D0
    if (jsr(entry::snd_request_b, 0x019F08, 0x019F0E, 20)) return;   // JSR     (snd_request_b).L
l_019F0E:
    tst_w(mem_w(A0 + final_boss_busy), 12);                                   // TST.W   $32(A0)
    if (bpl()) goto l_019F46;                                                 // BPL.S   l_019F46
    tst_b(mem_b(A0 + obj_touch_count), 12);                                   // TST.B   $21(A0)
    if (bne()) goto l_019F34;                                                 // BNE.S   l_019F34
    move_b(mem_b(A0 + final_boss_state), final_boss_defeat_state, 16);        // MOVE.B  #6,$34(A0)
    move_w(mem_w(A0 + obj_x), final_boss_defeat_x, 16);                       // MOVE.W  #$25C0,$08(A0)
    move_w(mem_w(A0 + obj_y), final_boss_defeat_y, 16);                       // MOVE.W  #$53C,$0C(A0)
    move_b(mem_b(A0 + obj_half_height), final_boss_defeat_half_height, 16);   // MOVE.B  #20,$16(A0)
    return rts();                                                             // RTS
l_019F34:
    add_b(mem_b(A0 + final_boss_state), 2, 16);       // ADDQ.B  #2,$34(A0)
    move_w(mem_w(A0 + final_boss_cue), 0xFFFF, 16);   // MOVE.W  #-1,$30(A0)
    move_w(mem_w(A0 + final_boss_busy), 0, 16);       // MOVE.W  #0,$32(A0)
    return rts();                                     // RTS
l_019F46:
    bclr(mem_b(A0 + obj_status), 0, 20);   // BCLR    #0,$22(A0)
    move_w(D0, mem_w(player_x), 12);       // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);      // SUB.W   $08(A0),D0
    if (bcs()) goto l_019F5C;              // BCS.S   l_019F5C
    bset(mem_b(A0 + obj_status), 0, 20);   // BSET    #0,$22(A0)
l_019F5C:
    move_w(D1, final_boss_solid_half_width, 8);                          // MOVE.W  #$2B,D1
    move_w(D2, final_boss_solid_height, 8);                              // MOVE.W  #$14,D2
    move_w(D3, final_boss_solid_height, 8);                              // MOVE.W  #$14,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x019F6C, 0x019F72, 20)) return;   // JSR     (obj_solid_contact).L
    tst_w(D4, 4);                                                        // TST.W   D4
    if (bgt()) goto l_019F8A;                                            // BGT.S   l_019F8A
l_019F76:
    tst_b(mem_b(A0 + final_boss_hurt_timer), 12);   // TST.B   $35(A0)
    if (beq()) goto l_019FC4;                       // BEQ.S   l_019FC4
l_019F7C:
    sub_b(mem_b(A0 + final_boss_hurt_timer), 1, 16);             // SUBQ.B  #1,$35(A0)
    if (beq()) goto l_019FC4;                                    // BEQ.S   l_019FC4
    move_b(mem_b(A0 + obj_anim_id), final_boss_anim_hurt, 16);   // MOVE.B  #3,$1C(A0)
    bra();                                                       // BRA.S   l_019FCA
    goto l_019FCA;
l_019F8A:
    add_w(mem_w(random_seed), final_boss_contact_seed_step, 16);   // ADDQ.W  #7,(random_seed).W
    cmp_b(mem_b(player_anim_id), player_anim_rolled, 16);          // CMPI.B  #2,(player_anim_id).W
    if (bne()) goto l_019F76;                                      // BNE.S   l_019F76
    move_w(D0, final_boss_throw_xvel, 8);                          // MOVE.W  #$300,D0
    btst(mem_b(A0 + obj_status), 0, 16);                           // BTST    #0,$22(A0)
    if (bne()) goto l_019FA4;                                      // BNE.S   l_019FA4
    neg_w(D0, 4);                                                  // NEG.W   D0
l_019FA4:
    move_w(mem_w(player_xvel), D0, 12);             // MOVE.W  D0,(player_xvel).W
    tst_b(mem_b(A0 + final_boss_hurt_timer), 12);   // TST.B   $35(A0)
    if (bne()) goto l_019F7C;                       // BNE.S   l_019F7C
    // (native only, not in the game: a body with no touch left loses none; the count would wrap to 255 and the fight could not end; changes: flow ->
    // touch_count_kept, flags, memory $FFD000-$FFEFFF)
    if (kit_departs(final_boss_no_touch_left())) goto touch_count_kept;
    sub_b(mem_b(A0 + obj_touch_count), 1, 16);                                  // SUBQ.B  #1,$21(A0)
touch_count_kept:                                                               // $019FB2
    move_b(mem_b(A0 + final_boss_hurt_timer), final_boss_protect_frames, 16);   // MOVE.B  #100,$35(A0)
    move_w(D0, sound_boss_hit, 8);                                              // MOVE.W  #$AC,D0
    if (jsr(entry::snd_request_b, 0x019FBC, 0x019FC2, 20)) return;              // JSR     (snd_request_b).L
    bra();                                                                      // BRA.S   l_019F7C
    goto l_019F7C;
l_019FC4:
    move_b(mem_b(A0 + obj_anim_id), final_boss_anim_normal, 16);   // MOVE.B  #1,$1C(A0)
l_019FCA:
    lea(A1, boss6_anim_table, 12);        // LEA     (boss6_anim_table).L,A1
    return jmp(entry::obj_animate, 12);   // JMP     (obj_animate).L
}

// $019FE6 final_boss_emitter_attack: state 4. Fires the emitter when the cue is negative,
// sounds every 16th frame, and goes back to the piston attack once the emitter reports.
void final_boss_emitter_attack() {
    movea_w(A1, mem_w(A0 + final_boss_emitter_slot), 12);   // MOVEA.W $36(A0),A1
    tst_w(mem_w(A0 + final_boss_cue), 12);                  // TST.W   $30(A0)
    if (bpl()) goto l_019FFE;                               // BPL.S   l_019FFE
    move_w(mem_w(A0 + final_boss_cue), 0, 16);              // MOVE.W  #0,$30(A0)
    // (native only, not in the game: the emitter attack without an emitter counts its volley as over at once; the game writes the command into whatever record
    // the slot word names and waits for a volley that never comes; changes: flow -> no_emitter, flags, memory $000000-$00802F, memory $FF8000-$FFFFFF)
    if (kit_departs(final_boss_emitter_missing())) goto no_emitter;
    move_b(mem_b(A1 + emitter_command), final_boss_fire, 16);                   // MOVE.B  #$FF,$29(A1)
no_emitter:                                                                     // $019FFC
    if (bsr(entry::final_boss_emitter_sound, 0x019FFC, 0x019FFE, 18)) return;   // BSR.S   final_boss_emitter_sound
l_019FFE:
    moveq(D0, final_boss_emitter_sound_mask, 4);                                // MOVEQ   #$F,D0
    and_w(D0, mem_w(fcnt_low_word), 12);                                        // AND.W   (fcnt_low_word).W,D0
    if (bne()) goto l_01A008;                                                   // BNE.S   l_01A008
    if (bsr(entry::final_boss_emitter_sound, 0x01A006, 0x01A008, 18)) return;   // BSR.S   final_boss_emitter_sound
l_01A008:
    tst_w(mem_w(A0 + final_boss_busy), 12);           // TST.W   $32(A0)
    if (beq()) goto l_01A01E;                         // BEQ.S   l_01A01E
    sub_b(mem_b(A0 + final_boss_state), 2, 16);       // SUBQ.B  #2,$34(A0)
    move_w(mem_w(A0 + final_boss_cue), 0xFFFF, 16);   // MOVE.W  #-1,$30(A0)
    move_w(mem_w(A0 + final_boss_busy), 0, 16);       // MOVE.W  #0,$32(A0)
l_01A01E:
    return rts();   // RTS
}

// $01A020 final_boss_emitter_sound: the emitter's sound, requested through the second slot.
void final_boss_emitter_sound() {
    move_w(D0, final_boss_sound_emitter, 8);   // MOVE.W  #$B1,D0
    return jmp(entry::snd_request_b, 12);      // JMP     (snd_request_b).L
}

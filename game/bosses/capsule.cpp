// capsule.cpp — the end-of-act capsule ($01AB22-$01AD6B; the switch's scripts and the
// mapping table follow): the parts' main routine and set-up, the body, and the switch's
// press, explosions, burst and release of freed creatures and the wait for the results.
#include "bosses/capsule.h"
#include "game_ram.h"        // scrl, joy_held, boss_clear_state, fcnt_low_byte, hud_time_running, ...
#include "items/rewards.h"   // creature_delay
#include "kit.h"
#include "level/act_end.h"
#include "objects/contact.h"   // obj_solid_contact, player_status_* bits
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // math_random

using namespace kit;

namespace {

// A new record at A1 of type `id` at the switch's position (A0).
void capsule_place(u8 id) {
    move_b(mem_b(A1 + obj_id), id, 16);                 // MOVE.B  #id,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);   // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$0C(A1)
}

// Z when this frame's counter is a multiple of 8 (D0 = its low 3 bits).
void capsule_every_8th() {
    moveq(D0, 7, 4);                              // MOVEQ   #7,D0
    and_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);   // AND.B   (fcnt_low_byte).w,D0
}

// Puts the player in the air, no longer standing on an object.
void capsule_release_player() {
    bclr(mem_b(abs_w(player_status)), player_status_on_object, 20);   // BCLR #3,(player_status).w
    bset(mem_b(abs_w(player_status)), player_status_in_air, 20);      // BSET    #1,(player_status).w
}

}   // namespace

// $01AB22 obj_capsule: the part's routine, then the range test on its x: kept while its
// 128-pixel column lies from the camera's column - $80 up to $280 to the right of it.
void obj_capsule() {
    moveq(D0, 0, 4);                                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(capsule_routine_table, D0)), 14);                               // MOVE.W  capsule_routine_table(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(capsule_routine_table, D1)), 0x01AB2C, 0x01AB30, 22)) return;   // JSR     capsule_routine_table(PC,D1.W)
    move_w(D0, mem_w(A0 + obj_x), 12);                                                     // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                                  // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                                    // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                                    // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                                  // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                                      // SUB.W   D1,D0
    if (scene_hook(0x01AB46)) return;           // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);         // CMPI.W  #$280,D0
    if (bhi()) goto l_01AB52;                   // BHI.S   l_01AB52
    return jmp(entry::obj_queue_display, 12);   // JMP     (obj_queue_display).L
l_01AB52:
    return jmp(entry::obj_delete, 12);   // JMP     (obj_delete).L
}

// $01AB78 capsule_init: looks, the base y and, from the variant's record of
// capsule_variant_table, routine, width, level and frame; variant 2 gets its touch class.
void capsule_init() {
    move_l(mem_l(A0 + obj_sprite_map), capsule_map, 24);            // MOVE.L  #capsule_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), capsule_tile_base, 16);       // MOVE.W  #$49D,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                      // MOVE.B  #4,$01(A0)
    move_w(mem_w(A0 + capsule_base_y), mem_w(A0 + obj_y), 20);      // MOVE.W  $0C(A0),$30(A0)
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                        // MOVE.B  $28(A0),D0
    lsl_w(D0, 2, 10);                                               // LSL.W   #2,D0
    lea(A1, idx_w(capsule_variant_table, D0), 12);                  // LEA     capsule_variant_table(PC,D0.W),A1
    move_b(mem_b(A0 + obj_routine), mem_b(postinc(A1)), 16);        // MOVE.B  (A1)+,$24(A0)
    move_b(mem_b(A0 + obj_draw_width), mem_b(postinc(A1)), 16);     // MOVE.B  (A1)+,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), mem_b(postinc(A1)), 16);     // MOVE.B  (A1)+,$18(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(postinc(A1)), 16);      // MOVE.B  (A1)+,$1A(A0)
    cmp_w(D0, capsule_touch_variant_offset, 8);                     // CMPI.W  #8,D0
    if (bne()) goto l_01ABC0;                                       // BNE.S   l_01ABC0
    move_b(mem_b(A0 + obj_touch_type), capsule_touch_type, 16);     // MOVE.B  #6,$20(A0)
    move_b(mem_b(A0 + obj_touch_count), capsule_touch_count, 16);   // MOVE.B  #8,$21(A0)
l_01ABC0:
    return rts();   // RTS
}

// $01ABC2 capsule_body: solid until the capsule is open; open, it lets go of a player
// standing on it and shows the open frame.
void capsule_body() {
    cmp_b(mem_b(abs_w(boss_clear_state)), capsule_open_state, 16);   // CMPI.B  #2,(boss_clear_state).w
    if (beq()) goto l_01ABE0;                                        // BEQ.S   l_01ABE0
    move_w(D1, 0x2B, 8);                                             // MOVE.W  #$2B,D1
    move_w(D2, 0x18, 8);                                             // MOVE.W  #$18,D2
    move_w(D3, 0x18, 8);                                             // MOVE.W  #$18,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                               // MOVE.W  $08(A0),D4
    return jmp(entry::obj_solid_contact, 12);                        // JMP     (obj_solid_contact).L
l_01ABE0:
    tst_b(mem_b(A0 + obj_routine2), 12);   // TST.B   $25(A0)
    if (beq()) goto l_01ABF6;              // BEQ.S   l_01ABF6
    clr_b(mem_b(A0 + obj_routine2), 16);   // CLR.B   $25(A0)
    capsule_release_player();
l_01ABF6:
    move_b(mem_b(A0 + obj_map_frame), capsule_open_frame, 16);   // MOVE.B  #2,$1A(A0)
    return rts();                                                // RTS
}

// $01ABFE capsule_switch: solid and animated at its base y; pressed from above, it sinks
// 8 pixels, takes the controls (right held), stops the clock, ends the boss fight's
// flag, puts the player in the air and starts the explosions.
void capsule_switch() {
    move_w(D1, 0x17, 8);                                                 // MOVE.W  #$17,D1
    move_w(D2, 8, 8);                                                    // MOVE.W  #8,D2
    move_w(D3, 8, 8);                                                    // MOVE.W  #8,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x01AC0E, 0x01AC14, 20)) return;   // JSR     (obj_solid_contact).L
    lea(A1, capsule_anims, 12);                                          // LEA     (capsule_anims).L,A1
    if (jsr(entry::obj_animate, 0x01AC1A, 0x01AC20, 20)) return;         // JSR     (obj_animate).L
    move_w(mem_w(A0 + obj_y), mem_w(A0 + capsule_base_y), 20);           // MOVE.W  $30(A0),$0C(A0)
    tst_b(mem_b(A0 + obj_routine2), 12);                                 // TST.B   $25(A0)
    if (beq()) goto l_01AC60;                                            // BEQ.S   l_01AC60
    add_w(mem_w(A0 + obj_y), 8, 16);                                     // ADDQ.W  #8,$0C(A0)
    move_b(mem_b(A0 + obj_routine), capsule_routine_explode, 16);        // MOVE.B  #$A,$24(A0)
    move_w(mem_w(A0 + capsule_timer), capsule_explode_frames, 16);       // MOVE.W  #60,$1E(A0)
    clr_b(mem_b(abs_w(hud_time_running)), 16);                           // CLR.B   (hud_time_running).w
    clr_b(mem_b(abs_w(event_boss_active)), 16);                          // CLR.B   (event_boss_active).w
    move_b(mem_b(abs_w(joy_lock)), 1, 16);                               // MOVE.B  #1,(joy_lock).w
    move_w(mem_w(abs_w(joy_held)), capsule_joy_right, 16);               // MOVE.W  #$800,(joy_held).w
    clr_b(mem_b(A0 + obj_routine2), 16);                                 // CLR.B   $25(A0)
    capsule_release_player();
l_01AC60:
    return rts();   // RTS
}

// $01AC62 capsule_explode: an explosion on the switch in every 8th frame; after 60
// frames the burst: the capsule opens, the switch drops 32 pixels more with its burst
// frame, and eight creatures stand in a row from x - 28, 7 apart, the rightmost
// starting first (delays $9A down by 8).
void capsule_explode() {
    capsule_every_8th();
    if (bne()) goto l_01ACA0;                                        // BNE.S   l_01ACA0
    if (jsr(entry::obj_find_free, 0x01AC6A, 0x01AC70, 20)) return;   // JSR     (obj_find_free).L
    if (bne()) goto l_01ACA0;                                        // BNE.S   l_01ACA0
    capsule_place(obj_id_explosion_big);                             // with id = $3F
    if (jsr(entry::math_random, 0x01AC84, 0x01AC8A, 20)) return;     // JSR     (math_random).L
    moveq(D1, 0, 4);                                                 // MOVEQ   #0,D1
    move_b(D1, D0, 4);                                               // MOVE.B  D0,D1
    lsr_b(D1, 2, 10);                                                // LSR.B   #2,D1
    sub_w(D1, 0x20, 8);                                              // SUBI.W  #$20,D1
    add_w(mem_w(A1 + obj_x), D1, 16);                                // ADD.W   D1,$08(A1)
    lsr_w(D0, 8, 22);                                                // LSR.W   #8,D0
    lsr_b(D0, 3, 12);                                                // LSR.B   #3,D0
    add_w(mem_w(A1 + obj_y), D0, 16);                                // ADD.W   D0,$0C(A1)
l_01ACA0:
    sub_w(mem_w(A0 + capsule_timer), 1, 16);   // SUBQ.W  #1,$1E(A0)
    if (beq()) goto l_01ACA8;                  // BEQ.S   l_01ACA8
    return rts();                              // RTS
l_01ACA8:
    move_b(mem_b(abs_w(boss_clear_state)), capsule_open_state, 16);   // MOVE.B  #2,(boss_clear_state).w
    move_b(mem_b(A0 + obj_routine), capsule_routine_release, 16);     // MOVE.B  #$C,$24(A0)
    move_b(mem_b(A0 + obj_map_frame), capsule_burst_frame, 16);       // MOVE.B  #6,$1A(A0)
    move_w(mem_w(A0 + capsule_timer), capsule_release_frames, 16);    // MOVE.W  #150,$1E(A0)
    add_w(mem_w(A0 + obj_y), 0x20, 20);                               // ADDI.W  #$20,$0C(A0)
    moveq(D6, 7, 4);                                                  // MOVEQ   #7,D6
    move_w(D5, capsule_burst_first_delay, 8);                         // MOVE.W  #$9A,D5
    moveq(D4, -28, 4);                                                // MOVEQ   #-28,D4
l_01ACCE:
    if (jsr(entry::obj_find_free, 0x01ACCE, 0x01ACD4, 20)) return;   // JSR     (obj_find_free).L
    if (bne()) goto l_01ACF8;                                        // BNE.S   l_01ACF8
    capsule_place(obj_id_freed_creature);                            // with id = $28
    add_w(mem_w(A1 + obj_x), D4, 16);                                // ADD.W   D4,$08(A1)
    add_w(D4, 7, 4);                                                 // ADDQ.W  #7,D4
    move_w(mem_w(A1 + creature_delay), D5, 12);                      // MOVE.W  D5,$36(A1)
    sub_w(D5, 8, 4);                                                 // SUBQ.W  #8,D5
    if (dbf(D6)) goto l_01ACCE;                                      // DBF     D6,l_01ACCE
l_01ACF8:
    return rts();   // RTS
}

// $01ACFA capsule_release: a creature on the switch in every 8th frame, at x - 6 to + 25
// or, when the second random word is negative, x - 25 to + 6, starting after 12 frames;
// after 150 frames the wait for the results (timer 180).
void capsule_release() {
    capsule_every_8th();
    if (bne()) goto l_01AD38;                                        // BNE.S   l_01AD38
    if (jsr(entry::obj_find_free, 0x01AD02, 0x01AD08, 20)) return;   // JSR     (obj_find_free).L
    if (bne()) goto l_01AD38;                                        // BNE.S   l_01AD38
    capsule_place(obj_id_freed_creature);                            // with id = $28
    if (jsr(entry::math_random, 0x01AD1C, 0x01AD22, 20)) return;     // JSR     (math_random).L
    and_w(D0, 0x1F, 8);                                              // ANDI.W  #$1F,D0
    sub_w(D0, 6, 4);                                                 // SUBQ.W  #6,D0
    tst_w(D1, 4);                                                    // TST.W   D1
    if (bpl()) goto l_01AD2E;                                        // BPL.S   l_01AD2E
    neg_w(D0, 4);                                                    // NEG.W   D0
l_01AD2E:
    add_w(mem_w(A1 + obj_x), D0, 16);                                // ADD.W   D0,$08(A1)
    move_w(mem_w(A1 + creature_delay), capsule_release_delay, 16);   // MOVE.W  #12,$36(A1)
l_01AD38:
    sub_w(mem_w(A0 + capsule_timer), 1, 16);                      // SUBQ.W  #1,$1E(A0)
    if (bne()) goto l_01AD48;                                     // BNE.S   l_01AD48
    add_b(mem_b(A0 + obj_routine), 2, 16);                        // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + capsule_timer), capsule_wait_frames, 16);   // MOVE.W  #180,$1E(A0)
l_01AD48:
    return rts();   // RTS
}

// $01AD4A capsule_wait_results: while a freed creature is left in slots 1-63 nothing;
// then the act's results, and the switch deletes itself. The main routine goes on with
// the cleared record.
void capsule_wait_results() {
    moveq(D0, capsule_wait_slots - 1, 4);   // MOVEQ   #$3E,D0
    moveq(D1, obj_id_freed_creature, 4);    // MOVEQ   #$28,D1
    moveq(D2, obj_record_size, 4);          // MOVEQ   #$40,D2
    lea(A1, abs_w(obj_slot_1), 8);          // LEA     (obj_slot_1).w,A1
l_01AD54:
    cmp_b(D1, mem_b(A1), 8);                                             // CMP.B   (A1),D1
    if (beq()) goto l_01AD6A;                                            // BEQ.S   l_01AD6A
    add_w(A1, D2, 8);                                                    // ADDA.W  D2,A1
    if (dbf(D0)) goto l_01AD54;                                          // DBF     D0,l_01AD54
    if (jsr(entry::act_clear_results, 0x01AD5E, 0x01AD64, 20)) return;   // JSR     (act_clear_results).L
    return jmp(entry::obj_delete, 12);                                   // JMP     (obj_delete).L
l_01AD6A:
    return rts();   // RTS
}

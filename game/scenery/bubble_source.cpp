// bubble_source.cpp — the bubble source and its bubbles ($0126A4-$01299B; the size lists
// lie inside, the animation scripts and mappings follow): type $64, a source below the
// water line that releases bursts of bubbles, and the bubbles, which rise and wobble to the
// water line and let the player breathe from the burst's breathable one.
#include "scenery/bubble_source.h"
#include "game_ram.h"   // scrl, split_height, player_ctrl_lock
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player_followers.h"   // player_air_reset, bubble_tile_base, bubble_rise_speed
#include "player/player_move.h"        // obj_input_lock, the player's sizes
#include "system/services.h"           // math_random, snd_request_b

using namespace kit;

namespace {

// The end of a bubble's frame: queued while it was drawn in the last sprite build, else
// deleted.
void bubble_display_or_delete() {
    tst_b(mem_b(A0 + obj_draw_flags), 12);      // TST.B   $01(A0)
    if (bpl()) goto l_delete;                   // BPL.S   l_delete
    return jmp(entry::obj_queue_display, 12);   // JMP     (obj_queue_display).L
l_delete:                                       // +$C
    return jmp(entry::obj_delete, 12);          // JMP     (obj_delete).L
}

}   // namespace

// $0126A4 obj_bubble_source: routine 0 the set-up, 2 growing, 4 rising, 6 bursting,
// 8 deleted, 10 the source.
void obj_bubble_source() {
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(bubble_routines, D0)), 14);      // MOVE.W  bubble_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(bubble_routines, D1)), 14);   // JMP     bubble_routines(PC,D1.W)
}

// $0126BE obj_bubble_source_init: drawing fields (the drawn bit preset); a source keeps
// its breathable-bubble period and goes on as routine 10, a bubble takes its animation
// from its variant, its base x, its rise speed and a random wobble phase and goes on as 2.
void obj_bubble_source_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                     // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), bubble_map, 24);        // MOVE.L  #bubble_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), bubble_tile_base, 16);   // MOVE.W  #$8348,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 0x84, 16);              // MOVE.B  #$84,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);              // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                 // MOVE.B  #1,$18(A0)
    move_b(D0, mem_b(A0 + obj_variant), 12);                   // MOVE.B  $28(A0),D0
    if (bpl()) goto l_012702;                                  // BPL.S   l_012702
    add_b(mem_b(A0 + obj_routine), 8, 16);                     // ADDQ.B  #8,$24(A0)
    and_w(D0, 0x7F, 8);                                        // ANDI.W  #$7F,D0
    move_b(mem_b(A0 + bubble_large_countdown), D0, 12);        // MOVE.B  D0,$32(A0)
    move_b(mem_b(A0 + bubble_large_period), D0, 12);           // MOVE.B  D0,$33(A0)
    move_b(mem_b(A0 + obj_anim_id), bubble_anim_source, 16);   // MOVE.B  #6,$1C(A0)
    return jmp(entry::obj_bubble_source_emit, 10);             // BRA.W   obj_bubble_source_emit
l_012702:
    move_b(mem_b(A0 + obj_anim_id), D0, 12);                       // MOVE.B  D0,$1C(A0)
    move_w(mem_w(A0 + bubble_base_x), mem_w(A0 + obj_x), 20);      // MOVE.W  $08(A0),$30(A0)
    move_w(mem_w(A0 + obj_yvel), bubble_rise_speed, 16);           // MOVE.W  #-$88,$12(A0)
    if (jsr(entry::math_random, 0x012712, 0x012718, 20)) return;   // JSR     (math_random).L
    move_b(mem_b(A0 + obj_angle), D0, 12);                         // MOVE.B  D0,$26(A0)
    return tail(entry::obj_bubble_source_grow);                    // (falls into growing)
}

// $01271C obj_bubble_source_grow: animate; frame 6 makes the bubble breathable for good.
void obj_bubble_source_grow() {
    lea(A1, bubble_anims, 12);                                     // LEA     (bubble_anims).L,A1
    if (jsr(entry::obj_animate, 0x012722, 0x012728, 20)) return;   // JSR     (obj_animate).L
    cmp_b(mem_b(A0 + obj_map_frame), 6, 16);                       // CMPI.B  #6,$1A(A0)
    if (bne()) return tail(entry::obj_bubble_source_rise);         // BNE.S   obj_bubble_source_rise
    move_b(mem_b(A0 + bubble_breathable), 1, 16);                  // MOVE.B  #1,$2E(A0)
    return tail(entry::obj_bubble_source_rise);                    // (falls into the rise step)
}

// $012736 obj_bubble_source_rise: at or above the water line the bubble bursts; else it
// wobbles about its base x, lets a touching player breathe (and bursts) once breathable,
// and otherwise rises.
void obj_bubble_source_rise() {
    move_w(D0, mem_w(abs_w(split_height)), 12);   // MOVE.W  (split_height).W,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);             // CMP.W   $0C(A0),D0
    if (bcs()) goto l_01274E;                     // BCS.S   l_01274E
l_012740:
    move_b(mem_b(A0 + obj_routine), 6, 16);           // MOVE.B  #6,$24(A0)
    add_b(mem_b(A0 + obj_anim_id), 3, 16);            // ADDQ.B  #3,$1C(A0)
    return jmp(entry::obj_bubble_source_burst, 10);   // BRA.W   obj_bubble_source_burst
l_01274E:
    move_b(D0, mem_b(A0 + obj_angle), 12);                                     // MOVE.B  $26(A0),D0
    add_b(mem_b(A0 + obj_angle), 1, 16);                                       // ADDQ.B  #1,$26(A0)
    and_w(D0, 0x7F, 8);                                                        // ANDI.W  #$7F,D0
    lea(A1, bubble_wobble_table, 12);                                          // LEA     (bubble_wobble_table).L,A1
    move_b(D0, mem_b(idx_w(A1, D0)), 14);                                      // MOVE.B  (A1,D0.W),D0
    ext_w(D0, 4);                                                              // EXT.W   D0
    add_w(D0, mem_w(A0 + bubble_base_x), 12);                                  // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_x), D0, 12);                                         // MOVE.W  D0,$08(A0)
    tst_b(mem_b(A0 + bubble_breathable), 12);                                  // TST.B   $2E(A0)
    if (beq()) goto l_0127DA;                                                  // BEQ.S   l_0127DA
    if (jsr(entry::obj_bubble_source_touch, 0x012774, 0x012778, 18)) return;   // BSR.W   obj_bubble_source_touch
    if (beq()) goto l_0127DA;                                                  // BEQ.S   l_0127DA
    if (jsr(entry::player_air_reset, 0x01277A, 0x012780, 20)) return;          // JSR     (player_air_reset).L
    move_w(D0, sound_breath, 8);                                               // MOVE.W  #$AD,D0
    if (jsr(entry::snd_request_b, 0x012784, 0x01278A, 20)) return;             // JSR     (snd_request_b).L
    lea(A1, abs_w(obj0), 8);                                                   // LEA     (obj0).W,A1
    clr_w(mem_w(A1 + obj_xvel), 16);                                           // CLR.W   $10(A1)
    clr_w(mem_w(A1 + obj_yvel), 16);                                           // CLR.W   $12(A1)
    clr_w(mem_w(A1 + obj_inertia), 16);                                        // CLR.W   $14(A1)
    move_b(mem_b(A1 + obj_anim_id), player_anim_air_intake, 16);               // MOVE.B  #$15,$1C(A1)
    move_w(mem_w(A1 + obj_input_lock), breath_input_lock, 16);                 // MOVE.W  #$23,$3E(A1)
    clr_b(mem_b(A1 + obj_jump_flag), 16);                                      // CLR.B   $3C(A1)
    bclr(mem_b(A1 + obj_status), player_status_pushing, 20);                   // BCLR    #5,$22(A1)
    bclr(mem_b(A1 + obj_status), player_status_roll_jump, 20);                 // BCLR    #4,$22(A1)
    btst(mem_b(A1 + obj_status), player_status_rolled, 16);                    // BTST    #2,$22(A1)
    if (beq()) goto l_012740;                                                  // BEQ.W   l_012740
    bclr(mem_b(A1 + obj_status), player_status_rolled, 20);                    // BCLR    #2,$22(A1)
    move_b(mem_b(A1 + obj_half_height), player_stand_half_height, 16);         // MOVE.B  #$13,$16(A1)
    move_b(mem_b(A1 + obj_half_width), player_stand_half_width, 16);           // MOVE.B  #9,$17(A1)
    sub_w(mem_w(A1 + obj_y), 5, 16);                                           // SUBQ.W  #5,$0C(A1)
    bra();                                                                     // BRA.W   l_012740
    goto l_012740;
l_0127DA:
    if (jsr(entry::obj_move, 0x0127DA, 0x0127DE, 18)) return;   // BSR.W   obj_move
    return bubble_display_or_delete();
}

// $0127F0 obj_bubble_source_burst: the burst animation, then display or delete.
void obj_bubble_source_burst() {
    lea(A1, bubble_anims, 12);                                     // LEA     (bubble_anims).L,A1
    if (jsr(entry::obj_animate, 0x0127F6, 0x0127FC, 20)) return;   // JSR     (obj_animate).L
    return bubble_display_or_delete();
}

// $012812 obj_bubble_source_emit: the source. Idle while below the water line and drawn it
// counts down to a burst of 1-6 bubbles from one of the four size lists (every period-th
// burst marked for a breathable bubble); in a burst each bubble follows after 0-31 more
// frames, and after the last the pause is 128-255 frames more. Then it animates, is deleted
// out of range and is drawn only below the water line.
void obj_bubble_source_emit() {
    tst_w(mem_w(A0 + bubble_burst_flags), 12);   // TST.W   $36(A0)
    if (beq()) goto l_012822;                    // BEQ.S   l_012822
    sub_w(mem_w(A0 + bubble_timer), 1, 16);      // SUBQ.W  #1,$38(A0)
    if (bpl()) goto l_012914;                    // BPL.W   l_012914
    bra();                                       // BRA.S   l_01287C
    goto l_01287C;
l_012822:
    move_w(D0, mem_w(abs_w(split_height)), 12);      // MOVE.W  (split_height).W,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                // CMP.W   $0C(A0),D0
    if (bcc()) goto l_012920;                        // BCC.W   l_012920
    tst_b(mem_b(A0 + obj_draw_flags), 12);           // TST.B   $01(A0)
    if (bpl()) goto l_012920;                        // BPL.W   l_012920
    sub_w(mem_w(A0 + bubble_timer), 1, 16);          // SUBQ.W  #1,$38(A0)
    if (bpl()) goto l_012914;                        // BPL.W   l_012914
    move_w(mem_w(A0 + bubble_burst_flags), 1, 16);   // MOVE.W  #1,$36(A0)
l_012844:
    if (jsr(entry::math_random, 0x012844, 0x01284A, 20)) return;                       // JSR     (math_random).L
    move_w(D1, D0, 4);                                                                 // MOVE.W  D0,D1
    and_w(D1, 7, 8);                                                                   // ANDI.W  #7,D1
    cmp_w(D1, 6, 8);                                                                   // CMPI.W  #6,D1
    if (bcc()) goto l_012844;                                                          // BCC.S   l_012844
    move_b(mem_b(A0 + bubble_burst_left), D1, 12);                                     // MOVE.B  D1,$34(A0)
    and_w(D0, 0x0C, 8);                                                                // ANDI.W  #$C,D0
    lea(A1, bubble_size_lists, 12);                                                    // LEA     (bubble_size_lists).L,A1
    adda_w(A1, D0, 8);                                                                 // ADDA.W  D0,A1
    move_l(mem_l(A0 + bubble_size_list), A1, 16);                                      // MOVE.L  A1,$3C(A0)
    sub_b(mem_b(A0 + bubble_large_countdown), 1, 16);                                  // SUBQ.B  #1,$32(A0)
    if (bpl()) goto l_01287C;                                                          // BPL.S   l_01287C
    move_b(mem_b(A0 + bubble_large_countdown), mem_b(A0 + bubble_large_period), 20);   // MOVE.B  $33(A0),$32(A0)
    bset(mem_b(A0 + bubble_burst_flags), bubble_burst_marked, 20);                     // BSET    #7,$36(A0)
l_01287C:
    if (jsr(entry::math_random, 0x01287C, 0x012882, 20)) return;      // JSR     (math_random).L
    and_w(D0, 0x1F, 8);                                               // ANDI.W  #$1F,D0
    move_w(mem_w(A0 + bubble_timer), D0, 12);                         // MOVE.W  D0,$38(A0)
    if (jsr(entry::obj_find_free, 0x01288A, 0x012890, 20)) return;    // JSR     (obj_find_free).L
    if (bne()) goto l_0128F8;                                         // BNE.S   l_0128F8
    move_b(mem_b(A1 + obj_id), obj_id_bubble_source, 12);             // MOVE.B  #$64,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                 // MOVE.W  $08(A0),$08(A1)
    if (jsr(entry::math_random, 0x01289C, 0x0128A2, 20)) return;      // JSR     (math_random).L
    and_w(D0, 0x0F, 8);                                               // ANDI.W  #$F,D0
    sub_w(D0, 8, 4);                                                  // SUBQ.W  #8,D0
    add_w(mem_w(A1 + obj_x), D0, 16);                                 // ADD.W   D0,$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                 // MOVE.W  $0C(A0),$0C(A1)
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + bubble_burst_left), 12);                    // MOVE.B  $34(A0),D0
    movea_l(A2, mem_l(A0 + bubble_size_list), 16);                    // MOVEA.L $3C(A0),A2
    move_b(mem_b(A1 + obj_variant), mem_b(idx_w(A2, D0)), 22);        // MOVE.B  (A2,D0.W),$28(A1)
    btst(mem_b(A0 + bubble_burst_flags), bubble_burst_marked, 16);    // BTST    #7,$36(A0)
    if (beq()) goto l_0128F8;                                         // BEQ.S   l_0128F8
    if (jsr(entry::math_random, 0x0128CA, 0x0128D0, 20)) return;      // JSR     (math_random).L
    and_w(D0, 3, 8);                                                  // ANDI.W  #3,D0
    if (bne()) goto l_0128E4;                                         // BNE.S   l_0128E4
    bset(mem_b(A0 + bubble_burst_flags), bubble_burst_made, 20);      // BSET    #6,$36(A0)
    if (bne()) goto l_0128F8;                                         // BNE.S   l_0128F8
    move_b(mem_b(A1 + obj_variant), bubble_variant_breathable, 16);   // MOVE.B  #2,$28(A1)
l_0128E4:
    tst_b(mem_b(A0 + bubble_burst_left), 12);                         // TST.B   $34(A0)
    if (bne()) goto l_0128F8;                                         // BNE.S   l_0128F8
    bset(mem_b(A0 + bubble_burst_flags), bubble_burst_made, 20);      // BSET    #6,$36(A0)
    if (bne()) goto l_0128F8;                                         // BNE.S   l_0128F8
    move_b(mem_b(A1 + obj_variant), bubble_variant_breathable, 16);   // MOVE.B  #2,$28(A1)
l_0128F8:
    sub_b(mem_b(A0 + bubble_burst_left), 1, 16);                   // SUBQ.B  #1,$34(A0)
    if (bpl()) goto l_012914;                                      // BPL.S   l_012914
    if (jsr(entry::math_random, 0x0128FE, 0x012904, 20)) return;   // JSR     (math_random).L
    and_w(D0, 0x7F, 8);                                            // ANDI.W  #$7F,D0
    add_w(D0, 0x80, 8);                                            // ADDI.W  #$80,D0
    add_w(mem_w(A0 + bubble_timer), D0, 16);                       // ADD.W   D0,$38(A0)
    clr_w(mem_w(A0 + bubble_burst_flags), 16);                     // CLR.W   $36(A0)
l_012914:
    lea(A1, bubble_anims, 12);                                     // LEA     (bubble_anims).L,A1
    if (jsr(entry::obj_animate, 0x01291A, 0x012920, 20)) return;   // JSR     (obj_animate).L
l_012920:
    move_w(D0, mem_w(A0 + obj_x), 12);                  // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                               // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                 // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                 // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                               // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                   // SUB.W   D1,D0
    if (scene_hook(0x012936)) return;                   // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                 // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);          // BHI.W   obj_delete
    move_w(D0, mem_w(abs_w(split_height)), 12);         // MOVE.W  (split_height).W,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                   // CMP.W   $0C(A0),D0
    if (bcs()) return tail(entry::obj_queue_display);   // BCS.W   obj_queue_display
    return rts();                                       // RTS
}

// $01295E obj_bubble_source_touch: D0 = 1 (Z clear) when the player's centre lies 1 to 16
// pixels below the bubble's and from 15 pixels left to 16 right of it, unless his touch
// response is locked; else D0 = 0 (Z set).
void obj_bubble_source_touch() {
    tst_b(mem_b(abs_w(player_ctrl_lock)), 12);   // TST.B   (player_ctrl_lock).W
    if (bmi()) goto l_012998;                    // BMI.S   l_012998
    lea(A1, abs_w(obj0), 8);                     // LEA     (obj0).W,A1
    move_w(D0, mem_w(A1 + obj_x), 12);           // MOVE.W  $08(A1),D0
    move_w(D1, mem_w(A0 + obj_x), 12);           // MOVE.W  $08(A0),D1
    sub_w(D1, 0x10, 8);                          // SUBI.W  #$10,D1
    cmp_w(D1, D0, 4);                            // CMP.W   D0,D1
    if (bcc()) goto l_012998;                    // BCC.S   l_012998
    add_w(D1, 0x20, 8);                          // ADDI.W  #$20,D1
    cmp_w(D1, D0, 4);                            // CMP.W   D0,D1
    if (bcs()) goto l_012998;                    // BCS.S   l_012998
    move_w(D0, mem_w(A1 + obj_y), 12);           // MOVE.W  $0C(A1),D0
    move_w(D1, mem_w(A0 + obj_y), 12);           // MOVE.W  $0C(A0),D1
    cmp_w(D1, D0, 4);                            // CMP.W   D0,D1
    if (bcc()) goto l_012998;                    // BCC.S   l_012998
    add_w(D1, 0x10, 8);                          // ADDI.W  #$10,D1
    cmp_w(D1, D0, 4);                            // CMP.W   D0,D1
    if (bcs()) goto l_012998;                    // BCS.S   l_012998
    moveq(D0, 1, 4);                             // MOVEQ   #1,D0
    return rts();                                // RTS
l_012998:
    moveq(D0, 0, 4);   // MOVEQ   #0,D0
    return rts();      // RTS
}

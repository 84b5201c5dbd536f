// bonus_screen_sprite.cpp — the hidden proximity bonus ($01715E-$017247; its points table
// lies at $017212) and the screen-fixed title and credits sprite, type $8A
// ($017264-$0172E1).
#include "items/bonus_screen_sprite.h"
#include "game_ram.h"   // scrl, game_mode, gm_title, pad1_held, credits_index, ...
#include "kit.h"
#include "level/hud.h"   // score_add_points
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

namespace {

// D0 = the column of the object's x minus that of the camera's left edge less $80 pixels:
// the distance that the range tests compare with $280.
void bonus_range_distance() {
    move_w(D0, mem_w(A0 + obj_x), 12);    // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                 // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);   // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                   // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                 // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                     // SUB.W   D1,D0
}

}   // namespace

// $01715E obj_proximity_bonus: jumps to the routine of `routine`.
void obj_proximity_bonus() {
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                         // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(proximity_bonus_routines, D0)), 14);      // MOVE.W  proximity_bonus_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(proximity_bonus_routines, D1)), 14);   // JMP     proximity_bonus_routines(PC,D1.W)
}

// $017170 obj_proximity_bonus_wait: invisible; the player's x and y each within 16 pixels
// before to 15 after its own give the points of its variant, with the sound and the points
// sprite from the next frame on, unless the placement mode or the large ring is on. Then
// the range test, without display.
void obj_proximity_bonus_wait() {
    lea(A1, abs_w(obj0), 8);                                                      // LEA     (obj0).W,A1
    move_w(D0, mem_w(A1 + obj_x), 12);                                            // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                             // SUB.W   $08(A0),D0
    add_w(D0, proximity_bonus_reach, 8);                                          // ADDI.W  #$10,D0
    cmp_w(D0, proximity_bonus_span, 8);                                           // CMPI.W  #$20,D0
    if (bcc()) goto l_0171EE;                                                     // BCC.S   l_0171EE
    move_w(D0, mem_w(A1 + obj_y), 12);                                            // MOVE.W  $0C(A1),D0
    sub_w(D0, mem_w(A0 + obj_y), 12);                                             // SUB.W   $0C(A0),D0
    add_w(D0, proximity_bonus_reach, 8);                                          // ADDI.W  #$10,D0
    cmp_w(D0, proximity_bonus_span, 8);                                           // CMPI.W  #$20,D0
    if (bcc()) goto l_0171EE;                                                     // BCC.S   l_0171EE
    tst_w(mem_w(abs_w(placement_mode)), 12);                                      // TST.W   (placement_mode).W
    if (bne()) goto l_0171EE;                                                     // BNE.S   l_0171EE
    tst_b(mem_b(abs_w(large_ring_entered)), 12);                                  // TST.B   (large_ring_entered).W
    if (bne()) goto l_0171EE;                                                     // BNE.S   l_0171EE
    add_b(mem_b(A0 + obj_routine), 2, 16);                                        // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), proximity_bonus_map, 24);                  // MOVE.L  #proximity_bonus_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), proximity_bonus_tile_base, 16);             // MOVE.W  #$84B6,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                                      // ORI.B   #4,$01(A0)
    clr_b(mem_b(A0 + obj_draw_level), 16);                                        // CLR.B   $18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                                 // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(A0 + obj_variant), 20);               // MOVE.B  $28(A0),$1A(A0)
    move_w(mem_w(A0 + proximity_bonus_timer), proximity_bonus_show_frames, 16);   // MOVE.W  #119,$30(A0)
    move_w(D0, sound_proximity_bonus, 8);                                         // MOVE.W  #$C9,D0
    if (jsr(entry::snd_request_b, 0x0171D6, 0x0171DC, 20)) return;                // JSR     (snd_request_b).L
    moveq(D0, 0, 4);                                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                      // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                                             // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(proximity_bonus_points, D0)), 14);                     // MOVE.W  proximity_bonus_points(PC,D0.W),D0
    if (jsr(entry::score_add_points, 0x0171E8, 0x0171EE, 20)) return;             // JSR     (score_add_points).L
l_0171EE:
    bonus_range_distance();
    if (scene_hook(0x017204)) return;     // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);   // CMPI.W  #$280,D0
    if (bhi()) goto l_01720C;             // BHI.S   l_01720C
    return rts();                         // RTS
l_01720C:
    return jmp(entry::obj_delete, 12);   // JMP     (obj_delete).L
}

// $01721A obj_proximity_bonus_show: the points sprite until the timer runs below 0, while
// the bonus stays in range.
void obj_proximity_bonus_show() {
    sub_w(mem_w(A0 + proximity_bonus_timer), 1, 16);         // SUBQ.W  #1,$30(A0)
    if (bmi()) return tail(entry::obj_goto_delete_017242);   // BMI.S   obj_goto_delete_017242
    bonus_range_distance();
    if (scene_hook(0x017236)) return;                        // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                      // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_goto_delete_017242);   // BHI.S   obj_goto_delete_017242
    return jmp(entry::obj_queue_display, 12);                // JMP     (obj_queue_display).L
}

// $017264 obj_screen_sprite: jumps to the routine of `routine`.
void obj_screen_sprite() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(screen_sprite_routines, D0)), 14);      // MOVE.W  screen_sprite_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(screen_sprite_routines, D1)), 14);   // JMP     screen_sprite_routines(PC,D1.W)
}

// $017276 obj_screen_sprite_init: screen position, art and the credits entry's frame; on
// the title screen its own art and frame $0A, and the button combination that recolours
// the fade target's line 2 and removes the sprite undrawn. Every other path branches to the
// display stub (obj_goto_display_a_0172DC).
void obj_screen_sprite_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                         // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_x), screen_sprite_x, 16);                                // MOVE.W  #$120,$08(A0)
    move_w(mem_w(A0 + obj_screen_y), screen_sprite_y, 16);                         // MOVE.W  #$F0,$0A(A0)
    move_l(mem_l(A0 + obj_sprite_map), screen_sprite_map, 24);                     // MOVE.L  #screen_sprite_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), screen_sprite_tile_base, 16);                // MOVE.W  #$5A0,$02(A0)
    move_w(D0, mem_w(abs_w(credits_index)), 12);                                   // MOVE.W  (credits_index).W,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);                                     // MOVE.B  D0,$1A(A0)
    move_b(mem_b(A0 + obj_draw_flags), 0, 16);                                     // MOVE.B  #0,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 0, 16);                                     // MOVE.B  #0,$18(A0)
    cmp_b(mem_b(abs_w(game_mode)), gm_title, 16);                                  // CMPI.B  #4,(game_mode).W
    if (bne()) return tail(entry::obj_goto_display_a_0172DC);                      // BNE.S   obj_goto_display_a_0172DC
    move_w(mem_w(A0 + obj_tile_base), screen_sprite_title_tile_base, 16);          // MOVE.W  #$A6,$02(A0)
    move_b(mem_b(A0 + obj_map_frame), screen_sprite_title_frame, 16);              // MOVE.B  #$A,$1A(A0)
    tst_b(mem_b(abs_w(title_code_flag3)), 12);                                     // TST.B   (title_code_flag3).W
    if (beq()) return tail(entry::obj_goto_display_a_0172DC);                      // BEQ.S   obj_goto_display_a_0172DC
    cmp_b(mem_b(abs_w(pad1_held)), screen_sprite_title_buttons, 16);               // CMPI.B  #$72,(pad1_held).W
    if (bne()) return tail(entry::obj_goto_display_a_0172DC);                      // BNE.S   obj_goto_display_a_0172DC
    move_w(mem_w(abs_w(pal_target_line2)), screen_sprite_title_colour0, 16);       // MOVE.W  #$EEE,(pal_target_line2).W
    move_w(mem_w(abs_w(pal_target_line2 + 2)), screen_sprite_title_colour1, 16);   // MOVE.W  #$880,(pal_target_line2+2).W
    return jmp(entry::obj_delete, 12);                                             // JMP     (obj_delete).L
}

// harmful_platform.cpp — a placed solid block that hurts the player on its dangerous
// faces: frames 1 and 5 on their sides, every other frame on top and underneath. It
// stands still or travels 32 pixels down or right and back at 8 pixels per frame with
// 60-frame pauses, sound $B6 ending each pause while it is drawn.
#include "hazards/harmful_platform.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact, player_hit
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

// $00CE28 obj_harmful_platform: routine 0 harmful_platform_init, 2 harmful_platform_main.
void obj_harmful_platform() {
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                          // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(harmful_platform_routines, D0)), 14);      // MOVE.W  harmful_platform_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(harmful_platform_routines, D1)), 14);   // JMP     harmful_platform_routines(PC,D1.W)
}

// $00CE46 harmful_platform_init: drawing fields, the movement type (variant bits 0-3),
// frame and width from the shape entry of bits 4-7, and the base position.
void harmful_platform_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                               // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), harmful_platform_map, 24);        // MOVE.L  #harmful_platform_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), harmful_platform_tile_base, 16);   // MOVE.W  #$051B,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                             // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                           // MOVE.B  #4,$18(A0)
    moveq(D0, 0, 4);                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                             // MOVE.B  $28(A0),D0
    and_b(mem_b(A0 + obj_variant), 0x0F, 20);                            // ANDI.B  #$0F,$28(A0)
    and_w(D0, 0xF0, 8);                                                  // ANDI.W  #$F0,D0
    lsr_w(D0, 3, 12);                                                    // LSR.W   #3,D0
    lea(A2, harmful_platform_shape_table, 8);                            // LEA     harmful_platform_shape_table(PC),A2
    adda_w(A2, D0, 8);                                                   // ADDA.W  D0,A2
    move_b(mem_b(A0 + obj_map_frame), mem_b(postinc(A2)), 16);           // MOVE.B  (A2)+,$1A(A0)
    move_b(mem_b(A0 + obj_draw_width), mem_b(postinc(A2)), 16);          // MOVE.B  (A2)+,$19(A0)
    move_w(mem_w(A0 + harm_base_x), mem_w(A0 + obj_x), 20);              // MOVE.W  $08(A0),$30(A0)
    move_w(mem_w(A0 + harm_base_y), mem_w(A0 + obj_y), 20);              // MOVE.W  $0C(A0),$32(A0)
    return tail(entry::harmful_platform_main);                           // (falls into routine 2)
}

// $00CE90 harmful_platform_main: move, then the contact box by frame: 5 side box with
// half height 4, 1 side box with 20, others the top and bottom box.
void harmful_platform_main() {
    if (jsr(entry::harmful_platform_move, 0x00CE90, 0x00CE94, 18)) return;   // BSR.W   harmful_platform_move
    moveq(D2, 4, 4);                                                         // MOVEQ   #4,D2
    cmp_b(mem_b(A0 + obj_map_frame), 5, 16);                                 // CMPI.B  #5,$1A(A0)
    if (beq()) return tail(entry::harmful_platform_side_box);                // BEQ.S   harmful_platform_side_box
    cmp_b(mem_b(A0 + obj_map_frame), 1, 16);                                 // CMPI.B  #1,$1A(A0)
    if (bne()) return tail(entry::harmful_platform_top_box);                 // BNE.W   harmful_platform_top_box
    move_w(D2, 20, 8);                                                       // MOVE.W  #20,D2
    return tail(entry::harmful_platform_side_box);                           // (falls into the side box)
}

// $00CEAC harmful_platform_side_box: solid, half width 27, half height D2; a side
// contact hurts unless the player stands on the block.
void harmful_platform_side_box() {
    moveq(D1, 27, 4);                                                    // MOVEQ   #27,D1
    move_w(D3, D2, 4);                                                   // MOVE.W  D2,D3
    add_w(D3, 1, 4);                                                     // ADDQ.W  #1,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x00CEB6, 0x00CEBC, 20)) return;   // JSR     (obj_solid_contact).L
    btst(mem_b(A0 + obj_status), status_player_standing, 16);            // BTST    #3,$22(A0)
    if (bne()) return tail(entry::harmful_platform_display);             // BNE.S   harmful_platform_display
    cmp_w(D4, 1, 8);                                                     // CMPI.W  #1,D4
    if (beq()) return tail(entry::harmful_platform_hurt);                // BEQ.S   harmful_platform_hurt
    return jmp(entry::harmful_platform_display, 10);                     // BRA.S   harmful_platform_display
}

// $00CECC harmful_platform_top_box: solid, half width draw_width + 11, half height 16;
// standing on it, landing on it or bumping it from below hurts.
void harmful_platform_top_box() {
    moveq(D1, 0, 4);                                                     // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                          // MOVE.B  $19(A0),D1
    add_w(D1, 11, 8);                                                    // ADDI.W  #11,D1
    moveq(D2, 16, 4);                                                    // MOVEQ   #16,D2
    moveq(D3, 17, 4);                                                    // MOVEQ   #17,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x00CEDE, 0x00CEE4, 20)) return;   // JSR     (obj_solid_contact).L
    btst(mem_b(A0 + obj_status), status_player_standing, 16);            // BTST    #3,$22(A0)
    if (bne()) return tail(entry::harmful_platform_hurt);                // BNE.S   harmful_platform_hurt
    tst_w(D4, 4);                                                        // TST.W   D4
    if (bmi()) return tail(entry::harmful_platform_hurt);                // BMI.S   harmful_platform_hurt
    return jmp(entry::harmful_platform_display, 10);                     // BRA.S   harmful_platform_display
}

// $00CEF2 harmful_platform_hurt: unless the player is invincible or already hurt or
// dying, take back his last frame of vertical movement and hurt him (A2 = the block).
void harmful_platform_hurt() {
    tst_b(mem_b(abs_w(power_invincible)), 12);                    // TST.B   (power_invincible).W
    if (bne()) return tail(entry::harmful_platform_display);      // BNE.S   harmful_platform_display
    push_l(A0, 12);                                               // MOVE.L  A0,-(SP)
    movea_l(A2, A0, 4);                                           // MOVEA.L A0,A2
    lea(A0, abs_w(obj0), 8);                                      // LEA     (obj0).W,A0
    cmp_b(mem_b(A0 + obj_routine), 4, 16);                        // CMPI.B  #4,$24(A0)
    if (bcc()) goto l_restore;                                    // BCC.S   l_restore
    move_l(D3, mem_l(A0 + obj_y), 16);                            // MOVE.L  $0C(A0),D3
    move_w(D1, mem_w(A0 + obj_yvel), 12);                         // MOVE.W  $12(A0),D1
    ext_l(D1, 4);                                                 // EXT.L   D1
    asl_l(D1, 8, 24);                                             // ASL.L   #8,D1
    sub_l(D3, D1, 8);                                             // SUB.L   D1,D3
    move_l(mem_l(A0 + obj_y), D3, 16);                            // MOVE.L  D3,$0C(A0)
    if (jsr(entry::player_hit, 0x00CF1A, 0x00CF20, 20)) return;   // JSR     (player_hit).L
l_restore:                                                        // $00CF20
    movea_l(A0, mem_l(postinc(SP)), 12);                          // MOVEA.L (SP)+,A0
    return tail(entry::harmful_platform_display);                 // (falls into the display)
}

// $00CF22 harmful_platform_display: queue for display, then the range test on the base
// x; out of range the block deletes itself.
void harmful_platform_display() {
    if (jsr(entry::obj_queue_display, 0x00CF22, 0x00CF26, 18)) return;   // BSR.W   obj_queue_display
    move_w(D0, mem_w(A0 + harm_base_x), 12);                             // MOVE.W  $30(A0),D0
    and_w(D0, 0xFF80, 8);                                                // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                  // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                  // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                    // SUB.W   D1,D0
    if (scene_hook(0x00CF3C)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

// $00CF46 harmful_platform_move: jump by the movement type through its word table.
void harmful_platform_move() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                       // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                              // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(harmful_platform_moves, D0)), 14);      // MOVE.W  harmful_platform_moves(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(harmful_platform_moves, D1)), 14);   // JMP     harmful_platform_moves(PC,D1.W)
}

// $00CF5E harmful_platform_move_down: y = base y + travel pixels.
void harmful_platform_move_down() {
    if (jsr(entry::harmful_platform_cycle, 0x00CF5E, 0x00CF62, 18)) return;   // BSR.W   harmful_platform_cycle
    moveq(D0, 0, 4);                                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + harm_travel), 12);                                  // MOVE.B  $34(A0),D0
    add_w(D0, mem_w(A0 + harm_base_y), 12);                                   // ADD.W   $32(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                                        // MOVE.W  D0,$0C(A0)
    return rts();                                                             // RTS
}

// $00CF72 harmful_platform_move_right: x = base x + travel pixels.
void harmful_platform_move_right() {
    if (jsr(entry::harmful_platform_cycle, 0x00CF72, 0x00CF76, 18)) return;   // BSR.W   harmful_platform_cycle
    moveq(D0, 0, 4);                                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + harm_travel), 12);                                  // MOVE.B  $34(A0),D0
    add_w(D0, mem_w(A0 + harm_base_x), 12);                                   // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_x), D0, 12);                                        // MOVE.W  D0,$08(A0)
    return rts();                                                             // RTS
}

// $00CF86 harmful_platform_cycle: a pause at either end (sound $B6 on its last frame
// when drawn), else $800 per frame out to $2000 or back to 0.
void harmful_platform_cycle() {
    tst_w(mem_w(A0 + harm_pause), 12);                               // TST.W   $38(A0)
    if (beq()) goto l_move;                                          // BEQ.S   l_move
    sub_w(mem_w(A0 + harm_pause), 1, 16);                            // SUBQ.W  #1,$38(A0)
    if (bne()) goto l_done;                                          // BNE.S   l_done
    tst_b(mem_b(A0 + obj_draw_flags), 12);                           // TST.B   $01(A0)
    if (bpl()) goto l_done;                                          // BPL.S   l_done
    move_w(D0, sound_harmful_platform, 8);                           // MOVE.W  #$B6,D0
    if (jsr(entry::snd_request_b, 0x00CF9C, 0x00CFA2, 20)) return;   // JSR     (snd_request_b).L
l_done:                                                              // $00CFA2
    return rts();                                                    // RTS
l_move:                                                              // $00CFA4
    tst_w(mem_w(A0 + harm_dir), 12);                                 // TST.W   $36(A0)
    if (bne()) goto l_back;                                          // BNE.S   l_back
    add_w(mem_w(A0 + harm_travel), 0x800, 20);                       // ADDI.W  #$800,$34(A0)
    cmp_w(mem_w(A0 + harm_travel), 0x2000, 16);                      // CMPI.W  #$2000,$34(A0)
    if (bcs()) goto l_out_done;                                      // BCS.S   l_out_done
    move_w(mem_w(A0 + harm_travel), 0x2000, 16);                     // MOVE.W  #$2000,$34(A0)
    move_w(mem_w(A0 + harm_dir), 1, 16);                             // MOVE.W  #1,$36(A0)
    move_w(mem_w(A0 + harm_pause), 60, 16);                          // MOVE.W  #60,$38(A0)
l_out_done:                                                          // $00CFCA
    return rts();                                                    // RTS
l_back:                                                              // $00CFCC
    sub_w(mem_w(A0 + harm_travel), 0x800, 20);                       // SUBI.W  #$800,$34(A0)
    if (bcc()) goto l_back_done;                                     // BCC.S   l_back_done
    move_w(mem_w(A0 + harm_travel), 0, 16);                          // MOVE.W  #0,$34(A0)
    move_w(mem_w(A0 + harm_dir), 0, 16);                             // MOVE.W  #0,$36(A0)
    move_w(mem_w(A0 + harm_pause), 60, 16);                          // MOVE.W  #60,$38(A0)
l_back_done:                                                         // $00CFE6
    return rts();                                                    // RTS
}

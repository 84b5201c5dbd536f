// oscillating_block.cpp — the oscillating block ($00E7D0-$00E903, its mappings follow): a
// solid block whose movement type (variant & 7) stands still, bobs, waits for the player,
// falls to the floor or sways, through osc_block_moves.
#include "platforms/oscillating_block.h"
#include "game_ram.h"   // scrl, osc4_value, osc5_value
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"   // obj_floor_distance

using namespace kit;

// $00E7D0 obj_oscillating_block: routine 0 init, 2 update.
void obj_oscillating_block() {
    moveq(D0, 0, 4);                                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                   // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(osc_block_routines, D0)), 14);      // MOVE.W osc_block_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(osc_block_routines, D1)), 14);   // JMP osc_block_routines(PC,D1.W)
}

// $00E7E2 obj_oscillating_block_init: drawing fields and the base y, then the update.
// short by 6 bytes: $00E818-$00E81D, after these instructions, are not translated (one more
// instruction of the set-up, which changes none of these fields); nothing runs in their place.
void obj_oscillating_block_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                         // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_half_height), 0x0F, 16);                 // MOVE.B  #$F,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 0x0F, 16);                  // MOVE.B  #$F,$17(A0)
    move_l(mem_l(A0 + obj_sprite_map), osc_block_map, 24);         // MOVE.L  #osc_block_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), osc_block_tile_base, 16);    // MOVE.W  #$4000,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                     // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                     // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                  // MOVE.B  #$10,$19(A0)
    move_w(mem_w(A0 + osc_block_base_y), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$30(A0)
    return tail(entry::obj_oscillating_block_update);              // (falls into the update)
}

// $00E81E obj_oscillating_block_update: while drawn, the movement and the solid contact;
// then the display and the range test.
void obj_oscillating_block_update() {
    tst_b(mem_b(A0 + obj_draw_flags), 12);                                           // TST.B   $01(A0)
    if (bpl()) goto l_00E84C;                                                        // BPL.S   l_00E84C
    moveq(D0, 0, 4);                                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                         // MOVE.B  $28(A0),D0
    and_w(D0, 7, 8);                                                                 // ANDI.W  #7,D0
    add_w(D0, D0, 4);                                                                // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(osc_block_moves, D0)), 14);                               // MOVE.W  osc_block_moves(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(osc_block_moves, D1)), 0x00E834, 0x00E838, 22)) return;   // JSR     osc_block_moves(PC,D1.W)
    move_w(D1, 0x1B, 8);                                                             // MOVE.W  #$1B,D1
    move_w(D2, 0x10, 8);                                                             // MOVE.W  #$10,D2
    move_w(D3, 0x11, 8);                                                             // MOVE.W  #$11,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                               // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x00E848, 0x00E84C, 18)) return;               // BSR.W   obj_solid_contact
l_00E84C:
    if (jsr(entry::obj_queue_display, 0x00E84C, 0x00E850, 18)) return;   // BSR.W   obj_queue_display
    move_w(D0, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                  // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                  // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                    // SUB.W   D1,D0
    if (scene_hook(0x00E866)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

// $00E87C obj_oscillating_block_wait: the player within $8F pixels either side makes it a
// falling block from the next frame; it bobs meanwhile.
void obj_oscillating_block_wait() {
    move_w(D0, mem_w(abs_w(player_x)), 12);   // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);         // SUB.W   $08(A0),D0
    if (bcc()) goto l_00E888;                 // BCC.S   l_00E888
    neg_w(D0, 4);                             // NEG.W   D0
l_00E888:
    cmp_w(D0, 0x90, 8);                                         // CMPI.W  #$90,D0
    if (bcc()) return tail(entry::obj_oscillating_block_bob);   // BCC.S   obj_oscillating_block_bob
    move_b(mem_b(A0 + obj_variant), osc_block_type_fall, 16);   // MOVE.B  #3,$28(A0)
    return tail(entry::obj_oscillating_block_bob);              // (falls into the bob)
}

// $00E894 obj_oscillating_block_bob: y = base y - oscillator 5's high byte (or $10 minus
// it with variant bit 1).
void obj_oscillating_block_bob() {
    moveq(D0, 0, 4);                            // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc5_value)), 12);   // MOVE.B  (osc5_value).W,D0
    btst(mem_b(A0 + obj_variant), 1, 16);       // BTST    #1,$28(A0)
    if (beq()) goto l_00E8A8;                   // BEQ.S   l_00E8A8
    neg_w(D0, 4);                               // NEG.W   D0
    add_w(D0, 0x10, 8);                         // ADDI.W  #$10,D0
l_00E8A8:
    move_w(D1, mem_w(A0 + osc_block_base_y), 12);   // MOVE.W  $30(A0),D1
    sub_w(D1, D0, 4);                               // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_y), D1, 12);              // MOVE.W  D1,$0C(A0)
    return rts();                                   // RTS
}

// $00E8B4 obj_oscillating_block_fall: falls under gravity until the floor probe finds it
// inside the floor; then it is lifted out, rests there, and sways only on floor blocks
// $2E8 and up.
void obj_oscillating_block_fall() {
    if (jsr(entry::obj_move, 0x00E8B4, 0x00E8B8, 18)) return;             // BSR.W   obj_move
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);                                // ADDI.W  #$18,$12(A0)
    if (jsr(entry::obj_floor_distance, 0x00E8BE, 0x00E8C4, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_00E8EE;                                             // BPL.S   l_00E8EE
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                      // CLR.W   $12(A0)
    move_w(mem_w(A0 + osc_block_base_y), mem_w(A0 + obj_y), 20);          // MOVE.W  $0C(A0),$30(A0)
    move_b(mem_b(A0 + obj_variant), osc_block_type_sway, 16);             // MOVE.B  #4,$28(A0)
    move_w(D0, mem_w(A1), 8);                                             // MOVE.W  (A1),D0
    and_w(D0, 0x3FF, 8);                                                  // ANDI.W  #$3FF,D0
    cmp_w(D0, osc_block_sway_blocks, 8);                                  // CMPI.W  #$2E8,D0
    if (bcc()) goto l_00E8EE;                                             // BCC.S   l_00E8EE
    move_b(mem_b(A0 + obj_variant), 0, 16);                               // MOVE.B  #0,$28(A0)
l_00E8EE:
    return rts();   // RTS
}

// $00E8F0 obj_oscillating_block_sway: y = base y - oscillator 4's high byte / 8.
void obj_oscillating_block_sway() {
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc4_value)), 12);       // MOVE.B  (osc4_value).W,D0
    lsr_w(D0, 3, 12);                               // LSR.W   #3,D0
    move_w(D1, mem_w(A0 + osc_block_base_y), 12);   // MOVE.W  $30(A0),D1
    sub_w(D1, D0, 4);                               // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_y), D1, 12);              // MOVE.W  D1,$0C(A0)
    return rts();                                   // RTS
}

// breakable_block.cpp — the breakable block ($00FC92-$00FDBB, its tables follow): solid,
// until a rolled-up player stands on it; then it breaks into four fragments, bounces the
// player up and scores chain points with a popup.
#include "platforms/breakable_block.h"
#include "game_ram.h"        // chain_counter
#include "items/rewards.h"   // obj_id_points_popup
#include "kit.h"
#include "level/hud.h"         // score_add_points
#include "objects/contact.h"   // obj_solid_contact
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/breakable_wall.h"
#include "player/player_move.h"   // player_roll_half_height, player_roll_half_width

using namespace kit;

// $00FC92 obj_breakable_block: the routine through the table, then display or despawn. A
// fragment that the fragment routine has deleted ends its frame with the delete.
void obj_breakable_block() {
    moveq(D0, 0, 4);                                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                         // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(bblock_routines, D0)), 14);                               // MOVE.W  bblock_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(bblock_routines, D1)), 0x00FC9C, 0x00FCA0, 22)) return;   // JSR     bblock_routines(PC,D1.W)
    // (native only, not in the game: a fragment that its routine deleted ends its frame here; the game passes the cleared record
    // on to the range test, which deletes it a second time or queues it for display; changes: flow -> return, flags, memory $FFAC00-$FFAFFF, memory
    // $FFD000-$FFEFFF, memory $FFFC00-$FFFCFF, D0-D1, A1-A2)
    if (kit_departs(bus_read8(A0.l() + obj_id) == 0)) return rts(0);
    return jmp(entry::obj_display_or_despawn, 10);   // BRA.W   obj_display_or_despawn
}

// $00FCAA obj_breakable_block_init: drawing fields; the variant is the frame. Then the
// solid routine in the same frame.
void obj_breakable_block_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), bblock_map, 24);               // MOVE.L  #bblock_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), bblock_tile_base, 16);          // MOVE.W  #$42B8,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                        // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                     // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                        // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(A0 + obj_variant), 20);   // MOVE.B  $28(A0),$1A(A0)
    return tail(entry::obj_breakable_block_solid);                    // (falls into the solid routine)
}

// $00FCD4 obj_breakable_block_solid: the solid contact, with the chain and the player's
// animation kept from before it (a landing resets both). A rolled player on the block
// breaks it: he bounces up rolled, the block becomes the fragments, and a popup shows
// the chain points (the fourth value from step 6, 1000 from chain 32 on). Then the
// block runs as the first fragment.
void obj_breakable_block_solid() {
    move_w(mem_w(A0 + bblock_chain_before), mem_w(abs_w(chain_counter)), 20);   // MOVE.W  (chain_counter).W,$34(A0)
    move_b(mem_b(A0 + bblock_anim_before), mem_b(abs_w(player_anim_id)), 20);   // MOVE.B  (player_anim_id).W,$32(A0)
    move_w(D1, 0x1B, 8);                                                        // MOVE.W  #$1B,D1
    move_w(D2, 0x10, 8);                                                        // MOVE.W  #$10,D2
    move_w(D3, 0x11, 8);                                                        // MOVE.W  #$11,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                          // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x00FCF0, 0x00FCF6, 20)) return;          // JSR     (obj_solid_contact).L
    btst(mem_b(A0 + obj_status), status_player_standing, 16);                   // BTST    #3,$22(A0)
    if (bne()) goto l_00FD00;                                                   // BNE.S   l_00FD00
l_00FCFE:
    return rts();   // RTS
l_00FD00:
    cmp_b(mem_b(A0 + bblock_anim_before), player_anim_rolled, 16);              // CMPI.B  #2,$32(A0)
    if (bne()) goto l_00FCFE;                                                   // BNE.S   l_00FCFE
    move_w(mem_w(abs_w(chain_counter)), mem_w(A0 + bblock_chain_before), 20);   // MOVE.W  $34(A0),(chain_counter).W
    bset(mem_b(A1 + obj_status), player_status_rolled, 20);                     // BSET    #2,$22(A1)
    move_b(mem_b(A1 + obj_half_height), player_roll_half_height, 16);           // MOVE.B  #$E,$16(A1)
    move_b(mem_b(A1 + obj_half_width), player_roll_half_width, 16);             // MOVE.B  #7,$17(A1)
    move_b(mem_b(A1 + obj_anim_id), player_anim_rolled, 16);                    // MOVE.B  #2,$1C(A1)
    move_w(mem_w(A1 + obj_yvel), bblock_bounce_yvel, 16);                       // MOVE.W  #-$300,$12(A1)
    bset(mem_b(A1 + obj_status), player_status_in_air, 20);                     // BSET    #1,$22(A1)
    bclr(mem_b(A1 + obj_status), player_status_on_object, 20);                  // BCLR    #3,$22(A1)
    move_b(mem_b(A1 + obj_routine), bblock_player_routine, 16);                 // MOVE.B  #2,$24(A1)
    bclr(mem_b(A0 + obj_status), status_player_standing, 20);                   // BCLR    #3,$22(A0)
    clr_b(mem_b(A0 + obj_routine2), 16);                                        // CLR.B   $25(A0)
    move_b(mem_b(A0 + obj_map_frame), bblock_frame_broken, 16);                 // MOVE.B  #1,$1A(A0)
    lea(A4, bblock_fragment_speeds, 12);                                        // LEA     (bblock_fragment_speeds).L,A4
    moveq(D1, 3, 4);                                                            // MOVEQ   #3,D1
    move_w(D2, bblock_fragment_gravity, 8);                                     // MOVE.W  #$38,D2
    if (jsr(entry::obj_break_into_pieces, 0x00FD5A, 0x00FD5E, 18)) return;      // BSR.W   obj_break_into_pieces
    if (jsr(entry::obj_find_free, 0x00FD5E, 0x00FD62, 18)) return;              // BSR.W   obj_find_free
    if (bne()) return tail(entry::obj_breakable_block_fragment);                // BNE.S   obj_breakable_block_fragment
    move_b(mem_b(A1), obj_id_points_popup, 12);                                 // MOVE.B  #$29,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                           // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                           // MOVE.W  $0C(A0),$0C(A1)
    move_w(D2, mem_w(abs_w(chain_counter)), 12);                                // MOVE.W  (chain_counter).W,D2
    add_w(mem_w(abs_w(chain_counter)), 2, 16);                                  // ADDQ.W  #2,(chain_counter).W
    cmp_w(D2, bblock_chain_step_last, 8);                                       // CMPI.W  #6,D2
    if (bcs()) goto l_00FD84;                                                   // BCS.S   l_00FD84
    moveq(D2, bblock_chain_step_last, 4);                                       // MOVEQ   #6,D2
l_00FD84:
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_w(D0, mem_w(idx_w(bblock_points, D2)), 14);            // MOVE.W  bblock_points(PC,D2.W),D0
    cmp_w(mem_w(abs_w(chain_counter)), bblock_chain_max, 16);   // CMPI.W  #$20,(chain_counter).W
    if (bcs()) goto l_00FD98;                                   // BCS.S   l_00FD98
    move_w(D0, bblock_points_max, 8);                           // MOVE.W  #1000,D0
    moveq(D2, bblock_popup_frame_max, 4);                       // MOVEQ   #10,D2
l_00FD98:
    if (jsr(entry::score_add_points, 0x00FD98, 0x00FD9E, 20)) return;   // JSR     (score_add_points).L
    lsr_w(D2, 1, 8);                                                    // LSR.W   #1,D2
    move_b(mem_b(A1 + obj_map_frame), D2, 12);                          // MOVE.B  D2,$1A(A1)
    return tail(entry::obj_breakable_block_fragment);                   // (falls into the fragment routine)
}

// $00FDA4 obj_breakable_block_fragment: fly and fall; deleted on the first frame after
// one in which it was not drawn.
void obj_breakable_block_fragment() {
    if (jsr(entry::obj_move, 0x00FDA4, 0x00FDA8, 18)) return;            // BSR.W   obj_move
    add_w(mem_w(A0 + obj_yvel), bblock_fragment_gravity, 20);            // ADDI.W  #$38,$12(A0)
    if (jsr(entry::obj_queue_display, 0x00FDAE, 0x00FDB2, 18)) return;   // BSR.W   obj_queue_display
    tst_b(mem_b(A0 + obj_draw_flags), 12);                               // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_delete);                           // BPL.W   obj_delete
    return rts();                                                        // RTS
}

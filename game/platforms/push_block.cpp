// push_block.cpp — the push block: a solid block the player moves one pixel per frame by
// walking into a side he faces. Off a ledge it moves onto the 16-pixel grid and falls;
// on sliding ground it slides on until a wall stops it, sinks 20 pixels and goes home
// (or is deleted out of range, to be placed anew). In zone:act $0200 it rests on the
// vertical crusher and marks crusher_y; in $0201 and $0202 a sliding block creates a
// type $4C object at fixed x positions.
#include "platforms/push_block.h"
#include "game_ram.h"   // zone, scrl
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/block_door.h"
#include "platforms/platform_ride.h"
#include "player/player.h"     // obj_floor_distance, the wall probes
#include "system/services.h"   // snd_request_b
#include "system/startup.h"    // the bare return of the still harmful platform

using namespace kit;

// $00BED2 obj_push_block: jump by routine through the table.
void obj_push_block() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                    // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(push_block_routines, D0)), 14);      // MOVE.W  push_block_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(push_block_routines, D1)), 14);   // JMP push_block_routines(PC,D1.W)
}

// $00BEEA push_block_init: fields, home position, size by variant bits 0-2; a layout
// entry whose block still exists (respawn bit 0) deletes the new one at once.
void push_block_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                 // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_half_height), 0x0F, 16);                         // MOVE.B  #$0F,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 0x0F, 16);                          // MOVE.B  #$0F,$17(A0)
    move_l(mem_l(A0 + obj_sprite_map), push_block_map, 24);                // MOVE.L  #push_block_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), push_block_tile_base, 16);           // MOVE.W  #$42B8,$02(A0)
    cmp_b(mem_b(abs_w(zone)), 1, 16);                                      // CMPI.B  #1,(zone).W
    if (bne()) goto l_zone;                                                // BNE.S   l_zone
    move_w(mem_w(A0 + obj_tile_base), push_block_tile_base_zone1, 16);     // MOVE.W  #$43DE,$02(A0)
l_zone:                                                                    // $00BF16
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                             // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                             // MOVE.B  #3,$18(A0)
    move_w(mem_w(A0 + push_home_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$34(A0)
    move_w(mem_w(A0 + push_home_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$36(A0)
    moveq(D0, 0, 4);                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                               // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                                      // ADD.W   D0,D0
    and_w(D0, 0x0E, 8);                                                    // ANDI.W  #$0E,D0
    lea(A2, idx_w(push_block_sizes, D0), 12);                              // LEA     push_block_sizes(PC,D0.W),A2
    move_b(mem_b(A0 + obj_draw_width), mem_b(postinc(A2)), 16);            // MOVE.B  (A2)+,$19(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(postinc(A2)), 16);             // MOVE.B  (A2)+,$1A(A0)
    tst_b(mem_b(A0 + obj_variant), 12);                                    // TST.B   $28(A0)
    if (beq()) goto l_respawn;                                             // BEQ.S   l_respawn
    move_w(mem_w(A0 + obj_tile_base), push_block_tile_base_variant, 16);   // MOVE.W  #$C2B8,$02(A0)
l_respawn:                                                                 // $00BF52
    moveq(D0, 0, 4);                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);                          // MOVE.B  $23(A0),D0
    if (beq()) return tail(entry::push_block_main);                        // BEQ.S   push_block_main
    lea(A2, abs_w(respawn_bytes), 8);                                      // LEA     (respawn_bytes).W,A2
    bclr(mem_b(idx_w(A2, D0)), 7, 22);                                     // BCLR    #7,(A2,D0.W)
    bset(mem_b(idx_w(A2, D0)), 0, 22);                                     // BSET    #0,(A2,D0.W)
    if (bne()) return tail(entry::obj_delete);                             // BNE.W   obj_delete
    return tail(entry::push_block_main);                                   // (falls into routine 2)
}

// $00BF6E push_block_main: sliding, or contact and push; the crusher rule of zone:act
// $0200; then the range test.
void push_block_main() {
    tst_b(mem_b(A0 + push_sliding), 12);                                   // TST.B   $32(A0)
    if (bne()) return tail(entry::push_block_slide);                       // BNE.W   push_block_slide
    moveq(D1, 0, 4);                                                       // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                            // MOVE.B  $19(A0),D1
    add_w(D1, 0x0B, 8);                                                    // ADDI.W  #$0B,D1
    move_w(D2, 0x10, 8);                                                   // MOVE.W  #$10,D2
    move_w(D3, 0x11, 8);                                                   // MOVE.W  #$11,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                     // MOVE.W  $08(A0),D4
    if (jsr(entry::push_block_interact, 0x00BF8C, 0x00BF90, 18)) return;   // BSR.W   push_block_interact
    cmp_w(mem_w(abs_w(zone_act)), zone_act_crusher, 16);                   // CMPI.W  #$0200,(zone_act).W
    if (bne()) return tail(entry::push_block_check_range);                 // BNE.S   push_block_check_range
    bclr(mem_b(A0 + obj_variant), 7, 20);                                  // BCLR    #7,$28(A0)
    move_w(D0, mem_w(A0 + obj_x), 12);                                     // MOVE.W  $08(A0),D0
    cmp_w(D0, 0x0A20, 8);                                                  // CMPI.W  #$0A20,D0
    if (bcs()) return tail(entry::push_block_check_range);                 // BCS.S   push_block_check_range
    cmp_w(D0, 0x0AA1, 8);                                                  // CMPI.W  #$0AA1,D0
    if (bcc()) return tail(entry::push_block_check_range);                 // BCC.S   push_block_check_range
    move_w(D0, mem_w(abs_w(crusher_y)), 12);                               // MOVE.W  (crusher_y).W,D0
    sub_w(D0, 0x1C, 8);                                                    // SUBI.W  #$1C,D0
    move_w(mem_w(A0 + obj_y), D0, 12);                                     // MOVE.W  D0,$0C(A0)
    bset(mem_b(abs_w(crusher_y)), 7, 20);                                  // BSET    #7,(crusher_y).W
    bset(mem_b(A0 + obj_variant), 7, 20);                                  // BSET    #7,$28(A0)
    return tail(entry::push_block_check_range);                            // (falls into the range test)
}

// $00BFC6 push_block_check_range: displayed in range, else out of range.
void push_block_check_range() {
    move_w(D0, mem_w(A0 + obj_x), 12);                       // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                    // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                      // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                      // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                    // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                        // SUB.W   D1,D0
    if (scene_hook(0x00BFDC)) return;                        // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                      // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::push_block_leave_range);   // BHI.S   push_block_leave_range
    return jmp(entry::obj_queue_display, 10);                // BRA.W   obj_queue_display
}

// $00BFE6 push_block_leave_range: home in range: back there invisibly (routine 4);
// else deleted, clearing respawn bit 0 so that the layout places a new block.
void push_block_leave_range() {
    move_w(D0, mem_w(A0 + push_home_x), 12);                  // MOVE.W  $34(A0),D0
    and_w(D0, 0xFF80, 8);                                     // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                       // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                       // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                     // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                         // SUB.W   D1,D0
    if (scene_hook(0x00BFFC)) return;                         // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                       // CMPI.W  #$280,D0
    if (bhi()) goto l_delete;                                 // BHI.S   l_delete
    move_w(mem_w(A0 + obj_x), mem_w(A0 + push_home_x), 20);   // MOVE.W  $34(A0),$08(A0)
    move_w(mem_w(A0 + obj_y), mem_w(A0 + push_home_y), 20);   // MOVE.W  $36(A0),$0C(A0)
    move_b(mem_b(A0 + obj_routine), 4, 16);                   // MOVE.B  #4,$24(A0)
    return jmp(entry::push_block_wait_home, 10);              // BRA.S   push_block_wait_home
l_delete:                                                     // $00C016
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);             // MOVE.B  $23(A0),D0
    if (beq()) goto l_gone;                                   // BEQ.S   l_gone
    lea(A2, abs_w(respawn_bytes), 8);                         // LEA     (respawn_bytes).W,A2
    bclr(mem_b(idx_w(A2, D0)), 0, 22);                        // BCLR    #0,(A2,D0.W)
l_gone:                                                       // $00C028
    return jmp(entry::obj_delete, 10);                        // BRA.W   obj_delete
}

// $00C02C push_block_wait_home: invisible and not solid until the home position is off
// screen; then routine 2 again, still.
void push_block_wait_home() {
    if (jsr(entry::obj_check_on_screen_width, 0x00C02C, 0x00C030, 18)) return;   // BSR.W   obj_check_on_screen_width
    if (beq()) goto l_done;                                                      // BEQ.S   l_done
    move_b(mem_b(A0 + obj_routine), 2, 16);                                      // MOVE.B  #2,$24(A0)
    clr_b(mem_b(A0 + push_sliding), 16);                                         // CLR.B   $32(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                                             // CLR.W   $10(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                             // CLR.W   $12(A0)
l_done:                                                                          // $00C044
    return rts();                                                                // RTS
}

// The landing on sliding ground (block number $16A or more at A1): slides on at the
// saved speed / 8 with the y fraction cleared to count the sinking frames.
static void land_on_sliding_ground() {
    move_w(D0, mem_w(A1), 8);             // MOVE.W  (A1),D0
    and_w(D0, 0x3FF, 8);                  // ANDI.W  #$3FF,D0
    cmp_w(D0, sliding_ground_block, 8);   // CMPI.W  #$16A,D0
}

// $00C046 push_block_slide: while sliding: moves (states below 4), falls while status
// bit 1 is set, else runs into walls; the frame's x is kept on the stack for the
// contact.
void push_block_slide() {
    push_w(mem_w(A0 + obj_x), 16);                                        // MOVE.W  $08(A0),-(SP)
    cmp_b(mem_b(A0 + obj_routine2), 4, 16);                               // CMPI.B  #4,$25(A0)
    if (bcc()) goto l_moved;                                              // BCC.S   l_moved
    if (jsr(entry::obj_move, 0x00C052, 0x00C058, 20)) return;             // JSR     (obj_move).L
l_moved:                                                                  // $00C058
    btst(mem_b(A0 + obj_status), status_yflip, 16);                       // BTST    #1,$22(A0)
    if (beq()) goto l_ground;                                             // BEQ.S   l_ground
    add_w(mem_w(A0 + obj_yvel), push_gravity, 20);                        // ADDI.W  #$18,$12(A0)
    if (jsr(entry::obj_floor_distance, 0x00C066, 0x00C06C, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) return tail(entry::push_block_slide_contact);              // BPL.W   push_block_slide_contact
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                  // MOVE.W  #0,$12(A0)
    bclr(mem_b(A0 + obj_status), status_yflip, 20);                       // BCLR    #1,$22(A0)
    land_on_sliding_ground();
    if (bcs()) return tail(entry::push_block_slide_contact);                   // BCS.S   push_block_slide_contact
    move_w(D0, mem_w(A0 + push_saved_xvel), 12);                               // MOVE.W  $30(A0),D0
    asr_w(D0, 3, 12);                                                          // ASR.W   #3,D0
    move_w(mem_w(A0 + obj_xvel), D0, 12);                                      // MOVE.W  D0,$10(A0)
    move_b(mem_b(A0 + push_sliding), 1, 16);                                   // MOVE.B  #1,$32(A0)
    move_w(mem_w(A0 + push_y_fraction), 0, 16);                                // MOVE.W  #0,$0E(A0)
    return jmp(entry::push_block_slide_contact, 10);                           // BRA.W   push_block_slide_contact
l_ground:                                                                      // $00C0A8
    tst_w(mem_w(A0 + obj_xvel), 12);                                           // TST.W   $10(A0)
    if (beq()) return tail(entry::push_block_sink);                            // BEQ.S   push_block_sink
    if (bmi()) goto l_left;                                                    // BMI.S   l_left
    moveq(D3, 0, 4);                                                           // MOVEQ   #0,D3
    move_b(D3, mem_b(A0 + obj_draw_width), 12);                                // MOVE.B  $19(A0),D3
    if (jsr(entry::obj_wall_distance_right, 0x00C0B6, 0x00C0BC, 20)) return;   // JSR     (obj_wall_distance_right).L
    bra();                                                                     // BRA.S   l_wall
    goto l_wall;
l_left:                                                                       // $00C0BE
    moveq(D3, 0, 4);                                                          // MOVEQ   #0,D3
    move_b(D3, mem_b(A0 + obj_draw_width), 12);                               // MOVE.B  $19(A0),D3
    not_w(D3, 4);                                                             // NOT.W   D3
    if (jsr(entry::obj_wall_distance_left, 0x00C0C6, 0x00C0CC, 20)) return;   // JSR     (obj_wall_distance_left).L
l_wall:                                                                       // $00C0CC
    tst_w(D1, 4);                                                             // TST.W   D1
    if (bpl()) return tail(entry::push_block_slide_contact);                  // BPL.S   push_block_slide_contact
    return tail(entry::push_block_slide_stop);                                // (falls into the stop)
}

// $00C0D0 push_block_slide_stop: a wall was hit.
void push_block_slide_stop() {
    clr_w(mem_w(A0 + obj_xvel), 16);                   // CLR.W   $10(A0)
    return jmp(entry::push_block_slide_contact, 10);   // BRA.S   push_block_slide_contact
}

// $00C0D6 push_block_sink: y += $2001 (the y fraction's low byte counts the frames);
// after 160 frames the sinking ends.
void push_block_sink() {
    add_l(mem_l(A0 + obj_y), 0x2001, 32);                 // ADDI.L  #$2001,$0C(A0)
    cmp_b(mem_b(A0 + push_sink_count), 0xA0, 16);         // CMPI.B  #$A0,$0F(A0)
    if (bcc()) return tail(entry::push_block_sink_end);   // BCC.S   push_block_sink_end
    return tail(entry::push_block_slide_contact);         // (falls into the contact)
}

// $00C0E6 push_block_slide_contact: contact with the frame's starting x, the spawn
// test, the range test.
void push_block_slide_contact() {
    pop_w(D4, 8);                                                            // MOVE.W  (SP)+,D4
    moveq(D1, 0, 4);                                                         // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                              // MOVE.B  $19(A0),D1
    add_w(D1, 0x0B, 8);                                                      // ADDI.W  #$0B,D1
    move_w(D2, 0x10, 8);                                                     // MOVE.W  #$10,D2
    move_w(D3, 0x11, 8);                                                     // MOVE.W  #$11,D3
    if (jsr(entry::push_block_interact, 0x00C0FA, 0x00C0FE, 18)) return;     // BSR.W   push_block_interact
    if (jsr(entry::push_block_spawn_test, 0x00C0FE, 0x00C100, 18)) return;   // BSR.S   push_block_spawn_test
    return jmp(entry::push_block_check_range, 10);                           // BRA.W   push_block_check_range
}

// $00C104 push_block_sink_end: the frame's x dropped, the standing player released.
void push_block_sink_end() {
    pop_w(D4, 8);                                                // MOVE.W  (SP)+,D4
    lea(A1, abs_w(obj0), 8);                                     // LEA     (obj0).W,A1
    bclr(mem_b(A1 + obj_status), player_status_on_object, 20);   // BCLR    #3,$22(A1)
    bclr(mem_b(A0 + obj_status), status_player_standing, 20);    // BCLR    #3,$22(A0)
    return jmp(entry::push_block_leave_range, 10);               // BRA.W   push_block_leave_range
}

// $00C11A push_block_spawn_test: zone:act $0201 at x $0DD0, $0CC0 or $0BA0 (the object
// $20 to the left), else $0202 at push_block_spawn_test_b.
void push_block_spawn_test() {
    cmp_w(mem_w(abs_w(zone_act)), zone_act_spawn_a, 16);      // CMPI.W  #$0201,(zone_act).W
    if (bne()) return tail(entry::push_block_spawn_test_b);   // BNE.S   push_block_spawn_test_b
    move_w(D2, 0xFFE0, 8);                                    // MOVE.W  #-$20,D2
    cmp_w(mem_w(A0 + obj_x), 0x0DD0, 16);                     // CMPI.W  #$0DD0,$08(A0)
    if (beq()) return tail(entry::push_block_spawn);          // BEQ.S   push_block_spawn
    cmp_w(mem_w(A0 + obj_x), 0x0CC0, 16);                     // CMPI.W  #$0CC0,$08(A0)
    if (beq()) return tail(entry::push_block_spawn);          // BEQ.S   push_block_spawn
    cmp_w(mem_w(A0 + obj_x), 0x0BA0, 16);                     // CMPI.W  #$0BA0,$08(A0)
    if (beq()) return tail(entry::push_block_spawn);          // BEQ.S   push_block_spawn
    return rts();                                             // RTS
}

// $00C140 push_block_spawn_test_b: zone:act $0202 at x $0560 or $05C0 ($20 to the right);
// it ends in the bare return at $00C15C.
void push_block_spawn_test_b() {
    cmp_w(mem_w(abs_w(zone_act)), zone_act_spawn_b, 16);     // CMPI.W  #$0202,(zone_act).W
    if (bne()) return tail(entry::game_shared_rts_00C15C);   // BNE.S   game_shared_rts_00C15C
    move_w(D2, 0x20, 8);                                     // MOVE.W  #$20,D2
    cmp_w(mem_w(A0 + obj_x), 0x0560, 16);                    // CMPI.W  #$0560,$08(A0)
    if (beq()) return tail(entry::push_block_spawn);         // BEQ.S   push_block_spawn
    cmp_w(mem_w(A0 + obj_x), 0x05C0, 16);                    // CMPI.W  #$05C0,$08(A0)
    if (beq()) return tail(entry::push_block_spawn);         // BEQ.S   push_block_spawn
    return tail(entry::game_shared_rts_00C15C);              // (falls into the bare return)
}

// $00C15E push_block_spawn: a type $4C object at x + D2, y + $10, pointing at the block.
void push_block_spawn() {
    if (jsr(entry::obj_find_free, 0x00C15E, 0x00C164, 20)) return;   // JSR     (obj_find_free).L
    if (bne()) goto l_done;                                          // BNE.S   l_done
    move_b(mem_b(A1), obj_id_push_spawn, 12);                        // MOVE.B  #$4C,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$08(A1)
    add_w(mem_w(A1 + obj_x), D2, 16);                                // ADD.W   D2,$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$0C(A1)
    add_w(mem_w(A1 + obj_y), 0x10, 20);                              // ADDI.W  #$10,$0C(A1)
    move_l(mem_l(A1 + obj_parent), A0, 16);                          // MOVE.L  A0,$3C(A1)
l_done:                                                              // $00C184
    return rts();                                                    // RTS
}

// $00C186 push_block_interact: by routine2: 0 resting (contact and push steps), 2 the
// player stands on it, 4 falling, anything else moving onto the 16-pixel grid. In:
// D1 = contact half width, D2 = $10, D3 = $11, D4 = x before this frame's movement.
void push_block_interact() {
    tst_b(mem_b(A0 + obj_routine2), 12);      // TST.B   $25(A0)
    if (beq()) goto l_resting;                // BEQ.S   l_resting
    cmp_b(mem_b(A0 + obj_routine2), 2, 16);   // CMPI.B  #2,$25(A0)
    if (beq()) goto l_standing;               // BEQ.W   l_standing
    cmp_b(mem_b(A0 + obj_routine2), 4, 16);   // CMPI.B  #4,$25(A0)
    if (beq()) goto l_falling;                // BEQ.W   l_falling
    // Moving onto the grid: at a multiple of 16 the saved speed is kept and it falls.
    if (jsr(entry::obj_move, 0x00C1A0, 0x00C1A6, 20)) return;                  // JSR     (obj_move).L
    move_w(D0, mem_w(A0 + obj_x), 12);                                         // MOVE.W  $08(A0),D0
    and_w(D0, 0x0C, 8);                                                        // ANDI.W  #$0C,D0
    if (bne()) goto l_ret_grid;                                                // BNE.S   l_ret_grid
    and_w(mem_w(A0 + obj_x), 0xFFF0, 20);                                      // ANDI.W  #$FFF0,$08(A0)
    move_w(mem_w(A0 + push_saved_xvel), mem_w(A0 + obj_xvel), 20);             // MOVE.W  $10(A0),$30(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                                           // CLR.W   $10(A0)
    sub_b(mem_b(A0 + obj_routine2), 2, 16);                                    // SUBQ.B  #2,$25(A0)
l_ret_grid:                                                                    // $00C1C4
    return rts();                                                              // RTS
l_resting:                                                                     // $00C1C6
    if (jsr(entry::obj_solid_test_drawn, 0x00C1C6, 0x00C1CC, 20)) return;      // JSR     (obj_solid_test_drawn).L
    tst_w(D4, 4);                                                              // TST.W   D4
    if (ble()) goto l_ret_grid;                                                // BLE.S   l_ret_grid
    tst_b(mem_b(A0 + push_sliding), 12);                                       // TST.B   $32(A0)
    if (bne()) goto l_ret_grid;                                                // BNE.S   l_ret_grid
    tst_w(D0, 4);                                                              // TST.W   D0
    if (beq()) goto l_ret_grid;                                                // BEQ.S   l_ret_grid
    if (bmi()) goto l_push_left;                                               // BMI.S   l_push_left
    btst(mem_b(A1 + obj_status), status_xflip, 16);                            // BTST    #0,$22(A1)
    if (bne()) goto l_ret_grid;                                                // BNE.S   l_ret_grid
    push_w(D0, 8);                                                             // MOVE.W  D0,-(SP)
    moveq(D3, 0, 4);                                                           // MOVEQ   #0,D3
    move_b(D3, mem_b(A0 + obj_draw_width), 12);                                // MOVE.B  $19(A0),D3
    if (jsr(entry::obj_wall_distance_right, 0x00C1EC, 0x00C1F2, 20)) return;   // JSR     (obj_wall_distance_right).L
    pop_w(D0, 8);                                                              // MOVE.W  (SP)+,D0
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bmi()) goto l_ret_grid;                                                // BMI.S   l_ret_grid
    add_l(mem_l(A0 + obj_x), 0x10000, 32);                                     // ADDI.L  #$10000,$08(A0)
    moveq(D0, 1, 4);                                                           // MOVEQ   #1,D0
    move_w(D1, 0x40, 8);                                                       // MOVE.W  #$40,D1
    bra();                                                                     // BRA.S   l_step
    goto l_step;
l_push_left:                                                                  // $00C208
    btst(mem_b(A1 + obj_status), status_xflip, 16);                           // BTST    #0,$22(A1)
    if (beq()) goto l_ret;                                                    // BEQ.S   l_ret
    push_w(D0, 8);                                                            // MOVE.W  D0,-(SP)
    moveq(D3, 0, 4);                                                          // MOVEQ   #0,D3
    move_b(D3, mem_b(A0 + obj_draw_width), 12);                               // MOVE.B  $19(A0),D3
    not_w(D3, 4);                                                             // NOT.W   D3
    if (jsr(entry::obj_wall_distance_left, 0x00C21A, 0x00C220, 20)) return;   // JSR     (obj_wall_distance_left).L
    pop_w(D0, 8);                                                             // MOVE.W  (SP)+,D0
    tst_w(D1, 4);                                                             // TST.W   D1
    if (bmi()) goto l_ret;                                                    // BMI.S   l_ret
    sub_l(mem_l(A0 + obj_x), 0x10000, 32);                                    // SUBI.L  #$10000,$08(A0)
    moveq(D0, -1, 4);                                                         // MOVEQ   #-1,D0
    move_w(D1, 0xFFC0, 8);                                                    // MOVE.W  #-$40,D1
l_step:                                                                       // $00C234
    lea(A1, abs_w(obj0), 8);                                                  // LEA     (obj0).W,A1
    add_w(mem_w(A1 + obj_x), D0, 16);                                         // ADD.W   D0,$08(A1)
    move_w(mem_w(A1 + obj_inertia), D1, 12);                                  // MOVE.W  D1,$14(A1)
    move_w(mem_w(A1 + obj_xvel), 0, 16);                                      // MOVE.W  #0,$10(A1)
    push_w(D0, 8);                                                            // MOVE.W  D0,-(SP)
    move_w(D0, sound_push, 8);                                                // MOVE.W  #$A7,D0
    if (jsr(entry::snd_request_b, 0x00C24C, 0x00C252, 20)) return;            // JSR     (snd_request_b).L
    pop_w(D0, 8);                                                             // MOVE.W  (SP)+,D0
    tst_b(mem_b(A0 + obj_variant), 12);                                       // TST.B   $28(A0)
    if (bmi()) goto l_ret;                                                    // BMI.S   l_ret
    push_w(D0, 8);                                                            // MOVE.W  D0,-(SP)
    if (jsr(entry::obj_floor_distance, 0x00C25C, 0x00C262, 20)) return;       // JSR     (obj_floor_distance).L
    pop_w(D0, 8);                                                             // MOVE.W  (SP)+,D0
    cmp_w(D1, 4, 8);                                                          // CMPI.W  #4,D1
    if (bgt()) goto l_drop;                                                   // BGT.S   l_drop
    add_w(mem_w(A0 + obj_y), D1, 16);                                         // ADD.W   D1,$0C(A0)
    return rts();                                                             // RTS
l_drop:                                                                       // $00C270
    move_w(D1, 0x400, 8);                                                     // MOVE.W  #$400,D1
    tst_w(D0, 4);                                                             // TST.W   D0
    if (bpl()) goto l_drop_right;                                             // BPL.S   l_drop_right
    neg_w(D1, 4);                                                             // NEG.W   D1
l_drop_right:                                                                 // $00C27A
    move_w(mem_w(A0 + obj_xvel), D1, 12);                                     // MOVE.W  D1,$10(A0)
    move_b(mem_b(A0 + obj_routine2), 6, 16);                                  // MOVE.B  #6,$25(A0)
l_ret:                                                                        // $00C284
    return rts();                                                             // RTS
l_standing:                                                                   // $00C286
    if (jsr(entry::platform_check_leave, 0x00C286, 0x00C28C, 20)) return;     // JSR     (platform_check_leave).L
    btst(mem_b(A1 + obj_status), player_status_on_object, 16);                // BTST    #3,$22(A1)
    if (beq()) goto l_left_it;                                                // BEQ.S   l_left_it
    move_w(D2, D4, 4);                                                        // MOVE.W  D4,D2
    return jmp(entry::platform_carry_player_h, 12);                           // JMP     (platform_carry_player_h).L
l_left_it:                                                                    // $00C29C
    clr_b(mem_b(A0 + obj_routine2), 16);                                      // CLR.B   $25(A0)
    return rts();                                                             // RTS
l_falling:                                                                    // $00C2A2
    if (jsr(entry::obj_move, 0x00C2A2, 0x00C2A8, 20)) return;                 // JSR     (obj_move).L
    add_w(mem_w(A0 + obj_yvel), push_gravity, 20);                            // ADDI.W  #$18,$12(A0)
    if (jsr(entry::obj_floor_distance, 0x00C2AE, 0x00C2B4, 20)) return;       // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                             // TST.W   D1
    if (bpl()) goto l_in_air;                                                 // BPL.S   l_in_air
    add_w(mem_w(A0 + obj_y), D1, 16);                                         // ADD.W   D1,$0C(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                          // CLR.W   $12(A0)
    clr_b(mem_b(A0 + obj_routine2), 16);                                      // CLR.B   $25(A0)
    land_on_sliding_ground();
    if (bcs()) goto l_in_air;                      // BCS.S   l_in_air
    move_w(D0, mem_w(A0 + push_saved_xvel), 12);   // MOVE.W  $30(A0),D0
    asr_w(D0, 3, 12);                              // ASR.W   #3,D0
    move_w(mem_w(A0 + obj_xvel), D0, 12);          // MOVE.W  D0,$10(A0)
    move_b(mem_b(A0 + push_sliding), 1, 16);       // MOVE.B  #1,$32(A0)
    clr_w(mem_w(A0 + push_y_fraction), 16);        // CLR.W   $0E(A0)
l_in_air:                                          // $00C2E4
    return rts();                                  // RTS
}

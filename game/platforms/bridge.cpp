// bridge.cpp — a row of segments 16 pixels apart that sags under the player. The
// placed object (the parent) takes its place in the row and creates the others; it keeps
// their slot numbers, lands and releases the player over the row's whole width, bends
// the segments around the one under him and removes the row out of camera range.
#include "platforms/bridge.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"
#include "system/services.h"   // math_sine_cosine
#include "system/startup.h"

using namespace kit;

namespace {

// The slot number of the record whose address is in D5, appended to the list at A2.
void append_slot() {
    sub_w(D5, slot_base_low, 8);         // SUBI.W  #$D000,D5
    lsr_w(D5, 6, 18);                    // LSR.W   #6,D5
    and_w(D5, 0x7F, 8);                  // ANDI.W  #$7F,D5
    move_b(mem_b(postinc(A2)), D5, 8);   // MOVE.B  D5,(A2)+
}

// A1 = the record of the next slot number at A2; D0 its address.
void decode_next_slot() {
    moveq(D0, 0, 4);                     // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A2)), 8);   // MOVE.B  (A2)+,D0
    lsl_w(D0, 6, 18);                    // LSL.W   #6,D0
    add_l(D0, obj_table, 16);            // ADDI.L  #$FFD000,D0
    move_l(A1, D0, 4);                   // MOVEA.L D0,A1
}

// y of the segment at A1 = its rest y + ((D0 + 1) x D5 x D4) >> 16.
void bend_segment() {
    add_w(D0, 1, 4);                            // ADDQ.W  #1,D0
    mulu(D0, D5, 38);                           // MULU.W  D5,D0
    mulu(D0, D4, 38);                           // MULU.W  D4,D0
    swap(D0, 4);                                // SWAP    D0
    add_w(D0, mem_w(A1 + bridge_base_y), 12);   // ADD.W   $3C(A1),D0
    move_w(mem_w(A1 + obj_y), D0, 12);          // MOVE.W  D0,$0C(A1)
}

// D1 = count x 8 + 8, D2 = count x 8: the standing range's left end and half width.
void standing_range() {
    moveq(D1, 0, 4);                            // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + bridge_count), 12);   // MOVE.B  $28(A0),D1
    lsl_w(D1, 3, 12);                           // LSL.W   #3,D1
    move_w(D2, D1, 4);                          // MOVE.W  D1,D2
    add_w(D1, 8, 4);                            // ADDQ.W  #8,D1
}

}   // namespace

// $007328 obj_bridge: routine 0 bridge_init, 2 bridge_idle, 4 bridge_ridden, $A
// bridge_display.
void obj_bridge() {
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(bridge_routines, D0)), 14);      // MOVE.W  bridge_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(bridge_routines, D1)), 14);   // JMP     bridge_routines(PC,D1.W)
}

// $007342 bridge_init: place variant segments centred on the parent (fewer when slots run
// out), the parent at its own place in the row, then the idle routine's first frame.
void bridge_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), bridge_map, 24);              // MOVE.L  #bridge_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), bridge_tile_base, 16);         // MOVE.W  #$438E,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                       // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                       // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x80, 16);                    // MOVE.B  #$80,$19(A0)
    move_w(D2, mem_w(A0 + obj_y), 12);                               // MOVE.W  $0C(A0),D2
    move_w(D3, mem_w(A0 + obj_x), 12);                               // MOVE.W  $08(A0),D3
    move_b(D4, mem_b(A0 + obj_id), 12);                              // MOVE.B  0(A0),D4
    lea(A2, A0 + bridge_count, 8);                                   // LEA     $28(A0),A2
    moveq(D1, 0, 4);                                                 // MOVEQ   #0,D1
    move_b(D1, mem_b(A2), 8);                                        // MOVE.B  (A2),D1
    move_b(mem_b(postinc(A2)), 0, 12);                               // MOVE.B  #0,(A2)+
    move_w(D0, D1, 4);                                               // MOVE.W  D1,D0
    lsr_w(D0, 1, 8);                                                 // LSR.W   #1,D0
    lsl_w(D0, 4, 14);                                                // LSL.W   #4,D0
    sub_w(D3, D0, 4);                                                // SUB.W   D0,D3
    sub_b(D1, 2, 4);                                                 // SUBQ.B  #2,D1
    if (bcs()) return tail(entry::bridge_idle);                      // BCS.S   bridge_idle
l_place:                                                             // $00738A
    if (bsr(entry::obj_find_free, 0x00738A, 0x00738E, 18)) return;   // BSR.W   obj_find_free
    if (bne()) return tail(entry::bridge_idle);                      // BNE.S   bridge_idle
    add_b(mem_b(A0 + bridge_count), 1, 16);                          // ADDQ.B  #1,$28(A0)
    cmp_w(D3, mem_w(A0 + obj_x), 12);                                // CMP.W   $08(A0),D3
    if (bne()) goto l_child;                                         // BNE.S   l_child
    add_w(D3, 0x10, 8);                                              // ADDI.W  #$10,D3
    move_w(mem_w(A0 + obj_y), D2, 12);                               // MOVE.W  D2,$0C(A0)
    move_w(mem_w(A0 + bridge_base_y), D2, 12);                       // MOVE.W  D2,$3C(A0)
    move_w(D5, A0, 4);                                               // MOVE.W  A0,D5
    append_slot();
    add_b(mem_b(A0 + bridge_count), 1, 16);   // ADDQ.B  #1,$28(A0)
l_child:                                      // $0073B8
    move_w(D5, A1, 4);                        // MOVE.W  A1,D5
    append_slot();
    move_b(mem_b(A1 + obj_routine), bridge_routine_segment, 16);   // MOVE.B  #$A,$24(A1)
    move_b(mem_b(A1 + obj_id), D4, 12);                            // MOVE.B  D4,0(A1)
    move_w(mem_w(A1 + obj_y), D2, 12);                             // MOVE.W  D2,$0C(A1)
    move_w(mem_w(A1 + bridge_base_y), D2, 12);                     // MOVE.W  D2,$3C(A1)
    move_w(mem_w(A1 + obj_x), D3, 12);                             // MOVE.W  D3,$08(A1)
    move_l(mem_l(A1 + obj_sprite_map), bridge_map, 24);            // MOVE.L  #bridge_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), bridge_tile_base, 16);       // MOVE.W  #$438E,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                     // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                     // MOVE.B  #3,$18(A1)
    move_b(mem_b(A1 + obj_draw_width), 8, 16);                     // MOVE.B  #8,$19(A1)
    add_w(D3, 0x10, 8);                                            // ADDI.W  #$10,D3
    if (dbf(D1)) goto l_place;                                     // DBF     D1,l_place
    return tail(entry::bridge_idle);                               // (falls into the idle routine)
}

// $007404 bridge_idle: landing test, the sag eases back while above 0, display, range.
void bridge_idle() {
    if (bsr(entry::bridge_check_land, 0x007404, 0x007406, 18)) return;   // BSR.S   bridge_check_land
    tst_b(mem_b(A0 + bridge_sag), 12);                                   // TST.B   $3E(A0)
    if (beq()) goto l_display;                                           // BEQ.S   l_display
    sub_b(mem_b(A0 + bridge_sag), 4, 16);                                // SUBQ.B  #4,$3E(A0)
    if (bsr(entry::bridge_bend, 0x007410, 0x007414, 18)) return;         // BSR.W   bridge_bend
l_display:                                                               // $007414
    if (bsr(entry::obj_queue_display, 0x007414, 0x007418, 18)) return;   // BSR.W   obj_queue_display
    return jmp(entry::bridge_check_off_screen, 10);                      // BRA.W   bridge_check_off_screen
}

// $00741C bridge_check_land: land a falling player whose x lies over the row.
void bridge_check_land() {
    standing_range();
    add_w(D2, D2, 4);                                        // ADD.W   D2,D2
    lea(A1, abs_w(obj0), 8);                                 // LEA     (obj0).W,A1
    tst_w(mem_w(A1 + obj_yvel), 12);                         // TST.W   $12(A1)
    if (bmi()) return tail(entry::game_shared_rts_00751E);   // BMI.W   game_shared_rts_00751E
    move_w(D0, mem_w(A1 + obj_x), 12);                       // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                        // SUB.W   $08(A0),D0
    add_w(D0, D1, 4);                                        // ADD.W   D1,D0
    if (bmi()) return tail(entry::game_shared_rts_00751E);   // BMI.W   game_shared_rts_00751E
    cmp_w(D0, D2, 4);                                        // CMP.W   D2,D0
    if (bcc()) return tail(entry::game_shared_rts_00751E);   // BCC.W   game_shared_rts_00751E
    return jmp(entry::platform_check_land_no_x, 10);         // BRA.S   platform_check_land_no_x
}

// $007588 bridge_ridden: follow the player, display, range.
void bridge_ridden() {
    if (bsr(entry::bridge_walk, 0x007588, 0x00758A, 18)) return;         // BSR.S   bridge_walk
    if (bsr(entry::obj_queue_display, 0x00758A, 0x00758E, 18)) return;   // BSR.W   obj_queue_display
    return jmp(entry::bridge_check_off_screen, 10);                      // BRA.W   bridge_check_off_screen
}

// $007592 bridge_walk: while the player stays over the row, the segment under him,
// the sag one step deeper (up to $40), the bend and his feet on that segment.
void bridge_walk() {
    standing_range();
    if (bsr(entry::platform_check_leave_range, 0x00759E, 0x0075A2, 18)) return;   // BSR.W   platform_check_leave_range
    if (bcc()) goto l_done;                                                       // BCC.S   l_done
    lsr_w(D0, 4, 14);                                                             // LSR.W   #4,D0
    move_b(mem_b(A0 + bridge_stand_index), D0, 12);                               // MOVE.B  D0,$3F(A0)
    cmp_b(mem_b(A0 + bridge_sag), bridge_sag_full, 16);                           // CMPI.B  #$40,$3E(A0)
    if (beq()) goto l_bend;                                                       // BEQ.S   l_bend
    add_b(mem_b(A0 + bridge_sag), 4, 16);                                         // ADDQ.B  #4,$3E(A0)
l_bend:                                                                           // $0075B6
    if (bsr(entry::bridge_bend, 0x0075B6, 0x0075BA, 18)) return;                  // BSR.W   bridge_bend
    if (bsr(entry::bridge_carry_player, 0x0075BA, 0x0075BE, 18)) return;          // BSR.W   bridge_carry_player
l_done:                                                                           // $0075BE
    return rts();                                                                 // RTS
}

// $0075F4 bridge_carry_player: the player's feet 8 pixels above the segment under him.
void bridge_carry_player() {
    moveq(D0, 0, 4);                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + bridge_stand_index), 12);       // MOVE.B  $3F(A0),D0
    move_b(D0, mem_b(idx_w(A0, D0, bridge_slots)), 14);   // MOVE.B  $29(A0,D0.W),D0
    lsl_w(D0, 6, 18);                                     // LSL.W   #6,D0
    add_l(D0, obj_table, 16);                             // ADDI.L  #$FFD000,D0
    move_l(A2, D0, 4);                                    // MOVEA.L D0,A2
    lea(A1, abs_w(obj0), 8);                              // LEA     (obj0).W,A1
    move_w(D0, mem_w(A2 + obj_y), 12);                    // MOVE.W  $0C(A2),D0
    sub_w(D0, 8, 4);                                      // SUBQ.W  #8,D0
    moveq(D1, 0, 4);                                      // MOVEQ   #0,D1
    move_b(D1, mem_b(A1 + obj_half_height), 12);          // MOVE.B  $16(A1),D1
    sub_w(D0, D1, 4);                                     // SUB.W   D1,D0
    move_w(mem_w(A1 + obj_y), D0, 12);                    // MOVE.W  D0,$0C(A1)
    return rts();                                         // RTS
}

// $007620 bridge_bend: the segments left of and at the one under the player along
// profile row i, those right of it along row c - i - 1 read backwards, all scaled by
// the depth for (c, i) and the sine of the sag angle.
void bridge_bend() {
    move_b(D0, mem_b(A0 + bridge_sag), 12);                             // MOVE.B  $3E(A0),D0
    if (bsr(entry::math_sine_cosine, 0x007624, 0x007628, 18)) return;   // BSR.W   math_sine_cosine
    move_w(D4, D0, 4);                                                  // MOVE.W  D0,D4
    lea(A4, bridge_profile_table, 12);                                  // LEA     (bridge_profile_table).L,A4
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + bridge_count), 12);                           // MOVE.B  $28(A0),D0
    lsl_w(D0, 4, 14);                                                   // LSL.W   #4,D0
    moveq(D3, 0, 4);                                                    // MOVEQ   #0,D3
    move_b(D3, mem_b(A0 + bridge_stand_index), 12);                     // MOVE.B  $3F(A0),D3
    move_w(D2, D3, 4);                                                  // MOVE.W  D3,D2
    add_w(D3, D0, 4);                                                   // ADD.W   D0,D3
    moveq(D5, 0, 4);                                                    // MOVEQ   #0,D5
    lea(A5, bridge_depth_table, 12);                                    // LEA     (bridge_depth_table).L,A5
    move_b(D5, mem_b(idx_w(A5, D3, 0)), 14);                            // MOVE.B  (A5,D3.W),D5
    and_w(D3, 0xF, 8);                                                  // ANDI.W  #$F,D3
    lsl_w(D3, 4, 14);                                                   // LSL.W   #4,D3
    lea(A3, idx_w(A4, D3, 0), 12);                                      // LEA     (A4,D3.W),A3
    lea(A2, A0 + bridge_slots, 8);                                      // LEA     $29(A0),A2
l_left:                                                                 // $00765C
    decode_next_slot();
    moveq(D0, 0, 4);                     // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A3)), 8);   // MOVE.B  (A3)+,D0
    bend_segment();
    if (dbf(D2)) goto l_left;                         // DBF     D2,l_left
    moveq(D0, 0, 4);                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + bridge_count), 12);         // MOVE.B  $28(A0),D0
    moveq(D3, 0, 4);                                  // MOVEQ   #0,D3
    move_b(D3, mem_b(A0 + bridge_stand_index), 12);   // MOVE.B  $3F(A0),D3
    add_b(D3, 1, 4);                                  // ADDQ.B  #1,D3
    sub_b(D3, D0, 4);                                 // SUB.B   D0,D3
    neg_b(D3, 4);                                     // NEG.B   D3
    if (bmi()) goto l_done;                           // BMI.S   l_done
    move_w(D2, D3, 4);                                // MOVE.W  D3,D2
    lsl_w(D3, 4, 14);                                 // LSL.W   #4,D3
    lea(A3, idx_w(A4, D3, 0), 12);                    // LEA     (A4,D3.W),A3
    add_w(A3, D2, 8);                                 // ADDA.W  D2,A3
    sub_w(D2, 1, 4);                                  // SUBQ.W  #1,D2
    if (bcs()) goto l_done;                           // BCS.S   l_done
l_right:                                              // $0076A4
    decode_next_slot();
    moveq(D0, 0, 4);                     // MOVEQ   #0,D0
    move_b(D0, mem_b(predec(A3)), 10);   // MOVE.B  -(A3),D0
    bend_segment();
    if (dbf(D2)) goto l_right;   // DBF     D2,l_right
l_done:                          // $0076CA
    return rts();                // RTS
}

// $0078DC bridge_check_off_screen: out of camera range, delete every segment of the list
// (the parent's own entry skipped) and then the parent.
void bridge_check_off_screen() {
    move_w(D0, mem_w(A0 + obj_x), 12);    // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                 // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);   // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                   // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                 // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                     // SUB.W   D1,D0
    if (scene_hook(entry::bridge_check_off_screen.addr + row_range_hook_offset))
        return;                           // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);   // CMPI.W  #$280,D0
    if (bhi()) goto l_remove;             // BHI.W   l_remove
    return rts();                         // RTS
l_remove:                                 // $0078FC
    moveq(D2, 0, 4);                      // MOVEQ   #0,D2
    lea(A2, A0 + bridge_count, 8);        // LEA     $28(A0),A2
    move_b(D2, mem_b(postinc(A2)), 8);    // MOVE.B  (A2)+,D2
    sub_b(D2, 1, 4);                      // SUBQ.B  #1,D2
    if (bcs()) goto l_parent;             // BCS.S   l_parent
l_segment:                                // $007908
    decode_next_slot();
    cmp_w(D0, A0, 4);                                                // CMP.W   A0,D0
    if (beq()) goto l_next;                                          // BEQ.S   l_next
    if (bsr(entry::obj_delete_a1, 0x00791A, 0x00791E, 18)) return;   // BSR.W   obj_delete_a1
l_next:                                                              // $00791E
    if (dbf(D2)) goto l_segment;                                     // DBF     D2,l_segment
l_parent:                                                            // $007922
    if (bsr(entry::obj_delete, 0x007922, 0x007926, 18)) return;      // BSR.W   obj_delete
    return rts();                                                    // RTS
}

// $007928 bridge_delete: obj_delete, and return.
void bridge_delete() {
    if (bsr(entry::obj_delete, 0x007928, 0x00792C, 18)) return;   // BSR.W   obj_delete
    return rts();                                                 // RTS
}

// $00792E bridge_display: a segment is only drawn.
// followed by: data
void bridge_display() {
    if (bsr(entry::obj_queue_display, 0x00792E, 0x007932, 18)) return;   // BSR.W   obj_queue_display
    return rts();                                                        // RTS
}

// dropping_platform.cpp — the dropping platform ($010AD2-$010D47, its mappings follow): a
// rideable platform whose size and travel come from ROM tables and whose movement types
// stand still, wait for a rider, or place it away from its base by an offset; the travel
// profile builds that offset. Variant bit 7 makes an invisible spawner of type $59.
//
// The bytes ahead of each movement body (from $010C0E, $010C34, $010C56 and $010C78) belong
// to no translated routine; a movement-table entry that leads there is a dispatch miss.
#include "platforms/dropping_platform.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"
#include "system/startup.h"

using namespace kit;

// $010AD2 obj_dropping_platform: the routine of `routine`, then the range test on the base
// x. A platform that its upward body has just deleted reaches the test with a cleared
// record; it takes the delete way rather than being queued for display.
void obj_dropping_platform() {
    moveq(D0, 0, 4);                                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(drop_routines, D0)), 14);                               // MOVE.W  drop_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(drop_routines, D1)), 0x010ADC, 0x010AE0, 22)) return;   // JSR     drop_routines(PC,D1.W)
    move_w(D0, mem_w(A0 + drop_base_x), 12);                                       // MOVE.W  $32(A0),D0
    and_w(D0, 0xFF80, 8);                                                          // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                            // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                            // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                          // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                              // SUB.W   D1,D0
    if (scene_hook(0x010AF6)) return;     // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);   // CMPI.W  #$280,D0
    // (native only, not in the game: a record that its movement deleted would be queued for display; it reads as out of range
    // instead, Z and C cleared by hand so that the BHI below takes the delete way and charges its own time; changes: flags, memory $FFAC00-$FFAFFF, memory
    // $FFD000-$FFEFFF, D0-D1, A1)
    if (kit_departs(bus_read8(A0.l() + obj_id) == 0)) m68k.sr &= static_cast<u16>(~(sr_z | sr_c));
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);    // BRA.W   obj_queue_display
}

// $010B2A obj_dropping_platform_init: a spawner keeps its period ((variant & $7F) x 6) as
// its countdown and ends the object's frame at once; a platform takes its width and frame
// from the size table, its distance and movement type from the travel table and its base
// position, and goes on into the free routine.
void obj_dropping_platform_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);        // ADDQ.B  #2,$24(A0)
    moveq(D0, 0, 4);                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);      // MOVE.B  $28(A0),D0
    if (bpl()) goto l_010B4E;                     // BPL.S   l_010B4E
    add_b(mem_b(A0 + obj_routine), 4, 16);        // ADDQ.B  #4,$24(A0)
    and_w(D0, 0x7F, 8);                           // ANDI.W  #$7F,D0
    mulu(D0, 6, 42);                              // MULU.W  #6,D0
    move_w(mem_w(A0 + drop_distance), D0, 12);    // MOVE.W  D0,$3C(A0)
    move_w(mem_w(A0 + spawner_period), D0, 12);   // MOVE.W  D0,$3E(A0)
    add_l(A7, 4, 8);                              // ADDQ.L  #4,A7
    return rts();                                 // RTS
l_010B4E:
    lsr_w(D0, 3, 12);                                             // LSR.W   #3,D0
    and_w(D0, 0x1E, 8);                                           // ANDI.W  #$1E,D0
    lea(A2, idx_w(drop_sizes, D0), 12);                           // LEA     drop_sizes(PC,D0.W),A2
    move_b(mem_b(A0 + obj_draw_width), mem_b(postinc(A2)), 16);   // MOVE.B  (A2)+,$19(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(postinc(A2)), 16);    // MOVE.B  (A2)+,$1A(A0)
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                      // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                             // ADD.W   D0,D0
    and_w(D0, 0x1E, 8);                                           // ANDI.W  #$1E,D0
    lea(A2, idx_w(drop_travels, D0), 12);                         // LEA     drop_travels(PC,D0.W),A2
    move_b(D0, mem_b(postinc(A2)), 8);                            // MOVE.B  (A2)+,D0
    lsl_w(D0, 2, 10);                                             // LSL.W   #2,D0
    move_w(mem_w(A0 + drop_distance), D0, 12);                    // MOVE.W  D0,$3C(A0)
    move_b(mem_b(A0 + obj_variant), mem_b(postinc(A2)), 16);      // MOVE.B  (A2)+,$28(A0)
    move_l(mem_l(A0 + obj_sprite_map), drop_map, 24);             // MOVE.L  #drop_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), drop_tile_base, 16);        // MOVE.W  #$4000,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                    // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                    // MOVE.B  #4,$18(A0)
    move_w(mem_w(A0 + drop_base_x), mem_w(A0 + obj_x), 20);       // MOVE.W  $08(A0),$32(A0)
    move_w(mem_w(A0 + drop_base_y), mem_w(A0 + obj_y), 20);       // MOVE.W  $0C(A0),$30(A0)
    return tail(entry::obj_dropping_platform_idle);               // (falls into the free routine)
}

// $010BA2 obj_dropping_platform_idle: a falling player may land (routine 4 at once), then
// the movement.
void obj_dropping_platform_idle() {
    moveq(D1, 0, 4);                                                       // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                            // MOVE.B  $19(A0),D1
    if (jsr(entry::platform_check_land, 0x010BA8, 0x010BAE, 20)) return;   // JSR     (platform_check_land).L
    return jmp(entry::obj_dropping_platform_move, 10);                     // BRA.W   obj_dropping_platform_move
}

// $010BB2 obj_dropping_platform_ridden: the player may leave; the movement, then the
// player carried by the x change, unless the movement deleted the platform.
void obj_dropping_platform_ridden() {
    moveq(D1, 0, 4);                                                              // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                   // MOVE.B  $19(A0),D1
    if (jsr(entry::platform_check_leave, 0x010BB8, 0x010BBE, 20)) return;         // JSR     (platform_check_leave).L
    push_w(mem_w(A0 + obj_x), 16);                                                // MOVE.W  $08(A0),-(A7)
    if (jsr(entry::obj_dropping_platform_move, 0x010BC2, 0x010BC6, 18)) return;   // BSR.W   obj_dropping_platform_move
    pop_w(D2, 8);                                                                 // MOVE.W  (A7)+,D2
    cmp_b(mem_b(A0 + obj_id), 0, 12);                                             // CMPI.B  #0,(A0)
    if (beq()) goto l_010BD4;                                                     // BEQ.S   l_010BD4
    return jmp(entry::platform_carry_player, 12);                                 // JMP     (platform_carry_player).L
l_010BD4:
    return rts();   // RTS
}

// $010BD6 obj_dropping_platform_move: the movement of type (variant & $F) through
// drop_moves.
void obj_dropping_platform_move() {
    moveq(D0, 0, 4);                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);           // MOVE.B  $28(A0),D0
    and_w(D0, 0x0F, 8);                                // ANDI.W  #$F,D0
    add_w(D0, D0, 4);                                  // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(drop_moves, D0)), 14);      // MOVE.W  drop_moves(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(drop_moves, D1)), 14);   // JMP     drop_moves(PC,D1.W)
}

// $010BFE obj_dropping_platform_still: the standing-still kind.
void obj_dropping_platform_still() {
    return rts();   // RTS
}

// $010C00 obj_dropping_platform_wait: while the player stands on it, on to the next type.
void obj_dropping_platform_wait() {
    cmp_b(mem_b(A0 + obj_routine), 4, 16);                   // CMPI.B  #4,$24(A0)
    if (bne()) return tail(entry::game_shared_rts_010C0C);   // BNE.S   game_shared_rts_010C0C
    return tail(entry::obj_dropping_platform_next_type);     // (falls into the next type)
}

// $010C08 obj_dropping_platform_next_type: the movement type byte + 1.
void obj_dropping_platform_next_type() {
    add_b(mem_b(A0 + obj_variant), 1, 16);        // ADDQ.B  #1,$28(A0)
    return tail(entry::game_shared_rts_010C0C);   // (falls into the return at $010C0C)
}

// $010C2A obj_dropping_platform_place_down: y = base y + D0.
// followed by: untranslated code at $010C34
void obj_dropping_platform_place_down() {
    add_w(D0, mem_w(A0 + drop_base_y), 12);   // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);        // MOVE.W  D0,$0C(A0)
    return rts();                             // RTS
}

// $010C3C obj_dropping_platform_place_up_right: y = base y - D0 / 2, x = base x + the
// offset's whole pixels.
// followed by: untranslated code at $010C56
void obj_dropping_platform_place_up_right() {
    asr_w(D0, 1, 8);                           // ASR.W   #1,D0
    neg_w(D0, 4);                              // NEG.W   D0
    add_w(D0, mem_w(A0 + drop_base_y), 12);    // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);         // MOVE.W  D0,$0C(A0)
    move_w(D0, mem_w(A0 + drop_base_x), 12);   // MOVE.W  $32(A0),D0
    add_w(D0, mem_w(A0 + drop_offset), 12);    // ADD.W   $34(A0),D0
    move_w(mem_w(A0 + obj_x), D0, 12);         // MOVE.W  D0,$08(A0)
    return rts();                              // RTS
}

// $010C5E obj_dropping_platform_place_down_left: y = base y + D0 / 2, x = base x - the
// offset's whole pixels.
// followed by: untranslated code at $010C78
void obj_dropping_platform_place_down_left() {
    asr_w(D0, 1, 8);                           // ASR.W   #1,D0
    move_w(D1, mem_w(A0 + drop_base_y), 12);   // MOVE.W  $30(A0),D1
    add_w(D1, D0, 4);                          // ADD.W   D0,D1
    move_w(mem_w(A0 + obj_y), D1, 12);         // MOVE.W  D1,$0C(A0)
    move_w(D0, mem_w(A0 + drop_base_x), 12);   // MOVE.W  $32(A0),D0
    sub_w(D0, mem_w(A0 + drop_offset), 12);    // SUB.W   $34(A0),D0
    move_w(mem_w(A0 + obj_x), D0, 12);         // MOVE.W  D0,$08(A0)
    return rts();                              // RTS
}

// $010C80 obj_dropping_platform_place_up: y = base y - D0; once the travel has cleared
// the type, a standing player (A1) is put into the air and the platform deleted.
void obj_dropping_platform_place_up() {
    neg_w(D0, 4);                             // NEG.W   D0
    add_w(D0, mem_w(A0 + drop_base_y), 12);   // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);        // MOVE.W  D0,$0C(A0)
    tst_b(mem_b(A0 + obj_variant), 12);       // TST.B   $28(A0)
    if (beq()) goto l_010C92;                 // BEQ.S   l_010C92
    return rts();                             // RTS
l_010C92:
    btst(mem_b(A0 + obj_status), status_player_standing, 16);    // BTST    #3,$22(A0)
    if (beq()) goto l_010CAC;                                    // BEQ.S   l_010CAC
    bset(mem_b(A1 + obj_status), player_status_in_air, 20);      // BSET    #1,$22(A1)
    bclr(mem_b(A1 + obj_status), player_status_on_object, 20);   // BCLR    #3,$22(A1)
    move_b(mem_b(A1 + obj_routine), 2, 16);                      // MOVE.B  #2,$24(A1)
l_010CAC:
    return jmp(entry::obj_delete, 12);   // JMP     (obj_delete).L
}

// $010CB2 obj_dropping_platform_travel: the speed rises by $10 a frame up to $800 until the
// offset has passed the distance, then falls by $10 to 0; the offset (16.16) grows by the
// speed x 256. Out: D0.w = the offset's whole pixels; the type is cleared when that is
// exactly twice the distance.
void obj_dropping_platform_travel() {
    move_w(D0, mem_w(A0 + drop_speed), 12);   // MOVE.W  $38(A0),D0
    tst_b(mem_b(A0 + drop_braking), 12);      // TST.B   $3A(A0)
    if (bne()) goto l_010CC8;                 // BNE.S   l_010CC8
    cmp_w(D0, drop_top_speed, 8);             // CMPI.W  #$800,D0
    if (bcc()) goto l_010CD0;                 // BCC.S   l_010CD0
    add_w(D0, 0x10, 8);                       // ADDI.W  #$10,D0
    bra();                                    // BRA.S   l_010CD0
    goto l_010CD0;
l_010CC8:
    tst_w(D0, 4);               // TST.W   D0
    if (beq()) goto l_010CD0;   // BEQ.S   l_010CD0
    sub_w(D0, 0x10, 8);         // SUBI.W  #$10,D0
l_010CD0:
    move_w(mem_w(A0 + drop_speed), D0, 12);      // MOVE.W  D0,$38(A0)
    ext_l(D0, 4);                                // EXT.L   D0
    asl_l(D0, 8, 24);                            // ASL.L   #8,D0
    add_l(D0, mem_l(A0 + drop_offset), 18);      // ADD.L   $34(A0),D0
    move_l(mem_l(A0 + drop_offset), D0, 16);     // MOVE.L  D0,$34(A0)
    swap(D0, 4);                                 // SWAP    D0
    move_w(D2, mem_w(A0 + drop_distance), 12);   // MOVE.W  $3C(A0),D2
    cmp_w(D0, D2, 4);                            // CMP.W   D2,D0
    if (bls()) goto l_010CF0;                    // BLS.S   l_010CF0
    move_b(mem_b(A0 + drop_braking), 1, 16);     // MOVE.B  #1,$3A(A0)
l_010CF0:
    add_w(D2, D2, 4);                     // ADD.W   D2,D2
    cmp_w(D0, D2, 4);                     // CMP.W   D2,D0
    if (bne()) goto l_010CFA;             // BNE.S   l_010CFA
    clr_b(mem_b(A0 + obj_variant), 16);   // CLR.B   $28(A0)
l_010CFA:
    return rts();   // RTS
}

// $010CFC obj_dropping_platform_spawner: every period a type $59 object of variant $0E at
// the spawner's position (skipped when no slot is free); the spawner ends the object's
// frame itself, deleting itself out of range and never displayed.
void obj_dropping_platform_spawner() {
    sub_w(mem_w(A0 + drop_distance), 1, 16);                             // SUBQ.W  #1,$3C(A0)
    if (bne()) goto l_010D26;                                            // BNE.S   l_010D26
    move_w(mem_w(A0 + drop_distance), mem_w(A0 + spawner_period), 20);   // MOVE.W  $3E(A0),$3C(A0)
    if (jsr(entry::obj_find_free, 0x010D08, 0x010D0E, 20)) return;       // JSR     (obj_find_free).L
    if (bne()) goto l_010D26;                                            // BNE.S   l_010D26
    move_b(mem_b(A1 + obj_id), drop_spawn_type, 12);                     // MOVE.B  #$59,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                    // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                    // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_variant), 0x0E, 16);                           // MOVE.B  #$E,$28(A1)
l_010D26:
    add_l(A7, 4, 8);                      // ADDQ.L  #4,A7
    move_w(D0, mem_w(A0 + obj_x), 12);    // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                 // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);   // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                   // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                 // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                     // SUB.W   D1,D0
    if (scene_hook(0x010D3E))
        return rts(0);   // (widened only, not in the game: the scene renderer's hook; past the main, as the RTS below; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

// rings.cpp — the placed ring groups ($25) with ring_collect, the rings a hit throws out
// ($37), and the large ring ($7C's parent) with its flash.
//
// A group's entry object lays the group out once: it becomes ring 0 and takes free
// slots for the others, skipping the rings whose bits are set in the group's
// respawn_flags byte. Every ring leaves the camera range with its group's x. Thrown
// rings fly under a light gravity, bounce on the floor in one frame of four and vanish
// together when sync_anim3_timer runs out. The large ring waits hidden until the
// player holds 50 rings; its flash takes the player out of the level.
#include "game_ram.h"   // scrl, sync_anim1_frame, rings, lives, ...
#include "items/rewards.h"
#include "kit.h"
#include "objects/contact.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"       // obj_floor_distance, the speed words
#include "system/services.h"     // snd_request_b, math_sine_cosine
#include "system/system_ram.h"   // ring_sprite_map

using namespace kit;

namespace {

u32 shift_w_cycles(DReg count) {
    return 6 + 2 * (count.l() & 63);
}

// D0 = (D0 & $FF80) - ((camera x - $80) & $FF80): the 128-pixel column of the x in D0
// against the camera's.
void range_distance() {
    and_w(D0, 0xFF80, 8);                 // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);   // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                   // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                 // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                     // SUB.W   D1,D0
}

// The sparkle of a collected ring: its animation script, then display.
void sparkle(std::uint32_t site) {
    lea(A1, ring_anim_table, 8);                               // LEA     ring_anim_table(PC),A1
    if (jsr(entry::obj_animate, site, site + 6, 20)) return;   // JSR     (obj_animate).L
    return jmp(entry::obj_queue_display, 10);                  // BRA.W   obj_queue_display
}

}   // namespace

// ---- Placed rings -----------------------------------------------------------------------------

// $009B26 obj_ring: routine 0 layout, 2 spin, 4 collected, 6 sparkle, 8 delete.
void obj_ring() {
    moveq(D0, 0, 4);                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);              // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(ring_routines, D0)), 14);      // MOVE.W  ring_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(ring_routines, D1)), 14);   // JMP     ring_routines(PC,D1.W)
}

// $009B5E ring_layout: A2 = the group's respawn byte, D4 its collected bits, D1 = count
// (high word) and ring number (low word), D5/D6 the step, D2/D3 the position; ring 0 is
// the entry object itself (A1 = A0).
void ring_layout() {
    lea(A2, abs_w(respawn_flags), 8);                           // LEA     (respawn_flags).W,A2
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);               // MOVE.B  $23(A0),D0
    lea(A2, idx_w(A2, D0, 2), 12);                              // LEA     2(A2,D0.W),A2
    move_b(D4, mem_b(A2), 8);                                   // MOVE.B  (A2),D4
    move_b(D1, mem_b(A0 + obj_variant), 12);                    // MOVE.B  $28(A0),D1
    move_b(D0, D1, 4);                                          // MOVE.B  D1,D0
    and_w(D1, 7, 8);                                            // ANDI.W  #7,D1
    cmp_w(D1, 7, 8);                                            // CMPI.W  #7,D1
    if (bne()) goto l_count;                                    // BNE.S   l_count
    moveq(D1, 6, 4);                                            // MOVEQ   #6,D1
l_count:                                                        // $009B80
    swap(D1, 4);                                                // SWAP    D1
    move_w(D1, 0, 8);                                           // MOVE.W  #0,D1
    lsr_b(D0, 4, 14);                                           // LSR.B   #4,D0
    add_w(D0, D0, 4);                                           // ADD.W   D0,D0
    move_b(D5, mem_b(idx_w(ring_spacing_table, D0)), 14);       // MOVE.B ring_spacing_table(PC,D0.W),D5
    ext_w(D5, 4);                                               // EXT.W   D5
    move_b(D6, mem_b(idx_w(ring_spacing_table + 1, D0)), 14);   // MOVE.B  ring_spacing_table+1(PC,D0.W),D6
    ext_w(D6, 4);                                               // EXT.W   D6
    movea_l(A1, A0, 4);                                         // MOVEA.L A0,A1
    move_w(D2, mem_w(A0 + obj_x), 12);                          // MOVE.W  $08(A0),D2
    move_w(D3, mem_w(A0 + obj_y), 12);                          // MOVE.W  $0C(A0),D3
    lsr_b(D4, 1, 8);                                            // LSR.B   #1,D4
    if (bcs()) return tail(entry::ring_layout_step);            // BCS.S   ring_layout_step
    bclr(mem_b(A2), 7, 16);                                     // BCLR    #7,(A2)
    return jmp(entry::ring_layout_fill, 10);                    // BRA.S   ring_layout_fill
}

// $009BAA ring_layout_next: ring n > 0: skipped when collected, else bit 7 of the
// group's byte cleared and a free slot taken (none: the layout ends).
void ring_layout_next() {
    swap(D1, 4);                                                     // SWAP    D1
    lsr_b(D4, 1, 8);                                                 // LSR.B   #1,D4
    if (bcs()) return tail(entry::ring_layout_step);                 // BCS.S   ring_layout_step
    bclr(mem_b(A2), 7, 16);                                          // BCLR    #7,(A2)
    if (jsr(entry::obj_find_free, 0x009BB4, 0x009BB8, 18)) return;   // BSR.W   obj_find_free
    if (bne()) return tail(entry::ring_layout_end);                  // BNE.S   ring_layout_end
    return tail(entry::ring_layout_fill);                            // (falls into the fill)
}

// $009BBA ring_layout_fill: ring n's record at A1.
void ring_layout_fill() {
    move_b(mem_b(A1 + obj_id), obj_id_ring, 16);                              // MOVE.B  #$25,$00(A1)
    add_b(mem_b(A1 + obj_routine), 2, 16);                                    // ADDQ.B  #2,$24(A1)
    move_w(mem_w(A1 + obj_x), D2, 12);                                        // MOVE.W  D2,$08(A1)
    move_w(mem_w(A1 + ring_group_x), mem_w(A0 + obj_x), 20);                  // MOVE.W  $08(A0),$32(A1)
    move_w(mem_w(A1 + obj_y), D3, 12);                                        // MOVE.W  D3,$0C(A1)
    move_l(mem_l(A1 + obj_sprite_map), ring_sprite_map, 24);                  // MOVE.L  #ring_sprite_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), ring_tile_base, 16);                    // MOVE.W  #$27B2,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                                // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_level), 2, 16);                                // MOVE.B  #2,$18(A1)
    move_b(mem_b(A1 + obj_touch_type), ring_touch_type, 16);                  // MOVE.B  #$47,$20(A1)
    move_b(mem_b(A1 + obj_draw_width), 8, 16);                                // MOVE.B  #8,$19(A1)
    move_b(mem_b(A1 + obj_respawn_slot), mem_b(A0 + obj_respawn_slot), 20);   // MOVE.B  $23(A0),$23(A1)
    move_b(mem_b(A1 + ring_number), D1, 12);                                  // MOVE.B  D1,$34(A1)
    return tail(entry::ring_layout_step);                                     // (falls into the step)
}

// $009C02 ring_layout_step: the next ring number and place (also past a skipped ring).
void ring_layout_step() {
    add_w(D1, 1, 4);                                     // ADDQ.W  #1,D1
    add_w(D2, D5, 4);                                    // ADD.W   D5,D2
    add_w(D3, D6, 4);                                    // ADD.W   D6,D3
    swap(D1, 4);                                         // SWAP    D1
    if (dbf(D1)) return tail(entry::ring_layout_next);   // DBF     D1,ring_layout_next
    return tail(entry::ring_layout_end);                 // (falls into the end)
}

// $009C0E ring_layout_end: the entry object goes when ring 0 was collected, else it
// spins as ring 0.
void ring_layout_end() {
    btst(mem_b(A2), 0, 12);                      // BTST    #0,(A2)
    if (bne()) return tail(entry::obj_delete);   // BNE.W   obj_delete
    return tail(entry::ring_spin);               // (falls into the spin)
}

// $009C16 ring_spin: the shared frame, display, then the range test on the group's x.
void ring_spin() {
    move_b(mem_b(A0 + obj_map_frame), mem_b(abs_w(sync_anim1_frame)), 20);   // MOVE.B  (sync_anim1_frame).W,$1A(A0)
    if (jsr(entry::obj_queue_display, 0x009C1C, 0x009C20, 18)) return;       // BSR.W   obj_queue_display
    move_w(D0, mem_w(A0 + ring_group_x), 12);                                // MOVE.W  $32(A0),D0
    range_distance();
    if (scene_hook(ring_range_hook)) return;                   // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                        // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_goto_delete_b_009C72);   // BHI.S   obj_goto_delete_b_009C72
    return rts();                                              // RTS
}

// $009C3E ring_collected: counted, and its bit set in the group's respawn byte.
void ring_collected() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                          // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_touch_type), 0, 16);                      // MOVE.B  #0,$20(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                      // MOVE.B  #1,$18(A0)
    if (jsr(entry::ring_collect, 0x009C4E, 0x009C52, 18)) return;   // BSR.W   ring_collect
    lea(A2, abs_w(respawn_flags), 8);                               // LEA     (respawn_flags).W,A2
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);                   // MOVE.B  $23(A0),D0
    move_b(D1, mem_b(A0 + ring_number), 12);                        // MOVE.B  $34(A0),D1
    bset(mem_b(idx_w(A2, D0, 2)), D1, 18);                          // BSET    D1,2(A2,D0.W)
    return tail(entry::ring_sparkle);                               // (falls into the sparkle)
}

// $009C64 ring_sparkle: the sparkle script; its last command moves on to the delete stub.
void ring_sparkle() {
    sparkle(0x009C68);
}

// $009C76 ring_collect: rings + 1, the HUD asked to redraw them, and sound $B5; the first
// count of 100 or more (and of 200 or more) gives a life with music $88 instead.
void ring_collect() {
    add_w(mem_w(abs_w(rings)), 1, 16);             // ADDQ.W  #1,(rings).W
    or_b(mem_b(abs_w(hud_rings_dirty)), 1, 20);    // ORI.B   #1,(hud_rings_dirty).W
    move_w(D0, sound_ring, 8);                     // MOVE.W  #$B5,D0
    cmp_w(mem_w(abs_w(rings)), 100, 16);           // CMPI.W  #100,(rings).W
    if (bcs()) goto l_sound;                       // BCS.S   l_sound
    bset(mem_b(abs_w(ring_life_flags)), 1, 20);    // BSET    #1,(ring_life_flags).W
    if (beq()) goto l_life;                        // BEQ.S   l_life
    cmp_w(mem_w(abs_w(rings)), 200, 16);           // CMPI.W  #200,(rings).W
    if (bcs()) goto l_sound;                       // BCS.S   l_sound
    bset(mem_b(abs_w(ring_life_flags)), 2, 20);    // BSET    #2,(ring_life_flags).W
    if (bne()) goto l_sound;                       // BNE.S   l_sound
l_life:                                            // $009CA4
    add_b(mem_b(abs_w(lives)), 1, 16);             // ADDQ.B  #1,(lives).W
    add_b(mem_b(abs_w(hud_lives_dirty)), 1, 16);   // ADDQ.B  #1,(hud_lives_dirty).W
    move_w(D0, sound_extra_life, 8);               // MOVE.W  #$88,D0
l_sound:                                           // $009CB0
    return jmp(entry::snd_request_b, 12);          // JMP     (snd_request_b).L
}

// ---- Scattered rings --------------------------------------------------------------------------

// $009CB6 obj_scattered_rings: routine 0 throw, 2 fly, 4 collected, 6 sparkle, 8 delete.
void obj_scattered_rings() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                        // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(scattered_ring_routines, D0)), 14);      // MOVE.W  scattered_ring_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(scattered_ring_routines, D1)), 14);   // JMP     scattered_ring_routines(PC,D1.W)
}

// $009CCE scattered_rings_throw: up to 32 rings (this object first), speeds in mirrored
// pairs around a circle (D4: shift in the high byte, angle in the low byte; negative
// for the mirrored ring); then the count emptied and sound $C6.
void scattered_rings_throw() {
    movea_l(A1, A0, 4);                    // MOVEA.L A0,A1
    moveq(D5, 0, 4);                       // MOVEQ   #0,D5
    move_w(D5, mem_w(abs_w(rings)), 12);   // MOVE.W  (rings).W,D5
    moveq(D0, 32, 4);                      // MOVEQ   #32,D0
    cmp_w(D5, D0, 4);                      // CMP.W   D0,D5
    if (bcs()) goto l_count;               // BCS.S   l_count
    move_w(D5, D0, 4);                     // MOVE.W  D0,D5
l_count:                                   // $009CDE
    sub_w(D5, 1, 4);                       // SUBQ.W  #1,D5
    move_w(D4, scatter_start, 8);          // MOVE.W  #$288,D4
    bra();                                 // BRA.S   l_ring
    goto l_ring;
l_find:                                                                 // $009CE6
    if (jsr(entry::obj_find_free, 0x009CE6, 0x009CEA, 18)) return;      // BSR.W   obj_find_free
    if (bne()) goto l_end;                                              // BNE.W   l_end
l_ring:                                                                 // $009CEE
    move_b(mem_b(A1 + obj_id), obj_id_ring_scatter, 16);                // MOVE.B  #$37,$00(A1)
    add_b(mem_b(A1 + obj_routine), 2, 16);                              // ADDQ.B  #2,$24(A1)
    move_b(mem_b(A1 + obj_half_height), 8, 16);                         // MOVE.B  #8,$16(A1)
    move_b(mem_b(A1 + obj_half_width), 8, 16);                          // MOVE.B  #8,$17(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                   // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                   // MOVE.W  $0C(A0),$0C(A1)
    move_l(mem_l(A1 + obj_sprite_map), ring_sprite_map, 24);            // MOVE.L  #ring_sprite_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), ring_tile_base, 16);              // MOVE.W  #$27B2,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                          // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                          // MOVE.B  #3,$18(A1)
    move_b(mem_b(A1 + obj_touch_type), ring_touch_type, 16);            // MOVE.B  #$47,$20(A1)
    move_b(mem_b(A1 + obj_draw_width), 8, 16);                          // MOVE.B  #8,$19(A1)
    move_b(mem_b(abs_w(sync_anim3_timer)), 0xFF, 16);                   // MOVE.B  #-1,(sync_anim3_timer).W
    tst_w(D4, 4);                                                       // TST.W   D4
    if (bmi()) goto l_speed;                                            // BMI.S   l_speed
    move_w(D0, D4, 4);                                                  // MOVE.W  D4,D0
    if (jsr(entry::math_sine_cosine, 0x009D42, 0x009D46, 18)) return;   // BSR.W   math_sine_cosine
    move_w(D2, D4, 4);                                                  // MOVE.W  D4,D2
    lsr_w(D2, 8, 22);                                                   // LSR.W   #8,D2
    asl_w(D0, D2, shift_w_cycles(D2));                                  // ASL.W   D2,D0
    asl_w(D1, D2, shift_w_cycles(D2));                                  // ASL.W   D2,D1
    move_w(D2, D0, 4);                                                  // MOVE.W  D0,D2
    move_w(D3, D1, 4);                                                  // MOVE.W  D1,D3
    add_b(D4, 0x10, 8);                                                 // ADDI.B  #$10,D4
    if (bcc()) goto l_speed;                                            // BCC.S   l_speed
    sub_w(D4, 0x80, 8);                                                 // SUBI.W  #$80,D4
    if (bcc()) goto l_speed;                                            // BCC.S   l_speed
    move_w(D4, scatter_start, 8);                                       // MOVE.W  #$288,D4
l_speed:                                                                // $009D62
    move_w(mem_w(A1 + obj_xvel), D2, 12);                               // MOVE.W  D2,$10(A1)
    move_w(mem_w(A1 + obj_yvel), D3, 12);                               // MOVE.W  D3,$12(A1)
    neg_w(D2, 4);                                                       // NEG.W   D2
    neg_w(D4, 4);                                                       // NEG.W   D4
    if (dbf(D5)) goto l_find;                                           // DBF     D5,l_find
l_end:                                                                  // $009D72
    move_w(mem_w(abs_w(rings)), 0, 16);                                 // MOVE.W  #0,(rings).W
    move_b(mem_b(abs_w(hud_rings_dirty)), 0x80, 16);                    // MOVE.B  #$80,(hud_rings_dirty).W
    move_b(mem_b(abs_w(ring_life_flags)), 0, 16);                       // MOVE.B  #0,(ring_life_flags).W
    move_w(D0, sound_ring_loss, 8);                                     // MOVE.W  #$C6,D0
    if (jsr(entry::snd_request_b, 0x009D88, 0x009D8E, 20)) return;      // JSR     (snd_request_b).L
    return tail(entry::scattered_rings_fly);                            // (falls into the flight)
}

// $009D8E scattered_rings_fly: the shared frame, move, gravity $18; a falling ring probes
// the floor in one frame of four (by its slot) and bounces back with 3/4 of its speed;
// it goes when the lifetime is over or it is $E0 below the bottom limit.
void scattered_rings_fly() {
    move_b(mem_b(A0 + obj_map_frame), mem_b(abs_w(sync_anim3_frame)), 20);   // MOVE.B  (sync_anim3_frame).W,$1A(A0)
    if (jsr(entry::obj_move, 0x009D94, 0x009D98, 18)) return;                // BSR.W   obj_move
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);                                   // ADDI.W  #$18,$12(A0)
    if (bmi()) goto l_life;                                                  // BMI.S   l_life
    move_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);                             // MOVE.B  (fcnt_low_byte).W,D0
    add_b(D0, D7, 4);                                                        // ADD.B   D7,D0
    and_b(D0, 3, 8);                                                         // ANDI.B  #3,D0
    if (bne()) goto l_life;                                                  // BNE.S   l_life
    if (jsr(entry::obj_floor_distance, 0x009DAC, 0x009DB2, 20)) return;      // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                            // TST.W   D1
    if (bpl()) goto l_life;                                                  // BPL.S   l_life
    add_w(mem_w(A0 + obj_y), D1, 16);                                        // ADD.W   D1,$0C(A0)
    move_w(D0, mem_w(A0 + obj_yvel), 12);                                    // MOVE.W  $12(A0),D0
    asr_w(D0, 2, 10);                                                        // ASR.W   #2,D0
    sub_w(mem_w(A0 + obj_yvel), D0, 16);                                     // SUB.W   D0,$12(A0)
    neg_w(mem_w(A0 + obj_yvel), 16);                                         // NEG.W   $12(A0)
l_life:                                                                      // $009DC8
    tst_b(mem_b(abs_w(sync_anim3_timer)), 12);                               // TST.B   (sync_anim3_timer).W
    if (beq()) return tail(entry::obj_goto_delete_b_009E02);                 // BEQ.S   obj_goto_delete_b_009E02
    move_w(D0, mem_w(abs_w(bound_bottom)), 12);                              // MOVE.W  (bound_bottom).W,D0
    add_w(D0, 0xE0, 8);                                                      // ADDI.W  #$E0,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                        // CMP.W   $0C(A0),D0
    if (bcs()) return tail(entry::obj_goto_delete_b_009E02);                 // BCS.S   obj_goto_delete_b_009E02
    return jmp(entry::obj_queue_display, 10);                                // BRA.W   obj_queue_display
}

// $009DE0 scattered_rings_collected: counted, then the sparkle.
void scattered_rings_collected() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                          // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_touch_type), 0, 16);                      // MOVE.B  #0,$20(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                      // MOVE.B  #1,$18(A0)
    if (jsr(entry::ring_collect, 0x009DF0, 0x009DF4, 18)) return;   // BSR.W   ring_collect
    return tail(entry::scattered_rings_sparkle);                    // (falls into the sparkle)
}

// $009DF4 scattered_rings_sparkle: as a placed ring's.
void scattered_rings_sparkle() {
    sparkle(0x009DF8);
}

// ---- Large ring and its flash ------------------------------------------------------------------

// $009E06 obj_large_ring: routine 0 wait, 2 spin, 4 touched, 6 delete.
void obj_large_ring() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                    // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(large_ring_routines, D0)), 14);      // MOVE.W  large_ring_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(large_ring_routines, D1)), 14);   // JMP large_ring_routines(PC,D1.W)
}

// $009E1C large_ring_wait: its look every frame; spins until first drawn, then removes
// itself after six special items, activates at 50 rings, or else stays hidden.
void large_ring_wait() {
    move_l(mem_l(A0 + obj_sprite_map), large_ring_map, 24);        // MOVE.L  #large_ring_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), large_ring_tile_base, 16);   // MOVE.W  #$2400,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                       // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x40, 16);                  // MOVE.B  #$40,$19(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                         // TST.B   $01(A0)
    if (bpl()) return tail(entry::large_ring_spin);                // BPL.S   large_ring_spin
    cmp_b(mem_b(abs_w(collected_count)), 6, 16);                   // CMPI.B  #6,(collected_count).W
    if (beq()) return tail(entry::obj_goto_delete_b_009ED2);       // BEQ.W   obj_goto_delete_b_009ED2
    cmp_w(mem_w(abs_w(rings)), 50, 16);                            // CMPI.W  #50,(rings).W
    if (bcc()) return tail(entry::large_ring_activate);            // BCC.S   large_ring_activate
    return rts();                                                  // RTS
}

// $009E50 large_ring_activate: touchable, and the one-shot transfer of its art started.
void large_ring_activate() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                               // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_draw_level), 2, 16);                           // MOVE.B  #2,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), large_ring_touch_type, 16);       // MOVE.B  #$52,$20(A0)
    move_w(mem_w(abs_w(artanim_countdown)), large_ring_art_bytes, 16);   // MOVE.W  #$C40,(artanim_countdown).W
    return tail(entry::large_ring_spin);                                 // (falls into the spin)
}

// $009E66 large_ring_spin: the shared frame, then deleted out of range or queued.
void large_ring_spin() {
    move_b(mem_b(A0 + obj_map_frame), mem_b(abs_w(sync_anim1_frame)), 20);   // MOVE.B  (sync_anim1_frame).W,$1A(A0)
    move_w(D0, mem_w(A0 + obj_x), 12);                                       // MOVE.W  $08(A0),D0
    range_distance();
    if (scene_hook(large_ring_range_hook)) return;   // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);              // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);       // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);        // BRA.W   obj_queue_display
}

// $009E8E large_ring_touched: no longer touchable; the flash at its place, x-flipped when
// the player is at or right of its x.
void large_ring_touched() {
    sub_b(mem_b(A0 + obj_routine), 2, 16);                           // SUBQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_touch_type), 0, 16);                       // MOVE.B  #0,$20(A0)
    if (jsr(entry::obj_find_free, 0x009E98, 0x009E9E, 20)) return;   // JSR     (obj_find_free).L
    if (bne()) return tail(entry::large_ring_sound);                 // BNE.S   large_ring_sound
    move_b(mem_b(A1 + obj_id), obj_id_large_ring_flash, 16);         // MOVE.B  #$7C,$00(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$0C(A1)
    move_l(mem_l(A1 + flash_parent), A0, 16);                        // MOVE.L  A0,$3C(A1)
    move_w(D0, mem_w(abs_w(player_x)), 12);                          // MOVE.W  (player_x).W,D0
    cmp_w(D0, mem_w(A0 + obj_x), 12);                                // CMP.W   $08(A0),D0
    if (bcs()) return tail(entry::large_ring_sound);                 // BCS.S   large_ring_sound
    bset(mem_b(A1 + obj_draw_flags), draw_flag_xflip, 20);           // BSET    #0,$01(A1)
    return tail(entry::large_ring_sound);                            // (falls into the sound)
}

// $009EC6 large_ring_sound: sound $C3, then the spin.
void large_ring_sound() {
    move_w(D0, sound_large_ring, 8);                                 // MOVE.W  #$C3,D0
    if (jsr(entry::snd_request_b, 0x009ECA, 0x009ED0, 20)) return;   // JSR     (snd_request_b).L
    return jmp(entry::large_ring_spin, 10);                          // BRA.S   large_ring_spin
}

// $009ED6 obj_large_ring_flash: routine 0 init, 2 show, 4 delete.
void obj_large_ring_flash() {
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                          // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(large_ring_flash_routines, D0)), 14);      // MOVE.W  large_ring_flash_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(large_ring_flash_routines, D1)), 14);   // JMP     large_ring_flash_routines(PC,D1.W)
}

// $009EEA large_ring_flash_init: its look; map_frame $FF so the first step shows frame 0.
void large_ring_flash_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                               // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), large_ring_flash_map, 24);        // MOVE.L  #large_ring_flash_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), large_ring_flash_tile_base, 16);   // MOVE.W  #$2462,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                             // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 0, 16);                           // MOVE.B  #0,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x20, 16);                        // MOVE.B  #$20,$19(A0)
    move_b(mem_b(A0 + obj_map_frame), 0xFF, 16);                         // MOVE.B  #$FF,$1A(A0)
    return tail(entry::large_ring_flash_show);                           // (falls into the show)
}

// $009F14 large_ring_flash_show: the frame step, then deleted out of range or queued.
void large_ring_flash_show() {
    if (jsr(entry::large_ring_flash_step, 0x009F14, 0x009F16, 18)) return;   // BSR.S   large_ring_flash_step
    move_w(D0, mem_w(A0 + obj_x), 12);                                       // MOVE.W  $08(A0),D0
    range_distance();
    if (scene_hook(large_ring_flash_range_hook)) return;   // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                    // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);             // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);              // BRA.W   obj_queue_display
}

// $009F38 large_ring_flash_step: a frame every second pass; at frame 3 the large ring is
// told to go, the player takes animation $1C and loses shield and invincibility, and
// large_ring_entered is set; frame 8 ends the flash.
void large_ring_flash_step() {
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);                           // SUBQ.B  #1,$1E(A0)
    if (bpl()) goto l_done;                                             // BPL.S   l_done
    move_b(mem_b(A0 + obj_anim_timer), 1, 16);                          // MOVE.B  #1,$1E(A0)
    add_b(mem_b(A0 + obj_map_frame), 1, 16);                            // ADDQ.B  #1,$1A(A0)
    cmp_b(mem_b(A0 + obj_map_frame), 8, 16);                            // CMPI.B  #8,$1A(A0)
    if (bcc()) return tail(entry::large_ring_flash_end);                // BCC.S   large_ring_flash_end
    cmp_b(mem_b(A0 + obj_map_frame), 3, 16);                            // CMPI.B  #3,$1A(A0)
    if (bne()) goto l_done;                                             // BNE.S   l_done
    movea_l(A1, mem_l(A0 + flash_parent), 16);                          // MOVEA.L $3C(A0),A1
    move_b(mem_b(A1 + obj_routine), 6, 16);                             // MOVE.B  #6,$24(A1)
    move_b(mem_b(abs_w(player_anim_id)), player_anim_large_ring, 16);   // MOVE.B  #$1C,(player_anim_id).W
    move_b(mem_b(abs_w(large_ring_entered)), 1, 16);                    // MOVE.B  #1,(large_ring_entered).W
    clr_b(mem_b(abs_w(power_invincible)), 16);                          // CLR.B   (power_invincible).W
    clr_b(mem_b(abs_w(power_shield)), 16);                              // CLR.B   (power_shield).W
l_done:                                                                 // $009F76
    return rts();                                                       // RTS
}

// $009F78 large_ring_flash_end: the player's slot emptied (obj_id and draw_flags); the
// step's own return address dropped, so the show routine ends with the step.
void large_ring_flash_end() {
    add_b(mem_b(A0 + obj_routine), 2, 16);   // ADDQ.B  #2,$24(A0)
    move_w(mem_w(abs_w(obj0)), 0, 16);       // MOVE.W  #0,(obj0).W
    add_l(A7, 4, 8);                         // ADDQ.L  #4,SP
    return rts();                            // RTS
}

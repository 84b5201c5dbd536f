// final_boss.cpp — the final boss, type $85: the main routine and the set-up
// ($019D58-$019E6B; the body's routine follows) and the five parts ($01A264-$01A3D3; the
// breaking part's scripts and mapping follow).
#include "bosses/final_boss.h"
#include "bosses/boss1.h"
#include "bosses/boss_framework.h"
#include "bosses/final_boss_fight.h"
#include "bus.h"
#include "kit.h"
#include "level/level_events.h"   // obj_type_final_boss
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

namespace {

// A1 = the part's body.
void final_boss_load_body() {
    movea_l(A1, mem_l(A0 + boss_parent), 16);   // MOVEA.L $34(A0),A1
}

// Z clear when the body's slot no longer holds this part's type.
void final_boss_test_body_type() {
    move_b(D0, mem_b(A1), 8);   // MOVE.B  (A1),D0
    cmp_b(D0, mem_b(A0), 8);    // CMP.B   (A0),D0
}

// Z set when the body shows its last mapping.
void final_boss_test_body_map() {
    cmp_l(mem_l(A1 + obj_sprite_map), boss1_map, 24);   // CMPI.L  #boss1_map,$04(A1)
}

// The slot words from A2 to the end of the body's record belong to pieces that found no
// free slot: they are set to name no piece, so that no command reaches a record that is
// not that piece.
void final_boss_mark_missing() {
    for (u32 a = A2.l(); a < A0.l() + obj_record_size; a += 2) bus_write16(a, final_boss_no_piece);
}

}   // namespace

// $019D58 obj_final_boss: jumps to the routine of `routine`.
void obj_final_boss() {
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                         // MOVE.B  $24(A0),D0
    move_w(D0, mem_w(idx_w(final_boss_routine_table, D0)), 14);      // MOVE.W  final_boss_routine_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(final_boss_routine_table, D0)), 14);   // JMP     final_boss_routine_table(PC,D0.W)
}

// $019DCE final_boss_init: six records from the part tables, the slot itself first.
void final_boss_init() {
    lea(A2, final_boss_part_table, 8);               // LEA     final_boss_part_table(PC),A2
    lea(A3, final_boss_part_bytes, 8);               // LEA     final_boss_part_bytes(PC),A3
    movea_l(A1, A0, 4);                              // MOVEA.L A0,A1
    moveq(D1, final_boss_records - 1, 4);            // MOVEQ   #5,D1
    return jmp(entry::final_boss_init_record, 10);   // BRA.S   final_boss_init_record
}

// $019DDC final_boss_init_next: a later slot for the next part; without one the remaining
// records are skipped.
void final_boss_init_next() {
    if (jsr(entry::obj_find_free_after, 0x019DDC, 0x019DE2, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) return tail(entry::final_boss_create_arena);                // BNE.S   final_boss_create_arena
    return tail(entry::final_boss_init_record);                            // (falls into final_boss_init_record)
}

// $019DE4 final_boss_init_record: A1 = the record: position, art, routine, animation,
// level and sizes from the tables, camera frame 1, the body as its parent; the body
// counts as drawn until the next sprite-table build.
void final_boss_init_record() {
    move_b(mem_b(A1), obj_type_final_boss, 12);                    // MOVE.B  #$85,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(postinc(A2)), 16);             // MOVE.W  (A2)+,$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(postinc(A2)), 16);             // MOVE.W  (A2)+,$0C(A1)
    move_w(mem_w(A1 + obj_tile_base), mem_w(postinc(A2)), 16);     // MOVE.W  (A2)+,$02(A1)
    move_l(mem_l(A1 + obj_sprite_map), mem_l(postinc(A2)), 24);    // MOVE.L  (A2)+,$04(A1)
    move_b(mem_b(A1 + obj_routine), mem_b(postinc(A3)), 16);       // MOVE.B  (A3)+,$24(A1)
    move_b(mem_b(A1 + obj_anim_id), mem_b(postinc(A3)), 16);       // MOVE.B  (A3)+,$1C(A1)
    move_b(mem_b(A1 + obj_draw_level), mem_b(postinc(A3)), 16);    // MOVE.B  (A3)+,$18(A1)
    move_b(mem_b(A1 + obj_half_width), mem_b(postinc(A3)), 16);    // MOVE.B  (A3)+,$17(A1)
    move_b(mem_b(A1 + obj_half_height), mem_b(postinc(A3)), 16);   // MOVE.B  (A3)+,$16(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                     // MOVE.B  #4,$01(A1)
    bset(mem_b(A0 + obj_draw_flags), 7, 20);                       // BSET    #7,$01(A0)
    move_l(mem_l(A1 + boss_parent), A0, 16);                       // MOVE.L  A0,$34(A1)
    if (dbf(D1)) return tail(entry::final_boss_init_next);         // DBF     D1,final_boss_init_next
    return tail(entry::final_boss_create_arena);                   // (falls into final_boss_create_arena)
}

// $019E20 final_boss_create_arena: the emitter from the first free slot, then four
// pistons after it, their slot words kept in the body; the fight fields; then the body's
// routine in the same frame.
void final_boss_create_arena() {
    lea(A2, A0 + final_boss_emitter_slot, 8);                        // LEA     $36(A0),A2
    if (jsr(entry::obj_find_free, 0x019E24, 0x019E2A, 20)) return;   // JSR     (obj_find_free).L
    if (bne()) goto l_019E5A;                                        // BNE.S   l_019E5A
    move_b(mem_b(A1), obj_type_final_boss_emitter, 12);              // MOVE.B  #$86,(A1)
    move_w(mem_w(A2), A1, 8);                                        // MOVE.W  A1,(A2)
    move_l(mem_l(A1 + boss_parent), A0, 16);                         // MOVE.L  A0,$34(A1)
    lea(A2, A0 + final_boss_piston_slots, 8);                        // LEA     $38(A0),A2
    moveq(D2, 0, 4);                                                 // MOVEQ   #0,D2
    moveq(D1, final_boss_pistons - 1, 4);                            // MOVEQ   #3,D1
l_019E3E:
    if (jsr(entry::obj_find_free_after, 0x019E3E, 0x019E44, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) goto l_019E5A;                                              // BNE.S   l_019E5A
    move_w(mem_w(postinc(A2)), A1, 8);                                     // MOVE.W  A1,(A2)+
    move_b(mem_b(A1), obj_type_final_boss_piston, 12);                     // MOVE.B  #$84,(A1)
    move_l(mem_l(A1 + boss_parent), A0, 16);                               // MOVE.L  A0,$34(A1)
    move_b(mem_b(A1 + obj_variant), D2, 12);                               // MOVE.B  D2,$28(A1)
    add_w(D2, 2, 4);                                                       // ADDQ.W  #2,D2
    if (dbf(D1)) goto l_019E3E;                                            // DBF     D1,l_019E3E
l_019E5A:
    // (native only, not in the game: the slot words of the pieces that found no free slot are set to name no piece, so that no command reaches a record that is
    // not that piece; changes: memory $FFD000-$FFEFFF)
    if (kit_departs(true)) final_boss_mark_missing();
    move_w(mem_w(A0 + final_boss_state), 0, 16);                // MOVE.W  #0,$34(A0)
    move_b(mem_b(A0 + obj_touch_count), final_boss_hits, 16);   // MOVE.B  #8,$21(A0)
    move_w(mem_w(A0 + final_boss_cue), 0xFFFF, 16);             // MOVE.W  #-1,$30(A0)
    return tail(entry::final_boss_body);                        // (falls into final_boss_body)
}

// $01A264 final_boss_part_late_follower: goes with the body; shown still (script 7)
// until the body's last appearance, then animated with it, script 11 while it moves.
void final_boss_part_late_follower() {
    final_boss_load_body();
    final_boss_test_body_type();
    if (bne()) return tail(entry::obj_goto_delete_019D52);            // BNE.W   obj_goto_delete_019D52
    move_b(mem_b(A0 + obj_anim_id), 7, 16);                           // MOVE.B  #7,$1C(A0)
    cmp_b(mem_b(A1 + final_boss_state), final_boss_last_state, 16);   // CMPI.B  #12,$34(A1)
    if (blt()) return tail(entry::final_boss_part_show);              // BLT.S   final_boss_part_show
    tst_w(mem_w(A1 + obj_xvel), 12);                                  // TST.W   $10(A1)
    if (beq()) goto l_01A28A;                                         // BEQ.S   l_01A28A
    move_b(mem_b(A0 + obj_anim_id), 11, 16);                          // MOVE.B  #11,$1C(A0)
l_01A28A:
    lea(A1, boss1_anims, 12);                                      // LEA     (boss1_anims).L,A1
    if (jsr(entry::obj_animate, 0x01A290, 0x01A296, 20)) return;   // JSR     (obj_animate).L
    return tail(entry::final_boss_part_follow);                    // (falls into final_boss_part_follow)
}

// $01A296 final_boss_part_follow: the body's position, then shown.
void final_boss_part_follow() {
    final_boss_load_body();
    move_w(mem_w(A0 + obj_x), mem_w(A1 + obj_x), 20);   // MOVE.W  $08(A1),$08(A0)
    move_w(mem_w(A0 + obj_y), mem_w(A1 + obj_y), 20);   // MOVE.W  $0C(A1),$0C(A0)
    return tail(entry::final_boss_part_show);           // (falls into final_boss_part_show)
}

// $01A2A6 final_boss_part_show: the body's status and its facing as the flip bits, then
// queued for display.
void final_boss_part_show() {
    final_boss_load_body();
    move_b(D0, mem_b(A1 + obj_status), 12);        // MOVE.B  $22(A1),D0
    move_b(mem_b(A0 + obj_status), D0, 12);        // MOVE.B  D0,$22(A0)
    and_b(D0, 3, 8);                               // ANDI.B  #3,D0
    and_b(mem_b(A0 + obj_draw_flags), 0xFC, 20);   // ANDI.B  #$FC,$01(A0)
    or_b(mem_b(A0 + obj_draw_flags), D0, 16);      // OR.B    D0,$01(A0)
    return jmp(entry::obj_queue_display, 12);      // JMP     (obj_queue_display).L
}

// $01A2C6 final_boss_part_breakaway: frame 10 until the body's last appearance; then
// animated with the body's art (script 6), and after the body's last touch breaking
// away in explosions with its own art until it is off screen.
void final_boss_part_breakaway() {
    final_boss_load_body();
    final_boss_test_body_type();
    if (bne()) return tail(entry::obj_goto_delete_019D52);   // BNE.W   obj_goto_delete_019D52
    final_boss_test_body_map();
    if (beq()) goto l_01A2E4;                      // BEQ.S   l_01A2E4
    move_b(mem_b(A0 + obj_map_frame), 10, 16);     // MOVE.B  #10,$1A(A0)
    return jmp(entry::final_boss_part_show, 10);   // BRA.S   final_boss_part_show
l_01A2E4:
    tst_b(mem_b(A1 + obj_touch_count), 12);                                  // TST.B   $21(A1)
    if (bgt()) goto l_01A322;                                                // BGT.S   l_01A322
    tst_b(mem_b(A0 + obj_draw_flags), 12);                                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_019D52);                   // BPL.W   obj_goto_delete_019D52
    if (jsr(entry::boss_spawn_explosions, 0x01A2F2, 0x01A2F8, 20)) return;   // JSR     (boss_spawn_explosions).L
    move_b(mem_b(A0 + obj_draw_level), 2, 16);                               // MOVE.B  #2,$18(A0)
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                                  // MOVE.B  #0,$1C(A0)
    move_l(mem_l(A0 + obj_sprite_map), final_boss_break_map, 24);            // MOVE.L  #final_boss_break_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), final_boss_break_tile_base, 16);       // MOVE.W  #$3A0,$02(A0)
    lea(A1, final_boss_break_anims, 12);                                     // LEA     (final_boss_break_anims).L,A1
    if (jsr(entry::obj_animate, 0x01A318, 0x01A31E, 20)) return;             // JSR     (obj_animate).L
    return jmp(entry::final_boss_part_follow, 10);                           // BRA.W   final_boss_part_follow
l_01A322:
    move_b(mem_b(A0 + obj_anim_id), 6, 16);                        // MOVE.B  #6,$1C(A0)
    move_l(mem_l(A0 + obj_sprite_map), boss1_map, 24);             // MOVE.L  #boss1_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), boss1_tile_base, 16);        // MOVE.W  #$400,$02(A0)
    lea(A1, boss1_anims, 12);                                      // LEA     (boss1_anims).L,A1
    if (jsr(entry::obj_animate, 0x01A33C, 0x01A342, 20)) return;   // JSR     (obj_animate).L
    return jmp(entry::final_boss_part_follow, 10);                 // BRA.W   final_boss_part_follow
}

// $01A346 final_boss_part_fading: shown as it is until the body's last appearance; then
// with the body, one frame further every 20 frames, gone after frame 2.
// short by 20 bytes: $01A37A-$01A38D, after these instructions, are not translated; nothing
// runs in their place.
void final_boss_part_fading() {
    final_boss_load_body();
    final_boss_test_body_map();
    if (bne()) return tail(entry::final_boss_part_show);              // BNE.W   final_boss_part_show
    tst_b(mem_b(A0 + obj_anim_timer), 12);                            // TST.B   $1E(A0)
    if (bne()) goto l_01A362;                                         // BNE.S   l_01A362
    move_b(mem_b(A0 + obj_anim_timer), final_boss_fade_frames, 16);   // MOVE.B  #20,$1E(A0)
l_01A362:
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);                // SUBQ.B  #1,$1E(A0)
    if (bgt()) goto l_01A376;                                // BGT.S   l_01A376
    add_b(mem_b(A0 + obj_map_frame), 1, 16);                 // ADDQ.B  #1,$1A(A0)
    cmp_b(mem_b(A0 + obj_map_frame), 2, 16);                 // CMPI.B  #2,$1A(A0)
    if (bgt()) return tail(entry::obj_goto_delete_019D52);   // BGT.W   obj_goto_delete_019D52
l_01A376:
    return jmp(entry::final_boss_part_follow, 10);   // BRA.W   final_boss_part_follow
}

// $01A38E final_boss_part_fixed: frame 11 where it stands, gone once the player is at or
// right of it and it is off screen.
void final_boss_part_fixed() {
    move_b(mem_b(A0 + obj_map_frame), 11, 16);               // MOVE.B  #11,$1A(A0)
    move_w(D0, mem_w(abs_w(player_x)), 12);                  // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                        // SUB.W   $08(A0),D0
    if (bcs()) goto l_01A3A6;                                // BCS.S   l_01A3A6
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_019D52);   // BPL.W   obj_goto_delete_019D52
l_01A3A6:
    return jmp(entry::obj_queue_display, 12);   // JMP     (obj_queue_display).L
}

// $01A3AC final_boss_part_early: frame 0 with the body, gone once the body is in its last
// state with its last mapping.
// short by 2 bytes: $01A3D2-$01A3D3, after these instructions, are not translated; nothing
// runs in their place.
void final_boss_part_early() {
    final_boss_load_body();
    move_b(mem_b(A0 + obj_map_frame), 0, 16);                         // MOVE.B  #0,$1A(A0)
    cmp_b(mem_b(A1 + final_boss_state), final_boss_last_state, 16);   // CMPI.B  #12,$34(A1)
    if (bne()) return tail(entry::final_boss_part_show);              // BNE.W   final_boss_part_show
    final_boss_test_body_map();
    if (bne()) return tail(entry::final_boss_part_show);   // BNE.W   final_boss_part_show
    return jmp(entry::obj_goto_delete_019D52, 12);         // JMP     (obj_goto_delete_019D52).L
}

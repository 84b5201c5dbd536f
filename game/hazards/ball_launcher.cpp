// ball_launcher.cpp — the ball launcher ($00ED84-$00EE6F, with its routine table): looks
// for the player above it every 121 frames, sets off a hazard column, animates until the
// column ends, and waits again; variant 0 throws its creator and lasts one cycle.
#include "bus.h"
#include "hazards/hazard_balls.h"
#include "hazards/hazard_column.h"   // obj_hazard_column_range, the column's tables
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/block_door.h"
#include "platforms/push_block.h"

using namespace kit;

bool blauncher_creator_present(std::uint32_t creator) {
    creator &= 0xFFFFFFu;
    const std::uint32_t table = obj_table & 0xFFFFFFu;
    if (creator < table || creator >= (obj_table_end & 0xFFFFFFu)) return false;
    if ((creator - table) % obj_record_size != 0) return false;
    const std::uint32_t type = bus_read8(creator + obj_id);
    if (type == 0) return false;
    return bus_read32(obj_code_table + 4 * type) == entry::obj_push_block.addr;
}

// $00ED84 obj_ball_launcher: the routine through the table, then the hazard column's
// range test.
void obj_ball_launcher() {
    moveq(D0, 0, 4);                                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                            // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(blauncher_routines, D0)), 14);                               // MOVE.W blauncher_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(blauncher_routines, D1)), 0x00ED8E, 0x00ED92, 22)) return;   // JSR     blauncher_routines(PC,D1.W)
    return jmp(entry::obj_hazard_column_range, 10);                                     // BRA.W   obj_hazard_column_range
}

// $00EDA2 obj_ball_launcher_init: drawing fields and the look period; then the wait.
void obj_ball_launcher_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), launcher_column_map, 24);       // MOVE.L  #launcher_column_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), blauncher_tile_base, 16);        // MOVE.W  #$E3A8,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                         // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                         // MOVE.B  #1,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x38, 16);                      // MOVE.B  #$38,$19(A0)
    move_w(mem_w(A0 + blauncher_reload), blauncher_look_period, 16);   // MOVE.W  #120,$34(A0)
    return tail(entry::obj_ball_launcher_wait);                        // (falls into the wait)
}

// $00EDCC obj_ball_launcher_wait: when the countdown passes 0 it restarts, and a player
// above the launcher by 1 to $170 pixels makes it fire in the next frame.
void obj_ball_launcher_wait() {
    sub_w(mem_w(A0 + blauncher_timer), 1, 16);                               // SUBQ.W  #1,$32(A0)
    if (bpl()) goto l_done;                                                  // BPL.S   l_done
    move_w(mem_w(A0 + blauncher_timer), mem_w(A0 + blauncher_reload), 20);   // MOVE.W  $34(A0),$32(A0)
    move_w(D0, mem_w(abs_w(player_y)), 12);                                  // MOVE.W  (player_y).W,D0
    move_w(D1, mem_w(A0 + obj_y), 12);                                       // MOVE.W  $0C(A0),D1
    cmp_w(D0, D1, 4);                                                        // CMP.W   D1,D0
    if (bcc()) goto l_done;                                                  // BCC.S   l_done
    sub_w(D1, blauncher_window, 8);                                          // SUBI.W  #$170,D1
    cmp_w(D0, D1, 4);                                                        // CMP.W   D1,D0
    if (bcs()) goto l_done;                                                  // BCS.S   l_done
    add_b(mem_b(A0 + obj_routine), 2, 16);                                   // ADDQ.B  #2,$24(A0)
l_done:                                                                      // $00EDF0
    return rts();                                                            // RTS
}

// $00EDF2 obj_ball_launcher_fire: a hazard column in a free slot after this one, pointing
// back here; the firing animation (1 for the companion, which throws its creator up; 4
// otherwise), then the animate routine.
void obj_ball_launcher_fire() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                 // ADDQ.B  #2,$24(A0)
    if (jsr(entry::obj_find_free_after, 0x00EDF6, 0x00EDFC, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) goto l_firing_anim;                                         // BNE.S   l_firing_anim
    move_b(mem_b(A1), obj_id_hazard_column, 12);                           // MOVE.B  #$4D,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_variant), mem_b(A0 + obj_variant), 20);          // MOVE.B  $28(A0),$28(A1)
    move_l(mem_l(A1 + obj_parent), A0, 16);                                // MOVE.L  A0,$3C(A1)
l_firing_anim:                                                             // $00EE18
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                                // MOVE.B  #1,$1C(A0)
    tst_b(mem_b(A0 + obj_variant), 12);                                    // TST.B   $28(A0)
    if (bne()) goto l_not_companion;                                       // BNE.S   l_not_companion
    movea_l(A1, mem_l(A0 + blauncher_creator), 16);                        // MOVEA.L $3C(A0),A1
    // (native only, not in the game: only a creator still in its slot is thrown (the game wrote into any record there); changes: flow -> l_kept, flags,
    // memory $FFCFC0-$FFF03F, D1)
    if (kit_departs(!blauncher_creator_present(A1.l()))) goto l_kept;
    bset(mem_b(A1 + obj_status), player_status_in_air, 20);   // BSET    #1,$22(A1)
    move_w(mem_w(A1 + obj_yvel), blauncher_throw_yvel, 16);   // MOVE.W  #-$580,$12(A1)
l_thrown:                                                     // $00EE34
    return jmp(entry::obj_ball_launcher_animate, 10);         // BRA.S   obj_ball_launcher_animate
l_kept:
    // (native only, not in the game: the creator gone, as above; the two writes' time is charged all the same; changes: flow -> l_thrown)
    charge(20 + 16);   // stands for: BSET #1,$22(A1); MOVE.W #-$580,$12(A1)
    goto l_thrown;
l_not_companion:                                        // $00EE36
    move_b(mem_b(A0 + obj_anim_id), 4, 16);             // MOVE.B  #4,$1C(A0)
    return jmp(entry::obj_ball_launcher_animate, 10);   // BRA.S   obj_ball_launcher_animate
}

// $00EE3E obj_ball_launcher_after_fire: the companion keeps animating; a repeating
// launcher goes on to routine 8 without being drawn this frame.
void obj_ball_launcher_after_fire() {
    tst_b(mem_b(A0 + obj_variant), 12);                         // TST.B   $28(A0)
    if (beq()) return tail(entry::obj_ball_launcher_animate);   // BEQ.S   obj_ball_launcher_animate
    add_b(mem_b(A0 + obj_routine), 2, 16);                      // ADDQ.B  #2,$24(A0)
    return rts();                                               // RTS
}

// $00EE4A obj_ball_launcher_animate: animated and queued for display.
void obj_ball_launcher_animate() {
    lea(A1, launcher_column_anims, 8);                                   // LEA     launcher_column_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00EE4E, 0x00EE54, 20)) return;         // JSR     (obj_animate).L
    if (jsr(entry::obj_queue_display, 0x00EE54, 0x00EE58, 18)) return;   // BSR.W   obj_queue_display
    return rts();                                                        // RTS
}

// $00EE5A obj_ball_launcher_reset: back to waiting; the companion deletes itself.
void obj_ball_launcher_reset() {
    move_b(mem_b(A0 + obj_anim_id), 0, 16);      // MOVE.B  #0,$1C(A0)
    move_b(mem_b(A0 + obj_routine), 2, 16);      // MOVE.B  #2,$24(A0)
    tst_b(mem_b(A0 + obj_variant), 12);          // TST.B   $28(A0)
    if (beq()) return tail(entry::obj_delete);   // BEQ.W   obj_delete
    return rts();                                // RTS
}

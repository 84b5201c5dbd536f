// shot_spawner.cpp — the shot spawner and its shots ($0121E8-$012317, the mappings
// follow): a fixed launcher that fires a harmful shot of its own type every shot_period
// frames while it is on screen, and the shot, which flies 2 pixels a frame to the left
// (or right when x-flipped) until its wall probe is inside a wall.
#include "hazards/shot_spawner.h"
#include "bus.h"
#include "game_ram.h"   // level_frames_lo
#include "kit.h"
#include "m68k.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"     // wall probes
#include "system/services.h"   // snd_request_b

using namespace kit;

// $0121E8 obj_shot_spawner: the routine for `routine` (0, 2 the launcher, 4, 6 the shot),
// then display or despawn on the object's own x.
void obj_shot_spawner() {
    moveq(D0, 0, 4);                                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(shot_routines, D0)), 14);                               // MOVE.W  shot_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(shot_routines, D1)), 0x0121F2, 0x0121F6, 22)) return;   // JSR     shot_routines(PC,D1.W)
    // (native only, not in the game: a shot that its wall probe deleted ends its frame here: the cleared slot is not tested against the camera again; changes:
    // flow -> return, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFEFFF, memory $FFFC00-$FFFCFF, D0-D1, A1-A2)
    if (kit_departs(bus_read8(A0.l() + obj_id) == 0)) return rts(0);
    return jmp(entry::obj_display_or_despawn, 10);   // BRA.W   obj_display_or_despawn
}

// $01220A obj_shot_spawner_init: drawing fields, the period from shot_period_table (also
// the first countdown), and variant & $F.
void obj_shot_spawner_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                      // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), shot_map, 24);                           // MOVE.L  #shot_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), shot_spawner_tile_base, 16);              // MOVE.W  #$42E9,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                                    // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                                  // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                               // MOVE.B  #$10,$19(A0)
    move_b(D0, mem_b(A0 + obj_variant), 12);                                    // MOVE.B  $28(A0),D0
    and_w(D0, 0x0F, 8);                                                         // ANDI.W  #$F,D0
    move_b(mem_b(A0 + shot_period), mem_b(idx_w(shot_period_table, D0)), 22);   // MOVE.B  shot_period_table(PC,D0.W),$1F(A0)
    move_b(mem_b(A0 + obj_anim_timer), mem_b(A0 + shot_period), 20);            // MOVE.B  $1F(A0),$1E(A0)
    and_b(mem_b(A0 + obj_variant), 0x0F, 20);                                   // ANDI.B  #$F,$28(A0)
    return tail(entry::obj_shot_spawner_fire);                                  // (falls into the launcher's routine)
}

// $012248 obj_shot_spawner_fire: when the countdown runs out it restarts from the period,
// and an on-screen launcher with a free slot there makes a shot (type $62, routine 4) at
// its position with its draw flags and status.
void obj_shot_spawner_fire() {
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);                              // SUBQ.B  #1,$1E(A0)
    if (bne()) goto l_012282;                                              // BNE.S   l_012282
    move_b(mem_b(A0 + obj_anim_timer), mem_b(A0 + shot_period), 20);       // MOVE.B  $1F(A0),$1E(A0)
    if (jsr(entry::obj_check_on_screen, 0x012254, 0x012258, 18)) return;   // BSR.W   obj_check_on_screen
    if (bne()) goto l_012282;                                              // BNE.S   l_012282
    if (jsr(entry::obj_find_free, 0x01225A, 0x012260, 20)) return;         // JSR     (obj_find_free).L
    if (bne()) goto l_012282;                                              // BNE.S   l_012282
    move_b(mem_b(A1 + obj_id), obj_id_shot_spawner, 12);                   // MOVE.B  #$62,(A1)
    add_b(mem_b(A1 + obj_routine), 4, 16);                                 // ADDQ.B  #4,$24(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_draw_flags), mem_b(A0 + obj_draw_flags), 20);    // MOVE.B  $01(A0),$01(A1)
    move_b(mem_b(A1 + obj_status), mem_b(A0 + obj_status), 20);            // MOVE.B  $22(A0),$22(A1)
l_012282:
    return rts();   // RTS
}

// $012284 obj_shot_spawner_shot_init: the shot's size, drawing fields and harmful touch,
// 8 pixels lower, 2 pixels a frame toward its facing, and the firing sound.
void obj_shot_spawner_shot_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                     // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_half_height), 8, 16);                // MOVE.B  #8,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 8, 16);                 // MOVE.B  #8,$17(A0)
    move_l(mem_l(A0 + obj_sprite_map), shot_map, 24);          // MOVE.L  #shot_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), shot_tile_base, 16);     // MOVE.W  #$2E9,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                   // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                 // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), shot_touch_type, 16);   // MOVE.B  #$98,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                 // MOVE.B  #8,$19(A0)
    move_b(mem_b(A0 + obj_map_frame), 2, 16);                  // MOVE.B  #2,$1A(A0)
    add_w(mem_w(A0 + obj_y), 8, 16);                           // ADDQ.W  #8,$0C(A0)
    move_w(mem_w(A0 + obj_xvel), shot_speed, 16);              // MOVE.W  #$200,$10(A0)
    btst(mem_b(A0 + obj_status), status_xflip, 16);            // BTST    #0,$22(A0)
    if (bne()) goto l_0122D6;                                  // BNE.S   l_0122D6
    neg_w(mem_w(A0 + obj_xvel), 16);                           // NEG.W   $10(A0)
l_0122D6:
    move_w(D0, sound_shot, 8);                                       // MOVE.W  #$AE,D0
    if (jsr(entry::snd_request_b, 0x0122DA, 0x0122E0, 20)) return;   // JSR     (snd_request_b).L
    return tail(entry::obj_shot_spawner_shot_fly);                   // (falls into the flight)
}

// $0122E0 obj_shot_spawner_shot_fly: the picture alternates every 8 level frames; the shot
// moves, and a wall probe 8 pixels ahead inside a wall deletes it.
void obj_shot_spawner_shot_fly() {
    move_b(D0, mem_b(abs_w(level_frames_lo)), 12);   // MOVE.B  (level_frames_lo).W,D0
    and_b(D0, 7, 8);                                 // ANDI.B  #7,D0
    if (bne()) goto l_0122F0;                        // BNE.S   l_0122F0
    bchg(mem_b(A0 + obj_map_frame), 0, 20);          // BCHG    #0,$1A(A0)
l_0122F0:
    if (jsr(entry::obj_move, 0x0122F0, 0x0122F4, 18)) return;                 // BSR.W   obj_move
    btst(mem_b(A0 + obj_status), status_xflip, 16);                           // BTST    #0,$22(A0)
    if (bne()) goto l_01230A;                                                 // BNE.S   l_01230A
    moveq(D3, -8, 4);                                                         // MOVEQ   #-8,D3
    if (jsr(entry::obj_wall_distance_left, 0x0122FE, 0x012302, 18)) return;   // BSR.W   obj_wall_distance_left
    tst_w(D1, 4);                                                             // TST.W   D1
    if (bmi()) return tail(entry::obj_delete);                                // BMI.W   obj_delete
    return rts();                                                             // RTS
l_01230A:
    moveq(D3, 8, 4);                                                           // MOVEQ   #8,D3
    if (jsr(entry::obj_wall_distance_right, 0x01230C, 0x012310, 18)) return;   // BSR.W   obj_wall_distance_right
    return tail(entry::obj_shot_spawner_shot_hit_right);                       // (falls into the right-hand result)
}

// $012310 obj_shot_spawner_shot_hit_right: a right-hand probe inside a wall deletes the shot.
void obj_shot_spawner_shot_hit_right() {
    tst_w(D1, 4);                                // TST.W   D1
    if (bmi()) return tail(entry::obj_delete);   // BMI.W   obj_delete
    return rts();                                // RTS
}

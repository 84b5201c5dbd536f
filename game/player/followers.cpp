// followers.cpp — the shield and the invincibility stars ($38), the player double and the
// water splash (8): small objects drawn at the player's position, along its recorded
// path, or on the water line where the player crossed it.
#include "game_ram.h"   // power_shield, power_invincible, plc
#include "kit.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player_followers.h"
#include "player/player_frame.h"
#include "system/services.h"

using namespace kit;

namespace {

// x, y and status taken from the player.
void follower_on_player() {
    move_w(mem_w(A0 + obj_x), mem_w(abs_w(player_x)), 20);             // MOVE.W  (player_x).W,8(A0)
    move_w(mem_w(A0 + obj_y), mem_w(abs_w(player_y)), 20);             // MOVE.W  (player_y).W,$C(A0)
    move_b(mem_b(A0 + obj_status), mem_b(abs_w(player_status)), 20);   // MOVE.B  (player_status).W,$22(A0)
}

}   // namespace

// $014158 obj_shield_stars: routine 0 init, 2 the shield, 4 a star.
void obj_shield_stars() {
    moveq(D0, 0, 4);                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                           // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(shield_stars_routine_table, D0)), 14);      // MOVE.W  shield_stars_routine_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(shield_stars_routine_table, D1)), 14);   // JMP     shield_stars_routine_table(PC,D1.W)
}

// $01416C shield_stars_init: the drawing fields; anim_id 0 is the shield (routine 2), any
// other a star (routine 4). Nothing is drawn in this frame.
void shield_stars_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), shield_stars_map_table, 24);   // MOVE.L  #shield_stars_map_table,4(A0)
    move_b(mem_b(A0 + obj_draw_flags), follower_draw_flags, 16);      // MOVE.B  #4,1(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                        // MOVE.B  #1,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                     // MOVE.B  #$10,$19(A0)
    tst_b(mem_b(A0 + obj_anim_id), 12);                               // TST.B   $1C(A0)
    if (bne()) goto l_star;                                           // BNE.S   l_star
    move_w(mem_w(A0 + obj_tile_base), shield_tile_base, 16);          // MOVE.W  #$541,2(A0)
    return rts();                                                     // RTS
l_star:                                                               // $014198
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_tile_base), star_tile_base, 16);            // MOVE.W  #$55C,2(A0)
    return rts();                                                     // RTS
}

// $0141A4 shield_follow: hidden and still while the stars run; deleted once the shield
// is gone; otherwise on the player, animated and queued.
void shield_follow() {
    tst_b(mem_b(abs_w(power_invincible)), 12);   // TST.B   (power_invincible).W
    if (bne()) goto l_hidden;                    // BNE.S   l_hidden
    tst_b(mem_b(abs_w(power_shield)), 12);       // TST.B   (power_shield).W
    if (beq()) goto l_delete;                    // BEQ.S   l_delete
    follower_on_player();
    lea(A1, shield_stars_anim_table, 12);                          // LEA     (shield_stars_anim_table).L,A1
    if (jsr(entry::obj_animate, 0x0141C8, 0x0141CE, 20)) return;   // JSR     (obj_animate).L
    return jmp(entry::obj_queue_display, 12);                      // JMP     (obj_queue_display).L
l_hidden:                                                          // $0141D4
    return rts();                                                  // RTS
l_delete:                                                          // $0141D6
    return jmp(entry::obj_delete, 12);                             // JMP     (obj_delete).L
}

// $0141DC stars_follow: a position of player_history, (anim_id - 1) * 6 + star_phase / 4
// entries older than the newest; star_phase steps 0-$14 by 4, so the star holds one
// position for 6 frames and then jumps 6 ahead. Deleted when the invincibility ends.
void stars_follow() {
    tst_b(mem_b(abs_w(power_invincible)), 12);                         // TST.B   (power_invincible).W
    if (beq()) return tail(entry::obj_goto_delete_01424E);             // BEQ.S   obj_goto_delete_01424E
    move_w(D0, mem_w(abs_w(player_history_index)), 12);                // MOVE.W  (player_history_index).W,D0
    move_b(D1, mem_b(A0 + obj_anim_id), 12);                           // MOVE.B  $1C(A0),D1
    sub_b(D1, 1, 4);                                                   // SUBQ.B  #1,D1
    lsl_b(D1, 3, 12);                                                  // LSL.B   #3,D1
    move_b(D2, D1, 4);                                                 // MOVE.B  D1,D2
    add_b(D1, D1, 4);                                                  // ADD.B   D1,D1
    add_b(D1, D2, 4);                                                  // ADD.B   D2,D1
    add_b(D1, 4, 4);                                                   // ADDQ.B  #4,D1
    sub_b(D0, D1, 4);                                                  // SUB.B   D1,D0
    move_b(D1, mem_b(A0 + obj_star_phase), 12);                        // MOVE.B  $30(A0),D1
    sub_b(D0, D1, 4);                                                  // SUB.B   D1,D0
    add_b(D1, 4, 4);                                                   // ADDQ.B  #4,D1
    cmp_b(D1, star_phase_end, 8);                                      // CMPI.B  #$18,D1
    if (bcs()) goto l_store;                                           // BCS.S   l_store
    moveq(D1, 0, 4);                                                   // MOVEQ   #0,D1
l_store:                                                               // $014208
    move_b(mem_b(A0 + obj_star_phase), D1, 12);                        // MOVE.B  D1,$30(A0)
    lea(A1, abs_w(player_history), 8);                                 // LEA     (player_history).W,A1
    lea(A1, idx_w(A1, D0), 12);                                        // LEA     (A1,D0.W),A1
    move_w(mem_w(A0 + obj_x), mem_w(postinc(A1)), 16);                 // MOVE.W  (A1)+,8(A0)
    move_w(mem_w(A0 + obj_y), mem_w(postinc(A1)), 16);                 // MOVE.W  (A1)+,$C(A0)
    move_b(mem_b(A0 + obj_status), mem_b(abs_w(player_status)), 20);   // MOVE.B  (player_status).W,$22(A0)
    lea(A1, shield_stars_anim_table, 12);                              // LEA     (shield_stars_anim_table).L,A1
    // short by 26 bytes: $014228-$014241, between the steps above and the call to
    // obj_animate, are not translated; nothing runs in their place
    [[maybe_unused]] l_animate:;                                   // $014242
    if (jsr(entry::obj_animate, 0x014242, 0x014248, 20)) return;   // JSR     (obj_animate).L
    return jmp(entry::obj_queue_display, 12);                      // JMP     (obj_queue_display).L
}

// $014254 obj_player_double: routine 0 init, 2 the animation, 4 the wait.
void obj_player_double() {
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                            // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(player_double_routine_table, D0)), 14);      // MOVE.W  player_double_routine_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(player_double_routine_table, D1)), 14);   // JMP     player_double_routine_table(PC,D1.W)
}

// $014268 player_double_init: waits while a pattern-load cue is pending, then sets its
// drawing fields and the restore wait and starts the animation in the same frame.
void player_double_init() {
    tst_l(mem_l(abs_w(plc)), 16);                                       // TST.L   (plc).W
    if (beq()) goto l_start;                                            // BEQ.S   l_start
    return rts();                                                       // RTS
l_start:                                                                // $014270
    add_b(mem_b(A0 + obj_routine), 2, 16);                              // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), player_double_map_table, 24);    // MOVE.L  #player_double_map_table,4(A0)
    move_b(mem_b(A0 + obj_draw_flags), follower_draw_flags, 16);        // MOVE.B  #4,1(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                          // MOVE.B  #1,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), double_draw_width, 16);          // MOVE.B  #$38,$19(A0)
    move_w(mem_w(A0 + obj_tile_base), shield_tile_base, 16);            // MOVE.W  #$541,2(A0)
    move_w(mem_w(A0 + obj_restore_timer), double_restore_frames, 16);   // MOVE.W  #$78,$30(A0)
    return tail(entry::player_double_follow);                           // (falls into the animation)
}

// $01429A player_double_follow: on the player and animated; the first frame that shows
// mapping frame 2 takes the player out of the object loop (sound $A8).
void player_double_follow() {
    follower_on_player();
    lea(A1, player_double_anim_table, 12);                           // LEA     (player_double_anim_table).L,A1
    if (jsr(entry::obj_animate, 0x0142B2, 0x0142B8, 20)) return;     // JSR     (obj_animate).L
    cmp_b(mem_b(A0 + obj_map_frame), double_vanish_frame, 16);       // CMPI.B  #2,$1A(A0)
    if (bne()) goto l_show;                                          // BNE.S   l_show
    tst_b(mem_b(abs_w(obj0 + obj_id)), 12);                          // TST.B   (obj0).W
    if (beq()) goto l_show;                                          // BEQ.S   l_show
    move_b(mem_b(abs_w(obj0 + obj_id)), 0, 16);                      // MOVE.B  #0,(obj0).W
    move_w(D0, sound_player_vanish, 8);                              // MOVE.W  #$A8,D0
    if (jsr(entry::snd_request_b, 0x0142D0, 0x0142D6, 20)) return;   // JSR     (snd_request_b).L
l_show:                                                              // $0142D6
    return jmp(entry::obj_queue_display, 12);                        // JMP     (obj_queue_display).L
}

// $0142DC player_double_restore: unseen for restore_timer frames, then the player back in
// the object loop and the double deleted.
void player_double_restore() {
    sub_w(mem_w(A0 + obj_restore_timer), 1, 16);              // SUBQ.W  #1,$30(A0)
    if (beq()) goto l_restore;                                // BEQ.S   l_restore
    return rts();                                             // RTS
l_restore:                                                    // $0142E4
    move_b(mem_b(abs_w(obj0 + obj_id)), obj_id_player, 16);   // MOVE.B  #1,(obj0).W
    return jmp(entry::obj_delete, 12);                        // JMP     (obj_delete).L
}

// $0142F0 obj_water_splash: routine 0 init, 2 the animation, 4 delete.
void obj_water_splash() {
    moveq(D0, 0, 4);                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                           // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(water_splash_routine_table, D0)), 14);      // MOVE.W  water_splash_routine_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(water_splash_routine_table, D1)), 14);   // JMP     water_splash_routine_table(PC,D1.W)
}

// $014304 water_splash_init: the drawing fields and the player's x, kept from now on.
void water_splash_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), water_splash_map_table, 24);   // MOVE.L  #water_splash_map_table,4(A0)
    or_b(mem_b(A0 + obj_draw_flags), follower_draw_flags, 20);        // ORI.B   #4,1(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                        // MOVE.B  #1,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                     // MOVE.B  #$10,$19(A0)
    move_w(mem_w(A0 + obj_tile_base), splash_tile_base, 16);          // MOVE.W  #$4259,2(A0)
    move_w(mem_w(A0 + obj_x), mem_w(abs_w(player_x)), 20);            // MOVE.W  (player_x).W,8(A0)
    return tail(entry::water_splash_follow);                          // (falls into the animation)
}

// $01432E water_splash_follow: on the water line, animated; its script ends by advancing
// to routine 4, which deletes it.
void water_splash_follow() {
    move_w(mem_w(A0 + obj_y), mem_w(abs_w(split_height)), 20);     // MOVE.W  (split_height).W,$C(A0)
    lea(A1, water_splash_anim_table, 12);                          // LEA     (water_splash_anim_table).L,A1
    if (jsr(entry::obj_animate, 0x01433A, 0x014340, 20)) return;   // JSR     (obj_animate).L
    return jmp(entry::obj_queue_display, 12);                      // JMP     (obj_queue_display).L
}

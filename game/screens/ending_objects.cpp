// ending_objects.cpp — the objects of the ending scene: the ending figure (type $87,
// $0053E2-$005515, its animation scripts follow), the circling special items (type $88,
// $00553C-$005615) and the banner (type $89, $005616-$00567B, ending at the shared
// display stub).
#include "game_ram.h"   // collected_count, game_mode, gm_credits, level_restart
#include "kit.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/credits.h"
#include "system/services.h"   // the cue and decompress routines
#include "system/startup.h"

using namespace kit;

// $0053E2 obj_ending_player: the routine by `routine2`, then always displayed.
void obj_ending_player() {
    moveq(D0, 0, 4);                                                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                               // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(ending_player_routines, D0)), 14);                               // MOVE.W  ending_player_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(ending_player_routines, D1)), 0x0053EC, 0x0053F0, 22)) return;   // JSR     ending_player_routines(PC,D1.W)
    return jmp(entry::obj_queue_display, 12);                                               // JMP     (obj_queue_display).l
}

// $00540A ending_player_start: with all six items the figure takes its own art; without
// them it keeps the player's last pose for 216 frames and goes straight to the show.
void ending_player_start() {
    cmp_b(mem_b(abs_w(collected_count)), special_items, 16);        // CMPI.B  #special_items,(collected_count).w
    if (beq()) return tail(entry::ending_player_setup);             // BEQ.S   ending_player_setup
    add_b(mem_b(A0 + obj_routine2), ending_no_items_routine, 20);   // ADDI.B  #ending_no_items_routine,$25(A0)
    move_w(mem_w(A0 + ending_wait), ending_no_items_frames, 16);    // MOVE.W  #ending_no_items_frames,$30(A0)
    return rts();                                                   // RTS
}

// $005420 ending_player_setup: the figure's mappings and art, in level coordinates, frame
// 0, then 80 frames of that pose.
void ending_player_setup() {
    add_b(mem_b(A0 + obj_routine2), 2, 16);                           // ADDQ.B  #2,$25(A0)
    move_l(mem_l(A0 + obj_sprite_map), ending_player_mappings, 24);   // MOVE.L  #ending_player_mappings,4(A0)
    move_w(mem_w(A0 + obj_tile_base), ending_player_tile_base, 16);   // MOVE.W  #ending_player_tile_base,2(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                        // MOVE.B  #4,1(A0)
    clr_b(mem_b(A0 + obj_status), 16);                                // CLR.B   $22(A0)
    move_b(mem_b(A0 + obj_draw_level), 2, 16);                        // MOVE.B  #2,$18(A0)
    move_b(mem_b(A0 + obj_map_frame), 0, 16);                         // MOVE.B  #0,$1A(A0)
    move_w(mem_w(A0 + ending_wait), ending_pose_frames, 16);          // MOVE.W  #ending_pose_frames,$30(A0)
    return tail(entry::ending_player_call_items);                     // (falls into ending_player_call_items)
}

// $00544E ending_player_call_items: at the end of the wait, animation 0 from its start
// and the items object in slot 16.
void ending_player_call_items() {
    sub_w(mem_w(A0 + ending_wait), 1, 16);                        // SUBQ.W  #1,$30(A0)
    if (bne()) return tail(entry::game_shared_rts_005464);        // BNE.S   game_shared_rts_005464
    add_b(mem_b(A0 + obj_routine2), 2, 16);                       // ADDQ.B  #2,$25(A0)
    move_w(mem_w(A0 + obj_anim_id), 1, 16);                       // MOVE.W  #1,$1C(A0)
    move_b(mem_b(abs_w(obj_slot_16)), obj_id_ending_items, 16);   // MOVE.B  #obj_id_ending_items,(obj_slot_16).w
    return tail(entry::game_shared_rts_005464);                   // (falls into game_shared_rts_005464)
}

// $005466 ending_player_wait_circle: once the items' circle has its full radius, the
// white flash starts and lasts 90 frames.
void ending_player_wait_circle() {
    cmp_w(mem_w(obj_slot_16_radius), ending_items_full, 20);    // CMPI.W  #ending_items_full,(obj_slot_16_radius).l
    if (bne()) return tail(entry::game_shared_rts_005464);      // BNE.S   game_shared_rts_005464
    move_w(mem_w(abs_w(level_restart)), 1, 16);                 // MOVE.W  #1,(level_restart).w
    move_w(mem_w(A0 + ending_wait), ending_flash_frames, 16);   // MOVE.W  #ending_flash_frames,$30(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);                     // ADDQ.B  #2,$25(A0)
    return rts();                                               // RTS
}

// $005482 ending_player_clear_slots: at the end of the flash, slots 16-31 are cleared.
void ending_player_clear_slots() {
    sub_w(mem_w(A0 + ending_wait), 1, 16);                   // SUBQ.W  #1,$30(A0)
    if (bne()) return tail(entry::game_shared_rts_0054AC);   // BNE.S   game_shared_rts_0054AC
    lea(A1, abs_w(obj_slot_16), 8);                          // LEA     (obj_slot_16).w,A1
    move_w(D1, ending_clear_longs, 8);                       // MOVE.W  #ending_clear_longs,D1
    return tail(entry::ending_player_clear_loop);            // (falls into ending_player_clear_loop)
}

// $005490 ending_player_clear_loop: D1 + 1 longs cleared from A1; the flash ends,
// animation 1, then 60 frames.
void ending_player_clear_loop() {
l_005490:
    clr_l(mem_l(postinc(A1)), 20);                                    // CLR.L   (A1)+
    if (dbf(D1)) goto l_005490;                                       // DBF     D1,l_005490
    move_w(mem_w(abs_w(level_restart)), 1, 16);                       // MOVE.W  #1,(level_restart).w
    add_b(mem_b(A0 + obj_routine2), 2, 16);                           // ADDQ.B  #2,$25(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                           // MOVE.B  #1,$1C(A0)
    move_w(mem_w(A0 + ending_wait), ending_banner_call_frames, 16);   // MOVE.W  #ending_banner_call_frames,$30(A0)
    return tail(entry::game_shared_rts_0054AC);                       // (falls into game_shared_rts_0054AC)
}

// $0054AE ending_player_wait_banner: at the end of the wait, animation 2, the banner,
// then 180 frames.
void ending_player_wait_banner() {
    sub_w(mem_w(A0 + ending_wait), 1, 16);                         // SUBQ.W  #1,$30(A0)
    if (bne()) return tail(entry::game_shared_rts_0054CA);         // BNE.S   game_shared_rts_0054CA
    add_b(mem_b(A0 + obj_routine2), 2, 16);                        // ADDQ.B  #2,$25(A0)
    move_w(mem_w(A0 + ending_wait), ending_show_frames, 16);       // MOVE.W  #ending_show_frames,$30(A0)
    move_b(mem_b(A0 + obj_anim_id), 2, 16);                        // MOVE.B  #2,$1C(A0)
    move_b(mem_b(abs_w(obj_slot_16)), obj_id_ending_banner, 16);   // MOVE.B  #obj_id_ending_banner,(obj_slot_16).w
    return tail(entry::game_shared_rts_0054CA);                    // (falls into game_shared_rts_0054CA)
}

// $0054CC ending_player_animate: the figure's script; its routine advance moves it on.
void ending_player_animate() {
    lea(A1, ending_player_anims, 12);     // LEA     (ending_player_anims).l,A1
    return jmp(entry::obj_animate, 12);   // JMP     (obj_animate).l
}

// $0054D8 ending_player_show: at the end of the wait, the figure's own art with frame 5
// and animation 2, and the banner.
void ending_player_show() {
    sub_w(mem_w(A0 + ending_wait), 1, 16);                            // SUBQ.W  #1,$30(A0)
    if (bne()) return tail(entry::game_shared_rts_005514);            // BNE.S   game_shared_rts_005514
    add_b(mem_b(A0 + obj_routine2), 2, 16);                           // ADDQ.B  #2,$25(A0)
    move_l(mem_l(A0 + obj_sprite_map), ending_player_mappings, 24);   // MOVE.L  #ending_player_mappings,4(A0)
    move_w(mem_w(A0 + obj_tile_base), ending_player_tile_base, 16);   // MOVE.W  #ending_player_tile_base,2(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                        // MOVE.B  #4,1(A0)
    clr_b(mem_b(A0 + obj_status), 16);                                // CLR.B   $22(A0)
    move_b(mem_b(A0 + obj_draw_level), 2, 16);                        // MOVE.B  #2,$18(A0)
    move_b(mem_b(A0 + obj_map_frame), ending_show_frame, 16);         // MOVE.B  #ending_show_frame,$1A(A0)
    move_b(mem_b(A0 + obj_anim_id), 2, 16);                           // MOVE.B  #2,$1C(A0)
    move_b(mem_b(abs_w(obj_slot_16)), obj_id_ending_banner, 16);      // MOVE.B  #obj_id_ending_banner,(obj_slot_16).w
    return jmp(entry::ending_player_animate, 10);                     // BRA.S   ending_player_animate
}

// $00553C obj_ending_special_items: the routine by `routine`, then displayed (the waiting
// object drops this return).
void obj_ending_special_items() {
    moveq(D0, 0, 4);                                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(ending_items_routines, D0)), 14);                               // MOVE.W  ending_items_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(ending_items_routines, D1)), 0x005546, 0x00554A, 22)) return;   // JSR     ending_items_routines(PC,D1.W)
    return jmp(entry::obj_queue_display, 12);                                              // JMP     (obj_queue_display).l
}

// $005554 ending_items_wait: the items appear when the figure shows frame 2; until then
// the object is not displayed.
void ending_items_wait() {
    cmp_b(mem_b(abs_w(ending_figure_frame)), ending_items_call_frame, 16);   // CMPI.B  #ending_items_call_frame,(ending_figure_frame).w
    if (beq()) return tail(entry::ending_items_create);                      // BEQ.S   ending_items_create
    add_l(A7, 4, 8);                                                         // ADDQ.L  #4,SP
    return rts();                                                            // RTS
}

// $005560 ending_items_create: the circle's centre at the figure.
void ending_items_create() {
    move_w(mem_w(A0 + obj_x), mem_w(abs_w(player_x)), 20);   // MOVE.W  (player_x).w,8(A0)
    move_w(mem_w(A0 + obj_y), mem_w(abs_w(player_y)), 20);   // MOVE.W  (player_y).w,$C(A0)
    movea_l(A1, A0, 4);                                      // MOVEA.L A0,A1
    moveq(D3, 0, 4);                                         // MOVEQ   #0,D3
    moveq(D2, 1, 4);                                         // MOVEQ   #1,D2
    moveq(D1, special_items - 1, 4);                         // MOVEQ   #special_items-1,D1
    return tail(entry::ending_items_create_loop);            // (falls into ending_items_create_loop)
}

// $005574 ending_items_create_loop: D1 + 1 items from A1 on, numbered from D2, at angles
// D3, D3 + $2A, ...; then this object's first orbit step.
void ending_items_create_loop() {
l_005574:
    move_b(mem_b(A1), obj_id_ending_items, 12);                      // MOVE.B  #obj_id_ending_items,(A1)
    add_b(mem_b(A1 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A1)
    move_l(mem_l(A1 + obj_sprite_map), ending_items_mappings, 24);   // MOVE.L  #ending_items_mappings,4(A1)
    move_w(mem_w(A1 + obj_tile_base), final_item_tile_base, 16);     // MOVE.W  #final_item_tile_base,2(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                       // MOVE.B  #4,1(A1)
    move_b(mem_b(A1 + obj_draw_level), 1, 16);                       // MOVE.B  #1,$18(A1)
    move_w(mem_w(A1 + item_centre_x), mem_w(A0 + obj_x), 20);        // MOVE.W  8(A0),$38(A1)
    move_w(mem_w(A1 + item_centre_y), mem_w(A0 + obj_y), 20);        // MOVE.W  $C(A0),$3A(A1)
    move_b(mem_b(A1 + obj_anim_id), D2, 12);                         // MOVE.B  D2,$1C(A1)
    move_b(mem_b(A1 + obj_map_frame), D2, 12);                       // MOVE.B  D2,$1A(A1)
    add_b(D2, 1, 4);                                                 // ADDQ.B  #1,D2
    move_b(mem_b(A1 + obj_angle), D3, 12);                           // MOVE.B  D3,$26(A1)
    add_b(D3, ending_items_gap, 8);                                  // ADDI.B  #ending_items_gap,D3
    lea(A1, A1 + obj_record_size, 8);                                // LEA     $40(A1),A1
    if (dbf(D1)) goto l_005574;                                      // DBF     D1,l_005574
    return tail(entry::ending_items_orbit);                          // (falls into ending_items_orbit)
}

// $0055BC ending_items_orbit: the angle moves on by the speed; the item sits at that
// angle on the circle of the radius's whole pixels.
void ending_items_orbit() {
    move_w(D0, mem_w(A0 + item_speed), 12);                             // MOVE.W  $3E(A0),D0
    add_w(mem_w(A0 + obj_angle), D0, 16);                               // ADD.W   D0,$26(A0)
    move_b(D0, mem_b(A0 + obj_angle), 12);                              // MOVE.B  $26(A0),D0
    if (jsr(entry::math_sine_cosine, 0x0055C8, 0x0055CE, 20)) return;   // JSR     (math_sine_cosine).l
    moveq(D4, 0, 4);                                                    // MOVEQ   #0,D4
    move_b(D4, mem_b(A0 + item_radius), 12);                            // MOVE.B  $3C(A0),D4
    muls(D1, D4, 38);                                                   // MULS.W  D4,D1
    asr_l(D1, 8, 24);                                                   // ASR.L   #8,D1
    muls(D0, D4, 38);                                                   // MULS.W  D4,D0
    asr_l(D0, 8, 24);                                                   // ASR.L   #8,D0
    add_w(D1, mem_w(A0 + item_centre_x), 12);                           // ADD.W   $38(A0),D1
    add_w(D0, mem_w(A0 + item_centre_y), 12);                           // ADD.W   $3A(A0),D0
    move_w(mem_w(A0 + obj_x), D1, 12);                                  // MOVE.W  D1,8(A0)
    move_w(mem_w(A0 + obj_y), D0, 12);                                  // MOVE.W  D0,$C(A0)
    return tail(entry::ending_items_grow_radius);                       // (falls into ending_items_grow_radius)
}

// $0055EC ending_items_grow_radius: the radius grows by 1/8 pixel a frame up to 32.
void ending_items_grow_radius() {
    cmp_w(mem_w(A0 + item_radius), ending_items_full, 16);   // CMPI.W  #ending_items_full,$3C(A0)
    if (beq()) return tail(entry::ending_items_speed_up);    // BEQ.S   ending_items_speed_up
    add_w(mem_w(A0 + item_radius), ending_items_step, 20);   // ADDI.W  #ending_items_step,$3C(A0)
    return tail(entry::ending_items_speed_up);               // (falls into ending_items_speed_up)
}

// $0055FA ending_items_speed_up: the angle speed grows the same way up to $2000.
void ending_items_speed_up() {
    cmp_w(mem_w(A0 + item_speed), ending_items_full, 16);   // CMPI.W  #ending_items_full,$3E(A0)
    if (beq()) return tail(entry::ending_items_rise);       // BEQ.S   ending_items_rise
    add_w(mem_w(A0 + item_speed), ending_items_step, 20);   // ADDI.W  #ending_items_step,$3E(A0)
    return tail(entry::ending_items_rise);                  // (falls into ending_items_rise)
}

// $005608 ending_items_rise: the centre rises a pixel a frame until it is at y $140.
void ending_items_rise() {
    cmp_w(mem_w(A0 + item_centre_y), ending_items_top, 16);   // CMPI.W  #ending_items_top,$3A(A0)
    if (beq()) return tail(entry::game_shared_rts_005614);    // BEQ.S   game_shared_rts_005614
    sub_w(mem_w(A0 + item_centre_y), 1, 16);                  // SUBQ.W  #1,$3A(A0)
    return tail(entry::game_shared_rts_005614);               // (falls into game_shared_rts_005614)
}

// $005616 obj_ending_banner: the routine by `routine`, reached by a jump.
void obj_ending_banner() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(ending_banner_routines, D0)), 14);      // MOVE.W  ending_banner_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(ending_banner_routines, D1)), 14);   // JMP     ending_banner_routines(PC,D1.W)
}

// $00562A ending_banner_init: a screen sprite left of the screen at y $D8.
void ending_banner_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_x), ending_banner_x, 16);                   // MOVE.W  #ending_banner_x,8(A0)
    move_w(mem_w(A0 + obj_screen_y), ending_banner_y, 16);            // MOVE.W  #ending_banner_y,$A(A0)
    move_l(mem_l(A0 + obj_sprite_map), ending_banner_mappings, 24);   // MOVE.L  #ending_banner_mappings,4(A0)
    move_w(mem_w(A0 + obj_tile_base), ending_banner_tile_base, 16);   // MOVE.W  #ending_banner_tile_base,2(A0)
    move_b(mem_b(A0 + obj_draw_flags), 0, 16);                        // MOVE.B  #0,1(A0)
    move_b(mem_b(A0 + obj_draw_level), 0, 16);                        // MOVE.B  #0,$18(A0)
    return tail(entry::ending_banner_slide);                          // (falls into ending_banner_slide)
}

// $005654 ending_banner_slide: 16 pixels a frame to the right until x $C0.
void ending_banner_slide() {
    cmp_w(mem_w(A0 + obj_x), ending_banner_stop_x, 16);    // CMPI.W  #ending_banner_stop_x,8(A0)
    if (beq()) return tail(entry::ending_banner_arrive);   // BEQ.S   ending_banner_arrive
    add_w(mem_w(A0 + obj_x), ending_banner_step, 20);      // ADDI.W  #ending_banner_step,8(A0)
    return jmp(entry::obj_queue_display, 10);              // BRA.W   obj_queue_display
}

// $005666 ending_banner_arrive: two seconds of wait from here.
void ending_banner_arrive() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + ending_wait), ending_banner_wait_frames, 16);   // MOVE.W  #ending_banner_wait_frames,$30(A0)
    return tail(entry::ending_banner_wait);                           // (falls into ending_banner_wait)
}

// $005670 ending_banner_wait: after the wait the credits follow (written every frame on).
void ending_banner_wait() {
    sub_w(mem_w(A0 + ending_wait), 1, 16);               // SUBQ.W  #1,$30(A0)
    if (bpl()) return tail(entry::obj_goto_display_b);   // BPL.S   obj_goto_display_b
    move_b(mem_b(abs_w(game_mode)), gm_credits, 16);     // MOVE.B  #gm_credits,(game_mode).w
    return tail(entry::obj_goto_display_b);              // (falls into obj_goto_display_b)
}

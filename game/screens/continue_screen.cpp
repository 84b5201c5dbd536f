// continue_screen.cpp — game mode $14 ($004CE0-$005047): the continue screen's set-up,
// frame loop and return to play, the fixed parts with the continue icons (type $80) and
// the character that drops in and dashes off on Start (type $81).
#include "screens/continue_screen.h"
#include "game_ram.h"   // frame_timer, scrl, camera_y, vbl, ...
#include "objects/obj_record.h"

#include "kit.h"
#include "level/hud.h"     // hud_draw_countdown
#include "level/level.h"   // sound_music_fade
#include "objects/endings.h"
#include "objects/obj.h"
#include "player/player.h"         // player_map_table
#include "player/player_frame.h"   // player_animate, player_load_frame_tiles
#include "screens/palettes.h"      // pal_fade_*, pal_load_target
#include "system/services.h"       // port::vdp_ctrl_port, snd_request_*

using namespace kit;

// ---- Mode -------------------------------------------------------------------------------------

// Display on (set) or off (clear) from the register 1 shadow, which stays as it is.
static void continue_display_on() {
    move_w(D0, mem_w(abs_w(vdp_reg1_shadow)), 12);   // MOVE.W  (vdp_reg1_shadow).w,D0
    or_b(D0, 0x40, 8);                               // ORI.B   #$40,D0
    move_w(mem_w(port::vdp_ctrl_port), D0, 16);      // MOVE.W  D0,(vdp_ctrl_port).l
}

// $004CE0 continue_mode: fade out; with interrupts masked and the display off, clear the
// screen and the objects, load the art, draw "10", set palette $12 and the music, the
// countdown and the camera; place the character and the three parts, run them once and
// fade in.
void continue_mode() {
    if (jsr(entry::pal_fade_out_to_black, 0x004CE0, 0x004CE4, 18)) return;   // BSR.W   pal_fade_out_to_black
    move_to_sr(0x2700, 16);                                                  // MOVE.W  #$2700,SR
    move_w(D0, mem_w(abs_w(vdp_reg1_shadow)), 12);                           // MOVE.W  (vdp_reg1_shadow).w,D0
    and_b(D0, 0xBF, 8);                                                      // ANDI.B  #$BF,D0
    move_w(mem_w(port::vdp_ctrl_port), D0, 16);                              // MOVE.W  D0,(vdp_ctrl_port).l
    lea(A6, port::vdp_ctrl_port, 12);                                        // LEA     (vdp_ctrl_port).l,A6
    move_w(mem_w(A6), vdp_continue_hint_off, 12);                            // MOVE.W  #vdp_continue_hint_off,(A6)
    move_w(mem_w(A6), vdp_continue_backdrop, 12);                            // MOVE.W  #vdp_continue_backdrop,(A6)
    if (jsr(entry::sys_clear_screen, 0x004D04, 0x004D08, 18)) return;        // BSR.W   sys_clear_screen
    lea(A1, abs_w(obj_table), 8);                                            // LEA     (obj_table).w,A1
    moveq(D0, 0, 4);                                                         // MOVEQ   #0,D0
    move_w(D1, continue_clear_objects_longs, 8);                             // MOVE.W  #continue_clear_objects_longs,D1
l_004D12:
    move_l(mem_l(postinc(A1)), D0, 12);                                            // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_004D12;                                                    // DBF     D1,l_004D12
    move_l(mem_l(port::vdp_ctrl_port), vdp_continue_art_1_write, 28);              // MOVE.L  #vdp_continue_art_1_write,(vdp_ctrl_port).l
    lea(A0, continue_art_1, 12);                                                   // LEA     (continue_art_1).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x004D28, 0x004D2C, 18)) return;         // BSR.W   tiles_decompress_vram
    move_l(mem_l(port::vdp_ctrl_port), vdp_continue_art_2_write, 28);              // MOVE.L  #vdp_continue_art_2_write,(vdp_ctrl_port).l
    lea(A0, continue_art_2, 12);                                                   // LEA     (continue_art_2).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x004D3C, 0x004D40, 18)) return;         // BSR.W   tiles_decompress_vram
    move_l(mem_l(port::vdp_ctrl_port), vdp_continue_art_3_write, 28);              // MOVE.L  #vdp_continue_art_3_write,(vdp_ctrl_port).l
    lea(A0, continue_art_3, 12);                                                   // LEA     (continue_art_3).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x004D50, 0x004D54, 18)) return;         // BSR.W   tiles_decompress_vram
    moveq(D1, continue_seconds, 4);                                                // MOVEQ   #continue_seconds,D1
    if (jsr(entry::hud_draw_countdown, 0x004D56, 0x004D5C, 20)) return;            // JSR     (hud_draw_countdown).l
    moveq(D0, pal_id_continue, 4);                                                 // MOVEQ   #pal_id_continue,D0
    if (jsr(entry::pal_load_target, 0x004D5E, 0x004D62, 18)) return;               // BSR.W   pal_load_target
    move_b(D0, music_continue, 8);                                                 // MOVE.B  #music_continue,D0
    if (jsr(entry::snd_request_a, 0x004D66, 0x004D6A, 18)) return;                 // BSR.W   snd_request_a
    move_w(mem_w(abs_w(frame_timer)), continue_countdown_frames, 16);              // MOVE.W  #continue_countdown_frames,(frame_timer).w
    clr_l(mem_l(abs_w(scrl)), 24);                                                 // CLR.L   (scrl).w
    move_l(mem_l(abs_w(camera_y)), continue_camera_y, 24);                         // MOVE.L  #continue_camera_y,(camera_y).w
    move_b(mem_b(abs_w(obj0)), obj_id_continue_player, 16);                        // MOVE.B  #obj_id_continue_player,(obj0).w
    move_b(mem_b(abs_w(obj_slot_1)), obj_id_continue_parts, 16);                   // MOVE.B  #obj_id_continue_parts,(obj_slot_1).w
    move_b(mem_b(abs_w(obj_slot_2)), obj_id_continue_parts, 16);                   // MOVE.B  #obj_id_continue_parts,(obj_slot_2).w
    move_b(mem_b(abs_w(obj_slot_2 + obj_draw_level)), continue_parts_level, 16);   // MOVE.B  #continue_parts_level,(obj_slot_2+obj_draw_level).w
    move_b(mem_b(abs_w(obj_slot_2 + obj_map_frame)), continue_parts_frame, 16);    // MOVE.B  #continue_parts_frame,(obj_slot_2+obj_map_frame).w
    move_b(mem_b(abs_w(obj_slot_3)), obj_id_continue_parts, 16);                   // MOVE.B  #obj_id_continue_parts,(obj_slot_3).w
    move_b(mem_b(abs_w(obj_slot_3 + obj_routine)), continue_routine_icons, 16);    // MOVE.B  #continue_routine_icons,(obj_slot_3+obj_routine).w
    if (jsr(entry::obj_run_all, 0x004DA6, 0x004DAC, 20)) return;                   // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x004DAC, 0x004DB2, 20)) return;           // JSR     (sprites_build_table).l
    continue_display_on();
    if (jsr(entry::pal_fade_in_from_black, 0x004DC0, 0x004DC4, 18)) return;   // BSR.W   pal_fade_in_from_black
    return tail(entry::continue_loop);                                        // (falls into continue_loop)
}

// $004DC4 continue_loop: one frame; while the character has not started, the seconds
// left (frame_timer / 60, 0-15 of the quotient) are redrawn with interrupts masked.
void continue_loop() {
    move_b(mem_b(abs_w(vbl)), vbl_continue, 16);                          // MOVE.B  #vbl_continue,(vbl).w
    if (jsr(entry::WaitForVint, 0x004DCA, 0x004DCE, 18)) return;          // BSR.W   WaitForVint
    cmp_b(mem_b(abs_w(player_routine)), continue_routine_running, 16);    // CMPI.B  #continue_routine_running,(player_routine).w
    if (bcc()) return tail(entry::continue_loop_objects);                 // BCC.S   continue_loop_objects
    move_to_sr(0x2700, 16);                                               // MOVE.W  #$2700,SR
    move_w(D1, mem_w(abs_w(frame_timer)), 12);                            // MOVE.W  (frame_timer).w,D1
    divu(D1, continue_frames_per_second, 144);                            // DIVU    #continue_frames_per_second,D1
    and_l(D1, 0x0000000F, 16);                                            // ANDI.L  #$0000000F,D1
    if (jsr(entry::hud_draw_countdown, 0x004DE8, 0x004DEE, 20)) return;   // JSR     (hud_draw_countdown).l
    move_to_sr(0x2300, 16);                                               // MOVE.W  #$2300,SR
    return tail(entry::continue_loop_objects);                            // (falls into continue_loop_objects)
}

// $004DF2 continue_loop_objects: objects and sprites; the character off the right edge
// resumes play; a countdown run out before Start goes back to the splash screen.
void continue_loop_objects() {
    if (jsr(entry::obj_run_all, 0x004DF2, 0x004DF8, 20)) return;           // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x004DF8, 0x004DFE, 20)) return;   // JSR     (sprites_build_table).l
    cmp_w(mem_w(abs_w(player_x)), continue_player_exit_x, 16);             // CMPI.W  #continue_player_exit_x,(player_x).w
    if (bcc()) return tail(entry::continue_resume);                        // BCC.S   continue_resume
    cmp_b(mem_b(abs_w(player_routine)), continue_routine_running, 16);     // CMPI.B  #continue_routine_running,(player_routine).w
    if (bcc()) return tail(entry::continue_loop);                          // BCC.S   continue_loop
    tst_w(mem_w(abs_w(frame_timer)), 12);                                  // TST.W   (frame_timer).w
    if (bne()) return tail(entry::continue_loop);                          // BNE.W   continue_loop
    move_b(mem_b(abs_w(game_mode)), gm_splash, 16);                        // MOVE.B  #gm_splash,(game_mode).w
    return rts();                                                          // RTS
}

// $004E1E continue_resume: back to the level of the same zone and act with 3 lives and
// nothing counted; one continue is used.
void continue_resume() {
    move_b(mem_b(abs_w(game_mode)), gm_level, 16);     // MOVE.B #gm_level,(game_mode).w
    move_b(mem_b(abs_w(lives)), continue_lives, 16);   // MOVE.B  #continue_lives,(lives).w
    moveq(D0, 0, 4);                                   // MOVEQ   #0,D0
    move_w(mem_w(abs_w(rings)), D0, 12);               // MOVE.W  D0,(rings).w
    move_l(mem_l(abs_w(level_time)), D0, 16);          // MOVE.L  D0,(level_time).w
    move_l(mem_l(abs_w(score)), D0, 16);               // MOVE.L  D0,(score).w
    move_b(mem_b(abs_w(checkpoint_number)), D0, 12);   // MOVE.B  D0,(checkpoint_number).w
    sub_b(mem_b(abs_w(continues)), 1, 16);             // SUBQ.B  #1,(continues).w
    return rts();                                      // RTS
}

// ---- Fixed parts and icons (type $80) -----------------------------------------------------------

// $004E42 obj_continue_parts: routine 0 init, 2 display, 4 icon maker, 6 icon.
void obj_continue_parts() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                        // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(continue_parts_routines, D0)), 14);      // MOVE.W  continue_parts_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(continue_parts_routines, D1)), 14);   // JMP     continue_parts_routines(PC,D1.W)
}

// $004E58 continue_parts_init: a fixed part at screen (x $120, y $C0) with the screen's
// mappings; clears the ring count.
void continue_parts_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), continue_maps, 24);             // MOVE.L  #continue_maps,4(A0)
    move_w(mem_w(A0 + obj_tile_base), continue_parts_tile_base, 16);   // MOVE.W  #continue_parts_tile_base,2(A0)
    move_b(mem_b(A0 + obj_draw_flags), 0, 16);                         // MOVE.B  #0,1(A0)
    move_b(mem_b(A0 + obj_draw_width), continue_parts_width, 16);      // MOVE.B  #continue_parts_width,$19(A0)
    move_w(mem_w(A0 + obj_x), continue_parts_x, 16);                   // MOVE.W  #continue_parts_x,8(A0)
    move_w(mem_w(A0 + obj_screen_y), continue_parts_y, 16);            // MOVE.W  #continue_parts_y,$A(A0)
    move_w(mem_w(abs_w(rings)), 0, 16);                                // MOVE.W  #0,(rings).w
    return tail(entry::obj_goto_display_a);                            // (falls into obj_goto_display_a)
}

// $004EAC continue_icons_make: one icon per continue beyond the first; none with fewer
// than two continues.
void continue_icons_make() {
    movea_l(A1, A0, 4);                                  // MOVEA.L A0,A1
    lea(A2, continue_icon_x, 12);                        // LEA     (continue_icon_x).l,A2
    moveq(D1, 0, 4);                                     // MOVEQ   #0,D1
    move_b(D1, mem_b(abs_w(continues)), 12);             // MOVE.B  (continues).w,D1
    sub_b(D1, 2, 4);                                     // SUBQ.B  #2,D1
    if (bcc()) return tail(entry::continue_icons_cap);   // BCC.S   continue_icons_cap
    return jmp(entry::obj_delete, 12);                   // JMP     (obj_delete).l
}

// $004EC4 continue_icons_cap: at most 15 icons; the last is marked only below that.
void continue_icons_cap() {
    moveq(D3, 1, 4);                                        // MOVEQ   #1,D3
    cmp_b(D1, continue_icons_max, 8);                       // CMPI.B  #continue_icons_max,D1
    if (bcs()) return tail(entry::continue_icons_parity);   // BCS.S   continue_icons_parity
    moveq(D3, 0, 4);                                        // MOVEQ   #0,D3
    moveq(D1, continue_icons_max, 4);                       // MOVEQ   #continue_icons_max,D1
    return tail(entry::continue_icons_parity);              // (falls into continue_icons_parity)
}

// $004ED0 continue_icons_parity: an even number of icons (D1 odd) is shifted left.
void continue_icons_parity() {
    move_b(D2, D1, 4);                          // MOVE.B  D1,D2
    and_b(D2, 1, 8);                            // ANDI.B  #1,D2
    return tail(entry::continue_icons_place);   // (falls into continue_icons_place)
}

// $004ED6 continue_icons_place: the next icon's type and x from the table.
void continue_icons_place() {
    move_b(mem_b(A1 + obj_id), obj_id_continue_parts, 16);    // MOVE.B  #obj_id_continue_parts,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(postinc(A2)), 16);        // MOVE.W  (A2)+,8(A1)
    tst_b(D2, 4);                                             // TST.B   D2
    if (beq()) return tail(entry::continue_icons_fill);       // BEQ.S   continue_icons_fill
    sub_w(mem_w(A1 + obj_x), continue_icon_even_shift, 20);   // SUBI.W  #continue_icon_even_shift,8(A1)
    return tail(entry::continue_icons_fill);                  // (falls into continue_icons_fill)
}

// $004EEA continue_icons_fill: the icon's fields; the next slot until all are made; the
// last one gets the mark; then this icon runs.
void continue_icons_fill() {
    move_w(mem_w(A1 + obj_screen_y), continue_icon_y, 16);            // MOVE.W  #continue_icon_y,$A(A1)
    move_b(mem_b(A1 + obj_map_frame), continue_icon_frame, 16);       // MOVE.B  #continue_icon_frame,$1A(A1)
    move_b(mem_b(A1 + obj_routine), continue_routine_icon, 16);       // MOVE.B  #continue_routine_icon,$24(A1)
    move_l(mem_l(A1 + obj_sprite_map), continue_maps, 24);            // MOVE.L  #continue_maps,4(A1)
    move_w(mem_w(A1 + obj_tile_base), continue_icon_tile_base, 16);   // MOVE.W  #continue_icon_tile_base,2(A1)
    move_b(mem_b(A1 + obj_draw_flags), 0, 16);                        // MOVE.B  #0,1(A1)
    lea(A1, A1 + obj_record_size, 8);                                 // LEA     $40(A1),A1
    if (dbf(D1)) return tail(entry::continue_icons_place);            // DBF     D1,continue_icons_place
    lea(A1, A1 - obj_record_size, 8);                                 // LEA     -$40(A1),A1
    move_b(mem_b(A1 + obj_variant), D3, 12);                          // MOVE.B  D3,$28(A1)
    return tail(entry::continue_icon);                                // (falls into continue_icon)
}

// $004F20 continue_icon: the marked icon blinks once the character has started and goes
// as soon as it moves.
void continue_icon() {
    tst_b(mem_b(A0 + obj_variant), 12);                                  // TST.B   $28(A0)
    if (beq()) return tail(entry::continue_icon_show);                   // BEQ.S   continue_icon_show
    cmp_b(mem_b(abs_w(player_routine)), continue_routine_running, 16);   // CMPI.B  #continue_routine_running,(player_routine).w
    if (bcs()) return tail(entry::continue_icon_show);                   // BCS.S   continue_icon_show
    btst(mem_b(abs_w(fcnt_low_byte)), 0, 16);                            // BTST    #0,(fcnt_low_byte).w
    if (bne()) return tail(entry::continue_icon_show);                   // BNE.S   continue_icon_show
    tst_w(mem_w(abs_w(player_xvel)), 12);                                // TST.W   (player_xvel).w
    if (bne()) return tail(entry::obj_goto_delete);                      // BNE.W   obj_goto_delete
    return rts();                                                        // RTS
}

// $004F40 continue_icon_show: frames 6 and 7 alternate every 16 frames.
void continue_icon_show() {
    move_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);                // MOVE.B  (fcnt_low_byte).w,D0
    and_b(D0, 0x0F, 8);                                         // ANDI.B  #$0F,D0
    if (bne()) return tail(entry::obj_goto_display_a_004F50);   // BNE.S   obj_goto_display_a_004F50
    bchg(mem_b(A0 + obj_map_frame), 0, 20);                     // BCHG    #0,$1A(A0)
    return tail(entry::obj_goto_display_a_004F50);              // (falls into obj_goto_display_a_004F50)
}

// ---- The character (type $81) -------------------------------------------------------------------

// $004F5C obj_continue_player: routine 0 set-up, 2 falling, 4 waiting, 6 running; then
// queued for display.
void obj_continue_player() {
    moveq(D0, 0, 4);                                                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                                  // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(continue_player_routines, D0)), 14);                               // MOVE.W  continue_player_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(continue_player_routines, D1)), 0x004F66, 0x004F6A, 22)) return;   // JSR     continue_player_routines(PC,D1.W)
    return jmp(entry::obj_queue_display, 12);                                                 // JMP     (obj_queue_display).l
}

// $004F78 continue_player_init: the player's look, high above the screen, falling.
void continue_player_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_x), continue_player_x, 16);                     // MOVE.W  #continue_player_x,8(A0)
    move_w(mem_w(A0 + obj_y), continue_player_y, 16);                     // MOVE.W  #continue_player_y,$C(A0)
    move_l(mem_l(A0 + obj_sprite_map), player_map_table, 24);             // MOVE.L  #player_map_table,4(A0)
    move_w(mem_w(A0 + obj_tile_base), continue_player_tile_base, 16);     // MOVE.W  #continue_player_tile_base,2(A0)
    move_b(mem_b(A0 + obj_draw_flags), continue_player_draw_flags, 16);   // MOVE.B  #continue_player_draw_flags,1(A0)
    move_b(mem_b(A0 + obj_draw_level), continue_player_level, 16);        // MOVE.B  #continue_player_level,$18(A0)
    move_b(mem_b(A0 + obj_anim_id), continue_anim_fall, 16);              // MOVE.B #continue_anim_fall,$1C(A0)
    move_w(mem_w(A0 + obj_yvel), continue_fall_yvel, 16);                 // MOVE.W  #continue_fall_yvel,$12(A0)
    return tail(entry::continue_player_fall);                             // (falls into continue_player_fall)
}

// $004FAE continue_player_fall: on the ground, the screen's own waiting frames.
void continue_player_fall() {
    cmp_w(mem_w(A0 + obj_y), continue_player_ground, 16);              // CMPI.W #continue_player_ground,$C(A0)
    if (bne()) return tail(entry::continue_player_move);               // BNE.S   continue_player_move
    add_b(mem_b(A0 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                   // CLR.W   $12(A0)
    move_l(mem_l(A0 + obj_sprite_map), continue_maps, 24);             // MOVE.L  #continue_maps,4(A0)
    move_w(mem_w(A0 + obj_tile_base), continue_parts_tile_base, 16);   // MOVE.W  #continue_parts_tile_base,2(A0)
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                            // MOVE.B  #0,$1C(A0)
    return jmp(entry::continue_player_wait, 10);                       // BRA.S   continue_player_wait
}

// Moves, animates and loads the frame's tiles; the tile loader's return ends the routine.
static void continue_player_step(u32 site) {
    if (jsr(entry::obj_move, site, site + 6, 20)) return;              // JSR     (obj_move).l
    if (jsr(entry::player_animate, site + 6, site + 12, 20)) return;   // JSR     (player_animate).l
    return jmp(entry::player_load_frame_tiles, 12);                    // JMP     (player_load_frame_tiles).l
}

// $004FD4 continue_player_move: falling.
void continue_player_move() {
    return continue_player_step(0x004FD4);
}

// $004FE6 continue_player_wait: Start begins the run; until then the waiting animation.
void continue_player_wait() {
    tst_b(mem_b(abs_w(pad1_press)), 12);                    // TST.B   (pad1_press).w
    if (bmi()) return tail(entry::continue_player_start);   // BMI.S   continue_player_start
    lea(A1, continue_anims, 12);                            // LEA     (continue_anims).l,A1
    return jmp(entry::obj_animate, 12);                     // JMP     (obj_animate).l
}

// $004FF8 continue_player_start: the player's look again, the run animation, a little
// higher; the music fades out.
void continue_player_start() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                              // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), player_map_table, 24);           // MOVE.L  #player_map_table,4(A0)
    move_w(mem_w(A0 + obj_tile_base), continue_player_tile_base, 16);   // MOVE.W  #continue_player_tile_base,2(A0)
    move_b(mem_b(A0 + obj_anim_id), continue_anim_run, 16);             // MOVE.B  #continue_anim_run,$1C(A0)
    clr_w(mem_w(A0 + obj_inertia), 16);                                 // CLR.W   $14(A0)
    sub_w(mem_w(A0 + obj_y), 8, 16);                                    // SUBQ.W  #8,$C(A0)
    move_b(D0, sound_music_fade, 8);                                    // MOVE.B  #sound_music_fade,D0
    if (jsr(entry::snd_request_b, 0x00501C, 0x005020, 18)) return;      // BSR.W   snd_request_b
    return tail(entry::continue_player_run);                            // (falls into continue_player_run)
}

// $005020 continue_player_run: revs up to $800, then runs at 16 pixels a frame.
void continue_player_run() {
    cmp_w(mem_w(A0 + obj_inertia), continue_run_inertia, 16);   // CMPI.W  #continue_run_inertia,$14(A0)
    if (bne()) return tail(entry::continue_player_rev);         // BNE.S   continue_player_rev
    move_w(mem_w(A0 + obj_xvel), continue_run_xvel, 16);        // MOVE.W  #continue_run_xvel,$10(A0)
    return jmp(entry::continue_player_move_b, 10);              // BRA.S   continue_player_move_b
}

// $005030 continue_player_rev: one step of the rev.
void continue_player_rev() {
    add_w(mem_w(A0 + obj_inertia), continue_inertia_step, 20);   // ADDI.W  #continue_inertia_step,$14(A0)
    return tail(entry::continue_player_move_b);                  // (falls into continue_player_move_b)
}

// $005036 continue_player_move_b: running.
void continue_player_move_b() {
    return continue_player_step(0x005036);
}

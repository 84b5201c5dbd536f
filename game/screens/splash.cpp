// splash.cpp — the splash screen (game mode $00, $002E10-$002F17) and its palette cycle
// ($00200A-$0020BF).
//
// The mode: fade out, VDP set-up, one tile set and two name-table blocks, palette 0,
// then one cycle call a frame until the cycle ends, one frame with V-blank request
// $14 after the sample request, and a wait of 30 frames that a new Start cuts short.
// The cycle: a band of six colours moves over colours 1-15 of lines 1-3, one colour a
// frame (the first colour of each line skipped, words before colour 16 or past the
// last dropped); then four fills, every fifth call, each writing five colours of line 0
// and one colour over lines 1-3. Z clear while it runs, Z set (D0 = 0) once it ends.
#include "game_ram.h"   // chunk_buffer, vbl, frame_timer, pad1_press, ...
#include "kit.h"
#include "level/hud.h"   // vdp_vram_write
#include "screens/palettes.h"
#include "screens/screens.h"
#include "system/services.h"   // port::vdp_ctrl_port, the services

using namespace kit;

// ---- The palette cycle ------------------------------------------------------------------------

// $00200A pal_cycle_splash: the band phase; the fill phase once its flag byte is set.
// D1 counts the band words, D2 tests for a line's first colour, A0 walks the band.
void pal_cycle_splash() {
    tst_b(mem_b(pal_cycle_fill_phase), 12);                     // TST.B   (pal_cycle_fill_phase).w
    if (bne()) return tail(entry::pal_cycle_splash_fill);       // BNE.S   pal_cycle_splash_fill
    lea(A1, abs_w(splash_band_colours), 8);                     // LEA     (splash_band_colours).w,A1
    lea(A0, splash_band_table, 12);                             // LEA     (splash_band_table).l,A0
    moveq(D1, 5, 4);                                            // MOVEQ   #5,D1
    move_w(D0, mem_w(pal_cycle_index), 12);                     // MOVE.W  (pal_cycle_index).w,D0
    if (bpl()) goto l_band;                                     // BPL.S   l_band
l_drop:                                                         // $002022
    add_w(A0, 2, 8);                                            // ADDQ.W  #2,A0
    sub_w(D1, 1, 4);                                            // SUBQ.W  #1,D1
    add_w(D0, 2, 4);                                            // ADDQ.W  #2,D0
    if (bmi()) goto l_drop;                                     // BMI.S   l_drop
l_band:                                                         // $00202A
    move_w(D2, D0, 4);                                          // MOVE.W  D0,D2
    and_w(D2, 0x1E, 8);                                         // ANDI.W  #$1E,D2
    if (bne()) goto l_inside;                                   // BNE.S   l_inside
    add_w(D0, 2, 4);                                            // ADDQ.W  #2,D0
l_inside:                                                       // $002034
    cmp_w(D0, 0x60, 8);                                         // CMPI.W  #$60,D0
    if (bcc()) goto l_next;                                     // BCC.S   l_next
    move_w(mem_w(idx_w(A1, D0)), mem_w(postinc(A0)), 18);       // MOVE.W  (A0)+,(A1,D0.W)
l_next:                                                         // $00203E
    add_w(D0, 2, 4);                                            // ADDQ.W  #2,D0
    if (dbf(D1)) goto l_band;                                   // DBF     D1,l_band
    move_w(D0, mem_w(pal_cycle_index), 12);                     // MOVE.W  (pal_cycle_index).w,D0
    add_w(D0, 2, 4);                                            // ADDQ.W  #2,D0
    move_w(D2, D0, 4);                                          // MOVE.W  D0,D2
    and_w(D2, 0x1E, 8);                                         // ANDI.W  #$1E,D2
    if (bne()) goto l_moved;                                    // BNE.S   l_moved
    add_w(D0, 2, 4);                                            // ADDQ.W  #2,D0
l_moved:                                                        // $002054
    cmp_w(D0, 0x64, 8);                                         // CMPI.W  #$64,D0
    if (blt()) goto l_store;                                    // BLT.S   l_store
    move_w(mem_w(pal_cycle_timer), pal_cycle_fill_armed, 16);   // MOVE.W  #$401,(pal_cycle_timer).w
    moveq(D0, -0xC, 4);                                         // MOVEQ   #-$C,D0
l_store:                                                        // $002062
    move_w(mem_w(pal_cycle_index), D0, 12);                     // MOVE.W  D0,(pal_cycle_index).w
    moveq(D0, 1, 4);                                            // MOVEQ   #1,D0
    return rts();                                               // RTS
}

// $00206A pal_cycle_splash_fill: every fifth call the next entry of splash_fill_table;
// past the fourth the cycle ends.
void pal_cycle_splash_fill() {
    sub_b(mem_b(pal_cycle_timer), 1, 16);                 // SUBQ.B  #1,(pal_cycle_timer).w
    if (bpl()) goto l_running;                            // BPL.S   l_running
    move_b(mem_b(pal_cycle_timer), 4, 16);                // MOVE.B  #4,(pal_cycle_timer).w
    move_w(D0, mem_w(pal_cycle_index), 12);               // MOVE.W  (pal_cycle_index).w,D0
    add_w(D0, 0xC, 8);                                    // ADDI.W  #$C,D0
    cmp_w(D0, 0x30, 8);                                   // CMPI.W  #$30,D0
    if (bcs()) goto l_step;                               // BCS.S   l_step
    moveq(D0, 0, 4);                                      // MOVEQ   #0,D0
    return rts();                                         // RTS
l_step:                                                   // $002088
    move_w(mem_w(pal_cycle_index), D0, 12);               // MOVE.W  D0,(pal_cycle_index).w
    lea(A0, splash_fill_table, 12);                       // LEA     (splash_fill_table).l,A0
    add_w(A0, D0, 8);                                     // ADDA.W  D0,A0
    lea(A1, abs_w(splash_fill_line0), 8);                 // LEA     (splash_fill_line0).w,A1
    move_l(mem_l(postinc(A1)), mem_l(postinc(A0)), 20);   // MOVE.L  (A0)+,(A1)+
    move_l(mem_l(postinc(A1)), mem_l(postinc(A0)), 20);   // MOVE.L  (A0)+,(A1)+
    move_w(mem_w(postinc(A1)), mem_w(postinc(A0)), 12);   // MOVE.W  (A0)+,(A1)+
    lea(A1, abs_w(splash_band_colours), 8);               // LEA     (splash_band_colours).w,A1
    moveq(D0, 0, 4);                                      // MOVEQ   #0,D0
    move_w(D1, 0x2C, 8);                                  // MOVE.W  #$2C,D1
l_fill:                                                   // $0020A8
    move_w(D2, D0, 4);                                    // MOVE.W  D0,D2
    and_w(D2, 0x1E, 8);                                   // ANDI.W  #$1E,D2
    if (bne()) goto l_inside;                             // BNE.S   l_inside
    add_w(D0, 2, 4);                                      // ADDQ.W  #2,D0
l_inside:                                                 // $0020B2
    move_w(mem_w(idx_w(A1, D0)), mem_w(A0), 18);          // MOVE.W  (A0),(A1,D0.W)
    add_w(D0, 2, 4);                                      // ADDQ.W  #2,D0
    if (dbf(D1)) goto l_fill;                             // DBF     D1,l_fill
l_running:                                                // $0020BC
    moveq(D0, 1, 4);                                      // MOVEQ   #1,D0
    return rts();                                         // RTS
}

// ---- The mode ----------------------------------------------------------------------------------

// $002E10 splash_mode: the screen built behind a black palette, display on at the end;
// interrupts stay masked until the first wait.
void splash_mode() {
    move_b(D0, sound_stop_all, 8);                                           // MOVE.B  #$E4,D0
    if (jsr(entry::snd_request_b, 0x002E14, 0x002E18, 18)) return;           // BSR.W   snd_request_b
    if (jsr(entry::plc_clear, 0x002E18, 0x002E1C, 18)) return;               // BSR.W   plc_clear
    if (jsr(entry::pal_fade_out_to_black, 0x002E1C, 0x002E20, 18)) return;   // BSR.W   pal_fade_out_to_black
    lea(A6, port::vdp_ctrl_port, 12);                                        // LEA     (port::vdp_ctrl_port).l,A6
    move_w(mem_w(A6), 0x8004, 12);                                           // MOVE.W  #$8004,(A6)
    move_w(mem_w(A6), 0x8230, 12);                                           // MOVE.W  #$8230,(A6)
    move_w(mem_w(A6), 0x8407, 12);                                           // MOVE.W  #$8407,(A6)
    move_w(mem_w(A6), 0x8700, 12);                                           // MOVE.W  #$8700,(A6)
    move_w(mem_w(A6), 0x8B00, 12);                                           // MOVE.W  #$8B00,(A6)
    clr_b(mem_b(split_active), 16);                                          // CLR.B   (split_active).w
    move_to_sr(0x2700, 16);                                                  // MOVE.W  #$2700,SR
    move_w(D0, mem_w(vdp_reg1_shadow), 12);                                  // MOVE.W  (vdp_reg1_shadow).w,D0
    and_b(D0, 0xBF, 8);                                                      // ANDI.B  #$BF,D0
    move_w(mem_w(port::vdp_ctrl_port), D0, 16);                              // MOVE.W  D0,(port::vdp_ctrl_port).l
    if (jsr(entry::sys_clear_screen, 0x002E50, 0x002E54, 18)) return;        // BSR.W   sys_clear_screen
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x0000), 28);          // MOVE.L  #$40000000,(port::vdp_ctrl_port).l
    lea(A0, splash_tiles, 12);                                               // LEA     (splash_tiles).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x002E64, 0x002E68, 18)) return;   // BSR.W   tiles_decompress_vram
    lea(A1, chunk_buffer, 12);                                               // LEA     (chunk_buffer).l,A1
    lea(A0, splash_maps, 12);                                                // LEA     (splash_maps).l,A0
    move_w(D0, 0, 8);                                                        // MOVE.W  #0,D0
    if (jsr(entry::map_decompress, 0x002E78, 0x002E7C, 18)) return;          // BSR.W   map_decompress
    lea(A1, chunk_buffer, 12);                                               // LEA     (chunk_buffer).l,A1
    move_l(D0, vdp_vram_write(0xE510), 12);                                  // MOVE.L  #$65100003,D0
    moveq(D1, 23, 4);                                                        // MOVEQ   #23,D1
    moveq(D2, 7, 4);                                                         // MOVEQ   #7,D2
    if (jsr(entry::tilemap_to_vram, 0x002E8C, 0x002E90, 18)) return;         // BSR.W   tilemap_to_vram
    lea(A1, splash_map_plane_a, 12);                                         // LEA     (splash_map_plane_a).l,A1
    move_l(D0, vdp_vram_write(0xC000), 12);                                  // MOVE.L  #$40000003,D0
    moveq(D1, 39, 4);                                                        // MOVEQ   #39,D1
    moveq(D2, 27, 4);                                                        // MOVEQ   #27,D2
    if (jsr(entry::tilemap_to_vram, 0x002EA0, 0x002EA4, 18)) return;         // BSR.W   tilemap_to_vram
    moveq(D0, 0, 4);                                                         // MOVEQ   #0,D0
    if (jsr(entry::pal_load_now, 0x002EA6, 0x002EAA, 18)) return;            // BSR.W   pal_load_now
    move_w(mem_w(pal_cycle_index), -0xA, 16);                                // MOVE.W  #-$A,(pal_cycle_index).w
    move_w(mem_w(pal_cycle_timer), 0, 16);                                   // MOVE.W  #0,(pal_cycle_timer).w
    move_w(mem_w(pal_cycle_work_b), 0, 16);                                  // MOVE.W  #0,(pal_cycle_work_b).w
    move_w(mem_w(pal_cycle_work_a), 0, 16);                                  // MOVE.W  #0,(pal_cycle_work_a).w
    move_w(D0, mem_w(vdp_reg1_shadow), 12);                                  // MOVE.W  (vdp_reg1_shadow).w,D0
    or_b(D0, 0x40, 8);                                                       // ORI.B   #$40,D0
    move_w(mem_w(port::vdp_ctrl_port), D0, 16);                              // MOVE.W  D0,(port::vdp_ctrl_port).l
    return tail(entry::splash_cycle_loop);                                   // (falls into splash_cycle_loop)
}

// $002ED0 splash_cycle_loop: one cycle call a frame until it ends; the sample, one
// frame of V-blank request $14, then the final wait's 30 frames.
void splash_cycle_loop() {
l_frame:                                                                // $002ED0
    move_b(mem_b(vbl), vbl_splash, 16);                                 // MOVE.B  #2,(vbl).w
    if (jsr(entry::WaitForVint, 0x002ED6, 0x002EDA, 18)) return;        // BSR.W   WaitForVint
    if (jsr(entry::pal_cycle_splash, 0x002EDA, 0x002EDE, 18)) return;   // BSR.W   pal_cycle_splash
    if (bne()) goto l_frame;                                            // BNE.S   l_frame
    move_b(D0, sound_sample, 8);                                        // MOVE.B  #$E1,D0
    if (jsr(entry::snd_request_b, 0x002EE4, 0x002EE8, 18)) return;      // BSR.W   snd_request_b
    move_b(mem_b(vbl), vbl_splash_sample, 16);                          // MOVE.B  #$14,(vbl).w
    if (jsr(entry::WaitForVint, 0x002EEE, 0x002EF2, 18)) return;        // BSR.W   WaitForVint
    move_w(mem_w(frame_timer), splash_wait_frames, 16);                 // MOVE.W  #30,(frame_timer).w
    return tail(entry::splash_wait_loop);                               // (falls into splash_wait_loop)
}

// $002EF8 splash_wait_loop: until frame_timer runs out or Start is newly pressed.
void splash_wait_loop() {
l_frame:                                                           // $002EF8
    move_b(mem_b(vbl), vbl_splash, 16);                            // MOVE.B  #2,(vbl).w
    if (jsr(entry::WaitForVint, 0x002EFE, 0x002F02, 18)) return;   // BSR.W   WaitForVint
    tst_w(mem_w(frame_timer), 12);                                 // TST.W   (frame_timer).w
    if (beq()) return tail(entry::splash_to_title);                // BEQ.S   splash_to_title
    and_b(mem_b(pad1_press), 0x80, 20);                            // ANDI.B  #$80,(pad1_press).w
    if (beq()) goto l_frame;                                       // BEQ.S   l_frame
    return tail(entry::splash_to_title);                           // (falls into splash_to_title)
}

// $002F10 splash_to_title: the title screen next.
void splash_to_title() {
    move_b(mem_b(game_mode), gm_title, 16);   // MOVE.B  #4,(game_mode).w
    return rts();                             // RTS
}

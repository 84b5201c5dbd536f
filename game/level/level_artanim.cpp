// level_artanim.cpp — the animated level art of the level V-blank: the one-shot 98-tile
// transfer, the tile copier, the strip-column copiers and zone animators A to D. A part
// counts its timer down; below 0 it reloads the timer, takes its frame counter (then
// counts it on), sends its tiles and so ends the animator for this frame; otherwise it
// hands over to the next part.
#include "game_ram.h"   // zone, artanim_countdown, osc2_value, pause_flag
#include "kit.h"
#include "level/hud.h"
#include "level/level_events.h"
#include "system/services.h"   // port::vdp_*

using namespace kit;

// $01C024 artanim_update: nothing while paused; A6 = the VDP data port, the one-shot
// transfer, then the zone's animator through artanim_zone_table.
void artanim_update() {
    tst_w(mem_w(pause_flag), 12);                                     // TST.W   (pause_flag).w
    if (bne()) goto l_ret;                                            // BNE.S   l_ret
    lea(A6, port::vdp_data_port, 12);                                 // LEA     (vdp_data_port).l,A6
    if (jsr(entry::artanim_common, 0x01C030, 0x01C034, 18)) return;   // BSR.W   artanim_common
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(zone), 12);                                      // MOVE.B  (zone).w,D0
    add_w(D0, D0, 4);                                                 // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(artanim_zone_table, D0)), 14);             // MOVE.W artanim_zone_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(artanim_zone_table, D0)), 14);          // JMP artanim_zone_table(PC,D0.W)
l_ret:                                                                // $01C044
    return rts();                                                     // RTS
}

// $01C054 artanim_zone_a: part 1, 8 tiles to VRAM $6F00 every 6 runs, frames 0 and 1.
void artanim_zone_a() {
    sub_b(mem_b(artanim_timer_0), 1, 16);                             // SUBQ.B  #1,(artanim_timer_0).w
    if (bpl()) return tail(entry::artanim_zone_a_part2);              // BPL.S   artanim_zone_a_part2
    move_b(mem_b(artanim_timer_0), 5, 16);                            // MOVE.B  #5,(artanim_timer_0).w
    lea(A1, artanim_art_a1, 12);                                      // LEA     (artanim_art_a1).l,A1
    move_b(D0, mem_b(artanim_frame_0), 12);                           // MOVE.B  (artanim_frame_0).w,D0
    add_b(mem_b(artanim_frame_0), 1, 16);                             // ADDQ.B  #1,(artanim_frame_0).w
    and_w(D0, 1, 8);                                                  // ANDI.W  #1,D0
    if (beq()) goto l_send;                                           // BEQ.S   l_send
    lea(A1, A1 + 0x100, 8);                                           // LEA     $100(A1),A1
l_send:                                                               // $01C078
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x6F00), 28);   // MOVE.L  #$6F000001,(vdp_ctrl_port).l
    move_w(D1, 7, 8);                                                 // MOVE.W  #7,D1
    return jmp(entry::artanim_copy_tiles, 10);                        // BRA.W   artanim_copy_tiles
}

// $01C08A artanim_zone_a_part2: 16 tiles to VRAM $6B80 every 16 runs, frames 0 and 1.
void artanim_zone_a_part2() {
    sub_b(mem_b(artanim_timer_1), 1, 16);                             // SUBQ.B  #1,(artanim_timer_1).w
    if (bpl()) return tail(entry::artanim_zone_a_part3);              // BPL.S   artanim_zone_a_part3
    move_b(mem_b(artanim_timer_1), 15, 16);                           // MOVE.B  #15,(artanim_timer_1).w
    lea(A1, artanim_art_a2, 12);                                      // LEA     (artanim_art_a2).l,A1
    move_b(D0, mem_b(artanim_frame_1), 12);                           // MOVE.B  (artanim_frame_1).w,D0
    add_b(mem_b(artanim_frame_1), 1, 16);                             // ADDQ.B  #1,(artanim_frame_1).w
    and_w(D0, 1, 8);                                                  // ANDI.W  #1,D0
    if (beq()) goto l_send;                                           // BEQ.S   l_send
    lea(A1, A1 + 0x200, 8);                                           // LEA     $200(A1),A1
l_send:                                                               // $01C0AE
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x6B80), 28);   // MOVE.L  #$6B800001,(vdp_ctrl_port).l
    move_w(D1, 15, 8);                                                // MOVE.W  #15,D1
    return jmp(entry::artanim_copy_tiles, 10);                        // BRA.W   artanim_copy_tiles
}

// $01C0C0 artanim_zone_a_part3: 12 tiles to VRAM $6D80 by a four-step script; a frame
// whose script byte is even stays for 128 runs, an odd one for 8.
void artanim_zone_a_part3() {
    sub_b(mem_b(artanim_timer_2), 1, 16);                                 // SUBQ.B  #1,(artanim_timer_2).w
    if (bpl()) goto l_ret;                                                // BPL.S   l_ret
    move_b(mem_b(artanim_timer_2), 7, 16);                                // MOVE.B  #7,(artanim_timer_2).w
    move_b(D0, mem_b(artanim_frame_2), 12);                               // MOVE.B  (artanim_frame_2).w,D0
    add_b(mem_b(artanim_frame_2), 1, 16);                                 // ADDQ.B  #1,(artanim_frame_2).w
    and_w(D0, 3, 8);                                                      // ANDI.W  #3,D0
    move_b(D0, mem_b(idx_w(artanim_script_a3, D0)), 14);                  // MOVE.B  artanim_script_a3(PC,D0.W),D0
    btst(D0, 0, 10);                                                      // BTST    #0,D0
    if (bne()) goto l_offset;                                             // BNE.S   l_offset
    move_b(mem_b(artanim_timer_2), 0x7F, 16);                             // MOVE.B  #$7F,(artanim_timer_2).w
l_offset:                                                                 // $01C0E8
    lsl_w(D0, 7, 20);                                                     // LSL.W   #7,D0
    move_w(D1, D0, 4);                                                    // MOVE.W  D0,D1
    add_w(D1, D1, 4);                                                     // ADD.W   D1,D1
    add_w(D0, D1, 4);                                                     // ADD.W   D1,D0
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x6D80), 28);       // MOVE.L  #$6D800001,(vdp_ctrl_port).l
    lea(A1, artanim_art_a3, 12);                                          // LEA     (artanim_art_a3).l,A1
    lea(A1, idx_w(A1, D0), 12);                                           // LEA     (A1,D0.W),A1
    move_w(D1, 11, 8);                                                    // MOVE.W  #11,D1
    if (jsr(entry::artanim_copy_tiles, 0x01C108, 0x01C10C, 18)) return;   // BSR.W   artanim_copy_tiles
l_ret:                                                                    // $01C10C
    return rts();                                                         // RTS
}

// $01C112 artanim_zone_b: part 1, 8 tiles to VRAM $5C40 every 20 runs, frames 1, 2, 0, ...
// (the advanced frame is stored and shown); firing or not, the strip part follows.
void artanim_zone_b() {
    sub_b(mem_b(artanim_timer_0), 1, 16);                                 // SUBQ.B  #1,(artanim_timer_0).w
    if (bpl()) return tail(entry::artanim_zone_b_strip);                  // BPL.S   artanim_zone_b_strip
    move_b(mem_b(artanim_timer_0), 19, 16);                               // MOVE.B  #19,(artanim_timer_0).w
    lea(A1, artanim_art_b1, 12);                                          // LEA     (artanim_art_b1).l,A1
    moveq(D0, 0, 4);                                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(artanim_frame_0), 12);                               // MOVE.B  (artanim_frame_0).w,D0
    add_b(D0, 1, 4);                                                      // ADDQ.B  #1,D0
    cmp_b(D0, 3, 8);                                                      // CMPI.B  #3,D0
    if (bne()) goto l_store;                                              // BNE.S   l_store
    moveq(D0, 0, 4);                                                      // MOVEQ   #0,D0
l_store:                                                                  // $01C134
    move_b(mem_b(artanim_frame_0), D0, 12);                               // MOVE.B  D0,(artanim_frame_0).w
    lsl_w(D0, 8, 22);                                                     // LSL.W   #8,D0
    lea(A1, idx_w(A1, D0), 12);                                           // LEA     (A1,D0.W),A1
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x5C40), 28);       // MOVE.L  #$5C400001,(vdp_ctrl_port).l
    move_w(D1, 7, 8);                                                     // MOVE.W  #7,D1
    if (jsr(entry::artanim_copy_tiles, 0x01C14C, 0x01C150, 18)) return;   // BSR.W   artanim_copy_tiles
    return tail(entry::artanim_zone_b_strip);                             // (falls into artanim_zone_b_strip)
}

// $01C150 artanim_zone_b_strip: every other run, the 32x32-pixel strip of part 1's frame
// to VRAM $5A40 as four columns of four tiles, rotated left by oscillator 2's high byte
// (in whole bytes, with wrap-around); the column copier for each start byte comes from
// artanim_strip_table.
// short by 8 bytes: $01C1A6-$01C1AD, after these instructions, are not translated; nothing
// runs in their place.
void artanim_zone_b_strip() {
    sub_b(mem_b(artanim_timer_1), 1, 16);                             // SUBQ.B  #1,(artanim_timer_1).w
    if (bpl()) return tail(entry::artanim_zone_b_part3);              // BPL.S   artanim_zone_b_part3
    move_b(mem_b(artanim_timer_1), 1, 16);                            // MOVE.B  #1,(artanim_timer_1).w
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(artanim_frame_0), 12);                           // MOVE.B  (artanim_frame_0).w,D0
    ror_w(D0, 7, 20);                                                 // ROR.W   #7,D0
    lea(A4, artanim_art_b2, 12);                                      // LEA     (artanim_art_b2).l,A4
    lea(A4, idx_w(A4, D0), 12);                                       // LEA     (A4,D0.W),A4
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x5A40), 28);   // MOVE.L  #$5A400001,(vdp_ctrl_port).l
    moveq(D3, 0, 4);                                                  // MOVEQ   #0,D3
    move_b(D3, mem_b(osc2_value), 12);                                // MOVE.B  (osc2_value).w,D3
    moveq(D2, 3, 4);                                                  // MOVEQ   #3,D2
l_column:                                                             // $01C180
    move_w(D0, D3, 4);                                                // MOVE.W  D3,D0
    add_w(D0, D0, 4);                                                 // ADD.W   D0,D0
    and_w(D0, 0x1E, 8);                                               // ANDI.W  #$1E,D0
    lea(A3, artanim_strip_table, 12);                                 // LEA     (artanim_strip_table).l,A3
    move_w(D0, mem_w(idx_w(A3, D0)), 14);                             // MOVE.W  (A3,D0.W),D0
    lea(A3, idx_w(A3, D0), 12);                                       // LEA     (A3,D0.W),A3
    movea_l(A1, A4, 4);                                               // MOVEA.L A4,A1
    move_w(D1, 31, 8);                                                // MOVE.W  #31,D1
    if (jsr_dyn(A3.l(), 0x01C19C, 0x01C19E, 16)) return;              // JSR     (A3)
    add_w(D3, 4, 4);                                                  // ADDQ.W  #4,D3
    if (dbf(D2)) goto l_column;                                       // DBF     D2,l_column
    return rts();                                                     // RTS
}

// $01C1AE artanim_zone_b_part3: 6 tiles to VRAM $5E40 every 8 runs, frames 0-3.
void artanim_zone_b_part3() {
    sub_b(mem_b(artanim_timer_2), 1, 16);                             // SUBQ.B  #1,(artanim_timer_2).w
    if (bpl()) goto l_ret;                                            // BPL.S   l_ret
    move_b(mem_b(artanim_timer_2), 7, 16);                            // MOVE.B  #7,(artanim_timer_2).w
    lea(A1, artanim_art_b3, 12);                                      // LEA     (artanim_art_b3).l,A1
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(artanim_frame_3), 12);                           // MOVE.B  (artanim_frame_3).w,D0
    add_b(mem_b(artanim_frame_3), 1, 16);                             // ADDQ.B  #1,(artanim_frame_3).w
    and_b(mem_b(artanim_frame_3), 3, 20);                             // ANDI.B  #3,(artanim_frame_3).w
    mulu(D0, 192, 42);                                                // MULU.W  #192,D0
    lea(A1, idx_w(A1, D0), 12);                                       // LEA     (A1,D0.W),A1
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x5E40), 28);   // MOVE.L  #$5E400001,(vdp_ctrl_port).l
    move_w(D1, 5, 8);                                                 // MOVE.W  #5,D1
    return jmp(entry::artanim_copy_tiles, 10);                        // BRA.W   artanim_copy_tiles
l_ret:                                                                // $01C1EA
    return rts();                                                     // RTS
}

namespace {

// Animator C's frame 0: the first 6 tiles of its block into both halves of the group.
void artanim_c_first_half_twice(std::uint32_t site) {
    move_w(D1, 5, 8);                                                 // MOVE.W  #5,D1
    if (jsr(entry::artanim_copy_tiles, site, site + 4, 18)) return;   // BSR.W   artanim_copy_tiles
    lea(A1, artanim_art_c, 12);                                       // LEA     (artanim_art_c).l,A1
    move_w(D1, 5, 8);                                                 // MOVE.W  #5,D1
    return jmp(entry::artanim_copy_tiles, 10);                        // BRA.W   artanim_copy_tiles
}

}   // namespace

// $01C1EC artanim_zone_c: two parts on one 7-frame block of 12-tile pictures, part 1 to
// VRAM $8900, part 2 to VRAM $8A80, each every 8 runs. Frame 0 shows the block's first 6
// tiles twice and starts a hold (180 runs for part 1, 120 for part 2) during which the
// part's timer does not count; frames 1-7 show pictures 0-6.
void artanim_zone_c() {
    tst_b(mem_b(artanim_frame_2), 12);      // TST.B   (artanim_frame_2).w
    if (beq()) goto l_timer1;               // BEQ.S   l_timer1
    sub_b(mem_b(artanim_frame_2), 1, 16);   // SUBQ.B  #1,(artanim_frame_2).w
    bra();                                  // BRA.S   l_part2
    goto l_part2;
l_timer1:                                                             // $01C1F8
    sub_b(mem_b(artanim_timer_0), 1, 16);                             // SUBQ.B  #1,(artanim_timer_0).w
    if (bpl()) goto l_part2;                                          // BPL.S   l_part2
    move_b(mem_b(artanim_timer_0), 7, 16);                            // MOVE.B  #7,(artanim_timer_0).w
    lea(A1, artanim_art_c, 12);                                       // LEA     (artanim_art_c).l,A1
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x8900), 28);   // MOVE.L  #$49000002,(vdp_ctrl_port).l
    move_b(D0, mem_b(artanim_frame_0), 12);                           // MOVE.B  (artanim_frame_0).w,D0
    add_b(mem_b(artanim_frame_0), 1, 16);                             // ADDQ.B  #1,(artanim_frame_0).w
    and_w(D0, 7, 8);                                                  // ANDI.W  #7,D0
    if (bne()) goto l_picture;                                        // BNE.S   l_picture
    move_b(mem_b(artanim_frame_2), 180, 16);                          // MOVE.B  #180,(artanim_frame_2).w
    return artanim_c_first_half_twice(0x01C22C);
l_part2:                                                              // $01C23E
    tst_b(mem_b(artanim_timer_2), 12);                                // TST.B   (artanim_timer_2).w
    if (beq()) goto l_timer2;                                         // BEQ.S   l_timer2
    sub_b(mem_b(artanim_timer_2), 1, 16);                             // SUBQ.B  #1,(artanim_timer_2).w
l_ret:                                                                // $01C248
    return rts();                                                     // RTS
l_timer2:                                                             // $01C24A
    sub_b(mem_b(artanim_timer_1), 1, 16);                             // SUBQ.B  #1,(artanim_timer_1).w
    if (bpl()) goto l_ret;                                            // BPL.S   l_ret
    move_b(mem_b(artanim_timer_1), 7, 16);                            // MOVE.B  #7,(artanim_timer_1).w
    lea(A1, artanim_art_c, 12);                                       // LEA     (artanim_art_c).l,A1
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x8A80), 28);   // MOVE.L  #$4A800002,(vdp_ctrl_port).l
    move_b(D0, mem_b(artanim_frame_1), 12);                           // MOVE.B  (artanim_frame_1).w,D0
    add_b(mem_b(artanim_frame_1), 1, 16);                             // ADDQ.B  #1,(artanim_frame_1).w
    and_w(D0, 7, 8);                                                  // ANDI.W  #7,D0
    if (beq()) goto l_first2;                                         // BEQ.S   l_first2
l_picture:                                                            // $01C274
    sub_w(D0, 1, 4);                                                  // SUBQ.W  #1,D0
    mulu(D0, 384, 42);                                                // MULU.W  #384,D0
    lea(A1, idx_w(A1, D0), 12);                                       // LEA     (A1,D0.W),A1
    move_w(D1, 11, 8);                                                // MOVE.W  #11,D1
    return jmp(entry::artanim_copy_tiles, 10);                        // BRA.W   artanim_copy_tiles
l_first2:                                                             // $01C286
    move_b(mem_b(artanim_timer_2), 120, 16);                          // MOVE.B  #120,(artanim_timer_2).w
    return artanim_c_first_half_twice(0x01C290);
}

// $01C2A2 artanim_zone_d: part 1, the same 16 ROM tiles as animator A's part 2 and 16
// RAM tiles to VRAM $7200, every 8 runs, frames 0 and 1.
void artanim_zone_d() {
    sub_b(mem_b(artanim_timer_1), 1, 16);                                 // SUBQ.B  #1,(artanim_timer_1).w
    if (bpl()) return tail(entry::artanim_zone_d_part2);                  // BPL.S   artanim_zone_d_part2
    move_b(mem_b(artanim_timer_1), 7, 16);                                // MOVE.B  #7,(artanim_timer_1).w
    lea(A1, artanim_art_a2, 12);                                          // LEA     (artanim_art_a2).l,A1
    lea(A2, abs_w(artanim_ram_d1), 8);                                    // LEA     (artanim_ram_d1).w,A2
    move_b(D0, mem_b(artanim_frame_1), 12);                               // MOVE.B  (artanim_frame_1).w,D0
    add_b(mem_b(artanim_frame_1), 1, 16);                                 // ADDQ.B  #1,(artanim_frame_1).w
    and_w(D0, 1, 8);                                                      // ANDI.W  #1,D0
    if (beq()) goto l_send;                                               // BEQ.S   l_send
    lea(A1, A1 + 0x200, 8);                                               // LEA     $200(A1),A1
    lea(A2, A2 + 0x200, 8);                                               // LEA     $200(A2),A2
l_send:                                                                   // $01C2CE
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x6B80), 28);       // MOVE.L  #$6B800001,(vdp_ctrl_port).l
    move_w(D1, 15, 8);                                                    // MOVE.W  #15,D1
    if (jsr(entry::artanim_copy_tiles, 0x01C2DC, 0x01C2E0, 18)) return;   // BSR.W   artanim_copy_tiles
    movea_l(A1, A2, 4);                                                   // MOVEA.L A2,A1
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x7200), 28);       // MOVE.L  #$72000001,(vdp_ctrl_port).l
    move_w(D1, 15, 8);                                                    // MOVE.W  #15,D1
    return jmp(entry::artanim_copy_tiles, 10);                            // BRA.W   artanim_copy_tiles
}

// $01C2F4 artanim_zone_d_part2: animator A's 12-tile group at VRAM $6D80 by an
// eight-step script, every 8 runs.
void artanim_zone_d_part2() {
    sub_b(mem_b(artanim_timer_2), 1, 16);                             // SUBQ.B  #1,(artanim_timer_2).w
    if (bpl()) return tail(entry::artanim_zone_d_part3);              // BPL.S   artanim_zone_d_part3
    move_b(mem_b(artanim_timer_2), 7, 16);                            // MOVE.B  #7,(artanim_timer_2).w
    move_b(D0, mem_b(artanim_frame_2), 12);                           // MOVE.B  (artanim_frame_2).w,D0
    add_b(mem_b(artanim_frame_2), 1, 16);                             // ADDQ.B  #1,(artanim_frame_2).w
    and_w(D0, 7, 8);                                                  // ANDI.W  #7,D0
    move_b(D0, mem_b(idx_w(artanim_script_d2, D0)), 14);              // MOVE.B  artanim_script_d2(PC,D0.W),D0
    lsl_w(D0, 7, 20);                                                 // LSL.W   #7,D0
    move_w(D1, D0, 4);                                                // MOVE.W  D0,D1
    add_w(D1, D1, 4);                                                 // ADD.W   D1,D1
    add_w(D0, D1, 4);                                                 // ADD.W   D1,D0
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x6D80), 28);   // MOVE.L  #$6D800001,(vdp_ctrl_port).l
    lea(A1, artanim_art_a3, 12);                                      // LEA     (artanim_art_a3).l,A1
    lea(A1, idx_w(A1, D0), 12);                                       // LEA     (A1,D0.W),A1
    move_w(D1, 11, 8);                                                // MOVE.W  #11,D1
    return jmp(entry::artanim_copy_tiles, 10);                        // BRA.W   artanim_copy_tiles
}

// $01C33C artanim_zone_d_part3: 16 RAM tiles to VRAM $7000 by a four-step script, every
// 15 runs.
void artanim_zone_d_part3() {
    sub_b(mem_b(artanim_timer_4), 1, 16);                             // SUBQ.B  #1,(artanim_timer_4).w
    if (bpl()) return tail(entry::artanim_zone_d_part4);              // BPL.S   artanim_zone_d_part4
    move_b(mem_b(artanim_timer_4), 14, 16);                           // MOVE.B  #14,(artanim_timer_4).w
    move_b(D0, mem_b(artanim_frame_4), 12);                           // MOVE.B  (artanim_frame_4).w,D0
    add_b(mem_b(artanim_frame_4), 1, 16);                             // ADDQ.B  #1,(artanim_frame_4).w
    and_w(D0, 3, 8);                                                  // ANDI.W  #3,D0
    move_b(D0, mem_b(idx_w(artanim_script_d3, D0)), 14);              // MOVE.B  artanim_script_d3(PC,D0.W),D0
    lsl_w(D0, 8, 22);                                                 // LSL.W   #8,D0
    add_w(D0, D0, 4);                                                 // ADD.W   D0,D0
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x7000), 28);   // MOVE.L  #$70000001,(vdp_ctrl_port).l
    lea(A1, abs_w(artanim_ram_d3), 8);                                // LEA     (artanim_ram_d3).w,A1
    lea(A1, idx_w(A1, D0), 12);                                       // LEA     (A1,D0.W),A1
    move_w(D1, 15, 8);                                                // MOVE.W  #15,D1
    return jmp(entry::artanim_copy_tiles, 10);                        // BRA.W   artanim_copy_tiles
}

// $01C37A artanim_zone_d_part4: 16 RAM tiles to VRAM $6800 by part 3's script with its
// own counter, every 12 runs.
void artanim_zone_d_part4() {
    sub_b(mem_b(artanim_timer_5), 1, 16);                             // SUBQ.B  #1,(artanim_timer_5).w
    if (bpl()) goto l_ret;                                            // BPL.S   l_ret
    move_b(mem_b(artanim_timer_5), 11, 16);                           // MOVE.B  #11,(artanim_timer_5).w
    move_b(D0, mem_b(artanim_frame_5), 12);                           // MOVE.B  (artanim_frame_5).w,D0
    add_b(mem_b(artanim_frame_5), 1, 16);                             // ADDQ.B  #1,(artanim_frame_5).w
    and_w(D0, 3, 8);                                                  // ANDI.W  #3,D0
    move_b(D0, mem_b(idx_w(artanim_script_d3, D0)), 14);              // MOVE.B  artanim_script_d3(PC,D0.W),D0
    lsl_w(D0, 8, 22);                                                 // LSL.W   #8,D0
    add_w(D0, D0, 4);                                                 // ADD.W   D0,D0
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x6800), 28);   // MOVE.L  #$68000001,(vdp_ctrl_port).l
    lea(A1, abs_w(artanim_ram_d4), 8);                                // LEA     (artanim_ram_d4).w,A1
    lea(A1, idx_w(A1, D0), 12);                                       // LEA     (A1,D0.W),A1
    move_w(D1, 15, 8);                                                // MOVE.W  #15,D1
    return jmp(entry::artanim_copy_tiles, 10);                        // BRA.W   artanim_copy_tiles
l_ret:                                                                // $01C3B4
    return rts();                                                     // RTS
    // followed by: data
}

// $01C3B8 artanim_copy_tiles: D1.w + 1 tiles of 32 bytes from A1 to the data port at A6.
void artanim_copy_tiles() {
l_tile:                                          // $01C3B8
    move_l(mem_l(A6), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A6)
    move_l(mem_l(A6), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A6)
    if (dbf(D1)) goto l_tile;                    // DBF     D1,l_tile
    return rts();                                // RTS
}

// The strip-column copiers: for each of D1.w + 1 rows of 16 bytes at A1, the four bytes
// from byte k on (modulo 16) to the data port at A6. A long at an even k is sent as it
// stands; at an odd k it is put together in D0 from the long after it and the byte at k.

// $01C3EE artanim_strip_copy_0.
void artanim_strip_copy_0() {
l_row:                                  // $01C3EE
    move_l(mem_l(A6), mem_l(A1), 20);   // MOVE.L  (A1),(A6)
    lea(A1, A1 + 16, 8);                // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;            // DBF     D1,l_row
    return rts();                       // RTS
}

// $01C3FA artanim_strip_copy_1.
void artanim_strip_copy_1() {
l_row:                               // $01C3FA
    move_l(D0, mem_l(A1 + 2), 16);   // MOVE.L  2(A1),D0
    move_b(D0, mem_b(A1 + 1), 12);   // MOVE.B  1(A1),D0
    ror_l(D0, 8, 24);                // ROR.L   #8,D0
    move_l(mem_l(A6), D0, 12);       // MOVE.L  D0,(A6)
    lea(A1, A1 + 16, 8);             // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;         // DBF     D1,l_row
    return rts();                    // RTS
}

// $01C410 artanim_strip_copy_2.
void artanim_strip_copy_2() {
l_row:                                      // $01C410
    move_l(mem_l(A6), mem_l(A1 + 2), 24);   // MOVE.L  2(A1),(A6)
    lea(A1, A1 + 16, 8);                    // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;                // DBF     D1,l_row
    return rts();                           // RTS
}

// $01C41E artanim_strip_copy_3.
void artanim_strip_copy_3() {
l_row:                               // $01C41E
    move_l(D0, mem_l(A1 + 4), 16);   // MOVE.L  4(A1),D0
    move_b(D0, mem_b(A1 + 3), 12);   // MOVE.B  3(A1),D0
    ror_l(D0, 8, 24);                // ROR.L   #8,D0
    move_l(mem_l(A6), D0, 12);       // MOVE.L  D0,(A6)
    lea(A1, A1 + 16, 8);             // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;         // DBF     D1,l_row
    return rts();                    // RTS
}

// $01C434 artanim_strip_copy_4.
void artanim_strip_copy_4() {
l_row:                                      // $01C434
    move_l(mem_l(A6), mem_l(A1 + 4), 24);   // MOVE.L  4(A1),(A6)
    lea(A1, A1 + 16, 8);                    // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;                // DBF     D1,l_row
    return rts();                           // RTS
}

// $01C442 artanim_strip_copy_5.
void artanim_strip_copy_5() {
l_row:                               // $01C442
    move_l(D0, mem_l(A1 + 6), 16);   // MOVE.L  6(A1),D0
    move_b(D0, mem_b(A1 + 5), 12);   // MOVE.B  5(A1),D0
    ror_l(D0, 8, 24);                // ROR.L   #8,D0
    move_l(mem_l(A6), D0, 12);       // MOVE.L  D0,(A6)
    lea(A1, A1 + 16, 8);             // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;         // DBF     D1,l_row
    return rts();                    // RTS
}

// $01C458 artanim_strip_copy_6.
void artanim_strip_copy_6() {
l_row:                                      // $01C458
    move_l(mem_l(A6), mem_l(A1 + 6), 24);   // MOVE.L  6(A1),(A6)
    lea(A1, A1 + 16, 8);                    // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;                // DBF     D1,l_row
    return rts();                           // RTS
}

// $01C466 artanim_strip_copy_7.
void artanim_strip_copy_7() {
l_row:                               // $01C466
    move_l(D0, mem_l(A1 + 8), 16);   // MOVE.L  8(A1),D0
    move_b(D0, mem_b(A1 + 7), 12);   // MOVE.B  7(A1),D0
    ror_l(D0, 8, 24);                // ROR.L   #8,D0
    move_l(mem_l(A6), D0, 12);       // MOVE.L  D0,(A6)
    lea(A1, A1 + 16, 8);             // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;         // DBF     D1,l_row
    return rts();                    // RTS
}

// $01C47C artanim_strip_copy_8.
void artanim_strip_copy_8() {
l_row:                                      // $01C47C
    move_l(mem_l(A6), mem_l(A1 + 8), 24);   // MOVE.L  8(A1),(A6)
    lea(A1, A1 + 16, 8);                    // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;                // DBF     D1,l_row
    return rts();                           // RTS
}

// $01C48A artanim_strip_copy_9.
void artanim_strip_copy_9() {
l_row:                                // $01C48A
    move_l(D0, mem_l(A1 + 10), 16);   // MOVE.L  10(A1),D0
    move_b(D0, mem_b(A1 + 9), 12);    // MOVE.B  9(A1),D0
    ror_l(D0, 8, 24);                 // ROR.L   #8,D0
    move_l(mem_l(A6), D0, 12);        // MOVE.L  D0,(A6)
    lea(A1, A1 + 16, 8);              // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;          // DBF     D1,l_row
    return rts();                     // RTS
}

// $01C4A0 artanim_strip_copy_10.
void artanim_strip_copy_10() {
l_row:                                       // $01C4A0
    move_l(mem_l(A6), mem_l(A1 + 10), 24);   // MOVE.L  10(A1),(A6)
    lea(A1, A1 + 16, 8);                     // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;                 // DBF     D1,l_row
    return rts();                            // RTS
}

// $01C4AE artanim_strip_copy_11.
void artanim_strip_copy_11() {
l_row:                                // $01C4AE
    move_l(D0, mem_l(A1 + 12), 16);   // MOVE.L  12(A1),D0
    move_b(D0, mem_b(A1 + 11), 12);   // MOVE.B  11(A1),D0
    ror_l(D0, 8, 24);                 // ROR.L   #8,D0
    move_l(mem_l(A6), D0, 12);        // MOVE.L  D0,(A6)
    lea(A1, A1 + 16, 8);              // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;          // DBF     D1,l_row
    return rts();                     // RTS
}

// $01C4C4 artanim_strip_copy_12.
void artanim_strip_copy_12() {
l_row:                                       // $01C4C4
    move_l(mem_l(A6), mem_l(A1 + 12), 24);   // MOVE.L  12(A1),(A6)
    lea(A1, A1 + 16, 8);                     // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;                 // DBF     D1,l_row
    return rts();                            // RTS
}

// $01C4D2 artanim_strip_copy_13: bytes 13, 14, 15 and 0.
void artanim_strip_copy_13() {
l_row:                                // $01C4D2
    move_l(D0, mem_l(A1 + 12), 16);   // MOVE.L  12(A1),D0
    rol_l(D0, 8, 24);                 // ROL.L   #8,D0
    move_b(D0, mem_b(A1 + 0), 12);    // MOVE.B  0(A1),D0
    move_l(mem_l(A6), D0, 12);        // MOVE.L  D0,(A6)
    lea(A1, A1 + 16, 8);              // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;          // DBF     D1,l_row
    return rts();                     // RTS
}

// $01C4E8 artanim_strip_copy_14: bytes 14, 15, then 0, 1, as two words.
void artanim_strip_copy_14() {
l_row:                                       // $01C4E8
    move_w(mem_w(A6), mem_w(A1 + 14), 16);   // MOVE.W  14(A1),(A6)
    move_w(mem_w(A6), mem_w(A1 + 0), 16);    // MOVE.W  0(A1),(A6)
    lea(A1, A1 + 16, 8);                     // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;                 // DBF     D1,l_row
    return rts();                            // RTS
}

// $01C4FA artanim_strip_copy_15: bytes 15, 0, 1 and 2.
void artanim_strip_copy_15() {
l_row:                                // $01C4FA
    move_l(D0, mem_l(A1 + 0), 16);    // MOVE.L  0(A1),D0
    move_b(D0, mem_b(A1 + 15), 12);   // MOVE.B  15(A1),D0
    ror_l(D0, 8, 24);                 // ROR.L   #8,D0
    move_l(mem_l(A6), D0, 12);        // MOVE.L  D0,(A6)
    lea(A1, A1 + 16, 8);              // LEA     16(A1),A1
    if (dbf(D1)) goto l_row;          // DBF     D1,l_row
    return rts();                     // RTS
}

// $01C510 artanim_common: while the one-shot countdown runs, its next 14 tiles (from the
// end of the block towards its start) to VRAM $8000 + the new countdown.
void artanim_common() {
    tst_w(mem_w(artanim_countdown), 12);                         // TST.W   (artanim_countdown).w
    if (beq()) goto l_ret;                                       // BEQ.S   l_ret
    sub_w(mem_w(artanim_countdown), artanim_oneshot_part, 20);   // SUBI.W  #artanim_oneshot_part,(artanim_countdown).w
    lea(A1, artanim_art_oneshot, 12);                            // LEA     (artanim_art_oneshot).l,A1
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_w(D0, mem_w(artanim_countdown), 12);                    // MOVE.W  (artanim_countdown).w,D0
    adda_w(A1, D0, 8);                                           // ADDA.W  D0,A1
    add_w(D0, artanim_oneshot_vram, 8);                          // ADDI.W  #artanim_oneshot_vram,D0
    lsl_l(D0, 2, 12);                                            // LSL.L   #2,D0
    lsr_w(D0, 2, 10);                                            // LSR.W   #2,D0
    or_w(D0, 0x4000, 8);                                         // ORI.W   #$4000,D0
    swap(D0, 4);                                                 // SWAP    D0
    move_l(mem_l(A6 + 4), D0, 16);                               // MOVE.L  D0,4(A6)
    move_w(D1, 13, 8);                                           // MOVE.W  #13,D1
    return jmp(entry::artanim_copy_tiles, 10);                   // BRA.W   artanim_copy_tiles
l_ret:                                                           // $01C544
    return rts();                                                // RTS
    // followed by: untranslated code
}

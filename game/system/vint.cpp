// vint.cpp — the V-interrupt handler ($000B10-$000BFF) and the V-blank routines with
// their transfers ($000C32-$001125).
#include "system/vint.h"
#include "game_ram.h"   // camera_block, camera_snapshot, redraw_block, camera_snapshot_redraw, ...

#include "bonus_stage/bonus_background.h"
#include "camera/camera.h"   // plane_draw_bg, plane_draw_update
#include "kit.h"
#include "level/hud.h"            // hud_update
#include "level/level_events.h"   // artanim_update
#include "sound/sound.h"          // snd_update_frame
#include "system/services.h"
#include "system/system_ram.h"

using namespace kit;

namespace {

constexpr std::uint16_t saved_regs = regs(D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6);
constexpr std::uint16_t d0_to_d7 = regs(D0, D1, D2, D3, D4, D5, D6, D7);

// ---- Instruction sequences that the routines repeat -------------------------------------
// On the 68000 each routine has its own copy of these sequences; here each is written
// once and emits the same instructions, charged the same way.

// Hold the Z80 off the bus (18 bytes of code).
void z80_bus_hold() {
    move_w(mem_w(0xA11100), 0x0100, 20);   // MOVE.W  #$100,($A11100).l
l_wait:                                    // +$8
    btst(mem_b(0xA11100), 0, 20);          // BTST    #0,($A11100).l
    if (bne()) goto l_wait;                // BNE.S   l_wait
}

void z80_bus_release() {
    move_w(mem_w(0xA11100), 0, 20);   // MOVE.W  #0,($A11100).l
}

// One RAM-to-VDP DMA: length, source, the command whose last word starts the transfer.
struct VdpDma {
    std::uint32_t length_regs;   // $94hh93ll: length in words
    std::uint32_t source_regs;   // $96mm95ll: source address bits 16-1
    std::uint16_t first;         // first command word
    std::uint16_t second;        // second command word, written from dma_cmd_scratch
};
constexpr VdpDma dma_palette{0x94009340, 0x96FD9580, 0xC000, 0x0080};       // pal_current -> CRAM 0
constexpr VdpDma dma_palette_alt{0x94009340, 0x96FD9540, 0xC000, 0x0080};   // pal_alt_current -> CRAM 0
constexpr VdpDma dma_hscroll{0x940193C0, 0x96E69500, 0x7C00, 0x0083};       // hscroll_buffer -> VRAM $FC00
constexpr VdpDma dma_sprites{0x94019340, 0x96FC9500, 0x7800, 0x0083};       // sprite_attr_buffer -> VRAM $F800
constexpr VdpDma dma_player_art{0x94019370, 0x96E49500, 0x7000, 0x0083};    // player_art_buffer -> VRAM $F000

// 36 bytes of code; leaves A5 at the VDP control port.
void vdp_dma(const VdpDma& t) {
    lea(A5, 0xC00004, 12);                           // LEA     ($C00004).l,A5
    move_l(mem_l(A5), t.length_regs, 20);            // MOVE.L  #t.length_regs,(A5)
    move_l(mem_l(A5), t.source_regs, 20);            // MOVE.L  #t.source_regs,(A5)
    move_w(mem_w(A5), 0x977F, 12);                   // MOVE.W  #$977F,(A5)
    move_w(mem_w(A5), t.first, 12);                  // MOVE.W  #t.first,(A5)
    move_w(mem_w(dma_cmd_scratch), t.second, 16);    // MOVE.W  #t.second,(dma_cmd_scratch).w
    move_w(mem_w(A5), mem_w(dma_cmd_scratch), 16);   // MOVE.W  (dma_cmd_scratch).w,(A5)
}

// The palette, from pal_alt_current while split_active is set.
void palette_dma_split() {
    tst_b(mem_b(split_active), 12);   // TST.B   (split_active).w
    if (bne()) goto l_alt;            // BNE.S   l_alt
    vdp_dma(dma_palette);             // with t = dma_palette
    bra();                            // BRA.S   l_done
    return;
l_alt:                          // +$2C
    vdp_dma(dma_palette_alt);   // with t = dma_palette_alt
}

// The player's tiles when they wait to be sent.
void player_art_dma() {
    tst_b(mem_b(player_art_pending), 12);       // TST.B   (player_art_pending).w
    if (beq()) return;                          // BEQ.S   l_no_art
    vdp_dma(dma_player_art);                    // with t = dma_player_art
    move_b(mem_b(player_art_pending), 0, 16);   // MOVE.B  #0,(player_art_pending).w
}

// The CameraSnapshot: the camera block and the redraw bits, through D0-D7.
void camera_snapshot_take() {
    movem_load_l(d0_to_d7, camera_block, 80);                  // MOVEM.L (camera_block).w,D0-D7
    movem_store_l(camera_snapshot, d0_to_d7, 76);              // MOVEM.L D0-D7,(camera_snapshot).w
    movem_load_l(regs(D0, D1), redraw_block, 32);              // MOVEM.L (redraw_block).w,D0-D1
    movem_store_l(camera_snapshot_redraw, regs(D0, D1), 28);   // MOVEM.L D0-D1,(camera_snapshot+$20).w
}

void frame_timer_countdown() {
    tst_w(mem_w(frame_timer), 12);      // TST.W   (frame_timer).w
    if (beq()) return;                  // BEQ.W   l_timer_done
    sub_w(mem_w(frame_timer), 1, 16);   // SUBQ.W  #1,(frame_timer).w
}

// The split-line palette and the H-interrupt line of the level routines.
void level_palette_and_transfers() {
    palette_dma_split();
    move_w(mem_w(A5), mem_w(hint_reg_shadow), 16);   // MOVE.W  (hint_reg_shadow).w,(A5)
    vdp_dma(dma_hscroll);                            // with t = dma_hscroll
    vdp_dma(dma_sprites);                            // with t = dma_sprites
    player_art_dma();
}

}   // namespace

// ---- V-interrupt handler ------------------------------------------------------------------------

// $000B10 vint_handler: vertical scroll, then the V-blank routine for vbl; a lag frame
// (vbl = 0) goes to loc_B88.
void vint_handler() {
    movem_store_l(predec(A7), saved_regs, 128);                                         // MOVEM.L D0-A6,-(A7)
    tst_b(mem_b(vbl), 12);                                                              // TST.B   (vbl).w
    if (beq()) return tail(entry::loc_B88);                                             // BEQ.S   loc_B88
    move_w(D0, mem_w(0xC00004), 16);                                                    // MOVE.W  ($C00004).l,D0
    move_l(mem_l(0xC00004), 0x40000010, 28);                                            // MOVE.L  #$40000010,($C00004).l
    move_l(mem_l(0xC00000), mem_l(vscroll_fg), 32);                                     // MOVE.L  (vscroll_fg).w,($C00000).l
    btst(mem_b(console_version), 6, 16);                                                // BTST    #6,(console_version).w
    if (beq()) goto l_request;                                                          // BEQ.S   l_request
    move_w(D0, 0x700, 8);                                                               // MOVE.W  #$700,D0
l_delay:                                                                                // $000B3E
    if (dbf(D0)) goto l_delay;                                                          // DBF     D0,*
l_request:                                                                              // $000B42
    move_b(D0, mem_b(vbl), 12);                                                         // MOVE.B  (vbl).w,D0
    move_b(mem_b(vbl), 0, 16);                                                          // MOVE.B  #0,(vbl).w
    move_w(mem_w(hint_pal_request), 1, 16);                                             // MOVE.W  #1,(hint_pal_request).w
    and_w(D0, 0x3E, 8);                                                                 // ANDI.W  #$3E,D0
    move_w(D0, mem_w(idx_w(vint_routine_table, D0)), 14);                               // MOVE.W vint_routine_table(PC,D0.W),D0
    if (jsr_dyn(addr(idx_w(vint_routine_table, D0)), 0x000B5A, 0x000B5E, 22)) return;   // JSR     vint_routine_table(PC,D0.W) (returns to $000B5E)
    return tail(entry::VBla_Music);                                                     // (falls into VBla_Music)
}

// $000B5E VBla_Music: the sound driver's frame.
void VBla_Music() {
    // (native only, not in the game: counts the entries for the runtime's frame report; changes: none)
    ++vint_entry_counts.vbla_music_count;
    if (jsr(entry::snd_update_frame, 0x000B5E, 0x000B64, 20)) return;   // JSR snd_update_frame
    return tail(entry::VBla_Exit);                                      // (falls into VBla_Exit)
}

// $000B64 VBla_Exit: count the frame, restore the registers, return from the interrupt.
void VBla_Exit() {
    // (native only, not in the game: counts the entries for the runtime's frame report; changes: none)
    ++vint_entry_counts.vbla_exit_count;
    add_l(mem_l(fcnt), 1, 24);                    // ADDQ.L  #1,(fcnt).w
    movem_load_l(saved_regs, postinc(A7), 132);   // MOVEM.L (A7)+,D0-A6
    return rte();                                 // RTE
}

// $000B88 loc_B88: a lag frame. Only the level of zone 1 (loading or playing) keeps its
// split-line palette going.
void loc_B88() {
    // (native only, not in the game: counts the entries for the runtime's frame report; changes: none)
    ++vint_entry_counts.loc_b88_count;
    cmp_b(mem_b(game_mode), 0x8C, 16);           // CMPI.B  #$8C,(game_mode).w
    if (beq()) goto l_zone;                      // BEQ.S   l_zone
    cmp_b(mem_b(game_mode), 0x0C, 16);           // CMPI.B  #$C,(game_mode).w
    if (bne()) return tail(entry::VBla_Music);   // BNE.S   VBla_Music
l_zone:                                          // $000B98
    cmp_b(mem_b(zone), 1, 16);                   // CMPI.B  #1,(zone).w
    if (bne()) return tail(entry::VBla_Music);   // BNE.S   VBla_Music
    move_w(D0, mem_w(0xC00004), 16);             // MOVE.W  ($C00004).l,D0
    btst(mem_b(console_version), 6, 16);         // BTST    #6,(console_version).w
    return jmp(entry::vint_lag_palette, 10);     // BRA.W   vint_lag_palette
}

// $000BB0 vint_lag_palette: entered with Z clear when console_version bit 6 is set.
void vint_lag_palette() {
    if (beq()) goto l_no_delay;               // BEQ.S   l_no_delay
    move_w(D0, 0x700, 8);                     // MOVE.W  #$700,D0
l_delay:                                      // $000BB6
    if (dbf(D0)) goto l_delay;                // DBF     D0,*
l_no_delay:                                   // $000BBA
    move_w(mem_w(hint_pal_request), 1, 16);   // MOVE.W  #1,(hint_pal_request).w
    z80_bus_hold();
    palette_dma_split();
    move_w(mem_w(A5), mem_w(hint_reg_shadow), 16);   // MOVE.W  (hint_reg_shadow).w,(A5)
    z80_bus_release();
    return jmp(entry::VBla_Music, 10);   // BRA.W   VBla_Music
}

// ---- V-blank routines ---------------------------------------------------------------------------

// $000C32 vint_transfer_timer
void vint_transfer_timer() {
    if (jsr(entry::vint_transfer_common, 0x000C32, 0x000C36, 18)) return;   // BSR.W   vint_transfer_common
    return tail(entry::vint_timer_only);                                    // (falls into vint_timer_only)
}

// $000C36 vint_timer_only
void vint_timer_only() {
    frame_timer_countdown();
    return rts();   // RTS
}

// $000C44 vint_transfer_bg_cues
void vint_transfer_bg_cues() {
    if (jsr(entry::vint_transfer_common, 0x000C44, 0x000C48, 18)) return;   // BSR.W   vint_transfer_common
    if (jsr(entry::plane_draw_bg, 0x000C48, 0x000C4C, 18)) return;          // BSR.W plane_draw_bg
    if (jsr(entry::plc_step_9_tiles, 0x000C4C, 0x000C50, 18)) return;       // BSR.W plc_step_9_tiles
    frame_timer_countdown();
    return rts();   // RTS
}

// $000C5E vint_transfer_only
void vint_transfer_only() {
    if (jsr(entry::vint_transfer_common, 0x000C5E, 0x000C62, 18)) return;   // BSR.W   vint_transfer_common
    return rts();                                                           // RTS
}

// $000C64 vint_routine_level: the bonus stage has its own routine.
void vint_routine_level() {
    cmp_b(mem_b(game_mode), gm_bonus, 16);       // CMPI.B  #$10,(game_mode).w
    if (beq()) return tail(entry::vint_bonus);   // BEQ.W   vint_bonus
    return tail(entry::vint_level);              // (falls into vint_level)
}

// $000C6E vint_level: transfers and the camera snapshot; with the split line above row
// $60 the drawing and the sound frame are left to the H-interrupt.
void vint_level() {
    z80_bus_hold();
    if (jsr(entry::sys_pad_read, 0x000C80, 0x000C84, 18)) return;   // BSR.W sys_pad_read
    level_palette_and_transfers();
    z80_bus_release();
    camera_snapshot_take();
    cmp_b(mem_b(hint_line), 0x60, 16);                // CMPI.B  #$60,(hint_line).w
    if (bcc()) return tail(entry::vint_level_draw);   // BCC.S   vint_level_draw
    move_b(mem_b(hint_deferred_frame), 1, 16);        // MOVE.B  #1,(hint_deferred_frame).w
    add_l(A7, 4, 8);                                  // ADDQ.L  #4,A7: drop the return
    return jmp(entry::VBla_Exit, 10);                 // BRA.W   VBla_Exit
}

// $000D84 vint_level_draw: planes, animated art, HUD, three tiles of cues, frame timer.
void vint_level_draw() {
    if (jsr(entry::plane_draw_update, 0x000D84, 0x000D88, 18)) return;   // BSR.W plane_draw_update
    if (jsr(entry::artanim_update, 0x000D88, 0x000D8E, 20)) return;      // JSR   artanim_update
    if (jsr(entry::hud_update, 0x000D8E, 0x000D94, 20)) return;          // JSR   hud_update
    if (jsr(entry::plc_step_3_tiles, 0x000D94, 0x000D98, 18)) return;    // BSR.W plc_step_3_tiles
    frame_timer_countdown();
    return rts();   // RTS
}

// $000DA6 vint_bonus
void vint_bonus() {
    z80_bus_hold();
    if (jsr(entry::sys_pad_read, 0x000DB8, 0x000DBC, 18)) return;   // BSR.W sys_pad_read
    vdp_dma(dma_palette);                                           // with t = dma_palette
    vdp_dma(dma_sprites);                                           // with t = dma_sprites
    vdp_dma(dma_hscroll);                                           // with t = dma_hscroll
    z80_bus_release();
    if (jsr(entry::bonus_bg_anim, 0x000E30, 0x000E34, 18)) return;   // BSR.W bonus_bg_anim
    player_art_dma();
    frame_timer_countdown();
    return rts();   // RTS
}

// $000E72 vint_level_cues: the level transfers and snapshot, then the drawing and nine
// tiles of cues at once.
void vint_level_cues() {
    z80_bus_hold();
    if (jsr(entry::sys_pad_read, 0x000E84, 0x000E88, 18)) return;   // BSR.W sys_pad_read
    level_palette_and_transfers();
    z80_bus_release();
    camera_snapshot_take();
    if (jsr(entry::plane_draw_update, 0x000F74, 0x000F78, 18)) return;   // BSR.W plane_draw_update
    if (jsr(entry::artanim_update, 0x000F78, 0x000F7E, 20)) return;      // JSR   artanim_update
    if (jsr(entry::hud_update, 0x000F7E, 0x000F84, 20)) return;          // JSR   hud_update
    if (jsr(entry::plc_step_9_tiles, 0x000F84, 0x000F88, 18)) return;    // BSR.W plc_step_9_tiles
    return rts();                                                        // RTS
}

// $000F8A vint_transfer_tick: also re-arms vbl, so the next frame is not a lag frame.
void vint_transfer_tick() {
    if (jsr(entry::vint_transfer_common, 0x000F8A, 0x000F8E, 18)) return;   // BSR.W   vint_transfer_common
    add_b(mem_b(vint_tick_count), 1, 16);                                   // ADDQ.B  #1,(vint_tick_count).w
    move_b(mem_b(vbl), 0x0E, 16);                                           // MOVE.B  #$E,(vbl).w
    return rts();                                                           // RTS
}

// $000F9A vint_transfer_hint_cues
void vint_transfer_hint_cues() {
    if (jsr(entry::vint_transfer_common, 0x000F9A, 0x000F9E, 18)) return;   // BSR.W   vint_transfer_common
    move_w(mem_w(A5), mem_w(hint_reg_shadow), 16);                          // MOVE.W  (hint_reg_shadow).w,(A5)
    return jmp(entry::plc_step_9_tiles, 10);                                // BRA.W   plc_step_9_tiles
}

// $000FA6 vint_transfer_art_timer
void vint_transfer_art_timer() {
    z80_bus_hold();
    if (jsr(entry::sys_pad_read, 0x000FB8, 0x000FBC, 18)) return;   // BSR.W sys_pad_read
    vdp_dma(dma_palette);                                           // with t = dma_palette
    vdp_dma(dma_sprites);                                           // with t = dma_sprites
    vdp_dma(dma_hscroll);                                           // with t = dma_hscroll
    z80_bus_release();
    player_art_dma();
    frame_timer_countdown();
    return rts();   // RTS
}

// $00106E vint_transfer_common: pads, palette, sprite table, H-scroll table.
void vint_transfer_common() {
    z80_bus_hold();
    if (jsr(entry::sys_pad_read, 0x001080, 0x001084, 18)) return;   // BSR.W sys_pad_read
    palette_dma_split();
    vdp_dma(dma_sprites);   // with t = dma_sprites
    vdp_dma(dma_hscroll);   // with t = dma_hscroll
    z80_bus_release();
    return rts();   // RTS
}

// ---- Entry counters ---------------------------------------------------------------------------

VintEntryCounts vint_entry_counts{};

void vint_exit_report(std::FILE* out) {
    std::fprintf(out, "[VBLA] cvblank_fires=%llu VBla_Exit=%d VBla_Music=%d loc_B88=%d\n", 0ull, static_cast<int>(vint_entry_counts.vbla_exit_count),
                 static_cast<int>(vint_entry_counts.vbla_music_count), static_cast<int>(vint_entry_counts.loc_b88_count));
}

// vdp_setup.cpp — VDP register set-up with CRAM and VRAM clear, the screen clear at the
// start of every game mode, and the copy of a tile-map rectangle into a plane.
#include "game_ram.h"   // vscroll_fg, sprite_attr_buffer, hscroll_buffer
#include "kit.h"
#include "system/services.h"

using namespace kit;

namespace {

// VDP command words and longs of the clears.
constexpr u32 cmd_autoinc_1 = 0x8F01;
constexpr u32 cmd_autoinc_2 = 0x8F02;
constexpr u32 cmd_dma_fill = 0x9780;
constexpr u32 cmd_len_ffff = 0x94FF93FF;
constexpr u32 cmd_len_0fff = 0x940F93FF;
constexpr u32 cmd_vram_0000_dma = 0x40000080;
constexpr u32 cmd_vram_c000_dma = 0x40000083;
constexpr u32 cmd_vram_e000_dma = 0x60000083;
constexpr u32 cmd_cram_0000 = 0xC0000000;

}   // namespace

// $001222 sys_vdp_setup: the 19 register commands from ROM, CRAM cleared, the scroll
// words cleared and VRAM filled with 0 by DMA.
void sys_vdp_setup() {
    lea(A0, port::vdp_ctrl_port, 12);                        // LEA     ($C00004).L,A0
    lea(A1, port::vdp_data_port, 12);                        // LEA     ($C00000).L,A1
    lea(A2, vdp_init_registers, 12);                         // LEA     (vdp_init_registers).L,A2
    moveq(D7, vdp_init_register_count - 1, 4);               // MOVEQ   #18,D7
l_regs:                                                      // $001236
    move_w(mem_w(A0), mem_w(postinc(A2)), 12);               // MOVE.W  (A2)+,(A0)
    if (dbf(D7)) goto l_regs;                                // DBF     D7,l_regs
    move_w(D0, mem_w(vdp_init_registers + 2), 12);           // MOVE.W  (vdp_init_registers+2).W,D0
    move_w(mem_w(vdp_reg1_shadow), D0, 12);                  // MOVE.W  D0,(vdp_reg1_shadow).W
    move_w(mem_w(hint_reg_shadow), 0x8ADF, 16);              // MOVE.W  #$8ADF,(hint_reg_shadow).W
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_l(mem_l(port::vdp_ctrl_port), cmd_cram_0000, 28);   // MOVE.L  #$C0000000,($C00004).L
    moveq(D7, 0x3F, 4);                                      // MOVEQ   #$3F,D7
l_cram:                                                      // $001258
    move_w(mem_w(A1), D0, 8);                                // MOVE.W  D0,(A1)
    if (dbf(D7)) goto l_cram;                                // DBF     D7,l_cram
    move_l(mem_l(vscroll_fg), D0, 20);                       // MOVE.L  D0,(vscroll_fg).L
    move_l(mem_l(hscroll_fg_base), D0, 20);                  // MOVE.L  D0,(hscroll_fg_base).L
    push_l(D1, 12);                                          // MOVE.L  D1,-(SP)
    lea(A5, port::vdp_ctrl_port, 12);                        // LEA     ($C00004).L,A5
    move_w(mem_w(A5), cmd_autoinc_1, 12);                    // MOVE.W  #$8F01,(A5)
    move_l(mem_l(A5), cmd_len_ffff, 20);                     // MOVE.L  #$94FF93FF,(A5)
    move_w(mem_w(A5), cmd_dma_fill, 12);                     // MOVE.W  #$9780,(A5)
    move_l(mem_l(A5), cmd_vram_0000_dma, 20);                // MOVE.L  #$40000080,(A5)
    move_w(mem_w(port::vdp_data_port), 0, 20);               // MOVE.W  #0,($C00000).L
l_fill:                                                      // $00128E
    move_w(D1, mem_w(A5), 8);                                // MOVE.W  (A5),D1
    btst(D1, 1, 10);                                         // BTST    #1,D1
    if (bne()) goto l_fill;                                  // BNE.S   l_fill
    move_w(mem_w(A5), cmd_autoinc_2, 12);                    // MOVE.W  #$8F02,(A5)
    pop_l(D1, 12);                                           // MOVE.L  (SP)+,D1
    return rts();                                            // RTS
}

// $0012C4 sys_clear_screen: both plane name tables filled with 0, the scroll words and
// the sprite and scroll buffers cleared. The two loops clear one long more than their
// buffers hold (the first long of pal_alt_current and of object slot 0).
// short by 4 bytes: $00134E-$001351, after these instructions, are not translated; nothing
// runs in their place.
void sys_clear_screen() {
    lea(A5, port::vdp_ctrl_port, 12);            // LEA     ($C00004).L,A5
    move_w(mem_w(A5), cmd_autoinc_1, 12);        // MOVE.W  #$8F01,(A5)
    move_l(mem_l(A5), cmd_len_0fff, 20);         // MOVE.L  #$940F93FF,(A5)
    move_w(mem_w(A5), cmd_dma_fill, 12);         // MOVE.W  #$9780,(A5)
    move_l(mem_l(A5), cmd_vram_c000_dma, 20);    // MOVE.L  #$40000083,(A5)
    move_w(mem_w(port::vdp_data_port), 0, 20);   // MOVE.W  #0,($C00000).L
l_fill_a:                                        // $0012E6
    move_w(D1, mem_w(A5), 8);                    // MOVE.W  (A5),D1
    btst(D1, 1, 10);                             // BTST    #1,D1
    if (bne()) goto l_fill_a;                    // BNE.S   l_fill_a
    move_w(mem_w(A5), cmd_autoinc_2, 12);        // MOVE.W  #$8F02,(A5)
    lea(A5, port::vdp_ctrl_port, 12);            // LEA     ($C00004).L,A5
    move_w(mem_w(A5), cmd_autoinc_1, 12);        // MOVE.W  #$8F01,(A5)
    move_l(mem_l(A5), cmd_len_0fff, 20);         // MOVE.L  #$940F93FF,(A5)
    move_w(mem_w(A5), cmd_dma_fill, 12);         // MOVE.W  #$9780,(A5)
    move_l(mem_l(A5), cmd_vram_e000_dma, 20);    // MOVE.L  #$60000083,(A5)
    move_w(mem_w(port::vdp_data_port), 0, 20);   // MOVE.W  #0,($C00000).L
l_fill_b:                                        // $001314
    move_w(D1, mem_w(A5), 8);                    // MOVE.W  (A5),D1
    btst(D1, 1, 10);                             // BTST    #1,D1
    if (bne()) goto l_fill_b;                    // BNE.S   l_fill_b
    move_w(mem_w(A5), cmd_autoinc_2, 12);        // MOVE.W  #$8F02,(A5)
    clr_l(mem_l(vscroll_fg), 28);                // CLR.L   (vscroll_fg).L
    clr_l(mem_l(hscroll_fg_base), 28);           // CLR.L   (hscroll_fg_base).L
    lea(A1, abs_w(sprite_attr_buffer), 8);       // LEA     (sprite_attr_buffer).W,A1
    moveq(D0, 0, 4);                             // MOVEQ   #0,D0
    move_w(D1, 160, 8);                          // MOVE.W  #160,D1
l_sprites:                                       // $001336
    move_l(mem_l(postinc(A1)), D0, 12);          // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_sprites;                 // DBF     D1,l_sprites
    lea(A1, abs_w(hscroll_buffer), 8);           // LEA     (hscroll_buffer).W,A1
    moveq(D0, 0, 4);                             // MOVEQ   #0,D0
    move_w(D1, 256, 8);                          // MOVE.W  #256,D1
l_hscroll:                                       // $001346
    move_l(mem_l(postinc(A1)), D0, 12);          // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_hscroll;                 // DBF     D1,l_hscroll
    return rts();                                // RTS
}

// $001420 tilemap_to_vram: A1 = tile-map words, D0 = VDP write command of the top-left
// cell, D1.w = cells per row - 1, D2.w = rows - 1. Rows are 128 bytes apart in VRAM.
void tilemap_to_vram() {
    lea(A6, port::vdp_data_port, 12);          // LEA     ($C00000).L,A6
    move_l(D4, 0x00800000, 12);                // MOVE.L  #$800000,D4
    return tail(entry::tilemap_to_vram_row);   // (falls into tilemap_to_vram_row)
}

// $00142C tilemap_to_vram_row
void tilemap_to_vram_row() {
    move_l(mem_l(A6 + 4), D0, 16);              // MOVE.L  D0,4(A6)
    move_w(D3, D1, 4);                          // MOVE.W  D1,D3
    return tail(entry::tilemap_to_vram_cell);   // (falls into tilemap_to_vram_cell)
}

// $001432 tilemap_to_vram_cell
void tilemap_to_vram_cell() {
l_cell:                                                     // $001432
    move_w(mem_w(A6), mem_w(postinc(A1)), 12);              // MOVE.W  (A1)+,(A6)
    if (dbf(D3)) goto l_cell;                               // DBF     D3,tilemap_to_vram_cell
    add_l(D0, D4, 8);                                       // ADD.L   D4,D0
    if (dbf(D2)) return tail(entry::tilemap_to_vram_row);   // DBF     D2,tilemap_to_vram_row
    return rts();                                           // RTS
}

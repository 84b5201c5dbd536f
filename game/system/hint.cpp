// hint.cpp — the H-interrupt handler of the split line ($001126-$0011B5).
#include "game_ram.h"   // pal_alt_current
#include "kit.h"
#include "sound/sound.h"   // snd_update_frame
#include "system/system_ram.h"
#include "system/vint.h"

using namespace kit;

namespace {
constexpr std::uint16_t hint_saved_regs = regs(D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6);
}   // namespace

// $001126 hint_handler: once per requested frame, pal_alt_current into colour RAM by the
// processor and the line register to 223; then the level V-blank's deferred half.
void hint_handler() {
    move_to_sr(0x2700, 16);                                             // MOVE.W  #$2700,SR
    tst_w(mem_w(hint_pal_request), 12);                                 // TST.W   (hint_pal_request).w
    if (beq()) goto l_rte;                                              // BEQ.W   l_rte
    clr_w(mem_w(hint_pal_request), 16);                                 // CLR.W   (hint_pal_request).w
    movem_store_l(predec(A7), regs(A0, A1), 24);                        // MOVEM.L A0-A1,-(A7)
    lea(A1, 0xC00000, 12);                                              // LEA     ($C00000).l,A1
    lea(A0, pal_alt_current, 8);                                        // LEA     (pal_alt_current).w,A0
    move_l(mem_l(A1 + 4), 0xC0000000, 24);                              // MOVE.L  #$C0000000,4(A1)
    for (int i = 0; i < 32; ++i)                                        // REPT 32
        move_l(mem_l(A1), mem_l(postinc(A0)), 20);                      //   MOVE.L (A0)+,(A1)
    move_w(mem_w(A1 + 4), 0x8ADF, 16);                                  // MOVE.W  #$8ADF,4(A1)
    movem_load_l(regs(A0, A1), postinc(A7), 28);                        // MOVEM.L (A7)+,A0-A1
    tst_b(mem_b(hint_deferred_frame), 12);                              // TST.B   (hint_deferred_frame).w
    if (bne()) goto l_deferred;                                         // BNE.S   l_deferred
l_rte:                                                                  // $00119C
    return rte();                                                       // RTE
l_deferred:                                                             // $00119E
    clr_b(mem_b(hint_deferred_frame), 16);                              // CLR.B   (hint_deferred_frame).w
    movem_store_l(predec(A7), hint_saved_regs, 128);                    // MOVEM.L D0-A6,-(A7)
    if (jsr(entry::vint_level_draw, 0x0011A6, 0x0011AA, 18)) return;    // BSR.W vint_level_draw
    if (jsr(entry::snd_update_frame, 0x0011AA, 0x0011B0, 20)) return;   // JSR   snd_update_frame
    movem_load_l(hint_saved_regs, postinc(A7), 132);                    // MOVEM.L (A7)+,D0-A6
    return rte();                                                       // RTE
}

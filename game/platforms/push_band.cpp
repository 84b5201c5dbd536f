// push_band.cpp — the push band ($01568E-$01572F with its routine table at $01569C): an
// invisible band that moves a player on the ground sideways by a fixed whole-pixel
// amount every frame.
#include "platforms/push_band.h"
#include "game_ram.h"   // scrl
#include "objects/obj_record.h"

#include "kit.h"
#include "objects/contact.h"   // player_status_in_air
#include "objects/obj.h"

using namespace kit;

// $01568E obj_push_band: routine 0 init, 2 update.
void obj_push_band() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(pband_routines, D0)), 14);      // MOVE.W  pband_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(pband_routines, D1)), 14);   // JMP     pband_routines(PC,D1.W)
}

// $0156A0 obj_push_band_init: the half width from the variant's low nibble, the push from
// its high nibble (sign-extended, shifted down).
void obj_push_band_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                         // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + pband_half_width), pband_half_wide, 16);     // MOVE.B  #pband_half_wide,$38(A0)
    move_b(D1, mem_b(A0 + obj_variant), 12);                       // MOVE.B  $28(A0),D1
    and_b(D1, 0x0F, 8);                                            // ANDI.B  #$F,D1
    if (beq()) goto l_wide;                                        // BEQ.S   l_wide
    move_b(mem_b(A0 + pband_half_width), pband_half_narrow, 16);   // MOVE.B  #pband_half_narrow,$38(A0)
l_wide:                                                            // $0156BA
    move_b(D1, mem_b(A0 + obj_variant), 12);                       // MOVE.B  $28(A0),D1
    and_b(D1, 0xF0, 8);                                            // ANDI.B  #$F0,D1
    ext_w(D1, 4);                                                  // EXT.W   D1
    asr_w(D1, 4, 14);                                              // ASR.W   #4,D1
    move_w(mem_w(A0 + pband_push), D1, 12);                        // MOVE.W  D1,$36(A0)
    return tail(entry::obj_push_band_update);                      // (falls into the update)
}

// $0156CA obj_push_band_update: the push, then the range test; never displayed, and
// deleted without touching the respawn entry.
void obj_push_band_update() {
    if (bsr(entry::obj_push_band_push, 0x0156CA, 0x0156CC, 18)) return;   // BSR.S   obj_push_band_push
    move_w(D0, mem_w(A0 + obj_x), 12);                                    // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                 // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                   // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                   // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                 // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                     // SUB.W   D1,D0
    if (scene_hook(0x0156E2)) return;     // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);   // CMPI.W  #$280,D0
    if (bhi()) goto l_delete;             // BHI.S   l_delete
    return rts();                         // RTS
l_delete:                                 // $0156EA
    return jmp(entry::obj_delete, 12);    // JMP     (obj_delete).L
}

// $0156F0 obj_push_band_push: a player on the ground within band x - half width .. band x
// + half width - 1 and band y - 48 .. band y - 1 moves by the push (his x fraction stays).
void obj_push_band_push() {
    lea(A1, abs_w(obj0), 8);                                  // LEA     (obj0).W,A1
    moveq(D2, 0, 4);                                          // MOVEQ   #0,D2
    move_b(D2, mem_b(A0 + pband_half_width), 12);             // MOVE.B  $38(A0),D2
    move_w(D0, mem_w(A1 + obj_x), 12);                        // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                         // SUB.W   $08(A0),D0
    add_w(D0, D2, 4);                                         // ADD.W   D2,D0
    move_w(D3, D2, 4);                                        // MOVE.W  D2,D3
    add_w(D3, D3, 4);                                         // ADD.W   D3,D3
    cmp_w(D0, D3, 4);                                         // CMP.W   D3,D0
    if (bcc()) goto l_ret;                                    // BCC.S   l_ret
    move_w(D1, mem_w(A1 + obj_y), 12);                        // MOVE.W  $0C(A1),D1
    sub_w(D1, mem_w(A0 + obj_y), 12);                         // SUB.W   $0C(A0),D1
    add_w(D1, pband_height, 8);                               // ADDI.W  #pband_height,D1
    cmp_w(D1, pband_height, 8);                               // CMPI.W  #pband_height,D1
    if (bcc()) goto l_ret;                                    // BCC.S   l_ret
    btst(mem_b(A1 + obj_status), player_status_in_air, 16);   // BTST    #1,$22(A1)
    if (bne()) goto l_ret;                                    // BNE.S   l_ret
    move_w(D0, mem_w(A0 + pband_push), 12);                   // MOVE.W  $36(A0),D0
    add_w(mem_w(A1 + obj_x), D0, 16);                         // ADD.W   D0,$08(A1)
l_ret:                                                        // $01572E
    return rts();                                             // RTS
}

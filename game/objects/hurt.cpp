// hurt.cpp — the player hurt (shield lost, rings thrown out, or death) and the player's
// death; both set up the player record for its own hurt and death routines.
#include "game_ram.h"   // rings
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player_move.h"   // player_land
#include "system/services.h"

using namespace kit;

// $01AFF4 player_hit, A0 = the player, A2 = the object that hurts; D0 = -1 on return.
void player_hit() {
    tst_b(mem_b(power_shield), 12);                                  // TST.B   (power_shield).W
    if (bne()) goto l_knock_back;                                    // BNE.S   l_knock_back
    tst_w(mem_w(rings), 12);                                         // TST.W   (rings).W
    if (beq()) goto l_no_rings;                                      // BEQ.W   l_no_rings
    if (jsr(entry::obj_find_free, 0x01B002, 0x01B008, 20)) return;   // JSR obj_find_free
    if (bne()) goto l_knock_back;                                    // BNE.W   l_knock_back
    move_b(mem_b(A1 + obj_id), obj_id_ring_scatter, 12);             // MOVE.B  #$37,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$0C(A1)
l_knock_back:                                                        // $01B01C
    move_b(mem_b(power_shield), 0, 16);                              // MOVE.B  #0,(power_shield).W
    move_b(mem_b(A0 + obj_routine), player_routine_hurt, 16);        // MOVE.B  #4,$24(A0)
    if (jsr(entry::player_land, 0x01B028, 0x01B02C, 18)) return;     // BSR.W   player_land
    bset(mem_b(A0 + obj_status), player_status_in_air, 20);          // BSET    #1,$22(A0)
    move_w(mem_w(A0 + obj_yvel), -0x400, 16);                        // MOVE.W  #-$400,$12(A0)
    move_w(mem_w(A0 + obj_xvel), -0x200, 16);                        // MOVE.W  #-$200,$10(A0)
    btst(mem_b(A0 + obj_status), player_status_underwater, 16);      // BTST    #6,$22(A0)
    if (beq()) goto l_direction;                                     // BEQ.S   l_direction
    move_w(mem_w(A0 + obj_yvel), -0x200, 16);                        // MOVE.W  #-$200,$12(A0)
    move_w(mem_w(A0 + obj_xvel), -0x100, 16);                        // MOVE.W  #-$100,$10(A0)
l_direction:                                                         // $01B052
    move_w(D0, mem_w(A0 + obj_x), 12);                               // MOVE.W  $08(A0),D0
    cmp_w(D0, mem_w(A2 + obj_x), 12);                                // CMP.W   $08(A2),D0
    if (bcs()) goto l_blink;                                         // BCS.S   l_blink
    neg_w(mem_w(A0 + obj_xvel), 16);                                 // NEG.W   $10(A0)
l_blink:                                                             // $01B060
    move_w(mem_w(A0 + obj_inertia), 0, 16);                          // MOVE.W  #0,$14(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_hurt, 16);           // MOVE.B  #$1A,$1C(A0)
    move_w(mem_w(A0 + obj_blink_timer), player_blink_frames, 16);    // MOVE.W  #$78,$30(A0)
    move_w(D0, sound_hurt, 8);                                       // MOVE.W  #$A3,D0
    // The game's own test: the second compare can only hold when the first did not, so
    // a hit always requests $A3.
    cmp_b(mem_b(A2 + obj_id), obj_id_death_sound, 12);               // CMPI.B  #$36,(A2)
    if (bne()) goto l_sound;                                         // BNE.S   l_sound
    cmp_b(mem_b(A2 + obj_id), 0x16, 12);                             // CMPI.B  #$16,(A2)
    if (bne()) goto l_sound;                                         // BNE.S   l_sound
    move_w(D0, sound_death_special, 8);                              // MOVE.W  #$A6,D0
l_sound:                                                             // $01B086
    if (jsr(entry::snd_request_b, 0x01B086, 0x01B08C, 20)) return;   // JSR snd_request_b
    moveq(D0, -1, 4);                                                // MOVEQ   #-1,D0
    return rts();                                                    // RTS

l_no_rings:                                // $01B090
    tst_w(mem_w(placement_enabled), 12);   // TST.W   (placement_enabled).W
    if (bne()) goto l_knock_back;          // BNE.W   l_knock_back
    return tail(entry::player_kill);       // (falls into player_kill)
}

// $01B098 player_kill, A0 = the player, A2 = the cause (the player itself on time over).
void player_kill() {
    tst_w(mem_w(placement_mode), 12);                                // TST.W   (placement_mode).W
    if (bne()) goto l_done;                                          // BNE.S   l_done
    move_b(mem_b(power_invincible), 0, 16);                          // MOVE.B  #0,(power_invincible).W
    move_b(mem_b(A0 + obj_routine), player_routine_dying, 16);       // MOVE.B  #6,$24(A0)
    if (jsr(entry::player_land, 0x01B0AA, 0x01B0AE, 18)) return;     // BSR.W   player_land
    bset(mem_b(A0 + obj_status), player_status_in_air, 20);          // BSET    #1,$22(A0)
    move_w(mem_w(A0 + obj_yvel), -0x700, 16);                        // MOVE.W  #-$700,$12(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                             // MOVE.W  #0,$10(A0)
    move_w(mem_w(A0 + obj_inertia), 0, 16);                          // MOVE.W  #0,$14(A0)
    move_w(mem_w(A0 + obj_death_y), mem_w(A0 + obj_y), 20);          // MOVE.W  $0C(A0),$38(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_death, 16);          // MOVE.B  #$18,$1C(A0)
    bset(mem_b(A0 + obj_tile_base), tile_base_priority_bit, 20);     // BSET    #7,$02(A0)
    move_w(D0, sound_hurt, 8);                                       // MOVE.W  #$A3,D0
    cmp_b(mem_b(A2 + obj_id), obj_id_death_sound, 12);               // CMPI.B  #$36,(A2)
    if (bne()) goto l_sound;                                         // BNE.S   l_sound
    move_w(D0, sound_death_special, 8);                              // MOVE.W  #$A6,D0
l_sound:                                                             // $01B0E6
    if (jsr(entry::snd_request_b, 0x01B0E6, 0x01B0EC, 20)) return;   // JSR snd_request_b
l_done:                                                              // $01B0EC
    moveq(D0, -1, 4);                                                // MOVEQ   #-1,D0
    return rts();                                                    // RTS
}

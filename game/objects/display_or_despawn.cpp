// display_or_despawn.cpp — the common end of a layout object's frame ($00F6AC-$00F6E1) and
// the three stubs that jump to it.
#include "objects/display_or_despawn.h"
#include "game_ram.h"   // scrl, respawn_flags
#include "kit.h"
#include "objects/obj.h"   // obj_queue_display, obj_delete
#include "objects/obj_record.h"

using namespace kit;

// $00F6AC obj_display_or_despawn: queue the object while its column is in range; else
// release its layout entry (bit 7 of its respawn_flags byte) and delete it.
void obj_display_or_despawn() {
    move_w(D0, mem_w(A0 + obj_x), 12);          // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                       // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);         // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                         // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                       // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                           // SUB.W   D1,D0
    if (scene_hook(0x00F6C2)) return;           // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);         // CMPI.W  #$280,D0
    if (bhi()) goto l_00F6CC;                   // BHI.S   l_00F6CC
    return jmp(entry::obj_queue_display, 10);   // BRA.W   obj_queue_display
l_00F6CC:
    lea(A2, abs_w(respawn_flags), 8);               // LEA     (respawn_flags).W,A2
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);   // MOVE.B  $23(A0),D0
    if (beq()) goto l_00F6DE;                       // BEQ.S   l_00F6DE
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);           // BCLR    #7,2(A2,D0.W)
l_00F6DE:
    return jmp(entry::obj_delete, 10);   // BRA.W   obj_delete
    // followed by: untranslated code
}

// $01131E obj_goto_display_or_despawn (also $012B24 and $0151B4): one jump to
// obj_display_or_despawn.
void obj_goto_display_or_despawn() {
    return jmp(entry::obj_display_or_despawn, 10);   // BRA.W   obj_display_or_despawn
}

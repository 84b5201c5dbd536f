// pillar_emitter.cpp — two small placed families: a static solid pillar the player stands
// on and is stopped by, and an invisible emitter that requests sound $D0 on every frame
// whose frame-counter low byte is a multiple of 64. Both delete themselves out of camera
// range without touching respawn_flags.
#include "hazards/pillar_emitter.h"
#include "game_ram.h"   // scrl, fcnt_low_byte
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

// $00D050 obj_solid_pillar: routine 0 solid_pillar_init, 2 solid_pillar_main.
void obj_solid_pillar() {
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                      // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(solid_pillar_routines, D0)), 14);      // MOVE.W  solid_pillar_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(solid_pillar_routines, D1)), 14);   // JMP     solid_pillar_routines(PC,D1.W)
}

// $00D062 solid_pillar_init: drawing fields; the placed flip bits are overwritten.
void solid_pillar_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), solid_pillar_map, 24);        // MOVE.L  #solid_pillar_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), solid_pillar_tile_base, 16);   // MOVE.W  #$63D0,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                       // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x13, 16);                    // MOVE.B  #$13,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                       // MOVE.B  #4,$18(A0)
    return tail(entry::solid_pillar_main);                           // (falls into routine 2)
}

// The camera range test on the object's own x, D0 = column distance; the hook point is
// the compare. Ends the routine: RTS in range, obj_delete beyond it.
static void range_test(u32 hook_point) {
    move_w(D0, mem_w(A0 + obj_x), 12);           // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                        // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);          // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                          // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                        // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                            // SUB.W   D1,D0
    if (scene_hook(hook_point)) return;          // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

// $00D086 solid_pillar_main: solid with half width $1B and $10 above and below, drawn,
// then the range test.
void solid_pillar_main() {
    move_w(D1, 0x1B, 8);                                                 // MOVE.W  #$1B,D1
    moveq(D2, 0x10, 4);                                                  // MOVEQ   #$10,D2
    moveq(D3, 0x10, 4);                                                  // MOVEQ   #$10,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x00D092, 0x00D098, 20)) return;   // JSR     (obj_solid_contact).L
    if (jsr(entry::obj_queue_display, 0x00D098, 0x00D09E, 20)) return;   // JSR     (obj_queue_display).L
    return range_test(0x00D0B4);
}

// $00D0BE obj_sound_emitter: routine 0 sound_emitter_init, 2 sound_emitter_main.
void obj_sound_emitter() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(sound_emitter_routines, D0)), 14);      // MOVE.W  sound_emitter_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(sound_emitter_routines, D1)), 14);   // JMP     sound_emitter_routines(PC,D1.W)
}

// $00D0D0 sound_emitter_init: level coordinates; nothing is drawn.
void sound_emitter_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);       // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);   // MOVE.B  #4,$01(A0)
    return tail(entry::sound_emitter_main);      // (falls into routine 2)
}

// $00D0DA sound_emitter_main: sound $D0 when the frame counter's low 6 bits are 0.
void sound_emitter_main() {
    move_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);                     // MOVE.B  (fcnt_low_byte).W,D0
    and_b(D0, 0x3F, 8);                                              // ANDI.B  #$3F,D0
    if (bne()) return tail(entry::sound_emitter_range);              // BNE.S   sound_emitter_range
    move_b(D0, sound_emitter_sound, 8);                              // MOVE.B  #$D0,D0
    if (jsr(entry::snd_request_b, 0x00D0E8, 0x00D0EE, 20)) return;   // JSR     (snd_request_b).L
    return tail(entry::sound_emitter_range);                         // (falls into the range test)
}

// $00D0EE sound_emitter_range: the range test after the sound.
void sound_emitter_range() {
    return range_test(0x00D104);
}

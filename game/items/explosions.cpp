// explosions.cpp — the three explosion clouds (small $24, enemy $27, general $3F) and the
// points popup ($29). The clouds never move and are never touched: each writes its
// display fields once, requests its sound and, for the first two, steps a frame every
// reload + 1 frames until its end frame deletes it. The enemy explosion started at
// routine 0 first releases a freed creature carrying x, y and points_index.
#include "items/rewards.h"
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

namespace {

// The display fields every cloud writes, then D0.w = its sound.
void cloud_fields(std::uint32_t map, std::uint16_t tile, std::uint8_t reload, std::uint8_t snd) {
    add_b(mem_b(A0 + obj_routine), 2, 16);            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), map, 24);      // MOVE.L  #map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), tile, 16);      // MOVE.W  #tile,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);        // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);        // MOVE.B  #1,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), 0, 16);        // MOVE.B  #0,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x0C, 16);     // MOVE.B  #$C,$19(A0)
    move_b(mem_b(A0 + obj_anim_timer), reload, 16);   // MOVE.B  #reload,$1E(A0)
    move_b(mem_b(A0 + obj_map_frame), 0, 16);         // MOVE.B  #0,$1A(A0)
    move_w(D0, snd, 8);                               // MOVE.W  #snd,D0
}

// A frame every reload + 1 frames; the frame that reaches `last` deletes the cloud
// instead of showing it.
void cloud_animate(std::uint8_t reload, std::uint8_t last) {
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);         // SUBQ.B  #1,$1E(A0)
    if (bpl()) goto l_show;                           // BPL.S   l_show
    move_b(mem_b(A0 + obj_anim_timer), reload, 16);   // MOVE.B  #reload,$1E(A0)
    add_b(mem_b(A0 + obj_map_frame), 1, 16);          // ADDQ.B  #1,$1A(A0)
    cmp_b(mem_b(A0 + obj_map_frame), last, 16);       // CMPI.B  #last,$1A(A0)
    if (beq()) return tail(entry::obj_delete);        // BEQ.W   obj_delete
l_show:                                               // +$1A
    return jmp(entry::obj_queue_display, 10);         // BRA.W   obj_queue_display
}

}   // namespace

// $008CF2 obj_explosion_small: routine 0 init, 2 animation.
void obj_explosion_small() {
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                         // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(explosion_small_routines, D0)), 14);      // MOVE.W  explosion_small_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(explosion_small_routines, D1)), 14);   // JMP     explosion_small_routines(PC,D1.W)
}

// $008D04 obj_explosion_small_init: the small cloud's fields and sound $A5.
void obj_explosion_small_init() {
    cloud_fields(explosion_small_map, explosion_small_tile_base, 9, sound_explosion_small);   // with map = $8EA6, tile = $41C, reload = $9, snd = $A5
    if (jsr(entry::snd_request_b, 0x008D3E, 0x008D44, 20)) return;                            // JSR     (snd_request_b).L
    return tail(entry::obj_explosion_small_animate);                                          // (falls into the animation)
}

// $008D44 obj_explosion_small_animate: frames 0-3, ten frames each (nine for frame 0).
void obj_explosion_small_animate() {
    cloud_animate(9, 4);   // with reload = $9, last = $4
}

// $008D62 obj_enemy_explosion: routine 0 release, 2 init, 4 animation.
void obj_enemy_explosion() {
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                         // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(enemy_explosion_routines, D0)), 14);      // MOVE.W  enemy_explosion_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(enemy_explosion_routines, D1)), 14);   // JMP     enemy_explosion_routines(PC,D1.W)
}

// $008D76 obj_enemy_explosion_release: a freed creature with the cloud's x, y and
// points_index, when a slot is free.
void obj_enemy_explosion_release() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                    // ADDQ.B  #2,$24(A0)
    if (jsr(entry::obj_find_free, 0x008D7A, 0x008D7E, 18)) return;            // BSR.W   obj_find_free
    if (bne()) return tail(entry::obj_enemy_explosion_init);                  // BNE.S   obj_enemy_explosion_init
    move_b(mem_b(A1 + obj_id), obj_id_freed_creature, 16);                    // MOVE.B  #$28,$00(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                         // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                         // MOVE.W  $0C(A0),$0C(A1)
    move_w(mem_w(A1 + obj_points_index), mem_w(A0 + obj_points_index), 20);   // MOVE.W  $3E(A0),$3E(A1)
    return tail(entry::obj_enemy_explosion_init);                             // (falls into the init)
}

// $008D98 obj_enemy_explosion_init: the enemy cloud's fields and sound $C1.
void obj_enemy_explosion_init() {
    cloud_fields(enemy_explosion_map, explosion_tile_base, 7, sound_enemy_explosion);   // with map = $8EC6, tile = $5A0, reload = $7, snd = $C1
    if (jsr(entry::snd_request_b, 0x008DD2, 0x008DD8, 20)) return;                      // JSR     (snd_request_b).L
    return tail(entry::obj_enemy_explosion_animate);                                    // (falls into the animation)
}

// $008DD8 obj_enemy_explosion_animate: frames 0-4, eight frames each (seven for frame 0).
void obj_enemy_explosion_animate() {
    cloud_animate(7, 5);   // with reload = $7, last = $5
}

// $008DF6 obj_explosion: routine 0 init; routine 2 is the code the table names.
void obj_explosion() {
    moveq(D0, 0, 4);                                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                   // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(explosion_routines, D0)), 14);      // MOVE.W explosion_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(explosion_routines, D1)), 14);   // JMP explosion_routines(PC,D1.W)
}

// $008E08 obj_explosion_init: the general cloud's fields; the sound request $C4 ends
// the object's turn (nothing is shown in this frame).
// followed by: untranslated code
void obj_explosion_init() {
    cloud_fields(explosion_map, explosion_tile_base, 7, sound_explosion);   // with map = $8F0C, tile = $5A0, reload = $7, snd = $C4
    return jmp(entry::snd_request_b, 12);                                   // JMP     (snd_request_b).L
}

// $009412 obj_points_popup: the routine by a computed call, then queued for display in
// every frame (also the frame that deletes it).
void obj_points_popup() {
    moveq(D0, 0, 4);                                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                         // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(points_routines, D0)), 14);                               // MOVE.W  points_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(points_routines, D1)), 0x00941C, 0x009420, 22)) return;   // JSR     points_routines(PC,D1.W)
    return jmp(entry::obj_queue_display, 10);                                        // BRA.W   obj_queue_display
}

// $009428 obj_points_popup_init: the popup's fields and yvel -$300; map_frame comes from
// the creator.
void obj_points_popup_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                     // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), points_map, 24);        // MOVE.L  #points_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), points_tile_base, 16);   // MOVE.W  #$2797,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                 // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                 // MOVE.B  #1,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                 // MOVE.B  #8,$19(A0)
    move_w(mem_w(A0 + obj_yvel), -0x300, 16);                  // MOVE.W  #-$300,$12(A0)
    return tail(entry::obj_points_popup_rise);                 // (falls into the rise)
}

// $009452 obj_points_popup_rise: moves up while yvel is negative, slowing by $18 per
// frame; deleted once it is not.
// followed by: untranslated code
void obj_points_popup_rise() {
    tst_w(mem_w(A0 + obj_yvel), 12);                            // TST.W   $12(A0)
    if (bpl()) return tail(entry::obj_delete);                  // BPL.W   obj_delete
    if (jsr(entry::obj_move, 0x00945A, 0x009460, 20)) return;   // JSR     (obj_move).L
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);                      // ADDI.W  #$18,$12(A0)
    return rts();                                               // RTS
}

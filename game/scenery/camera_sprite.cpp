// camera_sprite.cpp — the camera-fixed sprite ($011044-$011095; its mappings follow): a
// decoration in the screen frame placed every frame from the camera alone, sliding at
// twice the camera's speed against its motion. It has no range test and never ends by
// itself.
#include "scenery/camera_sprite.h"
#include "game_ram.h"   // scrl, camera_y
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $011044 obj_camera_sprite: routine 0 init, 2 update.
void obj_camera_sprite() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(camera_sprite_routines, D0)), 14);      // MOVE.W  camera_sprite_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(camera_sprite_routines, D1)), 14);   // JMP     camera_sprite_routines(PC,D1.W)
}

// $011056 obj_camera_sprite_init: mappings, pattern base (high priority) and width; the
// drawing flags keep what the placement gave. Then the first update.
void obj_camera_sprite_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), camera_sprite_map, 24);        // MOVE.L  #camera_sprite_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), camera_sprite_tile_base, 16);   // MOVE.W  #$83CC,$02(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                     // MOVE.B  #$10,$19(A0)
    return tail(entry::obj_camera_sprite_update);                     // (falls into the update)
}

// $01106E obj_camera_sprite_update: x = -(2 x camera x, whole part, the fraction's top
// bit carried in); sprite y = $100 - (2 x camera y, whole part, AND $3F); displayed.
void obj_camera_sprite_update() {
    move_l(D1, mem_l(abs_w(scrl)), 16);         // MOVE.L  (scrl).W,D1
    add_l(D1, D1, 8);                           // ADD.L   D1,D1
    swap(D1, 4);                                // SWAP    D1
    neg_w(D1, 4);                               // NEG.W   D1
    move_w(mem_w(A0 + obj_x), D1, 12);          // MOVE.W  D1,$08(A0)
    move_l(D1, mem_l(abs_w(camera_y)), 16);     // MOVE.L  (camera_y).W,D1
    add_l(D1, D1, 8);                           // ADD.L   D1,D1
    swap(D1, 4);                                // SWAP    D1
    and_w(D1, 0x3F, 8);                         // ANDI.W  #$3F,D1
    neg_w(D1, 4);                               // NEG.W   D1
    add_w(D1, 0x100, 8);                        // ADDI.W  #$100,D1
    move_w(mem_w(A0 + obj_screen_y), D1, 12);   // MOVE.W  D1,$0A(A0)
    return jmp(entry::obj_queue_display, 10);   // BRA.W   obj_queue_display
}

// obj_onscreen.cpp — whether an object lies in the camera's visible window.
#include "game_ram.h"   // scrl, camera_y
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "widescreen/extra_width.h"

using namespace kit;

// $00D87E obj_check_on_screen: the point x, y against the 320 x 224 window (widened by
// ws_extra_width, m, on both sides). D0 = 0 and Z set on screen, else D0 = 1.
void obj_check_on_screen() {
    if (scene_hook(entry::obj_check_on_screen.addr)) return;   // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, flags, D0)
    // (widened only, not in the game: the extra width of the widened picture; changes: none)
    const int m = ws_extra_width();          // the widened margin per side, 0 when off
    move_w(D0, mem_w(A0 + obj_x), 12);       // MOVE.W  8(A0),D0
    sub_w(D0, mem_w(abs_w(scrl)), 12);       // SUB.W   (scrl).w,D0
    if (m) add_w(D0, m, 8);                  // (widened only, not in the game: ADDI.W #m,D0; changes: D0, flags)
    if (bmi()) goto l_off;                   // BMI.S   l_off
    cmp_w(D0, 320 + 2 * m, 8);               // CMPI.W  #320,D0 (widened only, not in the game: #320+2*m; changes: flags)
    if (bge()) goto l_off;                   // BGE.S   l_off
    move_w(D1, mem_w(A0 + obj_y), 12);       // MOVE.W  $C(A0),D1
    sub_w(D1, mem_w(abs_w(camera_y)), 12);   // SUB.W   (camera_y).w,D1
    if (bmi()) goto l_off;                   // BMI.S   l_off
    cmp_w(D1, 224, 8);                       // CMPI.W  #224,D1
    if (bge()) goto l_off;                   // BGE.S   l_off
    moveq(D0, 0, 4);                         // MOVEQ   #0,D0
    return rts();                            // RTS
l_off:                                       // $00D8A2
    moveq(D0, 1, 4);                         // MOVEQ   #1,D0
    return rts();                            // RTS
}

// $00D8A6 obj_check_on_screen_width: as obj_check_on_screen with the horizontal window
// widened by draw_width on both sides.
void obj_check_on_screen_width() {
    if (scene_hook(entry::obj_check_on_screen_width.addr))
        return;   // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, flags, D0)
    // (widened only, not in the game: the extra width of the widened picture; changes: none)
    const int m = ws_extra_width();               // the widened margin per side, 0 when off
    moveq(D1, 0, 4);                              // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);   // MOVE.B  $19(A0),D1
    move_w(D0, mem_w(A0 + obj_x), 12);            // MOVE.W  8(A0),D0
    sub_w(D0, mem_w(abs_w(scrl)), 12);            // SUB.W   (scrl).w,D0
    add_w(D0, D1, 4);                             // ADD.W   D1,D0
    if (m) add_w(D0, m, 8);                       // (widened only, not in the game: ADDI.W #m,D0; changes: D0, flags)
    if (bmi()) goto l_off;                        // BMI.S   l_off
    add_w(D1, D1, 4);                             // ADD.W   D1,D1
    sub_w(D0, D1, 4);                             // SUB.W   D1,D0
    cmp_w(D0, 320 + 2 * m, 8);                    // CMPI.W  #320,D0 (widened only, not in the game: #320+2*m; changes: flags)
    if (bge()) goto l_off;                        // BGE.S   l_off
    move_w(D1, mem_w(A0 + obj_y), 12);            // MOVE.W  $C(A0),D1
    sub_w(D1, mem_w(abs_w(camera_y)), 12);        // SUB.W   (camera_y).w,D1
    if (bmi()) goto l_off;                        // BMI.S   l_off
    cmp_w(D1, 224, 8);                            // CMPI.W  #224,D1
    if (bge()) goto l_off;                        // BGE.S   l_off
    moveq(D0, 0, 4);                              // MOVEQ   #0,D0
    return rts();                                 // RTS
l_off:                                            // $00D8D6
    moveq(D0, 1, 4);                              // MOVEQ   #1,D0
    return rts();                                 // RTS
}

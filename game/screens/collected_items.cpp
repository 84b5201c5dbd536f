// collected_items.cpp — the special item display ($7F) of the bonus results: in slot 32 it
// writes one icon per entry of collected_list into slots 32 on, at the x of
// special_item_x_table; each icon then shows frame 6 and its item's frame in turn, one
// frame each. Without an item won it deletes itself.
#include "game_ram.h"   // collected_count, collected_list
#include "kit.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/screen_texts.h"

using namespace kit;

// $00C956 obj_special_item_display: routine 0 special_items_init, 2 special_items_flicker.
void obj_special_item_display() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(special_items_routines, D0)), 14);      // MOVE.W  special_items_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(special_items_routines, D1)), 14);   // JMP     special_items_routines(PC,D1.W)
}

// $00C974 special_items_init: D1 = items - 1, D2 = 0 (index into collected_list);
// deleted when none was won.
void special_items_init() {
    movea_l(A1, A0, 4);                              // MOVEA.L A0,A1
    lea(A2, special_item_x_table, 12);               // LEA     (special_item_x_table).L,A2
    moveq(D2, 0, 4);                                 // MOVEQ   #0,D2
    moveq(D1, 0, 4);                                 // MOVEQ   #0,D1
    move_b(D1, mem_b(abs_w(collected_count)), 12);   // MOVE.B  (collected_count).W,D1
    sub_b(D1, 1, 4);                                 // SUBQ.B  #1,D1
    if (bcs()) return tail(entry::obj_delete);       // BCS.W   obj_delete
    return tail(entry::special_items_init_icons);    // (falls into special_items_init_icons)
}

// $00C98A special_items_init_icons: one icon per item from this slot on; then this
// object's first flicker step.
void special_items_init_icons() {
l_icon:                                                                 // $00C98A
    move_b(mem_b(A1 + obj_id), obj_id_special_items, 16);               // MOVE.B  #$7F,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(postinc(A2)), 16);                  // MOVE.W  (A2)+,$08(A1)
    move_w(mem_w(A1 + obj_screen_y), special_items_screen_y, 16);       // MOVE.W  #$F0,$0A(A1)
    lea(A3, abs_w(collected_list), 8);                                  // LEA     (collected_list).W,A3
    move_b(D3, mem_b(idx_w(A3, D2)), 14);                               // MOVE.B  (A3,D2.W),D3
    move_b(mem_b(A1 + obj_map_frame), D3, 12);                          // MOVE.B  D3,$1A(A1)
    move_b(mem_b(A1 + obj_anim_id), D3, 12);                            // MOVE.B  D3,$1C(A1)
    add_b(D2, 1, 4);                                                    // ADDQ.B  #1,D2
    add_b(mem_b(A1 + obj_routine), 2, 16);                              // ADDQ.B  #2,$24(A1)
    move_l(mem_l(A1 + obj_sprite_map), special_items_sprite_map, 24);   // MOVE.L  #special_items_sprite_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), special_items_tile_base, 16);     // MOVE.W  #$8541,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 0, 16);                          // MOVE.B  #0,$01(A1)
    lea(A1, A1 + obj_record_size, 8);                                   // LEA     $40(A1),A1
    if (dbf(D1)) goto l_icon;                                           // DBF     D1,l_icon
    return tail(entry::special_items_flicker);                          // (falls into special_items_flicker)
}

// $00C9CC special_items_flicker: frame 6 and the item's frame (kept in anim_id) in turn.
void special_items_flicker() {
    move_b(D0, mem_b(A0 + obj_map_frame), 12);                          // MOVE.B  $1A(A0),D0
    move_b(mem_b(A0 + obj_map_frame), special_items_frame_blank, 16);   // MOVE.B  #6,$1A(A0)
    cmp_b(D0, special_items_frame_blank, 8);                            // CMPI.B  #6,D0
    if (bne()) return tail(entry::obj_goto_display_b_00C9E2);           // BNE.S   obj_goto_display_b_00C9E2
    move_b(mem_b(A0 + obj_map_frame), mem_b(A0 + obj_anim_id), 20);     // MOVE.B  $1C(A0),$1A(A0)
    return tail(entry::obj_goto_display_b_00C9E2);                      // (falls into obj_goto_display_b_00C9E2)
}

// button.cpp — the floor button: while the player stands on it (or, with variant bit 7,
// a drawn object of type $33 lies on it) it holds one bit of its switch_flags byte set,
// and clears it in the first drawn frame without a press. Pressing it on a byte at zero
// plays sound $CD. Nothing is tested in frames after one in which it was not drawn.
#include "platforms/button.h"
#include "game_ram.h"   // zone, scrl
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

// $00BD2E obj_button: routine 0 button_init, 2 button_main.
void obj_button() {
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(button_routines, D0)), 14);      // MOVE.W  button_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(button_routines, D1)), 14);   // JMP     button_routines(PC,D1.W)
}

// $00BD40 button_init: mappings, and the tile base by zone (palette line 2 in zone 2).
void button_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), button_map, 24);              // MOVE.L  #button_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), button_tile_base_zone2, 16);   // MOVE.W  #$4513,$02(A0)
    cmp_b(mem_b(abs_w(zone)), button_zone_line2, 16);                // CMPI.B  #2,(zone).W
    if (beq()) return tail(entry::button_init_draw);                 // BEQ.S   button_init_draw
    move_w(mem_w(A0 + obj_tile_base), button_tile_base, 16);         // MOVE.W  #$0513,$02(A0)
    return tail(entry::button_init_draw);                            // (falls into the fields)
}

// $00BD60 button_init_draw: drawing fields, 3 pixels lower than placed.
void button_init_draw() {
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);      // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);   // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);      // MOVE.B  #4,$18(A0)
    add_w(mem_w(A0 + obj_y), 3, 16);                // ADDQ.W  #3,$0C(A0)
    return tail(entry::button_main);                // (falls into routine 2)
}

// $00BD76 button_main: when drawn last frame: solid, then the flag bit (A3 = the byte,
// D3 = bit 7 or 0) follows the press, with map_frame bit 0; bit 5 variants blink.
void button_main() {
    tst_b(mem_b(A0 + obj_draw_flags), 12);                                     // TST.B   $01(A0)
    if (bpl()) return tail(entry::button_display);                             // BPL.S   button_display
    moveq(D1, 0x1B, 4);                                                        // MOVEQ   #$1B,D1
    moveq(D2, 5, 4);                                                           // MOVEQ   #5,D2
    moveq(D3, 5, 4);                                                           // MOVEQ   #5,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                         // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x00BD86, 0x00BD8C, 20)) return;         // JSR     (obj_solid_contact).L
    bclr(mem_b(A0 + obj_map_frame), 0, 20);                                    // BCLR    #0,$1A(A0)
    moveq(D0, 0, 4);                                                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                   // MOVE.B  $28(A0),D0
    and_b(D0, 0x0F, 8);                                                        // ANDI.B  #$0F,D0
    lea(A3, abs_w(switch_flags), 8);                                           // LEA     (switch_flags).W,A3
    lea(A3, idx_w(A3, D0), 12);                                                // LEA     (A3,D0.W),A3
    moveq(D3, 0, 4);                                                           // MOVEQ   #0,D3
    btst(mem_b(A0 + obj_variant), button_variant_bit7, 16);                    // BTST    #6,$28(A0)
    if (beq()) goto l_bit_chosen;                                              // BEQ.S   l_bit_chosen
    moveq(D3, 7, 4);                                                           // MOVEQ   #7,D3
l_bit_chosen:                                                                  // $00BDB0
    btst(mem_b(A0 + obj_variant), button_variant_push, 16);                    // BTST    #7,$28(A0)
    if (beq()) goto l_standing;                                                // BEQ.S   l_standing
    if (jsr(entry::button_push_object_test, 0x00BDB8, 0x00BDBC, 18)) return;   // BSR.W   button_push_object_test
    if (bne()) goto l_pressed;                                                 // BNE.S   l_pressed
l_standing:                                                                    // $00BDBE
    tst_b(mem_b(A0 + obj_routine2), 12);                                       // TST.B   $25(A0)
    if (bne()) goto l_pressed;                                                 // BNE.S   l_pressed
    bclr(mem_b(A3), D3, 12);                                                   // BCLR    D3,(A3)
    bra();                                                                     // BRA.S   l_blink
    goto l_blink;
l_pressed:                                                           // $00BDC8
    tst_b(mem_b(A3), 8);                                             // TST.B   (A3)
    if (bne()) goto l_set;                                           // BNE.S   l_set
    move_w(D0, sound_button, 8);                                     // MOVE.W  #$CD,D0
    if (jsr(entry::snd_request_b, 0x00BDD0, 0x00BDD6, 20)) return;   // JSR     (snd_request_b).L
l_set:                                                               // $00BDD6
    bset(mem_b(A3), D3, 12);                                         // BSET    D3,(A3)
    bset(mem_b(A0 + obj_map_frame), 0, 20);                          // BSET    #0,$1A(A0)
l_blink:                                                             // $00BDDE
    btst(mem_b(A0 + obj_variant), button_variant_blink, 16);         // BTST    #5,$28(A0)
    if (beq()) return tail(entry::button_display);                   // BEQ.S   button_display
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);                        // SUBQ.B  #1,$1E(A0)
    if (bpl()) return tail(entry::button_display);                   // BPL.S   button_display
    move_b(mem_b(A0 + obj_anim_timer), 7, 16);                       // MOVE.B  #7,$1E(A0)
    bchg(mem_b(A0 + obj_map_frame), 1, 20);                          // BCHG    #1,$1A(A0)
    return tail(entry::button_display);                              // (falls into the display)
}

// $00BDF8 button_display: queue for display, then the range test; out of range the
// button deletes itself (respawn_flags untouched).
void button_display() {
    if (jsr(entry::obj_queue_display, 0x00BDF8, 0x00BDFC, 18)) return;   // BSR.W   obj_queue_display
    move_w(D0, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                  // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                  // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                    // SUB.W   D1,D0
    if (scene_hook(0x00BE12)) return;               // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);             // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::button_delete);   // BHI.W   button_delete
    return rts();                                   // RTS
}

// $00BE1C button_delete: obj_delete, and return.
void button_delete() {
    if (jsr(entry::obj_delete, 0x00BE1C, 0x00BE20, 18)) return;   // BSR.W   obj_delete
    return rts();                                                 // RTS
}

// $00BE22 button_push_object_test: D0 = 1 (Z clear) when a drawn object of type $33 in
// the dynamic slots overlaps x - $10 to x + $10, y - 8 to y + 8 of the button, else
// D0 = 0 (Z set). D3 is kept; D0 carries the type sought into the scan.
void button_push_object_test() {
    push_w(D3, 8);                                 // MOVE.W  D3,-(SP)
    move_w(D2, mem_w(A0 + obj_x), 12);             // MOVE.W  $08(A0),D2
    sub_w(D2, 0x10, 8);                            // SUBI.W  #$10,D2
    move_w(D3, mem_w(A0 + obj_y), 12);             // MOVE.W  $0C(A0),D3
    sub_w(D3, 8, 4);                               // SUBQ.W  #8,D3
    move_w(D4, 0x20, 8);                           // MOVE.W  #$20,D4
    moveq(D5, 0x10, 4);                            // MOVEQ   #$10,D5
    lea(A1, abs_w(obj_slots_dynamic), 8);          // LEA     (obj_slots_dynamic).W,A1
    move_w(D6, obj_dynamic_slot_count - 1, 8);     // MOVE.W  #$5F,D6
    moveq(D0, obj_id_pushed_object, 4);            // MOVEQ   #$33,D0
    return tail(entry::button_push_object_loop);   // (falls into the scan)
}

// $00BE42 button_push_object_loop: a drawn slot of the type in D0 is checked for overlap.
void button_push_object_loop() {
    tst_b(mem_b(A1 + obj_draw_flags), 12);          // TST.B   $01(A1)
    if (bpl()) return button_push_object_next();    // BPL.S   button_push_object_next
    cmp_b(D0, mem_b(A1), 8);                        // CMP.B   (A1),D0
    if (beq()) return button_push_object_check();   // BEQ.S   button_push_object_check
    return button_push_object_next();               // (falls into the next slot)
}

// $00BE4C button_push_object_next: the next slot, or D0 = 0 after the last.
// followed by: data at $00BE5A
void button_push_object_next() {
    lea(A1, A1 + obj_record_size, 8);                           // LEA     $40(A1),A1
    if (dbf(D6)) return tail(entry::button_push_object_loop);   // DBF     D6,button_push_object_loop
    pop_w(D3, 8);                                               // MOVE.W  (SP)+,D3
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    return rts();                                               // RTS
}

// $00BE5E button_push_object_check: the slot's box (x, y +- button_push_size) against
// the button's range, as 16-bit unsigned compares; a miss goes on with the next slot.
void button_push_object_check() {
    lea(A2, button_push_size, 12);       // LEA     (button_push_size).L,A2
    move_b(D1, mem_b(postinc(A2)), 8);   // MOVE.B  (A2)+,D1
    ext_w(D1, 4);                        // EXT.W   D1
    move_w(D0, mem_w(A1 + obj_x), 12);   // MOVE.W  $08(A1),D0
    sub_w(D0, D1, 4);                    // SUB.W   D1,D0
    sub_w(D0, D2, 4);                    // SUB.W   D2,D0
    if (bcc()) goto l_x_after;           // BCC.S   l_x_after
    add_w(D1, D1, 4);                    // ADD.W   D1,D1
    add_w(D0, D1, 4);                    // ADD.W   D1,D0
    if (bcs()) goto l_y;                 // BCS.S   l_y
    bra();                               // BRA.S   l_miss
    goto l_miss;
l_x_after:                               // $00BE7A
    cmp_w(D0, D4, 4);                    // CMP.W   D4,D0
    if (bhi()) goto l_miss;              // BHI.S   l_miss
l_y:                                     // $00BE7E
    move_b(D1, mem_b(postinc(A2)), 8);   // MOVE.B  (A2)+,D1
    ext_w(D1, 4);                        // EXT.W   D1
    move_w(D0, mem_w(A1 + obj_y), 12);   // MOVE.W  $0C(A1),D0
    sub_w(D0, D1, 4);                    // SUB.W   D1,D0
    sub_w(D0, D3, 4);                    // SUB.W   D3,D0
    if (bcc()) goto l_y_after;           // BCC.S   l_y_after
    add_w(D1, D1, 4);                    // ADD.W   D1,D1
    add_w(D0, D1, 4);                    // ADD.W   D1,D0
    if (bcs()) goto l_found;             // BCS.S   l_found
    bra();                               // BRA.S   l_miss
    goto l_miss;
l_y_after:                                // $00BE94
    cmp_w(D0, D5, 4);                     // CMP.W   D5,D0
    if (bhi()) goto l_miss;               // BHI.S   l_miss
l_found:                                  // $00BE98
    pop_w(D3, 8);                         // MOVE.W  (SP)+,D3
    moveq(D0, 1, 4);                      // MOVEQ   #1,D0
    return rts();                         // RTS
l_miss:                                   // $00BE9E
    moveq(D0, obj_id_pushed_object, 4);   // MOVEQ   #$33,D0
    bra();                                // BRA.W   button_push_object_next
    return button_push_object_next();
}

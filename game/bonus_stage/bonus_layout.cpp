// bonus_layout.cpp — the bonus stage's stage choice ($01B67C-$01B6B5) and layout set-up
// ($01B6B6-$01B737; the cell-type definitions follow at $01B738). The choice and the
// set-up run into one another by branches; the set-up's RTS returns to the mode set-up.
#include "bonus_stage/bonus_layout.h"
#include "game_ram.h"   // collected_count, bonus_cell_table, bonus_cell_grid, bonus_cell_grid_size, ...
#include "objects/obj_record.h"

#include "bonus_stage/cell_animations.h"   // bonus_cellanim_list
#include "kit.h"
#include "system/services.h"   // map_decompress

using namespace kit;

// $01B67C bonus_choose_stage: D0 = the candidate stage (bonus_stage_number, zero-extended);
// bonus_stage_number steps on, 6 wrapping to 0.
void bonus_choose_stage() {
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(bonus_stage_number)), 12);         // MOVE.B  (bonus_stage_number).W,D0
    add_b(mem_b(abs_w(bonus_stage_number)), 1, 16);           // ADDQ.B  #1,(bonus_stage_number).W
    cmp_b(mem_b(abs_w(bonus_stage_number)), 6, 16);           // CMPI.B  #6,(bonus_stage_number).W
    if (bcs()) return tail(entry::bonus_choose_check_list);   // BCS.S   bonus_choose_check_list
    move_b(mem_b(abs_w(bonus_stage_number)), 0, 16);          // MOVE.B  #0,(bonus_stage_number).W
    return tail(entry::bonus_choose_check_list);              // (falls into the list check)
}

// $01B694 bonus_choose_check_list: with all six items won, or none, the candidate is
// played; otherwise D1 = the last list index and A3 = collected_list.
void bonus_choose_check_list() {
    cmp_b(mem_b(abs_w(collected_count)), bonus_stage_count, 16);   // CMPI.B  #6,(collected_count).W
    if (beq()) return tail(entry::bonus_setup_layout);             // BEQ.S   bonus_setup_layout
    moveq(D1, 0, 4);                                               // MOVEQ   #0,D1
    move_b(D1, mem_b(abs_w(collected_count)), 12);                 // MOVE.B  (collected_count).W,D1
    sub_b(D1, 1, 4);                                               // SUBQ.B  #1,D1
    if (bcs()) return tail(entry::bonus_setup_layout);             // BCS.S   bonus_setup_layout
    lea(A3, abs_w(collected_list), 8);                             // LEA     (collected_list).W,A3
    return tail(entry::bonus_choose_compare);                      // (falls into the compare)
}

// $01B6AA bonus_choose_compare: list entry D1 equal to the candidate: the candidate's item
// is won, so the choice starts again with the next stage.
void bonus_choose_compare() {
    cmp_b(D0, mem_b(idx_w(A3, D1)), 14);                      // CMP.B   (A3,D1.W),D0
    if (bne()) return tail(entry::bonus_choose_next_entry);   // BNE.S   bonus_choose_next_entry
    return jmp(entry::bonus_choose_stage, 10);                // BRA.S   bonus_choose_stage
}

// $01B6B2 bonus_choose_next_entry: down the list to its first entry; none matched: the
// candidate is played.
void bonus_choose_next_entry() {
    if (dbf(D1)) return tail(entry::bonus_choose_compare);   // DBF     D1,bonus_choose_compare
    return tail(entry::bonus_setup_layout);                  // (falls into the set-up)
}

// $01B6B6 bonus_setup_layout: D0 = stage. Slot 0 at the stage's start position; its
// layout decompressed to bonus_cell_table's RAM; then the grid is built.
void bonus_setup_layout() {
    lsl_w(D0, 2, 10);                                                              // LSL.W   #2,D0
    move_w(mem_w(abs_w(player_x)), mem_w(idx_w(bonus_start_table, D0)), 22);       // MOVE.W  bonus_start_table(PC,D0.W),(player_x).W
    move_w(mem_w(abs_w(player_y)), mem_w(idx_w(bonus_start_table + 2, D0)), 22);   // MOVE.W  bonus_start_table+2(PC,D0.W),(player_y).W
    movea_l(A0, mem_l(idx_w(bonus_layout_table, D0)), 18);                         // MOVEA.L bonus_layout_table(PC,D0.W),A0
    lea(A1, bonus_cell_table, 12);                                                 // LEA     (bonus_cell_table).L,A1
    move_w(D0, 0, 8);                                                              // MOVE.W  #0,D0
    if (jsr(entry::map_decompress, 0x01B6D2, 0x01B6D8, 20)) return;                // JSR     (map_decompress).L
    lea(A1, bonus_cell_grid, 12);                                                  // LEA     (bonus_cell_grid).L,A1
    move_w(D0, bonus_grid_longs - 1, 8);                                           // MOVE.W  #$FFF,D0
    return tail(entry::bonus_copy_layout);                                         // (falls into the copy)
}

// $01B6E2 bonus_copy_layout: A1 = the grid, D0.w = its longs - 1. Clears the grid, copies
// the 64 layout rows into its middle, expands the 78 cell-type definitions (the long as
// it stands, frame = the definition's first byte, art = its word) and frees every
// cell-animation entry.
void bonus_copy_layout() {
l_01B6E2:
    clr_l(mem_l(postinc(A1)), 20);         // CLR.L   (A1)+
    if (dbf(D0)) goto l_01B6E2;            // DBF     D0,l_01B6E2
    lea(A1, bonus_grid_layout, 12);        // LEA     (bonus_grid_layout).L,A1
    lea(A0, bonus_cell_table, 12);         // LEA     (bonus_cell_table).L,A0
    moveq(D2, bonus_layout_side - 1, 4);   // MOVEQ   #$3F,D2
l_01B6F6:
    moveq(D1, bonus_layout_side - 1, 4);   // MOVEQ   #$3F,D1
l_01B6F8:
    move_b(mem_b(postinc(A1)), mem_b(postinc(A0)), 12);            // MOVE.B  (A0)+,(A1)+
    if (dbf(D1)) goto l_01B6F8;                                    // DBF     D1,l_01B6F8
    lea(A1, A1 + (bonus_cell_grid_size - bonus_layout_side), 8);   // LEA     $40(A1),A1
    if (dbf(D2)) goto l_01B6F6;                                    // DBF     D2,l_01B6F6
    lea(A1, bonus_cell_table + bonus_cell_type_size, 12);          // LEA     (bonus_cell_table+8).L,A1
    lea(A0, bonus_cell_type_defs, 12);                             // LEA     (bonus_cell_type_defs).L,A0
    moveq(D1, bonus_cell_type_count - 1, 4);                       // MOVEQ   #$4D,D1
l_01B714:
    move_l(mem_l(postinc(A1)), mem_l(postinc(A0)), 20);                          // MOVE.L  (A0)+,(A1)+
    move_w(mem_w(postinc(A1)), 0, 12);                                           // MOVE.W  #0,(A1)+
    move_b(mem_b(A1 - 1), mem_b(A0 - 4), 20);                                    // MOVE.B  -4(A0),-1(A1)
    move_w(mem_w(postinc(A1)), mem_w(postinc(A0)), 12);                          // MOVE.W  (A0)+,(A1)+
    if (dbf(D1)) goto l_01B714;                                                  // DBF     D1,l_01B714
    lea(A1, bonus_cellanim_list, 12);                                            // LEA     (bonus_cellanim_list).L,A1
    move_w(D1, bonus_cellanim_entries * bonus_cellanim_entry_size / 4 - 1, 8);   // MOVE.W  #$3F,D1
l_01B730:
    clr_l(mem_l(postinc(A1)), 20);   // CLR.L   (A1)+
    if (dbf(D1)) goto l_01B730;      // DBF     D1,l_01B730
    return rts();                    // RTS
}

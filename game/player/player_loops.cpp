// player_loops.cpp — loops and tunnels: the loop plane bit of draw_flags follows the
// player through the zone's loop cells, and its tunnel cells roll him up.
#include "game_ram.h"   // zone, layout_rows
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_frame.h"
#include "player/player_move.h"

using namespace kit;

// $013916 player_loop_tunnel: in zones 0 and 3, the layout byte of the cell under the
// player picks: a tunnel cell rolls him up; on a loop cell (the second one only on the
// ground) the x within the cell sets plane 0 near the left edge, plane 1 near the right
// edge, and in between the surface angle switches the plane; elsewhere plane 0.
void player_loop_tunnel() {
    cmp_b(mem_b(abs_w(zone)), zone_loops_b, 16);                  // CMPI.B  #3,(zone).W
    if (beq()) goto l_zone;                                       // BEQ.S   l_zone
    tst_b(mem_b(abs_w(zone)), 12);                                // TST.B   (zone).W
    if (bne()) goto l_no_loops;                                   // BNE.S   l_no_loops
l_zone:                                                           // $013924
    move_w(D0, mem_w(A0 + obj_y), 12);                            // MOVE.W  $C(A0),D0
    lsr_w(D0, 1, 8);                                              // LSR.W   #1,D0
    and_w(D0, layout_row_bits, 8);                                // ANDI.W  #$380,D0
    move_b(D1, mem_b(A0 + obj_x), 12);                            // MOVE.B  8(A0),D1
    and_w(D1, layout_cell_chunk_mask, 8);                         // ANDI.W  #$7F,D1
    add_w(D0, D1, 4);                                             // ADD.W   D1,D0
    lea(A1, abs_w(layout_rows), 8);                               // LEA     (layout_rows).W,A1
    move_b(D1, mem_b(idx_w(A1, D0)), 14);                         // MOVE.B  0(A1,D0.W),D1
    cmp_b(D1, mem_b(abs_w(tunnel_cell_first)), 12);               // CMP.B   (tunnel_cell_first).W,D1
    if (beq()) return tail(entry::player_start_roll);             // BEQ.W   player_start_roll
    cmp_b(D1, mem_b(abs_w(tunnel_cell_second)), 12);              // CMP.B   (tunnel_cell_second).W,D1
    if (beq()) return tail(entry::player_start_roll);             // BEQ.W   player_start_roll
    cmp_b(D1, mem_b(abs_w(loop_cell_first)), 12);                 // CMP.B   (loop_cell_first).W,D1
    if (beq()) goto l_loop;                                       // BEQ.S   l_loop
    cmp_b(D1, mem_b(abs_w(loop_cell_second)), 12);                // CMP.B   (loop_cell_second).W,D1
    if (beq()) goto l_second;                                     // BEQ.S   l_second
    bclr(mem_b(A0 + obj_draw_flags), draw_flag_loop_plane, 20);   // BCLR    #6,1(A0)
    return rts();                                                 // RTS
l_second:                                                         // $013964
    btst(mem_b(A0 + obj_status), player_status_in_air, 16);       // BTST    #1,$22(A0)
    if (beq()) goto l_loop;                                       // BEQ.S   l_loop
    bclr(mem_b(A0 + obj_draw_flags), draw_flag_loop_plane, 20);   // BCLR    #6,1(A0)
    return rts();                                                 // RTS
l_no_loops:                                                       // $013974
    return rts();                                                 // RTS
l_loop:                                                           // $013976
    move_w(D2, mem_w(A0 + obj_x), 12);                            // MOVE.W  8(A0),D2
    cmp_b(D2, loop_left_edge, 8);                                 // CMPI.B  #$2C,D2
    if (bcc()) goto l_not_left;                                   // BCC.S   l_not_left
    bclr(mem_b(A0 + obj_draw_flags), draw_flag_loop_plane, 20);   // BCLR    #6,1(A0)
    return rts();                                                 // RTS
l_not_left:                                                       // $013988
    cmp_b(D2, loop_right_edge, 8);                                // CMPI.B  #$E0,D2
    if (bcs()) goto l_middle;                                     // BCS.S   l_middle
    bset(mem_b(A0 + obj_draw_flags), draw_flag_loop_plane, 20);   // BSET    #6,1(A0)
    return rts();                                                 // RTS
l_middle:                                                         // $013996
    btst(mem_b(A0 + obj_draw_flags), draw_flag_loop_plane, 16);   // BTST    #6,1(A0)
    if (bne()) goto l_plane_1;                                    // BNE.S   l_plane_1
    move_b(D1, mem_b(A0 + obj_angle), 12);                        // MOVE.B  $26(A0),D1
    if (beq()) goto l_done;                                       // BEQ.S   l_done
    cmp_b(D1, loop_angle_upside, 8);                              // CMPI.B  #$80,D1
    if (bhi()) goto l_done;                                       // BHI.S   l_done
    bset(mem_b(A0 + obj_draw_flags), draw_flag_loop_plane, 20);   // BSET    #6,1(A0)
    return rts();                                                 // RTS
l_plane_1:                                                        // $0139B2
    move_b(D1, mem_b(A0 + obj_angle), 12);                        // MOVE.B  $26(A0),D1
    cmp_b(D1, loop_angle_upside, 8);                              // CMPI.B  #$80,D1
    if (bls()) goto l_done;                                       // BLS.S   l_done
    bclr(mem_b(A0 + obj_draw_flags), draw_flag_loop_plane, 20);   // BCLR    #6,1(A0)
l_done:                                                           // $0139C2
    return rts();                                                 // RTS
}

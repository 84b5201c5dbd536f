// checkpoint_state.cpp — the level state saved at a checkpoint ($016FD2-$0170F7; the post's
// mappings follow): memory-to-memory copies between the level's variables and
// checkpoint_state. The camera and background copies take and give only the pixel word of
// each position; the fraction words stay as they are.
#include "game_ram.h"   // rings, scrl, camera_y, bg1_x, ...
#include "items/checkpoint.h"
#include "kit.h"
#include "objects/obj_record.h"

using namespace kit;

// $016FD2 checkpoint_save: A0 = the post; its variant becomes checkpoint_number, its
// position the restart position. Only the condition codes change.
void checkpoint_save() {
    move_b(mem_b(checkpoint_number), mem_b(A0 + obj_variant), 20);           // MOVE.B  $28(A0),(checkpoint_number).w
    move_b(mem_b(checkpoint_saved_number), mem_b(checkpoint_number), 20);    // MOVE.B  (checkpoint_number).w,(checkpoint_saved_number).w
    move_w(mem_w(checkpoint_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),(checkpoint_x).w
    move_w(mem_w(checkpoint_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),(checkpoint_y).w
    move_w(mem_w(checkpoint_rings), mem_w(rings), 20);                       // MOVE.W  (rings).w,(checkpoint_rings).w
    move_b(mem_b(checkpoint_ring_life_flags), mem_b(ring_life_flags), 20);   // MOVE.B  (ring_life_flags).w,(checkpoint_ring_life_flags).w
    move_l(mem_l(checkpoint_time), mem_l(level_time), 28);                   // MOVE.L  (level_time).w,(checkpoint_time).w
    move_b(mem_b(checkpoint_event_routine), mem_b(event_routine), 20);       // MOVE.B  (event_routine).w,(checkpoint_event_routine).w
    move_w(mem_w(checkpoint_bound_bottom), mem_w(bound_bottom), 20);         // MOVE.W  (bound_bottom).w,(checkpoint_bound_bottom).w
    move_w(mem_w(checkpoint_camera_x), mem_w(scrl), 20);                     // MOVE.W  (scrl).w,(checkpoint_camera_x).w
    move_w(mem_w(checkpoint_camera_y), mem_w(camera_y), 20);                 // MOVE.W  (camera_y).w,(checkpoint_camera_y).w
    move_w(mem_w(checkpoint_bg1_x), mem_w(bg1_x), 20);                       // MOVE.W  (bg1_x).w,(checkpoint_bg1_x).w
    move_w(mem_w(checkpoint_bg1_y), mem_w(bg1_y), 20);                       // MOVE.W  (bg1_y).w,(checkpoint_bg1_y).w
    move_w(mem_w(checkpoint_bg2_x), mem_w(bg2_x), 20);                       // MOVE.W  (bg2_x).w,(checkpoint_bg2_x).w
    move_w(mem_w(checkpoint_bg2_y), mem_w(bg2_y), 20);                       // MOVE.W  (bg2_y).w,(checkpoint_bg2_y).w
    move_w(mem_w(checkpoint_bg3_x), mem_w(bg3_x), 20);                       // MOVE.W  (bg3_x).w,(checkpoint_bg3_x).w
    move_w(mem_w(checkpoint_bg3_y), mem_w(bg3_y), 20);                       // MOVE.W  (bg3_y).w,(checkpoint_bg3_y).w
    move_w(mem_w(checkpoint_split_mean), mem_w(split_mean_height), 20);      // MOVE.W  (split_mean_height).w,(checkpoint_split_mean).w
    move_b(mem_b(checkpoint_split_flags), mem_b(split_flags), 20);           // MOVE.B  (split_flags).w,(checkpoint_split_flags).w
    move_b(mem_b(checkpoint_split_active), mem_b(split_active), 20);         // MOVE.B  (split_active).w,(checkpoint_split_active).w
    return rts();                                                            // RTS
}

// $01704C checkpoint_restore: the saved state back into the level; a restarted level has
// no rings and its clock one second short with 59 frames, so that the next clock step
// shows the saved second again.
void checkpoint_restore() {
    move_b(mem_b(checkpoint_number), mem_b(checkpoint_saved_number), 20);     // MOVE.B  (checkpoint_saved_number).w,(checkpoint_number).w
    move_w(mem_w(player_x), mem_w(checkpoint_x), 20);                         // MOVE.W  (checkpoint_x).w,(player_x).w
    move_w(mem_w(player_y), mem_w(checkpoint_y), 20);                         // MOVE.W  (checkpoint_y).w,(player_y).w
    move_w(mem_w(rings), mem_w(checkpoint_rings), 20);                        // MOVE.W  (checkpoint_rings).w,(rings).w
    move_b(mem_b(ring_life_flags), mem_b(checkpoint_ring_life_flags), 20);    // MOVE.B  (checkpoint_ring_life_flags).w,(ring_life_flags).w
    clr_w(mem_w(rings), 16);                                                  // CLR.W   (rings).w
    clr_b(mem_b(ring_life_flags), 16);                                        // CLR.B   (ring_life_flags).w
    move_l(mem_l(level_time), mem_l(checkpoint_time), 28);                    // MOVE.L  (checkpoint_time).w,(level_time).w
    move_b(mem_b(level_time_frames), checkpoint_restore_frames, 16);          // MOVE.B  #59,(level_time_frames).w
    sub_b(mem_b(level_time_seconds), 1, 16);                                  // SUBQ.B  #1,(level_time_seconds).w
    move_b(mem_b(event_routine), mem_b(checkpoint_event_routine), 20);        // MOVE.B  (checkpoint_event_routine).w,(event_routine).w
    move_b(mem_b(split_flags), mem_b(checkpoint_split_flags), 20);            // MOVE.B  (checkpoint_split_flags).w,(split_flags).w
    move_w(mem_w(bound_bottom), mem_w(checkpoint_bound_bottom), 20);          // MOVE.W  (checkpoint_bound_bottom).w,(bound_bottom).w
    move_w(mem_w(bound_target_bottom), mem_w(checkpoint_bound_bottom), 20);   // MOVE.W  (checkpoint_bound_bottom).w,(bound_target_bottom).w
    move_w(mem_w(scrl), mem_w(checkpoint_camera_x), 20);                      // MOVE.W  (checkpoint_camera_x).w,(scrl).w
    move_w(mem_w(camera_y), mem_w(checkpoint_camera_y), 20);                  // MOVE.W  (checkpoint_camera_y).w,(camera_y).w
    move_w(mem_w(bg1_x), mem_w(checkpoint_bg1_x), 20);                        // MOVE.W  (checkpoint_bg1_x).w,(bg1_x).w
    move_w(mem_w(bg1_y), mem_w(checkpoint_bg1_y), 20);                        // MOVE.W  (checkpoint_bg1_y).w,(bg1_y).w
    move_w(mem_w(bg2_x), mem_w(checkpoint_bg2_x), 20);                        // MOVE.W  (checkpoint_bg2_x).w,(bg2_x).w
    move_w(mem_w(bg2_y), mem_w(checkpoint_bg2_y), 20);                        // MOVE.W  (checkpoint_bg2_y).w,(bg2_y).w
    move_w(mem_w(bg3_x), mem_w(checkpoint_bg3_x), 20);                        // MOVE.W  (checkpoint_bg3_x).w,(bg3_x).w
    move_w(mem_w(bg3_y), mem_w(checkpoint_bg3_y), 20);                        // MOVE.W  (checkpoint_bg3_y).w,(bg3_y).w
    cmp_b(mem_b(zone), 1, 16);                                                // CMPI.B  #1,(zone).w
    if (bne()) goto l_0170E4;                                                 // BNE.S   l_0170E4
    move_w(mem_w(split_mean_height), mem_w(checkpoint_split_mean), 20);       // MOVE.W  (checkpoint_split_mean).w,(split_mean_height).w
    move_b(mem_b(split_flags), mem_b(checkpoint_split_flags), 20);            // MOVE.B  (checkpoint_split_flags).w,(split_flags).w
    move_b(mem_b(split_active), mem_b(checkpoint_split_active), 20);          // MOVE.B  (checkpoint_split_active).w,(split_active).w
l_0170E4:
    tst_b(mem_b(checkpoint_number), 12);        // TST.B   (checkpoint_number).w
    if (bpl()) goto l_0170F6;                   // BPL.S   l_0170F6
    move_w(D0, mem_w(checkpoint_x), 12);        // MOVE.W  (checkpoint_x).w,D0
    sub_w(D0, checkpoint_bound_left_back, 8);   // SUBI.W  #$A0,D0
    move_w(mem_w(bound_left), D0, 12);          // MOVE.W  D0,(bound_left).w
l_0170F6:
    return rts();   // RTS
}

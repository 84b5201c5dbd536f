// endings.h — the shared stubs through which object families end their routines.
//
// Stubs: four bodies, each one jump to obj_queue_display or obj_delete (12 cycles by
//   JMP, 10 by BRA), reached through 64 entries in the code of many families.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// obj_goto_display_a: JMP obj_queue_display (12 cycles).
#define OBJECTS_DISPLAY_STUBS(X, ALSO)                            \
    X(0x004E88, obj_goto_display_a)                               \
    ALSO(0x004F50, obj_goto_display_a_004F50, obj_goto_display_a) \
    ALSO(0x016294, obj_goto_display_a_016294, obj_goto_display_a) \
    ALSO(0x0172DC, obj_goto_display_a_0172DC, obj_goto_display_a) \
    ALSO(0x017C7E, obj_goto_display_a_017C7E, obj_goto_display_a) \
    ALSO(0x017CB6, obj_goto_display_a_017CB6, obj_goto_display_a) \
    ALSO(0x01975C, obj_goto_display_a_01975C, obj_goto_display_a) \
    ALSO(0x0199FC, obj_goto_display_a_0199FC, obj_goto_display_a)
// The list is expanded twice, here and again through GAME_ROWS in endings_rows, so the macro must
// stay defined to the end of the header, and a row added to it reaches both places. An X row pairs
// an address with the body itself; an ALSO row gives a further address, a name of its own and the
// body that serves it, so $016294 is obj_goto_display_a_016294 but runs obj_goto_display_a.
// Entries that branch belong in OBJECTS_DISPLAY_BRANCH_STUBS instead, because this body passes 12
// cycles to jmp and that one 10. LEVEL_OBJECTS_DISPLAY_STUBS in endings_platform_ride.h repeats
// these eight rows, so keep the two in step.
GAME_ROUTINES(OBJECTS_DISPLAY_STUBS)

// obj_goto_delete: JMP obj_delete (12 cycles).
#define OBJECTS_DELETE_STUBS(X, ALSO)                       \
    X(0x004F56, obj_goto_delete)                            \
    ALSO(0x013D92, obj_goto_delete_013D92, obj_goto_delete) \
    ALSO(0x013DCA, obj_goto_delete_013DCA, obj_goto_delete) \
    ALSO(0x01424E, obj_goto_delete_01424E, obj_goto_delete) \
    ALSO(0x014346, obj_goto_delete_014346, obj_goto_delete) \
    ALSO(0x0162BC, obj_goto_delete_0162BC, obj_goto_delete) \
    ALSO(0x016AC4, obj_goto_delete_016AC4, obj_goto_delete) \
    ALSO(0x017242, obj_goto_delete_017242, obj_goto_delete) \
    ALSO(0x017A1E, obj_goto_delete_017A1E, obj_goto_delete) \
    ALSO(0x017A70, obj_goto_delete_017A70, obj_goto_delete) \
    ALSO(0x017AA4, obj_goto_delete_017AA4, obj_goto_delete) \
    ALSO(0x01816A, obj_goto_delete_01816A, obj_goto_delete) \
    ALSO(0x0181B8, obj_goto_delete_0181B8, obj_goto_delete) \
    ALSO(0x0181F2, obj_goto_delete_0181F2, obj_goto_delete) \
    ALSO(0x0185AA, obj_goto_delete_0185AA, obj_goto_delete) \
    ALSO(0x018604, obj_goto_delete_018604, obj_goto_delete) \
    ALSO(0x018638, obj_goto_delete_018638, obj_goto_delete) \
    ALSO(0x01869E, obj_goto_delete_01869E, obj_goto_delete) \
    ALSO(0x018744, obj_goto_delete_018744, obj_goto_delete) \
    ALSO(0x018880, obj_goto_delete_018880, obj_goto_delete) \
    ALSO(0x0188AC, obj_goto_delete_0188AC, obj_goto_delete) \
    ALSO(0x0188B2, obj_goto_delete_0188B2, obj_goto_delete) \
    ALSO(0x01951A, obj_goto_delete_01951A, obj_goto_delete) \
    ALSO(0x019540, obj_goto_delete_019540, obj_goto_delete) \
    ALSO(0x0195B8, obj_goto_delete_0195B8, obj_goto_delete) \
    ALSO(0x01968C, obj_goto_delete_01968C, obj_goto_delete) \
    ALSO(0x019774, obj_goto_delete_019774, obj_goto_delete) \
    ALSO(0x01982C, obj_goto_delete_01982C, obj_goto_delete) \
    ALSO(0x019D52, obj_goto_delete_019D52, obj_goto_delete) \
    ALSO(0x01A448, obj_goto_delete_01A448, obj_goto_delete)
GAME_ROUTINES(OBJECTS_DELETE_STUBS)

// obj_goto_display_b: BRA.W obj_queue_display (10 cycles).
#define OBJECTS_DISPLAY_BRANCH_STUBS(X, ALSO)                     \
    X(0x00567C, obj_goto_display_b)                               \
    ALSO(0x007C44, obj_goto_display_b_007C44, obj_goto_display_b) \
    ALSO(0x009118, obj_goto_display_b_009118, obj_goto_display_b) \
    ALSO(0x00C56E, obj_goto_display_b_00C56E, obj_goto_display_b) \
    ALSO(0x00C63E, obj_goto_display_b_00C63E, obj_goto_display_b) \
    ALSO(0x00C6F0, obj_goto_display_b_00C6F0, obj_goto_display_b) \
    ALSO(0x00C88E, obj_goto_display_b_00C88E, obj_goto_display_b) \
    ALSO(0x00C92A, obj_goto_display_b_00C92A, obj_goto_display_b) \
    ALSO(0x00C9E2, obj_goto_display_b_00C9E2, obj_goto_display_b) \
    ALSO(0x010952, obj_goto_display_b_010952, obj_goto_display_b) \
    ALSO(0x012366, obj_goto_display_b_012366, obj_goto_display_b)
GAME_ROUTINES(OBJECTS_DISPLAY_BRANCH_STUBS)

// obj_goto_delete_b: BRA.W obj_delete (10 cycles).
#define OBJECTS_DELETE_BRANCH_STUBS(X, ALSO)                    \
    X(0x0080F6, obj_goto_delete_b)                              \
    ALSO(0x009C72, obj_goto_delete_b_009C72, obj_goto_delete_b) \
    ALSO(0x009E02, obj_goto_delete_b_009E02, obj_goto_delete_b) \
    ALSO(0x009ED2, obj_goto_delete_b_009ED2, obj_goto_delete_b) \
    ALSO(0x009F86, obj_goto_delete_b_009F86, obj_goto_delete_b) \
    ALSO(0x00B3CE, obj_goto_delete_b_00B3CE, obj_goto_delete_b) \
    ALSO(0x00C434, obj_goto_delete_b_00C434, obj_goto_delete_b) \
    ALSO(0x00DF16, obj_goto_delete_b_00DF16, obj_goto_delete_b) \
    ALSO(0x00E0A0, obj_goto_delete_b_00E0A0, obj_goto_delete_b) \
    ALSO(0x00E4C0, obj_goto_delete_b_00E4C0, obj_goto_delete_b) \
    ALSO(0x00F05A, obj_goto_delete_b_00F05A, obj_goto_delete_b) \
    ALSO(0x00F1B4, obj_goto_delete_b_00F1B4, obj_goto_delete_b) \
    ALSO(0x00F77E, obj_goto_delete_b_00F77E, obj_goto_delete_b) \
    ALSO(0x011E56, obj_goto_delete_b_011E56, obj_goto_delete_b) \
    ALSO(0x01280E, obj_goto_delete_b_01280E, obj_goto_delete_b)
GAME_ROUTINES(OBJECTS_DELETE_BRANCH_STUBS)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry endings_rows[] = {GAME_ROWS(OBJECTS_DISPLAY_STUBS) GAME_ROWS(OBJECTS_DELETE_STUBS) GAME_ROWS(OBJECTS_DISPLAY_BRANCH_STUBS)
                                                     GAME_ROWS(OBJECTS_DELETE_BRANCH_STUBS)};

// toggle_timed_block_stubs.cpp — the stand-ins of the toggle, timed and scripted block tests.
#include "objects/contact.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"
#include "stand_in.h"
#include "toggle_timed_block_fixture.h"

namespace toggle_timed_block_test {

// Logs the registers as the caller left them: A0 whole, D1 to D4 cut to their low words to fit the
// u16 fields of Call.
void record_call(u32 addr) {
    recorder.log({addr, m68k.a[0], static_cast<u16>(m68k.d[1]), static_cast<u16>(m68k.d[2]),
                  static_cast<u16>(m68k.d[3]), static_cast<u16>(m68k.d[4])});
    kit::rts();
}
void animate_stub(u32) {
    const u32 a0 = m68k.a[0];
    anim_tables.push_back(m68k.a[1]);
    // The mask keeps the index inside the four-entry array, so animation 5 picks entry 1.
    set_ram8(a0 + obj_map_frame, frame_by_anim[ram8(a0 + obj_anim_id) & 3]);
    kit::rts();
}
// A landing raises the platform's routine and sets both standing bits, as the real one does.
void land_stub(u32 addr) {
    if (land_succeeds) {
        const u32 a0 = m68k.a[0];
        // A platform at routine 2 is at 4 after the landing; the OR on each status byte below sets
        // bit 3 and leaves the other bits alone.
        set_ram8(a0 + obj_routine, ram8(a0 + obj_routine) + 2);
        set_ram8(a0 + obj_status, ram8(a0 + obj_status) | 8);
        set_ram8(obj0 + obj_status, ram8(obj0 + obj_status) | 8);
    }
    // Runs for a refused landing too, so the attempt is still logged. It also does the RTS, so a
    // second one here would unbalance the stack.
    record_call(addr);
}
void sound_stub(u32) {
    sounds.push_back(static_cast<u8>(m68k.d[0]));
    kit::rts();
}

}   // namespace toggle_timed_block_test

using toggle_timed_block_test::animate_stub;
using toggle_timed_block_test::land_stub;
using toggle_timed_block_test::record_call;
using toggle_timed_block_test::sound_stub;

// The routines that share record_call are told apart by the address it logs, which calls_of
// filters on.
GAME_STAND_IN(obj_animate, animate_stub)
GAME_STAND_IN(obj_solid_contact, record_call)
GAME_STAND_IN(snd_request_b, sound_stub)
GAME_STAND_IN(platform_check_land, land_stub)
GAME_STAND_IN(platform_check_leave, record_call)
GAME_STAND_IN(platform_carry_player, record_call)
GAME_STAND_IN(obj_display_or_despawn, record_call)

// steps_fixture.cpp — the stand-ins of the step-blocks, pusher, solids and water tests.
#include "steps_fixture.h"
#include "objects/obj_record.h"

#include "objects/contact.h"
#include "stand_in.h"

namespace steps_test {

void solid_stub(u32 addr) {
    const u32 a0 = areg(0);
    solid_calls.push_back({addr, a0, static_cast<u16>(m68k.d[1]), static_cast<u16>(m68k.d[2]),
                           static_cast<u16>(m68k.d[3]), static_cast<u16>(m68k.d[4])});
    // An object the test set no answer for gets a default one here: D4's low word 0, not standing,
    // A2 untouched.
    const SolidAnswer answer = solid_answers[a0];
    m68k.a[1] = obj0;
    // Only the low word is the result; D4's upper half survives the call.
    m68k.d[4] = (m68k.d[4] & 0xFFFF0000u) | answer.d4;
    const u8 status = ram8(a0 + obj_status);
    const u8 bit = 1u << status_player_standing;
    // Written both ways, so a standing bit left by an earlier call is cleared unless this answer
    // sets it.
    set_ram8(a0 + obj_status, answer.standing ? status | bit : status & ~bit);
    if (answer.a2) m68k.a[2] = answer.a2;
    kit::rts();
}

void sound_stub(u32) {
    sound_requests.push_back(static_cast<u8>(m68k.d[0]));
    kit::rts();
}

}   // namespace steps_test

using steps_test::solid_stub;
using steps_test::sound_stub;

// Both contacts share one stub; SolidCall.routine tells them apart.
GAME_STAND_IN(obj_solid_contact, solid_stub)
GAME_STAND_IN(obj_solid_contact_always, solid_stub)
GAME_STAND_IN(snd_request_b, sound_stub)

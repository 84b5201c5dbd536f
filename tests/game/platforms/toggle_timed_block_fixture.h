// toggle_timed_block_fixture.h — the toggle and timed platforms and the scripted block on
// the objects_jsr machine (objects_jsr_fixture.h), with recorders for the animation, the contact
// and platform routines, the sound request and the range test; the display queue, delete and
// obj_move run as translated.
#pragma once

#include <array>
#include <vector>

#include "call_recorder.h"
#include "objects/obj_record.h"
#include "objects_jsr_fixture.h"
#include "platforms/scripted_block.h"
#include "platforms/timed_platform.h"
#include "platforms/toggle_platform.h"

namespace toggle_timed_block_test {

using namespace call_recorder_test;
using namespace objects_jsr_test;

struct Call {
    u32 addr;
    u32 a0;
    u16 d1, d2, d3, d4;
};

// What the recorders saw; the animation stand-in shows frame_by_anim[anim_id & 3].
inline CallRecorder<Call> recorder;
inline std::vector<u32> anim_tables;   // A1 at each obj_animate call
inline std::vector<u8> sounds;
inline std::array<u8, 4> frame_by_anim{};
inline bool land_succeeds = false;

void record_call(u32 addr);
void animate_stub(u32 addr);
void land_stub(u32 addr);
void sound_stub(u32 addr);

struct ToggleTimedBlockFixture : ObjectsJsrFixture {
    void SetUp() override {
        ObjectsJsrFixture::SetUp();
        recorder.reset();
        anim_tables.clear();
        sounds.clear();
        frame_by_anim = {0, 1, 0, 1};
        land_succeeds = false;
        make_obj(0, obj_id_player);
    }
    // The calls of one routine, in order.
    static std::vector<Call> calls_of(kit::Routine r) { return recorder.calls_to(r.addr); }
    static void frame(u32 o, kit::Routine main) {
        m68k.a[0] = o;
        call(main);
    }
};

}   // namespace toggle_timed_block_test

// path_b_transport_fixture.h — path platform B and the transport on the objects_jsr machine
// (objects_jsr_fixture.h).
//
// The point-aiming routine of the path platforms runs as translated; obj_animate and
// obj_solid_contact are recorders (the animation stand-in shows `anim_frame`). The display
// queue, delete, free-slot search, obj_move, the sine table and the sound request run as
// translated.
#pragma once

#include <vector>

#include "game_ram.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_jsr_fixture.h"
#include "platforms/path_platform_b.h"
#include "platforms/transport.h"

namespace path_b_transport_test {

using namespace objects_jsr_test;

struct SolidCall {
    u16 d1, d2, d3, d4;
    u16 x;   // the platform's x at the call
};

inline std::vector<SolidCall> solid_calls;
inline u32 animate_calls = 0;
inline u32 animate_table = 0;   // A1 at the last obj_animate call
inline u8 anim_frame = 0;

void solid_stub(u32 addr);
void animate_stub(u32 addr);

struct PathBTransportFixture : ObjectsJsrFixture {
    void SetUp() override {
        ObjectsJsrFixture::SetUp();
        solid_calls.clear();
        animate_calls = 0;
        animate_table = 0;
        anim_frame = 0;
        make_obj(0, obj_id_player);
    }
    static void frame(u32 o, kit::Routine main) {
        m68k.a[0] = o;
        call(main);
    }
    static void queued_reset() {
        for (u32 l = 0; l < display_queue_levels; ++l)
            set_ram16(display_queue + l * display_queue_level_size, 0);
    }
    static bool is_free(u32 slot) { return ram8(obj_slot_addr(slot) + obj_id) == 0; }
};

}   // namespace path_b_transport_test

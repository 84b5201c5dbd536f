// path_b_transport_fixture.h — path platform B and the transport on the lo5 machine.
//
// The point-aiming routine of the path platforms ($012570) is served by a native stand-in
// row with the same results while the game has no translation of it; obj_animate and
// obj_solid_contact are recorders (the animation stand-in shows `anim_frame`). The display
// queue, delete, free-slot search, obj_move, the sine table and the sound request run as
// translated.
#pragma once

#include <vector>

#include "level_objects_5/path_platform_b_transport.h"
#include "lo5_fixture.h"

namespace pbttest {

using namespace lo5test;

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

// The aim at (path_target_x, path_target_y): one pixel a frame on the axis with the larger
// distance (y on a tie), the quotient on the other, the remainder in its fraction word.
inline void path_speed_stub() {
    const u32 o = m68k.a[0];
    const u16 x = ram16(o + obj_x), y = ram16(o + obj_y);
    const u16 tx = ram16(o + path_target_x), ty = ram16(o + path_target_y);
    const u16 adx = x < tx ? static_cast<u16>(tx - x) : static_cast<u16>(x - tx);
    const u16 ady = y < ty ? static_cast<u16>(ty - y) : static_cast<u16>(y - ty);
    const u16 unit_x = x < tx ? 0x100 : 0xFF00;
    const u16 unit_y = y < ty ? 0x100 : 0xFF00;
    const auto divide = [](std::int16_t diff, u16 by, u16& vel, u16& frac) {
        vel = frac = 0;
        if (diff == 0) return;
        const std::int32_t n = static_cast<std::int32_t>(diff) * 256;
        const std::int32_t q = n / by;
        vel = static_cast<u16>(-q);
        frac = static_cast<u16>(n - q * by);
    };
    u16 xvel, yvel, xfrac, yfrac;
    if (ady < adx) {
        divide(static_cast<std::int16_t>(y - ty), adx, yvel, yfrac);
        xvel = unit_x;
        xfrac = 0;
    } else {
        divide(static_cast<std::int16_t>(x - tx), ady, xvel, xfrac);
        yvel = unit_y;
        yfrac = 0;
    }
    set_ram16(o + obj_xvel, xvel);
    set_ram16(o + obj_yvel, yvel);
    set_ram16(o + obj_x + 2, xfrac);
    set_ram16(o + obj_y + 2, yfrac);
    kit::rts();
}

struct PbtFixture : Lo5Fixture {
    void SetUp() override {
        Lo5Fixture::SetUp();
        solid_calls.clear();
        animate_calls = 0;
        animate_table = 0;
        anim_frame = 0;
        if (!dispatch_lookup(path_speed_to_target_addr)) {
            static const DispatchEntry row[] = {{path_speed_to_target_addr, 0, path_speed_stub}};
            dispatch_add_list(row);
        }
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

}   // namespace pbttest

// screens_fixture.h — the front screens' machine: the palette tests' reset machine and
// call helpers, the game's dispatch table with recorder stand-ins at chosen entries (the
// pieces a screen jumps to, and scroll_update always, screens_fixture.cpp), and a V-blank
// for fiber runs that counts frame_timer down, feeds the pads from a script and records
// each frame's V-blank request.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "camera/camera.h"
#include "game_ram.h"   // vbl, frame_timer, pad1_held, pad1_press
#include "level/hud.h"
#include "objects/contact.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "palettes_fixture.h"
#include "platforms/door_push.h"
#include "platforms/platform_ride.h"
#include "scenery/scenery_switch.h"
#include "screens/palettes.h"
#include "screens/screens.h"
#include "sound/sound.h"
#include "system/core_dispatch.h"
#include "system/services.h"

namespace screens_test {

using namespace palettes_test;

// ---- Stand-ins --------------------------------------------------------------------------------

// The entries the stand-ins were run at, in order.
inline std::vector<u32> reached;
inline void stand_in_at(u32 addr) {
    reached.push_back(addr);
    kit::rts();
}
inline void stand_in() {
    stand_in_at(glue.dispatch_frame->tail_addr);
}
inline long count_reached(u32 addr) {
    return std::count(reached.begin(), reached.end(), addr);
}

// The game's rows with stand-ins at `replaced`.
inline void register_with_stand_ins(std::initializer_list<u32> replaced) {
    dispatch_clear_table();
    std::vector<DispatchEntry> rows;
    auto add = [&](const DispatchEntry* list, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (std::find(replaced.begin(), replaced.end(), list[i].addr) == replaced.end())
                rows.push_back(list[i]);
    };
    add(system_core_rows, std::size(system_core_rows));
    add(system_services_rows, std::size(system_services_rows));
    add(objects_rows, std::size(objects_rows));
    add(objects_contact_rows, std::size(objects_contact_rows));
    add(palettes_rows, std::size(palettes_rows));
    add(screens_rows, std::size(screens_rows));
    add(sound_rows, std::size(sound_rows));
    add(endings_rows, std::size(endings_rows));
    add(platform_ride_rows, std::size(platform_ride_rows));
    add(scenery_switch_rows, std::size(scenery_switch_rows));
    add(door_push_rows, std::size(door_push_rows));
    add(camera_rows, std::size(camera_rows));
    add(level_mode_hud_rows, std::size(level_mode_hud_rows));
    for (u32 a : replaced) rows.push_back({a, 0, stand_in});
    dispatch_add_list(rows.data(), rows.size());
}

// ---- V-blank of fiber runs --------------------------------------------------------------------

struct Pads {
    u8 held, press;
};
// The pads the V-blank of frame n (from 1) reads; frames past the script read nothing.
inline std::vector<Pads> pad_script;
struct Frame {
    u8 vbl;
    u16 timer;   // frame_timer after the countdown
    u32 sr;      // the mask the game waited with
};
inline std::vector<Frame> frames;
// Run in the V-blank of frame n (from 1) before the pads are read, when set.
inline void (*vint_hook)(std::size_t n) = nullptr;

inline void screens_vint() {
    const u8 request = ram8(vbl);
    if (vint_hook) vint_hook(frames.size() + 1);
    if (request != 0) {
        if (ram16(frame_timer) != 0) set_ram16(frame_timer, ram16(frame_timer) - 1);
        const std::size_t n = frames.size();
        const Pads p = n < pad_script.size() ? pad_script[n] : Pads{0, 0};
        set_ram8(pad1_held, p.held);
        set_ram8(pad1_press, p.press);
    }
    frames.push_back({request, ram16(frame_timer), m68k.sr});
    set_ram8(vbl, 0);
}

inline GameSpec make_screens_spec() {
    GameSpec s = make_spec();
    s.vint_entry = screens_vint;
    return s;
}
inline const GameSpec screens_spec = make_screens_spec();

// A clean machine: the game's table with stand-ins at `replaced`, the V-blank above, the
// VDP's auto-increment at 2.
inline void screens_reset(std::initializer_list<u32> replaced = {}) {
    reset();
    game_spec_set(&screens_spec);
    register_with_stand_ins(replaced);
    reached.clear();
    pad_script.clear();
    frames.clear();
    vint_hook = nullptr;
    machine.vdp.regs[15] = 2;
}

// run_on_fiber with VDP register 1 at `reg1` (display, V-interrupt and DMA on by default,
// so that the screen clear's fills run).
inline void run_screen(u32 addr, int frame_limit, u8 reg1 = 0x74) {
    static PlatformFiber* main = fiber_convert_thread();
    glue.main_fiber = main;
    machine.vdp.regs[1] = reg1;
    fiber_routine = addr;
    ASSERT_EQ(glue_create_game_fiber(0), 1);
    for (int n = 0; n < frame_limit && !fiber_done; ++n) {
        machine_run_frame(nullptr, nullptr);
        glue_end_frame();
    }
    ASSERT_TRUE(fiber_done) << "routine did not return";
    delete_game_fiber();
}

inline u16 vram16(u32 a) {
    return static_cast<u16>(machine.vdp.vram[a & 0xFFFF] << 8 | machine.vdp.vram[(a + 1) & 0xFFFF]);
}
inline u8 sound_request() {
    return ram8(snd_queue_b);
}
inline bool z_flag() {
    return (m68k.sr & 4) != 0;
}

}   // namespace screens_test

class Screens : public ::testing::Test {
  protected:
    void SetUp() override { screens_test::screens_reset(); }
    void TearDown() override {
        palettes_test::delete_game_fiber();
        game_spec_set(nullptr);
    }
};

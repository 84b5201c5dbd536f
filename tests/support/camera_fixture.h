// camera_fixture.h — the camera tests' machine: the palette tests' reset machine and call
// helpers (empty work RAM and ROM image, the game's dispatch table), and stand-ins for
// routines of other subsystems registered in their place.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "camera/camera.h"
#include "game_ram.h"   // camera_block
#include "palettes_fixture.h"
#include "system/services.h"

namespace camera_test {

using namespace palettes_test;

// A native stand-in registered at `addr` in place of the game's routine there (calls and
// jumps by address reach it; a call through a translated entry runs that entry's body).
inline void stand_in_at(u32 addr, NativeRoutine fn) {
    std::vector<DispatchEntry> rows;
    bool replaced = false;
    for (u32 i = 0; i < dispatch_entry_count(); ++i) {
        const u32 a = dispatch_entry_addr(i);
        replaced = replaced || a == addr;
        rows.push_back({a, 0, a == addr ? fn : dispatch_lookup(a)});
    }
    if (!replaced) rows.push_back({addr, 0, fn});
    dispatch_clear_table();
    dispatch_add_list(rows.data(), rows.size());
}

// The word at a VRAM address, and the word of plane cell (column, row) of the plane at
// `base`.
inline u16 vram16(u32 a) {
    return static_cast<u16>(machine.vdp.vram[a & 0xFFFF] << 8 | machine.vdp.vram[(a + 1) & 0xFFFF]);
}
inline u16 plane_cell(u32 base, u32 column, u32 row) {
    return vram16(base + row * 0x80 + column * 2);
}

// The layer context of plane A over the foreground, with the layer position record at
// `pos` (x word, y word at +4); the VDP's auto-increment at 2.
inline void plane_a_context(u16 x, u16 y) {
    machine.vdp.regs[15] = 2;
    set_ram16(camera_block, x);
    set_ram16(camera_block + 4, y);
    m68k.a[3] = camera_block;
    m68k.a[4] = layout_fg_base;
    m68k.a[5] = port::vdp_ctrl_port;
    m68k.a[6] = port::vdp_data_port;
    m68k.d[2] = plane_a_cmd_bits;
    m68k.d[7] = plane_cell_row_step;
}

}   // namespace camera_test

class Camera : public ::testing::Test {
  protected:
    void SetUp() override { palettes_test::reset(); }
    void TearDown() override {
        palettes_test::delete_game_fiber();
        game_spec_set(nullptr);
    }
};

// Synthetic game RAM, ROM and VDP fixtures for the widescreen scene renderer, hook, capture
// and probe tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game_ram.h"   // game_mode, layout_rows
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"
#include "system/system_ram.h"
#include "test_memory.h"
#include "widescreen/frame_capture.h"
#include "widescreen/scene_renderer.h"

namespace scene_test {

using namespace memory_test;

inline void vram16(std::uint32_t a, std::uint16_t v) {
    machine.vdp.vram[a & 0xFFFF] = static_cast<std::uint8_t>(v >> 8);
    machine.vdp.vram[(a + 1) & 0xFFFF] = static_cast<std::uint8_t>(v);
}
// Tile t with every pixel colour c.
inline void vram_solid_tile(std::uint32_t t, std::uint8_t c) {
    std::memset(machine.vdp.vram + t * 32, c << 4 | c, 32);
}

// Level scene: game mode $0C with the player in slot 0.
inline void make_level_scene() {
    set_ram8(game_mode, 0x0C);
    set_ram8(obj0, 0x01);
}

// Layout row 0 foreground columns 0..cols-1 hold chunk 1.
inline void make_layout_columns(int cols) {
    for (int c = 0; c < cols; ++c) set_ram8(layout_rows + static_cast<std::uint32_t>(c), 1);
}

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(m68k_work_ram, 0, m68k_work_ram_size);
        std::memset(m68k_rom_image, 0, 0x80000);
        std::memset(&machine.vdp, 0, sizeof machine.vdp);
        m68k = M68kState{};
        scene_reset();
    }
    void TearDown() override { scene_reset(); }
};

}   // namespace scene_test

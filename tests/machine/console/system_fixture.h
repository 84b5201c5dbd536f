// system_fixture.h — a freshly reset machine with an empty game description, for the
// memory-map, interrupt, frame and hash tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "audio.h"
#include "bytes.h"
#include "game_spec.h"
#include "glue.h"
#include "glue_state.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"

namespace system_test {

inline void system_reset_all() {
    machine_reset();
    std::memset(m68k_work_ram, 0, m68k_work_ram_size);
    std::memset(m68k_rom_image, 0, m68k_rom_image_capacity);
    m68k = M68kState{};
    glue_reset();
    irq_stamp_correction = 0;
    irq_interleave = 0;
    machine_frame = 0;
    current_line = 0;
    line_base = 0;
    z80_line_clock = 0;
    audio_queue_clear();
    game_spec_set(nullptr);
}

class SystemTest : public ::testing::Test {
  protected:
    void SetUp() override { system_reset_all(); }
    void TearDown() override { game_spec_set(nullptr); }
    SysBusState* bus() { return &machine.bus; }
};

// Big-endian long into the ROM image.
inline void rom_put_long(std::uint32_t offset, std::uint32_t v) {
    store_be32(m68k_rom_image + offset, v);
}

}   // namespace system_test

// compose_level.h — the level the widescreen line composer's benchmark composes, also the
// comparison tests' first fixture.
#pragma once

#include <cstdint>
#include <cstring>

#include "bytes.h"
#include "game_ram.h"
#include "m68k_memory.h"
#include "machine.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/system_ram.h"
#include "vdp.h"
#include "widescreen/frame_capture.h"
#include "widescreen/scene_renderer.h"

inline void compose_level_ram16(std::uint32_t addr, std::uint32_t v) {
    store_be16(m68k_work_ram + (addr & 0xFFFF), v);
}

// A level 64 chunks wide in every layout row, foreground and background: 4 chunks that
// use 64 blocks with every flip combination, blocks of tiles 1-63, and tiles whose rows
// mix transparent and coloured pixels in all four palettes. The VDP shows 40 cells with
// plane A at $C000, plane B at $E000, the sprite table at $F000 and the H-scroll table at
// $FC00; the camera sits in the middle of the level, and 40 captured 32 x 32 sprites match
// the displayed sprite table.
inline void compose_level_build() {
    std::memset(m68k_work_ram, 0, m68k_work_ram_size);
    std::memset(&machine.vdp, 0, sizeof machine.vdp);
    scene_reset();
    m68k_work_ram[game_mode & 0xFFFF] = gm_level;
    m68k_work_ram[(obj0 + obj_id) & 0xFFFF] = obj_id_player;
    m68k_work_ram[zone & 0xFFFF] = 1;
    for (std::uint32_t r = 0; r < layout_row_count; ++r)
        for (std::uint32_t c = 0; c < layout_columns; ++c) {
            const std::uint32_t row = (layout_rows & 0xFFFF) + r * layout_row_size;
            m68k_work_ram[row + c] = static_cast<std::uint8_t>(1 + (r + c) % 4);
            m68k_work_ram[row + layout_background + c] = static_cast<std::uint8_t>(1 + c % 4);
        }
    for (std::uint32_t chunk = 0; chunk < 4; ++chunk)
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t block = (i * 7 + chunk * 13) % 64;
            const std::uint32_t flips = (i % 4) << 11;
            compose_level_ram16(chunk_buffer + chunk * chunk_size + i * 2, block | flips);
        }
    for (std::uint32_t b = 0; b < 64; ++b)
        for (std::uint32_t q = 0; q < 4; ++q) {
            const std::uint32_t tile = 1 + (b * 4 + q) % 63;
            const std::uint32_t priority = (b % 8 == 0) ? 0x8000 : 0;
            compose_level_ram16(block_buffer + b * block_size + q * 2, priority | (q << 13) | tile);
        }
    VdpState& v = machine.vdp;
    for (std::uint32_t t = 1; t < 64; ++t)
        for (std::uint32_t i = 0; i < 32; ++i)
            v.vram[t * 32 + i] = static_cast<std::uint8_t>((i + t) % 3 == 0 ? 0 : (t * 17 + i));
    for (int i = 0; i < 64; ++i) v.cram[i] = static_cast<std::uint16_t>(i * 0x0222 & 0x0EEE);
    v.regs[1] = 0x44;
    v.regs[2] = 0x30;
    v.regs[4] = 0x07;
    v.regs[5] = 0x78;
    v.regs[12] = 0x81;
    v.regs[13] = 0x3F;
    v.regs[16] = 0x01;
    // Camera x 8000: snapshot, and plane A's scroll -8000 (so the composer's camera is 8000).
    compose_level_ram16(scrl, 8000);
    compose_level_ram16(camera_snapshot_of(scrl), 8000);
    compose_level_ram16(camera_snapshot_of(camera_y), 256);
    v.vsram[0] = 256;
    for (int l = 0; l < 224; ++l) store_be16(v.vram + 0xFC00 + l * 4, 0x10000 - 8000);
    scene_capture.work_count = 40;
    for (std::uint32_t i = 0; i < 40; ++i)
        scene_capture.work[i] = SceneSprite{static_cast<std::int32_t>(i * 37 % 600) - 140,
                                            static_cast<std::int32_t>(i * 53 % 224),
                                            static_cast<std::uint16_t>(1 + i % 60), 0x0F, 0};
    scene_capture.work_kind = scene_kind_level;
    scene_capture_store();
}

// Small builders for VDP renderer fixtures: registers, tiles, name tables, sprite
// entries and expected colour-index lines.
#pragma once

#include "vdp.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vdp_fixtures {

// Table bases used by every fixture.
constexpr std::uint32_t plane_a_base = 0xC000;   // register 2 = 0x30
constexpr std::uint32_t plane_b_base = 0xE000;   // register 4 = 0x07
constexpr std::uint32_t window_base = 0xB000;    // register 3 = 0x2C
constexpr std::uint32_t sprite_base = 0xF000;    // register 5 = 0x78
constexpr std::uint32_t hscroll_base = 0xFC00;   // register 13 = 0x3F
constexpr std::uint8_t backdrop = 0x05;          // register 7

struct Scene {
    std::unique_ptr<VdpState> state = std::make_unique<VdpState>();
    VdpState* v = state.get();

    // 40-cell (or 32-cell) display on, planes 64 x 32 cells, no scroll, no window.
    explicit Scene(bool forty_cell = true) {
        vdp_reset(v);
        vdp_set_extra_width(0);
        vdp_set_min_width(0);
        vdp_set_black_bars(0);
        vdp_set_plane_b_diagnostic(0);
        v->regs[1] = 0x44;
        v->regs[2] = 0x30;
        v->regs[3] = 0x2C;
        v->regs[4] = 0x07;
        v->regs[5] = 0x78;
        v->regs[7] = backdrop;
        v->regs[12] = forty_cell ? 0x81 : 0x00;
        v->regs[13] = 0x3F;
        v->regs[16] = 0x01;
        // Sprite 0 parked above every line with link 0: an empty sprite list.
        sprite(0, -128, -128, 1, 1, 0, 0);
    }

    void word(std::uint32_t addr, std::uint16_t value) {
        v->vram[addr & 0xFFFF] = static_cast<std::uint8_t>(value >> 8);
        v->vram[(addr + 1) & 0xFFFF] = static_cast<std::uint8_t>(value);
    }

    // A tile from rows of 8 hex digits (one colour per pixel, left pixel first);
    // 8 rows normally, 16 rows for interlace double resolution (64-byte patterns).
    void tile(std::uint32_t index, const std::vector<std::string>& rows) {
        const std::uint32_t bytes = rows.size() == 16 ? 64 : 32;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 8; c += 2) {
                auto nib = [](char ch) { return std::stoi(std::string(1, ch), nullptr, 16); };
                v->vram[(index * bytes + r * 4 + c / 2) & 0xFFFF] =
                    static_cast<std::uint8_t>(nib(rows[r][c]) << 4 | nib(rows[r][c + 1]));
            }
    }
    void solid_tile(std::uint32_t index, int colour, int rows = 8) {
        std::string row(8, "0123456789ABCDEF"[colour]);
        tile(index, std::vector<std::string>(static_cast<std::size_t>(rows), row));
    }

    // Name-table entry bits.
    static std::uint16_t entry(std::uint16_t pattern, int palette = 0, bool priority = false,
                               bool hflip = false, bool vflip = false) {
        return static_cast<std::uint16_t>((priority ? 0x8000 : 0) | palette << 13 |
                                          (vflip ? 0x1000 : 0) | (hflip ? 0x0800 : 0) | pattern);
    }
    void cell(std::uint32_t base, int width_cells, int col, int row, std::uint16_t e) {
        word(base + 2 * static_cast<std::uint32_t>(row * width_cells + col), e);
    }
    void plane_a(int col, int row, std::uint16_t e) { cell(plane_a_base, 64, col, row, e); }
    void plane_b(int col, int row, std::uint16_t e) { cell(plane_b_base, 64, col, row, e); }
    void window(int col, int row, std::uint16_t e) {
        cell(window_base, (v->regs[12] & 1) ? 64 : 32, col, row, e);
    }
    void fill_plane_a_row(int row, std::uint16_t e) {
        for (int c = 0; c < 64; ++c) plane_a(c, row, e);
    }
    void fill_plane_b_row(int row, std::uint16_t e) {
        for (int c = 0; c < 64; ++c) plane_b(c, row, e);
    }

    // Sprite entry: screen position (x, y) as the renderer sees it (the table holds
    // +128), size in cells, link, attribute word.
    void sprite(int index, int y, int x, int width_cells, int height_cells, int link,
                std::uint16_t attr) {
        const std::uint32_t a = sprite_base + static_cast<std::uint32_t>(index) * 8;
        word(a, static_cast<std::uint16_t>(y + 128));
        v->vram[a + 2] = static_cast<std::uint8_t>((width_cells - 1) << 2 | (height_cells - 1));
        v->vram[a + 3] = static_cast<std::uint8_t>(link);
        word(a + 4, attr);
        word(a + 6, static_cast<std::uint16_t>(x + 128));
    }
    // Raw table positions (horizontal 0 is the masking value; vertical positions
    // count from 256 in interlace double resolution).
    void sprite_raw_x(int index, std::uint16_t hpos) {
        word(sprite_base + static_cast<std::uint32_t>(index) * 8 + 6, hpos);
    }
    void sprite_raw_y(int index, std::uint16_t vpos) {
        word(sprite_base + static_cast<std::uint32_t>(index) * 8, vpos);
    }

    void hscroll(int entry, std::uint16_t a, std::uint16_t b) {
        word(hscroll_base + static_cast<std::uint32_t>(entry) * 4, a);
        word(hscroll_base + static_cast<std::uint32_t>(entry) * 4 + 2, b);
    }

    std::vector<std::uint8_t> render(int line) {
        std::uint8_t buf[512];
        std::memset(buf, 0xEE, sizeof buf);
        int n = vdp_render_line(v, line, buf);
        return std::vector<std::uint8_t>(buf, buf + n);
    }
};

// Expected-line builder: runs of (count, index).
inline std::vector<std::uint8_t> runs(std::initializer_list<std::pair<int, int>> rs) {
    std::vector<std::uint8_t> out;
    for (auto [n, idx] : rs)
        for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(idx));
    return out;
}

// `pattern` repeated (and cut) to `n` indices.
inline std::vector<std::uint8_t> repeat(const std::vector<std::uint8_t>& pattern, int n) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(pattern[static_cast<std::size_t>(i) % pattern.size()]);
    return out;
}

}   // namespace vdp_fixtures

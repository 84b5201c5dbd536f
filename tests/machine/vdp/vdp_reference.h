// A plain per-pixel line renderer kept beside the tests: every pixel looks up its own
// name-table entry and pattern row, every sprite pixel is drawn on its own, and the
// sprite table is walked afresh for every line. It is slow and obviously ordered; the
// differential test holds vdp_render_line to it over random memories and registers.
#pragma once

#include "vdp.h"

#include <algorithm>
#include <cstdint>

namespace vdp_reference {

inline std::uint32_t word(const VdpState* v, std::uint32_t addr) {
    return static_cast<std::uint32_t>(v->vram[addr & 0xFFFF] << 8 | v->vram[(addr + 1) & 0xFFFF]);
}

inline std::uint32_t plane_cells(unsigned code) {
    return code == 1 ? 64u : (code == 3 ? 128u : 32u);
}

// Layer ranks, front to back: high sprite, high plane A / window, high plane B, low
// sprite, low plane A / window, low plane B, backdrop.
enum Rank : int {
    backdrop_rank = 0,
    b_lo = 1,
    a_lo = 2,
    sprite_lo = 3,
    b_hi = 4,
    a_hi = 5,
    sprite_hi = 6
};

struct Pixel {
    int rank = -1;    // -1: transparent
    int colour = 0;   // palette x 16 + colour
};

// Colour of pixel (px, py) of a plane whose name table is at `base`, `width` cells
// wide, seen through cells of `rows` pattern rows.
inline Pixel plane_pixel(const VdpState* v, std::uint32_t base, std::uint32_t width,
                         std::uint32_t px, std::uint32_t py, std::uint32_t rows, int hi, int lo) {
    const std::uint32_t cell_shift = rows == 16 ? 4 : 3;
    const std::uint32_t entry = word(v, base + 2 * ((py >> cell_shift) * width + (px >> 3)));
    std::uint32_t row = py & (rows - 1);
    if (entry & 0x1000) row = rows - 1 - row;
    std::uint32_t column = px & 7;
    if (entry & 0x0800) column = 7 - column;
    const std::uint32_t addr = (entry * rows * 4 + row * 4 + column / 2) & 0xFFFF;
    const std::uint32_t byte = v->vram[addr];
    const std::uint32_t c = (column & 1) ? byte & 15 : byte >> 4;
    Pixel p;
    if (c) {
        p.rank = (entry & 0x8000) ? hi : lo;
        p.colour = static_cast<int>(((entry >> 13) & 3) * 16 + c);
    }
    return p;
}

// Renders line `line` as vdp_render_line does; returns the width.
inline int render_line(VdpState* v, int line, std::uint8_t* out) {
    const std::uint8_t* r = v->regs;
    const int native = (r[12] & 1) ? 320 : 256;
    const int extra = std::clamp(vdp_extra_width, 0, (512 - native) / 2);
    const int widened = native + 2 * extra;
    const int width = std::max(widened, std::clamp(vdp_min_width, 0, 512));
    const int margin = (width - widened) / 2;
    const int origin = margin + extra;   // output position of native x 0
    const int backdrop = r[7] & 0x3F;
    const int bar = vdp_black_bars ? vdp_index_black : backdrop;
    for (int x = 0; x < width; ++x)
        out[x] = static_cast<std::uint8_t>(x < margin || x >= margin + widened ? bar : backdrop);
    if (!(r[1] & 0x40)) return width;

    const bool interlace = (r[12] & 6) == 6;
    const std::uint32_t rows = interlace ? 16 : 8;
    const bool forty = native == 320;
    const bool shadow_highlight = (r[12] & 8) != 0;
    const bool diag = vdp_plane_b_diag != 0;
    const int y = line;
    const int y_half = interlace ? y / 2 : y;

    // Sprites: a line of pixels over the whole output, first drawn wins.
    Pixel sprite[512];
    int ops[512] = {};   // bit 0 shadow, bit 1 highlight
    {
        const int limit = forty ? 20 : 16;
        const int visits = forty ? 80 : 64;
        const int top_offset = interlace ? 256 : 128;
        const std::uint32_t table = static_cast<std::uint32_t>(r[5]) * 512;
        int budget = width, on_line = 0;
        std::uint32_t index = 0;
        for (int n = 0; n < visits; ++n) {
            const std::uint32_t e = table + index * 8;
            const int top = static_cast<int>(word(v, e) & 0x3FF) - top_offset;
            const std::uint32_t size = v->vram[(e + 2) & 0xFFFF];
            const std::uint32_t link = v->vram[(e + 3) & 0xFFFF] & 0x7F;
            const int cells_high = static_cast<int>(size & 3) + 1;
            const int cells_wide = static_cast<int>(size >> 2 & 3) + 1;
            const int height = cells_high * static_cast<int>(rows);
            if (y >= top && y < top + height) {
                if (++on_line > limit) {
                    v->sprite_overflow = 1;
                    break;
                }
                const std::uint32_t attr = word(v, e + 4);
                const int hpos = static_cast<int>(word(v, e + 6) & 0x3FF);
                if (hpos == 0 && on_line > 1) break;
                int row = y - top;
                if (attr & 0x1000) row = height - 1 - row;
                const bool operators = shadow_highlight && ((attr >> 13) & 3) == 3;
                for (int sx = 0; sx < cells_wide * 8; ++sx) {
                    const int x = hpos - 128 + origin + sx;
                    if (x < 0 || x >= width) continue;
                    const int px = (attr & 0x0800) ? cells_wide * 8 - 1 - sx : sx;
                    const std::uint32_t cell = static_cast<std::uint32_t>(
                        (px >> 3) * cells_high + row / static_cast<int>(rows));
                    const std::uint32_t addr =
                        ((attr + cell) * rows * 4 +
                         static_cast<std::uint32_t>(row % static_cast<int>(rows)) * 4 +
                         static_cast<std::uint32_t>((px & 7) / 2)) &
                        0xFFFF;
                    const std::uint32_t byte = v->vram[addr];
                    const int c = static_cast<int>((px & 1) ? byte & 15 : byte >> 4);
                    if (c == 0) continue;
                    if (sprite[x].rank >= 0) {
                        v->sprite_collision = 1;
                    } else if (operators && c >= 14) {
                        ops[x] |= c == 14 ? 2 : 1;
                    } else {
                        sprite[x].rank = (attr & 0x8000) ? sprite_hi : sprite_lo;
                        sprite[x].colour = static_cast<int>(((attr >> 13) & 3) * 16) + c;
                    }
                }
                budget -= cells_wide * 8;
                if (budget <= 0) {
                    v->sprite_overflow = 1;
                    break;
                }
            }
            if (link == 0) break;
            index = link;
        }
    }

    // Scroll, plane sizes, table bases, the window span.
    std::uint32_t hs_line = 0;
    if ((r[11] & 3) == 2) hs_line = static_cast<std::uint32_t>(y_half) & ~7u;
    if ((r[11] & 3) == 1 || (r[11] & 3) == 3) hs_line = static_cast<std::uint32_t>(y_half);
    const std::uint32_t hs_table = static_cast<std::uint32_t>(r[13]) * 1024;
    const std::uint32_t hs_a = word(v, hs_table + hs_line * 4) & 0x3FF;
    const std::uint32_t hs_b = word(v, hs_table + (diag ? 0 : hs_line) * 4 + 2) & 0x3FF;
    const std::uint32_t vs_mask = interlace ? 0x7FF : 0x3FF;
    const std::uint32_t width_cells = plane_cells(r[16] & 3);
    const std::uint32_t height_cells = plane_cells(r[16] >> 4 & 3);
    const std::uint32_t x_mask = width_cells * 8 - 1;
    const std::uint32_t y_mask = height_cells * rows - 1;
    const std::uint32_t base_a = static_cast<std::uint32_t>(r[2] & 0x38) << 10;
    const std::uint32_t base_b = (static_cast<std::uint32_t>(r[4]) << 13) & 0xFFFF;
    const std::uint32_t base_w =
        (static_cast<std::uint32_t>(forty ? (r[3] & 0xFE) : r[3]) << 10) & 0xFFFF;
    const std::uint32_t window_cells = forty ? 64 : 32;
    int win_lo = 0, win_hi = 0;
    const int wh = (r[17] & 0x1F) * 16;
    const int wv = (r[18] & 0x1F) * 8;
    if ((r[18] & 0x80) ? y_half >= wv : y_half < wv) {
        win_hi = native;
    } else if (r[17] & 0x80) {
        win_lo = std::min(wh, native);
        win_hi = native;
    } else {
        win_hi = std::min(wh, native);
    }

    const std::uint32_t uy = static_cast<std::uint32_t>(y);
    for (int nx = -extra; nx < native + extra; ++nx) {
        // Vertical-scroll column: widened pixels take the nearest native column.
        const int column = (r[11] & 4) ? std::clamp(nx, 0, native - 1) >> 4 : 0;
        const std::uint32_t ux = static_cast<std::uint32_t>(nx);
        Pixel a;
        if (nx >= win_lo && nx < win_hi) {
            a = plane_pixel(v, base_w, window_cells, ux & (window_cells * 8 - 1), uy & y_mask, rows,
                            a_hi, a_lo);
        } else {
            const std::uint32_t vs = v->vsram[2 * column] & vs_mask;
            a = plane_pixel(v, base_a, width_cells, (ux - hs_a) & x_mask, (uy + vs) & y_mask, rows,
                            a_hi, a_lo);
        }
        const std::uint32_t vs_b = v->vsram[2 * column + 1] & vs_mask;
        Pixel b = plane_pixel(v, base_b, width_cells, (ux - hs_b) & x_mask, (uy + vs_b) & y_mask,
                              rows, b_hi, b_lo);
        if (b.rank < 0) b = Pixel{backdrop_rank, backdrop};
        const int x = origin + nx;
        Pixel front = b;
        if (a.rank > front.rank) front = a;
        if (sprite[x].rank > front.rank) front = sprite[x];
        int index = front.colour;
        if (shadow_highlight) {
            const bool dark = front.rank < b_hi || (ops[x] & 1);
            if (ops[x] & 2)
                index += dark ? 0 : 128;
            else
                index += dark ? 64 : 0;
        }
        // Plane-B diagnostic: the pixel where plane B's x is 0 is marked.
        if (diag && ((ux - hs_b) & x_mask) == 0) index = (index & 0x3F) + 64;
        out[x] = static_cast<std::uint8_t>(index);
    }
    return width;
}

}   // namespace vdp_reference

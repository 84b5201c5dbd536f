// vdp_render.cpp — the VDP line renderer and the picture geometry.
//
// One call renders one raster line. The sprites of the line are evaluated once into
// fixed line buffers. The widened area is split into groups of 8 pixels aligned to
// native x = 0; the window edges, the 2-cell vertical-scroll columns and the native
// edges all fall on group edges. For each plane, the cells under each run of groups
// that share a source (plane A or window, one vertical scroll) are decoded once,
// left to right, into a strip of packed pixels; every cell's name-table entry and
// pattern row are thus read once per line. A single pass over the groups then
// composes each pixel once from the two strips and the sprite line.
//
// A packed pixel holds its layer rank in bits 8-10 and its colour index in bits
// 0-7; 0 means transparent. The front pixel is then the largest packed value:
//   6 high-priority sprite, 5 high-priority plane A / window, 4 high-priority
//   plane B, 3 low-priority sprite, 2 plane A / window, 1 plane B, 0 backdrop.
// A rank of 4 or more is exactly the "lit" condition of shadow/highlight. Plane B's
// transparent pixels carry the backdrop (rank 0), so three values decide a pixel.
#include "vdp.h"

#include <algorithm>
#include <cstring>

#include "bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint16_t rank_sprite_hi = 6u << 8;
constexpr std::uint16_t rank_a_hi = 5u << 8;
constexpr std::uint16_t rank_b_hi = 4u << 8;
constexpr std::uint16_t rank_sprite_lo = 3u << 8;
constexpr std::uint16_t rank_a_lo = 2u << 8;
constexpr std::uint16_t rank_b_lo = 1u << 8;
constexpr std::uint16_t rank_lit = 4u << 8;

constexpr std::uint8_t op_shadow = 1;      // palette 3 colour 15 sprite pixel
constexpr std::uint8_t op_highlight = 2;   // palette 3 colour 14 sprite pixel

// Sprite line buffers, indexed by output x, with 8 entries of padding on each side
// so that a group of 8 pixels may start left of output 0 or end right of the output.
// `sprite_line_pixel` holds the packed sprite pixel (present, priority, colour; a
// non-zero entry is a taken position); `sprite_line_operator` the shadow and
// highlight operator marks.
constexpr int sprite_pad = 8;
std::uint16_t sprite_line_pixel_store[512 + 2 * sprite_pad];
std::uint8_t sprite_line_operator_store[512 + 2 * sprite_pad];
std::uint16_t* const sprite_line_pixel = sprite_line_pixel_store + sprite_pad;
std::uint8_t* const sprite_line_operator = sprite_line_operator_store + sprite_pad;

struct Geometry {
    int native;   // N: 320 or 256
    int extra;    // E: widened pixels per side
    int width;    // T: output width
    int margin;   // M: left margin
};

Geometry line_geometry(const VdpState* vdp) {
    Geometry g;
    g.native = (vdp->regs[12] & 0x01) ? 320 : 256;
    int limit = (512 - g.native) / 2;
    g.extra = std::clamp(vdp_extra_width, 0, limit);
    int widened = g.native + 2 * g.extra;
    g.width = std::max(widened, std::clamp(vdp_min_width, 0, 512));
    g.margin = (g.width - widened) / 2;
    return g;
}

bool interlace_double(const VdpState* vdp) {
    return (vdp->regs[12] & 0x06) == 0x06;
}

// Plane size code of register 16: 1 = 64 cells, 3 = 128 cells, 0 or 2 = 32 cells.
std::uint32_t plane_cells(unsigned code) {
    return code == 1 ? 64u : (code == 3 ? 128u : 32u);
}

std::uint16_t vram_word(const VdpState* vdp, std::uint32_t addr) {
    addr &= 0xFFFF;
    return static_cast<std::uint16_t>(vdp->vram[addr] << 8 | vdp->vram[(addr + 1) & 0xFFFF]);
}

// One pattern row (4 bytes, 8 pixels, left pixel in the high nibble). The row's
// address is a multiple of 4, so its bytes never wrap around the end of VRAM.
std::uint32_t pattern_row(const VdpState* vdp, std::uint32_t addr) {
    return load_be32(vdp->vram + (addr & 0xFFFC));
}

struct PatternFormat {
    std::uint32_t bytes;      // bytes per pattern: 32, or 64 in interlace double resolution
    std::uint32_t row_mask;   // rows per cell - 1
};

// A pattern row mirrored: the nibble order reversed, so pixel 7 comes first.
inline std::uint32_t mirror_row(std::uint32_t bits) {
    bits = (bits >> 4 & 0x0F0F0F0Fu) | (bits & 0x0F0F0F0Fu) << 4;
    return bits >> 24 | (bits >> 8 & 0xFF00u) | (bits << 8 & 0xFF0000u) | bits << 24;
}

// A pattern row as drawn: mirrored with `hflip`. Name-table flip bits vary from cell
// to cell, so the choice is made without a branch.
inline std::uint32_t oriented_row(std::uint32_t bits, bool hflip) {
    const std::uint32_t mirrored = mirror_row(bits);
    return hflip ? mirrored : bits;
}

#if defined(__SSE2__)
// The 8 colours of a pattern row as 16-bit lanes, left pixel (high nibble) first.
// Each lane shifts its nibble to the top by a multiply and brings it down again.
inline __m128i expand_row(std::uint32_t bits) {
    const __m128i x = _mm_cvtsi32_si128(static_cast<int>(bits));   // lane 0 low half, 1 high
    const __m128i v =
        _mm_unpacklo_epi64(_mm_shufflelo_epi16(x, 0x55), _mm_shufflelo_epi16(x, 0x00));
    const __m128i mult = _mm_set_epi16(4096, 256, 16, 1, 4096, 256, 16, 1);
    return _mm_srli_epi16(_mm_mullo_epi16(v, mult), 12);
}
#endif

// Colour of pixel i (0 = left) of a pattern row.
inline std::uint32_t row_pixel(std::uint32_t bits, int i) {
    return (bits >> (28 - 4 * i)) & 0xF;
}

// Decodes the cell whose name-table entry is at `entry_addr`, pattern row `row`,
// into 8 packed pixels at dst. Transparent pixels become `clear`.
[[gnu::always_inline]] inline void decode_cell(const VdpState* vdp, std::uint16_t* dst,
                                               std::uint32_t entry_addr, std::uint32_t row,
                                               PatternFormat fmt, std::uint16_t rank_hi,
                                               std::uint16_t rank_lo, std::uint16_t clear) {
    const std::uint32_t entry = vram_word(vdp, entry_addr);
    if (entry & 0x1000) row = fmt.row_mask - row;
    const std::uint32_t bits =
        oriented_row(pattern_row(vdp, fmt.bytes * entry + row * 4), (entry & 0x0800) != 0);
    const std::uint16_t tag =
        static_cast<std::uint16_t>(((entry & 0x8000) ? rank_hi : rank_lo) | ((entry >> 9) & 0x30));
#if defined(__SSE2__)
    const __m128i c = expand_row(bits);
    const __m128i opaque = _mm_cmpgt_epi16(c, _mm_setzero_si128());
    const __m128i px = _mm_or_si128(
        _mm_and_si128(opaque, _mm_or_si128(c, _mm_set1_epi16(static_cast<short>(tag)))),
        _mm_andnot_si128(opaque, _mm_set1_epi16(static_cast<short>(clear))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), px);
#else
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t c = row_pixel(bits, i);
        dst[i] = static_cast<std::uint16_t>(c ? (tag | c) : clear);
    }
#endif
}

// Most groups on a line: 512 pixels plus up to 7 on each side to reach group edges.
constexpr int max_groups = 66;
// Most cells in a strip: a run of n groups needs at most n + 1 cells, and there are
// at most max_groups runs.
constexpr int max_strip_cells = 2 * max_groups;

// The decoded cells of one plane for one line, and where each group's 8 pixels
// start in them.
struct PlaneStrip {
    std::uint16_t px[max_strip_cells * 8];
    std::uint16_t group_start[max_groups];
};

PlaneStrip strip_a, strip_b;

// A plane's name table as one line sees it.
struct PlaneSource {
    std::uint32_t base;          // name-table address
    std::uint32_t width_cells;   // a power of two
    std::uint32_t x_mask;        // width in pixels - 1 (for the window: its x mask)
    std::uint32_t hscroll;       // 0 for the window
    std::uint16_t rank_hi, rank_lo, clear;
};

// Decodes the cells under groups first .. first + count - 1 (group g starting at
// native x gx0 + 8 g) at plane line py into the strip from cell `next`, and returns
// the next free cell.
[[gnu::always_inline]] inline int decode_run(const VdpState* vdp, PlaneStrip& strip, int next,
                                             int first, int count, int gx0, const PlaneSource& src,
                                             std::uint32_t py, PatternFormat fmt, int cell_shift) {
    const std::uint32_t px0 =
        (static_cast<std::uint32_t>(gx0 + 8 * first) - src.hscroll) & src.x_mask;
    const std::uint32_t offset = px0 & 7;
    const int cells = count + (offset != 0 ? 1 : 0);
    const std::uint32_t row_base = src.base + 2 * (py >> cell_shift) * src.width_cells;
    const std::uint32_t row = py & fmt.row_mask;
    std::uint32_t col = px0 >> 3;
    for (int k = 0; k < cells; ++k) {
        decode_cell(vdp, strip.px + 8 * (next + k), (row_base + 2 * col) & 0xFFFF, row, fmt,
                    src.rank_hi, src.rank_lo, src.clear);
        col = (col + 1) & (src.width_cells - 1);
    }
    for (int g = 0; g < count; ++g)
        strip.group_start[first + g] = static_cast<std::uint16_t>(8 * (next + g) + offset);
    return next + cells;
}

// Draws one sprite pixel of colour `colour` (non-zero) at output x.
inline void sprite_pixel(VdpState* vdp, int x, std::uint32_t colour, std::uint16_t tag,
                         bool operators) {
    if (sprite_line_pixel[x]) {
        vdp->sprite_collision = 1;   // the earlier sprite keeps the position
    } else if (operators && colour >= 14) {
        sprite_line_operator[x] |= colour == 14 ? op_highlight : op_shadow;
    } else {
        sprite_line_pixel[x] = static_cast<std::uint16_t>(tag | colour);
    }
}

#if defined(__SSE2__)
// The same for a whole cell row of 8 pixels at x .. x + 7, all inside the output.
inline void sprite_cell8(VdpState* vdp, int x, __m128i colours, std::uint16_t tag, bool operators) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_cmpgt_epi16(colours, zero);
    __m128i* slot = reinterpret_cast<__m128i*>(sprite_line_pixel + x);
    const __m128i existing = _mm_loadu_si128(slot);
    const __m128i free = _mm_cmpeq_epi16(existing, zero);
    if (_mm_movemask_epi8(_mm_andnot_si128(free, opaque))) vdp->sprite_collision = 1;
    __m128i place = _mm_and_si128(opaque, free);
    if (operators) {
        const __m128i hl = _mm_and_si128(place, _mm_cmpeq_epi16(colours, _mm_set1_epi16(14)));
        const __m128i sh = _mm_and_si128(place, _mm_cmpeq_epi16(colours, _mm_set1_epi16(15)));
        place = _mm_andnot_si128(_mm_or_si128(hl, sh), place);
        const __m128i marks = _mm_or_si128(_mm_and_si128(hl, _mm_set1_epi16(op_highlight)),
                                           _mm_and_si128(sh, _mm_set1_epi16(op_shadow)));
        __m128i* ops = reinterpret_cast<__m128i*>(sprite_line_operator + x);
        const __m128i old = _mm_loadl_epi64(ops);
        _mm_storel_epi64(ops, _mm_or_si128(old, _mm_packus_epi16(marks, marks)));
    }
    const __m128i drawn = _mm_or_si128(colours, _mm_set1_epi16(static_cast<short>(tag)));
    _mm_storeu_si128(slot,
                     _mm_or_si128(_mm_andnot_si128(place, existing), _mm_and_si128(place, drawn)));
}
#endif

// Fills the sprite line buffers for line y. `width` is the output width T and
// `origin` the output position of native x = 0.
void vdp_render_sprites(VdpState* vdp, int y, int width, int origin, PatternFormat fmt,
                        bool forty_cell, bool shadow_highlight) {
    std::memset(sprite_line_pixel, 0, static_cast<std::size_t>(width) * sizeof(std::uint16_t));
    std::memset(sprite_line_operator, 0, static_cast<std::size_t>(width));

    const int per_line_limit = forty_cell ? 20 : 16;
    const int max_visits = forty_cell ? 80 : 64;
    const int cell_height = static_cast<int>(fmt.row_mask) + 1;
    const int cell_shift = cell_height == 16 ? 4 : 3;
    const int top_offset = cell_height == 16 ? 256 : 128;
    const std::uint32_t table = static_cast<std::uint32_t>(vdp->regs[5]) * 512;

    int budget = width;
    int on_line = 0;
    std::uint32_t index = 0;
    for (int visited = 0; visited < max_visits; ++visited) {
        // Entries are 8-byte aligned, so an entry never wraps around the end of VRAM.
        const std::uint8_t* e = vdp->vram + ((table + index * 8) & 0xFFFF);
        const int top = (load_be16(e) & 0x3FF) - top_offset;
        const std::uint32_t size = e[2];
        const std::uint32_t link = e[3] & 0x7Fu;
        const int cells_high = static_cast<int>(size & 3) + 1;
        const int height = cells_high * cell_height;

        if (y >= top && y < top + height) {
            if (++on_line > per_line_limit) {
                vdp->sprite_overflow = 1;
                return;
            }
            const std::uint32_t attr = load_be16(e + 4);
            const int hpos = load_be16(e + 6) & 0x3FF;
            if (hpos == 0 && on_line > 1) return;   // masking

            const int cells_wide = static_cast<int>((size >> 2) & 3) + 1;
            int row = y - top;
            if (attr & 0x1000) row = height - 1 - row;
            const std::uint32_t cell_row = static_cast<std::uint32_t>(row) >> cell_shift;
            const std::uint32_t fine = (static_cast<std::uint32_t>(row) & fmt.row_mask) * 4;
            const bool hflip = (attr & 0x0800) != 0;
            const std::uint32_t colour_base = (attr >> 9) & 0x30;
            const std::uint16_t tag = static_cast<std::uint16_t>(
                ((attr & 0x8000) ? rank_sprite_hi : rank_sprite_lo) | colour_base);
            const bool operators = shadow_highlight && colour_base == 0x30;
            const int screen_x = hpos - 128 + origin;

            // Cell column k of the pattern lands at cell k on screen, or mirrored.
            for (int k = 0; k < cells_wide; ++k) {
                const std::uint32_t cell = static_cast<std::uint32_t>(k * cells_high) + cell_row;
                const std::uint32_t bits =
                    oriented_row(pattern_row(vdp, (attr + cell) * fmt.bytes + fine), hflip);
                if (bits == 0) continue;
                const int x0 = screen_x + 8 * (hflip ? cells_wide - 1 - k : k);
#if defined(__SSE2__)
                if (x0 >= 0 && x0 + 8 <= width) {
                    sprite_cell8(vdp, x0, expand_row(bits), tag, operators);
                    continue;
                }
#endif
                for (int i = 0; i < 8; ++i) {
                    const std::uint32_t colour = row_pixel(bits, i);
                    const int x = x0 + i;
                    if (colour == 0 || static_cast<unsigned>(x) >= static_cast<unsigned>(width))
                        continue;
                    sprite_pixel(vdp, x, colour, tag, operators);
                }
            }
            budget -= cells_wide * 8;
            if (budget <= 0) {
                vdp->sprite_overflow = 1;
                return;
            }
        }
        if (link == 0) return;
        // Tables are usually linked in order. Taking the next index from the current
        // one (behind a predicted branch) lets the next entry's reads start before this
        // entry's link byte has arrived; the empty asm keeps the compiler from
        // replacing it with the equal `link` again.
        if (__builtin_expect(link == index + 1, 1)) {
            std::uint32_t current = index;
#if defined(__GNUC__)
            asm("" : "+r"(current));
#endif
            index = current + 1;
        } else {
            index = link;
        }
    }
}

// Composes 8 pixels from plane A / window, plane B (backdrop included), the sprite
// line and the operator marks.
inline void compose8(const std::uint16_t* a, const std::uint16_t* b, const std::uint16_t* s,
                     const std::uint8_t* ops, bool shadow_highlight, std::uint8_t* out) {
#if defined(__SSE2__)
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i front = _mm_max_epi16(_mm_max_epi16(va, vb), vs);   // values stay below 0x8000
    const __m128i low_byte = _mm_set1_epi16(0xFF);
    if (shadow_highlight) {
        const __m128i op = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ops)),
                                             _mm_setzero_si128());
        const __m128i shadow = _mm_cmpeq_epi16(_mm_and_si128(op, _mm_set1_epi16(op_shadow)),
                                               _mm_set1_epi16(op_shadow));
        const __m128i highlight = _mm_cmpeq_epi16(_mm_and_si128(op, _mm_set1_epi16(op_highlight)),
                                                  _mm_set1_epi16(op_highlight));
        const __m128i dark = _mm_or_si128(_mm_cmplt_epi16(front, _mm_set1_epi16(rank_lit)), shadow);
        // Highlight operator: lit -> +128, dark -> unchanged. None: dark -> +64.
        const __m128i add =
            _mm_or_si128(_mm_and_si128(_mm_andnot_si128(dark, highlight), _mm_set1_epi16(128)),
                         _mm_and_si128(_mm_andnot_si128(highlight, dark), _mm_set1_epi16(64)));
        front = _mm_add_epi16(_mm_and_si128(front, low_byte), add);
    } else {
        front = _mm_and_si128(front, low_byte);
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(front, front));
#else
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t front =
            std::max<std::uint32_t>(std::max<std::uint32_t>(a[i], b[i]), s[i]);
        std::uint32_t index = front & 0xFF;
        if (shadow_highlight) {
            const bool dark = front < rank_lit || (ops[i] & op_shadow);
            if (ops[i] & op_highlight) {
                index += dark ? 0 : 128;
            } else {
                index += dark ? 64 : 0;
            }
        }
        out[i] = static_cast<std::uint8_t>(index);
    }
#endif
}

}   // namespace

int vdp_active_height(const VdpState* vdp) {
    return (vdp->regs[1] & 0x08) ? 240 : 224;
}

bool vdp_is_interlace_double(const VdpState* vdp) {
    return interlace_double(vdp);
}

int vdp_frame_height(const VdpState* vdp) {
    return vdp_active_height(vdp) << (interlace_double(vdp) ? 1 : 0);
}

int vdp_output_width(const VdpState* vdp) {
    return line_geometry(vdp).width;
}

int vdp_render_line(VdpState* vdp, int line, std::uint8_t* out) {
    const std::uint8_t* regs = vdp->regs;
    const Geometry g = line_geometry(vdp);
    const int widened = g.native + 2 * g.extra;
    const std::uint8_t backdrop = regs[7] & 0x3F;
    const std::uint8_t bar = vdp_black_bars ? vdp_index_black : backdrop;

    std::memset(out, bar, static_cast<std::size_t>(g.margin));
    std::memset(out + g.margin + widened, bar,
                static_cast<std::size_t>(g.width - g.margin - widened));
    if (!(regs[1] & 0x40)) {
        std::memset(out + g.margin, backdrop, static_cast<std::size_t>(widened));
        return g.width;
    }

    const bool interlace = interlace_double(vdp);
    const bool forty_cell = g.native == 320;
    const bool shadow_highlight = (regs[12] & 0x08) != 0;
    const bool diag = vdp_plane_b_diag != 0;
    const PatternFormat fmt{interlace ? 64u : 32u, interlace ? 15u : 7u};
    const int cell_shift = interlace ? 4 : 3;
    const int y = line;
    const int y_half = interlace ? y / 2 : y;   // the line counted in non-interlaced lines
    const std::uint32_t uy = static_cast<std::uint32_t>(y);

    // Horizontal scroll.
    const std::uint32_t hs_table = static_cast<std::uint32_t>(regs[13]) * 1024;
    std::uint32_t hs_index = 0;
    switch (regs[11] & 3) {
    case 0: hs_index = 0; break;
    case 2: hs_index = static_cast<std::uint32_t>(y_half) & ~7u; break;
    default: hs_index = static_cast<std::uint32_t>(y_half); break;
    }
    const std::uint32_t hs_a = vram_word(vdp, hs_table + hs_index * 4) & 0x3FF;
    const std::uint32_t hs_b = vram_word(vdp, hs_table + (diag ? 0 : hs_index) * 4 + 2) & 0x3FF;

    // Vertical scroll.
    const std::uint32_t vs_mask = interlace ? 0x7FF : 0x3FF;
    const bool vs_columns = (regs[11] & 0x04) != 0;

    // Plane geometry and table bases.
    const std::uint32_t plane_w = plane_cells(regs[16] & 3);
    const std::uint32_t plane_h = plane_cells((regs[16] >> 4) & 3);
    const std::uint32_t plane_w_mask = plane_w * 8 - 1;
    const std::uint32_t plane_h_mask = (plane_h << cell_shift) - 1;
    const std::uint32_t base_a = static_cast<std::uint32_t>(regs[2] & 0x38) << 10;
    const std::uint32_t base_b = (static_cast<std::uint32_t>(regs[4]) << 13) & 0xFFFF;
    // The window table: register 3 << 10, bit 0 ignored in 40-cell mode only.
    const std::uint32_t base_w =
        (static_cast<std::uint32_t>(forty_cell ? (regs[3] & 0xFE) : regs[3]) << 10) & 0xFFFF;
    const std::uint32_t window_w = forty_cell ? 64u : 32u;
    const std::uint32_t window_x_mask = forty_cell ? 511u : 255u;

    // Window span [win_lo, win_hi) within the native columns; its edges are
    // multiples of 16.
    int win_lo = 0, win_hi = 0;
    {
        const int wh = (regs[17] & 0x1F) * 16;
        const int wv = (regs[18] & 0x1F) * 8;
        const bool inside_v = (regs[18] & 0x80) ? y_half >= wv : y_half < wv;
        if (inside_v) {
            win_hi = g.native;
        } else if (regs[17] & 0x80) {
            win_lo = std::min(wh, g.native);
            win_hi = g.native;
        } else {
            win_hi = std::min(wh, g.native);
        }
    }

    const int origin = g.extra + g.margin;   // output position of native x = 0
    vdp_render_sprites(vdp, y, g.width, origin, fmt, forty_cell, shadow_highlight);

    // Groups of 8 pixels: group g covers native x gx0 + 8 g .. + 7.
    const int x_begin = -g.extra;
    const int x_end = g.native + g.extra;
    const int gx0 = -((g.extra + 7) / 8) * 8;
    const int groups = (x_end - gx0 + 7) / 8;
    // Vertical-scroll column of a group; the widened columns take the nearest one.
    auto column_of = [&](int group) {
        return vs_columns ? std::clamp(gx0 + 8 * group, 0, g.native - 1) >> 4 : 0;
    };
    auto in_window = [&](int group) {
        const int gx = gx0 + 8 * group;
        return gx >= win_lo && gx < win_hi;
    };

    const PlaneSource plane_a{base_a, plane_w, plane_w_mask, hs_a, rank_a_hi, rank_a_lo, 0};
    const PlaneSource window{base_w, window_w, window_x_mask, 0, rank_a_hi, rank_a_lo, 0};
    const PlaneSource plane_b{base_b, plane_w, plane_w_mask, hs_b, rank_b_hi, rank_b_lo, backdrop};

    // Plane A and the window: runs of groups with one source and one vertical scroll.
    for (int first = 0, next = 0; first < groups;) {
        const int column = column_of(first);
        const bool win = in_window(first);
        int count = 1;
        while (first + count < groups && column_of(first + count) == column &&
               in_window(first + count) == win)
            ++count;
        if (win) {
            next = decode_run(vdp, strip_a, next, first, count, gx0, window, uy & plane_h_mask, fmt,
                              cell_shift);
        } else {
            const std::uint32_t vs = vdp->vsram[2 * column] & vs_mask;
            next = decode_run(vdp, strip_a, next, first, count, gx0, plane_a,
                              (uy + vs) & plane_h_mask, fmt, cell_shift);
        }
        first += count;
    }
    // Plane B: runs of groups with one vertical scroll.
    for (int first = 0, next = 0; first < groups;) {
        const int column = column_of(first);
        int count = 1;
        while (first + count < groups && column_of(first + count) == column) ++count;
        const std::uint32_t vs = vdp->vsram[2 * column + 1] & vs_mask;
        next = decode_run(vdp, strip_b, next, first, count, gx0, plane_b, (uy + vs) & plane_h_mask,
                          fmt, cell_shift);
        first += count;
    }

    // Compose every pixel once.
    for (int group = 0; group < groups; ++group) {
        const int gx = gx0 + 8 * group;
        const int p = origin + gx;   // output position of the group's first pixel
        const int lo = std::max(gx, x_begin), hi = std::min(gx + 8, x_end);
        const bool whole = lo == gx && hi == gx + 8;
        std::uint8_t partial[8];
        compose8(strip_a.px + strip_a.group_start[group], strip_b.px + strip_b.group_start[group],
                 sprite_line_pixel + p, sprite_line_operator + p, shadow_highlight,
                 whole ? out + p : partial);
        if (!whole)
            std::memcpy(out + origin + lo, partial + (lo - gx), static_cast<std::size_t>(hi - lo));

        // Plane-B diagnostic: mark the pixel where plane B's x is 0.
        if (diag) {
            const std::uint32_t bx = (static_cast<std::uint32_t>(gx) - hs_b) & plane_w_mask;
            const std::uint32_t i = (0u - bx) & plane_w_mask;
            const int x = gx + static_cast<int>(i);
            if (i < 8 && x >= lo && x < hi) {
                std::uint8_t& o = out[origin + x];
                o = static_cast<std::uint8_t>((o & 0x3F) + 64);
            }
        }
    }
    return g.width;
}

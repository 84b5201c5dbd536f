// vdp_render.cpp — the VDP line renderer and the picture geometry.
//
// One call renders one raster line in four steps.
//
// Sprite lists. The link chain is walked once per sprite table, not once per line: the
// walk keeps the visited entries in chain order with the lines each covers, and a copy
// of the table entries it read. A line then picks its sprites from that chain, 16
// entries at a time, as long as the copy still matches VRAM and the table address,
// cell height and mode are the same; any change walks the chain again (which costs
// about what one line's walk did, so a table rewritten between lines stays cheap).
//
// Sprites. The sprites of the line are drawn in list order into a sprite line buffer,
// a whole sprite row at a time: its pattern rows are read together, mirrored together
// and merged into the buffer 16 (or 32) pixels at a time.
//
// Planes. The widened area is split into groups of 8 pixels aligned to native x = 0;
// the window edges, the 2-cell vertical-scroll columns and the native edges all fall on
// group edges, so each plane's groups form a few runs that share one source (plane A
// or window, one vertical scroll). The name-table entries under each run are copied
// out of VRAM in blocks; then all cells of the plane are decoded together, eight
// entries at a time into pattern-row addresses, flips and tags, four pattern rows at a
// time into pixels. Every cell's entry and pattern row are read once per line.
//
// Composition. One pass over the groups picks the front pixel of 16 positions at a
// time from the two planes, the sprite line and the backdrop.
//
// Kernels. Decoding, composition, sprite merging and the table compare come in two
// sets that produce the same bytes: the baseline (SSE2, or plain C++ without it) and an
// AVX2 set that does 32 pixels or 8 cells at a time, chosen once at run time where the
// processor has AVX2. vdp_render_set_baseline keeps the baseline set: the machine calls it
// from MachineSettings.vdp_baseline, which the host takes from the environment (the tests
// run both sets). Pattern rows are fetched by plain loads, not gathers, which are slower
// here.
//
// A pixel is one byte: bit 7 priority, bit 6 set for plane A / window (clear for plane
// B and sprites), bits 5-4 palette, bits 3-0 colour; 0 is transparent (the sprite line:
// a free position). Plane B's transparent pixels hold the backdrop colour instead. The
// larger of the plane A and plane B bytes is then the front plane pixel: high A, high
// B, low A, low B, backdrop. A sprite pixel is in front of it unless the plane pixel
// has priority and the sprite has not. The front pixel's priority bit is exactly the
// "lit" condition of shadow/highlight.
#include "vdp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 kernels, chosen at run time, where the compiler can target them.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VDP_HAVE_AVX2 1
#include <immintrin.h>
#else
#define VDP_HAVE_AVX2 0
#endif

namespace {

constexpr std::uint8_t px_priority = 0x80;
constexpr std::uint8_t px_plane_a = 0x40;
constexpr std::uint8_t px_colour = 0x3F;

// Operator marks of the sprite line: a palette 3 colour 15 pixel shadows, colour 14
// highlights. The bit values are the ones the composition works with.
constexpr std::uint8_t op_shadow = 0x40;
constexpr std::uint8_t op_highlight = 0x80;

// Sprite line buffers, indexed by output x, with padding on each side so that 16
// pixels may be read or merged from 16 left of output 0 to 16 beyond the output.
// `sprite_line_pixel` holds the sprite pixels (non-zero: a taken position),
// `sprite_line_operator` the operator marks, `sprite_line_visible` 0xFF over the
// output width and 0 in the padding.
constexpr int sprite_pad = 32;
alignas(16) std::uint8_t sprite_line_pixel_store[512 + 2 * sprite_pad];
alignas(16) std::uint8_t sprite_line_operator_store[512 + 2 * sprite_pad];
alignas(16) std::uint8_t sprite_line_visible_store[512 + 2 * sprite_pad];
std::uint8_t* const sprite_line_pixel = sprite_line_pixel_store + sprite_pad;
std::uint8_t* const sprite_line_operator = sprite_line_operator_store + sprite_pad;
std::uint8_t* const sprite_line_visible = sprite_line_visible_store + sprite_pad;
int sprite_visible_width = 0;   // the width sprite_line_visible is set up for
// The span of the sprite line buffers the last sprite pass may have written.
int sprite_dirty_lo = 0, sprite_dirty_hi = 0;

struct Geometry {
    int native;   // N: 320 or 256
    int extra;    // E: widened pixels per side
    int width;    // T: output width
    int margin;   // M: left margin
};

Geometry line_geometry(const VdpState* vdp) {
    Geometry g;
    g.native = (vdp->regs[vdp_reg_mode4] & vdp_mode4_40_cell) ? 320 : 256;
    int limit = (512 - g.native) / 2;
    g.extra = std::clamp(vdp_extra_width, 0, limit);
    int widened = g.native + 2 * g.extra;
    g.width = std::max(widened, std::clamp(vdp_min_width, 0, 512));
    g.margin = (g.width - widened) / 2;
    return g;
}

bool interlace_double(const VdpState* vdp) {
    return (vdp->regs[vdp_reg_mode4] & vdp_mode4_interlace) == vdp_mode4_interlace;
}

// Plane size code of vdp_reg_plane_size: 1 = 64 cells, 3 = 128 cells, 0 or 2 = 32 cells.
std::uint32_t plane_cells(unsigned code) {
    return code == 1 ? 64u : (code == 3 ? 128u : 32u);
}

std::uint16_t vram_word(const VdpState* vdp, std::uint32_t addr) {
    addr &= 0xFFFF;
    return static_cast<std::uint16_t>(vdp->vram[addr] << 8 | vdp->vram[(addr + 1) & 0xFFFF]);
}

// The 4 bytes at a pattern-row address (a multiple of 4), as one lane value.
inline int row_bits(const VdpState* vdp, std::uint32_t addr) {
    int bits;
    std::memcpy(&bits, vdp->vram + addr, 4);
    return bits;
}

// One pattern row: 4 bytes, 8 pixels, held with the first byte in bits 0-7 (the left
// pixel is that byte's high nibble). The row's address is a multiple of 4, so its
// bytes never wrap around the end of VRAM.
inline std::uint32_t pattern_row(const VdpState* vdp, std::uint32_t addr) {
    std::uint32_t bits;
    std::memcpy(&bits, vdp->vram + (addr & 0xFFFC), 4);
    return bits;
}

// A pattern row mirrored: bytes in reverse order, nibbles swapped in each byte.
[[maybe_unused]] inline std::uint32_t mirror_row(std::uint32_t bits) {
    bits = (bits >> 4 & 0x0F0F0F0Fu) | (bits & 0x0F0F0F0Fu) << 4;
    return __builtin_bswap32(bits);
}

// Colour of pixel i (0 = left) of a pattern row.
[[maybe_unused]] inline std::uint32_t row_pixel(std::uint32_t bits, int i) {
    return (bits >> (8 * (i >> 1) + ((i & 1) ? 0 : 4))) & 0xF;
}

struct PatternFormat {
    std::uint32_t bytes;      // bytes per pattern: 32, or 64 in interlace double resolution
    std::uint32_t row_mask;   // rows per cell - 1
    int bytes_shift;          // log2(bytes)
};

#if defined(__SSE2__)
// Four pattern rows (one per 32-bit lane) mirrored where `flip` is all ones.
inline __m128i mirror_rows(__m128i x, __m128i flip) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i swapped = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(x, nibble), 4),
                                         _mm_and_si128(_mm_srli_epi16(x, 4), nibble));
    const __m128i halves = _mm_shufflehi_epi16(_mm_shufflelo_epi16(swapped, 0xB1), 0xB1);
    const __m128i mirrored = _mm_or_si128(_mm_slli_epi16(halves, 8), _mm_srli_epi16(halves, 8));
    return _mm_xor_si128(x, _mm_and_si128(_mm_xor_si128(x, mirrored), flip));
}

// The colours of four pattern rows as bytes in screen order: rows 0 and 1 in `first`,
// rows 2 and 3 in `second`.
inline void split_rows(__m128i x, __m128i& first, __m128i& second) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i lo = _mm_and_si128(x, nibble);
    const __m128i hi = _mm_and_si128(_mm_srli_epi16(x, 4), nibble);
    first = _mm_unpacklo_epi8(hi, lo);
    second = _mm_unpackhi_epi8(hi, lo);
}
#endif

// ---------------------------------------------------------------------------------
// Sprite lists.

// Most sprites kept for one line: one more than the 40-cell limit, so that reaching
// the entry past the limit still shows as an overflow.
constexpr int list_capacity = 21;
// Most entries a walk visits (40-cell mode), a multiple of 16.
constexpr int max_chain = 80;

struct SpriteTableKey {
    std::uint32_t table;   // table address, 0..0xFFFF
    int cell_height;       // 8 or 16
    int top_offset;        // 128 or 256
    int max_visits;        // 80 or 64
    bool operator==(const SpriteTableKey&) const = default;
};

// What drawing needs of one sprite table entry, taken from its 8 bytes.
struct SpriteInfo {
    std::int16_t top;          // first line
    std::uint8_t cells_high;   // 1-4
    std::uint8_t cells_wide;   // 1-4
    std::uint16_t hpos;        // horizontal position, 10 bits; 0 is the masking value
    std::uint8_t tag;          // pixel priority and palette
    std::uint8_t flags;        // sprite_vflip, sprite_hflip, sprite_palette3
    std::uint32_t base;        // pattern address of screen cell 0, top row
    std::uint32_t step;        // address step to the next screen cell (mod 2^32)
};

constexpr std::uint8_t sprite_vflip = 1;
constexpr std::uint8_t sprite_hflip = 2;
constexpr std::uint8_t sprite_palette3 = 4;   // may hold shadow/highlight operators

SpriteInfo sprite_info(const VdpState* vdp, std::uint32_t table, std::uint32_t index,
                       int top_offset, std::uint32_t pattern_bytes) {
    // Entries are 8-byte aligned, so an entry never wraps around the end of VRAM.
    const std::uint8_t* e = vdp->vram + ((table + index * 8) & 0xFFFF);
    const std::uint32_t attr = static_cast<std::uint32_t>(e[4] << 8 | e[5]);
    SpriteInfo s;
    s.top = static_cast<std::int16_t>(((e[0] << 8 | e[1]) & 0x3FF) - top_offset);
    s.cells_high = static_cast<std::uint8_t>((e[2] & 3) + 1);
    s.cells_wide = static_cast<std::uint8_t>(((e[2] >> 2) & 3) + 1);
    s.hpos = static_cast<std::uint16_t>((e[6] << 8 | e[7]) & 0x3FF);
    s.tag = static_cast<std::uint8_t>(((attr >> 8) & px_priority) | ((attr >> 9) & 0x30));
    const bool hflip = (attr & 0x0800) != 0;
    s.flags = static_cast<std::uint8_t>(((attr & 0x1000) ? sprite_vflip : 0) |
                                        (hflip ? sprite_hflip : 0) |
                                        ((attr & 0x6000) == 0x6000 ? sprite_palette3 : 0));
    // Screen cell j shows pattern column j, or cells_wide - 1 - j mirrored; the columns
    // are cells_high patterns apart.
    const std::uint32_t column_bytes = s.cells_high * pattern_bytes;
    s.base = attr * pattern_bytes + (hflip ? (s.cells_wide - 1u) * column_bytes : 0u);
    s.step = hflip ? 0u - column_bytes : column_bytes;
    return s;
}

// The chain as the last walk found it.
struct SpriteChain {
    bool valid = false;
    SpriteTableKey key{};
    int first = 0, last = -1;     // entry indices whose bytes the copy holds
    std::uint8_t copy[128 * 8];   // entries first..last as they were in VRAM
    int visits = 0;               // entries visited
    // Visit v covers lines top[v] <= y < end[v] (unused visits cover none) and is entry
    // index[v], described by info[index[v]].
    alignas(16) std::int16_t top[max_chain];
    alignas(16) std::int16_t end[max_chain];
    std::uint8_t index[max_chain];
    // Entries as drawing needs them, worked out when a line first draws the entry.
    bool info_ready[128];
    SpriteInfo info[128];
};

SpriteChain sprite_chain;

// Walks the link chain as the hardware does, calling visit(index, top, height) for
// every visited entry.
template <class Visit>
void walk_sprite_chain(const VdpState* vdp, const SpriteTableKey& key, Visit&& visit) {
    std::uint32_t index = 0;
    for (int visited = 0; visited < key.max_visits; ++visited) {
        // Entries are 8-byte aligned, so an entry never wraps around the end of VRAM.
        const std::uint8_t* e = vdp->vram + ((key.table + index * 8) & 0xFFFF);
        const int top = ((e[0] << 8 | e[1]) & 0x3FF) - key.top_offset;
        const int height = (static_cast<int>(e[2] & 3) + 1) * key.cell_height;
        visit(index, top, height);
        const std::uint32_t link = e[3] & 0x7Fu;
        if (link == 0) return;
        index = link;
    }
}

// Where the bytes of table entries first..last lie: up to two segments, as the table
// may wrap around the end of VRAM.
struct EntrySpan {
    std::uint32_t start, head, size;
};

EntrySpan entry_span(std::uint32_t table, int first, int last) {
    const std::uint32_t start = (table + static_cast<std::uint32_t>(first) * 8) & 0xFFFF;
    const std::uint32_t size = static_cast<std::uint32_t>(last - first + 1) * 8;
    return {start, std::min(size, 0x10000u - start), size};
}

// Whether n bytes (a multiple of 8) at a and b are equal. Every byte is looked at:
// the copy usually matches, so there is nothing to gain from stopping early.
bool same_bytes_baseline(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t n) {
    std::uint32_t i = 0;
    std::uint64_t diff = 0;
#if defined(__SSE2__)
    __m128i d = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16)
        d = _mm_or_si128(d,
                         _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))));
    diff = _mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128())) != 0xFFFF;
#endif
    for (; i < n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        diff |= x ^ y;
    }
    return diff == 0;
}

using SameBytesFn = bool (*)(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t n);

bool entries_unchanged(const VdpState* vdp, const SpriteChain& l, SameBytesFn same) {
    const EntrySpan s = entry_span(l.key.table, l.first, l.last);
    return same(l.copy, vdp->vram + s.start, s.head) &&
           (s.size == s.head || same(l.copy + s.head, vdp->vram, s.size - s.head));
}

// The chain of the current table, walked again when the table or its setting changed
// since the last walk.
SpriteChain& current_sprite_chain(const VdpState* vdp, const SpriteTableKey& key,
                                  SameBytesFn same) {
    SpriteChain& l = sprite_chain;
    if (l.valid && l.key == key && entries_unchanged(vdp, l, same)) return l;
    l.valid = true;
    l.key = key;
    std::fill(l.top, l.top + max_chain, std::int16_t{0x7FFF});
    std::fill(l.end, l.end + max_chain, std::int16_t{0x7FFF});
    std::memset(l.info_ready, 0, sizeof l.info_ready);
    int first = 127, last = 0, v = 0;
    walk_sprite_chain(vdp, key, [&](std::uint32_t index, int top, int height) {
        first = std::min(first, static_cast<int>(index));
        last = std::max(last, static_cast<int>(index));
        l.top[v] = static_cast<std::int16_t>(top);
        l.end[v] = static_cast<std::int16_t>(top + height);
        l.index[v] = static_cast<std::uint8_t>(index);
        ++v;
    });
    l.visits = v;
    l.first = first;
    l.last = last;
    const EntrySpan s = entry_span(key.table, first, last);
    std::memcpy(l.copy, vdp->vram + s.start, s.head);
    std::memcpy(l.copy + s.head, vdp->vram, s.size - s.head);
    return l;
}

// The entries of the chain on line y, in chain order, at most list_capacity of them;
// returns how many.
int sprites_on_line(const SpriteChain& l, int y, std::uint8_t* entries) {
    // Tops lie within -256..767 and ends below 832: a line further out meets nothing,
    // so it can be clamped into 16 bits.
    const int line = std::clamp(y, -1024, 1024);
    int count = 0;
#if defined(__SSE2__)
    const __m128i yv = _mm_set1_epi16(static_cast<short>(line));
    for (int v = 0; v < l.visits && count < list_capacity; v += 16) {
        auto covers = [&](int at) {
            const __m128i top = _mm_load_si128(reinterpret_cast<const __m128i*>(l.top + at));
            const __m128i end = _mm_load_si128(reinterpret_cast<const __m128i*>(l.end + at));
            return _mm_andnot_si128(_mm_cmpgt_epi16(top, yv), _mm_cmpgt_epi16(end, yv));
        };
        unsigned hits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(covers(v), covers(v + 8))));
        for (; hits != 0 && count < list_capacity; hits &= hits - 1)
            entries[count++] = l.index[v + __builtin_ctz(hits)];
    }
#else
    for (int v = 0; v < l.visits && count < list_capacity; ++v)
        if (l.top[v] <= line && line < l.end[v]) entries[count++] = l.index[v];
#endif
    return count;
}

// ---------------------------------------------------------------------------------
// Planes.

// Most groups on a line: 512 pixels plus up to 7 on each side to reach group edges.
constexpr int max_groups = 66;
// Most cells in a strip: a run of n groups needs at most n + 1 cells, and there are
// at most max_groups runs.
constexpr int max_strip_cells = 2 * max_groups;
// Entries are copied and decoded in blocks of 8; the arrays have room for the last
// block and keep every array of the strip 16-byte aligned.
constexpr int cell_slots = max_strip_cells + 12;
static_assert(cell_slots % 8 == 0);

// The cells of one plane for one line: their name-table entries and pattern rows
// (collected run by run), what decoding makes of them, the pixels, and where each
// group's 8 pixels start among them.
struct alignas(16) PlaneStrip {
    std::uint16_t entry[cell_slots];   // name-table entry, bytes as in VRAM
    std::uint16_t row4[cell_slots];    // pattern row x 4 before vertical flip
    std::uint16_t addr[cell_slots];    // address of the pattern row as drawn
    std::uint32_t hflip[cell_slots];   // all ones: mirrored
    std::uint8_t tag[cell_slots];      // priority, layer and palette
    std::uint8_t px[cell_slots * 8];
    std::uint16_t group_start[max_groups + 8];
    bool side_by_side;   // group g starts at group_start[0] + 8 g (one run)   // blocks of 8 may
                         // write past the last
};

PlaneStrip strip_a, strip_b;

// A plane's name table as one line sees it.
struct PlaneSource {
    std::uint32_t base;          // name-table address
    std::uint32_t width_cells;   // a power of two
    std::uint32_t x_mask;        // width in pixels - 1 (for the window: its x mask)
    std::uint32_t hscroll;       // 0 for the window
};

// Keeps sprite_line_visible matching the output width.
void set_visible_width(int width) {
    if (width == sprite_visible_width) return;
    std::memset(sprite_line_visible_store, 0, sizeof sprite_line_visible_store);
    std::memset(sprite_line_visible, 0xFF, static_cast<std::size_t>(width));
    sprite_visible_width = width;
}

struct SpriteMerge {
    std::uint8_t tag;   // priority and palette
    int collide = 0;    // non-zero once a taken position was hit
};

// The pattern rows of one sprite on one line: screen cell j (j < cells_wide) shows the
// row at addr + j * step (mod 2^32, then within VRAM), mirrored with `hflip`.
struct SpriteRow {
    std::uint32_t addr, step;
    int cells_wide;
    bool hflip;
};

#if defined(__SSE2__)
// Merges 16 sprite colours (bytes, screen order) into the sprite line at x .. x + 15
// (x > -16, x < width); only the visible pixels count. A taken position keeps its
// pixel and records a collision; with `operators` colours 14 and 15 become marks
// instead of pixels.
template <bool operators> inline void merge16(SpriteMerge& m, int x, __m128i colours) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i visible =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(sprite_line_visible + x));
    const __m128i opaque = _mm_andnot_si128(_mm_cmpeq_epi8(colours, zero), visible);
    __m128i* slot = reinterpret_cast<__m128i*>(sprite_line_pixel + x);
    const __m128i existing = _mm_loadu_si128(slot);
    const __m128i free = _mm_cmpeq_epi8(existing, zero);
    m.collide |= _mm_movemask_epi8(_mm_andnot_si128(free, opaque));
    __m128i place = _mm_and_si128(opaque, free);
    if constexpr (operators) {
        const __m128i hl = _mm_and_si128(place, _mm_cmpeq_epi8(colours, _mm_set1_epi8(14)));
        const __m128i sh = _mm_and_si128(place, _mm_cmpeq_epi8(colours, _mm_set1_epi8(15)));
        place = _mm_andnot_si128(_mm_or_si128(hl, sh), place);
        const __m128i marks =
            _mm_or_si128(_mm_and_si128(hl, _mm_set1_epi8(static_cast<char>(op_highlight))),
                         _mm_and_si128(sh, _mm_set1_epi8(op_shadow)));
        __m128i* ops = reinterpret_cast<__m128i*>(sprite_line_operator + x);
        _mm_storeu_si128(ops, _mm_or_si128(_mm_loadu_si128(ops), marks));
    }
    const __m128i drawn = _mm_or_si128(colours, _mm_set1_epi8(static_cast<char>(m.tag)));
    _mm_storeu_si128(slot, _mm_or_si128(existing, _mm_and_si128(place, drawn)));
}
#endif

// Draws one sprite row from output x on.
template <bool operators>
void sprite_row_baseline(SpriteMerge& m, const VdpState* vdp, int x, int width, SpriteRow r) {
    alignas(16) std::uint32_t rows[4] = {0, 0, 0, 0};   // cells past cells_wide stay clear
    for (int j = 0; j < r.cells_wide; ++j) rows[j] = pattern_row(vdp, r.addr + j * r.step);
#if defined(__SSE2__)
    const __m128i flip = _mm_set1_epi32(r.hflip ? -1 : 0);
    __m128i first, second;
    split_rows(mirror_rows(_mm_load_si128(reinterpret_cast<const __m128i*>(rows)), flip), first,
               second);
    if (x > -16 && x < width) merge16<operators>(m, x, first);
    if (r.cells_wide > 2 && x + 16 > -16 && x + 16 < width) merge16<operators>(m, x + 16, second);
#else
    for (int j = 0; j < r.cells_wide; ++j) {
        const std::uint32_t bits = r.hflip ? mirror_row(rows[j]) : rows[j];
        for (int i = 0; i < 8; ++i) {
            const int p = x + 8 * j + i;
            const std::uint32_t colour = row_pixel(bits, i);
            if (colour == 0 || p < 0 || p >= width) continue;
            if (sprite_line_pixel[p]) {
                m.collide = 1;
            } else if (operators && colour >= 14) {
                sprite_line_operator[p] |= colour == 14 ? op_highlight : op_shadow;
            } else {
                sprite_line_pixel[p] = static_cast<std::uint8_t>(m.tag | colour);
            }
        }
    }
#endif
}

// Decodes cells 0 .. cells - 1 of a strip into pixels: the cell's priority and
// palette with `layer`, or `clear` where transparent.
void decode_cells_baseline(const VdpState* vdp, PlaneStrip& s, int cells, PatternFormat fmt,
                           std::uint8_t layer, std::uint8_t clear) {
#if defined(__SSE2__)
    // Entries, eight at a time: pattern-row address (vertical flip applied), mirror
    // mask and tag.
    {
        const __m128i shift = _mm_cvtsi32_si128(fmt.bytes_shift);
        const __m128i flip_rows = _mm_set1_epi16(static_cast<short>(fmt.row_mask * 4));
        const __m128i priority = _mm_set1_epi16(px_priority);
        const __m128i palette = _mm_set1_epi16(0x30);
        const __m128i layer_bits = _mm_set1_epi16(layer);
        for (int i = 0; i < cells; i += 8) {
            const __m128i raw = _mm_load_si128(reinterpret_cast<const __m128i*>(s.entry + i));
            const __m128i e = _mm_or_si128(_mm_slli_epi16(raw, 8), _mm_srli_epi16(raw, 8));
            const __m128i row4 = _mm_load_si128(reinterpret_cast<const __m128i*>(s.row4 + i));
            const __m128i vflip = _mm_srai_epi16(_mm_slli_epi16(e, 3), 15);
            const __m128i row = _mm_xor_si128(row4, _mm_and_si128(vflip, flip_rows));
            _mm_store_si128(reinterpret_cast<__m128i*>(s.addr + i),
                            _mm_add_epi16(_mm_sll_epi16(e, shift), row));
            const __m128i hflip = _mm_srai_epi16(_mm_slli_epi16(e, 4), 15);
            _mm_store_si128(reinterpret_cast<__m128i*>(s.hflip + i),
                            _mm_unpacklo_epi16(hflip, hflip));
            _mm_store_si128(reinterpret_cast<__m128i*>(s.hflip + i + 4),
                            _mm_unpackhi_epi16(hflip, hflip));
            const __m128i tag =
                _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi16(e, 8), priority),
                                          _mm_and_si128(_mm_srli_epi16(e, 9), palette)),
                             layer_bits);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(s.tag + i), _mm_packus_epi16(tag, tag));
        }
    }
    // Pattern rows, four at a time: mirrored where flipped, split into nibbles, tagged.
    const __m128i zero = _mm_setzero_si128();
    const __m128i clear_bytes = _mm_set1_epi8(static_cast<char>(clear));
    for (int i = 0; i < cells; i += 4) {
        auto row_at = [&](int k) {
            std::uint32_t bits;
            std::memcpy(&bits, vdp->vram + s.addr[i + k], 4);
            return _mm_cvtsi32_si128(static_cast<int>(bits));
        };
        const __m128i x = _mm_unpacklo_epi64(_mm_unpacklo_epi32(row_at(0), row_at(1)),
                                             _mm_unpacklo_epi32(row_at(2), row_at(3)));
        __m128i p01, p23;
        split_rows(mirror_rows(x, _mm_load_si128(reinterpret_cast<const __m128i*>(s.hflip + i))),
                   p01, p23);
        // Each cell's tag over its 8 pixels.
        std::uint32_t tags;
        std::memcpy(&tags, s.tag + i, 4);
        __m128i t = _mm_cvtsi32_si128(static_cast<int>(tags));
        t = _mm_unpacklo_epi8(t, t);
        t = _mm_unpacklo_epi16(t, t);
        const __m128i t01 = _mm_unpacklo_epi32(t, t);
        const __m128i t23 = _mm_unpackhi_epi32(t, t);
        auto tagged = [&](__m128i colours, __m128i tag) {
            const __m128i transparent = _mm_cmpeq_epi8(colours, zero);
            return _mm_or_si128(_mm_andnot_si128(transparent, _mm_or_si128(colours, tag)),
                                _mm_and_si128(transparent, clear_bytes));
        };
        _mm_store_si128(reinterpret_cast<__m128i*>(s.px + 8 * i), tagged(p01, t01));
        _mm_store_si128(reinterpret_cast<__m128i*>(s.px + 8 * i + 16), tagged(p23, t23));
    }
#else
    for (int i = 0; i < cells; ++i) {
        const std::uint32_t e =
            static_cast<std::uint32_t>(s.entry[i] >> 8 | s.entry[i] << 8) & 0xFFFF;
        const std::uint32_t row = (e & 0x1000) ? s.row4[i] ^ (fmt.row_mask * 4) : s.row4[i];
        std::uint32_t bits = pattern_row(vdp, (e << fmt.bytes_shift) + row);
        if (e & 0x0800) bits = mirror_row(bits);
        const std::uint8_t tag =
            static_cast<std::uint8_t>(((e >> 8) & px_priority) | ((e >> 9) & 0x30) | layer);
        for (int p = 0; p < 8; ++p) {
            const std::uint32_t c = row_pixel(bits, p);
            s.px[8 * i + p] = static_cast<std::uint8_t>(c ? (tag | c) : clear);
        }
    }
#endif
}

// ---------------------------------------------------------------------------------
// Composition.

// Composes groups 0 .. groups - 1 (rounded up to even) into `line`, 8 bytes per group:
// the front pixel of plane A / window, plane B, the sprite line (from output position
// `p0` on), as a colour index with shadow/highlight applied where `shadow_highlight`,
// then the operator marks where `operators`.
void compose_baseline(const PlaneStrip& a, const PlaneStrip& b, int groups, int p0,
                      bool shadow_highlight, bool operators, std::uint8_t* line) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi8(px_colour);
    const __m128i priority = _mm_set1_epi8(static_cast<char>(px_priority));
    const __m128i bit6 = _mm_set1_epi8(0x40);
    auto pair = [](const PlaneStrip& s, int g) {
        if (s.side_by_side)
            return _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(s.px + s.group_start[0] + 8 * g));
        return _mm_unpacklo_epi64(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s.px + s.group_start[g])),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s.px + s.group_start[g + 1])));
    };
    for (int g = 0; g < groups; g += 2) {
        const __m128i plane = _mm_max_epu8(pair(a, g), pair(b, g));
        const __m128i sprite =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(sprite_line_pixel + p0 + 8 * g));
        // The sprite is in front where present and (its priority or the plane's none).
        const __m128i sprite_front = _mm_andnot_si128(
            _mm_cmpeq_epi8(sprite, zero),
            _mm_cmplt_epi8(_mm_or_si128(sprite, _mm_andnot_si128(plane, priority)), zero));
        const __m128i front = _mm_or_si128(_mm_and_si128(sprite_front, sprite),
                                           _mm_andnot_si128(sprite_front, plane));
        __m128i index = _mm_and_si128(front, colour);
        if (shadow_highlight) {
            // Without priority in front: +64, shadowed.
            index = _mm_or_si128(index, _mm_srli_epi16(_mm_andnot_si128(front, priority), 1));
            if (operators) {
                // A shadow mark makes the pixel dark; a highlight mark then takes a dark
                // pixel to normal and a lit one to +128: t = (index | shadow) ^ highlight,
                // and the highlight's bit 6 left in t turns into bit 7.
                const __m128i ops = _mm_loadu_si128(
                    reinterpret_cast<const __m128i*>(sprite_line_operator + p0 + 8 * g));
                const __m128i shadow = _mm_and_si128(ops, bit6);
                const __m128i highlight = _mm_and_si128(_mm_srli_epi16(ops, 1), bit6);
                const __m128i t = _mm_xor_si128(_mm_or_si128(index, shadow), highlight);
                index = _mm_add_epi8(t, _mm_and_si128(t, highlight));
            }
        }
        _mm_store_si128(reinterpret_cast<__m128i*>(line + 8 * g), index);
    }
#else
    for (int g = 0; g < groups + (groups & 1); ++g) {
        for (int i = 0; i < 8; ++i) {
            const int p = p0 + 8 * g + i;
            const std::uint8_t plane =
                std::max(a.px[a.group_start[g] + i], b.px[b.group_start[g] + i]);
            const std::uint8_t sprite = sprite_line_pixel[p];
            const bool sprite_front =
                sprite != 0 && ((sprite & px_priority) || !(plane & px_priority));
            const std::uint8_t front = sprite_front ? sprite : plane;
            std::uint32_t index = front & px_colour;
            if (shadow_highlight) {
                if (!(front & px_priority)) index |= 0x40;
                if (operators) {
                    const std::uint32_t ops = sprite_line_operator[p];
                    const std::uint32_t highlight = (ops >> 1) & 0x40;
                    const std::uint32_t t = (index | (ops & 0x40)) ^ highlight;
                    index = t + (t & highlight);
                }
            }
            line[8 * g + i] = static_cast<std::uint8_t>(index);
        }
    }
#endif
}

// ---------------------------------------------------------------------------------
// AVX2 kernels: the baseline kernels' results, 32 pixels or 8 cells at a time.

#if VDP_HAVE_AVX2

#define VDP_AVX2 [[gnu::target("avx2")]]

template <bool operators>
VDP_AVX2 void sprite_row_avx2(SpriteMerge& m, const VdpState* vdp, int x, int width, SpriteRow r) {
    if (x <= -32 || x >= width) return;
    // The four rows (those past cells_wide cleared), split into pixel
    // bytes, each cell's 8 bytes reversed where mirrored.
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i rows = _mm_and_si128(
        _mm_setr_epi32(row_bits(vdp, r.addr & 0xFFFC), row_bits(vdp, (r.addr + r.step) & 0xFFFC),
                       row_bits(vdp, (r.addr + 2 * r.step) & 0xFFFC),
                       row_bits(vdp, (r.addr + 3 * r.step) & 0xFFFC)),
        _mm_cmpgt_epi32(_mm_set1_epi32(r.cells_wide), lanes));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i lo = _mm_and_si128(rows, nibble);
    const __m128i hi = _mm_and_si128(_mm_srli_epi16(rows, 4), nibble);
    const __m256i split = _mm256_set_m128i(_mm_unpackhi_epi8(hi, lo), _mm_unpacklo_epi8(hi, lo));
    const __m256i order =
        _mm256_xor_si256(_mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0,
                                          1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                         _mm256_set1_epi8(r.hflip ? 7 : 0));
    const __m256i colours = _mm256_shuffle_epi8(split, order);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i visible =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sprite_line_visible + x));
    const __m256i opaque = _mm256_andnot_si256(_mm256_cmpeq_epi8(colours, zero), visible);
    __m256i* slot = reinterpret_cast<__m256i*>(sprite_line_pixel + x);
    const __m256i existing = _mm256_loadu_si256(slot);
    const __m256i free = _mm256_cmpeq_epi8(existing, zero);
    m.collide |= _mm256_movemask_epi8(_mm256_andnot_si256(free, opaque));
    __m256i place = _mm256_and_si256(opaque, free);
    if constexpr (operators) {
        const __m256i hl =
            _mm256_and_si256(place, _mm256_cmpeq_epi8(colours, _mm256_set1_epi8(14)));
        const __m256i sh =
            _mm256_and_si256(place, _mm256_cmpeq_epi8(colours, _mm256_set1_epi8(15)));
        place = _mm256_andnot_si256(_mm256_or_si256(hl, sh), place);
        const __m256i marks =
            _mm256_or_si256(_mm256_and_si256(hl, _mm256_set1_epi8(static_cast<char>(op_highlight))),
                            _mm256_and_si256(sh, _mm256_set1_epi8(op_shadow)));
        __m256i* ops = reinterpret_cast<__m256i*>(sprite_line_operator + x);
        _mm256_storeu_si256(ops, _mm256_or_si256(_mm256_loadu_si256(ops), marks));
    }
    const __m256i drawn = _mm256_or_si256(colours, _mm256_set1_epi8(static_cast<char>(m.tag)));
    _mm256_storeu_si256(slot, _mm256_or_si256(existing, _mm256_and_si256(place, drawn)));
}

// Eight cells of pixels (bytes, screen order) in `colours`, mirrored and tagged.
// `tags` holds each cell's tag byte over its 8 lanes, with the mirror amount (7 or 0)
// in bits 0-2.
VDP_AVX2 inline __m256i tag_cells_avx2(__m256i colours, __m256i tags, __m256i clear) {
    const __m256i lane_index =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6,
                         7, 8, 9, 10, 11, 12, 13, 14, 15);
    // Mirroring reverses the 8 bytes of a cell: byte index ^ 7.
    const __m256i order = _mm256_xor_si256(lane_index, _mm256_and_si256(tags, _mm256_set1_epi8(7)));
    const __m256i px = _mm256_shuffle_epi8(colours, order);
    const __m256i transparent = _mm256_cmpeq_epi8(px, _mm256_setzero_si256());
    const __m256i tag = _mm256_and_si256(tags, _mm256_set1_epi8(static_cast<char>(0xF0)));
    return _mm256_or_si256(_mm256_andnot_si256(transparent, _mm256_or_si256(px, tag)),
                           _mm256_and_si256(transparent, clear));
}

VDP_AVX2 void decode_cells_avx2(const VdpState* vdp, PlaneStrip& s, int cells, PatternFormat fmt,
                                std::uint8_t layer, std::uint8_t clear) {
    // Entries, sixteen at a time: pattern-row address (vertical flip applied) and a tag
    // byte with the mirror amount in bits 0-2.
    {
        const __m128i shift = _mm_cvtsi32_si128(fmt.bytes_shift);
        const __m256i flip_rows = _mm256_set1_epi16(static_cast<short>(fmt.row_mask * 4));
        const __m256i priority = _mm256_set1_epi16(px_priority);
        const __m256i palette = _mm256_set1_epi16(0x30);
        const __m256i layer_bits = _mm256_set1_epi16(layer);
        const __m256i seven = _mm256_set1_epi16(7);
        for (int i = 0; i < cells; i += 16) {
            const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.entry + i));
            const __m256i e = _mm256_or_si256(_mm256_slli_epi16(raw, 8), _mm256_srli_epi16(raw, 8));
            const __m256i row4 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.row4 + i));
            const __m256i vflip = _mm256_srai_epi16(_mm256_slli_epi16(e, 3), 15);
            const __m256i row = _mm256_xor_si256(row4, _mm256_and_si256(vflip, flip_rows));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(s.addr + i),
                                _mm256_add_epi16(_mm256_sll_epi16(e, shift), row));
            const __m256i mirror =
                _mm256_and_si256(_mm256_srai_epi16(_mm256_slli_epi16(e, 4), 15), seven);
            const __m256i tag =
                _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(e, 8), priority),
                                                _mm256_and_si256(_mm256_srli_epi16(e, 9), palette)),
                                _mm256_or_si256(layer_bits, mirror));
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(s.tag + i),
                _mm_packus_epi16(_mm256_castsi256_si128(tag), _mm256_extracti128_si256(tag, 1)));
        }
    }
    // Pattern rows, eight at a time, loaded as cells 0 1 4 5 | 2 3 6 7 so that
    // splitting the nibbles within each half leaves cells 0-3 and 4-7 in order.
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i spread_0123 = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2,
                                                 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i spread_4567 = _mm256_add_epi8(spread_0123, _mm256_set1_epi8(4));
    const __m256i clear_bytes = _mm256_set1_epi8(static_cast<char>(clear));
    for (int i = 0; i < cells; i += 8) {
        // Plain loads: a gather instruction is slower here.
        const std::uint16_t* addr = s.addr + i;
        const __m256i x = _mm256_setr_epi32(row_bits(vdp, addr[0]), row_bits(vdp, addr[1]),
                                            row_bits(vdp, addr[4]), row_bits(vdp, addr[5]),
                                            row_bits(vdp, addr[2]), row_bits(vdp, addr[3]),
                                            row_bits(vdp, addr[6]), row_bits(vdp, addr[7]));
        const __m256i lo = _mm256_and_si256(x, nibble);
        const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble);
        const __m256i tags =
            _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s.tag + i)));
        __m256i* out = reinterpret_cast<__m256i*>(s.px + 8 * i);
        _mm256_storeu_si256(out,
                            tag_cells_avx2(_mm256_unpacklo_epi8(hi, lo),
                                           _mm256_shuffle_epi8(tags, spread_0123), clear_bytes));
        _mm256_storeu_si256(out + 1,
                            tag_cells_avx2(_mm256_unpackhi_epi8(hi, lo),
                                           _mm256_shuffle_epi8(tags, spread_4567), clear_bytes));
    }
}

// Groups g .. g + 3 of a strip.
VDP_AVX2 inline __m256i strip_quad_avx2(const PlaneStrip& s, int g) {
    if (s.side_by_side)
        return _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(s.px + s.group_start[0] + 8 * g));
    std::uint64_t q[4];
    for (int k = 0; k < 4; ++k) std::memcpy(&q[k], s.px + s.group_start[g + k], 8);
    return _mm256_setr_epi64x(static_cast<long long>(q[0]), static_cast<long long>(q[1]),
                              static_cast<long long>(q[2]), static_cast<long long>(q[3]));
}

VDP_AVX2 void compose_avx2(const PlaneStrip& a, const PlaneStrip& b, int groups, int p0,
                           bool shadow_highlight, bool operators, std::uint8_t* line) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colour = _mm256_set1_epi8(px_colour);
    const __m256i priority = _mm256_set1_epi8(static_cast<char>(px_priority));
    const __m256i bit6 = _mm256_set1_epi8(0x40);
    for (int g = 0; g < groups; g += 4) {
        const __m256i plane = _mm256_max_epu8(strip_quad_avx2(a, g), strip_quad_avx2(b, g));
        const __m256i sprite =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sprite_line_pixel + p0 + 8 * g));
        const __m256i sprite_front = _mm256_andnot_si256(
            _mm256_cmpeq_epi8(sprite, zero),
            _mm256_cmpgt_epi8(zero, _mm256_or_si256(sprite, _mm256_andnot_si256(plane, priority))));
        const __m256i front = _mm256_or_si256(_mm256_and_si256(sprite_front, sprite),
                                              _mm256_andnot_si256(sprite_front, plane));
        __m256i index = _mm256_and_si256(front, colour);
        if (shadow_highlight) {
            index =
                _mm256_or_si256(index, _mm256_srli_epi16(_mm256_andnot_si256(front, priority), 1));
            if (operators) {
                const __m256i ops = _mm256_loadu_si256(
                    reinterpret_cast<const __m256i*>(sprite_line_operator + p0 + 8 * g));
                const __m256i shadow = _mm256_and_si256(ops, bit6);
                const __m256i highlight = _mm256_and_si256(_mm256_srli_epi16(ops, 1), bit6);
                const __m256i t = _mm256_xor_si256(_mm256_or_si256(index, shadow), highlight);
                index = _mm256_add_epi8(t, _mm256_and_si256(t, highlight));
            }
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + 8 * g), index);
    }
}

VDP_AVX2 inline __m256i differ_avx2(const std::uint8_t* p, const std::uint8_t* q) {
    return _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)));
}

VDP_AVX2 bool same_bytes_avx2(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t n) {
    std::uint32_t i = 0;
    __m256i d0 = _mm256_setzero_si256(), d1 = _mm256_setzero_si256();
    for (; i + 64 <= n; i += 64) {
        d0 = _mm256_or_si256(d0, differ_avx2(a + i, b + i));
        d1 = _mm256_or_si256(d1, differ_avx2(a + i + 32, b + i + 32));
    }
    const __m256i d = _mm256_or_si256(d0, d1);
    return _mm256_testz_si256(d, d) && (i == n || same_bytes_baseline(a + i, b + i, n - i));
}

#endif

// ---------------------------------------------------------------------------------
// Kernel choice.

struct Kernels {
    // [operators]: draws one sprite row.
    void (*sprite_row[2])(SpriteMerge& m, const VdpState* vdp, int x, int width, SpriteRow r);
    void (*decode)(const VdpState* vdp, PlaneStrip& s, int cells, PatternFormat fmt,
                   std::uint8_t layer, std::uint8_t clear);
    void (*compose)(const PlaneStrip& a, const PlaneStrip& b, int groups, int p0,
                    bool shadow_highlight, bool operators, std::uint8_t* line);
    SameBytesFn same_bytes;
};

bool use_baseline = false;   // vdp_render_set_baseline

// The AVX2 kernels where the processor has them, unless the baseline kernels are asked
// for (vdp_render_set_baseline, which keeps them testable on any machine). Both sets
// produce the same bytes.
const Kernels& kernels() {
    static const Kernels baseline{{sprite_row_baseline<false>, sprite_row_baseline<true>},
                                  decode_cells_baseline,
                                  compose_baseline,
                                  same_bytes_baseline};
#if VDP_HAVE_AVX2
    static const bool have_avx2 = __builtin_cpu_supports("avx2");
    static const Kernels avx2{{sprite_row_avx2<false>, sprite_row_avx2<true>},
                              decode_cells_avx2,
                              compose_avx2,
                              same_bytes_avx2};
    if (have_avx2 && !use_baseline) return avx2;
#endif
    return baseline;
}

// Fills the sprite line buffers for line y with the kernels `k`. `width` is the output
// width T and `origin` the output position of native x = 0. Returns whether any operator
// sprite was drawn.
bool vdp_render_sprites(const Kernels& k, VdpState* vdp, int y, int width, int origin,
                        PatternFormat fmt, bool forty_cell, bool shadow_highlight) {
    // Clear what the last line drew, in blocks of 16 (which may clear past it).
#if defined(__SSE2__)
    for (int x = sprite_dirty_lo; x < sprite_dirty_hi; x += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sprite_line_pixel + x), _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sprite_line_operator + x), _mm_setzero_si128());
    }
#else
    const std::size_t dirty = static_cast<std::size_t>(sprite_dirty_hi - sprite_dirty_lo);
    std::memset(sprite_line_pixel + sprite_dirty_lo, 0, dirty);
    std::memset(sprite_line_operator + sprite_dirty_lo, 0, dirty);
#endif
    set_visible_width(width);
    int dirty_lo = width, dirty_hi = 0;

    const int per_line_limit = forty_cell ? 20 : 16;
    const int cell_height = static_cast<int>(fmt.row_mask) + 1;
    const int cell_shift = cell_height == 16 ? 4 : 3;
    const std::uint32_t table =
        (static_cast<std::uint32_t>(vdp->regs[vdp_reg_sprite_base]) * 512) & 0xFFFF;
    const SpriteTableKey key{table, cell_height, cell_height == 16 ? 256 : 128,
                             forty_cell ? 80 : 64};

    // The line's entries, in chain order.
    SpriteChain& chain = current_sprite_chain(vdp, key, k.same_bytes);
    std::uint8_t entries[list_capacity];
    const int count = sprites_on_line(chain, y, entries);

    bool any_operators = false;
    SpriteMerge m;
    int budget = width;
    for (int on_line = 1; on_line <= count; ++on_line) {
        if (on_line > per_line_limit) {
            vdp->sprite_overflow = 1;
            break;
        }
        const std::uint8_t index = entries[on_line - 1];
        if (!chain.info_ready[index]) {
            chain.info[index] = sprite_info(vdp, key.table, index, key.top_offset, fmt.bytes);
            chain.info_ready[index] = true;
        }
        const SpriteInfo& sp = chain.info[index];
        if (sp.hpos == 0 && on_line > 1) break;   // masking

        // The pattern row: counted from the bottom when flipped, without a branch (the
        // flip bits vary from sprite to sprite).
        const int height = sp.cells_high * cell_height;
        int row = y - sp.top;
        const int vflip = -static_cast<int>(sp.flags & sprite_vflip);
        row += vflip & (height - 1 - 2 * row);
        const std::uint32_t urow = static_cast<std::uint32_t>(row);
        const std::uint32_t addr =
            sp.base + (urow >> cell_shift) * fmt.bytes + (urow & fmt.row_mask) * 4;
        m.tag = sp.tag;
        const bool operators = shadow_highlight && (sp.flags & sprite_palette3);
        any_operators |= operators;
        const int screen_x = sp.hpos - 128 + origin;

        k.sprite_row[operators ? 1 : 0](
            m, vdp, screen_x, width,
            SpriteRow{addr, sp.step, sp.cells_wide, (sp.flags & sprite_hflip) != 0});
        dirty_lo = std::min(dirty_lo, std::max(screen_x, 0));
        dirty_hi = std::max(dirty_hi, std::min(screen_x + 8 * sp.cells_wide, width));
        budget -= sp.cells_wide * 8;
        if (budget <= 0) {
            vdp->sprite_overflow = 1;
            break;
        }
    }
    if (m.collide) vdp->sprite_collision = 1;
    sprite_dirty_lo = dirty_lo;
    sprite_dirty_hi = std::max(dirty_hi, dirty_lo);
    return any_operators;
}

#if defined(__SSE2__)
// The low 16 bits of v in all eight word lanes.
inline __m128i words_of(std::uint32_t v) {
    return _mm_shuffle_epi32(_mm_cvtsi32_si128(static_cast<int>((v & 0xFFFFu) * 0x10001u)), 0);
}
#endif

// Collects the cells under groups first .. first + count - 1 (group g starting at
// native x gx0 + 8 g) at plane line py into the strip from cell `next`, and returns
// the next free cell.
[[gnu::always_inline]] inline int collect_run(const VdpState* vdp, PlaneStrip& strip, int next,
                                              int first, int count, int gx0, const PlaneSource& src,
                                              std::uint32_t py, PatternFormat fmt, int cell_shift) {
    const std::uint32_t px0 =
        (static_cast<std::uint32_t>(gx0 + 8 * first) - src.hscroll) & src.x_mask;
    const std::uint32_t offset = px0 & 7;
    const int cells = count + (offset != 0 ? 1 : 0);
    const std::uint32_t row_base = src.base + 2 * (py >> cell_shift) * src.width_cells;
    const std::uint16_t row4 = static_cast<std::uint16_t>((py & fmt.row_mask) * 4);
    const std::uint16_t start = static_cast<std::uint16_t>(8 * next + offset);
#if defined(__SSE2__)
    const __m128i steps = _mm_setr_epi16(0, 8, 16, 24, 32, 40, 48, 56);
    // The row and the first group's start in every word lane, built from registers: a word
    // kept on the stack and read back as a wider load stalls on the store.
    const __m128i row4_words = words_of(row4);
    const __m128i start_words = words_of(start);
    // A short run whose entries lie side by side well inside VRAM (the common case
    // with 2-cell vertical scroll): one block of each.
    {
        const std::uint32_t col = px0 >> 3;
        const std::uint32_t addr = (row_base + 2 * col) & 0xFFFF;
        if (cells <= 8 && col + static_cast<std::uint32_t>(cells) <= src.width_cells &&
            addr <= 0x10000 - 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(strip.entry + next),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(vdp->vram + addr)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(strip.row4 + next), row4_words);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(strip.group_start + first),
                             _mm_add_epi16(steps, start_words));
            return next + cells;
        }
    }
#endif
    // The entries from column px0 / 8 on lie side by side in VRAM unless the plane
    // wraps to column 0 under the run; each segment is copied in blocks of 8 (the last
    // may copy past its end), entry by entry where VRAM wraps to address 0 under it.
    std::uint32_t col = px0 >> 3;
    for (int k = 0; k < cells;) {
        const std::uint32_t addr = (row_base + 2 * col) & 0xFFFF;
        const int n = std::min(cells - k, static_cast<int>(src.width_cells - col));
        std::uint16_t* to = strip.entry + next + k;
        if (addr + 16 * static_cast<std::uint32_t>((n + 7) / 8) <= 0x10000) {
#if defined(__SSE2__)
            for (int i = 0; i < n; i += 8)
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(to + i),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(vdp->vram + addr + 2 * i)));
#else
            std::memcpy(to, vdp->vram + addr, 2 * static_cast<std::size_t>(n));
#endif
        } else {
            for (int i = 0; i < n; ++i)
                std::memcpy(to + i,
                            vdp->vram + ((addr + 2 * static_cast<std::uint32_t>(i)) & 0xFFFF), 2);
        }
        k += n;
        col = 0;
    }
    // The row of every cell, and where every group starts: blocks of 8 again, the
    // next run overwriting what the last block wrote past this one.
#if defined(__SSE2__)
    for (int b = 0; b < cells; b += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(strip.row4 + next + b), row4_words);
    for (int g = 0; g < count; g += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(strip.group_start + first + g),
                         _mm_add_epi16(_mm_add_epi16(steps, start_words), words_of(8u * g)));
#else
    std::fill(strip.row4 + next, strip.row4 + next + cells, row4);
    for (int g = 0; g < count; ++g)
        strip.group_start[first + g] = static_cast<std::uint16_t>(start + 8 * g);
#endif
    return next + cells;
}

// One run of groups with one source.
struct Run {
    int first, count;
    int column;   // vertical-scroll column
    bool window;
};

// The runs of plane A / window and of plane B for one line's group layout. Lines
// usually share it, so the last one is kept.
struct RunLayout {
    int gx0 = 0, gx_end = 0, native = 0, win_lo = 0, win_hi = 0;
    bool vs_columns = false;
    int n_a = 0, n_b = 0;
    Run a[max_groups], b[max_groups];
};

RunLayout last_run_layout;

// Runs for groups from native x gx0 to gx_end, the window over [win_lo, win_hi): the
// group edges where the source may change are the native edges, the window edges and,
// with 2-cell vertical scroll, every 16 pixels. Neighbouring segments with the same
// source form one run.
const RunLayout& run_layout(int gx0, int gx_end, int native, int win_lo, int win_hi,
                            bool vs_columns) {
    RunLayout& r = last_run_layout;
    if (r.native == native && r.gx0 == gx0 && r.gx_end == gx_end && r.win_lo == win_lo &&
        r.win_hi == win_hi && r.vs_columns == vs_columns)
        return r;
    r.gx0 = gx0;
    r.gx_end = gx_end;
    r.native = native;
    r.win_lo = win_lo;
    r.win_hi = win_hi;
    r.vs_columns = vs_columns;
    int cuts[4 + 32];
    int n = 0;
    // Called in increasing order; repeats and edges outside the groups are dropped.
    auto cut = [&](int gx) {
        if (gx > gx0 && gx < gx_end && (n == 0 || gx > cuts[n - 1])) cuts[n++] = gx;
    };
    if (vs_columns) {
        // Every 16 pixels: the native and window edges are among them.
        for (int gx = 0; gx <= native; gx += 16) cut(gx);
    } else {
        // 0 <= win_lo <= win_hi <= native.
        for (int e : {0, win_lo, win_hi, native}) cut(e);
    }
    cuts[n] = gx_end;
    r.n_a = r.n_b = 0;
    for (int i = 0, start = gx0; i <= n; start = cuts[i++]) {
        const int first = (start - gx0) / 8;
        const int count = (cuts[i] - start) / 8;
        const int column = vs_columns ? std::clamp(start, 0, native - 1) >> 4 : 0;
        const bool window = start >= win_lo && start < win_hi;
        if (r.n_a > 0 && r.a[r.n_a - 1].column == column && r.a[r.n_a - 1].window == window)
            r.a[r.n_a - 1].count += count;
        else
            r.a[r.n_a++] = Run{first, count, column, window};
        if (r.n_b > 0 && r.b[r.n_b - 1].column == column)
            r.b[r.n_b - 1].count += count;
        else
            r.b[r.n_b++] = Run{first, count, column, false};
    }
    return r;
}

// Copies n >= 16 bytes in blocks of 16, the last block ending at the last byte.
void copy_line(std::uint8_t* to, const std::uint8_t* from, int n) {
#if defined(__SSE2__)
    for (int i = 0; i < n - 16; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 16),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 16)));
#else
    std::memcpy(to, from, static_cast<std::size_t>(n));
#endif
}

}   // namespace

void vdp_render_set_baseline(bool on) {
    use_baseline = on;
}

int vdp_active_height(const VdpState* vdp) {
    return (vdp->regs[vdp_reg_mode2] & vdp_mode2_30_cell) ? 240 : 224;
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
    const std::uint8_t backdrop = regs[vdp_reg_backdrop] & 0x3F;
    const std::uint8_t bar = vdp_black_bars ? vdp_index_black : backdrop;

    if (g.width > widened) {
        std::memset(out, bar, static_cast<std::size_t>(g.margin));
        std::memset(out + g.margin + widened, bar,
                    static_cast<std::size_t>(g.width - g.margin - widened));
    }
    if (!(regs[vdp_reg_mode2] & vdp_mode2_display)) {
        std::memset(out + g.margin, backdrop, static_cast<std::size_t>(widened));
        return g.width;
    }

    const bool interlace = interlace_double(vdp);
    const bool forty_cell = g.native == 320;
    const bool shadow_highlight = (regs[vdp_reg_mode4] & vdp_mode4_shadow_highlight) != 0;
    const bool diag = vdp_plane_b_diag != 0;
    const PatternFormat fmt{interlace ? 64u : 32u, interlace ? 15u : 7u, interlace ? 6 : 5};
    const int cell_shift = interlace ? 4 : 3;
    const int y = line;
    const int y_half = interlace ? y / 2 : y;   // the line counted in non-interlaced lines
    const std::uint32_t uy = static_cast<std::uint32_t>(y);

    // Horizontal scroll.
    const std::uint32_t hs_table = static_cast<std::uint32_t>(regs[vdp_reg_hscroll_base]) * 1024;
    std::uint32_t hs_index = 0;
    switch (regs[vdp_reg_mode3] & vdp_mode3_hscroll) {
    case 0: hs_index = 0; break;
    case 2: hs_index = static_cast<std::uint32_t>(y_half) & ~7u; break;
    default: hs_index = static_cast<std::uint32_t>(y_half); break;
    }
    const std::uint32_t hs_a = vram_word(vdp, hs_table + hs_index * 4) & 0x3FF;
    const std::uint32_t hs_b = vram_word(vdp, hs_table + (diag ? 0 : hs_index) * 4 + 2) & 0x3FF;

    // Vertical scroll.
    const std::uint32_t vs_mask = interlace ? 0x7FF : 0x3FF;
    const bool vs_columns = (regs[vdp_reg_mode3] & vdp_mode3_vscroll_columns) != 0;

    // Plane geometry and table bases.
    const std::uint32_t plane_w = plane_cells(regs[vdp_reg_plane_size] & 3);
    const std::uint32_t plane_h = plane_cells((regs[vdp_reg_plane_size] >> 4) & 3);
    const std::uint32_t plane_w_mask = plane_w * 8 - 1;
    const std::uint32_t plane_h_mask = (plane_h << cell_shift) - 1;
    const std::uint32_t base_a = static_cast<std::uint32_t>(regs[vdp_reg_plane_a_base] & 0x38)
                                 << 10;
    const std::uint32_t base_b =
        (static_cast<std::uint32_t>(regs[vdp_reg_plane_b_base]) << 13) & 0xFFFF;
    // The window table: vdp_reg_window_base << 10, bit 0 ignored in 40-cell mode only.
    const std::uint32_t base_w =
        (static_cast<std::uint32_t>(forty_cell ? (regs[vdp_reg_window_base] & 0xFE)
                                               : regs[vdp_reg_window_base])
         << 10) &
        0xFFFF;
    const std::uint32_t window_w = forty_cell ? 64u : 32u;
    const std::uint32_t window_x_mask = forty_cell ? 511u : 255u;

    // Window span [win_lo, win_hi) within the native columns; its edges are
    // multiples of 16.
    int win_lo = 0, win_hi = 0;
    {
        const int wh = (regs[vdp_reg_window_h] & 0x1F) * 16;
        const int wv = (regs[vdp_reg_window_v] & 0x1F) * 8;
        const bool inside_v = (regs[vdp_reg_window_v] & 0x80) ? y_half >= wv : y_half < wv;
        if (inside_v) {
            win_hi = g.native;
        } else if (regs[vdp_reg_window_h] & 0x80) {
            win_lo = std::min(wh, g.native);
            win_hi = g.native;
        } else {
            win_hi = std::min(wh, g.native);
        }
    }

    const int origin = g.extra + g.margin;   // output position of native x = 0
    const Kernels& kernel = kernels();
    const bool operators =
        vdp_render_sprites(kernel, vdp, y, g.width, origin, fmt, forty_cell, shadow_highlight);

    // Groups of 8 pixels: group g covers native x gx0 + 8 g .. + 7.
    const int x_begin = -g.extra;
    const int x_end = g.native + g.extra;
    const int gx0 = -((g.extra + 7) / 8) * 8;
    const int groups = (x_end - gx0 + 7) / 8;
    const int gx_end = gx0 + 8 * groups;

    // Runs: the group edges where the source may change are the native edges, the
    // window edges and, with 2-cell vertical scroll, every 16 pixels. Neighbouring
    // segments with the same source form one run.
    const RunLayout& runs = run_layout(gx0, gx_end, g.native, win_lo, win_hi, vs_columns);
    const Run* runs_a = runs.a;
    const Run* runs_b = runs.b;
    const int n_a = runs.n_a, n_b = runs.n_b;

    const PlaneSource plane_a{base_a, plane_w, plane_w_mask, hs_a};
    const PlaneSource window{base_w, window_w, window_x_mask, 0};
    const PlaneSource plane_b{base_b, plane_w, plane_w_mask, hs_b};

    int cells_a = 0;
    for (int i = 0; i < n_a; ++i) {
        const Run& r = runs_a[i];
        if (r.window) {
            cells_a = collect_run(vdp, strip_a, cells_a, r.first, r.count, gx0, window,
                                  uy & plane_h_mask, fmt, cell_shift);
        } else {
            const std::uint32_t vs = vdp->vsram[2 * r.column] & vs_mask;
            cells_a = collect_run(vdp, strip_a, cells_a, r.first, r.count, gx0, plane_a,
                                  (uy + vs) & plane_h_mask, fmt, cell_shift);
        }
    }
    int cells_b = 0;
    for (int i = 0; i < n_b; ++i) {
        const Run& r = runs_b[i];
        const std::uint32_t vs = vdp->vsram[2 * r.column + 1] & vs_mask;
        cells_b = collect_run(vdp, strip_b, cells_b, r.first, r.count, gx0, plane_b,
                              (uy + vs) & plane_h_mask, fmt, cell_shift);
    }
    kernel.decode(vdp, strip_a, cells_a, fmt, px_plane_a, 0);
    kernel.decode(vdp, strip_b, cells_b, fmt, 0, backdrop);

    // Compose whole blocks of groups (the last padded by groups read from the start of
    // the strips), then copy the widened area out.
    for (int k = 0; k < 4; ++k)
        strip_a.group_start[groups + k] = strip_b.group_start[groups + k] = 0;
    alignas(32) std::uint8_t composed[(max_groups + 4) * 8];
    strip_a.side_by_side = n_a == 1;
    strip_b.side_by_side = n_b == 1;
    kernel.compose(strip_a, strip_b, groups, origin + gx0, shadow_highlight, operators, composed);
    copy_line(out + origin + x_begin, composed + (x_begin - gx0), x_end - x_begin);

    // Plane-B diagnostic: mark the pixels where plane B's x is 0.
    if (diag) {
        const int period = static_cast<int>(plane_w_mask + 1);
        const int first =
            x_begin + static_cast<int>((hs_b - static_cast<std::uint32_t>(x_begin)) & plane_w_mask);
        for (int x = first; x < x_end; x += period) {
            std::uint8_t& o = out[origin + x];
            o = static_cast<std::uint8_t>((o & 0x3F) + 64);
        }
    }
    return g.width;
}

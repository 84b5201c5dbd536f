// The scene renderer: mode, output width, view, and the line composer that rebuilds the
// level planes from the game's layout, chunk and block buffers.
#include "widescreen/scene_renderer.h"
#include "game_ram.h"   // layout_rows, layout_row_count, layout_row_size, layout_background, ...
#include "objects/obj_record.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bytes.h"
#include "m68k_memory.h"
#include "machine.h"
#include "objects/obj.h"
#include "vdp.h"
#include "widescreen/frame_capture.h"
#include "widescreen/widescreen.h"

SceneState scene{};

namespace {

// The renderer's view of the cartridge: the image below $80000.
constexpr std::uint32_t rom_view_end = 0x80000;
// The console's work RAM, $FF0000 up (reached by the low 16 bits).
constexpr std::uint32_t work_ram_start = 0xFF0000;

constexpr std::uint8_t colour_levels[8] = {0, 49, 87, 119, 146, 174, 206, 255};
constexpr double ratio_max = 2147483647.0 / 480.0;

// Plane size in cells for register 16's two-bit field: 1 = 64, 3 = 128, else 32.
int plane_cells(unsigned bits) {
    return bits == 1 ? 64 : bits == 3 ? 128 : 32;
}

int positive_mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

void clear_ring_spawns() {
    for (std::uint32_t i = 0; i < scene.placement_count; ++i)
        if (scene.placements[i].id == obj_id_ring) scene.placements[i].spawned = 0;
    scene.rings_removed = false;   // the next streaming with the mode on removes them again
}

bool grow_priority(std::size_t width) {
    if (scene.priority_size >= width) return true;
    auto* p = static_cast<std::uint8_t*>(std::realloc(scene.priority, width));
    if (!p) return false;   // keep the old buffer; lines fall back
    scene.priority = p;
    scene.priority_size = width;
    return true;
}

// Zone 0's background parallax: plane B x for output x 0 (add x).
int zone0_plane_b_origin(int v, int L, int width, int yB, int hsB) {
    const long long E = L + (width - 320) / 2;
    long long l, h;
    if (yB > 111) {
        l = v / 2;
        h = E / 2;
        if (yB > 151) {
            const long long dy = yB - 152;
            l += (dy * (((v - l - 512) * 256) / 104)) >> 8;
            h += (dy * (((E - h - 512) * 256) / 104)) >> 8;
        }
    } else {
        l = static_cast<long long>(v) * 3 / 8;
        h = E * 3 / 8;
    }
    return static_cast<int>(h - l - (width - 320) / 2 - hsB);
}

// The layout row that holds level y (the rows repeat every 8 x 256 pixels).
std::uint32_t layout_row(int y) {
    return layout_rows +
           static_cast<std::uint32_t>((y >> 8) & (layout_row_count - 1)) * layout_row_size;
}

// Width of the background row holding yB: 256 x (1 + its last non-zero column), 0 if empty.
int background_wrap(int yB) {
    const std::uint32_t row = layout_row(yB) + layout_background;
    for (int c = layout_columns - 1; c >= 0; --c)
        if (scene_read_u8(row + static_cast<std::uint32_t>(c))) return 256 * (c + 1);
    return 0;
}

// The title screen shows the level's background in plane B: its emblem in slot 1, a
// background layout and a plane B name table with something in it.
bool title_background_present(const VdpState* vdp) {
    if (scene_read_u8(obj_slot_addr(1) + obj_id) != obj_id_title_emblem) return false;
    if (scene_read_u8(layout_rows + layout_background) == 0) return false;
    const std::uint32_t base = (static_cast<std::uint32_t>(vdp->regs[4]) << 13) & 0xFFFF;
    for (std::uint32_t i = 0; i < 4096; i += 2) {
        const std::uint32_t a = (base + i) & 0xFFFF;
        const std::uint16_t e =
            static_cast<std::uint16_t>(vdp->vram[a] << 8 | vdp->vram[(a + 1) & 0xFFFF]);
        if (e & 0x7FF) return true;
    }
    return false;
}

}   // namespace

const SceneRendererIface pelko_scene_renderer_iface = {
    scene_parse_mode, scene_is_enabled, scene_output_width, scene_render_line, scene_release};

const SceneRendererIface* pelko_scene_renderer() {
    return &pelko_scene_renderer_iface;
}

void scene_reset() {
    std::uint8_t* p = scene.priority;
    const std::size_t n = scene.priority_size;
    scene = SceneState{};
    scene.priority = p;
    scene.priority_size = n;
    scene_capture_reset();
}

void scene_release() {
    std::free(scene.priority);
    scene.priority = nullptr;
    scene.priority_size = 0;
}

// ---- Memory views ------------------------------------------------------------------------

std::uint8_t scene_read_u8(std::uint32_t addr) {
    addr &= 0xFFFFFF;
    if (addr < rom_view_end) return addr < m68k_rom_image_capacity ? m68k_rom_image[addr] : 0;
    if (addr >= work_ram_start) return m68k_work_ram[addr & 0xFFFF];
    return 0;
}

std::uint16_t scene_read_u16(std::uint32_t addr) {
    return static_cast<std::uint16_t>(scene_read_u8(addr) << 8 | scene_read_u8(addr + 1));
}

std::uint32_t scene_read_u32(std::uint32_t addr) {
    return static_cast<std::uint32_t>(scene_read_u16(addr)) << 16 | scene_read_u16(addr + 2);
}

std::uint32_t scene_cram_argb(std::uint16_t c) {
    return 0xFF000000u | static_cast<std::uint32_t>(colour_levels[(c >> 1) & 7]) << 16 |
           static_cast<std::uint32_t>(colour_levels[(c >> 5) & 7]) << 8 |
           colour_levels[(c >> 9) & 7];
}

// ---- Mode and geometry ---------------------------------------------------------------------

int scene_parse_mode(const char* text) {
    if (!text) return 0;
    SceneMode mode;
    double ratio = scene.ratio;
    if (std::strcmp(text, "off") == 0) {
        mode = scene_mode_off;
    } else if (std::strcmp(text, "fit") == 0 || std::strcmp(text, "adaptive") == 0) {
        mode = scene_mode_fit;
    } else if (std::strcmp(text, "stage") == 0) {
        mode = scene_mode_stage;
    } else {
        const char* colon = std::strchr(text, ':');
        if (!colon || colon == text || colon[1] == '\0') return 0;
        char* end = nullptr;
        const double w = std::strtod(text, &end);
        if (end != colon) return 0;
        const double h = std::strtod(colon + 1, &end);
        if (*end != '\0') return 0;
        if (!(w > 0) || !(h > 0)) return 0;
        ratio = w / h;
        if (!(ratio > 0) || !(ratio <= ratio_max)) return 0;
        mode = scene_mode_ratio;
    }
    const bool was_on = scene.mode != scene_mode_off;
    scene.mode = mode;
    scene.ratio = ratio;
    if (was_on != (mode != scene_mode_off)) clear_ring_spawns();
    return 1;
}

int scene_is_enabled() {
    return scene.mode != scene_mode_off;
}

// A demo, a level or the bonus stage (loading or running) with the player in slot 0.
bool scene_is_stage_mode() {
    const auto m = static_cast<std::uint8_t>(scene_read_u8(game_mode) & ~game_mode_loading_flag);
    return (m == gm_demo || m == gm_level || m == gm_bonus) &&
           scene_read_u8(obj0 + obj_id) == obj_id_player;
}

int scene_stage_width() {
    for (int c = layout_columns - 1; c >= 0; --c)
        for (std::uint32_t r = 0; r < layout_row_count; ++r)
            if (scene_read_u8(layout_rows + r * layout_row_size + static_cast<std::uint32_t>(c)))
                return 256 * (c + 1);
    return 256;
}

int scene_output_width(int window_width, int window_height, int native_width, int) {
    double w;
    switch (scene.mode) {
    case scene_mode_fit:
        w = (window_width <= 0 || window_height <= 0)
                ? native_width
                : static_cast<double>(window_width) * 224.0 / window_height;
        break;
    case scene_mode_ratio: w = 224.0 * scene.ratio; break;
    case scene_mode_stage:
        if (scene_is_stage_mode()) scene.stage_width_remembered = scene_stage_width();
        w = std::max(320, scene.stage_width_remembered);
        break;
    default: return 0;
    }
    if (!(w < 2147483646.0)) w = 2147483646.0;
    int width = static_cast<int>(w + 0.5);
    if (width < 320) width = 320;
    scene.width = width;
    return width;
}

// The view's left edge uses the stage width of the layout now in RAM, so that the hook's
// windows are right also when no line has been composed yet (mode off, W = 320).
int scene_view_left(int camera_x, int width) {
    const int d = scene_stage_width() - width;
    if (d < 0) return d / 2;
    return std::min(d, std::max(0, camera_x - (width - 320) / 2));
}

// The pattern word at level pixel (x, y): layout row and column give the chunk, the chunk's
// block word (bits 0-9 block, 11 x-flip, 12 y-flip) the block, the block's quadrant the
// pattern, whose flips the block's flips invert.
std::uint16_t scene_layout_pattern(int x, int y, bool background) {
    if (x < 0 || x > 0x3FFF) return 0;
    const std::uint32_t col =
        static_cast<std::uint32_t>(x >> 8) + (background ? layout_background : 0);
    const std::uint8_t chunk = scene_read_u8(layout_row(y) + col);
    std::uint16_t block = 0;
    if (chunk)
        block = scene_read_u16(chunk_buffer + (chunk - 1u) * chunk_size +
                               static_cast<std::uint32_t>(y & 0xF0) * 2 +
                               static_cast<std::uint32_t>((x >> 4) & 0xF) * 2);
    const std::uint32_t qy = ((block >> 12) & 1u) ^ ((static_cast<std::uint32_t>(y) >> 3) & 1u);
    const std::uint32_t qx = ((block >> 11) & 1u) ^ ((static_cast<std::uint32_t>(x) >> 3) & 1u);
    const std::uint16_t p =
        scene_read_u16(block_buffer + (block & 0x3FFu) * block_size + qy * 4 + qx * 2);
    return static_cast<std::uint16_t>(p ^ (block & 0x1800));
}

std::uint16_t scene_nametable_entry(const VdpState* vdp, std::uint32_t base, int x, int y) {
    const int w = plane_cells(vdp->regs[16] & 3);
    const int h = plane_cells((vdp->regs[16] >> 4) & 3);
    const int col = (x >> 3) & (w - 1);
    const int row = (y >> 3) & (h - 1);
    const std::uint32_t a = (base + static_cast<std::uint32_t>(row * w + col) * 2) & 0xFFFF;
    return static_cast<std::uint16_t>(vdp->vram[a] << 8 | vdp->vram[(a + 1) & 0xFFFF]);
}

std::uint8_t scene_sprite_pixel(const std::uint8_t* vram, std::uint16_t p, int x, int y) {
    int cx = x & 7, cy = y & 7;
    if (p & 0x0800) cx = 7 - cx;
    if (p & 0x1000) cy = 7 - cy;
    const std::uint32_t a = ((static_cast<std::uint32_t>(p & 0x7FF) << 5) +
                             static_cast<std::uint32_t>(cy * 4 + cx / 2)) &
                            0xFFFF;
    const std::uint8_t b = vram[a];
    const std::uint8_t c = (cx & 1) ? (b & 0x0F) : (b >> 4);
    if (!c) return 0;
    return static_cast<std::uint8_t>(c | ((p >> 9) & 0x30));
}

// Compares the 8 pixels of row y of both patterns (x only names the position checked).
int scene_pattern_mismatch(const std::uint8_t* vram, std::uint16_t a, std::uint16_t b, int, int y) {
    if (a == b) return 0;
    for (int c = 0; c < 8; ++c) {
        const std::uint8_t pa = scene_sprite_pixel(vram, a, c, y);
        const std::uint8_t pb = scene_sprite_pixel(vram, b, c, y);
        if (pa != pb) return 1;
        if (pa && ((a ^ b) & 0x8000)) return 1;
    }
    return 0;
}

// ---- Object placements ------------------------------------------------------------------------

// The zone and act's list of ObjLayoutEntry records, read once per list.
void scene_load_object_layout() {
    const std::uint32_t zone_act = scene_read_u8(zone) * 4u + (scene_read_u8(act) & 3u);
    const std::uint32_t list =
        (objlayout_table +
         static_cast<std::uint32_t>(s16(scene_read_u16(objlayout_table + zone_act * 4)))) &
        0xFFFFFF;
    if (list == scene.placement_list && scene.placement_count != 0) return;
    scene.placement_list = list;
    std::uint32_t n = 0;
    std::uint8_t remembered = 0;
    for (std::uint32_t a = list; n < scene_placement_max && a + layout_entry_size <= rom_view_end;
         a += layout_entry_size) {
        const std::uint16_t x = scene_read_u16(a + layout_x);
        if (x == 0xFFFF) break;   // the end of the list
        const std::uint8_t type = scene_read_u8(a + layout_type);
        ScenePlacement& p = scene.placements[n++];
        p.rom_addr = a;
        p.x = static_cast<std::int16_t>(x);
        p.y = scene_read_u16(a + layout_y);
        p.id = type & 0x7F;
        p.variant = scene_read_u8(a + layout_variant);
        p.respawn = (type & 0x80) ? ++remembered : 0;
        p.spawned = 0;
    }
    scene.placement_count = n;
}

// ---- Composing a line ---------------------------------------------------------------------------

// The composer works a cell at a time, as the VDP does: each plane's pattern is looked up
// once per 8-pixel cell of its source x and the cell's pattern row is decoded into 8 pixel
// bytes at once; the planes are then merged a byte at a time and the colours looked up. A
// pixel byte holds the colour (palette in bits 4-5, 0 = transparent), bit 7 the pattern's
// priority and bit 6 plane A. The larger byte of the two planes is thus the pixel in front
// (prioritised A, prioritised B, A, B, then nothing: the backdrop), which is the order the
// planes are meant to stack in.
//
// Everything a pattern depends on is constant over its cell: the layout's chunk, block and
// quadrant change at multiples of 8 of x, a name-table entry too, and the background's
// wrap width is a multiple of 256, so a wrapped cell stays one cell. The output is composed
// in segments of up to 256 pixels, each with its planes' cells kept for the checks of the
// rebuilt planes against the VDP's, which look at every eighth output pixel.

namespace {

constexpr int segment_pixels = 256;
// A segment starts mid-cell at worst; the cells are decoded four at a time.
constexpr int segment_cells = segment_pixels / 8 + 4;

// The console's work RAM as the composer reads it (scene_read_u8 of $FF0000 up).
const std::uint8_t* work_ram(std::uint32_t addr) {
    return m68k_work_ram + (addr & 0xFFFF);
}

// Sets `tag` on the opaque pixels of a row of 8 (each byte 0-15).
[[maybe_unused]] std::uint64_t tag_opaque(std::uint64_t pixels, std::uint8_t tag) {
    const std::uint64_t opaque = ((pixels + 0x7F7F7F7F7F7F7F7Full) & 0x8080808080808080ull) >> 7;
    return pixels | (opaque * tag);
}

// A pattern's pixel tag: its priority, its palette and the plane's layer bit.
[[maybe_unused]] std::uint8_t pattern_tag(std::uint16_t p, std::uint8_t layer) {
    return static_cast<std::uint8_t>(((p >> 8) & 0x80) | ((p >> 9) & 0x30) | layer);
}

// Where one plane's patterns come from on this line: the level layout (foreground or
// background half) or a VDP name table, the source x of output x 0, the output range the
// plane covers (transparent outside) and the wrap width of its source x.
struct PlaneLine {
    bool layout;
    const std::uint8_t* layout_columns;   // the layout row of y, at the half's column 0
    std::uint32_t chunk_row;              // byte offset of y's block row in a chunk
    std::uint32_t quadrant_row;           // y's quadrant row in a block (0 or 1)
    const VdpState* vdp;
    std::uint32_t table_row;   // name table: address of y's row
    int table_col_mask;        // name table: width in cells - 1
    int origin;
    int from, to;
    int y;
    int wrap;   // > 0: source x modulo wrap, a multiple of 256
    std::uint8_t layer;
};

PlaneLine layout_plane(int y, bool background) {
    PlaneLine p{};
    p.layout = true;
    p.layout_columns = work_ram(layout_row(y) + (background ? layout_background : 0));
    p.chunk_row = static_cast<std::uint32_t>(y & 0xF0) * 2;
    p.quadrant_row = (static_cast<std::uint32_t>(y) >> 3) & 1u;
    p.y = y;
    return p;
}

PlaneLine table_plane(const VdpState* vdp, std::uint32_t base, int y) {
    PlaneLine p{};
    const int w = plane_cells(vdp->regs[16] & 3);
    const int h = plane_cells((vdp->regs[16] >> 4) & 3);
    p.vdp = vdp;
    p.table_row = base + static_cast<std::uint32_t>(((y >> 3) & (h - 1)) * w) * 2;
    p.table_col_mask = w - 1;
    p.y = y;
    return p;
}

// The pattern of the cell holding source x, as scene_nametable_entry gives it.
std::uint16_t table_pattern(const PlaneLine& p, int x) {
    const std::uint32_t a =
        (p.table_row + static_cast<std::uint32_t>((x >> 3) & p.table_col_mask) * 2) & 0xFFFF;
    return static_cast<std::uint16_t>(p.vdp->vram[a] << 8 | p.vdp->vram[(a + 1) & 0xFFFF]);
}

// The pattern of the cell holding source x, as scene_layout_pattern gives it.
std::uint16_t layout_pattern(const PlaneLine& p, int x) {
    if (x < 0 || x > 0x3FFF) return 0;
    const std::uint8_t chunk = p.layout_columns[x >> 8];
    std::uint16_t block = 0;
    if (chunk)
        block = load_be16(work_ram(chunk_buffer + (chunk - 1u) * chunk_size + p.chunk_row +
                                   static_cast<std::uint32_t>((x >> 4) & 0xF) * 2));
    const std::uint32_t qy = ((block >> 12) & 1u) ^ p.quadrant_row;
    const std::uint32_t qx = ((block >> 11) & 1u) ^ ((static_cast<std::uint32_t>(x) >> 3) & 1u);
    const std::uint16_t pattern =
        load_be16(work_ram(block_buffer + (block & 0x3FFu) * block_size + qy * 4 + qx * 2));
    return static_cast<std::uint16_t>(pattern ^ (block & 0x1800));
}

// The cells of one plane over one segment, from the cell of source x `first` * 8 on: the
// pattern of each, its row's colour numbers and tagged pixels (bytes in screen order), and
// the output x range they cover.
struct PlaneCells {
    std::uint16_t pattern[segment_cells];
    std::uint64_t row[segment_cells];
    std::uint64_t tagged[segment_cells];
    int first;
    int from, to;

    int index(const PlaneLine& p, int x) const { return ((p.origin + x) >> 3) - first; }
};

// The patterns of cells 0 .. count - 1 of a name-table plane from source x sx on.
void table_patterns(const PlaneLine& p, int count, int sx, std::uint16_t* out) {
    for (int c = 0; c < count; ++c, sx += 8) out[c] = table_pattern(p, sx);
}

// The patterns of cells 0 .. count - 1 of a layout plane from source x sx (wrapped) on, a
// block at a time (layout_pattern's steps): the block word gives the quadrant row whose
// two patterns are its left and right cells, swapped when the block is mirrored. A block
// never straddles the wrap or the ends of the layout, which fall on multiples of 256.
void layout_patterns(const PlaneLine& p, int count, int sx, std::uint16_t* out) {
    const std::uint8_t* const columns = p.layout_columns;
    const std::uint32_t chunk_row = p.chunk_row;
    const std::uint32_t quadrant_row = p.quadrant_row;
    const int wrap = p.wrap;
    for (int c = 0; c < count;) {
        std::uint16_t left = 0, right = 0;
        if (sx >= 0 && sx <= 0x3FFF) {
            const std::uint8_t chunk = columns[sx >> 8];
            const std::uint16_t block =
                chunk ? load_be16(work_ram(chunk_buffer + (chunk - 1u) * chunk_size + chunk_row +
                                           static_cast<std::uint32_t>((sx >> 4) & 0xF) * 2))
                      : 0;
            const std::uint8_t* quadrants = work_ram(block_buffer + (block & 0x3FFu) * block_size +
                                                     (((block >> 12) & 1u) ^ quadrant_row) * 4);
            const std::uint32_t xflip = (block >> 11) & 1u;
            const std::uint16_t flips = block & 0x1800;
            left = static_cast<std::uint16_t>(load_be16(quadrants + xflip * 2) ^ flips);
            right = static_cast<std::uint16_t>(load_be16(quadrants + (xflip ^ 1u) * 2) ^ flips);
        }
        if (!((sx >> 3) & 1)) {
            out[c++] = left;
            sx += 8;   // the right cell of the same block
            if (c == count) break;
        }
        out[c++] = right;
        sx += 8;
        if (wrap > 0 && sx >= wrap) sx -= wrap;
    }
}

// Decodes the cells' rows at y: the colour numbers of each and its tagged pixels, four
// cells at a time (the pattern array is padded to a multiple of four).
void decode_rows(const std::uint8_t* vram, int y, std::uint8_t layer, int count,
                 PlaneCells& cells) {
    for (int c = count; c < ((count + 3) & ~3); ++c) cells.pattern[c] = 0;
#if defined(__SSE2__)
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i zero = _mm_setzero_si128();
    const __m128i priority = _mm_set1_epi16(0x80);
    const __m128i palette = _mm_set1_epi16(0x30);
    const __m128i layer_bits = _mm_set1_epi16(layer);
    for (int c = 0; c < count; c += 4) {
        // The four patterns in 16-bit lanes: mirror masks (bit 11) and tags.
        const __m128i e = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cells.pattern + c));
        const __m128i hflip = _mm_srai_epi16(_mm_slli_epi16(e, 4), 15);
        const __m128i flip = _mm_unpacklo_epi16(hflip, hflip);
        const __m128i tag16 =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi16(e, 8), priority),
                                      _mm_and_si128(_mm_srli_epi16(e, 9), palette)),
                         layer_bits);
        const auto tags =
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(tag16, tag16)));
        auto row_at = [&](int k) {
            const std::uint16_t p = cells.pattern[c + k];
            const int cy = (p & 0x1000) ? (y & 7) ^ 7 : (y & 7);
            std::uint32_t bits;
            std::memcpy(&bits, vram + (static_cast<std::uint32_t>(p & 0x7FF) << 5) + cy * 4, 4);
            return _mm_cvtsi32_si128(static_cast<int>(bits));
        };
        const __m128i x = _mm_unpacklo_epi64(_mm_unpacklo_epi32(row_at(0), row_at(1)),
                                             _mm_unpacklo_epi32(row_at(2), row_at(3)));
        // Mirrored rows: nibbles swapped in each byte, then the bytes of each row reversed.
        const __m128i swapped = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(x, nibble), 4),
                                             _mm_and_si128(_mm_srli_epi16(x, 4), nibble));
        const __m128i halves = _mm_shufflehi_epi16(_mm_shufflelo_epi16(swapped, 0xB1), 0xB1);
        const __m128i mirrored = _mm_or_si128(_mm_slli_epi16(halves, 8), _mm_srli_epi16(halves, 8));
        const __m128i r = _mm_xor_si128(x, _mm_and_si128(_mm_xor_si128(x, mirrored), flip));
        // Bytes in screen order: each row byte's high nibble, then its low nibble.
        const __m128i lo = _mm_and_si128(r, nibble);
        const __m128i hi = _mm_and_si128(_mm_srli_epi16(r, 4), nibble);
        const __m128i px01 = _mm_unpacklo_epi8(hi, lo);
        const __m128i px23 = _mm_unpackhi_epi8(hi, lo);
        // Each cell's tag over its 8 pixels, on the opaque ones.
        __m128i t = _mm_cvtsi32_si128(static_cast<int>(tags));
        t = _mm_unpacklo_epi8(t, t);
        t = _mm_unpacklo_epi16(t, t);
        const __m128i t01 = _mm_unpacklo_epi32(t, t);
        const __m128i t23 = _mm_unpackhi_epi32(t, t);
        auto tagged = [&](__m128i px, __m128i tag) {
            return _mm_or_si128(px, _mm_andnot_si128(_mm_cmpeq_epi8(px, zero), tag));
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.row + c), px01);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.row + c + 2), px23);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.tagged + c), tagged(px01, t01));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.tagged + c + 2), tagged(px23, t23));
    }
#else
    for (int c = 0; c < count; ++c) {
        const std::uint16_t p = cells.pattern[c];
        const std::uint64_t row = scene_pattern_row(vram, p, y);
        std::uint64_t px = tag_opaque(row, pattern_tag(p, layer));
        if constexpr (std::endian::native == std::endian::big) px = __builtin_bswap64(px);
        cells.row[c] = row;
        cells.tagged[c] = px;
    }
#endif
}

// The plane's pixel bytes over output x0 .. x1 - 1 into px, and its cells.
void fill_plane(const PlaneLine& p, const std::uint8_t* vram, int x0, int x1, std::uint8_t* px,
                PlaneCells& cells) {
    const int a = std::max(x0, p.from);
    const int b = std::min(x1, p.to);
    cells.from = a;
    cells.to = b;
    if (a >= b) {
        std::memset(px, 0, static_cast<std::size_t>(x1 - x0));
        return;
    }
    std::memset(px, 0, static_cast<std::size_t>(a - x0));
    std::memset(px + (b - x0), 0, static_cast<std::size_t>(x1 - b));
    const int s_first = p.origin + a;
    const int c0 = s_first >> 3;
    const int count = ((p.origin + b - 1) >> 3) - c0 + 1;
    cells.first = c0;
    int sx = c0 * 8;
    if (p.wrap > 0) sx = positive_mod(sx, p.wrap);
    if (p.layout)
        layout_patterns(p, count, sx, cells.pattern);
    else
        table_patterns(p, count, sx, cells.pattern);
    decode_rows(vram, p.y, p.layer, count, cells);
    std::memcpy(px + (a - x0), reinterpret_cast<const std::uint8_t*>(cells.tagged) + (s_first & 7),
                static_cast<std::size_t>(b - a));
}

// The row at y of the pattern decoded last: the VDP's name tables repeat their entries
// (sky, fill), so a check mostly finds its native row decoded already.
struct RowMemo {
    const std::uint8_t* vram;
    int y;
    bool valid;
    std::uint16_t pattern;
    std::uint64_t row;

    std::uint64_t of(std::uint16_t p) {
        if (!valid || p != pattern) {
            row = scene_pattern_row(vram, p, y);
            pattern = p;
            valid = true;
        }
        return row;
    }
};

// Row y of both patterns differs somewhere: a pixel's colour, or the priority under an
// opaque pixel (as scene_pattern_mismatch compares them); `ra` is a's row.
bool rows_differ(std::uint16_t a, std::uint64_t ra, std::uint16_t b, RowMemo& rows_b) {
    if (a == b) return false;
    const std::uint64_t rb = rows_b.of(b);
    if ((a ^ b) & 0x6000) return (ra | rb) != 0;   // palettes differ: every opaque pixel does
    return ra != rb || (ra != 0 && ((a ^ b) & 0x8000));
}

// The front pixel of the two planes at each of n positions: its colour through `lut` (the
// colours by the pixel's low 6 bits, 0 the backdrop) and its priority bit into prio.
void compose_segment(const std::uint8_t* px_a, const std::uint8_t* px_b, int n,
                     const std::uint32_t* lut, std::uint32_t* out, std::uint8_t* prio) {
    alignas(16) std::uint8_t front[segment_pixels];
    int i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi8(0x3F);
    const __m128i one = _mm_set1_epi8(1);
    for (; i + 16 <= n; i += 16) {
        const __m128i f = _mm_max_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px_a + i)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(px_b + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(prio + i),
                         _mm_and_si128(_mm_srli_epi16(f, 7), one));
        _mm_store_si128(reinterpret_cast<__m128i*>(front + i), _mm_and_si128(f, colour));
    }
#endif
    for (; i < n; ++i) {
        const std::uint8_t f = std::max(px_a[i], px_b[i]);
        prio[i] = static_cast<std::uint8_t>(f >> 7);
        front[i] = f & 0x3F;
    }
    // Eight lookups from one load (a loop of single lookups is vectorised into slow
    // emulated gathers).
    i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t f = load_le64(front + i);
        for (int k = 0; k < 8; ++k) out[i + k] = lut[(f >> (8 * k)) & 0xFF];
    }
    for (; i < n; ++i) out[i] = lut[front[i]];
}

// The colour table of the last CRAM seen, converted again only when CRAM changes.
struct ColourCache {
    bool valid;
    std::uint16_t cram[64];
    std::uint32_t argb[64];
};
ColourCache colour_cache{};

void load_colours(const VdpState* vdp) {
    if (!colour_cache.valid || std::memcmp(colour_cache.cram, vdp->cram, sizeof vdp->cram) != 0) {
        std::memcpy(colour_cache.cram, vdp->cram, sizeof vdp->cram);
        for (int i = 0; i < 64; ++i) colour_cache.argb[i] = scene_cram_argb(vdp->cram[i]);
        colour_cache.valid = true;
    }
    std::memcpy(scene.colours, colour_cache.argb, sizeof scene.colours);
}

int clamp_x(long long x, int width) {
    return static_cast<int>(std::clamp<long long>(x, 0, width));
}

}   // namespace

void scene_render_line(MachineState* machine, int line, const std::uint32_t* vdp_pixels,
                       int vdp_width, std::uint32_t* out, int width) {
    if (!machine || !out || width <= 0) return;
    const VdpState* vdp = &machine->vdp;
    const std::uint8_t* vram = vdp->vram;
    const std::uint8_t* regs = vdp->regs;

    // The line's colour table and its backdrop.
    load_colours(vdp);
    const std::uint32_t backdrop = scene.colours[regs[7] & 0x3F];
    // Line 0 starts a frame: the width, fresh check counters, the priority buffer, the
    // capture that matches the displayed sprite table and the title background.
    if (line == 0) {
        scene.width = width;
        scene.frame_width = width;
        scene.terrain_checks = scene.terrain_errors = 0;
        scene.background_checks = scene.background_errors = scene.background_unstreamed = 0;
        grow_priority(static_cast<std::size_t>(width));
        scene_capture_choose(vdp);
        scene.title_background = title_background_present(vdp);
    }

    // Where the rebuild cannot apply (another width, display off, shadow and highlight or
    // no priority buffer) the native line is centred on the backdrop.
    const bool display_on = (regs[1] & 0x40) != 0;
    if (vdp_width != 320 || !vdp_pixels || !display_on || (regs[12] & 0x0E) ||
        scene.priority_size < static_cast<std::size_t>(width)) {
        const std::uint32_t fill =
            (!display_on && vdp_pixels && vdp_width > 0) ? vdp_pixels[0] : backdrop;
        std::fill(out, out + width, fill);
        const int off = (width - vdp_width) / 2;
        if (off >= 0 && vdp_pixels && vdp_width > 0)
            std::memcpy(out + off, vdp_pixels,
                        static_cast<std::size_t>(std::min(vdp_width, width - off)) * 4);
        if (line == 0) {
            ++scene.fallback_frames;
            scene.native_x = off;
        }
        return;
    }

    // The line's horizontal scroll of both planes and their vertical scroll.
    const std::uint32_t hs_base = (static_cast<std::uint32_t>(regs[13]) * 1024) & 0xFFFF;
    const int hmode = regs[11] & 3;
    const int hindex = hmode == 0 ? 0 : hmode == 2 ? (line & ~7) : line;
    const std::uint32_t hs_addr = (hs_base + static_cast<std::uint32_t>(hindex) * 4) & 0xFFFF;
    const int hsA =
        s16(static_cast<std::uint16_t>(vram[hs_addr] << 8 | vram[(hs_addr + 1) & 0xFFFF]));
    const int hsB = s16(static_cast<std::uint16_t>(vram[(hs_addr + 2) & 0xFFFF] << 8 |
                                                   vram[(hs_addr + 3) & 0xFFFF]));
    const int vsA = vdp->vsram[0];
    const int vsB = vdp->vsram[1];

    // What the frame shows: a stage (unless a capture says otherwise), or the bonus stage.
    bool stage = scene_is_stage_mode();
    const bool captured = scene_capture.chosen_valid;
    if (captured && scene_capture.chosen.kind != scene_kind_level) stage = false;
    const bool bonus = captured && scene_capture.chosen.kind == scene_kind_bonus;

    // The camera x v the picture follows, the view's left edge L and the native picture's
    // offset in the output line.
    const int snapX = s16(scene_read_u16(camera_snapshot_of(scrl)));
    const int snapY = s16(scene_read_u16(camera_snapshot_of(camera_y)));
    int v, L, offset;
    if (stage) {
        v = snapX + ((-snapX - hsA - 512) & 0x3FF) - 512;
        if (line == 0) {
            scene.stage_width = scene_stage_width();
            scene.view_left = scene_view_left(v, width);
            scene.camera = v;
            ++scene.frames;
        }
        L = scene.view_left;
        offset = v - L;
    } else {
        v = s16(scene_read_u16(scrl));
        offset = (width - 320) / 2;
        L = v - offset;
        if (line == 0) {
            scene.view_left = L;
            scene.camera = v;
            ++scene.frames;
        }
    }
    if (line == 0) scene.native_x = offset;
    const int stage_w = scene.stage_width;

    // Plane A's level y, and the y the VDP's own plane A shows.
    int dA = (vsA - snapY) & 0x3FF;
    if (dA & 0x200) dA -= 0x400;
    const int yA = snapY + dA + line;
    const int yA_vdp = line + (vsA & 0x3FF);

    // Plane B comes from the background layout in a stage or behind the title, else from
    // the VDP's name table.
    const bool layout_b = (stage || scene.title_background) && !bonus;
    int yB, U = 0;
    if (layout_b) {
        const int snapBgY = s16(scene_read_u16(camera_snapshot_of(bg1_y)));
        yB = snapBgY + ((vsB - snapBgY - 512) & 0x3FF) + line - 512;
        U = background_wrap(yB);
    } else {
        yB = line + (vsB & 0x3FF);
    }
    const bool zone0 = stage && scene_read_u8(zone) == 0;
    const int b_origin = zone0 ? zone0_plane_b_origin(v, L, width, yB, hsB) : 0;
    const std::uint32_t baseA = (static_cast<std::uint32_t>(regs[2] & 0x38) << 10) & 0xFFFF;
    const std::uint32_t baseB = (static_cast<std::uint32_t>(regs[4] & 7) << 13) & 0xFFFF;
    const bool zone_nonzero = scene_read_u8(zone) != 0;
    int e = 0;   // the background x the game streams plane B from, for the check window
    if (layout_b && !zone_nonzero) {
        const int sw = s16(scene_read_u16(bg_split_y));
        e = (yB < sw ? s16(scene_read_u16(camera_snapshot_of(bg1_x)))
                     : s16(scene_read_u16(camera_snapshot_of(bg2_x)))) &
            ~0xF;
    }

    // Plane A: the foreground layout where the level is, in a stage; else the VDP's plane
    // A in the native picture's place (over the whole line in the bonus stage).
    PlaneLine plane_a;
    if (stage) {
        plane_a = layout_plane(yA, false);
        plane_a.origin = L;
        plane_a.from = clamp_x(-static_cast<long long>(L), width);
        plane_a.to = std::max(plane_a.from, clamp_x(static_cast<long long>(stage_w) - L, width));
    } else {
        plane_a = table_plane(vdp, baseA, yA_vdp);
        plane_a.origin = -offset - hsA;
        plane_a.from = bonus ? 0 : clamp_x(offset, width);
        plane_a.to = bonus ? width : clamp_x(static_cast<long long>(offset) + 320, width);
    }
    plane_a.layer = 0x40;
    // Plane B over the whole line, from the background layout or the VDP's plane B.
    PlaneLine plane_b = layout_b ? layout_plane(yB, true) : table_plane(vdp, baseB, yB);
    plane_b.origin = zone0 ? b_origin : -offset - hsB;
    plane_b.from = 0;
    plane_b.to = width;
    plane_b.wrap = U;

    // The colour of each front pixel byte's low 6 bits; 0 only where both are transparent.
    std::uint32_t lut[64];
    std::memcpy(lut, scene.colours, sizeof lut);
    lut[0] = backdrop;

    // The VDP's name tables at the checks' y.
    const PlaneLine native_a = table_plane(vdp, baseA, yA_vdp);
    const PlaneLine native_b = table_plane(vdp, baseB, yB);
    RowMemo native_rows_a{vram, yA, false, 0, 0};   // the terrain checks compare at yA
    RowMemo native_rows_b{vram, yB, false, 0, 0};
    const int check_from = clamp_x(offset, width);
    const int check_to = clamp_x(static_cast<long long>(offset) + 320, width);
    std::uint32_t terrain_checks = 0, terrain_errors = 0;
    std::uint32_t background_checks = 0, background_errors = 0, background_unstreamed = 0;

    std::uint8_t* prio = scene.priority;
    alignas(16) std::uint8_t px_a[segment_pixels];
    alignas(16) std::uint8_t px_b[segment_pixels];
    PlaneCells cells_a, cells_b;
    for (int x0 = 0; x0 < width; x0 += segment_pixels) {
        const int n_px = std::min(segment_pixels, width - x0);
        const int x1 = x0 + n_px;
        fill_plane(plane_a, vram, x0, x1, px_a, cells_a);
        fill_plane(plane_b, vram, x0, x1, px_b, cells_b);
        compose_segment(px_a, px_b, n_px, lut, out + x0, prio + x0);

        // At each eighth output pixel of the native picture: the rebuilt planes' pattern
        // rows against the VDP's.
        if (!stage && !layout_b) continue;
        for (int x = (std::max(x0, check_from) + 7) & ~7; x < std::min(x1, check_to); x += 8) {
            const int n = x - offset;
            if (stage) {
                const std::uint16_t native = table_pattern(native_a, n - hsA);
                ++terrain_checks;
                std::uint16_t layout = 0;   // no level there
                std::uint64_t row;
                if (x >= cells_a.from && x < cells_a.to) {
                    const int c = cells_a.index(plane_a, x);
                    layout = cells_a.pattern[c];
                    row = cells_a.row[c];
                } else {
                    row = scene_pattern_row(vram, 0, yA);
                }
                if (rows_differ(layout, row, native, native_rows_a)) ++terrain_errors;
            }
            if (layout_b) {
                const int k = n - hsB;
                if (zone_nonzero || (k >= std::max(0, e - 16) && k < e + 320)) {
                    // Outside zone 0 plane B's source x at x is k; zone 0's parallax differs.
                    std::uint16_t lp;
                    std::uint64_t row;
                    if (zone0) {
                        lp = layout_pattern(plane_b, U > 0 ? positive_mod(k, U) : k);
                        row = scene_pattern_row(vram, lp, yB);
                    } else {
                        const int c = cells_b.index(plane_b, x);
                        lp = cells_b.pattern[c];
                        row = cells_b.row[c];
                    }
                    const std::uint16_t np = table_pattern(native_b, k);
                    ++background_checks;
                    if (rows_differ(lp, row, np, native_rows_b)) ++background_errors;
                } else {
                    ++background_unstreamed;
                }
            }
        }
    }
    scene.terrain_checks += terrain_checks;
    scene.terrain_errors += terrain_errors;
    scene.background_checks += background_checks;
    scene.background_errors += background_errors;
    scene.background_unstreamed += background_unstreamed;

    // Sprites: the chosen capture over the whole line, or the console's own line in the
    // native picture's place.
    if (stage || bonus) {
        if (captured) {
            scene_draw_captured_sprites(vdp, line, out, width, offset, scene.colours);
        } else {
            const int from = std::max(0, -offset);
            const int to = std::min(320, width - offset);
            for (int i = from; i < to; ++i) out[offset + i] = vdp_pixels[i];
        }
    } else if (offset >= 0) {
        const int count = std::min(320, width - offset);
        if (count > 0) std::memcpy(out + offset, vdp_pixels, static_cast<std::size_t>(count) * 4);
    }
}

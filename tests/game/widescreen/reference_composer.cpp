// reference_composer.cpp — a slow model of the widened line, written from the composer's
// rules and from nothing of the composer's code: it reads game memory, VRAM and the VDP
// registers itself and works out every output pixel on its own, one pixel at a time, with
// no table, cache or run. The comparison tests hold the program's composer to it, pixel
// for pixel and counter for counter.
//
// The only code it shares with the program is the frame capture's choice of the capture
// for the displayed frame (scene_capture_choose, tested on its own), whose result both
// composers use; the captured sprites are drawn here by the model's own loop.
#include "reference_composer.h"
#include "game_ram.h"   // layout_rows, chunk_buffer, block_buffer, game_mode, ...
#include "objects/obj_record.h"

#include <cstdlib>

#include "m68k_memory.h"
#include "machine.h"
#include "vdp.h"
#include "widescreen/frame_capture.h"
#include "widescreen/scene_renderer.h"

namespace reference_composer {

namespace {

// ---- Memory as the 68000 sees it, and the VDP's memories ------------------------------------

// A byte of the 68000's map: the ROM window below $80000, work RAM from $FF0000, else 0.
unsigned mem8(std::uint32_t address) {
    const std::uint32_t a = address % 0x1000000u;
    if (a < 0x80000u) return a < m68k_rom_image_capacity ? m68k_rom_image[a] : 0u;
    if (a >= 0xFF0000u) return m68k_work_ram[a - 0xFF0000u];
    return 0u;
}
unsigned mem16(std::uint32_t address) {
    return mem8(address) * 256u + mem8(address + 1);
}
int signed16(unsigned word) {
    return word >= 0x8000u ? static_cast<int>(word) - 0x10000 : static_cast<int>(word);
}

unsigned vram16(const VdpState& vdp, unsigned address) {
    return vdp.vram[address % 0x10000u] * 256u + vdp.vram[(address + 1) % 0x10000u];
}

// Floor division and the remainder that goes with it, for negative coordinates.
int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int floor_mod(int a, int b) {
    return a - floor_div(a, b) * b;
}

// ---- Patterns ------------------------------------------------------------------------------

struct Word {   // a pattern word taken apart
    unsigned tile, palette;
    bool priority, hflip, vflip;
};
Word word_of(unsigned w) {
    return {w % 2048u, (w / 8192u) % 4u, (w & 0x8000u) != 0, (w & 0x0800u) != 0,
            (w & 0x1000u) != 0};
}

// The colour index (palette x 16 + colour, 0 transparent) of a pattern at level or plane
// position (x, y): the pixel (x mod 8, y mod 8) of the tile, mirrored by the flips.
unsigned tile_pixel(const VdpState& vdp, unsigned w, int x, int y) {
    const Word p = word_of(w);
    int col = floor_mod(x, 8), row = floor_mod(y, 8);
    if (p.hflip) col = 7 - col;
    if (p.vflip) row = 7 - row;
    const unsigned byte = vdp.vram[(p.tile * 32u + static_cast<unsigned>(row) * 4u +
                                    static_cast<unsigned>(col) / 2u) %
                                   0x10000u];
    const unsigned colour = col % 2 == 0 ? byte / 16u : byte % 16u;
    return colour == 0 ? 0u : p.palette * 16u + colour;
}

// Two pattern words show different things on row y: some pixel differs in colour index, or
// a visible pixel in priority.
bool rows_differ(const VdpState& vdp, unsigned a, unsigned b, int y) {
    if (a == b) return false;
    for (int c = 0; c < 8; ++c) {
        const unsigned pa = tile_pixel(vdp, a, c, y), pb = tile_pixel(vdp, b, c, y);
        if (pa != pb) return true;
        if (pa != 0 && word_of(a).priority != word_of(b).priority) return true;
    }
    return false;
}

// ---- The level as the game keeps it -------------------------------------------------------

// The chunk id under level position (x, y) in the foreground or background half.
unsigned chunk_at(int x, int y, bool background) {
    const unsigned row = static_cast<unsigned>(floor_mod(floor_div(y, 256), 8));
    const unsigned col = static_cast<unsigned>(floor_div(x, 256)) + (background ? 64u : 0u);
    return mem8(layout_rows + row * 128u + col);
}

// The pattern word the level shows at (x, y): chunk, block, quadrant, flips.
unsigned level_word(int x, int y, bool background) {
    if (x < 0 || x >= 0x4000) return 0;
    const unsigned chunk = chunk_at(x, y, background);
    unsigned block = 0;
    if (chunk != 0)
        block = mem16(chunk_buffer + (chunk - 1u) * 512u +
                      static_cast<unsigned>(floor_mod(y, 256) / 16) * 32u +
                      static_cast<unsigned>(floor_mod(x, 256) / 16) * 2u);
    const unsigned flip_x = (block / 2048u) % 2u, flip_y = (block / 4096u) % 2u;
    const unsigned quad_x = flip_x ^ static_cast<unsigned>(floor_mod(x, 16) / 8);
    const unsigned quad_y = flip_y ^ static_cast<unsigned>(floor_mod(y, 16) / 8);
    const unsigned word = mem16(block_buffer + (block % 1024u) * 8u + quad_y * 4u + quad_x * 2u);
    return word ^ (block & 0x1800u);
}

// The level's width: 256 x (1 + the last foreground column with a chunk in any row).
int level_width() {
    for (int c = 63; c >= 0; --c)
        for (unsigned r = 0; r < 8; ++r)
            if (mem8(layout_rows + r * 128u + static_cast<unsigned>(c)) != 0) return 256 * (c + 1);
    return 256;
}

// The background row's wrap width: 256 x (1 + its last column with a chunk), 0 when empty.
int background_width(int y) {
    const unsigned row = static_cast<unsigned>(floor_mod(floor_div(y, 256), 8));
    for (int c = 63; c >= 0; --c)
        if (mem8(layout_rows + row * 128u + 64u + static_cast<unsigned>(c)) != 0)
            return 256 * (c + 1);
    return 0;
}

// ---- The VDP's planes ----------------------------------------------------------------------

int plane_size(unsigned bits) {
    return bits == 1 ? 64 : bits == 3 ? 128 : 32;
}

// The name-table word of the plane at base for plane position (x, y), wrapped to the
// plane's size.
unsigned plane_word(const VdpState& vdp, unsigned base, int x, int y) {
    const int w = plane_size(vdp.regs[16] % 4u), h = plane_size((vdp.regs[16] / 16u) % 4u);
    const int col = floor_mod(floor_div(x, 8), w), row = floor_mod(floor_div(y, 8), h);
    return vram16(vdp, base + static_cast<unsigned>(row * w + col) * 2u);
}

// ---- The scene ---------------------------------------------------------------------------

bool level_scene() {
    const unsigned m = mem8(game_mode) % 128u;
    return (m == 8 || m == 12 || m == 16) && mem8(obj0 + obj_id) == 1;
}

int view_left_of(int camera, int width) {
    const int d = level_width() - width;
    if (d < 0) return d / 2;
    int left = camera - (width - 320) / 2;
    if (left < 0) left = 0;
    return left < d ? left : d;
}

bool title_shows_background(const VdpState& vdp) {
    if (mem8(obj_slot_addr(1) + obj_id) != 0x0E) return false;
    if (mem8(layout_rows + 64) == 0) return false;
    const unsigned base = (vdp.regs[4] * 8192u) % 0x10000u;
    for (unsigned i = 0; i < 4096; i += 2)
        if (vram16(vdp, base + i) % 2048u != 0) return true;
    return false;
}

std::uint32_t argb(unsigned cram) {
    static const unsigned level[8] = {0, 49, 87, 119, 146, 174, 206, 255};
    const unsigned r = level[(cram / 2u) % 8u], g = level[(cram / 32u) % 8u],
                   b = level[(cram / 512u) % 8u];
    return 0xFF000000u + r * 65536u + g * 256u + b;
}

// The chosen capture's sprites over one output line: the first record to reach a pixel
// takes it; a drawn pixel covers a prioritised plane pixel only when the record is
// screen-anchored or has priority itself.
void draw_sprites(const VdpState& vdp, int line, std::uint32_t* out, int width, int offset) {
    const SceneCapture& cap = scene_capture.chosen;
    std::uint8_t* prio = scene.priority;
    for (std::uint32_t i = 0; i < cap.count; ++i) {
        const SceneSprite& s = cap.sprites[i];
        const int tiles_down = s.size % 4 + 1, tiles_across = (s.size / 4) % 4 + 1;
        if (line < s.y || line >= s.y + tiles_down * 8) continue;
        const Word p = word_of(s.pattern);
        int r = line - s.y;
        if (p.vflip) r = tiles_down * 8 - 1 - r;
        for (int j = 0; j < tiles_across * 8; ++j) {
            const int x = s.x + j + (s.anchored ? 0 : offset);
            if (x < 0 || x >= width || (prio[x] & 2) != 0) continue;
            const int cj = p.hflip ? tiles_across * 8 - 1 - j : j;
            const unsigned tile =
                (p.tile + static_cast<unsigned>(r / 8 + tiles_down * (cj / 8))) % 2048u;
            const unsigned colour = tile_pixel(vdp, tile + (s.pattern & 0xE000u), cj % 8, r % 8);
            if (colour == 0) continue;
            prio[x] |= 2;
            if (s.anchored || p.priority || (prio[x] & 1) == 0) out[x] = scene.colours[colour];
        }
    }
}

void copy_native(std::uint32_t* out, int width, const std::uint32_t* native, int count,
                 int offset) {
    for (int i = 0; i < count; ++i)
        if (offset + i >= 0 && offset + i < width) out[offset + i] = native[i];
}

}   // namespace

void reference_render_line(MachineState* machine, int line, const std::uint32_t* vdp_pixels,
                           int vdp_width, std::uint32_t* out, int width) {
    if (!machine || !out || width <= 0) return;
    const VdpState& vdp = machine->vdp;
    const std::uint8_t* reg = vdp.regs;

    for (int i = 0; i < 64; ++i) scene.colours[i] = argb(vdp.cram[i]);
    const std::uint32_t backdrop = scene.colours[reg[7] % 64u];

    if (line == 0) {
        scene.width = scene.frame_width = width;
        scene.terrain_checks = scene.terrain_errors = 0;
        scene.background_checks = scene.background_errors = scene.background_unstreamed = 0;
        if (scene.priority_size < static_cast<std::size_t>(width)) {
            void* grown = std::realloc(scene.priority, static_cast<std::size_t>(width));
            if (grown) {
                scene.priority = static_cast<std::uint8_t*>(grown);
                scene.priority_size = static_cast<std::size_t>(width);
            }
        }
        scene_capture_choose(&vdp);
        scene.title_background = title_shows_background(vdp);
    }

    const bool display = (reg[1] & 0x40) != 0;
    if (vdp_width != 320 || !vdp_pixels || !display || (reg[12] & 0x0E) != 0 ||
        scene.priority_size < static_cast<std::size_t>(width)) {
        const std::uint32_t fill =
            !display && vdp_pixels && vdp_width > 0 ? vdp_pixels[0] : backdrop;
        for (int x = 0; x < width; ++x) out[x] = fill;
        const int at = (width - vdp_width) / 2;
        if (at >= 0 && vdp_pixels) copy_native(out, width, vdp_pixels, vdp_width, at);
        if (line == 0) {
            ++scene.fallback_frames;
            scene.native_x = at;
        }
        return;
    }

    // This line's scroll values.
    const unsigned hscroll = (reg[13] * 1024u) % 0x10000u;
    int entry = line;
    if (reg[11] % 4u == 0) entry = 0;
    if (reg[11] % 4u == 2) entry = line - line % 8;
    const int hsA = signed16(vram16(vdp, hscroll + static_cast<unsigned>(entry) * 4u));
    const int hsB = signed16(vram16(vdp, hscroll + static_cast<unsigned>(entry) * 4u + 2u));
    const int vsA = vdp.vsram[0], vsB = vdp.vsram[1];

    const bool chosen = scene_capture.chosen_valid;
    const bool stage = level_scene() && !(chosen && scene_capture.chosen.kind != scene_kind_level);
    const bool bonus = chosen && scene_capture.chosen.kind == scene_kind_bonus;

    const int snap_x = signed16(mem16(camera_snapshot));
    const int snap_y = signed16(mem16(camera_snapshot + 4));
    const int snap_bg_y = signed16(mem16(camera_snapshot + 12));
    int v, left, offset;
    if (stage) {
        v = snap_x + floor_mod(-snap_x - hsA - 512, 1024) - 512;
        if (line == 0) {
            scene.stage_width = level_width();
            scene.view_left = view_left_of(v, width);
            scene.camera = v;
            ++scene.frames;
        }
        left = scene.view_left;
        offset = v - left;
    } else {
        v = signed16(mem16(scrl));
        offset = (width - 320) / 2;
        left = v - offset;
        if (line == 0) {
            scene.view_left = left;
            scene.camera = v;
            ++scene.frames;
        }
    }
    if (line == 0) scene.native_x = offset;

    // Plane A's level y from the snapshot and the VDP's scroll, within 512 lines of it.
    int dy = floor_mod(vsA - snap_y, 1024);
    if (dy >= 512) dy -= 1024;
    const int level_y = snap_y + dy + line;
    const int plane_a_y = line + vsA % 1024;
    const unsigned base_a = (reg[2] & 0x38u) * 1024u % 0x10000u;
    const unsigned base_b = (reg[4] & 7u) * 8192u % 0x10000u;

    const bool level_b = (stage || scene.title_background) && !bonus;
    const int y_b = level_b ? snap_bg_y + floor_mod(vsB - snap_bg_y - 512, 1024) + line - 512
                            : line + vsB % 1024;
    const int wrap = level_b ? background_width(y_b) : 0;
    const unsigned zone_byte = mem8(zone);

    // Zone 0's parallax: the background's x for output x 0.
    int parallax = 0;
    if (stage && zone_byte == 0) {
        const long long e = left + (width - 320) / 2;
        long long l, h;
        if (y_b > 111) {
            l = v / 2;
            h = e / 2;
            if (y_b > 151) {
                l += ((y_b - 152) * (((v - l - 512) * 256) / 104)) >> 8;
                h += ((y_b - 152) * (((e - h - 512) * 256) / 104)) >> 8;
            }
        } else {
            l = v * 3LL / 8;
            h = e * 3LL / 8;
        }
        parallax = static_cast<int>(h - l - (width - 320) / 2 - hsB);
    }
    // Where the game streams the background from, for the background checks.
    int stream_x = 0;
    if (level_b && zone_byte == 0)
        stream_x = signed16(mem16(y_b < signed16(mem16(bg_split_y)) ? camera_snapshot + 8
                                                                    : camera_snapshot + 16)) &
                   ~0xF;
    const int width_a = scene.stage_width;

    for (int x = 0; x < width; ++x) {
        const int n = x - offset;
        unsigned word_a = 0, c_a = 0;
        const int world_x = left + x;
        if (stage) {
            if (world_x >= 0 && world_x < width_a) {
                word_a = level_word(world_x, level_y, false);
                c_a = tile_pixel(vdp, word_a, world_x, level_y);
            }
        } else if (bonus || (n >= 0 && n < 320)) {
            word_a = plane_word(vdp, base_a, n - hsA, plane_a_y);
            c_a = tile_pixel(vdp, word_a, n - hsA, plane_a_y);
        }
        int x_b = stage && zone_byte == 0 ? parallax + x : n - hsB;
        if (wrap > 0) x_b = floor_mod(x_b, wrap);
        const unsigned word_b =
            level_b ? level_word(x_b, y_b, true) : plane_word(vdp, base_b, x_b, y_b);
        const unsigned c_b = tile_pixel(vdp, word_b, x_b, y_b);

        const bool a_high = c_a != 0 && word_of(word_a).priority;
        const bool b_high = c_b != 0 && word_of(word_b).priority;
        scene.priority[x] = a_high || b_high ? 1 : 0;
        unsigned c = c_a != 0 ? c_a : c_b;
        if (!a_high && b_high) c = c_b;
        out[x] = c != 0 ? scene.colours[c] : backdrop;

        if (x % 8 != 0 || n < 0 || n >= 320) continue;
        if (stage) {
            ++scene.terrain_checks;
            const unsigned shown = plane_word(vdp, base_a, n - hsA, plane_a_y);
            if (rows_differ(vdp, world_x >= 0 && world_x < width_a ? word_a : 0u, shown, level_y))
                ++scene.terrain_errors;
        }
        if (level_b) {
            const int k = n - hsB;
            const int lo = stream_x - 16 > 0 ? stream_x - 16 : 0;
            if (zone_byte != 0 || (k >= lo && k < stream_x + 320)) {
                ++scene.background_checks;
                const int kl = wrap > 0 ? floor_mod(k, wrap) : k;
                if (rows_differ(vdp, level_word(kl, y_b, true), plane_word(vdp, base_b, k, y_b),
                                y_b))
                    ++scene.background_errors;
            } else {
                ++scene.background_unstreamed;
            }
        }
    }

    if (stage || bonus) {
        if (chosen)
            draw_sprites(vdp, line, out, width, offset);
        else
            copy_native(out, width, vdp_pixels, 320, offset);
    } else if (offset >= 0) {
        copy_native(out, width, vdp_pixels, 320, offset);
    }
}

}   // namespace reference_composer

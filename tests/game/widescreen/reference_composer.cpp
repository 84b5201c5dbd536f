// reference_composer.cpp — the widescreen line composer as it was before its fast path: a
// pixel at a time, every pattern looked up again for each pixel. The comparison tests hold
// the program's composer to it, pixel for pixel and counter for counter.
#include "reference_composer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "m68k_memory.h"
#include "machine.h"
#include "objects/obj.h"
#include "system/system_ram.h"
#include "vdp.h"
#include "widescreen/frame_capture.h"
#include "widescreen/scene_renderer.h"

namespace {

int s16(std::uint16_t v) {
    return static_cast<std::int16_t>(v);
}

// Plane size in cells for register 16's two-bit field: 1 = 64, 3 = 128, else 32.
int plane_cells(unsigned bits) {
    return bits == 1 ? 64 : bits == 3 ? 128 : 32;
}

int positive_mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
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

std::uint16_t layout_pattern(int x, int y, bool background) {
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

std::uint16_t nametable_entry(const VdpState* vdp, std::uint32_t base, int x, int y) {
    const int w = plane_cells(vdp->regs[16] & 3);
    const int h = plane_cells((vdp->regs[16] >> 4) & 3);
    const int col = (x >> 3) & (w - 1);
    const int row = (y >> 3) & (h - 1);
    const std::uint32_t a = (base + static_cast<std::uint32_t>(row * w + col) * 2) & 0xFFFF;
    return static_cast<std::uint16_t>(vdp->vram[a] << 8 | vdp->vram[(a + 1) & 0xFFFF]);
}

std::uint8_t sprite_pixel(const std::uint8_t* vram, std::uint16_t p, int x, int y) {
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

std::uint8_t pattern_pixel(const std::uint8_t* vram, std::uint16_t p, int x, int y) {
    return sprite_pixel(vram, p, x, y);
}

// Compares the 8 pixels of row y of both patterns (x only names the position checked).
int pattern_mismatch(const std::uint8_t* vram, std::uint16_t a, std::uint16_t b, int, int y) {
    if (a == b) return 0;
    for (int c = 0; c < 8; ++c) {
        const std::uint8_t pa = sprite_pixel(vram, a, c, y);
        const std::uint8_t pb = sprite_pixel(vram, b, c, y);
        if (pa != pb) return 1;
        if (pa && ((a ^ b) & 0x8000)) return 1;
    }
    return 0;
}

void draw_captured_sprites(const VdpState* vdp, int line, std::uint32_t* row, int width, int offset,
                           const std::uint32_t* colours) {
    const SceneCapture& cap = scene_capture.chosen;
    std::uint8_t* prio = scene.priority;
    if (!prio || scene.priority_size < static_cast<std::size_t>(width)) return;
    for (std::uint32_t i = 0; i < cap.count; ++i) {
        const SceneSprite& s = cap.sprites[i];
        const int hp = ((s.size & 3) + 1) * 8;
        const int wp = (((s.size >> 2) & 3) + 1) * 8;
        if (line < s.y || line >= s.y + hp) continue;
        int r = line - s.y;
        if (s.pattern & 0x1000) r = hp - 1 - r;
        const bool xflip = s.pattern & 0x0800;
        const bool pri = s.pattern & 0x8000;
        for (int j = 0; j < wp; ++j) {
            const int ox = s.x + j + (s.anchored ? 0 : offset);
            if (ox < 0 || ox >= width || (prio[ox] & 2)) continue;
            const int cj = xflip ? wp - 1 - j : j;
            const std::uint16_t tile = static_cast<std::uint16_t>(
                ((s.pattern + r / 8 + (hp / 8) * (cj / 8)) & 0x7FF) | (s.pattern & 0xE000));
            const std::uint8_t colour = sprite_pixel(vdp->vram, tile, cj, r);
            if (!colour) continue;
            prio[ox] |= 2;
            if (s.anchored || pri || !(prio[ox] & 1)) row[ox] = colours[colour];
        }
    }
}

}   // namespace

void reference_render_line(MachineState* machine, int line, const std::uint32_t* vdp_pixels,
                           int vdp_width, std::uint32_t* out, int width) {
    if (!machine || !out || width <= 0) return;
    const VdpState* vdp = &machine->vdp;
    const std::uint8_t* vram = vdp->vram;
    const std::uint8_t* regs = vdp->regs;

    // The line's colour table and its backdrop.
    for (int i = 0; i < 64; ++i) scene.colours[i] = scene_cram_argb(vdp->cram[i]);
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

    // Every output pixel: both planes, their priorities, and at each eighth pixel of the
    // native picture the comparison of the rebuilt planes with the VDP's.
    std::uint8_t* prio = scene.priority;
    for (int x = 0; x < width; ++x) {
        const int n = x - offset;
        std::uint16_t pa = 0;
        std::uint8_t cA = 0;
        int xA = 0;
        if (stage) {
            xA = L + x;
            if (xA >= 0 && xA < stage_w) {
                pa = layout_pattern(xA, yA, false);
                cA = pattern_pixel(vram, pa, xA, yA);
            }
        } else if (bonus || (n >= 0 && n < 320)) {
            const int px = n - hsA;
            pa = nametable_entry(vdp, baseA, px, yA_vdp);
            cA = pattern_pixel(vram, pa, px, yA_vdp);
        }
        int xb = zone0 ? b_origin + x : n - hsB;
        if (U > 0) xb = positive_mod(xb, U);
        std::uint16_t pb;
        if (layout_b)
            pb = layout_pattern(xb, yB, true);
        else
            pb = nametable_entry(vdp, baseB, xb, yB);
        const std::uint8_t cB = pattern_pixel(vram, pb, xb, yB);

        const bool a_pri = cA && (pa & 0x8000);
        const bool b_pri = cB && (pb & 0x8000);
        prio[x] = (a_pri || b_pri) ? 1 : 0;
        std::uint32_t colour;
        if (a_pri)
            colour = scene.colours[cA];
        else if (b_pri)
            colour = scene.colours[cB];
        else if (cA)
            colour = scene.colours[cA];
        else if (cB)
            colour = scene.colours[cB];
        else
            colour = backdrop;
        out[x] = colour;

        if ((x & 7) == 0 && n >= 0 && n < 320) {
            if (stage) {
                const std::uint16_t native = nametable_entry(vdp, baseA, n - hsA, yA_vdp);
                ++scene.terrain_checks;
                const std::uint16_t layout = (xA >= 0 && xA < stage_w) ? pa : 0;
                if (pattern_mismatch(vram, layout, native, xA, yA)) ++scene.terrain_errors;
            }
            if (layout_b) {
                const int k = n - hsB;
                if (zone_nonzero || (k >= std::max(0, e - 16) && k < e + 320)) {
                    const int kl = U > 0 ? positive_mod(k, U) : k;
                    const std::uint16_t lp = layout_pattern(kl, yB, true);
                    const std::uint16_t np = nametable_entry(vdp, baseB, k, yB);
                    ++scene.background_checks;
                    if (pattern_mismatch(vram, lp, np, kl, yB)) ++scene.background_errors;
                } else {
                    ++scene.background_unstreamed;
                }
            }
        }
    }

    // Sprites: the chosen capture over the whole line, or the console's own line in the
    // native picture's place.
    if (stage || bonus) {
        if (captured) {
            draw_captured_sprites(vdp, line, out, width, offset, scene.colours);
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

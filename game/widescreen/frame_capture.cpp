// The scene renderer's frame capture: sprite records of the displayed objects, rings,
// sparkles and bonus-stage cells, the three capture slots and the drawing of the chosen one.
#include "widescreen/frame_capture.h"
#include "game_ram.h"   // scrl, camera_y, bg1_x, bg3_x, ...
#include "objects/obj_record.h"

#include <cstring>

#include "bus.h"
#include "bytes.h"
#include "m68k_memory.h"
#include "objects/obj.h"
#include "system/services.h"
#include "system/system_ram.h"
#include "vdp.h"
#include "widescreen/scene_renderer.h"

SceneCaptureState scene_capture{};

namespace {

// Ring-group spacing (dx, dy) by variant / 16.
constexpr std::int8_t ring_spacing_table[16][2] = {
    {16, 0},  {24, 0},   {32, 0},   {0, 16},   {0, 24}, {0, 32},  {16, 16}, {24, 24},
    {32, 32}, {-16, 16}, {-24, 24}, {-32, 32}, {16, 8}, {24, 16}, {-16, 8}, {-24, 16}};

int s8(std::uint8_t v) {
    return static_cast<std::int8_t>(v);
}

// The output width the capture works with (320 until the renderer has chosen one).
int capture_width() {
    return scene.width >= 320 ? scene.width : 320;
}

}   // namespace

void scene_capture_reset() {
    scene_capture.work_count = 0;
    scene_capture.work_kind = scene_kind_other;
    scene_capture.inside_count = 0;
    for (SceneCapture& c : scene_capture.slots) {
        c.count = 0;
        c.id = 0;
        c.kind = scene_kind_other;
    }
    scene_capture.capture_id = 0;
    scene_capture.clock = 0;
    scene_capture.chosen_valid = false;
    scene_capture.chosen.count = 0;
    std::memset(scene_capture.sparkles, 0, sizeof scene_capture.sparkles);
    scene_capture.sparkle_next = 0;
}

int scene_ring_count(std::uint8_t variant) {
    const int n = variant & 7;
    return n == 7 ? 7 : n + 1;
}

void scene_ring_position(int x, std::uint16_t y, std::uint8_t variant, int k, int* rx, int* ry) {
    const std::int8_t* d = ring_spacing_table[variant >> 4];
    *rx = x + k * d[0];
    *ry = (y & 0xFFF) + k * d[1];
}

void scene_capture_mapping(std::uint32_t mapping, std::uint8_t frame, std::uint16_t base,
                           std::uint8_t flags, int x, int y, bool anchored, bool single) {
    std::uint32_t p = mapping;
    int count = 1;
    if (!single) {
        p = mapping +
            static_cast<std::uint32_t>(s16(scene_read_u16(mapping + (frame & 0x7Fu) * 2)));
        count = scene_read_u8(p);   // the frame's piece count
        ++p;
    }
    const bool xflip = flags & (1u << draw_flag_xflip);
    const bool yflip = flags & (1u << draw_flag_yflip);
    for (int i = 0; i < count; ++i, p += piece_record_size) {
        if (scene_capture.work_count >= scene_sprite_max) return;
        int yo = s8(scene_read_u8(p + piece_y));
        const std::uint8_t size = scene_read_u8(p + piece_size);
        const std::uint16_t pat = scene_read_u16(p + piece_pattern);
        const int xo = s8(scene_read_u8(p + piece_x));
        const int hp = ((size & 3) + 1) * 8;
        const int wp = (((size >> 2) & 3) + 1) * 8;
        if (yflip) yo = -yo - hp;
        if (!(y + yo < 224 && y + yo + hp > 0)) continue;
        SceneSprite& s = scene_capture.work[scene_capture.work_count++];
        s.x = xflip ? x - xo - wp : x + xo;
        s.y = y + yo;
        s.pattern =
            static_cast<std::uint16_t>((base + pat) ^ (xflip ? 0x800 : 0) ^ (yflip ? 0x1000 : 0));
        s.size = size & 0xF;
        s.anchored = anchored ? 1 : 0;
    }
}

void scene_capture_objects() {
    SceneCaptureState& c = scene_capture;
    c.work_count = 0;
    c.inside_count = 0;
    ++c.clock;
    const bool stage = scene_is_stage_mode();
    c.work_kind = stage ? scene_kind_level
                        : (scene_read_u8(obj0 + obj_id) == obj_id_bonus_player ? scene_kind_bonus
                                                                               : scene_kind_other);
    const int width = capture_width();
    const int f = s16(scene_read_u16(scrl));
    const int h = stage ? scene_view_left(f, width) : f - (width - 320) / 2;
    const int cam_y = s16(scene_read_u16(camera_y));

    for (std::uint32_t level = 0; level < display_queue_levels; ++level) {
        const std::uint32_t lb = display_queue + level * display_queue_level_size;
        std::uint32_t used = scene_read_u16(lb);
        if (used >= 2) {
            if (used > display_queue_full) used = display_queue_full;
            for (std::uint32_t i = 0; i < used; i += 2) {
                const std::uint32_t obj = work_area | scene_read_u16(lb + 2 + i);
                if (obj < obj_table || obj >= obj_table_end) continue;
                const std::uint8_t id = scene_read_u8(obj + obj_id);
                if (!id) continue;
                const std::uint8_t flags = scene_read_u8(obj + obj_draw_flags);
                const int frame_sel = flags & draw_flags_frame_mask;
                int sx, sy;
                if (frame_sel) {   // camera coordinates: which camera pair by the frame bits
                    const std::uint32_t pair = frame_sel == 4   ? scrl
                                               : frame_sel == 8 ? bg1_x
                                                                : bg3_x;
                    sx = s16(scene_read_u16(obj + obj_x)) - s16(scene_read_u16(pair));
                    sy = s16(scene_read_u16(obj + obj_y)) - s16(scene_read_u16(pair + 4));
                    const int dw = scene_read_u8(obj + obj_draw_width);
                    if (sx + dw < h - f || sx - dw >= width + h - f) continue;
                    if (flags & (1u << draw_flag_clip_height)) {
                        const int hh = scene_read_u8(obj + obj_half_height);
                        if (sy + hh < 0 || sy - hh > 223) continue;
                    } else if (sy < -32 || sy > 255) {
                        continue;
                    }
                    if (c.inside_count < scene_inside_max) c.inside[c.inside_count++] = obj;
                } else {
                    sx = s16(scene_read_u16(obj + obj_x)) - 128;   // sprite-table coordinates
                    sy = s16(scene_read_u16(obj + obj_screen_y)) - 128;
                }
                scene_capture_mapping(
                    scene_read_u32(obj + obj_sprite_map), scene_read_u8(obj + obj_map_frame),
                    scene_read_u16(obj + obj_tile_base), flags, sx, sy, id == obj_id_hud_sprite,
                    (flags & (1u << draw_flag_single_piece)) != 0);
            }
        }
        if (level == 2 && stage) {   // the rings the renderer draws itself, and their sparkles
            const std::uint8_t ring_frame = scene_read_u8(sync_anim1_frame) & 3;
            for (std::uint32_t p = 0; p < scene.placement_count; ++p) {
                const ScenePlacement& pl = scene.placements[p];
                if (pl.id != obj_id_ring) continue;
                const std::uint8_t got = scene_read_u8(respawn_bytes + pl.respawn);
                const int n = scene_ring_count(pl.variant);
                for (int k = 0; k < n; ++k) {
                    if (got & (1u << k)) continue;
                    int rx, ry;
                    scene_ring_position(pl.x, pl.y, pl.variant, k, &rx, &ry);
                    if (rx < h - 16 || rx >= h + width + 16) continue;
                    scene_capture_mapping(ring_sprite_map, ring_frame, ring_tile_base, 0, rx - f,
                                          ry - cam_y, false, false);
                }
            }
            for (const SceneSparkle& s : c.sparkles) {
                if (!s.stamp) continue;
                const std::uint32_t age = c.clock - s.stamp;
                if (age >= 24) continue;
                scene_capture_mapping(ring_sprite_map, static_cast<std::uint8_t>(age / 6 + 4),
                                      ring_tile_base, 0, s.x - f, s.y - cam_y, false, false);
            }
        }
    }
}

void scene_capture_rotating_blocks() {
    scene_capture.work_kind = scene_kind_bonus;
    const std::uint32_t a = scene_read_u8(bonus_angle) & 0xFC;
    const long long s = s16(scene_read_u16(sine_table + a * 2));
    const long long c = s16(scene_read_u16(sine_table + ((a + 64) & 0xFF) * 2));
    const int width = capture_width();
    const int left = -(width - 320) / 2 - 32;
    const int right = (width - 320) / 2 + 352;
    const int cam_x = s16(scene_read_u16(scrl));
    const int cam_y = s16(scene_read_u16(camera_y));
    const int cells = static_cast<int>(bonus_cell_grid_size);
    for (int r = 0; r < cells; ++r) {
        for (int k = 0; k < cells; ++k) {
            const std::uint8_t type =
                scene_read_u8(bonus_cell_grid + static_cast<std::uint32_t>(r * cells + k));
            if (type < 1 || type > 78) continue;
            const long long X = -cam_x - 180 + 24 * k;
            const long long Y = -cam_y - 180 + 24 * r;
            const long long p = X * c - Y * s;
            const long long q = X * s + Y * c;
            const int sx = static_cast<int>(p >> 8) + 160;
            const int sy = static_cast<int>(q >> 8) + 112;
            if (sx < left || sx >= right || q < -0x9000 || q >= 0x9000) continue;
            const std::uint32_t e = bonus_cell_table + type * bonus_cell_type_size;
            scene_capture_mapping(scene_read_u32(e), scene_read_u8(e + 5), scene_read_u16(e + 6), 0,
                                  sx, sy, false, false);
        }
    }
}

void scene_capture_store() {
    SceneCaptureState& c = scene_capture;
    // The bus writes may end the slice; the slot below is filled after them in one go.
    for (std::uint32_t i = 0; i < c.inside_count && i < scene_inside_max; ++i) {
        const std::uint32_t obj = c.inside[i];
        if (scene_read_u8(obj + obj_id) == 0) continue;
        bus_write8(obj + obj_draw_flags,
                   static_cast<std::uint8_t>(scene_read_u8(obj + obj_draw_flags) |
                                             (1u << draw_flag_drawn)));
    }
    const std::uint32_t id = c.capture_id + 1;
    SceneCapture& slot = c.slots[id % scene_capture_slots];
    std::memcpy(slot.sat, m68k_work_ram + (sprite_attr_buffer & 0xFFFF), scene_sat_bytes);
    slot.kind = c.work_kind;
    slot.count = c.work_count;
    std::memcpy(slot.sprites, c.work, c.work_count * sizeof(SceneSprite));
    slot.id = id;
    c.capture_id = id;
}

void scene_capture_choose(const VdpState* vdp) {
    SceneCaptureState& c = scene_capture;
    std::uint8_t sat[scene_sat_bytes];
    const std::uint32_t base = (static_cast<std::uint32_t>(vdp->regs[5]) * 512) & 0xFFFF;
    for (std::uint32_t i = 0; i < scene_sat_bytes; ++i) sat[i] = vdp->vram[(base + i) & 0xFFFF];
    int best = -1;
    for (std::uint32_t s = 0; s < scene_capture_slots; ++s) {
        const SceneCapture& slot = c.slots[s];
        if (!slot.id || std::memcmp(slot.sat, sat, scene_sat_bytes) != 0) continue;
        if (best < 0 || slot.id >= c.slots[best].id) best = static_cast<int>(s);
    }
    c.chosen_valid = best >= 0;
    if (best < 0) {
        c.chosen.count = 0;
        return;
    }
    const SceneCapture& slot = c.slots[best];
    c.chosen.count = slot.count;
    c.chosen.kind = slot.kind;
    c.chosen.id = slot.id;
    std::memcpy(c.chosen.sprites, slot.sprites, slot.count * sizeof(SceneSprite));
}

// A record is drawn a cell at a time: the cell's pattern row is read once, mirrored with the
// record, and its opaque pixels placed where no earlier record has drawn.
void scene_draw_captured_sprites(const VdpState* vdp, int line, std::uint32_t* row, int width,
                                 int offset, const std::uint32_t* colours) {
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
        const int left = s.x + (s.anchored ? 0 : offset);
        const std::uint32_t palette = (s.pattern >> 9) & 0x30;
        const bool over = s.anchored || pri;   // shows over prioritised plane pixels
        // Cell column c of the record's pattern covers screen x left + c * 8 on, or
        // mirrored from the record's right edge.
        for (int c = 0; c < wp / 8; ++c) {
            const int x = left + (xflip ? wp - 8 - c * 8 : c * 8);
            if (x >= width || x + 8 <= 0) continue;
            const auto tile = static_cast<std::uint16_t>(
                ((s.pattern + r / 8 + (hp / 8) * c) & 0x7FF) | (xflip ? 0x0800 : 0));
            const std::uint64_t pixels = scene_pattern_row(vdp->vram, tile, r);
            if (!pixels) continue;
            if (x < 0 || x + 8 > width) {   // a cell at an edge of the line
                for (int k = 0; k < 8; ++k) {
                    const auto colour = static_cast<std::uint32_t>(pixels >> (8 * k)) & 0x0F;
                    const int ox = x + k;
                    if (!colour || ox < 0 || ox >= width || (prio[ox] & 2)) continue;
                    prio[ox] |= 2;
                    if (over || !(prio[ox] & 1)) row[ox] = colours[colour | palette];
                }
                continue;
            }
            // Eight priority bytes at once: bit 0 of a byte per opaque pixel that finds no
            // sprite pixel yet, the sprite bit set there, and the colour where it shows.
            const std::uint64_t marks = load_le64(prio + x);
            const std::uint64_t opaque =
                ((pixels + 0x7F7F7F7F7F7F7F7Full) & 0x8080808080808080ull) >> 7;
            const std::uint64_t place = opaque & ~(marks >> 1) & 0x0101010101010101ull;
            if (!place) continue;
            store_le64(prio + x, marks | place << 1);
            for (std::uint64_t paint = over ? place : place & ~marks; paint; paint &= paint - 1) {
                const int k = __builtin_ctzll(paint) >> 3;
                row[x + k] =
                    colours[(static_cast<std::uint32_t>(pixels >> (8 * k)) & 0x0F) | palette];
            }
        }
    }
}

void scene_add_sparkle(int x, int y) {
    SceneSparkle& s = scene_capture.sparkles[scene_capture.sparkle_next % scene_sparkle_count];
    scene_capture.sparkle_next = (scene_capture.sparkle_next + 1) % scene_sparkle_count;
    s.x = x;
    s.y = y;
    s.stamp = scene_capture.clock + 1;
}

// The scene hook: what the translated game reports at its hook points, object streaming
// into slots 32-127, the widened on-screen and range tests and the host's ring collection.
//
// It runs on the game fiber inside translated code. Every write to game RAM goes through
// the bus entry points, and any of them may end the slice: the main fiber then composes
// lines or changes the mode before the hook goes on, so the hook's own state is brought up
// to date before each bus access and nothing is kept across one that the other side changes.
#include <cstdlib>
#include <cstring>

#include "bus.h"
#include "dispatch.h"
#include "game_ram.h"        // scrl, camera_y
#include "items/rewards.h"   // ring_collect
#include "kit.h"
#include "m68k.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/system_ram.h"
#include "widescreen/frame_capture.h"
#include "widescreen/scene_renderer.h"

// The hook points are the entries (and exits) of the game's routines named in
// objects/obj.h, objects/contact.h and system/system_ram.h; every other hook point is the
// range test of an object family.

namespace {

int window_width() {
    return scene.mode != scene_mode_off && scene.width >= 320 ? scene.width : 320;
}

// The widened obj_check_on_screen(_width): D0 = 0 with Z set on screen, D0 = 1 with Z clear
// off screen, as the routine's MOVEQ leaves them, with no cycles charged.
void on_screen_test(bool with_width) {
    const std::uint32_t obj = work_area | kit::A0.w();
    const int x = s16(scene_read_u16(obj + obj_x));
    const int y = s16(scene_read_u16(obj + obj_y));
    const int w = with_width ? scene_read_u8(obj + obj_draw_width) : 0;
    const int width = window_width();
    const int t = scene_view_left(s16(scene_read_u16(scrl)), width);
    const std::uint16_t dy = static_cast<std::uint16_t>(y - s16(scene_read_u16(camera_y)));
    const bool off = x + w < t || x - w >= width + t || dy > 223;
    kit::moveq(kit::D0, off ? 1 : 0, 0);
}

// The widened range test: the object's x is rebuilt from D0.w, the game's distance from the
// camera's 128-pixel column, and D0.w becomes a distance the game keeps (320) or deletes
// (641); the flags stay.
void range_test() {
    int lo, hi;
    scene_range_window(&lo, &hi);
    const auto d0 = static_cast<std::uint16_t>(kit::D0.w());
    const int g = s16(static_cast<std::uint16_t>((scene_read_u16(scrl) & 0xFF80) - 128 + d0));
    kit::D0.set_w((g < lo || g >= hi) ? 641u : 320u);
}

void level_start_reset() {
    scene.placement_count = 0;
    scene.placement_list = 0;
    scene.rings_removed = false;
    scene.streaming = false;
    std::memset(scene_capture.sparkles, 0, sizeof scene_capture.sparkles);
}

// A live object in slots 32-127 that stands for the placement.
bool placement_is_live(const ScenePlacement& p) {
    for (std::uint32_t s = obj_fixed_slot_count; s < obj_slot_count; ++s) {
        const std::uint32_t obj = obj_slot_addr(s);
        const std::uint8_t id = scene_read_u8(obj + obj_id);
        if (!id) continue;
        if (p.respawn) {
            if (scene_read_u8(obj + obj_respawn_slot) == p.respawn) return true;
        } else if (id == p.id && s16(scene_read_u16(obj + obj_x)) == p.x) {
            return true;
        }
    }
    return false;
}

std::uint32_t first_free_slot() {
    for (std::uint32_t s = obj_fixed_slot_count; s < obj_slot_count; ++s) {
        const std::uint32_t obj = obj_slot_addr(s);
        if (scene_read_u8(obj + obj_id) == 0) return obj;
    }
    return 0;
}

void remove_game_rings() {
    // Set first: a mode change while the slots are cleared asks for the removal again.
    scene.rings_removed = true;
    for (std::uint32_t s = obj_fixed_slot_count; s < obj_slot_count; ++s) {
        const std::uint32_t obj = obj_slot_addr(s);
        if (scene_read_u8(obj + obj_id) != obj_id_ring) continue;
        for (std::uint32_t o = 0; o < obj_record_size; o += 4) bus_write32(obj + o, 0);
    }
}

void sync_game_layout_state() {
    const int cam = s16(scene_read_u16(scrl));
    std::uint32_t i = 0, c = 1, j = 0, d = 1;
    for (std::uint32_t p = 0; p < scene.placement_count; ++p) {
        const ScenePlacement& pl = scene.placements[p];
        if (pl.x >= cam + 640) break;
        ++i;
        if (pl.respawn) ++c;
    }
    for (std::uint32_t p = 0; p < scene.placement_count; ++p) {
        const ScenePlacement& pl = scene.placements[p];
        if (pl.x >= cam - 128) break;
        ++j;
        if (pl.respawn) ++d;
    }
    const std::uint32_t list = scene.placement_list;
    bus_write32(objlayout_right, list + layout_entry_size * i);
    bus_write32(objlayout_left, list + layout_entry_size * j);
    bus_write8(respawn_count_right, static_cast<std::uint8_t>(c));
    bus_write8(respawn_count_left, static_cast<std::uint8_t>(d));
    bus_write16(objlayout_last_chunk, static_cast<std::uint16_t>(cam & 0xFF80));
}

}   // namespace

void scene_range_window(int* lo, int* hi) {
    const int w = window_width();
    const int lv = scene_view_left(s16(scene_read_u16(scrl)), w);
    *lo = (lv - 128) & ~0x7F;
    *hi = ((lv + w + 192) & ~0x7F) + 128;
}

void scene_stream_objects() {
    scene_load_object_layout();
    if (scene.mode != scene_mode_off && !scene.rings_removed) remove_game_rings();
    scene.streaming = true;
    int lo, hi;
    scene_range_window(&lo, &hi);

    for (std::uint32_t p = 0; p < scene.placement_count; ++p) {
        ScenePlacement& pl = scene.placements[p];
        if (pl.x < lo || pl.x >= hi)
            pl.spawned = 0;
        else if (!pl.spawned && placement_is_live(pl))
            pl.spawned = 1;
    }

    const int px = s16(scene_read_u16(obj0 + obj_x));
    for (std::uint32_t placed = 0; placed < scene.placement_count; ++placed) {
        int best = -1;
        int best_dist = 0;
        for (std::uint32_t p = 0; p < scene.placement_count; ++p) {
            ScenePlacement& pl = scene.placements[p];
            if (pl.spawned || pl.x < lo || pl.x >= hi) continue;
            if (scene.mode != scene_mode_off && pl.id == obj_id_ring) continue;
            if (pl.respawn && (scene_read_u8(respawn_bytes + pl.respawn) & 0x80)) {
                pl.spawned = 1;   // destroyed earlier: never placed again
                continue;
            }
            const int dist = std::abs(pl.x - px);
            if (best < 0 || dist < best_dist) {
                best = static_cast<int>(p);
                best_dist = dist;
            }
        }
        if (best < 0) break;
        const std::uint32_t obj = first_free_slot();
        if (!obj) {
            ++scene.pool_pressure;
            break;
        }
        // Copy the entry first: the list may be cleared of spawn marks meanwhile.
        const ScenePlacement pl = scene.placements[best];
        const std::uint8_t flips = static_cast<std::uint8_t>(pl.y >> 14);
        bus_write16(obj + obj_x, static_cast<std::uint16_t>(pl.x));
        bus_write16(obj + obj_y, static_cast<std::uint16_t>(pl.y & 0xFFF));
        bus_write8(obj + obj_draw_flags, flips);
        bus_write8(obj + obj_status, flips);
        bus_write8(obj + obj_respawn_slot, pl.respawn);
        bus_write8(obj + obj_variant, pl.variant);
        if (pl.respawn) {
            const std::uint32_t rb = respawn_bytes + pl.respawn;
            bus_write8(rb, static_cast<std::uint8_t>(scene_read_u8(rb) | 0x80));
        }
        bus_write8(obj + obj_id, pl.id);
        ++scene.spawned;
        scene.placements[best].spawned = 1;
    }

    sync_game_layout_state();
}

void scene_collect_host_rings() {
    if (scene.placement_count == 0) return;
    if (s16(scene_read_u16(obj0 + obj_blink_timer)) >= player_blink_no_collect) return;
    const int px = s16(scene_read_u16(obj0 + obj_x));
    const int py = s16(scene_read_u16(obj0 + obj_y));
    const int hh = scene_read_u8(obj0 + obj_half_height);
    const bool small = scene_read_u8(obj0 + obj_map_frame) == player_frame_ducking;
    for (std::uint32_t p = 0; p < scene.placement_count; ++p) {
        const ScenePlacement pl = scene.placements[p];
        if (pl.id != obj_id_ring) continue;
        const std::uint32_t rb = respawn_bytes + pl.respawn;
        const std::uint8_t got = scene_read_u8(rb);
        const int n = scene_ring_count(pl.variant);
        for (int k = 0; k < n; ++k) {
            if (got & (1u << k)) continue;
            int rx, ry;
            scene_ring_position(pl.x, pl.y, pl.variant, k, &rx, &ry);
            const int dy = small ? py + 25 - hh - ry : py - ry;
            const int tol = small ? 16 : hh + 3;
            if (std::abs(px - rx) > 14 || std::abs(dy) > tol) continue;
            bus_write8(rb, static_cast<std::uint8_t>(scene_read_u8(rb) | (1u << k)));
            const M68kState saved = m68k;
            call_by_address(entry::ring_collect.addr);
            m68k = saved;
            scene_add_sparkle(rx, ry);
            ++scene.host_rings;
            return;
        }
    }
}

int scene_hook(std::uint32_t addr) {
    if (addr == entry::objlayout_run.addr) {
        if (scene_read_u8(objlayout_routine) == 0) level_start_reset();
        return 0;
    }
    const bool on = scene.mode != scene_mode_off;
    if (addr == entry::objlayout_update.addr) {
        if (scene_is_stage_mode() && (on || scene.streaming)) {
            scene_stream_objects();
            return 1;
        }
        return 0;
    }
    if (!on) return 0;
    switch (addr) {
    case entry::sprites_build_table.addr: scene_capture_objects(); return 0;
    case sprites_build_exit_addr:
    case sprites_build_exit_full_addr:
    case bonus_render_exit_addr:
    case bonus_render_exit2_addr: scene_capture_store(); return 0;
    case bonus_render_cells_addr: scene_capture_rotating_blocks(); return 0;
    default: break;
    }
    if (!scene_is_stage_mode()) return 0;
    switch (addr) {
    case entry::obj_check_on_screen.addr: on_screen_test(false); return 1;
    case entry::obj_check_on_screen_width.addr: on_screen_test(true); return 1;
    case entry::player_touch_objects.addr: scene_collect_host_rings(); return 0;
    default: range_test(); return 0;
    }
}

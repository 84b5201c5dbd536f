// scene_renderer.h — the widescreen mod's custom scene renderer for this game.
//
// Composes each output line wider than the console's 320 pixels: plane A and plane B are
// rebuilt from the game's own level layout, chunk and block buffers in work RAM, the
// sprites come from a per-frame capture of the game's display lists (frame_capture.h),
// and the console's own line is used where the rebuild cannot apply (fallback).
// The scene hook (scene_hook) keeps the game's object logic in step with the wider view:
// it streams objects from the level layout into slots 32-127, widens the on-screen and
// range tests, collects the rings the renderer draws itself and stores the captures.
//
// State: SceneState scene (mode, widths, per-frame probe values, the priority buffer, the
//        colour table, the placement list and the streaming state).
// Interface: pelko_scene_renderer() (the SceneRendererIface of the game's GameSpec) and
//        scene_hook (GameSpec.scene_hook).
// Memory: game RAM and ROM are read directly in 68000 byte order (scene_read_u8/16);
//        every write to game RAM goes through the bus entry points. A bus access can end
//        the game fiber's slice, so the state here is consistent at each of them.
// Not here: the fixed cell widening (widescreen.h), the framebuffer (video.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "game_spec.h"

struct MachineState;
struct VdpState;

// ---- Game RAM and ROM the renderer reads (68000 addresses) -----------------------------

namespace scene_mem {
inline constexpr std::uint32_t game_mode = 0xFFF600;   // byte
inline constexpr std::uint32_t obj0 = 0xFFD000;        // the player's record
inline constexpr std::uint32_t obj_slot_1 = 0xFFD040;
inline constexpr std::uint32_t obj_slots_dynamic = 0xFFD800;   // slots 32-127
inline constexpr std::uint32_t obj_dynamic_first = 32;
inline constexpr std::uint32_t obj_slot_count = 128;
inline constexpr std::uint32_t obj_record_size = 0x40;
inline constexpr std::uint32_t scrl = 0xFFF700;       // word: camera x
inline constexpr std::uint32_t camera_y = 0xFFF704;   // word
inline constexpr std::uint32_t bg1_x = 0xFFF708;      // camera pairs: x word, y word at +4
inline constexpr std::uint32_t bg3_x = 0xFFF718;
inline constexpr std::uint32_t snap_x = 0xFFFF10;   // CameraSnapshot
inline constexpr std::uint32_t snap_y = 0xFFFF14;
inline constexpr std::uint32_t snap_bg1_x = 0xFFFF18;
inline constexpr std::uint32_t snap_bg1_y = 0xFFFF1C;
inline constexpr std::uint32_t snap_bg2_x = 0xFFFF20;
inline constexpr std::uint32_t bg_switch_y = 0xFFF7F0;   // word
inline constexpr std::uint32_t zone = 0xFFFE10;
inline constexpr std::uint32_t act = 0xFFFE11;
inline constexpr std::uint32_t layout_rows = 0xFFA400;    // 8 rows of 128 bytes
inline constexpr std::uint32_t chunk_buffer = 0xFF0000;   // chunk n at (n - 1) x $200
inline constexpr std::uint32_t block_buffer = 0xFFB000;   // 8 bytes per block
inline constexpr std::uint32_t objlayout_table = 0x06B000;
inline constexpr std::uint32_t objlayout_routine = 0xFFF76C;      // byte
inline constexpr std::uint32_t objlayout_last_chunk = 0xFFF76E;   // word
inline constexpr std::uint32_t objlayout_right = 0xFFF770;        // long
inline constexpr std::uint32_t objlayout_left = 0xFFF774;         // long
inline constexpr std::uint32_t respawn_flags = 0xFFFC00;          // bytes 0, 1: cursor counts
inline constexpr std::uint32_t respawn_bytes = 0xFFFC02;          // + respawn number
inline constexpr std::uint32_t player_x = 0xFFD008;
inline constexpr std::uint32_t player_y = 0xFFD00C;
inline constexpr std::uint32_t player_half_height = 0xFFD016;
inline constexpr std::uint32_t player_map_frame = 0xFFD01A;
inline constexpr std::uint32_t player_blink_timer = 0xFFD030;
inline constexpr std::uint32_t display_queue = 0xFFAC00;   // 8 levels of $80 bytes
inline constexpr std::uint32_t sync_anim1_frame = 0xFFFEC3;
inline constexpr std::uint32_t sprite_attr_buffer = 0xFFF800;
inline constexpr std::uint32_t bonus_angle = 0xFFF780;
inline constexpr std::uint32_t bonus_cell_map = 0xFF0000;     // 128 x 128 bytes
inline constexpr std::uint32_t bonus_cell_types = 0xFF4000;   // 8 bytes per type
inline constexpr std::uint32_t sine_table = 0x0029F2;
inline constexpr std::uint32_t ring_mapping = 0x009F92;
inline constexpr std::uint16_t ring_tile_base = 0x27B2;
inline constexpr std::uint32_t ring_collect = 0x009C76;

// ObjRecord fields (the game's object system names them the same way).
inline constexpr std::uint32_t obj_id = 0x00;
inline constexpr std::uint32_t obj_draw_flags = 0x01;
inline constexpr std::uint32_t obj_tile_base = 0x02;
inline constexpr std::uint32_t obj_sprite_map = 0x04;
inline constexpr std::uint32_t obj_x = 0x08;
inline constexpr std::uint32_t obj_screen_y = 0x0A;
inline constexpr std::uint32_t obj_y = 0x0C;
inline constexpr std::uint32_t obj_xvel = 0x10;
inline constexpr std::uint32_t obj_yvel = 0x12;
inline constexpr std::uint32_t obj_inertia = 0x14;
inline constexpr std::uint32_t obj_half_height = 0x16;
inline constexpr std::uint32_t obj_draw_width = 0x19;
inline constexpr std::uint32_t obj_map_frame = 0x1A;
inline constexpr std::uint32_t obj_status = 0x22;
inline constexpr std::uint32_t obj_respawn_slot = 0x23;
inline constexpr std::uint32_t obj_routine = 0x24;
inline constexpr std::uint32_t obj_angle = 0x26;
inline constexpr std::uint32_t obj_variant = 0x28;

inline constexpr std::uint8_t id_player = 0x01;
inline constexpr std::uint8_t id_bonus_player = 0x09;
inline constexpr std::uint8_t id_title_bg = 0x0E;
inline constexpr std::uint8_t id_hud = 0x21;
inline constexpr std::uint8_t id_ring = 0x25;
}   // namespace scene_mem

// ---- State ---------------------------------------------------------------------------------

enum SceneMode : std::int32_t {
    scene_mode_off = 0,
    scene_mode_fit = 1,     // follow the window
    scene_mode_ratio = 2,   // fixed aspect ratio
    scene_mode_stage = 3,   // as wide as the level
};

inline constexpr std::uint32_t scene_placement_max = 1024;
inline constexpr int scene_native_width = 320;
inline constexpr int scene_native_height = 224;

struct ScenePlacement {
    std::uint32_t rom_addr;   // the layout entry
    std::int16_t x;
    std::uint16_t y;   // flips in bits 14-15
    std::uint8_t id;   // bit 7 cleared
    std::uint8_t variant;
    std::uint8_t respawn;   // 0 = not remembered, else 1, 2, ... in list order
    std::uint8_t spawned;
};

struct SceneState {
    std::int32_t mode;    // SceneMode
    double ratio;         // scene_mode_ratio
    std::int32_t width;   // current output width
    std::int32_t stage_width_remembered;
    // Per-frame values for the probe.
    std::int32_t frame_width;
    std::int32_t view_left;
    std::int32_t camera;
    std::int32_t native_x;
    std::int32_t stage_width;
    std::uint32_t frames;
    std::uint32_t fallback_frames;
    std::uint32_t terrain_checks;
    std::uint32_t terrain_errors;
    std::uint32_t background_checks;
    std::uint32_t background_errors;
    std::uint32_t background_unstreamed;
    // Line composition.
    std::uint8_t* priority;   // bit 0 prioritised plane pixel, bit 1 sprite pixel drawn
    std::size_t priority_size;
    std::uint32_t colours[64];
    bool title_background;
    // Object placements of the current zone and act.
    ScenePlacement placements[scene_placement_max];
    std::uint32_t placement_count;
    std::uint32_t placement_list;   // ROM address of the list, 0 = none
    // Streaming.
    bool streaming;
    bool rings_removed;
    std::uint32_t spawned;
    std::uint32_t pool_pressure;
    std::uint32_t host_rings;
};

extern SceneState scene;

// ---- Interface of the game's GameSpec --------------------------------------------------------

// The renderer's four operations, for GameSpec.scene_renderer (the object itself, for a
// constant initialiser, or through the function).
extern const SceneRendererIface pelko_scene_renderer_iface;
const SceneRendererIface* pelko_scene_renderer();
// The hook at a 68000 hook point, for GameSpec.scene_hook: 1 = the routine returns at once.
int scene_hook(std::uint32_t addr);

// Back to the start: mode off, every counter, list and capture cleared (buffers kept).
void scene_reset();
// Frees the priority buffer (at shutdown; the next composed frame allocates it again).
void scene_release();

int scene_parse_mode(const char* text);
int scene_is_enabled();
int scene_output_width(int window_width, int window_height, int native_width, int native_height);
void scene_render_line(MachineState* machine, int line, const std::uint32_t* vdp_pixels,
                       int vdp_width, std::uint32_t* out, int width);

// ---- Further operations --------------------------------------------------------------------

bool scene_is_stage_mode();
int scene_stage_width();
int scene_view_left(int camera_x, int width);
std::uint16_t scene_layout_pattern(int x, int y, bool background);
std::uint8_t scene_read_u8(std::uint32_t addr);
std::uint16_t scene_read_u16(std::uint32_t addr);
std::uint32_t scene_read_u32(std::uint32_t addr);
std::uint16_t scene_nametable_entry(const VdpState* vdp, std::uint32_t base, int x, int y);
std::uint8_t scene_sprite_pixel(const std::uint8_t* vram, std::uint16_t pattern, int x, int y);
int scene_pattern_mismatch(const std::uint8_t* vram, std::uint16_t a, std::uint16_t b, int x,
                           int y);
void scene_load_object_layout();
// ARGB of a CRAM word with the console's colour levels.
std::uint32_t scene_cram_argb(std::uint16_t cram);

// Scene hook operations.
void scene_stream_objects();
void scene_collect_host_rings();
// The widened range window [lo, hi) of object x positions.
void scene_range_window(int* lo, int* hi);

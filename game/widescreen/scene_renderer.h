// scene_renderer.h — the widescreen scene renderer of this game: its state and every
// operation of the renderer and the scene hook (the component's public part is
// widescreen.h).
//
// Composes each output line wider than the console's 320 pixels: plane A and plane B are
// rebuilt from the game's own level layout, chunk and block buffers in work RAM, the
// sprites come from a per-frame capture of the game's display lists (frame_capture.h),
// and the console's own line is used where the rebuild cannot apply (fallback).
//
// State: SceneState scene (mode, widths, per-frame probe values, the priority buffer, the
//        colour table, the placement list and the streaming state).
// Game names: RAM variables, record fields and ROM tables come from the game's headers
//        (game_ram.h, objects/obj_record.h, objects/obj.h, objects/contact.h,
//        system/system_ram.h, system/services.h).
// Not here: the sprite capture (frame_capture.h), the probes (probes.h).
#pragma once

#include <cstddef>
#include <cstdint>

struct MachineState;
struct VdpState;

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
    SceneMode mode;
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

// ---- The record's interface (widescreen.h) and its operations ---------------------------------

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
// A 68000 word as a signed number.
inline int s16(std::uint16_t v) {
    return static_cast<std::int16_t>(v);
}
std::uint16_t scene_nametable_entry(const VdpState* vdp, std::uint32_t base, int x, int y);
std::uint8_t scene_sprite_pixel(const std::uint8_t* vram, std::uint16_t pattern, int x, int y);
// Row y of a pattern as 8 colour numbers (0-15, 0 transparent) in the bytes of the result,
// pixel x in byte x (bits 8x-8x+7): scene_sprite_pixel's colours without the palette.
inline std::uint64_t scene_pattern_row(const std::uint8_t* vram, std::uint16_t pattern, int y) {
    int cy = y & 7;
    if (pattern & 0x1000) cy ^= 7;
    const std::uint8_t* r = vram + (static_cast<std::uint32_t>(pattern & 0x7FF) << 5) + cy * 4;
    // Byte k of the row holds pixels 2k (high nibble) and 2k + 1: spread to bytes 2k, 2k + 1.
    std::uint64_t s = static_cast<std::uint32_t>(r[0] | r[1] << 8 | r[2] << 16) |
                      static_cast<std::uint32_t>(r[3]) << 24;
    s = (s | s << 16) & 0x0000FFFF0000FFFFull;
    s = (s | s << 8) & 0x00FF00FF00FF00FFull;
    s = ((s >> 4) & 0x000F000F000F000Full) | ((s & 0x000F000F000F000Full) << 8);
    return (pattern & 0x0800) ? __builtin_bswap64(s) : s;
}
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

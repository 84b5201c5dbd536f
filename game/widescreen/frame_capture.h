// frame_capture.h — the scene renderer's per-frame capture of the game's sprites.
//
// While the game builds its sprite table, the scene hook has the displayed objects'
// mapping pieces, the level's rings and ring sparkles and, in the bonus stage, the
// rotating maze cells captured as SceneSprite records in native-view coordinates. A
// finished capture goes into one of three slots (id mod 3) with a copy of the game's
// 640-byte sprite attribute table; when the VDP later shows that table, line 0 of the
// composer picks the matching capture (the highest id) and its records are drawn across
// the whole output line, the first record drawn winning each pixel.
//
// State: SceneCaptureState scene_capture (the working list, the inside-view list, the
//        three slots, the chosen copy, the capture clock and the 64 ring sparkles).
// Not modelled: sprite-per-line and dot limits (the wide view draws every record).
#pragma once

#include <cstdint>

struct VdpState;

inline constexpr std::uint32_t scene_sprite_max = 32768;
inline constexpr std::uint32_t scene_inside_max = 128;
inline constexpr std::uint32_t scene_capture_slots = 3;
inline constexpr std::uint32_t scene_sparkle_count = 64;
inline constexpr std::uint32_t scene_sat_bytes = 640;

enum SceneKind : std::uint8_t {
    scene_kind_other = 0,
    scene_kind_level = 1,
    scene_kind_bonus = 2,
};

struct SceneSprite {
    std::int32_t x;   // native-view screen coordinates
    std::int32_t y;
    std::uint16_t pattern;   // tile, palette 13-14, priority 15, flips 11-12
    std::uint8_t size;       // bits 0-1 height - 1, 2-3 width - 1 (tiles)
    std::uint8_t anchored;   // drawn at its native x, without the picture's offset
};

struct SceneCapture {
    SceneSprite sprites[scene_sprite_max];
    std::uint32_t count;
    std::uint32_t id;   // 0 = empty
    std::uint8_t sat[scene_sat_bytes];
    SceneKind kind;
};

struct SceneSparkle {
    std::int32_t x;
    std::int32_t y;
    std::uint32_t stamp;   // capture clock + 1 at collection, 0 = unused
};

struct SceneCaptureState {
    SceneSprite work[scene_sprite_max];
    std::uint32_t work_count;
    SceneKind work_kind;
    std::uint32_t inside[scene_inside_max];   // object addresses inside the widened view
    std::uint32_t inside_count;
    SceneCapture slots[scene_capture_slots];
    std::uint32_t capture_id;   // last stored id
    std::uint32_t clock;        // + 1 per scene_capture_objects
    bool chosen_valid;          // a capture matched the displayed sprite table
    SceneCapture chosen;        // its copy for the frame being composed
    SceneSparkle sparkles[scene_sparkle_count];
    std::uint32_t sparkle_next;
};

extern SceneCaptureState scene_capture;

// Clears every capture, the clock and the sparkles.
void scene_capture_reset();
// The start of the game's sprite-table build: a fresh working list.
void scene_capture_objects();
// Appends the pieces of one mapping frame.
void scene_capture_mapping(std::uint32_t mapping, std::uint8_t frame, std::uint16_t base,
                           std::uint8_t flags, int x, int y, bool anchored, bool single);
// The bonus stage's maze cells.
void scene_capture_rotating_blocks();
// The end of a sprite-table build: mark the inside-view objects drawn, store the slot.
void scene_capture_store();
// Line 0: picks the capture whose table copy equals the sprite table in VRAM.
void scene_capture_choose(const VdpState* vdp);
// Draws the chosen capture's records over one output line.
void scene_draw_captured_sprites(const VdpState* vdp, int line, std::uint32_t* row, int width,
                                 int offset, const std::uint32_t* colours);
// Adds a sparkle at a collected ring's position, stamped with the next capture's clock.
void scene_add_sparkle(int x, int y);
// Ring k's position in a ring-group placement; false when k is past its ring count.
int scene_ring_count(std::uint8_t variant);
void scene_ring_position(int x, std::uint16_t y, std::uint8_t variant, int k, int* rx, int* ry);

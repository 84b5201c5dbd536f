// video.h — the host's picture: framebuffer, scanline callback, presentation, screenshots
// and frame hashes.
//
// State: Framebuffer framebuffer: 32-bit ARGB pixels (0xAARRGGBB) in rows of `stride`
//        pixels (512 at start, it only grows), up to 480 rows; `main` is what the VDP's
//        lines are copied into, `present` what the colour model and the overlay draw
//        into. Both start as static 512 x 480 arrays; a custom width from the scene
//        renderer replaces them by heap buffers (a heap buffer is freed, a static one
//        never). `width` x `height` is the current picture.
//        VideoPresent video_present: the SDL window, renderer and streaming texture, the
//        upload rule, the linear-filter flag, the interlace display mode and the colour
//        model in use.
// Frame: machine_run_frame converts every visible line straight into its row of `main`
//        (video_scanline_target; the machine's own buffer and a copy when a scene
//        renderer draws the row) and calls video_scanline_callback; after the frame the
//        loop sets the picture size and calls video_present_frame.
// Tools: video_framebuffer_hash (FNV-1a 64 over the picture's bytes in memory order),
//        screenshot_write_png (8-bit RGB, one IDAT of stored deflate blocks: no
//        compression, nothing to get wrong).
// Not here: the scene renderer itself (GameSpec.scene_renderer), the overlay (launcher).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "colour_model.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct Overlay;

inline constexpr std::uint32_t video_static_stride = 512;
inline constexpr std::uint32_t video_max_rows = 480;

struct Framebuffer {
    std::uint32_t stride;     // pixels per row of both buffers
    std::uint32_t* main;      // stride x 480, target of the scanline callback
    std::uint32_t* present;   // stride x 480, target of the colour model and the overlay
    std::uint32_t width;      // picture width
    std::uint32_t height;     // visible lines
};

extern Framebuffer framebuffer;
// Width the scene renderer composes this frame; 0 on the native path.
extern std::uint32_t video_custom_width;

struct VideoPresent {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    bool upload_rect;     // nearest filtering: upload only the picture rectangle
    bool linear_filter;   // settings' linear_filter as SDL accepted it
    int interlace_raw;    // 1: show all lines of interlace mode 2 (else halved)
    bool colour_model_on;
    ScreenModelTable colour_table;
};

extern VideoPresent video_present;

// Back to the static buffers, stride 512, picture 320 x 224, no custom width.
void video_reset_framebuffer();

// The machine's line callback (context unused). Pixels that are already the row are not
// copied.
void video_scanline_callback(void* context, int line, const std::uint32_t* pixels, int width);
// The machine's line target (context unused): the line's row of `main` when the line fits
// it and no scene renderer draws it, else null.
std::uint32_t* video_scanline_target(void* context, int line, int width);

// Chooses this frame's custom width from the scene renderer and widens the framebuffer and
// the texture when needed (once per frame, before the machine frame).
void video_custom_framebuffer_update();

// FNV-1a 64 (basis $CBF29CE484222325, prime $100000001B3) over the picture of the main
// pixels; the basis for a height below 1.
std::uint64_t video_framebuffer_hash();
std::uint64_t video_hash_pixels(const std::uint32_t* pixels, int width, int height, int stride);

// 0 when written, -1 when the file cannot be opened or the buffer cannot be allocated.
int screenshot_write_png(const char* path, const std::uint32_t* pixels, int width, int height,
                         int stride);
// One chunk: big-endian length, type, data, CRC-32 over type and data.
void png_write_chunk(std::FILE* file, const char* type, const std::uint8_t* data,
                     std::uint32_t length);
// Size of the zlib stream screenshot_write_png stores for a raw image of `raw_bytes`.
std::size_t png_zlib_stream_size(std::size_t raw_bytes);

// Screenshot of the main pixels for an input script: a relative path is taken from the
// executable's directory; prints "[SCREENSHOT] wrote %s" or "... failed to write %s".
void video_take_screenshot(const char* path);

// Presentation (SDL): colour model, overlay, logical size, upload and present.
void video_present_frame(Overlay* overlay);
// Logical size of the renderer for the picture (fixed widening: the 16:9 size).
void video_set_logical_size(SDL_Renderer* renderer);
// Texture scale mode for the linear-filter setting; true when SDL accepted it.
bool video_set_texture_filter(SDL_Texture* texture, bool linear);
// Decides the upload rule from the texture's scale mode.
void video_choose_upload_rule();
// For a run that presents nothing (a benchmark): the pixels of the software renderer's
// window surface, or of `texture` when it is given, which SDL cleared when it made them,
// are given back as fresh zero pages, so that they take no memory until drawn into.
void video_release_undrawn_pixels(SDL_Renderer* renderer, SDL_Texture* texture);
// Releases the heap framebuffers (the static ones stay) and the texture.
void video_release();

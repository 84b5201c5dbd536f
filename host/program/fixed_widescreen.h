// fixed_widescreen.h — fixed cell widening: the VDP renders extra 8-pixel cells on each side in
// gameplay modes and the window keeps a 16:9 logical size.
//
// State: WidescreenConfig widescreen: the request, the cells per side, the bars colour
//        (1 black, 0 backdrop), the plane-B diagnostic, this and the previous frame's
//        extra width, and the logical size last accepted by SDL.
// Start: widescreen_env_config (settings, then CORVANE_WIDESCREEN,
//        CORVANE_WIDESCREEN_COLUMNS, CORVANE_WS_BGDIAG, CORVANE_WS_BARS).
// Frame: widescreen_frame_setup before every machine frame: the custom framebuffer
//        update, then the VDP's extra width, diagnostic, minimum width and bars.
// Not here: the custom scene renderer (GameSpec.scene_renderer); video_set_logical_size
//        is in video_present.cpp.
#pragma once

#include <cstdint>

struct SDL_Renderer;

struct WidescreenConfig {
    bool request;
    std::int32_t cells;   // per side, default 8
    std::int32_t bars;    // 1 black, 0 backdrop
    bool plane_b_diagnostic;
    std::int32_t extra_width;         // pixels per side handed to the VDP this frame
    std::int32_t prev_extra_width;    // the previous frame's
    SDL_Renderer* logical_renderer;   // the logical size SDL last accepted
    int logical_width;
    int logical_height;
};

extern WidescreenConfig widescreen;

// Defaults: no request, 8 cells, black bars, no diagnostic, nothing cached.
void widescreen_reset();
void widescreen_env_config();
void widescreen_frame_setup();
// The fixed widening's window geometry applies: requested, the scene renderer is not
// composing, and the game supports widening.
bool widescreen_fixed_active();
// The fixed widening's 16:9 picture width, (cells + 20) x 16: the VDP's minimum width and
// the window's logical width (its height is (cells + 20) x 9).
int widescreen_fixed_width();
// The extra width per side for a game-mode byte and the two gate values (pure rule).
std::int32_t widescreen_extra_width_for(std::uint8_t game_mode, std::uint8_t gate_byte,
                                        std::uint16_t block_word);

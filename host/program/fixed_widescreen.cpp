/*
 * Works out how many extra pixels the VDP draws per side and passes the result to the VDP and,
 * where game_spec gives addresses, to the game's memory. widescreen_env_config fills the shared
 * widescreen struct and needs runtime_settings loaded first. Each frame, widescreen_frame_setup
 * reads the mode and gate values over the bus, and widescreen_extra_width_for turns them into a
 * width. The struct keeps that width so the next frame can tell when widening begins.
 */
#include "fixed_widescreen.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "bus.h"
#include "game_spec.h"
#include "settings.h"
#include "vdp.h"
#include "video.h"

WidescreenConfig widescreen{false, 8, 1, false, 0, 0, nullptr, 0, 0};

void widescreen_reset() {
    widescreen = WidescreenConfig{false, 8, 1, false, 0, 0, nullptr, 0, 0};
}

namespace {

// Null, empty, "0" and "off" are off. For 1, t and y only the first character counts, in either
// case for the letters.
bool env_says_on(const char* v) {
    if (!v || !*v) return false;
    const char c = v[0];
    if (c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y') return true;
    return strncasecmp(v, "on", 2) == 0;
}

bool mode_in(const std::uint8_t* list, std::uint32_t count, std::uint8_t mode) {
    for (std::uint32_t i = 0; i < count && i < 16; ++i)
        if (list[i] == mode) return true;
    return false;
}

}   // namespace

void widescreen_env_config() {
    // The setting and the variable can each only turn the request on, so CORVANE_WIDESCREEN=0 does
    // not cancel a setting that is on.
    if (runtime_settings.widescreen != 0) widescreen.request = true;
    if (runtime_settings.widescreen_cells > 0) widescreen.cells = runtime_settings.widescreen_cells;
    if (env_says_on(std::getenv("CORVANE_WIDESCREEN"))) widescreen.request = true;
    const char* cols = std::getenv("CORVANE_WIDESCREEN_COLUMNS");
    if (cols && *cols) {
        // atoi gives 0 for text without a leading number, so such a value keeps the earlier cell
        // count.
        const int n = std::atoi(cols);
        if (n > 0) widescreen.cells = n;
    }
    const char* diag = std::getenv("CORVANE_WS_BGDIAG");
    widescreen.plane_b_diagnostic = diag && diag[0] != '0';
    if (widescreen.plane_b_diagnostic)
        std::printf("[VIDEO-WIDESCREEN] Plane B diagnostic ON (constant hscroll + wrap marker)\n");
    const char* bars = std::getenv("CORVANE_WS_BARS");
    if (bars && *bars) {
        if (std::strcmp(bars, "black") == 0)
            widescreen.bars = 1;
        else if (std::strcmp(bars, "backdrop") == 0)
            widescreen.bars = 0;
        else
            std::printf("[VIDEO-WIDESCREEN] unknown CORVANE_WS_BARS=%s (use black|backdrop); "
                        "using black\n",
                        bars);
    }
    if (widescreen.request)
        std::printf("[VIDEO-WIDESCREEN] requested ON (%d cells/side, %s bars); 16:9 window always "
                    "(gameplay widened, other screens pillarboxed); content widening active only "
                    "for widescreen-capable games in gameplay modes\n",
                    widescreen.cells, widescreen.bars ? "black" : "backdrop");
}

bool widescreen_fixed_active() {
    return widescreen.request && video_custom_width == 0 && game_spec->widescreen_supported;
}

int widescreen_fixed_width() {
    // Equals a 320-pixel picture plus cells x 8 on both sides: 8 cells give 28 x 16 = 448 = 320 +
    // 2 x 64. It ignores ws_max_cells, so a game's lower limit does not change the window's shape.
    return (widescreen.cells + 20) * 16;
}

std::int32_t widescreen_extra_width_for(std::uint8_t game_mode, std::uint8_t gate_byte,
                                        std::uint16_t block_word) {
    const GameSpec& g = *game_spec;
    std::int32_t cells = widescreen.cells;
    if (g.ws_max_cells > 0 && cells > g.ws_max_cells) cells = g.ws_max_cells;
    bool on = true;
    // ws_modes takes precedence over gameplay_modes. With neither list, or no mode address, every
    // mode is widened.
    if (g.game_mode_addr) {
        if (g.ws_mode_count > 0)
            on = mode_in(g.ws_modes, g.ws_mode_count, game_mode);
        else if (g.gameplay_mode_count > 0)
            on = mode_in(g.gameplay_modes, g.gameplay_mode_count, game_mode);
    }
    // The two gates have opposite senses: a zero gate byte or a non-zero block word stops
    // widening. An address of 0 skips its test.
    if (g.ws_gate_byte_addr && gate_byte == 0) on = false;
    if (g.ws_block_word_addr && block_word != 0) on = false;
    return on ? cells * 8 : 0;
}

void widescreen_frame_setup() {
    video_custom_framebuffer_update();
    const GameSpec& g = *game_spec;
    const bool fixed = widescreen_fixed_active();
    // Saved before the reset below, since the start flag depends on comparing both frames.
    widescreen.prev_extra_width = widescreen.extra_width;
    widescreen.extra_width = 0;
    if (fixed) {
        const std::uint8_t mode = g.game_mode_addr ? bus_read8(g.game_mode_addr) : 0;
        const std::uint8_t gate = g.ws_gate_byte_addr ? bus_read8(g.ws_gate_byte_addr) : 0;
        const std::uint16_t block = g.ws_block_word_addr ? bus_read16(g.ws_block_word_addr) : 0;
        widescreen.extra_width = widescreen_extra_width_for(mode, gate, block);
    }
    vdp_set_extra_width(widescreen.extra_width);
    vdp_set_plane_b_diagnostic(widescreen.plane_b_diagnostic ? 1 : 0);
    // Depends on fixed, not on the extra width, so the picture stays wide in modes that are not
    // widened.
    vdp_set_min_width(fixed ? widescreen_fixed_width() : 0);
    vdp_set_black_bars(widescreen.bars);
    // Written every frame, zero included, so the game also sees widening end.
    if (g.ws_width_word_addr)
        bus_write16(g.ws_width_word_addr, static_cast<std::uint16_t>(widescreen.extra_width));
    // Set only on the change from zero: widths 0, 64, 64 raise the flag once, on the second frame.
    if (g.ws_start_flag_addr && widescreen.extra_width != 0 && widescreen.prev_extra_width == 0)
        bus_write8(g.ws_start_flag_addr, 1);
}

// colour_model.h — display colour models applied at presentation time only.
//
// The VDP's picture (the console's own DAC levels) stays the reference for hashes and
// screenshots. For the screen alone the main loop can pass the frame through a model of a
// kind of display: a table of 512 ARGB colours, one per 9-bit console colour (bits 0-2
// red level, 3-5 green, 6-8 blue), chosen once at start from CORVANE_SCREEN.
// Models: 0 "raw" (the DAC levels, identity), 1 "crt", 2 "trinitron", 3 "composite"
//         (primaries, exponent, gain and black lift converted to sRGB), 4 "linear"
//         (gamma 2.2 decoded, sRGB encoded).
// Applying: each pixel's bytes are turned back into the nearest DAC level (ties to the
//         lower level), so shadow and highlight colours land on their nearest level.
// Not here: the choice of the present buffer (video).
#pragma once

#include <cstdint>

inline constexpr int screen_model_entries = 512;

// The console's DAC output for levels 0..7.
inline constexpr std::uint8_t screen_dac_levels[8] = {0, 49, 87, 119, 146, 174, 206, 255};

struct ScreenModelTable {
    std::uint32_t colour[screen_model_entries];   // ARGB8888
    bool identity;                                // the raw table
};

enum ScreenModel : int {
    screen_model_raw = 0,
    screen_model_crt = 1,
    screen_model_trinitron = 2,
    screen_model_composite = 3,
    screen_model_linear = 4,
};

// Chromaticities of a colour space: red, green, blue and the white point, (x, y) each.
struct ColourPrimaries {
    double rx, ry, gx, gy, bx, by, wx, wy;
};

using ColourMatrix = double[3][3];

// True with the model number for exactly "raw", "crt", "trinitron", "composite", "linear".
bool screen_model_parse(const char* text, int* out);
// Fills the table for `model`; `adjustment` is the strength (clamped to 0..1; the program
// passes -1, so 0).
void screen_model_init(ScreenModelTable* table, int model, double adjustment);
// destination = table[console colour of the source pixel], `height` rows of `width`
// pixels, rows `stride` pixels apart in both buffers.
void screen_model_apply(const ScreenModelTable* table, const std::uint32_t* source,
                        std::uint32_t* destination, int width, int height, int stride);
// The nearest DAC level of an 8-bit value; on equal distance the lower level.
int screen_model_component(int value);

// Linear source RGB to linear target RGB: inverse(RGB->XYZ of target) x RGB->XYZ of source.
void color_matrix_build(ColourMatrix out, const ColourPrimaries& source,
                        const ColourPrimaries& target);
void color_rgb_to_xyz_matrix(ColourMatrix out, const ColourPrimaries& primaries);
void color_matrix_invert(ColourMatrix out, const ColourMatrix m);
void color_matrix_multiply(ColourMatrix out, const ColourMatrix a, const ColourMatrix b);

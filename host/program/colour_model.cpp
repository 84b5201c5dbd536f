#include "colour_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct ModelParams {
    ColourPrimaries primaries;
    double exponent;
    double gain;
    double black_lift;
};

constexpr double white_x = 0.3127, white_y = 0.329;
constexpr ColourPrimaries srgb_primaries{0.64, 0.33, 0.30, 0.60, 0.15, 0.06, white_x, white_y};

// Models 1-3 (crt, trinitron, composite).
constexpr ModelParams model_params[3] = {
    {{0.63, 0.34, 0.31, 0.595, 0.155, 0.07, white_x, white_y}, 2.4, 0.95, 0.01},
    {{0.625, 0.34, 0.28, 0.595, 0.155, 0.07, white_x, white_y}, 2.4, 1.0, 0.006},
    {{0.63, 0.34, 0.31, 0.595, 0.155, 0.07, white_x, white_y}, 2.2, 0.92, 0.02},
};

double srgb_encode(double v) {
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

std::uint32_t to_byte(double v) {
    return static_cast<std::uint32_t>(std::floor(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5));
}

std::uint32_t argb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// Byte value -> nearest DAC level, built once.
struct LevelLookup {
    std::uint8_t level[256];
    LevelLookup() {
        for (int v = 0; v < 256; ++v) level[v] = static_cast<std::uint8_t>(nearest(v));
    }
    static int nearest(int value) {
        int best = 0;
        int best_distance = 1 << 30;
        for (int l = 0; l < 8; ++l) {
            const int d = std::abs(value - screen_dac_levels[l]);
            if (d < best_distance) {   // strict: an equal distance keeps the lower level
                best = l;
                best_distance = d;
            }
        }
        return best;
    }
};

const LevelLookup level_lookup;

}   // namespace

bool screen_model_parse(const char* text, int* out) {
    static const char* const names[5] = {"raw", "crt", "trinitron", "composite", "linear"};
    if (!text) return false;
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(text, names[i]) == 0) {
            if (out) *out = i;
            return true;
        }
    return false;
}

int screen_model_component(int value) {
    return level_lookup.level[std::clamp(value, 0, 255)];
}

void color_matrix_multiply(ColourMatrix out, const ColourMatrix a, const ColourMatrix b) {
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    std::memcpy(out, r, sizeof r);
}

void color_matrix_invert(ColourMatrix out, const ColourMatrix m) {
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    double r[3][3];
    r[0][0] = c00 / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = c01 / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = c02 / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    std::memcpy(out, r, sizeof r);
}

void color_rgb_to_xyz_matrix(ColourMatrix out, const ColourPrimaries& p) {
    const double xs[3] = {p.rx, p.gx, p.bx};
    const double ys[3] = {p.ry, p.gy, p.by};
    double P[3][3];
    for (int c = 0; c < 3; ++c) {
        P[0][c] = xs[c] / ys[c];
        P[1][c] = 1.0;
        P[2][c] = (1.0 - xs[c] - ys[c]) / ys[c];
    }
    const double W[3] = {p.wx / p.wy, 1.0, (1.0 - p.wx - p.wy) / p.wy};
    double Pi[3][3];
    color_matrix_invert(Pi, P);
    double S[3];
    for (int i = 0; i < 3; ++i) S[i] = Pi[i][0] * W[0] + Pi[i][1] * W[1] + Pi[i][2] * W[2];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[r][c] = P[r][c] * S[c];
}

void color_matrix_build(ColourMatrix out, const ColourPrimaries& source,
                        const ColourPrimaries& target) {
    double src[3][3], dst[3][3], dst_inv[3][3];
    color_rgb_to_xyz_matrix(src, source);
    color_rgb_to_xyz_matrix(dst, target);
    color_matrix_invert(dst_inv, dst);
    color_matrix_multiply(out, dst_inv, src);
}

void screen_model_init(ScreenModelTable* table, int model, double adjustment) {
    const double a = std::clamp(adjustment, 0.0, 1.0);
    table->identity = false;
    if (model < screen_model_raw || model > screen_model_linear) model = screen_model_raw;
    if (model == screen_model_raw) {
        for (int i = 0; i < screen_model_entries; ++i)
            table->colour[i] = argb(screen_dac_levels[i & 7], screen_dac_levels[(i >> 3) & 7],
                                    screen_dac_levels[(i >> 6) & 7]);
        table->identity = true;
        return;
    }
    if (model == screen_model_linear) {
        std::uint32_t channel[8];
        for (int l = 0; l < 8; ++l) channel[l] = to_byte(srgb_encode(std::pow(l / 7.0, 2.2)));
        for (int i = 0; i < screen_model_entries; ++i)
            table->colour[i] = argb(channel[i & 7], channel[(i >> 3) & 7], channel[(i >> 6) & 7]);
        return;
    }
    const ModelParams& mp = model_params[model - 1];
    double m[3][3];
    color_matrix_build(m, mp.primaries, srgb_primaries);
    const double exponent = mp.exponent + a;
    double level[8];
    for (int l = 0; l < 8; ++l) level[l] = std::min(1.0, std::pow(l / 7.0, exponent) * mp.gain);
    for (int i = 0; i < screen_model_entries; ++i) {
        const double in[3] = {level[i & 7], level[(i >> 3) & 7], level[(i >> 6) & 7]};
        std::uint32_t outc[3];
        for (int r = 0; r < 3; ++r) {
            double v = m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2];
            v = std::clamp(v, 0.0, 1.0);
            v = v * (1.0 - mp.black_lift) + mp.black_lift;
            outc[r] = to_byte(srgb_encode(v));
        }
        table->colour[i] = argb(outc[0], outc[1], outc[2]);
    }
}

void screen_model_apply(const ScreenModelTable* table, const std::uint32_t* source,
                        std::uint32_t* destination, int width, int height, int stride) {
    const std::uint8_t* lv = level_lookup.level;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* s = source + static_cast<std::size_t>(y) * stride;
        std::uint32_t* d = destination + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = s[x];
            const unsigned index =
                lv[(p >> 16) & 0xFF] | lv[(p >> 8) & 0xFF] << 3 | lv[p & 0xFF] << 6;
            d[x] = table->colour[index];
        }
    }
}

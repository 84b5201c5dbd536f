// window_check.h — what the scripted window tests share: a failure count with a
// check that reports each failed expectation, the screenshots read back as RGB, and the
// count of points that differ between two screenshots. A whole file is read as text with
// read_file (test_files.h).
#pragma once

#include <stb_image.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "test_files.h"

namespace window_check_test {

using files_test::read_file;

inline int failures;

inline void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

// A screenshot as 8-bit RGB.
struct Picture {
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    ~Picture() { stbi_image_free(px); }
    bool load(const std::string& path) {
        int n = 0;
        px = stbi_load(path.c_str(), &w, &h, &n, 3);
        return px != nullptr;
    }
    const unsigned char* at(int x, int y) const {
        return px + (static_cast<std::size_t>(y) * w + x) * 3;
    }
};

// The warning-coloured points (the theme's colour 14 as drawn) in a box of a screenshot.
inline int warning_points(const Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* c = p.at(x, y);
            n += c[0] > 190 && c[1] > 120 && c[1] < 200 && c[2] < 120;
        }
    return n;
}

// The screenshot was written and reads as a picture.
inline bool picture_ok(const std::string& path) {
    Picture p;
    return p.load(path) && p.w > 0 && p.h > 0;
}

// How many of the points on a `step` grid in the box differ between two screenshots of
// the same size (0 when the sizes differ).
inline int changed_pixels(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1,
                          int step) {
    if (!a.px || !b.px || a.w != b.w || a.h != b.h) return 0;
    int changed = 0;
    for (int y = y0; y < y1; y += step)
        for (int x = x0; x < x1; x += step) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            changed += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
        }
    return changed;
}

}   // namespace window_check_test

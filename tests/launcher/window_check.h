// window_check.h — what the scripted window tests share: a failure count with a
// check that reports each failed expectation, the screenshots read back as RGB, and a
// whole file read as text.
#pragma once

#include <stb_image.h>

#include <cstddef>
#include <cstdio>
#include <string>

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

// The screenshot was written and reads as a picture.
inline bool picture_ok(const std::string& path) {
    Picture p;
    return p.load(path) && p.w > 0 && p.h > 0;
}

inline std::string file_text(const std::string& path) {
    std::string text;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, n);
        std::fclose(in);
    }
    return text;
}

// launcher_text.h — small text and number helpers shared by the launcher's source files.
#pragma once

#include <cstddef>
#include <cstring>

// Copies `text` (null reads as empty) into the `size`-byte buffer `out`, cut to fit and
// always terminated; a null or empty buffer is left alone.
inline void launcher_copy_text(char* out, std::size_t size, const char* text) {
    if (!out || size == 0) return;
    std::size_t n = text ? std::strlen(text) : 0;
    if (n > size - 1) n = size - 1;
    if (n) std::memmove(out, text, n);
    out[n] = '\0';
}

// The same for the first `n` bytes of `text`.
inline void launcher_copy_text_n(char* out, std::size_t size, const char* text, std::size_t n) {
    if (!out || size == 0) return;
    if (n > size - 1) n = size - 1;
    if (n) std::memmove(out, text, n);
    out[n] = '\0';
}

inline int launcher_clamp_int(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

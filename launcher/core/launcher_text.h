// launcher_text.h — small text and number helpers shared by the launcher's source files.
#pragma once

#include <cstddef>
#include <cstdio>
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

// Says on stderr that a path was refused (`refusal` says why) and not used.
inline void launcher_path_refused_log(const char* refusal, const char* path) {
    std::fprintf(stderr, "[launcher] %s; not used: %.80s...\n", refusal, path ? path : "");
}

// A path longer than the `max` bytes its field holds is refused, never cut: cut, it can
// name another existing file. True when `path` is that long; `out` then holds
// "<what> path too long (N bytes, at most M)", else it is emptied.
inline bool launcher_path_too_long(const char* what, const char* path, std::size_t max, char* out,
                                   std::size_t out_size) {
    const std::size_t length = path ? std::strlen(path) : 0;
    if (out && out_size) out[0] = '\0';
    if (length <= max) return false;
    if (out && out_size)
        std::snprintf(out, out_size, "%s path too long (%zu bytes, at most %zu)", what, length,
                      max);
    return true;
}

// The same for a path field of `size` bytes that the host filled: without a terminator it
// held a longer path, which is refused: `out` says why, stderr says so and the field is
// emptied. False, with `out` left alone, when the field is in order.
inline bool launcher_path_field_refused(const char* what, char* field, std::size_t size, char* out,
                                        std::size_t out_size) {
    if (size == 0 || std::memchr(field, '\0', size)) return false;
    char refusal[128];
    std::snprintf(refusal, sizeof refusal, "%s path too long (%zu bytes or more, at most %zu)",
                  what, size, size - 1);
    launcher_path_refused_log(refusal, field);   // reads at most 80 bytes of it
    field[0] = '\0';
    launcher_copy_text(out, out_size, refusal);
    return true;
}

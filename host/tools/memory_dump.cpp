#include "memory_dump.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host_paths.h"
#include "platform.h"

namespace {

constexpr std::size_t dump_bytes = 65536;

// 1 written, 0 could not open, -1 failed while writing. Written whole through the safe
// writer: a failed dump (a full disk) leaves the previous one as it was.
// `error` receives why a dump failed.
int write_dump(const char* full, const std::uint8_t* bytes, char* error, std::size_t size) {
    if (platform_write_file_atomic(full, bytes, dump_bytes, error, size)) return 1;
    return platform_write_error_at_open(error) ? 0 : -1;
}

// A file that was refused says why (a read-only dump, a device in its place); other
// failures keep the plain line.
std::string why(const char* error) {
    return std::strstr(error, "; not replaced") ? std::string(" (") + error + ")" : std::string();
}

}   // namespace

int dump_ram_bytes(const char* path, const std::uint8_t* ram) {
    char full[host_path_max];
    char error[host_path_max + 128] = "path too long";
    const int r =
        host_resolve_path(path, full, sizeof full) ? write_dump(full, ram, error, sizeof error) : 0;
    const char* shown = full[0] ? full : (path ? path : "(null)");
    if (r == 1)
        std::printf("[RAMDUMP] wrote %s\n", shown);
    else if (r == 0)
        std::fprintf(stderr, "[RAMDUMP] failed to open %s%s\n", shown, why(error).c_str());
    else
        std::fprintf(stderr, "[RAMDUMP] failed while writing %s%s\n", shown, why(error).c_str());
    return r == 1;
}

int dump_vram_bytes(const char* path, const std::uint8_t* vram, const std::uint8_t* regs) {
    char full[host_path_max];
    char error[host_path_max + 128] = "path too long";
    const int r = host_resolve_path(path, full, sizeof full)
                      ? write_dump(full, vram, error, sizeof error)
                      : 0;
    const char* shown = full[0] ? full : (path ? path : "(null)");
    if (r == 1) {
        const unsigned plane_a = (regs[2] & 0x38u) << 10, plane_b = (regs[4] & 7u) << 13,
                       window = (regs[3] & 0x3Eu) << 10, sprites = (regs[5] & 0x7Fu) << 9,
                       hscroll = (regs[13] & 0x3Fu) << 10;
        std::printf("[VRAMDUMP] wrote %s (planeA=$%04X planeB=$%04X window=$%04X sprites=$%04X "
                    "hscroll=$%04X)\n",
                    shown, plane_a, plane_b, window, sprites, hscroll);
    } else if (r == 0) {
        std::fprintf(stderr, "[VRAMDUMP] failed to open %s%s\n", shown, why(error).c_str());
    } else {
        std::fprintf(stderr, "[VRAMDUMP] failed while writing %s%s\n", shown, why(error).c_str());
    }
    return r == 1;
}

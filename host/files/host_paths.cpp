#include "host_paths.h"

#include <cstdio>
#include <cstring>

#include "platform.h"

char host_exe_dir[host_path_max] = "./";
static char exe_path_buffer[2 * host_path_max];

void host_set_exe_dir_from(const char* module_path) {
    std::snprintf(host_exe_dir, sizeof host_exe_dir, "./");
    if (!module_path) return;
    const std::size_t len = std::strlen(module_path);
    if (len == 0 || len > host_path_max - 1) return;
    const char* slash = std::strrchr(module_path, '/');
    const char* back = std::strrchr(module_path, '\\');
    const char* cut = slash > back ? slash : back;
    if (!cut) return;
    const std::size_t keep = static_cast<std::size_t>(cut - module_path) + 1;
    std::memcpy(host_exe_dir, module_path, keep);
    host_exe_dir[keep] = '\0';
}

void host_init_exe_dir() {
    char dir[host_path_max];
    platform_exe_dir(dir, sizeof dir);
    host_set_exe_dir_from(dir);
}

const char* exe_path(const char* name) {
    const int n = std::snprintf(exe_path_buffer, sizeof exe_path_buffer, "%s%s", host_exe_dir,
                                name ? name : "");
    // A cut path would name some other file: an empty one opens nothing.
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof exe_path_buffer) exe_path_buffer[0] = '\0';
    return exe_path_buffer;
}

bool host_path_is_absolute(const char* path) {
    if (!path || !*path) return false;
    if (path[0] == '/' || path[0] == '\\') return true;
    const char c = path[0];
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':';
}

bool host_resolve_path(const char* path, char* out, std::size_t size) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    if (!path) return false;
    const int n = host_path_is_absolute(path)
                      ? std::snprintf(out, size, "%s", path)
                      : std::snprintf(out, size, "%s%s", host_exe_dir, path);
    if (n < 0 || static_cast<std::size_t>(n) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

const char* host_path_file_name(const char* path) {
    if (!path) return "";
    const char* slash = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    const char* cut = slash > back ? slash : back;
    return cut ? cut + 1 : path;
}

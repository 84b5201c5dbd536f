// host_paths.h — where the host's files live.
//
// The executable's directory (found once at start-up) is where the user's files are kept:
// settings, the remembered ROM, save states, save RAM. `exe_path` joins a file name to it.
// A path that starts with '/', '\' or a drive letter and ':' is absolute and used as it is;
// any other path given to a save, load or dump operation is taken relative to that
// directory (`host_resolve_path`).
#pragma once

#include <cstddef>

inline constexpr std::size_t host_path_max = 512;

// The executable's directory, ending with '/' (or '\'), or "./" before host_init_exe_dir.
extern char host_exe_dir[host_path_max];

// Sets host_exe_dir from a module file name: cut after the later of the last '/' and the
// last '\'; "./" when there is none or the name is null or longer than 511 characters.
void host_set_exe_dir_from(const char* module_path);
// Asks the platform for the running executable's directory.
void host_init_exe_dir();

// host_exe_dir followed by name, in one shared buffer (overwritten by the next call); empty
// when the two together do not fit (never a cut path).
const char* exe_path(const char* name);

// Whether `path` is absolute in the sense above.
bool host_path_is_absolute(const char* path);
// `path` unchanged when absolute, else host_exe_dir + path. False (and `out` empty) when the
// result does not fit into `size` bytes.
bool host_resolve_path(const char* path, char* out, std::size_t size);

// The part of a path after its last '/' or '\'.
const char* host_path_file_name(const char* path);

// orx_padmap.h — the disc family's pad database (internal).
#pragma once

#include "settings_input.h"

#include <cstddef>

// ---- Disc-family pad database ("input.ini") ------------------------------------------------
// Up to 16 pads by their SDL GUID text (compared exactly), each with a display name, whether
// the user gave it, a deadzone (percent, 10 for a new pad) and one SDL game-controller source
// per input ("a", "leftshoulder", "lefty-", ...; empty for none; of a list "a, b" the first),
// plus the shared [mapping] that new pads start from, in the file's [gamepads], [mapping]
// and [mapping.<guid>] sections. A change rewrites only the entries whose reading changed
// ("cross = a, b" stays while the store holds "a") and adds those the file lacks; a
// forgotten pad loses its section and its [gamepads] line. Every other line (comments,
// blank lines, the runtime's [controller] section) stays where it is; a file without a line
// of its own begins with the default comments and [controller] section. A missing file, or
// one without any stick line, is written at load. The store holds one file at a time: an operation
// with another path loads that one. A null or empty GUID changes nothing; with 16 pads recorded a
// new one is not recorded.

inline constexpr int orx_pad_records = 16;

void orx_padmap_ensure(const char* path);   // null: "input.ini"
void orx_padmap_reload(const char* path);
int orx_padmap_count(const char* path);
// The n-th recorded pad (from 0): its GUID and its display label; 0 when there is none.
int orx_padmap_pad_label(const char* path, int n, char* guid_out, std::size_t guid_size,
                         char* label_out, std::size_t label_size);
void orx_padmap_pad_name(const char* path, const char* guid, char* out, std::size_t size);
int orx_padmap_has_custom_name(const char* path, const char* guid);
int orx_padmap_deadzone(const char* path, const char* guid);
// The pad's source for one input, else the shared one, else the default, else "(unbound)".
void orx_padmap_entry_label(const char* path, const char* guid, int action, char* out,
                            std::size_t size);
// Each records the pad when needed and writes the file; false (store as before, message in
// `error`) when nothing could be recorded or the write failed.
bool orx_padmap_remember(const char* path, const char* guid, const char* name, int deadzone,
                         char* error = nullptr, std::size_t error_size = 0);
bool orx_padmap_rename(const char* path, const char* guid, const char* name, char* error = nullptr,
                       std::size_t error_size = 0);
bool orx_padmap_set_pad(const char* path, const char* guid, const char* name, int custom,
                        int deadzone, char* error = nullptr, std::size_t error_size = 0);
bool orx_padmap_reset_mapping(const char* path, const char* guid, char* error = nullptr,
                              std::size_t error_size = 0);
// A button binds SDL button `index`; an axis SDL axis `index` with the sign of `direction`;
// any other kind clears the entry.
bool orx_padmap_bind(const char* path, const char* guid, int action, SettingsPadKind kind,
                     int index, int direction, char* error = nullptr, std::size_t error_size = 0);
bool orx_padmap_forget(const char* path, const char* guid, char* error = nullptr,
                       std::size_t error_size = 0);

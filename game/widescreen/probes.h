// probes.h — read-only views of the running game for tools: three named JSON probes and
// a 32-byte state snapshot.
//
// Each probe formats one JSON object on one line (no blanks, keys in a fixed order) and
// hands it to the reply sink; the sink does nothing unless a host installs one
// (probe_set_reply_sink). Nothing in this program calls the probes.
// Probes: "custom_video" (the scene renderer's status), "pelko_state" (the player),
//         "object_table" (occupied slots, with an optional "count" in the request).
// Snapshot: probe_state_snapshot (widescreen.h) fills the record (version 2, little-endian
//         fields).
#pragma once

#include <cstdint>

// Receives each finished reply (null restores the empty sink).
using ProbeReplySink = void (*)(void* context, const char* reply);
void probe_set_reply_sink(ProbeReplySink sink, void* context);

void probe_custom_video(int id, const char* request);
void probe_pelko_state(int id, const char* request);
void probe_player_state(int id);
void probe_object_table_entry(int id, const char* request);
void probe_object_table(int id, const char* request);

inline constexpr std::uint32_t probe_snapshot_size = 32;
inline constexpr std::uint32_t probe_snapshot_version = 2;

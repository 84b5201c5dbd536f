/*
 * Turns live game state into text replies or a fixed binary record. The three text probes read
 * game RAM or the scene renderer's own state, format one JSON object that begins with the caller's
 * id, and pass it through a single reply function to whichever sink is installed. The snapshot
 * bypasses the sink and fills the caller's buffer directly. The sink pointer and its context are
 * the state the code shares, so a host must install a sink before it calls a probe, or the text is
 * dropped.
 */
#include "widescreen/probes.h"
#include "game_ram.h"   // game_mode, joy_held, joy_press, vbl, ...
#include "objects/obj_record.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bytes.h"
#include "widescreen/frame_capture.h"
#include "widescreen/scene_renderer.h"
#include "widescreen/widescreen.h"

namespace {

ProbeReplySink reply_sink = nullptr;
void* reply_context = nullptr;

// The text is valid only during this call: callers pass a local array or a block they free
// straight after, so a sink that needs it later must copy it.
void reply(const char* text) {
    if (reply_sink) reply_sink(reply_context, text);
}

unsigned u8(std::uint32_t a) {
    return scene_read_u8(a);
}
unsigned u16(std::uint32_t a) {
    return scene_read_u16(a);
}

// The slot count a request asks for: 64 unless it holds "count" followed by blanks or
// colons and a number or minus sign.
int requested_count(const char* request) {
    if (!request) return 64;
    const char* k = std::strstr(request, "\"count\"");
    if (!k) return 64;
    // Skips the seven characters of the quoted key, so a request holding "count": 5 leaves p on
    // the colon and the loop then stops at the 5.
    const char* p = k + 7;
    while (*p == ' ' || *p == '\t' || *p == ':') ++p;
    if (!(*p == '-' || std::isdigit(static_cast<unsigned char>(*p)))) return 64;
    const long n = std::strtol(p, nullptr, 10);
    if (n < 0) return -1;   // any negative count lists nothing, however large
    // Larger counts are cut to 64 while still a long, so the narrowing to int cannot overflow; 500
    // gives 64 and 0 stays 0.
    return n > 64 ? 64 : static_cast<int>(n);
}

}   // namespace

const ProbeEntry pelko_probes[probe_entry_count] = {
    {"custom_video", probe_custom_video},
    {"pelko_state", probe_pelko_state},
    {"object_table", probe_object_table_entry},
};

void probe_set_reply_sink(ProbeReplySink sink, void* context) {
    reply_sink = sink;
    reply_context = context;
}

void probe_custom_video(int id, const char*) {
    char text[768];
    // Without a matched capture the reply gives 0 sprites and scene -1, which stays distinct from
    // scene_kind_other, whose value is 0.
    const bool chosen = scene_capture.chosen_valid;
    std::snprintf(
        text, sizeof text,
        "{\"id\":%d,\"enabled\":%d,\"width\":%d,\"view_left\":%d,\"camera\":%d,\"native_x\":%d,"
        "\"stage_width\":%d,\"frames\":%u,\"fallback_frames\":%u,\"terrain_checks\":%u,"
        "\"terrain_errors\":%u,\"background_checks\":%u,\"background_errors\":%u,"
        "\"background_unstreamed\":%u,\"sprites\":%u,\"scene\":%d,\"spawned\":%u,"
        "\"pool_pressure\":%u,\"host_rings_collected\":%u}",
        id, scene_is_enabled() ? 1 : 0, scene.frame_width, scene.view_left, scene.camera,
        scene.native_x, scene.stage_width, scene.frames, scene.fallback_frames,
        scene.terrain_checks, scene.terrain_errors, scene.background_checks,
        scene.background_errors, scene.background_unstreamed,
        chosen ? scene_capture.chosen.count : 0u, chosen ? scene_capture.chosen.kind : -1,
        scene.spawned, scene.pool_pressure, scene.host_rings);
    reply(text);
}

void probe_pelko_state(int id, const char*) {
    probe_player_state(id);
}

void probe_player_state(int id) {
    char text[512];
    // Positions print unsigned and speeds signed: a word of 0xFFFF reads 65535 as x but -1 as
    // xvel. The keys inertia and ground_speed carry the same field.
    std::snprintf(text, sizeof text,
                  "{\"id\":%d,\"ok\":true,\"x\":%u,\"y\":%u,\"xvel\":%d,\"yvel\":%d,"
                  "\"inertia\":%d,\"ground_speed\":%d,\"routine\":%u,\"status\":%u,"
                  "\"angle\":%u,\"obj_id\":%u,\"game_mode\":%u,\"joy_held\":%u,"
                  "\"joy_press\":%u}",
                  id, u16(obj0 + obj_x), u16(obj0 + obj_y), s16(u16(obj0 + obj_xvel)),
                  s16(u16(obj0 + obj_yvel)), s16(u16(obj0 + obj_inertia)),
                  s16(u16(obj0 + obj_inertia)), u8(obj0 + obj_routine), u8(obj0 + obj_status),
                  u8(obj0 + obj_angle), u8(obj0 + obj_id), u8(game_mode), u8(joy_held),
                  u8(joy_press));
    reply(text);
}

void probe_object_table_entry(int id, const char* request) {
    probe_object_table(id, request);
}

// The count limits the slots scanned, not the objects listed: 10 looks at slots 0 to 9 and reports
// the occupied ones. Zero or a negative count yields an empty array.
void probe_object_table(int id, const char* request) {
    const int n = requested_count(request);
    // Negative counts are raised to zero before the cast, which would otherwise make a huge size.
    // The extra 256 bytes hold the opening and closing text.
    std::size_t cap = static_cast<std::size_t>((n > 0 ? n : 0) + 1) * 256;
    char* text = static_cast<char*>(std::malloc(cap));
    if (!text) return;
    std::size_t len = static_cast<std::size_t>(
        std::snprintf(text, cap, "{\"id\":%d,\"ok\":true,\"objects\":[", id));
    bool first = true;
    for (int s = 0; s < n; ++s) {
        const std::uint32_t obj = obj_slot_addr(static_cast<std::uint32_t>(s));
        if (u8(obj + obj_id) == 0) continue;
        // Keeping 512 bytes free before each record leaves room for it and the closing brackets.
        // With a count of 1 the block starts at 512, the header already uses some, and it doubles
        // to 1024.
        if (cap - len < 512) {
            // The result goes into a separate pointer because a failed realloc leaves the old
            // block allocated, and it must still be freed.
            char* grown = static_cast<char*>(std::realloc(text, cap * 2));
            if (!grown) {
                std::free(text);
                return;   // no reply when the text cannot grow
            }
            text = grown;
            cap *= 2;
        }
        len += static_cast<std::size_t>(std::snprintf(
            text + len, cap - len,
            "%s{\"slot\":%d,\"id\":%u,\"x\":%u,\"y\":%u,\"xvel\":%d,\"yvel\":%d,\"routine\":%u,"
            "\"status\":%u}",
            first ? "" : ",", s, u8(obj + obj_id), u16(obj + obj_x), u16(obj + obj_y),
            s16(u16(obj + obj_xvel)), s16(u16(obj + obj_yvel)), u8(obj + obj_routine),
            u8(obj + obj_status)));
        // Cleared only after a record is written, so empty slots before the first object cause no
        // leading comma.
        first = false;
    }
    std::snprintf(text + len, cap - len, "]}");
    reply(text);
    std::free(text);
}

// The buffer must hold probe_snapshot_size bytes; null is ignored.
void probe_state_snapshot(std::uint8_t* r) {
    if (!r) return;
    // Bytes 24 to 27 are not written below, so this clearing is what keeps them zero.
    std::memset(r, 0, probe_snapshot_size);
    store_le32(r + 0, probe_snapshot_version);
    r[4] = static_cast<std::uint8_t>(u8(game_mode));
    r[5] = static_cast<std::uint8_t>(u8(vbl));
    r[6] = static_cast<std::uint8_t>(u8(joy_held));
    r[7] = static_cast<std::uint8_t>(u8(joy_press));
    store_le16(r + 8, static_cast<std::uint16_t>(u16(scrl)));
    store_le16(r + 10, static_cast<std::uint16_t>(u16(obj0 + obj_x)));
    store_le16(r + 12, static_cast<std::uint16_t>(u16(obj0 + obj_y)));
    // Speeds are stored as raw 16-bit words, so a reader must sign-extend them: 0xFF00 means -256.
    store_le16(r + 14, static_cast<std::uint16_t>(u16(obj0 + obj_xvel)));
    store_le16(r + 16, static_cast<std::uint16_t>(u16(obj0 + obj_yvel)));
    store_le16(r + 18, static_cast<std::uint16_t>(u16(obj0 + obj_inertia)));
    r[20] = static_cast<std::uint8_t>(u8(obj0 + obj_routine));
    r[21] = static_cast<std::uint8_t>(u8(obj0 + obj_status));
    r[22] = static_cast<std::uint8_t>(u8(obj0 + obj_angle));
    r[23] = static_cast<std::uint8_t>(u8(obj0 + obj_id));
    store_le32(r + 28, scene_read_u32(fcnt));
}

// Memory cards of the disc family: the blank card image, the two slots' paths and host
// queries, the memory-card cards of the dashboard; and the model's accessory start-up.
#include "accessories.h"
#include "imgui_compat.h"
#include "launcher_extras.h"
#include "launcher_pages.h"
#include "launcher_pickers.h"

#include "launcher_text.h"
#include "platform.h"

#include <imgui.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Frame layout of a blank card.
constexpr int header_frame = 0;
constexpr int first_directory_frame = 1;   // one per data block
constexpr int first_spare_frame = 16;      // 20 spare-sector frames
constexpr int spare_frames = 20;
constexpr int test_frame = 63;                  // a copy of the header frame
constexpr int first_data_frame = 64;            // 15 blocks of 64 frames
constexpr std::uint8_t directory_free = 0xA0;   // a free block
constexpr std::uint8_t no_next_block = 0xFF;    // bytes 8-9 of a directory frame

const char* const memcard_patterns[] = {"*.mcd", "*.mcr", "*.mc"};

// The launcher's own memo of a block handed back with both slots switched off (one line,
// in the working directory as the path memo files), which the block cannot say itself.
constexpr const char* slots_memo = "memcards.cfg";
constexpr const char* slots_memo_both_off = "both slots off";

bool both_off_kept() {
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (!file_read_all(slots_memo, &data, &size)) return false;
    const std::size_t n = std::strlen(slots_memo_both_off);
    bool kept = size >= n && std::memcmp(data, slots_memo_both_off, n) == 0;
    for (std::size_t i = n; kept && i < size; ++i) kept = data[i] == '\n' || data[i] == '\r';
    std::free(data);
    return kept;
}

bool slot_ok(int slot) {
    return slot == 0 || slot == 1;
}

void seal_frame(std::uint8_t* frame) {
    frame[memcard_frame_size - 1] = memcard_frame_checksum(frame);
}

ImU32 u32(const LauncherTheme* t, ThemeColourRole role) {
    return ImGui::GetColorU32(ui_colour(t, role));
}

// A path longer than the slot holds is refused with a message in the slot's status and the
// slot keeps its card: cut to fit, the path could name another existing file.
bool memcard_path_refused(LauncherModel* m, int slot, const char* path) {
    char* status = m->memcard_status[slot];
    if (!launcher_path_too_long("Memory-card", path, sizeof m->settings.memcard_path[slot] - 1,
                                status, sizeof m->memcard_status[slot]))
        return false;
    launcher_path_refused_log(status, path);
    return true;
}

// A path as a status line shows it: whole when short, else its start and its end (the
// file's name) with "..." between them.
std::string status_path(const std::string& path) {
    constexpr std::size_t head = 40, tail = 60;
    if (path.size() <= head + tail + 3) return path;
    std::size_t a = head, b = path.size() - tail;
    while (a > 0 && (static_cast<unsigned char>(path[a]) & 0xC0) == 0x80) --a;
    while (b < path.size() && (static_cast<unsigned char>(path[b]) & 0xC0) == 0x80) ++b;
    return path.substr(0, a) + "..." + path.substr(b);
}

// A card chosen with Browse, now or later in the built-in browser.
void memcard_picked(void*, LauncherModel* m, int slot, int, const char* path) {
    model_set_memcard_path(m, slot, path);
}

void memcard_new_named(void*, LauncherModel* m, int slot, int, const char* path) {
    memcard_create_and_select(m, slot, path);
}

// A vertical gap of exactly `px` between the previous item and the next.
void gap(float px) {
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    ImGui::Dummy(ImVec2(0, px > spacing ? px - spacing : 0));
}

}   // namespace

// ---- The card image ----------------------------------------------------------------------

std::uint8_t memcard_frame_checksum(const std::uint8_t* frame) {
    std::uint8_t x = 0;
    for (std::size_t i = 0; i + 1 < memcard_frame_size; ++i) x ^= frame[i];
    return x;
}

void memcard_image_build(std::uint8_t* image) {
    std::memset(image, 0, first_data_frame * memcard_frame_size);
    std::memset(image + first_data_frame * memcard_frame_size, 0xFF,
                memcard_image_size - first_data_frame * memcard_frame_size);
    std::uint8_t* header = image + header_frame * memcard_frame_size;
    header[0] = 'M';
    header[1] = 'C';
    seal_frame(header);
    for (int b = 0; b < memcard_blocks; ++b) {
        std::uint8_t* f = image + (first_directory_frame + b) * memcard_frame_size;
        f[0] = directory_free;
        f[8] = f[9] = no_next_block;
        seal_frame(f);
    }
    for (int s = 0; s < spare_frames; ++s) {
        std::uint8_t* f = image + (first_spare_frame + s) * memcard_frame_size;
        std::memset(f, 0xFF, 4);   // no sector replaced
        f[8] = f[9] = 0xFF;
        seal_frame(f);
    }
    std::memcpy(image + test_frame * memcard_frame_size, header, memcard_frame_size);
}

int memcard_image_write(const char* path, char* error, std::size_t error_size) {
    if (error && error_size) error[0] = '\0';
    if (!path || !path[0]) {
        if (error && error_size) std::snprintf(error, error_size, "no memory-card path given");
        return -1;
    }
    auto* image = static_cast<std::uint8_t*>(std::malloc(memcard_image_size));
    if (!image) {
        if (error && error_size)
            launcher_copy_text(error, error_size,
                               (std::string(path) + ": out of memory for the card image").c_str());
        return -1;
    }
    memcard_image_build(image);
    const bool ok = platform_write_file_atomic(path, image, memcard_image_size, error, error_size);
    std::free(image);
    return ok ? 0 : -1;
}

// ---- Slots -------------------------------------------------------------------------------

void memcard_query(LauncherModel* m, int slot) {
    if (!slot_ok(slot)) return;
    m->memcard_queried[slot] = 0;
    m->memcard_valid[slot] = 0;
    m->memcard_file[slot] = memcard_file_unjudged;
    const char* path = m->settings.memcard_path[slot];
    if (!path[0]) return;
    MemcardInfo info{};
    if (m->hooks.memcard_query_cb && m->hooks.memcard_query_cb(path, &info)) {
        std::uint16_t mask = 0;
        for (int i = 0; i < memcard_blocks; ++i)
            if (info.block_used[i]) mask = static_cast<std::uint16_t>(mask | (1u << i));
        m->memcard_mask[slot] = mask;
        m->memcard_valid[slot] = info.formatted != 0;
        m->memcard_queried[slot] = 1;
        return;
    }
    // Without the host's answer, a file that has gone or holds no card holds no saves: the
    // sample blocks shown in place of an answer would read as saves. A file of a card's
    // size is not read here; the sample stands for what the host would say of it.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        m->memcard_file[slot] = memcard_file_missing;
    } else if (status.type() == std::filesystem::file_type::regular) {
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size == 0)
            m->memcard_file[slot] = memcard_file_empty;
        else if (!error && size != memcard_image_size)
            m->memcard_file[slot] = memcard_file_not_card;
    } else if (status.type() != std::filesystem::file_type::none) {
        m->memcard_file[slot] = memcard_file_not_card;   // a folder, a device, ...
    }
}

const char* memcard_file_word(MemcardFile file) {
    switch (file) {
    case memcard_file_missing: return "Missing";
    case memcard_file_empty: return "Empty file";
    case memcard_file_not_card: return "Not a memory card";
    case memcard_file_unjudged: break;
    }
    return nullptr;
}

void model_set_memcard_path(LauncherModel* m, int slot, const char* path) {
    if (!slot_ok(slot)) return;
    if (memcard_path_refused(m, slot, path)) return;
    launcher_copy_text(m->settings.memcard_path[slot], sizeof m->settings.memcard_path[slot], path);
    m->memcard_created[slot] = 0;
    m->memcard_status[slot][0] = '\0';
    memcard_query(m, slot);
}

void memcard_create_and_select(LauncherModel* m, int slot, const char* path) {
    if (!slot_ok(slot)) return;
    char* status = m->memcard_status[slot];
    const std::size_t status_size = sizeof m->memcard_status[slot];
    // Refused before anything is written: the slot could not name the file it made.
    if (memcard_path_refused(m, slot, path)) return;
    char error[1024];
    if (memcard_image_write(path, error, sizeof error) != 0) {
        std::fprintf(stderr, "[launcher] Could not create the card: %s\n", error);
        // The message names the path first: in the status it is shortened in the middle,
        // so that the reason after it always shows.
        std::string shown = error;
        const std::size_t n = std::strlen(path);
        if (shown.compare(0, n, path) == 0) shown = status_path(path) + shown.substr(n);
        launcher_copy_text(status, status_size, ("Could not create the card: " + shown).c_str());
        return;
    }
    model_set_memcard_path(m, slot, path);
    m->memcard_created[slot] = 1;
}

void memcard_new(LauncherModel* m, int slot) {
    if (!slot_ok(slot)) return;
    m->memcard_status[slot][0] = '\0';
    pick_save_file_for(m, "Create new memory card", memcard_patterns, 3, "ORX1 memory card (.mcd)",
                       PickerReturn{memcard_new_named, nullptr, slot, 0});
}

void memcard_toggle_slot(LauncherModel* m, int slot) {
    if (!slot_ok(slot)) return;
    std::int32_t& on = m->settings.memcard_enabled[slot];
    on = on ? 0 : 1;
}

std::uint16_t memcard_shown_mask(LauncherModel* m, int slot) {
    if (!slot_ok(slot)) return 0;
    if (m->memcard_queried[slot]) return m->memcard_mask[slot];
    if (m->memcard_file[slot] != memcard_file_unjudged) return 0;
    // A card the host did not answer for and that was not made here: the profile's own
    // query when it accepts the slot, else the sample blocks. A card made here is blank.
    if (m->memcard_created[slot]) return 0;
    const SystemProfile* p = m->profile;
    if (p && p->memcard_query && p->memcard_query(m, slot)) return m->memcard_mask[slot];
    return slot == 0 ? 37 : 9;
}

int memcard_used_count(std::uint16_t mask) {
    int n = 0;
    for (int i = 0; i < memcard_blocks; ++i) n += (mask >> i) & 1;
    return n;
}

void memcard_display_name(const LauncherModel* m, int slot, char* out, std::size_t size) {
    if (size == 0) return;
    const char* base = slot_ok(slot) ? path_base_name(m->settings.memcard_path[slot]) : "";
    char fallback[32];
    if (!base[0]) {
        std::snprintf(fallback, sizeof fallback, "Memory Card %d", slot + 1);
        base = fallback;
    }
    // At most 39 characters, cut at a character boundary.
    const char* end = base;
    for (int n = 0; *end && n < 39; ++n) {
        ++end;
        while ((static_cast<unsigned char>(*end) & 0xC0) == 0x80) ++end;
    }
    std::size_t len = static_cast<std::size_t>(end - base);
    if (len > size - 1) len = size - 1;
    std::memcpy(out, base, len);
    out[len] = '\0';
}

// ---- Model start-up ----------------------------------------------------------------------

void accessories_init(LauncherModel* m) {
    const int slots = m->hooks.accessory_slots;
    m->accessory_slots = slots < 0 ? 0 : (slots > 4 ? 4 : slots);
    m->solar_offered = m->hooks.solar_offered != 0;
    // Paths that fill their whole field were longer than it holds: refused, not cut.
    // A single 0 is a slot the user switched off (the launcher hands the block back with 0
    // for off), kept off. Both slots 0 is a block the host zeroed (both on) or both switched
    // off, which the block cannot tell apart: its record_version is the host's (this
    // program's host writes 2 into a fresh block at every start). The launcher's memo says
    // which: without it both read as on, with it both stay off.
    std::int32_t* enabled = m->settings.memcard_enabled;
    if (enabled[0] == 0 && enabled[1] == 0 && !both_off_kept()) enabled[0] = enabled[1] = 1;
    for (int s = 0; s < 2; ++s) {
        launcher_path_field_refused("Memory-card", m->settings.memcard_path[s],
                                    sizeof m->settings.memcard_path[s], m->memcard_status[s],
                                    sizeof m->memcard_status[s]);
    }
    for (int p = 0; p < 4; ++p) {
        char* status = m->fdock_status[p];
        launcher_path_field_refused("Cartridge", m->settings.fdock_cart_path[p],
                                    sizeof m->settings.fdock_cart_path[p], status,
                                    sizeof m->fdock_status[p]);
        launcher_path_field_refused("Battery-save", m->settings.fdock_save_path[p],
                                    sizeof m->settings.fdock_save_path[p], status,
                                    sizeof m->fdock_status[p]);
    }
    m->settings.solar_postal_code[sizeof m->settings.solar_postal_code - 1] = '\0';
    m->settings.solar_country[sizeof m->settings.solar_country - 1] = '\0';
    for (int p = 0; p < m->accessory_slots; ++p) accessory_query(m, p);
    memcard_query(m, 0);
    memcard_query(m, 1);
}

void memcard_settings_handed_back(const LauncherModel* m) {
    if (!m->profile || m->profile->save_kind != save_kind_memory_cards) return;
    const std::int32_t* enabled = m->settings.memcard_enabled;
    path_memo_write(nullptr, slots_memo,
                    enabled[0] == 0 && enabled[1] == 0 ? slots_memo_both_off : "");
}

// ---- Cards -------------------------------------------------------------------------------

void panel_memcard_slot(LauncherModel* m, const LauncherTheme* t, int slot, bool stacked) {
    if (!slot_ok(slot)) return;
    const std::uint16_t mask = memcard_shown_mask(m, slot);
    const bool on = m->settings.memcard_enabled[slot] != 0;
    const float row_w = ImGui::GetContentRegionAvail().x;
    float g = 108;
    if (stacked) {
        const float by_width = row_w * 0.5f * 41 / 37;
        const float by_height = ImGui::GetContentRegionAvail().y - 110;
        g = by_width < by_height ? by_width : by_height;
        g = g < 92 ? 92 : (g > 200 ? 200 : g);
    }

    // The card picture, and beside it the switch, the name and the used-block count.
    const ImVec2 top = ImGui::GetCursorPos();
    const LauncherTexture& pic = launcher_textures.memcard;
    if (pic.name && pic.width > 0 && pic.height > 0) {
        const float w = static_cast<float>(pic.width) * g / static_cast<float>(pic.height);
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(pic.name)),
                     ImVec2(w, g));
    } else {
        ImGui::Dummy(ImVec2(37.0f / 41.0f * g, g));
    }
    ImGui::SameLine(0, 14);
    const float x = ImGui::GetCursorPosX();
    ImGui::SetCursorPos(ImVec2(x, top.y));
    bool enabled = on;
    if (ImGui::Checkbox("Enabled", &enabled)) memcard_toggle_slot(m, slot);
    const float name_y = top.y + ImGui::GetFrameHeight() + 10;
    ImGui::SetCursorPos(ImVec2(x, name_y));
    char name[160];
    memcard_display_name(m, slot, name, sizeof name);
    ImGui::TextColored(ui_colour(t, on ? colour_accent : colour_text_dim), "%s", name);
    ImGui::SetCursorPos(ImVec2(x, name_y + ImGui::GetFontSize() + 6));
    if (const char* word = memcard_file_word(m->memcard_file[slot]))
        ImGui::TextColored(ui_colour(t, colour_warning), "%s", word);
    else
        ImGui::TextColored(ui_colour(t, colour_text_dim), "%d / 15", memcard_used_count(mask));

    // The block strip below the picture, dimmed for a slot that is off.
    ImGui::SetCursorPos(ImVec2(top.x, top.y + g + 14));
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, on ? 1.0f : 0.4f);
    float w = (row_w - 56) / 15;
    if (w > 18) w = 18;
    if (w < 1) w = 1;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 strip = ImGui::GetCursorScreenPos();
    for (int i = 0; i < memcard_blocks; ++i) {
        const ImVec2 a(strip.x + static_cast<float>(i) * (w + 4), strip.y);
        const ImVec2 b(a.x + w, a.y + w);
        dl->AddRectFilled(a, b, u32(t, (mask >> i) & 1 ? colour_accent : colour_control), 3);
        dl->AddRect(a, b, u32(t, colour_border), 3, 0, 1);
    }
    ImGui::Dummy(ImVec2(15 * w + 56, w));
    ImGui::PopStyleVar();

    float space = 16;
    if (stacked) {
        space = ImGui::GetContentRegionAvail().y - 32;
        if (space < 16) space = 16;
    }
    gap(space);
    const float gap_x = t->metrics[metric_gap];
    const float bw = (row_w - gap_x) / 2;
    if (ImGui::Button("Browse", ImVec2(bw, 32)))
        pick_file_for(m, "Select memory card image", memcard_patterns, 3,
                      "ORX1 memory card (.mcd .mcr .mc)",
                      PickerReturn{memcard_picked, nullptr, slot, 0});
    ImGui::SameLine(0, gap_x);
    if (ImGui::Button("New", ImVec2(bw, 32))) memcard_new(m, slot);
    if (m->memcard_status[slot][0]) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + row_w);
        ImGui::TextColored(ui_colour(t, colour_warning), "%s", m->memcard_status[slot]);
        ImGui::PopTextWrapPos();
    }
}

void memcard_cards(LauncherModel* m, const LauncherTheme* t, bool fill) {
    int n = m->profile ? m->profile->save_slots : 2;
    if (n < 1 || n > 2) n = 2;
    const float g = t->metrics[metric_gap];
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    float card_w = 300;
    int columns = static_cast<int>((avail.x + g) / (card_w + g));
    if (columns < 1) columns = 1;
    if (columns == 1 && avail.x < 300) card_w = avail.x;
    if (columns > n) columns = n;
    const bool fill_height = fill && avail.y > 180;
    for (int i = 0; i < n; ++i) {
        if (i % columns != 0) ImGui::SameLine(0, g);
        char outer[16], inner[16];
        std::snprintf(outer, sizeof outer, "mcc%d", i);
        std::snprintf(inner, sizeof inner, "mcp%d", i);
        ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
        if (fill_height) {
            ImGui::BeginChild(outer, ImVec2(card_w, avail.y), false);
            ImGui::PopStyleColor();
            ImGui::BeginChild(inner, ImVec2(0, 0), true);
            panel_memcard_slot(m, t, i, true);
            ImGui::EndChild();
            ImGui::EndChild();
        } else {
            ui_begin_auto_child(outer, card_w, false);
            ImGui::PopStyleColor();
            ui_begin_auto_child(inner, 0, true);
            panel_memcard_slot(m, t, i, false);
            ui_end_auto_child();
            ui_end_auto_child();
        }
    }
}

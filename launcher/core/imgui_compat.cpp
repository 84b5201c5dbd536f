// Stand-ins for newer Dear ImGui services on the 1.86 library.
#include "imgui_compat.h"

#include <imgui_internal.h>

#include <cstring>

namespace {

bool pad_pressed_start, pad_pressed_face_right;
bool pad_seen_start, pad_seen_face_right;
ImVec4 text_link_colour(0.5f, 0.7f, 1.0f, 1.0f);

ImGuiID auto_children[16];   // storage keys of the open auto-height children
int auto_child_depth;

constexpr float tooltip_delay = 0.15f;   // seconds, the newer library's short delay
ImGuiID tooltip_item;
double tooltip_since;

}   // namespace

bool ui_version_check() {
    if (!IMGUI_CHECKVERSION()) return false;
    return std::strcmp(ImGui::GetVersion(), ui_expected_version) == 0;
}

void ui_compat_process_event(const SDL_Event* e) {
    if (e->type != SDL_CONTROLLERBUTTONDOWN) return;
    if (e->cbutton.button == SDL_CONTROLLER_BUTTON_START) pad_seen_start = true;
    if (e->cbutton.button == SDL_CONTROLLER_BUTTON_B) pad_seen_face_right = true;
}

void ui_compat_new_frame(bool nav_cursor_always) {
    pad_pressed_start = pad_seen_start;
    pad_pressed_face_right = pad_seen_face_right;
    pad_seen_start = pad_seen_face_right = false;
    auto_child_depth = 0;
    if (nav_cursor_always) {
        // 1.86 hides the navigation highlight after mouse use; keep it on.
        if (ImGuiContext* g = ImGui::GetCurrentContext()) g->NavDisableHighlight = false;
    }
}

bool ui_key_pressed(UiKey key) {
    switch (key) {
    case ui_key_backspace:
        return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Backspace), false);
    case ui_key_escape: return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    case ui_key_gamepad_start: return pad_pressed_start;
    case ui_key_gamepad_face_right: return pad_pressed_face_right;
    }
    return false;
}

void ui_begin_auto_child(const char* id, float width, bool border) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID key = ImGui::GetID(id);
    // The height measured at the end of the previous frame; a first frame starts small.
    const float h = storage->GetFloat(key, 1.0f);
    ImGui::BeginChild(id, ImVec2(width, h), border,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    if (auto_child_depth < 16) auto_children[auto_child_depth] = key;
    ++auto_child_depth;
}

void ui_end_auto_child() {
    --auto_child_depth;
    if (auto_child_depth >= 0 && auto_child_depth < 16) {
        const ImGuiStyle& style = ImGui::GetStyle();
        // Content height plus the window padding below it (none in a child without a
        // border).
        const float content = ImGui::GetCursorPosY() - style.ItemSpacing.y +
                              ImGui::GetCurrentWindow()->WindowPadding.y;
        ImGui::EndChild();
        // Back in the parent, whose storage holds the child's height.
        ImGui::GetStateStorage()->SetFloat(auto_children[auto_child_depth],
                                           content > 1.0f ? content : 1.0f);
        return;
    }
    ImGui::EndChild();
}

void ui_set_text_link_colour(const ImVec4& c) {
    text_link_colour = c;
}

bool ui_text_link(const char* label) {
    ImGui::PushStyleColor(ImGuiCol_Text, text_link_colour);
    ImGui::TextUnformatted(label);
    ImGui::PopStyleColor();
    const ImVec2 a = ImGui::GetItemRectMin();
    const ImVec2 b = ImGui::GetItemRectMax();
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    ImGui::GetWindowDrawList()->AddLine(ImVec2(a.x, b.y - 1), ImVec2(b.x, b.y - 1),
                                        ImGui::GetColorU32(text_link_colour), 1.0f);
    return hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
}

void ui_item_tooltip_delayed(const char* text) {
    if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
    const ImGuiID id = ImGui::GetItemID();
    const double now = ImGui::GetTime();
    if (id != tooltip_item) {
        tooltip_item = id;
        tooltip_since = now;
    }
    if (now - tooltip_since >= tooltip_delay) ImGui::SetTooltip("%s", text);
}

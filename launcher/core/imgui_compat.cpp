// Stand-ins for newer Dear ImGui services on the 1.86 library.
#include "imgui_compat.h"

#include <imgui_internal.h>

#include <cstring>

namespace {

bool pad_pressed_start, pad_pressed_face_right;
bool pad_seen_start, pad_seen_face_right;
ImVec4 text_link_colour(0.5f, 0.7f, 1.0f, 1.0f);

// Keys pressed and released within one batch of events (a quick tap, or a key the
// automation script injects): the library here keeps only the state at the end of the
// batch and would never see them down, so they count as pressed for one frame.
constexpr int key_slots = 512;
bool key_down_in_batch[key_slots];
bool key_tapped[key_slots];
bool key_held_for_tap[key_slots];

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
    if (e->type == SDL_KEYDOWN || e->type == SDL_KEYUP) {
        const int key = e->key.keysym.scancode;
        // Called before the event reaches the library: at the release the library holds
        // the key down only when it saw the press (a capture keeps the keys it takes).
        if (key >= 0 && key < key_slots) {
            if (e->type == SDL_KEYDOWN)
                key_down_in_batch[key] = true;
            else if (key_down_in_batch[key] && ImGui::GetIO().KeysDown[key])
                key_tapped[key] = true;
        }
    }
    if (e->type != SDL_CONTROLLERBUTTONDOWN) return;
    if (e->cbutton.button == SDL_CONTROLLER_BUTTON_START) pad_seen_start = true;
    if (e->cbutton.button == SDL_CONTROLLER_BUTTON_B) pad_seen_face_right = true;
}

void ui_compat_new_frame(bool nav_cursor_always) {
    pad_pressed_start = pad_seen_start;
    pad_pressed_face_right = pad_seen_face_right;
    pad_seen_start = pad_seen_face_right = false;
    auto_child_depth = 0;
    ImGuiIO& io = ImGui::GetIO();
    for (int key = 0; key < key_slots; ++key) {
        if (key_held_for_tap[key]) {
            io.KeysDown[key] = false;
            io.KeysDownDuration[key] = -1.0f;
            key_held_for_tap[key] = false;
        }
        if (key_tapped[key] && !io.KeysDown[key]) {
            io.KeysDown[key] = true;
            io.KeysDownDuration[key] = 0.0f;
            key_held_for_tap[key] = true;
        }
        key_tapped[key] = key_down_in_batch[key] = false;
    }
    if (nav_cursor_always) {
        // 1.86 hides the navigation highlight after mouse use; keep it on.
        if (ImGuiContext* g = ImGui::GetCurrentContext()) g->NavDisableHighlight = false;
    }
}

// The newer library presses the focused widget with Enter and the keypad's Enter as with
// Space; 1.86 maps Enter only to text input, so PLAY, once focused, would not start the
// game. Called before the frame starts, so that its navigation update sees the key (the
// library clears its navigation inputs at the end of each frame).
void ui_compat_nav_keys() {
    ImGuiIO& io = ImGui::GetIO();
    if (!(io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard)) return;
    const int enter = io.KeyMap[ImGuiKey_Enter];
    const int keypad_enter = io.KeyMap[ImGuiKey_KeyPadEnter];
    const bool down = (enter >= 0 && enter < key_slots && io.KeysDown[enter]) ||
                      (keypad_enter >= 0 && keypad_enter < key_slots && io.KeysDown[keypad_enter]);
    if (down) io.NavInputs[ImGuiNavInput_Activate] = 1.0f;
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
    const float stored = storage->GetFloat(key, 0.0f);
    const float h = stored > 0 ? stored : 1.0f;
    // On the first frame the auto-resize flag keeps the library from skipping the items
    // of a child that lies wholly outside its parent's clip (as a 1 px high child inside
    // another does), so the content is laid out and measured all the same; the size
    // stays the one given here. Later frames go without it: it would also make the
    // tables inside fit their columns to the content instead of the width.
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    if (stored <= 0) flags |= ImGuiWindowFlags_AlwaysAutoResize;
    ImGui::BeginChild(id, ImVec2(width, h), border, flags);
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
        // A child that grew (its first frame starts 1 px high) moves the parent's next
        // line down by what it will take from the next frame on. Without this each level
        // of nested children would learn its height one frame after the one inside it,
        // and a page several levels deep would stay collapsed for as many frames.
        ImGuiWindow* parent = ImGui::GetCurrentWindow();
        const float line = parent->DC.CursorPosPrevLine.y;
        const float grown = ImGui::GetItemRectMin().y + content - line;
        if (grown > parent->DC.PrevLineSize.y) {
            parent->DC.CursorPos.y += grown - parent->DC.PrevLineSize.y;
            parent->DC.PrevLineSize.y = grown;
            const float bottom = parent->DC.CursorPos.y - style.ItemSpacing.y;
            if (bottom > parent->DC.CursorMaxPos.y) parent->DC.CursorMaxPos.y = bottom;
        }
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

namespace {

// The library's item with logging off (its label is empty), so that the text logged in
// its place is the whole one (log_text).
struct LogPaused {
    bool was = GImGui->LogEnabled;
    LogPaused() { GImGui->LogEnabled = false; }
    ~LogPaused() { GImGui->LogEnabled = was; }
    LogPaused(const LogPaused&) = delete;
    LogPaused& operator=(const LogPaused&) = delete;
};

// Logs `text` whole (a log the library writes for copying a window's text), with the
// library's decoration of that kind of item.
void log_text(ImVec2 at, const char* text, const char* prefix = nullptr,
              const char* suffix = nullptr) {
    if (!GImGui->LogEnabled) return;
    if (prefix || suffix) ImGui::LogSetNextTextDecoration(prefix, suffix);
    ImGui::LogRenderedText(&at, text, text + std::strlen(text));
}

// Draws `text` whole at `at`, clipped to the box, and logs it.
void draw_text_clipped(ImDrawList* dl, ImVec2 at, ImVec2 min, ImVec2 max, ImU32 colour,
                       const char* text, const char* prefix = nullptr,
                       const char* suffix = nullptr) {
    if (!text) text = "";
    dl->PushClipRect(min, max, true);
    dl->AddText(at, colour, text);
    dl->PopClipRect();
    log_text(at, text, prefix, suffix);
}

}   // namespace

bool ui_selectable_text(int id, const char* text, bool selected, ImGuiSelectableFlags flags,
                        const ImVec2& size) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Where the library puts a selectable's label: the line's text base, top left.
    const ImVec2 at(window->DC.CursorPos.x,
                    window->DC.CursorPos.y + window->DC.CurrLineTextBaseOffset);
    const ImVec2 text_size = ImGui::CalcTextSize(text ? text : "");
    // The text's own size for the layout (a combo's list widens to it), the whole width
    // for the row, as a labelled selectable has.
    ImVec2 item = size;
    if (item.x == 0) {
        item.x = text_size.x;
        flags |= ImGuiSelectableFlags_SpanAvailWidth;
    }
    if (item.y == 0) item.y = text_size.y;
    const ImU32 colour = ImGui::GetColorU32(
        (flags & ImGuiSelectableFlags_Disabled) ? ImGuiCol_TextDisabled : ImGuiCol_Text);
    ImGui::PushID(id);
    bool pressed;
    {
        const LogPaused quiet;
        pressed = ImGui::Selectable("##text", selected, flags, item);
    }
    ImGui::PopID();
    draw_text_clipped(ImGui::GetWindowDrawList(), at, ImGui::GetItemRectMin(),
                      ImGui::GetItemRectMax(), colour, text);
    return pressed;
}

bool ui_checkbox_text(int id, const char* text, bool* value) {
    ImGui::PushID(id);
    bool changed = ImGui::Checkbox("##check", value);
    ImGui::PopID();
    if (text && text[0]) {
        ImGui::SameLine(0, ImGui::GetStyle().ItemInnerSpacing.x);
        ImGui::TextUnformatted(text);
        if (ImGui::IsItemClicked()) {
            *value = !*value;
            changed = true;
        }
    }
    return changed;
}

bool ui_collapsing_header_text(const char* text, ImGuiTreeNodeFlags flags) {
    if (!text) text = "";
    const ImGuiStyle& style = ImGui::GetStyle();
    // Where the library puts a framed tree node's label: past the arrow.
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    const ImVec2 at(cursor.x + ImGui::GetFontSize() + style.FramePadding.x * 3,
                    cursor.y + style.FramePadding.y);
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    // The bytes' hash, not the library's string hash (which starts again at "###").
    ImGui::PushID(static_cast<int>(ImHashData(text, std::strlen(text))));
    bool open;
    {
        const LogPaused quiet;
        open = ImGui::CollapsingHeader("##header", flags);
    }
    ImGui::PopID();
    draw_text_clipped(ImGui::GetWindowDrawList(), at, ImGui::GetItemRectMin(),
                      ImGui::GetItemRectMax(), colour, text, "###", "###");
    return open;
}

bool ui_button_text(const char* id, const char* text, const ImVec2& size) {
    if (!text) text = "";
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 text_size = ImGui::CalcTextSize(text);
    const ImVec2 frame = ImGui::CalcItemSize(size, text_size.x + style.FramePadding.x * 2,
                                             text_size.y + style.FramePadding.y * 2);
    bool pressed;
    {
        const LogPaused quiet;
        pressed = ImGui::Button(id, frame);
    }
    // Placed as the library places a button's label: inside the insets, by the style's
    // alignment, never left of the inset; clipped to the frame.
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const ImVec2 inner(min.x + style.FramePadding.x, min.y + style.FramePadding.y);
    const ImVec2 room(max.x - style.FramePadding.x - inner.x,
                      max.y - style.FramePadding.y - inner.y);
    ImVec2 at = inner;
    if (room.x > text_size.x) at.x += (room.x - text_size.x) * style.ButtonTextAlign.x;
    if (room.y > text_size.y) at.y += (room.y - text_size.y) * style.ButtonTextAlign.y;
    draw_text_clipped(ImGui::GetWindowDrawList(), at, min, max, ImGui::GetColorU32(ImGuiCol_Text),
                      text, "[", "]");
    return pressed;
}

bool ui_begin_combo_text(const char* id, const char* preview, ImGuiComboFlags flags) {
    // The preview's box, as the library lays it out: the item's width less the arrow.
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float height = ImGui::GetFrameHeight();
    const float arrow = (flags & ImGuiComboFlags_NoArrowButton) ? 0 : height;
    const float width = ImGui::CalcItemWidth();
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    // The combo's own window: an open combo makes its list the current window.
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Logged before the list opens, as the library's own preview is.
    const ImVec2 text_at(at.x + style.FramePadding.x, at.y + style.FramePadding.y);
    log_text(text_at, preview ? preview : "", "{", "}");
    bool open;
    {
        const LogPaused quiet;
        open = ImGui::BeginCombo(id, "", flags);
    }
    dl->PushClipRect(at, ImVec2(at.x + width - arrow, at.y + height), true);
    dl->AddText(text_at, colour, preview ? preview : "");
    dl->PopClipRect();
    return open;
}

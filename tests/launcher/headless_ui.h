// headless_ui.h — a UI context for tests that draw frames without a window: no ini file,
// a display of the given size, 60 frames a second and the built-in font, its atlas built;
// and the text a frame draws.
#pragma once

#include <imgui.h>

#include <string>

namespace headless_ui_test {

inline void headless_context(float w, float h) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(w, h);
    io.DeltaTime = 1.0f / 60;
    unsigned char* px = nullptr;
    int tw = 0, th = 0;
    io.Fonts->AddFontDefault();
    io.Fonts->GetTexDataAsRGBA32(&px, &tw, &th);
}

// The text drawn between headless_log_begin and headless_log_end, as ImGui's log writes it
// (every item's whole text, wrapped or cut on screen alike). The log writes through the
// clipboard function, which it takes over meanwhile.
struct HeadlessLog {
    std::string text;
    void (*set_clipboard)(void*, const char*) = nullptr;
    void* clipboard = nullptr;
};

inline void headless_log_begin(HeadlessLog* log) {
    ImGuiIO& io = ImGui::GetIO();
    log->text.clear();
    log->set_clipboard = io.SetClipboardTextFn;
    log->clipboard = io.ClipboardUserData;
    io.SetClipboardTextFn = [](void* sink, const char* logged) {
        static_cast<std::string*>(sink)->append(logged);
    };
    io.ClipboardUserData = &log->text;
    ImGui::LogToClipboard(0);
}

inline void headless_log_end(HeadlessLog* log) {
    ImGui::LogFinish();
    ImGuiIO& io = ImGui::GetIO();
    io.SetClipboardTextFn = log->set_clipboard;
    io.ClipboardUserData = log->clipboard;
}

}   // namespace headless_ui_test

// headless_ui.h — a UI context for tests that draw frames without a window: no ini file,
// a display of the given size, 60 frames a second and the built-in font, its atlas built.
#pragma once

#include <imgui.h>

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

}   // namespace headless_ui_test

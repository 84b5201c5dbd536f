// The launcher automation script: ZYL_SCRIPT holds commands separated by ';' that the
// UI loop runs one per frame, after drawing and before presenting.
#include "launcher_internal.h"

#include "platform.h"

// Plays a prepared list of commands against the launcher UI, so it can be operated and captured
// without a user. script_load_text cuts the text into commands inside script_state, and
// script_step takes the next one on each call, changing the model directly or pushing SDL events
// that the UI loop handles later. Loading must come before stepping, and screenshots need the GL
// context to be current. The macro has to be defined before SDL_opengl.h, which reads it to
// declare the extension functions.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The command pointers lead into this object's own text buffer, so a copy of the struct would
// still point at the original.
ScriptState script_state;

namespace {

// The bound of "size:" where the display's area cannot be read.
constexpr int script_window_fallback_max = 8192;

}   // namespace

// Bounds each side by itself, without keeping the proportions: "1920x1000" within 1600x900 gives
// 1600x900. On text that does not parse or a side below 1 it returns false and leaves w and h
// untouched.
bool script_window_size(const char* arg, int max_w, int max_h, int* w, int* h) {
    int a = 0, b = 0;
    if (!arg || std::sscanf(arg, "%dx%d", &a, &b) != 2 || a < 1 || b < 1) return false;
    // A limit outside 1 to 8192 is taken as unknown and replaced by 8192.
    if (max_w < 1 || max_w > script_window_fallback_max) max_w = script_window_fallback_max;
    if (max_h < 1 || max_h > script_window_fallback_max) max_h = script_window_fallback_max;
    if (a > max_w || b > max_h)
        std::fprintf(stderr, "[dbg] script: size %dx%d bounded to the display's %dx%d\n", a, b,
                     max_w, max_h);
    *w = a < max_w ? a : max_w;
    *h = b < max_h ? b : max_h;
    return true;
}

void script_load_text(const char* value) {
    ScriptState& s = script_state;
    std::memset(&s, 0, sizeof s);
    if (!value || !value[0]) return;
    // strtok_r writes terminators into its input, so it works on this copy; text beyond the buffer
    // is cut off.
    std::snprintf(s.text, sizeof s.text, "%s", value);
    char* save = nullptr;
    for (char* piece = strtok_r(s.text, ";", &save); piece; piece = strtok_r(nullptr, ";", &save)) {
        if (s.count >= 64) break;
        while (*piece == ' ') ++piece;
        // Empty pieces are dropped, so "a;; b;" gives two commands, "a" and "b". Trailing spaces
        // remain part of a command.
        if (*piece) s.commands[s.count++] = piece;
    }
    s.active = s.count > 0;
    if (s.active) std::fprintf(stderr, "[dbg] script: %d commands\n", s.count);
}

void script_load() {
    script_load_text(SDL_getenv("ZYL_SCRIPT"));
}

// Queues a press and its release together; the UI sees them when it next polls events. Clearing
// the event leaves the modifiers at none.
void inject_key(SDL_Keycode key) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

bool script_screenshot(const char* path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    auto* pixels =
        static_cast<unsigned char*>(std::malloc(stride * static_cast<std::size_t>(height)));
    if (!pixels) return false;
    // Rows are packed without padding here. At a width of 5 a row is 15 bytes, but GL's default
    // alignment of 4 would make it 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    // GL reads the bottom row first; the picture starts with the top row.
    if (auto* row = static_cast<unsigned char*>(std::malloc(stride))) {
        // Swaps rows from the outside in; with a height of 5 it swaps 0 with 4 and 1 with 3, and
        // the middle row stays.
        for (int y = 0; y < height / 2; ++y) {
            unsigned char* a = pixels + stride * static_cast<std::size_t>(y);
            unsigned char* b = pixels + stride * static_cast<std::size_t>(height - 1 - y);
            std::memcpy(row, a, stride);
            std::memcpy(a, b, stride);
            std::memcpy(b, row, stride);
        }
        std::free(row);
    }
    std::vector<unsigned char> png;
    // The encoder may deliver the picture in several pieces, so each is appended to png and the
    // file is written once at the end. The lambda captures nothing because stb needs a plain
    // function pointer; the vector comes in through context.
    const int encoded = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(context);
            const auto* bytes = static_cast<const unsigned char*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, width, height, 3, pixels, static_cast<int>(stride));
    std::free(pixels);
    bool ok = false;
    char error[600] = "";
    if (encoded && !png.empty())
        ok = platform_write_file_atomic(path, png.data(), png.size(), error, sizeof error);
    if (ok) {
        std::fprintf(stderr, "[dbg] shot -> %s (%dx%d)\n", path, width, height);
    } else {
        std::fprintf(stderr, "[dbg] shot FAILED -> %s\n", path);
        if (error[0]) std::fprintf(stderr, "[dbg] %s\n", error);
    }
    return ok;
}

namespace {

// Case-sensitive; rest is set only on a match, to the text right after the prefix.
bool starts(const char* text, const char* prefix, const char** rest) {
    const std::size_t n = std::strlen(prefix);
    if (std::strncmp(text, prefix, n) != 0) return false;
    *rest = text + n;
    return true;
}

// An unknown page name changes nothing.
void script_view(LauncherModel* m, const char* name) {
    static const struct {
        const char* name;
        LauncherPage page;
    } views[] = {{"dashboard", launcher_page_dashboard},
                 {"settings", launcher_page_settings},
                 {"controller", launcher_page_controller},
                 {"assist_tools", launcher_page_assist},
                 {"credits", launcher_page_credits}};
    for (const auto& v : views)
        if (std::strcmp(name, v.name) == 0) model_select_page(m, v.page);
}

// Moves the real pointer as well as queuing events, so code that asks SDL for the mouse position
// agrees with them. The motion event comes first, so the pointer is at the target before the press
// arrives.
void script_click(LauncherPlatform* p, float fx, float fy) {
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    const Uint32 id = p->window ? SDL_GetWindowID(p->window) : 0;
    if (p->window) SDL_WarpMouseInWindow(p->window, x, y);
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    for (int down = 1; down >= 0; --down) {
        std::memset(&e, 0, sizeof e);
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

}   // namespace

void script_step(LauncherPlatform* p, LauncherModel* m) {
    ScriptState& s = script_state;
    if (!s.active || m->result != loop_running) return;
    // "wait:3" makes the next three calls do nothing, and the following command runs on the
    // fourth.
    if (s.wait >= 1) {
        --s.wait;
        return;
    }
    // A script that runs out of commands closes the launcher, even without "quit".
    if (s.next >= s.count) {
        m->result = loop_quit;
        return;
    }
    // Advances before running, so a command that fails is not tried again.
    const char* cmd = s.commands[s.next++];
    const char* arg = nullptr;
    if (starts(cmd, "view:", &arg)) {
        script_view(m, arg);
    } else if (starts(cmd, "player:", &arg)) {
        const int n = std::atoi(arg);
        // Clamped to the eight players, 0 to 7; text that is not a number gives 0.
        m->selected_player = n < 0 ? 0 : (n > 7 ? 7 : n);
    } else if (starts(cmd, "capbtn:", &arg)) {
        model_capture_key_begin(m, std::atoi(arg));
    } else if (starts(cmd, "caphk:", &arg)) {
        model_capture_hotkey_begin(m, std::atoi(arg));
    } else if (starts(cmd, "size:", &arg)) {
        // No larger than the display the window is on: a huge size stalls or crashes the GL
        // driver, and a user cannot make the window larger either.
        SDL_Rect area{0, 0, script_window_fallback_max, script_window_fallback_max};
        if (p->window) SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(p->window), &area);
        int w = 0, h = 0;
        if (p->window && script_window_size(arg, area.w, area.h, &w, &h)) {
            SDL_SetWindowSize(p->window, w, h);
            // Updates the stored drawable size, which a later "shot:" reads.
            platform_refresh_dpi(p);
        }
    } else if (starts(cmd, "click:", &arg)) {
        float x = 0, y = 0;
        if (std::sscanf(arg, "%f,%f", &x, &y) == 2) script_click(p, x, y);
    } else if (starts(cmd, "key:", &arg)) {
        if (std::strcmp(arg, "escape") == 0) {
            inject_key(SDLK_ESCAPE);
        } else {
            const SDL_Keycode k = SDL_GetKeyFromName(arg);
            if (k != SDLK_UNKNOWN)
                inject_key(k);
            else
                std::fprintf(stderr, "[dbg] unknown key: %s\n", arg);
        }
    } else if (starts(cmd, "wait:", &arg)) {
        const int n = std::atoi(arg);
        s.wait = n > 0 ? n : 0;
    } else if (starts(cmd, "shot:", &arg)) {
        // Uses the drawable size, since glReadPixels counts pixels and the window size may be
        // smaller on a scaled display.
        script_screenshot(arg, p->drawable_w, p->drawable_h);
    } else if (std::strcmp(cmd, "quit") == 0) {
        m->result = loop_quit;
    } else {
        std::fprintf(stderr, "[dbg] unknown command: %s\n", cmd);
    }
}

// The launcher's UI loop: Dear ImGui on the SDL2 window with the OpenGL 3 renderer,
// pictures, fonts, the capture-time event filter and the launcher's game controllers.
#include "imgui_compat.h"
#include "launcher_family.h"
#include "launcher_internal.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
#include <stb_image.h>
#include <stb_truetype.h>

#include "platform.h"
#include "settings_input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const LauncherTheme* launcher_theme;
LauncherTextures launcher_textures;
LauncherPad launcher_pads[8];
int launcher_pad_count;

// ---- Pictures ----------------------------------------------------------------------------

bool image_decode_keyed(const char* path, int tolerance, std::uint8_t** pixels, int* width,
                        int* height) {
    *pixels = nullptr;
    // Assets are read as regular files only: a FIFO or device in a picture's place is
    // refused at once instead of waited on, and the picture counts as missing.
    FILE* f = path ? platform_open_regular_file(path) : nullptr;
    if (!f) return false;
    int channels = 0;
    std::uint8_t* data = stbi_load_from_file(f, width, height, &channels, 4);
    std::fclose(f);
    if (!data) return false;
    const std::size_t count = static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height);
    if (tolerance >= 0 && count > 0) {
        const int kr = data[0], kg = data[1], kb = data[2];
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t* px = data + i * 4;
            if (std::abs(px[0] - kr) <= tolerance && std::abs(px[1] - kg) <= tolerance &&
                std::abs(px[2] - kb) <= tolerance)
                px[3] = 0;
        }
    }
    *pixels = data;
    return true;
}

void image_free(std::uint8_t* pixels) {
    stbi_image_free(pixels);
}

int tga_pixel_depth(const char* path) {
    FILE* f = path ? platform_open_regular_file(path) : nullptr;
    if (!f) return -1;
    unsigned char header[18];
    const bool ok = std::fread(header, 1, sizeof header, f) == sizeof header;
    std::fclose(f);
    return ok ? header[16] : -1;
}

LauncherTexture texture_load(const char* path, int tolerance) {
    std::uint8_t* pixels = nullptr;
    int w = 0, h = 0;
    if (!image_decode_keyed(path, tolerance, &pixels, &w, &h)) return {0, 0, 0};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    image_free(pixels);
    return {name, w, h};
}

LauncherTexture texture_load_plain(const char* path) {
    return texture_load(path, -1);
}

LauncherTexture texture_load_keyed(const char* path, int tolerance) {
    return texture_load(path, tolerance < 0 ? 0 : tolerance);
}

void texture_free(LauncherTexture* t) {
    if (!t || t->name == 0) return;
    GLuint name = t->name;
    glDeleteTextures(1, &name);
    t->name = 0;
}

std::string asset_path_join(const char* base_in, const char* relative_in) {
    std::string rel = relative_in ? relative_in : "";
    for (char& c : rel)
        if (c == '\\') c = '/';
    const bool drive = rel.size() >= 3 &&
                       ((rel[0] >= 'A' && rel[0] <= 'Z') || (rel[0] >= 'a' && rel[0] <= 'z')) &&
                       rel[1] == ':' && rel[2] == '/';
    if ((!rel.empty() && rel[0] == '/') || drive) return rel;
    std::string base = base_in ? base_in : "";
    for (char& c : base)
        if (c == '\\') c = '/';
    if (!base.empty() && !rel.empty() && base.back() != '/') base += '/';
    return base + rel;
}

std::string asset_path(const char* relative) {
    char* base = SDL_GetBasePath();
    std::string out = asset_path_join(base ? base : "", relative);
    SDL_free(base);
    return out;
}

namespace {

void textures_load(const LauncherModel* m) {
    LauncherTextures& t = launcher_textures;
    std::memset(&t, 0, sizeof t);
    const SystemProfile* prof = m->profile;
    auto img = [](const char* name) {
        return asset_path((std::string("assets/img/") + name).c_str());
    };
    t.boxart = texture_load_plain(
        asset_path(m->boxart_path ? m->boxart_path : "assets/img/boxart.tga").c_str());
    const std::string pad = img(prof && prof->pad_picture ? prof->pad_picture : "pad.tga");
    t.pad = tga_pixel_depth(pad.c_str()) == 32 ? texture_load_plain(pad.c_str())
                                               : texture_load_keyed(pad.c_str(), 24);
    if (prof && prof->analog_pad_picture)
        t.analog_pad = texture_load_plain(img(prof->analog_pad_picture).c_str());
    if (prof && prof->digital_pad_picture)
        t.digital_pad = texture_load_plain(img(prof->digital_pad_picture).c_str());
    const char* brand = prof && prof->brand_picture ? prof->brand_picture : "brand_mark.tga";
    if (brand[0]) t.brand = texture_load_plain(img(brand).c_str());
    if (prof && prof->wordmark_picture && prof->wordmark_picture[0])
        t.wordmark = texture_load_plain(img(prof->wordmark_picture).c_str());
    // Cartridge-adapter pictures, for a host that offers adapter ports.
    static const char* const carts[5] = {"cart_empty.tga", "cart_red.tga", "cart_blue.tga",
                                         "cart_yellow.tga", "cart_green.tga"};
    if (m->accessory_slots > 0)
        for (int i = 0; i < 5; ++i) t.cartridge[i] = texture_load_plain(img(carts[i]).c_str());
    static const char* const verdicts[4] = {"verdict_ok.tga", "verdict_warn.tga", "verdict_bad.tga",
                                            "verdict_none.tga"};
    for (int i = 0; i < 4; ++i) t.verdicts[i] = texture_load_plain(img(verdicts[i]).c_str());
    t.memcard = texture_load_plain(img("memcard.tga").c_str());
}

void textures_free() {
    LauncherTextures& t = launcher_textures;
    LauncherTexture* all[] = {&t.boxart, &t.pad,      &t.analog_pad, &t.digital_pad,
                              &t.brand,  &t.wordmark, &t.memcard};
    for (LauncherTexture* x : all) texture_free(x);
    for (LauncherTexture& x : t.cartridge) texture_free(&x);
    for (LauncherTexture& x : t.verdicts) texture_free(&x);
}

}   // namespace

// ---- Fonts -------------------------------------------------------------------------------

namespace {

std::uint32_t font_be32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}   // namespace

// The UI library's font loader trusts its data: an empty file stops the program on an
// assertion, and a font whose tables lie past its end is read out of bounds. So a font
// is taken only when its table directory and every table lie inside the file and the
// TrueType reader accepts it.
bool font_data_usable(const unsigned char* data, std::size_t size) {
    if (!data || size < 12) return false;
    std::size_t offset = 0;
    if (std::memcmp(data, "ttcf", 4) == 0) {   // a collection: its first font is used
        if (size < 16 || font_be32(data + 8) == 0) return false;
        offset = font_be32(data + 12);
        if (offset > size || size - offset < 12) return false;
    }
    const unsigned char* font = data + offset;
    const std::uint32_t tag = font_be32(font);
    if (tag != 0x00010000u && std::memcmp(font, "true", 4) != 0 &&
        std::memcmp(font, "OTTO", 4) != 0)
        return false;
    const std::size_t tables = std::size_t{font[4]} << 8 | font[5];
    if (tables == 0 || (size - offset - 12) / 16 < tables) return false;
    for (std::size_t i = 0; i < tables; ++i) {
        const unsigned char* record = font + 12 + 16 * i;
        const std::size_t at = font_be32(record + 8), length = font_be32(record + 12);
        if (at > size || length > size - at) return false;
    }
    if (stbtt_GetFontOffsetForIndex(data, 0) != static_cast<int>(offset)) return false;
    stbtt_fontinfo info;
    return stbtt_InitFont(&info, data, static_cast<int>(offset)) != 0;
}

bool font_file_load(const char* path, std::vector<unsigned char>* out) {
    out->clear();
    if (!path || !path[0]) return false;
    FILE* f = platform_open_regular_file(path);
    if (!f) return false;
    constexpr std::size_t largest = std::size_t{64} << 20;   // the CJK collection is ~20 MiB
    unsigned char chunk[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        if (n == 0) break;
        if (out->size() + n > largest) {
            ok = false;
            break;
        }
        out->insert(out->end(), chunk, chunk + n);
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    if (ok && font_data_usable(out->data(), out->size())) return true;
    out->clear();
    return false;
}

std::string font_resolve(const std::string& asset, const char* fallback) {
    std::vector<unsigned char> data;
    if (font_file_load(asset.c_str(), &data)) return asset;
    if (fallback && font_file_load(fallback, &data)) return fallback;
    return std::string();
}

namespace {

// Adds the font at `path` to the atlas from memory (the atlas owns the copy), so the file
// is opened and checked once, by font_file_load. Null when the font is missing or unusable.
ImFont* font_add(const char* path, float size, ImFontConfig* cfg, const ImWchar* ranges) {
    std::vector<unsigned char> data;
    if (!font_file_load(path, &data)) return nullptr;
    void* owned = ImGui::MemAlloc(data.size());
    std::memcpy(owned, data.data(), data.size());
    return ImGui::GetIO().Fonts->AddFontFromMemoryTTF(owned, static_cast<int>(data.size()), size,
                                                      cfg, ranges);
}

void font_merge_optional(const char* path, float size, const ImWchar* ranges) {
    if (!ranges) return;
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 2;
    cfg.MergeMode = true;
    cfg.PixelSnapH = true;
    font_add(path, size, &cfg, ranges);
}

ImVec4 col(const ThemeColour& c) {
    return ImVec4(c.r, c.g, c.b, c.a);
}

void style_apply(const LauncherTheme* t) {
    ImGuiStyle style;
    ImGui::StyleColorsDark(&style);
    ImVec4* c = style.Colors;
    const ThemeColour* tc = t->colours;
    c[ImGuiCol_Text] = col(tc[colour_text]);
    c[ImGuiCol_TextDisabled] = col(tc[colour_text_dim]);
    c[ImGuiCol_WindowBg] = col(tc[colour_window_bg]);
    c[ImGuiCol_ChildBg] = c[ImGuiCol_PopupBg] = c[ImGuiCol_ScrollbarBg] = col(tc[colour_panel_bg]);
    c[ImGuiCol_Border] = c[ImGuiCol_ScrollbarGrab] = c[ImGuiCol_Separator] = col(tc[colour_border]);
    c[ImGuiCol_FrameBg] = c[ImGuiCol_Button] = col(tc[colour_control]);
    c[ImGuiCol_FrameBgHovered] = c[ImGuiCol_FrameBgActive] = c[ImGuiCol_ScrollbarGrabHovered] =
        c[ImGuiCol_ButtonHovered] = c[ImGuiCol_Header] = c[ImGuiCol_HeaderHovered] =
            col(tc[colour_control_hover]);
    c[ImGuiCol_CheckMark] = c[ImGuiCol_ButtonActive] = c[ImGuiCol_HeaderActive] =
        col(tc[colour_accent]);
    ui_set_text_link_colour(col(tc[colour_link]));
    c[ImGuiCol_NavHighlight] = col(tc[colour_focus]);   // the newer library's NavCursor
    const float* mt = t->metrics;
    style.WindowPadding = ImVec2(mt[metric_padding], mt[metric_padding]);
    style.WindowRounding = style.ChildRounding = mt[metric_window_rounding];
    style.FramePadding = ImVec2(mt[metric_label_gap], mt[metric_gap]);
    style.ItemSpacing = ImVec2(mt[metric_label_gap], mt[metric_gap]);
    style.FrameRounding = style.GrabRounding = mt[metric_rounding];
    style.ChildBorderSize = style.FrameBorderSize = 1;
    ImGui::GetStyle() = style;
}

}   // namespace

void fonts_build(const LauncherTheme* theme, const char* regular, const char* cjk,
                 const char* symbols, const char* emoji) {
    // Ranges must outlive the atlas build; they are static.
    static const ImWchar regular_ranges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0};
    static const ImWchar symbol_ranges[] = {0x2000, 0x206F, 0x2190, 0x21FF, 0x2300, 0x23FF,
                                            0x2460, 0x24FF, 0x25A0, 0x25FF, 0x2600, 0x26FF,
                                            0x2700, 0x27BF, 0x2B00, 0x2BFF, 0};
    const float s = theme->metrics[metric_font_size];
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontConfig regular_cfg;
    regular_cfg.OversampleH = 2;
    regular_cfg.OversampleV = 2;
    ImFont* base = font_add(regular, s, &regular_cfg, regular_ranges);
    if (!base) {
        ImFontConfig cfg;
        cfg.SizePixels = s;
        io.Fonts->AddFontDefault(&cfg);
    }
    ImFontConfig cjk_cfg;
    cjk_cfg.OversampleH = 2;
    cjk_cfg.OversampleV = 2;
    cjk_cfg.MergeMode = true;
    font_add(cjk, s, &cjk_cfg, io.Fonts->GetGlyphRangesJapanese());
    font_merge_optional(symbols, s, symbol_ranges);
#ifdef IMGUI_USE_WCHAR32
    static const ImWchar emoji_ranges[] = {0x1F300, 0x1F5FF, 0x1F600, 0x1F64F, 0x1F680,
                                           0x1F6FF, 0x1F900, 0x1F9FF, 0};
    font_merge_optional(emoji, s, emoji_ranges);
#else
    // The emoji ranges (U+1F300 and up) need 32-bit glyph codes, which Debian's build of
    // the UI library does not have (its glyph codes are 16 bits); the emoji font is
    // therefore not merged.
    (void)emoji;
#endif
    io.Fonts->Build();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    style_apply(theme);
}

// ---- Controllers -------------------------------------------------------------------------

namespace {

struct GamepadSlot {
    std::int32_t instance_id;
    SDL_GameController* handle;
    std::int32_t gyro_on;
};
GamepadSlot gamepad_slots[8];

}   // namespace

int gamepads_refresh(LauncherPad* pads, int max, bool gyro) {
    if (!pads || max < 1) return 0;
    const int n = max < 8 ? max : 8;
    std::memset(pads, 0, sizeof(LauncherPad) * static_cast<std::size_t>(n));
    int filled = 0;
    const int joysticks = SDL_NumJoysticks();
    for (int j = 0; j < joysticks && filled < n; ++j) {
        if (!SDL_IsGameController(j)) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(j);
        if (id < 0) continue;
        LauncherPad& pad = pads[filled++];
        pad.instance_id = id;
        const char* name = SDL_GameControllerNameForIndex(j);
        std::snprintf(pad.name, sizeof pad.name, "%s", name ? name : "Gamepad");
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(j), pad.guid, sizeof pad.guid);
        GamepadSlot* slot = nullptr;
        for (GamepadSlot& s : gamepad_slots)
            if (s.handle && s.instance_id == id) slot = &s;
        if (!slot) {
            for (GamepadSlot& s : gamepad_slots) {
                if (s.handle) continue;
                s.handle = SDL_GameControllerOpen(j);
                if (s.handle) {
                    s.instance_id = id;
                    s.gyro_on = 0;
                    slot = &s;
                }
                break;
            }
        }
        if (!slot) continue;
        if (gyro) {
            if (!slot->gyro_on && SDL_GameControllerHasSensor(slot->handle, SDL_SENSOR_GYRO))
                slot->gyro_on = SDL_GameControllerSetSensorEnabled(slot->handle, SDL_SENSOR_GYRO,
                                                                   SDL_TRUE) == 0;
            float v[3];
            if (SDL_GameControllerGetSensorData(slot->handle, SDL_SENSOR_GYRO, v, 3) == 0) {
                pad.gyro_rate = v[2];
                pad.gyro_valid = 1;
            }
        } else if (slot->gyro_on) {
            SDL_GameControllerSetSensorEnabled(slot->handle, SDL_SENSOR_GYRO, SDL_FALSE);
            slot->gyro_on = 0;
        }
    }
    for (GamepadSlot& s : gamepad_slots) {
        if (!s.handle) continue;
        bool listed = false;
        for (int i = 0; i < filled; ++i) listed |= pads[i].instance_id == s.instance_id;
        if (listed) continue;
        if (s.gyro_on) SDL_GameControllerSetSensorEnabled(s.handle, SDL_SENSOR_GYRO, SDL_FALSE);
        SDL_GameControllerClose(s.handle);
        s = GamepadSlot{};
    }
    return filled;
}

bool gamepad_is_idle(std::int32_t instance_id) {
    for (const GamepadSlot& s : gamepad_slots) {
        if (!s.handle || s.instance_id != instance_id) continue;
        for (int b = 0; b <= 20; ++b)
            if (SDL_GameControllerGetButton(s.handle, static_cast<SDL_GameControllerButton>(b)))
                return false;
        for (int a = 0; a <= 5; ++a) {
            const int v =
                SDL_GameControllerGetAxis(s.handle, static_cast<SDL_GameControllerAxis>(a));
            if (v >= 8000 || v <= -8000) return false;
        }
        return true;
    }
    return true;
}

void gamepads_close_all() {
    for (GamepadSlot& s : gamepad_slots) {
        if (!s.handle) continue;
        if (s.gyro_on) SDL_GameControllerSetSensorEnabled(s.handle, SDL_SENSOR_GYRO, SDL_FALSE);
        SDL_GameControllerClose(s.handle);
        s = GamepadSlot{};
    }
}

// ---- Capture-time event filter -----------------------------------------------------------

namespace {

bool is_modifier(SDL_Scancode sc) {
    return sc >= 224 && sc <= 231;
}

bool settings_bindings(const LauncherModel* m) {
    return m->settings_bindings != 0;
}

}   // namespace

bool capture_handle_event(LauncherModel* m, const SDL_Event* e) {
    if (!m->capture_active && !m->hotkey_capture_active && !m->camera_capture_active) return false;
    if (e->type == SDL_KEYDOWN && e->key.keysym.sym == SDLK_ESCAPE) {
        model_capture_end(m);
        model_capture_hotkey_end(m);
        model_capture_camera_end(m);
        return true;
    }
    if (m->camera_capture_active) {
        if (e->type == SDL_KEYDOWN) {
            const LauncherFamily* f = launcher_family_of(m);
            if (f->camera_key_set)
                f->camera_key_set(f->context, m, m->camera_capture_index, e->key.keysym.scancode);
            model_capture_camera_end(m);
        }
        return true;
    }
    const int player = m->selected_player;
    const int action = m->capture_action;
    const LauncherFamily* f = launcher_family_of(m);
    if (m->capture_active && m->capture_pad) {
        const bool button = e->type == SDL_CONTROLLERBUTTONDOWN;
        const bool axis = e->type == SDL_CONTROLLERAXISMOTION;
        if (settings_bindings(m)) {
            if (button) {
                model_capture_set_pad(m, e->cbutton.button + 1);
                model_capture_end(m);
            } else if (axis && (e->caxis.value >= 20000 || e->caxis.value <= -20000)) {
                model_capture_set_pad(m, 100 + 2 * e->caxis.axis + (e->caxis.value > 0 ? 1 : 0));
                model_capture_end(m);
            }
            return true;
        }
        const std::int32_t own = m->player_device_ids[player < 0 ? 0 : (player > 7 ? 7 : player)];
        const bool up = e->type == SDL_CONTROLLERBUTTONUP;
        const SDL_JoystickID from =
            (button || up) ? e->cbutton.which : (axis ? e->caxis.which : -1);
        if (!(button || up || axis)) return true;
        if (f->capture_pad_source_ok && !f->capture_pad_source_ok(f->context, m, from, own))
            return true;
        if (!m->capture_wait_release) {
            bool bound = false;
            if (button) {
                binding_set_pad(m, player + 1, action, settings_pad_button, e->cbutton.button, 0);
                bound = true;
            } else if (axis && (e->caxis.value >= 20000 || e->caxis.value <= -20000)) {
                if (!f->capture_axis_ok ||
                    f->capture_axis_ok(f->context, m, action, e->caxis.axis)) {
                    binding_set_pad(m, player + 1, action, settings_pad_axis, e->caxis.axis,
                                    e->caxis.value > 0 ? 1 : -1);
                    bound = true;
                }
            }
            if (bound) {
                if (m->capture_sequence && f->capture_sequence_step)
                    f->capture_sequence_step(f->context, m);
                else
                    model_capture_end(m);
            }
        } else if (gamepad_is_idle(from)) {
            m->capture_wait_release = 0;
        }
        return true;
    }
    // A family may bind pad input in key mode; key presses go on to the key capture below.
    if (m->capture_active && f->capture_pad_input &&
        f->capture_pad_input(f->context, m, player + 1, action, m->capture_slot, e)) {
        model_capture_end(m);
        return true;
    }
    if (m->capture_active) {
        if (e->type == SDL_MOUSEBUTTONUP) return true;
        if (e->type == SDL_MOUSEBUTTONDOWN) {
            if (m->profile && m->profile->key_slots == key_slots_two && m->capture_mouse_ok &&
                e->button.button >= 1 && e->button.button <= 5) {
                if (f->capture_key_slot)
                    f->capture_key_slot(f->context, m, player + 1, action, m->capture_slot,
                                        512 + e->button.button);
                model_capture_end(m);
            }
            return true;
        }
        if (e->type == SDL_KEYDOWN) {
            const int sc = e->key.keysym.scancode;
            if (settings_bindings(m)) {
                model_capture_set_key(m, sc);
            } else if (m->profile && m->profile->key_slots == key_slots_two) {
                if (f->capture_key_slot)
                    f->capture_key_slot(f->context, m, player + 1, action, m->capture_slot, sc);
            } else {
                binding_set_key(m, player + 1, action, sc);
            }
            model_capture_end(m);
        }
        return true;
    }
    if (m->hotkey_capture_active && e->type == SDL_KEYDOWN &&
        !is_modifier(e->key.keysym.scancode)) {
        hotkey_set(m, m->hotkey_capture_index, e->key.keysym.sym, e->key.keysym.mod);
        model_capture_hotkey_end(m);
    }
    return true;
}

// ---- The loop ----------------------------------------------------------------------------

LoopResult backend_run(LauncherPlatform* p, LauncherModel* m, const LauncherTheme* theme) {
    boot_timing_mark("kui:backend_run:begin");
    if (!ui_version_check()) {
        std::fprintf(stderr, "[launcher] UI library version %s does not match %s\n",
                     ImGui::GetVersion(), ui_expected_version);
        return loop_quit;
    }
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
    io.IniFilename = nullptr;
    const char* nav_always = SDL_getenv("ZYL_NAV_ALWAYS");
    const bool nav_cursor_always = nav_always && nav_always[0] == '1';
    launcher_theme = theme;
    ImGui_ImplSDL2_InitForOpenGL(p->window, p->gl_context);
    ImGui_ImplOpenGL3_Init("#version 330");
    // Create the renderer's objects now, so that the first font build replaces the
    // font texture instead of the first frame creating a second one.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    boot_timing_mark("kui:imgui_gl_ready");
    textures_load(m);
    boot_timing_mark("kui:textures_loaded");
    // Debian packages stand in for the fonts that are not shipped beside the program.
    const std::string regular = font_resolve(asset_path("assets/fonts/LatoLatin-Regular.ttf"),
                                             "/usr/share/fonts/truetype/lato/Lato-Regular.ttf");
    // Debian's CJK collection (fonts-noto-cjk, optional) opens with its Japanese face.
    const std::string cjk = font_resolve(asset_path("assets/fonts/NotoSansJP-Subset.ttf"),
                                         "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
    const std::string symbols =
        font_resolve(asset_path("assets/fonts/NotoSansSymbols2-Regular.ttf"),
                     "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf");
    const std::string emoji =
        font_resolve(asset_path("assets/fonts/OpenMoji-black-glyf.ttf"), nullptr);
    script_load();
    const char* smoke_text = SDL_getenv("ZYL_SMOKE_FRAMES");
    const int smoke = smoke_text ? std::atoi(smoke_text) : 0;
    const char* force_text = SDL_getenv("ZYL_FORCE_SCALE");
    const bool forced = force_text && force_text[0] && std::atof(force_text) > 1.0;
    int frames = 0;
    float font_scale = -1;
    bool swapped = false;

    while (m->result == loop_running && !p->quit_requested) {
        if (smoke > 0 && ++frames > smoke) {
            m->result = loop_quit;
            break;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 16)) {
            do {
                if (e.type == SDL_QUIT) p->quit_requested = 1;
                ui_compat_process_event(&e);
                if (!capture_handle_event(m, &e)) ImGui_ImplSDL2_ProcessEvent(&e);
            } while (SDL_PollEvent(&e));
        }
        platform_refresh_dpi(p);
        if (p->dpi_scale != font_scale) {
            fonts_build(theme, regular.c_str(), cjk.c_str(), symbols.c_str(), emoji.c_str());
            if (font_scale < 0 && !swapped) boot_timing_mark("kui:fonts_built");
            font_scale = p->dpi_scale;
        }
        launcher_pad_count = gamepads_refresh(launcher_pads, 8, m->motion_offered != 0);
        if (const LauncherFamily* f = launcher_family_of(m); f->pads_frame)
            f->pads_frame(f->context, m, launcher_pads, launcher_pad_count);
        if (m->capture_active && m->capture_pad && m->capture_wait_release) {
            const int sp =
                m->selected_player < 0 ? 0 : (m->selected_player > 7 ? 7 : m->selected_player);
            const std::int32_t id = m->player_device_ids[sp];
            if (id != 0 && gamepad_is_idle(id)) m->capture_wait_release = 0;
        }
        // Panels that fit their content learn their height while they draw, so the very
        // first frame would show them empty: it is laid out once unseen first. That pass
        // runs no script step and is not counted, so frames are numbered as they are shown.
        for (int pass = swapped ? 1 : 0; pass < 2; ++pass) {
            ImGui_ImplOpenGL3_NewFrame();
            const bool any_capture =
                m->capture_active || m->hotkey_capture_active || m->camera_capture_active;
            if (any_capture)
                io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
            else
                io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
            ImGui_ImplSDL2_NewFrame();
            if (forced) {
                io.DisplaySize =
                    ImVec2(static_cast<float>(p->window_w), static_cast<float>(p->window_h));
                io.DisplayFramebufferScale = ImVec2(p->dpi_scale, p->dpi_scale);
            }
            ui_compat_nav_keys();
            ImGui::NewFrame();
            ui_compat_new_frame(nav_cursor_always);
            launcher_draw_frame(m, theme, p->window_w, p->window_h);
            ImGui::Render();
        }
        glViewport(0, 0, p->drawable_w, p->drawable_h);
        const ThemeColour& bg = theme->colours[colour_window_bg];
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        script_step(p, m);
        platform_swap(p);
        if (!swapped) {
            swapped = true;
            boot_timing_mark("kui:first_swap");
        }
    }

    gamepads_close_all();
    textures_free();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    if (p->quit_requested && m->result == loop_running) m->result = loop_quit;
    const LauncherFamily* f = launcher_family_of(m);
    if ((m->result == loop_play || m->result == loop_relaunch) && f->pads_finish)
        f->pads_finish(f->context, m, launcher_pads, launcher_pad_count);
    return m->result;
}

// launcher_internal.h — functions shared between the launcher's own source files
// (UI loop, textures, fonts, controllers, automation script, page frame) and the
// families component (launcher/families). Not for the host.
#pragma once

#include "launcher_model.h"
#include "launcher_platform.h"
#include "launcher_profiles.h"
#include "settings_input.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- UI loop -----------------------------------------------------------------------------

// Runs the UI loop until the model holds a result and returns it.
LoopResult backend_run(LauncherPlatform* p, LauncherModel* m, const LauncherTheme* theme);
bool capture_handle_event(LauncherModel* m, const SDL_Event* e);
void run_window_finish(LoopResult loop_result, const LauncherModel* m, LauncherSettings* settings,
                       const char* rom_in, char* rom_out, std::size_t rom_out_size);

extern const LauncherTheme* launcher_theme;

// ---- Pictures ----------------------------------------------------------------------------

struct LauncherTexture {
    std::uint32_t name;   // GL texture, 0 when absent
    std::int32_t width, height;
};

struct LauncherTextures {
    LauncherTexture boxart, pad, analog_pad, digital_pad, brand, wordmark;
    LauncherTexture cartridge[5];
    LauncherTexture verdicts[4];
    LauncherTexture memcard;
};
extern LauncherTextures launcher_textures;

// Decodes a picture into RGBA and applies the colour key of the first pixel (tolerance
// < 0: none). Returns false when the file is missing or does not decode; the caller
// frees *pixels with image_free.
bool image_decode_keyed(const char* path, int tolerance, std::uint8_t** pixels, int* width,
                        int* height);
void image_free(std::uint8_t* pixels);
// Pixel depth byte of a TGA header, or -1 when the 18 header bytes cannot be read.
int tga_pixel_depth(const char* path);

LauncherTexture texture_load(const char* path, int tolerance);
LauncherTexture texture_load_plain(const char* path);
LauncherTexture texture_load_keyed(const char* path, int tolerance);
void texture_free(LauncherTexture* t);

std::string asset_path(const char* relative);
// Joins a base directory and a relative text with exactly one '/'.
std::string asset_path_join(const char* base, const char* relative);

// ---- Fonts -------------------------------------------------------------------------------

void fonts_build(const LauncherTheme* theme, const char* regular, const char* cjk,
                 const char* symbols, const char* emoji);
// The file a font asset stands for: the asset itself when it is a usable font, else the
// Debian package's copy of the same face, or an empty text when neither is.
std::string font_resolve(const std::string& asset, const char* fallback);
// Whether font data is one the UI library can load: a TrueType or OpenType font (or a
// collection, whose first font counts) with all its tables inside the data.
bool font_data_usable(const unsigned char* data, std::size_t size);
// Reads a font file whole (a regular file only, never waited on) into `out` when it is
// usable; false with `out` empty otherwise.
bool font_file_load(const char* path, std::vector<unsigned char>* out);

// ---- Controllers -------------------------------------------------------------------------

struct LauncherPad {
    std::int32_t instance_id;
    char name[64];
    char guid[40];
    std::int32_t gyro_valid;
    float gyro_rate;
};
extern LauncherPad launcher_pads[8];
extern int launcher_pad_count;

int gamepads_refresh(LauncherPad* pads, int max, bool gyro);
bool gamepad_is_idle(std::int32_t instance_id);
void gamepads_close_all();

// ---- Automation script -------------------------------------------------------------------

struct ScriptState {
    char text[2048];
    const char* commands[64];
    int count;
    bool active;
    int next;
    int wait;
};
extern ScriptState script_state;

void script_load();
// Loads from a given text (script_load passes ZYL_SCRIPT).
void script_load_text(const char* value);
void script_step(LauncherPlatform* p, LauncherModel* m);
// The window size of a "size:" argument ("WxH", both at least 1), each side bounded by the
// largest the window can be (max_w x max_h: the display's usable area). False when the
// argument does not parse.
bool script_window_size(const char* arg, int max_w, int max_h, int* w, int* h);
bool script_screenshot(const char* path, int width, int height);
void inject_key(SDL_Keycode key);

// ---- Page frame --------------------------------------------------------------------------

void launcher_draw_frame(LauncherModel* m, const LauncherTheme* theme, int window_w, int window_h);

// ---- Binding stores and hotkeys (launcher/bindings) --------------------------------------

void bindings_load(LauncherModel* m, const char* hotkeys_path, const char* bindings_path);
// Players from 1; the UI loop's captures end here.
void binding_set_key(LauncherModel* m, int player, int action, int scancode);
void binding_set_pad(LauncherModel* m, int player, int action, SettingsPadKind kind, int index,
                     int direction);
void hotkey_set(LauncherModel* m, int index, int key, int modifiers);

// ---- Skip-launcher confirmation (launcher/core/frame.cpp) ---------------------------------
// The popup's text. It names the switch as this host keeps it: skip_launcher under
// [launcher] in settings.ini (the host's reader), not a config.ini entry.
inline constexpr const char* frame_skip_launcher_text =
    "The launcher will no longer appear - the game boots straight in. Run with "
    "\"--launcher\" or set \"skip_launcher = 0\" under [launcher] in settings.ini to bring it "
    "back.";

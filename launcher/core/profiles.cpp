// Console-family profile table, the profile chooser and the colour themes.
#include "launcher_profiles.h"

#include <cctype>
#include <cstddef>
#include <cstring>

namespace {

// Describes each supported game system as constant data and picks the profile and colour theme for
// a given game. The button, panel and pattern tables feed row(), the make_ functions add what is
// particular to one system, and the results fill system_profiles. system_profile_find indexes that
// table through ProfileIndex, so the two must keep the same order. theme_for_system works
// separately, from an id prefix: it starts from theme_default and lays one family's colours over
// it. Profiles hold only pointers to static data, so callers have nothing to free.
const ProfileButton corvane_buttons[] = {
    {"Up", 0}, {"Down", 1},  {"Left", 2}, {"Right", 3}, {"A", 4},  {"B", 5},
    {"C", 6},  {"Start", 7}, {"X", 8},    {"Y", 9},     {"Z", 10}, {"Mode", 11},
};
// Shared by the skvs, qdu, vardn and qv rows, so a change here reaches all four.
const ProfileButton skvs_buttons[] = {
    {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4},      {"B", 5},
    {"X", 6},  {"Y", 7},    {"L", 8},    {"R", 9},     {"Start", 10}, {"Select", 11},
};
// Each number equals the entry's position, as in the other button tables. The stick directions are
// listed as buttons too, at 16 to 23.
const ProfileButton orx_buttons[] = {
    {"Up", 0},
    {"Down", 1},
    {"Left", 2},
    {"Right", 3},
    {"Triangle", 4},
    {"Circle", 5},
    {"Cross", 6},
    {"Square", 7},
    {"L1", 8},
    {"L2", 9},
    {"R1", 10},
    {"R2", 11},
    {"L3", 12},
    {"R3", 13},
    {"Start", 14},
    {"Select", 15},
    {"L-Stick Up", 16},
    {"L-Stick Down", 17},
    {"L-Stick Left", 18},
    {"L-Stick Right", 19},
    {"R-Stick Up", 20},
    {"R-Stick Down", 21},
    {"R-Stick Left", 22},
    {"R-Stick Right", 23},
};
const ProfileButton lpx_buttons[] = {
    {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4},
    {"B", 5},  {"L", 6},    {"R", 7},    {"Start", 8}, {"Select", 9},
};
// Starts with A rather than Up, so index 0 means a different button here than in the other tables.
const ProfileButton q64_buttons[] = {
    {"A", 0},           {"B", 1},           {"Z", 2},
    {"Start", 3},       {"D-Pad Up", 4},    {"D-Pad Down", 5},
    {"D-Pad Left", 6},  {"D-Pad Right", 7}, {"L", 8},
    {"R", 9},           {"C-Up", 10},       {"C-Down", 11},
    {"C-Left", 12},     {"C-Right", 13},    {"Stick Up", 14},
    {"Stick Down", 15}, {"Stick Left", 16}, {"Stick Right", 17},
};
// Shared by the kvs, lp and lpc rows.
const ProfileButton eight_buttons[] = {
    {"Up", 0}, {"Down", 1}, {"Left", 2},  {"Right", 3},
    {"A", 4},  {"B", 5},    {"Start", 6}, {"Select", 7},
};

// The last number matches a leading run of corvane_buttons: the first 8 entries end at Start, and
// 12 takes in X, Y, Z and Mode as well. Reordering that table would break the match.
const PadTypeDef corvane_pad_types[] = {{0, "3-Button", 8}, {1, "6-Button", 12}};

// Panel lists end in nullptr because the profile stores only their pointer and no count; a list
// without it would be read past its end.
const char* const dash_basic[] = {"game", "controller", nullptr};
const char* const dash_orx[] = {"game", "controller", "save", nullptr};
const char* const dash_q64[] = {"game", "controller", "fdock", nullptr};
const char* const set_basic[] = {"video", "audio", nullptr};
// The "hotkeys" panel and the hotkey mask go together in the table: rows whose list names the
// panel have a non-zero mask, and rows using set_basic have 0.
const char* const set_hotkeys[] = {"video", "audio", "hotkeys", nullptr};
const char* const set_orx[] = {"video", "audio", "input", "system", "hotkeys", nullptr};
const char* const set_lpx[] = {"video", "audio", "system", "solar", "hotkeys", nullptr};
const char* const ctrl_panels[] = {"controller_config", nullptr};

// Pattern lists have no terminator; their length travels separately through count_of. An extension
// may appear in more than one list, as "*.bin" does here and in lpx_patterns, so it does not
// identify a system by itself.
const char* const corvane_patterns[] = {"*.bin", "*.tb", "*.cor", "*.smd"};
const char* const skvs_patterns[] = {"*.skc", "*.smc", "*.fig", "*.swc"};
const char* const orx_patterns[] = {"*.cue"};
const char* const lpx_patterns[] = {"*.lpx", "*.lpb", "*.bin"};
const char* const q64_patterns[] = {"*.z64", "*.q64", "*.v64"};
const char* const kvs_patterns[] = {"*.kvs"};
const char* const lp_patterns[] = {"*.lp", "*.lpc", "*.slp"};
const char* const qdu_patterns[] = {"*.qdu", "*.qdx"};

const char* const lpx_screen_models[] = {"Raw", "Unlit", "Frontlit", "Backlit", "Classic"};
// Used by both the lp and lpc rows, with the count taken from the array, so an added name is
// counted without further edits.
const char* const lp_screen_models[] = {"LPM",
                                        "Lumo Pocket Slim",
                                        "Lumo Pocket Glow",
                                        "Black & White",
                                        "Amber (Phosphor)",
                                        "Super Lumo Pocket",
                                        "Super Lumo Pocket (No Border)"};
const char* const kvs_renderers[] = {"Accelerated", "Software"};

// Takes the array by reference, so the length comes from its type and passing a plain pointer does
// not compile. lpx_patterns gives 3.
template <typename T, std::size_t N> constexpr std::int32_t count_of(const T (&)[N]) {
    return static_cast<std::int32_t>(N);
}

// One row; fields the table does not name are zero.
constexpr SystemProfile row(const char* id, const char* name, const char* theme, const char* media,
                            const ProfileButton* buttons, int button_count, const char* pad,
                            int players, ProfileKeySlots key_slots, ProfileSaveKind save_kind,
                            int save_slots, std::uint32_t hotkeys, const char* const* dash,
                            const char* const* settings, const char* const* patterns,
                            int pattern_count, const char* description, const char* brand) {
    // Value-initialisation sets the numbers to zero and the pointers to null, which lets the make_
    // functions assign only the optional fields their system has.
    SystemProfile p{};
    p.id = id;
    p.display_name = name;
    p.theme_id = theme;
    p.media_label = media;
    p.buttons = buttons;
    p.button_count = button_count;
    p.pad_picture = pad;
    p.players = players;
    p.key_slots = key_slots;
    p.save_kind = save_kind;
    // Goes with save_kind: rows with save_kind_none pass 0, battery files pass 1 and memory cards
    // pass 2.
    p.save_slots = save_slots;
    p.hotkey_mask = hotkeys;
    p.dashboard_panels = dash;
    p.settings_panels = settings;
    // The same list for every system, which is why it is not a parameter.
    p.controller_panels = ctrl_panels;
    p.file_patterns = patterns;
    p.file_pattern_count = pattern_count;
    p.file_description = description;
    p.brand_picture = brand;
    return p;
}

// The only profile with memory cards, separate analog and digital pad pictures and an explicit
// media kind; the other rows leave media_kind at zero.
SystemProfile make_orx() {
    SystemProfile p =
        row("orx", "ORRIVOX", "orx", "Disc", orx_buttons, count_of(orx_buttons), "pad.tga", 8,
            key_slots_two, save_kind_memory_cards, 2, 0x797, dash_orx, set_orx, orx_patterns,
            count_of(orx_patterns), "Orrivox disc (.cue)", "brand_orx.tga");
    p.analog_pad_picture = "pad_analog.tga";
    p.digital_pad_picture = "pad_digital.tga";
    p.media_kind = media_kind_disc;
    return p;
}

// Adds the screen model list. Its count must be set along with the pointer, since the list has no
// terminator.
SystemProfile make_lpx() {
    SystemProfile p =
        row("lpx", "LUMO POCKET PLUS", "lpx", "ROM", lpx_buttons, count_of(lpx_buttons),
            "pad_lpx.tga", 1, key_slots_unset, save_kind_battery_file, 1, 0x3F5, dash_basic,
            set_lpx, lpx_patterns, count_of(lpx_patterns), "Lumo Pocket Plus ROM (.lpx)", nullptr);
    p.screen_model_names = lpx_screen_models;
    p.screen_model_count = count_of(lpx_screen_models);
    return p;
}

// The only profile that sets a wordmark picture.
SystemProfile make_q64() {
    SystemProfile p =
        row("q64", "QUENTA 64", "q64", "ROM", q64_buttons, count_of(q64_buttons), "pad_q64.tga", 4,
            key_slots_two, save_kind_battery_file, 1, 0, dash_q64, set_basic, q64_patterns,
            count_of(q64_patterns), "Q64 ROM (.z64 .q64 .v64)", "");
    p.wordmark_picture = "wordmark_q64.tga";
    return p;
}

SystemProfile make_kvs() {
    SystemProfile p =
        row("kvs", "QUENTA HOME SYSTEM", "kvs", "ROM", eight_buttons, count_of(eight_buttons),
            "pad_kvs.tga", 2, key_slots_unset, save_kind_battery_file, 1, 0, dash_basic, set_basic,
            kvs_patterns, count_of(kvs_patterns), "KVS ROM (.kvs)", "brand_kvs.tga");
    p.renderer_names = kvs_renderers;
    p.hide_sample_rate = 1;
    return p;
}

// The only profile with selectable pad types. The count goes with the pointer because
// corvane_pad_types has no terminator.
SystemProfile make_corvane() {
    SystemProfile p =
        row("corvane", "TAVO CORVANE", "corvane", "ROM", corvane_buttons, count_of(corvane_buttons),
            "pad_corvane.tga", 2, key_slots_one, save_kind_battery_file, 1, 0, dash_basic,
            set_basic, corvane_patterns, count_of(corvane_patterns),
            "Tavo Corvane ROM (.bin/.tb/.cor/.smd)", "brand_corvane.tga");
    p.pad_types = corvane_pad_types;
    p.pad_type_count = count_of(corvane_pad_types);
    p.combined_bindings = 1;
    p.widescreen_cells = 1;
    return p;
}

// Builds the lp and lpc rows, which differ only in the five arguments. The id is also used as the
// theme id, so both must stay valid as theme names.
SystemProfile make_lp(const char* id, const char* name, const char* description, const char* pad,
                      const char* brand) {
    SystemProfile p = row(id, name, id, "ROM", eight_buttons, count_of(eight_buttons), pad, 1,
                          key_slots_unset, save_kind_battery_file, 1, 0, dash_basic, set_basic,
                          lp_patterns, count_of(lp_patterns), description, brand);
    p.screen_model_names = lp_screen_models;
    p.screen_model_count = count_of(lp_screen_models);
    return p;
}

// Borrows the skvs button table and, having no save kind, passes 0 save slots.
SystemProfile make_qdu() {
    SystemProfile p =
        row("qdu", "QUENTA DUO", "qdu", "ROM", skvs_buttons, count_of(skvs_buttons), "pad_qdu.tga",
            1, key_slots_unset, save_kind_none, 0, 0, dash_basic, set_basic, qdu_patterns,
            count_of(qdu_patterns), "Quenta Duo ROM (.qdu .qdx)", "brand_qdu.tga");
    p.hide_sample_rate = 1;
    return p;
}

// Compares whole strings, not prefixes: the loop stops at the first end, and the last test holds
// only if both ended together. "QUENTA" against "QUENTA 64" stops at the space and gives false.
// Neither argument may be null.
bool equals_nocase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        // tolower is undefined for negative values, which a plain char may hold, hence the casts.
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    return *a == *b;
}

// Lowers only the text, so prefix must be given in lower case: "ORX" starts with "or", but a
// prefix "OR" would match nothing.
bool starts_nocase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix) {
        if (!*text) return false;
        if (std::tolower(static_cast<unsigned char>(*text)) != *prefix) return false;
    }
    return true;
}

// Each name is a position in system_profiles, so a row inserted or moved there needs the same
// change here, or lookups return another system's profile.
enum ProfileIndex {
    p_skvs,
    p_orx,
    p_lpx,
    p_q64,
    p_kvs,
    p_corvane,
    p_lp,
    p_lpc,
    p_qdu,
    p_vardn,
    p_qv
};

}   // namespace

// Rows follow the order of ProfileIndex. A new system needs a row, an enum entry, a larger array
// size and a line in the name table of system_profile_find. The make_ functions are not constexpr,
// so the table may be filled during start-up and static initialisers in other files should not
// rely on it.
const SystemProfile system_profiles[11] = {
    row("skvs", "SUPER QUENTA", nullptr, "ROM", skvs_buttons, count_of(skvs_buttons), "pad.tga", 2,
        key_slots_unset, save_kind_battery_file, 1, 0x7FF, dash_basic, set_hotkeys, skvs_patterns,
        count_of(skvs_patterns), "SKVS ROM (.skc .smc .fig .swc)", nullptr),
    make_orx(),
    make_lpx(),
    make_q64(),
    make_kvs(),
    make_corvane(),
    make_lp("lp", "LUMO POCKET", "Lumo Pocket ROM (.lp/.lpc)", "pad_lp.tga", "brand_lp.tga"),
    make_lp("lpc", "LUMO POCKET CHROMA", "Lumo Pocket Chroma ROM (.lpc/.lp)", "pad_lpc.tga",
            "brand_lpc.tga"),
    make_qdu(),
    row("vardn", "VARDEN", nullptr, "ROM", skvs_buttons, count_of(skvs_buttons), "pad.tga", 2,
        key_slots_unset, save_kind_none, 0, 0x7FF, dash_basic, set_hotkeys, nullptr, 0, nullptr,
        nullptr),
    row("qv", "QUENTA VISOR", nullptr, "ROM", skvs_buttons, count_of(skvs_buttons), "pad.tga", 2,
        key_slots_unset, save_kind_none, 0, 0x7FF, dash_basic, set_hotkeys, nullptr, 0, nullptr,
        nullptr),
};

// Goes by the system name first, then by hints in the description, and falls back on skvs, so the
// result is never null. It points into the static table and is not the caller's to free.
const SystemProfile* system_profile_find(const LauncherGameDesc* desc) {
    if (!desc) return &system_profiles[p_skvs];
    if (desc->system_name && desc->system_name[0]) {
        // Several names may lead to one row, as "CORVANE" and "TAVO CORVANE" do. Since whole names
        // are compared, "LUMO POCKET" cannot catch "LUMO POCKET PLUS" and the order of entries
        // does not matter.
        static const struct {
            const char* name;
            ProfileIndex row;
        } names[] = {
            {"ORRIVOX", p_orx},
            {"SUPER QUENTA", p_skvs},
            {"QUENTA 64", p_q64},
            {"TAVO CORVANE", p_corvane},
            {"CORVANE", p_corvane},
            {"LUMO POCKET PLUS", p_lpx},
            {"QUENTA HOME SYSTEM", p_kvs},
            {"QUENTA", p_kvs},
            {"LUMO POCKET CHROMA", p_lpc},
            {"LUMO POCKET", p_lp},
            {"QUENTA DUO", p_qdu},
            {"VARDEN", p_vardn},
            {"QUENTA VISOR", p_qv},
        };
        for (const auto& n : names) {
            if (equals_nocase(desc->system_name, n.name)) return &system_profiles[n.row];
        }
    }
    // No name to go by: the rows that only the disc family's hosts offer point at it.
    if (desc->pad_types_enabled || desc->window_size_mode || desc->renderer_offered ||
        desc->supersampling_offered || desc->uses_bios)
        return &system_profiles[p_orx];
    return &system_profiles[p_skvs];
}

// Writes the complete base theme into out, which must not be null, and returns the same pointer.
// Systems without a family entry keep exactly this, scanlines included.
LauncherTheme* theme_default(LauncherTheme* out) {
    // The position is the colour's index, which the family table relies on: entries 7 and 10 are
    // the two that start out as the same violet.
    static const ThemeColour colours[colour_count] = {
        {0.039f, 0.051f, 0.086f, 1}, {0.071f, 0.090f, 0.145f, 1}, {0.078f, 0.102f, 0.157f, 1},
        {0.125f, 0.165f, 0.243f, 1}, {0.106f, 0.137f, 0.208f, 1}, {0.145f, 0.188f, 0.278f, 1},
        {0.169f, 0.208f, 0.314f, 1}, {0.604f, 0.361f, 1.000f, 1}, {0.431f, 0.247f, 0.812f, 1},
        {1.000f, 1.000f, 1.000f, 1}, {0.604f, 0.361f, 1.000f, 1}, {0.925f, 0.933f, 0.965f, 1},
        {0.529f, 0.565f, 0.659f, 1}, {0.275f, 0.890f, 0.608f, 1}, {0.961f, 0.698f, 0.235f, 1},
        {0.220f, 0.882f, 0.902f, 1},
    };
    static const float metrics[metric_count] = {4, 8, 16, 24, 6, 14, 44, 18, 34, 13, 2.5f};
    std::memcpy(out->colours, colours, sizeof colours);
    out->scanline_colour = {0, 0, 0, 0.18f};
    std::memcpy(out->metrics, metrics, sizeof metrics);
    out->scanlines = 1;
    return out;
}

namespace {

// Colours 0-8, 10, 11, 12 of one family (RGB; alpha 1). A negative red in colour 10
// means "the family's colour 7"; a red of 2 keeps the default colour 10.
struct FamilyTheme {
    // Lower case, as starts_nocase requires.
    const char* prefix;
    // Twelve rows for thirteen positions, because colour 9 is left out: row 9 holds colour 10, row
    // 10 colour 11 and row 11 colour 12.
    float c[12][3];
    // Replaces the default setting outright, so 0 turns scanlines off for the family.
    int scanlines;
};

// Both markers lie outside the 0 to 1 range of a real colour and are exact in float, so comparing
// them with == works.
constexpr float same7 = -1;
constexpr float keep = 2;

// The first matching prefix wins, so "lpx" and "lpc" have to stand before "lp", which both ids
// also start with. Ids such as "skvs", "vardn" and "qv" match no entry and keep the default theme.
const FamilyTheme family_themes[] = {
    {"or",
     {{.039f, .047f, .078f},
      {.063f, .078f, .122f},
      {.071f, .094f, .149f},
      {.110f, .153f, .251f},
      {.086f, .114f, .180f},
      {.129f, .176f, .271f},
      {.157f, .196f, .282f},
      {.180f, .490f, 1},
      {.102f, .353f, .839f},
      {same7, 0, 0},
      {.910f, .925f, .961f},
      {.494f, .541f, .639f}},
     0},
    {"lpx",
     {{.047f, .043f, .090f},
      {.082f, .075f, .145f},
      {.094f, .086f, .165f},
      {.145f, .133f, .247f},
      {.118f, .110f, .200f},
      {.161f, .149f, .271f},
      {.204f, .188f, .325f},
      {.463f, .427f, .945f},
      {.325f, .290f, .741f},
      {same7, 0, 0},
      {.922f, .918f, .957f},
      {.525f, .510f, .647f}},
     0},
    {"qdu",
     {{.035f, .043f, .055f},
      {.059f, .071f, .086f},
      {.075f, .086f, .102f},
      {.114f, .133f, .157f},
      {.094f, .110f, .129f},
      {.133f, .165f, .192f},
      {.204f, .235f, .267f},
      {.078f, .788f, .886f},
      {.047f, .553f, .667f},
      {.329f, .573f, .929f},
      {.925f, .941f, .957f},
      {.557f, .596f, .639f}},
     0},
    {"q64",
     {{.075f, .078f, .086f},
      {.106f, .110f, .122f},
      {.098f, .102f, .114f},
      {.145f, .153f, .169f},
      {.125f, .129f, .145f},
      {.176f, .184f, .204f},
      {.204f, .212f, .235f},
      {.878f, .227f, .184f},
      {.686f, .145f, .114f},
      {.204f, .451f, .878f},
      {.929f, .933f, .945f},
      {.541f, .557f, .596f}},
     0},
    {"kvs",
     {{.051f, .055f, .063f},
      {.086f, .094f, .106f},
      {.098f, .106f, .118f},
      {.149f, .161f, .180f},
      {.125f, .137f, .153f},
      {.173f, .188f, .212f},
      {.200f, .216f, .239f},
      {.898f, .196f, .153f},
      {.659f, .118f, .090f},
      {same7, 0, 0},
      {.925f, .925f, .933f},
      {.541f, .557f, .588f}},
     1},
    {"lpc",
     {{.055f, .039f, .063f},
      {.090f, .063f, .102f},
      {.102f, .071f, .114f},
      {.157f, .106f, .176f},
      {.129f, .090f, .145f},
      {.180f, .125f, .204f},
      {.235f, .161f, .263f},
      {.859f, .239f, .616f},
      {.643f, .157f, .451f},
      {keep, 0, 0},
      {.937f, .918f, .945f},
      {.596f, .541f, .620f}},
     0},
    {"lp",
     {{.043f, .055f, .031f},
      {.071f, .090f, .051f},
      {.082f, .102f, .059f},
      {.122f, .153f, .086f},
      {.098f, .125f, .071f},
      {.141f, .176f, .098f},
      {.180f, .220f, .125f},
      {.545f, .675f, .059f},
      {.376f, .510f, .098f},
      {keep, 0, 0},
      {.914f, .929f, .878f},
      {.545f, .573f, .475f}},
     0},
    {"co",
     {{.035f, .047f, .075f},
      {.059f, .082f, .129f},
      {.067f, .094f, .149f},
      {.106f, .153f, .235f},
      {.082f, .114f, .176f},
      {.122f, .173f, .263f},
      {.149f, .204f, .298f},
      {.090f, .635f, .902f},
      {.055f, .451f, .702f},
      {same7, 0, 0},
      {.914f, .929f, .961f},
      {.498f, .545f, .643f}},
     1},
};

}   // namespace

LauncherTheme* theme_for_system(LauncherTheme* out, const char* system_id) {
    // Comes first because a family sets only some colours, and because a null or unknown id must
    // still yield a complete theme.
    theme_default(out);
    if (!system_id) return out;
    for (const FamilyTheme& f : family_themes) {
        if (!starts_nocase(system_id, f.prefix)) continue;
        for (int i = 0; i < 12; ++i) {
            // Skips position 9: i = 8 writes colour 8, while i = 9 writes colour 10.
            const int slot = i < 9 ? i : i + 1;   // colours 0-8, then 10-12
            const float* c = f.c[i];
            // Depends on the loop's order: the accent was already replaced at i = 7 when row 9 is
            // read. For "lpx", colour 10 thus becomes .463, .427, .945 instead of the default
            // violet.
            if (c[0] == same7) {
                out->colours[slot] = out->colours[colour_accent];
            } else if (c[0] != keep) {
                out->colours[slot] = {c[0], c[1], c[2], 1};
            }
        }
        out->scanlines = f.scanlines;
        // Compares the entry's prefix rather than the id, so "lpx" and "lpc" are not affected.
        // Here and for qdu the bright white becomes nearly black.
        if (std::strcmp(f.prefix, "lp") == 0)
            out->colours[colour_bright_white] = {0.043f, 0.055f, 0.031f, 1};
        if (std::strcmp(f.prefix, "qdu") == 0)
            out->colours[colour_bright_white] = {0.020f, 0.043f, 0.055f, 1};
        // Without this an id of "lpc" would go on to match "lp" and have its colours overwritten.
        break;
    }
    return out;
}

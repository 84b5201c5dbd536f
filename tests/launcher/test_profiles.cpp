// Profile chooser and theme chooser: the families' names, ids and fallbacks.
#include "launcher_profiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

LauncherGameDesc desc_named(const char* name) {
    LauncherGameDesc d{};
    d.system_name = name;
    return d;
}

TEST(SystemProfile, NamesPickTheirRowCaseInsensitivelyAndWhole) {
    const struct {
        const char* name;
        const char* id;
    } cases[] = {
        {"TAVO CORVANE", "corvane"},
        {"tavo corvane", "corvane"},
        {"Corvane", "corvane"},
        {"ORRIVOX", "orx"},
        {"QUENTA", "kvs"},
        {"quenta home system", "kvs"},
        {"QUENTA 64", "q64"},
        {"LUMO POCKET", "lp"},
        {"LUMO POCKET CHROMA", "lpc"},
        {"LUMO POCKET PLUS", "lpx"},
        {"QUENTA DUO", "qdu"},
        {"VARDEN", "vardn"},
        {"QUENTA VISOR", "qv"},
        {"SUPER QUENTA", "skvs"},
        // A longer text matches nothing by name and falls back on the (clear) flags.
        {"TAVO CORVANE 2", "skvs"},
        {"CORVAN", "skvs"},
    };
    for (const auto& c : cases) {
        const LauncherGameDesc d = desc_named(c.name);
        EXPECT_STREQ(system_profile_find(&d)->id, c.id) << c.name;
    }
}

TEST(SystemProfile, FallbacksWithoutAName) {
    EXPECT_STREQ(system_profile_find(nullptr)->id, "skvs");
    // Each of the disc family's flags alone, with an empty, a missing and an unknown name.
    const struct {
        const char* flag;
        std::int32_t LauncherGameDesc::*field;
    } flags[] = {
        {"pad_types_enabled", &LauncherGameDesc::pad_types_enabled},
        {"window_size_mode", &LauncherGameDesc::window_size_mode},
        {"renderer_offered", &LauncherGameDesc::renderer_offered},
        {"supersampling_offered", &LauncherGameDesc::supersampling_offered},
        {"uses_bios", &LauncherGameDesc::uses_bios},
    };
    for (const char* name : {"", static_cast<const char*>(nullptr), "NO SUCH CONSOLE"}) {
        LauncherGameDesc d = desc_named(name);
        EXPECT_STREQ(system_profile_find(&d)->id, "skvs") << "no flags";
        // Flags outside the rule change nothing.
        d.antialiasing_offered = d.texture_filter_offered = d.hq_audio_offered = 1;
        d.mouse_offered = d.light_gun_offered = 1;
        EXPECT_STREQ(system_profile_find(&d)->id, "skvs") << "other flags";
        for (const auto& f : flags) {
            LauncherGameDesc one = desc_named(name);
            one.*f.field = 1;
            EXPECT_STREQ(system_profile_find(&one)->id, "orx") << f.flag;
            one.system_name = "TAVO CORVANE";   // a name wins over the flags
            EXPECT_STREQ(system_profile_find(&one)->id, "corvane") << f.flag;
        }
    }
}

// Every picture a profile names is an asset beside the program (a missing one leaves the
// header without its brand or the player cards with an empty band).
TEST(SystemProfile, EveryPictureTheTableNamesExists) {
    for (const SystemProfile& p : system_profiles) {
        const char* names[] = {p.pad_picture, p.analog_pad_picture, p.digital_pad_picture,
                               p.brand_picture ? p.brand_picture : "brand_mark.tga",
                               p.wordmark_picture};
        for (const char* name : names) {
            if (!name || !name[0]) continue;
            const std::string path = std::string(LAUNCHER_PICTURES_DIR) + "/" + name;
            FILE* f = std::fopen(path.c_str(), "rb");
            EXPECT_NE(f, nullptr) << p.id << ": " << name;
            if (f) std::fclose(f);
        }
    }
}

TEST(SystemProfile, CorvaneRow) {
    const LauncherGameDesc d = desc_named("TAVO CORVANE");
    const SystemProfile* p = system_profile_find(&d);
    ASSERT_EQ(p->button_count, 12);
    const char* names[12] = {"Up", "Down",  "Left", "Right", "A", "B",
                             "C",  "Start", "X",    "Y",     "Z", "Mode"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_STREQ(p->buttons[i].name, names[i]);
        EXPECT_EQ(p->buttons[i].index, i);
    }
    ASSERT_EQ(p->pad_type_count, 2);
    EXPECT_EQ(p->pad_types[0].id, 0);
    EXPECT_STREQ(p->pad_types[0].name, "3-Button");
    EXPECT_EQ(p->pad_types[0].button_count, 8);
    EXPECT_EQ(p->pad_types[1].id, 1);
    EXPECT_STREQ(p->pad_types[1].name, "6-Button");
    EXPECT_EQ(p->pad_types[1].button_count, 12);
    EXPECT_EQ(p->players, 2);
    EXPECT_EQ(p->key_slots, 1);
    EXPECT_EQ(p->combined_bindings, 1);
    EXPECT_EQ(p->save_kind, 1);
    EXPECT_EQ(p->widescreen_cells, 1);
    EXPECT_EQ(p->media_kind, 0);
    EXPECT_STREQ(p->pad_picture, "pad_corvane.tga");
    EXPECT_STREQ(p->brand_picture, "brand_corvane.tga");
    EXPECT_STREQ(p->dashboard_panels[0], "game");
    EXPECT_STREQ(p->dashboard_panels[1], "controller");
    EXPECT_EQ(p->dashboard_panels[2], nullptr);
    EXPECT_STREQ(p->settings_panels[0], "video");
    EXPECT_STREQ(p->settings_panels[1], "audio");
    EXPECT_EQ(p->settings_panels[2], nullptr);
    EXPECT_STREQ(p->controller_panels[0], "controller_config");
    ASSERT_EQ(p->file_pattern_count, 4);
    EXPECT_STREQ(p->file_patterns[3], "*.smd");
    EXPECT_STREQ(p->file_description, "Tavo Corvane ROM (.bin/.tb/.cor/.smd)");
}

TEST(SystemProfile, TableRowsDifferWhereTheFamiliesDo) {
    int disc = 0, combined = 0, with_pad_types = 0;
    for (const SystemProfile& p : system_profiles) {
        disc += p.media_kind;
        combined += p.combined_bindings;
        with_pad_types += p.pad_type_count > 0;
        if (std::strcmp(p.id, "q64") == 0) {
            EXPECT_STREQ(p.brand_picture, "");
            EXPECT_STREQ(p.wordmark_picture, "wordmark_q64.tga");
            EXPECT_STREQ(p.dashboard_panels[2], "fdock");
        }
        if (std::strcmp(p.id, "orx") == 0) {
            EXPECT_EQ(p.button_count, 24);
            EXPECT_EQ(p.hotkey_mask, 0x797u);
            EXPECT_STREQ(p.analog_pad_picture, "pad_analog.tga");
        }
        if (std::strcmp(p.id, "lpx") == 0) {
            EXPECT_EQ(p.screen_model_count, 5);
        }
        if (std::strcmp(p.id, "lp") == 0) {
            EXPECT_EQ(p.screen_model_count, 7);
        }
        if (std::strcmp(p.id, "kvs") == 0) {
            EXPECT_STREQ(p.renderer_names[1], "Software");
            EXPECT_EQ(p.hide_sample_rate, 1);
        }
        if (std::strcmp(p.id, "vardn") == 0) {
            EXPECT_EQ(p.file_pattern_count, 0);
        }
    }
    EXPECT_EQ(disc, 1);
    EXPECT_EQ(combined, 1);
    EXPECT_EQ(with_pad_types, 1);
}

void expect_rgb(const ThemeColour& c, float r, float g, float b, const char* what) {
    EXPECT_FLOAT_EQ(c.r, r) << what;
    EXPECT_FLOAT_EQ(c.g, g) << what;
    EXPECT_FLOAT_EQ(c.b, b) << what;
    EXPECT_FLOAT_EQ(c.a, 1.0f) << what;
}

TEST(Theme, DefaultValues) {
    LauncherTheme t;
    theme_default(&t);
    expect_rgb(t.colours[0], 0.039f, 0.051f, 0.086f, "colour 0");
    expect_rgb(t.colours[7], 0.604f, 0.361f, 1.0f, "colour 7");
    expect_rgb(t.colours[10], 0.604f, 0.361f, 1.0f, "colour 10 = 7");
    expect_rgb(t.colours[15], 0.220f, 0.882f, 0.902f, "colour 15");
    EXPECT_FLOAT_EQ(t.scanline_colour.a, 0.18f);
    const float metrics[11] = {4, 8, 16, 24, 6, 14, 44, 18, 34, 13, 2.5f};
    for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(t.metrics[i], metrics[i]) << i;
    EXPECT_EQ(t.scanlines, 1);
}

TEST(Theme, FamilyChosenByLeadingLetters) {
    LauncherTheme t;
    const struct {
        const char* id;
        float r7, g7, b7;   // the family's accent
        int scanlines;
    } cases[] = {
        {"corvane", .090f, .635f, .902f, 1}, {"Corvane", .090f, .635f, .902f, 1},
        {"cobalt", .090f, .635f, .902f, 1},  {"c", .604f, .361f, 1, 1},
        {"orx", .180f, .490f, 1, 0},         {"lpx", .463f, .427f, .945f, 0},
        {"lpc", .859f, .239f, .616f, 0},     {"lp", .545f, .675f, .059f, 0},
        {"q64", .878f, .227f, .184f, 0},     {"kvs", .898f, .196f, .153f, 1},
        {"qdu", .078f, .788f, .886f, 0},     {"skvs", .604f, .361f, 1, 1},
    };
    for (const auto& c : cases) {
        theme_for_system(&t, c.id);
        expect_rgb(t.colours[7], c.r7, c.g7, c.b7, c.id);
        EXPECT_EQ(t.scanlines, c.scanlines) << c.id;
    }
    theme_for_system(&t, nullptr);
    expect_rgb(t.colours[7], 0.604f, 0.361f, 1.0f, "null id");
}

TEST(Theme, CorvaneColours) {
    LauncherTheme t;
    theme_for_system(&t, "corvane");
    expect_rgb(t.colours[0], .035f, .047f, .075f, "0");
    expect_rgb(t.colours[2], .067f, .094f, .149f, "2");
    expect_rgb(t.colours[8], .055f, .451f, .702f, "8");
    expect_rgb(t.colours[9], 1, 1, 1, "9 kept");
    expect_rgb(t.colours[10], .090f, .635f, .902f, "10 = 7");
    expect_rgb(t.colours[11], .914f, .929f, .961f, "11");
    expect_rgb(t.colours[12], .498f, .545f, .643f, "12");
    expect_rgb(t.colours[13], .275f, .890f, .608f, "13 kept");
    EXPECT_FLOAT_EQ(t.metrics[7], 18);
}

TEST(Theme, SpecialColoursOfSomeFamilies) {
    LauncherTheme t;
    theme_for_system(&t, "lp");
    expect_rgb(t.colours[9], .043f, .055f, .031f, "lp 9");
    expect_rgb(t.colours[10], .604f, .361f, 1, "lp 10 default");
    theme_for_system(&t, "qdu");
    expect_rgb(t.colours[9], .020f, .043f, .055f, "qdu 9");
    expect_rgb(t.colours[10], .329f, .573f, .929f, "qdu 10");
}

}   // namespace

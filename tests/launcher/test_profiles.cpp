// Profile chooser and theme chooser: the families' names, ids and fallbacks.
#include "launcher_profiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Value-initialises the descriptor, so all flags start at zero and a test sets just those it is
// about. The name is stored as a pointer, not copied, so the text must outlive the descriptor; the
// callers pass literals, or null for a missing name.
LauncherGameDesc desc_named(const char* name) {
    LauncherGameDesc d{};
    d.system_name = name;
    return d;
}

// Some families answer to more than one name, such as "Corvane" and "TAVO CORVANE". Whole-text
// matching matters for "LUMO POCKET", which is also the start of the CHROMA and PLUS names: a
// match on the beginning alone could give "lp" for all three.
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
        // The result is dereferenced at once: the lookup has to give a row for whatever name it
        // gets, with "skvs" as the last resort.
        EXPECT_STREQ(system_profile_find(&d)->id, c.id) << c.name;
    }
}

// Pins the order of the lookup: a null descriptor gives "skvs" at once, a known name decides next,
// then any one of the disc flags gives "orx", and with none of them set the answer is "skvs"
// again.
TEST(SystemProfile, FallbacksWithoutAName) {
    EXPECT_STREQ(system_profile_find(nullptr)->id, "skvs");
    // Each of the disc family's flags alone, with an empty, a missing and an unknown name.
    const struct {
        const char* flag;
        // A pointer to member lets one loop set a different field on each pass. It cannot print
        // its own name, so the text beside it goes into the failure message. A new flag in the
        // fallback rule needs a row here.
        std::int32_t LauncherGameDesc::*field;
    } flags[] = {
        {"pad_types_enabled", &LauncherGameDesc::pad_types_enabled},
        {"window_size_mode", &LauncherGameDesc::window_size_mode},
        {"renderer_offered", &LauncherGameDesc::renderer_offered},
        {"supersampling_offered", &LauncherGameDesc::supersampling_offered},
        {"uses_bios", &LauncherGameDesc::uses_bios},
    };
    // The cast gives the null the same type as the literals; with a bare nullptr the type of the
    // braced list could not be deduced.
    for (const char* name : {"", static_cast<const char*>(nullptr), "NO SUCH CONSOLE"}) {
        LauncherGameDesc d = desc_named(name);
        EXPECT_STREQ(system_profile_find(&d)->id, "skvs") << "no flags";
        // Flags outside the rule change nothing.
        d.antialiasing_offered = d.texture_filter_offered = d.hq_audio_offered = 1;
        d.mouse_offered = d.light_gun_offered = 1;
        EXPECT_STREQ(system_profile_find(&d)->id, "skvs") << "other flags";
        for (const auto& f : flags) {
            // A fresh descriptor for each flag, so that "orx" is reached by that flag alone and
            // not by one left from the pass before.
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
        // A null brand picture stands for the shared brand_mark.tga, so that file is checked in
        // its place. In the other columns null means the profile has no such picture.
        const char* names[] = {p.pad_picture, p.analog_pad_picture, p.digital_pad_picture,
                               p.brand_picture ? p.brand_picture : "brand_mark.tga",
                               p.wordmark_picture};
        for (const char* name : names) {
            // Null and empty names are skipped, as both mean that there is no file to look for.
            if (!name || !name[0]) continue;
            const std::string path = std::string(LAUNCHER_PICTURES_DIR) + "/" + name;
            // Opening the file for reading is the whole test of existence; its contents are not
            // looked at. EXPECT rather than ASSERT lets one run report all the missing pictures.
            FILE* f = std::fopen(path.c_str(), "rb");
            EXPECT_NE(f, nullptr) << p.id << ": " << name;
            if (f) std::fclose(f);
        }
    }
}

TEST(SystemProfile, CorvaneRow) {
    const LauncherGameDesc d = desc_named("TAVO CORVANE");
    const SystemProfile* p = system_profile_find(&d);
    // ASSERT ends the test here when the count is wrong, before the loop below reads twelve
    // entries. The pad type and file pattern counts guard their indexing in the same way.
    ASSERT_EQ(p->button_count, 12);
    const char* names[12] = {"Up", "Down",  "Left", "Right", "A", "B",
                             "C",  "Start", "X",    "Y",     "Z", "Mode"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_STREQ(p->buttons[i].name, names[i]);
        // A button's index equals its place in the row, so reordering the buttons means
        // renumbering them too.
        EXPECT_EQ(p->buttons[i].index, i);
    }
    ASSERT_EQ(p->pad_type_count, 2);
    EXPECT_EQ(p->pad_types[0].id, 0);
    EXPECT_STREQ(p->pad_types[0].name, "3-Button");
    // Eight is the number of names from Up to Start in the list above; the twelve of the 6-button
    // pad take in X, Y, Z and Mode as well.
    EXPECT_EQ(p->pad_types[0].button_count, 8);
    EXPECT_EQ(p->pad_types[1].id, 1);
    EXPECT_STREQ(p->pad_types[1].name, "6-Button");
    EXPECT_EQ(p->pad_types[1].button_count, 12);
    EXPECT_EQ(p->players, 2);
    EXPECT_EQ(p->key_slots, key_slots_one);
    EXPECT_EQ(p->combined_bindings, 1);
    EXPECT_EQ(p->save_kind, save_kind_battery_file);
    EXPECT_EQ(p->widescreen_cells, 1);
    EXPECT_EQ(p->media_kind, media_kind_cartridge);
    EXPECT_STREQ(p->pad_picture, "pad_corvane.tga");
    EXPECT_STREQ(p->brand_picture, "brand_corvane.tga");
    EXPECT_STREQ(p->dashboard_panels[0], "game");
    EXPECT_STREQ(p->dashboard_panels[1], "controller");
    // Panel lists end with a null, so this checks that the dashboard has exactly two panels, not
    // just that the first two are right.
    EXPECT_EQ(p->dashboard_panels[2], nullptr);
    EXPECT_STREQ(p->settings_panels[0], "video");
    EXPECT_STREQ(p->settings_panels[1], "audio");
    EXPECT_EQ(p->settings_panels[2], nullptr);
    EXPECT_STREQ(p->controller_panels[0], "controller_config");
    ASSERT_EQ(p->file_pattern_count, 4);
    EXPECT_STREQ(p->file_patterns[3], "*.smd");
    EXPECT_STREQ(p->file_description, "Tavo Corvane ROM (.bin/.tb/.cor/.smd)");
}

// Walks the table once, counting the features that a single family has and checking some rows by
// id, so the order of the rows does not matter. A new family that uses discs, combined bindings or
// pad types changes the totals at the end.
TEST(SystemProfile, TableRowsDifferWhereTheFamiliesDo) {
    int disc = 0, combined = 0, with_pad_types = 0;
    for (const SystemProfile& p : system_profiles) {
        // A comparison adds 0 or 1, so the sum is the number of disc rows.
        disc += p.media_kind == media_kind_disc;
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
    // The Corvane row has combined bindings and two pad types, as its own test checks, so totals
    // of 1 here leave no other row with either.
    EXPECT_EQ(combined, 1);
    EXPECT_EQ(with_pad_types, 1);
}

// Compares to within float rounding and requires an opaque colour, with alpha 1. A failure is
// reported at a line in this helper, so the text passed in tells which colour was wrong.
void expect_rgb(const ThemeColour& c, float r, float g, float b, const char* what) {
    EXPECT_FLOAT_EQ(c.r, r) << what;
    EXPECT_FLOAT_EQ(c.g, g) << what;
    EXPECT_FLOAT_EQ(c.b, b) << what;
    EXPECT_FLOAT_EQ(c.a, 1.0f) << what;
}

// Exact equality, alpha included: it compares colours stored in two themes, where a shared colour
// is expected to be the same value and not merely close.
bool same_colour(const ThemeColour& a, const ThemeColour& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Returns the theme by value, so two families' themes can be held side by side and compared. A
// null id is allowed and gives the default theme.
LauncherTheme theme_of(const char* system_id) {
    LauncherTheme t;
    theme_for_system(&t, system_id);
    return t;
}

TEST(Theme, DefaultValues) {
    LauncherTheme t;
    theme_default(&t);
    expect_rgb(t.colours[colour_window_bg], 0.039f, 0.051f, 0.086f, "window background");
    expect_rgb(t.colours[colour_accent], 0.604f, 0.361f, 1.0f, "accent");
    expect_rgb(t.colours[colour_focus], 0.220f, 0.882f, 0.902f, "focus ring");
    EXPECT_TRUE(same_colour(t.colours[colour_link], t.colours[colour_accent]))
        << "links and section headers are drawn in the accent";
    EXPECT_FALSE(same_colour(t.colours[colour_text], t.colours[colour_text_dim]));
    // The scanline colour is a field of its own outside the role table, and it is translucent, so
    // expect_rgb with its alpha of 1 would not fit.
    EXPECT_FLOAT_EQ(t.scanline_colour.a, 0.18f);
    const struct {
        ThemeMetric metric;
        float value;
    } metrics[] = {
        {metric_gap_small, 4},  {metric_gap, 8},           {metric_label_gap, 16},
        {metric_padding, 24},   {metric_rounding, 6},      {metric_window_rounding, 14},
        {metric_font_size, 18}, {metric_focus_ring, 2.5f},
    };
    for (const auto& c : metrics) EXPECT_FLOAT_EQ(t.metrics[c.metric], c.value) << c.metric;
    EXPECT_EQ(t.scanlines, 1);
}

// Ids choose a family by their leading letters, in any case; an id of no family gets the
// default theme. Each family has an accent of its own.
TEST(Theme, FamilyChosenByLeadingLetters) {
    // "lp" is also the start of "lpx" and "lpc", yet each has to get its own accent, so the longer
    // ids must be told apart before the short one is accepted.
    const struct {
        const char* ids[3];   // ids of one family; null ends the list
        int scanlines;
    } families[] = {
        {{"corvane", "Corvane", "cobalt"}, 1},
        {{"orx"}, 0},
        {{"lpx"}, 0},
        {{"lpc"}, 0},
        {{"lp"}, 0},
        {{"q64"}, 0},
        {{"kvs"}, 1},
        {{"qdu"}, 0},
    };
    LauncherTheme fallback;
    theme_default(&fallback);
    const int count = static_cast<int>(std::size(families));
    for (int i = 0; i < count; ++i) {
        const LauncherTheme first = theme_of(families[i].ids[0]);
        for (const char* id : families[i].ids) {
            // Unused places in the array are null. The first row fills all three, so there the
            // loop ends with the array instead.
            if (!id) break;
            const LauncherTheme t = theme_of(id);
            EXPECT_TRUE(same_colour(t.colours[colour_accent], first.colours[colour_accent])) << id;
            EXPECT_EQ(t.scanlines, families[i].scanlines) << id;
        }
        // Needed beside the loop above: an id that matched no family would get the default theme
        // each time and still agree with itself.
        EXPECT_FALSE(same_colour(first.colours[colour_accent], fallback.colours[colour_accent]))
            << families[i].ids[0] << " has the default accent";
        // Comparing with the earlier families alone covers each pair once: eight families make 28
        // pairs.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(same_colour(first.colours[colour_accent],
                                     theme_of(families[j].ids[0]).colours[colour_accent]))
                << families[i].ids[0] << " and " << families[j].ids[0] << " share an accent";
    }
    // One leading letter is not enough: "c" gets the default although "cobalt" is taken as
    // Corvane. "skvs" is a valid profile id, but it has no theme of its own.
    for (const char* id : {"c", "skvs", static_cast<const char*>(nullptr)}) {
        const LauncherTheme t = theme_of(id);
        EXPECT_TRUE(same_colour(t.colours[colour_accent], fallback.colours[colour_accent]))
            << (id ? id : "null id");
        EXPECT_EQ(t.scanlines, 1) << (id ? id : "null id");
    }
}

TEST(Theme, CorvaneColours) {
    LauncherTheme fallback;
    theme_default(&fallback);
    const LauncherTheme t = theme_of("corvane");
    expect_rgb(t.colours[colour_accent], .090f, .635f, .902f, "accent");
    expect_rgb(t.colours[colour_window_bg], .035f, .047f, .075f, "window background");
    expect_rgb(t.colours[colour_panel_bg], .067f, .094f, .149f, "panel background");
    expect_rgb(t.colours[colour_accent_deep], .055f, .451f, .702f, "deep accent");
    expect_rgb(t.colours[colour_text], .914f, .929f, .961f, "text");
    expect_rgb(t.colours[colour_text_dim], .498f, .545f, .643f, "dimmed text");
    EXPECT_TRUE(same_colour(t.colours[colour_link], t.colours[colour_accent]));
    // Roles this family does not override have to come through with the default's values, not be
    // left unset.
    for (const ThemeColourRole kept : {colour_bright_white, colour_success})
        EXPECT_TRUE(same_colour(t.colours[kept], fallback.colours[kept])) << kept;
    EXPECT_FLOAT_EQ(t.metrics[metric_font_size], fallback.metrics[metric_font_size]);
}

// Two families change the bright white; "lp" keeps the default link colour beside its own
// accent, "qdu" has a link colour of its own.
TEST(Theme, SpecialColoursOfSomeFamilies) {
    LauncherTheme fallback;
    theme_default(&fallback);
    const LauncherTheme lp = theme_of("lp");
    // This "bright white" is nearly black, so code that draws with the role cannot count on a
    // light colour.
    expect_rgb(lp.colours[colour_bright_white], .043f, .055f, .031f, "lp bright white");
    EXPECT_TRUE(same_colour(lp.colours[colour_link], fallback.colours[colour_link]));
    // The default theme's link equals its accent, so keeping that link while changing the accent
    // sets the two apart. A theme that changes its accent therefore has to settle its link colour
    // separately.
    EXPECT_FALSE(same_colour(lp.colours[colour_link], lp.colours[colour_accent]));
    const LauncherTheme qdu = theme_of("qdu");
    expect_rgb(qdu.colours[colour_bright_white], .020f, .043f, .055f, "qdu bright white");
    expect_rgb(qdu.colours[colour_link], .329f, .573f, .929f, "qdu link");
    EXPECT_FALSE(same_colour(qdu.colours[colour_link], qdu.colours[colour_accent]));
}

}   // namespace

// The model over a host that offers every display, audio and localisation row: what
// model_init makes of stored values, each operation's sequence and each label.
#include "full_host.h"
#include "launcher_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace full_host_test;

namespace {

// Each test gets its own host and model. SetUp only fills the host, so a test can change
// host.settings or host.desc before it calls init(), and can call init() again on the same model
// after changing them further.
struct FullModel : ::testing::Test {
    FullHost host;
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    void SetUp() override { full_host_make(&host, "/nonexistent-full-host"); }
    void init() { model_init(m.get(), &host.settings, &host.desc, nullptr); }
};

TEST_F(FullModel, InitBringsEveryStoredValueIntoItsList) {
    LauncherSettings& s = host.settings;
    // The wrong values don't all go to the nearest entry. A view mode of 9 and a language of 9
    // come down to 2, and a layout of -3 comes up to 0. A rate of 100, though it lies between the
    // listed 90 and 120, becomes 0, the display's own refresh.
    s.view_mode = 9;
    s.screen_layout = -3;
    s.window_width = 1000;
    s.supersampling = 0;
    s.screen_model = 12;
    s.texture_bilinear = 5;
    s.renderer = 7;   // out of the list: the first name with "OpenGL"
    s.present_fps = 100;
    s.language = 9;
    s.linear_filter = 3;
    s.sharp_filter = 1;   // Linear wins over Sharp fractional
    s.adaptive_view = 4;
    init();
    // The model corrects its own copy. host.settings still holds the raw values after init(), and
    // the second half of this test depends on that.
    const LauncherSettings& t = m->settings;
    EXPECT_EQ(t.view_mode, 2);
    EXPECT_EQ(t.screen_layout, 0);
    EXPECT_EQ(t.window_width, 960);
    EXPECT_EQ(t.supersampling, 1);
    EXPECT_EQ(t.screen_model, 3);   // the built-in four
    EXPECT_EQ(t.texture_bilinear, 1);
    EXPECT_EQ(t.renderer, 1);
    EXPECT_EQ(t.present_fps, 0);
    EXPECT_EQ(t.language, 2);
    EXPECT_EQ(t.linear_filter, 1);
    EXPECT_EQ(t.sharp_filter, 0);
    EXPECT_EQ(t.adaptive_view, 1);
    EXPECT_EQ(m->sha256_count, 1u);
    EXPECT_EQ(m->sha1_count, 1u);
    EXPECT_EQ(m->renderer_count, 3);

    // Without the offers the stored values are left as the host wrote them, but Adaptive
    // needs its offer.
    host.desc = LauncherGameDesc{};
    host.desc.system_name = "SUPER QUENTA";
    // This init() reads the raw block again, so the width is 1000 once more and not the 960 of the
    // first pass.
    init();
    EXPECT_EQ(m->settings.window_width, 1000);
    EXPECT_EQ(m->settings.supersampling, 0);
    EXPECT_EQ(m->settings.renderer, 7);
    EXPECT_EQ(m->settings.adaptive_view, 0);
    // The layout is the other exception: it is raised from -3 to 0 even when no layouts are
    // offered.
    EXPECT_EQ(m->settings.screen_layout, 0);
}

// Each operation applied repeatedly from a starting value walks the expected sequence.
TEST_F(FullModel, OperationsWalkTheirSequences) {
    using Field = std::int32_t LauncherSettings::*;
    // One row is one operation, the field it changes, the value it starts from and the value
    // expected after each call. A sequence that ends on its start value proves the wrap. The
    // "other value" and "negative" rows start outside the list, and the landing differs by field:
    // antialiasing 3 goes to 0 but a rate of 60 goes to 90, and a negative layout steps to 1 but a
    // negative language or renderer to 2.
    const struct Case {
        const char* name;
        void (*op)(LauncherModel*);
        Field field;
        int start;
        std::vector<int> sequence;
    } cases[] = {
        {"window width",
         model_window_width_cycle,
         &LauncherSettings::window_width,
         960,
         {1280, 1600, 1920, 960}},
        {"window width, other value",
         model_window_width_cycle,
         &LauncherSettings::window_width,
         1000,
         {1280}},
        {"presentation",
         model_present_fps_cycle,
         &LauncherSettings::present_fps,
         0,
         {90, 120, 144, 165, 240, 0}},
        {"presentation, other value",
         model_present_fps_cycle,
         &LauncherSettings::present_fps,
         60,
         {90}},
        {"antialiasing",
         model_antialiasing_cycle,
         &LauncherSettings::antialiasing,
         0,
         {2, 4, 8, 0}},
        {"antialiasing, other value",
         model_antialiasing_cycle,
         &LauncherSettings::antialiasing,
         3,
         {0}},
        {"supersampling",
         model_supersampling_cycle,
         &LauncherSettings::supersampling,
         1,
         {2, 3, 4, 1}},
        {"supersampling from 0",
         model_supersampling_cycle,
         &LauncherSettings::supersampling,
         0,
         {2}},
        {"supersampling from 7",
         model_supersampling_cycle,
         &LauncherSettings::supersampling,
         7,
         {1}},
        {"screen layout",
         model_screen_layout_cycle,
         &LauncherSettings::screen_layout,
         0,
         {1, 2, 0}},
        {"screen layout, negative",
         model_screen_layout_cycle,
         &LauncherSettings::screen_layout,
         -2,
         {1}},
        {"screen model", model_screen_model_cycle, &LauncherSettings::screen_model, 2, {3, 0}},
        {"language", model_language_cycle, &LauncherSettings::language, 1, {2, 0}},
        {"language, negative", model_language_cycle, &LauncherSettings::language, -5, {2}},
        {"renderer", model_renderer_cycle, &LauncherSettings::renderer, 0, {1, 2, 0}},
        {"renderer, negative", model_renderer_cycle, &LauncherSettings::renderer, -2, {2}},
        {"affine", model_affine_toggle, &LauncherSettings::affine_smoothing, 0, {1, 0}},
        {"frame interpolation",
         model_frame_interp_toggle,
         &LauncherSettings::frame_interp,
         0,
         {1, 0}},
        {"HD pack", model_hd_pack_toggle, &LauncherSettings::hd_pack, 0, {1, 0}},
        {"integer scaling",
         model_integer_scaling_toggle,
         &LauncherSettings::integer_scaling,
         0,
         {1, 0}},
        {"MSU-1 music", model_msu1_music_toggle, &LauncherSettings::msu1_music, 0, {1, 0}},
        {"perspective",
         model_perspective_toggle,
         &LauncherSettings::perspective_textures,
         0,
         {1, 0}},
        {"skip FMVs", model_skip_fmv_toggle, &LauncherSettings::skip_fmv, 0, {1, 0}},
        {"high-quality audio", model_hq_audio_toggle, &LauncherSettings::hq_audio, 0, {1, 0}},
        {"texture filter",
         model_texture_filter_toggle,
         &LauncherSettings::texture_bilinear,
         1,
         {0, 1}},
    };
    // init() must come before the start values are written. Run after them it would correct them,
    // a width of 1000 to 960 for example, and the rows that start outside the list would no longer
    // test the operations.
    init();
    for (const Case& c : cases) {
        m->settings.*c.field = c.start;
        for (std::size_t i = 0; i < c.sequence.size(); ++i) {
            // Each call works on what the previous one left, so supersampling from 1 has to read
            // 2, 3, 4 and then 1. Only the row's own field is reset between rows; the other fields
            // keep what earlier rows gave them.
            c.op(m.get());
            EXPECT_EQ(m->settings.*c.field, c.sequence[i]) << c.name << ", step " << i + 1;
        }
    }
}

// The rows a host does not offer leave their fields alone.
TEST_F(FullModel, TogglesThatNeedTheirOffer) {
    host.desc.affine_offered = host.desc.hd_pack_offered = 0;
    host.desc.integer_scaling_offered = host.desc.msu1_enabled = 0;
    // Sharp fractional is one stop of the filter cycle, yet without its offer the whole cycle
    // stands still: Linear is not set either.
    host.desc.sharp_filter_offered = 0;
    // The layout and language rows have no flag of their own here; a count of zero withdraws them.
    host.desc.screen_layout_count = host.desc.language_count = 0;
    init();
    // One call each is enough, and two would be wrong: a toggle that ignored its missing offer
    // would go 0, 1, 0 and look untouched.
    for (auto op : {model_affine_toggle, model_hd_pack_toggle, model_integer_scaling_toggle,
                    model_msu1_music_toggle, model_filter_cycle, model_screen_layout_cycle,
                    model_language_cycle})
        op(m.get());
    const LauncherSettings& s = m->settings;
    // A sum of zero means that each field is zero, since the toggles write 0 or 1 and the cycles'
    // lists hold no negative value.
    EXPECT_EQ(s.affine_smoothing + s.hd_pack + s.integer_scaling + s.msu1_music, 0);
    EXPECT_EQ(s.linear_filter + s.sharp_filter + s.screen_layout + s.language, 0);
}

TEST_F(FullModel, ScalingFilterAndItsLabel) {
    init();
    // The filter is two flags read as one choice. The walk starts and ends on Nearest, with both
    // flags off, so the third step is the wrap.
    const char* expected[] = {"Linear", "Sharp fractional", "Nearest"};
    EXPECT_STREQ(model_filter_label(m.get()), "Nearest");
    for (const char* label : expected) {
        model_filter_cycle(m.get());
        EXPECT_STREQ(model_filter_label(m.get()), label);
    }
    // Written straight into the model to start from Sharp fractional. Switching Linear on has to
    // clear it, which keeps the rule model_init applies when both are stored: at most one of the
    // two is set.
    m->settings.sharp_filter = 1;
    model_linear_filter_toggle(m.get());
    EXPECT_EQ(m->settings.sharp_filter, 0) << "Linear replaces Sharp fractional";
    EXPECT_STREQ(model_filter_label(m.get()), "Linear");
}

TEST_F(FullModel, ViewModeCycleThroughHostNamesAndAdaptive) {
    init();
    const char* expected[] = {"Wide 16:9", "Ultrawide 21:9", "Adaptive", "Original"};
    EXPECT_STREQ(model_view_mode_label(m.get()), "Original");
    for (const char* label : expected) {
        model_view_mode_cycle(m.get());
        EXPECT_STREQ(model_view_mode_label(m.get()), label);
    }
    // The last step back to Original has to clear this flag as well. Adaptive is kept apart from
    // view_mode, which is why the count below is 3 although the cycle has four stops.
    EXPECT_EQ(m->settings.adaptive_view, 0);
    EXPECT_EQ(model_view_mode_count(m.get()), 3);

    // The built-in modes by mask: bit 1 clear skips 16:9.
    host.desc.view_mode_names = nullptr;
    host.desc.view_mode_count = 0;
    // 0x5 is binary 101, so modes 0 and 2 are offered and the count is 2. The cycle goes from 0
    // past 1 to 2, then back to 0.
    host.desc.view_mode_mask = 0x5;
    host.desc.adaptive_view_offered = 0;
    host.settings.view_mode = 1;   // not offered: lowered to native
    init();
    EXPECT_EQ(m->settings.view_mode, 0);
    EXPECT_EQ(model_view_mode_count(m.get()), 2);
    model_view_mode_cycle(m.get());
    EXPECT_STREQ(model_view_mode_label(m.get()), "21:9 (Ultrawide)");
    model_view_mode_cycle(m.get());
    EXPECT_STREQ(model_view_mode_label(m.get()), "4:3 (Native)");

    // No view modes, Adaptive offered: widescreen on, then Adaptive, then native.
    host.desc.view_mode_mask = 0;
    host.desc.adaptive_view_offered = 1;
    init();
    const char* fixed[] = {"16:9 fixed", "Adaptive", "Native"};
    for (const char* label : fixed) {
        model_view_mode_cycle(m.get());
        EXPECT_STREQ(model_view_mode_label(m.get()), label);
    }
}

TEST_F(FullModel, Labels) {
    init();
    // Refers to the model's own block, so the rows below can store values that model_init would
    // have corrected, such as a layout of 7.
    LauncherSettings& s = m->settings;
    const struct {
        std::function<void()> set;
        const char* (*label)(const LauncherModel*);
        // The window size's height follows from width and view mode: 1280 wide is 960 high at 4:3
        // and 720 at 16:9. A width of 0 counts as 960, and at 21:9 that gives 960 * 9 / 21 =
        // 411.4, shown as 411.
        const char* text;
    } cases[] = {
        {[&] { s.window_width = 1280, s.view_mode = 0; }, model_window_size_label,
         "1280 \u00d7 960"},
        {[&] { s.window_width = 1280, s.view_mode = 1; }, model_window_size_label,
         "1280 \u00d7 720"},
        {[&] { s.window_width = 0, s.view_mode = 2; }, model_window_size_label, "960 \u00d7 411"},
        {[&] { s.present_fps = 0; }, model_present_fps_label, "Display refresh"},
        {[&] { s.present_fps = 144; }, model_present_fps_label, "144 fps"},
        {[&] { s.antialiasing = 8; }, model_antialiasing_label, "8x"},
        {[&] { s.antialiasing = 3; }, model_antialiasing_label, "On"},
        {[&] { s.supersampling = 0; }, model_supersampling_label, "1x"},
        {[&] { s.supersampling = 3; }, model_supersampling_label, "3x"},
        {[&] { s.texture_bilinear = 1; }, model_texture_filter_label, "Bilinear"},
        {[&] { s.texture_bilinear = 0; }, model_texture_filter_label, "Nearest"},
        {[&] { s.screen_layout = 7; }, model_screen_layout_label, "Single screen"},
        {[&] { s.screen_model = 1; }, model_screen_model_label, "CRT"},
        {[&] { s.renderer = 2; }, model_renderer_label, "Vulkan"},
        {[&] { s.language = -1; }, model_language_label, "English"},
        {[&] { s.audio_device[0] = '\0'; }, model_audio_device_label, "(system default)"},
    };
    for (const auto& c : cases) {
        c.set();
        EXPECT_STREQ(c.label(m.get()), c.text);
    }
    // The string is a temporary that is gone after this statement, so the model must hold a copy.
    // An overlong name is cut to 127 characters and still terminated; the MSU-1 folder is cut to
    // 511 in the same way.
    model_set_audio_device(m.get(), std::string(300, 'd').c_str());
    EXPECT_EQ(std::strlen(m->settings.audio_device), 127u);
    // A null name is accepted and clears the device, which brings back the default label.
    model_set_audio_device(m.get(), nullptr);
    EXPECT_STREQ(model_audio_device_label(m.get()), "(system default)");
    model_set_msu1_folder(m.get(), std::string(900, 'm').c_str());
    EXPECT_EQ(std::strlen(m->settings.msu1_folder), 511u);
    model_set_hd_pack_folder(m.get(), "/packs/hd");
    EXPECT_STREQ(m->settings.hd_pack_folder, "/packs/hd");

    // Without host lists: the profile's names, then the built-in ones.
    host.desc.renderer_names = nullptr;
    host.desc.screen_layout_names = nullptr;
    host.desc.language_names = nullptr;
    init();
    // Set after init() so that the label and the cycle below both start from 1.
    m->settings.renderer = 1;
    EXPECT_STREQ(model_renderer_label(m.get()), "OpenGL");
    EXPECT_STREQ(model_screen_layout_label(m.get()), "Default");
    // Languages have no built-in names, so the label is an empty string; a null pointer would fail
    // this comparison.
    EXPECT_STREQ(model_language_label(m.get()), "");
    // With the host's three names, 1 would step to 2; here it goes back to 0.
    model_renderer_cycle(m.get());
    EXPECT_EQ(m->settings.renderer, 0) << "without names the renderer is a 0/1 switch";
}

}   // namespace

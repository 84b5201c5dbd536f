/*
 * Checks the mod provider that offers widescreen as a switchable feature with an aspect option,
 * and the way its values reach the renderer and the settings file. Setting a feature or option
 * changes the global runtime_settings; from there widescreen_apply_aspect carries the values into
 * the global scene, and mods_save writes them to disk. Because that state is shared by the whole
 * process, the fixture restores defaults and resets the scene around each test. The save goes to
 * the path given to the latest mods_provider_init, so tests that need another target initialise
 * the provider again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "input_config.h"
#include "mod_provider.h"
#include "settings.h"
#include "test_files.h"
#include "widescreen/scene_renderer.h"
#include "widescreen/widescreen.h"

namespace {

class ModTest : public ::testing::Test {
  protected:
    // The settings are globals that outlast a test, so defaults come first. A failed ASSERT here
    // makes the framework skip the test body, which keeps the tests from using a null provider.
    void SetUp() override {
        settings_defaults();
        provider = mods_provider_init(pelko_scene_renderer(), path.c_str());
        ASSERT_NE(provider, nullptr);
        scene_reset();
    }
    void TearDown() override { scene_reset(); }
    files_test::TempDir dir;
    // Members are initialised in declaration order, so dir must stay above path. Only the name is
    // made here; the file does not exist until a test saves or creates it.
    std::string path = dir.file("settings.ini");
    ModProvider* provider = nullptr;
};

TEST_F(ModTest, NoProviderWithoutARenderer) {
    EXPECT_EQ(mods_provider_init(nullptr, "x"), nullptr);
}

TEST_F(ModTest, RecordSlotsAndTexts) {
    EXPECT_STREQ(provider->package_ext, ".cormod");
    EXPECT_STREQ(provider->package_desc, "Corvaneport mod package");
    // The context is null, which is why the tests pass nullptr as the first argument of the
    // provider's functions. The two null slots below are operations this provider does not offer,
    // so a caller has to test them before calling.
    EXPECT_EQ(provider->context, nullptr);
    EXPECT_EQ(provider->install_package, nullptr);
    EXPECT_EQ(provider->version_count, nullptr);
    EXPECT_EQ(provider->package_count(nullptr), 1);
    EXPECT_EQ(provider->feature_count(nullptr), 1);
    ModPackageInfo pkg;
    ASSERT_EQ(provider->package_info(nullptr, 0, &pkg), 1);
    EXPECT_STREQ(pkg.id, "custom-widescreen");
    EXPECT_STREQ(pkg.title, "Widescreen");
    EXPECT_EQ(pkg.enabled, 0);
    EXPECT_EQ(pkg.option_count, 1);
    EXPECT_EQ(pkg.removable, 0);
    // The record is filled with a known pattern so that a write by the refused call would show.
    // Four 0x5A bytes read as the int 0x5A5A5A5A.
    std::memset(&pkg, 0x5A, sizeof pkg);
    EXPECT_EQ(provider->package_info(nullptr, 1, &pkg), 0);
    EXPECT_EQ(pkg.enabled, 0x5A5A5A5A);   // untouched
    ModFeatureInfo f;
    EXPECT_EQ(provider->feature_info(nullptr, 1, &f), 0);
    // Any non-zero value means on: 5 goes in, and both the feature record and runtime_settings
    // hold 1. The feature is switched on first because the state text checked below is the one for
    // an enabled feature.
    ASSERT_EQ(provider->set_feature_enabled(nullptr, "custom-widescreen", "widescreen", 5), 1);
    ASSERT_EQ(provider->feature_info(nullptr, 0, &f), 1);
    EXPECT_STREQ(f.state, "Enabled (experimental)");
    EXPECT_STREQ(f.group, "Presentation");
    EXPECT_EQ(f.enabled, 1);
    EXPECT_EQ(f.option_count, 1);
    EXPECT_EQ(f.drives_camera, 0);
    EXPECT_EQ(runtime_settings.mods_widescreen_enabled, 1);
}

TEST_F(ModTest, AspectOption) {
    ModOptionChoice ch;
    ModOptionInfo wrong{}, aspect{};
    std::snprintf(wrong.key, sizeof wrong.key, "Aspect");
    std::snprintf(aspect.key, sizeof aspect.key, "aspect");
    // Keys are matched with their case, so "Aspect" is refused. The next call uses the right key
    // with index 4, one past the last of the four choices.
    EXPECT_EQ(mods_option_choice(nullptr, "custom-widescreen", "widescreen", &wrong, 0, &ch), 0);
    EXPECT_EQ(mods_option_choice(nullptr, "custom-widescreen", "widescreen", &aspect, 4, &ch), 0);
    const char* values[4] = {"fit", "16:9", "21:9", "32:9"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(mods_option_choice(nullptr, "custom-widescreen", "widescreen", &aspect, i, &ch),
                  1);
        EXPECT_STREQ(ch.value, values[i]);
        // Only the first choice has a label that differs from its stored value; the ratios are
        // shown as they are saved.
        EXPECT_STREQ(ch.label, i == 0 ? "Adaptive (fit window)" : values[i]);
    }
    ModOptionInfo o;
    ASSERT_EQ(mods_set_option(nullptr, "custom-widescreen", "widescreen", &aspect, "21:9"), 1);
    EXPECT_EQ(runtime_settings.mods_widescreen_aspect, settings_aspect_21_9);
    // A refused value returns 0 and leaves the earlier choice in place, so the aspect is still
    // 21:9 afterwards.
    EXPECT_EQ(mods_set_option(nullptr, "custom-widescreen", "widescreen", &aspect, "4:3"), 0);
    EXPECT_EQ(runtime_settings.mods_widescreen_aspect, settings_aspect_21_9);
    // "adaptive" is accepted as another spelling of the first choice, but reading the option back
    // gives "fit".
    ASSERT_EQ(mods_set_option(nullptr, "custom-widescreen", "widescreen", &aspect, "adaptive"), 1);
    ASSERT_EQ(mods_option_info(nullptr, "custom-widescreen", "widescreen", 0, &o), 1);
    EXPECT_STREQ(o.value, "fit");
    EXPECT_STREQ(o.default_value, "fit");
    EXPECT_EQ(o.kind, mod_option_choice);
    EXPECT_EQ(o.step, 1);
    EXPECT_EQ(o.choice_count, 4);
    // The parser returns the position in the choice list, so "32:9" gives 3, and null gives -1.
    EXPECT_EQ(widescreen_parse_aspect(nullptr), -1);
    EXPECT_EQ(widescreen_parse_aspect("32:9"), 3);
}

TEST_F(ModTest, ApplyAspectSetsTheRendererMode) {
    runtime_settings.mods_widescreen_enabled = 1;
    runtime_settings.mods_widescreen_aspect = settings_aspect_32_9;
    widescreen_apply_aspect(pelko_scene_renderer());
    EXPECT_EQ(scene.mode, scene_mode_ratio);
    // At 32:9 a picture 224 lines high is 224 * 32 / 9 = 796.4 wide, which comes out as 796 whole
    // pixels.
    EXPECT_EQ(scene_output_width(0, 0, 320, 224), 796);
    runtime_settings.mods_widescreen_aspect = static_cast<SettingsAspect>(9);   // counts as fit
    widescreen_apply_aspect(pelko_scene_renderer());
    EXPECT_EQ(scene.mode, scene_mode_fit);
    // The enabled flag outranks the aspect: with it cleared the mode is off, whatever aspect is
    // stored.
    runtime_settings.mods_widescreen_enabled = 0;
    widescreen_apply_aspect(pelko_scene_renderer());
    EXPECT_EQ(scene.mode, scene_mode_off);
}

TEST_F(ModTest, SaveKeepsWhatTheLauncherWroteMeanwhile) {
    input_ports[0].deadzone = 37;   // the launcher's binding store writes the file
    ASSERT_EQ(settings_save(path.c_str()), 1);
    // From here the file says 37 and memory says 5. The save must add the mod values to what the
    // file holds; writing all of memory out would put the 5 over the user's 37.
    input_ports[0].deadzone = 5;   // stale copy in memory
    mods_set_feature_enabled(nullptr, "custom-widescreen", "widescreen", 1);
    ModOptionInfo aspect{};
    std::snprintf(aspect.key, sizeof aspect.key, "aspect");
    mods_set_option(nullptr, "custom-widescreen", "widescreen", &aspect, "32:9");
    ASSERT_EQ(mods_save(nullptr, "/roms/pelko.bin"), 1);
    EXPECT_STREQ(mods_last_error(nullptr), "");
    // Memory is wiped before loading, and the deadzone set to 0, so the values checked below can
    // only have come from the file.
    settings_defaults();
    input_ports[0].deadzone = 0;
    ASSERT_EQ(settings_load(path.c_str()), 1);
    EXPECT_EQ(input_ports[0].deadzone, 37);
    EXPECT_EQ(runtime_settings.mods_widescreen_enabled, 1);
    EXPECT_EQ(runtime_settings.mods_widescreen_aspect, settings_aspect_32_9);
}

// PLAY's save of a file whose aspect line carries the user's comment: read as 21:9, saved
// as the user wrote it, at this start and the next.
TEST_F(ModTest, PlayKeepsAnAspectWithItsComment) {
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Written by hand because the trailing comment is the point of the test, and a plain
        // settings_save from memory would have no such comment to write.
        std::fputs("[mods.widescreen]\nenabled = 1\naspect = 21:9 ; my monitor\n", f);
        std::fclose(f);
    }
    // The second round loads what the first one saved, so a comment lost or changed by the rewrite
    // would show there.
    for (int start = 0; start < 2; ++start) {
        settings_defaults();
        ASSERT_EQ(settings_load(path.c_str()), 1);
        EXPECT_EQ(runtime_settings.mods_widescreen_aspect, settings_aspect_21_9);
        ASSERT_EQ(mods_save(nullptr, "/roms/pelko.bin"), 1);
    }
    const std::string text = files_test::read_file(path);
    // The line breaks on both sides make the search match the whole line, with its spacing and
    // comment unchanged.
    EXPECT_NE(text.find("\naspect = 21:9 ; my monitor\n"), std::string::npos) << text;
}

TEST_F(ModTest, SaveCreatesAMissingFileAndReportsAFailedWrite) {
    runtime_settings.mods_widescreen_enabled = 1;
    // No file exists yet, so the save has to create it. The null second argument is accepted as
    // well as a ROM path.
    ASSERT_EQ(mods_save(nullptr, nullptr), 1);
    settings_defaults();
    ASSERT_EQ(settings_load(path.c_str()), 1);
    EXPECT_EQ(runtime_settings.mods_widescreen_enabled, 1);
    // The folder "missing" is not there and the save does not create it, so the write fails. The
    // error text has a fixed file name, not the full path.
    mods_provider_init(pelko_scene_renderer(), dir.file("missing/settings.ini").c_str());
    EXPECT_EQ(mods_save(nullptr, nullptr), 0);
    EXPECT_STREQ(mods_last_error(nullptr), "Unable to save widescreen settings.ini");
}

// A settings file that cannot be written fails the save with the provider's text and a note
// on stderr; the mod values stay in memory for the run that PLAY starts all the same.
TEST_F(ModTest, AFailedSaveKeepsTheModValuesAndSaysSo) {
    // Each make function sets up one obstacle at the path and returns 0 on success. It expects
    // nothing to be there yet, since mkdir and symlink fail on an existing name, so the loop must
    // clean up after each case.
    const struct {
        const char* name;
        std::string path;
        int (*make)(const char* path);
    } cases[] = {
        {"read-only", path,
         [](const char* p) { return settings_save(p) == 1 && chmod(p, 0444) == 0 ? 0 : -1; }},
        {"a folder", path, [](const char* p) { return mkdir(p, 0700); }},
        {"a device", "/dev/null", [](const char*) { return 0; }},
        {"a dangling link", path, [](const char* p) { return symlink("/nonexistent/x", p); }},
        {"over 1 MiB", path,
         [](const char* p) {
             std::FILE* f = std::fopen(p, "w");
             if (!f) return -1;
             const std::string line = "# " + std::string(1023, 'x') + "\n";
             // Each line is 2 + 1023 + 1 = 1026 bytes, so 1100 of them make 1,128,600 bytes, just
             // over the 1,048,576 of 1 MiB.
             for (int i = 0; i < 1100; ++i) std::fputs(line.c_str(), f);
             return std::fclose(f);
         }},
    };
    for (const auto& c : cases) {
        settings_defaults();
        ASSERT_EQ(c.make(c.path.c_str()), 0) << c.name;
        mods_provider_init(pelko_scene_renderer(), c.path.c_str());
        runtime_settings.mods_widescreen_enabled = 1;
        runtime_settings.mods_widescreen_aspect = settings_aspect_21_9;
        testing::internal::CaptureStderr();
        EXPECT_EQ(mods_save(nullptr, nullptr), 0) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_STREQ(mods_last_error(nullptr), "Unable to save widescreen settings.ini") << c.name;
        // Unlike the provider's error text, the note on stderr carries the full path, so it tells
        // which file could not be written.
        EXPECT_NE(err.find("[NOTE] Unable to save widescreen settings.ini (" + c.path +
                           "); the mod settings apply to this run only"),
                  std::string::npos)
            << c.name << err;
        EXPECT_EQ(runtime_settings.mods_widescreen_enabled, 1) << c.name;
        EXPECT_EQ(runtime_settings.mods_widescreen_aspect, settings_aspect_21_9) << c.name;
        // The path comparison keeps /dev/null from being removed. rmdir succeeds only for the
        // folder case; for the others it fails and unlink takes the file, or the link itself and
        // not its target.
        if (c.path == path && rmdir(path.c_str()) != 0) unlink(path.c_str());
    }
}

}   // namespace

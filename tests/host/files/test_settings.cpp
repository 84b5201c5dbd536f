// "settings.ini" (writer text, reader rules, round trip), the remembered-ROM file, and a
// failed write that must leave the previous file as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "host_test_util.h"
#include "settings.h"
#include "test_files.h"

namespace {

// The file as written from the defaults, line by line as the writer is specified.
std::string default_file_text() {
    std::string t = "# tavocorvaneport launcher settings. Edited by the launcher;\n"
                    "# hand-editable. SDL scancodes are numeric (see SDL_scancode.h).\n"
                    "\n"
                    "[video]\nwindow_scale = 2\nfullscreen = 0\nlinear_filter = 0\nwidescreen = 0\n"
                    "widescreen_cells = 8\n\n"
                    "[audio]\nvolume = 100\nsample_rate = 48000\n\n"
                    "[launcher]\nskip_launcher = 0\n\n"
                    "[mods.widescreen]\nenabled = 0\naspect = fit\n\n";
    const char* names[12] = {"Up", "Down",  "Left", "Right", "A", "B",
                             "C",  "Start", "X",    "Y",     "Z", "Mode"};
    const int keys[2][12] = {{82, 81, 80, 79, 29, 27, 6, 40, 4, 22, 7, 42},
                             {12, 14, 13, 15, 17, 16, 54, 229, 24, 18, 19, 56}};
    const int pads[12] = {11, 12, 13, 14, 1, 0, 2, 6, 3, 9, 10, 4};
    for (int p = 0; p < 2; ++p) {
        t += "[input.p" + std::to_string(p + 1) + "]\n";
        t += "device = " + std::string(p == 0 ? "3" : "0") +
             "        ; 0 none, 1 keyboard, 2 gamepad, 3 both\n";
        t += "pad_type = 0      ; 0 = 3-button, 1 = 6-button\n";
        t += "deadzone = 25\n";
        for (int b = 0; b < 12; ++b)
            t += "key." + std::string(names[b]) + " = " + std::to_string(keys[p][b]) + "\n";
        for (int b = 0; b < 12; ++b)
            t += "pad." + std::string(names[b]) + " = button:" + std::to_string(pads[b]) + "\n";
        t += "\n";
    }
    return t;
}

void reset_all() {
    settings_defaults();
    input_defaults();
}

TEST(Settings, WriterTextFromDefaults) {
    files_test::TempDir dir;
    reset_all();
    ASSERT_EQ(settings_save(dir.file("settings.ini").c_str()), 1);
    EXPECT_EQ(files_test::read_file(dir.file("settings.ini")), default_file_text());
}

TEST(Settings, RoundTripKeepsEveryValue) {
    files_test::TempDir dir;
    reset_all();
    runtime_settings = RuntimeSettings{4, settings_fullscreen_exclusive, 1,  1, 6,
                                       1, settings_aspect_32_9,          55, 1, 44100};
    input_ports[0].pad_type = input_pad_six_button;
    input_ports[0].deadzone = 40;
    input_ports[0].key[7] = 0;
    input_ports[0].pad[4] = PadBinding{settings_pad_axis, 2, -1};
    input_ports[0].pad[5] = PadBinding{settings_pad_axis, 5, +1};
    input_ports[1].device = input_device_gamepad;
    input_ports[1].pad[11] = PadBinding{settings_pad_none, 0, 0};
    const RuntimeSettings saved_settings = runtime_settings;
    InputPortConfig saved_ports[2];
    std::memcpy(saved_ports, input_ports, sizeof saved_ports);

    ASSERT_EQ(settings_save(dir.file("s.ini").c_str()), 1);
    reset_all();
    ASSERT_EQ(settings_load(dir.file("s.ini").c_str()), 1);
    EXPECT_EQ(std::memcmp(&runtime_settings, &saved_settings, sizeof saved_settings), 0);
    EXPECT_EQ(std::memcmp(input_ports, saved_ports, sizeof saved_ports), 0);
    const std::string text = files_test::read_file(dir.file("s.ini"));
    EXPECT_NE(text.find("pad.A = axis:2:-\npad.B = axis:5:+\n"), std::string::npos);
    EXPECT_NE(text.find("pad.Mode = none\n"), std::string::npos);
    EXPECT_NE(text.find("aspect = 32:9\n"), std::string::npos);
}

TEST(Settings, ReaderRules) {
    struct Case {
        const char* name;
        std::string text;
        // What to look at after loading the text over the defaults.
        int RuntimeSettings::*field;
        int expected;
    } cases[] = {
        {"key before any section", "volume = 5\n[audio]\n", &RuntimeSettings::volume, 100},
        {"key in an unknown section", "[other]\nvolume = 5\n", &RuntimeSettings::volume, 100},
        {"section line without ]", "[audio]\n[video\nvolume = 7\n", &RuntimeSettings::volume, 7},
        {"trailing comment after a number", "[audio]\nvolume = 80 ; loud\n",
         &RuntimeSettings::volume, 80},
        {"comment lines", "[audio]\n# volume = 1\n; volume = 2\n", &RuntimeSettings::volume, 100},
        {"line without =", "[audio]\nvolume 5\n", &RuntimeSettings::volume, 100},
        {"blanks, tabs and CRLF", "  [audio]\r\n\t volume\t=\t 33 \r\n", &RuntimeSettings::volume,
         33},
        {"enabled 2 reads as 0", "[mods.widescreen]\nenabled = 2\n",
         &RuntimeSettings::mods_widescreen_enabled, 0},
        {"enabled 1", "[mods.widescreen]\nenabled = 1\n", &RuntimeSettings::mods_widescreen_enabled,
         1},
        {"unknown key ignored", "[video]\nbrightness = 3\nwindow_scale = 5\n",
         &RuntimeSettings::window_scale, 5},
        {"no sample rate keeps 48000", "[audio]\nvolume = 50\n", &RuntimeSettings::sample_rate,
         48000},
        {"sample rate 32040", "[audio]\nsample_rate = 32040\n", &RuntimeSettings::sample_rate,
         32040},
        {"a rate not offered keeps 48000", "[audio]\nsample_rate = 22050\n",
         &RuntimeSettings::sample_rate, 48000},
        {"an over-long line is skipped whole",
         "[audio]\n# " + std::string(1100, 'x') + " volume = 9\nvolume = 10\n",
         &RuntimeSettings::volume, 10},
    };
    files_test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_all();
        files_test::write_file(dir.file("r.ini"), c.text);
        ASSERT_EQ(settings_load(dir.file("r.ini").c_str()), 1);
        EXPECT_EQ(runtime_settings.*c.field, c.expected);
    }
    // The kinds: fullscreen from its number, the aspect from its name.
    const struct {
        const char* name;
        const char* text;
        SettingsFullscreen fullscreen;
        SettingsAspect aspect;
    } kinds[] = {
        {"fullscreen 7 clamps to exclusive", "[video]\nfullscreen = 7\n",
         settings_fullscreen_exclusive, settings_aspect_fit},
        {"fullscreen -1 clamps to windowed", "[video]\nfullscreen=-1\n",
         settings_fullscreen_windowed, settings_aspect_fit},
        {"fullscreen 1 is the desktop", "[video]\nfullscreen = 1\n", settings_fullscreen_desktop,
         settings_aspect_fit},
        {"aspect adaptive is fit", "[mods.widescreen]\naspect = 16:9\naspect = adaptive\n",
         settings_fullscreen_windowed, settings_aspect_fit},
        {"aspect 21:9", "[mods.widescreen]\naspect = 21:9\n", settings_fullscreen_windowed,
         settings_aspect_21_9},
        {"unknown aspect gives fit", "[mods.widescreen]\naspect = 16:9\naspect = 3:2\n",
         settings_fullscreen_windowed, settings_aspect_fit},
    };
    for (const auto& c : kinds) {
        SCOPED_TRACE(c.name);
        reset_all();
        files_test::write_file(dir.file("r.ini"), c.text);
        ASSERT_EQ(settings_load(dir.file("r.ini").c_str()), 1);
        EXPECT_EQ(runtime_settings.fullscreen, c.fullscreen);
        EXPECT_EQ(runtime_settings.mods_widescreen_aspect, c.aspect);
    }
}

// The aspect names the file and the command line give, in any case; null and other names
// are no aspect and leave the value alone.
TEST(Settings, AspectNames) {
    const struct {
        const char* text;
        bool known;
        SettingsAspect aspect;
    } cases[] = {
        {"fit", true, settings_aspect_fit},     {"ADAPTIVE", true, settings_aspect_fit},
        {"16:9", true, settings_aspect_16_9},   {"21:9", true, settings_aspect_21_9},
        {"32:9", true, settings_aspect_32_9},   {"4:3", false, settings_aspect_16_9},
        {nullptr, false, settings_aspect_16_9},
    };
    for (const auto& c : cases) {
        SettingsAspect a = settings_aspect_16_9;
        EXPECT_EQ(settings_aspect_parse(c.text, &a), c.known) << (c.text ? c.text : "null");
        EXPECT_EQ(a, c.aspect) << (c.text ? c.text : "null");
    }
    EXPECT_STREQ(settings_aspect_name(settings_aspect_21_9), "21:9");
    EXPECT_STREQ(settings_aspect_name(static_cast<SettingsAspect>(4)), "fit");
}

// Bytes an editor or a damaged disk leaves in the file: a byte-order mark in front of the
// first section, NUL bytes inside lines.
TEST(Settings, ByteOrderMarkAndNulBytes) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string text;
        int volume;
    } cases[] = {
        {"BOM before the first section", "\xEF\xBB\xBF[audio]\nvolume = 40\n", 40},
        {"BOM alone", "\xEF\xBB\xBF", 100},
        {"a lone first byte of a BOM", "\xEF", 100},
        {"NUL inside a key ends only its line", "[audio]\nvol\0ume = 9\nvolume = 11\n"s, 11},
        {"NUL after a value keeps the value", "[audio]\nvolume = 4\0 7\n"s, 4},
        {"NUL as the last byte of a line", "[audio]\nvolume = 3\0\nvolume = 6\n"s, 6},
    };
    files_test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_all();
        files_test::write_file(dir.file("b.ini"), c.text);
        ASSERT_EQ(settings_load(dir.file("b.ini").c_str()), 1);
        EXPECT_EQ(runtime_settings.volume, c.volume);
    }
}

TEST(Settings, InputSectionReading) {
    files_test::TempDir dir;
    reset_all();
    files_test::write_file(dir.file("i.ini"),
                           "[input.p2]\n"
                           "device = 2        ; 0 none, 1 keyboard, 2 gamepad, 3 both\n"
                           "pad_type = 1      ; 0 = 3-button, 1 = 6-button\n"
                           "pad.Up = axis:2:-\n"
                           "pad.Down = axis:2\n"
                           "pad.Left = button:7\n"
                           "pad.Right = none\n"
                           "pad.Start = garbage\n"
                           "key.Mode = 99\n"
                           "key.start = 98\n"
                           "key.Nothing = 5\n");
    ASSERT_EQ(settings_load(dir.file("i.ini").c_str()), 1);
    const InputPortConfig& p = input_ports[1];
    EXPECT_EQ(p.device, input_device_gamepad);
    EXPECT_EQ(p.pad_type, input_pad_six_button);
    EXPECT_EQ(p.pad[0].kind, settings_pad_axis);
    EXPECT_EQ(p.pad[0].index, 2);
    EXPECT_EQ(p.pad[0].direction, -1);
    EXPECT_EQ(p.pad[1].kind, settings_pad_axis);
    EXPECT_EQ(p.pad[1].direction, +1);
    EXPECT_EQ(p.pad[2].kind, settings_pad_button);
    EXPECT_EQ(p.pad[2].index, 7);
    EXPECT_EQ(p.pad[3].kind, settings_pad_none);
    EXPECT_EQ(p.pad[7].kind, settings_pad_none);
    EXPECT_EQ(p.key[11], 99);
    EXPECT_EQ(p.key[7], 98);                               // button names in any case
    EXPECT_EQ(input_ports[0].device, input_device_both);   // the other port is untouched
}

TEST(Settings, MissingFileChangesNothing) {
    reset_all();
    runtime_settings.volume = 42;
    EXPECT_EQ(settings_load("/nonexistent/settings.ini"), 0);
    EXPECT_EQ(runtime_settings.volume, 42);
}

// The host's save writes its own lines in place and keeps the user's comments, lines and
// sections where they stand.
TEST(Settings, SaveKeepsTheLinesItDoesNotOwn) {
    files_test::TempDir dir;
    const std::string ini = dir.file("settings.ini");
    files_test::write_file(ini, "# my settings\n"
                                "[video]\n"
                                "# big window please\n"
                                "window_scale = 3\n"
                                "custom_thing = 7\n"
                                "\n"
                                "[other.tool]\n"
                                "colour = blue\n"
                                "\n"
                                "[input.p1]\n"
                                "; my keys\n"
                                "key.A = 5\n");
    reset_all();
    ASSERT_EQ(settings_load(ini.c_str()), 1);
    runtime_settings.volume = 70;
    const RuntimeSettings saved_settings = runtime_settings;
    InputPortConfig saved_ports[2];
    std::memcpy(saved_ports, input_ports, sizeof saved_ports);
    ASSERT_EQ(settings_save(ini.c_str()), 1);
    const std::string text = files_test::read_file(ini);
    EXPECT_EQ(text.rfind("# my settings\n[video]\n# big window please\nwindow_scale = 3\n"
                         "custom_thing = 7\nfullscreen = 0\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\n\n[other.tool]\ncolour = blue\n\n[input.p1]\n; my keys\nkey.A = 5\n"
                        "device = 3 "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n[audio]\nvolume = 70\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("tavocorvaneport"), std::string::npos);   // a new file's heading only
    reset_all();
    ASSERT_EQ(settings_load(ini.c_str()), 1);
    EXPECT_EQ(std::memcmp(&runtime_settings, &saved_settings, sizeof saved_settings), 0);
    EXPECT_EQ(std::memcmp(input_ports, saved_ports, sizeof saved_ports), 0);
    // Saving again changes nothing.
    ASSERT_EQ(settings_save(ini.c_str()), 1);
    EXPECT_EQ(files_test::read_file(ini), text);
}

// A file that holds a NUL byte or a stray CR anywhere, or a line of any length, is read as
// written and takes every later save: the launcher's change reaches the file, the lines it
// did not change come back as they were, and no key gets a second line.
TEST(Settings, AStrayByteOrALongLineNeverBlocksASave) {
    using namespace std::string_literals;
    const std::string long_comment = " ;" + std::string(1100, 'c');
    const struct {
        const char* name;
        std::string text;
        std::int32_t scale;   // as read
    } cases[] = {
        {"a NUL in a comment line", "# mine\0\n[video]\nwindow_scale = 3\n"s, 3},
        {"a CR inside a comment line", "; one\rtwo\n[video]\nwindow_scale = 3\n", 3},
        {"a NUL in an unknown key's value", "[video]\nwindow_scale = 3\nnote = a\0b\n"s, 3},
        {"a comment of 1,100 bytes after the value",
         "[video]\nwindow_scale = 3" + long_comment + "\n", 3},
    };
    files_test::TempDir dir;
    const std::string ini = dir.file("settings.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_all();
        files_test::write_file(ini, c.text);
        ASSERT_EQ(settings_load(ini.c_str()), 1);
        EXPECT_EQ(runtime_settings.window_scale, c.scale);
        runtime_settings.sample_rate = 32040;   // the launcher's change
        testing::internal::CaptureStderr();
        EXPECT_EQ(settings_save(ini.c_str()), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const std::string text = files_test::read_file(ini);
        EXPECT_EQ(text.compare(0, c.text.size(), c.text), 0) << "kept as it was";
        EXPECT_NE(text.find("\nsample_rate = 32040\n"), std::string::npos);
        const auto first = text.find("window_scale =");
        EXPECT_EQ(text.find("window_scale =", first + 1), std::string::npos) << "one line";
        reset_all();
        ASSERT_EQ(settings_load(ini.c_str()), 1);
        EXPECT_EQ(runtime_settings.sample_rate, 32040);
        EXPECT_EQ(runtime_settings.window_scale, c.scale);
    }
}

// Comments after values, as a user writes them and as the writer writes its own: read as
// the user meant and kept through every save. A value that still cannot be read is reported
// with the file and its line, and its line stays as written until the setting is changed.
TEST(Settings, InlineCommentsAndUnreadableValuesSurviveEverySave) {
    files_test::TempDir dir;
    const std::string ini = dir.file("settings.ini");
    const char* const lines[] = {
        "[mods.widescreen]",
        "aspect = 21:9 ; my monitor",
        "[video]",
        "window_scale = big",
        "[input.p1]",
        "device = 2        ; 0 none, 1 keyboard, 2 gamepad, 3 both",
        "pad.Left = axis:0:- ; stick left",
        "pad.Right = axis:0:+\t# stick: right",
        "pad.Up = btn:3",
        "key.A = Z  # the letter",
        "key.B = 27;28",
    };
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\n";
    files_test::write_file(ini, text);
    reset_all();
    testing::internal::CaptureStderr();
    ASSERT_EQ(settings_load(ini.c_str()), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(runtime_settings.mods_widescreen_aspect, settings_aspect_21_9);
    const InputPortConfig& p = input_ports[0];
    EXPECT_EQ(p.device, input_device_gamepad);
    EXPECT_EQ(p.pad[2].kind, settings_pad_axis);
    EXPECT_EQ(p.pad[2].direction, -1) << "Left: the negative side";
    EXPECT_EQ(p.pad[3].kind, settings_pad_axis);
    EXPECT_EQ(p.pad[3].direction, +1) << "Right: the comment's ':' is not the sign's";
    EXPECT_EQ(p.pad[0].kind, settings_pad_none) << "a value that is no binding reads as none";
    EXPECT_EQ(p.key[4], 0) << "a word reads as atoi reads it";
    EXPECT_EQ(p.key[5], 27) << "';' without a blank before it is no comment: atoi's 27";
    for (const char* warning :
         {" line 4: window_scale = big is not a number", " line 9: pad.Up = btn:3 is not a pad",
          " line 10: key.A = Z is not a scancode", " line 11: key.B = 27;28 is not a scancode"})
        EXPECT_NE(err.find("[SETTINGS] " + ini + warning), std::string::npos) << err;
    EXPECT_NE(err.find("the line is kept as written"), std::string::npos) << err;
    EXPECT_EQ(err.find("aspect"), std::string::npos) << err;

    // Two starts and PLAYs: read, save; every line the user wrote is still there.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        reset_all();
        testing::internal::CaptureStderr();
        ASSERT_EQ(settings_load(ini.c_str()), 1);
        ASSERT_EQ(settings_save(ini.c_str()), 1);
        testing::internal::GetCapturedStderr();
        const std::string after = "\n" + files_test::read_file(ini);
        for (const char* l : lines)
            EXPECT_NE(after.find("\n" + std::string(l) + "\n"), std::string::npos) << l << after;
    }
    // Settings changed since: their lines take the new values, the comments stay; the line
    // that could not be read and was left alone stays.
    reset_all();
    testing::internal::CaptureStderr();
    ASSERT_EQ(settings_load(ini.c_str()), 1);
    testing::internal::GetCapturedStderr();
    runtime_settings.mods_widescreen_aspect = settings_aspect_16_9;
    runtime_settings.window_scale = 3;
    input_ports[0].pad[0] = PadBinding{settings_pad_button, 5, 0};
    input_ports[0].pad[2].direction = +1;
    ASSERT_EQ(settings_save(ini.c_str()), 1);
    const std::string changed = "\n" + files_test::read_file(ini);
    for (const char* l : {"aspect = 16:9 ; my monitor", "window_scale = 3", "pad.Up = button:5",
                          "pad.Left = axis:0:+ ; stick left", "key.A = Z  # the letter"})
        EXPECT_NE(changed.find("\n" + std::string(l) + "\n"), std::string::npos) << l << changed;
    // Set back to what was made of the unreadable line: the file says so now.
    runtime_settings.window_scale = 0;
    ASSERT_EQ(settings_save(ini.c_str()), 1);
    EXPECT_NE(files_test::read_file(ini).find("\nwindow_scale = 0\n"), std::string::npos);
}

// A settings.ini that exists but cannot be read is reported and never replaced.
TEST(Settings, UnreadableFileIsLeftAlone) {
    files_test::TempDir dir;
    const std::string loop = dir.file("loop.ini");   // a link to itself: cannot be opened
    const std::string mem = dir.file("mem.ini");     // opens, then every read fails
    std::filesystem::create_symlink("loop.ini", loop);
    std::filesystem::create_symlink("/proc/self/mem", mem);
    for (const std::string& path : {loop, mem}) {
        SCOPED_TRACE(path);
        reset_all();
        testing::internal::CaptureStderr();
        EXPECT_EQ(settings_load(path.c_str()), 0);
        EXPECT_EQ(settings_save(path.c_str()), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("[SETTINGS] " + path + " cannot be read"), std::string::npos) << err;
        EXPECT_NE(err.find("not rewritten"), std::string::npos) << err;
        EXPECT_TRUE(std::filesystem::is_symlink(path));
    }
}

// A number that does not fit into 32 bits is refused; the setting keeps its value.
TEST(Settings, OutOfRangeNumbersAreRefused) {
    files_test::TempDir dir;
    files_test::write_file(dir.file("n.ini"), "[input.p1]\nkey.A = 99999999999\n"
                                              "key.B = 4294967323\npad.C = button:99999999999\n"
                                              "key.X = -3\n[audio]\nvolume = 99999999999\n");
    reset_all();
    ASSERT_EQ(settings_load(dir.file("n.ini").c_str()), 1);
    EXPECT_EQ(input_ports[0].key[4], 29);   // A: the default
    EXPECT_EQ(input_ports[0].key[5], 27);   // B
    EXPECT_EQ(input_ports[0].pad[6].kind, settings_pad_button);
    EXPECT_EQ(input_ports[0].pad[6].index, 2);
    EXPECT_EQ(input_ports[0].key[8], -3);   // in range: read as written
    EXPECT_EQ(runtime_settings.volume, 100);
}

TEST(Settings, RememberedRomFile) {
    files_test::TempDir dir;
    const std::string cfg = dir.file("rom-Pelko1.cfg");
    char buf[600];
    EXPECT_FALSE(rom_cfg_read(cfg.c_str(), buf, sizeof buf));   // no file yet
    EXPECT_FALSE(rom_cfg_write(cfg.c_str(), ""));               // nothing for an empty text
    EXPECT_FALSE(files_test::file_exists(cfg));
    ASSERT_TRUE(rom_cfg_write(cfg.c_str(), "/roms/pelko.bin"));
    EXPECT_EQ(files_test::read_file(cfg), "/roms/pelko.bin\n");
    ASSERT_TRUE(rom_cfg_read(cfg.c_str(), buf, sizeof buf));
    EXPECT_STREQ(buf, "/roms/pelko.bin");
    files_test::write_file(cfg, "  /a b/c.bin \r\nsecond line\n");
    ASSERT_TRUE(rom_cfg_read(cfg.c_str(), buf, sizeof buf));
    EXPECT_STREQ(buf, "/a b/c.bin");
    files_test::write_file(cfg, "   \n");
    EXPECT_FALSE(rom_cfg_read(cfg.c_str(), buf, sizeof buf));
    // A path longer than the buffer is not cut into another file's name.
    files_test::write_file(cfg, std::string(40, 'p') + "\n");
    char small[16];
    EXPECT_FALSE(rom_cfg_read(cfg.c_str(), small, sizeof small));
}

// A ROM picked as "roms/nl<LF>name.bin" plays, but the memo's one line cannot hold its path:
// it is refused with a message naming the memo, and the ROM remembered before stays (never
// read back as "roms/nl"). Every other path reads back exactly as it was given.
TEST(Settings, TheRomMemoRefusesAPathItCannotHoldWhole) {
    files_test::TempDir dir;
    const std::string cfg = dir.file("rom-Pelko1.cfg");
    const struct {
        const char* path;
        bool kept;
    } rows[] = {
        {"roms/nl\nname.bin", false},        {"roms/cr\rname.bin", false},
        {" roms/lead.bin", false},           {"roms/trail.bin ", false},
        {"\xEF\xBB\xBFroms/bom.bin", false}, {"roms/x##a.bin", true},
        {"roms/in side\tname.bin", true},    {"roms/a = b;#c.bin", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        files_test::write_file(cfg, "/old/rom.bin\n");
        testing::internal::CaptureStderr();
        const bool written = rom_cfg_write(cfg.c_str(), r.path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(written, r.kept);
        char buf[600];
        ASSERT_TRUE(rom_cfg_read(cfg.c_str(), buf, sizeof buf));
        EXPECT_STREQ(buf, r.kept ? r.path : "/old/rom.bin");
        if (!r.kept) {
            EXPECT_NE(err.find(cfg + ": the ROM path is not remembered: it "), std::string::npos)
                << err;
        }
    }
}

// settings.ini linked to the program's output (/dev/stdout, here the /proc link to the
// log's descriptor), with that output going to a log: the log is never replaced; the save
// is refused with a message and the settings stay as they are in memory.
TEST(Settings, ASettingsFileLinkedToTheOutputIsNotReplaced) {
    files_test::TempDir dir;
    const std::string log = dir.file("log.txt");
    files_test::write_file(log, "old log\n");
    const int log_fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(log_fd, 0);
    const std::string ini = dir.file("settings.ini");
    ASSERT_EQ(symlink(("/proc/self/fd/" + std::to_string(log_fd)).c_str(), ini.c_str()), 0);
    reset_all();
    runtime_settings.volume = 42;
    testing::internal::CaptureStderr();
    EXPECT_EQ(settings_save(ini.c_str()), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    close(log_fd);
    EXPECT_NE(err.find("[SETTINGS] " + ini + ": leads into /proc, /dev or /sys; not replaced"),
              std::string::npos)
        << err;
    EXPECT_EQ(files_test::read_file(log), "old log\n");
    EXPECT_TRUE(std::filesystem::is_symlink(ini));
    EXPECT_EQ(runtime_settings.volume, 42);
}

TEST(Settings, FailedWriteKeepsThePreviousFiles) {
    files_test::TempDir dir;
    const std::string ini = dir.file("settings.ini");
    const std::string cfg = dir.file("rom-Pelko1.cfg");
    files_test::write_file(ini, "[audio]\nvolume = 12\n");
    files_test::write_file(cfg, "/old/rom.bin\n");
    reset_all();
    {
        host_test::WriteLimit limit(16);   // every write beyond 16 bytes fails
        EXPECT_EQ(settings_save(ini.c_str()), 0);
        EXPECT_FALSE(rom_cfg_write(cfg.c_str(), "/a/much/longer/path/to/the/new/rom.bin"));
    }
    EXPECT_EQ(files_test::read_file(ini), "[audio]\nvolume = 12\n");
    EXPECT_EQ(files_test::read_file(cfg), "/old/rom.bin\n");
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++entries;
    EXPECT_EQ(entries, 2);
}

// A file just under the reader's limit (1048576 bytes) that a save would push over it: the
// save is refused with the reason, the file stays as it was and the next start reads it.
TEST(Settings, ASaveThatWouldOutgrowTheReaderIsRefused) {
    files_test::TempDir dir;
    const std::string ini = dir.file("settings.ini");
    const std::string head = "[audio]\nsample_rate = 32000\n# ";
    const std::string text = head + std::string(1048536 - head.size() - 1, 'x') + "\n";
    files_test::write_file(ini, text);
    reset_all();
    ASSERT_EQ(settings_load(ini.c_str()), 1);
    runtime_settings.sample_rate = 44100;
    testing::internal::CaptureStderr();
    EXPECT_EQ(settings_save(ini.c_str()), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[SETTINGS] " + ini + " is not saved: it would be "), std::string::npos)
        << err;
    EXPECT_NE(err.find("bytes, larger than 1048576 bytes"), std::string::npos) << err;
    EXPECT_EQ(files_test::read_file(ini), text);
    reset_all();
    EXPECT_EQ(settings_load(ini.c_str()), 1);
    EXPECT_EQ(runtime_settings.sample_rate, 32000);
}

}   // namespace

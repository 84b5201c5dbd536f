// The settings-file reader and writer: what it refuses to read (and that it never blocks
// doing so), lines kept byte for byte through a rewrite, where a set puts its line, and the
// value helpers' ranges.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "host_test_util.h"
#include "ini_file.h"
#include "settings_input.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

struct IniDir : ::testing::Test {
    files_test::TempDir tmp;
    fs::path dir = tmp.folder();
    std::string file(const char* name) const { return (dir / name).string(); }
    static void write(const std::string& path, const std::string& text) {
        files_test::write_file(path, text);
    }
    static std::string read(const std::string& path) { return files_test::read_file(path); }
};

// Special files and files that exist but cannot be read: refused at once with a message
// naming the file, and the writer then refuses to replace them.
TEST_F(IniDir, RefusesWhatIsNotAReadableRegularFile) {
    ASSERT_EQ(mkfifo(file("fifo.ini").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", file("zero.ini"));
    fs::create_directory(file("folder.ini"));
    fs::create_symlink("loop.ini", file("loop.ini"));        // ELOOP: exists, cannot be opened
    fs::create_symlink("/proc/self/mem", file("mem.ini"));   // opens, fails to read (EIO)
    write(file("big.ini"), std::string(ini_file_max_bytes + 1, '#'));
    const struct {
        const char* name;
        const char* message;
    } rows[] = {
        {"fifo.ini", "is not a regular file"},      {"zero.ini", "is not a regular file"},
        {"folder.ini", "is not a regular file"},    {"loop.ini", "cannot be read"},
        {"mem.ini", "read error part way through"}, {"big.ini", "larger than"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto start = std::chrono::steady_clock::now();
        IniFile f;
        EXPECT_FALSE(ini_file_load(&f, file(r.name).c_str()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(f.state, ini_file_unreadable);
        EXPECT_TRUE(f.lines.empty());
        EXPECT_NE(std::string(f.error).find(file(r.name)), std::string::npos) << f.error;
        EXPECT_NE(std::string(f.error).find(r.message), std::string::npos) << f.error;
        ini_file_set(&f, ini_syntax_settings, "audio", "volume", "volume = 1");
        char error[900] = "";
        EXPECT_FALSE(ini_file_save(f, file(r.name).c_str(), error, sizeof error));
        EXPECT_NE(std::string(error).find("not rewritten"), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_fifo(file("fifo.ini")));
    EXPECT_EQ(fs::read_symlink(file("zero.ini")), "/dev/zero");
    EXPECT_EQ(fs::read_symlink(file("mem.ini")), "/proc/self/mem");
    EXPECT_EQ(fs::file_size(file("big.ini")), ini_file_max_bytes + 1);
}

TEST_F(IniDir, MissingFileIsAbsentNotAnError) {
    IniFile f;
    EXPECT_TRUE(ini_file_load(&f, file("none.ini").c_str()));
    EXPECT_EQ(f.state, ini_file_absent);
    ini_file_set(&f, ini_syntax_keymap, "KeyMap", "Reset", "Reset = Ctrl+R");
    char error[900];
    ASSERT_TRUE(ini_file_save(f, file("none.ini").c_str(), error, sizeof error)) << error;
    EXPECT_EQ(read(file("none.ini")), "[KeyMap]\nReset = Ctrl+R\n");
}

// Every line a set does not own comes back as it was, whatever its length; CRLF ends
// become LF and a byte-order mark stays in front.
TEST_F(IniDir, RewriteKeepsOtherLinesWhole) {
    const std::string comment = "# " + std::string(1500, 'c') + " key.A = 5";
    const std::string other = "note = " + std::string(600, 'n');
    write(file("s.ini"), "\xEF\xBB\xBF" + comment + "\n" + other + "\r\n[input.p1]\nkey.A = 1\n");
    IniFile f;
    ASSERT_TRUE(ini_file_load(&f, file("s.ini").c_str()));
    ASSERT_EQ(f.lines.size(), 4u);
    EXPECT_TRUE(f.bom);
    ini_file_set(&f, ini_syntax_settings, "input.p1", "key.A", "key.A = 2");
    char error[900];
    ASSERT_TRUE(ini_file_save(f, file("s.ini").c_str(), error, sizeof error)) << error;
    EXPECT_EQ(read(file("s.ini")),
              "\xEF\xBB\xBF" + comment + "\n" + other + "\n[input.p1]\nkey.A = 2\n");
}

// What the program did not write goes back as it was read, whatever bytes it holds: a NUL
// byte or a stray CR in a comment line, in another program's value or in the comment after
// a value the program replaces never stops a save, and a line of any length is the key's
// line (replaced in place, never followed by a second one).
TEST_F(IniDir, LinesAsReadGoBackAsTheyCame) {
    using namespace std::string_literals;   // "..."s keeps the NUL bytes
    const std::string nul_comment = "# a NUL \0 here"s;
    const std::string cr_comment = "; a stray \r CR";
    const std::string foreign = "[other]\nname = a\0b\rc"s;
    const std::string long_line = "window_scale = 3 ;" + std::string(1100, 'c');
    const std::string scale_with_nul = "window_scale = 3 ; x\0y"s;
    const struct {
        const char* name;
        std::string before, after;
    } rows[] = {
        {"a NUL in a comment line", nul_comment + "\n[video]\nwindow_scale = 3\n",
         nul_comment + "\n[video]\nwindow_scale = 2\n"},
        {"a CR inside a comment line", cr_comment + "\n[video]\nwindow_scale = 3\n",
         cr_comment + "\n[video]\nwindow_scale = 2\n"},
        {"a NUL and a CR in another section's value",
         "[video]\nwindow_scale = 3\n" + foreign + "\n",
         "[video]\nwindow_scale = 2\n" + foreign + "\n"},
        {"a NUL in the comment after the value replaced", "[video]\n" + scale_with_nul + "\n",
         "[video]\nwindow_scale = 2 ; x\0y\n"s},
        {"a line of 1,118 bytes", "[video]\n" + long_line + "\n",
         "[video]\nwindow_scale = 2 ;" + std::string(1100, 'c') + "\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        write(file("s.ini"), r.before);
        IniFile f;
        ASSERT_TRUE(ini_file_load(&f, file("s.ini").c_str()));
        ini_file_set(&f, ini_syntax_settings, "video", "window_scale", "window_scale = 2");
        char error[900] = "";
        ASSERT_TRUE(ini_file_save(f, file("s.ini").c_str(), error, sizeof error)) << error;
        EXPECT_EQ(read(file("s.ini")), r.after);
    }
}

// A value that no line can hold whole (a path with a line feed) is refused with a message
// naming the file, which keeps what it held: written, it would read back as other lines.
// The one-line test tells the stores which texts read back as they stand.
TEST_F(IniDir, AValueWithALineBreakIsRefusedNotSplit) {
    write(file("s.ini"), "[paths]\nrom = /roms/old.bin\n");
    const struct {
        std::string value;
        const char* said;
    } refused[] = {
        {"/roms/nl\nname.bin", ": a value holds a line break"},
        {"/roms/cr\rname.bin", ": a value holds a line break"},
        {std::string("/roms/nul\0.bin", 14), ": a value holds a NUL byte"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.value);
        IniFile f;
        ASSERT_TRUE(ini_file_load(&f, file("s.ini").c_str()));
        ini_file_set(&f, ini_syntax_settings, "paths", "rom", "rom = " + c.value);
        char error[900] = "";
        EXPECT_FALSE(ini_file_save(f, file("s.ini").c_str(), error, sizeof error));
        EXPECT_NE(std::string(error).find(file("s.ini") + c.said), std::string::npos) << error;
        EXPECT_EQ(read(file("s.ini")), "[paths]\nrom = /roms/old.bin\n");
    }
    const struct {
        std::string text;
        const char* problem;   // null: reads back as it stands
    } rows[] = {
        {"/roms/nl\nname.bin", "it holds a line feed"},
        {"/roms/cr\rname.bin", "it holds a carriage return"},
        {std::string("/roms/nul\0.bin", 14), "it holds a NUL byte"},
        {" /roms/lead.bin", "it begins or ends with a blank or tab"},
        {"/roms/trail.bin\t", "it begins or ends with a blank or tab"},
        {"\xEF\xBB\xBF/roms/bom.bin", "it begins with a byte-order mark"},
        {"/roms/in side\tname ## x.bin", nullptr},
        {"/roms/x=y;#z[].bin", nullptr},
        {"", nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        const char* got = ini_text_one_line_problem(r.text);
        EXPECT_EQ(got ? std::string(got) : "", r.problem ? std::string(r.problem) : "");
    }
}

TEST(IniFile, SetPlacesItsLine) {
    const struct {
        const char* name;
        IniSyntax syntax;
        std::vector<std::string> before;
        const char* section;
        const char* key;
        std::vector<std::string> after;
    } rows[] = {
        // A key named twice: the line the reader takes (the last) is the one replaced, so
        // the change is what the next read finds; the earlier lines stay.
        {"twice in one section: the last line is replaced",
         ini_syntax_settings,
         {"[a]", "x = 1", "[b]", "x=1", "x = 2", "y = 3"},
         "b",
         "x",
         {"[a]", "x = 1", "[b]", "x=1", "x = 9", "y = 3"}},
        {"a second section of the same name holds the line read",
         ini_syntax_settings,
         {"[b]", "x = 1", "[a]", "z = 1", "[b]", "x = 2", ""},
         "b",
         "x",
         {"[b]", "x = 1", "[a]", "z = 1", "[b]", "x = 9", ""}},
        {"a header without ']' does not end the section",
         ini_syntax_settings,
         {"[b]", "x = 1", "[oops", "x = 2", "[a]"},
         "b",
         "x",
         {"[b]", "x = 1", "[oops", "x = 9", "[a]"}},
        {"a missing line goes past a header without ']'",
         ini_syntax_settings,
         {"[b]", "y = 1", "[oops", "z = 2", "", "[a]"},
         "b",
         "x",
         {"[b]", "y = 1", "[oops", "z = 2", "x = 9", "", "[a]"}},
        {"key map: a live line wins over a commented one before it",
         ini_syntax_keymap,
         {"[KeyMap]", "# x = old", "X = 1"},
         "KeyMap",
         "x",
         {"[KeyMap]", "# x = old", "x = 9"}},
        {"key map: a header without ']' opens another section",
         ini_syntax_keymap,
         {"[KeyMap]", "y = 1", "[oops", "x = 1"},
         "KeyMap",
         "x",
         {"[KeyMap]", "y = 1", "x = 9", "[oops", "x = 1"}},
        {"inserts after the last non-blank body line",
         ini_syntax_settings,
         {"[a]", "y = 1", "", "", "[b]"},
         "a",
         "x",
         {"[a]", "y = 1", "x = 9", "", "", "[b]"}},
        {"appends the section after one empty line",
         ini_syntax_settings,
         {"[a]", "y = 1"},
         "b",
         "x",
         {"[a]", "y = 1", "", "[b]", "x = 9"}},
        {"exact names: another case is another section",
         ini_syntax_settings,
         {"[B]", "x = 1"},
         "b",
         "x",
         {"[B]", "x = 1", "", "[b]", "x = 9"}},
        {"key map: names in any case, a commented entry taken over",
         ini_syntax_keymap,
         {"[keymap]", "#  X = old"},
         "KeyMap",
         "x",
         {"[keymap]", "x = 9"}},
        {"a line that holds the value already stays as the user wrote it",
         ini_syntax_settings,
         {"[a]", "x=9   ; mine"},
         "a",
         "x",
         {"[a]", "x=9   ; mine"}},
        {"another value keeps the line's comment after it",
         ini_syntax_settings,
         {"[a]", "x = 1 ; mine", "y = 2"},
         "a",
         "x",
         {"[a]", "x = 9 ; mine", "y = 2"}},
        {"key map: a comment after the hotkey stays",
         ini_syntax_keymap,
         {"[KeyMap]", "x = Ctrl+R   # restart"},
         "KeyMap",
         "x",
         {"[KeyMap]", "x = 9   # restart"}},
        {"a longer key is another key",
         ini_syntax_settings,
         {"[a]", "xy = 1"},
         "a",
         "x",
         {"[a]", "xy = 1", "x = 9"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        IniFile f{};
        f.state = ini_file_read;
        f.lines = r.before;
        const std::string line = std::string(r.key) + " = 9";
        ini_file_set(&f, r.syntax, r.section, r.key, line);
        EXPECT_EQ(f.lines, r.after);
        // Read back as the stores read: each entry overwrites the one before.
        struct Seen {
            const IniSyntax* syntax;
            const char* section;
            const char* key;
            std::string value;
        } seen{&r.syntax, r.section, r.key, "(none)"};
        ini_file_each(
            f, r.syntax,
            [](void* c, std::string_view section, std::string_view key, std::string_view value) {
                auto* s = static_cast<Seen*>(c);
                if (ini_name_match(section, s->section, *s->syntax) &&
                    ini_name_match(key, s->key, *s->syntax))
                    s->value = std::string(value);
            },
            &seen);
        EXPECT_EQ(seen.value, "9");
    }
}

TEST(IniFile, LineParsing) {
    constexpr IniSyntax key_list{.semicolon_comments = true,
                                 .open_headers = true,
                                 .value_comments = ini_value_comments_key_list,
                                 .fold_case = false,
                                 .commented_entries = false};
    constexpr IniSyntax no_value_comments{.semicolon_comments = true,
                                          .open_headers = true,
                                          .value_comments = ini_value_comments_none,
                                          .fold_case = false,
                                          .commented_entries = false};
    const struct {
        const char* line;
        IniSyntax syntax;
        IniLineKind kind;
        const char* name;
        const char* value;
        std::string_view comment = {};
    } rows[] = {
        {"  \t key \t=\t value \r", ini_syntax_settings, ini_line_entry, "key", "value"},
        {"; c", ini_syntax_settings, ini_line_comment, "", ""},
        {"; c = 1", ini_syntax_keymap, ini_line_entry, "; c", "1"},
        {"[video", ini_syntax_settings, ini_line_other, "", ""},
        {"[KeyMap", ini_syntax_keymap, ini_line_section, "KeyMap", ""},
        {"[video] trailing", ini_syntax_settings, ini_line_section, "video", ""},
        {"a = b # c", ini_syntax_keymap, ini_line_entry, "a", "b", " # c"},
        // settings.ini: a ';' or '#' after blanks begins a comment, anywhere else it is text.
        {"aspect = 21:9 ; my monitor", ini_syntax_settings, ini_line_entry, "aspect", "21:9",
         " ; my monitor"},
        {"pad.Left = axis:0:-\t# stick: left", ini_syntax_settings, ini_line_entry, "pad.Left",
         "axis:0:-", "\t# stick: left"},
        {"a = b;c#d", ini_syntax_settings, ini_line_entry, "a", "b;c#d"},
        {"a = ; nothing", ini_syntax_settings, ini_line_entry, "a", "", "; nothing"},
        // config.ini: the first '#' begins a comment, unless it is the key '#' itself.
        {"Turbo = #", ini_syntax_keymap, ini_line_entry, "Turbo", "#"},
        {"Turbo = #  # the hash key", ini_syntax_keymap, ini_line_entry, "Turbo", "#",
         "  # the hash key"},
        {"Turbo = # nothing", ini_syntax_keymap, ini_line_entry, "Turbo", "", "# nothing"},
        {"Turbo = Shift+#", ini_syntax_keymap, ini_line_entry, "Turbo", "Shift+#"},
        {"Turbo = Keypad #", ini_syntax_keymap, ini_line_entry, "Turbo", "Keypad #"},
        {"Turbo = Ctrl+Alt+Keypad # ", ini_syntax_keymap, ini_line_entry, "Turbo",
         "Ctrl+Alt+Keypad #"},
        {"Turbo = Keypad # restart", ini_syntax_keymap, ini_line_entry, "Turbo", "Keypad",
         " # restart"},
        {"Reset = Ctrl+R#restart", ini_syntax_keymap, ini_line_entry, "Reset", "Ctrl+R",
         "#restart"},
        {"Reset = MyKeypad #", ini_syntax_keymap, ini_line_entry, "Reset", "MyKeypad", " #"},
        // A list of key names: a ';' or '#' after a blank begins a comment unless it is a
        // key of the list.
        {"a = C ; my note", key_list, ini_line_entry, "a", "C", " ; my note"},
        {"a = ;", key_list, ini_line_entry, "a", ";"},
        {"a = # # hash", key_list, ini_line_entry, "a", "#", " # hash"},
        {"a = X, # ; two", key_list, ini_line_entry, "a", "X, #", " ; two"},
        {"a = ,, ;", key_list, ini_line_entry, "a", ",, ;"},
        {"a = X,  Keypad #", key_list, ini_line_entry, "a", "X,  Keypad #"},
        {"a = Keypad # ; kp", key_list, ini_line_entry, "a", "Keypad #", " ; kp"},
        {"a = X #x", key_list, ini_line_entry, "a", "X", " #x"},
        {"a = # note", key_list, ini_line_entry, "a", "", "# note"},
        {"a = X#;", key_list, ini_line_entry, "a", "X#;"},
        // Values to the line's end.
        {"name = Pad ; #2", no_value_comments, ini_line_entry, "name", "Pad ; #2"},
        {"no equals", ini_syntax_settings, ini_line_other, "", ""},
        {" \t", ini_syntax_settings, ini_line_blank, "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const IniLine l = ini_line_parse(r.line, r.syntax);
        EXPECT_EQ(l.kind, r.kind);
        EXPECT_EQ(l.name, r.name);
        EXPECT_EQ(l.value, r.value);
        EXPECT_EQ(l.comment, r.comment);
    }
    // Lines of any length are read whole: a long value, a long comment after a value. Built
    // by append: GCC 12 reports a false array-bounds warning on `"a = " + std::string(n,
    // 'v')` once it is inlined.
    std::string long_value = "a = ";
    long_value.append(5000, 'v');
    const IniLine lv = ini_line_parse(long_value, ini_syntax_settings);
    EXPECT_EQ(lv.kind, ini_line_entry);
    EXPECT_EQ(lv.value, std::string(5000, 'v'));
    std::string long_comment = "window_scale = 3 ;";
    long_comment.append(1100, 'c');
    const IniLine lc = ini_line_parse(long_comment, ini_syntax_settings);
    EXPECT_EQ(lc.kind, ini_line_entry);
    EXPECT_EQ(lc.value, "3");
    EXPECT_EQ(lc.comment.size(), 1102u);
    EXPECT_EQ(ini_trim("  \tabc \t\r\n"), "abc");
    EXPECT_EQ(ini_trim("\nx"), "\nx");
}

TEST(IniFile, NumbersInRangeOnly) {
    const struct {
        const char* text;
        bool ok;
        std::int32_t value;
    } rows[] = {
        {"42", true, 42},
        {"  -7 ; comment", true, -7},
        {"none", true, 0},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 5},
        {"99999999999", false, 5},
        {"-99999999999999999999999999", false, 5},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        std::int32_t v = 5;
        EXPECT_EQ(ini_value_int(r.text, INT32_MIN, INT32_MAX, &v), r.ok);
        EXPECT_EQ(v, r.value);
    }
    std::int32_t v = 5;
    EXPECT_FALSE(ini_value_int("12", 0, 10, &v));
    EXPECT_EQ(v, 5);
    const struct {
        const char* text;
        bool ok;
    } rates[] = {{"50", true},      {"59.94", true}, {"1000", true}, {"0.001", false},
                 {"1e-300", false}, {"0", false},    {"-60", false}, {"1e300", false},
                 {"nan", false},    {"inf", false},  {"abc", false}, {"", false}};
    for (const auto& r : rates) {
        SCOPED_TRACE(r.text);
        double fps = 7.0;
        EXPECT_EQ(ini_value_target_fps(r.text, &fps), r.ok);
        if (!r.ok) {
            EXPECT_EQ(fps, 7.0);
        }
    }
}

}   // namespace

namespace {

// The binding values of settings.ini: what each reads as, and which the readers report
// (and keep as written) because they cannot be read.
TEST(SettingsInput, BindingValuesAndTheOnesThatCannotBeRead) {
    const struct {
        const char* value;
        IniValueRead read;
        SettingsPadValue pad;   // after reading over {button, 9, 0}
    } pads[] = {
        {"button:3", ini_value_read, {settings_pad_button, 3, 0}},
        {"axis:2:-", ini_value_read, {settings_pad_axis, 2, -1}},
        {"axis:2", ini_value_read, {settings_pad_axis, 2, +1}},
        {"none", ini_value_read, {settings_pad_none, 0, 0}},
        {"", ini_value_read, {settings_pad_none, 0, 0}},
        {"btn:3", ini_value_unknown, {settings_pad_none, 0, 0}},
        {"button:none", ini_value_unknown, {settings_pad_button, 0, 0}},
        {"axis:1:x", ini_value_unknown, {settings_pad_axis, 1, +1}},
        {"button:3x", ini_value_unknown, {settings_pad_button, 3, 0}},
        {"button:99999999999", ini_value_out_of_range, {settings_pad_button, 9, 0}},
    };
    for (const auto& r : pads) {
        SCOPED_TRACE(r.value);
        SettingsPadValue v{settings_pad_button, 9, 0};
        EXPECT_EQ(settings_input_parse_pad(r.value, &v), r.read);
        EXPECT_EQ(v.kind, r.pad.kind);
        EXPECT_EQ(v.index, r.pad.index);
        EXPECT_EQ(v.direction, r.pad.direction);
    }
    const struct {
        const char* value;
        IniValueRead read;
        std::int32_t key;   // after reading over 7
    } keys[] = {
        {"29", ini_value_read, 29},
        {"None", ini_value_read, 0},
        {"", ini_value_read, 0},
        {"Z", ini_value_unknown, 0},
        {"27;28", ini_value_unknown, 27},
        {"-3", ini_value_read, -3},
        {"4294967323", ini_value_out_of_range, 7},
    };
    for (const auto& r : keys) {
        SCOPED_TRACE(r.value);
        std::int32_t v = 7;
        EXPECT_EQ(settings_input_parse_key(r.value, &v), r.read);
        EXPECT_EQ(v, r.key);
    }
}

// A save that would make the file larger than the reader takes (1 MiB, 1048576 bytes) is
// refused with the reason, and the file stays as it was, still readable; a save that makes
// it exactly that large is written and read back. The set line "sample_rate = 44100" adds 20
// bytes to a file of one section header and one long comment.
TEST(IniFileSize, ASaveNeverWritesAFileItsReaderRefuses) {
    const struct {
        const char* name;
        std::size_t before;   // bytes
        bool saved;
    } rows[] = {
        {"grows to the limit exactly", 1048556, true},
        {"grows one byte past the limit", 1048557, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        files_test::TempDir dir;
        const std::string path = dir.file("settings.ini");
        const std::string head = "[audio]\n# ";
        const std::string text = head + std::string(r.before - head.size() - 1, 'x') + "\n";
        files_test::write_file(path, text);
        IniFile f;
        ASSERT_TRUE(ini_file_load(&f, path.c_str())) << f.error;
        ini_file_set(&f, ini_syntax_settings, "audio", "sample_rate", "sample_rate = 44100");
        char error[900] = "";
        EXPECT_EQ(ini_file_save(f, path.c_str(), error, sizeof error), r.saved) << error;
        const std::string after = files_test::read_file(path);
        if (r.saved) {
            EXPECT_EQ(after.size(), 1048576u);
            EXPECT_EQ(after, text + "sample_rate = 44100\n");
        } else {
            EXPECT_NE(std::string(error).find(path + " is not saved: it would be "),
                      std::string::npos)
                << error;
            EXPECT_NE(std::string(error).find("larger than 1048576 bytes"), std::string::npos)
                << error;
            EXPECT_EQ(after, text) << "the file is left as it was";
        }
        IniFile again;
        EXPECT_TRUE(ini_file_load(&again, path.c_str())) << again.error;
        EXPECT_EQ(again.state, ini_file_read);
    }
    // A whole new file too large to read back is not written at all.
    files_test::TempDir dir;
    char error[900] = "";
    const std::string path = dir.file("new.ini");
    EXPECT_FALSE(ini_file_write_text(path.c_str(), std::string(1048577, '#'), error, sizeof error));
    EXPECT_NE(std::string(error).find(path + " is not saved: it would be 1048577 bytes, larger "
                                             "than 1048576 bytes"),
              std::string::npos)
        << error;
    EXPECT_FALSE(fs::exists(path));
}

}   // namespace

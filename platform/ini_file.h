// ini_file.h — the user's small text settings files ("settings.ini", "config.ini",
// "debug.ini" and the launcher's key files): one reader, one line-preserving writer and the
// value helpers every reader of them uses.
//
// Reading: ini_file_load takes the whole file into an IniFile record, line by line and byte
//   for byte whatever a line's length (a CR directly before a line feed is dropped, so lines
//   come back with a plain line feed; a UTF-8 byte-order mark at the start is set aside and
//   kept). It opens regular files only and never blocks on the open
//   (a FIFO, a device or a directory at the path is refused), reads at most
//   ini_file_max_bytes, and tells a missing file (state absent) apart from one that exists
//   but cannot be read whole (state unreadable, with a message naming the file): refused,
//   too large, or a read error part way through.
// Parsing: ini_line_parse classifies one line (blank, comment, section header, key = value
//   entry) under an IniSyntax, with the comment after a value apart from the value;
//   ini_file_each walks the entries with their section (ini_file_each_numbered with their
//   line numbers too). A line of any length is read whole.
// Writing: ini_file_set replaces or inserts one entry line in one section, leaving every
//   other line where it stands (and the line itself when it holds that value already, so a
//   comment after the value stays); ini_file_save writes the lines back through the atomic
//   writer, every line it did not set as it was read (a stray CR or NUL byte included), and
//   refuses a file that could not be read whole, so that a read failure never turns into a
//   shortened file. Every writer of these files, a whole new file included, goes through
//   ini_file_write_text, which refuses a text larger than the reader takes.
// Values: ini_value_int reads a leading decimal number as C's atoi does but refuses one
//   outside the caller's range (never wraps); ini_value_double the same for strtod.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Larger files are not settings files: refused as unreadable, and never written.
inline constexpr std::size_t ini_file_max_bytes = 1u << 20;

enum IniFileState : std::int32_t {
    ini_file_absent = 0,       // no file at the path
    ini_file_read = 1,         // read whole
    ini_file_unreadable = 2,   // exists but could not be read whole; `error` says why
};

struct IniFile {
    IniFileState state;
    bool bom;                         // began with a UTF-8 byte-order mark
    std::vector<std::string> lines;   // without their line ends
    char error[640];                  // names the file and the problem
    // Why a line ini_file_set was given cannot be written as one line (it holds a line
    // break or a NUL byte); null when none. ini_file_save then refuses the file.
    const char* refused = nullptr;
};

// Where a comment after a value begins.
enum IniValueComments : std::int32_t {
    // A ';' or '#' that follows a blank or tab: "aspect = 21:9 ; my monitor" is 21:9, while
    // "a;b" and "a#b" are values as they stand.
    ini_value_comments_after_blank,
    // The first '#', except the key '#' of a hotkey text: a '#' at the value's start, after
    // a '+' or after "Keypad " is that key when nothing but blanks (and a comment) follows
    // it, so that "#", "Shift+#" and "Keypad #" read as themselves while "Ctrl+R # restart"
    // reads as "Ctrl+R" and "# nothing" as empty.
    ini_value_comments_hotkey_text,
    // A ';' or '#' that follows a blank or tab, except one that is a key name of a list of
    // keys: a ';' or '#' at the value's start, after a ',' or after "Keypad " (blanks between
    // allowed) is that key when nothing but blanks follows it before a ',', a comment or the
    // end, so that "#", ";", "X, #" and "Keypad #" read as keys while "C ; my note" reads as
    // "C".
    ini_value_comments_key_list,
    // None: the value runs to the line's end.
    ini_value_comments_none,
};

// The dialect of one file. Every dialect trims blanks and tabs around names and values,
// and a CR or LF at a line's end.
struct IniSyntax {
    bool semicolon_comments;           // ';' starts a comment line as '#' does
    bool open_headers;                 // "[name" without ']' opens a section to the line's end
    IniValueComments value_comments;   // where a comment after a value begins
    bool fold_case;                    // section and key names compare without case
    bool commented_entries;            // ini_file_set takes over a "# key = value" line
};

// The syntaxes of the files the host reads, and of config.ini, whose name rule the host's
// input sections share (settings_input.h). The launcher's other files have theirs in
// launcher_bindings.h.
//
// settings.ini and debug.ini: '#' and ';' comment lines, a ';' or '#' after blanks in a value
// begins a comment, exact names.
inline constexpr IniSyntax ini_syntax_settings{
    .semicolon_comments = true,
    .open_headers = false,
    .value_comments = ini_value_comments_after_blank,
    .fold_case = false,
    .commented_entries = false,
};
// config.ini: '#' comments (also after a value, the key '#' aside), names in any case, a
// commented-out entry becomes the live one when set.
inline constexpr IniSyntax ini_syntax_keymap{
    .semicolon_comments = false,
    .open_headers = true,
    .value_comments = ini_value_comments_hotkey_text,
    .fold_case = true,
    .commented_entries = true,
};

enum IniLineKind : std::int32_t {
    ini_line_blank,
    ini_line_comment,
    ini_line_section,
    ini_line_entry,
    ini_line_other,   // no '=', or a '[' line without ']'
};

struct IniLine {
    IniLineKind kind;
    std::string_view name;      // the section's name, or the entry's key
    std::string_view value;     // the entry's value, without its comment
    std::string_view comment;   // an entry's comment with the blanks before it; else empty
};

// The whole file as bytes, with the same rules and states as ini_file_load (`text` empty
// unless read); `error` (when given) receives the message of an unreadable file.
IniFileState ini_file_read_bytes(const char* path, std::string* text, char* error,
                                 std::size_t error_size);
// Reads `path` into `file` (cleared first). False only when the file exists but could not be
// read whole (state unreadable); a missing file is state absent with no lines.
bool ini_file_load(IniFile* file, const char* path);

IniLine ini_line_parse(std::string_view line, const IniSyntax& syntax);
// Without leading blanks and tabs and without trailing blanks, tabs, CRs and LFs.
std::string_view ini_trim(std::string_view text);
bool ini_name_match(std::string_view a, std::string_view b, const IniSyntax& syntax);
// Why `text` (a path, a value) written on a line of its own would not be read back as it
// stands, or null when it would: a line feed or CR inside ends the line there, a NUL ends
// the text, blanks and tabs at either end are trimmed by every reader, and a byte-order mark
// at the start of a file is set aside. The one-line stores refuse such a text instead of
// keeping another one.
const char* ini_text_one_line_problem(std::string_view text);

// Calls visit(context, section, key, value) for each entry line in order; the section is
// empty before the first header. A header line without ']' (when the syntax does not open
// such sections) leaves the section as it was. A reader that lets each entry overwrite the
// one before takes the same line for a key as ini_file_set replaces.
using IniEntryVisit = void (*)(void* context, std::string_view section, std::string_view key,
                               std::string_view value);
void ini_file_each(const IniFile& file, const IniSyntax& syntax, IniEntryVisit visit,
                   void* context);
// The same walk for a reader that names the line in its messages: `line` is the entry's line
// number in the file, counting from 1.
using IniNumberedEntryVisit = void (*)(void* context, std::size_t line, std::string_view section,
                                       std::string_view key, std::string_view value);
void ini_file_each_numbered(const IniFile& file, const IniSyntax& syntax,
                            IniNumberedEntryVisit visit, void* context);

// Sets `line` (the entry as it is to be written, "key = value") for `key` in `section`, on
// the line a reader of the file takes for the key: the last entry line for the key in any
// section of that name (sections run as ini_file_each sees them, so a malformed header does
// not end one). Earlier lines for the key stay as they are. A line that holds the same value
// already is left as the user wrote it; one with another value keeps its comment after the
// new value, a blank apart when it was glued to the old one (the comment `line` brings is
// then dropped). Without such a line a commented-
// out entry is taken over when the syntax allows it (the first one); otherwise the line goes
// directly after the last non-blank line of the first section of that name (after its header
// when that body is blank). Without the section, one empty line (when the file's last line is
// not empty), the header "[section]" and the line are appended.
// `same_key` (when given) decides which entry lines are the key's, for a file whose reader
// matches some keys by a rule of its own (settings.ini's binding lines); without it the
// syntax's name rule does.
using IniKeyMatch = bool (*)(std::string_view entry_key, std::string_view key);
void ini_file_set(IniFile* file, const IniSyntax& syntax, std::string_view section,
                  std::string_view key, std::string_view line, IniKeyMatch same_key = nullptr);

// The file's text: the mark when it had one, then every line followed by a line feed.
std::string ini_file_text(const IniFile& file);
// Writes the text to `path` through ini_file_write_text. Refused (false, the file untouched)
// when the record is unreadable, and when a line ini_file_set was given holds a line feed,
// CR or NUL (a value that no line can hold: it would read back as other lines, or cut);
// the lines as read are the user's and go back as they came, whatever bytes they hold.
// False too when the text is too large or the write failed. `error` receives the message
// naming the file.
bool ini_file_save(const IniFile& file, const char* path, char* error, std::size_t error_size);
// Writes `text`, the whole of a file that ini_file_load reads back, to `path` through the
// atomic writer. Refused (false, the file left as it was, a missing one still missing) when
// the text is larger than ini_file_max_bytes, which the reader would refuse: the message in
// `error` names the file and both sizes. False too when the write failed.
bool ini_file_write_text(const char* path, std::string_view text, char* error,
                         std::size_t error_size);

// A decimal number at the start of `text` (after blanks; sign allowed; what follows the
// digits is ignored, as atoi does): *out = the number and true when it lies in min..max;
// without digits *out = 0 and true (as atoi reads "none"); out of range: false, *out
// unchanged.
bool ini_value_int(std::string_view text, std::int64_t min, std::int64_t max, std::int32_t* out);
// What a reader made of one value, for the readers that report a value they cannot read
// (and keep its line as the user wrote it).
enum IniValueRead : std::int32_t {
    ini_value_read,           // read as written
    ini_value_out_of_range,   // a number outside the reader's range: not taken
    ini_value_unknown,        // a word where the reader wants another kind of value
};
// ini_value_int, telling a value that is not a number apart: ini_value_unknown (with *out
// as atoi reads it: 0, or the number at the start) for a text that is not one number alone
// and neither empty nor "none" in any case; ini_value_out_of_range (*out unchanged) for a
// number out of range.
IniValueRead ini_value_number(std::string_view text, std::int64_t min, std::int64_t max,
                              std::int32_t* out);
// A floating-point number at the start of `text` as strtod reads it: true and *out when it is
// finite and within min..max; false (unchanged) otherwise, also without a number.
bool ini_value_double(std::string_view text, double min, double max, double* out);

// The frame rates the host paces to: below 1 a frame waits more than a second (0.001 waits
// a thousand), above 1000 the pacing is turbo's work. Shared by debug.ini's target_fps and
// the command line's --target-fps.
inline constexpr double ini_target_fps_min = 1.0;
inline constexpr double ini_target_fps_max = 1000.0;
// ini_value_double within ini_target_fps_min..ini_target_fps_max.
bool ini_value_target_fps(std::string_view text, double* out);

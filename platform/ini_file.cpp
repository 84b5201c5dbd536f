#include "ini_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void fail(char* error, std::size_t error_size, const char* path, const char* what) {
    if (error && error_size) std::snprintf(error, error_size, "%s cannot be read: %s", path, what);
}

void split_lines(IniFile* file, const std::string& text) {
    std::size_t start = 0;
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        file->bom = true;
        start = 3;
    }
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        const std::size_t end = i > start && text[i - 1] == '\r' ? i - 1 : i;
        file->lines.emplace_back(text, start, end - start);
        start = i + 1;
    }
    if (start < text.size()) file->lines.emplace_back(text, start, text.size() - start);
}

// Whether the '#' at `i` of `value` (the text after '=' without its leading blanks) is the
// key '#' of a hotkey text rather than a comment: it stands where a key name begins (at the
// start, after a modifier's '+', or as the '#' of "Keypad #") and ends the key text.
bool hotkey_hash_key(std::string_view value, std::size_t i) {
    constexpr std::string_view keypad = "keypad ";
    bool at_name = i == 0 || value[i - 1] == '+';
    if (!at_name && i >= keypad.size()) {
        at_name = true;
        for (std::size_t k = 0; k < keypad.size(); ++k)
            at_name = at_name && lower(value[i - keypad.size() + k]) == keypad[k];
        at_name = at_name && (i == keypad.size() || value[i - keypad.size() - 1] == '+');
    }
    if (!at_name) return false;
    std::size_t j = i + 1;
    while (j < value.size() && is_blank(value[j])) ++j;
    return j == value.size() || (j > i + 1 && value[j] == '#');
}

// Whether the ';' or '#' at `i` of `value` (the text after '=') is a key name of a list of
// keys: it stands where a name begins (the value's start, after a ',' or after "Keypad ",
// blanks between allowed) and nothing but blanks follows it before a ',', a comment or the
// end.
bool listed_key(std::string_view value, std::size_t i) {
    constexpr std::string_view keypad = "keypad ";
    const auto name_starts_after = [&](std::size_t end) {
        while (end > 0 && is_blank(value[end - 1])) --end;
        return end == 0 || value[end - 1] == ',';
    };
    bool at_name = name_starts_after(i);
    if (!at_name && i >= keypad.size()) {
        at_name = true;
        for (std::size_t k = 0; k < keypad.size(); ++k)
            at_name = at_name && lower(value[i - keypad.size() + k]) == keypad[k];
        at_name = at_name && name_starts_after(i - keypad.size());
    }
    if (!at_name) return false;
    std::size_t j = i + 1;
    while (j < value.size() && is_blank(value[j])) ++j;
    return j == value.size() || value[j] == ',' ||
           (j > i + 1 && (value[j] == ';' || value[j] == '#'));
}

// Where the comment of `value` (the text after '=') begins under the syntax, or its size.
std::size_t value_comment_start(std::string_view value, const IniSyntax& syntax) {
    if (syntax.value_comments == ini_value_comments_none) return value.size();
    if (syntax.value_comments == ini_value_comments_after_blank ||
        syntax.value_comments == ini_value_comments_key_list) {
        const bool keys = syntax.value_comments == ini_value_comments_key_list;
        for (std::size_t i = 1; i < value.size(); ++i)
            if ((value[i] == ';' || value[i] == '#') && is_blank(value[i - 1]) &&
                !(keys && listed_key(value, i)))
                return i;
        return value.size();
    }
    std::size_t lead = 0;
    while (lead < value.size() && is_blank(value[lead])) ++lead;
    const std::string_view text = value.substr(lead);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '#' && !hotkey_hash_key(text, i)) return lead + i;
    return value.size();
}

// The one rule by which the readers and the writer see a file's sections: a line that
// ini_line_parse takes for a header opens a section; every other line, a malformed header
// such as "[oops" included (unless the syntax opens sections with it), belongs to the section
// open above it. Calls visit(index, section, opened, parsed line) for every line; `opened`
// tells whether any header came before (the section is empty until then).
template <typename Visit> void walk(const IniFile& file, const IniSyntax& syntax, Visit visit) {
    std::string_view section;
    bool opened = false;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const IniLine l = ini_line_parse(file.lines[i], syntax);
        if (l.kind == ini_line_section) {
            section = l.name;
            opened = true;
        }
        visit(i, section, opened, l);
    }
}

// The commented-out line "# key = value" (when the syntax takes such lines over) for `key`.
bool comments_out_key(std::string_view line, const IniSyntax& syntax, std::string_view key) {
    std::string_view t = ini_trim(line);
    if (!syntax.commented_entries || t.empty() || t[0] != '#') return false;
    const IniLine parsed = ini_line_parse(ini_trim(t.substr(1)), syntax);
    return parsed.kind == ini_line_entry && ini_name_match(parsed.name, key, syntax);
}

}   // namespace

IniFileState ini_file_read_bytes(const char* path, std::string* text, char* error,
                                 std::size_t error_size) {
    text->clear();
    if (error && error_size) error[0] = '\0';
    if (!path || !*path) return ini_file_absent;
    bool not_regular = false;
    std::FILE* f = platform_open_regular_file(path, &not_regular);
    if (!f) {
        const int err = errno;
        if (err == ENOENT && !not_regular) return ini_file_absent;
        if (not_regular && error && error_size)
            std::snprintf(error, error_size, "%s is not a regular file", path);
        else
            fail(error, error_size, path, std::strerror(err));
        return ini_file_unreadable;
    }
    char chunk[4096];
    std::size_t n;
    bool too_large = false;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (text->size() + n > ini_file_max_bytes) {
            too_large = true;
            break;
        }
        text->append(chunk, n);
    }
    const bool read_error = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (!too_large && !read_error) return ini_file_read;
    char what[160];
    if (too_large)
        std::snprintf(what, sizeof what, "larger than %zu bytes, not a settings file",
                      ini_file_max_bytes);
    else
        std::snprintf(what, sizeof what, "read error part way through: %s", std::strerror(err));
    fail(error, error_size, path, what);
    text->clear();
    return ini_file_unreadable;
}

bool ini_file_load(IniFile* file, const char* path) {
    file->bom = false;
    file->lines.clear();
    file->refused = nullptr;
    std::string text;
    file->state = ini_file_read_bytes(path, &text, file->error, sizeof file->error);
    split_lines(file, text);
    return file->state != ini_file_unreadable;
}

std::string_view ini_trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && is_blank(s[a])) ++a;
    while (b > a && (is_blank(s[b - 1]) || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
    return s.substr(a, b - a);
}

const char* ini_text_one_line_problem(std::string_view text) {
    if (text.find('\n') != std::string_view::npos) return "it holds a line feed";
    if (text.find('\r') != std::string_view::npos) return "it holds a carriage return";
    if (text.find('\0') != std::string_view::npos) return "it holds a NUL byte";
    if (!text.empty() && (is_blank(text.front()) || is_blank(text.back())))
        return "it begins or ends with a blank or tab";
    if (text.substr(0, 3) == "\xEF\xBB\xBF") return "it begins with a byte-order mark";
    return nullptr;
}

bool ini_name_match(std::string_view a, std::string_view b, const IniSyntax& syntax) {
    if (a.size() != b.size()) return false;
    if (!syntax.fold_case) return a == b;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

IniLine ini_line_parse(std::string_view line, const IniSyntax& syntax) {
    const std::string_view t = ini_trim(line);
    if (t.empty()) return {ini_line_blank, {}, {}, {}};
    if (t[0] == '#' || (syntax.semicolon_comments && t[0] == ';'))
        return {ini_line_comment, {}, {}, {}};
    if (t[0] == '[') {
        const std::size_t close = t.find(']');
        if (close == std::string_view::npos && !syntax.open_headers)
            return {ini_line_other, {}, {}, {}};
        const std::size_t end = close == std::string_view::npos ? t.size() : close;
        return {ini_line_section, t.substr(1, end - 1), {}, {}};
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return {ini_line_other, {}, {}, {}};
    const std::string_view after = t.substr(eq + 1);
    const std::string_view value = ini_trim(after.substr(0, value_comment_start(after, syntax)));
    // The comment with the blanks before it, so that a rewrite keeps its place.
    const std::size_t value_end = static_cast<std::size_t>(value.data() - t.data()) + value.size();
    return {ini_line_entry, ini_trim(t.substr(0, eq)), value, t.substr(value_end)};
}

void ini_file_each(const IniFile& file, const IniSyntax& syntax, IniEntryVisit visit,
                   void* context) {
    walk(file, syntax, [&](std::size_t, std::string_view section, bool, const IniLine& l) {
        if (l.kind == ini_line_entry) visit(context, section, l.name, l.value);
    });
}

void ini_file_each_numbered(const IniFile& file, const IniSyntax& syntax,
                            IniNumberedEntryVisit visit, void* context) {
    walk(file, syntax, [&](std::size_t i, std::string_view section, bool, const IniLine& l) {
        if (l.kind == ini_line_entry) visit(context, i + 1, section, l.name, l.value);
    });
}

void ini_file_set(IniFile* file, const IniSyntax& syntax, std::string_view section,
                  std::string_view key, std::string_view line, IniKeyMatch same_key) {
    // Only what the program writes is checked: a line as it was read goes back as it was.
    if (line.find_first_of(std::string_view("\n\r", 2)) != std::string_view::npos)
        file->refused = "a value holds a line break and would read back as other lines";
    else if (line.find('\0') != std::string_view::npos && !file->refused)
        file->refused = "a value holds a NUL byte and would read back cut";
    // Where the key stands as the readers see it: its last entry line in any section of that
    // name wins when the file is read, so that is the line a change must replace. Replacing
    // an earlier one would leave the later line to undo the change at the next start.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t live = none, commented = none, head = none, body_end = none;
    walk(*file, syntax,
         [&](std::size_t i, std::string_view current, bool opened, const IniLine& l) {
             if (l.kind == ini_line_section && head != none && body_end == none) body_end = i;
             if (!opened || !ini_name_match(current, section, syntax)) return;
             if (l.kind == ini_line_section && head == none) head = i;
             if (l.kind == ini_line_entry &&
                 (same_key ? same_key(l.name, key) : ini_name_match(l.name, key, syntax)))
                 live = i;
             else if (l.kind == ini_line_comment && commented == none &&
                      comments_out_key(file->lines[i], syntax, key))
                 commented = i;
         });
    std::vector<std::string>& lines = file->lines;
    if (live != none) {
        // The user's line stays as written when it holds the value already; with another
        // value its comment follows the new one.
        const IniLine old = ini_line_parse(lines[live], syntax);
        const IniLine fresh = ini_line_parse(line, syntax);
        if (fresh.kind != ini_line_entry) {
            lines[live] = line;
        } else if (old.value != fresh.value) {
            std::string text(
                line.substr(0, static_cast<std::size_t>(fresh.value.data() - line.data()) +
                                   fresh.value.size()));
            // A note the user wrote against the old value ("Tab#fast") is set one blank
            // apart from the new one: glued to a value that ends in the key '#' it would
            // read as part of it ("##fast" is a note alone, "Shift+##fast" is "Shift+").
            if (!old.comment.empty() && !is_blank(old.comment.front()) && !fresh.value.empty())
                text += ' ';
            text += old.comment.empty() ? fresh.comment : old.comment;
            lines[live] = std::move(text);
        }
        return;
    }
    if (commented != none) {
        lines[commented] = line;
        return;
    }
    if (head == none) {
        if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
        std::string header(section.size() + 2, '[');
        section.copy(header.data() + 1, section.size());
        header.back() = ']';
        lines.push_back(std::move(header));
        lines.emplace_back(line);
        return;
    }
    const std::size_t end = body_end == none ? lines.size() : body_end;
    std::size_t after = head + 1;
    for (std::size_t i = head + 1; i < end; ++i)
        if (!ini_trim(lines[i]).empty()) after = i + 1;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after), std::string(line));
}

std::string ini_file_text(const IniFile& file) {
    std::string text;
    if (file.bom) text.assign("\xEF\xBB\xBF", 3);
    for (const std::string& l : file.lines) {
        text += l;
        text += '\n';
    }
    return text;
}

bool ini_file_save(const IniFile& file, const char* path, char* error, std::size_t error_size) {
    if (file.state == ini_file_unreadable) {
        if (error && error_size)
            std::snprintf(error, error_size,
                          "%s; the file could not be read whole, so it is not rewritten",
                          file.error);
        return false;
    }
    if (file.refused) {
        if (error && error_size)
            std::snprintf(error, error_size, "%s: %s; not rewritten", path ? path : "(null)",
                          file.refused);
        return false;
    }
    return ini_file_write_text(path, ini_file_text(file), error, error_size);
}

bool ini_file_write_text(const char* path, std::string_view text, char* error,
                         std::size_t error_size) {
    // The reader takes at most ini_file_max_bytes: a longer file would be refused at the
    // next start, and every setting in it lost with it. The save is refused instead, and
    // the file stays as it was, still readable.
    if (text.size() > ini_file_max_bytes) {
        if (error && error_size)
            std::snprintf(error, error_size,
                          "%s is not saved: it would be %zu bytes, larger than %zu bytes, "
                          "which the next read refuses; the file is left as it was",
                          path ? path : "(null)", text.size(), ini_file_max_bytes);
        return false;
    }
    return platform_write_file_atomic(path, text.data(), text.size(), error, error_size);
}

bool ini_value_int(std::string_view text, std::int64_t min, std::int64_t max, std::int32_t* out) {
    std::size_t i = 0;
    while (i < text.size() && (is_blank(text[i]) || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') {
        *out = 0;
        return true;
    }
    // Accumulated with a cap, so that any run of digits ends in range or refused.
    constexpr std::int64_t cap = std::int64_t{1} << 40;
    std::int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (v < cap) v = v * 10 + (text[i] - '0');
    if (negative) v = -v;
    if (v < min || v > max || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

IniValueRead ini_value_number(std::string_view text, std::int64_t min, std::int64_t max,
                              std::int32_t* out) {
    if (!ini_value_int(text, min, max, out)) return ini_value_out_of_range;
    const std::string_view t = ini_trim(text);
    std::size_t digit = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (digit < t.size() && t[digit] >= '0' && t[digit] <= '9') {
        while (digit < t.size() && t[digit] >= '0' && t[digit] <= '9') ++digit;
        return digit == t.size() ? ini_value_read : ini_value_unknown;
    }
    bool none = t.size() == 4;
    for (std::size_t i = 0; none && i < 4; ++i) none = lower(t[i]) == "none"[i];
    return t.empty() || none ? ini_value_read : ini_value_unknown;
}

bool ini_value_double(std::string_view text, double min, double max, double* out) {
    char buffer[64];
    const std::size_t n = text.size() < sizeof buffer - 1 ? text.size() : sizeof buffer - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    char* end = nullptr;
    const double v = std::strtod(buffer, &end);
    if (end == buffer || !std::isfinite(v) || v < min || v > max) return false;
    *out = v;
    return true;
}

bool ini_value_target_fps(std::string_view text, double* out) {
    return ini_value_double(text, ini_target_fps_min, ini_target_fps_max, out);
}

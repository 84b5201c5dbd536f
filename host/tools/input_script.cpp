/*
 * Turns a text script into a list of directives and plays that list back against frame numbers.
 * Loading parses line by line into a fixed array, and the script becomes active only if every line
 * parses. The frame loop then calls the step function, which runs directives from a cursor until
 * one has to wait. Button state is read back as a mask, while file work is only queued as indices
 * into the directive array for the caller to take. Parser, stepper and queue share one file-level
 * state, so there is one script at a time and a reset affects them all.
 */
#include "input_script.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "crash_report.h"
#include "exit_code.h"
#include "glue.h"
#include "m68k.h"
#include "platform.h"

namespace {

// The five kinds from k_screenshot to k_dump_vram must stay adjacent and in the order of
// ScriptRequest, because request_of converts by subtraction. The kinds before them can grow
// without harm.
enum ScriptKind : std::uint8_t {
    k_wait,
    k_hold,
    k_release,
    k_press,
    k_assert8,
    k_wait8,
    k_assert16,
    k_wait16,
    k_write8,
    k_write16,
    k_write32,
    k_screenshot,
    k_save_state,
    k_load_state,
    k_dump_ram,
    k_dump_vram,
    k_exit,
};

using Request = ScriptRequest;
constexpr Request req_screenshot = script_request_screenshot;
constexpr Request req_save_state = script_request_save_state;
constexpr Request req_load_state = script_request_load_state;
constexpr Request req_dump_ram = script_request_dump_ram;
constexpr Request req_dump_vram = script_request_dump_vram;

// One parsed line. Which fields count depends on the kind; the parser starts from an all-zero
// record, so the unused ones are 0 or empty.
struct ScriptDirective {
    ScriptKind kind;
    // Set for HOLD, RELEASE and PRESS. On a RELEASE, 0 stands for every button.
    std::uint8_t mask;
    std::uint32_t arg;   // address, frame count or exit code
    std::uint32_t value;
    int line;
    // The parser refuses longer tokens, so a path stored here is never cut.
    char path[input_script_path_max + 1];
};

constexpr int button_count = 8;   // one bit each in the held mask

// Everything that changes while a script runs, kept in one struct so that a single assignment
// resets it.
struct ScriptState {
    bool active;
    int count;
    // Index of the directive to run next. A wait whose condition is not met leaves it alone, so
    // the same directive is tried again on the next step.
    int next;
    // An absolute frame number, not a countdown.
    std::uint64_t wait_until;
    std::uint8_t held;
    std::uint8_t timed;                          // buttons a PRESS is holding
    std::uint64_t release_frame[button_count];   // for the bits in `timed`
    // Indices rather than copies: the path is read from the directive only when the request is
    // taken, so directives must not be replaced while requests are pending.
    int requests[input_script_max_directives];   // directive indices, oldest first
    int request_count;
    bool exit_requested;
    int exit_code;
};

// Kept outside the state, so a reset does not clear it. Only the first st.count entries are valid;
// older ones may remain behind them.
ScriptDirective directives[input_script_max_directives];
ScriptState st;

constexpr std::size_t keyword_max = 63;

const char* request_name(Request r) {
    switch (r) {
    case req_screenshot: return "SCREENSHOT";
    case req_save_state: return "SAVE_STATE";
    case req_load_state: return "LOAD_STATE";
    case req_dump_ram: return "DUMP_RAM";
    case req_dump_vram: return "DUMP_VRAM";
    default: return "?";
    }
}

// A whole token as an unsigned 32-bit number: `base` 0 for C notation (decimal, 0x hex,
// 0 octal), 16 for hexadecimal with an optional 0x. Signs and trailing text are refused.
bool parse_u32(const char* text, int base, std::uint32_t* out) {
    // Looking at the first character keeps out signs and leading blanks, which strtoull would
    // accept: "-1" would otherwise wrap round to a huge value. The cast matters because isxdigit
    // is undefined for negative char values.
    if (!text || !std::isxdigit(static_cast<unsigned char>(text[0]))) return false;
    // strtoull sets errno on overflow but never clears it, so a value left by an earlier call
    // would look like a failure.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, base);
    // Each test catches a different case: errno a number beyond 64 bits, end == text something
    // like "ff" in base 0, the terminator test "12x", and the last one 0x1FFFFFFFF, which fits 64
    // bits but not 32.
    if (errno != 0 || end == text || *end != '\0' || v > 0xFFFFFFFFull) return false;
    *out = static_cast<std::uint32_t>(v);
    return true;
}

enum LineRead { line_read, line_too_long, line_has_nul, line_end_of_file };

// Reads one line without its line feed into `line` (at most size - 1 characters,
// terminated). A longer line or one holding a NUL byte is reported as such, with the text
// up to that point in `line`.
LineRead read_line(std::FILE* f, char* line, std::size_t size) {
    std::size_t n = 0;
    int c = std::fgetc(f);
    // End of file is reported only when no character precedes it. A last line without a line feed
    // therefore comes back as line_read, and the next call reports the end.
    if (c == EOF) {
        line[0] = '\0';
        return line_end_of_file;
    }
    for (; c != EOF && c != '\n'; c = std::fgetc(f)) {
        // One place is kept for the terminator: with a size of 256, 255 characters fit and a 256th
        // that is not a line feed makes the line too long. The rest of that line stays unread, so
        // the caller cannot simply carry on with the next line.
        if (c == '\0' || n + 1 >= size) {
            line[n] = '\0';
            return c == '\0' ? line_has_nul : line_too_long;
        }
        line[n++] = static_cast<char>(c);
    }
    line[n] = '\0';
    return line_read;
}

// Valid only for the five request kinds. For example k_dump_ram is 14 and k_screenshot 11, which
// gives 3, the value of script_request_dump_ram.
Request request_of(const ScriptDirective& d) {
    return static_cast<Request>(d.kind - k_screenshot);
}

// Removes the pending request at `at` and hands out its path; false when it does not fit.
bool take_at(int at, char* buffer, std::size_t size) {
    // Points into the directive array, not the queue, so it stays valid when the queue entries
    // move.
    const char* p = directives[st.requests[at]].path;
    // Closes the gap while keeping the order: with 5 requests pending and `at` 1, the 3 entries
    // behind it move down by one.
    std::memmove(&st.requests[at], &st.requests[at + 1],
                 sizeof st.requests[0] * static_cast<std::size_t>(st.request_count - at - 1));
    --st.request_count;
    const std::size_t len = std::strlen(p);
    const bool fits = buffer && len < size;
    if (fits) std::memcpy(buffer, p, len + 1);
    return fits;
}

// Scans from the oldest entry, so the first match is the oldest of its kind. Requests of other
// kinds keep their places.
bool take(Request r, char* buffer, std::size_t size) {
    for (int i = 0; i < st.request_count; ++i)
        if (request_of(directives[st.requests[i]]) == r) return take_at(i, buffer, size);
    return false;
}

// The step function relies on this not returning: after a failed assertion it has no branch of its
// own that would keep the cursor from advancing.
[[noreturn]] void assertion_failed(const char* reason, std::uint32_t addr, std::uint64_t frame) {
    glue_fatal_save();   // the save RAM is written before the report, as on every fatal end
    crash_report(reason, &m68k, addr, 0, frame);
    glue_fatal_exit(exit_code_check_failed);
}

}   // namespace

// Zeroes the cursor, counts and wait frame, so a script loaded next starts on its first step
// whatever the frame number is.
void input_script_reset() {
    st = ScriptState{};
}

// The mask is written only when the name is known. A null mask turns the call into a plain test of
// the name.
int input_script_button(const char* name, std::uint8_t* mask) {
    static constexpr struct {
        const char* name;
        std::uint8_t bit;
    } names[] = {{"UP", script_btn_up},       {"DOWN", script_btn_down},  {"LEFT", script_btn_left},
                 {"RIGHT", script_btn_right}, {"B", script_btn_b},        {"C", script_btn_c},
                 {"A", script_btn_a},         {"START", script_btn_start}};
    if (!name) return 0;
    for (const auto& n : names)
        if (strcasecmp(name, n.name) == 0) {
            if (mask) *mask = n.bit;
            return 1;
        }
    return 0;
}

// Copies the line, strips comment and blanks, splits it into tokens and fills one directive, which
// is appended only after every check has passed. It does not activate the script; only a
// successful input_script_load does that.
int input_script_parse_line(const char* text, int line_number) {
    char line[512];
    // snprintf returns the length it wanted to write, so a result of 512 or more means the copy
    // was cut. Lines from input_script_load are at most 255 characters, so this limit concerns
    // direct callers.
    const int len_in = std::snprintf(line, sizeof line, "%s", text ? text : "");
    if (len_in < 0 || static_cast<std::size_t>(len_in) >= sizeof line) {
        std::fprintf(stderr,
                     "input_script: parse error at line %d: line longer than %d characters\n",
                     line_number, static_cast<int>(sizeof line) - 1);
        return 0;
    }
    // A '#' ends the text even inside a token: "SCREENSHOT a#b.png" asks for the path "a".
    if (char* hash = std::strchr(line, '#')) *hash = '\0';
    // Trim white space on both sides.
    std::size_t len = std::strlen(line);
    while (len > 0 && std::isspace(static_cast<unsigned char>(line[len - 1]))) line[--len] = '\0';
    const char* start = line;
    while (std::isspace(static_cast<unsigned char>(*start))) ++start;
    // Blank and comment-only lines succeed without adding a directive. This comes before the
    // capacity test, so they are still accepted when the array is full.
    if (*start == '\0') return 1;

    if (st.count >= input_script_max_directives) {
        std::fprintf(stderr, "input_script: too many directives (>%d)\n",
                     input_script_max_directives);
        return 0;
    }
    auto parse_error = [&]() {
        std::fprintf(stderr, "input_script: parse error at line %d: %s\n", line_number, start);
        return 0;
    };

    // Up to three blank-separated tokens; further ones are ignored.
    char tokens[3][input_script_path_max + 1] = {};
    int ntok = 0;
    const char* p = start;
    while (ntok < 3) {
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '\0') break;
        const char* end = p;
        while (*end && *end != ' ' && *end != '\t') ++end;
        const std::size_t n = static_cast<std::size_t>(end - p);
        const std::size_t limit = ntok == 0 ? keyword_max : input_script_path_max;
        if (n > limit) return parse_error();   // never cut a token silently
        std::memcpy(tokens[ntok], p, n);
        tokens[ntok][n] = '\0';
        ++ntok;
        p = end;
    }
    const char* kw = tokens[0];
    const char* a1 = ntok > 1 ? tokens[1] : nullptr;
    const char* a2 = ntok > 2 ? tokens[2] : nullptr;

    ScriptDirective d{};
    d.line = line_number;
    auto is = [&](const char* name) { return strcasecmp(kw, name) == 0; };
    struct RamDirective {
        const char* name;
        ScriptKind kind;
    };
    static constexpr RamDirective ram_directives[] = {
        {"ASSERT_RAM8", k_assert8}, {"WAIT_RAM8", k_wait8},   {"ASSERT_RAM16", k_assert16},
        {"WAIT_RAM16", k_wait16},   {"WRITE_RAM8", k_write8}, {"WRITE_RAM16", k_write16},
        {"WRITE_RAM32", k_write32}};
    static constexpr RamDirective path_directives[] = {{"SCREENSHOT", k_screenshot},
                                                       {"SAVE_STATE", k_save_state},
                                                       {"LOAD_STATE", k_load_state},
                                                       {"DUMP_RAM", k_dump_ram},
                                                       {"DUMP_VRAM", k_dump_vram}};

    // Shared by the keyword chain and both table loops. Once it is set the loops skip their
    // remaining entries, and if it is still false at the end the keyword is unknown.
    bool matched = false;
    if (is("WAIT")) {
        d.kind = k_wait;
        // Frame counts use C notation: "WAIT 0x10" is 16 frames and "WAIT 010" is 8.
        if (!a1 || !parse_u32(a1, 0, &d.arg)) return parse_error();
        matched = true;
    } else if (is("HOLD")) {
        d.kind = k_hold;
        if (!a1 || !input_script_button(a1, &d.mask)) return parse_error();
        matched = true;
    } else if (is("RELEASE")) {
        d.kind = k_release;
        d.mask = 0;
        if (a1 && !input_script_button(a1, &d.mask)) return parse_error();
        matched = true;
    } else if (is("PRESS")) {
        d.kind = k_press;
        if (!a1 || !input_script_button(a1, &d.mask) || !a2 || !parse_u32(a2, 0, &d.arg))
            return parse_error();
        matched = true;
    } else if (is("EXIT")) {
        d.kind = k_exit;
        d.arg = 0;
        // An exit status is one byte: a larger code would reach the shell as something else.
        if (a1 && (!parse_u32(a1, 0, &d.arg) || d.arg > 255)) return parse_error();
        matched = true;
    }
    for (const auto& r : ram_directives) {
        if (matched || !is(r.name)) continue;
        d.kind = r.kind;
        // Address and value are both hexadecimal with or without 0x, so a value written as 10
        // means 16. A leading '$' is refused, although the messages print addresses that way.
        if (!a1 || !a2 || !parse_u32(a1, 16, &d.arg) || !parse_u32(a2, 16, &d.value))
            return parse_error();
        // A byte or word compared with a wider value never equals it: such an assert would
        // always fail and such a wait never end, so the script is refused here instead.
        const bool byte = d.kind == k_assert8 || d.kind == k_wait8;
        const bool word = d.kind == k_assert16 || d.kind == k_wait16;
        if ((byte && d.value > 0xFF) || (word && d.value > 0xFFFF)) {
            std::fprintf(stderr, "input_script: parse error at line %d: %s (value above $%s)\n",
                         line_number, start, byte ? "FF" : "FFFF");
            return 0;
        }
        matched = true;
    }
    for (const auto& r : path_directives) {
        if (matched || !is(r.name)) continue;
        d.kind = r.kind;
        if (r.kind == k_screenshot && !a1) {
            std::snprintf(d.path, sizeof d.path, "screenshot.png");
        } else {
            if (!a1) return parse_error();
            std::snprintf(d.path, sizeof d.path, "%s", a1);
        }
        matched = true;
    }
    if (!matched) return parse_error();
    // The only place that appends, so a refused line leaves the list as it was.
    directives[st.count++] = d;
    return 1;
}

int input_script_load(const char* path) {
    input_script_reset();
    bool not_regular = false;
    std::FILE* f = path ? platform_open_regular_file(path, &not_regular) : nullptr;
    if (not_regular) {
        std::fprintf(stderr, "input_script: cannot open '%s' (not a regular file)\n", path);
        return 0;
    }
    if (!f) {
        std::fprintf(stderr, "input_script: cannot open '%s'\n", path ? path : "(null)");
        return 0;
    }
    // An editor's UTF-8 byte-order mark is not part of the first directive.
    unsigned char bom[3];
    // Rewinding also clears the end-of-file mark that a file shorter than three bytes has just
    // set; such a file is then read from its start.
    if (std::fread(bom, 1, 3, f) != 3 || bom[0] != 0xEF || bom[1] != 0xBB || bom[2] != 0xBF)
        std::rewind(f);
    char piece[256];   // lines are read in pieces of at most 255 characters
    int line_number = 0;
    bool ok = true;
    for (;;) {
        const LineRead got = read_line(f, piece, sizeof piece);
        if (got == line_end_of_file) break;
        ++line_number;
        if (got == line_too_long) {
            // A line longer than a piece is an error, not two directives or a cut one.
            std::fprintf(stderr,
                         "input_script: parse error at line %d: %s... (line longer than %d "
                         "characters)\n",
                         line_number, piece, static_cast<int>(sizeof piece) - 1);
            ok = false;
            break;
        }
        if (got == line_has_nul) {
            // A NUL would hide the rest of the line from the parser.
            std::fprintf(stderr,
                         "input_script: parse error at line %d: %s... (NUL byte in the "
                         "line)\n",
                         line_number, piece);
            ok = false;
            break;
        }
        std::size_t n = std::strlen(piece);
        while (n > 0 && piece[n - 1] == '\r') piece[--n] = '\0';
        if (!input_script_parse_line(piece, line_number)) {
            ok = false;
            break;
        }
    }
    std::fclose(f);
    if (!ok) {
        // Drops the lines that parsed before the bad one, so a script is never run in part.
        input_script_reset();
        return 0;
    }
    st.active = true;
    std::printf("input_script: loaded %d directives from %s\n", st.count, path);
    return 1;
}

// Meant to be called with rising frame numbers. It first ends timed presses that are due, then
// runs directives until a wait, an EXIT or the end of the list, so many directives can take effect
// in one frame.
void input_script_step(std::uint64_t frame, ScriptRead8 read8, ScriptRead16 read16,
                       ScriptWrite8 write8, ScriptWrite16 write16, ScriptWrite32 write32) {
    if (!st.active) return;
    // Done before the wait test, so a press also ends in the middle of a WAIT. PRESS A 3 run at
    // frame 10 is due at 13: A is held after the steps for 10, 11 and 12 and let go by the step
    // for 13.
    for (int b = 0; b < button_count; ++b) {
        const auto bit = static_cast<std::uint8_t>(1u << b);
        if ((st.timed & bit) && frame >= st.release_frame[b]) {
            st.held &= static_cast<std::uint8_t>(~bit);
            st.timed &= static_cast<std::uint8_t>(~bit);
        }
    }
    if (frame < st.wait_until) return;
    const auto f = static_cast<unsigned long long>(frame);
    char reason[160];
    while (st.next < st.count) {
        const ScriptDirective& d = directives[st.next];
        switch (d.kind) {
        case k_wait:
            // Advanced before returning, so the wait is not started afresh on the next step. WAIT
            // 5 at frame 100 lets the next directive run at 105; WAIT 0 goes straight on.
            ++st.next;
            st.wait_until = frame + d.arg;
            if (d.arg > 0) return;
            break;
        case k_hold:
            st.held |= d.mask;
            ++st.next;
            break;
        case k_release:
            st.held = d.mask ? static_cast<std::uint8_t>(st.held & ~d.mask) : 0;
            ++st.next;
            break;
        case k_press:
            st.held |= d.mask;
            for (int b = 0; b < button_count; ++b) {
                if (!(d.mask & (1u << b))) continue;
                // Overlapping presses of one button end with the later one.
                const std::uint64_t end = frame + d.arg;
                // The stored frame means something only while the timed bit is set; otherwise it
                // is left over from an earlier press and is overwritten. With B due at 30, a PRESS
                // B 2 at frame 22 would end at 24, so 30 stays.
                if (!(st.timed & (1u << b)) || end > st.release_frame[b]) st.release_frame[b] = end;
                st.timed |= static_cast<std::uint8_t>(1u << b);
            }
            ++st.next;
            break;
        case k_assert8:
        case k_wait8: {
            const std::uint32_t got = read8 ? read8(d.arg) : 0;
            if (got != d.value) {
                // Returns without advancing, so the value is read again on the next step and
                // nothing later in the script runs until it matches.
                if (d.kind == k_wait8) return;
                std::snprintf(reason, sizeof reason,
                              "input_script line %d: ASSERT_RAM8 $%06X expected $%02X got $%02X",
                              d.line, d.arg, d.value, got);
                assertion_failed(reason, d.arg, frame);
            }
            ++st.next;
            break;
        }
        case k_assert16:
        case k_wait16: {
            const std::uint32_t got = read16 ? read16(d.arg) : 0;
            if (got != d.value) {
                if (d.kind == k_wait16) return;
                std::snprintf(reason, sizeof reason,
                              "input_script line %d: ASSERT_RAM16 $%06X expected $%04X got $%04X",
                              d.line, d.arg, d.value, got);
                assertion_failed(reason, d.arg, frame);
            }
            ++st.next;
            break;
        }
        case k_write8:
            // Only the low byte is written: a value of 1FF stores FF, and the message shows the
            // same masked byte.
            if (write8) write8(d.arg, static_cast<std::uint8_t>(d.value));
            std::printf("[input_script] WRITE_RAM8 at frame %llu ($%06X=$%02X)\n", f, d.arg,
                        d.value & 0xFF);
            ++st.next;
            break;
        case k_write16:
            if (write16) write16(d.arg, static_cast<std::uint16_t>(d.value));
            std::printf("[input_script] WRITE_RAM16 at frame %llu ($%06X=$%04X)\n", f, d.arg,
                        d.value & 0xFFFF);
            ++st.next;
            break;
        case k_write32:
            if (write32) write32(d.arg, d.value);
            std::printf("[input_script] WRITE_RAM32 at frame %llu ($%06X=$%08X)\n", f, d.arg,
                        d.value);
            ++st.next;
            break;
        case k_screenshot:
        case k_save_state:
        case k_load_state:
        case k_dump_ram:
        case k_dump_vram: {
            const Request r = request_of(d);
            // At most one entry per directive can be pending unless the frame loop never
            // takes them; then the newest is reported and dropped.
            if (st.request_count < input_script_max_directives) {
                st.requests[st.request_count++] = st.next;
                std::printf("[input_script] %s requested at frame %llu (path=%s)\n",
                            request_name(r), f, d.path);
            } else {
                std::fprintf(stderr,
                             "[input_script] line %d: %s dropped at frame %llu: too many requests "
                             "pending\n",
                             d.line, request_name(r), f);
            }
            ++st.next;
            break;
        }
        case k_exit:
            st.exit_code = static_cast<int>(d.arg);
            st.exit_requested = true;
            std::printf("[input_script] EXIT %d at frame %llu\n", st.exit_code, f);
            ++st.next;
            // Stops this step, so directives after EXIT do not run in the same frame. The exit is
            // only recorded here; the caller has to look for it and end the run.
            return;
        }
    }
}

// Stays true after the last directive has run; only a reset, which every load begins with, makes
// it false.
bool input_script_active() {
    return st.active;
}
std::uint8_t input_script_held() {
    return st.held;
}
// Walks the parsed list, not the queue, so it can name the output files before any directive has
// run. LOAD_STATE is left out because its path is read, not written.
void input_script_each_output(void (*fn)(void* context, const char* path), void* context) {
    for (int i = 0; fn && i < st.count; ++i) {
        const ScriptKind k = directives[i].kind;
        if (k == k_screenshot || k == k_save_state || k == k_dump_ram || k == k_dump_vram)
            fn(context, directives[i].path);
    }
}

bool input_script_exit_requested() {
    return st.exit_requested;
}
// Reads 0 until an EXIT has run, so it means something only once input_script_exit_requested is
// true.
int input_script_exit_code() {
    return st.exit_code;
}
int input_script_directive_count() {
    return st.count;
}

bool input_script_take_request(ScriptRequest* kind, char* buffer, std::size_t size) {
    if (st.request_count == 0) return false;
    // Read before take_at, which removes the entry. The kind is therefore set even when the path
    // does not fit and the result is false.
    if (kind) *kind = request_of(directives[st.requests[0]]);
    return take_at(0, buffer, size);
}

// This and the other takers for one kind pass over older requests of different kinds. Order across
// kinds is kept only by input_script_take_request.
bool input_script_take_screenshot(char* b, std::size_t n) {
    return take(req_screenshot, b, n);
}
bool input_script_take_save_state(char* b, std::size_t n) {
    return take(req_save_state, b, n);
}
bool input_script_take_load_state(char* b, std::size_t n) {
    return take(req_load_state, b, n);
}
bool input_script_take_dump_ram(char* b, std::size_t n) {
    return take(req_dump_ram, b, n);
}
bool input_script_take_dump_vram(char* b, std::size_t n) {
    return take(req_dump_vram, b, n);
}

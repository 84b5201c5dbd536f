// input_script.h — small text scripts that drive and check a run without a person.
//
// A script (named with --input-script) holds and presses port-0 buttons on chosen frames,
// waits for and asserts values in 68000 memory, writes memory, and asks the frame loop
// for screenshots, save states, state loads, RAM and VRAM dumps and the end of the run.
// One directive per line; '#' starts a comment; keywords and button names are
// case-insensitive. A failed assertion writes a crash report and exits with code 3.
// State: the parsed directives (at most 4096) and the interpreter (next directive, the
//        frame before which nothing runs, held buttons, one release frame per button for
//        timed presses, the requests in script order, the exit request).
// Presses: a PRESS holds its button until its frame count has passed; presses of one
//        button that overlap keep it held until the later of their ends, and any number
//        of buttons may be pressed at once.
// Requests: every request is carried out in script order, several of one kind in one
//        frame included.
// Not here: serving the requests (the frame loop takes them after each step).
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int input_script_max_directives = 4096;
inline constexpr std::size_t input_script_path_max = 259;

// Held-button bits, as the pressed test reads them.
enum : std::uint8_t {
    script_btn_up = 0x01,
    script_btn_down = 0x02,
    script_btn_left = 0x04,
    script_btn_right = 0x08,
    script_btn_b = 0x10,
    script_btn_c = 0x20,
    script_btn_a = 0x40,
    script_btn_start = 0x80,
};

using ScriptRead8 = std::uint8_t (*)(std::uint32_t addr);
using ScriptRead16 = std::uint16_t (*)(std::uint32_t addr);
using ScriptWrite8 = void (*)(std::uint32_t addr, std::uint8_t value);
using ScriptWrite16 = void (*)(std::uint32_t addr, std::uint16_t value);
using ScriptWrite32 = void (*)(std::uint32_t addr, std::uint32_t value);

// Resets everything, then parses the file; 1 and active on success, 0 (inactive) when the
// file cannot be opened or a line fails to parse.
int input_script_load(const char* path);
// Parses one line (without its line end) and appends its directive; 1 or 0 (message printed).
int input_script_parse_line(const char* text, int line_number);
// Mask of a button name (UP DOWN LEFT RIGHT A B C START); 1 when known.
int input_script_button(const char* name, std::uint8_t* mask);
// Clears the whole state (inactive, no directives).
void input_script_reset();

// Runs the directives due at `frame`. Null operations read as 0 and write nothing.
void input_script_step(std::uint64_t frame, ScriptRead8 read8, ScriptRead16 read16,
                       ScriptWrite8 write8, ScriptWrite16 write16, ScriptWrite32 write32);

// Calls fn(context, path) with the path of every directive that writes a file (SAVE_STATE,
// DUMP_RAM, DUMP_VRAM, SCREENSHOT), as written in the script, in script order.
void input_script_each_output(void (*fn)(void* context, const char* path), void* context);

bool input_script_active();
std::uint8_t input_script_held();
bool input_script_exit_requested();
int input_script_exit_code();
int input_script_directive_count();

enum ScriptRequest : int {
    script_request_screenshot,
    script_request_save_state,
    script_request_load_state,
    script_request_dump_ram,
    script_request_dump_vram,
};

// The oldest pending request of any kind: its kind and path (copied into `buffer`), then
// removed; false when none is pending (a path that does not fit is removed all the same).
bool input_script_take_request(ScriptRequest* kind, char* buffer, std::size_t size);
// The oldest pending request of one kind, as above.
bool input_script_take_screenshot(char* buffer, std::size_t size);
bool input_script_take_save_state(char* buffer, std::size_t size);
bool input_script_take_load_state(char* buffer, std::size_t size);
bool input_script_take_dump_ram(char* buffer, std::size_t size);
bool input_script_take_dump_vram(char* buffer, std::size_t size);

#include "frame_loop.h"

#include <SDL.h>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "audio.h"
#include "audio_out.h"
#include "bus.h"
#include "bytes.h"
#include "controllers.h"
#include "dispatch.h"
#include "exit_code.h"
#include "fixed_widescreen.h"
#include "game_log.h"
#include "game_spec.h"
#include "glue.h"
#include "host_paths.h"
#include "input_script.h"
#include "launcher_overlay.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "memory_dump.h"
#include "overlay_host.h"
#include "platform.h"
#include "savestate.h"
#include "sdl_startup.h"
#include "settings.h"
#include "sram.h"
#include "video.h"

HostRun host_run{};

namespace {

constexpr std::size_t fm_capacity = 4096;     // stereo frames
constexpr std::size_t psg_capacity = 16384;   // samples
std::int16_t fm_buffer[fm_capacity * 2];
std::int16_t psg_buffer[psg_capacity];
std::size_t fm_count = 0;
std::size_t psg_count = 0;

std::FILE* predrc_fm = nullptr;
std::FILE* predrc_psg = nullptr;

bool is_gameplay_mode(std::uint8_t mode) {
    const GameSpec& g = *game_spec;
    for (std::uint32_t i = 0; i < g.gameplay_mode_count && i < 16; ++i)
        if (g.gameplay_modes[i] == mode) return true;
    return false;
}

// State saves of this run that could not be written, and why the last one failed; the last
// state save failed (the window's title says so until one works).
unsigned state_saves_failed = 0;
char state_save_error[sizeof savestate_save_error];
bool state_save_failing = false;

void save_state(const char* path) {
    state_save_failing = !savestate_save(path);
    if (!state_save_failing) return;
    ++state_saves_failed;
    std::snprintf(state_save_error, sizeof state_save_error, "%s", savestate_save_error);
}

void save_slot(int slot, bool save) {
    char name[64];
    savestate_slot_name(slot, name, sizeof name);
    if (save)
        save_state(name);
    else
        savestate_load(name);
}

// A save that could not be written is said on screen: the window's title carries it for as
// long as it stands (a failed save RAM before a failed state save: the game's own saves are
// at stake), and the first failed write of the save RAM in a run with a person at the
// controls is also said in a message box.
char base_title[512];
char shown_notice[sizeof sram_tracking.write_error + sizeof state_save_error + 40];
bool save_ram_box_shown = false;

void save_notice_update() {
    SDL_Window* w = video_present.window;
    if (!w) return;
    char notice[sizeof shown_notice] = "";
    if (sram_tracking.write_failed)
        std::snprintf(notice, sizeof notice, "save RAM not written: %s", sram_tracking.write_error);
    else if (state_save_failing)
        std::snprintf(notice, sizeof notice, "state save not written: %s", state_save_error);
    if (std::strcmp(notice, shown_notice) == 0) return;
    if (!shown_notice[0]) std::snprintf(base_title, sizeof base_title, "%s", SDL_GetWindowTitle(w));
    std::snprintf(shown_notice, sizeof shown_notice, "%s", notice);
    char title[sizeof base_title + sizeof notice + 8];
    std::snprintf(title, sizeof title, notice[0] ? "%s  (%s)" : "%s", base_title, notice);
    SDL_SetWindowTitle(w, title);
    if (sram_tracking.write_failed && !save_ram_box_shown && !host_run.startup->automated) {
        save_ram_box_shown = true;
        char text[sizeof sram_tracking.write_error + 200];
        std::snprintf(text, sizeof text,
                      "The game's save could not be written:\n%s\n\nThe game goes on and the "
                      "write is tried again; until it works, the game's saves are not kept.",
                      sram_tracking.write_error);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Save not written", text, w);
    }
}

// At the end of a run: the saves that were not written are said, and a run that would end
// with 0 ends with exit_code_save_not_written instead: the save RAM (its last write failed,
// the one at exit included, or it changed in a run that kept it apart) or a state save.
int exit_code_after_saves(int code) {
    bool lost = false;
    if (sram_tracking.enabled && sram_tracking.write_failed) {
        std::fprintf(stderr,
                     "[SRAM] the save RAM could not be written at exit: %s; the game's saves of "
                     "this run are not kept\n",
                     sram_tracking.write_error);
        lost = true;
    }
    // A run that kept its save RAM apart from a save file another instance may hold has
    // not kept what the game saved.
    if (!host_run.benchmark && sram_report_unkept()) lost = true;
    if (state_saves_failed) {
        std::fprintf(stderr,
                     "[SAVE] %u state save%s of this run could not be written; the last: %s\n",
                     state_saves_failed, state_saves_failed == 1 ? "" : "s", state_save_error);
        lost = true;
    }
    return lost && code == exit_code_ok ? exit_code_save_not_written : code;
}

void toggle_fullscreen() {
    SDL_Window* w = overlay_host.window;
    if (!w) return;
    const std::uint32_t flags = SDL_GetWindowFlags(w);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
        SDL_SetWindowFullscreen(w, 0);
    else
        SDL_SetWindowFullscreen(w, runtime_settings.fullscreen == settings_fullscreen_exclusive
                                       ? SDL_WINDOW_FULLSCREEN
                                       : SDL_WINDOW_FULLSCREEN_DESKTOP);
    video_set_logical_size(video_present.renderer);
}

// Overlay action of a key while the overlay is open; -1 for keys it ignores.
int overlay_action(SDL_Keycode key) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_SPACE: return overlay_action_accept;
    case SDLK_ESCAPE: return overlay_action_back;
    case SDLK_UP: return overlay_action_up;
    case SDLK_DOWN: return overlay_action_down;
    case SDLK_LEFT: return overlay_action_left;
    case SDLK_RIGHT: return overlay_action_right;
    default: return -1;
    }
}

void key_down(const SDL_KeyboardEvent& k) {
    const SDL_Keycode key = k.keysym.sym;
    const std::uint16_t mod = k.keysym.mod;
    if ((key == SDLK_RETURN && (mod & KMOD_ALT)) ||
        (key == SDLK_f && (mod & (KMOD_CTRL | KMOD_GUI))) || key == SDLK_F11) {
        if (!k.repeat) toggle_fullscreen();
        return;
    }
    if (key >= SDLK_F1 && key <= SDLK_F9) {
        if (k.repeat) return;
        save_slot(static_cast<int>(key - SDLK_F1) + 1, (mod & KMOD_SHIFT) != 0);
        return;
    }
    if (key == SDLK_F12 && !k.repeat) {
        devtrace_chip_ring_stub("chip_ring.txt");
        devtrace_snd_ring_stub("snd_ring.txt");
    }
}

// Drains the event queue: overlay keys, hot-keys, quit. Returns false once a quit was seen.
bool poll_events(bool running) {
    SDL_Event e;
    Overlay* ov = host_run.overlay;
    while (SDL_PollEvent(&e)) {
        gamepad_on_event(&e);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !overlay_is_open(ov)) {
            overlay_open(ov);
            continue;
        }
        if (overlay_is_open(ov) && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)) {
            const int action = overlay_action(e.key.keysym.sym);
            if (action >= 0) overlay_input(ov, action, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            continue;
        }
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_KEYDOWN) key_down(e.key);
    }
    if (platform_quit_signal_received()) running = false;
    return running;
}

void predrc_dump(std::uint32_t frame) {
    if (frame == 0) {
        const char* base = std::getenv("CORVANE_AUDIO_PREDRC");
        if (base && *base) {
            char fm_path[1024], psg_path[1024];
            const int fm_n = std::snprintf(fm_path, sizeof fm_path, "%s.fm.s16", base);
            const int psg_n = std::snprintf(psg_path, sizeof psg_path, "%s.psg.s16", base);
            // A cut path would name some other file.
            if (fm_n < 0 || psg_n < 0 || static_cast<std::size_t>(psg_n) >= sizeof psg_path ||
                static_cast<std::size_t>(fm_n) >= sizeof fm_path) {
                std::fprintf(stderr, "[PREDRC] CORVANE_AUDIO_PREDRC path is too long; no dump\n");
            } else {
                predrc_fm = std::fopen(fm_path, "wb");
                if (!predrc_fm)
                    std::fprintf(stderr, "[PREDRC] cannot open %s: %s\n", fm_path,
                                 std::strerror(errno));
                predrc_psg = std::fopen(psg_path, "wb");
                if (!predrc_psg)
                    std::fprintf(stderr, "[PREDRC] cannot open %s: %s\n", psg_path,
                                 std::strerror(errno));
                std::printf("[PREDRC] dumping pre-resample mixer output to %s.{fm,psg}.s16\n",
                            base);
            }
        }
    }
    if (predrc_fm && fm_count)
        std::fwrite(fm_buffer, sizeof(std::int16_t), 2 * fm_count, predrc_fm);
    if (predrc_psg && psg_count)
        std::fwrite(psg_buffer, sizeof(std::int16_t), psg_count, predrc_psg);
}

void ram_dump_tick(std::uint32_t& gameplay_frames, bool& done) {
    if (done) return;
    const GameSpec& g = *game_spec;
    const std::uint8_t mode = g.game_mode_addr ? game_log_ram8(g.game_mode_addr) : 0;
    if (!is_gameplay_mode(static_cast<std::uint8_t>(mode & 0x7F)) || !g.player_obj_addr ||
        !g.player_obj_id || game_log_ram8(g.player_obj_addr) != g.player_obj_id)
        return;
    if (++gameplay_frames < 50) return;
    done = true;
    char path[host_path_max];
    std::snprintf(path, sizeof path, "%s", exe_path("ramdump_native.bin"));
    if (platform_write_file_atomic(path, m68k_work_ram, sizeof m68k_work_ram))
        std::printf("[RAMDUMP] Wrote %s (50 gameplay frames in)\n", path);
}

void serve_script_requests() {
    // Every request of the frame, in script order (two SAVE_STATE both run).
    char path[input_script_path_max + 1];
    ScriptRequest kind;
    while (input_script_take_request(&kind, path, sizeof path)) {
        switch (kind) {
        case script_request_save_state: save_state(path); break;
        case script_request_load_state: savestate_load(path); break;
        case script_request_dump_ram: dump_ram(path); break;
        case script_request_dump_vram: dump_vram(path); break;
        case script_request_screenshot: video_take_screenshot(path); break;
        }
    }
}

// Waits for the next frame's deadline: sleeps while more than 2 ms remain, then spins.
void pace(std::uint64_t& deadline, std::uint64_t& frequency) {
    if (frequency == 0) {
        frequency = platform_perf_frequency();
        deadline = platform_perf_counter();
    }
    const double fps = host_run.target_fps > 0 ? host_run.target_fps : 60000.0 / 1001.0;
    const auto period = static_cast<std::uint64_t>(static_cast<double>(frequency) / fps);
    const std::uint64_t now = platform_perf_counter();
    deadline = pacing_next_deadline(deadline, now, period);
    if (now < deadline) {
        const std::uint64_t ms = (deadline - now) * 1000 / frequency;
        if (ms > 2) platform_sleep_ms(static_cast<std::uint32_t>(ms - 1));
        while (platform_perf_counter() < deadline) {
        }
    }
}

void write_coverage(const char* path) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) {
        std::printf("[EXECCOV] cannot open '%s' for writing\n", path);
        return;
    }
    std::fprintf(f, "# executed-PC coverage from the Tier-3 interpreter (m68k_interp). One "
                    "word-aligned address per line.\n");
    std::fprintf(f,
                 "# force_interp=%d — with CORVANE_FORCE_INTERP=1 this is the\n# complete set for "
                 "the run; otherwise it is floor capsules only.\n",
                 force_interp_enabled());
    const long n = m68k_interp_coverage_dump(f);
    if (!platform_close_output(f)) {
        std::fprintf(stderr, "[EXECCOV] writing '%s' failed: %s; the file is incomplete\n", path,
                     std::strerror(errno));
        return;
    }
    if (n < 0)
        std::printf("[EXECCOV] nothing was interpreted this run; '%s' has no addresses. Set "
                    "CORVANE_FORCE_INTERP=1 to interpret the whole program.\n",
                    path);
    else
        std::printf("[EXECCOV] wrote %ld executed PCs to %s\n", n, path);
}

// Closes the --framelog file (at the end, or at once when writing a line failed with
// `failed`, an errno): a write that failed (a full disk) is said once, and no further line
// is written.
void framelog_close(int failed = 0) {
    std::FILE* f = host_run.framelog;
    host_run.framelog = nullptr;
    if (f && (!platform_close_output(f) || failed))
        std::fprintf(stderr, "[framelog] writing %s failed: %s; the log is incomplete\n",
                     host_run.startup->options.framelog_path,
                     std::strerror(failed ? failed : errno));
}

int shutdown(std::uint32_t frames) {
    const HostOptions& o = host_run.startup->options;
    if (host_run.benchmark) {
        const std::uint64_t now = platform_perf_counter();
        const std::uint64_t f = platform_perf_frequency();
        const double seconds = f ? static_cast<double>(now - host_run.bench_counter) / f : 0.0;
        const double cpu = bench_process_cpu_seconds() - host_run.bench_cpu_seconds;
        const std::uint64_t cycles_now = bench_process_cycle_time();
        const std::uint64_t cycles = cycles_now && cycles_now >= host_run.bench_cycles
                                         ? cycles_now - host_run.bench_cycles
                                         : 0;
        StateHashRecord record{};
        const std::uint64_t state = state_hash(&record);
        frame_loop_print_benchmark(stdout, game_spec_short_id(), frames, seconds, cpu, cycles,
                                   state, state_hash_audio(record));
        std::fflush(stdout);
    }
    std::printf("[INTERP] hybrid_jmp/call_interpret: %d total calls, %d unique true-miss addrs, "
                "%llu raw miss events\n",
                static_cast<int>(dispatch_stat_hybrid_calls()),
                static_cast<int>(dispatch_stat_unique_misses()),
                static_cast<unsigned long long>(dispatch_stat_miss_events()));
    if (game_spec->exit_report) game_spec->exit_report(stdout);
    if (o.coverage_path) write_coverage(o.coverage_path);
    sram_flush_if_pending();
    const int code = exit_code_after_saves(exit_code_ok);
    framelog_close();
    for (std::FILE** f : {&predrc_fm, &predrc_psg}) {
        if (*f && !platform_close_output(*f))
            std::fprintf(stderr, "[PREDRC] writing %s.%s.s16 failed: %s; it is incomplete\n",
                         std::getenv("CORVANE_AUDIO_PREDRC"), f == &predrc_fm ? "fm" : "psg",
                         std::strerror(errno));
        *f = nullptr;
    }
    wav_capture_stop();
    glue_shutdown();
    if (game_spec->scene_renderer && game_spec->scene_renderer->release)
        game_spec->scene_renderer->release();
    audio_close();
    video_release();
    gamepad_close_all();
    if (video_present.renderer) SDL_DestroyRenderer(video_present.renderer);
    if (video_present.window) SDL_DestroyWindow(video_present.window);
    video_present.renderer = nullptr;
    video_present.window = nullptr;
    overlay_host = OverlayHostContext{};
    SDL_Quit();
    return code;
}

}   // namespace

void frame_loop_fatal_exit() {
    if (host_run.benchmark) return;
    sram_flush_if_changed();
    sram_report_unkept();
}

void frame_loop_print_benchmark(std::FILE* out, const char* game, std::uint32_t frames,
                                double seconds, double cpu_seconds, std::uint64_t cpu_cycles,
                                std::uint64_t state, std::uint64_t audio_state) {
    const double fps = seconds > 0 ? frames / seconds : 0.0;
    const double cpu_fps = cpu_seconds > 0 ? frames / cpu_seconds : 0.0;
    const double cycles_per_frame = frames ? static_cast<double>(cpu_cycles) / frames : 0.0;
    const double ms_per_frame = frames ? seconds * 1000.0 / frames : 0.0;
    std::fprintf(
        out,
        "CORVANEPORT_BENCHMARK {\"game\":\"%s\",\"frames\":%u,\"seconds\":%.9f,\"fps\":%.3f,"
        "\"ms_per_frame\":%.6f,\"cpu_seconds\":%.9f,\"cpu_fps\":%.3f,\"cpu_cycles\":%llu,"
        "\"cycles_per_frame\":%.3f,\"state_fnv1a64\":\"%016llX\",\"audio_state_fnv1a64\":"
        "\"%016llX\"}\n",
        game ? game : "game", frames, seconds, fps, ms_per_frame, cpu_seconds, cpu_fps,
        static_cast<unsigned long long>(cpu_cycles), cycles_per_frame,
        static_cast<unsigned long long>(state), static_cast<unsigned long long>(audio_state));
}

std::uint64_t pacing_next_deadline(std::uint64_t deadline, std::uint64_t now,
                                   std::uint64_t period) {
    deadline += period;
    return now >= deadline ? now : deadline;
}

void framelog_write_line(std::uint32_t frame) {
    std::FILE* f = host_run.framelog;
    if (!f || frame > 9999) return;
    const GameSpec& g = *game_spec;
    const std::uint64_t wh = fnv1a64_bytes(fnv1a64_basis, m68k_work_ram, sizeof m68k_work_ram);
    const std::uint32_t P = g.player_obj_addr;
    const GameLogAddrs& a = game_spec_log_addrs();
    // A player field is 0 without a log table, as every other game value then is.
    auto p8 = [&](std::uint32_t offset) { return g.log_addrs ? game_log_ram8(P + offset) : 0; };
    auto p16 = [&](std::uint32_t offset) { return g.log_addrs ? game_log_ram16(P + offset) : 0; };
    auto pair = [](std::uint32_t addr, int second) {
        return game_log_byte(second ? game_log_second_byte(addr) : addr);
    };
    // Two keys of the line have no source of their own: "lk" prints the V-blank request byte
    // again (the same value as "vbl"), and "pc" is always 0 (the machine keeps no program
    // counter for this log).
    const std::uint8_t lk = game_log_ram8(g.vint_routine_addr);
    constexpr unsigned pc = 0;
    std::fprintf(
        f,
        "F%03u wh=%016llX mode=%02X vbl=%02X cnt=%04X scrl=%04X plc=%04X fcnt=%08X obj0=%02X/%02X "
        "xpos=%04X ypos=%04X xvel=%04X yvel=%04X inrt=%04X rtn=%02X log=%02X/%02X phys=%02X/%02X "
        "st=%02X lk=%02X pc=%06X tc=%02X/%02X x=%04X tgt=%04X dur=%02X bg=%02X/%02X left=%02X/%02X "
        "bottom=%02X/%02X tf=%02X\n",
        frame, static_cast<unsigned long long>(wh), game_log_ram8(g.game_mode_addr),
        game_log_ram8(g.vint_routine_addr), game_log_word(a.cnt_word), game_log_word(a.scrl_word),
        game_log_word(a.plc_word), game_log_ram32(g.vint_counter_addr), game_log_ram8(P),
        game_log_ram8(P + 1), p16(a.player_x), p16(a.player_y), p16(a.player_xvel),
        p16(a.player_yvel), p16(a.player_inertia), p8(a.player_routine), pair(a.log_pad, 0),
        pair(a.log_pad, 1), pair(a.phys_pad, 0), pair(a.phys_pad, 1), p8(a.player_status), lk, pc,
        game_log_byte(a.tc_bytes[0]), game_log_byte(a.tc_bytes[1]), game_log_word(a.x_word),
        game_log_word(a.tgt_word), game_log_byte(a.dur_byte), game_log_byte(a.bg_bytes[0]),
        game_log_byte(a.bg_bytes[1]), game_log_byte(a.left_bytes[0]),
        game_log_byte(a.left_bytes[1]), game_log_byte(a.bottom_bytes[0]),
        game_log_byte(a.bottom_bytes[1]), game_log_byte(a.tf_byte));
    if (std::fflush(f) != 0) framelog_close(errno);
}

int frame_loop_run() {
    const HostOptions& o = host_run.startup->options;
    const GameSpec& g = *game_spec;
    std::uint32_t frame = 0;
    bool running = true;
    int last_mode = -1;
    std::uint32_t mode_seq = 0;
    std::uint32_t gameplay_frames = 0;
    bool ram_dump_done = false;
    bool vint_dump_done = false;
    std::uint64_t deadline = 0, frequency = 0;
    input_set_timed_presses(o.script_start, o.script_right);
    machine_line_target = video_scanline_target;

    for (;;) {
        if (host_run.max_frames && frame >= host_run.max_frames) {
            std::printf("[DONE] %u frames completed\n", frame);
            return shutdown(frame);
        }
        running = poll_events(running);
        // The controllers' hot-keys save to or load from slot 1.
        if (gamepad_take_save_request()) {
            save_slot(1, true);
            gamepad_take_load_request();   // dropped when both are pending
        } else if (gamepad_take_load_request()) {
            save_slot(1, false);
        }
        // Turbo (Tab held, the turbo button or --turbo) runs without sound and pacing.
        int numkeys = 0;
        const std::uint8_t* keys = SDL_GetKeyboardState(&numkeys);
        const bool tab = keys && SDL_SCANCODE_TAB < numkeys && keys[SDL_SCANCODE_TAB];
        const bool turbo_now = tab || gamepad_turbo_button() || o.turbo;
        const bool audio_enabled = !turbo_now;
        audio_set_running(!turbo_now);
        // This frame's pads, then the machine's frame and its picture size.
        fm_count = psg_count = 0;
        input_set_frame(frame);
        for (int port = 0; port < 2; ++port) {
            pad_set_six_button(port, input_ports[port].pad_type == input_pad_six_button);
            pad_set_buttons(port, input_pad_word(port));
        }
        widescreen_frame_setup();
        machine_run_frame(video_scanline_callback, nullptr);
        framebuffer.width = video_custom_width
                                ? video_custom_width
                                : static_cast<std::uint32_t>(vdp_output_width(&machine.vdp));
        framebuffer.height = static_cast<std::uint32_t>(vdp_frame_height(&machine.vdp));
        if (framebuffer.height > video_max_rows) framebuffer.height = video_max_rows;
        // The frame's sound, the optional raw mixer dump and the sound scanners.
        mixer_run_frame(mixer_frame_clocks, fm_buffer, fm_capacity, &fm_count, psg_buffer,
                        psg_capacity, &psg_count);
        predrc_dump(frame);
        boop_scan_fm(fm_buffer, fm_count);
        boop_scan_psg(psg_buffer, psg_count);
        boop_end_frame(frame, g.vint_counter_addr ? game_log_ram32(g.vint_counter_addr) : 0,
                       g.game_mode_addr ? game_log_ram8(g.game_mode_addr) : 0);
        glue_frame_advance();
        glue_end_frame();
        // Diagnostics: the RAM dump 50 gameplay frames in, the framelog, the chip traces.
        ram_dump_tick(gameplay_frames, ram_dump_done);
        framelog_write_line(frame);
        // The traces are not in this program: each request says so, and no line claims a
        // dump that did not happen.
        if (o.snd_dump_frame != 0 && frame == o.snd_dump_frame) {
            devtrace_chip_ring_stub("chip_ring.txt");
            devtrace_snd_ring_stub("snd_ring.txt");
            devtrace_z80_dump_stub("z80_ram.bin");
        }
        if (o.snd_dump_vint != 0 && !vint_dump_done) {
            const std::uint32_t vints = g.vint_counter_addr ? bus_read32(g.vint_counter_addr) : 0;
            if (vints >= o.snd_dump_vint) {
                devtrace_chip_ring_stub("chip_ring.txt");
                vint_dump_done = true;
            }
        }
        // The sound goes out unless turbo is on (a WAV capture takes it even then).
        if (!turbo_now || wav_capture_active())
            audio_deliver_frame(frame, audio_enabled, fm_buffer, fm_count, psg_buffer, psg_count);
        if (host_run.debug_ini_present && !turbo_now && frame != 0 && frame % 300 == 0) {
            const std::uint32_t q = audio_queued_bytes();
            std::printf("[AUDIO-Q] frame=%u  queued=%u bytes (%.1f frames worth)  psg_count=%zu  "
                        "fm_count=%zu\n",
                        frame, q, psg_count ? q / (psg_count * 4.0) : 0.0, psg_count, fm_count);
        }
        ++frame;
        // The input script steps after the frame; its requests are served at once.
        if (input_script_active()) {
            input_script_step(frame, bus_read8, bus_read16, bus_write8, bus_write16, bus_write32);
            serve_script_requests();
            if (input_script_exit_requested()) {
                const int code = input_script_exit_code();
                std::printf("[input_script] exiting per script directive (code=%d)\n", code);
                // This frame's delayed-write check has not run yet: a change the game made
                // in it is written too.
                if (!host_run.benchmark) sram_flush_if_changed();
                wav_capture_stop();   // the capture file is finished on this exit too
                std::fflush(stdout);
                return exit_code_after_saves(code);
            }
        }
        // Frame and mode hashes for the test runs.
        if (o.hash_frames != 0 && frame % o.hash_frames == 0)
            std::printf("[FBHASH] frame=%u w=%d h=%d hash=0x%016llX\n", frame,
                        static_cast<int>(framebuffer.width), static_cast<int>(framebuffer.height),
                        static_cast<unsigned long long>(video_framebuffer_hash()));
        if (o.hash_on_mode) {
            const int mode = bus_read8(g.game_mode_addr);
            if (mode != last_mode) {
                std::printf("[MODEHASH] seq=%u mode=0x%02X frame=%u w=%d h=%d hash=0x%016llX\n",
                            mode_seq, static_cast<unsigned>(mode), frame,
                            static_cast<int>(framebuffer.width),
                            static_cast<int>(framebuffer.height),
                            static_cast<unsigned long long>(video_framebuffer_hash()));
                last_mode = mode;
                ++mode_seq;
            }
        }
        // Outside benchmark runs: the delayed save-RAM write and the present.
        if (!host_run.benchmark) {
            sram_frame_tick(frame);
            save_notice_update();
            video_present_frame(host_run.overlay);
        }
        if (!turbo_now) pace(deadline, frequency);
        if (!running) {
            if (host_run.max_frames) std::printf("[DONE] %u frames completed\n", frame);
            return shutdown(frame);
        }
    }
}

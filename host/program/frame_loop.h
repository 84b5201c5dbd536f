// frame_loop.h — one machine frame per host frame, until a frame limit, a quit request or
// an input-script exit; then the benchmark and statistics lines and an orderly shutdown.
//
// Per frame, in order: SDL events (overlay keys, fullscreen, state keys F1-F9 load and
// Shift+F1-F9 save, F12 dump requests, quit), the controllers' hot-keys, turbo (Tab held,
// the turbo button, --turbo), both pads' words, the widescreen set-up, machine_run_frame,
// the picture size, mixer_run_frame, the optional raw mixer dump, the frame's glue
// bookkeeping, the RAM dump at the 50th gameplay frame, the framelog line, the chip-trace
// requests, the sound delivery, the audio-queue line, the input script and its requests,
// the frame and mode hashes, then (outside benchmark runs) the delayed save-RAM flush and
// the present, and the pacing (sleep while more than 2 ms remain, then spin; no catching
// up after a late frame).
// State: HostRun host_run (what start-up decided), the loop's counters and buffers (static;
// a frame allocates nothing).
#pragma once

#include <cstdint>
#include <cstdio>

#include "startup.h"

struct Overlay;

struct HostRun {
    const HostStartup* startup;
    bool benchmark;
    std::uint32_t max_frames;   // 0 = unlimited
    double target_fps;
    bool debug_ini_present;
    Overlay* overlay;
    std::FILE* framelog;
    // Benchmark start values.
    std::uint64_t bench_counter;
    double bench_cpu_seconds;
    std::uint64_t bench_cycles;
};

extern HostRun host_run;

// Runs the loop and the shutdown; returns the program's exit code.
int frame_loop_run();

// What a fatal fault's exit writes before the process ends (glue_fatal_exit_hook): the save
// RAM when it changed since it was last written (outside benchmark runs, as the delayed
// flush).
void frame_loop_fatal_exit();

// The framelog line of `frame` (frames 0-9,999 while the file is open).
void framelog_write_line(std::uint32_t frame);

// Pacing: the deadline after `now` for a frame period of `period` ticks; the deadline
// restarts from `now` when `now` is already past it (no catching up).
std::uint64_t pacing_next_deadline(std::uint64_t deadline, std::uint64_t now, std::uint64_t period);

// The benchmark line for the given figures.
void frame_loop_print_benchmark(std::FILE* out, const char* game, std::uint32_t frames,
                                double seconds, double cpu_seconds, std::uint64_t cpu_cycles,
                                std::uint64_t state, std::uint64_t audio_state);

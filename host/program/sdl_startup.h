// sdl_startup.h — the start-up steps after the ROM has been identified: SDL and the
// controllers, the window, renderer and streaming texture, the audio device, the overlay,
// the machine and the game fiber, the colour model, save RAM, "debug.ini" and the choices
// it feeds (startup_choices.h), the optional logs and captures; then the frame loop. The
// program's start-up (startup.h) calls host_sdl_run once it has the ROM; nothing here calls
// back into it.
//
// Every failure prints its message and returns exit code 1 (SDL_Init, SDL_CreateWindow,
// SDL_CreateRenderer, SDL_CreateTexture). A missing audio device leaves the run silent.
// Benchmark runs hide the window, open no audio device and present nothing.
#pragma once

#include <cstdint>

#include "startup.h"

// The start-up after the identified ROM and the frame loop; returns the program's exit
// code. Takes the ROM image of `s` (released after the machine has its copy).
int host_sdl_run(HostStartup* s);

// The process's CPU cycles (0 when the platform cannot tell) and its CPU time in seconds.
std::uint64_t bench_process_cycle_time();
double bench_process_cpu_seconds();

// The window title: "%s  [ %s ]" or, with a port, "%s  [ %s ]  port %d".
void sdl_startup_window_title(char* out, std::size_t size, const char* title, int port);

// startup_choices.h — the start-up choices that "debug.ini" and the command line make
// together (interlace display, target frame rate, pacing mode) and the refusal of a
// memory-write log. The SDL start-up (host_sdl_run) applies them once the machine is set
// up; they call nothing of the program's start-up or of SDL.
#pragma once

#include <cstdint>
#include <cstdio>

// The memory-write log is not available in this program; a given --mem-write-log value
// prints the refusal line.
void startup_mem_write_log(const char* spec, std::FILE* out);

// ---- "debug.ini" ----------------------------------------------------------------------------

struct DebugIni {
    bool present;
    std::int32_t port;   // read and not used
    double target_fps;
    char pacing[32];
    char interlace_display[32];
};

// Reads the file when it exists (`present` says whether it did).
void debug_ini_load(const char* path, DebugIni* out);

// Interlace display mode from the option, else the file: 0 tv, 1 raw (prints its lines).
int startup_interlace_mode(const char* option, const DebugIni& ini, std::FILE* out);
// Target frame rate: the option when > 0, else the file's when > 0, else 60000/1001.
double startup_target_fps(double option, const DebugIni& ini, std::FILE* out);
// Pacing: 1 accurate, 0 fiber (the default), from the option, else the file.
int startup_pacing_accurate(const char* option, const DebugIni& ini, std::FILE* out);

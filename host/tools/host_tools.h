// host_tools.h — what the host offers tools and automated runs.
//
// Library corvane_host_tools; this header names what it offers and includes it all.
//   input_script.h  text scripts that press buttons on chosen frames, wait for and assert
//                   68000 memory, write memory and ask for screenshots, states and dumps
//   crash_report.h  the plain-text report of a fatal fault (registers, last bus access,
//                   return addresses named from the optional symbol file)
//   memory_dump.h   raw dumps of work RAM and VRAM
// Uses: the machine's register record and memory, host/files for paths.
// Not here: serving the script's requests (the frame loop in host/program does that).
#pragma once

#include "crash_report.h"
#include "input_script.h"
#include "memory_dump.h"

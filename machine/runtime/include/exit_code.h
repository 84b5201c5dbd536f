// exit_code.h — the program's exit codes, the one list the machine's fatal ends and the
// host use (the README's exit-code table says when each is given).
#pragma once

enum ExitCode : int {
    exit_code_ok = 0,                 // a normal end
    exit_code_startup_failed = 1,     // no usable ROM, or SDL, window, renderer or texture
    exit_code_bad_option = 2,         // a bad command-line option or an input script that
                                      // does not load
    exit_code_runtime_fault = 2,      // a fatal fault of the runtime (watchdog, runaway)
    exit_code_check_failed = 3,       // a failed input-script assertion or JSR-stack check
    exit_code_save_not_written = 4,   // a run that would end with 0 but a save was not kept
};

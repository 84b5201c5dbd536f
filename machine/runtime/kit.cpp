// kit.cpp — the cold paths of the translation kit.
#include "kit.h"
#include "exit_code.h"

#include <cstdio>

namespace {

bool g_strict_jsr_stack = false;

}   // namespace

void kit_set_strict_jsr_stack(bool on) {
    g_strict_jsr_stack = on;
}

// Holds the caller's pointer, not a copy, so an installed observer must outlive its use here;
// null, the initial value, means none is installed.
const KitDepartsObserver* kit_departs_observer = nullptr;
bool kit_departures_forced = false;

void kit_set_departs_observer(const KitDepartsObserver* observer) {
    kit_departs_observer = observer;
}

void kit_force_departures(bool on) {
    kit_departures_forced = on;
}

namespace kit::detail {

// With strict checking off this returns silently and the mismatch is ignored. Code addresses are
// cut to the 68000's 24 bits, so $FFFF1234 prints as $FF1234, while stack values keep all 32 bits
// to expose differences in the top byte.
void strict_jsr_mismatch(u32 site, u32 callee, bool dynamic, u32 pre, u32 slot, u32 post) {
    if (!g_strict_jsr_stack) return;
    if (dynamic)
        std::fprintf(stderr,
                     "dynamic JSR stack mismatch at $%06X: pre=$%08X slot=$%08X post=$%08X\n",
                     site & 0xFFFFFFu, pre, slot, post);
    else
        std::fprintf(stderr,
                     "JSR stack mismatch at $%06X -> $%06X: pre=$%08X slot=$%08X post=$%08X\n",
                     site & 0xFFFFFFu, callee & 0xFFFFFFu, pre, slot, post);
    char reason[96];
    std::snprintf(reason, sizeof reason, "JSR stack mismatch at $%06X", site & 0xFFFFFFu);
    glue_fatal_report(reason, 0, 0);
    glue_fatal_exit(exit_code_check_failed);
}

}   // namespace kit::detail

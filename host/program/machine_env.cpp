// machine_env.cpp — the machine's settings from the CORVANE_* variables.
#include "machine_env.h"

#include <cstdlib>
#include <cstring>

namespace {

// Present, non-empty and not starting with '0'.
bool says_on(const char* v) {
    return v != nullptr && v[0] != '\0' && v[0] != '0';
}

}   // namespace

// The values are built in a local record that replaces `out` at the end, so nothing held there
// before survives, and a variable that is not set leaves the default MachineSettings gives its
// field.
void machine_env_read(MachineSettings* out, EnvLookup lookup, void* ctx) {
    MachineSettings s;
    if (const char* v = lookup("CORVANE_FLOOR", ctx)) {
        // strchr also finds the terminating zero, so without the first test an empty value would
        // count as a match and turn the floor on.
        s.floor = v[0] != '\0' && std::strchr("1YyOo", v[0]) != nullptr ? 1 : 0;
        s.floor_text = v;
    }
    s.force_interp = says_on(lookup("CORVANE_FORCE_INTERP", ctx));
    // An empty value keeps the default. The mask drops the bits above 24, so "FF001234" gives
    // 0x001234.
    if (const char* v = lookup("CORVANE_COSIM_WAITVBL_PC", ctx); v != nullptr && v[0] != '\0')
        s.wait_routine_pc = static_cast<std::uint32_t>(std::strtoul(v, nullptr, 16)) & 0xFFFFFFu;
    // Presence alone decides here, so even "0" or an empty value switches it on.
    s.strict_jsr_stack = lookup("CORVANE_STRICT_JSR_STACK", ctx) != nullptr;
    s.vdp_baseline = lookup("CORVANE_VDP_BASELINE", ctx) != nullptr;
    s.audio_write_dump = lookup("CORVANE_AUDIO_WRITEDUMP", ctx);
    s.audio_applied_dump = lookup("CORVANE_AUDIO_APPLIEDDUMP", ctx);
    s.mixer.no_spread = says_on(lookup("CORVANE_MIXER_NO_SPREAD", ctx));
    s.mixer.no_pairguard = says_on(lookup("CORVANE_MIXER_NO_PAIRGUARD", ctx));
    s.mixer.no_leftover = says_on(lookup("CORVANE_MIXER_NO_LEFTOVER", ctx));
    s.mixer.no_clamp = says_on(lookup("CORVANE_MIXER_NO_CLAMP", ctx));
    s.fm_shadow = says_on(lookup("CORVANE_AUDIO_SHADOW", ctx));
    const char* ladder = lookup("CORVANE_FM_LADDER", ctx);
    // The match is exact and case-sensitive: "OFF" or "0" leaves the flag false.
    s.fm_ladder_free = ladder != nullptr && std::strcmp(ladder, "off") == 0;
    s.interleave_irq = says_on(lookup("CORVANE_INTERLEAVE_IRQ", ctx));
    *out = s;
}

void machine_env_read_process(MachineSettings* out) {
    machine_env_read(
        out, [](const char* name, void*) -> const char* { return std::getenv(name); }, nullptr);
}

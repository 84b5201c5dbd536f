// The machine's settings read from the CORVANE_* variables: what each value means.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "machine_env.h"

namespace {

using Env = std::map<std::string, std::string>;

// Runs machine_env_read against a map instead of the process environment. The lambda captures
// nothing, so the map travels through the void* context, and the const_cast only satisfies that
// parameter's type, since the lambda reads it back as const. The pointers it hands out lead into
// the map's strings and last only as long as the map.
MachineSettings read(const Env& env) {
    MachineSettings s;
    machine_env_read(
        &s,
        [](const char* name, void* ctx) -> const char* {
            const Env& e = *static_cast<const Env*>(ctx);
            const auto it = e.find(name);
            // An unset variable gives null, while one set to nothing gives an empty string. The
            // floor and the any-value switches depend on that difference.
            return it == e.end() ? nullptr : it->second.c_str();
        },
        const_cast<Env*>(&env));
    return s;
}

TEST(MachineEnv, NothingSetIsTheDefaultRecord) {
    const MachineSettings s = read({});
    // The floor has three states: -1 for unset, 0 for refused and 1 for accepted. An empty
    // CORVANE_FLOOR gives 0, not -1.
    EXPECT_EQ(s.floor, -1);
    EXPECT_EQ(s.floor_text, nullptr);
    EXPECT_FALSE(s.force_interp || s.strict_jsr_stack || s.vdp_baseline || s.fm_shadow ||
                 s.fm_ladder_free || s.interleave_irq);
    EXPECT_EQ(s.wait_routine_pc, 0u);
    EXPECT_EQ(s.audio_write_dump, nullptr);
    EXPECT_EQ(s.audio_applied_dump, nullptr);
    EXPECT_FALSE(s.mixer.no_spread || s.mixer.no_pairguard || s.mixer.no_leftover ||
                 s.mixer.no_clamp);
}

TEST(MachineEnv, FloorByItsFirstCharacter) {
    // One letter decides, in either case: "O" and "on" both give 1 through their first character,
    // while "true" gives 0 because 't' is not among the accepted ones.
    const struct {
        const char* value;
        int floor;
    } cases[] = {{"1", 1},    {"Yes", 1}, {"y", 1}, {"on", 1}, {"O", 1},
                 {"true", 0}, {"0", 0},   {"", 0},  {"n", 0}};
    for (const auto& c : cases) {
        // The map is a named variable that outlives s, because floor_text is compared after read
        // has returned.
        const Env env{{"CORVANE_FLOOR", c.value}};
        const MachineSettings s = read(env);
        EXPECT_EQ(s.floor, c.floor) << '"' << c.value << '"';
        ASSERT_NE(s.floor_text, nullptr);
        EXPECT_STREQ(s.floor_text, c.value);
    }
}

// Present, non-empty and not starting with '0' for most; present whatever the value for
// the strict stack check and the VDP's baseline; exactly "off" for the ladder-free model.
TEST(MachineEnv, SwitchesCountAsEachVariableSays) {
    const struct {
        const char* name;
        // A pointer to member lets one loop check a different field for each variable.
        bool MachineSettings::*field;
        bool any_value_counts;
    } switches[] = {
        {"CORVANE_FORCE_INTERP", &MachineSettings::force_interp, false},
        {"CORVANE_AUDIO_SHADOW", &MachineSettings::fm_shadow, false},
        {"CORVANE_INTERLEAVE_IRQ", &MachineSettings::interleave_irq, false},
        {"CORVANE_STRICT_JSR_STACK", &MachineSettings::strict_jsr_stack, true},
        {"CORVANE_VDP_BASELINE", &MachineSettings::vdp_baseline, true},
    };
    for (const auto& sw : switches) {
        for (const char* value : {"1", "yes", "", "0", "0yes"}) {
            // "0yes" tells the two rules apart: its leading '0' leaves force_interp off, yet
            // strict_jsr_stack turns on because the variable is present. The empty string splits
            // them in the same way.
            const bool on = sw.any_value_counts || (value[0] != '\0' && value[0] != '0');
            EXPECT_EQ(read({{sw.name, value}}).*sw.field, on) << sw.name << "=\"" << value << '"';
        }
    }
    const struct {
        const char* name;
        bool MixerToggles::*field;
    } toggles[] = {
        {"CORVANE_MIXER_NO_SPREAD", &MixerToggles::no_spread},
        {"CORVANE_MIXER_NO_PAIRGUARD", &MixerToggles::no_pairguard},
        {"CORVANE_MIXER_NO_LEFTOVER", &MixerToggles::no_leftover},
        {"CORVANE_MIXER_NO_CLAMP", &MixerToggles::no_clamp},
    };
    for (const auto& t : toggles) {
        EXPECT_TRUE(read({{t.name, "yes"}}).mixer.*t.field) << t.name;
        EXPECT_FALSE(read({{t.name, "0"}}).mixer.*t.field) << t.name;
        EXPECT_FALSE(read({{t.name, ""}}).mixer.*t.field) << t.name;
    }
    // The comparison is exact, so a capital letter or a trailing space leaves the ladder model as
    // it was.
    for (const char* value : {"Off", "off ", "", "on"})
        EXPECT_FALSE(read({{"CORVANE_FM_LADDER", value}}).fm_ladder_free) << value;
    EXPECT_TRUE(read({{"CORVANE_FM_LADDER", "off"}}).fm_ladder_free);
}

TEST(MachineEnv, WaitRoutineAndDumpPaths) {
    EXPECT_EQ(read({{"CORVANE_COSIM_WAITVBL_PC", "300"}}).wait_routine_pc, 0x300u);
    // The text is read as hexadecimal without a prefix and cut to 24 bits: 0x1FF0ABC loses its top
    // 1 and becomes 0xFF0ABC. Both "0" and an empty value give 0, the same as unset.
    EXPECT_EQ(read({{"CORVANE_COSIM_WAITVBL_PC", "1FF0ABC"}}).wait_routine_pc, 0xFF0ABCu);
    EXPECT_EQ(read({{"CORVANE_COSIM_WAITVBL_PC", "0"}}).wait_routine_pc, 0u);
    EXPECT_EQ(read({{"CORVANE_COSIM_WAITVBL_PC", ""}}).wait_routine_pc, 0u);
    const Env env{{"CORVANE_AUDIO_WRITEDUMP", "w.txt"}, {"CORVANE_AUDIO_APPLIEDDUMP", "a.txt"}};
    const MachineSettings s = read(env);
    EXPECT_STREQ(s.audio_write_dump, "w.txt");
    EXPECT_STREQ(s.audio_applied_dump, "a.txt");
}

}   // namespace

// The Mods page's rules against a fake provider: order, search, enable/disable all with
// its rollback, failure texts and the integer option's limits and step grid.
#include "headless_ui.h"
#include "launcher_model.h"
#include "launcher_mods_page.h"
#include "launcher_pickers.h"
#include "launcher_profiles.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace headless_ui_test;

namespace {

// State shared by the fake provider's callbacks. The callbacks ignore their context pointer and
// read this one global, so a test arranges a case by filling the vectors and texts, runs a rule or
// a view, and then reads back calls, set and the features' enabled flags. ModsFixture::SetUp
// assigns a fresh value before each test, so nothing carries over.
struct Fake {
    std::vector<ModFeatureInfo> features;
    // fake_option ignores the package and feature ids, so whichever feature is asked about gives
    // this same list.
    std::vector<ModOptionInfo> options;   // every feature's options
    char refuse[96];                      // feature id whose switch fails
    char error[128];
    // A refused switch is recorded here too, because fake_set_enabled appends to this text before
    // it looks at refuse.
    char calls[256];   // "id=flag," in call order
    char set[256];     // "key=value," of set_option in call order
};
Fake fake;

// Builds an option with its numeric members at zero; a test that needs limits, a step, a choice
// count or the read-only mark sets them afterwards. snprintf cuts a text that is too long for its
// field and still terminates it.
ModOptionInfo option(const char* key, const char* label, ModOptionKind kind, const char* value,
                     const char* section = "") {
    ModOptionInfo o{};
    std::snprintf(o.key, sizeof o.key, "%s", key);
    std::snprintf(o.label, sizeof o.label, "%s", label);
    std::snprintf(o.value, sizeof o.value, "%s", value);
    std::snprintf(o.section, sizeof o.section, "%s", section);
    o.kind = kind;
    return o;
}

// The package id is "pkg" for every feature built here, which is why the views show "From pkg" and
// why a tie in group and title is decided by the feature id. option_count stays 0, so the features
// view asks for options only where a test raises it.
ModFeatureInfo feature(const char* id, const char* group, const char* title, int enabled) {
    ModFeatureInfo f{};
    std::snprintf(f.id, sizeof f.id, "%s", id);
    std::snprintf(f.package_id, sizeof f.package_id, "pkg");
    std::snprintf(f.group, sizeof f.group, "%s", group);
    std::snprintf(f.feature_title, sizeof f.feature_title, "%s", title);
    f.enabled = enabled;
    return f;
}

int fake_count(void*) {
    return static_cast<int>(fake.features.size());
}
// Returns 0 for an index outside the vector. A test that overstates feature_count gets a feature
// that cannot be read this way.
int fake_info(void*, int i, ModFeatureInfo* out) {
    if (i < 0 || i >= static_cast<int>(fake.features.size())) return 0;
    *out = fake.features[static_cast<std::size_t>(i)];
    return 1;
}
int fake_option(void*, const char*, const char*, int i, ModOptionInfo* out) {
    if (i < 0 || i >= static_cast<int>(fake.options.size())) return 0;
    *out = fake.options[static_cast<std::size_t>(i)];
    return 1;
}
// Answers for the key "quality" only. The middle choice has an empty label on purpose: a preview
// of "mid" then has to fall back from the label to the value.
int fake_choice(void*, const char*, const char*, const ModOptionInfo* o, int i,
                ModOptionChoice* out) {
    static const char* const values[] = {"low", "mid", "high"};
    static const char* const labels[] = {"Low", "", "High quality"};
    if (std::strcmp(o->key, "quality") != 0 || i < 0 || i > 2) return 0;
    std::snprintf(out->value, sizeof out->value, "%s", values[i]);
    std::snprintf(out->label, sizeof out->label, "%s", labels[i]);
    return 1;
}
// Records the call first, then either refuses it without touching the features or writes the flag
// into the feature with this id. A refused feature therefore keeps its old state, and a rollback
// shows both in calls and in the enabled flags.
int fake_set_enabled(void*, const char*, const char* id, int flag) {
    char call[128];
    std::snprintf(call, sizeof call, "%s=%d,", id, flag);
    // strncat's count leaves out the terminator it adds itself, hence the extra 1 taken from the
    // room left. A record that outgrows the buffer is cut, not written past its end.
    std::strncat(fake.calls, call, sizeof fake.calls - std::strlen(fake.calls) - 1);
    if (std::strcmp(fake.refuse, id) == 0) return 0;
    for (ModFeatureInfo& f : fake.features)
        if (std::strcmp(f.id, id) == 0) f.enabled = flag;
    return 1;
}
int fake_set_option(void*, const char*, const char*, const ModOptionInfo* o, const char* value) {
    // Held before the loop below, which reuses the name o for the fake's own entries and so hides
    // the caller's option.
    const char* key = o->key;
    char call[256];
    std::snprintf(call, sizeof call, "%s=%s,", key, value);
    std::strncat(fake.set, call, sizeof fake.set - std::strlen(fake.set) - 1);
    // The key "locked" stands for a provider that refuses a value: the attempt is already in set,
    // but the stored option keeps its old text.
    if (std::strcmp(key, "locked") == 0) return 0;
    for (ModOptionInfo& o : fake.options)
        if (std::strcmp(o.key, key) == 0) std::snprintf(o.value, sizeof o.value, "%s", value);
    return 1;
}
const char* fake_error(void*) {
    return fake.error;
}

void put(char* out, std::size_t size, const char* text) {
    std::snprintf(out, size, "%s", text);
}

// Gives each test a model of its own and a provider with the feature and option slots filled.
// ModsUi builds on it for the tests that draw.
struct ModsFixture : ::testing::Test {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    ModProvider p{};
    void SetUp() override {
        fake = Fake{};
        p.feature_count = fake_count;
        p.feature_info = fake_info;
        p.option_info = fake_option;
        p.option_choice = fake_choice;
        p.set_feature_enabled = fake_set_enabled;
        p.set_option = fake_set_option;
        p.last_error = fake_error;
        // The model holds a pointer to p, not a copy. A test can therefore clear or replace a slot
        // in p after SetUp and the page rules see the change on their next call.
        m->mod_provider = &p;
    }
};

TEST_F(ModsFixture, DisableAllRollsBackNewestFirstAndKeepsTheProviderError) {
    fake.features = {feature("a", "", "A", 1), feature("b", "", "B", 0), feature("c", "", "C", 1),
                     feature("d", "", "D", 1)};
    put(fake.refuse, sizeof fake.refuse, "d");
    put(fake.error, sizeof fake.error, "d is locked");
    // Trace: a goes off, b is skipped because it is already off, c goes off, and d is recorded but
    // refused. The two changes made so far are then undone from the last to the first, c=1 and
    // a=1. d needs no undo since its switch did not happen.
    EXPECT_FALSE(mods_set_all_features(m.get(), false));
    EXPECT_STREQ(fake.calls, "a=0,c=0,d=0,c=1,a=1,")
        << "b was already off; c and a go back, newest first";
    EXPECT_EQ(fake.features[0].enabled, 1);
    EXPECT_EQ(fake.features[2].enabled, 1);
    EXPECT_STREQ(m->mods_status, "d is locked");

    // The rollback left a, c and d on, so the same call fails at d once more, this time with an
    // empty provider text, which selects the general message.
    fake.error[0] = '\0';
    EXPECT_FALSE(mods_set_all_features(m.get(), false));
    EXPECT_STREQ(m->mods_status, "The mod operation failed.") << "no provider text";

    fake.refuse[0] = '\0';
    // The second failing run appended its own switches and rollback, so the record is emptied
    // before the next exact comparison.
    fake.calls[0] = '\0';
    // With d no longer refusing, b is the one feature still off, so enabling all takes a single
    // call.
    EXPECT_TRUE(mods_set_all_features(m.get(), true));
    EXPECT_STREQ(fake.calls, "b=1,");
    EXPECT_STREQ(m->mods_status, "All mod features enabled. Changes apply on PLAY.");
    // With no features there is nothing to switch, and that counts as success with the usual
    // status text.
    fake.features.clear();
    EXPECT_TRUE(mods_set_all_features(m.get(), false));
    EXPECT_STREQ(m->mods_status, "All mod features disabled. Changes apply on PLAY.");

    p.set_feature_enabled = nullptr;
    EXPECT_FALSE(mods_set_all_features(m.get(), true)) << "a missing slot does nothing";
}

// Feature "a" is off and could be switched, yet no call is recorded. This pins the order inside
// mods_set_all_features: the whole list is read before the first switch, so an unreadable entry
// needs no rollback.
TEST_F(ModsFixture, AFeatureThatCannotBeReadStopsEnableAllBeforeAnyChange) {
    fake.features = {feature("a", "", "A", 0)};
    // Claims two features while the vector holds one, so fake_info returns 0 for index 1.
    p.feature_count = [](void*) { return 2; };
    EXPECT_FALSE(mods_set_all_features(m.get(), true));
    EXPECT_STREQ(fake.calls, "");
    EXPECT_STREQ(m->mods_status, "The mod operation failed.");
}

// Expected order: the ungrouped Alpha (x) and Zeta (y) come first, then the two "Wide" entries of
// Presentation. Those tie in group, title and package, so their ids decide and b precedes z
// although z was listed first.
TEST(ModsRules, SortPutsTheEmptyGroupFirstThenTitleThenIds) {
    std::vector<ModFeatureInfo> v = {feature("z", "Presentation", "Wide", 0),
                                     feature("y", "", "Zeta", 0), feature("x", "", "Alpha", 0),
                                     feature("b", "Presentation", "Wide", 0)};
    std::stable_sort(v.begin(), v.end(), mods_feature_less);
    const char* order[] = {"x", "y", "b", "z"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(v[static_cast<std::size_t>(i)].id, order[i]);
    // The group of hi begins with byte 0xC3, which is 195 unsigned and above 'z' (122). Where char
    // is signed the same byte is negative, and a plain char comparison would put hi first.
    ModFeatureInfo hi = feature("h", "\xc3\xa9", "T", 0), lo = feature("l", "z", "T", 0);
    EXPECT_TRUE(mods_feature_less(lo, hi)) << "bytes compare unsigned";
}

// The query is looked up in one text made of the fields with a blank between them. "n widescreen"
// matches because it runs from the end of "Presentation" into the next field. The query is not
// trimmed: "widescreen" followed by two blanks finds nothing. An empty query matches.
TEST(ModsRules, SearchIsCaseBlindOverTheJoinedFields) {
    ModFeatureInfo f = feature("widescreen", "Presentation", "widescreen", 1);
    std::snprintf(f.state, sizeof f.state, "Enabled (experimental)");
    struct Case {
        const char* query;
        bool match;
    } cases[] = {
        {"", true},    {"WIDE", true},         {"presentation", true}, {"EXPERIMENTAL", true},
        {"pkg", true}, {"n widescreen", true}, {"nothing", false},     {"widescreen  ", false}};
    for (const Case& c : cases) EXPECT_EQ(mods_feature_matches(c.query, f), c.match) << c.query;
    ModPackageInfo p{};
    std::snprintf(p.title, sizeof p.title, "Widescreen");
    std::snprintf(p.author, sizeof p.author, "Corvaneport developers");
    EXPECT_TRUE(mods_package_matches("DEVELOPERS", p));
    EXPECT_FALSE(mods_package_matches("licence", p));
}

// The typed text is parsed with the minimum as its fallback, then limited to the range and moved
// down to minimum + k * step. 50 is 40 above the minimum, which holds 5 whole steps of 7, so it
// becomes 45. 200 is first limited to 100 and then becomes 10 + 12 * 7 = 94. "12x" and the
// 20-digit number do not parse, so both give 10; the latter is not treated as a very large value.
TEST(ModsRules, IntegerOptionLimitsAndStepGrid) {
    ModOptionInfo o{};
    o.minimum = 10;
    o.maximum = 100;
    o.step = 7;
    struct Case {
        const char* text;
        std::int64_t committed;
    } cases[] = {{"50", 45}, {"200", 94}, {"abc", 10},
                 {"", 10},   {"10", 10},  {"17", 17},
                 {"-5", 10}, {"12x", 10}, {"99999999999999999999", 10}};
    for (const Case& c : cases)
        EXPECT_EQ(mods_integer_commit(mods_integer_parse(c.text, o.minimum), o), c.committed)
            << c.text;
    o.step = 0;
    EXPECT_EQ(mods_integer_commit(55, o), 55) << "a step below 1 counts as 1";
    // The distance between these limits does not fit a signed 64-bit integer, so the offset from
    // the minimum has to be worked out unsigned.
    o.minimum = INT64_MIN;
    o.maximum = INT64_MAX;
    o.step = 4;
    // max - min is 2^64 - 1, which leaves 3 over a step of 4.
    EXPECT_EQ(mods_integer_commit(INT64_MAX, o), INT64_MAX - 3) << "no overflow over the range";
    // An offset of zero is already on the grid, so the lowest value stays as it is.
    EXPECT_EQ(mods_integer_commit(INT64_MIN, o), INT64_MIN);
}

// mods_report_failure takes the provider's last error as the status. A provider without the
// last_error slot gives the general message, as an empty text does.
TEST_F(ModsFixture, FailureTextComesFromTheProvider) {
    put(fake.error, sizeof fake.error, "Unable to save widescreen settings.ini");
    mods_report_failure(m.get());
    EXPECT_STREQ(m->mods_status, "Unable to save widescreen settings.ini");
    p.last_error = nullptr;
    mods_report_failure(m.get());
    EXPECT_STREQ(m->mods_status, "The mod operation failed.");
}

// ---- The views on a headless UI context ---------------------------------------------------

// Each frame draws into one window over the whole display and returns the text ImGui
// logged (labels, headers, selectables, field contents) in drawing order. Mouse input is
// set before the frame that sees it.
struct ModsUi : ModsFixture {
    LauncherTheme theme{};
    void SetUp() override {
        // GoogleTest calls the most derived SetUp, so the base one has to be called here or the
        // model would have no provider.
        ModsFixture::SetUp();
        theme_for_system(&theme, "corvane");
        headless_context(1000, 700);
    }
    void TearDown() override { ImGui::DestroyContext(); }
    // Logging starts after Begin, so the returned text holds what draw put into the window. ImGui
    // takes its input in NewFrame; a caller that changes the mouse does so before calling this.
    template <typename Draw> std::string frame(Draw draw) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        // The buffer is emptied first so that text from an earlier frame cannot satisfy a search.
        // Depth 0 on the next line keeps the logging from opening tree nodes by itself.
        GImGui->LogBuffer.clear();
        ImGui::LogToBuffer(0);
        draw();
        // Copied before LogFinish, which clears ImGui's log buffer.
        std::string text = GImGui->LogBuffer.c_str();
        ImGui::LogFinish();
        ImGui::End();
        ImGui::Render();
        return text;
    }
    std::string features() {
        return frame([&] { mods_features_view(m.get(), &theme); });
    }
    // A left click at `at`: one frame hovering, one pressed, one released.
    void click(ImVec2 at, const std::function<void()>& draw) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        frame(draw);
        io.MouseDown[0] = true;
        frame(draw);
        // An ordinary ImGui button reports its click when the mouse is released over the item that
        // was pressed, so press and release need separate frames and the action usually happens in
        // the frame after this line.
        io.MouseDown[0] = false;
        frame(draw);
    }
};

// True when every piece occurs in `text`, each after the one before.
bool in_order(const std::string& text, std::initializer_list<const char*> pieces) {
    std::size_t at = 0;
    for (const char* p : pieces) {
        at = text.find(p, at);
        if (at == std::string::npos) return false;
        // Moves past the piece just found, so a text listed twice has to occur twice. The tests
        // use this to tell a name in the list from the same name in the detail below it.
        at += std::strlen(p);
    }
    return true;
}

// The provider lists Wide, Zeta, Echo, Alpha; the page sorts them by group and title and shows the
// empty group as "General". The selection, however, is an index in the provider's order, so index
// 0 is Wide even though Wide is drawn last.
TEST_F(ModsUi, FeaturesAreGroupedAndSortedUnderHeaders) {
    fake.features = {feature("a", "Presentation", "Wide", 1), feature("b", "", "Zeta", 0),
                     feature("c", "Audio", "Echo", 0), feature("d", "", "Alpha", 0)};
    const std::string text = features();
    EXPECT_TRUE(
        in_order(text, {"General", "Alpha", "Zeta", "Audio", "Echo", "Presentation", "Wide"}))
        << text;
    EXPECT_EQ(text.find("General", text.find("General") + 1), std::string::npos)
        << "one header per run of the same group";
    // The selected feature's detail follows the list: feature 0 is "Wide".
    EXPECT_TRUE(in_order(text, {"Wide", "Wide", "Presentation", "From pkg"})) << text;
}

TEST_F(ModsUi, SearchSelectionAndEmptyLists) {
    fake.features = {feature("a", "Presentation", "Wide", 1), feature("b", "", "Zeta", 0),
                     feature("c", "Audio", "Echo", 0)};
    // Echo and its header Audio must both be gone: a group without a match leaves no header
    // behind. Wide is not checked because it is the selected feature, and its name may come from
    // the detail.
    put(m->mods_search, sizeof m->mods_search, "ZETA");
    std::string text = features();
    EXPECT_NE(text.find("Zeta"), std::string::npos);
    EXPECT_EQ(text.find("Echo"), std::string::npos);
    EXPECT_EQ(text.find("Audio"), std::string::npos);
    put(m->mods_search, sizeof m->mods_search, "no such thing");
    text = features();
    EXPECT_NE(text.find("No matching features."), std::string::npos);
    m->mods_search[0] = '\0';

    // Past the end of three features. Drawing writes the corrected index back to the model, here
    // 2, and the detail then belongs to Echo.
    m->mods_selected_feature = 9;
    text = features();
    EXPECT_EQ(m->mods_selected_feature, 2) << "pulled back to the last feature";
    EXPECT_TRUE(in_order(text, {"Echo", "Echo", "Audio", "From pkg"})) << text;

    // An empty provider gives other texts than a search without a match, and the selection returns
    // to 0.
    fake.features.clear();
    text = features();
    EXPECT_EQ(m->mods_selected_feature, 0);
    EXPECT_NE(text.find("No mod features installed."), std::string::npos);
    EXPECT_NE(text.find("Install or select a feature to configure it."), std::string::npos);
}

// With the five feature operations the page opens with the two view buttons on one line
// and a separator under them, before the features view's first group header.
TEST_F(ModsUi, TheViewButtonsStandAboveASeparator) {
    fake.features = {feature("a", "", "Wide", 1)};
    const std::string text = frame([&] { mods_page(m.get(), &theme); });
    const std::size_t buttons = text.find("Installed packages");
    const std::size_t header = text.find("General");
    ASSERT_NE(buttons, std::string::npos) << text;
    ASSERT_NE(header, std::string::npos) << text;
    // ImGui logs a separator as a row of dashes, so dashes between the second button's label and
    // the first group header prove the line stands there.
    EXPECT_NE(text.substr(buttons, header - buttons).find("----"), std::string::npos) << text;
}

TEST_F(ModsUi, OptionSectionsAndChoicePreviews) {
    fake.features = {feature("a", "", "Wide", 1)};
    fake.options = {option("q1", "First choice", mod_option_choice, "high"),
                    option("q2", "Second", mod_option_choice, "mid"),
                    option("s", "Smooth", mod_option_switch, "true", "Look"),
                    option("q3", "Third", mod_option_choice, "other", "Look"),
                    option("q4", "Fourth", mod_option_choice, "low")};
    for (ModOptionInfo& o : fake.options) {
        // The options are built with distinct keys, but fake_choice answers for "quality" alone,
        // so the loop gives them all that key. The switch at index 2 gets its own key back after
        // the loop.
        std::snprintf(o.key, sizeof o.key, "%s", "quality");   // the fake's choices
        o.choice_count = 3;
    }
    std::snprintf(fake.options[2].key, sizeof fake.options[2].key, "%s", "s");
    // The view asks for as many options as the feature states, so without this count none of them
    // would be drawn.
    fake.features[0].option_count = static_cast<int>(fake.options.size());
    const std::string text = features();
    // A heading comes with each change of section: none before the first, unnamed, one;
    // "Configuration" when an unnamed one follows a named one. A choice shows its label,
    // the value when the label is empty, and the value itself when no choice has it.
    EXPECT_TRUE(in_order(text, {"First choice", "High quality", "Second", "mid", "Look", "Smooth",
                                "Third", "other", "Configuration", "Fourth", "Low"}))
        << text;
    // in_order has already found the heading once; equal first and last positions mean there is no
    // second one.
    EXPECT_EQ(text.find("Configuration"), text.rfind("Configuration")) << text;
}

// Draws the two rows directly, without the page around them, and notes where each begins so that
// the clicks can be aimed at them.
TEST_F(ModsUi, SwitchRowsApplyAndReadOnlyRowsDoNot) {
    fake.options = {option("sw", "Smooth", mod_option_switch, "true"),
                    option("ro", "Fixed", mod_option_switch, "true")};
    fake.options[1].read_only = 1;
    const ModFeatureInfo f = feature("a", "", "Wide", 1);
    ImVec2 start[2];
    const auto draw = [&] {
        for (int i = 0; i < 2; ++i) {
            start[i] = ImGui::GetCursorScreenPos();
            mods_feature_option_row(m.get(), f, fake.options[static_cast<std::size_t>(i)]);
        }
    };
    frame(draw);
    const float h = ImGui::GetFrameHeight();
    // The switch is a square one frame height wide at the row's start, so half that height in both
    // directions hits its middle. Its value "true" is sent to the provider as "false".
    click(ImVec2(start[0].x + h / 2, start[0].y + h / 2), draw);
    EXPECT_STREQ(fake.set, "sw=false,");
    click(ImVec2(start[1].x + h / 2, start[1].y + h / 2), draw);
    EXPECT_STREQ(fake.set, "sw=false,") << "a read-only option is never applied";
    // A provider that refuses the value: the status says so.
    fake.options[0] = option("locked", "Locked", mod_option_switch, "true");
    // The fake refuses the key "locked", and its error text is empty, so the general message
    // becomes the status.
    click(ImVec2(start[0].x + h / 2, start[0].y + h / 2), draw);
    EXPECT_STREQ(m->mods_status, "The mod operation failed.");
}

TEST_F(ModsUi, IntegerFieldStepsAlongTheGridWithinTheRange) {
    fake.options = {option("count", "Count", mod_option_integer, "50")};
    // A reference to the entry that fake_set_option rewrites. Each click therefore starts from the
    // value the previous one stored, and put() below changes what the next frame draws.
    ModOptionInfo& o = fake.options[0];
    o.minimum = 10;
    o.maximum = 100;
    o.step = 7;
    const ModFeatureInfo f = feature("a", "", "Wide", 1);
    ImVec2 start;
    const auto draw = [&] {
        start = ImGui::GetCursorScreenPos();
        mods_feature_option_row(m.get(), f, fake.options[0]);
    };
    std::string text = frame(draw);
    EXPECT_TRUE(in_order(text, {"Count", "50"})) << text;
    const float button = ImGui::GetFrameHeight();
    const float gap = ImGui::GetStyle().ItemInnerSpacing.x;
    // The field starts 260 from the window's left edge (0); its two buttons end the 230 px.
    const float minus = 260 + 230 - 2 * button - gap;
    const ImVec2 minus_at(minus + button / 2, start.y + button / 2);
    const ImVec2 plus_at(minus + button + gap + button / 2, start.y + button / 2);
    click(plus_at, draw);
    EXPECT_STREQ(fake.set, "count=52,") << "57 moves down to the grid from 10";
    // From 52 one step down is 45, which lies on the grid (10 + 5 * 7) and is kept.
    click(minus_at, draw);
    EXPECT_STREQ(fake.set, "count=52,count=45,");
    put(o.value, sizeof o.value, "100");
    // 100 + 7 is limited to 100, which is 90 above the minimum; 12 whole steps of 7 give 94. A
    // plus click can thus lower a value that was off the grid.
    click(plus_at, draw);
    EXPECT_STREQ(fake.set, "count=52,count=45,count=94,") << "limited to 100, then the grid";
    put(o.value, sizeof o.value, "abc");
    text = frame(draw);
    EXPECT_TRUE(in_order(text, {"Count", "10"})) << "a text that does not parse shows min";
}

// A provider with package slots alone leaves no features view, so mods_page moves the model to
// view 1 and draws no "Features" button. The package's name appears twice, in the list and in its
// detail. q names no package_ext, and the install button then reads ".orxmod".
TEST_F(ModsUi, WithoutFeatureSlotsOnlyThePackagesViewWithEnableAndOptions) {
    ModProvider q{};
    q.package_count = [](void*) { return 1; };
    q.package_info = [](void*, int i, ModPackageInfo* out) {
        if (i != 0) return 0;
        std::snprintf(out->id, sizeof out->id, "pkg");
        std::snprintf(out->title, sizeof out->title, "Sharper");
        std::snprintf(out->version, sizeof out->version, "2.1");
        out->option_count = 2;
        return 1;
    };
    q.package_option_info = [](void*, const ModPackageInfo*, int i, ModOptionInfo* out) {
        // The named section comes first and the unnamed one second, so the page has to draw a
        // heading for the unnamed one. In this view that heading is "General", where the features
        // view says "Configuration".
        if (i == 0) *out = option("gain", "Gain", mod_option_switch, "false", "Audio");
        if (i == 1) *out = option("wide", "Wide", mod_option_switch, "true");
        return i == 0 || i == 1 ? 1 : 0;
    };
    m->mod_provider = &q;
    const std::string text = frame([&] { mods_page(m.get(), &theme); });
    EXPECT_EQ(m->mods_view, 1);
    EXPECT_EQ(text.find("Features"), std::string::npos) << text;
    EXPECT_TRUE(in_order(text, {"Install .orxmod", "Sharper", "2.1", "[disabled]", "Sharper",
                                "Enabled", "Audio", "Gain", "General", "Wide"}))
        << text;

    // A search shows only the options whose label, help or section holds it (the list
    // has no match, the detail still shows the selected package).
    put(m->mods_search, sizeof m->mods_search, "audio");
    const std::string found = frame([&] { mods_page(m.get(), &theme); });
    EXPECT_NE(found.find("Gain"), std::string::npos) << found;
    EXPECT_EQ(found.find("Wide"), std::string::npos) << found;
    EXPECT_NE(found.find("No matching packages."), std::string::npos) << found;
}

// Empty pieces are dropped, wherever the extra commas stand, and a null list gives no patterns.
// Blanks belong to the pattern, so " *.cue" keeps its leading one.
TEST(ModsRules, OwnerFilePatternsSplitAtCommasWithoutTrimming) {
    using V = std::vector<std::string>;
    EXPECT_EQ(mods_split_patterns("*.bin,*.cue"), (V{"*.bin", "*.cue"}));
    EXPECT_EQ(mods_split_patterns(",*.bin,,*.iso,"), (V{"*.bin", "*.iso"}));
    EXPECT_EQ(mods_split_patterns(" *.bin, *.cue"), (V{" *.bin", " *.cue"}));
    EXPECT_TRUE(mods_split_patterns(",,").empty());
    EXPECT_TRUE(mods_split_patterns("").empty());
    EXPECT_TRUE(mods_split_patterns(nullptr).empty());
}

// Two owner files of the first feature: one chosen and verified, one not chosen.
int owner_count(void*, const char* package_id, const ModFeatureInfo* f) {
    return std::strcmp(package_id, "pkg") == 0 && std::strcmp(f->id, "a") == 0 ? 2 : 0;
}
// The second file gets an id and a label and leaves the other members as the caller passed them;
// the page shows it as "Not selected".
int owner_info(void*, const char*, const ModFeatureInfo*, int i, ModOwnerFileInfo* out) {
    if (i < 0 || i > 1) return 0;
    std::snprintf(out->id, sizeof out->id, "%s", i == 0 ? "one" : "two");
    std::snprintf(out->label, sizeof out->label, "%s", i == 0 ? "First disc" : "Second disc");
    if (i == 0) {
        std::snprintf(out->description, sizeof out->description, "%s", "Track one.");
        std::snprintf(out->path, sizeof out->path, "%s", "/discs/first.bin");
        std::snprintf(out->status, sizeof out->status, "%s", "Verified");
        out->verified = 1;
    }
    return 1;
}
// The test does not choose a file; this slot's presence is what makes the page show the section.
int owner_set(void*, const char*, const ModFeatureInfo*, const ModOwnerFileInfo*, const char*) {
    return 1;
}

// The page asks for count, info and set together: with two of the three slots the whole section
// stays hidden. Once shown, a chosen file appears by its name alone.
TEST_F(ModsUi, RequiredOwnerFilesNeedAllThreeSlots) {
    fake.features = {feature("a", "", "A", 1)};
    p.owner_file_count = owner_count;
    p.owner_file_info = owner_info;
    const std::string without = features();
    EXPECT_EQ(without.find("Required owner files"), std::string::npos) << "no set slot";
    p.set_owner_file = owner_set;
    const std::string text = features();
    EXPECT_TRUE(
        in_order(text, {"Required owner files", "First disc", "Track one.", "Verified", "first.bin",
                        "Change file", "Second disc", "Not selected", "Select file"}))
        << text;
    EXPECT_EQ(text.find("/discs/first.bin"), std::string::npos) << "the full path is a tooltip";
}

// A global, because install_package is a plain function pointer and its lambda can capture
// nothing.
std::string installed;

// Without zenity or kdialog, "Install" opens the built-in browser, whose pick reaches the
// provider as the desktop dialog's would.
TEST_F(ModsUi, WithoutADesktopDialogInstallUsesTheBuiltInBrowser) {
    const char* const old_path = std::getenv("PATH");
    // Copied at once, since setenv may invalidate the pointer that getenv returned.
    const std::string saved = old_path ? old_path : "";
    setenv("PATH", "/nonexistent", 1);
    fake.features = {feature("a", "", "A", 1)};
    // The extension goes into the button's label and, with a star before it, into the pattern the
    // browser filters by.
    p.package_ext = ".cormod";
    p.install_package = [](void*, const char* path) {
        installed = path;
        return 1;
    };
    installed.clear();
    // "Install .cormod" is the view's first item, at the window's top-left padding.
    const auto draw = [&] { mods_features_view(m.get(), &theme); };
    frame(draw);
    click(ImVec2(20, 14), draw);
    PickerRequest& r = picker_request;
    ASSERT_TRUE(r.open) << "the built-in browser opens";
    EXPECT_EQ(r.kind, picker_kind_caller);
    EXPECT_STREQ(r.title, "Install Mod Package");
    EXPECT_EQ(r.patterns, std::vector<std::string>{"*.cormod"});
    // Plays the part of the user's pick. The request carries the callback together with its
    // context, slot and item, and calling it with a path has to end in the provider's
    // install_package.
    r.back.hand(r.back.context, m.get(), r.back.slot, r.back.item, "/mods/wide.cormod");
    EXPECT_EQ(installed, "/mods/wide.cormod");
    EXPECT_STREQ(m->mods_status, "Package installed. Changes apply when you press PLAY.");

    // The request is a global and is still open here, so it is reset to keep it out of later
    // tests.
    picker_request = PickerRequest{};
    setenv("PATH", saved.c_str(), 1);
}

}   // namespace

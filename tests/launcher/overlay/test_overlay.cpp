// The in-game settings overlay: menu building from the item mask and the host's extras,
// navigation, value changes through the callbacks, and the software renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "launcher_profiles.h"
#include "overlay.h"

namespace {

// The menu lives for the rest of the run; keep every one reachable (in a plain array,
// which no exit-time destructor empties) so leak checkers see them as held, as the host
// holds its own.
Overlay* held_menus[256];
int held_count = 0;

Overlay* create(const OverlayHostDesc& d) {
    Overlay* m = overlay_create(&d);
    if (m && held_count < 256) held_menus[held_count++] = m;
    return m;
}

// A host whose settings are a map by key, recording every callback.
struct FakeHost {
    std::map<std::string, std::int32_t> values;
    std::map<std::string, bool> locked;
    bool refuse_set = false;
    int saves = 0;
    std::vector<int> open_close;
    std::vector<std::string> actions;
    std::vector<std::string> reads;
    const char* text = nullptr;
};

FakeHost& host_of(void* c) {
    return *static_cast<FakeHost*>(c);
}
int fake_get(void* c, const OverlayItem* item, std::int32_t* out) {
    FakeHost& h = host_of(c);
    h.reads.push_back(item->key ? item->key : "");
    auto it = h.values.find(item->key ? item->key : "");
    if (it == h.values.end()) return 0;
    *out = it->second;
    return 1;
}
int fake_set(void* c, const OverlayItem* item, std::int32_t v) {
    FakeHost& h = host_of(c);
    if (h.refuse_set) return 0;
    h.values[item->key] = v;
    return 1;
}
int fake_action(void* c, const OverlayItem* item) {
    host_of(c).actions.push_back(item->key);
    return 1;
}
int fake_enabled(void* c, const OverlayItem* item) {
    return host_of(c).locked[item->key] ? 0 : 1;
}
void fake_save(void* c) {
    ++host_of(c).saves;
}
void fake_open_close(void* c, int open) {
    host_of(c).open_close.push_back(open);
}
int fake_text(void* c, const OverlayItem*, char* buf, std::size_t size) {
    const char* t = host_of(c).text;
    if (!t) return 0;
    std::snprintf(buf, size, "%s", t);
    return 1;
}

const char* const aspect_labels[4] = {"Adaptive", "16:9", "21:9", "32:9"};
const OverlayItem host_extras[2] = {
    {"mods.widescreen.enabled", "Mods", "Widescreen",
     "Opt-in custom scene renderer with expanded objects and screen-anchored HUD.",
     overlay_item_toggle, 0, 1, 1, nullptr, 0},
    {"mods.widescreen.aspect", "Mods", "Aspect ratio",
     "Adaptive follows the whole window without a 32:9 cap.", overlay_item_choice, 0, 3, 1,
     aspect_labels, 0},
};

// The descriptor as this program's host fills it.
OverlayHostDesc host_desc(FakeHost* h) {
    OverlayHostDesc d{};
    d.title = "Pelko the Burrower";
    d.subtitle = "Corvane runtime settings";
    d.context = h;
    d.get_value = fake_get;
    d.set_value = fake_set;
    d.run_action = fake_action;
    d.save = fake_save;
    d.on_open_close = fake_open_close;
    d.system_id = "corvane";
    d.item_flags = 0x1823;
    d.view_mode_flags = 7;
    d.extra_items = host_extras;
    d.extra_item_count = 2;
    return d;
}

std::vector<std::string> group_names(const Overlay* m) {
    std::vector<std::string> out;
    for (std::uint64_t g = 0; g < m->group_count; ++g) out.push_back(m->groups[g]);
    return out;
}
std::vector<std::string> group_labels(const Overlay* m, std::uint64_t g) {
    std::vector<std::string> out;
    for (std::uint64_t i = 0; i < overlay_group_size(m, g); ++i)
        out.push_back(overlay_find_item(m, g, i)->label);
    return out;
}

// Selects the item with `key` at the item level.
void select_key(Overlay* m, const char* key) {
    for (std::uint64_t g = 0; g < m->group_count; ++g)
        for (std::uint64_t i = 0; i < overlay_group_size(m, g); ++i)
            if (std::strcmp(overlay_find_item(m, g, i)->key, key) == 0) {
                m->open = 1;
                m->in_items = 1;
                m->selected_group = g;
                m->selected_item = i;
                return;
            }
    FAIL() << "no item " << key;
}

// ---- Building -------------------------------------------------------------------------------

TEST(OverlayBuild, NoMenuWithoutItems) {
    FakeHost h;
    EXPECT_EQ(overlay_create(nullptr), nullptr);
    OverlayHostDesc d = host_desc(&h);
    d.item_flags = 0;
    d.extra_item_count = 0;
    EXPECT_EQ(overlay_create(&d), nullptr);
    d.item_flags = 0xFFFF0000u;   // bits above 15 add no item of their own
    EXPECT_EQ(overlay_create(&d), nullptr);
    EXPECT_EQ(overlay_build(&d, nullptr, 3), nullptr);
    // An extra-item count that no allocation could hold fails like a failed allocation.
    d = host_desc(&h);
    d.extra_item_count = UINT64_MAX;
    EXPECT_EQ(overlay_create(&d), nullptr);
}

TEST(OverlayBuild, HostMaskAndExtras) {
    FakeHost h;
    Overlay* m = create(host_desc(&h));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->item_count, 7u);
    EXPECT_EQ(group_names(m),
              (std::vector<std::string>{"Display", "Graphics", "Audio", "System", "Mods"}));
    EXPECT_EQ(group_labels(m, 0), (std::vector<std::string>{"Fullscreen", "Window scale"}));
    EXPECT_EQ(group_labels(m, 1), (std::vector<std::string>{"Linear filter"}));
    EXPECT_EQ(group_labels(m, 2), (std::vector<std::string>{"Volume"}));
    EXPECT_EQ(group_labels(m, 3), (std::vector<std::string>{"Resume game"}));
    EXPECT_EQ(group_labels(m, 4), (std::vector<std::string>{"Widescreen", "Aspect ratio"}));
    const OverlayItem* scale = overlay_find_item(m, 0, 1);
    EXPECT_EQ(scale->kind, overlay_item_range);
    EXPECT_EQ(scale->minimum, 1);
    EXPECT_EQ(scale->maximum, 8);   // window_scale_max 0 gives 1-8
    const OverlayItem* vol = overlay_find_item(m, 2, 0);
    EXPECT_EQ(vol->minimum, 0);
    EXPECT_EQ(vol->maximum, 100);
    EXPECT_EQ(vol->step, 5);
    EXPECT_STREQ(vol->help, "Set the in-game mixer volume.");
    // Extras are copied as records, strings borrowed.
    EXPECT_EQ(overlay_find_item(m, 4, 1)->choices, aspect_labels);
    EXPECT_EQ(overlay_find_item(m, 4, 2), nullptr);
    EXPECT_EQ(overlay_find_item(m, 5, 0), nullptr);
    EXPECT_EQ(overlay_group_size(m, 5), 0u);
    EXPECT_STREQ(m->title, "Pelko the Burrower");
    EXPECT_EQ(m->open, 0);
}

TEST(OverlayBuild, EveryBuiltInBitInOrder) {
    FakeHost h;
    OverlayHostDesc d = host_desc(&h);
    d.item_flags = 0xFFFF;
    d.extra_item_count = 0;
    d.window_scale_max = 4;
    d.resolution_scale_max = -3;
    Overlay* m = create(d);
    ASSERT_NE(m, nullptr);
    const char* keys[16] = {"display.fullscreen",
                            "display.window_scale",
                            "display.view_mode",
                            "display.widescreen_hud",
                            "graphics.integer_scale",
                            "graphics.linear_filter",
                            "graphics.texture_filter",
                            "graphics.resolution_scale",
                            "graphics.color_correction",
                            "graphics.lcd_ghosting",
                            "audio.enabled",
                            "audio.volume",
                            "system.resume",
                            "system.save_state",
                            "system.load_state",
                            "system.reset"};
    ASSERT_EQ(m->item_count, 16u);
    for (int i = 0; i < 16; ++i) EXPECT_STREQ(m->items[i].key, keys[i]) << i;
    EXPECT_EQ(m->items[1].maximum, 4);
    EXPECT_EQ(m->items[7].maximum, 8);
    EXPECT_EQ(group_names(m), (std::vector<std::string>{"Display", "Graphics", "Audio", "System"}));
    // View mode with flags 7: three entries with explicit values 0, 1, 2.
    const OverlayItem& view = m->items[2];
    ASSERT_EQ(view.choice_count, 3);
    ASSERT_NE(view.choice_values, nullptr);
    EXPECT_STREQ(view.choices[0], "Native");
    EXPECT_STREQ(view.choices[1], "16:9 fixed");
    EXPECT_STREQ(view.choices[2], "Adaptive");
    EXPECT_EQ(view.choice_values[2], 2);
}

TEST(OverlayBuild, ViewModeListFromFlagsAndLabels) {
    FakeHost h;
    OverlayHostDesc d = host_desc(&h);
    d.item_flags = 0x4;
    d.extra_item_count = 0;
    d.view_mode_flags = 4;   // native and adaptive only
    d.view_mode_labels[0] = "Original";
    Overlay* m = create(d);
    ASSERT_NE(m, nullptr);
    const OverlayItem& view = m->items[0];
    ASSERT_EQ(view.choice_count, 2);
    EXPECT_STREQ(view.choices[0], "Original");
    EXPECT_STREQ(view.choices[1], "Adaptive");
    EXPECT_EQ(view.choice_values[0], 0);
    EXPECT_EQ(view.choice_values[1], 2);
    d.view_mode_flags = 0;
    m = create(d);
    EXPECT_EQ(m->items[0].choice_count, 1);
}

TEST(OverlayBuild, EmptyOrNullGroupIsSettings) {
    const OverlayItem extras[3] = {
        {"a", nullptr, "A", "", overlay_item_toggle, 0, 1, 1, nullptr, 0},
        {"b", "Mods", "B", "", overlay_item_toggle, 0, 1, 1, nullptr, 0},
        {"c", "", "C", "", overlay_item_toggle, 0, 1, 1, nullptr, 0},
    };
    FakeHost h;
    OverlayHostDesc d = host_desc(&h);
    d.item_flags = 0x10000;   // enlarges the array only
    d.extra_items = extras;
    d.extra_item_count = 3;
    Overlay* m = create(d);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->item_count, 3u);
    EXPECT_EQ(group_names(m), (std::vector<std::string>{"Settings", "Mods"}));
    EXPECT_EQ(group_labels(m, 0), (std::vector<std::string>{"A", "C"}));
}

// ---- Input ----------------------------------------------------------------------------------

// One event and the state it must leave: (action, pressed, repeat) -> result, open,
// in_items, selected group, selected item, open/close notifications so far.
struct InputCase {
    const char* name;
    int action, pressed, repeat;
    int result, open, in_items;
    std::uint64_t group, item;
    std::vector<int> notes;
};

TEST(OverlayInput, StateMachine) {
    FakeHost h;
    Overlay* m = create(host_desc(&h));
    ASSERT_NE(m, nullptr);
    const InputCase cases[] = {
        {"closed: down ignored", 3, 1, 0, 0, 0, 0, 0, 0, {}},
        {"closed: back ignored", 1, 1, 0, 0, 0, 0, 0, 0, {}},
        {"closed: repeated toggle ignored", 0, 1, 1, 0, 0, 0, 0, 0, {}},
        {"closed: toggle release ignored", 0, 0, 0, 0, 0, 0, 0, 0, {}},
        {"toggle opens", 0, 1, 0, 1, 1, 0, 0, 0, {1}},
        {"release changes nothing", 3, 0, 0, 1, 1, 0, 0, 0, {1}},
        {"up from first group wraps to last", 2, 1, 0, 1, 1, 0, 4, 0, {1}},
        {"down from last group wraps to first", 3, 1, 0, 1, 1, 0, 0, 0, {1}},
        {"down repeats", 3, 1, 1, 1, 1, 0, 1, 0, {1}},
        {"up", 2, 1, 0, 1, 1, 0, 0, 0, {1}},
        {"left at group level does nothing", 4, 1, 0, 1, 1, 0, 0, 0, {1}},
        {"repeated accept at group level ignored", 6, 1, 1, 1, 1, 0, 0, 0, {1}},
        {"accept enters items", 6, 1, 0, 1, 1, 1, 0, 0, {1}},
        {"down in items", 3, 1, 0, 1, 1, 1, 0, 1, {1}},
        {"down wraps in items", 3, 1, 0, 1, 1, 1, 0, 0, {1}},
        {"up wraps in items", 2, 1, 0, 1, 1, 1, 0, 1, {1}},
        {"repeated back ignored", 1, 1, 1, 1, 1, 1, 0, 1, {1}},
        {"back to groups resets item", 1, 1, 0, 1, 1, 0, 0, 0, {1}},
        {"unknown action", 9, 1, 0, 1, 1, 0, 0, 0, {1}},
        {"down to Graphics", 3, 1, 0, 1, 1, 0, 1, 0, {1}},
        {"back at group level closes", 1, 1, 0, 1, 0, 0, 1, 0, {1, 0}},
        {"reopen keeps the group", 0, 1, 0, 1, 1, 0, 1, 0, {1, 0, 1}},
        {"enter Graphics", 6, 1, 0, 1, 1, 1, 1, 0, {1, 0, 1}},
        {"repeated toggle ignored when open", 0, 1, 1, 1, 1, 1, 1, 0, {1, 0, 1}},
        {"toggle closes from items", 0, 1, 0, 1, 0, 0, 1, 0, {1, 0, 1, 0}},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlay_input(m, c.action, c.pressed, c.repeat), c.result);
        EXPECT_EQ(m->open, c.open);
        EXPECT_EQ(m->in_items, c.in_items);
        EXPECT_EQ(m->selected_group, c.group);
        EXPECT_EQ(m->selected_item, c.item);
        EXPECT_EQ(h.open_close, c.notes);
    }
    EXPECT_EQ(overlay_input(nullptr, 0, 1, 0), 0);
}

TEST(OverlayInput, OpenCloseCalls) {
    FakeHost h;
    Overlay* m = create(host_desc(&h));
    overlay_close(m);   // already closed: no notification
    EXPECT_TRUE(h.open_close.empty());
    overlay_open(m);
    m->in_items = 1;
    m->selected_item = 1;
    overlay_open(m);   // already open: back to the group level, no second notification
    EXPECT_EQ(m->in_items, 0);
    EXPECT_EQ(m->selected_item, 0u);
    EXPECT_EQ(h.open_close, (std::vector<int>{1}));
    EXPECT_EQ(overlay_is_open(m), 1);
    m->editing = 1;
    overlay_close(m);
    EXPECT_EQ(overlay_is_open(m), 0);
    EXPECT_EQ(m->editing, 0);
    EXPECT_EQ(h.open_close, (std::vector<int>{1, 0}));
    overlay_open(nullptr);
    overlay_close(nullptr);
    EXPECT_EQ(overlay_is_open(nullptr), 0);
}

// ---- Value changes ------------------------------------------------------------------------

struct StepCase {
    const char* name;
    const char* key;
    std::int32_t start;
    int action, repeat;
    std::int32_t expected;
    bool saved;
};

TEST(OverlayStep, ValuesThroughCallbacks) {
    const StepCase cases[] = {
        {"volume at 100, right: no change", "audio.volume", 100, 5, 0, 100, false},
        {"volume at 95, right: 100", "audio.volume", 95, 5, 0, 100, true},
        {"volume left", "audio.volume", 50, 4, 0, 45, true},
        {"volume at 3, left: clamped to 0", "audio.volume", 3, 4, 0, 0, true},
        {"volume repeats", "audio.volume", 50, 5, 1, 55, true},
        {"accept steps a range up", "audio.volume", 50, 6, 0, 55, true},
        {"window scale at 8, right", "display.window_scale", 8, 5, 0, 8, false},
        {"window scale at 1, left", "display.window_scale", 1, 4, 0, 1, false},
        {"fullscreen 2 right wraps to 0", "display.fullscreen", 2, 5, 0, 0, true},
        {"fullscreen 0 left wraps to 2", "display.fullscreen", 0, 4, 0, 2, true},
        {"fullscreen repeats", "display.fullscreen", 0, 5, 1, 1, true},
        {"toggle flips on right", "graphics.linear_filter", 0, 5, 0, 1, true},
        {"toggle flips on left", "graphics.linear_filter", 1, 4, 0, 0, true},
        {"toggle flips on accept", "graphics.linear_filter", 0, 6, 0, 1, true},
        {"held key never flips a toggle", "graphics.linear_filter", 0, 5, 1, 0, false},
        {"aspect 3 right wraps to 0", "mods.widescreen.aspect", 3, 5, 0, 0, true},
        {"aspect 0 left wraps to 3", "mods.widescreen.aspect", 0, 4, 0, 3, true},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost h;
        h.values[c.key] = c.start;
        Overlay* m = create(host_desc(&h));
        select_key(m, c.key);
        overlay_input(m, c.action, 1, c.repeat);
        EXPECT_EQ(h.values[c.key], c.expected);
        EXPECT_EQ(h.saves, c.saved ? 1 : 0);
        EXPECT_EQ(m->toast_frames, c.saved ? 90 : 0);
        if (c.saved) {
            EXPECT_STREQ(m->toast_text, "Saved");
        }
    }
}

TEST(OverlayStep, ChoiceWithValueList) {
    static const std::int32_t values[3] = {10, 20, 40};
    static const char* const labels[3] = {"Ten", "Twenty", "Forty"};
    OverlayItem item{"x.pick", "X", "Pick", "", overlay_item_choice, 0, 2, 1, labels, 3};
    item.choice_values = values;
    FakeHost h;
    OverlayHostDesc d = host_desc(&h);
    d.item_flags = 0;
    d.extra_items = &item;
    d.extra_item_count = 1;
    Overlay* m = create(d);
    select_key(m, "x.pick");
    struct {
        std::int32_t start;
        int dir;
        std::int32_t expected;
    } rows[] = {{10, +1, 20}, {40, +1, 10}, {10, -1, 40}, {99, +1, 20}, {99, -1, 40}};
    for (const auto& r : rows) {
        h.values["x.pick"] = r.start;
        overlay_step_value(m, r.dir, 0, 0);
        EXPECT_EQ(h.values["x.pick"], r.expected) << r.start << " " << r.dir;
    }
}

TEST(OverlayStep, FailuresAreSilent) {
    FakeHost h;
    Overlay* m = create(host_desc(&h));
    select_key(m, "audio.volume");
    overlay_input(m, 5, 1, 0);   // get_value cannot read it
    EXPECT_EQ(h.values.count("audio.volume"), 0u);
    h.values["audio.volume"] = 50;
    h.refuse_set = true;
    overlay_input(m, 5, 1, 0);
    EXPECT_EQ(h.values["audio.volume"], 50);
    EXPECT_EQ(m->toast_frames, 0);
    EXPECT_EQ(h.saves, 0);

    // A locked item does not change; without a setter nothing changes either.
    h.refuse_set = false;
    OverlayHostDesc d = host_desc(&h);
    d.is_enabled = fake_enabled;
    h.locked["audio.volume"] = true;
    m = create(d);
    select_key(m, "audio.volume");
    overlay_input(m, 5, 1, 0);
    EXPECT_EQ(h.values["audio.volume"], 50);
    d.is_enabled = nullptr;
    d.set_value = nullptr;
    m = create(d);
    select_key(m, "audio.volume");
    overlay_input(m, 5, 1, 0);
    EXPECT_EQ(h.values["audio.volume"], 50);
    EXPECT_EQ(h.saves, 0);
}

TEST(OverlayStep, ActionsAndText) {
    FakeHost h;
    Overlay* m = create(host_desc(&h));
    select_key(m, "system.resume");
    overlay_input(m, 5, 1, 0);   // right does not run an action
    overlay_input(m, 6, 1, 1);   // nor a repeated accept
    EXPECT_TRUE(h.actions.empty());
    overlay_input(m, 6, 1, 0);
    EXPECT_EQ(h.actions, (std::vector<std::string>{"system.resume"}));
    EXPECT_STREQ(m->toast_text, "Done");
    EXPECT_EQ(m->toast_frames, 90);
    EXPECT_EQ(h.saves, 0);

    OverlayItem text{"x.name", "X", "Name", "", overlay_item_text, 0, 0, 0, nullptr, 0};
    OverlayHostDesc d = host_desc(&h);
    d.item_flags = 0;
    d.extra_items = &text;
    d.extra_item_count = 1;
    d.get_text = fake_text;
    m = create(d);
    select_key(m, "x.name");
    h.text = "PELKO";
    overlay_input(m, 6, 1, 0);
    EXPECT_EQ(m->editing, 1);
    EXPECT_STREQ(m->edit_text, "PELKO");
    h.text = nullptr;   // get_text fails: the buffer is emptied again
    overlay_input(m, 6, 1, 0);
    EXPECT_STREQ(m->edit_text, "");
    overlay_input(m, 1, 1, 0);   // back to groups keeps the mark
    EXPECT_EQ(m->editing, 1);
    overlay_input(m, 1, 1, 0);   // back from groups closes and clears it
    EXPECT_EQ(m->editing, 0);
}

// ---- Drawing primitives ----------------------------------------------------------------------

// A picture with a guard band: `pad` words past each row's width must never change.
struct Picture {
    int w, h, pitch_words;
    std::vector<std::uint32_t> px;
    Picture(int w_, int h_, int pad = 0, std::uint32_t fill = 0x00000000u)
        : w(w_), h(h_), pitch_words(w_ + pad),
          px(static_cast<std::size_t>(pitch_words) * h_, fill) {}
    std::uint32_t at(int x, int y) const {
        return px[static_cast<std::size_t>(y) * pitch_words + x];
    }
    int pitch() const { return pitch_words * 4; }
};

TEST(OverlayDraw, FillRectClipsAndBlends) {
    struct Case {
        const char* name;
        int x, y, w, h;
        int expect_x0, expect_y0, expect_x1, expect_y1;   // covered area, exclusive
    } cases[] = {
        {"inside", 2, 3, 4, 2, 2, 3, 6, 5},
        {"negative x shortens the width", -3, 1, 5, 1, 0, 1, 2, 2},
        {"right edge cut at the width", 6, 0, 10, 1, 6, 0, 8, 1},
        {"negative y and bottom cut", 0, -2, 1, 20, 0, 0, 1, 6},
        {"fully left: nothing", -5, 0, 5, 3, 0, 0, 0, 0},
        {"zero height: nothing", 1, 1, 3, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p(8, 6, 2, 0x11223344u);
        overlay_fill_rect(p.px.data(), p.w, p.h, p.pitch(), c.x, c.y, c.w, c.h, 0x00ABCDEFu, 255);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.pitch_words; ++x) {
                const bool in =
                    x >= c.expect_x0 && x < c.expect_x1 && y >= c.expect_y0 && y < c.expect_y1;
                ASSERT_EQ(p.at(x, y), in ? 0xFFABCDEFu : 0x11223344u) << x << "," << y;
            }
    }
    // Blend at alpha 238: (238 * c + 17 * old) / 255 per channel, alpha byte 0xFF.
    Picture p(1, 1, 0, 0x00FF8000u);
    overlay_fill_rect(p.px.data(), 1, 1, 4, 0, 0, 1, 1, 0x000010FFu, 238);
    // red (0 + 17*255)/255 = 17; green (238*16 + 17*128)/255 = 23; blue (238*255)/255 = 238
    EXPECT_EQ(p.at(0, 0), 0xFF1117EEu);
}

TEST(OverlayDraw, TextGlyphsAndClip) {
    EXPECT_EQ(overlay_glyph('a'), overlay_glyph('A'));
    EXPECT_EQ(overlay_glyph('&'), 0x100420A2Eu);
    EXPECT_EQ(overlay_glyph('*'), 0x100420A2Eu);
    EXPECT_EQ(overlay_glyph('?'), 0x10041062Eu);

    // "T" at scale 1: top row all five columns, then the middle column down.
    Picture p(16, 8);
    overlay_draw_text(p.px.data(), p.w, p.h, p.pitch(), 1, 0, 1, 0x00FFFFFFu, "T", 100);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(p.at(x, 0), (x >= 1 && x <= 5) ? 0xFFFFFFFFu : 0u) << x;
    for (int y = 1; y < 7; ++y) {
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(p.at(x, y), x == 3 ? 0xFFFFFFFFu : 0u) << x << "," << y;
    }

    // Clip: glyph i starts at 6i; it is drawn while 6i + 5 <= clip. With clip 16, glyphs 0
    // and 1 fit (ends 5 and 11), glyph 2 (end 17) stops the text for good.
    auto count_columns = [](const Picture& q) {
        int last = -1;
        for (int y = 0; y < q.h; ++y)
            for (int x = 0; x < q.w; ++x)
                if (q.at(x, y) != 0) last = std::max(last, x);
        return last;
    };
    Picture c(40, 8);
    overlay_draw_text(c.px.data(), c.w, c.h, c.pitch(), 0, 0, 1, 0xFFFFFF, "HHHH", 16);
    EXPECT_EQ(count_columns(c), 10);   // right column of the second H
    Picture c2(40, 8);
    overlay_draw_text(c2.px.data(), c2.w, c2.h, c2.pitch(), 0, 0, 1, 0xFFFFFF, "HHHH", 17);
    EXPECT_EQ(count_columns(c2), 16);
    // Bytes of 0x80 and up are skipped without advancing.
    Picture c3(40, 8);
    overlay_draw_text(c3.px.data(), c3.w, c3.h, c3.pitch(), 0, 0, 1, 0xFFFFFF, "H\xC3\xA9H", 100);
    EXPECT_EQ(count_columns(c3), 10);
    overlay_draw_text(c3.px.data(), c3.w, c3.h, c3.pitch(), 0, 0, 1, 0xFFFFFF, nullptr, 100);
}

// ---- Rendering ----------------------------------------------------------------------------------

// Glyphs of the 5x7 font as drawn, top row first.
using GlyphRows = const char* const[7];
GlyphRows glyph_3 = {"####.", "....#", "....#", ".###.", "....#", "....#", "####."};
GlyphRows glyph_s = {".####", "#....", "#....", ".###.", "....#", "....#", "####."};
GlyphRows glyph_t = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};
GlyphRows glyph_g = {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"};
GlyphRows glyph_d = {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."};
GlyphRows glyph_e = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};

// Checks a glyph drawn at (x, y) with scale x scale squares: every pixel of a set cell is
// `ink`; every pixel of a clear cell is `paper`, or anything but `ink` when paper is 0.
void expect_glyph(const Picture& p, int x, int y, int scale, GlyphRows rows, std::uint32_t ink,
                  std::uint32_t paper = 0) {
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const std::uint32_t v = p.at(x + c * scale + dx, y + r * scale + dy);
                    if (rows[r][c] == '#')
                        ASSERT_EQ(v, ink) << "cell " << c << "," << r;
                    else if (paper)
                        ASSERT_EQ(v, paper) << "cell " << c << "," << r;
                    else
                        ASSERT_NE(v, ink) << "cell " << c << "," << r;
                }
}

// Number of pixels of `colour` in [x0, x1) x [y0, y1).
int count_colour(const Picture& p, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += p.at(x, y) == colour;
    return n;
}

// A test picture: horizontal colour bands so the dimming shows.
Picture game_picture(int w, int h, int pad = 0) {
    Picture p(w, h, pad);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / (w - 1));
            const std::uint32_t g = static_cast<std::uint32_t>(y * 255 / (h - 1));
            p.px[static_cast<std::size_t>(y) * p.pitch_words + x] =
                0xFF000000u | r << 16 | g << 8 | 0x60;
        }
    return p;
}

void write_ppm(const Picture& p, const char* name) {
    const char* dir = std::getenv("OVERLAY_PPM_DIR");
    if (!dir) return;
    std::string path = std::string(dir) + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", p.w, p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const std::uint32_t v = p.at(x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>(v >> 16),
                                          static_cast<unsigned char>(v >> 8),
                                          static_cast<unsigned char>(v)};
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}

std::uint32_t theme_rgb(int index) {
    LauncherTheme t;
    theme_for_system(&t, "corvane");
    const ThemeColour& c = t.colours[index];
    return static_cast<std::uint32_t>(static_cast<int>(c.r * 255)) << 16 |
           static_cast<std::uint32_t>(static_cast<int>(c.g * 255)) << 8 |
           static_cast<std::uint32_t>(static_cast<int>(c.b * 255));
}

// The host's menu at the item level of Display, with the values the host would report.
Overlay* display_menu(FakeHost& h) {
    h.values = {{"display.fullscreen", 1}, {"display.window_scale", 3}, {"audio.volume", 75}};
    Overlay* m = create(host_desc(&h));
    overlay_open(m);
    overlay_input(m, 6, 1, 0);
    overlay_input(m, 3, 1, 0);
    return m;
}

TEST(OverlayRender, ScaleOneLayout) {
    FakeHost h;
    Overlay* m = display_menu(h);
    Picture p = game_picture(320, 224, 4);
    const std::vector<std::uint32_t> before = p.px;
    overlay_render(m, p.px.data(), p.w, p.h, p.pitch());
    write_ppm(p, "overlay_scale1.ppm");
    // t = 1: pw = min(308, 244) = 244, px = 38, panel 6..217 high.
    const std::uint32_t accent = 0xFF000000u | theme_rgb(10);
    EXPECT_EQ(p.at(38, 6), accent);      // top-left corner of the frame
    EXPECT_EQ(p.at(281, 217), accent);   // bottom-right corner
    EXPECT_EQ(p.at(160, 6), accent);
    // Outside the panel only the dimming: channel * 125 / 255.
    const std::uint32_t src = before[static_cast<std::size_t>(100) * p.pitch_words + 10];
    const std::uint32_t dim = 0xFF000000u | ((src >> 16 & 0xFF) * 125 / 255) << 16 |
                              ((src >> 8 & 0xFF) * 125 / 255) << 8 | (0x60 * 125 / 255);
    EXPECT_EQ(p.at(10, 100), dim);
    // Title (108) + 4 + subtitle (144) is wider than 228: the subtitle takes a second
    // line and everything below moves down by 10. Header separator at y = 40 from x = 46,
    // width 228.
    const std::uint32_t sep = 0xFF000000u | theme_rgb(6);
    EXPECT_EQ(p.at(46, 40), sep);
    EXPECT_EQ(p.at(273, 40), sep);
    EXPECT_NE(p.at(274, 40), sep);
    // The selected row (item 1) has its bar at y0 + 15 - 3 = 48 + 12 = 60, x 42..277.
    const std::uint32_t bar = 0xFF000000u | theme_rgb(5);
    EXPECT_EQ(p.at(42, 60), bar);
    EXPECT_EQ(p.at(277, 74), bar);
    EXPECT_NE(p.at(42, 59), bar);
    EXPECT_NE(p.at(42, 75), bar);
    // Footer separator at B - 4 = 186.
    EXPECT_EQ(p.at(46, 186), sep);
    // The guard words after each row stay untouched.
    for (int y = 0; y < p.h; ++y)
        for (int x = p.w; x < p.pitch_words; ++x) ASSERT_EQ(p.at(x, y), 0u);
    // A bare panel pixel at (279, 210), right of the clip and below the help line: the
    // picture there is r = 279 * 255 / 319 = 223, g = 210 * 255 / 223 = 240, b = 0x60 = 96,
    // dimmed to 109, 117, 47; the panel colour (the Corvane theme's colour 2: .067, .094,
    // .149 -> 17, 23, 37) blends over it at 238: (238 * panel + 17 * dimmed) / 255 = 23,
    // 29, 37.
    EXPECT_EQ(theme_rgb(2), 0x111725u);
    EXPECT_EQ(p.at(279, 210), 0xFF171D25u);
    // The selected row's value "3" sits right-aligned against 274 (x 268), at the row's
    // top 63, in the accent colour on the bar.
    expect_glyph(p, 268, 63, 1, glyph_3, accent, bar);
    EXPECT_EQ(p.at(273, 63), bar);
    // The help ("Resize the window in native-size steps.", 39 glyphs) is one more than a
    // line of 228 pixels holds: "Resize the window in native-size" at y 193 from x 46 (32
    // glyphs, the last ending at 46 + 31 * 6 + 5 = 237), "steps." on the next line at y 201.
    const std::uint32_t muted = 0xFF000000u | theme_rgb(12);
    EXPECT_EQ(count_colour(p, 238, 193, 281, 200, muted), 0);
    expect_glyph(p, 46, 201, 1, glyph_s, muted);
    EXPECT_GT(count_colour(p, 76, 201, 81, 208, muted), 0);   // the full stop, glyph 5
    EXPECT_EQ(h.reads, (std::vector<std::string>{"display.fullscreen", "display.window_scale"}));
}

TEST(OverlayRender, ScaleTwoGroupsWithToast) {
    FakeHost h;
    Overlay* m = display_menu(h);
    overlay_input(m, 5, 1, 0);   // window scale 3 -> 4: "Saved"
    overlay_input(m, 1, 1, 0);   // back to the group list
    overlay_input(m, 3, 1, 0);   // Graphics
    Picture p = game_picture(640, 448);
    overlay_render(m, p.px.data(), p.w, p.h, p.pitch());
    write_ppm(p, "overlay_scale2.ppm");
    EXPECT_EQ(m->toast_frames, 89);
    // t = 2: pw = 488, px = 76, top 12; frame thickness 2.
    const std::uint32_t accent = 0xFF000000u | theme_rgb(10);
    EXPECT_EQ(p.at(76, 12), accent);
    EXPECT_EQ(p.at(77, 13), accent);
    EXPECT_NE(p.at(78, 14), accent);
    // The frame's right and bottom edges, two pixels thick: px + pw = 564, py + ph = 436.
    EXPECT_EQ(p.at(563, 435), accent);
    EXPECT_EQ(p.at(562, 434), accent);
    EXPECT_NE(p.at(561, 433), accent);
    // The header wraps (216 + 8 + 288 > 456), so the rows start at y 96, 30 apart. The
    // selected group "Graphics" (row 1, top 126) is bright on the bar (y 120-149 from x
    // 84); "Display" above it is muted without a bar.
    const std::uint32_t bar = 0xFF000000u | theme_rgb(5);
    const std::uint32_t bright = 0xFF000000u | theme_rgb(11);
    const std::uint32_t muted = 0xFF000000u | theme_rgb(12);
    EXPECT_EQ(p.at(84, 120), bar);
    EXPECT_EQ(p.at(555, 149), bar);
    EXPECT_NE(p.at(84, 119), bar);
    EXPECT_NE(p.at(84, 150), bar);
    expect_glyph(p, 92, 126, 2, glyph_g, bright, bar);
    expect_glyph(p, 92, 96, 2, glyph_d, muted);
    // The hint at y 386 from x 92, 12 pixels a glyph, 38 glyphs to the clip at 548: "UP/DOWN
    // SELECT  LEFT/RIGHT CHANGE" (33 glyphs, ending at 92 + 32 * 12 + 10 = 486), then
    // "ENTER ACCEPT" 16 lower at y 402, its "T" at 92 + 11 * 12 = 224, left of the toast.
    EXPECT_EQ(count_colour(p, 487, 386, 562, 400, muted), 0);
    expect_glyph(p, 92, 402, 2, glyph_e, muted);
    expect_glyph(p, 224, 402, 2, glyph_t, muted);
    EXPECT_EQ(count_colour(p, 235, 402, 562, 416, muted), 0);
    // The toast "Saved" right-aligned against 548 (5 glyphs of 12: x 488) at y 448 - 36.
    expect_glyph(p, 488, 412, 2, glyph_s, accent);
    // 480 lines draw at scale 2 as well.
    Picture q = game_picture(320, 480);
    overlay_render(m, q.px.data(), q.w, q.h, q.pitch());
    EXPECT_EQ(q.at((320 - 296) / 2, 12), accent);   // pw = min(296, 488) = 296
}

// The footer wider than the panel's line (the hint; the widescreen mod's help, three lines)
// goes on further lines: every glyph it would draw on one unbounded line is drawn, inside
// the panel's text column and above its bottom edge.
TEST(OverlayRender, FooterFitsThePanel) {
    const std::uint32_t muted = 0xFF000000u | theme_rgb(12);
    const struct {
        const char* name;
        int w, h;
        const char* key;   // the selected item, null at the group level
        const char* text;
    } cases[] = {
        {"hint, 320 x 224", 320, 224, nullptr, "UP/DOWN SELECT  LEFT/RIGHT CHANGE  ENTER ACCEPT"},
        {"hint, 640 x 448", 640, 448, nullptr, "UP/DOWN SELECT  LEFT/RIGHT CHANGE  ENTER ACCEPT"},
        {"widescreen help, 320 x 224", 320, 224, "mods.widescreen.enabled",
         "Opt-in custom scene renderer with expanded objects and screen-anchored HUD."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost h;
        Overlay* m = create(host_desc(&h));
        overlay_open(m);
        if (c.key) select_key(m, c.key);
        Picture p = game_picture(c.w, c.h);
        overlay_render(m, p.px.data(), p.w, p.h, p.pitch());
        write_ppm(p, "overlay_footer.ppm");
        const int t = c.h / 224, px = (c.w - 244 * t) / 2;
        const int left = px + 8 * t, right = px + 244 * t - 8 * t;
        const int top = c.h - 31 * t, bottom = c.h - 7 * t;   // B + 3t; the panel's edge
        // The same text on one line of a canvas wide enough for all of it.
        Picture wide(c.w * 4, 8 * t);
        overlay_draw_text(wide.px.data(), wide.w, wide.h, wide.pitch(), 0, 0, t, muted, c.text,
                          wide.w);
        const int all = count_colour(wide, 0, 0, wide.w, wide.h, muted);
        EXPECT_EQ(count_colour(p, left, top, right, bottom, muted), all);
        EXPECT_EQ(count_colour(p, 0, top, left, c.h, muted), 0);
        EXPECT_EQ(count_colour(p, right, top, c.w, c.h, muted), 0);
    }
}

TEST(OverlayRender, SubtitleWrapsWhenTooWide) {
    FakeHost h;
    OverlayHostDesc d = host_desc(&h);
    d.title = "A VERY LONG GAME TITLE";   // 22 * 6 = 132; + 4 + 144 > 228
    Overlay* m = create(d);
    overlay_open(m);
    Picture p = game_picture(320, 224);
    overlay_render(m, p.px.data(), p.w, p.h, p.pitch());
    const std::uint32_t sep = 0xFF000000u | theme_rgb(6);
    EXPECT_EQ(p.at(46, 40), sep);   // header separator moved down by 10
    EXPECT_NE(p.at(46, 30), sep);
    // Subtitle on its own line: its right-most glyph ends at 274 - 1, top 24.
    bool drawn = false;
    const std::uint32_t muted = 0xFF000000u | theme_rgb(12);
    for (int y = 24; y < 31; ++y)
        for (int x = 268; x < 274; ++x) drawn |= p.at(x, y) == muted;
    EXPECT_TRUE(drawn);
}

TEST(OverlayRender, ScrollKeepsSelectionVisible) {
    // 12 items, picture 200 high: R = (166 - 38) / 15 = 8 visible rows.
    static const char* keys[12] = {"k0", "k1", "k2", "k3", "k4",  "k5",
                                   "k6", "k7", "k8", "k9", "k10", "k11"};
    OverlayItem items[12];
    for (int i = 0; i < 12; ++i)
        items[i] = {keys[i], "List", keys[i], "", overlay_item_range, 0, 9, 1, nullptr, 0};
    FakeHost h;
    OverlayHostDesc d = host_desc(&h);
    d.subtitle = nullptr;   // header on one line: y0 = 38
    d.item_flags = 0;
    d.extra_items = items;
    d.extra_item_count = 12;
    Overlay* m = create(d);
    select_key(m, "k10");
    Picture p = game_picture(320, 200);
    overlay_render(m, p.px.data(), p.w, p.h, p.pitch());
    EXPECT_EQ(h.reads, (std::vector<std::string>{"k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10"}));
    // The selection is the last row: bar top at 38 + 15 * 7 - 3 = 140.
    EXPECT_EQ(p.at(42, 140), 0xFF000000u | theme_rgb(5));
}

TEST(OverlayRender, DrawsNothingWhenItShouldNot) {
    FakeHost h;
    Overlay* m = display_menu(h);
    struct Case {
        const char* name;
        int w, h, pitch;
    } cases[] = {
        {"pitch below width x 4", 320, 224, 320 * 4 - 4},
        {"zero width", 0, 224, 1280},
        {"zero height", 320, 0, 1280},
        {"negative width", -5, 224, 1280},
        {"pitch not a whole number of pixels", 320, 223, 1282},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p = game_picture(320, 224);
        const std::vector<std::uint32_t> before = p.px;
        overlay_render(m, p.px.data(), c.w, c.h, c.pitch);
        EXPECT_EQ(p.px, before);
    }
    Picture p = game_picture(320, 224);
    const std::vector<std::uint32_t> before = p.px;
    overlay_render(m, nullptr, 320, 224, 1280);
    overlay_render(nullptr, p.px.data(), 320, 224, 1280);
    overlay_close(m);
    overlay_render(m, p.px.data(), 320, 224, 1280);
    EXPECT_EQ(p.px, before);
}

TEST(OverlayRender, TinyPicturesStayInside) {
    // Pictures smaller than the panel: every write is clipped to the picture.
    FakeHost h;
    Overlay* m = display_menu(h);
    const int sizes[][2] = {{1, 1}, {7, 3}, {12, 12}, {40, 30}, {900, 223}};
    for (const auto& s : sizes) {
        Picture p(s[0], s[1], 3, 0x12345678u);
        overlay_render(m, p.px.data(), p.w, p.h, p.pitch());
        for (int y = 0; y < p.h; ++y) {
            ASSERT_EQ(p.at(0, y) >> 24, 0xFFu) << s[0] << "x" << s[1];
            for (int x = p.w; x < p.pitch_words; ++x) ASSERT_EQ(p.at(x, y), 0x12345678u);
        }
    }
}

}   // namespace

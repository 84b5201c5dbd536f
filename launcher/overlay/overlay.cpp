// The in-game settings overlay: menu building, navigation, value changes through the
// host's callbacks and the software renderer with its 5x7 font.
#include "overlay.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher_profiles.h"

namespace {

// ---- Built-in items ------------------------------------------------------------------------

const char* const fullscreen_labels[3] = {"Windowed", "Borderless", "Exclusive"};
// The position in the table is the stored value, because the item's minimum is 0 and it has no
// choice_values.
const char* const texture_filter_labels[2] = {"Nearest", "Linear"};
// Indexed by mode number, not by position in the menu: overlay_create may leave a mode out and
// still takes the right label here.
const char* const view_mode_defaults[3] = {"Native", "16:9 fixed", "Adaptive"};

// One row per bit of OverlayHostDesc.item_flags, bit 0 first. Ranges whose maximum comes
// from the descriptor carry 0 here and are filled in by overlay_create.
const OverlayItem builtin_items[16] = {
    {"display.fullscreen", "Display", "Fullscreen", "Choose windowed or fullscreen output.",
     overlay_item_choice, 0, 2, 1, fullscreen_labels, 3},
    {"display.window_scale", "Display", "Window scale", "Resize the window in native-size steps.",
     overlay_item_range, 1, 0, 1, nullptr, 0},
    {"display.view_mode", "Display", "View mode",
     "Native, fixed widescreen, or live window aspect.", overlay_item_choice, 0, 2, 1, nullptr, 0},
    {"display.widescreen_hud", "Display", "Edge HUD", "Anchor status groups to widescreen edges.",
     overlay_item_toggle, 0, 1, 1, nullptr, 0},
    {"graphics.integer_scale", "Graphics", "Integer scaling",
     "Snap output to whole native-pixel multiples.", overlay_item_toggle, 0, 1, 1, nullptr, 0},
    {"graphics.linear_filter", "Graphics", "Linear filter", "Smooth the final game image.",
     overlay_item_toggle, 0, 1, 1, nullptr, 0},
    {"graphics.texture_filter", "Graphics", "Texture filtering",
     "Choose nearest or linear sampling.", overlay_item_choice, 0, 1, 1, texture_filter_labels, 2},
    {"graphics.resolution_scale", "Graphics", "Resolution scale",
     "Set the internal rendering resolution.", overlay_item_range, 1, 0, 1, nullptr, 0},
    {"graphics.color_correction", "Graphics", "Color correction",
     "Use display-aware handheld color correction.", overlay_item_toggle, 0, 1, 1, nullptr, 0},
    {"graphics.lcd_ghosting", "Graphics", "LCD ghosting", "Simulate the original LCD response.",
     overlay_item_toggle, 0, 1, 1, nullptr, 0},
    {"audio.enabled", "Audio", "Audio", "Enable or mute game audio output.", overlay_item_toggle, 0,
     1, 1, nullptr, 0},
    {"audio.volume", "Audio", "Volume", "Set the in-game mixer volume.", overlay_item_range, 0, 100,
     5, nullptr, 0},
    {"system.resume", "System", "Resume game", "Close settings and return to the game.",
     overlay_item_action, 0, 0, 0, nullptr, 0},
    {"system.save_state", "System", "Save state", "Save the current state.", overlay_item_action, 0,
     0, 0, nullptr, 0},
    {"system.load_state", "System", "Load state", "Load the current state slot.",
     overlay_item_action, 0, 0, 0, nullptr, 0},
    {"system.reset", "System", "Reset game", "Reset the emulated machine.", overlay_item_action, 0,
     0, 0, nullptr, 0},
};

constexpr int toast_length = 90;

// Null and empty group names both become "Settings". Building, counting and finding all go through
// this function, so the three agree on which items belong together.
const char* group_name(const OverlayItem& item) {
    return item.group && item.group[0] ? item.group : "Settings";
}

// Replaces a toast still showing and restarts its countdown; overlay_render does the counting
// down. Text longer than the buffer is cut, and passing it through "%s" keeps a percent sign in it
// literal.
void set_toast(Overlay* m, const char* text) {
    std::snprintf(m->toast_text, sizeof m->toast_text, "%s", text);
    m->toast_frames = toast_length;
}

// Callers update m->open first, so a host that asks overlay_is_open from inside the callback gets
// the new state.
void notify(Overlay* m, int open) {
    if (m->on_open_close) m->on_open_close(m->context, open);
}

// Closing a closed menu resets the same fields but does not call the host. selected_group is left
// alone, so the next opening starts on the group last used.
void close_menu(Overlay* m) {
    const bool was_open = m->open != 0;
    m->open = 0;
    m->in_items = 0;
    m->editing = 0;
    if (was_open) notify(m, 0);
}

// Number of choices of a choice item: its count, or the size of its range.
std::int64_t choice_total(const OverlayItem& item) {
    // Worked in 64 bits so that a wide range cannot overflow: minimum 2 and maximum 5 give 4
    // choices. A maximum below the minimum gives 0 or less, which callers must expect.
    if (item.choice_count != 0) return item.choice_count;
    return std::int64_t{item.maximum} - item.minimum + 1;
}

// Position of value among the item's choices, or -1.
std::int64_t choice_position(const OverlayItem& item, std::int32_t value) {
    // With a value table the position is the first match in it. Without one it is the distance
    // from the minimum: for 2 to 5, value 4 is at position 2 and value 6 gives -1.
    const std::int64_t n = choice_total(item);
    if (item.choice_values) {
        for (std::int64_t i = 0; i < n; ++i)
            if (item.choice_values[i] == value) return i;
        return -1;
    }
    const std::int64_t p = std::int64_t{value} - item.minimum;
    return p >= 0 && p < n ? p : -1;
}

// ---- Font ----------------------------------------------------------------------------------

struct GlyphRow {
    char c;
    std::uint64_t bits;
};

// Row r of a glyph is bits 5r..5r+4 (row 0 at the top); bit 4 of a row is its left column.
constexpr GlyphRow font[] = {
    {' ', 0x000000000},  {'!', 0x100421084}, {'#', 0x015F52BEA}, {'%', 0x460821051},
    {'\'', 0x000000884}, {'(', 0x088842082}, {')', 0x208210888}, {'+', 0x0084F9080},
    {',', 0x10C600000},  {'-', 0x0000F8000}, {'.', 0x18C000000}, {'/', 0x410820841},
    {'0', 0x3A39ACE2E},  {'1', 0x388421184}, {'2', 0x7D041062E}, {'3', 0x78217043E},
    {'4', 0x085F928C2},  {'5', 0x7821F421F}, {'6', 0x3A31F420E}, {'7', 0x21082083F},
    {'8', 0x3A317462E},  {'9', 0x38217C62E}, {':', 0x008401080}, {'<', 0x088882082},
    {'=', 0x001F07C00},  {'>', 0x208208888}, {'?', 0x10041062E}, {'A', 0x4631FC62E},
    {'B', 0x7A31F463E},  {'C', 0x3A308422E}, {'D', 0x7A318C63E}, {'E', 0x7E10F421F},
    {'F', 0x4210F421F},  {'G', 0x3E31BC22E}, {'H', 0x4631FC631}, {'I', 0x38842108E},
    {'J', 0x325210847},  {'K', 0x4654C5251}, {'L', 0x7E1084210}, {'M', 0x4631AD771},
    {'N', 0x46319D731},  {'O', 0x3A318C62E}, {'P', 0x4210F463E}, {'Q', 0x36558C62E},
    {'R', 0x4654F463E},  {'S', 0x78217420F}, {'T', 0x10842109F}, {'U', 0x3A318C631},
    {'V', 0x11518C631},  {'W', 0x2AB5AC631}, {'X', 0x462A22A31}, {'Y', 0x108422A31},
    {'Z', 0x7E082083F},  {'[', 0x39084210E}, {']', 0x38421084E}, {'_', 0x7C0000000},
};
// Drawn for characters the font has no entry for.
constexpr std::uint64_t fallback_glyph = 0x100420A2E;

// The font spread out by character code, so drawing looks a glyph up directly instead of searching
// the list.
struct GlyphTable {
    std::uint64_t bits[128];
};

// Runs at compile time. Each slot gets the fallback first, so the order of the two loops matters:
// the second overwrites the slots that have a real glyph.
constexpr GlyphTable make_glyph_table() {
    GlyphTable t{};
    for (auto& b : t.bits) b = fallback_glyph;
    for (const GlyphRow& g : font) t.bits[static_cast<unsigned char>(g.c)] = g.bits;
    return t;
}
constexpr GlyphTable glyphs = make_glyph_table();

// Unscaled pixels. advance is the glyph width plus one blank column between characters.
constexpr int glyph_w = 5, glyph_h = 7, advance = 6;

// Skips bytes of 0x80 and above just as overlay_draw_text does, so that measured and drawn widths
// match. The blank column after the last glyph is included: "Done" at scale 2 is 4 * 6 * 2 = 48.
int text_width(const char* text, int scale) {
    int n = 0;
    if (text)
        for (const char* p = text; *p; ++p)
            if (static_cast<unsigned char>(*p) < 0x80) ++n;
    return n * advance * scale;
}

// ---- Colours -------------------------------------------------------------------------------

struct Palette {
    // Colours are 0xRRGGBB with a zero top byte; overlay_fill_rect supplies the opaque alpha.
    std::uint32_t panel, bar, separator, accent, bright, muted;
};

// Components must lie in 0..1, since a larger one would spill into the neighbouring channel. The
// fraction is dropped: 0.5 becomes 127.
std::uint32_t rgb_of(const ThemeColour& c) {
    auto ch = [](float f) { return static_cast<std::uint32_t>(static_cast<int>(f * 255.0f)); };
    return ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

// Maps theme colours to their roles in the panel: the selected row's bar takes the hover colour,
// and the frame and highlighted values take the link colour.
Palette palette_for(const char* system_id) {
    LauncherTheme theme;
    theme_for_system(&theme, system_id);
    return {rgb_of(theme.colours[colour_panel_bg]), rgb_of(theme.colours[colour_control_hover]),
            rgb_of(theme.colours[colour_border]),   rgb_of(theme.colours[colour_link]),
            rgb_of(theme.colours[colour_text]),     rgb_of(theme.colours[colour_text_dim])};
}

// Scales each channel by 125/255, a little under half, so 200 becomes 98, and makes each pixel
// opaque. It works in place, so dimming the same buffer twice darkens it twice.
void dim_picture(std::uint32_t* pixels, int width, int height, int pitch) {
    auto* base = reinterpret_cast<unsigned char*>(pixels);
    for (int y = 0; y < height; ++y) {
        // The pitch is in bytes and may be larger than the row, so the row start is found through
        // a byte pointer.
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t r = ((p >> 16) & 0xFF) * 125 / 255;
            const std::uint32_t g = ((p >> 8) & 0xFF) * 125 / 255;
            const std::uint32_t b = (p & 0xFF) * 125 / 255;
            row[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
}

}   // namespace

// ---- Building ------------------------------------------------------------------------------

Overlay* overlay_build(const OverlayHostDesc* desc, OverlayItem* items, std::uint64_t count) {
    // On failure the caller still owns `items`; on success the overlay keeps the pointer without
    // copying the array.
    if (!desc || !items || count == 0) return nullptr;
    auto* m = static_cast<Overlay*>(std::calloc(1, sizeof(Overlay)));
    if (!m) return nullptr;
    // One slot per item is the worst case, each item in a group of its own, so the list below
    // cannot overrun. calloc also leaves group_count and the other fields at zero.
    m->groups = static_cast<const char**>(std::calloc(count, sizeof(const char*)));
    if (!m->groups) {
        std::free(m);
        return nullptr;
    }
    m->title = desc->title;
    m->subtitle = desc->subtitle;
    m->items = items;
    m->item_count = count;
    m->context = desc->context;
    m->get_value = desc->get_value;
    m->set_value = desc->set_value;
    m->run_action = desc->run_action;
    m->is_enabled = desc->is_enabled;
    m->save = desc->save;
    m->on_open_close = desc->on_open_close;
    m->get_text = desc->get_text;
    m->system_id = desc->system_id;
    // Groups are listed in order of first appearance. The items of one group need not be adjacent,
    // and the names stay borrowed from the items.
    for (std::uint64_t i = 0; i < count; ++i) {
        const char* name = group_name(items[i]);
        bool seen = false;
        for (std::uint64_t g = 0; g < m->group_count && !seen; ++g)
            seen = std::strcmp(m->groups[g], name) == 0;
        if (!seen) m->groups[m->group_count++] = name;
    }
    return m;
}

// Gathers built-in and host items into one array and passes it to overlay_build. Until that
// succeeds this function owns the allocations and each failure path must free them; afterwards the
// overlay holds them.
Overlay* overlay_create(const OverlayHostDesc* desc) {
    if (!desc) return nullptr;
    // Without an array the count is ignored.
    const std::uint64_t extras = desc->extra_items ? desc->extra_item_count : 0;
    // A count no allocation could hold fails as a failed allocation would (and cannot wrap
    // the total below).
    if (extras > SIZE_MAX / sizeof(OverlayItem) - 64) return nullptr;
    // The flags add at most 64, the margin kept by the check above.
    const std::uint64_t total =
        static_cast<std::uint64_t>(std::popcount(desc->item_flags)) + extras;
    if (total == 0) return nullptr;
    auto* items = static_cast<OverlayItem*>(std::calloc(total, sizeof(OverlayItem)));
    if (!items) return nullptr;
    const char** view_labels = nullptr;
    std::int32_t* view_values = nullptr;
    std::uint64_t n = 0;
    for (int bit = 0; bit < 16; ++bit) {
        if (!(desc->item_flags >> bit & 1)) continue;
        // A copy, because the maximum and the view-mode choices below differ by host while the
        // table is shared and constant.
        OverlayItem item = builtin_items[bit];
        if (bit == 1) item.maximum = desc->window_scale_max >= 1 ? desc->window_scale_max : 8;
        if (bit == 7)
            item.maximum = desc->resolution_scale_max >= 1 ? desc->resolution_scale_max : 8;
        // The view-mode choices depend on the flags, so they need arrays of their own. Labels and
        // values stay parallel: with only bit 2 set in view_mode_flags the labels are Native and
        // Adaptive, the values 0 and 2, and the count 2.
        if (bit == 2) {
            view_labels = static_cast<const char**>(std::calloc(3, sizeof(const char*)));
            view_values = static_cast<std::int32_t*>(std::calloc(3, sizeof(std::int32_t)));
            if (!view_labels || !view_values) {
                std::free(view_labels);
                std::free(view_values);
                std::free(items);
                return nullptr;
            }
            std::int64_t k = 0;
            for (int mode = 0; mode < 3; ++mode) {
                // Mode 0 is kept whatever the flags say, so the item has at least one choice.
                if (mode > 0 && !(desc->view_mode_flags >> mode & 1)) continue;
                view_labels[k] = desc->view_mode_labels[mode] ? desc->view_mode_labels[mode]
                                                              : view_mode_defaults[mode];
                view_values[k] = mode;
                ++k;
            }
            item.choices = view_labels;
            item.choice_values = view_values;
            item.choice_count = k;
        }
        items[n++] = item;
    }
    // Host items follow the built-in ones. One whose group is "Audio" joins the built-in Audio
    // group when that exists, and new groups come last.
    for (std::uint64_t i = 0; i < extras; ++i) items[n++] = desc->extra_items[i];
    // Bits above 15 enlarge the array only; the unused tail stays zeroed and unlisted.
    Overlay* m = overlay_build(desc, items, n);
    // Also reached when only bits above 15 are set and there are no host items: the array was
    // allocated, but n is 0 and overlay_build refuses an empty list.
    if (!m) {
        std::free(view_labels);
        std::free(view_values);
        std::free(items);
        return nullptr;
    }
    // Recorded only now, since on the failure path above these pointers are freed here.
    m->owned_items = items;
    m->owned_view_labels = view_labels;
    m->owned_view_values = view_values;
    return m;
}

// ---- Grouping ------------------------------------------------------------------------------

const OverlayItem* overlay_find_item(const Overlay* m, std::uint64_t group, std::uint64_t n) {
    // Finds the n-th item of a group, counting from 0 in list order. Null for a group or position
    // out of range, which callers use as their end test.
    if (!m || group >= m->group_count || !m->items || m->item_count == 0) return nullptr;
    const char* name = m->groups[group];
    for (std::uint64_t i = 0; i < m->item_count; ++i) {
        if (std::strcmp(group_name(m->items[i]), name) != 0) continue;
        if (n == 0) return &m->items[i];
        --n;
    }
    return nullptr;
}

std::uint64_t overlay_group_size(const Overlay* m, std::uint64_t group) {
    // Counts with the same name comparison as overlay_find_item, so positions below this size can
    // be found there.
    if (!m || group >= m->group_count || !m->items) return 0;
    std::uint64_t n = 0;
    for (std::uint64_t i = 0; i < m->item_count; ++i)
        if (std::strcmp(group_name(m->items[i]), m->groups[group]) == 0) ++n;
    return n;
}

// ---- Open, close, input ----------------------------------------------------------------------

void overlay_open(Overlay* m) {
    // Calling this on an open menu takes it back to the group list without a second notification.
    // The selected group is kept.
    if (!m) return;
    m->in_items = 0;
    m->selected_item = 0;
    if (!m->open) {
        m->open = 1;
        notify(m, 1);
    }
}

int overlay_is_open(const Overlay* m) {
    return m && m->open ? 1 : 0;
}

void overlay_close(Overlay* m) {
    if (m) close_menu(m);
}

// Applies one step, or an accept, to the selected item. `direction` is +1 or -1, `accept` tells
// Enter from left and right, and `repeat` marks a held key. The value is read from the host first,
// since the overlay keeps no copy of it.
void overlay_step_value(Overlay* m, int direction, int accept, int repeat) {
    const OverlayItem* item = overlay_find_item(m, m->selected_group, m->selected_item);
    if (!item) return;
    // A host without this callback has all items enabled.
    if (m->is_enabled && m->is_enabled(m->context, item) == 0) return;
    if (item->kind == overlay_item_action) {
        // Needs a fresh accept, so neither left and right nor a held key runs an action. The toast
        // appears only when the host reports it done.
        if (accept && !repeat && m->run_action && m->run_action(m->context, item))
            set_toast(m, "Done");
        return;
    }
    if (item->kind == overlay_item_text) {
        if (!accept || repeat) return;
        // The buffer starts empty and is emptied again if the host refuses, so leftovers of an
        // earlier edit cannot show. The last byte is then forced to zero in case the host filled
        // the whole buffer.
        m->edit_text[0] = 0;
        if (m->get_text && !m->get_text(m->context, item, m->edit_text, sizeof m->edit_text))
            m->edit_text[0] = 0;
        m->edit_text[sizeof m->edit_text - 1] = 0;
        m->editing = 1;
        return;
    }
    if (!m->set_value || !m->get_value) return;
    std::int32_t current = 0;
    if (!m->get_value(m->context, item, &current)) return;
    std::int64_t next;
    if (item->kind == overlay_item_toggle) {
        // A held key would otherwise flip the value back and forth.
        if (repeat) return;
        next = current == 0 ? 1 : 0;
    } else if (item->kind == overlay_item_choice) {
        const std::int64_t n = choice_total(*item);
        if (n < 1) return;
        if (item->choice_values) {
            // A value missing from the table counts as the first choice: of three choices, right
            // then goes to the second and left to the third.
            std::int64_t p = choice_position(*item, current);
            if (p < 0) p = 0;
            // Adding n before the remainder keeps the left step from going negative: from position
            // 0 of 3, (0 + 3 - 1) % 3 = 2, the last choice.
            next = item->choice_values[direction > 0 ? (p + n + 1) % n : (p + n - 1) % n];
        } else {
            const std::int64_t p = std::int64_t{current} - item->minimum;
            next = item->minimum + (direction > 0 ? (n + p + 1) % n : (n + p - 1) % n);
        }
    } else {
        // Ranges stop at their ends where choices wrap. Volume 98 with step 5 becomes 103 and is
        // clamped to 100; 64 bits keep the sum from overflowing before the clamp. A step below 1
        // counts as 1.
        const std::int64_t s = item->step < 1 ? 1 : item->step;
        next = direction > 0 ? std::int64_t{current} + s : std::int64_t{current} - s;
        next = std::max<std::int64_t>(next, item->minimum);
        next = std::min<std::int64_t>(next, item->maximum);
    }
    // At the end of a range, or with a single choice, nothing changed, so the host is not asked to
    // set or save.
    if (next == current) return;
    // Saving follows each accepted change, so holding a key on a range saves at each repeat.
    if (m->set_value(m->context, item, static_cast<std::int32_t>(next))) {
        set_toast(m, "Saved");
        if (m->save) m->save(m->context);
    }
}

int overlay_input(Overlay* m, int action, int pressed, int repeat) {
    if (!m) return 0;
    // While closed, only a fresh press of the toggle is taken; all else returns 0 and is left to
    // the host.
    if (!m->open) {
        if (action == overlay_action_toggle && pressed && !repeat) {
            overlay_open(m);
            return 1;
        }
        return 0;
    }
    // An open overlay also takes releases and unknown actions, so it claims all navigation input
    // until it closes.
    if (!pressed) return 1;
    switch (action) {
    case overlay_action_toggle:
        if (!repeat) close_menu(m);
        break;
    case overlay_action_back:
        // Holding back must not leave the group and then close the menu in one go.
        if (repeat) break;
        if (m->in_items) {
            m->in_items = 0;
            m->selected_item = 0;
        } else {
            close_menu(m);
        }
        break;
    case overlay_action_up:
    case overlay_action_down: {
        const std::uint64_t n =
            m->in_items ? overlay_group_size(m, m->selected_group) : m->group_count;
        // A reference, so the moves below write straight to whichever cursor is active, items or
        // groups.
        std::uint64_t& index = m->in_items ? m->selected_item : m->selected_group;
        if (n == 0) {
            index = 0;
        } else if (action == overlay_action_up) {
            // Wraps from the first entry to the last. The min pulls an index that lies past the
            // end back into the list.
            index = index == 0 ? n - 1 : std::min(index - 1, n - 1);
        } else {
            index = index >= n - 1 ? 0 : index + 1;
        }
        break;
    }
    case overlay_action_accept:
        if (m->in_items) {
            // The repeat flag is passed on because each kind treats it differently: ranges and
            // choices step on, while toggles, actions and text items ignore it.
            overlay_step_value(m, +1, 1, repeat);
        } else if (!repeat && m->selected_group < m->group_count) {
            m->in_items = 1;
            m->selected_item = 0;
        }
        break;
    case overlay_action_left:
    case overlay_action_right:
        // Left and right do nothing in the group list; a group is entered with accept.
        if (m->in_items) overlay_step_value(m, action == overlay_action_left ? -1 : +1, 0, repeat);
        break;
    default: break;
    }
    return 1;
}

// ---- Drawing -------------------------------------------------------------------------------

std::uint64_t overlay_glyph(unsigned char c) {
    // The font has capitals only, so lower-case letters are drawn as capitals.
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    return c < 0x80 ? glyphs.bits[c] : fallback_glyph;
}

// Blends a rectangle over the picture, alpha 0 to 255, and leaves the pixels opaque. Callers need
// not clip: parts outside the picture are cut off, and an empty or negative size draws nothing.
void overlay_fill_rect(std::uint32_t* pixels, int width, int height, int pitch, int x, int y, int w,
                       int h, std::uint32_t colour, int alpha) {
    if (!pixels) return;
    // The edges are 64-bit so that x + w cannot overflow before clipping.
    std::int64_t x0 = x, y0 = y, x1 = std::int64_t{x} + w, y1 = std::int64_t{y} + h;
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, width);
    y1 = std::min<std::int64_t>(y1, height);
    if (x1 - x0 < 1 || y1 - y0 < 1) return;
    auto* base = reinterpret_cast<unsigned char*>(pixels);
    const std::uint32_t opaque = 0xFF000000u | (colour & 0xFFFFFFu);
    const std::uint32_t a = static_cast<std::uint32_t>(alpha) & 0xFF;
    // The colour's share is the same for the whole rectangle, so it is multiplied once. With the
    // panel's alpha 238, a black fill over a channel of 100 gives 17 * 100 / 255 = 6.
    const std::uint32_t cr = (colour >> 16 & 0xFF) * a, cg = (colour >> 8 & 0xFF) * a,
                        cb = (colour & 0xFF) * a;
    for (std::int64_t yy = y0; yy < y1; ++yy) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(yy) * pitch);
        if (alpha == 255) {
            std::fill(row + x0, row + x1, opaque);
            continue;
        }
        for (std::int64_t xx = x0; xx < x1; ++xx) {
            const std::uint32_t p = row[xx];
            const std::uint32_t r = (cr + (255 - a) * (p >> 16 & 0xFF)) / 255;
            const std::uint32_t g = (cg + (255 - a) * (p >> 8 & 0xFF)) / 255;
            const std::uint32_t b = (cb + (255 - a) * (p & 0xFF)) / 255;
            row[xx] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
}

// `clip` is the x the glyphs must not pass; `scale` is the side in pixels of one font dot.
void overlay_draw_text(std::uint32_t* pixels, int width, int height, int pitch, int x, int y,
                       int scale, std::uint32_t colour, const char* text, int clip) {
    if (!text) return;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x80) continue;
        // Text ends at the first glyph that would not fit whole, so none is cut in half. The blank
        // column is not counted: at scale 1, x 10 and clip 20, one glyph ends at 15, and the next
        // would end at 21 and is dropped.
        if (x + glyph_w * scale > clip) return;
        const std::uint64_t g = overlay_glyph(c);
        for (int r = 0; r < glyph_h; ++r) {
            // Takes row r out of the packed glyph; column 0 is bit 4 of the row, so the test below
            // shifts by 4 - col.
            const unsigned bits = static_cast<unsigned>(g >> (5 * r)) & 0x1F;
            for (int col = 0; col < glyph_w; ++col)
                if (bits >> (4 - col) & 1)
                    overlay_fill_rect(pixels, width, height, pitch, x + col * scale, y + r * scale,
                                      scale, scale, colour, 255);
        }
        x += advance * scale;
    }
}

namespace {

// The value text of an item row (at most 95 characters).
void value_text(const Overlay* m, const OverlayItem& item, char (&out)[96]) {
    if (item.kind == overlay_item_action) {
        std::snprintf(out, sizeof out, ">");
        return;
    }
    std::int32_t v = 0;
    // A missing callback and a refused read both show as "?".
    if (!m->get_value || !m->get_value(m->context, &item, &v)) {
        std::snprintf(out, sizeof out, "?");
        return;
    }
    if (item.kind == overlay_item_toggle) {
        std::snprintf(out, sizeof out, "%s", v ? "On" : "Off");
    } else if (item.kind == overlay_item_choice && item.choices) {
        // A value outside the choices, or a choice with a null label, also shows as "?". Choices
        // without labels fall through to the plain number below.
        const std::int64_t p = choice_position(item, v);
        std::snprintf(out, sizeof out, "%s", p >= 0 && item.choices[p] ? item.choices[p] : "?");
    } else {
        std::snprintf(out, sizeof out, "%d", static_cast<int>(v));
    }
}

// Lays `s` out from (left, top) in lines 8 * t apart (the glyphs' 7 rows and one blank),
// while a line's glyphs end by `bottom`, each line broken at a space so that its glyphs end
// by clip(y); a word too long for its line, and whatever is left for the last line, is cut
// at the clip. draw(x, y, text, clip) draws one line.
template <typename Clip, typename Draw>
void draw_wrapped(int left, int top, int bottom, int t, const char* s, Clip clip, Draw draw) {
    // The distance between text lines, not the byte pitch of the picture.
    const int pitch = (glyph_h + 1) * t;
    char line[256];
    for (int y = top; s && *s && y + glyph_h * t <= bottom; y += pitch) {
        while (*s == ' ') ++s;
        if (!*s) break;
        // Asked again for each line, since a line beside the toast is shorter than the others.
        const int c = clip(y);
        const bool last = y + pitch + glyph_h * t > bottom;
        // The farthest end of a word (before a space or at the end) whose glyphs still fit.
        const char* end = nullptr;
        int glyphs = 0;
        for (const char* q = s;; ++q) {
            // A word ends where a space or the terminator follows a non-space, so a run of spaces
            // yields one break and not several.
            if ((*q == ' ' || *q == '\0') && q > s && q[-1] != ' ') {
                // The last glyph counts without its blank column. On a full panel at scale 1 there
                // are 228 pixels: 38 glyphs take 37 * 6 + 5 = 227 and fit, 39 take 233 and do not.
                if (left + (glyphs - 1) * advance * t + glyph_w * t > c) break;
                end = q;
            }
            if (*q == '\0') break;
            glyphs += static_cast<unsigned char>(*q) < 0x80;
        }
        if (last || !end) end = s + std::strlen(s);   // cut at the clip
        // Limits the copy to the line buffer with room for the terminator.
        const std::size_t n = std::min(static_cast<std::size_t>(end - s), sizeof line - 1);
        std::memcpy(line, s, n);
        line[n] = '\0';
        draw(left, y, line, c);
        // The next line starts at the space where this one broke; the loop skips it.
        s = end;
    }
}

}   // namespace

// Paints the whole menu and asks the host for the enabled state and value of each visible item on
// each call, so those callbacks should be quick. The pixels are changed in place: pass a fresh
// copy of the frame, or the dimming adds up.
void overlay_render(Overlay* m, std::uint32_t* pixels, int width, int height, int pitch) {
    if (!m || !m->open || !pixels || width <= 0 || height <= 0) return;
    if (static_cast<std::int64_t>(pitch) < std::int64_t{width} * 4) return;
    if (pitch % 4 != 0) return;   // rows must start on whole pixels
    const int W = width, H = height;
    // Whole-number scale: height 224 gives 1, 720 gives 3. Layout numbers below are in these
    // units.
    const int t = std::max(1, H / 224);
    const Palette pal = palette_for(m->system_id);
    auto fill = [&](int x, int y, int w, int h, std::uint32_t c, int a) {
        overlay_fill_rect(pixels, W, H, pitch, x, y, w, h, c, a);
    };
    auto text = [&](int x, int y, std::uint32_t c, const char* s, int clip) {
        overlay_draw_text(pixels, W, H, pitch, x, y, t, c, s, clip);
    };

    // Must come before the panel, which is slightly transparent and blends with the dimmed
    // picture.
    dim_picture(pixels, W, H, pitch);

    const int pw = std::min(W - 12 * t, 244 * t), ph = H - 12 * t;
    const int px = (W - pw) / 2, py = 6 * t;
    fill(px, py, pw, ph, pal.panel, 238);
    fill(px, py, pw, t, pal.accent, 255);
    fill(px, py + ph - t, pw, t, pal.accent, 255);
    fill(px, py, t, ph, pal.accent, 255);
    fill(px + pw - t, py, t, ph, pal.accent, 255);

    const int left = px + 8 * t, right = px + pw - 8 * t;
    const char* title = m->title ? m->title : "Settings";
    text(left, 14 * t, pal.accent, title, right);
    // How far the rows and the upper separator move down when the subtitle needs a line of its
    // own.
    int e = 0;
    if (m->subtitle && m->subtitle[0]) {
        const int sw = text_width(m->subtitle, t);
        const int sx = std::max(right - sw, left);
        int sy = 14 * t;
        // Both stay on one line only with a gap of 4 units between them. At scale 1 and full width
        // there are 228 pixels: a title of 120 and a subtitle of 108 need 232, so the subtitle
        // goes below and e becomes 10.
        if (text_width(title, t) + 4 * t + sw > pw - 16 * t) {
            sy = 24 * t;
            e = 10 * t;
        }
        text(sx, sy, pal.muted, m->subtitle, right);
    }
    fill(left, 30 * t + e, pw - 16 * t, t, pal.separator, 255);

    // B is the lower limit of the rows; the footer is placed from it.
    const int y0 = 38 * t + e, B = H - 34 * t, row_h = 15 * t;
    // Rows that fit, at least one so that the selection always has a row. Height 224 without a
    // moved subtitle gives (190 - 38) / 15 = 10.
    const int R = std::max(1, (B - y0) / row_h);
    const std::uint64_t count =
        m->in_items ? overlay_group_size(m, m->selected_group) : m->group_count;
    const std::uint64_t sel = m->in_items ? m->selected_item : m->selected_group;
    // Scrolls just far enough to put the selection on the last row: with 10 rows and entry 12
    // selected, the first shown is 3.
    const std::uint64_t first = sel >= static_cast<std::uint64_t>(R) ? sel - R + 1 : 0;
    for (std::uint64_t i = first, k = 0; i < count && k < static_cast<std::uint64_t>(R); ++i, ++k) {
        const int top = y0 + row_h * static_cast<int>(k);
        const bool selected = i == sel;
        if (selected) fill(px + 4 * t, top - 3 * t, pw - 8 * t, row_h, pal.bar, 255);
        if (!m->in_items) {
            text(left, top, selected ? pal.bright : pal.muted, m->groups[i], px + pw - 20 * t);
            text(px + pw - 13 * t, top, selected ? pal.accent : pal.muted, ">", right);
            continue;
        }
        const OverlayItem* item = overlay_find_item(m, m->selected_group, i);
        if (!item) break;
        const bool enabled = !m->is_enabled || m->is_enabled(m->context, item) != 0;
        char value[96];
        value_text(m, *item, value);
        const int vx = right - advance * t * static_cast<int>(std::strlen(value));
        // A locked item stays muted even when selected; the bar alone then marks it.
        const std::uint32_t label_colour = selected && enabled ? pal.bright : pal.muted;
        text(vx, top, selected && enabled ? pal.accent : label_colour, value, right);
        // The label is clipped where the value starts, so a long one cannot run into it.
        text(left, top, label_colour, item->label, vx);
    }

    fill(left, B - 4 * t, pw - 16 * t, t, pal.separator, 255);
    const char* footer = "UP/DOWN SELECT  LEFT/RIGHT CHANGE  ENTER ACCEPT";
    // The selected item's help replaces the key hint when it has any.
    if (m->in_items) {
        const OverlayItem* item = overlay_find_item(m, m->selected_group, m->selected_item);
        if (item && item->help && item->help[0]) footer = item->help;
    }
    // The panel is at most 244 scaled pixels wide: 38 glyphs a line, fewer than the hint
    // and several help texts hold. The footer goes on as many lines as there is room for
    // above the panel's bottom edge (three), broken at spaces; a line beside a showing
    // toast stops short of it.
    const int toast_top = H - 18 * t, toast_x = right - text_width(m->toast_text, t);
    auto footer_clip = [&](int y) {
        const bool beside_toast =
            m->toast_frames != 0 && y < toast_top + glyph_h * t && y + glyph_h * t > toast_top;
        // Leaves one blank character cell before the toast. At height 720 the footer lines start
        // at 627, 651 and 675 and the toast covers 666 to 687, so the second and third are
        // shortened.
        return beside_toast ? toast_x - advance * t : right;
    };
    draw_wrapped(left, B + 3 * t, py + ph - 2 * t, t, footer, footer_clip,
                 [&](int x, int y, const char* s, int clip) { text(x, y, pal.muted, s, clip); });

    // The countdown is last because the footer above needs the same count to know whether to make
    // room. It advances only when the open menu is drawn.
    if (m->toast_frames != 0) {
        text(toast_x, toast_top, pal.accent, m->toast_text, right);
        --m->toast_frames;
    }
}

// The Mods page: the Features and Installed packages views over the host's ModProvider.
#include "launcher_mods_page.h"

#include "imgui_compat.h"
#include "launcher_model.h"
#include "launcher_pages.h"
#include "launcher_pickers.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// Text longer than mods_status is cut to fit and still ends in a zero byte. The message stays in
// the model, so both views keep showing it until another call replaces it.
void set_status(LauncherModel* m, const char* text) {
    std::snprintf(m->mods_status, sizeof m->mods_status, "%s", text);
}

// Falls back on an empty string, not on null: a[0] is read without a check, so callers must pass a
// real string.
const char* or_text(const char* a, const char* b) {
    return a[0] ? a : b;
}

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127. Folding goes byte by byte, so a letter made of
    // several UTF-8 bytes is not folded as one letter.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Joins the parts into one string and looks for the whole query in it, ignoring case. The query is
// not split into words, so "red blue" needs exactly that run of characters, though it may begin at
// the end of one part and finish in the next. An empty or null query matches everything, which is
// how an unused search box shows the full list.
bool haystack_matches(const char* query, const char* const* parts, int n) {
    if (!query || !query[0]) return true;
    std::string hay;
    for (int i = 0; i < n; ++i) {
        // The space keeps neighbouring parts from running together: "ab" and "cd" must not match a
        // search for "bc".
        if (i) hay += ' ';
        hay += parts[i];
    }
    return lower(hay).find(lower(query)) != std::string::npos;
}

// Unsigned byte order, as strcmp gives it.
int bytes_cmp(const char* a, const char* b) {
    return std::strcmp(a, b);
}

// A link: the name in the accent colour, underlined; a click opens the address, a right
// click offers to copy it.
void link_text(const char* label, const char* address, const LauncherTheme* t) {
    // The address serves as the ID, so the fixed popup name below belongs to this link and not to
    // another one in the same window.
    ImGui::PushID(address);
    ImGui::TextColored(ui_colour(t, colour_link), "%s", label);
    // The rectangle of the text just drawn gives the underline its ends. The hover, click and
    // popup calls below also refer to that text item, so no other widget may be put between them.
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    if (ImGui::IsItemHovered()) {
        ImGui::GetWindowDrawList()->AddLine(ImVec2(a.x, b.y), b,
                                            ImGui::GetColorU32(ui_colour(t, colour_link)));
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::SetTooltip("%s", address);
    }
    // SDL_OpenURL gives 0 on success. It runs only on a click, because the left side of && is
    // tested first; a failure goes to stderr and leaves the page as it is.
    if (ImGui::IsItemClicked(ImGuiMouseButton_Left) && SDL_OpenURL(address) != 0)
        std::fprintf(stderr, "[launcher] cannot open %s: %s\n", address, SDL_GetError());
    if (ImGui::BeginPopupContextItem("##link_menu")) {
        if (ImGui::MenuItem("Copy link address")) ImGui::SetClipboardText(address);
        ImGui::EndPopup();
    }
    ImGui::PopID();
}

void source_row(const char* label, const char* address, const LauncherTheme* t) {
    if (!address[0]) return;
    ImGui::TextColored(ui_colour(t, colour_text_dim), "Source: ");
    ImGui::SameLine(0, 0);
    link_text(or_text(label, "Project page"), address, t);
}

// A package chosen with Install, now or later in the built-in browser.
void package_picked(void*, LauncherModel* m, int, int, const char* path) {
    // The provider is taken from the model at the time of the call and checked again, since the
    // pick may arrive in a later frame than the button press.
    const ModProvider* mp = m->mod_provider;
    if (mp && mp->install_package && mp->install_package(mp->context, path))
        set_status(m, "Package installed. Changes apply when you press PLAY.");
    else
        mods_report_failure(m);
}

// Needs a non-null mod_provider; both views check that before they call this. The extension
// carries its own dot: the default ".orxmod" gives the label "Install .orxmod" and the file
// pattern "*.orxmod".
void install_button(LauncherModel* m) {
    const ModProvider* mp = m->mod_provider;
    const char* ext = mp->package_ext && mp->package_ext[0] ? mp->package_ext : ".orxmod";
    const char* desc = mp->package_desc && mp->package_desc[0] ? mp->package_desc
                                                               : "Orxport mod package (.orxmod)";
    char label[96];
    std::snprintf(label, sizeof label, "Install %s", ext);
    if (!ui_button_text("##install", label)) return;
    char pattern[80];
    std::snprintf(pattern, sizeof pattern, "*%s", ext);
    const char* patterns[] = {pattern};
    pick_file_for(m, "Install Mod Package", patterns, 1, desc,
                  PickerReturn{package_picked, nullptr, 0, 0});
}

void section_heading(const LauncherTheme* t, const char* section, const char* fallback) {
    ImGui::Spacing();
    ImGui::TextColored(ui_colour(t, colour_accent), "%s", or_text(section, fallback));
    ImGui::Separator();
}

// The combo of a choice option. `fill` gets the choice index and fills one choice.
template <typename Fill>
bool choice_combo(const ModOptionInfo& o, char* value, int size, Fill fill) {
    ImGui::TextUnformatted(o.label);
    // The same column and width as in mods_integer_option, so that the two kinds of row line up.
    ImGui::SameLine(260);
    ImGui::SetNextItemWidth(230);
    // Starts from the raw value, so a value that none of the choices has is still shown as it is
    // instead of as a blank.
    std::string preview = value;
    for (int i = 0; i < o.choice_count; ++i) {
        ModOptionChoice c{};
        if (fill(i, &c) && std::strcmp(c.value, value) == 0) {
            preview = or_text(c.label, c.value);
            break;
        }
    }
    bool changed = false;
    if (ui_begin_combo_text("##choice", preview.c_str())) {
        for (int i = 0; i < o.choice_count; ++i) {
            ModOptionChoice c{};
            // A choice that cannot be read is skipped, but the others keep their own index as ID.
            if (!fill(i, &c)) continue;
            ImGui::PushID(i);
            const bool selected = std::strcmp(c.value, value) == 0;
            if (ui_selectable_text(i, c.label, selected)) {
                // The comparison must come before the copy below. Picking the choice that is
                // already set is then no change, and the caller does not write it to the provider
                // again.
                if (std::strcmp(value, c.value) != 0) changed = true;
                std::snprintf(value, static_cast<std::size_t>(size), "%s", c.value);
            }
            if (selected) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return changed;
}

// One option row on a value buffer; returns true when the value changed.
template <typename Fill>
bool option_row(const ModOptionInfo& o, char* value, int size, bool disabled, Fill fill) {
    // The option key keeps apart widgets with fixed names such as "##choice" and "##integer". The
    // integer_fields map depends on it too, since its keys are built from this ID scope.
    ImGui::PushID(o.key);
    if (disabled) ImGui::BeginDisabled();
    bool changed = false;
    if (o.kind == mod_option_switch) {
        // The text "true" is the one value that counts as on; an empty string or "1" shows as off.
        bool on = std::strcmp(value, "true") == 0;
        if (ui_checkbox_text(0, o.label, &on)) {
            std::snprintf(value, static_cast<std::size_t>(size), "%s", on ? "true" : "false");
            changed = true;
        }
    } else if (o.kind == mod_option_choice) {
        changed = choice_combo(o, value, size, fill);
    } else {
        // Any kind other than switch or choice is edited as an integer.
        changed = mods_integer_option(o, value, size);
    }
    // The disabled block ends before the tooltip is made, and the hover flag lets a greyed-out row
    // still explain itself.
    if (disabled) ImGui::EndDisabled();
    if (o.help[0] && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", o.help);
    ImGui::PopID();
    return changed && !disabled;
}

// What an integer row must remember between frames. The caller rebuilds its value buffer from the
// provider on each frame, so half-typed digits would be lost without a separate edit buffer.
struct IntegerField {
    std::string text;   // the option text the value was made from
    std::int64_t value;
    // Room for any 64-bit number: the longest, -9223372036854775808, takes 20 characters and the
    // ending zero.
    char edit[32];
};
// Keyed by the widget's ImGui ID, and entries are made on first use. Nothing removes them, so a
// row that goes out of view finds its entry again when it returns.
std::map<ImGuiID, IntegerField> integer_fields;

// Adds without signed overflow, which is undefined in C++, by testing the room left before the sum
// is made. With v three below the largest value and d = 5, the result is the largest value.
std::int64_t add_saturating(std::int64_t v, std::int64_t d) {
    if (d > 0 && v > std::numeric_limits<std::int64_t>::max() - d)
        return std::numeric_limits<std::int64_t>::max();
    if (d < 0 && v < std::numeric_limits<std::int64_t>::min() - d)
        return std::numeric_limits<std::int64_t>::min();
    return v + d;
}

}   // namespace

// ---- Pure rules ------------------------------------------------------------------------

bool mods_has_features(const ModProvider* mp) {
    // The views call these five functions without further tests once this has returned true;
    // feature_detail uses option_info that way and mods_feature_option_row uses set_option. A new
    // function that those paths cannot do without belongs in this list.
    return mp && mp->feature_count && mp->feature_info && mp->option_info &&
           mp->set_feature_enabled && mp->set_option;
}

// A missing provider or a negative count becomes 0, so callers can use the result as a vector size
// or loop limit.
int mods_feature_count(const ModProvider* mp) {
    if (!mp || !mp->feature_count) return 0;
    const int n = mp->feature_count(mp->context);
    return n > 0 ? n : 0;
}

// The result is cleared first, so a call refused here leaves an empty record and no old data. Only
// a negative index is refused here; whether an index is too high is left to the provider.
bool mods_feature_get(const ModProvider* mp, int index, ModFeatureInfo* out) {
    *out = ModFeatureInfo{};
    if (!mp || !mp->feature_count || !mp->feature_info || index < 0) return false;
    return mp->feature_info(mp->context, index, out) != 0;
}

// Cuts at commas and drops empty pieces, so "*.bin,,*.img" gives two patterns, and null or ""
// gives none. Spaces are kept as part of a piece.
std::vector<std::string> mods_split_patterns(const char* text) {
    std::vector<std::string> out;
    std::string piece;
    // The loop has no end condition because the zero byte must go through the body as well: it
    // closes the last piece before the break.
    for (const char* c = text ? text : "";; ++c) {
        if (*c == ',' || *c == '\0') {
            if (!piece.empty()) out.push_back(piece);
            piece.clear();
            if (!*c) break;
        } else {
            piece += *c;
        }
    }
    return out;
}

// Compares group, title, package ID and feature ID in that order. The group must stay the first
// key, because mods_features_view makes its headers from runs of neighbours with the same group.
// The unnamed group is an empty string and so sorts ahead of the named ones.
bool mods_feature_less(const ModFeatureInfo& a, const ModFeatureInfo& b) {
    int c = bytes_cmp(a.group, b.group);
    if (c == 0) c = bytes_cmp(a.feature_title, b.feature_title);
    if (c == 0) c = bytes_cmp(a.package_id, b.package_id);
    if (c == 0) c = bytes_cmp(a.id, b.id);
    return c < 0;
}

bool mods_feature_matches(const char* query, const ModFeatureInfo& f) {
    const char* parts[] = {f.feature_title, f.id,         f.group, f.author, f.description,
                           f.package_title, f.package_id, f.state};
    // The number must equal the count of parts above; a field added to the array is not searched
    // until it is raised.
    return haystack_matches(query, parts, 8);
}

// Also used by package_options, which passes a copy of the package with an option's texts put in
// place of the title and description.
bool mods_package_matches(const char* query, const ModPackageInfo& p) {
    const char* parts[] = {p.title, p.id, p.author, p.description};
    return haystack_matches(query, parts, 4);
}

// Falls back on a general message when the provider, its last_error function or the text itself is
// absent. Call it right after the failed operation, before another provider call can replace the
// error.
void mods_report_failure(LauncherModel* m) {
    const ModProvider* mp = m->mod_provider;
    const char* e = mp && mp->last_error ? mp->last_error(mp->context) : nullptr;
    set_status(m, e && e[0] ? e : "The mod operation failed.");
}

// Switches all features or none. The states are read first, then only the features that differ are
// switched, and a failure undoes those in reverse order. With A off, B on and C off, enabling
// switches A, skips B, and if C fails sets A back to off.
bool mods_set_all_features(LauncherModel* m, bool enable) {
    const ModProvider* mp = m->mod_provider;
    if (!mp || !mp->feature_count || !mp->feature_info || !mp->set_feature_enabled) return false;
    const int n = mods_feature_count(mp);
    // Given its full size here and not resized later, because `switched` keeps pointers into it.
    std::vector<ModFeatureInfo> all(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Reading everything before the first switch means that a failure here has nothing to
        // undo.
        if (!mods_feature_get(mp, i, &all[static_cast<std::size_t>(i)])) {
            mods_report_failure(m);
            return false;
        }
    }
    const int target = enable ? 1 : 0;
    std::vector<const ModFeatureInfo*> switched;
    for (const ModFeatureInfo& f : all) {
        if ((f.enabled != 0) == enable) continue;
        if (mp->set_feature_enabled(mp->context, f.package_id, f.id, target)) {
            switched.push_back(&f);
            continue;
        }
        // The error is copied before the undo calls below, since they go through the same provider
        // and may change what last_error returns.
        std::string error;
        if (mp->last_error) {
            const char* e = mp->last_error(mp->context);
            if (e) error = e;
        }
        // The records still hold the state read at the start, so passing `enabled` back restores
        // what each feature had.
        for (auto it = switched.rbegin(); it != switched.rend(); ++it)
            mp->set_feature_enabled(mp->context, (*it)->package_id, (*it)->id, (*it)->enabled);
        if (!error.empty())
            set_status(m, error.c_str());
        else
            mods_report_failure(m);
        return false;
    }
    set_status(m, enable ? "All mod features enabled. Changes apply on PLAY."
                         : "All mod features disabled. Changes apply on PLAY.");
    return true;
}

// Takes a whole decimal number or falls back to min: null, "", "12a" and a number too large for 64
// bits all give min. The result may still lie outside the option's range, so callers limit it
// themselves.
std::int64_t mods_integer_parse(const char* text, std::int64_t min) {
    if (!text || !text[0]) return min;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno == ERANGE || end == text || *end != '\0') return min;
    return static_cast<std::int64_t>(v);
}

// Limits the value to the range, then rounds it down to a step counted from the minimum, not from
// zero. With minimum 5, maximum 20 and step 4, the value 18 is 13 above the minimum, the remainder
// is 1, and the result is 17. The maximum itself also gives 17, since 20 is not on a step.
std::int64_t mods_integer_commit(std::int64_t value, const ModOptionInfo& o) {
    const std::int64_t min = o.minimum;
    // A maximum below the minimum shrinks the range to the minimum alone, and a step below 1
    // counts as 1, which also keeps the remainder below from dividing by zero.
    const std::int64_t max = o.maximum < o.minimum ? o.minimum : o.maximum;
    const std::int64_t step = o.step < 1 ? 1 : o.step;
    if (value < min) value = min;
    if (value > max) value = max;
    // value >= min, so the difference fits an unsigned 64-bit number.
    const std::uint64_t off = static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(min);
    const std::uint64_t r = off % static_cast<std::uint64_t>(step);
    // Unsigned arithmetic also works for negative ranges: with minimum -10 and step 5, the value
    // -3 has offset 7 and remainder 2, which gives -5.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) - r);
}

// ---- Widgets ---------------------------------------------------------------------------

bool mods_integer_option(const ModOptionInfo& o, char* value, int size) {
    ImGui::TextUnformatted(o.label);
    ImGui::SameLine(260);
    // The ID depends on the scope pushed by the caller, as option_row does with the key. Two
    // integer rows in one scope would share a single edit state.
    const ImGuiID id = ImGui::GetID("##integer");
    IntegerField& field = integer_fields[id];
    // Reloads the field only when the option's text differs from the text last seen, for instance
    // after another feature or version changed it. While the text is the same, the user's
    // unfinished typing is left alone.
    if (field.text != value) {
        field.text = value;
        const std::int64_t max = o.maximum < o.minimum ? o.minimum : o.maximum;
        // The value shown is limited to the range but not yet rounded to a step, and nothing is
        // written back until the user commits. std::clamp needs its low bound not to exceed the
        // high one, hence the corrected maximum.
        field.value = std::clamp(mods_integer_parse(value, o.minimum), o.minimum, max);
        std::snprintf(field.edit, sizeof field.edit, "%" PRId64, field.value);
    }
    const std::int64_t step = o.step < 1 ? 1 : o.step;
    const float button = ImGui::GetFrameHeight();
    const float gap = ImGui::GetStyle().ItemInnerSpacing.x;
    // The two square buttons and their gaps come out of the 230 pixels, so the whole control is as
    // wide as a choice combo.
    ImGui::SetNextItemWidth(230 - 2 * (button + gap));
    bool commit = false;
    std::int64_t v = field.value;
    ImGui::InputText("##integer", field.edit, sizeof field.edit, ImGuiInputTextFlags_CharsDecimal);
    // Typed text counts only once the box is left after an edit. Committing on each key would
    // limit and round a number that is still being typed.
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        v = mods_integer_parse(field.edit, o.minimum);
        commit = true;
    }
    ImGui::SameLine(0, gap);
    if (ImGui::Button("-", ImVec2(button, button))) {
        // Steps start from the last committed value, not from the text in the box. Since step is
        // at least 1, its negation cannot overflow.
        v = add_saturating(field.value, -step);
        commit = true;
    }
    ImGui::SameLine(0, gap);
    if (ImGui::Button("+", ImVec2(button, button))) {
        v = add_saturating(field.value, step);
        commit = true;
    }
    if (!commit) return false;
    field.value = mods_integer_commit(v, o);
    std::snprintf(field.edit, sizeof field.edit, "%" PRId64, field.value);
    std::snprintf(value, static_cast<std::size_t>(size), "%" PRId64, field.value);
    // Remembers the text just written, so the next frame does not reload it. If the provider
    // refuses the value and returns the old text, the test at the top sees the difference and the
    // field goes back to it.
    field.text = value;
    return true;
}

void mods_feature_option_row(LauncherModel* m, const ModFeatureInfo& f, const ModOptionInfo& o) {
    const ModProvider* mp = m->mod_provider;
    char value[128];
    // The widgets edit a copy. The provider gets the new text through set_option, and the next
    // frame reads the option from the provider again.
    std::snprintf(value, sizeof value, "%s", o.value);
    // Without an option_choice function this gives false for every index, so the combo shows the
    // raw value over an empty list.
    auto fill = [&](int i, ModOptionChoice* c) {
        *c = ModOptionChoice{};
        return mp->option_choice &&
               mp->option_choice(mp->context, f.package_id, f.id, &o, i, c) != 0;
    };
    if (!option_row(o, value, sizeof value, o.read_only != 0, fill)) return;
    if (!mp->set_option(mp->context, f.package_id, f.id, &o, value)) mods_report_failure(m);
}

// Draws the author text with the known names turned into links. It repeatedly takes the earliest
// name in the remaining text, draws what precedes it plainly, and goes on behind it. With links
// for "Red" and "Blue", the text "Red and Blue" becomes a link, a plain " and ", and a second
// link.
void mods_author_line(const char* text, const ModAuthorLink* links, int count,
                      const LauncherTheme* t) {
    if (!text || !text[0]) return;
    if (count > 8) count = 8;
    ImGui::TextColored(ui_colour(t, colour_text_dim), "by: ");
    const char* rest = text;
    while (*rest) {
        const char* best = nullptr;
        const ModAuthorLink* link = nullptr;
        for (int i = 0; i < count; ++i) {
            // An empty name would match at once with length zero, so `rest` would not move and the
            // loop would not end.
            if (!links[i].name[0] || !links[i].address[0]) continue;
            const char* at = std::strstr(rest, links[i].name);
            // The strict comparison lets the earlier entry win when two names begin at the same
            // place. Of "Red" and "Red Team", the one listed first becomes the link.
            if (at && (!best || at < best)) {
                best = at;
                link = &links[i];
            }
        }
        ImGui::SameLine(0, 0);
        if (!link) {
            ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", rest);
            break;
        }
        if (best > rest) {
            ImGui::TextColored(ui_colour(t, colour_text_dim), "%.*s", static_cast<int>(best - rest),
                               rest);
            ImGui::SameLine(0, 0);
        }
        // The offset in the text keeps two mentions of the same name apart, as link_text would
        // give both the same ID from their address.
        ImGui::PushID(static_cast<int>(best - text));
        link_text(link->name, link->address, t);
        ImGui::PopID();
        rest = best + std::strlen(link->name);
    }
}

void mods_feature_status(LauncherModel* m, const LauncherTheme* t, const ModFeatureInfo& f) {
    const ModProvider* mp = m->mod_provider;
    if (f.state[0]) {
        ImGui::Spacing();
        ImGui::TextColored(ui_colour(t, f.warning ? colour_warning : colour_text_dim), "%s",
                           f.state);
    }
    // Validation is optional for a provider; the state line above is shown without it.
    if (!mp->validation_count || !mp->validation_message) return;
    const int n = mp->validation_count(mp->context, f.package_id, f.id);
    if (n <= 0) return;
    ImGui::Spacing();
    ImGui::TextColored(ui_colour(t, colour_accent), "Validation");
    ImGui::Separator();
    for (int i = 0; i < n; ++i) {
        ModValidationMessage v{};
        if (!mp->validation_message(mp->context, f.package_id, f.id, i, &v)) continue;
        ImGui::PushID(i);
        ImGui::PushStyleColor(
            ImGuiCol_Text,
            ui_colour(t, v.severity == mod_message_error ? colour_warning : colour_text_dim));
        ImGui::TextWrapped("%s", v.message);
        ImGui::PopStyleColor();
        if (v.resource[0])
            ImGui::TextColored(ui_colour(t, colour_text_dim), "Resource: %s", v.resource);
        // The first name appears only together with a second one: "a" and "b" give "a / b", and an
        // empty first name gives just "b".
        if (v.second_name[0])
            ImGui::TextColored(ui_colour(t, colour_text_dim), "Also involved: %s%s%s", v.first_name,
                               v.first_name[0] ? " / " : "", v.second_name);
        ImGui::PopID();
    }
}

// ---- Features view ---------------------------------------------------------------------

namespace {

// Pairs a feature with its provider index. Filtering and sorting change the place in the list, but
// the selection is stored as the provider index, so it has to travel with the record.
struct FeatureEntry {
    int index;
    ModFeatureInfo info;
};

void feature_row(LauncherModel* m, const LauncherTheme* t, const FeatureEntry& e) {
    const ModProvider* mp = m->mod_provider;
    const ModFeatureInfo& f = e.info;
    // Both IDs are pushed because two packages may hold features with the same ID.
    ImGui::PushID(f.package_id);
    ImGui::PushID(f.id);
    bool on = f.enabled != 0;
    // The provider is called only when the box was clicked, since && stops at an unchanged
    // checkbox.
    if (ImGui::Checkbox("##enabled", &on) &&
        !mp->set_feature_enabled(mp->context, f.package_id, f.id, on ? 1 : 0))
        mods_report_failure(m);
    // `on` already holds the state after a click, so the tooltip names what the next click would
    // do.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s %s", on ? "Disable" : "Enable", f.feature_title);
    if (f.warning) {
        ImGui::SameLine();
        ImGui::TextColored(ui_colour(t, colour_warning), "!");
        if (f.state[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", f.state);
    }
    ImGui::SameLine();
    char label[320];
    // Two lines in one selectable: the title, then the package with its version, as in "Title"
    // over "Package  1.2". The fixed height of 44 below makes room for both.
    std::snprintf(label, sizeof label, "%s\n%s%s%s", f.feature_title,
                  or_text(f.package_title, f.package_id), f.version[0] ? "  " : "", f.version);
    if (ui_selectable_text(0, label, e.index == m->mods_selected_feature, 0, ImVec2(0, 44)))
        m->mods_selected_feature = e.index;
    ImGui::PopID();
    ImGui::PopID();
}

// An owner file chosen for feature `feature`'s owner file `index`, now or later in the
// built-in browser; both are read again from the provider to hand the file over.
void owner_file_picked(void*, LauncherModel* m, int feature, int index, const char* path) {
    const ModProvider* mp = m->mod_provider;
    ModFeatureInfo f{};
    ModOwnerFileInfo o{};
    // Nothing is kept from the frame that opened the picker except two indexes. If the provider
    // can no longer supply the feature or the file, the pick is dropped without a message.
    if (!mp || !mp->owner_file_info || !mp->set_owner_file || !mods_feature_get(mp, feature, &f) ||
        !mp->owner_file_info(mp->context, f.package_id, &f, index, &o))
        return;
    if (mp->set_owner_file(mp->context, f.package_id, &f, &o, path)) {
        char status[256];
        std::snprintf(status, sizeof status, "%s verified. Changes apply on PLAY.", o.label);
        set_status(m, status);
    } else {
        mods_report_failure(m);
    }
}

// The files from the user's own copy of a game that a feature needs, each with its state
// and a picker.
void owner_files(LauncherModel* m, const LauncherTheme* t, const ModFeatureInfo& f) {
    const ModProvider* mp = m->mod_provider;
    if (!mp->owner_file_count || !mp->owner_file_info || !mp->set_owner_file) return;
    const int n = mp->owner_file_count(mp->context, f.package_id, &f);
    if (n <= 0) return;
    ImGui::Separator();
    ImGui::TextColored(ui_colour(t, colour_accent), "Required owner files");
    for (int i = 0; i < n; ++i) {
        ModOwnerFileInfo o{};
        if (!mp->owner_file_info(mp->context, f.package_id, &f, i, &o)) continue;
        ImGui::PushID(o.id);
        ImGui::TextUnformatted(o.label);
        if (o.description[0]) ImGui::TextWrapped("%s", o.description);
        ImGui::TextColored(ui_colour(t, o.verified ? colour_link : colour_warning), "%s",
                           or_text(o.status, "Not selected"));
        if (o.path[0]) {
            ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", path_base_name(o.path));
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", o.path);
        }
        if (ImGui::Button(o.path[0] ? "Change file" : "Select file")) {
            // `patterns` holds pointers into these strings, so `pieces` must outlive it and must
            // not change once they are taken.
            const std::vector<std::string> pieces = mods_split_patterns(o.patterns);
            std::vector<const char*> patterns;
            for (const std::string& piece : pieces) patterns.push_back(piece.c_str());
            // The selected feature index and the file index travel in PickerReturn and come back
            // as `feature` and `index` in owner_file_picked. The selected index fits because
            // feature_detail read `f` from it.
            pick_file_for(m, o.label, patterns.empty() ? nullptr : patterns.data(),
                          static_cast<int>(patterns.size()),
                          o.picker_desc[0] ? o.picker_desc : nullptr,
                          PickerReturn{owner_file_picked, nullptr, m->mods_selected_feature, i});
        }
        ImGui::PopID();
    }
}

void feature_detail(LauncherModel* m, const LauncherTheme* t, int n) {
    const ModProvider* mp = m->mod_provider;
    ModFeatureInfo f{};
    // Reads the selected feature from the provider again, not from the filtered list. A search can
    // therefore hide the selected row while its details stay visible.
    if (n < 1 || !mods_feature_get(mp, m->mods_selected_feature, &f)) {
        ImGui::TextColored(ui_colour(t, colour_text_dim),
                           "Install or select a feature to configure it.");
        return;
    }
    ImGui::TextColored(ui_colour(t, colour_link), "%s", f.feature_title);
    if (f.group[0]) {
        ImGui::SameLine();
        ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", f.group);
    }
    ImGui::TextColored(ui_colour(t, colour_text_dim), "From %s%s%s",
                       or_text(f.package_title, f.package_id), f.version[0] ? " " : "", f.version);
    mods_author_line(f.author, f.links, f.link_count, t);
    source_row(f.source_label, f.source_address, t);
    ImGui::TextWrapped("%s", f.description);
    ImGui::Spacing();
    if (f.drives_camera) {
        ImGui::Separator();
        ImGui::TextColored(ui_colour(t, colour_accent), "3D camera controls");
        ImGui::TextWrapped("%s", f.enabled ? "This mod adds live camera input. Review the current "
                                             "right-stick and keyboard bindings before playing."
                                           : "Enable this feature to expose its camera bindings "
                                             "on the Controller page.");
        if (f.enabled && ImGui::Button("Review Camera Bindings")) {
            m->selected_player = 0;
            model_select_page(m, launcher_page_controller);
        }
    }
    owner_files(m, t, f);
    mods_feature_status(m, t, f);
    if (f.option_count <= 0) return;
    ImGui::Spacing();
    ImGui::Separator();
    // A heading is drawn when the section differs from the previous option's, so options of one
    // section must be neighbours to share one. The sections "", "Audio", "Audio", "" give no
    // heading, "Audio", nothing, and then "Configuration".
    char section[96] = "";
    for (int i = 0; i < f.option_count; ++i) {
        ModOptionInfo o{};
        if (!mp->option_info(mp->context, f.package_id, f.id, i, &o)) continue;
        if (std::strcmp(o.section, section) != 0) {
            section_heading(t, o.section, "Configuration");
            std::snprintf(section, sizeof section, "%s", o.section);
        }
        mods_feature_option_row(m, f, o);
    }
}

}   // namespace

void mods_features_view(LauncherModel* m, const LauncherTheme* t) {
    const ModProvider* mp = m->mod_provider;
    if (!mods_has_features(mp)) return;
    const int n = mods_feature_count(mp);
    install_button(m);
    ImGui::SameLine();
    if (ImGui::Button("Enable all")) mods_set_all_features(m, true);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Enable every installed mod feature");
    ImGui::SameLine();
    if (ImGui::Button("Disable all")) mods_set_all_features(m, false);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Disable every installed mod feature");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(300);
    // The search text lives in the model and is shared with the packages view, so it carries over
    // when the user changes view.
    ImGui::InputTextWithHint("##mod_search", "Search features, groups, packages...", m->mods_search,
                             sizeof m->mods_search);
    if (m->mods_status[0]) {
        ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour_warning));
        ImGui::TextWrapped("%s", m->mods_status);
        ImGui::PopStyleColor();
    }
    ImGui::Spacing();
    // Brings the selection back into range after the list has become shorter: with index 4
    // selected and three features left, it moves to 2.
    if (n <= 0)
        m->mods_selected_feature = 0;
    else if (m->mods_selected_feature >= n)
        m->mods_selected_feature = n - 1;

    // Built again on each frame, so a change in the provider or the search text shows without any
    // cache to clear.
    std::vector<FeatureEntry> entries;
    for (int i = 0; i < n; ++i) {
        FeatureEntry e{i, {}};
        if (mods_feature_get(mp, i, &e.info) && mods_feature_matches(m->mods_search, e.info))
            entries.push_back(e);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FeatureEntry& a, const FeatureEntry& b) {
                         return mods_feature_less(a.info, b.info);
                     });

    ImGui::BeginChild("##mod_feature_list", ImVec2(330, 0), true);
    // Each pass handles one run of entries with the same group, from i up to end, and draws its
    // header. This relies on the sort above; in an unsorted list a group could appear more than
    // once.
    for (std::size_t i = 0; i < entries.size();) {
        const char* group = entries[i].info.group;
        std::size_t end = i;
        while (end < entries.size() && std::strcmp(entries[end].info.group, group) == 0) ++end;
        // During a search the groups are forced open, so that a match is not hidden under a header
        // the user closed earlier.
        if (m->mods_search[0]) ImGui::SetNextItemOpen(true);
        // The group without a name shows as "General", apart from a group of that name.
        ImGui::PushID(group[0] ? "named" : "unnamed");
        const bool open =
            ui_collapsing_header_text(group[0] ? group : "General", ImGuiTreeNodeFlags_DefaultOpen);
        ImGui::PopID();
        if (open)
            for (std::size_t k = i; k < end; ++k) feature_row(m, t, entries[k]);
        i = end;
    }
    if (entries.empty())
        ImGui::TextColored(ui_colour(t, colour_text_dim), "%s",
                           n > 0 ? "No matching features." : "No mod features installed.");
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("##mod_feature_detail", ImVec2(0, 0), true);
    feature_detail(m, t, n);
    ImGui::EndChild();
}

// ---- Installed packages view -----------------------------------------------------------

namespace {

void package_options(LauncherModel* m, const LauncherTheme* t, const ModPackageInfo& p) {
    const ModProvider* mp = m->mod_provider;
    if (!mp->package_option_info) return;
    char section[96] = "";
    for (int i = 0; i < p.option_count; ++i) {
        ModOptionInfo o{};
        if (!mp->package_option_info(mp->context, &p, i, &o)) continue;
        if (m->mods_search[0]) {
            // While searching, an option is tested through a copy of its package, with its label
            // as the title and its help and section as the description. The ID and author remain,
            // so a query that matches either of those keeps all the options visible.
            ModPackageInfo copy = p;
            std::snprintf(copy.title, sizeof copy.title, "%s", o.label);
            const std::string desc = std::string(o.help) + " " + o.section;
            std::snprintf(copy.description, sizeof copy.description, "%s", desc.c_str());
            if (!mods_package_matches(m->mods_search, copy)) continue;
        }
        if (std::strcmp(o.section, section) != 0) {
            section_heading(t, o.section, "General");
            std::snprintf(section, sizeof section, "%s", o.section);
        }
        char value[128];
        std::snprintf(value, sizeof value, "%s", o.value);
        auto fill = [&](int k, ModOptionChoice* c) {
            *c = ModOptionChoice{};
            return mp->package_option_choice &&
                   mp->package_option_choice(mp->context, &p, &o, k, c) != 0;
        };
        if (!option_row(o, value, sizeof value, false, fill)) continue;
        // A provider that offers options but no way to set them is treated like a failed write, so
        // the user gets a message.
        if (!mp->set_package_option || !mp->set_package_option(mp->context, &p, &o, value))
            mods_report_failure(m);
    }
}

void package_detail(LauncherModel* m, const LauncherTheme* t, bool feature_mode) {
    const ModProvider* mp = m->mod_provider;
    ModPackageInfo p{};
    // The selected index is not limited beforehand as it is for features; when the provider has no
    // package there, the hint takes the place of the details.
    if (!mp->package_info(mp->context, m->mods_selected_package, &p)) {
        ImGui::TextColored(ui_colour(t, colour_text_dim),
                           "Install or select a package to configure it.");
        return;
    }
    ImGui::TextColored(ui_colour(t, colour_link), "%s", p.title);
    ImGui::SameLine();
    ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", p.version);
    mods_author_line(p.author, p.links, p.link_count, t);
    ImGui::TextWrapped("%s", p.description);
    source_row(p.source_label, p.source_address, t);
    if (p.licence[0]) ImGui::TextColored(ui_colour(t, colour_text_dim), "License: %s", p.licence);
    ImGui::Spacing();
    // With feature support the switches and options belong to the Features view, so this panel
    // leaves out the package's own checkbox and, further down, its options.
    if (!feature_mode) {
        bool on = p.enabled != 0;
        if (ImGui::Checkbox("Enabled", &on) &&
            !(mp->set_package_enabled && mp->set_package_enabled(mp->context, &p, on ? 1 : 0)))
            mods_report_failure(m);
    }
    // The version list needs all three functions and more than one installed version; with a
    // single one there is nothing to choose.
    if (mp->version_count && mp->version_name && mp->select_version &&
        mp->version_count(mp->context, &p) > 1) {
        const int count = mp->version_count(mp->context, &p);
        if (!feature_mode) ImGui::SameLine();
        ImGui::SetNextItemWidth(170);
        if (ui_begin_combo_text("##mod_version", p.version)) {
            for (int i = 0; i < count; ++i) {
                ModVersionInfo v{};
                if (!mp->version_name(mp->context, &p, i, &v)) continue;
                ImGui::PushID(i);
                if (ui_selectable_text(i, v.name, v.current != 0) &&
                    !mp->select_version(mp->context, &p, &v))
                    mods_report_failure(m);
                if (v.current) ImGui::SetItemDefaultFocus();
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Select an installed version (rollback)");
    }
    if (p.removable) {
        ImGui::SameLine();
        if (ImGui::Button("Remove")) ImGui::OpenPopup("Remove mod package?");
        // The name must equal the one given to OpenPopup, in the same ID scope. This is called on
        // each frame and gives true only while the dialog is open.
        if (ImGui::BeginPopupModal("Remove mod package?", nullptr,
                                   ImGuiWindowFlags_AlwaysAutoResize)) {
            // The dialog sizes itself to its content and so offers no width to wrap at; this sets
            // one of about 30 font heights.
            ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30);
            ImGui::TextWrapped("Remove %s %s from this installation?", p.title, p.version);
            ImGui::PopTextWrapPos();
            if (ImGui::Button("Cancel", ImVec2(110, 0))) ImGui::CloseCurrentPopup();
            ImGui::SameLine();
            if (ImGui::Button("Remove", ImVec2(110, 0))) {
                if (mp->remove_package && mp->remove_package(mp->context, &p, p.version)) {
                    // Moves the selection to the row above, so removing the last package does not
                    // leave it past the end. At index 0 it stays, and the package that moves up is
                    // selected.
                    if (m->mods_selected_package > 0) --m->mods_selected_package;
                } else {
                    mods_report_failure(m);
                }
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
    }
    ImGui::Separator();
    if (!feature_mode) package_options(m, t, p);
}

}   // namespace

void mods_packages_view(LauncherModel* m, const LauncherTheme* t) {
    const ModProvider* mp = m->mod_provider;
    // package_detail calls package_info without a test of its own and relies on this check.
    if (!mp || !mp->package_count || !mp->package_info) return;
    const bool feature_mode = mods_has_features(mp);
    install_button(m);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(300);
    ImGui::InputTextWithHint("##mod_search", "Search mods and options...", m->mods_search,
                             sizeof m->mods_search);
    if (m->mods_status[0]) {
        ImGui::SameLine();
        ImGui::TextColored(ui_colour(t, colour_warning), "%s", m->mods_status);
    }
    ImGui::Spacing();
    ImGui::BeginChild("##mod_list", ImVec2(300, 0), true);
    const int n = mp->package_count(mp->context);
    int rows = 0;
    for (int i = 0; i < n; ++i) {
        ModPackageInfo p{};
        if (!mp->package_info(mp->context, i, &p) || !mods_package_matches(m->mods_search, p))
            continue;
        ++rows;
        ImGui::PushID(i);
        char label[256];
        // The enabled tag is left out in feature mode, where the switches belong to single
        // features and not to the package.
        if (feature_mode)
            std::snprintf(label, sizeof label, "%s\n%s", p.title, p.version);
        else
            std::snprintf(label, sizeof label, "%s\n%s  %s", p.title, p.version,
                          p.enabled ? "[enabled]" : "[disabled]");
        // The provider index serves as selection and ID, not the row number, so filtering does not
        // change which package is selected.
        if (ui_selectable_text(i, label, i == m->mods_selected_package, 0, ImVec2(0, 52)))
            m->mods_selected_package = i;
        if (p.warning) {
            ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour_warning));
            ImGui::TextWrapped("%s", p.warning_text);
            ImGui::PopStyleColor();
        }
        ImGui::PopID();
    }
    if (rows == 0) ImGui::TextColored(ui_colour(t, colour_text_dim), "No matching packages.");
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("##mod_detail", ImVec2(0, 0), true);
    package_detail(m, t, feature_mode);
    ImGui::EndChild();
}

void mods_page(LauncherModel* m, const LauncherTheme* t) {
    if (!m->mod_provider) return;
    if (mods_has_features(m->mod_provider)) {
        if (ImGui::RadioButton("Features", m->mods_view == 0)) m->mods_view = 0;
        ImGui::SameLine();
        if (ImGui::RadioButton("Installed packages", m->mods_view == 1)) m->mods_view = 1;
        ImGui::Separator();
    } else {
        // A host without the feature functions has just the packages view. Setting this on each
        // frame also replaces a stored 0, which would otherwise lead to an empty page.
        m->mods_view = 1;
    }
    if (m->mods_view == 1)
        mods_packages_view(m, t);
    else
        mods_features_view(m, t);
}

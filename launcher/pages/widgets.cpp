// The small drawing widgets every launcher page shares.
#include "imgui_compat.h"
#include "launcher_pages.h"
#include "launcher_text.h"

#include <imgui_internal.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Immediate-mode drawing helpers built on Dear ImGui: a call measures its text or picture, draws
// at the current cursor and leaves the layout advanced for the next item. Colours and metrics come
// from the LauncherTheme passed in, and no state is kept here between calls. Shapes painted
// straight into the window draw list take no layout space, so those widgets pair them with a Dummy
// or an invisible button. Text that may be too wide is either shortened into a caller's buffer or
// drawn at a smaller window font scale, which is put back afterwards.
constexpr const char* ellipsis = "\xE2\x80\xA6";   // "…"

// GetColorU32 also multiplies in the current style alpha, so shapes coloured through here fade
// inside a BeginDisabled scope. alpha_scale comes on top of that and of the theme's own alpha.
ImU32 u32(const ThemeColour& c, float alpha_scale = 1.0f) {
    return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a * alpha_scale));
}

// The texture's numeric name is widened to pointer size first, so the cast to ImTextureID is
// valid. The picture widgets treat a null texture or a name of 0 as no picture and don't get this
// far.
ImTextureID texture_id(const LauncherTexture* t) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(t->name));
}

// Start of the UTF-8 character after the one at `p`.
const char* next_char(const char* p) {
    // Steps over the lead byte, then over continuation bytes (10xxxxxx). The terminator is not a
    // continuation byte, so the scan stops there, but `p` must not already be on it: the first
    // step is unconditional.
    ++p;
    while ((static_cast<unsigned char>(*p) & 0xC0) == 0x80) ++p;
    return p;
}

}   // namespace

ImVec4 ui_colour(const LauncherTheme* t, ThemeColourRole role) {
    const ThemeColour& c = t->colours[role];
    return ImVec4(c.r, c.g, c.b, c.a);
}

void ui_host_text_wrapped(const LauncherTheme* t, ThemeColourRole colour, const char* text,
                          const char* fallback) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour));
    // Going through "%s" keeps percent signs in the text from being read as format codes. A null
    // or empty text shows the fallback instead.
    ImGui::TextWrapped("%s", text && text[0] ? text : fallback);
    ImGui::PopStyleColor();
}

void ui_store_status(const LauncherTheme* t, const char* load_status, const char* write_status) {
    // The load message comes before the write message, and a null or empty one takes no space, so
    // nothing is drawn when there is nothing to report.
    for (const char* text : {load_status, write_status})
        if (text && text[0]) ui_host_text_wrapped(t, colour_warning, text, "");
}

void ui_section_header(const LauncherTheme* t, const char* text) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float fs = ImGui::GetFontSize();
    const ImU32 c = u32(t->colours[colour_link]);
    dl->AddRectFilled(ImVec2(at.x, at.y + fs * 0.12f), ImVec2(at.x + 3, at.y + fs * 0.90f), c,
                      1.5f);
    // Letter-spaced: each character 2.2 px after the previous one's width.
    float x = at.x + 10;
    // Measuring and drawing go by whole UTF-8 characters, because splitting a multi-byte one would
    // give invalid glyphs.
    for (const char* p = text; *p;) {
        const char* q = next_char(p);
        dl->AddText(ImVec2(x, at.y), c, p, q);
        x += ImGui::CalcTextSize(p, q).x + 2.2f;
        p = q;
    }
    // The draw list calls above did not move the cursor. This reserves the width actually reached,
    // including the 10 px indent and the spacing after the last character.
    ImGui::Dummy(ImVec2(x - at.x, fs));
    ImGui::Spacing();
}

void ui_label_row(const char* label, const LauncherTheme* t, float column_width) {
    // Taken before the label is drawn, so the column is measured from the label's left edge and
    // rows with labels of different lengths line up. With a column_width of 0 or less the next
    // item follows the label at the theme's gap instead.
    const float start = ImGui::GetCursorPosX();
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour_text_dim));
    ImGui::TextUnformatted(label);
    ImGui::PopStyleColor();
    if (column_width > 0)
        ImGui::SameLine(start + column_width);
    else
        ImGui::SameLine(0, t->metrics[metric_label_gap]);
}

// Keeps the end of the text: characters are dropped from the front until "…" plus the rest fits,
// which suits paths, where the end tells most. The result is written to `out`, which is also
// returned, and a null text counts as empty.
const char* ui_fit_text_ellipsis(const char* text, float width, char* out, std::size_t size) {
    if (!text) text = "";
    if (ImGui::CalcTextSize(text).x <= width) {
        launcher_copy_text_n(out, size, text, std::strlen(text));
        return out;
    }
    for (const char* p = text; *p; p = next_char(p)) {
        // The first candidate already lacks one character, since the whole text was found too wide
        // above. For "abcd" the tries are "…bcd", "…cd", "…d" and "…".
        const std::string candidate = std::string(ellipsis) + next_char(p);
        if (ImGui::CalcTextSize(candidate.c_str()).x <= width) {
            launcher_copy_text_n(out, size, candidate.c_str(), candidate.size());
            return out;
        }
    }
    // Reached when even the ellipsis is wider than the room; it is written anyway, so the reader
    // sees that something was cut.
    launcher_copy_text_n(out, size, ellipsis, std::strlen(ellipsis));
    return out;
}

// Keeps the start of the text and puts the ellipsis at the end, the mirror image of
// ui_fit_text_ellipsis. Text that fits whole is copied without the 128-byte limit, which applies
// only to shortened candidates.
const char* ui_fit_text_tail(const char* text, float width, char* out, std::size_t size) {
    if (!text) text = "";
    const std::size_t n = std::strlen(text);
    if (ImGui::CalcTextSize(text).x <= width) {
        launcher_copy_text_n(out, size, text, n);
        return out;
    }
    // The longest start (at character boundaries) that fits with "…" behind it, within
    // 128 bytes.
    std::string best = ellipsis;
    for (const char* p = next_char(text); p <= text + n; p = *p ? next_char(p) : p + 1) {
        const std::string candidate = std::string(text, p) + ellipsis;
        // Candidates only grow, so the first one that fails ends the search and `best` holds the
        // last that passed. The 128 bytes include the three of the ellipsis, leaving at most 125
        // for text.
        if (candidate.size() > 128 || ImGui::CalcTextSize(candidate.c_str()).x > width) break;
        best = candidate;
        if (!*p) break;
    }
    launcher_copy_text_n(out, size, best.c_str(), best.size());
    return out;
}

void ui_glow_rects(ImDrawList* dl, ImVec2 min, ImVec2 max, float rounding, ImU32 base,
                   float strength, int layers) {
    if (layers < 1) return;
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(base);
    for (int i = 1; i <= layers; ++i) {
        // Layers go from the largest and faintest to the smallest and strongest, and their overlap
        // builds up towards the edge. With 6 layers the first reaches 12 px out at a sixth of the
        // full layer alpha, the last 2 px out at all of it, which is a tenth of strength times the
        // base alpha.
        const float grow = 2.0f * static_cast<float>(layers - i + 1);
        const float alpha =
            strength * 0.1f * static_cast<float>(i) / static_cast<float>(layers) * c.w;
        dl->AddRectFilled(ImVec2(min.x - grow, min.y - grow), ImVec2(max.x + grow, max.y + grow),
                          ImGui::GetColorU32(ImVec4(c.x, c.y, c.z, alpha)), rounding + grow);
    }
}

void ui_header_card(const LauncherTexture* picture, float height, float available_w,
                    const LauncherTheme* t) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    if (picture && picture->name && picture->width > 0 && picture->height > 0) {
        float h = height;
        float w = static_cast<float>(picture->width) * h / static_cast<float>(picture->height);
        // The picture is first scaled to the full height, then shrunk if that is too wide. A
        // 400x200 picture with height 100 and 150 available becomes 200x100, then 150x75, and is
        // centred 12.5 px down.
        if (w > available_w) {
            h *= available_w / w;
            w = available_w;
        }
        const ImVec2 a(at.x + (available_w - w) / 2, at.y + (height - h) / 2);
        const ImVec2 b(a.x + w, a.y + h);
        dl->AddImageRounded(texture_id(picture), a, b, ImVec2(0, 0), ImVec2(1, 1), IM_COL32_WHITE,
                            4);
        dl->AddRect(a, b, u32(t->colours[colour_border]), 4, 0, 1);
    } else {
        // A cartridge drawing: body, label with three tabs, inner window.
        const float w = available_w < 0.72f * height ? available_w : 0.72f * height;
        const ImVec2 a(at.x + (available_w - w) / 2, at.y), b(a.x + w, a.y + height);
        dl->AddRectFilled(a, b, u32(t->colours[colour_card]), 6);
        dl->AddRect(a, b, u32(t->colours[colour_border]), 6, 0, 1);
        const float lw = 0.52f * w, lh = 1.04f * lw;
        const ImVec2 la(a.x + (w - lw) / 2, a.y + (height - lh) / 2), lb(la.x + lw, la.y + lh);
        dl->AddRectFilled(la, lb, u32(t->colours[colour_accent_deep]), 0.1f * lw);
        for (float f : {0.20f, 0.44f, 0.68f}) {
            const float x = la.x + f * lw;
            dl->AddRectFilled(ImVec2(x, la.y - 0.05f * lh),
                              ImVec2(x + 0.12f * lw, la.y + 0.10f * lh),
                              u32(t->colours[colour_accent]), 0.03f * lw);
        }
        dl->AddRectFilled(ImVec2(la.x + 0.16f * lw, la.y + 0.30f * lh),
                          ImVec2(lb.x - 0.16f * lw, lb.y - 0.16f * lh),
                          u32(t->colours[colour_panel_bg]), 0.04f * lw);
    }
    // Picture and drawing reserve the same box, so the page below does not move when a picture is
    // present or absent.
    ImGui::Dummy(ImVec2(available_w, height));
}

void ui_image_fit(const LauncherTexture* picture, float box_w, float box_h, float available_w) {
    if (!picture || !picture->name || picture->width <= 0 || picture->height <= 0) {
        // An absent picture still holds the full box. A drawn one takes only its scaled size,
        // which may be lower than box_h.
        ImGui::Dummy(ImVec2(box_w, box_h));
        return;
    }
    const float sx = box_w / static_cast<float>(picture->width);
    const float sy = box_h / static_cast<float>(picture->height);
    // The smaller ratio keeps both sides inside the box. A 320x240 picture in a 100x100 box gets
    // 0.3125 and becomes 100x75; with 160 available it moves 30 px right.
    const float s = sx < sy ? sx : sy;
    const float w = static_cast<float>(picture->width) * s;
    const float h = static_cast<float>(picture->height) * s;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (available_w - w) / 2);
    ImGui::Image(texture_id(picture), ImVec2(w, h));
}

void ui_verdict_badge(bool ok, const LauncherTheme* t) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float s = ImGui::GetFontSize();
    // Maps fractions of a square one font size wide to screen positions, so the badge grows with
    // the text beside it.
    auto pt = [&](float x, float y) { return ImVec2(at.x + x * s, at.y + y * s); };
    if (ok) {
        const ImVec2 tick[3] = {pt(0.16f, 0.50f), pt(0.40f, 0.76f), pt(0.84f, 0.24f)};
        dl->AddPolyline(tick, 3, u32(t->colours[colour_success]), 0, 2);
    } else {
        dl->AddLine(pt(0.22f, 0.26f), pt(0.78f, 0.74f), u32(t->colours[colour_warning]), 2);
        dl->AddLine(pt(0.78f, 0.26f), pt(0.22f, 0.74f), u32(t->colours[colour_warning]), 2);
    }
    ImGui::Dummy(ImVec2(s, s));
}

void ui_table_row_verdict(const char* label, const char* value, const LauncherTheme* t,
                          bool show_badge, bool ok) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", label);
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(value ? value : "");
    // The badge goes in a third column, so the caller's table needs three columns when show_badge
    // is set and two otherwise.
    if (show_badge) {
        ImGui::TableNextColumn();
        ui_verdict_badge(ok, t);
    }
}

bool ui_card_button(const char* id, const char* label, ImVec2 size, bool enabled,
                    const LauncherTheme* t) {
    // Drawn inside the disabled scope, so a disabled card is dimmed like other controls.
    if (!enabled) ImGui::BeginDisabled();
    // The invisible button supplies the layout space, the id and the input; the card is then
    // painted over its rectangle. The item queries below refer to the last item, so they must come
    // before another one is submitted.
    const bool pressed = ImGui::InvisibleButton(id, size);
    // Without this flag a disabled card would never count as hovered; with it the glow and border
    // still react to the pointer.
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
    const bool focused = ImGui::IsItemFocused();
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float r = t->metrics[metric_rounding];
    ui_glow_rects(dl, a, b, r, u32(t->colours[colour_accent]), hovered ? 1.3f : 1.0f, 6);
    dl->AddRectFilled(a, b, u32(t->colours[colour_accent_deep]), r);
    dl->PushClipRect(a, b, true);
    // Corner colours run clockwise from the top left, so the accent at the top fades to the deep
    // accent at the bottom.
    dl->AddRectFilledMultiColor(a, b, u32(t->colours[colour_accent]),
                                u32(t->colours[colour_accent]), u32(t->colours[colour_accent_deep]),
                                u32(t->colours[colour_accent_deep]));
    dl->PopClipRect();
    dl->AddRect(a, b, u32(t->colours[colour_accent], hovered ? 0.9f : 0.5f), r, 0, 1);
    if (focused)
        dl->AddRect(ImVec2(a.x - 2, a.y - 2), ImVec2(b.x + 2, b.y + 2),
                    u32(t->colours[colour_focus]), r + 2, 0, t->metrics[metric_focus_ring]);
    const ImVec2 ts = ImGui::CalcTextSize(label);
    // The play triangle is 11 px wide with a 10 px gap before the label, and the pair is centred
    // as one block. This uses size.x as given, so the caller must pass a real positive width.
    const float total = 21 + ts.x;
    const float x0 = a.x + (size.x - total) / 2;
    const float cy = (a.y + b.y) / 2;
    const ImU32 white = u32(t->colours[colour_bright_white]);
    dl->AddTriangleFilled(ImVec2(x0, cy - 6.05f), ImVec2(x0 + 11, cy), ImVec2(x0, cy + 6.05f),
                          white);
    dl->AddText(ImVec2(x0 + 21, cy - ts.y / 2), white, label);
    if (!enabled) ImGui::EndDisabled();
    return pressed && enabled;
}

namespace {

// The font scale at which a text `text_w` wide fits `room` (1 when it does).
float fit_scale(float text_w, float room) {
    return text_w > room && room > 0 ? room / text_w : 1.0f;
}

}   // namespace

namespace {

// A button labelled `label` (the library's label) or, with `text`, showing that text whole
// with `label` its identity.
bool button_fit(const char* label, const char* shown, ImVec2 size) {
    // A label wider than the button (its width was set for a narrower font) is fitted:
    // first the side insets shrink to 4 px, then the text is drawn smaller. A button lower
    // than a frame row has its top and bottom insets shrunk so that the label sits in the
    // middle instead of on the bottom edge. The button keeps its size and its row height.
    const ImGuiStyle& style = ImGui::GetStyle();
    ImVec2 frame = size;
    if (frame.y <= 0) frame.y = ImGui::GetFrameHeight();
    // As in ImGui, a negative width reaches to that distance from the right edge of the content
    // region. A width of 0 sizes the button to its label, so the fitting below is skipped.
    const float width = frame.x < 0 ? ImGui::GetContentRegionAvail().x + frame.x : frame.x;
    const float text =
        shown ? ImGui::CalcTextSize(shown).x : ImGui::CalcTextSize(label, nullptr, true).x;
    float pad = style.FramePadding.x, scale = 1;
    if (width > 0 && text > width - 2 * pad) {
        pad = pad < 4 ? pad : 4;
        // With a width of 100 and padding of 8, a text of 90 exceeds 84 but fits the 91 left after
        // narrowing, so the scale stays 1. A text of 120 gets 91/120, about 0.76.
        scale = fit_scale(text, width - 2 * pad - 1);
    }
    float pad_y = (frame.y - ImGui::GetFontSize()) / 2;
    // Kept between 0 and the style's own padding, so tall buttons look as usual. A height of 18
    // with a 16 px font gives 1.
    pad_y = pad_y < 0 ? 0 : (pad_y > style.FramePadding.y ? style.FramePadding.y : pad_y);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(pad, pad_y));
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float font_scale = window->FontWindowScale;
    // SetWindowFontScale sets an absolute value, so the window's existing scale is multiplied in
    // here and restored after the button; otherwise later items in the window would shrink too.
    if (scale < 1) ImGui::SetWindowFontScale(font_scale * scale);
    const bool pressed = shown ? ui_button_text(label, shown, frame) : ImGui::Button(label, frame);
    if (scale < 1) ImGui::SetWindowFontScale(font_scale);
    ImGui::PopStyleVar();
    return pressed;
}

}   // namespace

bool ui_button_fit(const char* label, ImVec2 size) {
    return button_fit(label, nullptr, size);
}

float ui_button_width(const char* label, float at_least) {
    // Measures without the part after "##" and adds 2 px of slack, so under the same font and
    // style ui_button_fit draws a button of this width with its label unshrunk.
    const float need =
        ImGui::CalcTextSize(label, nullptr, true).x + 2 * ImGui::GetStyle().FramePadding.x + 2;
    return need > at_least ? need : at_least;
}

void ui_text_fit(const ImVec4& colour, const char* text) {
    const float room = ImGui::GetContentRegionAvail().x - 1;
    const float scale = fit_scale(ImGui::CalcTextSize(text).x, room);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float font_scale = window->FontWindowScale;
    if (scale < 1) {
        // Centred on the line's own text height.
        const float drop = ImGui::GetFontSize() * (1 - scale) / 2;
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + drop);
        ImGui::SetWindowFontScale(font_scale * scale);
    }
    ImGui::TextColored(colour, "%s", text);
    if (scale < 1) ImGui::SetWindowFontScale(font_scale);
}

bool ui_capture_button(const char* id, const char* text, ImVec2 size, bool capturing,
                       const LauncherTheme* t) {
    // While listening the button stays in the accent colour, also under the pointer that
    // has just clicked it.
    if (capturing) {
        const ImVec4 accent = ui_colour(t, colour_accent);
        ImGui::PushStyleColor(ImGuiCol_Button, accent);
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, accent);
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, accent);
    }
    const bool pressed = button_fit(id, text, size);
    // The count matches the three pushes above, made under the same condition; an uneven count
    // would leak colours into later widgets.
    if (capturing) ImGui::PopStyleColor(3);
    return pressed;
}

void ui_stepper(const char* id, int value, const char* suffix, int* delta) {
    // Scopes the "-" and "+" ids, which would otherwise clash between steppers in one window.
    ImGui::PushID(id);
    // `delta` is written only on a press, so the caller sets it to 0 beforehand and applies the
    // change to its own value, including any limits. It may be null.
    if (ImGui::Button("-", ImVec2(32, 30)) && delta) *delta = -5;
    ImGui::SameLine(0, 6);
    char text[32];
    std::snprintf(text, sizeof text, "%d%s", value, suffix ? suffix : "");
    const float x = ImGui::GetCursorPosX();
    ImGui::AlignTextToFramePadding();
    ImGui::SetCursorPosX(x + (58 - ImGui::CalcTextSize(text).x) / 2);
    ImGui::TextUnformatted(text);
    // The number sits centred in a fixed 58 px slot, so "+" stays in place as the digits change.
    ImGui::SameLine(x + 58 + 6);
    if (ImGui::Button("+", ImVec2(32, 30)) && delta) *delta = 5;
    ImGui::PopID();
}

void ui_center_vertically(float item_h, float box_h) {
    // An item of 20 in a box of 50 moves down 15; one taller than the box moves up by half the
    // excess.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (box_h - item_h) / 2);
}

void ui_centered_colored_text(float width, const ImVec4& colour, const char* text) {
    const float w = ImGui::CalcTextSize(text).x;
    // Text as wide as `width` or wider starts at the cursor and runs past the right side, rather
    // than being shifted left.
    if (w < width) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (width - w) / 2);
    ImGui::TextColored(colour, "%s", text);
}

// Returns a pointer into `path`, not a copy, so it lives only as long as that string. Both slash
// kinds count: "a\b/c.bin" gives "c.bin", a path ending in a separator gives an empty name, and
// one without separators comes back whole.
const char* path_base_name(const char* path) {
    if (!path) return "";
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    return name;
}

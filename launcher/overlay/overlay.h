// overlay.h — the in-game overlay's menu record and its drawing pieces (internal; the
// host's interface is launcher_overlay.h).
//
// A small menu of settings grouped under headings. The host builds it once from an
// OverlayHostDesc (overlay_create), opens it with Escape (overlay_open), feeds it
// navigation actions (overlay_input) and paints it over a copy of each presented frame
// (overlay_render). Values are read and changed only through the host's callbacks.
// State: Overlay (also named OverlayMenu), one zeroed heap block that lives for the rest
//   of the run; it borrows every string of the descriptor and of its extra items.
// Drawing: 32-bit 0xAARRGGBB pixels with a pitch in bytes, a built-in 5x7 bitmap font,
//   colours from the launcher theme picked by the descriptor's system id; everything is
//   scaled by max(1, height / 224) and clipped to the picture.
// Not modelled: character entry for text items (accept only fetches the text into the
//   edit buffer and sets the editing mark; the edit text is not drawn).
#pragma once

#include <cstddef>
#include <cstdint>

#include "launcher_overlay.h"

struct Overlay {
    const char* title;
    const char* subtitle;
    OverlayItem* items;
    std::uint64_t item_count;
    void* context;
    int (*get_value)(void* context, const OverlayItem* item, std::int32_t* out);
    int (*set_value)(void* context, const OverlayItem* item, std::int32_t value);
    int (*run_action)(void* context, const OverlayItem* item);
    int (*is_enabled)(void* context, const OverlayItem* item);
    void (*save)(void* context);
    void (*on_open_close)(void* context, int open);
    int (*get_text)(void* context, const OverlayItem* item, char* buffer, std::size_t size);
    const char* system_id;
    const char** groups;   // distinct group names, in order of first occurrence
    std::uint64_t group_count;
    std::uint64_t selected_group;
    std::uint64_t selected_item;   // index within the selected group
    std::int32_t open;
    std::int32_t in_items;   // 0 group list shown, 1 items of the selected group shown
    std::int32_t toast_frames;
    char toast_text[48];
    OverlayItem* owned_items;
    const char** owned_view_labels;
    std::int32_t* owned_view_values;
    std::int32_t editing;
    char edit_text[128];
};
using OverlayMenu = Overlay;

// The menu around an already built item list (the descriptor's title, subtitle, context,
// callbacks and system id); null when items is null, count is 0 or memory runs out.
Overlay* overlay_build(const OverlayHostDesc* desc, OverlayItem* items, std::uint64_t count);

// The n-th item of group `group` in array order, or null.
const OverlayItem* overlay_find_item(const Overlay* menu, std::uint64_t group, std::uint64_t n);
// Number of items of group `group` (0 when the index is out of range).
std::uint64_t overlay_group_size(const Overlay* menu, std::uint64_t group);

// Steps the selected item's value: direction +1 / -1; accept and repeat as the event's.
void overlay_step_value(Overlay* menu, int direction, int accept, int repeat);

// Text in the 5x7 font, each set bit a scale x scale square; stops for good once a glyph
// would pass `clip`; bytes of 0x80 and up are skipped; lower case draws as upper case.
void overlay_draw_text(std::uint32_t* pixels, int width, int height, int pitch, int x, int y,
                       int scale, std::uint32_t colour, const char* text, int clip);
// Rectangle clipped to the picture; alpha 255 is opaque, anything else blends.
void overlay_fill_rect(std::uint32_t* pixels, int width, int height, int pitch, int x, int y, int w,
                       int h, std::uint32_t colour, int alpha);
// The 35-bit glyph of a character (upper-cased; the fallback for characters not in the font).
std::uint64_t overlay_glyph(unsigned char c);

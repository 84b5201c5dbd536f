// launcher_overlay.h — the in-game settings overlay, drawn in software into the game picture.
//
// The host describes the overlay once in an OverlayHostDesc: the built-in items it wants
// (one bit each in item_flags, the view-mode choices in view_mode_flags), items of its
// own, and the callbacks through which the overlay reads, changes and saves the host's
// values. overlay_create builds the menu (it copies the item list; the strings stay
// borrowed), overlay_open and overlay_close show and hide it, overlay_input feeds it one
// navigation action, and overlay_render paints it over a copy of each presented frame.
// Callbacks get the descriptor's context first; those that answer return non-zero for
// done and 0 for refused or unknown.
// Pixels: 32-bit 0xAARRGGBB with a pitch in bytes; the overlay scales itself by
//   max(1, height / 224) and clips everything to the picture.
#pragma once

#include <cstddef>
#include <cstdint>

enum OverlayItemKind : std::int32_t {
    overlay_item_toggle = 0,
    overlay_item_range = 1,
    overlay_item_choice = 2,
    overlay_item_action = 3,
    overlay_item_text = 4,
};

struct OverlayItem {
    const char* key;   // the callbacks identify items by it
    const char* group;
    const char* label;
    const char* help;
    OverlayItemKind kind;
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t step;
    const char* const* choices;
    std::int64_t choice_count;
    const std::int32_t* choice_values = nullptr;   // value of each choice; null: minimum + i
};

struct OverlayHostDesc {
    const char* title;
    const char* subtitle;
    // Two words the host leaves zero: the overlay keeps its own item list and count in
    // their place in its copy of the description.
    const void* menu_items;
    std::uint64_t menu_item_count;
    void* context;
    int (*get_value)(void* context, const OverlayItem* item, std::int32_t* out);
    int (*set_value)(void* context, const OverlayItem* item, std::int32_t value);
    int (*run_action)(void* context, const OverlayItem* item);
    int (*is_enabled)(void* context, const OverlayItem* item);   // 0 locks an item
    void (*save)(void* context);
    void (*on_open_close)(void* context, int open);
    // Fills a text item's edit buffer.
    int (*get_text)(void* context, const OverlayItem* item, char* buffer, std::size_t size);
    const void* unused_word;             // not read
    const char* system_id;               // picks the launcher theme's colours
    const void* copied_words[3];         // kept in the overlay's copy, not read
    std::uint64_t item_flags;            // built-in items, bit 0 first
    std::int32_t view_mode_flags;        // bit 1 fixed 16:9, bit 2 adaptive (native always)
    const char* view_mode_labels[3];     // null: "Native", "16:9 fixed", "Adaptive"
    std::int32_t window_scale_max;       // below 1: 8
    std::int32_t resolution_scale_max;   // below 1: 8
    const OverlayItem* extra_items;
    std::uint64_t extra_item_count;
};

// The description crosses the library boundary: its layout is fixed (64-bit pointers).
static_assert(sizeof(OverlayHostDesc) == 200 && offsetof(OverlayHostDesc, context) == 32 &&
                  offsetof(OverlayHostDesc, system_id) == 104 &&
                  offsetof(OverlayHostDesc, item_flags) == 136 &&
                  offsetof(OverlayHostDesc, extra_item_count) == 192,
              "OverlayHostDesc layout");

// Navigation actions of overlay_input.
enum OverlayAction : int {
    overlay_action_toggle = 0,   // open / close
    overlay_action_back = 1,
    overlay_action_up = 2,
    overlay_action_down = 3,
    overlay_action_left = 4,
    overlay_action_right = 5,
    overlay_action_accept = 6,
};

struct Overlay;   // the menu; it lives for the rest of the run

// Null when desc is null, asks for no items at all, or memory runs out.
Overlay* overlay_create(const OverlayHostDesc* desc);
int overlay_is_open(const Overlay* overlay);
void overlay_open(Overlay* overlay);
void overlay_close(Overlay* overlay);
// `action` an OverlayAction; 1 when the overlay took the event.
int overlay_input(Overlay* overlay, int action, int pressed, int repeat);
void overlay_render(Overlay* overlay, std::uint32_t* pixels, int width, int height, int pitch);

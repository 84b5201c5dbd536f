// accessories.h — memory cards, the cartridge adapter and the solar sensor of other
// console families (internal).
//
// Memory cards (disc family): two slots, each an image file. memcard_image_build lays out
//   a blank 128 KiB card (1024 frames of 128 bytes: header, 15 directory frames, 20 spare
//   sector frames, reserved frames, a test frame, then 15 blank data blocks of 64 frames);
//   memcard_image_write writes one through the atomic file writer. The host's
//   memcard_query_cb reports which data blocks are used; the card shows them.
// Cartridge adapter ("Ferry Dock", 64-bit family): up to four ports, each a handheld
//   cartridge file and optionally its battery save; the host's accessory_query_cb reads
//   them and reports a title, a trainer name and ID and a cartridge colour.
// Solar sensor (some handheld cartridges): the live sunlight for a postal code and
//   country, or a fixed level; the launcher only edits the values the runtime uses.
// State: the model's accessories block and the settings block's accessory fields; the
//   panels keep the adapter modal's requested and open port and the solar panel's edit
//   buffers. A slot's or port's host information is refreshed after every change of its
//   paths and once when the model is built; nothing is polled.
// Every operation ignores a slot or port out of range. Without the host's callbacks (this
//   console) nothing is queried and nothing is written.
#pragma once

#include "launcher_internal.h"

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t memcard_image_size = 131072;
inline constexpr std::size_t memcard_frame_size = 128;
inline constexpr int memcard_blocks = 15;

// ---- Memory cards ------------------------------------------------------------------------

// Fills a memcard_image_size buffer with a blank formatted card.
void memcard_image_build(std::uint8_t* image);
// XOR of a 128-byte frame's bytes 0..126 (its stored checksum is byte 127).
std::uint8_t memcard_frame_checksum(const std::uint8_t* frame);
// Builds a blank card and writes it to `path` atomically: 0 on success, -1 for a null or
// empty path, no memory or a failed write (then no file is left behind and `error`, when
// given, names the file and the problem).
int memcard_image_write(const char* path, char* error = nullptr, std::size_t error_size = 0);
// Writes a blank card to `path` and makes it the slot's card, marked as created here. A
// failed write leaves the slot as it was and keeps the reason in memcard_status.
void memcard_create_and_select(LauncherModel* m, int slot, const char* path);
// The slot's image path (511 characters at most); clears created-here and queries. A
// longer path is refused with a message in memcard_status and the slot kept.
void model_set_memcard_path(LauncherModel* m, int slot, const char* path);
void memcard_toggle_slot(LauncherModel* m, int slot);
// The block goes back to the host: for a profile with memory cards, both slots switched
// off are kept in the launcher's memo "memcards.cfg" (working directory), which the next
// start reads where the block has both 0; any slot on removes the memo.
void memcard_settings_handed_back(const LauncherModel* m);
// The card's "New": the save picker names the new card, which memcard_create_and_select
// makes; an existing file is replaced only when the user says so.
void memcard_new(LauncherModel* m, int slot);
// Asks the host which blocks the slot's card uses; without its answer, the slot's file is
// judged by what the launcher sees of it (memcard_file): missing, empty (0 bytes) or not a
// card (not a file, or of another size than memcard_image_size).
void memcard_query(LauncherModel* m, int slot);
// The blocks the card shows: the host's answer when queried; none for a file missing, empty
// or not a card; else, for a card not created here, the stored mask when the profile's own
// query accepts the slot, or the sample mask (blocks 1, 3 and 6 for slot 0, 1 and 4 for
// slot 1); else none.
std::uint16_t memcard_shown_mask(LauncherModel* m, int slot);
// The words the card shows in place of its used-block count for a file judged without the
// host: "Missing", "Empty file", "Not a memory card"; null for a file not judged.
const char* memcard_file_word(MemcardFile file);
// Number of the 15 blocks set in a mask.
int memcard_used_count(std::uint16_t mask);
// The card's name: the path's base name, or "Memory Card %d" without one; 39 characters
// at most.
void memcard_display_name(const LauncherModel* m, int slot, char* out, std::size_t size);

// ---- Cartridge adapter -------------------------------------------------------------------

void accessory_query(LauncherModel* m, int port);
// For a port below the slot count: the cartridge path (511 characters); a non-empty path
// marks the port as holding a cartridge. Queries the port. A longer path is refused with a
// message in fdock_status and the port kept; a path taken clears the message.
void accessory_set_cart_path(LauncherModel* m, int port, const char* path);
// The battery-save path (511 characters; empty: the runtime chooses), refused as above when
// longer. Queries the port.
void accessory_set_save_path(LauncherModel* m, int port, const char* path);
// Empties the port. Queries it, which clears its information.
void accessory_slot_clear(LauncherModel* m, int port);
// The port's label: the host's title when valid and non-empty, else the cartridge file's
// base name; empty without a cartridge.
const char* accessory_title(const LauncherModel* m, int port);
// The trainer line of the modal: "Trainer %s  ·  ID %s", "Trainer %s" or "No save data".
void accessory_trainer_line(const LauncherModel* m, int port, char* out, std::size_t size);
// The cartridge picture index: 1..4 by colour for a valid cartridge, else 0 (empty).
int accessory_picture_index(const LauncherModel* m, int port);

// ---- Solar sensor ------------------------------------------------------------------------
// Each changes the settings only while the host offers the sensor.

// Leading blanks and tabs skipped, at most 15 characters kept; null empties the field.
void solar_set_postal_code(LauncherModel* m, const char* text);
// The same with at most 7 characters.
void solar_set_country(LauncherModel* m, const char* text);
void solar_set_full_sun(LauncherModel* m, int value);      // limited to 300..1200
void solar_set_fixed_level(LauncherModel* m, int value);   // limited to 0..8
void solar_set_fixed_mode(LauncherModel* m, int flag);

// ---- Model start-up ----------------------------------------------------------------------

// model_init's accessory steps: the descriptor's port count and solar offer, both
// memory-card slots switched on when stored as 0, every port and both slots queried.
void accessories_init(LauncherModel* m);

// ---- Panels ------------------------------------------------------------------------------

// One memory-card card; `stacked`: the card fills a tall column.
void panel_memcard_slot(LauncherModel* m, const LauncherTheme* t, int slot, bool stacked);
// The dashboard's memory-card cards (the "save" panel of a memory-card profile).
void memcard_cards(LauncherModel* m, const LauncherTheme* t, bool fill);
// One adapter port card.
void fdock_slot_card(LauncherModel* m, const LauncherTheme* t, int port);
// The dashboard's adapter cards (the "fdock" panel).
void fdock_cards(LauncherModel* m, const LauncherTheme* t);
// The adapter's modal, drawn every frame; a card's request opens it.
void fdock_port_modal(LauncherModel* m, const LauncherTheme* t);
// The SOLAR SENSOR panel.
void panel_solar(LauncherModel* m, const LauncherTheme* t);

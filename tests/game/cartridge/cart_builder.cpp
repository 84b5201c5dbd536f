// cart_builder.cpp — the synthetic cartridge, one function per table it lays out.
#include "cart_builder.h"
#include "game_ram.h"   // pal_current, scrl, bg1_x, bg3_x, ...
#include "objects/obj_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "bonus_stage/bonus_background.h"
#include "bonus_stage/bonus_layout.h"
#include "bonus_stage/bonus_mode.h"
#include "bonus_stage/bonus_player.h"
#include "bonus_stage/cell_animations.h"
#include "bonus_stage/cell_collision.h"
#include "bonus_stage/cell_handlers.h"
#include "bonus_stage/maze_renderer.h"
#include "bosses/arena_blocks.h"
#include "bosses/boss1.h"
#include "bosses/boss2.h"
#include "bosses/boss3.h"
#include "bosses/boss4.h"
#include "bosses/boss5.h"
#include "bosses/boss6.h"
#include "bosses/capsule.h"
#include "bosses/falling_floor.h"
#include "bosses/final_boss.h"
#include "bosses/final_boss_defeat.h"
#include "bosses/final_boss_fight.h"
#include "bosses/final_emitter.h"
#include "bosses/final_pistons.h"
#include "bosses/splitting_hazard.h"
#include "bosses/swing_ball.h"
#include "bosses/weight_ball.h"
#include "bytes.h"
#include "bytes_codec.h"
#include "camera/camera.h"
#include "cart_routine_tables.h"
#include "enemies/bomb_thrower.h"
#include "enemies/ceiling_diver.h"
#include "enemies/charger.h"
#include "enemies/enemy_orbiter.h"
#include "enemies/enemy_turret.h"
#include "enemies/flyer_missile.h"
#include "enemies/guarded_walker.h"
#include "enemies/leaper_patroller_hopper.h"
#include "enemies/segmented_enemy.h"
#include "enemies/trail_walker.h"
#include "enemies/twin_shooter.h"
#include "enemies/walker_shooter.h"
#include "game.h"
#include "hazards/advancing_wall.h"
#include "hazards/charging_hazard.h"
#include "hazards/circling_hazard.h"
#include "hazards/crushers.h"
#include "hazards/cycling_hazard.h"
#include "hazards/extending_hazard.h"
#include "hazards/harmful_platform.h"
#include "hazards/hazard_balls.h"
#include "hazards/hazard_column.h"
#include "hazards/invisible_hazard.h"
#include "hazards/periodic_hazard.h"
#include "hazards/pillar_emitter.h"
#include "hazards/shot_spawner.h"
#include "hazards/timed_hazard.h"
#include "items/bonus_screen_sprite.h"
#include "items/bumper.h"
#include "items/checkpoint.h"
#include "items/goal_sign.h"
#include "items/rewards.h"
#include "items/spring.h"
#include "level/act_end.h"
#include "level/hud.h"
#include "level/level.h"
#include "level/level_events.h"
#include "m68k_memory.h"
#include "objects/contact.h"
#include "objects/display_or_despawn.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "platforms/block_door.h"
#include "platforms/breakable_block.h"
#include "platforms/breakable_wall.h"
#include "platforms/bridge.h"
#include "platforms/button.h"
#include "platforms/catch_launcher.h"
#include "platforms/circling_carrier.h"
#include "platforms/collapse.h"
#include "platforms/door_push.h"
#include "platforms/dropping_platform.h"
#include "platforms/floor_ceiling_platform.h"
#include "platforms/grab_handle.h"
#include "platforms/moving_platform.h"
#include "platforms/orbiting_platform.h"
#include "platforms/osc_platform.h"
#include "platforms/oscillating_block.h"
#include "platforms/path_platform.h"
#include "platforms/path_platform_b.h"
#include "platforms/push_band.h"
#include "platforms/push_block.h"
#include "platforms/push_wall.h"
#include "platforms/reactive_solid.h"
#include "platforms/rotating_chain.h"
#include "platforms/scripted_block.h"
#include "platforms/seesaw.h"
#include "platforms/sized_solid.h"
#include "platforms/sliding_platform.h"
#include "platforms/step_blocks.h"
#include "platforms/swing_platform.h"
#include "platforms/timed_platform.h"
#include "platforms/timed_pusher.h"
#include "platforms/toggle_platform.h"
#include "platforms/transport.h"
#include "platforms/zone_platform.h"
#include "platforms/zone_platform_b.h"
#include "player/player.h"
#include "player/player_followers.h"
#include "player/player_frame.h"
#include "player/player_move.h"
#include "scenery/animated_scenery.h"
#include "scenery/bubble_source.h"
#include "scenery/camera_sprite.h"
#include "scenery/scenery_switch.h"
#include "scenery/water_line_decor.h"
#include "scenery/water_surface.h"
#include "screens/continue_screen.h"
#include "screens/credits.h"
#include "screens/ending.h"
#include "screens/palettes.h"
#include "screens/screen_texts.h"
#include "screens/screens.h"
#include "screens/title_sprites.h"
#include "sound/sound.h"
#include "sound/sound_start.h"
#include "sound/tracks.h"
#include "system/services.h"
#include "system/startup.h"
#include "system/system_ram.h"
#include "system/vint.h"
#include "tilemap_codec.h"
#include "tiles_codec.h"
#include "widescreen/widescreen.h"

namespace cart {

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;

// Where the builder puts the data that no table address fixes (palettes, art, level
// data): from here up, in the order laid out.
constexpr u32 free_area = 0x074000;

// The bytes after the acts' entries of the object layout table that hold the path
// platforms' group layouts.
constexpr u32 world_group_room = 0x80;

// The palette table's entries.
constexpr u32 palette_count = 0x20;

// Zone 0's palette and art cue list.
constexpr u32 zone0_palette = 4;
constexpr u32 zone0_cue_list = 3;

struct Image {
    Rom rom = Rom(rom_size, 0);
    std::vector<bool> laid = std::vector<bool>(rom_size, false);
    u32 next_free = free_area;
    // Copies `v` into the free area (word-aligned) and returns its address.
    u32 place(const std::vector<u8>& v) {
        const u32 at = next_free;
        bytes(at, v);
        next_free = (at + static_cast<u32>(v.size()) + 1) & ~1u;
        return at;
    }
    // The same at `cursor` (then moved on): data that a table reaches by a signed word
    // offset must lie within 32 KiB of it, so it goes right after the table.
    u32 place_near(u32& cursor, const std::vector<u8>& v) {
        const u32 at = cursor;
        bytes(at, v);
        cursor = (at + static_cast<u32>(v.size()) + 1) & ~1u;
        return at;
    }
    // Every byte is laid out once: a table that runs into another one stops the build.
    void b(u32 at, u32 v) {
        if (laid.at(at)) {
            std::fprintf(stderr, "cartridge: $%06X laid out twice\n", at);
            std::abort();
        }
        laid[at] = true;
        rom[at] = static_cast<u8>(v);
    }
    void w(u32 at, u32 v) {
        b(at, v >> 8);
        b(at + 1, v);
    }
    void l(u32 at, u32 v) {
        w(at, v >> 16);
        w(at + 2, v);
    }
    void bytes(u32 at, const std::vector<u8>& v) {
        for (std::size_t i = 0; i < v.size(); ++i) b(at + static_cast<u32>(i), v[i]);
    }
    void words(u32 at, std::initializer_list<u32> v) {
        for (u32 x : v) {
            w(at, x);
            at += 2;
        }
    }
    // A table of word offsets from the table to the given entries.
    void routines(u32 table, std::initializer_list<kit::Routine> targets) {
        u32 at = table;
        for (const kit::Routine& r : targets) {
            w(at, r.addr - table);
            at += 2;
        }
    }
};

// ---- Vectors and header ---------------------------------------------------------------------

// The 64 exception vectors: the stack, the reset entry, the two interrupt handlers; every
// other exception goes to the first error screen.
void lay_vectors(Image& m) {
    for (u32 v = 2; v < 64; ++v)
        if (v != 0x70 / 4 && v != 0x78 / 4) m.l(v * 4, entry::game_exception_stub_00.addr);
    m.l(0x00, game_stack_top);
    m.l(0x04, entry::game_reset_entry.addr);
    m.l(0x70, entry::hint_handler.addr);   // level 4
    m.l(0x78, entry::vint_handler.addr);   // level 6
}

// The header: console and game names, the summed range's end, no save RAM. The checksum
// word is filled in last (lay_checksum).
void lay_header(Image& m) {
    const char* console = "CORVANE CARTRIDGE";
    const char* title = "PELKO TEST CARTRIDGE";
    for (u32 i = 0; i < 16; ++i) m.b(0x100 + i, console[i]);
    for (u32 i = 0; i < 48; ++i) m.b(0x120 + i, i < std::strlen(title) ? title[i] : ' ');
    m.l(0x1A0, 0x000000);   // the summed range's start, as the header states it
    m.l(rom_checksum_end, rom_size - 1);
}

// The word sum from $000200 to the end, which the reset routine checks.
void lay_checksum(Image& m) {
    u16 sum = 0;
    for (u32 a = rom_checksum_start; a < rom_size; a += 2)
        sum = static_cast<u16>(sum + load_be16(&m.rom[a]));
    m.w(rom_checksum_word, sum);
}

// ---- Start-up ---------------------------------------------------------------------------------

// The reset routine's value list: loop registers, port addresses, 24 VDP registers, the
// VRAM clear, a Z80 start-up program, the colour and vertical-scroll commands, PSG mutes.
void lay_reset_setup_list(Image& m) {
    m.words(reset_setup_list, {0x8000, 0x3FFF, 0x0100});   // D5 register base, D6, D7 step
    u32 at = reset_setup_list + 6;
    for (u32 a : {port::z80_ram, port::z80_busreq, port::z80_reset, port::vdp_data_port,
                  port::vdp_ctrl_port}) {
        m.l(at, a);
        at += 4;
    }
    const u8 regs[reset_setup_vdp_reg_count] = {0x04, 0x14, 0x30, 0x3C, 0x07, 0x6C, 0x00, 0x00,
                                                0x00, 0x00, 0xFF, 0x00, 0x81, 0x37, 0x00, 0x01,
                                                0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x80};
    for (u32 i = 0; i < reset_setup_vdp_reg_count; ++i) m.b(reset_setup_vdp_regs + i, regs[i]);
    m.l(reset_setup_vdp_regs + 24, 0x40000080);   // VRAM fill from 0
    // Z80: DI, then a jump to itself; the rest NOPs.
    std::vector<u8> z80(reset_setup_z80_program_size, 0);
    const u8 loop[] = {0xF3, 0xC3, 0x01, 0x00};
    std::copy(std::begin(loop), std::end(loop), z80.begin());
    m.bytes(reset_setup_z80_program, z80);
    at = reset_setup_z80_program + reset_setup_z80_program_size;
    m.l(at, 0x81048F02);       // display off, auto-increment 2
    m.l(at + 4, 0xC0000000);   // colour RAM from 0
    m.l(at + 8, 0x40000010);   // vertical scroll RAM from 0
    m.bytes(reset_setup_psg, {0x9F, 0xBF, 0xDF, 0xFF});
}

// The V-blank routine of each even `vbl` value, as word offsets from the table.
void lay_vint_routine_table(Image& m) {
    m.routines(vint_routine_table,
               {
                   entry::vint_timer_only,           // 0: never requested
                   entry::vint_transfer_timer,       // 2: splash
                   entry::vint_transfer_bg_cues,     // 4: title, menu, credits
                   entry::vint_timer_only,           // 6
                   entry::vint_routine_level,        // 8: level
                   entry::vint_routine_level,        // $0A: bonus stage
                   entry::vint_level_cues,           // $0C: level load, results
                   entry::vint_transfer_tick,        // $0E: left by the tick routine
                   entry::vint_transfer_hint_cues,   // $10
                   entry::vint_transfer_timer,       // $12: fades
                   entry::vint_transfer_only,        // $14: the splash's sample frame
                   entry::vint_transfer_art_timer,   // $16: continue screen
                   entry::vint_transfer_hint_cues,   // $18: ending
               });
}

// The 19 VDP register commands of the VDP set-up: display off with V-interrupt and DMA,
// plane A $C000, window $A000, plane B $E000, sprites $F800, H-scroll $FC00, 40 cells,
// 64 x 32 planes.
void lay_vdp_init_registers(Image& m) {
    m.words(vdp_init_registers,
            {0x8004, 0x8134, 0x8230, 0x8328, 0x8407, 0x857C, 0x8600, 0x8700, 0x8800, 0x8900, 0x8A00,
             0x8B00, 0x8C81, 0x8D3F, 0x8E00, 0x8F02, 0x9001, 0x9100, 0x9200});
}

// The Z80 sound program: a stand-in that sits in a loop (the DAC sample requests the
// driver writes into Z80 RAM stay unanswered), PackedBytes.
void lay_z80_sound_program(Image& m) {
    bytes_codec::BytesEncoder e;
    for (u8 b : {0xF3, 0xC3, 0x01, 0x00}) e.literal(b);
    m.bytes(z80_sound_program, e.finish());
}

// ---- Math and decoder tables --------------------------------------------------------------------

// PackedTilemap's masks: word k - 1 keeps the k low bits.
void lay_map_mask_table(Image& m) {
    for (u32 k = 1; k <= 16; ++k) m.w(map_mask_table + 2 * (k - 1), (1u << k) - 1);
}

// 256 steps per turn, 1.0 = $100, and a quarter turn more for the cosine.
void lay_sine_table(Image& m) {
    for (u32 i = 0; i < 320; ++i) {
        const double v = std::sin(i * 2.0 * M_PI / 256.0) * 256.0;
        m.w(sine_table + 2 * i, static_cast<u16>(static_cast<std::int16_t>(std::lround(v))));
    }
}

// The angle of y/x for x >= y, 256 steps per turn: entry i = atan(i / 256).
void lay_atan_table(Image& m) {
    for (u32 i = 0; i <= 256; ++i)
        m.b(atan_table + i, static_cast<u32>(std::lround(std::atan(i / 256.0) * 128.0 / M_PI)));
}

// ---- Art -------------------------------------------------------------------------------------

using tiles_codec::Rows;

// A tile of one colour, and one of two colours in horizontal bands of two rows.
Rows solid_tile(u32 colour) {
    return Rows(8, 0x11111111u * colour);
}
Rows banded_tile(u32 a, u32 b) {
    Rows r;
    for (u32 y = 0; y < 8; ++y) r.push_back(0x11111111u * ((y / 2) % 2 ? b : a));
    return r;
}

// Tiles as one PackedTiles stream (the decompressor tests' reference encoder, with a
// fixed seed so that every build of the image is the same).
std::vector<u8> packed_tiles(std::initializer_list<Rows> tiles, u64 seed) {
    Rows all;
    for (const Rows& t : tiles) all.insert(all.end(), t.begin(), t.end());
    services_test::Rng rng{seed};
    const auto codes = tiles_codec::random_codes(rng);
    return tiles_codec::encode(rng, all, false, codes);
}

// Map words as one PackedTilemap stream of repeat and literal fields, with `index_bits`
// bits of tile index and the flags of `flag_mask` (the stream format's mask bits).
std::vector<u8> packed_map(const std::vector<u16>& words, int index_bits, u8 flag_mask = 0) {
    tilemap_codec::MapEncoder e({index_bits, flag_mask, 0, 0}, 0);
    e.plain_words(words);
    return e.finish();
}

// A palette entry of the palette table: `colours` into pal_current from colour `first`.
void palette_entry(Image& m, u32 id, u32 first, const std::vector<u16>& colours) {
    std::vector<u8> b;
    for (u16 c : colours) {
        b.push_back(static_cast<u8>(c >> 8));
        b.push_back(static_cast<u8>(c));
    }
    const u32 entry = pal_table + pal_entry_size * id;
    m.l(entry + pal_entry_source, m.place(b));
    m.w(entry + pal_entry_dest, (pal_current + 2 * first) & 0xFFFF);
    m.w(entry + pal_entry_longs, static_cast<u32>(colours.size() / 2 - 1));
}

// A palette line of 16 colours: 0 the backdrop, then greys, blues and greens.
std::vector<u16> palette_line(u16 backdrop) {
    return {backdrop, 0x0EEE, 0x0AAA, 0x0666, 0x0222, 0x0E00, 0x0A00, 0x0600,
            0x00E0,   0x00A0, 0x0060, 0x000E, 0x000A, 0x0006, 0x00EE, 0x0E0E};
}

// ---- Splash screen -----------------------------------------------------------------------------

// Palette 0: the splash's first line.
void lay_splash_palette(Image& m) {
    palette_entry(m, 0, 0, palette_line(0x0200));
}

// The band swept over lines 1-3 and the four fills of the splash's palette cycle.
void lay_splash_cycle_tables(Image& m) {
    for (u32 i = 0; i < 6; ++i) m.w(splash_band_table + 2 * i, 0x0E00 + 0x0022 * i);
    for (u32 k = 0; k < 4; ++k)
        for (u32 i = 0; i < 6; ++i) m.w(splash_fill_table + 12 * k + 2 * i, 0x0222 * (k + 1));
}

// The splash picture: four tiles, a 24 x 8 emblem on plane B and a 40 x 28 plane A of
// bands.
void lay_splash_art(Image& m) {
    m.bytes(splash_tiles,
            packed_tiles({solid_tile(0), solid_tile(1), banded_tile(5, 8), banded_tile(11, 14)},
                         0x5A17));
    std::vector<u16> words;
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 24; ++x) words.push_back(static_cast<u16>(y < 2 || y > 5 ? 1 : 2));
    for (u32 y = 0; y < 28; ++y)
        for (u32 x = 0; x < 40; ++x) words.push_back(static_cast<u16>(y < 10 || y > 17 ? 3 : 0));
    m.bytes(splash_maps, packed_map(words, 2));
}

// ---- Title screen -------------------------------------------------------------------------------

std::vector<u8> packed_map_runs(const std::vector<u16>& words, int index_bits);

// The title's art: the first picture's tiles and text tiles, the emblem and label art,
// the picture maps, the background's tiles.
void lay_title_art(Image& m) {
    m.bytes(title_intro_tiles, packed_tiles({solid_tile(0), banded_tile(1, 2)}, 0x71));
    m.bytes(title_intro_text_tiles, packed_tiles({banded_tile(14, 0)}, 0x72));
    m.bytes(title_art_4000, packed_tiles({solid_tile(5), solid_tile(6)}, 0x73));
    m.bytes(title_art_6000, packed_tiles({banded_tile(8, 9)}, 0x74));
    m.bytes(title_art_a200, packed_tiles({solid_tile(12)}, 0x75));
    m.bytes(title_tiles, packed_tiles({solid_tile(0), solid_tile(13), banded_tile(13, 1)}, 0x76));
    std::vector<u16> intro;
    for (u32 y = 0; y < 28; ++y)
        for (u32 x = 0; x < 40; ++x) intro.push_back(static_cast<u16>(y >= 12 && y < 16 ? 1 : 0));
    m.bytes(title_intro_map, packed_map_runs(intro, 2));
    std::vector<u16> picture;
    for (u32 y = 0; y < 22; ++y)
        for (u32 x = 0; x < 34; ++x) picture.push_back(static_cast<u16>(y < 4 ? 1 : y < 8 ? 2 : 0));
    m.bytes(title_map, packed_map(picture, 2));
}

// The title's two button sequences (up, down, left, right), the menu's level lines (the
// zones' acts 0-2, the bonus stage, zone 1 act 3), the four demo levels (zone 1 act 0,
// zone 2 act 1, the bonus stage, zone 0 act 1), and the demos' recorded input for every
// zone and credits entry: right held, a jump every 48 frames.
std::vector<u8> packed_bytes(const std::vector<u8>& bytes);

void lay_front_tables(Image& m) {
    // The ending's extra art (into RAM), and the levels of the credits' demo pages.
    m.bytes(ending_extra_art, packed_bytes(std::vector<u8>(0x40, 0x11)));
    m.words(credits_demo_zones, {0x0000, 0x0101, 0x0200, 0x0301, 0x0400, 0x0501, 0x0001, 0x0100});
    for (u32 at : {title_code_seq_domestic, title_code_seq_overseas})
        m.bytes(at, {0x01, 0x02, 0x04, 0x08, 0x00, 0x00});
    for (u32 k = 0; k < 18; ++k) m.w(menu_level_table + 2 * k, (k / 3) << 8 | k % 3);
    m.w(menu_level_table + 2 * 18, menu_level_bonus);
    m.w(menu_level_table + 2 * 19, 0x0103);
    m.words(demo_level_table, {0x0100, 0x0201, demo_level_bonus, 0x0001});
    std::vector<u8> input;
    for (u32 k = 0; k < 48; ++k)
        for (u8 b : {0x08, 40, 0x18, 6}) input.push_back(b);
    const u32 stream = m.place(input);
    for (u32 k = 0; k < 8; ++k) {
        m.l(demo_streams + 4 * k, stream);
        m.l(credits_demo_streams + 4 * k, stream);
    }
}

// ---- Palettes and cue lists -----------------------------------------------------------------

// Palette 1: the title's lines 1-3; 3: line 0 (the player's); 4: zone 0's lines 1-3.
void lay_palettes(Image& m) {
    std::vector<u16> lines_1_3;
    for (u16 backdrop : {0x0000, 0x0A40, 0x0000}) {
        const std::vector<u16> line = palette_line(backdrop);
        lines_1_3.insert(lines_1_3.end(), line.begin(), line.end());
    }
    palette_entry(m, 1, 16, lines_1_3);
    palette_entry(m, 3, 0, palette_line(0x0000));
    palette_entry(m, zone0_palette, 16, lines_1_3);
    // Every other id (the zones', the bonus stage's, the results', the continue screen's,
    // the ending's): lines 1-3 too.
    for (u32 id = 2; id < palette_count; ++id)
        if (id != 3 && id != zone0_palette) palette_entry(m, id, 16, lines_1_3);
}

// A cue list: each cue art to a VRAM address.
std::vector<u8> cue_list(std::initializer_list<std::pair<u32, u32>> cues) {
    const u32 n = static_cast<u32>(cues.size()) - 1;
    std::vector<u8> v = {static_cast<u8>(n >> 8), static_cast<u8>(n)};
    for (auto [art, vram] : cues)
        for (u32 x : {art >> 24, art >> 16, art >> 8, art, vram >> 8, vram})
            v.push_back(static_cast<u8>(x));
    return v;
}

// The ring's and the HUD sprite's tiles in VRAM (their objects' tile bases).
constexpr u32 ring_vram = (ring_tile_base & 0x7FF) * 32;
constexpr u32 hud_vram = (hud_sprite_tile_base & 0x7FF) * 32;

// The pattern-load cue lists: a word (cues - 1, negative for none), then {long art, word
// VRAM address} per cue. 0: the title's (none); 1: the level's common art (the ring and
// HUD sprite tiles); 2 and $15: the title card's leaving lists (none); zone 0's art list.
void lay_cue_lists(Image& m) {
    const u32 ring_art = m.place(packed_tiles(
        {banded_tile(14, 5), banded_tile(5, 14), banded_tile(14, 5), banded_tile(5, 14)}, 0x1A7));
    const u32 hud_art = m.place(packed_tiles(
        {solid_tile(14), banded_tile(14, 1), solid_tile(14), banded_tile(14, 1)}, 0x1A8));
    const u32 zone_art = m.place(
        packed_tiles({solid_tile(0), solid_tile(9), banded_tile(8, 10), solid_tile(7)}, 0x20E));
    u32 cursor = plc_list_table + 2 * 0x20;
    // Every other list (the title's, the title card's, the ending's, the bonus stage's...):
    // one blank tile to tile 0, which is blank already (the lists loaded at once need a cue).
    const u32 blank_art = m.place(packed_tiles({solid_tile(0)}, 0x1A9));
    const u32 none = m.place_near(cursor, cue_list({{blank_art, 0x0000}}));
    const u32 common = m.place_near(cursor, cue_list({{ring_art, ring_vram}, {hud_art, hud_vram}}));
    const u32 zone0 = m.place_near(cursor, cue_list({{zone_art, 0x0000}}));
    for (u32 id = 0; id < 0x20; ++id) {
        const u32 list = id == 1 ? common : id == zone0_cue_list ? zone0 : none;
        m.w(plc_list_table + 2 * id, list - plc_list_table);
    }
}

// ---- Objects ------------------------------------------------------------------------------------

// The object-type table: every type's main routine.
void lay_obj_code_table(Image& m) {
    for (const ObjType& t : obj_types()) m.l(obj_code_table + 4 * t.id, t.main);
}

// The routine tables of the families (cart_routine_tables.cpp), but for those a table of
// this file lays out.
void lay_routine_tables(Image& m) {
    for (const RoutineTable& t : cart_routine_tables()) {
        if (m.laid.at(t.table)) continue;
        u32 at = t.table;
        for (u32 e : t.entries) {
            const std::int64_t offset = std::int64_t{e} - t.table;
            if (offset < -0x8000 || offset > 0x7FFF) {
                std::fprintf(stderr, "cartridge: $%06X out of reach of the table at $%06X\n", e,
                             t.table);
                std::abort();
            }
            m.w(at, static_cast<u32>(offset));
            at += 2;
        }
    }
}

// The object system's own tables: the layout reader's two routines; the sprite builder's
// camera of each draw frame (0 the screen, then the foreground and two background layers).
void lay_object_system_tables(Image& m) {
    m.routines(objlayout_routine_table, {entry::objlayout_init, entry::objlayout_update});
    m.l(sprite_camera_table + 4, scrl);
    m.l(sprite_camera_table + 8, bg1_x);
    m.l(sprite_camera_table + 12, bg3_x);
}

// The routine tables of those objects.
void lay_object_routine_tables(Image& m) {
    m.routines(title_emblem_routines, {entry::title_emblem_init, entry::title_emblem_wait,
                                       entry::title_emblem_slide, entry::title_emblem_animate});
    m.routines(title_label_routines, {entry::title_label_init, entry::title_label_animate,
                                      entry::game_shared_rts_00A6F8});
    m.routines(screen_sprite_routines,
               {entry::obj_screen_sprite_init, entry::obj_goto_display_a_0172DC});
    m.routines(title_card_routines, {entry::title_card_init, entry::title_card_slide_in,
                                     entry::title_card_hold, entry::title_card_hold});
    m.routines(hud_sprite_routines, {entry::hud_sprite_init, entry::hud_sprite_frame});
    m.routines(ring_routines, {entry::ring_layout, entry::ring_spin, entry::ring_collected,
                               entry::ring_sparkle, entry::obj_goto_delete_b_009C72});
    m.routines(player_routine_table, {entry::player_init, entry::player_control, entry::player_hurt,
                                      entry::player_death, entry::player_restart_wait});
    m.routines(player_mode_table, {entry::player_mode_ground, entry::player_mode_air,
                                   entry::player_mode_roll, entry::player_mode_air_roll});
}

// A SpriteMapTable of `frames` frames that all show one 16 x 16 piece of four tiles
// from tile `tile` of the object's tile base.
void lay_sprite_map(Image& m, u32 table, u32 frames, u32 tile) {
    const u32 frame = table + 2 * frames;
    for (u32 n = 0; n < frames; ++n) m.w(table + 2 * n, frame - table);
    m.bytes(frame, {1, 0xF8, 0x05, static_cast<u8>(tile >> 8), static_cast<u8>(tile), 0xF8});
}

// The mappings of the title's sprites, the title card, the HUD and the player.
void lay_sprite_maps(Image& m) {
    lay_sprite_map(m, title_label_map, 16, 0);
    lay_sprite_map(m, title_emblem_map, 16, 0);
    lay_sprite_map(m, screen_sprite_map, 8, 0);
    lay_sprite_map(m, title_card_sprite_map, 16, 0);
    lay_sprite_map(m, hud_sprite_mappings, 4, 0);
    lay_sprite_map(m, player_map_table, 0x58, 0);
    lay_sprite_map(m, ring_sprite_map, 8, 0);
}

// The player's animation scripts: every animation is the walk, whose frames the ground
// speed times; the speed-driven scripts show frames 1 and 2 in turn.
void lay_player_anims(Image& m) {
    for (u32 id = 0; id < (player_script_walk - player_anim_table) / 2; ++id)
        m.w(player_anim_table + 2 * id, player_script_walk - player_anim_table);
    for (u32 script : {player_script_walk, player_script_run, player_script_roll,
                       player_script_roll_fast, player_script_push})
        m.bytes(script, {0xFF, 1, 2, 1, 2, 1, 2, anim_cmd_restart});
}

// The player's tiles: every frame loads the same four tiles of a small figure (white
// head, red body) from the uncompressed art.
void lay_player_art(Image& m) {
    const u32 list = player_tile_lists + 2 * 0x58;
    for (u32 n = 0; n < 0x58; ++n) m.w(player_tile_lists + 2 * n, list - player_tile_lists);
    m.bytes(list, {1, 0x30, 0x00});   // one run: tiles 0-3
    // Sprite cells go down each column first: top left, bottom left, top right, bottom right.
    const Rows cells[4] = {banded_tile(0, 1), solid_tile(5), banded_tile(0, 1), solid_tile(5)};
    u32 at = player_art;
    for (const Rows& cell : cells)
        for (u32 row : cell) {
            m.l(at, row);
            at += 4;
        }
}

// The touch sizes: every size index a box of 8 x 8 half-extents, as many as fit before the
// game's code resumes after the table.
constexpr u32 touch_size_entries = 38;
void lay_touch_sizes(Image& m) {
    for (u32 i = 1; i < touch_size_entries; ++i) {
        m.b(touch_size_table + 2 * i, 8);
        m.b(touch_size_table + 2 * i + 1, 8);
    }
}

// The ten small digits fill the space up to placement_main's code.
constexpr u32 hud_small_digit_count = 10;

// The ring: its sparkle script and a one-piece frame; the HUD: digits, glyph codes.
void lay_ring_and_hud(Image& m) {
    m.w(ring_anim_table, 2);
    m.bytes(ring_anim_table + 2, {0, 4, 5, anim_cmd_next_routine});
    const u32 powers[] = {100000, 10000, 1000, 100, 10, 1};
    for (u32 i = 0; i < 6; ++i) m.l(hud_powers_of_ten + 4 * i, powers[i]);
    m.b(hud_initial_glyphs, 0xFF);
    for (u32 k = 1; k < 15; ++k) m.b(hud_initial_glyphs + k, 0);
    // Glyph code c: a cell of colour c + 1 with a band of colour 1; the small digits alike.
    for (u32 c = 0; c < 24; ++c)
        for (u32 i = 0; i < 8; ++i)
            m.l(hud_glyph_art + 32 * c + 4 * i, 0x11111111u * (i == 3 || i == 4 ? 1 : c % 15 + 1));
    for (u32 d = 0; d < hud_small_digit_count; ++d)
        for (u32 i = 0; i < 8; ++i)
            m.l(hud_small_digit_art + 32 * d + 4 * i, 0x11111111u * (i == 3 ? 1 : d % 15 + 1));
}

// The title card: its art, and four parts sliding in from the left to the middle of the
// screen.
void lay_title_card_tables(Image& m) {
    m.bytes(title_card_art, packed_tiles({banded_tile(1, 14), solid_tile(14)}, 0x7C));
    const u16 part_y[4] = {0xD0, 0xE4, 0xEA, 0xE0};
    const u8 part_frames[4] = {0, 0x0A, 7, 0x0C};
    for (u32 k = 0; k < 4; ++k) {
        m.w(title_card_part_table + 4 * k, part_y[k]);
        m.b(title_card_part_table + 4 * k + 2, 2);
        m.b(title_card_part_table + 4 * k + 3, part_frames[k]);
    }
    for (u32 n = 0; n < 7; ++n)
        for (u32 k = 0; k < 4; ++k) {
            m.w(title_card_position_table + 16 * n + 4 * k, 0x0080 + 0x10 * k);
            m.w(title_card_position_table + 16 * n + 4 * k + 2, 0x0100 + 0x10 * k);
        }
}

// ---- Zone 0, act 0 ------------------------------------------------------------------------------

// PackedBytes of `bytes`: a run of one byte becomes a copy from one byte back.
std::vector<u8> packed_bytes(const std::vector<u8>& bytes) {
    bytes_codec::BytesEncoder e;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t run = 0;
        while (i > 0 && i + run < bytes.size() && run < 256 && bytes[i + run] == bytes[i - 1])
            ++run;
        if (run >= 3) {
            e.long_copy(1, run);
            i += run;
        } else {
            e.literal(bytes[i++]);
        }
    }
    return e.finish();
}

// Block words: block 1 is the ground, solid from every side.
constexpr u16 ground_block = 0x6001;
constexpr u32 ground_shape = 1;

// The zone's blocks (PackedTilemap into block_buffer): block 0 empty, block 1 the ground
// (palette line 1: a top row of tiles 3 and 1, so that scrolling shows, over tile 2).
void lay_zone_blocks(Image& m) {
    m.bytes(title_zone0_blocks, packed_map({0, 0, 0, 0, 0x2003, 0x2001, 0x2002, 0x2002}, 2, 0x04));
}

// The zone's chunks (PackedBytes into chunk_buffer): chunk 1 sky over four block rows
// of ground, from y $C0, some of them mirrored.
void lay_zone_chunks(Image& m) {
    std::vector<u8> chunk(chunk_size, 0);
    for (u32 row = ground_y / 16; row < 16; ++row)
        for (u32 col = 0; col < 16; ++col) {
            chunk[row * 32 + col * 2] = ground_block >> 8;
            chunk[row * 32 + col * 2 + 1] = ground_block & 0xFF;
        }
    // Every fourth block of the ground's second row drawn mirrored (the same full block).
    for (u32 col = 0; col < 16; col += 4) chunk[(ground_y / 16 + 1) * 32 + col * 2] |= 0x08;
    m.bytes(title_zone0_chunks, packed_bytes(chunk));
}

// ZoneHeader of every zone: no primary cue list; the art list and the blocks; the chunks;
// the palette. The zones share their art, blocks and chunks: what tells them apart is
// their routines (background, deformation, events, animated art, palette cycle).
void lay_zone_header(Image& m) {
    for (u32 zone = 0; zone < zone_count; ++zone) {
        const u32 h = zone_header_table + zone_header_size * zone;
        m.b(h, 0);
        m.l(h + zone_header_blocks, zone0_cue_list << 24 | title_zone0_blocks);
        m.l(h + zone_header_chunks, title_zone0_chunks);
        m.b(h + zone_header_palette, zone0_palette);
    }
    for (u32 i = 0; i < 8; ++i) m.b(zone_music_ids + i, 0x81);   // every zone: the one song
}

// The layouts: every act's foreground one row of ground chunks as wide as the act, the
// background one empty cell.
void lay_layout(Image& m) {
    u32 cursor = layout_index + zone_count * 24;
    const u32 bg_at = m.place_near(cursor, {0, 0, 0});
    for (const Act& a : acts()) {
        std::vector<u8> fg = {static_cast<u8>(a.width / 256 - 1), static_cast<u8>(a.ground_row)};
        fg.insert(fg.end(), a.width / 256 * a.ground_row, 0);
        fg.insert(fg.end(), a.width / 256, 1);
        if (a.top_ground) std::fill(fg.begin() + 2, fg.begin() + 2 + a.width / 256, 1);
        if (a.pit_column) fg[fg.size() - a.width / 256 + a.pit_column] = 0;
        const u32 fg_at = m.place_near(cursor, fg);
        const u32 entry = layout_index + a.zone * 24 + a.act * 6;
        m.w(entry + 0, fg_at - layout_index);
        m.w(entry + 2, bg_at - layout_index);
    }
}

// The camera: each act's bounds (the camera y fixed at 0) and start position; the zones'
// special chunks (none), background set-ups, deformations, events, animated art and
// palette cycles.
void lay_camera_tables(Image& m) {
    for (const Act& a : acts()) {
        m.words(cam_bounds_table + a.zone * 48 + a.act * 12,
                {0x0004, 0x0000, a.width - 320, 0x0000, 0x100 * a.ground_row, 0x0060});
        m.words(cam_start_table + a.zone * 16 + a.act * 4,
                {a.from_x ? a.from_x : start_x, a.from_y ? a.from_y : start_y});
    }
    for (u32 i = 0; i < 4 * zone_count; ++i) m.b(special_chunk_table + i, 0x7F);
    m.routines(bg_init_table, {entry::bg_init_zone_deform, entry::bg_init_half,
                               entry::bg_init_half_plus, entry::bg_init_three_sixteenths,
                               entry::bg_init_eighth, entry::bg_init_fixed, entry::bg_init_fixed});
    m.routines(deform_zone_table, {entry::deform_zone_0, entry::deform_zone_1, entry::deform_zone_2,
                                   entry::deform_zone_3, entry::deform_zone_4, entry::deform_zone_5,
                                   entry::deform_zone_0});
    m.routines(events_zone_table, {entry::events_zone_0, entry::events_zone_1, entry::events_zone_2,
                                   entry::events_zone_3, entry::events_zone_4, entry::events_zone_5,
                                   entry::game_shared_rts_007326});
    m.routines(events_z0_act_table, {entry::events_zone_0_act_0, entry::events_zone_0_act_1,
                                     entry::events_zone_0_act_2});
    m.routines(events_z1_act_table, {entry::game_shared_rts_006F0A, entry::game_shared_rts_006F0A,
                                     entry::events_zone_1_act_2, entry::events_zone_1_act_3});
    m.routines(events_z2_act_table, {entry::events_zone_2_act_0, entry::events_zone_2_act_1,
                                     entry::events_zone_2_act_2});
    m.routines(events_z3_act_table, {entry::game_shared_rts_007108, entry::game_shared_rts_007108,
                                     entry::events_zone_3_act_2});
    m.routines(events_z4_act_table, {entry::game_shared_rts_00717E, entry::events_zone_4_act_1,
                                     entry::events_zone_4_act_2});
    m.routines(events_z5_act_table, {entry::events_zone_5_act_0, entry::events_zone_5_act_1,
                                     entry::events_zone_5_act_2});
    m.routines(artanim_zone_table,
               {entry::artanim_zone_d, entry::artanim_zone_a, entry::artanim_zone_b,
                entry::artanim_zone_c, entry::game_shared_rts_01C3B6, entry::artanim_zone_d,
                entry::game_shared_rts_01C3B6});
    m.routines(pal_cycle_zone_table,
               {entry::pal_cycle_zone_a, entry::pal_cycle_zone_b, entry::game_shared_rts_001A44,
                entry::pal_cycle_zone_c, entry::pal_cycle_zone_d, entry::pal_cycle_zone_e,
                entry::game_shared_rts_001A44});
}

// Terrain: the zones' block-to-shape index (one for all six) and shape 1, full height and
// width, flat.
void lay_terrain(Image& m) {
    std::vector<u8> index(0x400, 0);
    index[ground_block & 0x3FF] = ground_shape;
    const u32 at = m.place(index);
    for (u32 zone = 0; zone < 6; ++zone) m.l(terrain_index_table + 4 * zone, at);
    m.b(terrain_angle_table + ground_shape, 0);
    for (u32 k = 0; k < 16; ++k) {
        m.b(terrain_height_table + 16 * ground_shape + k, 0x10);
        m.b(terrain_width_table + 16 * ground_shape + k, 0x10);
    }
}

// The objects of each act, in x order, then an end mark; no second list (an empty one).
// The ring spacing table's first step is a step to the right.
void lay_object_layout(Image& m) {
    // (The path platforms' group layouts come after the acts' entries: lay_world_tables.)
    u32 cursor = objlayout_table + zone_count * 16 + world_group_room;
    const u32 none = m.place_near(cursor, {0xFF, 0xFF});
    std::vector<u32> lists(zone_count * 4, none);
    for (const Act& a : acts()) {
        std::vector<u8> list;
        for (const Placed& o : a.objects)
            for (u32 b : {o.x >> 8, o.x & 0xFFu, o.y >> 8, o.y & 0xFFu, o.id, o.variant})
                list.push_back(static_cast<u8>(b));
        list.push_back(0xFF);
        list.push_back(0xFF);
        lists[a.zone * 4 + a.act] = m.place_near(cursor, list);
    }
    for (u32 i = 0; i < zone_count * 4; ++i) {
        m.w(objlayout_table + 4 * i, lists[i] - objlayout_table);
        m.w(objlayout_table + 4 * i + 2, none - objlayout_table);
    }
    m.bytes(ring_spacing_table, {ring_step, 0});
}

// ---- Sound --------------------------------------------------------------------------------------

// One FM voice: algorithm 7 (four carriers), the first operator loud, the others silent.
std::vector<u8> fm_voice() {
    std::vector<u8> v = {0x07};
    for (u8 b : {0x01, 0x1F, 0x05, 0x02, 0x1F}) v.insert(v.end(), 4, b);   // per register group
    for (u8 tl : {0x10, 0x7F, 0x7F, 0x7F}) v.push_back(tl);
    return v;
}

// A track's data with the driver's jump, loop and call commands: their word operand is
// the target's distance from the operand's address + 1.
struct Track {
    std::vector<u8> bytes;
    void add(std::initializer_list<u8> b) { bytes.insert(bytes.end(), b); }
    std::size_t here() const { return bytes.size(); }
    // A word operand to be aimed later; returns its place.
    std::size_t word() {
        add({0, 0});
        return bytes.size() - 2;
    }
    void aim(std::size_t operand, std::size_t target) {
        const u32 off = static_cast<u32>(target - operand - 1);
        bytes[operand] = static_cast<u8>(off >> 8);
        bytes[operand + 1] = static_cast<u8>(off);
    }
};

// The one song: a DAC track with a sample note; an FM track that goes through the
// commands that shape a track (voice, pan, detune, marker, tick scale, volume, gate,
// transpose, tempo, modulation, tie, a call, a loop, a jump) around its notes; a PSG track
// with an envelope, a volume change and the noise channel. Then every track stops.
std::vector<u8> song() {
    const std::vector<u8> dac = {0x81, 0x0C, 0x80, 0x0C, 0xF2};
    Track fm;
    fm.add({0xEF, 0x00, 0xE0, 0xC0, 0xE1, 0x02, 0xE2, 0x01, 0xE5, 0x01, 0xE6, 0x02, 0xE8, 0x04,
            0xE9, 0x00, 0xEA, 0x04, 0xEB, 0x01, 0xED, 0xF0, 0x01, 0x01, 0x02, 0x04, 0xF1});
    fm.add({0xA1, 0x0C, 0xE7, 0xA1, 0x0C, 0xF4, 0xF8});
    const std::size_t call = fm.word();
    const std::size_t loop_start = fm.here();
    fm.add({0xA5, 0x0C, 0xF7, 0x00, 0x02});
    fm.aim(fm.word(), loop_start);
    fm.add({0xF6});
    const std::size_t jump = fm.word();
    fm.add({0xF2});   // jumped over
    fm.aim(jump, fm.here());
    fm.add({0xF9, 0xA8, 0x18, 0x80, 0x0C, 0xF2});
    fm.aim(call, fm.here());
    fm.add({0xAD, 0x06, 0xE3});
    const std::vector<u8> psg = {0xF5, 0x01, 0xEC, 0x01, 0xC1, 0x0C, 0xC5, 0x0C,
                                 0xF3, 0xE7, 0xC1, 0x0C, 0x80, 0x06, 0xF2};
    // Voices, 2 FM/DAC tracks, 1 PSG track, tick 1, tempo 4.
    std::vector<u8> h = {0, 0, 2, 1, 1, 0x04};
    const u32 dac_at = 6 + 8 + 6, fm_at = dac_at + static_cast<u32>(dac.size()),
              psg_at = fm_at + static_cast<u32>(fm.bytes.size()),
              voice_at = (psg_at + static_cast<u32>(psg.size()) + 1) & ~1u;
    h[0] = static_cast<u8>(voice_at >> 8);
    h[1] = static_cast<u8>(voice_at);
    for (u32 at : {dac_at, fm_at}) {
        h.push_back(static_cast<u8>(at >> 8));
        h.push_back(static_cast<u8>(at));
        h.push_back(0);
        h.push_back(0x08);
    }
    for (u8 b : {static_cast<u8>(psg_at >> 8), static_cast<u8>(psg_at), u8{0}, u8{2}, u8{0}, u8{1}})
        h.push_back(b);
    h.insert(h.end(), dac.begin(), dac.end());
    h.insert(h.end(), fm.bytes.begin(), fm.bytes.end());
    h.insert(h.end(), psg.begin(), psg.end());
    h.resize(voice_at);
    const std::vector<u8> v = fm_voice();
    h.insert(h.end(), v.begin(), v.end());
    return h;
}

// The one effect (every effect and special effect id): a short blip on FM channel 5.
std::vector<u8> effect() {
    std::vector<u8> e = {0, 0, 1, 1, 0x80, 0x05, 0, 0};   // voices, tick 1, one track
    const std::vector<u8> data = {0xEF, 0x00, 0xC1, 0x04, 0xC6, 0x04, 0xF2};
    const u32 data_at = static_cast<u32>(e.size()),
              voice_at = (data_at + static_cast<u32>(data.size()) + 1) & ~1u;
    e[0] = static_cast<u8>(voice_at >> 8);
    e[1] = static_cast<u8>(voice_at);
    e[6] = static_cast<u8>(data_at >> 8);
    e[7] = static_cast<u8>(data_at);
    e.insert(e.end(), data.begin(), data.end());
    e.resize(voice_at);
    const std::vector<u8> v = fm_voice();
    e.insert(e.end(), v.begin(), v.end());
    return e;
}

// The extra life's jingle (song $88, which saves the song it interrupts): its DAC track
// rests 48 ticks, then brings the saved song back with command $E4, which fades it in.
std::vector<u8> jingle() {
    std::vector<u8> j = {0, 14, 1, 0, 1, 0x04, 0, 10, 0, 0x08, 0x80, 0x30, 0xE4, 0};
    const std::vector<u8> v = fm_voice();
    j.insert(j.end(), v.begin(), v.end());
    return j;
}

// The special effects: the effect's blip, ended by the special track's own stop command
// $EE, which hands the FM channel back to the music.
std::vector<u8> special_effect() {
    std::vector<u8> e = effect();
    for (std::size_t i = 8; i < e.size(); ++i)
        if (e[i] == 0xF2) {
            e[i] = 0xEE;
            break;
        }
    return e;
}

// The driver's pointer block and its tables: priorities, every song id but the jingle the
// one song, every effect the one effect, every special effect the special one, fast tempos,
// one PSG envelope.
void lay_sound_tables(Image& m) {
    const u32 song_at = m.place(song());
    const u32 effect_at = m.place(effect());
    const u32 jingle_at = m.place(jingle()), special_at = m.place(special_effect());
    std::vector<u8> priorities(0x80, 0x40);
    std::vector<u8> music, effects, specials;
    auto add_long = [](std::vector<u8>& v, u32 x) {
        for (int k = 24; k >= 0; k -= 8) v.push_back(static_cast<u8>(x >> k));
    };
    for (u32 id = 0x81; id <= 0x9F; ++id) add_long(music, id == 0x88 ? jingle_at : song_at);
    for (u32 id = 0xA0; id <= 0xCF; ++id) add_long(effects, effect_at);
    for (u32 id = 0xD0; id <= 0xDF; ++id) add_long(specials, special_at);
    m.l(snd_priority_table, m.place(priorities));
    m.l(snd_special_table, m.place(specials));
    m.l(snd_music_table, m.place(music));
    m.l(snd_effect_table, m.place(effects));
    m.l(snd_fast_tempo_table, m.place(std::vector<u8>(0x20, 0x02)));
    std::vector<u8> envelope_list;
    add_long(envelope_list, m.place({0, 1, 2, 3, 4, 5, 6, 7, 0x80}));
    m.l(snd_psg_envelope_table, m.place(envelope_list));
}

// The driver's fixed tables: channel orders, track records by channel, note
// frequencies, carriers by algorithm, operator registers, DAC rates.
void lay_sound_driver_tables(Image& m) {
    m.bytes(snd_fm_channel_table, {6, 0, 1, 2, 4, 5, 6, 0});
    m.bytes(snd_psg_channel_table, {0x80, 0xA0, 0xC0, 0xE0});
    const u32 music[] = {0xFFF0D0, 0xFFF0D0, 0xFFF100, 0xFFF130,
                         0xFFF190, 0xFFF1C0, 0xFFF1F0, 0xFFF1F0};
    const u32 effect[] = {0xFFF220, 0xFFF220, 0xFFF250, 0xFFF280,
                          0xFFF2B0, 0xFFF2E0, 0xFFF310, 0xFFF310};
    for (u32 i = 0; i < 8; ++i) {
        m.l(snd_music_track_by_channel + 4 * i, music[i]);
        m.l(snd_effect_track_by_channel + 4 * i, effect[i]);
    }
    const u16 fnum[12] = {644, 681, 722, 765, 810, 858, 910, 964, 1021, 1081, 1146, 1214};
    for (u32 i = 0; i < 96; ++i) m.w(snd_fm_freq_table + 2 * i, (i / 12) << 11 | fnum[i % 12]);
    for (u32 i = 0; i < 70; ++i) {
        const double hz = 110.0 * std::pow(2.0, i / 12.0);
        m.w(snd_psg_freq_table + 2 * i,
            std::min<u32>(0x3FF, static_cast<u32>(3579545.0 / (32 * hz))));
    }
    m.bytes(snd_carrier_table, {0x08, 0x08, 0x08, 0x08, 0x0C, 0x0E, 0x0E, 0x0F});
    m.bytes(snd_fm_op_regs,
            {0x30, 0x38, 0x34, 0x3C, 0x50, 0x58, 0x54, 0x5C, 0x60, 0x68, 0x64, 0x6C,
             0x70, 0x78, 0x74, 0x7C, 0x80, 0x88, 0x84, 0x8C, 0x40, 0x48, 0x44, 0x4C});
    m.bytes(snd_dac_rate_table, {0x12, 0x15, 0x1C, 0x1D, 0xFF, 0xFF});
}

// The size tables of the platform families whose solid width comes from the image: every
// size a 64-pixel platform (half width $20) with a half height of $10 where the entry
// has one; the dropping platform's travels ($40 pixels) take the four movement types in
// turn, and the second kind of platform B's types follow their entry.
void lay_platform_sizes(Image& m) {
    for (u32 k = 0; k < 8; ++k) m.bytes(zone_platform_sizes + 2 * k, {0x20, 0x10});
    for (u32 k = 0; k < 5; ++k) m.bytes(sliding_platform_sizes + 2 * k, {0x20, 0});
    for (u32 k = 0; k < 4; ++k) m.bytes(fcp_size_table + 2 * k, {0x20, 0x10});
    for (u32 k = 0; k < 5; ++k)
        m.bytes(zpb_size_table + 4 * k, {0x20, 0x10, 0x40, static_cast<u8>(k)});
    m.bytes(push_block_sizes, {0x10, 0, 0x40, 1});
    m.bytes(drop_sizes, {0x20, 0});
    for (u32 k = 0; k < 15; ++k) m.bytes(drop_travels + 2 * k, {0x10, static_cast<u8>(k % 6)});
}

// The bosses' set-up tables: each piece's routine and first animation (and draw level),
// the body's first; the capsule's pieces by variant (routine, width, level, frame).
void lay_boss_tables(Image& m) {
    m.bytes(boss1_setup_table, {2, 0, 4, 1, 6, 7});
    m.bytes(boss2_part_table, {2, 0, 4, 1, 6, 7});
    for (u32 table : {boss3_part_table, boss4_part_table, boss5_part_bytes})
        m.bytes(table, {2, 0, 3, 4, 1, 3, 6, 7, 3, 8, 0, 3});
    m.bytes(capsule_variant_table, {2, 0x20, 4, 0, 4, 0x10, 5, 5, 4, 0x10, 4, 3, 2, 0x10, 3, 5});
}

// The sixth boss's and the final boss's set-up tables. The sixth boss: the body's routine,
// animation and level, then the button's. The final boss: the body (on its own mapping
// until it takes the boss mapping in its rise) and its five parts, one of each part
// routine, all at the body's place in the arena; the pistons, two on the floor (their
// tops at the ground, y $5C0) and two hanging from the ceiling, across the arena from its
// left edge to the emitter; the four pairs of the piston attacks, each a floor piston with
// a ceiling piston.
constexpr u32 final_arena_x = 0x2500, final_arena_y = 0x0500;
void lay_last_boss_tables(Image& m) {
    m.bytes(boss6_init_bytes, {2, 0, 3, 4, 0, 3});
    for (u32 k = 0; k < 6; ++k) {
        const u32 at = final_boss_part_table + 10 * k;
        m.words(at, {final_arena_x, final_arena_y, 0x0400});
        m.l(at + 6, k == 0 ? boss6_map : boss1_map);
        m.bytes(final_boss_part_bytes + 5 * k, {static_cast<u8>(2 * (k + 1)), 0, 3, 0x20, 0x20});
    }
    m.words(piston_position_table,
            {0x24B0, 0x0620, 0x2550, 0x0620, 0x24F0, 0x0460, 0x2590, 0x0460});
    m.words(final_boss_pair_table, {0, 4, 2, 6, 4, 2, 6, 0});
}

// The animation scripts and mappings of the objects the player meets off the flat ground:
// the spring's launch (ending in the advance to its re-arm routine) and its two speeds;
// the player double's (its third step shows frame 2, which takes the player out of the
// loop, drawn upside down, the fourth frame 3 flipped both ways, then the advance to its
// wait); the bubbles' growth to the breathable frame 6 (held), their bursts (ending in the
// advance to their deletion) and the source's idle loop.
// Map words as PackedTilemap with the first 40 words replaced by a row of the run fields
// that count for themselves: increment runs of 4 and 11 (tiles 0-14; the short and the
// long count reach different entries of the decoder's mode table), constant runs of 4
// and 11 (tile 0), an ascending run of 6 from tile 1 and a descending run of 4 from 3;
// the rest as plain fields.
std::vector<u8> packed_map_runs(const std::vector<u16>& words, int index_bits) {
    tilemap_codec::MapEncoder e({index_bits, 0, 0, 0}, 0);
    e.bits(0x03, 6);
    e.bits(0x0A, 6);
    e.bits(0x13, 6);
    e.bits(0x1A, 6);
    e.bits(5, 3);
    e.bits(5, 4);
    e.bits(1, index_bits);
    e.bits(6, 3);
    e.bits(3, 4);
    e.bits(3, index_bits);
    e.plain_words(std::vector<u16>(words.begin() + 40, words.end()));
    return e.finish();
}

void lay_life_tables(Image& m) {
    m.words(spring_speeds, {0xF600, 0xF000});
    m.words(spring_anims, {4, 9});
    m.bytes(spring_anims + 4, {0, 1, 0, 2, anim_cmd_next_routine});
    m.bytes(spring_anims + 9, {0, 4, 3, 5, anim_cmd_next_routine});
    lay_sprite_map(m, spring_map, 8, 0);
    m.w(player_double_anim_table, 2);
    m.bytes(player_double_anim_table + 2, {3, 0, 1, 0x42, 0x63, anim_cmd_next_routine});
    lay_sprite_map(m, player_double_map_table, 4, 0);
    m.bytes(pal_cycle_b_flow_mask, {1, 0, 0, 0, 1, 0, 0, 0});
    for (u32 k = 0; k < 9; ++k) {   // phase k / 3: its first colour $200, $400 or $600
        m.w(pal_cycle_b_flow_colours + 2 * k, 0x0200 * (k / 3 + 1) + 0x0022 * (k % 3));
        m.w(pal_cycle_b_flow_alt_colours + 2 * k, 0x0020 * (k / 3 + 1) + 0x0002 * (k % 3));
    }
    m.words(bubble_anims, {14, 14, 14, 19, 19, 19, 23});
    m.bytes(bubble_anims + 14, {5, 0, 6, anim_cmd_back, 1});
    m.bytes(bubble_anims + 19, {3, 7, 8, anim_cmd_next_routine});
    m.bytes(bubble_anims + 23, {15, 0, 1, anim_cmd_restart});
    lay_sprite_map(m, bubble_map, 16, 0);
}

// The tables of the platforms, hazards and enemies met by the world scenarios: the path
// platforms' point list (two points, $40 apart, from x $100) and their group layouts
// (group 0 of the path platform, group 1 of the second one: two members at the list's
// points); the animations below; the block door's two parts of each form (the block, then
// the narrow part drawn in front of it); the vertical crusher's four parts (the block,
// the stretching, following and fixed parts) and its shapes; the harmful
// platform's six shapes (frame n, $10 wide: frames 1 and 5 harm from the side).
void lay_world_tables(Image& m) {
    for (u32 k = 0; k < 8; ++k) m.w(path_list_table + 2 * k, 0x10);
    m.words(path_list_table + 0x10, {0x0008, 0x0100, 0x0100, 0x0098, 0x0140, 0x0098});
    const std::initializer_list<u32> members = {0x0001, 0x0100, 0x0098, 0x0000,
                                                0x0140, 0x0098, 0x0001};
    m.w(objlayout_table + zone_count * 16, zone_count * 16 + 0x30);
    m.words(objlayout_table + zone_count * 16 + 0x30, members);
    m.w(objlayout_table + zone_count * 16 + 0x12, zone_count * 16 + 0x50);
    m.words(objlayout_table + zone_count * 16 + 0x50, members);
    // The ball launcher's and its column's animations: 0, 2, 3 and 5 still; 1 and 4 (the
    // launcher's throw) two frames, then the next routine.
    m.words(launcher_column_anims, {12, 15, 12, 12, 15, 12});
    m.bytes(launcher_column_anims + 12, {7, 0, anim_cmd_restart, 3, 0, 1, anim_cmd_next_routine});
    // The charger's: 0 standing, 1 the wind-up that turns into 2, the charge; the walker
    // shooter's: 0 standing, then frame 4 on (which the drop waits for).
    m.words(charger_anims, {6, 9, 14});
    m.bytes(charger_anims + 6,
            {7, 0, anim_cmd_restart, 3, 0, 1, anim_cmd_switch, 2, 3, 0, 1, anim_cmd_restart});
    m.words(walker_shooter_anims, {10, 13, 13, 13, 13});
    m.bytes(walker_shooter_anims + 10, {7, 0, anim_cmd_restart, 3, 4, anim_cmd_restart});
    // The cycling hazard's: every one two frames, then the rest; the shot launcher's
    // period: 30 frames for each of its eight variants.
    m.words(cycling_anims, {8, 8, 8, 8});
    m.bytes(cycling_anims + 8, {3, 0, 1, anim_cmd_next_routine});
    for (u32 k = 0; k < 8; ++k) m.b(shot_period_table + k, 30);
    // The orbiter's: 0 standing, 1 (the player near) frame 2, at which it lets its balls
    // go.
    m.words(orbiter_anims, {4, 7});
    m.bytes(orbiter_anims + 4, {7, 0, anim_cmd_restart, 7, 2, anim_cmd_restart});
    m.bytes(block_door_parts_tall, {2, 0, 0, 4, 0xE0, 1});
    m.bytes(block_door_parts_short, {6, 0, 2, 8, 0xF0, 3});
    m.bytes(vertical_crusher_part_table, {2, 0, 0, 4, 0xC0, 3, 6, 0x20, 1, 8, 0xA0, 2});
    for (u32 k = 0; k < 3; ++k) m.bytes(vertical_crusher_shape_table + 2 * k, {0x20, 0});
    for (u32 k = 0; k < 6; ++k)
        m.bytes(harmful_platform_shape_table + 2 * k, {static_cast<u8>(k), 0x10});
}

}   // namespace

const std::vector<ObjType>& obj_types() {
    static const std::vector<ObjType> types = [] {
        const std::pair<u32, kit::Routine> list[] = {
            {0x01, entry::player_entry},
            {0x08, entry::obj_water_splash},
            {0x09, entry::bonus_player_main},
            {0x0A, entry::obj_air_countdown},
            {0x0E, entry::obj_title_emblem},
            {0x0F, entry::obj_title_label},
            {0x14, entry::obj_hazard_ball},
            {0x1B, entry::obj_water_surface},
            {0x1F, entry::obj_enemy_twin_shooter},
            {0x20, entry::obj_bouncing_bomb},
            {0x21, entry::obj_hud_sprite},
            {0x23, entry::obj_missile},
            {0x24, entry::obj_explosion_small},
            {0x25, entry::obj_ring},
            {0x27, entry::obj_enemy_explosion},
            {0x28, entry::obj_freed_creature},
            {0x29, entry::obj_points_popup},
            {0x2E, entry::obj_item_icon},
            {0x30, entry::obj_block_door},
            {0x31, entry::obj_vertical_crusher},
            {0x33, entry::obj_push_block},
            {0x34, entry::obj_title_card},
            {0x35, entry::obj_trail_hazard},
            {0x37, entry::obj_scattered_rings},
            {0x38, entry::obj_shield_stars},
            {0x39, entry::obj_game_over_text},
            {0x3A, entry::obj_act_results},
            {0x3D, entry::obj_boss1},
            {0x3F, entry::obj_explosion},
            {0x40, entry::obj_enemy_trail_walker},
            {0x45, entry::obj_horizontal_crusher},
            {0x48, entry::obj_boss_swing_ball},
            {0x4C, entry::obj_ball_launcher},
            {0x4D, entry::obj_hazard_column},
            {0x4E, entry::obj_advancing_hazard_wall},
            {0x5B, entry::obj_step_blocks},
            {0x5E, entry::obj_seesaw},
            {0x5F, entry::obj_enemy_turret},
            {0x60, entry::obj_enemy_orbiter},
            {0x62, entry::obj_shot_spawner},
            {0x63, entry::obj_path_platform},
            {0x64, entry::obj_bubble_source},
            {0x66, entry::obj_catch_launcher},
            {0x6F, entry::obj_path_platform_b},
            {0x73, entry::obj_boss3},
            {0x74, entry::obj_splitting_hazard},
            {0x75, entry::obj_boss5},
            {0x76, entry::obj_boss_arena_blocks},
            {0x77, entry::obj_boss2},
            {0x78, entry::obj_enemy_segmented},
            {0x79, entry::obj_checkpoint},
            {0x7A, entry::obj_boss4},
            {0x7B, entry::obj_boss_weight_ball},
            {0x7C, entry::obj_large_ring_flash},
            {0x7E, entry::obj_bonus_results},
            {0x7F, entry::obj_special_item_display},
            {0x80, entry::obj_continue_parts},
            {0x81, entry::obj_continue_player},
            {0x82, entry::obj_boss6},
            {0x83, entry::obj_falling_floor_row},
            {0x84, entry::obj_final_boss_piston},
            {0x85, entry::obj_final_boss},
            {0x86, entry::obj_final_boss_emitter},
            {0x87, entry::obj_ending_player},
            {0x88, entry::obj_ending_special_items},
            {0x89, entry::obj_ending_banner},
            {0x8A, entry::obj_screen_sprite},
            {0x8B, entry::obj_final_screen_figure},
            {0x8C, entry::obj_final_screen_item},
            {0x02, entry::obj_proximity_bonus},
            {0x03, entry::obj_enemy_bomb_thrower},
            {0x04, entry::obj_collapsing_ledge},
            {0x05, entry::obj_collapsing_floor},
            {0x06, entry::obj_proximity_door},
            {0x07, entry::obj_enemy_missile_flyer},
            {0x0B, entry::obj_item_box},
            {0x0C, entry::obj_moving_platform},
            {0x0D, entry::obj_large_ring},
            {0x10, entry::obj_scenery},
            {0x11, entry::obj_press_switch},
            {0x12, entry::obj_swing_platform},
            {0x13, entry::obj_button},
            {0x15, entry::obj_enemy_patroller},
            {0x16, entry::obj_enemy_hopper},
            {0x17, entry::obj_harmful_platform},
            {0x18, entry::obj_oscillator_platform},
            {0x19, entry::obj_solid_pillar},
            {0x1A, entry::obj_sound_emitter},
            {0x1C, entry::obj_animated_scenery},
            {0x1D, entry::obj_ball_spawner},
            {0x1E, entry::obj_breakable_block},
            {0x22, entry::obj_bumper},
            {0x26, entry::obj_enemy_ceiling_diver},
            {0x2A, entry::obj_enemy_charger},
            {0x2B, entry::obj_extending_hazard},
            {0x2C, entry::obj_enemy_guarded_walker},
            {0x2D, entry::obj_invisible_hazard},
            {0x2F, entry::obj_oscillating_block},
            {0x32, entry::obj_push_wall},
            {0x3B, entry::obj_sliding_platform},
            {0x3C, entry::obj_enemy_walker_shooter},
            {0x3E, entry::obj_camera_sprite},
            {0x41, entry::obj_circling_hazard},
            {0x42, entry::obj_cycling_hazard},
            {0x43, entry::obj_floor_ceiling_platform},
            {0x44, entry::obj_grab_handle},
            {0x46, entry::obj_orbiting_platform},
            {0x47, entry::obj_reactive_solid},
            {0x49, entry::obj_rotating_chain},
            {0x4A, entry::obj_sized_solid},
            {0x4B, entry::obj_timed_pusher},
            {0x4F, entry::obj_zone_platform},
            {0x50, entry::obj_charging_hazard},
            {0x51, entry::obj_circling_carrier},
            {0x52, entry::obj_periodic_hazard},
            {0x53, entry::obj_push_band},
            {0x54, entry::obj_scripted_block},
            {0x55, entry::obj_timed_platform},
            {0x56, entry::obj_toggle_platform},
            {0x57, entry::obj_zone_platform_b},
            {0x58, entry::obj_player_double},
            {0x59, entry::obj_breakable_wall},
            {0x5A, entry::obj_bridge},
            {0x5C, entry::obj_capsule},
            {0x5D, entry::obj_dropping_platform},
            {0x61, entry::obj_enemy_leaper},
            {0x65, entry::obj_goal_sign},
            {0x67, entry::obj_spring},
            {0x68, entry::obj_timed_hazard},
            {0x69, entry::obj_transport},
            {0x6A, entry::obj_water_line_decor},
        };
        std::vector<ObjType> v;
        for (const auto& [id, main] : list) v.push_back({id, main.addr});
        return v;
    }();
    return types;
}

std::uint32_t obj_type_id(std::uint32_t main) {
    for (const ObjType& t : obj_types())
        if (t.main == main) return t.id;
    return 0;
}

namespace {

bool placeable_id(u32 id) {
    static const u32 not_placed[] = {
        0x01, 0x08, 0x09, 0x0A, 0x0E, 0x0F, 0x21, 0x24, 0x27, 0x28, 0x29, 0x2E, 0x34, 0x37, 0x38,
        0x39, 0x3A, 0x3D, 0x3F, 0x48, 0x73, 0x74, 0x75, 0x76, 0x77, 0x7A, 0x7B, 0x7C, 0x7E, 0x7F,
        0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C};
    return std::find(std::begin(not_placed), std::end(not_placed), id) == std::end(not_placed);
}

// The types a level's layout can place: not the player, the screens' and HUD's sprites,
// the bosses and their parts, nor what only other objects create (explosions, freed
// creatures, points, scattered rings, icons, splashes, the shield, the player's double).
// Nor the families
// whose states reach code that has no translation (the hopper's first state, the ceiling
// diver's gap, a step inside the reactive solid).
bool placeable(u32 main) {
    for (const kit::Routine& r : {entry::obj_enemy_hopper, entry::obj_enemy_ceiling_diver,
                                  entry::obj_reactive_solid, entry::obj_player_double})
        if (main == r.addr) return false;
    return placeable_id(obj_type_id(main));
}

}   // namespace

// ---- Act clear, the bonus stage and their result screens ---------------------------------------

// The act results' seven text parts (the sixth the tally part, frame 4) and the bonus
// results' five (the third the tally part, frame 2): each slides in from x $20 to $120,
// a multiple of both slide steps (16 in, 32 out). The order of acts: each act leads to
// the next one of its zone, act 2 to the next zone, zone 1's act 3 to zone 2; zone 5's
// last act to none.
void lay_result_tables(Image& m) {
    const u8 act_frames[7] = {0, 1, 2, 3, 6, 4, 5};
    for (u32 k = 0; k < 7; ++k) {
        m.words(act_results_part_table + 8 * k, {0x0020, 0x0120, 0x00A0 + 0x10 * k});
        m.b(act_results_part_table + 8 * k + 6, 2);
        m.b(act_results_part_table + 8 * k + 7, act_frames[k]);
    }
    const u8 bonus_frames[5] = {0, 1, 2, 3, 5};
    for (u32 k = 0; k < 5; ++k) {
        m.words(bonus_results_part_table + 8 * k, {0x0020, 0x0120, 0x00A0 + 0x10 * k});
        m.b(bonus_results_part_table + 8 * k + 6, 2);
        m.b(bonus_results_part_table + 8 * k + 7, bonus_frames[k]);
    }
    for (u32 zone = 0; zone < 6; ++zone)
        for (u32 act = 0; act < 4; ++act) {
            const u32 next = act < 2 ? (zone << 8 | (act + 1)) : zone < 5 ? (zone + 1) << 8 : 0;
            m.w(level_order_table + zone * 8 + act * 2, next);
        }
}

// The ending: the collision index of its level (the zones' one, the ground solid), and
// the ending figure's three animations: 0 shows frames 0-2 (the items come at frame 2) and
// moves the figure on, 1 shows frame 3 and moves it on, 2 loops on frame 5 (the banner
// it has called ends the mode).
void lay_ending_tables(Image& m) {
    std::vector<u8> index(0x400, 0);
    index[ground_block & 0x3FF] = ground_shape;
    m.bytes(ending_terrain_index, index);
    m.words(ending_player_anims, {6, 13, 17});
    m.bytes(ending_player_anims + 6, {3, 0, 1, 2, 2, 2, anim_cmd_next_routine2});
    m.bytes(ending_player_anims + 13, {3, 3, 3, anim_cmd_next_routine2});
    m.bytes(ending_player_anims + 17, {7, 5, anim_cmd_restart});
    // The credits' final figure: animations 0 and 1 (without all six items) end in the
    // routine advance that sends the item icons off; 2 loops.
    m.words(final_figure_anims, {6, 10, 14});
    m.bytes(final_figure_anims + 6, {7, 0, 1, anim_cmd_next_routine});
    m.bytes(final_figure_anims + 10, {7, 1, 0, anim_cmd_next_routine});
    m.bytes(final_figure_anims + 14, {7, 0, anim_cmd_restart});
}

// The placement mode's lists: every zone's and the bonus stage's the same two items, a
// ring of each of two variants (the object a placement creates: the ring family).
void lay_placement_lists(Image& m) {
    const u32 list = placement_lists + 2 * 7;
    for (u32 k = 0; k < 7; ++k) m.w(placement_lists + 2 * k, list - placement_lists);
    m.w(list, 2);
    for (u32 k = 0; k < 2; ++k) {
        m.l(list + 2 + 8 * k, u32{obj_id_ring} << 24 | ring_sprite_map);
        m.b(list + 2 + 8 * k + 4, k);
        m.b(list + 2 + 8 * k + 5, k);
        m.w(list + 2 + 8 * k + 6, ring_tile_base);
    }
}

// The bonus stage's cell values laid out by the builder.
constexpr u8 cell_wall = 0x01, cell_bumper = 0x25, cell_goal = 0x27, cell_life = 0x28,
             cell_speed_up = 0x29, cell_slow_down = 0x2A, cell_reverse = 0x2B,
             cell_breakable = 0x2D, cell_ring = 0x3A, cell_item = 0x3B, cell_gate = 0x41,
             cell_gate_trigger = 0x4A;

// The bonus stage: every stage but stage 2 the same small room (layout cells 20-24 by
// 20-25) with one cell of every kind the player meets: walls holding the special cells,
// inside a ring, a life, a gate over its trigger and a special item; the player starts at
// the top of the room's middle column. Every cell type one piece of the player's tiles,
// 16 frames; the cell animations' frame tables empty (each ends at its first step);
// the background's band layouts one band of 224 lines; its maps small. (The results
// art is the title card's.)
void lay_bonus_stage(Image& m) {
    // Stage 2's room instead: under the start a ring, a life, then a breakable floor over
    // a pit floored by a reverse cell; the stage's special item (item 2) at the top right,
    // the goal in the left wall.
    constexpr u8 W = cell_wall;
    const u8 room[6][5] = {
        {W, W, cell_breakable, cell_breakable, W},
        {W, cell_item, 0, 0, W},
        {cell_slow_down, cell_ring, cell_gate, cell_life, cell_reverse},
        {cell_reverse, 0, cell_gate_trigger, 0, cell_breakable},
        {cell_speed_up, 0, 0, 0, cell_goal},
        {W, cell_bumper, cell_bumper, cell_bumper, W},
    };
    const u8 room_2[8][6] = {
        {W, W, W, W, W, W},
        {W, 0, 0, 0, cell_item + 2, W},
        {W, 0, 0, cell_ring, 0, W},
        {W, 0, 0, cell_life, 0, W},
        {cell_goal, 0, 0, 0, 0, W},
        {W, W, W, cell_breakable, 0, W},
        {W, W, W, W, cell_reverse, W},
        {W, W, W, W, W, W},
    };
    std::vector<u8> layout(bonus_layout_side * bonus_layout_side, 0), layout_2 = layout;
    for (u32 r = 0; r < 6; ++r)
        for (u32 c = 0; c < 5; ++c) layout[(20 + r) * bonus_layout_side + 20 + c] = room[r][c];
    for (u32 r = 0; r < 8; ++r)
        for (u32 c = 0; c < 6; ++c) layout_2[(20 + r) * bonus_layout_side + 19 + c] = room_2[r][c];
    const auto pack = [&m](const std::vector<u8>& bytes) {
        std::vector<u16> words;
        for (std::size_t i = 0; i < bytes.size(); i += 2)
            words.push_back(static_cast<u16>(bytes[i] << 8 | bytes[i + 1]));
        return m.place(packed_map(words, 11, 0x1F));
    };
    const u32 packed = pack(layout), packed_2 = pack(layout_2);
    // The start: the centre of grid cell (54, 53), the room's cell (22, 21).
    for (u32 k = 0; k < bonus_stage_count; ++k) {
        m.l(bonus_layout_table + 4 * k, k == 2 ? packed_2 : packed);
        m.words(bonus_start_table + 4 * k, {24 * 54 - 20, 24 * 53 - 68});
    }
    std::vector<u8> map;
    for (u32 n = 0; n < 16; ++n) {   // 16 frame offsets, all to the one frame after them
        map.push_back(0);
        map.push_back(32);
    }
    for (u8 b : {1, 0xF8, 0x05, 0x00, 0x00, 0xF8}) map.push_back(b);
    const u32 cell_map = m.place(map);
    for (u32 v = 0; v < bonus_cell_type_count; ++v) {
        const u32 at = bonus_cell_type_defs + bonus_cell_type_def_size * v;
        m.l(at, cell_map);
        m.w(at + 4, 0x0000);
    }
    for (u32 type = 1; type <= 6; ++type) {
        static const kit::Routine anims[] = {
            entry::bonus_cellanim_ring, entry::bonus_cellanim_bumper,
            entry::bonus_cellanim_life, entry::bonus_cellanim_reverse,
            entry::bonus_cellanim_item, entry::bonus_cellanim_breakable};
        m.l(bonus_cellanim_routine_table + 4 * (type - 1), anims[type - 1].addr);
    }
    m.bytes(bonus_bg_wave_layout, {0x00, 0xE0});
    m.bytes(bonus_bg_drift_layout, {0x00, 0xE0});
    // The background script: the still, the scrolling and the drifting frames in turn.
    for (u32 k = 0; k < 32; ++k)
        m.bytes(bonus_bg_step_table + 4 * k, {0x10,
                                              static_cast<u8>(k % 3 == 0   ? 0
                                                              : k % 3 == 1 ? 6
                                                                           : 0x0C),
                                              0x07, static_cast<u8>(k % 2 ? 0x8B : 0x00)});
    m.bytes(bonus_bg_frames_map, packed_map(std::vector<u16>(8 * 64, 0x0001), 2));
    m.bytes(bonus_bg_scenery_map, packed_map(std::vector<u16>(64, 0x0002), 2));
}

// The variants each zoo places its types with (a kind, a movement type or a size, as the
// family reads it), one group of the act's types every $400 pixels.
constexpr u32 zoo_variants[] = {0, 1, 2, 3};

// Zone 0 act 0: a ring group ahead of the start. The other acts of zones 0-5 (but the
// boss act of zone 0) share out the placeable types, in id order, one every $30 pixels
// from x $C0 on the ground: all of them in the camera's window from the start.
const std::vector<Act>& acts() {
    static const std::vector<Act> list = [] {
        std::vector<Act> v;
        // Zone 0 act 0: the ring group, then the item boxes of every kind.
        Act first{0, 0, level_width, {{ring_x, ring_y, obj_id_ring, ring_count - 1}}};
        for (u32 kind = 1; kind <= item_kinds; ++kind)
            first.objects.push_back({item_box_x + 0x30 * (kind - 1), ground_y - 0x10,
                                     obj_type_id(entry::obj_item_box.addr), kind});
        v.push_back(first);
        // The boss acts: room for the fight, no objects (the scenarios bring the boss).
        // Zone 0's is the first boss's arena, its ground three chunk rows down (at y $3C0).
        v.push_back({0, 2, 0x3000, {}, 3, 0x2980, 0x0380});
        // Zone 1's: the second boss's climb, the ground at the top of the level, where the
        // boss ends its climb; the player starts short of the camera's trigger.
        v.push_back({1, 2, 0x2200, {}, 0, 0x1C80, 0});
        // Zone 2's and zone 3's: the third and the fourth boss's, their ground two rows down;
        // in zone 2's a pit left of the arena (x $1700-$17FF).
        v.push_back({2, 2, 0x2000, {}, 2, 0x1880, 0x0280, false, 0x17});
        v.push_back({3, 2, 0x2400, {}, 2, 0x2080, 0x0280});
        // Zone 4's: the fifth boss's, the ground five rows down (at y $5C0) under the row of
        // blocks (at y $582), with a pit at x $600-$6FF through which a player put below the
        // top ground falls out of the act; zone 5's: the final boss's, the ground as deep.
        // Both keep the ground of the common start (the arena scenarios take the player down).
        v.push_back({4, 2, 0x2F00, {}, 5, 0, 0, true, 0x06});
        v.push_back({5, 2, 0x2A00, {}, 5, 0, 0, true});
        // The ending's zone, with and without the special items.
        v.push_back({6, 0, level_width, {}});
        v.push_back({6, 1, level_width, {}});
        // Zone 1's act 3 (the menu's last level line): the act clear, whose scenario
        // brings the goal sign and the large ring.
        v.push_back({1, 3, level_width, {}});
        const std::pair<u32, u32> zoo[] = {{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0},
                                           {3, 1}, {4, 0}, {4, 1}, {5, 0}, {5, 1}};
        std::vector<u32> ids;
        for (const ObjType& t : obj_types())
            if (placeable(t.main)) ids.push_back(t.id);
        const std::size_t per_act = (ids.size() + std::size(zoo) - 1) / std::size(zoo);
        for (std::size_t k = 0; k < std::size(zoo); ++k) {
            Act a{zoo[k].first, zoo[k].second, zoo_width, {}};
            for (u32 g = 0; g < std::size(zoo_variants); ++g)
                for (std::size_t i = k * per_act; i < std::min(ids.size(), (k + 1) * per_act); ++i)
                    a.objects.push_back(
                        {static_cast<u32>(0xC0 + 0x400 * g + 0x30 * (i - k * per_act)),
                         ground_y - 0x10, ids[i], zoo_variants[g]});
            v.push_back(a);
        }
        // Zone 5's act 1 goes on past its objects to the sixth boss's arena, where the
        // falling floor row (at y $5D0) is the floor.
        for (Act& a : v)
            if (a.zone == 5 && a.act == 1) a.width = 0x2200;
        return v;
    }();
    return list;
}

const Act& act_of(std::uint32_t zone, std::uint32_t act) {
    for (const Act& a : acts())
        if (a.zone == zone && a.act == act) return a;
    std::abort();
}

namespace {

Image lay_tables() {
    Image m;
    lay_vectors(m);
    lay_header(m);
    lay_reset_setup_list(m);
    lay_vint_routine_table(m);
    lay_vdp_init_registers(m);
    lay_z80_sound_program(m);
    lay_map_mask_table(m);
    lay_sine_table(m);
    lay_atan_table(m);
    lay_splash_palette(m);
    lay_splash_cycle_tables(m);
    lay_splash_art(m);
    lay_title_art(m);
    lay_front_tables(m);
    lay_palettes(m);
    lay_cue_lists(m);
    lay_obj_code_table(m);
    lay_object_system_tables(m);
    lay_object_routine_tables(m);
    lay_sprite_maps(m);
    lay_player_anims(m);
    lay_player_art(m);
    lay_touch_sizes(m);
    lay_ring_and_hud(m);
    lay_title_card_tables(m);
    lay_zone_blocks(m);
    lay_zone_chunks(m);
    lay_zone_header(m);
    lay_layout(m);
    lay_camera_tables(m);
    lay_terrain(m);
    lay_object_layout(m);
    lay_sound_tables(m);
    lay_sound_driver_tables(m);
    lay_routine_tables(m);
    lay_result_tables(m);
    lay_bonus_stage(m);
    lay_ending_tables(m);
    lay_placement_lists(m);
    lay_platform_sizes(m);
    lay_boss_tables(m);
    lay_last_boss_tables(m);
    lay_life_tables(m);
    lay_world_tables(m);
    return m;
}

}   // namespace

Rom cart_build() {
    Image m = lay_tables();
    lay_checksum(m);
    return m.rom;
}

Rom cart_build_over(const Rom& overlay, const std::vector<std::uint8_t>& kind,
                    std::vector<std::uint32_t>& clashes) {
    Image m = lay_tables();
    const std::size_t n = std::min({overlay.size(), kind.size(), m.rom.size()});
    for (std::size_t a = 0; a < n; ++a) {
        if (kind[a] == overlay_code) {
            if (m.laid[a])
                clashes.push_back(static_cast<u32>(a));
            else
                m.b(static_cast<u32>(a), overlay[a]);
        } else if (kind[a] == overlay_fill && !m.laid[a]) {
            m.b(static_cast<u32>(a), overlay[a]);
        }
    }
    lay_checksum(m);
    return m.rom;
}

const Rom& cart_rom() {
    static const Rom rom = cart_build();
    return rom;
}

}   // namespace cart

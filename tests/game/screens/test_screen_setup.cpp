// The splash screen and the title set-up run whole on the game fiber: every compressed
// stream of the image is an empty one, the name-table data is placed in RAM beforehand,
// the title objects are a recorder, and the title frame loop is a stand-in where the
// run stops.
#include "camera/camera.h"
#include "game_ram.h"   // pal_current, chunk_buffer, vbl, game_mode, ...
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"
#include "screens/screens.h"
#include "screens_fixture.h"
#include "system/startup.h"
#include "system/system_ram.h"

namespace {

using namespace screens_test;

constexpr u32 object_stand_in_addr = 0x07F000;   // an address no game row uses

// Empty streams: no tiles, no tile-map words, no bytes.
void empty_tiles(u32 at) {
    set_rom_bytes(at, {0x00, 0x00, 0xFF});
}
void empty_map(u32 at) {
    set_rom_bytes(at, {0x0B, 0, 0, 0, 0, 0, 0xFE});
}
void empty_bytes(u32 at) {
    set_rom_bytes(at, {0x02, 0x00, 0x00, 0x00, 0x00});
}
// Palette id n: `longs` colour longs from ROM `source` to colour `first` of pal_current.
void palette_entry(u32 id, u32 source, u32 first, u32 longs) {
    const u32 row = pal_table + id * pal_entry_size;
    set_rom32(row + pal_entry_source, source);
    set_rom16(row + pal_entry_dest, pal_colour(pal_current, first) & 0xFFFF);
    set_rom16(row + pal_entry_longs, longs - 1);
}
u16 name_word(u32 i) {
    return static_cast<u16>(0x2000 + i);
}
void name_table_data() {
    for (u32 i = 0; i < 0x520; ++i) set_ram16(chunk_buffer + 2 * i, name_word(i));
}
u16 plane_cell(u32 base, u32 row, u32 col) {
    return vram16(base + row * 0x80 + col * 2);
}

// The sound requests, one per frame that had one.
std::vector<u8> requests;
void take_requests(std::size_t) {
    if (ram8(snd_queue_b) != 0) requests.push_back(ram8(snd_queue_b));
    set_ram8(snd_queue_b, 0);
}

struct ObjRun {
    u32 slot;
    u8 id;
};
std::vector<ObjRun> object_runs;
void object_stand_in() {
    object_runs.push_back({(m68k.a[0] & 0xFFFFFF), ram8(m68k.a[0])});
    if (ram8(m68k.a[0]) == obj_id_title_text) set_ram8(m68k.a[0] + 0x28, 0x77);
    kit::rts();
}

std::vector<u8> requested() {
    std::vector<u8> out;
    for (const Frame& f : frames)
        if (f.vbl != 0) out.push_back(f.vbl);
    return out;
}
std::vector<u8> repeated(std::initializer_list<std::pair<u8, u32>> runs) {
    std::vector<u8> out;
    for (auto [v, n] : runs) out.insert(out.end(), n, v);
    return out;
}

TEST_F(Screens, SplashScreenWhole) {
    empty_tiles(splash_tiles);
    empty_map(splash_maps);
    name_table_data();
    palette_entry(0, 0x010000, 0, 8);
    for (u32 k = 0; k < 16; ++k) set_rom16(0x010000 + 2 * k, 0x0100 + k);
    set_ram16(pal_cycle_work_a, 0x1111);
    set_ram16(pal_cycle_work_b, 0x2222);
    set_ram8(split_active, 1);
    set_ram16(vdp_reg1_shadow, 0x8134);
    requests.clear();
    vint_hook = take_requests;
    run_screen(entry::splash_mode.addr, 200);

    EXPECT_EQ(
        requested(),
        repeated({{vbl_fade, 22}, {vbl_splash, 76}, {vbl_splash_sample, 1}, {vbl_splash, 30}}));
    EXPECT_EQ(requests, (std::vector<u8>{sound_stop_all, sound_sample}));
    EXPECT_EQ(ram8(game_mode), gm_title);
    EXPECT_EQ(machine.vdp.regs[0], 0x04);
    EXPECT_EQ(machine.vdp.regs[1], 0x74);   // the shadow with the display bit set
    EXPECT_EQ(machine.vdp.regs[2], 0x30);
    EXPECT_EQ(machine.vdp.regs[4], 0x07);
    EXPECT_EQ(machine.vdp.regs[7], 0x00);
    EXPECT_EQ(machine.vdp.regs[11], 0x00);
    EXPECT_EQ(ram16(vdp_reg1_shadow), 0x8134u);
    EXPECT_EQ(ram8(split_active), 0u);
    EXPECT_EQ(ram16(pal_cycle_work_a), 0u);
    EXPECT_EQ(ram16(pal_cycle_work_b), 0u);
    EXPECT_EQ(ram16(pal_cycle_index), 0x0024u);
    EXPECT_EQ(ram16(pal_cycle_timer), 0x0401u);
    // The two blocks: 24 x 8 at row 10, column 8 of plane B; 40 x 28 over plane A.
    for (u32 r = 0; r < 8; ++r)
        for (u32 c = 0; c < 24; ++c)
            ASSERT_EQ(plane_cell(0xE000, 10 + r, 8 + c), name_word(r * 24 + c)) << r << "," << c;
    for (u32 r = 0; r < 28; ++r)
        for (u32 c = 0; c < 40; ++c)
            ASSERT_EQ(plane_cell(0xC000, r, c), name_word(0xC0 + r * 40 + c)) << r << "," << c;
    EXPECT_EQ(plane_cell(0xE000, 9, 8), 0u);
    // Palette 0's colours the cycle does not own (the table colours are 0 here).
    EXPECT_EQ(colour(pal_current, 0), 0x0100u);
    EXPECT_EQ(colour(pal_current, 1), 0x0101u);
    EXPECT_EQ(colour(pal_current, 7), 0x0107u);
    EXPECT_EQ(colour(pal_current, 2), 0u);
}

TEST_F(Screens, TitleSetUpWhole) {
    screens_reset({entry::title_loop.addr});
    const DispatchEntry object_row[] = {{object_stand_in_addr, 0, object_stand_in}};
    dispatch_add_list(object_row);
    for (u32 id : {obj_id_title_text, obj_id_title_emblem, obj_id_title_label})
        set_rom32(obj_code_table + 4 * id, object_stand_in_addr);
    empty_bytes(z80_sound_program);
    for (u32 a : {title_intro_tiles, title_intro_text_tiles, title_art_4000, title_art_6000,
                  title_art_a200, title_tiles})
        empty_tiles(a);
    for (u32 a : {title_intro_map, title_zone0_blocks, title_map}) empty_map(a);
    empty_bytes(title_zone0_chunks);
    set_rom16(bg_init_table,
              entry::game_shared_rts_006230.addr - bg_init_table);   // zone 0: no set-up
    for (u32 i = 0; i < title_text_words; ++i) set_rom16(title_text_tiles + 2 * i, 0x4000 + i);
    palette_entry(3, 0x010000, 16, 2);   // colours 16-19
    palette_entry(1, 0x010100, 32, 1);   // colours 32-33
    set_rom32(0x010000, 0x02220444);
    set_rom32(0x010004, 0x06660888);
    set_rom32(0x010100, 0x02460642);
    name_table_data();
    for (u32 a = obj_table; a < obj_table_end; a += 4) set_ram32(a, 0xA5A5A5A5);
    for (u32 a = pal_target; a < pal_target + pal_buffer_size; a += 4) set_ram32(a, 0x0EEE0EEE);
    set_ram8(checkpoint_number, 1);
    set_ram16(placement_mode, 1);
    set_ram16(title_unused_word, 1);
    set_ram16(zone, 0x0203);
    set_ram16(pal_cycle_timer, 0x0401);
    set_ram16(placement_enabled, 0x0101);
    set_ram16(title_code_progress, 3);
    set_ram16(title_code_c_count, 3);
    set_ram8(title_code_menu, 1);
    set_ram16(vdp_reg1_shadow, 0x8134);
    requests.clear();
    object_runs.clear();
    vint_hook = take_requests;
    run_screen(entry::title_mode.addr, 200);

    EXPECT_EQ(requested(), std::vector<u8>(88, vbl_fade));   // four fades
    EXPECT_EQ(requests, (std::vector<u8>{sound_stop_all, song_title}));
    EXPECT_EQ(reached.back(), entry::title_loop.addr);
    EXPECT_EQ(count_reached(entry::scroll_update.addr), 2);
    // The text object in stage 1, the title objects in stage 2.
    ASSERT_EQ(object_runs.size(), 5u);
    EXPECT_EQ(object_runs[0].slot, title_slot_text);
    EXPECT_EQ(object_runs[0].id, obj_id_title_text);
    EXPECT_EQ(object_runs[1].slot, title_slot_emblem);
    EXPECT_EQ(object_runs[1].id, obj_id_title_emblem);
    for (u32 k = 2; k < 5; ++k) EXPECT_EQ(object_runs[k].id, obj_id_title_label);
    EXPECT_EQ(ram8(title_slot_label_a + obj_map_frame), 3u);
    EXPECT_EQ(ram8(title_slot_label_b + obj_map_frame), 2u);
    EXPECT_EQ(ram8(title_slot_text + obj_map_frame), 0u);
    EXPECT_EQ(ram8(title_slot_text + 0x28), 0x77u);   // the half the clear leaves
    EXPECT_EQ(ram32(obj_slot_addr(5)), 0u);           // the table cleared whole
    EXPECT_EQ(ram8(obj0 + obj_id), 0u);
    // VDP set-up, display on.
    EXPECT_EQ(machine.vdp.regs[0], 0x04);
    EXPECT_EQ(machine.vdp.regs[1], 0x74);
    EXPECT_EQ(machine.vdp.regs[2], 0x30);
    EXPECT_EQ(machine.vdp.regs[4], 0x07);
    EXPECT_EQ(machine.vdp.regs[7], 0x20);
    EXPECT_EQ(machine.vdp.regs[11], 0x03);
    EXPECT_EQ(machine.vdp.regs[16], 0x01);
    EXPECT_EQ(machine.vdp.regs[18], 0x00);
    // The menu's text tiles at VRAM $D000.
    for (u32 i = 0; i < title_text_words; ++i) ASSERT_EQ(vram16(0xD000 + 2 * i), 0x4000 + i) << i;
    // The title's 34 x 22 block at row 4, column 3 of plane A, over a cleared plane.
    for (u32 r = 0; r < 22; ++r)
        for (u32 c = 0; c < 34; ++c)
            ASSERT_EQ(plane_cell(0xC000, 4 + r, 3 + c), name_word(r * 34 + c)) << r << "," << c;
    EXPECT_EQ(plane_cell(0xC000, 0, 0), 0u);
    EXPECT_EQ(plane_cell(0xC000, 27, 39), 0u);
    // RAM the set-up clears or sets.
    EXPECT_EQ(ram8(checkpoint_number), 0u);
    EXPECT_EQ(ram16(placement_mode), 0u);
    EXPECT_EQ(ram16(demo_mode), 0u);
    EXPECT_EQ(ram16(title_unused_word), 0u);
    EXPECT_EQ(ram16(zone), 0u);
    EXPECT_EQ(ram16(placement_enabled), 0x0001u);
    EXPECT_EQ(ram16(title_code_progress), 0u);
    EXPECT_EQ(ram16(title_code_c_count), 0u);
    EXPECT_EQ(ram8(title_code_menu), 1u);   // the flags stay
    EXPECT_EQ(ram16(frame_timer), title_demo_frames - 22u);
    // pal_target: palette 3 over black, then palette 1 over that without a clear.
    EXPECT_EQ(colour(pal_target, 16), 0x0222u);
    EXPECT_EQ(colour(pal_target, 19), 0x0888u);
    EXPECT_EQ(colour(pal_target, 32), 0x0246u);
    EXPECT_EQ(colour(pal_target, 33), 0x0642u);
    EXPECT_EQ(colour(pal_target, 0), 0u);
    EXPECT_EQ(colour(pal_target, 63), 0u);
    EXPECT_EQ(palette(pal_current), palette(pal_target));   // faded in
}

}   // namespace

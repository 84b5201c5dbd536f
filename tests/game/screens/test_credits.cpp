// The credits sequence: the pages in order with their demos, the page wait, the final
// screen and its three ways out.
#include "camera/camera.h"
#include "credits_fixture.h"
#include "game_ram.h"   // game_mode, gm_credits, collected_count, score, ...
#include "level/hud.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"
#include "system/services.h"
#include "system/startup.h"

namespace {

using namespace credits_test;

constexpr u16 zones[10] = {0x0000, 0x0101, 0x0202, 0x0303, 0x0400,
                           0x0501, 0x0102, 0x0203, 0x0300, 0x0401};

void set_tables() {
    for (u32 i = 0; i < 8; ++i) set_rom16(credits_demo_zones + 2 * i, zones[i]);
    // The ninth page reads its zone word from the first word of the checkpoint block.
    for (u32 i = 0; i < 9; ++i) set_rom32(credits_demo_checkpoint + 4 * i, 0x11223300u + i);
    // Zone 3's header names cue list 7; the others none.
    set_rom8(zone_header_table + 3 * 16, 7);
}

struct Page {
    u16 index_at_objects;   // credits_index when the text object is placed
    u8 slot2_id;
    int plc_adds;
};

// Each credits_mode call: one page. Returns what the text object saw.
Page run_page() {
    Page p{0xFFFF, 0, 0};
    const std::size_t first = recorder.calls.size();
    recorder.hook = [&p](u32 a) {
        if (a == entry::obj_run_all.addr && p.index_at_objects == 0xFFFF) {
            p.index_at_objects = ram16(credits_index);
            p.slot2_id = ram8(obj_slot_2);
        }
        // The final screen ends by its timer.
    };
    call(entry::credits_mode.addr);
    for (std::size_t i = first; i < recorder.calls.size(); ++i)
        if (recorder.calls[i].addr == entry::plc_add.addr) ++p.plc_adds;
    return p;
}

TEST_F(Credits, PagesInOrderThenTheFinalScreen) {
    set_tables();
    set_ram8(game_mode, gm_credits);
    set_ram8(collected_count, 6);
    for (u16 n = 0; n < 9; ++n) {
        SCOPED_TRACE(n);
        set_ram8(game_mode, gm_credits);   // the demo's end (level mode)
        set_ram32(score, 1234);
        set_ram16(rings, 5);
        set_ram8(lives, 1);
        const u32 before = recorder.frames;
        const Page p = run_page();
        EXPECT_EQ(p.index_at_objects, n);
        EXPECT_EQ(p.slot2_id, obj_id_screen_sprite);
        EXPECT_EQ(ram16(credits_index), n + 1);
        if (n < 8) {
            EXPECT_EQ(ram16(zone), zones[n]);
            EXPECT_EQ(ram8(game_mode), gm_demo);
            EXPECT_EQ(ram16(demo_mode), credits_demo_mode);
            EXPECT_EQ(ram8(lives), 3);
            EXPECT_EQ(ram32(score), 0u);
            EXPECT_EQ(ram16(rings), 0);
            EXPECT_EQ(recorder.frames - before, credits_page_frames);
            EXPECT_EQ(p.plc_adds, zones[n] >> 8 == 3 ? 2 : 1);
            EXPECT_EQ(ram8(checkpoint_block + 1), n >= 3 ? 0x22 : 0);
        } else {
            // Page 8: the zone word from $005908, no demo, then the final screen until
            // its 1800-frame timer has run out.
            EXPECT_EQ(ram16(zone), 0x1122);
            EXPECT_EQ(ram8(lives), 1);
            EXPECT_EQ(ram8(game_mode), gm_splash);
            EXPECT_EQ(recorder.frames - before, credits_page_frames + credits_final_frames);
            EXPECT_EQ(recorder.count_of(entry::plc_load_now.addr), 1);
            EXPECT_EQ(ram8(obj_slot_2), obj_id_final_figure);
        }
    }
    // The checkpoint block of page 4 went to $FFFE30-$FFFE53 and no further; the later
    // pages cleared checkpoint_number again.
    EXPECT_EQ(ram32(checkpoint_block), 0x00223300u);
    EXPECT_EQ(ram32(checkpoint_block + 32), 0x11223308u);
    EXPECT_EQ(ram8(checkpoint_block + 36), 0);
}

TEST_F(Credits, PageSetUpOrder) {
    set_tables();
    call(entry::credits_mode.addr);
    const std::vector<u32> a = recorder.addrs();
    ASSERT_GE(a.size(), 9u);
    EXPECT_EQ(std::vector<u32>(a.begin(), a.begin() + 9),
              (std::vector<u32>{entry::plc_clear.addr, entry::pal_fade_out_to_black.addr,
                                entry::sys_clear_screen.addr, entry::tiles_decompress_vram.addr,
                                entry::pal_load_target.addr, entry::obj_run_all.addr,
                                entry::sprites_build_table.addr, entry::plc_add.addr,
                                entry::pal_fade_in_from_black.addr}));
    EXPECT_EQ(recorder.calls[3].a0, credits_font_tiles);
    EXPECT_EQ(recorder.calls[4].d0, pal_id_credits);
    EXPECT_EQ(recorder.calls[7].d0, plc_id_objects);
    EXPECT_EQ(ram16(frame_timer), 0);
}

// The page stays while the cue queue is busy, beyond the 120 frames.
TEST_F(Credits, PageWaitsForTheCueQueue) {
    set_tables();
    set_ram32(plc, 0x00012345);
    recorder.hook = [](u32 a) {
        if (a == entry::WaitForVint.addr && recorder.frames == 200) set_ram32(plc, 0);
    };
    call(entry::credits_mode.addr);
    EXPECT_EQ(recorder.frames, 200u);
    EXPECT_EQ(ram8(game_mode), gm_demo);
}

// Indexes from 9 up set no demo; only exactly 9 leads to the final screen.
TEST_F(Credits, IndexPastNineSetsNoDemo) {
    set_tables();
    set_ram16(credits_index, 9);
    set_ram8(game_mode, gm_credits);
    call(entry::credits_mode.addr);
    EXPECT_EQ(ram16(credits_index), 10);
    EXPECT_EQ(ram8(game_mode), gm_credits);
    EXPECT_EQ(recorder.frames, credits_page_frames);
    EXPECT_EQ(recorder.count_of(entry::plc_load_now.addr), 0);
}

// The final loop ends on Start (keeping only its bit), on a game mode change (the
// pause's quit gives mode $04) and on its timer; all lead to mode 0.
TEST_F(Credits, FinalScreenWaysOut) {
    struct Row {
        const char* name;
        u8 press;     // pad1_press written in frame 10
        u8 mode;      // game_mode written in frame 10 (0 = none)
        u32 frames;   // frames of the loop
        u8 press_after;
    } rows[] = {
        {"start", 0x81, 0, 10, 0x80},
        {"other buttons", 0x70, 0, credits_final_frames, 0x00},
        {"quit", 0, gm_title, 10, 0},
        {"timer", 0, 0, credits_final_frames, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        set_ram8(game_mode, gm_credits);
        recorder.hook = [r](u32 a) {
            if (a != entry::WaitForVint.addr || recorder.frames != 10) return;
            set_ram8(pad1_press, r.press);
            if (r.mode) set_ram8(game_mode, r.mode);
        };
        call(entry::credits_final_screen.addr);
        EXPECT_EQ(ram8(game_mode), gm_splash);
        EXPECT_EQ(recorder.frames, r.frames);
        EXPECT_EQ(ram8(pad1_press), r.press_after);
        EXPECT_EQ(recorder.count_of(entry::sys_pause_check.addr), static_cast<int>(r.frames));
        EXPECT_EQ(ram16(pal_target_line2), 0);
        EXPECT_EQ(recorder.calls[3].d0, plc_id_final_screen);
    }
}

}   // namespace

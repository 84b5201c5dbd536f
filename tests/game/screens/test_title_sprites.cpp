// Title-screen sprites: the emblem's delay, slide and animation and the labels' two
// kinds and places, run by the object loop in the slots the title set-up uses, and a
// label whose slot still holds a routine byte from the text object before it.
#include "objects/obj_record.h"
#include "screens/screens.h"
#include "twin_shooter_flyer_fixture.h"

using namespace objects_land_test;

namespace {

// The title's slots as its set-up leaves them: the emblem in slot 1, labels in slots 2-4
// with frames 0, 3 and 2.
void title_slots() {
    make_obj(1, obj_id_title_emblem);
    make_obj(2, obj_id_title_label);
    make_obj(3, obj_id_title_label);
    set_ram8(title_slot_label_a + obj_map_frame, 3);
    make_obj(4, obj_id_title_label);
    set_ram8(title_slot_label_b + obj_map_frame, 2);
}

// The emblem is hidden in its creation frame and the 28 after it, is first drawn at y
// $DE in its 30th frame, slides up 8 pixels per frame to $96 in the 39th and stays there,
// animating. The labels are drawn from the first frame on: the animated one with the
// script's frames at ($D0, $130), the still ones with their creator's frames, frame 3 at
// ($170, $F8) with its own tiles.
TEST_F(EnemiesFixture, TitleSpritesThroughTheObjectLoop) {
    title_slots();
    const u32 e = title_slot_emblem;
    for (int frame = 1; frame <= 48; ++frame) {
        SCOPED_TRACE(frame);
        clear_display_queue();
        run_all();
        const bool shown = frame >= 30;
        EXPECT_EQ(is_queued(1, e), shown);
        u16 y = 0xDE;
        if (frame > 30) y = static_cast<u16>(std::max(0x96, 0xDE - 8 * (frame - 30)));
        EXPECT_EQ(ram16(e + obj_screen_y), y);
        EXPECT_EQ(ram8(e + obj_routine), frame < 30 ? 2u : frame < 39 ? 4u : 6u);
        // The emblem's script (frames 0 and 1, eight frames each) steps once at the init
        // and then only from the 40th frame, where the init's step has 7 frames left.
        const u8 emblem_frame = frame < 47 ? 0 : ((frame - 47) / 8 + 1) % 2;
        EXPECT_EQ(ram8(e + obj_map_frame), emblem_frame);
        EXPECT_EQ(queued(0), 3u);
        EXPECT_EQ(ram8(title_slot_text + obj_map_frame), ((frame - 1) / 4) % 2 + 4);
    }
    EXPECT_EQ(ram16(e + obj_x), title_emblem_x);
    EXPECT_EQ(ram32(e + obj_sprite_map), title_emblem_map);
    EXPECT_EQ(ram16(e + obj_tile_base), title_emblem_tile_base);
    EXPECT_EQ(ram8(e + obj_draw_level), 1u);
    for (u32 o : {e, title_slot_text, title_slot_label_a, title_slot_label_b})
        EXPECT_EQ(ram8(o + obj_draw_flags), 0u) << std::hex << o;
}

// A label's creator frame: 0 and 1 animate from the first frame (the script decides what
// shows); 2 and any frame above 3 stand still at ($D0, $130) with tiles $0200; 3 stands
// still at ($170, $F8) with tiles $2510. Every label is queued in every frame.
TEST_F(EnemiesFixture, TitleLabelKinds) {
    struct Case {
        u8 frame;
        u8 routine;
        u16 x, y, tile;
        u8 shown;
    } cases[] = {
        {0, 2, 0x00D0, 0x0130, 0x0200, 4}, {1, 2, 0x00D0, 0x0130, 0x0200, 4},
        {2, 4, 0x00D0, 0x0130, 0x0200, 2}, {3, 4, 0x0170, 0x00F8, 0x2510, 3},
        {7, 4, 0x00D0, 0x0130, 0x0200, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.frame));
        SetUp();
        const u32 o = make_obj(3, obj_id_title_label);
        set_ram8(o + obj_map_frame, c.frame);
        for (int frame = 0; frame < 2; ++frame) {
            clear_display_queue();
            run(o, entry::obj_title_label.addr);
            EXPECT_EQ(ram8(o + obj_routine), c.routine);
            EXPECT_EQ(ram16(o + obj_x), c.x);
            EXPECT_EQ(ram16(o + obj_screen_y), c.y);
            EXPECT_EQ(ram16(o + obj_tile_base), c.tile);
            EXPECT_EQ(ram32(o + obj_sprite_map), title_label_map);
            EXPECT_EQ(ram8(o + obj_map_frame), c.shown);
            EXPECT_TRUE(is_queued(0, o));
        }
    }
}

// Slot 2 after the set-up's clear of its first 32 bytes keeps the text object's routine
// byte: a label created there at routine 2 skips its init and animates with the zeros it
// finds (no mapping, screen position 0, 0), and is queued all the same.
TEST_F(EnemiesFixture, TitleLabelWithAStaleRoutineSkipsItsInit) {
    const u32 o = title_slot_text;
    make_obj(2, 0x8A);
    set_ram8(o + obj_routine, 2);
    set_ram16(o + 0x30, 0x1234);   // text-object work bytes, left alone
    for (u32 i = 0; i < 0x20; ++i) set_ram8(o + i, 0);
    set_ram8(o + obj_id, obj_id_title_label);
    run(o, entry::obj_title_label.addr);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram32(o + obj_sprite_map), 0u);
    EXPECT_EQ(ram16(o + obj_x), 0u);
    EXPECT_EQ(ram16(o + obj_screen_y), 0u);
    EXPECT_EQ(ram8(o + obj_map_frame), 4u);
    EXPECT_EQ(ram16(o + 0x30), 0x1234u);
    EXPECT_TRUE(is_queued(0, o));
}

}   // namespace

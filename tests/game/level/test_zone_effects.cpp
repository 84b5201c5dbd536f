// Zone 1's push rectangles (edges, act 0's two, the sound, the block, a hurt player,
// leaving, the pad nudges) and slide chunks (the last match, the speeds, leaving).
#include "game_ram.h"   // act, joy_held, layout_rows
#include "items/rewards.h"
#include "level_fixture.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_move.h"
#include "system/services.h"

namespace {

using namespace level_test;

void put_rect(u32 n, u16 left, u16 top, u16 right, u16 bottom) {
    set_rom_words(push_rect_table + push_rect_size * n, {left, top, right, bottom});
}
void place_player(u16 x, u16 y) {
    set_ram16(obj0 + obj_x, x);
    set_ram16(obj0 + obj_y, y);
}

struct PushCase {
    const char* name;
    u8 act_n;
    u16 x, y;
    bool inside;
};

TEST_F(Level, PushRectangleEdges) {
    const PushCase rows[] = {
        {"left and top edges are inside", 1, 0x0100, 0x0200, true},
        {"right edge is outside", 1, 0x0180, 0x0210, false},
        {"bottom edge is outside", 1, 0x0110, 0x0280, false},
        {"left of it", 1, 0x00FF, 0x0210, false},
        {"act 0, first rectangle", 0, 0x0010, 0x0010, true},
        {"act 0, second rectangle", 0, 0x0110, 0x0210, true},
        {"act 2 tests its own only", 2, 0x0110, 0x0210, false},
    };
    for (const PushCase& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        put_rect(0, 0x0000, 0x0000, 0x0020, 0x0020);
        put_rect(1, 0x0100, 0x0200, 0x0180, 0x0280);
        put_rect(2, 0x0100, 0x0200, 0x0180, 0x0280);
        put_rect(3, 0x0500, 0x0500, 0x0580, 0x0580);
        set_ram8(act, r.act_n);
        place_player(r.x, r.y);
        set_ram8(fcnt_low_byte, 0x01);
        call(entry::zone_effect_push.addr);
        EXPECT_EQ(ram8(zone_push_active), r.inside ? 1 : 0);
        EXPECT_EQ(ram16(obj0 + obj_x), r.inside ? r.x + 4 : r.x);
        EXPECT_EQ(ram16(obj0 + obj_xvel), r.inside ? push_xvel : 0);
    }
}

// Inside: held in the air, moved right; the player x with its low byte replaced by the
// frame count ($D0 in a sound frame), less $80, below the left edge moves him 2 px down
// (up in act 1).
TEST_F(Level, PushHoldsAndNudgesThePlayer) {
    struct Row {
        const char* name;
        u8 act_n, frame, pad;
        u16 x;
        u16 want_y;
    } rows[] = {
        {"low frame byte: down by 2", 0, 0x01, 0, 0x0110, 0x0212},
        {"act 1: up by 2", 1, 0x01, 0, 0x0110, 0x020E},
        {"high byte past the edge: no shift", 0, 0x3F, 0, 0x0250, 0x0210},
        {"up held", 0, 0x3F, 0x01, 0x0250, 0x020F},
        {"up and down held", 0, 0x3F, 0x03, 0x0250, 0x0210},
        {"sound frame: $D0 less $80 is below the edge", 0, 0x40, 0x02, 0x0170, 0x0213},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        put_rect(0, 0x0000, 0x0000, 0x0001, 0x0001);
        put_rect(1, 0x0100, 0x0200, 0x0300, 0x0280);
        put_rect(2, 0x0100, 0x0200, 0x0300, 0x0280);
        set_ram8(act, r.act_n);
        place_player(r.x, 0x0210);
        set_ram16(obj0 + obj_yvel, 0x0123);
        set_ram8(fcnt_low_byte, r.frame);
        set_ram8(joy_held, r.pad);
        call(entry::zone_effect_push.addr);
        EXPECT_EQ(ram16(obj0 + obj_y), r.want_y);
        EXPECT_EQ(ram16(obj0 + obj_yvel), 0);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), push_anim);
        EXPECT_EQ(ram8(obj0 + obj_status), 1 << player_status_in_air);
        if ((r.frame & 0x3F) == 0)
            EXPECT_EQ(recorder.calls,
                      (std::vector<Call>{{entry::snd_request_b.addr, sound_zone_effect}}));
        else
            EXPECT_TRUE(recorder.calls.empty());
    }
}

TEST_F(Level, PushBlockedHurtAndLeaving) {
    put_rect(2, 0x0100, 0x0200, 0x0180, 0x0280);
    set_ram8(act, 1);
    place_player(0x0110, 0x0210);
    set_ram8(fcnt_low_byte, 0x00);
    // Blocked: only the sound.
    set_ram8(zone_push_block, 1);
    set_ram8(zone_push_active, 1);
    call(entry::zone_effect_push.addr);
    EXPECT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(ram8(zone_push_active), 1);
    EXPECT_EQ(ram16(obj0 + obj_x), 0x0110);
    // Hurt: the flag is cleared, the animation left alone.
    set_ram8(zone_push_block, 0);
    set_ram8(obj0 + obj_routine, player_routine_hurt);
    set_ram8(obj0 + obj_anim_id, 0x1A);
    call(entry::zone_effect_push.addr);
    EXPECT_EQ(ram8(zone_push_active), 0);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), 0x1A);
    // Leaving while active resets the animation, once.
    set_ram8(obj0 + obj_routine, 2);
    set_ram8(zone_push_active, 1);
    place_player(0x0200, 0x0210);
    call(entry::zone_effect_push.addr);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), 0);
    EXPECT_EQ(ram8(zone_push_active), 0);
    set_ram8(obj0 + obj_anim_id, 0x05);
    call(entry::zone_effect_push.addr);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), 0x05);
    // The placement mode stops the effect.
    set_ram16(placement_mode, 1);
    place_player(0x0110, 0x0210);
    call(entry::zone_effect_push.addr);
    EXPECT_EQ(ram8(zone_push_active), 0);
}

// The slide table: chunk $42 twice (entries 1 and 5), a negative speed at entry 5.
void put_slide_tables() {
    set_rom_bytes(slide_speeds, {0x01, 0x02, 0x03, 0x04, 0x05, 0xFA, 0x07});
    set_rom_bytes(slide_chunk_ids, {0x10, 0x42, 0x12, 0x13, 0x14, 0x42, 0x96});
}
// The player at (x, y) over the layout cell holding `chunk`.
void stand_on(u16 x, u16 y, u8 chunk) {
    place_player(x, y);
    set_ram8(layout_rows + ((y >> 1) & 0x380) + ((x >> 8) & 0x7F), chunk);
}

TEST_F(Level, SlideChunks) {
    struct Row {
        const char* name;
        u8 chunk;
        u16 want_inertia;
        bool facing_left;
    } rows[] = {
        {"first entry", 0x10, 0x0100, false},
        {"a chunk twice takes the later entry", 0x42, 0xFA00, true},
        {"top bit of the id counts", 0x96, 0x0700, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        put_slide_tables();
        stand_on(0x0345, 0x0290, r.chunk);
        set_ram16(obj0 + obj_inertia, 0x1234);
        set_ram8(obj0 + obj_status, 1 << status_xflip);
        set_ram8(fcnt_low_byte, 0x20);
        call(entry::zone_effect_slide.addr);
        EXPECT_EQ(ram16(obj0 + obj_inertia), r.want_inertia);
        EXPECT_EQ(ram8(obj0 + obj_status), r.facing_left ? 1 : 0);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), slide_anim);
        EXPECT_EQ(ram8(zone_slide_active), 1);
        EXPECT_EQ(recorder.calls,
                  (std::vector<Call>{{entry::snd_request_b.addr, sound_zone_effect}}));
    }
}

TEST_F(Level, SlideEndsOffTheChunksOrInTheAir) {
    put_slide_tables();
    stand_on(0x0345, 0x0290, 0x11);   // not a slide chunk
    set_ram8(zone_slide_active, 1);
    set_ram8(fcnt_low_byte, 0x01);
    call(entry::zone_effect_slide.addr);
    EXPECT_EQ(ram8(zone_slide_active), 0);
    EXPECT_EQ(ram16(obj0 + obj_input_lock), slide_input_lock);
    // In the air over a slide chunk: the slide ends too, once.
    stand_on(0x0345, 0x0290, 0x10);
    set_ram8(zone_slide_active, 1);
    set_ram8(obj0 + obj_status, 1 << player_status_in_air);
    set_ram16(obj0 + obj_input_lock, 0);
    call(entry::zone_effect_slide.addr);
    EXPECT_EQ(ram8(zone_slide_active), 0);
    EXPECT_EQ(ram16(obj0 + obj_input_lock), slide_input_lock);
    set_ram16(obj0 + obj_input_lock, 0);
    call(entry::zone_effect_slide.addr);
    EXPECT_EQ(ram16(obj0 + obj_input_lock), 0);
    EXPECT_TRUE(recorder.calls.empty());
}

}   // namespace

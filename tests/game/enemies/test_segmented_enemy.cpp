// Segmented enemy: the drop and the segments made behind the head (fewer when slots run
// out), the inchworm rhythm and the speeds handed down the body, the head's floor limits
// and step records, segments replaying the head's trail over slopes and at a reversal,
// the break-up spreading both ways, the bouncing pieces, and the segments going with the
// head.
#include <map>

#include "game_ram.h"   // zone, scrl
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "segmented_enemy_fixture.h"

using namespace segmented_enemy_test;

namespace {

struct SegmentedEnemy : SegmentedFixture {
    static void run(int frames) {
        for (int f = 0; f < frames; ++f) frame();
    }
    static u32 leader_long(u32 n) { return (4u * n) << 24 | (member(n - 1) & 0xFFFFFFu); }
};

TEST_F(SegmentedEnemy, FallsUndrawnThenLandsWithThreeSegmentsBehind) {
    struct Case {
        u8 flip, zone;
        u16 tile;
        int step;
    };
    for (const Case c : {Case{0, 0, 0x24FF, 12}, Case{1, 5, 0x22B0, -12}, Case{2, 3, 0x24FF, 12}}) {
        SCOPED_TRACE(testing::Message() << "flip " << int(c.flip) << " zone " << int(c.zone));
        for (u32 n = 1; n < 4; ++n) make_obj(head_slot + n, 0);
        set_ram8(zone, c.zone);
        const u32 h = place_head(c.flip, 3);
        int frames = 0;
        while (ram8(h + obj_routine) == 0 && frames < 20) {
            frame();
            ++frames;
            if (ram8(h + obj_routine) == 0) {
                EXPECT_EQ(queued(4), 0);
                EXPECT_EQ(ram8(member(1) + obj_id), 0);
            }
        }
        EXPECT_EQ(frames, 7);   // 4.6 px of gravity until the bottom is inside the floor
        EXPECT_EQ(ram16(h + obj_y), floor_y - 7);
        EXPECT_EQ(ram16(h + obj_yvel), 0);
        EXPECT_EQ(ram8(h + obj_routine), segmented_routine_head);
        EXPECT_EQ(ram32(h + obj_sprite_map), segmented_map);
        EXPECT_EQ(ram16(h + obj_tile_base), c.tile);
        EXPECT_EQ(ram8(h + obj_draw_flags), (c.flip & 3) | 4);
        EXPECT_EQ(ram8(h + obj_status), (c.flip & 3) | 4);
        EXPECT_EQ(ram8(h + obj_draw_level), 4);
        EXPECT_EQ(ram8(h + obj_draw_width), 8);
        EXPECT_EQ(ram8(h + obj_touch_type), 0x0B);
        EXPECT_EQ(ram8(h + obj_half_height), 7);
        EXPECT_EQ(ram8(h + obj_half_width), 8);
        EXPECT_EQ(ram8(h + segment_phase_timer), 6);   // 7, and the first pause frame ran
        EXPECT_EQ(ram8(h + segment_trail_index), 0);
        // Head and segments are all drawn from the landing frame on.
        EXPECT_EQ(queued(4), 1);
        EXPECT_EQ(queued(5), 3);
        for (u32 n = 1; n < 4; ++n) {
            SCOPED_TRACE(n);
            const u32 s = member(n);
            EXPECT_EQ(ram8(s + obj_id), obj_id_segmented);
            EXPECT_EQ(ram8(s + obj_routine), 2 + 2 * n);
            EXPECT_EQ(ram16(s + obj_x), static_cast<u16>(start_x + c.step * static_cast<int>(n)));
            EXPECT_EQ(ram16(s + obj_y), floor_y - 7);
            EXPECT_EQ(ram8(s + obj_status), (c.flip & 3) | 4);
            EXPECT_EQ(ram8(s + obj_draw_flags), (c.flip & 3) | 4);
            EXPECT_EQ(ram8(s + obj_touch_type), 0xCB);
            EXPECT_EQ(ram8(s + obj_draw_level), 5);
            EXPECT_EQ(ram8(s + obj_draw_width), 8);
            EXPECT_EQ(ram8(s + obj_map_frame), 8);
            EXPECT_EQ(ram16(s + obj_tile_base), c.tile);
            EXPECT_EQ(ram32(s + obj_sprite_map), segmented_map);
            EXPECT_EQ(ram32(s + segment_leader), leader_long(n));
        }
    }
}

TEST_F(SegmentedEnemy, FewerFreeSlotsGiveFewerSegmentsStillChained) {
    make_obj(head_slot + 2, other_id);
    for (u32 s = head_slot + 4; s < obj_slot_count; ++s) make_obj(s, other_id);
    landed();
    const u32 a = member(1), b = member(3);
    EXPECT_EQ(ram8(member(2) + obj_id), other_id);
    EXPECT_EQ(ram8(member(2) + obj_routine), 0);
    EXPECT_EQ(ram8(a + obj_routine), 4);
    EXPECT_EQ(ram8(b + obj_routine), 6);
    EXPECT_EQ(ram16(a + obj_x), start_x + 12);
    EXPECT_EQ(ram16(b + obj_x), start_x + 24);
    EXPECT_EQ(ram32(a + segment_leader), 4u << 24 | (member(0) & 0xFFFFFFu));
    EXPECT_EQ(ram32(b + segment_leader), 8u << 24 | (a & 0xFFFFFFu));
    // A full cycle of two crawls: each member moves 12 px, the second following the first.
    run(47);
    EXPECT_EQ(ram16(member(0) + obj_x), start_x - 12);
    EXPECT_EQ(ram16(a + obj_x), start_x);
    EXPECT_EQ(ram16(b + obj_x), start_x + 12);
}

TEST_F(SegmentedEnemy, InchwormRhythmAndTheSpeedsHandedDownTheBody) {
    landed();
    // Crawls move in frames 7-22 and 31-46 after the landing frame; the first stands the
    // head still while the body closes up, the second stretches it out again.
    const u16 crawl1[] = {0, 0xFFC0, 0xFF80, 0xFF40};
    const u16 crawl2[] = {0xFF40, 0xFF80, 0xFFC0, 0};
    u16 last[4];
    for (u32 n = 0; n < 4; ++n) last[n] = ram16(member(n) + obj_x);
    for (int f = 1; f <= 47; ++f) {
        frame();
        const bool c1 = f >= 7 && f <= 22, c2 = f >= 31 && f <= 46;
        EXPECT_EQ(ram8(member(0) + obj_routine2), c1 || c2 ? 2 : 0) << f;
        for (u32 n = 0; n < 4; ++n) {
            const u16 x = ram16(member(n) + obj_x);
            if (c1) {
                EXPECT_EQ(ram16(member(n) + obj_xvel), crawl1[n]) << f << " " << n;
            }
            if (c2) {
                EXPECT_EQ(ram16(member(n) + obj_xvel), crawl2[n]) << f << " " << n;
            }
            if (!c1 && !c2) {
                EXPECT_EQ(x, last[n]) << f << " " << n;
            }
            last[n] = x;
        }
        if (f == 22) {
            for (u32 n = 0; n < 4; ++n) EXPECT_EQ(ram16(member(n) + obj_x), start_x + 8 * n) << n;
        }
        // The head's frames 1, 2, 3 with the crawl kind's $10; a segment with the
        // animation step shows them + 8 a frame later; the one without stays at 8.
        if (f >= 7 && f <= 10) {
            const u8 step = static_cast<u8>(f == 10 ? 3 : f - 6);
            EXPECT_EQ(ram8(member(0) + obj_map_frame), 0x10 + step) << f;
            EXPECT_EQ(ram8(member(1) + obj_map_frame), 8 + step) << f;
            EXPECT_EQ(ram8(member(3) + obj_map_frame), 8) << f;
        }
        if (f == 31) {
            EXPECT_EQ(ram8(member(0) + obj_map_frame), 1);
        }
    }
    for (u32 n = 0; n < 4; ++n) EXPECT_EQ(ram16(member(n) + obj_x), start_x - 12 + 12 * n) << n;
}

// Direct crawl frames with the probe's answer forced: -8..11 is followed, beyond it the
// head turns back where it stood and records $80.
TEST_F(SegmentedEnemy, HeadFollowsFloorStepsFromMinus8To11AndTurnsBeyond) {
    struct Case {
        u16 d1;
        u8 index;
        bool turns;
    };
    constexpr u16 y = 0x0280;
    for (const Case c : {Case{0xFFF7, 3, true}, Case{0xFFF8, 3, false}, Case{11, 3, false},
                         Case{12, 3, true}, Case{2, 15, false}, Case{0x20, 15, true}}) {
        SCOPED_TRACE(testing::Message() << "D1 " << std::hex << c.d1 << " index " << int(c.index));
        const u32 h = make_obj(head_slot, obj_id_segmented);
        set_ram32(h + obj_x, u32{start_x} << 16);
        set_ram16(h + obj_y, y);
        set_ram8(h + obj_status, 4);
        set_ram8(h + obj_draw_flags, 4);
        set_ram8(h + obj_routine, 2);
        set_ram8(h + obj_routine2, 2);
        set_ram8(h + segment_phase_timer, 5);
        set_ram16(h + obj_xvel, segmented_crawl_xvel);
        set_ram8(h + segment_trail_index, c.index);
        forced_floor = {c.d1};
        m68k.a[0] = h;
        call(entry::obj_enemy_segmented_crawl);
        const u8 next = static_cast<u8>((c.index + 1) & 15);
        EXPECT_EQ(ram8(h + segment_trail_index), next);
        EXPECT_EQ(ram8(h + segment_phase_timer), 4);
        if (c.turns) {
            EXPECT_EQ(ram32(h + obj_x), u32{start_x} << 16);
            EXPECT_EQ(ram16(h + obj_y), y);
            EXPECT_EQ(ram8(h + obj_status), 5);
            EXPECT_EQ(ram8(h + obj_draw_flags), 5);
            EXPECT_EQ(ram8(h + segment_trail + c.index), segment_trail_turn);
        } else {
            EXPECT_EQ(ram32(h + obj_x), (u32{start_x} << 16) - 0xC000);
            EXPECT_EQ(ram16(h + obj_y), static_cast<u16>(y + c.d1));
            EXPECT_EQ(ram8(h + obj_status), 4);
            EXPECT_EQ(ram8(h + segment_trail + c.index), c.d1 & 0xFF);
        }
    }
}

// A frame whose move leaves the x word as it was follows the floor but records nothing
// (head), and reads nothing (segment).
TEST_F(SegmentedEnemy, FramesWithoutAWholePixelStepRecordAndReadNothing) {
    const u32 h = make_obj(head_slot, obj_id_segmented);
    set_ram32(h + obj_x, u32{start_x} << 16 | 0xC000);
    set_ram16(h + obj_y, 0x0280);
    set_ram8(h + obj_routine, 2);
    set_ram8(h + obj_routine2, 2);
    set_ram8(h + segment_phase_timer, 5);
    set_ram16(h + obj_xvel, segmented_crawl_xvel);
    set_ram16(h + obj_inertia, segmented_crawl_inertia);
    set_ram8(h + segment_trail_index, 6);
    set_ram8(h + segment_trail + 6, 0x55);
    forced_floor = {2};
    m68k.a[0] = h;
    call(entry::obj_enemy_segmented_crawl);
    EXPECT_EQ(ram16(h + obj_x), start_x);
    EXPECT_EQ(ram16(h + obj_y), 0x0282);   // followed the floor
    EXPECT_EQ(ram8(h + segment_trail_index), 6);
    EXPECT_EQ(ram8(h + segment_trail + 6), 0x55);

    // A segment at -$C0 + $40: half a pixel a frame.
    struct Case {
        u16 frac;
        u8 entry;
        u16 x, y;
        u8 status;
        bool stepped;
    };
    for (const Case c : {Case{0x8000, 0xFD, start_x + 12, 0x0280, 4, false},
                         Case{0x0000, 0xFD, start_x + 11, 0x0280 - 3, 4, true},
                         Case{0x0000, 0x07, start_x + 11, 0x0280 + 7, 4, true},
                         Case{0x0000, segment_trail_turn, start_x + 12, 0x0280, 5, true}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.frac << " " << int(c.entry));
        const u32 s = make_obj(head_slot + 1, obj_id_segmented);
        set_ram32(s + obj_x, u32(start_x + 12) << 16 | c.frac);
        set_ram16(s + obj_y, 0x0280);
        set_ram8(s + obj_status, 4);
        set_ram8(s + obj_routine, 8);
        set_ram32(s + segment_leader, 9u << 24 | (h & 0xFFFFFFu));
        set_ram8(h + segment_trail + 9, c.entry);
        m68k.a[0] = s;
        call(entry::obj_enemy_segmented_body);
        EXPECT_EQ(ram16(s + obj_xvel), 0xFF80);
        EXPECT_EQ(ram16(s + obj_inertia), segmented_crawl_inertia);
        EXPECT_EQ(ram16(s + obj_x), c.x);
        EXPECT_EQ(ram16(s + obj_y), c.y);
        EXPECT_EQ(ram8(s + obj_status), c.status);
        EXPECT_EQ(ram8(s + segment_trail_index), c.stepped ? 10 : 9);
        EXPECT_EQ(ram8(s + segment_trail + 9), c.stepped ? c.entry : 0);
        if (c.entry == segment_trail_turn) {
            EXPECT_EQ(ram32(s + obj_x), u32(start_x + 12) << 16);
            EXPECT_EQ(ram8(s + obj_draw_flags), 5);
        }
    }
}

// Over an uneven floor every segment stands, at each x, at the height the head had there
// (and at the head's landing height where the head has not been).
TEST_F(SegmentedEnemy, SegmentsReplayTheHeadsTrailOverSlopes) {
    floor_surface = [](int x) { return floor_y + (x * 37 % 7) - 3; };
    landed();
    ASSERT_EQ(ram8(member(0) + obj_routine), segmented_routine_head);
    std::map<u16, u16> head_y_at;
    const u16 landing_y = ram16(member(0) + obj_y);
    head_y_at[start_x] = landing_y;
    int checked = 0;
    for (int f = 0; f < 250; ++f) {
        frame();
        head_y_at[ram16(member(0) + obj_x)] = ram16(member(0) + obj_y);
        for (u32 n = 1; n < 4; ++n) {
            const u16 x = ram16(member(n) + obj_x);
            const auto it = head_y_at.find(x);
            const u16 want = it != head_y_at.end() ? it->second : landing_y;
            EXPECT_EQ(ram16(member(n) + obj_y), want) << "frame " << f << " segment " << n;
            checked += it != head_y_at.end();
        }
    }
    EXPECT_GT(head_y_at.size(), 50u);   // the head crawled over 50 px of bumps
    EXPECT_GT(checked, 300);
}

// A drop in the floor turns the head; each segment turns when its own step reaches that
// record, at the same x, one after another.
TEST_F(SegmentedEnemy, SegmentsReverseWhereTheHeadReversed) {
    constexpr int cliff = start_x - 20;
    floor_surface = [](int x) { return floor_y + (x < cliff ? 0x40 : 0); };
    landed();
    int turned_at[4] = {-1, -1, -1, -1}, turned_frame[4] = {-1, -1, -1, -1};
    for (int f = 0; f < 400; ++f) {
        frame();
        for (u32 n = 0; n < 4; ++n) {
            const u32 o = member(n);
            EXPECT_EQ(ram8(o + obj_draw_flags) & 1, ram8(o + obj_status) & 1);
            if (turned_at[n] < 0 && (ram8(o + obj_status) & 1)) {
                turned_at[n] = ram16(o + obj_x);
                turned_frame[n] = f;
            }
            EXPECT_GE(ram16(o + obj_x), cliff) << "member " << n;
            EXPECT_EQ(ram16(o + obj_y), floor_y - 7) << "member " << n;
        }
    }
    for (u32 n = 0; n < 4; ++n) {
        EXPECT_EQ(turned_at[n], cliff) << "member " << n;
        if (n > 0) {
            EXPECT_GT(turned_frame[n], turned_frame[n - 1]) << "member " << n;
        }
    }
    // After turning, all crawl right again.
    EXPECT_GT(ram16(member(3) + obj_x), cliff + 12);
}

// Marking the middle segment breaks up it and the one behind at once, the one ahead a
// frame later and the head a frame after that; each piece takes its routine's speed.
TEST_F(SegmentedEnemy, BreakUpSpreadsBackwardsAtOnceAndForwardsOneMemberAFrame) {
    for (const u8 flip : {0, 1}) {
        SCOPED_TRACE(int(flip));
        for (u32 n = 0; n < 4; ++n) make_obj(head_slot + n, 0);
        landed(flip);
        for (u32 n = 0; n < 4; ++n) {
            set_ram8(member(n) + obj_draw_flags, ram8(member(n) + obj_draw_flags) | 0x80);
            set_ram8(member(n) + obj_map_frame, 0x0B);
        }
        set_ram8(member(2) + obj_status, ram8(member(2) + obj_status) | 0x80);
        const u8 broken[3][4] = {{2, 4, 0xC, 0xC}, {2, 0xC, 0xC, 0xC}, {0xC, 0xC, 0xC, 0xC}};
        for (int f = 0; f < 3; ++f) {
            frame();
            for (u32 n = 0; n < 4; ++n)
                EXPECT_EQ(ram8(member(n) + obj_routine), broken[f][n]) << f << " " << n;
            // The member ahead of the newest pieces is marked, to break up next frame.
            if (f < 2) {
                EXPECT_TRUE(ram8(member(1 - f) + obj_status) & 0x80) << f;
            }
        }
        for (u32 n = 0; n < 4; ++n) {
            const u32 o = member(n);
            const u16 speed = flip ? static_cast<u16>(-break_speed[n]) : break_speed[n];
            EXPECT_EQ(ram16(o + obj_xvel), speed) << n;
            EXPECT_EQ(ram8(o + obj_map_frame), 8) << n;
            EXPECT_EQ(ram8(o + obj_touch_type), n == 0 ? 0x0B : 0xCB) << n;
        }
        // The head broke last: thrown at -$400 and one frame of gravity.
        EXPECT_EQ(ram16(member(0) + obj_yvel), 0xFC38);
        EXPECT_EQ(ram16(member(0) + obj_y), floor_y - 7 - 4);
        EXPECT_EQ(queued(4), 1);
        EXPECT_EQ(queued(5), 3);
    }
}

TEST_F(SegmentedEnemy, PiecesBounceOffTheFloorUntilNoLongerDrawn) {
    const u32 p = place_head(0, 0);   // a broken-up head, standing on the floor
    set_ram8(p + obj_half_height, 7);
    set_ram8(p + obj_routine, segmented_routine_fall);
    set_ram8(p + obj_draw_flags, 0x84);
    set_ram8(p + obj_draw_level, 4);
    set_ram16(p + obj_yvel, 0x0300);   // 3 px down into the floor this frame
    frame();
    EXPECT_EQ(ram16(p + obj_y), floor_y - 7);
    EXPECT_EQ(ram16(p + obj_yvel), segmented_bounce_yvel);
    EXPECT_EQ(queued(4), 1);
    // Rising: no floor probe however deep it is.
    set_ram16(p + obj_y, floor_y);
    set_ram16(p + obj_yvel, 0xFF00);
    const int probes = floor_probes;
    frame();
    EXPECT_EQ(floor_probes, probes);
    EXPECT_EQ(ram16(p + obj_y), floor_y - 1);
    // Not drawn in the last build: it leaves, freeing its layout entry, and is deleted
    // in its next frame.
    set_ram8(p + obj_draw_flags, 0x04);
    frame();
    EXPECT_EQ(ram8(p + obj_routine), segmented_routine_gone);
    EXPECT_EQ(ram8(respawn_bytes + head_respawn), 0);
    EXPECT_EQ(queued(4), 0);
    frame();
    EXPECT_EQ(ram8(p + obj_id), 0);
}

// Destroyed (the record became an explosion) or out of range, the head takes its
// segments with it in the same frame; they are deleted in the next.
TEST_F(SegmentedEnemy, SegmentsGoWithTheHead) {
    for (const bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed);
        for (u32 n = 0; n < 4; ++n) make_obj(head_slot + n, 0);
        set_ram16(scrl, start_x - 0xA0);
        landed();
        if (destroyed)
            set_ram8(member(0) + obj_id, obj_id_explosion);
        else
            set_ram16(scrl, start_x + 0x400);
        frame();
        EXPECT_EQ(queued(4), 0);
        EXPECT_EQ(queued(5), 3);   // still drawn in the frame they learn it
        for (u32 n = destroyed ? 1 : 0; n < 4; ++n)
            EXPECT_EQ(ram8(member(n) + obj_routine), segmented_routine_gone) << n;
        if (!destroyed) {
            EXPECT_EQ(ram8(respawn_bytes + head_respawn), 0);
        }
        frame();
        for (u32 n = 1; n < 4; ++n) EXPECT_EQ(ram8(member(n) + obj_id), 0) << n;
        EXPECT_EQ(ram8(member(0) + obj_id), destroyed ? obj_id_explosion : 0);
    }
}

}   // namespace

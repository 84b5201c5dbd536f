/*
 * Checks the probes that report game and renderer state, as JSON text or as a binary record. A
 * test writes known values into work RAM, calls a probe with a request id and text, and compares
 * what arrives at the reply sink. The sink appends to one shared list, so a test that calls
 * several probes clears it between calls. The snapshot probe bypasses the sink and fills a buffer
 * given by the caller.
 */
#include <string>
#include <vector>

#include "game_ram.h"   // game_mode, scrl
#include "objects/obj_record.h"
#include "scene_fixture.h"
#include "widescreen/probes.h"
#include "widescreen/widescreen.h"

using namespace scene_test;

namespace {

// The sink is a plain function pointer, so the replies live in a global, which SetUp empties to
// keep one test's replies out of the next.
std::vector<std::string> replies;
void capture_reply(void*, const char* text) {
    replies.emplace_back(text);
}

class ProbeTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        replies.clear();
        probe_set_reply_sink(capture_reply, nullptr);
    }
    void TearDown() override {
        probe_set_reply_sink(nullptr, nullptr);
        SceneTest::TearDown();
    }
};

int object_count(const std::string& reply) {
    int n = 0;
    for (std::size_t p = reply.find("\"slot\""); p != std::string::npos;
         p = reply.find("\"slot\"", p + 1))
        ++n;
    return n;
}

TEST_F(ProbeTest, TableNamesAndOrder) {
    EXPECT_STREQ(pelko_probes[0].name, "custom_video");
    EXPECT_STREQ(pelko_probes[1].name, "pelko_state");
    EXPECT_STREQ(pelko_probes[2].name, "object_table");
}

TEST_F(ProbeTest, CustomVideoBeforeTheRendererWasEverOn) {
    probe_custom_video(7, "");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0],
              "{\"id\":7,\"enabled\":0,\"width\":0,\"view_left\":0,\"camera\":0,\"native_x\":0,"
              "\"stage_width\":0,\"frames\":0,\"fallback_frames\":0,\"terrain_checks\":0,"
              "\"terrain_errors\":0,\"background_checks\":0,\"background_errors\":0,"
              "\"background_unstreamed\":0,\"sprites\":0,\"scene\":-1,\"spawned\":0,"
              "\"pool_pressure\":0,\"host_rings_collected\":0}");
}

TEST_F(ProbeTest, PlayerStateReportsSignedSpeeds) {
    set_ram16(obj0 + obj_x, 0x1234);
    set_ram16(obj0 + obj_y, 0x0300);
    set_ram16(obj0 + obj_xvel, static_cast<std::uint16_t>(-0x180));
    // The inertia word is expected twice in the reply, as inertia and as ground_speed. Speeds are
    // read as signed words: -$180 is stored as $FE80 and must come back as -384, not 65152.
    set_ram16(obj0 + obj_inertia, static_cast<std::uint16_t>(-0x100));
    set_ram8(obj0 + obj_id, 1);
    set_ram8(game_mode, 0x0C);
    set_ram8(0xFFF602, 0x08);
    probe_pelko_state(3, "ignored");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0],
              "{\"id\":3,\"ok\":true,\"x\":4660,\"y\":768,\"xvel\":-384,\"yvel\":0,"
              "\"inertia\":-256,\"ground_speed\":-256,\"routine\":0,\"status\":0,\"angle\":0,"
              "\"obj_id\":1,\"game_mode\":12,\"joy_held\":8,\"joy_press\":0}");
}

TEST_F(ProbeTest, ObjectTableCount) {
    for (std::uint32_t s = 0; s < 128; ++s) set_ram8(obj_slot_addr(s) + obj_id, 0x10);
    set_ram8(obj_slot_addr(1) + obj_id, 0);   // a free slot is left out
    struct Case {
        const char* name;
        const char* request;
        int objects;
    };
    // The count limits the slots looked at, not the objects reported: 3 covers slots 0 to 2, and
    // the free slot 1 leaves 2 objects. Without a usable number the limit is 64. A negative count
    // gives none, even -4294967295, which would wrap to 1 in 32 bits.
    const Case cases[] = {
        {"count 3", "{\"count\":3}", 2},
        {"count with blanks", "{\"count\" : 5}", 4},
        {"count 500 caps at 64", "{\"count\":500}", 63},
        {"no key", "{}", 63},
        {"null request", nullptr, 63},
        {"key without a number", "{\"count\":\"x\"}", 63},
        {"negative", "{\"count\":-2}", 0},
        {"negative beyond an int", "{\"count\":-4294967295}", 0},
        {"minus sign alone", "{\"count\":-}", 0},
    };
    for (const Case& c : cases) {
        replies.clear();
        probe_object_table_entry(1, c.request);
        ASSERT_EQ(replies.size(), 1u) << c.name;
        EXPECT_EQ(object_count(replies[0]), c.objects) << c.name;
    }
    replies.clear();
    set_ram8(obj_slot_addr(1) + obj_id, 0);
    set_ram8(obj_slot_addr(2) + obj_id, 0x22);
    set_ram16(obj_slot_addr(2) + obj_xvel, 0xFFFF);
    probe_object_table(9, "{\"count\":3}");
    EXPECT_EQ(replies[0],
              "{\"id\":9,\"ok\":true,\"objects\":[{\"slot\":0,\"id\":16,\"x\":0,\"y\":0,"
              "\"xvel\":0,\"yvel\":0,\"routine\":0,\"status\":0},{\"slot\":2,\"id\":34,\"x\":0,"
              "\"y\":0,\"xvel\":-1,\"yvel\":0,\"routine\":0,\"status\":0}]}");
    replies.clear();
    probe_object_table(2, "{\"count\":0}");
    EXPECT_EQ(replies[0], "{\"id\":2,\"ok\":true,\"objects\":[]}");
}

TEST_F(ProbeTest, StateSnapshotRecord) {
    set_ram8(game_mode, 0x0C);
    set_ram8(0xFFF62A, 0x08);
    set_ram16(scrl, 0x1234);
    set_ram16(obj0 + obj_x, 0xABCD);
    set_ram8(obj0 + obj_routine, 2);
    set_ram8(obj0 + obj_id, 1);
    set_ram32(0xFFFE0C, 0x01020304);
    std::uint8_t r[32];
    // The fill of $EE exposes a byte the probe fails to write, since the record expects zeros
    // there. Words and longs are stored low byte first, so $1234 appears as $34, $12 and the long
    // $01020304 as 4, 3, 2, 1.
    std::memset(r, 0xEE, sizeof r);
    probe_state_snapshot(r);
    const std::uint8_t expected[32] = {2,    0, 0, 0, 0x0C, 0x08, 0, 0, 0x34, 0x12, 0xCD,
                                       0xAB, 0, 0, 0, 0,    0,    0, 0, 0,    2,    0,
                                       0,    1, 0, 0, 0,    0,    4, 3, 2,    1};
    EXPECT_EQ(std::memcmp(r, expected, 32), 0);
}

}   // namespace

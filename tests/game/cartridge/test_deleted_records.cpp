// A deleted object's frame, watched over every scenario of the synthetic cartridge: from the
// moment `obj_delete` has cleared a slot inside an object's frame until the object loop moves
// on to its next slot, every read or write of that slot's record and every display-queue
// entry for it is a touch of a deleted record. Each touch is filed under the object's main
// routine (the routine the object loop called) and the routine that made it. A touch under
// a main that is not on the short list below fails the test: there the object's frame ends
// with its delete.
//
// What is not a touch: reading the record's type byte (that is how the object loop, the
// free-slot searches and the frame-end tests see that a slot is free), and anything after a
// write that gives the slot a type again (a new object has taken it).
//
// The watcher keeps the routines that run as a stack, each with the A7 it started with: a
// call runs its callee with A7 lower, a tail jump runs its target with the same A7, and a
// routine whose A7 lies below the current one has returned. The object's frame is over when
// the object loop's own entry is the innermost one again.
//
// The same sweep of the scenarios also counts the distinct translated routines they run
// together. Both tests read the one sweep, so the program runs as one process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "bosses/boss5.h"
#include "bosses/capsule.h"
#include "bosses/final_boss.h"
#include "bosses/final_emitter.h"
#include "bus.h"
#include "cart_run.h"
#include "code_image.h"
#include "dispatch.h"
#include "enemies/flyer_missile.h"
#include "glue.h"
#include "hazards/hazard_balls.h"
#include "hazards/hazard_column.h"
#include "items/rewards.h"
#include "m68k.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/breakable_wall.h"
#include "scenarios.h"

namespace {

// The mains whose frame goes on after their routine deleted the object, each with what the
// family's code does with the cleared record after the delete.
struct FrameGoesOn {
    void (*main)();
    const char* name;
    const char* words;
};
const FrameGoesOn frame_goes_on[] = {
    {&obj_points_popup, "obj_points_popup",
     "its return comes back to the main, which then queues the now cleared slot for display"},
    {&obj_item_icon, "obj_item_icon",
     "after every routine (also after the deletion) it branches to `obj_queue_display`; a "
     "deleted, empty slot in the display queue is skipped by the sprite builder"},
    {&obj_missile, "obj_missile",
     "the emptied slot is still animated (`obj_animate` works on its zeroed fields with the "
     "table $009A2A and so writes animation fields of the free slot) and queued for display"},
    {&obj_breakable_wall, "obj_breakable_wall",
     "The main's `obj_display_or_despawn` then runs as well: a fragment in range is queued for "
     "display a second time in the same frame, and after a delete it runs on the cleared slot."},
    {&obj_hazard_ball, "obj_hazard_ball",
     "The display is queued after whatever the routine did, also in the frame in which the "
     "routine deleted the ball."},
    {&obj_hazard_column, "obj_hazard_column",
     "by the main routine's tail jump after every routine, also in a frame in which the routine "
     "deleted the object"},
    {&obj_boss5, "obj_boss5",
     "After the deletion `obj_delete` returns to `boss5_body`, which still runs `obj_animate` on "
     "the cleared record and queues it for display"},
    {&obj_final_boss, "obj_final_boss",
     "the cleared record is queued and the sprite builder skips it because its `obj_id` is 0"},
    {&obj_final_boss_emitter, "obj_final_boss_emitter",
     "steps 2 and 3 of `emitter_ball` (`obj_animate`, `obj_queue_display`) then run on the "
     "cleared record"},
    {&obj_capsule, "obj_capsule",
     "the main routine's distance test on the cleared record does not bring it back"},
};

struct Entry {
    std::uint32_t a7;
    NativeRoutine routine;
};

// One place where a deleted record is touched: the object's main, the routine that touched.
struct Place {
    NativeRoutine main, routine;
    bool operator<(const Place& o) const {
        return main != o.main ? main < o.main : routine < o.routine;
    }
};
struct PlaceFigures {
    int reads = 0, writes = 0, queued = 0;
    std::uint32_t first_offset = 0xFFFF;   // the first record offset touched
    std::string first_scenario;
};

struct Watcher {
    std::vector<Entry> stack;
    int loop_level = -1;   // index in `stack` of the object loop's entry, -1 outside it
    NativeRoutine main = nullptr;
    std::vector<std::uint32_t> freed;   // slots deleted in the current object's frame
    std::uint32_t pending = 0;          // the slot a running delete clears (0: none)
    std::uint32_t pending_a7 = 0;
    const char* scenario = "";
    int deletes = 0;
    std::map<Place, PlaceFigures> places;
    DispatchRunObserver chained = nullptr;
    void* chained_ctx = nullptr;
} watcher;

std::uint32_t a7_now() {
    return m68k.a[7] & 0xFFFFFFu;
}

bool in_object_frame() {
    return watcher.loop_level >= 0 &&
           static_cast<int>(watcher.stack.size()) > watcher.loop_level + 1;
}

// Drops the routines that have returned (their A7 lies below the current one); at the object
// loop's entry the object's frame is over.
void unwind(std::uint32_t a7) {
    Watcher& w = watcher;
    while (!w.stack.empty() && w.stack.back().a7 < a7) {
        w.stack.pop_back();
        if (static_cast<int>(w.stack.size()) <= w.loop_level) w.loop_level = -1;
    }
    if (w.pending && (w.stack.empty() || w.stack.back().a7 > w.pending_a7)) {
        w.freed.push_back(w.pending);   // the delete has returned: the slot is free now
        w.pending = 0;
    }
    if (!in_object_frame()) {
        w.freed.clear();
        w.pending = 0;
    }
}

void on_routine(void*, NativeRoutine routine) {
    Watcher& w = watcher;
    if (w.chained) w.chained(w.chained_ctx, routine);
    if (!glue_game_in_slice()) return;
    const std::uint32_t a7 = a7_now();
    unwind(a7);
    if (!w.stack.empty() && w.stack.back().a7 == a7) {
        w.stack.back().routine = routine;   // a tail jump: the same level
    } else {
        w.stack.push_back({a7, routine});   // a call
        if (w.loop_level >= 0 && static_cast<int>(w.stack.size()) == w.loop_level + 2)
            w.main = routine;   // the object loop has called the next object
    }
    if (routine == &obj_run_loop) w.loop_level = static_cast<int>(w.stack.size()) - 1;
    if (routine == &obj_delete_a1 && in_object_frame()) {
        const std::uint32_t slot = m68k.a[1] & 0xFFFFFFu;
        const bool whole_slot =
            slot >= obj_table && slot < obj_table_end && (slot - obj_table) % obj_record_size == 0;
        const bool again = std::find(w.freed.begin(), w.freed.end(), slot) != w.freed.end();
        if (whole_slot && !again && bus_peek16(slot) >> 8 != 0) {
            ++w.deletes;
            w.pending = slot;   // its own clearing writes are no touch
            w.pending_a7 = a7;
        }
    }
}

void note(std::uint32_t offset, BusKind kind, bool queued) {
    Watcher& w = watcher;
    PlaceFigures& f = w.places[{w.main, w.stack.back().routine}];
    if (queued)
        ++f.queued;
    else if (kind >= bus_kind_w8)
        ++f.writes;
    else
        ++f.reads;
    if (f.first_scenario.empty()) {
        f.first_scenario = w.scenario;
        f.first_offset = offset;
    }
}

void on_access(void*, std::uint32_t addr, BusKind kind, std::uint32_t value) {
    Watcher& w = watcher;
    if (w.stack.empty() || !glue_game_in_slice()) return;
    unwind(a7_now());
    if (w.freed.empty()) return;
    const bool write = kind >= bus_kind_w8;
    const std::uint32_t size = kind == bus_kind_r8 || kind == bus_kind_w8     ? 1
                               : kind == bus_kind_r16 || kind == bus_kind_w16 ? 2
                                                                              : 4;
    // A display-queue entry: the low word of a freed slot's address written into the queue.
    if (write && size == 2 && addr >= display_queue && addr < display_queue + 8 * 0x80) {
        for (std::uint32_t slot : w.freed)
            if ((slot & 0xFFFFu) == value) note(0, kind, true);
        return;
    }
    for (auto it = w.freed.begin(); it != w.freed.end(); ++it) {
        const std::uint32_t slot = *it;
        if (addr + size <= slot || addr >= slot + obj_record_size) continue;
        const std::uint32_t offset = addr - slot;
        if (offset == 0 && !write && size == 1) return;   // the type byte: is the slot free?
        if (offset == 0 && write && (value >> (8 * (size - 1))) != 0) {
            w.freed.erase(it);   // a new object takes the slot
            return;
        }
        note(offset, kind, false);
        return;
    }
}

// ---- Names -------------------------------------------------------------------------------

std::string routine_name(NativeRoutine routine) {
    static std::unordered_map<NativeRoutine, std::uint32_t> addr_of;
    if (addr_of.empty())
        for (std::uint32_t i = 0; i < dispatch_entry_count(); ++i) {
            const std::uint32_t addr = dispatch_entry_addr(i);
            addr_of.emplace(dispatch_lookup(addr), addr);
        }
    const auto it = addr_of.find(routine);
    if (it == addr_of.end()) return "(no row)";
    const lockstep::Range* r = lockstep::code_range(lockstep::code_image(), it->second);
    return (r ? r->routine : std::string("?")) + " " + lockstep::hex(it->second);
}

const FrameGoesOn* listed(NativeRoutine main) {
    for (const FrameGoesOn& f : frame_goes_on)
        if (f.main == main) return &f;
    return nullptr;
}

// ---- The run -------------------------------------------------------------------------------

const cart::Scenario* playing = nullptr;

void reset_and_watch(const cart::Scenario&) {
    Watcher& w = watcher;
    w.stack.clear();
    w.loop_level = -1;
    w.freed.clear();
    w.pending = 0;
    w.scenario = playing->name;
    w.chained = dispatch_run_observer;   // cart_boot's routine count
    w.chained_ctx = dispatch_run_observer_ctx;
    dispatch_run_observer = on_routine;
    dispatch_run_observer_ctx = nullptr;
    bus_access_observer = on_access;
    bus_access_observer_ctx = nullptr;
    if (playing->reset) playing->reset(*playing);
}

// The one sweep of every scenario, made once for the tests below: each scenario played from
// reset with the watcher, and the run observer's count kept over all of them.
struct Sweep {
    int scenarios = 0;
    std::vector<std::string> not_exited;   // the scenarios whose script did not reach its exit
    std::vector<NativeRoutine> routines_run;
};

const Sweep& sweep() {
    static Sweep result;
    static bool done = false;
    if (done) return result;
    done = true;
    const auto dir =
        std::filesystem::temp_directory_path() / ("deleted_records_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    cart::cart_keep_count(true);
    for (const cart::Scenario& s : cart::scenarios()) {
        cart::Scenario watched = s;
        watched.reset = reset_and_watch;
        playing = &s;
        const cart::RunResult r = cart::scenario_play(watched, dir.c_str());
        bus_access_observer = nullptr;
        if (!r.exited) result.not_exited.push_back(s.name);
        ++result.scenarios;
    }
    cart::cart_keep_count(false);
    result.routines_run = cart::cart_routines_seen();
    std::filesystem::remove_all(dir);
    return result;
}

TEST(DeletedRecords, AnObjectsFrameEndsWithItsDeleteOffTheShortList) {
    ASSERT_EQ(lockstep::code_image().error, "");
    const Sweep& all = sweep();
    EXPECT_TRUE(all.not_exited.empty()) << "did not reach the script's exit: " << all.not_exited[0];
    const int scenarios = all.scenarios;
    int touched = 0, unlisted = 0;
    std::printf("[deleted] %d scenarios, %d deletes in an object's frame\n", scenarios,
                watcher.deletes);
    for (const auto& [place, f] : watcher.places) {
        const int n = f.reads + f.writes + f.queued;
        touched += n;
        const FrameGoesOn* ok = listed(place.main);
        if (!ok) unlisted += n;
        std::printf("[deleted] %s: %s %s: %d reads, %d writes, %d queued (first +$%02X in %s)\n",
                    ok ? "listed  " : "UNLISTED", routine_name(place.main).c_str(),
                    routine_name(place.routine).c_str(), f.reads, f.writes, f.queued,
                    f.first_offset, f.first_scenario.c_str());
        EXPECT_TRUE(ok) << routine_name(place.main) << " goes on with its deleted record in "
                        << routine_name(place.routine) << " (first in " << f.first_scenario << ")";
    }
    std::printf("[deleted] deleted records touched: %d, %d of them off the short list\n", touched,
                unlisted);
    for (const FrameGoesOn& f : frame_goes_on) {
        const bool met = std::any_of(watcher.places.begin(), watcher.places.end(),
                                     [&](const auto& p) { return p.first.main == f.main; });
        std::printf("[deleted] short list: %s%s: \"%s\"\n", f.name, met ? "" : " (not met)",
                    f.words);
    }
    EXPECT_GT(watcher.deletes, 0);
    // The families whose frame goes on by design show that the watcher sees the touches.
    EXPECT_GT(touched, 0);
}

// The count over every scenario, and the entries whose bodies none of them ran.
TEST(Cartridge, AllScenariosTogetherRunMostOfTheGame) {
    const Sweep& all = sweep();
    EXPECT_TRUE(all.not_exited.empty()) << "did not reach the script's exit: " << all.not_exited[0];
    const std::set<NativeRoutine> ran(all.routines_run.begin(), all.routines_run.end());
    std::set<NativeRoutine> bodies;
    std::string never;
    for (std::size_t i = 0; i < dispatch_entry_count(); ++i) {
        const std::uint32_t addr = dispatch_entry_addr(i);
        const NativeRoutine body = dispatch_lookup(addr);
        if (!bodies.insert(body).second || ran.count(body)) continue;
        char text[16];
        std::snprintf(text, sizeof text, " $%06X", addr);
        never += text;
    }
    std::printf("[cartridge] %zu distinct translated routines executed (of %zu)\n", ran.size(),
                bodies.size());
    std::printf("[cartridge] never run:%s\n", never.c_str());
    // The floor the scenarios have reached; it only moves up as they grow.
    EXPECT_GE(ran.size(), 1843u);
}

}   // namespace

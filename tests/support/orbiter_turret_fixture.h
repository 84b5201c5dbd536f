// orbiter_turret_fixture.h — frames for the orbiting and turret enemies, the circling
// and cycling hazards and the camera-fixed sprite: the scene-hook object machine, plus a
// small object loop that runs the chosen families' main routines over slots 32-127 in
// slot order (A0 the object, D7 = 127 - slot) and then plays the sprite builder's part
// in the drawn bit: every object queued for display in that frame counts as drawn (a
// test clears the bit itself for one that was not). Animation scripts are built in the
// ROM image.
#pragma once

#include <map>

#include "enemies/enemy_orbiter.h"
#include "enemies/enemy_turret.h"
#include "game_ram.h"   // scrl
#include "hazards/circling_hazard.h"
#include "hazards/cycling_hazard.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_scene_fixture.h"
#include "scenery/camera_sprite.h"

namespace objects_scene_test {

// A script of `duration` and frame bytes ending in a command byte.
inline void anim_script(u32 at, std::initializer_list<u8> bytes) {
    for (u8 b : bytes) set_rom8(at++, b);
}
// An AnimScriptTable at `table` whose script n lies at `table` + `first` + 8 n, each of
// up to eight bytes.
inline void anim_table(u32 table, std::initializer_list<std::initializer_list<u8>> scripts,
                       u32 first = 0x20) {
    u32 n = 0;
    for (const auto& s : scripts) {
        set_rom16(table + 2 * n, first + 8 * n);
        anim_script(table + first + 8 * n, s);
        ++n;
    }
}

struct FrameFixture : ObjectsSceneFixture {
    std::map<u8, kit::Routine> mains;

    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        set_ram16(scrl, 0x1000);
        player(0, 0);
    }
    static void clear_display_queue() {
        for (u32 l = 0; l < 8; ++l) set_ram16(display_queue + l * display_queue_level_size, 0);
    }
    static bool was_queued(u32 obj) {
        for (u32 l = 0; l < 8; ++l) {
            const u32 level = display_queue + l * display_queue_level_size;
            for (u32 i = 0; i < queued(l); ++i)
                if (ram16(level + 2 + 2 * i) == (obj & 0xFFFF)) return true;
        }
        return false;
    }
    void frame() {
        clear_display_queue();
        for (u32 slot = 32; slot < 128; ++slot) {
            const u32 o = obj_slot_addr(slot);
            const auto it = mains.find(static_cast<u8>(ram8(o + obj_id)));
            if (it == mains.end()) continue;
            m68k.a[0] = o;
            m68k.d[7] = 127 - slot;
            call(it->second);
        }
        for (u32 slot = 32; slot < 128; ++slot) {
            const u32 o = obj_slot_addr(slot);
            if (was_queued(o)) set_ram8(o + obj_draw_flags, ram8(o + obj_draw_flags) | 0x80);
        }
    }
    void frames(u32 n) {
        for (u32 i = 0; i < n; ++i) frame();
    }
    // Every dynamic slot from `from` on taken, but the listed ones.
    static void fill_slots(u32 from, std::initializer_list<u32> free_slots) {
        for (u32 s = from; s < 128; ++s) set_ram8(obj_slot_addr(s) + obj_id, 0x77);
        for (u32 s : free_slots) set_ram8(obj_slot_addr(s) + obj_id, 0);
    }
};

}   // namespace objects_scene_test

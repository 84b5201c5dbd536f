// disc_desc.h — the disc family's descriptor that the window tests over the public header
// start from: the "Orrivox Test Disc" on the "orx" profile (ORRIVOX, NTSC-U, media word
// "disc") with `players` players and nothing offered; each test adds the callbacks and
// offers it drives.
#pragma once

#include "launcher.h"

namespace disc_desc_test {

inline LauncherGameDesc disc_family_desc(int players = 2) {
    LauncherGameDesc d{};
    d.title = "Orrivox Test Disc";
    d.region = "NTSC-U";
    d.players = players;
    d.system_name = "ORRIVOX";
    d.system_id = "orx";
    d.media_label = "disc";
    return d;
}

}   // namespace disc_desc_test

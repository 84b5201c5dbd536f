#include "widescreen/extra_width.h"

#include <algorithm>

#include "vdp.h"

namespace {

// The widest margin the VDP shows beside a 320-pixel picture ((512 - 320) / 2).
constexpr int widest_margin = 96;

}   // namespace

int ws_extra_width() {
    return std::clamp(vdp_extra_width, 0, widest_margin);
}

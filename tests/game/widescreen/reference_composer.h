// reference_composer.h — a slow model of the widened line, written from the composer's
// rules without its code: the comparison tests' oracle (same arguments and the same effects
// on the renderer's state as scene_render_line).
#pragma once

#include <cstdint>

struct MachineState;

namespace reference_composer {

void reference_render_line(MachineState* machine, int line, const std::uint32_t* vdp_pixels,
                           int vdp_width, std::uint32_t* out, int width);

}   // namespace reference_composer

// reference_composer.h — the widescreen line composer as it was before its fast path,
// kept as the comparison tests' reference (same arguments and the same effects on the
// renderer's state as scene_render_line).
#pragma once

#include <cstdint>

struct MachineState;

void reference_render_line(MachineState* machine, int line, const std::uint32_t* vdp_pixels,
                           int vdp_width, std::uint32_t* out, int width);

// composer_compare.h — holds a line composer to the reference composer: both compose the
// same frame from the same renderer state, and the first difference is reported.
//
// A frame is `lines` lines of native VDP pixels (vdp_width each). The reference runs first
// from a copy of the renderer's state (scene and scene_capture); the state is then put back
// and the candidate runs. After every line the output pixels, the priority buffer and the
// renderer's per-frame values and check counters must agree. The candidate's state is what
// remains, as if only it had run.
#pragma once

#include <cstdint>
#include <string>

struct MachineState;

namespace composer_compare_test {

using ComposeLineFn = void (*)(MachineState* machine, int line, const std::uint32_t* vdp_pixels,
                               int vdp_width, std::uint32_t* out, int width);

struct ComposeDiff {
    bool differs;
    int line;
    int x;                // -1 for a value of the renderer's state
    std::string what;     // "pixel", "priority" or the state value's name
    std::uint32_t want;   // the reference's
    std::uint32_t got;
};

ComposeDiff compose_compare(ComposeLineFn candidate, const std::uint32_t* native, int vdp_width,
                            int width, int lines);

// "line L x X: pixel want W got G", or "no difference".
std::string compose_diff_text(const ComposeDiff& d);

}   // namespace composer_compare_test

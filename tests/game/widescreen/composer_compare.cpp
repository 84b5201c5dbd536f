// composer_compare.cpp — the reference composer against a candidate (composer_compare.h).
#include "composer_compare.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "machine.h"
#include "reference_composer.h"
#include "widescreen/frame_capture.h"
#include "widescreen/scene_renderer.h"

using namespace reference_composer;

namespace composer_compare_test {

namespace {

// The renderer's values a line may change, by name.
struct StateValues {
    // Twenty named values come first, then the 64 colours, so index 9 is `terrain_errors` and
    // index 25 is `colours[5]`. The 20 also stands in `value_names`, `head`, the copy offset and
    // `value_name`, and all of them must change together.
    static constexpr int count = 20 + 64;
    std::uint32_t v[count];
};

// Entry i must name entry i of `head` in `state_values`. Nothing ties the two lists together, so a
// swap would report a difference under the wrong name.
const char* const value_names[20] = {"width",
                                     "frame_width",
                                     "view_left",
                                     "camera",
                                     "native_x",
                                     "stage_width",
                                     "frames",
                                     "fallback_frames",
                                     "terrain_checks",
                                     "terrain_errors",
                                     "background_checks",
                                     "background_errors",
                                     "background_unstreamed",
                                     "title_background",
                                     "priority_size",
                                     "chosen_valid",
                                     "chosen.count",
                                     "chosen.id",
                                     "chosen.kind",
                                     "mode"};

// Flattens the state into plain words so that one loop can compare all of it. Signed values keep
// their bits: a `view_left` of -128 is reported as FFFFFF80.
StateValues state_values() {
    StateValues s{};
    const std::uint32_t head[20] = {static_cast<std::uint32_t>(scene.width),
                                    static_cast<std::uint32_t>(scene.frame_width),
                                    static_cast<std::uint32_t>(scene.view_left),
                                    static_cast<std::uint32_t>(scene.camera),
                                    static_cast<std::uint32_t>(scene.native_x),
                                    static_cast<std::uint32_t>(scene.stage_width),
                                    scene.frames,
                                    scene.fallback_frames,
                                    scene.terrain_checks,
                                    scene.terrain_errors,
                                    scene.background_checks,
                                    scene.background_errors,
                                    scene.background_unstreamed,
                                    scene.title_background ? 1u : 0u,
                                    static_cast<std::uint32_t>(scene.priority_size),
                                    scene_capture.chosen_valid ? 1u : 0u,
                                    scene_capture.chosen.count,
                                    scene_capture.chosen.id,
                                    scene_capture.chosen.kind,
                                    static_cast<std::uint32_t>(scene.mode)};
    std::memcpy(s.v, head, sizeof head);
    // The colours go right behind the 20 named values; `scene.colours` must not exceed 64 words or
    // the copy runs past `v`.
    std::memcpy(s.v + 20, scene.colours, sizeof scene.colours);
    return s;
}

std::string value_name(int i) {
    return i < 20 ? value_names[i] : "colours[" + std::to_string(i - 20) + "]";
}

// The priority buffer's first `width` bytes (empty when it is smaller).
std::vector<std::uint8_t> priority_line(int width) {
    // The size is checked as well as the pointer because a composer may have failed to grow the
    // buffer. The result is therefore either `width` bytes or none.
    if (!scene.priority || scene.priority_size < static_cast<std::size_t>(width)) return {};
    return std::vector<std::uint8_t>(scene.priority, scene.priority + width);
}

constexpr std::uint32_t untouched = 0xDEADBEEFu;   // what neither composer should leave

}   // namespace

// `native` holds `lines` rows of `vdp_width` pixels. Only `scene` and `scene_capture` are put back
// between the two runs, so both composers must leave `machine` as they found it.
ComposeDiff compose_compare(ComposeLineFn candidate, const std::uint32_t* native, int vdp_width,
                            int width, int lines) {
    // The renderer's state before the frame (the capture state is large: on the heap).
    static SceneState saved_scene;
    static std::unique_ptr<SceneCaptureState> saved_capture(new SceneCaptureState);
    // This copies the priority pointer, not the bytes it points to.
    saved_scene = scene;
    *saved_capture = scene_capture;

    const std::size_t w = static_cast<std::size_t>(width);
    std::vector<std::uint32_t> want(w * static_cast<std::size_t>(lines), untouched);
    // Each composed line overwrites the one priority buffer and moves the counters on, so both are
    // kept per line. A wrong counter then shows at the line where it went wrong, not at the end of
    // the frame.
    std::vector<std::vector<std::uint8_t>> want_priority(static_cast<std::size_t>(lines));
    std::vector<StateValues> want_values(static_cast<std::size_t>(lines));
    for (int line = 0; line < lines; ++line) {
        reference_render_line(&machine, line, native + static_cast<std::size_t>(line) * vdp_width,
                              vdp_width, want.data() + line * w, width);
        want_priority[static_cast<std::size_t>(line)] = priority_line(width);
        want_values[static_cast<std::size_t>(line)] = state_values();
    }

    // Back to the state before, keeping the priority buffer the reference may have grown.
    std::uint8_t* const priority = scene.priority;
    // The reference may have moved the buffer with `realloc`, which leaves the saved pointer
    // dangling. The live pointer and its size therefore survive the restore as a pair. The bytes
    // are not put back: the candidate starts with those the reference left.
    const std::size_t priority_size = scene.priority_size;
    scene = saved_scene;
    scene.priority = priority;
    scene.priority_size = priority_size;
    scene_capture = *saved_capture;

    std::vector<std::uint32_t> got(w, untouched);
    for (int line = 0; line < lines; ++line) {
        // Refilled for every line, so a pixel the candidate skips shows up as DEADBEEF instead of
        // passing with the previous line's colour.
        std::fill(got.begin(), got.end(), untouched);
        candidate(&machine, line, native + static_cast<std::size_t>(line) * vdp_width, vdp_width,
                  got.data(), width);
        const std::uint32_t* ref = want.data() + line * w;
        // Pixels are compared before priority and state, and the first mismatch returns at once.
        // The remaining lines are then never composed, and the state stays as the candidate left
        // it at that line.
        for (int x = 0; x < width; ++x)
            if (ref[x] != got[static_cast<std::size_t>(x)])
                return {true, line, x, "pixel", ref[x], got[static_cast<std::size_t>(x)]};
        const std::vector<std::uint8_t> prio = priority_line(width);
        const std::vector<std::uint8_t>& ref_prio = want_priority[static_cast<std::size_t>(line)];
        // Sizes differ only when one side had no buffer wide enough; checking this first keeps the
        // byte loop within both vectors.
        if (prio.size() != ref_prio.size())
            return {true,
                    line,
                    -1,
                    "priority buffer",
                    static_cast<std::uint32_t>(ref_prio.size()),
                    static_cast<std::uint32_t>(prio.size())};
        for (std::size_t x = 0; x < prio.size(); ++x)
            if (prio[x] != ref_prio[x])
                return {true, line, static_cast<int>(x), "priority", ref_prio[x], prio[x]};
        const StateValues values = state_values();
        const StateValues& ref_values = want_values[static_cast<std::size_t>(line)];
        for (int i = 0; i < StateValues::count; ++i)
            if (values.v[i] != ref_values.v[i])
                return {true, line, -1, value_name(i), ref_values.v[i], values.v[i]};
    }
    return {false, 0, 0, "", 0, 0};
}

std::string compose_diff_text(const ComposeDiff& d) {
    if (!d.differs) return "no difference";
    char text[160];
    std::snprintf(text, sizeof text, "line %d x %d: %s want %08X got %08X", d.line, d.x,
                  d.what.c_str(), d.want, d.got);
    return text;
}

}   // namespace composer_compare_test

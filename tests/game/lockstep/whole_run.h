// whole_run.h — the whole-run lockstep: a cartridge script played translated, then wholly
// interpreted on the assembled cartridge, compared at every wait of the game for the
// V-interrupt.
//
// At each wait (the entry of WaitForVint: the translated routine's start, the
// interpreter's PC reaching its address) the run keeps work RAM, VRAM, CRAM, VSRAM and
// the writes to the chips and ports (everything past work RAM and ROM, in order) since
// the wait before. The interpreted run stops at its first wait that differs from the
// translated run's, at code the image does not hold (an untranslated range, a byte no
// routine gives), or at an instruction the interpreter refuses; the report names the
// wait (its number, frame and caller), the first differing bytes of each area, or the
// address and what lies there.
//
// The script steps at the end of each frame, as the program's does, but sees work RAM as it
// was at the game's last wait, and its writes to work RAM made while the game runs are held
// back to the game's next wait: the two runs end a frame at different instructions.
//
// For a scenario: whole_run_lockstep(s.script, s.frame_limit) plays it on the assembled synthetic
// cartridge, both runs; a scenario with tables of its own passes its own assembled image
// twice (its tables laid under the code image by cart_build_over, as assembled_build
// does). Both runs should read the same ROM: with the plain synthetic cartridge the
// translated run reads zeros where the interpreter reads code.
#pragma once

#include <cstdint>
#include <string>

#include "cart_builder.h"

namespace lockstep {

struct WholeRun {
    bool equal = false;   // every wait alike, the same number of waits, no stop
    int waits = 0;        // waits of the translated run
    int waits_compared = 0;
    int frames = 0;       // frames of the translated run
    std::string report;   // the first divergence or stop, "" when equal
};

// `script` is the text of an input script (the program's --input-script format).
WholeRun whole_run_lockstep(const std::string& script, int frame_limit = 3000);
WholeRun whole_run_lockstep(const std::string& script, const cart::Rom& translated,
                            const cart::Rom& assembled, int frame_limit = 3000);

}   // namespace lockstep

// The running machine's side of save states: the glue, machine, FM and PSG blocks as their
// owners write and read them, and the resume through the game description.
#include <cstring>

#include "audio.h"
#include "bus.h"
#include "fm_chip.h"
#include "game_spec.h"
#include "glue.h"
#include "m68k_memory.h"
#include "machine.h"
#include "savestate.h"

namespace {

MachineState check_scratch;   // a machine block from a file, checked before it is taken

int check_machine_block(const std::uint8_t* block, char* why, std::size_t why_size) {
    std::memcpy(&check_scratch, block, sizeof check_scratch);
    const SysBusState& b = check_scratch.bus;
    if (const char* problem = machine_state_problem(check_scratch)) {
        std::snprintf(why, why_size, "machine block refused: %s", problem);
        return 0;
    }
    // Save RAM belongs to the cartridge: a state from another window would overwrite the
    // save RAM with bytes that mean something else, and the next flush would keep them.
    const SysBusState& live = *sysbus_main;
    if (b.sram_present != live.sram_present || b.sram_start != live.sram_start ||
        b.sram_end != live.sram_end || b.sram_size != live.sram_size) {
        std::snprintf(why, why_size,
                      "save-RAM window $%06X-$%06X (%u bytes) is not this cartridge's "
                      "$%06X-$%06X (%u bytes)",
                      b.sram_start, b.sram_end, b.sram_size, live.sram_start, live.sram_end,
                      live.sram_size);
        return 0;
    }
    return 1;
}

void after_load() {
    audio_queue_clear();
    const std::uint8_t mode = bus_read8(game_spec->game_mode_addr);
    glue_restart_game_fiber(savestate_resume_addr(mode));
}

}   // namespace

const SaveStateMachine savestate_machine = {
    glue_state_write, machine_save,        fm_state_write, psg_state_write,
    glue_state_read,  machine_load,        fm_state_read,  psg_state_read,
    m68k_work_ram,    check_machine_block, after_load,
};

std::uint32_t savestate_resume_addr(std::uint8_t game_mode) {
    const GameSpec& g = *game_spec;
    const std::uint32_t addr = g.resume_addr_for_mode ? g.resume_addr_for_mode(game_mode) : 0;
    return addr != 0 ? addr : g.default_resume_addr;
}

int savestate_save(const char* path) {
    return savestate_save_with(savestate_machine, path);
}
int savestate_load(const char* path) {
    return savestate_load_with(savestate_machine, path);
}

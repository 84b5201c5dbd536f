// Save RAM of the running machine: the bus's save-RAM window.
#include "machine.h"
#include "sram.h"

void sram_load(const char* rom_path) {
    sram_load_bytes(rom_path, sysbus_sram_data(sysbus_main), sysbus_sram_size(sysbus_main));
}

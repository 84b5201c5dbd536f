// launcher_families.h — the launcher's component for the other console families and
// netplay: the disc family's ports, pads and key file, the 64-bit family's input file and
// cartridge adapter, the 8-bit family's key file and light gun, the handhelds' key files,
// the generic key file, memory cards, the solar sensor, firmware, disc identity, the setup
// jobs and wizard, the patched ROM writer and the netplay lobby pages. Compiled in and
// dormant for this console.
#pragma once

// Registers each family's record with the core (launcher_family.h). Safe to call again.
void launcher_families_register();

# Sourced by play.sh and test.sh: the ROM identity from the environment, as configure
# options in the array rom_identity (empty when neither variable is set). A build keeps
# the values it was configured with; setting the variables again changes them.
rom_identity=()
if [[ -n "${CORVANE_ROM_CRC32:-}" ]]; then rom_identity+=("-DCORVANE_ROM_CRC32=$CORVANE_ROM_CRC32"); fi
if [[ -n "${CORVANE_ROM_SIZE:-}" ]]; then rom_identity+=("-DCORVANE_ROM_SIZE=$CORVANE_ROM_SIZE"); fi

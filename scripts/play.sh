#!/usr/bin/env bash
# Installs what is missing, builds and starts the program: scripts/play.sh [rom.bin] [options]
# The ROM identity (see the README) comes from the environment, when set:
#   CORVANE_ROM_CRC32=<hex> CORVANE_ROM_SIZE=<bytes> scripts/play.sh rom.bin
# The program starts in the folder the script was started from, so that the ROM path and
# every other path given (--wav, --framelog, --input-script, ...) mean what they mean there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
source "$root/scripts/rom_identity.sh"
source "$root/scripts/compiler_launcher.sh"
# A player needs neither the tests nor their data: the build is configured without them
# (scripts/test.sh turns them on again in the same folder and builds only what is missing).
cmake -S "$root" -B "$root/build" -G Ninja -DCORVANE_BUILD_TESTS=OFF \
  "${compiler_launcher[@]}" "${rom_identity[@]}"
cmake --build "$root/build" --target pelko
exec "$root/build/host/pelko" "$@"

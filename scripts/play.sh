#!/usr/bin/env bash
# Installs what is missing, builds and starts the program: scripts/play.sh [rom.bin]
# The ROM identity (see the README) comes from the environment, when set:
#   CORVANE_ROM_CRC32=<hex> CORVANE_ROM_SIZE=<bytes> scripts/play.sh rom.bin
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/deps.sh
source scripts/rom_identity.sh
# A player needs neither the tests nor their data: the build is configured without them
# (scripts/test.sh turns them on again in the same folder).
cmake -S . -B build -G Ninja -DCORVANE_BUILD_TESTS=OFF "${rom_identity[@]}"
cmake --build build --target pelko
exec "$root/build/host/pelko" "$@"

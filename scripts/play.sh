#!/usr/bin/env bash
# Installs what is missing, builds and starts the program: scripts/play.sh [rom.bin]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target pelko
exec "$root/build/host/pelko" "$@"

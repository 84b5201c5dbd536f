#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh            all tests (the slow exercisers included)
#   scripts/test.sh --quick    leave out the tests labelled "slow"
#   scripts/test.sh --sanitize the sanitizer build, without the slow tests
#   scripts/test.sh -DNAME=VALUE ...  passed on to the configure step (CI: -DCORVANE_WERROR=ON)
# The ROM identity (see the README) comes from the environment, when set:
#   CORVANE_ROM_CRC32=<hex> CORVANE_ROM_SIZE=<bytes> scripts/test.sh
# CTEST_PARALLEL_LEVEL and CMAKE_BUILD_PARALLEL_LEVEL limit the jobs (default: every core).
# After the run every skipped test is listed with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build
# On even where scripts/play.sh configured the same folder without them.
extra=(-DCORVANE_BUILD_TESTS=ON)
# ccache, when installed, serves what an earlier run compiled (a fresh machine gains nothing);
# scripts/play.sh configures the folder with the same launcher.
source scripts/compiler_launcher.sh
extra+=("${compiler_launcher[@]}")
source scripts/rom_identity.sh
extra+=("${rom_identity[@]}")
ctest_args=()
for arg in "$@"; do
  case "$arg" in
    --quick) ctest_args+=(-LE slow) ;;
    --sanitize) build=build-asan; extra+=(-DCORVANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DCORVANE_BUILD_BENCH=OFF); ctest_args+=(-LE "slow|nosan") ;;
    -D?*) extra+=("$arg") ;;
    *) echo "test.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
cmake -S . -B "$build" -G Ninja "${extra[@]}"
cmake --build "$build"
export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
junit="$PWD/$build/Testing/last-run.xml"
status=0
ctest --test-dir "$build" --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" \
  --output-junit "$junit" "${ctest_args[@]}" || status=$?
python3 scripts/skipped_tests.py "$junit" || true
exit "$status"

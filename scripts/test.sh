#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh            all tests (the slow exercisers included)
#   scripts/test.sh --quick    leave out the tests labelled "slow"
#   scripts/test.sh --sanitize the sanitizer build, without the slow tests
#   scripts/test.sh -DNAME=VALUE ...  passed on to the configure step (CI: -DCORVANE_WERROR=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build
extra=()
# ccache, when installed, serves what an earlier run compiled (a fresh machine gains nothing).
if command -v ccache >/dev/null; then
  extra+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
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
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "${ctest_args[@]}"

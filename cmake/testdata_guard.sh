#!/bin/sh
# Runs a test that reads the public chip test vectors, or reports it skipped (exit 77,
# the test's SKIP_RETURN_CODE) when the data it needs is missing.
#   testdata_guard.sh <test data root> <needed path> <program> [<arg>...]
root=$1
need=$2
shift 2
if [ -e "$need" ]; then exec "$@"; fi
# Name the outermost missing folder: the root itself when the whole folder is absent.
missing=$need
while [ "$missing" != "$root" ] && [ "$missing" != / ] && [ ! -e "$(dirname "$missing")" ]; do
    missing=$(dirname "$missing")
done
if [ "$missing" = "$need" ]; then
    case "${need##*/}" in *.*) kind=file ;; *) kind=folder ;; esac
    what="the test data $kind $need is missing"
else
    what="the test data folder $missing is missing (this test reads $need)"
fi
echo "SKIPPED: $what. Point the CMake option CORVANE_TESTDATA_DIR at the folder holding" \
    "the public chip test vectors (cmake -B build -DCORVANE_TESTDATA_DIR=/path/to/testdata)."
exit 77

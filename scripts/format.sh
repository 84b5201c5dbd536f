#!/usr/bin/env bash
# clang-format over the tracked C++ sources, with the project's .clang-format.
#   scripts/format.sh          format them in place
#   scripts/format.sh --check  change nothing; list the files that need formatting and
#                              fail when there are any (CI)
# CLANG_FORMAT names another clang-format binary.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=fix
for arg in "$@"; do
  case "$arg" in
    --check) mode=check ;;
    *) echo "format.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "format.sh: $clang_format not found (scripts/deps.sh installs it)" >&2
  exit 2
fi
files=()
while IFS= read -r -d '' f; do
  [ -f "$f" ] && files+=("$f")   # skips files deleted in the working tree
done < <(git ls-files -z -- '*.cpp' '*.cc' '*.h' '*.hpp' '*.inc')
if ((${#files[@]} == 0)); then echo "format.sh: no C++ sources tracked"; exit 0; fi
jobs=$(nproc)
if [ "$mode" = fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$jobs" "$clang_format" -i
  echo "format.sh: formatted ${#files[@]} files"
  exit 0
fi
# Files in batches of 40, one clang-format run each (starting clang-format costs more
# than checking most files); each violation it reports starts with the file's name.
status=0
out=$(printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$jobs" \
  "$clang_format" --dry-run -Werror --ferror-limit=1 2>&1) || status=$?
mapfile -t bad < <(printf '%s\n' "$out" |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if ((status != 0 && ${#bad[@]} == 0)); then
  printf '%s\n' "$out" >&2
  echo "format.sh: $clang_format failed (exit $status) without naming a file to format" >&2
  exit 2
fi
if ((${#bad[@]})); then
  printf '  %s\n' "${bad[@]}"
  echo "format.sh: ${#bad[@]} of ${#files[@]} files need formatting; run scripts/format.sh" >&2
  exit 1
fi
echo "format.sh: all ${#files[@]} files are formatted"

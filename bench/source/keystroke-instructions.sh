#!/usr/bin/env bash
# The instructions the editor's UI thread spends on a source keystroke, from the key to its
# colours (the work BM_KeystrokeToColour times as "ui_cpu_ms") and from the key to the design
# page showing it (BM_TypedCharSourceToDesign), on pages of 100 KB and 1 MB.
# Counted by callgrind, the figure is the work done: the machine's load and the speed of the
# memory the work reaches, both in the timed figure, do not move it. Slow: a few minutes.
#   bench/source/keystroke-instructions.sh [release build folder] [keys per iteration]
set -euo pipefail
build=${1:-build/release}
keys=${2:-4}  # the benchmark types 5 iterations of this many keys
bench=$build/bench/source/bench_SourceColourBench
command -v valgrind >/dev/null || { echo "valgrind is needed: apt-get install valgrind" >&2; exit 2; }
[ -x "$bench" ] || { echo "no benchmark at $bench (a release build with QV_BENCH=ON)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# count NAME BENCH FILTER FUNCTION: the instructions per key of the UI thread inside FUNCTION.
count() {
  local name=$1 bench=$2 filter=$3 function=$4
  for size in 102400 1048576; do
    # Only the thread in the function is counted, and only while it is in there.
    QV_BENCH_KEYS=$keys valgrind --tool=callgrind --separate-threads=yes --collect-atstart=no \
      --toggle-collect="*$function*" --callgrind-out-file="$out/cg-$name-$size" \
      "$bench" --benchmark_filter="$filter/$size/" >"$out/log-$name-$size" 2>&1 ||
      { cat "$out/log-$name-$size" >&2; exit 1; }
    total=$(sed -n 's/^summary: *//p' "$out/cg-$name-$size-01")
    awk -v name="$name" -v size="$size" -v total="$total" -v keys=$((5 * keys)) \
      'BEGIN { printf "%-8s %8d bytes: %6.2f M instructions per key (%d keys)\n", name, size, total / keys / 1e6, keys }'
  done
}
count colours "$bench" KeystrokeToColour TypeOneKeyUntilItsColours
# The same key to the design page showing it (BM_TypedCharSourceToDesign), when that benchmark is built.
design=$build/bench/app/bench_EditorBench
[ -x "$design" ] && count design "$design" TypedCharSourceToDesign TypeOneKeyUntilShown

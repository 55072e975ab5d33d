#!/usr/bin/env bash
# The instructions the editor's UI thread spends on a source keystroke, from the key to its
# colours (the work BM_KeystrokeToColour times as "ui_cpu_ms"), on pages of 100 KB and 1 MB.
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
for size in 102400 1048576; do
  # Only the thread in TypeOneKeyUntilItsColours is counted, and only while it is in there.
  QV_BENCH_KEYS=$keys valgrind --tool=callgrind --separate-threads=yes --collect-atstart=no \
    --toggle-collect='*TypeOneKeyUntilItsColours*' --callgrind-out-file="$out/cg-$size" \
    "$bench" --benchmark_filter="KeystrokeToColour/$size/" >"$out/log-$size" 2>&1 ||
    { cat "$out/log-$size" >&2; exit 1; }
  total=$(sed -n 's/^summary: *//p' "$out/cg-$size-01")
  awk -v size="$size" -v total="$total" -v keys=$((5 * keys)) \
    'BEGIN { printf "%8d bytes: %6.2f M instructions per key (%d keys)\n", size, total / keys / 1e6, keys }'
done

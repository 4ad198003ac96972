#!/usr/bin/env bash
# The simulator's pace: turns and deals per second over 100 000 deals (seed 1), several runs.
#   bench/sim_rate.sh [BUILD_DIR] [RUNS]      (defaults: build/, 5)
# The simulator's own rates divide by wall time; on a busy machine that counts time the
# process waited for a core, so the rates per second of CPU time (user + system) are printed
# beside them. Medians of the runs.
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
runs=${2:-5}
sim=$build/tools/sim/kurpalotti-sim
[ -x "$sim" ] || { echo "sim_rate: no $sim; build first" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT

median() { sort -g | awk 'NF {a[++n] = $1} END {if (!n) print "NA"; else print (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2}'; }
field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p" "$out"; }

rows=()
for _ in $(seq 1 "$runs"); do
  TIMEFORMAT='%U %S'
  status=0
  cpu=$( { time "$sim" --deals 100000 --seed 1 --json >"$out" 2>/dev/null; } 2>&1 ) || status=$?
  if [ "$status" -ne 0 ]; then
    echo "sim_rate: kurpalotti-sim exited with status $status: $(cat "$out")" >&2
    exit 1
  fi
  read -r user sys <<<"$cpu"
  turns=$(field turns); deals=$(field deals); seconds=$(field seconds)
  rows+=("$(awk -v t="$turns" -v d="$deals" -v s="$seconds" -v c="$(awk -v u="$user" -v y="$sys" 'BEGIN {print u + y}')" \
    'BEGIN {printf "%.0f %.0f %.0f %.0f %.3f %.2f", t / s, d / s, t / c, d / c, s, c}')")
done
echo "kurpalotti-sim --deals 100000 --seed 1 --json, $runs runs ($(field turns) turns each)"
echo "  per run: turns/s deals/s (wall), turns/s deals/s (CPU), wall s, CPU s"
printf '    %s\n' "${rows[@]}"
col() { printf '%s\n' "${rows[@]}" | awk -v c="$1" '{print $c}' | median; }
printf '  median: %.0f turns/s, %.0f deals/s (wall clock); %.0f turns/s, %.0f deals/s (CPU time)\n' \
  "$(col 1)" "$(col 2)" "$(col 3)" "$(col 4)"

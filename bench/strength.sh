#!/usr/bin/env bash
# The strong computer player's strength: one strong seat among three classic ones, against the
# same seat played by the classic strategy on the same deals, under each game type's rules.
#   bench/strength.sh [BUILD_DIR] [DEALS] [SEAT] [SEED] [GAME_TYPES] [-- SIM_ARGS...]
#   (defaults: build/, 2000, 1, 1, "0 1 2"; SIM_ARGS go to the strong runs, e.g. --budget N)
# Prints one table row per game type: the seat's points per deal, classic and strong, each with
# the half width of its 95 % confidence interval; the gain per deal with the half width of its
# interval, taken deal by deal over the pairs of runs (the seed deals the same cards in both, so
# the pairs share their luck); and the strong seat's decision times, wall clock and CPU, median
# and longest, in milliseconds.
set -euo pipefail
positional=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  positional+=("$1")
  shift
done
[ $# -gt 0 ] && shift
extra=("$@")
build=${positional[0]:-$(dirname "$0")/../build}
deals=${positional[1]:-2000}
seat=${positional[2]:-1}
seed=${positional[3]:-1}
types=${positional[4]:-"0 1 2"}
sim=$build/tools/sim/kurpalotti-sim
[ -x "$sim" ] || { echo "strength: no $sim; build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# rules TYPE: the simulator's options for a game type with its entry's presets.
source "$(dirname "$0")/game_type_rules.sh"

# The strong level's "median max" from one of the decision time objects of a JSON summary.
times() {
  grep -o "\"$2\":{\"classic\":{[^}]*},\"strong\":{[^}]*}" "$1" |
    sed 's/.*"strong":{"count":[0-9]*,"median":\([0-9.]*\),"max":\([0-9.]*\)}.*/\1 \2/'
}

# The seat's points, one deal a line, from a trace.
points() {
  grep '"ev":"end"' "$1" | sed 's/.*"points":\[\([^]]*\)\].*/\1/' | cut -d, -f$((seat + 1))
}

levels=(0 0 0 0)
levels[$seat]=1
echo "kurpalotti-sim, $deals deals, seed $seed, seat $seat strong ($(IFS=,; echo "${levels[*]}")) against all classic${extra[*]:+, ${extra[*]}}"
echo
echo "| Game type | Classic | Strong | Gain | Decision ms, median / max (wall) | CPU |"
echo "|---|---|---|---|---|---|"
for type in $types; do
  # shellcheck disable=SC2046
  "$sim" $(rules "$type") --deals "$deals" --seed "$seed" --json \
    --trace "$work/classic.jsonl" >"$work/classic.json"
  # shellcheck disable=SC2046
  "$sim" $(rules "$type") --deals "$deals" --seed "$seed" --json \
    --levels "$(IFS=,; echo "${levels[*]}")" "${extra[@]}" \
    --trace "$work/strong.jsonl" >"$work/strong.json"
  read -r wmed wmax <<<"$(times "$work/strong.json" decision_ms)"
  read -r cmed cmax <<<"$(times "$work/strong.json" decision_cpu_ms)"
  paste <(points "$work/classic.jsonl") <(points "$work/strong.jsonl") |
    awk -v t="$type" -v wmed="$wmed" -v wmax="$wmax" -v cmed="$cmed" -v cmax="$cmax" '
      function half(sum, squares, n) { return 1.96 * sqrt((squares - sum * sum / n) / (n - 1) / n) }
      { n++; c += $1; cc += $1 * $1; s += $2; ss += $2 * $2; g += $2 - $1; gg += ($2 - $1) ^ 2 }
      END {
        printf "| %d | %.3f ± %.3f | %.3f ± %.3f | %+.3f ± %.3f | %.1f / %.1f | %.1f / %.1f |\n",
          t, c / n, half(c, cc, n), s / n, half(s, ss, n), g / n, half(g, gg, n),
          wmed, wmax, cmed, cmax }'
done

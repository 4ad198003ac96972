#!/usr/bin/env bash
# The levels against each other: for every pair of levels A and B, one seat at A among three at B,
# against the same seat at B on the same deals (the seed deals the same cards whatever the
# levels), under each game type's rules; and a rating of every level on one scale.
#   bench/ratings.sh [BUILD_DIR] [DEALS] [SEED] [LEVELS] [GAME_TYPES] [JOBS]
#   (defaults: build/, 400, 1, every level the simulator names, "0 1 2", 1: the game types played
#   one at a time)
# LEVELS are the simulator's names or numbers, e.g. "easy classic strong"; a level added to the
# simulator is played by its name with no change here.
#
# Prints, per game type, the matrix of A's gain per deal among three B (row A, column B) with the
# half width of its 95 % interval, taken deal by deal; then the ratings. A gain g per deal is read
# as a share of the points s = 1/2 + g/3 (a place gives 3, 2, 1 or 0 points, so g lies within
# ±3/2, and the seat's share of a match against the table would be s), worth
# D = 400 log10(s / (1 - s)) points of rating, as in Elo's scale. Every cell A among B says that
# A's rating less B's is D; the ratings are the least-squares fit to all cells (each pair is met
# both ways), with the classic level at 0. The last table fits the cells of all game types at
# once. The intervals are those of the gains; the ratings come without intervals.
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
deals=${2:-400}
seed=${3:-1}
sim=$build/tools/sim/kurpalotti-sim
[ -x "$sim" ] || { echo "ratings: no $sim; build first" >&2; exit 1; }
# The simulator's usage names the levels: "... its name: easy (2) classic (0) strong (1)."
all_levels=$("$sim" --help | sed -n 's/.*its name: \(.*\)\.$/\1/p' | sed 's/ ([0-9-]*)//g')
read -r -a levels <<<"${4:-$all_levels}"
types=${5:-"0 1 2"}
jobs=${6:-1}
[ ${#levels[@]} -ge 2 ] || { echo "ratings: at least two levels" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seat=1

# rules TYPE: the simulator's options for a game type with its entry's presets.
source "$(dirname "$0")/game_type_rules.sh"

# The seat's points, one deal a line, from a trace.
points() {
  grep '"ev":"end"' "$1" | sed 's/.*"points":\[\([^]]*\)\].*/\1/' | cut -d, -f$((seat + 1))
}

# Plays one table: `play TYPE OUT L0,L1,L2,L3`.
play() {
  # shellcheck disable=SC2046
  "$sim" $(rules "$1") --deals "$deals" --seed "$seed" --levels "$3" --trace "$2.trace" \
    >/dev/null 2>"$2.errors" || { cat "$2.errors" >&2; return 1; }
  points "$2.trace" >"$2"
  rm -f "$2.trace"
}

# The cells of one game type, a line each: "type A B gain half".
cells_of() {
  local type=$1 a b table
  for b in "${levels[@]}"; do
    play "$type" "$work/$type-all-$b" "$b,$b,$b,$b"
    for a in "${levels[@]}"; do
      [ "$a" = "$b" ] && continue
      table=("$b" "$b" "$b" "$b")
      table[$seat]=$a
      play "$type" "$work/$type-one-$a-$b" "$(IFS=,; echo "${table[*]}")"
      paste "$work/$type-all-$b" "$work/$type-one-$a-$b" | awk -v t="$type" -v a="$a" -v b="$b" '
        { n++; d = $2 - $1; g += d; gg += d * d }
        END {
          half = n > 1 ? 1.96 * sqrt((gg - g * g / n) / (n - 1) / n) : 0
          printf "%s %s %s %.6f %.6f\n", t, a, b, g / n, half }'
    done
  done
}

echo "kurpalotti-sim, $deals deals a cell, seed $seed, levels: ${levels[*]}"
running=0
for type in $types; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  cells_of "$type" >"$work/cells-$type" &
  running=$((running + 1))
done
wait
cells=$work/cells
for type in $types; do
  [ "$(wc -l <"$work/cells-$type")" -eq $((${#levels[@]} * (${#levels[@]} - 1))) ] ||
    { echo "ratings: the runs of game type $type failed" >&2; exit 1; }
  cat "$work/cells-$type"
done >"$cells"

# The matrix of one game type (or "all": the mean gain over the types).
matrix() {
  awk -v t="$1" -v list="${levels[*]}" '
    BEGIN { k = split(list, L, " ") }
    t == "all" || $1 == t { g[$2, $3] += $4; h[$2, $3] += $5 * $5; n[$2, $3]++ }
    END {
      head = "| one seat at ↓, three at → |"; rule = "|---|"
      for (j = 1; j <= k; j++) { head = head " " L[j] " |"; rule = rule "---|" }
      print head; print rule
      for (i = 1; i <= k; i++) {
        row = "| " L[i] " |"
        for (j = 1; j <= k; j++) {
          if (i == j) { row = row " — |"; continue }
          c = n[L[i], L[j]]
          row = row sprintf(" %+.3f ± %.3f |", g[L[i], L[j]] / c, sqrt(h[L[i], L[j]]) / c)
        }
        print row
      }
    }' "$cells"
}

# The ratings fitted to the cells of one game type, or of all ("all").
ratings() {
  awk -v t="$1" -v list="${levels[*]}" '
    function elo(g,   s) {
      s = 0.5 + g / 3
      s = s < 0.001 ? 0.001 : s > 0.999 ? 0.999 : s
      return 400 * log(s / (1 - s)) / log(10)
    }
    BEGIN { k = split(list, L, " ") }
    t == "all" || $1 == t { d[$2, $3] += elo($4); n[$2, $3]++ }
    END {
      # Every pair is met both ways, as many times: the least-squares ratings (summing to 0)
      # are each level`s mean over the others of (D(A, B) - D(B, A)) / 2.
      for (i = 1; i <= k; i++) {
        r[i] = 0
        for (j = 1; j <= k; j++)
          if (i != j) r[i] += (d[L[i], L[j]] / n[L[i], L[j]] - d[L[j], L[i]] / n[L[j], L[i]]) / 2
        r[i] /= k
      }
      zero = 0
      for (i = 1; i <= k; i++) if (L[i] == "classic" || L[i] == "0") zero = r[i]
      line = "| rating |"; rule = "|---|"; head = "| |"
      for (i = 1; i <= k; i++) {
        head = head " " L[i] " |"; rule = rule "---|"; line = line sprintf(" %+.0f |", r[i] - zero)
      }
      print head; print rule; print line
    }' "$cells"
}

for type in $types all; do
  echo
  if [ "$type" = all ]; then
    echo "All game types (the gains averaged over them):"
  else
    echo "Game type $type:"
  fi
  echo
  matrix "$type"
  echo
  ratings "$type"
done

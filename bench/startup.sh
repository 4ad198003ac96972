#!/usr/bin/env bash
# Time from exec to a visible window under a private Xvfb, for Kurpalotti and for GNOME
# Aisleriot (sol) in the same run, and each program's PSS two seconds after its window shows.
#   bench/startup.sh [RUNS] [KURPALOTTI_BINARY]
# Needs: xvfb xdotool (and aisleriot for the comparison).
set -euo pipefail
runs=${1:-10}
kurpalotti=${2:-$(dirname "$0")/../build/src/shell/kurpalotti}
display=":$((200 + RANDOM % 300))"
scratch=$(mktemp -d)
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
sleep 0.5
export DISPLAY=$display XDG_RUNTIME_DIR=$scratch XDG_CONFIG_HOME=$scratch/config
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

# Milliseconds from exec to the program's first visible window; the PSS in kB 2 s later.
measure() {
  local start end pid window="" pss
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 5000); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.002
  done
  end=$(date +%s%N)
  sleep 2
  pss=$(awk '/^Pss:/ {s += $2} END {print s}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo "$(( (end - start) / 1000000 )) $pss"
}

# The median of the numbers on standard input.
median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

report() {
  local name=$1; shift
  local times=() psses=()
  measure "$@" >/dev/null  # one warm-up run fills the file cache
  for _ in $(seq 1 "$runs"); do
    read -r ms pss < <(measure "$@")
    times+=("$ms"); psses+=("$pss")
  done
  printf '%-12s window %6s ms   PSS %7s kB   (median of %d runs; times: %s)\n' "$name" \
    "$(printf '%s\n' "${times[@]}" | median)" "$(printf '%s\n' "${psses[@]}" | median)" \
    "$runs" "${times[*]}"
}

report kurpalotti "$kurpalotti"
command -v sol >/dev/null || [ -x /usr/games/sol ] && report aisleriot "$(command -v sol || echo /usr/games/sol)"

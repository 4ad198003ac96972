#!/usr/bin/env bash
# The CPU the game uses while it waits for the human: Kurpalotti starts under a private Xvfb at
# Speed 10, plays the deal up to the human's move, and is then left alone for SECONDS. The bare
# Qt window is measured beside it as the floor of an idle Qt program. Budget: 5 ms in 10 s.
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]      (defaults: build/, 10)
# Prints, over the idle span, utime+stime from /proc/PID/stat (whole process, clock ticks, so
# whole 10 ms steps on most kernels), the run time summed over all threads from
# /proc/PID/task/*/schedstat (nanoseconds), and how often the threads were scheduled in (each
# is a wake-up: a timer or a poll shows here even when it costs little CPU). Needs xvfb.
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
span=${2:-10}
kurpalotti=$build/src/shell/kurpalotti
bare=$build/bench/bare_qt_window
command -v Xvfb >/dev/null || { echo "idle_cpu: Xvfb is not installed, idle CPU not measured (apt-get install xvfb)"; exit 0; }
[ -x "$kurpalotti" ] || { echo "idle_cpu: no $kurpalotti; build first" >&2; exit 1; }

scratch=$(mktemp -d)
chmod 700 "$scratch"
# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; kill $xvfb 2>/dev/null; rm -rf "$scratch"; }
trap cleanup EXIT
for _ in $(seq 1 200); do [ -s "$scratch/display" ] && break; sleep 0.05; done
[ -s "$scratch/display" ] || { echo "idle_cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")" XDG_RUNTIME_DIR=$scratch XDG_CONFIG_HOME=$scratch/config NO_AT_BRIDGE=1
export XDG_STATE_HOME=$scratch/state
mkdir -p "$XDG_CONFIG_HOME/Kurpalotti"
printf '[Settings]\nSpeed=10\nDebug=False\n' >"$XDG_CONFIG_HOME/Kurpalotti/Kurpalotti.conf"
tick_ms=$(awk -v t="$(getconf CLK_TCK)" 'BEGIN {print 1000 / t}')

# True while the process runs (an ended child stays a zombie until waited for).
alive() { [ -r "/proc/$1/stat" ] && [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f1)" != Z ]; }
# utime+stime of the whole process in clock ticks.
ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
# Run nanoseconds and times scheduled in, summed over the process's threads.
sched() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1; n += $3} END {print ns + 0, n + 0}'; }

# Waits until the process has used under 1 ms of CPU in a whole second (at least 3 s after the
# start, at most 60 s), then prints: ms (ticks), ms (threads' run time), wake-ups, over the span.
idle() {
  local pid=$1 waited=0 before after t0 t1 n0 n1 s0 s1
  sleep 3
  before=$(sched "$pid" | cut -d' ' -f1)
  while :; do
    sleep 1; waited=$((waited + 1))
    after=$(sched "$pid" | cut -d' ' -f1)
    [ $((after - before)) -lt 1000000 ] && break
    before=$after
    if [ $waited -ge 57 ]; then echo "never settled"; return; fi
  done
  alive "$pid" || { echo "ended before it waited for input"; return; }
  t0=$(ticks "$pid"); read -r s0 n0 < <(sched "$pid")
  sleep "$span"
  alive "$pid" || { echo "ended before the span was over"; return; }
  t1=$(ticks "$pid"); read -r s1 n1 < <(sched "$pid")
  awk -v t=$((t1 - t0)) -v ms="$tick_ms" -v s=$((s1 - s0)) -v n=$((n1 - n0)) -v w=$((3 + waited)) \
    'BEGIN {printf "%g ms (utime+stime)   %.3f ms (threads run time)   %d wake-ups   (settled after %d s)\n", t * ms, s / 1e6, n, w}'
}

echo "idle CPU over $span s under Xvfb, once the program waits for input"
"$kurpalotti" >"$scratch/kurpalotti.log" 2>&1 &
pids+=($!)
printf '  %-11s %s\n' kurpalotti "$(idle "${pids[-1]}")"
if [ -x "$bare" ]; then
  "$bare" >/dev/null 2>&1 &
  pids+=($!)
  printf '  %-11s %s\n' bare_qt "$(idle "${pids[-1]}")"
else
  echo "  bare_qt     skipped: no $bare"
fi

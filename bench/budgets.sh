#!/usr/bin/env bash
# Every performance budget measured in one run, each figure printed beside its budget:
#   start-up and memory against Aisleriot and a bare Qt window   bench/startup.sh
#   CPU while the game waits for the human                       bench/idle_cpu.sh
#   the wall time of a deal against its pauses                   deal_pause_bench
#   the simulator's turns and deals per second                   bench/sim_rate.sh, deals_bench
#   redraws of the largest piles                                 redraw_bench
#   a frame of cards gliding across the table                    glide_bench
#   the saved game read and put back, and the saves               saved_game_bench
#   bench/budgets.sh [BUILD_DIR]      (a Release build with Qt and Google Benchmark; default build/)
# Parts whose tools are missing (xvfb, x11-utils, aisleriot, Google Benchmark) say so and are
# skipped. On a busy machine every figure is a median; the load is printed at the start and end.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
scratch=$(mktemp -d)
chmod 700 "$scratch"
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR=$scratch

qt=$(qtpaths6 --qt-version 2>/dev/null || dpkg-query -W -f '${Version}' libqt6core6 2>/dev/null || echo unknown)
echo "date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), $(awk '/MemTotal/ {printf "%.1f GB", $2 / 1048576}' /proc/meminfo), kernel $(uname -r), Qt $qt"
echo "load:    $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min) at the start"
echo

section() { echo; echo "== $*"; }
bench_median() {  # A Google Benchmark program's medians over 5 repetitions.
  "$@" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>&1 |
    grep -E '^(Benchmark|-+$|.*_median)' | grep -v '^-'
}

section "start-up and memory (budget: 0.5 × Aisleriot's time, 0.7 × its PSS)"
bash "$here/startup.sh" 11 "$build"

section "CPU while waiting for the human (budget: 5 ms in 10 s)"
bash "$here/idle_cpu.sh" "$build" 10

section "a deal's wall time against its pauses (budget: within 3 %)"
if [ -x "$build/bench/deal_pause_bench" ]; then
  echo "offscreen:"
  QT_QPA_PLATFORM=offscreen "$build/bench/deal_pause_bench" 7
  if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 1 200); do [ -s "$scratch/display" ] && break; sleep 0.05; done
    echo "under Xvfb (xcb, as the program runs):"
    DISPLAY=":$(head -n 1 "$scratch/display")" QT_QPA_PLATFORM=xcb "$build/bench/deal_pause_bench" 7
    kill $xvfb; xvfb=""
  else
    echo "Xvfb is not installed: the deal under X not measured"
  fi
else
  echo "no $build/bench/deal_pause_bench (needs Qt and Google Benchmark in the build)"
fi

section "simulator (no budget: the figures)"
bash "$here/sim_rate.sh" "$build" 5
if [ -x "$build/bench/deals_bench" ]; then
  echo "deals_bench (1000 deals per iteration), median of 5 repetitions:"
  bench_median "$build/bench/deals_bench"
fi

section "redraw of the largest piles, offscreen (budget: 0.5 ms for the 52-card Deck)"
if [ -x "$build/bench/redraw_bench" ]; then
  echo "median of 5 repetitions:"
  QT_QPA_PLATFORM=offscreen bench_median "$build/bench/redraw_bench"
else
  echo "no $build/bench/redraw_bench (needs Qt and Google Benchmark in the build)"
fi

section "a frame of a glide, offscreen (budget: 8 ms of CPU at 1920 x 1080)"
if [ -x "$build/bench/glide_bench" ]; then
  echo "median of 5 repetitions:"
  QT_QPA_PLATFORM=offscreen bench_median "$build/bench/glide_bench"
else
  echo "no $build/bench/glide_bench (needs Qt and Google Benchmark in the build)"
fi

section "the saved game read and put back, the saves (no budget: the start reads it after the window shows)"
if [ -x "$build/bench/saved_game_bench" ]; then
  echo "median of 5 repetitions:"
  bench_median "$build/bench/saved_game_bench"
else
  echo "no $build/bench/saved_game_bench (needs Qt and Google Benchmark in the build)"
fi
echo
echo "load:    $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min) at the end"

#!/usr/bin/env bash
# Start-up side by side: the time from exec to a visible window under a private Xvfb, and the
# program's memory two seconds after its window shows, for Kurpalotti, GNOME Aisleriot (sol) and
# a bare Qt window of the table's size. The programs take turns in every round, so a change in
# the machine's load falls on all three alike; the figures are medians over the rounds.
#   bench/startup.sh [RUNS] [BUILD_DIR]      (defaults: 11 rounds, build/)
# Budget: Kurpalotti within 0.5 × Aisleriot's time and 0.7 × its PSS.
#
# The window is seen by the X server's own MapNotify event on the root window (xev listens the
# whole run), so nothing polls while the program starts. Being connected throughout, xev also
# keeps the server from resetting between programs, as on a desktop: GTK then finds the GL
# visuals it stored on the root window at its first start and does not load the GL stack again
# (that first start, with the GL stack loaded and twice the memory, falls in the warm-up round). Beside the time: the CPU the program's
# threads had used when its window mapped (schedstat), which the machine's load does not inflate.
# Memory from /proc/PID/smaps_rollup: PSS, the budget's measure, and beside it RSS and USS
# (private pages). A library page shared with another running process counts in PSS only in
# part, so other Qt or GTK programs running at the time lower PSS, never RSS.
# Kurpalotti starts as a player's next start does, on a saved game (read once the window shows):
# a first run before the rounds plays to the human's move and keeps it, and every measured start
# resumes it; the script checks that none of them replaced it. In the same rounds it also starts
# on an empty state folder (kurpalotti_fresh: a new game), so that what the saved game costs is
# seen against the same load. Every program is started through env, which execs it in place.
# The programs find a session bus of the run's own, as on a desktop: Qt's accessibility bridge
# asks it whether a screen reader is about when the first widget changes, and without one D-Bus
# starts a bus through dbus-launch at every start, 20 to 40 ms on the window's thread (the bare
# window asks only after its window has mapped). STARTUP_BUS=none measures that case instead.
# Needs xvfb and x11-utils (xev, xprop); aisleriot for the comparison (skipped when missing);
# dbus-daemon for the session bus (without it the programs start without one, and it is said).
set -euo pipefail
runs=${1:-11}
build=${2:-$(dirname "$0")/../build}
kurpalotti=$build/src/shell/kurpalotti
bare=$build/bench/bare_qt_window
sol=$(command -v sol || { [ -x /usr/games/sol ] && echo /usr/games/sol; } || true)

for tool in Xvfb xev xprop stdbuf; do
  command -v "$tool" >/dev/null ||
    { echo "startup: $tool is not installed, start-up not measured (apt-get install xvfb x11-utils)"; exit 0; }
done
[ -x "$kurpalotti" ] || { echo "startup: no $kurpalotti; build first" >&2; exit 1; }
names=(kurpalotti kurpalotti_fresh) programs=("$kurpalotti" "$kurpalotti")
if [ -x "$bare" ]; then names+=(bare_qt); programs+=("$bare")
else echo "startup: no $bare (built with Qt and Google Benchmark), bare Qt window skipped"; fi
if [ -n "$sol" ]; then names+=(aisleriot); programs+=("$sol")
else echo "startup: sol is not installed (apt-get install aisleriot), Aisleriot skipped"; fi

scratch=$(mktemp -d)
chmod 700 "$scratch"
# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
bus=""
trap 'kill ${XEV_PID:-} $xvfb $bus 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 1 200); do [ -s "$scratch/display" ] && break; sleep 0.05; done
[ -s "$scratch/display" ] || { echo "startup: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")" XDG_RUNTIME_DIR=$scratch
export XDG_CONFIG_HOME=$scratch/config GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
unset DBUS_SESSION_BUS_ADDRESS
if [ "${STARTUP_BUS:-}" = none ]; then
  bus_said="no session bus (STARTUP_BUS=none)"
elif command -v dbus-daemon >/dev/null; then
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$scratch/bus" >/dev/null 2>&1 &
  bus=$!
  for _ in $(seq 1 100); do [ -s "$scratch/bus" ] && break; sleep 0.05; done
  [ -s "$scratch/bus" ] || { echo "startup: the session bus did not start" >&2; exit 1; }
  export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$scratch/bus")
  bus_said="a session bus of the run's own"
else
  bus_said="no session bus (dbus-daemon is not installed)"
fi
export XDG_STATE_HOME=$scratch/state
mkdir -p "$XDG_CONFIG_HOME/Kurpalotti"
printf '[Settings]\nSpeed=10\n' >"$XDG_CONFIG_HOME/Kurpalotti/Kurpalotti.conf"
saved=$XDG_STATE_HOME/Kurpalotti/game.json

# Every window mapped on the screen, as the server reports it, one event per line pair.
coproc XEV { exec stdbuf -oL xev -root -event substructure 2>/dev/null; }
sleep 0.5

now() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }  # microseconds, without a process
# True while the process runs (an ended child stays a zombie until waited for).
alive() { [ -r "/proc/$1/stat" ] && [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f1)" != Z ]; }
# CPU milliseconds the process's threads have run so far (schedstat counts nanoseconds).
cpu_ms() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d", ns / 1e6}'; }

# Milliseconds from exec to the program's first mapped window (not a menu or tooltip) and the
# CPU milliseconds it had used then; its PSS, RSS and USS in kB 2 s later.
measure() {
  local start end="" pid line window="" cpu=NA memory owner
  while read -r -t 0.2 line <&"${XEV[0]}"; do :; done  # what the last program left behind
  start=$(now)
  "$@" >/dev/null 2>&1 &
  pid=$!
  while :; do
    if ! read -r -t 1 line <&"${XEV[0]}"; then
      # A second without events: give up once the program has ended or 30 s have gone by.
      alive "$pid" && [ $(( $(now) - start )) -lt 30000000 ] || break
      continue
    fi
    [[ $line == MapNotify* ]] || continue
    end=$(now); cpu=$(cpu_ms "$pid")
    read -r line <&"${XEV[0]}"
    [[ $line == *"override NO"* ]] || continue
    window=${line#*window }; window=${window%%,*}
    break
  done
  sleep 2
  memory=$(awk '/^Pss:/ {p = $2} /^Rss:/ {r = $2} /^Private_(Clean|Dirty):/ {u += $2}
                END {print p + 0, r + 0, u + 0}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0 0 0)
  owner=$( [ -n "$window" ] && xprop -id "$window" _NET_WM_PID 2>/dev/null | awk '{print $NF}' ) || true
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  local program=${*: -1}
  if [ -z "$window" ]; then echo "startup: $program showed no window" >&2; echo "NA NA NA NA NA"; return; fi
  [ "$owner" = "$pid" ] || echo "startup: window $window of $program belongs to pid ${owner:-?}, not $pid" >&2
  echo "$(( (end - start) / 1000 )) $cpu $memory"
}

# The median of the numbers on standard input.
median() { sort -n | awk 'NF {a[++n] = $1} END {if (!n) print "NA"; else print (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2}'; }

# The saved game every measured start of Kurpalotti resumes: kept at the human's move. The game
# is kept after every move, the computer seats' too, so the first run goes on until the file has
# stayed the same for a second and a half: the table then waits for the human.
"$kurpalotti" >/dev/null 2>&1 &
first=$!
for _ in $(seq 1 600); do [ -s "$saved" ] && break; sleep 0.05; done
last="" still=0
for _ in $(seq 1 120); do
  now_kept=$(sha1sum <"$saved" 2>/dev/null || true)
  if [ -n "$now_kept" ] && [ "$now_kept" = "$last" ]; then still=$((still + 1)); else still=0; fi
  [ "$still" -ge 3 ] && break
  last=$now_kept
  sleep 0.5
done
kill "$first" 2>/dev/null || true; wait "$first" 2>/dev/null || true
[ -s "$saved" ] || { echo "startup: the first run kept no game in $saved" >&2; exit 1; }
kept=$(sha1sum <"$saved")

# The state folder each start sees: the fresh one is emptied before every start.
fresh=$scratch/fresh-state
start() {
  local n=${names[$1]} state=$XDG_STATE_HOME
  if [ "$n" = kurpalotti_fresh ]; then rm -rf "$fresh"; state=$fresh; fi
  measure env XDG_STATE_HOME="$state" "${programs[$1]}"
}

declare -A times cpus psses rsses usses
for i in "${!programs[@]}"; do start "$i" >/dev/null; done  # warm the file cache
for round in $(seq 1 "$runs"); do
  for i in "${!programs[@]}"; do
    read -r ms cpu pss rss uss < <(start "$i")
    [ "$ms" = NA ] && continue
    n=${names[$i]}
    times[$n]+="$ms "; cpus[$n]+="$cpu "; psses[$n]+="$pss "; rsses[$n]+="$rss "; usses[$n]+="$uss "
  done
done

[ "$(sha1sum <"$saved")" = "$kept" ] ||
  echo "startup: a start of kurpalotti replaced the saved game instead of resuming it" >&2

declare -A mt mc mp mr mu
echo "start-up under Xvfb, median of $runs rounds (the programs take turns in each round), $bus_said;"
echo "  kurpalotti resumes a saved game of $(stat -c %s "$saved") bytes at every start;"
echo "  kurpalotti_fresh starts on an empty state folder (a new game)"
for name in "${names[@]}"; do
  mt[$name]=$(printf '%s\n' ${times[$name]:-} | median)
  mc[$name]=$(printf '%s\n' ${cpus[$name]:-} | median)
  mp[$name]=$(printf '%s\n' ${psses[$name]:-} | median)
  mr[$name]=$(printf '%s\n' ${rsses[$name]:-} | median)
  mu[$name]=$(printf '%s\n' ${usses[$name]:-} | median)
  printf '  %-10s window %5s ms (CPU %4s ms)   PSS %6s kB   RSS %6s kB   USS %6s kB   times: %s\n' \
    "$name" "${mt[$name]}" "${mc[$name]}" "${mp[$name]}" "${mr[$name]}" "${mu[$name]}" "${times[$name]:-}"
done

# a / b to three places; the verdict compares the exact quotient, never the rounded one.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "NA" || b == "NA" || b == 0) print "NA"; else printf "%.3f", a / b}'; }
verdict() { awk -v a="$1" -v b="$2" -v limit="$3" 'BEGIN {print (a != "NA" && b != "NA" && b > 0 && a <= limit * b) ? "pass" : "FAIL"}'; }
k=kurpalotti
if [ -n "${mt[aisleriot]:-}" ]; then
  a=aisleriot
  printf '  kurpalotti / aisleriot: time %s× (budget 0.5×: %s), PSS %s× (budget 0.7×: %s); CPU %s×, RSS %s×, USS %s×\n' \
    "$(ratio "${mt[$k]}" "${mt[$a]}")" "$(verdict "${mt[$k]}" "${mt[$a]}" 0.5)" \
    "$(ratio "${mp[$k]}" "${mp[$a]}")" "$(verdict "${mp[$k]}" "${mp[$a]}" 0.7)" \
    "$(ratio "${mc[$k]}" "${mc[$a]}")" "$(ratio "${mr[$k]}" "${mr[$a]}")" "$(ratio "${mu[$k]}" "${mu[$a]}")"
fi
if [ -n "${mt[aisleriot]:-}" ] && [ -n "${mt[kurpalotti_fresh]:-}" ]; then
  f=kurpalotti_fresh
  printf '  kurpalotti_fresh / aisleriot: time %s× (budget 0.5×: %s), PSS %s×, CPU %s×\n' \
    "$(ratio "${mt[$f]}" "${mt[$a]}")" "$(verdict "${mt[$f]}" "${mt[$a]}" 0.5)" \
    "$(ratio "${mp[$f]}" "${mp[$a]}")" "$(ratio "${mc[$f]}" "${mc[$a]}")"
fi
if [ -n "${mt[kurpalotti_fresh]:-}" ]; then
  f=kurpalotti_fresh
  printf '  kurpalotti resuming / starting afresh: time %s×, CPU %s×, PSS %s×\n' \
    "$(ratio "${mt[$k]}" "${mt[$f]}")" "$(ratio "${mc[$k]}" "${mc[$f]}")" "$(ratio "${mp[$k]}" "${mp[$f]}")"
fi
if [ -n "${mt[bare_qt]:-}" ]; then
  b=bare_qt
  printf '  kurpalotti / bare Qt window: time %s×, CPU %s×, PSS %s×, RSS %s×, USS %s×\n' \
    "$(ratio "${mt[$k]}" "${mt[$b]}")" "$(ratio "${mc[$k]}" "${mc[$b]}")" "$(ratio "${mp[$k]}" "${mp[$b]}")" \
    "$(ratio "${mr[$k]}" "${mr[$b]}")" "$(ratio "${mu[$k]}" "${mu[$b]}")"
fi

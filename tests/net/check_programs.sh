#!/usr/bin/env bash
# The network game's two programs as a player runs them: kurpalotti-server on a free loopback
# port, and bots that make a table, join it, play their deals and print their scores; a bot with
# a wrong code fails with the reason; the server ends with status 0 on SIGTERM and on SIGINT.
#   check_programs.sh SERVER BOT
set -uo pipefail
server=$1
bot=$2
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a server; sets $port and $spid.
start_server() {
  "$server" --listen 127.0.0.1:0 --deal-pause 0 --think 2000 >"$work/server.out" 2>&1 &
  spid=$!
  pids+=("$spid")
  for _ in $(seq 100); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.out")
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  fail "the server did not say where it listens: $(cat "$work/server.out")"
  return 1
}

# Stops the server with the signal and checks that it ends with status 0.
stop_server() {
  kill -"$1" "$spid"
  local status=0
  timeout 10 tail --pid="$spid" -f /dev/null || fail "the server did not end after SIG$1"
  wait "$spid" || status=$?
  [ "$status" -eq 0 ] || fail "the server ended with status $status after SIG$1"
}

start_server || exit 1
for joined in 2 3 4; do
  for type in 0 1 2; do
    table="t$joined-$type"
    bpids=()
    for i in $(seq "$joined"); do
      timeout 60 "$bot" --connect "127.0.0.1:$port" --table "$table" --code c --seats-open "$joined" \
        --level "$((i % 2))" --deals 3 --game-type "$type" >"$work/$table.$i.out" 2>"$work/$table.$i.err" &
      bpids+=($!)
    done
    for i in $(seq "$joined"); do
      wait "${bpids[$((i - 1))]}" || fail "$table: bot $i failed: $(cat "$work/$table.$i.err")"
    done
    seats=$(cat "$work/$table".*.out | sed -n 's/^{"seat": \([0-3]\), "deals": 3, "scores": \[.*\]}$/\1/p' | sort | tr -d '\n')
    expected=$(seq 0 $((joined - 1)) | tr -d '\n')
    [ "$seats" = "$expected" ] || fail "$table: seats $seats, not $expected: $(cat "$work/$table".*.out)"
    scores=$(sed -n 's/.*"scores": \(\[.*\]\)}$/\1/p' "$work/$table".*.out | sort -u | wc -l)
    [ "$scores" -eq 1 ] || fail "$table: the bots disagree on the scores"
  done
done

# A wrong code is refused: the bot fails and says why.
timeout 30 "$bot" --connect "127.0.0.1:$port" --table held --code right --seats-open 2 --level 0 \
  --deals 1 >/dev/null 2>&1 &
holder=$!
pids+=("$holder")
sleep 0.5
status=0
timeout 30 "$bot" --connect "127.0.0.1:$port" --table held --code wrong --seats-open 2 --level 0 \
  --deals 1 >"$work/wrong.out" 2>"$work/wrong.err" || status=$?
[ "$status" -ne 0 ] || fail "a bot with a wrong code succeeded"
grep -q "wrong code" "$work/wrong.err" || fail "no reason for the refusal: $(cat "$work/wrong.err")"
stop_server TERM

# A lost server ends the bot with a reason; SIGINT ends the server with status 0 too.
start_server || exit 1
timeout 30 "$bot" --connect "127.0.0.1:$port" --table alone --code c --seats-open 2 --level 0 \
  --deals 1 >/dev/null 2>"$work/lost.err" &
lost=$!
sleep 0.5
stop_server INT
status=0
wait "$lost" || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "a bot whose server ended returned $status"
[ -s "$work/lost.err" ] || fail "a bot whose server ended gave no reason"

# No server at all.
status=0
timeout 30 "$bot" --connect 127.0.0.1:1 --table x --code c --seats-open 1 --level 0 --deals 1 \
  2>"$work/none.err" || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "a bot with no server returned $status"

[ "$failures" -eq 0 ] && echo "server and bots: all checks passed"
exit "$failures"

#!/bin/sh
# The program under a real accessibility bus, as a screen reader meets it: in Xvfb with a
# session bus and AT-SPI's own bus and registry, atspi_play.py plays a whole deal in each
# language through AT-SPI alone (the hand read by name, cards selected and the button pressed by
# their actions) and prints what it heard.
#
#   atspi_play.sh PROGRAM
#
# Run by hand: KURPALOTTI_ATSPI=1 ctest -R AtSpi. Exit status 0 passes, 77 skips (not asked for,
# or AT-SPI's tools are not installed: python3-pyatspi, at-spi2-core, dbus-x11 and xvfb),
# anything else fails.
set -u

# A display number of this run's own to start looking from: two runs that start together (a
# suite's parallel tests, another build's suite) would otherwise both take the first free one,
# and the second server would fail to start.
display_number() {
    echo $((100 + $$ % 800))
}
program=${1:?usage: atspi_play.sh PROGRAM}
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher

if [ "${2:-}" = --inside ]; then
    # Inside the X server and the session bus.
    language=$3
    work=$4
    "$launcher" --launch-immediately >/dev/null 2>&1 &
    bus=$!
    sleep 1
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/output.txt" 2>&1 &
    pid=$!
    /usr/bin/python3 "$here/atspi_play.py" 150
    status=$?
    kill "$pid" "$bus" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ "$status" = 0 ] || { echo "--- program output ($language):"; cat "$work/output.txt"; }
    exit "$status"
fi

# A look, asked for by name: a reader's calls wait on the window, and on a machine busy with a
# whole suite the deal may not end in the script's time.
[ "${KURPALOTTI_ATSPI:-}" = 1 ] || { echo "SKIP: set KURPALOTTI_ATSPI=1 to play through AT-SPI"; exit 77; }
for tool in xvfb-run dbus-run-session "$launcher"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }

for language in 0 1; do
    work=$(mktemp -d)
    mkdir -p "$work/config/Kurpalotti" "$work/runtime"
    chmod 700 "$work/runtime"
    printf '[Settings]\nSpeed=10\nLanguage=%s\n' "$language" >"$work/config/Kurpalotti/Kurpalotti.conf"
    echo "== language $language"
    XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/runtime \
        QT_QPA_PLATFORM=xcb xvfb-run -a -n "$(display_number)" -s "-screen 0 1024x768x24" \
        dbus-run-session -- sh "$0" "$program" --inside "$language" "$work" >"$work/run.txt" 2>&1
    status=$?
    grep -v 'Failed to set fd limit' "$work/run.txt"
    rm -rf "$work"
    [ "$status" = 0 ] || exit 1
done

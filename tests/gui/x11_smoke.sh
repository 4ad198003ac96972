#!/bin/sh
# The program in a real X server: it opens one window named Kurpalotti with the table's fixed
# width, deals and plays up to the human's move at the fastest speed, is still running
# afterwards, having printed nothing fatal, and comes to the front when started a second time. Where xwd is installed, the screen must also show the
# green table with the human's cards face up.
#
#   x11_smoke.sh PROGRAM DESKTOP_ENTRY
#
# Exit status 0 passes, 77 skips (no X server tools), anything else fails.
set -u

# A display number of this run's own to start looking from: two runs that start together (a
# suite's parallel tests, another build's suite) would otherwise both take the first free one,
# and the second server would fail to start.
display_number() {
    echo $((100 + ($$ + 97 * ${1:-0}) % 800))
}

# Field n (from 0) of an XWD file's header: big-endian 32-bit words.
xwd_field() {
    od -An -v -tu1 -j $(($2 * 4)) -N 4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'
}

# The screen as xwd took it: the table's green must cover most of the window, and the human's
# card faces (near white) must show in the lower part of the table, between the menu bar and the
# status bar. Pixels of 24 or 32 bits, least significant byte first, are read; other servers
# skip this (status 0). Status 1 when the picture is not there yet; $picture tells the counts.
check_picture() {
    header=$(xwd_field "$1" 0)
    width=$(xwd_field "$1" 4)
    byte_order=$(xwd_field "$1" 7)
    bits=$(xwd_field "$1" 11)
    line=$(xwd_field "$1" 12)
    colours=$(xwd_field "$1" 19)
    if [ "$byte_order" != 0 ] || { [ "$bits" != 32 ] && [ "$bits" != 24 ]; }; then
        picture="screen pixels of $bits bits, byte order $byte_order: picture check skipped"
        return 0
    fi
    counts=$(tail -c +$((header + colours * 12 + 1)) "$1" | od -An -v -tu1 -w"$line" |
        awk -v width="$width" -v size=$((bits / 8)) -v left="$window_x" -v top="$window_y" \
            -v bottom=$((window_y + window_height)) '
            {
                y = NR - 1
                for (x = 0; x < width; x++) {
                    b = $(x * size + 1); g = $(x * size + 2); r = $(x * size + 3)
                    if (r == 0 && g == 128 && b == 0) green++
                    else if (r > 230 && g > 230 && b > 230 && x >= left + 89 && x < left + 480 &&
                             y >= top + 300 && y < bottom - 30) white++
                }
            }
            END { print green + 0, white + 0 }')
    green=${counts% *}
    white=${counts#* }
    picture="table green pixels: $green, near white pixels in the hand: $white"
    [ "$green" -gt 100000 ] && [ "$white" -gt 5000 ]
}

if [ "${1:-}" = --inside ]; then
    # Inside the X server that xvfb-run started.
    program=$2
    work=$3
    desktop_entry=$4
    "$program" >"$work/output.txt" 2>&1 &
    pid=$!
    fail() {
        echo "FAIL: $*"
        echo "--- program output:"
        cat "$work/output.txt"
        kill "$pid" 2>/dev/null
        exit 1
    }

    # The window, within 40 seconds: the one of the program's class (Qt also makes a hidden
    # 1 x 1 window of the same name). Its line ends in WIDTHxHEIGHT+X+Y and +ABSX+ABSY.
    tries=0
    until line=$(xwininfo -root -tree 2>/dev/null | grep '"Kurpalotti": ("kurpalotti"'); do
        if ! kill -0 "$pid" 2>/dev/null; then
            # The server this run was given is not the one it reaches (another run's server on
            # the same number): the outer part tries another number.
            grep -q 'could not connect to display' "$work/output.txt" && exit 3
            fail "the program ended before showing its window"
        fi
        tries=$((tries + 1))
        [ "$tries" -lt 400 ] || fail "no window named Kurpalotti after 40 seconds"
        sleep 0.1
    done
    size=$(echo "$line" | awk '{ print $(NF - 1) }')
    place=$(echo "$line" | awk '{ print $NF }')
    window_width=${size%%x*}
    window_height=$(echo "$size" | sed 's/^[0-9]*x\([0-9]*\).*/\1/')
    window_x=$(echo "$place" | sed 's/^[+-]\([0-9]*\)[+-].*/\1/')
    window_y=$(echo "$place" | sed 's/^[+-][0-9]*[+-]\([0-9]*\)$/\1/')
    [ "$window_width" = 569 ] || fail "the window is $window_width pixels wide, not 569"

    # An ordinary application window: of the normal type, owned by no other window, with the
    # game's icon, and of the class its desktop entry names, so that the desktop groups it under
    # the game's launcher. The icon is set once the window is on the screen, so it is given up
    # to two seconds to come.
    id=$(echo "$line" | awk '{ print $1 }')
    tries=0
    while :; do
        props=$(xprop -id "$id" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR WM_CLASS _NET_WM_ICON 2>&1 | head -n 4)
        echo "$props" | grep -q '_NET_WM_ICON(CARDINAL) = ' && break
        tries=$((tries + 1))
        [ "$tries" -lt 20 ] || break
        sleep 0.1
    done
    echo "$props" | grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL' ||
        fail "the window is not of the normal type: $props"
    echo "$props" | grep -q 'WM_TRANSIENT_FOR:  not found' || fail "the window has an owner: $props"
    echo "$props" | grep -q '_NET_WM_ICON(CARDINAL) = ' || fail "the window has no icon: $props"
    wm_class=$(echo "$props" | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
    entry_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
    [ -n "$wm_class" ] && [ "$wm_class" = "$entry_class" ] ||
        fail "the window's class \"$wm_class\" is not the desktop entry's \"$entry_class\""
    echo "window: normal type, no owner, an icon, class $wm_class as in the desktop entry"

    # At Speed 10 the deal and the computer's opening turns take about two seconds; on a machine
    # busy with other work they may take longer, so after four seconds the screen is looked at
    # every half second for up to 30 seconds more.
    sleep 4
    if command -v xwd >/dev/null 2>&1; then
        tries=0
        picture="no screenshot could be taken"
        until xwd -root -silent >"$work/screen.xwd" 2>/dev/null && [ -s "$work/screen.xwd" ] &&
            check_picture "$work/screen.xwd"; do
            kill -0 "$pid" 2>/dev/null || fail "the program ended during the first deal"
            tries=$((tries + 1))
            [ "$tries" -lt 60 ] || fail "no table with the human's cards after 30 seconds ($picture)"
            sleep 0.5
        done
        echo "$picture"
    else
        echo "xwd is not installed: picture check skipped"
    fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended during the first deal"
    # A second start while the game runs: it ends at once with status 0 and brings the game's
    # window above the one that covers it. Children of the root window are listed top first.
    if command -v xmessage >/dev/null 2>&1; then
        xmessage -geometry 800x600+0+0 "peittää pöydän" &
        cover=$!
        tries=0
        until xwininfo -root -children 2>/dev/null | grep -q '"xmessage"'; do
            tries=$((tries + 1))
            [ "$tries" -lt 100 ] || fail "the covering window did not appear"
            sleep 0.1
        done
        top_window() { xwininfo -root -children | grep -E '"(Kurpalotti|xmessage)": \("(kurpalotti|xmessage)"' | head -n 1; }
        top_window | grep -q xmessage || fail "the covering window is not on top"
        timeout 30 "$program" >"$work/second.txt" 2>&1
        status=$?
        [ "$status" = 0 ] || fail "the second start ended with status $status"
        tries=0
        until top_window | grep -q Kurpalotti; do
            tries=$((tries + 1))
            [ "$tries" -lt 100 ] || fail "the second start did not bring the game to the front"
            sleep 0.1
        done
        kill -0 "$pid" 2>/dev/null || fail "the game ended when it was started again"
        kill "$cover" 2>/dev/null
        echo "second start: ended with status 0, the game's window came to the front"
    else
        echo "xmessage is not installed: second start check skipped"
    fi

    kill "$pid"
    wait "$pid" 2>/dev/null
    if grep -Eiq 'fatal|critical|abort|broken invariant|segmentation|cannot|could not' \
        "$work/output.txt"; then
        fail "the program reported a problem"
    fi
    echo "PASS: window shown, program alive after the first deal"
    exit 0
fi

program=${1:?usage: x11_smoke.sh PROGRAM DESKTOP_ENTRY}
desktop_entry=${2:?usage: x11_smoke.sh PROGRAM DESKTOP_ENTRY}
for tool in xvfb-run xwininfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/Kurpalotti" "$work/runtime"
chmod 700 "$work/runtime"
printf '[Settings]\nSpeed=10\n' >"$work/config/Kurpalotti/Kurpalotti.conf"

for attempt in 0 1 2; do
    XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/runtime \
        QT_QPA_PLATFORM=xcb xvfb-run -a -n "$(display_number "$attempt")" \
        -s "-screen 0 800x600x24 -br" sh "$0" --inside "$program" "$work" "$desktop_entry"
    status=$?
    [ "$status" = 3 ] || exit "$status"
    echo "the program could not reach its X server; again on another display number"
done
exit 1

#!/usr/bin/env bash
# Opens the game in a real X window (Xvfb), clicks the demo's button with xdotool and checks
# that its handler ran; resizes the window to landscape and clicks where the letterboxed button
# is drawn then; types into the name field; presses Escape; checks that an idle window stops
# drawing. Skipped (exit 77) where Xvfb cannot start.
set -u
TALOM="$1"
source "$(dirname "$0")/xvfb.sh"
need_window_tools

if ! start_xvfb "$tmp"; then
    echo "SKIP: Xvfb cannot start here"
    exit 77
fi

SDL_AUDIODRIVER=dummy "$TALOM" --scene engine-demo --debug --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err" &
game=$!
wait_for_window '^Talom' game

wait_for() { # wait_for PATTERN: the game printed it within 10 s
    for _ in $(seq 100); do grep -q "$1" "$tmp/out" && return 0; sleep 0.1; done
    return 1
}
clicks() { grep -c "button clicked" "$tmp/out"; }

# 540 x 960: the button (canvas 300, 760) is drawn at window point (150, 580).
sleep 0.5
xdotool mousemove --window "$wid" 150 580 click 1
wait_for "button clicked 1" || fail "a click on the button did not reach its handler"

# Landscape 960 x 540: the canvas is scaled by 540 / 1920 and centred, so the button is at
# x = (960 - 1080 * 0.28125) / 2 + 300 * 0.28125 = 412, y = (1920 - 760) * 0.28125 = 326.
xdotool windowsize "$wid" 960 540
for _ in $(seq 50); do
    xdotool getwindowgeometry "$wid" | grep -q "Geometry: 960x540" && break
    sleep 0.1
done
sleep 0.5
xdotool mousemove --window "$wid" 150 326 click 1 # the letterbox bar beside the canvas
sleep 0.5
[ "$(clicks)" = 1 ] || fail "a click on the letterbox bar pressed the button"
xdotool mousemove --window "$wid" 412 326 click 1
wait_for "button clicked 2" || fail "after the resize the click did not land on the button"

# The name field (canvas 540, 600 -> window 480, 371) takes the keyboard once tapped; Return submits.
xdotool mousemove --window "$wid" 480 371 click 1
sleep 0.5
xdotool type --window "$wid" --delay 50 "Zed"
xdotool key --window "$wid" Return
wait_for "name submitted: Zed" || fail "typing into the tapped name field did not arrive"
xdotool key --window "$wid" Escape
wait_for "back key" || fail "Escape did not reach the game as the back key"
xdotool mousemove --window "$wid" 600 500 # off the widgets

# Idle: once the demo's ripple has settled, the frame count in the title stops growing
# (one wake a second at most).
settled=""
for _ in $(seq 15); do
    a="$(xdotool getwindowname "$wid" | grep -o '[0-9]\+ frames' | grep -o '[0-9]\+')"
    sleep 2
    b="$(xdotool getwindowname "$wid" | grep -o '[0-9]\+ frames' | grep -o '[0-9]\+')"
    if [ -n "$a" ] && [ -n "$b" ] && [ $((b - a)) -le 3 ]; then settled=yes; break; fi
done
[ -n "$settled" ] || fail "the idle window kept drawing (frames $a -> $b in 2 s)"

kill -0 "$game" 2>/dev/null || fail "the game died"
echo "PASS: clicks landed where drawn at 540x960 and 960x540, text and Escape arrived; idle frames $a -> $b over 2 s"

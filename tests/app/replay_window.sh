#!/usr/bin/env bash
# A bot session is recorded headless, then `talom --replay` shows it in a real X window
# (Xvfb): 6 plays it at 16x to its end, where every save came out as recorded; Escape closes
# the window and the game exits 0. Skipped (exit 77) where Xvfb cannot start.
set -u
TALOM="$1"
source "$(dirname "$0")/xvfb.sh"
need_window_tools

"$TALOM" --autoplay --headless --seed 4 --actions 30 --data-dir "$tmp/data" >"$tmp/bot" 2>&1 ||
    { cat "$tmp/bot"; fail "the bot's session failed"; }
replay="$(sed -n 's/^replay: //p' "$tmp/bot")"
[ -f "$replay" ] || fail "the bot left no replay (it said: $(cat "$tmp/bot"))"

if ! start_xvfb "$tmp"; then
    echo "SKIP: Xvfb cannot start here"
    exit 77
fi

SDL_AUDIODRIVER=dummy "$TALOM" --replay "$replay" >"$tmp/out" 2>"$tmp/err" &
game=$!
wait_for_window '^Talom \(replay\)' replay
sleep 0.5
play_to_the_end
grep -q "did not play as recorded" "$tmp/err" && fail "a session did not play as recorded"
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key Escape
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "Escape did not close the replay"
wait "$game"
status=$?
game=""
[ "$status" = 0 ] || fail "the replay exited with status $status"
echo "PASS"

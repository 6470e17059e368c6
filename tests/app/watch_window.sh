#!/usr/bin/env bash
# A verified run watched from the leaderboard in a real X window (Xvfb): a bot's recorded
# session is served by a small stand-in service as a verified row with its replay; the player
# opens the leaderboard on the title, switches to verified runs, opens the row's card and taps
# WATCH; the replay plays in the game's window to its end at 16x, every save as recorded;
# Escape brings the game back with the leaderboard open on verified runs; and the player's
# own sessions, watching included, play again alike. Skipped (exit 77) where Xvfb cannot start.
set -u
TALOM="$1"
source "$(dirname "$0")/xvfb.sh"
need_window_tools

"$TALOM" --autoplay --headless --seed 4 --actions 60 --data-dir "$tmp/bot" >"$tmp/bot.log" 2>&1 ||
    { cat "$tmp/bot.log"; fail "the bot's session failed"; }
replay="$(sed -n 's/^replay: //p' "$tmp/bot.log")"
[ -f "$replay" ] || fail "the bot left no replay"

# The stand-in service: one verified, watchable row; its replay by the row's handle.
python3 - "$replay" "$tmp/port" "$tmp/queries" <<'PY' &
import http.server, json, sys
replay = open(sys.argv[1], 'rb').read()
row = {"id": "1", "rank": "1", "user_id": "5eed00000000a001", "user_name": "Bot", "days": "1",
       "zombies_killed": "0", "map_name": "Outskirts", "level_name": "Gas Station",
       "last_modified": "2026-12-25 12:00", "verified": "true", "verify_state": "verified",
       "verify_reason": "", "watchable": "true"}
class Service(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        query = self.path.partition('?')[2]
        with open(sys.argv[3], 'a') as log:
            log.write(query + '\n')
        if query == 'replay=' + row['user_id']:
            body, kind = replay, 'application/octet-stream'
        elif query.startswith('leaderboard='):
            body, kind = json.dumps({"1": row}).encode(), 'application/json'
        else:
            body, kind = b'{}', 'application/json'
        self.send_response(200)
        self.send_header('Content-Type', kind)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_POST(self):
        self.send_response(200)
        self.send_header('Content-Length', '2')
        self.end_headers()
        self.wfile.write(b'{}')
server = http.server.HTTPServer(('127.0.0.1', 0), Service)
open(sys.argv[2], 'w').write(str(server.server_port))
server.serve_forever()
PY
service=$!
trap 'kill $service 2>/dev/null; cleanup' EXIT
for _ in $(seq 50); do [ -s "$tmp/port" ] && break; sleep 0.1; done
[ -s "$tmp/port" ] || fail "the stand-in service did not start"
: >"$tmp/queries"

# The watcher: a named player who has seen this version's notes.
mkdir -p "$tmp/me"
python3 - "$tmp/bot/talom_sav.json" "$tmp/me/talom_sav.json" <<'PY' || fail "cannot make the watcher's save"
import json, sys
save = json.load(open(sys.argv[1]))
save["name"] = "Watcher"
json.dump(save, open(sys.argv[2], 'w'))
PY
"$TALOM" --version | awk '{printf "%s", $2}' >"$tmp/me/talom_notes_seen.txt"

if ! start_xvfb "$tmp"; then
    echo "SKIP: Xvfb cannot start here"
    exit 77
fi

SDL_AUDIODRIVER=dummy "$TALOM" --data-dir "$tmp/me" --leaderboard "http://127.0.0.1:$(cat "$tmp/port")/index.php" \
    >"$tmp/out" 2>"$tmp/err" &
game=$!
wait_for_window '^Talom' game
sleep 1
# Taps at window points of the 540 x 960 window (half the canvas).
tap() {
    xdotool mousemove --window "$wid" "$1" "$2" click 1
    sleep "${3:-1}"
}
asked() { grep -c "^$1\$" "$tmp/queries"; }
# waits up to 10 s for the query QUERY to have been asked N times, then half a second for
# its answer to arrive.
wait_asked() {
    for _ in $(seq 100); do
        [ "$(asked "$1")" -ge "$2" ] && { sleep 0.5; return 0; }
        sleep 0.1
    done
    return 1
}
tap 485 110 0 # the title's leaderboard button
wait_asked 'leaderboard=1' 1 || fail "the leaderboard asked for no page"
tap 410 180 0 # VERIFIED ONLY
wait_asked 'leaderboard=1&verified=1' 1 || fail "the switch asked for no verified page"
tap 270 230   # the row, whose card slides in
tap 270 695 0 # WATCH on its card
wait_asked 'replay=5eed00000000a001' 1 || fail "WATCH did not fetch the row's replay"
sleep 1
play_to_the_end
grep -q "did not play as recorded" "$tmp/err" && fail "the watched session did not play as recorded"
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key Escape
wait_asked 'leaderboard=1&verified=1' 2 || fail "the game did not come back to the verified leaderboard"
kill -0 "$game" 2>/dev/null || fail "the game exited after the replay"
sleep 1
kill -TERM "$game"
wait "$game"
game=""

# The watcher's own sessions, the one that watched and the one that came back, play again alike.
own="$(ls "$tmp/me/replays/"*.replay 2>/dev/null | head -n1)"
[ -f "$own" ] || fail "the watcher's sessions were not recorded"
"$TALOM" --replay "$own" --verify --headless --data-dir "$tmp/verify" >"$tmp/verify.out" 2>&1 ||
    { cat "$tmp/verify.out"; fail "the watcher's sessions do not play again alike"; }
echo "PASS"

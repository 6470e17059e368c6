#!/usr/bin/env bash
# The game refuses faulty content with a clear message and status 2, never an abort: a face
# picture the build did not make, a sound it did not make, a location without its supplies
# cost, a pin place written as text, a radio request's flag written as a number. Until the
# catalogue is sound nothing is written to the data folder. With Xvfb and xdotool at hand, a
# game meant for a window also says it in a message box.
set -u
TALOM="$1"
SOURCE_CONTENT="$2"
source "$(dirname "$0")/xvfb.sh"
fail() { echo "FAIL: $*"; exit 1; }

# A copy of the shipped content with one change made by a line of Python.
broken() {
    rm -rf "$tmp/assets" "$tmp/data"
    mkdir -p "$tmp/assets"
    cp -r "$SOURCE_CONTENT" "$tmp/assets/content"
    python3 - "$tmp/assets/content" "$1" "$2" <<'PY' || fail "cannot edit the content copy"
import json, sys
folder, name, change = sys.argv[1:]
path = folder + "/" + name
doc = json.load(open(path))
exec(change)
json.dump(doc, open(path, "w"))
PY
}

check() { # what, file, change, expected message [later]
    broken "$2" "$3"
    TALOM_ASSETS_DIR="$tmp/assets" "$TALOM" --data-dir "$tmp/data" --screenshot "$tmp/shot.png" --scene title \
        >"$tmp/out" 2>&1
    local rc=$?
    [ "$rc" = 2 ] || { cat "$tmp/out"; fail "$1: exit status $rc, not 2"; }
    grep -qF -- "$4" "$tmp/out" || { cat "$tmp/out"; fail "$1: the message does not say \"$4\""; }
    [ -e "$tmp/shot.png" ] && fail "$1: a screenshot was written on faulty content"
    # The catalogue's faults are found before anything is read or written; the radio
    # requests are read after the save, which then holds a fresh record at most.
    [ "${5:-}" != later ] && [ -n "$(ls -A "$tmp/data" 2>/dev/null)" ] && fail "$1: the data folder was written to: $(ls "$tmp/data")"
    echo "ok: $1"
}

check "a missing face" cards.json \
    'next(c for c in doc["cards"] if c["id"] == "WM-03")["faces"] = ["cards/WM-99"]' \
    'cards.json: WM-03: "faces" names the picture "cards/WM-99", which the game does not have'
check "a missing sound" cards.json \
    'next(c for c in doc["cards"] if c["id"] == "Z-01")["sfxSpawn"].append("sfx/howl")' \
    'cards.json: Z-01: "sfxSpawn" names the sound "sfx/howl", which the game does not have'
check "no supplies cost" locations.json \
    'del next(l for l in doc["locations"] if l["id"] == "L-01")["suppliesCost"]' \
    'locations.json: L-01: "suppliesCost" is missing'
check "a pin place as text" maps.json \
    'doc["maps"][0]["pins"][1]["x"] = "700"' \
    'maps.json: M-01: pin 1: "x" must be a number'

check "a radio request flag as a number" coms.json \
    'doc["coms"][1]["isRewardedAd"] = 3' \
    'coms.json: request 1: "isRewardedAd" must be true or false' later

# A content file that is a pipe is refused at once, never waited on.
broken maps.json 'pass'
rm "$tmp/assets/content/maps.json" && mkfifo "$tmp/assets/content/maps.json"
TALOM_ASSETS_DIR="$tmp/assets" timeout 20 "$TALOM" --data-dir "$tmp/data" --screenshot "$tmp/shot.png" --scene title \
    >"$tmp/out" 2>&1
rc=$?
[ "$rc" = 2 ] || { cat "$tmp/out"; fail "a pipe for a content file: exit status $rc, not 2"; }
grep -qF "maps.json: (file): cannot be read from $tmp/assets/content (it is a pipe, not a file)" "$tmp/out" \
    || { cat "$tmp/out"; fail "a pipe for a content file is not named"; }
echo "ok: a pipe for a content file"

# In a window, the player sees it too (and the game still ends with status 2).
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || ! command -v xwininfo >/dev/null; then
    echo "PASS (the message box was not tried: no Xvfb, xdotool or xwininfo)"
    exit 0
fi
if ! start_xvfb "$tmp"; then
    echo "PASS (the message box was not tried: Xvfb cannot start here)"
    exit 0
fi
broken locations.json 'del next(l for l in doc["locations"] if l["id"] == "L-01")["suppliesCost"]'
TALOM_ASSETS_DIR="$tmp/assets" SDL_AUDIODRIVER=dummy "$TALOM" --data-dir "$tmp/data" >"$tmp/out" 2>&1 &
game=$!
box=""
for _ in $(seq 100); do
    box="$(xwininfo -root -tree 2>/dev/null | awk '/"Talom cannot start"/ {print $1; exit}')"
    [ -n "$box" ] && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
[ -n "$box" ] || { cat "$tmp/out"; fail "no message box came up"; }
xdotool key --window "$box" Return
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game did not end when its message box was closed"
wait "$game"
rc=$?
game=""
[ "$rc" = 2 ] || { cat "$tmp/out"; fail "in a window: exit status $rc, not 2"; }
echo "PASS: faulty content is refused with status 2, in a message box when there is a window"

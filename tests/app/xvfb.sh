# Sourced by the window tests, after `set -u` and TALOM are set.
# A scratch folder $tmp, removed at exit with the game ($game) and Xvfb ($xvfb) it started.
tmp="$(mktemp -d)"
game="" xvfb=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# need_window_tools: skips the test (exit 77) unless Xvfb and xdotool are installed.
need_window_tools() {
    if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
        echo "SKIP: Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)"
        exit 77
    fi
}

# fail WHY: the test fails, showing the end of what the game said.
fail() {
    echo "FAIL: $*"
    echo "--- game output"; cat "$tmp/out" "$tmp/err" 2>/dev/null | grep -v '^ALSA' | tail -20
    exit 1
}

# start_xvfb FOLDER: starts Xvfb on a display it picks itself
# (it writes the number to fd 3), sets $xvfb to its process and exports DISPLAY; returns 1
# when Xvfb cannot start here.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$1/display" ] && break; sleep 0.1; done
    [ -s "$1/display" ] || return 1
    export DISPLAY=":$(head -n1 "$1/display")"
}

# wait_for_window PATTERN WHAT: waits up to 10 s for the game ($game) to open a window whose
# name matches PATTERN and sets $wid to it; fails if the game ends first or none appears.
wait_for_window() {
    wid=""
    for _ in $(seq 100); do
        wid="$(xdotool search --name "$1" 2>/dev/null | head -n1)"
        [ -n "$wid" ] && return 0
        kill -0 "$game" 2>/dev/null || fail "the $2 exited before opening its window"
        sleep 0.1
    done
    fail "no $2 window appeared"
}

# play_to_the_end: plays the replay shown in the game's window ($wid) at 16x and waits up to a
# minute for it to say, in $tmp/out, that it played to its end; fails if the game ($game)
# exits first, or the last session did not come out as recorded.
play_to_the_end() {
    # Without a window manager the keyboard goes where the focus is put.
    xdotool windowfocus --sync "$wid" 2>/dev/null
    xdotool key 6
    for _ in $(seq 600); do
        grep -q "played to its end" "$tmp/out" && break
        kill -0 "$game" 2>/dev/null || fail "the game exited before the replay's end"
        sleep 0.1
    done
    grep -q "session 1 of 1: played to its end, every save as recorded" "$tmp/out" ||
        fail "the replay did not reach its end alike"
}

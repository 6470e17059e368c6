# Sourced by the window tests. start_xvfb FOLDER: starts Xvfb on a display it picks itself
# (it writes the number to fd 3), sets $xvfb to its process and exports DISPLAY; returns 1
# when Xvfb cannot start here.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$1/display" ] && break; sleep 0.1; done
    [ -s "$1/display" ] || return 1
    export DISPLAY=":$(head -n1 "$1/display")"
}

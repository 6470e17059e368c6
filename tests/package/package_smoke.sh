#!/usr/bin/env bash
# The Debian packages: `cpack -G DEB` makes "talom" and "talom-leaderboard" with the files,
# metadata and maintainer scripts they need (AppStream metainfo that appstreamcli accepts, a
# valid desktop file, the icon, a systemd unit running the service as its own user, settings
# under /etc that only that user's group may read).
# With TALOM_PACKAGE_INSTALL=1 and root (CI, on a fresh machine) the packages are installed
# with apt-get, the game draws a location from /usr/bin/talom without a display, the service
# runs with its unit's command line as its own user and takes an upload, and a purge leaves
# nothing of ours outside the data folder.
set -u
BUILD_DIR="$(cd "$1" && pwd)"
tmp="$(mktemp -d)"
service=""
installed=""
cleanup() {
    [ -n "$service" ] && kill "$service" 2>/dev/null && wait "$service" 2>/dev/null
    if [ -n "$installed" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq talom talom-leaderboard >/dev/null 2>&1
        rm -rf /var/lib/talom-leaderboard
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$BUILD_DIR" && cpack -G DEB -B "$tmp/debs") >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack -G DEB failed"; }
game="$(ls "$tmp"/debs/talom_*.deb 2>/dev/null)"
board="$(ls "$tmp"/debs/talom-leaderboard_*.deb 2>/dev/null)"
[ -f "$game" ] && [ -f "$board" ] || fail "cpack did not make both packages: $(ls "$tmp/debs")"

# What each package holds.
dpkg-deb -c "$game" | awk '{print $6}' | sed 's|^\.||' >"$tmp/game.files"
dpkg-deb -c "$board" | awk '{print $1, $6}' | sed 's| \./| /|' >"$tmp/board.files"
for f in /usr/bin/talom /usr/share/applications/talom.desktop /usr/share/icons/hicolor/scalable/apps/talom.svg \
         /usr/share/metainfo/studio.talom.Talom.metainfo.xml /usr/share/talom/content/cards.json \
         /usr/share/talom/fonts.json /usr/share/talom/art/sprites.json; do
    grep -qx "$f" "$tmp/game.files" || fail "talom lacks $f"
done
grep -q "talom-leaderboard" "$tmp/game.files" && fail "the game package holds the service"
for f in /usr/bin/talom-leaderboard /usr/lib/systemd/system/talom-leaderboard.service; do
    grep -q " $f\$" "$tmp/board.files" || fail "talom-leaderboard lacks $f"
done
grep -qx -- "-rw-r----- /etc/talom-leaderboard/talom-leaderboard.conf" "$tmp/board.files" \
    || fail "the service's settings are not private to its group: $(grep conf "$tmp/board.files")"
dpkg-deb -e "$board" "$tmp/board.control"
grep -qx /etc/talom-leaderboard/talom-leaderboard.conf "$tmp/board.control/conffiles" || fail "the settings are no conffile"
dpkg-deb -f "$board" Depends | grep -q "talom (= " || fail "talom-leaderboard does not depend on the game of its version"
for s in postinst prerm postrm; do [ -x "$tmp/board.control/$s" ] || fail "talom-leaderboard has no $s"; done

# The metadata the desktop reads.
dpkg-deb -x "$game" "$tmp/game.root"
appstreamcli validate --no-net "$tmp/game.root/usr/share/metainfo/studio.talom.Talom.metainfo.xml" >"$tmp/as.log" 2>&1 \
    || { cat "$tmp/as.log"; fail "appstreamcli does not accept the metainfo"; }
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$tmp/game.root/usr/share/applications/talom.desktop" || fail "the desktop file is not valid"
fi
dpkg-deb -x "$board" "$tmp/board.root"
unit="$tmp/board.root/usr/lib/systemd/system/talom-leaderboard.service"
grep -qx "User=talom-leaderboard" "$unit" || fail "the unit does not run as its own user"
grep -qx "StateDirectory=talom-leaderboard" "$unit" || fail "the unit has no data folder of its own"
grep -q "^ExecStart=/usr/bin/talom-leaderboard " "$unit" || fail "the unit does not start the packaged binary"
cat "$unit" "$tmp/board.root/etc/talom-leaderboard/talom-leaderboard.conf" | grep -v '^#' | grep -Eiq "postgres(ql)?://" \
    && fail "a database URL (a secret) sits in the unit or its settings"

if [ "${TALOM_PACKAGE_INSTALL:-}" != 1 ] || [ "$(id -u)" != 0 ]; then
    echo "PASS: both packages are made and hold what they should (set TALOM_PACKAGE_INSTALL=1 as root to install them)"
    exit 0
fi

# Installed as a user would, with their dependencies.
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$game" "$board" >"$tmp/apt.log" 2>&1 \
    || { cat "$tmp/apt.log"; fail "apt-get install of the packages failed"; }
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/talom --data-dir "$tmp/data" --screenshot "$tmp/location.png" \
    --scene location --frames 30 >"$tmp/game.log" 2>&1 || { cat "$tmp/game.log"; fail "/usr/bin/talom did not draw a location"; }
[ -s "$tmp/location.png" ] || fail "no screenshot of a location"
grep -q "missing sprite" "$tmp/game.log" && fail "the installed game misses sprites"
# The service's verifier judges a run the installed game played, by the installed content.
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/talom --data-dir "$tmp/bot" --autoplay --headless --seed 2 --actions 300 \
    >"$tmp/bot.log" 2>&1 || { cat "$tmp/bot.log"; fail "the installed game's bot did not play"; }
replay="$(sed -n 's/^replay: //p' "$tmp/bot.log" | tail -1)"
[ -f "$replay" ] || { cat "$tmp/bot.log"; fail "the installed game recorded no replay"; }
/usr/bin/talom-verify "$replay" >"$tmp/verify.out" 2>"$tmp/verify.log" \
    || { cat "$tmp/verify.out" "$tmp/verify.log"; fail "the packaged verifier did not verify the installed game's run"; }
grep -q '"verified":true' "$tmp/verify.out" || fail "the verifier's verdict: $(cat "$tmp/verify.out")"

getent passwd talom-leaderboard >/dev/null || fail "no system user talom-leaderboard"
[ "$(stat -c %U /var/lib/talom-leaderboard)" = talom-leaderboard ] || fail "the data folder is not the service's"
[ "$(stat -c '%a %G' /etc/talom-leaderboard/talom-leaderboard.conf)" = "640 talom-leaderboard" ] \
    || fail "settings: $(stat -c '%a %U:%G' /etc/talom-leaderboard/talom-leaderboard.conf)"

# The unit's own command line, with its settings file, as its user (no systemd in CI). The
# port is a free one instead of the configured 8080.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
exec_start="$(sed -n 's/^ExecStart=//p' /usr/lib/systemd/system/talom-leaderboard.service)"
(
    set -a
    . /etc/talom-leaderboard/talom-leaderboard.conf
    set +a
    TALOM_LISTEN="127.0.0.1:$port"
    cd /var/lib/talom-leaderboard
    eval "exec runuser -u talom-leaderboard -- env HOME=/var/lib/talom-leaderboard $exec_start"
) >"$tmp/service.log" 2>&1 &
service=$!
python3 - "$port" <<'PY' || { cat "$tmp/service.log"; fail "the packaged service did not take an upload"; }
import json, sys, time, urllib.parse, urllib.request
base = "http://127.0.0.1:%s/index.php" % sys.argv[1]
for _ in range(100):
    try:
        urllib.request.urlopen(base + "?leaderboard=1", timeout=2).read()
        break
    except OSError:
        time.sleep(0.1)
player = "P" * 64
form = urllib.parse.urlencode({"user_id": player, "user_name": "Packager", "device_model": "Linux PC",
                               "map_name": "Ashgrove County", "level_name": "Gas Station", "days": "4",
                               "zombies_killed": "9"}).encode()
urllib.request.urlopen(urllib.request.Request(base, data=form), timeout=5).read()
user = json.loads(urllib.request.urlopen(base + "?user_id=" + player, timeout=5).read())["user"]
assert user["user_name"] == "Packager" and user["days"] == "4", user
PY
[ "$(stat -c %U /var/lib/talom-leaderboard/leaderboard.sqlite 2>/dev/null)" = talom-leaderboard ] \
    || fail "the records are not in /var/lib/talom-leaderboard as the service's: $(ls -la /var/lib/talom-leaderboard)"
kill "$service"; wait "$service" 2>/dev/null; service=""

# Purged, nothing of ours is left but the data folder.
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq talom talom-leaderboard >"$tmp/purge.log" 2>&1 \
    || { cat "$tmp/purge.log"; fail "apt-get purge failed"; }
left=""
for f in $(cat "$tmp/game.files") $(awk '{print $2}' "$tmp/board.files"); do
    [ -d "$f" ] && continue
    [ -e "$f" ] && left="$left $f"
done
for d in /usr/share/talom /etc/talom-leaderboard /usr/share/doc/talom-leaderboard; do [ -e "$d" ] && left="$left $d"; done
[ -z "$left" ] || fail "left after the purge:$left"
installed=""
rm -rf /var/lib/talom-leaderboard
echo "PASS: installed with apt-get, drew a location from /usr/bin/talom, the service took an upload as its own user, purged clean"

#!/usr/bin/env bash
# Installs the build into a scratch prefix and plays the installed game with the source and
# build trees out of sight (a private mount namespace lays an empty folder over them): the
# binary, desktop file and icon are in place, assets and content come from <prefix>/share/talom
# and only from there, a location is drawn, and the bot plays through the tutorial, clears a
# location and rests at home, leaving a save one step further on.
set -u
BUILD_DIR="$(cd "$1" && pwd)"
SOURCE_DIR="$(cd "$(dirname "$0")/../.." && pwd)"
tmp="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] && cp "$tmp/shot.png" "$KEEP"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$BUILD_DIR" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install failed"; }
for f in bin/talom share/applications/talom.desktop share/icons/hicolor/scalable/apps/talom.svg \
         share/talom/fonts.json share/talom/art/demo/card.svg share/talom/content/cards.json \
         share/talom/sounds/clips.json share/talom/sounds/sounds.json; do
    [ -e "$tmp/prefix/$f" ] || fail "$f is not installed"
done
# The sounds are made by the installed game from their recipes, never shipped.
[ -z "$(find "$tmp/prefix/share/talom/sounds" -name '*.ogg' -o -name '*.wav')" ] || fail "sound files are installed"

# Root may make a mount namespace outright; anyone else through a user namespace. Where
# neither is allowed (a locked-down container) the game still plays, with the trees in
# sight, and must still name only its prefix as the place of its assets and content.
hide=(unshare -m)
[ "$(id -u)" = 0 ] || hide=(unshare -rm)
hidden=1
if ! "${hide[@]}" true 2>/dev/null; then
    echo "note: no private mount namespace here; the source tree stays in sight"
    hide=()
    hidden=0
fi
cat >"$tmp/play.sh" <<PLAY
set -u
if [ "$hidden" = 1 ]; then
    # The build tree first: it may lie inside the source tree.
    for tree in "$BUILD_DIR" "$SOURCE_DIR"; do
        [ -d "\$tree" ] || continue
        mount -t tmpfs none "\$tree" || { echo "cannot hide \$tree"; exit 3; }
    done
    [ -e "$SOURCE_DIR/assets/content/cards.json" ] && { echo "the source tree is still in sight"; exit 3; }
fi
cd "$tmp"
env -u DISPLAY -u WAYLAND_DISPLAY TALOM_ASSETS_DIR= "$tmp/prefix/bin/talom" --debug --data-dir "$tmp/data" \
    --screenshot "$tmp/shot.png" --scene location --frames 30 >"$tmp/out" 2>&1 || { echo "screenshot: status \$?"; exit 1; }
env -u DISPLAY -u WAYLAND_DISPLAY TALOM_ASSETS_DIR= "$tmp/prefix/bin/talom" --autoplay --headless --seed 3 \
    --locations 3 --data-dir "$tmp/campaign" >"$tmp/bot" 2>&1 || { echo "autoplay: status \$?"; exit 1; }
PLAY
"${hide[@]}" bash "$tmp/play.sh" >"$tmp/play.log" 2>&1
rc=$?
if [ "$rc" != 0 ]; then
    cat "$tmp/play.log" "$tmp/out" 2>/dev/null
    tail -20 "$tmp/bot" 2>/dev/null
    [ "$rc" = 3 ] && { echo "SKIP: the source tree could not be hidden"; exit 77; }
    fail "the installed game did not play with the source tree out of sight"
fi
roots="$(grep 'assets from' "$tmp/out")"
[ "$(echo "$roots" | wc -l)" = 1 ] || fail "the installed game looks outside its prefix: $roots"
echo "$roots" | grep -q "$tmp/prefix/share/talom" || fail "the installed game does not use its prefix: $roots"
grep -q "content from $tmp/prefix/share/talom/content" "$tmp/out" || fail "content not from the prefix: $(grep content "$tmp/out")"
grep -q "missing sprite" "$tmp/out" && fail "the installed game misses sprites: $(grep 'missing' "$tmp/out")"
[ -s "$tmp/shot.png" ] || fail "no screenshot of a location"
grep -q "locations cleared 3" "$tmp/bot" || { tail -5 "$tmp/bot"; fail "the bot did not clear its locations"; }
python3 - "$tmp/campaign/talom_sav.json" <<'PY' || fail "the campaign did not move on: $(cat "$tmp/campaign/talom_sav.json")"
import json, sys
save = json.load(open(sys.argv[1]))
assert save["isTutorialDone"] and save["mapLevel"] >= 2 and save["day"] >= 2, save
PY
[ "$hidden" = 1 ] && where="with the source tree hidden" || where="(the source tree could not be hidden here)"
echo "PASS: installed under a fresh prefix and played $where; assets and content from $tmp/prefix/share/talom"

#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the installed game: binary, desktop file
# and icon in place, assets found under <prefix>/share/talom (and only there), and a screenshot
# of the engine demo written without a display.
set -u
BUILD_DIR="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$BUILD_DIR" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install failed"; }
for f in bin/talom share/applications/talom.desktop share/icons/hicolor/scalable/apps/talom.svg \
         share/talom/fonts.json share/talom/art/demo/card.svg; do
    [ -e "$tmp/prefix/$f" ] || fail "$f is not installed"
done
# Run it from elsewhere, as a user would.
cd "$tmp"
env -u DISPLAY -u WAYLAND_DISPLAY "$tmp/prefix/bin/talom" --debug --data-dir "$tmp/data" \
    --screenshot "$tmp/shot.png" --scene engine-demo --frames 2 >"$tmp/out" 2>&1 || { cat "$tmp/out"; fail "the installed game did not write its screenshot"; }
roots="$(grep 'assets from' "$tmp/out")"
[ "$(echo "$roots" | wc -l)" = 1 ] || fail "the installed game looks outside its prefix: $roots"
echo "$roots" | grep -q "$tmp/prefix/share/talom" || fail "the installed game does not use its prefix: $roots"
grep -q "missing sprite" "$tmp/out" && fail "the installed game misses sprites: $(grep 'missing' "$tmp/out")"
[ -s "$tmp/shot.png" ] || fail "no screenshot"
echo "PASS: installed under a fresh prefix; assets from $tmp/prefix/share/talom"

#!/usr/bin/env bash
# Shared set-up steps for ./scripts/run and ./scripts/test. Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TALOM_BUILD_DIR:-$ROOT/build}"

log() { printf '[talom] %s\n' "$*" >&2; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs every Debian package of scripts/debian-packages.txt that is missing.
ensure_packages() {
    local wanted=() missing=() p
    while read -r p; do
        p="${p%%#*}"; p="$(echo "$p" | tr -d '[:space:]')"
        [ -n "$p" ] && wanted+=("$p")
    done < "$ROOT/scripts/debian-packages.txt"
    for p in "${wanted[@]}"; do
        # "package|command": the package is not needed when the command is already there
        # (Node.js from another source brings its own npm, which Debian's npm conflicts with).
        local pkg="${p%%|*}" cmd=""
        [ "$pkg" != "$p" ] && cmd="${p#*|}"
        if [ -n "$cmd" ] && command -v "$cmd" >/dev/null 2>&1; then continue; fi
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        log "installing Debian packages: ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
}

# Installs the npm packages the art generators read (idempotent).
ensure_npm() {
    [ -f "$ROOT/package.json" ] || return 0
    if [ ! -d "$ROOT/node_modules" ] || [ "$ROOT/package.json" -nt "$ROOT/node_modules/.talom-stamp" ] \
        || { [ -f "$ROOT/package-lock.json" ] && [ "$ROOT/package-lock.json" -nt "$ROOT/node_modules/.talom-stamp" ]; }; then
        log "installing npm packages"
        (cd "$ROOT" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
        touch "$ROOT/node_modules/.talom-stamp"
    fi
}

# Configures (once) and builds the tree into $BUILD_DIR. Extra arguments go to cmake.
configure_and_build() {
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
        log "configuring $BUILD_DIR"
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    else
        cmake "$BUILD_DIR" "$@" >/dev/null
    fi
    log "building"
    cmake --build "$BUILD_DIR" -j "$(nproc)"
}

setup_all() {
    ensure_packages
    ensure_npm
    configure_and_build "$@"
}

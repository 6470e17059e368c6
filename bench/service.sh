#!/usr/bin/env bash
# Measures the leaderboard service, side by side, on loopback only (127.0.0.1):
#   - GET of page 1 against nginx serving a static file with the same bytes (wrk, 64
#     connections): requests a second and p99 latency;
#   - uploads a second over HTTP on SQLite, and on PostgreSQL when TALOM_TEST_PG names one;
#   - the rank lookup of one player at 1,000 and at 1,000,000 players (bench_service);
#   - the fault run: SIGKILL during uploads, restart, nothing answered is lost.
# Usage: bench/service.sh [SECONDS per wrk run, default 5]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${TALOM_BUILD_DIR:-$ROOT/build}"
SECONDS_PER_RUN="${1:-5}"
SERVICE="$BUILD/bin/talom-leaderboard"
BENCH="$BUILD/bin/bench_service"
FAULT="$BUILD/tests/server_fault_tests"

# The measuring tools are installed here rather than by scripts/test: they are not
# needed to build or test, and installing nginx starts the system's own nginx.
missing=()
for pair in wrk:wrk nginx:nginx-light curl:curl python3:python3 psql:postgresql-client; do
    command -v "${pair%%:*}" >/dev/null || missing+=("${pair#*:}")
done
if [ "${#missing[@]}" -gt 0 ]; then
    echo "bench/service.sh: installing ${missing[*]}" >&2
    as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ ! -x "$SERVICE" ] || [ ! -x "$BENCH" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$BUILD" -j 8 --target talom-leaderboard bench_service server_fault_tests
fi

WORK="$(mktemp -d)"
chmod 755 "$WORK"
PIDS=()
PG_SCHEMA=""
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -f "$WORK/nginx.pid" ] && kill "$(cat "$WORK/nginx.pid")" 2>/dev/null || true
    if [ -n "$PG_SCHEMA" ]; then psql -q "$TALOM_TEST_PG" -c "DROP SCHEMA $PG_SCHEMA CASCADE" >/dev/null 2>&1 || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# start_service DB PORT: the service with no rate limits and no access log.
start_service() {
    "$SERVICE" --db "$1" --listen "127.0.0.1:$2" --quiet --read-rate 0 --upload-rate 0 2>>"$WORK/service.log" &
    PIDS+=("$!")
    for _ in $(seq 1 100); do
        curl -s -o /dev/null "http://127.0.0.1:$2/index.php?leaderboard=1" && return 0
        sleep 0.1
    done
    echo "the service did not start:" >&2
    cat "$WORK/service.log" >&2
    exit 1
}

cat >"$WORK/upload.lua" <<'LUA'
-- Every request uploads a new player's run.
local threads = 0
function setup(thread)
    threads = threads + 1
    thread:set("tid", threads)
end
local i = 0
local run = tostring(os.time())
request = function()
    i = i + 1
    local body = "user_id=bench-" .. run .. "-" .. tid .. "-" .. i ..
        "&user_name=Bench&device_model=wrk&map_name=Outskirts&level_name=Gas+Station&days=" ..
        (1 + i % 300) .. "&zombies_killed=" .. (i % 5000)
    return wrk.format("POST", "/index.php", {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
LUA

# wrk_rate OUTPUT: "requests/s p99"
wrk_figures() {
    python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
rate = re.search(r"Requests/sec:\s+([\d.]+)", text).group(1)
p99 = re.search(r"99%\s+([\d.]+\w+)", text)
bad = re.search(r"Non-2xx or 3xx responses:\s+(\d+)", text)
print(rate, p99.group(1) if p99 else "-", bad.group(1) if bad else "0")
PY
}

echo "== uploads over HTTP (wrk -t4 -c16, ${SECONDS_PER_RUN}s)"
SQLITE_DB="sqlite:$WORK/leaderboard.sqlite"
SPORT="$(free_port)"
start_service "$SQLITE_DB" "$SPORT"
wrk -t4 -c16 -d"${SECONDS_PER_RUN}s" -s "$WORK/upload.lua" "http://127.0.0.1:$SPORT/index.php" >"$WORK/up-sqlite.txt"
read -r UP_SQLITE _ UP_SQLITE_BAD < <(wrk_figures "$WORK/up-sqlite.txt")
echo "SQLite:     $UP_SQLITE uploads/s (non-2xx: $UP_SQLITE_BAD)"

UP_PG="skipped (set TALOM_TEST_PG)"
if [ -n "${TALOM_TEST_PG:-}" ] && psql -q "$TALOM_TEST_PG" -c "SELECT 1" >/dev/null 2>&1; then
    PG_SCHEMA="talom_bench_$$"
    psql -q "$TALOM_TEST_PG" -c "CREATE SCHEMA $PG_SCHEMA" >/dev/null
    case "$TALOM_TEST_PG" in *\?*) sep="&" ;; *) sep="?" ;; esac
    PG_DB="${TALOM_TEST_PG}${sep}options=-csearch_path%3D$PG_SCHEMA"
    PPORT="$(free_port)"
    start_service "$PG_DB" "$PPORT"
    wrk -t4 -c16 -d"${SECONDS_PER_RUN}s" -s "$WORK/upload.lua" "http://127.0.0.1:$PPORT/index.php" >"$WORK/up-pg.txt"
    read -r UP_PG _ UP_PG_BAD < <(wrk_figures "$WORK/up-pg.txt")
    UP_PG="$UP_PG uploads/s (non-2xx: $UP_PG_BAD)"
fi
echo "PostgreSQL: $UP_PG"

echo "== GET page 1, the service against nginx serving the same bytes (wrk -t4 -c64, ${SECONDS_PER_RUN}s)"
mkdir -p "$WORK/www" "$WORK/nginx-temp"
curl -s "http://127.0.0.1:$SPORT/index.php?leaderboard=1" >"$WORK/www/index.php"
chmod -R a+rX "$WORK/www"
NPORT="$(free_port)"
cat >"$WORK/nginx.conf" <<NGINX
worker_processes auto;
pid $WORK/nginx.pid;
error_log $WORK/nginx-error.log;
events { worker_connections 4096; }
http {
    access_log off;
    client_body_temp_path $WORK/nginx-temp/body;
    proxy_temp_path $WORK/nginx-temp/proxy;
    fastcgi_temp_path $WORK/nginx-temp/fastcgi;
    uwsgi_temp_path $WORK/nginx-temp/uwsgi;
    scgi_temp_path $WORK/nginx-temp/scgi;
    keepalive_requests 1000000;
    server {
        listen 127.0.0.1:$NPORT;
        root $WORK/www;
        location = /index.php { default_type "application/json; charset=utf-8"; }
    }
}
NGINX
nginx -c "$WORK/nginx.conf" -p "$WORK" -e "$WORK/nginx-error.log"
for _ in $(seq 1 50); do curl -s -o /dev/null "http://127.0.0.1:$NPORT/index.php" && break; sleep 0.1; done
if ! cmp -s <(curl -s "http://127.0.0.1:$NPORT/index.php?leaderboard=1") <(curl -s "http://127.0.0.1:$SPORT/index.php?leaderboard=1"); then
    echo "nginx does not serve the same bytes" >&2
    exit 1
fi
BYTES="$(wc -c <"$WORK/www/index.php")"
wrk -t4 -c64 -d"${SECONDS_PER_RUN}s" --latency "http://127.0.0.1:$SPORT/index.php?leaderboard=1" >"$WORK/get-service.txt"
wrk -t4 -c64 -d"${SECONDS_PER_RUN}s" --latency "http://127.0.0.1:$NPORT/index.php?leaderboard=1" >"$WORK/get-nginx.txt"
read -r S_RATE S_P99 S_BAD < <(wrk_figures "$WORK/get-service.txt")
read -r N_RATE N_P99 _ < <(wrk_figures "$WORK/get-nginx.txt")
RATIO="$(python3 -c "print(f'{$S_RATE / $N_RATE:.2f}')")"
echo "page of $BYTES bytes"
echo "service: $S_RATE requests/s, p99 $S_P99 (non-2xx: $S_BAD)"
echo "nginx:   $N_RATE requests/s, p99 $N_P99"
echo "ratio service/nginx: $RATIO (goal: at least 0.5)"

echo "== rank lookup of one player at 1,000 and 1,000,000 players (medians of 5 runs)"
"$BENCH" --benchmark_filter='UserLookup|RankOf' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$WORK/rank.json" --benchmark_out_format=json >/dev/null 2>"$WORK/rank.err" || { cat "$WORK/rank.err" >&2; exit 1; }
python3 - "$WORK/rank.json" <<'PY'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
def t(name):
    b = runs[name]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    return b["real_time"] * scale
for what, small, large in (("whole lookup (?user_id=)", "BM_UserLookup/1000", "BM_UserLookup/1000000"),
                           ("rank step alone", "BM_RankOf/1000", "BM_RankOf/1000000")):
    a, b = t(small), t(large)
    print(f"{what}: {a:.3f} us at 1,000, {b:.3f} us at 1,000,000, ratio {b / a:.2f}")
print("goal: whole lookup ratio at most 2")
PY

echo "== fault run (SIGKILL during uploads, restart)"
if [ -x "$FAULT" ]; then
    if "$FAULT" >"$WORK/fault.txt" 2>&1; then echo "no answered upload lost: PASSED"; else cat "$WORK/fault.txt"; echo "FAILED"; fi
else
    echo "skipped: build the tests (server_fault_tests)"
fi

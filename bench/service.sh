#!/usr/bin/env bash
# Measures the leaderboard service, side by side, on loopback only (127.0.0.1, 127.0.0.2):
#   - page reads against nginx serving a static file with the same bytes, both with their
#     access log on (buffered): requests a second and p99 (wrk, 64 connections);
#   - the last page against the first at 1,000,000 players, and the rank lookup at 1,000
#     and 1,000,000 players (bench_service);
#   - uploads a second over HTTP on SQLite, and on PostgreSQL against PostgreSQL's own
#     rate for the same writes (pgbench, one upsert a transaction, as many clients), and
#     two service processes against one (PostgreSQL when TALOM_TEST_PG names a database);
#   - other clients' p99 while one address holds 1,000 slow-loris connections and 64
#     keep-alive hogs (bench/hoard.py);
#   - 512 concurrent clients through the shipped nginx set-up (deploy/nginx-talom.conf
#     without TLS and without its per-address limits) in front of two service processes;
#   - the fault run: SIGKILL during uploads, restart, nothing answered is lost.
# With TALOM_BENCH_BEFORE=OTHER_BUILD_DIR every service figure is also taken with that
# build's binaries, in the same run, in a column of its own.
# Usage: bench/service.sh [SECONDS per run, default 5]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${TALOM_BUILD_DIR:-$ROOT/build}"
BEFORE="${TALOM_BENCH_BEFORE:-}"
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
# A thousand and more connections from one client.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true

WORK="$(mktemp -d)"
chmod 755 "$WORK"
PIDS=()
NGINX_PIDS=()
PG_SCHEMAS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pidfile in "${NGINX_PIDS[@]}"; do [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true; done
    for schema in "${PG_SCHEMAS[@]}"; do psql -q "$TALOM_TEST_PG" -c "DROP SCHEMA $schema CASCADE" >/dev/null 2>&1 || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
ratio() { python3 -c "a, b = float('$1'), float('$2'); print(f'{a / b:.2f}' if b > 0 else 'n/a')"; }

# Builds to measure: "after" (this tree) and, when asked, "before".
LABELS=(after)
declare -A BIN=([after]="$SERVICE")
declare -A BENCHES=([after]="$BENCH")
if [ -n "$BEFORE" ]; then
    LABELS+=(before)
    BIN[before]="$BEFORE/bin/talom-leaderboard"
    BENCHES[before]="$BEFORE/bin/bench_service"
fi

# start_service LABEL DB PORT LOGFILE: the service with no rate limits, logging its
# access lines to LOGFILE (or none for "-"). Sets STARTED to its pid.
start_service() {
    local bin="${BIN[$1]}" args=(--db "$2" --listen "127.0.0.1:$3" --read-rate 0 --upload-rate 0)
    # Benchmark clients come from one address: lift the per-address connection limit
    # (on builds that have one).
    if "$bin" --help | grep -q -- --max-per-address; then args+=(--max-per-address 100000); fi
    if [ "$4" = "-" ]; then args+=(--quiet); fi
    if [ "$4" = "-" ]; then "$bin" "${args[@]}" >/dev/null 2>>"$WORK/service.log" & else "$bin" "${args[@]}" >/dev/null 2>"$4" & fi
    STARTED=$!
    PIDS+=("$STARTED")
    for _ in $(seq 1 200); do
        curl -s -o /dev/null "http://127.0.0.1:$3/index.php?leaderboard=1" && return 0
        sleep 0.1
    done
    echo "the service did not start:" >&2
    cat "$WORK/service.log" "$4" >&2 2>/dev/null || true
    exit 1
}
stop_service() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

cat >"$WORK/upload.lua" <<'LUA'
-- Every request uploads a new player's run.
local threads = 0
function setup(thread)
    threads = threads + 1
    thread:set("tid", threads)
end
local i = 0
local run = tostring(os.time()) .. "-" .. tostring(math.random(1000000))
request = function()
    i = i + 1
    local body = "user_id=bench-" .. run .. "-" .. tid .. "-" .. i ..
        "&user_name=Bench&device_model=wrk&map_name=Outskirts&level_name=Gas+Station&days=" ..
        (1 + i % 300) .. "&zombies_killed=" .. (i % 5000)
    return wrk.format("POST", "/index.php", {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
LUA

# wrk_figures OUTPUT: "requests/s p99 non-2xx errors longest" ("none" for the times
# when nothing was answered)
wrk_figures() {
    python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
rate = re.search(r"Requests/sec:\s+([\d.]+)", text).group(1)
p99 = re.search(r"99%\s+([\d.]+\w+)", text)
longest = re.search(r"Latency\s+\S+\s+\S+\s+(\S+)", text)
answered = float(rate) > 0
bad = re.search(r"Non-2xx or 3xx responses:\s+(\d+)", text)
errors = re.search(r"Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+)", text)
print(rate, p99.group(1) if p99 and answered else "none", bad.group(1) if bad else "0",
      sum(int(g) for g in errors.groups()) if errors else 0, longest.group(1) if longest and answered else "none")
PY
}
# Median of numbers.
median() { python3 -c "import statistics, sys; print(f'{statistics.median(map(float, sys.argv[1:])):.0f}')" "$@"; }

# A few players, so that page 1 is a full page.
seed() {
    for i in $(seq 1 12); do
        curl -s -o /dev/null -d "user_id=seed-$i&user_name=Seed+$i&device_model=curl&map_name=Outskirts&level_name=Gas+Station&days=$i&zombies_killed=$((i * 7))" \
            "http://127.0.0.1:$1/index.php"
    done
}

# Page reads while a flood of hostile uploads keeps the verifiers busy: every upload is a
# new player sending a real, long bot replay that is not theirs (each check plays it whole
# before it is rejected), mixed with uploads whose replay is noise. Page-read p99 without
# and with the flood, the checks a second, and the CPU each cost.
flood_section() {
    local workers="${TALOM_BENCH_VERIFIERS:-2}" bot="$WORK/bot"
    echo "== GET page 1 with and without a flood of hostile uploads (wrk -t4 -c64, ${SECONDS_PER_RUN}s; $workers verifiers)"
    "$BUILD/bin/talom" --autoplay --headless --seed 7 --actions 3000 --data-dir "$bot" >/dev/null 2>&1 || true
    local replay
    replay="$(ls "$bot"/replays/*.replay 2>/dev/null | head -1)"
    if [ -z "$replay" ]; then echo "the bot wrote no replay: skipped"; return 0; fi
    for label in "${LABELS[@]}"; do
        local port bin="${BIN[$label]}" extra=()
        port="$(free_port)"
        if "$bin" --help | grep -q -- --verifier; then
            extra=(--verifier "$(dirname "$bin")/talom-verify" --verify-workers "$workers")
        fi
        local args=(--db "sqlite:$WORK/flood-$label.sqlite" --listen "127.0.0.1:$port" --read-rate 0 --upload-rate 0
            --max-per-address 100000 --quiet "${extra[@]}")
        "$bin" "${args[@]}" >/dev/null 2>"$WORK/flood-$label.log" &
        local pid=$!
        PIDS+=("$pid")
        for _ in $(seq 1 200); do curl -s -o /dev/null "http://127.0.0.1:$port/index.php?leaderboard=1" && break; sleep 0.1; done
        seed "$port"
        wrk -t4 -c64 -d"${SECONDS_PER_RUN}s" --latency "http://127.0.0.1:$port/index.php?leaderboard=1" >"$WORK/flood-quiet-$label.txt"
        read -r quiet_rate quiet_p99 _ < <(wrk_figures "$WORK/flood-quiet-$label.txt")
        python3 - "$port" "$replay" "$((SECONDS_PER_RUN + 2))" >"$WORK/flood-sent-$label.txt" <<'PY' &
import base64, http.client, os, sys, threading, time, urllib.parse
port, path, seconds = int(sys.argv[1]), sys.argv[2], float(sys.argv[3])
real = base64.b64encode(open(path, "rb").read()).decode()
sent = [0]
lock = threading.Lock()
def flood(t):
    c = http.client.HTTPConnection("127.0.0.1", port)
    end = time.time() + seconds
    i = 0
    while time.time() < end:
        i += 1
        replay = real if i % 2 else base64.b64encode(os.urandom(3000)).decode()
        body = urllib.parse.urlencode({"user_id": f"hostile-{t}-{i}-{os.getpid()}", "user_name": "Flood",
            "device_model": "x", "map_name": "m", "level_name": "l", "days": "1", "zombies_killed": "13",
            "replay": replay})
        c.request("POST", "/index.php", body, {"Content-Type": "application/x-www-form-urlencoded"})
        c.getresponse().read()
        with lock:
            sent[0] += 1
        time.sleep(0.02)
threads = [threading.Thread(target=flood, args=(t,)) for t in range(4)]
for t in threads: t.start()
for t in threads: t.join()
print(sent[0])
PY
        local flooder=$!
        sleep 1
        wrk -t4 -c64 -d"${SECONDS_PER_RUN}s" --latency "http://127.0.0.1:$port/index.php?leaderboard=1" >"$WORK/flood-busy-$label.txt"
        read -r busy_rate busy_p99 _ < <(wrk_figures "$WORK/flood-busy-$label.txt")
        wait "$flooder" || true
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        local sent
        sent="$(cat "$WORK/flood-sent-$label.txt")"
        echo "$label: quiet $quiet_rate requests/s, p99 $quiet_p99; under the flood $busy_rate requests/s, p99 $busy_p99; $sent hostile uploads sent"
        python3 - "$WORK/flood-$label.log" "$SECONDS_PER_RUN" "$workers" <<'PY'
import re, sys
lines = [l for l in open(sys.argv[1]) if l.startswith("verify: record")]
cpu = [float(m.group(1)) for l in lines if (m := re.search(r"\(([\d.]+) s CPU\)", l))]
full = [c for c in cpu if c > 0.05]
if lines:
    print(f"  {len(lines)} checks done; CPU per check: mean {sum(cpu) / len(cpu):.3f} s, "
          f"a full replay {sum(full) / max(1, len(full)):.3f} s ({len(full)} of them, those over 0.05 s)")
PY
    done
}
if [ "${TALOM_BENCH_SECTION:-}" = flood ]; then
    flood_section
    exit 0
fi

echo "== GET page 1 against nginx serving the same bytes, access logs on (wrk -t4 -c64, ${SECONDS_PER_RUN}s, median of 3)"
mkdir -p "$WORK/www" "$WORK/nginx-temp"
declare -A SPORT SPID
for label in "${LABELS[@]}"; do
    SPORT[$label]="$(free_port)"
    start_service "$label" "sqlite:$WORK/pages-$label.sqlite" "${SPORT[$label]}" "$WORK/access-$label.log"
    SPID[$label]="$STARTED"
    seed "${SPORT[$label]}"
done
curl -s "http://127.0.0.1:${SPORT[after]}/index.php?leaderboard=1" >"$WORK/www/index.php"
chmod -R a+rX "$WORK/www"
NPORT="$(free_port)"
cat >"$WORK/nginx.conf" <<NGINX
worker_processes auto;
pid $WORK/nginx.pid;
error_log $WORK/nginx-error.log;
events { worker_connections 4096; }
http {
    log_format talom_private '\$remote_addr [\$time_local] "\$request_method \$uri" \$status \$body_bytes_sent \$request_time';
    access_log $WORK/nginx-access.log talom_private buffer=64k flush=1s;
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
NGINX_PIDS+=("$WORK/nginx.pid")
for _ in $(seq 1 50); do curl -s -o /dev/null "http://127.0.0.1:$NPORT/index.php" && break; sleep 0.1; done
if ! cmp -s <(curl -s "http://127.0.0.1:$NPORT/index.php?leaderboard=1") <(curl -s "http://127.0.0.1:${SPORT[after]}/index.php?leaderboard=1"); then
    echo "nginx does not serve the same bytes" >&2
    exit 1
fi
BYTES="$(wc -c <"$WORK/www/index.php")"
declare -A RATES P99S
for round in 1 2 3; do
    for who in nginx "${LABELS[@]}"; do
        port="$NPORT"
        [ "$who" = nginx ] || port="${SPORT[$who]}"
        wrk -t4 -c64 -d"${SECONDS_PER_RUN}s" --latency "http://127.0.0.1:$port/index.php?leaderboard=1" >"$WORK/get-$who-$round.txt"
        read -r rate p99 bad _ < <(wrk_figures "$WORK/get-$who-$round.txt")
        RATES[$who]="${RATES[$who]:-} $rate"
        P99S[$who]="${P99S[$who]:-} $p99"
        [ "$bad" = 0 ] || echo "$who: $bad non-2xx replies" >&2
    done
done
N_RATE="$(median ${RATES[nginx]})"
echo "page of $BYTES bytes"
echo "nginx:   $N_RATE requests/s, p99 of the rounds:${P99S[nginx]}"
for label in "${LABELS[@]}"; do
    rate="$(median ${RATES[$label]})"
    lines="$(wc -l <"$WORK/access-$label.log")"
    echo "service ($label): $rate requests/s, p99 of the rounds:${P99S[$label]}, $lines access lines logged"
    if [ "$label" = after ]; then echo "ratio service/nginx: $(ratio "$rate" "$N_RATE") (goal: at least 0.8)"; else
        echo "ratio service/nginx ($label): $(ratio "$rate" "$N_RATE")"; fi
done
for label in "${LABELS[@]}"; do stop_service "${SPID[$label]}"; done

echo "== pages at 1,000,000 players: the last full page against page 1, page cache off (bench_service)"
echo "   and the rank lookup of one player at 1,000 and 1,000,000 players (medians of 5 runs)"
for label in "${LABELS[@]}"; do
    bench="${BENCHES[$label]}"
    if [ ! -x "$bench" ]; then echo "$label: no bench_service"; continue; fi
    "$bench" --benchmark_filter='UserLookup|RankOf|BM_Page' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_out="$WORK/rank-$label.json" --benchmark_out_format=json >/dev/null 2>"$WORK/rank-$label.err" || { cat "$WORK/rank-$label.err" >&2; exit 1; }
    python3 - "$WORK/rank-$label.json" "$label" <<'PY'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
label = sys.argv[2]
def t(name):
    b = runs[name]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    return b["real_time"] * scale
if "BM_Page/1000000/0" in runs:
    a, b = t("BM_Page/1000000/0"), t("BM_Page/1000000/1")
    print(f"page ({label}): page 1 {a:.1f} us, last page {b:.1f} us, ratio {b / a:.2f}" +
          (" (goal: at most 2)" if label == "after" else ""))
else:
    print(f"page ({label}): not in this build's bench_service")
for what, small, large in (("whole lookup (?user_id=)", "BM_UserLookup/1000", "BM_UserLookup/1000000"),
                           ("rank step alone", "BM_RankOf/1000", "BM_RankOf/1000000")):
    a, b = t(small), t(large)
    suffix = "" if label == "after" else f" [{label}]"
    print(f"{what}: {a:.3f} us at 1,000, {b:.3f} us at 1,000,000, ratio {b / a:.2f}{suffix}")
PY
done

echo "== uploads over HTTP (wrk -t4 -c64, ${SECONDS_PER_RUN}s; every upload a new player)"
# upload_rate LABEL DB: uploads a second from 64 clients against one service process.
upload_rate() {
    local port
    port="$(free_port)"
    start_service "$1" "$2" "$port" -
    local pid="$STARTED"
    wrk -t4 -c64 -d"${SECONDS_PER_RUN}s" -s "$WORK/upload.lua" "http://127.0.0.1:$port/index.php" >"$WORK/up.txt"
    stop_service "$pid"
    read -r rate _ bad errors _ < <(wrk_figures "$WORK/up.txt")
    [ "$bad" = 0 ] && [ "$errors" = 0 ] || echo "uploads on $1: $bad non-2xx, $errors socket errors" >&2
    echo "$rate"
}
for label in "${LABELS[@]}"; do
    rate="$(upload_rate "$label" "sqlite:$WORK/uploads-$label.sqlite")"
    if [ "$label" = after ]; then echo "SQLite:     $rate uploads/s"; else echo "SQLite ($label): $rate uploads/s"; fi
done

if [ -n "${TALOM_TEST_PG:-}" ] && psql -q "$TALOM_TEST_PG" -c "SELECT 1" >/dev/null 2>&1; then
    case "$TALOM_TEST_PG" in *\?*) sep="&" ;; *) sep="?" ;; esac
    # pg_schema NAME: a fresh schema, and the URL that works in it.
    pg_schema() {
        local schema="talom_bench_$$_$1"
        psql -q "$TALOM_TEST_PG" -c "CREATE SCHEMA $schema" >/dev/null
        PG_SCHEMAS+=("$schema")
        PG_URL="${TALOM_TEST_PG}${sep}options=-csearch_path%3D$schema"
    }
    # PostgreSQL's own rate for the writes one upload makes: one upsert of a new player
    # (the service's statement for a single run), each its own transaction, 64 clients.
    pg_schema own
    psql -q "$PG_URL" -f "$ROOT/server/deploy/schema.sql" >/dev/null 2>&1 || true
    cat >"$WORK/own.sql" <<'SQL'
\set d random(1, 300)
\set z random(0, 5000)
INSERT INTO talom_records AS r (digest, handle, user_name, device_model, map_name, level_name, days, zombies_killed, seq, version, modified) VALUES (md5(random()::text || clock_timestamp()::text), 'handle', 'Bench', 'wrk', 'Outskirts', 'Gas Station', :d, :z, txid_current() * 1048576, txid_current() * 1048576, 0) ON CONFLICT (digest) DO UPDATE SET handle = excluded.handle, user_name = excluded.user_name, device_model = excluded.device_model, map_name = excluded.map_name, level_name = excluded.level_name, days = excluded.days, zombies_killed = excluded.zombies_killed, seq = CASE WHEN r.days = excluded.days AND r.zombies_killed = excluded.zombies_killed THEN r.seq ELSE excluded.seq END, version = excluded.version, modified = excluded.modified WHERE excluded.days >= r.days;
SQL
    OWN="n/a"
    if command -v pgbench >/dev/null; then
        OWN="$(pgbench -n -c 64 -j 8 -T "$SECONDS_PER_RUN" -f "$WORK/own.sql" "$PG_URL" 2>&1 | sed -n 's/^tps = \([0-9.]*\).*/\1/p')"
    fi
    echo "PostgreSQL's own rate (pgbench, the same upsert, 64 clients): ${OWN:-n/a} writes/s"
    for label in "${LABELS[@]}"; do
        pg_schema "one_$label"
        one="$(upload_rate "$label" "$PG_URL")"
        # Two processes on one database, each with its own 64 clients, at the same time.
        pg_schema "two_$label"
        ports=("$(free_port)" "$(free_port)")
        start_service "$label" "$PG_URL" "${ports[0]}" -
        first="$STARTED"
        start_service "$label" "$PG_URL" "${ports[1]}" -
        second="$STARTED"
        loads=()
        for i in 0 1; do
            wrk -t4 -c64 -d"${SECONDS_PER_RUN}s" -s "$WORK/upload.lua" "http://127.0.0.1:${ports[$i]}/index.php" >"$WORK/two-$i.txt" &
            loads+=("$!")
        done
        wait "${loads[@]}"
        stop_service "$first"
        stop_service "$second"
        read -r a _ < <(wrk_figures "$WORK/two-0.txt")
        read -r b _ < <(wrk_figures "$WORK/two-1.txt")
        two="$(python3 -c "print(f'{$a + $b:.0f}')")"
        if [ "$label" = after ]; then
            echo "PostgreSQL: $one uploads/s, $(ratio "$one" "${OWN:-0}") of its own rate (goal: at least 0.5)"
            echo "PostgreSQL, two processes: $two uploads/s, $(ratio "$two" "$one") of one (goal: at least 1.6)"
        else
            echo "PostgreSQL ($label): $one uploads/s, $(ratio "$one" "${OWN:-0}") of its own rate"
            echo "PostgreSQL, two processes ($label): $two uploads/s, $(ratio "$two" "$one") of one"
        fi
    done
else
    echo "PostgreSQL: skipped (set TALOM_TEST_PG)"
fi

echo "== other clients while one address (127.0.0.2) holds 1,000 slow-loris connections and 64 keep-alive hogs"
echo "   (wrk -t2 -c16 from 127.0.0.1, ${SECONDS_PER_RUN}s, after the hoard has had 5 s)"
for label in "${LABELS[@]}"; do
    port="$(free_port)"
    # The service as it ships: default connection limits, no rate limit in the way of wrk.
    "${BIN[$label]}" --db "sqlite:$WORK/hoard-$label.sqlite" --listen "127.0.0.1:$port" --quiet --read-rate 0 \
        --upload-rate 0 2>>"$WORK/service.log" &
    pid=$!
    PIDS+=("$pid")
    for _ in $(seq 1 100); do curl -s -o /dev/null "http://127.0.0.1:$port/index.php?leaderboard=1" && break; sleep 0.1; done
    python3 "$ROOT/bench/hoard.py" 127.0.0.1 "$port" 127.0.0.2 1000 64 $((SECONDS_PER_RUN + 8)) >"$WORK/hoard-$label.txt" &
    hoard=$!
    sleep 5
    wrk -t2 -c16 -d"${SECONDS_PER_RUN}s" --timeout 5s --latency "http://127.0.0.1:$port/index.php?leaderboard=1" >"$WORK/others-$label.txt"
    wait "$hoard" || true
    stop_service "$pid"
    read -r rate p99 bad errors _ < <(wrk_figures "$WORK/others-$label.txt")
    echo "others ($label): p99 $p99, $rate requests/s, $bad non-2xx, $errors socket errors or timeouts$([ "$label" = after ] && echo " (goal: p99 under 10ms)"); hoard: $(cat "$WORK/hoard-$label.txt")"
done

cat >"$WORK/paced.lua" <<'LUA'
-- A client like a player's: a request, then a pause.
function delay() return 50 end
LUA
echo "== 512 concurrent clients through the shipped nginx set-up, two service processes (wrk -t4 -c512, ${SECONDS_PER_RUN}s):"
echo "   each client a request every 50 ms (about 10,000 a second in all), then all of them as fast as they can"
# What this machine allows at that concurrency: nginx alone, serving the page as a file.
wrk -t4 -c512 -d"${SECONDS_PER_RUN}s" --timeout 10s --latency "http://127.0.0.1:$NPORT/index.php?leaderboard=1" >"$WORK/static-512.txt"
read -r rate p99 _ _ longest < <(wrk_figures "$WORK/static-512.txt")
echo "nginx alone, the page as a file: p99 $p99, longest $longest, $rate requests/s"
for label in "${LABELS[@]}"; do
    ports=("$(free_port)" "$(free_port)")
    db="sqlite:$WORK/proxied-$label.sqlite"
    pids=()
    for p in "${ports[@]}"; do
        # As the unit starts it: behind nginx, the proxy's X-Real-IP names the client.
        "${BIN[$label]}" --db "$db" --listen "127.0.0.1:$p" --trust-proxy --quiet --read-rate 0 --upload-rate 0 \
            2>>"$WORK/service.log" &
        pids+=("$!")
        PIDS+=("$!")
        for _ in $(seq 1 100); do curl -s -o /dev/null "http://127.0.0.1:$p/index.php?leaderboard=1" && break; sleep 0.1; done
    done
    seed "${ports[0]}"
    front="$(free_port)"
    # The shipped server block, on plain HTTP, with its upstream pointed at the two
    # processes; the per-address request limits go (every wrk client is one address).
    sed -e "s|server 127.0.0.1:8081|server 127.0.0.1:${ports[0]}|" -e "s|server 127.0.0.1:8082|server 127.0.0.1:${ports[1]}|" \
        -e "s|listen 80;|listen 127.0.0.1:$front;|" -e '/listen 443/d' -e '/ssl_certificate/d' -e '/limit_req/d' \
        -e "s|/var/log/nginx/talom.log|$WORK/proxied-access.log|" "$ROOT/server/deploy/nginx-talom.conf" >"$WORK/talom-site.conf"
    cat >"$WORK/proxied-$label.conf" <<NGINX
worker_processes auto;
pid $WORK/proxied-$label.pid;
error_log $WORK/proxied-error.log;
events { worker_connections 4096; }
http {
    client_body_temp_path $WORK/nginx-temp/body;
    proxy_temp_path $WORK/nginx-temp/proxy;
    fastcgi_temp_path $WORK/nginx-temp/fastcgi;
    uwsgi_temp_path $WORK/nginx-temp/uwsgi;
    scgi_temp_path $WORK/nginx-temp/scgi;
    include $WORK/talom-site.conf;
}
NGINX
    nginx -c "$WORK/proxied-$label.conf" -p "$WORK" -e "$WORK/proxied-error.log"
    NGINX_PIDS+=("$WORK/proxied-$label.pid")
    for _ in $(seq 1 50); do curl -s -o /dev/null "http://127.0.0.1:$front/talom/index.php?leaderboard=1" && break; sleep 0.1; done
    wrk -t4 -c512 -d"${SECONDS_PER_RUN}s" --timeout 10s --latency -s "$WORK/paced.lua" "http://127.0.0.1:$front/talom/index.php?leaderboard=1" >"$WORK/paced-$label.txt"
    wrk -t4 -c512 -d"${SECONDS_PER_RUN}s" --timeout 10s --latency "http://127.0.0.1:$front/talom/index.php?leaderboard=1" >"$WORK/proxied-$label.txt"
    kill "$(cat "$WORK/proxied-$label.pid")" 2>/dev/null || true
    for pid in "${pids[@]}"; do stop_service "$pid"; done
    read -r rate p99 bad errors longest < <(wrk_figures "$WORK/paced-$label.txt")
    echo "through nginx ($label), paced: p99 $p99, longest $longest, $rate requests/s, $bad non-2xx, $errors socket errors or timeouts$([ "$label" = after ] && echo " (goal: p99 under 10ms)")"
    read -r rate p99 bad errors longest < <(wrk_figures "$WORK/proxied-$label.txt")
    echo "through nginx ($label), flat out: p99 $p99, longest $longest, $rate requests/s, $bad non-2xx, $errors socket errors or timeouts"
done

echo "== fault run (SIGKILL during uploads, restart)"
if [ -x "$FAULT" ]; then
    if "$FAULT" >"$WORK/fault.txt" 2>&1; then echo "no answered upload lost: PASSED"; else cat "$WORK/fault.txt"; echo "FAILED"; fi
else
    echo "skipped: build the tests (server_fault_tests)"
fi

flood_section

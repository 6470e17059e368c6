#!/usr/bin/env python3
"""The game measured as its players and maintainers feel it, each figure beside its goal.

Called by bench/report with one or two Release trees: the one being measured and, with
--baseline, an earlier build measured in the same run, so that the two stand side by side.
  report.py TREE [BASELINE_TREE] [--no-service]
A tree is a Release build folder holding bin/talom.
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORK = tempfile.mkdtemp(prefix="talom-report-")
ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
SCREENS = ["title", "map", "location", "home", "trader"]  # the screens a player rests on
FRAME_SCENES = ["location-wave", "hand-drag", "hand-fan"]  # a full board, a card dragged, a fanned hand
WARM_FRAMES = 60  # the first second of a scene makes its pictures: not the steady state


def say(text):
    print(f"[report] {text}", file=sys.stderr, flush=True)


def data_dir():
    return tempfile.mkdtemp(dir=WORK, prefix="data-")


def run(cmd, env=ENV, **kw):
    return subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)


def scenes(talom):
    out = subprocess.run([talom, "--list-scenes"], env=ENV, capture_output=True, text=True)
    return set(out.stdout.split())


# --- start-up: the title's first frame against a bare start (--version), median of 15 each
def startup(talom):
    def median_ms(args):
        runs = []
        for _ in range(15):
            t = time.perf_counter()
            run([talom] + args)
            runs.append((time.perf_counter() - t) * 1000)
        return statistics.median(runs)

    # One start first, so the pictures an installed game keeps in its cache are there.
    data = data_dir()
    run([talom, "--scene", "title", "--exit-after-frames", "1", "--data-dir", data])
    bare = median_ms(["--version"])
    title = median_ms(["--scene", "title", "--exit-after-frames", "1", "--data-dir", data])
    return title / bare, f"{title:.0f} ms, {title / bare:.1f}x --version ({bare:.0f} ms)"


# --- software frame cost (offscreen), 600 frames of a scene; the first second left out
def frames(talom, scene):
    out = os.path.join(WORK, "frames.txt")
    run([talom, "--scene", scene, "--frames", "600", "--frame-times", out, "--data-dir", data_dir()])
    try:
        ms = [float(line) for line in open(out) if line.strip()][WARM_FRAMES:]
    except OSError:
        return None, "n/a (no frame times)"
    ms.sort()
    p99 = ms[min(len(ms) - 1, int(len(ms) * 0.99))]
    return p99, f"p99 {p99:.1f} ms, median {statistics.median(ms):.2f} ms"


# --- peak memory (the kernel's high-water mark of the finished process)
def peak_rss(cmd, limit=300):
    before = time.time()
    proc = subprocess.Popen(cmd, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        if time.time() - before > limit:
            proc.kill()
            os.wait4(proc.pid, 0)
            return None, f"n/a (not done after {limit} s)"
        time.sleep(0.05)
    mib = usage.ru_maxrss / 1024
    if os.WEXITSTATUS(status) != 0:
        return None, f"n/a (it ended with status {os.WEXITSTATUS(status)})"
    return mib, f"{mib:.0f} MiB ({time.time() - before:.1f} s)"


# --- idle CPU in a real window on a virtual display, at rest and with the pointer moving
class Display:
    def __enter__(self):
        self.xvfb = None
        if not shutil.which("Xvfb"):
            return None
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1080x1920x24", "-nolisten", "tcp"],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = os.read(r, 16).decode().strip()
        os.close(r)
        return f":{number}" if number else None

    def __exit__(self, *exc):
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_cpu(talom, scene, display):
    env = dict(ENV, DISPLAY=display)
    env.pop("SDL_VIDEODRIVER")
    game = subprocess.Popen([talom, "--scene", scene, "--data-dir", data_dir()], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(3)  # the screen's opening moves end
        if game.poll() is not None:
            return None, "n/a (the game did not stay up)", "n/a"

        def share(seconds, during=None):
            a, t = cpu_seconds(game.pid), time.monotonic()
            if during:
                during(seconds)
            else:
                time.sleep(seconds)
            return (cpu_seconds(game.pid) - a) / (time.monotonic() - t) * 100

        rest = share(4)
        moving = "n/a (xdotool is not installed)"
        if shutil.which("xdotool"):
            def wiggle(seconds):
                end, i = time.monotonic() + seconds, 0
                while time.monotonic() < end:
                    i += 1
                    subprocess.run(["xdotool", "mousemove", str(60 + (i * 7) % 420), str(200 + (i * 5) % 600)],
                                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    time.sleep(0.02)
            moving = f"{share(4, wiggle):.1f} %"
        return rest, f"{rest:.1f} %", moving
    finally:
        game.send_signal(signal.SIGTERM)
        try:
            game.wait(5)
        except subprocess.TimeoutExpired:
            game.kill()


# --- installed size, without fonts (the game finds the system's)
def installed(tree):
    prefix = tempfile.mkdtemp(dir=WORK, prefix="install-")
    if run(["cmake", "--install", tree, "--prefix", prefix]).returncode != 0:
        return None, "n/a (cmake --install failed)"
    parts = {}
    for name, path in (("binary", "bin/talom"), ("assets", "share/talom")):
        total = 0
        full = os.path.join(prefix, path)
        for dirpath, _, files in os.walk(full) if os.path.isdir(full) else [("", [], [full])]:
            for f in files:
                if "/fonts/" not in os.path.join(dirpath, f):
                    total += os.path.getsize(os.path.join(dirpath, f))
        parts[name] = total / 2**20
    mib = sum(parts.values())
    return mib, f"{mib:.1f} MiB ({parts['binary']:.1f} binary + {parts['assets']:.1f} assets)"


def bench_median(binary, pattern):
    if not os.path.exists(binary):
        return f"n/a ({os.path.basename(binary)} not built)"
    out = subprocess.run([binary, f"--benchmark_filter={pattern}", "--benchmark_format=json"], env=ENV,
                         capture_output=True, text=True)
    import json
    try:
        runs = json.loads(out.stdout)["benchmarks"]
    except (ValueError, KeyError):
        return "n/a (the benchmark failed)"
    errors = [b["error_message"] for b in runs if b.get("error_occurred")]
    medians = [b for b in runs if b.get("aggregate_name") == "median"]
    if errors or not medians:
        return f"n/a ({errors[0] if errors else 'no median'})"
    b = medians[0]
    ms = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return f"{ms:.2f} ms median of {b.get('repetitions', '?')} runs"


def measure(tree, label):
    talom = os.path.join(tree, "bin", "talom")
    have = scenes(talom)
    rows = {}  # figure -> (value for the goal or None, text)
    say(f"{label}: start-up")
    rows["title's first frame"] = startup(talom) if "title" in have else (None, "n/a (no title scene)")
    for scene in FRAME_SCENES:
        say(f"{label}: frames of {scene}")
        rows[f"software frame, {scene}"] = frames(talom, scene) if scene in have else (None, f"n/a (no scene {scene})")
    say(f"{label}: memory")
    rows["peak memory, title"] = peak_rss([talom, "--scene", "title", "--screenshot", os.path.join(WORK, "t.png"),
                                           "--frames", "120", "--data-dir", data_dir()])
    rows["peak memory, ten locations drawn"] = peak_rss(
        [talom, "--autoplay", "--headless", "--speed", "50", "--seed", "1", "--locations", "10", "--shots",
         os.path.join(WORK, f"shots-{label}"), "--data-dir", data_dir()])
    with Display() as display:
        for scene in SCREENS:
            if scene not in have:
                continue
            say(f"{label}: idle CPU, {scene}")
            if display:
                rest, text, moving = idle_cpu(talom, scene, display)
            else:
                rest, text, moving = None, "n/a (Xvfb is not installed)", "n/a"
            rows[f"idle CPU at rest, {scene}"] = (rest, text)
            rows[f"CPU, pointer moving, {scene}"] = (None, moving)
    say(f"{label}: installed size")
    rows["installed, without fonts"] = installed(tree)
    rows["bench_location, full board moving"] = (None, bench_median(os.path.join(tree, "bin", "bench_location"),
                                                                   "BM_BoardFrame_UpdateAndDraw"))
    rows["bench_hand, card dragged"] = (None, bench_median(os.path.join(tree, "bin", "bench_hand"),
                                                          "BM_DragFrame_UpdateAndDraw"))
    return rows


# The goals: figure -> (limit, how the figure reads against it).
GOALS = {"title's first frame": (6.0, "x --version")}
for s in FRAME_SCENES:
    GOALS[f"software frame, {s}"] = (4.0, "ms p99")
for s in SCREENS:
    GOALS[f"idle CPU at rest, {s}"] = (3.0, "% of a core")
GOALS["peak memory, ten locations drawn"] = (120.0, "MiB")
GOALS["installed, without fonts"] = (4.0, "MiB")


def service_rows(tree):
    say("measuring the leaderboard service")
    out = subprocess.run(["bash", os.path.join(ROOT, "bench", "service.sh"), "3"],
                         env=dict(ENV, TALOM_BUILD_DIR=tree), capture_output=True, text=True)
    if out.returncode != 0:
        tail = (out.stderr.strip().splitlines() or ["?"])[-1]
        return {"service": (None, f"n/a (bench/service.sh failed: {tail})")}
    rows = {}
    for line in out.stdout.splitlines():
        if line.startswith("ratio service/nginx: "):
            rows["service GET page 1, service/nginx"] = (None, line.split(": ", 1)[1])
        elif line.startswith("SQLite:"):
            rows["service uploads, SQLite"] = (None, line.split(":", 1)[1].strip())
        elif line.startswith("whole lookup"):
            rows["service rank lookup, 1M/1k players"] = (None, line.rsplit(" ", 1)[-1] + " (goal: at most 2)")
    return rows


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    tree, baseline = args[0], (args[1] if len(args) > 1 else None)
    try:
        now = measure(tree, "now")
        before = measure(baseline, "baseline") if baseline else None
        if "--no-service" not in sys.argv:
            now.update(service_rows(tree))
    finally:
        shutil.rmtree(WORK, ignore_errors=True)

    print(f"Talom report ({time.strftime('%Y-%m-%dT%H:%MZ', time.gmtime())}, {os.cpu_count()} cores, Release)")
    head = ["figure", "goal"] + (["before"] if before else []) + ["now", "now / goal"]
    table = [head]
    for name, (value, text) in now.items():
        goal = GOALS.get(name)
        goal_text = f"<= {goal[0]:g} {goal[1]}" if goal else ""
        ratio = f"{value / goal[0]:.2f}" + (" ok" if value <= goal[0] else " OVER") if goal and value is not None else ""
        row = [name, goal_text] + ([before.get(name, (None, ""))[1]] if before else []) + [text, ratio]
        table.append(row)
    widths = [max(len(r[i]) for r in table) for i in range(len(head))]
    for r in table:
        print("  " + "  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())


if __name__ == "__main__":
    main()

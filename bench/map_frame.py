#!/usr/bin/env python3
"""CPU per frame of the real client in the map, idle or with a window open.

    python3 bench/map_frame.py BUILD_DIR [--seconds 10] [--runs 3]
                               [--windows idle,bag,market,mail,char | hud | hub | all]
                               [--idle-every N] [--check-open] [--unfinished]

Starts the loopback fake service, then the client headless (offscreen video,
QZ_BACKGROUND=1, 1280x720) with the bot signing in and entering the map, as
the end-to-end test does. "idle" measures the map as it is once entered; any
other name is a step of the client's scripted sequence (QZ_OPEN_SEQ: "bag",
"market", "char", or a panel key such as "mail") and is measured once the
client has logged that it ran the step. "hud" stands for every window a HUD
button opens, "hub" for every entry of the systems window (opened as its
tile opens it), "all" for both. After the scene has settled it reads the
process CPU time (utime + stime of /proc/<pid>/stat, every thread) and the
number of presented frames (SDL_GL_SwapWindow, counted by a small preloaded
library) over the window, and prints CPU ms per frame, the part of it spent
in the software rasterizer's threads, frames per second and cores used.
Each run starts a fresh client. --idle-every N runs the idle map again after
every N window runs, so that a drift of the machine's load shows in the
idle figures too; the ratios are to the median of all idle runs.
Each frame is drawn to its end before it is presented (glFinish, added by
the same preloaded library), as a real window's swap makes the software
rasterizer do; the headless driver's swap does not, and a frame nobody
reads is then mostly dropped when the next one starts. --unfinished leaves
that out, which measures the frames' submission without most of their
drawing (the figures taken before the wait was added).
--check-open takes a picture before the step and one after it and prints
the share of pixels that changed, which tells a window that opened from a
step that did nothing."""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# The HUD buttons that open a window, as the scripted "hud:ACT" step presses
# them ("Equip" opens the character window as "Perso" does, "Ferramentas" the
# settings as "Config" does).
HUD_WINDOWS = ["Perso", "Bolsa", "Mascote", "Magia", "Social", "Quests", "Clã", "Sistema", "Combate", "Config",
               "Mercado", "Mapa", "loc", "VIP", "Elfo", "Fantasia", "Passe", "Forjar", "Refinar", "Ajuda",
               "Avisos", "A.Mascote", "Ranking", "Produção", "tempbag", "tcard", "mail", "hmtact"]
# Systems entries whose tile opens the same window as a HUD button above.
HUB_SAME_AS_HUD = {"mail", "time-cards", "battle", "palace", "fantasy", "battle-pass", "pet-arena",
                   "training-formation"}


def hub_keys():
    """The systems window's entries in display order, read from its catalogue."""
    with open(os.path.join(ROOT, "panels/SystemsCatalogue.cpp"), encoding="utf-8") as f:
        text = f.read()
    table = text.split("kCatalogue = {", 1)[1].split("};", 1)[0]
    keys = re.findall(r'\{"([^"]+)", "', table)
    # The casino is listed under a category only, outside the catalogue.
    return keys + ["casino"]


def expand_windows(spec):
    windows = []
    for name in (w for w in spec.split(",") if w):
        if name in ("hud", "all"):
            windows += ["hud:" + act for act in HUD_WINDOWS]
        if name in ("hub", "all"):
            windows += ["sysact:sys:" + key for key in hub_keys() if key not in HUB_SAME_AS_HUD]
        if name not in ("hud", "hub", "all"):
            windows.append(name)
    return windows


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 (1-based) of the whole line; they
    # count every thread, those that ended too.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def raster_cpu(pid):
    """CPU seconds (utime + stime) of each software rasterizer thread of the process, by thread id."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                if not f.read().startswith("llvmpipe"):
                    continue
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue  # the thread ended between the listing and the read
        out[tid] = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    return out


def frames(path):
    try:
        with open(path, "rb") as f:
            return int.from_bytes(f.read(8).ljust(8, b"\0"), "little")
    except OSError:
        return 0


def start_service(work, env=None):
    svc = subprocess.Popen([sys.executable, os.path.join(ROOT, "tests/service/fake_service.py"),
                            "--port", "0", "--certs", os.path.join(work, "certs")],
                           stdout=subprocess.PIPE, text=True, env=env)
    port = ca = None
    while port is None or ca is None:
        line = svc.stdout.readline()
        if not line:
            raise SystemExit("fake service did not start")
        if line.startswith("PORT "):
            port = int(line.split()[1])
        elif line.startswith("CA "):
            ca = line.split(None, 1)[1].strip()
    return svc, f"https://127.0.0.1:{port}", ca


def wait_for(predicate, proc, cache, what, limit=90):
    deadline = time.time() + limit
    while not predicate():
        if proc.poll() is not None or time.time() > deadline:
            raise SystemExit("the client did not %s (see %s)" % (what, cache))
        time.sleep(0.1)


def logged(path, line):
    try:
        with open(path, errors="replace") as f:
            return any(l.rstrip().endswith(line) for l in f)
    except OSError:
        return False


def changed_share(before, after):
    """The share of pixels that differ between two of the client's screenshots (32-bit BMP)."""
    try:
        with open(before, "rb") as f:
            a = f.read()
        with open(after, "rb") as f:
            b = f.read()
    except OSError:
        return None
    start = int.from_bytes(a[10:14], "little")
    if len(a) != len(b) or len(a) <= start:
        return None
    pixels = (len(a) - start) // 4
    same = sum(1 for i in range(start, len(a), 4) if a[i:i + 4] == b[i:i + 4])
    return (pixels - same) / pixels


def low_median(values):
    """The median, the lower of the two middle values for an even count: the slow state below only
    ever adds cost, so of two runs the cheaper one is the figure."""
    values = sorted(values)
    return values[(len(values) - 1) // 2]


def slow_runs(runs):
    """How many runs spent over twice the rasterizer time of the window's cheapest run. Now and then
    a run of a window keeps the software rasterizer in a state where the same frames cost three to
    five times as much in its threads, until the drawing changes; such a run says nothing of the
    window's own cost."""
    least = min(raster for _, raster in runs)
    return sum(1 for _, raster in runs if least > 0 and raster > 2 * least)


def one_run(binary, shim, url, ca, work, seconds, settle, window, check_open=False, keep=None, finish=True):
    """One fresh client: ms CPU per frame, the rasterizer threads' part of it, frames/s, cores
    and (with check_open) the share of pixels the step changed."""
    cache = tempfile.mkdtemp(dir=work)
    counter = os.path.join(cache, "frames")
    env = {k: v for k, v in os.environ.items() if not k.startswith("QZ_")}
    env.update({"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy", "QZ_BACKGROUND": "1",
                "QZ_WINDOW": "1280x720", "QZ_SERVER": url, "QZ_UPDATE_URL": url, "QZ_CA_FILE": ca,
                "QZ_CACHE_DIR": cache, "QZ_UI_DIR": os.path.join(ROOT, "ui"), "QZ_BOT_USER": "ana",
                "QZ_BOT_PASS": "segredo1", "QZ_DUMP_EV": "", "QZ_FRAME_COUNTER": counter,
                "QZ_FRAME_FINISH": "1" if finish else "0",
                "LD_PRELOAD": shim})
    shots = os.path.join(cache, "shots")
    if window != "idle":
        # A second step that does nothing: its picture, taken before it runs,
        # shows the window 2.5 s after its step (within the settling time).
        env["QZ_OPEN_SEQ"] = window + (",nada" if check_open else "")
        if check_open:
            os.mkdir(shots)
            env["QZ_SEQ_SHOT"] = shots
    log = os.path.join(cache, "stderr.txt")
    proc = subprocess.Popen([binary], env=env, stderr=open(log, "w"))
    try:
        wait_for(lambda: any(re.match(r"ev_\d+_qz:entered\.json", n) for n in os.listdir(cache)),
                 proc, cache, "enter the map")
        if window != "idle":
            wait_for(lambda: logged(log, "OPEN " + window), proc, cache, "open " + window)
        time.sleep(settle)
        c0, r0, f0, t0 = cpu_seconds(proc.pid), raster_cpu(proc.pid), frames(counter), time.time()
        time.sleep(seconds)
        c1, r1, f1, t1 = cpu_seconds(proc.pid), raster_cpu(proc.pid), frames(counter), time.time()
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    n = max(f1 - f0, 1)
    raster = sum(r1[tid] - r0.get(tid, 0.0) for tid in r1)
    changed = None
    if check_open and window != "idle":
        changed = changed_share(os.path.join(shots, "passo0.bmp"), os.path.join(shots, "passo1.bmp"))
        if keep and os.path.exists(os.path.join(shots, "passo1.bmp")):
            os.makedirs(keep, exist_ok=True)
            name = re.sub(r"[^\w.-]+", "_", window)
            shutil.copy(os.path.join(shots, "passo1.bmp"), os.path.join(keep, name + ".bmp"))
    return (c1 - c0) * 1000 / n, raster * 1000 / n, n / (t1 - t0), (c1 - c0) / (t1 - t0), changed


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--settle", type=float, default=3)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--windows", default="idle",
                    help="comma-separated: idle, a scripted step that opens a window (bag, market, char, mail, "
                         "hud:ACT, sysact:sys:KEY), or hud, hub, all for every such window")
    ap.add_argument("--idle-every", type=int, default=0,
                    help="run the idle map again after every N window runs (0: only where listed)")
    ap.add_argument("--check-open", action="store_true",
                    help="print the share of pixels each window's step changed")
    ap.add_argument("--unfinished", action="store_true",
                    help="present frames without waiting for their drawing to end")
    ap.add_argument("--keep-shots", metavar="DIR",
                    help="with --check-open, keep each window's picture in DIR")
    args = ap.parse_args()
    windows = expand_windows(args.windows)
    binary = os.path.join(os.path.abspath(args.build), "quorvane")
    work = tempfile.mkdtemp(prefix="qz-mapframe-")
    svc = None
    try:
        shim = os.path.join(work, "frame_counter.so")
        subprocess.check_call(["cc", "-O2", "-shared", "-fPIC", "-o", shim,
                               os.path.join(HERE, "tools/frame_counter.c"), "-ldl"])
        svc, url, ca = start_service(work)
        # Round by round, so that each window's runs are spread over the
        # whole measurement as the machine's load drifts.
        order = []
        since_idle = None
        for _ in range(args.runs):
            for window in windows:
                if args.idle_every and window != "idle" and (since_idle is None or since_idle >= args.idle_every):
                    order.append("idle")
                    since_idle = 0
                order.append(window)
                if window != "idle" and since_idle is not None:
                    since_idle += 1
        results = {}
        for window in order:
            ms, raster, fps, cores, changed = one_run(binary, shim, url, ca, work, args.seconds, args.settle,
                                                      window, args.check_open, args.keep_shots,
                                                      not args.unfinished)
            results.setdefault(window, []).append((ms, raster))
            opened = f", {changed * 100:.0f}% of pixels changed" if changed is not None else ""
            with open("/proc/loadavg") as f:
                load = f.read().split()[0]
            print(f"{window} run {len(results[window])}: {ms:.2f} ms CPU per frame ({raster:.2f} in the "
                  f"rasterizer), {fps:.1f} frames/s, {cores:.2f} cores, load {load}{opened}", flush=True)
        medians = {w: low_median([ms for ms, _ in runs]) for w, runs in results.items()}
        idle = medians.get("idle")
        for window in dict.fromkeys(order):
            runs = results[window]
            ratio = f", {medians[window] / idle:.2f}x idle" if idle and window != "idle" else ""
            slow = slow_runs(runs)
            flagged = f" ({slow} of {len(runs)} runs in the rasterizer's slow state)" if slow else ""
            print(f"{window}: min {min(ms for ms, _ in runs):.2f} ms, median {medians[window]:.2f} ms CPU "
                  f"per frame{ratio}{flagged}")
    finally:
        if svc:
            svc.terminate()
            svc.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

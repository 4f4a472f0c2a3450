#!/usr/bin/env python3
"""CPU per frame of the real client in the map, idle or with a window open.

    python3 bench/map_frame.py BUILD_DIR [--seconds 10] [--runs 3]
                               [--windows idle,bag,market,mail,char]

Starts the loopback fake service, then the client headless (offscreen video,
QZ_BACKGROUND=1, 1280x720) with the bot signing in and entering the map, as
the end-to-end test does. "idle" measures the map as it is once entered; any
other name is a step of the client's scripted sequence (QZ_OPEN_SEQ: "bag",
"market", "char", or a panel key such as "mail") and is measured once the
client has logged that it ran the step. After the scene has settled it reads
the process CPU time (utime + stime of /proc/<pid>/stat, every thread) and
the number of presented frames (SDL_GL_SwapWindow, counted by a small
preloaded library) over the window, and prints CPU ms per frame, frames per
second and cores used. Each run starts a fresh client."""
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


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 (1-based) of the whole line.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def frames(path):
    try:
        with open(path, "rb") as f:
            return int.from_bytes(f.read(8).ljust(8, b"\0"), "little")
    except OSError:
        return 0


def start_service(work):
    svc = subprocess.Popen([sys.executable, os.path.join(ROOT, "tests/service/fake_service.py"),
                            "--port", "0", "--certs", os.path.join(work, "certs")],
                           stdout=subprocess.PIPE, text=True)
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


def one_run(binary, shim, url, ca, work, seconds, settle, window):
    cache = tempfile.mkdtemp(dir=work)
    counter = os.path.join(cache, "frames")
    env = {k: v for k, v in os.environ.items() if not k.startswith("QZ_")}
    env.update({"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy", "QZ_BACKGROUND": "1",
                "QZ_WINDOW": "1280x720", "QZ_SERVER": url, "QZ_UPDATE_URL": url, "QZ_CA_FILE": ca,
                "QZ_CACHE_DIR": cache, "QZ_UI_DIR": os.path.join(ROOT, "ui"), "QZ_BOT_USER": "ana",
                "QZ_BOT_PASS": "segredo1", "QZ_DUMP_EV": "", "QZ_FRAME_COUNTER": counter,
                "LD_PRELOAD": shim})
    if window != "idle":
        env["QZ_OPEN_SEQ"] = window
    log = os.path.join(cache, "stderr.txt")
    proc = subprocess.Popen([binary], env=env, stderr=open(log, "w"))
    try:
        wait_for(lambda: any(re.match(r"ev_\d+_qz:entered\.json", n) for n in os.listdir(cache)),
                 proc, cache, "enter the map")
        if window != "idle":
            wait_for(lambda: logged(log, "OPEN " + window), proc, cache, "open " + window)
        time.sleep(settle)
        c0, f0, t0 = cpu_seconds(proc.pid), frames(counter), time.time()
        time.sleep(seconds)
        c1, f1, t1 = cpu_seconds(proc.pid), frames(counter), time.time()
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    n = max(f1 - f0, 1)
    return (c1 - c0) * 1000 / n, n / (t1 - t0), (c1 - c0) / (t1 - t0)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--settle", type=float, default=3)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--windows", default="idle",
                    help="comma-separated: idle, or a scripted step that opens a window (bag, market, char, mail)")
    args = ap.parse_args()
    windows = [w for w in args.windows.split(",") if w]
    binary = os.path.join(os.path.abspath(args.build), "quorvane")
    work = tempfile.mkdtemp(prefix="qz-mapframe-")
    svc = None
    try:
        shim = os.path.join(work, "frame_counter.so")
        subprocess.check_call(["cc", "-O2", "-shared", "-fPIC", "-o", shim,
                               os.path.join(HERE, "tools/frame_counter.c"), "-ldl"])
        svc, url, ca = start_service(work)
        summary = []
        for window in windows:
            results = []
            for i in range(args.runs):
                ms, fps, cores = one_run(binary, shim, url, ca, work, args.seconds, args.settle, window)
                results.append(ms)
                print(f"{window} run {i + 1}: {ms:.2f} ms CPU per frame, {fps:.1f} frames/s, {cores:.2f} cores",
                      flush=True)
            results.sort()
            summary.append((window, results[0], results[len(results) // 2]))
        idle = next((median for window, _, median in summary if window == "idle"), None)
        for window, low, median in summary:
            ratio = f", {median / idle:.2f}x idle" if idle and window != "idle" else ""
            print(f"{window}: min {low:.2f} ms, median {median:.2f} ms CPU per frame{ratio}")
    finally:
        if svc:
            svc.terminate()
            svc.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

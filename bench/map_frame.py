#!/usr/bin/env python3
"""CPU per frame of the real client idling in the map.

    python3 bench/map_frame.py BUILD_DIR [--seconds 10] [--runs 3]

Starts the loopback fake service, then the client headless (offscreen video,
QZ_BACKGROUND=1, 1280x720) with the bot signing in and entering the map, as
the end-to-end test does. Once the map is entered and has settled it reads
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


def one_run(binary, shim, url, ca, work, seconds, settle):
    cache = tempfile.mkdtemp(dir=work)
    counter = os.path.join(cache, "frames")
    env = {k: v for k, v in os.environ.items() if not k.startswith("QZ_")}
    env.update({"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy", "QZ_BACKGROUND": "1",
                "QZ_WINDOW": "1280x720", "QZ_SERVER": url, "QZ_UPDATE_URL": url, "QZ_CA_FILE": ca,
                "QZ_CACHE_DIR": cache, "QZ_UI_DIR": os.path.join(ROOT, "ui"), "QZ_BOT_USER": "ana",
                "QZ_BOT_PASS": "segredo1", "QZ_DUMP_EV": "", "QZ_FRAME_COUNTER": counter,
                "LD_PRELOAD": shim})
    proc = subprocess.Popen([binary], env=env, stderr=open(os.path.join(cache, "stderr.txt"), "w"))
    try:
        deadline = time.time() + 90
        while not any(re.match(r"ev_\d+_qz:entered\.json", n) for n in os.listdir(cache)):
            if proc.poll() is not None or time.time() > deadline:
                raise SystemExit("the client did not enter the map (see %s)" % cache)
            time.sleep(0.1)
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
    args = ap.parse_args()
    binary = os.path.join(os.path.abspath(args.build), "quorvane")
    work = tempfile.mkdtemp(prefix="qz-mapframe-")
    svc = None
    try:
        shim = os.path.join(work, "frame_counter.so")
        subprocess.check_call(["cc", "-O2", "-shared", "-fPIC", "-o", shim,
                               os.path.join(HERE, "tools/frame_counter.c"), "-ldl"])
        svc, url, ca = start_service(work)
        results = []
        for i in range(args.runs):
            ms, fps, cores = one_run(binary, shim, url, ca, work, args.seconds, args.settle)
            results.append(ms)
            print(f"run {i + 1}: {ms:.2f} ms CPU per frame, {fps:.1f} frames/s, {cores:.2f} cores", flush=True)
        results.sort()
        print(f"min {results[0]:.2f} ms, median {results[len(results) // 2]:.2f} ms CPU per frame")
    finally:
        if svc:
            svc.terminate()
            svc.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Memory of the real client over a long session: every system window opened
one after another, round after round.

    python3 bench/memory_rounds.py BUILD_DIR [--rounds 3] [--size 1280x720]
                                   [--clock 1] [--steps panels | --session]
                                   [--demo-art [DIR]] [--heap-walks]

Starts the loopback fake service, then the client headless (offscreen video,
1280x720) with the bot signing in and entering the map, as map_frame.py does.
Once the map is entered it prints the process's memory; then the client's
scripted sequence opens every registered panel ("panels" stands for one step
a key) and, after each round, reports its own parts of that memory ("mem"):
the atlas pages' textures (on the software rasteriser a texture is process
memory too; a page holds the rows its images reach), the glyph pages (the
font engine's copies and their textures), the decoded images waiting for
their texture, the documents' layer textures, the document trees, the sound
and music buffers and the allocator's free memory. Beside them this script
reads the resident set, its anonymous and file parts and the threads with
their stacks from /proc. The game clock runs at its own pace, a player's,
so that what the client does after some seconds unseen (the give-back of
atlas pages no frame drew for 30 s, say) comes when it would for a player;
--clock runs it that many times as fast (the steps come 2.5 game seconds
apart). --demo-art runs the service with
the demo's art as scripts/run does (QZ_DEMO_ART, by default flare-game's
data folder; the class portraits converted once into BUILD_DIR/demo-ui/),
where the tests' generated art is the default.

--session makes each round a played session instead, through the client's
own paths as a player's clicks take them, every click a mouse event on the
event queue that the shell routes: the smith's shop and its buy dialog,
five fights (four by hand against the goblin and the skeleton in turn,
the battle hook clicking Atacar, then the opponent's figure, then the
figure again at the pet's prompt; the fifth on Auto), the world map out to
Fortaleza Negra and back to the town, every window of the HUD's buttons
opened and closed, and every tile of the systems window pressed ("tiles":
the window opened by the HUD's Sistemas, its grid dragged to the tile, the
tile clicked, what it opened closed by Escape before the next).
--heap-walks preloads a counter of the allocator's heap walks (a measure of
its free memory, a trim) and prints, after the last round, how many each
thread made and how long they took."""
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
sys.path.insert(0, HERE)
from map_frame import start_service, wait_for  # noqa: E402

DEMO_ART = "/usr/share/games/flare/mods/fantasycore"


def demo_environment(build, art):
    """The service's environment and the interface folder of a run with the demo's art, as
    scripts/run sets them up: the interface folder seen through BUILD/demo-ui/ when the
    conversion works, else the tree's own."""
    if not os.path.isdir(art):
        raise SystemExit(f"no demo art under {art} (flare-game's data folder)")
    env = dict(os.environ, QZ_DEMO_ART=art, QZ_DEMO_SOUND_DIR=os.path.join(build, "demo-songs"))
    ui = os.path.join(ROOT, "ui") + "/"
    demo_ui = os.path.join(build, "demo-ui")
    converted = subprocess.call([sys.executable, os.path.join(ROOT, "tests/service/demo_art.py"), "ui", art, ui,
                                 demo_ui], cwd=ROOT)
    return env, (demo_ui + "/" if converted == 0 else ui)


# The smith's shop: a card chosen, its buy button opening the buy dialog,
# closed again, and the shop closed.
SHOP = ["npc:501", "wait:npcshop:close", "press:npcshop:card", "wait:npcshop:buy", "press:npcshop:buy",
        "wait:buy:cancel", "press:buy:cancel", "press:npcshop:close"]
# Four fights by hand, the goblin and the skeleton in turn (Auto, left on by
# the round before, turned off in the first by its banner's cross), then one
# on Auto.
FIGHTS = (["npc:5301", "wait:battle", "press:battle:auto-cancel", "wait:!battle"]
          + ["npc:5302", "wait:battle", "wait:!battle", "npc:5301", "wait:battle", "wait:!battle",
             "npc:5302", "wait:battle", "wait:!battle"]
          + ["npc:5301", "wait:battle", "press:battle:b-auto", "wait:!battle"])
# Out to Fortaleza Negra by the world map (key M) and back to the town's pin
# on its second page; a travel is taken once in 10 s of game time.
TRIP = ["press:m", "wait:map", "press:map:page1", "wait:map:travel:28", "press:map:travel:28",
        "live:fora", "live:fora", "live:fora", "live:fora",
        "press:m", "wait:map", "press:map:page2", "wait:map:travel:300", "press:map:travel:300", "live:volta"]
# The HUD's windows, each opened by its button and closed by Escape.
HUD = [step for act in ("Perso", "Bolsa", "Mascote", "Equip", "Magia", "Social", "Quests", "VIP", "Elfo", "Fantasia",
                        "Forjar", "Refinar", "Passe", "Ranking", "Mercado", "Combate", "Config", "Ajuda", "Avisos")
       for step in ("press:hud:" + act, "key:Escape")]
SESSION = SHOP + FIGHTS + TRIP + HUD + ["tiles", "key:Escape"]
# The battle hook's hand, with the mouse through the event queue as
# BattleClicksEndToEndTest drives it: Atacar clicked, the first living
# opponent's figure clicked, then clicked again at the pet's prompt; enough
# for the hand fights of many rounds.
HAND = "ui:" + ",".join(["btn:b-attack", "click", "click"] * 600)


def status(pid):
    """VmRSS, RssAnon, RssFile, RssShmem (MB) and the thread count of the process."""
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    mb = lambda k: int(fields.get(k, "0 kB").split()[0]) / 1024
    return {"rss": mb("VmRSS"), "anon": mb("RssAnon"), "file": mb("RssFile"), "shmem": mb("RssShmem"),
            "threads": int(fields.get("Threads", "0"))}


def thread_stacks(pid):
    """Resident MB of the mappings that are thread stacks: the main [stack] and every anonymous
    mapping directly above a guard page (how glibc lays out a new thread's stack)."""
    total = 0
    previous_guard = False
    current = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            head = re.match(r"([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)", line)
            if head:
                perms, name = head.group(3), head.group(4).strip()
                is_stack = name == "[stack]" or (previous_guard and not name and perms.startswith("rw"))
                previous_guard = perms == "---p" and not name
                current = is_stack
                continue
            if current and line.startswith("Rss:"):
                total += int(line.split()[1])
    return total / 1024


def thread_names(pid):
    names = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = re.sub(r"\d+$", "#", f.read().strip())
        except OSError:
            continue
        names[name] = names.get(name, 0) + 1
    return names


def report(label, pid, parts=None):
    s = status(pid)
    line = (f"{label}: RSS {s['rss']:.0f} MB (anon {s['anon']:.0f}, file {s['file']:.0f}, shmem {s['shmem']:.0f}), "
            f"{s['threads']} threads, stacks {thread_stacks(pid):.1f} MB")
    print(line, flush=True)
    if parts:
        print("    " + parts, flush=True)
    return s


def mem_lines(path):
    try:
        with open(path, errors="replace") as f:
            return [l.split("MEM ", 1)[1].strip() for l in f if "MEM " in l and "OPEN" not in l]
    except OSError:
        return []


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--clock", type=float, default=1, help="the game clock's rate (1: its own pace)")
    ap.add_argument("--steps", default="panels", help="the steps of one round (comma-separated)")
    ap.add_argument("--session", action="store_true", help="each round a played session (see above)")
    ap.add_argument("--heap-walks", action="store_true", help="count and time the allocator's heap walks")
    ap.add_argument("--threads", action="store_true", help="print the threads by name after the last round")
    ap.add_argument("--wrap", default="", help="a command to run the client under (heaptrack -o FILE, say)")
    ap.add_argument("--demo-art", nargs="?", const=DEMO_ART, default=None, metavar="DIR",
                    help="the demo's art, as scripts/run shows it (default folder %(const)s)")
    args = ap.parse_args()
    binary = os.path.join(os.path.abspath(args.build), "quorvane")
    work = tempfile.mkdtemp(prefix="qz-memory-")
    svc = proc = None
    try:
        service_env, ui_dir = None, os.path.join(ROOT, "ui")
        if args.demo_art:
            service_env, ui_dir = demo_environment(os.path.abspath(args.build), args.demo_art)
        svc, url, ca = start_service(work, service_env)
        cache = os.path.join(work, "cache")
        os.mkdir(cache)
        env = {k: v for k, v in os.environ.items() if not k.startswith("QZ_")}
        env.update({"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy", "QZ_BACKGROUND": "1",
                    "QZ_WINDOW": args.size, "QZ_SERVER": url, "QZ_UPDATE_URL": url, "QZ_CA_FILE": ca,
                    "QZ_CACHE_DIR": cache, "QZ_UI_DIR": ui_dir, "QZ_BOT_USER": "ana",
                    "QZ_BOT_PASS": "segredo1", "QZ_DUMP_EV": "", "QZ_CLOCK_RATE": str(args.clock),
                    "QZ_OPEN_SEQ": ",".join(["mem"] + [",".join(SESSION) if args.session else args.steps, "mem"]
                                            * args.rounds)})
        if args.session:
            env.update({"QZ_BATTLE_DO": HAND, "QZ_BATTLE_LOG": "1"})
        walks = os.path.join(work, "heap-walks.txt")
        if args.heap_walks:
            shim = os.path.join(work, "heap_walks.so")
            subprocess.check_call(["cc", "-O2", "-shared", "-fPIC", "-o", shim,
                                   os.path.join(HERE, "tools/heap_walks.c"), "-ldl", "-lpthread"])
            env.update({"LD_PRELOAD": shim, "QZ_HEAP_WALKS": walks})
        log = os.path.join(work, "stderr.txt")
        proc = subprocess.Popen(args.wrap.split() + [binary], env=env, stderr=open(log, "w"), start_new_session=True)
        wait_for(lambda: any(re.match(r"ev_\d+_qz:entered\.json", n) for n in os.listdir(cache)),
                 proc, log, "enter the map", limit=600)
        seen = 0
        rounds = []
        while seen < args.rounds + 1:
            wait_for(lambda: len(mem_lines(log)) > seen, proc, log, "report its memory", limit=1800)
            # The report line is written as the step runs; the resident set
            # is read right after it, at the same point of the walk.
            parts = mem_lines(log)[seen]
            label = "map entered" if seen == 0 else f"round {seen}"
            rounds.append(report(label, proc.pid, parts))
            seen += 1
        if len(rounds) >= 3:
            second, third = rounds[-2]["rss"], rounds[-1]["rss"]
            print(f"last round added {third - second:+.0f} MB ({(third - second) / second * 100:+.1f} %)")
        if args.threads:
            for name, count in sorted(thread_names(proc.pid).items()):
                print(f"    thread {name}: {count}")
        if args.heap_walks:
            try:
                with open(walks) as f:
                    for line in f:
                        print("    " + line.rstrip())
            except OSError:
                print("    heap walks: none")
    finally:
        if proc and proc.poll() is None:
            # The whole group: a wrapper's child is the client itself.
            os.killpg(proc.pid, signal.SIGTERM)
            try:
                proc.wait(30)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
        if svc:
            svc.terminate()
            svc.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

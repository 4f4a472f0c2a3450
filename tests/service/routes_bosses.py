"""The boss windows of the fake game service: the daily boss bestiary per
character, each call recorded and answered with the keys the window reads.

Remote calls (POST /api/rpc):
    "bossDailyGetData"      [null]      -> {"bossConfig": {"rules": {"maxPerBossTickets": 2,
                                            "totalTimes": 20}, "bosses": [...]},
                                            "list": {"<id>": {"usedTimes": n}},
                                            "data": {"n": used today, "dfd": {"<id>": id}}}
                                           (the bosses: ids, names, levels, "isSuper",
                                           "panelResCode" or "panelRaw")
    "challengeBossDaily"    [null, id]  -> {"ok": true, "message": "Desafio aceito!"} and the
                                           fight's pushes ("onBattleStart" ...) of routes_battle.py,
                                           one challenge of the boss and of the day spent; with
                                           none left {"ok": false, "message": "..."}
    "bossDailyFinishByCard" [null, id]  -> {"ok": true, "message": "Recompensa recebida."} and the
                                           coupon spent: "onOpenBossDailyPanel" [document] with the
                                           boss no longer quick-finishable
    GET /npc-raw-motions/<code>/idle/<facing>/<frame>.png
                                           raw idle frames 0-25, 120 x 150, each frame its own
                                           colour (the body in the middle, the feet 140 down)

World boss (the event runs from the start; its pushes reach every session of the character):
    "canEnterWbMap"  [null, cid]        -> {"ok": true} and "onStartWb" [true], "initWbView" [seconds
                                           left, auto, hp, maxHp, incentive, {"globalRank"},
                                           {"classRank", "myRank", "myClassRank"}, damage, present],
                                           "updateWbOnlineNum" [present]; while the event is over
                                           {"ok": false, "message": "O Boss Global não está aberto."}
    "wbAutoBattle"   [null, cid, on]    -> {"ok": true}
    "wbStrongBattle" [null, 1 | 2]      -> one incentive level more (at most 5), "updateWbStrongLabel"
    "wbReliveNow"    [null, cid]        -> "onClearTimer"
    "wbBattleCheck"  [null, cid]        -> {"ok": true}
    "wbLeaveMap"     [null, cid]        -> "onClearWbView"
    "takeWbAward"    [null, cid]        -> "onUpdateWbResult" [{}] (the award received: the "money" of the
                                           last "wb-end" result goes into the purse of account.py once)
    {"op": "wb-hit", "damage": n}       the player hits the Hydra: "onBossHpChanged" [hp],
                                        "onUpdateWbRank" [{"globalRank"}, {"classRank", ...}, damage]
    {"op": "wb-knockout"}               "onShowWbTimer" []
    {"op": "wb-end", "killed"?: true}   "onUpdateWbResult" [{"rank1", "rank2", "luckyNum", "hurt",
                                        "money", "exp", "name", "award", "killed"}], "onStartWb" [false]

Trials tower (per character; five floors, floor 1 open at the start, five challenges a day):
    "trialsPanelInit"          [null]  -> {"floors": [{"unlocked", "score", "passed", "firstTaken",
                                          "first": [items], "weekly": [items]} x 5], "m", "n",
                                          "weeklyFloor", "weeklyTaken"}
    "trialsStart"              [floor] -> the floor cleared with the score 70 (3 stars), the next floor
                                          opened, one challenge spent, the weekly floor raised to it;
                                          the document (a locked floor or none left: {"ok": false})
    "trialsFirstKillAwardTake" [floor] -> the floor's "firstTaken" set (when passed); the document
    "trialsAwardTake"          [null]  -> "weeklyTaken" set (when a weekly floor is due); the document
                                          (an award's "Ouro" item, taken the first time, is its
                                          quantity of gold in the purse of account.py)
    "trialsTimerAward"         [null]  -> {"ok": true} (no floors: the panel keeps its view)

Automatic dungeon (per character; seven slots, the first two with three difficulties; each run
six battles of 180 s):
    "getAutoTaskData"        [null]     -> {"neo": {"slots", "tasks", "data": {"id", "leftTime"},
                                           "queue", "finish", "todayNum", "useNum", "scrollNum"}}
    "autoTaskStart"          [null, id] -> the task's "money" (silver) paid from the purse of account.py,
                                           the task runs (or waits behind the running one):
                                           {"ok", "message", "neo"} and "onGetAutoTaskData" [{"neo"}];
                                           an unknown task {"ok": false} without a message; a purse
                                           short of the price {"ok": false, "message": the refusal}
    "autoTaskCancel"         [null, id] -> the task stops (the next waiting one starts)
    "autoTaskCompleteByGold" [null, id] -> the task's "gold" paid from the purse (or refused as a
                                           start is), the task finished, its reward waiting
    "autoTaskGetAward"       [null, id] -> the reward taken; none waiting: {"ok": false}

Competition (per character; registrations open from the start, ten minutes left):
    "competicaoDongXuen"     [{"act": "state"}] -> {"phase": "reg", "joined", "team", "world": 7, "level": 50,
                                           "regLeft", "azul", "vermelho", "pnt", "nextWave", "double"}
                             [{"act": "apply"}] -> the character joins the blue team: the state with
                                           "msg" "Inscrição confirmada: Time Azul." and "onCompeticao"
                                           [{"ev": "score", "azul": 1}]; registered already: only
                                           {"msg": "Você já está inscrito."}

Control ops (POST /__control):
    {"op": "bosses-set", "bosses"?: [...], "used"?: {"<id>": n}, "dayUsed"?: n, "dfd"?: {...},
     "refuse"?: [method, ...], "message"?: text}
    {"op": "bosses-log"}     {"calls": [{"cid", "method", "args"}, ...]} every boss call in order
    {"op": "bosses-reset"}   back to the built-in bestiary
"""
import account
import datacopy
import time
import struct
import sys
import zlib

import sessions

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

# Ten bosses: eight figures of the NPC motion images, one raw figure and one
# boss without a figure; levels across the filter rows.
BOSSES = [
    {"id": 2204, "name": "Lobo Cinzento", "originalLevel": 20, "panelResCode": "3010100100001"},
    {"id": 2210, "name": "Golem de Pedra", "originalLevel": 45, "panelResCode": "3010100100002"},
    {"id": 2221, "name": "Aranha Rainha", "originalLevel": 60, "panelResCode": "3010100100003"},
    {"id": 2230, "name": "Cavaleiro Negro", "originalLevel": 85, "resCode": 3010100100004},
    {"id": 2262, "name": "Dragão Ancião", "originalLevel": 110, "isSuper": 1, "panelResCode": "3010100100005"},
    {"id": 2263, "name": "Rei Esqueleto", "originalLevel": 130, "isSuper": "1", "panelResCode": "3010100100006"},
    {"id": 2265, "name": "Fênix Sombria", "originalLevel": 125, "panelResCode": "3010100100007"},
    {"id": 2267, "name": "Hidra Azul", "originalLevel": 145, "panelResCode": "3010100100008"},
    {"id": 2269, "name": "Titã de Gelo", "originalLevel": 160, "panelResCode": "3010100100009",
     "panelRaw": {"w": 120, "h": 150, "midX": 60, "footY": 140}},
    {"id": 2567, "name": "Sombra Errante", "originalLevel": 70},
]

TRIALS_ITEMS = [{"id": 7001, "name": "Pedra do Julgamento", "iconCode": "4130220000101", "quantity": 3},
                {"id": 7002, "name": "Baú de Prata", "iconCode": "4130220000102"},
                {"id": 7003, "name": "Ouro", "iconCode": "4130220000103", "quantity": 50000}]

REFUSABLE = ("bossDailyGetData", "challengeBossDaily", "bossDailyFinishByCard", "canEnterWbMap", "wbAutoBattle",
             "wbStrongBattle", "wbReliveNow", "wbLeaveMap", "takeWbAward", "trialsPanelInit", "trialsStart", "trialsFirstKillAwardTake",
             "trialsAwardTake", "trialsTimerAward", "getAutoTaskData", "autoTaskStart", "autoTaskCancel",
             "autoTaskCompleteByGold", "autoTaskGetAward", "competicaoDongXuen")

RAW_SIZE = (120, 150)

AUTODG_SLOTS = [("Caverna", True), ("Templo", True), ("Floresta", False), ("Ruínas", False), ("Mina", False),
                ("Torre", False), ("Abismo", False)]
AUTODG_LEVELS = ("Fácil", "Normal", "Difícil")


def _autodg_catalogue():
    slots, tasks = [], {}
    for n, (label, levels) in enumerate(AUTODG_SLOTS):
        base = 101 + 100 * n
        ids = [base + k for k in range(3 if levels else 1)]
        # One slot names its task as a decimal string, as the service sometimes does.
        slots.append({"base": base, "hasDifficulty": levels, "label": label,
                      "ids": [str(i) for i in ids] if n == 4 else ids})
        for k, i in enumerate(ids):
            tasks[str(i)] = {"name": label + (" (" + AUTODG_LEVELS[k] + ")" if levels else ""),
                             "money": 50000 * (n + 1) + 100000 * k, "gold": 20 + 10 * k,
                             "totalTime": 1080, "battleCount": 6}
    return slots, tasks


def _autodg_neo(ch):
    a = ch["autodg"]
    slots, tasks = _autodg_catalogue()
    running = {}
    if a["running"] is not None:
        task_id, started = a["running"]
        left = max(0, tasks[str(task_id)]["totalTime"] - (time.monotonic() - started))
        running = {"id": task_id, "leftTime": round(left)}
    return {"slots": slots, "tasks": tasks, "data": running,
            "queue": {str(i): {"id": i} for i in a["queue"]}, "finish": {str(i): {"id": i} for i in a["finish"]},
            "todayNum": 2, "useNum": a["used"], "scrollNum": 3}


def _autodg_next(a):
    a["running"] = (a["queue"].pop(0), time.monotonic()) if a["queue"] else None


def _fresh():
    return {"bosses": datacopy.deepcopy(BOSSES), "chars": {}, "calls": [], "refuse": [],
            "message": "Sem desafios hoje.", "dfd": {"2221": 2221},
            "wb": {"running": True, "hp": 2000000, "maxHp": 2000000, "strong": 0, "damage": 0, "present": 12}}


def _ranks(wb, cid):
    others = [{"name": "Bruno", "score": 150000, "cid": 202}, {"name": "Carla", "score": 90000, "cid": 203}]
    mine = {"name": "Heroi", "score": wb["damage"], "cid": cid}
    ranking = sorted(others + [mine], key=lambda r: -r["score"])
    return ({"globalRank": ranking},
            {"classRank": [mine], "myRank": ranking.index(mine), "myClassRank": 0}, wb["damage"])


def _char(b, cid):
    return b["chars"].setdefault(cid, {"used": {}, "dayUsed": 0, "dfd": datacopy.deepcopy(b["dfd"]),
                                       "trials": _trials_fresh(),
                                       "autodg": {"running": None, "queue": [], "finish": [], "used": 0},
                                       "comp": {"joined": False, "opened": time.monotonic()}})


def _trials_fresh():
    floors = [{"unlocked": k == 1, "score": 0, "passed": False, "firstTaken": False,
               "first": datacopy.deepcopy(TRIALS_ITEMS[:1 + k % 3]), "weekly": datacopy.deepcopy(TRIALS_ITEMS[:1 + (k + 1) % 3])}
              for k in range(1, 6)]
    return {"floors": floors, "m": 5, "n": 0, "weeklyFloor": 0, "weeklyTaken": False}


def _document(b, ch):
    return {"bossConfig": {"rules": {"maxPerBossTickets": 2, "totalTimes": 20},
                           "bosses": datacopy.deepcopy(b["bosses"])},
            "list": {k: {"usedTimes": v} for k, v in ch["used"].items()},
            "data": {"n": ch["dayUsed"], "dfd": datacopy.deepcopy(ch["dfd"])}}


def raw_colour(frame):
    return (40 + frame * 8, 200 - frame * 6, 90 + (frame * 37) % 150, 255)


def _png(width, height, row):
    raw = b"".join(b"\x00" + row(y) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def raw_frame_png(frame):
    w, h = RAW_SIZE
    clear = bytes(4)
    body = clear * 40 + bytes(raw_colour(frame)) * 40 + clear * 40
    empty = clear * w
    return _png(w, h, lambda y: body if 30 <= y < 140 else empty)


def register(router, state):
    with state.lock:
        state.bosses = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    arg = sessions.nth_arg

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                b = state.bosses
                cid = sess.get("char")
                b["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                if method in b["refuse"]:
                    return {"ok": True, "result": {"ok": False, "message": b["message"]}}
                result = fn(b, _char(b, cid), args)
            events = []
            if isinstance(result, tuple):
                result, events = result
            if callable(events):
                events = events()
            out = {"ok": True, "result": result}
            if events:
                out["envelope"] = {"events": [{"name": n, "args": a} for n, a in events]}
            return out
        state.rpc_methods[method] = handler

    def boss_of(b, args):
        bid = arg(args, 1)
        return next((x for x in b["bosses"] if x["id"] == bid), None)

    def get_data(b, ch, args):
        return _document(b, ch)

    def challenge(b, ch, args):
        boss = boss_of(b, args)
        if boss is None:
            return {"ok": False, "message": "Boss desconhecido."}
        key = str(boss["id"])
        if ch["used"].get(key, 0) >= 2 or ch["dayUsed"] >= 20:
            return {"ok": False, "message": "Sem desafios restantes."}
        ch["used"][key] = ch["used"].get(key, 0) + 1
        ch["dayUsed"] += 1
        cid = next(c for c, v in b["chars"].items() if v is ch)

        def fight():
            # Outside the lock: the battle routes take it themselves.
            start = getattr(state, "battle_fight_for", None)
            sess = next(iter(sessions.sessions_of(state, cid)), None)
            found = start(sess) if start and sess is not None else []
            return [(e["name"], e["args"]) for e in found]
        return {"ok": True, "message": "Desafio aceito!"}, fight

    def finish_by_card(b, ch, args):
        boss = boss_of(b, args)
        key = str(boss["id"]) if boss else ""
        if not boss or ch["dfd"].get(key) != boss["id"]:
            return {"ok": False, "message": "Este boss não pode ser concluído com cupom."}
        ch["dfd"][key] = 1
        return {"ok": True, "message": "Recompensa recebida."}, [("onOpenBossDailyPanel", [_document(b, ch)])]

    def wb_of(b):
        return b["wb"]

    def can_enter(b, ch, args):
        wb = wb_of(b)
        if not wb["running"]:
            return {"ok": False, "message": "O Boss Global não está aberto."}
        cid = arg(args, 1)
        g, c, d = _ranks(wb, cid)
        return {"ok": True}, [("onStartWb", [True]),
                              ("initWbView", [1800, 0, wb["hp"], wb["maxHp"], wb["strong"], g, c, d, wb["present"]]),
                              ("updateWbOnlineNum", [wb["present"]])]

    def strong_battle(b, ch, args):
        wb = wb_of(b)
        wb["strong"] = min(5, wb["strong"] + 1)
        return {"ok": True}, [("updateWbStrongLabel", [wb["strong"]])]

    def floor_of(ch, args):
        t = ch["trials"]
        k = arg(args, 0)
        return t, (t["floors"][k - 1] if isinstance(k, int) and not isinstance(k, bool) and 1 <= k <= 5 else None)

    def trials_start(b, ch, args):
        t, f = floor_of(ch, args)
        if f is None or not f["unlocked"] or t["n"] >= t["m"]:
            return {"ok": False}
        t["n"] += 1
        f["passed"], f["score"] = True, max(f["score"], 70)
        k = t["floors"].index(f) + 1
        if k < 5:
            t["floors"][k]["unlocked"] = True
        t["weeklyFloor"] = max(t["weeklyFloor"], k)
        return datacopy.deepcopy(t)

    def gold_of(b, ch, items):
        """The "Ouro" of an award's items goes into the purse (account.py)."""
        purse = account.wallet(state, cid_of(b, ch))
        purse["gold"] = purse.get("gold", 0) + sum(int(i.get("quantity", 0)) for i in items if i.get("name") == "Ouro")

    def trials_first(b, ch, args):
        t, f = floor_of(ch, args)
        if f is not None and f["passed"]:
            if not f["firstTaken"]:
                gold_of(b, ch, f["first"])
            f["firstTaken"] = True
        return datacopy.deepcopy(t)

    def trials_take(b, ch, args):
        t = ch["trials"]
        if t["weeklyFloor"] >= 1:
            if not t["weeklyTaken"]:
                gold_of(b, ch, t["floors"][t["weeklyFloor"] - 1]["weekly"])
            t["weeklyTaken"] = True
        return datacopy.deepcopy(t)

    def autodg_reply(ch, message, ok=True):
        neo = _autodg_neo(ch)
        return {"ok": ok, "message": message, "neo": neo}, [("onGetAutoTaskData", [{"neo": datacopy.deepcopy(neo)}])]

    def autodg_task(args):
        task_id = arg(args, 1)
        known = isinstance(task_id, int) and not isinstance(task_id, bool) and str(task_id) in _autodg_catalogue()[1]
        return task_id if known else None

    def cid_of(b, ch):
        return next(c for c, v in b["chars"].items() if v is ch)

    def autodg_pay(b, ch, task_id, key):
        """The task's price ("money" silver to start, "gold" to finish) from
        the purse: None when paid, else the refusal."""
        return account.pay(state, cid_of(b, ch), key, int(_autodg_catalogue()[1][str(task_id)][key]))

    def autodg_start(b, ch, args):
        a, task_id = ch["autodg"], autodg_task(args)
        busy = [a["running"][0]] if a["running"] else []
        if task_id is None or task_id in busy + a["queue"] + a["finish"]:
            return {"ok": False}
        refused = autodg_pay(b, ch, task_id, "money")
        if refused:
            return autodg_reply(ch, refused, ok=False)
        a["used"] += 1
        if a["running"] is None:
            a["running"] = (task_id, time.monotonic())
        else:
            a["queue"].append(task_id)
        return autodg_reply(ch, "Labirinto automático iniciado.")

    def autodg_cancel(b, ch, args):
        a, task_id = ch["autodg"], autodg_task(args)
        if a["running"] and a["running"][0] == task_id:
            _autodg_next(a)
        elif task_id in a["queue"]:
            a["queue"].remove(task_id)
        else:
            return {"ok": False}
        return autodg_reply(ch, "Labirinto automático cancelado.")

    def autodg_gold(b, ch, args):
        a, task_id = ch["autodg"], autodg_task(args)
        running = bool(a["running"]) and a["running"][0] == task_id
        if not running and task_id not in a["queue"]:
            return {"ok": False}
        refused = autodg_pay(b, ch, task_id, "gold")
        if refused:
            return autodg_reply(ch, refused, ok=False)
        if running:
            _autodg_next(a)
        else:
            a["queue"].remove(task_id)
        a["finish"].append(task_id)
        return autodg_reply(ch, "Labirinto concluído.")

    def autodg_award(b, ch, args):
        a, task_id = ch["autodg"], autodg_task(args)
        if task_id not in a["finish"]:
            return {"ok": False}
        a["finish"].remove(task_id)
        return autodg_reply(ch, "Recompensa recebida.")

    answer("getAutoTaskData", lambda b, ch, args: {"neo": _autodg_neo(ch)})
    answer("autoTaskStart", autodg_start)
    answer("autoTaskCancel", autodg_cancel)
    answer("autoTaskCompleteByGold", autodg_gold)
    answer("autoTaskGetAward", autodg_award)
    def competition_state(b, ch):
        c = ch["comp"]
        blue = sum(1 for x in b["chars"].values() if x["comp"]["joined"])
        return {"phase": "reg", "joined": c["joined"], "team": "azul" if c["joined"] else "", "world": 7,
                "level": 50, "regLeft": max(0.0, 600 - (time.monotonic() - c["opened"])), "azul": blue,
                "vermelho": 0, "pnt": 0, "nextWave": 0, "double": 0}

    def competition(b, ch, args):
        act = arg(args, 0).get("act") if isinstance(arg(args, 0), dict) else None
        if act == "apply":
            if ch["comp"]["joined"]:
                return {"msg": "Você já está inscrito."}
            ch["comp"]["joined"] = True
            out = competition_state(b, ch)
            out["msg"] = "Inscrição confirmada: Time Azul."
            return out, [("onCompeticao", [{"ev": "score", "azul": out["azul"]}])]
        if act == "state":
            return competition_state(b, ch)
        return {"msg": "Pedido desconhecido."}

    answer("competicaoDongXuen", competition)
    answer("trialsPanelInit", lambda b, ch, args: datacopy.deepcopy(ch["trials"]))
    answer("trialsStart", trials_start)
    answer("trialsFirstKillAwardTake", trials_first)
    answer("trialsAwardTake", trials_take)
    answer("trialsTimerAward", lambda b, ch, args: {"ok": True})
    answer("canEnterWbMap", can_enter)
    answer("wbAutoBattle", lambda b, ch, args: {"ok": True})
    answer("wbStrongBattle", strong_battle)
    answer("wbReliveNow", lambda b, ch, args: ({"ok": True}, [("onClearTimer", [])]))
    answer("wbBattleCheck", lambda b, ch, args: {"ok": True})
    answer("wbLeaveMap", lambda b, ch, args: ({"ok": True}, [("onClearWbView", [])]))
    def take_wb_award(b, ch, args):
        # The silver of the ended event's result, once, into the purse.
        owed = b["wb"].setdefault("owed", {}).pop(cid_of(b, ch), 0)
        purse = account.wallet(state, cid_of(b, ch))
        purse["money"] = purse.get("money", 0) + owed
        return {"ok": True}, [("onUpdateWbResult", [{}])]

    answer("takeWbAward", take_wb_award)

    def push_all(st, events):
        game = getattr(st, "game", None)
        for sess in (game["sessions"].values() if game else []):
            for name, a in events:
                sessions.push_event(sess, name, datacopy.deepcopy(a))

    def c_wb_hit(st, cmd):
        with st.lock:
            wb = st.bosses["wb"]
            damage = int(cmd.get("damage", 100000))
            wb["damage"] += damage
            wb["hp"] = max(0, wb["hp"] - damage)
            game = getattr(st, "game", None)
            cids = {s.get("char") for s in game["sessions"].values()} if game else set()
            cid = next(iter(cids), 101)
            g, c, d = _ranks(wb, cid)
            push_all(st, [("onBossHpChanged", [wb["hp"]]), ("onUpdateWbRank", [g, c, d])])
        return {"ok": True}

    def c_wb_knockout(st, cmd):
        with st.lock:
            push_all(st, [("onShowWbTimer", [])])
        return {"ok": True}

    def c_wb_end(st, cmd):
        with st.lock:
            wb = st.bosses["wb"]
            wb["running"] = False
            result = {"rank1": 2, "rank2": 1, "luckyNum": 7, "hurt": wb["damage"], "money": 35000, "exp": 120000,
                      "name": "Bruno", "killed": bool(cmd.get("killed", True)),
                      "award": [{"iconCode": "4130220000601", "num": 3, "name": "Baú da Hydra"}]}
            game = getattr(st, "game", None)
            for sess in (game["sessions"].values() if game else []):
                wb.setdefault("owed", {})[sess.get("char")] = result["money"]
            push_all(st, [("onUpdateWbResult", [result]), ("onStartWb", [False])])
        return {"ok": True}

    router.add_control("wb-hit", c_wb_hit)
    router.add_control("wb-knockout", c_wb_knockout)
    router.add_control("wb-end", c_wb_end)

    answer("bossDailyGetData", get_data)
    answer("challengeBossDaily", challenge)
    answer("bossDailyFinishByCard", finish_by_card)

    def raw_picture(req):
        # /npc-raw-motions/<code>/idle/<facing>/<frame>.png
        parts = req.path[len("/npc-raw-motions/"):].split("/")
        if len(parts) != 4 or parts[1] != "idle" or not parts[3].endswith(".png"):
            return (404, "name")
        try:
            frame = int(parts[3][:-4])
        except ValueError:
            return (404, "frame")
        if not 0 <= frame < 26:
            return (404, "frame")
        return Response(200, raw_frame_png(frame), content_type="image/png")

    router.add_prefix("GET", "/npc-raw-motions/", raw_picture)

    def c_set(st, cmd):
        with st.lock:
            b = st.bosses
            if isinstance(cmd.get("bosses"), list):
                b["bosses"] = datacopy.deepcopy(cmd["bosses"])
            if "refuse" in cmd:
                b["refuse"] = [m for m in cmd["refuse"] if m in REFUSABLE]
            if "message" in cmd:
                b["message"] = str(cmd["message"])
            for ch in b["chars"].values():
                if isinstance(cmd.get("used"), dict):
                    ch["used"] = {str(k): int(v) for k, v in cmd["used"].items()}
                if isinstance(cmd.get("dayUsed"), int):
                    ch["dayUsed"] = cmd["dayUsed"]
            if isinstance(cmd.get("dfd"), dict):
                b["dfd"] = datacopy.deepcopy(cmd["dfd"])
                for ch in b["chars"].values():
                    ch["dfd"] = datacopy.deepcopy(cmd["dfd"])
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.bosses["calls"])}

    def c_reset(st, cmd):
        with st.lock:
            st.bosses = _fresh()
        return {"ok": True}

    router.add_control("bosses-set", c_set)
    router.add_control("bosses-log", c_log)
    router.add_control("bosses-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")

"""The player records of the fake service: the achievement catalogue with its
version, each character's completions, requirement progress and claims, the
achievements of another player, and the public profile the player
information window asks for.

Remote calls (POST /api/rpc; each is recorded, see "records-log"):
    "getAchievements" [null, version]
                              -> {"ok": true, "version": "a1", "points", "done" {id: ms},
                                  "req" {requirement id: {"done", "progress"}}, "claimed"
                                  {id: count}}, with "list" (the catalogue: 9 "Pessoal"
                                  records, 2 "Social", 1 "Pet") unless the version sent is
                                  already "a1"
    "getOtherAchievements" [null, player id]
                              -> {"ok": true, "cid", "name", "points", "done"} of that player
                                 (555 "Outro" has 1, 2 and 10)
    "getAchieveAward" [null, achievement id]
                              -> a done, rewarded achievement not yet claimed (or one that is
                                 claimed again, "isAward" 2): the claim is counted, "ok" true,
                                 with the push "updateAchieveAwardLog" [{"aid", "num"}] and
                                 "onSystemSay" ["[Conquista] Recompensa recebida: PRIZE."]
                                 (a prize "N de prata" puts N silver into the purse of
                                 account.py, an item of PRIZE_ITEMS comes into the bag); anything
                                 else {"ok": false} with "onSystemSay" ["[Conquista] Nada a
                                 receber."]

    "arquivoInfo" [null]      -> {"ok": true}, with the push "onArquivoData" [state]: five
                                 categories ("moda", "voo", "col", "captura", "mascote"; the last
                                 not released, "total" 0), entries in every state, milestones,
                                 "props", "bonus"
    "arquivoRegister" [null, category key, entry id]
                              -> a ready entry (state 1) becomes registered (2, "ts" now) and
                                 the counts, points and milestones follow; {"ok": true} and the
                                 push "onArquivoData"; anything else {"ok": false} and the push
                                 of the unchanged state
    "arquivoRegisterAll" [null, ""]
                              -> every ready entry of every category registered, as above
    "arquivoClaim" [null, category key, milestone index]
                              -> a ready milestone (state 1) becomes claimed (2), as above

    "rankGet" [null, "exp"]   -> {"data": 50 entries} by experience: "id", "name", "classId",
                                 "gender", "level", "online": the one list of players of account.py,
                                 highest level first (its top the login's "Maior Nível", the map's
                                 other player and the own character at their levels; places 1
                                 and 2 with a "look": wing, weapon and dress codes
                                 and "dressName"); any other kind: {"data": []}

Document requests (POST):
    /api/bootstrap/inspect-equipment {"targetId": id}
                              -> {"ok": true, "targetId", "identity", "info", "equipment"
                                  {"slots": [...]}} of a known player (101, 555, every
                                 id of the ranking and every player a battlefield
                                 room seats, as his seat shows him), with
                                 icon paths under /icon/ (routes_icon.py draws them when
                                 "iconArt" is on); an unknown id: {"ok": false}

Control ops (POST /__control):
    {"op": "records-log"}                 the recorded calls and inspections
    {"op": "records-reset"}               forgets claims, completions and the log
    {"op": "records-set", "cid"?: 101, "data": {...}}   laid over a character's record
    {"op": "arquivo-set", "cid"?: 101, "state": {...}}   a character's whole archive state
"""

import account
import re
import datacopy
import sys
import time

import sessions

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
json_response = _service.json_response

DAY = 86400000
BASE = 1765000000000


def _rec(rid, kind, typ, award, name, desc, **extra):
    r = {"id": rid, "kind": kind, "type": typ, "award": award, "color": (rid % 5), "show": 0, "isAward": 0,
         "name": name, "desc": desc, "detail": "", "prize": "", "reqs": []}
    r.update(extra)
    return r


CATALOGUE = [
    _rec(1, 1, 101, 10, "Primeiros passos", "Chegue ao nível 10.", isAward=1, prize="500 de prata"),
    _rec(2, 1, 101, 15, "Aventureiro", "Chegue ao nível 30.", show=2,
         reqs=[{"id": 201, "name": "Nível", "num": 30}]),
    _rec(3, 1, 101, 20, "Veterano", "Chegue ao nível 60.", isAward=1, prize="Asa de treino"),
    _rec(4, 1, 102, 10, "Aprendiz de magia", "Aprenda cinco habilidades.", show=1,
         reqs=[{"id": 401, "name": "Bola de fogo", "num": 1}, {"id": 402, "name": "Escudo", "num": 1},
               {"id": 403, "name": "Cura", "num": 1}, {"id": 404, "name": "Raio", "num": 1}]),
    _rec(5, 1, 102, 25, "Mestre das artes", "Aprenda vinte habilidades.",
         detail="Habilidades de classe e de guilda contam."),
    _rec(6, 1, 103, 5, "Treino diário", "Treine dez vezes na sala de treino."),
    _rec(7, 1, 104, 5, "Trevo de quatro folhas", "Tenha sorte na forja três vezes."),
    _rec(8, 1, 105, 30, "Bem equipado", "Vista dez peças de equipamento +5."),
    _rec(9, 1, 107, 10, "Nome de respeito", "Ganhe o seu primeiro título."),
    _rec(10, 3, 301, 10, "Amizade", "Faça cinco amigos.", isAward=2, prize="Flores frescas"),
    _rec(11, 3, 303, 20, "Clã unido", "Entre num clã."),
    _rec(12, 2, 201, 15, "Colecionador", "Tenha dez mascotes diferentes."),
]


# The item prizes of the catalogue as the bag holds them.
PRIZE_ITEMS = {
    "Asa de treino": {"templateId": 20041, "itemId": 20041, "name": "Asa de treino", "iconCode": "4030010000105",
                      "color": 2, "stackNum": 1},
    "Flores frescas": {"templateId": 20042, "itemId": 20042, "name": "Flores frescas", "iconCode": "4030010000103",
                       "color": 1, "stackNum": 1},
}

# The level each level achievement asks for ("Chegue ao nível N.").
LEVEL_GOALS = {1: 10, 2: 30, 3: 60}


def _char_state(level):
    """The own character's achievements: the level ones done as far as the
    character's level reaches, its points the awards of those done."""
    done = {"10": BASE + DAY}
    for rid, goal in LEVEL_GOALS.items():
        if level >= goal:
            done[str(rid)] = BASE + (rid - 1) * DAY
    awards = {str(r["id"]): r["award"] for r in CATALOGUE}
    return {"points": sum(awards.get(k, 0) for k in done), "done": done,
            "req": {"201": {"done": int(level >= 30), "progress": min(level, 30)},
                    "401": {"done": 1, "progress": 1}},
            "claimed": {}}


OTHERS = {555: {"name": "Outro", "points": 35, "done": {"1": BASE - DAY, "2": BASE, "10": BASE + 3 * DAY}}}

PROFILES = {
    account.CID: {"identity": {"name": account.NAME, "classId": 1, "gender": 0, "level": account.LEVEL, "title": "Novato"},
          "info": {"guild": "", "pop": 3, "honor": 12, "chival": 4, "cl": 1}},
    account.OTHER["cid"]: {"identity": {"name": account.OTHER["name"], "classId": account.OTHER["classId"],
                                        "gender": account.OTHER["gender"], "level": account.OTHER["level"],
                                        "title": "Guardião do Norte"},
          "info": {"gmLevel": 0, "honor": 120, "cl": 2, "guild": "Lobos do Sul", "pop": 8, "chival": 15,
                   "qualityType": 11, "starType": 9, "makerActive": True,
                   "weaponResCode": "2070390001", "primaryWeaponResCode": "2070100003"}},
}


ARQ_QUALITY_POINTS = {1: 1, 2: 2, 3: 3, 4: 5, 5: 8}


def _arq_entry(eid, s, q, name, icon, how, c=0):
    return {"id": eid, "s": s, "q": q, "n": name, "i": icon, "h": how, "c": c, "ts": 0}


def _arquivo_state():
    cats = [
        {"key": "moda", "name": "Modas", "short": "Moda", "perPoint": [[1, 2], [3, 1]],
         "entries": [_arq_entry(9001, 1, 4, "Manto da Aurora", "4030200180051", "Loja de modas."),
                     _arq_entry(9002, 2, 2, "Capa Simples", "4030200180052", "Missão inicial."),
                     _arq_entry(9003, 0, 5, "Veste do Dragão", "4030200180053", "Evento de inverno.")],
         "milestones": [{"i": 0, "need": 1, "st": 1, "props": [[1, 20]]},
                        {"i": 1, "need": 3, "st": 0, "props": [[1, 40], [3, 10]]}]},
        {"key": "voo", "name": "Modas voadoras", "short": "Voo", "perPoint": [[2, 3]],
         "entries": [_arq_entry(9101, 1, 3, "Asas de Cristal", "4070200600135", "Roleta da sorte.")],
         "milestones": [{"i": 0, "need": 1, "st": 0, "props": [[2, 15]]}]},
        {"key": "col", "name": "Colecionáveis", "short": "Col.", "perPoint": [[4, 5]],
         "entries": [_arq_entry(9201, 1, 1, "Concha Antiga", "4030200100014", "Praias do sul.", 3),
                     _arq_entry(9202, 0, 3, "Moeda de Ouro", "4030200100015", "Chefes de masmorra.")],
         "milestones": [{"i": 0, "need": 1, "st": 0, "props": [[4, 30]]}]},
        {"key": "captura", "name": "Capturas", "short": "Capt.", "perPoint": [[5, 1]],
         "entries": [_arq_entry(9301, 2, 2, "Lobo Cinzento", "4030200170014", "Floresta de Orvel.")],
         "milestones": []},
        {"key": "mascote", "name": "Mascotes", "short": "Masc.", "perPoint": [[1, 1]],
         "entries": [], "milestones": [], "total": 0},
    ]
    state = {"cats": cats, "level": 2, "maxLevel": 30, "points": 0, "levelFrom": 3, "levelTo": 10,
             "levelBonus": [[1, 10], [2, 5]], "nextLevelBonus": [[1, 15], [2, 8]], "catalog": 7,
             "registered": 0, "resonance": {"active": 0, "tier": 0, "min": 10},
             "props": [[1, "Vida"], [2, "Ataque"], [3, "Defesa"], [4, "Velocidade"], [5, "Crítico"]],
             "bonus": {"registros": [[1, 4]], "marcos": [], "nivel": [[1, 10]], "ressonancia": [],
                       "total": [[1, 14]]}}
    for c in cats:
        c.setdefault("total", len(c["entries"]))
        _arq_recount(state, c)
    return state


def _arq_recount(state, cat):
    regs = [e for e in cat["entries"] if e["s"] == 2]
    old = cat.get("points", 0)
    cat["count"] = len(regs)
    cat["ready"] = sum(1 for e in cat["entries"] if e["s"] == 1)
    cat["points"] = sum(ARQ_QUALITY_POINTS.get(e["q"], 1) for e in regs)
    for m in cat["milestones"]:
        if m["st"] == 0 and m["need"] <= cat["count"]:
            m["st"] = 1
    state["points"] = state.get("points", 0) + cat["points"] - old
    state["registered"] = sum(c.get("count", 0) for c in state["cats"])


def _ranking(state):
    """The experience ranking: the one list of players of account.py, the
    account's character at its level now and online while a session plays it."""
    out = []
    for i, p in enumerate(account.players(state)):
        entry = dict(p, online=account.online(state, p["id"]) if p["id"] == account.CID else i % 3 != 1)
        if i == 0:
            entry["look"] = {"classId": p["classId"], "wingResCode": "2070390001", "weaponResCode": "2070100003",
                             "dressResCode": "2060100002", "dressName": "Traje da Aurora"}
        elif i == 1:
            entry["look"] = {"classId": p["classId"], "dressResCode": "2060100005"}
        out.append(entry)
    return out


def _slots(target):
    out = []
    for pos in (1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 15, 16):
        out.append({"position": pos, "templateId": 500000 + pos, "name": "Peça %d" % pos,
                    "iconPath": "/icon/equip/%d-%d.png" % (target, pos), "color": 1 + pos % 6,
                    "upgradeNum": pos % 4, "starLevel": 0})
    return out


def register(router, state):
    with state.lock:
        state.records = {"chars": {}, "calls": []}
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    arg = sessions.nth_arg

    def char_of(cid):
        return state.records["chars"].setdefault(cid, _char_state(account.level(state)))

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.records["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return fn(cid, char_of(cid), args)
        state.rpc_methods[method] = handler

    def get_achievements(cid, d, args):
        out = {"ok": True, "version": "a1", "points": d["points"], "done": datacopy.deepcopy(d["done"]),
               "req": datacopy.deepcopy(d["req"]), "claimed": datacopy.deepcopy(d["claimed"])}
        if arg(args, 1) != "a1":
            out["list"] = datacopy.deepcopy(CATALOGUE)
        return {"ok": True, "result": out}

    def get_other(cid, d, args):
        target = arg(args, 1)
        other = OTHERS.get(target) if isinstance(target, int) else None
        if other is None:
            return {"ok": True, "result": {"ok": False}}
        return {"ok": True, "result": {"ok": True, "cid": target, "name": other["name"],
                                       "points": other["points"], "done": datacopy.deepcopy(other["done"])}}

    def claim(cid, d, args):
        aid = arg(args, 1)
        rec = next((r for r in CATALOGUE if r["id"] == aid), None) if isinstance(aid, int) else None
        key = str(aid)
        claimed = d["claimed"].get(key, 0)
        if rec is None or key not in d["done"] or rec["isAward"] < 1 or (rec["isAward"] == 1 and claimed > 0):
            return {"ok": True, "result": {"ok": False},
                    "envelope": {"events": [{"name": "onSystemSay", "args": ["[Conquista] Nada a receber."]}]}}
        d["claimed"][key] = claimed + 1
        # A prize of silver goes into the purse of account.py, an item prize
        # into the bag (routes_bag.py); the line names what came.
        prize = rec.get("prize", "")
        silver = re.match(r"(\d+) de prata$", prize)
        events = [{"name": "updateAchieveAwardLog", "args": [{"aid": aid, "num": claimed + 1}]}]
        if silver:
            purse = account.wallet(state, cid)
            purse["money"] = purse.get("money", 0) + int(silver.group(1))
        elif prize in PRIZE_ITEMS and hasattr(state, "bag_gain"):
            placed = state.bag_gain(cid, dict(PRIZE_ITEMS[prize]))
            events.append({"name": "onNewDataPackage", "args": [{"type": 1, "index": placed.get("templateId"),
                                                                 "inst": placed}]})
        said = "[Conquista] Recompensa recebida: %s." % prize if prize else "[Conquista] Recompensa recebida."
        events.append({"name": "onSystemSay", "args": [said]})
        return {"ok": True, "result": {"ok": True}, "envelope": {"events": events}}

    def rank_get(cid, d, args):
        return {"ok": True, "result": {"data": _ranking(state) if arg(args, 1) == "exp" else []}}

    answer("rankGet", rank_get)
    answer("getAchievements", get_achievements)
    answer("getOtherAchievements", get_other)
    answer("getAchieveAward", claim)

    def arq_of(cid):
        arq = state.records.setdefault("arquivo", {})
        return arq.setdefault(cid, _arquivo_state())

    def arq_answer(method, change):
        def fn(cid, d, args):
            st = arq_of(cid)
            ok = change(st, args)
            return {"ok": True, "result": {"ok": bool(ok)},
                    "envelope": {"events": [{"name": "onArquivoData", "args": [datacopy.deepcopy(st)]}]}}
        answer(method, fn)

    def arq_cat(st, key):
        return next((c for c in st["cats"] if c["key"] == key), None) if isinstance(key, str) else None

    def arq_register(st, args):
        cat = arq_cat(st, arg(args, 1))
        eid = arg(args, 2)
        entry = next((e for e in cat["entries"] if e["id"] == eid), None) if cat else None
        if entry is None or entry["s"] != 1:
            return False
        entry["s"], entry["ts"] = 2, int(time.time())
        if cat["key"] == "col":
            entry["c"] = max(entry.get("c", 0) - 1, 0)
        _arq_recount(st, cat)
        return True

    def arq_register_all(st, args):
        done = False
        for cat in st["cats"]:
            for e in cat["entries"]:
                if e["s"] == 1:
                    e["s"], e["ts"], done = 2, int(time.time()), True
            _arq_recount(st, cat)
        return done

    def arq_claim(st, args):
        cat = arq_cat(st, arg(args, 1))
        m = next((m for m in cat["milestones"] if m["i"] == arg(args, 2)), None) if cat else None
        if m is None or m["st"] != 1:
            return False
        m["st"] = 2
        return True

    arq_answer("arquivoInfo", lambda st, args: True)
    arq_answer("arquivoRegister", arq_register)
    arq_answer("arquivoRegisterAll", arq_register_all)
    arq_answer("arquivoClaim", arq_claim)

    def inspect(req):
        body = req.json(None)
        header = req.headers.get("Authorization") or ""
        with state.lock:
            state.game["log"].append({"path": req.path, "auth": header.startswith("Bearer "), "body": body})
        sess = sessions.session_of(state, req)
        if sess is None:
            return json_response({"ok": False, "code": "session", "error": "Sessão expirada."}, status=401)
        target = body.get("targetId") if isinstance(body, dict) else None
        with state.lock:
            state.records["calls"].append({"cid": sess.get("char"), "method": "inspect-equipment",
                                           "args": datacopy.deepcopy(body)})
        profile = None
        if isinstance(target, int) and not isinstance(target, bool):
            profile = datacopy.deepcopy(PROFILES.get(target))
            if profile is not None and target == account.CID:
                profile["identity"]["level"] = account.level(state)
            ranked = next((e for e in _ranking(state) if e["id"] == target), None)
            if profile is None and ranked is not None:
                profile = {"identity": {"name": ranked["name"], "classId": ranked["classId"],
                                        "gender": ranked["gender"], "level": ranked["level"], "title": ""},
                           "info": {"pop": 1, "honor": 5, "guild": "Andarilhos"}}
            # A player the battlefield's rooms seat (routes_guild.py), as his
            # seat shows him: a player the service names is one it knows.
            seated = None
            if profile is None:
                with state.lock:
                    rooms = getattr(state, "pvp", {}).get("rooms", {})
                    seated = next((datacopy.deepcopy(m) for room in rooms.values()
                                   for m in room.get("memberList", {}).values()
                                   if isinstance(m, dict) and m.get("cid") == target), None)
            if seated is not None:
                profile = {"identity": {"name": seated.get("name", ""), "classId": seated.get("job", 1),
                                        "gender": seated.get("gender", 0), "level": seated.get("level", 1),
                                        "title": ""},
                           "info": {"pop": 1, "honor": 5, "guild": ""}}
        if profile is None:
            return json_response({"ok": False, "targetId": target})
        out = datacopy.deepcopy(profile)
        out.update({"ok": True, "targetId": target, "equipment": {"slots": _slots(target)}})
        return json_response(out)

    router.add("POST", "/api/bootstrap/inspect-equipment", inspect)

    def c_log(st, cmd):
        with st.lock:
            return _service.JsonText({"calls": st.records["calls"]})

    def c_reset(st, cmd):
        with st.lock:
            st.records = {"chars": {}, "calls": []}
        return {"ok": True}

    def c_set(st, cmd):
        with st.lock:
            d = char_of(cmd.get("cid", 101))
            if isinstance(cmd.get("data"), dict):
                d.update(datacopy.deepcopy(cmd["data"]))
        return {"ok": True}

    router.add_control("records-log", c_log)
    router.add_control("records-reset", c_reset)
    router.add_control("records-set", c_set)

    def c_arq_set(st, cmd):
        with st.lock:
            if isinstance(cmd.get("state"), dict):
                st.records.setdefault("arquivo", {})[cmd.get("cid", 101)] = datacopy.deepcopy(cmd["state"])
        return {"ok": True}

    router.add_control("arquivo-set", c_arq_set)

"""Titles and the magic weapon of the fake service, kept per character.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "gtl"               [null]               -> the character's title document:
                                                {"normal": {"titleList": [...], "activeTitleId": N},
                                                 "special": {"actTitleList": [...], "activeSpecialTitleId": N}}
    "setTitle"          [null, ID]           -> ID in use; a title not owned: {"flag": false,
                                                "message": "Titulo nao encontrado."}
    "unsetTitle"        [null]               -> no title in use
    "setActTitle"       [null, ID]           -> as setTitle for subtitles
    "unsetActTitle"     [null]
    "createChars"       [null]               -> {"ok": true}
    "showMWInfo"        [null, IID]          -> {"succ0".."succ2", "ranges", "activateGold", "costStone", "costGold"}
    "mWeaponUpgrade"    [null, IID]          -> growth +1; {"message": ""}
    "magicWeaponStage"  [null, IID]          -> stage +1
    "getMWSkills"       [null, IID]          -> {"skills": [...], "resetStoneCount": N}
    "magicWeaponResetSkill" [null, IID, null, POS] -> a reset stone spent; {"succ": bool, "message"}
    "activateMWPro"     [null, IID, SLOT]    -> spends "activateGold" gold and fills an empty slot
    "succinctMW"        [null, IID, [L0, L1, L2], GOLD] -> one wash of the unlocked slots, paid with
                                                refining stones or gold: {"flag", "newPro": {"succN": ...}}
    "succinctMWBatch"   same arguments       -> ten washes: {"flag", "options": [...]}, ten times the cost
    "pickSuccinctMW"    [null, K] or [null, -1] -> applies option K of the last batch: {"saved": 1}
    "onSureSuccinctMW"  [null, 1] or [null, -1] -> saves the pending single wash, or drops it
Washes are refused with {"flag": false, "message": "Ouro insuficiente."} (or
"Pedras de refino insuficientes.") when the character cannot pay.

Control ops (POST /__control):
    {"op": "weapon-set", "cid": N, ...}   replaces members of character N's record ("titles",
                                           "subtitles", "activeTitle", "activeSubtitle", "gold",
                                           "stones", "slots", "skills", "resetStones")
    {"op": "weapon-get", "cid": N}        {"record": the character's record}
    {"op": "weapon-log"}                  {"log": [{"cid", "method", "args"}, ...]}
    {"op": "weapon-reset"}                forgets everything above
"""

import account
import datacopy

COSTS = {"1": 5, "2": 4, "3": 3}
GOLD_COSTS = {"1": 25, "2": 20, "3": 15}
ACTIVATE_GOLD = 20


def _record():
    return {
        "titles": [{"id": 101, "name": "Aventureiro", "a": "#7cf3ff|x|y", "bonus": "Ataque +10", "level": 1},
                   {"id": 102, "name": "Guardião da Ação", "color": "65280", "bonus": "Defesa +20"},
                   {"id": 103, "name": "Leão Dourado", "a": "#ffad3d", "bonus": "HP +100", "level": 3}],
        "subtitles": [{"id": 201, "name": "Caçador", "bonus": "Esquiva +5"},
                      {"id": 202, "name": "Aventureiro"}],
        "activeTitle": 101, "activeSubtitle": 0,
        "gold": 1000, "stones": 50, "growth": 3, "stage": 1,
        "slots": [{"propType": 4, "propVal": 120, "tier": 1}, {"propType": 1, "propVal": 800, "tier": 3}, None],
        "pending": None, "batch": None,
        "skills": [{"skillId": 812, "name": "Lâmina Veloz", "level": 3, "redefinable": 1, "position": 1},
                   {"skillId": 813, "curName": "Golpe Sombrio", "level": 0, "redefinable": 1, "position": 2}],
        "resetStones": 2,
    }


def _fresh():
    return {"chars": {}, "log": [], "seed": 7}


def register(router, state):
    with state.lock:
        state.weapon = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def record(cid):
        rec = state.weapon["chars"].get(cid)
        if rec is None:
            rec = state.weapon["chars"][cid] = _record()
        return rec

    def roll():
        # A small deterministic generator: the same run gives the same washes.
        s = state.weapon["seed"] = (state.weapon["seed"] * 1103515245 + 12345) % (1 << 31)
        tier = 3 if s % 100 == 0 else (s // 100) % 3
        prop = [1, 2, 4, 5, 6, 7, 8, 9, 11, 13, 27][(s // 1000) % 11]
        return {"propType": prop, "propVal": 50 + (s // 10000) % 400, "tier": tier}

    def ok(result):
        return {"ok": True, "result": result}

    def handler(method):
        def answer(sess, args):
            cid = sess.get("char")
            with state.lock:
                state.weapon["log"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return ok(HANDLERS[method](record(cid), args if isinstance(args, list) else []))
        return answer

    def arg(args, i, default=None):
        return args[i] if len(args) > i else default

    def gtl(rec, args):
        return {"normal": {"titleList": datacopy.deepcopy(rec["titles"]), "activeTitleId": rec["activeTitle"]},
                "special": {"actTitleList": datacopy.deepcopy(rec["subtitles"]),
                            "activeSpecialTitleId": rec["activeSubtitle"]}}

    def set_line(key, listing):
        def run(rec, args):
            tid = arg(args, 1)
            if not any(t.get("id") == tid for t in rec[listing]):
                return {"flag": False, "message": "Titulo nao encontrado."}
            rec[key] = tid
            return {"flag": True}
        return run

    def unset_line(key):
        def run(rec, args):
            rec[key] = 0
            return {"flag": True}
        return run

    def info(rec, args):
        out = {"ranges": {"1": {"min": 100, "max": 1200}, "4": {"min": 20, "max": 300}},
               "activateGold": ACTIVATE_GOLD, "costStone": COSTS, "costGold": GOLD_COSTS}
        for i, slot in enumerate(rec["slots"]):
            if slot is not None:
                out["succ%d" % i] = datacopy.deepcopy(slot)
        return out

    def free_slots(rec, locks):
        locks = locks if isinstance(locks, list) else []
        return [i for i, slot in enumerate(rec["slots"])
                if slot is not None and not (len(locks) > i and locks[i] is True)]

    def pay(rec, n, gold, times):
        if n == 0:
            return "Nada para lavar."
        if gold is True:
            cost = GOLD_COSTS[str(n)] * times
            if rec["gold"] < cost:
                return "Ouro insuficiente."
            rec["gold"] -= cost
        else:
            cost = COSTS[str(n)] * times
            if rec["stones"] < cost:
                return "Pedras de refino insuficientes."
            rec["stones"] -= cost
        return None

    def wash(rec, args):
        free = free_slots(rec, arg(args, 2))
        refusal = pay(rec, len(free), arg(args, 3), 1)
        if refusal:
            return {"flag": False, "message": refusal}
        rec["pending"] = {"succ%d" % i: roll() for i in free}
        return {"flag": True, "newPro": datacopy.deepcopy(rec["pending"])}

    def wash_batch(rec, args):
        free = free_slots(rec, arg(args, 2))
        refusal = pay(rec, len(free), arg(args, 3), 10)
        if refusal:
            return {"flag": False, "message": refusal}
        rec["batch"] = [{"succ%d" % i: roll() for i in free} for _ in range(10)]
        return {"flag": True, "options": datacopy.deepcopy(rec["batch"])}

    def apply(rec, fresh):
        for key, attr in fresh.items():
            rec["slots"][int(key[4:])] = attr

    def pick(rec, args):
        k = arg(args, 1)
        batch, rec["batch"] = rec["batch"], None
        if not isinstance(k, int) or k < 0 or not batch or k >= len(batch):
            return {"flag": True, "saved": 0}
        apply(rec, batch[k])
        return {"flag": True, "saved": 1}

    def sure(rec, args):
        pending, rec["pending"] = rec["pending"], None
        if arg(args, 1) == 1 and pending:
            apply(rec, pending)
        return {"flag": True}

    def activate(rec, args):
        slot = arg(args, 2)
        if not isinstance(slot, int) or not 0 <= slot <= 2 or rec["slots"][slot] is not None:
            return {"flag": False, "message": "Espaco invalido."}
        if rec["gold"] < ACTIVATE_GOLD:
            return {"flag": False, "message": "Ouro insuficiente."}
        rec["gold"] -= ACTIVATE_GOLD
        rec["slots"][slot] = roll()
        return {"flag": True, "starUp": 1 if rec["slots"][slot]["tier"] == 3 else 0}

    def upgrade(rec, args):
        rec["growth"] += 1
        return {"message": ""}

    def stage(rec, args):
        rec["stage"] += 1
        return {"message": ""}

    def skills(rec, args):
        return {"skills": datacopy.deepcopy(rec["skills"]), "resetStoneCount": rec["resetStones"]}

    def reset_skill(rec, args):
        if rec["resetStones"] < 1:
            return {"succ": False, "message": "Sem Estrela do Vermelho Profundo."}
        rec["resetStones"] -= 1
        return {"succ": True}

    HANDLERS = {
        "gtl": gtl,
        "setTitle": set_line("activeTitle", "titles"), "unsetTitle": unset_line("activeTitle"),
        "setActTitle": set_line("activeSubtitle", "subtitles"), "unsetActTitle": unset_line("activeSubtitle"),
        "createChars": lambda rec, args: {"ok": True},
        "showMWInfo": info, "mWeaponUpgrade": upgrade, "magicWeaponStage": stage,
        "getMWSkills": skills, "magicWeaponResetSkill": reset_skill,
        "activateMWPro": activate, "succinctMW": wash, "succinctMWBatch": wash_batch,
        "pickSuccinctMW": pick, "onSureSuccinctMW": sure,
    }
    state.rpc_methods.update({name: handler(name) for name in HANDLERS})
    # The weapon's gold is the purse's (account.py).
    account.tie(state, HANDLERS, record, {"gold": "gold"})

    def c_set(st, cmd):
        with st.lock:
            rec = record(cmd.get("cid"))
            for key in ("titles", "subtitles", "activeTitle", "activeSubtitle", "gold", "stones", "slots",
                        "skills", "resetStones"):
                if key in cmd:
                    rec[key] = datacopy.deepcopy(cmd[key])
        return {"ok": True}

    def c_get(st, cmd):
        with st.lock:
            return {"record": datacopy.deepcopy(record(cmd.get("cid")))}

    def c_log(st, cmd):
        with st.lock:
            return {"log": datacopy.deepcopy(st.weapon["log"])}

    def c_reset(st, cmd):
        with st.lock:
            st.weapon = _fresh()
        return {"ok": True}

    router.add_control("weapon-set", c_set)
    router.add_control("weapon-get", c_get)
    router.add_control("weapon-log", c_log)
    router.add_control("weapon-reset", c_reset)

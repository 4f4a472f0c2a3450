"""The fairies of the fake service: the character's fairy companions, changed
by the fairy list panel's calls the way the real service changes them.

Remote calls (POST /api/rpc; each is recorded, see "fairies-log"):
    "initCharFairy" [null]              -> {"list": [fairy records], "activeId"}
    "changeFairyState" [null, id, 1|0]  -> 1: the fairy goes on guard (and is bound), any other
                                           guard rests; 0: it rests. {"flag": true, "list", "activeId"};
                                           unknown id {"flag": false, "message"}
    "fairyGrowUp" [null, id, mode]      -> 10 growth points (100 in mode 2) for the mode's price from
                                           the purse of account.py (mode 0 100000 Prata, 1 10 Ouro,
                                           2 200 Ouro): {"flag": true,
                                           "gexpGained", "rolls": 1, "smallCrits": 0, "bigCrits": 0}
                                           and the fairy's record; a price the purse cannot pay
                                           {"flag": false, "message": "Ouro insuficiente: faltam N."};
                                           the gold modes 1 and 2, while the
                                           bag of routes_bag.py has a security password that no
                                           "unlockMoney" of the character gave: {"needSecurityPassword": true}
    "addFairyExp" [null, id, count, fruit tid]
                                        -> the fruits leave the bag of routes_bag.py; 30 experience
                                           a fruit and 10 satiety: {"flag": true} and the fairy's
                                           record; too few fruits:
                                           {"flag": false, "message": "Frutos insuficientes."}
    "fairyRaise" [null, id, count, material tid]
                                        -> one material (bag item of type 601..605) leaves the bag:
                                           20 satiety, {"flag": true} and the record
    "fairySkillConfigChange" [null, id, config]
                                        -> stored as the fairy's "skillConfig": {"flag": true}
    "setFairyRes", "onSkill", "upFairySkill"   -> {"flag": true}
    "getFairyResAndList" [null]         -> {"list": [style records]}
    "getSpWarData" [null]               -> the fairy war document: "battleList" (two battle
                                           sprites, slots 2 and 1), "warList" (three war sprites),
                                           "battleSprite", "warSprite", "wisdonCrystal", "joias"
    "addBattleSprite" / "addWarSprite" [null, slot]
                                        -> the sprite of that slot gains a level and its "Vida"
                                           buff 100; the page's currency pays "costNum":
                                           {"flag": true, "message": "Evolução concluída."};
                                           too little currency {"flag": false, "message"}
    "addBattleSpriteGold" / "addWarSpriteGold" [null, slot]   the same, "costNum" paid in Ouro
                                                                from the purse

Fairy records as the panels read them: "id", "tid", "quality", "qualityName", "name", "state",
"binded", "rc" (an NPC motion code, so routes_npcs.py draws its portrait in its own colour),
"level", "levelMax", "exp", "expWithin", "expSpan", "satDisplay", "saturation", "colorEffect",
the five attributes and their growth coefficients, "gexp", "growLevel", "growWithin", "growSpan",
"skills", "skillConfig".

Control ops (POST /__control):
    {"op": "fairies-set", "cid"?: 101, "list": [...], "activeId"?: N}   replaces the fairies
    {"op": "fairies-push", "cid"?: 101, "event": name, "payload": any}  pushes [payload]
    {"op": "fairies-fruits", "cid"?: 101, "fruits": {"3390": 5}}
                                adds fruit stacks (template: count) to the bag of routes_bag.py
    {"op": "fairies-log"}       {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "fairies-reset"}     back to the start
"""

import account
import datacopy
import sys

import sessions


# What a training of each mode of the growth page costs (purse key, amount),
# as the page names it.
GROW_PRICES = {0: ("money", 100000), 1: ("gold", 10), 2: ("gold", 200)}


def _fairy(fid, tid, quality, name, rc, **extra):
    record = {"id": fid, "tid": tid, "quality": quality,
              "qualityName": ["Ordinário", "bom", "excelente", "Destaque", "perfeito"][quality],
              "name": name, "state": 0, "binded": 0, "rc": rc, "level": 3, "levelMax": 20, "exp": 120,
              "expWithin": 20, "expSpan": 100, "satDisplay": 60, "saturation": 80, "colorEffect": 12,
              "ste": 10, "sta": 12, "agi": 9, "inte": 14, "ener": 11,
              "steG": 1.26, "staG": 1.1, "agiG": 0.9, "inteG": 1.4, "enerG": 1.0, "growBonus": 0.2,
              "gexp": 0, "growLevel": 2, "growWithin": 40, "growSpan": 400, "skills": [{"id": 501, "name": "Luz", "level": 1, "maxLevel": 5, "kind": 1}],
              "skillConfig": {"0": [], "1": [], "2": [], "select": -1}}
    record.update(extra)
    return record


# Listed out of the panels' order: by template, then quality, they are
# Brisa (7), Aurora (5, quality 4), Lume (5, quality 1), Orvalho (3).
FIRST_FAIRIES = [
    _fairy(801, 5, 1, "Lume", "2060100000002"),
    _fairy(802, 3, 0, "Orvalho", "2060090000001"),
    _fairy(803, 7, 2, "Brisa", "2060100000003", binded=1),
    _fairy(804, 5, 4, "Aurora", "2060090000004"),
]


def _sprite(slot, name, level, buffs, res, cost):
    return {"slot": slot, "id": 900 + slot, "name": name, "level": level, "costNum": cost, "showResCode": res,
            "buffList": [{"propType": t, "value": v} for t, v in buffs],
            "nextBuffList": [{"propType": t, "value": v + 100} for t, v in buffs]}


def _war():
    return {"battleList": [_sprite(2, "Guardião Rubro", 2, [(1, 800), (13, 1500)], "2060100000003", 120),
                           _sprite(1, "Guardião Azul", 3, [(1, 1000), (59, 250)], "2060090000004", 100)],
            "warList": [_sprite(1, "War Sprite 1", 1, [(1, 500), (13, 2000)], "2060100000002", 80),
                        _sprite(2, "Chama Antiga", 4, [(4, 300)], "2060090000001", 90),
                        _sprite(3, "", 0, [(6, 200)], "", 0)],
            "battleSprite": 901, "warSprite": 0, "wisdonCrystal": 500, "joias": 200}


def _fresh():
    return {"chars": {}, "calls": [], "war": {}}


def register(router, state):
    with state.lock:
        state.fairies = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    push = sessions.push_event
    arg = sessions.nth_arg

    def docs(cid):
        return state.fairies["chars"].setdefault(cid, {"list": datacopy.deepcopy(FIRST_FAIRIES), "activeId": 0})

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.fairies["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return {"ok": True, "result": fn(sess, docs(cid), args)}
        state.rpc_methods[method] = handler

    def find(d, fid):
        return next((f for f in d["list"] if isinstance(fid, int) and f["id"] == fid), None)

    def unknown():
        return {"flag": False, "message": "Elfo desconhecido."}

    def init(sess, d, args):
        return datacopy.deepcopy(d)

    def change_state(sess, d, args):
        f = find(d, arg(args, 1))
        if f is None:
            return unknown()
        if arg(args, 2) == 1:
            for other in d["list"]:
                other["state"] = 0
            f["state"], f["binded"] = 1, 1
            d["activeId"] = f["id"]
        else:
            f["state"] = 0
            d["activeId"] = 0
        return {"flag": True, "list": datacopy.deepcopy(d["list"]), "activeId": d["activeId"]}

    def with_record(result, f):
        out = datacopy.deepcopy(f)
        out.update(result)
        return out

    def unlocked(sess):
        """True while the bag has no security password or the character gave it
        in an "unlockMoney" call (the bag routes log whether it was right,
        never the password)."""
        bag = getattr(state, "bag", None)
        if not bag or bag.get("password") is None:
            return True
        return any(c.get("method") == "unlockMoney" and c.get("cid") == sess.get("char")
                   and c.get("passwordOk") is True for c in bag.get("calls", []))

    def grow(sess, d, args):
        f = find(d, arg(args, 1))
        if f is None:
            return unknown()
        mode = arg(args, 2)
        if mode in (1, 2) and not unlocked(sess):
            return {"needSecurityPassword": True}
        key, price = GROW_PRICES.get(mode, GROW_PRICES[0])
        refused = account.pay(state, sess.get("char"), key, price)
        if refused:
            return {"flag": False, "message": refused}
        gained = 100 if mode == 2 else 10
        f["gexp"] += gained
        f["growWithin"] = f.get("growWithin", 0) + gained
        return with_record({"flag": True, "gexpGained": gained, "rolls": 1, "smallCrits": 0, "bigCrits": 0}, f)

    def take_fruits(sess, tid, count, types=None):
        """Uses up `count` items of template `tid` (of one of `types` when given)
        from the bag of routes_bag.py; False when the bag holds fewer."""
        if not hasattr(state, "bag_inventory"):
            return True
        state.bag_inventory(sess)  # makes the character's inventory when it has none yet
        inv = state.bag["inventories"].get(sess.get("char"), {})
        for item in inv.get("items", []):
            if types is not None and item.get("itemType") not in types:
                continue
            if item.get("templateId") == tid and item.get("stackNum", 0) >= count:
                item["stackNum"] -= count
                if item["stackNum"] <= 0:
                    inv["items"].remove(item)
                return True
        return False

    def feed(sess, d, args):
        f = find(d, arg(args, 1))
        count = arg(args, 2)
        if f is None or not isinstance(count, int) or count < 1:
            return unknown()
        if not take_fruits(sess, arg(args, 3), count):
            return {"flag": False, "message": "Frutos insuficientes."}
        f["exp"] += 30 * count
        f["expWithin"] = min(f["expSpan"], f["expWithin"] + 30 * count)
        f["satDisplay"] = min(100, f["satDisplay"] + 10 * count)
        return with_record({"flag": True}, f)

    def raise_(sess, d, args):
        f = find(d, arg(args, 1))
        if f is None:
            return unknown()
        if not take_fruits(sess, arg(args, 3), 1, types=range(601, 606)):
            return {"flag": False, "message": "Materiais insuficientes."}
        f["satDisplay"] = min(100, f["satDisplay"] + 20)
        return with_record({"flag": True}, f)

    def save_config(sess, d, args):
        f = find(d, arg(args, 1))
        config = arg(args, 2)
        if f is None or not isinstance(config, dict):
            return unknown()
        f["skillConfig"] = datacopy.deepcopy(config)
        return {"flag": True, "message": "Configuração salva."}

    answer("initCharFairy", init)
    answer("changeFairyState", change_state)
    answer("fairyGrowUp", grow)
    answer("addFairyExp", feed)
    answer("fairyRaise", raise_)
    answer("fairySkillConfigChange", save_config)
    for method in ("setFairyRes", "onSkill", "upFairySkill"):
        answer(method, lambda sess, d, args: {"flag": True})
    answer("getFairyResAndList", lambda sess, d, args: {"list": [
        {"tid": 31, "name": "Estilo Lunar", "rc": "2060100000002", "unlocked": 1, "showing": 0}]})

    def war(sess):
        return state.fairies["war"].setdefault(sess.get("char"), _war())

    def war_answer(method, list_key, currency, gold):
        def handler(sess, args):
            with state.lock:
                state.fairies["calls"].append({"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)})
                doc = war(sess)
                if method == "getSpWarData":
                    return {"ok": True, "result": datacopy.deepcopy(doc)}
                sprite = next((e for e in doc[list_key] if e["slot"] == arg(args, 1)), None)
                if sprite is None:
                    return {"ok": True, "result": {"flag": False, "message": "Espírito desconhecido."}}
                if not gold:
                    if doc[currency] < sprite["costNum"]:
                        return {"ok": True, "result": {"flag": False, "message": "Moeda insuficiente."}}
                    doc[currency] -= sprite["costNum"]
                else:
                    refused = account.pay(state, sess.get("char"), "gold", sprite["costNum"])
                    if refused:
                        return {"ok": True, "result": {"flag": False, "message": refused}}
                sprite["level"] += 1
                for b in sprite["buffList"]:
                    if b["propType"] == 1:
                        b["value"] += 100
                return {"ok": True, "result": {"flag": True, "message": "Evolução concluída."}}
        state.rpc_methods[method] = handler

    war_answer("getSpWarData", None, None, False)
    war_answer("addBattleSprite", "battleList", "wisdonCrystal", False)
    war_answer("addBattleSpriteGold", "battleList", "wisdonCrystal", True)
    war_answer("addWarSprite", "warList", "joias", False)
    war_answer("addWarSpriteGold", "warList", "joias", True)

    def c_set(st, cmd):
        with st.lock:
            d = docs(cmd.get("cid", 101))
            if isinstance(cmd.get("list"), list):
                d["list"] = datacopy.deepcopy(cmd["list"])
            if "activeId" in cmd:
                d["activeId"] = cmd["activeId"]
        return {"ok": True}

    def c_push(st, cmd):
        return sessions.push_control(st, cmd)

    def c_fruits(st, cmd):
        if not hasattr(st, "bag_inventory"):
            return {"ok": False}
        with st.lock:
            cid = cmd.get("cid", 101)
            st.bag_inventory({"char": cid})
            inv = st.bag["inventories"][cid]
            slot = 2200
            for tid, n in (cmd.get("fruits") or {}).items():
                slot += 1
                inv.setdefault("items", []).append(
                    {"instanceId": 6000 + slot, "templateId": int(tid), "slotId": slot, "name": "Fruto",
                     "stackNum": int(n), "color": 1})
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.fairies["calls"])}

    def c_reset(st, cmd):
        with st.lock:
            st.fairies = _fresh()
        return {"ok": True}

    router.add_control("fairies-set", c_set)
    router.add_control("fairies-push", c_push)
    router.add_control("fairies-fruits", c_fruits)
    router.add_control("fairies-log", c_log)
    router.add_control("fairies-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")

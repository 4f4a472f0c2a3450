"""The character sheet of the fake service: the player's stats, equipment,
attribute points, mounts and the manual level-up, kept per character.

Document (replaces the game module's plain one):
    POST /api/bootstrap/equipment  -> {"ok": true, "equipment": {"slots": [...],
                                       "bodyElement": {...}, "setState": {...}}}

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "getCharCurrencies"       [null]           -> the currencies; pushes "onInitViewProp"
                                                  with the whole stat object (the sheet)
    "getAppearanceVisibility" [null]           -> {"dressHide", "wingHide"}; pushes
                                                  "onAppearanceVisibility"
    "changeProperty"  [null, {"addStrength": "N", ...}]
                                               -> true, and pushes "onUPP" with the new
                                                  values; false with an "onSystemSay" when
                                                  the texts are not whole numbers >= 0 or
                                                  ask for more than the free points
    "equipOn"         [ID]                     -> a bag item that is equipment (not a pet's)
                                                  leaves its cell for the slot of its
                                                  "position" (else "acceptPos"); the piece worn
                                                  there before takes the freed cell: {"ok": true}
                                                  and the push "onEquipOn" {"cid", "position",
                                                  "resCode"} (the figure's weapon on slot 3);
                                                  anything else stays: {"ok": false} and an
                                                  "onSystemSay"
    "equipOff"        [null, ID, CELL]         -> the worn piece goes into the bag on CELL (the
                                                  first free cell when CELL is taken or out of
                                                  the open tabs): {"ok": true, "slotId"} and the
                                                  push "onEquipOff" {"cid", "position"}; with the
                                                  bag full it stays worn: {"ok": false} and an
                                                  "onSystemSay"
    "checkHaveMount"  [null]                   -> {"flag": bool} (sheet-set "haveMount")
    "getMountList"    [null]                   -> {"skins": [...], "equip": N, "on": 1, "resCode"}
    "setBattlePosition", "setWingHide", "setDressHide" -> {"ok": true}
    "manualLevelUp"   [null] or [null, {"securityPassword": P}]
                                               -> without P (or a wrong one) pushes
                                                  "onLevelUpNeedPassword" {"wrong": bool};
                                                  with "807092" the level rises: pushes
                                                  "onPlayerLevelUp", "onUPP" and an
                                                  "onSystemSay"

    "fullHpRecoverByItem", "fullMpRecoverByItem" [who, current, [{"sid"}...]]
                                               -> true; for the character (who 1) the HP
                                                  (or MP) fills up to its maximum: pushes
                                                  "onUPP" {"hp"} (or {"mp"}) and an
                                                  "onSystemSay"; already full, or for the
                                                  pet (who 2), only an "onSystemSay"
    "setPkMode"       [null, on]               -> true, and pushes "onPkState" {"pkOpen": on,
                                                  "pkRed": false, "pkPoints": 0}

The worn pieces and the bag's are one set of items: an instance id is never
two items (state.worn_item_ids), and what is worn is kept per character
across sessions, as the bag is. Entering the world gives the figure the
worn weapon's "resCode" as the character's "weaponResCode" (state.sheet_enter_look).

Entering the world ("/api/bootstrap/enter") answers with the character's life and mana
of the stat object (ENTER_GAUGES) as its properties ("chosen"."cProp", state.sheet_enter_props),
so that the head-up display's HP and MP bars show them from the first frame on the map, and
pushes "onInitViewProp" with the level and experience (ENTER_PROPS) for its EXP bar.

state.sheet_gain_exp(cid, amount) (the service's lock held) adds won experience: the
"exp" and "expWithin" grow; below level 20 (where the level-up turns manual) every full
"expSpan" raises the level, the span growing by 500. It gives the pushes: "onUPP" with
"exp", "expWithin", "expSpan", "expMissing" and "level"; at a new level "onPlayerLevelUp"
with the same, "onServerXpAnnounce" (the level-up chime) and an "onSystemSay".

Control ops (POST /__control):
    {"op": "sheet-set", "cid": N, "props": {...}, "haveMount"?: bool}
                                               merges into the stats of character N
    {"op": "sheet-get", "cid": N}              {"props": ..., "slots": [...]}
    {"op": "sheet-log"}                        {"log": [{"cid", "method", "args"}, ...]}
    {"op": "sheet-reset"}                      back to the start state
"""

import datacopy
import json
import sys

import sessions

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
json_response = _service.json_response

SECURITY_PASSWORD = "807092"
# What entering the world tells of the character's stats: its level and
# experience, for the head-up display's EXP bar.
ENTER_PROPS = ("level", "expWithin", "expSpan")
# What the enter reply's character properties hold of the stats: the life and
# mana the head-up display's bars show. The client takes them in with the
# entering itself, so the first bars drawn on the map are the character's; a
# push after entering may come a frame later, and a life rising from the
# bars' placeholder plays the life gain's healing over the hero.
ENTER_GAUGES = ("hp", "hpMax", "mp", "mpMax")
# The level from which the character rises by "manualLevelUp" only.
MANUAL_LEVEL_UP_FROM = 20

START_PROPS = {
    "level": 12, "attLastPoint": 7, "battleFrontLine": 1,
    "hp": 830, "hpMax": 900, "mp": 410, "mpMax": 450,
    "For": 123, "Fis": 45, "Agi": 38, "Sab": 29, "Esp": 33,
    "AF": 512, "AM": 301, "DF": 276, "DM": 198, "Ace": 88, "Eva": 64, "Vel": 57, "CH": 21,
    "expSpan": 5000, "expWithin": 1200, "classGrade": 2, "newGrade": 1, "pmLevel": 3,
    "honor": 40, "popularity": 15, "chival": 220, "expBattle": 3100, "vigor": 150, "maxVigor": 200,
    "fichaEnergy": 320, "maxFichaEnergy": 500,
    "btPnt": 1200, "dogM": 35, "cbM": 410, "paPnt": 75, "soulPnt": 16, "threePvpPnt": 9,
    "stoneSealPoint": 44, "elementPnt": 310, "pvePoint": 128, "wisdonCrystal": 7, "npPnt": 2, "mysteryCrystal": 1,
    "finalCombo": 12, "finalCounter": 8, "finalCriticalDamage": 12.9, "finalReduceHurt1": 5,
}

# Equipment, as the bag's pieces are: taken off, each is worn again from the bag.
START_SLOTS = [
    {"instanceId": 7001, "templateId": 22001, "templateType": "18", "position": 1, "name": "Elmo de Ferro",
     "color": 2, "iconCode": "40100001", "upgradeNum": 3, "stackNum": 1},
    {"instanceId": 7002, "templateId": 22002, "templateType": "18", "position": 3, "name": "Espada Longa",
     "color": 4, "iconCode": "40300001", "starLevel": 5, "stackNum": 1},
    {"instanceId": 7003, "templateId": 22003, "templateType": "18", "position": 4, "name": "Peitoral de Couro",
     "color": 1, "iconCode": "40400001", "stackNum": 1},
    {"instanceId": 7004, "templateId": 22004, "templateType": "18", "acceptPos": 8, "position": 0,
     "name": "Colar Simples", "color": 3, "iconCode": "40800001", "stackNum": 1},
]


def _position(item):
    for key in ("position", "acceptPos"):
        v = item.get(key)
        if isinstance(v, int) and not isinstance(v, bool) and v > 0:
            return v
    return 0

MOUNTS = {"skins": [{"id": 31, "owned": 1, "iconCode": "3060010000001"},
                    {"id": 32, "owned": 0, "iconCode": "3060020000001"}], "equip": 31}

ATTRIBUTES = (("addStrength", "For"), ("addStamina", "Fis"), ("addAgility", "Agi"),
              ("addIntelligence", "Sab"), ("addEnergy", "Esp"))


def _fresh():
    return {"props": {}, "slots": {}, "haveMount": {}, "log": []}


def register(router, state):
    with state.lock:
        state.sheet = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def props_of(cid):
        # Called with the lock held.
        if cid not in state.sheet["props"]:
            state.sheet["props"][cid] = datacopy.deepcopy(START_PROPS)
            state.sheet["slots"][cid] = datacopy.deepcopy(START_SLOTS)
        return state.sheet["props"][cid]

    def logged(sess, method, args):
        cid = sess.get("char")
        with state.lock:
            state.sheet["log"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
            props_of(cid)
        return cid

    def reply(result, *events):
        out = {"ok": True, "result": result}
        if events:
            out["envelope"] = {"events": [{"name": n, "args": a} for n, a in events]}
        return out

    def currencies(sess, args):
        cid = logged(sess, "getCharCurrencies", args)
        with state.lock:
            props = datacopy.deepcopy(props_of(cid))
        keys = ("btPnt", "dogM", "cbM", "paPnt", "soulPnt", "threePvpPnt")
        return reply({k: props.get(k, 0) for k in keys}, ("onInitViewProp", [props]))

    def visibility(sess, args):
        logged(sess, "getAppearanceVisibility", args)
        flags = {"dressHide": False, "wingHide": False}
        return reply(flags, ("onAppearanceVisibility", [flags]))

    def change_property(sess, args):
        cid = logged(sess, "changeProperty", args)
        adds = args[1] if isinstance(args, list) and len(args) == 2 and isinstance(args[1], dict) else None
        counts = {}
        for key, _ in ATTRIBUTES:
            text = adds.get(key, "0") if adds is not None else None
            if not isinstance(text, str) or not text.isdigit():
                return reply(False, ("onSystemSay", ["Pontos de atributo invalidos."]))
            counts[key] = int(text)
        with state.lock:
            props = props_of(cid)
            total = sum(counts.values())
            if total < 1 or total > props["attLastPoint"]:
                return reply(False, ("onSystemSay", ["Pontos de atributo insuficientes."]))
            changed = {"attLastPoint": props["attLastPoint"] - total}
            for key, stat in ATTRIBUTES:
                changed[stat] = props[stat] + counts[key]
            props.update(changed)
        return reply(True, ("onUPP", [changed]))

    def refused(text):
        return reply({"ok": False}, ("onSystemSay", [text]))

    def equip_on(sess, args):
        cid = logged(sess, "equipOn", args)
        ids = [a for a in args if isinstance(a, int) and not isinstance(a, bool)] if isinstance(args, list) else []
        item_id = ids[0] if ids else None
        take, put = getattr(state, "bag_take", None), getattr(state, "bag_put", None)
        if take is None:
            return refused("Equipamento indisponível.")
        with state.lock:
            props_of(cid)
            item = take(cid, item_id)
            if item is None:
                return refused("Item não encontrado na mochila.")
            position = _position(item)
            if str(item.get("templateType", "")) != "18" or position < 1 or 50 <= position <= 57:
                put(cid, item, item.get("slotId"))
                return refused("%s não pode ser equipado." % (item.get("name") or "Este item"))
            cell = item.pop("slotId", None)
            slots = state.sheet["slots"][cid]
            before = [s for s in slots if _position(s) == position]
            for worn in before:
                slots.remove(worn)
                put(cid, worn, cell)
            slots.append(item)
            look = {"cid": cid, "position": position, "resCode": str(item.get("resCode", ""))}
        return reply({"ok": True}, ("onEquipOn", [look]))

    def equip_off(sess, args):
        cid = logged(sess, "equipOff", args)
        item_id = args[1] if isinstance(args, list) and len(args) == 3 else None
        cell = args[2] if isinstance(args, list) and len(args) == 3 else None
        put = getattr(state, "bag_put", None)
        with state.lock:
            props_of(cid)
            slots = state.sheet["slots"][cid]
            worn = next((s for s in slots if s.get("instanceId") == item_id), None)
            if worn is None:
                return refused("Este item não está equipado.")
            placed = put(cid, worn, cell) if put is not None else None
            if placed is None:
                return refused("Não há espaço livre na bolsa para remover o equipamento.")
            slots.remove(worn)
            look = {"cid": cid, "position": _position(worn)}
        return reply({"ok": True, "slotId": placed}, ("onEquipOff", [look]))

    def have_mount(sess, args):
        cid = logged(sess, "checkHaveMount", args)
        with state.lock:
            flag = state.sheet["haveMount"].get(cid, False)
        owned = getattr(state, "mount_owned", None)  # the mount window's model, when loaded
        flag = flag or bool(owned and owned(cid))
        return reply({"flag": flag})

    def mount_list(sess, args):
        cid = logged(sess, "getMountList", args)
        model = getattr(state, "mount_list_of", None)  # the mount window's model, when loaded
        if model:
            return reply(model(cid))
        return reply(dict(datacopy.deepcopy(MOUNTS), on=1, resCode="3060010000001"))

    def plain(method):
        def answer(sess, args):
            logged(sess, method, args)
            return reply({"ok": True})
        return answer

    def risen_record(changed):
        # The level-up names the character's new level in a "character"
        # record too: the client's own level (the windows beside the
        # head-up display: the sheet, the wedding journey ...) is taken
        # from such a record, as on entering the world.
        return dict(changed, character={"level": changed["level"]})

    def sheet_level(cid):
        with state.lock:
            return props_of(cid)["level"]

    def sheet_set_level(cid, value):
        with state.lock:
            props_of(cid)["level"] = value

    state.sheet_level = sheet_level
    state.sheet_set_level = sheet_set_level

    def level_up(sess, args):
        cid = logged(sess, "manualLevelUp", args)
        given = None
        if isinstance(args, list) and len(args) == 2 and isinstance(args[1], dict):
            given = args[1].get("securityPassword")
        if given != SECURITY_PASSWORD:
            wrong = given is not None
            events = [("onLevelUpNeedPassword", [{"wrong": wrong}])]
            if wrong:
                events.append(("onSystemSay", ["Senha de seguranca incorreta."]))
            return reply({"ok": False}, *events)
        with state.lock:
            props = props_of(cid)
            if props["expWithin"] < props["expSpan"]:
                return reply({"ok": False}, ("onSystemSay", ["Experiencia insuficiente."]))
            props["level"] += 1
            props["expWithin"] -= props["expSpan"]
            changed = {"level": props["level"], "expWithin": props["expWithin"]}
        return reply({"ok": True}, ("onSystemSay", ["Nivel %d alcancado." % changed["level"]]),
                     ("onPlayerLevelUp", [risen_record(changed)]), ("onUPP", [changed]))

    def recover(stat, method):
        def answer(sess, args):
            cid = logged(sess, method, args)
            who = args[0] if isinstance(args, list) and len(args) == 3 else None
            items = args[2] if isinstance(args, list) and len(args) == 3 else None
            if who not in (1, 2) or not isinstance(items, list):
                return {"ok": False, "error": "argumentos invalidos"}
            if who == 2:
                return reply(True, ("onSystemSay", ["O mascote já está recuperado."]))
            with state.lock:
                props = props_of(cid)
                if props.get(stat, 0) >= props.get(stat + "Max", 0):
                    return reply(True, ("onSystemSay", ["Já está cheio."]))
                props[stat] = props.get(stat + "Max", 0)
                changed = {stat: props[stat]}
            return reply(True, ("onUPP", [changed]),
                         ("onSystemSay", ["Vida recuperada." if stat == "hp" else "Mana recuperada."]))
        return answer

    def pk_mode(sess, args):
        logged(sess, "setPkMode", args)
        on = args[1] if isinstance(args, list) and len(args) == 2 else None
        if not isinstance(on, bool):
            return {"ok": False, "error": "argumentos invalidos"}
        return reply(True, ("onPkState", [{"pkOpen": on, "pkRed": False, "pkPoints": 0}]))

    state.rpc_methods.update({
        "fullHpRecoverByItem": recover("hp", "fullHpRecoverByItem"),
        "fullMpRecoverByItem": recover("mp", "fullMpRecoverByItem"),
        "setPkMode": pk_mode,
        "getCharCurrencies": currencies, "getAppearanceVisibility": visibility,
        "changeProperty": change_property, "equipOn": equip_on, "equipOff": equip_off, "checkHaveMount": have_mount,
        "getMountList": mount_list, "setBattlePosition": plain("setBattlePosition"),
        "setWingHide": plain("setWingHide"), "setDressHide": plain("setDressHide"),
        "manualLevelUp": level_up,
    })

    def equipment(req):
        body = req.json(None)
        header = req.headers.get("Authorization") or ""
        with state.lock:
            state.game["log"].append({"path": req.path, "auth": header.startswith("Bearer "), "body": body})
            sess = state.game["sessions"].get(header[len("Bearer "):]) if header.startswith("Bearer ") else None
            if sess is None:
                return json_response({"ok": False, "code": "session", "error": "Sessão expirada."}, status=401)
            cid = sess.get("char")
            props_of(cid)
            slots = datacopy.deepcopy(state.sheet["slots"][cid])
        return json_response({"ok": True, "equipment": {
            "slots": slots, "bodyElement": {"ee": 3, "en": 6, "ef": 0},
            "setState": {"makerActive": 1, "qualityType": 15, "starType": 10}}})

    router.add("POST", "/api/bootstrap/equipment", equipment)

    def c_set(st, cmd):
        cid = cmd.get("cid")
        with st.lock:
            props_of(cid).update(datacopy.deepcopy(cmd.get("props", {})))
            if "haveMount" in cmd:
                st.sheet["haveMount"][cid] = bool(cmd["haveMount"])
        return {"ok": True}

    def c_get(st, cmd):
        cid = cmd.get("cid")
        with st.lock:
            return {"props": datacopy.deepcopy(props_of(cid)), "slots": datacopy.deepcopy(st.sheet["slots"][cid])}

    def c_log(st, cmd):
        with st.lock:
            return {"log": datacopy.deepcopy(st.sheet["log"])}

    def c_reset(st, cmd):
        with st.lock:
            st.sheet = _fresh()
        return {"ok": True}

    router.add_control("sheet-set", c_set)
    router.add_control("sheet-get", c_get)
    router.add_control("sheet-log", c_log)
    router.add_control("sheet-reset", c_reset)

    def gain_exp(cid, amount):
        props = props_of(cid)
        props["exp"] = props.get("exp", 0) + amount
        props["expWithin"] += amount
        risen = False
        while props["level"] < MANUAL_LEVEL_UP_FROM and props["expWithin"] >= props["expSpan"]:
            props["expWithin"] -= props["expSpan"]
            props["level"] += 1
            props["expSpan"] += 500
            risen = True
        changed = {k: props[k] for k in ("exp", "expWithin", "expSpan", "level")}
        changed["expMissing"] = max(0, props["expSpan"] - props["expWithin"])
        events = [{"name": "onUPP", "args": [dict(changed)]}]
        if risen:
            events += [{"name": "onPlayerLevelUp", "args": [risen_record(changed)]},
                       {"name": "onServerXpAnnounce", "args": [{"cid": cid, "level": props["level"]}]},
                       {"name": "onSystemSay", "args": ["Parabéns! Você alcançou o nível %d." % props["level"]]}]
        return events

    state.sheet_gain_exp = gain_exp

    def enter_props(cid):
        with state.lock:
            props = props_of(cid)
            return {k: props[k] for k in ENTER_GAUGES if k in props}

    state.sheet_enter_props = enter_props

    def enter_look(cid):
        with state.lock:
            props_of(cid)
            weapon = next((s for s in state.sheet["slots"][cid] if _position(s) == 3 and s.get("resCode")), None)
        return {"weaponResCode": str(weapon["resCode"])} if weapon else {}

    state.sheet_enter_look = enter_look

    def worn_ids(cid):
        """The instance ids of the pieces the character and its pets wear (the lock held)."""
        props_of(cid)
        ids = {s.get("instanceId") for s in state.sheet["slots"][cid]}
        pet_pieces = getattr(state, "pet_item_ids", None)  # routes_pets.py's
        return ids | (pet_pieces(cid) if pet_pieces else set())

    state.worn_item_ids = worn_ids

    def entered(req, resp):
        if req.method != "POST" or resp.status != 200 or req.path != "/api/bootstrap/enter":
            return
        sess = sessions.session_of(state, req)
        with state.lock:
            if sess is not None and sess.get("char") is not None:
                props = props_of(sess.get("char"))
                # First of what entering queues: the character's own stats
                # come before the map's and the guide's pushes.
                sess["events"].insert(0, {"name": "onInitViewProp",
                                          "args": [{k: props[k] for k in ENTER_PROPS if k in props}]})

    router.add_after(entered)

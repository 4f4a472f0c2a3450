"""The character's pets in the fake service: one list that every route in
need of the player's pets reads, so the pet window, the bag and the panels
built on them see the same pets.

    "initViewPetMngP"  args [null]  -> {"ok": true}, then the push
                        "onInitViewPetMngP" with [{"list": [pet, ...], "activePetId": id}]

A pet carries the keys the client's pet views read: "id", "petName",
"name", "level", "growRate" (base quality), "classId", "tid", "classIds"
(10 = sacred beast), "starLevel", "element", "binded", "state" (above 0:
the pet that fights), "iconCode", "attStrength" and "property" (so the
client asks for no details). The first two are the wolf and the fox of
routes_battle.py's fights.

The pet window's calls (POST /api/rpc) change that list; 7003, the sacred
dragon, is valuable (its release asks for the security password).
    "setPetFavorite"  [null, id, 0|1]     -> the pet's "favorite" becomes the flag
    "startPetFollow"  [null, id, id]      -> that pet follows (its "state" 1), the others stop
    "cancelPetFollow" [null, id]          -> the pet stops following
    "startPetShow"    [null, id]          -> the pet walks on the map: {"flag": true, "message": ...}
    "cancelPetShow"   [null, id]          -> the pet leaves the map: {"flag": true}
    "changePetName"   [null, id, name]    -> 1 to 12 characters: renamed, {"ok": true};
                                             otherwise {"ok": false} with a say text
    "delPetByClient"  [null, id]          -> an ordinary pet leaves, {"ok": true}; a valuable one
                                             stays: {"ok": false} and the say text
                                             "Informe a senha de segurança."
    "delPetByClient"  [null, id, password] -> with the security password (the account's, account.SECURITY_PASSWORD, unless set) the
                                             pet leaves, {"ok": true}; otherwise {"ok": false} and
                                             "Senha errada."
    "petDelSkill"     [null, id, slot]    -> the skill of that slot is forgotten
    "petOpenSkill"    [null, id, slot(, {"bagCurrency": ...})] -> the slot opens
    "petUpSkill"      [null, id, slot]    -> the skill of that slot gains a level
    "petEquipOn"      [null, id, item id] -> a bag item that is pet equipment ("kind" 9, or
                                             "templateType" "18" with a "position" of 50 to 57)
                                             leaves its cell for the pet's slot ("position" − 49,
                                             else the first free of 1 to 8) in its "petEquips"
                                             {slot: piece}; the piece there before takes the
                                             freed cell: {"ok": true}; anything else stays:
                                             {"ok": false} and a say text
    "petEquipOff"     [null, id, equip id] -> the piece leaves the pet for the first free bag
                                             cell: {"ok": true}; with the bag full it stays:
                                             {"ok": false} and a say text
    "subPetConf"      [id, {"attr": name, "num": n}] -> n free points go to that attribute
Every changing call answers as said and the list is pushed again with the
next "initViewPetMngP". The call log keeps, for "delPetByClient", whether a
password came and was right ("passwordOk") instead of the password itself.

The refine panel's calls work on that list and on the character's bag
(routes_bag.py's inventories), using up the items they name:
    "petStar"      [null, {"petId", "instanceId", "useProtection", "safeItemId"?}, pet, item]
                   a star pill (507, prop 3) adds a star: {"isSuccess": true}
    "petStarClear" [null, {...}, pet, item]  a remover (507, prop 5) sets the stars to 0
    "petJoin"      [null, main, secondary..., elf?]  the secondaries leave, the main's
                   "growRate" rises by 0.1: {"flag": true}
    "petXsd", "petPzXsd", "petXd"  [null, {...}, pet, item]  the pill (507, props 2, 4, 1)
                   is used: {"flag": true}
    "petBook"      [null, pet, book]           a book (506) is used, the pet gains a skill
    "petElement"   [null, {"element", ...}, pet, 0]  the pet's "element" changes
    "petEat"       [main, secondary, luck item or null, luck, aptitude, ""]
                   the secondary leaves, the luck stones are used:
                   {"succ": true, "aptType", "oldValue", "newValue", "petId"}
    "ensurePetEat" [pet]                       the main's aptitude takes the new value
An operation whose pet or item is missing (or of the wrong kind) answers
{"flag": false, "message": "Mascote ou item inválido."}.

The pet arena (its own records per character, created on first use: the
player in level group 1 at zero-based rank 3 with 120 points, and three
opponents at ranks 0 to 2):
    "getPetArenaData"     [null, false] -> {cid text: record, ...}, also pushed as "onGetEnemies"; the player's record holds
                          "rid", "cid", "today", "max", "cd", "rank", "lrank", "pnt",
                          "maxCombo", "awardReady", "awards" and, as every opponent's,
                          "tName", "name", "total", "win"
    "getPetArenaHistory"  [null]        -> [fight, ...] (newest first)
    "getPetArenaSysMsg"   [null, rid, -1] -> {"data": [2, 0, "Bruno", 3]}
    "petArenaFight"       [null, cid, [rank]] -> an opponent known by its cid: the player wins,
                          "today" + 1, "pnt" + 15, the ranks trade places when the opponent
                          stood higher; {"message": ""} and the push "onPetArenaFight"
                          {"result": 1, "pnt": 15, "rank"?: new rank, "g_name", "bid"};
                          otherwise {"message": "Oponente não encontrado."}
    "addPetFightNum"      [null, max]   -> "max" + 1 (up to 30) and the push "addArenaNum"
    "clearArenaCD"        [null]        -> "cd" 0 and the push "onClearArenaCD" {"ok": true}
    "getPetRankAward"     [null]        -> the push "onGetPetRankAward" {"ok": false, "error": ...}
    "getPetArenaShop"     [null]        -> {"items": [...], "points": pnt}
    "buyPetArenaItem"     [null, item id] -> the price leaves the points: {"message": "Compra concluída."}
    "getPetArenaTeam"     [null]        -> {"pets": [owned pet, ...], "team": {"name", "locked", "petIds",
                          "loadout"}, "skillSlots": 4, "teamMax": 3, "charLevel": 60}; the owned pets
                          are the pet list's ("id", "quality", "iconCode", "level", "summoned": all but
                          the dragon, "name", "skills")
    "savePetArenaTeam"    [{"name", "petIds", "loadout"}] -> owned ids and a name of 1 to 16
                          characters: the team is kept, {"ok": true} and the push
                          "onSavePetArenaTeam" {"ok": true, "name"}; otherwise {"ok": false,
                          "error": "Equipe inválida."}
    "getPetArenaRank"     [null]        -> {"rid": 1, "r": [15 rows], "c": [8 rows]}
    "getLastPetArenaRank" [null]        -> {"0": [...], ..., "5": [...]} (group 1 holds 3 rows)
    "replayPetFight"      [null, bid]   -> a fight of the history: {"flag": true} and the push
                          "onReplayPetFight" (two pets a side, three rounds, side a wins);
                          another bid: {"flag": false, "message": "Replay não encontrado."}
Each of them is kept in the call log.
    {"op": "arena-set", "records": {...}}   the arena records of every character from now on

The carved space (each character's own floor, counters, paper, cells and
saved team, sent back as pushes; every call is kept in the call log, a
password only as "passwordOk"):

    "initPPVEPanel"   [null]  -> pushes "onPPVEPetSkills" [{pet id: [skill, ...]}], "onPPVEEligible"
                                 [[pet id, ...]] and "onUpdatePPVEPanel" [data, carve]
    "getPPVERank"     [null]  -> pushes "updatePPRankView" [[row, ...], 2]
    "challengeNextFloor" [null] -> with a saved team and a challenge left: the next floor, pushes
                                 "onSendReplayPPVEPanel" [1, floor] and the panel
    "savePPVEConf"    [null, {pos: {"pid", "pos", "cmdList"}}] -> owned pets of distinct species:
                                 kept, pushes the panel with a third argument {"ok": true}
    "ppLevelUpPetIcon" [null, {"level", "partIndex", "iconIndex"}] -> the cell's level and 10 paper:
                                 the cell one level up; otherwise a failed call
    "exchangeKP"      [null]  -> 50 paper more
    "increaseChallengeTimeByGold", "exchangeKPByGold" [null(, password)] -> without the right
                                 password {"needSecurityPassword": true}; with it one bought
                                 challenge for 10 gold, or 50 paper for 25, paid from the purse of
                                 account.py (a purse short of it: {"ok": false, "message": the
                                 refusal}, pushed as "onSystemSay")

`state.pet_list(sess)` gives a copy of that character's list to other modules.

Control ops (POST /__control):

    {"op": "pets-set", "pets": [pet, ...], "activePetId"?: id}
                                        every character's list from now on
    {"op": "pets-push"}                 pushes "onInitViewPetMngP" to every session
    {"op": "pets-log"}                  {"calls": [{"cid", "method", "args"(, "passwordOk")}, ...],
                                         "pets": [pet, ...], "pve": {cid: carved-space state}}
    {"op": "pets-password", "password": text}   the security password (the account's, account.SECURITY_PASSWORD, unless set)
    {"op": "pets-reset"}                the list above again, the account's password, empty log
"""

import account
import datacopy

ATTRS = {"strength": "attStrength", "stamina": "attStamina", "agility": "attAgility",
         "intelligence": "attIntelligence", "energy": "attEnergy"}

PETS = [
    {"id": 7001, "petName": "Lobinho", "name": "Lobinho", "level": 7, "growRate": 1.25, "classId": 39, "tid": 39,
     "classIds": [], "starLevel": 2, "element": 3, "binded": 0, "state": 1, "iconCode": "5010100000039",
     "attStrength": 40, "property": {"hp": 120, "hpMax": 120, "atk": 30, "def": 18}},
    {"id": 7002, "petName": "Raposa", "name": "Raposa", "level": 5, "growRate": 1.45, "classId": 40, "tid": 40,
     "classIds": [], "starLevel": 0, "element": 6, "binded": 1, "state": 0, "iconCode": "5010100000040",
     "attStrength": 31, "property": {"hp": 90, "hpMax": 90, "atk": 24, "def": 12}},
    {"id": 7003, "petName": "Dragão Sagrado", "name": "Dragão Sagrado", "level": 30, "growRate": 2.1,
     "classId": 61, "tid": 61, "classIds": [10], "starLevel": 5, "element": 1, "binded": 0, "state": 0, "valuable": 1,
     "iconCode": "5010100000061", "attStrength": 220, "property": {"hp": 900, "hpMax": 900, "atk": 180, "def": 95}},
]


def register(router, state):
    with state.lock:
        state.pets = {"list": datacopy.deepcopy(PETS), "activePetId": 7001, "calls": [], "password": account.SECURITY_PASSWORD}
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def view():
        with state.lock:
            return {"list": datacopy.deepcopy(state.pets["list"]), "activePetId": state.pets["activePetId"]}

    def pet_list(sess):
        return view()["list"]

    state.pet_list = pet_list

    def init_view(sess, args):
        with state.lock:
            sess["events"].append({"name": "onInitViewPetMngP", "args": [view()]})
        return {"ok": True, "result": {"ok": True}}

    state.rpc_methods["initViewPetMngP"] = init_view

    def record(sess, method, args, **extra):
        entry = {"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)}
        entry.update(extra)
        state.pets["calls"].append(entry)

    def arg(args, n):
        return args[n] if isinstance(args, list) and len(args) > n else None

    def ok(result=None):
        return {"ok": True, "result": {"ok": True} if result is None else result}

    def say(result, text):
        return {"ok": True, "result": result, "envelope": {"events": [{"name": "onSystemSay", "args": [text]}]}}

    def find(sess, pet_id):
        for pet in state.pets["list"]:
            if pet.get("id") == pet_id:
                return pet
        return None

    def slot_of(args):
        slot = arg(args, 2)
        return slot if isinstance(slot, int) and not isinstance(slot, bool) else None

    def favorite(sess, args):
        with state.lock:
            record(sess, "setPetFavorite", args)
            pet = find(sess, arg(args, 1))
            if pet is not None:
                pet["favorite"] = 1 if arg(args, 2) == 1 else 0
            return ok()

    def follow(sess, args):
        with state.lock:
            record(sess, "startPetFollow", args)
            for pet in state.pets["list"]:
                pet["state"] = 1 if pet.get("id") == arg(args, 1) else 0
            return ok()

    def unfollow(sess, args):
        with state.lock:
            record(sess, "cancelPetFollow", args)
            pet = find(sess, arg(args, 1))
            if pet is not None:
                pet["state"] = 0
            return ok()

    def show(sess, args):
        with state.lock:
            record(sess, "startPetShow", args)
            pet = find(sess, arg(args, 1))
            if pet is None:
                return ok({"flag": False, "message": ""})
            return ok({"flag": True, "message": "%s passeia com você." % (pet.get("name") or "Mascote")})

    def unshow(sess, args):
        with state.lock:
            record(sess, "cancelPetShow", args)
            return ok({"flag": True})

    def rename(sess, args):
        with state.lock:
            record(sess, "changePetName", args)
            pet, name = find(sess, arg(args, 1)), arg(args, 2)
            if pet is None or not isinstance(name, str) or not 1 <= len(name) <= 12:
                return say({"ok": False}, "Nome de mascote inválido.")
            pet["name"] = pet["petName"] = name
            return ok()

    def release(sess, args):
        with state.lock:
            password = arg(args, 2)
            extra = {} if password is None else {"passwordOk": password == state.pets["password"]}
            logged = list(args[:2]) if isinstance(args, list) else args
            record(sess, "delPetByClient", logged, **extra)
            pet = find(sess, arg(args, 1))
            if pet is None:
                return say({"ok": False}, "Mascote não encontrado.")
            if pet.get("valuable") and password is None:
                return say({"ok": False}, "Informe a senha de segurança.")
            if password is not None and password != state.pets["password"]:
                return say({"ok": False}, "Senha errada.")
            state.pets["list"].remove(pet)
            return ok()

    def forget(sess, args):
        with state.lock:
            record(sess, "petDelSkill", args)
            pet = find(sess, arg(args, 1))
            if pet is not None:
                pet["skills"] = [s for s in pet.get("skills", []) if s.get("slot") != slot_of(args)]
            return ok()

    def open_slot(sess, args):
        with state.lock:
            record(sess, "petOpenSkill", args)
            pet = find(sess, arg(args, 1))
            if pet is not None and slot_of(args) is not None:
                pet["openSlots"] = max(pet.get("openSlots", 3), slot_of(args))
            return ok()

    def up_skill(sess, args):
        with state.lock:
            record(sess, "petUpSkill", args)
            pet = find(sess, arg(args, 1))
            for skill in (pet or {}).get("skills", []):
                if skill.get("slot") == slot_of(args):
                    skill["level"] = skill.get("level", 1) + 1
            return ok()

    def pieces_of(pet):
        worn = pet.get("petEquips")
        if not isinstance(worn, dict):
            worn = pet["petEquips"] = {}
        return worn

    def pet_slot(item, worn):
        position = item.get("position")
        if isinstance(position, int) and not isinstance(position, bool) and 50 <= position <= 57:
            return str(position - 49)
        if item.get("kind") == 9:
            return next((str(n) for n in range(1, 9) if str(n) not in worn), "1")
        return None

    def equip_on(sess, args):
        cid = sess.get("char")
        with state.lock:
            record(sess, "petEquipOn", args)
            pet = find(sess, arg(args, 1))
            take, put = getattr(state, "bag_take", None), getattr(state, "bag_put", None)
            if pet is None or take is None:
                return say({"ok": False}, "Mascote não encontrado.")
            item = take(cid, arg(args, 2))
            if item is None:
                return say({"ok": False}, "Item não encontrado na mochila.")
            worn = pieces_of(pet)
            slot = pet_slot(item, worn)
            if slot is None:
                put(cid, item, item.get("slotId"))
                return say({"ok": False}, "%s não é equipamento de mascote." % (item.get("name") or "Este item"))
            cell = item.pop("slotId", None)
            before = worn.pop(slot, None)
            if isinstance(before, dict):
                before.pop("slot", None)
                put(cid, before, cell)
            worn[slot] = dict(item, slot=int(slot))
            return ok()

    def equip_off(sess, args):
        cid = sess.get("char")
        with state.lock:
            record(sess, "petEquipOff", args)
            pet = find(sess, arg(args, 1))
            worn = pet.get("petEquips") if pet is not None else None
            worn = worn if isinstance(worn, dict) else {}
            slot = next((k for k, e in worn.items() if isinstance(e, dict) and e.get("instanceId") == arg(args, 2)),
                        None)
            if slot is None:
                return say({"ok": False}, "Este equipamento não está no mascote.")
            put = getattr(state, "bag_put", None)
            piece = dict(worn[slot])
            piece.pop("slot", None)
            if put is None or put(cid, piece, None) is None:
                return say({"ok": False}, "Não há espaço livre na bolsa para remover o equipamento.")
            del worn[slot]
            return ok()

    def pet_item_ids(cid):
        """The instance ids of the pieces the pets wear (the lock held)."""
        return {e.get("instanceId") for pet in state.pets["list"] if isinstance(pet.get("petEquips"), dict)
                for e in pet["petEquips"].values() if isinstance(e, dict)}

    state.pet_item_ids = pet_item_ids

    def add_points(sess, args):
        with state.lock:
            record(sess, "subPetConf", args)
            pet, conf = find(sess, arg(args, 0)), arg(args, 1)
            if pet is None or not isinstance(conf, dict) or conf.get("attr") not in ATTRS:
                return ok({"ok": False})
            num = conf.get("num")
            if not isinstance(num, int) or isinstance(num, bool) or not 0 < num <= pet.get("lastPoint", 0):
                return ok({"ok": False})
            pet["lastPoint"] -= num
            pet[ATTRS[conf["attr"]]] = pet.get(ATTRS[conf["attr"]], 0) + num
            return ok()

    state.rpc_methods.update({"setPetFavorite": favorite, "startPetFollow": follow,
                              "cancelPetFollow": unfollow, "startPetShow": show, "cancelPetShow": unshow,
                              "changePetName": rename, "delPetByClient": release, "petDelSkill": forget,
                              "petOpenSkill": open_slot, "petUpSkill": up_skill, "petEquipOn": equip_on,
                              "petEquipOff": equip_off,
                              "subPetConf": add_points})


    # ---- the refine panel ----
    APT_KEYS = ["aptStrength", "aptAgility", "aptStamina", "aptIntelligence", "aptEnergy"]

    def bag_items(sess):
        inv = state.bag["inventories"].get(sess.get("char"))
        return inv.get("items", []) if isinstance(inv, dict) else []

    def item_of(sess, iid, kind, props=None):
        for it in bag_items(sess):
            if it.get("instanceId") == iid and it.get("itemType", it.get("type")) == kind:
                if props is None or it.get("propType") in props:
                    return it
        return None

    def use_item(sess, it, n=1):
        it["stackNum"] = it.get("stackNum", 1) - n
        if it["stackNum"] <= 0:
            bag_items(sess).remove(it)

    def invalid():
        return ok({"flag": False, "message": "Mascote ou item inválido."})

    def pet_item_op(method, props, change):
        def handler(sess, args):
            with state.lock:
                record(sess, method, args)
                pet, it = find(sess, arg(args, 2)), item_of(sess, arg(args, 3), 507, props)
                if pet is None or it is None:
                    return invalid()
                use_item(sess, it)
                change(pet, it, arg(args, 1) if isinstance(arg(args, 1), dict) else {})
                return ok({"flag": True, "isSuccess": True})
        return handler

    def star(pet, it, conf):
        if conf.get("useProtection"):
            safe = item_of_any(conf.get("safeItemId"))
            if safe is not None:
                safe[0]["stackNum"] = safe[0].get("stackNum", 1) - 1
                if safe[0]["stackNum"] <= 0:
                    safe[1]["items"].remove(safe[0])
        pet["starLevel"] = min(pet.get("starLevel", 0) + 1, 12)

    def item_of_any(iid):
        for inv in state.bag["inventories"].values():
            for it in inv.get("items", []):
                if it.get("instanceId") == iid:
                    return (it, inv)
        return None

    def join(sess, args):
        with state.lock:
            record(sess, "petJoin", args)
            ids = [a for a in (args[1:] if isinstance(args, list) else []) if isinstance(a, int)]
            main = find(sess, ids[0]) if ids else None
            secs = [find(sess, i) for i in ids[1:] if find(sess, i) is not None]
            if main is None or len(secs) < 4:
                return invalid()
            for pet in secs:
                state.pets["list"].remove(pet)
            main["growRate"] = round(main.get("growRate", 1) + 0.1, 3)
            return ok({"flag": True})

    def book(sess, args):
        with state.lock:
            record(sess, "petBook", args)
            pet, it = find(sess, arg(args, 1)), item_of(sess, arg(args, 2), 506)
            if pet is None or it is None:
                return invalid()
            use_item(sess, it)
            pet.setdefault("skills", []).append({"slot": len(pet.get("skills", [])) + 1, "id": it.get("templateId")})
            return ok({"flag": True})

    def element(sess, args):
        with state.lock:
            record(sess, "petElement", args)
            pet, conf = find(sess, arg(args, 2)), arg(args, 1)
            if pet is None or not isinstance(conf, dict) or conf.get("element") not in range(1, 7):
                return invalid()
            pet["element"] = conf["element"]
            return ok({"flag": True})

    def eat(sess, args):
        with state.lock:
            record(sess, "petEat", args)
            main, second, apt = find(sess, arg(args, 0)), find(sess, arg(args, 1)), arg(args, 4)
            if main is None or second is None or main is second or apt not in range(1, 6):
                return ok({"flag": False, "succ": False, "message": "Mascote inválido."})
            luck = item_of(sess, arg(args, 2), 507, (7,)) if arg(args, 2) is not None else None
            if luck is not None and isinstance(arg(args, 3), int) and arg(args, 3) > 0:
                use_item(sess, luck, min(arg(args, 3), luck.get("stackNum", 1)))
            state.pets["list"].remove(second)
            key = APT_KEYS[apt - 1]
            old = main.get(key, 0)
            new = old + second.get(key, 0) // 10 + 5
            state.pets["pending_eat"] = (main["id"], key, new)
            return ok({"flag": True, "succ": True, "aptType": apt, "oldValue": old, "newValue": new,
                       "petId": main["id"]})

    def ensure_eat(sess, args):
        with state.lock:
            record(sess, "ensurePetEat", args)
            pending = state.pets.pop("pending_eat", None)
            if pending is None or pending[0] != arg(args, 0):
                return ok({"flag": False})
            pet = find(sess, pending[0])
            if pet is not None:
                pet[pending[1]] = pending[2]
            return ok({"flag": True})

    state.rpc_methods.update({
        "petStar": pet_item_op("petStar", (3,), star),
        "petStarClear": pet_item_op("petStarClear", (5,), lambda pet, it, conf: pet.update({"starLevel": 0})),
        "petXsd": pet_item_op("petXsd", (2,), lambda pet, it, conf: pet.update(
            {"aptStrength": pet.get("aptStrength", 0) + 10})),
        "petPzXsd": pet_item_op("petPzXsd", (4,), lambda pet, it, conf: pet.update(
            {"growRate": min(round(pet.get("growRate", 1) + 0.05, 3), 2.5)})),
        "petXd": pet_item_op("petXd", (1,), lambda pet, it, conf: pet.update({"lastPoint": pet.get("lastPoint", 0) + 5})),
        "petJoin": join, "petBook": book, "petElement": element, "petEat": eat, "ensurePetEat": ensure_eat})

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.pets["calls"]), "pets": datacopy.deepcopy(st.pets["list"]),
                    "pve": datacopy.deepcopy(st.pets.get("pve", {}))}

    def c_password(st, cmd):
        with st.lock:
            if isinstance(cmd.get("password"), str):
                st.pets["password"] = cmd["password"]
        return {"ok": True}

    def c_reset(st, cmd):
        with st.lock:
            st.pets.update({"list": datacopy.deepcopy(PETS), "activePetId": 7001, "calls": [], "password": account.SECURITY_PASSWORD})
            for key in ("arena", "arena_history", "arena_team", "template", "pve"):
                st.pets.pop(key, None)
        return {"ok": True}

    def c_set(st, cmd):
        pets = cmd.get("pets")
        if not isinstance(pets, list):
            return {"ok": False, "error": "pets must be a list"}
        with st.lock:
            st.pets["list"] = datacopy.deepcopy(pets)
            st.pets["activePetId"] = cmd.get("activePetId", st.pets["activePetId"])
        return {"ok": True}

    def c_push(st, cmd):
        with st.lock:
            for sess in st.game["sessions"].values():
                sess["events"].append({"name": "onInitViewPetMngP", "args": [view()]})
        return {"ok": True}

    register_arena(router, state, record)
    register_pve(state, record)

    router.add_control("pets-set", c_set)
    router.add_control("pets-push", c_push)
    router.add_control("pets-log", c_log)
    router.add_control("pets-password", c_password)
    router.add_control("pets-reset", c_reset)


ARENA_OPPONENTS = [
    {"cid": 9101, "rank": 0, "tName": "Garras de Fogo", "name": "Bruno", "total": 40, "win": 31},
    {"cid": 9102, "rank": 1, "tName": "Asas Brancas", "name": "Clara", "total": 22, "win": 12},
    {"cid": 9103, "rank": 2, "tName": "Presas", "name": "Davi", "total": 3, "win": 1},
]
ARENA_SHOP = [
    {"itemId": 3301, "name": "Pílula básica", "price": 30, "iconCode": "4030200060005"},
    {"itemId": 3302, "name": "Pedra da Sorte", "price": 80, "iconCode": "4030200180100"},
]


ARENA_SKILLS = {
    7001: [{"id": 3101, "name": "Mordida", "iconCode": "3010100003101"},
           {"id": 3102, "name": "Uivo da Lua", "iconCode": "3010100003102"}],
    7002: [{"id": 3201, "name": "Astúcia", "iconCode": "3010100003201"}],
    7003: [{"id": 3301, "name": "Sopro Sagrado", "iconCode": "3010100003301"},
           {"id": 3302, "name": "Garra", "iconCode": "3010100003302"}],
}
ARENA_RANK_NAMES = ["Garras de Fogo", "Asas Brancas", "Presas", "Lobos da Lua", "Cauda Veloz"]


def arena_rank_rows(n, combo=False):
    rows = []
    for i in range(n):
        row = {"rank": i, "tName": ARENA_RANK_NAMES[i % len(ARENA_RANK_NAMES)], "name": "Mestre %d" % (i + 1),
               "level": 80 - i}
        if combo:
            row["combo"] = 9 - i
        rows.append(row)
    return rows


def arena_fight(opponent):
    """A won fight of two pets a side in three rounds; the bodies are the
    generated motion frames of the content routes."""
    def pet(name, hp, body):
        return {"name": name, "hpMax": hp, "bodyCode": body, "iconCode": "5010100000039"}

    def rnd(r, a_side, a_idx, t_side, t_idx, a_name, t_name, dmg, t_hp, **extra):
        out = {"r": r, "aSide": a_side, "aIdx": a_idx, "tSide": t_side, "tIdx": t_idx, "aName": a_name,
               "tName": t_name, "skillId": 0, "dmg": dmg, "tHp": t_hp}
        out.update(extra)
        return out

    foe = opponent or "oponente"
    return {"teams": {"a": [pet("Lobinho", 100, "pa-lobo"), pet("Raposa", 80, "pa-raposa")],
                      "b": [pet("Urso de " + foe, 120, "pa-urso"), pet("Coruja", 90, "pa-coruja")]},
            "log": [rnd(1, "a", 0, "b", 0, "Lobinho", "Urso de " + foe, 70, 50),
                    rnd(2, "b", 1, "a", 0, "Coruja", "Lobinho", 25, 75, skillId=3301, skillName="Garra"),
                    rnd(3, "a", 1, "b", 0, "Raposa", "Urso de " + foe, 50, 0, dead=1, crit=1)],
            "winner": "a"}


def register_arena(router, state, record):
    def records(sess):
        arena = state.pets.setdefault("arena", {})
        cid = sess.get("char") or 0
        if cid not in arena:
            if "template" in state.pets:
                arena[cid] = datacopy.deepcopy(state.pets["template"])
            else:
                own = {"rid": 1, "cid": cid, "today": 0, "max": 20, "cd": 0, "rank": 3, "lrank": -1, "pnt": 120,
                       "maxCombo": 2, "awardReady": 0, "tName": "Lobos da Lua", "name": "Mestre", "total": 5,
                       "win": 3, "awards": [{"min": 500, "max": 800}, {"min": 300, "max": 499},
                                            {"min": 150, "max": 299}, {"min": 50, "max": 149}]}
                arena[cid] = {str(r["cid"]): datacopy.deepcopy(r) for r in [own] + ARENA_OPPONENTS}
        return arena[cid]

    def own(sess):
        recs = records(sess)
        for r in recs.values():
            if isinstance(r, dict) and ("rid" in r or "max" in r):
                return r
        return {}

    def history(sess):
        return state.pets.setdefault("arena_history", {}).setdefault(sess.get("char") or 0, [])

    def push(sess, name, payload):
        sess["events"].append({"name": name, "args": [payload]})

    def logged(method, fn):
        def handler(sess, args):
            with state.lock:
                record(sess, method, args)
                return fn(sess, args if isinstance(args, list) else [])
        return handler

    def arg(args, n):
        return args[n] if len(args) > n else None

    def data(sess, args):
        push(sess, "onGetEnemies", datacopy.deepcopy(records(sess)))
        return {"ok": True, "result": datacopy.deepcopy(records(sess))}

    def fight(sess, args):
        cid = arg(args, 1)
        recs = records(sess)
        me = own(sess)
        opp = recs.get(str(cid)) if isinstance(cid, int) and not isinstance(cid, bool) else None
        if opp is None or opp is me:
            return {"ok": True, "result": {"message": "Oponente não encontrado."}}
        me["today"] = me.get("today", 0) + 1
        me["pnt"] = me.get("pnt", 0) + 15
        me["total"] = me.get("total", 0) + 1
        me["win"] = me.get("win", 0) + 1
        bid = 500 + len(history(sess)) + 1
        outcome = {"result": 1, "pnt": 15, "g_name": opp.get("name", ""), "bid": bid}
        if opp.get("rank", 0) < me.get("rank", 0):
            me["rank"], opp["rank"] = opp["rank"], me["rank"]
            outcome["rank"] = me["rank"]
        history(sess).insert(0, {"result": "win", "guest": 0, "oppName": opp.get("name", ""), "pnt": 15,
                                 "hasReplay": 1, "bid": bid, "rounds": 3, "time": "agora"})
        push(sess, "onPetArenaFight", outcome)
        return {"ok": True, "result": {"message": ""}}

    def more(sess, args):
        me = own(sess)
        granted = me.get("max", 20) < 30
        if granted:
            me["max"] = me.get("max", 20) + 1
        push(sess, "addArenaNum", {"f": granted, "max": me.get("max", 20)})
        return {"ok": True, "result": {"ok": True}}

    def clear_cd(sess, args):
        own(sess)["cd"] = 0
        push(sess, "onClearArenaCD", {"ok": True})
        return {"ok": True, "result": {"ok": True}}

    def award(sess, args):
        push(sess, "onGetPetRankAward", {"ok": False, "error": "Nenhum prêmio a receber."})
        return {"ok": True, "result": {"ok": True}}

    def shop(sess, args):
        return {"ok": True, "result": {"items": datacopy.deepcopy(ARENA_SHOP), "points": own(sess).get("pnt", 0)}}

    def buy(sess, args):
        me = own(sess)
        item = next((i for i in ARENA_SHOP if i["itemId"] == arg(args, 1)), None)
        if item is None or me.get("pnt", 0) < item["price"]:
            return {"ok": True, "result": {"message": "Pontos insuficientes."}}
        me["pnt"] -= item["price"]
        return {"ok": True, "result": {"message": "Compra concluída."}}

    def replay(sess, args):
        bid = arg(args, 1)
        fought = next((h for h in history(sess) if h.get("bid") == bid and not isinstance(bid, bool)), None)
        if fought is None:
            return {"ok": True, "result": {"flag": False, "message": "Replay não encontrado."}}
        push(sess, "onReplayPetFight", arena_fight(fought.get("oppName", "")))
        return {"ok": True, "result": {"flag": True}}

    def team_of(sess):
        return state.pets.setdefault("arena_team", {}).setdefault(
            sess.get("char") or 0, {"name": "Lobos da Lua", "locked": 0, "petIds": [], "loadout": {}})

    def owned_pets():
        out = []
        for pet in state.pets["list"]:
            if not isinstance(pet, dict) or not isinstance(pet.get("id"), int):
                continue
            grow = pet.get("growRate", 1) if isinstance(pet.get("growRate"), (int, float)) else 1
            out.append({"id": pet["id"], "quality": max(1, min(5, int(grow * 2))), "iconCode": pet.get("iconCode", ""),
                        "level": pet.get("level", 1), "summoned": 0 if pet.get("valuable") else 1,
                        "name": pet.get("name", ""), "skills": datacopy.deepcopy(ARENA_SKILLS.get(pet["id"], []))})
        return out

    def team(sess, args):
        return {"ok": True, "result": {"pets": owned_pets(), "team": datacopy.deepcopy(team_of(sess)), "skillSlots": 4,
                                       "teamMax": 3, "charLevel": 60}}

    def save_team(sess, args):
        body = arg(args, 0)
        owned = {p["id"] for p in owned_pets()}
        ok = (isinstance(body, dict) and isinstance(body.get("name"), str) and 1 <= len(body["name"]) <= 16
              and isinstance(body.get("petIds"), list) and isinstance(body.get("loadout"), dict)
              and all(isinstance(i, int) and i in owned for i in body["petIds"]))
        if not ok:
            push(sess, "onSavePetArenaTeam", {"ok": False, "error": "Equipe inválida."})
            return {"ok": True, "result": {"ok": False, "error": "Equipe inválida."}}
        kept = team_of(sess)
        kept.update({"name": body["name"], "petIds": list(body["petIds"]), "loadout": datacopy.deepcopy(body["loadout"])})
        push(sess, "onSavePetArenaTeam", {"ok": True, "name": body["name"]})
        return {"ok": True, "result": {"ok": True}}

    state.rpc_methods.update({
        "getPetArenaTeam": logged("getPetArenaTeam", team),
        "savePetArenaTeam": logged("savePetArenaTeam", save_team),
        "getPetArenaRank": logged("getPetArenaRank", lambda sess, args: {"ok": True, "result": {
            "rid": 1, "r": arena_rank_rows(15), "c": arena_rank_rows(8, combo=True)}}),
        "getLastPetArenaRank": logged("getLastPetArenaRank", lambda sess, args: {"ok": True, "result": {
            str(g): arena_rank_rows(3 if g == 1 else 0) for g in range(6)}}),
        "getPetArenaData": logged("getPetArenaData", data),
        "getPetArenaHistory": logged("getPetArenaHistory",
                                     lambda sess, args: {"ok": True, "result": datacopy.deepcopy(history(sess))}),
        "getPetArenaSysMsg": logged("getPetArenaSysMsg",
                                    lambda sess, args: {"ok": True, "result": {"data": [2, 0, "Bruno", 3]}}),
        "petArenaFight": logged("petArenaFight", fight),
        "addPetFightNum": logged("addPetFightNum", more),
        "clearArenaCD": logged("clearArenaCD", clear_cd),
        "getPetRankAward": logged("getPetRankAward", award),
        "getPetArenaShop": logged("getPetArenaShop", shop),
        "buyPetArenaItem": logged("buyPetArenaItem", buy),
        "replayPetFight": logged("replayPetFight", replay),
    })

    def c_arena_set(st, cmd):
        recs = cmd.get("records")
        if not isinstance(recs, dict):
            return {"ok": False, "error": "records must be an object"}
        with st.lock:
            st.pets["template"] = datacopy.deepcopy(recs)
            st.pets["arena"] = {}
        return {"ok": True}

    router.add_control("arena-set", c_arena_set)


PVE_CELL_COST = 10
# The gold of a bought challenge and of 50 engraving paper.
PVE_BUY_GOLD = 10
PVE_EXCHANGE_GOLD = 25
PVE_PARTS = [[1, 4, 6], [5, 7, 11]]


def register_pve(state, record):
    """The carved space: each character's tower floor, counters, engraving
    paper, engraving cells and saved team, sent back as pushes."""
    def own(sess):
        pve = state.pets.setdefault("pve", {})
        cid = sess.get("char") or 0
        if cid not in pve:
            pve[cid] = {"floor": 3, "freeTime": 3, "goldClgTime": 0, "kp": 40, "config": {},
                        "cells": {"s%d" % i: [{"lv": 0, "prop": p, "locked": 0, "cur": 0, "next": 12,
                                               "cost": PVE_CELL_COST} for p in props]
                                  for i, props in enumerate(PVE_PARTS)}}
        return pve[cid]

    def documents(sess):
        me = own(sess)
        total = sum(c["lv"] for cells in me["cells"].values() for c in cells)
        data = {"ppvefloor": me["floor"], "maxFloor": 150, "kp": me["kp"], "freeTime": me["freeTime"],
                "goldClgTime": me["goldClgTime"], "awardTime": 1, "gold4awardTimeDaily": 0,
                "buyCost": PVE_BUY_GOLD, "goldExchangeCost": PVE_EXCHANGE_GOLD,
                "nextAward": {"floor": me["floor"] + 1, "itemIcon": "4030200060005", "itemName": "Pílula básica",
                              "itemId": 3301, "kp": 20}}
        carve = {"cells": datacopy.deepcopy(me["cells"]), "mlv": total // 20, "totalLevels": total,
                 "masterNext": {"1": 120, "4": 12.5, "5": 12.5, "6": 8, "7": 8},
                 "ppveConfig": datacopy.deepcopy(me["config"])}
        return data, carve

    def push(sess, name, args):
        sess["events"].append({"name": name, "args": args})

    def push_panel(sess, extra=None):
        data, carve = documents(sess)
        push(sess, "onUpdatePPVEPanel", [data, carve] + ([extra] if extra is not None else []))

    def arg(args, n):
        return args[n] if isinstance(args, list) and len(args) > n else None

    def owned():
        return {p["id"]: p for p in state.pets["list"] if isinstance(p, dict) and isinstance(p.get("id"), int)}

    def logged(method, fn, secret=None):
        def handler(sess, args):
            with state.lock:
                args = args if isinstance(args, list) else []
                if secret is not None and len(args) > secret:
                    kept = datacopy.deepcopy(args[:secret])
                    record(sess, method, kept, passwordOk=args[secret] == state.pets["password"])
                else:
                    record(sess, method, args)
                return fn(sess, args)
        return handler

    def init(sess, args):
        skills = {str(pid): [dict(s, level=2) for s in ARENA_SKILLS.get(pid, [])] for pid in owned()}
        push(sess, "onPPVEPetSkills", [skills])
        push(sess, "onPPVEEligible", [sorted(owned())])
        push_panel(sess)
        return {"ok": True, "result": {"ok": True}}

    def rank(sess, args):
        me = own(sess)
        rows = [{"name": "Bruno", "level": 70, "classId": 2, "floorNum": 40},
                {"name": "Clara", "level": 66, "classId": 3, "floorNum": 22},
                {"name": "Heroi", "level": 12, "classId": 1, "floorNum": me["floor"]}]
        push(sess, "updatePPRankView", [rows, 2])
        return {"ok": True, "result": {"ok": True}}

    def challenge(sess, args):
        me = own(sess)
        if not me["config"]:
            return {"ok": False, "error": "Configure os mascotes."}
        if me["freeTime"] + me["goldClgTime"] <= 0:
            push(sess, "changePPLoadingState", [])
            return {"ok": False, "error": "Sem desafios."}
        if me["freeTime"] > 0:
            me["freeTime"] -= 1
        else:
            me["goldClgTime"] -= 1
        me["floor"] += 1
        push(sess, "onSendReplayPPVEPanel", [1, me["floor"]])
        push_panel(sess)
        return {"ok": True, "result": {"ok": True}}

    def save(sess, args):
        conf = arg(args, 1)
        pets = owned()
        ok = isinstance(conf, dict) and 0 < len(conf) <= 5 and all(
            isinstance(e, dict) and e.get("pid") in pets and e.get("pos") in range(1, 6)
            and isinstance(e.get("cmdList"), list) and len(e["cmdList"]) <= 24 for e in conf.values())
        species = [pets[e["pid"]].get("tid") for e in conf.values()] if ok else []
        if not ok or len(set(species)) != len(species):
            return {"ok": False, "error": "Configuração inválida."}
        own(sess)["config"] = datacopy.deepcopy(conf)
        push_panel(sess, {"ok": True})
        return {"ok": True, "result": {"ok": True}}

    def level_up(sess, args):
        me = own(sess)
        body = arg(args, 1)
        if not isinstance(body, dict):
            return {"ok": False, "error": "Pedido inválido."}
        cells = me["cells"].get("s%s" % body.get("partIndex"))
        index = body.get("iconIndex")
        if not isinstance(cells, list) or not isinstance(index, int) or not 0 <= index < len(cells):
            return {"ok": False, "error": "Gravação inexistente."}
        cell = cells[index]
        if body.get("level") != cell["lv"] or me["kp"] < cell["cost"]:
            return {"ok": False, "error": "Papel insuficiente."}
        me["kp"] -= cell["cost"]
        cell["lv"] += 1
        cell["cur"], cell["next"] = cell["next"], cell["next"] + 12
        push_panel(sess)
        return {"ok": True, "result": {"ok": True}}

    def exchange(sess, args):
        own(sess)["kp"] += 50
        push_panel(sess)
        return {"ok": True, "result": {"ok": True}}

    def by_gold(change, price):
        def handler(sess, args):
            password = arg(args, 1)
            if password != state.pets["password"]:
                return {"ok": True, "result": {"needSecurityPassword": True, "message": ""}}
            # The gold the panel names ("buyCost", "goldExchangeCost"), from the purse.
            refused = account.pay(state, sess.get("char"), "gold", price)
            if refused:
                push(sess, "onSystemSay", [refused])
                return {"ok": True, "result": {"ok": False, "message": refused}}
            change(own(sess))
            push_panel(sess)
            return {"ok": True, "result": {"ok": True}}
        return handler

    state.rpc_methods.update({
        "initPPVEPanel": logged("initPPVEPanel", init),
        "getPPVERank": logged("getPPVERank", rank),
        "challengeNextFloor": logged("challengeNextFloor", challenge),
        "savePPVEConf": logged("savePPVEConf", save),
        "ppLevelUpPetIcon": logged("ppLevelUpPetIcon", level_up),
        "exchangeKP": logged("exchangeKP", exchange),
        "increaseChallengeTimeByGold": logged(
            "increaseChallengeTimeByGold", by_gold(lambda me: me.update(goldClgTime=me["goldClgTime"] + 1),
                                                   PVE_BUY_GOLD), secret=1),
        "exchangeKPByGold": logged("exchangeKPByGold", by_gold(lambda me: me.update(kp=me["kp"] + 50),
                                                               PVE_EXCHANGE_GOLD), secret=1),
    })

"""The pet growth windows of the fake game service: the pet evolution
window's two documents for the signed-in character, changed by its calls
the way the real service changes them.

Remote calls (POST /api/rpc; each is recorded, see "petgrowth-log"):
    "getPetEvolutionData"   [null]  -> {} and the push "onGetPetEvolutionData" [evolution document]
    "getPetHandbookData"    [null]  -> {} and the push "onGetPetHandbookData" [handbook document]
    "toPetEnvolution"       [null, pet id]  -> a pet that can evolve loses "evolution" and gains
                                               "feather": {"flag": true}; else {"flag": false, "message"}
    "toPetFeather"          [null, pet id, protect]  -> the pet's "stage" rises by one (a new round
                                               after stage 9): {"success": true, "round", "stage"}
    "contractPet"           [null, kind, autoBuy]     -> 20 experience to the kind (a level up
                                               past the row's "reqExp"): {"mults": [1]}
    "contractPetTen"        [null, kind, autoBuy]     -> ten of them: {"mults": [1, 1, 2, 1, 1, 1, 1, 1, 1, 1]}
    "activePet"             [null, {"pid", "num"}]    -> Natural Power infused:
                                               {"activedNum", "actived"}

    "getPetGuardData"       [null]  -> the guard document
    "putUpPet"              [null, slot, pet id]      -> the pet on the slot (an occupied slot or a
                                               pet already placed: {"flag": false, "message"}); the document
    "putDownPet"            [null, slot]              -> the slot emptied; the document
    "upGuardSid"            [null, guard, mode(, password)]
                                               mode 2 pays with tokens (refused when short); mode 1 pays the
                                               guard's "costs" gold from the purse of account.py (refused with
                                               the game's line when short) and first answers
                                               {"needSecurityPassword": true} until the password comes (the
                                               pets module's, the account's unless set); a right one raises the
                                               guard's level: the document and "message". The
                                               log keeps "passwordOk" instead of the password.

    "initPetStonePanel"     [null]  -> the stone document
    "composePetStone"       [null, gem, qty]          -> 5 x qty gems become qty of the next level, for the
                                               silver of the gem's "cost" each (refused when short)
    "petStoneSet"           [null, eid, hole, gem]    -> the gem into the hole (a gem there goes back to the bag)
    "removePetStone"        [null, eid, hole]         -> the hole's gem back to the bag
    "resolvePetStone"       [null, gem, qty(, password)]
                                               first {"needSecurityPassword": true, "message"} until the
                                               password comes; a right one dismantles qty gems into dust.
                                               The log keeps "passwordOk" instead of the password.
    Each stone result is the whole document with its "message".

    "initTalentPanelData"   [null]  -> the talent document
    "upTalentSlotLv"        [null, slot id, gold]     -> the slot one level up for the level's "upExp"
                                               spirit points (gold true: ceil(upExp / 15) gold of the purse
                                               of account.py instead);
                                               refused when short or at the highest level: false
    "fillTalentStone"       [null, bag pos, slot, stone]
                                               the bag's stone into stone slot 10 or 11 (one stone already
                                               there goes back to the bag); false when the bag position
                                               does not hold that stone or the slot takes none
    "takeOffTalentStone"    [null, slot, bag pos or 0, stone]
                                               the slot's stone back to the bag: onto the position when it
                                               is free, else the first free one; false when the slot does
                                               not hold that stone
    "moveStoneBagToBag"     [null, from, to]  -> the two bag positions swap; false when from is empty
    "arrangeTalentBag"      [null]            -> the bag's stacks of one stone joined and set from position 1
    "upTalentStone"         [null, "p|p|p|p|p", "t|t|t|t|t", symbol]
                                               five stones of those positions (a stack gives one stone a
                                               time it is named) become one of the first stone's "next" (its
                                               own id without one); false when a position lacks its stone
    "resetTalentSlot"       [null, "t|t", "p|p"] -> two stones become one of the second stone's kind
    "breakTalentStone"      [null, pos, stone, count]
                                               count stones of the position broken for their "exp" each in
                                               spirit points; false when the position holds fewer

    "initPRSPanel"          [null]  -> the soul document ("tid", "realSoulWater", "realSoulStone",
                                               "realSoulCrystal", "useSid", "actArr", "actLimitObj",
                                               "chipBag", "excBag")
    "freePRSCollect"        [null]  -> one dew for 40 soul stones and a fragment 1: {"message"}; without dew
                                               {"message": "Sem orvalho da coleta."}
    "goldPRSCollect", "goldPRSCollectThree" [null] -> 40 (or 240) soul stones and 1 (or 6) crystals
    "addSoulTreeLvl"        [null]  -> the tree one level up for the level's cost (1: 230, then +100 a
                                               level); short: {"message": "Pedras insuficientes."}
    "activePRSShow", "activePRSShowSpe", "replacePRSShow", "cancelPRSShow" [null, image]
                                               activate (ten fragments of the image), use or stop using
    "exchangePRSChip"       [null, fragment]  -> one fragment for its crystals (200 a fragment here)
    "movePRSChip"           [null, bag pos, slot, 1] / [null, slot, 0, 2] -> into or out of a slot
    "swapPRSChip", "swapPRSChipTimes" [null] -> three slotted fragments become one fragment 10
    Each soul result is {"message"}; the push "updatePRSPanel" is sent by the control command
    "petgrowth-push".

The stone document: "open", "silver", "dust", "bag" ([{"sid", "n"}]), "catalog" (gem entries "id", "name",
"label", "value", "level", "next", "cost", "dust", "icon"), "equips" ([{"eid", "name", "iconCode",
"stones"}], "stones" hole -> gem).

The guard document: "lvData" (guard -> level), "petData" (slot -> pet id), "costs" (guard ->
{"num", "gold", "max"}), "petguardout", "petguardin", "outerPct", "pets", "eligiblePetIds", "props"
(each with its guard "sid"), "guardianPct" and "battleColorPct" (per grade).

The evolution document: "flag", "level", "minLevel", "npPnt", "protectNum", "gold", "pmLevel",
"classId", "contractNum", "pets" (each with "id", "tid", "growRate", "name", "petName", "resCode",
"evolution" or "feather", "binded"), "contract" ({"state", "table"}: levels and experience of the
four kinds, and the level table "1" ... "50").
The handbook document: "flag", "pmLevel", "goldRate", "npPnt", "gold", "level", "total", "active",
"series", "totalBonus". The evolution's and the handbook's "gold" and the stone document's "silver" are
the purse's of account.py through every call.

Content images (GET, and the entries of a content batch):
    /flash-hud/petevo/circle<kind>_<n>.png    64 x 64, a ring of ring_colour(False, kind, n)
    /flash-hud/petevo/big<kind>_<n>.png       128 x 128, a ring of ring_colour(True, kind, n)
                                              (kind 1-4, n 1-100; the ring's arc is n per cent)

Control ops (POST /__control):
    {"op": "petgrowth-set", "cid"?: 101, "evo"?: {...}, "book"?: {...}, "guard"?: {...},
                                   "stone"?: {...}}
                                  laid over the character's documents key by key
    {"op": "petgrowth-push", "cid"?: 101, "event": name, "payload": any}
                                  pushes the event with [payload] as it stands
    {"op": "petgrowth-log"}       {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "petgrowth-reset"}     back to the start
"""

import account
import datacopy
import math
import re
import sys
import sessions

from routes_art import add_batch_filler
from routes_content import make_png

_service = sys.modules.get("__main__")
if not hasattr(_service, "Response"):
    import fake_service as _service  # noqa: E402
Response = _service.Response

RING = re.compile(r"^/flash-hud/petevo/(circle|big)([1-4])_([0-9]{1,3})\.png$")


def ring_colour(big, kind, n):
    """The opaque colour of one ring picture: a different one per series,
    kind and number, so a screenshot tells which ring is shown."""
    return (200 if big else 60, 20 + 2 * n, 40 + 50 * kind, 255)


def ring_png(big, kind, n):
    size = 128 if big else 64
    colour, track = ring_colour(big, kind, n), (30, 34, 52, 255)
    c, outer, inner = size / 2.0, size / 2.0 - 1, size / 2.0 - (16 if big else 9)
    pixels = []
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            r = math.hypot(dx, dy)
            if not inner <= r <= outer:
                pixels.append((0, 0, 0, 0))
                continue
            # clockwise from the top
            turn = (math.atan2(dx, -dy) / (2 * math.pi)) % 1.0
            pixels.append(colour if turn * 100 < n else track)
    return make_png(size, size, pixels)


def ring_art(path):
    m = RING.match(str(path).split("?", 1)[0])
    if not m or not 1 <= int(m.group(3)) <= 100:
        return None
    return ring_png(m.group(1) == "big", int(m.group(2)), int(m.group(3)))

def _feather(round_, stage):
    return {"top": False, "round": round_, "stage": stage, "costNP": 100, "protectNeed": 1, "costGold": 50,
            "rate": 65, "apt": [1320, 1100, 1150, 990, 1230], "bonus": [40, 35, 30, 25, 20],
            "delta": [8, 7, 6, 5, 4]}


CONTRACT_KINDS = ("hp", "speed", "physics", "magic")
# The property id of each contract kind.
CONTRACT_PROPS = (1, 11, 4, 5)


def _contract_table():
    return {str(level): {"reqExp": 100 + 20 * level, "reqNum": 1 + level // 10,
                         **{"prop%d" % k: CONTRACT_PROPS[k - 1] for k in range(1, 5)},
                         **{"propNum%d" % k: round(0.5 * level, 2) for k in range(1, 5)},
                         **{"extraNum%d" % k: 0.25 * level for k in range(1, 5)}}
            for level in range(1, 51)}


FIRST_PETS = [
    {"id": 7001, "tid": 5, "growRate": 2.5, "name": "Dragão Jade", "resCode": "pet-dragao", "iconCode": "4130220000301",
     "evolution": {"evoResCode": "pet-dragao-evo",
                   "aptRows": [{"cur": 1200, "next": 1320}, {"cur": 980, "next": 1100}, {"cur": 1010.5, "next": 1150},
                               {"cur": 870, "next": 990}, {"cur": 1105, "next": 1230}]},
     "binded": 1},
    {"id": 7002, "tid": 7, "growRate": "1.5", "name": "Fênix Rubra", "resCode": "pet-fenix", "iconCode": "4130220000302",
     "petName": "Fênix", "feather": _feather(1, 5),
     "binded": 1},
]


def _evo():
    return {"flag": True, "level": 130, "minLevel": 120, "npPnt": 5000, "protectNum": 3, "gold": 1000,
            "pmLevel": 1, "classId": 2, "contractNum": 42, "pets": datacopy.deepcopy(FIRST_PETS),
            "contract": {"state": {"hp": 12, "hpExp": 30, "speed": 0, "speedExp": 0, "physics": 50,
                                   "physicsExp": 0, "magic": 1, "magicExp": 60},
                         "table": _contract_table()}}


def _monster(mid, name, icon, infused, bonus=None):
    m = {"id": mid, "name": name, "iconCode": icon, "need": 1500, "activedNum": infused,
         "actived": infused >= 1500}
    if bonus:
        m["bonus"] = bonus
    if m["actived"]:
        m["info"] = {"typeName": "Dragão", "elementName": "Fogo", "useLv": 60, "mapName": "Vale Rubro",
                     "catchable": "Difícil", "apt": {"aptStrength": [12, 18.5], "aptAgility": [10, 14]},
                     "skills": [{"name": "Sopro"}, {"name": "Garra"}]}
    return m


def _book():
    return {"flag": True, "pmLevel": 1, "goldRate": 5, "npPnt": 2000, "gold": 1000, "level": 130,
            "total": 4, "active": 1,
            "totalBonus": [{"name": "Ataque Físico", "propNum": 120}, {"name": "HP", "propNum": 900}],
            "series": [{"kind": 1, "name": "Dragões Antigos", "total": 3, "active": 1,
                        "bonus": [{"name": "Defesa", "propNum": 300}],
                        "monsters": [_monster(501, "Wyrm de Brasa", "4130220000311", 0,
                                              {"name": "Ataque Físico", "propNum": 120}),
                                     _monster(502, "Serpe Dourada", "4130220000312", 1500,
                                              {"name": "HP", "propNum": 900}),
                                     _monster(503, "Draco Sombrio", "4130220000313", 300)]},
                       {"kind": 2, "name": "Espíritos da Mata", "total": 1, "active": 0,
                        "monsters": [_monster(601, "Dríade", "4130220000321", 0)]}]}


def _guard():
    return {"lvData": {"0": 1, "1": 2, "2": 1, "3": 1, "4": 1}, "petData": {"12": 7003, "1": 7001},
            "costs": {str(g): {"num": 5, "gold": 200 + 50 * g, "max": False} for g in range(5)},
            "petguardout": 3, "petguardin": 8, "outerPct": 2, "pets": {"7003": {"color": 3}, "7001": {"color": 1}},
            "eligiblePetIds": [7001, 7002], "guardianPct": [2, 4, 6, 8.5, 12.5], "battleColorPct": [0, 5, 10, 15, 20],
            "props": [{"sid": i % 2, "prop": p, "value": 10.5 * (i + 1), "max": 0, "percent": False}
                      for i, p in enumerate((1, 4, 5, 6, 7, 11))]
            + [{"sid": 1, "prop": 999, "label": "Esquiva", "value": 0.0306, "max": 0.05, "percent": True}]}


def _gem(gid, name, label, value, level, nxt, cost, dust, icon):
    return {"id": gid, "name": name, "label": label, "value": value, "level": level, "next": nxt, "cost": cost,
            "dust": dust, "icon": icon}


def _stones():
    catalog = [_gem(901, "Gema de Ataque Opaca", "Ataque", 12.5, 1, 902, 100000, 3, "4130220000901"),
               _gem(902, "Gema de Ataque Turva", "Ataque", 15, 2, 0, 150000, 10, "4130220000902"),
               _gem(911, "Gema de Defesa Mágica Opaca", "Defesa Mágica", 8, 1, 0, 100000, 3, "4130220000911"),
               _gem(990, "Gema Mística", "Mística", 2.5, 3, 0, 0, 18, "4130220000990")]
    return {"open": True, "silver": 450000, "dust": 40,
            "bag": [{"sid": 901, "n": 12}, {"sid": 911, "n": 1}, {"sid": 990, "n": 1}],
            "catalog": catalog,
            "equips": [{"eid": 880000000001, "name": "Coleira do Lobo", "iconCode": "4130220000950",
                        "stones": {"1": 990, "3": 911}},
                       {"eid": 880000000002, "name": "Sino de Prata", "iconCode": "4130220000951", "stones": "{}"}]}


def _talents():
    """Page 1 slots 1 and 2 learned; slot 10 holds a stone; three stones in the bag."""
    info = {"7001": {"name": "Ataque", "desc": "Ataque do Mascote +10", "icon": "4130330000101", "lv": 1,
                     "upExp": 0, "rlv": 1},
            "7002": {"name": "Ataque", "desc": "Ataque do Mascote +20", "icon": "4130330000101", "lv": 2,
                     "upExp": 120, "rlv": 20},
            "7003": {"name": "Ataque", "desc": "Ataque do Mascote +30", "icon": "4130330000101", "lv": 3,
                     "upExp": 300, "rlv": 40},
            "7011": {"name": "Defesa", "desc": "Defesa do Mascote +8", "icon": "4130330000102", "lv": 1,
                     "upExp": 0, "rlv": 1},
            "7100": {"name": "Encaixe", "desc": "Recebe uma pedra de talento", "icon": "4130330000110", "lv": 0},
            "5001": {"name": "Pedra Rubra", "desc": "Ataque +5", "icon": "4130330000201", "lv": 1, "color": 2,
                     "p": 12, "exp": 40},
            "5002": {"name": "Pedra Azul", "desc": "Defesa +4", "icon": "4130330000202", "lv": 1, "color": 1,
                     "p": 8, "exp": 25}}
    return {"tal": {"10001": 7001, "10002": 7011},
            "inTal": {"10010": 5001},
            "empty": {"10010": 7100, "10011": 7100},
            "next": {"10001": 7002},
            "info": info,
            "b": {"1": {"t": 5002, "n": 3}, "2": {"t": 5001, "n": 1}},
            "points": 500, "level": 80, "gold": 1,
            "overview": ["Ataque +10", "Defesa +8"]}


def _soul():
    """Tree level 3, two dew, fragments 1 (x4 and x7) and 3 in the bag, image 2 active and in use."""
    return {"tid": 3, "realSoulWater": 2, "realSoulStone": 500, "realSoulCrystal": 900, "useSid": 2,
            "actArr": {"0": 2}, "actLimitObj": {},
            "chipBag": {"1": {"chipId": 1, "chipNum": 4}, "2": {"chipId": 1, "chipNum": 7},
                        "5": {"chipId": 3, "chipNum": 2}},
            "excBag": {"1": {"chipId": 0, "chipNum": 0}, "2": {"chipId": 0, "chipNum": 0},
                       "3": {"chipId": 0, "chipNum": 0}}}


def _fresh():
    return {"chars": {}, "calls": []}


def register(router, state):
    before = set(getattr(state, "rpc_methods", {}))
    with state.lock:
        state.petgrowth = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    push = sessions.push_event
    arg = sessions.nth_arg

    def docs(cid):
        return state.petgrowth["chars"].setdefault(cid, {"evo": _evo(), "book": _book(), "guard": _guard(),
                                                             "stone": _stones(),
                                                             "talent": getattr(state, "talent_document", _talents)(),
                                                             "soul": _soul()})

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.petgrowth["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return {"ok": True, "result": fn(sess, docs(cid), args)}
        state.rpc_methods[method] = handler

    def get_evo(sess, d, args):
        push(sess, "onGetPetEvolutionData", [datacopy.deepcopy(d["evo"])])
        return {}

    def get_book(sess, d, args):
        push(sess, "onGetPetHandbookData", [datacopy.deepcopy(d["book"])])
        return {}

    def pet(d, pid):
        for p in d["evo"]["pets"]:
            if p.get("id") == pid:
                return p
        return None

    def evolve(sess, d, args):
        p = pet(d, arg(args, 1))
        if p is None or "evolution" not in p:
            return {"flag": False, "message": "Este mascote não pode evoluir."}
        del p["evolution"]
        p["petName"] = p.get("name", "")
        p["feather"] = _feather(1, 0)
        return {"flag": True}

    def feather(sess, d, args):
        p = pet(d, arg(args, 1))
        if p is None or "feather" not in p:
            return {"flag": False, "message": "Este mascote não tem emplumagem."}
        f = p["feather"]
        f["stage"] += 1
        if f["stage"] > 9:
            f["stage"], f["round"] = 0, f["round"] + 1
        return {"success": True, "round": f["round"], "stage": f["stage"]}

    def infuse(sess, d, args):
        a = arg(args, 1)
        num = a.get("num", 0) if isinstance(a, dict) else 0
        for s in d["book"]["series"]:
            for m in s["monsters"]:
                if isinstance(a, dict) and m["id"] == a.get("pid"):
                    m["activedNum"] = min(m["need"], m["activedNum"] + num)
                    d["book"]["npPnt"] -= num
                    return {"activedNum": m["activedNum"], "actived": m["activedNum"] >= m["need"]}
        return {"flag": False, "message": "Monstro desconhecido."}

    def guard_doc(d, **extra):
        out = datacopy.deepcopy(d["guard"])
        out.update(extra)
        return out

    def put_up(sess, d, args):
        slot, pid = arg(args, 1), arg(args, 2)
        g = d["guard"]
        if not isinstance(slot, int) or not isinstance(pid, int) or str(slot) in g["petData"] \
                or pid in g["petData"].values():
            return {"flag": False, "message": "Não é possível colocar este mascote aqui."}
        g["petData"][str(slot)] = pid
        return guard_doc(d)

    def put_down(sess, d, args):
        slot = arg(args, 1)
        if str(slot) not in d["guard"]["petData"]:
            return {"flag": False, "message": "Não há mascote nesta posição."}
        del d["guard"]["petData"][str(slot)]
        return guard_doc(d)

    def upgrade(sess, d, args):
        sid, mode = arg(args, 1), arg(args, 2)
        g = d["guard"]
        if not isinstance(sid, int) or str(sid) not in g["costs"]:
            return {"flag": False, "message": "Guarda desconhecida."}
        tokens = "petguardout" if sid == 0 else "petguardin"
        need = g["costs"][str(sid)]["num"]
        if mode == 2:
            if g[tokens] < need:
                return {"flag": False, "message": "Fichas insuficientes."}
            g[tokens] -= need
        elif len(args) < 4:
            return {"needSecurityPassword": True, "message": ""}
        elif args[3] != getattr(state, "pets", {}).get("password", account.SECURITY_PASSWORD):
            return {"flag": False, "message": "Senha de segurança incorreta."}
        else:
            refused = account.pay(state, sess.get("char"), "gold", int(g["costs"][str(sid)]["gold"]))
            if refused:
                return {"flag": False, "message": refused}
        g["lvData"][str(sid)] += 1
        return guard_doc(d, message="Guarda melhorada!")

    def answer_guard(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                shown = datacopy.deepcopy(args[:3]) if isinstance(args, list) else datacopy.deepcopy(args)
                call = {"cid": cid, "method": method, "args": shown}
                if method == "upGuardSid" and isinstance(args, list) and len(args) > 3:
                    call["passwordOk"] = args[3] == getattr(state, "pets", {}).get("password", account.SECURITY_PASSWORD)
                state.petgrowth["calls"].append(call)
                return {"ok": True, "result": fn(sess, docs(cid), args)}
        state.rpc_methods[method] = handler

    answer("getPetGuardData", lambda sess, d, args: guard_doc(d))
    answer_guard("putUpPet", put_up)
    answer("putDownPet", put_down)
    answer_guard("upGuardSid", upgrade)

    def stone_doc(d, message=""):
        out = datacopy.deepcopy(d["stone"])
        out["message"] = message
        return out

    def bag_add(st, gem, n):
        for e in st["bag"]:
            if e["sid"] == gem:
                e["n"] += n
                break
        else:
            st["bag"].append({"sid": gem, "n": n})
        st["bag"] = [e for e in st["bag"] if e["n"] > 0]

    def bag_n(st, gem):
        return next((e["n"] for e in st["bag"] if e["sid"] == gem), 0)

    def gem_of(st, gem):
        return next((g for g in st["catalog"] if g["id"] == gem), None)

    def compose(sess, d, args):
        st = d["stone"]
        gem, qty = arg(args, 1), arg(args, 2)
        g = gem_of(st, gem) if isinstance(gem, int) else None
        if g is None or not g["next"] or not isinstance(qty, int) or qty < 1:
            return {"flag": False, "message": "Esta gema não entra na síntese."}
        if bag_n(st, gem) < 5 * qty or st["silver"] < g["cost"] * qty:
            return {"flag": False, "message": "Gemas ou prata insuficientes."}
        bag_add(st, gem, -5 * qty)
        bag_add(st, g["next"], qty)
        st["silver"] -= g["cost"] * qty
        return stone_doc(d, "Síntese concluída!")

    def equip_of(st, eid):
        return next((e for e in st["equips"] if e["eid"] == eid), None)

    def stones_of(e):
        if not isinstance(e["stones"], dict):
            e["stones"] = {}
        return e["stones"]

    def stone_set(sess, d, args):
        st = d["stone"]
        e, hole, gem = equip_of(st, arg(args, 1)), arg(args, 2), arg(args, 3)
        if e is None or not isinstance(hole, int) or not 1 <= hole <= 6 or bag_n(st, gem) < 1:
            return {"flag": False, "message": "Não é possível embutir esta gema."}
        holes = stones_of(e)
        if str(hole) in holes:
            bag_add(st, holes[str(hole)], 1)
        holes[str(hole)] = gem
        bag_add(st, gem, -1)
        return stone_doc(d, "Gema embutida!")

    def stone_remove(sess, d, args):
        st = d["stone"]
        e, hole = equip_of(st, arg(args, 1)), arg(args, 2)
        holes = stones_of(e) if e is not None else {}
        if str(hole) not in holes:
            return {"flag": False, "message": "Não há gema nesta casa."}
        bag_add(st, holes.pop(str(hole)), 1)
        return stone_doc(d, "Gema retirada.")

    def resolve(sess, d, args):
        st = d["stone"]
        gem, qty = arg(args, 1), arg(args, 2)
        g = gem_of(st, gem) if isinstance(gem, int) else None
        if g is None or not isinstance(qty, int) or qty < 1 or bag_n(st, gem) < qty:
            return {"flag": False, "message": "Gemas insuficientes."}
        if len(args) < 4:
            return {"needSecurityPassword": True, "message": "Informe a senha de proteção."}
        if args[3] != getattr(state, "pets", {}).get("password", account.SECURITY_PASSWORD):
            return {"flag": False, "message": "Senha de segurança incorreta."}
        bag_add(st, gem, -qty)
        st["dust"] += g["dust"] * qty
        return stone_doc(d, "Decomposição concluída!")

    answer("initPetStonePanel", lambda sess, d, args: stone_doc(d))
    answer("composePetStone", compose)
    answer("petStoneSet", stone_set)
    answer("removePetStone", stone_remove)

    def answer_resolve(sess, args):
        with state.lock:
            cid = sess.get("char")
            call = {"cid": cid, "method": "resolvePetStone",
                    "args": datacopy.deepcopy(args[:3]) if isinstance(args, list) else datacopy.deepcopy(args)}
            if isinstance(args, list) and len(args) > 3:
                call["passwordOk"] = args[3] == getattr(state, "pets", {}).get("password", account.SECURITY_PASSWORD)
            state.petgrowth["calls"].append(call)
            return {"ok": True, "result": resolve(sess, docs(cid), args)}
    state.rpc_methods["resolvePetStone"] = answer_resolve

    answer("getPetEvolutionData", get_evo)
    answer("getPetHandbookData", get_book)
    answer("toPetEnvolution", evolve)
    answer("toPetFeather", feather)
    def contract(times, mults):
        def fn(sess, d, args):
            kind = arg(args, 1)
            if not isinstance(kind, int) or not 1 <= kind <= 4:
                return {"flag": False, "message": "Contrato desconhecido."}
            c = d["evo"]["contract"]
            key = CONTRACT_KINDS[kind - 1]
            for _ in range(times):
                level = c["state"][key]
                if level >= 50:
                    break
                c["state"][key + "Exp"] += 20
                need = c["table"][str(level + 1)]["reqExp"]
                if c["state"][key + "Exp"] >= need:
                    c["state"][key], c["state"][key + "Exp"] = level + 1, c["state"][key + "Exp"] - need
            return {"mults": mults}
        return fn

    answer("contractPet", contract(1, [1]))
    answer("contractPetTen", contract(10, [1, 1, 2, 1, 1, 1, 1, 1, 1, 1]))
    answer("activePet", infuse)

    def talent_up(sess, d, args):
        t = d["talent"]
        slot, gold = arg(args, 1), arg(args, 2)
        key = str(slot) if isinstance(slot, int) else ""
        nxt = t["next"].get(key)
        if not nxt:
            return False
        cost = t["info"][str(nxt)]["upExp"]
        if gold is True:
            if account.pay(state, sess.get("char"), "gold", -(-cost // 15)):
                return False
        elif t["points"] < cost:
            return False
        else:
            t["points"] -= cost
        t["tal"][key] = nxt
        following = nxt + 1
        if str(following) in t["info"] and t["info"][str(following)].get("name") == t["info"][str(nxt)]["name"]:
            t["next"][key] = following
        else:
            t["next"].pop(key, None)
        return True

    def talent_fill(sess, d, args):
        t = d["talent"]
        pos, slot, stone = arg(args, 1), arg(args, 2), arg(args, 3)
        if not all(isinstance(v, int) for v in (pos, slot, stone)) or slot % 10000 not in (10, 11):
            return False
        entry = t["b"].get(str(pos))
        if not entry or entry.get("t") != stone:
            return False
        entry["n"] -= 1
        if entry["n"] <= 0:
            del t["b"][str(pos)]
        old = t["inTal"].get(str(slot))
        t["inTal"][str(slot)] = stone
        if old:
            free = next(str(i) for i in range(1, 10 ** 4) if str(i) not in t["b"])
            t["b"][free] = {"t": old, "n": 1}
        return True

    def free_position(bag, wanted=0):
        if isinstance(wanted, int) and 0 < wanted <= 320 and str(wanted) not in bag:
            return str(wanted)
        return next(str(i) for i in range(1, 10 ** 4) if str(i) not in bag)

    def take_stones(bag, positions, stones):
        """Takes one stone a time a position is named; False (the bag untouched) when one is short."""
        need = {}
        for pos, stone in zip(positions, stones):
            entry = bag.get(pos)
            if not isinstance(entry, dict) or entry.get("t") != stone:
                return False
            need[pos] = need.get(pos, 0) + 1
        if any(bag[pos]["n"] < n for pos, n in need.items()):
            return False
        for pos, n in need.items():
            bag[pos]["n"] -= n
            if bag[pos]["n"] <= 0:
                del bag[pos]
        return True

    def add_stone(bag, stone, n=1):
        for entry in bag.values():
            if entry.get("t") == stone:
                entry["n"] += n
                return
        bag[free_position(bag)] = {"t": stone, "n": n}

    def split_ints(text):
        if not isinstance(text, str):
            return None
        try:
            return [int(v) for v in text.split("|")]
        except ValueError:
            return None

    def talent_take_off(sess, d, args):
        t = d["talent"]
        slot, pos, stone = arg(args, 1), arg(args, 2), arg(args, 3)
        if not all(isinstance(v, int) for v in (slot, pos, stone)) or t["inTal"].get(str(slot)) != stone:
            return False
        del t["inTal"][str(slot)]
        t["b"][free_position(t["b"], pos)] = {"t": stone, "n": 1}
        return True

    def talent_move(sess, d, args):
        bag = d["talent"]["b"]
        src, dst = arg(args, 1), arg(args, 2)
        if not (isinstance(src, int) and isinstance(dst, int)) or str(src) not in bag or not 0 < dst <= 320:
            return False
        moving = bag.pop(str(src))
        if str(dst) in bag:
            bag[str(src)] = bag[str(dst)]
        bag[str(dst)] = moving
        return True

    def talent_arrange(sess, d, args):
        t = d["talent"]
        joined = {}
        for key in sorted(t["b"], key=int):
            entry = t["b"][key]
            joined[entry["t"]] = joined.get(entry["t"], 0) + entry["n"]
        t["b"] = {str(i + 1): {"t": stone, "n": n} for i, (stone, n) in enumerate(joined.items())}
        return True

    def talent_synth(sess, d, args):
        t = d["talent"]
        positions, stones = split_ints(arg(args, 1)), split_ints(arg(args, 2))
        if not positions or not stones or len(positions) != 5 or len(stones) != 5:
            return False
        if not take_stones(t["b"], [str(p) for p in positions], stones):
            return False
        nxt = t["info"].get(str(stones[0]), {}).get("next", stones[0])
        add_stone(t["b"], nxt)
        return True

    def talent_reset(sess, d, args):
        t = d["talent"]
        stones, positions = split_ints(arg(args, 1)), split_ints(arg(args, 2))
        if not positions or not stones or len(positions) != 2 or len(stones) != 2:
            return False
        if not take_stones(t["b"], [str(p) for p in positions], stones):
            return False
        add_stone(t["b"], stones[1])
        return True

    def talent_break(sess, d, args):
        t = d["talent"]
        pos, stone, count = arg(args, 1), arg(args, 2), arg(args, 3)
        if not all(isinstance(v, int) for v in (pos, stone, count)) or not 1 <= count <= 10 ** 4:
            return False
        if not take_stones(t["b"], [str(pos)] * count, [stone] * count):
            return False
        t["points"] += t["info"].get(str(stone), {}).get("exp", 0) * count
        return True

    def soul_add_chip(soul, chip, n=1):
        for entry in soul["chipBag"].values():
            if entry.get("chipId") == chip:
                entry["chipNum"] += n
                return
        free = next(str(i) for i in range(1, 10 ** 4) if str(i) not in soul["chipBag"])
        soul["chipBag"][free] = {"chipId": chip, "chipNum": n}

    def soul_collect(kind):
        def fn(sess, d, args):
            soul = d["soul"]
            if kind == "free":
                if soul["realSoulWater"] < 1:
                    return {"message": "Sem orvalho da coleta."}
                soul["realSoulWater"] -= 1
                soul["realSoulStone"] += 40
                soul_add_chip(soul, 1)
                return {"message": "Coleta grátis: +40 pedras da alma e 1 fragmento."}
            times = 6 if kind == "six" else 1
            soul["realSoulStone"] += 40 * times
            soul["realSoulCrystal"] += times
            return {"message": "Coleta em ouro: +%d pedras da alma." % (40 * times)}
        return fn

    def soul_level(sess, d, args):
        soul = d["soul"]
        cost = 230 + 100 * (soul["tid"] - 1)
        if soul["tid"] >= 50 or soul["realSoulStone"] < cost:
            return {"message": "Pedras insuficientes."}
        soul["realSoulStone"] -= cost
        soul["tid"] += 1
        return {"message": "Árvore da alma no nível %d!" % soul["tid"]}

    def soul_show(verb):
        def fn(sess, d, args):
            soul, key = d["soul"], arg(args, 1)
            if not isinstance(key, int) or not 1 <= key <= 23:
                return {"message": "Imagem desconhecida."}
            active = [v for v in soul["actArr"].values()]
            if verb == "cancel":
                soul["useSid"] = 0
                return {"message": "Imagem cancelada."}
            if verb == "replace":
                if key not in active:
                    return {"message": "Imagem não ativada."}
                soul["useSid"] = key
                return {"message": "Imagem substituída."}
            have = sum(e["chipNum"] for e in soul["chipBag"].values() if e.get("chipId") == key)
            if key > 10 or have < 10:
                return {"message": "Fragmentos insuficientes."}
            soul["actArr"][str(len(soul["actArr"]))] = key
            return {"message": "Imagem ativada!"}
        return fn

    def soul_exchange(sess, d, args):
        soul, chip = d["soul"], arg(args, 1)
        if not isinstance(chip, int) or not 1 <= chip <= 10 or soul["realSoulCrystal"] < 200:
            return {"message": "Cristais insuficientes."}
        soul["realSoulCrystal"] -= 200
        soul_add_chip(soul, chip)
        return {"message": "Fragmento trocado!"}

    def soul_move(sess, d, args):
        soul, a, b, way = d["soul"], arg(args, 1), arg(args, 2), arg(args, 3)
        if way == 1 and str(a) in soul["chipBag"] and str(b) in soul["excBag"]:
            entry = soul["chipBag"][str(a)]
            entry["chipNum"] -= 1
            soul["excBag"][str(b)] = {"chipId": entry["chipId"], "chipNum": 1}
            if entry["chipNum"] <= 0:
                del soul["chipBag"][str(a)]
            return {}
        if way == 2 and str(a) in soul["excBag"] and soul["excBag"][str(a)]["chipId"]:
            soul_add_chip(soul, soul["excBag"][str(a)]["chipId"])
            soul["excBag"][str(a)] = {"chipId": 0, "chipNum": 0}
            return {}
        return {"message": "Movimento inválido."}

    def soul_swap(sess, d, args):
        soul = d["soul"]
        ids = {e["chipId"] for e in soul["excBag"].values() if e["chipId"]}
        if len(ids) < 3:
            return {"message": "Coloque três fragmentos diferentes."}
        for k in soul["excBag"]:
            soul["excBag"][k] = {"chipId": 0, "chipNum": 0}
        soul_add_chip(soul, 10)
        return {"message": "Troca concluída!"}

    answer("initPRSPanel", lambda sess, d, args: datacopy.deepcopy(d["soul"]))
    answer("freePRSCollect", soul_collect("free"))
    answer("goldPRSCollect", soul_collect("gold"))
    answer("goldPRSCollectThree", soul_collect("six"))
    answer("addSoulTreeLvl", soul_level)
    answer("activePRSShow", soul_show("activate"))
    answer("activePRSShowSpe", soul_show("activate"))
    answer("replacePRSShow", soul_show("replace"))
    answer("cancelPRSShow", soul_show("cancel"))
    answer("exchangePRSChip", soul_exchange)
    answer("movePRSChip", soul_move)
    answer("swapPRSChip", soul_swap)
    answer("swapPRSChipTimes", soul_swap)

    answer("initTalentPanelData", lambda sess, d, args: datacopy.deepcopy(d["talent"]))
    answer("takeOffTalentStone", talent_take_off)
    answer("moveStoneBagToBag", talent_move)
    answer("arrangeTalentBag", talent_arrange)
    answer("upTalentStone", talent_synth)
    answer("resetTalentSlot", talent_reset)
    answer("breakTalentStone", talent_break)
    answer("upTalentSlotLv", talent_up)
    answer("fillTalentStone", talent_fill)
    # The stone window's silver and the evolution's and handbook's gold are the purse's (account.py).
    account.tie(state, account.methods_since(state, before), docs,
                {"stone/silver": "money", "evo/gold": "gold", "book/gold": "gold"})

    def c_set(st, cmd):
        with st.lock:
            d = docs(cmd.get("cid", 101))
            for key in ("evo", "book", "guard", "stone", "talent", "soul"):
                if isinstance(cmd.get(key), dict):
                    d[key].update(datacopy.deepcopy(cmd[key]))
        return {"ok": True}

    def c_push(st, cmd):
        return sessions.push_control(st, cmd)

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.petgrowth["calls"])}

    def c_reset(st, cmd):
        with st.lock:
            st.petgrowth = _fresh()
        return {"ok": True}

    def ring(req):
        data = ring_art(req.path)
        if data is None:
            return Response(404, b"not found")
        return Response(200, data, content_type="image/png")

    router.add_prefix("GET", "/flash-hud/petevo/", ring)
    add_batch_filler(router, ring_art)

    router.add_control("petgrowth-set", c_set)
    router.add_control("petgrowth-push", c_push)
    router.add_control("petgrowth-log", c_log)
    router.add_control("petgrowth-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")

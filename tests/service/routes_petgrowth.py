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
                                               mode 2 pays with tokens (refused when short); mode 1 pays with
                                               gold and first answers {"needSecurityPassword": true} until the
                                               password comes (the pets module's, "1234" unless set); a right
                                               one raises the guard's level: the document and "message". The
                                               log keeps "passwordOk" instead of the password.

The guard document: "lvData" (guard -> level), "petData" (slot -> pet id), "costs" (guard ->
{"num", "gold", "max"}), "petguardout", "petguardin", "outerPct", "pets", "eligiblePetIds", "props".

The evolution document: "flag", "level", "minLevel", "npPnt", "protectNum", "gold", "pmLevel",
"classId", "contractNum", "pets" (each with "id", "tid", "growRate", "name", "petName", "resCode",
"evolution" or "feather", "binded"), "contract" ({"state", "table"}: levels and experience of the
four kinds, and the level table "1" ... "50").
The handbook document: "flag", "pmLevel", "goldRate", "npPnt", "gold", "level", "total", "active",
"series", "totalBonus".

Content images (GET, and the entries of a content batch):
    /flash-hud/petevo/circle<kind>_<n>.png    64 x 64, a ring of ring_colour(False, kind, n)
    /flash-hud/petevo/big<kind>_<n>.png       128 x 128, a ring of ring_colour(True, kind, n)
                                              (kind 1-4, n 1-100; the ring's arc is n per cent)

Control ops (POST /__control):
    {"op": "petgrowth-set", "cid"?: 101, "evo"?: {...}, "book"?: {...}, "guard"?: {...}}
                                  laid over the character's documents key by key
    {"op": "petgrowth-push", "cid"?: 101, "event": name, "payload": any}
                                  pushes the event with [payload] as it stands
    {"op": "petgrowth-log"}       {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "petgrowth-reset"}     back to the start
"""

import copy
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
            "pmLevel": 1, "classId": 2, "contractNum": 42, "pets": copy.deepcopy(FIRST_PETS),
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
    return {"lvData": {"0": 1, "1": 2, "2": 1, "3": 1, "4": 1}, "petData": {"12": 7003},
            "costs": {str(g): {"num": 5, "gold": 200 + 50 * g, "max": False} for g in range(5)},
            "petguardout": 3, "petguardin": 8, "outerPct": 2, "pets": {"7003": {"color": 3}},
            "eligiblePetIds": [7001, 7002],
            "props": [{"prop": p, "value": 10.5 * (i + 1), "max": 0, "percent": False}
                      for i, p in enumerate((1, 4, 5, 6, 7, 11))]}


def _fresh():
    return {"chars": {}, "calls": []}


def register(router, state):
    with state.lock:
        state.petgrowth = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    push = sessions.push_event
    arg = sessions.nth_arg

    def docs(cid):
        return state.petgrowth["chars"].setdefault(cid, {"evo": _evo(), "book": _book(), "guard": _guard()})

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.petgrowth["calls"].append({"cid": cid, "method": method, "args": copy.deepcopy(args)})
                return {"ok": True, "result": fn(sess, docs(cid), args)}
        state.rpc_methods[method] = handler

    def get_evo(sess, d, args):
        push(sess, "onGetPetEvolutionData", [copy.deepcopy(d["evo"])])
        return {}

    def get_book(sess, d, args):
        push(sess, "onGetPetHandbookData", [copy.deepcopy(d["book"])])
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
        out = copy.deepcopy(d["guard"])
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
        elif args[3] != getattr(state, "pets", {}).get("password", "1234"):
            return {"flag": False, "message": "Senha de segurança incorreta."}
        g["lvData"][str(sid)] += 1
        return guard_doc(d, message="Guarda melhorada!")

    def answer_guard(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                shown = copy.deepcopy(args[:3]) if isinstance(args, list) else copy.deepcopy(args)
                call = {"cid": cid, "method": method, "args": shown}
                if method == "upGuardSid" and isinstance(args, list) and len(args) > 3:
                    call["passwordOk"] = args[3] == getattr(state, "pets", {}).get("password", "1234")
                state.petgrowth["calls"].append(call)
                return {"ok": True, "result": fn(sess, docs(cid), args)}
        state.rpc_methods[method] = handler

    answer("getPetGuardData", lambda sess, d, args: guard_doc(d))
    answer_guard("putUpPet", put_up)
    answer("putDownPet", put_down)
    answer_guard("upGuardSid", upgrade)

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

    def c_set(st, cmd):
        with st.lock:
            d = docs(cmd.get("cid", 101))
            for key in ("evo", "book", "guard"):
                if isinstance(cmd.get(key), dict):
                    d[key].update(copy.deepcopy(cmd[key]))
        return {"ok": True}

    def c_push(st, cmd):
        with st.lock:
            targets = sessions.sessions_of(st, cmd.get("cid", 101))
            for sess in targets:
                push(sess, cmd.get("event", ""), [copy.deepcopy(cmd.get("payload"))])
        return {"ok": True, "sessions": len(targets)}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": copy.deepcopy(st.petgrowth["calls"])}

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

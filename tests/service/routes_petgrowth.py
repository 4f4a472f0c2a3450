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
    "contractPet"           [null, kind, autoBuy]     -> 20 experience: {"mults": [1]}
    "contractPetTen"        [null, kind, autoBuy]     -> {"mults": [1, 1, 2, 1, 1, 1, 1, 1, 1, 1]}
    "activePet"             [null, {"pid", "num"}]    -> Natural Power infused:
                                               {"activedNum", "actived"}

The evolution document: "flag", "level", "minLevel", "npPnt", "protectNum", "gold", "pets" (each
with "id", "tid", "growRate", "name", "resCode", "evolution" or "feather", "binded"), "contract".
The handbook document: "pmLevel", "goldRate", "npPnt", "gold", "level", "series".

Control ops (POST /__control):
    {"op": "petgrowth-set", "cid"?: 101, "evo"?: {...}, "book"?: {...}}
                                  laid over the character's documents key by key
    {"op": "petgrowth-push", "cid"?: 101, "event": name, "payload": any}
                                  pushes the event with [payload] as it stands
    {"op": "petgrowth-log"}       {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "petgrowth-reset"}     back to the start
"""

import copy
import sys
import sessions

FIRST_PETS = [
    {"id": 7001, "tid": 5, "growRate": 2.5, "name": "Dragão Jade", "resCode": "pet-dragao", "iconCode": "4130220000301",
     "evolution": {"evoResCode": "pet-dragao-evo",
                   "aptRows": [{"cur": 1200, "next": 1320}, {"cur": 980, "next": 1100}, {"cur": 1010.5, "next": 1150},
                               {"cur": 870, "next": 990}, {"cur": 1105, "next": 1230}]},
     "binded": 1},
    {"id": 7002, "tid": 7, "growRate": "1.5", "name": "Fênix Rubra", "resCode": "pet-fenix", "iconCode": "4130220000302",
     "feather": {"top": False, "round": 0, "stage": 2, "costNP": 100, "protectNeed": 1, "costGold": 50},
     "binded": 1},
]


def _evo():
    return {"flag": True, "level": 130, "minLevel": 120, "npPnt": 5000, "protectNum": 3, "gold": 1000,
            "pets": copy.deepcopy(FIRST_PETS),
            "contract": {"state": {"hp": 3, "speed": 0, "physics": 50, "magic": 1}}}


def _book():
    return {"pmLevel": 1, "goldRate": 5, "npPnt": 2000, "gold": 1000, "level": 130,
            "series": [{"kind": 1, "monsters": [{"id": 501, "need": 1500, "activedNum": 0}]}]}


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
        return state.petgrowth["chars"].setdefault(cid, {"evo": _evo(), "book": _book()})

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
        p["feather"] = {"top": False, "round": 0, "stage": 0, "costNP": 100, "protectNeed": 1, "costGold": 50}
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

    answer("getPetEvolutionData", get_evo)
    answer("getPetHandbookData", get_book)
    answer("toPetEnvolution", evolve)
    answer("toPetFeather", feather)
    answer("contractPet", lambda sess, d, args: {"mults": [1]})
    answer("contractPetTen", lambda sess, d, args: {"mults": [1, 1, 2, 1, 1, 1, 1, 1, 1, 1]})
    answer("activePet", infuse)

    def c_set(st, cmd):
        with st.lock:
            d = docs(cmd.get("cid", 101))
            for key in ("evo", "book"):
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

    router.add_control("petgrowth-set", c_set)
    router.add_control("petgrowth-push", c_push)
    router.add_control("petgrowth-log", c_log)
    router.add_control("petgrowth-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")

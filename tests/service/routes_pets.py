"""The player's pets in the fake game service: each character's pet list, the
pet window's calls recorded and answered, and the pets really changed.

A fresh list (per character) holds three pets:
    7001  "Lobo Cinzento", level 12, 9 free attribute points, not a favourite
    7002  "Fênix Dourada", level 40, a favourite and valuable (its release
          asks for the security password)
    7003  no name, level 1

Remote calls (POST /api/rpc):
    "initViewPetMngP" [null]              -> pushes "onInitViewPetMngP" [{"list": [pet, ...]}]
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
    "delPetByClient"  [null, id, password] -> with the security password ("1234" unless set) the
                                             pet leaves, {"ok": true}; otherwise {"ok": false} and
                                             "Senha errada."
    "petDelSkill"     [null, id, slot]    -> the skill of that slot is forgotten
    "petOpenSkill"    [null, id, slot(, {"bagCurrency": ...})] -> the slot opens
    "petUpSkill"      [null, id, slot]    -> the skill of that slot gains a level
    "petEquipOff"     [null, id, equip id] -> the piece leaves the pet
    "subPetConf"      [id, {"attr": name, "num": n}] -> n free points go to that attribute
Every changing call answers as said and the list is pushed again with the
next "initViewPetMngP". The call log keeps, for "delPetByClient", whether a
password came and was right ("passwordOk") instead of the password itself.

Control ops (POST /__control):
    {"op": "pets-log"}     {"calls": [{"cid", "method", "args"(, "passwordOk")}, ...],
                            "pets": {cid: [pet, ...]}}
    {"op": "pets-set", "cid"?: 101, "pets"?: [pet, ...], "password"?: text}
    {"op": "pets-reset"}   fresh lists, the password "1234", empty log
"""

import copy
import sys

ATTRS = {"strength": "attStrength", "stamina": "attStamina", "agility": "attAgility",
         "intelligence": "attIntelligence", "energy": "attEnergy"}


def _pet(pet_id, name, level, res, **extra):
    pet = {"id": pet_id, "name": name, "level": level, "resCode": res, "favorite": 0, "state": 0,
           "lastPoint": 0, "attStrength": 10, "attStamina": 10, "attAgility": 10, "attIntelligence": 10,
           "attEnergy": 10, "skills": [], "equips": [], "valuable": 0}
    pet.update(extra)
    return pet


def _fresh_pets():
    return [
        _pet(7001, "Lobo Cinzento", 12, 2100001, lastPoint=9,
             skills=[{"slot": 1, "name": "Mordida", "level": 1}, {"slot": 2, "name": "Uivo", "level": 2}],
             equips=[{"id": 880001, "name": "Coleira de Couro", "position": 1}]),
        _pet(7002, "Fênix Dourada", 40, 2100002, favorite=1, valuable=1,
             skills=[{"slot": 1, "name": "Chama", "level": 3}]),
        _pet(7003, "", 1, 2100003),
    ]


def _fresh():
    return {"pets": {}, "calls": [], "password": "1234"}


def register(router, state):
    with state.lock:
        state.pets = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def pets_of(cid):
        lists = state.pets["pets"]
        if cid not in lists:
            lists[cid] = _fresh_pets()
        return lists[cid]

    def record(sess, method, args, **extra):
        entry = {"cid": sess.get("char"), "method": method, "args": copy.deepcopy(args)}
        entry.update(extra)
        state.pets["calls"].append(entry)

    def arg(args, n):
        return args[n] if isinstance(args, list) and len(args) > n else None

    def ok(result=None):
        return {"ok": True, "result": {"ok": True} if result is None else result}

    def say(result, text):
        return {"ok": True, "result": result, "envelope": {"events": [{"name": "onSystemSay", "args": [text]}]}}

    def find(sess, pet_id):
        for pet in pets_of(sess.get("char")):
            if pet.get("id") == pet_id:
                return pet
        return None

    def slot_of(args):
        slot = arg(args, 2)
        return slot if isinstance(slot, int) and not isinstance(slot, bool) else None

    def init_view(sess, args):
        with state.lock:
            record(sess, "initViewPetMngP", args)
            sess["events"].append({"name": "onInitViewPetMngP",
                                   "args": [{"list": copy.deepcopy(pets_of(sess.get("char")))}]})
            return ok()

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
            for pet in pets_of(sess.get("char")):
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
            return ok({"flag": True, "message": "%s passeia com você." % (pet["name"] or "Mascote")})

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
            pet["name"] = name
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
            pets_of(sess.get("char")).remove(pet)
            return ok()

    def forget(sess, args):
        with state.lock:
            record(sess, "petDelSkill", args)
            pet = find(sess, arg(args, 1))
            if pet is not None:
                pet["skills"] = [s for s in pet["skills"] if s.get("slot") != slot_of(args)]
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

    def equip_off(sess, args):
        with state.lock:
            record(sess, "petEquipOff", args)
            pet = find(sess, arg(args, 1))
            if pet is not None:
                pet["equips"] = [e for e in pet["equips"] if e.get("id") != arg(args, 2)]
            return ok()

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
            pet[ATTRS[conf["attr"]]] += num
            return ok()

    state.rpc_methods.update({"initViewPetMngP": init_view, "setPetFavorite": favorite, "startPetFollow": follow,
                              "cancelPetFollow": unfollow, "startPetShow": show, "cancelPetShow": unshow,
                              "changePetName": rename, "delPetByClient": release, "petDelSkill": forget,
                              "petOpenSkill": open_slot, "petUpSkill": up_skill, "petEquipOff": equip_off,
                              "subPetConf": add_points})

    def c_log(st, cmd):
        with st.lock:
            return {"calls": copy.deepcopy(st.pets["calls"]),
                    "pets": {str(k): copy.deepcopy(v) for k, v in st.pets["pets"].items()}}

    def c_set(st, cmd):
        with st.lock:
            cid = cmd.get("cid", 101)
            if isinstance(cmd.get("pets"), list):
                st.pets["pets"][cid] = copy.deepcopy(cmd["pets"])
            if isinstance(cmd.get("password"), str):
                st.pets["password"] = cmd["password"]
        return {"ok": True}

    def c_reset(st, cmd):
        with st.lock:
            st.pets = _fresh()
        return {"ok": True}

    router.add_control("pets-log", c_log)
    router.add_control("pets-set", c_set)
    router.add_control("pets-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")

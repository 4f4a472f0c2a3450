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

`state.pet_list(sess)` gives a copy of that character's list to other modules.

Control ops (POST /__control):

    {"op": "pets-set", "pets": [pet, ...], "activePetId"?: id}
                                        every character's list from now on
    {"op": "pets-push"}                 pushes "onInitViewPetMngP" to every session
"""

import copy

PETS = [
    {"id": 7001, "petName": "Lobinho", "name": "Lobinho", "level": 7, "growRate": 1.25, "classId": 39, "tid": 39,
     "classIds": [], "starLevel": 2, "element": 3, "binded": 0, "state": 1, "iconCode": "5010100000039",
     "attStrength": 40, "property": {"hp": 120, "hpMax": 120, "atk": 30, "def": 18}},
    {"id": 7002, "petName": "Raposa", "name": "Raposa", "level": 5, "growRate": 1.45, "classId": 40, "tid": 40,
     "classIds": [], "starLevel": 0, "element": 6, "binded": 1, "state": 0, "iconCode": "5010100000040",
     "attStrength": 31, "property": {"hp": 90, "hpMax": 90, "atk": 24, "def": 12}},
    {"id": 7003, "petName": "Dragão Sagrado", "name": "Dragão Sagrado", "level": 30, "growRate": 2.1,
     "classId": 61, "tid": 61, "classIds": [10], "starLevel": 5, "element": 1, "binded": 0, "state": 0,
     "iconCode": "5010100000061", "attStrength": 220, "property": {"hp": 900, "hpMax": 900, "atk": 180, "def": 95}},
]


def register(router, state):
    with state.lock:
        state.pets = {"list": copy.deepcopy(PETS), "activePetId": 7001}
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def view():
        with state.lock:
            return {"list": copy.deepcopy(state.pets["list"]), "activePetId": state.pets["activePetId"]}

    def pet_list(sess):
        return view()["list"]

    state.pet_list = pet_list

    def init_view(sess, args):
        with state.lock:
            sess["events"].append({"name": "onInitViewPetMngP", "args": [view()]})
        return {"ok": True, "result": {"ok": True}}

    state.rpc_methods["initViewPetMngP"] = init_view

    def c_set(st, cmd):
        pets = cmd.get("pets")
        if not isinstance(pets, list):
            return {"ok": False, "error": "pets must be a list"}
        with st.lock:
            st.pets["list"] = copy.deepcopy(pets)
            st.pets["activePetId"] = cmd.get("activePetId", st.pets["activePetId"])
        return {"ok": True}

    def c_push(st, cmd):
        with st.lock:
            for sess in st.game["sessions"].values():
                sess["events"].append({"name": "onInitViewPetMngP", "args": [view()]})
        return {"ok": True}

    router.add_control("pets-set", c_set)
    router.add_control("pets-push", c_push)

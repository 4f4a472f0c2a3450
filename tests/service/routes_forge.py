"""The equipment workshop of the fake game service: the forge data document
and the workshop's calls, each recorded and answered.

Remote calls (POST /api/rpc):
    "getForgeData"      [null]                  -> the whole forge data document (below)
                        [null, {"light": true}] -> {"light": true, "materialTemplates": {...}}
    "stoneSealGetData"  [null]                  -> {"flag": true, "slots": {...}} the seal levels,
                                                   values and socket gems per worn slot
    "getMakeColor"      [null, recipeId, mats]  -> {"canMake": true, "colorPerList": {"makePer1".."makePer4"}}
                                                   for a known recipe, else {"canMake": false, "flag": 0}
    "newMake"           [null, recipeId, mats]  -> {"flag": true, "item": {...}} and the item joins the
                                                   character's forged items; unknown recipe {"flag": false}
    "materialMixOne", "materialMixAll", "jewelUpdateOne", "jewelUpdateAll"
                        [null, qty, iid]        -> {"flag": true, "finalNum": n}
A "forge-set" {"refuse": [methods], "message": text} makes those methods answer
{"flag": false, "msg": text}; {"data": {...}} lays keys over the document.
The temporary bag ("getTBag", "tempToBag") is answered by routes_stores.py.

Control ops (POST /__control):
    {"op": "forge-set", ...}   as above
    {"op": "forge-log"}        {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "forge-reset"}      back to the start
"""

import copy
import sys

import sessions

RECIPES = [
    {"id": 7001, "name": "Espada do Aprendiz", "type": 103, "level": 20, "reqClassIds": [1, 2],
     "iconCode": "fg-sword", "requirements": [{"templateId": 5101, "num": 3}, {"templateId": 5102, "num": 1}]},
    {"id": 7002, "name": "Cajado de Carvalho", "type": 101, "level": 20, "reqClassIds": [3],
     "iconCode": "fg-staff", "requirements": [{"templateId": 5101, "num": 2}]},
    {"id": 7003, "name": "Capacete de Ferro", "type": 300, "level": 30, "reqClassIds": [1, 2, 3, 4],
     "iconCode": "fg-helm", "requirements": [{"templateId": 5102, "num": 2}]},
]

MATERIAL_TEMPLATES = {
    "5101": {"name": "Minério de Ferro", "iconCode": "fg-ore", "color": 1, "description": "Minério comum."},
    "5102": {"name": "Cristal Azul", "iconCode": "fg-crystal", "color": 2, "description": "Cristal raro."},
}

SEAL_DATA = {"flag": True, "slots": {"1": {"level": 2, "value": 120, "gems": [0, 0, 0]}}}

REFUSABLE = ("getMakeColor", "newMake", "materialMixOne", "materialMixAll", "jewelUpdateOne", "jewelUpdateAll",
             "stoneSealGetData", "getForgeData")


def _fresh():
    return {"calls": [], "refuse": [], "message": "", "data": {}, "forged": {}}


def document(st):
    doc = {"recipes": copy.deepcopy(RECIPES), "materialTemplates": copy.deepcopy(MATERIAL_TEMPLATES),
           "character": {"level": 60, "money": 150000}, "forgedEquipment": []}
    doc.update(copy.deepcopy(st["data"]))
    return doc


def register(router, state):
    with state.lock:
        state.forge = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    arg = sessions.nth_arg

    def recipe(rid):
        return next((r for r in RECIPES if r["id"] == rid), None)

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                forge = state.forge
                cid = sess.get("char")
                forge["calls"].append({"cid": cid, "method": method, "args": copy.deepcopy(args)})
                if method in forge["refuse"]:
                    return {"ok": True, "result": {"flag": False, "msg": forge["message"]}}
                return {"ok": True, "result": fn(forge, cid, args)}
        state.rpc_methods[method] = handler

    def forge_data(forge, cid, args):
        opts = arg(args, 1)
        if isinstance(opts, dict) and opts.get("light") is True:
            return {"light": True, "materialTemplates": copy.deepcopy(MATERIAL_TEMPLATES)}
        return document(forge)

    def make_color(forge, cid, args):
        if recipe(arg(args, 1)) is None:
            return {"canMake": False, "flag": 0}
        return {"canMake": True, "colorPerList": {"makePer1": 60, "makePer2": 25, "makePer3": 10, "makePer4": 5}}

    def new_make(forge, cid, args):
        r = recipe(arg(args, 1))
        if r is None:
            return {"flag": False}
        item = {"templateId": 90000 + r["id"], "name": r["name"], "templateType": "18", "color": 1}
        forge["forged"].setdefault(str(cid), []).append(item)
        return {"flag": True, "item": item}

    def batch(forge, cid, args):
        qty = arg(args, 1)
        return {"flag": True, "finalNum": qty + 2 if isinstance(qty, int) and qty > 0 else 0}

    answer("getForgeData", forge_data)
    answer("stoneSealGetData", lambda forge, cid, args: copy.deepcopy(SEAL_DATA))
    answer("getMakeColor", make_color)
    answer("newMake", new_make)
    for m in ("materialMixOne", "materialMixAll", "jewelUpdateOne", "jewelUpdateAll"):
        answer(m, batch)

    def c_set(st, cmd):
        with st.lock:
            if "refuse" in cmd:
                st.forge["refuse"] = [m for m in cmd["refuse"] if m in REFUSABLE]
            if "message" in cmd:
                st.forge["message"] = str(cmd["message"])
            if isinstance(cmd.get("data"), dict):
                st.forge["data"] = copy.deepcopy(cmd["data"])
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": copy.deepcopy(st.forge["calls"]), "forged": copy.deepcopy(st.forge["forged"])}

    def c_reset(st, cmd):
        with st.lock:
            st.forge = _fresh()
        return {"ok": True}

    router.add_control("forge-set", c_set)
    router.add_control("forge-log", c_log)
    router.add_control("forge-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")

"""The wing workshop of the fake service: the character's wings, feathers and
materials with the tables the workshop's tabs read, changed by the
workshop's calls the way the real service changes them, and the wing NPC
of map 1001 whose dialog offers the workshop.

Off until a test turns it on, so the other tests' maps and clicks stay as
they were:
    {"op": "wings-on"}              adds the wing NPC (1571) to the NPCs of map 1001
                                    pushed after the next enter, and answers a click on it
                                    with its info: the workshop and its shop (87, routes_shops.py)

Remote calls (POST /api/rpc; each is recorded, see "wings-log"):
    "getWingFuncData" [null]        -> {} and the push "updateNewWingPro" [workshop data]
    "featherUpdate" [null, feather id, luck id, luck count, one step]
                                    -> a stack of at least "featherUpCost" feathers gives up that
                                       many for one feather of the next template and colour (the
                                       luck items named are used up): {"flag": true}; else
                                       {"flag": false}. "changeWingPrefix", "changeWingBind" and
                                       "addWingHole" pay the data's "prefixMoney", "bindMoney" and
                                       "holeMoney" from "money" (a purse short of it: {"flag": false,
                                       "msg": the refusal}). Every other workshop method only records
                                       the call and answers {"flag": true}
    "wingJoin", "changeWingPrefix", "changeWingBind", "addWingHole", "addWingStar",
    "addWingFeather", "featherDel", "featherMix", "newWingAdvanced", "changeWingRes",
    "buyCritItem", "sureChangeWingPrefix", "sureChangeWingBind", "wingSeniorJoin"
                                    -> {"flag": true}

The workshop data: "wings" (each with "id", "itemId", "tid", "color", "b", "name",
"iconCode", "holeNum", "feathersInfo"), "featherBag" and "matBag" (items with "id",
"tid", "type", "color", "num", "next", "b", "name", "iconCode") and the tables
"featherUpRate", "featherUpAdd", "featherUpCost", "money", "arr", "curRescode". "money" is the
silver of the purse of account.py through every workshop call (a "wings-set" "money" sets it).

Control ops (POST /__control):
    {"op": "wings-set", "cid"?: 101, "data": {...}}   laid over the character's data key by key
    {"op": "wings-push", "cid"?: 101, "event": name, "payload": any}
                                                      pushes the event with [payload] as it stands
    {"op": "wings-log"}                               {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "wings-reset"}                             back to the start, off
"""

import account
import datacopy
import sys

import sessions

WING_NPC = {"1571": {"nid": 1571, "name": "Mensageira Alada", "resCode": "2060090000001", "x": 640, "y": 470,
                     "posDir": 2, "npcType": 1}}

# Colours 1..5 (white, green, blue, purple, orange); listed out of colour order.
FIRST_WINGS = [
    {"id": 4003, "itemId": 9303, "tid": 9303, "color": 3, "b": 1, "name": "Asa Celeste", "iconCode": "4070200180003",
     "holeNum": 21, "feathersInfo": [], "seniorMain": True},
    {"id": 4001, "itemId": 9101, "tid": 9101, "color": 1, "b": 0, "name": "Asa de Linho", "iconCode": "4070200180001"},
    {"id": 4005, "itemId": 9505, "tid": 9505, "color": 5, "b": 1, "name": "Asa Solar", "iconCode": "4070200180005"},
    {"id": 4002, "itemId": 9202, "tid": 9202, "color": 2, "b": 0, "name": "Asa Verdejante",
     "iconCode": "4070200180002"},
]
FIRST_FEATHERS = [
    {"id": 5101, "tid": 6101, "type": 1401, "color": 1, "num": 12, "next": 6102, "b": 1, "name": "Pena de Força I",
     "iconCode": "4030200180101"},
    {"id": 5102, "tid": 6201, "type": 1402, "color": 2, "num": 3, "next": 6202, "b": 0, "name": "Pena de Agilidade II",
     "iconCode": "4030200180201"},
]
FIRST_MATERIALS = [
    {"id": 5301, "tid": 3021, "type": 0, "num": 8, "b": 1, "name": "Bênção da Pena", "iconCode": "4030200180301"},
    {"id": 5302, "tid": 2906, "type": 0, "num": 4, "b": 0, "name": "Estrela Nascente", "iconCode": "4030200180302"},
]


def _data():
    return {"wings": datacopy.deepcopy(FIRST_WINGS), "featherBag": datacopy.deepcopy(FIRST_FEATHERS),
            "matBag": datacopy.deepcopy(FIRST_MATERIALS),
            "featherUpRate": {"1": 70, "2": 55, "3": 40, "4": 25}, "featherUpAdd": 5, "featherUpCost": 5,
            "prefixMoney": 50000, "bindMoney": 30000, "holeMoney": 50000, "starPerTry": 5, "starMax": 10,
            "money": 250000, "arr": ["5100010001", "5100010002"], "curRescode": "5100010002",
            "canChangeView": True, "hasWing": True,
            # The order, hole, star, synthesis and mix tables the tabs read.
            "level": 3, "curExp": 1200, "nextExp": 5000, "num1": 6, "num2": 1,
            "arrLabels": ["Asa do Vento", "Asa da Aurora"],
            "basicPro": {"mainPropNum1": 120, "mainPropNum2": 900, "propNum1": 45, "propNum2": 38},
            "curAdd": {"mainPropNum1": 4.5, "mainPropNum2": 3}, "nextAdd": {"mainPropNum1": 6.5, "mainPropNum2": 4.2},
            "holeMaxByColor": {"3": 33, "4": 44, "5": 55}, "holeNumByCount": {"0": 2, "1": 4, "2": 6},
            "prefixNum": {"4": 2, "5": 3}, "bindNum": 10, "starSuccess": [100, 90, 80, 70, 60, 50, 40, 30, 20, 10],
            "joinSuccess": [100, 80, 50, 30],
            "seniorMin": 4, "seniorMax": {"3": 16, "4": 10}, "seniorRate": {"3": {"4": 40, "5": 50, "6": 60}},
            "mixFormulas": [
                {"id": 6301, "name": "Pena de Força II×1", "iconCode": "4030200180101", "result": 6102, "rate": 60,
                 "res": {"name": "Pena de Força II", "iconCode": "4030200180101", "color": 2},
                 "needs": [{"tid": 6101, "num": 2, "name": "Pena de Força I", "iconCode": "4030200180101"}]},
                {"id": 6302, "name": "Pena de Agilidade III×1", "iconCode": "4030200180201", "result": 6203, "rate": 40,
                 "res": {"name": "Pena de Agilidade III", "iconCode": "4030200180201", "color": 3},
                 "needs": [{"tid": 6201, "num": 1, "name": "Pena de Agilidade II", "iconCode": "4030200180201"},
                           {"tid": 6101, "num": 1, "name": "Pena de Força I", "iconCode": "4030200180101"}]}]}


def _fresh():
    return {"on": False, "chars": {}, "calls": []}


OTHER_METHODS = ("wingJoin", "changeWingPrefix", "changeWingBind", "addWingHole", "addWingStar", "addWingFeather",
                 "featherDel", "featherMix", "newWingAdvanced", "changeWingRes", "buyCritItem",
                 "sureChangeWingPrefix", "sureChangeWingBind", "wingSeniorJoin")


# The changes the workshop prices in silver, and the key of their price in the data.
PAID_CHANGES = {"changeWingPrefix": "prefixMoney", "changeWingBind": "bindMoney", "addWingHole": "holeMoney"}


def register(router, state):
    with state.lock:
        state.wings = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    push = sessions.push_event
    arg = sessions.nth_arg

    def data_of(cid):
        return state.wings["chars"].setdefault(cid, _data())

    def answer(method, fn):
        def handler(sess, args):
            with state.lock:
                cid = sess.get("char")
                state.wings["calls"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
                return {"ok": True, "result": fn(sess, data_of(cid), args)}
        state.rpc_methods[method] = handler

    def get_data(sess, d, args):
        push(sess, "updateNewWingPro", [datacopy.deepcopy(d)])
        return {}

    def item(d, list_name, iid):
        for it in d[list_name]:
            if isinstance(iid, int) and it.get("id") == iid:
                return it
        return None

    def feather_update(sess, d, args):
        f = item(d, "featherBag", arg(args, 1))
        cost = d.get("featherUpCost", 5)
        if f is None or f.get("num", 0) < cost or f.get("next", 0) < 1:
            return {"flag": False}
        f["num"] -= cost
        luck = item(d, "matBag", arg(args, 2))
        count = arg(args, 3)
        if luck is not None and isinstance(count, int) and count > 0:
            luck["num"] -= min(count, luck["num"])
            if luck["num"] <= 0:
                d["matBag"].remove(luck)
        upgraded = next((x for x in d["featherBag"] if x.get("tid") == f["next"]), None)
        if upgraded is None:
            upgraded = {"id": 5100 + len(d["featherBag"]) + 10, "tid": f["next"], "type": f["type"],
                        "color": f["color"] + 1, "num": 0, "next": f["next"] + 1, "b": f.get("b", 0),
                        "name": f["name"] + "+", "iconCode": f["iconCode"][:-3] + str(f["color"] + 1).zfill(3)}
            d["featherBag"].append(upgraded)
        upgraded["num"] += 1
        if f["num"] <= 0:
            d["featherBag"].remove(f)
        return {"flag": True}

    def paid_change(price_key):
        """A change the workshop names a silver price for: paid from "money"
        (the purse's, below), else refused with the game's line."""
        def change(sess, d, args):
            price = int(d.get(price_key, 0))
            if d["money"] < price:
                return {"flag": False, "msg": account.refusal("money", price - d["money"])}
            d["money"] -= price
            return {"flag": True}
        return change

    answer("getWingFuncData", get_data)
    answer("featherUpdate", feather_update)
    for method in OTHER_METHODS:
        if method in PAID_CHANGES:
            answer(method, paid_change(PAID_CHANGES[method]))
        else:
            answer(method, lambda sess, d, args: {"flag": True})
    # The workshop's silver is the purse's (account.py).
    account.tie(state, ("getWingFuncData", "featherUpdate") + OTHER_METHODS, data_of, {"money": "money"})

    # ---- the wing NPC of map 1001 ----

    previous_click = getattr(state, "npc_dialog_click", None)

    def click_events(sess, npc):
        with state.lock:
            on = state.wings["on"]
        if on and npc == 1571:
            return [{"name": "npcFuncInit", "args": [{"npcId": 1571, "npcName": "Mensageira Alada", "shopId": 87,
                                                      "npcType": 1, "funcInfo": ""}]}]
        return previous_click(sess, npc) if previous_click else None

    state.npc_dialog_click = click_events

    sessions.create_npcs_after_enter(router, state, lambda: state.wings["on"], WING_NPC)

    # ---- control ----

    def c_on(st, cmd):
        with st.lock:
            st.wings["on"] = True
        return {"ok": True}

    def c_set(st, cmd):
        with st.lock:
            d = data_of(cmd.get("cid", 101))
            if isinstance(cmd.get("data"), dict):
                d.update(datacopy.deepcopy(cmd["data"]))
        return {"ok": True}

    def c_push(st, cmd):
        return sessions.push_control(st, cmd)

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.wings["calls"])}

    def c_reset(st, cmd):
        with st.lock:
            st.wings = _fresh()
        return {"ok": True}

    router.add_control("wings-on", c_on)
    router.add_control("wings-set", c_set)
    router.add_control("wings-push", c_push)
    router.add_control("wings-log", c_log)
    router.add_control("wings-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")

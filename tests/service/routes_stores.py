"""The stores beside the bag in the fake service: the bank, the temporary bag
and the auxiliary bag, kept per character.

Documents (POST, session needed):
    /api/bootstrap/inventory  the inventory of the earlier route modules with
                              "bankItems", "bankFirstSlot" 300, "tempBag" and
                              "tempBagExpiresIn" of the character (the seconds left of each
                              since the list was set: they count down, and an item whose
                              time is up leaves the list), and its own bag
                              items (the ones the bank calls move) appended to "items"

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "getBankInfo" [null]               -> pushes "onBankInfo" [open tabs]; {"ok": true}
    "bankToBag"   [null, bank, bag]    -> the bank item of that slot goes to the bag slot
                                          (or the first free bag slot when 0); pushes
                                          "onBankToBag"; {"ok": moved}
    "bagToBank"   [null, bag, bank]    -> the bag item of that slot (of the items kept here)
                                          goes to the bank slot
                                          (or the first free one); pushes "onBagToBank"
    "bankMove"    [null, from, to]     -> moves or swaps inside the bank; pushes "onBankMove"
    "bankSort"    [null]               -> renumbers the bank items from slot 300
    "getTBag"     [null]               -> {"_result": [the auxiliary bag document]}
    the auxiliary bag's change methods -> recorded; {"ok": true}, or {"ok": false} once
                                          after {"op": "stores-set", "failNext": true}

Control ops (POST /__control):
    {"op": "stores-set", "cid": N, "bank"?: [...], "tabs"?: N, "temp"?: [...],
     "tempExpiresIn"?: S, "tbag"?: {...}, "bag"?: [...], "failNext"?: bool}
    {"op": "stores-log"}    {"log": [{"cid", "method", "args"}, ...], "state": {cid: {...}}}
    {"op": "stores-reset"}  back to the start
"""

import datacopy
import math
import time
import sessions

BANK_FIRST = 300
BAG_FIRST = 2101

# What every character starts with.
START_BANK = [
    {"instanceId": 9101, "templateId": 40001, "name": "Minério de Ferro", "slotId": 300, "stackNum": 12,
     "color": 2},
    {"instanceId": 9102, "templateId": 40002, "name": "Elmo do Guardião", "slotId": 301, "color": 3,
     "upgradeNum": 2, "iconCode": "img/card-icon.png"},
    {"instanceId": 9103, "templateId": 40003, "name": "Erva Curativa", "slotId": 308, "stackNum": 3, "color": 1},
]
START_BAG = [
    {"instanceId": 9201, "templateId": 40011, "name": "Pedra Lunar", "slotId": 2140, "stackNum": 4, "color": 4},
]
START_TEMP = [
    {"instanceId": 9301, "templateId": 40021, "name": "Baú de Prata", "color": 2, "tempExpiresIn": 5400},
    {"instanceId": 9302, "templateId": 40022, "name": "Pena Dourada", "color": 5, "stackNum": 6,
     "tempExpiresIn": 86000},
]
START_TBAG = {
    "tempbagNum": 2, "tempSlotNum": 20, "curNum": 2, "dire": 0,
    "tempBag": {"1": {"tid": 517001, "name": "Bolsa de Expansão", "slotNum": 20, "daysLeft": 6, "ot": 0,
                      "expiresAt": 1}},
    "tempList": {"1": {"t": 40031, "n": 8, "c": 2, "b": 0, "name": "Minério Azul", "type": 503, "kind": 6},
                 "2": {"t": 40032, "n": 1, "c": 1, "b": 1, "name": "Pena Leve", "type": 600, "kind": 14}},
    "mx": {"tempbagNum": 0, "tempSlotNum": 0, "curNum": 0, "tempBag": {}, "tempList": {}},
}

AUX_CHANGES = ("openTempSlot", "setTempBag", "addtItemFromBag", "tempToBag", "setTbagDire", "tempBagSort",
               "openmxTempSlot", "setmxTempBag", "addmxFromBag", "mxtempToBag", "mxBagSort", "oneKeyOpenAllMXTemp")


def _fresh():
    return {"chars": {}, "log": [], "failNext": False}


def _char():
    return {"bank": datacopy.deepcopy(START_BANK), "tabs": 2, "temp": datacopy.deepcopy(START_TEMP),
            "tempExpiresIn": 0, "tempSince": time.monotonic(), "bag": datacopy.deepcopy(START_BAG),
            "tbag": datacopy.deepcopy(START_TBAG)}


def _waiting(c, now):
    """The temporary bag as a document states it at `now`: each item's
    "tempExpiresIn" (and the bag's own) is what is left of it since the list
    was set, in whole seconds rounded up; an item whose time is up is gone."""
    elapsed = max(0.0, now - c["tempSince"])
    out = []
    for item in c["temp"]:
        given = item.get("tempExpiresIn") if isinstance(item, dict) else None
        if isinstance(given, (int, float)) and not isinstance(given, bool) and given > 0:
            left = given - elapsed
            if left <= 0:
                continue
            item = dict(item, tempExpiresIn=int(math.ceil(left)))
        out.append(datacopy.deepcopy(item))
    whole = c["tempExpiresIn"]
    if isinstance(whole, (int, float)) and not isinstance(whole, bool) and whole > 0:
        whole = max(0, int(math.ceil(whole - elapsed)))
    return out, whole


def _int(value, default=0):
    return value if isinstance(value, int) and not isinstance(value, bool) else default


def _take(items, slot):
    for n, item in enumerate(items):
        if _int(item.get("slotId")) == slot:
            return items.pop(n)
    return None


def _free(items, first, count, preferred):
    used = {_int(item.get("slotId")) for item in items}
    if preferred and first <= preferred < first + count and preferred not in used:
        return preferred
    for slot in range(first, first + count):
        if slot not in used:
            return slot
    return 0


def register(router, state):
    with state.lock:
        state.stores = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def session_of(req):
        return sessions.session_of(state, req)

    def char(cid):
        return state.stores["chars"].setdefault(cid, _char())

    def logged(sess, method, args):
        cid = sess.get("char")
        state.stores["log"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
        return char(cid)

    def arg(args, n):
        return _int(args[n]) if isinstance(args, list) and len(args) > n else 0

    inventory_route = router.exact.get(("POST", "/api/bootstrap/inventory"))

    def inventory(req):
        reply = inventory_route(req) if inventory_route else {"ok": True, "inventory": {"items": []}}
        if not isinstance(reply, dict) or not isinstance(reply.get("inventory"), dict):
            return reply
        sess = session_of(req)
        with state.lock:
            c = char(sess.get("char") if sess else None)
            reply = datacopy.deepcopy(reply)
            inv = reply["inventory"]
            inv["items"] = list(inv.get("items", [])) + datacopy.deepcopy(c["bag"])
            inv["bankItems"] = datacopy.deepcopy(c["bank"])
            inv["bankFirstSlot"] = BANK_FIRST
            inv["firstSlotId"] = BAG_FIRST
            inv["tempBag"], inv["tempBagExpiresIn"] = _waiting(c, time.monotonic())
        return reply

    router.add("POST", "/api/bootstrap/inventory", inventory)

    push = sessions.push_event

    def bank_info(sess, args):
        with state.lock:
            c = logged(sess, "getBankInfo", args)
            push(sess, "onBankInfo", [c["tabs"]])
        return {"ok": True, "result": {"ok": True}}

    def bank_to_bag(sess, args):
        with state.lock:
            c = logged(sess, "bankToBag", args)
            item = _take(c["bank"], arg(args, 1))
            moved = item is not None
            if moved:
                item["slotId"] = _free(c["bag"], BAG_FIRST, 40, arg(args, 2))
                c["bag"].append(item)
                push(sess, "onBankToBag", [{"slotId": item["slotId"]}])
        return {"ok": True, "result": {"ok": moved}}

    def bag_to_bank(sess, args):
        with state.lock:
            c = logged(sess, "bagToBank", args)
            item = _take(c["bag"], arg(args, 1))
            moved = item is not None
            if moved:
                item["slotId"] = _free(c["bank"], BANK_FIRST, 30 * c["tabs"], arg(args, 2))
                c["bank"].append(item)
                push(sess, "onBagToBank", [{"slotId": item["slotId"]}])
        return {"ok": True, "result": {"ok": moved}}

    def bank_move(sess, args):
        with state.lock:
            c = logged(sess, "bankMove", args)
            source, target = arg(args, 1), arg(args, 2)
            for item in c["bank"]:
                slot = _int(item.get("slotId"))
                if slot == source:
                    item["slotId"] = target
                elif slot == target:
                    item["slotId"] = source
            push(sess, "onBankMove", [{"from": source, "to": target}])
        return {"ok": True, "result": {"ok": True}}

    def bank_sort(sess, args):
        with state.lock:
            c = logged(sess, "bankSort", args)
            c["bank"].sort(key=lambda item: _int(item.get("slotId")))
            for n, item in enumerate(c["bank"]):
                item["slotId"] = BANK_FIRST + n
        return {"ok": True, "result": {"ok": True}}

    def get_tbag(sess, args):
        with state.lock:
            c = logged(sess, "getTBag", args)
            return {"ok": True, "result": {"_result": [datacopy.deepcopy(c["tbag"])]}}

    def aux_change(method):
        def answer(sess, args):
            with state.lock:
                logged(sess, method, args)
                failed = state.stores["failNext"]
                state.stores["failNext"] = False
            return {"ok": True, "result": {"ok": not failed}} if not failed else {"ok": False, "error": "recusado"}
        return answer

    state.rpc_methods.update({"getBankInfo": bank_info, "bankToBag": bank_to_bag, "bagToBank": bag_to_bank,
                              "bankMove": bank_move, "bankSort": bank_sort, "getTBag": get_tbag})
    state.rpc_methods.update({m: aux_change(m) for m in AUX_CHANGES})

    def c_set(st, cmd):
        with st.lock:
            c = char(cmd.get("cid"))
            for key, field in (("bank", "bank"), ("tabs", "tabs"), ("temp", "temp"), ("bag", "bag"),
                               ("tempExpiresIn", "tempExpiresIn"), ("tbag", "tbag")):
                if key in cmd:
                    c[field] = datacopy.deepcopy(cmd[key])
                    if key in ("temp", "tempExpiresIn"):
                        c["tempSince"] = time.monotonic()
            if "failNext" in cmd:
                st.stores["failNext"] = bool(cmd["failNext"])
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"log": datacopy.deepcopy(st.stores["log"]),
                    "state": {str(k): datacopy.deepcopy(v) for k, v in st.stores["chars"].items()}}

    def c_reset(st, cmd):
        with st.lock:
            st.stores = _fresh()
        return {"ok": True}

    router.add_control("stores-set", c_set)
    router.add_control("stores-log", c_log)
    router.add_control("stores-reset", c_reset)

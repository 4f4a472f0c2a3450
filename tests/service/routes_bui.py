"""Revive after a defeat, as the fake service plays it.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "reliveUseItem" args [null]   -> {"ok": true}; spends one revive doll
    "reliveUseGold" args [null]   -> {"ok": true}; takes the revive price (the "goldCost" of the
                                     character's last popup, 18 before any) from the gold of the
                                     purse of account.py; a purse short of it:
                                     {"ok": false, "error": the refusal}
    "toSafe"        args [null]   -> {"ok": true}
    Each answers {"ok": false, "error": "..."} instead while a failure is armed,
    and every call is logged.

Control ops (POST /__control):
    {"op": "revive-open", "popup"?: {...}}   pushes "onRevivePopup" with the popup fields
                                             (defaults: a doll, the gold of the purse of
                                             account.py, price 18, killer "Lobo Cinzento") to
                                             every live session; a "gold" given is the
                                             purse's gold from then on
    {"op": "revive-fail", "times": N}        the next N revive calls fail
    {"op": "revive-log"}                     {"log": [{"cid", "method", "args"}, ...]}
    {"op": "revive-reset"}                   forgets the log and the armed failures
"""

import account
import datacopy

DEFAULT_POPUP = {"hasDoll": True, "dollCount": 3, "goldCost": 18, "killerName": "Lobo Cinzento"}


def _fresh():
    # "cost": character id -> the revive price its last popup named.
    return {"log": [], "fail": 0, "cost": {}}


def register(router, state):
    with state.lock:
        state.bui = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def answer(method):
        def handle(sess, args):
            with state.lock:
                state.bui["log"].append({"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)})
                if state.bui["fail"] > 0:
                    state.bui["fail"] -= 1
                    return {"ok": True, "result": {"ok": False, "error": "nao foi possivel reviver"}}
                if method == "reliveUseGold":
                    cid = sess.get("char")
                    refused = account.pay(state, cid, "gold", state.bui["cost"].get(cid, DEFAULT_POPUP["goldCost"]))
                    if refused:
                        return {"ok": False, "error": refused}
            return {"ok": True, "result": {"ok": True}}
        return handle

    state.rpc_methods.update({m: answer(m) for m in ("reliveUseItem", "reliveUseGold", "toSafe")})

    def c_open(st, cmd):
        given = cmd.get("popup") or {}
        with st.lock:
            for sess in st.game["sessions"].values():
                cid = sess.get("char")
                purse = account.wallet(st, cid)
                if isinstance(given.get("gold"), (int, float)):
                    purse["gold"] = given["gold"]
                popup = dict(DEFAULT_POPUP, gold=purse.get("gold", 0))
                popup.update({k: v for k, v in given.items() if k != "gold"})
                cost = popup.get("goldCost")
                if isinstance(cost, (int, float)) and not isinstance(cost, bool):
                    st.bui["cost"][cid] = int(cost)
                sess["events"].append({"name": "onRevivePopup", "args": [datacopy.deepcopy(popup)]})
        return {"ok": True}

    def c_fail(st, cmd):
        with st.lock:
            st.bui["fail"] = int(cmd.get("times", 1))
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"log": datacopy.deepcopy(st.bui["log"])}

    def c_reset(st, cmd):
        with st.lock:
            st.bui = _fresh()
        return {"ok": True}

    router.add_control("revive-open", c_open)
    router.add_control("revive-fail", c_fail)
    router.add_control("revive-log", c_log)
    router.add_control("revive-reset", c_reset)

"""Client settings and world buffs of the fake service, kept per character.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "getClientPrefs"   args [null]         -> {"ok": true, "prefs": the character's stored
                                              settings document, or {} when none was saved}
    "saveClientPrefs"  args [null, DOC]    -> stores DOC (an object) for the character,
                                              {"ok": true}; anything else {"ok": false}
    "syncMyLongBuffs"  args [null]         -> {"buffs": [the character's world buffs]}
    "removeScrollBuff" args [ID]           -> a removable buff of that id is removed and an
                                              "upLongBuff" {"bid": ID, "timeLeft": 0} is pushed;
                                              {"ok": true, "removed": bool}

Control ops (POST /__control):
    {"op": "prefs-set", "cid": N, "prefs": {...}}   the stored settings of character N
    {"op": "prefs-get", "cid": N}                   {"prefs": stored or null}
    {"op": "buffs-set", "cid": N, "buffs": [...]}   the world buffs of character N
    {"op": "prefs-log"}                             {"log": [{"cid", "method", "args"}, ...]}
    {"op": "prefs-reset"}                           forgets everything above
"""

import datacopy


def _fresh():
    return {"prefs": {}, "buffs": {}, "log": []}


def register(router, state):
    with state.lock:
        state.prefs = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def logged(sess, method, args):
        cid = sess.get("char")
        with state.lock:
            state.prefs["log"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
        return cid

    def get_prefs(sess, args):
        cid = logged(sess, "getClientPrefs", args)
        with state.lock:
            doc = datacopy.deepcopy(state.prefs["prefs"].get(cid, {}))
        return {"ok": True, "result": {"ok": True, "prefs": doc}}

    def save_prefs(sess, args):
        cid = logged(sess, "saveClientPrefs", args)
        if not (isinstance(args, list) and len(args) == 2 and args[0] is None and isinstance(args[1], dict)):
            return {"ok": True, "result": {"ok": False, "error": "argumentos invalidos"}}
        with state.lock:
            state.prefs["prefs"][cid] = datacopy.deepcopy(args[1])
        return {"ok": True, "result": {"ok": True}}

    def sync_buffs(sess, args):
        cid = logged(sess, "syncMyLongBuffs", args)
        with state.lock:
            buffs = datacopy.deepcopy(state.prefs["buffs"].get(cid, []))
        return {"ok": True, "result": {"buffs": buffs}}

    def remove_buff(sess, args):
        cid = logged(sess, "removeScrollBuff", args)
        bid = args[0] if isinstance(args, list) and len(args) == 1 else None
        removed = False
        with state.lock:
            kept = []
            for buff in state.prefs["buffs"].get(cid, []):
                if not removed and buff.get("bid") == bid and buff.get("removable"):
                    removed = True
                    continue
                kept.append(buff)
            state.prefs["buffs"][cid] = kept
            if removed:
                sess["events"].append({"name": "upLongBuff", "args": [{"bid": bid, "timeLeft": 0}]})
        return {"ok": True, "result": {"ok": True, "removed": removed}}

    state.rpc_methods.update({"getClientPrefs": get_prefs, "saveClientPrefs": save_prefs,
                              "syncMyLongBuffs": sync_buffs, "removeScrollBuff": remove_buff})

    def c_set(st, cmd):
        with st.lock:
            st.prefs["prefs"][cmd.get("cid")] = datacopy.deepcopy(cmd.get("prefs"))
        return {"ok": True}

    def c_get(st, cmd):
        with st.lock:
            return {"prefs": datacopy.deepcopy(st.prefs["prefs"].get(cmd.get("cid")))}

    def c_buffs(st, cmd):
        with st.lock:
            st.prefs["buffs"][cmd.get("cid")] = datacopy.deepcopy(cmd.get("buffs", []))
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"log": datacopy.deepcopy(st.prefs["log"])}

    def c_reset(st, cmd):
        with st.lock:
            st.prefs = _fresh()
        return {"ok": True}

    router.add_control("prefs-set", c_set)
    router.add_control("prefs-get", c_get)
    router.add_control("buffs-set", c_buffs)
    router.add_control("prefs-log", c_log)
    router.add_control("prefs-reset", c_reset)

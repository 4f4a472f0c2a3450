"""Automatic battle settings and battle watching of the fake service.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "saveAutoBattleConfig" args [null, SETTINGS] -> stores SETTINGS for the character
                                                   (returned with the next map entry as
                                                   interfaceData.autoBattleConfig), {"ok": true}
    "watchBattle"          args [null, CID]      -> {"flag": true, "targetName": name} for a
                                                   character listed by "bcmd-watchable",
                                                   else {"flag": false}
    "replayWatch"          args [null, ID, SIDE, ROUND] -> {"flag": true} for a replay listed by
                                                   "bcmd-replays", else {"flag": false,
                                                   "message": "Replay inexistente."}
    "stopWatchBattle"      args [null]           -> {"flag": true}

Control ops (POST /__control):
    {"op": "bcmd-auto-set", "cid": N, "config": {...} or null}
                                            the copy handed back with the map entry
                                            (null: the entry carries none)
    {"op": "bcmd-watchable", "players": {"CID": "name", ...}}
    {"op": "bcmd-replays", "ids": [N, ...]}
    {"op": "bcmd-log"}                      {"log": [{"cid", "method", "args"}, ...]}
"""

import datacopy

_UNSET = object()


def _fresh():
    return {"configs": {}, "watchable": {}, "replays": [], "log": []}


def register(router, state):
    with state.lock:
        state.bcmd = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def config_of(cid):
        """The automatic-battle copy of a character for its map entry; {} when none was saved."""
        with state.lock:
            value = state.bcmd["configs"].get(cid, _UNSET)
        return {} if value is _UNSET else datacopy.deepcopy(value)

    state.auto_battle_config_of = config_of

    def logged(sess, method, args):
        cid = sess.get("char")
        with state.lock:
            state.bcmd["log"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
        return cid

    def save_config(sess, args):
        cid = logged(sess, "saveAutoBattleConfig", args)
        if isinstance(args, list) and len(args) == 2 and isinstance(args[1], dict):
            with state.lock:
                state.bcmd["configs"][cid] = datacopy.deepcopy(args[1])
        return {"ok": True, "result": {"ok": True}}

    def watch(sess, args):
        logged(sess, "watchBattle", args)
        cid = args[1] if isinstance(args, list) and len(args) > 1 else None
        with state.lock:
            name = state.bcmd["watchable"].get(str(cid))
        if name is None:
            return {"ok": True, "result": {"flag": False}}
        return {"ok": True, "result": {"flag": True, "targetName": name}}

    def replay(sess, args):
        logged(sess, "replayWatch", args)
        rid = args[1] if isinstance(args, list) and len(args) > 1 else None
        with state.lock:
            known = rid in state.bcmd["replays"]
        if known:
            return {"ok": True, "result": {"flag": True}}
        return {"ok": True, "result": {"flag": False, "message": "Replay inexistente."}}

    def stop(sess, args):
        logged(sess, "stopWatchBattle", args)
        return {"ok": True, "result": {"flag": True}}

    state.rpc_methods.update({"saveAutoBattleConfig": save_config, "watchBattle": watch,
                              "replayWatch": replay, "stopWatchBattle": stop})

    def c_auto(st, cmd):
        with st.lock:
            st.bcmd["configs"][cmd.get("cid")] = datacopy.deepcopy(cmd.get("config"))
        return {"ok": True}

    def c_watchable(st, cmd):
        with st.lock:
            st.bcmd["watchable"] = {str(k): v for k, v in (cmd.get("players") or {}).items()}
        return {"ok": True}

    def c_replays(st, cmd):
        with st.lock:
            st.bcmd["replays"] = list(cmd.get("ids") or [])
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"log": datacopy.deepcopy(st.bcmd["log"])}

    router.add_control("bcmd-auto-set", c_auto)
    router.add_control("bcmd-watchable", c_watchable)
    router.add_control("bcmd-replays", c_replays)
    router.add_control("bcmd-log", c_log)

"""Hotbar shortcuts and the player menu's calls of the fake service.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "setShortcut"     args [null, {"slot": 1-30, "type": KIND, "id": ID}] or
                           [null, {"slot": 1-30, "clear": true}]
                                       -> stores the slot (or empties it) for the
                                          character, {"ok": true}; a malformed
                                          argument gets {"ok": false}

A character's stored slots are its hotbar at every later entry
(state.hotbar_of, read by routes_game.py's enter): the first entry gives it
its starting hotbar (state.start_hotbar, else routes_game.py's), which
setShortcut then changes slot by slot, so that a hotbar the player filled
comes back the same after the character list, another world or a new sign-in.
    "createChatPanel" args [null, CID] -> {"player": {"id": CID, "name", "className",
                                          "lv", "inGroup"}} for a player set by
                                          "combatui-player", else {"player": {"id": CID}}
    "assassinate"     args [null, CID] -> {"message": "Desafio enviado."}
    "blackList"       args [null, CID] -> {"ok": true}

Control ops (POST /__control):
    {"op": "combatui-player", "cid": N, "player": {...}}  details answered for N
    {"op": "combatui-log"}     {"log": [{"cid", "method", "args"}, ...],
                                "shortcuts": {"CID": {"SLOT": {"type", "id"}}}}
    {"op": "combatui-reset"}   forgets the log, the slots and the players
"""

import datacopy


def _fresh():
    return {"log": [], "shortcuts": {}, "players": {}}


def register(router, state):
    with state.lock:
        state.combatui = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def logged(sess, method, args):
        cid = sess.get("char")
        with state.lock:
            state.combatui["log"].append({"cid": cid, "method": method, "args": datacopy.deepcopy(args)})
        return cid

    def second(args):
        return args[1] if isinstance(args, list) and len(args) > 1 else None

    def set_shortcut(sess, args):
        cid = logged(sess, "setShortcut", args)
        entry = second(args)
        slot = entry.get("slot") if isinstance(entry, dict) else None
        if not isinstance(slot, int) or isinstance(slot, bool) or not 1 <= slot <= 30:
            return {"ok": True, "result": {"ok": False}}
        with state.lock:
            slots = state.combatui["shortcuts"].setdefault(str(cid), {})
            if entry.get("clear") is True:
                slots.pop(str(slot), None)
            else:
                slots[str(slot)] = {"type": entry.get("type"), "id": entry.get("id")}
        return {"ok": True, "result": {"ok": True}}

    def chat_panel(sess, args):
        logged(sess, "createChatPanel", args)
        cid = second(args)
        with state.lock:
            player = datacopy.deepcopy(state.combatui["players"].get(str(cid), {"id": cid}))
        return {"ok": True, "result": {"player": player}}

    def assassinate(sess, args):
        logged(sess, "assassinate", args)
        return {"ok": True, "result": {"message": "Desafio enviado."}}

    def black_list(sess, args):
        logged(sess, "blackList", args)
        return {"ok": True, "result": {"ok": True}}

    def hotbar_of(cid, start):
        """The "hotbarSlots" of a character entering: its stored slots, in
        slot order; a character that never had any first gets `start`."""
        with state.lock:
            slots = state.combatui["shortcuts"].get(str(cid))
            if slots is None:
                slots = state.combatui["shortcuts"][str(cid)] = {
                    str(s["i"]): {"type": s.get("t"), "id": s.get("id")} for s in start}
            return [{"i": int(slot), "t": e["type"], "id": e["id"]}
                    for slot, e in sorted(slots.items(), key=lambda kv: int(kv[0]))]

    state.hotbar_of = hotbar_of

    state.rpc_methods.update({"setShortcut": set_shortcut, "createChatPanel": chat_panel,
                              "assassinate": assassinate, "blackList": black_list})

    def c_player(st, cmd):
        with st.lock:
            st.combatui["players"][str(cmd.get("cid"))] = datacopy.deepcopy(cmd.get("player") or {})
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"log": datacopy.deepcopy(st.combatui["log"]),
                    "shortcuts": datacopy.deepcopy(st.combatui["shortcuts"])}

    def c_reset(st, cmd):
        with st.lock:
            st.combatui = _fresh()
        return {"ok": True}

    router.add_control("combatui-player", c_player)
    router.add_control("combatui-log", c_log)
    router.add_control("combatui-reset", c_reset)

"""The Santidade series of the fake service: its popups, gains and the
automatic repair, pushed on demand, and the two calls of the series.

Remote calls (the first argument is null):
    santidadeNavigate [null]   {"map", "x", "y", "teleport"}: where the current
        ring's guardian stands (set by "sant-nav"; by default the caller's map,
        cell (640, 420), no teleport).
    santidadeAutoState [null]  pushes "onSantidadeAuto" {"active", "total",
        "left"}; once a running repair's time is up it ends it: "active" false
        and the popup {"kind": "auto_done", "amount": 400000}.
    takeQuest [null, "16", 929]  starts the automatic repair (900 s) for a VIP
        (see "sant-vip"): pushes "onSantidadeAuto" and the popup "auto_start";
        for a player below VIP 4 the popup {"kind": "error", "vip": true}.
        Any other takeQuest goes to the handler that was registered before.

Control ops (POST /__control):
    {"op": "sant-push", "kind": K, "popup"?: {...}, "count"?: n}
        pushes "onSantidadePopup" n times (1) to every session in the map:
        the given popup, or the sample of K ("ring", "again", "teleported",
        "killed", "delivered", "complete", "cooldown", "error", "full",
        "auto_confirm", "auto_start", "auto_busy", "auto_done")
    {"op": "sant-auto", "active": bool, "total"?: 900, "left"?: 900}
        sets the repair and pushes "onSantidadeAuto"
    {"op": "sant-gain", "amount"?: 25000, "total"?: 1462300, "iconCode"?: ""}
        pushes "onSantidadeGain"
    {"op": "sant-raw", "name": N, "args": A}  pushes N with the arguments as given
    {"op": "sant-nav", "map", "x", "y", "teleport"}  the next answers of santidadeNavigate
    {"op": "sant-vip", "value": bool}   whether takeQuest starts the repair (true)
    {"op": "sant-log"}   {"calls": [{"cid", "method", "args"}], "auto": {...}}
    {"op": "sant-reset"}
"""

import datacopy
import time

CRYSTAL = "img/sant-crystal.png"

SAMPLES = {
    "ring": {"kind": "ring", "ring": 4, "rings": 10, "mapName": "Floresta", "x": 1234, "y": 567,
             "canGo": True, "crystalIcon": CRYSTAL},
    "again": {"kind": "ring", "ring": 4, "rings": 10, "again": True, "mapName": "Floresta", "x": 1234,
              "y": 567, "canGo": True},
    "teleported": {"kind": "ring", "ring": 5, "rings": 10, "teleported": True, "mapName": "Floresta",
                   "x": 800, "y": 600, "canGo": True},
    "killed": {"kind": "killed", "ring": 4, "rings": 10, "crystalIcon": CRYSTAL},
    "delivered": {"kind": "delivered", "ring": 4, "rings": 10, "reward": 35000, "total": 1462300},
    "complete": {"kind": "complete", "ring": 10, "rings": 10, "reward": 150000, "cooldownMin": 10,
                 "crystalIcon": CRYSTAL},
    "cooldown": {"kind": "cooldown", "left": 540, "cooldownTotal": 600},
    "error": {"kind": "error", "text": "O Minerador Divino não tem tarefa para você agora."},
    "full": {"kind": "error", "full": True, "text": "Libere um espaço na bolsa para receber o Cristal Divino."},
    "vip": {"kind": "error", "vip": True, "text": "A Reparação Automática é exclusiva para VIP 4 ou superior."},
    "auto_confirm": {"kind": "auto_confirm", "total": 900, "amount": 400000, "crystalIcon": CRYSTAL},
    "auto_start": {"kind": "auto_start", "left": 900, "crystalIcon": CRYSTAL},
    "auto_busy": {"kind": "auto_busy", "left": 600, "crystalIcon": CRYSTAL},
    "auto_done": {"kind": "auto_done", "amount": 400000, "crystalIcon": CRYSTAL},
}


def _fresh():
    return {"calls": [], "vip": True, "nav": None, "auto": {"active": False, "total": 900, "end": 0.0}}


def register(router, state):
    with state.lock:
        state.sant = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}
    earlier_take = state.rpc_methods.get("takeQuest")

    def record(sess, method, args):
        state.sant["calls"].append({"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)})

    def auto_record():
        auto = state.sant["auto"]
        left = max(0.0, auto["end"] - time.monotonic()) if auto["active"] else 0.0
        return {"active": auto["active"], "total": auto["total"], "left": round(left, 1)}

    def event(name, arg):
        return {"name": name, "args": [arg]}

    def navigate(sess, args):
        with state.lock:
            record(sess, "santidadeNavigate", args)
            nav = state.sant["nav"] or {"map": sess.get("mapId") or 1001, "x": 640, "y": 420, "teleport": False}
        return {"ok": True, "result": datacopy.deepcopy(nav)}

    def auto_state(sess, args):
        with state.lock:
            record(sess, "santidadeAutoState", args)
            auto = state.sant["auto"]
            events = []
            if auto["active"] and time.monotonic() >= auto["end"]:
                auto["active"] = False
                events.append(event("onSantidadePopup", dict(SAMPLES["auto_done"])))
            events.insert(0, event("onSantidadeAuto", auto_record()))
        return {"ok": True, "result": {"ok": True}, "envelope": {"events": events}}

    def take_quest(sess, args):
        if isinstance(args, list) and len(args) >= 3 and str(args[1]) == "16" and args[2] == 929:
            with state.lock:
                record(sess, "takeQuest", args)
                if not state.sant["vip"]:
                    events = [event("onSantidadePopup", dict(SAMPLES["vip"]))]
                    return {"ok": True, "result": {"flag": False}, "envelope": {"events": events}}
                auto = state.sant["auto"]
                if not auto["active"]:
                    auto.update({"active": True, "total": 900, "end": time.monotonic() + 900})
                popup = dict(SAMPLES["auto_start"], left=auto_record()["left"])
                events = [event("onSantidadeAuto", auto_record()), event("onSantidadePopup", popup)]
            return {"ok": True, "result": {"flag": True}, "envelope": {"events": events}}
        if earlier_take is not None:
            return earlier_take(sess, args)
        handler = getattr(state, "rpc_handlers", {}).get("takeQuest")
        if handler is not None:
            return handler(args, sess)
        return {"ok": True, "result": {"flag": True}}

    state.rpc_methods.update({"santidadeNavigate": navigate, "santidadeAutoState": auto_state,
                              "takeQuest": take_quest})

    # ---- control ----

    def push_all(st, events):
        sent = 0
        for sess in st.game["sessions"].values():
            if sess.get("char") is None:
                continue
            sess["events"].extend(datacopy.deepcopy(events))
            sent += 1
        return sent

    def c_push(st, cmd):
        popup = cmd.get("popup")
        if popup is None:
            popup = SAMPLES.get(cmd.get("kind", "ring"))
            if popup is None:
                return {"ok": False, "error": "unknown kind"}
        with st.lock:
            sent = push_all(st, [event("onSantidadePopup", popup)] * int(cmd.get("count", 1)))
        return {"ok": True, "sent": sent}

    def c_auto(st, cmd):
        with st.lock:
            total = cmd.get("total", 900)
            left = cmd.get("left", total)
            st.sant["auto"] = {"active": bool(cmd.get("active", True)), "total": total,
                               "end": time.monotonic() + float(left)}
            sent = push_all(st, [event("onSantidadeAuto", auto_record())])
        return {"ok": True, "sent": sent}

    def c_gain(st, cmd):
        gain = {"amount": cmd.get("amount", 25000), "total": cmd.get("total", 1462300),
                "iconCode": cmd.get("iconCode", "")}
        with st.lock:
            sent = push_all(st, [event("onSantidadeGain", gain)])
        return {"ok": True, "sent": sent}

    def c_raw(st, cmd):
        with st.lock:
            sent = push_all(st, [{"name": cmd.get("name"), "args": cmd.get("args")}])
        return {"ok": True, "sent": sent}

    def c_nav(st, cmd):
        with st.lock:
            st.sant["nav"] = {k: cmd[k] for k in ("map", "x", "y", "teleport") if k in cmd}
        return {"ok": True}

    def c_vip(st, cmd):
        with st.lock:
            st.sant["vip"] = bool(cmd.get("value", True))
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.sant["calls"]), "auto": auto_record()}

    def c_reset(st, cmd):
        with st.lock:
            st.sant = _fresh()
        return {"ok": True}

    for name, fn in (("sant-push", c_push), ("sant-auto", c_auto), ("sant-gain", c_gain), ("sant-raw", c_raw),
                     ("sant-nav", c_nav), ("sant-vip", c_vip), ("sant-log", c_log), ("sant-reset", c_reset)):
        router.add_control(name, fn)

"""Constellations of the star palace in the fake service, kept per character.

State per character: {"1".."12": {"tid", "finishDate", "addition"}} as the client
reads it (finishDate in ms since the epoch; absent when no practice runs).

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "beginStarLvUp"   [null, TID]        starts the practice of level TID (the next level of
                                         its constellation, none running) -> the whole state;
                                         refused: result false and an "onSystemSay" text
    "cancelStarLvUp"  [null, TYPE]       ends the running practice of TYPE -> the whole state
    "finishStarLvUp"  [null, TYPE]       the practice of TYPE is over -> the state with the
                                         level raised; not yet over -> {}
    "speedUpStarLvUp" [null, {"starType", "useAll", "count", "instanceId"}]
                                         takes 5 minutes per item off -> {"d": the state}
    "addStarAddition" [null, TYPE, COUNT, INSTANCE]
                                         the outcome arrives as the push "onAddStarAddition"
                                         {"f": 1 or 0, "d": the new entry, "t": TYPE} in the
                                         same reply; the result is {"ok": true}
    "getStarEffect"   [null]             {"list": [{"starType", "mult"}, ...]}

The "starsData" of the entered character is this state.

Control ops (POST /__control):
    {"op": "stars-set", "cid": N, "stars": {...}}        the state of character N
    {"op": "stars-get", "cid": N}                        {"stars": the state}
    {"op": "stars-config", "practiceMs"?: n, "qualSucceed"?: bool, "effects"?: [...],
     "items"?: [...]}                                    practice length (default: the level
                                                         table's), qualification outcome,
                                                         effect list, extra bag items
    {"op": "stars-reset"}                                forgets everything above
"""

import datacopy
import time

DURATIONS = {
    "A": [30, 3720, 18240, 47160, 90480, 148200, 220320, 306840, 407760, 523080, 652800, 796920],
    "B": [450, 5400, 21600, 52200, 97200, 156600, 230400, 318600, 421200, 538200, 669600, 815400],
    "C": [1800, 10800, 32400, 68400, 118800, 183600, 262800, 356400, 464400, 586800, 723600, 874800],
    "D": [120, 4080, 18960, 48240, 91920, 150000, 222480, 309360, 410640, 526320, 656400, 800880],
    "E": [3600, 18000, 46800, 90000, 147600, 219600, 306000, 406800, 522000, 651600, 795600, 954000],
    "F": [900, 7200, 25200, 57600, 104400, 165600, 241200, 331200, 435600, 554400, 687600, 835200],
}
COLUMNS = "ABCDECEEBDCF"


def _fresh():
    return {"stars": {}, "practiceMs": None, "qualSucceed": True, "effects": [], "items": []}


def _now_ms():
    return int(time.time() * 1000)


def _say(text):
    return {"events": [{"name": "onSystemSay", "args": [{"msg": text, "text": text}]}]}


def register(router, state):
    with state.lock:
        state.stars = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def stars_of(cid):
        with state.lock:
            return datacopy.deepcopy(state.stars["stars"].get(cid, {}))

    state.stars_of = stars_of

    def extra_items():
        with state.lock:
            return datacopy.deepcopy(state.stars["items"])

    state.stars_items = extra_items

    def table(sess):
        return state.stars["stars"].setdefault(sess.get("char"), {})

    def level_of(entry):
        tid = entry.get("tid", 0) if isinstance(entry, dict) else 0
        return (tid - 1) % 12 + 1 if isinstance(tid, int) and tid > 0 else 0

    def running(stars):
        return [k for k, v in stars.items() if isinstance(v, dict) and v.get("finishDate", -1) > 0]

    def star_type(args):
        if isinstance(args, list) and len(args) >= 2 and isinstance(args[1], int) and 1 <= args[1] <= 12:
            return args[1]
        return None

    def begin(sess, args):
        tid = args[1] if isinstance(args, list) and len(args) == 2 else None
        with state.lock:
            stars = table(sess)
            if not isinstance(tid, int) or not 1 <= tid <= 144:
                return {"ok": True, "result": False, "envelope": _say("Nível de constelação inválido")}
            if running(stars):
                return {"ok": True, "result": False, "envelope": _say("Já existe uma prática")}
            t = (tid - 1) // 12 + 1
            entry = stars.setdefault(str(t), {"tid": 0, "addition": 1})
            if (tid - 1) % 12 + 1 != level_of(entry) + 1:
                return {"ok": True, "result": False, "envelope": _say("Nível de constelação inválido")}
            ms = state.stars["practiceMs"]
            if ms is None:
                ms = DURATIONS[COLUMNS[t - 1]][(tid - 1) % 12] * 1000
            entry["finishDate"] = _now_ms() + ms
            return {"ok": True, "result": datacopy.deepcopy(stars)}

    def cancel(sess, args):
        t = star_type(args)
        with state.lock:
            stars = table(sess)
            entry = stars.get(str(t)) if t else None
            if not entry or entry.get("finishDate", -1) <= 0:
                return {"ok": True, "result": False, "envelope": _say("Nada para cancelar")}
            entry.pop("finishDate", None)
            return {"ok": True, "result": datacopy.deepcopy(stars)}

    def finish(sess, args):
        t = star_type(args)
        with state.lock:
            stars = table(sess)
            entry = stars.get(str(t)) if t else None
            if not entry or not 0 < entry.get("finishDate", -1) <= _now_ms():
                return {"ok": True, "result": {}}
            entry.pop("finishDate", None)
            entry["tid"] = (t - 1) * 12 + level_of(entry) + 1
            return {"ok": True, "result": datacopy.deepcopy(stars)}

    def speed_up(sess, args):
        req = args[1] if isinstance(args, list) and len(args) == 2 and isinstance(args[1], dict) else {}
        t = req.get("starType")
        count = req.get("count", 0)
        with state.lock:
            stars = table(sess)
            entry = stars.get(str(t)) if isinstance(t, int) else None
            if not entry or entry.get("finishDate", -1) <= 0 or not isinstance(count, int):
                return {"ok": True, "result": False, "envelope": _say("Nada para acelerar")}
            if req.get("useAll") is True:
                count = max(count, 9999)
            entry["finishDate"] = entry["finishDate"] - count * 300000
            return {"ok": True, "result": {"d": datacopy.deepcopy(stars)}}

    def add_addition(sess, args):
        t = star_type(args)
        with state.lock:
            if t is None or not (isinstance(args, list) and len(args) == 4):
                return {"ok": True, "result": False, "envelope": _say("Pedido inválido")}
            stars = table(sess)
            entry = stars.setdefault(str(t), {"tid": 0, "addition": 1})
            ok = state.stars["qualSucceed"]
            if ok:
                entry["addition"] = min(5, entry.get("addition", 1) + 0.5)
            push = {"f": 1 if ok else 0, "d": datacopy.deepcopy(entry), "t": t}
            return {"ok": True, "result": {"ok": True},
                    "envelope": {"events": [{"name": "onAddStarAddition", "args": [push]}]}}

    def effects(sess, args):
        with state.lock:
            return {"ok": True, "result": {"list": datacopy.deepcopy(state.stars["effects"])}}

    state.rpc_methods.update({"beginStarLvUp": begin, "cancelStarLvUp": cancel, "finishStarLvUp": finish,
                              "speedUpStarLvUp": speed_up, "addStarAddition": add_addition,
                              "getStarEffect": effects})

    def c_set(st, cmd):
        with st.lock:
            st.stars["stars"][cmd.get("cid")] = datacopy.deepcopy(cmd.get("stars", {}))
        return {"ok": True}

    def c_get(st, cmd):
        with st.lock:
            return {"stars": datacopy.deepcopy(st.stars["stars"].get(cmd.get("cid"), {}))}

    def c_config(st, cmd):
        with st.lock:
            for key in ("practiceMs", "qualSucceed", "effects", "items"):
                if key in cmd:
                    st.stars[key] = datacopy.deepcopy(cmd[key])
        return {"ok": True}

    def c_reset(st, cmd):
        with st.lock:
            st.stars = _fresh()
        return {"ok": True}

    router.add_control("stars-set", c_set)
    router.add_control("stars-get", c_get)
    router.add_control("stars-config", c_config)
    router.add_control("stars-reset", c_reset)

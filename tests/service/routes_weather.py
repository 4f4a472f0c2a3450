"""Weather, day phase, knock-out skins and festival fireworks of the fake service.

Remote calls (through /api/rpc of routes_game):
    "getWeather" [null, mapId]   {"weather", "mapId", "nextChangeIn", "dayPhase", "dayLength"}
                                 from the weather set for that map (default: clear at noon,
                                 next change in 600 s, a day of 7200 s); a malformed
                                 argument array answers {"ok": false, "error": "args"}
    "getKoSkins" [null]          {"activeTheme": the set theme or "", "skins": [...], "items": the
                                 knock-out skin catalogue (routes_growth buys and equips them)}

Every call is counted per method ("weather-calls" control).

Control ops (POST /__control):
    {"op": "weather-set", "mapId"?: N, "weather"?: S, "dayPhase"?: F, "dayLength"?: F,
     "nextChangeIn"?: F}          the answer for that map (all maps without mapId)
    {"op": "weather-reply", "result": ANY}
                                  the literal "result" of the next getWeather answers
                                  (malformed answers for the client's error path); null clears
    {"op": "ko-skins", "activeTheme": S, "skins"?: [...], "owned"?: [theme, ...]}
    {"op": "fireworks", "seed"?: N}
                                  pushes "onFestivalFireworks" [{"seed": N}] to every session
    {"op": "weather-calls"}       {"calls": {method: [args, ...]}}
"""

import datacopy

DEFAULT = {"weather": "clear", "nextChangeIn": 600, "dayPhase": 0.25, "dayLength": 7200}


def _fresh():
    return {"maps": {}, "all": dict(DEFAULT), "reply": None, "ko": {"activeTheme": "", "skins": []}, "calls": {}}


def register(router, state):
    with state.lock:
        state.weather = _fresh()
        if not hasattr(state, "rpc_handlers"):
            state.rpc_handlers = {}

    def note(method, args):
        with state.lock:
            state.weather["calls"].setdefault(method, []).append(datacopy.deepcopy(args))

    def get_weather(args, sess):
        note("getWeather", args)
        if not isinstance(args, list) or len(args) != 2 or args[0] is not None or not isinstance(args[1], int):
            return {"ok": False, "error": "args"}
        map_id = args[1]
        with state.lock:
            w = state.weather
            if w["reply"] is not None:
                return {"ok": True, "result": datacopy.deepcopy(w["reply"])}
            answer = dict(w["all"])
            answer.update(w["maps"].get(map_id, {}))
        answer["mapId"] = map_id
        return {"ok": True, "result": answer}

    def get_ko_skins(args, sess):
        note("getKoSkins", args)
        with state.lock:
            ko = datacopy.deepcopy(state.weather["ko"])
            catalogue = getattr(state, "ko_catalogue", None)
            if catalogue is not None:
                ko["items"] = catalogue(ko)
        return {"ok": True, "result": ko}

    state.rpc_handlers["getWeather"] = get_weather
    state.rpc_handlers["getKoSkins"] = get_ko_skins

    def c_set(st, cmd):
        values = {k: cmd[k] for k in ("weather", "dayPhase", "dayLength", "nextChangeIn") if k in cmd}
        with st.lock:
            if "mapId" in cmd:
                st.weather["maps"].setdefault(cmd["mapId"], {}).update(values)
            else:
                st.weather["all"].update(values)
        return {"ok": True}

    def c_reply(st, cmd):
        with st.lock:
            st.weather["reply"] = cmd.get("result")
        return {"ok": True}

    def c_ko(st, cmd):
        with st.lock:
            ko = {"activeTheme": cmd.get("activeTheme", ""), "skins": cmd.get("skins", [])}
            if "owned" in cmd:
                ko["owned"] = list(cmd["owned"])
            st.weather["ko"] = ko
        return {"ok": True}

    def c_fireworks(st, cmd):
        event = {"name": "onFestivalFireworks", "args": [{"seed": cmd.get("seed", 4242)}]}
        with st.lock:
            for sess in st.game["sessions"].values():
                sess["events"].append(event)
        return {"ok": True}

    def c_calls(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.weather["calls"])}

    def c_reset(st, cmd):
        with st.lock:
            st.weather = _fresh()
        return {"ok": True}

    router.add_control("weather-set", c_set)
    router.add_control("weather-reply", c_reply)
    router.add_control("ko-skins", c_ko)
    router.add_control("fireworks", c_fireworks)
    router.add_control("weather-calls", c_calls)
    router.add_control("weather-reset", c_reset)

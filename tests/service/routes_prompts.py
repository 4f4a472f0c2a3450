"""Prompts of the fake service: the questions the service asks before a team
teleport, a paid transport, an intimacy item, a missing or a super speaker
and the micro radar, and the answers the client sends back.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins; "say" and
"useItem" wrap, from the first request on, whatever the other route modules answer them with):
    "teamTeleportChoice"   [null, choice, destId, options]   logged; {"ok": true}; a leader's "yes" pays
                           the "goldCost" of the last "teleport" prompt, "hour" its "hourCost"
    "transportTollConfirm" [null, destId, options]           logged; {"ok": true}; pays the "goldCost" of
                           the last "toll" prompt unless its "kind" is "item" or "senior"
                           The prices are rounded to whole gold as the client shows them and paid
                           from the purse of account.py, from gold paper ("goldBind") when the
                           options' "bagCurrency" "gold" is "paper", else from gold; a purse short
                           of one: {"ok": false, "message": the refusal}, pushed as "onSystemSay"
    "useIntimacyItem"      [null, name, quantity, itemId]    logged; {"ok": true}
    "say"                  [null, 1, text, {"buySpeaker": true, "bagCurrency": {...}}]
                           a line sent with a bought speaker: logged, the "price" of the last
                           "nospeaker" prompt paid as a toll is paid (and refused the same way),
                           then handed to the chat's "say" as [null, 1, text]; other "say" calls
                           go to the chat as they are
    "useItem"              [null, {"instanceId": N, "query": TEXT}]
                           a radar search: logged; "onMicroRadarResult" {"instanceId", "query",
                           "results"} is pushed with the entries of RADAR_PLACES whose name
                           holds the query's trimmed text (case ignored); other "useItem"
                           calls go to the chat's route, and the "onSuperSpeaker" it pushes
                           gets "seconds" (SPEAKER_SECONDS unless set)

Control ops (POST /__control):
    {"op": "prompts-push", "kind": K, "payload"?: {...}}
        pushes to every session the prompt of kind K ("teleport", "toll", "intimacy",
        "nospeaker", "superspeaker", "radar", "pin"), its payload being DEFAULTS[K]
        updated with "payload" (a key given as null is removed)
    {"op": "prompts-set", "speakerSeconds"?: N}
    {"op": "prompts-log"}     {"calls": [{"cid", "method", "args"}, ...]}
    {"op": "prompts-reset"}   forgets the log and the settings
"""

import account
import datacopy
import sys

SPEAKER_SECONDS = 30

PUSHES = {
    "teleport": "onTeamTeleportChoice",
    "toll": "onTransportToll",
    "intimacy": "onIntimacyPrompt",
    "nospeaker": "onNoSpeaker",
    "superspeaker": "onSuperSpeakerPrompt",
    "radar": "onMicroRadarPrompt",
    "pin": "onSuperSpeaker",
}

DEFAULTS = {
    "teleport": {"destId": 12, "isLeader": True, "goldCost": 1999.6, "hourCost": 300},
    "toll": {"destId": 12, "kind": "gold", "goldCost": 500},
    "intimacy": {"itemId": 30101, "name": "Rosa Vermelha", "gain": 10},
    "nospeaker": {"msg": "Vendo espada rara!", "price": 100},
    "superspeaker": {"instanceId": 9001, "maxChars": 36},
    "radar": {"instanceId": 7301},
    "pin": {"name": "Arauto", "msg": "Grande festa na praça às 20h!", "seconds": 60},
}

# What a radar search can find: players and NPCs of the fake world.
RADAR_PLACES = [
    {"name": "Outro", "mapName": "Teste", "mapId": 1001, "x": 520.0, "y": 410.0, "npcId": 0},
    {"name": "Guarda", "mapName": "Teste", "mapId": 1001, "x": 380.0, "y": 560.0, "npcId": 502},
    {"name": "Ferreiro Bruno", "mapName": "Teste", "mapId": 1001, "x": 640.0, "y": 420.0, "npcId": 501},
    {"name": "Lenhadora", "mapName": "Floresta", "mapId": 1002, "x": 500.0, "y": 500.0, "npcId": 601},
]


def _fresh():
    # "asked": character id -> kind -> the payload of the last prompt of that kind pushed to it.
    return {"calls": [], "speakerSeconds": SPEAKER_SECONDS, "asked": {}}


def _whole(cost):
    """A price of a prompt as the client shows it: rounded to a whole number."""
    return int(cost + 0.5) if isinstance(cost, (int, float)) and not isinstance(cost, bool) and cost > 0 else 0


def _gold_key(options):
    """The purse key a price in gold is paid from: gold paper when the bag's choice says "paper"."""
    bag = options.get("bagCurrency") if isinstance(options, dict) else None
    return "goldBind" if isinstance(bag, dict) and bag.get("gold") == "paper" else "gold"


def _price(asked, method, args):
    """The gold the answer `method` [null, ...] to the last prompt spends: (purse key, amount)."""
    if method == "transportTollConfirm":
        toll = asked.get("toll") or {}
        cost = 0 if toll.get("kind") in ("item", "senior") else _whole(toll.get("goldCost"))
        return _gold_key(args[2] if len(args) > 2 else None), cost
    if method == "teamTeleportChoice":
        team = asked.get("teleport") or {}
        choice = args[1] if len(args) > 1 else None
        cost = _whole(team.get({"yes": "goldCost", "hour": "hourCost"}.get(choice, ""), 0)) if team.get(
            "isLeader") else 0
        return _gold_key(args[3] if len(args) > 3 else None), cost
    if method == "say":
        return _gold_key(args[3] if len(args) > 3 else None), _whole((asked.get("nospeaker") or {}).get("price"))
    return "gold", 0


def _payload(kind, overrides):
    payload = datacopy.deepcopy(DEFAULTS[kind])
    for key, value in (overrides or {}).items():
        if value is None:
            payload.pop(key, None)
        else:
            payload[key] = value
    return payload


def register(router, state):
    with state.lock:
        state.prompts = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}
    # The methods these wrap are looked up when the first request comes, once
    # every route module (and the bag's own first-request wrapping) is in place.
    previous = {}

    def unknown(method, args):
        return {"ok": True, "result": {"_result": [{"method": method, "args": args}]}}

    def record(sess, method, args):
        with state.lock:
            state.prompts["calls"].append({"cid": sess.get("char"), "method": method, "args": datacopy.deepcopy(args)})

    def paid(sess, method, args):
        """The price of the prompt the call answers, from the purse of
        account.py: None when paid (or free), else the refusal, pushed as the
        chat's system line."""
        with state.lock:
            cid = sess.get("char")
            key, cost = _price(state.prompts["asked"].get(cid, {}), method, args if isinstance(args, list) else [])
            refused = account.pay(state, cid, key, cost) if cost else None
            if refused:
                sess["events"].append({"name": "onSystemSay", "args": [refused]})
            return refused

    def logged(method):
        def answer(sess, args):
            record(sess, method, args)
            if method in ("transportTollConfirm", "teamTeleportChoice"):
                refused = paid(sess, method, args)
                if refused:
                    return {"ok": True, "result": {"ok": False, "message": refused}}
            return {"ok": True, "result": {"ok": True}}
        return answer

    def say(sess, args):
        if isinstance(args, list) and len(args) == 4 and isinstance(args[3], dict) and args[3].get("buySpeaker"):
            record(sess, "say", args)
            refused = paid(sess, "say", args)
            if refused:
                return {"ok": True, "result": {"ok": False, "message": refused}}
            args = args[:3]
        return previous["say"](sess, args) if previous.get("say") else unknown("say", args)

    def use_item(sess, args):
        use = args[1] if isinstance(args, list) and len(args) == 2 and isinstance(args[1], dict) else None
        if use is not None and isinstance(use.get("query"), str):
            record(sess, "useItem", args)
            query = use["query"]
            wanted = query.strip().lower()
            found = [dict(p) for p in RADAR_PLACES if wanted and wanted in p["name"].lower()]
            with state.lock:
                sess["events"].append({"name": "onMicroRadarResult", "args": [
                    {"instanceId": use.get("instanceId"), "query": query, "results": found}]})
            return {"ok": True, "result": {"ok": True}}
        reply = previous["useItem"](sess, args) if previous.get("useItem") else unknown("useItem", args)
        with state.lock:
            for other in state.game["sessions"].values():
                for event in other.get("events", []):
                    if event.get("name") == "onSuperSpeaker":
                        for arg in event.get("args", []):
                            if isinstance(arg, dict):
                                arg.setdefault("seconds", state.prompts["speakerSeconds"])
        return reply

    state.rpc_methods.update({
        "teamTeleportChoice": logged("teamTeleportChoice"),
        "transportTollConfirm": logged("transportTollConfirm"),
        "useIntimacyItem": logged("useIntimacyItem"),
    })

    def install(req):
        if "done" in previous:
            return None
        with state.lock:
            previous["done"] = True
            previous["say"] = state.rpc_methods.get("say")
            previous["useItem"] = state.rpc_methods.get("useItem")
            state.rpc_methods.update({"say": say, "useItem": use_item})
        return None

    router.add_filter(install)

    def c_push(st, cmd):
        kind = cmd.get("kind")
        if kind not in PUSHES:
            return {"ok": False, "error": "tipo desconhecido: %r" % (kind,)}
        event = {"name": PUSHES[kind], "args": [_payload(kind, cmd.get("payload"))]}
        with st.lock:
            sessions = list(st.game["sessions"].values())
            for sess in sessions:
                sess["events"].append(datacopy.deepcopy(event))
                st.prompts["asked"].setdefault(sess.get("char"), {})[kind] = datacopy.deepcopy(event["args"][0])
        return {"ok": True, "sessions": len(sessions), "event": event}

    def c_set(st, cmd):
        with st.lock:
            if "speakerSeconds" in cmd:
                st.prompts["speakerSeconds"] = cmd["speakerSeconds"]
        return {"ok": True}

    def c_log(st, cmd):
        with st.lock:
            return {"calls": datacopy.deepcopy(st.prompts["calls"])}

    def c_reset(st, cmd):
        with st.lock:
            st.prompts = _fresh()
        return {"ok": True}

    router.add_control("prompts-push", c_push)
    router.add_control("prompts-set", c_set)
    router.add_control("prompts-log", c_log)
    router.add_control("prompts-reset", c_reset)


if __name__ == "__main__":
    sys.exit("route module of fake_service.py")

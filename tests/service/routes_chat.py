"""Chat of the fake service: lines the client sends, lines pushed to it.

Remote calls (POST /api/rpc; a "game-rpc" script of routes_game.py still wins):
    "say"      args [null, CHANNEL, TEXT]  CHANNEL 0 atual (local), 1 mundo, 2 guild, 3 equipe.
                                           Logged; every session in the map gets the line back
                                           as "onSay" {"msg", "name", "channelId", "id", "pmLevel"}.
                                           A text "/w NAME message" is a whisper: only the sender
                                           gets it back, on channel 4 from "Para NAME".
                                           Anything else: {"ok": false}.
    "useItem"  args [null, {"instanceId": N, "msg": TEXT}]
                                           a super speaker's message: logged, and every session
                                           gets "onSuperSpeaker" {"name", "msg"}. Without "msg"
                                           the call is answered like any unknown method.

Control ops (POST /__control):
    {"op": "chat-log"}     {"said": [{"cid", "channel", "text"}, ...],
                            "speaker": [{"cid", "instanceId", "msg"}, ...]}
    {"op": "chat-push", "channel": N, "text": T, "name"?: S, "id"?: N, "pmLevel"?: N,
     "links"?: [{"kind": K, ...}, ...]}
                           pushes one chat line to every session: "onSay" with the fields
                           above, or "onSystemSay" [T] for channel 7 without a name. Each
                           entry of "links" is turned into its token by LINK_BUILDERS[K] and
                           replaces "{0}", "{1}", ... in T (appended after a space when T
                           has no such mark).
    {"op": "chat-reset"}   forgets the log
"""

import datacopy

# Link kind -> function(entry dict) -> token text. Kinds added here become
# usable in "chat-push" at once.
LINK_BUILDERS = {
    "player": lambda e: "[p:%d:%s]" % (int(e.get("id", 0)), e.get("name", "")),
    # {"kind": "item", "id": N, "quality": N, "name": S, "icon": S}: the token a player's
    # item link carries, "[item:ID:QUALITY:NAME#ICON]" ("#ICON" left out without an icon).
    "item": lambda e: "[item:%d:%d:%s%s]" % (int(e.get("id", 0)), int(e.get("quality", 0)), e.get("name", ""),
                                             "#" + str(e["icon"]) if e.get("icon") else ""),
}


def _fresh():
    return {"said": [], "speaker": []}


def _char_name(sess):
    try:
        from routes_game import USERS  # noqa: E402  (a sibling module; only its table is read)
    except Exception:
        return "Jogador"
    user = USERS.get(sess.get("user"), {})
    return user.get("character", {}).get("name", "Jogador")


def build_text(cmd):
    """The pushed text with its link tokens in place."""
    text = str(cmd.get("text", ""))
    tokens = []
    for entry in cmd.get("links", []) or []:
        builder = LINK_BUILDERS.get(entry.get("kind")) if isinstance(entry, dict) else None
        if builder is None:
            raise ValueError("tipo de link desconhecido: %r" % (entry,))
        tokens.append(builder(entry))
    for i, token in enumerate(tokens):
        mark = "{%d}" % i
        text = text.replace(mark, token) if mark in text else (text + " " + token if text else token)
    return text


def say_event(text, name, channel, cid, pm_level=0):
    return {"name": "onSay", "args": [{"msg": text, "name": name, "channelId": channel, "id": cid,
                                        "pmLevel": pm_level}]}


def register(router, state):
    with state.lock:
        state.chat = _fresh()
        if not hasattr(state, "rpc_methods"):
            state.rpc_methods = {}

    def in_map():
        return [s for s in state.game["sessions"].values() if s.get("char") is not None]

    def say(sess, args):
        if not (isinstance(args, list) and len(args) == 3 and args[0] is None and isinstance(args[1], int)
                and not isinstance(args[1], bool) and 0 <= args[1] <= 3 and isinstance(args[2], str)):
            return {"ok": True, "result": {"ok": False, "error": "argumentos invalidos"}}
        channel, text = args[1], args[2]
        cid = sess.get("char")
        name = _char_name(sess)
        with state.lock:
            state.chat["said"].append({"cid": cid, "channel": channel, "text": text})
            if text.startswith("/w "):
                target, _, message = text[3:].partition(" ")
                sess["events"].append(say_event(message, "Para " + target, 4, cid))
            else:
                for other in in_map():
                    other["events"].append(say_event(text, name, channel, cid))
        return {"ok": True, "result": {"ok": True}}

    def use_item(sess, args):
        use = args[1] if isinstance(args, list) and len(args) == 2 and isinstance(args[1], dict) else None
        if use is None or not isinstance(use.get("msg"), str):
            return {"ok": True, "result": {"_result": [{"method": "useItem", "args": args}]}}
        cid = sess.get("char")
        name = _char_name(sess)
        with state.lock:
            state.chat["speaker"].append({"cid": cid, "instanceId": use.get("instanceId"), "msg": use["msg"]})
            for other in in_map():
                other["events"].append({"name": "onSuperSpeaker", "args": [{"name": name, "msg": use["msg"]}]})
        return {"ok": True, "result": {"ok": True}}

    state.rpc_methods.update({"say": say, "useItem": use_item})

    def c_log(st, cmd):
        with st.lock:
            return datacopy.deepcopy(st.chat)

    def c_push(st, cmd):
        text = build_text(cmd)
        channel = int(cmd.get("channel", 0))
        if channel == 7 and "name" not in cmd:
            event = {"name": "onSystemSay", "args": [text]}
        else:
            event = say_event(text, cmd.get("name", ""), channel, int(cmd.get("id", 0)), int(cmd.get("pmLevel", 0)))
        with st.lock:
            for sess in st.game["sessions"].values():
                sess["events"].append(datacopy.deepcopy(event))
        return {"ok": True, "text": text}

    def c_reset(st, cmd):
        with st.lock:
            st.chat = _fresh()
        return {"ok": True}

    router.add_control("chat-log", c_log)
    router.add_control("chat-push", c_push)
    router.add_control("chat-reset", c_reset)
